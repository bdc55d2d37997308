/*
 * Gives a mesh its own copy of its texture and paints round dabs into it on the CPU. The copy is
 * built once, on first use or on enabling, together with the first image and the image that
 * erasing returns to. Painters find a surface through the list of enabled ones, turn a world
 * position or a ray into a uv and a texel density, and pass a dab to Stamp. Stamp and Clear upload
 * and announce the changed rectangle only when texels really changed, and listeners such as the
 * counters can keep totals from that.
 */
#include "engine/paint/paintable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/paint_registry.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Paintable);

const EnumTable& EnumNames<PaintMode>::Get() {
    static const EnumTable t{{{"Paint", 0}, {"Erase", 1}}};
    return t;
}

namespace {

// One channel a step toward its target: at least 1, at most the whole way.
inline uint8_t Toward(uint8_t from, uint8_t to, float strength) {
    const int delta = int(to) - int(from);
    // Has to come before the clamp below, which would otherwise move a channel that has already
    // arrived.
    if (delta == 0) return from;
    const int size = delta > 0 ? delta : -delta;
    int step = int(float(size) * strength + 0.5f);
    // For 255 to 0 at strength 0.2 the step is 51. With 2 left it rounds to 0 and is raised to 1,
    // so that repeated soft dabs reach the target.
    step = step < 1 ? 1 : step > size ? size : step;
    return static_cast<uint8_t>(from + (delta > 0 ? step : -step));
}

// Ericson, Real-Time Collision Detection 5.1.5, with the barycentric weights of the result.
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                          Vector3& w) {
    // `w` receives the weights of a, b and c, which the caller reuses to blend uvs. Corners and
    // edges are tried first; each return assigns `w` and then yields the point through the comma
    // operator.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return w = {1, 0, 0}, a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return w = {0, 1, 0}, b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        return w = {1 - v, v, 0}, a + v * ab;
    }
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return w = {0, 0, 1}, c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float v = d2 / (d2 - d6);
        return w = {1 - v, 0, v}, a + v * ac;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float v = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return w = {0, 1 - v, v}, b + v * (c - b);
    }
    // No corner or edge was nearest, so the point lies inside the triangle and the three areas,
    // scaled to a sum of 1, are its weights.
    const float denom = 1.f / (va + vb + vc);
    const float v = vb * denom, u = vc * denom;
    w = {1 - v - u, v, u};
    return a + ab * v + ac * u;
}

}  // namespace

// The registry holds bare pointers, so a surface must leave its list before it goes. After
// OnDisable this does nothing.
Paintable::~Paintable() {
    Unlist();
}

void Paintable::Reflect(Fields& f) {
    f.Field("_size", _size);
    f.Field("_fillColor", _fillColor);
    f.Field("_mask", _mask);
    f.Field("_erasesTo", _erasesTo);
    if (f.reading() && !_erasesTo.empty()) {
        // Copied so that the check below carries its own name and does not refer back to this
        // component.
        const std::string name = _erasesTo;
        f.Validate("_erasesTo", [name]() -> std::string {
            return Texture2D::Load(name)
                       ? ""
                       : "no texture \"" + name + "\" under textures/ or sprites/";
        });
    }
}

void Paintable::Make() {
    // The texture doubles as the mark that the work is done, so later changes to the size, the
    // fill colour or the material's texture have no effect on it.
    if (texture_) return;
    Renderer* renderer = gameObject() ? gameObject()->GetComponent<Renderer>() : nullptr;
    const Material* visible = renderer ? renderer->VisibleMaterial() : nullptr;
    Texture* source = visible ? visible->mainTexture() : nullptr;
    if (source) {
        texture_ = std::make_shared<Texture2D>(source->width(), source->height());
        texture_->WritePixels(source->pixels(), source->width(), source->height());
    } else {
        // At least one texel each way, so a zero or negative size still gives a usable image.
        const int w = std::max(1, int(_size.x)), h = std::max(1, int(_size.y));
        texture_ = std::make_shared<Texture2D>(w, h);
        texture_->WritePixels(std::vector<Color32>(size_t(w) * h, Color32::From(_fillColor)), w, h);
    }
    texture_->filterMode = source ? source->filterMode : FilterMode::Bilinear;
    // Taken before any dab can land; Clear depends on it.
    original_ = texture_->pixels();
    erased_ = original_;
    if (Texture* clean = _erasesTo.empty() ? nullptr : Texture2D::Load(_erasesTo)) {
        const int w = texture_->width(), h = texture_->height();
        const int cw = clean->width(), ch = clean->height();
        for (int y = 0; y < h; ++y) {
            // Picks the nearest texel by its centre, so the clean image may have another size:
            // with 8 source rows for 4 rows here, row 1 reads int(1.5 * 8 / 4) = 3. The minimum
            // keeps the index inside the image.
            const int sy = std::min(ch - 1, int((y + 0.5) * ch / h));
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(cw - 1, int((x + 0.5) * cw / w));
                erased_[size_t(y) * w + x] = clean->pixels()[size_t(sy) * cw + sx];
            }
        }
    }
    if (renderer) {
        // `back()` on an empty list is undefined, so `material()` is called first to provide an
        // entry.
        if (renderer->materials().empty()) renderer->material();
        renderer->materials().back().set_mainTexture(texture_.get());
    }
    // Sampled at the texture's size, so one index addresses both a texel and its mask byte in
    // Stamp.
    if (!_mask.empty()) maskBytes_ = _mask.Sample(texture_->width(), texture_->height());
}

Texture2D* Paintable::texture() {
    Make();
    return texture_.get();
}
int Paintable::width() {
    return texture()->width();
}
int Paintable::height() {
    return texture()->height();
}
const std::vector<Color32>& Paintable::original() {
    Make();
    return original_;
}
const std::vector<Color32>& Paintable::erased() {
    Make();
    return erased_;
}

void Paintable::SetMask(Texture* texture, MaskChannel channel) {
    // The mask is resampled to the texture's size, so the texture has to exist first. Paint
    // already on the surface is left as it is.
    Make();
    _mask.Set(texture, channel);
    if (texture)
        maskBytes_ = _mask.Sample(texture_->width(), texture_->height());
    else
        maskBytes_.clear();
}

void Paintable::ClearMask() {
    // Keeps the channel, so only the texture of the mask is dropped.
    SetMask(nullptr, _mask.channel);
}

PaintRect Paintable::Stamp(const Dab& dab) {
    Make();
    const int w = texture_->width(), h = texture_->height();
    const float r = dab.radius;
    // Written as negations so that a radius or opacity that is not a number is turned away too.
    if (!(r > 0) || !(dab.opacity > 0)) return {};
    const float cx = dab.uv.x * w, cy = dab.uv.y * h;
    // A half-open range with one texel to spare; the exact limits are found row by row below.
    const int x0 = std::max(0, int(std::floor(cx - r))),
              x1 = std::min(w, int(std::ceil(cx + r)) + 1);
    const int y0 = std::max(0, int(std::floor(cy - r))),
              y1 = std::min(h, int(std::ceil(cy + r)) + 1);
    if (x0 >= x1 || y0 >= y1) return {};

    const float r2 = r * r;
    const float hard = std::clamp(dab.hardness, 0.f, 1.f);
    // Hardness 1 makes `fade` 0, which skips the square root for each texel. At radius 8 and
    // hardness 0.25 the strength is full up to 2 texels and falls over the next 6.
    const float inner = r * hard, fade = r - inner;
    const float opacity = std::min(dab.opacity, 1.f);
    const Color32 colour = Color32::From(dab.color);
    const bool erase = dab.mode == PaintMode::Erase;
    const bool masked = !maskBytes_.empty();
    // Plain pointers: through the vectors the compiler reloads their data at every texel.
    Color32* px = texture_->MutablePixels().data();
    const Color32* erased = erased_.data();
    const uint8_t* maskBytes = masked ? maskBytes_.data() : nullptr;

    // Starts inside out, so the first changed row sets it by minimum and maximum, and it still
    // reads as empty if nothing changes.
    PaintRect changed{w, h, 0, 0};
    for (int y = y0; y < y1; ++y) {
        const float dy = y + 0.5f - cy;
        const float span2 = r2 - dy * dy;
        if (span2 <= 0) continue;
        // The texels of this row whose centre is inside the circle.
        const float span = std::sqrt(span2);
        // Solves the circle for this row: with centre 16, radius 4 and y = 15 the half width is
        // about 3.97, giving texels 12 to 19. The two loops after it then drop end texels that
        // rounding let in, by the strict distance test.
        int xa = std::max(x0, int(std::ceil(cx - span - 0.5f)));
        int xb = std::min(x1, int(std::floor(cx + span - 0.5f)) + 1);
        while (xa < xb && (xa + 0.5f - cx) * (xa + 0.5f - cx) + dy * dy >= r2) ++xa;
        while (xb > xa && (xb - 0.5f - cx) * (xb - 0.5f - cx) + dy * dy >= r2) --xb;
        const size_t row = size_t(y) * w;
        bool rowChanged = false;
        int rowMin = xb, rowMax = xa;
        for (int x = xa; x < xb; ++x) {
            const size_t i = row + x;
            float s = opacity;
            if (masked) {
                const uint8_t m = maskBytes[i];
                if (m == 0) continue;
                if (m != 255) s *= m * (1.f / 255.f);
            }
            if (fade > 0) {
                const float dx = x + 0.5f - cx;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Linear from 1 at `inner` down to 0 at the radius, multiplied with opacity and
                // mask.
                if (d > inner) s *= (r - d) / fade;
            }
            if (s <= 0) continue;
            const Color32 target = erase ? erased[i] : colour;
            Color32& p = px[i];
            // A texel that gets past this does change, since Toward moves each differing channel
            // by at least 1. The reported rectangle thus holds real changes only.
            if (p == target) continue;
            if (s >= 1.f)
                p = target;
            else
                p = {Toward(p.r, target.r, s), Toward(p.g, target.g, s), Toward(p.b, target.b, s),
                     Toward(p.a, target.a, s)};
            rowChanged = true;
            rowMin = std::min(rowMin, x);
            rowMax = x + 1;
        }
        if (!rowChanged) continue;
        changed.xMin = std::min(changed.xMin, rowMin);
        changed.xMax = std::max(changed.xMax, rowMax);
        changed.yMin = std::min(changed.yMin, y);
        changed.yMax = y + 1;
    }
    if (changed.empty()) return {};
    // Uploading comes before the event, so listeners find the texture already up to date.
    texture_->Apply();
    Changed.Raise(changed);
    return changed;
}

void Paintable::Clear() {
    Make();
    // Nothing to restore means no upload and no event, as with a dab that changes nothing.
    if (texture_->pixels() == original_) return;
    texture_->MutablePixels() = original_;
    texture_->Apply();
    // Reports the whole image without working out which texels differed.
    Changed.Raise(PaintRect{0, 0, texture_->width(), texture_->height()});
}

bool Paintable::NearestPoint(const Vector3& position, float reach, SurfaceHit& hit) const {
    auto* renderer = gameObject() ? gameObject()->GetComponent<MeshRenderer>() : nullptr;
    // A const query does not build the texture; OnEnable has done that for listed surfaces.
    if (!renderer || !texture_) return false;
    const Mesh& mesh = renderer->GetMesh();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Whole mesh out of reach: skip its triangles.
    const Vector3 centre = Vector3(m * Vector4(0, 0, 0, 1));
    const float extent = glm::length(Vector3(m * Vector4(mesh.extents, 0)));
    if (glm::length(position - centre) - extent > reach) return false;

    std::vector<Vector3> world(mesh.vertices.size());
    for (size_t i = 0; i < world.size(); ++i) world[i] = Vector3(m * Vector4(mesh.vertices[i], 1));
    // Starting at `reach` lets one comparison serve both as the distance limit and as the search
    // for the nearest triangle.
    float best = reach;
    bool found = false;
    const float texels = float(texture_->width()) * float(texture_->height());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        Vector3 wts;
        const Vector3 q = ClosestOnTriangle(position, world[ia], world[ib], world[ic], wts);
        const float d = glm::length(q - position);
        if (d > best) continue;
        const Vector2 &ua = mesh.uv[ia], &ub = mesh.uv[ib], &uc = mesh.uv[ic];
        // Both cross products give twice the triangle's area, so the factor cancels in the ratio
        // below.
        const float worldArea =
            glm::length(glm::cross(world[ib] - world[ia], world[ic] - world[ia]));
        const Vector2 e1 = ub - ua, e2 = uc - ua;
        const float uvArea = std::abs(e1.x * e2.y - e1.y * e2.x);
        if (worldArea <= 0 || uvArea <= 0) continue;  // degenerate: no texels to paint
        // Set only after the degenerate check, so a triangle without area cannot hide a usable one
        // farther away.
        best = d;
        found = true;
        hit.point = q;
        hit.distance = d;
        hit.uv = ua * wts.x + ub * wts.y + uc * wts.z;
        // Square root of texels per square unit: a 64 x 64 texture over a 2 x 2 quad gives
        // sqrt(4096 / 4) = 32. A painter multiplies its world radius by this.
        hit.texelsPerUnit = std::sqrt(uvArea * texels / worldArea);
    }
    return found;
}

bool Paintable::Raycast(const Ray& ray, float maxDistance, SurfaceHit& hit) const {
    auto* renderer = gameObject() ? gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || !texture_) return false;
    const Mesh& mesh = renderer->GetMesh();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    std::vector<Vector3> world(mesh.vertices.size());
    for (size_t i = 0; i < world.size(); ++i) world[i] = Vector3(m * Vector4(mesh.vertices[i], 1));
    float best = maxDistance;
    bool found = false;
    const float texels = float(texture_->width()) * float(texture_->height());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        // Moller-Trumbore.
        const Vector3 e1 = world[ib] - world[ia], e2 = world[ic] - world[ia];
        const Vector3 pv = glm::cross(ray.direction, e2);
        const float det = glm::dot(e1, pv);
        // The ray runs parallel to the triangle. Taking the absolute value lets both faces be hit.
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1.f / det;
        const Vector3 tv = ray.origin - world[ia];
        const float u = glm::dot(tv, pv) * inv;
        if (u < 0 || u > 1) continue;
        const Vector3 qv = glm::cross(tv, e1);
        const float v = glm::dot(ray.direction, qv) * inv;
        if (v < 0 || u + v > 1) continue;
        const float d = glm::dot(e2, qv) * inv;
        // Drops hits behind the origin and those beyond the nearest so far, which starts at
        // `maxDistance`.
        if (d < 0 || d > best) continue;
        const Vector2 &ua = mesh.uv[ia], &ub = mesh.uv[ib], &uc = mesh.uv[ic];
        const float worldArea = glm::length(glm::cross(e1, e2));
        const Vector2 f1 = ub - ua, f2 = uc - ua;
        const float uvArea = std::abs(f1.x * f2.y - f1.y * f2.x);
        if (worldArea <= 0 || uvArea <= 0) continue;  // degenerate: no texels to paint
        best = d;
        found = true;
        hit.point = ray.GetPoint(d);
        hit.distance = d;
        // `u` is the weight of the second corner and `v` of the third; the first gets the rest.
        hit.uv = ua * (1 - u - v) + ub * u + uc * v;
        hit.texelsPerUnit = std::sqrt(uvArea * texels / worldArea);
    }
    return found;
}

const std::vector<Paintable*>& Paintable::AllEnabled() {
    // Gives callers an empty list to refer to when there is no registry. Otherwise they get the
    // live list, so enabling or disabling surfaces while looping over it would invalidate the
    // loop.
    static const std::vector<Paintable*> none;
    PaintRegistry* registry = PaintRegistry::Current();
    return registry ? registry->paintables : none;
}

void Paintable::OnEnable() {
    // Builds the texture now, since NearestPoint and Raycast find nothing without one.
    texture();
    Unlist();
    // Remembered so that the surface later leaves the list it joined, even if another world is
    // current by then.
    listedIn_ = PaintRegistry::Current();
    if (listedIn_) listedIn_->paintables.push_back(this);
}

void Paintable::OnDisable() {
    Unlist();
}

void Paintable::Unlist() {
    if (listedIn_) listedIn_->Remove(this);
    listedIn_ = nullptr;
}

}  // namespace engine
