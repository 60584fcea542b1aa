// The dungeon screen over a small pack of boss dungeons, towers and map-limit
// groups: which face each selection shows, where Back leads, the boss tab's
// rows, marks, counts and play-hours notice, the row taps, the currency strip
// and the party events.
#include <algorithm>

#include "engine/Log.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"

#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Party_records.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "state/models/cPartyData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/dungeon/DungeonSelection.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace screentest {
namespace {

using VORN::eBountyHuterModeType;
using VORN::eDungeonBack;
using VORN::eDungeonFace;
using VORN::eNetMapDifficulty;
using VORN::eNetMapLimitType;
using VORN::UIEntry_DungeonList;
using VORN::UIPanel_Dungeon;
using Mode = eBountyHuterModeType;
using TAB = UIEntry_DungeonList::TAB_TYPE;

// Drives the face choice as a plain function, without opening a window. The optional limit is the
// map-limit type of the index, and nullopt means that it has none. Index 0 decides first: NONE,
// MAP_LIMIT and VEVIRURE all give the list, even when a limit type is passed along.
TEST(screens_dungeon_selection, EachSelectionShowsItsFace) {
  struct Case {
    Mode mode;
    int64_t index;
    std::optional<eNetMapLimitType> limit;
    eDungeonFace face;
  };
  // Some indexes come up under two modes because the mode changes the result. 72 is the tower
  // lobby under VEVIRURE but the daily lobby under NONE, and 70 is the limited lobby under
  // MAP_LIMIT but shows no face under NONE.
  const Case cases[] = {
      {Mode::NONE, 0, std::nullopt, eDungeonFace::List},
      {Mode::MAP_LIMIT, 0, eNetMapLimitType::WEEKLY_LIMIT, eDungeonFace::List},
      {Mode::VEVIRURE, 0, std::nullopt, eDungeonFace::List},
      {Mode::MAP_LIMIT, 70, eNetMapLimitType::USER_LIMIT_TIME, eDungeonFace::LimitedLobby},
      {Mode::MAP_LIMIT, 71, eNetMapLimitType::DAY_OF_WEEK, eDungeonFace::DayOfWeekLobby},
      {Mode::VEVIRURE, 20001, std::nullopt, eDungeonFace::VevirureLobby},
      // Mode decides before the map-limit table.
      {Mode::VEVIRURE, 72, eNetMapLimitType::WEEKLY_LIMIT, eDungeonFace::VevirureLobby},
      {Mode::NONE, 72, eNetMapLimitType::WEEKLY_LIMIT, eDungeonFace::DailyLobby},
      {Mode::NONE, 1001, std::nullopt, eDungeonFace::PartyLobby},
      {Mode::NONE, 70, eNetMapLimitType::USER_LIMIT_TIME, eDungeonFace::None},
      {Mode::NONE, 73, eNetMapLimitType::NO_LIMIT, eDungeonFace::None},
  };
  // The mode and index are added to the message because the loop shares one expectation, so a
  // failure would otherwise not say which row broke.
  for (const Case& c : cases)
    EXPECT_EQ(VORN::ChooseDungeonFace(c.mode, c.index, c.limit), c.face)
        << "mode " << static_cast<int>(c.mode) << " index " << c.index;
}

// The first argument decides before the mode: when it is true, a boss lobby and a tower lobby both
// close the window. PartyCreateClosesTheScreenOnlyForADungeonParty walks the same route with a
// real party and button.
TEST(screens_dungeon_selection, BackRoutes) {
  EXPECT_EQ(VORN::ChooseDungeonBack(false, Mode::NONE, 0), eDungeonBack::CloseWindow);
  EXPECT_EQ(VORN::ChooseDungeonBack(true, Mode::NONE, 1001), eDungeonBack::CloseWindow);
  EXPECT_EQ(VORN::ChooseDungeonBack(true, Mode::VEVIRURE, 20001), eDungeonBack::CloseWindow);
  // A tower lobby does not go straight to the list, because it may have its info view open and has
  // to handle Back itself first. BackFollowsTheSelection shows both steps.
  EXPECT_EQ(VORN::ChooseDungeonBack(false, Mode::VEVIRURE, 20001), eDungeonBack::AskVevirureLobby);
  EXPECT_EQ(VORN::ChooseDungeonBack(false, Mode::MAP_LIMIT, 70), eDungeonBack::ToList);
  EXPECT_EQ(VORN::ChooseDungeonBack(false, Mode::NONE, 1001), eDungeonBack::ToList);
}

// The cap itself is still written plainly. 99999999 stays as it is, and 100000000 is the first
// value to be cut back to 99999999 with a plus.
TEST(screens_dungeon_selection, CountsAboveTheCapGetAPlus) {
  EXPECT_EQ(VORN::CappedCount(0), "0");
  EXPECT_EQ(VORN::CappedCount(99999999), "99999999");
  EXPECT_EQ(VORN::CappedCount(100000000), "99999999+");
  EXPECT_EQ(VORN::CappedCount(123456789), "99999999+");
}

// Puts each test at the same start: a fixed clock, a field zone and a family level. Tests that
// change one of these afterwards must refill the rows themselves, usually with FilteringByBoss or
// a tab click, before they read what a row shows.
class screens_dungeon_list : public ScreenBed {
 protected:
  std::string Pack() const override { return "dungeon"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // This is a Monday, 21:00 in the device's zone of UTC+9. Noon UTC also lies outside the closed
    // hours of 02:00 to 10:00, so the play-hours notice stays away unless a test moves the clock.
    clocks.SetUtc(runtime::DateTime(2026, 12, 28, 12, 0, 0, runtime::DateTimeKind::Utc));
    clocks.SetLocalOffset(std::chrono::hours(9));
    // The area must be one that allows entry. With ZONE_LIMIT or INSTANCE_PVE the rows are locked
    // and taps are refused, as later tests show.
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    // A family of level 10, as the game server tells it.
    VORN::NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT level;
    // Level 10 is enough for 1001, which asks for level 1, but too low for 1002. The boss tab
    // therefore has one open and one locked row.
    level.Level = 10;
    net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyFamilyLevelUp), level);
    // A fatal failure in SetUp keeps the test body from running, so a level that did not arrive is
    // reported here and not as a puzzling row state later.
    ASSERT_EQ(dm->FamilyLevel(), 10);
  }

  // Without an argument the screen opens on the selection it already keeps. The check is an EXPECT
  // because ASSERT macros only work in functions returning void, so callers assert the returned
  // pointer before using it.
  UIPanel_Dungeon* OpenPanel(engine::AnyArgs args = std::nullopt) {
    auto* p = Open<UIPanel_Dungeon>(std::move(args));
    EXPECT_NE(p, nullptr);
    return p;
  }
  // The shown face's name.
  static std::string Face(const UIPanel_Dungeon& p) {
    // Each face is checked, and the names of those shown are joined with a plus. Two faces left on
    // together give a name such as "list+party", which fails any comparison with a single face.
    const std::pair<const engine::Component*, const char*> faces[] = {
        {p._list.Get(), "list"},          {p._dungeonLobby.Get(), "party"},  {p._vevirureLobby.Get(), "tower"},
        {p._demonicLobby.Get(), "limited"}, {p._deadmanLobby.Get(), "dayofweek"}, {p._dailyLobby.Get(), "daily"}};
    std::string shown;
    for (const auto& [face, name] : faces)
      if (Shown(face)) shown += shown.empty() ? name : std::string("+") + name;
    return shown.empty() ? "none" : shown;
  }
  // Reads the arguments handed to the scroller, not the cells, so the result covers rows whether
  // or not a cell stands for them. The instance record is the first argument, and a row without
  // one is left out, which shows up as a shorter list.
  static std::vector<std::pair<int64_t, eNetMapDifficulty>> BossRows(UIEntry_DungeonList& list) {
    std::vector<std::pair<int64_t, eNetMapDifficulty>> out;
    for (const auto& row : list._bossScorll->ItemSetupArgList()) {
      std::shared_ptr<VORN::tbl::cInstanceBasicTable_Record> r;
      if (!row.empty() && row[0].TryGet(r) && r) out.emplace_back(r->INSTANCE_INDEX, r->DIFFICULTY_TYPE);
    }
    return out;
  }
  // Finds the cell on screen for an instance. Inactive cells are passed over even if they still
  // hold a matching record. It returns nullptr when there is no such row, and refilling the tab
  // can change which cell stands for an instance, so fetch it again afterwards.
  static VORN::UISlot_DungeonListItem* BossCell(UIEntry_DungeonList& list, int64_t instance) {
    for (auto* cell : list._bossScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonListItem>())
      if (cell->gameObject()->activeInHierarchy() && cell->_instanceTable && cell->_instanceTable->INSTANCE_INDEX == instance)
        return cell;
    return nullptr;
  }
  void FreeTickets(int64_t count) {
    // As the goods push applies them (a plain goods entry: its maximum is its
    // count).
    dm->inventoryData().GetNonInvenItem(9001)->Apply(9001, count, 0);
  }
};

TEST_F(screens_dungeon_list, OpeningChoosesTheFaceAndKeepsTheSelection) {
  // The picture is registered and the locators are refreshed before the panel opens, so that the
  // lobby's boss picture can be found when the lobby asks for it.
  engine::AssetCatalogue::RegisterAsset("SPR_BG_Dungeon_1",
                                        [] { return std::make_unique<engine::Sprite>("SPR_BG_Dungeon_1", ""); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  UIPanel_Dungeon* p = OpenPanel(engine::AnyList{int64_t{1001}});
  ASSERT_TRUE(p);
  // The first record of 1001 in table order is its NORMAL one.
  EXPECT_EQ(Face(*p), "party");
  EXPECT_EQ(p->TableIndex(), 1001);
  // Opening by index alone gives NORMAL, while tapping the row of 1001 gives EASY, because the
  // boss tab picks its record by difficulty and not by table order.
  EXPECT_EQ(p->Difficulty(), eNetMapDifficulty::NORMAL);
  EXPECT_EQ(Text(p->_title.Get()), "UI_DUNGEON_TOP");
  EXPECT_EQ(p->_dungeonLobby->panel(), p);
  EXPECT_EQ(p->OpenWindowCnt(), 1) << "the opening is counted";
  Tick(3);
  // The image is held across the close and read again afterwards, to show that the lobby drops its
  // sprite on closing and does not wait for the next opening.
  engine::Image* bossBg = p->_dungeonLobby->_bossBG.Get();
  ASSERT_NE(bossBg, nullptr);
  ASSERT_NE(bossBg->sprite(), nullptr) << "the lobby shows its boss";

  VORN::UIManager::CloseWindow<UIPanel_Dungeon>(false);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Dungeon>());
  EXPECT_EQ(bossBg->sprite(), nullptr) << "the closed lobby let its picture go";
  p = OpenPanel();
  EXPECT_EQ(Face(*p), "party") << "an empty open returns to the kept selection";

  // Open is called on the panel that is already showing, so these steps check that a new argument
  // replaces the kept selection in place, including its mode and title.
  p->Open(engine::AnyList{int64_t{20001}});
  EXPECT_EQ(Face(*p), "tower");
  EXPECT_EQ(p->Mode(), Mode::VEVIRURE);
  EXPECT_EQ(Text(p->_title.Get()), "UI_VEVIRURE_MAIN");

  p->Open(engine::AnyList{int64_t{999}});
  EXPECT_EQ(Face(*p), "list") << "an index without an instance record shows the list";
  p->Open(engine::AnyList{int64_t{0}});
  EXPECT_EQ(Face(*p), "list") << "no party";
  EXPECT_EQ(p->TableIndex(), 0);
}

TEST_F(screens_dungeon_list, MapLimitSelectionsShowTheirLobbyAndTitle) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  // All cases run on one panel, so each also checks that the lobby of the case before was hidden.
  // Under MAP_LIMIT the title is the group's own. Under NONE, 72 takes the daily menu's title, and
  // 73 shows no face but still gets the general title.
  const struct {
    Mode mode;
    int64_t index;
    const char* face;
    const char* title;
  } cases[] = {{Mode::MAP_LIMIT, 70, "limited", "MAP_LIMIT_70"},
               {Mode::MAP_LIMIT, 71, "dayofweek", "MAP_LIMIT_71"},
               {Mode::NONE, 72, "daily", "UI_DUNGEON_MENU_03"},
               {Mode::NONE, 0, "list", "UI_DUNGEON_TOP"},
               {Mode::NONE, 73, "none", "UI_DUNGEON_TOP"}};
  for (const auto& c : cases) {
    p->SelectedDungeonIndex(c.mode, c.index, eNetMapDifficulty::NONE);
    EXPECT_EQ(Face(*p), c.face) << c.index;
    EXPECT_EQ(Text(p->_title.Get()), c.title) << c.index;
  }
}

TEST_F(screens_dungeon_list, BackFollowsTheSelection) {
  UIPanel_Dungeon* p = OpenPanel(engine::AnyList{int64_t{20001}});
  ASSERT_TRUE(p);
  // The info view is switched on by hand so that the tower lobby has something of its own to
  // close. The first Back uses that up, and only the second leaves for the list and resets the
  // mode to NONE.
  p->_vevirureLobby->_info->gameObject()->SetActive(true);
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_EQ(Face(*p), "tower") << "the first Back closes only the tower's info view";
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_EQ(Face(*p), "list");
  EXPECT_EQ(p->Mode(), Mode::NONE);
  // A map-limit lobby has no inner step: one Back leads to the list, and the next one closes the
  // window.
  p->SelectedDungeonIndex(Mode::MAP_LIMIT, 70, eNetMapDifficulty::NONE);
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_EQ(Face(*p), "list");
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Dungeon>()) << "Back on the list closes the screen";
}

TEST_F(screens_dungeon_list, BossTabKeepsEachDungeonAtItsLowestDifficulty) {
  // The tickets are set before the panel opens because the count and the mark are written while
  // the tab is filled. A later change only shows after another FilteringByBoss.
  FreeTickets(3);
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  EXPECT_EQ(list.lastSelectedFilter(), TAB::BOSS);
  // 1001 also has a NORMAL record, which comes first in table order, so keeping the first record
  // found would give NORMAL here. 1002 appears as HARD because that is the lowest difficulty it
  // has.
  EXPECT_EQ(BossRows(list), (std::vector<std::pair<int64_t, eNetMapDifficulty>>{
                                {1001, eNetMapDifficulty::EASY}, {1002, eNetMapDifficulty::HARD}}));
  EXPECT_TRUE(Shown(list._bossScorll.Get()));
  EXPECT_FALSE(Shown(list._bountyHunterScorll.Get()));
  // Texts come out as the string key followed by its arguments, joined by bars. Count and maximum
  // are both 3 because FreeTickets sets the maximum to the count.
  EXPECT_EQ(Text(list._freeCount.Get()), "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_01|3|3");
  EXPECT_TRUE(Shown(list._iconMarks[0].Get())) << "1001 is enterable and a free ticket is held";

  auto* locked = BossCell(list, 1002);
  ASSERT_TRUE(locked);
  // The quest shows first although the family level is too low as well.
  EXPECT_TRUE(Shown(locked->_Disabled.Get()));
  EXPECT_EQ(Text(locked->_DisabledDesc.Get()), "UI_DUNGEON_PARTYDUNGEON_NOT_OPEN_TEXT|QUEST_501");
  auto* open = BossCell(list, 1001);
  ASSERT_TRUE(open);
  EXPECT_FALSE(Shown(open->_Disabled.Get()));
  EXPECT_EQ(Text(open->_desc.Get()), "DUNGEON_DESC_1");
  // This number does not include the free tickets: three are held and it still reads 0.
  EXPECT_EQ(Text(open->_ticketValue.Get()), "UI_DUNGEON_PARTYDUNGEON_TICKET|0");
}

TEST_F(screens_dungeon_list, BossRowsTakeTheirPictureThroughTheAssetTable) {
  // The atlas is set up before the panel opens, and the ticks that follow give the picture time to
  // load before the sprite is read.
  Atlas("UIAtlas_Content_Dungeon", {"SPR_Content_Dungeon_1"});
  FreeTickets(1);
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  Tick(10);
  auto* open = BossCell(*p->_list, 1001);
  ASSERT_TRUE(open);
  ASSERT_TRUE(open->_icon->sprite());
  EXPECT_EQ(open->_icon->sprite()->name(), "SPR_Content_Dungeon_1");
  auto* other = BossCell(*p->_list, 1002);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->_icon->sprite(), nullptr) << "a key the asset table lacks loads nothing";
}

TEST_F(screens_dungeon_list, BossMarkAndCountFollowTicketsAndArea) {
  // FreeTickets makes the count and the maximum equal, so this one value takes both numbers in the
  // text over the cap.
  FreeTickets(123456789);
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  EXPECT_EQ(Text(list._freeCount.Get()), "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_01|99999999+|99999999+");
  // The count given replaces the earlier one and is not added to it, so none are left after this.
  // The refilter that follows is what makes the list look at the tickets again.
  FreeTickets(0);
  list.FilteringByBoss();
  EXPECT_FALSE(Shown(list._iconMarks[0].Get())) << "no free ticket";
  // Two tickets are given back first, so that the missing mark can only come from the area and not
  // from a lack of tickets.
  FreeTickets(2);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_LIMIT);
  list.FilteringByBoss();
  EXPECT_FALSE(Shown(list._iconMarks[0].Get())) << "inside a limited zone";
  EXPECT_EQ(Text(BossCell(list, 1001)->_DisabledDesc.Get()), "UI_LIMIT_MAP_NOT_USE_CONTENT");
}

TEST_F(screens_dungeon_list, PlayHoursNoticeShowsStrictlyBetweenEndAndStart) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  // The hours close at 02:00:00 and open again at 10:00:00 UTC, and both of those exact seconds
  // still count as open. The notice therefore begins at 02:00:01 and is last shown at 09:59:59.
  const struct {
    int h, m, s;
    bool shown;
  } cases[] = {{2, 0, 0, false}, {2, 0, 1, true}, {9, 59, 59, true}, {10, 0, 0, false}, {1, 0, 0, false}, {12, 0, 0, false}};
  for (const auto& c : cases) {
    clocks.SetUtc(runtime::DateTime(2026, 12, 28, c.h, c.m, c.s, runtime::DateTimeKind::Utc));
    list.FilteringByBoss();
    EXPECT_EQ(Shown(list._notPlay.Get()), c.shown) << c.h << ":" << c.m << ":" << c.s;
  }
  // 05:00 lies inside the closed hours, so the notice is shown with its text. The start comes
  // first: 10:00 UTC plus 9 hours is 19:00, then the end, 02:00 plus 9 hours, is 11:00.
  clocks.SetUtc(runtime::DateTime(2026, 12, 28, 5, 0, 0, runtime::DateTimeKind::Utc));
  list.FilteringByBoss();
  // Written in the device's zone (UTC+9).
  EXPECT_EQ(Text(list._notPlayDesc.Get()), "UI_DUNGEON_PARTYDUNGEON_NOT_PLAY_HOURS|19:00:00|11:00:00");
}

// The notice needs a time after the end and before the start. With start 02:00 and end 10:00 no
// time of day is both, and with equal values the gap is empty, so the dungeons count as open and
// the log says why.
TEST_F(screens_dungeon_list, PlayHoursThatNeverCloseAreSaidOncePerTableLoad) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  // Builds a whole table of just the two hour values, start first. Seeding it counts as a new
  // table load, which lets the message be logged once more.
  const auto hours = [](const char* start, const char* end) {
    return std::string(R"([{"SYSTEMVALUEKEY":"DUNGEON_PARTYDUNGEON_PLAY_START_HOURS","TYPE":"STRING","VALUE":")") +
           start + R"("},{"SYSTEMVALUEKEY":"DUNGEON_PARTYDUNGEON_PLAY_END_HOURS","TYPE":"STRING","VALUE":")" + end +
           R"("}])";
  };
  // The capture starts after the panel has opened and runs to the end of the test, so the counts
  // below add up: one message after the first seeding, two after the second.
  engine::LogCapture log;
  hudtest::SeedTable(VORN::TableManager::systemValueTable(), hours("02:00:00", "10:00:00"));
  // The hours lie before, between and after the two values. Three refreshes over one table load
  // must still leave only one message.
  for (int h : {1, 5, 12}) {
    clocks.SetUtc(runtime::DateTime(2026, 12, 28, h, 0, 0, runtime::DateTimeKind::Utc));
    list.FilteringByBoss();
    EXPECT_FALSE(Shown(list._notPlay.Get())) << h;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error, "never close the dungeons"), 1u);
  hudtest::SeedTable(VORN::TableManager::systemValueTable(), hours("10:00:00", "10:00:00"));
  list.FilteringByBoss();
  list.FilteringByBoss();
  EXPECT_FALSE(Shown(list._notPlay.Get()));
  EXPECT_EQ(log.Count(engine::LogType::Error, "never close the dungeons"), 2u);
  // Values that do not read keep the dungeons open, said once as well.
  hudtest::SeedTable(VORN::TableManager::systemValueTable(), hours("25:00", "02:00:00"));
  // "25:00" is no time of day, so no closed hours can be formed although the end value is valid.
  // This case has its own message, which is why its count starts at 1.
  list.FilteringByBoss();
  list.FilteringByBoss();
  EXPECT_FALSE(Shown(list._notPlay.Get()));
  EXPECT_EQ(log.Count(engine::LogType::Error, "do not read"), 1u);
}

TEST_F(screens_dungeon_list, BossRowTapsRefuseOrSwitchToTheLobby) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  BossCell(list, 1002)->OnClick();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_NOT_OPEN|QUEST_501");
  EXPECT_EQ(Face(*p), "list");

  // The tap hands on the record of the row, which is why the lobby opens at EASY, the difficulty
  // that the boss tab kept for 1001.
  ASSERT_TRUE(Click(BossCell(list, 1001)->_btn.Get()));
  EXPECT_EQ(Face(*p), "party");
  EXPECT_EQ(p->TableIndex(), 1001);
  EXPECT_EQ(p->Difficulty(), eNetMapDifficulty::EASY);

  p->SelectedDungeonIndex(Mode::NONE, 0, eNetMapDifficulty::NONE);
  // The area changes after the rows were filled, and the tab is not refreshed. The tap must
  // therefore check the area itself and not rely on the state that the row was drawn with.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVE);
  BossCell(list, 1001)->OnClick();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_LIMIT_MAP_NOT_USE");
  EXPECT_EQ(Face(*p), "list");
}

// A family exactly at a dungeon's required level may enter it; one level
// below sees the row locked with the level it needs, and a tap says so.
TEST_F(screens_dungeon_list, TheRequiredFamilyLevelOpensTheRowAtItsLevel) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  // The first case takes the family from level 10 down to 0, so the push must set the level and
  // not just raise it. Level 1 is the edge, where a strict comparison would wrongly keep the row
  // locked.
  const struct {
    int32_t level;
    bool open;
  } cases[] = {{0, false}, {1, true}, {2, true}};  // the dungeon asks for level 1
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    VORN::NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT level;
    level.Level = c.level;
    net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyFamilyLevelUp), level);
    ASSERT_EQ(dm->FamilyLevel(), c.level);
    list.FilteringByBoss();
    VORN::UISlot_DungeonListItem* cell = BossCell(list, 1001);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Shown(cell->_Disabled.Get()), !c.open);
    // The row and the tap use two different string keys for the same refusal, and both name the
    // required level of 1.
    if (!c.open) { EXPECT_EQ(Text(cell->_DisabledDesc.Get()), "ERRMSG_DUNGEON_NOT_OPEN_LEVEL_TEXT|1"); }
    ASSERT_TRUE(Click(cell->_btn.Get()));
    Tick(2);
    if (c.open) {
      EXPECT_EQ(Face(*p), "party");
      // Returns to the list so that the next case taps from there. Otherwise the lobby of this
      // case could make the next check pass.
      p->SelectedDungeonIndex(Mode::NONE, 0, eNetMapDifficulty::NONE);
      Tick(2);
    } else {
      EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_NOT_OPEN_LEVEL|1");
      EXPECT_EQ(Face(*p), "list");
    }
  }
}

TEST_F(screens_dungeon_list, TabsFillTheirRowsAndSetTheSelection) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  ASSERT_TRUE(Shown(list._tglFilters[2].Get())) << "the daily content is open";
  ASSERT_TRUE(Click(list._tglFilters[1].Get()));
  EXPECT_EQ(list.lastSelectedFilter(), TAB::BOUNTY_HUNTER);
  EXPECT_EQ(p->Mode(), Mode::VEVIRURE);
  // The mode is now VEVIRURE but the index is 0, and index 0 shows the list in each mode.
  EXPECT_EQ(Face(*p), "list") << "the tab switch changes the selection without a switch";
  // The two rows are of different kinds: the tower and the map-limit group 70. Both the bounty tab
  // and the weekly tab use this one scroller.
  EXPECT_EQ(list._bountyHunterScorll->ItemSetupArgList().size(), 2u);
  // The tower row hands on its tower's instances, first per difficulty.
  std::vector<VORN::UISlot_VevirureListItem*> towers;
  for (auto* t : list._bountyHunterScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_VevirureListItem>())
    if (t->gameObject()->activeInHierarchy()) towers.push_back(t);
  ASSERT_EQ(towers.size(), 1u);
  // The argument is a map from difficulty to instance record, so its size of 2 means that the
  // tower has two difficulties.
  ASSERT_EQ(towers[0]->arg.size(), 2u);
  EXPECT_EQ(towers[0]->arg.at(eNetMapDifficulty::EASY)->INSTANCE_INDEX, 20001);
  EXPECT_EQ(towers[0]->_parent, &list);

  ASSERT_TRUE(Click(list._tglFilters[2].Get()));
  EXPECT_EQ(list.lastSelectedFilter(), TAB::WEEKLY_DUNGEON);
  EXPECT_EQ(p->Mode(), Mode::NONE);
  EXPECT_TRUE(Shown(list._btnDailyChars.Get()));
  // Adds one for each visible cell of group 72, so a duplicate row fails the check just as a
  // missing one does. Inactive cells are skipped because the scroller also serves the other tab.
  int weekly = 0;
  for (auto* d : list._bountyHunterScorll->gameObject()->GetComponentsInChildren<VORN::UISlot_DemonicListItem>())
    if (d->gameObject()->activeInHierarchy()) weekly += d->_tableIndex == 72;
  EXPECT_EQ(weekly, 1);

  // The tab survives closing.
  VORN::UIManager::CloseWindow<UIPanel_Dungeon>(false);
  Tick(3);
  p = OpenPanel();
  EXPECT_EQ(p->_list->lastSelectedFilter(), TAB::WEEKLY_DUNGEON);
}

TEST_F(screens_dungeon_list, CurrencyStripFollowsTheSelectedDungeon) {
  Atlas("UIAtlas_Icon_Item", {"SPR_Ticket_Free", "SPR_Ticket_5001", "SPR_Feso", "SPR_Vis"});
  FreeTickets(3);
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  // Looks at the parent of the count, which is the slot as a whole, so a slot counts as hidden
  // even if the text object in it is still switched on.
  const auto slotShown = [p](size_t i) { return Shown(p->_currencyCounts[i]->transform()->parent()->gameObject()); };
  // Runs a few frames before reading so that a picture still loading has time to arrive. An icon
  // without a sprite reads as "none" and does not crash the test.
  const auto dropIcon = [p](size_t i) {
    Tick(6);
    engine::Sprite* s = p->_currencyDropIcons[i]->sprite();
    return s ? s->name() : std::string("none");
  };
  EXPECT_FALSE(slotShown(0)) << "the list hides the ticket slot";
  EXPECT_TRUE(slotShown(1));
  EXPECT_TRUE(slotShown(2));
  EXPECT_EQ(dropIcon(1), "SPR_Feso");
  EXPECT_EQ(dropIcon(2), "SPR_Vis");
  // A tap on 1001's row (its EASY face): a second ticket, no fourth.
  ASSERT_TRUE(Click(BossCell(*p->_list.Get(), 1001)->_btn.Get()));
  ASSERT_EQ(p->Difficulty(), eNetMapDifficulty::EASY);
  EXPECT_TRUE(slotShown(0));
  EXPECT_EQ(Text(p->_currencyDropCounts[0].Get()), "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_02|3|3");
  // The list hid the free ticket's row of the expanded strip; the dungeon
  // brings it back with the ticket.
  ASSERT_TRUE(Click(p->_tglCurrencyDrop.Get()));
  // The list has to be expanded before its rows are checked, since activeInHierarchy is false for
  // any row under a hidden parent.
  ASSERT_TRUE(Shown(p->_goCurrencyDropList.Get()));
  EXPECT_TRUE(p->_currencyDropCounts[0]->gameObject()->activeInHierarchy()) << "the free ticket's row";
  EXPECT_TRUE(p->_currencyDropCounts[1]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(p->_currencyDropCounts[2]->gameObject()->activeInHierarchy()) << "no fourth ticket";
  EXPECT_TRUE(slotShown(1));
  EXPECT_FALSE(slotShown(2));
  // The expanded strip's rows carry each ticket's picture.
  EXPECT_EQ(dropIcon(0), "SPR_Ticket_Free");
  EXPECT_EQ(dropIcon(1), "SPR_Ticket_5001");
  // The strip's own widget carries the count, not only the drop list.
  EXPECT_FALSE(p->_currencyCounts[0]->GetText().empty());
  EXPECT_TRUE(p->_currencyCounts[0]->_icon);
  // 1001 NORMAL: only the free ticket, then the two currencies.
  p->SelectedDungeonIndex(Mode::NONE, 1001, eNetMapDifficulty::NORMAL);
  EXPECT_TRUE(slotShown(0));
  EXPECT_TRUE(slotShown(1));
  EXPECT_TRUE(slotShown(2));
  EXPECT_EQ(dropIcon(1), "SPR_Feso") << "a slot that changes item changes picture";
  EXPECT_EQ(dropIcon(2), "SPR_Vis");
}

// The party-create push as the game server sends it, through the real
// network manager.
VORN::NetPacket::C2S::sNetRecv_NtfyPartyCreateT PartyCreated(VORN::eNetPartyType type, uint64_t partyId) {
  // Party info and option are pointers that start out empty, so each is created before its fields
  // are written. Only an INSTANCE party names dungeon 1001; any other type carries index 0.
  VORN::NetPacket::C2S::sNetRecv_NtfyPartyCreateT push;
  push.Result = VORN::eNetResultType::SUCCESS;
  push.PartyInfo = std::make_shared<VORN::NetPacket::sNetPartyInfoT>();
  push.PartyInfo->PartyId = partyId;
  push.PartyInfo->MaxMemberCount = 3;
  push.PartyInfo->Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  push.PartyInfo->Option->Type = type;
  push.PartyInfo->Option->InstanceIdx = type == VORN::eNetPartyType::INSTANCE ? 1001 : 0;
  push.PartyInfo->Option->Difficulty = eNetMapDifficulty::EASY;
  return push;
}

TEST_F(screens_dungeon_list, PartyCreateClosesTheScreenOnlyForADungeonParty) {
  UIPanel_Dungeon* p = OpenPanel(engine::AnyList{int64_t{1001}});
  ASSERT_TRUE(p);
  net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyPartyCreate), PartyCreated(VORN::eNetPartyType::NORMAL, 7));
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPanel_Dungeon>()) << "a field party leaves the screen open";
  // Makes sure that the push really created a party. Otherwise the screen would also stay open if
  // the message had been ignored.
  ASSERT_TRUE(dm->PartyData().HasParty());
  EXPECT_FALSE(dm->PartyData().IsDungeonParty());
  // A field party without a dungeon: Back leaves the lobby for the list.
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_EQ(Face(*p), "list");

  // Back has just left the panel on the list, so the lobby is selected again to have the second
  // push arrive while a dungeon lobby is showing.
  p->SelectedDungeonIndex(Mode::NONE, 1001, eNetMapDifficulty::EASY);
  net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyPartyCreate), PartyCreated(VORN::eNetPartyType::INSTANCE, 8));
  Tick(3);
  ASSERT_TRUE(dm->PartyData().IsDungeonParty());
  EXPECT_FALSE(IsOpen<UIPanel_Dungeon>()) << "a dungeon party made while the screen is open closes it";
  // In a dungeon party Back inside a lobby closes the screen.
  p = OpenPanel(engine::AnyList{int64_t{1001}});
  ASSERT_TRUE(p);
  // Already being in a dungeon party does not stop the screen from opening. It was the creation of
  // the party that closed it above.
  EXPECT_EQ(Face(*p), "party");
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Dungeon>());
}

TEST_F(screens_dungeon_list, TheFieldMenuOpensTheScreenOnTheList) {
  EnterField();
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_TRUE(hud);
  Arvelin::UIButton* button = hud->MenuButton(VORN::runmain::eMenuButton::DungeonMain);
  ASSERT_TRUE(button);
  // The menu is displayed before its button's click event is fired, so the screen is reached
  // through the HUD and not through OpenPanel.
  hud->DisplayMainMenu(true, true);
  button->onClick().Invoke();
  Tick(5);
  auto* p = VORN::UIManager::GetWindow<UIPanel_Dungeon>();
  ASSERT_TRUE(p) << "the menu resolves the screen's own class";
  EXPECT_TRUE(IsOpen<UIPanel_Dungeon>());
  EXPECT_EQ(Face(*p), "list");
  EXPECT_EQ(BossRows(*p->_list.Get()).size(), 2u);
}

// Finds the first visible row of the given type that passes the match, or nullptr. The type must
// be named at the call, because it cannot be deduced from a lambda passed as a std::function.
template <class TRow>
TRow* RowOf(UIEntry_DungeonList& list, const std::function<bool(const TRow&)>& match) {
  for (auto* row : list._bountyHunterScorll->gameObject()->GetComponentsInChildren<TRow>())
    if (row->gameObject()->activeInHierarchy() && match(*row)) return row;
  return nullptr;
}
VORN::UISlot_DemonicListItem* GroupRow(UIEntry_DungeonList& list, int64_t group) {
  return RowOf<VORN::UISlot_DemonicListItem>(list, [group](const auto& r) { return r._tableIndex == group; });
}

TEST_F(screens_dungeon_list, MapLimitRowsWriteTheirResetRuleAndRemainingTime) {
  Atlas("UIAtlas_Content_Dungeon", {"SPR_LM_70"});
  Atlas("UIAtlas_Common_HUD", {"SPR_ZONE_SAFE", "SPR_Icon_Zone_Neutrality"});
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  ASSERT_TRUE(Click(list._tglFilters[2].Get()));
  auto* weekly = GroupRow(list, 72);
  ASSERT_TRUE(weekly);
  // The first stage opens on Monday (flag 0): Sunday 15:00 UTC plus 9 hours.
  EXPECT_EQ(Text(weekly->_txtResetDesc.Get()), "WEEKLY|Monday");
  EXPECT_FALSE(Shown(weekly->_txtRemainTime.Get())) << "a group without time hides the remaining time";

  ASSERT_TRUE(Click(list._tglFilters[1].Get()));
  auto* limited = GroupRow(list, 70);
  ASSERT_TRUE(limited);
  EXPECT_EQ(Text(limited->_txtTitle.Get()), "MAP_LIMIT_70");
  EXPECT_EQ(Text(limited->_txtResetDesc.Get()), "WEEK|Monday|00");
  EXPECT_TRUE(Shown(limited->_botTryCount[0].Get()));
  // Without the server's time: the full provision without charge, which the
  // client keeps for the group until the server says otherwise.
  EXPECT_TRUE(Shown(limited->_txtRemainTime.Get()));
  // The expected text comes from the model's own formatter, so this compares the times, 3600000
  // with no charge, and does not depend on how they are written.
  EXPECT_EQ(Text(limited->_txtRemainTime.Get()), VORN::cMapLimitTimeInfo::New(70, 3600000, 0)->ToSting());
  // Setting up the row is enough to leave an entry for group 70 in the data manager; no server
  // message has come in at this point.
  ASSERT_EQ(dm->MapLimitTimeInfoList().Count(), 1);
  const auto* provision = dm->MapLimitTimeInfoList().Find(70);
  ASSERT_TRUE(provision && *provision);
  EXPECT_EQ((*provision)->BaseLimitTime, 3600000);
  EXPECT_EQ((*provision)->ChargeLimitTime, 0);
  // Its picture and the zone mark of the map its first waypoint leads to.
  Tick(10);
  ASSERT_TRUE(limited->_icon->sprite());
  EXPECT_EQ(limited->_icon->sprite()->name(), "SPR_LM_70");
  ASSERT_TRUE(limited->_iconZoneType->sprite());
  EXPECT_EQ(limited->_iconZoneType->sprite()->name(), "SPR_ZONE_SAFE") << "a safe zone takes the group's mark";
  // A group without its first stage keeps the row as it was, logged.
  limited->Setup(engine::AnyList{int64_t{73}, &list});
  EXPECT_EQ(Text(limited->_txtTitle.Get()), "MAP_LIMIT_73");

  // A weekly text from the game data that is no format shows as written.
  std::string text = R"({"STRKEY": "UI_WEEKLY_LIMIT_NAME")";
  // Each language gets the same text so that the result does not depend on the one in use. The
  // text only has argument 0, as "WEEKLY|Monday" showed, so {1} points past it, formatting fails
  // and the raw text is shown.
  for (const char* language : {"KO_KR", "EN_US", "ID_ID", "JA_JP", "ZH_TW"})
    text += std::string(", \"") + language + "\": \"WEEKLY {1}\"";
  hudtest::SeedTable(VORN::TableManager::stringTable(), "[" + text + "}]");
  ASSERT_TRUE(Click(list._tglFilters[2].Get()));
  weekly = GroupRow(list, 72);
  ASSERT_TRUE(weekly);
  EXPECT_EQ(Text(weekly->_txtResetDesc.Get()), "WEEKLY {1}");
  EXPECT_EQ(Text(weekly->_txtTitle.Get()), "MAP_LIMIT_72") << "the rest of the row is written";
}

TEST_F(screens_dungeon_list, ChargeClickRefusesOrUsesAChargeItem) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  ASSERT_TRUE(Click(list._tglFilters[1].Get()));
  auto* row = GroupRow(list, 70);
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->_btnUseChargeItem->IsDisabledState()) << "no charge item held";
  EXPECT_EQ(Text(row->_textChargeItem.Get()), "x0");
  // Calls the handler directly, since the button is in its disabled state. The refusal has to come
  // from the handler's own check of the items held.
  row->OnClickCharge();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_HAVE_NOT_LIMIT_MAP_CHARGE");

  VORN::NetPacket::sNetItemDetailInfoT item;
  item.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  item.ItemBaseInfo->Uid = 77;
  item.ItemBaseInfo->Idx = 6001;
  item.ItemBaseInfo->Stack = 2;
  dm->inventoryData().PutInItem(item);
  // The row reads the number of charge items during Setup, so it is set up again after the item is
  // put into the inventory.
  row->Setup(engine::AnyList{int64_t{70}, &list});
  EXPECT_FALSE(row->_btnUseChargeItem->IsDisabledState());
  EXPECT_EQ(Text(row->_textChargeItem.Get()), "x2");
  // Without the server's time the group has no charge yet: the item is used.
  row->OnClickCharge();
  Tick(2);
  const auto first = net().Expect<VORN::NetPacket::C2S::sNetSend_ItemUseT>(
      uint16_t(VORN::NetPacket::C2S::eNetSendPID::ItemUse));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ItemIdx, 6001);
  EXPECT_NE(Strip(), "ERRMSG_LIMIT_MAP_MAX_CHARGE|MAP_LIMIT_70");

  VORN::NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT time;
  time.List = std::make_shared<VORN::NetPacket::sNetMapLimitTimeInfoT>();
  time.List->GroupIdx = 70;
  // Here the remaining base time differs from the full provision, so the later text check can tell
  // the server's values from the ones the client filled in.
  time.List->BaseLimitTime = 1800000;
  time.List->ChargeLimitTime = 7200000;
  net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyMapLimitTimeInfo), time);
  // The count is still 1: the server's time takes the place of the provision that the client had
  // kept for group 70 and does not add a second entry.
  ASSERT_EQ(dm->MapLimitTimeInfoList().Count(), 1);
  row->OnClickCharge();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_LIMIT_MAP_MAX_CHARGE|MAP_LIMIT_70") << "charged to the maximum, items held";

  // A charge of 600000 is below the maximum, so the same click that was refused at 7200000 now
  // sends a request. It uses one item although two are held.
  time.List->ChargeLimitTime = 600000;
  net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyMapLimitTimeInfo), time);
  row->OnClickCharge();
  const auto use = net().Expect<VORN::NetPacket::C2S::sNetSend_ItemUseT>(
      uint16_t(VORN::NetPacket::C2S::eNetSendPID::ItemUse));
  ASSERT_TRUE(use);
  EXPECT_EQ(use->ItemIdx, 6001);
  EXPECT_EQ(use->ItemCnt, 1);
  net().ExpectNothingMore();

  // The server charges the group, then answers the use: the row shows the new time.
  time.List->ChargeLimitTime = 1200000;
  net().Push(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::NtfyMapLimitTimeInfo), time);
  VORN::NetPacket::C2S::sNetRecv_ItemUseT used;
  used.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(uint16_t(VORN::NetPacket::C2S::eNetRecvPID::ItemUse), used);
  Tick(2);
  EXPECT_EQ(Text(row->_txtRemainTime.Get()), VORN::cMapLimitTimeInfo::New(70, 1800000, 1200000)->ToSting());
}

TEST_F(screens_dungeon_list, MapLimitAndTowerTapsCheckTheEntry) {
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  ASSERT_TRUE(Click(list._tglFilters[1].Get()));
  auto* tower = RowOf<VORN::UISlot_VevirureListItem>(list, [](const auto&) { return true; });
  ASSERT_TRUE(tower);
  EXPECT_FALSE(Shown(tower->_Disabled.Get()));
  EXPECT_EQ(Text(tower->_round.Get()), "") << "a tower never played shows no cleared round";
  tower->OnClick();
  EXPECT_EQ(Face(*p), "tower");
  EXPECT_EQ(p->TableIndex(), 20001);
  EXPECT_EQ(p->Difficulty(), eNetMapDifficulty::EASY);

  // Selecting index 0 returns to the list without changing the tab, so the row of group 70 can be
  // found at once. The weekly group needs a tab click first.
  p->SelectedDungeonIndex(Mode::NONE, 0, eNetMapDifficulty::NONE);
  Tick();
  GroupRow(list, 70)->OnClick();
  EXPECT_EQ(Face(*p), "limited");
  EXPECT_EQ(p->Mode(), Mode::MAP_LIMIT);

  p->SelectedDungeonIndex(Mode::NONE, 0, eNetMapDifficulty::NONE);
  ASSERT_TRUE(Click(list._tglFilters[2].Get()));
  GroupRow(list, 72)->OnClick();
  EXPECT_EQ(Face(*p), "daily") << "a weekly group opens the daily lobby";

  p->SelectedDungeonIndex(Mode::NONE, 0, eNetMapDifficulty::NONE);
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVE);
  Tick();
  // The tab is filled again after the area change because the rows write their disabled text when
  // they are set up. The tower and group rows are looked up again for the same reason.
  ASSERT_TRUE(Click(list._tglFilters[1].Get()));
  auto* limited = GroupRow(list, 70);
  EXPECT_EQ(Text(limited->_txtDisabled.Get()), "UI_LIMIT_MAP_NOT_USE_CONTENT");
  limited->OnClick();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_LIMIT_MAP_NOT_USE");
  EXPECT_EQ(Face(*p), "list");
  tower = RowOf<VORN::UISlot_VevirureListItem>(list, [](const auto&) { return true; });
  EXPECT_EQ(Text(tower->_DisabledDesc.Get()), "UI_LIMIT_MAP_NOT_USE_CONTENT");
}

TEST_F(screens_dungeon_list, TheCleanUpClosesTheScreenAndKeepsItWithItsSelection) {
  // Three openings here and one below give the count of 4. Closing does not lower it, and the
  // clean-up uses that history to decide whether to keep the screen.
  for (int i = 0; i < 3; ++i) {
    UIPanel_Dungeon* p = OpenPanel(engine::AnyList{int64_t{1001}});
    ASSERT_TRUE(p);
    VORN::UIManager::CloseWindow<UIPanel_Dungeon>(false);
    Tick(3);
  }
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->OpenWindowCnt(), 4);
  // A Ref can be tested after the clean-up to see whether its object still exists, which a plain
  // pointer cannot tell. Comparing it with the next panel then shows that the same object was
  // reused.
  const engine::Ref<UIPanel_Dungeon> before(p);
  VORN::UIManager::DestroyWindows();
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Dungeon>()) << "the clean-up closes the screen";
  ASSERT_TRUE(before) << "a screen opened more than most is kept";
  p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_EQ(p, before.Get());
  EXPECT_EQ(Face(*p), "party") << "the kept screen keeps its selection";
  EXPECT_EQ(p->TableIndex(), 1001);
}

TEST_F(screens_dungeon_list, RecordsTheTablesPromiseEndTheirStepAndAreLogged) {
  // Boss dungeon 1009 has an instance record but no dungeon record.
  hudtest::SeedTable(VORN::TableManager::instanceBasicTable(), R"([
    {"INSTANCE_INDEX": 1009, "DIFFICULTY_TYPE": 1, "INSTANCE_TYPE": 0, "TITLE_STRKEY": "DUNGEON_1009"},
    {"INSTANCE_INDEX": 1001, "DIFFICULTY_TYPE": 1, "INSTANCE_TYPE": 0, "TITLE_STRKEY": "DUNGEON_1001"}])");
  // With tickets held and 1001 enterable, the mark would normally show. That it stays hidden below
  // is therefore the effect of the missing dungeon record.
  FreeTickets(3);
  // The capture must exist before the panel opens, because the first messages are logged while the
  // tab and its rows are being filled.
  engine::LogCapture log;
  UIPanel_Dungeon* p = OpenPanel();
  ASSERT_TRUE(p);
  UIEntry_DungeonList& list = *p->_list.Get();
  EXPECT_EQ(BossRows(list).size(), 2u) << "the rows still show";
  Tick(2);
  EXPECT_GE(log.Count(engine::LogType::Error, "FilteringByBoss : no dungeon 1009"), 1u);
  EXPECT_FALSE(Shown(list._iconMarks[0].Get())) << "no ticket to count, no mark";
  auto* row = BossCell(list, 1009);
  ASSERT_TRUE(row);
  EXPECT_GE(log.Count(engine::LogType::Error, "UISlot_DungeonListItem.Setup : no dungeon 1009"), 1u);
  EXPECT_TRUE(Shown(row->_Disabled.Get())) << "a row without its record cannot be entered";
  ASSERT_TRUE(Click(row->_btn.Get()));
  EXPECT_EQ(Face(*p), "list");

  // A lobby for it: logged, and nothing goes out.
  p = OpenPanel(engine::AnyList{int64_t{1009}});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->TableIndex(), 1009);
  EXPECT_EQ(log.Count(engine::LogType::Error, "UIEntry_DungeonLobby.Setup : no dungeon 1009"), 1u);
  // The results of the two clicks are left unchecked on purpose of the test's rule: whether or not
  // the buttons react, no request may go out.
  Click(p->_dungeonLobby->_partyCreateBtn.Get());
  Click(p->_dungeonLobby->_partyMatchingBtn.Get());
  Tick(2);
  net().ExpectNothingMore();

  // A map-limit selection without its record shows no face.
  p->SelectedDungeonIndex(Mode::MAP_LIMIT, 99, eNetMapDifficulty::NONE);
  // An index other than 0 does not fall back to the list when its map-limit record is missing.
  // Unlike 999 in the opening test, which shows the list, this selection shows nothing.
  EXPECT_EQ(Face(*p), "none");
  EXPECT_EQ(log.Count(engine::LogType::Error, "no map-limit record 99"), 1u);
}

}  // namespace
}  // namespace screentest
