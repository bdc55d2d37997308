/*
 * Runs one chat line through its tweens: a delayed start shows the sending state, a bar and an
 * emoji move for the same time, and the line then slides out sideways. Two paths lead to SlideOut:
 * a tap, which cancels the bar so that it can't complete, and a completed bar, which hides the
 * button so that it can't be tapped. Both end in OnBabyBlocked with the line's ID. Whoever wants
 * misses has to be on OnBlockMissed before Start runs, because Start decides there whether to
 * relay them.
 */
#include "minigames/blockthebaby/message_line.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

ENGINE_REGISTER_COMPONENT(MessageLine);

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
engine::GameObject* ObjectOf(engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}
}  // namespace

// --- SendingBar ---

void SendingBar::Reflect(engine::Fields& f) {
    f.Field("Group", Group);
    f.Field("BabyEmoji", BabyEmoji);
    f.Field("FillBar", FillBar);
}

void SendingBar::Set() {
    SetActive(Group, true);
}

// Puts the fill and the emoji back to their start but leaves _messageSent alone, so a bar that has
// completed stays completed and Tick won't run it again.
void SendingBar::Reset() {
    SetActive(Group, false);
    if (auto* fill = FillBar.get()) fill->set_fillAmount(0);
    ResetBabyEmoji();
}

void SendingBar::ResetBabyEmoji() {
    auto* emoji = BabyEmoji.get();
    auto* rt = emoji ? emoji->rectTransform() : nullptr;
    if (!rt) return;
    rt->set_anchoredPosition({kEmojiStartX, rt->anchoredPosition().y});
}

// Starts two tweens of equal length, so the fill goes from 0 to 1 while the emoji covers the 310
// units from -155 to 155. The emoji's tween alone decides when the message has arrived.
void SendingBar::Tick(float time) {
    if (_messageSent) return;
    if (auto* fill = FillBar.get()) {
        engine::Ref<engine::Image> bar(fill);
        engine::Tween::Value(fill->gameObject(), 0.f, 1.f, time).SetOnUpdate([bar](float v) {
            if (auto* b = bar.get()) b->set_fillAmount(v);
        });
    }
    auto* emoji = BabyEmoji.get();
    // Without an emoji the bar still fills, but OnBarCompleted isn't raised, so no miss is
    // reported.
    if (!emoji) return;
    auto* rt = emoji->rectTransform();
    const float y = rt ? rt->anchoredPosition().y : 0.f;
    engine::Tween::AnchoredPosition(emoji->gameObject(), {kEmojiEndX, y}, time)
        .SetOnComplete([this, ref = engine::Ref<engine::Image>(emoji)] {
            auto* e = ref.get();
            if (!e) return;
            // Arrived: the emoji leaves its bar's clipping to fly to the hearts.
            e->maskable = false;
            OnBarCompleted.Raise(e->gameObject());
            _messageSent = true;
        });
}

// OnBarCompleted comes from the end of the emoji's tween, so passing true is what keeps the
// message from arriving; with false only the fill stops.
void SendingBar::Cancel(bool cancelBabyEmoji) {
    if (cancelBabyEmoji) engine::Tween::Cancel(ObjectOf(BabyEmoji.get()));
    engine::Tween::Cancel(ObjectOf(FillBar.get()));
}

// --- Status ---

void MessageLine::Status::Reflect(engine::Fields& f) {
    f.Field("OnlineGroup", OnlineGroup);
    f.Field("OfflineGroup", OfflineGroup);
    f.Field("Sending", Sending);
}

// Swaps the online and sending groups. OfflineGroup is left as it is; only Offline changes that
// one.
void MessageLine::Status::Change(bool sending) {
    SetActive(Sending, sending);
    SetActive(OnlineGroup, !sending);
}

void MessageLine::Status::Offline() {
    SetActive(OfflineGroup, true);
    SetActive(OnlineGroup, false);
    SetActive(Sending, false);
}

// --- MessageLine ---

void MessageLine::Reflect(engine::Fields& f) {
    f.Field("SendingSpeed", SendingSpeed);
    f.Field("_blockButton", _blockButton);
    f.Field("_blockImage", _blockImage);
    f.Field("_status", _status);
    f.Field("_sendingBar", _sendingBar);
}

void MessageLine::RegisterOperations(engine::Operations<MessageLine>& ops) {
    ops.Add("SlideOutChat", &MessageLine::SlideOutChat);
    ops.Add("GainScore", &MessageLine::GainScore);
    ops.Add("Offline", &MessageLine::Offline);
}

void MessageLine::Awake() {
    _rectTransform =
        engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    if (auto* b = _blockButton.get()) {
        b->onClick.AddListener(this, &MessageLine::SlideOutChat);
        // The count needs its own flag: SlideOutChat listens to the same click and sets _blocked,
        // so testing _blocked here could drop the first tap as well.
        b->onClick.AddListener(
            [this] {
                if (_blockCounted) return;
                _blockCounted = true;
                GainScore();
            },
            this);
    }
}

void MessageLine::Start() {
    // Used as the duration of the bar in seconds, not as a rate: 3 is the quickest message and 8
    // the slowest. The random value replaces whatever the field held before.
    SendingSpeed = Utilities::Random::Range(kSendingSpeedMin, kSendingSpeedMax);
    _disposeChatToken = _sendingBar.OnBarCompleted.Add(this, &MessageLine::DisposeChat);
    // The bar reports a miss to whoever listened to this line when it went live: the chat list
    // for the sending waves, nobody for the closing lines.
    if (OnBlockMissed.HasListeners())
        _missRelayToken = _sendingBar.OnBarCompleted.Add(
            [this](engine::GameObject* emoji) { OnBlockMissed.Raise(emoji); }, this);
}

void MessageLine::Reset() {
    _status.Reset();
    _sendingBar.Reset();
    SetBlockButton(false);
}

void MessageLine::SetBlockButton(bool active) {
    if (auto* b = _blockButton.get()) b->gameObject()->SetActive(active);
}

void MessageLine::Shake() {
    engine::Tween::RotateLocal(gameObject(), {0, 0, kShakeDegrees}, kShakeSeconds)
        .SetEase(engine::Ease::Shake);
}

void MessageLine::StartSending(float delay) {
    // The wait is bound to the line's object, so Dispose can cancel a start that is still pending.
    // The button appears only here, which keeps an idle line from being tapped.
    engine::Tween::DelayedCall(gameObject(), delay, [this] {
        Shake();
        _status.Set();
        _sendingBar.Set();
        _sendingBar.Tick(SendingSpeed);
        SetBlockButton(true);
    });
}

// Slides to x 0 at the current height. With startSending the line begins a message 2 to 4 seconds
// after it has arrived; otherwise it just stays.
void MessageLine::SlideInChat(bool startSending) {
    auto* rt = _rectTransform.get();
    const float y = rt ? rt->anchoredPosition().y : 0.f;
    engine::Tween::AnchoredPosition(gameObject(), {0.f, y}, kSlideSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetOnComplete([this, startSending] {
            if (startSending)
                StartSending(Utilities::Random::Range(kNextSendDelayMin, kNextSendDelayMax));
        });
}

// OnBabyBlocked is raised for missed messages too, since DisposeChat also ends here. It means that
// the line's place is free, not that a block was scored.
void MessageLine::SlideOut() {
    auto* rt = _rectTransform.get();
    const float y = rt ? rt->anchoredPosition().y : 0.f;
    engine::Tween::AnchoredPosition(gameObject(), {kSlideOutX, y}, kSlideSeconds)
        .SetEase(engine::Ease::InBack)
        .SetOnComplete([this] { OnBabyBlocked.Raise(ID); });
}

void MessageLine::SlideOutChat() {
    if (_blocked) return;
    _blocked = true;
    Managers::VibrationManager::TransientVibration(1.f, 0.49f);
    Managers::VibrationManager::ContinuousHaptic(0.34f, 1.f, 0.2f, this, true);
    // Has to stop the emoji as well, or a message just blocked could still reach the end and count
    // as a miss.
    _sendingBar.Cancel(true);
    SetActive(engine::Ref<engine::GameObject>(ObjectOf(_blockImage.get())), true);
    if (auto* b = _blockButton.get())
        engine::Tween::Scale(b->gameObject(), {0, 0, 0}, kButtonShrinkSeconds);
    SlideOut();
}

void MessageLine::DisposeChat(engine::GameObject*) {
    // Goes first, so that a tap during the 0.3 seconds before the slide can't score a message
    // already missed.
    SetBlockButton(false);
    // Not bound to the line: it runs even once the line's own tweens are cancelled, so it
    // checks that the line is still there.
    engine::Tween::DelayedCall(kMissSlideDelay, [line = engine::Ref<MessageLine>(this)] {
        if (auto* l = line.get()) l->SlideOut();
    });
}

void MessageLine::GainScore() {
    ScoreGained.Raise();
}

void MessageLine::Dispose() {
    // Covers the pending start, the shake and the slides, which are bound to this object. The fill
    // and emoji tweens belong to other objects and run on.
    engine::Tween::Cancel(gameObject());
    if (auto* b = _blockButton.get()) b->set_enabled(false);
    _sendingBar.OnBarCompleted.Remove(_disposeChatToken);
    // Only a miss relay whose listeners are still subscribed goes: once the chat list has let
    // go first, a bar that already fills still reports to it, and its finished flag ignores it.
    if (OnBlockMissed.HasListeners()) _sendingBar.OnBarCompleted.Remove(_missRelayToken);
    _disposeChatToken = {};
}

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
