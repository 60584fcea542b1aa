/*
 * Opens the asset tester headless and plays a script on it. Run reads the options, loads the start
 * scene, ticks until the start panel exists, presses its button, ticks again until the tester is
 * ready, then hands the script to a ToolScreenPlayer. The player works through three callbacks:
 * Screen finds the window, Row turns a label into the object to press, and Print writes the state
 * out. All three look the window up afresh, so a screen that closes during the script is met as
 * null and not as a stale pointer.
 */
#include "tools/cli/AssetScreenTool.h"

#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "pawns/model/BaseModel.h"
#include "tools/ToolMain.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/asset_tester/AssetTesterPresenter.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "tools/cli/ToolScreenScript.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

const char* const kAssetScreenToolUsage =
    "  asset-screen --assets DIR [--assets DIR]... --script FILE [--data-dir DIR] [--seed N] [--dt SECONDS]\n"
    "               [--frames N]\n"
    "      starts the tool build headless over the asset folders, presses the start panel's asset tester\n"
    "      button and plays the script's steps (as battle-screen reads them) on the asset tester's screen,\n"
    "      printing after each the category, the lists, the shown model, its weapons and its animation.\n";

// Named, not anonymous: the tool's files share compilation units.
namespace asset_screen {

int Fail(const ToolFailure& f) { return ToolFail("asset-screen", f); }

UIPanel_AssetTesterMain* Screen() { return UIManager::GetWindow<UIPanel_AssetTesterMain>(); }

// The shown cells of a list: each cell's label and its button.
template <class Cell>
std::vector<std::pair<std::string, engine::GameObject*>> Cells(UILoopScrollRect* list) {
  // A list that is not shown yields nothing, so a label in a closed list cannot be picked. Cells
  // without a name text or a button are left out, which lets the label and the button be read here
  // without further checks.
  std::vector<std::pair<std::string, engine::GameObject*>> out;
  if (!ToolShown(list)) return out;
  for (const auto& cell : list->ViewItemList())
    if (auto* c = dynamic_cast<Cell*>(cell.Get()); c && ToolShown(c) && c->_txtName && c->_btnSelect)
      out.emplace_back(c->_txtName->text(), c->_btnSelect->gameObject());
  return out;
}

// Keeps a closed list apart from an open but empty one: the first gives "hidden", the second "[]".
// Two shown cells A and B give "[A, B]".
template <class Cell>
std::string Labels(UILoopScrollRect* list) {
  if (!ToolShown(list)) return "hidden";
  std::string out;
  for (const auto& [label, button] : Cells<Cell>(list)) out += (out.empty() ? "" : ", ") + label;
  return "[" + out + "]";
}

// The dash covers both a hidden owner and a text that is not set, so old text on a hidden control
// does not reach the output.
std::string TextOf(const engine::Component* owner, const Arvelin::UITextTMP* text) {
  return ToolShown(owner) && text ? text->text() : std::string("-");
}

// A cell of the lists that are shown, by its label.
engine::GameObject* Row(const std::string& label) {
  UIPanel_AssetTesterMain* s = Screen();
  if (!s) return nullptr;
  const auto find = [&label](const auto& cells) -> engine::GameObject* {
    for (const auto& [text, button] : cells)
      if (text == label) return button;
    return nullptr;
  };
  // The search order settles labels that occur twice: asset names come first, then stances,
  // animations and weapon parents, and within one list the first matching cell wins.
  if (auto* go = find(Cells<UISlot_AssetTesterAssetName>(s->_assetScroll.Get()))) return go;
  if (auto* go = find(Cells<UISlot_AssetTesterStance>(s->_stanceScroll.Get()))) return go;
  if (auto* go = find(Cells<UISlot_AssetTesterAnimation>(s->_animationScroll.Get()))) return go;
  return find(Cells<UISlot_AssetTesterWeaponParent>(s->_weaponParentScroll.Get()));
}

void Print() {
  UIPanel_AssetTesterMain* s = Screen();
  if (!s) {
    std::printf("  screen closed\n");
    return;
  }
  std::printf("  assets %s list=%s\n", ToolShown(s->_assetControl.Get()) ? TextOf(s, s->_txtCurSelectAssetType.Get()).c_str() : "hidden",
              Labels<UISlot_AssetTesterAssetName>(s->_assetScroll.Get()).c_str());
  std::printf("  camera mode=%s target=%s gait=%s\n", TextOf(s->_btnCameraMode.Get(), s->_txtCameraMode.Get()).c_str(),
              TextOf(s->_btnCameraTarget.Get(), s->_txtCameraTarget.Get()).c_str(),
              TextOf(s->_pawnController.Get(), s->_txtPawnMoveType.Get()).c_str());
  std::string weapons;
  // Weapon buttons are numbered from 1 by their place in the array, not by how many are shown:
  // with only indexes 0 and 2 shown, the output is "1,3".
  for (size_t i = 0; i < s->_btnWeapons.size(); ++i)
    if (ToolShown(s->_btnWeapons[i].Get())) weapons += (weapons.empty() ? "" : ",") + std::to_string(i + 1);
  // A dash here means that the button which goes with the list is hidden. When the button is shown
  // but its list is closed, Labels answers "hidden" instead.
  std::printf("  controls stances=%s animations=%s weapons=[%s] back=%s\n",
              ToolShown(s->_btnStanceList.Get()) ? Labels<UISlot_AssetTesterStance>(s->_stanceScroll.Get()).c_str() : "-",
              ToolShown(s->_btnAnimationList.Get()) ? Labels<UISlot_AssetTesterAnimation>(s->_animationScroll.Get()).c_str() : "-",
              weapons.c_str(), ToolShown(s->_btnDestroyBack.Get()) ? "shown" : "hidden");
  if (ToolShown(s->_weaponSetting.Get()))
    std::printf("  weapon %s parents=%s\n", TextOf(s->_weaponSetting.Get(), s->_txtWeaponNumber.Get()).c_str(),
                Labels<UISlot_AssetTesterWeaponParent>(s->_weaponParentScroll.Get()).c_str());
  if (ToolShown(s->_animationProgress.Get()))
    std::printf("  animation %s time=%s %s\n", TextOf(s->_animationProgress.Get(), s->_txtAnimationName.Get()).c_str(),
                TextOf(s->_animationProgress.Get(), s->_txtAnimationTime.Get()).c_str(), s->_isPause ? "paused" : "playing");
  // The presenter and its model are each allowed to be missing, and both cases print "model none".
  AssetTesterPresenter* presenter = AssetTesterPresenter::Live();
  const BaseModel* model = presenter ? presenter->CurPawnModel() : nullptr;
  if (model) {
    const engine::Vector3 at = model->transform()->position();
    std::printf("  model %s at=%s,%s\n", std::string(model->gameObject()->name()).c_str(), ToolNumber(at.x).c_str(),
                ToolNumber(at.z).c_str());
  } else {
    std::printf("  model none\n");
  }
  const ZoneWorld* world = WorldManager::curZoneWorld();
  std::printf("  world %s\n", world ? std::string(world->gameObject()->name()).c_str() : "none");
}

int Run(const std::vector<std::string>& args) {
  ToolScreenOptions o;
  bool help = false;
  if (auto f = ReadToolScreenOptions(args, o, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAssetScreenToolUsage);
    return 0;
  }
  // The shared option reader accepts --content, so the refusal has to be made here, before
  // anything is started.
  if (!o.common.content.empty()) return Fail({eToolExit::BadInput, "asset-screen reads no --content"});
  if (auto f = StartToolScreenRun(o)) return Fail(*f);
  // Declared once the start has succeeded and ahead of the player, so every later return resets
  // the engine, and does so after the player is destroyed.
  struct ResetAfter {
    ~ResetAfter() { engine::Engine::Reset(); }
  } resetAfter;
  // A frame count of zero or less selects the limit of 3600000 frames.
  ToolScreenPlayer run({[] { return Screen(); }, Row, Print}, o.common.dt,
                       o.common.frames > 0 ? o.common.frames : 3600000);
  // The tool build's start, and the start panel's button as a developer presses it.
  std::printf("open %s\n", Consts::SCENE_PATH_TOOL_INIT);
  engine::SceneManager::LoadScene(Consts::SCENE_PATH_TOOL_INIT);
  if (!run.TickUntil([] { return UIManager::GetWindow<UIPanel_ToolInitMain>() != nullptr; }))
    return Fail({eToolExit::BadInput, "the start panel did not open within " + std::to_string(run.Frames()) + " frames"});
  run.TickSeconds(ToolScreenPlayer::kPressPause);
  engine::UITestDriver::Press(UIManager::GetWindow<UIPanel_ToolInitMain>()->_btnAssetTester->gameObject());
  std::printf("pressed _btnAssetTester\n");
  // The window alone is not enough: the script waits for the presenter and its pawn controller as
  // well. The order of the tests matters, as Live() must be non-null before PawnController() is
  // called on it.
  if (!run.TickUntil([] { return Screen() && AssetTesterPresenter::Live() && AssetTesterPresenter::Live()->PawnController(); }))
    return Fail({eToolExit::BadInput,
                 "the asset tester's screen did not open within " + std::to_string(run.Frames()) + " frames"});
  run.TickSeconds(ToolScreenPlayer::kPressPause);
  if (auto f = run.PlayAll(o)) return Fail(*f);
  return 0;
}

}  // namespace asset_screen

int RunAssetScreenTool(const std::vector<std::string>& args) { return asset_screen::Run(args); }

}  // namespace VORN::Tool
