/*
 * Keeps one process-wide table of layer names, filled from the built-in list on first use, and
 * searches it to turn names into layer numbers and bit masks.
 */
#include "engine/Layers.h"

#include <array>
#include <initializer_list>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
  std::array<std::string, LayerMask::kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  names[8] = "Npc";
  names[9] = "Character";
  names[10] = "Monster";
  names[11] = "Fx";
  return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    // Slots without a name, such as 3 in the built-in table, must not match an empty query. If two
    // layers share a name, the lower number wins.
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[layer] = std::move(name);
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int layer = NameToLayer(n);
    // The shift is unsigned because layer 31 lands on the sign bit. Unknown names add no bit;
    // "Default" and "UI" give 1 | 32 = 33.
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace engine
