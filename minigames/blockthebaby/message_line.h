#pragma once
// One chat line of BlockTheBaby: idle (online), then sending (its bar fills while the baby
// emoji rides along it), then blocked by a tap or missed when the bar fills; either way it
// slides out and reports its id so that the next list's line of that id slides in.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

// The bar a message is sent along; the emoji travels from x -155 to 155 while it fills.
struct SendingBar {
    static constexpr float kEmojiStartX = -155.f;
    static constexpr float kEmojiEndX = 155.f;

    engine::Event<engine::GameObject*> OnBarCompleted;
    engine::Ref<engine::GameObject> Group;
    engine::Ref<engine::Image> BabyEmoji;
    engine::Ref<engine::Image> FillBar;
    bool _messageSent = false;

    void Set();
    void Reset();
    void ResetBabyEmoji();
    void Tick(float time);
    void Cancel(bool cancelBabyEmoji);
    void Reflect(engine::Fields& f);
};

class MessageLine : public engine::Script {
    ENGINE_COMPONENT(MessageLine)
public:
    static constexpr float kSendingSpeedMin = 3.f;
    static constexpr float kSendingSpeedMax = 8.f;
    static constexpr float kShakeDegrees = -5.f;
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kSlideOutX = -730.f;
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kButtonShrinkSeconds = 0.2f;
    static constexpr float kMissSlideDelay = 0.3f;
    static constexpr float kNextSendDelayMin = 2.f;
    static constexpr float kNextSendDelayMax = 4.f;

    struct Status {
        engine::Ref<engine::GameObject> OnlineGroup;
        engine::Ref<engine::GameObject> OfflineGroup;
        engine::Ref<engine::GameObject> Sending;
        void Change(bool sending);
        void Set() { Change(true); }
        void Reset() { Change(false); }
        void Offline();
        void Reflect(engine::Fields& f);
    };

    engine::Event<> ScoreGained;
    engine::Event<int> OnBabyBlocked;
    engine::Event<engine::GameObject*> OnBlockMissed;

    int ID = 0;
    float SendingSpeed = 0;

    void Reset();
    void StartSending(float delay);
    void SlideInChat(bool startSending);
    void SlideOutChat();
    void DisposeChat(engine::GameObject* babyEmoji);
    void Shake();
    void SetBlockButton(bool active);
    void GainScore();
    void Offline() { _status.Offline(); }
    void Dispose();

    Status& status() { return _status; }
    SendingBar& sendingBar() { return _sendingBar; }
    engine::Button* blockButton() const { return _blockButton.get(); }
    engine::Image* blockImage() const { return _blockImage.get(); }
    // Whether a tap blocked this line's message.
    bool blocked() const { return _blocked; }

    void Awake() override;
    void Start() override;
    void Reflect(engine::Fields& f) override;
    static void RegisterOperations(engine::Operations<MessageLine>& ops);

private:
    void SlideOut();

    engine::Ref<engine::Button> _blockButton;
    engine::Ref<engine::Image> _blockImage;
    Status _status;
    SendingBar _sendingBar;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::EventToken _disposeChatToken, _missRelayToken;
    // One tap blocks one message: the button stays tappable while it shrinks, and a second tap
    // must neither slide the line again nor count a second block.
    bool _blocked = false;
    bool _blockCounted = false;
};

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
