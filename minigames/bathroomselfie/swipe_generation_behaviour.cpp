/*
 * Works out each arrow's swipe direction from its rotation and steps through the results. Start
 * fills _angles through DirectionAssigner, then Iterate advances _index and copies that entry to
 * _currentAngle. The two lists pair up by position.
 */
#include "minigames/bathroomselfie/swipe_generation_behaviour.h"

#include <cmath>

#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::SwipeDirections>::Get() {
    static const EnumTable table{{{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Empty", 4}}};
    return table;
}

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SwipeGenerationBehaviour);

void SwipeGenerationBehaviour::Reflect(engine::Fields& f) {
    f.Field("_angles", _angles);
    f.Field("_arrows", _arrows);
    f.Field("_currentAngle", _currentAngle);
}

void SwipeGenerationBehaviour::Start() {
    DirectionAssigner();
}

void SwipeGenerationBehaviour::DirectionAssigner() {
    if (_angles.size() < _arrows.size())
        engine::Log::Error(
            "SwipeGenerationBehaviour: {} arrows but only {} directions; the rest keep none",
            _arrows.size(), _angles.size());
    // Entries past the shorter list, like those of missing arrows or other angles, keep their
    // loaded value.
    const size_t count = std::min(_angles.size(), _arrows.size());
    for (size_t i = 0; i < count; ++i) {
        const engine::Image* arrow = _arrows[i].get();
        if (!arrow) continue;
        // Read back in [0, 360): a quarter turn may come out a hair off, or just under 360.
        const float z = arrow->transform()->eulerAngles().z;
        // The remainder folds the difference into -180 to 180, so 359.9 against 0 gives -0.1 and
        // still matches Up.
        auto near = [z](float target) {
            return std::fabs(std::remainder(z - target, 360.f)) <= kAngleTolerance;
        };
        if (near(0.f))
            _angles[i] = SwipeDirections::Up;
        else if (near(90.f))
            _angles[i] = SwipeDirections::Left;
        else if (near(180.f))
            _angles[i] = SwipeDirections::Down;
        else if (near(270.f))
            _angles[i] = SwipeDirections::Right;
    }
}

void SwipeGenerationBehaviour::Iterate(bool forceIterate) {
    // The cast comes before the subtraction, since an unsigned size of 0 would wrap; the last
    // direction is kept.
    if (_index >= static_cast<int>(_angles.size()) - 1) return;
    if (forceIterate) {
        _firstIteration = true;
    } else if (!_firstIteration) {
        // The first unforced call only sets the flag. The strip makes one while scrolling towards
        // its first zone, before any arrow has been missed.
        _firstIteration = true;
        return;
    }
    ++_index;
    _currentAngle = _angles[static_cast<size_t>(_index)];
}

}  // namespace GameMechBehaviours::MiniGames
