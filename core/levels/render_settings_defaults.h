#pragma once
// The scene's lighting as a host captured it, class-wide per host (`Owner` keeps the minigame and
// the micro-game hosts' values apart), and the part of a lighting override both hosts share.
#include <optional>

#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace Managers {

template <typename Owner>
struct RenderSettingsDefaults {
    static inline std::optional<engine::Material> Skybox;
    static inline engine::Ref<engine::Light> Sun;
    static inline bool UseSkyboxForEnvLighting = true;
    static inline engine::Color AmbientLight;
    static inline float ShadowDistance = 0.f;
    static inline bool UseFog = false;
    static inline engine::Color FogColor;
    static inline engine::FogMode FogMode = engine::FogMode::ExponentialSquared;
    static inline float FogStart = 0.f;
    static inline float FogEnd = 0.f;
    static inline float FogStrength = 0.f;

    // Takes them from the scene now.
    static void Capture() {
        using engine::RenderSettings;
        Skybox = RenderSettings::skybox();
        UseSkyboxForEnvLighting = RenderSettings::ambientMode() == engine::AmbientMode::Skybox;
        Sun = RenderSettings::sun();
        AmbientLight = RenderSettings::ambientLight();
        ShadowDistance = engine::QualitySettings::shadowDistance();
        UseFog = RenderSettings::fog();
        FogMode = RenderSettings::fogMode();
        FogColor = RenderSettings::fogColor();
        FogStart = RenderSettings::fogStartDistance();
        FogEnd = RenderSettings::fogEndDistance();
        FogStrength = RenderSettings::fogDensity();
    }

    static void Reset() {
        Skybox.reset();
        Sun = nullptr;
        UseSkyboxForEnvLighting = true;
        AmbientLight = engine::Color();
        ShadowDistance = 0.f;
        UseFog = false;
        FogColor = engine::Color();
        FogMode = engine::FogMode::ExponentialSquared;
        FogStart = FogEnd = FogStrength = 0.f;
    }

    // The captured fog back on the scene.
    static void RestoreFog() {
        using engine::RenderSettings;
        RenderSettings::set_fog(UseFog);
        RenderSettings::set_fogMode(FogMode);
        RenderSettings::set_fogColor(FogColor);
        RenderSettings::set_fogStartDistance(FogStart);
        RenderSettings::set_fogEndDistance(FogEnd);
        RenderSettings::set_fogDensity(FogStrength);
    }

    // Whether a custom sun that is the captured one itself leaves it on.
    enum class SameSun { StaysOn, GoesOff };

    // Skybox, shadow distance, ambient light and sun from `o`, each falling back to the captured
    // value; fog, and what a custom sun that is the captured one does, are the caller's, since
    // the hosts treat them differently.
    static void ApplyOverride(
        const GameMechBehaviours::Interfaces::ILightAndShadowSettingsOverridable& o,
        SameSun sameSun) {
        using engine::RenderSettings;
        RenderSettings::set_skybox(o.CustomSkyBox() ? o.CustomSkyBox() : Skybox);
        engine::QualitySettings::set_shadowDistance(
            o.UseCustomShadowDistance() ? o.CustomShadowDistance() : ShadowDistance);
        if (o.UseSkyBoxAsEnvironmentLightingSource()) {
            RenderSettings::set_ambientMode(engine::AmbientMode::Skybox);
            RenderSettings::set_ambientLight(engine::Color::White());
        } else {
            RenderSettings::set_ambientMode(engine::AmbientMode::Flat);
            RenderSettings::set_ambientLight(o.AmbientColor());
        }
        engine::Light* defaultSun = Sun.get();
        if (engine::Light* sun = o.CustomSun()) {
            RenderSettings::set_sun(sun);
            if (defaultSun && (defaultSun != sun || sameSun == SameSun::GoesOff))
                defaultSun->gameObject()->SetActive(false);
        } else {
            RenderSettings::set_sun(defaultSun);
            if (defaultSun) defaultSun->gameObject()->SetActive(true);
        }
    }
};

}  // namespace Managers
