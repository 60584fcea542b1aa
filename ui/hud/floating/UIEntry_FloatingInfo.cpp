/*
 * Binds a floating widget to a target and keeps it placed: SetupFloating stores the target and
 * cameras and registers for the after-camera callback, which then positions the entry, checks its
 * end time and repeats the view test every tenth placement. Return is the way back: it
 * unregisters, tells the layer and resets the entry through Init. _isEmpty separates the idle
 * state from the bound one, and _endAt holds the pending end, or kNoEnd. A cut-scene event
 * subscribed in Start can force the visible part off regardless of the view test.
 */
#include "ui/hud/floating/UIEntry_FloatingInfo.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The stance's height of the HUD over its pawn: every number placed asks, so
// the last few stances' answers are kept while the tables' generation stays.
bool TryGetStanceHudY(int64_t stanceIndex, float& y) {
  // Eight slots per thread, refilled in turn: within one generation a ninth distinct stance
  // overwrites the first. The optional also remembers that a row is missing, so that lookup is not
  // repeated either.
  thread_local std::array<Arvelin::KeptByGeneration<int64_t, std::optional<float>>, 8> kept;
  thread_local size_t next = 0;
  const std::optional<float>* found = nullptr;
  for (const auto& one : kept)
    if ((found = one.Find(stanceIndex))) break;
  if (!found) {
    found = &kept[next].Get(stanceIndex, [](int64_t index) -> std::optional<float> {
      if (auto stance = detail::Row(TableManager::stanceBasicTable(), index)) return stance->HUD_INFO_Y;
      return std::nullopt;
    });
    next = (next + 1) % kept.size();
  }
  y = found->value_or(0.0f);
  return found->has_value();
}

engine::Camera* WorldMainCamera() {
  if (!CameraManager::IsCamera(CameraManager::kWorldMain)) return nullptr;
  WorldCamera* cam = CameraManager::GetCamera<WorldCamera>(CameraManager::kWorldMain);
  return cam ? cam->Camera() : nullptr;
}

}  // namespace

void UIEntry_FloatingInfo::Setup(const engine::AnyArgs& args_) {
  engine::RectTransform* rect = nullptr;
  engine::Transform* target = nullptr;
  int32_t pawnId = 0;
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(rect);
    if (args_->size() > 1) (*args_)[1].TryGet(target);
    if (args_->size() > 2) (*args_)[2].TryGet(pawnId);
  }
  SetupFloating(rect, target, pawnId);
}

void UIEntry_FloatingInfo::SetupFloating(engine::RectTransform* uiRect, engine::Transform* target, int32_t pawnId) {
  // Cameras already found are kept until Init clears them; one that was missing is asked for again
  // at the next setup.
  if (!_worldCam) _worldCam = WorldMainCamera();
  if (!_uiCam) {
    if (UICamera* ui = CameraManager::camUIMain()) _uiCam = ui->Camera();
  }
  _uiRect = uiRect;
  _target = target;
  _targetPawnId = pawnId;
  // A pawn without a stance record floats at its target point.
  _adjustPos = engine::Vector3::zero();
  std::shared_ptr<cBasePawnData> data;
  const DataManager* dm = DataManager::inst();
  float hudY = 0.0f;
  // The height is added after projection, so it is in screen units: a target at screen y 400 with
  // a height of 50 is placed at 450, whatever its distance.
  if (pawnId > 0 && dm && dm->TryGetPawnData(pawnId, data) && data && data->CurStanceTableIndex() > 0 &&
      TryGetStanceHudY(data->CurStanceTableIndex(), hudY))
    _adjustPos = engine::Vector3(0.0f, hudY, 0.0f);
  // Removing first keeps a second setup without a Return between from registering the entry twice.
  engine::CameraAfterUpdate::Remove(this);
  engine::CameraAfterUpdate::Add(this);
  // Tested at once, so the entry does not wait ten frames for its first visibility.
  // OnVisibleEnabled can run inside this call, before _isEmpty is cleared.
  ApplyViewTest();
  _isEmpty = false;
}

void UIEntry_FloatingInfo::Init(engine::AnyArgs args_) {
  UIEntry::Init(std::move(args_));
  engine::CameraAfterUpdate::Remove(this);
  _isEmpty = true;
  _target = nullptr;
  _leaderPawn = nullptr;
  _targetPawnId = 0;
  _worldCam = nullptr;
  _uiCam = nullptr;
}

void UIEntry_FloatingInfo::Return() {
  if (_isEmpty) return;
  DisposeTimerObserve();
  engine::CameraAfterUpdate::Remove(this);
  // The layer is told before Init, while the pawn id and target can still be read from the entry.
  ReturnToLayer();
  Init(std::nullopt);
  CachedGameObject()->SetActive(false);
}

void UIEntry_FloatingInfo::SetTarget(engine::Transform* target) { _target = target; }

float UIEntry_FloatingInfo::TargetDistance(const engine::Vector3& point) const {
  const engine::Transform* target = _target.Get();
  return target ? engine::Vector3::Distance(target->position(), point) : 0.0f;
}

bool UIEntry_FloatingInfo::IsParentActive() {
  engine::Transform* target = _target.Get();
  engine::Camera* cam = _worldCam.Get();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!target || !cam || !zone) return false;
  const engine::Transform* camTm = cam->transform();
  engine::Vector3 d = target->position() - camTm->position();
  const float length = d.magnitude();
  // A target at the camera's own position gets a zero direction, so its dot product is 0 and it
  // fails the cone test for a field of view below 180.
  d = length > 0.00001f ? d / length : engine::Vector3::zero();
  // The limit is a cosine that loosens with the field of view: 60 degrees gives 1 - 60/180 =
  // 0.667, about 48 degrees off the camera's axis.
  if (engine::Vector3::Dot(d, camTm->forward()) < 1.0f - cam->fieldOfView() / 180.0f) return false;
  DataManager* dm = DataManager::inst();
  CharacterPawn* leader = _leaderPawn.Get();
  // The kept leader is checked by id on each test, so a change of leader leads to a new lookup.
  if (!leader || !dm || !dm->IsLeaderPawn(leader->GetPawnID())) {
    // The own leader: the zone world answers it for the player's family.
    leader = dm ? zone->FindPawnFormFamilyUid(dm->FamilyUid()) : nullptr;
    _leaderPawn = leader;
  }
  if (CameraManager::IsObserverCamMode() || !leader) return true;
  // Squared distance against 30 squared: exactly 30 units still passes. Observer mode or a missing
  // leader skips this limit, not the cone test.
  return (target->position() - leader->transform()->position()).sqrMagnitude() <= 900.0f;
}

void UIEntry_FloatingInfo::ApplyViewTest() { SetVisible(IsParentActive()); }

void UIEntry_FloatingInfo::SetVisible(bool visible) {
  engine::GameObject* holder = _uiParent.Get();
  if (!holder) return;
  const bool was = holder->activeSelf();
  holder->SetActive(visible);
  // Fires only on the change from off to on, not on each passing test.
  if (visible && !was) OnVisibleEnabled();
}

engine::Routine UIEntry_FloatingInfo::Start() {
  _cutsceneObserve = rx::AddTo(
      EventManager::OnEventAsObservable<cCommonCharacterCutsceneHide>(eEventType::COMMON_CHARACTER_CUTSCENE_HIDE)
          .Subscribe([this](const std::shared_ptr<cCommonCharacterCutsceneHide>& e) {
            if (!e) return;
            const bool isActive = e->_isActive;
            _isForceHide = !isActive;
            // When the cut scene ends the view test still decides, so an entry out of view stays
            // hidden.
            SetVisible(isActive && IsParentActive());
          }),
      this);
  return {};
}

void UIEntry_FloatingInfo::OnEnable() {
  UIEntry::OnEnable();
  _framesToViewTest = kViewTestFrames;
}

void UIEntry_FloatingInfo::OnDisable() {
  // A timer started before the disabling must not end the entry once it is enabled again.
  _endAt = kNoEnd;
  UIEntry::OnDisable();
}

void UIEntry_FloatingInfo::OnDestroy() {
  engine::CameraAfterUpdate::Remove(this);
  _cutsceneObserve.Dispose();
  UIEntry::OnDestroy();
}

void UIEntry_FloatingInfo::StartEndTimer(float seconds) {
  // Written as a negation so that NaN also returns at once instead of setting an end that never
  // comes.
  if (!(seconds > 0.0f)) {
    Return();
    return;
  }
  _endAt = engine::Time::time() + seconds;
}

void UIEntry_FloatingInfo::OnCameraAfterUpdate() {
  if (_isEmpty) return;
  const float now = engine::Time::time();
  // Checked before the rectangle, so an entry without one still ends on time.
  if (_endAt != kNoEnd && now >= _endAt) {
    Return();
    return;
  }
  engine::RectTransform* rect = _uiRect.Get();
  if (!rect) return;
  engine::Transform* target = _target.Get();
  engine::Camera* cam = _worldCam.Get();
  // A target or world camera that has gone ends the entry here, without a timer.
  if (!target || !cam) {
    Return();
    return;
  }
  const engine::Vector3 screen = cam->WorldToScreenPoint(target->position()) + _adjustPos;
  engine::Vector2 local;
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          rect, engine::Vector2(FiniteOrZero(screen.x), FiniteOrZero(screen.y)), _uiCam.Get(), local)) {
    CachedTransform()->SetLocalPosition(engine::Vector3(local.x, local.y, 0.0f));
  }
  if (--_framesToViewTest <= 0) {
    _framesToViewTest = kViewTestFrames;
    // During a cut scene the periodic test is skipped, as it could switch the visible part back
    // on.
    if (CachedGameObject()->activeInHierarchy() && !_isForceHide) ApplyViewTest();
  }
  StepFrame(now);
}

}  // namespace VORN
