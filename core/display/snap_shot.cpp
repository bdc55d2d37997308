/*
 * Renders a camera on demand, reads the result back into a new texture and shows it as a sprite in
 * the next image slot. Awake takes the photo size from the camera's target texture, so Capture
 * relies on it having run while that texture was set.
 */
#include "core/display/snap_shot.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

ENGINE_REGISTER_COMPONENT(SnapShot);

void SnapShot::Awake() {
    if (auto* camera = _captureCamera.get(); camera && camera->targetTexture()) {
        _photoWidthRes = camera->targetTexture()->width();
        _photoHeightRes = camera->targetTexture()->height();
    }
    _currentPhotoIndex = 0;
}

void SnapShot::Capture() {
    engine::Camera* camera = _captureCamera.get();
    if (!camera || !camera->targetTexture() || _photos.empty()) {
        engine::Log::Error("SnapShot on \"{}\": needs a capture camera with a target texture and "
                           "at least one photo image",
                           gameObject()->name());
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(_photoWidthRes, _photoHeightRes,
                                                       engine::TextureFormat::RGB24, false);
    camera->Render();
    // ReadPixels copies from the active render texture, so the camera's target is made active for
    // the read and the previous one is put back afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::set_active(camera->targetTexture());
    texture->ReadPixels(engine::Rect{0, 0, float(_photoWidthRes), float(_photoHeightRes)}, 0, 0);
    texture->Apply();
    engine::RenderTexture::set_active(previous);

    auto sprite = engine::Sprite::Create(
        texture.get(), engine::Rect{0, 0, float(_photoWidthRes), float(_photoHeightRes)}, {0, 0});
    // The index keeps counting and only the slot wraps: with three images, index 4 lands in slot
    // 1.
    const size_t slot = static_cast<size_t>(_currentPhotoIndex) % _photos.size();
    if (_shown.size() < _photos.size()) _shown.resize(_photos.size());
    _shown[slot] = {texture, sprite};
    if (auto* image = _photos[slot].get()) image->set_sprite(sprite.get());
    _currentCapturedImage = texture;
    ++_currentPhotoIndex;
}

void SnapShot::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_photos", _photos);
    f.Field("_captureCamera", _captureCamera);
}
