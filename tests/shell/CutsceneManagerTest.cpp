// Cut scenes loaded once and registered, played and unloaded; the box draw
// and the hero scouting result in their order, with and without the world
// camera's fade.
#include <gtest/gtest.h>

#include <memory>

#include "AssetTestSupport.h"
#include "engine/SceneManager.h"
#include "fakes/FakeWorldCamera.h"
#include "fakes/FakeCutscenes.h"
#include "framework/BaseSceneManager.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "shell/CameraManager.h"
#include "shell/ClientStateServices.h"
#include "shell/CutsceneManager.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace shelltest {
namespace {

using VORN::CutsceneManager;
using VORN::eRandomBoxSceneType;
using VORN::eScoutType;

// Plays the manager against fake windows, cut scenes and a fake camera that share one log, so a
// test can compare the order of steps across them. The load counters tell a fresh scene load from
// a reused one.
class Cutscenes : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    CutsceneManager::ResetForTests();
    VORN::CameraManager::ResetForTests();
    VORN::ClientStateServices::Set(std::make_shared<VORN::ClientStateServices>());
    log = std::make_shared<CutsceneLog>();
    // The scene callbacks create their components without arguments, so the log is shared through
    // this global slot. It has to be set before a scene loads and is cleared again in TearDown.
    DrawLog() = log;
    windows = std::make_shared<FakeCutsceneWindows>(log);
    CutsceneManager::SetServices(windows);
    manager = StartManager<CutsceneManager>("CutsceneManager");
    // The callback runs on every load of the scene and builds its contents, so the counter shows
    // how often the scene was really loaded.
    engine::SceneManager::RegisterScene("Gacha_Scene", [this](engine::Scene) {
      ++boxLoads;
      engine::GameObject::Create("Root")->AddComponent<FakeGachaBox>();
    });
    engine::SceneManager::RegisterScene("CUT_GachaResult_01", [this](engine::Scene) {
      ++scoutLoads;
      auto* root = engine::GameObject::Create("Root");
      root->AddComponent<FakeCharGacha>()->Hide();
    });
    Relist();
    // Hero 7 has both indices and gets a cut scene. Hero 8 has a zero skill index, which counts as
    // having none.
    Rows(VORN::TableManager::characterResourceTable(), R"([
      {"CHARACTER_INDEX":7,"PERSUASION_CUTSCENE_STANCE_INDEX":3,"PERSUASION_CUTSCENE_SKILL_INDEX":4},
      {"CHARACTER_INDEX":8,"PERSUASION_CUTSCENE_STANCE_INDEX":3,"PERSUASION_CUTSCENE_SKILL_INDEX":0}])");
    product = std::make_shared<VORN::tbl::cShopBasicTable_Record>();
  }
  void TearDown() override {
    DrawLog() = nullptr;
    CutsceneManager::ResetForTests();
    VORN::CameraManager::ResetForTests();
    VORN::ClientStateServices::Set(nullptr);
    AssetTest::TearDown();
  }
  // Creates a world camera and registers it in the manager's slot, replacing an earlier one.
  // Without a rig the camera cannot fade; with one, a fade stays open until the test calls
  // CompleteFades. The rig member points to the latest camera and is null until this has run.
  void WorldCamera(bool withRig) {
    auto* cam = engine::GameObject::Create("CAM_WorldMain")->AddComponent<FakeWorldCamera>();
    cam->hasRig = withRig;
    rig = cam;
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
  }
  // Runs frames until the log holds `entry` (or the limit).
  bool TickUntil(const std::string& entry, int limit = 300) {
    // The log is searched before a frame is run, so an entry that is already there returns at
    // once. A test that waits for the same entry twice has to clear the log in between.
    for (int i = 0; i < limit; ++i) {
      if (std::find(log->begin(), log->end(), entry) != log->end()) return true;
      Tick();
    }
    return false;
  }
  static VORN::ClientStateServices& State() { return VORN::ClientStateServices::Get(); }

  std::shared_ptr<CutsceneLog> log;
  std::shared_ptr<FakeCutsceneWindows> windows;
  FakeWorldCamera* rig = nullptr;
  CutsceneManager* manager = nullptr;
  std::shared_ptr<VORN::tbl::cShopBasicTable_Record> product;
  int boxLoads = 0, scoutLoads = 0;
};

// Follows one cut scene through load, play, hide, show and unload, then tries a name that cannot
// be loaded.
TEST_F(Cutscenes, LoadedOnceAndRegisteredUntilUnloaded) {
  Arvelin::CutsceneControl *first = nullptr, *second = nullptr, *third = nullptr;
  int calls = 0;
  // Two loads at the same moment and one later: one scene load.
  runner->StartRoutine(CutsceneManager::LoadCutsceneAsync("Gacha_Scene", [&](auto* c) { first = c, ++calls; }));
  // Started before any frame has run, so the first load is still under way. Both requests end with
  // the same object, and each callback runs once.
  runner->StartRoutine(CutsceneManager::LoadCutsceneAsync("Gacha_Scene", [&](auto* c) { second = c, ++calls; }));
  for (int i = 0; i < 10; ++i) Tick();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  // Drive returns 0 here because the routine finishes without needing a frame.
  EXPECT_EQ(Drive(CutsceneManager::LoadCutsceneAsync("Gacha_Scene", [&](auto* c) { third = c, ++calls; })), 0)
      << "a registered cut scene is handed over at once";
  EXPECT_EQ(third, first);
  EXPECT_EQ(boxLoads, 1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(CutsceneManager::GetCutscene("Gacha_Scene"), first);

  CutsceneManager::PlayCutscene("Gacha_Scene");
  EXPECT_EQ(CutsceneManager::curCutsceneName(), "Gacha_Scene");
  EXPECT_EQ(CutsceneManager::curCutscene(), first);
  EXPECT_EQ(Arvelin::BaseSceneManager::GetActiveScene().name(), "Gacha_Scene");
  CutsceneManager::HideScene("Gacha_Scene");
  EXPECT_TRUE(first->IsHide());
  CutsceneManager::ShowScene("Gacha_Scene");
  EXPECT_TRUE(first->IsShow());
  // An unknown name is ignored, and the current cut scene stays as it was.
  CutsceneManager::PlayCutscene("Nothing");
  EXPECT_EQ(CutsceneManager::curCutsceneName(), "Gacha_Scene");

  Drive(CutsceneManager::UnloadCutsceneAsync("Gacha_Scene"));
  EXPECT_EQ(CutsceneManager::GetCutscene("Gacha_Scene"), nullptr);
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("Gacha_Scene").IsValid());
  // Unloading what is no longer loaded finishes at once and does nothing.
  EXPECT_EQ(Drive(CutsceneManager::UnloadCutsceneAsync("Gacha_Scene")), 0);

  // A name the catalogue lacks is reported once, with none.
  int missing = 0;
  // Starts from a non-null pointer, so the null check below proves that the callback ran and was
  // given none.
  Arvelin::CutsceneControl* none = first;
  Drive(CutsceneManager::LoadCutsceneAsync("CUT_Unlisted", [&](auto* c) { none = c, ++missing; }));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(missing, 1);
}

// With a rigged camera the draw requests a fade out and goes no further than "skip 2" until the
// fade is reported complete. The windows are hidden and the box is set up only after that.
TEST_F(Cutscenes, TheBoxDrawWaitsForTheFadeThenPlaysAndOpensItsResult) {
  WorldCamera(true);
  int opened = 0;
  CutsceneManager::ShowGachaCutScene({11, 12}, eRandomBoxSceneType::PET, product, [&] {
    ++opened;
    log->push_back("open action");
  });
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(*log, (CutsceneLog{"skip 2"})) << "held at the fade";
  EXPECT_EQ(rig->calls, (std::vector<std::string>{"fade out"}));
  rig->CompleteFades();
  ASSERT_TRUE(TickUntil("result loaded"));
  // The caller's action runs after the box has played and before the result window is opened. PET
  // appears in the log as type 1, and ETC in the tests below as type 2.
  EXPECT_EQ(*log, (CutsceneLog{"skip 2", "hide windows", "setup 11,12 type 1 with product", "play box", "open action",
                               "result 11,12 with product", "result loaded"}));
  EXPECT_EQ(opened, 1);
}

// Covers the overloads that take a purchase packet. The empty reply still runs the full sequence,
// and its item list leaves a gap in the log, hence the two spaces in "setup  type 2".
TEST_F(Cutscenes, TheBoxDrawFromAPurchaseWithNoItemsAndNoWorldCamera) {
  VORN::NetPacket::C2S::sNetRecv_ShopBuyT reply;
  CutsceneManager::ShowGachaCutScene(reply, eRandomBoxSceneType::ETC, nullptr);
  ASSERT_TRUE(TickUntil("result loaded", 20)) << "no fade to wait for";
  EXPECT_EQ(*log, (CutsceneLog{"skip 2", "hide windows", "setup  type 2", "play box", "result ", "result loaded"}));

  // Without this, the next wait would find "result loaded" from the first draw and return before
  // the second had run.
  log->clear();
  VORN::NetPacket::C2S::sNetRecv_NtfyShopBuyT push;
  // The item indices are read from the pushed records in list order, giving "5,6" in the log.
  for (const int64_t idx : {5, 6}) {
    auto item = std::make_shared<VORN::NetPacket::sNetShopBuyItemInfoT>();
    item->ItemIdx = idx;
    push.ItemList.push_back(item);
  }
  CutsceneManager::ShowGachaCutScene(push, eRandomBoxSceneType::ETC, product);
  ASSERT_TRUE(TickUntil("result loaded", 20));
  // Entry 2 is the set-up step, after "skip 2" and "hide windows".
  EXPECT_EQ((*log)[2], "setup 5,6 type 2 with product") << "the registered cut scene is reused";
  EXPECT_EQ(boxLoads, 1);
}

TEST_F(Cutscenes, AWorldCameraWithoutItsRigOrAFadeThatNeverEndsIsNotWaitedFor) {
  WorldCamera(false);
  CutsceneManager::ShowGachaCutScene({1}, eRandomBoxSceneType::ETC, nullptr, nullptr);
  EXPECT_TRUE(TickUntil("result loaded", 20)) << "a camera without a rig cannot fade";

  log->clear();
  WorldCamera(true);  // replaces it; this rig never reports its fade
  CutsceneManager::ShowGachaCutScene({1}, eRandomBoxSceneType::ETC, nullptr, nullptr);
  // The wait for a fade has a time limit. Nothing moves on within the first 100 frames, and the
  // draw continues during the next 40 although the fade was never completed.
  EXPECT_FALSE(TickUntil("hide windows", 100)) << "still within the two seconds";
  EXPECT_TRUE(TickUntil("hide windows", 40));
  EXPECT_TRUE(TickUntil("result loaded", 20));
}

TEST_F(Cutscenes, TheBoxDrawWithoutItsSceneStillOpensTheResult) {
  // Replaces the scene's contents with a root that has no cut scene component. The load then gives
  // no cut scene, so the set-up and play steps are missing from the log, but the result must still
  // open.
  engine::SceneManager::RegisterScene("Gacha_Scene", [](engine::Scene) { engine::GameObject::Create("Root"); });
  CutsceneManager::ShowGachaCutScene({3}, eRandomBoxSceneType::ETC, nullptr, nullptr);
  ASSERT_TRUE(TickUntil("result loaded", 20));
  EXPECT_EQ(*log, (CutsceneLog{"skip 2", "hide windows", "result 3", "result loaded"}));
}

TEST_F(Cutscenes, HeroScoutingPlaysItsCutSceneAndASecondRequestIsDropped) {
  WorldCamera(true);
  std::vector<std::string> acts;
  CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType::SCOUT, 7, [&] { acts.push_back("start"); },
                                                 [&] { acts.push_back("end"); });
  // Both flags are set inside the call, before any frame runs, so a second request made right away
  // already sees them.
  EXPECT_TRUE(State().IsCutSceneStart());
  EXPECT_TRUE(State().IsCutSceneLoad());
  // Dropped as a whole: its actions are not queued, which the final comparison of acts confirms.
  CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType::SCOUT, 7, [&] { acts.push_back("second"); },
                                                 [&] { acts.push_back("second"); });
  for (int i = 0; i < 5; ++i) Tick();
  // Scouting hides the windows before the fade is complete, unlike the box draw, which hides them
  // afterwards.
  EXPECT_EQ(*log, (CutsceneLog{"hide windows", "skip 1"}));
  rig->CompleteFades();
  ASSERT_TRUE(TickUntil("scout 2 hero 7 shown"));
  EXPECT_TRUE(acts.empty()) << "the cut scene runs the actions";
  auto* scout = CutsceneManager::GetCutscene<FakeCharGacha>();
  EXPECT_EQ(scout, nullptr) << "registered under its scene's name, not its class";
  auto* played = dynamic_cast<FakeCharGacha*>(CutsceneManager::GetCutscene("CUT_GachaResult_01"));
  ASSERT_NE(played, nullptr);
  // The two actions were handed to the cut scene as its start and end. Calling them by hand here
  // stands for the moments at which a playing scene would run them.
  played->start();
  played->end();
  EXPECT_EQ(acts, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(scoutLoads, 1);
}

TEST_F(Cutscenes, AHeroWithoutACutSceneRunsStartThenEndAndTheFlagsStaySet) {
  WorldCamera(true);
  for (const int64_t hero : {8, 99}) {  // a zero skill index; no resource record
    // The previous hero's call left the flag set. A request made while a cut scene counts as
    // started is dropped, so it is cleared before each call.
    State().SetIsCutSceneStart(false);
    std::vector<std::string> acts;
    CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType::RECRUIT, hero, [&] { acts.push_back("start"); },
                                                   [&] { acts.push_back("end"); });
    // No frame is run before this check: without a cut scene, both actions run inside the call
    // itself, start first.
    EXPECT_EQ(acts, (std::vector<std::string>{"start", "end"})) << hero;
    EXPECT_TRUE(State().IsCutSceneStart()) << "the caller's end action clears it";
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(rig->calls.empty()) << "no fade";
  }
  // A scouting scene without its cut scene runs both actions once it has loaded.
  engine::SceneManager::RegisterScene("CUT_GachaResult_01", [](engine::Scene) { engine::GameObject::Create("Root"); });
  // Unlike the heroes above, hero 7 has a cut scene in the table, so the missing component is
  // noticed only after the fade and the load.
  State().SetIsCutSceneStart(false);
  std::vector<std::string> acts;
  CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType::SCOUT, 7, [&] { acts.push_back("start"); },
                                                 [&] { acts.push_back("end"); });
  rig->CompleteFades();
  // The loop stops after the first frame that leaves something in acts, so the comparison also
  // requires both actions to run in that same frame.
  for (int i = 0; i < 10 && acts.empty(); ++i) Tick();
  EXPECT_EQ(acts, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
}  // namespace shelltest
