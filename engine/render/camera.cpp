/*
 * Keeps enabled cameras listed in the current RenderRegistry, hands drawing to one process-wide
 * renderer, and converts points between world, camera, viewport and screen space. Conversions run
 * as a chain, world to camera to viewport (0 to 1 across the camera's rect) to pixels, and back
 * through the inverse steps. In each of these spaces z stays the distance along the camera's
 * forward axis. The aspect ratio comes from the pixel rect, so results depend on the current
 * target texture or, without one, on the screen size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// The backend's drawing is one for the process (one window, one GL context), whichever world
// it draws.
Camera::Renderer& BackendRenderer() {
    static Camera::Renderer r;
    return r;
}
// Leaves the renderer empty, which Render checks for before calling it.
ENGINE_STATIC_RESET([] { BackendRenderer() = nullptr; });

}  // namespace

ENGINE_REGISTER_COMPONENT(Camera);

const EnumTable& EnumNames<CameraClearFlags>::Get() {
    static const EnumTable t{{{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
    return t;
}

Camera::Camera() = default;
// The registry holds raw pointers, so a camera destroyed while still listed would leave a dangling
// one.
Camera::~Camera() { Unlist(); }

// Goes through the registry the camera was added to, which need not be the current one any more.
// Clearing listedIn_ makes a second call harmless.
void Camera::Unlist() {
    if (listedIn_) RenderRegistry::Unlist(listedIn_->cameras, this);
    listedIn_ = nullptr;
}

void Camera::Reflect(Fields& f) {
    f.Field("orthographic", orthographic);
    f.Field("fieldOfView", fieldOfView);
    f.Field("orthographicSize", orthographicSize);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("clearFlags", clearFlags);
    f.Field("backgroundColor", backgroundColor);
    f.Field("cullingMask", cullingMask);
    f.Field("depth", depth);
    f.Field("targetTextureSize", ownTargetSize_);
    // Runs last, and only when reading, because it needs the size just loaded.
    if (f.reading()) EnsureOwnTarget();
}

void Camera::EnsureOwnTarget() {
    // Fractions are cut off: 256.9 becomes 256, and 0.5 becomes 0, which makes no target.
    int w = static_cast<int>(ownTargetSize_.x), h = static_cast<int>(ownTargetSize_.y);
    if (w <= 0 || h <= 0) return;
    // A target of the right size is kept, so reading the fields again doesn't discard its
    // contents.
    if (ownTarget_ && ownTarget_->width() == w && ownTarget_->height() == h) return;
    ownTarget_ = std::make_shared<RenderTexture>(w, h, 16);
    ownTarget_->set_name(name() + " target");
    ownTarget_->Create();
    // ownTarget_ is what keeps the texture alive, so this pointer has to be renewed whenever
    // ownTarget_ is replaced.
    targetTexture_ = ownTarget_.get();
}

void Camera::OnEnable() {
    // Enabling twice in a row must not list the camera twice.
    Unlist();
    listedIn_ = RenderRegistry::Current();
    if (!listedIn_) return;
    // A camera that is enabled again gets a higher serial and so moves behind others of the same
    // depth.
    enableSerial_ = ++listedIn_->cameraSerial;
    listedIn_->cameras.push_back(this);
}

void Camera::OnDisable() { Unlist(); }

std::vector<Camera*> Camera::allCameras() {
    RenderRegistry* registry = RenderRegistry::Current();
    if (!registry) return {};
    // Sorts a copy; the registry's own order stays as it is. For example, (depth 0, serial 5),
    // (-1, 9), (0, 2) come out as (-1, 9), (0, 2), (0, 5).
    std::vector<Camera*> out = registry->cameras;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::SetRenderer(Renderer renderer) { BackendRenderer() = std::move(renderer); }

void Camera::Render() {
    RenderTexture* target = targetTexture();
    if (!target) return;
    if (auto& r = BackendRenderer()) r(*this, *target);
    // The target counts as rendered even when no renderer is set.
    target->MarkRendered();
}

int Camera::pixelWidth() const {
    if (RenderTexture* t = targetTexture()) return t->width();
    return Screen::width();
}
int Camera::pixelHeight() const {
    if (RenderTexture* t = targetTexture()) return t->height();
    return Screen::height();
}
Rect Camera::pixelRect() const {
    float w = float(pixelWidth()), h = float(pixelHeight());
    // `rect` is in fractions of the target: {0.5, 0, 0.5, 1} on 800x600 gives {400, 0, 400, 600}.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Matrix4x4 inv = glm::mat4_cast(Quat::Inverse(t->rotation()));
    // The right-hand factor applies first: move the camera to the origin, then undo its rotation.
    // Scale is left out here and in ViewportToWorldPoint, which keeps the two inverse to each
    // other.
    return inv * glm::translate(Matrix4x4(1.f), -t->position());
}

Vector3 Camera::CameraToViewport(const Vector3& c) const {
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
        // With size 5 and aspect 2 the half extents are 10 and 5, so (5, 2.5, 3) maps to (0.75,
        // 0.75, 3).
        return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
    }
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Points on the camera's plane have no projection; keep them finite.
    float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
    // Behind the camera z is negative and so are both half extents, which mirrors x and y around
    // the centre.
    halfH = z * t;
    halfW = halfH * aspect();
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

// Undoes CameraToViewport. In perspective v.z sets the size of the visible area, so with z = 0
// every viewport point lands on the camera's position.
Vector3 Camera::ViewportToCamera(const Vector3& v) const {
    float halfH = orthographic ? orthographicSize
                               : v.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    return {(v.x - 0.5f) * 2.f * halfW, (v.y - 0.5f) * 2.f * halfH, v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector4 c = worldToCameraMatrix() * Vector4(p, 1.f);
    return CameraToViewport({c.x, c.y, c.z});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Vector3 c = ViewportToCamera(v);
    return transform()->position() + transform()->rotation() * c;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    // An empty rect gives 0 in place of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f,
            s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

// Ignores v.z. Orthographic rays all run parallel to forward; perspective ones pass through the
// same viewport point on the near and far planes, so their directions spread out.
Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
