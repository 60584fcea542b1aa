/*
 * Runs the popup of time-limited offers: a list of rows with their own countdowns, and a detail
 * view with a large countdown and a buy button. UpdateUI of the popup is the centre: it drops
 * ended offers, rebuilds the rows, picks the offer for the detail view, and closes the window when
 * none is left. Countdowns that reach zero, purchases and the time sale event lead back to it. The
 * popup and its rows share one reactive product number, which moves the selection mark without a
 * rebuild. Because a countdown's end can rebuild the very widget it runs in, each timer is
 * disposed before the end is reported.
 */
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"

#include <utility>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/cShopData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCashshopTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace time_sale_types {
VORN_REGISTER_TYPE(UITimeSaleRemainTime)
VORN_REGISTER_TYPE(UISlot_CashShop_TimeSaleListItem)
VORN_REGISTER_TYPE(UICashShoptimeSaleMain)
VORN_REGISTER_TYPE(UIPopup_CashShop_TimeSale)
}  // namespace time_sale_types

using shopui::Label;
using shopui::ShowIf;

namespace time_sale {

// The time left is computed afresh from the deadline at each tick, so late ticks do not add up to
// an error; the interval only decides how often the text is renewed.
constexpr float kTickSeconds = 0.5f;

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Zero or negative once the end has passed, which the callers test with left <= 0.
double SecondsLeft(int64_t endUnixSeconds) {
  return Arvelin::Extensions::UnixTimeToSubtractNowUtc(endUnixSeconds).TotalSeconds();
}

// Sale products are looked up with sub-key 1. The result stays null when the table is not there,
// so callers have to test it.
std::shared_ptr<tbl::cShopBasicTable_Record> SaleRecord(int64_t product) {
  std::shared_ptr<tbl::cShopBasicTable_Record> r;
  if (const auto* t = TableManager::shopBasicTable()) t->TryGetRecord(product, 1, r);
  return r;
}

// Null unless the popup exists and is shown, so a countdown that ends while the window is hidden
// does not refresh it.
UIPopup_CashShop_TimeSale* ShownPopup() {
  auto* popup = UIManager::GetWindow<UIPopup_CashShop_TimeSale>();
  return popup && popup->IsShow() ? popup : nullptr;
}

}  // namespace time_sale

// --- The large countdown ----------------------------------------------------------------

void UITimeSaleRemainTime::DeclareFields(engine::WidgetFields<UITimeSaleRemainTime>& f) {
  f.Field("_hourTitle", &UITimeSaleRemainTime::_hourTitle);
  f.Field("_minTitle", &UITimeSaleRemainTime::_minTitle);
  f.Field("_hours", &UITimeSaleRemainTime::_hours);
  f.Field("_mins", &UITimeSaleRemainTime::_mins);
}

// Restarts the countdown for another end time. The old interval goes first, before the early
// return too, so an earlier offer cannot go on writing into the same digits.
void UITimeSaleRemainTime::Set(int64_t endDatetime) {
  _disposable.Dispose();
  const double left = time_sale::SecondsLeft(endDatetime);
  if (left <= 0) {
    EndTimeSaleProduct();
    return;
  }
  // The end is turned once into a deadline on the startup clock. With 90 seconds left at Now() =
  // 1000 the deadline is 1090, and a tick at 1000.5 shows 89.5.
  _endTime = time_sale::Now() + left;
  SetRemainTime(left);
  engine::Ref<UITimeSaleRemainTime> self(this);
  _disposable = rx::Interval(time_sale::kTickSeconds, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
    if (!self) return;
    const double left = self->_endTime - time_sale::Now();
    if (left <= 0) {
      // Dispose has to come before the end is reported: EndTimeSaleProduct reaches the popup's
      // UpdateUI, which may call Set on this same widget for the next offer. Disposing afterwards
      // would stop the new countdown.
      self->_disposable.Dispose();
      self->EndTimeSaleProduct();
      return;
    }
    self->SetRemainTime(left);
  });
}

void UITimeSaleRemainTime::SetRemainTime(double totaclSec) {
  const shop::TimeSaleDigits d = shop::TimeSaleDigitsOf(totaclSec);
  // The titles change at an hour's or a minute's edge, not every tick.
  if (_hourTitle && d.firstTitle != _shownFirstTitle) _hourTitle->SetStringKey(d.firstTitle);
  if (_minTitle && d.secondTitle != _shownSecondTitle) _minTitle->SetStringKey(d.secondTitle);
  _shownFirstTitle = d.firstTitle;
  _shownSecondTitle = d.secondTitle;
  // Each half has two digit labels. The members named for hours and minutes hold the first and
  // second pair, and the titles above tell which units these are at the moment.
  for (size_t i = 0; i < 2; ++i) {
    Label(_hours[i].Get(), shop::DigitText(d.first[i]));
    Label(_mins[i].Get(), shop::DigitText(d.second[i]));
  }
}

// Shows zero first, so the digits do not stay at the last tick's value if no popup is shown to
// refresh them.
void UITimeSaleRemainTime::EndTimeSaleProduct() {
  SetRemainTime(0);
  if (auto* popup = time_sale::ShownPopup()) popup->UpdateUI();
}

// Stops the ticking when the popup closes; a later Set starts it again.
void UITimeSaleRemainTime::ClearData() { _disposable.Dispose(); }
void UITimeSaleRemainTime::OnDestroy() { _disposable.Dispose(); }

// --- A row ----------------------------------------------------------------------------------

void UISlot_CashShop_TimeSaleListItem::DeclareFields(engine::WidgetFields<UISlot_CashShop_TimeSaleListItem>& f) {
  using S = UISlot_CashShop_TimeSaleListItem;
  f.Field("_txtProductName", &S::_txtProductName);
  f.Field("_txtLimitTime", &S::_txtLimitTime);
  f.Field("_icon", &S::_icon);
  f.Field("_selected", &S::_selected);
  f.Field("_button", &S::_button);
}

void UISlot_CashShop_TimeSaleListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CashShop_TimeSaleListItem> self(this);
  shopui::Bind(_button.Get(), [self] {
    // The entry is read at the click, since Setup can give this row another offer after Awake has
    // bound the button.
    if (self && self->_onClick && self->_data) self->_onClick(self->_data);
  });
}

// Takes the entry, the shared selected product number and the click action, in the order in which
// the popup's UpdateUI puts them into a row.
void UISlot_CashShop_TimeSaleListItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _data = Extensions::ParseParameter<TimeSaleEntry>(args_, at, nullptr);
  _selectedProductIndex = Extensions::ParseParameter<std::shared_ptr<rx::ReactiveProperty<int64_t>>>(args_, at, nullptr);
  _onClick = Extensions::ParseParameter<OnClick>(args_, at, nullptr);
  // A row without an entry is hidden, and both subscriptions are dropped so that neither the mark
  // nor the timer runs on for the former offer.
  if (!_data) {
    _disposable.Dispose();
    _disposableTimer.Dispose();
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  _table = time_sale::SaleRecord(_data->ProductIdx);
  if (!_table) {
    MyDebug::LogError(runtime::Format("UISlot_CashShop_TimeSaleListItem.Setup : Not find shopBasicTable = {0}", {_data->ProductIdx}));
  } else {
    if (_txtProductName) _txtProductName->SetStringKey(std::string(_table->PRODUCT_NAME_STRKEY));
    engine::Ref<engine::Image> icon(_icon.Get());
    // The callback holds a Ref to the image and tests it together with the sprite, because the row
    // may be gone or the load may have failed by the time it runs.
    UIManager::LoadSprite("UIAtlas_Icon_TimeSale", std::string(_table->IMG_02), [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    }, true);
  }
  // Runs even when the shop record was not found, as the countdown needs only the entry's end
  // time.
  UpdateTimer();
  _disposable.Dispose();
  if (_selectedProductIndex) {
    engine::Ref<UISlot_CashShop_TimeSaleListItem> self(this);
    // The row compares the shared number with its own product, so one SetValue by the popup clears
    // the old mark and sets the new one.
    _disposable = _selectedProductIndex->Subscribe([self](const int64_t& selected) {
      if (self && self->_data && self->_selected) self->_selected->SetEnabled(selected == self->_data->ProductIdx);
    });
  }
}

// Works like the large countdown: the old timer is dropped, an offer already over is reported
// without starting a new one, and otherwise a startup-clock deadline is counted down.
void UISlot_CashShop_TimeSaleListItem::UpdateTimer() {
  _disposableTimer.Dispose();
  if (!_data) return;
  const double left = time_sale::SecondsLeft(_data->EndDatetime);
  if (left <= 0) {
    EndTimeSaleProduct();
    return;
  }
  _endTime = time_sale::Now() + left;
  SetRemainTime(left);
  engine::Ref<UISlot_CashShop_TimeSaleListItem> self(this);
  _disposableTimer = rx::Interval(time_sale::kTickSeconds, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
    if (!self) return;
    const double left = self->_endTime - time_sale::Now();
    if (left <= 0) {
      // Disposed before the report, since the popup then rebuilds its list and may run Setup on
      // this slot, which stores a new timer in the same member.
      self->_disposableTimer.Dispose();
      self->EndTimeSaleProduct();
      return;
    }
    self->SetRemainTime(left);
  });
}

void UISlot_CashShop_TimeSaleListItem::SetRemainTime(double totalSec) {
  Label(_txtLimitTime.Get(), shop::TimeSaleRowText(totalSec));
}

// Writes no zero here, as the popup's UpdateUI rebuilds the rows.
void UISlot_CashShop_TimeSaleListItem::EndTimeSaleProduct() {
  if (auto* popup = time_sale::ShownPopup()) popup->UpdateUI();
}

// A disabled row stops both the mark and the timer; Setup starts them again.
void UISlot_CashShop_TimeSaleListItem::OnDisable() {
  _disposable.Dispose();
  _disposableTimer.Dispose();
}
void UISlot_CashShop_TimeSaleListItem::OnDestroy() {
  _disposable.Dispose();
  _disposableTimer.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// --- The detail ------------------------------------------------------------------------------

void UICashShoptimeSaleMain::DeclareFields(engine::WidgetFields<UICashShoptimeSaleMain>& f) {
  using M = UICashShoptimeSaleMain;
  f.Field("_icon", &M::_icon);
  f.Field("_goBandBanner", &M::_goBandBanner);
  f.Field("_txtBandBanner", &M::_txtBandBanner);
  f.Field("_title1", &M::_title1);
  f.Field("_title2", &M::_title2);
  f.Field("_desc", &M::_desc);
  f.Field("_limit", &M::_limit);
  f.Field("_remainTime", &M::_remainTime,
          std::function<UITimeSaleRemainTime*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UITimeSaleRemainTime>(path); }));
  f.Field("_itemIcon", &M::_itemIcon);
  f.Field("_cost", &M::_cost, std::function<UIShopCost*(engine::TemplateContext&, const std::string&)>(
                                  [](engine::TemplateContext& t, const std::string& path) {
                                    return t.Widget<UIShopCost>(path);
                                  }));
  f.Field("_btnBuy", &M::_btnBuy);
}

void UICashShoptimeSaleMain::Awake() {
  engine::Ref<UICashShoptimeSaleMain> self(this);
  shopui::Bind(_btnBuy.Get(), [self] {
    // Does nothing while no shop record is held, which gives OnClick_Buy the non-null record it
    // dereferences.
    if (self && self->_shopBasicTable) self->OnClick_Buy(self->_shopBasicTable, 1);
  });
}

void UICashShoptimeSaleMain::Set(const TimeSaleEntry& info) {
  _info = info;
  UpdateUI();
}

// Fills the detail view from the held entry. A missing presentation or shop record is logged and
// its part skipped, while the countdown is set in either case.
void UICashShoptimeSaleMain::UpdateUI() {
  if (!_info) return;
  const int64_t p = _info->ProductIdx;
  std::shared_ptr<tbl::cCashshopTable_Record> presentation;
  if (const auto* cash = TableManager::cashshopTable()) cash->TryGetRecord(p, 1, presentation);
  if (!presentation) {
    MyDebug::LogError(runtime::Format("UICashShopTimeScaleMain : Not find cashshopTable :{0}", {p}));
  } else {
    // The key serves as switch and text at once: an empty one hides the band, any other is shown
    // as the band's string key.
    const bool band = !std::string_view(presentation->UI_BAND_BANNER_ASSETKEY).empty();
    ShowIf(_goBandBanner.Get(), band);
    if (band && _txtBandBanner) _txtBandBanner->SetStringKey(std::string(presentation->UI_BAND_BANNER_ASSETKEY));
  }
  // Assigned even when the lookup fails, so the buy button cannot act on the record of the offer
  // shown before.
  _shopBasicTable = time_sale::SaleRecord(p);
  if (!_shopBasicTable) {
    MyDebug::LogError(runtime::Format("UICashShopTimeScaleMain : Not find shopBasicTable :{0}", {p}));
  } else {
    const tbl::cShopBasicTable_Record& r = *_shopBasicTable;
    std::shared_ptr<tbl::cAssetTable_Record> asset;
    // The background is loaded only when its asset name differs from the current one, so a refresh
    // of the same offer does not release and reload it.
    if (const auto* assets = TableManager::assetTable(); assets && assets->TryGetRecord(std::string(r.IMG_01), asset) && asset &&
                                                            std::string(asset->ASSET_NAME) != _currentBGAssetKey) {
      // The old asset is released before the key is overwritten, because this member is the only
      // note here of what was loaded.
      if (!_currentBGAssetKey.empty()) UIManager::ReleaseAsset(_currentBGAssetKey, false);
      _currentBGAssetKey = std::string(asset->ASSET_NAME);
      engine::Ref<engine::Image> icon(_icon.Get());
      UIManager::LoadAsset<engine::Sprite>(_currentBGAssetKey, std::function<void(engine::Sprite*)>([icon](engine::Sprite* s) {
                                             if (icon && s) icon->SetSprite(s);
                                           }));
    }
    if (_title1) _title1->SetStringKey(std::string(r.PRODUCT_NAME_STRKEY));
    if (_desc) _desc->SetStringKey(std::string(r.PRODUCT_DESC_STRKEY));
    // The cap that stands for a product without a limit. With BUY_LIMIT_COUNT 0 the label is
    // hidden and 10000 remains; with 3 the label is shown and the cap becomes what CanBuyCount()
    // returns.
    _buyLimitCount = 10000;
    if (_itemIcon)
      _itemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(r.ITEM_INDEX, int64_t{r.ITEM_COUNT})),
                                       engine::Any(eInventoryMode::Tooltip), engine::Any(false), engine::Any(),
                                       engine::Any(), engine::Any(std::shared_ptr<const tbl::cShopBasicTable_Record>(_shopBasicTable))});
    if (_limit) {
      if (r.BUY_LIMIT_COUNT < 1) {
        ShowIf(_limit.Get(), false);
      } else {
        _buyLimitCount = r.CanBuyCount();
        ShowIf(_limit.Get(), true);
        Label(_limit.Get(), r.GetLimitCountString(_buyLimitCount));
      }
    }
    if (_cost) _cost->Set(r);
  }
  // Kept last: for an offer already over, Set calls the popup's UpdateUI, which can fill this view
  // with another offer. Anything written after it would put the old offer's values back.
  if (_remainTime) _remainTime->Set(_info->EndDatetime);
}

void UICashShoptimeSaleMain::ClearData() {
  if (_remainTime) _remainTime->ClearData();
}

void UICashShoptimeSaleMain::OnClick_Buy(const std::shared_ptr<tbl::cShopBasicTable_Record>& table, int64_t) {
  // Uses the cap worked out by the last UpdateUI, so the view has to be filled before a purchase
  // is tried.
  if (!shop::PassesBuyChecks(*table, _buyLimitCount)) return;
  DataManager* dm = DataManager::inst();
  // A full bag stops the purchase here with a message, before the detail popup is opened.
  if (dm->inventoryData().CheckFullInventory()) {
    Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
    return;
  }
  const int64_t product = table->PRODUCT_INDEX;
  // Captures the product number and not this widget, so it can still run when the time sale popup
  // is gone. The managers and the window are looked up again at that moment.
  const std::function<void()> followUp = [product] {
    DataManager* state = DataManager::inst();
    if (!state) return;
    // Removed before the event is sent, so listeners that read the offers no longer find the
    // bought one.
    state->ShopData().shopTimeSaleInfo.Remove(product);
    if (auto* bus = EventManager::inst()) bus->OnCommonUpdateTimeSale(product);
    // After the last offer the window closes; with others left it is rebuilt, and UpdateUI then
    // moves on to the first of them if the bought one was selected.
    if (state->ShopData().shopTimeSaleInfo.Count() == 0)
      UIManager::CloseWindow<UIPopup_CashShop_TimeSale>(false);
    else if (auto* popup = UIManager::GetWindow<UIPopup_CashShop_TimeSale>())
      popup->UpdateUI();
  };
  // The purchase itself is left to the detail popup, which takes the record and the action to run
  // after buying.
  UIManager::OpenWindow<UIPopup_CashShop_DetailInfo>(engine::AnyList{engine::Any(table), engine::Any(followUp)});
}

// --- The popup --------------------------------------------------------------------------------

void UIPopup_CashShop_TimeSale::DeclareFields(engine::WidgetFields<UIPopup_CashShop_TimeSale>& f) {
  f.Field("_btnClose", &UIPopup_CashShop_TimeSale::_btnClose);
  LoopListField(f, "_scroll", &UIPopup_CashShop_TimeSale::_scroll,
                {"UISlot_CashShop_TimeSaleListItem", {300.0f, 500.0f}, LoopScrollRectDirection::Vertical});
  f.Field("_main", &UIPopup_CashShop_TimeSale::_main,
          std::function<UICashShoptimeSaleMain*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UICashShoptimeSaleMain>(path); }));
}

void UIPopup_CashShop_TimeSale::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CashShop_TimeSale> self(this);
  shopui::Bind(_btnClose.Get(), [self] {
    if (self) self->Back(engine::AnyList{});
  });
  // The subscription is tied to this object and not to Open and Close, so it also fires while the
  // popup is hidden; the IsShow test skips those calls.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonUpdateTimeSale>(eEventType::COMMON_UPDATE_TIMESALE)
                .Subscribe([self](const std::shared_ptr<cCommonUpdateTimeSale>&) {
                  if (self && self->IsShow()) self->UpdateUI();
                }),
            this);
}

VORN_OPEN_SHAPE(UIPopup_CashShop_TimeSale, Opt<int64_t>)
void UIPopup_CashShop_TimeSale::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  UIManager::SetIsUsedUIEffectEvent(false);
  int at = 0;
  // Set before UpdateUI, which reads it to choose the offer. Without an argument it is 0, which
  // counts as no wish.
  _selectedProductIndex->SetValue(Extensions::ParseParameter<int64_t>(args_, at, 0));
  UpdateUI();
}

void UIPopup_CashShop_TimeSale::UpdateUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cShopData& shop = dm->ShopData();
  // Has to run before the loop: a countdown at zero calls UpdateUI, and its offer must not be
  // listed or chosen again.
  shop.RemoveTimeSaleInfoOverEndDateTime();
  engine::Ref<UIPopup_CashShop_TimeSale> self(this);
  const UISlot_CashShop_TimeSaleListItem::OnClick select = [self](TimeSaleEntry e) {
    if (self && e) self->OnClick_Selected(e);
  };
  std::vector<UILoopScrollRect::Row> rows;
  // The chosen product while it is offered, else the first (no row marked).
  TimeSaleEntry first, picked;
  const int64_t wanted = _selectedProductIndex->Value();
  for (const auto& [product, entry] : shop.shopTimeSaleInfo) {
    if (!entry) continue;
    // All rows get the same property object and the same action, so they follow a selection made
    // in any one of them.
    rows.push_back(engine::AnyList{engine::Any(entry), engine::Any(_selectedProductIndex), engine::Any(select)});
    if (!first) first = entry;
    // With offers 11 and 12, a wanted 12 picks 12. A wanted 0, or a 9 no longer offered, leaves
    // picked null and the first entry met is chosen.
    if (wanted > 0 && product == wanted) picked = entry;
  }
  const TimeSaleEntry chosen = picked ? picked : first;
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
  _selectedTimeSaleInfo = chosen;
  if (chosen && _main) {
    _main->Set(chosen);
  } else if (!chosen) {
    // With no offer left there is nothing to show, so the window closes itself, also when this
    // happens during Open.
    UIManager::CloseWindow<UIPopup_CashShop_TimeSale>(false);
  }
}

// Expects a non-null entry, which the row action in UpdateUI checks. The rows are not rebuilt: the
// property moves the mark and the detail view is filled anew.
void UIPopup_CashShop_TimeSale::OnClick_Selected(const TimeSaleEntry& info) {
  _selectedTimeSaleInfo = info;
  _selectedProductIndex->SetValue(info->ProductIdx);
  if (_main) _main->Set(info);
}

void UIPopup_CashShop_TimeSale::Close(engine::AnyArgs args_) {
  // Rows and large countdown are stopped before the base class closes the window, so no interval
  // goes on ticking for a closed popup.
  if (_scroll) _scroll->ClearCells();
  if (_main) _main->ClearData();
  DataManager* dm = DataManager::inst();
  // The main menu's time sale button is hidden once the offers have run out; with offers left it
  // is not touched.
  if (dm && dm->ShopData().shopTimeSaleInfo.Count() == 0)
    if (auto* hud = UIManager::GetWindow<UIPanel_RunMain>())
      if (Arvelin::UIButton* button = hud->MenuButton(runmain::eMenuButton::TimeSaleMain)) button->gameObject()->SetActive(false);
  // The arguments are moved away here, so nothing after this call may read them.
  Arvelin::UIPopup::Close(std::move(args_));
}

void RegisterTimeSaleTemplates() {
  // The row is 80 high both as its rect size and as its preferred height; the two values should
  // change together.
  engine::Templates::RegisterDefault<UISlot_CashShop_TimeSaleListItem>([](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 80.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredHeight = 80.0f;
  });
  // The product's icon over its price, the buy button at the foot, the close button in the corner.
  RegisterWindowTemplate<UIPopup_CashShop_TimeSale>([](engine::TemplateContext&, UIPopup_CashShop_TimeSale& w) {
    CloseInCorner(w._btnClose.Get());
    if (UICashShoptimeSaleMain* main = w._main.Get()) {
      // The icon is placed at y 60 and the price at y -200, which keeps them apart: the icon's 100
      // and the price's 40 in height do not meet.
      if (main->_itemIcon) PlaceInParent(main->_itemIcon->transform(), {0.0f, 60.0f}, {100.0f, 100.0f});
      if (main->_cost) PlaceInParent(main->_cost->transform(), {0.0f, -200.0f}, {200.0f, 40.0f});
      AnswersAtFoot({main->_btnBuy.Get()});
    }
  });
}

}  // namespace VORN
