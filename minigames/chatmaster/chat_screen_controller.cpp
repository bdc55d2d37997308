/*
 * Shows what the chat decides: it fills and clears bubbles, labels the answer buttons and opens
 * the picture gallery, but holds no rules of the conversation. Her message goes into the bubble at
 * the shared index and brings the buttons back after a delay; the player's answer takes them away,
 * fills the bubble at the same index and then advances it. So messages and answers have to
 * alternate, starting with hers.
 */
#include "minigames/chatmaster/chat_screen_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(ChatScreenController);

namespace {
// Also used for shrinking, with a target of 0. A missing button is skipped.
void Grow(engine::Button* b, float to, float seconds) {
    if (b) engine::Tween::Scale(b->gameObject(), {to, to, to}, seconds);
}
}  // namespace

// --- PictureGallery ---

void PictureGallery::Reflect(engine::Fields& f) {
    f.Field("FakeImage", FakeImage);
    f.Field("TruthImage", TruthImage);
}

void PictureGallery::EnableImages() {
    // Not bound to an object, so it checks that the images are still there.
    engine::Tween::DelayedCall(kOpenDelay, [fake = FakeImage, truth = TruthImage] {
        for (auto* b : {fake.get(), truth.get()})
            if (b) {
                // Activated first and then grown, so the images are full-sized 4.6 s after the
                // call.
                b->gameObject()->SetActive(true);
                Grow(b, 1.f, kGrowSeconds);
            }
    });
}

// The images stay visible and only stop taking presses.
void PictureGallery::DisableImages() {
    for (auto* b : {FakeImage.get(), TruthImage.get()})
        if (b) b->set_interactable(false);
}

// --- ChatScreenController ---

void ChatScreenController::Reflect(engine::Fields& f) {
    f.Field("PictureGallery", PictureGallery);
    f.Field("ChatterPlayer", ChatterPlayer);
    f.Field("AwaitingIndicator", AwaitingIndicator);
    f.Field("GirlChatBubbles", GirlChatBubbles);
    f.Field("PlayerChatBubbles", PlayerChatBubbles);
    f.Field("GirlTruthSpecial", GirlTruthSpecial);
    f.Field("GirlLieSpecial", GirlLieSpecial);
    f.Field("_lieButtonText", _lieButtonText);
    f.Field("_truthButtonText", _truthButtonText);
    f.Field("_lieButton", _lieButton);
    f.Field("_truthButton", _truthButton);
}

// The buttons start at size zero, so the first EnableButtons has something to grow from. Only the
// scale is set here, not whether they take presses.
void ChatScreenController::Start() {
    for (auto* b : {_lieButton.get(), _truthButton.get()})
        if (b) b->transform()->set_localScale({0, 0, 0});
}

void ChatScreenController::OnDisable() {
    for (auto* b : {_lieButton.get(), _truthButton.get()})
        if (b) engine::Tween::Cancel(b->gameObject());
}

// An index outside the list is logged and gives null, as does an empty entry, so callers check the
// result. With three player bubbles, index 3 is already outside.
ChatBubble* ChatScreenController::Bubble(bool isGirl, int index) const {
    const auto& list = isGirl ? GirlChatBubbles : PlayerChatBubbles;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("ChatScreenController: no {} bubble {} (there are {})",
                           isGirl ? "girl" : "player", index, list.size());
        return nullptr;
    }
    return list[static_cast<size_t>(index)].get();
}

void ChatScreenController::DeleteText(bool isGirl, int index) {
    if (auto* b = Bubble(isGirl, index)) b->SetText("");
}

void ChatScreenController::GetMessageFromGirl(const std::string& text) {
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    // The index isn't advanced here: her opening message uses 0, the answer to it uses 0 and moves
    // on to 1, and her reply then lands in bubble 1.
    if (auto* b = Bubble(true, _index)) b->SetText(text);
    engine::Tween::DelayedCall(gameObject(), kButtonsBackDelay, [this] { EnableButtons(); });
}

void ChatScreenController::GetSpecialMessageFromGirl(bool truth) {
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    // These two bubbles lie outside the indexed lists, and the buttons aren't brought back, as no
    // answer follows.
    if (auto* b = (truth ? GirlTruthSpecial : GirlLieSpecial).get())
        b->SetText(truth ? kTruthSpecialText : kLieSpecialText);
}

void ChatScreenController::SendMessageToGirl(const std::string& text) {
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    DisableButtons();
    if (auto* b = Bubble(false, _index)) b->SetText(text);
    _index += 1;
}

void ChatScreenController::SetButtons(const std::string& lie, const std::string& truth) {
    if (auto* t = _lieButtonText.get()) t->set_text(lie);
    if (auto* t = _truthButtonText.get()) t->set_text(truth);
}

void ChatScreenController::EnableButtons() {
    for (auto* b : {_lieButton.get(), _truthButton.get()})
        if (b) {
            Grow(b, 1.f, kButtonSeconds);
            // Presses count from the start of the growth, not from its end.
            b->set_interactable(true);
        }
}

void ChatScreenController::DisableButtons() {
    for (auto* b : {_lieButton.get(), _truthButton.get()})
        if (b) {
            Grow(b, 0.f, kButtonSeconds);
            // Takes effect at once while the shrink still runs, so a quick second press can't give
            // another answer.
            b->set_interactable(false);
        }
}

void ChatScreenController::DisposeButtons() {
    for (auto* b : {_lieButton.get(), _truthButton.get()})
        if (b) {
            // Her last reply still leads to EnableButtons one second later. That changes size and
            // interactability but not the active state, so the buttons stay hidden.
            b->gameObject()->SetActive(false);
            // The scene's own bindings stay; the chat ignores answers once it is over.
            b->onClick.RemoveAllListeners();
        }
}

}  // namespace MiniGames::ChatMaster
