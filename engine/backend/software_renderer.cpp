/*
 * Draws the world with SDL's 2D renderer: geometry becomes coloured screen triangles, painted far
 * to near because there is no depth buffer. DrawFrame fills the cameras' render textures first,
 * then runs DrawCamera for the cameras on screen, then draws the canvases left over. In
 * DrawCamera, SceneBuilder gathers triangles into the shared tris_ list and Flush sorts, batches
 * and empties it, so canvases drawn afterwards lie on top. Upload keeps SDL copies of engine
 * textures between frames. The engine counts rows from the bottom and SDL from the top, so
 * positions, texture rows and v are flipped on the way.
 */
#include "engine/backend/software_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace engine {

// What drawing into a render texture needs: a surface, an SDL renderer on it, and a
// SoftwareRenderer of its own, since an SDL texture works only with the renderer that made it.
struct SoftwareRenderer::Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SoftwareRenderer> renderer;
    int width = 0, height = 0;
    // Order matters: the SoftwareRenderer destroys textures made on sdl, and sdl draws into the
    // surface.
    ~Offscreen() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

SDL_Color ToSdl(const Color& c) {
    Color32 b = Color32::From(c);
    return {b.r, b.g, b.b, b.a};
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A vertex on its way to the screen: camera space position, texture coordinate (SDL's, v down).
struct ClipVertex {
    Vector3 c;
    Vector2 uv;
};

}  // namespace

// Everything one camera needs to turn camera-space geometry into screen triangles.
struct SceneBuilder {
    SoftwareRenderer& r;
    Camera& cam;
    std::vector<SoftwareRenderer::Tri>& out;
    Matrix4x4 view;
    int height;
    Rect px;  // the camera's pixel rectangle, bottom-left origin
    bool ortho;
    // tanH is the view's half height at depth 1, so in perspective the half height is z * tanH;
    // orthoH holds at every depth.
    float tanH, aspect, orthoH;
    float nearZ, farZ;
    // A triangle may reach four half-views from the centre before it is cut; what overhangs the
    // view is trimmed by the clip rectangle DrawCamera sets.
    static constexpr float kGuard = 4.f;  // clip a little outside the view, not at its edge

    SceneBuilder(SoftwareRenderer& renderer, Camera& camera, std::vector<SoftwareRenderer::Tri>& o,
                 int width, int h)
        : r(renderer), cam(camera), out(o), height(h) {
        view = cam.worldToCameraMatrix();
        px = {cam.rect.x * width, cam.rect.y * h, cam.rect.width * width, cam.rect.height * h};
        ortho = cam.orthographic;
        tanH = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
        aspect = px.height > 0 ? px.width / px.height : 1.f;
        orthoH = cam.orthographicSize;
        // Perspective projection divides by z, so the near plane is kept above zero even if the
        // camera asks for 0.
        nearZ = std::max(cam.nearClipPlane, 1e-3f);
        farZ = cam.farClipPlane;
    }

    Vector3 ToCamera(const Vector3& w) const {
        Vector4 c = view * Vector4(w, 1.f);
        return {c.x, c.y, c.z};
    }

    // Screen pixels per world unit at depth z.
    float PixelsPerUnit(float z) const {
        // Depth is held at nearZ or beyond, so a point at the eye can't blow the size up. An
        // orthographic size of 5 on 800 pixels gives 800 / (2 * 5) = 80 pixels a unit.
        float halfH = ortho ? orthoH : std::max(z, nearZ) * tanH;
        return halfH > 0 ? px.height / (2.f * halfH) : 0.f;
    }

    // Maps camera space to SDL pixels, y down. In perspective c.z is divided by, so callers must
    // clip or cull against nearZ first. A point on the axis gets vx = vy = 0.5, which in a full
    // 450 x 800 view is (225, 400).
    SDL_FPoint Project(const Vector3& c) const {
        float halfH = ortho ? orthoH : c.z * tanH;
        float halfW = halfH * aspect;
        float vx = 0.5f + 0.5f * c.x / halfW;
        float vy = 0.5f + 0.5f * c.y / halfH;
        return {px.x + vx * px.width, float(height) - (px.y + vy * px.height)};
    }

    // Signed distances to the planes kept: near, far, and the guard band around the view.
    std::array<float, 6> Planes(const Vector3& c) const {
        // Below zero means outside. Each distance is linear in the position, so AddTriangle can
        // interpolate along an edge to find the crossing.
        float hh = (ortho ? orthoH : c.z * tanH) * kGuard;
        float hw = hh * aspect;
        return {c.z - nearZ, farZ - c.z, c.x + hw, hw - c.x, c.y + hh, hh - c.y};
    }

    // Splits a convex polygon of up to 9 corners into a fan: five corners give (0,1,2), (0,2,3),
    // (0,3,4). All share the polygon's mean depth, so the pieces stay together in Flush's sort.
    void Emit(const ClipVertex* poly, int n, const SDL_Color& col, SDL_Texture* tex) {
        if (n < 3) return;
        std::array<SDL_Vertex, 9> v;
        float depth = 0;
        for (int i = 0; i < n; ++i) {
            v[i].position = Project(poly[i].c);
            v[i].color = col;
            v[i].tex_coord = {poly[i].uv.x, poly[i].uv.y};
            depth += poly[i].c.z;
        }
        depth /= n;
        for (int i = 1; i + 1 < n; ++i) out.push_back({{v[0], v[i], v[i + 1]}, depth, tex});
    }

    // Clips a camera-space triangle to the kept volume and adds what is left.
    void AddTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                     const SDL_Color& col, SDL_Texture* tex) {
        auto pa = Planes(a.c), pb = Planes(b.c), pc = Planes(c.c);
        bool inside = true;
        for (int i = 0; i < 6; ++i) {
            if (pa[i] < 0 && pb[i] < 0 && pc[i] < 0) return;  // wholly outside one plane
            if (pa[i] < 0 || pb[i] < 0 || pc[i] < 0) inside = false;
        }
        // Each of the six planes adds at most one corner to a triangle, so 3 + 6 = 9 is enough.
        ClipVertex poly[9] = {a, b, c};
        int n = 3;
        if (!inside) {
            // Each pass cuts by one plane, keeping corners at distance zero or more and adding a
            // point where an edge crosses. Emit drops a result with fewer than three corners.
            for (int plane = 0; plane < 6 && n >= 3; ++plane) {
                ClipVertex next[9];
                int m = 0;
                for (int i = 0; i < n; ++i) {
                    const ClipVertex& p = poly[i];
                    const ClipVertex& q = poly[(i + 1) % n];
                    float dp = Planes(p.c)[plane], dq = Planes(q.c)[plane];
                    if (dp >= 0 && m < 9) next[m++] = p;
                    if ((dp >= 0) != (dq >= 0) && m < 9) {
                        // p and q lie on opposite sides, so the divisor isn't zero. With dp = 1
                        // and dq = -3 the crossing is 1 / 4 of the way from p to q.
                        float t = dp / (dp - dq);
                        next[m++] = {p.c + (q.c - p.c) * t, p.uv + (q.uv - p.uv) * t};
                    }
                }
                std::copy(next, next + m, poly);
                n = m;
            }
        }
        Emit(poly, n, col, tex);
    }

    // A flat quad given by its four world corners (bottom-left, top-left, top-right,
    // bottom-right) and the texture rectangle (our convention, v up).
    void AddWorldQuad(const std::array<Vector3, 4>& w, const Rect& uv, const SDL_Color& col,
                      SDL_Texture* tex) {
        std::array<ClipVertex, 4> q;
        const Vector2 uvs[4] = {{uv.x, uv.y},
                                {uv.x, uv.y + uv.height},
                                {uv.x + uv.width, uv.y + uv.height},
                                {uv.x + uv.width, uv.y}};
        for (int i = 0; i < 4; ++i) q[i] = {ToCamera(w[i]), {uvs[i].x, 1.f - uvs[i].y}};
        AddTriangle(q[0], q[1], q[2], col, tex);
        AddTriangle(q[0], q[2], q[3], col, tex);
    }

    // For shapes already in SDL pixels. They skip AddTriangle's clipping, so callers must have
    // dealt with points behind the near plane.
    void AddScreenQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, float depth,
                       const SDL_Color& col) {
        SDL_Vertex va{a, col, {0, 0}}, vb{b, col, {0, 0}}, vc{c, col, {0, 0}}, vd{d, col, {0, 0}};
        out.push_back({{va, vb, vc}, depth, nullptr});
        out.push_back({{va, vc, vd}, depth, nullptr});
    }

    struct Sun {
        Vector3 towardLight{0, 1, 0};
        Color color{0, 0, 0, 1};
    };

    // Prefers the light set in RenderSettings while it is active, then the strongest enabled
    // directional one; the first wins a tie. With no light the sun stays black and AddMesh is left
    // with the ambient term.
    static Sun FindSun() {
        Sun s;
        Light* light = RenderSettings::sun();
        if (light && !light->isActiveAndEnabled()) light = nullptr;
        if (!light) {
            for (Light* l : Light::AllEnabled())
                if (l->type == LightType::Directional && (!light || l->intensity > light->intensity))
                    light = l;
        }
        if (light) {
            s.towardLight = -light->transform()->forward();
            s.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                       light->color.b * light->intensity, 1};
        }
        return s;
    }

    void AddMesh(MeshRenderer& mr, const Sun& sun, const Color& ambient) {
        const Material* mat = mr.VisibleMaterial();
        Color albedo = mat ? mat->color : Color::White();
        Texture* texture = mat ? mat->mainTexture() : nullptr;
        SDL_Texture* tex = texture ? r.Upload(texture) : nullptr;
        const Mesh& mesh = mr.GetMesh();
        const Matrix4x4& m = mr.transform()->localToWorldMatrix();

        // Whole mesh behind the camera or beyond its far plane: nothing to do.
        Vector3 centre = ToCamera(Vector3(m[3]));
        Vector3 s = mr.transform()->lossyScale();
        // Bounding sphere around the object's origin, so the mesh must lie within its extents of
        // that point. Extents (1, 2, 2) at scale 1 give a radius of 3.
        float radius = glm::length(mesh.extents * glm::abs(s));
        if (centre.z + radius < nearZ || centre.z - radius > farZ) return;

        // A negative determinant turns the winding round, which would make the facing test below
        // keep the back faces; negating nc makes up for it.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // The view is rigid, so shading can happen in camera space: one transform per vertex.
        const Matrix4x4 mv = view * m;
        const Vector3 towardLight = glm::mat3(view) * sun.towardLight;
        thread_local std::vector<Vector3> camera;
        camera.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3& v = mesh.vertices[i];
            camera[i] = Vector3(mv[0]) * v.x + Vector3(mv[1]) * v.y + Vector3(mv[2]) * v.z + Vector3(mv[3]);
        }
        // Indices are used unchecked: each must be below the counts of both vertices and uv. One
        // or two left over at the end are ignored.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            int i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
            const Vector3 &c0 = camera[i0], &c1 = camera[i1], &c2 = camera[i2];
            Vector3 nc = glm::cross(c1 - c0, c2 - c0);
            if (mirrored) nc = -nc;
            // Front faces wind clockwise on screen: their normal points back at the eye.
            float facing = ortho ? nc.z : glm::dot(nc, c0);
            // In an orthographic view every eye ray runs along z, so nc.z alone decides; in
            // perspective the ray to c0 does. Edge-on triangles give 0 and are dropped too.
            if (facing >= 0) continue;

            float len = glm::length(nc);
            if (len <= 0) continue;
            Vector3 nw = nc / len;
            // Both vectors are in camera space. Faces turned from the sun are held at 0 and keep
            // their ambient part; one colour serves the whole triangle.
            float lambert = std::max(0.f, glm::dot(nw, towardLight));
            Color lit{albedo.r * (ambient.r + sun.color.r * lambert),
                      albedo.g * (ambient.g + sun.color.g * lambert),
                      albedo.b * (ambient.b + sun.color.b * lambert), albedo.a};
            if (RenderSettings::fog()) {
                float f = RenderSettings::FogFactor(glm::length((c0 + c1 + c2) / 3.f));
                Color fc = RenderSettings::fogColor();
                lit = {Mathf::Lerp(lit.r, fc.r, f), Mathf::Lerp(lit.g, fc.g, f),
                       Mathf::Lerp(lit.b, fc.b, f), lit.a};
            }
            SDL_Color col = ToSdl(lit);
            Vector2 uv0 = mesh.uv[i0], uv1 = mesh.uv[i1], uv2 = mesh.uv[i2];
            AddTriangle({c0, {uv0.x, 1 - uv0.y}}, {c1, {uv1.x, 1 - uv1.y}}, {c2, {uv2.x, 1 - uv2.y}},
                        col, tex);
        }
    }

    void AddSprite(SpriteRenderer& sr) {
        Sprite* sprite = sr.sprite();
        if (!sprite) return;
        Vector2 size = sprite->worldSize();
        Vector2 p = sprite->pivot();
        // The pivot is a fraction of the size: (0.5, 0) on a 2 x 3 sprite makes the corners run
        // from (-1, 0) to (1, 3).
        float x0 = -p.x * size.x, y0 = -p.y * size.y;
        const Transform* t = sr.transform();
        std::array<Vector3, 4> w = {t->TransformPoint({x0, y0, 0}),
                                    t->TransformPoint({x0, y0 + size.y, 0}),
                                    t->TransformPoint({x0 + size.x, y0 + size.y, 0}),
                                    t->TransformPoint({x0 + size.x, y0, 0})};
        Rect uv = sprite->uvRect();
        // Flipping starts at the other edge with a negative width: x 0.25, width 0.5 becomes x
        // 0.75, width -0.5, so the left corners sample 0.75 and the right ones 0.25.
        if (sr.flipX) {
            uv.x += uv.width;
            uv.width = -uv.width;
        }
        if (sr.flipY) {
            uv.y += uv.height;
            uv.height = -uv.height;
        }
        SDL_Texture* tex = sprite->texture() ? r.Upload(sprite->texture()) : nullptr;
        AddWorldQuad(w, uv, ToSdl(Mul(sr.color(), sprite->color())), tex);
    }

    void AddTextMesh(TextMesh& tm) {
        std::string text = tm.DisplayText();
        if (text.empty()) return;
        const Transform* t = tm.transform();
        Vector3 c = ToCamera(t->position());
        if (c.z < nearZ || c.z > farZ) return;
        float lineWorld = tm.LineHeight() * std::fabs(t->lossyScale().y);
        int pixelSize = std::clamp(int(std::lround(lineWorld * PixelsPerUnit(c.z))), 6, 160);

        int style = 0;
        if (HasStyle(tm.fontStyle, FontStyles::Bold)) style |= TextRenderer::Bold;
        if (HasStyle(tm.fontStyle, FontStyles::Italic)) style |= TextRenderer::Italic;
        if (HasStyle(tm.fontStyle, FontStyles::Underline)) style |= TextRenderer::Underline;
        if (HasStyle(tm.fontStyle, FontStyles::Strikethrough)) style |= TextRenderer::Strikethrough;
        auto align = tm.alignment == TextAlignment::Left    ? TextRenderer::Align::Left
                     : tm.alignment == TextAlignment::Right ? TextRenderer::Align::Right
                                                            : TextRenderer::Align::Center;
        auto rendered = r.text_.Get(text, pixelSize, style, 0, align);
        if (!rendered.texture) return;
        // Local units per texture pixel: a line of the font is LineHeight() high.
        float k = tm.LineHeight() / float(std::max(1, r.text_.LineHeight(pixelSize)));
        float w = rendered.width * k, h = rendered.height * k;
        // The anchor's number holds a column, a % 3, and a row from the top, a / 3. For 4 the
        // corner is (-w / 2, -h / 2), which centres the text on the transform.
        int a = static_cast<int>(tm.anchor);
        float x0 = -w * (a % 3) * 0.5f;
        float y0 = -h * (1.f - (a / 3) * 0.5f);
        std::array<Vector3, 4> corners = {t->TransformPoint({x0, y0, 0}),
                                          t->TransformPoint({x0, y0 + h, 0}),
                                          t->TransformPoint({x0 + w, y0 + h, 0}),
                                          t->TransformPoint({x0 + w, y0, 0})};
        AddWorldQuad(corners, {0, 0, 1, 1}, ToSdl(tm.color()), rendered.texture);
    }

    // Brings the far end of a segment to the near plane when the near end is behind it.
    bool ClipSegment(Vector3& a, Vector3& b) const {
        if (a.z < nearZ && b.z < nearZ) return false;
        // The ends lie on opposite sides of the plane, so the divisor isn't zero. With nearZ 1,
        // a.z -1 and b.z 3 the step is 2 / 4, where z is 1.
        if (a.z < nearZ) a = a + (b - a) * ((nearZ - a.z) / (b.z - a.z));
        if (b.z < nearZ) b = b + (a - b) * ((nearZ - b.z) / (a.z - b.z));
        return true;
    }

    void AddLine(LineRenderer& lr) {
        auto pts = lr.WorldPositions();
        if (pts.size() < 2) return;
        if (lr.loop) pts.push_back(pts.front());
        float total = 0;
        std::vector<float> at(pts.size(), 0.f);
        // Running length at each point, so width and colour follow distance, not point count:
        // points at 0, 1 and 4 give t of 0, 0.25 and 1.
        for (size_t i = 1; i < pts.size(); ++i) at[i] = total += Vec3::Distance(pts[i - 1], pts[i]);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            float t0 = total > 0 ? at[i] / total : 0.f, t1 = total > 0 ? at[i + 1] / total : 1.f;
            Vector3 a = ToCamera(pts[i]), b = ToCamera(pts[i + 1]);
            if (!ClipSegment(a, b)) continue;
            SDL_FPoint pa = Project(a), pb = Project(b);
            float dx = pb.x - pa.x, dy = pb.y - pa.y, len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-4f) continue;
            // Unit normal to the segment on screen. Each end is pushed out by its own half width,
            // giving a tapering strip at least 1 pixel wide.
            float nx = -dy / len, ny = dx / len;
            float wa = std::max(1.f, lr.WidthAt(t0) * PixelsPerUnit(a.z)) * 0.5f;
            float wb = std::max(1.f, lr.WidthAt(t1) * PixelsPerUnit(b.z)) * 0.5f;
            SDL_Color col = ToSdl(lr.ColorAt((t0 + t1) * 0.5f));
            AddScreenQuad({pa.x + nx * wa, pa.y + ny * wa}, {pb.x + nx * wb, pb.y + ny * wb},
                          {pb.x - nx * wb, pb.y - ny * wb}, {pa.x - nx * wa, pa.y - ny * wa},
                          (a.z + b.z) * 0.5f, col);
        }
    }

    void AddParticles(ParticleSystem& ps) {
        for (const Particle& p : ps.particles()) {
            // Culled by its centre alone. Each particle becomes a square facing the screen, at
            // least 1.5 pixels wide.
            Vector3 c = ToCamera(ps.ToWorld(p));
            if (c.z < nearZ || c.z > farZ) continue;
            SDL_FPoint s = Project(c);
            float half = std::max(0.75f, p.startSize * PixelsPerUnit(c.z) * 0.5f);
            AddScreenQuad({s.x - half, s.y + half}, {s.x - half, s.y - half},
                          {s.x + half, s.y - half}, {s.x + half, s.y + half}, c.z,
                          ToSdl(p.startColor));
        }
    }

    void Build() {
        Sun sun = FindSun();
        Color ambient = RenderSettings::EffectiveAmbient();
        for (Renderer* rd : Renderer::AllEnabled()) {
            GameObject* go = rd->gameObject();
            if (!go || !cam.Sees(go->layer())) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(rd))
                AddMesh(*mr, sun, ambient);
            else if (auto* sr = dynamic_cast<SpriteRenderer*>(rd))
                AddSprite(*sr);
            else if (auto* tm = dynamic_cast<TextMesh*>(rd))
                AddTextMesh(*tm);
            else if (auto* lr = dynamic_cast<LineRenderer*>(rd))
                AddLine(*lr);
        }
        if (World* w = World::Current())
            if (auto* sim = w->FindSystem<ParticleSimulation>())
                for (ParticleSystem* ps : sim->systems())
                    if (ps->isActiveAndEnabled() && cam.Sees(ps->gameObject()->layer()))
                        AddParticles(*ps);
    }
};

// The SDL renderer is borrowed: it must outlive this object, as the destructor frees textures made
// on it.
SoftwareRenderer::SoftwareRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SoftwareRenderer::~SoftwareRenderer() {
    offscreen_.reset();
    for (auto& [k, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
}

void SoftwareRenderer::OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

// Returns the SDL copy, refreshed when the texture's version or size has changed. The map owns it,
// so callers mustn't destroy it. Null, for no texture or a failed creation, makes callers draw
// untextured.
SDL_Texture* SoftwareRenderer::Upload(Texture* texture) {
    if (!texture) return nullptr;
    auto& u = uploads_[texture];
    if (u.ref.get() != texture) {  // a new texture, or another one at a freed one's address
        if (u.texture) SDL_DestroyTexture(u.texture);
        u = Uploaded{};
        u.ref = texture;
    }
    if (u.texture && u.version == texture->version() && u.width == texture->width() &&
        u.height == texture->height())
        return u.texture;
    int w = texture->width(), h = texture->height();
    if (!u.texture || u.width != w || u.height != h) {
        if (u.texture) SDL_DestroyTexture(u.texture);
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      w, h);
        if (!u.texture) {
            Log::Error("Render: can't make a {}x{} texture: {}", w, h, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, texture->filterMode == FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
        u.width = w;
        u.height = h;
    }
    // SDL keeps the top row first.
    std::vector<Color32> flipped(size_t(w) * size_t(h));
    const auto& src = texture->pixels();
    for (int y = 0; y < h; ++y)
        std::copy_n(src.begin() + size_t(h - 1 - y) * w, w, flipped.begin() + size_t(y) * w);
    SDL_UpdateTexture(u.texture, nullptr, flipped.data(), w * 4);
    u.version = texture->version();
    return u.texture;
}

void SoftwareRenderer::PruneUploads() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (!it->second.ref) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// SDL's software renderer blends an untextured triangle through a scratch surface of its own,
// which costs far more than filling it: opaque triangles go without blending.
void SoftwareRenderer::DrawBatch(SDL_Texture* texture, const SDL_Vertex* v, int count) {
    // One vertex below full alpha makes the whole batch blend. For textured batches SDL takes the
    // blend mode from the texture itself.
    bool opaque = texture == nullptr;
    for (int i = 0; opaque && i < count; ++i) opaque = v[i].color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v, count, nullptr, 0);
    stats_.triangles += count / 3;
    ++stats_.batches;
}

void SoftwareRenderer::Flush(std::vector<Tri>& tris) {
    // Far first; sorting small keys instead of whole triangles.
    order_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) order_[i] = {tris[i].depth, uint32_t(i)};
    // std::sort isn't stable, so the index breaks ties: depths 3, 8, 8 come out as triangles 1, 2,
    // 0, and equal depths keep the order they were added in.
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    auto opaque = [](const Tri& t) {
        return !t.texture && t.v[0].color.a == 255 && t.v[1].color.a == 255 && t.v[2].color.a == 255;
    };
    size_t i = 0;
    while (i < order_.size()) {
        const Tri& first = tris[order_[i].second];
        SDL_Texture* tex = first.texture;
        bool solid = opaque(first);
        batch_.clear();
        // Only neighbours in depth order are joined, so batching doesn't change what covers what.
        // Opaque and translucent runs are kept apart because one translucent vertex would make
        // DrawBatch blend them all.
        while (i < order_.size()) {
            const Tri& t = tris[order_[i].second];
            if (t.texture != tex || opaque(t) != solid) break;
            batch_.insert(batch_.end(), t.v, t.v + 3);
            ++i;
        }
        DrawBatch(tex, batch_.data(), int(batch_.size()));
    }
    tris.clear();
}

void SoftwareRenderer::DrawCamera(Camera& camera, int width, int height) {
    SceneBuilder b(*this, camera, tris_, width, height);
    // Turns y over: a camera on the lower half of a 450 x 800 target has px (0, 0, 450, 400) and
    // clips from y = 800 - 0 - 400 = 400.
    SDL_Rect clip{int(std::floor(b.px.x)), int(std::floor(height - b.px.y - b.px.height)),
                  int(std::ceil(b.px.width)), int(std::ceil(b.px.height))};
    SDL_RenderSetClipRect(renderer_, &clip);

    // The background.
    const auto& sky = RenderSettings::skybox();
    if (camera.clearFlags == CameraClearFlags::Skybox && sky) {
        float top = camera.ViewportPointToRay({0.5f, 1.f, 0.f}).direction.y;
        float bottom = camera.ViewportPointToRay({0.5f, 0.f, 0.f}).direction.y;
        // Bands of flat colour: the software renderer fills rectangles far faster than it
        // shades two screen-sized triangles.
        const int bands = std::clamp(clip.h / 8, 1, 48);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        for (int k = 0; k < bands; ++k) {
            float t = (k + 0.5f) / bands;
            SDL_Color c = ToSdl(RenderSettings::SkyColor(Mathf::Lerp(top, bottom, t), camera.backgroundColor));
            // Each band starts where the one before ended, so integer rounding leaves no gaps: 100
            // pixels in 12 bands give 0..8, 8..16 and at last 91..100.
            int y0 = clip.y + clip.h * k / bands, y1 = clip.y + clip.h * (k + 1) / bands;
            SDL_Rect band{clip.x, y0, clip.w, y1 - y0};
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            SDL_RenderFillRect(renderer_, &band);
        }
    } else if (camera.clearFlags == CameraClearFlags::Skybox ||
               camera.clearFlags == CameraClearFlags::SolidColor) {
        // Also reached by a Skybox camera when no sky is set. With other clear flags nothing is
        // filled, and the camera draws over what is there.
        SDL_Color c = ToSdl(camera.backgroundColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
    }

    b.Build();
    Flush(tris_);

    // Canvases placed in front of this camera draw with it.
    for (Canvas* canvas : Canvas::AllActive())
        if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay && canvas->worldCamera() == &camera &&
            camera.Sees(canvas->gameObject()->layer()))
            DrawCanvas(*canvas, width, height);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Graphics are painted in the given order without depth sorting, so later ones cover earlier ones.
void SoftwareRenderer::DrawCanvas(Canvas& canvas, int, int height) {
    for (Graphic* g : canvas.GraphicsInDrawOrder()) {
        if (auto* t = dynamic_cast<Text*>(g))
            DrawText(*t, height);
        else
            DrawGraphic(*g, height);
    }
}

void SoftwareRenderer::DrawGraphic(Graphic& g, int height) {
    thread_local std::vector<UIVertex> verts;
    verts.clear();
    g.PopulateMesh(verts);
    if (verts.size() < 3) return;
    SDL_Texture* tex = nullptr;
    Rect uvRect{0, 0, 1, 1};
    if (auto* img = dynamic_cast<Image*>(&g)) {
        if (Sprite* s = img->sprite(); s && s->texture()) {
            tex = Upload(s->texture());
            uvRect = s->uvRect();
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        tex = Upload(raw->texture());
    }
    batch_.clear();
    for (const UIVertex& v : verts) {
        // Vertex uv is a fraction of the sprite's part of its texture: with uvRect x 0.5 and width
        // 0.25, u = 1 becomes 0.75.
        float u = uvRect.x + v.uv.x * uvRect.width, w = uvRect.y + v.uv.y * uvRect.height;
        batch_.push_back({{v.position.x, float(height) - v.position.y}, ToSdl(v.color), {u, 1.f - w}});
    }
    size_t n = batch_.size() - batch_.size() % 3;
    DrawBatch(tex, batch_.data(), int(n));
}

void SoftwareRenderer::DrawText(Text& t, int height) {
    std::string s = t.text();
    if (t.supportRichText) {
        // Markup tags (<b>, <color=...>) are not drawn.
        std::string plain;
        for (size_t i = 0; i < s.size(); ++i) {
            // Any '<' with a '>' less than 32 characters on counts as a tag; others stay as text.
            // Jumping to close lets the loop's ++i step past it.
            if (s[i] == '<') {
                size_t close = s.find('>', i);
                if (close != std::string::npos && close - i < 32) {
                    i = close;
                    continue;
                }
            }
            plain += s[i];
        }
        s = plain;
    }
    if (s.empty()) return;
    Rect rect = t.ScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    int style = 0;
    if (t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic) style |= TextRenderer::Bold;
    if (t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic) style |= TextRenderer::Italic;
    int a = static_cast<int>(t.alignment);
    auto align = a % 3 == 0 ? TextRenderer::Align::Left
                 : a % 3 == 1 ? TextRenderer::Align::Center
                              : TextRenderer::Align::Right;
    bool wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    int wrapWidth = wrap ? std::max(1, int(rect.width)) : 0;
    // Screen pixels per unit of font size, to bring the best-fit limits to the screen: size 20
    // shown at 40 gives 2, so a minimum of 10 becomes 20.
    float scale = t.ScreenFontSize() / float(std::max(1, t.fontSize));
    int size = std::max(2, int(std::lround(t.ScreenFontSize())));
    if (t.resizeTextForBestFit) {
        // The largest size within the bounds whose text fits the rectangle.
        int lo = std::max(2, int(std::lround(t.resizeTextMinSize * scale)));
        int hi = std::max(lo, int(std::lround(t.resizeTextMaxSize * scale)));
        size = lo;
        // Steps down by a tenth, then by one near lo: from 40 towards 10 it tries 40, 36, 32, 28,
        // 25, 22, 19, 17, 16 and so on. If nothing tried fits, lo stands.
        for (int s2 = hi; s2 >= lo; s2 = s2 > lo + 8 ? s2 * 9 / 10 : s2 - 1) {
            auto r = text_.Get(s, s2, style, wrapWidth, align);
            if (r.width <= rect.width + 0.5f && r.height <= rect.height + 0.5f) {
                size = s2;
                break;
            }
        }
    }
    auto r = text_.Get(s, size, style, wrapWidth, align);
    if (!r.texture) return;
    // The spare width is shared out by column, a % 3: 120 pixels of text in a rectangle 200 wide
    // start 0, 40 or 80 in. The next line does the same by row.
    float x = rect.x + (rect.width - r.width) * (a % 3) * 0.5f;
    float yTop = rect.y + rect.height - (rect.height - r.height) * (a / 3) * 0.5f;  // bottom-left origin
    SDL_FRect dst{x, float(height) - yTop, float(r.width), float(r.height)};
    Color c = t.DrawColor();
    Color32 c32 = Color32::From(c);
    SDL_SetTextureColorMod(r.texture, c32.r, c32.g, c32.b);
    SDL_SetTextureAlphaMod(r.texture, c32.a);
    SDL_Rect oldClip;
    // A camera's clip may be in force, so it is saved here and put back after the copy.
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &oldClip);
    if (t.verticalOverflow == VerticalWrapMode::Truncate) {
        // Cuts above and below the rectangle; the sides are widened by the text's own width, so
        // sideways overflow still shows.
        SDL_Rect clip{int(std::floor(rect.x)) - int(r.width), int(std::floor(height - rect.y - rect.height)),
                      int(std::ceil(rect.width)) + 2 * int(r.width), int(std::ceil(rect.height)) + 1};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
    SDL_RenderSetClipRect(renderer_, clipped ? &oldClip : nullptr);
    ++stats_.batches;
}

// Draws through the offscreen renderer, which is kept while the size stays the same. Another size
// replaces it, along with its uploaded textures.
void SoftwareRenderer::RenderToTexture(Camera& camera, RenderTexture& target) {
    int w = target.width(), h = target.height();
    if (!offscreen_ || offscreen_->width != w || offscreen_->height != h) {
        offscreen_.reset();
        // off owns what has been made so far, so the early return frees a lone surface, and
        // offscreen_ stays null for the next call to try again.
        auto off = std::make_unique<Offscreen>();
        off->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (off->surface) off->sdl = SDL_CreateSoftwareRenderer(off->surface);
        if (!off->sdl) {
            Log::Error("Render: can't draw into a {}x{} texture: {}", w, h, SDL_GetError());
            return;
        }
        off->renderer = std::make_unique<SoftwareRenderer>(off->sdl);
        off->width = w;
        off->height = h;
        offscreen_ = std::move(off);
    }
    SoftwareRenderer& r = *offscreen_->renderer;
    SDL_SetRenderDrawColor(r.renderer_, 0, 0, 0, 255);
    SDL_RenderClear(r.renderer_);
    r.DrawCamera(camera, w, h);
    int rw = 0, rh = 0;
    auto px = r.ReadPixels(rw, rh);
    // A failed read comes back as 0 x 0, and then the target keeps its old pixels.
    if (rw == w && rh == h) target.WritePixels(std::move(px), w, h);
    // DrawFrame ends the frame just for its own text_; the offscreen renderer has another.
    r.text_.EndFrame();
}

// Turns SDL's top-first rows over into the engine's order. On failure the size is 0 x 0 and the
// result empty.
std::vector<Color32> SoftwareRenderer::ReadPixels(int& width, int& height) const {
    OutputSize(width, height);
    std::vector<Color32> top(size_t(width) * size_t(height));
    if (top.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), width * 4) != 0) {
        width = height = 0;
        return {};
    }
    std::vector<Color32> out(top.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(top.begin() + size_t(height - 1 - y) * width, width, out.begin() + size_t(y) * width);
    return out;
}

void SoftwareRenderer::DrawFrame() {
    stats_ = {};
    PruneUploads();
    int width = 0, height = 0;
    OutputSize(width, height);
    if (logicalWidth_ > 0 && logicalHeight_ > 0) {
        width = logicalWidth_;
        height = logicalHeight_;
    }
    auto cameras = Camera::allCameras();
    // Done before the screen cameras, so that materials and images showing these textures get this
    // frame's picture.
    for (Camera* c : cameras)
        if (RenderTexture* target = c->targetTexture()) {
            RenderToTexture(*c, *target);
            target->MarkRendered();
        }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (Camera* c : cameras)
        if (!c->targetTexture()) DrawCamera(*c, width, height);
    for (Canvas* canvas : Canvas::AllActive()) {
        Camera* cam = canvas->renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
        // Canvases with a live camera were drawn with it; the rest go on top of everything.
        if (cam && cam->isActiveAndEnabled()) continue;
        DrawCanvas(*canvas, width, height);
    }
    // Comes after the last draw, as text textures may be in use until here.
    text_.EndFrame();
}

}  // namespace engine
