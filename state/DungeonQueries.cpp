// The dungeon questions the HUD and the dungeon screens ask before they offer
// an action: first dungeon, previous difficulty, tickets, infinite-tower rounds.
#include <algorithm>

#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceDungeonTable.h"

namespace VORN {

// Only quests now in progress count here; a cleared one is asked for through IsHasClearQuest.
bool DataManager::IsHasPlayingQuest(int64_t questIndex) const {
  return _questDatas->CurPlayingQuestList().ContainsKey(questIndex);
}

// A requirement below 1 means the dungeon asks for no quest, so it counts as open at once. Without
// a first-dungeon row the answer is no.
bool DataManager::IsOpenFirstDungeonQuest() const {
  const auto& first = _instanceDungeonData->FirstDungeonTable;
  if (!first) return false;
  return first->REQUIRE_QUEST_INDEX_01 < 1 || IsHasClearQuest(first->REQUIRE_QUEST_INDEX_01);
}

// Checks the level alone. The quest condition is answered separately by IsOpenFirstDungeonQuest,
// so neither answer implies the other.
bool DataManager::IsOpenFirstDungeonFamilyLevel() const {
  const auto& first = _instanceDungeonData->FirstDungeonTable;
  return first && FamilyLevel() >= first->REQUIRE_LEVEL_MIN;
}

int32_t DataManager::GetClearVevirureRound(const tbl::cInstanceDungeonTable_Record& record) const {
  return GetVevirureRound(record.INSTANCE_INDEX, record.DIFFICULTY_TYPE);
}

int32_t DataManager::GetVevirureRound(int64_t instanceIndex, eNetMapDifficulty difficulty) const {
  // Rounds are kept per series, and the series key is the instance index without its last four
  // digits: 120001 and 120002 both divide down to 12 and share one entry.
  const auto* series = _instanceDungeonData->ClearVevirureList.Find(instanceIndex / 10000);
  if (!series) return 0;
  const auto* round = series->Find(difficulty);
  // A difficulty with no entry gives 0, just as an unknown series does, so a caller can't tell the
  // two apart.
  return round ? *round : 0;
}

bool DataManager::IsClearFrontDungeon(const tbl::cInstanceDungeonTable_Record& record) const {
  // Difficulties below HARD have no earlier one to clear, so they pass without an entry in
  // ClearDungeonList.
  if (record.DIFFICULTY_TYPE < eNetMapDifficulty::HARD) return true;
  const auto* cleared = _instanceDungeonData->ClearDungeonList.Find(record.INSTANCE_INDEX);
  // The stored difficulty opens itself, those below it and the next one up. With 1 stored,
  // difficulty 2 passes because 1 + 1 >= 2, while 3 fails. An instance with no entry fails from
  // HARD upwards.
  return cleared && static_cast<int32_t>(*cleared) + 1 >= static_cast<int32_t>(record.DIFFICULTY_TYPE);
}

// Walks the whole dungeon table and stops at the first row whose ticket is held. Only the first
// ticket column is looked at, so the bag tickets that IsHaveDungeonTicket also accepts don't count
// here.
bool DataManager::HaveTotalDungeonFreeTicket() const {
  const auto* dungeons = TableManager::InstanceDungeonTable();
  if (!dungeons || !dungeons->Records()) return false;
  for (const auto& entry : *dungeons->Records())
    if (entry.value && _inventoryData->GetNonInvenItemCnt(entry.value->TICKET_ITEM_INDEX_01) > 0) return true;
  return false;
}

// One ticket of any kind is enough. The first column is counted with GetNonInvenItemCnt and the
// other four with GetInvenItemCnt, so a ticket index moved between these columns is looked up in a
// different store.
bool DataManager::IsHaveDungeonTicket(const tbl::cInstanceDungeonTable_Record& record) const {
  if (_inventoryData->GetNonInvenItemCnt(record.TICKET_ITEM_INDEX_01) > 0) return true;
  const int64_t bagTickets[] = {record.TICKET_ITEM_INDEX_02, record.TICKET_ITEM_INDEX_03, record.TICKET_ITEM_INDEX_04,
                                record.TICKET_ITEM_INDEX_05};
  return std::any_of(std::begin(bagTickets), std::end(bagTickets),
                     [this](int64_t index) { return _inventoryData->GetInvenItemCnt(index) > 0; });
}

// The order decides which reason is reported: with neither a ticket nor the previous difficulty
// cleared, the result is INSTANCE_CHECK_NO_ITEM.
eNetResultType DataManager::IsJoinDungeon(const tbl::cInstanceDungeonTable_Record& record) const {
  if (!IsHaveDungeonTicket(record)) return eNetResultType::INSTANCE_CHECK_NO_ITEM;
  if (!IsClearFrontDungeon(record)) return eNetResultType::INSTANCE_CHECK_NOT_CLEAR_PREV;
  return eNetResultType::SUCCESS;
}

}  // namespace VORN

namespace VORN {

// Most buttons map to the content of the same name, but TEAM, DUNGEON and PVP lead to
// TEAM_SETTING, PARTY_DUNGEON and ARENA. A button without a case yields NONE, so a new one needs
// its own line here.
eContentsType DataManager::ConvertContentsType(ePanelBtnType button) {
  using B = ePanelBtnType;
  using C = eContentsType;
  switch (button) {
    case B::FAMILY_ABILITY: return C::FAMILY_ABILITY;
    case B::TEAM: return C::TEAM_SETTING;
    case B::CRAFT: return C::CRAFT;
    case B::PIONEER: return C::PIONEER;
    case B::SCOUT: return C::SCOUT;
    case B::AUCTION: return C::AUCTION;
    case B::MISSION: return C::MISSION;
    case B::ACHIEVEMENT: return C::ACHIEVEMENT;
    case B::GUILD: return C::GUILD;
    case B::PET: return C::PET;
    case B::COLLECTION: return C::COLLECTION;
    case B::EXPEDITION: return C::EXPEDITION;
    case B::RECRUIT: return C::RECRUIT;
    case B::DUNGEON: return C::PARTY_DUNGEON;
    case B::PVP: return C::ARENA;
    case B::BARON: return C::BARON;
    case B::CASHSHOP: return C::CASH_SHOP;
    case B::MAIL: return C::MAIL;
    case B::EVENT: return C::EVENT;
    case B::BATTLE_PASS: return C::BATTLE_PASS;
    case B::JUKEBOX: return C::JUKEBOX;
    default: return C::NONE;
  }
}

namespace {

// Both views point at string literals, which live as long as the program, so rows own nothing and
// can be constexpr.
struct WeaponPrefixRow {
  std::string_view kind;    // member name of eCostumeSubType
  std::string_view prefix;  // default weapon model; empty: the kind has none
};

// By member name, so a kind whose number the enumeration does not carry yet
// is still described here and found once it does.
constexpr WeaponPrefixRow kWeaponPrefixRows[] = {
    {"NONE", ""},
    {"ARMSHIELD", ""},
    {"BLUNT", "WPN_Blunt"},
    {"CANNON", "WPN_Cannon"},
    {"CONTROLLER", ""},
    {"CRESCENT", "WPN_Crescent"},
    {"CROSSBOW", "WPN_Crossbow"},
    {"CUBE", ""},
    {"DAGGER", "WPN_Dagger"},
    {"ELEMENTBRACELET", "WPN_ElementBracelet"},
    {"ETC", "WPN_Etc_GiltineScythe"},
    {"FIREBRACELET", "WPN_FireBracelet"},
    {"ICEBRACELET", "WPN_IceBracelet"},
    {"JAVELIN", ""},
    {"KNUCKLE", "WPN_Knuckle"},
    {"LANCE", "WPN_Lance"},
    {"LEGGUARD", "WPN_Legguard"},
    {"LIGHTNINGBRACELET", "WPN_LightningBracelet"},
    {"LUTE", "WPN_Lute"},
    {"MAINGAUCHE", "WPN_MainGauche"},
    {"PENDANT", "WPN_Pendant"},
    {"PISTOL", "WPN_Pistol"},
    {"POLEARM", "WPN_Polearm"},
    {"RAPIER", "WPN_Rapier"},
    {"RIFLE", "WPN_Rifle"},
    {"ROD", "WPN_Rod"},
    {"ROSARIO", "WPN_Rosario"},
    {"SABRE", "WPN_Sabre"},
    {"SHIELD", "WPN_Shield"},
    {"SHOTGUN", "WPN_Shotgun"},
    {"STAFF", "WPN_Staff"},
    {"SWORD", "WPN_Sword"},
    {"THSWORD", "WPN_THSword"},
    {"TONFA", "WPN_Tonfa"},
    {"TOOL", "WPN_Tool"},
};

}  // namespace

// Turns the value into its member name and leaves the lookup to the overload below. If two members
// share a value, the first one listed decides. A value with no member gives an empty string.
std::string DataManager::ConvertCostumeSubType(eCostumeSubType type) {
  for (const EnumMemberInfo& member : EnumInfo<eCostumeSubType>::Members())
    if (member.value == static_cast<int64_t>(type)) return ConvertCostumeSubType(member.name);
  return {};
}

// The match is exact, including case. An empty result means either a kind listed without a model,
// such as CUBE, or a kind that isn't listed at all.
std::string DataManager::ConvertCostumeSubType(std::string_view kind) {
  for (const WeaponPrefixRow& row : kWeaponPrefixRows)
    if (row.kind == kind) return std::string(row.prefix);
  return {};
}

eGradeFilterType DataManager::ConvertFilterGradeType(int32_t grade) {
  constexpr eGradeFilterType kByGrade[] = {eGradeFilterType::NORMAL, eGradeFilterType::MAGIC,
                                           eGradeFilterType::RARE,   eGradeFilterType::EPIC,
                                           eGradeFilterType::LEGENDARY, eGradeFilterType::MYTHIC};
  // Grades count from 1 and the array from 0: grade 1 reads entry 0, NORMAL, and grade 6 reads
  // entry 5, MYTHIC. The range test keeps 0 and 7 from reading outside the array, so its bound
  // must grow along with the array.
  return grade >= 1 && grade <= 6 ? kByGrade[grade - 1] : eGradeFilterType::NONE;
}

}  // namespace VORN
