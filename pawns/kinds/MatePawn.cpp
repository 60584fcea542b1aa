#include <string>

#include "engine/Time.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/FunctionSlots.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

namespace {

function_slots::Slots SlotsOf(int64_t tableIndex) {
  auto record = detail::Row(TableManager::monsterBasicTable(), tableIndex);
  return record ? function_slots::Of(*record) : function_slots::Slots{};
}

}  // namespace

bool MatePawn::hasFunctionType() const { return function_slots::AnyFunction(SlotsOf(GetTableIndex())); }

bool MatePawn::IsInteraction() const {
  if (IsDead()) return false;
  return _isInteraction || GetHaveQuestData() || hasFunctionType();
}

std::shared_ptr<cQuestData> MatePawn::GetHaveQuestData() const {
  return QuestDoing().empty() ? nullptr : QuestDoing().front();
}

int64_t MatePawn::SetTriggerSystem() { return function_slots::RegisterTriggers(SlotsOf(GetTableIndex())); }

eNpcFunctionType MatePawn::GetFunctionType1() const { return function_slots::Listed(SlotsOf(GetTableIndex())[0].first); }
eNpcFunctionType MatePawn::GetFunctionType2() const { return function_slots::Listed(SlotsOf(GetTableIndex())[1].first); }
eNpcFunctionType MatePawn::GetFunctionType3() const { return function_slots::Listed(SlotsOf(GetTableIndex())[2].first); }
int64_t MatePawn::GetFunctionValue1() const { return SlotsOf(GetTableIndex())[0].second; }
int64_t MatePawn::GetFunctionValue2() const { return SlotsOf(GetTableIndex())[1].second; }
int64_t MatePawn::GetFunctionValue3() const { return SlotsOf(GetTableIndex())[2].second; }

int64_t MatePawn::GetTalkGroupIndex() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record ? record->TALK_GROUP_INDEX : 0;
}

void MatePawn::RefreshInteraction() {
  if (IsFightMode())
    SetIsInteraction(false);
  else if (hasFunctionType())
    SetIsInteraction(true);
}

void MatePawn::Init(engine::AnyArgs args_) {
  MonsterPawn::Init(std::move(args_));
  if (!_pawnData || _pawnData->IsDead()) return;
  RefreshInteraction();
  if (EventManager* bus = EventManager::inst()) {
    bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), false);
    SetHasFloatingUI(true);
    bus->OnInitMatePawnEvent(engine::Ref<MatePawn>(this));
  }
  engine::Ref<MatePawn> self(this);
  // The removal runs on the real-time clock, one per pawn: a new Init
  // replaces it; an end already past schedules nothing.
  _removeTimer.Dispose();
  _removeTimer = {};
  auto mate = std::dynamic_pointer_cast<cMatePawnData>(_pawnData);
  if (!mate || mate->RemainSurvivalSec() <= 0.0f) return;
  const float delay =
      mate->EndStartUpSuvivalSec() - engine::Time::realtimeSinceStartup() + kRemoveAfterSurvivalSeconds;
  if (!(delay > 0.0f)) return;
  const int32_t pawnId = _pawnId;
  _removeTimer = rx::AddTo(rx::Timer(delay, rx::TimeKind::Unscaled).Subscribe([self, pawnId](const int64_t&) {
                             MatePawn* p = self.Get();
                             if (!p || p->PawnId() != pawnId) return;
                             p->_removeTimer = {};
                             if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnPawn(pawnId);
                           }),
                           gameObject());
}

bool MatePawn::IsGuildBattleStructure() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record && cGuildBattleData::cInGameInfo::CheckGuildBattleMatePawn(record->UNIT_TYPE, true);
}

void MatePawn::ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> skillAbilityValueIndexs,
                              const engine::Vector3& destPos) {
  if (!IsGuildBattleStructure()) MonsterPawn::ApplySlipState(castPos, skillAbilityValueIndexs, destPos);
}

void MatePawn::ApplyMezState(const sBuffData& buffData, int32_t castPawnId) {
  if (!IsGuildBattleStructure()) MonsterPawn::ApplyMezState(buffData, castPawnId);
}

void MatePawn::ObservableFightMode() {
  _fightModeSubscriber.Dispose();
  engine::Ref<MatePawn> self(this);
  _fightModeSubscriber = rx::AddTo(_isFightMode.AsObservable().Subscribe([self](const bool& fight) {
                                     MatePawn* p = self.Get();
                                     if (!p) return;
                                     if (PawnModel* model = p->Model())
                                       model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                     p->RefreshInteraction();
                                   }),
                                   gameObject());
}

void MatePawn::ResetPawn() {
  _removeTimer.Dispose();
  _removeTimer = {};
  _fightModeSubscriber.Dispose();
  _fightModeSubscriber = {};
  _isInteraction = false;
  MonsterPawn::ResetPawn();
}

}  // namespace VORN
