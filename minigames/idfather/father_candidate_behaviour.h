#pragma once
// The men of an IDFather level and what they carry: a clipboard with two stamp marks, and the
// text lines on it that turn green or red once the verdict is in.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/desk_clipboard.h"

namespace engine {
class Animator;
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class FatherCandidateBehaviour : public engine::Script {
    ENGINE_COMPONENT(FatherCandidateBehaviour)
public:
    static constexpr float kWalkSeconds = 1.5f;
    // Counted from the verdict.
    static constexpr float kOutTriggerDelay = 0.35f;
    static constexpr float kOutCallbackDelay = 2.5f;
    static constexpr float kHopDelay = 1.f;
    static constexpr float kHopHeight = 0.3f;
    static constexpr float kHopSeconds = 0.15f;
    static constexpr int kHopCount = 5;
    static constexpr float kTurnDelay = 1.5f;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kLeaveDelay = 2.f;

    // The desk's clipboard, shared with the other stamping desks.
    using ClipboardContext = DeskClipboard;

    ClipboardContext Clipboard;
    bool IsRealFather = false;

    // Walks to `position`; `callback` runs once he stands there.
    void Move(const engine::Vector3& position, std::function<void()> callback);
    // Reacts with `animValue`, hops, turns and walks off to `position`; `callback` runs when the
    // next man may come.
    void Out(const engine::Vector3& position, std::function<void()> callback,
             const std::string& animValue);
    void Animate(const std::string& value);

    static void RegisterOperations(engine::Operations<FatherCandidateBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _body;
};

// The clipboard lines of one man: the ones that give him away and the ones that hold up.
struct ItemStage {
    static constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};
    static constexpr engine::Color kGreen{0.f, 0.76f, 0.03f, 1.f};

    std::vector<engine::Ref<engine::TextMesh>> _wrongItems;
    std::vector<engine::Ref<engine::TextMesh>> _trueItems;

    void MarkRed();
    void MarkGreen();
    void Reflect(engine::Fields& f);
};

class WrongItemHandler : public engine::Script {
    ENGINE_COMPONENT(WrongItemHandler)
public:
    static constexpr float kMarkDelay = 0.4f;

    void MarkRed(int index);
    void MarkGreen(int index);
    const std::vector<ItemStage>& Stages() const { return _stages; }

    void Reflect(engine::Fields& f) override;

private:
    void MarkLater(int index, bool red);

    std::vector<ItemStage> _stages;
};

}  // namespace GameMechBehaviours::MiniGames
