/*
 * Runs eight item operations through one popup whose shared state is the set-up, the chosen count
 * and the currency totals. Open stores the set-up, then SetByType hides the optional parts and
 * shows those the operation needs. Slider callbacks rewrite the count and, where needed, the
 * totals or description, and Confirm reads that count to send a request or run the opener's
 * actions. The set-up must be in place before the per-type methods run, since they dereference it
 * untested. Replies can arrive after the popup has closed, so their handlers capture values
 * instead of the popup.
 */
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/GuildTradeShips.h"
#include "state/models/cBattlePass.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cBattlePassDetailTable.h"
#include "tables/gen/cItemExtractTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace npc_trade_types {
VORN_REGISTER_TYPE(UINpcShopTradeItemInfo)
VORN_REGISTER_TYPE(UIPopup_NpcShop_Trade)
}  // namespace npc_trade_types

using shopui::Label;
using shopui::ShowIf;
using TradeType = UIPopup_NpcShop_Trade::TYPE;

namespace npc_trade {

// Gives null when the item table is not there or holds no such row; the callers in this file test
// the result before using it.
std::shared_ptr<tbl::cItemBasicTable_Record> ItemOf(int64_t index) {
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (const auto* items = TableManager::itemBasicTable()) items->TryGetRecord(tbl::cItemBasicTable_Key(index), item);
  return item;
}

// Amounts from outside stay in range: a product of counts saturates.
int64_t Times(int64_t a, int64_t b) {
  int64_t out = 0;
  // An overflowing product takes the end its sign points to: INT64_MAX times 2 gives INT64_MAX,
  // and INT64_MAX times -2 gives INT64_MIN. Zero cannot overflow, so comparing the two signs is
  // enough.
  if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                                                     : std::numeric_limits<int64_t>::max();
  return out;
}

int64_t Plus(int64_t a, int64_t b) {
  int64_t out = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end to use.
  if (__builtin_add_overflow(a, b, &out)) return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return out;
}

// Merges amounts under one key, so items sold for the same currency share one total: 30 and then
// 20 leave 50.
void AddTo(CurrencyCosts& costs, int64_t key, int64_t amount) {
  int64_t* held = costs.Find(key);
  if (!held) {
    costs.Add(key, amount);
    return;
  }
  // The builtin writes the wrapped sum into *held even when it reports overflow, so the assignment
  // after it is what puts the cap in place.
  if (__builtin_add_overflow(*held, amount, held)) *held = std::numeric_limits<int64_t>::max();
}

// Lists what extracting n of the item yields, one line per output with its range scaled by n: with
// n = 3, a minimum of 2 and a maximum of 5 read "6 ~ 15". The text is empty when the item or its
// extract row is not found.
std::string ExtractText(const cItemData& item, int64_t n) {
  const auto record = ItemOf(item.Index());
  std::shared_ptr<tbl::cItemExtractTable_Record> extract;
  const auto* table = TableManager::itemExtractTable();
  if (!record || !table || !table->TryGetRecord(tbl::cItemExtractTable_Key(record->EXTRACT_INDEX), extract) || !extract)
    return {};
  std::string text = TableManager::GetLocalizeString("UI_POPUP_INVEN_EXTRACT_TEXT");
  const struct {
    int64_t index;
    int64_t min, max;
  } outputs[] = {{extract->OUTPUT_ITEM_INDEX_01, extract->ITEM_MIN_COUNT_01, extract->ITEM_MAX_COUNT_01},
                 {extract->OUTPUT_ITEM_INDEX_02, extract->ITEM_MIN_COUNT_02, extract->ITEM_MAX_COUNT_02},
                 {extract->OUTPUT_ITEM_INDEX_03, extract->ITEM_MIN_COUNT_03, extract->ITEM_MAX_COUNT_03}};
  for (const auto& o : outputs) {
    // Index 0 marks an unused output slot. A non-zero index without an item row still gets its
    // line, with an empty name.
    if (o.index == 0) continue;
    const auto out = ItemOf(o.index);
    const std::string name = out ? TableManager::GetLocalizeString(std::string(out->ITEM_NAME_STRKEY)) : std::string();
    text += runtime::Format("\n{0} {1} ~ {2}", {name, Times(n, o.min), Times(n, o.max)});
  }
  return text;
}

// The last step of the pass whose skip day has come, read in step order up
// to the first that has not; 0 for a pass the model does not know.
int32_t PassReachableStep(const cBattlePass& passes, int64_t passIdx) {
  const auto* rewards = passes.BattlePassInfos().Find(passIdx);
  int32_t reach = 0;
  if (!rewards) return reach;
  for (const auto& [step, info] : *rewards) {
    // Stops at the first closed or empty step instead of skipping it: with steps 1 to 4 open, 5
    // closed and 6 open, the result is 4.
    if (!info || !info->isOpenDay) break;
    reach = info->step;
  }
  return reach;
}

// SKIP_MONEY of steps current + 1 to current + count; a missing step costs nothing.
int64_t PassSkipCost(int64_t passIdx, int32_t current, int64_t count) {
  const auto* table = TableManager::battlePassDetailTable();
  int64_t total = 0;
  // The table test sits in the loop condition, so without a table the cost is 0. For current 3 and
  // count 2 the loop adds the rows of steps 4 and 5.
  for (int64_t i = 1; table && i <= count; ++i) {
    std::shared_ptr<tbl::cBattlePassDetailTable_Record> row;
    // Widened before adding, so a step near INT32_MAX does not overflow; the test below then keeps
    // the narrowing cast in the key exact.
    const int64_t step = static_cast<int64_t>(current) + i;
    if (step > INT32_MAX) break;
    // The row pointer is new in each round, so a missing step cannot reuse the price of the one
    // before. A total that overflows ends the walk at once with the largest value.
    if (table->TryGetRecord(tbl::cBattlePassDetailTable_Key(passIdx, static_cast<int32_t>(step)), row) && row &&
        __builtin_add_overflow(total, row->SKIP_MONEY, &total))
      return std::numeric_limits<int64_t>::max();
  }
  return total;
}

void CloseTooltip() {
  // The tooltip's type is resolved from its name, so this code does not need the class itself.
  UIManager::CloseWindowQueued(false, UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()));
}

}  // namespace npc_trade

// --- The item header --------------------------------------------------------------------

void UINpcShopTradeItemInfo::DeclareFields(engine::WidgetFields<UINpcShopTradeItemInfo>& f) {
  using I = UINpcShopTradeItemInfo;
  f.Field("_icon", &I::_icon);
  f.Field("_txtName", &I::_txtName);
  f.Field("_txtClass", &I::_txtClass);
  f.Field("_txtGrade", &I::_txtGrade);
  f.Field("_txtTotalValue", &I::_txtTotalValue);
}

// Switches the whole header on or off by whether the item exists, and returns the same answer so
// that both Setup overloads know whether to fill the icon.
bool UINpcShopTradeItemInfo::SetTexts(int64_t itemIndex) {
  const auto item = npc_trade::ItemOf(itemIndex);
  gameObject()->SetActive(item != nullptr);
  if (!item) return false;
  Label(_txtName.Get(), item->GetItemName());
  auto& grades = TableManager::gradeColorString();
  auto& gradeNames = TableManager::itemGradeTypeString();
  // The grade's colour entry is a format string that takes the grade name. Both tables are tested
  // first; if either lacks the grade, the label keeps its earlier text.
  if (grades.ContainsKey(item->ITEM_GRADE_TYPE) && gradeNames.ContainsKey(item->ITEM_GRADE_TYPE))
    Label(_txtGrade.Get(), runtime::Format(grades[item->ITEM_GRADE_TYPE], {gradeNames[item->ITEM_GRADE_TYPE]}));
  auto& types = TableManager::itemTypeString();
  auto& subTypes = TableManager::itemSubTypeString();
  const std::string sub = subTypes.ContainsKey(item->ITEM_TYPE_02) ? subTypes[item->ITEM_TYPE_02] : std::string();
  // Equipment shows its sub-type alone, other items "type / sub-type". A name missing from the
  // tables becomes an empty string, so the separator can stand alone.
  if (item->ITEM_TYPE_01 == eItemType::EQUIP)
    Label(_txtClass.Get(), sub);
  else
    Label(_txtClass.Get(), (types.ContainsKey(item->ITEM_TYPE_01) ? types[item->ITEM_TYPE_01] : std::string()) + " / " + sub);
  DataManager* dm = DataManager::inst();
  int64_t held = 0;
  if (dm) {
    // Beside the NPC shop, what the bag holds; elsewhere the whole count.
    held = UIManager::HasOpenWindow("UIPanel_NpcShop") ? dm->inventoryData().GetInvenItemCnt(itemIndex)
                                                       : dm->inventoryData().GetTotalCount(itemIndex);
  }
  Label(_txtTotalValue.Get(), TableManager::GetLocalizeString("UI_POPUP_SHOP_BUY_HAVE_ITEM",
                                                              {Arvelin::Extensions::ToStringItemCount(held, int64_t{99999999})}));
  return true;
}

void UINpcShopTradeItemInfo::Setup(int64_t itemIndex, bool tooltip) {
  // SetTexts has to run first, since it decides whether the header is visible; for an unknown item
  // the icon is left untouched.
  if (SetTexts(itemIndex) && _icon) _icon->Setup(itemIndex, tooltip);
}

void UINpcShopTradeItemInfo::Setup(const std::shared_ptr<tbl::cShopBasicTable_Record>& record, bool countShow) {
  // A null record returns before SetTexts, so the header keeps both its visibility and its texts.
  if (!record) return;
  if (SetTexts(record->ITEM_INDEX) && _icon) _icon->Setup(record, countShow);
}

// --- The popup ----------------------------------------------------------------------------------

void UIPopup_NpcShop_Trade::DeclareFields(engine::WidgetFields<UIPopup_NpcShop_Trade>& f) {
  using P = UIPopup_NpcShop_Trade;
  f.Field("layout", &P::layout);
  f.Field("_title", &P::_title);
  // This field brings its own resolver, which asks the template context for the nested header
  // widget at the given path.
  f.Field("_itemInfo", &P::_itemInfo,
          std::function<UINpcShopTradeItemInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UINpcShopTradeItemInfo>(path);
              }));
  f.Field("_textDescBG", &P::_textDescBG);
  f.Field("_textDesc", &P::_textDesc);
  f.Field("_countBG", &P::_countBG);
  f.Field("_btnclose", &P::_btnclose);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_textCancel", &P::_textCancel);
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_textConfirm", &P::_textConfirm);
  f.Field("_uiTotalCurrency", &P::_uiTotalCurrency);
}

void UIPopup_NpcShop_Trade::Awake() {
  Arvelin::UIPopup::Awake();
  // The confirm handler holds a Ref and tests it on each tap instead of relying on a raw this
  // pointer.
  engine::Ref<UIPopup_NpcShop_Trade> self(this);
  // Close and cancel share this handler. It runs neither Action nor ActionCount; those are reached
  // only through Confirm.
  const auto close = [] { Arvelin::BaseUIManager::CloseWindow(false); };
  shopui::Bind(_btnclose.Get(), close);
  shopui::Bind(_btnCancel.Get(), close);
  shopui::Bind(_btnConfirm.Get(), [self] {
    if (self) self->Confirm();
  });
}

void UIPopup_NpcShop_Trade::OnDestroy() {
  // Delayed calls registered for this popup are cancelled before its state is dropped, so none of
  // them runs against an emptied set-up. The stored callback is released as well, along with
  // whatever it captured.
  UpdateManager::CancelDelayCall(this);
  _args.reset();
  _recvFunc = nullptr;
  _totalCurrencies.Clear();
  Arvelin::UIPopup::OnDestroy();
}

void UIPopup_NpcShop_Trade::Hide() {
  // Only the delayed calls end here; the set-up stays until the next Open or the destruction.
  UpdateManager::CancelDelayCall(this);
  Arvelin::UIPopup::Hide();
}

// The name's key is made from the enumerator's name, so renaming a currency enumerator also
// changes the string key looked up. Being static, it can be called by the sell reply without a
// popup.
std::string UIPopup_NpcShop_Trade::GetSellMessage(eNetCurrencyType type, int64_t value) {
  const std::string name = TableManager::GetLocalizeString("ITEM_TYPE2_" + std::string(EnumNameeNetCurrencyType(type)));
  return TableManager::GetLocalizeString("MSG_SHOP_SELL_SUCCESS", {name, Arvelin::Extensions::ToStringMoney(value)});
}

VORN_OPEN_SHAPE(UIPopup_NpcShop_Trade, Opt<std::shared_ptr<SetupArgs>>, Opt<std::function<void()>>)
void UIPopup_NpcShop_Trade::Open(engine::AnyArgs args_) {
  // The same popup object may be opened again, so the last set-up, callback and totals are dropped
  // before the arguments are read. Otherwise an opening without arguments would act on the
  // previous operation.
  _totalCurrencies.Clear();
  _args.reset();
  _recvFunc = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_args);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_recvFunc);
  Arvelin::UIPopup::Open(args_);
  // Without a set-up there is no operation to show, and SetByType would dereference null, so the
  // popup closes before reaching it.
  if (!_args) {
    MyDebug::LogError("UIPopup_NpcShop_Trade : opened without its set-up");
    UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
    return;
  }
  SetByType();
  // Rebuilt only after SetByType has settled which parts are visible, so the layout is right at
  // once instead of after a later layout pass.
  if (layout)
    if (auto* rt = layout->gameObject()->GetComponent<engine::RectTransform>())
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void UIPopup_NpcShop_Trade::SetSlider(int64_t max, std::function<void(int64_t)> onChange) {
  ShowIf(_countBG.Get(), true);
  // Without a slider widget _count keeps the value its caller set, and Confirm uses that.
  if (!_countBG) return;
  engine::Ref<UIPopup_NpcShop_Trade> self(this);
  _countBG->Setup(1, 1, max, [self, onChange = std::move(onChange)](int64_t value) {
    if (!self) return;
    // Stored before the callback runs, so an operation that passes no callback still gets its
    // count to Confirm.
    self->_count = value;
    if (onChange) onChange(value);
  });
}

// Takes either a string key, which the label resolves itself, or finished text that already has
// its numbers filled in.
void UIPopup_NpcShop_Trade::SetDesc(const std::string& text, bool isKey) {
  ShowIf(_textDescBG.Get(), true);
  ShowIf(_textDesc.Get(), true);
  if (!_textDesc) return;
  if (isKey)
    _textDesc->SetStringKey(text);
  else
    _textDesc->SetText(text);
}

void UIPopup_NpcShop_Trade::RefreshTotals() {
  // Hands over the address of the popup's own totals, so this must be called after each change to
  // them.
  if (_uiTotalCurrency) _uiTotalCurrency->Set(&_totalCurrencies, false);
}

void UIPopup_NpcShop_Trade::SellCount(int64_t count) {
  _count = count;
  // Totals are built anew on each slider move, since adding to the old ones would pile up. At a
  // unit price of 25, count 4 gives 100 and moving back to 3 gives 75. It is called only for a
  // list of one item, as the count applies to each entry.
  _totalCurrencies.Clear();
  for (const auto& item : _args->SellList) {
    const auto record = item ? item->ItemBasicTableRecord() : nullptr;
    if (record) npc_trade::AddTo(_totalCurrencies, static_cast<int64_t>(record->SELL_ITEM_TYPE), npc_trade::Times(count, record->SELL_ITEM_COUNT));
  }
  RefreshTotals();
}

void UIPopup_NpcShop_Trade::SetByType() {
  // A reference for this call only. The callbacks below capture self and go back to _args, because
  // they run after this method has returned.
  const SetupArgs& a = *_args;
  engine::Ref<UIPopup_NpcShop_Trade> self(this);
  // Everything optional is hidden first and each case shows what it needs, so a reopened popup
  // carries over no part of its previous operation.
  ShowIf(_itemInfo.Get(), false);
  ShowIf(_textDescBG.Get(), false);
  ShowIf(_textDesc.Get(), false);
  ShowIf(_uiTotalCurrency.Get(), false);
  ShowIf(_countBG.Get(), false);
  const auto title = [this](const char* key) { Label(_title.Get(), TableManager::GetLocalizeString(key)); };
  // Null both for an empty list and for a null first entry, so the cases below need a single test.
  const std::shared_ptr<cItemData> first = a.SellList.empty() ? nullptr : a.SellList.front();
  switch (a.Type) {
    case TradeType::Buy: {
      title("UI_POPUP_SHOP_BUY");
      _count = 1;
      if (_itemInfo && a.BuyItem) {
        ShowIf(_itemInfo.Get(), true);
        _itemInfo->Setup(a.BuyItem, false);
      }
      ShowIf(_uiTotalCurrency.Get(), true);
      const auto buyCount = [self](int64_t count) {
        // The set-up is tested again on each call, since Open resets it and the slider can outlast
        // one opening.
        if (!self || !self->_args || !self->_args->BuyItem) return;
        self->_count = count;
        self->_totalCurrencies.Clear();
        // The total is cleared and added under the price item's index: a price of 250 and a count
        // of 4 give 1000.
        self->_totalCurrencies.Add(self->_args->BuyItem->PRICE_ITEM_INDEX,
                                   npc_trade::Times(count, self->_args->BuyItem->PRICE_VALUE));
        self->RefreshTotals();
      };
      // A BuyCount below 1 leaves the slider hidden and the purchase at a single unit.
      if (a.BuyCount >= 1 && _countBG && a.BuyItem) {
        ShowIf(_countBG.Get(), true);
        // An ITEM_COUNT of 0 is passed on as 1.
        _countBG->Setup(1, std::max<int64_t>(a.BuyItem->ITEM_COUNT, 1), a.BuyCount, buyCount);
      }
      // Called after the slider's set-up and also without one, so the price of one unit is shown
      // before any move.
      buyCount(1);
      break;
    }
    case TradeType::SellTheSameKindOfItem:
    case TradeType::SellIndividualItems: {
      title("UI_POPUP_SHOP_SELL");
      const bool same = a.Type == TradeType::SellTheSameKindOfItem;
      SetDesc(same ? "UI_POPUP_SHOP_NPCSHOP_SELL_QUANTITY_TEXT" : "UI_POPUP_SHOP_NPCSHOP_ARRANGE_TEXT", true);
      // Totals are worked out for both ways of selling but shown only when selling the same kind.
      ShowIf(_uiTotalCurrency.Get(), same);
      if (a.SellList.size() == 1 && first) {
        // Same-kind selling starts at one unit, while an individual item goes as its whole stack:
        // a stack of 12 starts with 1 or 12.
        _count = same ? 1 : first->StackCount();
        if (same && first->MaxStackCount() > 1) {
          // The slider's limit is the bag's count for this item index; the stack's own count
          // stands in when there is no data manager.
          DataManager* dm = DataManager::inst();
          SetSlider(dm ? dm->inventoryData().GetInvenItemCnt(first->Index()) : first->StackCount(),
                    [self](int64_t v) {
                      if (self) self->SellCount(v);
                    });
        }
        SellCount(_count);
      } else {
        // Several items sell whole stacks.
        for (const auto& item : a.SellList) {
          const auto record = item ? item->ItemBasicTableRecord() : nullptr;
          if (record)
            npc_trade::AddTo(_totalCurrencies, static_cast<int64_t>(record->SELL_ITEM_TYPE),
                             npc_trade::Times(record->SELL_ITEM_COUNT, item->StackCount()));
        }
        RefreshTotals();
      }
      break;
    }
    case TradeType::DecompositionItems:
      title("UI_INVEN_EXTRACT_BUTTON");
      _count = 1;
      if (first && _itemInfo) {
        ShowIf(_itemInfo.Get(), true);
        _itemInfo->Setup(first->Index(), false);
      }
      // The text for one unit is set here, and each slider move then replaces it with the text for
      // the new count.
      if (first) SetDesc(npc_trade::ExtractText(*first, 1), false);
      SetSlider(a.BuyCount, [self, first](int64_t v) {
        if (self && first) self->SetDesc(npc_trade::ExtractText(*first, v), false);
      });
      break;
    case TradeType::DestroyItems:
      title("UI_POPUP_SHOP_NPCSHOP_SELL_QUANTITY_TOP");
      _count = 1;
      if (first && _itemInfo) {
        ShowIf(_itemInfo.Get(), true);
        _itemInfo->Setup(first->Index(), true);
      }
      SetDesc("UI_POPUP_INVEN_DUMP_TEXT", true);
      // No callback is needed: SetSlider's own handler stores the count and the description does
      // not depend on it.
      SetSlider(a.BuyCount, nullptr);
      break;
    case TradeType::Use:
      title("UI_POPUP_TITLE_AT_ONCE_OPEN");
      _count = 1;
      if (a.UseItem && _itemInfo) {
        ShowIf(_itemInfo.Get(), true);
        _itemInfo->Setup(a.UseItem->Index(), true);
      }
      // The limit map index takes part in the largest usable count; without an item the limit is
      // 0.
      SetSlider(a.UseItem ? shop::UseMaximum(a.UseItem->Index(), a.UseItem->StackCount(), a.LimitMapIndex) : 0, nullptr);
      break;
    case TradeType::BattlePass: {
      title("UI_BATTELPASS_POPUP_REACH_STEP_TITLE");
      _count = 1;
      ShowIf(_uiTotalCurrency.Get(), true);
      DataManager* dm = DataManager::inst();
      const auto* step = dm ? dm->BattlePass().BattlePassStepInfos().Find(a.PassIdx) : nullptr;
      // Both the entry and the pointer it holds are tested; a pass without step data counts from
      // step 0.
      const int32_t current = step && *step ? (*step)->step : 0;
      const int32_t reach = dm ? npc_trade::PassReachableStep(dm->BattlePass(), a.PassIdx) : 0;
      // The slider covers the steps between the current and the reachable one: 12 reachable at
      // step 9 gives 3. Being past the reachable step, 4 at step 9, would give -5 and is raised to
      // 0.
      SetSlider(std::max<int64_t>(static_cast<int64_t>(reach) - current, 0), [self, current](int64_t v) {
        if (self) self->PassStepCount(current, v);
      });
      // Passes _count instead of a fixed 1, so a count set during the slider's set-up would be
      // kept.
      PassStepCount(current, _count);
      break;
    }
    case TradeType::GuildTradeRepairKit: {
      title("ITEM_TYPE2_TRADE_SHIP_REFIT");
      _count = 1;
      if (a.UseItem && _itemInfo) {
        ShowIf(_itemInfo.Get(), true);
        _itemInfo->Setup(a.UseItem->Index(), true);
      }
      DataManager* dm = DataManager::inst();
      // The number of kits depends on both the ship and the kit; without the data manager or the
      // kit it is 0.
      SetSlider(dm && a.UseItem ? dm->GuildData().GetTradeShipUseRepairKitMaxCount(a.ShipData, *a.UseItem) : 0,
                [self](int64_t v) {
                  if (self) self->RepairCount(v);
                });
      RepairCount(_count);
      break;
    }
  }
}

void UIPopup_NpcShop_Trade::PassStepCount(int32_t current, int64_t count) {
  _count = count;
  _totalCurrencies.Clear();
  // A count of 0 shows a cost of 0 without reading the table.
  _totalCurrencies.Add(static_cast<int64_t>(eNetCurrencyType::FESO),
                       count > 0 ? npc_trade::PassSkipCost(_args->PassIdx, current, count) : 0);
  RefreshTotals();
  // Widened so the sum cannot overflow an int32. At step 9 with count 3 the text runs from 9 to
  // 12, while the cost covers steps 10, 11 and 12.
  const int64_t to = static_cast<int64_t>(current) + count;
  SetDesc(TableManager::GetLocalizeString("UI_BATTELPASS_POPUP_REACH_STEP", {current, to}) + "\n" +
              TableManager::GetLocalizeString("UI_BATTLEPASS_PERIOD_DESC_TEXT"),
          false);
}

void UIPopup_NpcShop_Trade::RepairCount(int64_t count) {
  // Stored before the test below, so Confirm has the count even when the ship's text cannot be
  // built.
  _count = count;
  const auto& ship = _args->ShipData;
  DataManager* dm = DataManager::inst();
  if (!ship || !dm || !_args->UseItem) return;
  // Present durability plus the expected repair, saturating on overflow: 400 and 150 show as 550,
  // beside the ship's full value or 0 when it has no basic record.
  const int64_t expected =
      npc_trade::Plus(ship->_durability, dm->GuildData().GetTradeShipRePairExpectValue(ship, _args->UseItem->Index(), count));
  const int64_t most = ship->_shipBasicRecord ? ship->_shipBasicRecord->DURABILITY_VALUE : 0;
  SetDesc(TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_REFIT_VALUE", {expected, most}), false);
}

void UIPopup_NpcShop_Trade::Confirm() {
  if (!_args) return;
  // Keeps the set-up alive through the whole method, since closing the popup can lead to
  // OnDestroy, which resets _args before the actions at the end have run.
  const std::shared_ptr<SetupArgs> a = _args;
  const std::shared_ptr<cItemData> first = a->SellList.empty() ? nullptr : a->SellList.front();
  DataManager* dm = DataManager::inst();
  switch (a->Type) {
    case TradeType::Buy:
      Buy();
      Arvelin::BaseUIManager::CloseWindow(false);
      break;
    case TradeType::SellTheSameKindOfItem:
    case TradeType::SellIndividualItems:
      Sell();
      Arvelin::BaseUIManager::CloseWindow(false);
      break;
    case TradeType::DecompositionItems:
    case TradeType::DestroyItems:
      if (_count > 0 && first && dm) {
        // The chosen count is applied to a copy, so the item object the opener passed in is not
        // changed by the request.
        auto copy = cItemData::CopyOf(*first);
        copy->Apply(first->Index(), _count);
        if (a->Type == TradeType::DecompositionItems)
          // The popup is gone by the reply: a refusal says why on the message strip.
          dm->SendPkt_ItemDecomposition({copy}, [](eNetResultType result) {
            if (result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(result);
          });
        else
          dm->SendPkt_ItemDestroy(copy);
      }
      // Popup and tooltip close whether or not a request went out, so a count of 0 simply
      // dismisses them.
      UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
      npc_trade::CloseTooltip();
      break;
    case TradeType::Use:
      UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
      if (_count > 0 && a->UseItem && dm) {
        // Capped before narrowing: 40000 becomes 32767, where a plain cast to int16 would wrap to
        // -25536.
        dm->Check_ItemUse(a->UseItem, static_cast<int16_t>(std::min<int64_t>(_count, INT16_MAX)), nullptr, false);
        npc_trade::CloseTooltip();
      }
      break;
    case TradeType::BattlePass:
      // The opener's count action buys the steps and closes the popup.
      if (_count == 0) {
        UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
        return;
      }
      break;
    // Nothing is sent or closed here; the repair is left to the actions below.
    case TradeType::GuildTradeRepairKit:
      break;
  }
  // Reached by each operation that did not return above, and without waiting for a reply, so these
  // actions mean "confirmed" and not "accepted by the server". They are read from the local copy
  // because the popup may be closed by now.
  if (a->Action) a->Action();
  if (a->ActionCount) a->ActionCount(static_cast<int32_t>(std::clamp<int64_t>(_count, 0, INT32_MAX)));
}

void UIPopup_NpcShop_Trade::Buy() {
  DataManager* dm = DataManager::inst();
  // A purchase needs the shop's user data to have arrived; until then the player is asked to try
  // again and nothing is sent.
  if (!dm || !dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  const auto& product = _args->BuyItem;
  if (!product) return;
  const auto item = npc_trade::ItemOf(product->ITEM_INDEX);
  // A full bag blocks the purchase unless the item has a MAXSTACK_COUNT of 0 or less. An item
  // missing from the table is treated as needing room.
  if (dm->inventoryData().CheckFullInventory() && (!item || item->MAXSTACK_COUNT > 0)) {
    Utils::OpenErrorMsg(eNetResultType::INVEN_FULL);
    return;
  }
  MyDebug::LogNet("SendPkt_ShopBuy : NPC");
  // Fixed here and captured by value, as are the callbacks, because Confirm closes the popup right
  // after this call and the reply comes later.
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(_count, 0, INT32_MAX));
  dm->SendPkt_ShopBuy(
      *product, count,
      [recv = _recvFunc, onCount = _args->RecvCountAction, count](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
        if (!reply || reply->Result != eNetResultType::SUCCESS) return;
        // The opener's callbacks run only for a successful reply, and before the success message
        // appears.
        if (recv) recv();
        if (onCount) onCount(count);
        Utils::OpenMsg("MSG_SHOP_BUY_SUCCESS");
      },
      true);
}

void UIPopup_NpcShop_Trade::Sell() {
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetSellItemInfoT>> list;
  // A single item sells the chosen count, several sell their whole stacks: 4 picked from a stack
  // of 12 sends 4, while stacks of 12 and 7 send 12 and 7.
  if (_args->SellList.size() == 1 && _args->SellList.front()) {
    auto e = std::make_shared<NetPacket::sNetSellItemInfoT>();
    e->ItemUid = _args->SellList.front()->Uid();
    e->SellCount = _count;
    list.push_back(e);
  } else {
    for (const auto& item : _args->SellList) {
      if (!item) continue;
      auto e = std::make_shared<NetPacket::sNetSellItemInfoT>();
      e->ItemUid = item->Uid();
      e->SellCount = item->StackCount();
      list.push_back(e);
    }
  }
  // The reply handler captures nothing and works on the global data, so it does not need the popup
  // that Confirm closes straight afterwards.
  NetworkManager::inst().SendShopSell(
      eNetShopType::NPC, _args->ShopIdx, std::move(list), [](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopSellT> reply) {
        // A missing reply is reported as a general failure instead of being dropped silently.
        if (!reply || reply->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply ? reply->Result : eNetResultType::FAIL);
          return;
        }
        DataManager* dm = DataManager::inst();
        if (!dm) return;
        for (const auto& c : reply->CurrencyInfo) {
          if (!c) continue;
          // The reply carries the new balance, not the gain, so the old one must be read before it
          // is overwritten: 1000 followed by 1300 reports 300. A difference that overflows is
          // reported as 0.
          const int64_t old = dm->GetCurrencyCount(c->CurrencyType);
          dm->SetServerCurrencyCount(c->CurrencyType, c->CurrencyValue);
          int64_t gained = 0;
          if (__builtin_sub_overflow(dm->GetCurrencyCount(c->CurrencyType), old, &gained)) gained = 0;
          Utils::OpenMsg(GetSellMessage(c->CurrencyType, gained));
        }
        // Copied into a plain vector because PullOutItems takes a pointer to one; it only has to
        // last for that call.
        const std::vector<uint64_t> removed(reply->RemoveItemUidList.begin(), reply->RemoveItemUidList.end());
        dm->inventoryData().PullOutItems(&removed, true);
      });
}

void RegisterNpcShopTradeTemplates() {
  RegisterWindowTemplate<UIPopup_NpcShop_Trade>([](engine::TemplateContext&, UIPopup_NpcShop_Trade& p) {
    BuildCostTotals(p._uiTotalCurrency.Get());
    // Top to bottom, apart, so a tap reaches each part; the button labels sit on their buttons.
    const auto place = [](engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        // All anchors sit at the parent's centre, so the positions below are offsets from the
        // middle and do not depend on the parent's size.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
      }
    };
    place(p._title.Get(), {0.0f, 240.0f}, {400.0f, 40.0f});
    place(p._btnclose.Get(), {270.0f, 240.0f}, {60.0f, 40.0f});
    place(p._itemInfo.Get(), {0.0f, 150.0f}, {560.0f, 100.0f});
    // Background and text share one rectangle, from y 10 to 90. The item header above starts at
    // 100 and the slider below ends at -15, so neither overlaps it.
    place(p._textDescBG.Get(), {0.0f, 50.0f}, {560.0f, 80.0f});
    place(p._textDesc.Get(), {0.0f, 50.0f}, {560.0f, 80.0f});
    place(p._countBG.Get(), {0.0f, -40.0f}, {560.0f, 50.0f});
    place(p._uiTotalCurrency.Get(), {0.0f, -110.0f}, {400.0f, 40.0f});
    place(p._btnCancel.Get(), {-130.0f, -200.0f}, {180.0f, 50.0f});
    place(p._btnConfirm.Get(), {130.0f, -200.0f}, {180.0f, 50.0f});
    const auto labelOn = [](engine::Component* label, engine::Component* button) {
      // Passing false keeps the label's local placement, so it moves along to its new parent
      // instead of staying where it was on screen.
      if (label && button) label->transform()->SetParent(button->transform(), false);
    };
    labelOn(p._textCancel.Get(), p._btnCancel.Get());
    labelOn(p._textConfirm.Get(), p._btnConfirm.Get());
  });
  // The client state's charge items open the popup as a use.
  UIStateUI::SetNpcShopTradeUseOpener([](std::shared_ptr<cItemData> item, std::function<void()> action, int64_t limitMapIndex) {
    // Only the fields a use reads are filled. The list passed to Open has one element, so no buy
    // callback is set.
    auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
    args->Type = UIPopup_NpcShop_Trade::TYPE::Use;
    args->UseItem = std::move(item);
    args->Action = std::move(action);
    args->LimitMapIndex = limitMapIndex;
    UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(args)});
  });
}

}  // namespace VORN
