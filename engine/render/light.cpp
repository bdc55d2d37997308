/*
 * Keeps each enabled light in the current render registry's list, from which AllEnabled answers. A
 * light remembers the registry it joined, so it leaves that same one even if another has become
 * current.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

const EnumTable& EnumNames<LightType>::Get() {
    static const EnumTable t{{{"Spot", 0}, {"Directional", 1}, {"Point", 2}}};
    return t;
}
const EnumTable& EnumNames<LightShadows>::Get() {
    static const EnumTable t{{{"None", 0}, {"Hard", 1}, {"Soft", 2}}};
    return t;
}

Light::~Light() { Unlist(); }

void Light::Unlist() {
    if (listedIn_) RenderRegistry::Unlist(listedIn_->lights, this);
    listedIn_ = nullptr;
}

void Light::Reflect(Fields& f) {
    f.Field("type", type);
    f.Field("color", color);
    f.Field("intensity", intensity);
    f.Field("shadows", shadows);
    f.Field("range", range);
}

void Light::OnEnable() {
    // Leaving first keeps a light from being listed twice when it is enabled again.
    Unlist();
    listedIn_ = RenderRegistry::Current();
    if (listedIn_) listedIn_->lights.push_back(this);
}
void Light::OnDisable() { Unlist(); }

std::vector<Light*> Light::AllEnabled() {
    RenderRegistry* registry = RenderRegistry::Current();
    return registry ? registry->lights : std::vector<Light*>{};
}

}  // namespace engine
