#pragma once
// The application's place on the device: in front, or sent to the background (minimised,
// hidden, switched away from on a phone). The platform backend reports the changes; anything
// that must reach stable storage before the process may be ended listens to PauseChanged.
#include <string>

#include "engine/core/event.h"

namespace engine {

class Application {
public:
    // Raises PauseChanged only on a change.
    static void SetPaused(bool paused);
    static bool isPaused();
    // true when the application goes to the background, false when it is back.
    static Event<bool> PauseChanged;
    // The build's version text, as the store lists it.
    static const std::string& version();
    // The application's id in the stores (its package name).
    static const std::string& identifier();
};

}  // namespace engine
