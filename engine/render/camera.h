#pragma once
// A camera looks along its transform's +Z with +Y up (left-handed, as in the mainstream engine
// the game is written for): at the origin with no rotation it sees what lies at positive z.
//
// Coordinates it converts between:
//   world     3D
//   viewport  (0, 0) bottom-left to (1, 1) top-right of the camera's view; z = depth in world
//             units along the camera's forward axis
//   screen    pixels of the render target (the screen, or targetTexture when set), origin
//             bottom-left, y up; z = depth as for the viewport
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class RenderRegistry;

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float fieldOfView = 60.f;  // vertical, degrees
    float orthographicSize = 5.f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.f};
    int cullingMask = -1;  // bit n set: objects on layer n are seen
    float depth = 0.f;  // cameras draw in increasing depth, later ones on top
    // Normalised part of the target the camera draws into.
    Rect rect{0, 0, 1, 1};

    // When set the camera draws into it instead of the screen.
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void set_targetTexture(RenderTexture* texture) { targetTexture_ = texture; }

    // Size of the render target in pixels, and the camera's part of it.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& v) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& s) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ScreenPointToRay(const Vector3& s) const;
    Ray ViewportPointToRay(const Vector3& v) const;

    // World to camera space: x right, y up, z forward (the depth).
    Matrix4x4 worldToCameraMatrix() const;

    // Draws what it sees into targetTexture now (through the active backend); without a target
    // texture, or with the null backend, it only counts the render.
    void Render();
    // The backend's drawing of one camera into a texture; empty with the null backend.
    using Renderer = std::function<void(Camera&, RenderTexture&)>;
    static void SetRenderer(Renderer renderer);

    // The first enabled camera tagged "MainCamera" of the current world; null when none.
    static Camera* main();
    // The current world's enabled cameras of active objects, in depth order (ties: enabling
    // order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureOwnTarget();
    void Unlist();
    Vector3 CameraToViewport(const Vector3& c) const;
    Vector3 ViewportToCamera(const Vector3& v) const;
    Ref<RenderTexture> targetTexture_;
    // An authored "targetTextureSize" gives the camera a texture of its own.
    Vector2 ownTargetSize_{0, 0};
    std::shared_ptr<RenderTexture> ownTarget_;
    long enableSerial_ = 0;
    RenderRegistry* listedIn_ = nullptr;
};

template <>
struct EnumNames<CameraClearFlags> {
    static const EnumTable& Get();
};

}  // namespace engine
