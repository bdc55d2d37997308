/*
 * Builds the triangles of a sprite widget, either whole or partly filled. PopulateMesh works in
 * normalised coordinates of the drawn rectangle, 0..1 each way, and uses the same pair as texture
 * coordinates, so a partial fill reveals the sprite instead of squashing it. DrawnLocalRect
 * supplies that rectangle, and radial fills get their outline from Sector, which calls ExitPoint
 * for its two ends. Angles are in degrees, counter-clockwise from the right.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

const EnumTable& EnumNames<Image::Type>::Get() {
    // Content refers to these values by name, so the numbers must stay equal to the enumerators in
    // the header.
    static const EnumTable t{{{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}};
    return t;
}
const EnumTable& EnumNames<Image::FillMethod>::Get() {
    static const EnumTable t{{{"Horizontal", 0},
                              {"Vertical", 1},
                              {"Radial90", 2},
                              {"Radial180", 3},
                              {"Radial360", 4}}};
    return t;
}

void Image::set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

Rect Image::DrawnLocalRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Sprite* s = sprite();
    // Rejecting zero or negative sizes here keeps both aspect divisions below defined.
    if (!preserveAspect || !s || s->rect().width <= 0 || s->rect().height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteAspect = s->rect().width / s->rect().height;
    float rectAspect = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // Shrink the long side, keeping the pivot where it was.
    if (rectAspect > spriteAspect) {
        float w = r.height * spriteAspect;
        // The freed width is shared by the pivot: a 200x100 rectangle with a square sprite and
        // pivot 0.5 becomes 100 wide and moves right by 50.
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

namespace {
// Where a ray from `c` (inside or on the unit square) at `degrees` leaves the square.
Vector2 ExitPoint(Vector2 c, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // Rounding noise must be snapped to zero. At 180 degrees from (0.5, 0), a tiny negative d.y
    // would make the bottom edge give t = 0 and end the ray at its own start.
    if (std::abs(d.x) < 1e-6f) d.x = 0;
    if (std::abs(d.y) < 1e-6f) d.y = 0;
    float t = 1e9f;
    if (d.x > 0) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < 0) t = std::min(t, -c.x / d.x);
    if (d.y > 0) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < 0) t = std::min(t, -c.y / d.y);
    Vector2 p = c + d * t;
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

// The unit square cut to the sector from `start` sweeping `sweep` degrees (negative: clockwise),
// as a fan around `c`.
std::vector<Vector2> Sector(Vector2 c, float start, float sweep) {
    std::vector<Vector2> fan{c, ExitPoint(c, start)};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<std::pair<float, Vector2>> inside;
    float span = std::abs(sweep);
    float dir = sweep < 0 ? -1.f : 1.f;
    for (auto& k : corners) {
        Vector2 v = k - c;
        // A corner that is the centre itself, as in Radial90, has no direction.
        if (std::abs(v.x) < 1e-6f && std::abs(v.y) < 1e-6f) continue;
        float ang = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        // Distance from the start along the sweep, brought into 0..360 because fmod keeps the
        // sign. With start -90 going clockwise, the corner at 45 degrees gives -135, hence 225.
        float s = std::fmod((ang - start) * dir, 360.f);
        if (s < 0) s += 360.f;
        // Corners on either end are left out, since the exit points already cover them and would
        // add empty triangles.
        if (s > 1e-4f && s < span - 1e-4f) inside.push_back({s, k});
    }
    std::sort(inside.begin(), inside.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [s, k] : inside) fan.push_back(k);
    fan.push_back(ExitPoint(c, start + sweep));
    return fan;
}
}  // namespace

void Image::PopulateMesh(std::vector<UIVertex>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto corners = GetScreenCorners();
    Rect full = rt->rect();
    Rect drawn = DrawnLocalRect();
    Color col = DrawColor();
    // A point of the drawn rectangle (0..1 each way) on the screen.
    auto at = [&](Vector2 n) {
        Vector2 local(drawn.x + n.x * drawn.width, drawn.y + n.y * drawn.height);
        // Re-expresses the point in the full rectangle, because the screen corners belong to that
        // and not to the drawn part.
        Vector2 f(full.width != 0 ? (local.x - full.x) / full.width : 0.f,
                  full.height != 0 ? (local.y - full.y) / full.height : 0.f);
        return ScreenPointAt(corners, f);
    };
    auto quad = [&](Rect n) {
        std::array<Vector2, 4> q{at({n.xMin(), n.yMin()}), at({n.xMin(), n.yMax()}),
                                 at({n.xMax(), n.yMax()}), at({n.xMax(), n.yMin()})};
        AddQuad(out, q, col, n);
    };

    // Simple, Sliced and Tiled all draw the whole sprite as one quad.
    if (type != Type::Filled) {
        quad({0, 0, 1, 1});
        return;
    }
    float fill = fillAmount_;
    if (fill <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // A fill of 0.25 from the right covers x from 0.75 to 1.
        quad(fillOrigin == 1 ? Rect{1 - fill, 0, fill, 1} : Rect{0, 0, fill, 1});
        return;
    case FillMethod::Vertical:
        quad(fillOrigin == 1 ? Rect{0, 1 - fill, 1, fill} : Rect{0, 0, 1, fill});
        return;
    default: break;
    }

    // Radial fills: a centre, the clockwise start angle, and the full sweep.
    Vector2 centre{0.5f, 0.5f};
    float start = -90.f, range = 360.f;
    // Masking keeps the table index within 0..3 for any authored value.
    int o = fillOrigin & 3;
    if (fillMethod == FillMethod::Radial360) {
        static const float starts[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
        start = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {180.f, 90.f, 0.f, -90.f};  // bottom, left, top, right
        centre = centres[o];
        start = starts[o];
        range = 180.f;
    } else {
        static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Each start runs along a side of the square, so a full 90 degree clockwise sweep stays
        // inside it.
        static const float starts[4] = {90.f, 0.f, -90.f, 180.f};
        centre = centres[o];
        start = starts[o];
        range = 90.f;
    }
    float sweep = -fill * range;
    if (!fillClockwise) {
        // Counter-clockwise fills begin at the far end of the range: Radial90 from the bottom-left
        // starts at 0 instead of 90 and sweeps upwards.
        start -= range;
        sweep = fill * range;
    }
    auto fan = Sector(centre, start, sweep);
    // A fan of n points gives n - 2 triangles. Radial90 at 0.5 from the bottom-left is (0,0),
    // (0,1), (1,1): one triangle.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        for (Vector2 n : {fan[0], fan[i], fan[i + 1]}) out.push_back({at(n), n, col});
    }
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    // A sprite is authored by name.
    std::string name = sprite() ? sprite()->name() : std::string();
    f.Field("sprite", name);
    // Reading an empty name clears the sprite.
    if (f.reading()) sprite_ = name.empty() ? nullptr : Sprite::Load(name);
    f.Field("type", type);
    f.Field("fillMethod", fillMethod);
    f.Field("fillAmount", fillAmount_);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillClockwise", fillClockwise);
    f.Field("preserveAspect", preserveAspect);
    // Reflection writes the field without its setter, so the range is restored here.
    if (f.reading()) fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine
