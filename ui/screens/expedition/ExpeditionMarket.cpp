/*
 * Shows the day's expedition market prices as a sorted list and sells a held item at the price its
 * row displays. The panel requests the list on opening, at the reset time, and after a sale that
 * succeeds or is refused over its cost. A tapped cell hands its item uid, price and selection
 * image to the panel, which fills the sell box; the box sends its sale back through the panel.
 * Closing or destroying the panel raises a generation number, and replies to requests sent under
 * an earlier number leave the list alone.
 */
#include "ui/screens/expedition/ExpeditionMarket.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cExpeditionMarketTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/expedition/ExpeditionRules.h"

namespace VORN {

namespace expedition_market_types {
VORN_REGISTER_TYPE(UISlot_ExpeditionTradeItem)
VORN_REGISTER_TYPE(UIEntry_ExpeditionTradeItemInfo)
VORN_REGISTER_TYPE(UIPanel_ExpeditionTradeMain)
}  // namespace expedition_market_types

namespace {

// The day's price list: its rows are as wide as it.
constexpr float kMarketListWidth = 700.0f;

std::string MarketLoc(std::string_view key) { return TableManager::GetLocalizeString(key); }
std::string MarketLoc(std::string_view key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetLocalizeString(key, args);
}

// Template parts may be unbound, so a null text is skipped and callers need no check of their own.
void MarketSetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

template <class C>
void MarketShow(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

// Borrowed pointer into the DataManager, null when there is no instance. Callers use it at once
// and don't keep it.
cInventoryData* MarketBag() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->inventoryData() : nullptr;
}

// Finds a stack by the item's table index. The sell box later looks the stack up by uid instead,
// so the two keys must not be mixed.
std::shared_ptr<cItemData> MarketHeldOf(int64_t itemIndex) {
  const cInventoryData* bag = MarketBag();
  return bag ? bag->GetInvenItemByIndex(itemIndex) : nullptr;
}

std::string MarketItemName(int64_t itemIndex) {
  const auto row = models::Row(TableManager::itemBasicTable(), itemIndex);
  return row && !row->ITEM_NAME_STRKEY.empty() ? MarketLoc(row->ITEM_NAME_STRKEY) : std::string();
}

// What the order and the cell read of a line: its row, whether a stack is
// held, and the rate with its trend.
struct sMarketView {
  cExpeditionMarketTable::RecordPtr row;
  // Null when the player holds no such item, or when the line's row was not found.
  std::shared_ptr<cItemData> held;
  expedition::sMarketRate rate;
};

// Joins a server line with its table row, the player's bag and the rate. With no matching row it
// returns early, so held stays null and the rate keeps its default; callers must check row before
// reading it. Sorting and cell setup both go through here, so the order and the display rest on
// the same figures.
sMarketView MarketViewOf(const NetPacket::sNetApiExpeditionMarketInfoT& line) {
  sMarketView v;
  v.row = models::Row(TableManager::expeditionMarketTable(), line.TableIdx);
  if (!v.row) return v;
  v.held = MarketHeldOf(v.row->ITEM_INDEX);
  const auto* values = TableManager::systemValueTable();
  // A missing table or key counts as a threshold of 0.
  const int32_t down = values ? values->TryGetInt32("EXPEDITION_MARKET_DOWN_POINT", 0) : 0;
  const int32_t up = values ? values->TryGetInt32("EXPEDITION_MARKET_UP_POINT", 0) : 0;
  // The rate is measured against a reference taken from the row's second pair of price bounds, not
  // against the previous price.
  v.rate = expedition::MarketRate(line.Price, expedition::ReferencePrice(v.row->PRICE_MIN_VALUE_02, v.row->PRICE_MAX_VALUE_02),
                                  down, up);
  return v;
}

const engine::Color& MarketTrendColor(expedition::eTrend trend) {
  switch (trend) {
    case expedition::eTrend::Down:
      return UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO1();
    case expedition::eTrend::Up:
      return UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO3();
    // Flat leaves the switch and shares the return below, which also gives a value outside the
    // enum a colour.
    case expedition::eTrend::Flat:
      break;
  }
  return UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO2();
}

// Cells and the sell box look the panel up at the moment of a click instead of holding a pointer
// to it. A panel that exists but isn't showing counts as none, so the click then does nothing.
UIPanel_ExpeditionTradeMain* MarketOpenPanel() {
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionTradeMain>();
  return panel && panel->IsShow() ? panel : nullptr;
}

}  // namespace

// ---- Cell -------------------------------------------------------------------------

void UISlot_ExpeditionTradeItem::DeclareFields(engine::WidgetFields<UISlot_ExpeditionTradeItem>& f) {
  using S = UISlot_ExpeditionTradeItem;
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtCostVal", &S::_txtCostVal);
  f.Field("_imgCostRateBg", &S::_imgCostRateBg);
  // The rate text sits under its background image, so its key is a path through the parent.
  f.Field("_imgCostRateBg/_txtCostRate", &S::_txtCostRate);
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("_imgSelect", &S::_imgSelect);
}

void UISlot_ExpeditionTradeItem::DeclareParts(engine::TemplateParts<UISlot_ExpeditionTradeItem>& p) {
  p.Part("(the cell's button)", &UISlot_ExpeditionTradeItem::_button);
}

void UISlot_ExpeditionTradeItem::Awake() {
  Arvelin::UISlot::Awake();
  _button = gameObject()->GetComponent<Arvelin::UIButton>();
  // The listener can outlive the cell, so it holds a Ref and tests it at click time instead of
  // capturing this.
  engine::Ref<UISlot_ExpeditionTradeItem> self(this);
  if (_button)
    _button->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
}

void UISlot_ExpeditionTradeItem::Setup(const engine::AnyArgs& args_) {
  UIPanel_ExpeditionTradeMain::Line line;
  // Missing arguments, a value of another type or a null line leave the cell as it was.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(line) || !line) return;
  const sMarketView v = MarketViewOf(*line);
  // Kept for the click: this same figure goes to the sell box and on to the server as the sale's
  // cost.
  _itemPrice = line->Price;
  // A cell set up again for another line would otherwise carry over the mark of an earlier
  // selection.
  MarketShow(_imgSelect, false);
  MarketSetText(_txtCostVal, Arvelin::Extensions::ToStringMoney(line->Price));
  MarketSetText(_txtCostRate, runtime::Format("{0}%", {v.rate.rate}) + std::string(expedition::TrendMark(v.rate.trend)));
  const engine::Color& colour = MarketTrendColor(v.rate.trend);
  if (_txtCostRate) _txtCostRate->SetColor(colour);
  if (_imgCostRateBg) _imgCostRateBg->SetColor(colour);
  // Uid 0 stands for "not held". The blind shown below goes with it, and OnClick reads the blind,
  // not the uid, to refuse the tap.
  _itemUid = v.held ? v.held->Uid() : 0;
  MarketShow(_imgBlind, !v.held);
  // Without a table row there is no item index for the name or icon. The price and rate texts are
  // already set by then, and the blind is on because held is null.
  if (!v.row) {
    MarketSetText(_txtItemName, std::string());
    return;
  }
  MarketSetText(_txtItemName, MarketItemName(v.row->ITEM_INDEX));
  if (_itemIcon) _itemIcon->Setup(engine::AnyList{engine::Any(v.row->ITEM_INDEX), engine::Any(int32_t{1})});
}

void UISlot_ExpeditionTradeItem::OnClick() {
  if (_imgBlind && _imgBlind->gameObject()->activeSelf()) {
    Utils::Popups().OpenMessagePanel(MarketLoc("ERRMSG_EXPEDITION_MARKET_NOT_HAVE_ITEM"), std::nullopt);
    return;
  }
  // The image pointer may be null if the template has none; the panel accepts that and simply has
  // no mark to show.
  if (auto* panel = MarketOpenPanel()) panel->OnClickListItem(_itemUid, _itemPrice, _imgSelect.Get());
}

// ---- Sell box -----------------------------------------------------------------------

void UIEntry_ExpeditionTradeItemInfo::DeclareFields(engine::WidgetFields<UIEntry_ExpeditionTradeItemInfo>& f) {
  using E = UIEntry_ExpeditionTradeItemInfo;
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_itemIcon", &E::_itemIcon);
  f.Field("_txtItemName", &E::_txtItemName);
  f.Field("_countSlider", &E::_countSlider);
  f.Field("_txtCostVal", &E::_txtCostVal);
  f.Field("_btnSell", &E::_btnSell);
}

void UIEntry_ExpeditionTradeItemInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ExpeditionTradeItemInfo> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  if (_btnSell)
    _btnSell->onClick().AddListener([self] {
      auto* panel = MarketOpenPanel();
      if (!self || !panel) return;
      // Uid, count and price are read at the click, so the sale carries the slider's latest count.
      // The price is that of one item, not the total shown in the box.
      panel->SendPkt_SellExpeditionMarketItem(self->_itemUid, self->_registCnt, self->_itemPrice, [self](eNetResultType result) {
        if (self) self->OnSellResult(result);
      });
    });
}

void UIEntry_ExpeditionTradeItemInfo::Setup(const engine::AnyArgs& args_) {
  // Expects the uid first and the price second, in the types OnClickListItem packs them: uint64_t,
  // then int64_t.
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(_itemUid) || !(*args_)[1].TryGet(_itemPrice)) return;
  const cInventoryData* bag = MarketBag();
  const std::shared_ptr<cItemData> item = bag ? bag->GetInvenItem(_itemUid) : nullptr;
  const int64_t stack = item ? item->StackCount() : 0;
  MarketSetText(_txtItemName, item ? MarketItemName(item->Index()) : std::string());
  MarketSetText(_txtCostVal, Arvelin::Extensions::ToStringMoney(_itemPrice));
  // The icon counts in 32 bits; a larger stack wraps as the runtime's cast does.
  if (_itemIcon && item)
    _itemIcon->Setup(engine::AnyList{engine::Any(item->Index()), engine::Any(static_cast<int32_t>(static_cast<uint32_t>(stack)))});
  // Matches the slider's default count, so selling without moving the slider sends 1. The cost
  // text set above is likewise the price of one.
  _registCnt = 1;
  if (!_countSlider) return;
  engine::Ref<UIEntry_ExpeditionTradeItemInfo> self(this);
  UICountSlider::SliderData data;
  data._DefaultCount = 1;
  data._MinCount = 1;
  data._MaxCount = stack;
  data._PerCount = 1;
  data._UpdateCountEvent = [self](int64_t count) {
    if (!self) return;
    // The sale takes a 32-bit count, so the slider's 64-bit value is clamped before the cast:
    // 3,000,000,000 is stored as 2,147,483,647 instead of turning negative.
    self->_registCnt = static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
    // Shows the total for the chosen count: 3 items at 250 read as 750, while _itemPrice stays 250
    // for the sale.
    MarketSetText(self->_txtCostVal, Arvelin::Extensions::ToStringMoney(runtime::WrapMul(count, self->_itemPrice)));
  };
  _countSlider->Setup(data);
}

void UIEntry_ExpeditionTradeItemInfo::OnSellResult(eNetResultType result) {
  if (result == eNetResultType::SUCCESS) {
    gameObject()->SetActive(false);
    return;
  }
  // The panel reports other failures itself and doesn't call back for them, so the box stays open
  // and the player can try again.
  if (result != eNetResultType::INVALID_EXPEDITION_MARKET_SELL_COST) return;
  // The day's price moved under the player: said so, and the box goes.
  engine::Ref<UIEntry_ExpeditionTradeItemInfo> self(this);
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = MarketLoc("UI_POPUP_EXPEDITION_NOTI_TITLE");
  params->contents = MarketLoc("UI_POPUP_EXPEDITION_MARKET_NOT_MATCH");
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {MarketLoc("UI_OK_BUTTON")};
  // The box is hidden from the dialog's action, not here, so it stays up behind the message until
  // the player answers it.
  params->onClickAction = [self](eDialogButtonType) {
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (self) self->gameObject()->SetActive(false);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// ---- Panel ----------------------------------------------------------------------------

void UIPanel_ExpeditionTradeMain::DeclareFields(engine::WidgetFields<UIPanel_ExpeditionTradeMain>& f) {
  using P = UIPanel_ExpeditionTradeMain;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnHome", &P::_btnHome);
  LoopListField(f, "_items", &P::_items, {"UISlot_ExpeditionTradeItem", {kMarketListWidth, 600.0f}});
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_tradeInfo", &P::_tradeInfo,
          std::function<UIEntry_ExpeditionTradeItemInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_ExpeditionTradeItemInfo>(path);
              }));
}

void UIPanel_ExpeditionTradeMain::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_ExpeditionTradeMain> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  // The box stays hidden until a row is tapped, as it has no item to show before then.
  if (_tradeInfo) _tradeInfo->gameObject()->SetActive(false);
}

void UIPanel_ExpeditionTradeMain::OnDestroy() {
  ClearData();
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_ExpeditionTradeMain, Args<>)
void UIPanel_ExpeditionTradeMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Taken once, so the notice and the timer are worked out from the same instant even if the reset
  // passes while this runs.
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  const auto* values = TableManager::systemValueTable();
  const std::string resetText = values ? values->TryGetString("SYSTEM_RESET_TIME", std::string()) : std::string();
  _imgPrevSelect = {};
  // The hour is shown in the device's local time: an instant of 20:00 UTC reads "05" nine hours
  // ahead of UTC. If no instant can be worked out, the notice keeps its earlier text.
  if (const auto today = expedition::ResetInstant(now, resetText))
    MarketSetText(_txtNotice, MarketLoc("UI_EXPEDITION_MARKET_INFO", {today->ToLocalTime().ToString("HH")}));
  // Drops a timer left from an earlier Open, so that two of them can't both request the list.
  _resetTime.Dispose();
  _resetTime = {};
  if (const auto next = expedition::NextReset(now, resetText)) {
    engine::Ref<UIPanel_ExpeditionTradeMain> self(this);
    // Seconds left until the reset: opened at 18:30 with the next reset at 20:00, the timer is due
    // in 5400.
    const auto due = static_cast<float>((*next - now).TotalSeconds());
    // Unscaled time keeps the wait in step with the real clock if the game's time scale changes.
    _resetTime = rx::MainThreadScheduler::Instance().Schedule(due, rx::TimeKind::Unscaled, [self] {
      if (!self) return;
      self->_resetTime = {};
      self->SendPkt_ExpeditionMarketItems();
    });
  }
  // A box left open from the last visit would still hold that visit's item and price.
  if (_tradeInfo && _tradeInfo->gameObject()->activeSelf()) _tradeInfo->gameObject()->SetActive(false);
  SendPkt_ExpeditionMarketItems();
}

void UIPanel_ExpeditionTradeMain::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  ClearData();
}

void UIPanel_ExpeditionTradeMain::ClearData() {
  // Makes requests in flight stale. One sent at generation 4 finds 5 after a close, so its reply
  // is dropped even if the panel has been reopened since.
  ++_generation;
  _resetTime.Dispose();
  _resetTime = {};
}

// Strict ordering for the sort: a null line goes after a real one, and two nulls compare as equal.
// Each comparison reads the tables and the bag afresh, so the bag must not change while the sort
// runs.
bool UIPanel_ExpeditionTradeMain::CompareItems(const Line& a, const Line& b) {
  if (!a || !b) return static_cast<bool>(a) && !b;
  const auto line = [](const Line& l) {
    const sMarketView v = MarketViewOf(*l);
    // A line without a table row is ordered as not held, with index 0.
    return expedition::sMarketLine{static_cast<bool>(v.held), v.rate.rate, v.row ? v.row->EXPEDITION_MARKET_INDEX : 0};
  };
  return expedition::MarketBefore(line(a), line(b));
}

void UIPanel_ExpeditionTradeMain::SendPkt_ExpeditionMarketItems() {
  engine::Ref<UIPanel_ExpeditionTradeMain> self(this);
  const uint64_t generation = _generation;
  NetworkManager::inst().SendHttp_ExpeditionMarketItems(
      [self, generation](const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiExpeditionMarketInfoT>>& list) {
        if (!self || self->_generation != generation || !self->_items) return;
        std::vector<Line> lines = list.ToVector();
        // Stable, so lines that compare as equal keep the order the server sent them in.
        std::stable_sort(lines.begin(), lines.end(), &UIPanel_ExpeditionTradeMain::CompareItems);
        std::vector<UILoopScrollRect::Row> rows;
        rows.reserve(lines.size());
        // Each row carries one Line, the type the cell's Setup unpacks. Moving it out is fine
        // because the local vector isn't read again.
        for (auto& l : lines) rows.push_back(UILoopScrollRect::Row{engine::Any(std::move(l))});
        self->_items->InitItemSetupArguments(rows, 0);
      });
}

void UIPanel_ExpeditionTradeMain::OnClickListItem(uint64_t itemUid, int64_t price, engine::Image* selectImage) {
  // The old mark goes off before the new one comes on, so tapping the selected cell again leaves
  // it marked.
  if (_imgPrevSelect) _imgPrevSelect->gameObject()->SetActive(false);
  _imgPrevSelect = engine::Ref<engine::Image>(selectImage);
  if (_imgPrevSelect) _imgPrevSelect->gameObject()->SetActive(true);
  if (!_tradeInfo) return;
  if (!_tradeInfo->gameObject()->activeSelf()) _tradeInfo->gameObject()->SetActive(true);
  _tradeInfo->Setup(engine::AnyList{engine::Any(itemUid), engine::Any(price)});
}

// Sends one stack's sale. The callback runs on success and on a cost mismatch; other failures go
// to the common error message instead.
void UIPanel_ExpeditionTradeMain::SendPkt_SellExpeditionMarketItem(uint64_t itemUid, int32_t count, int64_t price,
                                                                   std::function<void(eNetResultType)> callback) {
  auto info = std::make_shared<NetPacket::sNetSellItemInfoT>();
  info->ItemUid = itemUid;
  info->SellCount = count;
  // Cost per item, as the cell showed it: selling 3 at 250 sends count 3 and cost 250.
  info->SellCost = price;
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetSellItemInfoT>> infos;
  infos.push_back(std::move(info));
  engine::Ref<UIPanel_ExpeditionTradeMain> self(this);
  const uint64_t generation = _generation;
  NetworkManager::inst().SendExpeditionMarketSell(
      std::move(infos), [self, generation, callback = std::move(callback)](std::shared_ptr<NetPacket::C2S::sNetRecv_ExpeditionMarketSellT> reply) {
        // A null reply is treated as FAIL, so it ends in the error message below.
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet(runtime::Format("SendExpeditionMarketSell Result : {0}", {static_cast<int32_t>(result)}));
        // Guards just the list refresh. The callback runs even if the panel has closed meanwhile,
        // and the box checks its own Ref there.
        const bool current = self && self->_generation == generation;
        if (result == eNetResultType::INVALID_EXPEDITION_MARKET_SELL_COST) {
          // The box says the price moved; the list shows the server's price again.
          if (callback) callback(result);
          if (current) self->SendPkt_ExpeditionMarketItems();
          return;
        }
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        if (callback) callback(result);
        // Selling can empty a stack, which changes both the blind on its cell and its place in the
        // order, so the list is requested again.
        if (current) self->SendPkt_ExpeditionMarketItems();
      });
}

// ---- Templates ------------------------------------------------------------------------------

void RegisterExpeditionMarketTemplates() {
  engine::Templates::RegisterDefault<UISlot_ExpeditionTradeItem>([](engine::TemplateContext& t) {
    // The cell is its own button, a row of the list's width that keeps its
    // height when the list lays its rows out.
    auto* image = t.root().AddComponent<engine::Image>();
    // Goes on the cell's root because the cell's Awake looks for its UIButton on its own object.
    auto* button = t.root().AddComponent<Arvelin::UIButton>();
    button->SetTargetGraphic(image);
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({kMarketListWidth, 100.0f});
    engine::KeepSizeInLayout(t.root());
  }, &RowMarksLetTapsThrough<UISlot_ExpeditionTradeItem>);
  RegisterWindowTemplate<UIPanel_ExpeditionTradeMain>([](engine::TemplateContext&, UIPanel_ExpeditionTradeMain& w) {
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
