/*
 * Carries a photo from tap to deletion. A tap opens the delete button and tells the screen, which
 * closes the one open before; DeletePic closes the button, plays the right or wrong feedback and
 * hands the photo to the screen. InitPic has to run first, because taps are ignored while there is
 * no screen reference. Whether the button is open is read from its active state and stored nowhere
 * else.
 */
#include "minigames/phonegalleryclean/phone_gallery_pic_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "minigames/phonegalleryclean/phone_gallery_phone_screen.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGallery_PicBehaviour);

void PhoneGallery_PicBehaviour::RegisterOperations(
    engine::Operations<PhoneGallery_PicBehaviour>& ops) {
    ops.Add("DeletePic", &PhoneGallery_PicBehaviour::DeletePic);
}

void PhoneGallery_PicBehaviour::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_deleteButton", _deleteButton);
    f.Field("_background", _background);
    f.Field("isSikintiliPhoto", isSikintiliPhoto);
}

bool PhoneGallery_PicBehaviour::deleteButtonShown() const {
    PhoneGallery_DeleteButton* b = _deleteButton.get();
    return b && b->gameObject()->activeSelf();
}

void PhoneGallery_PicBehaviour::InitPic(PhoneGallery_PhoneScreen* screen) {
    _screen = engine::Ref<PhoneGallery_PhoneScreen>(screen);
    _boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
    // Only a compromising photo goes on to the delayed animator cue.
    if (!isSikintiliPhoto) return;
    // Stand-alone: a photo gone by then is skipped.
    engine::Tween::DelayedCall(kMustDeleteDelay, [animator = _animator] {
        if (engine::Animator* a = animator.get()) a->SetTrigger(kMustDelete);
    });
}

void PhoneGallery_PicBehaviour::OnObjectSelected(const engine::PointerEventData&) {
    PhoneGallery_PhoneScreen* screen = _screen.get();
    if (!screen || !screen->_touchEnabled || deleteButtonShown()) return;
    DeleteButtonStatus(true);
    screen->ChangeDeleteButton(this);
    Managers::VibrationManager::Vibrate(HapticKind::Selection);
}

void PhoneGallery_PicBehaviour::DeleteButtonStatus(bool value) {
    if (PhoneGallery_DeleteButton* b = _deleteButton.get()) {
        engine::GameObject* go = b->gameObject();
        go->SetActive(value);
        // The scale restarts from zero on either change: an opening button grows to full size in
        // 0.2 s, a closing one is hidden at once.
        go->transform()->set_localScale({0.f, 0.f, 0.f});
        if (value)
            engine::Tween::Scale(go, {1.f, 1.f, 1.f}, kButtonOpenSeconds)
                .SetEase(engine::Ease::InOutQuad);
    }
    if (engine::GameObject* back = _background.get()) back->SetActive(value);
    if (engine::BoxCollider* box = _boxCollider.get()) box->set_enabled(!value);
}

void PhoneGallery_PicBehaviour::MovePic(const engine::Vector3& to) {
    // With the 0.5 s delay and the 0.25 s move, the photo arrives 0.75 s after the call.
    engine::Tween::Move(gameObject(), to, kMoveSeconds).SetDelay(kMoveDelay);
}

void PhoneGallery_PicBehaviour::DeletePic() {
    // This also turns the photo's collider back on; the screen's touch flag is what holds off taps
    // until the photo is hidden.
    DeleteButtonStatus(false);
    engine::Animator* a = _animator.get();
    if (isSikintiliPhoto) {
        Managers::VibrationManager::Vibrate(HapticKind::Success);
        if (a) a->SetTrigger(kRemoveCorrect);
    } else {
        Managers::VibrationManager::Vibrate(HapticKind::Failure);
        if (a) a->SetTrigger(kRemoveFail);
    }
    if (PhoneGallery_PhoneScreen* screen = _screen.get()) screen->OnePicDeleted(this);
}

}  // namespace GameMechBehaviours::MiniGames
