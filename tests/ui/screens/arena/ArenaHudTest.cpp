// The arena battle screen over a replay started from a report row, driven
// through the calls the arena world makes (the boot's owner of those calls)
// and answering to a scripted world: the countdown on the battle's clock,
// the play speed and camera buttons, the HP of heroes and teams from the
// status events, the stance skills' cool-downs, and the match result with its
// banner, rewards and buttons.
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "arena_sim/ParamFamily.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/common/Codec.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/support/Fixtures.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/UIEntry_ArenaHud_Result.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include "engine/content/SceneContent.h"
#include "engine/AssetCatalogue.h"
#include "framework/BaseAssetManager.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using Side = AiArenaLib::eTeamSideType;

// The world as the battle screen sees it: what it was asked, and the speed
// rule and setting of the arena world.
class ScriptedArenaHost : public ZoneWorld, public IArenaBattleHost {
  VORN_ENGINE_TYPE(ScriptedArenaHost, ZoneWorld)

 public:
  bool running = false;
  float speed = 1.0f;
  int skips = 0, nextRounds = 0, replays = 0;
  std::map<int32_t, std::shared_ptr<cOtherPawnData>> pawns;

  bool IsAiRunning() const override { return running; }
  void ArenaSkip() override { ++skips; }
  void ArenaNextRound() override { ++nextRounds; }
  float SetPlaySpeed() override {
    speed = speed <= 1.0f ? 2.0f : speed <= 2.0f ? 3.0f : 1.0f;
    ConfigManager::SetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, speed);
    return speed;
  }
  float PlaySpeed() const override { return speed; }
  bool TryGetPawn(int32_t, BasePawn*&) const override { return false; }
  bool TryGetPawnData(int32_t id, std::shared_ptr<cBasePawnData>& data) const override {
    const auto it = pawns.find(id);
    if (it == pawns.end()) return false;
    data = it->second;
    return true;
  }
  void PlayArena() override { ++replays; }
};

// The battles of the arena fixtures: "Rival" (won) then "Second" (lost).
C2ARS::sNetRecv_ArenaHistoryT HudHistoryReply() {
  const std::string text = vorn::test::ReadFixture("arena/history/history_reply.bin");
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  auto reply = Decode<C2ARS::sNetRecv_ArenaHistory>(bytes);
  EXPECT_NE(reply, nullptr);
  return reply ? *reply : C2ARS::sNetRecv_ArenaHistoryT{};
}

constexpr int64_t kStance = 5001;  // skills 601, 602 and 603
constexpr int32_t kHome1 = 10000001, kHome2 = 10000002, kAway1 = 100000001;

class ui_screens_arena_hud : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    state.Hero(11, 1001, 30).Hero(12, 1002, 31).Apply();
    dm->SetFamilyName("Me");
    EchoStrings({"ERRMSG_DUNGEON_NOT_OPEN_MENU"}, 0);
    // 602 asks a level above the heroes'.
    for (auto [skill, level] : {std::pair{601, 1}, std::pair{602, 80}, std::pair{603, 1}}) {
      auto r = std::make_shared<tbl::cSkillLevelTable_Record>();
      r->SKILL_INDEX = skill;
      r->SKILL_LEVEL_INDEX = 1;
      r->REQUIRE_CHARACTER_LEVEL = level;
      TableManager::skillLevelTable()->AddRecord(r);
    }
    auto arenaMap = std::make_shared<tbl::cMapBasicTable_Record>();
    arenaMap->MAP_INDEX = 900;
    arenaMap->AREA_TYPE = eNetAreaType::INSTANCE_PVP;
    TableManager::mapBasicTable()->AddRecord(arenaMap);
  }
  void TearDown() override {
    if (host) {
      Arvelin::BaseWorldManager::ClearCurWorld();
      Arvelin::BaseWorldManager::RemoveWorld(&ScriptedArenaHost::StaticType());
    }
    ArenaScreenBed::TearDown();
  }

  // A replay from the lobby's report list: the arena model holds the row's
  // battle, and the scripted world stands where the arena world would.
  void Replay(size_t row) {
    arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
    NoRanking();
    auto* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    arena().Reply("/ArenaHistory", HudHistoryReply());
    ASSERT_TRUE(Click(lobby->_info->_pvpBattleReportBtn.Get()));
    ASSERT_TRUE(arena().WaitRequests("/ArenaHistory", 1));
    Tick(2);
    const auto map = detail::Row(TableManager::mapBasicTable(), int64_t{100});
    ASSERT_NE(map, nullptr);
    dm->UpdateMapInfos(*map);
    std::vector<UISlot_PvPBattleReportListItem*> rows;
    for (const auto& cell : lobby->_pvpBattleReport->ViewItemList())
      if (auto* r = dynamic_cast<UISlot_PvPBattleReportListItem*>(cell.Get()); r && r->gameObject()->activeInHierarchy())
        rows.push_back(r);
    ASSERT_GT(rows.size(), row);
    ASSERT_TRUE(Click(rows[row]->_rePlayBtn.Get()));
    Tick(2);
    ASSERT_NE(Model().CurReplayHistoryData(), nullptr);
    host = engine::GameObject::Create("WORLD_ArenaHost")->AddComponent<ScriptedArenaHost>();
    Arvelin::BaseWorldManager::AddWorld(&ScriptedArenaHost::StaticType(), host);
    Arvelin::BaseWorldManager::SetCurWorld(&ScriptedArenaHost::StaticType());
  }
  // The window as the world opens it, then its set-up for a round.
  UIPanel_ArenaHud* Round(const std::vector<std::shared_ptr<cOtherPawnData>>& home,
                          const std::vector<std::shared_ptr<cOtherPawnData>>& away, int32_t playTimeMs) {
    manager->StartRoutine(GameServices::Windows().OpenWindowAsync("UIPanel_ArenaHud"));
    for (int i = 0; i < 20 && !UIManager::GetWindow<UIPanel_ArenaHud>(); ++i) Tick();
    Tick(2);
    ArenaBattleHud::Get().SetBattleHud(home, away, playTimeMs);
    Tick();
    return UIManager::GetWindow<UIPanel_ArenaHud>();
  }
  // A hero as the world makes it from the simulator's input.
  std::shared_ptr<cOtherPawnData> Hero(int32_t id, int64_t table, int32_t hp, int32_t level = 30,
                                       std::vector<std::pair<int64_t, uint8_t>> skills = {}) {
    AiArenaLib::ParamCharacter p;
    p.ActorId = id;
    p.CharIdx = table;
    p.Lv = level;
    p.StanceIdx = kStance;
    p.Stats->assign(62, 0.0f);
    (*p.Stats)[0] = static_cast<float>(hp);
    for (auto [skill, order] : skills) p.Skills.push_back({skill, 1, order});
    auto data = cOtherPawnData::New();
    data->Apply(p);
    if (host) host->pawns[id] = data;
    return data;
  }
  // The tier row of a step, made when the pack has none.
  static std::shared_ptr<tbl::cArenaRankTierTable_Record> TierRow(eNetArenaRankStep step) {
    auto* table = TableManager::arenaRankTable();
    if (auto row = detail::Row(table, static_cast<int64_t>(step))) return row;
    auto row = std::make_shared<tbl::cArenaRankTierTable_Record>();
    row->RANK_INDEX = static_cast<int64_t>(step);
    table->AddRecord(row);
    return detail::Row(table, static_cast<int64_t>(step));
  }
  static void Status(int32_t id, int32_t hp, int32_t hpMax) {
    EventManager::inst()->OnPawnUpdateStatusEvent(id, hp, hpMax, 0, 0, hp, 0);
    Tick();
  }

  ScriptedArenaHost* host = nullptr;
};

// The round time counts down in whole seconds on the battle's clock: one
// step at once on start, one each 1/speed s, the end one step after 00:00.
TEST_F(ui_screens_arena_hud, CountdownStepsOnTheBattleClock) {
  ConfigManager::SetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 3.0f);
  Replay(1);
  host->speed = 3.0f;
  auto* w = Round({Hero(kHome1, 105, 1000)}, {Hero(kAway1, 101, 1000)}, 90500);
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Battle* b = w->BattleHud();
  EXPECT_EQ(Text(b->_txtTimer.Get()), "01:30");
  Advance(2.0f);
  EXPECT_EQ(Text(b->_txtTimer.Get()), "01:30") << "no count before the round starts";

  // Speed 3, as stored when the display first started.
  Round({Hero(kHome1, 105, 1000)}, {}, 2500);
  EXPECT_EQ(Text(b->_txtTimer.Get()), "00:02");
  ArenaBattleHud::Get().StartTimer();
  EXPECT_EQ(Text(b->_txtTimer.Get()), "00:01") << "the first step at once";
  Advance(0.35f);
  EXPECT_EQ(Text(b->_txtTimer.Get()), "00:00");
  EXPECT_TRUE(b->IsTimerRunning());
  Advance(0.45f);
  EXPECT_TRUE(b->IsTimerRunning()) << "00:00 again from the last half second";
  Advance(0.3f);
  EXPECT_FALSE(b->IsTimerRunning()) << "one step after 00:00";
  EXPECT_FLOAT_EQ(b->PlayTime(), 2.5f);

  // Speed 1 after the button: a step a second.
  ASSERT_TRUE(PressDirect(b->_btnSpeed.Get()));
  EXPECT_EQ(b->PlaySpeed(), 1);
  Round({Hero(kHome1, 105, 1000)}, {}, 2500);
  ArenaBattleHud::Get().StartTimer();
  Advance(0.6f);
  EXPECT_EQ(Text(b->_txtTimer.Get()), "00:01");
  Advance(0.5f);
  EXPECT_EQ(Text(b->_txtTimer.Get()), "00:00");
  ArenaBattleHud::Get().StopTimer();
  EXPECT_FALSE(b->IsTimerRunning());
}

// Speed: the stored 2 lights the second mark; the button moves the world on
// 3, 1, 2, and the setting keeps it. Camera: every set-up starts FREE; the
// button walks the modes and raises each. Back does nothing; skip acts only
// while the battle runs; cancel-matching answers that it cannot.
TEST_F(ui_screens_arena_hud, ButtonsAskTheWorld) {
  ConfigManager::SetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 2.0f);
  Replay(1);
  host->speed = 2.0f;
  std::vector<eCameraMode> raised;
  auto sub = EventManager::OnEventAsObservable<cUserChangeCameraModeEvent>(eEventType::USER_CHANGE_CAMERA_MODE)
                 .Subscribe([&](const std::shared_ptr<cUserChangeCameraModeEvent>& e) { raised.push_back(e->_camMode); });
  auto* w = Round({Hero(kHome1, 105, 1000)}, {Hero(kAway1, 101, 1000)}, 90000);
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Battle* b = w->BattleHud();
  auto lit = [&] {
    std::string s;
    for (auto& m : b->_speeds) s += Shown(m.Get()) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(lit(), "010");
  for (const char* expected : {"001", "100", "010"}) {
    ASSERT_TRUE(PressDirect(b->_btnSpeed.Get()));
    EXPECT_EQ(lit(), expected);
  }
  EXPECT_EQ(ConfigManager::GetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 0.0f), 2.0f);

  ASSERT_EQ(raised, std::vector<eCameraMode>{eCameraMode::FREE});
  EXPECT_EQ(Text(b->_txtCameraMode.Get()), "FREE");
  EXPECT_TRUE(b->_tglCameraModes[0]->isOn());
  b->_tglCameraModes[1]->SetIsOn(false);
  ASSERT_TRUE(PressDirect(b->_btnCameraMode.Get()));
  EXPECT_EQ(Text(b->_txtCameraMode.Get()), "QUARTER");
  EXPECT_TRUE(b->_tglCameraModes[1]->isOn());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressDirect(b->_btnCameraMode.Get()));
  EXPECT_EQ(raised, (std::vector<eCameraMode>{eCameraMode::FREE, eCameraMode::QUARTER, eCameraMode::GROUP,
                                              eCameraMode::DEFAULT, eCameraMode::FREE}));
  ASSERT_TRUE(PressDirect(b->_btnCameraMode.Get()));
  ArenaBattleHud::Get().SetBattleHud({}, {}, 90000);
  EXPECT_EQ(Text(b->_txtCameraMode.Get()), "FREE") << "a new round starts FREE";

  PressBackKey();
  EXPECT_TRUE(IsOpen<UIPanel_ArenaHud>());
  EXPECT_TRUE(Shown(b));

  ASSERT_TRUE(PressDirect(b->_btnExit.Get()));
  EXPECT_EQ(host->skips, 0) << "before the battle runs";
  host->running = true;
  ASSERT_TRUE(PressDirect(b->_btnExit.Get()));
  EXPECT_EQ(host->skips, 1);
  ASSERT_TRUE(PressDirect(b->_btnNextRound.Get()));
  EXPECT_EQ(host->nextRounds, 1);

  b->_btnCancelAutoMatching->gameObject()->SetActive(true);
  ASSERT_TRUE(PressDirect(b->_btnCancelAutoMatching.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_NOT_OPEN_MENU");
}

// Heroes and teams: the family lines, spare slots hidden, the HP events of
// each hero reaching only its slot, 0 HP as "0/max" with an empty bar, the
// team total from the slots, and a side without heroes at 0.
TEST_F(ui_screens_arena_hud, HeroesAndTeamHp) {
  Replay(1);
  auto* w = Round({Hero(kHome1, 105, 1000), Hero(kHome2, 101, 3000)}, {}, 90000);
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Battle* b = w->BattleHud();
  UIEntry_ArenaHud_Battle_Team* mine = b->_myTeam.Get();
  UIEntry_ArenaHud_Battle_Team* theirs = b->_otherTeam.Get();
  const std::string line = Text(mine->_txtUserName.Get());
  EXPECT_NE(line.find("(1500) LV."), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 3), " Me") << line;
  EXPECT_NE(Text(theirs->_txtUserName.Get()).find("Rival"), std::string::npos) << "the replayed opponent";
  EXPECT_TRUE(Shown(mine->_charSlots[1].Get()));
  EXPECT_FALSE(Shown(mine->_charSlots[2].Get()));
  EXPECT_TRUE(Shown(b->_stanceSkillInfos[1].Get()));
  EXPECT_FALSE(Shown(b->_stanceSkillInfos[2].Get()));
  EXPECT_EQ(Text(mine->_txtHpPercent.Get()), "100%");
  EXPECT_EQ(Text(mine->_charSlots[0]->_txtHp.Get()), "1000/1000");
  EXPECT_EQ(Text(theirs->_txtHpPercent.Get()), "0%") << "no heroes, no 0/0";
  EXPECT_FLOAT_EQ(theirs->TotalHpPercent(), 0.0f);

  Status(kHome2, 1500, 3000);
  EXPECT_EQ(Text(mine->_charSlots[1]->_txtHp.Get()), "1500/3000");
  EXPECT_EQ(Text(mine->_charSlots[0]->_txtHp.Get()), "1000/1000") << "another hero's event";
  EXPECT_EQ(Text(mine->_txtHpPercent.Get()), "62%") << "2500 of 4000, 62.5 to the even neighbour";
  Status(kHome1, 0, 1000);
  EXPECT_EQ(Text(mine->_charSlots[0]->_txtHp.Get()), "0/1000");
  EXPECT_FLOAT_EQ(mine->_charSlots[0]->_sldHp->value(), 0.0f);
  EXPECT_EQ(Text(mine->_txtHpPercent.Get()), "38%");
  Status(kAway1, 5, 10);
  EXPECT_EQ(Text(theirs->_txtHpPercent.Get()), "0%");

  // The next round's slots follow their new heroes only.
  Round({Hero(kHome2 + 10, 101, 800)}, {}, 90000);
  Status(kHome2, 1, 3000);
  EXPECT_EQ(Text(mine->_charSlots[0]->_txtHp.Get()), "800/800");
  EXPECT_EQ(Text(mine->_txtHpPercent.Get()), "100%");

  // The round's banner and win marks.
  ArenaBattleHud::Get().ShowResult(false);
  EXPECT_TRUE(Shown(b->_defeat.Get()));
  EXPECT_FALSE(Shown(b->_victory.Get()));
  EXPECT_FALSE(Shown(b->_btnExit.Get()));
  EXPECT_EQ(theirs->WinCount(), 1u);
  EXPECT_EQ(mine->WinCount(), 0u);
}

// The stance skills: the slot of each skill is its stance column; a skill of
// PvP order none or above the hero's level shows the full overlay and never
// counts; a used skill's overlay counts at the world's speed while its entry
// ends on the real clock, so at speed 3 it ends after a third of it.
TEST_F(ui_screens_arena_hud, StanceSkillsAndCoolDowns) {
  Replay(1);
  host->speed = 3.0f;
  auto hero = Hero(kHome1, 105, 1000, 30, {{603, 0}, {601, 1}, {602, 0}});
  auto* w = Round({hero}, {}, 90000);
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Battle_Stance* stance = w->BattleHud()->_stanceSkillInfos[0].Get();
  ASSERT_TRUE(Shown(stance));
  auto& slots = stance->_skillSlots;
  EXPECT_EQ(slots[0]->SkillIndex(), 601);
  EXPECT_EQ(slots[1]->SkillIndex(), 602);
  EXPECT_EQ(slots[2]->SkillIndex(), 603);
  EXPECT_FALSE(Shown(slots[3].Get())) << "a fourth skill the hero does not have";
  EXPECT_FALSE(slots[0]->IsNotUse());
  EXPECT_TRUE(slots[1]->IsNotUse()) << "level 80 asked";
  EXPECT_TRUE(Shown(slots[1]->_cooltime.Get()));
  EXPECT_FALSE(Shown(slots[0]->_cooltime.Get()));

  // As the hero's skill animation starts: the entry on the real clock, then the event.
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, std::to_string(kHome1) + "_601", 6.0f);
  EventManager::inst()->OnSkillUseEvent(kHome1, 601, 1);
  Tick();
  EXPECT_TRUE(Shown(slots[0]->_cooltime.Get()));
  EXPECT_EQ(Text(slots[0]->_txtCooltime.Get()), "5");
  Advance(1.6f);
  EXPECT_TRUE(Shown(slots[0]->_cooltime.Get()));
  Advance(0.9f);
  EXPECT_FALSE(Shown(slots[0]->_cooltime.Get())) << "six steps of a third of a second";
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, std::to_string(kHome1) + "_601"))
      << "the stored entry still runs on the real clock";

  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, std::to_string(kHome1) + "_602", 6.0f);
  EventManager::inst()->OnSkillUseEvent(kHome1, 602, 1);
  Tick();
  EXPECT_EQ(Text(slots[1]->_txtCooltime.Get()), "") << "a skill not in use never counts";
}

// The result: watched, the banner follows the replay's winner; skipped, the
// record; the rewards always follow the record; the report button only when
// watched; the replay button plays the match again under the loading screen.
TEST_F(ui_screens_arena_hud, ResultFollowsTheRecord) {
  Replay(1);  // "Rival": won
  const auto history = Model().CurReplayHistoryData();
  ASSERT_TRUE(history->WinOrLose);
  auto tier = TierRow(history->RankStep);
  ASSERT_NE(tier, nullptr);
  tier->VICTORY_REWARD_INDEX_01 = 0;
  tier->VICTORY_REWARD_INDEX_02 = 5001;
  tier->VICTORY_REWARD_INDEX_COUNT_02 = 4;
  tier->DEFEAT_REWARD_INDEX_01 = 5001;
  tier->DEFEAT_REWARD_INDEX_02 = 0;
  auto* w = Round({Hero(kHome1, 105, 1000)}, {Hero(kAway1, 101, 1000)}, 90000);
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Result* r = w->_resultHud.Get();
  EXPECT_FALSE(Shown(r));

  struct Case {
    Side winner;
    bool skipped;
    bool victory;
  };
  for (const Case c : {Case{Side::Away, false, false}, Case{Side::Home, false, true}, Case{Side::Away, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.winner)) + (c.skipped ? " skipped" : " watched"));
    ArenaBattleHud::Get().OpenResult(c.winner, 12.5f, {Side::Home, c.winner}, c.skipped);
    Tick();
    EXPECT_FALSE(Shown(w->BattleHud()));
    ASSERT_TRUE(Shown(r));
    EXPECT_EQ(Shown(r->_victory.Get()), c.victory);
    EXPECT_EQ(Shown(r->_defeat.Get()), !c.victory);
    EXPECT_EQ(Shown(r->_btnContributed.Get()), !c.skipped);
    EXPECT_FALSE(Shown(r->_uiItemList[0].Get())) << "the victory rewards: only the second";
    EXPECT_TRUE(Shown(r->_uiItemList[1].Get()));
    EXPECT_EQ(r->WinnerTeams().size(), 2u);
    EXPECT_TRUE(r->_btnRematching->interactable());
  }

  ASSERT_TRUE(PressDirect(r->_btnRematching.Get()));
  EXPECT_EQ(host->replays, 1);
  EXPECT_FALSE(r->_btnLobby->interactable());
  EXPECT_FALSE(r->_btnExit->interactable());
  EXPECT_TRUE(GameServices::Windows().Exists("UIPanel_LoadingMain"));

  // A missing tier row: no reward, and the buttons work.
  TableManager::arenaRankTable()->Clear();
  ArenaBattleHud::Get().OpenResult(Side::Home, 1.0f, {}, false);
  Tick();
  EXPECT_FALSE(Shown(r->_uiItemList[0].Get()));
  EXPECT_FALSE(Shown(r->_uiItemList[1].Get()));
  EXPECT_TRUE(r->_btnLobby->interactable());
}

// A lost record shows the defeat rewards under a replayed victory.
TEST_F(ui_screens_arena_hud, LostRecordGivesDefeatRewardsUnderAWatchedVictory) {
  Replay(0);  // "Second": lost
  const auto history = Model().CurReplayHistoryData();
  ASSERT_FALSE(history->WinOrLose);
  auto row = TierRow(history->RankStep);
  ASSERT_NE(row, nullptr);
  row->VICTORY_REWARD_INDEX_01 = 5001;
  row->VICTORY_REWARD_INDEX_02 = 5001;
  row->DEFEAT_REWARD_INDEX_01 = 5001;
  row->DEFEAT_REWARD_INDEX_COUNT_01 = 2;
  row->DEFEAT_REWARD_INDEX_02 = 0;
  auto* w = Round({Hero(kHome1, 105, 1000)}, {}, 90000);
  ASSERT_NE(w, nullptr);
  ArenaBattleHud::Get().OpenResult(Side::Home, 3.0f, {Side::Home}, false);
  Tick();
  UIEntry_ArenaHud_Result* r = w->_resultHud.Get();
  EXPECT_TRUE(Shown(r->_victory.Get()));
  EXPECT_TRUE(Shown(r->_uiItemList[0].Get()));
  EXPECT_FALSE(Shown(r->_uiItemList[1].Get())) << "the defeat columns have one reward";
}

// ---- The real arena world and simulator ------------------------------------------------------

// The duel of the arena fixtures stored as a battle on the arena server; the
// simulator plays it from the fixtures' battle tables.
C2ARS::sNetRecv_ArenaHistoryT DuelHistoryReply() {
  const std::string text = vorn::test::ReadFixture("arena/decks/duel_history.bin");
  C2ARS::sNetRecv_ArenaHistoryT reply;
  reply.ResultType = eNetResultType::SUCCESS;
  auto entry = std::make_shared<sNetArenaCompressT>();
  entry->Compressed = std::vector<uint8_t>(text.begin(), text.end());
  reply.Historys.push_back(entry);
  return reply;
}

class ui_screens_arena_replay : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    const std::string err = AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/arena/tables");
    ASSERT_TRUE(err.empty()) << err;
    AiArenaLib::ArenaClock::Set([] { return int64_t{1700000000}; });
    auto arenaMap = std::make_shared<tbl::cMapBasicTable_Record>();
    arenaMap->MAP_INDEX = 900;
    arenaMap->AREA_TYPE = eNetAreaType::INSTANCE_PVP;
    TableManager::mapBasicTable()->AddRecord(arenaMap);
    // The battle tables' round length on the lobby's season.
    auto season = detail::Row(TableManager::arenaSeasonTable(), int64_t{1});
    ASSERT_NE(season, nullptr);
    season->ARENA_PLAY_TIME_MAX = 180000;
    dm->SetFamilyName("Me");
    RegisterWorldClasses();
    const std::string scene = R"({"version": 1, "objects": [{"name": "WORLD_ArenaBattle_01",
      "components": [{"type": "WORLD_ArenaBattle_01"}], "children": [
        {"name": "WORLD_CAMERA"}, {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]}]}]})";
    engine::AssetCatalogue::RegisterText("world/WORLD_ArenaBattle_01", scene);
    engine::SceneContent::Register("WORLD_ArenaBattle_01", "world/WORLD_ArenaBattle_01");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void TearDown() override {
    Arvelin::BaseWorldManager::ClearCurWorld();
    Arvelin::BaseWorldManager::RemoveWorld(&WORLD_ArenaBattle_01::StaticType());
    AiArenaLib::ArenaClock::Reset();
    ArenaScreenBed::TearDown();
  }
  // The stored duel's replay from its report row, then the arena world as
  // the instance scene opens it.
  WORLD_ArenaBattle_01* ReplayDuel() {
    arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
    NoRanking();
    auto* lobby = OpenLobby();
    if (!lobby) return nullptr;
    arena().Reply("/ArenaHistory", DuelHistoryReply());
    EXPECT_TRUE(Click(lobby->_info->_pvpBattleReportBtn.Get()));
    EXPECT_TRUE(arena().WaitRequests("/ArenaHistory", 1));
    Tick(2);
    const auto city = detail::Row(TableManager::mapBasicTable(), int64_t{100});
    if (!city) return nullptr;
    dm->UpdateMapInfos(*city);
    UISlot_PvPBattleReportListItem* row = nullptr;
    for (const auto& cell : lobby->_pvpBattleReport->ViewItemList())
      if (auto* r = dynamic_cast<UISlot_PvPBattleReportListItem*>(cell.Get()); r && r->gameObject()->activeInHierarchy()) row = r;
    if (!row || !Click(row->_rePlayBtn.Get())) return nullptr;
    Tick(2);
    if (!Model().CurReplayHistoryData()) return nullptr;
    auto opened = std::make_shared<bool>(false);
    manager->StartRoutine([](std::shared_ptr<bool> done) -> engine::Routine {
      co_await WorldManager::OpenWorldAsync("WORLD_ArenaBattle_01", "MAP_None");
      *done = true;
    }(opened));
    for (int i = 0; i < 120 && !*opened; ++i) Tick();
    auto* world = dynamic_cast<WORLD_ArenaBattle_01*>(WorldManager::curZoneWorld());
    if (world) world->StartRoutine(world->SetupInstanceWorld(eInstanceIntroType::NONE));
    return world;
  }
  template <class F>
  static bool Until(F done, int frames = 60 * 600) {
    for (int i = 0; i < frames && !done(); ++i) Tick();
    return done();
  }
  static UIPanel_ArenaHud* Hud() { return UIManager::GetWindow<UIPanel_ArenaHud>(); }
};

// Watched to its end: the screen counts while the battle runs, the banner
// follows the simulated winner and the rewards the record; played again from
// the result it repeats the match; skipped, the banner follows the record.
TEST_F(ui_screens_arena_replay, TheStoredDuelPlaysToItsResultOnTheScreen) {
  ConfigManager::SetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 3.0f);
  WORLD_ArenaBattle_01* world = ReplayDuel();
  ASSERT_NE(world, nullptr);
  const auto history = Model().CurReplayHistoryData();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(Until([&] { return world->IsAiRunning(); }, 60 * 30));
  UIPanel_ArenaHud* w = Hud();
  ASSERT_NE(w, nullptr);
  UIEntry_ArenaHud_Battle* b = w->BattleHud();
  ASSERT_TRUE(Shown(b));
  EXPECT_TRUE(Shown(b->_myTeam->_charSlots[0].Get())) << "the duel's home hero";
  EXPECT_NE(Text(b->_otherTeam->_txtUserName.Get()).find(history->VsFamilyName.value_or("?")), std::string::npos);
  // At speed 3 a game second is three steps of the countdown.
  const std::string before = Text(b->_txtTimer.Get());
  Advance(1.0f);
  const std::string after = Text(b->_txtTimer.Get());
  EXPECT_NE(before, after);
  auto seconds = [](const std::string& t) { return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2)); };
  EXPECT_EQ(seconds(before) - seconds(after), 3) << before << " -> " << after;

  UIEntry_ArenaHud_Result* r = w->_resultHud.Get();
  ASSERT_TRUE(Until([&] { return Shown(r); }));
  ASSERT_FALSE(world->WinnerTeamTypes().empty());
  const bool homeWon = world->WinnerTeamTypes().back() == Side::Home;
  EXPECT_EQ(Shown(r->_victory.Get()), homeWon) << "watched: the simulated winner";
  EXPECT_TRUE(Shown(r->_btnContributed.Get()));
  const uint64_t firstHash = world->EventLog()->Hash();

  ASSERT_TRUE(PressDirect(r->_btnRematching.Get()));
  ASSERT_TRUE(Until([&] { return world->IsAiRunning(); }, 60 * 30));
  EXPECT_FALSE(Shown(r)) << "the battle display again";
  ASSERT_TRUE(Until([&] { return Shown(r); }));
  EXPECT_EQ(world->EventLog()->Hash(), firstHash) << "the same inputs, the same match";

  ASSERT_TRUE(PressDirect(r->_btnRematching.Get()));
  ASSERT_TRUE(Until([&] { return world->IsAiRunning(); }, 60 * 30));
  ASSERT_TRUE(PressDirect(b->_btnExit.Get()));
  ASSERT_TRUE(Until([&] { return Shown(r); }, 60 * 10));
  EXPECT_EQ(Shown(r->_victory.Get()), history->WinOrLose) << "skipped: the record";
  EXPECT_FALSE(Shown(r->_btnContributed.Get()));
}

}  // namespace
}  // namespace screentest
