/*
 * Gathers the listed GpuLOD objects into keys and instance data when enabled, then draws them from
 * a Draw-phase frame pump until disabled. The setters mark the scene dirty rather than gather at
 * once; Start or the next OnEnable does the gathering. The pump captures this object, so
 * disabling, destroying and the destructor each remove it.
 */
#include "presentation/rendering/GpuInstancingForLODSceneObjects.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"

namespace VORN {

GpuInstancingForLODSceneObjects::GpuInstancingForLODSceneObjects() = default;
GpuInstancingForLODSceneObjects::~GpuInstancingForLODSceneObjects() { StopPump(); }

void GpuInstancingForLODSceneObjects::SetLODs(std::string paths) {
  _pendingPaths = std::move(paths);
  _hasPendingPaths = true;
  Regather();
}

void GpuInstancingForLODSceneObjects::Regather() { _sceneDirty = true; }

engine::Routine GpuInstancingForLODSceneObjects::Start() {
  // A scene document sets its fields after enabling the component, and the
  // objects it names are all made by the first frame.
  if (!_sceneDirty) return {};
  _sceneDirty = false;
  // Hands the objects taken by the first gather back before OnEnable gathers again.
  OnDisable();
  OnEnable();
  return {};
}

void GpuInstancingForLODSceneObjects::SetCullingDis(std::string list) {
  std::vector<float> values;
  _badThresholds = !ParseFloatList(list, values);
  // A list that fails to parse leaves the old thresholds in place, but Initialize then returns
  // false.
  if (!_badThresholds) _cullingDis = std::move(values);
  Regather();
}

bool GpuInstancingForLODSceneObjects::Initialize() {
  _drawer.SetThresholds(_cullingDis);
  if (_hasPendingPaths) {
    _hasPendingPaths = false;
    _LODs.clear();
    for (const std::string& path : SplitPaths(_pendingPaths)) {
      engine::Transform* t = transform()->Find(path);
      // A path that finds nothing still adds a null entry, which is left for Gather to deal with.
      _LODs.emplace_back(t ? t->gameObject()->GetComponent<GpuLOD>() : nullptr);
    }
  }
  if (_badThresholds) {
    MyDebug::LogError(ObjectPathOf(*this) + " : the distance thresholds are no list of numbers");
    return false;
  }
  return lod::Gather(_LODs, _perBoundSize, lod::NullEntryLog::PerObject, *this, _keys, _datas, _switchedOff);
}

void GpuInstancingForLODSceneObjects::OnEnable() {
  _sceneDirty = false;
  _layer = gameObject()->layer();
  const bool ok = Initialize();
  _camera = InstancingCamera(_camera.Get());
  if (!ok || !_camera) {
    SetEnabled(false);
    return;
  }
  // A pump id of 0 means none is registered, so enabling twice cannot draw twice a frame.
  if (_pump == 0) _pump = engine::Engine::AddFramePump(engine::FramePhase::Draw, [this] { DrawFrame(); });
}

void GpuInstancingForLODSceneObjects::StopPump() {
  if (_pump != 0) engine::Engine::RemoveFramePump(_pump);
  _pump = 0;
}

void GpuInstancingForLODSceneObjects::OnDisable() {
  StopPump();
  for (const auto& ref : _switchedOff) {
    if (GpuLOD* l = ref.Get()) l->SetEnabledRenderer(true);
  }
  _switchedOff.clear();
}

void GpuInstancingForLODSceneObjects::OnDestroy() { StopPump(); }

void GpuInstancingForLODSceneObjects::DrawFrame() {
  if (const engine::Camera* camera = _camera.Get()) _drawer.Draw(_keys, _datas, *camera, _layer);
}

}  // namespace VORN
