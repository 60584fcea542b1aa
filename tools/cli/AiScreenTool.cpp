/*
 * Replays a script on the AI simulator's screen with no display. The options come first, then the
 * table folders, whose tables are written into one in-memory asset; only then is the scene loaded,
 * since the simulator's start reads that asset. A player object ticks frames until the screen and
 * the simulator are there, then plays the steps, calling back into the helpers here to find the
 * screen, turn a label into a button's object and print the state. The helpers look the screen up
 * afresh on each call, as it may open or close between steps.
 */
#include "tools/cli/AiScreenTool.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/BinaryWriter.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tools/cli/ToolScreenScript.h"
#include "tools/sim/AiSimulatorMain.h"
#include "tools/sim/UIPanel_AiSimulator.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

const char* const kAiScreenToolUsage =
    "  ai-screen --tables DIR [--tables DIR]... --assets DIR [--assets DIR]... --script FILE [--data-dir DIR]\n"
    "            [--seed N] [--dt SECONDS] [--frames N]\n"
    "      opens the AI simulator's scene headless (the tables of each --tables folder, one <FileName>.json\n"
    "      per table, a later folder's table replacing an earlier one's, as its patch table) and plays the\n"
    "      script's steps (as battle-screen reads them) on its screen, printing the teams, the heroes in the\n"
    "      world and the battle after each.\n";

// Named, not anonymous: the tool's files share compilation units.
namespace ai_screen {

int Fail(const ToolFailure& f) { return ToolFail("ai-screen", f); }

UIPanel_AiSimulator* Screen() { return UIManager::GetWindow<UIPanel_AiSimulator>(); }

// Keeps a cell only when it is shown and has both its name text and its button, so callers may use
// these two without a null check. Cells of another type fall out through the cast.
std::vector<UISlot_AiSimulator_CharacterName*> Rows(UILoopScrollRect* list) {
  std::vector<UISlot_AiSimulator_CharacterName*> out;
  if (!ToolShown(list)) return out;
  for (const auto& cell : list->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_AiSimulator_CharacterName*>(cell.Get());
        row && ToolShown(row) && row->_txtCharacterName && row->_btnSelect)
      out.push_back(row);
  return out;
}

// A list that is not shown reads "hidden" and a shown one without usable rows "[]", so the output
// tells the two apart. Rows A and B give "[A, B]".
std::string Labels(UILoopScrollRect* list) {
  if (!ToolShown(list)) return "hidden";
  std::string out;
  for (auto* row : Rows(list)) out += (out.empty() ? "" : ", ") + row->_txtCharacterName->text();
  return "[" + out + "]";
}

// The left list is searched before the right one, so a label standing in both gives the left row's
// button. Null means there is no screen or no shown row with exactly this text.
engine::GameObject* Row(const std::string& label) {
  UIPanel_AiSimulator* s = Screen();
  if (!s) return nullptr;
  for (UILoopScrollRect* list : {s->_leftCharacterScroll.Get(), s->_rightCharacterScroll.Get()})
    for (auto* row : Rows(list))
      if (row->_txtCharacterName->text() == label) return row->_btnSelect->gameObject();
  return nullptr;
}

template <size_t N>
std::string Entries(const std::array<engine::Ref<UIEntry_AiSimulator_CharacterInfo>, N>& entries) {
  std::string out;
  // A slot that is empty or not shown prints "-" instead of being left out, so positions can be
  // read from the output: three slots with only the second filled give "[-, A, -]".
  for (const auto& e : entries)
    out += std::string(out.empty() ? "" : ", ") +
           (ToolShown(e.Get()) && e->_txtCharacterName ? e->_txtCharacterName->text() : std::string("-"));
  return "[" + out + "]";
}

void Print() {
  UIPanel_AiSimulator* s = Screen();
  AiSimulatorMain* sim = AiSimulatorMain::inst();
  if (!s || !sim) {
    std::printf("  screen closed\n");
    return;
  }
  std::printf("  home %s list=%s\n", Entries(s->_leftCharacterInfos).c_str(), Labels(s->_leftCharacterScroll.Get()).c_str());
  std::printf("  away %s list=%s\n", Entries(s->_rightCharacterInfos).c_str(), Labels(s->_rightCharacterScroll.Get()).c_str());
  std::printf("  battle %s ticks=%lld\n", sim->IsMainRunning() ? "running" : "idle", static_cast<long long>(sim->TicksRun()));
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // Ids are probed one by one, so heroes print in id order and a pawn with an id above 9999 is not
  // listed. The zone is tested in the condition, so without a zone world the loop does not start.
  for (int32_t id = 1; zone && id <= 9999; ++id) {
    auto* pawn = dynamic_cast<PlayerPawn*>(zone->FindPawn(id));
    if (!pawn || !ToolShown(pawn)) continue;
    const engine::Vector3 at = pawn->transform()->position();
    std::printf("  hero pawn=%d at=%s,%s\n", id, ToolNumber(at.x).c_str(), ToolNumber(at.z).c_str());
  }
}

int Run(const std::vector<std::string>& args) {
  ToolScreenOptions o;
  std::vector<std::string> tables;
  bool help = false;
  if (auto f = ReadToolScreenOptions(args, o, help,
                                     {{"--tables", true, [&tables](const std::string& v) {
                                        tables.push_back(v);
                                        return std::string();
                                      }}}))
    return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAiScreenToolUsage);
    return 0;
  }
  // The shared options also carry a content folder, which this tool does not load from, so a given
  // one is refused rather than ignored.
  if (!o.common.content.empty()) return Fail({eToolExit::BadInput, "ai-screen reads --tables, not --content"});
  if (tables.empty()) return Fail({eToolExit::BadInput, "--tables is missing"});
  // Called once ahead of the loop, not per folder, because the folders add up to one set of
  // tables.
  TableManager::InitPatchTables();
  for (const std::string& folder : tables) {
    if (!IsToolFolder(folder)) return Fail({eToolExit::BadInput, "--tables " + folder + " is not a folder"});
    ToolCommonOptions one;
    one.content = folder;
    if (auto f = LoadToolContent(one)) return Fail(*f);
  }
  if (auto f = StartToolScreenRun(o)) return Fail(*f);
  // The tables as the patch table asset the simulator's start reads.
  runtime::BinaryWriter w;
  for (const auto& e : *TableManager::PatchTables()) e.table->Serialize(w);
  Arvelin::stream::WriteInt32(w, 0);
  engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();

  // Declared before the player and so destroyed after it: each return below resets the engine once
  // the player is gone. The returns above leave before this object exists.
  struct ResetAfter {
    ~ResetAfter() { engine::Engine::Reset(); }
  } resetAfter;
  // The player is made before the scene is loaded, so it gets a function that looks the screen up
  // and not a pointer. A frame count of zero or less means the large default limit.
  ToolScreenPlayer run({[] { return Screen(); }, Row, Print}, o.common.dt,
                       o.common.frames > 0 ? o.common.frames : 3600000);
  std::printf("open %s\n", AiSimulatorMain::kScene);
  engine::SceneManager::LoadScene(AiSimulatorMain::kScene);
  // The instance is tested before IsReady is asked of it, since early frames may have no simulator
  // yet.
  if (!run.TickUntil([] { return Screen() && AiSimulatorMain::inst() && AiSimulatorMain::inst()->IsReady(); }))
    return Fail({eToolExit::BadInput,
                 "the AI simulator's screen did not open within " + std::to_string(run.Frames()) + " frames"});
  run.Tick(2);
  if (auto f = run.PlayAll(o)) return Fail(*f);
  return 0;
}

}  // namespace ai_screen

int RunAiScreenTool(const std::vector<std::string>& args) { return ai_screen::Run(args); }

}  // namespace VORN::Tool
