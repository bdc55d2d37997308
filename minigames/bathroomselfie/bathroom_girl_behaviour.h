#pragma once
// The girl at the mirror, the camera flash and the gallery of photos taken: a right swipe is a
// pose, then a flash, then the photo sliding into the next gallery slot.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames {

class SelfieFlash : public engine::Script {
    ENGINE_COMPONENT(SelfieFlash)
public:
    static constexpr float kPopSeconds = 0.025f;
    static constexpr float kFadeSeconds = 0.15f;

    void Flash();
    void Reflect(engine::Fields& f) override;

private:
    // What the flash lights up and fades back out; images or sprite renderers.
    std::vector<engine::Ref<engine::Component>> _sprites;
};

class PhotoGalleryCollection : public engine::Script {
    ENGINE_COMPONENT(PhotoGalleryCollection)
public:
    static constexpr float kSlideX = 590.f;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kMinTilt = -15.f;
    static constexpr float kMaxTilt = 7.5f;

    // Fills the next slot with the picture of direction `index`.
    void AddCollection(int index);
    int count() const { return _index; }
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<engine::Image>> _photos;
    // Sprite names, one per direction index.
    std::vector<std::string> _sprites;
    int _index = 0;
};

class BathroomGirlBehaviour : public engine::Script {
    ENGINE_COMPONENT(BathroomGirlBehaviour)
public:
    static constexpr float kFlashDelay = 0.3f;
    static constexpr float kPhotoDelay = 0.4f;

    // Triggers "Pose_<index>" (0 Up, 1 Down, 2 Left, 3 Right), then the flash and the photo.
    void Pose(int index);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<PhotoGalleryCollection> _photoGalleryCollection;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<SelfieFlash> _selfieFlash;
};

}  // namespace GameMechBehaviours::MiniGames
