#pragma once
// One money counter of the game panel and the effects that travel with its gains and losses: a
// count-up of the total, a "+N"/"-N" label, a praising or scolding word, an image burst with a
// haptic pulse, an emoji and a particle burst.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "core/levels/feedback_type.h"
#include "core/util/tween_wrapper.h"
#include "engine/content/reflect.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Panels {

enum class FeedbackHandlerType : int32_t { Primary = 0, Secondary = 1 };

class GamePanelFeedbackHandler : public engine::Script {
    ENGINE_COMPONENT(GamePanelFeedbackHandler)
public:
    static constexpr float kCountUpSeconds = 0.85f;
    static constexpr float kParticleLifetimeSeconds = 5.f;

    ::UI::Panels::FeedbackHandlerType FeedbackHandlerType = ::UI::Panels::FeedbackHandlerType::Primary;

    void Initialize();
    void Dispose();
    // The counter shows this handler's kind of money in the running level.
    void SetCurrentUIScoreText();
    // Stops a running count-up where it stands and counts from (total - score) to the total.
    void PlayUIScoreAnimation(int score);
    void PlayFeedbackAnimation(int score, FeedbackType type);

    // The total the running (or last) count-up ends on.
    int TargetScore() const { return _targetScore; }
    const Utilities::TweenWrapper* UIScoreTween() const { return _uiScoreTween.get(); }

    void Reflect(engine::Fields& f) override;

private:
    // This handler's total in the running level: primary or secondary money.
    int SessionTotal() const;

    engine::Ref<engine::Animator> _uiScoreAnimator;
    engine::Ref<engine::Text> _currentScoreText;
    engine::Ref<engine::Text> _gainedScoreText;
    engine::Ref<engine::Text> _lostScoreText;
    std::shared_ptr<Utilities::TweenWrapper> _uiScoreTween;
    int _targetScore = 0;

    engine::TemplateRef _positiveParticleSystem;
    engine::TemplateRef _negativeParticleSystem;
    std::vector<std::string> _positiveFeedbackTexts;
    std::vector<std::string> _negativeFeedbackTexts;

    engine::Ref<engine::Animator> _positiveTextFeedbackAnimator;
    engine::Ref<engine::Text> _positiveTextFeedbackUGUI;
    engine::Ref<Utilities::AnimEventTriggerDetector> _positiveTextAnimEventTriggerDetector;
    engine::Ref<engine::Animator> _negativeTextFeedbackAnimator;
    engine::Ref<engine::Text> _negativeTextFeedbackUGUI;
    engine::Ref<Utilities::AnimEventTriggerDetector> _negativeTextAnimEventTriggerDetector;
    engine::Ref<engine::Animator> _positiveImageParticleAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _positiveImageParticleAnimEventTriggerDetector;
    engine::Ref<engine::Animator> _negativeImageParticleAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _negativeImageParticleAnimEventTriggerDetector;
    engine::Ref<engine::Animator> _positiveEmojiFeedbackAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _positiveEmojiAnimEventTriggerDetector;
    engine::Ref<engine::Animator> _negativeEmojiFeedbackAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _negativeEmojiAnimEventTriggerDetector;
};

}  // namespace UI::Panels

template <>
struct engine::EnumNames<UI::Panels::FeedbackHandlerType> {
    static const EnumTable& Get();
};
