/*
 * Tracks the goals of running quests: talk, hunt, gather and content. Set loads a goal's rows, and
 * later counts arrive through SetPlayData, which updates playdata and state and raises
 * OnDoingQuestClear once the goal is met. Talk and content goals are done or not done, while hunt
 * and gather goals count towards a number in their row. HUD texts and counts are built on request
 * from that state. Talk rows are grouped once per outermost QuestTalkRows::Scope, so goals set
 * inside one do not each scan the table.
 */
#include "state/models/DoingQuests.h"

#include <unordered_map>

#include "runtime/Format.h"
#include "engine/math/Random.h"
#include "shell/EventManager.h"
#include "state/models/ModelTables.h"
#include "state/models/cQuestData.h"
#include "tables/TableManager.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAutomoveTable.h"
#include "tables/gen/cQuestPlayContentTable.h"
#include "tables/gen/cQuestPlayGatherTable.h"
#include "tables/gen/cQuestPlayHuntTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cWaypointTable.h"

namespace VORN {

namespace {


void RaiseDoingQuestClear(cQuestData* quest, int64_t playIndex) {
  auto* bus = EventManager::inst();
  if (!bus) return;
  // weak_from_this().lock() gives null for a quest no shared_ptr owns yet, such as one still in
  // its constructor, where shared_from_this() would throw. Listeners must therefore accept a null
  // quest.
  bus->OnDoingQuestClear(quest ? quest->weak_from_this().lock() : nullptr, playIndex);
}

WaypointRecord LoadWaypoint(int64_t waypointIndex) {
  return waypointIndex > 0 ? models::Row(TableManager::waypointTable(), waypointIndex) : nullptr;
}

std::string CountOf(int32_t current, int32_t target) {
  return runtime::Format("{0} / {1}", {current, target});
}

// The rows of each talk group while a quest-book rebuild runs.
struct TalkRowIndex {
  std::unordered_map<int64_t, QuestTalkRows::Rows> byGroup;
  // The number of live Scopes; byGroup is filled only while this is above 0.
  int depth = 0;
};
TalkRowIndex& TalkIndex() {
  static TalkRowIndex index;
  return index;
}

}  // namespace

// ---- talk rows

QuestTalkRows::Scope::Scope() {
  auto& index = TalkIndex();
  // Scopes may nest. The outer one takes depth from 0 to 1 and builds the index, an inner one goes
  // from 1 to 2 and returns; on the way out 2 to 1 keeps the index and 1 to 0 clears it.
  if (index.depth++ > 0) return;
  index.byGroup.clear();
  models::ForEachRow(TableManager::questPlayTalkTable(), [&](const auto& row) {
    index.byGroup[row->TALK_GROUP_INDEX].push_back(row);
  });
}

QuestTalkRows::Scope::~Scope() {
  auto& index = TalkIndex();
  if (--index.depth == 0) index.byGroup.clear();
}

// Appends to `out` without clearing it. Both ways give the rows in table order, which matters to
// callers that keep the first row of a step.
void QuestTalkRows::Collect(int64_t group, Rows& out) {
  const auto& index = TalkIndex();
  if (index.depth > 0) {
    if (const auto it = index.byGroup.find(group); it != index.byGroup.end())
      out.insert(out.end(), it->second.begin(), it->second.end());
    // While a Scope is live the index is complete, so a group not found has no rows and no scan
    // follows.
    return;
  }
  models::ForEachRow(TableManager::questPlayTalkTable(), [&](const auto& row) {
    if (row->TALK_GROUP_INDEX == group) out.push_back(row);
  });
}

// ---- talk

TalkQuest::TalkQuest(cQuestData* quest, int64_t playIndex, const std::string& objectiveStrKey) {
  Set(quest, playIndex, objectiveStrKey);
}

bool TalkQuest::Set(cQuestData* quest, int64_t playIndex, const std::string& objectiveStrKey) {
  questData = quest;
  index = playIndex;
  playdata = 0;
  state = STATE::Start;
  _hudTextStringKey = objectiveStrKey;
  QuestTalkRows::Rows rows;
  // A talk goal's play index doubles as the talk group whose rows it collects.
  QuestTalkRows::Collect(index, rows);
  // A repeated step keeps its first row, as adding to a map would.
  for (const auto& row : rows) _table.emplace(row->TALK_STEP, row);
  // Steps count from 1. False tells the caller that the group has no rows.
  if (!_table.empty()) SetStep(1);
  return !_table.empty();
}

// The step number is stored even when it has no row. The waypoint changes with each step found,
// but the target place and NPC change only when the row names a spawn point that exists; otherwise
// those of the step before remain.
void TalkQuest::SetStep(int32_t step) {
  _step = step;
  const auto it = _table.find(step);
  if (it == _table.end()) return;
  const auto& row = *it->second;
  _waypointTable = LoadWaypoint(row.WAYPOINT_INDEX);
  if (row.MOVE_SPAWN_INDEX < 1) return;
  const auto spawn = models::Row(TableManager::npcSpawnTable(), row.MOVE_SPAWN_INDEX);
  if (!spawn) return;
  _targetPos = {spawn->POS_X, spawn->POS_Y, spawn->POS_Z};
  _targetMap = spawn->MAP_INDEX;
  _targetSubMap = spawn->MAP_INDEX_SUB;
  _npcIndex = row.NPC_INDEX;
}

// Only a count of exactly 1 clears the goal; any other count puts it back to Start. The state is
// set before the event so that listeners already see a cleared goal, and each call with 1 raises
// the event again.
void baseDoingQuest::SetOneShotPlayData(int32_t count) {
  playdata = count;
  if (count == 1) {
    state = STATE::Clear;
    RaiseDoingQuestClear(questData, index);
  } else {
    state = STATE::Start;
  }
}

namespace {
std::string OneShotHudText(const std::string& key, bool clear) {
  const std::string text = TableManager::GetLocalizeString(key);
  // The finished text wraps the plain one: the localized objective is passed as the argument of
  // the shared finished line.
  return clear ? TableManager::GetLocalizeString("QUEST_HUD_HUNT_02", {text}) : text;
}
}  // namespace

// Going back to Start also drops the count. No state set here raises the clear event; that comes
// from SetPlayData.
void TalkQuest::SetState(STATE s) {
  state = s;
  if (s == STATE::Start) playdata = 0;
}

void TalkQuest::SetPlayData(int32_t count, bool /*isAcquireEvent*/) { SetOneShotPlayData(count); }

std::string TalkQuest::GetHudTextString() const { return OneShotHudText(_hudTextStringKey, IsClear()); }

std::string TalkQuest::GetHudCountString() const { return IsClear() ? "1 / 1" : "0 / 1"; }

bool TalkQuest::IsDoingTalkQuest(int64_t npcIndex) const {
  if (playdata >= 1) return false;
  // The NPC of any step in the group counts, not just that of the current step.
  for (const auto& [step, row] : _table)
    if (row->NPC_INDEX == npcIndex) return true;
  return false;
}

void TalkQuest::SetTalkComplete(int64_t playingTalkGroupIndex) {
  // Other talk groups ending are ignored. The own one goes through SetPlayData, so the clear event
  // is raised as well.
  if (playingTalkGroupIndex == index) SetPlayData(1, false);
}

// ---- the auto-move row of hunt, gather and content goals

void MovingDoingQuest::SetState(STATE s) {
  state = s;
  if (s == STATE::Start) playdata = 0;
}

void MovingDoingQuest::LoadMoveAndWaypoint(int64_t automoveIndex, int64_t waypointIndex) {
  if (automoveIndex > 0) _moveTable = models::Row(TableManager::questAutomoveTable(), automoveIndex);
  _waypointTable = LoadWaypoint(waypointIndex);
}

// With a target of 5, a count of 0 gives Start, 3 gives Doing, and 5 or 7 gives Clear. The count
// is kept uncapped, a lower one later takes the goal out of Clear, and each call at or above the
// target raises the event again.
void MovingDoingQuest::CountTowards(int32_t count, int32_t target) {
  playdata = count;
  if (count >= target) {
    state = STATE::Clear;
    RaiseDoingQuestClear(questData, index);
  } else {
    state = count >= 1 ? STATE::Doing : STATE::Start;
  }
}

// A zero vector stands for no move row or no spawn row, so it cannot be told apart from a real
// point at the origin.
engine::Vector3 MovingDoingQuest::GetTargetPos() const {
  if (!_moveTable) return {};
  const auto& m = *_moveTable;
  switch (m.SPAWN_TYPE) {
    case eQuestAutomoveSpawnType::NONE:
      // One of the three points (1 to 3), drawn anew each time so that players spread out.
      return m.GetPos(engine::Random::Range(0, 3) + 1);
    case eQuestAutomoveSpawnType::NPC:
      if (const auto r = models::Row(TableManager::npcSpawnTable(), m.SPAWN_INDEX)) return {r->POS_X, r->POS_Y, r->POS_Z};
      return {};
    case eQuestAutomoveSpawnType::GADGET_MEMORIAL:
      if (const auto r = models::Row(TableManager::gadgetMemorialTable(), m.SPAWN_INDEX)) return {r->POS_X, r->POS_Y, r->POS_Z};
      return {};
    case eQuestAutomoveSpawnType::GADGET_SPAWN:
      // Gadget spawns are looked up by map and spawn index together, unlike the NPC and memorial
      // rows, which need the spawn index alone.
      if (const auto r = models::Row(TableManager::gadgetSpawnTable(), m.MAP_INDEX, m.SPAWN_INDEX))
        return {r->POS_X, r->POS_Y, r->POS_Z};
      return {};
  }
  return {};
}

int64_t MovingDoingQuest::GetTargetMap() const { return _moveTable ? _moveTable->MAP_INDEX : 0; }

int32_t MovingDoingQuest::GetTargetSubMap() const { return _moveTable ? _moveTable->MAP_INDEX_SUB : 0; }

eQuestAutomoveSpawnType MovingDoingQuest::GetTargetMoveType() const {
  return _moveTable ? _moveTable->SPAWN_TYPE : eQuestAutomoveSpawnType::NONE;
}

// A move row without a map does not count as auto-move, even though GetTargetPos may still give a
// point for it.
bool MovingDoingQuest::IsAutoMove() const { return _moveTable && _moveTable->MAP_INDEX > 0; }

// ---- hunt

HuntQuest::HuntQuest(cQuestData* quest, int64_t playIndex) { Set(quest, playIndex, 0); }

bool HuntQuest::Set(cQuestData* quest, int64_t playIndex, int32_t count) {
  Init(quest, playIndex, count);
  _table = models::Row(TableManager::questPlayHuntTable(), index);
  if (!_table) return false;
  // SetPlayData does nothing without _table, so the row is loaded first. A count already at the
  // target raises the clear event here, before the monster, move and waypoint rows below are
  // loaded.
  SetPlayData(count, false);
  _monsterTable = models::Row(TableManager::monsterBasicTable(), _table->HUN_TARGET_IDX_01);
  LoadMoveAndWaypoint(_table->AUTOMOVE_INDEX, _table->WAYPOINT_INDEX);
  return true;
}

void HuntQuest::SetPlayData(int32_t count, bool /*isAcquireEvent*/) {
  if (!_table) return;
  CountTowards(count, _table->HUNT_COUNT_01);
}

std::string HuntQuest::_MonsterNameKey() const { return _monsterTable ? _monsterTable->MONSTER_NAME_STRKEY : std::string(); }

std::string HuntQuest::GetHudTextString() const {
  // Without its row the goal has nothing to show.
  if (!_table) return {};
  const std::string key = _MonsterNameKey();
  const std::string name = key.empty() ? std::string() : TableManager::GetLocalizeString(key);
  const bool clear = IsClear();
  const char* text = nullptr;
  // Types other than DUEL and DESTROY use the hunt texts. The finished hunt text is number 03
  // because 02 is the line that wraps a whole objective text for the other goals, while this one
  // takes just the monster's name.
  switch (_table->HUD_TEXT_TYPE) {
    case eQuestHUDTextType::DUEL: text = clear ? "QUEST_HUD_DUEL_02" : "QUEST_HUD_DUEL_01"; break;
    case eQuestHUDTextType::DESTROY: text = clear ? "QUEST_HUD_DESTROY_02" : "QUEST_HUD_DESTROY_01"; break;
    default: text = clear ? "QUEST_HUD_HUNT_03" : "QUEST_HUD_HUNT_01"; break;
  }
  return TableManager::GetLocalizeString(text, {name});
}

std::string HuntQuest::GetHudCountString() const {
  if (!_table) return {};
  const int32_t target = _table->HUNT_COUNT_01;
  // A cleared goal shows the target itself: 7 kills of 5 read as 5 / 5, and so does a goal set to
  // Clear by SetState with a lower count.
  return CountOf(IsClear() ? target : playdata, target);
}

bool HuntQuest::IsTarget(const tbl::cMonsterBasicTable_Record& monster) const {
  // A cleared hunt no longer claims its monster.
  return !IsClear() && _table && monster.MONSTER_INDEX == _table->HUN_TARGET_IDX_01;
}

eQuestDoningTargetType HuntQuest::GetTargetType() const {
  return _table ? _table->HUNT_TARGET_TYPE_01 : eQuestDoningTargetType::NONE;
}

int64_t HuntQuest::GetTargetIndex() const { return _table ? _table->HUN_TARGET_IDX_01 : 0; }

// ---- gather

GatherQuest::GatherQuest(cQuestData* quest, int64_t playIndex) { Set(quest, playIndex, 0); }

bool GatherQuest::Set(cQuestData* quest, int64_t playIndex, int32_t count) {
  Init(quest, playIndex, count);
  _table = models::Row(TableManager::questPlayGatherTable(), index);
  if (!_table) return false;
  SetPlayData(count, false);
  _itemTable = models::Row(TableManager::itemBasicTable(), _table->ITEM_INDEX_01);
  LoadMoveAndWaypoint(_table->AUTOMOVE_INDEX, _table->WAYPOINT_INDEX);
  return true;
}

void GatherQuest::SetPlayData(int32_t count, bool isAcquireEvent) {
  if (!_table) return;
  // Reports only the gain, so it must run before CountTowards overwrites playdata: going from 2 to
  // 5 reports 3. A count that stays or falls reports nothing, and Set passes false so that loading
  // saved progress is not shown as new items. Widening before the subtraction keeps it from
  // overflowing 32 bits.
  if (isAcquireEvent && count > playdata) {
    if (auto* bus = EventManager::inst())
      bus->OnItemAcquireEvent(_table->ITEM_INDEX_01, static_cast<int64_t>(count) - playdata, 0);
  }
  CountTowards(count, _table->ITEM_TARGET_COUNT_01);
}

// Without an item row there is no name to insert, so a general text is used; CHAR_COMPLETION items
// have a wording of their own.
std::string GatherQuest::NotClearText() const {
  if (!_itemTable) return TableManager::GetLocalizeString("QUEST_HUD_GATHER_01");
  const std::string name = TableManager::GetLocalizeString(_itemTable->ITEM_NAME_STRKEY);
  const bool completion = _itemTable->ITEM_TYPE_02 == eNetItemSubType::CHAR_COMPLETION;
  return TableManager::GetLocalizeString(completion ? "QUEST_HUD_GATHER_03" : "QUEST_HUD_GATHER_02", {name});
}

std::string GatherQuest::GetHudTextString() const {
  if (!_table) return {};
  const std::string text = NotClearText();
  return IsClear() ? TableManager::GetLocalizeString("QUEST_HUD_HUNT_02", {text}) : text;
}

std::string GatherQuest::GetHudCountString() const {
  if (!_table) return {};
  const int32_t target = _table->ITEM_TARGET_COUNT_01;
  return CountOf(IsClear() ? target : playdata, target);
}

bool GatherQuest::IsTarget(const tbl::cMonsterBasicTable_Record& monster) const {
  return !IsClear() && _table && _table->GATHER_TARGET_TYPE == eQuestDoningTargetType::MONSTER &&
         _table->GATHER_TARGET_INDEX == monster.MONSTER_INDEX;
}

bool GatherQuest::IsTarget(const tbl::cGadgetBasicTable_Record& gadget) const {
  // A cleared gadget goal still counts: the gadget keeps its mark.
  return _table && _table->GATHER_TARGET_TYPE == eQuestDoningTargetType::GADGET_OBJECT &&
         _table->GATHER_TARGET_INDEX == gadget.GADGET_INDEX;
}

eQuestDoningTargetType GatherQuest::GetTargetType() const {
  return _table ? _table->GATHER_TARGET_TYPE : eQuestDoningTargetType::NONE;
}

int64_t GatherQuest::GetTargetIndex() const { return _table ? _table->GATHER_TARGET_INDEX : 0; }

// Searches from the finder's position and reads GATHER_TARGET_INDEX as a monster index, whatever
// GATHER_TARGET_TYPE says. The result is empty without a row or a loaded zone.
ModelPawnRef GatherQuest::GetTargetMonsterDoingQuest(const ModelPawnRef& finder) const {
  auto& world = ModelServices::World();
  if (!_table || !world.HasZoneWorld()) return {};
  return world.FindNearbyTarget(ModelServices::Pawns().WorldPosition(finder), eQuestDoningTargetType::MONSTER,
                                _table->GATHER_TARGET_INDEX);
}

// ---- content

ContentQuest::ContentQuest(cQuestData* quest, int64_t playIndex, const std::string& /*objectiveStrKey*/) {
  Set(quest, playIndex);
}

// Takes no count, unlike the hunt and gather goals: progress starts at 0 and no clear event can
// come from here.
bool ContentQuest::Set(cQuestData* quest, int64_t playIndex) {
  questData = quest;
  index = playIndex;
  playdata = 0;
  state = STATE::Start;
  _table = models::Row(TableManager::questPlayContentTable(), index);
  if (!_table) return false;
  if (_table->CONTENT_TYPE != eQuestPlayContentType::NONE) {
    // The title comes from the instance of this value and difficulty together. If there is none,
    // the text key is left as it was, which is empty for a new goal.
    if (const auto instance =
            models::Row(TableManager::instanceBasicTable(), _table->CONTENT_VALUE, _table->CONTENT_DIFFICULTY_TYPE))
      _hudTextStringKey = instance->TITLE_STRKEY;
  } else {
    _hudTextStringKey = "QUEST_OBJECTIVE_MAIN_9999";
  }
  _waypointTable = LoadWaypoint(_table->WAYPOINT_INDEX);
  if (_table->AUTOMOVE_INDEX > 0) _moveTable = models::Row(TableManager::questAutomoveTable(), _table->AUTOMOVE_INDEX);
  return true;
}

void ContentQuest::SetPlayData(int32_t count, bool /*isAcquireEvent*/) { SetOneShotPlayData(count); }

std::string ContentQuest::GetHudTextString() const { return OneShotHudText(_hudTextStringKey, IsClear()); }

std::string ContentQuest::GetHudCountString() const {
  // A goal without a content type has no count to show; a missing row answers NONE too and ends
  // here.
  if (GetContentType() == eQuestPlayContentType::NONE) return {};
  return IsClear() ? "1 / 1" : "0 / 1";
}

eQuestPlayContentType ContentQuest::GetContentType() const {
  return _table ? _table->CONTENT_TYPE : eQuestPlayContentType::NONE;
}

}  // namespace VORN
