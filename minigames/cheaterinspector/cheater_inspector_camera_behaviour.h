#pragma once
// The photo camera: its animator shows it coming up, capturing and going down, and the end of
// the capture clip takes the photo. A photo is rendered by the capture camera with only what a
// photo should show, read back into a texture of its own and put in the next slot, round.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Animator;
class Camera;
class Image;
class Sprite;
class Texture2D;
}  // namespace engine
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_Player;

class CheaterInspector_CameraBehaviour : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_CameraBehaviour)
public:
    void Init(CheaterInspector_Player* player);
    void Activate() { TriggerAnimator("Activate"); }
    void DeActivate() { TriggerAnimator("Deactivate"); }
    void Loading() { TriggerAnimator("Capturing"); }
    void Cancel() { TriggerAnimator("Cancel"); }
    void TriggerAnimator(const std::string& key);
    void Capture();

    int CurrentPhotoIndex() const { return _currentPhotoIndex; }
    engine::Texture2D* CurrentCapturedImage() const { return _currentCapturedImage.get(); }
    const std::vector<engine::Ref<engine::Image>>& Photos() const { return _photos; }
    engine::Camera* CaptureCamera() const;

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<engine::Image>> _photos;
    engine::Ref<engine::Camera> _captureCamera;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEvent;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _canvasContainer;
    int _defaultCullingMask = -1;
    int _renderCullingMask = -1;  // the layers a photo shows
    engine::Ref<CheaterInspector_Player> _player;
    int _photoHeightRes = 0;
    int _photoWidthRes = 0;
    int _currentPhotoIndex = 0;
    std::shared_ptr<engine::Texture2D> _currentCapturedImage;
    // What each slot shows lives as long as the slot shows it.
    std::vector<std::shared_ptr<engine::Texture2D>> _slotTextures;
    std::vector<std::shared_ptr<engine::Sprite>> _slotSprites;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
