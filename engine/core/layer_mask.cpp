/*
 * Translates between layer names and indices 0-31 through one shared table, and folds names into a
 * bit mask. An empty entry stands for an unnamed layer.
 */
#include "engine/core/layer_mask.h"

#include <array>

#include "engine/core/statics.h"

namespace engine {
namespace {
using Names = std::array<std::string, 32>;
Names Builtin() {
    Names n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
Names& LayerNames() {
    static Names n = Builtin();
    return n;
}
ENGINE_STATIC_RESET([] { LayerNames() = Builtin(); });
}  // namespace

namespace LayerMask {

int NameToLayer(const std::string& name) {
    // Without this check an empty name would match the first unnamed slot, which is 3 in the
    // built-in table.
    if (name.empty()) return -1;
    auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return LayerNames()[layer];
}

int GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    // With the built-in names, "Water" and "UI" give bits 4 and 5, so 16 + 32 = 48.
    for (auto& name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

void SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) return;
    LayerNames()[layer] = name;
}

}  // namespace LayerMask
}  // namespace engine
