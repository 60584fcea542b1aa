/*
 * Turns objects that list one renderer per detail level into instanced draws. Gather resolves the
 * renderer paths, groups objects whose levels share meshes and materials, and sorts each group
 * into grid cells holding matrices and probe positions per level. Drawer takes those records each
 * frame, skips cells outside the view, picks one level per cell by distance and hands the merged
 * lists to the batcher. SetThresholds has to run before Draw, because it sizes the work lists that
 * Draw indexes.
 */
#include "presentation/rendering/GpuLOD.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"

namespace VORN {

// Only stores the text; the lookup waits for ResolvePaths, so the children need not exist yet at
// this point.
void GpuLOD::SetList(std::string paths) {
  _pendingPaths = std::move(paths);
  _hasPendingPaths = true;
}

void GpuLOD::ResolvePaths() {
  if (!_hasPendingPaths) return;
  _hasPendingPaths = false;
  List.clear();
  for (const std::string& path : SplitPaths(_pendingPaths)) {
    engine::Transform* t = transform()->Find(path);
    // A path that finds nothing still takes a place as null, so later entries keep their index. A
    // null at index 0 makes Gather skip the object.
    List.emplace_back(t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr);
  }
}

void GpuLOD::SetEnabledRenderer(bool on) {
  for (const auto& r : List) {
    if (engine::Renderer* renderer = r.Get()) renderer->SetEnabled(on);
  }
}

engine::Renderer* GpuLOD::firstRenderer() const {
  if (List.empty()) return nullptr;
  engine::Renderer* r = List[0].Get();
  return dynamic_cast<engine::MeshRenderer*>(r) ? r : nullptr;
}

namespace lod {

bool Key::operator==(const Key& other) const {
  if (mesh.Get() != other.mesh.Get() || materials.size() != other.materials.size()) return false;
  for (size_t i = 0; i < materials.size(); ++i) {
    if (materials[i].Get() != other.materials[i].Get()) return false;
  }
  return true;
}

size_t KeysHash::operator()(const Keys& k) const noexcept {
  // Hashes the same pointers that Key::operator== compares, so equal keys get equal hashes.
  size_t h = k.keys.size();
  for (const Key& key : k.keys) {
    h = h * 31 + std::hash<const void*>()(key.mesh.Get());
    for (const auto& m : key.materials) h = h * 31 + std::hash<const void*>()(m.Get());
  }
  return h;
}

namespace {

engine::Mesh* MeshOf(const engine::Renderer& r) {
  auto* holder = r.gameObject()->GetComponent<engine::MeshFilter>();
  return holder ? holder->sharedMesh() : nullptr;
}

struct Source {
  engine::Bounds aabb;
  GpuLOD* lod = nullptr;
};
struct SourceData {
  std::vector<Source> data;
  engine::Bounds aabb;
};

}  // namespace

bool Gather(std::span<const engine::Ref<GpuLOD>> lods, float perBoundSize, NullEntryLog nullLog,
            const engine::Component& owner, std::vector<Keys>& keys, std::vector<Datas>& values,
            std::vector<engine::Ref<GpuLOD>>& switchedOff) {
  keys.clear();
  values.clear();
  if (!IsValidCellEdge(perBoundSize)) {
    MyDebug::LogError(ObjectPathOf(owner) + " : cell edge " + std::to_string(perBoundSize) + " cannot be used");
    return false;
  }
  const bool playing = InstancingIsPlaying();
  OrderedIndex<Keys, SourceData, KeysHash> gathered;
  for (const engine::Ref<GpuLOD>& ref : lods) {
    GpuLOD* lod = ref.Get();
    if (!lod) continue;
    lod->ResolvePaths();
    engine::Renderer* first = lod->firstRenderer();
    // The first entry supplies the bounds that place the object, so without a mesh there the whole
    // object is left out. It also ensures that `k` gets at least one level.
    if (!first || !MeshOf(*first)) continue;
    Keys k;
    for (const auto& entry : lod->List) {
      engine::Renderer* r = entry.Get();
      if (!r) {
        if (nullLog == NullEntryLog::PerObject) {
          MyDebug::LogError("GpuLOD(" + lod->gameObject()->name() + ") : List have null item : renderer == null");
        } else {
          MyDebug::LogError("GpuLODDataSceneObjects : Keys : renderer == null");
        }
        continue;
      }
      engine::Mesh* mesh = MeshOf(*r);
      // Entries without a renderer or mesh add no key, so later ones move down: mesh, none, mesh
      // gives levels 0 and 1.
      if (!mesh) continue;
      Key& key = k.keys.emplace_back();
      key.mesh = mesh;
      key.materials = r->sharedMaterials();
    }
    const Source source{first->bounds(), lod};
    bool created = false;
    // A new prototype starts with its first copy's box and grows by the others. Cells are assigned
    // in a second pass because their grid is measured from the centre of the finished box.
    SourceData& proto = gathered.FindOrAdd(k, [&] { return SourceData{{}, source.aabb}; }, created);
    if (!created) proto.aabb.Encapsulate(source.aabb);
    proto.data.push_back(source);
    if (playing) {
      // Listed once, also when gathered again while off.
      if (first->enabled()) switchedOff.emplace_back(lod);
      // Has to follow the enabled test above, which would otherwise find the renderer already off.
      lod->SetEnabledRenderer(false);
    }
  }
  keys.reserve(gathered.entries().size());
  values.reserve(gathered.entries().size());
  for (auto& [k, proto] : gathered.entries()) {
    OrderedIndex<CellCoord, Data, CellCoordHash> cells;
    for (const Source& s : proto.data) {
      CellCoord c;
      // Cells are split along x and z only; copies at different heights can share one.
      if (!CellIndexOf(proto.aabb.center.x, s.aabb.center.x, perBoundSize, c.x) ||
          !CellIndexOf(proto.aabb.center.z, s.aabb.center.z, perBoundSize, c.z)) {
        MyDebug::LogError(ObjectPathOf(owner) + " : an instance lies too far for a cell index");
        keys.clear();
        values.clear();
        return false;
      }
      bool created = false;
      Data& cell = cells.FindOrAdd(c, [&] { return Data{{}, s.aabb}; }, created);
      if (!created) cell.aabb.Encapsulate(s.aabb);
      // Levels are the entries that are present and hold a mesh, as for the keys.
      size_t level = 0;
      for (const auto& entry : s.lod->List) {
        engine::Renderer* r = entry.Get();
        if (!r || !MeshOf(*r)) continue;
        if (cell.list.size() <= level) cell.list.resize(level + 1);
        cell.list[level].lightProbePosList.push_back(ProbePosition(*r));
        cell.list[level].worldMatrixList.push_back(LocalToWorld(*r));
        ++level;
      }
    }
    keys.push_back(k);
    Datas& out = values.emplace_back();
    out.list.reserve(cells.entries().size());
    for (auto& entry : cells.entries()) out.list.push_back(std::move(entry.second));
  }
  return true;
}

void Drawer::SetThresholds(std::span<const float> cullingDis) {
  sqrCullingDis_.clear();
  matrixList_.clear();
  posList_.clear();
  for (float d : cullingDis) {
    sqrCullingDis_.push_back(d * d);
    matrixList_.emplace_back();
    posList_.emplace_back();
  }
}

void Drawer::Draw(const std::vector<Keys>& keys, const std::vector<Datas>& values, const engine::Camera& camera,
                  int layer) {
  frustum_.Take(camera);
  const size_t prototypes = std::min(keys.size(), values.size());
  const size_t levels = sqrCullingDis_.size();
  for (size_t i = 0; i < prototypes; ++i) {
    for (size_t l = 0; l < levels; ++l) {
      matrixList_[l].clear();
      posList_[l].clear();
    }
    for (const Data& cell : values[i].list) {
      if (!frustum_.Sees(cell.aabb)) continue;
      // Measured to the cell's centre, so its instances share one level. Thresholds 30, 60, 100
      // are held as 900, 3600, 10000: at distance 50, 2500 is first below 3600 and gives level 1;
      // at 100 nothing matches and the cell is not drawn. The first match wins, so a level is
      // reachable only if its threshold exceeds the earlier ones.
      const float d2 = (cell.aabb.center - frustum_.position).sqrMagnitude();
      size_t level = levels;
      for (size_t l = 0; l < levels; ++l) {
        if (d2 < sqrCullingDis_[l]) {
          level = l;
          break;
        }
      }
      // A cell with two levels is not drawn when the third threshold is the one chosen.
      if (level >= levels || level >= cell.list.size()) continue;
      const MatrixList& ml = cell.list[level];
      matrixList_[level].insert(matrixList_[level].end(), ml.worldMatrixList.begin(), ml.worldMatrixList.end());
      posList_[level].insert(posList_[level].end(), ml.lightProbePosList.begin(), ml.lightProbePosList.end());
    }
    const std::vector<Key>& levelKeys = keys[i].keys;
    for (size_t l = 0; l < levels && l < levelKeys.size(); ++l) {
      if (matrixList_[l].empty()) continue;
      const engine::Mesh* mesh = levelKeys[l].mesh.Get();
      if (!mesh) continue;
      slots_.clear();
      for (size_t t = 0; t < levelKeys[l].materials.size(); ++t) {
        // The slot's place is the sub-mesh index, so a null material is kept here and passed over
        // by the batcher.
        slots_.push_back({levelKeys[l].materials[t].Get(), static_cast<int>(t)});
      }
      batcher_.Draw(mesh, slots_, matrixList_[l], posList_[l], layer, &camera);
    }
  }
}

}  // namespace lod

}  // namespace VORN
