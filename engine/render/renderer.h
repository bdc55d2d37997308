#pragma once
// The base of everything drawn in the 3D view. A renderer draws while it is enabled on an
// active object, for the cameras whose culling mask holds its object's layer.
//
// Materials are per renderer: `material()` and `sharedMaterial()` are the same first slot, and
// `materials()` all of them, so changing them changes this renderer only.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class RenderRegistry;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }
    void set_materials(std::vector<Material> m) { materials_ = std::move(m); }
    // The first slot (made when there is none).
    Material& material();
    void set_material(const Material& m);
    Material& sharedMaterial() { return material(); }
    void set_sharedMaterial(const Material& m) { set_material(m); }
    // The slot that shows on a single-part mesh: the last (later slots draw over earlier ones).
    const Material* VisibleMaterial() const;

    int sortingOrder = 0;

    // The current world's enabled renderers of active objects, in enabling order.
    static const std::vector<Renderer*>& AllEnabled();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    std::vector<Material> materials_;

private:
    void Unlist();
    RenderRegistry* listedIn_ = nullptr;
};

}  // namespace engine
