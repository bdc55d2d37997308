#pragma once
// A sprite (or a flat colour) on a rectangle. Filled images show only part of it: a horizontal
// or vertical bar, or a radial sweep, `fillAmount` of the whole.
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s) { sprite_ = s; }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float v);
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The drawn rectangle inside the widget's local rect (smaller with preserveAspect).
    Rect DrawnLocalRect() const;
    void PopulateMesh(std::vector<UIVertex>& triangles) const override;

    void Reflect(Fields& f) override;

private:
    Ref<Sprite> sprite_;
    float fillAmount_ = 1.f;
};

template <>
struct EnumNames<Image::Type> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<Image::FillMethod> {
    static const EnumTable& Get();
};

}  // namespace engine
