/*
 * Gathers the limbs under the lover's body and turns their separate safe signals into one result.
 * Initialize must run first: it fills the list that the other methods walk and subscribes
 * OnSafeReachedCheck to each limb. After that the limbs drive the flow, and the check that finds
 * them all safe shuts the handles down and raises OnFit.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_playboy_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "minigames/fitinthecloset/fit_in_the_closet_body_part_behaviour.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheCloset_PlayboyBehaviour);

namespace {
const int kSmile = engine::Animator::StringToHash("Smile");
const int kSuccess = engine::Animator::StringToHash("Success");
}  // namespace

void FitInTheCloset_PlayboyBehaviour::Reflect(engine::Fields& f) {
    f.Field("Animator", Animator);
}

bool FitInTheCloset_PlayboyBehaviour::Initialize() {
    _bodyPartBehaviours.clear();
    // The search has to reach inactive children too, since the body can still be switched off at
    // this point.
    for (auto* limb : GetComponentsInChildren<FitInTheClosetBodyPartBehaviour>(true))
        _bodyPartBehaviours.emplace_back(limb);
    if (_bodyPartBehaviours.empty()) {
        engine::Log::Error("FitInTheCloset_PlayboyBehaviour {}: the body has no limbs", name());
        return false;
    }
    for (auto& l : _bodyPartBehaviours) {
        l->Initialize();
        l->OnSafeReached.Add(this, &FitInTheCloset_PlayboyBehaviour::OnSafeReachedCheck);
    }
    return true;
}

void FitInTheCloset_PlayboyBehaviour::OnEnable() {
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get()) limb->SetActivation(true);
}

void FitInTheCloset_PlayboyBehaviour::OnSafeReachedCheck() {
    if (auto* a = Animator.get()) a->SetTrigger(kSmile);
    // A single unsafe limb ends the check, so with four of five in place he smiles and nothing
    // more happens.
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get(); limb && !limb->IsSafe) return;
    if (auto* a = Animator.get()) a->SetTrigger(kSuccess);
    // The handles go off before OnFit is raised, so its listeners find the limbs already
    // deactivated.
    Dispose();
    OnFit.Raise();
}

void FitInTheCloset_PlayboyBehaviour::Dispose() {
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get()) limb->Deactivate();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
