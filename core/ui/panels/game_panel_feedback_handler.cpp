/*
 * Shows score changes and short feedback effects on the game panel. PlayUIScoreAnimation writes
 * the gained or lost amount, triggers its animator and counts the total from its old value to the
 * new one. PlayFeedbackAnimation picks a text, image, emoji or particle effect by type and sign.
 * In both, a score below 1 takes the negative side, zero included. Unset labels and animators are
 * skipped by the two small helpers.
 */
#include "core/ui/panels/game_panel_feedback_handler.h"

#include <fmt/format.h>

#include <cstdlib>

#include "core/feedback/vibration_manager.h"
#include "core/levels/level_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/extensions.h"
#include "core/util/l_tween_extension.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace UI::Panels {

ENGINE_REGISTER_COMPONENT(GamePanelFeedbackHandler);

namespace {
void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (auto* a = animator.get()) a->SetTrigger(name);
}
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (auto* t = label.get()) t->set_text(std::move(text));
}
}  // namespace

void GamePanelFeedbackHandler::Initialize() {}
void GamePanelFeedbackHandler::Dispose() {}

int GamePanelFeedbackHandler::SessionTotal() const {
    const auto* session = Managers::LevelManager::Session();
    if (!session) return 0;
    // The field has the same name as its type and hides it here, so the enumerator needs the full
    // path. A secondary handler follows the secondary score, which lets two handlers show
    // different totals of one session.
    return FeedbackHandlerType == ::UI::Panels::FeedbackHandlerType::Secondary
               ? session->SecondaryScore()
               : session->Score();
}

void GamePanelFeedbackHandler::SetCurrentUIScoreText() {
    SetText(_currentScoreText, std::to_string(SessionTotal()));
}

// Call this after the session has taken in the score, because the old total is worked out
// backwards from the new one. A running count-up is cancelled first, so two of them do not write
// to the same label.
void GamePanelFeedbackHandler::PlayUIScoreAnimation(int score) {
    // A count-up has no completion of its own: it simply stops where it is.
    if (_uiScoreTween) _uiScoreTween->Cancel(true);

    // Widening to long long before taking the absolute value keeps the most negative int from
    // overflowing.
    if (score < 1) {
        // The amount without its sign: a loss of 50 reads "-50".
        SetText(_lostScoreText, fmt::format("-{0}", std::llabs(static_cast<long long>(score))));
        Trigger(_uiScoreAnimator, "Loss");
    } else {
        SetText(_gainedScoreText, fmt::format("+{0}", score));
        Trigger(_uiScoreAnimator, "Gain");
    }

    // The session total already holds the amount.
    _targetScore = SessionTotal();
    engine::Ref<engine::Text> label = _currentScoreText;
    // It ignores the time scale, so the count goes on while the game is paused. The label is
    // captured as a Ref and checked on each update, and the cast drops the fraction so whole
    // numbers are shown.
    auto& tween = engine::Tween::Value(gameObject(), static_cast<float>(_targetScore - score),
                                       static_cast<float>(_targetScore), kCountUpSeconds)
                      .SetIgnoreTimeScale(true)
                      .SetOnUpdate([label](float value) {
                          if (auto* t = label.get())
                              t->set_text(fmt::format("{0}", static_cast<int>(value)));
                      });
    _uiScoreTween = Utilities::LTweenExtension::GetWrapped(tween, gameObject());
}

void GamePanelFeedbackHandler::PlayFeedbackAnimation(int score, FeedbackType type) {
    const bool negative = score < 1;
    switch (type) {
        case FeedbackType::TextFeedback: {
            auto& texts = negative ? _negativeFeedbackTexts : _positiveFeedbackTexts;
            // Leaves before the trigger, so the animation does not play with an old text or none.
            if (texts.empty()) return;
            SetText(negative ? _negativeTextFeedbackUGUI : _positiveTextFeedbackUGUI,
                    Utilities::Extensions::PickRandom(texts));
            Trigger(negative ? _negativeTextFeedbackAnimator : _positiveTextFeedbackAnimator, "Play");
            return;
        }
        case FeedbackType::ImageParticleFeedback:
            Trigger(negative ? _negativeImageParticleAnimator : _positiveImageParticleAnimator,
                    "Play");
            // The image effect is the one that also vibrates, with the same strength for gains and
            // losses.
            Managers::VibrationManager::TriggerVibration(HapticKind::MediumImpact, 1.f, 5.f, true);
            return;
        case FeedbackType::EmojiFeedback:
            Trigger(negative ? _negativeEmojiFeedbackAnimator : _positiveEmojiFeedbackAnimator,
                    "Play");
            return;
        // Creates a new burst on each call, so several can overlap, and each is destroyed after
        // its own lifetime. An empty template or a failed instantiation shows nothing.
        case FeedbackType::ParticleFeedback: {
            const engine::TemplateRef& burst =
                negative ? _negativeParticleSystem : _positiveParticleSystem;
            if (burst.empty()) return;
            engine::GameObject* go = engine::Content::Instantiate(burst);
            if (!go) return;
            // The panel level above the handler's group, so the burst outlives a hidden group.
            engine::Transform* parent = transform()->parent();
            // Two levels up from the handler; with no parent the burst is left without one.
            go->transform()->SetParent(parent ? parent->parent() : nullptr, true);
            // The Ref tells the delayed call whether the burst has already been destroyed by
            // something else.
            engine::Ref<engine::GameObject> particle(go);
            engine::Tween::DelayedCall(go, kParticleLifetimeSeconds, [particle] {
                if (particle) engine::Destroy(particle.get());
            });
            return;
        }
        case FeedbackType::None:
            return;
    }
}

void GamePanelFeedbackHandler::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("FeedbackHandlerType", FeedbackHandlerType);
    f.Field("_uiScoreAnimator", _uiScoreAnimator);
    f.Field("_currentScoreText", _currentScoreText);
    f.Field("_gainedScoreText", _gainedScoreText);
    f.Field("_lostScoreText", _lostScoreText);
    f.Field("_positiveParticleSystem", _positiveParticleSystem);
    f.Field("_negativeParticleSystem", _negativeParticleSystem);
    f.Field("_positiveFeedbackTexts", _positiveFeedbackTexts);
    f.Field("_negativeFeedbackTexts", _negativeFeedbackTexts);
    f.Field("_positiveTextFeedbackAnimator", _positiveTextFeedbackAnimator);
    f.Field("_positiveTextFeedbackUGUI", _positiveTextFeedbackUGUI);
    f.Field("_positiveTextAnimEventTriggerDetector", _positiveTextAnimEventTriggerDetector);
    f.Field("_negativeTextFeedbackAnimator", _negativeTextFeedbackAnimator);
    f.Field("_negativeTextFeedbackUGUI", _negativeTextFeedbackUGUI);
    f.Field("_negativeTextAnimEventTriggerDetector", _negativeTextAnimEventTriggerDetector);
    f.Field("_positiveImageParticleAnimator", _positiveImageParticleAnimator);
    f.Field("_positiveImageParticleAnimEventTriggerDetector",
            _positiveImageParticleAnimEventTriggerDetector);
    f.Field("_negativeImageParticleAnimator", _negativeImageParticleAnimator);
    f.Field("_negativeImageParticleAnimEventTriggerDetector",
            _negativeImageParticleAnimEventTriggerDetector);
    f.Field("_positiveEmojiFeedbackAnimator", _positiveEmojiFeedbackAnimator);
    f.Field("_positiveEmojiAnimEventTriggerDetector", _positiveEmojiAnimEventTriggerDetector);
    f.Field("_negativeEmojiFeedbackAnimator", _negativeEmojiFeedbackAnimator);
    f.Field("_negativeEmojiAnimEventTriggerDetector", _negativeEmojiAnimEventTriggerDetector);
}

}  // namespace UI::Panels

// Maps the authored names to the enum's numbers. The numbers must match the enumerators, so a new
// handler type needs an entry here too. The table is built on the first call and shared
// afterwards.
const engine::EnumTable& engine::EnumNames<UI::Panels::FeedbackHandlerType>::Get() {
    static const EnumTable table{{{"Primary", 0}, {"Secondary", 1}}};
    return table;
}
