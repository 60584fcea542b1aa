// The level-up popup as the boot registers it, on the loopback game server:
// cards counted from the bag the server pushed, the automatic choice, the
// wasted-experience warning, request 708 and its reply, the result page,
// refusals, the limit level and the hold-to-repeat plus button by frames.
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/UISettings.h"
#include "state/cInventoryData.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace screentest {
namespace growth_levelup {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

using screentest::growth_bed::kHero;
using screentest::growth_bed::Stack;
// Runs the level-up popup from the bag to the result page, with the test answering as the server.
// In the table pack a level spans 1,000 experience, level 28 running from 27,000 to 28,000, and
// the hero's cap is level 30 at 30,000. Cards are chosen by the automatic button or by plus, a
// choice that overshoots the cap asks first, and the reply decides between result page, plain
// close and refusal. The bag must be pushed before the popup opens, since its cards are counted
// from it.
constexpr uint16_t kItemUseExpSend = 708, kItemUseExpReply = 614;

class HeroGrowthLevelUp : public growth_bed::GrowthBed {
 protected:
  // Three grades of cards (5001 in two stacks and a locked one) and a kind
  // without a function row.
  void DefaultBag(int16_t level, int64_t exp) {
    // Kind 5001 counts as 6 + 4 = 10 cards; the locked stack of 5 is left out.
    Arrange(level, exp,
            {Stack(11, 5001, 6), Stack(12, 5001, 4), Stack(13, 5001, 5, true), Stack(14, 5002, 3), Stack(15, 5003, 2),
             Stack(16, 5004, 5)});
  }
  // Returns the entry inside the window, which holds the cards and buttons, or null when the
  // window did not open.
  UIEntry_CharacterLevelUp* OpenPopup() {
    auto* w = Open<UIPopup_CharacterLevelUP>(engine::AnyList{engine::Any(dm->GetHaveCharacterData(kHero))});
    EXPECT_NE(w, nullptr);
    return w ? w->_info.Get() : nullptr;
  }
  // Reads the choice from the entry's own data; CellUses reads the same counts from the drawn
  // cells, so a cell that was not redrawn shows up as a difference between the two.
  static std::vector<std::pair<int64_t, int32_t>> Uses(const UIEntry_CharacterLevelUp* e) {
    std::vector<std::pair<int64_t, int32_t>> out;
    for (const auto& c : e->cards()) out.emplace_back(c.itemIndex, c.useCount);
    return out;
  }
  // The use count each card's cell shows, list order.
  static std::vector<std::pair<int64_t, std::string>> CellUses(UIEntry_CharacterLevelUp* e) {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const auto& c : e->cards()) {
      // A card may have no cell in view; the placeholder text then fails the comparison instead of
      // reading through null.
      auto* slot = e->GetViewExpItemSlot(c.itemIndex);
      out.emplace_back(c.itemIndex, slot ? Text(slot->_txtUseCount.Get()) : "no cell");
    }
    return out;
  }
  static engine::Color Html(const char* html) {
    engine::Color c;
    engine::ColorUtility::TryParseHtmlString(html, c);
    return c;
  }
};

TEST_F(HeroGrowthLevelUp, AutoSelectWarnsAboutWasteSendsTheChoiceAndShowsTheResult) {
  DefaultBag(28, 27500);
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  // Lowest grade first; every unlocked stack counts.
  std::vector<std::pair<int64_t, int64_t>> held;
  for (const auto& c : e->cards()) held.emplace_back(c.itemIndex, c.haveCount);
  // 5004 stands before 5003, so the list does not follow the table index.
  EXPECT_EQ(held, (std::vector<std::pair<int64_t, int64_t>>{{5001, 10}, {5002, 3}, {5004, 5}, {5003, 2}}));
  // With no card chosen there is nothing to send, and the button text wears the disabled colour.
  EXPECT_FALSE(e->isLevelUpEnable());
  EXPECT_EQ(e->_txtLevelUp->color(), UISettings::COLOR_UI_DISABLE());

  ASSERT_TRUE(Click(e->_btnAutoSelect.Get()));
  // The cap is level 30 (30,000): 2 x 1,000 and 1 x 500 meet it exactly, one
  // card of the first kind goes past it; the kind without experience stays.
  EXPECT_EQ(Uses(e), (std::vector<std::pair<int64_t, int32_t>>{{5001, 1}, {5002, 1}, {5004, 0}, {5003, 2}}));
  EXPECT_EQ(CellUses(e), (std::vector<std::pair<int64_t, std::string>>{{5001, "1"}, {5002, "1"}, {5004, "0"}, {5003, "2"}}))
      << "the cells show the choice";
  // 27,500 + 2,600 = 30,100, which takes the hero from level 28 to 30.
  EXPECT_EQ(Text(e->_txtAddLv.Get()), "+2");
  EXPECT_EQ(Text(e->_txtTotalAddExp.Get()), "+2,600");
  // Counted from the start of level 30: 30,100 - 29,000 = 1,100 of 1,000, so the surplus stays
  // visible.
  EXPECT_EQ(Text(e->_txtExpResult.Get()), "1,100 / 1,000") << "the next tier is never previewed";
  EXPECT_EQ(e->_txtLevelUp->color(), Html("#C8AF7D"));
  EXPECT_EQ(e->_imgLevelUp->color(), engine::Color(1, 1, 1, 1));

  // The waste question's cancel uses nothing.
  ASSERT_TRUE(Click(e->_btnLevelUp.Get()));
  // Button 0 cancels the question and button 2, pressed further down, confirms it. The cards stay
  // chosen after the cancel, so the second click raises the same question.
  Answer(0);
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  ASSERT_TRUE(Click(e->_btnLevelUp.Get()));
  ASSERT_NE(Dialog(), nullptr) << "100 experience would be wasted";
  EXPECT_EQ(Text(Dialog()->_txtTitle.Get()), "UI_POPUP_INVEN_NOTIFICATION_TOP");
  // The number after the bar is the waste: 30,100 - 30,000 = 100.
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_INVEN_EXPITEM_TEXT|100");
  // The spy and the log have to exist before the answer, because the send is logged during it and
  // the level-up event follows the reply.
  EventSpy<cUserCharacterLevelUpEvent> levelUps(eEventType::USER_CHARACTER_LEVEL_UP);
  ShownLog log;
  Answer(2);
  const auto sent = net().Expect<sNetSend_ItemUseCharacterExpT>(kItemUseExpSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_TRUE(log.Contains("SendPkt_ItemUseCharacterExp (SUCCESS)"));
  EXPECT_EQ(sent->CharUid, kHero);
  std::vector<std::pair<int64_t, int64_t>> list;
  for (const auto& i : sent->UseItemList) list.emplace_back(i->ItemIdx, i->ItemCnt);
  // Cards go out by kind and count, not by stack, and 5004 with its count of 0 is left out.
  EXPECT_EQ(list, (std::vector<std::pair<int64_t, int64_t>>{{5001, 1}, {5002, 1}, {5003, 2}})) << "in list order";
  EXPECT_EQ(CountErrors("SUCCESS"), 0u);

  sNetRecv_ItemUseCharacterExpT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.CharUid = kHero;
  reply.Level = 30;
  reply.Exp = 30100;
  net().Reply(kItemUseExpReply, reply);
  Tick(2);
  ASSERT_EQ(levelUps.seen.size(), 1u);
  EXPECT_EQ(levelUps.seen[0]._level, 30);
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->Level(), 30);
  // The result page sits in the same window, so the popup is still open although the entry is
  // hidden.
  EXPECT_FALSE(Shown(e)) << "the entry hands over to the result page";
  auto* reward = e->_characterLevelUpReward.Get();
  ASSERT_TRUE(Shown(reward));
  EXPECT_EQ(Text(reward->_txtPreLevel.Get()), "28");
  EXPECT_EQ(Text(reward->_txtCurLevel.Get()), "30");
  // PAGE: ATK 300 + 12 per level, DEF 150 + 6; ATK x 1.5 - 0.25, DEF x 2.
  EXPECT_EQ(Text(reward->_txtPreBattlePoint.Get()), "1,559.8");
  // Level 28 has ATK 300 + 27 x 12 = 624 and DEF 150 + 27 x 6 = 312, giving 624 x 1.5 - 0.25 + 312
  // x 2 = 1,559.75. Level 30 has 648 and 324, giving 1,619.75. Both are shown rounded to one
  // decimal.
  EXPECT_EQ(Text(reward->_txtCurBattlePoint.Get()), "1,619.8");
  std::vector<std::string> lines;
  for (const auto& s : reward->_status) lines.push_back(Text(s._txtPreValue.Get()) + " " + Text(s._txtCurValue.Get()));
  // A value that grew is coloured; one that stayed, such as 100, is written plain. The last two
  // lines are the ATK and DEF worked out above.
  EXPECT_EQ(lines, (std::vector<std::string>{"3,675 <color=#56FF32>3,725</color>", "100 100",
                                             "624 <color=#56FF32>648</color>", "312 <color=#56FF32>324</color>"}));
  ASSERT_TRUE(Click(reward->_btnConfirm.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterLevelUP>());
}

TEST_F(HeroGrowthLevelUp, ARefusalIsShownAndKeepsTheChoiceAReplyAtTheSameLevelCloses) {
  DefaultBag(21, 20500);
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  auto* slot = e->GetViewExpItemSlot(5002);
  ASSERT_NE(slot, nullptr);
  // The hold is too short for a repeat step, so the card is counted on release.
  engine::UITestDriver::PressAndHold(slot->BtnPlus()->gameObject(), 0.1f);
  EXPECT_EQ(e->totalAddExp(), 500) << "a tap takes one card";
  ASSERT_TRUE(Click(e->_btnLevelUp.Get()));
  EXPECT_EQ(Dialog(), nullptr) << "nothing wasted: sent at once";
  ASSERT_NE(net().Expect<sNetSend_ItemUseCharacterExpT>(kItemUseExpSend), nullptr);
  sNetRecv_ItemUseCharacterExpT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_ITEM_COUNT;
  net().Reply(kItemUseExpReply, refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT");
  EXPECT_EQ(CountErrors("RecvPkt_ItemUseCharacterExp (NOT_ENOUGH_ITEM_COUNT)"), 1u);
  EXPECT_TRUE(Shown(e));
  // The choice outlives the refusal, which lets the next click send it again without picking cards
  // anew.
  EXPECT_EQ(e->totalAddExp(), 500);
  EXPECT_TRUE(e->isLevelUpEnable());

  ASSERT_TRUE(Click(e->_btnLevelUp.Get()));
  ASSERT_NE(net().Expect<sNetSend_ItemUseCharacterExpT>(kItemUseExpSend), nullptr);
  sNetRecv_ItemUseCharacterExpT same;
  same.Result = eNetResultType::SUCCESS;
  same.CharUid = kHero;
  same.Level = 21;
  // 20,500 + 500 = 21,000 fills level 21 exactly without leaving it, so the reply keeps the level.
  same.Exp = 21000;
  net().Reply(kItemUseExpReply, same);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterLevelUP>()) << "the level stayed: no result page";
  // The experience is stored even though no result page appears.
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->Exp(), 21000);
}

TEST_F(HeroGrowthLevelUp, AHeroFullAtItsCapGetsTheLimitNoticeAndNothingIsSent) {
  DefaultBag(30, 30000);
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  auto* slot = e->GetViewExpItemSlot(5003);
  ASSERT_NE(slot, nullptr);
  engine::UITestDriver::PressAndHold(slot->BtnPlus()->gameObject(), 0.1f);
  EXPECT_EQ(e->totalAddExp(), 0) << "no room under the cap";
  ASSERT_TRUE(Click(e->_btnAutoSelect.Get()));
  // Unlike plus, the automatic choice still takes one card of the first kind with no room left.
  // That makes the level-up click possible, and it meets the limit notice instead of the waste
  // question.
  EXPECT_EQ(Uses(e), (std::vector<std::pair<int64_t, int32_t>>{{5001, 1}, {5002, 0}, {5004, 0}, {5003, 0}}));
  EXPECT_EQ(CellUses(e), (std::vector<std::pair<int64_t, std::string>>{{5001, "1"}, {5002, "0"}, {5004, "0"}, {5003, "0"}}));
  ASSERT_TRUE(Click(e->_btnLevelUp.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_LIMIT_LEVEL");
  // This notice is answered with button 1, where the waste question used 0 and 2.
  Answer(1);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_Common>()) << "OK closes the notice";
  net().ExpectNothingMore();
}

TEST_F(HeroGrowthLevelUp, HoldingPlusRepeatsByFrameAt60And30Fps) {
  // 60 cards of 100 are 6,000 experience, below the 9,999 left to the cap, so neither the bag nor
  // the cap cuts a hold short.
  Arrange(21, 20001, {Stack(11, 5001, 60)});
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  auto* slot = e->GetViewExpItemSlot(5001);
  ASSERT_NE(slot, nullptr);
  const struct {
    int frames;
    float dt;
    int32_t cards;
  } holds[] = {
      {48, 1.0f / 60.0f, 1},    // a tap, counted on release
      {49, 1.0f / 60.0f, 1},    // one step, no tap on top
      {98, 1.0f / 60.0f, 2},
      {241, 1.0f / 60.0f, 14},  // four steps, then a batch of ten
      {251, 1.0f / 60.0f, 24},
      {24, 1.0f / 30.0f, 1},
      {125, 1.0f / 30.0f, 15},
  };
  // The holds share one popup, so each starts by taking the former cards back. The counts belong
  // to their frame length: 251 frames at 1/60 and 125 at 1/30 both last about 4.2 seconds, yet
  // give 24 and 15 cards.
  for (const auto& h : holds) {
    // Give every card back first.
    while (e->cards()[0].useCount > 0) engine::UITestDriver::PressAndHold(slot->_btnMinus->gameObject(), 0.01f);
    ASSERT_EQ(e->totalAddExp(), 0);
    // The hold time is frames times dt and advances by dt, so 48 frames at 1/60 make 0.8 seconds.
    engine::UITestDriver::PressAndHold(slot->BtnPlus()->gameObject(), static_cast<float>(h.frames) * h.dt, h.dt);
    EXPECT_EQ(e->cards()[0].useCount, h.cards) << h.frames << " frames of " << h.dt;
  }
}

TEST_F(HeroGrowthLevelUp, TheHeroPanelOpensItForAHeroThatCannotBePromoted) {
  DefaultBag(28, 27500);
  using Tab = UIEntry_CharacterInfo::TYPE;
  using Sub = UIEntry_CharacterInfo::eSubOpenType;
  const auto hero = dm->GetHaveCharacterData(kHero);
  ASSERT_NE(Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Character, Sub::CharLevelUP}, 4), nullptr);
  Tick(3);
  auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterLevelUP>();
  ASSERT_TRUE(w && Shown(w->_info.Get())) << "the panel's sub-window argument reaches the popup";
  EXPECT_EQ(Text(w->_info->_txtCurLv.Get()), "LV.28");
  // Six stacks make four kinds, as the 5001 stacks share one card.
  EXPECT_EQ(w->_info->cards().size(), 4u);
  w->OnClick_Close();
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterLevelUP>());
  // Full at the cap: promotion comes first, so the level-up popup stays shut.
  EXPECT_TRUE(OpenUI_CharacterLevelUP(nullptr)) << "no hero: level 1, experience 1";
  Tick(3);
  // Closed again, so that the refused opening below starts without this window.
  VORN::UIManager::CloseWindow<UIPopup_CharacterLevelUP>(false);
  Tick(3);
  // Changes the hero in place, without a server reply, to level 30 with 30,000, the same full
  // state as in the limit test.
  hero->ApplyLevel(30, 30000);
  EXPECT_FALSE(OpenUI_CharacterLevelUP(hero));
}

}  // namespace growth_levelup
}  // namespace screentest
