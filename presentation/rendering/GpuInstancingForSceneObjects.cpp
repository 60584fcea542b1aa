/*
 * Turns a list of mesh renderers into instanced draws. On enable, ResolvePaths fills the list from
 * any stored paths, Initialize groups the sub-meshes by mesh, material and slot and sorts each
 * group's instances into cells, and a frame pump then calls DrawFrame, which culls by cell. While
 * playing, renderers whose every slot was taken are switched off and remembered, and OnDisable
 * switches them on again. The setters mark the scene dirty, which makes Start gather again. The
 * pump captures this object, so it must be removed before the object goes.
 */
#include "presentation/rendering/GpuInstancingForSceneObjects.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "runtime/Utf8.h"

namespace VORN {

size_t GpuInstancingForSceneObjects::KeyHash::operator()(const Key& k) const noexcept {
  size_t h = std::hash<const void*>()(k.mesh);
  h = h * 31 + std::hash<const void*>()(k.material);
  return h * 31 + std::hash<int32_t>()(k.subMeshIndex);
}

GpuInstancingForSceneObjects::GpuInstancingForSceneObjects() = default;
GpuInstancingForSceneObjects::~GpuInstancingForSceneObjects() { StopPump(); }

void GpuInstancingForSceneObjects::SetMeshRenderers(std::string paths) {
  _pendingPaths = std::move(paths);
  _hasPendingPaths = true;
  Regather();
}

void GpuInstancingForSceneObjects::Regather() { _sceneDirty = true; }

engine::Routine GpuInstancingForSceneObjects::Start() {
  // A scene document sets its fields after enabling the component, and the
  // objects it names are all made by the first frame.
  if (!_sceneDirty) return {};
  _sceneDirty = false;
  // Renderers from the first gather come back on before the list is replaced, so one that the new
  // paths leave out does not stay switched off.
  OnDisable();
  OnEnable();
  return {};
}

void GpuInstancingForSceneObjects::ResolvePaths() {
  if (!_hasPendingPaths) return;
  // Paths are looked up once; later enables reuse the list built here.
  _hasPendingPaths = false;
  _meshRenderers.clear();
  for (const std::string& path : SplitPaths(_pendingPaths)) {
    engine::Transform* t = transform()->Find(path);
    engine::Renderer* r = t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!r) MyDebug::LogError(ObjectPathOf(*this) + " : no renderer at " + runtime::QuotedText(path));
    // A missing renderer is kept as a null entry, which Initialize skips.
    _meshRenderers.emplace_back(r);
  }
}

bool GpuInstancingForSceneObjects::Initialize() {
  // Squared once so that DrawFrame needs no square root: 100 gives 10000.
  sqrCullingDis = _cullingDis * _cullingDis;
  _datas.clear();
  if (!IsValidCellEdge(_perBoundSize)) {
    MyDebug::LogError(ObjectPathOf(*this) + " : cell edge " + std::to_string(_perBoundSize) + " cannot be used");
    return false;
  }
  struct Source {
    engine::Vector3 pos;
    engine::Matrix4x4 matrix;
    engine::Bounds aabb;
  };
  struct SourceData {
    engine::Ref<engine::Mesh> mesh;
    engine::Ref<engine::Material> material;
    std::vector<Source> data;
    engine::Bounds aabb;
  };
  // Two passes are needed: cells are counted from the centre of a prototype's whole bounds, which
  // is known only after every renderer has been added.
  OrderedIndex<Key, SourceData, KeyHash> gathered;
  const bool playing = InstancingIsPlaying();
  for (const engine::Ref<engine::Renderer>& ref : _meshRenderers) {
    engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    auto* holder = renderer->gameObject()->GetComponent<engine::MeshFilter>();
    engine::Mesh* mesh = holder ? holder->sharedMesh() : nullptr;
    if (!mesh) continue;
    const auto& materials = renderer->sharedMaterials();
    size_t taken = 0;
    for (size_t j = 0; j < materials.size(); ++j) {
      engine::Material* material = materials[j].Get();
      // Outside play the material's instancing flag is not asked for, and the renderers stay on.
      if (!material || (playing && !material->enableInstancing())) continue;
      ++taken;
      const Source source{ProbePosition(*renderer), LocalToWorld(*renderer), renderer->bounds()};
      bool created = false;
      SourceData& proto = gathered.FindOrAdd(
          Key{mesh, material, static_cast<int32_t>(j)},
          [&] { return SourceData{mesh, material, {}, source.aabb}; }, created);
      if (!created) proto.aabb.Encapsulate(source.aabb);
      proto.data.push_back(source);
    }
    if (!playing) continue;
    // A renderer keeps drawing the slots the instancing cannot take.
    if (taken == materials.size()) {
      // Listed once, also when gathered again while off.
      if (renderer->enabled()) _switchedOff.emplace_back(renderer);
      renderer->SetEnabled(false);
    } else {
      MyDebug::LogError(ObjectPathOf(*renderer) + " : " + std::to_string(materials.size() - taken) +
                        " material slot(s) without instancing; the renderer stays on");
    }
  }
  _datas.reserve(gathered.entries().size());
  for (auto& [key, proto] : gathered.entries()) {
    OrderedIndex<CellCoord, Data, CellCoordHash> cells;
    for (const Source& s : proto.data) {
      // Only x and z pick the cell, so instances stacked at different heights share one.
      CellCoord c;
      if (!CellIndexOf(proto.aabb.center.x, s.aabb.center.x, _perBoundSize, c.x) ||
          !CellIndexOf(proto.aabb.center.z, s.aabb.center.z, _perBoundSize, c.z)) {
        MyDebug::LogError(ObjectPathOf(*this) + " : an instance lies too far for a cell index");
        // Drops the prototypes already built, so a failed gather leaves nothing to draw.
        _datas.clear();
        return false;
      }
      bool created = false;
      Data& cell = cells.FindOrAdd(c, [&] { return Data{{}, {}, s.aabb}; }, created);
      // The box covers the instances' full bounds, so it may reach past the cell's square; culling
      // tests this box.
      if (!created) cell.aabb.Encapsulate(s.aabb);
      cell.poses.push_back(s.pos);
      cell.matrices.push_back(s.matrix);
    }
    Prototype& out = _datas.emplace_back();
    out.key = key;
    out.mesh = proto.mesh;
    out.material = proto.material;
    out.cells.reserve(cells.entries().size());
    for (auto& entry : cells.entries()) out.cells.push_back(std::move(entry.second));
  }
  return true;
}

void GpuInstancingForSceneObjects::OnEnable() {
  _sceneDirty = false;
  _layer = gameObject()->layer();
  ResolvePaths();
  const bool ok = Initialize();
  _camera = InstancingCamera(_camera.Get());
  // A failed gather or a missing camera turns the component off before a pump is added.
  if (!ok || !_camera) {
    SetEnabled(false);
    return;
  }
  if (_pump == 0) _pump = engine::Engine::AddFramePump(engine::FramePhase::Draw, [this] { DrawFrame(); });
}

void GpuInstancingForSceneObjects::StopPump() {
  if (_pump != 0) engine::Engine::RemoveFramePump(_pump);
  _pump = 0;
}

void GpuInstancingForSceneObjects::OnDisable() {
  StopPump();
  for (const engine::Ref<engine::Renderer>& r : _switchedOff) {
    if (engine::Renderer* renderer = r.Get()) renderer->SetEnabled(true);
  }
  _switchedOff.clear();
}

void GpuInstancingForSceneObjects::OnDestroy() { StopPump(); }

void GpuInstancingForSceneObjects::DrawFrame() {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return;
  _frustum.Take(*camera);
  for (const Prototype& proto : _datas) {
    matrixList1.clear();
    posList1.clear();
    for (const Data& cell : proto.cells) {
      // Distance runs in three dimensions from the camera to the centre of the cell's box, and the
      // limit is exclusive: an offset of (60, 0, 80) gives 10000, which is not below 10000, so the
      // cell is skipped.
      if (!((cell.aabb.center - _frustum.position).sqrMagnitude() < sqrCullingDis)) continue;
      if (!_frustum.Sees(cell.aabb)) continue;
      // Both lists grow together so that entry i of each belongs to the same instance.
      matrixList1.insert(matrixList1.end(), cell.matrices.begin(), cell.matrices.end());
      posList1.insert(posList1.end(), cell.poses.begin(), cell.poses.end());
    }
    const engine::Mesh* mesh = proto.mesh.Get();
    const engine::Material* material = proto.material.Get();
    if (matrixList1.empty() || !mesh || !material) continue;
    const DrawSlot slot{material, proto.key.subMeshIndex};
    _batcher.Draw(mesh, std::span<const DrawSlot>(&slot, 1), matrixList1, posList1, _layer, camera);
  }
}

}  // namespace VORN
