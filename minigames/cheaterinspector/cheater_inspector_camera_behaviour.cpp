/*
 * Takes a photo by rendering the capture camera into its target texture, copying the pixels to a
 * new texture and showing them as a sprite in a slot. Init has to run first: it reads the photo
 * size that Capture depends on, stores the camera's normal culling mask and ties Capture to the
 * animation event. From then on the animator is driven by triggers, its event leads to Capture,
 * and Capture tells the player.
 */
#include "minigames/cheaterinspector/cheater_inspector_camera_behaviour.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "minigames/cheaterinspector/cheater_inspector_player.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_CameraBehaviour);

void CheaterInspector_CameraBehaviour::Reflect(engine::Fields& f) {
    f.Field("_photos", _photos);
    f.Field("_captureCamera", _captureCamera);
    f.Field("_animEvent", _animEvent);
    f.Field("_animator", _animator);
    f.Field("_canvasContainer", _canvasContainer);
    f.Field("_renderCullingMask", _renderCullingMask);
}

engine::Camera* CheaterInspector_CameraBehaviour::CaptureCamera() const {
    return _captureCamera.get();
}

void CheaterInspector_CameraBehaviour::Init(CheaterInspector_Player* player) {
    _player = engine::Ref<CheaterInspector_Player>(player);
    auto* camera = _captureCamera.get();
    if (auto* target = camera ? camera->targetTexture() : nullptr) {
        _photoWidthRes = target->width();
        _photoHeightRes = target->height();
    } else {
        engine::Log::Error(
            "CheaterInspector_CameraBehaviour: no capture camera with a target texture");
    }
    _currentPhotoIndex = 0;
    // The flag keeps a second Init from adding the handler again, which would take two photos for
    // one event.
    if (auto* relay = _animEvent.get(); relay && !_subscribed) {
        relay->AnimEventOccuredNonParam.Add(this, &CheaterInspector_CameraBehaviour::Capture);
        _subscribed = true;
    }
    if (camera) _defaultCullingMask = camera->cullingMask;
}

void CheaterInspector_CameraBehaviour::TriggerAnimator(const std::string& key) {
    auto* a = _animator.get();
    if (!a) return;
    // Clearing all four first leaves the new key as the only one set, so an older request still
    // pending cannot compete with it.
    for (const char* t : {"Activate", "Deactivate", "Cancel", "Capturing"}) a->ResetTrigger(t);
    a->SetTrigger(key);
}

void CheaterInspector_CameraBehaviour::Capture() {
    auto* camera = _captureCamera.get();
    engine::RenderTexture* target = camera ? camera->targetTexture() : nullptr;
    // The sizes are zero until Init has found a target, so a call before that ends here.
    if (!target || _photoWidthRes <= 0 || _photoHeightRes <= 0) {
        engine::Log::Error(
            "CheaterInspector_CameraBehaviour: no target texture to take a photo into");
        return;
    }
    if (_photos.empty()) {
        engine::Log::Error("CheaterInspector_CameraBehaviour: no photo slot to show a photo in");
        return;
    }
    // The mask has to change before Render for the photo to show only its own layers.
    camera->cullingMask = _renderCullingMask;
    _currentCapturedImage = std::make_shared<engine::Texture2D>(
        _photoWidthRes, _photoHeightRes, engine::TextureFormat::RGB24, false);
    camera->Render();
    engine::RenderTexture* previous = engine::RenderTexture::active();
    // ReadPixels is given no source and reads the active target, so the camera's texture is made
    // active for the copy and the previous one is put back.
    engine::RenderTexture::set_active(target);
    const engine::Rect rect{0.f, 0.f, static_cast<float>(_photoWidthRes),
                            static_cast<float>(_photoHeightRes)};
    _currentCapturedImage->ReadPixels(rect, 0, 0);
    _currentCapturedImage->Apply();
    engine::RenderTexture::set_active(previous);

    // With three slots, photos 0 to 3 go to slots 0, 1, 2 and 0, so the fourth replaces the first.
    const size_t slot = static_cast<size_t>(_currentPhotoIndex) % _photos.size();
    _slotTextures.resize(_photos.size());
    _slotSprites.resize(_photos.size());
    auto sprite = engine::Sprite::Create(_currentCapturedImage.get(), rect, {0.f, 0.f});
    if (auto* image = _photos[slot].get()) {
        image->set_sprite(sprite.get());
        // An empty slot is a dim placeholder; the photo shows in its own colours.
        image->set_color(engine::Color::White());
    }
    // Replacing these drops the slot's old texture and sprite, so it comes after the image has
    // been given the new sprite.
    _slotTextures[slot] = _currentCapturedImage;
    _slotSprites[slot] = std::move(sprite);
    ++_currentPhotoIndex;
    if (auto* p = _player.get()) p->Captured();
    // The mask returns to normal only after the player has handled the photo; until then the
    // camera still has the photo layers.
    if (auto* still = _captureCamera.get()) still->cullingMask = _defaultCullingMask;
}

}  // namespace GameMechBehaviours::MiniGames
