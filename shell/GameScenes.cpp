/*
 * Ties each game scene to a callback that fills it when it loads. Every scene gets one object
 * carrying its mode; the init scene first gets the objects of managers that live on their own.
 */
#include "shell/GameScenes.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "shell/CutsceneManager.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/InstanceGameMode.h"
#include "shell/MainThreadManager.h"
#include "shell/RunGameMode.h"
#include "shell/SceneManager.h"
#include "shell/StartGameMode.h"

namespace VORN {

namespace {
template <class TMode>
void AddMode() {
  engine::GameObject::Create(TMode::StaticType().name)->template AddComponent<TMode>();
}
}  // namespace

// A maker's placeInInitScene wins over the two built-in cases. An own-object row with neither,
// such as SoundManager without a maker, places nothing here.
void PlaceOwnObjectManagers() {
  for (const GameMain::ManagerStep& row : GameMain::ManagerSteps()) {
    if (row.place != GameMain::eManagerPlace::OwnObject) continue;
    if (const GameMain::ManagerMaker* maker = GameMain::FindManagerMaker(row.name); maker && maker->placeInInitScene) {
      maker->placeInInitScene();
    } else if (std::string_view(row.name) == "CutsceneManager") {
      engine::GameObject::Create("CutsceneManager")->AddComponent<CutsceneManager>();
    } else if (std::string_view(row.name) == "MainThreadManager") {
      engine::GameObject::Create("MainThreadManager")->AddComponent<MainThreadManager>();
    }
  }
}

void RegisterGameScenes() {
  // The callbacks are matched to SCENE_NAMES by position, so reordering that list would give
  // scenes the wrong modes.
  const auto& names = SceneManager::SCENE_NAMES;
  engine::SceneManager::RegisterScene(std::string(names[0]), [](engine::Scene) {
    // Placed before the mode, so these objects already exist when the mode's Awake runs.
    PlaceOwnObjectManagers();
    AddMode<InitGameMode>();
  });
  engine::SceneManager::RegisterScene(std::string(names[1]), [](engine::Scene) { AddMode<StartGameMode>(); });
  engine::SceneManager::RegisterScene(std::string(names[2]), [](engine::Scene) { AddMode<LoadGameMode>(); });
  engine::SceneManager::RegisterScene(std::string(names[3]), [](engine::Scene) { AddMode<RunGameMode>(); });
  engine::SceneManager::RegisterScene(std::string(names[4]), [](engine::Scene) { AddMode<InstanceGameMode>(); });
}

}  // namespace VORN
