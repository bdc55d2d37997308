#pragma once
// The scene's render settings: sky, sun, ambient light and fog. Class-wide, as in the engine the
// game was written for, over the current world (each world starts from the defaults); read and
// replaced at run time (a minigame swaps in its own lighting and the host restores the scene's
// afterwards).
//
// A skybox is a material: shader "Skybox/Color" draws its `color`; "Skybox/Gradient" blends
// "_BottomColor" at the horizon and below to "_TopColor" overhead.
#include <optional>

#include "engine/content/reflect.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace engine {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

template <>
struct EnumNames<AmbientMode> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<FogMode> {
    static const EnumTable& Get();
};

// Every value the settings hold, for taking a copy and putting it back.
struct RenderSettingsState {
    std::optional<Material> skybox;
    Ref<Light> sun;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.f};
    float ambientIntensity = 1.f;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    float fogDensity = 0.01f;
};

class RenderSettings {
public:
    // None means the camera's background colour shows where a skybox would.
    static const std::optional<Material>& skybox();
    static void set_skybox(std::optional<Material> material);
    static Light* sun();
    static void set_sun(Light* light);
    static AmbientMode ambientMode();
    static void set_ambientMode(AmbientMode mode);
    static Color ambientLight();
    static void set_ambientLight(const Color& c);
    static float ambientIntensity();
    static void set_ambientIntensity(float v);
    static bool fog();
    static void set_fog(bool on);
    static FogMode fogMode();
    static void set_fogMode(FogMode mode);
    static Color fogColor();
    static void set_fogColor(const Color& c);
    static float fogStartDistance();
    static void set_fogStartDistance(float d);
    static float fogEndDistance();
    static void set_fogEndDistance(float d);
    static float fogDensity();
    static void set_fogDensity(float d);

    static RenderSettingsState Capture();
    static void Apply(const RenderSettingsState& state);

    // The skybox the scene starts with (a soft blue gradient).
    static Material DefaultSkybox();

    // How much fog covers a point `distance` away: 0 clear, 1 fully fogged (0 with fog off).
    static float FogFactor(float distance);
    // The sky colour seen in a direction (its y: -1 down to 1 up); the ambient colour in use.
    static Color SkyColor(float upness, const Color& fallback);
    static Color EffectiveAmbient();
};

class QualitySettings {
public:
    static float shadowDistance();
    static void set_shadowDistance(float d);
    // 0 is the lowest level; backends may read it to pick cheaper effects.
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

// Environment lighting is recomputed on demand in the engine the game was written for; here the
// renderer reads the settings every frame, so an update only counts.
class DynamicGI {
public:
    static void UpdateEnvironment();
    static int environmentUpdateCount();
};

}  // namespace engine
