/*
 * Creates the tool's managers from one ordered table and applies two graphic options. Initialize
 * awaits the base and then CreateManagers, which walks the table, awaits each row's make function
 * before going on to the next, and reports the finished row to an observer shared by the whole
 * process. The options are read from the config store and passed on to the engine's frame rate and
 * the screen's resolution.
 */
#include "tools/ToolMain.h"

#include <array>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Screen.h"
#include "net/tcp/NetworkManager.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "startup/PlatformManager.h"
#include "tables/TableManager.h"
#include "tools/ToolSceneManager.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/triggers/TriggerSystem.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(ToolMain)

namespace {

using Place = ToolMain::eManagerPlace;

// A static inside the function is built on first use, so an observer can be set before a ToolMain
// exists.
std::function<void(const ToolMain::ManagerStep&)>& Observer() {
  static std::function<void(const ToolMain::ManagerStep&)> observer;
  return observer;
}

}  // namespace

// The manager belongs to the main object itself, so no parent is passed for it to join.
template <class TManager, class TBaseManager>
engine::Routine ToolMain::OnMainObject(ToolMain& main) {
  return InitializeManager<TManager, TBaseManager>(main.gameObject(), nullptr);
}

// The singleton makes its own object, which joins the main object once initialised.
template <class TManager, class TBaseManager>
engine::Routine ToolMain::OnOwnObject(ToolMain& main) {
  // An instance that already exists is used as it is; otherwise the new object is named after the
  // manager's type.
  if (!engine::Object::FindObjectOfType<TManager>(true))
    engine::GameObject::Create(TManager::StaticType().name)->template AddComponent<TManager>();
  return InitializeManager<TManager, TBaseManager>(main.gameObject(), main.transform());
}

// The tool reaches no server: the network layer only gets its runner.
engine::Routine ToolMain::InitNetworkManager(ToolMain& main) {
  NetworkManager::inst().Initialize(static_cast<INetDataManager*>(nullptr), &main);
  // Nothing here has to be waited for; the empty routine lets CreateManagers treat this row like
  // the others.
  return {};
}

std::span<const ToolMain::ManagerStep> ToolMain::ManagerSteps() {
  using namespace Arvelin;
  // Creation follows the position in the array; the step number is only a label, so keep the two
  // in line when moving a row. The array size has to match the rows as well: a size too large
  // leaves a last row with a null make function, which CreateManagers would call. The array is
  // static because the returned span only points into it.
  static const std::array<ManagerStep, 16> steps = {{
      {1, "ConfigManager", Place::MainObject, &OnMainObject<ConfigManager, BaseConfigManager>},
      {2, "AssetManager", Place::MainObject, &OnMainObject<AssetManager, BaseAssetManager>},
      {3, "EventManager", Place::MainObject, &OnMainObject<EventManager, BaseEventManager>},
      {4, "TriggerSystemManager", Place::MainObject, &OnMainObject<TriggerSystemManager, BaseTriggerSystemManager>},
      {5, "TableManager", Place::MainObject, &OnMainObject<TableManager, BaseTableManager>},
      {6, "UpdateManager", Place::MainObject, &OnMainObject<UpdateManager, BaseUpdateManager>},
      {7, "CameraManager", Place::MainObject, &OnMainObject<CameraManager, BaseCameraManager>},
      {8, "UIManager", Place::MainObject, &OnMainObject<UIManager, BaseUIManager>},
      {9, "WorldManager", Place::MainObject, &OnMainObject<WorldManager, BaseWorldManager>},
      {10, "NetworkManager", Place::None, &InitNetworkManager},
      {11, "PlatformManager", Place::MainObject, &OnMainObject<PlatformManager, BasePlatformManager>},
      {12, "SceneManager", Place::MainObject, &OnMainObject<Tool::SceneManager, BaseSceneManager>},
      {13, "SoundManager", Place::OwnObject, &OnOwnObject<SoundManager, BaseSoundManager>},
      {14, "InputManager", Place::MainObject, &OnMainObject<InputManager, BaseInputManager>},
      {15, "CooltimeManager", Place::MainObject, &OnMainObject<CooltimeManager, BaseCooltimeManager>},
      {16, "CutsceneManager", Place::OwnObject, &OnOwnObject<CutsceneManager, BaseCutsceneManager>},
  }};
  return steps;
}

// Replaces the observer set before; an empty function turns the reports off.
void ToolMain::SetManagerObserver(std::function<void(const ManagerStep&)> observer) {
  Observer() = std::move(observer);
}

engine::Routine ToolMain::Initialize() {
  co_await Base::Initialize();
  co_await CreateManagers();
}

engine::Routine ToolMain::CreateManagers() {
  co_await Base::CreateManagers();
  // The main object can be destroyed while a manager initialises, so its life is watched through a
  // reference.
  engine::Ref<ToolMain> self(this);
  for (const ManagerStep& row : ManagerSteps()) {
    // Catches an object destroyed by the observer in the row before; the test after the wait
    // catches one destroyed during initialisation.
    if (!self) co_return;
    co_await row.make(*this);
    if (!self) co_return;
    // Read anew for each row, so an observer set midway hears the rows that are still to end.
    if (Observer()) Observer()(row);
  }
}

void ToolMain::ApplyConfig() {
  for (eConfigKeyType key : {eConfigKeyType::OPTION_GRAPHIC_FRAMERATE_STEP, eConfigKeyType::OPTION_GRAPHIC_RESOLUTION_STEP}) {
    // A missing option is stored as step 3, which means 60 frames and full size; a stored choice
    // is kept. This comes first because ApplyOptionConfig reads the value back from the store.
    if (!ConfigManager::HasKey(eConfigCategoryType::OPTION, key)) ConfigManager::SetInt(eConfigCategoryType::OPTION, key, 3);
    ApplyOptionConfig(key);
  }
}

void ToolMain::ApplyOptionConfig(eConfigKeyType key) {
  const int32_t step = ConfigManager::GetInt(eConfigCategoryType::OPTION, key);
  if (key == eConfigKeyType::OPTION_GRAPHIC_FRAMERATE_STEP) {
    // Steps 0, 1 and 2 give 20, 30 and 45 frames; any other value, 3 included, gives 60.
    engine::Engine::SetTargetFrameRate(step == 0 ? 20 : step == 1 ? 30 : step == 2 ? 45 : 60);
  } else if (key == eConfigKeyType::OPTION_GRAPHIC_RESOLUTION_STEP) {
    // The tool start never records the screen size: a 0 x 0 screen is no choice.
    if (origianlScreenWidth <= 0 || originalScreenHeight <= 0) return;
    // At step 2 a 1366 x 768 screen becomes 1024 x 576, as the casts below cut 1024.5 down. The
    // scale is taken from the original size, not the current one, so applying the option twice
    // does not shrink the screen twice.
    const float scale = step == 0 ? 0.35f : step == 1 ? 0.5f : step == 2 ? 0.75f : 1.0f;
    engine::Screen::SetResolution(static_cast<int>(static_cast<float>(origianlScreenWidth) * scale),
                                  static_cast<int>(static_cast<float>(originalScreenHeight) * scale), false);
  }
}

}  // namespace VORN::Tool
