/*
 * Builds the enum look-up maps twice after a reset and checks their sizes, a few known entries and
 * that the two item type maps are inverses of each other, then resets again.
 */
#include <gtest/gtest.h>

#include "tables/TableManager.h"

using namespace VORN;

TEST(EnumDictionary, MapsSubTypesAndEquipTypesBothWaysAndNamesToValues) {
  TableManager::ResetForTests();
  for (int round = 0; round < 2; ++round) {  // building twice leaves the same maps
    TableManager::CreateEnumDictionary();
    auto& subToEquip = TableManager::itemSubTypeToEquipType();
    auto& equipToSub = TableManager::equipTypeToItemSubType();
    EXPECT_EQ(subToEquip.Count(), 12);
    EXPECT_EQ(equipToSub.Count(), 12);
    EXPECT_EQ(subToEquip.At(static_cast<eNetItemSubType>(65547)), static_cast<eNetEquipType>(11));
    EXPECT_EQ(subToEquip.At(static_cast<eNetItemSubType>(0)), static_cast<eNetEquipType>(0));
    // Each equip type has to lead back to the sub type it came from; with 12 entries on both sides
    // this makes the mapping one to one.
    for (const auto& e : subToEquip) EXPECT_EQ(equipToSub.At(e.value), e.key);
    EXPECT_FALSE(subToEquip.ContainsKey(static_cast<eNetItemSubType>(131073)));  // HP_POTION
    EXPECT_EQ(TableManager::stringToItemSubType().Count(), 94);
    EXPECT_EQ(TableManager::stringToItemSubType().At("BUFF_POTION"), static_cast<eNetItemSubType>(131098));
    EXPECT_EQ(TableManager::currencyType().Count(), 15);
    EXPECT_EQ(TableManager::currencyType().At("PEERAGE_POINT"), static_cast<eNetCurrencyType>(401));
  }
  TableManager::ResetForTests();
}
