#pragma once
// A cancellable handle of one running tween. It names the tween by its unique id, so an old
// handle never touches a later tween that reuses the library's slot. HasActiveTween stays true
// until Cancel, also after the tween ended by itself.
#include <cstdint>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class TweenDescr;
}

namespace Utilities {

class TweenWrapper {
public:
    TweenWrapper(engine::TweenDescr& descriptor, engine::GameObject* object);

    // Stops the tween where it is (its completion runs only when asked); a second call does
    // nothing.
    void Cancel(bool callOnComplete = false);
    void Pause();
    void Resume();
    // New duration, keeping the fraction done.
    void SetTimer(float time);
    bool HasActiveTween() const { return _uniqueId.has_value(); }

    engine::GameObject* object() const { return _object.get(); }
    std::optional<uint64_t> uniqueId() const { return _uniqueId; }

private:
    engine::TweenDescr* Running() const;

    engine::Ref<engine::GameObject> _object;
    bool _hadObject = false;
    std::optional<uint64_t> _uniqueId;
};

}  // namespace Utilities
