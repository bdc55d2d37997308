#pragma once
// The base of every drawn widget: a colour on a rectangle, optionally a target of touches.
// Drawing order is hierarchy order under the canvas (a later sibling draws on top), and the
// topmost raycast target under a finger is the one it touches.
#include <array>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/tween/tweenable.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

// One vertex of a widget's screen-space triangles: pixels (origin bottom-left), texture
// coordinates in the widget's sprite (0..1 over the sprite's region), final colour.
struct UIVertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
    Color color = Color::White();
};

class Graphic : public Behaviour, public IColorTweenable {
public:
    const Color& color() const { return color_; }
    virtual void set_color(const Color& c) { color_ = c; }
    bool raycastTarget = true;
    // Whether rectangle masks above it cut it (see rect_mask_2d.h).
    bool maskable = true;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object (null outside any canvas).
    Canvas* canvas() const;

    // Corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetScreenCorners() const;
    // The smallest screen rectangle holding the corners.
    Rect ScreenRect() const;
    // Whether a screen point falls on this widget's rectangle.
    bool ContainsScreenPoint(const Vector2& p) const;
    // The colour's alpha times the canvas groups' alphas above it.
    float EffectiveAlpha() const;
    // What the renderer paints with: colour x button tint, alpha x groups.
    Color DrawColor() const;
    // The widget's triangles in screen space (empty when there is nothing to draw). Plain
    // graphics and simple images give two triangles; filled images their filled part.
    virtual void PopulateMesh(std::vector<UIVertex>& triangles) const;
    // The screen rectangle the masks above it leave it; false when it is not cut at all.
    bool GetClipRect(Rect& clip) const;
    // PopulateMesh cut to the clip rectangle: what a renderer draws.
    void PopulateClippedMesh(std::vector<UIVertex>& triangles) const;
    // Whether a screen point is left visible by the masks (touches elsewhere pass through).
    bool IsUnmaskedAt(const Vector2& p) const;

    // A tint a button lays over the colour (its normal/pressed/disabled look).
    const Color& tint() const { return tint_; }
    void set_tint(const Color& c) { tint_ = c; }

    // Colour tweens drive the colour itself.
    Color GetTweenColor() const override { return color_; }
    void SetTweenColor(const Color& c) override { set_color(c); }

    void Reflect(Fields& f) override;

protected:
    Graphic() = default;
    // Two triangles over the corners, with texture coordinates spanning the whole sprite.
    void AddQuad(std::vector<UIVertex>& out, const std::array<Vector2, 4>& corners,
                 const Color& c, const Rect& uv = {0, 0, 1, 1}) const;
    // The rectangle as the corners' local bilinear frame: local (0..1, 0..1) -> screen.
    Vector2 ScreenPointAt(const std::array<Vector2, 4>& corners, Vector2 normalized) const;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

}  // namespace engine
