/*
 * Keeps the popularity score in the player prefs and shows it. The static ChangePopularity stores
 * the new total and then raises a static event; each live controller listens from Awake to
 * OnDestroy and redraws its texts from it. Storing has to come before raising, because the
 * listeners read the total back from the prefs instead of receiving it.
 */
#include "minigames/prototype/tavenly_popularity_controller.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "minigames/prototype/tavenly_types.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyPopularityController);

engine::Event<int, bool> TavenlyPopularityController::OnPopularityChange;

void TavenlyPopularityController::Reflect(engine::Fields& f) {
    f.Field("_currentPopularityScore", _currentPopularityScore);
    f.Field("_negativeScore", _negativeScore);
    f.Field("_positiveScore", _positiveScore);
    f.Field("FeedbackAnimator", FeedbackAnimator);
}

int TavenlyPopularityController::Popularity() {
    return engine::PlayerPrefs::GetInt(TavenlyDataKeys::__POPULARITY__, 0);
}

void TavenlyPopularityController::ChangePopularity(int popularityChange, bool showFeedback) {
    const int next = Popularity() + popularityChange;
    // With 3 stored, a change of -3 stores 0 and is announced, while -5 would give -2 and leaves
    // the 3 untouched.
    if (next < 0) return;
    engine::PlayerPrefs::SetInt(TavenlyDataKeys::__POPULARITY__, next);
    OnPopularityChange.Raise(popularityChange, showFeedback);
}

void TavenlyPopularityController::Awake() {
    if (!engine::PlayerPrefs::HasKey(TavenlyDataKeys::__POPULARITY__))
        engine::PlayerPrefs::SetInt(TavenlyDataKeys::__POPULARITY__, 0);
    // Written directly and not through the event, so opening the display plays no gain or loss
    // feedback.
    if (auto* t = _currentPopularityScore.get()) t->set_text(std::to_string(Popularity()));
    OnPopularityChange.Add(this, &TavenlyPopularityController::SetPopularityText);
}

void TavenlyPopularityController::OnDestroy() {
    // The event is static and outlives the component, so a handler left behind would be called on
    // a destroyed object.
    OnPopularityChange.Remove(this, &TavenlyPopularityController::SetPopularityText);
}

void TavenlyPopularityController::SetPopularityText(int change, bool showFeedback) {
    auto* feedback = FeedbackAnimator.get();
    if (change > 0) {
        if (auto* t = _positiveScore.get()) t->set_text(std::to_string(change));
        if (showFeedback && feedback) feedback->SetTrigger("Gain");
    } else if (change < 0) {
        // The text keeps its minus sign, so a loss of 5 reads "-5" while a gain of 5 reads "5".
        if (auto* t = _negativeScore.get()) t->set_text(std::to_string(change));
        if (showFeedback && feedback) feedback->SetTrigger("Loss");
    }
    if (auto* t = _currentPopularityScore.get()) t->set_text(std::to_string(Popularity()));
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
