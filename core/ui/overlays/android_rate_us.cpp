/*
 * Enable decides from stored counters whether to ask, and opens the overlay through the UI
 * manager. Both buttons and Disable end the same way: the ending animation plays,
 * WaitUntilAnimFinish waits for the flag set by the animation's event, and only then does
 * CloseSelf close the overlay. The state and both counts are kept in PlayerPrefs, so they carry
 * over between sessions.
 */
#include "core/ui/overlays/android_rate_us.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/ui/overlays/android_rate_us_pop_up_animator_events.h"
#include "core/ui/ui_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "services/boot/bramblecast.h"
#include "services/boot/i_rating_system.h"

ENGINE_REGISTER_COMPONENT(AndroidRateUs);

// A missing key reads as 0, so a new player starts with no attempts.
int AndroidRateUs::_showAttempts() const { return engine::PlayerPrefs::GetInt(kAttemptCountKey, 0); }
void AndroidRateUs::set_showAttempts(int value) { engine::PlayerPrefs::SetInt(kAttemptCountKey, value); }
int AndroidRateUs::_showCount() const { return engine::PlayerPrefs::GetInt(kShowCountKey, 0); }
void AndroidRateUs::set_showCount(int value) { engine::PlayerPrefs::SetInt(kShowCountKey, value); }

void AndroidRateUs::Enable() {
    // Once the player has rated or been asked the most times, calls return here and are no longer
    // counted.
    if (engine::PlayerPrefs::GetInt(kStateKey, kMayAsk) != kMayAsk) return;
    const int every = GameConfig::RateUsShowInEachXCall();
    // The value is a divisor below, and a remainder by zero is undefined.
    if (every < 1) {
        engine::Log::Error("AndroidRateUs.Enable: rateUsShowInEachXCall must be at least 1");
        return;
    }
    // The count before the increment decides, so the very first call asks.
    const int attempts = _showAttempts();
    set_showAttempts(attempts + 1);
    // With every = 3, the stored counts 0, 3 and 6 pass, so calls 1, 4 and 7 open the overlay.
    if (attempts % every != 0) return;
    GameManager::UIManager()->OpenOverlay(OverlayTypes::AndroidRateUsOverlayUI);
    const int shown = _showCount() + 1;
    set_showCount(shown);
    if (shown >= _maxShowCount) engine::PlayerPrefs::SetInt(kStateKey, kAskedMostTimes);
}

void AndroidRateUs::CloseSelf() {
    GameManager::UIManager()->CloseOverlay(OverlayTypes::AndroidRateUsOverlayUI);
}

void AndroidRateUs::Disable() {
    PlayAnimationNamed("Rate_Us_Ending", _animator.get(), [this] { CloseSelf(); }, 1.0f);
}

void AndroidRateUs::OnNoThanksClicked() {
    PlayAnimationNamed("Rate_Us_Ending", _animator.get(), [this] { CloseSelf(); }, 1.0f);
}

void AndroidRateUs::OnRateUsClicked() {
    Bramblecast::RatingSystem().Rate();
    // Stored before the ending animation starts, so the answer is kept even if the animation is
    // cut short.
    engine::PlayerPrefs::SetInt(kStateKey, kRated);
    PlayAnimationNamed("Rate_Us_Ending", _animator.get(), [this] { CloseSelf(); }, 1.0f);
}

void AndroidRateUs::PlayAnimationNamed(const std::string& name, engine::Animator* animator,
                                       const Action& action, float speed) {
    // Without a name, an animator or the state, the action runs at once, so the overlay still
    // closes when there is nothing to play.
    if (!name.empty() && animator && animator->HasState(0, name)) {
        // Set only if the controller has the parameter, since not every controller needs to offer
        // a playback direction.
        if (animator->HasParameter("Direction")) animator->SetFloat("Direction", speed);
        animator->Play(name, 0, 0.f);
        StartCoroutine(WaitUntilAnimFinish(name, animator, action));
        return;
    }
    if (action) action();
}

// The end is signalled by the animation's event rather than worked out from the clip, so the name
// and animator go unused.
engine::Routine AndroidRateUs::WaitUntilAnimFinish(std::string, engine::Ref<engine::Animator>,
                                                   Action action) {
    engine::Ref<UI::Overlays::AndroidRateUsPopUpAnimatorEvents> events = _animEvents;
    // Clears the flag left by an earlier ending; otherwise the wait would finish at once and the
    // overlay would close without its animation.
    if (events) events->set_EndingAnimFinished(false);
    co_await engine::WaitUntil([events] { return events && events->EndingAnimFinished(); });
    if (action) action();
}

engine::Routine AndroidRateUs::WaitUntilPercentageReached(std::string name,
                                                          engine::Ref<engine::Animator> animator,
                                                          float percentage, Action action) {
    // The state's length can be read only once the animator is in it, so this waits for the state
    // to become current.
    co_await engine::WaitUntil([animator, name] {
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(name);
    });
    // The percentage is a fraction of the length: a 2 second state with 0.5 waits 1 second.
    const float length = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.f;
    co_await engine::WaitForSeconds(length * percentage);
    if (action) action();
}

void AndroidRateUs::OnBeforeOpen(const std::any&) {
    if (auto* b = _noThanksButton.get()) b->onClick.AddListener(this, &AndroidRateUs::OnNoThanksClicked);
}

void AndroidRateUs::OnAfterOpen(const std::any&) {
    if (auto* a = _animator.get()) a->Play("Rate_Us_Opening", 0, 0.f);
}

void AndroidRateUs::OnBeforeClose() {
    // Pairs with OnBeforeOpen; without it each reopening would add another listener and one click
    // would run the handler several times.
    if (auto* b = _noThanksButton.get())
        b->onClick.RemoveListener(this, &AndroidRateUs::OnNoThanksClicked);
}

void AndroidRateUs::OnAfterClose() {}

void AndroidRateUs::RegisterOperations(engine::Operations<AndroidRateUs>& ops) {
    ops.Add("Enable", &AndroidRateUs::Enable);
    ops.Add("Disable", &AndroidRateUs::Disable);
    ops.Add("OnRateUsClicked", &AndroidRateUs::OnRateUsClicked);
    ops.Add("OnNoThanksClicked", &AndroidRateUs::OnNoThanksClicked);
}

void AndroidRateUs::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_noThanksButton", _noThanksButton);
    f.Field("_rateButton", _rateButton);
    f.Field("_animEvents", _animEvents);
}
