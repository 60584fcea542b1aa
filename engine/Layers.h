#pragma once
// Layers 0-31 and their names.
#include <string>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  // The layer of that name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names a layer (empty name: unnamed); out-of-range layers are ignored.
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in table (tests).
  static void ResetNames();
  // A mask with the bits of the named layers.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
