#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/statics.h"

namespace engine {
namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> v;
    return v;
}
ENGINE_STATIC_RESET([] { Enabled().clear(); });
void Unlist(Light* l) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

ENGINE_REGISTER_COMPONENT(Light);

const EnumTable& EnumNames<LightType>::Get() {
    static const EnumTable t{{{"Spot", 0}, {"Directional", 1}, {"Point", 2}}};
    return t;
}
const EnumTable& EnumNames<LightShadows>::Get() {
    static const EnumTable t{{{"None", 0}, {"Hard", 1}, {"Soft", 2}}};
    return t;
}

Light::~Light() { Unlist(this); }

void Light::Reflect(Fields& f) {
    f.Field("type", type);
    f.Field("color", color);
    f.Field("intensity", intensity);
    f.Field("shadows", shadows);
    f.Field("range", range);
}

void Light::OnEnable() {
    Unlist(this);
    Enabled().push_back(this);
}
void Light::OnDisable() { Unlist(this); }

std::vector<Light*> Light::AllEnabled() { return Enabled(); }

}  // namespace engine
