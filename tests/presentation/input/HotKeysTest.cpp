// The keyboard hot keys: one table of key and state against the window
// calls and events they cause, the swallow order of the combined keys, the
// blocked keys of a guild-battle map and the leader choice.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/TextAsset.h"
#include "messages/c2s/Ids_generated.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tests/presentation/input/InputTestSupport.h"
#include "tests/state/LoopbackGame.h"

namespace inputtest {
namespace {

using engine::KeyCode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the popup service and writes messages and dialogs as text lines into one list, so
// their order among themselves is kept. Calls() empties that list.
class RecordingPopups : public VORN::PopupServices {
 public:
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { shown.push_back("message " + text); }
  void OpenDialog(VORN::eDialogWindow, VORN::DialogSetup setup) override {
    // The contents are read before the setup is moved from; the other way round the line would be
    // built from a moved-from string.
    shown.push_back("dialog " + setup.contents);
    dialog = std::move(setup);
  }
  std::vector<std::string> shown;
  VORN::DialogSetup dialog;
};

// Apply turns these into window sets: Shown puts UIPanel_RunMain among the shown windows, Hidden
// among the loaded ones, and Absent into neither.
enum class Hud { Shown, Hidden, Absent };

// The defaults describe the plain case: HUD up, contents open, a field map, no fight. So Apply({})
// means that case, and {Hud::Absent} changes the HUD alone.
struct KeyState {
  Hud hud = Hud::Shown;
  bool contents = true;
  VORN::eNetAreaType area = VORN::eNetAreaType::ZONE_FIELD;
  bool fighting = false;
  std::set<std::string> shown;     // besides the field HUD
  std::set<std::string> openList;  // UIManager's open windows
};

struct KeyRow {
  KeyCode key;
  KeyState state;
  std::vector<std::string> calls;  // windows, HUD and messages, in order
  std::vector<std::string> events;
};

class HotKeysTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    popups = std::make_shared<RecordingPopups>();
    VORN::Utils::SetPopupServices(popups);
    VORN::TableManager::CreateEnumDictionary();
  }
  void TearDown() override {
    // The service was set through a static call and would outlast the fixture, so it is taken back
    // before the base class tears down.
    VORN::Utils::SetPopupServices(nullptr);
    InputTest::TearDown();
  }
  // Fills the contents table from JSON: 36 rows, indices 1 to 36 under one and the same condition,
  // when open; an empty array when closed. An ASSERT that fails here leaves this function but not
  // its caller.
  static void Contents(bool open) {
    std::string rows = "[";
    // The open flag sits in the loop condition, so a closed state runs no pass at all and the text
    // stays "[]".
    for (int index = 1; open && index <= 36; ++index)
      rows += (index > 1 ? "," : "") + std::string(R"({"CONTENTS_INDEX":)") + std::to_string(index) +
              R"(,"CONDITION_TYPE_01":"SERVER_INTEGRATION","CONDITION_VALUE_01":1})";
    rows += "]";
    auto* table = VORN::TableManager::contentsOpenTable();
    ASSERT_NE(table, nullptr);
    // Cleared before parsing, so a closed state does not start from the rows an earlier open state
    // loaded.
    table->Clear();
    engine::TextAsset text("contents", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(table->Parse(&text));
  }
  // Replaces the window sets, the contents table, the area and the fight flag, so nothing of these
  // leaks from one table row into the next. It does not touch the typing, tutorial or instance
  // state of the windows, nor the pawns; a test that sets those must look after them itself.
  void Apply(const KeyState& s) {
    windows->shown = s.shown;
    windows->loaded.clear();
    // Comes after the assignment of the shown set, which would otherwise wipe the HUD entry out
    // again.
    if (s.hud == Hud::Shown) windows->shown.insert("UIPanel_RunMain");
    if (s.hud == Hud::Hidden) windows->loaded.insert("UIPanel_RunMain");
    windows->openList = s.openList;
    Contents(s.contents);
    auto* dm = VORN::DataManager::inst();
    dm->SetCurMapAreaType(s.area);
    dm->IsMyPawnsAnyFightMode().SetValue(s.fighting);
  }
  // Plays a whole stroke, down, one frame, up, and then runs the frames for it. The release
  // matters: a key left down would still be held when the next row starts.
  static void Press(KeyCode key) {
    Script().KeyDown(key).Wait(kFrame).KeyUp(key);
    Frames(3);
  }
  // Window calls come first and popup lines after them, whatever their true order in time. A row
  // that expected both would have to list them that way.
  std::vector<std::string> Calls() {
    std::vector<std::string> out = windows->Take();
    for (auto& m : popups->shown) out.push_back(m);
    popups->shown.clear();
    return out;
  }
  std::shared_ptr<RecordingPopups> popups;
};

TEST_F(HotKeysTest, EachKeyInEachStateCallsItsWindowOrRaisesItsEvent) {
  using A = VORN::eNetAreaType;
  // The states built from here on differ from the plain field in one member each, so a different
  // outcome for the same key points at that member.
  const KeyState field;
  KeyState hidden;
  hidden.hud = Hud::Hidden;
  KeyState closed;
  closed.contents = false;
  KeyState instance;
  instance.area = A::INSTANCE_PVE;
  KeyState gvg;
  gvg.area = A::INSTANCE_GVG;
  KeyState fighting;
  fighting.fighting = true;
  // Takes the state by value, so the shared base states stay as they are and the calls can be
  // nested into the rows.
  auto with = [](KeyState s, std::string window) {
    s.shown.insert(std::move(window));
    return s;
  };
  // Unlike the helper above, this fills the open list and not the shown set. The two give
  // different results for I: its own window shown is closed to home, a listed party window makes
  // the key do nothing.
  auto listed = [](KeyState s, std::string window) {
    s.openList.insert(std::move(window));
    return s;
  };
  // The skill keys run from 1 to the equals key in groups of four, and the event carries group and
  // place: 8 is the eighth key, index 7, so 7 / 4 = 1 and 7 % 4 = 3; the equals key is index 11,
  // so 2,3.
  const std::vector<KeyRow> rows = {
      {KeyCode::Alpha1, field, {}, {"SKILL 0,0"}},
      {KeyCode::Alpha8, field, {}, {"SKILL 1,3"}},
      {KeyCode::Alpha9, field, {}, {"SKILL 2,0"}},
      {KeyCode::Equals, field, {}, {"SKILL 2,3"}},
      {KeyCode::Minus, hidden, {}, {}},
      {KeyCode::F5, field, {}, {"QUICK_SLOT 0"}},
      {KeyCode::F8, field, {}, {"QUICK_SLOT 3"}},
      {KeyCode::F8, hidden, {}, {}},
      {KeyCode::Tab, field, {"press select mode"}, {}},
      {KeyCode::F, field, {"press auto"}, {}},
      {KeyCode::H, field, {"press home"}, {}},
      {KeyCode::R, field, {"radar"}, {}},
      {KeyCode::Period, field, {"party view"}, {}},
      {KeyCode::Tab, hidden, {}, {}},
      {KeyCode::I, field, {"main menu hide hide right", "open UIPopup_InventoryMain_New"}, {}},
      {KeyCode::I, with(hidden, "UIPopup_InventoryMain_New"), {"close to home"}, {}},
      {KeyCode::I, listed(field, "UIPopup_PartyList"), {}, {}},
      {KeyCode::K, field, {"open UIPanel_CharacterManage_New (2 args)", "main menu hide keep right"}, {}},
      {KeyCode::J, field, {"open UIPanel_MissionMain", "main menu hide keep right"}, {}},
      {KeyCode::J, closed, {}, {}},
      {KeyCode::J, hidden, {}, {}},
      {KeyCode::Comma, field, {"open UIPanel_Account_Info"}, {}},
      {KeyCode::Slash, field, {"open UIPanel_MailMain (1 args)", "main menu hide keep right"}, {}},
      {KeyCode::Semicolon, closed, {}, {}},
      {KeyCode::LeftBracket, instance, {"message ERRMSG_DUNGEON_PLAY_NOT_FUNCTION"}, {}},
      {KeyCode::LeftBracket, field, {"open UIPanel_AuctionMain", "main menu hide keep right"}, {}},
      {KeyCode::RightBracket, instance, {"message ERRMSG_DUNGEON_PLAY_NOT_FUNCTION"}, {}},
      {KeyCode::RightBracket, with(closed, "UIPanel_PvPLobby"), {}, {}},  // the contents test comes first
      {KeyCode::RightBracket, with(field, "UIPanel_PvPLobby"), {"close to home"}, {}},
      {KeyCode::B, field, {"open UIPanel_Dungeon (1 args)", "main menu hide keep right"}, {}},
      {KeyCode::B, instance, {"message ERRMSG_DUNGEON_PLAY_NOT_FUNCTION"}, {}},
      {KeyCode::G, field, {"open UIPanel_GuildMatching", "main menu hide keep right"}, {}},
      {KeyCode::G, instance, {"message ERRMSG_DUNGEON_PLAY_NOT_FUNCTION"}, {}},
      {KeyCode::C, field, {"open UIPopup_ChatMain"}, {}},
      {KeyCode::M, field, {"open UIPanel_ZoneMap (1 args)"}, {}},
      {KeyCode::M, with(field, "UIPanel_ZoneMap"), {"close to home"}, {}},
      {KeyCode::T, field, {"open UIPanel_TeamManage", "main menu hide keep right"}, {}},
      {KeyCode::T, fighting, {"message ERRMSG_COMBAT_STATE_TEAMSETTING"}, {}},
      {KeyCode::Z, field, {"open UIPanel_SavingMode", "main menu hide keep right"}, {}},
      {KeyCode::Z, gvg, {"message UI_LIMIT_MAP_NOT_USE_CONTENT"}, {}},
      {KeyCode::I, gvg, {}, {}},  // blocked on a guild-battle map
      {KeyCode::K, gvg, {}, {}},
      {KeyCode::Alpha2, gvg, {}, {"SKILL 0,1"}},
      {KeyCode::O, with(field, "UIPopup_ChatMain"), {}, {}},  // the chat popup stops every key
      {KeyCode::O, with(field, "UIPanel_SavingMode"), {}, {}},
      {KeyCode::Alpha3, with(field, "UIPopup_PartyMain"), {}, {}},
      {KeyCode::O, {Hud::Absent}, {}, {}},
      {KeyCode::LeftControl, field, {}, {}},
  };
  for (const KeyRow& row : rows) {
    Apply(row.state);
    Press(row.key);
    // The row number is the distance of the reference from the start of the vector, so the loop
    // must go by reference; a copy would not lie in the array. The number is needed because one
    // key stands in several rows.
    const std::string where = "key " + std::to_string(static_cast<int>(row.key)) + " row " + std::to_string(&row - rows.data());
    // Both checks are EXPECT, so a failing row still has its two logs read and the rows after it
    // still run.
    EXPECT_EQ(Calls(), row.calls) << where;
    EXPECT_EQ(TakeEvents(), row.events) << where;
  }
}

TEST_F(HotKeysTest, TheGuildBattleMapOpensOnlyWhileTheBattleWaitsOrRuns) {
  struct Row {
    std::optional<VORN::eNetInstanceState> state;
    bool readyHidden;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {VORN::eNetInstanceState::WAIT, true, {"open UIPopup_GuildBattleMap"}},
      {VORN::eNetInstanceState::START_BOSS, true, {"open UIPopup_GuildBattleMap"}},
      {VORN::eNetInstanceState::END, true, {}},
      {VORN::eNetInstanceState::START, false, {}},
      {std::nullopt, true, {}},
  };
  for (const Row& row : rows) {
    KeyState gvg;
    gvg.area = VORN::eNetAreaType::INSTANCE_GVG;
    if (!row.readyHidden) gvg.shown.insert("UIPanel_GuildBattleReady");
    Apply(gvg);
    // Added after Apply, which clears the loaded set. The ready panel is thus loaded in all rows,
    // and whether it also counts as shown is what the row varies.
    windows->loaded.insert("UIPanel_GuildBattleReady");
    // Apply leaves this value alone, so it is set anew for each row; nullopt stands for no
    // instance state.
    windows->state = row.state;
    Press(KeyCode::M);
    EXPECT_EQ(Calls(), row.calls);
  }
}

TEST_F(HotKeysTest, TypingOrATutorialStopsEveryKey) {
  Apply({});
  windows->typing = true;
  Press(KeyCode::Alpha1);
  Press(KeyCode::I);
  // Typing is switched off before the tutorial goes on, so that F5 is held back by the tutorial
  // alone.
  windows->typing = false;
  windows->tutorial = true;
  Press(KeyCode::F5);
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(HotKeysTest, AnObserversShiftChordSwallowsTheNextHotKeyOnlyWhileHeld) {
  // The setting lists character index 9001. The pawn put into slot 0 carries that index and uid
  // 77, and 77 is made the leader, so the leader is the listed character.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[9001]})"));
  auto* dm = VORN::DataManager::inst();
  const_cast<std::array<std::shared_ptr<VORN::cUserPawnData>, 3>&>(dm->UserPawnDatas())[0] =
      std::make_shared<VORN::cUserPawnData>(77, 1, 9001, 100);
  dm->SetLeaderUid(77);
  bus->OnCallEvent(VORN::eEventType::OPEN_ZONE_WORLD);
  Apply({});
  // Shift+F5 held: F5 of the hot keys comes first (its map stands first), then the
  // observer's chord starts; the 1 pressed while the chord is held is swallowed.
  Script().KeyDown(KeyCode::LeftShift).Wait(kFrame).KeyDown(KeyCode::F5).Wait(kFrame).KeyDown(KeyCode::Alpha1);
  Frames(3);
  // F5 answers twice, as quick slot 0 and as target 4, the fifth target counted from zero. No
  // SKILL 0,0 follows, although 1 went down as well.
  EXPECT_THAT(TakeEvents(), ElementsAre("QUICK_SLOT 0", "TARGET 4"));
  // The flag already reads false here, while Shift, F5 and 1 are all still held down.
  EXPECT_FALSE(manager->isCombindedLeftShiftKey());
  Script().KeyUp(KeyCode::Alpha1).KeyUp(KeyCode::F5).KeyUp(KeyCode::LeftShift);
  Frames(2);
  // With the chord released the same key raises its skill event again, which shows the swallowing
  // does not outlast it.
  Press(KeyCode::Alpha1);
  EXPECT_THAT(TakeEvents(), ElementsAre("SKILL 0,0"));
}

TEST_F(HotKeysTest, AFunctionKeyMakesTheHeroLeaderOrOffersASoulCrystal) {
  Apply({});
  auto* dm = VORN::DataManager::inst();
  // A reference into the data manager's own array, so the pawns written below are the ones the hot
  // keys find.
  auto& slots = const_cast<std::array<std::shared_ptr<VORN::cUserPawnData>, 3>&>(dm->UserPawnDatas());
  slots[0] = std::make_shared<VORN::cUserPawnData>(11, 1, 100, 50);
  slots[1] = std::make_shared<VORN::cUserPawnData>(0, 2, 0, 0);     // empty slot
  slots[2] = std::make_shared<VORN::cUserPawnData>(33, 3, 300, 0);  // fallen
  // F2 stands for slot index 1 and F3 for index 2. The empty slot stays silent, the fallen hero
  // brings a message.
  Press(KeyCode::F2);
  EXPECT_THAT(Calls(), IsEmpty());
  Press(KeyCode::F3);
  EXPECT_THAT(Calls(), ElementsAre("message ERRMSG_NOT_HERO_CHANGE"));
  // Hidden HUD: no leader change at all.
  KeyState hidden;
  hidden.hud = Hud::Hidden;
  // The pawns stay in place through Apply, so F3 meets the same fallen hero as before and the
  // hidden HUD alone accounts for the silence.
  Apply(hidden);
  Press(KeyCode::F3);
  EXPECT_THAT(Calls(), IsEmpty());
}

// Against the loopback game server, where a leader change is a request.
class HotKeysOnTheServer : public HotKeysTest {
 protected:
  void SetUp() override {
    HotKeysTest::SetUp();
    game.Start(VORN::DataManager::inst());
    // A failed connection skips the test body, but gtest still runs TearDown, so the server is
    // stopped in that case too.
    ASSERT_TRUE(game.Connect());
  }
  void TearDown() override {
    game.Stop();
    HotKeysTest::TearDown();
  }
  // The leader-change requests the server has had, after a short wait for
  // one under way.
  size_t LeaderChanges() {
    // Counts over all frames since the server started, so the result is a running total and
    // callers compare two readings.
    const auto count = [this] {
      size_t n = 0;
      for (const auto& f : game.server.Frames())
        n += f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::ChangeLeader) ? 1 : 0;
      return n;
    };
    const size_t seen = count();
    // The wait ends at the first new request or after 200 ms of real time. When no request comes,
    // the full 200 ms pass, which is the price of being able to report none.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (count() == seen && std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return count();
  }
  statetest::LoopbackGame game;
};

TEST_F(HotKeysOnTheServer, CtrlWithAFunctionKeyChangesTheStanceAndTheKeyAloneTheLeader) {
  Apply({});
  auto& slots = const_cast<std::array<std::shared_ptr<VORN::cUserPawnData>, 3>&>(VORN::DataManager::inst()->UserPawnDatas());
  // F2 points at slot index 1, so that slot needs a living pawn; with an empty one F2 does nothing
  // and the second case could not send its request.
  slots[1] = std::make_shared<VORN::cUserPawnData>(22, 2, 200, 50);
  struct Case {
    bool ctrl;
    std::vector<std::string> events;
    size_t leaderChanges;
  };
  for (const Case& c : {Case{true, {"STANCE 1"}, 0}, Case{false, {}, 1}}) {
    SCOPED_TRACE(c.ctrl);
    // This reading also waits, so a late request from the case before is counted here and not
    // charged to this one.
    const size_t before = LeaderChanges();
    if (c.ctrl) {
      // Ctrl goes down a frame before F2 and comes up after it, so at no point is F2 down without
      // its modifier.
      Script().KeyDown(KeyCode::LeftControl).Wait(kFrame).KeyDown(KeyCode::F2).Wait(kFrame).KeyUp(KeyCode::F2).KeyUp(
          KeyCode::LeftControl);
      Frames(3);
    } else {
      Press(KeyCode::F2);
    }
    // Keeps just the events that begin with STANCE; other events of the stroke do not matter to
    // this test.
    std::vector<std::string> stances;
    for (const std::string& e : TakeEvents())
      if (e.rfind("STANCE", 0) == 0) stances.push_back(e);
    EXPECT_EQ(stances, c.events);
    // For the chord the difference must be 0: Ctrl+F2 may not change the leader as a side effect.
    // F2 alone must give exactly 1.
    EXPECT_EQ(LeaderChanges() - before, c.leaderChanges);
  }
}

}  // namespace
}  // namespace inputtest
