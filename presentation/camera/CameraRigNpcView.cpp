// The rig's NPC view mode: the shop close-up and the quest talk's composed
// view with the team placed around the NPC, the talk's extra NPCs rented in,
// the speaking one shown and an animation played, through 0.25 s fades.
#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/camera/CameraServices.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cViewCamTable.h"

namespace VORN {

using engine::Vector3;
using engine::VirtualCamera;

namespace {

// HideWorldLayers and ShowWorldLayers both walk this one list, so a name added here is hidden for
// the NPC views and shown again afterwards without touching either method.
constexpr const char* kWorldLayers[] = {"Character", "Monster", "Fx", "Indicator"};

// Follow and look-at are set as a pair, and a null target clears both. CancelNpcViewMode reads
// follow() as its sign that a view is live, so an aimed camera has to go through here.
void NpcViewAim(VirtualCamera* camera, engine::Transform* target) {
  if (!camera) return;
  camera->SetFollow(target);
  camera->SetLookAt(target);
}

void NpcViewPriority(VirtualCamera* camera, int priority) {
  if (camera) camera->SetPriority(priority);
}

// A null result is the only failure signal and covers both a table that is not loaded and an index
// that has no row. Callers log it and cancel the view.
CameraRigController::ViewCamRecord FindViewRecord(int64_t index) {
  std::shared_ptr<tbl::cViewCamTable_Record> record;
  const cViewCamTable* table = TableManager::viewCamTable();
  if (table && table->Records() && table->TryGetRecord(index, record)) return record;
  return nullptr;
}

// RentPawns walks a talk by asking for the next step until this returns null, so a gap in the step
// numbers ends the walk there.
CameraRigController::TalkRecord FindTalkRecord(int64_t group, int32_t step) {
  std::shared_ptr<tbl::cQuestPlayTalkTable_Record> record;
  const cQuestPlayTalkTable* table = TableManager::questPlayTalkTable();
  if (table && table->Records() && table->TryGetRecord(group, step, record)) return record;
  return nullptr;
}

// Compares squared lengths: 1e-10 stands for a distance of 0.00001. Offsets 0.001 apart give 1e-6
// and count as different, while float noise below the limit does not trigger a new camera snap in
// SetCam.
bool Differs(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() >= 1e-10f; }

void SetShown(CharacterPawn* pawn, bool shown) {
  if (!pawn) return;
  if (shown) pawn->ShowRenderer();
  else pawn->HideRenderer();
}

}  // namespace

CharacterPawn* CameraRigController::npcTarget() const { return _npcTarget.Get(); }

// A snapshot in the order the NPCs were added, with the talked-to NPC first. A pawn that no longer
// exists keeps its entry but has a null pointer, so callers must check it.
std::vector<std::pair<int64_t, CharacterPawn*>> CameraRigController::npcPawns() const {
  std::vector<std::pair<int64_t, CharacterPawn*>> out;
  for (const auto& [index, pawn] : _npcPawns) out.emplace_back(index, pawn.Get());
  return out;
}

// Null means either that no entry has this index or that its pawn is gone. RentPawns relies on it
// to avoid renting an NPC the talk already holds.
CharacterPawn* CameraRigController::NpcPawn(int64_t tableIndex_) const {
  for (const auto& [index, pawn] : _npcPawns)
    if (index == tableIndex_) return pawn.Get();
  return nullptr;
}

// A missing layer name skips its bit (shifting by -1 is no mask).
void CameraRigController::HideWorldLayers() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  // Starts from all 32 bits and not from the camera's current mask, so every layer outside the
  // list is drawn during the view. With a listed layer at 8, bit 256 is cleared and the others
  // stay set.
  int32_t mask = -1;
  for (const char* name : kWorldLayers) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0 || layer > 31) {
      MyDebug::Log(std::string("CameraRigController: no layer ") + name);
      continue;
    }
    mask &= ~static_cast<int32_t>(1u << layer);
  }
  camera->SetCullingMask(mask);
}

void CameraRigController::ShowWorldLayers() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  // Starts from the current mask and only adds bits; no earlier mask is saved or restored. If
  // hiding cleared layers 8 and 9, leaving 0xFFFFFCFF, this gives 0xFFFFFFFF again. The unsigned
  // type keeps the shift for layer 31 well defined.
  uint32_t mask = static_cast<uint32_t>(camera->cullingMask());
  for (const char* name : kWorldLayers) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0 || layer > 31) {
      MyDebug::Log(std::string("CameraRigController: no layer ") + name);
      continue;
    }
    mask |= 1u << layer;
  }
  camera->SetCullingMask(static_cast<int32_t>(mask));
}

// Picks one of four paths: no target cancels, no talk record opens the shop close-up, a talk
// without a current view record runs the first step, and otherwise a later step runs. The talk
// paths return before their work is done, because delayed callbacks finish it behind the fade
// camera.
void CameraRigController::SetNpcViewMode(CharacterPawn* target_, TalkRecord talkRecord_) {
  _npcTalkTable = talkRecord_;
  if (!target_) {
    CancelNpcViewMode();
    return;
  }
  if (DataManager* dm = DataManager::inst()) dm->UserAutoHunting().SetValue(false);
  ICameraZoneWorld& zone = CameraServices::ZoneWorld();
  ICameraWindows& windows = CameraServices::Windows();
  // The delayed callbacks can outlive the rig, so they hold this reference and test it before each
  // use instead of capturing this.
  const engine::Ref<CameraRigController> self(this);

  if (!talkRecord_) {  // shop close-up
    InitCameraPriority();
    _npcTarget = target_;
    target_->SetLODType(-1);
    target_->ShowRenderer();
    NpcViewAim(_npcViewModeCamera.Get(), target_->transform());
    NpcViewPriority(_fadeCamera.Get(), 0);
    NpcViewPriority(_npcViewModeCamera.Get(), 1);
    std::shared_ptr<tbl::cNPCBasicTable_Record> npc;
    const cNPCBasicTable* npcs = TableManager::npcBasicTable();
    // A missing NPC row leaves the camera's offsets and lens as they were and the close-up still
    // opens. A row whose view record cannot be found cancels the view before the world layers are
    // hidden.
    if (npcs && npcs->Records() && npcs->TryGetRecord(target_->TableIndex(), npc)) {
      if (ViewCamRecord view = FindViewRecord(npc->VIEW_CAM_INDEX)) {
        if (VirtualCamera* cam = _npcViewModeCamera.Get()) SetCam(cam, *view);
      } else {
        MyDebug::LogError(runtime::Format("SetNpcViewMode : Not find viewCamTable : {0}", {npc->VIEW_CAM_INDEX}));
        CancelNpcViewMode();
        return;
      }
    }
    HideWorldLayers();
    return;
  }

  // _viewCamTable doubles as the talk's state: null means no step has run yet. It is assigned
  // below before the first delay, so a further call is handled as a later step.
  if (!_viewCamTable) {  // quest talk, first step
    InitCameraPriority();
    _npcTarget = target_;
    windows.HideCanvas();
    // Priority 2 outranks the 1 of a live mode camera, so the brain goes to the fade camera while
    // pawns and cameras are rearranged.
    NpcViewPriority(_fadeCamera.Get(), 2);
    target_->SetLODType(-1);
    zone.SetUserPawnsLODType(-1);
    // Listing the target at once keeps RentPawns from renting a second copy of it and lets SetNpc
    // show or hide it like the others.
    _npcPawns.emplace_back(target_->TableIndex(), engine::Ref<CharacterPawn>(target_));
    _viewCamTable = FindViewRecord(talkRecord_->VIEW_CAM_INDEX);
    if (!_viewCamTable) {
      MyDebug::LogError(runtime::Format("SetNpcViewMode : Not find viewCamTable : {0}", {talkRecord_->VIEW_CAM_INDEX}));
      // The target is already in _npcPawns, so the cancel gets past its early return although
      // _viewCamTable is null, and the canvas and fade are given back.
      CancelNpcViewMode();
      return;
    }
    // Each callback compares this copy with the rig's counter and gives up when they differ, so a
    // step left over from an ended view cannot change a newer one.
    const uint64_t generation = _npcViewGeneration;
    // The first delay covers the blend to the fade camera, then the team is placed and the NPCs
    // are rented, and a second delay precedes the reveal. At the default 0.25 s the reveal comes
    // after 0.5 s plus the time the rentals take.
    UpdateManager::OnDelayCall(gameObject(), _brainFadeTime, [self, talkRecord_, generation] {
      CameraRigController* rig = self.Get();
      if (!rig || rig->_npcViewGeneration != generation || !rig->_viewCamTable) return;
      CameraServices::ZoneWorld().SetUserPawnsTalk();
      if (VirtualCamera* quest = rig->_questViewModeCamera.Get()) rig->SetCam(quest, *rig->_viewCamTable);
      rig->SetCharPostions();
      rig->RentPawns(talkRecord_, [self, talkRecord_, generation] {
        CameraRigController* r = self.Get();
        if (!r || r->_npcViewGeneration != generation) return;
        // The layers are hidden only once the rent chain has finished. The team then moves to the
        // NPC layer, which decides whether it is drawn under the new mask.
        r->HideWorldLayers();
        CameraServices::ZoneWorld().SetLayerTeamPlayerPawns(Consts::LAYER_INDEX_NPC);
        UpdateManager::OnDelayCall(r->gameObject(), r->_brainFadeTime, [self, talkRecord_, generation] {
          CameraRigController* q = self.Get();
          if (!q || q->_npcViewGeneration != generation) return;
          CameraServices::Windows().FadeCanvas(eUICanvasFadeType::IN, q->_brainFadeTime);
          // Dropping the fade camera to 0 and raising the quest camera to 1 belong together: while
          // the fade camera stays at 2, the quest view cannot win.
          NpcViewPriority(q->_fadeCamera.Get(), 0);
          NpcViewPriority(q->_questViewModeCamera.Get(), 1);
          q->SetNpc(talkRecord_);
          q->SetAnimation(talkRecord_);
        });
      });
    });
    return;
  }

  // Quest talk, a later step.
  if (talkRecord_->VIEW_CAM_INDEX == 0 || talkRecord_->VIEW_CAM_INDEX == _viewCamTable->VIEW_CAM_INDEX) {
    // View index 0 means the step keeps the current view, as does repeating its index. Only the
    // shown NPC changes, at once and without a fade or new positions.
    SetNpc(talkRecord_);
    return;
  }
  ViewCamRecord next = FindViewRecord(talkRecord_->VIEW_CAM_INDEX);
  if (!next) {
    // Left open by the design; the first step's handling, so the screen never stays black.
    MyDebug::LogError(runtime::Format("SetNpcViewMode : Not find viewCamTable : {0}", {talkRecord_->VIEW_CAM_INDEX}));
    CancelNpcViewMode();
    return;
  }
  // Replaced before the delay, because the callbacks read the member and not a captured record.
  // The old record stays in place until the new one is known to exist.
  _viewCamTable = next;
  NpcViewPriority(_fadeCamera.Get(), 2);
  windows.HideCanvas();
  const uint64_t generation = _npcViewGeneration;
  // No renting here: the first step already walked the rest of the talk group, so the NPCs of
  // later steps are held unless their rental failed.
  UpdateManager::OnDelayCall(gameObject(), _brainFadeTime, [self, talkRecord_, generation] {
    CameraRigController* rig = self.Get();
    if (!rig || rig->_npcViewGeneration != generation || !rig->_viewCamTable) return;
    CameraServices::Windows().FadeCanvas(eUICanvasFadeType::IN, rig->_brainFadeTime);
    rig->SetCharPostions();
    if (VirtualCamera* quest = rig->_questViewModeCamera.Get()) rig->SetCam(quest, *rig->_viewCamTable);
    UpdateManager::OnDelayCall(rig->gameObject(), rig->_brainFadeTime, [self, talkRecord_, generation] {
      CameraRigController* q = self.Get();
      if (!q || q->_npcViewGeneration != generation) return;
      NpcViewPriority(q->_fadeCamera.Get(), 0);
      NpcViewPriority(q->_questViewModeCamera.Get(), 1);
      q->SetNpc(talkRecord_);
      q->SetAnimation(talkRecord_);
    });
  });
}

// Does nothing when no NPC view is open, so it can be called freely. Otherwise it covers the
// screen with the fade camera, and after the fade time brings back the layers, the camera mode and
// the canvas.
void CameraRigController::CancelNpcViewMode() {
  const VirtualCamera* npc = _npcViewModeCamera.Get();
  const VirtualCamera* quest = _questViewModeCamera.Get();
  if (!(npc && npc->follow()) && !(quest && quest->follow())) {
    // Nothing live; a first step refused before its cameras were aimed still
    // has its canvas and fade to give back.
    if (!_viewCamTable && _npcPawns.empty()) return;
  }
  InitCameraPriority();
  CameraServices::Windows().HideCanvas();
  NpcViewPriority(_fadeCamera.Get(), 2);
  const engine::Ref<CameraRigController> self(this);
  UpdateManager::OnDelayCall(gameObject(), _brainFadeTime, [self] {
    CameraRigController* rig = self.Get();
    if (!rig) return;
    NpcViewPriority(rig->_fadeCamera.Get(), 0);
    rig->ShowWorldLayers();
    rig->SetCameraMode(rig->_curCameraMode);
    CameraServices::Windows().FadeCanvas(eUICanvasFadeType::IN, rig->_brainFadeTime);
  });
}

// ANI_FOCUS chooses whom the camera follows: the talked-to NPC when set, the team leader
// otherwise. With no valid leader slot, no pawn or no camera target, the camera is aimed at
// nothing but still takes the record's offsets and lens.
void CameraRigController::SetCam(VirtualCamera* cam_, const tbl::cViewCamTable_Record& viewRecord_) {
  if (!cam_) return;
  CharacterPawn* focusPawn = nullptr;
  if (viewRecord_.ANI_FOCUS) {
    focusPawn = _npcTarget.Get();
  } else {
    ICameraZoneWorld& zone = CameraServices::ZoneWorld();
    const int32_t leader = zone.LeaderSlot();
    if (leader >= 0 && leader < 3) focusPawn = zone.TeamPawns()[static_cast<size_t>(leader)];
  }
  engine::Transform* focus = focusPawn ? CameraTargetOf(focusPawn) : nullptr;
  NpcViewAim(cam_, focus);
  const Vector3 offset(viewRecord_.CAM_POS_X, viewRecord_.CAM_POS_Y, viewRecord_.CAM_POS_Z);
  const Vector3 aim(viewRecord_.CAM_ROT_X, viewRecord_.CAM_ROT_Y, viewRecord_.CAM_ROT_Z);
  // Both components are created on first use, since the lines below dereference them without a
  // further check.
  if (!cam_->followOffsetBody()) cam_->AddFollowOffsetBody({});
  if (!cam_->aim()) cam_->AddAim();
  if (Differs(cam_->followOffsetBody()->followOffset, offset) || Differs(cam_->aim()->trackedObjectOffset, aim)) {
    cam_->followOffsetBody()->followOffset = offset;
    cam_->aim()->trackedObjectOffset = aim;
    // Computes the new pose immediately and copies it to the real camera, so the view starts there
    // instead of travelling from the old place. With unchanged offsets this is skipped, but field
    // of view and focus offset are still written.
    cam_->UpdateStateNow(1.0f);
    if (engine::Camera* camera = _camera.Get()) {
      camera->transform()->SetPosition(cam_->state().position);
      camera->transform()->SetRotation(cam_->state().rotation);
    }
  }
  cam_->lens().fieldOfView = static_cast<float>(viewRecord_.CAM_FOV);
  if (auto* dof = cam_->depthOfField()) dof->focusOffset = viewRecord_.CAM_DOF;
}

void CameraRigController::SetCharPostions() {
  if (!_viewCamTable) return;
  ICameraZoneWorld& zone = CameraServices::ZoneWorld();
  const std::array<CharacterPawn*, 3> team = zone.TeamPawns();
  const int32_t slot = zone.LeaderSlot();
  if (slot < 0 || slot > 2) return;
  // The two others: right and left of the leader by slot.
  static constexpr int kRight[] = {2, 2, 1};
  // Indexed by the leader's slot. Leader 1 gets slot 2 on the right and slot 0 on the left; in
  // each column leader, right and left are three different slots, so no pawn is placed twice.
  static constexpr int kLeft[] = {1, 0, 0};
  CharacterPawn* leader = team[static_cast<size_t>(slot)];
  CharacterPawn* right = team[static_cast<size_t>(kRight[slot])];
  CharacterPawn* left = team[static_cast<size_t>(kLeft[slot])];
  // CAM_FOCUS 0 hides the whole team, 1 and 2 show the leader alone, 3 shows all three, and other
  // values leave visibility alone. Hidden pawns are still positioned below.
  switch (_viewCamTable->CAM_FOCUS) {
    case 0:
      SetShown(leader, false);
      SetShown(right, false);
      SetShown(left, false);
      break;
    case 1:
    case 2:
      SetShown(leader, true);
      SetShown(right, false);
      SetShown(left, false);
      break;
    case 3:
      SetShown(leader, true);
      SetShown(right, true);
      SetShown(left, true);
      break;
    default:
      break;
  }
  SetCharPos(0, leader);
  SetCharPos(1, right);
  SetCharPos(2, left);
}

// Places one team pawn relative to the NPC, where i_ is the entry in the view's arrays: 0 leader,
// 1 right, 2 left. The offset is turned into an angle and a distance, and the pawn is walked out
// from the NPC's own position and heading.
void CameraRigController::SetCharPos(int32_t i_, CharacterPawn* pawn_) {
  if (!pawn_) return;
  CharacterPawn* target = _npcTarget.Get();
  if (!target) {
    MyDebug::LogError("CameraRigController.SetCharPos : _npcTarget == null");
    return;
  }
  if (!_viewCamTable) return;
  const auto& v = *_viewCamTable;
  const auto at = static_cast<size_t>(i_);
  if (i_ < 0 || at >= v.CHA_POS_X.size() || at >= v.CHA_POS_Z.size() || at >= v.CHA_ROT_Y.size()) {
    MyDebug::LogError(runtime::Format("CameraRigController.SetCharPos : no entry {0} in view {1}", {i_, v.VIEW_CAM_INDEX}));
    return;
  }
  const float x = v.CHA_POS_X[at];
  const float z = v.CHA_POS_Z[at];
  // The unsigned angle: an offset with negative z mirrors to the +z side, as
  // the view data were authored.
  const float a = engine::Vector2::Angle({x, z}, {1.0f, 0.0f});
  // Angle and distance are the polar form of the offset: x = 3, z = 4 gives about 53.13 degrees
  // and 5 units.
  const float d = engine::Vector2(x, z).magnitude();
  engine::NavMeshAgent* agent = pawn_->GetComponent<engine::NavMeshAgent>();
  // The agent is off while the transform is written several times, and comes back on only after
  // the final sampled position is set.
  if (agent) agent->SetEnabled(false);
  engine::Transform* t = pawn_->transform();
  t->SetPosition(target->transform()->position());
  t->SetRotation(target->transform()->rotation());
  // With offset (0, 2) and NPC_ROT_Y 10, the angle is 90, so the pawn turns 80 degrees from the
  // NPC's heading and then moves 2 units forward. The move must follow this turn because it uses
  // the turned forward axis.
  t->Rotate(Vector3::up(), a - v.NPC_ROT_Y, engine::Space::World);
  t->SetPosition(t->position() + t->forward() * d);
  // The pawn's own facing is applied after the move, so CHA_ROT_Y changes where it looks and not
  // where it stands.
  t->Rotate(Vector3::up(), v.CHA_ROT_Y[at], engine::Space::Self);
  t->SetPosition(Extensions::ToSamplePosition(t->position()));
  if (agent) agent->SetEnabled(true);
  // The pawn's data gets the sampled position and final heading too, so it agrees with the
  // transform.
  if (const auto& data = pawn_->PawnData()) {
    data->SetPosition(t->position());
    data->SetDirection(t->eulerAngles().y);
  }
}

void CameraRigController::SetNpc(const TalkRecord& talkRecord_) {
  if (!_viewCamTable) {
    MyDebug::LogError("CameraRigController.SetNpc : _viewCamTable == null");
    return;
  }
  if (!talkRecord_) {
    MyDebug::LogError("CameraRigController.SetNpc : table_ == null");
    return;
  }
  // Shows the speaking NPC and hides the rest, which all stand on the same spot. CAM_FOCUS 1 hides
  // every NPC, and a speaker whose rental failed leaves none shown.
  for (const auto& [index, pawn] : _npcPawns)
    SetShown(pawn.Get(), _viewCamTable->CAM_FOCUS != 1 && index == talkRecord_->NPC_INDEX);
}

void CameraRigController::SetAnimation(const TalkRecord& talkRecord_) {
  if (!_viewCamTable) {
    MyDebug::LogError("CameraRigController.SetAnimation : _viewCamTable == null");
    return;
  }
  if (!talkRecord_) {
    MyDebug::LogError("CameraRigController.SetAnimation : table_ == null");
    return;
  }
  const std::string name(talkRecord_->ANIMATION_INDEX);
  if (name.empty()) return;
  CharacterPawn* pawn = nullptr;
  // ANI_FOCUS plays the animation on the step's speaking NPC, otherwise on the leader. A pawn that
  // was never rented or has no model ends the method quietly.
  if (_viewCamTable->ANI_FOCUS) {
    pawn = NpcPawn(talkRecord_->NPC_INDEX);
  } else {
    ICameraZoneWorld& zone = CameraServices::ZoneWorld();
    const int32_t slot = zone.LeaderSlot();
    if (slot >= 0 && slot < 3) pawn = zone.TeamPawns()[static_cast<size_t>(slot)];
  }
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  if (!model) return;
  // Set with the value 0: a trigger parameter fires.
  int32_t hash = 0;
  if (BaseModel::TryGetAnimatorParameterNameHash(name, hash) &&
      model->MatchAnimatorParameter(hash, BaseModel::ParameterType::Trigger))
    model->SetAnimatorParameter(name);
  else
    model->SetAnimatorParameter(name, int32_t{0});
}

// On failure onFinished_ is not called, so the reveal of the first step is never scheduled and the
// cancel brings the screen back instead.
void CameraRigController::EndRentChain(bool ok_, const std::function<void()>& onFinished_) {
  if (ok_) {
    if (onFinished_) onFinished_();
    return;
  }
  // Without the talked-to NPC there is no place for the others: the talk
  // view ends and the NPCs rented so far go back.
  CancelNpcViewMode();
}

void CameraRigController::RentPawns(TalkRecord talkRecord_, std::function<void()> onFinished_) {
  if (!talkRecord_) {
    EndRentChain(true, onFinished_);
    return;
  }
  const engine::Ref<CameraRigController> self(this);
  const uint64_t generation = _npcViewGeneration;
  // Continues the chain with the following step or finishes it. For steps 1 to 3 with NPCs 10, 11
  // and 10, where 10 is the target, only 11 is rented, and the missing step 4 ends the chain. It
  // captures by value because it may run long after this call returned.
  auto next = [self, talkRecord_, onFinished_, generation]() {
    CameraRigController* rig = self.Get();
    if (!rig || rig->_npcViewGeneration != generation) return;
    TalkRecord following = FindTalkRecord(talkRecord_->TALK_GROUP_INDEX, talkRecord_->TALK_STEP + 1);
    if (following) rig->RentPawns(following, onFinished_);
    else rig->EndRentChain(true, onFinished_);
  };
  if (NpcPawn(talkRecord_->NPC_INDEX)) {
    next();
    return;
  }
  CharacterPawn* target = _npcTarget.Get();
  if (!target) {
    EndRentChain(false, onFinished_);
    return;
  }
  const int64_t tableIndex = talkRecord_->NPC_INDEX;
  const float direction = target->PawnData() ? target->PawnData()->Direction() : 0.0f;
  // One answer per rental: the first of the reply and the time-out counts.
  auto answered = std::make_shared<bool>(false);
  // One key per rental: the next rental is asked for from inside this one's time-out.
  const std::string timeoutKey =
      "CameraRigController.RentPawns." + std::to_string(GetInstanceID()) + "." + std::to_string(tableIndex);
  // A rental that fails or never answers is logged and left out; the talk
  // goes on with the NPCs it has.
  UpdateManager::OnDelayCall(timeoutKey, kRentTimeoutSeconds, [self, answered, tableIndex, generation, next] {
    if (*answered) return;
    *answered = true;
    CameraRigController* rig = self.Get();
    if (!rig || rig->_npcViewGeneration != generation) return;
    MyDebug::LogError(runtime::Format("CameraRigController.RentPawns : RentPawn time-out : tableIndex = {0}", {tableIndex}));
    next();
  });
  // The time-out is registered before the request, so a reply that comes back at once already
  // finds it in place.
  CameraServices::ZoneWorld().RentNpcPawn(
      tableIndex, target->transform()->position(), direction, target->transform()->parent(),
      [self, answered, tableIndex, generation, next, onFinished_, timeoutKey](CharacterPawn* pawn) {
        if (*answered) {
          if (pawn) CameraServices::ZoneWorld().ReturnNpcPawn(pawn);  // too late
          return;
        }
        *answered = true;
        UpdateManager::OnDelayCall(timeoutKey, 0.0f, nullptr);
        CameraRigController* rig = self.Get();
        // The view this rental was made for is over. The pawn goes back, and the chain neither
        // continues nor reports an end, since the newer state is not its concern.
        if (!rig || rig->_npcViewGeneration != generation) {
          if (pawn) CameraServices::ZoneWorld().ReturnNpcPawn(pawn);
          return;
        }
        CharacterPawn* target = rig->_npcTarget.Get();
        if (!target) {
          if (pawn) CameraServices::ZoneWorld().ReturnNpcPawn(pawn);
          rig->EndRentChain(false, onFinished_);
          return;
        }
        if (!pawn) {
          MyDebug::LogError(runtime::Format("CameraRigController.RentPawns : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                       {tableIndex, 0}));
          next();
          return;
        }
        // The new NPC stays hidden on the target's spot until SetNpc picks it as speaker. It must
        // be listed before next() runs, or a later step with the same NPC would rent it again.
        pawn->SetLODType(-1);
        pawn->HideRenderer();
        pawn->transform()->SetPosition(target->transform()->position());
        pawn->transform()->SetRotation(target->transform()->rotation());
        rig->_npcPawns.emplace_back(tableIndex, engine::Ref<CharacterPawn>(pawn));
        next();
      });
}

// Returns the rented NPCs but not the talked-to one, which the caller supplied. It needs
// _npcTarget still set: with no target, every listed pawn would be returned.
void CameraRigController::ClearNpcPawns() {
  const CharacterPawn* target = _npcTarget.Get();
  for (const auto& [index, pawn] : _npcPawns) {
    CharacterPawn* p = pawn.Get();
    if (!p || (target && p == target)) continue;
    CameraServices::ZoneWorld().ReturnNpcPawn(p);
  }
  _npcPawns.clear();
}

}  // namespace VORN
