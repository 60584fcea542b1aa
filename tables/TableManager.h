#pragma once
// Owner of all static game data: the two table registries, the item-drop map,
// the derived maps, the enumeration and localised-text maps, the loading
// routines and one typed property per table. Almost everything is static; the
// engine object itself only carries the routines and, when destroyed, frees
// the NPC lists.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/ManagerShells.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "tables/ItemDropInfo.h"
#include "tables/RecordMap.h"
#include "tables/TableRegistry.h"
#include "tables/TableServices.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

enum class ePatchLoadStatus {
  Success,
  MissingAsset,  // the asset did not arrive (unknown key, failed load)
  EmptyAsset,    // the asset holds no bytes
  ReadError,     // the stream could not be read; the message names table and row
};

struct PatchLoadResult {
  ePatchLoadStatus status = ePatchLoadStatus::MissingAsset;
  std::string message;
  bool ok() const { return status == ePatchLoadStatus::Success; }
};

class TableManager final : public Arvelin::BaseTableManager {
  VORN_ENGINE_TYPE(TableManager, Arvelin::BaseTableManager)

 public:
  using ItemDropGroups = Arvelin::RecordMap<eItemDropInfoType, std::vector<cItemDropInfoData>>;
  using ItemDropMap = Arvelin::RecordMap<int64_t, ItemDropGroups>;
  template <class TRecord>
  using RecordList = std::vector<std::shared_ptr<TRecord>>;

  // The two key columns of an item collection row.
  struct sTableKeyPair {
    int64_t mainKey = 0;
    int64_t subKey = 0;
    sTableKeyPair(int64_t mainKey_, int64_t subKey_) : mainKey(mainKey_), subKey(subKey_) {}
  };
  // One NPC placement of a map.
  struct sNpcData {
    int64_t npcSpawnIndex = 0;
    int64_t npcIndex = 0;
    engine::Vector3 npcPos;
    float npcDirection = 0.0f;  // rotation about the vertical axis
  };
  // A map's NPC placements; owned by npcAppearDataDic until ReleaseCustomTables.
  using NpcList = std::vector<sNpcData>;

  TableManager() = default;
  engine::Routine Initialize() override;  // ends on its first step
  void Terminate() override {}

  // Registries.
  static std::shared_ptr<TableRegistry> CreateClientTables();
  static std::shared_ptr<TableRegistry> CreatePatchTables();
  static const std::shared_ptr<TableRegistry>& PatchTables();
  static const std::shared_ptr<TableRegistry>& ClientTables();
  static void InitPatchTables();
  static void ClearPatchTables();
  // True after a patch stream was loaded successfully (and, as for any
  // registry, when every registered table reports IsLoaded).
  static bool IsLoadedPatchTables();

  // Loading. The client tables load side by side, each as a routine of the
  // manager's object; the routine ends when all have ended.
  static engine::Routine LoadClientTables();
  // Load("PatchTable"), then CreateTypeDictionary, then SetCustomTables.
  static engine::Routine LoadPatchTables();
  static engine::Routine Load(std::string key);
  static PatchLoadResult Load_Table(std::span<const uint8_t> bytes);
  // Merges a file holding only an item-drop section; false when it is missing
  // (logged as "Not Find File : " and the path) or cannot be read.
  static bool LoadOnlyItemDropInfo(const std::string& path);
  // Reads a one-language string table section into the string table.
  static void Load_StringTable(eLanguageType languageType_, std::span<const uint8_t> bytes);
  // The outcome of the latest Load (LoadPatchTables included).
  static const PatchLoadResult& LastPatchLoadResult();

  // The derived indexes built after a patch load, in their fixed order. Every
  // step runs whatever an earlier one met: a step that fails is logged.
  struct CustomTableStep {
    const char* name;
    void (*run)();
  };
  static void SetCustomTables();
  static void SetCustomTables(std::span<const CustomTableStep> steps);
  static std::span<const CustomTableStep> CustomTableSteps();
  // Empties and frees every list of npcAppearDataDic, then the map itself.
  static void ReleaseCustomTables();

  // The builders. A row that contradicts the tables it names is left out with
  // a log line naming its table and key; the build goes on.
  static void SetCustomFamilyAbilityTables();
  static void SetCustomFamilyAbilityLevelTables();
  static void SetCustomWaypointTables();
  // Also run by the client-state reset once the account's tutorial progress is known.
  static void SetTurorialRequiredData();
  static void SetMainMapIndexList();
  static void SetItemSetEffectCount();
  static void SetCustomCashShopTables();
  static void SetCustomMapBasicTables();
  static void SetCustomAuctionBuyListTables();
  static void SetCustomNPCAppearTables();
  static void SetCustomBadWordNameTables();
  static void SetCustomBadWordMessageTables();
  static void SetItemCraftInfoTables();
  static void AddCraftItemData(int64_t index_, int64_t targetIndex_);
  static void SetCustomHeroGrowTable();
  static void SetCustomMonsterGrowTable();
  static void CheckExceptPetGrade();
  static void SetCustomSkillAbilityTables();

  // The collection indexes, rebuilt at every client-state reset and pruned
  // while the player plays.
  static void SetCustomCollectionBasicTable();
  static void SetCustomItemCollectionTable();
  static void SetCustomMonsterCollectionTable();
  static void RemoveItemCollectionRecord(const tbl::cItemCollectionTable_Record& record_);
  static void UpdateBasicCollectionTableItemRecords();

  // The stateless queries (tables/TableQueries.h).
  class Character;
  class Skill;
  class Stance;
  class Item;
  class Monster;
  class Waypoint;
  class Map;
  class Arena;

  // What the table code asks of the client state; neutral answers until set.
  static void SetServices(std::shared_ptr<TableServices> services);
  static TableServices& Services();

  // The display language the texts are read in. The client state owns the
  // setting and hands it on here; setting it rebuilds the text maps.
  static eLanguageType languageType();
  static void SetLanguageType(eLanguageType languageType_);

  // Localised texts: the key itself when the table has no such key; with
  // arguments, the text formatted, or unformatted when formatting fails.
  static std::string GetLocalizeString(std::string_view tableKey, std::span<const runtime::FormatArg> args = {});
  static std::string GetLocalizeString(std::string_view tableKey, std::initializer_list<runtime::FormatArg> args) {
    return GetLocalizeString(tableKey, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }
  // The same from the client string table, which is there before the patch tables.
  static std::string GetClientLocalizeString(std::string_view tableKey, std::span<const runtime::FormatArg> args = {});
  static std::string GetClientLocalizeString(std::string_view tableKey,
                                             std::initializer_list<runtime::FormatArg> args) {
    return GetClientLocalizeString(tableKey, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }
  // The grade's colour format with the arguments formatted in; KeyNotFoundException
  // for a grade gradeColorString does not hold.
  static std::string GetGradeColorStringFormat(eNetGradeType grade, std::span<const runtime::FormatArg> args);
  static std::string GetGradeColorStringFormat(eNetGradeType grade, std::initializer_list<runtime::FormatArg> args) {
    return GetGradeColorStringFormat(grade, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }

  // The maps built after the patch load, all created empty with the class.
  static runtime::Dictionary<int32_t, runtime::Dictionary<int32_t, RecordList<tbl::cFamilyAbilityTable_Record>>>&
  customFamilyAbilityTables();
  static runtime::Dictionary<int64_t, runtime::Dictionary<int16_t, std::shared_ptr<tbl::cFamilyAbilityLevelTable_Record>>>&
  customFamilyAbilityLevelTables();
  static runtime::Dictionary<int64_t, RecordList<tbl::cWaypointTable_Record>>& customWayPointTables();
  static runtime::Dictionary<int32_t, int64_t>& turorialRequiredPlayingQuestIndexes();
  static runtime::Dictionary<int64_t, Types::eTutorialSaveType>& tutorialRequiredPlayingQuestIndexes1();
  static runtime::Dictionary<int32_t, int64_t>& tutorialRequiredCompleteQuestIndexes();
  static runtime::Dictionary<int64_t, Types::eTutorialSaveType>& tutorialRequiredCompleteQuestIndexes1();
  static int64_t& tutorialRequiredStanceHeroIndex();
  static std::vector<int64_t>& mainMapIndexList();
  static runtime::Dictionary<int64_t, RecordList<tbl::cItemBasicTable_Record>>& itemSetEffectList();
  static runtime::Dictionary<int64_t, RecordList<tbl::cItemBasicTable_Record>>& itemSetUniqueEffectList();
  static runtime::Dictionary<eShopCategoryType, RecordList<tbl::cShopBasicTable_Record>>& customCashShopBasicTable();
  static runtime::Dictionary<int64_t, std::vector<sTableKeyPair>>& itemCollectionRecords();
  static runtime::Dictionary<int64_t, RecordList<tbl::cMonsterCollectionTable_Record>>& monsterCollectionRecords();
  static ItemDropMap& _itemDropInfoTables();
  static runtime::Dictionary<int64_t, std::vector<int64_t>>& _itemCraftInfoTables();
  static runtime::Dictionary<int64_t, std::unique_ptr<NpcList>>& npcAppearDataDic();
  static runtime::Dictionary<int64_t, runtime::Dictionary<int32_t, RecordList<tbl::cHeroGrowTable_Record>>>&
  customHeroGrowTable();
  static runtime::Dictionary<int64_t, std::shared_ptr<tbl::cCollectionBasicTable_Record>>& customBasicCollectionTableItem();
  static runtime::Dictionary<int64_t, std::shared_ptr<tbl::cCollectionBasicTable_Record>>&
  customBasicCollectionTableMonster();
  static runtime::Dictionary<int64_t, runtime::Dictionary<int64_t, std::shared_ptr<tbl::cMonsterGrowTable_Record>>>&
  customMonsterGrowTable();
  static runtime::Dictionary<int64_t, RecordList<tbl::cItemBasicTable_Record>>& customAuctionTapItemRecords();
  static eNetGradeType& _MaxPetGradeType();

  // Enumeration maps, rebuilt by CreateEnumDictionary.
  static runtime::Dictionary<eNetItemSubType, eNetEquipType>& itemSubTypeToEquipType();
  static runtime::Dictionary<eNetEquipType, eNetItemSubType>& equipTypeToItemSubType();
  static runtime::Dictionary<std::string, eNetItemSubType>& stringToItemSubType();
  static runtime::Dictionary<std::string, eNetCurrencyType>& currencyType();
  // Text maps, rebuilt by CreateStringDictionary.
  static runtime::Dictionary<eNetGradeType, std::string>& gradeColorString();
  static runtime::Dictionary<eItemType, std::string>& itemTypeString();
  static runtime::Dictionary<eNetItemSubType, std::string>& itemSubTypeString();
  static runtime::Dictionary<eNetGradeType, std::string>& itemGradeTypeString();
  static runtime::Dictionary<eNetMapDifficulty, std::string>& dungeonDifficultyTypeString();
  // CreateEnumDictionary, then CreateStringDictionary.
  static void CreateTypeDictionary();
  static void CreateEnumDictionary();
  static void CreateStringDictionary();

  // The typed properties: the object registered under each class, or none.
#include "tables/gen/TableManagerProperties.inc"

  // Drops every registry and map; the next use builds them anew.
  static void ResetForTests();

 protected:
  // The singleton forgets its instance first; then the NPC lists are freed.
  void OnDestroy() override;

 private:
  static void EnsureInitialized();
  static void ReadItemDropSection(runtime::BinaryReader& reader);
  template <class T>
  static T* PatchTable() {
    EnsureInitialized();
    const auto& r = PatchTables();
    return r ? dynamic_cast<T*>(r->Find(typeid(T))) : nullptr;
  }
  template <class T>
  static T* ClientTable() {
    EnsureInitialized();
    const auto& r = ClientTables();
    return r ? dynamic_cast<T*>(r->Find(typeid(T))) : nullptr;
  }
};

}  // namespace VORN
