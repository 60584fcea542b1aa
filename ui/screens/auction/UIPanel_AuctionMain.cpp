#include "ui/screens/auction/UIPanel_AuctionMain.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/ItemJson.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemPeriodTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"
#include "state/models/AuctionListError.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "world/manager/WorldManager.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace NetPacket {
// The grade list text of the list requests (messages/common/AuctionFields.h,
// whose filter enumeration the tables also declare).
std::string GradeListText(int32_t filter);
}  // namespace NetPacket

namespace auction_main_types {
VORN_REGISTER_TYPE(UIPanel_AuctionMain)
}  // namespace auction_main_types

using NetPacket::C2S::sNetRecv_AuctionGetProceedsT;
using NetPacket::C2S::sNetRecv_AuctionPurchaseT;
using NetPacket::C2S::sNetRecv_AuctionRegistT;
using NetPacket::C2S::sNetRecv_AuctionUnregistT;

namespace auction_main {

using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::SystemInt;

void ShowTimeMessage() {
  Utils::OpenMsg("MSG_AUCTION_CANNOT_USE_TIME_INSTANCE", {SystemInt("AUCTION_CANNOT_USE_TIME_INSTANCE")});
}

void CloseToHome() {
  UIManager::CloseWindowToHome(false);
  Utils::OpenMsg("ERRMSG_AUCTION_ERROR_HAPPEN");
}

// The shared part of every refused trade reply; the run adds its summary.
void Answer(const AuctionFailure& f, eNetResultType code) {
  if (f.closeToHome) {
    CloseToHome();
    return;
  }
  if (f.closeListingPopup) {
    auction_parts::CloseIfShown("UIPopup_AuctionTransactionItemInfo");
    auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
  }
  if (f.refreshSellList)
    if (auto* bus = EventManager::inst()) bus->OnRefreshSellAuctionItem();
  if (f.silent) return;
  if (f.timeMessage)
    ShowTimeMessage();
  else if (!f.message.empty())
    Utils::OpenMsg(f.message);
  else
    Utils::OpenErrorMsg(code);
}

// A sold listing or one past its sale time waits for the player.
bool AnyListingWaiting(cAuctionData& model) {
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  return std::any_of(model.SellItemDatas().begin(), model.SellItemDatas().end(),
                     [now](const cAuctionData::sSellSlotData& s) {
                       return s.type == eNetAuctionType::PurchaseStepComplete || s.expireUnixTime < now;
                     });
}

void ShowAlarm(bool on) {
  if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>())
    if (auto* mark = panel->_imgAlarmNotice.Get()) mark->gameObject()->SetActive(on);
  if (DataManager* dm = DataManager::inst()) {
    if (on)
      dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
    else
      dm->HideRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
  }
}

void RemoveListing(cAuctionData& model, uint64_t slotUid, bool withAlarm) {
  auto& list = model.SellItemDatas();
  const auto it = std::find_if(list.begin(), list.end(), [slotUid](const auto& s) { return s.slotUid == slotUid; });
  if (it == list.end()) return;
  if (withAlarm) {
    auto& alarms = model.RegistedDatas();
    std::erase_if(alarms, [slotUid](const cAuctionData::AlarmPtr& a) {
      if (!a || a->slotUid != slotUid) return false;
      a->DisposeTimer();
      return true;
    });
  }
  list.erase(it);
}

// A "yyyy-MM-dd HH:mm:ss" text in UTC (the time of day optional), 0 when
// empty or unreadable.
int64_t PeriodEnd(int64_t itemIdx) {
  std::shared_ptr<tbl::cItemPeriodTable_Record> period;
  const auto* periods = TableManager::itemPeriodTable();
  if (!periods || !periods->TryGetRecord(tbl::cItemPeriodTable_Key(itemIdx), period) || !period) return 0;
  const std::string text(period->DATE_PERIOD_END);
  if (text.empty()) return 0;
  for (std::string_view format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
    try {
      return runtime::DateTime::SpecifyKind(runtime::DateTime::ParseExact(text, format), runtime::DateTimeKind::Utc)
          .ToUnixSeconds();
    } catch (...) {
    }
  }
  MyDebug::LogError(runtime::Format("DATE_PERIOD_END of item {0} does not read as a time: {1}", {itemIdx, text}));
  return 0;
}

using auction_parts::Money;

void NoPage(const std::function<void()>& onNoPage) {
  if (onNoPage) onNoPage();
}

}  // namespace auction_main


// --- The trade lock -----------------------------------------------------------------------------

namespace auction_lock {
namespace {

struct Watch {
  uint16_t replyId = 0;
  double since = 0;
  rx::Disposable tick;
};
Watch& W() {
  static Watch w;
  return w;
}

// A dropped connection or a new one (whose start drops the waits) means the
// reply will never come.
bool ReplyStillAwaited(uint16_t replyId) {
  NetworkManager& nm = NetworkManager::inst();
  NetTcpClient* game = nm.GetNetClient(eNetServerType::GAME);
  return nm.isConnectToGameServer() && game && game->PendingCount(replyId) > 0;
}

void Check();

void Arm() {
  W().tick = rx::MainThreadScheduler::Instance().Schedule(1.0f, rx::TimeKind::Unscaled, [] { Check(); });
}

void Check() {
  cAuctionData* model = auction_main::Model();
  if (!model || model->IsRecvPkt) return;
  const bool lost = !ReplyStillAwaited(W().replyId);
  const bool overdue = engine::Time::realtimeSinceStartup() - W().since >= kTimeOutSeconds;
  if (!lost && !overdue) {
    Arm();
    return;
  }
  MyDebug::LogError(runtime::Format("Auction reply {0} {1}; the trade lock is given back",
                                    {W().replyId, lost ? "can no longer come" : "is overdue"}));
  if (overdue) NetworkManager::inst().RemoveRecvPairPacketCallback(W().replyId);
  model->IsRecvPkt = true;
  Utils::OpenMsg("ERRMSG_AUCTION_ERROR_HAPPEN");
  model->SendPkt_SellItemList(false);
}

}  // namespace

void Take(uint16_t replyId) {
  if (cAuctionData* model = auction_main::Model()) model->IsRecvPkt = false;
  W().replyId = replyId;
  W().since = engine::Time::realtimeSinceStartup();
  Arm();
}

void Release() {
  if (cAuctionData* model = auction_main::Model()) model->IsRecvPkt = true;
  W().tick.Dispose();
  W().tick = {};
}

}  // namespace auction_lock

// --- The window -----------------------------------------------------------------------------------

void UIPanel_AuctionMain::DeclareFields(engine::WidgetFields<UIPanel_AuctionMain>& f) {
  using P = UIPanel_AuctionMain;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_txtTaxInfo", &P::_txtTaxInfo);
  f.Field("_btnTaxInfo", &P::_btnTaxInfo);
  f.Field("_tglBuy", &P::_tglBuy);
  f.Field("_tglSell", &P::_tglSell);
  f.Field("_tglSellHistory", &P::_tglSellHistory);
  f.Field("_imgAlarmNotice", &P::_imgAlarmNotice);
  f.Field("_searchArea/_txtSearchItemName", &P::_txtSearchItemName);
  f.Field("_searchArea/_btnSearchArea", &P::_btnSearchArea);
  f.Field("_btnRefresh", &P::_btnRefresh);
  f.Field("_buyList", &P::_buyList,
          std::function<UIEntry_AuctionBuyList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_AuctionBuyList>(path);
              }));
  f.Field("_sellList", &P::_sellList,
          std::function<UIEntry_AuctionSellList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_AuctionSellList>(path);
              }));
  f.Field("_transactionHistoryList", &P::_transactionHistoryList,
          std::function<UIEntry_AuctionTransactionHistoryList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_AuctionTransactionHistoryList>(path);
              }));
}

void UIPanel_AuctionMain::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_AuctionMain> self(this);
  shopui::Bind(_btnClose.Get(), [self] {
    cAuctionData* model = auction_main::Model();
    if (self && (!model || model->IsRecvPkt)) self->Back(std::nullopt);
  });
  shopui::Bind(_btnHome.Get(), [] {
    cAuctionData* model = auction_main::Model();
    if (!model || model->IsRecvPkt) UIManager::CloseWindowToHome(false);
  });
  shopui::Bind(_btnTaxInfo.Get(), [] { UIManager::OpenWindow<UIPopup_AuctionTaxInfo>(); });
  shopui::Bind(_btnSearchArea.Get(), [self] {
    const std::function<void(int64_t)> onSelect = [self](int64_t itemIdx) {
      if (self) self->OnSearchItem(itemIdx);
    };
    UIManager::OpenWindow<UIPopup_ItemSearch>(
        engine::AnyList{engine::Any(eSearchPopupType::AUCTION), engine::Any(onSelect)});
  });
  shopui::Bind(_btnRefresh.Get(), [self] {
    if (self) self->UpdateSearchInfo(true);
  });
  const std::pair<Arvelin::UIToggle*, eAuctionType> tabs[] = {
      {_tglBuy.Get(), eAuctionType::BUY}, {_tglSell.Get(), eAuctionType::SELL}, {_tglSellHistory.Get(), eAuctionType::SELLHISTORY}};
  for (const auto& tab : tabs)
    if (tab.first)
      tab.first->onValueChanged().AddListener([self, type = tab.second](bool on) {
        if (self) self->UpdateUI(on, type, 0);
      });
  if (cAuctionData* model = auction_main::Model()) {
    model->SetScreens(this);
    // Once per window, not per opening.
    if (model->BookmarkIdxs().empty()) SendPkt_RequestBookmarkList();
  }
}

void UIPanel_AuctionMain::SendPkt_RequestBookmarkList() {
  MyDebug::LogNet("SendPkt_RequestBookmarkList");
  NetworkManager::inst().SendHttp_BookmarkList(eNetBookMarkType::AUCTION, [](const std::optional<std::string>& text) {
    MyDebug::LogNet("SendPkt_RequestBookmarkList : " + text.value_or(std::string()));
    cAuctionData* model = auction_main::Model();
    if (!model || !text || text->empty()) return;
    auto& marks = model->BookmarkIdxs();
    marks.clear();
    std::string_view rest(*text);
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      const std::string piece(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      int64_t index = 0;
      const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
      if (ec != std::errc() || end != piece.data() + piece.size()) {
        MyDebug::LogError("SendPkt_RequestBookmarkList : not an item index: " + piece);
        continue;
      }
      marks.emplace_back(index, false);
    }
    // The buy tab may have taken its copy before the list came.
    if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>(); panel && panel->_buyList)
      panel->_buyList->KeepLoadedBookmarks();
  });
}

void UIPanel_AuctionMain::SendPkt_SaveBookmarkList(std::string bookmarkIdxStr) {
  MyDebug::LogNet("SendPkt_SaveBookmarkList");
  NetworkManager::inst().SendHttp_SaveBookmark(eNetBookMarkType::AUCTION, std::move(bookmarkIdxStr), {});
}

void UIPanel_AuctionMain::OnDestroy() {
  if (cAuctionData* model = auction_main::Model()) model->SetScreens(nullptr);
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_AuctionMain, Opt<int64_t>)
void UIPanel_AuctionMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  engine::Ref<UIPanel_AuctionMain> self(this);
  if (cAuctionData* model = auction_main::Model())
    model->SendPkt_SellItemList(true, [self](bool waiting) {
      if (self && self->_imgAlarmNotice) self->_imgAlarmNotice->gameObject()->SetActive(waiting);
    });
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  shopui::Label(_txtTaxInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_FEE_INFO", {auction_main::SystemInt("AUCTION_FEE")}));
  if (_imgAlarmNotice) _imgAlarmNotice->gameObject()->SetActive(false);
  int at = 0;
  const int64_t itemIdx = Extensions::ParseParameter<int64_t>(args_, at, 0);
  if (_tglBuy && !_tglBuy->isOn() && itemIdx <= 0) {
    _tglBuy->SetIsOn(true);
    return;
  }
  if (_tglBuy) _tglBuy->SetIsOnWithoutNotify(true);
  UpdateUI(true, eAuctionType::BUY, itemIdx);
}

void UIPanel_AuctionMain::Close(engine::AnyArgs args_) {
  if (auto* buy = _buyList.Get()) {
    buy->ClearData(&UIPanel_AuctionMain::SendPkt_SaveBookmarkList);
    buy->Hide();
  }
  if (auto* sell = _sellList.Get()) sell->ClearData();
  if (auto* history = _transactionHistoryList.Get()) history->ClearData();
  if (cAuctionData* model = auction_main::Model()) {
    model->SellItemDatas().clear();
    model->UnRegistItemUids().clear();
    model->TransactionDatas().clear();
  }
  Arvelin::UIPanel::Close(std::move(args_));
}

void UIPanel_AuctionMain::ResetSearchBar() {
  if (auto* text = _txtSearchItemName.Get()) {
    text->SetText(TableManager::GetLocalizeString("UI_ITEM_COLLECTION_SEARCH_BAR_TEXT"));
    text->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.2f));
  }
}

void UIPanel_AuctionMain::UpdateUI(bool isClick, eAuctionType clickTapType, int64_t findItemIdx) {
  if (!isClick) return;
  auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
  ResetSearchBar();
  auto* buy = _buyList.Get();
  auto* sell = _sellList.Get();
  auto* history = _transactionHistoryList.Get();
  if (history && clickTapType != eAuctionType::SELLHISTORY) history->gameObject()->SetActive(false);
  if (auto* bar = _btnSearchArea ? _btnSearchArea->transform()->parent() : nullptr)
    bar->gameObject()->SetActive(clickTapType == eAuctionType::BUY);
  switch (clickTapType) {
    case eAuctionType::SELLHISTORY:
      // A press on the tab already shown keeps the pages loaded.
      if (history && history->gameObject()->activeSelf()) break;
      if (buy) buy->Hide();
      if (sell) sell->Hide();
      if (history) {
        history->gameObject()->SetActive(true);
        history->Setup(std::nullopt);
      }
      break;
    case eAuctionType::SELL:
      if (buy) buy->Hide();
      if (sell) {
        sell->gameObject()->SetActive(true);
        sell->Setup(std::nullopt);
      }
      break;
    case eAuctionType::BUY:
      if (sell) sell->Hide();
      if (buy) buy->Show();
      if (findItemIdx > 0)
        OnSearchItem(findItemIdx);
      else if (buy)
        buy->Setup(engine::AnyList{engine::Any(int64_t{findItemIdx})});
      break;
    default:
      return;
  }
  _shownTab = clickTapType;
}

void UIPanel_AuctionMain::OnSearchItem(int64_t itemIdx) {
  if (auto* buy = _buyList.Get()) buy->Setup(engine::AnyList{engine::Any(int64_t{itemIdx})});
  if (auto* text = _txtSearchItemName.Get()) {
    if (const auto item = auction_main::ItemOf(itemIdx))
      text->SetText(TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY));
    text->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
  auction_parts::CloseIfShown("UIPopup_AuctionRegistItem");
  auction_parts::CloseIfShown("UIPopup_ItemSearch");
}

void UIPanel_AuctionMain::SearchBuyItem(int64_t itemIdx) {
  auction_parts::CloseIfShown("UIPopup_AuctionTransactionItemInfo");
  if (_tglBuy) _tglBuy->SetIsOnWithoutNotify(true);
  UpdateUI(true, eAuctionType::BUY, itemIdx);
}

void UIPanel_AuctionMain::UpdateSearchInfo(bool isOnClickBtnRefresh) {
  ResetSearchBar();
  if (auto* buy = _buyList.Get()) buy->RefreshItemList(isOnClickBtnRefresh);
  auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
}

int64_t UIPanel_AuctionMain::GetMainTapIndex(int64_t itemIdx) {
  const auto item = auction_main::ItemOf(itemIdx);
  const auto* includes = TableManager::auctionCategoryIncludeTable();
  std::shared_ptr<tbl::cAuctionCategoryIncludeTable_Record> include;
  if (!item || !includes || !includes->TryGetRecord(tbl::cAuctionCategoryIncludeTable_Key(item->ITEM_TYPE_02), include) ||
      !include)
    return 0;
  return include->CATEGORY_VALUE;
}

void UIPanel_AuctionMain::SendPkt_RegistedTypeItems(int32_t requestPage, int64_t tapIdx, int64_t itemIdx,
                                                    int8_t optionRefine, int32_t optionGradeType,
                                                    std::function<void(const TypeListReply&)> callBackFunc,
                                                    std::function<void()> onNoPage) {
  const auto item = auction_main::ItemOf(itemIdx);
  if (!item) return;
  const auto itemType = static_cast<eNetItemType>(item->ITEM_TYPE_01);
  const auto category = static_cast<eNetAuctionCategoryType>(tapIdx);
  MyDebug::LogNet(runtime::Format(
      "SendPkt_RegistedTypeItems // itemType : {0}, categoryType : {1}, refine : {2}, filter : {3}, page : {4}",
      {EnumNameeNetItemType(itemType), EnumNameeNetAuctionCategoryType(category), int32_t{optionRefine},
       GradeFilterToString(optionGradeType), requestPage}));
  NetworkManager::inst().SendHttp_AuctionRepresentList(
      itemType, category, optionRefine, GradeFilterToString(optionGradeType), static_cast<uint16_t>(requestPage),
      [callBackFunc = std::move(callBackFunc), onNoPage](const std::optional<TypeListReply>& reply) {
        if (!reply) return auction_main::NoPage(onNoPage);
        MyDebug::LogNet(runtime::Format("SendPkt_RegistedTypeItems // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
        if (reply->ResultType != eNetResultType::SUCCESS && reply->ResultType != eNetResultType::FAIL_DB) {
          Utils::OpenErrorMsg(reply->ResultType);
          return auction_main::NoPage(onNoPage);
        }
        if (callBackFunc) callBackFunc(*reply);
      },
      [onNoPage](const NetPacket::BaseHttpClient::PPResult&) { auction_main::NoPage(onNoPage); });
}

void UIPanel_AuctionMain::SendPkt_RegistedDetailItems(int32_t requestPage, int64_t itemIdx, eNetAuctionListType detailType,
                                                      int64_t subTapIdx, int8_t optionRefine, int32_t optionGradeType,
                                                      std::function<void(const DetailListReply&)> callBackFunc,
                                                      std::function<void()> onNoPage) {
  const auto item = auction_main::ItemOf(itemIdx);
  if (!item) return;
  const auto itemType = static_cast<eNetItemType>(item->ITEM_TYPE_01);
  const auto category = static_cast<eNetAuctionCategoryType>(subTapIdx);
  MyDebug::LogNet(runtime::Format(
      "SendPkt_RegistedDetailItems // listType : {0}, itemType : {1}, CategoryType : {2}, itemIdx : {3}, refineFilter : {4}, "
      "gradeFilter : {5}, Page : {6}",
      {EnumNameeNetAuctionListType(detailType), EnumNameeNetItemType(itemType), EnumNameeNetAuctionCategoryType(category),
       itemIdx, int32_t{optionRefine}, GradeFilterToString(optionGradeType), requestPage}));
  NetworkManager::inst().SendHttp_AuctionList(
      detailType, itemType, category, itemIdx, optionRefine, GradeFilterToString(optionGradeType),
      static_cast<uint16_t>(requestPage),
      [callBackFunc = std::move(callBackFunc), onNoPage](const std::optional<DetailListReply>& reply) {
        if (!reply) return auction_main::NoPage(onNoPage);
        MyDebug::LogNet(runtime::Format("SendPkt_RegistedDetailItems // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          return auction_main::NoPage(onNoPage);
        }
        if (callBackFunc) callBackFunc(*reply);
      },
      [onNoPage](const NetPacket::BaseHttpClient::PPResult&) { auction_main::NoPage(onNoPage); });
}

void UIPanel_AuctionMain::SendPkt_RecommendItems(std::function<void(const RecommendReply&)> callBackFunc) {
  MyDebug::LogNet("SendPkt_RecommendItems");
  NetworkManager::inst().SendHttp_AuctionRecommand([callBackFunc = std::move(callBackFunc)](const std::optional<RecommendReply>& reply) {
    if (!reply) return;
    MyDebug::LogNet(runtime::Format("SendPkt_RecommendItems // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
    if (reply->ResultType != eNetResultType::SUCCESS && reply->ResultType != eNetResultType::FAIL_DB) {
      Utils::OpenErrorMsg(reply->ResultType);
      return;
    }
    if (callBackFunc) callBackFunc(*reply);
  });
}

void UIPanel_AuctionMain::SendPkt_RegistedBookmarkItemCheck(std::function<void()> callBackFunc) {
  cAuctionData* model = auction_main::Model();
  if (!model || model->BookmarkIdxs().empty()) return;
  NetPacket::NetList<int64_t> indexes;
  for (const auto& b : model->BookmarkIdxs())
    if (std::find(indexes.Items().begin(), indexes.Items().end(), b.itemIdx) == indexes.Items().end())
      indexes.Items().push_back(b.itemIdx);
  MyDebug::LogNet("SendPkt_RegistedBookmarkItemCheck");
  NetworkManager::inst().SendHttp_AuctionBookmarkList(
      std::move(indexes),
      [callBackFunc = std::move(callBackFunc)](const std::optional<NetPacket::C2AU::sNetRecv_AuctionBookmarkRegistedListT>& reply) {
        if (!reply) return;
        MyDebug::LogNet(runtime::Format("SendPkt_RegistedBookmarkItemCheck // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          return;
        }
        if (cAuctionData* m = auction_main::Model()) {
          const auto& listed = reply->ItemUidList.Items();
          for (auto& b : m->BookmarkIdxs())
            if (std::find(listed.begin(), listed.end(), b.itemIdx) != listed.end()) b = cAuctionData::sBookmarkData(b.itemIdx, true);
        }
        if (callBackFunc) callBackFunc();
      });
}

bool UIPanel_AuctionMain::IsTimeOverProduct(uint64_t slotUid) {
  auto* buy = _buyList.Get();
  return buy && buy->IsTimeOverSlot(slotUid);
}

bool UIPanel_AuctionMain::IsShowBuyItemList() const {
  const auto* buy = _buyList.Get();
  return buy && buy->IsShowDetailList();
}

void UIPanel_AuctionMain::SendPkt_FindTypeItem(int64_t itemIdx, int64_t tapIdx,
                                               std::function<void(const FindTypeReply&)> callBackFunc) {
  const auto item = auction_main::ItemOf(itemIdx);
  if (!item) return;
  const auto itemType = static_cast<eNetItemType>(item->ITEM_TYPE_01);
  const auto category = static_cast<eNetAuctionCategoryType>(tapIdx);
  MyDebug::LogNet(runtime::Format("SendPkt_FindTypeItem // itemType : {0}, categoryType : {1}, itemIdx : {2}",
                                  {EnumNameeNetItemType(itemType), EnumNameeNetAuctionCategoryType(category), itemIdx}));
  NetworkManager::inst().SendHttp_AuctionRepresentListBuyItem(
      itemIdx, category, itemType, [callBackFunc = std::move(callBackFunc)](const std::optional<FindTypeReply>& reply) {
        if (reply && callBackFunc) callBackFunc(*reply);
      });
}

void UIPanel_AuctionMain::RefreshSellList() {
  if (_imgAlarmNotice) _imgAlarmNotice->gameObject()->SetActive(true);
  if (_tglSell && _tglSell->isOn() && _sellList) _sellList->Setup(engine::AnyList{engine::Any(true)});
}

void UIPanel_AuctionMain::SendPkt_TransactionItemList(int32_t requestPage, std::function<void(const HistoryReply&)> callBackFunc,
                                                      std::function<void()> onNoPage) {
  NetworkManager::inst().SendHttp_AuctionHistory(
      static_cast<uint16_t>(requestPage),
      [requestPage, callBackFunc = std::move(callBackFunc), onNoPage](const std::optional<HistoryReply>& reply) {
        if (!reply) return auction_main::NoPage(onNoPage);
        MyDebug::LogNet(runtime::Format("SendPkt_TransactionItemList // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          // The retry asks the failed page again, so the pages shown stay. Until the
          // dialog is answered the list keeps waiting: a list still bouncing at its
          // end would otherwise ask the page again behind the dialog. Closed
          // without an answer, it frees the list, which asks when pulled again.
          if (reply->ResultType == eNetResultType::FAIL_DB)
            return OpenAuctionListErrorDialog(
                [requestPage, callBackFunc, onNoPage] { SendPkt_TransactionItemList(requestPage, callBackFunc, onNoPage); },
                [onNoPage] { auction_main::NoPage(onNoPage); });
          return auction_main::NoPage(onNoPage);
        }
        if (callBackFunc) callBackFunc(*reply);
      },
      [onNoPage](const NetPacket::BaseHttpClient::PPResult&) { auction_main::NoPage(onNoPage); });
}

void UIPanel_AuctionMain::SendPkt_ItemTransactionInfo(int64_t itemIdx, std::function<void(const ItemDetailReply&)> callBackFunc) {
  MyDebug::LogNet(runtime::Format("SendPkt_ItemTransactionInfo // itemIdx : {0}", {itemIdx}));
  NetworkManager::inst().SendHttp_AuctionItemDetail(
      itemIdx, [callBackFunc = std::move(callBackFunc)](const std::optional<ItemDetailReply>& reply) {
        if (!reply) return;
        MyDebug::LogNet(runtime::Format("SendPkt_ItemTransactionInfo // Result : {0}", {EnumNameeNetResultType(reply->ResultType)}));
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          return;
        }
        if (callBackFunc) callBackFunc(*reply);
      });
}

bool UIPanel_AuctionMain::IsValidSendPktTime() const {
  DataManager* dm = DataManager::inst();
  return !dm || IsAuctionTradeTime(*dm, runtime::DateTime::UtcNow(), auction_main::SystemInt("AUCTION_CANNOT_USE_TIME_INSTANCE"));
}

std::string UIPanel_AuctionMain::GradeFilterToString(int32_t optionGradeType) {
  return NetPacket::GradeListText(optionGradeType);
}

bool UIPanel_AuctionMain::PassesGuard() const {
  cAuctionData* model = auction_main::Model();
  if (model && !model->IsRecvPkt) return false;
  if (!IsValidSendPktTime()) {
    auction_main::ShowTimeMessage();
    return false;
  }
  return true;
}

// --- Registration ---------------------------------------------------------------------------------

void UIPanel_AuctionMain::SendPkt_RegistItem(uint64_t itemUid, int32_t itemCnt, int64_t itemPrice,
                                             std::function<void(std::shared_ptr<RegistReply>)> callBackFunc) {
  cAuctionData* model = auction_main::Model();
  if (!model) return;
  // At the most or beyond it: the most may have been lowered since.
  if (static_cast<int64_t>(model->SellItemDatas().size()) >= auction_main::SystemInt("AUCTION_SALE_MAX_COUNT")) {
    Utils::OpenMsg("ERRMSG_AUCTION_SALE_MAX_COUNT");
    return;
  }
  if (itemCnt <= 0) {
    Utils::OpenMsg("ERRMSG_AUCTION_LOW_SALE_QUANTITY");
    return;
  }
  if (const int32_t most = auction_main::SystemInt("AUCTION_REGIST_MAX_COUNT"); itemCnt > most) {
    Utils::OpenMsg("ERRMSG_AUCTION_REGIST_MAX_COUNT", {most});
    return;
  }
  if (!PassesGuard()) return;
  auction_lock::Take(static_cast<uint16_t>(NetPacket::C2S::eNetRecvPID::AuctionRegist));
  NetworkManager::inst().SendAuctionRegist(itemUid, itemCnt, itemPrice,
                                           [itemCnt, callBackFunc = std::move(callBackFunc)](std::shared_ptr<RegistReply> reply) {
                                             RecvPkt_Regist(std::move(reply), itemCnt, callBackFunc);
                                           });
}

void UIPanel_AuctionMain::RecvPkt_Regist(std::shared_ptr<RegistReply> reply, int64_t sentCount,
                                         const std::function<void(std::shared_ptr<RegistReply>)>& callBackFunc) {
  auction_lock::Release();
  if (!reply) return;
  MyDebug::LogNet(runtime::Format(
      "SendPkt_RegistItem // Result : {0}, invenHaveCnt : {1}, Tax : {2}, Vis : {3}, VisCharged : {4}, ExpireTime : {5}",
      {EnumNameeNetResultType(reply->ResultType), reply->Stack, reply->Tax, reply->VisFree, reply->VisCharged,
       reply->ExpireTime}));
  if (reply->ResultType != eNetResultType::SUCCESS) {
    auction_main::Answer(AuctionFailureOf(eAuctionTrade::Regist, reply->ResultType), reply->ResultType);
    return;
  }
  DataManager* dm = DataManager::inst();
  cAuctionData* model = auction_main::Model();
  if (!dm || !model) return;
  cInventoryData& bag = dm->inventoryData();
  const std::shared_ptr<cItemData> item = bag.GetInvenItem(reply->ItemUid);
  const int64_t have = item ? item->StackCount() : 0;
  const int64_t left = reply->Stack;
  if (left < 1)
    bag.PullOutItem(reply->ItemUid, false);
  else if (have > left)
    bag.SubtractItem(reply->ItemUid, have - left);
  else if (item && left > have)
    item->AddCount(left - have);  // the server's count holds over a stale bag
  // What the caller reads: the count put on sale; a stale bag cannot tell it.
  reply->Stack = have > left ? have - left : sentCount;
  std::erase(model->UnRegistItemUids(), reply->ItemUid);
  if (!model->FindAlarm(reply->AuctionUid))
    model->RegistedDatas().push_back(std::make_shared<cAuctionData::cAlarmData>(reply->AuctionUid, cAuctionData::eTimerState::WAIT));
  // The alarm of this listing, not the first waiting one, moves on.
  const double waiting = static_cast<double>(reply->ExpireTime - runtime::DateTime::UtcNow().ToUnixSeconds()) -
                         static_cast<double>(auction_main::SystemInt("AUCTION_SALE_TIME")) * 3600.0;
  model->WaitTimeItem(reply->AuctionUid, std::max(0.0, waiting));
  dm->UpdateCurrency(eNetCurrencyType::VIS_FREE, reply->VisFree, eNetCurrencyType::VIS_CHARGED, reply->VisCharged);
  if (callBackFunc) callBackFunc(reply);
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
  GameServices::Sound().PlaySE("SE_UI_AUCTION_SALE");
}

// --- Taking listings back --------------------------------------------------------------------------

struct UIPanel_AuctionMain::UnregistRun {
  std::vector<uint64_t> slotUids;
  std::vector<uint64_t> itemUids;
  eAuctionUnregistType type = eAuctionUnregistType::RECALL;
  std::function<void(std::shared_ptr<UnregistReply>)> done;
  int32_t next = 0;  // replies handled, so the index of the next listing
};

void UIPanel_AuctionMain::SendPkt_CancelRegistItem(std::vector<uint64_t>& slotUids, std::vector<uint64_t>& itemUids,
                                                   eAuctionUnregistType unregistType,
                                                   std::function<void(std::shared_ptr<UnregistReply>)> callBackFunc) {
  cAuctionData* model = auction_main::Model();
  DataManager* dm = DataManager::inst();
  if (!model || !dm || !model->IsRecvPkt) return;
  if (!IsValidSendPktTime()) {
    auction_main::ShowTimeMessage();
    return;
  }
  const cInventoryData& bag = dm->inventoryData();
  int64_t free = int64_t{bag.MaxCapacity} - bag.Capacity();
  const size_t n = std::min(slotUids.size(), itemUids.size());
  std::vector<bool> keep(n, false);
  for (size_t i = 0; i < n; ++i) {
    const auto& listings = model->SellItemDatas();
    const auto it = std::find_if(listings.begin(), listings.end(), [&](const auto& s) { return s.slotUid == slotUids[i]; });
    const auto record = it == listings.end() ? nullptr : auction_main::ItemOf(it->idx);
    if (record && record->ITEM_TYPE_01 != eItemType::EQUIP) {
      keep[i] = true;
      continue;
    }
    keep[i] = record && free > 0;
    --free;
  }
  for (size_t i = n; i-- > 0;)
    if (!keep[i]) {
      slotUids.erase(slotUids.begin() + static_cast<std::ptrdiff_t>(i));
      itemUids.erase(itemUids.begin() + static_cast<std::ptrdiff_t>(i));
    }
  slotUids.resize(std::min(slotUids.size(), itemUids.size()));
  if (slotUids.empty()) {
    Utils::OpenMsg("ERRMSG_AUCTION_INVEN_FULL");
    return;
  }
  auto run = std::make_shared<UnregistRun>();
  run->slotUids = slotUids;
  run->itemUids = itemUids;
  run->type = unregistType;
  run->done = std::move(callBackFunc);
  SendUnregist(std::move(run));
}

void UIPanel_AuctionMain::SendUnregist(std::shared_ptr<UnregistRun> run) {
  const auto i = static_cast<size_t>(run->next);
  auction_lock::Take(static_cast<uint16_t>(NetPacket::C2S::eNetRecvPID::AuctionUnregist));
  NetworkManager::inst().SendAuctionUnregist(run->slotUids[i], run->itemUids[i], [run](std::shared_ptr<UnregistReply> reply) {
    RecvPkt_UnregistFunc(run, std::move(reply));
  });
}

void UIPanel_AuctionMain::RecvPkt_UnregistFunc(std::shared_ptr<UnregistRun> run, std::shared_ptr<UnregistReply> reply) {
  auction_lock::Release();
  if (!reply) return;
  MyDebug::LogNet(runtime::Format("RecvPkt_UnregistFunc // Result : {0}, Stack : {1}",
                                  {EnumNameeNetResultType(reply->ResultType), reply->Stack}));
  DataManager* dm = DataManager::inst();
  cAuctionData* model = auction_main::Model();
  if (!dm || !model) return;
  if (reply->ResultType != eNetResultType::SUCCESS) {
    const AuctionFailure f = AuctionFailureOf(eAuctionTrade::Unregist, reply->ResultType, run->type);
    auction_main::Answer(f, reply->ResultType);
    if (!f.closeToHome && f.summary) Utils::OpenMsg(run->next < 1 ? "MSG_AUCTION_FAIL_COLLECT" : "MSG_AUCTION_COLLECT_PART");
    return;
  }
  ++run->next;
  // Within one array a repeated type replaces its value (not summed, as
  // listings and history rows are).
  NetPacket::ItemJsonAbilities abilities;
  if (reply->ItemJson && !reply->ItemJson->empty()) abilities = NetPacket::ReadItemJsonAbilities(*reply->ItemJson);
  if (std::find(model->UnRegistItemUids().begin(), model->UnRegistItemUids().end(), reply->ItemUid) ==
      model->UnRegistItemUids().end())
    model->UnRegistItemUids().push_back(reply->ItemUid);
  cInventoryData& bag = dm->inventoryData();
  if (const std::shared_ptr<cItemData> held = bag.GetInvenItem(reply->ItemUid)) {
    held->AddCount(reply->Stack);
  } else {
    NetPacket::sNetItemDetailInfoT detail;
    detail.ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
    detail.ItemBaseInfo->Uid = reply->ItemUid;
    detail.ItemBaseInfo->Idx = reply->ItemIdx;
    detail.ItemBaseInfo->Stack = reply->Stack;
    detail.ItemBaseInfo->IsLock = false;
    detail.Refine = reply->Refine;
    detail.EnchantAbility = std::move(abilities.EnchantAbility);
    detail.MinorAbility = std::move(abilities.MinorAbility);
    detail.PeriodEndTime = auction_main::PeriodEnd(reply->ItemIdx);
    bag.PutInItem(detail);
  }
  auction_main::RemoveListing(*model, reply->AuctionUid, true);
  if (!auction_main::AnyListingWaiting(*model)) auction_main::ShowAlarm(false);
  if (run->next == static_cast<int32_t>(run->slotUids.size())) {
    if (run->type != eAuctionUnregistType::RESELL)
      Utils::OpenMsg(run->next < 2 ? "MSG_AUCTION_COLLECT" : "MSG_AUCTION_COLLECT_ALL");
    if (auto* bus = EventManager::inst()) bus->OnUnRegistAuctionItem();
    if (run->done) run->done(reply);
    return;
  }
  SendUnregist(std::move(run));
}

// --- Proceeds ----------------------------------------------------------------------------------------

struct UIPanel_AuctionMain::ProceedsRun {
  std::vector<uint64_t> slotUids;
  int32_t next = 0;
  int64_t total = 0;  // collected so far in this run
};

void UIPanel_AuctionMain::SendPkt_GetProceeds(std::vector<uint64_t> slotUids) {
  if (slotUids.empty() || !PassesGuard()) return;
  auto run = std::make_shared<ProceedsRun>();
  run->slotUids = std::move(slotUids);
  SendProceeds(std::move(run));
}

void UIPanel_AuctionMain::SendProceeds(std::shared_ptr<ProceedsRun> run) {
  auction_lock::Take(static_cast<uint16_t>(NetPacket::C2S::eNetRecvPID::AuctionGetProceeds));
  NetworkManager::inst().SendAuctionGetProceeds(run->slotUids[static_cast<size_t>(run->next)],
                                                [run](std::shared_ptr<ProceedsReply> reply) {
                                                  RecvPkt_GetProceedsFunc(run, std::move(reply));
                                                });
}

void UIPanel_AuctionMain::RecvPkt_GetProceedsFunc(std::shared_ptr<ProceedsRun> run, std::shared_ptr<ProceedsReply> reply) {
  auction_lock::Release();
  if (!reply) return;
  MyDebug::LogNet(runtime::Format("SendPkt_GetProceeds // Result : {0}, proceedPrice : {1}  Total : {2}",
                                  {EnumNameeNetResultType(reply->ResultType), reply->GetFesoFree, reply->FesoFree}));
  DataManager* dm = DataManager::inst();
  cAuctionData* model = auction_main::Model();
  if (!dm || !model) return;
  if (reply->ResultType != eNetResultType::SUCCESS) {
    const AuctionFailure f = AuctionFailureOf(eAuctionTrade::Proceeds, reply->ResultType);
    auction_main::Answer(f, reply->ResultType);
    if (f.summary && run->next > 0) {
      // The balance of the replies before is not known here: estimated.
      Utils::OpenMsg("MSG_AUCTION_SALE_REVENUE", {runtime::FormatArg(auction_main::Money(run->total))});
      dm->UpdateCurrency(eNetCurrencyType::FESO_FREE, run->total + dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE));
      if (auto* bus = EventManager::inst()) bus->OnGetProceedsAuction(false);
    }
    return;
  }
  ++run->next;
  run->total += reply->GetFesoFree;
  auction_main::RemoveListing(*model, reply->AuctionUid, false);
  auction_main::ShowAlarm(auction_main::AnyListingWaiting(*model));
  if (run->next == static_cast<int32_t>(run->slotUids.size())) {
    Utils::OpenMsg("MSG_AUCTION_SALE_REVENUE", {runtime::FormatArg(auction_main::Money(run->total))});
    dm->UpdateCurrency(eNetCurrencyType::FESO_FREE, reply->FesoFree);
    if (auto* bus = EventManager::inst()) bus->OnGetProceedsAuction(true);
    GameServices::Sound().PlaySE("SE_UI_AUCTION_SALE_SUCCESS");
    return;
  }
  SendProceeds(std::move(run));
}

// --- Buying --------------------------------------------------------------------------------------------

struct UIPanel_AuctionMain::PurchaseRun {
  std::vector<uint64_t> slotUids;
  std::function<void(const Purchases&)> done;
  Purchases bought;
  int32_t next = 0;
};

void UIPanel_AuctionMain::SendPkt_BuyItem(bool isEquipType, int64_t price, std::vector<uint64_t> buySlotUids,
                                          std::function<void(const Purchases&)> callBackFunc) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (buySlotUids.empty()) {
    Utils::OpenMsg("MSG_AUCTION_NO_SELECT_ITEM");
    return;
  }
  const cInventoryData& bag = dm->inventoryData();
  if (isEquipType && int64_t{bag.MaxCapacity} < int64_t{bag.Capacity()} + 1) {
    Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
    return;
  }
  if (const int64_t feso = dm->GetCurrencyCount(eNetCurrencyType::FESO); feso < price) {
    UIManager::OpenWindow<UIPopup_CashShop_Feso>(engine::AnyList{engine::Any(int64_t{price - feso})});
    return;
  }
  if (!PassesGuard()) return;
  auto run = std::make_shared<PurchaseRun>();
  run->slotUids = std::move(buySlotUids);
  run->done = std::move(callBackFunc);
  SendPurchase(std::move(run));
}

void UIPanel_AuctionMain::SendPurchase(std::shared_ptr<PurchaseRun> run) {
  auction_lock::Take(static_cast<uint16_t>(NetPacket::C2S::eNetRecvPID::AuctionPurchase));
  NetworkManager::inst().SendAuctionPurchase(run->slotUids[static_cast<size_t>(run->next)],
                                             [run](std::shared_ptr<PurchaseReply> reply) {
                                               RecvPkt_BuyitemFunc(run, std::move(reply));
                                             });
}

void UIPanel_AuctionMain::RecvPkt_BuyitemFunc(std::shared_ptr<PurchaseRun> run, std::shared_ptr<PurchaseReply> reply) {
  DataManager* dm = DataManager::inst();
  const int64_t fesoFree = dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE) : 0;
  const int64_t fesoCharged = dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO_CHARGED) : 0;
  auction_lock::Release();
  if (!reply || !dm) return;
  MyDebug::LogNet(runtime::Format("RecvPkt_BuyitemFunc // Result : {0}, feso : {1}, fesoFree : {2}, Equip : {3}, Equip : {4}",
                                  {EnumNameeNetResultType(reply->ResultType), reply->FesoCharged, reply->FesoFree,
                                   reply->Equip != nullptr, reply->Item != nullptr}));
  const bool multi = UIManager::HasOpenWindow<UIPopup_AuctionBuyMultiItem>();
  bool ok = reply->ResultType == eNetResultType::SUCCESS;
  if (ok) {
    const uint64_t* uid = reply->Item ? &reply->Item->AuctionUid : reply->Equip ? &reply->Equip->AuctionUid : nullptr;
    if (uid) {
      run->bought.try_emplace(*uid, reply);
    } else {
      // Nothing says what was bought: that listing counts as not bought.
      MyDebug::LogError("RecvPkt_BuyitemFunc : a successful reply carries neither Equip nor Item");
      ok = false;
    }
  }
  if (ok && !multi) {
    if (run->done) run->done(run->bought);
    dm->UpdateCurrency(eNetCurrencyType::FESO_CHARGED, reply->FesoCharged, eNetCurrencyType::FESO_FREE, reply->FesoFree);
    if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
    Utils::OpenMsg("MSG_AUCTION_BUY_SUCCESS");
    GameServices::Sound().PlaySE("SE_UI_AUCTION_PURCHASE_PASS");
    return;
  }
  if (!ok) {
    reply->FesoCharged = fesoCharged;
    reply->FesoFree = fesoFree;
    const AuctionFailure f = reply->ResultType == eNetResultType::SUCCESS
                                 ? AuctionFailure{.message = "ERRMSG_AUCTION_ERROR_HAPPEN"}
                                 : AuctionFailureOf(eAuctionTrade::Purchase, reply->ResultType);
    if (reply->ResultType == eNetResultType::AUCTION_ITEM_NOT_REGIST)
      if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>(); panel && panel->_buyList)
        panel->_buyList->NotRegistDetailItem(run->slotUids[static_cast<size_t>(run->next)]);
    if (f.closeToHome || !multi) {
      auction_main::Answer(f, reply->ResultType);
      return;
    }
  }
  dm->UpdateCurrency(eNetCurrencyType::FESO_CHARGED, reply->FesoCharged, eNetCurrencyType::FESO_FREE, reply->FesoFree);
  ++run->next;
  const cInventoryData& bag = dm->inventoryData();
  const auto withEquip = std::count_if(run->bought.begin(), run->bought.end(), [](const auto& p) { return p.second && p.second->Equip; });
  const bool bagFull = reply->Equip && int64_t{bag.Capacity()} + withEquip >= bag.MaxCapacity;
  if (!bagFull && run->next != static_cast<int32_t>(run->slotUids.size())) {
    SendPurchase(std::move(run));
    return;
  }
  if (run->done) run->done(run->bought);
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
  GameServices::Sound().PlaySE("SE_UI_AUCTION_PURCHASE_PASS");
  if (run->bought.empty())
    Utils::OpenMsg("MSG_AUCTION_POPUP_BUY_FAIL");
  else if (run->bought.size() == run->slotUids.size())
    Utils::OpenMsg("MSG_AUCTION_POPUP_BUY_ALL");
  else
    Utils::OpenMsg(bagFull ? "MSG_AUCTION_POPUP_BUY_PART_SHORTAGE_BAGSLOT" : "MSG_AUCTION_POPUP_BUY_PART");
}

// --- Templates --------------------------------------------------------------------------------------------

void RegisterAuctionTemplates() {
  RegisterAuctionBuyTemplates();
  RegisterAuctionTransactionTemplates();
  RegisterAuctionBuyMultiTemplates();
  RegisterAuctionSellTemplates();
  RegisterAuctionRegistTemplates();
  RegisterAuctionHistoryTemplates();
  RegisterWindowTemplate<UIPanel_AuctionMain>([](engine::TemplateContext& t, UIPanel_AuctionMain& p) {
    // The buy tab starts on, as the window was made, so that the group has
    // nothing to switch on (and report) when the window first shows.
    BuildTabSet(*t.Child("_tabs"), {p._tglBuy.Get(), p._tglSell.Get(), p._tglSellHistory.Get()}, 0);
    // The tabs in a row along the top, clear of the lists' own buttons at the centre.
    float x = -560.0f;
    for (engine::Component* tab : {static_cast<engine::Component*>(p._tglBuy.Get()), static_cast<engine::Component*>(p._tglSell.Get()),
                                   static_cast<engine::Component*>(p._tglSellHistory.Get())})
      if (auto* rt = engine::RectOf(tab)) {
        rt->SetSizeDelta({120.0f, 40.0f});
        rt->SetAnchoredPosition({x, 330.0f});
        x += 130.0f;
      }
    // The buy list's labels show only: its tabs lie under them.
    if (p._buyList) LetTapsThroughMarks(p._buyList->transform());
    // The buy list's way back and its price filter stand apart from its
    // tabs and the window's own buttons at the centre.
    if (p._buyList) {
      if (auto* rt = engine::RectOf(p._buyList->_btnPrevList.Get())) {
        rt->SetSizeDelta({80.0f, 40.0f});
        rt->SetAnchoredPosition({560.0f, 330.0f});
      }
      if (auto* rt = engine::RectOf(p._buyList->_btnBuyFilterOption.Get())) {
        rt->SetSizeDelta({120.0f, 40.0f});
        rt->SetAnchoredPosition({430.0f, 330.0f});
      }
      // The list's own controls in a bar along the bottom, the bookmark
      // edits (shown while editing) in a row above it.
      float at = -500.0f;
      for (engine::Component* c : std::initializer_list<engine::Component*>{
               p._buyList->_btnFilterOption.Get(), p._buyList->_tglRegistedShowItem.Get(),
               p._buyList->_btnBookmarkEdit.Get(), p._buyList->_btnSortDir.Get(), p._buyList->_btnAllBuy.Get()}) {
        if (auto* rt = engine::RectOf(c)) {
          rt->SetSizeDelta({120.0f, 40.0f});
          rt->SetAnchoredPosition({at, -320.0f});
        }
        at += 130.0f;
      }
      // The bookmark edits (shown while editing) in a column right of the lists.
      at = 200.0f;
      for (const auto& edit : p._buyList->_btnBookmarkEdits) {
        if (auto* rt = engine::RectOf(edit.Get())) {
          rt->SetSizeDelta({120.0f, 40.0f});
          rt->SetAnchoredPosition({520.0f, at});
        }
        at -= 50.0f;
      }
      // The lists between the tab columns at the left and the column at the right.
      for (engine::Component* list : std::initializer_list<engine::Component*>{
               p._buyList->_typeItems.Get(), p._buyList->_detailItems.Get()})
        if (auto* rt = engine::RectOf(list)) rt->SetAnchoredPosition({40.0f, 0.0f});
      if (auto* rt = engine::RectOf(p._buyList->_mainItems.Get())) rt->SetAnchoredPosition({40.0f, 150.0f});
      if (auto* rt = engine::RectOf(p._buyList->_bookmarkItems.Get())) rt->SetAnchoredPosition({40.0f, -150.0f});
    }
    // The sell list's own buttons in a bar along the bottom right, clear of
    // its lists at the centre.
    if (p._sellList) {
      float at = 260.0f;
      for (engine::Component* c : std::initializer_list<engine::Component*>{
               p._sellList->_btnRecvAll.Get(), p._sellList->_btnReCallAll.Get(), p._sellList->_btnExtensionInven.Get()}) {
        if (auto* rt = engine::RectOf(c)) {
          rt->SetSizeDelta({120.0f, 40.0f});
          rt->SetAnchoredPosition({at, -330.0f});
        }
        at += 130.0f;
      }
    }
    // The search bar at the top of the right column; its text only shows.
    if (p._btnSearchArea) {
      PlaceInParent(p._btnSearchArea->transform()->parent(), {520.0f, 270.0f}, {220.0f, 50.0f});
      for (engine::Component* part : std::initializer_list<engine::Component*>{p._btnSearchArea.Get(), p._txtSearchItemName.Get()})
        if (auto* rt = engine::RectOf(part)) rt->StretchToParent();
      LetTapsThroughMarks(p._btnSearchArea->transform()->parent());
    }
    // The window's own buttons along the top, right of its tabs.
    float top = -140.0f;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnTaxInfo.Get(), p._btnRefresh.Get(),
                                                                          p._btnHome.Get(), p._btnClose.Get()}) {
      if (auto* rt = engine::RectOf(c)) {
        rt->SetSizeDelta({120.0f, 40.0f});
        rt->SetAnchoredPosition({top, 330.0f});
      }
      top += 130.0f;
    }
    if (p._imgAlarmNotice) p._imgAlarmNotice->gameObject()->SetActive(false);
    if (p._buyList) p._buyList->gameObject()->SetActive(false);
    if (p._sellList) p._sellList->gameObject()->SetActive(false);
    if (p._transactionHistoryList) p._transactionHistoryList->gameObject()->SetActive(false);
  });
}

}  // namespace VORN
