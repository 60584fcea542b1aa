// What a monster shows beyond its animation: the quest mark of the quests
// that want it, the floating panel a hit asks for, the server's jump of a
// monster out of sight, the cast it was in when it came into sight, and the
// loot flying from it into the leader.
#include <cmath>
#include <memory>

#include "engine/Layers.h"
#include "engine/math/Quaternion.h"
#include "framework/BaseAssetManager.h"
#include "messages/common/FieldRecords_records.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"

namespace VORN {

namespace {

// The layer is looked up by name on the first call and kept for later ones.
int QuestMarkLayer() {
  static const int layer = engine::LayerMask::NameToLayer("Monster");
  return layer;
}

engine::Vector3 CastPoint(const std::shared_ptr<NetPacket::sNetPositionT>& p) {
  return p ? engine::Vector3(p->X, p->Y, p->Z) : engine::Vector3::zero();
}

}  // namespace

// Rebuilds the list of running quests that hunt or gather from this monster, then brings the mark
// into line with it. The first match decides the mark's type. A pawn with id 0 or an inactive
// object returns early and keeps its old list.
void MonsterPawn::UpdateHaveQuests() {
  if (PawnId() == 0 || !gameObject()->activeInHierarchy()) return;
  _questDoing.clear();
  DataManager* dm = DataManager::inst();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (dm && record)
    for (const auto& [index, quest] : dm->QuestDatas().CurPlayingQuestList())
      if (quest && (quest->IsHuntingMonster(*record) || quest->IsGatherMonster(*record))) _questDoing.push_back(quest);
  PawnQuestMark* mark = _questMark.Get();
  if (_questDoing.empty()) {
    if (mark) mark->Hide();
    return;
  }
  if (mark)
    mark->ShowMonsterQuestMark(_questDoing.front()->QuestType());
  else
    CreateQuestmark();
}

// Shows a mark that already exists; it neither creates one nor refreshes the quest list.
void MonsterPawn::ShowQuestMark() {
  if (PawnQuestMark* mark = _questMark.Get(); mark && !_questDoing.empty())
    mark->ShowMonsterQuestMark(_questDoing.front()->QuestType());
}

void MonsterPawn::CreateQuestmark() {
  if (_isCreateQuestMark) return;
  // Set before the load begins, because the mark arrives later and UpdateHaveQuests may ask again
  // in the meantime, which would create a second one. ResetPawn only hides the mark, so a reused
  // monster keeps it.
  _isCreateQuestMark = true;
  engine::Ref<MonsterPawn> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<PawnQuestMark>(
      "PAWN_QuestMark",
      [self](PawnQuestMark* mark) {
        if (!mark) return;
        MonsterPawn* p = self.Get();
        // Nobody would own the mark if the pawn went away during the load, so its object is
        // destroyed.
        if (!p) {
          engine::Object::Destroy(mark->gameObject());
          return;
        }
        p->_questMark = mark;
        if (auto resource = detail::Row(TableManager::monsterResourceTable(), p->TableIndex())) {
          engine::Transform* tm = mark->transform();
          PawnModel* model = p->Model();
          const engine::Vector3 head =
              model && model->TmHead() ? model->TmHead()->position() : p->CachedTransform()->position();
          // The world position sets the height, QUEST_MARK above the head or, without a head
          // transform, above the pawn's position. The next step zeroes local x and z, so only that
          // height remains and the mark sits centred on its parent.
          tm->SetPosition(head + engine::Vector3::up() * resource->QUEST_MARK);
          tm->SetLocalPosition({0.0f, tm->localPosition().y, 0.0f});
          mark->gameObject()->SetLayer(QuestMarkLayer());
          // Reads the list as it is now, since quests may have changed while the mark was loading.
          if (!p->_questDoing.empty()) mark->ShowMonsterQuestMark(p->_questDoing.front()->QuestType());
        }
      },
      Find("ETC"), false, false));
}

void MonsterPawn::AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) {
  if (!targetData) return;
  // Noted before the base call, which can change the pawn's id; the comparison afterwards depends
  // on it.
  const int32_t pawnId = PawnId();
  CharacterPawn::AttackHit(targetData, isShowFloating);
  EventManager* bus = EventManager::inst();
  // A deadly hit may have handed the pawn back already.
  if (!bus || pawnId == 0 || PawnId() != pawnId) return;
  bus->OnCommonRadarHit(targetData->AttackerId());
  // A deadly hit took the plate away as the pawn died: its death plays bare.
  if (_hasFloatingUI || IsDead()) return;
  // Asked for once: the flag blocks further requests until ResetPawn clears it, while the radar
  // event above is still sent for later hits.
  bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), false);
  _hasFloatingUI = true;
}

void MonsterPawn::OnMonsterFarAway(const engine::Vector3& position, float directionDeg) {
  if (PawnId() == 0 || !std::isfinite(directionDeg)) return;
  // Closer than about 0.00001 units counts as already there, so a message that changes only the
  // direction has no effect.
  if ((position - CachedTransform()->position()).sqrMagnitude() < 1e-10f) return;
  ResetPosition(position, engine::Quaternion::Euler(0.0f, directionDeg, 0.0f));
}

// Applies only to monsters with a script that came into view with a skill under way. Both the
// start and end points must be accepted, and a missing point is tested as the zero vector.
void MonsterPawn::StartAppearingCast() {
  const CastingInfo& cast = SkillCastingData();
  if (!cast || cast->SkillIdx == 0 || !_monsterPawnExpansion.Get()) return;
  if (!AcceptServerPosition(CastPoint(cast->StartPos), "the cast it appeared in") ||
      !AcceptServerPosition(CastPoint(cast->EndPos), "the cast it appeared in"))
    return;
  CharacterPawn::OnAttack(*cast);
}

void MonsterPawn::ShowObtainFx(bool isNotCondition) {
  DataManager* dm = DataManager::inst();
  if (PawnServices::IsSavingMode() || !dm ||
      !dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL))
    return;
  // isNotCondition skips both the once-only check and the check that a user's pawn made the kill,
  // but not the saving mode or graphics option tests above.
  if (!isNotCondition && (_isObtainLoadFx || !dm->IsUserPawn(KilledMePawnId()))) return;
  _isObtainLoadFx = true;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PlayerPawn* leader = zone ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
  FxFactory* factory = zone ? zone->fxFactory() : nullptr;
  if (!leader || !factory) return;
  // The effect may arrive after either pawn has gone or after the monster's id has changed, so the
  // callback looks both up again.
  factory->RentFx("FX_UI_Obtain", [self = engine::Ref<MonsterPawn>(this), pawnId = PawnId(),
                                   lead = engine::Ref<PlayerPawn>(leader)](FxEntry* entry) {
    if (!entry) return;
    MonsterPawn* p = self.Get();
    PlayerPawn* l = lead.Get();
    PawnModel* model = p && p->PawnId() == pawnId ? p->Model() : nullptr;
    PawnModel* leaderModel = l ? l->Model() : nullptr;
    // A rented effect that cannot be used has to be given back here, or it would stay out of the
    // pool.
    if (!model || !leaderModel) return entry->Return(eFactoryPoolingCountType::DEFAULT);
    entry->Initialized();
    // Flies from the monster's hit point to the leader's, each falling back to the pawn's own
    // transform. Start and target are both set before Play.
    const engine::Vector3 start =
        model->TmHitTarget() ? model->TmHitTarget()->position() : p->CachedTransform()->position();
    const FxArg args[] = {start};
    entry->Setup(args);
    entry->SetTarget(leaderModel->TmHitTarget() ? leaderModel->TmHitTarget() : l->CachedTransform());
    entry->Play(true);
  });
}

// Clears what belongs to this monster's present life before the base reset, so that the next use
// of the pawn can ask for its floating panel again and carries over no quests.
void MonsterPawn::ResetPawn() {
  _hasFloatingUI = false;
  if (PawnQuestMark* mark = _questMark.Get()) mark->Hide();
  _questDoing.clear();
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get()) script->Clear();
  CharacterPawn::ResetPawn();
}

}  // namespace VORN
