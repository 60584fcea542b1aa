// The count slider, the currency widgets, the live balances, the cost rows
// and the consent and cost dialogs.
#include <gmock/gmock.h>

#include <limits>
#include <string_view>

#include "UITestSupport.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/UITestDriver.h"
#include "state/DataManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITextTMPEx.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using VORN::DataManager;
using VORN::eNetCurrencyType;
using VORN::UICountSlider;
using VORN::UICurrency;

// Runs the count slider, the currency widgets and the dialogs built from them against small tables
// and a fresh client state. Child, Widget and Rows build the parts by hand; an object starts
// inactive where its fields must be in place before the creation hook, and is switched on
// afterwards. Values flow from a slider, a Set call or a balance in the data manager to the text
// that the test reads. The cost dialog joins these: its slider sets a count, and the shown prices
// are multiplied by it.
template <class T>
T* Child(const char* name, engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // Parented before the component is added, so under an inactive parent the component's creation
  // hook waits as well.
  if (parent) go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

template <class T>
void Rows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

// A widget made inactive so its fields are in place before its creation hook.
template <class T>
T* Widget(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  engine::EnsureRectTransform(go);
  go->SetActive(false);
  T* w = go->AddComponent<T>();
  w->_text = Child<Arvelin::UITextTMP>("_text", go->transform());
  w->_icon = Child<Arvelin::UIImage>("_icon", go->transform());
  return w;
}

// Base of the fixtures below. The items are the currencies 13 (FESO) and 103 (VIS) and the ETC
// item 5001, which lets a test set a price by item index that is no currency.
class ui_items_Widgets : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    DataManager::ResetForTests();
    dm = DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    Rows(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":13,"ITEM_TYPE_01":"CURRENCY","ITEM_NAME_STRKEY":"NAME_FESO"},
      {"ITEM_INDEX":103,"ITEM_TYPE_01":"CURRENCY","ITEM_NAME_STRKEY":"NAME_VIS"},
      {"ITEM_INDEX":5001,"ITEM_TYPE_01":"ETC","ITEM_NAME_STRKEY":"NAME_STONE"}])");
    // Each text is the same in all three languages, so the expected strings do not depend on which
    // of them is in use.
    Rows(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"UI_SHOP_FREE_PRODUCT","KO_KR":"Free","ID_ID":"Free","EN_US":"Free"},
      {"STRKEY":"NEED_OF","KO_KR":"{0} of {1}","ID_ID":"{0} of {1}","EN_US":"{0} of {1}"},
      {"STRKEY":"PRICE","KO_KR":"cost {0}","ID_ID":"cost {0}","EN_US":"cost {0}"},
      {"STRKEY":"UI_CANCEL_BUTTON","KO_KR":"Cancel","ID_ID":"Cancel","EN_US":"Cancel"},
      {"STRKEY":"UI_OK_BUTTON","KO_KR":"OK","ID_ID":"OK","EN_US":"OK"}])");
  }
  void TearDown() override {
    // The windows and widgets go first: the live displays take their callbacks out of the data
    // manager when they are destroyed.
    UITest::TearDown();
    DataManager::ResetForTests();
  }
  DataManager* dm = nullptr;
};

// ---- Count slider.

class ui_items_CountSlider : public ui_items_Widgets {
 protected:
  void SetUp() override {
    ui_items_Widgets::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Slider");
    go->SetActive(false);
    slider = go->AddComponent<UICountSlider>();
    slider->_textCount = Child<Arvelin::UITextTMP>("_textCount", go->transform());
    slider->_sliderCount = Child<Arvelin::UISlider>("_sliderCount", go->transform());
    slider->_btnMax = Child<Arvelin::UIButton>("_btnMax", go->transform());
    go->SetActive(true);
  }
  std::string Label() const { return slider->_textCount->text(); }
  float Handle() const { return slider->_sliderCount->value(); }
  // The callback only appends to reports, so a test can check both the counts and how often the
  // slider spoke.
  UICountSlider::UpdateCurrentCount Record() {
    return [this](int64_t c) { reports.push_back(c); };
  }
  UICountSlider* slider = nullptr;
  std::vector<int64_t> reports;
};

TEST_F(ui_items_CountSlider, PacksOfTenStepAndMaximum) {
  // Arguments are the start count, the unit size and the maximum. The label shows count times
  // unit, 1 × 10, and the handle stands at count over maximum, 1 / 5 = 0.2.
  slider->Setup(1, 10, 5, Record());
  EXPECT_EQ(Label(), "10");
  EXPECT_FLOAT_EQ(Handle(), 0.2f);
  EXPECT_TRUE(reports.empty()) << "set-up reports nothing";
  slider->OnClick_Plus();
  EXPECT_EQ(slider->CurrentCount(), 2);
  EXPECT_EQ(Label(), "20");
  EXPECT_FLOAT_EQ(Handle(), 0.4f);
  Tick(10);
  engine::UITestDriver::Press(slider->_btnMax->gameObject());
  EXPECT_EQ(Label(), "50");
  EXPECT_FLOAT_EQ(Handle(), 1.0f);
  slider->OnClick_Max();
  EXPECT_THAT(reports, ElementsAre(2, 5)) << "the second maximum reports nothing";
}

TEST_F(ui_items_CountSlider, HandleAndStepsStayInsideTheRange) {
  struct Case {
    int64_t min, max, start;
    float drag;  // < 0: press +100 instead
    int64_t count;
    float handle;
  };
  // With 1..4 the lowest position is 1 / 4 = 0.25, so a drag to 0.1 comes back to it. A drag to
  // 0.8 gives 4 × 0.8 = 3.2, cut to 3, and the handle stays at 0.8 rather than moving to 0.75.
  // From 1, +100 would be 101 and stops at 30.
  const Case cases[] = {
      {1, 4, 2, 0.1f, 1, 0.25f},    // below the minimum's ratio: snaps back
      {1, 4, 2, 0.8f, 3, 0.8f},
      {0, 10, 5, 0.0f, 0, 0.0f},    // minimum 0: the plain handler
      {1, 30, 1, -1.0f, 30, 1.0f},  // +100 clamps at the maximum
  };
  for (const Case& c : cases) {
    // Emptied per case, because exactly one report is expected from each, even when the handle
    // snaps back.
    reports.clear();
    UICountSlider::SliderData data{c.start, c.min, c.max, 1, Record()};
    slider->Setup(data);
    if (c.drag >= 0) {
      slider->_sliderCount->SetValue(c.drag);
    } else {
      slider->OnClick_Plus100();
    }
    EXPECT_EQ(slider->CurrentCount(), c.count) << c.min << ".." << c.max << " at " << c.drag;
    EXPECT_FLOAT_EQ(Handle(), c.handle) << c.min << ".." << c.max << " at " << c.drag;
    EXPECT_THAT(reports, ElementsAre(c.count));
  }
  // Starts from the 30 the last case left, so the order of the cases matters.
  slider->OnClick_Minus();
  slider->OnClick_Minus();
  EXPECT_EQ(slider->CurrentCount(), 28);
}

TEST_F(ui_items_CountSlider, TheHandleCountsInSinglePrecisionAndProductsWrap) {
  struct Case {
    int64_t max;
    float position;
    int64_t count;
  };
  // In single precision 10 × 0.9f rounds to exactly 9, while in double it is just under 9 and
  // would be cut to 8. 3 × 0.5 = 1.5 is cut to 1. The last maximum, 16,777,217, lies halfway
  // between two floats and rounds to 16,777,216.
  const Case cases[] = {
      {10, 0.9f, 9},  // 0.9f widened to double is below 0.9: 8 there
      {3, 0.5f, 1},
      {(int64_t{1} << 24) + 1, 1.0f, int64_t{1} << 24},  // the maximum is no single-precision number
  };
  for (const Case& c : cases) {
    slider->SetSliderData(1, 1, c.max, 0, Record());
    slider->_sliderCount->SetValue(c.position);
    EXPECT_EQ(slider->CurrentCount(), c.count) << c.max << " at " << c.position;
  }
  // The step buttons count exactly.
  slider->OnClick_Plus();
  // One step from the 16,777,216 of the last case reaches the maximum that the handle could not.
  EXPECT_EQ(slider->CurrentCount(), (int64_t{1} << 24) + 1);
  EXPECT_EQ(Label(), "16,777,217");
  // count × unit size past 2^63 wraps instead of overflowing.
  slider->SetSliderData(2, std::numeric_limits<int64_t>::max(), 4, 1, Record());
  // 2 × (2^63 − 1) is 2^64 − 2, which as a signed 64-bit number is −2.
  EXPECT_EQ(Label(), "-2");
}

// ---- Currency widget.

TEST_F(ui_items_Widgets, AmountTextsOfEveryForm) {
  UICurrency* w = Widget<UICurrency>("Price");
  w->gameObject()->SetActive(true);
  struct Case {
    std::function<void()> set;
    std::string text;
  };
  // One widget takes all the cases in turn, so each Set must replace the text of the one before.
  // With an amount and a need, falling short colours the amount red and meeting the need colours
  // it green; a need of 0 leaves the amount alone, even with a format key. The free flag changes
  // the text only when the amount is 0.
  const Case cases[] = {
      {[w] { w->Set(int64_t{5001}, int64_t{3}, int64_t{5}); }, "<color=#FF1919>3</color>/5"},
      {[w] { w->Set(int64_t{5001}, int64_t{5}, int64_t{5}); }, "<color=#19FF19>5</color>/5"},
      {[w] { w->Set(int64_t{5001}, int64_t{1234567}, int64_t{0}); }, "1,234,567"},
      {[w] { w->Set(int64_t{5001}, int64_t{1500}, int64_t{2000}, "NEED_OF"); }, "1,500 of 2,000"},
      {[w] { w->Set(int64_t{5001}, int64_t{1500}, int64_t{0}, "NEED_OF"); }, "1,500"},
      {[w] { w->Set(eNetCurrencyType::FESO, 2500, "PRICE"); }, "cost 2,500"},
      {[w] { w->Set(int64_t{5001}, 0, true); }, "Free"},
      {[w] { w->Set(int64_t{5001}, 0, false); }, "0"},
      {[w] { w->Set(eNetCurrencyType::VIS, 0, true); }, "Free"},
      {[w] { w->Set(eNetCurrencyType::VIS, 7, true); }, "7"},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(w->GetText(), c.text);
  }
  w->Set(int64_t{5001}, 1500, false);
  // Multiplies the amount last set: 1,500 × 3 = 4,500.
  w->UpdateCurrency(3);
  EXPECT_EQ(w->GetText(), "4,500");
  // Total × unit price past 2^63 wraps as a 64-bit product.
  w->Set(int64_t{5001}, std::numeric_limits<int64_t>::max(), false);
  w->UpdateCurrency(2);
  EXPECT_EQ(w->GetText(), "-2");
}

// Adds the chain an icon is found by: item index to asset key, asset key to sprite name, sprite
// name to the atlas. For 13 that is K13, then SPR_Feso.
class ui_items_CurrencyIcons : public ui_items_Widgets {
 protected:
  void SetUp() override {
    ui_items_Widgets::SetUp();
    VORN::UIManagerSprites::ResetForTests();
    VORN::UIManagerSprites::AttachSpriteHost(manager.Get());
    Rows(VORN::TableManager::itemResourceTable(), R"([
      {"ITEM_INDEX":13,"ITEM_ICON_ASSETKEY":"K13"},{"ITEM_INDEX":103,"ITEM_ICON_ASSETKEY":"K103"},
      {"ITEM_INDEX":5001,"ITEM_ICON_ASSETKEY":"K5001"}])");
    Rows(VORN::TableManager::assetTable(), R"([
      {"ASSETKEY":"K13","ASSET_NAME":"SPR_Feso"},{"ASSETKEY":"K103","ASSET_NAME":"SPR_Vis"},
      {"ASSETKEY":"K5001","ASSET_NAME":"SPR_Stone"}])");
    engine::AssetCatalogue::RegisterAsset("UIAtlas_Icon_Item", [] {
      auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Icon_Item");
      for (const char* s : {"SPR_Feso", "SPR_Vis", "SPR_Stone"}) atlas->Add(s);
      return atlas;
    });
    // Has to follow the registration, so that the atlas is among the known resources.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  static std::string Icon(UICurrency* w) {
    engine::Sprite* s = w->_icon->sprite();
    return s ? s->name() : "none";
  }
};

TEST_F(ui_items_CurrencyIcons, IconFollowsTheIndexAndWaitsForTheEnable) {
  UICurrency* w = Widget<UICurrency>("Price");
  w->gameObject()->SetActive(true);
  w->Set(int64_t{5001}, int64_t{1}, int64_t{0});
  Tick(5);
  EXPECT_EQ(Icon(w), "SPR_Stone");
  w->Set(eNetCurrencyType::FESO, 1, false);
  Tick(5);
  EXPECT_EQ(Icon(w), "SPR_Feso") << "a switch after a loaded icon loads the new one";

  w->gameObject()->SetActive(false);
  // While the object is off, the new index is only kept; switching it on starts the load.
  w->SetIcon(eNetCurrencyType::VIS);
  Tick(5);
  EXPECT_EQ(Icon(w), "SPR_Feso") << "no load while disabled";
  w->gameObject()->SetActive(true);
  Tick(5);
  EXPECT_EQ(Icon(w), "SPR_Vis");
}

// The hold through a real window's press is the shop's case; here a
// template that turns the tooltip off shows none however long the press.
TEST_F(ui_items_CurrencyIcons, ATemplateThatTurnsTheTooltipOffShowsNoneWhileHeld) {
  UICurrency* w = Widget<UICurrency>("Price");
  w->gameObject()->SetActive(true);
  w->Set(eNetCurrencyType::FESO, 10, false);
  // Set after the widget was switched on, so InitUI has to run again for the flag to take effect.
  w->_isNotUseCurrencyTooltip = true;
  w->InitUI();
  EXPECT_FALSE(w->_icon->raycastTarget()) << "the icon lets the finger through";
  engine::UITestDriver::PointerDown(w->_icon->gameObject());
  Tick(60);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
  engine::UITestDriver::PointerUp(w->_icon->gameObject());
}

// ---- Live balances.

TEST_F(ui_items_Widgets, LiveDisplaysFollowTotalsAndPartsAndLeaveOnlyTheirOwnCallback) {
  auto live = [](eNetCurrencyType type, bool total) {
    auto* w = Widget<VORN::UIUpdateCurrency>("Live");
    // Type and isTotalCount are set while the object is off, because the display takes up its
    // balance when it is switched on.
    w->Type = type;
    w->isTotalCount = total;
    w->gameObject()->SetActive(true);
    return w;
  };
  dm->SetCurrencyCount(eNetCurrencyType::FESO_FREE, 200);
  dm->SetCurrencyCount(eNetCurrencyType::FESO_CHARGED, 100);
  auto* fesoTotal = live(eNetCurrencyType::FESO_FREE, true);
  auto* fesoFree = live(eNetCurrencyType::FESO_FREE, false);
  auto* visA = live(eNetCurrencyType::VIS, true);
  // With the total flag a partial type stands for its whole currency, so this one shows the same
  // sum as the VIS display.
  auto* visB = live(eNetCurrencyType::VIS_CHARGED, true);
  EXPECT_EQ(fesoTotal->GetText(), "300");
  EXPECT_EQ(fesoFree->GetText(), "200");

  // The total adds the charged 100 to the new 1,200; the free display leaves it out.
  dm->SetCurrencyCount(eNetCurrencyType::FESO_FREE, 1200);
  EXPECT_EQ(fesoTotal->GetText(), "1,300");
  EXPECT_EQ(fesoFree->GetText(), "1,200");
  dm->SetCurrencyCount(eNetCurrencyType::VIS_CHARGED, 50);
  EXPECT_EQ(visA->GetText(), "50");
  EXPECT_EQ(visB->GetText(), "50");

  engine::Object::DestroyImmediate(visA->gameObject());
  // 50 charged and 7 free make 57.
  dm->SetCurrencyCount(eNetCurrencyType::VIS_FREE, 7);
  EXPECT_EQ(visB->GetText(), "57") << "the other display of the kind keeps its callback";

  // A disabled display stays registered.
  fesoFree->gameObject()->SetActive(false);
  dm->SetCurrencyCount(eNetCurrencyType::FESO_FREE, 5);
  EXPECT_EQ(fesoFree->GetText(), "5");
}

TEST_F(ui_items_Widgets, TopBarFillsPresentLabelsAndSkipsInactivePoints) {
  engine::GameObject* go = engine::GameObject::Create("Bar");
  // The object is active from the start, but the bar first runs on the next tick, so the labels
  // can still be assigned here.
  auto* bar = go->AddComponent<VORN::UIEntry_UpdateCurrency>();
  bar->_vis = Child<Arvelin::UITextTMP>("_vis", go->transform());
  bar->_silver = Child<Arvelin::UITextTMP>("_silver", go->transform());
  bar->_mileage = Child<Arvelin::UITextTMP>("_mileage", go->transform());
  bar->_guildPoint = Child<Arvelin::UITextTMP>("_guildPoint", go->transform());
  bar->_guildPoint->gameObject()->SetActive(false);
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 1000);
  dm->SetCurrencyCount(eNetCurrencyType::GUILD_POINT, 9);
  // The bar's first run: it shows the balances set before it and registers for later ones.
  Tick(1);
  EXPECT_EQ(bar->_silver->text(), "1,000");
  EXPECT_EQ(bar->_guildPoint->text(), "");
  dm->SetCurrencyCount(eNetCurrencyType::VIS_FREE, 4000);
  dm->SetCurrencyCount(eNetCurrencyType::MILEAGE, 12);
  EXPECT_EQ(bar->_vis->text(), "4,000");
  EXPECT_EQ(bar->_mileage->text(), "12");
  bar->SetActivePointCurrency(true);
  dm->SetCurrencyCount(eNetCurrencyType::GUILD_POINT, 10);
  EXPECT_EQ(bar->_guildPoint->text(), "") << "not registered when it first ran";
  engine::Object::DestroyImmediate(go);
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 1);  // no callback into a destroyed bar
}

// ---- Cost rows.

class ui_items_CostRows : public ui_items_Widgets {
 protected:
  void SetUp() override {
    ui_items_Widgets::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Container");
    container = go->AddComponent<VORN::UICurrencyListContainer>();
    // Row i gets i + 1 widgets, so the row at index n − 1 fits n costs and three costs are the
    // most that can be shown.
    for (int i = 0; i < 3; ++i) {
      auto* row = Child<VORN::UICurrencyList>("Row", go->transform());
      for (int k = 0; k <= i; ++k) {
        UICurrency* w = Widget<UICurrency>("Currency");
        w->transform()->SetParent(row->transform(), false);
        w->gameObject()->SetActive(true);
        row->currencyList.emplace_back(w);
      }
      container->currencyLists.emplace_back(row);
    }
  }
  // One text per row: "row:" if it is on or "off:" if not, then each widget's text, or "-" if it
  // is hidden. activeSelf ignores the parent, so widgets in a row that is off still show the text
  // they last had.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto& row : container->currencyLists) {
      std::string line = row->gameObject()->activeSelf() ? "row:" : "off:";
      for (auto& w : row->currencyList) line += (w->gameObject()->activeSelf() ? w->GetText() : "-") + ",";
      out.push_back(line);
    }
    return out;
  }
  VORN::UICurrencyListContainer* container = nullptr;
};

TEST_F(ui_items_CostRows, TheRowOfTheCostCountIsShown) {
  VORN::CurrencyCosts two;
  two.Add(13, 100);
  // A cost of 0 still counts towards choosing the row, but its widget is hidden, hence "100,-".
  two.Add(5001, 0);
  container->Set(&two, false);
  EXPECT_THAT(Shown(), ElementsAre("off:,", "row:100,-,", "off:,,,"));
  const auto active = container->ActvieCurrencylst();
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(active->size(), 1u) << "only the shown row's visible widgets";

  VORN::CurrencyCosts three;
  three.Add(13, 1);
  three.Add(103, 2);
  three.Add(5001, 3);
  // Turns the two-cost row off without clearing its texts, which is why the old 100 still shows up
  // in the checks.
  container->Set(&three, false);
  EXPECT_THAT(Shown(), ElementsAre("off:,", "off:100,-,", "row:1,2,3,"));

  // Four entries, just one of them above 0. Were the zeros left out of the count, the first row
  // would come on; as it is, four exceed the three rows and every row goes off.
  VORN::CurrencyCosts one;
  one.Add(13, 0);
  one.Add(103, 0);
  one.Add(5001, 0);
  one.Add(6000, 1);
  container->Set(&one, false);
  EXPECT_THAT(Shown(), ElementsAre("off:,", "off:100,-,", "off:1,2,3,")) << "more costs than rows";

  // Null is taken as a cost of 0 in the first row; an empty list, below, does the same.
  container->Set(nullptr, false);
  EXPECT_THAT(Shown(), ElementsAre("row:0,", "off:100,-,", "off:1,2,3,"));
  VORN::CurrencyCosts empty;
  container->Set(&empty, true);
  EXPECT_THAT(Shown(), ElementsAre("row:0,", "off:100,-,", "off:1,2,3,"));
}

// ---- Consent and cost dialogs.

class ui_items_Dialogs : public ui_items_Widgets {
 protected:
  static void Press(Arvelin::UIButton* button) {
    Tick(10);
    engine::UITestDriver::Press(button->gameObject());
    Tick(3);
  }
  using Consent = VORN::UIPopup_Common_Consent;
  // A new record on every call, with all callbacks writing to the one log, so the log shows their
  // order. The click entry also notes whether the window was still open when the answer arrived.
  std::shared_ptr<Consent::cConsentDialogSetupParams> ConsentParams() {
    auto p = std::make_shared<Consent::cConsentDialogSetupParams>();
    // 7 is 1 + 2 + 4, which turns on all three buttons; the click log shows these same values.
    p->buttonType = static_cast<VORN::eDialogButtonType>(7);
    p->buttonTexts = {"no", "later", "yes"};
    p->onClickAction = [this](VORN::eDialogButtonType b) {
      log.push_back("click" + std::to_string(static_cast<int>(b)) +
                    (UIManager::HasOpenWindow<Consent>() ? " open" : " closed"));
    };
    p->onClosed = [this] { log.push_back("closed"); };
    p->onClickCheckBoxFunc = [this](bool on) { log.push_back(on ? "box on" : "box off"); };
    return p;
  }
  std::vector<std::string> log;
};

TEST_F(ui_items_Dialogs, ConsentReportsTheBoxFirstAndStartsUntickedEachTime) {
  Consent* c = Open<Consent>(engine::AnyList{engine::Any(ConsentParams())});
  ASSERT_NE(c, nullptr);
  // Ticking alone writes nothing to the log; the box's state is reported with the answer.
  c->_tglCheckBox->SetIsOn(true);
  Press(c->_btnAnswers[1].Get());
  EXPECT_THAT(log, ElementsAre("box on", "click2 open"));

  log.clear();
  // The left button closes the window before it answers, while the other two answer with it still
  // open.
  Press(c->_btnAnswers[0].Get());
  Tick(3);
  EXPECT_THAT(log, ElementsAre("closed", "click1 closed")) << "left hides first; no check-box report";

  log.clear();
  // The box was left ticked, so an unticked one shows that each opening resets it.
  c = Open<Consent>(engine::AnyList{engine::Any(ConsentParams())});
  EXPECT_FALSE(c->_tglCheckBox->isOn());
  Press(c->_btnAnswers[2].Get());
  EXPECT_THAT(log, ElementsAre("box off", "click4 open"));
}

TEST_F(ui_items_Dialogs, CostDialogScalesEveryShownPriceWithTheSlider) {
  using Cost = VORN::UIPopup_Common_Cost;
  auto args = std::make_shared<Cost::SetupArgs>();
  args->title = "Buy";
  args->currencies.Add(13, 100);
  args->currencies.Add(103, 7);
  std::vector<std::string> answers;
  args->onClickAction = [&answers](bool enter) { answers.push_back(enter ? "enter" : "cancel"); };
  auto data = std::make_shared<UICountSlider::SliderData>();
  data->_DefaultCount = 1;
  data->_MinCount = 1;
  data->_MaxCount = 10;
  args->_SliderData = data;
  Cost* cost = Open<Cost>(engine::AnyList{engine::Any(args)});
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->_txtCancel->text(), "Cancel");
  EXPECT_EQ(cost->_txtEnter->text(), "OK");
  EXPECT_TRUE(cost->_CountSlider->gameObject()->activeSelf());
  // 0.3 of a maximum of 10 is a count of 3, so 100 and 7 become 300 and 21.
  cost->_CountSlider->_sliderCount->SetValue(0.3f);
  const auto shown = cost->_uiTotalCurrency->ActvieCurrencylst();
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(shown->size(), 2u);
  EXPECT_EQ((*shown)[0]->GetText(), "300");
  EXPECT_EQ((*shown)[1]->GetText(), "21");

  Press(cost->_btnClose.Get());
  EXPECT_FALSE(UIManager::HasOpenWindow<Cost>());
  EXPECT_TRUE(answers.empty()) << "the close button answers nothing";

  // With no slider record the slider is hidden, and the free flag hides the cost line.
  auto free = std::make_shared<Cost::SetupArgs>();
  free->isFreeText = true;
  free->onClickAction = args->onClickAction;
  // The two extra arguments replace the Cancel and OK labels from the string table.
  cost = Open<Cost>(engine::AnyList{engine::Any(free), engine::Any("Leave"), engine::Any("Pay")});
  EXPECT_FALSE(cost->_uiTotalCurrency->gameObject()->activeSelf());
  EXPECT_FALSE(cost->_CountSlider->gameObject()->activeSelf());
  EXPECT_EQ(cost->_txtCancel->text(), "Leave");
  EXPECT_EQ(cost->_txtEnter->text(), "Pay");
  Press(cost->_btnEnter.Get());
  EXPECT_FALSE(UIManager::HasOpenWindow<Cost>());
  EXPECT_THAT(answers, ElementsAre("enter"));
}

TEST_F(ui_items_Dialogs, TheShellsCostPopupShowsItsOneCurrencyAndAnswersTheEnter) {
  using Cost = VORN::UIPopup_Common_Cost;
  // The popup service turns the shell's plain record into the argument the dialog opens on.
  VORN::UIPopupServices services;
  std::vector<std::string> answers;
  VORN::CostPopupSetup setup;
  setup.title = "Jump";
  setup.contents = "To the bridge?";
  setup.currencyType = 103;
  setup.amount = 250;
  setup.onClickAction = [&answers](bool enter) { answers.push_back(enter ? "enter" : "cancel"); };
  services.OpenCostPopup(setup);
  Tick(3);
  Cost* cost = UIManager::GetWindow<Cost>();
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->_txtTitle->text(), "Jump");
  EXPECT_EQ(cost->_txtContents->text(), "To the bridge?");
  const auto shown = cost->_uiTotalCurrency->ActvieCurrencylst();
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(shown->size(), 1u);
  EXPECT_EQ((*shown)[0]->GetText(), "250");
  Press(cost->_btnEnter.Get());
  EXPECT_THAT(answers, ElementsAre("enter"));

  setup.amount = 0;
  setup.isFreeText = true;
  services.OpenCostPopup(setup);
  Tick(3);
  cost = UIManager::GetWindow<Cost>();
  ASSERT_NE(cost, nullptr);
  EXPECT_FALSE(cost->_uiTotalCurrency->gameObject()->activeSelf()) << "a free jump shows no cost line";
}

// A list the cost popup cannot read (the positional list the arena's prompt
// once passed: title, contents, currency, amount, answer) is refused on every
// road in: the error names the window and both shapes, nothing opens, nothing
// is made, and the manager goes on to the next opening.
TEST_F(ui_items_Dialogs, AListTheCostPopupCannotReadIsRefusedAndOpensNothing) {
  using Cost = VORN::UIPopup_Common_Cost;
  bool answered = false;
  const engine::AnyList positional{engine::Any(std::string("Notice")), engine::Any(std::string("Rematch?")),
                                   engine::Any(int32_t{13}), engine::Any(int64_t{300}),
                                   engine::Any(std::function<void(bool)>([&answered](bool) { answered = true; }))};
  // Written out in full, so the type names have to match too; int64_t appears as "long", as it
  // does where that is its underlying type.
  const std::string expected =
      "UIPopup_Common_Cost opens on [std::shared_ptr<VORN::UIPopup_Common_Cost::SetupArgs>] or "
      "[std::shared_ptr<VORN::UIPopup_Common_Cost::SetupArgs>, std::string, std::string], not on [std::string, "
      "std::string, int, long, std::function<void (bool)>]: it stays shut";
  const engine::TypeInfo* byName =
      UIManager::ResolveWindowType("UIPopup_Common_Cost", Arvelin::UIPopup::StaticType());
  const struct {
    const char* road;
    std::function<void()> open;
  } roads[] = {
      {"by name, as the content models open",
       [&] { VORN::UIModelWindows().OpenWindow("UIPopup_Common_Cost", positional); }},
      {"by class", [&] { UIManager::OpenWindow<Cost>(positional); }},
      {"awaited", [&] { UIManager::StartCor(UIManager::OpenWindowAsync(byName, positional)); }},
      {"brought back", [&] { UIManager::OpenPrevWindow<Cost>(positional); }},
      {"through the effect queue", [&] { UIManager::SetUIEffectEvent<Cost>(positional); }},
  };
  for (const auto& road : roads) {
    // A new capture for each road, so an error from one cannot be counted for the next.
    engine::LogCapture capture;
    const size_t refusals = engine::OpenShapes::RefusalCount();
    road.open();
    // The queued opening is acted on at a later tick, so all roads wait before the checks.
    Tick(5);
    EXPECT_EQ(engine::OpenShapes::RefusalCount(), refusals + 1) << road.road;
    EXPECT_EQ(capture.Count(engine::LogType::Error, expected), 1u) << road.road;
    EXPECT_EQ(UIManager::GetWindow<Cost>(), nullptr) << road.road << ": not even made";
    EXPECT_FALSE(UIManager::HasOpenWindow<Cost>()) << road.road;
    EXPECT_FALSE(UIManager::IsUIEffectEvent(&Cost::StaticType())) << road.road << ": nothing queued";
  }
  EXPECT_FALSE(answered);

  // The record it reads opens it at once after.
  auto setup = std::make_shared<Cost::SetupArgs>();
  setup->title = "Notice";
  // A refusal leaves nothing behind that would stop the next opening.
  Cost* cost = Open<Cost>(engine::AnyList{engine::Any(setup)});
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->_txtTitle->text(), "Notice");
  // Labels come in pairs: one alone is another shape.
  engine::LogCapture capture;
  UIManager::OpenWindow<Cost>(engine::AnyList{engine::Any(setup), engine::Any(std::string("Leave"))});
  Tick(3);
  // Only the start of the message is looked for, since the list of types differs from the one
  // above.
  EXPECT_EQ(capture.Count(engine::LogType::Error, "UIPopup_Common_Cost opens on"), 1u);
}

}  // namespace
}  // namespace uitest
