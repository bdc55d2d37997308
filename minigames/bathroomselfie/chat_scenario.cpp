/*
 * Plays a timed chat and then raises the event that starts the game. Each bubble's completion
 * callback starts the next one, so the waits add up instead of running side by side. The last
 * callback invokes StartGame, and the listener that Start adds to it fades the canvas group in.
 */
#include "minigames/bathroomselfie/chat_scenario.h"

#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ChatScenario);

void ChatBubble::Reflect(engine::Fields& f) {
    f.Field("Bubble", Bubble);
}

void ChatBubble::Pop(float delay, std::function<void()> callback) const {
    engine::GameObject* bubble = Bubble.get();
    // With no bubble set, the callback still comes after the delay, so the chain goes on.
    if (!bubble) {
        if (callback) engine::Tween::DelayedCall(delay, std::move(callback));
        return;
    }
    bubble->SetActive(true);
    // Read before the scale is zeroed, because this is the size the tween grows back to.
    const engine::Vector3 size = bubble->transform()->localScale();
    bubble->transform()->set_localScale(engine::Vec3::zero);
    engine::Tween::Scale(bubble, size, kPopSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack)
        .SetOnComplete(std::move(callback));
}

void ChatScenario::Reflect(engine::Fields& f) {
    f.Field("CanvasGroup", _canvasGroup);
    f.Field("_boy", _boy);
    f.Field("_girlChatBubbles", _girlChatBubbles);
    f.Field("StartGame", StartGame.bindings);
}

void ChatScenario::Start() {
    engine::Ref<engine::CanvasGroup> group(_canvasGroup);
    StartGame.Add(
        [group] {
            if (auto* g = group.get())
                engine::Tween::CanvasAlpha(g->gameObject(), 1.f, kFadeInSeconds);
        },
        this);
    // The callbacks below index entries 0 and 1 unchecked.
    if (_girlChatBubbles.size() < 2) {
        engine::Log::Error("ChatScenario: needs two girl bubbles, has {}", _girlChatBubbles.size());
        return;
    }
    engine::Ref<ChatScenario> self(this);
    // With all bubbles set, StartGame comes after 1 + 1.5 + 2 + 1.5 s of waits and three pops of
    // 0.15 s, 6.45 s in all.
    _boy.Pop(kBoyDelay, [self] {
        auto* s = self.get();
        if (!s) return;
        s->_girlChatBubbles[0].Pop(kFirstGirlDelay, [self] {
            auto* s = self.get();
            if (!s) return;
            s->_girlChatBubbles[1].Pop(kSecondGirlDelay, [self] {
                auto* s = self.get();
                if (!s) return;
                engine::Tween::DelayedCall(s->gameObject(), kStartDelay, [self] {
                    if (auto* s = self.get()) s->StartGame.Invoke();
                });
            });
        });
    });
}

}  // namespace GameMechBehaviours::MiniGames
