// The AI simulator as the tool starts it: its scene runs the game's entry,
// loads the patch tables, opens its world and window and places the two
// first heroes. The cases press the window's lists, entries and start
// button and watch the world's pawns, the entries and the battle's ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/ArenaFixture.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/content/SceneDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/UIButton.h"
#include "framework/WorldControl.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/BinaryWriter.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/sim/AiSimulatorMain.h"
#include "tools/sim/UIPanel_AiSimulator.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnFactoryOps.h"
#include "world/zone/ZonePawnOps.h"

namespace ai_screen_test {

using AiArenaLib::eTeamSideType;
using VORN::Tool::AiSimulatorMain;
using VORN::Tool::UIEntry_AiSimulator_CharacterInfo;
using VORN::Tool::UIPanel_AiSimulator;
using VORN::Tool::UISlot_AiSimulator_CharacterName;

constexpr int64_t kDuelist = 1001800100;
constexpr int64_t kCleric = 1000300100;

std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

class AiSimulatorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
    VORN::SoundManager::RegisterEngineAssets();
    // The tables the simulator's start loads, as its patch table asset.
    VORN::TableManager::InitPatchTables();
    ASSERT_EQ(AiArenaLib::LoadTablesFromJsonDir(VORN_FIXTURES_DIR "/arena/tables"), "");
    // The simulator's own heroes replace the arena fixture's; its other rows add to them.
    VORN::TableManager::characterBasicTable()->Clear();
    VORN::TableManager::characterLevelTable()->Clear();
    ASSERT_EQ(AiArenaLib::LoadTablesFromJsonDir(VORN_FIXTURES_DIR "/tools/ai_screen"), "");
    runtime::BinaryWriter w;
    for (const auto& e : *VORN::TableManager::PatchTables()) e.table->Serialize(w);
    Arvelin::stream::WriteInt32(w, 0);
    engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
    // The heroes' shell from the client's content and a model of our own.
    std::string error;
    auto base = engine::SceneDocument::Parse(ReadFixture("client/content/Templates/PC_CommonBase_00.json"), error);
    ASSERT_TRUE(base) << error;
    engine::AssetCatalogue::RegisterTemplate("PC_CommonBase_00",
                                             [d = *base](engine::GameObject& root) { d.BuildInto(root); });
    // The summons' shells likewise, with a model of our own.
    for (const char* shell : {"MATE_CommonBase_00", "MON_CommonBase_00"}) {
      auto doc =
          engine::SceneDocument::Parse(ReadFixture(std::string("client/content/Templates/") + shell + ".json"), error);
      ASSERT_TRUE(doc) << error;
      engine::AssetCatalogue::RegisterTemplate(shell, [d = *doc](engine::GameObject& root) { d.BuildInto(root); });
    }
    for (const char* model : {"SimHero_L1_Skin", "SimWolf_L1_Skin"})
      engine::AssetCatalogue::RegisterTemplate(model, [](engine::GameObject& root) {
        root.AddComponent<engine::Animator>();
        root.AddComponent<VORN::PawnModel>();
      });
    const std::string controller = ReadFixture("client/content/Controllers/PC_CommonController.json");
    for (int64_t costume : {11001, 11002, 11003, 11004})
      for (int64_t stance : {0, 2001, 2002, 2003, 2004, 2091})
        engine::AnimatorController::RegisterJson(VORN::AssetManager::AnimatorControllerName(costume, stance),
                                                 controller);
    for (const char* scene : {"WORLD_AISimulator_01", "MAP_AISimulator_01"})
      engine::AssetCatalogue::RegisterText(std::string("Scenes/") + scene,
                                           ReadFixture(std::string("tools/ai_screen/Scenes/") + scene + ".json"));
    // The map's floor: the flat fixture square.
    std::ifstream nav(std::string(VORN_NAV_FIXTURES_DIR) + "/flat.navtiles", std::ios::binary);
    ASSERT_TRUE(nav) << "the baked flat floor";
    engine::AssetCatalogue::RegisterBytes("NavMesh/MAP_AISimulator_01",
                                          std::vector<uint8_t>(std::istreambuf_iterator<char>(nav), {}));
    // The content stands before the tool's boot, which registers its scenes.
    VORN::Tool::RegisterToolBuild();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void TearDown() override { Reset(); }

  static void Reset() {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::GameMain::ResetForTests();
    VORN::GameServices::Reset();
    VORN::ZonePawnOps::Set(nullptr);
    VORN::PawnServices::Reset();
    VORN::SoundManager::ResetForTests();
    Arvelin::BaseWorldManager::ClearCurWorld();
    Arvelin::WorldControl::ResetFlagsForTests();
    VORN::WorldManager::ForgetAutoMoveMapDataDicForTests();
    engine::Log::Reset();
  }

  // The scene loaded as the tool's simulators are started: by its name.
  void Open() {
    engine::SceneManager::LoadScene(AiSimulatorMain::kScene);
    ASSERT_TRUE(TickUntil([] { return AiSimulatorMain::inst() && AiSimulatorMain::inst()->IsReady(); }))
        << Logs();
    sim = AiSimulatorMain::inst();
    screen = VORN::UIManager::GetWindow<UIPanel_AiSimulator>();
    ASSERT_NE(screen, nullptr);
    Tick(2);
  }

  static void Tick(int frames = 1, float dt = 1.0f / 60.0f) { engine::Engine::RunFrames(frames, dt); }
  template <class F>
  static bool TickUntil(F done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Tick();
    return done();
  }
  static void Press(Arvelin::UIButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
    Tick();
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  std::string Logs() const {
    std::string all;
    for (const auto& l : logs) all += l + "\n";
    return all;
  }
  bool Logged(const std::string& what) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  }

  VORN::UILoopScrollRect* List(eTeamSideType team) const {
    return (team == eTeamSideType::Home ? screen->_leftCharacterScroll : screen->_rightCharacterScroll).Get();
  }
  UIEntry_AiSimulator_CharacterInfo* Entry(eTeamSideType team, int slot) const {
    return (team == eTeamSideType::Home ? screen->_leftCharacterInfos : screen->_rightCharacterInfos)[slot].Get();
  }
  // What each slot's entry shows: the name, or "-" while hidden.
  std::vector<std::string> Entries(eTeamSideType team) const {
    std::vector<std::string> out;
    for (int s = 0; s < 3; ++s)
      out.push_back(Shown(Entry(team, s)) ? Entry(team, s)->_txtCharacterName->text() : "-");
    return out;
  }
  std::vector<std::string> Rows(eTeamSideType team) const {
    std::vector<std::string> out;
    for (const auto& cell : List(team)->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_AiSimulator_CharacterName*>(cell.Get()); row && Shown(row))
        out.push_back(row->_txtCharacterName->text());
    return out;
  }
  // Opens the team's list and presses the row of the name; the rent answers
  // a few frames later.
  void Pick(eTeamSideType team, const std::string& name) {
    if (!Shown(List(team)))
      Press((team == eTeamSideType::Home ? screen->_btnLeftCharacterList : screen->_btnRightCharacterList).Get());
    Tick();
    for (const auto& cell : List(team)->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_AiSimulator_CharacterName*>(cell.Get());
          row && Shown(row) && row->_txtCharacterName->text() == name) {
        Press(row->_btnSelect.Get());
        Tick(10);
        return;
      }
    ADD_FAILURE() << name << " is not listed";
  }
  static VORN::ZoneWorld* Zone() { return VORN::WorldManager::curZoneWorld(); }
  static VORN::PlayerPawn* PawnOf(int32_t id) {
    return Zone() ? dynamic_cast<VORN::PlayerPawn*>(Zone()->FindPawn(id)) : nullptr;
  }
  static bool Stands(int32_t id, const engine::Vector3& at) {
    VORN::PlayerPawn* pawn = PawnOf(id);
    if (!pawn || !Shown(pawn)) return false;
    // The floor decides the height.
    const engine::Vector3 p = pawn->transform()->position();
    return std::fabs(p.x - at.x) < 0.01f && std::fabs(p.z - at.z) < 0.01f;
  }

  std::vector<std::string> logs;
  AiSimulatorMain* sim = nullptr;
  UIPanel_AiSimulator* screen = nullptr;
};

TEST_F(AiSimulatorScreen, ItsStartRunsTheGamesEntryOwnsEveryHeroAndPlacesTheTwoFirstHeroesInItsWorld) {
  Open();
  ASSERT_TRUE(dynamic_cast<VORN::WORLD_AISimulator_01*>(Zone()));
  EXPECT_TRUE(VORN::GameMain::isInitialize()) << "the game's entry made its main object and managers";
  VORN::DataManager* dm = VORN::DataManager::inst();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->curMapAreaType(), VORN::eNetAreaType::INSTANCE_PVP);
  // Every hero of the table, uids 1, 2, ... in table order, level 30.
  ASSERT_EQ(sim->CharacterTableIndexs().size(), 5u);
  for (size_t i = 0; i < sim->CharacterTableIndexs().size(); ++i) {
    const uint64_t uid = i + 1;
    EXPECT_EQ(sim->CharacterUidLink().at(sim->CharacterTableIndexs()[i]), uid);
    std::shared_ptr<VORN::cCharacterData> hero;
    ASSERT_TRUE(dm->HaveCharacterDatas().TryGetValue(uid, hero));
    EXPECT_EQ(hero->Level(), 30);
    EXPECT_EQ(hero->TableIndex(), sim->CharacterTableIndexs()[i]);
  }
  // The two first heroes stand at team locations 1 and 4 under 1003 and 2003.
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "-", "-"}));
  EXPECT_EQ(Entries(eTeamSideType::Away), (std::vector<std::string>{"Sorcerer", "-", "-"}));
  EXPECT_TRUE(Stands(1003, {-6, 0, 0}));
  EXPECT_TRUE(Stands(2003, {6, 0, 0}));
  std::shared_ptr<VORN::cBasePawnData> data;
  ASSERT_TRUE(dm->TryGetPawnData(1003, data));
  EXPECT_EQ(data->GetLevel(), 100);
  EXPECT_EQ(data->CurStanceTableIndex(), 2001);
  EXPECT_FALSE(Shown(List(eTeamSideType::Home)));
  EXPECT_FALSE(Shown(List(eTeamSideType::Away)));
  EXPECT_FALSE(sim->IsMainRunning());
  std::vector<std::string> missing = VORN::Tool::MissingAiSimulatorParts(*screen);
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(AiSimulatorScreen, ListHeroesTakeTheLowestFreeSlotAFourthIsRefusedAndRemovalHidesTheEntryAndReturnsThePawn) {
  Open();
  Press(screen->_btnLeftCharacterList.Get());
  ASSERT_TRUE(Shown(List(eTeamSideType::Home)));
  EXPECT_EQ(Rows(eTeamSideType::Home),
            (std::vector<std::string>{"Duelist", "Sorcerer", "Cleric", "Caller", "Unmade"}));
  Pick(eTeamSideType::Home, "Cleric");
  EXPECT_FALSE(Shown(List(eTeamSideType::Home))) << "a placed hero closes the list";
  Pick(eTeamSideType::Home, "Caller");
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "Cleric", "Caller"}));
  EXPECT_TRUE(Stands(1103, {-7.5f, 0, 2.5f}));
  EXPECT_TRUE(Stands(1203, {-7.5f, 0, -2.5f}));
  std::shared_ptr<VORN::cBasePawnData> caller;
  ASSERT_TRUE(VORN::DataManager::inst()->TryGetPawnData(1203, caller));
  EXPECT_EQ(caller->GetLevel(), 30);
  EXPECT_EQ(caller->CurStanceTableIndex(), 2091) << "the second stance when it is set";
  Pick(eTeamSideType::Home, "Sorcerer");
  EXPECT_EQ(sim->TeamPawnIds(eTeamSideType::Home), (std::vector<int32_t>{1003, 1103, 1203})) << "three at most";

  // Slot 2's remove button: its entry hides and its pawn goes back to the pool.
  VORN::PlayerPawn* leaving = PawnOf(1203);
  ASSERT_NE(leaving, nullptr);
  Press(Entry(eTeamSideType::Home, 2)->_btnRemove.Get());
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "Cleric", "-"}));
  EXPECT_EQ(sim->TeamPawnIds(eTeamSideType::Home), (std::vector<int32_t>{1003, 1103}));
  EXPECT_FALSE(Shown(leaving)) << "the pool hides what it takes back";
  // The next hero takes slot 2 again, at location 3.
  Pick(eTeamSideType::Home, "Sorcerer");
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "Cleric", "Sorcerer"}));
  EXPECT_TRUE(Stands(1203, {-7.5f, 0, -2.5f}));
  // The away list places on the right at locations 5 and 6.
  Pick(eTeamSideType::Away, "Cleric");
  EXPECT_EQ(Entries(eTeamSideType::Away), (std::vector<std::string>{"Sorcerer", "Cleric", "-"}));
  EXPECT_TRUE(Stands(2103, {7.5f, 0, -2.5f}));
}

TEST_F(AiSimulatorScreen, RefusalsPlaceNothingAndRemovingAnEmptySlotOrTheLeaderSlotChangesNothing) {
  Open();
  // A hero whose model the content lacks: logged, nothing placed.
  Pick(eTeamSideType::Home, "Unmade");
  EXPECT_TRUE(Logged("!!! AISimulatorMain.CreateCharacter : RentPawn fail : tableIndex = 1000900100, costumeIndex = 0"))
      << Logs();
  ASSERT_FALSE(VORN::UISystem_MessagePanel::ShownHistory().empty());
  EXPECT_EQ(VORN::UISystem_MessagePanel::ShownHistory().back(),
            "!!! AISimulatorMain.CreateCharacter : RentPawn fail : tableIndex = 1000900100, costumeIndex = 0");
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "-", "-"}));
  EXPECT_EQ(sim->TeamPawnIds(eTeamSideType::Home), (std::vector<int32_t>{1003}));
  // Empty slots, slot numbers out of range and the base's leader slot.
  for (int slot : {0, 2, 3, 4}) sim->RemoveCharacter(eTeamSideType::Home, slot);
  sim->RemoveCharacter(0);
  Tick();
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "-", "-"}));
  EXPECT_TRUE(Stands(1003, {-6, 0, 0}));
  // Start with a team emptied does nothing.
  Press(Entry(eTeamSideType::Away, 0)->_btnRemove.Get());
  EXPECT_EQ(PawnOf(2003), nullptr);
  Press(screen->_btnStart.Get());
  EXPECT_EQ(sim->Main(), nullptr);
  EXPECT_FALSE(sim->IsMainRunning());
}

// A pool that keeps its rents unanswered; the case answers them later.
class AiHeldRents final : public VORN::ZonePawnOps {
 public:
  void RentPlayerPawn(int64_t tableIndex, int64_t, engine::Transform* parent,
                      std::function<void(VORN::BasePawn*)> done) override {
    held.push_back({tableIndex, parent, std::move(done)});
  }
  struct Held {
    int64_t tableIndex;
    engine::Transform* parent;
    std::function<void(VORN::BasePawn*)> done;
  };
  std::vector<Held> held;
};

TEST_F(AiSimulatorScreen, ARentThePoolNeverAnswersIsGivenUpAfterTenSecondsWithAMessageAndItsLateHeroIsNotPlaced) {
  Open();
  auto rents = std::make_shared<AiHeldRents>();
  VORN::ZonePawnOps::Set(rents);
  const size_t shownBefore = VORN::UISystem_MessagePanel::ShownHistory().size();
  Pick(eTeamSideType::Home, "Cleric");
  ASSERT_EQ(rents->held.size(), 1u);
  Tick(16, 0.5f);
  EXPECT_EQ(VORN::UISystem_MessagePanel::ShownHistory().size(), shownBefore) << "still waiting at 8 s";
  Tick(6, 0.5f);
  ASSERT_FALSE(VORN::UISystem_MessagePanel::ShownHistory().empty()) << Logs();
  EXPECT_EQ(VORN::UISystem_MessagePanel::ShownHistory().back(),
            "!!! AISimulatorMain.CreateCharacter : the pawn pool did not answer for 1000300100");

  // The pool answers after all: the hero goes back and no slot takes it.
  auto real = std::make_shared<VORN::FactoryZonePawnOps>();
  VORN::ZonePawnOps::Set(real);
  VORN::BasePawn* late = nullptr;
  AiHeldRents::Held rent = std::move(rents->held.front());
  real->RentPlayerPawn(rent.tableIndex, 0, rent.parent, [&late, done = rent.done](VORN::BasePawn* pawn) {
    late = pawn;
    done(pawn);
  });
  ASSERT_TRUE(TickUntil([&] { return late != nullptr; }, 60));
  Tick(2);
  EXPECT_FALSE(Shown(late));
  EXPECT_EQ(PawnOf(1103), nullptr);
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "-", "-"}));
  EXPECT_EQ(sim->TeamPawnIds(eTeamSideType::Home), (std::vector<int32_t>{1003}));
  // The next pick is placed as ever.
  Pick(eTeamSideType::Home, "Cleric");
  EXPECT_EQ(Entries(eTeamSideType::Home), (std::vector<std::string>{"Duelist", "Cleric", "-"}));
  EXPECT_TRUE(Stands(1103, {-7.5f, 0, 2.5f}));
}

TEST_F(AiSimulatorScreen, WithoutArenaSeasonOneStartLeavesTheSimulatorIdleAndSaysWhy) {
  Open();
  VORN::TableManager::arenaSeasonTable()->Clear();
  Press(screen->_btnStart.Get());
  EXPECT_EQ(sim->Main(), nullptr);
  Tick(5);
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  ASSERT_FALSE(shown.empty()) << Logs();
  EXPECT_EQ(shown.back(), "AiSimulatorMain : ArenaSeasonTable has no season 1");
}

TEST_F(AiSimulatorScreen, StartRunsOneTickPerTenthOfASecondMovesThePawnsAndEndsTheBattle) {
  Open();
  Pick(eTeamSideType::Home, "Cleric");
  Pick(eTeamSideType::Away, "Caller");
  // The battle's casts reach the game's casting event, caster to target.
  std::vector<std::pair<int32_t, int32_t>> casts;
  auto heard = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(
                   VORN::eEventType::BATTLE_CASTING_SKILL)
                   .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) {
                     casts.emplace_back(e->_castPawnId, e->_targetPawnId);
                   });
  Press(screen->_btnStart.Get());
  ASSERT_NE(sim->Main(), nullptr);
  ASSERT_TRUE(sim->IsMainRunning());
  // A slow frame (0.25 s) still runs one tick, the rest waits.
  const int64_t before = sim->TicksRun();
  const float kept = sim->TickAccumulator();
  Tick(1, 0.25f);
  EXPECT_EQ(sim->TicksRun(), before + 1);
  EXPECT_NEAR(sim->TickAccumulator(), kept + 0.15f, 1e-5f);
  Tick(1, 0.05f);
  EXPECT_EQ(sim->TicksRun(), before + 2) << "0.2 in the accumulator: one more";
  // Start again: a new battle from the same seed repeats the first ticks.
  std::shared_ptr<VORN::cBasePawnData> runner;
  ASSERT_TRUE(VORN::DataManager::inst()->TryGetPawnData(2003, runner));
  for (int i = 0; i < 3; ++i) Tick(1, 0.1f);
  const engine::Vector3 firstRun = runner->Position();
  const int64_t playTicks = sim->Main()->PlayTicks();
  const AiArenaLib::AiArena* first = sim->Main();
  Press(screen->_btnStart.Get());
  EXPECT_NE(sim->Main(), first);
  ASSERT_TRUE(TickUntil([&] { return sim->Main()->PlayTicks() >= playTicks; }));
  EXPECT_EQ(sim->Main()->PlayTicks(), playTicks);
  EXPECT_LT((runner->Position() - firstRun).magnitude(), 1e-4f);
  // The away leader chases across the field: its data and its pawn move;
  // the casts' results reach the heroes' data as the server's notices would.
  VORN::PlayerPawn* chaser = PawnOf(2003);
  ASSERT_NE(chaser, nullptr);
  const engine::Vector3 start = chaser->transform()->position();
  std::shared_ptr<VORN::cBasePawnData> chasing, struck;
  ASSERT_TRUE(VORN::DataManager::inst()->TryGetPawnData(2003, chasing));
  ASSERT_TRUE(VORN::DataManager::inst()->TryGetPawnData(1103, struck));
  // Sight gives the chaser its target on the other team (until that one falls).
  bool targeted = false;
  for (int i = 0; i < 30; ++i) {
    Tick(1, 0.1f);
    if (VORN::CharacterPawn* t = chaser->InteractionTarget()) targeted = targeted || t->GetPawnID() / 1000 == 1;
  }
  EXPECT_TRUE(targeted);
  EXPECT_LT(chasing->Position().x, 3.0f) << "from x = 6 towards the home team";
  EXPECT_GT((chaser->transform()->position() - start).magnitude(), 0.5f);
  EXPECT_NE(struck->Hp(), 9999) << "a cast's status replaced the placed HP";
  ASSERT_FALSE(casts.empty());
  // Each caster and target is a placed hero; heals land on the own team, the rest across.
  const std::vector<int32_t> placed = {1003, 1103, 2003, 2103};
  bool across = false;
  for (const auto& [caster, target] : casts) {
    EXPECT_NE(std::find(placed.begin(), placed.end(), caster), placed.end()) << caster;
    EXPECT_NE(std::find(placed.begin(), placed.end(), target), placed.end()) << target;
    across = across || caster / 1000 != target / 1000;
  }
  EXPECT_TRUE(across);
  // 180 s of season limit at 0.1 s a tick: the battle ends, and the driver stops.
  ASSERT_TRUE(TickUntil([this] { return !sim->IsMainRunning(); }, 2500)) << sim->TicksRun();
  const int64_t ended = sim->TicksRun();
  EXPECT_LE(ended, 1802);
  Tick(5, 0.1f);
  EXPECT_EQ(sim->TicksRun(), ended) << "no tick after the end";
}

// A replayed round's appears, as the simulator raises them, through the
// simulator's handler: the first round summons two wolves beside the away
// leader and a cast fells one; the next round's appears name both again. The
// standing wolf's data and pawn go where the new round puts them, facing 0;
// the fallen one is made again, data and pawn.
TEST_F(AiSimulatorScreen, ANextRoundsAppearStandsALivingSummonAtItsNewPlaceAndMakesAFallenOneAgain) {
  Open();
  using S = AiArenaLib::eAiEventState;
  VORN::DataManager* dm = VORN::DataManager::inst();
  constexpr int32_t kSummoner = 2003, kStanding = 2003001, kFallen = 2003002;
  auto appear = [&](int32_t id, AiArenaLib::Vec3 at) {
    AiArenaLib::AEAppear e;
    e.TeamSide = eTeamSideType::Away;
    e.ActorType = AiArenaLib::eNetActorType::MONSTER;
    e.ActorId = id;
    e.SummonerActorId = kSummoner;
    e.MonsterIdx = 5001;
    e.Lv = 1;
    e.Hp = e.MaxHp = 3000;
    e.Position = at;
    sim->OnAiEvent(S::Appear, &e);
    Tick(10);
  };
  auto mate = [&](int32_t id) {
    const auto* held = dm->MatePawnDatas().Find(id);
    return held ? *held : nullptr;
  };
  appear(kStanding, {5, 0, 1});
  appear(kFallen, {5, 0, -1});
  ASSERT_NE(mate(kStanding), nullptr);
  ASSERT_NE(Zone()->FindPawn(kStanding), nullptr) << "the summon's pawn is made" << Logs();
  ASSERT_NE(Zone()->FindPawn(kFallen), nullptr);

  // The home leader's cast takes the second wolf's last HP.
  AiArenaLib::AESkillCast cast;
  cast.TeamSide = eTeamSideType::Home;
  cast.ActorId = 1003;
  cast.CastInfo.CastActorId = 1003;
  cast.CastInfo.UseSkill.Idx = 3004;
  cast.CastInfo.UseSkill.Level = 1;
  auto& hit = cast.CastInfo.TargetActerList.Add();
  hit.ActorId = kFallen;
  hit.Hp = 0;
  hit.MaxHp = 3000;
  hit.Damage = 3000;
  hit.ChangeHp = 3000;
  const auto fallenBefore = mate(kFallen);
  const auto standingBefore = mate(kStanding);
  ASSERT_NE(fallenBefore, nullptr);
  sim->OnAiEvent(S::SkillCast, &cast);
  Tick(10);
  EXPECT_LE(fallenBefore->Hp(), 0) << "the cast's result fells the wolf";
  EXPECT_EQ(mate(kStanding), standingBefore) << "the other stands";

  // The next round: both wolves appear at the round's places.
  const AiArenaLib::Vec3 standAt{-2, 0, 3}, fellAt{-2, 0, -3};
  appear(kStanding, standAt);
  EXPECT_EQ(mate(kStanding), standingBefore) << "a standing summon keeps its data";
  EXPECT_LT((mate(kStanding)->Position() - engine::Vector3(standAt.x, standAt.y, standAt.z)).magnitude(), 1e-4f);
  EXPECT_FLOAT_EQ(mate(kStanding)->Direction(), 0.0f);
  VORN::BasePawn* standing = Zone()->FindPawn(kStanding);
  ASSERT_NE(standing, nullptr);
  EXPECT_NEAR(standing->transform()->position().x, standAt.x, 0.01f) << "its pawn stands at the new place";
  EXPECT_NEAR(standing->transform()->position().z, standAt.z, 0.01f);
  EXPECT_NEAR(standing->transform()->eulerAngles().y, 0.0f, 0.01f) << "facing 0";

  appear(kFallen, fellAt);
  ASSERT_NE(mate(kFallen), nullptr);
  EXPECT_NE(mate(kFallen), fallenBefore) << "a fallen summon is made again";
  EXPECT_GT(mate(kFallen)->Hp(), 0);
  VORN::BasePawn* remade = Zone()->FindPawn(kFallen);
  ASSERT_NE(remade, nullptr) << "with a pawn";
  EXPECT_NEAR(remade->transform()->position().x, fellAt.x, 0.01f);
  EXPECT_NEAR(remade->transform()->position().z, fellAt.z, 0.01f);
}

// The handler on synthetic events: each row's event, then what the
// client shows of the two first heroes.
TEST_F(AiSimulatorScreen, TheEventHandlerTurnsEachEventIntoTheClientPathOfItsNotice) {
  Open();
  using S = AiArenaLib::eAiEventState;
  VORN::DataManager* dm = VORN::DataManager::inst();
  std::vector<std::pair<int32_t, int32_t>> casts;
  auto heard = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(
                   VORN::eEventType::BATTLE_CASTING_SKILL)
                   .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) {
                     casts.emplace_back(e->_castPawnId, e->_targetPawnId);
                   });
  auto away = [](auto& e, int32_t actor) {
    e.TeamSide = eTeamSideType::Away;
    e.ActorId = actor;
  };
  std::shared_ptr<VORN::cBasePawnData> mover;
  ASSERT_TRUE(dm->TryGetPawnData(2003, mover));

  // Sight: a target that is no pawn changes nothing, a placed one is taken.
  AiArenaLib::AESight sight;
  away(sight, 2003);
  sight.TargetActorId = 9999;
  sim->OnAiEvent(S::Sight, &sight);
  EXPECT_EQ(PawnOf(2003)->InteractionTarget(), nullptr);
  sight.TargetActorId = 1003;
  sim->OnAiEvent(S::Sight, &sight);
  EXPECT_EQ(PawnOf(2003)->InteractionTarget(), PawnOf(1003));

  // A chase moves the data only when it says so.
  AiArenaLib::AETargetChase chase;
  away(chase, 2003);
  chase.Position = {3, 0, 1};
  chase.Forward = {-1, 0, 0};
  chase.MoveSpeed = 5;
  sim->OnAiEvent(S::TargetChase, &chase);
  EXPECT_LT((mover->Position() - engine::Vector3(6, 0, 0)).magnitude(), 1e-4f) << "IsMove false";
  chase.IsMove = true;
  sim->OnAiEvent(S::TargetChase, &chase);
  EXPECT_LT((mover->Position() - engine::Vector3(3, 0, 1)).magnitude(), 1e-4f);
  EXPECT_NEAR(mover->Direction(), 180.0f, 1e-3f) << "atan2(z, x) in degrees";

  // A cast raises the game's casting event only between known pawns.
  AiArenaLib::AESkillCasting casting;
  away(casting, 2003);
  casting.SkillIdx = 3201;
  casting.SkillLv = 1;
  casting.TargetActorId = 9999;
  sim->OnAiEvent(S::SkillCasting, &casting);
  EXPECT_TRUE(casts.empty());
  casting.TargetActorId = 1003;
  sim->OnAiEvent(S::SkillCasting, &casting);
  EXPECT_EQ(casts, (std::vector<std::pair<int32_t, int32_t>>{{2003, 1003}}));

  // The states the simulator leaves alone change nothing.
  AiArenaLib::IAE plain;
  away(plain, 2003);
  for (S ignored : {S::Start, S::SkillOver, S::SkillCancel, S::UpdateBuff, S::UpdateHp, S::BuffAdd, S::Buff,
                    S::BuffOver, S::Resurrect, S::GameOver})
    sim->OnAiEvent(ignored, &plain);
  EXPECT_NE(PawnOf(2003), nullptr);
  EXPECT_EQ(casts.size(), 1u);

  // A leave takes the data and the pawn away through the client's leave path.
  plain.ActorId = 1003;
  sim->OnAiEvent(S::Disappear, &plain);
  Tick();
  std::shared_ptr<VORN::cBasePawnData> gone;
  EXPECT_FALSE(dm->TryGetPawnData(1003, gone));
  EXPECT_EQ(PawnOf(1003), nullptr);

  // End stops a running battle.
  Press(screen->_btnStart.Get());
  ASSERT_TRUE(sim->IsMainRunning());
  sim->OnAiEvent(S::End, nullptr);
  EXPECT_FALSE(sim->IsMainRunning());
}

TEST_F(AiSimulatorScreen, PartyPawnsOfTheBaseTakeTheirSlotsAtLevel30AndRemovalKeepsTheLeader) {
  Open();
  VORN::DataManager* dm = VORN::DataManager::inst();
  std::vector<VORN::PlayerPawn*> ready(3, nullptr);
  for (auto [slot, hero] : {std::pair{0, kDuelist}, std::pair{1, kCleric}})
    sim->StartRoutine(sim->CreatePlayerPawn(slot, sim->CharacterUidLink().at(hero), hero, engine::Vector3{1, 0, 1},
                                            [&ready, at = slot](VORN::PlayerPawn* p) { ready[static_cast<size_t>(at)] = p; }));
  ASSERT_TRUE(TickUntil([&] { return ready[0] && ready[1]; })) << Logs();
  struct Want {
    int slot;
    int32_t hp, sp;
  };
  // 1000 + 29 x 50 and 100 + 29 x 5; the second hero's table values run
  // past 32 bits and stop at the bounds.
  for (const Want& w : {Want{0, 2450, 245}, Want{1, std::numeric_limits<int32_t>::max(),
                                                 std::numeric_limits<int32_t>::min()}}) {
    const auto& data = dm->UserPawnDatas()[w.slot];
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(sim->PawnDataAt(w.slot), data);
    EXPECT_EQ(data->PawnId(), w.slot + 1);
    EXPECT_EQ(data->Hp(), w.hp);
    EXPECT_EQ(data->Sp(), w.sp);
    EXPECT_EQ(Zone()->UserSlotPawn(w.slot), ready[w.slot]);
    EXPECT_EQ(sim->PlayerPawnAt(w.slot), ready[w.slot]);
  }
  const uint64_t clericUid = sim->CharacterUidLink().at(kCleric);
  sim->RemoveCharacter(0);
  sim->RemoveCharacter(1);
  Tick();
  EXPECT_NE(sim->PlayerPawnAt(0), nullptr) << "the leader's slot stays";
  EXPECT_EQ(sim->PlayerPawnAt(1), nullptr);
  EXPECT_TRUE(dm->UserPawnDatas()[1]->IsCharacterEmpty());
  EXPECT_FALSE(dm->HaveCharacterDatas().ContainsKey(clericUid));
  EXPECT_TRUE(dm->HaveCharacterDatas().ContainsKey(sim->CharacterUidLink().at(kDuelist)));
}

TEST_F(AiSimulatorScreen, TheBaseLoadsAWorldByItsMapRecordAndAMissingRecordLoadsNothing) {
  Open();
  engine::Ref<VORN::ZoneWorld> before(Zone());
  bool done = false;
  sim->StartRoutine([](AiSimulatorMain* s, bool* d) -> engine::Routine {
    co_await s->LoadWorld(int64_t{9100});
    *d = true;
  }(sim, &done));
  ASSERT_TRUE(TickUntil([&] { return done; })) << Logs();
  ASSERT_TRUE(dynamic_cast<VORN::WORLD_AISimulator_01*>(Zone()));
  EXPECT_FALSE(before) << "the world closed and opened again";
  done = false;
  VORN::ZoneWorld* reopened = Zone();
  sim->StartRoutine([](AiSimulatorMain* s, bool* d) -> engine::Routine {
    co_await s->LoadWorld(int64_t{1});
    *d = true;
  }(sim, &done));
  ASSERT_TRUE(TickUntil([&] { return done; }));
  EXPECT_EQ(Zone(), reopened);
  EXPECT_TRUE(Logged("BaseSimulator.LoadWorld : no map 1")) << Logs();
}

}  // namespace ai_screen_test
