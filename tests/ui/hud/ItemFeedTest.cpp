// The item acquisition feed on the test clock: a line every quarter second,
// each for a second, climbing sixty units with every later line; currencies
// on their own lines; the acquire switch holds a run; Init clears; a panel
// over the HUD that hides the feed mid-run leaves it able to show the next
// acquisition; the waiting queue is bounded. The notice's banners play as
// the lines of their kind appear; the lines show name, count and amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cStringTable.h"
#include "shell/RichTextEscape.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"

namespace hudtest {
namespace {

using Feed = VORN::UIEntry_ItemAcquisitionHud;

// Drives the acquisition feed through its public calls on a clock that moves only when a test
// ticks it. Acquisitions go in through AddItemData, ticks turn the waiting ones into lines, and
// the tests read back the lines, the pending count and the notice's banners. SetUp builds a new
// feed under its own root object, so each test starts with nothing shown. A test that looks at
// icons must call LoadItemIcons before adding items, and one that studies the waiting queue turns
// the data manager's AcquireItemActive off first, since a run would otherwise start at once.
class hud_feed : public HudFixture {
 protected:
  void RegisterTemplates() override { Feed::RegisterTemplates(); }
  // An icon is found in two hops: item 7 gives asset key K7, and K7 gives the sprite name
  // SPR_Sword. Only item 7 has a string row; the other tests also add items with no rows here at
  // all, and those still get lines.
  void SeedTables() override {
    using TM = VORN::TableManager;
    // 7: a name with markup in it; 11: gold; both with icons.
    SeedTable(TM::itemBasicTable(), R"([{"ITEM_INDEX":7,"ITEM_NAME_STRKEY":"ITEM_7"},
      {"ITEM_INDEX":11,"ITEM_NAME_STRKEY":"ITEM_11"}])");
    // The unclosed tag lets a test tell an escaped name from a raw one. The languages share one
    // text, so the result does not depend on which is selected.
    SeedTable(TM::stringTable(), R"([{"STRKEY":"ITEM_7","KO_KR":"<b>Sword","EN_US":"<b>Sword","ID_ID":"<b>Sword"}])");
    SeedTable(TM::itemResourceTable(), R"([{"ITEM_INDEX":7,"ITEM_ICON_ASSETKEY":"K7"},
      {"ITEM_INDEX":11,"ITEM_ICON_ASSETKEY":"K11"}])");
    SeedTable(TM::assetTable(), R"([{"ASSETKEY":"K7","ASSET_NAME":"SPR_Sword"},
      {"ASSETKEY":"K11","ASSET_NAME":"SPR_Gold"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    root = engine::GameObject::Create("_entryItemAcquistionHud");
    feed = Feed::Build(*root);
  }
  // Heights come in the order of Lines(), oldest line first, so the last value belongs to the
  // newest line.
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
  VORN::UIEntry_GetItemNotice* Notice() const {
    return root->GetComponentInChildren<VORN::UIEntry_GetItemNotice>(true);
  }
  // Loads the item atlas, so that icons arrive (a frame or so later).
  void LoadItemIcons() {
    VORN::UIManagerSprites::AttachSpriteHost(manager.Get());
    engine::AssetCatalogue::RegisterAsset("UIAtlas_Icon_Item", [] {
      auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Icon_Item");
      // The sprite names must equal the ASSET_NAME values seeded for K7 and K11, because the tests
      // compare the name of the sprite that arrives on the line.
      atlas->Add("SPR_Sword");
      atlas->Add("SPR_Gold");
      return atlas;
    });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  // Tests switch this object off and on to imitate a panel covering the HUD.
  engine::GameObject* root = nullptr;
  engine::Ref<Feed> feed;
};

TEST_F(hud_feed, TheNoticePlaysTheBannerOfEachLineAsItAppearsInTheOrderOfTheLines) {
  VORN::UIEntry_GetItemNotice* notice = Notice();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->_itemNoticeAnimation && notice->_visNoticeAnimation) << "fetched from the banners";
  EXPECT_FALSE(notice->_itemNotice->activeSelf());
  EXPECT_FALSE(notice->_visNotice->activeSelf());
  EXPECT_FALSE(notice->_itemNoticeAnimation->isPlaying());
  // A currency first, then an item, then a currency again a second later.
  feed->AddItemData({{11, 1500}, {7, 1}});
  std::vector<std::string> shown;
  bool item = false, vis = false;
  auto watch = [&](float seconds) {
    // The added half rounds to the nearest tick: a quotient of 11.9999 becomes 12.4999 and
    // truncates to 12 instead of 11.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      Tick();
      // Only the change from hidden to shown is recorded, so a banner that stays up for many ticks
      // gives one entry. The two flags live outside the lambda so that a banner still up between
      // two calls is not counted again.
      if (notice->_itemNotice->activeSelf() && !item) shown.push_back("item");
      if (notice->_visNotice->activeSelf() && !vis) shown.push_back("vis");
      item = notice->_itemNotice->activeSelf();
      vis = notice->_visNotice->activeSelf();
    }
  };
  // Lines start at 0 and 0.25 seconds. The first 0.2 seconds therefore see only the currency, and
  // the next 0.2, ending at 0.4, take in the item.
  watch(0.2f);
  EXPECT_EQ(shown, std::vector<std::string>{"vis"}) << "the currency line's banner";
  watch(0.2f);
  EXPECT_EQ(shown, (std::vector<std::string>{"vis", "item"}));
  EXPECT_TRUE(notice->_itemNoticeAnimation->isPlaying());
  watch(1.2f);
  EXPECT_FALSE(notice->_itemNotice->activeSelf()) << "a banner goes when its clip ends";
  EXPECT_FALSE(notice->_visNotice->activeSelf());
  // Item 12 has no table row in this fixture, yet it plays the currency banner.
  feed->AddItemData({12, 5});
  watch(0.2f);
  EXPECT_EQ(shown, (std::vector<std::string>{"vis", "item", "vis"})) << "and plays again for the next";
  // Without its clip a banner is not shown.
  notice->_itemNoticeAnimation = nullptr;
  // Only the item banner lost its animation, so the currency banner below must still play: each
  // depends on its own clip.
  notice->PlayItemAnim();
  EXPECT_FALSE(notice->_itemNotice->activeSelf());
  notice->PlayVisAnim();
  EXPECT_TRUE(notice->_visNotice->activeSelf());
}

TEST_F(hud_feed, LinesShowTheEscapedNameWithItsCountAndCurrenciesTheGroupedAmount) {
  LoadItemIcons();
  ASSERT_TRUE(feed->SlotItemAcquisition() && feed->SlotVisAcquisition());
  EXPECT_NE(feed->SlotItemAcquisition()->GetComponent<VORN::UISlot_ItemAcquisition>(), nullptr);
  EXPECT_NE(feed->SlotVisAcquisition()->GetComponent<VORN::UISlot_VisAcquisition>(), nullptr);
  feed->AddItemData({{7, 1}, {11, 1234567}, {7, 3}});
  // Ten ticks give the icon time to load yet stay inside the first quarter second, so exactly one
  // line is up.
  Tick(10);
  ASSERT_EQ(feed->Lines().size(), 1u);
  auto* line = dynamic_cast<VORN::UISlot_ItemAcquisition*>(feed->Lines()[0].Get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->transform()->parent(), feed->_contents.Get()) << "made from the template under the contents";
  ASSERT_NE(line->_imgItem->sprite(), nullptr);
  EXPECT_EQ(line->_imgItem->sprite()->name(), "SPR_Sword");
  EXPECT_EQ(line->_txtItemText->text(), VORN::EscapeRichText("<b>Sword") + " x1") << "table text is not markup";
  // The name text still ends in x1; only the separate count label is hidden for a single item.
  EXPECT_FALSE(line->_txtItemCount->gameObject()->activeSelf()) << "a count of one";
  Advance(0.25f);
  auto* gold = dynamic_cast<VORN::UISlot_VisAcquisition*>(feed->Lines().back().Get());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->_txtCount->text(), "1,234,567");
  ASSERT_NE(gold->_imgItem->sprite(), nullptr);
  EXPECT_EQ(gold->_imgItem->sprite()->name(), "SPR_Gold");
  Advance(0.25f);
  auto* three = dynamic_cast<VORN::UISlot_ItemAcquisition*>(feed->Lines().back().Get());
  // The third line appears about half a second in, while the first is still within its second, so
  // the pool has to hand out a different object.
  ASSERT_TRUE(three && three != line) << "the first is still up";
  EXPECT_EQ(three->_txtItemText->text(), VORN::EscapeRichText("<b>Sword") + " x3");
  EXPECT_TRUE(three->_txtItemCount->gameObject()->activeSelf());
  EXPECT_EQ(three->_txtItemCount->text(), "3");
  // A line hidden again empties its labels.
  Advance(1.5f);
  // The old pointer can still be read because a finished line is hidden and kept for reuse.
  EXPECT_EQ(three->_txtItemText->text(), "");
}

TEST_F(hud_feed, AnAcquiredRecordShowsTheLineWithTheCappedCount) {
  LoadItemIcons();
  auto* asset = feed->SlotItemAcquisition();
  ASSERT_NE(asset, nullptr);
  // The slot is driven directly here, without the feed's queue. It starts inactive so that the
  // activation by OnAcquireItem can be seen.
  auto* line = engine::GameObject::Instantiate(asset, feed->_contents.Get())->GetComponent<VORN::UISlot_ItemAcquisition>();
  line->gameObject()->SetActive(false);
  line->OnAcquireItem(engine::Any(VORN::UISlot_ItemAcquisition::ItemAcuisitionSetupArgs{{}, 7, 123456789}));
  EXPECT_TRUE(line->gameObject()->activeSelf());
  EXPECT_TRUE(line->_animation->isPlaying());
  Tick(10);
  // The count label is capped at eight digits and a plus sign, while the name text keeps the full
  // number.
  EXPECT_EQ(line->_txtItemCount->text(), "99999999+");
  EXPECT_EQ(line->_txtItemText->text(), VORN::EscapeRichText("<b>Sword") + " x123456789");
  // Its clip asks the notice for the item banner.
  EXPECT_TRUE(Notice()->_itemNotice->activeSelf());
  VORN::MyDebug::SetVisible(true);
  line->OnAcquireItem(engine::Any(VORN::UISlot_ItemAcquisition::ItemAcuisitionSetupArgs{{}, 404, 2}));
  size_t missing = 0;
  for (const auto& l : logs) missing += l.find("Not find itemBasicTable 2 : 404") != std::string::npos ? 1 : 0;
  EXPECT_EQ(missing, 1u);
}

TEST_F(hud_feed, TenItemsRiseOneEveryQuarterSecondEachForASecond) {
  std::vector<std::pair<int64_t, int64_t>> items;
  for (int64_t i = 0; i < 10; ++i) items.emplace_back(500 + i, 1);
  feed->AddItemData(items);
  EXPECT_FALSE(feed->IsShowComplete()) << "a run starts at once";
  Tick();
  ASSERT_EQ(feed->Lines().size(), 1u);
  EXPECT_EQ(Heights(), std::vector<float>{-150.0f}) << "enters at -210 and climbs 60";
  Advance(0.25f);
  // The second line enters at -210 and climbs to -150, which pushes the first from -150 to -90.
  EXPECT_EQ(Heights(), (std::vector<float>{-90.0f, -150.0f}));
  Advance(0.5f);
  // Lines have started at 0, 0.25, 0.5 and 0.75 seconds, and none has yet lived its full second.
  EXPECT_EQ(feed->Lines().size(), 4u);
  Advance(0.25f);
  EXPECT_LE(feed->Lines().size(), 4u) << "each line lives one second";
  size_t most = 0;
  // The tick limit ends the loop if the run never completes, so a failure shows in the check below
  // and not as a hang.
  for (int i = 0; i < 240 && !feed->IsShowComplete(); ++i) {
    Tick();
    most = std::max(most, feed->Lines().size());
  }
  EXPECT_TRUE(feed->IsShowComplete());
  EXPECT_LE(most, 5u);
  // A completed run may still have its last lines on screen, so the check waits longer than one
  // line's life.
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
  // By 0.85 seconds four lines are up: 11 and 103 count as currencies, 7 and 14 do not. Item 101
  // follows at one second, when the first line is due to leave, so only the last entry is checked
  // then.
  EXPECT_EQ(Currencies(), (std::vector<bool>{true, false, true, false}));
  Advance(0.25f);
  EXPECT_EQ(Currencies().back(), true);
}

TEST_F(hud_feed, TheAcquireSwitchHoldsARunAndInitClearsEverything) {
  dm->AcquireItemActive = false;
  feed->AddItemData({7, 1});
  Advance(1.0f);
  EXPECT_TRUE(feed->Lines().empty());
  // A held item stays in the queue; it is taken out only once the switch lets the run go on.
  EXPECT_EQ(feed->PendingCount(), 1u);
  dm->AcquireItemActive = true;
  Tick(2);
  EXPECT_EQ(feed->Lines().size(), 1u);
  feed->AddItemData({{8, 1}, {9, 1}});
  Tick();
  // Init comes while one line is up and others wait, so it has to clear lines, queue and the run
  // itself.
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
  // Items 7 and 8 were shown before the panel came; switching the object off removed their lines
  // but kept item 9 in the queue.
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
  // Index and count are equal, so each log entry names its item. Forty items through eighteen
  // places drop 40 - 18 = 22, which must be numbers 1 to 22 in that order.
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
