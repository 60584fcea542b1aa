/*
 * Fetches the player's past trades page by page and shows them as rows, newest trade first. Setup
 * asks for page 0, whose reply replaces the records in the shared cAuctionData model; pulling the
 * list past its end asks for the next page, whose records are added to them. After either reply
 * the whole set is sorted again and handed to the loop list through Rows. A generation number ties
 * replies to the Setup that asked for them, and the loading image marks a request for a further
 * page as under way. Each row, once filled, calls back into the tab, which decides whether to show
 * the scroll arrow.
 */
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "engine/ui/Templates.h"
#include "messages/c2au/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Utils.h"
#include "state/cItemData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace auction_history_types {
VORN_REGISTER_TYPE(UIEntry_AuctionTransactionHistoryList)
VORN_REGISTER_TYPE(UISlot_AuctionTransactionHistoryItem)
}  // namespace auction_history_types

namespace auction_history {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;
using auction_parts::SetActive;
using auction_parts::Shown;
using auction_parts::SystemInt;
using Record = cAuctionData::sTransactionSlotData;

// Channels run from 0 to 1: this is 90, 150, 230 over 255 with an alpha of 10 over 255, so only a
// faint blue wash lies over the row.
const engine::Color kBoughtTint(0.3529412f, 0.5882353f, 0.9019608f, 0.039215688f);
const engine::Color kSoldTint(0.9411765f, 0.4509804f, 0.09803922f, 0.039215688f);

// A negative result puts a first, so the larger time leads: 200 comes before 100. Equal times
// compare as 0, and an introsort promises no order among them.
void NewestFirst(std::vector<Record>& records) {
  runtime::IntroSort(std::span<Record>(records), [](const Record& a, const Record& b) {
    return a.tradeUnixTime > b.tradeUnixTime ? -1 : a.tradeUnixTime < b.tradeUnixTime ? 1 : 0;
  });
}

// Null entries are skipped, so fewer records may be added than the reply lists.
void Append(std::vector<Record>& records, const NetPacket::C2AU::sNetRecv_AuctionHistoryT& reply) {
  for (const auto& entry : reply.GoodsList)
    if (entry) records.emplace_back(*entry);
}

}  // namespace auction_history


// Only the largest unit that isn't zero is shown and the rest is dropped: -90000 seconds gives -1
// day and -1 hour, and the text says 1 day. The sign goes too, so past and future read alike.
std::string AuctionHistoryTimeText(int64_t secondsFromNow) {
  // Parts truncate toward zero, as a time span's do.
  const int64_t days = secondsFromNow / 86400;
  const int64_t hours = secondsFromNow % 86400 / 3600;
  const int64_t minutes = secondsFromNow % 3600 / 60;
  if (days != 0) return TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_DAY", {std::abs(days)});
  if (hours != 0) return TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_HOUR", {std::abs(hours)});
  // Anything under a minute, even 0 seconds, reads as 1 minute.
  return TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_MINUTE", {std::max<int64_t>(1, std::abs(minutes))});
}

// --- The tab ----------------------------------------------------------------------------------------------

void UIEntry_AuctionTransactionHistoryList::DeclareFields(engine::WidgetFields<UIEntry_AuctionTransactionHistoryList>& f) {
  using E = UIEntry_AuctionTransactionHistoryList;
  LoopListField(f, "_transactionItems", &E::_transactionItems, {"UISlot_AuctionTransactionHistoryItem", {720.0f, 600.0f}});
  f.Field("_imgItemLoadAnim", &E::_imgItemLoadAnim);
  f.Field("_objScrollArrow", &E::_objScrollArrow);
  f.Field("_txtTransactionNotice", &E::_txtTransactionNotice);
}

void UIEntry_AuctionTransactionHistoryList::OnDestroy() {
  _completeLater.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_AuctionTransactionHistoryList::Setup(const engine::AnyArgs&) {
  shopui::Label(_txtTransactionNotice.Get(),
                TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_ANNOUNCEMENT_01",
                                                {auction_history::SystemInt("AUCTION_TRANS_HISTORY_DELETE_TIME"),
                                                 auction_history::SystemInt("AUCTION_TRANS_HISTORY_MAX_COUNT")}));
  // The delayed unlock of an earlier page goes first, or it could fire in the middle of a load
  // begun after this Setup.
  _completeLater.Dispose();
  // Replies and failures of the old generation are ignored below, so the lock and loading image
  // they would have cleared must be reset here.
  CompleteAddBuyItems();
  if (auto* list = _transactionItems.Get()) list->ClearCells();
  _curPage = 0;
  // If this makes the generation 5, a reply still on its way for 4 no longer matches and is
  // dropped.
  const uint32_t generation = ++_generation;
  engine::Ref<UIEntry_AuctionTransactionHistoryList> self(this);
  UIPanel_AuctionMain::SendPkt_TransactionItemList(0, [self, generation](const UIPanel_AuctionMain::HistoryReply& reply) {
    if (self && self->_generation == generation) self->OnFirstPage(reply);
  });
}

// Rebuilds the arguments of every row from the model and shows the list from the given row. The
// first callback passed to the list is what asks for more records.
void UIEntry_AuctionTransactionHistoryList::Rows(int32_t offset) {
  cAuctionData* model = auction_history::Model();
  auto* list = _transactionItems.Get();
  if (!model || !list) return;
  engine::Ref<UIEntry_AuctionTransactionHistoryList> self(this);
  std::function<void()> arrow = [self] {
    if (self) self->ShowScrollArrow();
  };
  std::vector<engine::AnyList> rows;
  rows.reserve(model->TransactionDatas().size());
  // The order matters: the row's Setup reads the record at index 0 and the arrow action at index
  // 1.
  for (const auction_history::Record& r : model->TransactionDatas()) rows.push_back(engine::AnyList{engine::Any(r), engine::Any(arrow)});
  list->InitItemSetupArguments([self] {
    if (self) self->AddScrollHistoryItemDatas();
  }, rows, offset);
}

void UIEntry_AuctionTransactionHistoryList::OnFirstPage(const NetPacket::C2AU::sNetRecv_AuctionHistoryT& reply) {
  cAuctionData* model = auction_history::Model();
  if (!model) return;
  // Pages count from 0, so _curPage is now 1, the page the next request must ask for. It moves
  // only on a reply, so a failed request is repeated for the same page.
  _curPage += 1;
  _historyDataTotalCnt = reply.ListCount;
  auto& records = model->TransactionDatas();
  records.clear();
  auction_history::Append(records, reply);
  auction_history::NewestFirst(records);
  CompleteAddBuyItems();
  Rows(0);
}

void UIEntry_AuctionTransactionHistoryList::AddScrollHistoryItemDatas() {
  auto* list = _transactionItems.Get();
  // The visible loading image doubles as the busy flag, keeping a second pull from asking for the
  // same page twice.
  if (!list || auction_history::Shown(_imgItemLoadAnim.Get())) return;
  const auto count = static_cast<int64_t>(list->ItemSetupArgList().size());
  // Stops once the rows reach the server's total or the configured limit: with a total of 45, 20
  // rows ask again and 45 don't.
  if (count >= _historyDataTotalCnt || count >= auction_history::SystemInt("AUCTION_TRANS_HISTORY_MAX_COUNT")) return;
  // The list stays disabled until CompleteAddBuyItems runs, either from the failure callback or
  // from the timer OnNextPage starts.
  list->SetEnabled(false);
  auction_history::SetActive(_imgItemLoadAnim.Get(), true);
  const uint32_t generation = _generation;
  engine::Ref<UIEntry_AuctionTransactionHistoryList> self(this);
  UIPanel_AuctionMain::SendPkt_TransactionItemList(
      _curPage,
      [self, generation](const UIPanel_AuctionMain::HistoryReply& reply) {
        if (self && self->_generation == generation) self->OnNextPage(reply);
      },
      [self, generation] {
        if (self && self->_generation == generation) self->CompleteAddBuyItems();
      });
}

void UIEntry_AuctionTransactionHistoryList::OnNextPage(const NetPacket::C2AU::sNetRecv_AuctionHistoryT& reply) {
  cAuctionData* model = auction_history::Model();
  auto* list = _transactionItems.Get();
  if (!model || !list) return;
  _curPage += 1;
  _historyDataTotalCnt = reply.ListCount;
  auto& records = model->TransactionDatas();
  auction_history::Append(records, reply);
  auction_history::NewestFirst(records);
  // Must be read before Rows hands over the longer set. With 20 old rows the list restarts at row
  // 19, the last old one, so the player keeps their place with older trades following; with none,
  // the offset is held at 0.
  const auto before = static_cast<int32_t>(list->ItemSetupArgList().size());
  Rows(std::max(0, before - 1));
  engine::Ref<UIEntry_AuctionTransactionHistoryList> self(this);
  _completeLater.Dispose();
  // For 0.3 seconds, whatever the game's time scale, the loading image stays up and so blocks
  // another request.
  _completeLater = rx::MainThreadScheduler::Instance().Schedule(0.3f, rx::TimeKind::Unscaled, [self] {
    if (self) self->CompleteAddBuyItems();
  });
}

// Ends a load and also serves as a plain reset, since Setup and OnFirstPage call it with no
// further page pending. Hiding the loading image is what lets AddScrollHistoryItemDatas ask again.
void UIEntry_AuctionTransactionHistoryList::CompleteAddBuyItems() {
  if (auto* list = _transactionItems.Get()) list->SetEnabled(true);
  auction_history::SetActive(_objScrollArrow.Get(), false);
  auction_history::SetActive(_imgItemLoadAnim.Get(), false);
  if (auto* list = _transactionItems.Get()) list->CompleteAddItem();
}

// Only ever turns the arrow on; CompleteAddBuyItems turns it off. It needs the list in its last
// tenth and records left to fetch: 40 rows of 45 qualify, 45 of 45 don't.
void UIEntry_AuctionTransactionHistoryList::ShowScrollArrow() {
  auto* list = _transactionItems.Get();
  // The list counts 0 at its first cell and 1 at its end.
  if (list && _objScrollArrow && list->verticalNormalizedPosition() >= 0.9f && list->totalCount < _historyDataTotalCnt)
    auction_history::SetActive(_objScrollArrow.Get(), true);
}

// Empties the model's records only; the list's cells and the page counter stay until the next
// Setup.
void UIEntry_AuctionTransactionHistoryList::ClearData() {
  if (cAuctionData* model = auction_history::Model()) model->TransactionDatas().clear();
}

// --- A row --------------------------------------------------------------------------------------------------

void UISlot_AuctionTransactionHistoryItem::DeclareFields(engine::WidgetFields<UISlot_AuctionTransactionHistoryItem>& f) {
  using S = UISlot_AuctionTransactionHistoryItem;
  f.Field("_imgTransactionStateBG", &S::_imgTransactionStateBG);
  f.Field("_txtTransactionType", &S::_txtTransactionType);
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_txtTransactionPrice", &S::_txtTransactionPrice);
  f.Field("_txtTransactionUnitPrice", &S::_txtTransactionUnitPrice);
  // The text is looked up under "_proceeds/", which gives it a parent of its own that Setup can
  // show or hide as one line.
  f.Field("_txtProceedsPrice", &S::_txtProceedsPrice,
          std::function<engine::Text*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<engine::Text>("_proceeds/" + path); }));
  f.Field("_txtTransactionTime", &S::_txtTransactionTime);
}

void UISlot_AuctionTransactionHistoryItem::Setup(const engine::AnyArgs& args_) {
  auction_history::Record record;
  // Cleared first so that a row set up again without an arrow action doesn't keep the earlier one.
  _onShowScrollArrowFunc = {};
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(record);
    if (args_->size() > 1) (*args_)[1].TryGet(_onShowScrollArrowFunc);
  }
  engine::Component* proceeds = _txtProceedsPrice ? static_cast<engine::Component*>(_txtProceedsPrice.Get()) : nullptr;
  engine::Transform* proceedsLine = proceeds ? proceeds->transform()->parent() : nullptr;
  // The "SALE" text goes with the buy flag, as the tables name them.
  if (record.isBuyType) {
    shopui::Label(_txtTransactionType.Get(), TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_SALE"));
    if (_imgTransactionStateBG) _imgTransactionStateBG->SetColor(auction_history::kBoughtTint);
  } else {
    shopui::Label(_txtTransactionType.Get(), TableManager::GetLocalizeString("UI_AUCTION_TRANS_HISTORY_BUY"));
    if (_imgTransactionStateBG) _imgTransactionStateBG->SetColor(auction_history::kSoldTint);
    // What the seller received: a price of 1000 with a fee of 50 gives 950. The fee is widened so
    // the subtraction is done in 64 bits.
    shopui::Label(_txtProceedsPrice.Get(), auction_history::Money(runtime::WrapSub(record.price, int64_t{record.fee})));
  }
  // Set both ways on each Setup, since a row that last showed a sale may now show a purchase,
  // whose proceeds text isn't rewritten.
  if (proceedsLine) proceedsLine->gameObject()->SetActive(!record.isBuyType);
  shopui::Label(_txtTransactionPrice.Get(), auction_history::Money(record.price));
  // A unit price is shown only for stacks; a count of 1 or less hides the text.
  if (record.count > 1) {
    shopui::Label(_txtTransactionUnitPrice.Get(), TableManager::GetLocalizeString("UI_AUCTION_TRANS_STACK") + " : " +
                                                      AuctionUnitPriceText(record.price, record.count));
    auction_history::SetActive(_txtTransactionUnitPrice.Get(), true);
  } else {
    auction_history::SetActive(_txtTransactionUnitPrice.Get(), false);
  }
  const auto item = auction_history::ItemOf(record.itemIdx);
  // Without a colour format for the item's grade, the name is built with an empty one.
  auto name = [this](const tbl::cItemBasicTable_Record& r) {
    const auto* format = TableManager::gradeColorString().Find(static_cast<eNetGradeType>(r.ITEM_GRADE_TYPE));
    shopui::Label(_txtItemName.Get(), Utils::GetItemName(r, format ? std::string_view(*format) : std::string_view()));
  };
  if (item && item->ITEM_TYPE_01 == eItemType::EQUIP) {
    auto object = cItemData::WithRefine(record.itemIdx, record.count, record.refineVal);
    if (!auction_parts::EquipOf(record.itemIdx)) return;
    // Applied before the ability line and icon below, as both are given this object.
    if (record.enchantAbilities) object->Apply(*record.enchantAbilities);
    auction_cells::AbilityLine(_txtItemAbility.Get(), *item, object.get());
    auction_cells::SetupIcon(_itemIcon.Get(), object, true, {});
    name(*item);
  } else {
    auction_history::SetActive(_txtItemAbility.Get(), false);
    auction_cells::SetupIcon(_itemIcon.Get(), std::make_shared<cItemData>(record.itemIdx, int64_t{record.count}), false, {});
    if (item) name(*item);
  }
  // Trade time minus now, so past trades are negative: traded at 1000 and viewed at 8300 gives
  // -7300, shown as 2 hours.
  shopui::Label(_txtTransactionTime.Get(),
                AuctionHistoryTimeText(record.tradeUnixTime - runtime::DateTime::UtcNow().ToUnixSeconds()));
  if (_onShowScrollArrowFunc) _onShowScrollArrowFunc();
}

void RegisterAuctionHistoryTemplates() {
  engine::Templates::RegisterDefault<UISlot_AuctionTransactionHistoryItem>(&auction_cells::RowTemplate, {});
}

}  // namespace VORN
