// A skill levelled up from the hero panel's skill detail as the boot builds
// it, on the loopback game server: the costs of a span summed per item pair,
// every pair checked, stock split over both items of a pair, the highest
// reachable level, the notices, request 1102 with the target level and the
// reply that raises the skill update and re-selects the skill.
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Growth_records.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "engine/ui/Dropdown.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/character/growth/GrowthRules.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace screentest {
namespace growth_skill {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using growth::ItemPair;
using screentest::growth_bed::kHero;
using screentest::growth_bed::Stack;
using screentest::growth_bed::kSkillReply;

constexpr int64_t kSkill = 7001;
constexpr uint16_t kSkillSend = 1102;

TEST(HeroSkillCosts, PairsAreSummedInTheOrderFirstMetAndEveryPairIsChecked) {
  growth::UpgradeCost cost;
  growth::UpgradeRow a;
  a.pairs = {ItemPair{1, 2}, ItemPair{}, ItemPair{3, 0}};
  a.counts = {2, 9, 1};
  a.money = 100;
  growth::UpgradeRow b;
  b.pairs = {ItemPair{3, 0}, ItemPair{1, 2}, ItemPair{4, 0}};
  b.counts = {1, 3, 1};
  b.money = 50;
  b.moneyType = eNetCurrencyType::FESO_FREE;
  growth::AddUpgradeRow(cost, a);
  growth::AddUpgradeRow(cost, b);
  const std::vector<std::pair<ItemPair, int64_t>> want = {{{1, 2}, 5}, {{3, 0}, 2}, {{4, 0}, 1}};
  EXPECT_EQ(cost.items, want) << "two requirements with one pair share one count; empty pairs are skipped";
  EXPECT_EQ(cost.money, 150);
  EXPECT_EQ(cost.currency, eNetCurrencyType::FESO_FREE) << "the row's money type, VIS without one";
  const auto owned = [](int64_t a1, int64_t a3, int64_t a4) {
    return [=](const ItemPair& p) { return p.first == 1 ? a1 : p.first == 3 ? a3 : a4; };
  };
  EXPECT_TRUE(growth::MaterialsCheck(cost, owned(5, 2, 1), 150));
  EXPECT_FALSE(growth::MaterialsCheck(cost, owned(5, 2, 0), 150)) << "the third pair is checked too";
  EXPECT_FALSE(growth::MaterialsCheck(cost, owned(5, 2, 1), 149));
}

class HeroSkillLevelUp : public growth_bed::GrowthBed {
 protected:
  using Tab = UIEntry_CharacterInfo::TYPE;
  // Hero 101 at level 30 with stance 10 and its skill 7001 at level 1; 6001 and 6002 make one
  // requirement (3 + 2 held), 6003 none held.
  void SetUp() override {
    GrowthBed::SetUp();
    ArrangeSkilled({Stack(41, 6001, 3), Stack(42, 6002, 2)}, 250);
  }
  // The panel's skill tab, the skill tapped, the level-up button pressed.
  UIEntry_CharacterSkillLevelUp* OpenFromDetail() {
    const auto hero = dm->GetHaveCharacterData(kHero);
    auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Skill}, 4);
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    panel->_charInfo->OnClick_Skill(hero->GetSkillData(kSkill), false);
    Tick();
    auto* detail = dynamic_cast<UIEntry_CharacterManageSkillInfo*>(panel->_charInfo->_charSkillInfo.Get());
    EXPECT_TRUE(detail && Shown(detail));
    if (!detail) return nullptr;
    EXPECT_TRUE(detail->isSkillLvUpPossible());
    // The tab's hosted entries overlap in the headless template: a press
    // straight to the button.
    Advance(kClickGap);
    engine::UITestDriver::Press(detail->BtnSkillLevelUp()->gameObject());
    Tick(3);
    auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterSkillLevelUP>();
    EXPECT_TRUE(w && IsOpen<UIPopup_CharacterSkillLevelUP>());
    return w ? w->_info.Get() : nullptr;
  }
  static std::vector<std::string> Counts(const UIEntry_CharacterSkillLevelUp* e) {
    std::vector<std::string> out;
    for (const auto& icon : e->_requireItemIcons)
      if (icon && Shown(icon.Get())) out.push_back(Text(icon->_txtCount.Get()));
    return out;
  }
};

TEST_F(HeroSkillLevelUp, TargetLevelsCostsNoticesAndTheRequest) {
  auto* e = OpenFromDetail();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Text(e->_txtSkillName.Get()), "SKILL_7001");
  EXPECT_EQ(Text(e->_txtCurSkillLv.Get()), "1");
  EXPECT_EQ(Text(e->_txtTargetSkillLv.Get()), "2");
  EXPECT_FALSE(Shown(e->_btnPreLv.Get()));
  EXPECT_TRUE(Shown(e->_btnNextLv.Get()));
  EXPECT_EQ(Counts(e), (std::vector<std::string>{"<color=green>5 / 2</color>"})) << "both items of the pair counted";
  EXPECT_EQ(Text(e->_txtRequireVis.Get()), "100");
  EXPECT_EQ(Text(e->_txtRequireLv.Get()), "<color=green>LV.1</color>");

  // Level 3 needs one 6003: the highest reachable level stays at 2.
  ASSERT_TRUE(Click(e->_btnMaxLv.Get()));
  EXPECT_EQ(e->targetSkillLv(), 2);
  ASSERT_TRUE(Click(e->_btnNextLv.Get()));
  EXPECT_EQ(e->targetSkillLv(), 3);
  EXPECT_TRUE(Shown(e->_btnPreLv.Get()));
  EXPECT_EQ(Counts(e), (std::vector<std::string>{"<color=green>5 / 5</color>", "<color=red>0 / 1</color>"}));
  EXPECT_EQ(Text(e->_txtRequireVis.Get()), "300");
  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_HAVE_NOT_ITEM") << "materials before money";
  Answer(1);
  net().ExpectNothingMore();

  ASSERT_TRUE(Click(e->_btnPreLv.Get()));
  EXPECT_EQ(e->targetSkillLv(), 2);
  EventSpy<cSkillDataEvent> updates(eEventType::SKILL_UPDATE);
  ShownLog log;
  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  const auto sent = net().Expect<sNetSend_SkillLevelUpT>(kSkillSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_TRUE(log.Contains("SendPkt_SkillLevelUp (SUCCESS) / _characterData.Uid: " + std::to_string(kHero) +
                           " | _curSkillIndex: " + std::to_string(kSkill) + " | _targetSkillLv: 2"));
  EXPECT_EQ(sent->CharUid, kHero);
  EXPECT_EQ(sent->SkillIdx, kSkill);
  EXPECT_EQ(sent->TargetSkillLevel, 2);
  EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SE SE_UI_SKILL_REIN"), sound->played.end());
  EXPECT_FALSE(e->BtnSkillLevelUp()->interactable()) << "held while the request waits";
  Click(e->BtnSkillLevelUp());
  net().ExpectNothingMore();

  sNetRecv_SkillLevelUpT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_ITEM_COUNT;
  net().Reply(kSkillReply, refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT");
  EXPECT_TRUE(updates.seen.empty());
  EXPECT_TRUE(e->BtnSkillLevelUp()->interactable()) << "a refusal frees the button";

  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  sNetRecv_SkillLevelUpT done;
  done.Result = eNetResultType::SUCCESS;
  done.CharUid = kHero;
  done.SkillIdx = kSkill;
  done.SkillLevel = 2;
  net().Reply(kSkillReply, done);
  Tick(2);
  ASSERT_EQ(updates.seen.size(), 1u);
  EXPECT_EQ(updates.seen[0]._charUid, kHero);
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->GetSkillData(kSkill)->Level(), 2);
  EXPECT_EQ(Text(e->_txtCurSkillLv.Get()), "2") << "the skill is selected again";
  EXPECT_EQ(e->targetSkillLv(), 3);
}

// The skill-order drop-down is read once a frame: a change made in code
// counts like the player's, and the choice is kept under the hero's key.
TEST_F(HeroSkillLevelUp, TheOrderDropDownIsWatchedEachFrameAndKeptUnderTheSkillsKey) {
  const auto hero = dm->GetHaveCharacterData(kHero);
  auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Skill}, 4);
  ASSERT_NE(panel, nullptr);
  panel->_charInfo->OnClick_Skill(hero->GetSkillData(kSkill), false);
  Tick();
  auto* detail = dynamic_cast<UIEntry_CharacterManageSkillInfo*>(panel->_charInfo->_charSkillInfo.Get());
  ASSERT_TRUE(detail && detail->_drpSkillOrder);
  const auto skill = hero->GetSkillData(kSkill);
  EXPECT_EQ(skill->GetSkillOrderTypeKey(), "SKILL_ORDER_TYPE_9001_7001") << "one key shared with the hero's data";
  detail->_drpSkillOrder->SetValueWithoutNotify(2);
  EXPECT_NE(static_cast<int>(skill->SkillOrderType()), 2) << "not before the frame looks";
  Tick();
  EXPECT_EQ(static_cast<int>(skill->SkillOrderType()), 2);
  EXPECT_EQ(ConfigManager::GetInt(eConfigCategoryType::USER, skill->GetSkillOrderTypeKey(), -1), 2);
  detail->_drpSkillOrder->SetValue(1);
  Tick();
  EXPECT_EQ(static_cast<int>(skill->SkillOrderType()), 1);
}

// The reply's skill event reaches the popup, which opens the power window
// from the power the hero last showed to the one its new level gives: no
// subscriber before it reads the power again, so the change shows.
TEST_F(HeroSkillLevelUp, ASuccessOpensThePowerWindowFromTheLastShownPowerToTheNew) {
  auto* e = OpenFromDetail();
  ASSERT_NE(e, nullptr);
  const auto hero = dm->GetHaveCharacterData(kHero);
  const int64_t shown = hero->BattlePower();
  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  ReplySkill(eNetResultType::SUCCESS, 2);
  Tick(3);
  auto* power = VORN::UIManager::GetWindow<UISystem_CharacterPowerUpgrade>();
  ASSERT_TRUE(power && power->gameObject()->activeSelf()) << "the level's power shows";
  ASSERT_GT(hero->BattlePower(), shown) << "level 2 of the skill has a battle-power row";
  EXPECT_EQ(Text(power->_preBattlePower.Get()), runtime::Format("{0:###,##0}", {shown}));
  EXPECT_EQ(Text(power->_addBattlePower.Get()),
            runtime::Format("<color=green>+{0:###,##0}</color>", {hero->BattlePower() - shown}));
  Advance(3.0f);
  EXPECT_FALSE(power->gameObject()->activeSelf()) << "it ends on its own";
}

// The other order: a subscriber that reads the power before the popup does
// moves the new value into the previous one, so the window opens with no
// change and closes at once, while the popup still follows the reply. One
// that reads after it changes nothing.
TEST_F(HeroSkillLevelUp, AReaderOfThePowerBeforeThePopupLeavesTheWindowNoChangeToShow) {
  const auto hero = dm->GetHaveCharacterData(kHero);
  std::vector<std::pair<int32_t, int32_t>> seen;  // (previous, current) each reader found
  auto reader = [&seen, hero](const std::shared_ptr<cSkillDataEvent>&) {
    const int32_t now = hero->GetBattlePower(0);
    seen.emplace_back(hero->PreBattlePower(), now);
  };
  rx::Disposable before = EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE).Subscribe(reader);
  auto* e = OpenFromDetail();
  ASSERT_NE(e, nullptr);
  rx::Disposable after = EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE).Subscribe(reader);
  const int32_t shown = static_cast<int32_t>(hero->BattlePower());
  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  ReplySkill(eNetResultType::SUCCESS, 2);
  Tick(3);
  const int32_t now = static_cast<int32_t>(hero->BattlePower());
  ASSERT_GT(now, shown);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(shown, now)) << "the first reader sees the change";
  EXPECT_EQ(seen[1], std::make_pair(now, now)) << "after the popup read it, no change is left";
  auto* power = VORN::UIManager::GetWindow<UISystem_CharacterPowerUpgrade>();
  EXPECT_TRUE(!power || !power->gameObject()->activeSelf()) << "opened with the same power on both sides: closed at once";
  EXPECT_EQ(Text(e->_txtCurSkillLv.Get()), "2") << "the popup still follows the reply";
  before.Dispose();
  after.Dispose();
}

TEST_F(HeroSkillLevelUp, TheHeroPanelsSkillSubWindowOpensItForTheFirstSkillThatIsNotTheNormalAttack) {
  using Sub = UIEntry_CharacterInfo::eSubOpenType;
  ASSERT_NE(Open<UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(kHero), Tab::Skill, Sub::SkillLevelUp}, 4),
            nullptr);
  Tick(3);
  auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterSkillLevelUP>();
  ASSERT_TRUE(w && IsOpen<UIPopup_CharacterSkillLevelUP>());
  EXPECT_EQ(w->_info->pktSendSkillIndex(), kSkill);
}

TEST_F(HeroSkillLevelUp, AtTheHighestLevelNothingIsLeftToReach) {
  dm->GetHaveCharacterData(kHero)->SetupSkillLevel(kSkill, 4);
  auto* e = OpenFromDetail();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Text(e->_txtTargetSkillLv.Get()), "-");
  EXPECT_FALSE(Shown(e->BtnSkillLevelUp()));
  EXPECT_FALSE(Shown(e->_btnMaxLv.Get()));
  EXPECT_EQ(Text(e->_txtRequireVis.Get()), "");
  EXPECT_EQ(Text(e->_txtRequireLv.Get()), "");
}

}  // namespace growth_skill
}  // namespace screentest

namespace screentest {
namespace growth_skill {

// The panel's stance rows: one per stance of the hero, its skills as buttons
// with their levels, the shown skill marked, the labels rewritten on a reply.
TEST_F(HeroSkillLevelUp, StanceRowsShowTheHerosSkillsAndFollowAReply) {
  auto* e = OpenFromDetail();
  ASSERT_NE(e, nullptr);
  Tick(3);
  ASSERT_EQ(e->_stanceUIs.size(), 2u);
  EXPECT_TRUE(e->isStanceUISettingComplete());
  const auto& row = e->_stanceUIs[0];
  EXPECT_TRUE(Shown(row._layout.Get()));
  EXPECT_FALSE(Shown(e->_stanceUIs[1]._layout.Get())) << "the hero has one stance";
  EXPECT_EQ(row._stanceIndex, 10);
  ASSERT_TRUE(Shown(row._btnSelects[0].Get()));
  EXPECT_FALSE(Shown(row._btnSelects[1].Get()));
  EXPECT_EQ(Text(row._txtSkills[0].Get()), "LV.1");
  EXPECT_TRUE(row._select[0]->gameObject()->activeSelf()) << "the shown skill is marked";
  EXPECT_FALSE(row._locks[0]->gameObject()->activeSelf());
  EXPECT_FALSE(row._stanceLock->gameObject()->activeSelf());

  ASSERT_TRUE(Click(row._btnSelects[0].Get()));
  EXPECT_EQ(Strip(), "") << "a tap on the shown skill does nothing";
  EXPECT_TRUE(row._select[0]->gameObject()->activeSelf());

  ASSERT_TRUE(Click(e->BtnSkillLevelUp()));
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  ReplySkill(eNetResultType::SUCCESS, 2);
  Tick(2);
  EXPECT_EQ(Text(row._txtSkills[0].Get()), "LV.2");
}

}  // namespace growth_skill
}  // namespace screentest

#include "engine/AssetCatalogue.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/character/growth/UIEntry_CharacterSkillInfo.h"

namespace screentest {
namespace growth_skill {

// The compact view as its template builds it: the two stances' skills as
// buttons, level 1 for a hero not owned, a tap showing the skill's detail.
TEST_F(HeroSkillLevelUp, TheCompactViewShowsBothStancesSkillsAndATapShowsTheSkill) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CharacterSkillInfo"));
  ASSERT_NE(original, nullptr);
  auto* view = engine::GameObject::Instantiate(original, nullptr)->GetComponent<UIEntry_CharacterSkillInfo>();
  ASSERT_NE(view, nullptr);
  const auto hero = dm->GetHaveCharacterData(kHero);
  hero->SetupSkillLevel(kSkill, 3);
  view->Setup(engine::AnyList{hero, int64_t{101}});
  Tick(3);
  EXPECT_TRUE(Shown(view->_skillSlots01[0].Get()));
  EXPECT_EQ(Text(view->_skillSlots01[0]->_txtLevel.Get()), "LV.3");
  for (size_t j = 1; j < 4; ++j) EXPECT_FALSE(Shown(view->_skillSlots01[j].Get()));
  for (const auto& s : view->_skillSlots02) EXPECT_FALSE(Shown(s.Get())) << "stance 20 lists no skills";
  auto* switcher = view->_entrySwicher.Get();
  ASSERT_EQ(switcher->_entrys.size(), 2u);
  EXPECT_FALSE(Shown(switcher->_entrys[1].Get())) << "the stance panel first";

  // The view stands outside a window here: a press straight to the button.
  Advance(kClickGap);
  engine::UITestDriver::Press(view->_skillSlots01[0]->BtnSkill()->gameObject());
  Tick();
  EXPECT_EQ(view->curSelectSkillIndex(), kSkill);
  EXPECT_FALSE(Shown(switcher->_entrys[0].Get()));
  auto* detail = dynamic_cast<UIEntry_SkillInfoBase*>(switcher->_entrys[1].Get());
  ASSERT_TRUE(detail && Shown(detail));

  // A hero not owned: the table's stances, every skill at level 1.
  view->Setup(engine::AnyList{engine::Any(), int64_t{102}});
  Tick(3);
  EXPECT_EQ(Text(view->_skillSlots01[0]->_txtLevel.Get()), "LV.1");
  ASSERT_TRUE(Shown(view->_skillSlots02[0].Get()));
  EXPECT_EQ(Text(view->_skillSlots02[0]->_txtLevel.Get()), "LV.1");
  EXPECT_EQ(view->curSelectSkillIndex(), 0);
}

}  // namespace growth_skill
}  // namespace screentest
