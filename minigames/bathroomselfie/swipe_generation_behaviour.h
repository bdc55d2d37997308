#pragma once
// The direction the player must swipe: one per arrow of the strip, read off the arrows'
// rotations when the strip starts, advanced on every right swipe and every missed arrow.
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames {

enum class SwipeDirections : int { Up = 0, Down = 1, Left = 2, Right = 3, Empty = 4 };

class SwipeGenerationBehaviour : public engine::Script {
    ENGINE_COMPONENT(SwipeGenerationBehaviour)
public:
    // How far off a quarter turn an arrow's rotation may read and still count as that turn.
    static constexpr float kAngleTolerance = 0.5f;

    SwipeDirections GetDirection() const { return _currentAngle; }
    void Iterate(bool forceIterate);
    // Writes each arrow's direction into `_angles` from its rotation about z: 0 Up, 90 Left,
    // 180 Down, 270 Right; any other rotation keeps the authored entry.
    void DirectionAssigner();

    const std::vector<SwipeDirections>& angles() const { return _angles; }
    int index() const { return _index; }

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<SwipeDirections> _angles;
    std::vector<engine::Ref<engine::Image>> _arrows;
    SwipeDirections _currentAngle = SwipeDirections::Up;
    int _index = 0;
    bool _firstIteration = false;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::SwipeDirections> {
    static const EnumTable& Get();
};
