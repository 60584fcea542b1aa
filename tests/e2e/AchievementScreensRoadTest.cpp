// The achievement book played as a player plays it in the booted client on
// the field, against the game peer's achievement model: the book from the
// field menu shows the rank-up header and the growth achievements the server
// renewed, the finished hunt first with its claim button; the claim brings
// its reward to the bag and the reward popup and moves the hunt to the end,
// claimed; the book opened again with the U key asks the server again and
// still shows it claimed, and an unfinished one's progress button lists its
// steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "shell/UISettings.h"
#include "messages/c2s/Mission_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/achievement/AchievementWindows.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr int64_t kHunt = 101, kHuntStep = 10101, kAchievementReward = 2301;

template <class W>
W* ShownAchievementWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// What a cell of the list shows: its group, gauge, state and buttons.
struct AchievementLine {
  int64_t group = 0;
  std::string title, content, gauge, state;
  bool claimable = false, blinded = false;
  bool operator==(const AchievementLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const AchievementLine& l) {
  return os << l.group << " '" << l.title << "' '" << l.content << "' " << l.gauge << " '" << l.state << "'"
            << (l.claimable ? " claim" : "") << (l.blinded ? " blind" : "");
}

std::vector<AchievementLine> AchievementLines(UIPanel_AchievementMain* book) {
  std::vector<std::pair<int, AchievementLine>> cells;
  if (!book || !book->_scrollItems) return {};
  for (const auto& s : book->_scrollItems->ViewItemList()) {
    auto* c = dynamic_cast<UISlot_AchievementItem*>(s.Get());
    if (!c || !Live(c) || !c->Record()) continue;
    AchievementLine l;
    l.group = c->Record()->ACHIEVEMENT_GROUP_INDEX;
    l.title = LabelText(c->_txtTitle.Get());
    l.content = LabelText(c->_txtContent.Get());
    l.gauge = LabelText(c->_txtGauge.Get());
    l.state = Live(c->_objProgress.Get()) ? LabelText(c->_txtProgress.Get()) : "";
    l.claimable = c->IsReceiveReward();
    l.blinded = Live(c->_imgBlind.Get());
    cells.emplace_back(c->transform()->GetSiblingIndex(), l);
  }
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AchievementLine> out;
  for (auto& [at, l] : cells) out.push_back(std::move(l));
  return out;
}

UISlot_AchievementItem* AchievementCell(UIPanel_AchievementMain* book, int64_t group) {
  if (!book || !book->_scrollItems) return nullptr;
  for (const auto& s : book->_scrollItems->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_AchievementItem*>(s.Get());
        c && Live(c) && c->Record() && c->Record()->ACHIEVEMENT_GROUP_INDEX == group)
      return c;
  return nullptr;
}

int64_t AchievementRewardHeld() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->inventoryData().GetInvenItemCnt(kAchievementReward) : -1;
}

struct AchievementHeader {
  std::string grade, title, gauge;
  bool dot = false, allBlind = false;
  bool tutorialButtons = false;  // the buttons only the achievement tutorial shows
};

AchievementHeader HeaderOf(UIPanel_AchievementMain* book) {
  AchievementHeader h;
  h.grade = LabelText(book->_txtGrade.Get());
  h.title = LabelText(book->_txtTitle.Get());
  h.gauge = LabelText(book->_txtGauge.Get());
  h.dot = !book->_tglTaps.empty() && book->_tglTaps[0] && book->_tglTaps[0]->IsNoticeShown();
  h.allBlind = Live(book->_imgReceveAllBtnBlind.Get());
  h.tutorialButtons = Live(book->BtnTutorial03()) || Live(book->BtnTutorial04());
  return h;
}

struct AchievementRoad : vorn::e2e::RoadPhases {
  std::vector<AchievementLine> opened, claimed, reopened;
  AchievementHeader before, after;
  std::vector<std::string> rewards;
  std::vector<std::string> steps;  // the detail popup's steps: "step goal"
  int64_t heldBefore = -1, heldAfter = -1;

  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* book = ShownAchievementWindow<UIPanel_AchievementMain>();
    switch (phase) {
      case 0:
        waited = "the achievement book";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (book) {
          Next(now);
        } else if (!hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          Tapped(hud->MenuButton(Menu::AchievementMain), now);
        }
        return false;
      case 1: {
        waited = "the renewed list with the hunt's claim button";
        UISlot_AchievementItem* hunt = AchievementCell(book, kHunt);
        if (!book || !book->TargetPointRecord() || !hunt || !hunt->IsReceiveReward()) return false;
        opened = AchievementLines(book);
        before = HeaderOf(book);
        heldBefore = AchievementRewardHeld();
        if (Tapped(hunt->BtnComplete(), now)) Next(now);
        return false;
      }
      case 2: {
        waited = "the reward popup and the hunt claimed";
        auto* popup = ShownAchievementWindow<UIPopup_AchievementReward>();
        UISlot_AchievementItem* hunt = AchievementCell(book, kHunt);
        if (!popup || !popup->_rewardItems || !hunt || hunt->IsReceiveReward()) return false;
        if (AchievementRewardHeld() == heldBefore) return false;
        rewards.clear();
        for (const auto& s : popup->_rewardItems->ViewItemList())
          if (auto* icon = dynamic_cast<UISlot_ItemIcon*>(s.Get()); icon && Live(icon) && icon->ItemData())
            rewards.push_back(std::to_string(icon->ItemData()->Index()) + "x" +
                              std::to_string(icon->ItemData()->StackCount()));
        claimed = AchievementLines(book);
        after = HeaderOf(book);
        heldAfter = AchievementRewardHeld();
        if (Tapped(popup->_btnClose.Get(), now)) Next(now);
        return false;
      }
      case 3:
        waited = "the popup closed and the book left";
        if (ShownAchievementWindow<UIPopup_AchievementReward>()) return false;
        if (book) {
          Tapped(book->_btnBack.Get(), now);
          return false;
        }
        Next(now);
        return false;
      case 4:
        waited = "the book opened again with U";
        if (book) {
          Next(now);
        } else if (now > pressedAt + 1.0) {
          pressedAt = now;
          engine::input::InputScript().Key(engine::KeyCode::U, 0.05);
        }
        return false;
      case 5: {
        waited = "the list renewed again";
        // The list keeps its rows until the renewal's reply: give it time to come.
        if (!book || !Stalled(now, 2.0)) return false;
        reopened = AchievementLines(book);
        Next(now);
        return false;
      }
      case 6: {
        waited = "the wanderer's steps from its progress button";
        if (auto* detail = ShownAchievementWindow<UIPopup_AchievementDetail>(); detail && detail->_scrollItems) {
          for (const auto& s : detail->_scrollItems->ViewItemList())
            if (auto* c = dynamic_cast<UISlot_AchievementItem*>(s.Get()); c && Live(c) && c->Record())
              steps.push_back(std::to_string(c->Record()->ACHIEVEMENT_STEP) + " " + LabelText(c->_txtContent.Get()));
          return !steps.empty();
        }
        UISlot_AchievementItem* wanderer = AchievementCell(book, 103);
        if (wanderer) Tapped(wanderer->_btnProgress.Get(), now);
        return false;
      }
      default: return true;
    }
  }
};

// The server tells the achievement book as the family enters the world:
// with the wanderer's first step reached and not yet claimed, the field
// menu's achievement mark is lit before the book is ever opened.
TEST(e2e_field, TheAchievementBookToldAtEntryMarksTheFieldMenuForAStepToClaim) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field menu's achievement mark";
  vorn::e2e::ScreenRoad play{.scenario = "achievement-at-entry",
                             .json = R"({"base": "achievement", "achievement": {"game": {"groups": {
                                 "1": {"rewarded": 1, "counts": [3]}, "103": {"counts": [2, 1]}}}}, "servers": {}})",
                             .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    if (road.phase > 0) return true;
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (vorn::client::FieldSettled() && hud && hud->HasAlarmMark(ePanelBtnType::ACHIEVEMENT)) road.Next(now);
    return false;
  };
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 1)) << play.Story(run, road);
  EXPECT_EQ(vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "AchievementRenew"; }).size(), 0u)
      << "the book was never opened";
}

TEST(e2e_field, AnAchievementClaimedFromTheBookBringsItsRewardAndStaysClaimedOnTheServer) {
  AchievementRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "achievement", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  // The rank-up track at its second step; the growth tab's dot for the hunt that waits.
  EXPECT_EQ(road.before.grade, "Adept");
  EXPECT_EQ(road.before.title, "Renown");
  EXPECT_EQ(road.before.gauge, "3 / 10");
  EXPECT_TRUE(road.before.dot);
  EXPECT_FALSE(road.before.allBlind);
  // Outside the achievement tutorial its buttons are not on the screen: a tap on them would do nothing.
  EXPECT_FALSE(road.before.tutorialButtons);
  // Ready first, then the unfinished by the higher group; the wanderer at its second step.
  const std::vector<AchievementLine> opened{
      {kHunt, "First Hunt", "Defeat 5 monsters", "5 / 5", "", true, false},
      {103, "Wanderer", "Visit 4 maps", "1 / 4", "In progress", false, false},
      {102, "Collector", "Gather 3 materials", "1 / 3", "In progress", false, false},
  };
  EXPECT_EQ(road.opened, opened);
  // Claimed, the hunt is finished: last, blinded, marked complete; nothing left to claim.
  const std::vector<AchievementLine> claimed{
      opened[1],
      opened[2],
      {kHunt, "First Hunt", "Defeat 5 monsters", "5 / 5", "Completed", false, true},
  };
  EXPECT_EQ(road.claimed, claimed);
  EXPECT_FALSE(road.after.dot);
  EXPECT_TRUE(road.after.allBlind);
  EXPECT_EQ(road.rewards, (std::vector<std::string>{"2301x2"}));
  EXPECT_EQ(road.heldAfter, road.heldBefore + 2);
  EXPECT_EQ(road.reopened, claimed);
  // The progress button lists the wanderer's two steps, each with its goal.
  std::vector<std::string> steps = road.steps;
  std::sort(steps.begin(), steps.end());
  EXPECT_EQ(steps, (std::vector<std::string>{"1 Visit 2 maps", "2 Visit 4 maps"}));

  // What the game server heard: a renewal at each opening and one claim, of the hunt's step.
  int renewals = 0;
  std::vector<std::pair<int32_t, int64_t>> claims;
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AchievementRenew)) ++renewals;
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AchievementReward))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AchievementReward>(f.payload))
        claims.emplace_back(static_cast<int32_t>(r->RewardType), r->Idx);
  }
  EXPECT_EQ(renewals, 2);
  EXPECT_EQ(claims, (std::vector<std::pair<int32_t, int64_t>>{{2, kHuntStep}}));
  std::vector<std::string> outcomes;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "AchievementRenew" || e.request == "AchievementReward"))
      outcomes.push_back(e.request + ": " + e.outcome);
  ASSERT_EQ(outcomes.size(), 3u) << run.peers;
  for (const auto& o : outcomes) {
    EXPECT_NE(o.find("achievement"), std::string::npos) << o;
    EXPECT_EQ(o.find("refused"), std::string::npos) << o;
  }
}

// The book's take-all with the hunt's step ready: the game server gives
// every reward ready, the reward popup shows them and the hunt is claimed;
// with nothing left the take-all is blinded and its tap only says so.
TEST(e2e_field, TheBooksTakeAllClaimsTheReadyHuntThenOnlySaysNothingIsLeft) {
  using Menu = runmain::eMenuButton;
  vorn::e2e::PopupSteps road;
  const auto book = [] { return ShownAchievementWindow<UIPanel_AchievementMain>(); };
  road.FromMenu<UIPanel_AchievementMain>(Menu::AchievementMain, "the achievement book");
  road.Then("the take-all with the hunt ready", [&](double now) {
    UISlot_AchievementItem* hunt = AchievementCell(book(), kHunt);
    if (!hunt || !hunt->IsReceiveReward() || Live(book()->_imgReceveAllBtnBlind.Get())) return false;
    return road.Tapped(book()->_btnReceveAllReward.Get(), now);
  });
  std::vector<std::string> rewards;
  bool huntClaimed = false, blindAfter = false;
  road.Then("the reward popup", [&](double now) {
    auto* popup = ShownAchievementWindow<UIPopup_AchievementReward>();
    if (!popup || !popup->_rewardItems) return false;
    rewards.clear();
    for (const auto& s : popup->_rewardItems->ViewItemList())
      if (auto* icon = dynamic_cast<UISlot_ItemIcon*>(s.Get()); icon && Live(icon) && icon->ItemData())
        rewards.push_back(std::to_string(icon->ItemData()->Index()) + "x" + std::to_string(icon->ItemData()->StackCount()));
    UISlot_AchievementItem* hunt = AchievementCell(book(), kHunt);
    huntClaimed = hunt && !hunt->IsReceiveReward();
    blindAfter = book() && Live(book()->_imgReceveAllBtnBlind.Get());
    return !rewards.empty() && road.Tapped(popup->_btnClose.Get(), now);
  });
  const std::string nothingLeft = TableManager::GetLocalizeString("ERRMSG_ACHIEVEMENT_REWARD_ALL_FAIL");
  bool tappedAgain = false;
  road.Then("the take-all again, told nothing is left", [&](double now) {
    if (ShownAchievementWindow<UIPopup_AchievementReward>() || !book()) return false;
    if (!tappedAgain) tappedAgain = road.Tapped(book()->_btnReceveAllReward.Get(), now);
    return tappedAgain && vorn::e2e::StripText() == nothingLeft;
  });
  vorn::e2e::ScreenRoad play{.scenario = "achievement", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(rewards, (std::vector<std::string>{"2301x2"}));
  EXPECT_TRUE(huntClaimed);
  EXPECT_TRUE(blindAfter) << "nothing left to take";
  std::vector<std::pair<int32_t, int64_t>> claims;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AchievementReward))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AchievementReward>(f.payload))
        claims.emplace_back(static_cast<int32_t>(r->RewardType), r->Idx);
  EXPECT_EQ(claims, (std::vector<std::pair<int32_t, int64_t>>{{0, 0}})) << "one take-all, none after";
}

// A step of the steps popup as its cell shows it: the step, its numeral
// sprite and the numeral's tint.
struct StepLine {
  int32_t step = 0;
  std::string numeral;
  engine::Color tint;
};

bool Still(UILoopScrollRect* list) { return list && !list->isDragging() && list->velocity().sqrMagnitude() < 1.0f; }

std::vector<StepLine> ShownSteps(UIPopup_AchievementDetail* popup) {
  std::vector<std::pair<int, StepLine>> cells;
  if (!popup || !popup->_scrollItems) return {};
  for (const auto& s : popup->_scrollItems->ViewItemList()) {
    auto* c = dynamic_cast<UISlot_AchievementItem*>(s.Get());
    if (!c || !Live(c) || !c->Record() || !c->_imgAchievement) continue;
    const engine::Sprite* sprite = c->_imgAchievement->sprite();
    cells.emplace_back(c->transform()->GetSiblingIndex(),
                       StepLine{c->Record()->ACHIEVEMENT_STEP, sprite ? sprite->name() : "", c->_imgAchievement->color()});
  }
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<StepLine> out;
  for (auto& [at, l] : cells) out.push_back(std::move(l));
  return out;
}

// The slayer's fifty-one steps in the adventure tab, none begun: its steps
// popup opens on the first and the wheel carries it down to the last, each
// step's numeral counting one to ten again and tinted by its tens.
TEST(e2e_field, TheStepsPopupOfALongAchievementScrollsToItsLastStepWithEachTensTint) {
  constexpr int64_t kSlayer = 201;
  vorn::e2e::RoadPhases road;
  std::vector<StepLine> first, last, top;
  std::map<int32_t, StepLine> passed;  // every step a cell showed on the way down
  vorn::e2e::ScreenRoad play{.scenario = "achievement-steps",
                             .json = R"({"base": "achievement", "patch": "achievement-steps", "servers": {}})",
                             .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* book = ShownAchievementWindow<UIPanel_AchievementMain>();
    auto* popup = ShownAchievementWindow<UIPopup_AchievementDetail>();
    switch (road.phase) {
      case 0:
        road.waited = "the book renewed";
        if (book && book->TargetPointRecord()) road.Next(now);
        else if (!book) vorn::e2e::PressMenu(road, runmain::eMenuButton::AchievementMain, now);
        return false;
      case 1: {
        road.waited = "the slayer in the adventure tab, and its steps";
        if (popup && !ShownSteps(popup).empty()) {
          first = ShownSteps(popup);
          road.Next(now);
        } else if (UISlot_AchievementItem* slayer = AchievementCell(book, kSlayer)) {
          road.Tapped(slayer->_btnProgress.Get(), now);
        } else if (book && book->_tglTaps.size() > 1 && book->_tglTaps[1]) {
          road.Tapped(book->_tglTaps[1]->_tglTap.Get(), now);
        }
        return false;
      }
      case 2: {
        road.waited = "the wheel down to the slayer's last step";
        const std::vector<StepLine> shown = ShownSteps(popup);
        for (const auto& l : shown) passed[l.step] = l;
        if (!shown.empty() && shown.back().step == 51) road.Next(now);
        else if (popup && popup->_scrollItems)
          engine::EventSystem::Scroll(engine::UITestDriver::ScreenCenter(popup->_scrollItems->gameObject()),
                                      {0.0f, -400.0f});
        return false;
      }
      case 3:
        road.waited = "the list at rest on its last step";
        if (!popup || !Still(popup->_scrollItems.Get())) return false;
        last = ShownSteps(popup);
        road.Next(now);
        return false;
      case 4: {
        road.waited = "the finger back to the first step";
        const std::vector<StepLine> shown = ShownSteps(popup);
        if (!shown.empty() && shown.front().step == 1 && Still(popup->_scrollItems.Get())) {
          top = shown;
          road.Next(now);
        } else if (popup && popup->_scrollItems && now > road.pressedAt + 0.3) {
          engine::UITestDriver::Drag(popup->_scrollItems->gameObject(), {0.0f, -300.0f}, 6);
          road.pressedAt = now;
        }
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = play.Play(road, step);
  ASSERT_TRUE(play.Done(run, road, 5)) << play.Story(run, road);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front().step, 1) << "none begun, the steps run from the first";
  EXPECT_EQ(first.front().numeral, "SPR_Icon_Achievement_01");
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(last[last.size() - 2].step, 50) << "the steps in order at the end";
  // The numeral counts each ten again; its tint is the ten the step is above.
  struct Tier {
    int32_t step;
    const char* numeral;
    const engine::Color& tint;
  };
  const Tier tiers[] = {
      {3, "SPR_Icon_Achievement_03", UISettings::COLOR_ROMANNUMERAL_ONE()},
      {10, "SPR_Icon_Achievement_10", UISettings::COLOR_ROMANNUMERAL_ONE()},
      {13, "SPR_Icon_Achievement_03", UISettings::COLOR_ROMANNUMERAL_TEN()},
      {20, "SPR_Icon_Achievement_10", UISettings::COLOR_ROMANNUMERAL_TEN()},
      {21, "SPR_Icon_Achievement_01", UISettings::COLOR_ROMANNUMERAL_TWENTY()},
      {31, "SPR_Icon_Achievement_01", UISettings::COLOR_ROMANNUMERAL_THIRTY()},
      {41, "SPR_Icon_Achievement_01", UISettings::COLOR_ROMANNUMERAL_FORTY()},
      {50, "SPR_Icon_Achievement_10", UISettings::COLOR_ROMANNUMERAL_FORTY()},
      {51, "SPR_Icon_Achievement_01", UISettings::COLOR_ROMANNUMERAL_FIFTY()},
  };
  for (const Tier& t : tiers) {
    const auto seen = passed.find(t.step);
    ASSERT_NE(seen, passed.end()) << "step " << t.step << " never showed on the way down";
    EXPECT_EQ(seen->second.numeral, t.numeral) << "step " << t.step;
    EXPECT_EQ(seen->second.tint, t.tint) << "step " << t.step;
  }
  EXPECT_NE(UISettings::COLOR_ROMANNUMERAL_FORTY(), UISettings::COLOR_ROMANNUMERAL_FIFTY()) << "tints told apart";
  // Drawn back up by the finger, the first steps show again as they opened.
  // (the cells that slid below the view stay pooled under it)
  ASSERT_GE(top.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(top[i].step, first[i].step);
    EXPECT_EQ(top[i].numeral, first[i].numeral);
  }
}

}  // namespace
