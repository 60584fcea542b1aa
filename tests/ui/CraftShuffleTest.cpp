// The craft result popup's shuffle, as the engine generator draws it.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/math/Random.h"
#include "ui/screens/craft/UIPopup_CraftReward.h"

namespace uitest {
namespace {

TEST(ui_craft_shuffle, KeepsEveryEntryAndDrawsOncePerPositionOverTheWholeList) {
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
  engine::Random::InitState(42);
  VORN::UIPopup_CraftReward::RandomSuffleDatas(list);
  const int32_t next = engine::Random::Range(0, 1000);

  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

  // Seven draws over the whole list, and no other.
  engine::Random::InitState(42);
  for (int i = 0; i < 7; ++i) (void)engine::Random::Range(0, 7);
  EXPECT_EQ(engine::Random::Range(0, 1000), next);

  std::vector<int> empty;
  VORN::UIPopup_CraftReward::RandomSuffleDatas(empty);
  EXPECT_TRUE(empty.empty());
  engine::Random::ResetForTests();
}

}  // namespace
}  // namespace uitest
