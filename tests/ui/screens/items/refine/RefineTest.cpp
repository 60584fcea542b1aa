// The refine window as the client opens it: the bag arrives through the
// inventory push, VIS through the currency push, the window through the
// tooltip's refine button or the boot's templates, and every request goes
// through the real network manager to the loopback game server.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/storage/PlayerPrefs.h"
#include "framework/Extensions.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cReinProTable.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace refinetest {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using refine::eMaterialKind;

constexpr uint64_t kHero = 9001;
constexpr uint16_t kInventoryListPush = 600, kCurrencyPush = 205;
constexpr uint16_t kRefineSend = 711, kRefineReply = 617;

// Bag: a weapon (uid 11), an artifact (31), a ring (13), a weapon of the
// refine-barred kind (12) and the stones: weapon 51, two-step 52, safe 53,
// lowering 54, artifact 61, artifact lowering 64, accessory 71.
std::shared_ptr<sNetItemDetailInfoT> Item(uint64_t uid, int64_t index, int64_t stack = 1, int8_t refine = 0) {
  auto d = std::make_shared<sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  d->Refine = refine;
  return d;
}

class ui_screens_refine : public ScreenBed {
 protected:
  std::string Pack() const override { return "refine"; }
  void SetUp() override {
    ScreenBed::SetUp();
    engine::PlayerPrefs::ResetForTests();
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-27 10:00:00"));
  }
  void TearDown() override {
    UIPanel_RefineMain::ReplyTimeout = 10.0f;
    ScreenBed::TearDown();
  }

  void Arrange(int8_t weaponStep = 2, int8_t artifactStep = 2, int64_t vis = 100000) {
    state.Hero(kHero, 101, 10);
    state.Apply();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (auto item : {Item(11, 1001, 1, weaponStep), Item(12, 1002), Item(13, 1003), Item(31, 3001, 1, artifactStep),
                      Item(51, 5101, 20), Item(52, 5102, 20), Item(53, 5103, 20), Item(54, 5104, 20),
                      Item(61, 5201, 20), Item(64, 5204, 20), Item(71, 5301, 20)})
      list.List.push_back(item);
    net().Push(kInventoryListPush, list);
    sNetRecv_NtfyUpdateCurrencyT currency;
    currency.PaidType = eNetCurrencyType::VIS_CHARGED;
    currency.PaidValue = vis;
    currency.FreeType = eNetCurrencyType::VIS_FREE;
    currency.FreeValue = 0;
    net().Push(kCurrencyPush, currency);
  }
  std::shared_ptr<cItemData> Bag(uint64_t uid) { return dm->inventoryData().GetInvenItem(uid); }

  UIPanel_RefineMain* OpenRefine(uint64_t equip, uint64_t material) {
    engine::AnyList args{engine::Any(Bag(equip))};
    if (material) args.push_back(engine::Any(Bag(material)));
    auto* w = Open<UIPanel_RefineMain>(args, 4);
    EXPECT_TRUE(w && IsOpen<UIPanel_RefineMain>());
    return w;
  }
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  static UIPopup_RefineReward* Reward() {
    auto* p = UIManager::GetWindow<UIPopup_RefineReward>();
    return p && UIManager::HasOpenWindow<UIPopup_RefineReward>() ? p : nullptr;
  }
  static UIPopup_Common_Consent* Consent() {
    auto* c = UIManager::GetWindow<UIPopup_Common_Consent>();
    return c && c->IsShow() ? c : nullptr;
  }
  void ReplyRefine(eNetResultType result, uint64_t uid, int64_t index, int8_t step,
                   std::vector<std::pair<int64_t, int64_t>> back = {}) {
    sNetRecv_ItemRefineT reply;
    reply.Result = result;
    reply.Info = Item(uid, index, 1, step);
    for (const auto& [idx, count] : back) {
      auto r = std::make_shared<sNetItemInfo_BaseT>();
      r->ItemIdx = idx;
      r->SellCount = count;
      reply.FailItemList.push_back(r);
    }
    net().Reply(kRefineReply, reply);
    Tick(2);
  }
  std::shared_ptr<sNetSend_ItemRefineT> ExpectRefine() { return net().Expect<sNetSend_ItemRefineT>(kRefineSend); }
  static bool Played(const std::vector<std::string>& log, const std::string& what) {
    return std::find(log.begin(), log.end(), what) != log.end();
  }
};

// ---- The decisions, in tables.

TEST_F(ui_screens_refine, TheRulesPickStonesStepsChancesAndPricesAsTheTablesSay) {
  using S = eNetItemSubType;
  const struct {
    S equip, material;
    bool match;
  } pairs[] = {{S::WEAPON, S::WEAPON_REIN_STONE, true},      {S::WEAPON, S::DEFENSE_REIN_STONE, false},
               {S::RING, S::ACCESSARY_REIN_STONE, true},     {S::SHOES, S::DEFENSE_REIN_STONE, true},
               {S::ARTIFACT, S::ARTIFACT_REIN_STONE, true},  {S::BACK, S::ARTIFACT_REIN_STONE, false},
               {S::ARCANE, S::ARTIFACT_REIN_STONE, false},   {S::NONE, S::WEAPON_REIN_STONE, true},
               {S::ARMOR, S::NONE, true}};
  for (const auto& p : pairs)
    EXPECT_EQ(refine::IsEqualsItemType(p.equip, p.material), p.match)
        << static_cast<int>(p.equip) << " with " << static_cast<int>(p.material);

  EXPECT_EQ(refine::MaterialKind(100), eMaterialKind::Lowering);
  EXPECT_EQ(refine::MaterialKind(1000), eMaterialKind::Safe);
  EXPECT_EQ(refine::MaterialKind(2), eMaterialKind::Ordinary);
  EXPECT_EQ(refine::AddValue(1000), 1) << "the safe material jumps one step";
  EXPECT_EQ(refine::AddValue(3), 3);

  // s, n, P, kind -> requested step.
  const struct {
    int32_t s, n, p;
    eMaterialKind kind;
    int32_t want;
  } steps[] = {
      {2, 0, 5, eMaterialKind::Ordinary, 3}, {2, 3, 5, eMaterialKind::Ordinary, 3},
      {2, 4, 5, eMaterialKind::Ordinary, 4}, {2, 8, 5, eMaterialKind::Ordinary, 4},
      {4, 8, 5, eMaterialKind::Ordinary, 5}, {6, 8, 5, eMaterialKind::Ordinary, 7},
      {2, 8, 0, eMaterialKind::Ordinary, 3},  // all sure: one step per request, as it always was
      {1, 0, 0, eMaterialKind::Lowering, 0}, {3, 0, 0, eMaterialKind::Lowering, 2},
      {3, 1, 0, eMaterialKind::Lowering, 0}, {3, 2, 0, eMaterialKind::Lowering, 1},
      {1, 3, 0, eMaterialKind::Lowering, 0},
  };
  for (const auto& c : steps)
    EXPECT_EQ(refine::ApplyRefine(c.s, c.n, c.p, c.kind), c.want) << c.s << " " << c.n << " " << c.p;

  EXPECT_EQ(refine::FirstUnsureStep(20), 1);
  EXPECT_EQ(refine::FirstUnsureStep(21), 5) << "999999 millionths is not sure";
  EXPECT_EQ(refine::FirstUnsureStep(99), 0);

  tbl::cReinProTable_Record r;
  r.REIN_PRO = 500000;
  r.REIN_DOUBLE_PRO = 100000;
  const auto c = refine::ChancesOf(r);
  EXPECT_EQ(refine::ChanceText(c.single - c.twice), "45");
  EXPECT_EQ(refine::ChanceText(c.twice), "5");
  r.REIN_PRO = 1000000;
  EXPECT_FALSE(refine::ChancesOf(r).single < 100.0f);
  r.REIN_PRO = 999999;
  EXPECT_TRUE(refine::ChancesOf(r).single < 100.0f);
  EXPECT_EQ(refine::ChanceText(refine::ChancesOf(r).single), "100") << "three places round it up";
  EXPECT_EQ(refine::RateText(refine::ChancesOf(r).single), "99.9999%") << "the float's own seven digits";

  // Prices 10 per step from the price table; outside 1..15 the step itself.
  EXPECT_EQ(refine::GetItemRefineCost(1, 3), 30);
  EXPECT_EQ(refine::GetItemRefineCost(1, 16), 16);
  EXPECT_EQ(refine::GetItemRefineCost(1, 0), 0);
  EXPECT_EQ(refine::PreviewCost(1, 2, 0), 30);
  EXPECT_EQ(refine::PreviewCost(1, 2, 5), 30 + 40 + 50);
  EXPECT_EQ(refine::InitCost(1, 2, 5, true), 30 + 40 + 50);
  EXPECT_EQ(refine::InitCost(1, 2, 0, true), 30);
  EXPECT_EQ(refine::InitCost(1, 3, 0, false), 10 + 10 + 20) << "down button 0 counts step 1 twice";
  EXPECT_EQ(refine::InitCost(1, 3, 2, false), 20);

  refine::AutoRefineState s{true, true, 5, eMaterialKind::Ordinary, 6, 2, 8};
  EXPECT_TRUE(refine::AutoRefineGoesOn(s));
  s.step = 8;
  EXPECT_FALSE(refine::AutoRefineGoesOn(s)) << "the target reached";
  s = {true, true, 5, eMaterialKind::Lowering, 3, 5, 3};
  EXPECT_TRUE(refine::AutoRefineGoesOn(s));
  s.step = 2;
  EXPECT_FALSE(refine::AutoRefineGoesOn(s));
  s = {false, true, 5, eMaterialKind::Ordinary, 3, 2, 8};
  EXPECT_FALSE(refine::AutoRefineGoesOn(s)) << "VIS short";
}

TEST_F(ui_screens_refine, ASkipKeyHoldsUntilItsEndAndAnUnreadableOrEmptyOneNeverSkips) {
  refine::StoreSkipToday("RefineNoticeSkipDay", " 05:00:00 ");
  EXPECT_EQ(engine::PlayerPrefs::GetString("RefineNoticeSkipDay"), "2026-12-28 05:00:00");
  EXPECT_TRUE(refine::IsSkippedToday("RefineNoticeSkipDay"));
  clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-28 05:00:00"));
  EXPECT_TRUE(refine::IsSkippedToday("RefineNoticeSkipDay")) << "the end itself still skips";
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(1));
  EXPECT_FALSE(refine::IsSkippedToday("RefineNoticeSkipDay"));

  refine::StoreSkipToday("SafeRefineNoticeSkipDay", "  ");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SafeRefineNoticeSkipDay")) << "an empty reset time writes nothing";
  engine::PlayerPrefs::SetString("SafeRefineNoticeSkipDay", "2026-12-28 ");
  EXPECT_FALSE(refine::IsSkippedToday("SafeRefineNoticeSkipDay"));
  EXPECT_FALSE(refine::IsSkippedToday("NeverStored"));
}

// ---- The window.

TEST_F(ui_screens_refine, TheTooltipsRefineButtonOpensTheWindowOnTheItemWithItsListsFiltered) {
  Arrange();
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(Bag(11)), engine::Any(eInventoryMode::Inventory)});
  Tick(3);
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip);
  Tap(tooltip->Info()->_groupBtn->_btnRefine.Get());
  Tick(4);
  auto* w = UIManager::GetWindow<UIPanel_RefineMain>();
  ASSERT_TRUE(w && IsOpen<UIPanel_RefineMain>()) << "opened by class name through the boot's templates";
  EXPECT_FALSE(IsOpen<UIPopup_ItemTooltip_New>());
  ASSERT_TRUE(w->_slotEquipItem->ItemData());
  EXPECT_EQ(w->_slotEquipItem->ItemData()->Uid(), 11u);
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::WEAPON);
  std::vector<uint64_t> equips, materials;
  for (const auto& i : w->Inventory()->EquipItemList()) equips.push_back(i->Uid());
  for (const auto& i : w->Inventory()->MaterialListList()) materials.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{11})) << "the refine-barred weapon stays out";
  // Weapon stones only, higher grade first.
  EXPECT_EQ(materials, (std::vector<uint64_t>{53, 52, 51, 54}));
  EXPECT_EQ(w->Inventory()->_inventoryScrollRect->ItemSetupArgList().size(), 1u);
  EXPECT_TRUE(Shown(w->_refineInfo->_refineStateGroup.Get()));
  EXPECT_TRUE(Shown(w->_refineInfo->_txtRefineNotice.Get()));
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineNotice.Get()), "<color=#1DD816ff>UI_REIN_SAFETY_STEP</color>");
}

TEST_F(ui_screens_refine, TheAllTabPutsTheStoneTheEquipmentNeedsFirstAndMarksOnlyItValid) {
  Arrange();
  auto* w = Open<UIPanel_RefineMain>(engine::AnyList{engine::Any(Bag(61))}, 4);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::ARTIFACT) << "a stone picks its tab";
  EXPECT_FALSE(w->_slotEquipItem->ItemData());
  ASSERT_TRUE(w->_slotMaterialItem->ItemData());
  EXPECT_EQ(w->_slotMaterialItem->ItemData()->Uid(), 61u);

  w = OpenRefine(11, 0);
  ASSERT_TRUE(w);
  Tap(w->Inventory()->_tglFilters[0].Get());
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::ALL);
  std::vector<uint64_t> materials, valid;
  for (const auto& i : w->Inventory()->MaterialListList()) {
    materials.push_back(i->Uid());
    if (i->IsValiedMaterialType) valid.push_back(i->Uid());
  }
  EXPECT_EQ(materials, (std::vector<uint64_t>{53, 52, 51, 54, 71, 61, 64}));
  EXPECT_EQ(valid, (std::vector<uint64_t>{53, 52, 51, 54}));
  std::vector<uint64_t> equips;
  for (const auto& i : w->Inventory()->EquipItemList()) equips.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{31, 11, 13}));
}

}  // namespace refinetest
}  // namespace screentest
