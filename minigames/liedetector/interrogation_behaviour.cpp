/*
 * Runs the question loop of the interrogation. Showing a question sets the needle, schedules the
 * buttons and makes the victim speak; a verdict then disables the buttons and schedules either the
 * next question or the end. The two halves share `_index`, which counts the questions already
 * shown, and each hands over to the other through a delay or a button press.
 */
#include "minigames/liedetector/interrogation_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "minigames/liedetector/victim.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(InterrogationBehaviour);

namespace {
void ScaleButton(engine::Button* button, float to) {
    if (button)
        engine::Tween::Scale(button->gameObject(), {to, to, to},
                             InterrogationBehaviour::DecisionButtons::kScaleSeconds);
}
}  // namespace

void InterrogationBehaviour::DecisionButtons::Reflect(engine::Fields& f) {
    f.Field("_believe", _believe);
    f.Field("_dontBelieve", _dontBelieve);
}

void InterrogationBehaviour::DecisionButtons::EnableButtons() {
    // The delayed call needs a game object to run on, and either button will do. With neither
    // there is nothing to enable.
    auto* owner = _believe.get() ? _believe->gameObject() : nullptr;
    if (!owner && _dontBelieve.get()) owner = _dontBelieve->gameObject();
    if (!owner) return;
    engine::Tween::DelayedCall(owner, kEnableDelay, [this] {
        for (auto* button : {_believe.get(), _dontBelieve.get()}) {
            if (!button) continue;
            ScaleButton(button, 1.f);
            // Presses count from here on, while the button is still growing for 0.1 s.
            button->set_interactable(true);
        }
    });
}

void InterrogationBehaviour::DecisionButtons::DisableButtons() {
    for (auto* button : {_believe.get(), _dontBelieve.get()}) {
        if (!button) continue;
        ScaleButton(button, 0.f);
        // This takes effect at once, not after the shrinking, so one question can't take two
        // verdicts.
        button->set_interactable(false);
    }
}

void InterrogationBehaviour::DecisionButtons::DisposeButtons() {
    for (auto* button : {_believe.get(), _dontBelieve.get()}) {
        if (!button) continue;
        button->gameObject()->SetActive(false);
        button->onClick.RemoveAllListeners();
    }
}

void InterrogationBehaviour::DecisionBar::Reflect(engine::Fields& f) {
    f.Field("_point", _point);
    f.Field("_unit", _unit);
}

void InterrogationBehaviour::DecisionBar::Move(bool believe) {
    _firstValue = believe;
    auto* point = _point.get();
    if (!point) return;
    // The step starts from where the point is now, so the previous move must be over. It takes 1
    // s, and the next press is possible only 2.5 s after the last. Two believes and three
    // disbelieves end one unit to the left.
    engine::Vector2 to = point->anchoredPosition();
    to.x += believe ? _unit : -_unit;
    engine::Tween::AnchoredPosition(point->gameObject(), to, kMoveSeconds)
        .SetEase(engine::Ease::OutElastic);
}

void InterrogationBehaviour::RegisterOperations(engine::Operations<InterrogationBehaviour>& ops) {
    ops.Add("Decide", &InterrogationBehaviour::Decide);
    ops.Add("Initialize", &InterrogationBehaviour::Initialize);
}

void InterrogationBehaviour::Reflect(engine::Fields& f) {
    f.Field("MeterBehaviour", MeterBehaviour);
    f.Field("LieMeters", LieMeters);
    f.Field("_decisionButtons", _decisionButtons);
    f.Field("_decisionBar", _decisionBar);
}

void InterrogationBehaviour::IterateNext() {
    if (auto* meter = MeterBehaviour.get()) {
        // `_index` is still zero-based here: with two readings, the third question has index 2 and
        // is logged as question 3.
        if (_index < static_cast<int>(LieMeters.size())) {
            meter->UpdateMeter(LieMeters[static_cast<size_t>(_index)]);
        } else {
            engine::Log::Error(
                "InterrogationBehaviour: no reading for question {} ({} readings); the needle "
                "rests",
                _index + 1, LieMeters.size());
            meter->Reset();
        }
    }
    _decisionButtons.EnableButtons();
    if (auto* victim = Victim.get()) victim->IterateMessage();
    // Counted even when the reading or the victim is missing, so the loop still ends after five
    // questions.
    ++_index;
}

void InterrogationBehaviour::Decide(bool believe) {
    Managers::VibrationManager::TransientVibration(1.f, 0.4f);
    _decisionBar.Move(believe);
    _decisionButtons.DisableButtons();
    if (auto* victim = Victim.get()) victim->OnDecisionAnimation(believe);
    // `_index` already includes the question being judged: it is 1 to 4 for the first four
    // verdicts and 5 for the last, which falls through to the end.
    if (_index < kQuestionCount) {
        engine::Tween::DelayedCall(gameObject(), kNextQuestionDelay, [this] { IterateNext(); });
        return;
    }
    // The fifth verdict closes the interrogation even when the victim has answers left.
    engine::Tween::DelayedCall(gameObject(), kEndDelay, [this] {
        // The victim is looked up when the delay is over, not at the press.
        if (auto* victim = Victim.get()) victim->EndInterrogation();
    });
}

}  // namespace GameMechBehaviours::MiniGames
