#pragma once
// One hero's skill bar: its skill slots per stance, the stance strip and the
// reservation of skills and stance changes on the hero's party-slot data.
// The bar never casts: the hero's behaviour picks the reservations up and
// the bar follows the results through events.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIControl.h"
#include "shell/PawnStatusRoute.h"

namespace engine {
class Image;
class Text;
class Slider;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class UISlot_ControlSkillSlot;
class UISlot_NewStanceIcon;
class UIEntry_ScrollSkillSlot;
class cStanceData;
class cUserPawnData;

class UIEntry_ControlSkill : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ControlSkill, Arvelin::UIEntry)

 public:
  static constexpr float RECT_STARTPOINT = 0.0f;
  static constexpr float RECT_CENTERPOINT = -157.0f;
  static constexpr float RECT_ENDPOINT = -320.0f;
  static constexpr float STRIP_STEP = 15.0f;
  static constexpr size_t kSkillsPerSet = 4;

  struct sSkillSet {
    std::array<engine::Ref<UISlot_ControlSkillSlot>, kSkillsPerSet> SkillSlot;
  };

  // The bar's template: two stances of four slots (the boot registers it).
  static void RegisterTemplate();

  // [0] hero-team place (int), [1] the place's cUserPawnData.
  void Setup(const engine::AnyArgs& args_) override;
  // Reserves a skill on the hero; true when the reservation took hold.
  bool UseSkill(int64_t skillIndex, int64_t skillLevel);
  void UnuseSkill(int64_t skillIndex);
  void ResetUseSkill();
  // The stance change by tap or wheel toward stance slot 0 or 1.
  void SetupChangeStance(int32_t stanceSlot);
  void SetChangeStanceIndexReservation(int32_t stanceSlot);
  // Applies a stance change that happened.
  void ChangeStance(int64_t newStanceIndex);
  void StartStanceCoolTime(int32_t stanceSlot);
  bool IsStanceChangeImpossible() const;
  void UseHotKey(int32_t mainSlot, int32_t subSlot);
  sSkillSet* CurrentSkillSet();

  // The stance slot a released strip snaps to at that anchored x.
  static int32_t SnapStanceSlot(float anchoredX) { return anchoredX > RECT_CENTERPOINT ? 0 : 1; }
  // One frame of a strip move: at most STRIP_STEP units, the last step exact.
  static engine::Vector3 StepToward(const engine::Vector3& from, const engine::Vector3& to);
  // The stance cool-down label: the nearest whole second, a half to the even
  // one; no time (NaN, infinities, out of range) reads 0.
  static std::string StanceCooltimeLabel(float remainingSec);

  int32_t Slot() const { return _slot; }
  int32_t PawnId() const { return _pawnId; }
  int64_t TableIndex() const { return _tableIndex; }
  uint64_t CharUid() const { return _charUid; }
  int64_t CurStanceIndex() const { return _curStanceIndex; }
  bool IsStanceChangeCoolTime() const { return _isStanceChangeCoolTime; }
  bool IsDead() const { return _isDead; }
  int64_t CurReservationSkillIndex() const { return _curReservationSkillIndex; }
  engine::RectTransform* StanceGroupRT() const;
  bool IsPointDown() const { return _isPointDown; }
  void SetIsPointDown(bool v) { _isPointDown = v; }
  bool IsDragSkillSlotMove() const { return _isDragSkillSlotMove; }
  void SetIsDragSkillSlotMove(bool v) { _isDragSkillSlotMove = v; }
  bool IsClickSkillSlotMove() const { return _isClickSkillSlotMove; }
  void SetIsClickSkillSlotMove(bool v) { _isClickSkillSlotMove = v; }
  std::vector<sSkillSet>& skillSets() { return _skillSets; }
  // Whether the leader mark is shown.
  bool IsLeader() const;

  // Template fields.
  engine::Ref<engine::Image> _imgFace;
  std::vector<engine::Ref<engine::GameObject>> _stances;
  std::array<engine::Ref<UISlot_NewStanceIcon>, 2> _stanceIcons;
  std::vector<engine::Ref<engine::Image>> _imgOnStances;
  std::vector<engine::Ref<engine::GameObject>> _reservationStances;
  std::vector<engine::Ref<engine::GameObject>> _stanceCooltime;
  std::vector<engine::Ref<engine::Text>> _txtStanceCooltime;
  std::vector<engine::Ref<engine::Slider>> _sldStanceCooltime;
  std::vector<engine::Ref<engine::GameObject>> _stanceLocks;
  engine::Ref<Arvelin::UIButton> _btnLeaderChange;
  engine::Ref<engine::GameObject> _leaderIcon;
  engine::Ref<engine::RectTransform> _rectSkillSlot;
  engine::Ref<UIEntry_ScrollSkillSlot> _scrollSkillSlot;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Subscribe();
  void SetupStanceUI(const std::shared_ptr<cUserPawnData>& pawn);
  void SetupSkillUI(const std::shared_ptr<cUserPawnData>& pawn);
  void SetupLeaderIcon(int32_t pawnId);
  void SetupPositionSkillContents(int64_t stanceIndex);
  void SetupDeadUIColor(bool dead);
  void RefreshFromPawnData();
  void StanceHotKey();
  void ForEachSlot(const std::function<void(UISlot_ControlSkillSlot&)>& each);
  std::string StanceKey(int64_t stanceIndex) const;
  int32_t StancePosition(int64_t stanceIndex) const;
  engine::Vector3 StripPosition() const;
  void SetStripPosition(const engine::Vector3& at);
  engine::Routine StanceCoolTime(int32_t stanceSlot, float endTime);
  engine::Routine MoveStrip(int32_t stanceSlot);

  std::vector<sSkillSet> _skillSets;
  int32_t _slot = 0;
  int32_t _pawnId = 0;
  PawnStatusListener _statusListener;  // follows _pawnId
  int64_t _tableIndex = 0;
  uint64_t _charUid = 0;
  std::vector<std::shared_ptr<cStanceData>> _stanceDatas;
  int64_t _preStanceIndex = 0;
  int64_t _curStanceIndex = 0;
  engine::RoutineHandle _corStanceCoolTime;
  engine::RoutineHandle _corChangeStance;
  int64_t _preReservationSkillIndex = 0;
  int64_t _curReservationSkillIndex = 0;
  bool _isStanceChangeCoolTime = false;
  bool _isClickSkillSlotMove = false;
  bool _isDragSkillSlotMove = false;
  bool _isDead = false;
  bool _isFirstCall = false;
  std::shared_ptr<cUserPawnData> _pawnData;
  bool _isRunMainFxActive = false;
  bool _isPointDown = false;
  engine::Vector3 _startPoint;
  engine::Vector3 _endPoint;
};

// The stance strip's drag and wheel handler: passes drags on to the scroll
// area while a stance change is possible, and turns the wheel into changes.
class UIEntry_ScrollSkillSlot : public Arvelin::UIEntry,
                                public engine::IInitializePotentialDragHandler,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler,
                                public engine::IScrollHandler {
  VORN_ENGINE_TYPE(UIEntry_ScrollSkillSlot, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}
  void OnInitializePotentialDrag(engine::PointerEventData&) override {}
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnScroll(engine::PointerEventData& eventData) override;

  engine::Ref<UIEntry_ControlSkill> _entrySkill;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _contentRT;
  bool _isActiveDrag = true;

 private:
  bool CanDrag() const;
};

}  // namespace VORN
