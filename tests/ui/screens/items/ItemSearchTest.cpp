// Where an item is obtained: the entries come as the patch stream's item-drop
// section carries them (read by the table manager's reader), the popup opens
// by class name as the item tooltip's link opens it, and each row's button
// leaves for its source.
#include "tests/ui/screens/support/ScreenBed.h"

#include <filesystem>
#include <fstream>

#include "engine/ui/UITestDriver.h"
#include "runtime/BinaryWriter.h"
#include "tables/ItemDropInfo.h"
#include "ui/screens/items/search/UIPopup_Item_Search.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace screentest {
namespace {

using namespace VORN;
using Cat = eItemDropInfoType;

// One drop entry as a test spells it out. Only the category must be given: the values default to 0
// and the dates to empty strings, and an entry with an empty start shows at any time.
struct DropEntry {
  Cat category;
  int64_t value1 = 0, value2 = 0;
  std::string start, end;
};

// The item-drop section for one item, in the patch stream's layout.
void LoadDrops(int64_t itemIndex, const std::vector<DropEntry>& entries) {
  runtime::BinaryWriter w;
  w.WriteInt32(1);
  w.WriteInt64(itemIndex);
  // The entries are written grouped by category, in the order in which each category first
  // appears. {MONSTER, MISSION, MONSTER} gives two groups: MONSTER with both of its entries in
  // their given order, then MISSION.
  std::vector<Cat> order;
  for (const auto& e : entries)
    if (std::find(order.begin(), order.end(), e.category) == order.end()) order.push_back(e.category);
  w.WriteInt32(static_cast<int32_t>(order.size()));
  for (Cat c : order) {
    w.WriteInt32(static_cast<int32_t>(c));
    // The count goes ahead of its entries, so it must use the same test as the loop below. A
    // differing count would make the reader take the next group's bytes for entries, or the other
    // way round.
    const auto n = std::count_if(entries.begin(), entries.end(), [c](const DropEntry& e) { return e.category == c; });
    w.WriteInt32(static_cast<int32_t>(n));
    for (const auto& e : entries) {
      if (e.category != c) continue;
      // The category is written again in each entry, although the group's header already carries
      // it.
      w.WriteInt32(static_cast<int32_t>(c));
      w.WriteInt64(e.value1);
      w.WriteInt64(e.value2);
      w.WriteString(e.start);
      w.WriteString(e.end);
    }
  }
  // The process id keeps test processes that run side by side from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() / ("vorn-drops-" + std::to_string(::getpid()) + ".bin");
  {
    // The inner scope closes the stream, so the bytes are on disk before the loader opens the
    // path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Size()));
  }
  // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
  ASSERT_TRUE(TableManager::LoadOnlyItemDropInfo(path.string()));
  std::filesystem::remove(path);
}

TEST(ItemSearchRulesTest, EntriesShowWithinTheirDatesInLocalTime) {
  struct Case {
    const char* what;
    const char* zone;
    std::string start, end;
    runtime::DateTime nowUtc;
    bool shown;
  };
  // The dates in an entry are read as UTC and compared in local time. In Seoul this noon is 21:00,
  // and a start of 12:00:01 also becomes 21:00:01, one second too late. Read as local time, that
  // start would be long past and the entry would show.
  const runtime::DateTime noon(2026, 3, 8, 12, 0, 0, runtime::DateTimeKind::Utc);
  // Both ends of the range are inclusive. In the New York case the clocks change at 07:00 UTC,
  // between start and end: the end is 08:00 local time, the same as now. With the offset valid at
  // the start it would be 07:00, and the entry would wrongly be hidden.
  const Case cases[] = {
      {"no start: always, even past its end", "UTC", "", "2020-01-01 00:00:00", noon, true},
      {"no end: always", "UTC", "2030-01-01 00:00:00", "", noon, true},
      {"the end is now: shown", "UTC", "2026-01-01 00:00:00", "2026-03-08 12:00:00", noon, true},
      {"a second after the end", "UTC", "2026-01-01 00:00:00", "2026-03-08 11:59:59", noon, false},
      {"the start is now", "Asia/Seoul", "2026-03-08 12:00:00", "2026-12-31 00:00:00", noon, true},
      {"before the start, +09:00", "Asia/Seoul", "2026-03-08 12:00:01", "2026-12-31 00:00:00", noon, false},
      {"a date without a time", "UTC", "2026-03-08", "2026-03-09", noon, true},
      // 2026-03-08 is the day New York's clocks go forward.
      {"the end is now, across a change of clocks", "America/New_York", "2026-03-08 06:00:00", "2026-03-08 12:00:00",
       noon, true},
      {"an unreadable end hides it", "UTC", "2026-01-01 00:00:00", "soon", noon, false},
  };
  for (const Case& c : cases) {
    // The zone has to be set before ToLocalTime runs below, since the local hour depends on it.
    ZonePin zone(c.zone);
    cItemDropInfoData entry;
    entry.startDate = c.start;
    entry.endDate = c.end;
    EXPECT_EQ(itemsearch::IsInDate(entry, c.nowUtc.ToLocalTime()), c.shown) << c.what;
  }
}

// Opens the popup on a table filled by LoadDrops and reads it back as rows of text. Tests load the
// drops first, then call OpenFor, since the popup fills itself from the table when it opens.
class ui_screens_items_search : public ScreenBed {
 protected:
  std::string Pack() const override { return "itemsearch"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The table is static and outlives the fixture. Entries left by an earlier test would give
    // rows to an item that is expected to have none.
    TableManager::_itemDropInfoTables().Clear();
    // A fixed clock decides which entries are in date: those that ended in 2020 or 2021 are past,
    // whatever day the tests run.
    clocks.SetUtc(runtime::DateTime(2026, 6, 1, 0, 0, 0, runtime::DateTimeKind::Utc));
    clocks.SetLocalOffset(std::chrono::hours(9));
    // An echoed string comes back as its key with the arguments in brackets, such as KEY[a|b], so
    // a test can check what was filled in. The last number is how many arguments are shown.
    EchoStrings({"UI_DROP_INFO_MONSTER_MAP_NAME", "UI_DROP_INFO_NPC_SHOP_NAME"}, 2);
    EchoStrings({"INST_500"}, 1);
  }
  void TearDown() override {
    TableManager::_itemDropInfoTables().Clear();
    ScreenBed::TearDown();
  }
  // As the tooltip's link opens it: by class name with (true, item index).
  UIPopup_Item_Search* OpenFor(int64_t itemIndex) {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_Item_Search", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(true), engine::Any(itemIndex)});
    // The window needs a few frames to open and lay out its rows before they can be read.
    Tick(3);
    return IsOpen<UIPopup_Item_Search>() ? UIManager::GetWindow<UIPopup_Item_Search>() : nullptr;
  }
  // Skips inactive cells, which the scroll may hold without showing them. Tests pick rows by
  // position, so the order of the hierarchy has to be the order on screen.
  static std::vector<UISlot_Item_Search*> Rows(UIPopup_Item_Search* p) {
    std::vector<UISlot_Item_Search*> out;
    for (auto* row : p->_loopScroll->GetComponentsInChildren<UISlot_Item_Search>())
      if (row->gameObject()->activeInHierarchy()) out.push_back(row);
    return out;
  }
  static std::vector<std::pair<std::string, std::string>> Lines(UIPopup_Item_Search* p) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto* row : Rows(p)) out.emplace_back(Text(row->_txtContentsName.Get()), Text(row->_txtTitleName.Get()));
    return out;
  }
  // The category's number is also the index of its tab, so the enum and the popup's toggle array
  // must keep the same order.
  void Tab(UIPopup_Item_Search* p, Cat c) {
    engine::UITestDriver::Press(p->_tglItemSearchs[static_cast<int>(c)]->gameObject());
    Tick(2);
  }
  static void PressRow(UISlot_Item_Search* row) {
    Advance(kClickGap);
    engine::UITestDriver::Press(row->_btnSelect->gameObject());
    Tick(3);
  }
};

TEST_F(ui_screens_items_search, TabsFollowTheDatesAndTheFirstKindShowsItsRows) {
  // The last two entries differ in their start. The cash-shop one ended in 2020 but has no start,
  // so it still shows; the event one has both dates and ended in 2021, so its tab stays hidden.
  LoadDrops(7001, {{Cat::MONSTER, 3001, 1},
                   {Cat::MONSTER, 3000, 880},
                   {Cat::MONSTER, 3000, 999},
                   {Cat::DUNGEON, 500},
                   {Cat::DUNGEON, 501},
                   {Cat::MISSION},
                   {Cat::MISSION},
                   {Cat::NPC, 60},
                   {Cat::NPC, 61},
                   {Cat::CASHSHOP, 0, 0, "", "2020-01-01 00:00:00"},
                   {Cat::EVENT, 0, 0, "2020-01-01 00:00:00", "2021-01-01 00:00:00"}});
  auto* p = OpenFor(7001);
  ASSERT_TRUE(p);
  EXPECT_EQ(Text(p->_txtItemName.Get()), "ITEM_7001");
  const bool tabs[] = {true, true, true, false, false, true, true, false, false, false};
  for (int i = 0; i < itemsearch::kCategoryCount; ++i) EXPECT_EQ(Shown(p->_tglItemSearchs[i].Get()), tabs[i]) << i;
  EXPECT_TRUE(p->_tglItemSearchs[0]->isOn());
  EXPECT_EQ(Lines(p), (std::vector<std::pair<std::string, std::string>>{
                          {"UI_DROP_INFO_MONSTER_MAP_NAME[MAP_TITLE_20|SECTOR_700]", "AREA_FIELD_20"},
                          {"UI_DROP_INFO_MONSTER_MAP_NAME[MAP_TITLE_20|BOSS_3000]", "AREA_FIELD_20"},
                          {"UI_DROP_INFO_MONSTER_MAP_NAME[MAP_TITLE_20|BOSS_3000]", "AREA_FIELD_20"}}));
  // The boss found only through the spawn list has no way there.
  EXPECT_TRUE(Rows(p)[1]->HasAction());
  // Rows 1 and 2 carry the same text, so only the action tells them apart: the entry with value
  // 880 can be followed, the one with 999 cannot.
  EXPECT_FALSE(Rows(p)[2]->HasAction());
  Tab(p, Cat::DUNGEON);
  // Only INST_500 was set up to echo its argument. The bare INST_501 therefore says nothing about
  // whether an argument was passed.
  EXPECT_EQ(Lines(p), (std::vector<std::pair<std::string, std::string>>{{"INST_500[3]", "UI_DUNGEON_PARTYDUNGEON_TOP"},
                                                                        {"INST_501", "UI_GUILD_CRAFT_TITLE"}}));
  Tab(p, Cat::MISSION);
  EXPECT_EQ(Lines(p), (std::vector<std::pair<std::string, std::string>>{{"UI_DROP_INFO_MISSION", ""}}))
      << "one mission row for two entries";
  Tab(p, Cat::NPC);
  EXPECT_EQ(Lines(p), (std::vector<std::pair<std::string, std::string>>{{"UI_DROP_INFO_NPC_SHOP_NAME[JOB_60|NPC_60]", "MAP_TITLE_20"},
                                                                        {"UI_DROP_INFO_NPC_SHOP_NAME[JOB_61|NPC_61]", ""}}));
  EXPECT_FALSE(Rows(p)[1]->HasAction()) << "an NPC without a spawn";
  Tab(p, Cat::CASHSHOP);
  EXPECT_EQ(Lines(p), (std::vector<std::pair<std::string, std::string>>{{"UI_DROP_INFO_CASH_SHOP", ""}}));
}

TEST_F(ui_screens_items_search, AFirstKindWithNothingInDateHidesTheListAndNoDropsHideEverything) {
  // The monster entry is out of date, so the first kind has nothing to show while the mission kind
  // does.
  LoadDrops(7001, {{Cat::MONSTER, 3001, 1, "2020-01-01 00:00:00", "2021-01-01 00:00:00"}, {Cat::MISSION}});
  auto* p = OpenFor(7001);
  ASSERT_TRUE(p);
  EXPECT_FALSE(Shown(p->_tglItemSearchs[0].Get()));
  EXPECT_TRUE(p->_tglItemSearchs[0]->isOn()) << "selected though hidden";
  EXPECT_FALSE(Shown(p->_objScroll.Get()));
  EXPECT_TRUE(Shown(p->_tglItemSearchs[2].Get()));
  Tab(p, Cat::MISSION);
  EXPECT_TRUE(Shown(p->_objScroll.Get()));
  UIManager::CloseWindow<UIPopup_Item_Search>(false);
  Tick(2);
  // No drops were loaded for 7002, so the popup opens with neither list nor tabs.
  p = OpenFor(7002);
  ASSERT_TRUE(p);
  EXPECT_FALSE(Shown(p->_objScroll.Get()));
  for (auto& tab : p->_tglItemSearchs) EXPECT_FALSE(Shown(tab.Get()));
}

TEST_F(ui_screens_items_search, RowsLeaveForTheirSourceAndALockedContentStays) {
  LoadDrops(7001, {{Cat::MONSTER, 3001, 1}, {Cat::MISSION}, {Cat::CRAFT}, {Cat::NPC, 60}});
  // A monster in a field: the zone map at its sector's spawn group.
  auto* p = OpenFor(7001);
  ASSERT_TRUE(p);
  PressRow(Rows(p)[0]);
  EXPECT_FALSE(IsOpen<UIPopup_Item_Search>());
  auto* map = UIManager::GetWindow<UIPanel_ZoneMap>();
  ASSERT_TRUE(map && IsOpen<UIPanel_ZoneMap>());
  // Map 20 is the one the first test shows as MAP_TITLE_20 for this same monster entry.
  EXPECT_EQ(map->InsertMapIndex(), 20);
  EXPECT_EQ(map->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
  // The map is closed so that the NPC step below cannot pass on the window this step opened.
  UIManager::CloseWindow<UIPanel_ZoneMap>(false);
  Tick(2);
  // An NPC: the zone map scrolled to its portal.
  p = OpenFor(7001);
  Tab(p, Cat::NPC);
  PressRow(Rows(p)[0]);
  ASSERT_TRUE(IsOpen<UIPanel_ZoneMap>());
  EXPECT_EQ(UIManager::GetWindow<UIPanel_ZoneMap>()->SetupScrollType(), eSetupScrollType::PORTAL_SCROLL);
  UIManager::CloseWindow<UIPanel_ZoneMap>(false);
  Tick(2);
  // Crafting is locked behind a family level: its message, and both stay.
  p = OpenFor(7001);
  Tab(p, Cat::CRAFT);
  PressRow(Rows(p)[0]);
  EXPECT_TRUE(IsOpen<UIPopup_Item_Search>());
  EXPECT_EQ(Strip(), "ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL");
  // Missions are open: out to the mission screen.
  Tab(p, Cat::MISSION);
  // The locked craft row left the popup open, so this step goes on in the same window without
  // opening it again.
  PressRow(Rows(p)[0]);
  EXPECT_FALSE(IsOpen<UIPopup_Item_Search>());
  EXPECT_EQ(History().back(), "UIPanel_MissionMain");
}

}  // namespace
}  // namespace screentest
