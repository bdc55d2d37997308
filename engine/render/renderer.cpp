/*
 * Keeps a renderer's material slots and its place in the list of enabled renderers. Enabling adds
 * it to the current registry, while disabling or destroying it takes it out of the registry
 * remembered in listedIn_.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/render/render_registry.h"

namespace engine {

Renderer::~Renderer() { Unlist(); }

// Clearing listedIn_ makes a second call harmless, as when OnDisable is followed by the
// destructor.
void Renderer::Unlist() {
    if (listedIn_) RenderRegistry::Unlist(listedIn_->renderers, this);
    listedIn_ = nullptr;
}

Material& Renderer::material() {
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

void Renderer::set_material(const Material& m) {
    if (materials_.empty())
        materials_.push_back(m);
    else
        materials_.front() = m;
}

const Material* Renderer::VisibleMaterial() const {
    return materials_.empty() ? nullptr : &materials_.back();
}

const std::vector<Renderer*>& Renderer::AllEnabled() {
    static const std::vector<Renderer*> none;
    RenderRegistry* registry = RenderRegistry::Current();
    return registry ? registry->renderers : none;
}

void Renderer::Reflect(Fields& f) {
    f.Field("materials", materials_);
    f.Field("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() {
    // Leaving any earlier list first keeps a repeated enable from listing the renderer twice.
    Unlist();
    listedIn_ = RenderRegistry::Current();
    if (listedIn_) listedIn_->renderers.push_back(this);
}
void Renderer::OnDisable() { Unlist(); }

}  // namespace engine
