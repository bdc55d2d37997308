#pragma once
// The chat that opens the level: the boy's message, then two of the girl's, each popping in
// after its pause; 1.5 s after the last, StartGame fades the gameplay in and lets swipes through.
#include <functional>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "minigames/common/scene_event.h"

namespace GameMechBehaviours::MiniGames {

struct ChatBubble {
    static constexpr float kPopSeconds = 0.15f;

    engine::Ref<engine::GameObject> Bubble;

    // Shows the bubble from nothing to its size after `delay`, then calls `callback`.
    void Pop(float delay, std::function<void()> callback) const;
    void Reflect(engine::Fields& f);
};

class ChatScenario : public engine::Script {
    ENGINE_COMPONENT(ChatScenario)
public:
    static constexpr float kBoyDelay = 1.f;
    static constexpr float kFirstGirlDelay = 1.5f;
    static constexpr float kSecondGirlDelay = 2.f;
    static constexpr float kStartDelay = 1.5f;
    static constexpr float kFadeInSeconds = 0.25f;

    SceneEvent StartGame;

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    ChatBubble _boy;
    std::vector<ChatBubble> _girlChatBubbles;
};

}  // namespace GameMechBehaviours::MiniGames
