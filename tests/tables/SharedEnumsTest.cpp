// Table columns and messages carry the same wire enumerations; one file must
// be able to use both, and both views must name every member alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "messages/common/ArenaDeckRecords_generated.h"
#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"

namespace {

template <class E, class NameOf>
void ExpectSameMembers(NameOf nameOf) {
  const auto members = VORN::EnumInfo<E>::Members();
  ASSERT_FALSE(members.empty()) << VORN::EnumInfo<E>::Name;
  for (const auto& m : members) {
    const char* wire = nameOf(static_cast<E>(m.value));
    EXPECT_EQ(std::string(wire ? wire : ""), std::string(m.name)) << VORN::EnumInfo<E>::Name << " " << m.value;
  }
}

TEST(SharedEnumsTest, TableAndMessageViewsOfAWireEnumerationAgree) {
  ExpectSameMembers<VORN::eNetEquipType>(VORN::EnumNameeNetEquipType);
  ExpectSameMembers<VORN::eNetCurrencyType>(VORN::EnumNameeNetCurrencyType);
  ExpectSameMembers<VORN::eNetAbilityType>(VORN::EnumNameeNetAbilityType);
  ExpectSameMembers<VORN::eNetPeerage>(VORN::EnumNameeNetPeerage);
  ExpectSameMembers<VORN::eNetInfluenceType>(VORN::EnumNameeNetInfluenceType);
  ExpectSameMembers<VORN::eNetArenaRankStep>(VORN::EnumNameeNetArenaRankStep);
}

}  // namespace
