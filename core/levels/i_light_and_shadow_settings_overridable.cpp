/*
 * Reads and writes the lighting override as flat fields. The skybox is handled by hand through a
 * nested Fields object, while the other values go through the ordinary field calls in both
 * directions.
 */
#include "core/levels/i_light_and_shadow_settings_overridable.h"

#include "engine/render/light.h"

namespace GameMechBehaviours::Interfaces {

void LightAndShadowSettingsFields::Reflect(engine::Fields& f) {
    // A skybox is a material or null; the reflection has no optional, so it is read by hand.
    if (f.reading()) {
        // An absent key keeps the current skybox, whereas an explicit null clears it.
        if (const engine::Json* sky = f.Raw("_customSkyBox")) {
            if (sky->is_null()) {
                _customSkyBox.reset();
            } else if (sky->is_object()) {
                // The parsed value is const here, and the nested reader takes a pointer to JSON it
                // may modify, hence the copy.
                engine::Json copy = *sky;
                engine::Fields sub(engine::Fields::Mode::Read, &copy, f.refs());
                engine::Material material;
                material.Reflect(sub);
                // Nested errors are passed up to the owner, since sub is discarded at the end of
                // this block. The material is stored even when there were some.
                for (auto& e : sub.errors()) f.FieldError("_customSkyBox", e);
                _customSkyBox = std::move(material);
            } else {
                f.FieldError("_customSkyBox", "expected a material or null");
            }
        }
    } else {
        // Without a skybox, null is written out, which a later read takes as a reset.
        engine::Json sky = nullptr;
        if (_customSkyBox) {
            engine::Json out = engine::Json::object();
            engine::Fields sub(engine::Fields::Mode::Write, &out, f.refs());
            _customSkyBox->Reflect(sub);
            sky = std::move(out);
        }
        f.SetRaw("_customSkyBox", std::move(sky));
    }
    f.Field("_useSkyBoxAsEnvironmentLightingSource", _useSkyBoxAsEnvironmentLightingSource);
    f.Field("_ambientColor", _ambientColor);
    f.Field("_useCustomShadowDistance", _useCustomShadowDistance);
    f.Field("_customShadowDistance", _customShadowDistance);
    f.Field("_useFog", _useFog);
    f.Field("_fogColor", _fogColor);
    f.Field("_fogMode", _fogMode);
    f.Field("_fogStart", _fogStart);
    f.Field("_fogEnd", _fogEnd);
    f.Field("_fogStrength", _fogStrength);
    f.Field("_customSun", _customSun);
}

// Defined here because the header only forward-declares Light.
engine::Light* LightAndShadowSettingsOverridable::CustomSun() const {
    return _lighting._customSun.get();
}

}  // namespace GameMechBehaviours::Interfaces
