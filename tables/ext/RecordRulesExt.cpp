// Record rules that read other tables or the client state.
#include "framework/Extensions.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cMonsterDropEventTable.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tables/gen/cPioneerTable.h"
#include "tables/gen/cPlayListTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Slots are tried in the order given and the first of the wanted type wins, even if its value is
// 0. The result 0 can thus mean a missing type or a stored zero, and callers cannot tell them
// apart.
template <class T, class V>
int64_t FirstOfType(std::initializer_list<std::pair<T, V>> slots, T wanted) {
  for (const auto& [type, value] : slots)
    if (type == wanted) return value;
  return 0;
}

// Hours to add to UTC for local time; 0 when the system value table is not there.
int32_t ServiceTimeZone() {
  auto* values = TableManager::systemValueTable();
  return values ? values->GetInt32("SERVICE_TIME_ZONE", 0) : 0;
}

}  // namespace

namespace tbl {

int64_t cGadgetBasicTable_Record::RequireValue(eGadgetRequireType type_) const {
  return FirstOfType<eGadgetRequireType, int64_t>({{GADGET_REQUIRE_TYPE_01, GADGET_REQUIRE_VALUE_01},
                                                   {GADGET_REQUIRE_TYPE_02, GADGET_REQUIRE_VALUE_02},
                                                   {GADGET_REQUIRE_TYPE_03, GADGET_REQUIRE_VALUE_03},
                                                   {GADGET_REQUIRE_TYPE_04, GADGET_REQUIRE_VALUE_04}},
                                                  type_);
}

// Without an influence slot the value is 0, which IsTarget reads as no demand. Only the low half
// counts: 4294967298 (2^32 + 2) gives 2.
eNetInfluenceType cGadgetBasicTable_Record::INFLUENCE_TYPE() const {
  // The low 32 bits of an Int64, reinterpreted.
  return static_cast<eNetInfluenceType>(
      static_cast<int32_t>(static_cast<uint32_t>(RequireValue(eGadgetRequireType::INFLUENCE_TYPE))));
}

bool cGadgetBasicTable_Record::IsTarget(const TableCharacterPawn& charPawn) const {
  const int64_t actor = ACTOR_INDEX();
  // An actor index of 0 or less asks for no particular character.
  if (actor > 0 && actor != charPawn.TableIndex()) return false;
  const eNetInfluenceType influence = INFLUENCE_TYPE();
  // A demanded influence settles the matter by itself, so such a gadget can also accept a pawn
  // that is not the leader. Only without one must the pawn be a player and the leader.
  if (influence != eNetInfluenceType{}) return influence == charPawn.InfluenceType();
  return charPawn.IsPlayer() && charPawn.IsLeader();
}

bool cGadgetBasicTable_Record::CheckRequire(const TableCharacterPawn& charPawn) const {
  const int64_t level = REQUIRE_FAMILY_LEVEL();
  // A level of 0 or less asks for nothing. Reaching the level exactly is enough: with 10 demanded,
  // 9 fails and 10 goes on to the target check.
  if (level > 0 && static_cast<int64_t>(TableManager::Services().FamilyLevel()) < level) return false;
  return IsTarget(charPawn);
}

// The first value of the first TIME condition among the three slots, 0 when the instance has none.
int64_t cInstanceBasicTable_Record::ClearTime() const {
  return FirstOfType<eClearConditionType, int64_t>({{CLEAR_CONDITION_01, CLEAR_VALUE_01_01},
                                                    {CLEAR_CONDITION_02, CLEAR_VALUE_02_01},
                                                    {CLEAR_CONDITION_03, CLEAR_VALUE_03_01}},
                                                   eClearConditionType::TIME);
}

int64_t cInstanceBasicTable_Record::FailTime() const {
  return FirstOfType<eFailConditionType, int64_t>(
      {{FAIL_CONDITION_01, FAIL_VALUE_01_01}, {FAIL_CONDITION_02, FAIL_VALUE_02_01}, {FAIL_CONDITION_03, FAIL_VALUE_03_01}},
      eFailConditionType::TIME);
}

// Reads the same three slots as FailTime but looks for MONSTER_KILL, whose first value is the
// monster's index here.
int64_t cInstanceBasicTable_Record::FailKill_MonsterIndex() const {
  return FirstOfType<eFailConditionType, int64_t>(
      {{FAIL_CONDITION_01, FAIL_VALUE_01_01}, {FAIL_CONDITION_02, FAIL_VALUE_02_01}, {FAIL_CONDITION_03, FAIL_VALUE_03_01}},
      eFailConditionType::MONSTER_KILL);
}

const char* cMissionBasicTable_Record::GetDifficultyTypeIcon() const {
  switch (DIFFICULTY_TYPE) {
    case eMissionDifficultyType::NORMAL: return "SPR_Icon_Mission_Class_01";
    case eMissionDifficultyType::HARD: return "SPR_Icon_Mission_Class_02";
    // Any difficulty other than NORMAL and HARD shares this icon.
    default: return "SPR_Icon_Mission_Class_03";
  }
}

// Returns the requirement that is not met, and NONE when the way is free. With FAMILY_LEVEL and a
// value of 50, level 49 returns FAMILY_LEVEL and level 50 returns NONE.
eNetMapLimitKeyRequireType cMapLimitKeyTable_Record::IsRequire() const {
  TableServices& s = TableManager::Services();
  switch (REQUIRE_TYPE) {
    case eNetMapLimitKeyRequireType::BATTLE_POWER:
      return static_cast<int64_t>(s.FamilyBattlePower()) < REQUIRE_VALUE ? REQUIRE_TYPE : eNetMapLimitKeyRequireType::NONE;
    case eNetMapLimitKeyRequireType::FAMILY_LEVEL:
      return static_cast<int64_t>(s.FamilyLevel()) < REQUIRE_VALUE ? REQUIRE_TYPE : eNetMapLimitKeyRequireType::NONE;
    case eNetMapLimitKeyRequireType::QUEST:
      return s.IsHasClearQuest(REQUIRE_VALUE) ? eNetMapLimitKeyRequireType::NONE : REQUIRE_TYPE;
    // A requirement type not handled above does not block.
    default: return eNetMapLimitKeyRequireType::NONE;
  }
}

bool cContentsOpenTable_Record::IsOpenContents() const {
  TableServices& s = TableManager::Services();
  // Comes before the condition switch, so on such a server these two contents open whatever their
  // condition says.
  if (s.IsTestReviewServer() && (CONTENTS_INDEX == 2 || CONTENTS_INDEX == 18)) return true;
  switch (CONDITION_TYPE_01) {
    case eContentsOpenType::QUEST: return s.IsHasClearQuest(CONDITION_VALUE_01);
    case eContentsOpenType::FAMILY_LEVEL: return CONDITION_VALUE_01 <= static_cast<int64_t>(s.FamilyLevel());
    case eContentsOpenType::GUILD_LEVEL: return CONDITION_VALUE_01 <= static_cast<int64_t>(s.GuildLevel());
    // Decided by the table value alone; no state of the client is asked.
    case eContentsOpenType::SERVER_INTEGRATION: return CONDITION_VALUE_01 > 0;
    // A condition type without a case leaves the contents open.
    default: return true;
  }
}

runtime::DateTime cMonsterDropEventTable_Record::StartTime() const {
  return Arvelin::Extensions::ToDateTimeUtc(DATE_EVENT_START);
}
runtime::DateTime cMonsterDropEventTable_Record::EndTime() const { return Arvelin::Extensions::ToDateTimeUtc(DATE_EVENT_END); }
runtime::DateTime cMonsterDropEventTable_Record::StartLocalTime() const { return StartTime().AddHours(ServiceTimeZone()); }
runtime::DateTime cMonsterDropEventTable_Record::EndLocalTime() const { return EndTime().AddHours(ServiceTimeZone()); }

bool cMonsterDropEventTable_Record::IsOpened() const {
  const runtime::DateTime now = TableManager::Services().UtcNow();
  // Both ends are inclusive, so the event is still open at the exact moment of its end.
  return StartTime() <= now && EndTime() >= now;
}

int64_t cMonsterDropEventTable_Record::RemainTime() const {
  if (!IsOpened()) return 0;
  // With ticks of 100 ns this gives milliseconds: 2 seconds are 20,000,000 ticks and give 2000.
  return (EndTime() - TableManager::Services().UtcNow()).Ticks() / 10'000;
}

bool cMonsterDropEventTable_Record::IsOverlapTime(const cMonsterDropEventTable_Record& other) const {
  // Two periods overlap unless one starts after the other has ended. Periods that only touch count
  // as overlapping: 10:00 to 12:00 and 12:00 to 14:00 share 12:00.
  return !(StartTime() > other.EndTime() || EndTime() < other.StartTime());
}

int32_t cPioneerTable_Record::MaxLevel() const {
  auto* steps = TableManager::pioneerReinTable();
  const int64_t pioneer = PIONEER_INDEX;
  const auto rows = steps->FindAll([pioneer](const auto& r) { return r->PIONEER_INDEX == pioneer; });
  // The rows include one for level 0, hence one less than their number: 11 rows give level 10. A
  // pioneer without rows gives -1.
  return static_cast<int32_t>(rows.size()) - 1;
}

}  // namespace tbl

bool cPlayListTable::TryGetGroups(int64_t mapSoundIndex, std::vector<RecordPtr>& records) {
  // Searches the TableManager's play list table, not this object, and replaces the caller's vector
  // even when nothing is found.
  records = TableManager::playListTable()->FindAll(
      [mapSoundIndex](const RecordPtr& r) { return r->PLAYLIST_INDEX == mapSoundIndex; });
  return !records.empty();
}

// Three answers: -1 without a record, 0 when closed, 1 when open. Contents marked UPDATE are
// closed before any condition is looked at, even those the record itself would call open.
int32_t cContentsOpenTable::IsOpenContents(eContentsType type) const {
  RecordPtr r;
  if (!TryGetRecord(static_cast<int64_t>(type), r)) return -1;
  if (r->VIEW_TYPE == eViewType::UPDATE) return 0;
  return r->IsOpenContents() ? 1 : 0;
}

// Decides as IsOpenContents does, with -1 and 0 both becoming false, but also tells the player why
// the contents are closed. It opens a message, so code that only needs the state should call
// IsOpenContents.
bool cContentsOpenTable::CheckOpenContents(eContentsType type) const {
  RecordPtr r;
  if (!TryGetRecord(static_cast<int64_t>(type), r)) return false;
  TableServices& s = TableManager::Services();
  if (r->VIEW_TYPE == eViewType::UPDATE) {
    s.OpenMsg("ERRMSG_DUNGEON_NOT_OPEN_MENU", {});
    return false;
  }
  if (r->IsOpenContents()) return true;
  if (r->CONDITION_TYPE_01 == eContentsOpenType::FAMILY_LEVEL) {
    // The message takes the required level, not the current one.
    s.OpenMsg("ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL", {std::to_string(r->CONDITION_VALUE_01)});
    return false;
  }
  if (r->CONDITION_TYPE_01 == eContentsOpenType::QUEST) {
    auto* quests = TableManager::questBasicTable();
    cQuestBasicTable::RecordPtr quest;
    // If the quest cannot be found there is no title to show, so the contents stay closed without
    // a message.
    if (!quests || !quests->TryGetRecord(r->CONDITION_VALUE_01, quest)) return false;
    s.OpenMsg("ERRMSG_CONTENTS_LOCK_QUEST", {TableManager::GetLocalizeString(quest->QUEST_TITLE)});
    return false;
  }
  // Other unmet conditions, such as the guild level, are refused without a message.
  return false;
}

}  // namespace VORN
