#pragma once
// Copies a camera's picture into a ring of interface images: the photos fill the images in
// turn, then overwrite the oldest.
#include <memory>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Camera;
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

class SnapShot : public engine::Script {
    ENGINE_COMPONENT(SnapShot)
public:
    void Awake() override;
    void Capture();

    engine::Texture2D* currentCapturedImage() const { return _currentCapturedImage.get(); }
    int currentPhotoIndex() const { return _currentPhotoIndex; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<engine::Image>> _photos;
    engine::Ref<engine::Camera> _captureCamera;
    int _photoHeightRes = 0;
    int _photoWidthRes = 0;
    int _currentPhotoIndex = 0;
    std::shared_ptr<engine::Texture2D> _currentCapturedImage;
    // Each image's sprite and texture live as long as the image shows them.
    std::vector<std::pair<std::shared_ptr<engine::Texture2D>, std::shared_ptr<engine::Sprite>>>
        _shown;
};
