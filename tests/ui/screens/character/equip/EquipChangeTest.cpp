// The equipment change panel over three owned heroes: two FIGHTERs (9001 at
// level 60, 9003 at level 10) and a WIZARD (9002). 9001 wears the fighter
// sword 1001, the level-50 armour 1102 and the enchanted ring 1201 at +3;
// 9002 the wizard staff 1002; 9003 the fighter sword 1003 and armour 1101.
// The plan's limit is 13 (one hero exchange needs room for 11).
#include "engine/TypeInfo.h"
#include "engine/TextAsset.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/Records_records.h"
#include "state/cCharacterData.h"
#include "shell/UISettings.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/character/equip/EquipChangeRules.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace {

using VORN::UIPanel_EquipChange;
using VORN::UISlot_ChangeItem;
using VORN::UISlot_SwapItemIcon;
using VORN::eNetEquipType;
using VORN::eNetResultType;
using VORN::equip::Plan;
using E = eNetEquipType;
namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;

// The ids the tests pair with the message types: 2300 goes with sNetSend_EquipSwapT, 2500 with
// sNetRecv_EquipSwapT and 700 with sNetSend_EquipListT. A mismatch between an id and its type here
// would make the expectations look for the wrong message.
constexpr uint16_t kEquipSwap = 2300;
constexpr uint16_t kEquipSwapReply = 2500;
constexpr uint16_t kEquipList = 700;

// Builds a fresh item record on each call, so no two heroes of the fixture share one. Left-out
// arguments give an unrefined item without enchants; each enchant pair becomes one EnchantAbility
// entry, in the order given.
std::shared_ptr<NP::sNetItemDetailInfoT> WornItem(uint64_t uid, int64_t index, int8_t refine = 0,
                                             std::vector<std::pair<VORN::eNetAbilityType, int32_t>> enchants = {}) {
  auto d = std::make_shared<NP::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<NP::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = 1;
  d->Refine = refine;
  for (const auto& [type, value] : enchants) {
    auto a = std::make_shared<NP::sNetItemAbilityT>();
    a->Type = type;
    a->Value = value;
    d->EnchantAbility.push_back(std::move(a));
  }
  return d;
}

// --- Pure rules -------------------------------------------------------------------

TEST(EquipChangeRules, RefineLabelsEnchantGradesAndTheOneByteLimit) {
  struct Label {
    int32_t refine;
    std::string shown;
  };
  // The cases sit on both sides of the limit of 15: 14 is still a coloured number, 15 turns into
  // MAX, and 20 shows that a value past the limit reads the same as the limit itself.
  for (const Label& k : {Label{0, ""}, Label{3, "<color=#AABBCCFF>+3</color>"}, Label{14, "<color=#AABBCCFF>+14</color>"},
                         Label{15, "MAX"}, Label{20, "MAX"}})
    EXPECT_EQ(VORN::equip::RefineLabel(k.refine, 15, "AABBCCFF"), k.shown) << k.refine;
  // Three bounds split the values into four grades, and each bound belongs to the grade below it:
  // 10 is grade 1 and 11 grade 2, 20 is grade 2 and 21 grade 3, 30 is grade 3 and 31 grade 4.
  const VORN::equip::AbilityBounds b{10, 20, 30};
  struct Grade {
    int64_t value;
    int32_t grade;
  };
  for (const Grade& k : {Grade{10, 1}, Grade{11, 2}, Grade{20, 2}, Grade{21, 3}, Grade{30, 3}, Grade{31, 4}})
    EXPECT_EQ(VORN::equip::EnchantOptionGrade(k.value, &b), k.grade) << k.value;
  // Without bounds the value plays no part: even 999, far past the bounds used above, falls back
  // to the lowest grade.
  EXPECT_EQ(VORN::equip::EnchantOptionGrade(999, nullptr), 1) << "no ability record";
  // Four option grades share three colours. Grades 1 and 2 both take colour 1, and from there the
  // colour is one below the grade, so 4 gives 3. The slot icon test further down relies on this
  // step.
  EXPECT_EQ(VORN::equip::EnchantColourGrade(1), 1);
  EXPECT_EQ(VORN::equip::EnchantColourGrade(2), 1);
  EXPECT_EQ(VORN::equip::EnchantColourGrade(3), 2);
  EXPECT_EQ(VORN::equip::EnchantColourGrade(4), 3);
  // The limit has to fit one unsigned byte, so 300 is cut to 255 instead of wrapping to 44, and a
  // negative number becomes 0, which leaves no room in the plan.
  EXPECT_EQ(VORN::equip::ClampMaxChangeCount(300), 255);
  EXPECT_EQ(VORN::equip::ClampMaxChangeCount(13), 13);
  EXPECT_EQ(VORN::equip::ClampMaxChangeCount(-1), 0);
}

TEST(EquipChangeRules, ASlotExchangedTwiceKeepsItsFinalContentAndIsListedTwice) {
  // The first argument is the hero's uid. It comes back below as the key of ChangeState and as
  // FirstCharUid and SecondCharUid.
  const auto a = VORN::cCharacterData::Make(1, 1, 101), b = VORN::cCharacterData::Make(2, 1, 103);
  const auto sword = std::make_shared<VORN::cItemData>(11, 1001, 1), other = std::make_shared<VORN::cItemData>(12, 1003, 1);
  VORN::equip::cSwapItemData x{E::WEAPON, a, sword}, y{E::WEAPON, b, other};
  Plan plan(13);
  // Quick changes its two arguments in place: the items trade sides while x stays the slot of hero
  // 1 and y that of hero 2. That is why the same call can be made again below to undo the trade.
  plan.Quick(x, y);
  EXPECT_EQ(x._itemData, other);
  EXPECT_EQ(y._itemData, sword);
  plan.Quick(x, y);
  // The plan counts exchanges, not net differences. Two trades that cancel out still use two
  // entries of the limit.
  EXPECT_EQ(plan.Count(), 2);
  // ChangeState is keyed by hero uid and then by slot, and holds the last content. Traced: hero 1
  // goes 1001, 1003, 1001, and hero 2 goes 1003, 1001, 1003.
  EXPECT_EQ(plan.ChangeState()[1][E::WEAPON], sword) << "back where it started";
  EXPECT_EQ(plan.ChangeState()[2][E::WEAPON], other);
  // Both entries are alike, since an entry names the two heroes and the slot but not the items.
  // Whoever reads the list has to apply it in order to reach the end state.
  for (const auto& s : plan.SwapInfos()) {
    EXPECT_EQ(s->FirstCharUid, 1u);
    EXPECT_EQ(s->SecondCharUid, 2u);
    EXPECT_EQ(s->EquipType, E::WEAPON);
  }
  // The second check is not asked once the first refuses.
  int asked = 0;
  // Stands in for the wearable check and counts its calls, so the test can tell a refusal after
  // one question from a refusal after two.
  const auto refuseAll = [&](const VORN::cItemData&, const VORN::cCharacterData&) {
    ++asked;
    return eNetResultType::NOT_MATCH_JOB_TYPE;
  };
  EXPECT_EQ(Plan::ExchangeCheck(x, y, refuseAll), eNetResultType::NOT_MATCH_JOB_TYPE);
  EXPECT_EQ(asked, 1);
  // The three refusals that a player can cause by a choice of hero and item each have their own
  // message key.
  EXPECT_EQ(VORN::equip::RefusalMessage(eNetResultType::NOT_MATCH_JOB_TYPE), "ERRMSG_INVEN_EQUIP_REQUIRE_JOB_DIFFERENT");
  EXPECT_EQ(VORN::equip::RefusalMessage(eNetResultType::NOT_ENOUGH_LEVEL), "ERRMSG_INVEN_EQUIP_REQUIRE_LEVEL_LACK");
  EXPECT_EQ(VORN::equip::RefusalMessage(eNetResultType::NOT_ENOUGH_FAMILY_LEVEL),
            "ERRMSG_INVEN_EQUIP_REQUIRE_FAMILY_LEVEL_LACK");
  EXPECT_EQ(VORN::equip::RefusalMessage(eNetResultType::FAIL), "");
}

// --- The panel through the boot's template and the real network manager ---------------

class EquipChangeTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "equip"; }
  // The base set-up runs first, then the heroes are described one by one. state.Last() is the hero
  // added most recently, so each Equip line has to follow its own Hero call and come before the
  // next one.
  void SetUp() override {
    ScreenBed::SetUp();
    using A = VORN::eNetAbilityType;
    // The arguments are the uid, the hero's index and the level. The indexes 101 to 103 return in
    // FieldTeam below and in the settings of the roster test.
    state.Hero(9001, 101, 60);
    // The ring's two enchant values are chosen to land in different grades, so the icon test can
    // see that the higher one decides the mark.
    for (auto item : {WornItem(11, 1001), WornItem(12, 1102), WornItem(13, 1201, 3, {{A::MHP_IN, 25}, {A::MHP_DE, 31}})})
      state.Last().Equip.push_back(std::move(item));
    state.Hero(9002, 102, 30);
    state.Last().Equip.push_back(WornItem(21, 1002));
    state.Hero(9003, 103, 10);
    state.Last().Equip.push_back(WornItem(31, 1003));
    state.Last().Equip.push_back(WornItem(32, 1101));
    state.Apply();
    state.FieldTeam({{9001, 101}, {9002, 102}, {9003, 103}});
    net();
    // A player past the screen's tutorial, whose overlay would cover it.
    dm->SetTutorialState(VORN::Types::eTutorialSaveType::EquipChange, true);
  }
  // A function that returns a value cannot use the ASSERT macros, so a failed opening is only
  // recorded here. Callers therefore check the pointer for null themselves before using it.
  UIPanel_EquipChange* OpenPanel() {
    auto* p = Open<UIPanel_EquipChange>();
    EXPECT_TRUE(p && IsOpen<UIPanel_EquipChange>());
    return p;
  }
  // The message strip lies over the rows while it shows: taps go to the
  // widget's own pointer handlers.
  static void Tap(engine::Component* widget) {
    // Time moves on by the click gap before each press, so two taps in a row are spaced apart and
    // count as separate clicks.
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // The live row of a hero.
  static UISlot_ChangeItem* RowOf(UIPanel_EquipChange& p, uint64_t uid) {
    // The position in Rows() is also the index in the scroll list, which leads from a hero's uid
    // to its widget. The result is null for an unlisted hero, or when the list has no widget of
    // this type at that index.
    for (int i = 0; i < static_cast<int>(p.Rows().size()); ++i)
      if (p.Rows()[static_cast<size_t>(i)]->Uid() == uid)
        return dynamic_cast<UISlot_ChangeItem*>(p.SwapScroll()->GetItemFromIndex(i));
    return nullptr;
  }
  // Looks only at icons that are on screen, so a slot of another category gives null. Tests switch
  // to the accessory tab before they ask for a ring. A slot without an item still has its icon.
  static UISlot_SwapItemIcon* IconOf(UIPanel_EquipChange& p, uint64_t uid, E type) {
    auto* row = RowOf(p, uid);
    if (!row) return nullptr;
    for (auto& icon : row->_itemIcons)
      if (icon && Shown(icon.Get()) && icon->GetEquipType() == type) return icon.Get();
    return nullptr;
  }
  // Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper, and the
  // calling test carries on with its next line.
  static void TapSlot(UIPanel_EquipChange& p, uint64_t uid, E type) {
    auto* icon = IconOf(p, uid, type);
    ASSERT_NE(icon, nullptr) << uid << " shows no slot " << static_cast<int>(type);
    Tap(icon->_btnSelect.Get());
  }
  // Picks the whole hero through the row's own button, where TapSlot picks a single slot.
  static void TapHero(UIPanel_EquipChange& p, uint64_t uid) {
    auto* row = RowOf(p, uid);
    ASSERT_NE(row, nullptr);
    Tap(row->_btnChange.Get());
  }
  // What a slot's row shows.
  static int64_t ShownIndex(UIPanel_EquipChange& p, uint64_t uid, E type) {
    // Reads the content pending in the panel, while Worn reads the hero in the data model.
    // Comparing the two shows whether an exchange is merely planned or has taken effect. 0 covers
    // a missing icon, missing data and an empty slot alike.
    auto* icon = IconOf(p, uid, type);
    return icon && icon->SwapIconData() && icon->SwapIconData()->_itemData ? icon->SwapIconData()->_itemData->Index() : 0;
  }
  // Goes past the panel to the owned hero. 0 means that the hero is unknown or wears nothing in
  // that slot.
  int64_t Worn(uint64_t uid, E type) {
    const auto hero = dm->GetHaveCharacterData(uid);
    const auto item = hero ? hero->GetEquippedItem(type) : nullptr;
    return item ? item->Index() : 0;
  }
  static bool SaveOn(UIPanel_EquipChange& p) { return p.BtnSave()->IsInteractable(); }
  using Triple = std::tuple<uint64_t, uint64_t, E>;
  // Flattens the request into comparable tuples and keeps their order, so the expectations below
  // also check the order in which exchanges were recorded.
  static std::vector<Triple> Sent(const C2S::sNetSend_EquipSwapT& s) {
    std::vector<Triple> out;
    for (const auto& i : s.SwapInfos.Items()) out.emplace_back(i->FirstCharUid, i->SecondCharUid, i->EquipType);
    return out;
  }
  // Only the result code is filled in, with no items. The new equipment that the tests see after a
  // success therefore comes from what the client already holds.
  void ReplySwap(eNetResultType result) {
    C2S::sNetRecv_EquipSwapT reply;
    reply.Result = result;
    net().Reply(kEquipSwapReply, reply);
    Tick(2);
  }
};

// The field menu's button opens the panel; its count reads the owned heroes
// against every hero of the roster, one the hero lists keep out included.
class EquipChangeRosterTest : public EquipChangeTest {
 protected:
  // 103 is the index of hero 9003, which the fixture owns. A count that skipped hidden heroes
  // would come out lower than three.
  std::string Settings() const override { return R"({"_invisibleCharacterIndex":[103]})"; }
};

TEST_F(EquipChangeRosterTest, TheCountReadsTheOwnedHeroesAgainstTheWholeRoster) {
  EnterField();
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  hud->DisplayMainMenu(true, true);
  Tick();
  ASSERT_TRUE(PressDirect(hud->MenuButton(VORN::runmain::eMenuButton::EquipChange)));
  Tick(3);
  auto* p = VORN::UIManager::GetWindow<UIPanel_EquipChange>();
  ASSERT_TRUE(p && IsOpen<UIPanel_EquipChange>());
  EXPECT_EQ(p->Rows().size(), 3u) << "the panel lists all three heroes";
  // Owned heroes stand before the slash and the roster after it. The hidden hero is part of both
  // numbers.
  EXPECT_EQ(Text(p->_txtFilterCount.Get()), "3 / 3");
}

TEST_F(EquipChangeTest, AQuickExchangeIsSentWithItsEndStateAndTheHeroesChangeOnlyWithTheReply) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Rows().size(), 3u);
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1001);
  EXPECT_EQ(ShownIndex(*p, 9003, E::ARMOR), 1101);
  EXPECT_FALSE(SaveOn(*p)) << "an empty plan";
  // The label shows the bare text key here, so this proves which text is used but says nothing
  // about the numbers in it.
  EXPECT_EQ(Text(p->_txtCount.Get()), "UI_EQUIP_CHANGE_POSSIBILITY_COUNT");

  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  EXPECT_EQ(p->EquipChangeType(), UIPanel_EquipChange::eEquipChangeType::QUICK);
  // The first tap only marks a slot; the exchange happens on the second tap, on a slot of the same
  // kind.
  TapSlot(*p, 9001, E::WEAPON);
  // While a weapon is picked, the other kinds are blinded.
  EXPECT_TRUE(Shown(IconOf(*p, 9003, E::ARMOR)->_imgCommonShadow.Get()));
  EXPECT_FALSE(Shown(IconOf(*p, 9003, E::WEAPON)->_imgCommonShadow.Get()));
  EXPECT_TRUE(Shown(IconOf(*p, 9001, E::WEAPON)->_select.Get()));
  TapSlot(*p, 9003, E::WEAPON);
  // From here the rows and the heroes disagree: the rows show the planned state, while Worn below
  // still finds the old sword.
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1003);
  EXPECT_EQ(ShownIndex(*p, 9003, E::WEAPON), 1001);
  EXPECT_EQ(p->PlanData().Count(), 1);
  EXPECT_TRUE(SaveOn(*p));
  EXPECT_FALSE(Shown(IconOf(*p, 9003, E::ARMOR)->_imgCommonShadow.Get())) << "the pick is cleared";
  EXPECT_EQ(Worn(9001, E::WEAPON), 1001) << "the hero waits for the reply";

  ASSERT_TRUE(Click(p->BtnSave()));
  const auto sent = net().Expect<C2S::sNetSend_EquipSwapT>(kEquipSwap);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->SwapCnt, 1);
  // The hero picked first is written as the first of the pair, so the order of the taps is visible
  // in the request.
  EXPECT_EQ(Sent(*sent), (std::vector<Triple>{{9001, 9003, E::WEAPON}}));
  // The click itself still succeeds, so the button can be pressed while the reply is outstanding.
  // What has to hold is that no second request leaves.
  ASSERT_TRUE(Click(p->BtnSave()));
  net().ExpectNothingMore();  // a second save while the first is in flight

  ReplySwap(eNetResultType::SUCCESS);
  // The heroes have changed before any answer to the equipment requests expected below, so the
  // exchange is applied on the success reply itself.
  EXPECT_EQ(Worn(9001, E::WEAPON), 1003);
  EXPECT_EQ(Worn(9003, E::WEAPON), 1001);
  EXPECT_EQ(Strip(), "MSG_EQUIP_CHANGE");
  // A success puts the panel back to its starting state: empty plan, save button off, no edit
  // mode.
  EXPECT_EQ(p->PlanData().Count(), 0);
  EXPECT_FALSE(SaveOn(*p));
  EXPECT_EQ(p->EquipChangeType(), UIPanel_EquipChange::eEquipChangeType::TOOLTIP);
  EXPECT_FALSE(p->_tglQuickEdit->isOn());
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1003) << "the rows show the real state";
  // The model reads both heroes' equipment back.
  EXPECT_NE(net().Expect<C2S::sNetSend_EquipListT>(kEquipList), nullptr);
  EXPECT_NE(net().Expect<C2S::sNetSend_EquipListT>(kEquipList), nullptr);
}

TEST_F(EquipChangeTest, RefusedExchangesShowOneMessageAndKeepThePick) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  struct Case {
    const char* name;
    uint64_t first, second;
    E type;
    const char* message;
  };
  const Case cases[] = {
      // Both checks refuse (staff to a FIGHTER, sword to a WIZARD): the first only.
      {"jobs", 9001, 9002, E::WEAPON, "ERRMSG_INVEN_EQUIP_REQUIRE_JOB_DIFFERENT"},
      // The level-10 hero cannot take the level-50 armour (the second check).
      {"level", 9001, 9003, E::ARMOR, "ERRMSG_INVEN_EQUIP_REQUIRE_LEVEL_LACK"},
  };
  // Every case starts from a cleared pick. Without the last tap of the loop the weapon would stay
  // picked, and the armour slots of the next case would be blinded.
  for (const Case& k : cases) {
    TapSlot(*p, k.first, k.type);
    TapSlot(*p, k.second, k.type);
    EXPECT_EQ(Strip(), k.message) << k.name;
    EXPECT_EQ(p->PlanData().Count(), 0) << k.name;
    // Keeping the first pick lets the player try another partner straight away after a refusal.
    EXPECT_TRUE(Shown(IconOf(*p, k.first, k.type)->_select.Get())) << k.name << ": the pick stays";
    TapSlot(*p, k.first, k.type);  // the picked slot again clears it
    EXPECT_FALSE(Shown(IconOf(*p, k.first, k.type)->_select.Get())) << k.name;
  }
  // Two empty slots record nothing.
  TapSlot(*p, 9002, E::ARMOR);
  TapSlot(*p, 9002, E::BELT);  // blinded: not interactable
  TapSlot(*p, 9001, E::BELT);
  EXPECT_EQ(p->PlanData().Count(), 0);
}

TEST_F(EquipChangeTest, AHeroExchangeTakesEveryWearableSlotAndNeedsRoomForEleven) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  // The first hero tap only marks the row, just as with slots; the second one exchanges.
  TapHero(*p, 9001);
  EXPECT_TRUE(Shown(RowOf(*p, 9001)->_charSelect.Get()));
  TapHero(*p, 9003);
  // Weapons trade, the ring (shown in another category) goes to 9003, the
  // level-50 armour stays: 9003 cannot wear it.
  EXPECT_EQ(p->PlanData().Count(), 2);
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1003);
  EXPECT_EQ(ShownIndex(*p, 9001, E::ARMOR), 1102);
  EXPECT_FALSE(Shown(RowOf(*p, 9001)->_charSelect.Get())) << "the hero pick is cleared";
  // Two heroes with nothing to trade record nothing.
  TapHero(*p, 9002);
  TapHero(*p, 9002);  // the same hero again clears the pick
  EXPECT_FALSE(Shown(RowOf(*p, 9002)->_charSelect.Get()));
  // One more slot exchange: 3 + 11 would pass the limit of 13.
  TapSlot(*p, 9001, E::WEAPON);
  TapSlot(*p, 9003, E::WEAPON);
  EXPECT_EQ(p->PlanData().Count(), 3);
  // The room is tested against all eleven slots, not against what this pair would really trade.
  // The first exchange of the same two heroes took only two entries, but the full eleven must
  // still fit.
  TapHero(*p, 9003);
  TapHero(*p, 9001);
  EXPECT_EQ(Strip(), "ERRMSG_EQUIP_CHANGE_USE_ALL");
  EXPECT_EQ(p->PlanData().Count(), 3);
  EXPECT_TRUE(Shown(RowOf(*p, 9003)->_charSelect.Get())) << "the first hero stays picked";
  // Another category keeps the plan and the rows' pending contents.
  ASSERT_TRUE(Click(p->_tglAccesary.Get()));
  EXPECT_EQ(p->Category(), UIPanel_EquipChange::eEquipCategory::ACCESARY);
  EXPECT_EQ(p->PlanData().Count(), 3);
  // The ring moved while the weapons tab was open. Its pending place shows only now, which proves
  // that the plan covers slots outside the visible category.
  EXPECT_EQ(ShownIndex(*p, 9003, E::RING), 1201);
  EXPECT_EQ(ShownIndex(*p, 9001, E::RING), 0);

  ASSERT_TRUE(Click(p->BtnSave()));
  const auto sent = net().Expect<C2S::sNetSend_EquipSwapT>(kEquipSwap);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->SwapCnt, 3);
  // The list follows the order of recording: weapon and ring from the hero exchange, then the
  // weapon again from the slot exchange. The two weapon entries are not merged, though they cancel
  // out.
  EXPECT_EQ(Sent(*sent), (std::vector<Triple>{{9001, 9003, E::WEAPON}, {9001, 9003, E::RING}, {9001, 9003, E::WEAPON}}));
  // A refusal: the error with its code, the rows rebuilt from the real heroes.
  ReplySwap(eNetResultType::FAIL);
  // rfind with position 0 tests for a prefix. The strip goes on with the error code after the key,
  // so a plain comparison would fail.
  EXPECT_EQ(Strip().rfind("ERRMSG_TRY_AGAIN", 0), 0u) << Strip();
  EXPECT_EQ(p->PlanData().Count(), 0);
  // The ring never left 9001 in the data model, so dropping the plan is enough to undo what the
  // rows showed.
  EXPECT_EQ(Worn(9003, E::RING), 0);
  EXPECT_EQ(ShownIndex(*p, 9003, E::RING), 0);
  EXPECT_EQ(ShownIndex(*p, 9001, E::RING), 1201);
  EXPECT_FALSE(p->_tglQuickEdit->isOn());
}

// One category is lit and listed, and one edit mode at most; the panel
// opened again starts on the weapons with neither mode.
TEST_F(EquipChangeTest, OneCategoryAndAtMostOneEditModeAreLit) {
  using Mode = UIPanel_EquipChange::eEquipChangeType;
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_tglWeapon->isOn());
  Tap(p->_tglAccesary.Get());
  EXPECT_EQ(p->Category(), UIPanel_EquipChange::eEquipCategory::ACCESARY);
  EXPECT_FALSE(p->_tglWeapon->isOn());
  EXPECT_EQ(ShownIndex(*p, 9001, E::RING), 1201);
  Tap(p->_tglWeapon.Get());
  EXPECT_EQ(p->Category(), UIPanel_EquipChange::eEquipCategory::WEAPONS);
  EXPECT_FALSE(p->_tglAccesary->isOn());
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1001);

  // Lighting the second mode has to put out the first, and tapping the lit mode again falls back
  // to the tooltip mode, in which no toggle is lit.
  Tap(p->_tglQuickEdit.Get());
  Tap(p->_tglDetailEdit.Get());
  EXPECT_EQ(p->EquipChangeType(), Mode::DETAIL);
  EXPECT_FALSE(p->_tglQuickEdit->isOn());
  Tap(p->_tglDetailEdit.Get());
  EXPECT_EQ(p->EquipChangeType(), Mode::TOOLTIP) << "the lit mode switched off leaves the tooltip";
  EXPECT_FALSE(p->_tglDetailEdit->isOn());

  // The panel is left on the accessory tab on purpose. Were it closed on the weapons, the check
  // after reopening could not tell a reset from a kept state.
  Tap(p->_tglAccesary.Get());
  // With an empty plan the back key closes the panel directly; the question on leaving belongs to
  // a plan that holds exchanges.
  PressBackKey();
  ASSERT_FALSE(IsOpen<UIPanel_EquipChange>());
  p = OpenPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_tglWeapon->isOn());
  EXPECT_FALSE(p->_tglAccesary->isOn()) << "the weapons tab lit alone";
  EXPECT_EQ(p->Category(), UIPanel_EquipChange::eEquipCategory::WEAPONS);
}

TEST_F(EquipChangeTest, ADetailExchangeConfirmsThroughTheComparisonTooltip) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglDetailEdit.Get()));
  TapSlot(*p, 9001, E::WEAPON);
  // In this mode the second tap opens the comparison tooltip instead of trading at once, and the
  // exchange waits for the tooltip's own button.
  TapSlot(*p, 9003, E::WEAPON);
  Tick(3);
  auto* tooltip = VORN::UIManager::GetWindow<VORN::UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && IsOpen<VORN::UIPopup_ItemTooltip_New>());
  EXPECT_EQ(p->PlanData().Count(), 0) << "nothing before the confirmation";
  // Confirming does both steps: it closes the tooltip and records the exchange in the panel's
  // plan, where the rows show it like a quick one.
  engine::UITestDriver::Press(tooltip->_btnEquipChange->gameObject());
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_ItemTooltip_New>());
  EXPECT_EQ(p->PlanData().Count(), 1);
  EXPECT_EQ(ShownIndex(*p, 9003, E::WEAPON), 1001);
}

TEST_F(EquipChangeTest, TheSlotIconShowsRefineLockAndTheHighestEnchantGrade) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglAccesary.Get()));
  auto* ring = IconOf(*p, 9001, E::RING);
  ASSERT_NE(ring, nullptr);
  const std::string refine = Text(ring->_txtRefineVal.Get());
  // Only the start and the end of the label are compared, so the check does not depend on which
  // colour the settings hold.
  EXPECT_EQ(refine.rfind("<color=#", 0), 0u) << refine;
  EXPECT_NE(refine.find(">+3</color>"), std::string::npos) << refine;
  // Options 25 (grade 3) and 31 (grade 4): the mark takes GRADE3's colour.
  EXPECT_EQ(ring->EnchantMarkGrade(), 3);
  EXPECT_EQ(ring->_imgEnchantIcon->color(), VORN::UISettings::COLOR_ENCHANT_GAUGEGRADE3());
  EXPECT_FALSE(Shown(ring->_imgLock.Get()));
  // An empty slot shows no label and no mark.
  auto* empty = IconOf(*p, 9003, E::RING);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Text(empty->_txtRefineVal.Get()), "");
  EXPECT_FALSE(Shown(empty->_imgEnchantIcon.Get()));
  // The arcane tab stays hidden while its contents are closed.
  EXPECT_FALSE(Shown(p->_tglArcane.Get()));
}

// The grade frame plays its grade's effect (the clip names run one step off
// the grade names from RARE on).
TEST_F(EquipChangeTest, TheSlotFramePlaysItsItemsGradeEffect) {
  // The sprites for these three frames are supplied before the panel opens. Their numbers match
  // those in the clip names expected below: 02, 03 and 05.
  Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03", "SPR_Frame_GradeBG_05"});
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  Tick(3);
  // A missing icon or animator yields a readable text instead of a null access, so the comparison
  // fails with a message and the test goes on.
  const auto played = [&](uint64_t uid, E type) {
    auto* icon = IconOf(*p, uid, type);
    return icon && icon->_aniGradeBG ? icon->_aniGradeBG->LastPlayed(-1).state : std::string("<no animator>");
  };
  EXPECT_EQ(played(9001, E::WEAPON), "Fx_Grade_03_Epic") << "a RARE sword";
  EXPECT_EQ(played(9003, E::WEAPON), "Fx_Grade_02_Magic");
  ASSERT_TRUE(Click(p->_tglAccesary.Get()));
  Tick(3);
  EXPECT_EQ(played(9001, E::RING), "Fx_Grade_05_Legendary");
}

TEST_F(EquipChangeTest, LeavingWithAPlanAsksAndOnlyOkSendsIt) {
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  TapSlot(*p, 9001, E::WEAPON);
  TapSlot(*p, 9003, E::WEAPON);
  // With an exchange in the plan the close button brings up a dialog first, and the answer decides
  // whether the request is sent.
  ASSERT_TRUE(Click(p->_btnClose.Get()));
  auto* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // Answer 0 drops the plan and closes the panel; answer 2, pressed in the second half, saves and
  // closes. Neither choice keeps the panel open.
  engine::UITestDriver::Press(dialog->_btnAnswers[0]->gameObject());  // cancel: the plan is dropped
  Tick(10);
  EXPECT_FALSE(IsOpen<UIPanel_EquipChange>());
  net().ExpectNothingMore();
  EXPECT_EQ(Worn(9001, E::WEAPON), 1001);

  p = OpenPanel();
  ASSERT_NE(p, nullptr);
  // Reopening has to start clean, or the dropped exchange would be sent together with the one
  // planned next.
  EXPECT_EQ(p->PlanData().Count(), 0);
  EXPECT_EQ(ShownIndex(*p, 9001, E::WEAPON), 1001) << "a new copy of the real equipment";
  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  TapSlot(*p, 9001, E::WEAPON);
  TapSlot(*p, 9003, E::WEAPON);
  ASSERT_TRUE(Click(p->_btnClose.Get()));
  dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  engine::UITestDriver::Press(dialog->_btnAnswers[2]->gameObject());
  Tick(3);
  // No reply has been given at this point, so the panel closes as soon as the request is out and
  // does not wait for the result.
  EXPECT_FALSE(IsOpen<UIPanel_EquipChange>());
  const auto sent = net().Expect<C2S::sNetSend_EquipSwapT>(kEquipSwap);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->SwapCnt, 1);
}

// Content without the plan's limit reads it as 0: every pick is refused as
// a full plan, and the log names the missing value.
TEST_F(EquipChangeTest, WithoutItsLimitEveryPickIsRefusedAsAFullPlanAndTheLogSaysWhy) {
  // The table is emptied and refilled before the panel opens. Only ITEM_REIN_MAX is put back, so
  // the plan's limit has no row to read.
  auto* values = VORN::TableManager::systemValueTable();
  values->Clear();
  const std::string rows = R"([{"SYSTEMVALUEKEY": "ITEM_REIN_MAX", "TYPE": "INT32", "VALUE": 15}])";
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(values->Parse(&text));
  // Cleared after the parse, so the count at the end covers only what opening the panel and
  // picking a slot wrote to the log.
  errors.clear();
  UIPanel_EquipChange* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_tglQuickEdit.Get()));
  // A single tap is enough: with a limit of 0 an empty plan is already full, so the pick is
  // refused before a second slot comes into play and no mark appears.
  TapSlot(*p, 9001, E::WEAPON);
  EXPECT_EQ(Strip(), "ERRMSG_EQUIP_CHANGE_USE_ALL");
  EXPECT_FALSE(Shown(IconOf(*p, 9001, E::WEAPON)->_select.Get()));
  // Exactly one line is expected for the opening and the refused pick together, so the missing
  // value is not reported at each step.
  EXPECT_EQ(CountErrors("EQUIP_CHANGE_POSSIBILITY_MAX_COUNT is 0"), 1u) << "the log names the missing limit";
}

TEST_F(EquipChangeTest, TheMenuAndHotKeyOpenThePanelOfTheBoot) {
  // The menu asks for the window by name and with the general panel type. Comparing addresses
  // proves that the name leads to this very type object, not merely to some panel.
  EXPECT_EQ(VORN::UIManager::ResolveWindowType("UIPanel_EquipChange", Arvelin::UIPanel::StaticType()),
            &UIPanel_EquipChange::StaticType());
}

}  // namespace
}  // namespace screentest
