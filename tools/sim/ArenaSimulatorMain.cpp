/*
 * Opens the arena map of one arena mode as an instance world and shows a panel with a result text
 * and a restart button. The registered scene makes the object with its data setter and mode. The
 * mode's start runs the common start first, then goes from the arena mode row to the map row to
 * two asset names, loads the world, sets it up as an instance and opens the panel. One shared
 * reference, set on awake and cleared on destroy, is how the panel's button reaches the mode.
 */
#include "tools/sim/ArenaSimulatorMain.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/SceneManager.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "shell/GameScenes.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaModeTable.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(ArenaSimulatorDataSetter)
VORN_REGISTER_TYPE(ArenaSimulatorMain)
VORN_REGISTER_TYPE(UIPanel_PvPSimulator)
VORN_OPEN_SHAPE(UIPanel_PvPSimulator, Args<>)

namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// other static objects are built.
engine::Ref<ArenaSimulatorMain>& ArenaInstance() {
  static engine::Ref<ArenaSimulatorMain> inst;
  return inst;
}

// An unknown key gives an empty name, not an error. The name is copied out of the row's view, so
// the caller can hold it across a wait.
std::string ArenaAssetName(std::string_view key) {
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(key)));
  return asset ? std::string(asset->ASSET_NAME.view()) : std::string();
}

// Said on screen: a simulator that silently opens nothing looks hung.
void ShowArenaError(const std::string& text) {
  MyDebug::LogError(text);
  UIManager::OpenWindow<UISystem_MessagePanel>(engine::AnyList{engine::Any(text)});
}

}  // namespace

const char* TeamTagName(eTeamTags team) {
  switch (team) {
    case eTeamTags::None:
      return "None";
    case eTeamTags::BlueTeam:
      return "BlueTeam";
    case eTeamTags::RedTeam:
      return "RedTeam";
    case eTeamTags::Max:
      return "Max";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "";
}

// Null before the first awake and after the current simulator is destroyed, so callers test it.
ArenaSimulatorMain* ArenaSimulatorMain::inst() { return ArenaInstance().Get(); }

void ArenaSimulatorMain::Awake() {
  BaseSimulator::Awake();
  ArenaInstance() = engine::Ref<ArenaSimulatorMain>(this);
}

void ArenaSimulatorMain::OnDestroy() {
  // Cleared only if it still points here: when a newer simulator has already taken the place, the
  // older one's destruction must not wipe it.
  if (ArenaInstance().Get() == this) ArenaInstance() = {};
}

engine::Routine ArenaSimulatorMain::Start() {
  // The object can be destroyed while the routine waits, so this reference is tested after a wait
  // before members are used again.
  engine::Ref<ArenaSimulatorMain> self(this);
  co_await BaseSimulator::Start();
  if (!self) co_return;
  if (_arenaSimulatorDataSetter) _arenaSimulatorDataSetter->SetArenaModeIndex(_arenaModeType);
  const auto mode = detail::Row(TableManager::arenaModeTable(), tbl::cArenaModeTable_Key(_arenaModeType));
  // Without a mode row the map stays null too, so the one test below covers both lookups, and the
  // mode row decides which of them the message names.
  const auto map = mode ? detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mode->MAP_INDEX)) : nullptr;
  if (!map) {
    ShowArenaError("ArenaSimulatorMain: no " + std::string(mode ? "map basic" : "arena mode") + " record for arena mode " +
                   std::to_string(static_cast<int>(_arenaModeType)));
    co_return;
  }
  const std::string worldName = ArenaAssetName(map->WORLD_ASSETKEY.view());
  const std::string mapName = ArenaAssetName(map->MAP_ASSETKEY.view());
  if (DataManager* dm = DataManager::inst()) dm->UpdateMapInfos(*map);
  UIManager::CloseWindowToHome(false);
  co_await LoadWorld(worldName, mapName);
  if (!self) co_return;
  // LoadWorld returns no result, so success is read from whether a zone world is current
  // afterwards.
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) {
    ShowArenaError("ArenaSimulatorMain: the world " + worldName + " with the map " + mapName + " did not open");
    co_return;
  }
  co_await zone->SetupInstanceWorld(eInstanceIntroType::NONE);
  if (!self) co_return;
  // Set before the panel is opened, so IsReady already answers true while the window is being
  // made.
  _ready = true;
  co_await UIManager::OpenWindowAsync<UIPanel_PvPSimulator>();
}

// Lets a plain click handler start the routine without waiting for it.
void ArenaSimulatorMain::Restart() { StartRoutine(CorRestart()); }

engine::Routine ArenaSimulatorMain::CorRestart() { co_await CreatePvpCharacter(); }

// The arena fight of this simulator is not built: no hero is made for the
// scene's teams (the AI simulator runs the arena battle).
engine::Routine ArenaSimulatorMain::CreatePvpCharacter() { co_return; }

engine::Routine ArenaSimulatorMain::CreateCharacter(eTeamTags, std::shared_ptr<cUserPawnData>) { co_return; }

void UIPanel_PvPSimulator::DeclareFields(engine::WidgetFields<UIPanel_PvPSimulator>& f) {
  f.Field("_resultPanel", &UIPanel_PvPSimulator::_resultPanel);
  f.Field("_txtResult", &UIPanel_PvPSimulator::_txtResult);
  f.Field("_btnRestart", &UIPanel_PvPSimulator::_btnRestart);
}

engine::Routine UIPanel_PvPSimulator::Start() {
  engine::Ref<UIPanel_PvPSimulator> self(this);
  if (_btnRestart)
    _btnRestart->onClick().AddListener([self] {
      // The restart needs only the simulator; the panel may be gone by the time of the click, so
      // just the hiding below depends on it.
      if (ArenaSimulatorMain* sim = ArenaSimulatorMain::inst()) sim->Restart();
      if (self && self->_resultPanel) self->_resultPanel->gameObject()->SetActive(false);
    });
  co_return;
}

// The text is set before the panel is switched on, so an earlier result is not seen. RedTeam gives
// "RedTeam Win !!".
void UIPanel_PvPSimulator::Result(eTeamTags winnerTeam_) {
  if (_txtResult) _txtResult->SetText(std::string(TeamTagName(winnerTeam_)) + " Win !!");
  if (_resultPanel) _resultPanel->gameObject()->SetActive(true);
}

void RegisterArenaSimulator() {
  RegisterWindowTemplate<UIPanel_PvPSimulator>([](engine::TemplateContext&, UIPanel_PvPSimulator& w) {
    // The result shows only once a winner is named.
    w._resultPanel->gameObject()->SetActive(false);
  });
  // Started by loading its scene: no button leads there.
  engine::SceneManager::RegisterScene(ArenaSimulatorMain::kScene, [](engine::Scene) {
    // The game's entry runs here: the scene holds its managers' own objects.
    PlaceOwnObjectManagers();
    engine::GameObject* go = engine::GameObject::Create("ArenaSimulatorMain");
    auto* setter = go->AddComponent<ArenaSimulatorDataSetter>();
    auto* sim = go->AddComponent<ArenaSimulatorMain>();
    // The mode's Start reads both fields, so they are filled as soon as the component exists; its
    // Awake does not use them.
    sim->_arenaModeType = eNetArenaModeType::NORMAL;
    sim->_arenaSimulatorDataSetter = setter;
  });
}

}  // namespace VORN::Tool
