#pragma once
// The collection book: what the server reports as registered or grown, the
// owned items that could fill an open slot now (for the book's alarm and
// tabs), the four stat totals the collections give every hero, and the
// notices of newly reached steps waiting for the screens.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "state/ContentModels.h"
#include "state/cIntFlag.h"
#include "tables/TableManager.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cItemData;
class cPetPawnData;

class cCollectionData {
 public:
  struct cPetCollectionData {
    int32_t havePetCnt = 0;
    // COLLECTION_VALUE of the grade's next step; 0 while not known.
    int32_t collectionVal = 0;
  };
  struct cValidRegistData {
    // Slot key to the uids of the owned items that could fill it now.
    runtime::Dictionary<int32_t, std::vector<uint64_t>> slotDatas;
    // Bit t: a registrable slot in the book's tab t.
    cIntFlag flag{30};
  };
  using BasicRecord = tbl::cCollectionBasicTable_Record;
  using BasicRecords = std::vector<std::shared_ptr<BasicRecord>>;

  void Clear();

  void AddAcquireHero(int64_t characterIndex);
  void ModifyHeroAlarmAbilityType(eNetCollectionGrowType type, int64_t heroCollectionIndex, bool mark);
  bool IsAcquireHeroAbility() const;
  void AddAcquirePet(int64_t petIndex);
  void SetPetTotalStat(const runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>>& pets);
  void SetHeroTotalStat();

  void AddRegistItemData(const BasicRecord& record, int32_t slotCount);
  // After the server accepted a registration of that slot.
  void RegistItemCollectionData(const tbl::cItemCollectionTable_Record& record);
  void SetItemTotalStat();
  // A time-limited collection that ran out gives its abilities back.
  void RemoveItemCollectionAbility(const BasicRecord& record);
  bool IsCompleteItemCollection(int64_t itemCollectionIndex) const;
  // Keeps the registrable slots in step with the bag; null records: every
  // item collection.
  void ModifyRegistItemCollection(bool add, const cItemData& item, const BasicRecords* records);
  void UpdateAlarmMark();
  // Tab j + 1 (ATTACK .. BOOKMARK) has a registrable slot.
  std::array<bool, 5> IsValidHaveItemCollections() const;
  bool IsHaveRegistItem() const;
  // The item collections that use an item, one list of collection indexes
  // per tab; with the tooltip flag, registered slots are left out.
  std::vector<std::vector<int64_t>> SearchItems(int64_t itemIndex, int32_t refineValue, bool isTooltip);

  int32_t MonsterCollectionGrowLv(const BasicRecord& record) const;
  std::vector<std::shared_ptr<tbl::cMonsterCollectionTable_Record>> MonsterRecords(int64_t monsterIndex) const;
  bool IsHaveRegistMonsterItem(const tbl::cMonsterCollectionTable_Record& record) const;
  bool IsHaveRegistMonsterItem() const;
  void SetMonsterTotalStat();

  std::vector<int64_t>& LimitCollectionIdxs() { return _limitCollectionIdxs; }
  runtime::Dictionary<int64_t, std::array<bool, 4>>& HeroAcquireAbilityType() { return _heroAcquireAbilityTypes; }
  runtime::Dictionary<int64_t, int32_t>& HeroTotalGrowSkillLvValues() { return _heroTotalGrowSkillLvValues; }
  runtime::Dictionary<int64_t, int32_t>& HeroTotalCostumeCnts() { return _heroTotalCostumeCnts; }
  runtime::Dictionary<int64_t, int32_t>& HeroTotalGrowLvValues() { return _heroTotalGrowLvValues; }
  runtime::Dictionary<int64_t, int32_t>& HeroArtifactTotalScores() { return _heroArtifactTotalScores; }
  runtime::Dictionary<int64_t, cIntFlag>& ItemCollectionRegistedItems() { return _itemCollectionRegistedItems; }
  const runtime::Dictionary<int64_t, cValidRegistData>& ValidItemCollectionItems() const {
    return _validItemCollectionItems;
  }
  runtime::Dictionary<int64_t, runtime::Dictionary<int64_t, uint8_t>>& MonsterCollectionRegisterItems() {
    return _monsterCollectionRegisterItems;
  }
  runtime::Dictionary<eNetGradeType, cPetCollectionData>& PetCollectionValues() { return _petCollectionValues; }
  runtime::Dictionary<int64_t, runtime::Dictionary<eNetAbilityType, int32_t>>& AchieveAbilityValues() {
    return _achieveAbilityValues;
  }
  std::vector<int64_t>& AcquireHeroIdxs() { return _acquireHeroIdxs; }
  std::vector<int64_t>& AcquirePetGradeType() { return _acquirePetIdxs; }
  // Each read drops repeated entries (the first kept) and keeps the result.
  std::vector<int64_t>& ItemBookmarkIdxs();
  std::vector<TableManager::sTableKeyPair>& TableKeyPair() { return _tableKeyPair; }
  BasicRecords& CollectionBasicRecords() { return _collectionBasicRecords; }
  const StatTotals& HeroTotalStat() const { return _heroTotalStat; }
  const StatTotals& ItemTotalStat() const { return _itemTotalStat; }
  const StatTotals& PetTotalStat() const { return _petTotalStat; }
  const StatTotals& MonsterTotalStat() const { return _monsterTotalStat; }

 private:
  bool IsBookmarked(int64_t collectionIndex) const;

  std::vector<int64_t> _limitCollectionIdxs;
  runtime::Dictionary<int64_t, std::array<bool, 4>> _heroAcquireAbilityTypes;
  runtime::Dictionary<int64_t, int32_t> _heroTotalGrowSkillLvValues;
  runtime::Dictionary<int64_t, int32_t> _heroTotalCostumeCnts;
  runtime::Dictionary<int64_t, int32_t> _heroTotalGrowLvValues;
  runtime::Dictionary<int64_t, int32_t> _heroArtifactTotalScores;
  runtime::Dictionary<int64_t, cIntFlag> _itemCollectionRegistedItems;
  runtime::Dictionary<int64_t, cValidRegistData> _validItemCollectionItems;
  runtime::Dictionary<int64_t, runtime::Dictionary<int64_t, uint8_t>> _monsterCollectionRegisterItems;
  runtime::Dictionary<eNetGradeType, cPetCollectionData> _petCollectionValues;
  runtime::Dictionary<int64_t, runtime::Dictionary<eNetAbilityType, int32_t>> _achieveAbilityValues;
  std::vector<int64_t> _acquireHeroIdxs;
  std::vector<int64_t> _acquirePetIdxs;
  std::vector<int64_t> _itemBookmarkIdxs;
  std::vector<TableManager::sTableKeyPair> _tableKeyPair;
  BasicRecords _collectionBasicRecords;
  StatTotals _heroTotalStat;
  StatTotals _itemTotalStat;
  StatTotals _petTotalStat;
  StatTotals _monsterTotalStat;
};

}  // namespace VORN
