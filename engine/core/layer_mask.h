#pragma once
// Layer names and masks. Layers 0-31; the built-in names are those of a mainstream engine
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5); the game may name more.
#include <initializer_list>
#include <string>

namespace engine {

namespace LayerMask {
// -1 when the name is unknown.
int NameToLayer(const std::string& name);
// Empty when the layer has no name.
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string> names);
// Names a layer (content set-up); an empty name clears it.
void SetLayerName(int layer, const std::string& name);
inline constexpr int Everything = -1;
inline constexpr int Nothing = 0;
}  // namespace LayerMask

}  // namespace engine
