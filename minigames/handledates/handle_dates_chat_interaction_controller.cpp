/*
 * Runs the dialogue panel of a date. FillChat loads the exchanges and opens the panel, and OnClick
 * steps through them. A wrong answer, the last right answer and a handed-over flower each raise
 * their event and then close the panel through DisableChat. IsFinished and _stepPending decide
 * whether a press counts, and the panel's size changes all go through ScaleChat.
 */
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"

#include "core/feedback/vibration_manager.h"
#include "core/game/game_config.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesChatInteractionController);

using Managers::VibrationManager;

void HandleDatesChatInteractionController::RegisterOperations(
    engine::Operations<HandleDatesChatInteractionController>& ops) {
    ops.Add("OnClick", &HandleDatesChatInteractionController::OnClick);
    ops.Add("OnSpecialButtonClicked",
            &HandleDatesChatInteractionController::OnSpecialButtonClicked);
}

void HandleDatesChatInteractionController::Reflect(engine::Fields& f) {
    f.Field("ChatParent", ChatParent);
    f.Field("LoveParticlesParent", LoveParticlesParent);
    // Sprites are authored by name.
    for (auto [name, sprite] :
         {std::pair{"RewardedIcon", &RewardedIcon}, std::pair{"LoveIcon", &LoveIcon}}) {
        // The same loop serves both directions: the current name is offered to the field, and the
        // sprite is loaded again only when reading and the field is present. A missing field thus
        // leaves the sprite as it was, while an empty name clears it.
        std::string spriteName = *sprite ? (*sprite)->name() : std::string();
        f.Field(name, spriteName);
        if (f.reading() && f.Raw(name))
            *sprite = spriteName.empty() ? nullptr : engine::Sprite::Load(spriteName);
    }
    f.Field("_positiveText", _positiveText);
    f.Field("_negativeText", _negativeText);
    f.Field("SpecialButton", SpecialButton);
    f.Field("SpecialButtonIcon", SpecialButtonIcon);
}

void HandleDatesChatInteractionController::ScaleChat(float to, float seconds, engine::Ease ease,
                                                     std::function<void()> done) {
    auto* chat = ChatParent.get();
    if (!chat) return;
    // A close may begin while the panel is still growing. Cancelling first keeps two tweens from
    // writing the same scale.
    engine::Tween::Cancel(chat);
    auto& tween = engine::Tween::Scale(chat, engine::Vec3::one * to, seconds).SetEase(ease);
    if (done) tween.SetOnComplete(std::move(done));
}

void HandleDatesChatInteractionController::FillChat(const std::vector<ChatSpeech>& chatSpeeches,
                                                    bool haveSpecialButton) {
    // This returns before any state changes, so a panel that was finished stays finished and goes
    // on ignoring presses.
    if (chatSpeeches.empty()) {
        engine::Log::Error("HandleDatesChatInteractionController: a date with no exchanges");
        return;
    }
    if (auto* hearts = LoveParticlesParent.get()) hearts->SetActive(false);
    // The list is copied, so the caller's vector need not outlive the date.
    CurrentSpeechList = chatSpeeches;
    IsFinished = false;
    _stepPending = false;
    _currentChatPart = 0;
    if (auto* button = SpecialButton.get()) {
        if (haveSpecialButton) {
            if (auto* icon = SpecialButtonIcon.get()) {
                if (GameConfig::IsRoseButtonRewarded()) {
                    icon->set_sprite(RewardedIcon.get());
                } else {
                    icon->set_sprite(LoveIcon.get());
                    icon->set_color(engine::Color::Red());
                }
            }
            // A refused ad shrank it on an earlier date: every date offers it whole.
            engine::Tween::Cancel(button);
            button->transform()->set_localScale(engine::Vec3::one);
        }
        button->SetActive(haveSpecialButton);
    }
    // The first texts are in place before the panel starts to grow.
    ShowNextEntry();
    ScaleChat(1.f, kOpenSeconds, engine::Ease::InOutBack, [this, haveSpecialButton] {
        if (haveSpecialButton)
            if (auto* hearts = LoveParticlesParent.get()) hearts->SetActive(true);
        VibrationManager::Vibrate(HapticKind::LightImpact);
    });
}

void HandleDatesChatInteractionController::ShowNextEntry() {
    // _currentChatPart is the index of the next entry, one ahead of the entry on show. With three
    // entries it is 3 while the third is shown, and that is how OnClick knows none is left.
    if (_currentChatPart >= static_cast<int>(CurrentSpeechList.size())) return;
    const ChatSpeech& entry = CurrentSpeechList[static_cast<size_t>(_currentChatPart)];
    if (auto* text = _positiveText.get()) text->set_text(entry.PositiveOption);
    if (auto* text = _negativeText.get()) text->set_text(entry.NegativeOption);
    ++_currentChatPart;
}

void HandleDatesChatInteractionController::OnClick(bool isCorrectChoice) {
    if (IsFinished || _stepPending) return;
    if (!isCorrectChoice) {
        VibrationManager::Vibrate(HapticKind::Warning);
        // DisableChat runs right after the listeners return, so a listener that called FillChat
        // here would have its new panel closed again.
        OnFail.Raise();
        DisableChat();
        return;
    }
    VibrationManager::Vibrate(HapticKind::Selection);
    // Set before the wait begins, so a quick second press cannot skip an entry.
    _stepPending = true;
    engine::Tween::DelayedCall(gameObject(), kStepDelay, [this] {
        // With two entries the index is 1 after opening. The first right answer finds 1 < 2 and
        // shows the second entry, raising the index to 2; the next right answer finds 2 >= 2 and
        // completes the date.
        if (_currentChatPart >= static_cast<int>(CurrentSpeechList.size())) {
            OnComplete.Raise();
            DisableChat();
            return;
        }
        // The texts are swapped while the panel has scale zero, so the change is not seen. Presses
        // count again as soon as the panel starts to grow back.
        ScaleChat(0.f, kStepShrinkSeconds, engine::Ease::OutCirc, [this] {
            _stepPending = false;
            ShowNextEntry();
            ScaleChat(1.f, kStepGrowSeconds, engine::Ease::OutCirc);
        });
    });
}

void HandleDatesChatInteractionController::OnSpecialButtonClicked() {
    if (IsFinished || _stepPending) return;
    OnSpecialClicked.Raise();
    // With the flower rewarded the hand-over waits for the ad's result.
    if (GameConfig::IsRoseButtonRewarded()) return;
    HandOverFlower();
}

void HandleDatesChatInteractionController::HandOverFlower() {
    if (auto* hearts = LoveParticlesParent.get()) hearts->SetActive(false);
    BC_AnalyticsUtility::SendEvent(kItemGivenEvent, true, true);
    VibrationManager::Vibrate(HapticKind::SoftImpact);
    // Set before OnComplete is raised, so listeners can already tell a gift from a finished
    // conversation.
    FinishedWithGift = true;
    OnComplete.Raise();
    DisableChat();
}

void HandleDatesChatInteractionController::SpecialButtonRewarded(bool isWatched) {
    // A result that arrives after the date has closed hands nothing over.
    if (IsFinished) return;
    if (auto* hearts = LoveParticlesParent.get()) hearts->SetActive(false);
    if (isWatched) {
        HandOverFlower();
        return;
    }
    // Without a watched ad only the button goes away. The date stays open and can still be
    // finished by answering.
    if (auto* button = SpecialButton.get())
        engine::Tween::Scale(button, engine::Vec3::zero, kSpecialShrinkSeconds);
}

void HandleDatesChatInteractionController::DisableChat() {
    if (auto* hearts = LoveParticlesParent.get()) hearts->SetActive(false);
    // Set before the closing tween, so presses during the half second of shrinking are ignored.
    IsFinished = true;
    _stepPending = false;
    ScaleChat(0.f, kCloseSeconds, engine::Ease::InOutBack);
}

}  // namespace GameMechBehaviours::MiniGames
