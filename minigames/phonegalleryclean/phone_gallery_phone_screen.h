#pragma once
// One authored phone screen: its photos in grid order, the grid places they start in, and the
// photos still there. Deleting one blocks touch for 1 s and lets the rest slide, in order,
// into the first places; the last compromising photo deleted is the win, at once.
//
// Once the time is up, one more delete still plays (animation and haptic) but counts for
// nothing, moves nothing and leaves touch off.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "minigames/phonegalleryclean/phone_gallery_pic_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_PhoneScreen : public engine::Script {
    ENGINE_COMPONENT(PhoneGallery_PhoneScreen)
public:
    static constexpr float kTouchBlockSeconds = 1.f;

    bool _touchEnabled = false;
    bool _timeEnds = false;
    engine::Event<> SikintiliPhotosDeleted;

    void InitScreen();
    void ChangeDeleteButton(PhoneGallery_PicBehaviour* currentDeleteButton);
    void OnePicDeleted(PhoneGallery_PicBehaviour* deletedPic);
    void ReArrangePhotos();

    const std::vector<engine::Ref<PhoneGallery_PicBehaviour>>& pics() const { return _pics; }
    const std::vector<engine::Ref<PhoneGallery_PicBehaviour>>& remainedPhotos() const {
        return _remainedPhotos;
    }
    const std::vector<engine::Vector3>& correctPositions() const { return _correctPositions; }
    int totalSikintiliPhotoCount() const { return _totalSikintiliPhotoCount; }
    int sikintiliPhotoDeleted() const { return _sikintiliPhotoDeleted; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<PhoneGallery_PicBehaviour>> _pics;
    std::vector<engine::Vector3> _correctPositions;
    std::vector<engine::Ref<PhoneGallery_PicBehaviour>> _remainedPhotos;
    int _totalSikintiliPhotoCount = 0;
    int _sikintiliPhotoDeleted = 0;
    engine::Ref<PhoneGallery_PicBehaviour> _currentDeleteButton;
};

}  // namespace GameMechBehaviours::MiniGames
