/*
 * Shows and hides one chat bubble by scaling it. Setup records the authored size and shrinks the
 * bubble to zero; a text then scales it back up, while an empty text switches the object off after
 * a delay.
 */
#include "minigames/chatmaster/chat_bubble.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(ChatBubble);

void ChatBubble::Start() {
    Init();
}

void ChatBubble::Init() {
    // A second pass would record the zero scale as the authored size, and the bubble could no
    // longer grow.
    if (_initialized) return;
    _initialized = true;
    _message = engine::Ref<engine::TextMesh>(GetComponentInChildren<engine::TextMesh>(true));
    _scale = transform()->localScale();
    transform()->set_localScale({0, 0, 0});
}

const std::string& ChatBubble::text() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    auto* m = _message.get();
    return m ? m->text() : kNone;
}

void ChatBubble::SetText(const std::string& text) {
    Init();
    gameObject()->SetActive(true);
    if (auto* m = _message.get()) m->set_text(text);
    if (!text.empty()) {
        Pop();
        return;
    }
    // Not bound to the bubble, so it checks that the bubble is still there.
    engine::Tween::DelayedCall(kHideDelay, [self = engine::Ref<ChatBubble>(this)] {
        if (auto* b = self.get()) b->gameObject()->SetActive(false);
    });
}

void ChatBubble::Pop() {
    engine::Tween::Scale(gameObject(), _scale, kPopSeconds).SetEase(engine::Ease::OutBack);
}

}  // namespace MiniGames::ChatMaster
