#pragma once
// What the three instancing components share: the grid cell of an instance,
// an insertion-ordered index (prototypes and cells keep creation order, found
// by hash), the camera they draw for, and the batcher that turns the visible
// instances of one prototype into draws of at most 1,000, sampling the light
// probes into buffers reused from frame to frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Component;
class Mesh;
class Renderer;
}  // namespace engine

namespace VORN {

// Whether the game is playing: outside play (authoring tools) no renderer is
// switched off and materials without instancing are drawn too.
bool InstancingIsPlaying();
void SetInstancingIsPlaying(bool playing);

// A usable cell edge: finite and above 0.
bool IsValidCellEdge(float edge);
// The cell of a box centre on one axis: (prototype centre − centre) ÷ edge,
// truncated toward zero. False when the quotient is no finite int32.
bool CellIndexOf(float prototypeCentre, float sourceCentre, float edge, int32_t& index);

struct CellCoord {
  int32_t x = 0;
  int32_t z = 0;
  bool operator==(const CellCoord&) const = default;
};
struct CellCoordHash {
  size_t operator()(const CellCoord& c) const noexcept {
    return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) |
                                 static_cast<uint32_t>(c.z));
  }
};

// Values in creation order, each found by its key through a hash index.
template <class Key, class Value, class Hash, class Eq = std::equal_to<Key>>
class OrderedIndex {
 public:
  // The value under `key`, made by `make` when it is new; `created` tells.
  template <class Make>
  Value& FindOrAdd(const Key& key, Make&& make, bool& created) {
    const auto it = index_.find(key);
    created = it == index_.end();
    if (!created) return values_[it->second].second;
    index_.emplace(key, values_.size());
    values_.emplace_back(key, make());
    return values_.back().second;
  }
  std::vector<std::pair<Key, Value>>& entries() { return values_; }
  const std::vector<std::pair<Key, Value>>& entries() const { return values_; }
  void Clear() {
    values_.clear();
    index_.clear();
  }

 private:
  std::vector<std::pair<Key, Value>> values_;
  std::unordered_map<Key, size_t, Hash, Eq> index_;
};

// The camera registered as the world's main camera (the pawn camera's
// engine camera), else `stored`.
engine::Camera* InstancingCamera(engine::Camera* stored);

// The transform's local-to-world matrix.
engine::Matrix4x4 LocalToWorld(const engine::Component& component);
// Where a renderer's light probes are sampled: its anchor, else its object.
engine::Vector3 ProbePosition(const engine::Renderer& renderer);

// One material slot drawn with one sub-mesh.
struct DrawSlot {
  const engine::Material* material = nullptr;
  int subMeshIndex = 0;
};

// Draws the collected instances of one prototype level.
class InstanceBatcher {
 public:
  // For each batch of at most 1,000: the probes are sampled at the batch's
  // positions, the property set is filled with them, and each slot whose
  // material takes instancing (every slot outside play) is drawn once.
  void Draw(const engine::Mesh* mesh, std::span<const DrawSlot> slots, std::span<const engine::Matrix4x4> matrices,
            std::span<const engine::Vector3> positions, int layer, const engine::Camera* camera);

 private:
  std::vector<engine::SphericalHarmonicsL2> lightProbes_;
  std::vector<engine::Vector4> occlusionProbes_;
  engine::MaterialPropertyBlock properties_;
};

// The frustum of a camera and its position, taken once a frame.
struct CameraView {
  std::array<engine::Plane, 6> planes{};
  engine::Vector3 position;
  void Take(const engine::Camera& camera);
  bool Sees(const engine::Bounds& box) const;
};

// The object path of a component, for log lines ("MAP/Grass/Instancing").
std::string ObjectPathOf(const engine::Component& component);

// Scene documents name the objects a component takes over as paths under
// its own object, separated by '|' ("" is the object itself).
std::vector<std::string> SplitPaths(const std::string& text);
// A list of floats separated by ','; false for anything else.
bool ParseFloatList(const std::string& text, std::vector<float>& out);

}  // namespace VORN
