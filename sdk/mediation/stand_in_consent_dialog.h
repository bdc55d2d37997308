#pragma once
// The consent dialog of the mediation stand-in as a person sees it: a full-screen screen over
// everything, taking every press, answered with its "Allow" or "Deny" button.
#include <functional>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "sdk/mediation/stand_in_screen.h"

namespace sdk {

class StandInConsentDialog : public StandInScreen {
    ENGINE_COMPONENT(StandInConsentDialog)
public:
    // `onChoice(allowed)` runs once, when the player presses one of the buttons.
    void Open(std::function<void(bool allowed)> onChoice);
    void Allow() { Answer(true); }
    void Deny() { Answer(false); }

    void Reflect(engine::Fields& f) override;

    engine::Ref<engine::Button> _allowButton;
    engine::Ref<engine::Button> _denyButton;
};

}  // namespace sdk
