// The hero screens in the booted client on the field, against the game peer:
// the player opens the hero panel from the field menu, picks other heroes
// from its list and turns the 3D view on; a level-up the server pushes for
// a fielded hero reaches the field screen's battle-power notice. None of it
// asks the game server for anything. The panel's list filter and the status
// entry's detail open from their buttons and show the list's choices and the
// hero's numbers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "pawns/core/CharacterPawn.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/growth/UISystem_CharacterLevelUpHud.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/ranking/UIPopup_RotationCharacter.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/options/OptionWindows.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"

namespace {

using VORN::UIPanel_CharacterManage_New;
using Menu = VORN::runmain::eMenuButton;

// A null label and a component that is not a text both come back as an empty string, since the
// cast of either gives null. The steps below read an empty string as nothing shown yet.
std::string Text(const engine::Component* label) {
  if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
  return {};
}

// A window that exists but is switched off counts as not shown. The steps ask for it anew each
// time they run instead of keeping the pointer, so a closed panel is seen as null at once.
UIPanel_CharacterManage_New* ShownPanel() {
  auto* panel = VORN::UIManager::GetWindow<UIPanel_CharacterManage_New>();
  return panel && panel->gameObject()->activeInHierarchy() ? panel : nullptr;
}

// Zero stands for no selection. The steps compare the result with uids from 7000001 up, so a panel
// without a selected hero keeps them waiting.
uint64_t SelectedUid(UIPanel_CharacterManage_New& panel) {
  const auto& hero = panel.currentSelectedCharData();
  return hero ? hero->Uid() : 0;
}

// The step is a small state machine: it runs again and again, looks at what is on screen, does at
// most one thing and returns false, and road.Next moves it to the next phase. Phases 0 to 8 each
// end with one such move, and the default branch, phase 9, ends the run. A phase may run many
// times before it ends, so what it records is either taken once behind a guard or may be
// overwritten without harm.
TEST(e2e_field, TheHeroPanelFromTheFieldMenuChangesHeroesShowsOneIn3DAndTheLevelUpNoticeArrives) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // A negative time means the panel has not been seen open yet. It is set once, in phase 1, and
  // later splits the peer's log into requests before and after.
  double openedAt = -1;
  int rows = 0;
  uint64_t other = 0, fielded = 0;
  std::vector<uint64_t> picked;
  int knightLevel = 0;
  int64_t staged = 0, restaged = 0, shownSkill = 0, firstSkill = 0;
  double dragAt = -1;
  // All zeros is no rotation, so turnAfter can start as a marker for not yet measured, which phase
  // 4 tests for.
  engine::Quaternion turnBefore, turnAfter{0, 0, 0, 0};
  std::string skillText;
  constexpr uint64_t kKnight = 7000001;
  std::string notice;
  vorn::e2e::ScreenRoad heroes{.scenario = "heroes", .content = VORN_CLIENT_CONTENT};
  // The notice lives for a few seconds whatever the panel does: look every frame.
  auto look = [&] {
    // The level is read again on each look, so the value left at the end is the latest one. A
    // frame without the data manager or the knight leaves the last value in place.
    if (VORN::DataManager* dm = VORN::DataManager::inst())
      if (const auto knight = dm->GetHaveCharacterData(7000001)) knightLevel = knight->Level();
    auto* hud = VORN::UIManager::GetWindow<VORN::UISystem_CharacterLevelUpHud>();
    // What is drawn: the window's canvas on, not only a slot alive under it.
    if (!hud || !notice.empty() || !hud->Canvas() || !hud->Canvas()->enabled()) return;
    // Once the notice is filled, the return above keeps later frames from touching it, so the text
    // outlives the slot that showed it. The power change comes first in the string, which is what
    // the check on its first character relies on.
    for (const auto& slot : hud->_slots)
      if (slot && slot->gameObject()->activeInHierarchy() && !Text(slot->_txtChangePower.Get()).empty())
        notice = Text(slot->_txtChangePower.Get()) + " " + Text(slot->_txtCombatPower.Get());
  };
  // The look also runs at the top of the step. Doing it twice does no harm, as the notice is kept
  // once found and the level is simply read again.
  heroes.script.each = [&](double) { look(); };
  const auto step = [&](double now) {
    look();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    UIPanel_CharacterManage_New* panel = ShownPanel();
    switch (road.phase) {
      case 0: {
        if (!vorn::client::FieldSettled()) return false;
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        Arvelin::UIButton* hero = hud ? hud->MenuButton(Menu::HeroMain) : nullptr;
        // Rebuilt on each pass, so the text holds the button's state as last seen: whether it
        // exists, is active itself, is active with its parents, and whether the drop menu is open.
        road.waited = std::string("the hero button: ") + (hero ? "made" : "missing") +
                      (hero && hero->gameObject()->activeSelf() ? ", active" : ", inactive") +
                      (hero && hero->gameObject()->activeInHierarchy() ? " in the hierarchy" : "") +
                      (hud && hud->IsOpenDropMenu() ? ", menu open" : ", menu closed");
        // The panel on screen, not the press, is the proof that ends this phase. Until it shows,
        // the menu is pressed again.
        if (panel) road.Next(now);
        else vorn::e2e::PressMenu(road, Menu::HeroMain, now);
        return false;
      }
      case 1: {
        if (!panel || !panel->CharacterList()) return false;
        // Taken on the first pass that has both the panel and its list, before any hero is picked,
        // so that whatever the picks ask of the server falls after it.
        if (openedAt < 0) openedAt = now;
        VORN::UICharaterList& list = *panel->CharacterList();
        rows = list.totalCount;
        const uint64_t leader = SelectedUid(*panel);
        // The guard keeps the leader from being added again while the tap below is still waiting
        // to go through.
        if (picked.empty()) picked.push_back(leader);
        // Another hero the carousel shows, one without a model on the field.
        road.waited = "a second hero in view";
        // The first hero with a cell in view is chosen and then kept: with other set, the loop
        // does nothing on later passes, so the taps go on aiming at the same hero.
        for (uint64_t uid = 7000004; uid <= 7000012 && !other; ++uid)
          if (list.CellOf(uid)) other = uid;
        if (!other || !road.Tapped(list.CellOf(other)->BtnSelected(), now)) return false;
        road.Next(now);
        return false;
      }
      case 2: {
        // The tap counts only when the panel's selection has followed it. Going on sooner would
        // let the next tap overtake this one.
        if (!panel || SelectedUid(*panel) != other) return false;
        if (picked.size() == 1) picked.push_back(other);
        // Then a fielded hero other than the leader, whose model the field has.
        road.waited = "a fielded hero in view";
        // 7000002 is preferred and 7000003 taken only when the former has no cell in view. As in
        // the phase before, the choice is kept once made.
        for (uint64_t uid : {uint64_t{7000002}, uint64_t{7000003}})
          if (!fielded && panel->CharacterList()->CellOf(uid)) fielded = uid;
        if (!fielded || !road.Tapped(panel->CharacterList()->CellOf(fielded)->BtnSelected(), now)) return false;
        road.Next(now);
        return false;
      }
      case 3: {
        // The fielded hero must be the selected one before the 3D toggle is tapped, because the
        // staged model is later compared with this hero's.
        if (!panel || SelectedUid(*panel) != fielded || !panel->_charInfo) return false;
        if (picked.size() == 2) picked.push_back(fielded);
        road.waited = "the 3D toggle";
        if (!road.Tapped(panel->_charInfo->_tgl3DCharacter.Get(), now)) return false;
        road.Next(now);
        return false;
      }
      case 4: {
        auto* stage = wm ? dynamic_cast<VORN::PhotoZone*>(wm->PhotoZone()) : nullptr;
        // The toggle being on is not enough: the pawn may reach the stage later, and both its
        // table index and its rotation are read from it below.
        if (!panel || !panel->_charInfo->isView3D() || !stage || !stage->Pawn()) return false;
        staged = stage->Pawn()->TableIndex();
        // A finger laid on the picture of the hero and drawn sideways turns it.
        road.waited = "the staged hero turned by a drag on its picture";
        // A negative dragAt means the drag has not been sent. It waits until more than a second
        // into the phase and for the picture to be active, and dragAt then keeps it from being
        // sent twice.
        if (dragAt < 0) {
          const engine::Component* picture = panel->_charInfo->_imgRenderCharacter.Get();
          if (!picture || !picture->gameObject()->activeInHierarchy() || now <= road.phaseAt + 1) return false;
          // The rotation has to be read before the touch is scripted, as it is the base the turn
          // is measured from.
          turnBefore = stage->Pawn()->transform()->rotation();
          const engine::Vector2 p = engine::UITestDriver::ScreenCenter(picture->gameObject());
          engine::input::InputScript input;
          input.TouchBegin(0, p);
          // Six moves, 0.05 s apart, go to 25, 50, 75, 100, 125 and 150 to the side of the centre.
          // The finger lifts at 150, where the last move left it, so the lift adds no movement.
          // The height never changes, which is why the hero's pitch is expected to stay the same.
          for (int i = 1; i <= 6; ++i) input.Wait(0.05).TouchMove(0, p + engine::Vector2(25.0f * static_cast<float>(i), 0));
          input.Wait(0.05).TouchEnd(0, p + engine::Vector2(150, 0));
          dragAt = now;
          return false;
        }
        // The scripted drag takes 7 x 0.05 = 0.35 s, so after a second it has ended and the
        // rotation can be read.
        if (now <= dragAt + 1) return false;
        // Read only once, on the first pass after the wait. The tab tap below may need more
        // passes, and they must not replace the measured value.
        if (turnAfter.w == 0 && turnAfter.x == 0 && turnAfter.y == 0 && turnAfter.z == 0)
          turnAfter = stage->Pawn()->transform()->rotation();
        if (!road.Tapped(panel->_tglSkillTab.Get(), now)) return false;
        road.Next(now);
        return false;
      }
      case 5: {
        // The tab's set-up gave the pawn back; the stage holds the hero again.
        auto* stage = wm ? dynamic_cast<VORN::PhotoZone*>(wm->PhotoZone()) : nullptr;
        // Both the tab and the pawn are required: the tab can already be the skill tab while the
        // stage is still empty.
        if (!panel || panel->currentTab() != UIPanel_CharacterManage_New::TYPE::Skill || !stage || !stage->Pawn())
          return false;
        restaged = stage->Pawn()->TableIndex();
        road.Next(now);
        return false;
      }
      case 6: {
        // Back to the knight, whose stance has a skill, on the skill tab.
        road.waited = "the knight's card on the skill tab";
        if (!panel) return false;
        // The selection is checked before the tap, so a knight already selected is not tapped
        // again. The tap's own result is ignored, as the next pass sees its effect here. While his
        // cell is out of view the phase just waits.
        if (SelectedUid(*panel) == kKnight) {
          road.Next(now);
          return false;
        }
        if (auto* cell = panel->CharacterList()->CellOf(kKnight)) road.Tapped(cell->BtnSelected(), now);
        return false;
      }
      case 7: {
        // The first skill of its stance, tapped where it stands: its details show beside the skills.
        road.waited = "the skill tab's first skill";
        if (!panel || !road.Tapped(panel->BtnSkillSlot(), now)) return false;
        road.Next(now);
        return false;
      }
      case 8: {
        road.waited = "the tapped skill's details";
        auto* details = panel ? dynamic_cast<VORN::UIEntry_CharacterManageSkillInfo*>(panel->_charInfo->_charSkillInfo.Get())
                              : nullptr;
        // A skill index of zero means the details are not filled in yet, so neither the index nor
        // the description is read before it changes.
        if (!details || !details->gameObject()->activeInHierarchy() || details->_skillTableIndex == 0) return false;
        shownSkill = details->_skillTableIndex;
        skillText = vorn::client::LabelText(details->_txtSkillDesc.Get());
        // The expected skill comes from the hero's data, not from the screen: the first skill of
        // his first stance. With no stance or no skill it stays 0, which a check of its own
        // reports, so that two zeros cannot pass as a match.
        if (VORN::DataManager* dm = VORN::DataManager::inst())
          if (const auto knight = dm->GetHaveCharacterData(kKnight); knight && !knight->StanceDatas().empty())
            if (const auto skills = knight->GetSkillDatas(knight->StanceDatas().front()->TableIndex()); !skills.empty())
              firstSkill = skills.front()->TableIndex();
        road.Next(now);
        return false;
      }
      // Waits for the notice, but for 15 s at most, and ends the run either way. A notice that
      // never came is then reported by its own check below, together with the times and the log.
      default: return !notice.empty() || now > road.phaseAt + 15;
    }
  };
  const vorn::e2e::RoadRun run = heroes.Play(road, step);
  ASSERT_TRUE(heroes.Done(run, road, 9)) << heroes.Story(run, road);
  EXPECT_EQ(rows, 12) << "the carousel lists every hero of the family";
  EXPECT_EQ(picked, (std::vector<uint64_t>{7000001, other, fielded})) << "opened on the leader, then the picks";
  // A hero's uid and his model's table index run in step in this scenario: 7000002 gives 2 + 1000
  // = 1002, and 7000003 gives 1003.
  const int64_t model = static_cast<int64_t>(fielded - 7000000 + 1000);
  EXPECT_EQ(staged, model) << "the picked hero stands on the preview stage\n" << run.log;
  EXPECT_GT(engine::Quaternion::Angle(turnBefore, turnAfter), 1.0f) << "the drag on its picture turned the hero";
  // The same pitch can be written as -10 or as 350 degrees. Adding 360 and taking the remainder
  // brings both to 350, so the two readings can be compared directly.
  const auto pitch = [](const engine::Quaternion& q) { return std::fmod(q.eulerAngles().x + 360.0f, 360.0f); };
  EXPECT_NEAR(pitch(turnAfter), pitch(turnBefore), 0.5f) << "about its upright axis alone";
  EXPECT_EQ(restaged, model) << "and again after the switch to the skill tab";
  EXPECT_NE(firstSkill, 0) << "the knight's stance has a skill";
  EXPECT_EQ(shownSkill, firstSkill) << "the tapped slot's skill shows in the details\n" << run.log;
  // Its description's markers filled in: the target count, and the first
  // ability's first value.
  EXPECT_EQ(skillText, "Strikes 3 foes for 50 more attack");
  EXPECT_EQ(knightLevel, 11) << "the push reached the knight";
  // On an empty notice substr(0, 1) gives an empty string and does not throw, so a missing notice
  // fails this check with the message below it.
  EXPECT_EQ(notice.substr(0, 1), "+") << "the knight's level-up reached the field screen's notice: " << notice
                                      << " (last phase from " << road.phaseAt << " s to " << run.seconds << " s)\n"
                                      << run.log;
  // What the game server heard once the panel was open, it had heard before.
  std::set<std::string> before, after;
  // Requests are compared by name, not by number or content: a name heard before the panel opened
  // may come again afterwards. Ping is left out because it says nothing about the screens.
  for (const auto& e : run.peerEntries) {
    if (e.server != "game" || e.request == "Ping") continue;
    (e.time < openedAt ? before : after).insert(e.request);
  }
  for (const auto& name : after) EXPECT_TRUE(before.count(name)) << "the hero screens asked the game server: " << name;
}

// Null counts as not live, so the steps can pass on whatever a lookup gave them. The result is
// also added up as 0 or 1 where live groups are counted.
bool Live(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The hero panel from the field menu, until its hero list shows.
void OpenTheHeroPanel(vorn::e2e::RoadPhases& road, UIPanel_CharacterManage_New* panel, double now) {
  // Serves as phase 0 of the tests below that work in the hero panel and is called on each pass of
  // it. A panel whose list is not there yet does not end the phase, because the steps that follow
  // use the list.
  road.waited = "the hero panel from the field menu";
  if (!vorn::client::FieldSettled()) return;
  if (panel && panel->CharacterList()) road.Next(now);
  else vorn::e2e::PressMenu(road, Menu::HeroMain, now);
}

// Phase 1 counts the list's rows, opens the filter, switches off the heroes not owned and applies.
// Phase 2 counts again, then opens and closes the status detail. The number of owned heroes comes
// from the client's data, so the filtered list is held against something other than itself.
TEST(e2e_field, TheHeroPanelsListFilterAndStatusDetailOpenFromTheirButtons) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool ownedOn = false;
  // The row counts start at -1 because 0 would be a possible count; below zero means not counted
  // yet.
  int rowsBefore = -1, rowsAfter = -1, strangersAfter = 0, owned = 0;
  int detailGroups = 0;
  std::string detailTitle;
  vorn::e2e::ScreenRoad heroes{.scenario = "hero-growth", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    UIPanel_CharacterManage_New* panel = ShownPanel();
    VORN::UIEntry_CharacterInfo* info = panel ? panel->_charInfo.Get() : nullptr;
    switch (road.phase) {
      case 0:
        OpenTheHeroPanel(road, panel, now);
        return false;
      case 1:
        road.waited = "the list's filter";
        // The popup is looked for first, so that once it is open the button under it is no longer
        // tapped.
        if (auto* filter = vorn::e2e::OpenWindow<VORN::UIPopup_CharacterListFilter>()) {
          ownedOn = filter->_tglOwnCharacter && filter->_tglOwnCharacter->isOn();
          // The heroes not owned left out, and the choice applied.
          if (filter->_tglNotOwnCharacter && filter->_tglNotOwnCharacter->isOn()) {
            // Tapped only while it is on. The next pass finds it off and goes on to the apply
            // button instead of switching it back.
            road.Tapped(filter->_tglNotOwnCharacter.Get(), now);
          } else if (road.Tapped(filter->_btnApply.Get(), now)) {
            road.Next(now);
          }
        } else if (panel && panel->CharacterList()) {
          // Counted before the filter button is first tapped and never again, so it stays the
          // length of the unfiltered list.
          if (rowsBefore < 0) rowsBefore = panel->CharacterList()->totalCount;
          road.Tapped(panel->CharacterList()->_btnFilter.Get(), now);
        }
        return false;
      case 2: {
        road.waited = "the status entry's detail";
        // The rows are counted only when the filter's window has gone, and nothing else is tapped
        // while it is still over the panel.
        if (vorn::e2e::OpenWindow<VORN::UIPopup_CharacterListFilter>()) return false;
        if (rowsAfter < 0 && panel && panel->CharacterList()) {
          rowsAfter = panel->CharacterList()->totalCount;
          for (int i = 0; i < rowsAfter; ++i) {
            std::shared_ptr<VORN::cCharacterData> hero;
            // The first set-up argument of a row is its hero. A row without one, or with an
            // argument of another type, is passed over, and a hero whose uid is 0 counts as not
            // owned.
            const auto& row = panel->CharacterList()->ItemSetupArgList()[static_cast<size_t>(i)];
            if (!row.empty() && row[0].TryGet(hero) && hero && hero->Uid() == 0) ++strangersAfter;
          }
          if (VORN::DataManager* dm = VORN::DataManager::inst()) owned = static_cast<int>(dm->HaveCharacterDatas().Count());
        }
        if (auto* detail = vorn::e2e::OpenWindow<VORN::UIPopup_TotalAbilityDetailInfo>()) {
          // The sum grows on each pass until the close button's tap goes through, so only its
          // being above zero has a meaning, and that is all the check below asks. The title is
          // kept from the first live one.
          for (const auto& group : detail->_DetailGroupItems) detailGroups += Live(group.Get());
          for (const auto& title : detail->_txtTitles)
            if (Live(title.Get()) && detailTitle.empty()) detailTitle = Text(title.Get());
          if (road.Tapped(detail->_btnClose.Get(), now)) road.Next(now);
          return false;
        }
        // The status entry is held under a more general type, so it is cast first. A null here,
        // from a missing panel or another type, only means waiting for the next pass.
        auto* status = info ? dynamic_cast<VORN::UIEntry_CharacterStatus*>(info->_charStatus.Get()) : nullptr;
        if (status && Live(status)) road.Tapped(status->_btnDetail.Get(), now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = heroes.Play(road, step);
  ASSERT_TRUE(heroes.Done(run, road, 3)) << heroes.Story(run, road);
  EXPECT_TRUE(ownedOn) << "the filter opens on the owned heroes";
  EXPECT_GT(rowsBefore, owned) << "the carousel first lists heroes not owned too";
  EXPECT_EQ(rowsAfter, owned) << "the applied filter leaves the owned heroes alone";
  EXPECT_EQ(strangersAfter, 0);
  EXPECT_GT(detailGroups, 0) << "the detail lists the hero's stat groups";
  EXPECT_FALSE(detailTitle.empty());
}

// The family enters with auto-extract on, as the server keeps it: the hero
// panel's equipment-tab bag shows its mark. Turned off from the bag's options
// over the panel, the mark goes out once the server has taken it.
TEST(e2e_field, TheEquipmentTabsBagMarkGoesOutWhenAutoExtractIsTurnedOffFromItsOptions) {
  using J = nlohmann::json;
  // The scenario is built from the named one: its items are copied, the auto-extract setting alone
  // is replaced, and the rest comes through the base entry.
  J items = vorn::test::Scenario::Named("items").Items("game");
  // Thirteen flags, of which only the first is on.
  std::vector<bool> kept(13, false);
  kept[0] = true;
  items["autoExtract"] = {{"active", true}, {"options", kept}};
  const J doc = {{"base", "items"}, {"servers", J::object()}, {"items", {{"game", items}}}};
  vorn::e2e::RoadRun run;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // Both start at the opposite of what is expected, so a phase that never ran cannot pass for a
  // result.
  bool markEntered = false, markAfter = true;
  vorn::e2e::ScreenRoad heroes{.scenario = "items-auto-extract", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    UIPanel_CharacterManage_New* panel = ShownPanel();
    VORN::UIEntry_CharacterInven* bag = panel ? panel->CharacterInven() : nullptr;
    // The bar is null unless the bag itself is live, so the phases can test the bar alone.
    VORN::UIEntry_InventoryGroupInven* bar = Live(bag) ? bag->_groupInven.Get() : nullptr;
    auto* options = vorn::e2e::OpenWindow<VORN::UIPopup_OptionExtract>();
    // The mark is read from whether the bar's animation is enabled. It is a lambda because phases
    // 1 and 4 both need its state at the moment they ask.
    const auto mark = [&] { return bar && bar->_animAutoExtract && bar->_animAutoExtract->enabled(); };
    switch (road.phase) {
      case 0:
        OpenTheHeroPanel(road, panel, now);
        return false;
      case 1:
        road.waited = "the equipment tab's bag";
        if (Live(bar)) {
          // Read as soon as the bar is there, before the options are opened, so it shows the
          // setting the family entered with.
          markEntered = mark();
          road.Next(now);
        } else if (panel) {
          road.Tapped(panel->TglEquipTab(), now);
        }
        return false;
      case 2:
        road.waited = "the bag's auto-extract options";
        if (options) road.Next(now);
        else if (bar) road.Tapped(bar->_btnAutoExtractOption.Get(), now);
        return false;
      case 3:
        road.waited = "auto-extract turned off and the options closed";
        // Phase 2 ended with the options open, so finding them gone here means they were closed
        // again. Before that, the off choice is tapped until it is on, and only then the close
        // button, which keeps the window from closing with the setting unchanged.
        if (!options) road.Next(now);
        else if (!options->_tglAutoExtractNotUse->isOn()) road.Tapped(options->_tglAutoExtractNotUse.Get(), now);
        else road.Tapped(options->_btnClose.Get(), now);
        return false;
      case 4:
        road.waited = "the bag's mark gone out";
        markAfter = mark();
        if (!markAfter) road.Next(now);
        return false;
      default: return true;
    }
  };
  run = heroes.Play(road, step);
  ASSERT_TRUE(heroes.Done(run, road, 5)) << heroes.Story(run, road);
  EXPECT_TRUE(markEntered) << "the mark of the setting the entry brought";
  EXPECT_FALSE(markAfter);
}

// The hero panel's equipment tab shows the bag with its command bar; the
// bar's quick-slot button opens the quick-slot editor, whose close button
// puts the bag back in its own mode.
TEST(e2e_field, TheEquipmentTabsQuickSlotButtonOpensTheEditorAndItsCloseBringsTheBagBack) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool editorShown = false, barBack = false;
  std::vector<bool> slotsReached;
  vorn::e2e::ScreenRoad heroes{.scenario = "hero-growth", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    UIPanel_CharacterManage_New* panel = ShownPanel();
    VORN::UIEntry_CharacterInven* bag = panel ? panel->CharacterInven() : nullptr;
    VORN::UIEntry_InventoryGroupInven* bar = Live(bag) ? bag->_groupInven.Get() : nullptr;
    VORN::UIEntry_InventoryQuickSlot* editor = Live(bag) ? bag->_quickSlot.Get() : nullptr;
    switch (road.phase) {
      case 0:
        OpenTheHeroPanel(road, panel, now);
        return false;
      case 1:
        road.waited = "the equipment tab's bag";
        if (Live(bar)) road.Next(now);
        else if (panel) road.Tapped(panel->TglEquipTab(), now);
        return false;
      case 2:
        road.waited = "the quick-slot editor";
        if (Live(editor)) {
          // The first entry is the editor's first page. If it is not live, no slot is tested, and
          // the comparison of the slots fails along with the check on the page.
          editorShown = Live(editor->_slotParents[0].Get());
          // Each slot of the page takes its own finger: none lies over another.
          if (editorShown)
            for (const auto& slot : editor->_slotParents[0]->_itemSlots) {
              // Asks where a finger on the button would land, without pressing it. A missing slot
              // or button counts as not reached and still takes its place in the list.
              const bool reached = slot && slot->_btnSelect &&
                                   engine::UITestDriver::LandingOf(slot->_btnSelect->gameObject()).reaches;
              slotsReached.push_back(reached);
            }
          road.Next(now);
        } else if (Live(bar)) {
          road.Tapped(bar->_btnQuickSlot.Get(), now);
        }
        return false;
      case 3:
        road.waited = "the bag's bar again";
        // All three are needed: the editor gone, the bar back, and the quick-slot button live on
        // it. Returning true right after Next ends the run in phase 4, the number Done is given.
        if (!Live(editor) && Live(bar) && Live(bar->_btnQuickSlot.Get())) {
          barBack = true;
          road.Next(now);
          return true;
        }
        if (Live(editor)) road.Tapped(editor->_btnClose.Get(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = heroes.Play(road, step);
  ASSERT_TRUE(heroes.Done(run, road, 4)) << heroes.Story(run, road);
  EXPECT_TRUE(editorShown) << "the editor shows its first page";
  // Comparing whole vectors checks the number of slots as well as each one: a page with a slot too
  // few fails even if all the others are reached.
  EXPECT_EQ(slotsReached, std::vector<bool>(VORN::UISlot_InventoryQuickSlot::kSlotCount, true))
      << "every slot of the page can be pressed";
  EXPECT_TRUE(barBack) << "the editor closed, the bag's quick-slot button is there again";
}

// The hero panel's equipment tab breaks items up as the bag does: its bar's
// decomposition button turns the list to choosing, two stacks picked there go
// to the confirmation and the game server's reward; a second choosing is
// cancelled from its own bar, which brings the bag's bar back.
TEST(e2e_field, TheEquipmentTabDecomposesTwoStacksWithTheGameServerAndItsCancelBringsTheBarBack) {
  // The two stacks are known by uid in the selection and in the request, but their cells are
  // looked up by item index: 8000006 is item 2201 and 8000007 is item 2202.
  constexpr uint64_t kCharms = 8000006, kMoreCharms = 8000007;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string confirmation;
  bool rewardShown = false, choosingAgain = false, barBack = false;
  std::vector<uint64_t> picked;
  vorn::e2e::ScreenRoad items{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    UIPanel_CharacterManage_New* panel = ShownPanel();
    VORN::UIEntry_CharacterInven* bag = panel ? panel->CharacterInven() : nullptr;
    VORN::UIEntry_InventoryGroupInven* bar = Live(bag) ? bag->_groupInven.Get() : nullptr;
    VORN::UIEntry_InventoryGroupDecomposition* choosing = Live(bag) ? bag->_groupDecomposition.Get() : nullptr;
    // Gives null when the bag is not live or the item has no cell in view, so a step that finds no
    // cell simply tries again on a later pass.
    const auto cell = [&](int64_t index) -> engine::Component* {
      VORN::UISlot_ItemIcon* c = Live(bag) && bag->_groupList ? bag->_groupList->GetViewItem(index, false) : nullptr;
      return c ? c->BtnSelect() : nullptr;
    };
    // The bag's mode and its choosing bar must agree, so that nothing is tapped halfway through
    // the change from one bar to the other.
    const auto choosingShown = [&] {
      return Live(bag) && bag->Mode() == VORN::eInventoryMode::Character_Decomposition && Live(choosing);
    };
    switch (road.phase) {
      case 0:
        OpenTheHeroPanel(road, panel, now);
        return false;
      case 1:
        road.waited = "the equipment tab's bag";
        if (Live(bar)) road.Next(now);
        else if (panel) road.Tapped(panel->TglEquipTab(), now);
        return false;
      case 2:
        road.waited = "the choosing bar";
        if (choosingShown()) road.Next(now);
        else if (Live(bar)) road.Tapped(bar->_btnDecomposition.Get(), now);
        return false;
      case 3: {
        road.waited = "both stacks chosen";
        if (!choosingShown()) return false;
        // Multiple selection has to be on before the first stack is tapped, as the test needs both
        // stacks chosen together.
        if (!choosing->IsMultiSelected()) {
          road.Tapped(choosing->_tglMultipleSelection.Get(), now);
          return false;
        }
        // The bag's selection, not the outcome of a tap, decides what comes next. The second stack
        // is tapped only when the first is in the selection, which gives the fixed order that is
        // checked at the end.
        const auto has = [&](uint64_t uid) {
          return std::any_of(bag->SelectedItems().begin(), bag->SelectedItems().end(),
                             [uid](const auto& i) { return i && i->Uid() == uid; });
        };
        if (!has(kCharms)) {
          road.Tapped(cell(2201), now);
        } else if (!has(kMoreCharms)) {
          road.Tapped(cell(2202), now);
        } else {
          // This branch runs again until the button's tap goes through, so the list is emptied
          // first; otherwise the same uids would be added on each pass.
          picked.clear();
          for (const auto& i : bag->SelectedItems()) picked.push_back(i->Uid());
          if (road.Tapped(choosing->_btnDecomposition.Get(), now)) road.Next(now);
        }
        return false;
      }
      case 4: {
        road.waited = "the confirmation";
        auto* popup = vorn::e2e::OpenWindow<VORN::UIPopup_Decomposition>();
        // The popup can be open before its rows are made, and the expected amount is read from the
        // first row.
        if (!popup || popup->_scrollRect->ViewItemList().empty()) return false;
        if (auto* row = dynamic_cast<VORN::UISlot_ItemDecompositionList*>(popup->_scrollRect->ViewItemList()[0].Get()))
          confirmation = vorn::client::LabelText(row->_txtAcquireCnt.Get());
        if (road.Tapped(popup->_btnDecomposition.Get(), now)) road.Next(now);
        return false;
      }
      case 5: {
        road.waited = "the reward";
        auto* reward = vorn::e2e::OpenWindow<VORN::UIPopup_DecompositionReward>();
        // The reward counts only when the confirmation has closed, so the next phase has a single
        // window to send away.
        if (!reward || vorn::e2e::OpenWindow<VORN::UIPopup_Decomposition>()) return false;
        rewardShown = true;
        road.Next(now);
        return false;
      }
      case 6:
        road.waited = "the reward closed, choosing again";
        // The back key goes to the reward until it is gone. Only then is the bag's bar used again.
        if (auto* reward = vorn::e2e::OpenWindow<VORN::UIPopup_DecompositionReward>()) {
          road.BackKey(now, reward);
          return false;
        }
        if (choosingShown()) {
          choosingAgain = true;
          road.Next(now);
        } else if (Live(bar)) {
          road.Tapped(bar->_btnDecomposition.Get(), now);
        }
        return false;
      case 7:
        road.waited = "the bag's bar after the cancel";
        // The mode, the bag's own bar and the absence of the choosing bar are all checked, so a
        // cancel that undid only part of the change is not taken for a full one.
        if (Live(bag) && bag->Mode() == VORN::eInventoryMode::Character && Live(bar) && !Live(choosing)) {
          barBack = true;
          road.Next(now);
          return true;
        }
        if (choosingShown()) road.Tapped(choosing->_btnCancel.Get(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = items.Play(road, step);
  ASSERT_TRUE(items.Done(run, road, 8)) << items.Story(run, road);
  EXPECT_EQ(picked, (std::vector<uint64_t>{kCharms, kMoreCharms})) << "in the order they were chosen";
  // The range is the sum over both stacks: (5 + 3) x 1 = 8 at the least and (5 + 3) x 2 = 16 at
  // the most.
  EXPECT_EQ(confirmation, "8~16") << "stacks of 5 and 3 at one to two dust each";
  EXPECT_TRUE(rewardShown);
  EXPECT_TRUE(choosingAgain);
  EXPECT_TRUE(barBack);
  std::vector<std::string> heard;
  // The whole list of these requests is compared, so the check also shows that the second
  // choosing, which was cancelled, sent none.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemExtract"; }))
    heard.push_back(e.fields);
  EXPECT_EQ(heard, std::vector<std::string>{"sNetSend_ItemExtract { ItemList: [sNetItemInfo_Base { ItemUid: 8000006, "
                                            "ItemIdx: 2201, SellCount: 5 }, sNetItemInfo_Base { ItemUid: 8000007, "
                                            "ItemIdx: 2202, SellCount: 3 }] }"})
      << run.peers;
}

// The equipment tab wears and takes off through the item tooltip: the
// sword picked in the tab's bag is worn by its tooltip's button, the worn
// sword picked in the equipment pane opens its tooltip there, and that
// tooltip's button takes it off again; the game server hears both.
TEST(e2e_field, TheEquipmentTabsPaneOpensTheWornSwordsTooltipWhichTakesItOff) {
  constexpr uint64_t kSword = 8000001;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string offLabel;
  vorn::e2e::ScreenRoad items{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    UIPanel_CharacterManage_New* panel = ShownPanel();
    VORN::UIEntry_CharacterInven* bag = panel ? panel->CharacterInven() : nullptr;
    VORN::UIEntry_InventoryGroupInven* bar = Live(bag) ? bag->_groupInven.Get() : nullptr;
    VORN::UIEntry_InventoryGroupWeapon* pane = panel && panel->_charInfo ? panel->_charInfo->_charWeapon.Get() : nullptr;
    auto* tooltip = vorn::e2e::OpenWindow<VORN::UIPopup_ItemTooltip_New>();
    // Null without a tooltip, without its info or without an item. The buttons depend on it, so
    // non-null buttons mean that an item is shown too.
    const auto shown = tooltip && tooltip->Info() ? tooltip->Info()->ItemData() : nullptr;
    VORN::UIEntry_ItemTooltipGroupBtn* buttons = shown ? tooltip->Info()->_groupBtn.Get() : nullptr;
    // The pane's slot that shows the sword, none while it is not worn.
    const auto wornSlot = [&]() -> VORN::UISlot_ItemIcon* {
      // The slot is found by the sword's uid, so another item worn in the pane is not mistaken for
      // it. It is looked up afresh on each call, since wearing and taking off change the result.
      if (!Live(pane)) return nullptr;
      for (const auto& slot : pane->_slotEquipItems)
        if (slot && Live(slot.Get()) && slot->ItemData() && slot->ItemData()->Uid() == kSword) return slot.Get();
      return nullptr;
    };
    const auto bagCell = [&]() -> engine::Component* {
      // The cell is found by item index, and the uid is then compared, because another sword of
      // the same kind would have the same index.
      VORN::UISlot_ItemIcon* c = Live(bag) && bag->_groupList ? bag->_groupList->GetViewItem(1101, false) : nullptr;
      return c && c->ItemData() && c->ItemData()->Uid() == kSword ? c->BtnSelect() : nullptr;
    };
    switch (road.phase) {
      case 0:
        OpenTheHeroPanel(road, panel, now);
        return false;
      case 1:
        road.waited = "the equipment tab's bag";
        if (Live(bar)) road.Next(now);
        else if (panel) road.Tapped(panel->TglEquipTab(), now);
        return false;
      case 2:
        road.waited = "the sword worn from its tooltip in the tab's bag";
        // Worn and with the tooltip closed, the sword is done with here; the closed tooltip
        // matters because the next phase must open one from the pane. Otherwise an open tooltip of
        // the sword gets its button tapped, and with no tooltip the bag's cell is tapped.
        if (wornSlot() && !tooltip) road.Next(now);
        else if (shown && shown->Uid() == kSword && buttons) road.Tapped(buttons->BtnApply(), now);
        else if (!tooltip) road.Tapped(bagCell(), now);
        return false;
      case 3:
        road.waited = "the worn sword's tooltip from the equipment pane";
        // The equipped flag is part of the test, so the label is read from a tooltip that offers
        // to take the sword off and not from one that offers to wear it.
        if (shown && shown->Uid() == kSword && shown->IsEquipped && buttons) {
          offLabel = vorn::client::LabelText(buttons->_txtApplyTitle.Get());
          road.Next(now);
        } else if (!tooltip && wornSlot()) {
          road.Tapped(wornSlot()->BtnSelect(), now);
        }
        return false;
      // This default branch does the work of phase 4. Its Next makes the phase 5, which Done asks
      // for, and the run ends on the same pass.
      default:
        road.waited = "the sword taken off by the tooltip, back in the tab's bag";
        // The pane without the sword is not enough: its cell must be back in the bag and the
        // tooltip closed.
        if (!wornSlot() && !tooltip && bagCell()) {
          road.Next(now);
          return true;
        }
        if (buttons && shown && shown->IsEquipped) road.Tapped(buttons->BtnApply(), now);
        return false;
    }
  };
  const vorn::e2e::RoadRun run = items.Play(road, step);
  ASSERT_TRUE(items.Done(run, road, 5)) << items.Story(run, road);
  EXPECT_NE(offLabel.find("UI_INVEN_LIFT_EQUIP_BUTTON"), std::string::npos) << offLabel;
  const auto worn = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemEquip"; });
  const auto off = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemUnEquip"; });
  // One request of each kind, so no tap was sent twice. Stopping here when there is none also
  // keeps off[0] below within its bounds.
  ASSERT_EQ(worn.size(), 1u) << run.peers;
  ASSERT_EQ(off.size(), 1u) << run.peers;
  EXPECT_NE(off[0].fields.find("ItemUid: [8000001]"), std::string::npos) << off[0].fields;
  EXPECT_EQ(off[0].outcome.find("refused"), std::string::npos) << off[0].outcome;
}

// The drop menu's hero rotation: the rotation running on the family's world
// lists its heroes and names its bonus.
TEST(e2e_field, TheDropMenusRotationListsTheHeroesOfTheRunningRotation) {
  // There is only one phase, so no switch: the step presses the menu until the window opens, then
  // waits for a row with heroes.
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<int64_t> heroes;
  std::string ability;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    road.waited = "the rotation from the drop menu";
    if (!vorn::client::FieldSettled()) return false;
    auto* rotation = vorn::e2e::OpenWindow<VORN::UIPopup_RotationCharacter>();
    if (!rotation) {
      vorn::e2e::PressMenu(road, Menu::RotationCharacter, now);
      return false;
    }
    road.waited = "the rotation's row";
    if (!rotation->_scroll) return false;
    for (const auto& cell : rotation->_scroll->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_RotationCharacter*>(cell.Get()); row && Live(row)) {
        // Slots that are hidden or have no positive index are left out. The list cannot collect
        // the same heroes twice over several passes, because the first pass that finds any ends
        // the run.
        for (const auto& slot : row->_charSlots)
          if (slot && Live(slot.Get()) && slot->Index() > 0) heroes.push_back(slot->Index());
        ability = Text(row->_txtAbility.Get());
      }
    // The window may be open before its rows are filled, so an empty result means trying again on
    // the next pass.
    if (heroes.empty()) return false;
    road.Next(now);
    return true;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_EQ(heroes, (std::vector<int64_t>{1001, 1002}));
  EXPECT_FALSE(ability.empty()) << "the rotation's bonus";
}

}  // namespace
