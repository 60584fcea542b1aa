// The bag in the booted client on the field, against the game peer's item
// model: the player opens the inventory from the field menu, equips a sword
// from its tooltip, lets auto-equip swap in the better sword and put on the
// ring, takes everything off again, and breaks two stacks of charms into
// dust. The game server keeps the bag and the worn items and answers from
// them, so each step shows what the server made of the last.
#include <unistd.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "runtime/DateTime.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "apps/vorn-client/ItemPresses.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/inventory/UIPopup_ExtensionInventorySlot.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "shell/UISettings.h"
#include "ui/framework/UIItemTooltipRows.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/items/tooltip/UIEntry_SetItemTooltip.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"
#include "ui/screens/options/OptionWindows.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;
using Menu = runmain::eMenuButton;

constexpr uint64_t kKnight = 7000001;
constexpr uint64_t kSword = 8000001, kSteelSword = 8000002, kRing = 8000003;
constexpr uint64_t kCharms = 8000006, kMoreCharms = 8000007;

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

std::string Text(const engine::Component* label) {
  if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
  return {};
}

template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Buttons take a press only some time after the last one: a second apart.
struct Presser : vorn::client::PressPhases {
  bool Tap(engine::Component* widget, double now) { return Tapped(widget, now); }
  bool OpenBag(double now) { return vorn::client::OpenBag(*this, now); }
};

// The knight's worn item uids by slot order, none when nothing is worn.
std::vector<uint64_t> Worn() {
  std::vector<uint64_t> out;
  auto* dm = DataManager::inst();
  const auto knight = dm ? dm->GetHaveCharacterData(kKnight) : nullptr;
  if (!knight) return out;
  for (const auto& [slot, item] : knight->EquipItemDatas())
    if (item) out.push_back(item->Uid());
  std::sort(out.begin(), out.end());
  return out;
}

// The result the peer's log gives a reply ("...{ Result: SUCCESS, ..."), empty for none.
std::string ReplyResult(const std::string& outcome) {
  const size_t at = outcome.find("Result: ");
  if (at == std::string::npos) return {};
  const size_t from = at + 8;
  return outcome.substr(from, outcome.find_first_of(",} ", from) - from);
}

bool InBag(uint64_t uid) {
  auto* dm = DataManager::inst();
  return dm && dm->inventoryData().GetInvenItem(uid) != nullptr;
}

std::shared_ptr<cItemData> BagItem(uint64_t uid) {
  auto* dm = DataManager::inst();
  return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
}

int64_t Vis() {
  auto* dm = DataManager::inst();
  return dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
}

// Where a road script stands: its phase, since when, and what it waits for.
struct Steps : vorn::client::PressPhases {
  Steps() { waited = "the field"; }
  std::string failure;
  bool Tap(engine::Component* widget, double now) { return Tapped(widget, now); }
  // True once a phase has waited 20 s, with the failure noted.
  bool TimedOut(double now) {
    if (phase == 0 || now <= phaseAt + 20) return false;
    failure = "phase " + std::to_string(phase) + " timed out";
    return true;
  }
  // Phases 0 to 2 of a road from the bag (the player's own presses).
  bool ThroughTooltip(double now, const std::function<bool(const cItemData&)>& pick,
                      engine::Ref<UIButtonColor> UIEntry_ItemTooltipGroupBtn::*button, bool opened) {
    return vorn::client::ThroughTooltip(*this, now, pick, button, opened);
  }
  // Runs the player's first refine (phases 0 to 5) as these steps' own; once
  // it is done the case's own phases start at 6. Meanwhile it holds what the
  // road's step returns (true ends the road on a phase timed out); nothing
  // once the case's own phases run. `done` runs once, as the refine ends.
  std::optional<bool> FirstRefine(vorn::client::RefinePresses& first, double now,
                                  const std::function<void()>& done = {}) {
    if (phase >= 6) return std::nullopt;
    phase = std::min(first.phase, 5);
    phaseAt = first.phaseAt;
    waited = first.waited;
    if (TimedOut(now)) return true;
    if (!first.Step(now)) return false;
    if (done) done();
    phase = 6;
    phaseAt = now;
    pressedAt = first.pressedAt;
    return std::nullopt;
  }
  // Taps the cell of `uid` among a list's visible cells.
  template <class List>
  void TapCell(List* list, uint64_t uid, double now) {
    if (!list) return;
    for (const auto& slot : list->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
      if (cell && cell->ItemData() && cell->ItemData()->Uid() == uid) Tap(cell->BtnSelect(), now);
    }
  }
};

bool IndexIs(const cItemData& item, int64_t index) { return item.Index() == index; }

// A fresh folder for a road's client.
fs::path RoadDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  return dir;
}

// Plays `scenario` with the script and removes the road's folder.
vorn::e2e::RoadRun Play(const char* scenario, const std::string& name, vorn::e2e::Script& script) {
  const fs::path dir = RoadDir(name);
  vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named(scenario), {true, nullptr}, dir,
                                               VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  return run;
}

// What the game server heard of `request`, in order; each must have been
// taken, not refused.
std::vector<std::string> Heard(const vorn::e2e::RoadRun& run, const std::string& request,
                               std::vector<std::string>* results = nullptr) {
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == request) {
      heard.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
      if (results) results->push_back(ReplyResult(e.outcome));
    }
  return heard;
}

TEST(e2e_field, TheBagEquipsAutoEquipsTakesOffAndDecomposesAgainstTheGameServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-items-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", confirmation, autoLabel;
  bool rewardShown = false, backInInventory = false, dustInBag = false;
  // The old sword's tooltip with the steel one worn: its compare link (and the
  // comparison's close), then its description.
  int look = 0;
  uint64_t compared = 0;
  bool compareLinkShown = false, compareClosed = false, described = false;
  vorn::e2e::Script script;
  Presser presser;
  vorn::client::EquipPresses equip(kKnight, kSword, 1101);
  vorn::client::DecomposePresses decompose(kCharms, 2201, kMoreCharms, 2202);
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out (tooltip step " + std::to_string(look) + (tooltip ? ", tooltip open" : "") + (bag ? ", bag shown" : "") + ")";
      return true;
    }
    switch (phase) {
      case 0:
      case 1:
      case 2:
        // The player's own presses: the sword's cell, its tooltip, its equip button.
        waited = equip.waited;
        presser.pressedAt = equip.pressedAt;
        if (equip.Step(now)) {
          phase = 3;
          phaseAt = now;
        } else {
          phase = std::min(equip.phase, 2);
          phaseAt = equip.phaseAt;
        }
        return false;
      case 3:
        waited = "the sword worn and the tooltip closed";
        if (tooltip || Worn() != std::vector<uint64_t>{kSword} || !bag) return false;
        autoLabel = Text(bag->_groupInven->_txtAutoEquip.Get());
        if (tap(bag->_groupInven->_btnAutoEquip.Get(), now)) next(now);
        return false;
      case 4:
        waited = "the steel sword and the ring worn";
        // Over the bag the tooltip hides it: the tooltip's own steps come first.
        if (look == 0 && (Worn() != std::vector<uint64_t>{kSteelSword, kRing} || !InBag(kSword) || !bag)) return false;
        if (look == 0 && bag->_groupInven->AutoEquipType() != eInvenAutoEquipBtnType::ALL_LIFT_EQUIP) return false;
        if (look < 3) {
          waited = "the old sword's tooltip compared and described";
          UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
          UIEntry_ItemTooltipGroupRestriction* links = pane ? pane->_groupRestriction.Get() : nullptr;
          const bool onSword = pane && pane->ItemData() && pane->ItemData()->Uid() == kSword;
          if (look == 0) {
            if (onSword) {
              look = 1;
            } else if (!tooltip && bag && bag->_groupList && bag->_groupList->loopVerticalScroll()) {
              for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList())
                if (auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); c && c->ItemData() && c->ItemData()->Uid() == kSword)
                  tap(c->BtnSelect(), now);
            }
          } else if (look == 1 && onSword && links) {
            UIEntry_ItemTooltip_New* other = tooltip->CompareInfo();
            if (compared == 0 && tooltip->IsOpenComparePopup() && other && other->ItemData()) {
              compared = other->ItemData()->Uid();
            } else if (compared != 0 && !tooltip->IsOpenComparePopup()) {
              compareClosed = true;
              look = 2;
            } else if (compared != 0) {
              tap(other->_closeBtn.Get(), now);
            } else if (Live(links->_btnCompare.Get())) {
              compareLinkShown = true;
              tap(links->_btnCompare.Get(), now);
            }
          } else if (look == 2 && onSword && links) {
            if (Live(pane->_itemDescription.Get())) {
              described = true;
              look = 3;
            } else if (Live(links->_btnDescription.Get())) {
              tap(links->_btnDescription.Get(), now);
            }
          }
          return false;
        }
        if (tooltip) {
          presser.BackKey(now, tooltip);
          return false;
        }
        if (!bag) return false;
        if (tap(bag->_groupInven->_btnAutoEquip.Get(), now)) next(now);
        return false;
      case 5:
        waited = "everything taken off";
        if (!Worn().empty() || !InBag(kSteelSword) || !InBag(kRing) || !bag) return false;
        decompose.pressedAt = presser.pressedAt;
        next(now);
        return false;
      case 6:
      case 7:
      case 8:
        // The player's own presses: decomposition mode, both stacks, the confirmation, the reward.
        waited = decompose.waited;
        if (decompose.Step(now)) {
          confirmation = decompose.confirmation();
          rewardShown = decompose.rewardShown();
          backInInventory = decompose.backInInventory();
          phase = 9;
          phaseAt = now;
        } else {
          phase = 6 + std::clamp(decompose.phase - 2, 0, 2);
          phaseAt = std::max(phaseAt, decompose.phaseAt);
        }
        return false;
      default: {
        // The dust the server made arrives in its own push.
        auto* dm = DataManager::inst();
        dustInBag = dm && dm->inventoryData().GetInvenItem(9000000) != nullptr;
        return dustInBag || now > phaseAt + 5;
      }
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("items"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 9)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(autoLabel, "UI_INVEN_AUTOMATIC_INSTALLATION") << "a better sword in the bag offers auto-equip";
  EXPECT_TRUE(compareLinkShown) << "a sword in the bag with another worn offers the comparison";
  EXPECT_EQ(compared, kSteelSword) << "the comparison shows the worn sword";
  EXPECT_TRUE(compareClosed) << "the worn sword's own close button puts the comparison away";
  EXPECT_TRUE(described) << "the description link opens the item's description";
  EXPECT_EQ(confirmation, "8~16") << "stacks of 5 and 3 at one to two dust each";
  EXPECT_TRUE(rewardShown);
  EXPECT_TRUE(backInInventory) << "the window is back in inventory mode";
  EXPECT_TRUE(dustInBag) << "the server's new dust reached the bag";
  EXPECT_FALSE(InBag(kCharms) || InBag(kMoreCharms));
  // What the game server heard of the bag, in order, and what it answered.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Item", 0) == 0) heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ItemEquip sNetSend_ItemEquip { CharUid: 7000001, ItemUid: [8000001] }",
      "ItemSwap sNetSend_ItemSwap { CharUid: 7000001, ItemUid: [8000002] }",
      "ItemEquip sNetSend_ItemEquip { CharUid: 7000001, ItemUid: [8000003] }",
      "ItemUnEquip sNetSend_ItemUnEquip { CharUid: 7000001, ItemUid: [8000002, 8000003] }",
      "ItemExtract sNetSend_ItemExtract { ItemList: [sNetItemInfo_Base { ItemUid: 8000006, ItemIdx: 2201, SellCount: 5 }, "
      "sNetItemInfo_Base { ItemUid: 8000007, ItemIdx: 2202, SellCount: 3 }] }",
  };
  EXPECT_EQ(heard, expected) << run.peers;
  for (const auto& e : run.peerEntries) {
    if (e.server == "game" && e.request.rfind("Item", 0) == 0) {
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.request << ": " << e.outcome;
    }
  }
}

// The bag from the field menu, until its buttons (`group`) show.
void OpenTheBag(vorn::e2e::RoadPhases& road, const UIEntry_InventoryGroupInven* group, double now) {
  road.waited = "the bag from the field menu";
  if (!vorn::client::FieldSettled()) return;
  if (group) road.Next(now);
  else vorn::e2e::PressMenu(road, runmain::eMenuButton::InventoryMain, now);
}

// The sword's lock, pressed in its tooltip: the game server hears the lock
// of the bag's sword, and the tooltip's lock shows closed only once the
// server has answered.
TEST(e2e_field, TheTooltipsLockAsksTheServerAndShowsTheSwordLocked) {
  using J = nlohmann::json;
  const J doc = {{"base", "items"},
                 {"servers", {{"game", {{"ItemLock", {{{"reply", {{"Result", "SUCCESS"}, {"IsLock", true}}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool openBefore = false, lockedAfter = false, itemLocked = false;
  vorn::e2e::ScreenRoad bagRoad{.scenario = "items-lock", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    UIEntry_Lock* lock = pane && pane->_groupBasic ? pane->_groupBasic->_entryLock.Get() : nullptr;
    const bool onSword = pane && pane->ItemData() && pane->ItemData()->Uid() == kSword;
    switch (road.phase) {
      case 0:
        OpenTheBag(road, bag ? bag->_groupInven.Get() : nullptr, now);
        return false;
      case 1:
        road.waited = "the sword's tooltip";
        if (onSword && lock) {
          openBefore = vorn::client::Live(lock->_imgOffIcon.Get()) && !vorn::client::Live(lock->_imgOnIcon.Get());
          road.Next(now);
        } else if (!tooltip && bag && bag->_groupList && bag->_groupList->loopVerticalScroll()) {
          for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList())
            if (auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); c && c->ItemData() && c->ItemData()->Uid() == kSword)
              road.Tapped(c->BtnSelect(), now);
        }
        return false;
      case 2:
        road.waited = "the lock pressed, until it shows closed";
        if (!onSword || !lock) return false;
        if (vorn::client::Live(lock->_imgOnIcon.Get())) {
          lockedAfter = !vorn::client::Live(lock->_imgOffIcon.Get());
          itemLocked = pane->ItemData()->IsLocked();
          road.Next(now);
          return true;
        }
        road.Tapped(lock->_btnLock.Get(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 3)) << bagRoad.Story(run, road);
  EXPECT_TRUE(openBefore) << "the sword shows open before";
  EXPECT_TRUE(lockedAfter);
  EXPECT_TRUE(itemLocked);
  const auto locks = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemLock"; });
  ASSERT_EQ(locks.size(), 1u) << run.peers;
  EXPECT_NE(locks[0].fields.find("ItemUid: " + std::to_string(kSword)), std::string::npos) << locks[0].fields;
  EXPECT_NE(locks[0].fields.find("IsLock: true"), std::string::npos) << locks[0].fields;
}

// Two hero artifacts in the bag, one the leader's own hero's and one
// another hero's: each tooltip names the artifact's skill with its artifact
// text, in the own hero's colours for the first and in the others' for the
// second.
TEST(e2e_field, TheArtifactsTooltipNamesItsSkillInTheOwnHerosColoursOrTheOthers) {
  constexpr uint64_t kOwn = 8000021, kOther = 8000022;
  struct Line {
    bool shown = false;
    std::string name, text;
    engine::Color nameColour, textColour;
  };
  std::map<uint64_t, Line> seen;
  std::vector<uint64_t> listed;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    const uint64_t on = pane && pane->ItemData() ? pane->ItemData()->Uid() : 0;
    // The artifact's tooltip, tapped open from its bag cell.
    const auto read = [&](uint64_t uid) {
      road.waited = "the tooltip of artifact " + std::to_string(uid);
      if (on == uid && pane->_groupInfo && !pane->_groupInfo->_slotArtifactOptions.empty()) {
        const UISlot_ItemArtifactOption* first = pane->_groupInfo->_slotArtifactOptions[0].Get();
        Line& line = seen[uid];
        line.shown = vorn::client::Live(first);
        line.name = vorn::client::LabelText(first->_txtCharSkillName.Get());
        line.text = vorn::client::LabelText(first->_txtSkillOption.Get());
        line.nameColour = first->_txtCharSkillName->color();
        line.textColour = first->_txtSkillOption->color();
        road.Next(now);
      } else if (tooltip) {
        road.BackKey(now, tooltip);
      } else if (bag && bag->_groupList && bag->_groupList->loopVerticalScroll()) {
        // Artifacts have a tab of their own.
        for (const auto& tab : bag->_groupList->Tabs())
          if (tab._filterType == eInventoryFilterType::ARTIFACT && tab._mainTglTap && !tab._mainTglTap->isOn()) {
            road.Tapped(tab._mainTglTap.Get(), now);
            return;
          }
        listed.clear();
        for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList())
          if (auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); c && c->ItemData()) {
            listed.push_back(c->ItemData()->Uid());
            if (c->ItemData()->Uid() == uid) road.Tapped(c->BtnSelect(), now);
          }
      }
    };
    switch (road.phase) {
      case 0:
        OpenTheBag(road, bag ? bag->_groupInven.Get() : nullptr, now);
        return false;
      case 1:
        read(kOwn);
        return false;
      case 2:
        read(kOther);
        return road.phase > 2;
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad bagRoad{
      .scenario = "items-artifacts",
      .json = R"({"base": "items", "patch": "artifact", "servers": {}, "items": {"game": {"capacity": 300,
        "heroes": {"7000001": 1001, "7000002": 1002, "7000003": 1003},
        "bag": [{"uid": 8000001, "item": 1101}, {"uid": 8000021, "item": 1901}, {"uid": 8000022, "item": 1902}]}}})",
      .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 3)) << bagRoad.Story(run, road) << "\nthe bag listed "
                                          << ::testing::PrintToString(listed);
  for (const uint64_t uid : {kOwn, kOther}) {
    const Line& line = seen[uid];
    EXPECT_TRUE(line.shown) << uid;
    EXPECT_EQ(line.name, TableManager::GetLocalizeString("SKILL_7901")) << uid;
    EXPECT_EQ(line.text, TableManager::GetLocalizeString("ARTIFACT_DESC_4990")) << uid;
  }
  EXPECT_EQ(seen[kOwn].nameColour, UISettings::COLOR_ARTIFACT_SAMECHARSKILLTITLE());
  EXPECT_EQ(seen[kOwn].textColour, UISettings::COLOR_ARTIFACT_SAMECHARSKILLOPTION());
  EXPECT_EQ(seen[kOther].nameColour, UISettings::COLOR_ARTIFACT_NONSAMECHARSKILLTITLE());
  EXPECT_EQ(seen[kOther].textColour, UISettings::COLOR_ARTIFACT_NONSAMECHARSKILLOPTION());
}

// The period the game server gives two bag items shows in their tooltips:
// the potion's stack, which runs out in two and a half hours, counts down
// in the colours of an item about to run out; the scout's sword, which
// expires in forty days, shows its last day and hour in the usual colours;
// picked in the quick-slot editor, the potion counts down the same.
TEST(e2e_field, TheBagsTooltipsShowWhenAPotionRunsOutAndASwordExpires) {
  constexpr uint64_t kPotions = 8000005, kScoutSword = 8000004;
  struct Seen {
    std::string text;
    bool runningOut = false, usual = false;
    int64_t end = 0;
  };
  Seen potion, sword, picked;
  eInventoryMode pickedMode = eInventoryMode::None;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  vorn::e2e::ScreenRoad bagRoad{.scenario = "item-period", .content = VORN_CLIENT_CONTENT};
  // Reads the period of `uid`'s tooltip, or taps its cell while none shows.
  const auto readPeriod = [&](UIPopup_InventoryMain_New* bag, uint64_t uid, Seen& seen, double now) {
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    if (pane && pane->ItemData() && pane->ItemData()->Uid() == uid) {
      const UIItemPeriodEndTime* period = pane->_periodEndTime.Get();
      if (!Live(period) || !period->_txt || !period->_bg) return false;
      seen.text = Text(period->_txt.Get());
      seen.end = pane->ItemData()->PeriodEndTime();
      seen.runningOut = period->_bg->color() == UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_BG() &&
                        period->_txt->color() == UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_TEXT();
      seen.usual = period->_bg->color() == UISettings::COLOR_REMAIN_TIME_NORMAL_BG() &&
                   period->_txt->color() == UISettings::COLOR_REMAIN_TIME_NORMAL_TEXT();
      return true;
    }
    if (tooltip) {
      // Another item's tooltip: the back key closes it.
      if (road.pressedAt < 0 || now >= road.pressedAt + 1) {
        engine::UITestDriver::Back();
        road.pressedAt = now;
      }
      return false;
    }
    UILoopVerticalScrollRect* list = bag && bag->_groupList ? bag->_groupList->loopVerticalScroll() : nullptr;
    if (list)
      for (const auto& slot : list->ViewItemList())
        if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); cell && cell->ItemData() && cell->ItemData()->Uid() == uid)
          road.Tapped(cell->BtnSelect(), now);
    return false;
  };
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    switch (road.phase) {
      case 0:
        OpenTheBag(road, bag ? bag->_groupInven.Get() : nullptr, now);
        return false;
      case 1:
        road.waited = "the potion's tooltip with its period";
        if (readPeriod(bag, kPotions, potion, now)) road.Next(now);
        return false;
      case 2:
        road.waited = "the scout's sword's tooltip with its period";
        if (readPeriod(bag, kScoutSword, sword, now)) road.Next(now);
        return false;
      case 3: {
        // The quick-slot editor's pick shows the potion's tooltip in the editor's mode.
        road.waited = "the potion's tooltip from the quick-slot editor";
        UIEntry_InventoryQuickSlot* editor = bag ? bag->_quickSlot.Get() : nullptr;
        if (!Live(editor)) {
          if (Shown<UIPopup_ItemTooltip_New>()) {
            if (road.pressedAt < 0 || now >= road.pressedAt + 1) {
              engine::UITestDriver::Back();
              road.pressedAt = now;
            }
          } else if (bag && bag->_groupInven) {
            road.Tapped(bag->_groupInven->_btnQuickSlot.Get(), now);
          }
          return false;
        }
        if (readPeriod(bag, kPotions, picked, now)) {
          auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
          pickedMode = tooltip && tooltip->Info() ? tooltip->Info()->Mode() : eInventoryMode::None;
          road.Next(now);
          return true;
        }
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 4)) << bagRoad.Story(run, road);
  // A real second or two passes between the server's bag and the tap.
  EXPECT_TRUE(potion.text == "02h 29m left" || potion.text == "02h 28m left") << potion.text;
  EXPECT_TRUE(potion.runningOut) << "under a day left";
  EXPECT_GT(sword.end, 0) << "the server's end of the sword";
  const runtime::DateTime last = runtime::DateTime::FromUnixSeconds(sword.end).ToLocalTime();
  EXPECT_EQ(sword.text, "Until " + std::to_string(last.Year()) + "-" + std::to_string(last.Month()) + "-" +
                            std::to_string(last.Day()) + " " + std::to_string(last.Hour()) + "h");
  EXPECT_TRUE(sword.usual) << "forty days left";
  // Outside the bag's own mode the potion counts down from the same end.
  EXPECT_EQ(pickedMode, eInventoryMode::QuickSlotRegist);
  EXPECT_TRUE(picked.text == "02h 29m left" || picked.text == "02h 28m left") << picked.text;
  EXPECT_TRUE(picked.runningOut);
}

// Ten slots bought for their price: the purchase shows the price of one
// step, its confirm asks the game server for the ten, and the bag's size the
// server answers with shows in the purchase opened again.
TEST(e2e_field, TheBagsSlotPurchaseBuysTenSlotsForItsPrice) {
  using J = nlohmann::json;
  const J doc = {
      {"base", "items"},
      {"patch", "items-extension"},
      {"shop", {{"game", {{"currencies", {{"13", 500}}}}}}},
      {"servers",
       {{"game", {{"InventoryExtension", {{{"reply", {{"Result", "SUCCESS"}, {"ExtensionCount", 10}, {"RemainCount", 310}}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string price, before, after, told;
  vorn::e2e::ScreenRoad bagRoad{.scenario = "items-extension", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    UIEntry_InventoryGroupInven* group = bag ? bag->_groupInven.Get() : nullptr;
    auto* purchase = Shown<UIPopup_ExtensionInventorySlot>();
    switch (road.phase) {
      case 0:
        OpenTheBag(road, group, now);
        return false;
      case 1:
        road.waited = "the slot purchase, confirmed";
        if (purchase) {
          price = Text(purchase->_txtCost.Get());
          before = Text(purchase->_txtCurInvenCnt.Get());
          if (road.Tapped(purchase->_btnConfirm.Get(), now)) road.Next(now);
        } else if (group) {
          road.Tapped(group->_btnExtensionInventory.Get(), now);
        }
        return false;
      case 2:
        road.waited = "the purchase closed with its notice (the strip says \"" + vorn::e2e::StripText() + "\")";
        if (purchase || vorn::e2e::StripText() != TableManager::GetLocalizeString("MSG_INVEN_SLOT_EXPANSION_SUCCESS"))
          return false;
        told = vorn::e2e::StripText();
        road.Next(now);
        return false;
      case 3:
        road.waited = "the purchase again";
        if (purchase) {
          after = Text(purchase->_txtCurInvenCnt.Get());
          road.Next(now);
          return true;
        }
        if (group) road.Tapped(group->_btnExtensionInventory.Get(), now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 4)) << bagRoad.Story(run, road);
  EXPECT_EQ(price, "100");
  EXPECT_EQ(before, "Slots now: 300");
  EXPECT_EQ(after, "Slots now: 310") << "the size the server answered with";
  EXPECT_FALSE(told.empty());
  const auto asked = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "InventoryExtension"; });
  ASSERT_EQ(asked.size(), 1u) << run.peers;
  EXPECT_NE(asked[0].fields.find("10"), std::string::npos) << asked[0].fields;
}

// The bag's own buttons: the slot purchase shows the bag's size and the most
// it may grow to; the auto-extract options show whether extracting is on;
// the hero pane's back costume is hidden and shown again, the button
// swapping each time and the game server told of each.
TEST(e2e_field, TheBagsSlotPurchaseAndAutoExtractOptionsOpenFromItsButtons) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string slots, most;
  bool extractChoice = false;
  std::vector<std::string> backButtons;  // the live one before each tap and at the end
  auto backButton = [](const UIEntry_InventoryGroupWeapon* pane) -> Arvelin::UIButton* {
    if (!pane) return nullptr;
    if (Live(pane->_btnActiveBackCostume.Get())) return pane->_btnActiveBackCostume.Get();
    if (Live(pane->_btnInActiveBackCostume.Get())) return pane->_btnInActiveBackCostume.Get();
    return nullptr;
  };
  auto backName = [](const UIEntry_InventoryGroupWeapon* pane, const Arvelin::UIButton* b) {
    return b == pane->_btnActiveBackCostume.Get() ? "hide" : "show";  // what a tap does
  };
  vorn::e2e::ScreenRoad bagRoad{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    UIEntry_InventoryGroupInven* group = bag ? bag->_groupInven.Get() : nullptr;
    switch (road.phase) {
      case 0:
        OpenTheBag(road, group, now);
        return false;
      case 1:
        road.waited = "the slot purchase read and closed";
        if (auto* purchase = Shown<UIPopup_ExtensionInventorySlot>()) {
          slots = Text(purchase->_txtCurInvenCnt.Get());
          most = Text(purchase->_txtMaxExtensionCnt.Get());
          road.Tapped(purchase->_btnClose.Get(), now);
        } else if (!slots.empty()) {
          road.Next(now);
        } else if (group) {
          road.Tapped(group->_btnExtensionInventory.Get(), now);
        }
        return false;
      case 2:
        road.waited = "the auto-extract options";
        if (auto* extract = Shown<UIPopup_OptionExtract>()) {
          extractChoice = (extract->_tglAutoExtractUse && extract->_tglAutoExtractUse->isOn()) !=
                          (extract->_tglAutoExtractNotUse && extract->_tglAutoExtractNotUse->isOn());
          road.Next(now);
        } else if (group) {
          road.Tapped(group->_btnAutoExtractOption.Get(), now);
        }
        return false;
      case 3:
      case 4: {
        road.waited = "the back costume's button";
        if (auto* extract = Shown<UIPopup_OptionExtract>()) {
          road.Tapped(extract->_btnClose.Get(), now);
          return false;
        }
        UIEntry_InventoryGroupWeapon* pane = bag ? bag->_groupWeapon.Get() : nullptr;
        Arvelin::UIButton* b = backButton(pane);
        if (!b) return false;
        if (backButtons.size() == static_cast<size_t>(road.phase - 3)) {
          if (road.Tapped(b, now)) backButtons.push_back(backName(pane, b));
        } else if (backName(pane, b) != backButtons.back()) {
          road.Next(now);  // the other button in its place
        }
        return false;
      }
      case 5: {
        UIEntry_InventoryGroupWeapon* pane = bag ? bag->_groupWeapon.Get() : nullptr;
        Arvelin::UIButton* b = backButton(pane);
        if (b) backButtons.push_back(backName(pane, b));
        return b != nullptr;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 5)) << bagRoad.Story(run, road);
  EXPECT_EQ(slots, "Slots now: 300") << "the bag's size as the server told it";
  EXPECT_EQ(most, "Up to 400 slots") << "the most the bag may grow to";
  EXPECT_TRUE(extractChoice) << "extracting is either on or off";
  // Each tap puts the other button in its place; two taps, the first again.
  ASSERT_EQ(backButtons.size(), 3u);
  EXPECT_NE(backButtons[0], backButtons[1]);
  EXPECT_EQ(backButtons[2], backButtons[0]);
  const auto told =
      vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "NtfyCharacterBackVisible"; });
  ASSERT_EQ(told.size(), 2u) << run.peers;
  for (size_t i = 0; i < told.size(); ++i) {
    const std::string want = "CharUid: " + std::to_string(kKnight) +
                             (backButtons[i] == "show" ? ", IsVisible: true" : ", IsVisible: false");
    EXPECT_NE(told[i].fields.find(want), std::string::npos) << told[i].fields;
  }
}

// The family enters the world with auto-extract on for weapons and rare
// items, as the server keeps it: the field's and the bag's marks show it
// and the options open on it. The player turns it off and closes the
// options; the server hears the whole setting, the off kept with its
// choices, and once it has taken it both marks go out and the options open
// on "off".
TEST(e2e_field, TheAutoExtractSettingTheServerKeepsShowsInTheBagAndIsTurnedOffFromItsOptions) {
  using J = nlohmann::json;
  J doc = vorn::test::Scenario::Named("items").Items("game");
  std::vector<bool> kept(13, false);
  kept[0] = kept[11] = true;  // weapons, rare items
  doc["autoExtract"] = {{"active", true}, {"options", kept}};
  doc = {{"base", "items"}, {"servers", J::object()}, {"items", {{"game", doc}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  struct Marks {
    bool field = false, bag = false;
  };
  struct Options {
    bool use = false, notUse = false;
    std::vector<bool> lit;
  };
  Marks entered, after;
  Options opened, reopened;
  const auto marks = [](const UIEntry_InventoryGroupInven* group) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    return Marks{hud && hud->_invenAutoExtract && hud->_invenAutoExtract->activeSelf(),
                 group && group->_animAutoExtract && group->_animAutoExtract->enabled()};
  };
  const auto options = [](const UIPopup_OptionExtract& w) {
    Options o{w._tglAutoExtractUse && w._tglAutoExtractUse->isOn(),
              w._tglAutoExtractNotUse && w._tglAutoExtractNotUse->isOn(), {}};
    for (int32_t k = 1; k <= UIPopup_OptionExtract::kOptions; ++k)
      o.lit.push_back(w.OptionToggle(k) && w.OptionToggle(k)->isOn());
    return o;
  };
  vorn::e2e::ScreenRoad bagRoad{.scenario = "items-auto-extract", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    UIEntry_InventoryGroupInven* group = bag ? bag->_groupInven.Get() : nullptr;
    auto* extract = Shown<UIPopup_OptionExtract>();
    switch (road.phase) {
      case 0:
        OpenTheBag(road, group, now);
        if (road.phase == 1) entered = marks(group);
        return false;
      case 1:
        road.waited = "the options as the server kept them";
        if (extract) {
          opened = options(*extract);
          road.Next(now);
        } else if (group) {
          road.Tapped(group->_btnAutoExtractOption.Get(), now);
        }
        return false;
      case 2:
        road.waited = "auto-extract turned off and the options closed";
        if (!extract) road.Next(now);
        else if (!extract->_tglAutoExtractNotUse->isOn()) road.Tapped(extract->_tglAutoExtractNotUse.Get(), now);
        else road.Tapped(extract->_btnClose.Get(), now);
        return false;
      case 3:
        road.waited = "the marks gone out";
        after = marks(group);
        if (!after.field && !after.bag) road.Next(now);
        return false;
      case 4:
        road.waited = "the options again";
        if (extract) {
          reopened = options(*extract);
          road.Next(now);
        } else if (group) {
          road.Tapped(group->_btnAutoExtractOption.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
  ASSERT_TRUE(bagRoad.Done(run, road, 5)) << bagRoad.Story(run, road);
  EXPECT_TRUE(entered.field) << "the field's mark of the setting the entry brought";
  EXPECT_TRUE(entered.bag) << "the bag's mark";
  EXPECT_TRUE(opened.use);
  EXPECT_FALSE(opened.notUse);
  EXPECT_EQ(opened.lit, kept);
  std::vector<std::string> answered;
  const std::vector<std::string> heard = Heard(run, "AutoExtractOption", &answered);
  ASSERT_EQ(heard.size(), 1u) << run.peers;
  EXPECT_EQ(heard[0],
            "sNetSend_AutoExtractOption { AutoExtractInfo: sNetAutoExtract { Active: false, Options: [true, false, "
            "false, false, false, false, false, false, false, false, false, true, false] } }")
      << "off, with the weapons and rare items kept";
  EXPECT_EQ(answered, std::vector<std::string>{"SUCCESS"});
  EXPECT_FALSE(reopened.use);
  EXPECT_TRUE(reopened.notUse);
  EXPECT_EQ(reopened.lit, std::vector<bool>(13, false)) << "off shows no choice lit";
}

// The bag's quick-slot editor: the player picks the potion of the list,
// which shows its tooltip and invites the page's slots; with the tooltip
// closed, a slot's tap puts the potion there with its count;
// a tap on the filled slot asks to empty it and a second tap empties it;
// or the editor's reset empties every slot at once.
TEST(e2e_field, TheBagsQuickSlotEditorPutsThePickedPotionInASlotAndEmptiesItOnTwoTapsOrItsReset) {
  for (const bool byReset : {false, true}) {
    SCOPED_TRACE(byReset ? "the editor's reset" : "two taps on the slot");
    constexpr uint64_t kPotions = 8000005;  // five of potion 2101
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    bool invited = false, confirmAsked = false, emptiedHidden = false;
    int64_t shown = -1, countAfterClear = -1, storedItem = -1;
    std::string count;
    vorn::e2e::ScreenRoad bagRoad{.scenario = "items", .content = VORN_CLIENT_CONTENT};
    const auto step = [&](double now) {
      auto* bag = Shown<UIPopup_InventoryMain_New>();
      UIEntry_InventoryGroupInven* group = bag ? bag->_groupInven.Get() : nullptr;
      UIEntry_InventoryQuickSlot* editor = bag ? bag->_quickSlot.Get() : nullptr;
      UISlot_InventoryQuickSlotItem* first = nullptr;
      if (vorn::client::Live(editor) && editor->_slotParents[0]) first = editor->_slotParents[0]->_itemSlots[0].Get();
      switch (road.phase) {
        case 0:
          OpenTheBag(road, group, now);
          return false;
        case 1:
          road.waited = "the quick-slot editor";
          if (first) road.Next(now);
          else if (group) road.Tapped(group->_btnQuickSlot.Get(), now);
          return false;
        case 2: {
          road.waited = "the slots invited to take the potion";
          if (first->PendingItemIndex() == 2101 && vorn::client::Live(first->_selectNoti.Get())) {
            invited = true;
            road.Next(now);
            return false;
          }
          UILoopVerticalScrollRect* list = bag->_groupList ? bag->_groupList->loopVerticalScroll() : nullptr;
          if (list)
            for (const auto& slot : list->ViewItemList())
              if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
                  cell && cell->ItemData() && cell->ItemData()->Uid() == kPotions)
                road.Tapped(cell->BtnSelect(), now);
          return false;
        }
        case 3:
          road.waited = "the potion in the first slot";
          if (Shown<UIPopup_ItemTooltip_New>()) {
            // The pick opened the potion's tooltip over the editor: the back key closes it.
            if (road.pressedAt < 0 || now >= road.pressedAt + 1) {
              engine::UITestDriver::Back();
              road.pressedAt = now;
            }
            return false;
          }
          if (first->ShownItemIndex() == 2101) {
            shown = first->ShownItemIndex();
            count = Text(first->_txtCount.Get());
            if (DataManager* dm = DataManager::inst())
              storedItem = dm->QuickSlotData().GetQuickSlotDataItemIndex(0, 0);
            road.Next(now);
          } else {
            road.Tapped(first->_btnSelect.Get(), now);
          }
          return false;
        case 4:
          road.waited = byReset ? "the editor's reset pressed" : "the slot asking to be emptied";
          if (byReset) {
            if (road.Tapped(editor->_btnInit.Get(), now)) road.Next(now);
          } else if (vorn::client::Live(first->_clearConfirm.Get())) {
            confirmAsked = first->ShownItemIndex() == 2101;
            road.Next(now);
          } else {
            road.Tapped(first->_btnSelect.Get(), now);
          }
          return false;
        case 5:
          road.waited = "the slot emptied";
          if (first->ShownItemIndex() == 0) {
            emptiedHidden = !vorn::client::Live(first->_imgItem.Get()) && !vorn::client::Live(first->_txtCount.Get());
            if (DataManager* dm = DataManager::inst())
              countAfterClear = dm->QuickSlotData().GetQuickSlotDataItemIndex(0, 0);
            road.Next(now);
            return true;
          }
          if (!byReset) road.Tapped(first->_btnSelect.Get(), now);
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = bagRoad.Play(road, step);
    ASSERT_TRUE(bagRoad.Done(run, road, 6)) << bagRoad.Story(run, road);
    EXPECT_TRUE(invited) << "the picked potion invites the page's slots";
    EXPECT_EQ(shown, 2101);
    EXPECT_EQ(count, "5") << "the slot counts the potions in the bag";
    EXPECT_EQ(storedItem, 2101) << "the family's quick slots keep the potion";
    EXPECT_EQ(confirmAsked, !byReset) << "the first tap on a filled slot only asks";
    EXPECT_EQ(countAfterClear, 0) << "the slot is emptied";
    EXPECT_TRUE(emptiedHidden) << "the emptied slot shows no item and no count";
  }
}

// The refine road: the sword's tooltip opens the refine window, the player
// picks a weapon stone from its list and refines twice; the game server
// refines the sword to the step asked with one stone a step, and the window
// and the bag show what it answered. Then the safe stone on the unsure third
// step: the player agrees to the notice, the server fails the step and keeps
// the sword (362), and the result popup shows the kept sword.
TEST(e2e_field, TheSwordIsRefinedFromItsTooltipWithAStoneAgainstTheGameServer) {
  constexpr uint64_t kStones = 8000008, kSafeStone = 8000009;
  Steps s;
  std::string slotName;
  vorn::e2e::Script script;
  // Picks `uid` from the refine window's material list; true once it is in the slot.
  auto pick = [&](UIPanel_RefineMain* refine, uint64_t uid, double now) {
    if (!refine || !refine->_slotEquipItem->ItemData() || refine->_slotEquipItem->ItemData()->Uid() != kSword)
      return false;
    if (refine->_slotMaterialItem->ItemData() && refine->_slotMaterialItem->ItemData()->Uid() == uid) return true;
    s.TapCell(refine->Inventory()->_materialInvenScrollRect.Get(), uid, now);
    return false;
  };
  // The player's own presses: the tooltip's refine window, the stone, one refine.
  vorn::client::RefinePresses first(kSword, 1101, kStones);
  script.then = [&](double now) {
    auto* refine = Shown<UIPanel_RefineMain>();
    if (const auto led = s.FirstRefine(first, now, [&] {
          EXPECT_EQ(first.stepBefore(), 0);
          slotName = first.slotName();
        }))
      return *led;
    if (s.TimedOut(now)) return true;
    switch (s.phase) {
      case 6: {
        // A press while the last result still plays is let go: press again.
        s.waited = "the sword at step 2 and a second stone used";
        const auto sword = BagItem(kSword);
        const auto stones = BagItem(kStones);
        if (sword && sword->RefineCount() == 2 && stones && stones->StackCount() == 1) {
          s.Next(now);
        } else if (refine) {
          s.Tap(refine->BtnRefine(), now);
        }
        return false;
      }
      case 7:
        s.waited = "the safe stone in the refine window's list";
        if (pick(refine, kSafeStone, now)) s.Next(now);
        return false;
      case 8: {
        s.waited = "the safe stone's notice";
        auto* notice = Shown<UIPopup_Common_Consent>();
        if (notice && notice->_btnAnswers.size() > 2) {
          if (s.Tap(notice->_btnAnswers[2].Get(), now)) s.Next(now);
        } else if (Shown<UIPopup_RefineReward>()) {
          s.Next(now);  // the notice is skipped for today
        } else if (refine) {
          s.Tap(refine->BtnRefine(), now);
        }
        return false;
      }
      case 9: {
        s.waited = "the kept sword in the result popup";
        auto* reward = Shown<UIPopup_RefineReward>();
        if (!reward) return false;
        if (Live(reward->_waitInfo.Get())) {
          s.Tap(reward->_waitInfo->_btnClose.Get(), now);
        } else if (Live(reward->_successInfo.Get()) && reward->_successInfo->_objSafeEfc->activeInHierarchy()) {
          s.Next(now);
        }
        return false;
      }
      case 10: {
        s.waited = "the popup closed with the sword at step 2 and the safe stone used";
        auto* reward = Shown<UIPopup_RefineReward>();
        if (reward) {
          if (Live(reward->_successInfo.Get())) s.Tap(reward->_successInfo->_btnClose.Get(), now);
          return false;
        }
        const auto sword = BagItem(kSword);
        if (sword && sword->RefineCount() == 2 && !BagItem(kSafeStone) && refine) s.Next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("refine", "refine", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 11)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_NE(slotName.find("+1"), std::string::npos) << slotName;
  std::vector<std::string> answered;
  EXPECT_EQ(Heard(run, "ItemRefine", &answered),
            (std::vector<std::string>{
                "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000008, ApplyRefine: 1 }",
                "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000008, ApplyRefine: 2 }",
                "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000009, ApplyRefine: 3 }"}))
      << run.peers;
  EXPECT_EQ(answered, (std::vector<std::string>{"SUCCESS", "SUCCESS", "FAIL_REFINE_SAFE_ITEM"})) << run.peers;
}

// A plain stone past the sword's sure steps: the player agrees to the
// notice, the game server fails the step and destroys the sword, the result
// popup shows the loss, and once it is closed the refine window's sword slot
// is empty and the bag holds no sword.
TEST(e2e_field, APlainStonePastTheSureStepsDestroysTheSwordAndEmptiesTheRefineSlot) {
  constexpr uint64_t kPlainStones = 8000008;
  Steps s;
  bool failureShown = false, slotEmptied = false;
  vorn::e2e::Script script;
  vorn::client::RefinePresses first(kSword, 1101, kPlainStones);
  script.then = [&](double now) {
    auto* refine = Shown<UIPanel_RefineMain>();
    if (const auto led = s.FirstRefine(first, now)) return *led;
    if (s.TimedOut(now)) return true;
    switch (s.phase) {
      case 6: {
        s.waited = "the sword at step 2";
        const auto sword = BagItem(kSword);
        if (sword && sword->RefineCount() == 2) s.Next(now);
        else if (refine) s.Tap(refine->BtnRefine(), now);
        return false;
      }
      case 7: {
        s.waited = "the notice agreed to for the unsure third step";
        auto* notice = Shown<UIPopup_Common_Consent>();
        if (Shown<UIPopup_RefineReward>()) {
          s.Next(now);
        } else if (notice && notice->_btnAnswers.size() > 2) {
          s.Tap(notice->_btnAnswers[2].Get(), now);
        } else if (refine) {
          s.Tap(refine->BtnRefine(), now);
        }
        return false;
      }
      case 8: {
        s.waited = "the loss in the result popup";
        auto* reward = Shown<UIPopup_RefineReward>();
        if (!reward) return false;
        if (Live(reward->_waitInfo.Get())) {
          s.Tap(reward->_waitInfo->_btnClose.Get(), now);
        } else if (Live(reward->_failureInfo.Get())) {
          failureShown = true;
          s.Next(now);
        }
        return false;
      }
      case 9: {
        s.waited = "the popup closed, the sword gone from the slot and the bag";
        if (auto* reward = Shown<UIPopup_RefineReward>()) {
          if (Live(reward->_failureInfo.Get())) s.Tap(reward->_failureInfo->_btnClose.Get(), now);
          return false;
        }
        if (!refine || BagItem(kSword)) return false;
        slotEmptied = !refine->_slotEquipItem->ItemData();
        s.Next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("refine", "refine-destroyed", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 10)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(failureShown);
  EXPECT_TRUE(slotEmptied) << "the refine window still holds the destroyed sword";
  std::vector<std::string> answered;
  Heard(run, "ItemRefine", &answered);
  EXPECT_EQ(answered, (std::vector<std::string>{"SUCCESS", "SUCCESS", "FAIL_REFINE_DESTROY_ITEM"})) << run.peers;
}

constexpr uint64_t kSecondSword = 8000004, kStones = 8000008;

// The registered uids of the multi refine's slots, in slot order.
std::vector<uint64_t> Registered(UIEntry_RefineMulti* m) {
  std::vector<uint64_t> uids;
  for (const auto& slot : m->_multiSlots)
    if (slot && slot->ItemData()) uids.push_back(slot->ItemData()->Uid());
  return uids;
}

// Phases 0 to 5 of a multi refine road (the player's own presses): the first
// sword's refine window from its tooltip, the stones, the multi toggle and
// the second sword from the list; true once both swords are registered.
bool IntoMulti(Steps& s, UIPanel_RefineMain* refine, double now) {
  auto* multi = refine ? refine->_multiRefine.Get() : nullptr;
  if (!s.ThroughTooltip(now, [](const cItemData& i) { return i.Uid() == kSword; },
                        &UIEntry_ItemTooltipGroupBtn::_btnRefine, refine != nullptr))
    return false;
  switch (s.phase) {
    case 3:
      s.waited = "the stone in the refine window's list";
      if (!refine || !refine->_slotEquipItem->ItemData()) return false;
      if (refine->_slotMaterialItem->ItemData() && refine->_slotMaterialItem->ItemData()->Uid() == kStones)
        s.Next(now);
      else
        s.TapCell(refine->Inventory()->_materialInvenScrollRect.Get(), kStones, now);
      return false;
    case 4:
      s.waited = "the multi refine";
      if (multi && Live(multi)) {
        s.Next(now);
      } else if (refine) {
        s.Tap(refine->_tglMultiRefine.Get(), now);
      }
      return false;
    case 5:
      s.waited = "the second sword registered";
      if (!multi) return false;
      if (Registered(multi) == std::vector<uint64_t>{kSword, kSecondSword})
        s.Next(now);
      else
        s.TapCell(refine->Inventory()->_inventoryScrollRect.Get(), kSecondSword, now);
      return false;
    default: return true;
  }
}

// Refined once, the sword is given back by a tap on the refine window's
// sword slot: the slot empties and the sword's cell in the list loses its
// mark; a tap on the cell puts the sword back in the slot, marked again.
TEST(e2e_field, TheRefineWindowsSwordSlotGivesTheSwordBackAndItsCellPutsItBack) {
  constexpr uint64_t kStones = 8000008;
  Steps s;
  bool markedBefore = false, markedAfterRelease = true, markedAfterPick = false, emptied = false;
  const auto swordCell = [](UIPanel_RefineMain* refine) -> UISlot_ItemIcon* {
    auto* list = refine && refine->Inventory() ? refine->Inventory()->_inventoryScrollRect.Get() : nullptr;
    if (!list) return nullptr;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); c && Live(c) && c->ItemData() && c->ItemData()->Uid() == kSword)
        return c;
    return nullptr;
  };
  const auto marked = [](UISlot_ItemIcon* cell) { return cell && cell->_select && cell->_select->activeSelf(); };
  vorn::client::RefinePresses first(kSword, 1101, kStones);
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* refine = Shown<UIPanel_RefineMain>();
    if (const auto led = s.FirstRefine(first, now)) return *led;
    if (s.TimedOut(now)) return true;
    switch (s.phase) {
      case 6:
        s.waited = "the sword's slot emptied by a tap";
        if (!refine) return false;
        // A tooltip the pick opened is put away first.
        if (Shown<UIPopup_ItemTooltip_New>()) {
          if (s.pressedAt < 0 || now >= s.pressedAt + 1) {
            engine::UITestDriver::Back();
            s.pressedAt = now;
          }
        } else if (!refine->_slotEquipItem->ItemData()) {
          emptied = true;
          markedAfterRelease = marked(swordCell(refine));
          s.Next(now);
        } else if (auto* icon = refine->_slotEquipItem->_itemIcon.Get()) {
          markedBefore = marked(swordCell(refine));
          s.Tap(icon->BtnSelect(), now);
        }
        return false;
      case 7:
        s.waited = "the sword back in its slot from its cell";
        if (!refine) return false;
        if (refine->_slotEquipItem->ItemData() && refine->_slotEquipItem->ItemData()->Uid() == kSword) {
          markedAfterPick = marked(swordCell(refine));
          s.Next(now);
        } else if (auto* cell = swordCell(refine)) {
          s.Tap(cell->BtnSelect(), now);
        }
        return false;
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("refine", "refine-release", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 8)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(markedBefore) << "the slotted sword's cell is marked";
  EXPECT_TRUE(emptied);
  EXPECT_FALSE(markedAfterRelease) << "given back, its mark goes";
  EXPECT_TRUE(markedAfterPick) << "picked again, marked again";
}

// The multi refine road: from the first sword's refine window the player
// picks the stone, turns to the multi refine, registers the second sword
// beside the first and aims both at step 2, below the safe step, and reads
// the odds from the odds button; the game
// server takes each to step 2 in one request, a stone and the price a step,
// and the bag and the purse show it. Then the window's own ways of putting
// items and stones in and out: a look at a slot's item, a slot let go, the
// reset, the same-items button, the stones out of their slot and back, a
// target past the safe step, which warns first, and the way back to the
// single refine with what the multi slots held.
TEST(e2e_field, TwoSwordsAreRefinedTogetherToOneStepAgainstTheGameServer) {
  Steps s;
  int64_t visBefore = 0, visAfter = 0;
  std::string oddsMaterial, oddsOneStep, highNotice;
  uint64_t slotTooltip = 0;
  std::vector<uint64_t> registeredBack;
  bool stonesLetGo = false;
  int32_t highTarget = 0;
  vorn::e2e::Script script;
  auto registered = Registered;
  script.then = [&](double now) {
    auto* refine = Shown<UIPanel_RefineMain>();
    auto* multi = refine ? refine->_multiRefine.Get() : nullptr;
    if (s.TimedOut(now)) return true;
    if (!IntoMulti(s, refine, now)) return false;
    switch (s.phase) {
      case 6:
        s.waited = "step 2 aimed at";
        if (multi && multi->RefineType() == eRefineType::MULTI_AUTO && multi->_btnRefine->interactable()) {
          s.Next(now);
        } else if (multi) {
          s.Tap(multi->_btnSections[1].Get(), now);
        }
        return false;
      case 7:
        // The odds of the step aimed at, from the odds button; read, then closed.
        s.waited = "the odds popup read and closed";
        if (auto* odds = Shown<UIPopup_RefineProbability>()) {
          if (odds->_txtMaterialName) oddsMaterial = odds->_txtMaterialName->text();
          if (odds->_txtOneStepRate[0]) oddsOneStep = odds->_txtOneStepRate[0]->text();
          s.Tap(odds->_btnClose.Get(), now);
        } else if (!oddsOneStep.empty()) {
          s.Next(now);
        } else if (multi) {
          s.Tap(multi->_btnProbability.Get(), now);
        }
        return false;
      case 8:
        s.waited = "the multi refine press";
        visBefore = Vis();
        if (multi && s.Tap(multi->_btnRefine.Get(), now)) s.Next(now);
        return false;
      case 9: {
        s.waited = "both swords at step 2 and three stones used";
        const auto first = BagItem(kSword), second = BagItem(kSecondSword), stones = BagItem(kStones);
        if (!first || first->RefineCount() != 2 || !second || second->RefineCount() != 2 || !stones ||
            stones->StackCount() != 2 || Vis() == visBefore)
          return false;
        visAfter = Vis();
        s.Next(now);
        return false;
      }
      case 10: {
        // With the select mode off a tap on a registered slot shows the item.
        s.waited = "the select mode off and the first slot's tooltip";
        if (auto* tooltip = Shown<UIPopup_ItemTooltip_New>()) {
          const auto* pane = tooltip->Info();
          if (pane && pane->ItemData()) slotTooltip = pane->ItemData()->Uid();
          if (slotTooltip != 0) s.Next(now);
        } else if (refine && refine->Inventory()->_tglSelectMode->isOn()) {
          s.Tap(refine->Inventory()->_tglSelectMode.Get(), now);
        } else if (multi) {
          s.Tap(multi->_multiSlots[0]->_itemIcon->BtnSelect(), now);
        }
        return false;
      }
      case 11:
        s.waited = "the tooltip closed and the select mode on again";
        if (Shown<UIPopup_ItemTooltip_New>()) {
          if (s.pressedAt < 0 || now >= s.pressedAt + 1) {
            engine::UITestDriver::Back();
            s.pressedAt = now;
          }
        } else if (refine && refine->Inventory()->_tglSelectMode->isOn()) {
          registeredBack = registered(multi);
          s.Next(now);
        } else if (refine) {
          s.Tap(refine->Inventory()->_tglSelectMode.Get(), now);
        }
        return false;
      case 12:
        s.waited = "the second sword's slot let go";
        if (!multi) return false;
        if (registered(multi) == std::vector<uint64_t>{kSword})
          s.Next(now);
        else
          s.Tap(multi->_multiSlots[1]->_itemIcon->BtnSelect(), now);
        return false;
      case 13:
        s.waited = "the slots reset";
        if (!multi) return false;
        if (registered(multi).empty())
          s.Next(now);
        else
          s.Tap(multi->_btnReset.Get(), now);
        return false;
      case 14:
        s.waited = "the first sword picked from the list again";
        if (!multi) return false;
        if (registered(multi) == std::vector<uint64_t>{kSword})
          s.Next(now);
        else
          s.TapCell(refine->Inventory()->_inventoryScrollRect.Get(), kSword, now);
        return false;
      case 15:
        // The other sword of the same kind at the same step joins it.
        s.waited = "the same-items button registering the second sword";
        if (!multi) return false;
        if (registered(multi) == std::vector<uint64_t>{kSword, kSecondSword})
          s.Next(now);
        else
          s.Tap(refine->Inventory()->_btnSameItems.Get(), now);
        return false;
      case 16:
        s.waited = "the stones let go from the material slot";
        if (!multi) return false;
        if (!multi->_materialSlot->ItemData()) {
          stonesLetGo = !multi->_btnRefine->interactable() || multi->ApplyRefineCount() == 0;
          s.Next(now);
        } else {
          s.Tap(multi->_materialSlot->_itemIcon->BtnSelect(), now);
        }
        return false;
      case 17:
        s.waited = "the stones picked from the material list";
        if (!multi) return false;
        if (multi->_materialSlot->ItemData() && multi->_materialSlot->ItemData()->Uid() == kStones)
          s.Next(now);
        else
          s.TapCell(refine->Inventory()->_materialInvenScrollRect.Get(), kStones, now);
        return false;
      case 18: {
        // Past the safe step the window warns before anything is sent.
        s.waited = "the notice of a target past the safe step";
        if (auto* notice = Shown<UIPopup_Common_Consent>()) {
          highNotice = Text(notice->_txtContents.Get());
          for (const auto& b : notice->_btnAnswers)
            if (Live(b.Get()) && s.Tap(b.Get(), now)) break;
        } else if (!highNotice.empty()) {
          highTarget = multi ? multi->ApplyRefineCount() : 0;
          s.Next(now);
        } else if (multi) {
          s.Tap(multi->_btnSections[5].Get(), now);
        }
        return false;
      }
      case 19: {
        // Back to the single refine, the first registered sword and the stones come along.
        s.waited = "the single refine with the first sword and the stones";
        if (!refine) return false;
        const auto equip = refine->_slotEquipItem->ItemData(), stones = refine->_slotMaterialItem->ItemData();
        if (!Live(multi) && equip && equip->Uid() == kSword && stones && stones->Uid() == kStones)
          s.Next(now);
        else
          s.Tap(refine->_tglNomalRefine.Get(), now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("refine-multi", "multi", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 20)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(slotTooltip, kSword) << "the first slot's tap shows its sword";
  EXPECT_EQ(registeredBack, (std::vector<uint64_t>{kSword, kSecondSword})) << "looking lets nothing go";
  EXPECT_TRUE(stonesLetGo) << "without stones there is nothing to refine";
  EXPECT_EQ(highNotice, "UI_POPUP_SAFETY_REIN_OVER_MULTI");
  EXPECT_EQ(highTarget, 6) << "the notice only informs: the target stays chosen";
  EXPECT_FALSE(oddsMaterial.empty()) << "the odds name the stone";
  EXPECT_FALSE(oddsOneStep.empty()) << "and the chance of one step";
  EXPECT_EQ(visBefore - visAfter, 500) << "100 + 200 for the first sword, 200 for the second";
  EXPECT_EQ(Heard(run, "ItemMultiRefine"),
            (std::vector<std::string>{
                "sNetSend_ItemMultiRefine { ItemList: [sNetMultiRefineItemBase { ItemUid: 8000001, CharUid: 0 }, "
                "sNetMultiRefineItemBase { ItemUid: 8000004, CharUid: 0 }], ApplyRefine: 2, ResourceList: [8000008] }"}))
      << run.peers;
}

// The multi refine past the safe step: two swords at the safe step 5 aimed at
// step 7 run as a task, one step a request; each cycle's outcome plays in the
// result popup, which closes when the lowest sword reaches the target, and
// both swords stay registered at step 7 until the player leaves the window.
TEST(e2e_field, TwoSwordsPastTheSafeStepClimbOneStepARequestThroughTheResultPopup) {
  Steps s;
  std::vector<std::string> states;
  std::vector<uint64_t> left;
  bool ranAsTask = false;
  int64_t stonesLeft = -1;
  bool stillMarked = true;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* refine = Shown<UIPanel_RefineMain>();
    auto* multi = refine ? refine->_multiRefine.Get() : nullptr;
    if (s.TimedOut(now)) return true;
    if (!IntoMulti(s, refine, now)) return false;
    if (auto* reward = Shown<UIPopup_RefineReward>(); reward && Live(reward->_multiInfo.Get())) {
      const std::string state = Text(reward->_multiInfo->_txtRefineState.Get());
      if (states.empty() || states.back() != state) states.push_back(state);
    }
    switch (s.phase) {
      case 6:
        s.waited = "step 7 aimed at past the notice";
        if (auto* notice = Shown<UIPopup_Common_Consent>()) {
          for (const auto& b : notice->_btnAnswers)
            if (Live(b.Get()) && s.Tap(b.Get(), now)) break;
        } else if (multi && multi->ApplyRefineCount() == 7 && multi->_btnRefine->interactable()) {
          s.Next(now);
        } else if (multi && multi->ApplyRefineCount() != 7) {
          s.Tap(multi->_btnSections[6].Get(), now);
        }
        return false;
      case 7:
        s.waited = "the multi refine press";
        if (multi && s.Tap(multi->_btnRefine.Get(), now)) s.Next(now);
        return false;
      case 8: {
        s.waited = "both swords at step 7 and the task over";
        if (multi && multi->IsAutoRefining()) ranAsTask = true;
        const auto first = BagItem(kSword), second = BagItem(kSecondSword);
        if (!multi || multi->IsAutoRefining() || Shown<UIPopup_RefineReward>() || !first ||
            first->RefineCount() != 7 || !second || second->RefineCount() != 7)
          return false;
        left = Registered(multi);
        if (const auto stones = BagItem(kStones)) stonesLeft = stones->StackCount();
        s.Next(now);
        return false;
      }
      case 9: {
        // Leaving the window lets the registered swords go: the bag marks neither.
        s.waited = "the refine window left";
        if (refine) {
          if (s.pressedAt < 0 || now >= s.pressedAt + 1) {
            engine::UITestDriver::Back();
            s.pressedAt = now;
          }
          return false;
        }
        const auto first = BagItem(kSword), second = BagItem(kSecondSword);
        stillMarked = (first && first->IsSelected) || (second && second->IsSelected);
        s.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("refine-multi-auto", "multi-auto", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 10)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(ranAsTask) << "a target past the safe step runs as a task";
  EXPECT_NE(std::find(states.begin(), states.end(), "UI_REIN_SUCCESS_TOP"), states.end())
      << "the popup tells of the target reached";
  EXPECT_EQ(left, (std::vector<uint64_t>{kSword, kSecondSword})) << "both swords stay in their slots";
  EXPECT_EQ(stonesLeft, 1) << "a stone a sword a step";
  EXPECT_FALSE(stillMarked) << "the window left, no sword is marked as registered";
  const std::string both =
      "sNetSend_ItemMultiRefine { ItemList: [sNetMultiRefineItemBase { ItemUid: 8000001, CharUid: 0 }, "
      "sNetMultiRefineItemBase { ItemUid: 8000004, CharUid: 0 }], ApplyRefine: ";
  EXPECT_EQ(Heard(run, "ItemMultiRefine"), (std::vector<std::string>{both + "6, ResourceList: [8000008] }",
                                                                     both + "7, ResourceList: [8000008] }"}))
      << run.peers;
}

// The enchant road: the sword's tooltip opens the enchant window on it, the
// player picks an enchant stone and enchants; the game server sets the
// sword's ability to the top of the stone's range for the group's price,
// and the window's gauge, the bag and the purse show it.
TEST(e2e_field, TheSwordIsEnchantedFromItsTooltipAgainstTheGameServer) {
  constexpr uint64_t kStone = 8000010;
  Steps s;
  std::string gaugeText;
  int64_t visBefore = 0, visAfter = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* enchant = Shown<UIPanel_EnchantMain_New>();
    if (s.TimedOut(now)) return true;
    if (!s.ThroughTooltip(now, [](const cItemData& i) { return IndexIs(i, 1101); },
                          &UIEntry_ItemTooltipGroupBtn::_btnEnchant, enchant != nullptr))
      return false;
    switch (s.phase) {
      case 3:
        s.waited = "the stone in the enchant window's list";
        if (!enchant || !enchant->EquipSlotItem() || enchant->EquipSlotItem()->Uid() != kSword) return false;
        if (enchant->MaterialSlotItem() && enchant->MaterialSlotItem()->Uid() == kStone)
          s.Next(now);
        else
          s.TapCell(enchant->_inventory->_materialInvenScrollRect.Get(), kStone, now);
        return false;
      case 4:
        s.waited = "the enchant press";
        visBefore = Vis();
        if (enchant && s.Tap(enchant->BtnEnchant(), now)) s.Next(now);
        return false;
      case 5: {
        s.waited = "the sword's ability and one stone used";
        const auto sword = BagItem(kSword);
        const auto stone = BagItem(kStone);
        const auto& abilities = sword ? sword->EnchantDatas() : nullptr;
        if (!abilities || abilities->empty() || !abilities->at(0) || !stone || stone->StackCount() != 1 ||
            Vis() == visBefore || !enchant)
          return false;
        visAfter = Vis();
        gaugeText = Text(enchant->EnchantInfoView()->_abilitiesValue[0].Get());
        s.Next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("enchant", "enchant", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 6)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(gaugeText, "5") << "the top of the value-1 range";
  EXPECT_EQ(visBefore - visAfter, 50);
  EXPECT_EQ(Heard(run, "ItemEnchant"),
            (std::vector<std::string>{
                "sNetSend_ItemEnchant { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000010 }"}))
      << run.peers;
}

// The enchant window's equipment list takes the equipment the heroes wear
// once its toggle is on: with one of two swords put on the knight from the
// bag, the other's tooltip opens the window on it; the toggle adds the worn
// sword, sorted with the bag's.
TEST(e2e_field, TheEnchantWindowsWornToggleAddsTheSwordTheKnightWears) {
  // The bag's first sword is put on; the other stays in the bag.
  constexpr uint64_t kWorn = kSword, kOther = 8000020;
  vorn::client::EquipPresses equip(kKnight, kWorn, 1101);
  Steps s;
  std::vector<uint64_t> before, after;
  const auto listed = [](UIPanel_EnchantMain_New* enchant) {
    std::vector<uint64_t> uids;
    auto* list = enchant && enchant->_inventory ? enchant->_inventory->_inventoryScrollRect.Get() : nullptr;
    if (!list) return uids;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); c && Live(c) && c->ItemData())
        uids.push_back(c->ItemData()->Uid());
    return uids;
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (equip.phase < vorn::client::EquipPresses::kDone) {
      s.waited = "the other sword put on: " + equip.waited;
      equip.Step(now);
      return now > 120;
    }
    auto* enchant = Shown<UIPanel_EnchantMain_New>();
    if (s.TimedOut(now)) return true;
    if (!s.ThroughTooltip(now, [](const cItemData& i) { return i.Uid() == kOther; },
                          &UIEntry_ItemTooltipGroupBtn::_btnEnchant, enchant != nullptr))
      return false;
    switch (s.phase) {
      case 3:
        s.waited = "the bag's sword listed, the toggle off";
        if (!enchant || !enchant->_inventory || !enchant->_inventory->_tglShowEquipItems ||
            enchant->_inventory->_tglShowEquipItems->isOn() || (before = listed(enchant)).empty())
          return false;
        s.Next(now);
        return false;
      case 4:
        s.waited = "the worn sword listed after the toggle";
        if (!enchant) return false;
        after = listed(enchant);
        if (std::find(after.begin(), after.end(), kWorn) != after.end()) {
          s.Next(now);
          return false;
        }
        s.Tap(enchant->_inventory->_tglShowEquipItems.Get(), now);
        return false;
      default:
        return true;
    }
  };
  const fs::path dir = RoadDir("enchant-worn");
  const nlohmann::json doc = {
      {"base", "enchant"},
      {"servers", nlohmann::json::object()},
      {"items",
       {{"game",
         {{"capacity", 300},
          {"vis", 100000},
          {"heroes", {{"7000001", 1001}, {"7000002", 1002}, {"7000003", 1003}}},
          {"bag",
           {{{"uid", kWorn}, {"item", 1101}},
            {{"uid", kOther}, {"item", 1101}},
            {{"uid", 8000010}, {"item", 2501}, {"stack", 2}}}}}}}}};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "enchant-worn"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 5)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(before, (std::vector<uint64_t>{kOther}));
  EXPECT_EQ(after, (std::vector<uint64_t>{kWorn, kOther})) << "sorted together: one index, then by uid";
}

// The enchant window's two slots give their items back on a tap: the
// stone's slot empties, its cell in the list loses its mark and the option
// button goes; then the sword's slot empties and the enchant button goes.
// The back button leaves the window for the bag. Nothing is sent.
TEST(e2e_field, TheEnchantWindowsSlotsGiveTheStoneAndTheSwordBackOnATap) {
  constexpr uint64_t kStone = 8000010;
  Steps s;
  bool stoneMarked = false, stoneMarkedAfter = true, optionAfterStone = true, enchantAfterSword = true,
       bagAfterBack = false;
  std::string stoneNameAfter = "?";
  // The stone's cell in the window's stone list, null while not listed.
  const auto stoneCell = [](UIPanel_EnchantMain_New* enchant) -> UISlot_ItemIcon* {
    auto* list = enchant && enchant->_inventory ? enchant->_inventory->_materialInvenScrollRect.Get() : nullptr;
    if (!list) return nullptr;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); c && Live(c) && c->ItemData() && c->ItemData()->Uid() == kStone)
        return c;
    return nullptr;
  };
  const auto marked = [](UISlot_ItemIcon* cell) { return cell && cell->_select && cell->_select->activeSelf(); };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* enchant = Shown<UIPanel_EnchantMain_New>();
    if (s.TimedOut(now)) return true;
    if (!s.ThroughTooltip(now, [](const cItemData& i) { return IndexIs(i, 1101); },
                          &UIEntry_ItemTooltipGroupBtn::_btnEnchant, enchant != nullptr))
      return false;
    switch (s.phase) {
      case 3:
        s.waited = "the stone in the enchant window's slot";
        if (!enchant || !enchant->EquipSlotItem() || enchant->EquipSlotItem()->Uid() != kSword) return false;
        if (enchant->MaterialSlotItem() && enchant->MaterialSlotItem()->Uid() == kStone) {
          stoneMarked = marked(stoneCell(enchant));
          s.Next(now);
        } else {
          s.TapCell(enchant->_inventory->_materialInvenScrollRect.Get(), kStone, now);
        }
        return false;
      case 4:
        s.waited = "the stone's slot emptied by a tap";
        if (!enchant) return false;
        if (!enchant->MaterialSlotItem()) {
          stoneMarkedAfter = marked(stoneCell(enchant));
          optionAfterStone = Live(enchant->BtnAbilityInfo());
          stoneNameAfter = Text(enchant->_slotMaterialItem->_txtItemName.Get());
          s.Next(now);
        } else if (auto* icon = enchant->_slotMaterialItem->_itemIcon.Get()) {
          s.Tap(icon->BtnSelect(), now);
        }
        return false;
      case 5:
        s.waited = "the sword's slot emptied by a tap";
        if (!enchant) return false;
        if (!enchant->EquipSlotItem()) {
          enchantAfterSword = Live(enchant->BtnEnchant());
          s.Next(now);
        } else if (auto* icon = enchant->_slotEquipItem->_itemIcon.Get()) {
          s.Tap(icon->BtnSelect(), now);
        }
        return false;
      case 6:
        s.waited = "the enchant window left by its back button, the bag under it";
        if (enchant) {
          s.Tap(enchant->_btnBack.Get(), now);
          return false;
        }
        bagAfterBack = Shown<UIPopup_InventoryMain_New>() != nullptr;
        s.Next(now);
        return false;
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("enchant", "enchant-release", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 7)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(stoneMarked) << "the picked stone's cell is marked";
  EXPECT_FALSE(stoneMarkedAfter) << "given back, its mark goes";
  EXPECT_FALSE(optionAfterStone) << "no option view without a stone";
  EXPECT_EQ(stoneNameAfter, "") << "the stone's slot shows no name";
  EXPECT_FALSE(enchantAfterSword) << "no enchant without the sword";
  EXPECT_TRUE(bagAfterBack) << "the back button leaves the bag the window came from";
  EXPECT_TRUE(Heard(run, "ItemEnchant").empty()) << run.peers;
}

// The bag's choosing for decomposition lets go of a stack tapped again, its
// cancel brings the bag back, and the equipment pane's toggle of another
// hero makes the bag that hero's.
TEST(e2e_field, TheBagsChoosingLetsGoOfAStackTappedAgainAndTheHeroToggleChangesTheBagsHero) {
  Steps s;
  bool flagAfter = true;
  uint64_t heroAfter = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    const auto chosen = [&] {
      return bag && std::any_of(bag->SelectedItems().begin(), bag->SelectedItems().end(),
                                [](const auto& i) { return i && i->Uid() == kCharms; });
    };
    if (s.TimedOut(now)) return true;
    switch (s.phase) {
      case 0:
        s.waited = "the bag";
        if (vorn::client::OpenBag(s, now)) s.Next(now);
        return false;
      case 1:
        s.waited = "the choosing bar";
        if (!bag) return false;
        if (bag->Mode() == eInventoryMode::Decomposition) s.Next(now);
        else s.Tap(bag->_groupInven->_btnDecomposition.Get(), now);
        return false;
      case 2:
        s.waited = "the charms chosen";
        if (chosen()) s.Next(now);
        else if (bag) s.TapCell(bag->_groupList->loopVerticalScroll(), kCharms, now);
        return false;
      case 3:
        s.waited = "the charms let go by a second tap";
        if (!chosen()) {
          const auto charms = BagItem(kCharms);
          flagAfter = charms && charms->IsSelected;
          s.Next(now);
        } else if (bag) {
          s.TapCell(bag->_groupList->loopVerticalScroll(), kCharms, now);
        }
        return false;
      case 4:
        s.waited = "the choosing cancelled";
        if (!bag) return false;
        if (bag->Mode() == eInventoryMode::Inventory) s.Next(now);
        else s.Tap(bag->_groupDecomposition->_btnCancel.Get(), now);
        return false;
      case 5:
        s.waited = "the second hero's toggle in the equipment pane";
        if (!bag || !bag->CharInfo()) return false;
        if (bag->CharInfo()->Uid() != kKnight) {
          heroAfter = bag->CharInfo()->Uid();
          s.Next(now);
        } else {
          s.Tap(bag->_groupWeapon->_tglCharacters[1].Get(), now);
        }
        return false;
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("items", "bag-choosing", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 6)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_FALSE(flagAfter) << "the stack let go still reads as chosen";
  EXPECT_TRUE(heroAfter == 7000002 || heroAfter == 7000003) << heroAfter;
  EXPECT_TRUE(Heard(run, "ItemExtract").empty()) << run.peers;
}

// A lone charm's tooltip in the bag breaks it up: its extract button opens
// the decomposition popup on that charm alone, whose confirmation goes to
// the game server, and the reward shows while the charm leaves the bag.
TEST(e2e_field, ALoneCharmsTooltipExtractButtonBreaksItUpThroughTheDecompositionPopup) {
  constexpr uint64_t kCharm = 8000011;
  Steps s;
  std::vector<uint64_t> listed;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* popup = Shown<UIPopup_Decomposition>();
    if (s.TimedOut(now)) return true;
    if (!s.ThroughTooltip(now, [](const cItemData& i) { return i.Uid() == kCharm; },
                          &UIEntry_ItemTooltipGroupBtn::_btnDelete, popup != nullptr))
      return false;
    switch (s.phase) {
      case 3:
        s.waited = "the popup's confirmation";
        if (!popup || popup->TargetItems().empty()) return false;
        listed.clear();
        for (const auto& item : popup->TargetItems())
          if (item) listed.push_back(item->Uid());
        if (s.Tap(popup->_btnDecomposition.Get(), now)) s.Next(now);
        return false;
      case 4:
        s.waited = "the reward, the charm gone from the bag";
        if (!Shown<UIPopup_DecompositionReward>() || Shown<UIPopup_Decomposition>() || InBag(kCharm)) return false;
        s.Next(now);
        return false;
      default:
        return true;
    }
  };
  // The items road's team with a sword and one charm, which breaks into dust.
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "items", "servers": {}, "items": {"game": {"capacity": 300,
    "heroes": {"7000001": 1001, "7000002": 1002, "7000003": 1003},
    "bag": [{"uid": 8000001, "item": 1101}, {"uid": 8000011, "item": 2201}]}}})",
                                                    "tooltip-extract");
  const fs::path dir = RoadDir("tooltip-extract");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 5)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(listed, (std::vector<uint64_t>{kCharm})) << "the popup holds the tooltip's charm alone";
  EXPECT_EQ(Heard(run, "ItemExtract").size(), 1u) << run.peers;
}

// The upgrade road: a sword at the highest step shows the upgrade button on
// its tooltip; the popup finds the other such sword and the charms, and the
// player upgrades. The game server turns the sword into the magic sword,
// using the other sword, two charms and the price, and the popup's result
// view, the bag and the purse show it; the result's close leaves the bag.
TEST(e2e_field, ASwordAtTheTopStepIsUpgradedWithTheOtherFromItsTooltipAgainstTheGameServer) {
  constexpr uint64_t kOther = 8000004, kCharmStack = 8000006;
  Steps s;
  uint64_t upgraded = 0;
  int64_t visBefore = 0, visAfter = 0;
  bool bagAfter = false;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* popup = Shown<UIPopup_Upgrade>();
    if (s.TimedOut(now)) return true;
    // Either sword: the popup takes the other as the ingredient.
    if (!s.ThroughTooltip(now, [&upgraded](const cItemData& i) {
          if (!IndexIs(i, 1101)) return false;
          upgraded = i.Uid();
          return true;
        }, &UIEntry_ItemTooltipGroupBtn::_btnRefine, popup != nullptr))
      return false;
    switch (s.phase) {
      case 3:
        s.waited = "the upgrade press";
        visBefore = Vis();
        if (popup && popup->_upgradeInfo && popup->_upgradeInfo->_btnUpgrade->interactable() &&
            s.Tap(popup->_upgradeInfo->_btnUpgrade.Get(), now))
          s.Next(now);
        return false;
      case 4: {
        s.waited = "the magic sword, the other sword and two charms used";
        const auto sword = BagItem(upgraded);
        const auto charms = BagItem(kCharmStack);
        if (!sword || sword->Index() != 1102 || BagItem(upgraded == kSword ? kOther : kSword) || !charms ||
            charms->StackCount() != 1 || Vis() == visBefore || !popup || !Live(popup->_upgradeReward.Get()))
          return false;
        visAfter = Vis();
        s.Next(now);
        return false;
      }
      case 5:
        s.waited = "the popup closed from its result view, the bag under it";
        if (popup) {
          s.Tap(popup->_upgradeReward->_btnClose.Get(), now);
          return false;
        }
        bagAfter = Shown<UIPopup_InventoryMain_New>() != nullptr;
        s.Next(now);
        return false;
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("upgrade", "upgrade", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 6)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(visBefore - visAfter, 500);
  EXPECT_TRUE(bagAfter) << "the result's close leaves the bag";
  const std::string item = std::to_string(upgraded), other = std::to_string(upgraded == kSword ? kOther : kSword);
  EXPECT_EQ(Heard(run, "ItemUpgrade"),
            (std::vector<std::string>{"sNetSend_ItemUpgrade { UpgradeIdx: 900, ItemUid: " + item + ", EquipList: [" +
                                      item + ", " + other + "] }"}))
      << run.peers;
}

// With the ash sword put on from the bag, the ring's tooltip counts the set's
// pieces the leader wears (the sword pair and the ring), and its set button shows
// the set beside it: a row per slot type with its items' names, the worn
// sword's drawn as worn; the effect of one piece reached and drawn so, the
// effect of two not yet, its first ability empty so that its line carries
// no step.
// The collection line of a tooltip for items no collection takes: the steel
// sword's link is there but drawn disabled, and its tap only says why; the
// charms, no equipment, show none.
TEST(e2e_field, ATooltipsCollectionLinkForAnItemNoCollectionTakesOnlySaysSo) {
  vorn::e2e::PopupSteps road;
  road.FromMenu<UIPopup_InventoryMain_New>(runmain::eMenuButton::InventoryMain, "the bag");
  // The tooltip's lower block once it shows `uid`, else a tap on its cell.
  const auto linksOf = [&](uint64_t uid, double now) -> UIEntry_ItemTooltipGroupRestriction* {
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    if (pane && pane->ItemData() && pane->ItemData()->Uid() == uid) return pane->_groupRestriction.Get();
    if (tooltip) return nullptr;
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    if (bag && bag->_groupList && bag->_groupList->loopVerticalScroll())
      for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList())
        if (auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); c && c->ItemData() && c->ItemData()->Uid() == uid)
          road.Tapped(c->BtnSelect(), now);
    return nullptr;
  };
  bool swordLinkShown = false, swordLinkDisabled = false;
  std::string swordCount = "?";
  road.Then("the steel sword's tooltip", [&](double now) {
    UIEntry_ItemTooltipGroupRestriction* links = linksOf(kSteelSword, now);
    if (!links || !links->_btnCollection) return false;
    swordLinkShown = Live(links->_btnCollection.Get());
    swordLinkDisabled = links->_btnCollection->IsDisabledState();
    swordCount = Text(links->_txtCollectionRegistCnt.Get());
    return true;
  });
  const std::string why = TableManager::GetLocalizeString("ERRMSG_COLLECTION_NOT_COLLECT_ITEM");
  road.Then("its collection link told why", [&](double now) {
    UIEntry_ItemTooltipGroupRestriction* links = linksOf(kSteelSword, now);
    if (vorn::e2e::StripText() == why) return true;
    if (links) road.Tapped(links->_btnCollection.Get(), now);
    return false;
  });
  bool tooltipStayed = false;
  road.Then("the tooltip put away", [&](double now) {
    if (!Shown<UIPopup_ItemTooltip_New>()) return true;
    tooltipStayed = true;
    road.BackKey(now, Shown<UIPopup_ItemTooltip_New>());
    return false;
  });
  bool charmsLinkShown = true;
  road.Then("the charms' tooltip", [&](double now) {
    UIEntry_ItemTooltipGroupRestriction* links = linksOf(kCharms, now);
    if (!links) return false;
    charmsLinkShown = Live(links->_btnCollection.Get());
    return true;
  });
  vorn::e2e::ScreenRoad bag{.scenario = "items", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = bag.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(bag.Done(run, road, road.Last())) << bag.Story(run, road);
  EXPECT_TRUE(swordLinkShown && swordLinkDisabled) << "equipment shows the link, drawn disabled";
  EXPECT_EQ(swordCount, "") << "no count";
  EXPECT_TRUE(tooltipStayed) << "the refusal leaves the tooltip";
  EXPECT_FALSE(charmsLinkShown) << "no link for what is no equipment";
}

TEST(e2e_field, TheRingsSetButtonShowsItsSetsPiecesAndTheEffectsTheWornSwordReaches) {
  vorn::client::EquipPresses equip(kKnight, kSword, 1101);
  Steps s;
  std::string setLine;
  std::vector<std::string> members, effects;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (equip.phase < vorn::client::EquipPresses::kDone) {
      s.waited = "the sword put on: " + equip.waited;
      equip.Step(now);
      return false;
    }
    if (s.TimedOut(now)) return true;
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    UIEntry_SetItemTooltip* set = pane ? pane->_setItemTooltip.Get() : nullptr;
    if (!s.ThroughTooltip(now, [](const cItemData& i) { return i.Uid() == kRing; },
                          &UIEntry_ItemTooltipGroupBtn::_btnEnchant, s.phase >= 2))
      return false;
    switch (s.phase) {
      case 3: {
        s.waited = "the set beside the ring's tooltip";
        UIEntry_ItemTooltipGroupRestriction* links = pane ? pane->_groupRestriction.Get() : nullptr;
        if (!links) return false;
        setLine = Text(links->_txtItemSetEffect.Get());
        if (set && Live(set) && !set->Rows().empty()) s.Next(now);
        else s.Tap(links->_btnItemSetEffect.Get(), now);
        return false;
      }
      case 4: {
        // A text in the colour of what is worn or reached, marked so.
        const auto marked = [](const Arvelin::UITextTMP* text, const engine::Color& colour, const char* mark) {
          return Text(text) + (text && text->color() == colour ? mark : "");
        };
        for (const auto& row : set->Rows())
          for (Arvelin::UITextTMP* name : row->NameLines())
            members.push_back(marked(name, UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED(), " (worn)"));
        for (const auto& line : set->_txtSubs)
          if (line && Live(line.Get()))
            effects.push_back(Text(line->_setIndex.Get()) + " | " +
                              marked(line->_desc.Get(), UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED_ABILITY(), " (reached)"));
        s.Next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = Play("item-set", "item-set", script);
  ASSERT_TRUE(run.failure.empty() && s.failure.empty() && s.phase == 5)
      << run.failure << s.failure << "\nphase " << s.phase << " waiting for " << s.waited << "\n" << run.peers << run.log;
  EXPECT_EQ(setLine, "Set 1/2") << "one piece worn of a set of two slot types";
  EXPECT_EQ(members, (std::vector<std::string>{"Ash sword (worn)", "Oak sword", "Copper ring"}));
  EXPECT_EQ(effects, (std::vector<std::string>{"1 pieces | Attack +10 (reached)", " | Defence +5"}));
}

}  // namespace
