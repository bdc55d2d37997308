/*
 * Plays the intro and turns the first animation event after it into a single CameraSet. Initialize
 * subscribes before it fires the trigger, and OnIntroEnded unsubscribes before it raises, so later
 * events of the same detector are ignored.
 */
#include "minigames/houserobbery/house_robbery_camera.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyCamera);

void HouseRobberyCamera::Initialize() {
    _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    _detector = engine::Ref<Utilities::AnimEventTriggerDetector>(
        GetComponent<Utilities::AnimEventTriggerDetector>());
    if (auto* d = _detector.get()) {
        // Removing first leaves one subscription even if Initialize runs again.
        d->AnimEventOccuredNonParam.Remove(this, &HouseRobberyCamera::OnIntroEnded);
        d->AnimEventOccuredNonParam.Add(this, &HouseRobberyCamera::OnIntroEnded);
    }
    if (_animator) _animator->SetTrigger("Enter");
}

void HouseRobberyCamera::OnIntroEnded() {
    if (auto* d = _detector.get())
        d->AnimEventOccuredNonParam.Remove(this, &HouseRobberyCamera::OnIntroEnded);
    CameraSet.Raise();
}

void HouseRobberyCamera::OnDestroy() {
    if (auto* d = _detector.get())
        d->AnimEventOccuredNonParam.Remove(this, &HouseRobberyCamera::OnIntroEnded);
}

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
