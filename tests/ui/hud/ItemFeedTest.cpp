// The item acquisition feed on the test clock: a line every quarter second,
// each for a second, climbing sixty units with every later line; currencies
// on their own lines; the acquire switch holds a run; Init clears; a panel
// over the HUD that hides the feed mid-run leaves it able to show the next
// acquisition; the waiting queue is bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Transform.h"
#include "support/HudFixture.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"

namespace hudtest {
namespace {

using Feed = VORN::UIEntry_ItemAcquisitionHud;

class hud_feed : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    root = engine::GameObject::Create("_entryItemAcquistionHud");
    feed = Feed::Build(*root);
  }
  std::vector<float> Heights() const {
    std::vector<float> out;
    for (const auto& l : feed->Lines()) out.push_back(l->transform()->localPosition().y);
    return out;
  }
  std::vector<bool> Currencies() const {
    std::vector<bool> out;
    for (const auto& l : feed->Lines()) out.push_back(l->IsCurrencyLine());
    return out;
  }
  engine::GameObject* root = nullptr;
  engine::Ref<Feed> feed;
};

TEST_F(hud_feed, TenItemsRiseOneEveryQuarterSecondEachForASecond) {
  std::vector<std::pair<int64_t, int64_t>> items;
  for (int64_t i = 0; i < 10; ++i) items.emplace_back(500 + i, 1);
  feed->AddItemData(items);
  EXPECT_FALSE(feed->IsShowComplete()) << "a run starts at once";
  Tick();
  ASSERT_EQ(feed->Lines().size(), 1u);
  EXPECT_EQ(Heights(), std::vector<float>{-150.0f}) << "enters at -210 and climbs 60";
  Advance(0.25f);
  EXPECT_EQ(Heights(), (std::vector<float>{-90.0f, -150.0f}));
  Advance(0.5f);
  EXPECT_EQ(feed->Lines().size(), 4u);
  Advance(0.25f);
  EXPECT_LE(feed->Lines().size(), 4u) << "each line lives one second";
  size_t most = 0;
  for (int i = 0; i < 240 && !feed->IsShowComplete(); ++i) {
    Tick();
    most = std::max(most, feed->Lines().size());
  }
  EXPECT_TRUE(feed->IsShowComplete());
  EXPECT_LE(most, 5u);
  Advance(1.1f);
  EXPECT_TRUE(feed->Lines().empty());
  // Pooled: the next run reuses lines and starts them at -210 again.
  feed->AddItemData({501, 2});
  Tick();
  EXPECT_EQ(Heights(), std::vector<float>{-150.0f});
}

TEST_F(hud_feed, CurrenciesTakeTheirOwnLines) {
  feed->AddItemData({{11, 1500}, {7, 1}, {103, 2}, {14, 1}, {101, 3}});
  Advance(0.85f);
  EXPECT_EQ(Currencies(), (std::vector<bool>{true, false, true, false}));
  Advance(0.25f);
  EXPECT_EQ(Currencies().back(), true);
}

TEST_F(hud_feed, TheAcquireSwitchHoldsARunAndInitClearsEverything) {
  dm->AcquireItemActive = false;
  feed->AddItemData({7, 1});
  Advance(1.0f);
  EXPECT_TRUE(feed->Lines().empty());
  EXPECT_EQ(feed->PendingCount(), 1u);
  dm->AcquireItemActive = true;
  Tick(2);
  EXPECT_EQ(feed->Lines().size(), 1u);
  feed->AddItemData({{8, 1}, {9, 1}});
  Tick();
  feed->Init(std::nullopt);
  EXPECT_TRUE(feed->Lines().empty());
  EXPECT_EQ(feed->PendingCount(), 0u);
  EXPECT_TRUE(feed->IsShowComplete());
  Advance(1.5f);
  EXPECT_TRUE(feed->Lines().empty()) << "stopped runs show nothing more";
}

TEST_F(hud_feed, APanelOverTheHudMidRunLeavesTheFeedAbleToShowTheNextAcquisition) {
  feed->AddItemData({{7, 1}, {8, 1}, {9, 1}});
  Advance(0.3f);
  ASSERT_EQ(feed->Lines().size(), 2u);
  root->SetActive(false);  // the routines stop with the object
  Advance(2.0f);
  EXPECT_TRUE(feed->Lines().empty()) << "no line is left stuck on screen";
  EXPECT_TRUE(feed->IsShowComplete());
  root->SetActive(true);
  Tick();
  EXPECT_EQ(feed->Lines().size(), 1u) << "the waiting item shows";
  Advance(1.5f);
  feed->AddItemData({10, 1});
  Tick();
  EXPECT_EQ(feed->Lines().size(), 1u);
}

TEST_F(hud_feed, TheWaitingQueueIsBoundedDroppingTheOldest) {
  feed->SetMaxPending(3);
  dm->AcquireItemActive = false;
  for (int64_t i = 0; i < 5; ++i) feed->AddItemData({i + 1, 1});
  EXPECT_EQ(feed->PendingCount(), 3u);
  size_t dropped = 0;
  for (const auto& l : logs) dropped += l.find("dropped item") != std::string::npos ? 1 : 0;
  EXPECT_EQ(dropped, 2u);
}

TEST_F(hud_feed, AFullQueueDropsItsOldestInOrderAcrossItsStorageGrowingAndWrapping) {
  feed->SetMaxPending(18);
  dm->AcquireItemActive = false;
  for (int64_t i = 1; i <= 40; ++i) feed->AddItemData({i, i});
  EXPECT_EQ(feed->PendingCount(), 18u);
  std::vector<std::string> dropped;
  for (const auto& l : logs)
    if (const size_t at = l.find("dropped item "); at != std::string::npos)
      dropped.push_back(l.substr(at + 13, l.find(',', at) - at - 13));
  std::vector<std::string> oldest;
  for (int i = 1; i <= 22; ++i) oldest.push_back(std::to_string(i) + " x" + std::to_string(i));
  EXPECT_EQ(dropped, oldest);
  dm->AcquireItemActive = true;
  for (int i = 0; i < 600 && !feed->IsShowComplete(); ++i) Tick();
  EXPECT_TRUE(feed->IsShowComplete());
  EXPECT_EQ(feed->PendingCount(), 0u);
}

}  // namespace
}  // namespace hudtest
