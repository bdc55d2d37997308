#pragma once
// Sets its canvas's scale factor from the screen size: with ScaleWithScreenSize the canvas
// behaves as if the screen had the reference resolution, matching its width (match 0), its
// height (match 1) or a logarithmic blend in between.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

template <>
struct EnumNames<ScaleMode> {
    static const EnumTable& Get();
};

class CanvasScaler : public Behaviour {
    ENGINE_COMPONENT(CanvasScaler)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0.f;

    // The factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies it to the canvas on this object.
    void Handle();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
