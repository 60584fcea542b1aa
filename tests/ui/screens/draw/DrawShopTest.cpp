// The recruit draw shop as the client opens it: the boot's template, the draw
// pack's tables, a place scene that stands in for the shop's set, and the
// game server's ShopBuy replies through the real network manager on loopback.
#include "tests/ui/screens/support/ScreenBed.h"

#include <gmock/gmock.h>

#include "engine/PlayableDirector.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseWorldManager.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/cutscene/CharGachaCutScene.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "tables/TableManager.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/draw/DrawRules.h"
#include "shell/Cameras.h"
#include "shell/CutsceneManager.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PLACE_GachaShop_01.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

constexpr auto kDrawShopBuySend = static_cast<uint16_t>(eNetSendPID::ShopBuy);
constexpr auto kDrawShopBuyReply = static_cast<uint16_t>(eNetRecvPID::ShopBuy);

// Tabs by product, highest first: 50002001, 40 (sale over), 30 (sale ends
// 2026-07-01), 20 (single 100 VIS and multi 900 VIS).
constexpr size_t kTabNoMulti = 0;
constexpr size_t kTabOver = 1;
constexpr size_t kTabEnding = 2;
constexpr size_t kTab20 = 3;
// An epic complete hero whose hero has an appearance scene of its own.
constexpr int64_t kEpicHero = 913;

class screens_draw : public ScreenBed {
 protected:
  std::string Pack() const override { return "draw"; }
  void SetUp() override {
    ScreenBed::SetUp();
    InstallDrawScreenSeams();
    // The cut scenes and their timelines, as the boot lists the content.
    engine::AssetCatalogue::SetContentFolder(std::string(VORN_FIXTURES_DIR) + "/client/content");
    for (const char* timeline : {"CUT_GachaPlay_01", "CUT_GachaResult_01"})
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(std::string("Cutscene/") + timeline,
                                                       std::string("Cutscene/") + timeline + ".json"));
    RegisterCutSceneTemplates();
    engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
    clocks.SetUtc(runtime::DateTime(2026, 6, 1, 12, 0, 0));
    // The shop's set: a place without its art.
    engine::SceneManager::RegisterScene(UIPanel_GachaShop::kPlaceScene, [](engine::Scene) {
      engine::GameObject::Create("PLACE_GachaShop_01")->AddComponent<PLACE_GachaShop_01>();
    });
  }
  void TearDown() override {
    UninstallDrawScreenSeams();
    ScreenBed::TearDown();
  }

  // Opened as a player opens it; the hostess never comes here, so the set-up
  // goes on after its wait.
  UIPanel_GachaShop* OpenShop(engine::AnyArgs args = std::nullopt) {
    net();
    auto* shop = Open<UIPanel_GachaShop>(std::move(args));
    if (!shop) return nullptr;
    for (int i = 0; i < 40 && !shop->Ready(); ++i) {
      Advance(0.5f);
      AdvanceRealtime(0.5);
    }
    Tick(3);
    return shop;
  }
  // A press on the widget itself; the screen's art is not laid out here.
  static bool Press(engine::Component* widget) {
    if (!widget) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick(2);
    return true;
  }
  static void AdvanceRealtime(double s) { Clocks::AdvanceRealtime(s); }
  void Vis(int64_t amount) { dm->SetCurrencyCount(eNetCurrencyType::VIS, amount); }
  std::shared_ptr<sNetSend_ShopBuyT> ExpectBuy() { return net().Expect<sNetSend_ShopBuyT>(kDrawShopBuySend); }
  void ReplyBuy(eNetResultType result, int64_t product, int64_t step, int items = 1, int64_t used = 100,
                int64_t drawn = 910) {
    sNetRecv_ShopBuyT reply;
    reply.Result = result;
    reply.ProductIdx = product;
    reply.StepIdx = step;
    reply.Count = 1;
    reply.UsedItemIdx = 103;
    reply.UsedItemCnt = used;
    for (int i = 0; i < items; ++i) {
      auto item = std::make_shared<sNetShopBuyItemInfoT>();
      item->ItemIdx = item->OriginalItemIdx = drawn;
      item->ItemCnt = 1;
      reply.ItemList.push_back(item);
    }
    net().Reply(kDrawShopBuyReply, reply);
    // The answer crosses the socket: wait until the shop has taken it.
    ASSERT_TRUE(GameScript::PumpUntil([result] {
      auto* shop = UIManager::GetWindow<UIPanel_GachaShop>();
      if (!shop) return true;
      return result == eNetResultType::SUCCESS ? UIManager::HasOpenWindow<UIPanel_GachaCutScene>() : !shop->IsPlayGacha();
    }));
  }
  static void Choose(UIPanel_GachaShop* shop, size_t tab) {
    ASSERT_LT(tab, shop->_toggleArr.size());
    shop->_toggleArr[tab]->SetIsOn(true);
    Tick();
  }
  static UIPanel_GachaCutScene* CutScene() {
    auto* w = UIManager::GetWindow<UIPanel_GachaCutScene>();
    return w && w->IsShow() ? w : nullptr;
  }
  static std::string DialogText() {
    auto* d = Dialog();
    return d && d->_txtContents ? d->_txtContents->text() : std::string();
  }
  static UIPanel_CutSceneSkip* SkipLayer() {
    auto* w = UIManager::GetWindow<UIPanel_CutSceneSkip>();
    return w && w->IsShow() ? w : nullptr;
  }
  static bool Black(UIPanel_GachaCutScene* cut) { return cut->_background && cut->_background->color().a > 0.5f; }
  static bool HeroCardShown(UIPanel_GachaCutScene* cut) {
    UIEntry_GachaReward* reward = cut->GachaReward();
    return reward && Shown(reward->_rewardCharInfo.Get());
  }
  // Ticks until `done` or for at most `seconds`; answers `done`.
  template <class Done>
  static bool TickUntil(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Tick();
    return done();
  }
  // The epic hero bought with `press` and answered, up to the summon that
  // plays its own scene with the scene's skip layer over it.
  UIPanel_GachaCutScene* DrawTheEpicHero(engine::Component* press) {
    if (!Press(press) || !ExpectBuy()) return nullptr;
    ReplyBuy(eNetResultType::SUCCESS, 20, 1, 1, 100, kEpicHero);
    UIPanel_GachaCutScene* cut = CutScene();
    if (!cut || !TickUntil([cut] { return cut->IsPlayCharCutScene(); }, 12.0f)) return nullptr;
    return TickUntil([] { return SkipLayer() != nullptr; }, 1.0f) ? cut : nullptr;
  }
};

// The product list and what picks its art: one tab per GACHA product (the
// CASH row is none), grouped by product and sorted highest first, with the
// guarantee of the first cube of the product's group.
TEST_F(screens_draw, TheTabsAreTheTablesDrawProductsHighestFirstWithTheirGuarantee) {
  auto* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<int64_t> products;
  for (const auto& p : shop->Products()) products.push_back(p.productIdx());
  EXPECT_THAT(products, ::testing::ElementsAre(50002001, 40, 30, 20));
  EXPECT_EQ(shop->_toggleArr.size(), products.size()) << "the template has exactly one tab per product";
  const draw::GachaInfo& p20 = shop->Products()[kTab20];
  ASSERT_EQ(p20.Table.size(), 2u);
  EXPECT_EQ(p20.Table[1]->PRODUCT_SUB_KEY, 2);
  EXPECT_EQ(p20.maxRecruitPoint, 80);
  EXPECT_EQ(p20.randomBoxIdx, 11);
  EXPECT_EQ(shop->Products()[kTabEnding].maxRecruitPoint, 50);
  EXPECT_FALSE(Shown(shop->_toggleArr[kTabOver].Get())) << "a product out of its sale period has no tab";
  EXPECT_TRUE(Shown(shop->_toggleArr[kTabEnding].Get()));
  // An empty start or end leaves the period open on that side.
  EXPECT_TRUE(Shown(shop->_toggleArr[kTabNoMulti].Get())) << "no start";
  EXPECT_TRUE(Shown(shop->_toggleArr[kTab20].Get())) << "no end";
}

struct SaleCase {
  const char* at;
  bool open;
};

TEST_F(screens_draw, TheSalePeriodIncludesItsStartAndNotItsEnd) {
  draw::GachaInfo product = draw::GachaInfo::Of(TableManager::shopBasicTable()->GetRecord(30, 1));
  for (const SaleCase& c : {SaleCase{"2025-12-31 23:59:59", false}, SaleCase{"2026-01-01 00:00:00", true},
                            SaleCase{"2026-06-30 23:59:59", true}, SaleCase{"2026-07-01 00:00:00", false}})
    EXPECT_EQ(draw::InSalePeriod(product, Arvelin::Extensions::ToDateTimeUtc(c.at)), c.open) << c.at;
}

TEST_F(screens_draw, NamesPickTheCurrencyIconAndTheBannersByLanguage) {
  EXPECT_EQ(draw::CurrencyWord(eNetCurrencyType::VIS), "Vis");
  EXPECT_EQ(draw::CurrencyWord(eNetCurrencyType::FESO), "Feso");
  EXPECT_EQ(draw::TabImageKey(0, eLanguageType::KO_KR), "SPR_Gacha_Banner_A_Kor");
  EXPECT_EQ(draw::TabImageKey(0, eLanguageType::EN_US), "SPR_Gacha_Banner_A_Eng");
  for (eLanguageType other : {eLanguageType::ID_ID, eLanguageType::ZH_TW, eLanguageType::JA_JP}) {
    EXPECT_EQ(draw::TabImageKey(0, other), "SPR_Gacha_Banner_A_");
    EXPECT_EQ(draw::BannerLanguageKey(2, other), "SPR_Gacha_Banner_02B_");
  }
  EXPECT_EQ(draw::TabImageKey(3, eLanguageType::EN_US), "SPR_Gacha_Banner_B_Kor");
  EXPECT_EQ(draw::kNoMultiDrawProduct, 50002001);
  EXPECT_EQ(draw::BannerLanguageKey(0, eLanguageType::KO_KR), "SPR_Gacha_Banner_01B_Kor");

  auto* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Choose(shop, kTab20);
  auto* icon = shop->_btnSingleGacha->transform()->Find("Icon_CurrencyType")->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(icon->sprite(), nullptr);
  EXPECT_EQ(icon->sprite()->name(), "Icon_Vis");
  EXPECT_EQ(Text(shop->_btnSingleGacha->transform()->Find("Text_Cost")->gameObject()->GetComponent<engine::Text>()),
            "100");
  EXPECT_EQ(Text(shop->_btnMultiGacha->transform()->Find("Text_Cost")->gameObject()->GetComponent<engine::Text>()),
            "900");
  EXPECT_EQ(Text(shop->_recruitPointTxt.Get()), "0 / 80");
}

// A single draw: ShopBuy(GACHA, shop 7, product 20, step 1, count 1); the
// success lowers VIS by what the server used and opens the cut-scene window
// with the drawn items; a second press meanwhile sends nothing.
TEST_F(screens_draw, ASingleDrawBuysOnceAndHandsOverToTheCutScene) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  const auto sent = ExpectBuy();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ShopType, eNetShopType::GACHA);
  EXPECT_EQ(sent->ShopIdx, 7);
  EXPECT_EQ(sent->ProductIdx, 20);
  EXPECT_EQ(sent->StepIdx, 1);
  EXPECT_EQ(sent->Count, 1);
  EXPECT_EQ(sent->PriceFixBuyType, eNetPriceFixBuyType::NONE);
  EXPECT_TRUE(sent->SelectList.empty());
  EXPECT_EQ(sent->RelationCharIdx, 0);
  Press(shop->_btnSingleGacha.Get());
  Press(shop->_btnMultiGacha.Get());
  net().ExpectNothingMore();
  ReplyBuy(eNetResultType::SUCCESS, 20, 1, 1, 100);
  Tick(5);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS), 900);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_GachaCutScene>()) << "the place opened the cut-scene window";
  EXPECT_TRUE(shop->IsPlayGacha());
  EXPECT_EQ(shop->_safeAreaUI[0]->alpha(), 0.0f) << "the controls hide under the cut scene";
  // The back key does not close the cut scene behind the shop's back: its
  // own buttons lead back, which hands the world its scene again.
  PressBackKey();
  Tick(2);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_GachaCutScene>());
  EXPECT_TRUE(shop->IsPlayGacha());
}

// A refusal, DEFAULT too, gives the buttons back with its reason on the
// strip; the next press buys again.
TEST_F(screens_draw, ARefusedDrawShowsItsReasonAndTheButtonsWorkAgain) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  for (eNetResultType result : {eNetResultType::FAIL, eNetResultType::DEFAULT}) {
    ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
    ASSERT_NE(ExpectBuy(), nullptr);
    ReplyBuy(result, 20, 1, 0);
    EXPECT_FALSE(shop->IsPlayGacha()) << EnumNameeNetResultType(result);
    EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_GachaCutScene>());
    EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_" + std::string(EnumNameeNetResultType(result))))
        << "the refusal is shown";
  }
  ASSERT_TRUE(Press(shop->_btnMultiGacha.Get()));
  const auto again = ExpectBuy();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->StepIdx, 2);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS), 1000);
}

// How much of a control shows through the control groups above it, and
// whether taps reach it.
struct DrawShopCover {
  float alpha = 1.0f;
  bool blocks = true;
};
DrawShopCover CoverOf(const engine::Component* c) {
  DrawShopCover cover;
  for (engine::Transform* t = c->transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<engine::CanvasGroup>()) {
      cover.alpha *= g->alpha();
      cover.blocks = cover.blocks && g->blocksRaycasts();
    }
  return cover;
}

// The controls stand in the groups the lobby and the cut scene switch: a
// draw hides every one of them and takes their taps.
TEST_F(screens_draw, TheCutSceneHidesEveryControlOfTheLobby) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  std::vector<engine::Component*> controls{shop->_btnHome.Get(),           shop->_btnBack.Get(),
                                           shop->_btnSingleGacha.Get(),    shop->_btnMultiGacha.Get(),
                                           shop->_btnRecruitHistory.Get(), shop->_btnPercentInfo.Get(),
                                           shop->_btnCashShop[0].Get(),    shop->_recruitPointGauge.Get(),
                                           shop->_recruitPointTxt.Get(),   shop->_toggleArr[kTab20].Get(),
                                           shop->_imgBanners[kTab20].Get()};
  for (size_t i = 0; i < controls.size(); ++i) {
    ASSERT_NE(controls[i], nullptr) << i;
    EXPECT_EQ(CoverOf(controls[i]).alpha, 1.0f) << i;
  }
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  ASSERT_NE(ExpectBuy(), nullptr);
  ReplyBuy(eNetResultType::SUCCESS, 20, 1, 1, 100);
  Tick(5);
  ASSERT_TRUE(shop->IsPlayGacha());
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(CoverOf(controls[i]).alpha, 0.0f) << i;
    EXPECT_FALSE(CoverOf(controls[i]).blocks) << i;
  }
}

// The home button of a shop ready to draw leaves it for the field.
TEST_F(screens_draw, TheHomeButtonLeavesTheShop) {
  EnterField();
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  ASSERT_TRUE(Press(shop->_btnHome.Get()));
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_GachaShop>());
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_RunMain>()) << "the field's screen";
}

// What refuses a draw before anything is sent.
TEST_F(screens_draw, ShortCurrencyAnEndedSaleAndTheProductWithoutMultiDrawSendNothing) {
  Vis(50);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  EXPECT_EQ(DialogText(), TableManager::GetLocalizeString("ERRMSG_SHOP_CURRENCY_LACK", {std::string("VIS")}));
  // The shortage's cancel closes it and offers no shop.
  ASSERT_TRUE(PressDialog(0));
  Tick(2);
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();

  Vis(100000);
  Choose(shop, kTabNoMulti);
  ASSERT_TRUE(Press(shop->_btnMultiGacha.Get()));
  EXPECT_EQ(DialogText(), TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN_MENU"));
  UIManager::CloseWindow<UIPopup_Common>(false);
  Tick(2);

  // The sale ends while the screen is open: the tab stays, the draw refuses.
  Choose(shop, kTabEnding);
  dm->SetCurrencyCount(eNetCurrencyType::VIS_FREE, 100);
  clocks.AdvanceUtc(runtime::TimeSpan::FromDays(31));
  EXPECT_TRUE(Shown(shop->_toggleArr[kTabEnding].Get()));
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  EXPECT_EQ(DialogText(), TableManager::GetLocalizeString("ERRMSG_SHOP_SALE_END"));
  net().ExpectNothingMore();
}

// A shop whose place or cut scene did not load shows why, keeps the draw
// buttons off (pressed, they say why again and send nothing) and lets the
// player leave.
class screens_draw_broken : public screens_draw {
 protected:
  void ExpectOnlyAWayOut() {
    Vis(1000);
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->Ready()) << "back and home work";
    EXPECT_FALSE(Shown(shop->Loading()));
    const std::string failure = TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN");
    EXPECT_EQ(Strip(), failure);
    Choose(shop, kTab20);
    for (Arvelin::UIButton* draw : {shop->_btnSingleGacha.Get(), shop->_btnMultiGacha.Get()}) {
      EXPECT_TRUE(draw->IsDisabledState());
      ASSERT_TRUE(Press(draw));
    }
    net().ExpectNothingMore();
    EXPECT_FALSE(shop->IsPlayGacha());
    EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS), 1000);
    ASSERT_TRUE(Press(shop->_btnBack.Get()));
    Tick(3);
    EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_GachaShop>());
  }
};

TEST_F(screens_draw_broken, WithoutItsPlace) {
  engine::SceneManager::RegisterScene(UIPanel_GachaShop::kPlaceScene, [](engine::Scene) {});
  ExpectOnlyAWayOut();
}

TEST_F(screens_draw_broken, WithoutItsCutScene) {
  engine::SceneManager::RegisterScene(PLACE_GachaShop_01::kCutscene, [](engine::Scene) {});
  ExpectOnlyAWayOut();
}

// Draw again from the cut-scene window: after a 10-item draw it buys the
// multi record, after a 1-item draw the single one.
TEST_F(screens_draw, DrawAgainRepeatsTheDrawOfTheSameSize) {
  Vis(100000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  struct AgainCase {
    int items;
    int64_t step;
  };
  ASSERT_TRUE(Press(shop->_btnMultiGacha.Get()));
  ASSERT_NE(ExpectBuy(), nullptr);
  for (const AgainCase c : {AgainCase{10, 2}, AgainCase{1, 1}}) {
    ReplyBuy(eNetResultType::SUCCESS, 20, c.items == 10 ? 2 : 1, c.items, 0);
    Tick(5);
    UIPanel_GachaCutScene* cut = CutScene();
    ASSERT_NE(cut, nullptr) << c.items;
    cut->_btnRecruiAgaint->gameObject()->SetActive(true);
    ASSERT_TRUE(Press(cut->_btnRecruiAgaint.Get())) << c.items;
    const auto again = ExpectBuy();
    ASSERT_NE(again, nullptr) << c.items;
    EXPECT_EQ(again->StepIdx, c.step) << c.items;
  }
}

// The cut scene's calls through the place's seam: duplicates counted and kept
// across draws, an item revealed, and the count-down of 0 pressing next at
// once while a negative one never does.
TEST_F(screens_draw, TheCutSceneRevealsItemsCountsDuplicatesAndCountsDown) {
  IRecruitDrawWindows& seam = CutSceneServices::RecruitWindows();
  EXPECT_FALSE(seam.IsDrawWindowLoaded());
  struct TimerCase {
    int32_t seconds;
    bool pressed;
  };
  for (const TimerCase c : {TimerCase{0, true}, TimerCase{-1, false}}) {
    engine::Templates::Override("UIPanel_GachaCutScene", "timerSec", engine::Any(c.seconds));
    auto* cut = Open<UIPanel_GachaCutScene>(engine::AnyList{engine::Any(int32_t{3}), engine::Any()});
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(seam.IsDrawWindowLoaded());
    const std::vector<RecruitItemInfo> drawn{{910, 910, 1}, {910, 910, 1}, {910, 910, 1}, {911, 911, 1}};
    seam.FindOverlapItem(drawn);
    EXPECT_EQ(cut->OverlapItemDic().Count(), 1);
    ASSERT_NE(cut->OverlapItemDic().Find(910), nullptr);
    EXPECT_GE(*cut->OverlapItemDic().Find(910), 3);
    EXPECT_EQ(cut->OverlapItemDic().Find(911), nullptr);
    seam.ActiveGetItem(true, 0, drawn[0], nullptr);
    EXPECT_TRUE(cut->IsOpenResultPopup());
    EXPECT_TRUE(Shown(cut->GachaReward()));
    cut->ActiveConfirmBtn(true, false);
    Tick(2);
    EXPECT_EQ(!cut->IsOpenResultPopup(), c.pressed) << c.seconds;
    EXPECT_EQ(Text(cut->_timerTxt.Get()), c.pressed ? "(0)" : "") << c.seconds;
    UIManager::CloseWindow<UIPanel_GachaCutScene>(true);
    Tick(3);
    engine::Templates::ClearOverrides();
  }
}

// A drawn epic hero with a scene of its own, bought at the shop: at the
// summon the window goes black and the draw's timeline plays the scene it
// prepared for that hero; the scene's first signal clears the black, its
// second ends the reveal's wait, so the hero's card shows at once and not
// after the wait's time-out.
TEST_F(screens_draw, AHeroWithItsOwnSceneHasItPlayedByTheDrawsTimeline) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  ASSERT_NE(ExpectBuy(), nullptr);
  ReplyBuy(eNetResultType::SUCCESS, 20, 1, 1, 100, kEpicHero);
  UIPanel_GachaCutScene* cut = CutScene();
  ASSERT_NE(cut, nullptr);
  GachaPlayCutscene* timeline = cut->_timeLineCtrl.Get();
  ASSERT_NE(timeline, nullptr);
  const auto black = [cut] { return cut->_background && cut->_background->color().a > 0.5f; };
  for (int i = 0; i < 60 * 12 && !cut->IsPlayCharCutScene(); ++i) Tick();
  ASSERT_TRUE(cut->IsPlayCharCutScene()) << "the summon reached the hero's scene";
  const float started = engine::Time::time();
  EXPECT_TRUE(black());
  const auto prepared = timeline->_gachaResultCutscenes.find(kEpicHero);
  ASSERT_NE(prepared, timeline->_gachaResultCutscenes.end()) << "the first signal prepared the hero's scene";
  CharGachaCutScene* scene = prepared->second.Get();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->gameObject()->activeInHierarchy());
  ASSERT_NE(scene->Director(), nullptr) << "the scene has a timeline to play";
  EXPECT_EQ(scene->Director()->state(), engine::PlayState::Playing);

  for (int i = 0; i < 60 * 3 && black(); ++i) Tick();
  EXPECT_FALSE(black()) << "the scene's first signal clears the window's black";
  EXPECT_TRUE(cut->IsPlayCharCutScene()) << "and the scene plays on";
  UIEntry_GachaReward* reward = cut->GachaReward();
  ASSERT_NE(reward, nullptr);
  const auto cardShown = [reward] { return Shown(reward->_rewardCharInfo.Get()); };
  for (int i = 0; i < 60 * 12 && !cardShown(); ++i) Tick();
  ASSERT_TRUE(cardShown());
  EXPECT_FALSE(cut->IsPlayCharCutScene());
  EXPECT_LT(engine::Time::time() - started, drawresult::kWaitTimeoutSeconds / 2)
      << "the card came with the scene's end, not with the wait's time-out";
  EXPECT_EQ(Text(reward->_rewardCharInfo->_rewardCharName.Get()), TableManager::GetLocalizeString("NAME_913"));
}

// The hero's scene skipped on its layer as a player skips it: the reveal
// takes the skip for the scene's end and shows the card at once; back at the
// shop by the draw's own buttons, the next draw of that hero plays its scene
// again, its first signal clearing the black and its end bringing the card.
TEST_F(screens_draw, ASkippedHeroSceneRevealsAtOnceAndTheNextDrawPlaysItAgain) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  UIPanel_GachaCutScene* cut = DrawTheEpicHero(shop->_btnSingleGacha.Get());
  ASSERT_NE(cut, nullptr);
  UIPanel_CutSceneSkip* layer = SkipLayer();
  ASSERT_TRUE(Shown(layer->_btnSkip.Get()));
  float started = engine::Time::time();
  ASSERT_TRUE(Press(layer->_btnSkip.Get()));
  EXPECT_TRUE(TickUntil([] { return SkipLayer() == nullptr; }, 1.0f)) << "the skip closes its layer";
  ASSERT_TRUE(TickUntil([cut] { return HeroCardShown(cut); }, drawresult::kWaitTimeoutSeconds + 2));
  EXPECT_LT(engine::Time::time() - started, drawresult::kWaitTimeoutSeconds / 2)
      << "the skip ended the reveal's wait, not its time-out";

  ASSERT_TRUE(TickUntil([cut] { return Shown(cut->_btnRecruitClose.Get()); }, 3.0f));
  ASSERT_TRUE(Press(cut->_btnRecruitClose.Get()));
  ASSERT_TRUE(TickUntil([cut] { return Shown(cut->_btnRecruiAgaint.Get()); }, 3.0f)) << "the final result";
  cut = DrawTheEpicHero(cut->_btnRecruiAgaint.Get());
  ASSERT_NE(cut, nullptr) << "the draw again reached the hero's scene";
  started = engine::Time::time();
  EXPECT_TRUE(Black(cut));
  EXPECT_TRUE(TickUntil([cut] { return !Black(cut); }, 3.0f)) << "the scene's first signal clears the black";
  ASSERT_TRUE(TickUntil([cut] { return HeroCardShown(cut); }, drawresult::kWaitTimeoutSeconds + 2));
  EXPECT_LT(engine::Time::time() - started, drawresult::kWaitTimeoutSeconds / 2)
      << "the card came with the scene's end, not with the wait's time-out";
}

// Played to its end, the hero's scene keeps its layer while its card shows;
// the draw's next button ends the scene and its layer with it, so the back
// key is the shop's again.
TEST_F(screens_draw, TheDrawsNextButtonClosesTheHeroScenesSkipLayer) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  Choose(shop, kTab20);
  UIPanel_GachaCutScene* cut = DrawTheEpicHero(shop->_btnSingleGacha.Get());
  ASSERT_NE(cut, nullptr);
  ASSERT_TRUE(TickUntil([cut] { return HeroCardShown(cut); }, drawresult::kWaitTimeoutSeconds / 2));
  EXPECT_NE(SkipLayer(), nullptr) << "the scene still stands behind the card";
  ASSERT_TRUE(TickUntil([cut] { return Shown(cut->_btnRecruitClose.Get()); }, 3.0f));
  ASSERT_TRUE(Press(cut->_btnRecruitClose.Get()));
  EXPECT_TRUE(TickUntil([] { return SkipLayer() == nullptr; }, 1.0f)) << "the next button left the skip layer open";
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_CutSceneSkip>());
}

// Opening and closing the shop again and again reuses its place, camera and
// hostess wait: the scene objects stay as many as after the first round.
// The shop opens on the tab chosen last; an opening with an argument on the
// first. The draw buttons buy the product of the tab that is on.
TEST_F(screens_draw, ReopeningReturnsToTheLastTabAndAnArgumentToTheFirst) {
  Vis(1000);
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  EXPECT_TRUE(shop->_toggleArr[kTabNoMulti]->isOn()) << "a first opening starts on the first tab";
  Choose(shop, kTab20);
  const struct {
    const char* how;
    bool withArgument;
    size_t tab;
    int64_t product;
  } cases[] = {
      {"no argument: the last tab", false, kTab20, 20},
      {"again, still the last tab", false, kTab20, 20},
      {"an argument: the first tab", true, kTabNoMulti, 50002001},
      {"no argument after it: the first tab, chosen last", false, kTabNoMulti, 50002001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UIManager::CloseWindow<UIPanel_GachaShop>(false);
    Tick(3);
    shop = c.withArgument ? OpenShop(engine::AnyList{engine::Any(1)}) : OpenShop();
    ASSERT_TRUE(shop && shop->Ready());
    for (size_t i = 0; i < shop->_toggleArr.size(); ++i)
      EXPECT_EQ(shop->_toggleArr[i]->isOn(), i == c.tab) << "tab " << i;
    ASSERT_NE(shop->CurGachaInfo(), nullptr);
    EXPECT_EQ(shop->CurGachaInfo()->productIdx(), c.product);
  }
  // What the draw button buys on a reopening to the last tab.
  Choose(shop, kTab20);
  UIManager::CloseWindow<UIPanel_GachaShop>(false);
  Tick(3);
  shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  ASSERT_TRUE(Press(shop->_btnSingleGacha.Get()));
  const auto sent = ExpectBuy();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ProductIdx, 20);
}

TEST_F(screens_draw, ReopeningTheShopLeavesTheSceneObjectsFlat) {
  auto* shop = OpenShop();
  ASSERT_TRUE(shop && shop->Ready());
  UIManager::CloseWindow<UIPanel_GachaShop>(false);
  Tick(3);
  const size_t objects = engine::Object::FindObjectsOfType<engine::GameObject>(true).size();
  for (int cycle = 0; cycle < 200; ++cycle) {
    UIManager::OpenWindow<UIPanel_GachaShop>();
    Tick(4);
    ASSERT_TRUE(shop->Ready()) << cycle;
    UIManager::CloseWindow<UIPanel_GachaShop>(false);
    Tick(2);
  }
  EXPECT_EQ(engine::Object::FindObjectsOfType<engine::GameObject>(true).size(), objects);
  EXPECT_EQ(engine::Object::FindObjectsOfType<PLACE_GachaShop_01>(true).size(), 1u);
  EXPECT_EQ(engine::Object::FindObjectsOfType<GachaCamera>(true).size(), 1u);
}

TEST(screens_draw_rules, DuplicatesAreThoseDrawnTwiceAndStayUntilCountedDown) {
  runtime::Dictionary<int64_t, int64_t> overlap;
  const std::vector<RecruitItemInfo> first{{1, 7, 1}, {1, 7, 1}, {1, 7, 1}, {2, 8, 1}, {0, 0, 0}};
  UIPanel_GachaCutScene::CountOverlap(overlap, first);
  ASSERT_EQ(overlap.Count(), 1);
  EXPECT_EQ(overlap.At(7), 3);
  // The next draw adds to what is left; entries counted down to 1 drop out.
  const std::vector<RecruitItemInfo> second{{1, 7, 1}, {3, 9, 1}};
  UIPanel_GachaCutScene::CountOverlap(overlap, second);
  EXPECT_EQ(overlap.At(7), 4);
  EXPECT_FALSE(overlap.ContainsKey(9));
  overlap.At(7) = 0;
  UIPanel_GachaCutScene::CountOverlap(overlap, std::span<const RecruitItemInfo>{});
  EXPECT_EQ(overlap.Count(), 0);
}

TEST(screens_draw_rules, CardsLookAndWaitByGrade) {
  struct GradeCase {
    eNetGradeType grade;
    bool rare;
    draw::eCardOpenFx fx;
    float wait;
  };
  for (const GradeCase& c : {GradeCase{eNetGradeType::NORMAL, false, draw::eCardOpenFx::NORMAL, 0.1f},
                             GradeCase{eNetGradeType::MAGIC, false, draw::eCardOpenFx::NORMAL, 0.1f},
                             GradeCase{eNetGradeType::RARE, true, draw::eCardOpenFx::RARE, 1.0f},
                             GradeCase{eNetGradeType::EPIC, true, draw::eCardOpenFx::EPIC, 1.0f},
                             GradeCase{eNetGradeType::LEGENDARY, true, draw::eCardOpenFx::LEGEND, 2.0f},
                             GradeCase{eNetGradeType::MYTHIC, true, draw::eCardOpenFx::LEGEND, 2.0f}}) {
    const auto look = draw::CardLookOf(c.grade);
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(look->rareBack, c.rare);
    EXPECT_EQ(look->glow, c.rare);
    EXPECT_EQ(look->fx, c.fx);
    EXPECT_EQ(look->waitSeconds, c.wait);
  }
  EXPECT_FALSE(draw::CardLookOf(eNetGradeType::NONE).has_value());
  EXPECT_FALSE(draw::AgainRecordOf(0).has_value());
  EXPECT_EQ(draw::AgainRecordOf(1), 0u);
  EXPECT_EQ(draw::AgainRecordOf(10), 1u);
}

}  // namespace
}  // namespace screentest

namespace screentest {
namespace {

using namespace VORN;

// The card opening as the cut-scene manager opens it: the drawn items, the
// product (or none) and whether the cards show.
class screens_draw_cards : public ScreenBed {
 protected:
  std::string Pack() const override { return "draw"; }
  UIPanel_GachaBox* OpenBox(std::vector<int64_t> items, ShopRecord product = nullptr) {
    return Open<UIPanel_GachaBox>(engine::AnyList{engine::Any(std::move(items)), engine::Any(product), engine::Any(true)});
  }
  static void PressCard(UIGachaCard* card) {
    ASSERT_NE(card, nullptr);
    engine::UITestDriver::Press(card->_btn->gameObject());
  }
  static bool Covered(UIGachaCard* card) { return card->_objCardFace->gameObject()->activeSelf(); }
};

TEST_F(screens_draw_cards, OneItemUsesTheSingleCardAndOpensWithItsSounds) {
  UIPanel_GachaBox* box = OpenBox({910});
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Shown(box->_tfGridList1.Get()));
  EXPECT_FALSE(Shown(box->_tfGridList11.Get()));
  ASSERT_EQ(box->UsingCards().size(), 1u);
  UIGachaCard* card = box->_singleGachaCard.Get();
  EXPECT_EQ(box->UsingCards()[0].Get(), card);
  EXPECT_EQ(Text(card->_txtItemName.Get()), TableManager::GetLocalizeString("NAME_910"));
  sound->played.clear();
  PressCard(card);
  Tick();
  EXPECT_TRUE(card->IsOpen());
  EXPECT_TRUE(Shown(card->_psNormalOpen.Get()));
  Advance(0.15f);
  EXPECT_FALSE(Covered(card));
  EXPECT_THAT(sound->played, ::testing::ElementsAre(std::string("SE ") + UIGachaCard::kClickSound,
                                                    std::string("SE ") + UIGachaCard::kBurnSound));
  EXPECT_FALSE(Shown(box->_btnAllOpen.Get()));
  EXPECT_TRUE(Shown(box->_btnQuitGacha.Get()));
  EXPECT_FALSE(Shown(box->_btnReGacha.Get())) << "no product, no draw again";
}

// 100 ms for NORMAL, 1000 for RARE, 2000 for LEGENDARY, each on its own
// card of the grid, with the rare back and glow from RARE up.
TEST_F(screens_draw_cards, ACardOpensAfterTheWaitOfItsGrade) {
  UIPanel_GachaBox* box = OpenBox({910, 911, 912});
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Shown(box->_tfGridList11.Get()));
  struct WaitCase {
    size_t card;
    float wait;
    bool rare;
  };
  for (const WaitCase c : {WaitCase{0, 0.1f, false}, WaitCase{1, 1.0f, true}, WaitCase{2, 2.0f, true}}) {
    UIGachaCard* card = box->UsingCards()[c.card].Get();
    EXPECT_EQ(Shown(card->_rareCard.Get()), c.rare) << c.card;
    EXPECT_EQ(Shown(card->_psCardFace.Get()), c.rare) << c.card;
    PressCard(card);
    Tick();
    Advance(c.wait - 0.05f);
    EXPECT_TRUE(Covered(card)) << c.card;
    Advance(0.1f);
    EXPECT_FALSE(Covered(card)) << c.card;
  }
  EXPECT_EQ(box->OpenCardCount(), 3);
}

// Open-all turns only the closed cards, 0.1 s apart; a tap meanwhile does
// nothing, and a second press starts no second run.
TEST_F(screens_draw_cards, OpenAllSkipsOpenedCardsAndStepsByATenthOfASecond) {
  UIPanel_GachaBox* box = OpenBox({910, 910, 910, 910});
  ASSERT_NE(box, nullptr);
  const auto& cards = box->UsingCards();
  ASSERT_EQ(cards.size(), 4u);
  PressCard(cards[0].Get());
  Tick();
  Advance(0.2f);
  box->OnClickAllOpen();
  EXPECT_TRUE(box->IsAllCardOpening());
  PressCard(cards[3].Get());
  Tick();
  EXPECT_FALSE(cards[3]->IsOpen()) << "a tap during open-all is ignored";
  box->OnClickAllOpen();
  Advance(0.12f);
  EXPECT_TRUE(cards[1]->IsOpen());
  EXPECT_FALSE(cards[2]->IsOpen());
  Advance(0.1f);
  EXPECT_TRUE(cards[2]->IsOpen());
  EXPECT_FALSE(cards[3]->IsOpen());
  Advance(0.1f);
  EXPECT_TRUE(cards[3]->IsOpen());
  EXPECT_EQ(box->OpenCardCount(), 4);
  EXPECT_FALSE(box->IsAllCardOpening());
  EXPECT_TRUE(Shown(box->_btnQuitGacha.Get()));
}

// "Open all" and the way out are reached by the pointer over the cards,
// whatever a card shows where the buttons sit.
TEST_F(screens_draw_cards, TheButtonsTakeTheirTapsThroughTheCards) {
  for (const std::vector<int64_t>& items : {std::vector<int64_t>{910}, std::vector<int64_t>{910, 910, 910}}) {
    UIPanel_GachaBox* box = OpenBox(items);
    ASSERT_NE(box, nullptr);
    Tick();
    EXPECT_TRUE(engine::UITestDriver::Click(box->_btnAllOpen->gameObject())) << items.size();
    for (int i = 0; i < 10; ++i) Advance(0.12f);
    EXPECT_EQ(box->OpenCardCount(), static_cast<int>(items.size()));
    ASSERT_TRUE(Shown(box->_btnQuitGacha.Get()));
    EXPECT_TRUE(engine::UITestDriver::Click(box->_btnQuitGacha->gameObject())) << items.size();
    Tick(3);
    EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_GachaBox>()) << items.size();
  }
}

// More items than the grid's cards: each still gets a card.
TEST_F(screens_draw_cards, MoreItemsThanCardsAreAllShown) {
  std::vector<int64_t> items(UIPanel_GachaBox::kGridCards + 2, 910);
  UIPanel_GachaBox* box = OpenBox(items);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->UsingCards().size(), items.size());
  for (const auto& card : box->UsingCards()) EXPECT_TRUE(Shown(card.Get()));
  EXPECT_EQ(box->ResultItemIdxs(), items);
}

}  // namespace
}  // namespace screentest

namespace screentest {
namespace {

using namespace VORN;

// The skip layer as the cut scenes open it, through the cut-scene manager's
// window services the boot installs.
class screens_draw_skip : public ScreenBed {
 protected:
  std::string Pack() const override { return "draw"; }
  static UIPanel_CutSceneSkip* Layer() {
    auto* w = UIManager::GetWindow<UIPanel_CutSceneSkip>();
    return w && w->IsShow() ? w : nullptr;
  }
};

TEST_F(screens_draw_skip, TheBoxDrawsSkipRunsItsHandlerUntilItAccepts) {
  int calls = 0;
  bool accept = false;
  CutsceneManager::Services().OpenCutSceneSkip(eCutSceneType::BOXGACHA, 0, [&] {
    ++calls;
    return accept;
  });
  Tick(3);
  UIPanel_CutSceneSkip* layer = Layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(Shown(layer->_btnSkip.Get()));
  EXPECT_TRUE(Shown(layer->_btnCanvasSkip.Get()));
  engine::UITestDriver::Press(layer->_btnSkip->gameObject());
  EXPECT_EQ(calls, 1);
  accept = true;
  engine::UITestDriver::Press(layer->_btnCanvasSkip->gameObject());
  EXPECT_EQ(calls, 2);
  engine::UITestDriver::Press(layer->_btnSkip->gameObject());
  EXPECT_EQ(calls, 2) << "an accepted skip drops the handler";
  CutsceneManager::Services().CloseCutSceneSkip();
  Tick(3);
  EXPECT_EQ(Layer(), nullptr);
}

// The hero scene's layer: the back key skips and never closes it, the hero's
// card shows after 5 s; the scene's own close still closes it.
TEST_F(screens_draw_skip, TheBackKeySkipsTheHeroSceneAndItsCardShowsLater) {
  int calls = 0;
  CutsceneManager::Services().OpenCutSceneSkip(eCutSceneType::SEMIGACHA, 2, [&] {
    ++calls;
    return false;
  });
  Tick(3);
  UIPanel_CutSceneSkip* layer = Layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(Shown(layer->_entryCharInfo.Get()));
  PressBackKey();
  PressBackKey();
  EXPECT_EQ(calls, 2);
  EXPECT_NE(Layer(), nullptr) << "back never closes the hero scene's layer";
  layer->Back(std::nullopt);
  Tick();
  EXPECT_NE(Layer(), nullptr);
  Advance(UIPanel_CutSceneSkip::kCardDelaySeconds + 0.1f);
  ASSERT_TRUE(Shown(layer->_entryCharInfo.Get()));
  EXPECT_EQ(Text(layer->_entryCharInfo->_txtName.Get()), TableManager::GetLocalizeString("HERO_NAME_2"));
  EXPECT_EQ(Text(layer->_entryCharInfo->_txtGrade.Get()), TableManager::GetLocalizeString("UI_PILTER_RECRUIT"));
  EXPECT_EQ(Text(layer->_entryCharInfo->_txtJobName.Get()), TableManager::GetLocalizeString("JOB_NAME_FIGHTER"));
  CutsceneManager::Services().CloseCutSceneSkip();
  Tick(3);
  EXPECT_EQ(Layer(), nullptr);
}

TEST_F(screens_draw_skip, TheScoutingLayerHidesItsButtonsAndSkipsNothing) {
  int calls = 0;
  CutsceneManager::Services().OpenCutSceneSkip(eCutSceneType::HIDE, 0, [&] {
    ++calls;
    return true;
  });
  Tick(3);
  UIPanel_CutSceneSkip* layer = Layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(Shown(layer->_btnSkip.Get()));
  EXPECT_FALSE(Shown(layer->_btnCanvasSkip.Get()));
  PressBackKey();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace screentest
