#pragma once
// A light. The renderer shades with one directional light: RenderSettings::sun, or the
// brightest enabled directional light when no sun is set.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class RenderRegistry;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    LightShadows shadows = LightShadows::None;
    float range = 10.f;

    // The current world's enabled lights of active objects, in enabling order.
    static std::vector<Light*> AllEnabled();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
    RenderRegistry* listedIn_ = nullptr;
};

template <>
struct EnumNames<LightType> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<LightShadows> {
    static const EnumTable& Get();
};

}  // namespace engine
