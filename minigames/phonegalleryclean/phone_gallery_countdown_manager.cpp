/*
 * Gates a countdown view behind one flag: the base view's per-frame refresh runs while the flag is
 * set, and starting or stopping also acts on the referenced timer. Three of its methods are
 * registered by name as operations.
 */
#include "minigames/phonegalleryclean/phone_gallery_countdown_manager.h"

#include "engine/core/game_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGallery_CountdownManager);

void PhoneGallery_CountdownManager::RegisterOperations(
    engine::Operations<PhoneGallery_CountdownManager>& ops) {
    ops.Add("StartTimer", &PhoneGallery_CountdownManager::StartTimer);
    ops.Add("Stop", &PhoneGallery_CountdownManager::Stop);
    ops.Add("SetRedColor", &PhoneGallery_CountdownManager::SetRedColor);
}

PhoneGallery_TimerBehaviour* PhoneGallery_CountdownManager::timerBehaviour() const {
    // Gives null for an empty reference or for a timer of another type.
    return dynamic_cast<PhoneGallery_TimerBehaviour*>(_timerBehaviour.get());
}

void PhoneGallery_CountdownManager::LateUpdate() {
    if (_timerStarts) CountdownViewBase::LateUpdate();
}

void PhoneGallery_CountdownManager::StartTimer() {
    _timerStarts = true;
    if (TimerBehaviourBase* timer = _timerBehaviour.get()) timer->Set(true);
}

// Clears the flag along with the timer, so LateUpdate skips the base refresh from then on.
void PhoneGallery_CountdownManager::Stop() {
    _timerStarts = false;
    if (TimerBehaviourBase* timer = _timerBehaviour.get()) timer->DestroyTimer();
}

void PhoneGallery_CountdownManager::SetRedColor() {
    if (engine::Text* text = _timerText.get()) text->set_color(engine::Color::Red());
}

}  // namespace GameMechBehaviours::MiniGames
