#include "pawns/kinds/PawnKinds.h"

#include "engine/Layers.h"
#include "engine/Routine.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

int MonsterLayer() {
  static const int layer = engine::LayerMask::NameToLayer("Monster");
  return layer;
}

// Going at once would return the pawn to its pool inside its own binding;
// a pawn bound again meanwhile is another monster and stays.
engine::Routine DisappearOnceBound(engine::Ref<MonsterPawn> self, int32_t pawnId) {
  co_await engine::NextFrame{};
  MonsterPawn* pawn = self.Get();
  DataManager* dm = DataManager::inst();
  if (pawn && pawn->PawnId() == pawnId && dm) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
}

}  // namespace

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupModelLayer(MonsterLayer());
  _monsterPawnExpansion = gameObject()->GetComponent<MonsterPawnExpansion>();
  // The script usually comes with the model's template.
  if (!_monsterPawnExpansion.Get() && Model())
    _monsterPawnExpansion = Model()->gameObject()->GetComponent<MonsterPawnExpansion>();
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get()) script->Setup(this);
  if (!_pawnData || _pawnData->IsDead()) {
    if (PawnId() != 0) StartRoutine(DisappearOnceBound(engine::Ref<MonsterPawn>(this), PawnId()));
    return;
  }
  // Placed anew on the mesh: the heroes' searches and paths need the monster on it.
  InitAgent();
  if (engine::Transform* etc = Find("ETC")) {
    _questMark = etc->gameObject()->GetComponentInChildren<PawnQuestMark>(true);
  } else {
    MyDebug::LogErrorFormat("MonsterPawn.Init({0} : {1}) : base.Find(\"ETC\") == null",
                            {gameObject()->name(), TableIndex()});
  }
  _curAnimationType = eCharacterAnimation::NONE;
  _curAnimationNumber = _curAnimationValue = 0;
  SetMonsterData();
  ActionInitialize();
  // Its server moves, far-away jumps and floating-panel ends reach it through
  // the factory's routes by pawn id.
  UpdateHaveQuests();
  SetState(ePawnState::STATE_IDLE);
  CreateAudioSource();
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
  // Come into sight mid-cast: its script plays that cast from the start.
  StartAppearingCast();
  const std::string appear = runtime::Format("FX_Appear_Mon_{0}", {PawnCode()});
  if (Arvelin::BaseAssetManager::ContainsAssetKey(appear) && !IsEffectOff())
    PlayFx(appear, nullptr, kFxTypeNone, engine::Vector3::zero());
}

void MonsterPawn::SetMonsterData() {
  if (const auto* monster = dynamic_cast<const cMonsterPawnData*>(_pawnData.get())) PartyIndex = monster->PartyIndex();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (!record) return;
  auto resource = detail::Row(TableManager::monsterResourceTable(), TableIndex());
  if (!resource) return;
  _pawnCode = record->MONSTER_CODE.str();
  _collisionCircle = record->COLLISION_CIRCLE;
  auto level = detail::Row(TableManager::skillLevelTable(), cSkillLevelTable::Key(record->SKILL_INDEX_01, 1));
  _attackRange = level ? level->SKILL_USE_DISTANCE : 0.0f;
  const std::string key = resource->MESH_ASSETKEY.str();
  auto asset = key.empty() ? nullptr : detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
  _meshName = asset ? asset->ASSET_NAME.str() : std::string();
}

void MonsterPawn::ActionInitialize() {
  CharacterPawn::ActionInitialize();
  _isObtainLoadFx = false;
  ObservableFightMode();
  ResetObservableStateMachine();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (PawnModel* model = Model(); model && record && record->STANCE_INDEX != 0)
    model->SetupStanceWeapon(record->STANCE_INDEX, 0, 0, "Common", nullptr);
}

void MonsterPawn::ObservableFightMode() {
  _fightModeObserver.Dispose();
  engine::Ref<MonsterPawn> self(this);
  _fightModeObserver = rx::AddTo(_isFightMode.AsObservable().Subscribe([self](const bool& fight) {
                                   MonsterPawn* p = self.Get();
                                   if (!p) return;
                                   if (PawnModel* model = p->Model())
                                     model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                   if (fight) return;
                                   p->_hasFloatingUI = false;
                                   if (EventManager* bus = EventManager::inst())
                                     bus->OnFloatingCharacterInfoDisappear(p->PawnId());
                                 }),
                                 gameObject());
}

}  // namespace VORN
