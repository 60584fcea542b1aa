// The hero growth screens in the booted client on the field, against the
// game peer's growth model: from the hero panel the player feeds the knight
// cards to the last level of his tier, promotes him, unlocks his second
// stance and raises its skill (a first try the server refuses, as scripted,
// then one level). The server's log holds the four kinds of request in the
// order played, with what the client chose, and the client shows what the
// server answered.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

constexpr uint64_t kGrowthKnight = 7000001;

std::string GrowthLabel(const engine::Component* label) {
  if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
  return {};
}

// A closed window keeps its object (its canvas is off): open means listed.
template <class T>
T* GrowthWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

bool GrowthActive(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

TEST(e2e_field, HeroGrowthTheKnightTakesCardsAPromotionASkillLevelAndAStanceAsTheGameServerAnswers) {
  namespace fs = std::filesystem;
  using namespace VORN;
  using Menu = runmain::eMenuButton;
  using vorn::e2e::Tap;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-growth-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  struct Seen {
    std::string addLevel, wasteWarning, levels, promotedLevel, refusal, targetBeforeRefusal;
    int32_t levelAfterCards = 0, levelAfterPromotion = 0, skillLevel = 0;
    int64_t cardsLeft = -1, vis = -1;
    bool stanceOpen = false;
  } seen;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto knight = [] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->GetHaveCharacterData(kGrowthKnight) : nullptr;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* panel = GrowthWindow<UIPanel_CharacterManage_New>();
    UIEntry_CharacterInfo* info = panel ? panel->_charInfo.Get() : nullptr;
    auto* status = info ? dynamic_cast<UIEntry_CharacterStatus*>(info->_charStatus.Get()) : nullptr;
    switch (phase) {
      case 0:
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        waited = "the drop menu";
        if (hud->IsOpenDropMenu())
          next(now);
        else
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        return false;
      case 1:
        waited = "the hero panel on the knight";
        if (panel && panel->currentSelectedCharData() && panel->currentSelectedCharData()->Uid() == kGrowthKnight && status)
          next(now);
        else if (!panel && hud)
          tap(hud->MenuButton(Menu::HeroMain), now);
        return false;
      case 2:
        waited = "the level-up popup from the status tab";
        if (GrowthWindow<UIPopup_CharacterLevelUP>())
          next(now);
        else if (status)
          tap(status->BtnLevelUp(), now);
        return false;
      case 3: {
        auto* popup = GrowthWindow<UIPopup_CharacterLevelUP>();
        UIEntry_CharacterLevelUp* e = popup ? popup->_info.Get() : nullptr;
        waited = "the automatic choice";
        if (!e) return false;
        if (GrowthLabel(e->_txtAddLv.Get()) != "+1") {
          tap(e->_btnAutoSelect.Get(), now);
          return false;
        }
        seen.addLevel = GrowthLabel(e->_txtAddLv.Get());
        if (tap(e->BtnHeroLevelUp(), now)) next(now);
        return false;
      }
      case 4: {
        auto* popup = GrowthWindow<UIPopup_CharacterLevelUP>();
        UIEntry_CharacterLevelUp* e = popup ? popup->_info.Get() : nullptr;
        UIEntry_CharacterLevelUpReward* page = e ? e->_characterLevelUpReward.Get() : nullptr;
        waited = "the level-up result page: popup " + std::string(popup ? "open" : "closed") + ", entry " +
                 (GrowthActive(e) ? "shown" : "hidden") + ", button " + (e && e->isLevelUpEnable() ? "live" : "off") +
                 (e && e->BtnHeroLevelUp() && e->BtnHeroLevelUp()->IsInteractable() ? " interactable" : " not interactable") +
                 (VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>() ? ", message " + VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>()->LastText() : "") +
                 ", add " + (e ? GrowthLabel(e->_txtAddLv.Get()) : "") + ", knight level " +
                 std::to_string(knight() ? knight()->Level() : 0) + " exp " + std::to_string(knight() ? knight()->Exp() : -1) +
                 (GrowthWindow<VORN::UIPopup_Common>() ? ", a dialog: " + GrowthLabel(GrowthWindow<VORN::UIPopup_Common>()->_txtContents.Get()) : "");
        if (!popup) {
          next(now);
          return false;
        }
        // Two cards go past the cap by 100: the player confirms the loss.
        if (auto* dialog = GrowthWindow<VORN::UIPopup_Common>(); dialog && seen.levels.empty()) {
          seen.wasteWarning = GrowthLabel(dialog->_txtContents.Get());
          tap(dialog->_btnAnswers[2].Get(), now);
          return false;
        }
        if (!GrowthActive(page)) return false;
        if (seen.levels.empty()) {
          seen.levels = GrowthLabel(page->_txtPreLevel.Get()) + " -> " + GrowthLabel(page->_txtCurLevel.Get());
          seen.levelAfterCards = knight() ? knight()->Level() : 0;
          seen.cardsLeft = DataManager::inst()->inventoryData().GetInvenItemCnt(5101);
        }
        tap(page->_btnConfirm.Get(), now);
        return false;
      }
      case 5:
        waited = "the promotion popup from the status tab";
        if (GrowthWindow<UIPopup_CharacterPromotion>())
          next(now);
        else if (status)
          tap(status->BtnPromotion(), now);
        return false;
      case 6: {
        auto* popup = GrowthWindow<UIPopup_CharacterPromotion>();
        UIEntry_CharacterPromotion* e = popup ? popup->_info.Get() : nullptr;
        waited = "the promotion's requirements";
        if (!e || !e->isSetupComplete()) return false;
        if (tap(e->_btnPromotion.Get(), now)) next(now);
        return false;
      }
      case 7: {
        auto* popup = GrowthWindow<UIPopup_CharacterPromotion>();
        UIEntry_CharacterPromotion* e = popup ? popup->_info.Get() : nullptr;
        UIEntry_CharacterPromotionReward* page = e ? e->_resultEntry.Get() : nullptr;
        waited = "the promotion's result page";
        if (!popup) {
          next(now);
          return false;
        }
        if (!GrowthActive(page)) return false;
        if (seen.promotedLevel.empty()) {
          seen.promotedLevel = GrowthLabel(page->_txtCharLv.Get());
          seen.levelAfterPromotion = knight() ? knight()->Level() : 0;
          seen.vis = DataManager::inst()->GetCurrencyCount(eNetCurrencyType::VIS);
        }
        tap(page->_btnConfirm.Get(), now);
        return false;
      }
      case 8:
        waited = "the skill tab";
        if (panel && panel->currentTab() == UIPanel_CharacterManage_New::TYPE::Skill)
          next(now);
        else if (panel)
          tap(panel->_tglSkillTab.Get(), now);
        return false;
      case 9: {
        waited = "the stance unlock popup from the second stance";
        if (GrowthWindow<UIPopup_CharacterStanceUnlock>()) {
          seen.stanceOpen = true;
          next(now);
          return false;
        }
        auto* group = info ? dynamic_cast<UIEntry_StanceInfoGroup*>(info->_charStanceInfo.Get()) : nullptr;
        UIEntry_StanceInfo* shown = nullptr;
        if (group && GrowthActive(group))
          for (const auto& entry : group->EntryStanceInfos())
            if (entry && GrowthActive(entry.Get()) && GrowthActive(entry->BtnStanceUnlock())) shown = entry.Get();
        if (shown)
          tap(shown->BtnStanceUnlock(), now);
        else if (info && info->_charCenterSkill && info->_charCenterSkill->stanceIcon2())
          tap(info->_charCenterSkill->stanceIcon2()->Btn(), now);
        return false;
      }
      case 10: {
        auto* popup = GrowthWindow<UIPopup_CharacterStanceUnlock>();
        waited = "the stance unlocked";
        const auto hero = knight();
        if (!popup && hero && hero->IsUnlockStance(40)) {
          next(now);
          return false;
        }
        if (popup && popup->isUnlockPossible()) tap(popup->BtnUnlock(), now);
        return false;
      }
      case 11: {
        waited = "the skill level-up popup from the skill's detail";
        if (GrowthWindow<UIPopup_CharacterSkillLevelUP>()) {
          next(now);
          return false;
        }
        auto* detail = info ? dynamic_cast<UIEntry_CharacterManageSkillInfo*>(info->_charSkillInfo.Get()) : nullptr;
        waited += std::string(": detail ") + (detail ? (GrowthActive(detail) ? "shown" : "hidden") : "none") +
                  (detail && detail->isSkillLvUpPossible() ? ", level-up possible" : "") + ", slot button " +
                  (info && info->_charCenterSkill && info->_charCenterSkill->_skillSlots02[0] && GrowthActive(info->_charCenterSkill->_skillSlots02[0]->GetButton()) ? "shown" : "hidden");
        if (detail && GrowthActive(detail) && detail->isSkillLvUpPossible())
          tap(detail->BtnSkillLevelUp(), now);
        else if (info && info->_charCenterSkill)
          tap(info->_charCenterSkill->_skillSlots02[0] ? info->_charCenterSkill->_skillSlots02[0]->GetButton() : nullptr, now);
        return false;
      }
      case 12: {
        auto* popup = GrowthWindow<UIPopup_CharacterSkillLevelUP>();
        UIEntry_CharacterSkillLevelUp* e = popup ? popup->_info.Get() : nullptr;
        waited = "level 3 chosen";
        if (!e) return false;
        if (GrowthLabel(e->_txtTargetSkillLv.Get()) != "3") {
          tap(e->_btnNextLv.Get(), now);
          return false;
        }
        seen.targetBeforeRefusal = GrowthLabel(e->_txtTargetSkillLv.Get());
        if (tap(e->BtnSkillLevelUp(), now)) next(now);
        return false;
      }
      case 13: {
        // The message strip stands outside the window list.
        auto* message = UIManager::GetWindow<UISystem_MessagePanel>();
        waited = "the refusal's message";
        if (!message || message->LastText().empty()) return false;
        seen.refusal = message->LastText();
        next(now);
        return false;
      }
      case 14: {
        auto* popup = GrowthWindow<UIPopup_CharacterSkillLevelUP>();
        UIEntry_CharacterSkillLevelUp* e = popup ? popup->_info.Get() : nullptr;
        waited = "level 2 chosen and sent";
        if (!e) return false;
        if (GrowthLabel(e->_txtTargetSkillLv.Get()) != "2") {
          tap(e->_btnPreLv.Get(), now);
          return false;
        }
        if (tap(e->BtnSkillLevelUp(), now)) next(now);
        return false;
      }
      case 15: {
        auto* popup = GrowthWindow<UIPopup_CharacterSkillLevelUP>();
        const auto hero = knight();
        const auto skill = hero ? hero->GetSkillData(7011) : nullptr;
        waited = "the skill at level 2";
        if (!skill || skill->Level() != 2) return false;
        seen.skillLevel = skill->Level();
        if (!popup) {
          next(now);
          return true;
        }
          tap(popup->_info ? popup->_info->BtnClose() : nullptr, now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("hero-growth"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 300, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 16)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(seen.addLevel, "+1") << "the tier's last level is the most the cards reach";
  EXPECT_EQ(seen.wasteWarning, "100 experience past the cap will be lost");
  EXPECT_EQ(seen.levels, "10 -> 11");
  EXPECT_EQ(seen.levelAfterCards, 11);
  EXPECT_EQ(seen.cardsLeft, 1) << "the server's item push took the cards from the bag";
  EXPECT_EQ(seen.levelAfterPromotion, 12);
  EXPECT_EQ(seen.vis, 2000) << "5,000 of 7,000 VIS paid, as the server's currency push says";
  EXPECT_EQ(seen.targetBeforeRefusal, "3");
  EXPECT_EQ(seen.refusal, "ERRMSG_SKILL_UNUSEABLE_CHAR_LEVEL") << "the scripted refusal is shown";
  EXPECT_EQ(seen.skillLevel, 2);
  EXPECT_TRUE(seen.stanceOpen);

  // The game server heard the growth requests in the order played, with the
  // client's choices, and answered each from its model but the scripted one.
  std::vector<std::string> growth;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ItemUseCharacterExp" || e.request == "CharacterPromotion" ||
                               e.request == "SkillLevelUp" || e.request == "StanceUnlock"))
      growth.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  ASSERT_EQ(growth.size(), 5u) << run.peers;
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"ItemUseCharacterExp", {"CharUid: 7000001", "ItemIdx: 5101, ItemCnt: 2", "-> growth;", "NtfyItemModify", "Level: 11", "Exp: 1100"}},
      {"CharacterPromotion", {"CharUid: 7000001", "TargetTier: PAGE", "-> growth;", "Level: 12"}},
      {"StanceUnlock", {"CharUid: 7000001", "StanceIdx: 40", "-> growth;", "NtfyItemDelete", "Result: SUCCESS"}},
      {"SkillLevelUp", {"SkillIdx: 7011", "TargetSkillLevel: 3", "SKILL_UNUSEABLE_CHAR_LEVEL"}},
      {"SkillLevelUp", {"SkillIdx: 7011", "TargetSkillLevel: 2", "-> growth;", "SkillLevel: 2"}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(growth[i].rfind(expected[i].first + " ", 0), 0u) << growth[i];
    for (const auto& part : expected[i].second) EXPECT_NE(growth[i].find(part), std::string::npos) << part << " in " << growth[i];
  }
}

}  // namespace
