// The battle simulator as the tool starts it: its scene runs the game's
// entry, loads the patch tables, opens its world, stands the first monster
// through the game's appear path, opens the screen and stands the first
// hero's pawn in the leader's slot. The cases drive the screen's buttons,
// lists, toggles and keys and watch what the developer sees: the lists'
// labels, the count, the heroes' controls, the boss keys, the monsters in
// the world with their moves, casts and hits, and the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena_sim/ArenaFixture.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/content/SceneDocument.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxEntry_Obtain.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "pawns/model/PetModel.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/BinaryWriter.h"
#include "shell/AssetManager.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/LocalSkillCaster.h"
#include "state/cMonsterPawnData.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"

namespace battle_screen_test {

using VORN::Tool::BattleSimulatorMain;
using VORN::Tool::UIPanel_BattleSimulatorMain;
using VORN::Tool::UISlot_BattleSimulatorPawn;

constexpr int64_t kKnight = 1000100100;
constexpr int64_t kArcher = 1000100200;

std::string ReadBattleFixture(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

class BattleSimulatorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
    VORN::SoundManager::RegisterEngineAssets();
    // The tables the simulator's start loads, as its patch table asset.
    VORN::TableManager::InitPatchTables();
    ASSERT_EQ(AiArenaLib::LoadTablesFromJsonDir(VORN_FIXTURES_DIR "/tools/battle_screen"), "");
    RegisterPatchTable();
    // The heroes' shell from the client's content and a model of our own.
    // The heroes' and the pet's shells come from the client's content.
    for (const char* name : {"PC_CommonBase_00", "PET_CommonBase_00"}) {
      std::string error;
      auto doc = engine::SceneDocument::Parse(
          ReadBattleFixture(std::string("client/content/Templates/") + name + ".json"), error);
      ASSERT_TRUE(doc) << name << ": " << error;
      engine::AssetCatalogue::RegisterTemplate(name, [d = *doc](engine::GameObject& root) { d.BuildInto(root); });
    }
    engine::AssetCatalogue::RegisterTemplate("PET_Cat_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<engine::Animator>();
      root.AddComponent<VORN::PetModel>();
    });
    engine::AssetCatalogue::RegisterTemplate("SimHero_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<engine::Animator>();
      root.AddComponent<VORN::PawnModel>();
    });
    // The monsters' shell from the client's content, a model of our own
    // playing the client's monster controller.
    {
      std::string error;
      auto doc = engine::SceneDocument::Parse(ReadBattleFixture("client/content/Templates/MON_CommonBase_00.json"), error);
      ASSERT_TRUE(doc) << error;
      engine::AssetCatalogue::RegisterTemplate("MON_CommonBase_00", [d = *doc](engine::GameObject& root) { d.BuildInto(root); });
    }
    engine::AnimatorController::RegisterJson("MON_CommonController",
                                             ReadBattleFixture("client/content/Controllers/MON_CommonController.json"));
    engine::AssetCatalogue::RegisterTemplate("MON_Slime_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
          dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("MON_CommonController")));
      root.AddComponent<VORN::PawnModel>();
    });
    engine::AssetCatalogue::RegisterTemplate("FX_UI_Obtain",
                                             [](engine::GameObject& root) { root.AddComponent<VORN::FxEntry_Obtain>(); });
    const std::string controller = ReadBattleFixture("client/content/Controllers/PC_CommonController.json");
    for (int64_t costume : {7001, 7003, 7004})
      for (int64_t stance : {0, 100, 101, 200})
        engine::AnimatorController::RegisterJson(VORN::AssetManager::AnimatorControllerName(costume, stance),
                                                 controller);
    for (const char* scene : {BattleSimulatorMain::kWorld, BattleSimulatorMain::kMap})
      engine::AssetCatalogue::RegisterText(std::string("Scenes/") + scene,
                                           ReadBattleFixture(std::string("tools/battle_screen/Scenes/") + scene +
                                                             ".json"));
    // The map's floor: the flat fixture square.
    std::ifstream nav(std::string(VORN_NAV_FIXTURES_DIR) + "/flat.navtiles", std::ios::binary);
    ASSERT_TRUE(nav) << "the baked flat floor";
    engine::AssetCatalogue::RegisterBytes("NavMesh/" + std::string(BattleSimulatorMain::kMap),
                                          std::vector<uint8_t>(std::istreambuf_iterator<char>(nav), {}));
    // The content stands before the tool's boot, which registers its scenes.
    VORN::Tool::RegisterToolBuild();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  // The tables as they stand, as the patch table asset the start loads.
  static void RegisterPatchTable() {
    runtime::BinaryWriter w;
    for (const auto& e : *VORN::TableManager::PatchTables()) e.table->Serialize(w);
    Arvelin::stream::WriteInt32(w, 0);
    engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
  }
  void TearDown() override {
    casting.Dispose();
    moving.Dispose();
    Reset();
  }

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
    engine::SceneManager::LoadScene(BattleSimulatorMain::kScene);
    ASSERT_TRUE(TickUntil([] {
      auto* sim = BattleSimulatorMain::inst();
      return VORN::UIManager::GetWindow<UIPanel_BattleSimulatorMain>() && sim && sim->PawnDatas()[0];
    })) << Logs();
    Tick(2);
    screen = VORN::UIManager::GetWindow<UIPanel_BattleSimulatorMain>();
    sim = BattleSimulatorMain::inst();
    ASSERT_NE(sim->MonsterAI(), nullptr);
    ASSERT_TRUE(TickUntil([this] { return AllStand(); })) << Logs();
    // What the monsters announce, as the pawns hear it.
    casting = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(VORN::eEventType::BATTLE_CASTING_SKILL)
                  .Subscribe([this](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) {
                    casts.push_back({e->_castPawnId, e->_skillIdx, e->_startSkillDir, e->_targetPawnId});
                  });
    moving = VORN::EventManager::OnEventAsObservable<VORN::cMonsterMoveEvent>(VORN::eEventType::MONSTER_MOVE)
                 .Subscribe([this](const std::shared_ptr<VORN::cMonsterMoveEvent>& e) {
                   moves.push_back({e->_pawnId, e->_position, e->_moveSpeed});
                 });
  }

  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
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

  static std::vector<std::string> Labels(VORN::UILoopScrollRect* list) {
    std::vector<std::string> out;
    for (const auto& cell : list->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_BattleSimulatorPawn*>(cell.Get()); row && Shown(row))
        out.push_back(row->_txtName->text());
    return out;
  }
  void Pick(VORN::UILoopScrollRect* list, const std::string& label) {
    Tick();
    for (const auto& cell : list->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_BattleSimulatorPawn*>(cell.Get()); row && row->_txtName->text() == label) {
        Press(row->_btnSelect.Get());
        return;
      }
    ADD_FAILURE() << label << " is not listed";
  }
  void Search(const std::string& text) {
    screen->_ipfSearch->SetText(text);
    Tick(2);
  }
  VORN::Tool::BattleSimulatorMonsterAI* Ai() const { return sim->MonsterAI(); }
  VORN::Tool::BattleSimulatorMonsterController* Point(size_t i) const { return Ai()->MonsterControllers()[i].Get(); }
  // The pawn id each spawn point holds, 0 for none, in the points' order.
  std::vector<int32_t> Monsters() const {
    std::vector<int32_t> ids;
    for (const auto& c : Ai()->MonsterControllers()) ids.push_back(c->HoldsMonster() ? c->PawnId() : 0);
    return ids;
  }
  std::vector<int32_t> LiveMonsters() const {
    std::vector<int32_t> ids = Monsters();
    std::erase(ids, 0);
    return ids;
  }
  static size_t Filled(const std::vector<int32_t>& ids) {
    return static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [](int32_t id) { return id != 0; }));
  }
  // The monster pawn of an id standing shown in the simulator's world.
  static VORN::MonsterPawn* StandingMonster(int32_t id) {
    auto* pawn = Zone() ? dynamic_cast<VORN::MonsterPawn*>(Zone()->FindPawn(id)) : nullptr;
    return pawn && Shown(pawn) ? pawn : nullptr;
  }
  // Every held monster stands as a pawn in the world with its data.
  bool AllStand() const {
    for (int32_t id : LiveMonsters())
      if (!StandingMonster(id) || !VORN::DataManager::inst()->MonsterPawnDatas().Find(id)) return false;
    return true;
  }
  void WaitMonsters() { ASSERT_TRUE(TickUntil([this] { return AllStand(); })) << Logs(); }
  size_t CastsBy(int32_t pawnId, int64_t skill) const {
    return static_cast<size_t>(std::count_if(casts.begin(), casts.end(), [&](const Cast& c) {
      return c.pawnId == pawnId && c.skill == skill;
    }));
  }
  static engine::Vector3 At(const engine::Component* c) { return c->transform()->position(); }
  static float Flat(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
  }
  // A hit of the hero of `attacker` on a monster, resolved as the client
  // resolves one with no server.
  static void Hit(int32_t attacker, int32_t monster) {
    const int32_t targets[] = {monster};
    VORN::LocalSkillCaster::SendPkt_CastSkill(attacker, 0, 1, 1, 1, targets);
  }
  // The local casts of one monster, aimed at whom.
  std::vector<int32_t> CastTargetsOf(int32_t pawnId) const {
    std::vector<int32_t> out;
    for (const auto& c : casts)
      if (c.pawnId == pawnId) out.push_back(c.target);
    return out;
  }

  bool Logged(const std::string& what) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  }
  // The texts of the shown clones under a row template's parent.
  static std::vector<std::string> RowTexts(engine::RectTransform* row) {
    std::vector<std::string> out;
    engine::Transform* parent = row->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      if (child == row->transform() || !child->gameObject()->activeSelf()) continue;
      if (engine::Transform* text = child->Find("Text"))
        out.push_back(text->gameObject()->GetComponent<Arvelin::UITextTMP>()->text());
    }
    return out;
  }

  std::string Logs() const {
    std::string all;
    for (const auto& l : logs) all += l + "\n";
    return all;
  }
  static VORN::ZoneWorld* Zone() { return VORN::WorldManager::curZoneWorld(); }
  // The hero pawn of a pawn id standing shown in the simulator's world.
  static VORN::PlayerPawn* StandingHero(int32_t id) {
    auto* pawn = Zone() ? dynamic_cast<VORN::PlayerPawn*>(Zone()->FindPawn(id)) : nullptr;
    return pawn && Shown(pawn) ? pawn : nullptr;
  }

  struct Cast {
    int32_t pawnId;
    int64_t skill;
    float heading;
    int32_t target;
  };
  struct Move {
    int32_t pawnId;
    engine::Vector3 to;
    float speed;
  };
  std::vector<Cast> casts;
  std::vector<Move> moves;
  rx::Disposable casting;
  rx::Disposable moving;
  std::vector<std::string> logs;
  UIPanel_BattleSimulatorMain* screen = nullptr;
  BattleSimulatorMain* sim = nullptr;
};

TEST_F(BattleSimulatorScreen, OpensWithEveryPartTheFirstHeroInTheLeadersSlotAndOneMonster) {
  Open();
  EXPECT_EQ(VORN::Tool::MissingBattleSimulatorParts(*screen), std::vector<std::string>{});
  // The start panel's battle simulator button leads nowhere.
  EXPECT_EQ(VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>(), nullptr);

  // The game's entry ran; the world is the simulator's own, a field, and the
  // leader stands in it as pawn 1 of slot 0.
  EXPECT_TRUE(VORN::GameMain::isInitialize());
  ASSERT_TRUE(dynamic_cast<VORN::WORLD_BattleSimulator_01*>(Zone()));
  EXPECT_EQ(VORN::DataManager::inst()->curMapAreaType(), VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_EQ(VORN::DataManager::inst()->OptionData().GetOptionConfigCategory(VORN::eOptionCategory::GAMESETTING), 128);
  VORN::PlayerPawn* leaderPawn = StandingHero(1);
  ASSERT_NE(leaderPawn, nullptr) << Logs();
  EXPECT_EQ(sim->PlayerPawnAt(0), leaderPawn);
  EXPECT_EQ(sim->GetPlayerPawn(), leaderPawn);
  EXPECT_EQ(Zone()->UserSlotPawn(0), leaderPawn);
  EXPECT_EQ(sim->PawnDatas()[0]->TableIndex(), kKnight);
  EXPECT_GT(sim->PawnDatas()[0]->Hp(), 0);
  EXPECT_EQ(StandingHero(2), nullptr);

  EXPECT_EQ(screen->_txtMonsterCount->text(), "1");
  EXPECT_EQ(screen->TeamSelectMode(), VORN::eTeamSelectMode::SINGLE_SELECT);
  EXPECT_EQ(screen->_imgSelectMode->sprite(), screen->_sprSelectModes[0].Get());
  // The mode button flips between one hero and all, and the world's party follows.
  for (const auto mode : {VORN::eTeamSelectMode::ALL_SELECT, VORN::eTeamSelectMode::SINGLE_SELECT}) {
    Press(screen->_btnSelectMode.Get());
    EXPECT_EQ(screen->TeamSelectMode(), mode);
    EXPECT_EQ(Zone()->TeamSelectModeValue(), mode);
    EXPECT_EQ(screen->_imgSelectMode->sprite(), screen->_sprSelectModes[static_cast<size_t>(mode)].Get());
  }
  // The scene's monster AI holds its nine spawn points in name order; the
  // first kind stands at the first point as a monster of the zone world,
  // facing away, with its data in the client state.
  ASSERT_EQ(Ai()->MonsterControllers().size(), static_cast<size_t>(BattleSimulatorMain::kSpawnPoints));
  for (size_t i = 0; i < Ai()->MonsterControllers().size(); ++i)
    EXPECT_EQ(Point(i)->gameObject()->name(), "SpawnPoint_0" + std::to_string(i + 1));
  EXPECT_EQ(Ai()->CurMonsterTableIndex(), BattleSimulatorMain::kFirstMonster);
  EXPECT_EQ(Filled(Monsters()), 1u);
  const int32_t first = Monsters()[0];
  EXPECT_GE(first, 1000);
  EXPECT_LE(first, 9999);
  VORN::MonsterPawn* goblin = StandingMonster(first);
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(goblin->TableIndex(), BattleSimulatorMain::kFirstMonster);
  EXPECT_LT(Flat(At(goblin), {0, 0, 12}), 0.01f);
  EXPECT_NEAR(std::abs(goblin->transform()->eulerAngles().y - 180.0f), 0.0f, 0.5f);
  const auto* data = VORN::DataManager::inst()->MonsterPawnDatas().Find(first);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ((*data)->Hp(), 50);
  EXPECT_EQ((*data)->GetLevel(), 3);
  EXPECT_FALSE(Shown(screen->_btnFixSkillTarget.Get()));

  // One hero: its control shows its two stances and its stance's two skills.
  auto* leader = screen->_controlSkills[0].Get();
  EXPECT_TRUE(Shown(leader));
  EXPECT_FALSE(Shown(screen->_controlSkills[1].Get()));
  EXPECT_FALSE(Shown(screen->_controlSkills[2].Get()));
  EXPECT_EQ(leader->PawnId(), 1);
  EXPECT_TRUE(Shown(leader->_btnStances[0].Get()) && Shown(leader->_btnStances[1].Get()));
  EXPECT_TRUE(Shown(leader->_onStances[0].Get()));
  EXPECT_FALSE(Shown(leader->_onStances[1].Get()));
  const auto& slots = leader->_skillSets[0].SkillSlot;
  EXPECT_EQ(slots[0]->SkillIndex(), 3100100100);
  EXPECT_EQ(slots[1]->SkillIndex(), 3100100200);
  EXPECT_TRUE(Shown(slots[0].Get()) && Shown(slots[1].Get()));
  EXPECT_FALSE(Shown(slots[2].Get()) || Shown(slots[3].Get()));
  // An empty stored history reads as one entry 0, which names nothing.
  EXPECT_EQ(screen->History(), std::vector<int64_t>{0});
  EXPECT_TRUE(Labels(screen->_curUseCharacterLoop.Get()).empty());

  // The copies the tool's templates make carry their parts too.
  for (const auto& [key, check] : engine::TemplateCensus::All()) {
    if (key != "UIPanel_BattleSimulatorMain" && key != "UISlot_BattleSimulatorPawn") continue;
    auto* copy = engine::GameObject::Instantiate(
        dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key)));
    EXPECT_EQ(check(*copy), std::vector<std::string>{}) << key;
    engine::Object::DestroyImmediate(copy);
  }
}

TEST_F(BattleSimulatorScreen, HeroListLabelsNameAndIndexAndSearchesByTextAndInitialConsonants) {
  Open();
  Press(screen->_btnLeaderCharacterScroll.Get());
  EXPECT_TRUE(Shown(screen->_scrollPanel.Get()));
  EXPECT_TRUE(Shown(screen->_ipfSearch.Get()));
  Tick();
  EXPECT_EQ(Labels(screen->_loopScroll.Get()),
            (std::vector<std::string>{"기사(1000100100)", "궁수(1000100200)", "Mage(1000100300)"}));
  struct Case {
    const char* typed;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"수", {"궁수(1000100200)"}},
      // A syllable searches by its initial consonant as well.
      {"궁", {"기사(1000100100)", "궁수(1000100200)"}},
      {"ㄱㅅ", {"기사(1000100100)", "궁수(1000100200)"}},
      {"ㄱㅅㅂ", {}},
      // Letters without a consonant match by name only, not every row.
      {"Ma", {"Mage(1000100300)"}},
      {"", {"기사(1000100100)", "궁수(1000100200)", "Mage(1000100300)"}},
  };
  for (const Case& c : cases) {
    Search(c.typed);
    EXPECT_EQ(Labels(screen->_loopScroll.Get()), c.listed) << c.typed;
  }
  // The same list's button again closes it.
  Press(screen->_btnLeaderCharacterScroll.Get());
  EXPECT_FALSE(Shown(screen->_scrollPanel.Get()));
  EXPECT_FALSE(Shown(screen->_ipfSearch.Get()));
}

TEST_F(BattleSimulatorScreen, MonsterCountStaysWithinOneAndNineAndFillsThatManySpawnPoints) {
  Open();
  const int32_t first = Monsters()[0];
  Press(screen->_btnCountDown.Get());
  EXPECT_EQ(screen->_txtMonsterCount->text(), "1");
  EXPECT_EQ(Filled(Monsters()), 1u);
  for (int i = 0; i < 12; ++i) Press(screen->_btnCountUp.Get());
  EXPECT_EQ(screen->_txtMonsterCount->text(), "9");
  EXPECT_EQ(Filled(Monsters()), 9u);
  EXPECT_EQ(Monsters()[0], first);
  WaitMonsters();
  for (int i = 0; i < 6; ++i) Press(screen->_btnCountDown.Get());
  EXPECT_EQ(screen->_txtMonsterCount->text(), "3");
  const std::vector<int32_t> ids = Monsters();
  EXPECT_EQ(Filled(ids), 3u);
  EXPECT_TRUE(ids[0] && ids[1] && ids[2] && !ids[3]);
  EXPECT_EQ(ids[0], first);
  // The first three points by name hold the monsters, each where it stands.
  const engine::Vector3 homes[] = {{0, 0, 12}, {-4, 0, 12}, {4, 0, 12}};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(StandingMonster(ids[i]), nullptr) << i;
    EXPECT_LT(Flat(At(StandingMonster(ids[i])), homes[i]), 0.01f) << i;
  }
  const std::vector<int32_t> all = [&] {
    std::vector<int32_t> out;
    for (const auto& c : Ai()->MonsterControllers()) out.push_back(c->PawnId());
    return out;
  }();
  Tick();
  for (size_t i = 3; i < all.size(); ++i) {
    EXPECT_EQ(StandingMonster(all[i]), nullptr) << i;
    EXPECT_EQ(VORN::DataManager::inst()->MonsterPawnDatas().Find(all[i]), nullptr) << i;
  }
  // Down to one: the second and third go from the world and do not come back.
  Press(screen->_btnCountDown.Get());
  Press(screen->_btnCountDown.Get());
  EXPECT_EQ(Monsters(), (std::vector<int32_t>{first, 0, 0, 0, 0, 0, 0, 0, 0}));
  Tick(2 * 60);
  EXPECT_NE(StandingMonster(first), nullptr);
  EXPECT_EQ(StandingMonster(ids[1]), nullptr);
  EXPECT_EQ(StandingMonster(ids[2]), nullptr);
  EXPECT_EQ(VORN::DataManager::inst()->MonsterPawnDatas().Count(), 1);
}

TEST_F(BattleSimulatorScreen, PickedMonsterReplacesTheMonstersGoesIntoTheHistoryAndBringsItsBossKeys) {
  Open();
  Press(screen->_btnCountUp.Get());
  const std::vector<int32_t> before = Monsters();
  Press(screen->_btnMonsterScroll.Get());
  Tick();
  // Ordered by name.
  EXPECT_EQ(Labels(screen->_loopScroll.Get()),
            (std::vector<std::string>{"Ash(10006)", "Dilos(10010)", "Stone(10007)", "고블린(10004)"}));
  Pick(screen->_loopScroll.Get(), "Dilos(10010)");
  EXPECT_FALSE(Shown(screen->_scrollPanel.Get()));
  EXPECT_FALSE(screen->_tglMonsterAI->isOn());
  EXPECT_EQ(Ai()->CurMonsterTableIndex(), 10010);
  const std::vector<int32_t> after = Monsters();
  EXPECT_EQ(Filled(after), 2u);
  EXPECT_TRUE(after[0] != before[0] && after[1] != before[1]);
  WaitMonsters();
  for (int32_t id : LiveMonsters()) EXPECT_EQ(StandingMonster(id)->TableIndex(), 10010);
  for (int32_t id : before) EXPECT_EQ(StandingMonster(id), nullptr);
  EXPECT_EQ(screen->History(), (std::vector<int64_t>{0, 10010}));
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurPawnDataArray"), "0,10010");
  EXPECT_EQ(Labels(screen->_curUseMonsterLoop.Get()), std::vector<std::string>{"Dilos(10010)"});
  // The same kind again keeps the monsters it has.
  Press(screen->_btnMonsterScroll.Get());
  Pick(screen->_loopScroll.Get(), "Dilos(10010)");
  EXPECT_EQ(Monsters(), after);

  // Its two skill groups come on keys 1 and 2 once the target is fixed; a
  // key casts for every monster, each turned towards the leader.
  ASSERT_TRUE(Shown(screen->_btnFixSkillTarget.Get()));
  EXPECT_FALSE(Shown(screen->_skillBtns.Get()));
  Press(screen->_btnFixSkillTarget.Get());
  ASSERT_TRUE(Shown(screen->_skillBtns.Get()));
  for (size_t k = 0; k < screen->_btnBossSkills.size(); ++k)
    EXPECT_EQ(Shown(screen->_btnBossSkills[k].Get()), k < 2) << "key " << k + 1;
  Press(screen->_btnBossSkills[1].Get());
  for (int32_t id : LiveMonsters()) EXPECT_EQ(CastsBy(id, 3200101000), 1u) << id;
  for (const Cast& c : casts) EXPECT_EQ(c.target, 1);

  // A count change makes the monsters again: the keys wait for a new fix.
  Press(screen->_btnCountUp.Get());
  EXPECT_FALSE(Shown(screen->_skillBtns.Get()));
  EXPECT_TRUE(Shown(screen->_btnFixSkillTarget.Get()));
  WaitMonsters();

  // F7 puts a 15 s buff of its skill on every monster's data.
  engine::Input::PressKey(engine::KeyCode::F7);
  Tick();
  ASSERT_EQ(LiveMonsters().size(), 3u);
  for (int32_t id : LiveMonsters()) {
    const auto* data = VORN::DataManager::inst()->MonsterPawnDatas().Find(id);
    ASSERT_NE(data, nullptr) << id;
    const auto* buff = (*data)->BuffDataDic().Find(1);
    ASSERT_NE(buff, nullptr) << id;
    EXPECT_EQ(buff->SkillTableIndex(), BattleSimulatorMain::kDebugBuffSkill) << id;
    EXPECT_EQ(buff->AbilityIdx(), BattleSimulatorMain::kDebugBuffAbility) << id;
    EXPECT_EQ(buff->RemainTime(), 15000) << id;
  }

  // The attack button puts the leader in its battle state.
  std::vector<VORN::ePawnState> states;
  auto watched = StandingHero(1)->CurStateAsObservable().Subscribe(
      [&](const VORN::ePawnState& state) { states.push_back(state); });
  Press(screen->_btnAttack.Get());
  watched.Dispose();
  EXPECT_NE(std::find(states.begin(), states.end(), VORN::ePawnState::STATE_BATTLE), states.end());
}

TEST_F(BattleSimulatorScreen, DeveloperKeysCastTheKeypadsBossKeysShowTheObtainEffectKillWhereTheyStandAndRentAHero) {
  Open();
  Press(screen->_btnMonsterScroll.Get());
  Pick(screen->_loopScroll.Get(), "Dilos(10010)");
  const int32_t dilos = Monsters()[0];
  WaitMonsters();
  auto press = [](engine::KeyCode key) {
    engine::Input::PressKey(key);
    Tick();
  };

  // The skill keys cast only once keypad 0 has fixed the target, and a key
  // carrying no skill is not let through.
  press(engine::KeyCode::Keypad2);
  EXPECT_EQ(CastsBy(dilos, 3200101000), 0u);
  press(engine::KeyCode::Keypad0);
  press(engine::KeyCode::Keypad3);
  EXPECT_TRUE(casts.empty());
  press(engine::KeyCode::Alpha2);  // the main row's 2 is no keypad key
  EXPECT_EQ(CastsBy(dilos, 3200101000), 0u);
  press(engine::KeyCode::Keypad2);
  EXPECT_EQ(CastsBy(dilos, 3200101000), 1u);
  // The leader stands at the origin, the monster 12 ahead: it turns back to it.
  ASSERT_FALSE(casts.empty());
  EXPECT_NEAR(std::abs(casts.back().heading), 180.0f, 0.5f);
  // A monster gone since the fix is not touched: a disappear of the
  // server's kind takes it, and the key announces nothing until a new fix.
  VORN::DataManager::inst()->SetupNtfyPkt_Disappear(dilos, nullptr, false);
  Tick();
  press(engine::KeyCode::Keypad2);
  EXPECT_EQ(CastsBy(dilos, 3200101000), 1u);

  // Space shows the obtain effect (flying to the leader) only while left
  // Control is held.
  ASSERT_TRUE(TickUntil([&] { return StandingMonster(dilos) != nullptr; })) << Logs();
  VORN::DataManager::inst()->OptionData().SetGraphicOption02(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL);
  VORN::FxFactory* fx = Zone()->fxFactory();
  ASSERT_NE(fx, nullptr);
  const size_t fxBefore = fx->ActiveCount();
  press(engine::KeyCode::Space);
  Tick(3);
  EXPECT_EQ(fx->ActiveCount(), fxBefore);
  engine::input::InputScript().KeyDown(engine::KeyCode::LeftControl);
  Tick();
  press(engine::KeyCode::Space);
  EXPECT_TRUE(TickUntil([&] { return fx->ActiveCount() > fxBefore; }, 30));
  engine::input::InputScript().KeyUp(engine::KeyCode::LeftControl);
  Tick();

  // Keypad minus: the monster goes into its dead state.
  VORN::MonsterPawn* standing = StandingMonster(dilos);
  EXPECT_NE(standing->CurState(), VORN::ePawnState::STATE_DEAD);
  press(engine::KeyCode::KeypadMinus);
  EXPECT_EQ(standing->CurState(), VORN::ePawnState::STATE_DEAD);
  // Its death plays out on the pawn, which leaves; the point keeps the id
  // and stands the monster again under it a second later, at full HP.
  ASSERT_TRUE(TickUntil([&] { return Zone()->FindPawn(dilos) == nullptr; }, 10 * 60)) << Logs();
  EXPECT_EQ(Monsters()[0], dilos);
  ASSERT_TRUE(TickUntil([&] { return StandingMonster(dilos) != nullptr; }, 2 * 60)) << Logs();
  const auto back = VORN::DataManager::inst()->GetPawnData(dilos);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Hp(), back->HpMax());
  EXPECT_GT(back->Hp(), 0);
  WaitMonsters();

  // C: one more knight pawn from the world's pool stands under the
  // simulator, bounded; the party keeps its own.
  press(engine::KeyCode::C);
  ASSERT_TRUE(TickUntil([&] { return sim->RentedHeroes() == 1; })) << Logs();
  VORN::PlayerPawn* rented = sim->RentedHeroAt(0);
  ASSERT_NE(rented, nullptr);
  EXPECT_TRUE(Shown(rented));
  EXPECT_EQ(rented->transform()->parent(), sim->transform());
  EXPECT_NE(rented, sim->PlayerPawnAt(0));
  EXPECT_EQ(Zone()->UserSlotPawn(0), sim->PlayerPawnAt(0));
  for (size_t i = 1; i <= BattleSimulatorMain::kMaxRentedHeroes; ++i) press(engine::KeyCode::C);
  ASSERT_TRUE(TickUntil([&] { return sim->RentedHeroes() == BattleSimulatorMain::kMaxRentedHeroes; }));
  Tick(5);
  EXPECT_EQ(sim->RentedHeroes(), BattleSimulatorMain::kMaxRentedHeroes);
  EXPECT_TRUE(Logged("rent refused"));
}

TEST_F(BattleSimulatorScreen, AHitMonsterChasesToOneUnitInsideItsRangeAndHitsItsFirstAttackerOnceACycle) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  const int32_t goblin = Monsters()[0];
  const auto& leader = sim->PawnDatas()[0];
  const int32_t heroHp = leader->Hp();
  Hit(1, goblin);
  EXPECT_EQ((*VORN::DataManager::inst()->MonsterPawnDatas().Find(goblin))->Hp(), 49);
  EXPECT_TRUE(Point(0)->InBattle());
  // It runs at its run speed to a point one unit inside its range of 3.
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().pawnId, goblin);
  EXPECT_EQ(moves.back().speed, 5.0f);
  EXPECT_NEAR(Flat(moves.back().to, At(StandingHero(1))), 2.0f, 0.01f);
  // A second attacker's hit changes nothing: the battle keeps its first.
  Hit(7777, goblin);
  EXPECT_EQ((*VORN::DataManager::inst()->MonsterPawnDatas().Find(goblin))->Hp(), 48);

  // Casts come one cycle apart: a second, then its attack speed and a second.
  std::vector<float> castAt;
  std::vector<int32_t> hpAt;
  const float start = engine::Time::time();
  while (castAt.size() < 2 && engine::Time::time() - start < 20.0f) {
    const size_t before = CastTargetsOf(goblin).size();
    Tick();
    if (CastTargetsOf(goblin).size() > before) castAt.push_back(engine::Time::time());
  }
  ASSERT_EQ(castAt.size(), 2u) << Logs();
  EXPECT_NEAR(castAt[1] - castAt[0], 1.0f + 1.0f + 1.0f, 0.05f);
  EXPECT_EQ(CastTargetsOf(goblin), (std::vector<int32_t>{1, 1}));
  EXPECT_LE(Flat(At(StandingMonster(goblin)), At(StandingHero(1))), 3.0f);
  // One hit of 1 for the first cycle; the second lands a second after its cast.
  EXPECT_EQ(leader->Hp(), heroHp - 1);
  Tick(62);
  EXPECT_EQ(leader->Hp(), heroHp - 2);
}

TEST_F(BattleSimulatorScreen, AMonstersLocalHitWithACurseTicksOnTheHerosDataAndTheCurseLeavesAtItsEnd) {
  Open();
  const int32_t goblin = Monsters()[0];
  const auto& leader = sim->PawnDatas()[0];
  const int32_t heroHp = leader->Hp();
  // Two ticks of 2 over a second, the first at once.
  const int32_t targets[] = {1};
  VORN::LocalSkillCaster::SendPkt_CastSkill(goblin, 3000400200, 1, 1, 1, targets);
  ASSERT_EQ(leader->BuffDataDic().Count(), 1);
  for (const auto& [id, buff] : leader->BuffDataDic()) {
    EXPECT_EQ(buff._skillTableIndex, 3000400200);
    EXPECT_EQ(buff._buffUsePawnId, goblin);
  }
  EXPECT_EQ(leader->Hp(), heroHp - 1 - 2);
  Tick(33);
  EXPECT_EQ(leader->Hp(), heroHp - 1 - 2 - 2);
  EXPECT_EQ(leader->BuffDataDic().Count(), 1);
  Tick(30);
  EXPECT_EQ(leader->BuffDataDic().Count(), 0);
  Tick(60);
  EXPECT_EQ(leader->Hp(), heroHp - 5);
  EXPECT_EQ(VORN::LocalSkillCaster::PendingBuffTimers(), 0u);
}

// A curse with more to take than the hero has left ends at 0 HP: the hero
// dies and drops the curse, whose schedule ends with it.
TEST_F(BattleSimulatorScreen, ACurseThatTakesTheLastHpKillsTheHeroAndEndsWithIt) {
  Open();
  const int32_t goblin = Monsters()[0];
  const auto& leader = sim->PawnDatas()[0];
  VORN::PlayerPawn* hero = StandingHero(leader->PawnId());
  ASSERT_NE(hero, nullptr);
  VORN::DataManager::inst()->SetupNtfyPkt_UpdateHp(leader->PawnId(), 4, leader->HpMax(), 0);
  Tick(1);
  const int32_t targets[] = {leader->PawnId()};
  // The hit's 1 and the first tick's 2 leave 1; the second tick's 2 at 0.5 s ends it.
  VORN::LocalSkillCaster::SendPkt_CastSkill(goblin, 3000400200, 1, 1, 1, targets);
  ASSERT_EQ(leader->Hp(), 1);
  Tick(40);
  EXPECT_EQ(leader->Hp(), 0);
  EXPECT_EQ(hero->CurState(), VORN::ePawnState::STATE_DEAD);
  EXPECT_EQ(leader->BuffDataDic().Count(), 0);
  EXPECT_EQ(VORN::LocalSkillCaster::PendingBuffTimers(), 0u);
}

TEST_F(BattleSimulatorScreen, AMonsterMoreThanTwentyFromHomeWhenItsBattleStartsRunsHomeAndGoesIdle) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  const int32_t goblin = Monsters()[0];
  VORN::MonsterPawn* pawn = StandingMonster(goblin);
  ASSERT_NE(pawn, nullptr);
  const engine::Vector3 home{0, 0, 12};
  pawn->transform()->SetPosition({-10, 0, -6});  // 20.6 from home
  Hit(1, goblin);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().pawnId, goblin);
  EXPECT_LT(Flat(moves.back().to, home), 0.01f);
  EXPECT_EQ(moves.back().speed, 5.0f);
  EXPECT_TRUE(Point(0)->InBattle());
  // Home after 20.6 / 5 s, idle, and it never cast.
  Tick(static_cast<int>(4.2f * 60));
  EXPECT_FALSE(Point(0)->InBattle());
  EXPECT_TRUE(CastTargetsOf(goblin).empty());
  EXPECT_LT(Flat(At(StandingMonster(goblin)), home), 0.5f);
}

TEST_F(BattleSimulatorScreen, SwitchingTheAiOffAndOnEndsTheBattleAndTheNextHitStartsANewOne) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  const int32_t goblin = Monsters()[0];
  Hit(1, goblin);
  ASSERT_TRUE(Point(0)->InBattle());
  Tick(30);
  // Off: it stands at its point facing away, and hits start nothing.
  screen->_tglMonsterAI->SetIsOn(false);
  EXPECT_FALSE(Point(0)->InBattle());
  EXPECT_LT(Flat(At(StandingMonster(goblin)), {0, 0, 12}), 0.01f);
  EXPECT_NEAR(std::abs(StandingMonster(goblin)->transform()->eulerAngles().y - 180.0f), 0.0f, 0.5f);
  Hit(1, goblin);
  EXPECT_FALSE(Point(0)->InBattle());
  const size_t movesOff = moves.size();
  Tick(6 * 60);
  EXPECT_EQ(moves.size(), movesOff);
  screen->_tglMonsterAI->SetIsOn(true);
  EXPECT_FALSE(Point(0)->InBattle());
  Hit(1, goblin);
  EXPECT_TRUE(Point(0)->InBattle());
}

TEST_F(BattleSimulatorScreen, AnIdleMonsterWandersWithinTenOfItsPointAtItsWalkSpeed) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  const int32_t goblin = Monsters()[0];
  Tick(30 * 60);
  ASSERT_GE(moves.size(), 2u);
  for (const Move& m : moves) {
    EXPECT_EQ(m.pawnId, goblin);
    EXPECT_EQ(m.speed, 2.0f);
    EXPECT_LE(Flat(m.to, {0, 0, 12}), 10.0f + 1e-3f);
  }
  EXPECT_LE(Flat(At(StandingMonster(goblin)), {0, 0, 12}), 10.5f);
}

// A kind whose speeds move nothing sends no move and waits a second a step,
// wandering or chasing, instead of a wait without end.
TEST_F(BattleSimulatorScreen, AMonsterWithoutSpeedSendsNoMoveAndStaysAtItsPoint) {
  Open();
  Press(screen->_btnMonsterScroll.Get());
  Pick(screen->_loopScroll.Get(), "Stone(10007)");
  WaitMonsters();
  const int32_t stone = Monsters()[0];
  screen->_tglMonsterAI->SetIsOn(true);
  Tick(8 * 60);
  Hit(1, stone);
  EXPECT_TRUE(Point(0)->InBattle());
  Tick(5 * 60);
  EXPECT_TRUE(Point(0)->InBattle());
  for (const Move& m : moves) EXPECT_NE(m.pawnId, stone);
  EXPECT_TRUE(CastTargetsOf(stone).empty());
  EXPECT_LT(Flat(At(StandingMonster(stone)), {0, 0, 12}), 0.01f);
}

TEST_F(BattleSimulatorScreen, ADisappearedMonsterComesBackAfterASecondUnderItsIdAndARemovedOneStaysAway) {
  Open();
  Press(screen->_btnCountUp.Get());
  WaitMonsters();
  const int32_t first = Monsters()[0], second = Monsters()[1];
  VORN::DataManager::inst()->SetupNtfyPkt_Disappear(first, nullptr, false);
  Tick();
  EXPECT_EQ(StandingMonster(first), nullptr);
  Tick(50);
  EXPECT_EQ(VORN::DataManager::inst()->MonsterPawnDatas().Find(first), nullptr);
  ASSERT_TRUE(TickUntil([&] { return StandingMonster(first) != nullptr; }, 30)) << Logs();
  EXPECT_EQ(Monsters()[0], first);
  EXPECT_EQ((*VORN::DataManager::inst()->MonsterPawnDatas().Find(first))->Hp(), 50);
  EXPECT_LT(Flat(At(StandingMonster(first)), {0, 0, 12}), 0.01f);
  // The second point emptied: its monster goes and does not come back.
  Press(screen->_btnCountDown.Get());
  EXPECT_EQ(StandingMonster(second), nullptr);
  Tick(3 * 60);
  EXPECT_EQ(StandingMonster(second), nullptr);
  EXPECT_EQ(VORN::DataManager::inst()->MonsterPawnDatas().Find(second), nullptr);
  EXPECT_EQ(Monsters()[1], 0);
}

// The icons come through the game's own sprite loads: faces, stances and
// skills from their atlases, costume images by the asset table.
TEST_F(BattleSimulatorScreen, HeroControlsAndDescriptionRowsShowTheirIconsFromTheGamesAtlasesAndTheAssetTable) {
  const auto atlas = [](const std::string& atlasName, std::vector<std::string> sprites) {
    engine::AssetCatalogue::RegisterAsset(atlasName, [atlasName, sprites] {
      auto a = std::make_unique<engine::SpriteAtlas>(atlasName);
      for (const auto& sprite : sprites) a->Add(sprite);
      return a;
    });
  };
  atlas("UIAtlas_Icon_Character", {"SPR_Face_Knight", "SPR_Face_Archer"});
  atlas("UIAtlas_Icon_Stance", {"SPR_Icon_Stance_knight_a", "SPR_Icon_Stance_knight_b", "SPR_Icon_Stance_archer_a"});
  atlas("UIAtlas_Icon_Skill",
        {"SPR_Icon_Skill_knight_cut", "SPR_Icon_Skill_knight_guard", "SPR_Icon_Skill_archer_shot"});
  for (const char* image : {"IMG_Costume_RedCoat", "IMG_Costume_LongSword"})
    engine::AssetCatalogue::RegisterAsset(image, [image] { return std::make_unique<engine::Sprite>(image, ""); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  const auto name = [](const Arvelin::UIImage* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("none");
  };
  Open();
  auto* leader = screen->_controlSkills[0].Get();
  ASSERT_TRUE(TickUntil([&] {
    return name(leader->_skillSets[0].SkillSlot[1]->_imgIcon.Get()) != "none" && name(leader->_imgFace.Get()) != "none";
  }));
  EXPECT_EQ(name(leader->_imgFace.Get()), "SPR_Face_Knight");
  EXPECT_EQ(name(leader->_imgStances[0].Get()), "SPR_Icon_Stance_knight_a");
  EXPECT_EQ(name(leader->_imgStances[1].Get()), "SPR_Icon_Stance_knight_b");
  EXPECT_EQ(name(leader->_skillSets[0].SkillSlot[0]->_imgIcon.Get()), "SPR_Icon_Skill_knight_cut");
  EXPECT_EQ(name(leader->_skillSets[0].SkillSlot[1]->_imgIcon.Get()), "SPR_Icon_Skill_knight_guard");

  Press(screen->_btnFollow1CharacterScroll.Get());
  Pick(screen->_loopScroll.Get(), "궁수(1000100200)");
  auto* follower = screen->_controlSkills[1].Get();
  ASSERT_TRUE(TickUntil([&] {
    return name(follower->_skillSets[0].SkillSlot[0]->_imgIcon.Get()) != "none" &&
           name(follower->_imgFace.Get()) != "none";
  }));
  EXPECT_EQ(name(follower->_imgFace.Get()), "SPR_Face_Archer");
  EXPECT_EQ(name(follower->_imgStances[0].Get()), "SPR_Icon_Stance_archer_a");
  EXPECT_EQ(name(follower->_skillSets[0].SkillSlot[0]->_imgIcon.Get()), "SPR_Icon_Skill_archer_shot");

  const auto rowImages = [&](engine::RectTransform* row) {
    std::vector<std::string> out;
    engine::Transform* parent = row->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      if (child == row->transform()) continue;
      if (engine::Transform* image = child->Find("Image"))
        out.push_back(name(image->gameObject()->GetComponent<Arvelin::UIImage>()));
    }
    return out;
  };
  Press(screen->_skilltooltip.Get());
  const auto landed = [&](engine::RectTransform* row) {
    const auto images = rowImages(row);
    return !images.empty() && images.back() != "none";
  };
  ASSERT_TRUE(TickUntil([&] { return landed(screen->_scrollItem.Get()); }));
  EXPECT_EQ(rowImages(screen->_scrollItem.Get()),
            (std::vector<std::string>{"SPR_Icon_Skill_knight_cut", "SPR_Icon_Skill_knight_guard",
                                      "SPR_Icon_Skill_archer_shot"}));
  Press(screen->_costumeTooltipBtn.Get());
  ASSERT_TRUE(TickUntil([&] { return landed(screen->_scrollItemCostume.Get()); }));
  EXPECT_EQ(rowImages(screen->_scrollItemCostume.Get()),
            (std::vector<std::string>{"IMG_Costume_RedCoat", "IMG_Costume_LongSword"}));
}

TEST_F(BattleSimulatorScreen, PetListOpensWithoutSearchAndItsPickGoesBesideTheLeaderOutOfTheHistory) {
  Open();
  Press(screen->_btnPetSummon.Get());
  EXPECT_TRUE(Shown(screen->_scrollPanel.Get()));
  EXPECT_FALSE(Shown(screen->_ipfSearch.Get()));
  Tick();
  EXPECT_EQ(Labels(screen->_loopScroll.Get()), std::vector<std::string>{"Cat(500)"});
  Pick(screen->_loopScroll.Get(), "Cat(500)");
  EXPECT_EQ(sim->PetIndex(), 500);
  // The game's pet path stands the cat 4 units behind the leader (it is
  // already stepping after the leader when it shows).
  const auto pet = [] { return Zone()->GetPetPawn(0); };
  ASSERT_TRUE(TickUntil([&] { return pet() && Shown(pet()); })) << Logs();
  const engine::Vector3 behind = StandingHero(1)->transform()->position() - StandingHero(1)->transform()->forward() * 4.0f;
  EXPECT_NEAR(pet()->transform()->position().x, behind.x, 0.1f);
  EXPECT_NEAR(pet()->transform()->position().z, behind.z, 0.1f);
  ASSERT_TRUE(VORN::DataManager::inst()->WorldPetPawnDatas().Find(0));
  EXPECT_EQ((*VORN::DataManager::inst()->WorldPetPawnDatas().Find(0))->Index(), 500);
  EXPECT_FALSE(Shown(screen->_scrollPanel.Get()));
  EXPECT_EQ(screen->History(), std::vector<int64_t>{0});
}

TEST_F(BattleSimulatorScreen, WithoutTheLeadersHeroRowTheStartSaysSoAndStandsNoLeader) {
  auto* heroes = VORN::TableManager::characterBasicTable();
  const std::string rows =
      R"([{"CHARACTER_INDEX": 1000100200, "CHARACTER_NAME_STRKEY": "궁수", "STANCE_INDEX01": 200, "CLO_COSTUME_INDEX": 7003}])";
  heroes->Clear();
  const engine::TextAsset text("CharacterBasicTable", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(heroes->Parse(&text)) << heroes->ExceptionMessage();
  RegisterPatchTable();
  engine::SceneManager::LoadScene(BattleSimulatorMain::kScene);
  ASSERT_TRUE(TickUntil([] { return VORN::UIManager::GetWindow<UIPanel_BattleSimulatorMain>() && BattleSimulatorMain::inst(); }))
      << Logs();
  Tick(30);
  const std::string said = "BattleSimulatorMain : the leader hero 1000100100 has no row in CharacterBasicTable";
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  EXPECT_NE(std::find(shown.begin(), shown.end(), said), shown.end()) << "shown on the screen";
  EXPECT_TRUE(Logged(said)) << Logs();
  EXPECT_FALSE(BattleSimulatorMain::inst()->PawnDatas()[0]);
}

TEST_F(BattleSimulatorScreen, MonsterWithoutItsSkillRowIsRefusedWithTheMissingRowShown) {
  Open();
  const std::vector<int32_t> before = Monsters();
  Press(screen->_btnMonsterScroll.Get());
  Pick(screen->_loopScroll.Get(), "Ash(10006)");
  Tick();
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "SkillLevelTable has no row for skill 3999999900 level 1 (monster 10006)");
  EXPECT_EQ(Ai()->CurMonsterTableIndex(), BattleSimulatorMain::kFirstMonster);
  EXPECT_EQ(Monsters(), before);
}

TEST_F(BattleSimulatorScreen, HistoryDropsTheOldestPastThirtyOneKeepsOrderOnRepeatsAndListsNewestFirst) {
  Open();
  Press(screen->_curUseClearBtn.Get());
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurPawnDataArray", "unset"), "");
  screen->AddCurUsePawnIndex(kArcher);
  screen->AddCurUsePawnIndex(kKnight);
  screen->AddCurUsePawnIndex(kArcher);
  Tick();
  EXPECT_EQ(screen->History(), (std::vector<int64_t>{kArcher, kKnight}));
  EXPECT_EQ(Labels(screen->_curUseCharacterLoop.Get()),
            (std::vector<std::string>{"기사(1000100100)", "궁수(1000100200)"}));
  for (int64_t i = 1; i <= 30; ++i) screen->AddCurUsePawnIndex(i);
  ASSERT_EQ(screen->History().size(), 31u);
  EXPECT_EQ(screen->History().front(), kKnight);
  EXPECT_EQ(screen->History().back(), 30);
}

TEST_F(BattleSimulatorScreen, StoredHistoryWithAPieceThatIsNoNumberLoadsItAsZero) {
  engine::PlayerPrefs::SetString("CurPawnDataArray", "12,x");
  Open();
  EXPECT_EQ(screen->History(), (std::vector<int64_t>{12, 0}));
}

TEST_F(BattleSimulatorScreen, FollowerSlotsTakeHeroesAndTheirRemovalHidesTheirControls) {
  Open();
  Press(screen->_btnFollow1CharacterScroll.Get());
  EXPECT_EQ(sim->CurCreateSlotIndex(), 1);
  Pick(screen->_loopScroll.Get(), "궁수(1000100200)");
  Tick(2);
  ASSERT_TRUE(sim->PawnDatas()[1]);
  ASSERT_NE(StandingHero(2), nullptr) << Logs();
  EXPECT_EQ(sim->PlayerPawnAt(1), StandingHero(2));
  EXPECT_NE(StandingHero(1), nullptr);
  auto* follower = screen->_controlSkills[1].Get();
  EXPECT_TRUE(Shown(follower));
  EXPECT_EQ(follower->PawnId(), 2);
  EXPECT_EQ(follower->_skillSets[0].SkillSlot[0]->SkillIndex(), 3100200100);
  EXPECT_FALSE(Shown(follower->_btnStances[1].Get()));
  EXPECT_FALSE(Shown(screen->_controlSkills[2].Get()));
  EXPECT_EQ(screen->History(), (std::vector<int64_t>{0, kArcher}));

  Press(screen->_btnFollow1CharacterRemove.Get());
  EXPECT_EQ(sim->CurCreateSlotIndex(), 0);
  EXPECT_FALSE(sim->PawnDatas()[1]);
  EXPECT_EQ(sim->PlayerPawnAt(1), nullptr);
  Tick();
  EXPECT_EQ(StandingHero(2), nullptr);
  EXPECT_NE(StandingHero(1), nullptr);
  EXPECT_FALSE(Shown(follower));
  EXPECT_TRUE(Shown(screen->_controlSkills[0].Get()));
}

TEST_F(BattleSimulatorScreen, HeroWhosePawnCannotBeMadeFreesItsSlotWithTheReasonShownWithinTheTimeOut) {
  Open();
  sim->SetCurCreateSlotIndex(1);
  // A weapon costume has no clothes model: the pawn never becomes ready.
  sim->SetCharacter(kArcher, 7002);
  Tick();
  EXPECT_TRUE(sim->IsCreating(1));
  Tick(static_cast<int>(BattleSimulatorMain::kCreateSeconds * 60) + 5);
  EXPECT_FALSE(sim->IsCreating(1));
  EXPECT_FALSE(sim->PawnDatas()[1]);
  EXPECT_EQ(StandingHero(2), nullptr);
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "BattleSimulatorMain : the hero 1000100200 could not be made for slot 1");
  // The freed slot takes the hero in its own clothes.
  sim->SetCharacter(kArcher);
  ASSERT_TRUE(TickUntil([&] { return StandingHero(2) != nullptr; })) << Logs();
  EXPECT_EQ(sim->PawnDatas()[1]->TableIndex(), kArcher);
}

TEST_F(BattleSimulatorScreen, SkillAndStanceButtonsReserveOnTheHerosDataAndShowTheirMarkersOnlyWhenAccepted) {
  Open();
  auto* leader = screen->_controlSkills[0].Get();
  auto* cut = leader->_skillSets[0].SkillSlot[0].Get();
  const auto& data = sim->PawnDatas()[0];
  // With the checks on, a skill without a target is not reserved.
  Press(cut->_btnSelect.Get());
  EXPECT_FALSE(Shown(cut->_reservation.Get()));
  EXPECT_FALSE(data->HasReservationUseSkill());
  // The toggle switched on again turns the checks off: the skill is written
  // straight in, and no marker shows.
  screen->_tglSkillCoolTime->SetIsOn(false);
  EXPECT_TRUE(leader->IsSkillCoolTime());
  screen->_tglSkillCoolTime->SetIsOn(true);
  EXPECT_FALSE(leader->IsSkillCoolTime());
  std::vector<std::pair<int32_t, int64_t>> unregistered;
  auto heard = VORN::EventManager::OnEventAsObservable<VORN::cSkillEvent>(VORN::eEventType::SKILL_UNREGIST)
                   .Subscribe([&](const std::shared_ptr<VORN::cSkillEvent>& e) {
                     unregistered.emplace_back(e->_pawnId, e->_skillIndex);
                   });
  Press(cut->_btnSelect.Get());
  EXPECT_TRUE(data->HasReservationUseSkill());
  EXPECT_FALSE(Shown(cut->_reservation.Get()));
  // Each use unregisters the one before (the refused first press counted):
  // the next skill takes its place on the hero's data.
  Press(leader->_skillSets[0].SkillSlot[1]->_btnSelect.Get());
  EXPECT_EQ(unregistered, (std::vector<std::pair<int32_t, int64_t>>{{1, 3100100100}, {1, 3100100100}}));
  EXPECT_TRUE(data->HasReservationUseSkill());
  VORN::EventManager::inst()->OnSkillUnregistEvent(1, 3100100200);
  EXPECT_FALSE(data->HasReservationUseSkill());
  heard.Dispose();

  // The other stance's skill is cooling down: its button counts the seconds.
  VORN::CooltimeManager::StartCooltime(VORN::eCooltimeType::USE_SKILL, std::string("1_3100100300"), 4.0f);
  // Out of a fight the stance change shows no marker and is taken at once:
  // the markers, the skill buttons and the descriptions follow the new stance.
  Press(leader->_btnStances[1].Get());
  EXPECT_FALSE(Shown(leader->_reservationStances[1].Get()));
  Tick();
  EXPECT_FALSE(data->HasReservationStanceChange());
  EXPECT_EQ(data->StanceIndex(), 101);
  EXPECT_FALSE(Shown(leader->_onStances[0].Get()));
  EXPECT_TRUE(Shown(leader->_onStances[1].Get()));
  EXPECT_EQ(leader->_skillSets[0].SkillSlot[0]->SkillIndex(), 3100100300);
  EXPECT_FALSE(Shown(leader->_skillSets[0].SkillSlot[1].Get()));
  EXPECT_EQ(RowTexts(screen->_scrollItem.Get()),
            std::vector<std::string>{"<color=#72FF00>Rush</color>\nCharges ahead.\n"});
  auto* rush = leader->_skillSets[0].SkillSlot[0].Get();
  Tick();
  EXPECT_TRUE(Shown(rush->_coolTime.Get()));
  EXPECT_EQ(rush->_txtCoolTime->text(), "4");
  EXPECT_GT(rush->_sldCoolTime->value(), 95.0f);
  EXPECT_FALSE(rush->_btnSelect->interactable());
  Tick(2 * 60);
  EXPECT_EQ(rush->_txtCoolTime->text(), "2");
  EXPECT_NEAR(rush->_sldCoolTime->value(), 50.0f, 3.0f);
  Tick(2 * 60 + 5);
  EXPECT_FALSE(Shown(rush->_coolTime.Get()));
  EXPECT_TRUE(rush->_btnSelect->interactable());
  // A use of the hero's skill notes its cool-down end (6 s for Rush) while the
  // checks are on; another hero's use does not count.
  VORN::EventManager::inst()->OnSkillUseEvent(1, 3100100300, 1);
  EXPECT_EQ(leader->GetSkillCoolTime(3100100300), 0.0f);
  screen->_tglSkillCoolTime->SetIsOn(false);
  VORN::EventManager::inst()->OnSkillUseEvent(2, 3100100300, 1);
  EXPECT_EQ(leader->GetSkillCoolTime(3100100300), 0.0f);
  const float now = engine::Time::realtimeSinceStartup();
  VORN::EventManager::inst()->OnSkillUseEvent(1, 3100100300, 1);
  EXPECT_NEAR(leader->GetSkillCoolTime(3100100300), now + 6.0f, 0.01f);
  // A cancelled skill of this hero loses its marker; another hero's does not count.
  rush->_reservation->gameObject()->SetActive(true);
  VORN::EventManager::inst()->OnSkillCancelEvent(2, 3100100300);
  EXPECT_TRUE(Shown(rush->_reservation.Get()));
  VORN::EventManager::inst()->OnSkillCancelEvent(1, 3100100300);
  EXPECT_FALSE(Shown(rush->_reservation.Get()));
  // The current stance's button does nothing.
  Press(leader->_btnStances[1].Get());
  EXPECT_FALSE(data->HasReservationStanceChange());

  // A swipe of more than 5 units switches the shared auto-reservation.
  struct Swipe {
    float down, up;
    bool autoOn;
  };
  for (const Swipe& s : {Swipe{0, -5, false}, Swipe{0, -6, true}, Swipe{10, 15, true}, Swipe{10, 15.5f, false}}) {
    cut->OnPointerDown(s.down);
    cut->OnPointerUp(s.up);
    EXPECT_EQ(Shown(cut->_autoSelect.Get()), s.autoOn) << s.down << " -> " << s.up;
    EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, "", 0), s.autoOn ? 1 : 0);
  }
}

TEST_F(BattleSimulatorScreen, DescriptionsListThePartysSkillsAndTheLeadersClothesRebuildTheLeader) {
  // The leader's Cut has an effect of its own in the catalogue.
  const std::string cutFx = "FX_Skill_PC_Knight_knight_a_knight_cut";
  engine::AssetCatalogue::RegisterTemplate(cutFx, [](engine::GameObject& root) { root.AddComponent<VORN::FxEntry_Attack>(); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Open();
  // The world's pools keep a few effects of a name.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_factoryCountLimitValue":4})"));
  VORN::FxFactory* fx = Zone()->fxFactory();
  ASSERT_NE(fx, nullptr);
  const size_t warmBefore = fx->PooledFxCount(cutFx);
  Press(screen->_skilltooltip.Get());
  EXPECT_TRUE(Shown(screen->_skilldesUI.Get()));
  EXPECT_EQ(RowTexts(screen->_scrollItem.Get()),
            (std::vector<std::string>{"<color=#72FF00>Cut</color>\nA wide cut.\n",
                                      "<color=#72FF00>Guard</color>\nBlocks a blow.\n"}));
  Press(screen->_costumeTooltipBtn.Get());
  EXPECT_TRUE(Shown(screen->_costumeUI.Get()));
  EXPECT_FALSE(Shown(screen->_skilldesUI.Get()));
  EXPECT_EQ(RowTexts(screen->_scrollItemCostume.Get()), (std::vector<std::string>{"Red coat", "Long sword"}));

  const auto costume = [this](const std::string& name) -> Arvelin::UIButton* {
    engine::Transform* parent = screen->_scrollItemCostume->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i)
      if (engine::Transform* text = parent->GetChild(i)->Find("Text");
          text && text->gameObject()->GetComponent<Arvelin::UITextTMP>()->text() == name &&
          parent->GetChild(i)->gameObject()->activeSelf())
        return parent->GetChild(i)->gameObject()->GetComponent<Arvelin::UIButton>();
    return nullptr;
  };
  Press(costume("Long sword"));
  Tick(10);
  // The new weapon's stance effects are loaded again into the world's pool.
  EXPECT_EQ(warmBefore, 0u);
  EXPECT_EQ(fx->PooledFxCount(cutFx), 1u);
  EXPECT_EQ(sim->PawnDatas()[0]->WeaponCostumeIndex(), 7002);
  EXPECT_EQ(sim->PawnDatas()[0]->CharacterData()->WeaponCostumeIndex(), 7002);
  // The last list opened was a follower's: the clothes still go to the leader.
  sim->SetCurCreateSlotIndex(1);
  // The leader stood again leads the client state from slot 0 whatever it had.
  VORN::DataManager::inst()->SetLeaderSlotIndex(2);
  Press(costume("Red coat"));
  Tick(2);
  EXPECT_EQ(VORN::DataManager::inst()->LeaderSlotIndex(), 0);
  EXPECT_EQ(sim->PawnDatas()[0]->ClothesCostumeIndex(), 7001);
  EXPECT_EQ(sim->PawnDatas()[0]->CharacterData()->ClothesCostumeIndex(), 7001);
  EXPECT_EQ(sim->PawnDatas()[0]->TableIndex(), kKnight);
  EXPECT_FALSE(sim->PawnDatas()[1]);
  EXPECT_EQ(sim->CurCreateSlotIndex(), 1);
}

// A shown costume row of the leader's costume list, by its text.
Arvelin::UIButton* LeaderCostumeRow(UIPanel_BattleSimulatorMain& screen, const std::string& name) {
  engine::Transform* parent = screen._scrollItemCostume->transform()->parent();
  for (int i = 0; i < parent->childCount(); ++i)
    if (engine::Transform* text = parent->GetChild(i)->Find("Text");
        text && text->gameObject()->GetComponent<Arvelin::UITextTMP>()->text() == name &&
        parent->GetChild(i)->gameObject()->activeSelf())
      return parent->GetChild(i)->gameObject()->GetComponent<Arvelin::UIButton>();
  return nullptr;
}

// The costume rows are the leader's: a weapon picked while a follower's
// slot is the current one still goes to the leader, not onto the follower.
TEST_F(BattleSimulatorScreen, LeadersWeaponPickedAfterAFollowersListWasOpenedGoesToTheLeader) {
  const std::string cutFx = "FX_Skill_PC_Knight_knight_a_knight_cut";
  engine::AssetCatalogue::RegisterTemplate(cutFx, [](engine::GameObject& root) { root.AddComponent<VORN::FxEntry_Attack>(); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Open();
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_factoryCountLimitValue":4})"));
  Press(screen->_btnFollow1CharacterScroll.Get());
  Pick(screen->_loopScroll.Get(), "궁수(1000100200)");
  ASSERT_TRUE(TickUntil([this] { return sim->PawnDatas()[1] != nullptr; })) << Logs();
  ASSERT_EQ(sim->CurCreateSlotIndex(), 1);
  const int64_t followerWeapon = sim->PawnDatas()[1]->WeaponCostumeIndex();
  VORN::FxFactory* fx = Zone()->fxFactory();
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->PooledFxCount(cutFx), 0u);

  Press(screen->_costumeTooltipBtn.Get());
  Press(LeaderCostumeRow(*screen, "Long sword"));
  Tick(10);
  // The leader's stance effects are the ones loaded again around the new weapon.
  EXPECT_EQ(fx->PooledFxCount(cutFx), 1u);
  EXPECT_EQ(sim->PawnDatas()[0]->WeaponCostumeIndex(), 7002);
  EXPECT_EQ(sim->PawnDatas()[1]->WeaponCostumeIndex(), followerWeapon);
  EXPECT_EQ(sim->CurCreateSlotIndex(), 1);
}

// A monster killed where it stands while it fights chases and casts no more
// while its death plays out on its lingering pawn.
TEST_F(BattleSimulatorScreen, AMonsterKilledInBattleStopsChasingAndNeverCastsAgain) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  const int32_t goblin = Monsters()[0];
  const int32_t heroHp = sim->PawnDatas()[0]->Hp();
  Hit(1, goblin);
  ASSERT_TRUE(Point(0)->InBattle());
  Tick(10);
  VORN::MonsterPawn* pawn = StandingMonster(goblin);
  ASSERT_NE(pawn, nullptr);
  engine::Input::PressKey(engine::KeyCode::KeypadMinus);
  Tick();
  ASSERT_TRUE(pawn->IsDead());
  const auto movesOf = [this](int32_t id) {
    return std::count_if(moves.begin(), moves.end(), [id](const Move& m) { return m.pawnId == id; });
  };
  const auto movesAtDeath = movesOf(goblin);
  ASSERT_TRUE(TickUntil([&] { return Zone()->FindPawn(goblin) == nullptr; }, 10 * 60)) << Logs();
  EXPECT_EQ(movesOf(goblin), movesAtDeath);
  EXPECT_TRUE(CastTargetsOf(goblin).empty());
  EXPECT_EQ(sim->PawnDatas()[0]->Hp(), heroHp);
}

// An emptied point keeps its last pawn id and takes it away again at every
// later creation: the id is never drawn for another point's monster, which
// would vanish with it.
TEST_F(BattleSimulatorScreen, AnEmptiedPointsLastIdIsNeverGivenToAnotherPointsMonster) {
  Open();
  // The draws replayed: the second point's id would come first again.
  const engine::RandomState draws = engine::Random::state();
  screen->_btnCountUp->onClick().Invoke();
  WaitMonsters();
  const int32_t second = Monsters()[1];
  ASSERT_NE(second, 0);
  Press(screen->_btnCountDown.Get());
  ASSERT_TRUE(TickUntil([&] { return !VORN::DataManager::inst()->MonsterPawnDatas().Find(second); })) << Logs();
  Press(screen->_btnMonsterScroll.Get());
  Tick();
  UISlot_BattleSimulatorPawn* dilos = nullptr;
  for (const auto& cell : screen->_loopScroll->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_BattleSimulatorPawn*>(cell.Get()); row && row->_txtName->text() == "Dilos(10010)")
      dilos = row;
  ASSERT_NE(dilos, nullptr);
  engine::Random::state(draws);
  dilos->_btnSelect->onClick().Invoke();
  const int32_t first = Monsters()[0];
  ASSERT_NE(first, 0);
  EXPECT_NE(first, second);
  ASSERT_TRUE(TickUntil([&] { return StandingMonster(first) != nullptr; })) << Logs();
  // It stands on through the creations that empty the second point again.
  for (int i = 0; i < 90; ++i) {
    if (i == 30) screen->_btnCountUp->onClick().Invoke();
    if (i == 60) screen->_btnCountDown->onClick().Invoke();
    Tick();
    ASSERT_NE(StandingMonster(first), nullptr) << "frame " << i;
    ASSERT_EQ(Monsters()[0], first);
  }
}

// Summoning a pet closes the list and leaves the monsters fighting on their own.
TEST_F(BattleSimulatorScreen, APetSummonedWhileTheMonstersActLeavesTheirAiOn) {
  Open();
  screen->_tglMonsterAI->SetIsOn(true);
  Press(screen->_btnPetSummon.Get());
  Pick(screen->_loopScroll.Get(), "Cat(500)");
  EXPECT_FALSE(Shown(screen->_scrollPanel.Get()));
  EXPECT_TRUE(screen->_tglMonsterAI->isOn());
  EXPECT_TRUE(Point(0)->IsAI());
  const int32_t goblin = Monsters()[0];
  Hit(1, goblin);
  EXPECT_TRUE(Point(0)->InBattle());
}

// A follower removed and picked again stands as the hero it was: owned,
// with its control and skills shown.
TEST_F(BattleSimulatorScreen, AFollowerRemovedAndPickedAgainComesBackWithItsControlAndSkills) {
  Open();
  for (int round = 0; round < 2; ++round) {
    Press(screen->_btnFollow1CharacterScroll.Get());
    Pick(screen->_loopScroll.Get(), "궁수(1000100200)");
    ASSERT_TRUE(TickUntil([this] { return sim->PawnDatas()[1] != nullptr; })) << "round " << round << "\n" << Logs();
    Tick(2);
    const auto& data = sim->PawnDatas()[1];
    EXPECT_EQ(data->TableIndex(), kArcher) << "round " << round;
    EXPECT_NE(data->CharacterData(), nullptr) << "round " << round;
    auto* follower = screen->_controlSkills[1].Get();
    EXPECT_TRUE(Shown(follower)) << "round " << round;
    EXPECT_EQ(follower->_skillSets[0].SkillSlot[0]->SkillIndex(), 3100200100) << "round " << round;
    if (round == 0) {
      Press(screen->_btnFollow1CharacterRemove.Get());
      ASSERT_FALSE(sim->PawnDatas()[1]);
      EXPECT_FALSE(Shown(follower));
    }
  }
}

// A cast of a hero whose pawn id is not its owned hero's uid (the archer,
// uid 2, in the last slot as pawn 3) cools its button down as the game keys it.
TEST_F(BattleSimulatorScreen, AFollowersSkillUseCoolsItsButtonDownUnderItsOwnedHero) {
  Open();
  Press(screen->_btnFollow2CharacterScroll.Get());
  Pick(screen->_loopScroll.Get(), "궁수(1000100200)");
  ASSERT_TRUE(TickUntil([this] { return sim->PawnDatas()[2] != nullptr; })) << Logs();
  Tick(2);
  const auto& data = sim->PawnDatas()[2];
  ASSERT_EQ(data->PawnId(), 3);
  ASSERT_NE(data->CharUid(), 3u);
  auto* shot = screen->_controlSkills[2]->_skillSets[0].SkillSlot[0].Get();
  ASSERT_EQ(shot->SkillIndex(), 3100200100);
  // What the hero's pawn does when its cast starts out of the arena.
  VORN::CooltimeManager::StartCooltime(VORN::eCooltimeType::USE_SKILL,
                                       std::to_string(data->CharUid()) + "_3100200100", 2.0f);
  VORN::EventManager::inst()->OnSkillUseEvent(3, 3100200100, 1);
  Tick();
  EXPECT_TRUE(Shown(shot->_coolTime.Get()));
  EXPECT_EQ(shot->_txtCoolTime->text(), "2");
  EXPECT_FALSE(shot->_btnSelect->interactable());
  Tick(2 * 60 + 5);
  EXPECT_FALSE(Shown(shot->_coolTime.Get()));
  EXPECT_TRUE(shot->_btnSelect->interactable());
}

}  // namespace battle_screen_test
