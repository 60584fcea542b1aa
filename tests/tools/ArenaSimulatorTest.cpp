// The arena simulator as the tool starts it, by loading its scene: the
// game's entry, the arena mode's map opened as an instance world, the
// result panel; and what its restart and result leave on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arena_sim/ArenaFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/content/SceneContent.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/BinaryWriter.h"
#include "state/DataManager.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/sim/ArenaSimulatorMain.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace arena_simulator_test {

using VORN::Tool::ArenaSimulatorMain;
using VORN::Tool::UIPanel_PvPSimulator;

// Takes a path relative to the fixtures folder and returns the file's bytes unchanged, opened in
// binary so line ends survive. A file that does not open gives an empty string, not an error, so a
// wrong path shows up later, where the text is used.
std::string ReadText(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/" + relative, std::ios::binary);
  // The empty braces become a default-built iterator, which marks the end of the stream.
  // Stream-buffer iterators skip no white space, so the copy is exact.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The engine, the preferences, the data manager and the sound manager are process-wide, so the
// fixture resets them before a case instead of relying on what the previous one left.
class ArenaSimulator : public ::testing::Test {
 protected:
  // The order matters: the resets come first, then the tool build is registered, then the content.
  // A case loads the scene itself, so it can still replace an asset before the start reads it.
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::SoundManager::ResetForTests();
    VORN::Tool::RegisterToolBuild();
    // The tables the simulator's start loads, as its patch table asset.
    VORN::TableManager::InitPatchTables();
    // The loader answers with an error text, and an empty one means success. A failed ASSERT in
    // SetUp also keeps the test body from running on half-loaded tables.
    ASSERT_EQ(AiArenaLib::LoadTablesFromJsonDir(VORN_FIXTURES_DIR "/tools/arena_sim"), "");
    runtime::BinaryWriter w;
    // The asset is the tables one after another in the list's own order, followed by a 32-bit 0.
    // The case without a record writes the same layout, so a change here must be made there too.
    for (const auto& e : *VORN::TableManager::PatchTables()) e.table->Serialize(w);
    Arvelin::stream::WriteInt32(w, 0);
    engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
    // Starts the tables over once their bytes are stored. What the simulator finds later must then
    // have come through the asset, not from the JSON load above.
    VORN::TableManager::InitPatchTables();
    // The content the tool's data folder holds: the arena world and a map.
    engine::AssetCatalogue::RegisterText("world/WORLD_ArenaBattle_01", R"({"version": 1, "objects": [
      {"name": "WORLD_ArenaBattle_01", "components": [{"type": "WORLD_ArenaBattle_01"}], "children": [
        {"name": "WORLD_CAMERA", "children": [
          {"name": "CAM_WorldMain", "components": [{"type": "Camera"}, {"type": "CMPawnCamera"}]}]},
        {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]}]}]})");
    // Binds the scene's name to the text's asset key. Both steps are needed: the text under
    // "world/...", then the name that is opened as a scene.
    engine::SceneContent::Register("WORLD_ArenaBattle_01", "world/WORLD_ArenaBattle_01");
    engine::AssetCatalogue::RegisterText("world/MAP_Fixture_02", ReadText("world/MAP_Fixture_02.json"));
    engine::SceneContent::Register("MAP_Fixture_02", "world/MAP_Fixture_02");
    // Stays after the registrations, so that the refreshed locators can take them in.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void TearDown() override {
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    VORN::SoundManager::ResetForTests();
    engine::Log::Reset();
  }
  // Runs whole frames at a fixed step of 1/60 s, so Tick(3) is 0.05 s of game time however fast
  // the machine is.
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  template <class F>
  static bool TickUntil(F done, int limit = 600) {
    // The condition is tested before a frame is run, so one that already holds costs no frame.
    // With the default limit the wait gives up after 600 frames, 10 s of game time, and the last
    // check decides the result.
    for (int i = 0; i < limit && !done(); ++i) Tick();
    return done();
  }
};

TEST_F(ArenaSimulator, OpensTheModesArenaMapAsAnInstanceWorldAndItsRestartLeavesTheWorldStanding) {
  // Loading the scene is the sole trigger; the panel's window appearing tells that the start has
  // gone through.
  engine::SceneManager::LoadScene(ArenaSimulatorMain::kScene);
  ASSERT_TRUE(TickUntil([] { return VORN::UIManager::GetWindow<UIPanel_PvPSimulator>() != nullptr; }));
  Tick(2);
  ArenaSimulatorMain* sim = ArenaSimulatorMain::inst();
  ASSERT_NE(sim, nullptr);
  EXPECT_TRUE(sim->IsReady());
  EXPECT_EQ(sim->_arenaSimulatorDataSetter->ArenaModeType(), VORN::eNetArenaModeType::NORMAL);
  // The pointer is kept to be compared again after the restart: the same address means the world
  // was not replaced.
  VORN::ZoneWorld* world = VORN::WorldManager::curZoneWorld();
  ASSERT_NE(world, nullptr);
  // The std::string on the right makes this a comparison of text, even if the type's name is a
  // plain char pointer.
  EXPECT_EQ(world->GetType().name, std::string("WORLD_ArenaBattle_01"));
  EXPECT_EQ(VORN::DataManager::inst()->curMapIndex(), 950);
  EXPECT_EQ(VORN::DataManager::inst()->curMapAreaType(), VORN::eNetAreaType::INSTANCE_PVP);

  auto* panel = VORN::UIManager::GetWindow<UIPanel_PvPSimulator>();
  EXPECT_FALSE(panel->_resultPanel->gameObject()->activeSelf());
  panel->Result(VORN::Tool::eTeamTags::RedTeam);
  EXPECT_EQ(panel->_txtResult->text(), "RedTeam Win !!");
  EXPECT_TRUE(panel->_resultPanel->gameObject()->activeSelf());
  // The second result arrives while the first is still on screen and must replace its text.
  panel->Result(VORN::Tool::eTeamTags::BlueTeam);
  EXPECT_EQ(panel->_txtResult->text(), "BlueTeam Win !!");

  // Goes through the button's own click event, so the panel's wiring is tested along with the
  // restart itself.
  panel->_btnRestart->onClick().Invoke();
  Tick(3);
  EXPECT_FALSE(panel->_resultPanel->gameObject()->activeSelf());
  // No map reload, no pawns: the same world stands.
  EXPECT_EQ(VORN::WorldManager::curZoneWorld(), world);

  // The copies the panel's template makes carry their parts too.
  bool checked = false;
  // The census pairs a template key with a check that returns a list of complaints about an
  // object. The check runs on a fresh copy, not on the template, so a part lost in copying is
  // noticed; an empty list means nothing is missing.
  for (const auto& [key, check] : engine::TemplateCensus::All()) {
    if (key != "UIPanel_PvPSimulator") continue;
    auto* copy = engine::GameObject::Instantiate(
        dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key)));
    EXPECT_EQ(check(*copy), std::vector<std::string>{});
    engine::Object::DestroyImmediate(copy);
    checked = true;
  }
  // Without this flag a census that lacks the panel's key would pass, because the loop would skip
  // over every entry.
  EXPECT_TRUE(checked);
}

TEST_F(ArenaSimulator, AModeWithoutItsRecordSaysSoOnScreen) {
  // Tables just started over hold no records. Serialised and registered under the key SetUp used,
  // they take the place of the filled asset before the scene is loaded.
  VORN::TableManager::InitPatchTables();
  runtime::BinaryWriter w;
  for (const auto& e : *VORN::TableManager::PatchTables()) e.table->Serialize(w);
  Arvelin::stream::WriteInt32(w, 0);
  engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
  engine::SceneManager::LoadScene(ArenaSimulatorMain::kScene);
  // A reference to the running history, so the wait below sees a message arrive; a copy would stay
  // empty.
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  ASSERT_TRUE(TickUntil([&] { return !shown.empty(); }));
  EXPECT_EQ(shown.back(), "ArenaSimulatorMain: no arena mode record for arena mode 1");
  // The start stops halfway: the simulator object exists but is not ready, and neither a world nor
  // a panel has been opened.
  EXPECT_FALSE(ArenaSimulatorMain::inst()->IsReady());
  EXPECT_EQ(VORN::WorldManager::curZoneWorld(), nullptr);
  EXPECT_EQ(VORN::UIManager::GetWindow<UIPanel_PvPSimulator>(), nullptr);
}

}  // namespace arena_simulator_test
