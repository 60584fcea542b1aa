#pragma once
// One hero's skill bar: its skill slots per stance, the stance strip and the
// reservation of skills on the hero's party-slot data. The bar never casts:
// the hero's behaviour picks the reservation up.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/UIControl.h"

namespace VORN {

class UISlot_ControlSkillSlot;
class cUserPawnData;

class UIEntry_ControlSkill : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ControlSkill, Arvelin::UIEntry)

 public:
  static constexpr float RECT_STARTPOINT = 0.0f;
  static constexpr float RECT_CENTERPOINT = -157.0f;
  static constexpr float RECT_ENDPOINT = -320.0f;
  static constexpr float STRIP_STEP = 15.0f;

  struct sSkillSet {
    std::array<engine::Ref<UISlot_ControlSkillSlot>, 4> SkillSlot;
  };

  // [0] hero-team place (int), [1] the place's cUserPawnData.
  void Setup(engine::AnyArgs args_) override;
  // Reserves a skill on the hero; true when the reservation took hold.
  bool UseSkill(int64_t skillIndex, int64_t skillLevel);
  void UnuseSkill(int64_t skillIndex);
  void ResetUseSkill();

  // The stance slot a released strip snaps to at that anchored x.
  static int32_t SnapStanceSlot(float anchoredX) { return anchoredX > RECT_CENTERPOINT ? 0 : 1; }
  // One frame of a strip move: at most STRIP_STEP units, the last step exact.
  static engine::Vector3 StepToward(const engine::Vector3& from, const engine::Vector3& to);
  // The stance cool-down label: the nearest whole second, a half to the even
  // one; no time (NaN, infinities, out of range) reads 0.
  static std::string StanceCooltimeLabel(float remainingSec);

  int32_t Slot() const { return _slot; }
  int32_t PawnId() const { return _pawnId; }
  uint64_t CharUid() const { return _charUid; }
  int64_t CurReservationSkillIndex() const { return _curReservationSkillIndex; }
  std::vector<sSkillSet>& skillSets() { return _skillSets; }
  // Whether the leader mark is shown.
  bool IsLeader() const;

  engine::Ref<engine::GameObject> _leaderMark;

 protected:
  std::vector<sSkillSet> _skillSets;
  int32_t _slot = 0;
  int32_t _pawnId = 0;
  uint64_t _charUid = 0;
  std::shared_ptr<cUserPawnData> _pawnData;
  int64_t _preReservationSkillIndex = 0;
  int64_t _curReservationSkillIndex = 0;
};

}  // namespace VORN
