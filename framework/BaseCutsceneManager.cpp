/*
 * Keeps cut-scene controls in a map by name, next to one current name, in a single state that the
 * static methods here reach through C(). The two parts are independent. Setting the current name
 * does not check the map, and removing a control leaves the current name as it was.
 */
#include "framework/BaseCutsceneManager.h"

#include <map>

#include "framework/internal/ResetHooks.h"

namespace Arvelin {

namespace {

struct CutsceneState {
  // std::less<> lets find take a string_view without building a string first.
  std::map<std::string, engine::Ref<CutsceneControl>, std::less<>> loadedCutscenes;
  std::string curCutsceneName;
};

CutsceneState& C() {
  static CutsceneState state;
  detail::HookReset<CutsceneState>([] { state = CutsceneState{}; });
  return state;
}

}  // namespace

void BaseCutsceneManager::AddCutscene(const std::string& worldName_, CutsceneControl* worldControl_) {
  C().loadedCutscenes[worldName_] = worldControl_;
}

bool BaseCutsceneManager::RemoveCutscene(std::string_view worldName_) {
  auto it = C().loadedCutscenes.find(worldName_);
  if (it == C().loadedCutscenes.end()) return false;
  C().loadedCutscenes.erase(it);
  return true;
}

CutsceneControl* BaseCutsceneManager::GetCutscene(std::string_view worldName_) {
  auto it = C().loadedCutscenes.find(worldName_);
  return it == C().loadedCutscenes.end() ? nullptr : it->second.Get();
}

const std::string& BaseCutsceneManager::curCutsceneName() { return C().curCutsceneName; }

void BaseCutsceneManager::SetCurCutsceneName(std::string name) { C().curCutsceneName = std::move(name); }

}  // namespace Arvelin
