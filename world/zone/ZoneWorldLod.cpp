// The level-of-detail pass: two buckets of pawns, a background job each
// every 50 ms, the levels handed to the pawns on the main thread and the
// crowd levels that coarsen the next thresholds.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/QualitySettings.h"
#include "engine/JobPool.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "presentation/camera/CMPawnCamera.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "world/zone/LodJob.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

// One bucket: the members, the changes made while its job ran, the snapshot
// its arrays describe and the running job.
class ZoneWorld::cJobData {
 public:
  using Set = runtime::Dictionary<BasePawn*, PawnRef>;

  // Entry i here belongs to entry i of the arrays in m_JobValueMode, so the order must stay fixed
  // until the results have been applied.
  std::vector<PawnRef> group;
  Set m_AllLODGroup;
  Set m_AddLODGroup;
  Set m_RemoveLODGroup;
  JobValueMode m_JobValueMode;
  // Set when membership changes outside a job, so the next UpdateJob rebuilds the snapshot instead
  // of refreshing the bounds alone.
  bool m_Dirty = false;
  // One record for the life of the group: a cull pass schedules without the heap.
  engine::JobRecord jobHandle;
  // True from a successful Schedule until the job has been waited for; it decides whether a
  // membership change is applied directly or queued.
  bool isUseJobHandle = false;
  int32_t inCount = 0;
  int32_t tickCount = 0;
  LODCalculateJob job;

  // The job works on memory held by this object, so destruction has to wait for it.
  ~cJobData() {
    if (isUseJobHandle) jobHandle.Complete();
  }

  // During a job the latest request wins: adding withdraws a queued removal of the same pawn, so a
  // pawn is queued in one set at most.
  void AddLODGroup(BasePawn* pawn) {
    if (isUseJobHandle) {
      m_RemoveLODGroup.Remove(pawn);
      m_AddLODGroup.Set(pawn, PawnRef(pawn));
      return;
    }
    // A dead entry under the same address is a pawn gone without leaving.
    if (const PawnRef* held = m_AllLODGroup.Find(pawn); held && held->Get()) return;
    m_AllLODGroup.Set(pawn, PawnRef(pawn));
    m_Dirty = true;
  }
  void RemoveLODGroup(BasePawn* pawn) {
    if (isUseJobHandle) {
      m_RemoveLODGroup.Set(pawn, PawnRef(pawn));
      m_AddLODGroup.Remove(pawn);
      return;
    }
    if (m_AllLODGroup.Remove(pawn)) m_Dirty = true;
    if (m_AllLODGroup.Count() == 0) OnDisable(false);
  }
  void AllRemoveLODGroup() {
    if (isUseJobHandle) jobHandle.Complete();
    isUseJobHandle = false;
    if (m_AllLODGroup.Count() > 0) OnDisable(true);
    m_AllLODGroup.Clear();
    m_AddLODGroup.Clear();
    m_RemoveLODGroup.Clear();
    group.clear();
  }

  // Returns true when the bucket is free for a new job. Otherwise it polls the running one, and
  // once tickCount reaches kLodForcedPass it blocks until the job ends, so a slow job cannot hold
  // the levels back for good.
  bool Complete(int64_t key, ZoneWorld& world) {
    if (!isUseJobHandle) return true;
    ++tickCount;
    if (!jobHandle.IsCompleted() && tickCount < kLodForcedPass) return false;
    jobHandle.Complete();
    isUseJobHandle = false;
    inCount = 0;
    tickCount = 0;
    const auto& results = m_JobValueMode.result;
    for (size_t i = 0; i < group.size() && i < results.size(); ++i) {
      BasePawn* pawn = group[i].Get();
      if (!pawn || !pawn->isActiveAndEnabled()) continue;
      int32_t a = results[i].lodLevel;
      const float x = results[i].pawnSqrDistance;
      const ePawnType type = pawn->PawnType();
      if (a > 2) {
        // Too small but within about 22.4 units of the pivot: shown coarse.
        if (a == 3 && x < 500.0f) a = 2;
      } else if (x > 4000.0f && type != ePawnType::GADGET && type != ePawnType::WAYPOINT) {
        // Beyond about 63 units (the root of 4000) a finer level is raised to 3: level 1 at 70
        // units, squared 4900, becomes 3. Gadgets and waypoints keep theirs.
        a = 3;
      }
      // Own pawns are looked for in bucket 0 only. One at level 3 or 4 is shown at 2 and still
      // counts; another pawn counts up to level 3.
      if (key == 0) {
        if (a < 3) {
          ++inCount;
        } else if (world.IsMyPawn(pawn->GetPawnID())) {
          ++inCount;
          a = a == 5 ? 0 : 2;  // own pawns are never hidden
        } else if (a == 3) {
          ++inCount;
        }
      } else if (a <= 3) {
        ++inCount;
      }
      pawn->UpdateStateLOD(a, false);
    }
    return true;
  }

  // Merges the queued changes, refreshes the job's input and schedules it. In saving mode nothing
  // is scheduled and the queued changes stay queued.
  void UpdateJob(bool dirty, float preRelative, const std::array<engine::Plane, 6>& planes,
                 const engine::Vector3& camPosition, const engine::Vector3& pivot) {
    if (isUseJobHandle || PawnServices::IsSavingMode()) return;
    const bool pending = m_AddLODGroup.Count() > 0 || m_RemoveLODGroup.Count() > 0;
    for (const auto& entry : m_RemoveLODGroup) m_AllLODGroup.Remove(entry.key);
    for (const auto& entry : m_AddLODGroup) m_AllLODGroup.Set(entry.key, entry.value);
    if (m_AllLODGroup.Count() == 0) OnDisable(false);
    // A changed crowd level forces a rebuild too, because the transition heights are read from the
    // pawns only in AfreshCalculate.
    if (dirty || pending || m_Dirty) {
      m_AddLODGroup.Clear();
      m_RemoveLODGroup.Clear();
      m_Dirty = false;
      group.clear();
      _gone.clear();
      for (const auto& entry : m_AllLODGroup) {
        if (entry.value.Get())
          group.push_back(entry.value);
        else
          _gone.push_back(entry.key);
      }
      // Dead entries are collected first and removed after the walk, so the dictionary is not
      // changed while it is iterated.
      for (BasePawn* key : _gone) m_AllLODGroup.Remove(key);
      AfreshCalculate();
    } else {
      for (size_t i = 0; i < group.size(); ++i)
        if (BasePawn* pawn = group[i].Get()) m_JobValueMode.bounds[i] = pawn->Bounds();
    }
    if (!m_JobValueMode.vaild) return;
    // The planes are passed by address, so they must stay unchanged until the job has ended.
    // OnUpdateCull sees to that by writing them only once every bucket is idle.
    job.frustum = &planes;
    job.preRelative = preRelative;
    job.camPosition = camPosition;
    job.pawnPosition = pivot;
    job.bounds = m_JobValueMode.bounds;
    job.objectSizes = m_JobValueMode.ObjectSizes;
    job.lodRelatives = m_JobValueMode.lodRelative;
    job.result = m_JobValueMode.result;
    jobHandle.Set(&RunJob, &job);
    // A refused schedule leaves isUseJobHandle false, and the next pass simply tries again with
    // fresh bounds.
    if (!engine::JobPool::Schedule(jobHandle)) return;
    isUseJobHandle = true;
    tickCount = 0;
  }

  static void RunJob(void* context) {
    const auto* work = static_cast<const LODCalculateJob*>(context);
    if (ZoneWorld::lodJobRunner)
      ZoneWorld::lodJobRunner(*work);
    else
      work->Execute();
  }

  // JobValueView::AfreshCalculate: the arrays made for the snapshot.
  void AfreshCalculate() {
    if (group.empty()) {
      OnDisable(false);
      return;
    }
    m_JobValueMode.Resize(group.size());
    for (size_t i = 0; i < group.size(); ++i) {
      BasePawn* pawn = group[i].Get();
      if (!pawn) continue;
      m_JobValueMode.bounds[i] = pawn->Bounds();
      m_JobValueMode.ObjectSizes[i] = pawn->ObectSize();
      const std::span<const float> heights = pawn->ScreenRelativeTransitionHeight();
      Float8& thresholds = m_JobValueMode.lodRelative[i];
      // Copies as many heights as both sides hold; with a shorter list the remaining thresholds
      // keep what Resize left there.
      for (size_t j = 0; j < thresholds.v.size() && j < heights.size(); ++j) thresholds.v[j] = heights[j];
    }
  }

  std::vector<BasePawn*> _gone;

  // JobValueView::OnDisable.
  void OnDisable(bool release) {
    if (!m_JobValueMode.vaild) return;
    m_JobValueMode.Invalidate(release);
    MyDebug::Log("!!! LOD OnDisable");
  }
};

void ZoneWorld::InitLOD() {
  MyDebug::Log("InitLOD");
  frustum = {};
  engine::Ref<ZoneWorld> self(this);
  // Drops an earlier subscription first, so that calling this twice does not leave two timers
  // running.
  _disUpdateCull.Dispose();
  _disUpdateCull = rx::AddTo(rx::Interval(0.05f).Subscribe([self](const int64_t&) {
    if (self) self->OnUpdateCull();
  }),
                             this);
}

void ZoneWorld::OnDestroyLOD() {
  MyDebug::Log("OnDestroyLOD");
  _disUpdateCull.Dispose();
  // Each running job is waited for here, before the planes it reads are reset on the next line.
  for (const auto& entry : m_JobHandles) entry.value->AllRemoveLODGroup();
  frustum = {};
  m_JobHandles.Clear();
}

void ZoneWorld::AddLODGroup(BasePawn* pawn) {
  if (!pawn) return;
  // MONSTER pawns share bucket 1, every other type bucket 0. RemoveLODGroup must use the same
  // rule, or it would search the wrong bucket.
  const int64_t key = pawn->PawnType() == ePawnType::MONSTER ? 1 : 0;
  std::shared_ptr<cJobData>* bucket = m_JobHandles.Find(key);
  if (!bucket) {
    m_JobHandles.Set(key, std::make_shared<cJobData>());
    bucket = m_JobHandles.Find(key);
  }
  (*bucket)->AddLODGroup(pawn);
}

void ZoneWorld::RemoveLODGroup(BasePawn* pawn) {
  if (!pawn) return;
  const int64_t key = pawn->PawnType() == ePawnType::MONSTER ? 1 : 0;
  if (std::shared_ptr<cJobData>* bucket = m_JobHandles.Find(key)) (*bucket)->RemoveLODGroup(pawn);
}

std::span<const float> ZoneWorld::DefaultScreenRelativeTransitionHeight(ePawnType pawnType) {
  const bool monster = pawnType == ePawnType::MONSTER || pawnType == ePawnType::MONSTER_OBJECT;
  switch (monster ? monsterLODDisIndex : characterLODDisIndex) {
    case 0: return ScreenRelativeTransitionHeight1;
    case 1: return ScreenRelativeTransitionHeight2;
    case 2: return ScreenRelativeTransitionHeight3;
    default: return ScreenRelativeTransitionHeight4;
  }
}

std::span<const float> ZoneWorld::GetDefultScreenRelativeTransitionHeight(ePawnType pawnType) {
  return DefaultScreenRelativeTransitionHeight(pawnType);
}

// With 24 in view the level is 1, with 25 it is 2. The result tells whether that differs from the
// level held so far, which is what makes UpdateJob rebuild its arrays.
bool ZoneWorld::UpdateMonsterLODDistance(int32_t inView) {
  const int32_t level = inView < 15 ? 0 : inView < 25 ? 1 : inView < 35 ? 2 : 3;
  const bool changed = level != monsterLODDisIndex;
  monsterLODDisIndex = level;
  return changed;
}

bool ZoneWorld::UpdateCharacterLODDistance(int32_t inView) {
  const int32_t level = inView < 10 ? 0 : inView < 20 ? 1 : inView < 30 ? 2 : 3;
  const bool changed = level != characterLODDisIndex;
  characterLODDisIndex = level;
  return changed;
}

// The factor is half the cotangent of half the view angle, scaled by the bias: 60 degrees with
// bias 1 gives 0.5 / tan(30 degrees), about 0.866, and bias 2 doubles it.
float ZoneWorld::SettingCamera(bool orthographic, float orthographicSize, float fieldOfView, float lodBias) {
  const float c = orthographic ? orthographicSize : std::tan(fieldOfView * 0.017453292f * 0.5f);
  return lodBias * (0.5f / c);
}

// The pivot goes by priority: the custom transform, the origin in an arena, the leader pawn, then
// the leader's data. If none applies, pawnPos keeps its last value.
void ZoneWorld::SetCullingPivotPos() {
  if (_PivotType == LOD_PIVOT_TYPE::CUSTOM) {
    if (engine::Transform* pivot = _CustomLodPivotTr.Get()) pawnPos = pivot->position();
    return;
  }
  DataManager* dm = DataManager::inst();
  if (dm && dm->IsCurArenaWorld()) {
    pawnPos = engine::Vector3::zero();
    return;
  }
  if (BasePawn* leader = GetLeaderPawn()) {
    pawnPos = leader->transform()->position();
    return;
  }
  if (!dm) return;
  for (const auto& data : dm->UserPawnDatas())
    if (data && data->PawnId() != 0 && dm->IsLeaderPawn(data->PawnId())) {
      pawnPos = data->Position();
      return;
    }
}

void ZoneWorld::OnUpdateCull() {
  CMPawnCamera* cam = _pawnCam.Get();
  engine::Camera* camera = cam ? cam->Camera() : nullptr;
  if (!camera) return;
  bool idle = true;
  // There is no early exit, so every bucket is polled in each pass and its tick count goes on. New
  // jobs start only when all are idle, since they share one set of planes.
  for (const auto& entry : m_JobHandles)
    if (!entry.value->Complete(entry.key, *this)) idle = false;
  if (!idle) return;
  engine::GeometryUtility::CalculateFrustumPlanes(*camera, _frustum);
  frustum = _frustum;
  // The engine's cameras are all perspective ones.
  const float factor = SettingCamera(false, 0.0f, camera->fieldOfView(), engine::QualitySettings::lodBias);
  const engine::Vector3 camPosition = camera->transform()->position();
  SetCullingPivotPos();
  for (const auto& entry : m_JobHandles) {
    cJobData& bucket = *entry.value;
    const bool dirty =
        entry.key != 0 ? UpdateMonsterLODDistance(bucket.inCount) : UpdateCharacterLODDistance(bucket.inCount);
    bucket.UpdateJob(dirty, factor, frustum, camPosition, pawnPos);
  }
}

int32_t ZoneWorld::LodMemberCount(int64_t key) const {
  const auto* bucket = m_JobHandles.Find(key);
  return bucket ? (*bucket)->m_AllLODGroup.Count() : 0;
}

int32_t ZoneWorld::LodInCount(int64_t key) const {
  const auto* bucket = m_JobHandles.Find(key);
  return bucket ? (*bucket)->inCount : 0;
}

bool ZoneWorld::IsLodJobRunning(int64_t key) const {
  const auto* bucket = m_JobHandles.Find(key);
  return bucket && (*bucket)->isUseJobHandle;
}

}  // namespace VORN

namespace VORN {
// Asks without waiting or applying: a job that has finished but whose results are still to be
// handed out counts as done.
bool ZoneWorld::AreLodJobsDone() const {
  for (const auto& entry : m_JobHandles)
    if (entry.value->isUseJobHandle && !entry.value->jobHandle.IsCompleted()) return false;
  return true;
}
}  // namespace VORN
