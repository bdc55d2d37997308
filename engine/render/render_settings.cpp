/*
 * Stores render settings, shadow distance, quality level and an environment update count, and
 * works out fog, sky and ambient colours from them. The static accessors go through G(), which
 * finds the current world's state, and S(), which narrows it to the render settings. Capture and
 * Apply copy that settings block as a whole; shadow distance, quality level and the update count
 * lie outside it and are not carried along. EffectiveAmbient builds on SkyColor, so a change to
 * the sky also changes sky-lit ambient light.
 */
#include "engine/render/render_settings.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {
namespace {

// Each world has its own; with no world the reads see the defaults and writes go nowhere.
struct Globals final : WorldSystem {
    RenderSettingsState settings;
    float shadowDistance = 150.f;
    int qualityLevel = 2;
    int environmentUpdates = 0;
    Globals() { settings.skybox = RenderSettings::DefaultSkybox(); }
};
// Without a world the scratch state is reset on every call, so a write is gone before the next
// read. A reference taken from it goes back to the defaults at the next call too.
Globals& G() {
    if (Globals* g = CurrentSystem<Globals>()) return *g;
    static Globals scratch;
    scratch = Globals{};
    return scratch;
}
RenderSettingsState& S() { return G().settings; }
constexpr float kSkyAmbientShare = 0.45f;

}  // namespace

// The values have a gap at 2, so an entry's place in the table is not its value.
const EnumTable& EnumNames<AmbientMode>::Get() {
    static const EnumTable t{{{"Skybox", 0}, {"Trilight", 1}, {"Flat", 3}, {"Custom", 4}}};
    return t;
}
const EnumTable& EnumNames<FogMode>::Get() {
    static const EnumTable t{{{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}}};
    return t;
}

// SkyColor looks for this exact shader name and these two colour names, so they must change
// together.
Material RenderSettings::DefaultSkybox() {
    Material m(Color(0.55f, 0.70f, 0.90f, 1.f), "Default-Skybox");
    m.shader = "Skybox/Gradient";
    m.SetColor("_TopColor", Color(0.32f, 0.52f, 0.82f, 1.f));
    m.SetColor("_BottomColor", Color(0.80f, 0.86f, 0.92f, 1.f));
    return m;
}

const std::optional<Material>& RenderSettings::skybox() { return S().skybox; }
// Passing nullopt removes the sky: SkyColor then returns its fallback and EffectiveAmbient uses
// ambientLight.
void RenderSettings::set_skybox(std::optional<Material> m) { S().skybox = std::move(m); }
Light* RenderSettings::sun() { return S().sun.get(); }
void RenderSettings::set_sun(Light* l) { S().sun = l; }
AmbientMode RenderSettings::ambientMode() { return S().ambientMode; }
void RenderSettings::set_ambientMode(AmbientMode m) { S().ambientMode = m; }
Color RenderSettings::ambientLight() { return S().ambientLight; }
void RenderSettings::set_ambientLight(const Color& c) { S().ambientLight = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::set_ambientIntensity(float v) { S().ambientIntensity = v; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::set_fog(bool on) { S().fog = on; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::set_fogMode(FogMode m) { S().fogMode = m; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::set_fogColor(const Color& c) { S().fogColor = c; }
float RenderSettings::fogStartDistance() { return S().fogStartDistance; }
void RenderSettings::set_fogStartDistance(float d) { S().fogStartDistance = d; }
float RenderSettings::fogEndDistance() { return S().fogEndDistance; }
void RenderSettings::set_fogEndDistance(float d) { S().fogEndDistance = d; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::set_fogDensity(float d) { S().fogDensity = d; }

RenderSettingsState RenderSettings::Capture() { return S(); }
void RenderSettings::Apply(const RenderSettingsState& state) { S() = state; }

// Returns the share of fog, from 0 for a clear view to 1 for full fog.
float RenderSettings::FogFactor(float distance) {
    const auto& s = S();
    if (!s.fog) return 0.f;
    float visible = 1.f;
    switch (s.fogMode) {
        case FogMode::Linear: {
            float span = s.fogEndDistance - s.fogStartDistance;
            // With start 10 and end 50, distance 20 gives 30 / 40 = 0.75 visible, so 0.25 fog. An
            // empty or reversed span would divide by zero or flip the ramp, so it becomes a hard
            // edge at the end distance.
            visible = span <= 0 ? (distance >= s.fogEndDistance ? 0.f : 1.f)
                                : (s.fogEndDistance - distance) / span;
            break;
        }
        case FogMode::Exponential:
            visible = std::exp(-s.fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            float d = s.fogDensity * distance;
            // The minus binds to the first d, so this is the negated square.
            visible = std::exp(-d * d);
            break;
        }
    }
    // Linear fog leaves the 0 to 1 range outside its span: in the example above, distance 5 gives
    // 1.125 and is clamped to clear.
    return 1.f - Mathf::Clamp01(visible);
}

// An upness of 0 or less gives the bottom colour, 1 or more the top. Skies with another shader
// return one flat colour whatever the direction.
Color RenderSettings::SkyColor(float upness, const Color& fallback) {
    const auto& sky = S().skybox;
    if (!sky) return fallback;
    if (sky->shader == "Skybox/Gradient") {
        float t = Mathf::Clamp01(upness);
        return Color::Lerp(sky->GetColor("_BottomColor"), sky->GetColor("_TopColor"), t);
    }
    return sky->color;
}

Color RenderSettings::EffectiveAmbient() {
    const auto& s = S();
    Color c = s.ambientLight;
    // A sky-lit scene takes a share of the sky's middle colour as its ambient light.
    if (s.ambientMode == AmbientMode::Skybox && s.skybox) {
        Color sky = SkyColor(0.5f, s.ambientLight);
        // For the default sky the middle colour is (0.56, 0.69, 0.87), which gives about (0.25,
        // 0.31, 0.39) before intensity.
        c = {sky.r * kSkyAmbientShare, sky.g * kSkyAmbientShare, sky.b * kSkyAmbientShare, 1.f};
    }
    float k = s.ambientIntensity;
    return {c.r * k, c.g * k, c.b * k, 1.f};
}

float QualitySettings::shadowDistance() { return G().shadowDistance; }
void QualitySettings::set_shadowDistance(float d) { G().shadowDistance = d; }
int QualitySettings::GetQualityLevel() { return G().qualityLevel; }
// Negative levels become 0; there is no upper limit.
void QualitySettings::SetQualityLevel(int level) { G().qualityLevel = level < 0 ? 0 : level; }

// Only counts the request. With no world the count stays at 0.
void DynamicGI::UpdateEnvironment() { ++G().environmentUpdates; }
int DynamicGI::environmentUpdateCount() { return G().environmentUpdates; }

}  // namespace engine
