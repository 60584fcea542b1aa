#include "ui/hud/skills/UIEntry_ControlSkill.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_ControlSkill)

void UIEntry_ControlSkill::Setup(engine::AnyArgs args_) {
  _slot = 0;
  _pawnData = nullptr;
  if (args_ && args_->size() > 0) (*args_)[0].TryGet(_slot);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_pawnData);
  if (!_pawnData || _pawnData->IsCharacterEmpty()) {
    _pawnId = 0;
    _charUid = 0;
    Hide();
    return;
  }
  Show();
  _pawnId = _pawnData->PawnId();
  _charUid = _pawnData->CharUid();
}

bool UIEntry_ControlSkill::UseSkill(int64_t skillIndex, int64_t skillLevel) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cUserPawnData> pawn = dm ? dm->GetUserPawnData(_pawnId) : nullptr;
  if (!pawn || pawn->Hp() <= 0 || dm->curMapAreaType() == eNetAreaType::ZONE_CITY) return false;
  _preReservationSkillIndex = _curReservationSkillIndex;
  _curReservationSkillIndex = skillIndex;
  if (_preReservationSkillIndex != 0) {
    if (EventManager* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, _preReservationSkillIndex);
    bool found = false;
    for (sSkillSet& set : _skillSets) {
      for (auto& slotRef : set.SkillSlot) {
        UISlot_ControlSkillSlot* slot = slotRef.Get();
        if (!slot || slot->SkillIndex() != _preReservationSkillIndex) continue;
        _preReservationSkillIndex = 0;
        slot->ReservationCancel();
        found = true;
        break;
      }
      if (found) break;
    }
  }
  using R = cUserPawnData::eSkillReservationResult;
  if (pawn->SetReservationSkill(skillIndex, skillLevel) == R::Success) return true;
  // Refused (cool-down, no target, too little SP): the hero screens refresh.
  if (EventManager* bus = EventManager::inst()) bus->OnSkillUpdateEvent(_charUid);
  return false;
}

void UIEntry_ControlSkill::UnuseSkill(int64_t skillIndex) {
  if (EventManager* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, skillIndex);
}

void UIEntry_ControlSkill::ResetUseSkill() {
  if (_preReservationSkillIndex != 0) UnuseSkill(_preReservationSkillIndex);
}

engine::Vector3 UIEntry_ControlSkill::StepToward(const engine::Vector3& from, const engine::Vector3& to) {
  const engine::Vector3 d = to - from;
  const float length = d.magnitude();
  if (!(length > STRIP_STEP)) return to;
  return from + d * (STRIP_STEP / length);
}

std::string UIEntry_ControlSkill::StanceCooltimeLabel(float remainingSec) {
  if (!std::isfinite(remainingSec)) return "0";
  // The current rounding mode is to nearest, ties to even.
  const float rounded = std::nearbyint(remainingSec);
  if (!(rounded >= static_cast<float>(std::numeric_limits<int32_t>::min()) &&
        rounded < static_cast<float>(std::numeric_limits<int32_t>::max())))
    return "0";
  return std::to_string(static_cast<int32_t>(rounded));
}

bool UIEntry_ControlSkill::IsLeader() const { return _leaderMark && _leaderMark->activeSelf(); }

}  // namespace VORN
