/*
 * Relays animator events to lists of authored operation bindings. The registered operations are
 * the entry points, and each runs the list that reflection fills for it; the warning one also
 * vibrates the device first.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_animator_event_trigger.h"

#include "core/feedback/vibration_manager.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheClosetAnimatorEventTrigger);

void FitInTheClosetAnimatorEventTrigger::RegisterOperations(
    engine::Operations<FitInTheClosetAnimatorEventTrigger>& ops) {
    using T = FitInTheClosetAnimatorEventTrigger;
    ops.Add("InvokeKnockDoor", &T::InvokeKnockDoor);
    ops.Add("InvokeReadyToPlay", &T::InvokeReadyToPlay);
    ops.Add("InvokeFail", &T::InvokeFail);
    ops.Add("InvokeSuccess", &T::InvokeSuccess);
    ops.Add("InvokeDoorClose", &T::InvokeDoorClose);
    // The operation is AngryManWarning but the list it runs is reflected as AngryManWarn, so the
    // two names are not interchangeable in authored data.
    ops.Add("AngryManWarning", &T::AngryManWarning);
}

void FitInTheClosetAnimatorEventTrigger::Reflect(engine::Fields& f) {
    f.Field("KnockDoor", KnockDoor);
    f.Field("ReadyToPlay", ReadyToPlay);
    f.Field("Fail", Fail);
    f.Field("Success", Success);
    f.Field("AngryManWarn", AngryManWarn);
    f.Field("DoorClose", DoorClose);
}

void FitInTheClosetAnimatorEventTrigger::InvokeKnockDoor() {
    engine::InvokeAll(KnockDoor);
}
void FitInTheClosetAnimatorEventTrigger::InvokeReadyToPlay() {
    engine::InvokeAll(ReadyToPlay);
}
void FitInTheClosetAnimatorEventTrigger::InvokeFail() {
    engine::InvokeAll(Fail);
}
void FitInTheClosetAnimatorEventTrigger::InvokeSuccess() {
    engine::InvokeAll(Success);
}
void FitInTheClosetAnimatorEventTrigger::InvokeDoorClose() {
    engine::InvokeAll(DoorClose);
}

// The vibration does not depend on the bindings: it is requested even when AngryManWarn is empty,
// whereas the other entry points do nothing with an empty list.
void FitInTheClosetAnimatorEventTrigger::AngryManWarning() {
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
    engine::InvokeAll(AngryManWarn);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
