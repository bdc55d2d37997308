#pragma once
// The ad pacing utility: it wires the advertising facade to the ad manager's close notices,
// makes the first ad requests once the mediation service is up, keeps the interstitial show-gap
// timer and answers whether an interstitial may show now.
//
// Rules it keeps:
// - One live instance; a second one destroys its own object when it is created.
// - Both routines start from scratch at Start and at every ad-manager restart, so a positive gap
//   counts again from 0 after each configuration apply.
// - The timer adds unscaled frame time at the end of each frame; at 9999 it drops back to the
//   gap. With a gap of 0 or less it is never started and never holds an interstitial back.
// - No interstitial within 1 s of a rewarded close (the start counts as a close at time 0).
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "services/ads/ad_result.h"

class BramblecastUtilityManager : public engine::Script {
    ENGINE_COMPONENT(BramblecastUtilityManager)
public:
    static constexpr float kTimerCeiling = 9999.0f;
    static constexpr float kRewardedCloseGap = 1.0f;

    static BramblecastUtilityManager* Instance();

    bool CanShowInterstitial() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::RoutineHandle _initialRequestRoutine;
    engine::RoutineHandle _gapRoutine;
    float _time = 0;
    float interstitalWaitTimer = 0;

private:
    void RestartRoutines();
    engine::Routine InitialRequestRoutine();
    engine::Routine GapRoutine();
    void OnInterstitialShow(const std::string& adUnitId, AdResult result);
    void OnRewardedAdWatched(const std::string& adUnitId, const std::string& placement,
                             AdResult result);

    bool subscribed_ = false;
};
