// The loading screen: which picture each rule picks across loadings, the
// weighted tip walk, the map texts, and what its destruction tells the game
// server and the event bus.
#include "UITestSupport.h"

#include "engine/TextAsset.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cLoadingPageTable.h"
#include "tables/gen/cLoadingTooltipTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/framework/UIDriver.h"
#include "ui/framework/UIPanel_LoadingMain.h"

namespace {

using namespace uitest;
using VORN::UIPanel_LoadingMain;
using VORN::eLoadingPageType;
using TM = VORN::TableManager;

// Replaces the table's contents: Clear drops the old rows, then the JSON text goes through the
// table's own Parse. A failed ASSERT leaves this helper alone, so the calling test runs on and may
// fail later on missing rows.
template <class T>
void TableRows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

engine::AnyArgs MoveArgs(VORN::eLoadingPageZoneMoveType type) {
  engine::AnyList args;
  args.emplace_back(type);
  return args;
}

// A loading is judged from outside: by the picture name, the labels, the log text and the values
// recorded from the destruction event. The screen and DataManager keep state beyond one window, so
// both are reset before and after a test.
class LoadingScreenTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    UIPanel_LoadingMain::ResetForTests();
    VORN::DataManager::ResetForTests();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    VORN::MyDebug::SetVisible(true);
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { log += std::string(line) + "\n"; });
    // One entry per event, so the size of `destroyed` tells how often it was raised. An event with
    // no arguments, or whose first one is not a bool, is recorded as false.
    destroyEvents = VORN::EventManager::OnEventAsObservable<VORN::cArgEvent>(VORN::eEventType::COMMON_DESTROY_LOADING_UI)
                        .Subscribe([this](const std::shared_ptr<VORN::cArgEvent>& e) {
                          bool notified = false;
                          if (e && e->args && !e->args->empty()) (*e->args)[0].TryGet(notified);
                          destroyed.push_back(notified);
                        });
  }
  void TearDown() override {
    // The subscription goes first, so that an event raised during the resets below no longer
    // reaches `destroyed`.
    destroyEvents.Dispose();
    VORN::DataManager::ResetForTests();
    UIPanel_LoadingMain::ResetForTests();
    UITest::TearDown();
  }
  static void UseTemplate(eLoadingPageType type, std::vector<std::string> names) {
    engine::Templates::Override("UIPanel_LoadingMain", "_loadingPageType", type);
    engine::Templates::Override("UIPanel_LoadingMain", "_imageNames", std::move(names));
  }
  // One loading: opened, then destroyed as the world code does.
  std::string OneLoading(engine::AnyArgs args = MoveArgs(VORN::eLoadingPageZoneMoveType::BARRACK_TO_ZONE)) {
    auto* screen = Open<UIPanel_LoadingMain>(std::move(args));
    EXPECT_NE(screen, nullptr);
    // Read before DestroyWindow, after which the pointer must not be used. The null check is
    // needed because EXPECT_NE records a failure and carries on.
    std::string chosen = screen ? screen->chosenImageName() : "";
    UIManager::DestroyWindow(&UIPanel_LoadingMain::StaticType());
    Tick(1);
    return chosen;
  }
  size_t Notices() const {
    size_t n = 0;
    for (size_t at = log.find("SendNtfyMapLoadComPlete"); at != std::string::npos;
         at = log.find("SendNtfyMapLoadComPlete", at + 1))
      ++n;
    return n;
  }

  engine::Ref<VORN::EventManager> bus;
  rx::Disposable destroyEvents;
  std::vector<bool> destroyed;
  std::string log;
};

TEST_F(LoadingScreenTest, CycleWalksThePicturesAcrossLoadingsAndStartsOver) {
  UseTemplate(eLoadingPageType::CYCLE, {"P1", "P2", "P3"});
  std::vector<std::string> shown;
  // Each window is destroyed before the next one opens, so the place in the list has to survive
  // outside it. With three names, the fourth loading wraps round to P1.
  for (int i = 0; i < 4; ++i) shown.push_back(OneLoading());
  EXPECT_EQ(shown, (std::vector<std::string>{"P1", "P2", "P3", "P1"}));
}

TEST_F(LoadingScreenTest, TheTableRulePicksTheMapsPictureElseARandomOne) {
  UseTemplate(eLoadingPageType::TABLE, {"P1", "P2", "P3"});
  // The way to the picture is map, page row, asset key, asset name: 1001 finds LP_1001 and through
  // it SPR_Loading_Harbour. The key on the page of map 1002 has no asset row.
  TableRows(TM::assetTable(), R"([{"ASSETKEY":"LP_1001","ASSET_NAME":"SPR_Loading_Harbour"}])");
  TableRows(TM::loadingPageTable(), R"([
    {"LOADING_PAGE_INDEX":1,"MAP_INDEX":1001,"LOADING_IMAGE_ASSETKEY":"LP_1001","ZONE_DESC_STRKEY":""},
    {"LOADING_PAGE_INDEX":2,"MAP_INDEX":1002,"LOADING_IMAGE_ASSETKEY":"LP_MISSING","ZONE_DESC_STRKEY":""}])");
  TableRows(TM::waypointTable(), R"([{"WAYPOINT_INDEX":70,"MAP_INDEX":1002}])");
  EXPECT_EQ(OneLoading(MoveArgs(VORN::eLoadingPageZoneMoveType::BARRACK_TO_FIRSTZONE)), "SPR_Loading_Harbour");
  EXPECT_EQ(OneLoading(MoveArgs(VORN::eLoadingPageZoneMoveType::BARRACK_TO_ZONE)), "P1") << "no map: the first";
  // Waypoint 70 lies on map 1002, whose page names the key without an asset row. That leaves a
  // random choice, so the test accepts each of the three names.
  engine::AnyList toWaypoint;
  toWaypoint.emplace_back(VORN::eLoadingPageZoneMoveType::WAYPOINT_TO_WAYPOINT);
  toWaypoint.emplace_back(int32_t{2});
  toWaypoint.emplace_back(int64_t{70});
  toWaypoint.emplace_back(int64_t{0});
  const std::string fallback = OneLoading(toWaypoint);
  EXPECT_TRUE(fallback == "P1" || fallback == "P2" || fallback == "P3") << fallback;
}

TEST_F(LoadingScreenTest, TheTipWalkSkipsUnexposedTipsAndStopsAboveTheDraw) {
  // Tip 1 has rate 0; counted in the walk, it would be chosen at a sum of 0 for a draw of 2, where
  // none is expected. The sums that matter are 3 at tip 2 and 3 + 7 = 10 at tip 3.
  TableRows(TM::loadingTooltipTable(), R"([
    {"TOOLTIP_INDEX":1,"EXPOSURE_RATE":0,"TOOLTIP_DESC_STRKEY":"TIP_1"},
    {"TOOLTIP_INDEX":2,"EXPOSURE_RATE":3,"TOOLTIP_DESC_STRKEY":"TIP_2"},
    {"TOOLTIP_INDEX":3,"EXPOSURE_RATE":7,"TOOLTIP_DESC_STRKEY":"TIP_3"}])");
  const struct {
    // n is the choice that stands if the walk takes nothing, a the draw the running sum is held
    // against. In {2, 999999, 3} the sum reaches 10, so tip 3 replaces the provisional tip 2.
    int32_t n, a;
    int64_t expected;  // 0: none
  } cases[] = {
      {0, 5, 2},   // the example: 3 <= 5 chosen, 10 > 5 stops
      {0, 2, 0},   // nothing at most 2 past the skipped tip, and n = 0 gives none
      {1, 2, 1},   // the provisional choice stands, even an unexposed one
      {3, 2, 3},
      {0, 10, 3},  // a running sum equal to the draw is taken
      {2, 999999, 3},
  };
  for (const auto& c : cases) {
    const auto chosen = UIPanel_LoadingMain::RandomizeTooltipData(c.n, c.a);
    EXPECT_EQ(chosen ? chosen->TOOLTIP_INDEX : 0, c.expected) << "n " << c.n << " a " << c.a;
  }
}

TEST_F(LoadingScreenTest, TheMapTextsNeedTheMapAndAPageWithADescription) {
  UseTemplate(eLoadingPageType::CYCLE, {"P1"});
  TableRows(TM::mapBasicTable(), R"([
    {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD","MAP_TITLE_STRKEY":"MAP_HARBOUR"},
    {"MAP_INDEX":1002,"AREA_TYPE":"ZONE_FIELD","MAP_TITLE_STRKEY":"MAP_MARSH"}])");
  TableRows(TM::loadingPageTable(), R"([
    {"LOADING_PAGE_INDEX":1,"MAP_INDEX":1001,"LOADING_IMAGE_ASSETKEY":"","ZONE_DESC_STRKEY":"DESC_HARBOUR"},
    {"LOADING_PAGE_INDEX":2,"MAP_INDEX":1002,"LOADING_IMAGE_ASSETKEY":"","ZONE_DESC_STRKEY":""}])");
  const struct {
    int64_t map;
    // Map 1002 has a title but its page has no description, and then the title stays empty too.
    // Map 1003 is in neither table.
    std::string title, desc;
  } cases[] = {{1001, "MAP_HARBOUR", "DESC_HARBOUR"}, {1002, "", ""}, {1003, "", ""}};
  for (const auto& c : cases) {
    engine::AnyList args;
    args.emplace_back(VORN::eLoadingPageZoneMoveType::RETURN_TO_CITY);
    args.emplace_back(c.map);
    auto* screen = Open<UIPanel_LoadingMain>(args);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(VORN::UIDriver::Label(screen, "_goBG/_txtLoadingPageTitle"), c.title) << c.map;
    EXPECT_EQ(VORN::UIDriver::Label(screen, "_goBG/_txtLoadingPageDesc"), c.desc) << c.map;
    UIManager::DestroyWindow(&UIPanel_LoadingMain::StaticType());
    Tick(1);
  }
}

TEST_F(LoadingScreenTest, TheDestructionAnnouncesTheMapUnlessSuppressedOrAfterAnArena) {
  UseTemplate(eLoadingPageType::CYCLE, {"P1"});
  TableRows(TM::mapBasicTable(), R"([
    {"MAP_INDEX":9001,"AREA_TYPE":"INSTANCE_PVP"},
    {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD"}])");
  auto* data = VORN::DataManager::inst();
  const struct {
    const char* name;
    bool fromArena;
    // Passed to DestroyWindow: a first value of false suppresses the notice and is what the event
    // then carries. After an arena the notice is dropped as well, but the event still says true.
    engine::AnyArgs destroyArgs;
    size_t notices;
    bool eventArg;
  } cases[] = {
      {"plain", false, engine::AnyList{}, 1, true},
      {"suppressed", false, engine::AnyList{engine::Any(false)}, 0, false},
      {"after an arena", true, engine::AnyList{}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::DataManager::ResetForTests();
    data = VORN::DataManager::inst();
    if (c.fromArena) {
      // The order matters: the arena goes in first and the field map second, which makes 9001 the
      // map left behind and 1001 the current one.
      data->UpdateMapInfos(*TM::mapBasicTable()->GetRecord(9001));
      data->UpdateMapInfos(*TM::mapBasicTable()->GetRecord(1001));
    }
    log.clear();
    destroyed.clear();
    ASSERT_NE(Open<UIPanel_LoadingMain>(MoveArgs(VORN::eLoadingPageZoneMoveType::BARRACK_TO_ZONE)), nullptr);
    UIManager::DestroyWindow(&UIPanel_LoadingMain::StaticType(), c.destroyArgs);
    Tick(1);
    EXPECT_EQ(Notices(), c.notices) << log;
    EXPECT_EQ(destroyed, std::vector<bool>{c.eventArg});
  }
}

TEST_F(LoadingScreenTest, AMoveEndsOnceWhenTheWindowIsClosedAndThenDestroyed) {
  UseTemplate(eLoadingPageType::CYCLE, {"P1"});
  // The second move shows that whatever holds back a double announcement is ready again for the
  // next loading; a flag set once and kept would give 0 notices here.
  for (int move = 0; move < 2; ++move) {
    log.clear();
    destroyed.clear();
    ASSERT_NE(Open<UIPanel_LoadingMain>(MoveArgs(VORN::eLoadingPageZoneMoveType::PORTAL_TO_PORTAL)), nullptr);
    UIManager::CloseWindow<UIPanel_LoadingMain>(false);
    UIManager::DestroyWindow(&UIPanel_LoadingMain::StaticType());
    Tick(1);
    EXPECT_EQ(Notices(), 1u) << "move " << move << "\n" << log;
    EXPECT_EQ(destroyed, std::vector<bool>{true}) << "move " << move;
  }
}

TEST_F(LoadingScreenTest, ItsOwnClearOutKeepsItAndTheFieldScreen) {
  UseTemplate(eLoadingPageType::CYCLE, {"P1"});
  // The field screen must be open first, or there would be nothing for the clear-out to spare.
  Open<UIPanel_RunMain>();
  auto* screen = Open<UIPanel_LoadingMain>(MoveArgs(VORN::eLoadingPageZoneMoveType::BARRACK_TO_ZONE));
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(UIManager::GetWindow<UIPanel_RunMain>(), nullptr);
  EXPECT_TRUE(UIManager::HasWindow<UIPanel_LoadingMain>());
  EXPECT_TRUE(VORN::UIDriver::Widget(screen, "_goBG")->activeSelf());
}

}  // namespace
