/*
 * Keeps the table registries, the maps derived from them and the outcome of the latest load in one
 * State object. On the usual path LoadPatchTables awaits Load, which empties the tables and
 * requests the asset; the asset's callback passes the bytes to Load_Table, and afterwards the
 * enumeration, text and custom maps are built. Client tables load apart from this, each through
 * its own routine. Load_Table stores a read error in its result instead of throwing it, so callers
 * must ask for the outcome. Text lookups fall back to the key while no string table is registered.
 */
#include "tables/TableManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/TextAsset.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "runtime/LargeBlock.h"
#include "tables/TableExceptions.h"
#include "tables/ext/LocalizedText.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cStringTable.h"

namespace VORN {

namespace {

// Everything the static methods share. The registries are made by EnsureInitialized, while the
// maps start empty and wait for their builders. Replacing the whole object, as ResetForTests does,
// is therefore enough to return to the starting state.
struct State {
  bool initialized = false;
  std::shared_ptr<TableRegistry> clientTables;
  // Null after ClearPatchTables. EnsureInitialized does not fill it again, because its flag is
  // still set; InitPatchTables, Load or Load_Table does.
  std::shared_ptr<TableRegistry> patchTables;
  // The derived maps hold shared pointers to records, so a record listed here lives on after its
  // table was cleared, until the map lets go of it too.
  runtime::Dictionary<int32_t, runtime::Dictionary<int32_t, TableManager::RecordList<tbl::cFamilyAbilityTable_Record>>>
      customFamilyAbilityTables;
  runtime::Dictionary<int64_t, runtime::Dictionary<int16_t, std::shared_ptr<tbl::cFamilyAbilityLevelTable_Record>>>
      customFamilyAbilityLevelTables;
  runtime::Dictionary<int64_t, TableManager::RecordList<tbl::cWaypointTable_Record>> customWayPointTables;
  runtime::Dictionary<int32_t, int64_t> turorialRequiredPlayingQuestIndexes;
  runtime::Dictionary<int64_t, Types::eTutorialSaveType> tutorialRequiredPlayingQuestIndexes1;
  runtime::Dictionary<int32_t, int64_t> tutorialRequiredCompleteQuestIndexes;
  runtime::Dictionary<int64_t, Types::eTutorialSaveType> tutorialRequiredCompleteQuestIndexes1;
  int64_t tutorialRequiredStanceHeroIndex = 0;
  std::vector<int64_t> mainMapIndexList;
  runtime::Dictionary<int64_t, TableManager::RecordList<tbl::cItemBasicTable_Record>> itemSetEffectList;
  runtime::Dictionary<int64_t, TableManager::RecordList<tbl::cItemBasicTable_Record>> itemSetUniqueEffectList;
  runtime::Dictionary<eShopCategoryType, TableManager::RecordList<tbl::cShopBasicTable_Record>> customCashShopBasicTable;
  runtime::Dictionary<int64_t, std::vector<TableManager::sTableKeyPair>> itemCollectionRecords;
  runtime::Dictionary<int64_t, TableManager::RecordList<tbl::cMonsterCollectionTable_Record>> monsterCollectionRecords;
  TableManager::ItemDropMap itemDrops;
  runtime::Dictionary<int64_t, std::vector<int64_t>> itemCraftInfoTables;
  // The map is the sole owner of each list; a plain pointer taken from it ends with
  // ReleaseCustomTables.
  runtime::Dictionary<int64_t, std::unique_ptr<TableManager::NpcList>> npcAppearDataDic;
  runtime::Dictionary<int64_t, runtime::Dictionary<int32_t, TableManager::RecordList<tbl::cHeroGrowTable_Record>>>
      customHeroGrowTable;
  runtime::Dictionary<int64_t, std::shared_ptr<tbl::cCollectionBasicTable_Record>> customBasicCollectionTableItem;
  runtime::Dictionary<int64_t, std::shared_ptr<tbl::cCollectionBasicTable_Record>> customBasicCollectionTableMonster;
  runtime::Dictionary<int64_t, runtime::Dictionary<int64_t, std::shared_ptr<tbl::cMonsterGrowTable_Record>>>
      customMonsterGrowTable;
  runtime::Dictionary<int64_t, TableManager::RecordList<tbl::cItemBasicTable_Record>> customAuctionTapItemRecords;
  eNetGradeType maxPetGradeType = eNetGradeType::NONE;
  runtime::Dictionary<eNetItemSubType, eNetEquipType> itemSubTypeToEquipType;
  runtime::Dictionary<eNetEquipType, eNetItemSubType> equipTypeToItemSubType;
  runtime::Dictionary<std::string, eNetItemSubType> stringToItemSubType;
  runtime::Dictionary<std::string, eNetCurrencyType> currencyType;
  runtime::Dictionary<eNetGradeType, std::string> gradeColorString;
  runtime::Dictionary<eItemType, std::string> itemTypeString;
  runtime::Dictionary<eNetItemSubType, std::string> itemSubTypeString;
  runtime::Dictionary<eNetGradeType, std::string> itemGradeTypeString;
  runtime::Dictionary<eNetMapDifficulty, std::string> dungeonDifficultyTypeString;
  // Set only when a whole stream, item-drop section included, was read. It lets
  // IsLoadedPatchTables answer without asking each table.
  bool patchLoaded = false;
  PatchLoadResult last;
  std::shared_ptr<TableServices> services;
  // The display language: Indonesian, the client state's answer, until it sets one.
  eLanguageType language = eLanguageType::ID_ID;
};

// Members of an enumeration in ascending order of value.
template <class E>
std::vector<EnumMemberInfo> Ascending() {
  auto m = EnumInfo<E>::Members();
  std::vector<EnumMemberInfo> out(m.begin(), m.end());
  // Sorts a copy; members with equal values keep the order in which Members lists them.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
  return out;
}

// The state is built on the first call, so code that runs during static initialisation can use it
// as well. Its address stays the same for the whole process, even across ResetForTests, which
// assigns into it.
State& S() {
  static State state;
  return state;
}

}  // namespace

void TableManager::EnsureInitialized() {
  State& s = S();
  if (s.initialized) return;
  // Raised before the registries are created, so a call that comes back here during their creation
  // returns at once instead of recursing.
  s.initialized = true;
  s.clientTables = CreateClientTables();
  s.patchTables = CreatePatchTables();
}

void TableManager::ResetForTests() {
  // This also drops the services and the language setting. The generation must move afterwards: a
  // cache such as KeptByGeneration would otherwise go on serving values read from the discarded
  // tables.
  S() = State{};
  Arvelin::TableChanged();
}

// Passing null brings the neutral answers back.
void TableManager::SetServices(std::shared_ptr<TableServices> services) { S().services = std::move(services); }

TableServices& TableManager::Services() {
  static TableServices neutral;
  // The reference is good only while the services object lives, so it should not be kept across a
  // call to SetServices or ResetForTests.
  return S().services ? *S().services : neutral;
}

// Returns the state's own pointer by reference: it turns null under the caller when
// ClearPatchTables runs. Copy it to keep the registry alive, as LoadClientTables does with the
// client one.
const std::shared_ptr<TableRegistry>& TableManager::PatchTables() {
  EnsureInitialized();
  return S().patchTables;
}

const std::shared_ptr<TableRegistry>& TableManager::ClientTables() {
  EnsureInitialized();
  return S().clientTables;
}

TableManager::ItemDropMap& TableManager::_itemDropInfoTables() {
  EnsureInitialized();
  return S().itemDrops;
}

const PatchLoadResult& TableManager::LastPatchLoadResult() { return S().last; }

// These four maps need no registry, so they are returned without EnsureInitialized; they are empty
// until CreateEnumDictionary has run.
runtime::Dictionary<eNetItemSubType, eNetEquipType>& TableManager::itemSubTypeToEquipType() {
  return S().itemSubTypeToEquipType;
}
runtime::Dictionary<eNetEquipType, eNetItemSubType>& TableManager::equipTypeToItemSubType() {
  return S().equipTypeToItemSubType;
}
runtime::Dictionary<std::string, eNetItemSubType>& TableManager::stringToItemSubType() {
  return S().stringToItemSubType;
}
runtime::Dictionary<std::string, eNetCurrencyType>& TableManager::currencyType() { return S().currencyType; }

// The static fields, each created with the class on first use.
#define VORN_TABLE_MANAGER_FIELD(name, field) \
  decltype(State::field)& TableManager::name() { \
    EnsureInitialized();                        \
    return S().field;                           \
  }
// The first argument names the accessor, the second the State field; they differ in places, as
// _itemCraftInfoTables does. The return type is taken from the field, so a field whose type
// differs from the header's declaration does not compile. Callers get a reference and change the
// state itself.
VORN_TABLE_MANAGER_FIELD(customFamilyAbilityTables, customFamilyAbilityTables)
VORN_TABLE_MANAGER_FIELD(customFamilyAbilityLevelTables, customFamilyAbilityLevelTables)
VORN_TABLE_MANAGER_FIELD(customWayPointTables, customWayPointTables)
VORN_TABLE_MANAGER_FIELD(turorialRequiredPlayingQuestIndexes, turorialRequiredPlayingQuestIndexes)
VORN_TABLE_MANAGER_FIELD(tutorialRequiredPlayingQuestIndexes1, tutorialRequiredPlayingQuestIndexes1)
VORN_TABLE_MANAGER_FIELD(tutorialRequiredCompleteQuestIndexes, tutorialRequiredCompleteQuestIndexes)
VORN_TABLE_MANAGER_FIELD(tutorialRequiredCompleteQuestIndexes1, tutorialRequiredCompleteQuestIndexes1)
VORN_TABLE_MANAGER_FIELD(tutorialRequiredStanceHeroIndex, tutorialRequiredStanceHeroIndex)
VORN_TABLE_MANAGER_FIELD(mainMapIndexList, mainMapIndexList)
VORN_TABLE_MANAGER_FIELD(itemSetEffectList, itemSetEffectList)
VORN_TABLE_MANAGER_FIELD(itemSetUniqueEffectList, itemSetUniqueEffectList)
VORN_TABLE_MANAGER_FIELD(customCashShopBasicTable, customCashShopBasicTable)
VORN_TABLE_MANAGER_FIELD(itemCollectionRecords, itemCollectionRecords)
VORN_TABLE_MANAGER_FIELD(monsterCollectionRecords, monsterCollectionRecords)
VORN_TABLE_MANAGER_FIELD(_itemCraftInfoTables, itemCraftInfoTables)
VORN_TABLE_MANAGER_FIELD(npcAppearDataDic, npcAppearDataDic)
VORN_TABLE_MANAGER_FIELD(customHeroGrowTable, customHeroGrowTable)
VORN_TABLE_MANAGER_FIELD(customBasicCollectionTableItem, customBasicCollectionTableItem)
VORN_TABLE_MANAGER_FIELD(customBasicCollectionTableMonster, customBasicCollectionTableMonster)
VORN_TABLE_MANAGER_FIELD(customMonsterGrowTable, customMonsterGrowTable)
VORN_TABLE_MANAGER_FIELD(customAuctionTapItemRecords, customAuctionTapItemRecords)
VORN_TABLE_MANAGER_FIELD(_MaxPetGradeType, maxPetGradeType)
VORN_TABLE_MANAGER_FIELD(gradeColorString, gradeColorString)
VORN_TABLE_MANAGER_FIELD(itemTypeString, itemTypeString)
VORN_TABLE_MANAGER_FIELD(itemSubTypeString, itemSubTypeString)
VORN_TABLE_MANAGER_FIELD(itemGradeTypeString, itemGradeTypeString)
VORN_TABLE_MANAGER_FIELD(dungeonDifficultyTypeString, dungeonDifficultyTypeString)
#undef VORN_TABLE_MANAGER_FIELD

void TableManager::CreateEnumDictionary() {
  // Links the two enumerations by member name, since their values need not agree. If a name has
  // value 3 as equip type and 7 as sub type, the first map gets 7 to 3 and the second 3 to 7.
  State& s = S();
  const auto subTypes = Ascending<eNetItemSubType>();
  s.itemSubTypeToEquipType.Clear();
  for (const auto& equip : Ascending<eNetEquipType>()) {
    auto sub = std::find_if(subTypes.begin(), subTypes.end(), [&](const auto& m) { return m.name == equip.name; });
    // Every equip type must have a sub type of the same name. The reverse is not required: a sub
    // type without an equip type is just left out of equipTypeToItemSubType below.
    if (sub == subTypes.end())
      throw runtime::ArgumentException("no item sub type named " + std::string(equip.name));
    s.itemSubTypeToEquipType.Add(static_cast<eNetItemSubType>(sub->value), static_cast<eNetEquipType>(equip.value));
  }
  s.equipTypeToItemSubType.Clear();
  s.stringToItemSubType.Clear();
  // Runs after the first map is complete, because the reverse map is filled by looking each sub
  // type up in it.
  for (const auto& sub : subTypes) {
    const auto subType = static_cast<eNetItemSubType>(sub.value);
    if (const eNetEquipType* equip = s.itemSubTypeToEquipType.Find(subType)) s.equipTypeToItemSubType.Add(*equip, subType);
    s.stringToItemSubType.Add(std::string(sub.name), subType);
  }
  s.currencyType.Clear();
  for (const auto& c : Ascending<eNetCurrencyType>())
    s.currencyType.Add(std::string(c.name), static_cast<eNetCurrencyType>(c.value));
}

void TableManager::InitPatchTables() {
  EnsureInitialized();
  // The former registry is freed here unless someone still shares it, so table pointers fetched
  // earlier must be fetched again.
  S().patchTables = CreatePatchTables();
  S().patchLoaded = false;
}

void TableManager::ClearPatchTables() {
  EnsureInitialized();
  State& s = S();
  if (!s.patchTables) return;
  // The tables are emptied before the registry drops them, and the registry before its pointer is
  // reset, so a holder of a registry copy does not go on reading old rows. Afterwards the typed
  // properties return null.
  for (const auto& e : *s.patchTables) e.table->Clear();
  s.patchTables->Clear();
  s.patchTables.reset();
  s.patchLoaded = false;
}

bool TableManager::IsLoadedPatchTables() {
  EnsureInitialized();
  State& s = S();
  if (!s.patchTables) return false;
  if (s.patchLoaded) return true;
  // Without a complete stream load the tables are asked one by one; a single one that is not
  // loaded makes the answer false, and an empty registry counts as loaded.
  for (const auto& e : *s.patchTables)
    if (!e.table->IsLoaded()) return false;
  return true;
}

// Reads items, then groups by kind, then entries, and merges them into the map: an item or kind
// that is already there gets the new entries appended. Reading the same section twice therefore
// doubles its entries. A count of zero or below reads nothing. What was merged before an exception
// stays in the map.
void TableManager::ReadItemDropSection(runtime::BinaryReader& reader) {
  ItemDropMap& drops = S().itemDrops;
  const int32_t items = reader.ReadInt32();
  for (int32_t i = 0; i < items; ++i) {
    const int64_t itemIndex = reader.ReadInt64();
    std::shared_ptr<ItemDropGroups> groups = drops.Share(itemIndex);
    // The new group map goes into the drop map before it is filled; both hold the same object, so
    // later additions show in the map.
    if (!groups) {
      groups = std::make_shared<ItemDropGroups>();
      drops.TryAdd(itemIndex, groups);
    }
    const int32_t groupCount = reader.ReadInt32();
    for (int32_t g = 0; g < groupCount; ++g) {
      const auto kind = static_cast<eItemDropInfoType>(reader.ReadInt32());
      std::shared_ptr<std::vector<cItemDropInfoData>> entries = groups->Share(kind);
      if (!entries) {
        entries = std::make_shared<std::vector<cItemDropInfoData>>();
        groups->TryAdd(kind, entries);
      }
      // The count comes from the stream, so the reservation is capped by the bytes that are left:
      // a count of 1000000 with 220 bytes remaining reserves room for 10 more entries, not a
      // million. The cap limits only the reservation; the loop still goes by the count.
      const int32_t count = reader.ReadInt32();
      // An entry takes at least 4 + 8 + 8 + 1 + 1 bytes.
      if (count > 0) entries->reserve(entries->size() + std::min<size_t>(count, reader.Remaining() / 22));
      for (int32_t n = 0; n < count; ++n) {
        cItemDropInfoData d;
        d.Type = static_cast<eItemDropInfoDataType>(reader.ReadInt32());
        d.value1 = reader.ReadInt64();
        d.value2 = reader.ReadInt64();
        d.startDate = reader.ReadString();
        d.endDate = reader.ReadString();
        entries->push_back(std::move(d));
      }
    }
  }
}

// Reads all patch tables and then the item-drop section from one run of bytes. Rows go straight
// into the live tables, so after a failure the tables read so far keep their new content while
// patchLoaded stays false.
PatchLoadResult TableManager::Load_Table(std::span<const uint8_t> bytes) {
  EnsureInitialized();
  State& s = S();
  s.patchLoaded = false;
  PatchLoadResult result;
  try {
    // A registry is made here after ClearPatchTables, so a direct call works too. The reserve asks
    // for twice the stream plus 8 MiB: a stream of 10 MiB gives 28 MiB. It lives until the end of
    // the try block and so is gone before TrimBlocks runs.
    if (!s.patchTables) s.patchTables = CreatePatchTables();
    // The tables of a stream take about twice its bytes: the first load of a
    // process gets them resident beside the reading.
    const runtime::BlockReserve reserve(bytes.size() * 2 + (size_t{8} << 20));
    runtime::BinaryReader reader(bytes);
    // The tables share one reader, each starting where the one before it stopped. The registry's
    // order must therefore match the order in the stream.
    for (const auto& e : *s.patchTables) e.table->Deserializes(reader);
    try {
      ReadItemDropSection(reader);
    } catch (const runtime::Exception& e) {
      // The prefix tells a failure in this section from one in a table. Running out of memory
      // passes this handler by and is caught below.
      throw runtime::Exception(std::string("item-drop section: ") + e.what());
    }
    result.status = ePatchLoadStatus::Success;
    s.patchLoaded = true;
  } catch (const std::bad_alloc&) {
    // Memory exhaustion is not a runtime::Exception and needs its own handler; callers see it as a
    // read error.
    result.status = ePatchLoadStatus::ReadError;
    result.message = "out of memory while reading the patch tables";
  } catch (const runtime::Exception& e) {
    result.status = ePatchLoadStatus::ReadError;
    result.message = e.what();
  }
  // The blocks the tables before this load left and this one did not take.
  runtime::TrimBlocks();
  s.last = result;
  if (!result.ok()) MyDebug::LogError("The patch tables failed to load: " + result.message);
  return result;
}

bool TableManager::LoadOnlyItemDropInfo(const std::string& path) {
  EnsureInitialized();
  std::error_code ec;
  // The error code overload makes a failing file query count as a missing file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    MyDebug::LogError("Not Find File : " + path);
    return false;
  }
  // The developer tool names the file; it is opened as given and read with
  // the same checks as the patch stream.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  try {
    // Adds to the entries already in the map and touches neither patchLoaded nor the last load
    // result. A false return can still leave the entries read before the failure.
    runtime::BinaryReader reader(bytes);
    ReadItemDropSection(reader);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const runtime::Exception&) {
    return false;
  }
}

void TableManager::Load_StringTable(eLanguageType languageType_, std::span<const uint8_t> bytes) {
  cStringTable* strings = stringTable();
  // Unlike Load_Table, this method lets exceptions reach the caller, both this one and those from
  // reading.
  if (!strings) throw runtime::InvalidOperationException("no string table: the patch registry was cleared");
  runtime::BinaryReader reader(bytes);
  strings->Deserializes(languageType_, reader);
}

// ---------------------------------------------------------------------------------------------
engine::Routine TableManager::Initialize() { return {}; }

void TableManager::OnDestroy() {
  BaseTableManager::OnDestroy();
  // Registries and the other derived maps belong to the static state and outlive the manager
  // object.
  ReleaseCustomTables();
}

void TableManager::ReleaseCustomTables() {
  auto& lists = npcAppearDataDic();
  for (auto entry : lists) {
    if (!entry.value) continue;
    // The entry gives access to the map's own pointer, so the reset frees the list itself; the
    // entries left with null pointers go with the Clear below.
    entry.value->clear();
    entry.value.reset();
  }
  lists.Clear();
}

// The key is taken by value because the coroutine needs it after suspension, when a caller's
// string may be gone.
engine::Routine TableManager::Load(std::string key) {
  EnsureInitialized();
  // First step: every table empty and without a store, the registry kept.
  if (const auto& registry = PatchTables()) {
    // The table objects stay, so pointers from the typed properties remain usable across a reload;
    // only their rows go.
    for (const auto& e : *registry) e.table->Clear();
  } else {
    InitPatchTables();
  }
  // A second load must not append every where-to-obtain entry again.
  _itemDropInfoTables().Clear();
  S().patchLoaded = false;
  // The outcome is set to a missing asset before the request. It stands if the callback gets null
  // or is not called, and is overwritten once an asset arrives.
  S().last = PatchLoadResult{ePatchLoadStatus::MissingAsset, "the asset \"" + key + "\" did not arrive"};
  // The asset stays loaded: the uncounted load is never given back.
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::TextAsset>(key, [](engine::TextAsset* asset) {
    if (!asset) return;
    if (asset->bytes().empty()) {
      S().last = PatchLoadResult{ePatchLoadStatus::EmptyAsset, "the patch table asset holds no bytes"};
      return;
    }
    // The return value can be ignored here, since Load_Table also stores it as the last result.
    Load_Table(asset->bytes());
  });
  // A failed read was logged by Load_Table, with its table, row and column.
  const PatchLoadResult& last = S().last;
  if (last.status == ePatchLoadStatus::MissingAsset || last.status == ePatchLoadStatus::EmptyAsset) {
    MyDebug::LogError("The patch tables failed to load: " + last.message);
  }
}

engine::Routine TableManager::LoadPatchTables() {
  co_await Load("PatchTable");
  // Load reports failure through LastPatchLoadResult, so these two steps run after a failed load
  // as well. They come after the await because the text maps take their texts from the string
  // table that Load fills.
  CreateTypeDictionary();
  SetCustomTables();
}

engine::Routine TableManager::LoadClientTables() {
  EnsureInitialized();
  State& s = S();
  // An existing registry is reused, so loading again fills the same table objects.
  if (!s.clientTables) s.clientTables = CreateClientTables();
  // Hold the registry: the tables must outlive their routines.
  const std::shared_ptr<TableRegistry> registry = s.clientTables;
  Arvelin::BaseTableManager* owner = inst();
  if (!owner) {
    // No manager object to run them on: one after the other, here.
    for (const auto& e : *registry) co_await engine::RunSteps(e.table->LoadAsync());
    co_return;
  }
  // All routines are started before the first is awaited; awaiting each one right after its start
  // would load the tables one after the other. The handles are awaited in start order, and this
  // routine ends once the last of them is through.
  std::vector<engine::RoutineHandle> started;
  started.reserve(registry->Count());
  for (const auto& e : *registry) started.push_back(owner->StartRoutine(e.table->LoadAsync()));
  for (const engine::RoutineHandle& handle : started) co_await handle;
}

// ---------------------------------------------------------------------------------------------
eLanguageType TableManager::languageType() { return S().language; }

void TableManager::SetLanguageType(eLanguageType languageType_) {
  // Stored before the rebuild, so the texts are looked up with the new language already in place.
  S().language = languageType_;
  CreateStringDictionary();
}

void TableManager::CreateTypeDictionary() {
  CreateEnumDictionary();
  CreateStringDictionary();
}

namespace {

// One entry per member in ascending order of value: the string table's text of
// the prefix followed by the member's name (the key itself when missing).
template <class E>
void FillTexts(runtime::Dictionary<E, std::string>& map, std::string_view format) {
  // With the format ITEM_GRADE_{0}, the member NONE gives the key ITEM_GRADE_NONE. Without a
  // string table, the key becomes the text, so every member still has an entry.
  map.Clear();
  const cStringTable* strings = TableManager::stringTable();
  for (const auto& m : Ascending<E>()) {
    const runtime::FormatArg name[] = {runtime::FormatArg(m.name)};
    std::string key = runtime::Format(format, name);
    map.Add(static_cast<E>(m.value), strings ? strings->GetLocalizeString(key) : key);
  }
}

}  // namespace

void TableManager::CreateStringDictionary() {
  // The maps hold copies of the texts. After Load_StringTable has changed the string table, they
  // show the old texts until this runs again.
  EnsureInitialized();
  State& s = S();
  FillTexts(s.gradeColorString, "COLOR_{0}");
  FillTexts(s.itemTypeString, "ITEM_TYPE1_{0}");
  FillTexts(s.itemSubTypeString, "ITEM_TYPE2_{0}");
  FillTexts(s.itemGradeTypeString, "ITEM_GRADE_{0}");
  FillTexts(s.dungeonDifficultyTypeString, "UI_DUNGEON_PARTYDUNGEON_LEVEL_{0}");
}

std::string TableManager::GetLocalizeString(std::string_view tableKey, std::span<const runtime::FormatArg> args) {
  const cStringTable* strings = stringTable();
  // Without a table the key is returned as it is and the arguments are not used.
  if (!strings) return std::string(tableKey);
  return strings->GetLocalizeString(tableKey, args);
}

std::string TableManager::GetClientLocalizeString(std::string_view tableKey,
                                                  std::span<const runtime::FormatArg> args) {
  const cClientStringTable* strings = clientStringTable();
  // Depends on the client registry only, so clearing the patch tables does not affect it.
  if (!strings) return std::string(tableKey);
  return strings->GetLocalizeString(tableKey, args);
}

std::string TableManager::GetGradeColorStringFormat(eNetGradeType grade, std::span<const runtime::FormatArg> args) {
  const cStringTable* strings = stringTable();
  if (!strings) {
    // The map outlives ClearPatchTables, so a colour built earlier can still be formatted without
    // the string table. If the map was never built, each grade ends in the exception below.
    const std::string* colour = gradeColorString().Find(grade);
    if (!colour) throw runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    return localized::FormatOrKeep(*colour, args);
  }
  return strings->GetGradeColorStringFormat(grade, args);
}

}  // namespace VORN
