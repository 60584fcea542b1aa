// Wire enumerations against the table enumerations that number the same
// kinds with another base.
#include "tables/WireEnumOffsets.h"

#include <gtest/gtest.h>

namespace VORN {
namespace {

TEST(WireEnumOffsets, KindsMapAcrossTheBaseAndOutOfRangeIsRefused) {
  // The table number is the wire number plus one: -1 to 3 become 0 to 4, and 4 is already refused.
  // The extremes of a signed byte are refused too.
  const std::pair<int, std::optional<int>> collection[] = {
      {-1, 0}, {0, 1}, {1, 2}, {3, 4}, {4, std::nullopt}, {-2, std::nullopt}, {127, std::nullopt}, {-128, std::nullopt}};
  for (const auto& [wire, table] : collection) {
    const auto got = ToCollectionType(static_cast<eNetCollectionType>(wire));
    // Both branches are made std::optional<int>, so a refusal and a number compare against the
    // same expected column.
    EXPECT_EQ(got ? std::optional<int>(static_cast<int>(*got)) : std::nullopt, table) << wire;
  }
  // The named checks tie the members themselves together, which the bare numbers above do not
  // show.
  EXPECT_EQ(ToCollectionType(eNetCollectionType::HERO), eCollectionType::HERO);
  EXPECT_EQ(ToCollectionType(eNetCollectionType::MONSTER), eCollectionType::MONSTER);

  // Here the base shifts the other way: wire 1 to 4 become 0 to 3, and wire 0 has no counterpart.
  const std::pair<int, std::optional<int>> grow[] = {
      {0, std::nullopt}, {1, 0}, {4, 3}, {5, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [wire, table] : grow) {
    const auto got = ToHeroGrowType(static_cast<eNetCollectionGrowType>(wire));
    EXPECT_EQ(got ? std::optional<int>(static_cast<int>(*got)) : std::nullopt, table) << wire;
  }
  EXPECT_EQ(ToHeroGrowType(eNetCollectionGrowType::ARTIFACT), eHeroGrowType::ARTIFACT);

  // Wire 1 to 3 become 0 to 2, with 0 refused again.
  const std::pair<int, std::optional<int>> craft[] = {
      {0, std::nullopt}, {1, 0}, {2, 1}, {3, 2}, {4, std::nullopt}, {-128, std::nullopt}};
  for (const auto& [wire, table] : craft) {
    const auto got = ToCraftResultType(static_cast<eNetItemCraftResultType>(wire));
    EXPECT_EQ(got ? std::optional<int>(static_cast<int>(*got)) : std::nullopt, table) << wire;
  }
  EXPECT_EQ(ToCraftResultType(eNetItemCraftResultType::GREAT), eCraftResultType::GREAT);
}

}  // namespace
}  // namespace VORN
