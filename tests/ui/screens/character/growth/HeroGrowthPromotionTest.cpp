// The promotion popup as the boot registers it, on the loopback game server:
// both tiers and their stats, the requirement summed over both items, the
// notices for a shortfall, request 1101 with the next tier, a locked item's
// refusal that gives the buttons back, and the result page; the promotion
// tutorial the hero panel opens by class name, and what it points at.
#include "engine/Animator.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Growth_records.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "tests/ui/screens/support/TutorialRecord.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"

namespace screentest {
namespace growth_promotion {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

using screentest::growth_bed::kHero;
using screentest::growth_bed::Stack;
constexpr uint16_t kCurrencyPush = 205;
constexpr uint16_t kPromotionSend = 1101, kPromotionReply = 1204;

class HeroGrowthPromotion : public growth_bed::GrowthBed {
 protected:
  void SetUp() override {
    GrowthBed::SetUp();
    Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03"});
  }

  // A NORMAL hero full at the PAGE cap (level 30), the bag and the VIS held,
  // as the game server pushes them. SQUIRE costs 5 of 6001 and 6002 together
  // and 20,000 VIS.
  void Arrange(std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag, int64_t vis) {
    GrowthBed::Arrange(30, 30000, std::move(bag));
    SetVis(vis);
  }
  void SetVis(int64_t vis) {
    sNetRecv_NtfyUpdateCurrencyT money;
    money.PaidType = eNetCurrencyType::VIS_CHARGED;
    money.PaidValue = vis;
    money.FreeType = eNetCurrencyType::VIS_FREE;
    money.FreeValue = 0;
    net().Push(kCurrencyPush, money);
    ASSERT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS), vis);
  }
  UIEntry_CharacterPromotion* OpenPopup() {
    EXPECT_TRUE(OpenUI_CharacterPromotion(dm->GetHaveCharacterData(kHero)));
    Tick(4);
    auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterPromotion>();
    EXPECT_NE(w, nullptr);
    return w ? w->_info.Get() : nullptr;
  }
  static std::vector<std::string> Lines(const std::vector<sPromotionStatusUI>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      std::string s = Text(l._txtCurValue.Get()) + " " + Text(l._txtNextValue.Get());
      if (l._ascend && l._ascend->activeSelf()) s += " ^";
      out.push_back(s);
    }
    return out;
  }
  static bool Interactable(const Arvelin::UIButton* b) { return b && b->interactable(); }
};

TEST_F(HeroGrowthPromotion, NoticesThenRequestThenALockedRefusalThenTheResultPage) {
  Arrange({Stack(21, 6001, 3), Stack(22, 6002, 2)}, 19999);
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Text(e->_txtCurGrade.Get()), "PAGE");
  EXPECT_EQ(Text(e->_txtNextGrade.Get()), "SQUIRE");
  EXPECT_EQ(e->cost().shownItem, 6002) << "the second index is shown";
  EXPECT_EQ(Text(e->_txtRequireCount.Get()), "<color=#56FF32>5/5</color>") << "both items summed, equal passes";
  EXPECT_EQ(Text(e->_txtRequireVis.Get()), "20,000");
  EXPECT_EQ(Lines(e->_status), (std::vector<std::string>{"3,000 <color=#56FF32>5,000</color> ^", "100 90",
                                                        "300 <color=#56FF32>600</color> ^", "150 150", "12 12",
                                                        "8 <color=#56FF32>20</color> ^"}));
  ASSERT_NE(e->_requireItemBgAnim.Get(), nullptr);
  EXPECT_EQ(e->_requireItemBgAnim->LastPlayed(0).state, "Fx_Grade_03_Epic") << "a RARE item";

  // One VIS short: the notice, nothing sent.
  ASSERT_TRUE(Click(e->_btnPromotion.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_HAVE_NOT_VIS");
  Answer(1);
  net().ExpectNothingMore();

  SetVis(20000);
  ASSERT_TRUE(Click(e->_btnPromotion.Get()));
  auto sent = net().Expect<sNetSend_CharacterPromotionT>(kPromotionSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->CharUid, kHero);
  EXPECT_EQ(sent->TargetTier, eNetCharTierType::SQUIRE);
  EXPECT_FALSE(Interactable(e->_btnPromotion.Get())) << "no second request before the reply";
  EXPECT_FALSE(Interactable(e->_btnClose.Get()));

  sNetRecv_CharacterPromotionT locked;
  locked.Result = eNetResultType::IS_LOCK_ITEM;
  net().Reply(kPromotionReply, locked);
  Tick(2);
  EXPECT_TRUE(Interactable(e->_btnPromotion.Get()));
  EXPECT_TRUE(Interactable(e->_btnBackground.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_IS_LOCK_ITEM");
  EXPECT_EQ(CountErrors("RecvPkt_CharacterPromotion (IS_LOCK_ITEM)"), 1u);
  EXPECT_TRUE(Shown(e));

  EventSpy<cUserCharacterLevelUpEvent> levelUps(eEventType::USER_CHARACTER_LEVEL_UP);
  ASSERT_TRUE(Click(e->_btnPromotion.Get()));
  ASSERT_NE(net().Expect<sNetSend_CharacterPromotionT>(kPromotionSend), nullptr);
  sNetRecv_CharacterPromotionT done;
  done.Result = eNetResultType::SUCCESS;
  done.CharUid = kHero;
  done.Level = 31;
  done.Exp = 30000;
  done.MaxHp = 5000;
  done.MaxSp = 90;
  net().Reply(kPromotionReply, done);
  Tick(2);
  ASSERT_EQ(levelUps.seen.size(), 1u);
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->Level(), 31);
  EXPECT_FALSE(Shown(e));
  auto* page = e->_resultEntry.Get();
  ASSERT_TRUE(Shown(page));
  EXPECT_EQ(Text(page->_txtCharLv.Get()), "LV.31");
  EXPECT_EQ(page->curTierType(), eNetCharTierType::PAGE);
  EXPECT_EQ(page->nextTierType(), eNetCharTierType::SQUIRE);
  EXPECT_EQ(page->_imgNextTierBg->color(), growth::TierColor(eNetCharTierType::SQUIRE));
  EXPECT_EQ(Lines(page->_status)[0], "3,000 <color=#56FF32>5,000</color>") << "no rising mark on the page";
  EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SE SE_UI_CHARACTER_PROMOTION"),
            sound->played.end());
  ASSERT_TRUE(Click(page->_btnConfirm.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterPromotion>());
}

TEST_F(HeroGrowthPromotion, TooFewItemsIsNamedFirstAndTheHeroPanelOpensThePopup) {
  Arrange({Stack(21, 6001, 3)}, 0);
  auto* e = OpenPopup();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Text(e->_txtRequireCount.Get()), "<color=#FF0000>3/5</color>");
  ASSERT_TRUE(Click(e->_btnPromotion.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_HAVE_NOT_ITEM");
  Answer(1);
  ASSERT_TRUE(Click(e->_btnClose.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterPromotion>());
  net().ExpectNothingMore();

  using Tab = UIEntry_CharacterInfo::TYPE;
  using Sub = UIEntry_CharacterInfo::eSubOpenType;
  const auto hero = dm->GetHaveCharacterData(kHero);
  ASSERT_NE(Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Character, Sub::CharPromotion}, 4), nullptr);
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_CharacterPromotion>()) << "the panel's sub-window argument reaches the popup";
  // Short of the cap: nothing to promote.
  hero->ApplyLevel(29, 28500);
  EXPECT_FALSE(OpenUI_CharacterPromotion(hero));
}

// The requirement item's grade effect follows each hero the popup opens for:
// one whose item has no grade plays "Empty", so the grade effect of the hero
// shown before does not stay on.
TEST_F(HeroGrowthPromotion, AnItemWithoutAGradeStopsThePreviousHerosEffect) {
  constexpr uint64_t kOther = 9002;
  state.Hero(kOther, 102, 30, 30000);
  Arrange({Stack(21, 6001, 3), Stack(22, 6002, 2)}, 0);
  auto* e = OpenPopup();
  ASSERT_TRUE(e && e->_requireItemBgAnim);
  EXPECT_EQ(e->_requireItemBgAnim->LastPlayed(0).state, "Fx_Grade_03_Epic");
  ASSERT_TRUE(Click(e->_btnClose.Get()));
  Tick(2);
  ASSERT_FALSE(IsOpen<UIPopup_CharacterPromotion>());

  ASSERT_TRUE(OpenUI_CharacterPromotion(dm->GetHaveCharacterData(kOther)));
  Tick(4);
  auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterPromotion>();
  ASSERT_TRUE(w && w->_info);
  e = w->_info.Get();
  EXPECT_EQ(e->cost().shownItem, 6004);
  EXPECT_TRUE(e->_requireItemBgAnim->enabled());
  EXPECT_EQ(e->_requireItemBgAnim->LastPlayed(0).state, "Empty") << "an item of grade 0";
}

class HeroPromotionTutorial : public growth_bed::GrowthBed {
 protected:
  // The quest of "TUTORIAL_PROMOTION" has no row: it counts as cleared.
  void SeedTables() override {
    GrowthBed::SeedTables();
    // The table load derives the tutorials' quests, as the client's does.
    VORN::TableManager::SetCustomTables();
  }
  void SetUp() override {
    GrowthBed::SetUp();
    VORN::tutorial::ResetForTests();
    ReceiveTutorialRecord(*dm);
    GrowthBed::Arrange(30, 30000, {});
  }
  void TearDown() override {
    VORN::tutorial::ResetForTests();
    GrowthBed::TearDown();
  }
  // Tutorial windows stand outside the window list.
  static bool TutorialOpen() {
    auto* w = VORN::UIManager::GetWindow<UITutorial_Quest_18_Promotion>();
    return w && w->IsShow();
  }
  // The hero's cell in the panel's carousel, as the player taps it.
  static engine::Component* TutorialCell(UIPanel_CharacterManage_New& panel) {
    auto* list = panel.CharacterList();
    auto* cell = list ? list->CellOf(kHero) : nullptr;
    return cell ? cell->BtnSelected() : nullptr;
  }
  UIPanel_CharacterManage_New* OpenOnCharacterTab() {
    using Tab = UIEntry_CharacterInfo::TYPE;
    return Open<UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(kHero), Tab::Character}, 4);
  }
};

TEST_F(HeroPromotionTutorial, PickingAHeroOnTheCharacterTabOpensItAndThePanelShowsWhatTheTutorialsPointAt) {
  ASSERT_NE(VORN::TableManager::tutorialRequiredCompleteQuestIndexes().Find(16), nullptr)
      << "the table load maps the promotion to its quest";
  auto* panel = OpenOnCharacterTab();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(TutorialOpen()) << "the opening hands the tab host a sub-window argument (none)";
  ASSERT_TRUE(Click(TutorialCell(*panel)));
  Tick(4);
  ASSERT_TRUE(TutorialOpen()) << "opened at once by class name";
  EXPECT_TRUE(dm->IsTutorialState(Types::eTutorialSaveType::Promotion)) << "recorded as it opens";
  // What the other tutorials point at on the same panel: the first skill and
  // the skill details' level-up button.
  UIEntry_CharacterInfo* info = panel->_charInfo.Get();
  EXPECT_EQ(panel->BtnSkillSlot(), info->_charCenterSkill->GetSkillSlotBtn(0));
  auto* skills = dynamic_cast<UIEntry_CharacterManageSkillInfo*>(info->_charSkillInfo.Get());
  ASSERT_NE(skills, nullptr);
  EXPECT_EQ(panel->BtnSkillLevelUp(), skills->BtnSkillLevelUp());
  auto* status = dynamic_cast<UIEntry_CharacterStatus*>(info->_charStatus.Get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(panel->BtnCharPromotion(), status->BtnPromotion()) << "the status entry's promotion button";
  EXPECT_TRUE(Shown(panel->BtnCharPromotion())) << "live at the cap";
}

TEST_F(HeroPromotionTutorial, AHeroPickedOnAnotherTabClosesIt) {
  auto* panel = OpenOnCharacterTab();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(TutorialCell(*panel)));
  Tick(4);
  ASSERT_TRUE(TutorialOpen());
  // The overlay covers the panel: the presses go to the controls themselves.
  ASSERT_TRUE(PressDirect(panel->_tglSkillTab.Get()));
  Tick(4);
  EXPECT_TRUE(TutorialOpen()) << "the tab toggle alone keeps it";
  ASSERT_TRUE(PressDirect(TutorialCell(*panel)));
  Tick(4);
  EXPECT_FALSE(TutorialOpen()) << "a pick on the skill tab closes the tutorial";
  EXPECT_FALSE(VORN::UIManager::IsOpenedTutorialUI());
}

TEST_F(HeroPromotionTutorial, ItIsNotOfferedOnceItsSaveBitIsSet) {
  // The tutorial's opening sets its bit; the panel does not offer it again.
  dm->SetTutorialState(Types::eTutorialSaveType::Promotion, true);
  auto* panel = OpenOnCharacterTab();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(TutorialCell(*panel)));
  Tick(4);
  EXPECT_FALSE(TutorialOpen());
}

}  // namespace growth_promotion
}  // namespace screentest
