#pragma once
// Level-of-detail instancing, shared by the live component and the baked
// one: a `GpuLOD` lists one renderer per level of a copy of an object;
// copies whose levels have the same meshes and materials form a prototype,
// whose instances are sorted into grid cells holding one matrix list per
// level. Each frame a visible cell picks its level by distance.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "presentation/rendering/InstancingCore.h"

namespace engine {
class Material;
class Mesh;
class Renderer;
}  // namespace engine

namespace VORN {

class GpuLOD final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GpuLOD, engine::Behaviour)

 public:
  // One renderer per level, level 0 first.
  std::vector<engine::Ref<engine::Renderer>> List;
  // The renderers as paths under this object ('|' between them).
  void SetList(std::string paths);
  void ResolvePaths();

  void SetEnabledRenderer(bool on);
  // The first entry when it is a static mesh renderer, else none.
  engine::Renderer* firstRenderer() const;

 private:
  std::string _pendingPaths;
  bool _hasPendingPaths = false;
};

namespace lod {

// One level of a prototype: its mesh and material slots.
struct Key {
  engine::Ref<engine::Mesh> mesh;
  std::vector<engine::Ref<engine::Material>> materials;
  bool operator==(const Key& other) const;
};
struct Keys {
  std::vector<Key> keys;
  bool operator==(const Keys&) const = default;
};
struct KeysHash {
  size_t operator()(const Keys& k) const noexcept;
};
struct MatrixList {
  std::vector<engine::Vector3> lightProbePosList;
  std::vector<engine::Matrix4x4> worldMatrixList;
};
// One grid cell: one matrix list per level.
struct Data {
  std::vector<MatrixList> list;
  engine::Bounds aabb;
};
struct Datas {
  std::vector<Data> list;
};

enum class NullEntryLog { PerObject, Baking };

// Gathers `lods` into parallel `keys` and `values`; in play the gathered
// objects' renderers are switched off and listed in `switchedOff`. False
// (logged, nothing kept) for an unusable cell edge or a cell index out of
// range.
bool Gather(std::span<const engine::Ref<GpuLOD>> lods, float perBoundSize, NullEntryLog nullLog,
            const engine::Component& owner, std::vector<Keys>& keys, std::vector<Datas>& values,
            std::vector<engine::Ref<GpuLOD>>& switchedOff);

// The per-frame drawing of gathered or stored cells.
class Drawer {
 public:
  // Squares the thresholds and sizes the work lists, one pair per level.
  void SetThresholds(std::span<const float> cullingDis);
  const std::vector<float>& sqrCullingDis() const { return sqrCullingDis_; }
  void Draw(const std::vector<Keys>& keys, const std::vector<Datas>& values, const engine::Camera& camera, int layer);

 private:
  std::vector<float> sqrCullingDis_;
  std::vector<std::vector<engine::Matrix4x4>> matrixList_;
  std::vector<std::vector<engine::Vector3>> posList_;
  std::vector<DrawSlot> slots_;
  CameraView frustum_;
  InstanceBatcher batcher_;
};

}  // namespace lod

}  // namespace VORN
