/*
 * Connects an NPC pawn with its table row and the player's quests, and keeps its quest mark up to
 * date. Init loads the row and the mark distance, then sorts the quests into four maps, from which
 * one quest is chosen and held in _questMarkData. That pointer helps decide whether the pawn can
 * be interacted with, and it is what the mark displays. A timer bound to enabling and disabling
 * compares the distance to the leader and shows, hides or first creates the mark. The chosen quest
 * is a snapshot, so UpdateHaveQuests has to run again when quests change.
 */
#include "pawns/kinds/NonPlayerPawn.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/NavMeshAgent.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/FunctionSlots.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

using QuestState = cQuestData::E_QUEST_STATE;

int NpcLayer() {
  static const int layer = engine::LayerMask::NameToLayer("Npc");
  return layer;
}

PlayerPawn* OwnLeader() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  DataManager* dm = DataManager::inst();
  return zone && dm ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
}

// Skips null entries and returns the first match in the map's iteration order, or null when
// nothing matches.
template <class Pred>
std::shared_ptr<cQuestData> FirstIn(const NonPlayerPawn::QuestMap& map, Pred pred) {
  for (const auto& [index, quest] : map)
    if (quest && pred(*quest)) return quest;
  return nullptr;
}

}  // namespace

// The order matters: the table row must be loaded before UpdateHaveQuests, which needs the NPC
// index from it and leaves all quest maps empty without a row.
void NonPlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupModelLayer(NpcLayer());
  _table = detail::Row(TableManager::npcBasicTable(), TableIndex());
  const auto* values = TableManager::systemValueTable();
  const float markDistance = values ? values->TryGetSingle("QUEST_UI_MARK_OUTPUT", 0.0f) : 0.0f;
  // Kept squared to be compared with a squared distance, without a square root: a table value of
  // 10 is stored as 100.
  _sqrDistance = markDistance * markDistance;
  if (auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>()) {
    // An NPC with a job, or one without a row, keeps an active agent that neither avoids others
    // nor turns the pawn. A row with job NONE switches the agent off.
    if (!_table || _table->JOB_TYPE != eJobType::NONE) {
      agent->SetObstacleAvoidanceType(engine::NavMeshAgent::ObstacleAvoidanceType::None);
      agent->SetUpdateRotation(false);
      agent->SetEnabled(false);
      agent->SetEnabled(true);
    } else {
      agent->SetEnabled(false);
    }
  }
  UpdateHaveQuests();
  if (engine::Transform* etc = Find("ETC")) {
    // A mark already held is not searched for again. One found among the children spares
    // CheckQuestMark from requesting the asset.
    if (!_questMark) _questMark = etc->gameObject()->GetComponentInChildren<PawnQuestMark>(true);
  } else {
    MyDebug::LogErrorFormat("NonPlayerPawn.Init({0} : {1}) : base.Find(\"ETC\") == null",
                            {gameObject()->name(), TableIndex()});
  }
  if (Model()) {
    ActionInitialize();
    SetState(ePawnState::STATE_IDLE);
  }
  if (EventManager* bus = EventManager::inst()) bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), false);
}

void NonPlayerPawn::ActionInitialize() {
  PawnModel* model = Model();
  if (!model) return;
  const int64_t weaponCostume = _pawnData ? _pawnData->WeaponCostumeIndex() : 0;
  model->SetupStanceWeapon(0, weaponCostume, 0, "Stand", nullptr);
}

// Runs after the base, so MESH_SCALE of the resource row is applied last; without a row the base's
// result stands.
void NonPlayerPawn::SetModelScale() {
  CharacterPawn::SetModelScale();
  PawnModel* model = Model();
  if (!model) return;
  if (auto resource = detail::Row(TableManager::npcResourceTable(), TableIndex()))
    model->SetMeshScale(resource->MESH_SCALE);
}

// ---- Functions.

function_slots::Slots NonPlayerPawn::Slots() const {
  // Without a row every slot is zero-initialised, so the value getters return 0.
  return _table ? function_slots::Of(*_table) : function_slots::Slots{};
}

bool NonPlayerPawn::hasFunctionType() const { return function_slots::AnyFunction(Slots()); }

// Death overrules everything. A chosen quest is enough on its own, so an NPC without any function
// can still be talked to while it has one.
bool NonPlayerPawn::IsInteraction() const {
  if (IsDead()) return false;
  if (_questMarkData) return true;
  return hasFunctionType();
}

eNpcFunctionType NonPlayerPawn::GetFunctionType1() const { return function_slots::Listed(Slots()[0].first); }
eNpcFunctionType NonPlayerPawn::GetFunctionType2() const { return function_slots::Listed(Slots()[1].first); }
eNpcFunctionType NonPlayerPawn::GetFunctionType3() const { return function_slots::Listed(Slots()[2].first); }
// Unlike the type getters, the value getters do not filter: a trigger slot whose type reads as
// NONE still gives its value here.
int64_t NonPlayerPawn::GetFunctionValue1() const { return Slots()[0].second; }
int64_t NonPlayerPawn::GetFunctionValue2() const { return Slots()[1].second; }
int64_t NonPlayerPawn::GetFunctionValue3() const { return Slots()[2].second; }
int64_t NonPlayerPawn::GetTalkGroupIndex() const { return _table ? _table->TALK_GROUP_INDEX : 0; }

int64_t NonPlayerPawn::SetTriggerSystem() { return function_slots::RegisterTriggers(Slots()); }

// ---- Quests.

void NonPlayerPawn::UpdateHaveQuests() {
  // Cleared before the table and data manager are tested, so if either is absent the mark ends up
  // without a quest and not with an old one.
  _questStart.Clear();
  _questDoing.Clear();
  _questComplete.Clear();
  _questStartNpc.Clear();
  DataManager* dm = DataManager::inst();
  if (_table && dm) {
    const int64_t npc = _table->NPC_INDEX;
    const cQuestDatas& quests = dm->QuestDatas();
    for (const auto& [index, quest] : quests.CurAcceptQuestList())
      if (quest && quest->IsStartNPCQuest(npc) && quest->State() == QuestState::QUEST_CAN_ACCEPT)
        _questStart.TryAdd(index, quest);
    for (const auto& [index, quest] : quests.CurPlayingQuestList()) {
      if (!quest) continue;
      // Separate from the tests below: a quest that began at this NPC can be listed here and also
      // among the talks or completions.
      if (quest->IsStartNPCQuest(npc) && quest->State() != QuestState::QUEST_CAN_ACCEPT)
        _questStartNpc.TryAdd(index, quest);
      // The talk test comes first, so a quest that passes both tests is listed only as a talk.
      if (quest->IsDoingTalkQuest(npc))
        _questDoing.TryAdd(index, quest);
      else if (quest->IsCompleteNPCQuest(npc))
        _questComplete.TryAdd(index, quest);
    }
  }
  // Chosen last, when all four maps are filled; the mark and IsInteraction read this result.
  _questMarkData = GetHaveQuestData();
}

// The maps record the NPC's part in a quest, while the state is tested again on each call. The
// quests are shared objects, so one whose state has moved on since the maps were filled no longer
// matches its old rule.
std::shared_ptr<cQuestData> NonPlayerPawn::GetHaveQuestData() const {
  if (auto q = FirstIn(_questComplete, [](const cQuestData& d) { return d.State() == QuestState::QUEST_CAN_COMPLETE; }))
    return q;
  if (auto q = FirstIn(_questDoing, [](const cQuestData& d) { return d.State() == QuestState::QUEST_DOING; })) return q;
  if (auto q = FirstIn(_questStart, [](const cQuestData& d) { return d.State() == QuestState::QUEST_CAN_ACCEPT; }))
    return q;
  // The weakest claim: the quest only has to be under way, but it needs a text row with a playing
  // talk group of 1 or more, so that there is something to say.
  return FirstIn(_questStartNpc, [](const cQuestData& d) {
    const bool underWay = d.State() == QuestState::QUEST_DOING || d.State() == QuestState::QUEST_CAN_COMPLETE;
    return underWay && d.TextTable() && d.TextTable()->PLAYING_TALK_GROUP_INDEX >= 1;
  });
}

// ---- The mark.

PawnQuestMark* NonPlayerPawn::QuestMark() const { return _questMark.Get(); }

void NonPlayerPawn::OnEnable() {
  CharacterPawn::OnEnable();
  StartMarkCheck();
}

void NonPlayerPawn::OnDisable() {
  CharacterPawn::OnDisable();
  StopMarkCheck();
}

void NonPlayerPawn::OnDestroy() {
  CharacterPawn::OnDestroy();
  StopMarkCheck();
}

void NonPlayerPawn::StartMarkCheck() {
  // Enabling twice must not leave two timers running for one pawn.
  if (_showDistanceSubscriber) return;
  // The closure holds a reference that can be found empty, not a bare this, so a tick after the
  // pawn has gone does nothing.
  engine::Ref<NonPlayerPawn> self(this);
  _showDistanceSubscriber = rx::AddTo(rx::Interval(kMarkCheckSeconds).Subscribe([self](const int64_t&) {
                                        NonPlayerPawn* p = self.Get();
                                        if (p && PawnServices::CurZoneWorld()) p->CheckQuestMark();
                                      }),
                                      gameObject());
}

void NonPlayerPawn::StopMarkCheck() {
  _showDistanceSubscriber.Dispose();
  // The emptied handle lets StartMarkCheck subscribe again on the next enable, and tells
  // HasMarkCheck that no timer runs.
  _showDistanceSubscriber = {};
}

void NonPlayerPawn::CheckQuestMark() {
  PawnQuestMark* mark = _questMark.Get();
  if (!_questMarkData) {
    if (mark) mark->Hide();
    return;
  }
  PlayerPawn* leader = OwnLeader();
  // Without a leader there is no distance to judge, so the mark stays as it is, shown or hidden.
  if (!leader) return;
  showDistanceInfo.CurPos = CachedTransform()->position();
  showDistanceInfo.TargetPos = leader->CachedTransform()->position();
  showDistanceInfo.SqrDistance = _sqrDistance;
  if (!IsShowDistance(showDistanceInfo)) {
    if (mark) mark->Hide();
    return;
  }
  // The quest is passed on at every check in range, so a newly chosen one reaches an existing mark
  // at the next tick.
  if (mark)
    mark->ShowNPCQuestMark(_questMarkData);
  else
    CreateQuestmark();
}

void NonPlayerPawn::CreateQuestmark() {
  if (_isCreateQuestMark) return;
  // Set before the request goes out: the check comes back every half second and would otherwise
  // ask again while the asset is still loading.
  _isCreateQuestMark = true;
  engine::Ref<NonPlayerPawn> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<PawnQuestMark>(
      "PAWN_QuestMark",
      [self](PawnQuestMark* mark) {
        NonPlayerPawn* p = self.Get();
        if (!mark) return;
        // The pawn went while the asset was loading; the new mark has no owner and is destroyed
        // here.
        if (!p) {
          engine::Object::Destroy(mark->gameObject());
          return;
        }
        p->_questMark = mark;
        engine::Transform* tm = mark->transform();
        // The head point only supplies the height: a head at 1.8 puts the mark at 3.05 in world
        // space. Without a model or head point the mark keeps the height it was created with.
        if (PawnModel* model = p->Model(); model && model->TmHead())
          tm->SetPosition(model->TmHead()->position() + engine::Vector3(0.0f, kQuestMarkHeight, 0.0f));
        // Must follow the world placement, as it keeps the local height found there and centres
        // the mark on its parent, so a head leaning sideways does not shift it.
        tm->SetLocalPosition({0.0f, tm->localPosition().y, 0.0f});
        mark->gameObject()->SetLayer(NpcLayer());
        // Reads the quest held at arrival, which may differ from the one that prompted the
        // request.
        mark->ShowNPCQuestMark(p->_questMarkData);
      },
      Find("ETC")));
}

}  // namespace VORN
