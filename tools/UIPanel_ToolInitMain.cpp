#include "tools/UIPanel_ToolInitMain.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/SceneManager.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/ExtensionsUI.h"
#include "presentation/input/InputServices.h"
#include "presentation/camera/CameraRigController.h"
#include "shell/GameScenes.h"
#include "tools/ToolMain.h"
#include "tools/ToolMode.h"
#include "tools/UIMinimapControl.h"
#include "tools/asset_tester/AssetTesterMode.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "tools/design/DesignToolPackage.h"
#include "tools/design/GuildMarkViewTool.h"
#include "tools/design/ReactiveSamples.h"
#include "tools/sim/AiSimulatorMain.h"
#include "tools/sim/ArenaSimulatorMain.h"
#include "tools/sim/BaseSimulator.h"
#include "tools/sim/UIPanel_AiSimulator.h"
#include "tools/asset_tester/AssetTesterPresenter.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "world/manager/WorldClasses.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/ScreenInputWindows.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(UIPanel_ToolInitMain)
VORN_OPEN_SHAPE(UIPanel_ToolInitMain, Args<>)

void UIPanel_ToolInitMain::DeclareFields(engine::WidgetFields<UIPanel_ToolInitMain>& f) {
  f.Field("_btnAssetTester", &UIPanel_ToolInitMain::_btnAssetTester);
  f.Field("_btnBattleSimulator", &UIPanel_ToolInitMain::_btnBattleSimulator);
}

void UIPanel_ToolInitMain::OnClickBtn_AssetTester() {
  auto* assets = Arvelin::BaseAssetManager::inst();
  if (!assets) return;
  // The init scene is replaced; a key missing from the catalogue loads nothing.
  assets->StartRoutine(Arvelin::BaseAssetManager::LoadSceneAsync(Consts::SCENE_PATH_TOOL_ASSETTESTER,
                                                                 engine::LoadSceneMode::Single, true, false, {}));
}

namespace {

// The tester's screen walks its pawn from the movement keys, as the field
// HUD does the leader.
class AssetTesterInputWindows final : public ScreenInputWindows {
 public:
  bool IsToolMoveScreenShown() override {
    auto* screen = UIManager::GetWindow<UIPanel_AssetTesterMain>();
    return screen && screen->gameObject()->activeInHierarchy();
  }
};

void InstallAssetTesterInput() {
  static AssetTesterInputWindows windows;
  InputServices services = InputServices::Registered();
  services.windows = &windows;
  InputServices::Set(services);
}

}  // namespace

void RegisterToolBuild() {
  RegisterUITemplates();
  RegisterWindowTemplate<UIPanel_ToolInitMain>([](engine::TemplateContext&, UIPanel_ToolInitMain& panel) {
    engine::Ref<UIPanel_ToolInitMain> self(&panel);
    Arvelin::Extensions::SetEvent(panel._btnAssetTester.Get(), [self] {
      if (self) self->OnClickBtn_AssetTester();
    });
    Arvelin::Extensions::SetEvent(panel._btnBattleSimulator.Get(), [self] {
      if (self) self->OnClickBtn_BattleSimulator();
    });
    LayOutPartsOnGrid(panel.transform());
  });
  engine::SceneManager::RegisterScene(Consts::SCENE_PATH_TOOL_INIT, [](engine::Scene) {
    engine::GameObject::Create("InitToolMode")->AddComponent<InitToolMode>();
  });
  // The shown model's own animation events ask its pawn for effects, which
  // the pawn makes in the open zone world.
  engine::SceneManager::RegisterScene(Consts::SCENE_PATH_TOOL_ASSETTESTER, [](engine::Scene) {
    InstallToolPawnSeams();
    InstallAssetTesterInput();
    engine::GameObject::Create("AssetTesterMode")->AddComponent<AssetTesterMode>();
  });
  RegisterAssetTesterTemplates();
  WorldClasses::Register<WORLD_AssetTester_01>();
  // The asset tester's viewer is the world camera rig's fixed camera.
  CameraRigController::RegisterAsset();
  RegisterMinimapTestScene();
  ReactiveSample::RegisterReactiveSampleScene();
  // The designers' and the guild mark scenes, also opened by their names.
  RegisterDesignToolScene();
  RegisterGuildMarkViewScene();
  // The simulators start the game's entry: its client state, window, world,
  // sound and input managers are made as the game makes them.
  RegisterSimulatorManagers();
  RegisterArenaSimulator();
  // The AI simulator's scene also stands its pawns as the client's boot does.
  engine::SceneManager::RegisterScene(AiSimulatorMain::kScene, [](engine::Scene) {
    PlaceOwnObjectManagers();
    InstallSimulatorPawns();
    engine::GameObject::Create("AiSimulatorMain")->AddComponent<AiSimulatorMain>();
  });
  RegisterAiSimulatorTemplates();
  WorldClasses::Register<WORLD_AISimulator_01>();
  // The battle simulator starts by loading its scene (no button leads there)
  // and stands its heroes as the AI simulator does.
  engine::SceneManager::RegisterScene(BattleSimulatorMain::kScene, [](engine::Scene) {
    PlaceOwnObjectManagers();
    InstallSimulatorPawns();
    BattleSimulatorMain::BuildScene();
  });
  RegisterBattleSimulatorTemplates();
  WorldClasses::Register<WORLD_BattleSimulator_01>();
}

}  // namespace VORN::Tool
