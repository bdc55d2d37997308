/*
 * Plays the partner's side of a date's outcome and reports the slap to the level. A right ending
 * shows love at once. A wrong one first stops the camera, then starts the slap animation after a
 * delay, and OnSlap is raised separately through InvokeOnSlap. The level's loss therefore hangs on
 * that operation being called, not on the wrong answer itself.
 */
#include "minigames/handledates/handle_dates_partner_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesPartnerBehaviour);

// Makes InvokeOnSlap callable by its name as a string, so renaming the method must not change the
// registered text.
void HandleDatesPartnerBehaviour::RegisterOperations(
    engine::Operations<HandleDatesPartnerBehaviour>& ops) {
    ops.Add("InvokeOnSlap", &HandleDatesPartnerBehaviour::InvokeOnSlap);
}

void HandleDatesPartnerBehaviour::Reflect(engine::Fields& f) {
    f.Field("EyeViewHeight", EyeViewHeight);
    f.Field("LookAtTransform", LookAtTransform);
    f.Field("PartnerAnimator", PartnerAnimator);
    f.Field("LoveParticle", LoveParticle);
    f.Field("HeartBrokenParticle", HeartBrokenParticle);
    f.Field("PlayboyController", PlayboyController);
}

void HandleDatesPartnerBehaviour::HandleLoveParticle() {
    if (auto* love = LoveParticle.get()) {
        // A running effect is not started again, but its emission rate is set either way.
        if (!love->isPlaying()) love->Play();
        love->emission.rateOverTime = engine::MinMaxCurve(kLoveEmissionRate);
    }
    if (auto* animator = PartnerAnimator.get()) animator->SetTrigger("Excited");
}

// The camera is released at once, before the delay, so it no longer follows the playboy when the
// slap begins. The delayed part checks its references when it runs, so a missing effect does not
// hold back the animation.
void HandleDatesPartnerBehaviour::HearthBroken() {
    if (auto* playboy = PlayboyController.get())
        if (auto* follow = playboy->CameraFollow()) follow->ReadyToFollow = false;
    engine::Tween::DelayedCall(gameObject(), kSlapDelay, [this] {
        if (auto* broken = HeartBrokenParticle.get())
            if (!broken->isPlaying()) broken->Play();
        if (auto* animator = PartnerAnimator.get()) animator->SetTrigger("Slap");
    });
}

// OnSlap leads to HandleDatesLevelManager::OnFailDates, so calling this starts the loss sequence.
void HandleDatesPartnerBehaviour::InvokeOnSlap() {
    Managers::VibrationManager::Vibrate(HapticKind::MediumImpact);
    OnSlap.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
