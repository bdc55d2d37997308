/*
 * Runs one grid of photos. InitScreen has to come first: it records the places and hands each
 * photo the screen it reports back to. A photo then announces its opened button and its deletion
 * here, and a deletion updates the counts, blocks touch and moves the rest up. The photo list
 * shrinks while the place list stays whole, so the same index in both pairs a photo with its next
 * place.
 */
#include "minigames/phonegalleryclean/phone_gallery_phone_screen.h"

#include <algorithm>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGallery_PhoneScreen);

void PhoneGallery_PhoneScreen::Reflect(engine::Fields& f) {
    f.Field("_pics", _pics);
}

void PhoneGallery_PhoneScreen::InitScreen() {
    _touchEnabled = true;
    _totalSikintiliPhotoCount = 0;
    _sikintiliPhotoDeleted = 0;
    _correctPositions.clear();
    _remainedPhotos.clear();
    for (auto& ref : _pics) {
        PhoneGallery_PicBehaviour* pic = ref.get();
        // An empty entry is skipped for both lists, so their indices stay matched.
        if (!pic) continue;
        _correctPositions.push_back(pic->transform()->position());
        pic->InitPic(this);
        if (pic->isSikintiliPhoto) ++_totalSikintiliPhotoCount;
        _remainedPhotos.push_back(ref);
    }
    // Only the countdown could end such a screen.
    if (_totalSikintiliPhotoCount == 0)
        engine::Log::Error("PhoneGallery_PhoneScreen '{}' has no compromising photo to delete",
                           gameObject()->name());
}

void PhoneGallery_PhoneScreen::ChangeDeleteButton(PhoneGallery_PicBehaviour* currentDeleteButton) {
    if (PhoneGallery_PicBehaviour* open = _currentDeleteButton.get();
        open && open != currentDeleteButton)
        open->DeleteButtonStatus(false);
    _currentDeleteButton = engine::Ref<PhoneGallery_PicBehaviour>(currentDeleteButton);
}

void PhoneGallery_PhoneScreen::OnePicDeleted(PhoneGallery_PicBehaviour* deletedPic) {
    // Returning here skips the delayed call that would turn touch back on.
    if (_timeEnds) {
        _touchEnabled = false;
        return;
    }
    if (deletedPic->isSikintiliPhoto) {
        ++_sikintiliPhotoDeleted;
        if (_sikintiliPhotoDeleted == _totalSikintiliPhotoCount) SikintiliPhotosDeleted.Raise();
    }
    // Erasing keeps the order of the others: with A, B, C, D and B deleted, C goes to place 1 and
    // D to place 2.
    std::erase_if(_remainedPhotos, [deletedPic](const engine::Ref<PhoneGallery_PicBehaviour>& r) {
        return r.get() == deletedPic;
    });
    _touchEnabled = false;
    // Stand-alone: a screen or photo gone by then (the minigame torn down) is skipped.
    engine::Tween::DelayedCall(kTouchBlockSeconds,
                               [screen = engine::Ref<PhoneGallery_PhoneScreen>(this),
                                photo = engine::Ref<PhoneGallery_PicBehaviour>(deletedPic)] {
                                   // The photo is hidden before touch returns, so it can't be
                                   // tapped again.
                                   if (PhoneGallery_PicBehaviour* p = photo.get())
                                       p->gameObject()->SetActive(false);
                                   if (PhoneGallery_PhoneScreen* s = screen.get())
                                       s->_touchEnabled = true;
                               });
    // The slide takes 0.75 s in all, which fits inside the 1 s touch block.
    ReArrangePhotos();
}

void PhoneGallery_PhoneScreen::ReArrangePhotos() {
    const size_t n = std::min(_remainedPhotos.size(), _correctPositions.size());
    for (size_t i = 0; i < n; ++i)
        if (PhoneGallery_PicBehaviour* pic = _remainedPhotos[i].get())
            pic->MovePic(_correctPositions[i]);
}

}  // namespace GameMechBehaviours::MiniGames
