#include <string>

#include "engine/Time.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

namespace {

bool IsFunction(eNpcFunctionType t) { return t != eNpcFunctionType::NONE && t != eNpcFunctionType::TRIGGER; }
eNpcFunctionType Listed(eNpcFunctionType t) { return t == eNpcFunctionType::TRIGGER ? eNpcFunctionType::NONE : t; }

}  // namespace

bool MatePawn::hasFunctionType() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record && (IsFunction(record->FUNCTION_TYPE_01) || IsFunction(record->FUNCTION_TYPE_02) ||
                    IsFunction(record->FUNCTION_TYPE_03));
}

bool MatePawn::IsInteraction() const {
  if (IsDead()) return false;
  return _isInteraction || GetHaveQuestData() || hasFunctionType();
}

std::shared_ptr<cQuestData> MatePawn::GetHaveQuestData() const {
  return QuestDoing().empty() ? nullptr : QuestDoing().front();
}

int64_t MatePawn::SetTriggerSystem() {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  if (!record) return 0;
  int64_t last = 0;
  const std::pair<eNpcFunctionType, int64_t> slots[] = {{record->FUNCTION_TYPE_01, record->FUNCTION_VALUE_01},
                                                        {record->FUNCTION_TYPE_02, record->FUNCTION_VALUE_02},
                                                        {record->FUNCTION_TYPE_03, record->FUNCTION_VALUE_03}};
  for (const auto& [type, value] : slots) {
    if (type != eNpcFunctionType::TRIGGER) continue;
    last = value;
    ModelServices::World().AddTrigger(value);
  }
  return last;
}

#define VORN_MATE_SLOT(N, NN)                                                         \
  eNpcFunctionType MatePawn::GetFunctionType##N() const {                             \
    auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());    \
    return record ? Listed(record->FUNCTION_TYPE_##NN) : eNpcFunctionType::NONE;      \
  }                                                                                   \
  int64_t MatePawn::GetFunctionValue##N() const {                                     \
    auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());    \
    return record ? record->FUNCTION_VALUE_##NN : 0;                                  \
  }
VORN_MATE_SLOT(1, 01)
VORN_MATE_SLOT(2, 02)
VORN_MATE_SLOT(3, 03)
#undef VORN_MATE_SLOT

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
