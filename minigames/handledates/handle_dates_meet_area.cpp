/*
 * Carries one date from contact to success, using a dialogue panel shared with the other areas.
 * Activate retires the sign, fills the panel and starts listening; the panel's OnComplete then
 * leads to Deactivate, which reports the win and stops listening. Listening lasts only for the
 * area's own date, since otherwise the result of a later date would reach this partner as well.
 */
#include "minigames/handledates/handle_dates_meet_area.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"
#include "minigames/handledates/handle_dates_partner_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesMeetArea);

void HandleDatesMeetArea::Reflect(engine::Fields& f) {
    f.Field("Sign", Sign);
    f.Field("SlapViewFocusCenter", SlapViewFocusCenter);
    f.Field("IsEnable", IsEnable);
    f.Field("Waiting", Waiting);
    f.Field("ChatSpeeches", ChatSpeeches);
    f.Field("PartnerBehaviour", PartnerBehaviour);
}

// Puts the area in the same starting state that HandleDatesLevelManager::Initialize sets field by
// field: panel known, enabled and not waiting.
void HandleDatesMeetArea::Initialize(
    HandleDatesChatInteractionController* chatInteractionController) {
    _chatInteractionController =
        engine::Ref<HandleDatesChatInteractionController>(chatInteractionController);
    IsEnable = true;
    Waiting = false;
}

void HandleDatesMeetArea::Activate(bool isHavingSpecialItem) {
    if (auto* sign = Sign.get()) {
        // An animator left running could keep writing the sign's scale and work against the
        // shrinking tween.
        if (auto* animator = sign->GetComponent<engine::Animator>()) animator->set_enabled(false);
        engine::Tween::Scale(sign, engine::Vec3::zero, kSignShrinkSeconds);
    }
    IsEnable = false;
    // Set even when there is no panel; the level manager looks for this flag to find the date
    // where a slap happened.
    Waiting = true;
    auto* chat = _chatInteractionController.get();
    if (!chat) return;
    chat->FillChat(ChatSpeeches, isHavingSpecialItem);
    SubscribeChat(true);
}

// Adds or removes the handlers as one set. The flag makes a repeated call with the same value do
// nothing, so no handler is added twice, and without a panel the flag stays unchanged.
void HandleDatesMeetArea::SubscribeChat(bool on) {
    auto* chat = _chatInteractionController.get();
    auto* partner = PartnerBehaviour.get();
    if (!chat || on == _chatSubscribed) return;
    _chatSubscribed = on;
    // The partner's love reaction runs before this area's success.
    if (on) {
        if (partner) {
            chat->OnFail.Add(partner, &HandleDatesPartnerBehaviour::HearthBroken);
            chat->OnComplete.Add(partner, &HandleDatesPartnerBehaviour::HandleLoveParticle);
        }
        chat->OnComplete.Add(this, &HandleDatesMeetArea::Deactivate);
    } else {
        chat->OnComplete.Remove(this, &HandleDatesMeetArea::Deactivate);
        if (partner) {
            chat->OnComplete.Remove(partner, &HandleDatesPartnerBehaviour::HandleLoveParticle);
            chat->OnFail.Remove(partner, &HandleDatesPartnerBehaviour::HearthBroken);
        }
    }
}

// Waiting is cleared before OnSuccess so that listeners already see this date as over. The
// handlers come off last, from within the panel's own OnComplete.
void HandleDatesMeetArea::Deactivate() {
    Waiting = false;
    OnSuccess.Raise();
    SubscribeChat(false);
}

}  // namespace GameMechBehaviours::MiniGames
