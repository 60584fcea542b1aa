/*
 * Models one quest: its table rows, its goal records and its progress from QUEST_NONE through
 * acceptable, doing and completable to complete. Acquire flags collect the conditions for
 * accepting it, and when all are set the quest becomes acceptable. Server data then moves it on
 * through Setup, SetPlayDatas and SetupClear, while SetQuestState is the common gate that keeps
 * flags and goal records in line with the state. The remaining queries answer from the current
 * state and the first fitting goal.
 */
#include "state/models/cQuestData.h"

#include <array>

#include "framework/MyDebug.h"
#include "messages/c2s/Quest_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/models/ModelServices.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cWaypointTable.h"

namespace VORN {

namespace {

using QuestState = cQuestData::E_QUEST_STATE;

// The first word of acquireCheck once every condition is met.
constexpr int32_t kAllAcquired = static_cast<int32_t>(cQuestData::ACQUIRE_TYPE::TotalFlag);

// The order matters: position n belongs to the flag PrecedeQuest01 + n. A 0 means that slot asks
// for no quest.
std::array<int64_t, 5> PrecedeQuests(const tbl::cQuestAcquireTable_Record& a) {
  return {a.PRECEDE_QUEST_01, a.PRECEDE_QUEST_02, a.PRECEDE_QUEST_03, a.PRECEDE_QUEST_04, a.PRECEDE_QUEST_05};
}

}  // namespace

// The constructor only stores the row. Init does the lookups and builds the goals, so a quest is
// usable only after both steps.
std::shared_ptr<cQuestData> cQuestData::Create(BasicRecord basic) {
  auto quest = std::make_shared<cQuestData>(Token{}, std::move(basic));
  quest->Init();
  return quest;
}

cQuestData::cQuestData(Token, BasicRecord basic) : _basicTable(std::move(basic)) {}

void cQuestData::Init() {
  // The other quest tables are looked up by this same index. A missing row is logged, but the
  // quest is still built, which is why later methods test their row pointers.
  _index = _basicTable ? _basicTable->QUEST_INDEX : 0;
  _acquireTable = models::Row(TableManager::questAcquireTable(), _index);
  if (!_acquireTable) MyDebug::LogError(runtime::Format("QuestData.Init : Not Find questAcquireTable : {0}", {_index}));
  _textTable = models::Row(TableManager::questTextTable(), _index);
  if (!_textTable) MyDebug::LogError(runtime::Format("QuestData.Init : Not Find questTextTable : {0}", {_index}));
  _rewardTable = models::Row(TableManager::questRewardTable(), _index);
  if (!_rewardTable) MyDebug::LogError(runtime::Format("QuestData.Init : Not Find questRewardTable : {0}", {_index}));
  _missionTable = models::Row(TableManager::missionBasicTable(), _index);
  // Only mission quests must have a mission row; for other types its absence is normal and not
  // logged.
  if (!_missionTable && QuestType() == eQuestType::MISSION)
    MyDebug::LogError(runtime::Format("QuestData.Init : Not Find missionBasicTable : {0}", {_index}));
  if (_basicTable && _basicTable->COMPLETE_WAYPOINT_INDEX > 0)
    _completeWaypointTable = models::Row(TableManager::waypointTable(), _basicTable->COMPLETE_WAYPOINT_INDEX);
  _state = QuestState::QUEST_NONE;
  _endTime = 0;
  _clearCnt = 0;
  // Goals are built before the acquire flags are set, because InitAcquireQuest may make the quest
  // acceptable at once, and that moves every goal record to Start.
  SetDoingQeust();
  InitAcquireQuest();
}

// Each record sits in two lists, DoingQuests in goal order and one list for its type. Both share
// the same object, so a state set through one shows in the other. All lists are emptied first, so
// a second call does not double the goals.
void cQuestData::SetDoingQeust() {
  DoingQuests.clear();
  DoingTalkQuests.clear();
  DoingHuntQuests.clear();
  DoingGatherQuests.clear();
  DoingContentQuests.clear();
  if (!_basicTable) return;
  const auto& b = *_basicTable;
  const std::array<std::pair<eQuestPlayType, int64_t>, 5> goals = {{{b.PLAY_TYPE_01, b.QUEST_PLAY_INDEX_01},
                                                                    {b.PLAY_TYPE_02, b.QUEST_PLAY_INDEX_02},
                                                                    {b.PLAY_TYPE_03, b.QUEST_PLAY_INDEX_03},
                                                                    {b.PLAY_TYPE_04, b.QUEST_PLAY_INDEX_04},
                                                                    {b.PLAY_TYPE_05, b.QUEST_PLAY_INDEX_05}}};
  // Static, so that the reference handed to a record never points at a dead local when the quest
  // has no text row.
  static const Arvelin::RecordText kNoText;
  for (size_t n = 0; n < goals.size(); ++n) {
    const auto& [type, playIndex] = goals[n];
    const Arvelin::RecordText* objective = &kNoText;
    if (_textTable) {
      const Arvelin::RecordText* keys[] = {&_textTable->OBJECTIVE_STRKEY_01, &_textTable->OBJECTIVE_STRKEY_02,
                                   &_textTable->OBJECTIVE_STRKEY_03, &_textTable->OBJECTIVE_STRKEY_04,
                                   &_textTable->OBJECTIVE_STRKEY_05};
      // The text follows the table slot, not the position in DoingQuests. If slot 1 is TALK, slot
      // 2 keeps no record and slot 3 is CONTENT, the content goal is DoingQuests[1] but takes
      // OBJECTIVE_STRKEY_03.
      objective = keys[n];
    }
    switch (type) {
      case eQuestPlayType::TALK: {
        auto r = std::make_shared<TalkQuest>(this, playIndex, *objective);
        DoingQuests.push_back(r);
        DoingTalkQuests.push_back(r);
        break;
      }
      case eQuestPlayType::HUNT: {
        auto r = std::make_shared<HuntQuest>(this, playIndex);
        DoingQuests.push_back(r);
        DoingHuntQuests.push_back(r);
        break;
      }
      case eQuestPlayType::GATHER: {
        auto r = std::make_shared<GatherQuest>(this, playIndex);
        DoingQuests.push_back(r);
        DoingGatherQuests.push_back(r);
        break;
      }
      case eQuestPlayType::CONTENT: {
        auto r = std::make_shared<ContentQuest>(this, playIndex, *objective);
        DoingQuests.push_back(r);
        DoingContentQuests.push_back(r);
        break;
      }
      default:
        break;  // delivery and move goals keep no record
    }
  }
}

// A condition the row leaves at 0 counts as met from the start. With FAMILY_LEVEL 20,
// PRECEDE_QUEST_01 1001 and the rest 0, two flags stay open, FamilyLevel and PrecedeQuest01, and
// the two CheckAcquire methods set them later. Without an acquire row no flag is set here and the
// quest stays in QUEST_NONE.
void cQuestData::InitAcquireQuest() {
  if (!_acquireTable) return;
  const auto& a = *_acquireTable;
  using A = ACQUIRE_TYPE;
  if (a.FAMILY_LEVEL == 0) acquireCheck.On(static_cast<int>(A::FamilyLevel));
  const auto precede = PrecedeQuests(a);
  for (size_t n = 0; n < precede.size(); ++n)
    if (precede[n] == 0) acquireCheck.On(static_cast<int>(A::PrecedeQuest01) + static_cast<int>(n));
  if (a.VOLUME_INDEX == 0) acquireCheck.On(static_cast<int>(A::VolumeIndex));
  if (a.OBJECT_INDEX == 0) acquireCheck.On(static_cast<int>(A::ObjectIndex));
  if (_state == QuestState::QUEST_NONE) AcceptWhenAllAcquired();
}

// Returns whether all flags are set. Callers must first check that the state is QUEST_NONE, or a
// quest already being played would fall back to acceptable.
bool cQuestData::AcceptWhenAllAcquired() {
  const int32_t all[] = {kAllAcquired};
  if (!acquireCheck.IsAll(all)) return false;
  if (SetQuestState(QuestState::QUEST_CAN_ACCEPT)) RaiseStateEvent();
  return true;
}

void cQuestData::RaiseStateEvent() const {
  if (auto* bus = EventManager::inst()) bus->OnSetQuestStateEvent(_index, _state, QuestType());
}

// Returns true only when the state changed. It raises no event itself, so callers use the result
// to announce a change once, or ignore it when loading silently.
bool cQuestData::SetQuestState(E_QUEST_STATE s) {
  if (s == _state) return false;
  _state = s;
  // Going back to QUEST_NONE touches neither the acquire flags nor the goal records.
  if (s == QuestState::QUEST_NONE) return true;
  const int32_t all[] = {kAllAcquired};
  // Any later state implies the conditions were met, so all flags are filled in, even when the
  // server puts the quest straight into QUEST_DOING.
  acquireCheck.SetValue(all);
  switch (s) {
    case QuestState::QUEST_CAN_ACCEPT:
      for (auto& r : DoingQuests) r->SetState(baseDoingQuest::STATE::Start);
      break;
    case QuestState::QUEST_CAN_COMPLETE:
      _isChangeDoingState = true;
      for (auto& r : DoingQuests) r->SetState(baseDoingQuest::STATE::Clear);
      break;
    case QuestState::QUEST_COMPLETE:
      for (auto& r : DoingQuests) r->SetState(baseDoingQuest::STATE::Clear);
      break;
    default:
      // QUEST_DOING leaves the records as they are; their progress comes from ApplyPlayData.
      break;
  }
  return true;
}

void cQuestData::ApplyPlayData(std::span<const int32_t> values, bool isAcquireEvent) {
  // Values match the records by position; extra values and extra records are left alone.
  for (size_t i = 0; i < values.size() && i < DoingQuests.size(); ++i) DoingQuests[i]->SetPlayData(values[i], isAcquireEvent);
}

// A quest without goal records counts as completable, since nothing is left to clear.
bool cQuestData::IsCanComplete() const {
  for (const auto& r : DoingQuests)
    if (!r->IsClear()) return false;
  return true;
}

void cQuestData::Setup(const NetPacket::sNetQuestPlayInfoT& info) {
  // Takes in a stored quest without raising a state event. The state is set before the play data,
  // so the values land on records already prepared for it.
  _endTime = info.EndTime;
  if (info.IsComplete) {
    SetQuestState(QuestState::QUEST_CAN_COMPLETE);
    _isChangeDoingState = false;  // already completable: nothing to animate
  } else {
    SetQuestState(QuestState::QUEST_DOING);
  }
  ApplyPlayData(info.PlayData.Items(), false);
  // If the reply was already complete, the state does not change and _isChangeDoingState stays
  // false. Coming from QUEST_DOING with all goals cleared, the flag is raised.
  if (IsCanComplete()) SetQuestState(QuestState::QUEST_CAN_COMPLETE);
}

// A push that leaves goals open raises the progress event. The one that clears the last goal
// raises the state event instead.
void cQuestData::SetPlayDatas(const NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT& push) {
  ApplyPlayData(push.CurValue.Items(), true);
  if (!IsCanComplete()) {
    if (auto* bus = EventManager::inst()) bus->OnQuestUpdatePlayDatas(_index);
    return;
  }
  // A further push for a quest that is already completable stops here, so the state event is not
  // repeated.
  if (!SetQuestState(QuestState::QUEST_CAN_COMPLETE)) return;
  RaiseStateEvent();
  auto& world = ModelServices::World();
  if (world.HasZoneWorld()) world.ClearInteractionList();
}

void cQuestData::SetupClear(uint8_t count) {
  _endTime = 0;
  // The count replaces the held one and is not added to it.
  _clearCnt = count;
  // A quest being played again keeps its state and only takes the count.
  if (_state != QuestState::QUEST_DOING && _state != QuestState::QUEST_CAN_COMPLETE) SetQuestState(QuestState::QUEST_COMPLETE);
}

// True means the quest became acceptable in this call. With FAMILY_LEVEL 20, level 19 sets
// nothing; level 20 sets the flag, but the result is still false while another condition is open.
// A requirement of 0 was already met in InitAcquireQuest and needs no check.
bool cQuestData::CheckAcquirePrecedeFamilyLevel(int32_t familyLevel) {
  if (!_acquireTable || _state != QuestState::QUEST_NONE || _acquireTable->FAMILY_LEVEL == 0) return false;
  if (familyLevel >= _acquireTable->FAMILY_LEVEL) acquireCheck.On(static_cast<int>(ACQUIRE_TYPE::FamilyLevel));
  return AcceptWhenAllAcquired();
}

bool cQuestData::CheckAcquirePrecedeQuest(int64_t questIndex) {
  if (!_acquireTable || _state != QuestState::QUEST_NONE) return false;
  const auto precede = PrecedeQuests(*_acquireTable);
  // All five slots are compared without stopping at a match, so a quest named in two slots sets
  // both flags.
  for (size_t n = 0; n < precede.size(); ++n)
    if (precede[n] == questIndex)
      acquireCheck.On(static_cast<int>(ACQUIRE_TYPE::PrecedeQuest01) + static_cast<int>(n));
  return AcceptWhenAllAcquired();
}

bool cQuestData::HaveAcquirePrecedeQuest(int64_t questIndex) const {
  if (!_acquireTable) return false;
  for (int64_t q : PrecedeQuests(*_acquireTable))
    if (q == questIndex) return true;
  return false;
}

void cQuestData::SetTalkComplete(int64_t playingTalkGroupIndex) {
  for (auto& r : DoingTalkQuests) r->SetTalkComplete(playingTalkGroupIndex);
  // The state is changed only if every goal is clear, and the event follows only a real change, so
  // repeating a finished talk stays silent.
  if (IsCanComplete() && SetQuestState(QuestState::QUEST_CAN_COMPLETE)) RaiseStateEvent();
}

// Picks the first unfinished goal in table order, or null when all are clear. The pointer is owned
// by DoingQuests and must not be kept past a rebuild of the goals.
IDoingQuest* cQuestData::GetDoingAutoMoveData() const {
  for (const auto& r : DoingQuests)
    if (!r->IsClear()) return r.get();
  return nullptr;
}

// While the quest can be accepted or completed, the target is the spawn point of the NPC to visit;
// while it is being done, the first unfinished goal supplies it. pos and mapIndex are written only
// when the result is true.
bool cQuestData::GetTargetPosMap(engine::Vector3& pos, int64_t& mapIndex) const {
  if (!_basicTable) return false;
  if (_state == QuestState::QUEST_CAN_ACCEPT || _state == QuestState::QUEST_CAN_COMPLETE) {
    const int64_t key = _state == QuestState::QUEST_CAN_ACCEPT ? _basicTable->START_MOVE_INDEX : _basicTable->COMPLETE_MOVE_INDEX;
    if (key < 1) return false;
    const auto spawn = models::Row(TableManager::npcSpawnTable(), key);
    if (!spawn) return false;
    pos = {spawn->POS_X, spawn->POS_Y, spawn->POS_Z};
    mapIndex = spawn->MAP_INDEX;
    return true;
  }
  if (_state != QuestState::QUEST_DOING) return false;
  const IDoingQuest* move = GetDoingAutoMoveData();
  // Only the first unfinished goal is asked. If it has no auto move, later goals are not tried.
  if (!move || !move->IsAutoMove()) return false;
  pos = move->GetTargetPos();
  mapIndex = move->GetTargetMap();
  return true;
}

// An acceptable quest has no waypoint; a completable one uses the row loaded in Init, which is
// null if the table names none.
WaypointRecord cQuestData::GetWaypointTable() const {
  if (_state == QuestState::QUEST_CAN_COMPLETE) return _completeWaypointTable;
  if (_state == QuestState::QUEST_DOING) {
    const IDoingQuest* move = GetDoingAutoMoveData();
    return move ? move->WaypointTable() : nullptr;
  }
  return nullptr;
}

bool cQuestData::IsRemote() const {
  if (!_basicTable) return false;
  // A COMPLETE_INDEX of 0 means there is no one to return to, so the quest can be finished from
  // anywhere.
  if (_state == QuestState::QUEST_CAN_COMPLETE) return _basicTable->COMPLETE_INDEX == 0;
  if (_state == QuestState::QUEST_CAN_ACCEPT)
    return _basicTable->START_TYPE == eQuestStartType::NONE || _basicTable->START_TYPE == eQuestStartType::REMOTE;
  return false;
}

bool cQuestData::IsStartNPCQuest(int64_t npcIndex) const {
  return _basicTable && _basicTable->START_TYPE == eQuestStartType::NPC && _basicTable->START_INDEX == npcIndex;
}

bool cQuestData::IsDoingTalkQuest(int64_t npcIndex) const {
  if (_state != QuestState::QUEST_DOING) return false;
  for (const auto& r : DoingTalkQuests)
    if (r->IsDoingTalkQuest(npcIndex)) return true;
  return false;
}

bool cQuestData::IsCompleteNPCQuest(int64_t npcIndex) const {
  // Also matches while the goals are still open, so a true result does not mean the quest can be
  // handed in yet.
  return (_state == QuestState::QUEST_DOING || _state == QuestState::QUEST_CAN_COMPLETE) && CompleteIndex() == npcIndex;
}

IDoingTalkQuest* cQuestData::GetDoingTalkQuest() const {
  if (_state != QuestState::QUEST_DOING) return nullptr;
  for (const auto& r : DoingTalkQuests)
    if (auto* doing = r->GetDoingTalkQuest()) return doing;
  return nullptr;
}

IDoingContentQuest* cQuestData::GetDoingContentQuest() const {
  if (_state != QuestState::QUEST_DOING) return nullptr;
  for (const auto& r : DoingContentQuests)
    if (auto* doing = r->GetDoingContentQuest()) return doing;
  return nullptr;
}

// Gather goals are searched before hunt goals, and cleared ones are skipped. isGadget selects
// which gather targets count; hunt goals are considered only when it is false. Unlike
// GetTargetPosMap, both outputs are always written, as NONE and 0 when nothing fits. The quest
// state is not checked here.
bool cQuestData::GetDoingTarget(eQuestDoningTargetType& type, int64_t& index, bool isGadget) const {
  for (const auto& g : DoingGatherQuests) {
    if (g->IsClear()) continue;
    if ((g->GetTargetType() == eQuestDoningTargetType::GADGET_OBJECT) != isGadget) continue;
    type = g->GetTargetType();
    index = g->GetTargetIndex();
    return true;
  }
  if (!isGadget) {
    for (const auto& h : DoingHuntQuests) {
      if (h->IsClear()) continue;
      type = h->GetTargetType();
      index = h->GetTargetIndex();
      return true;
    }
  }
  type = eQuestDoningTargetType::NONE;
  index = 0;
  return false;
}

// This and the two gather checks below answer false outside QUEST_DOING, so a completable quest no
// longer claims its targets.
bool cQuestData::IsHuntingMonster(const tbl::cMonsterBasicTable_Record& monster) const {
  if (_state != QuestState::QUEST_DOING) return false;
  for (const auto& h : DoingHuntQuests)
    if (h->IsTarget(monster)) return true;
  return false;
}

bool cQuestData::IsGatherMonster(const tbl::cMonsterBasicTable_Record& monster) const {
  if (_state != QuestState::QUEST_DOING) return false;
  for (const auto& g : DoingGatherQuests)
    if (g->IsTarget(monster)) return true;
  return false;
}

bool cQuestData::IsGhatherGadget(const tbl::cGadgetBasicTable_Record& gadget) const {
  if (_state != QuestState::QUEST_DOING) return false;
  for (const auto& g : DoingGatherQuests)
    if (g->IsTarget(gadget)) return true;
  return false;
}

std::string cQuestData::GetQuestTypeAndName() const { return _basicTable ? _basicTable->GetQuestTypeAndName() : std::string(); }

int64_t cQuestData::MapIndex() const { return _basicTable ? _basicTable->QUEST_MAP_INDEX : 0; }

int64_t cQuestData::MissionMapIndex() const { return _missionTable ? _missionTable->MISSION_MAP_INDEX : 0; }

int64_t cQuestData::CompleteIndex() const { return _basicTable ? _basicTable->COMPLETE_INDEX : 0; }

eQuestStartType cQuestData::StartType() const { return _basicTable ? _basicTable->START_TYPE : eQuestStartType::NONE; }

int64_t cQuestData::StartIndex() const { return _basicTable ? _basicTable->START_INDEX : 0; }

// Without a basic row the type falls back to MAIN, so Init does not report a missing mission row
// for such a quest.
eQuestType cQuestData::QuestType() const { return _basicTable ? _basicTable->QUEST_TYPE : eQuestType::MAIN; }

}  // namespace VORN
