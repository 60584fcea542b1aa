/*
 * Runs the battle simulator's scene headless and plays a script on its screen. Run loads the
 * content tables, starts the tool run, registers the tables as one asset, loads the scene and
 * ticks until the simulator is ready. From there a ToolScreenPlayer drives the steps through
 * BattleScreen, which finds the panel, resolves a label to something that can be pressed and
 * prints the state. The output joins what the widgets show with data read straight from the
 * simulator and the data manager, and casts are printed as they happen in between.
 */
#include "tools/cli/BattleScreenTool.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/BinaryWriter.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "tools/cli/ToolCli.h"
#include "tools/cli/ToolScreenScript.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

const char* const kBattleScreenToolUsage =
    "  battle-screen --content DIR --assets DIR [--assets DIR]... --script FILE [--data-dir DIR] [--seed N]\n"
    "                [--dt SECONDS] [--frames N]\n"
    "      opens the battle simulator's scene headless (the tables of --content as its patch table; the\n"
    "      templates, controllers, scenes and nav meshes of each --assets folder), then plays the script's\n"
    "      steps on its screen, one a line: press PART, pick LABEL, type PART [TEXT], choose PART OPTION,\n"
    "      key NAME, hold NAME, release NAME, wait SECONDS (PART a path in the screen's template such as _btnCountUp or\n"
    "      _skillBtns/_btnBossSkills/1). After each step it prints the screen, the monsters and heroes.\n";

// Named, not anonymous: the tool's files share compilation units.
namespace battle_screen {

int Fail(const ToolFailure& f) { return ToolFail("battle-screen", f); }

// The loaded tables as the patch table asset the simulator's start reads.
void RegisterPatchTableOfContent() {
  // Writes the tables one after another in the order of PatchTables(), then a 32-bit zero. It
  // captures their contents as they are at this moment, so the content must be loaded before the
  // call.
  runtime::BinaryWriter w;
  for (const auto& e : *TableManager::PatchTables()) e.table->Serialize(w);
  Arvelin::stream::WriteInt32(w, 0);
  engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
}

// What the developer sees of the battle simulator's screen and world.
class BattleScreen {
 public:
  UIPanel_BattleSimulatorMain* Screen() const { return UIManager::GetWindow<UIPanel_BattleSimulatorMain>(); }

  // The rows of the open list by their labels.
  static std::vector<UISlot_BattleSimulatorPawn*> Rows(UILoopScrollRect* list) {
    // A null list gives no rows. Rows without a name text are left out, which is why Labels and
    // Row read _txtName without a check.
    std::vector<UISlot_BattleSimulatorPawn*> out;
    if (!list) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_BattleSimulatorPawn*>(cell.Get()); row && ToolShown(row) && row->_txtName)
        out.push_back(row);
    return out;
  }
  // The shown copies of a row template beside it, with their texts.
  static std::vector<std::pair<engine::GameObject*, std::string>> Clones(engine::RectTransform* row) {
    // Works on the template's siblings: the template itself and inactive ones are skipped, and
    // nothing is returned while the parent is not shown.
    std::vector<std::pair<engine::GameObject*, std::string>> out;
    if (!row || !ToolShown(row->transform()->parent()->gameObject())) return out;
    engine::Transform* parent = row->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      if (child == row->transform() || !child->gameObject()->activeSelf()) continue;
      // A sibling without a "Text" child, or without a text component on it, is still returned,
      // with an empty text.
      engine::Transform* text = child->Find("Text");
      auto* label = text ? text->gameObject()->GetComponent<Arvelin::UITextTMP>() : nullptr;
      out.emplace_back(child->gameObject(), label ? label->text() : std::string());
    }
    return out;
  }
  // Keeps each row on one output line by turning line breaks into bars: a row reading "Fire", a
  // line break and "10" is printed as "Fire|10".
  static std::string Texts(engine::RectTransform* row) {
    std::string out;
    for (const auto& [go, text] : Clones(row)) {
      std::string flat = text;
      for (char& c : flat)
        if (c == '\n') c = '|';
      out += (out.empty() ? "" : ", ") + flat;
    }
    return "[" + out + "]";
  }
  static std::string Labels(UILoopScrollRect* list) {
    std::string out;
    for (auto* row : Rows(list)) out += (out.empty() ? "" : ", ") + row->_txtName->text();
    return "[" + out + "]";
  }

  // Changes nothing in the game. Both the panel and the simulator must exist; if either is missing
  // the screen counts as closed. Hidden parts are mostly left out, so the number of lines varies
  // from step to step.
  void PrintScreen() const {
    UIPanel_BattleSimulatorMain* s = Screen();
    auto* sim = BattleSimulatorMain::inst();
    if (!s || !sim) {
      std::printf("  screen closed\n");
      return;
    }
    // Boss skill keys are numbered from 1 by their place in the array, so hidden ones leave gaps:
    // indexes 0 and 3 shown give "1,4".
    std::string keys;
    for (size_t k = 0; k < s->_btnBossSkills.size(); ++k)
      if (ToolShown(s->_btnBossSkills[k].Get())) keys += (keys.empty() ? "" : ",") + std::to_string(k + 1);
    std::printf("  screen count=%s ai=%s cooltime=%s fix=%s keys=[%s] list=%s\n",
                s->_txtMonsterCount ? s->_txtMonsterCount->text().c_str() : "?",
                s->_tglMonsterAI && s->_tglMonsterAI->isOn() ? "on" : "off",
                s->_tglSkillCoolTime && s->_tglSkillCoolTime->isOn() ? "on" : "off",
                ToolShown(s->_btnFixSkillTarget.Get()) ? "shown" : "hidden", ToolShown(s->_skillBtns.Get()) ? keys.c_str() : "",
                ToolShown(s->_scrollPanel.Get()) ? Labels(s->_loopScroll.Get()).c_str() : "hidden");
    std::printf("  history heroes=%s monsters=%s\n", Labels(s->_curUseCharacterLoop.Get()).c_str(),
                Labels(s->_curUseMonsterLoop.Get()).c_str());
    if (ToolShown(s->_skilldesUI.Get())) std::printf("  skills %s\n", Texts(s->_scrollItem.Get()).c_str());
    if (ToolShown(s->_costumeUI.Get())) std::printf("  costumes %s\n", Texts(s->_scrollItemCostume.Get()).c_str());
    for (size_t c = 0; c < s->_controlSkills.size(); ++c) {
      const auto* control = s->_controlSkills[c].Get();
      if (!ToolShown(control)) continue;
      // Each shown stance becomes "on" or "off", with "+reserved" added where its mark is shown:
      // two stances, the first active and the second reserved, give "on,off+reserved". The three
      // stance arrays share one index, so they must stay aligned.
      std::string stances, skills;
      for (size_t i = 0; i < control->_btnStances.size(); ++i)
        if (ToolShown(control->_btnStances[i].Get()))
          stances += std::string(stances.empty() ? "" : ",") + (ToolShown(control->_onStances[i].Get()) ? "on" : "off") +
                     (ToolShown(control->_reservationStances[i].Get()) ? "+reserved" : "");
      // Only the first skill set is printed. Suffixes pile up behind the skill index in a fixed
      // order, so a reserved skill 12 whose cooldown text reads 3 gives "12+reserved+cool 3".
      for (const auto& slot : control->_skillSets[0].SkillSlot) {
        if (!ToolShown(slot.Get())) continue;
        skills += (skills.empty() ? "" : ",") + std::to_string(slot->SkillIndex());
        if (ToolShown(slot->_reservation.Get())) skills += "+reserved";
        if (ToolShown(slot->_coolTime.Get()) && slot->_txtCoolTime) skills += "+cool " + slot->_txtCoolTime->text();
        if (ToolShown(slot->_autoSelect.Get())) skills += "+auto";
      }
      std::printf("  control %zu pawn=%d stances=[%s] skills=[%s]\n", c, control->PawnId(), stances.c_str(),
                  skills.c_str());
    }
    // Empty slots are skipped but still counted, so the printed slot is the real index that
    // PlayerPawnAt takes.
    for (int32_t slot = 0; slot < static_cast<int32_t>(sim->PawnDatas().size()); ++slot) {
      const auto& data = sim->PawnDatas()[static_cast<size_t>(slot)];
      if (!data) continue;
      // A hero's data can exist without a pawn in the world. Its hp and buffs are still printed
      // then, with "(no pawn)" in place of position and state.
      PlayerPawn* pawn = sim->PlayerPawnAt(slot);
      const engine::Vector3 at = pawn ? pawn->transform()->position() : engine::Vector3{};
      std::printf("  hero slot=%d pawn=%d hero=%lld hp=%d/%d buffs=%d %s\n", slot, data->PawnId(),
                  static_cast<long long>(data->TableIndex()), data->Hp(), data->HpMax(), data->BuffDataDic().Count(),
                  pawn ? ("at=" + ToolNumber(at.x) + "," + ToolNumber(at.z) + " state=" + std::to_string(static_cast<int>(pawn->CurState()))).c_str()
                       : "(no pawn)");
    }
    if (sim->RentedHeroes() > 0) std::printf("  rented heroes=%zu\n", sim->RentedHeroes());
    ZoneWorld* zone = WorldManager::curZoneWorld();
    if (auto* pet = zone ? zone->GetPetPawn(0) : nullptr; pet && ToolShown(pet)) {
      const auto* data = DataManager::inst()->WorldPetPawnDatas().Find(0);
      const engine::Vector3 at = pet->transform()->position();
      std::printf("  pet index=%lld at=%s,%s\n", data ? static_cast<long long>((*data)->Index()) : 0LL,
                  ToolNumber(at.x).c_str(), ToolNumber(at.z).c_str());
    }
    if (auto* ai = sim->MonsterAI()) {
      size_t point = 0;
      for (const auto& c : ai->MonsterControllers()) {
        // Counted before the skip, so the number is the controller's place in the list, starting
        // at 1: if the first holds no monster and the second does, the line says point=2.
        ++point;
        if (!c || !c->HoldsMonster()) continue;
        // The controller may hold a monster that has no data entry. That case prints hp=-1, which
        // keeps it apart from a monster at 0.
        const auto* data = DataManager::inst()->MonsterPawnDatas().Find(c->PawnId());
        const engine::Vector3 at = c->GetMonsterPawn() ? c->GetMonsterPawn()->transform()->position() : engine::Vector3{};
        std::printf("  monster point=%zu id=%d kind=%lld hp=%d buffs=%d ai=%s at=%s,%s\n", point, c->PawnId(),
                    static_cast<long long>(c->TableIndex()), data ? (*data)->Hp() : -1,
                    data ? (*data)->BuffDataDic().Count() : 0, c->IsAI() ? "on" : "off", ToolNumber(at.x).c_str(),
                    ToolNumber(at.z).c_str());
      }
    }
  }

  // A row of the open list, else a costume row of the shown costumes.
  engine::GameObject* Row(const std::string& label) const {
    UIPanel_BattleSimulatorMain* screen = Screen();
    if (!screen) return nullptr;
    // The open list is searched first, so its row wins over a costume with the same label. If
    // nothing matches there, the search goes on to the costumes.
    if (ToolShown(screen->_scrollPanel.Get()))
      for (auto* row : Rows(screen->_loopScroll.Get()))
        if (row->_txtName->text() == label && row->_btnSelect) return row->_btnSelect->gameObject();
    // Costume rows are returned as the row object itself, while list rows return the object of
    // their button.
    if (ToolShown(screen->_costumeUI.Get()))
      for (const auto& [go, text] : Clones(screen->_scrollItemCostume.Get()))
        if (text == label) return go;
    return nullptr;
  }
};

int Run(const std::vector<std::string>& args) {
  ToolScreenOptions o;
  bool help = false;
  if (auto f = ReadToolScreenOptions(args, o, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kBattleScreenToolUsage);
    return 0;
  }
  // The order of these steps matters: the content has to be loaded before
  // RegisterPatchTableOfContent can serialise it, and the asset has to be registered before the
  // scene is loaded, because the simulator's start reads it.
  TableManager::InitPatchTables();
  if (auto f = LoadToolContent(o.common)) return Fail(*f);
  if (auto f = StartToolScreenRun(o)) return Fail(*f);
  RegisterPatchTableOfContent();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();

  // Locals are destroyed in reverse order, so placing this first makes the engine reset come after
  // the subscription and the player below are gone, on every return from here on.
  struct ResetAfter {
    ~ResetAfter() { engine::Engine::Reset(); }
  } resetAfter;
  BattleScreen view;
  // The callbacks refer to view, which therefore has to be declared before the player and outlive
  // it. A frame option of zero or less selects 3600000 frames.
  ToolScreenPlayer run({[&view] { return view.Screen(); }, [&view](const std::string& label) { return view.Row(label); },
                        [&view] { view.PrintScreen(); }},
                       o.common.dt, o.common.frames > 0 ? o.common.frames : 3600000);
  std::printf("open %s\n", BattleSimulatorMain::kScene);
  engine::SceneManager::LoadScene(BattleSimulatorMain::kScene);
  // A visible panel is not enough to begin with: the simulator must also have filled its first
  // hero slot, or the script could start on a battle without heroes.
  const bool opened = run.TickUntil([&view] {
    auto* sim = BattleSimulatorMain::inst();
    return view.Screen() && sim && sim->PawnDatas()[0];
  });
  if (!opened)
    return Fail({eToolExit::BadInput,
                 "the battle simulator's screen did not open within " + std::to_string(run.Frames()) + " frames"});
  // What the monsters and heroes announce, as the pawns hear it.
  struct DisposeAtEnd {
    // Ends the subscription with the scope. Its handler refers to the player, so it is declared
    // after the player and disposed of before the player is destroyed.
    rx::Disposable d;
    ~DisposeAtEnd() { d.Dispose(); }
  } casts{
      EventManager::OnEventAsObservable<cBattleCastingSkillEvent>(eEventType::BATTLE_CASTING_SKILL)
          .Subscribe([&run](const std::shared_ptr<cBattleCastingSkillEvent>& e) {
            // Printed the moment the event is raised, so cast lines can fall between the output of
            // two steps; the frame number places them in time.
            std::printf("  frame %lld cast pawn=%d skill=%lld target=%d\n", static_cast<long long>(run.Frames()),
                        e->_castPawnId, static_cast<long long>(e->_skillIdx), e->_targetPawnId);
          })};
  // Lets two more frames run between the opening and the script's first step, with the cast
  // subscription already listening.
  run.Tick(2);
  if (auto f = run.PlayAll(o)) return Fail(*f);
  return 0;
}

}  // namespace battle_screen

int RunBattleScreenTool(const std::vector<std::string>& args) { return battle_screen::Run(args); }

}  // namespace VORN::Tool
