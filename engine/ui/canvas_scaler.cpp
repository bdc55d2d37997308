/*
 * Computes how many screen pixels a canvas unit covers and passes the result to the Canvas on the
 * same object. Enabling pushes the factor through Handle and disabling puts it back to 1, while
 * the canvas also calls ComputeScaleFactor itself whenever it is placed.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasScaler);

const EnumTable& EnumNames<ScaleMode>::Get() {
    static const EnumTable t{{{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}};
    return t;
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // The logarithms below need positive ratios.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1.f;
    // Blending in log space makes a 2x-wide, 0.5x-high screen come out at 1 with match 0.5.
    float logW = std::log2(screenWidth / referenceResolution.x);
    // For a 1080x1920 reference on a 540x1920 screen the logs are -1 and 0, so match 0.5 gives
    // 2^-0.5, about 0.71.
    float logH = std::log2(screenHeight / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.f, Mathf::Lerp(logW, logH, m));
}

void CanvasScaler::Handle() {
    if (auto* c = GetComponent<Canvas>())
        c->set_scaleFactor(ComputeScaleFactor(float(Screen::width()), float(Screen::height())));
}

void CanvasScaler::Reflect(Fields& f) {
    f.Field("uiScaleMode", uiScaleMode);
    f.Field("scaleFactor", scaleFactor);
    f.Field("referenceResolution", referenceResolution);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasScaler::OnEnable() { Handle(); }
void CanvasScaler::OnDisable() {
    if (auto* c = GetComponent<Canvas>()) c->set_scaleFactor(1.f);
}

}  // namespace engine
