#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/core/statics.h"

namespace engine {
namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> v;
    return v;
}
ENGINE_STATIC_RESET([] { Enabled().clear(); });
void Unlist(Renderer* r) {
    auto& v = Enabled();
    auto it = std::find(v.begin(), v.end(), r);
    if (it != v.end()) v.erase(it);
}
}  // namespace

Renderer::~Renderer() { Unlist(this); }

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

const std::vector<Renderer*>& Renderer::AllEnabled() { return Enabled(); }

void Renderer::Reflect(Fields& f) {
    f.Field("materials", materials_);
    f.Field("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() {
    Unlist(this);
    Enabled().push_back(this);
}
void Renderer::OnDisable() { Unlist(this); }

}  // namespace engine
