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
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

namespace {

bool IsFunction(eNpcFunctionType t) { return t != eNpcFunctionType::NONE && t != eNpcFunctionType::TRIGGER; }

}  // namespace

bool MatePawn::hasFunctionType() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record && (IsFunction(record->FUNCTION_TYPE_01) || IsFunction(record->FUNCTION_TYPE_02) ||
                    IsFunction(record->FUNCTION_TYPE_03));
}

bool MatePawn::IsInteraction() const {
  if (IsDead()) return false;
  return _isInteraction || hasFunctionType();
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
