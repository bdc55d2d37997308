#pragma once
// What a minigame, a micro-game or the chest room shows instead of the scene's sky, sun, ambient
// light, shadow distance and fog while it is on screen. The host applies it and puts the scene's
// own values back afterwards.
#include <optional>

#include "engine/content/reflect.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine {
class Light;
}

namespace GameMechBehaviours::Interfaces {

class ILightAndShadowSettingsOverridable {
public:
    virtual ~ILightAndShadowSettingsOverridable() = default;

    // None: the scene's own skybox.
    virtual const std::optional<engine::Material>& CustomSkyBox() const = 0;
    // Null: the scene's own sun.
    virtual engine::Light* CustomSun() const = 0;
    virtual bool UseSkyBoxAsEnvironmentLightingSource() const = 0;
    virtual engine::Color AmbientColor() const = 0;
    virtual bool UseCustomShadowDistance() const = 0;
    virtual float CustomShadowDistance() const = 0;
    virtual bool UseFog() const = 0;
    virtual engine::Color FogColor() const = 0;
    virtual engine::FogMode FogMode() const = 0;
    virtual float FogStart() const = 0;
    virtual float FogEnd() const = 0;
    virtual float FogStrength() const = 0;
};

// The twelve authored values behind those getters, shared by everything that implements them.
// Reflect lists them flat, under the owner's own field names.
struct LightAndShadowSettingsFields {
    std::optional<engine::Material> _customSkyBox;
    bool _useSkyBoxAsEnvironmentLightingSource = true;
    engine::Color _ambientColor{0.f, 0.f, 0.f, 0.f};
    bool _useCustomShadowDistance = false;
    float _customShadowDistance = 30.f;
    bool _useFog = false;
    engine::Color _fogColor{0.f, 0.f, 0.f, 0.f};
    engine::FogMode _fogMode = engine::FogMode::Linear;
    float _fogStart = 0.f;
    float _fogEnd = 0.f;
    float _fogStrength = 0.f;
    engine::Ref<engine::Light> _customSun;

    void Reflect(engine::Fields& f);
};

// The interface answered from those fields; an implementer may still override any getter.
class LightAndShadowSettingsOverridable : public ILightAndShadowSettingsOverridable {
public:
    const std::optional<engine::Material>& CustomSkyBox() const override {
        return _lighting._customSkyBox;
    }
    engine::Light* CustomSun() const override;
    bool UseSkyBoxAsEnvironmentLightingSource() const override {
        return _lighting._useSkyBoxAsEnvironmentLightingSource;
    }
    engine::Color AmbientColor() const override { return _lighting._ambientColor; }
    bool UseCustomShadowDistance() const override { return _lighting._useCustomShadowDistance; }
    float CustomShadowDistance() const override { return _lighting._customShadowDistance; }
    bool UseFog() const override { return _lighting._useFog; }
    engine::Color FogColor() const override { return _lighting._fogColor; }
    engine::FogMode FogMode() const override { return _lighting._fogMode; }
    float FogStart() const override { return _lighting._fogStart; }
    float FogEnd() const override { return _lighting._fogEnd; }
    float FogStrength() const override { return _lighting._fogStrength; }

    LightAndShadowSettingsFields& lighting() { return _lighting; }

protected:
    LightAndShadowSettingsFields _lighting;
};

}  // namespace GameMechBehaviours::Interfaces

