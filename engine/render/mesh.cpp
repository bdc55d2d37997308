/*
 * Builds the vertices, texture coordinates and triangles of the six primitives. Flat shapes are
 * put together from AddQuad, while the round ones turn a profile of (radius, y) points around Y in
 * Revolve, with Arc supplying the curved profiles. Primitive builds all six on its first call and
 * hands out shared constant references afterwards.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Corners go bottom-left, top-left, top-right, bottom-right as seen from the front, which gives
// clockwise triangles and an upright texture. Each quad adds four vertices of its own, so
// neighbouring faces can differ in uv at a shared corner.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    int i = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.triangles.insert(m.triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    // Each face listed clockwise as seen from outside.
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
    return m;
}

// A surface of revolution around Y: `profile` gives (radius, y) from bottom to top.
Mesh Revolve(const std::vector<Vector2>& profile, int segments, bool capBottom, bool capTop) {
    Mesh m;
    auto ring = [&](float r, float y, int s) {
        float a = 2.f * Mathf::PI * s / segments;
        return Vector3{r * std::cos(a), y, r * std::sin(a)};
    };
    // Each pair of neighbouring profile points makes one band, so the profile needs at least two
    // points. Vertices are not shared between cells; the last cell therefore ends at u = 1 while
    // the first starts at u = 0 in the same place.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int s = 0; s < segments; ++s) {
            Vector3 a = ring(profile[k].x, profile[k].y, s);
            Vector3 b = ring(profile[k + 1].x, profile[k + 1].y, s);
            Vector3 c = ring(profile[k + 1].x, profile[k + 1].y, s + 1);
            Vector3 d = ring(profile[k].x, profile[k].y, s + 1);
            int i = static_cast<int>(m.vertices.size());
            m.vertices.insert(m.vertices.end(), {a, b, c, d});
            float u0 = float(s) / segments, u1 = float(s + 1) / segments;
            // v follows the index of the profile point, not its height or the length along the
            // curve.
            float v0 = float(k) / (profile.size() - 1), v1 = float(k + 1) / (profile.size() - 1);
            m.uv.insert(m.uv.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
            // Angle grows from +X towards +Z, which seen from outside runs to the right: a is
            // bottom-left, b top-left, c top-right, d bottom-right. A pole drops its sliver.
            if (profile[k + 1].x > 0) m.triangles.insert(m.triangles.end(), {i, i + 1, i + 2});
            if (profile[k].x > 0) m.triangles.insert(m.triangles.end(), {i, i + 2, i + 3});
        }
    }
    // A cap is a fan around a centre vertex with its own rim, since its uv maps the disc into the
    // texture square. The radius must not be zero because the uv divides by it.
    auto cap = [&](float r, float y, bool top) {
        int centre = static_cast<int>(m.vertices.size());
        m.vertices.push_back({0, y, 0});
        m.uv.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            Vector3 p = ring(r, y, s);
            m.vertices.push_back(p);
            m.uv.push_back({0.5f + p.x / (2 * r), 0.5f + p.z / (2 * r)});
        }
        for (int s = 0; s < segments; ++s) {
            int a = centre + 1 + s, b = centre + 2 + s;
            // The same rim order looks reversed from the other side, so the top swaps a and b to
            // stay clockwise from outside.
            if (top)
                m.triangles.insert(m.triangles.end(), {centre, b, a});
            else
                m.triangles.insert(m.triangles.end(), {centre, a, b});
        }
    };
    if (capBottom) cap(profile.front().x, profile.front().y, false);
    if (capTop) cap(profile.back().x, profile.back().y, true);
    return m;
}

// Returns steps + 1 points including both ends; steps must be above zero.
std::vector<Vector2> Arc(float r, float yCentre, float fromDeg, float toDeg, int steps) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = Mathf::Deg2Rad * (fromDeg + (toDeg - fromDeg) * i / steps);
        out.push_back({r * std::cos(a), yCentre + r * std::sin(a)});
    }
    return out;
}

Mesh Sphere() {
    auto p = Arc(0.5f, 0.f, -90.f, 90.f, 8);
    // The cosine of 90 degrees in floats is not exactly zero. Revolve drops pole triangles by
    // testing the radius against zero, so the ends are set exactly: 8 bands of 12 cells give 192 -
    // 24 = 168 triangles.
    p.front().x = 0;
    p.back().x = 0;
    Mesh m = Revolve(p, 12, false, false);
    m.extents = {0.5f, 0.5f, 0.5f};
    return m;
}

Mesh Capsule() {
    // The lower arc ends at (0.5, -0.5) and the upper starts at (0.5, 0.5), so joining them forms
    // the straight wall as one more band.
    auto p = Arc(0.5f, -0.5f, -90.f, 0.f, 3);
    auto top = Arc(0.5f, 0.5f, 0.f, 90.f, 3);
    p.insert(p.end(), top.begin(), top.end());
    p.front().x = 0;
    p.back().x = 0;
    Mesh m = Revolve(p, 12, false, false);
    m.extents = {0.5f, 1.f, 0.5f};
    return m;
}

Mesh Cylinder() {
    Mesh m = Revolve({{0.5f, -1.f}, {0.5f, 1.f}}, 12, true, true);
    m.extents = {0.5f, 1.f, 0.5f};
    return m;
}

// Ten by ten cells, as the engine's plane: small triangles keep depth sorting honest for
// objects standing on it.
Mesh Plane() {
    Mesh m;
    const int n = 10;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float x0 = -5.f + i, z0 = -5.f + j;
            int first = static_cast<int>(m.vertices.size());
            AddQuad(m, {x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0});
            float u0 = float(i) / n, v0 = float(j) / n, d = 1.f / n;
            // AddQuad gave the cell the whole texture; these lines narrow it to the cell's tenth,
            // so one texture spans the plane.
            m.uv[first] = {u0, v0};
            m.uv[first + 1] = {u0, v0 + d};
            m.uv[first + 2] = {u0 + d, v0 + d};
            m.uv[first + 3] = {u0 + d, v0};
        }
    m.extents = {5.f, 0.f, 5.f};
    return m;
}

Mesh Quad() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});
    m.extents = {0.5f, 0.5f, 0.f};
    return m;
}

}  // namespace

const EnumTable& EnumNames<PrimitiveType>::Get() {
    static const EnumTable t{{{"Sphere", 0},
                              {"Capsule", 1},
                              {"Cylinder", 2},
                              {"Cube", 3},
                              {"Plane", 4},
                              {"Quad", 5}}};
    return t;
}

const Mesh& Mesh::Primitive(PrimitiveType type) {
    // The order must match the values of PrimitiveType, which index the array. A value outside 0
    // to 5 falls back to the cube at index 3.
    static const std::array<Mesh, 6> meshes{Sphere(), Capsule(), Cylinder(), Cube(), Plane(), Quad()};
    int i = static_cast<int>(type);
    return meshes[(i >= 0 && i < 6) ? i : 3];
}

}  // namespace engine
