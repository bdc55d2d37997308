#pragma once
// The women of an IDMother level: they come to the desk in pairs, one on the left and one on the
// right, and after the pick walk off to the side they stand on.
#include <functional>
#include <string>

#include "engine/base/enum_names.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/desk_clipboard.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class MotherCandidateBehaviour : public engine::Script {
    ENGINE_COMPONENT(MotherCandidateBehaviour)
public:
    enum class Direction { Left = 0, Right = 1 };

    static constexpr float kWalkSeconds = 1.5f;
    // Counted from the pick.
    static constexpr float kOutTriggerDelay = 0.35f;
    static constexpr float kOutCallbackDelay = 2.5f;
    static constexpr float kHopDelay = 1.f;
    static constexpr float kHopHeight = 0.3f;
    static constexpr float kHopSeconds = 0.15f;
    static constexpr int kHopCount = 5;
    static constexpr float kTurnDelay = 1.5f;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kLeaveDelay = 2.f;
    // Where she walks off to across the room, on her own side.
    static constexpr float kWalkOffX = 20.f;

    bool IsRealMother = false;

    // Walks straight ahead to `position`'s depth; `callback` runs once she stands there.
    void Move(const engine::Vector3& position, std::function<void()> callback);
    // Reacts with `animValue`, hops, turns and walks off to her side at `position`'s height and
    // depth; `callback` runs when the next pair may come.
    void Out(const engine::Vector3& position, std::function<void()> callback,
             const std::string& animValue);
    void Animate(const std::string& value);

    Direction direction() const { return _direction; }
    // The x she leaves to.
    float WalkOffX() const { return _direction == Direction::Left ? -kWalkOffX : kWalkOffX; }

    static void RegisterOperations(engine::Operations<MotherCandidateBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _body;
    Direction _direction = Direction::Left;
};

// One pair at the desk, with the clipboard they are judged by.
struct DoubleMothers {
    struct Verdict {
        bool found = false;
        MotherCandidateBehaviour* real = nullptr;
        MotherCandidateBehaviour* other = nullptr;
    };

    DeskClipboard Clipboard;
    engine::Ref<MotherCandidateBehaviour> Left;
    engine::Ref<MotherCandidateBehaviour> Right;

    void Move(const engine::Vector3& position, const std::function<void()>& callback);
    // The left woman when she is the real mother, else the right one; a pair without exactly one
    // real mother is logged and answered by the same rule.
    Verdict GetRealMother() const;
    void Reflect(engine::Fields& f);
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::MotherCandidateBehaviour::Direction> {
    static const EnumTable& Get();
};
