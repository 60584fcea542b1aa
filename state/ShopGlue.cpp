// Shop requests and the shop pushes, and the heroes the scouting draw offers.
#include <span>
#include <vector>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ShopRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "shell/ScoutShopIndex.h"
#include "shell/ScoutShopIndex.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

using namespace statedetail;
using NetPacket::C2S::sNetRecv_ShopBuyT;

// The first record for a LockerUid wins. A second one with the same id leaves the map untouched
// and returns false, as a null item does.
bool DataManager::AddCashItem(const std::shared_ptr<NetPacket::sNetCashLockerInfoT>& item) {
  if (!item || _cashItems.ContainsKey(item->LockerUid)) return false;
  _cashItems.Add(item->LockerUid, item);
  return true;
}

namespace {

// Returns null both when the table is absent and when the item has no row, so the result has to be
// tested before use.
std::shared_ptr<tbl::cItemFunctionTable_Record> ShopItemFunction(int64_t itemIndex) {
  const auto* table = TableManager::itemFunctionTable();
  std::shared_ptr<tbl::cItemFunctionTable_Record> r;
  if (table && table->TryGetRecord(itemIndex, r)) return r;
  return nullptr;
}

}  // namespace

// Lets one purchase through at a time. A call made while an earlier one is pending is dropped:
// nothing is sent and onResult is not called, so a caller must not wait on it without checking
// IsShopBuyBusy first.
void DataManager::SendPkt_ShopBuy(const tbl::cShopBasicTable_Record& record, int32_t count, OnShopBuy onResult,
                                  bool isShowErrorMsg) {
  MyDebug::Log("DataManager.SendPkt_ShopBuy() >> call.");
  if (IsShopBuyBusy()) {
    MyDebug::Log("DataManager.SendPkt_ShopBuy() >> an earlier purchase is unanswered.");
    return;
  }
  // The reply handler owns this flag, while the member only watches it. If the handler is
  // destroyed unanswered, the watched flag expires and the shop is free again without any cleanup.
  auto waiting = std::make_shared<bool>(true);
  _shopBuyInFlight = waiting;
  // A deadline on top of the flag, so a handler that stays alive but is never answered cannot
  // block purchases for good. Unscaled time keeps it independent of the game's time scale.
  _shopBuyBusyUntil = engine::Time::unscaledTimeAsDouble() + Consts::TIME_SPAN_5_SEC.TotalSeconds();
  auto onReply = [waiting, onResult = std::move(onResult)](std::shared_ptr<sNetRecv_ShopBuyT> reply) {
    *waiting = false;
    // Runs after the flag is cleared, so the callback may start the next purchase straight away
    // instead of finding the shop busy.
    if (onResult) onResult(std::move(reply));
  };
  SendShopBuy(record, count, eNetPriceFixBuyType::NONE, {}, 0, std::move(onReply), isShowErrorMsg);
}

// Busy needs all of these at once: a living handler, no answer yet, a connection and an unexpired
// deadline. With a deadline of 105.0, a call at 104.9 is still busy and one at 105.0 is not.
bool DataManager::IsShopBuyBusy() const {
  const auto waiting = _shopBuyInFlight.lock();
  // A lost connection answers nothing more; the next one drops the handler.
  return waiting && *waiting && NetworkManager::inst().isConnectToGameServer() &&
         engine::Time::unscaledTimeAsDouble() < _shopBuyBusyUntil;
}

// Records what a purchase uses up. Both the single and the bulk reply go through here, so step-up
// products are counted the same way in each.
void DataManager::ApplyShopBuyLimit(const tbl::cShopBasicTable_Record& record, int64_t stepIdx, int64_t count) {
  if (record.SHOP_TYPE == eShopType::STEP_UP) {
    const auto progress =
        _shopData->AddStepUpStepList(record.PRODUCT_INDEX, static_cast<int16_t>(stepIdx), count, record);
    // A step-up product counts against its limit only when its last step is reached. With a
    // MaxStep of 3, arriving at step 2 adds nothing to the limit, and arriving at step 3 adds the
    // progress's BuyCount.
    if (progress && record.MaxStep() == progress->Step)
      _shopData->AddLimitInfoData(record.PRODUCT_INDEX, progress->BuyCount);
    return;
  }
  _shopData->AddLimitInfoData(record.PRODUCT_INDEX, count);
}

// Sends the purchase and handles its reply, without the busy guard of SendPkt_ShopBuy. When the
// connection is down the handler runs inside this call, so onResult may fire before it returns.
void DataManager::SendShopBuy(const tbl::cShopBasicTable_Record& record, int32_t count,
                              eNetPriceFixBuyType priceFixType, std::vector<int64_t> selectIndexs,
                              int64_t relationCharIdx, OnShopBuy onResult, bool isShowErrorMsg) {
  auto onReply = [onResult = std::move(onResult), isShowErrorMsg, count](std::shared_ptr<sNetRecv_ShopBuyT> reply) {
    // A null reply is replaced by a refused one, so the code below can read Result and the
    // caller's callback gets a record in every case.
    if (!reply) reply = RefusedReply<sNetRecv_ShopBuyT>();
    auto* self = DataManager::inst();
    // Each way out of the handler calls this once. A new early return must do so too, or the
    // caller is left waiting.
    const auto finish = [&] {
      if (onResult) onResult(reply);
    };
    // A vanished DataManager takes this exit as well, since everything after it works on self.
    if (reply->Result != eNetResultType::SUCCESS || !self) {
      if (isShowErrorMsg) Utils::OpenErrorMsg(reply->Result);
      MyDebug::LogErrorFormat("RecvPkt_ShopBuy ({0}) : productIdx: {1}",
                              {EnumNameeNetResultType(reply->Result), reply->ProductIdx});
      finish();
      return;
    }
    MyDebug::LogNet(runtime::Format("RecvPkt_ShopBuy (SUCCESS) : productIdx: {0}, StepIdx: {1}",
                                    {reply->ProductIdx, reply->StepIdx}));
    const auto* shop = TableManager::shopBasicTable();
    std::shared_ptr<tbl::cShopBasicTable_Record> r;
    // The row is looked up from the product and step in the reply, not from the record passed in.
    // The handler keeps no reference to that record, so it need not outlive the call.
    if (!shop || !shop->TryGetRecord(reply->ProductIdx, reply->StepIdx, r) || !r) {
      MyDebug::LogErrorFormat(
          "DataManager.SendShopBuy() >> GET RECORD FAILED !!! table: shopBasicTable, idx: {0}, subKey: {1}.",
          {reply->ProductIdx, reply->StepIdx});
      // The purchase went through: the caller still hears of it.
      finish();
      return;
    }
    // Limits are updated before any event, message or scene below, so listeners that read them
    // already see this purchase.
    self->ApplyShopBuyLimit(*r, reply->StepIdx, reply->Count);
    auto* bus = Bus();
    const auto function = ShopItemFunction(r->ITEM_INDEX);
    const std::string name = TableManager::GetLocalizeString(r->PRODUCT_NAME_STRKEY);
    switch (r->SHOP_TYPE) {
      case eShopType::NPC:
        if (bus) bus->OnPurchaseStoreItems(false, reply->ProductIdx, reply->StepIdx, reply->Count);
        break;
      case eShopType::GACHA: {
        // Only a random box can lead to a cut scene. An item without a function row, or with
        // another function type, goes straight to the success message.
        if (function && function->ITEM_FUNCTION_TYPE == eNetItemFunctionType::RANDOM_BOX) {
          const auto* boxes = TableManager::randomboxTable();
          std::shared_ptr<tbl::cRandomboxTable_Record> box;
          if (boxes && boxes->TryGetRecord(function->ITEM_FUNCTION_VALUE_01, box) && box) {
            // The scene takes the place of the success message, so this path finishes and returns
            // early. Item sound and toasts are switched before the scene is asked for, so they are
            // already held when it starts.
            if (box->SCENE_TYPE != eRandomBoxSceneType::NONE) {
              self->ActiveGetItemSound = false;
              self->IsPauseingToast().SetValue(true);
              if (auto* ui = self->Services().ui) ui->ShowShopGachaCutScene(*reply, box->SCENE_TYPE, *r);
              finish();
              return;
            }
            MyDebug::Log(runtime::Format("!!! RandomboxTable({0}) : SCENE_TYPE = NONE", {function->ITEM_FUNCTION_VALUE_01}));
          } else {
            MyDebug::LogErrorFormat("!!! Not find RandomboxTable : {0}", {function->ITEM_FUNCTION_VALUE_01});
          }
        }
        Utils::OpenMsg("MSG_CASH_SHOP_BUY_SUCCESS", {runtime::FormatArg(name)});
        break;
      }
      case eShopType::COSTUME:
        // Without a function row the event still goes out, carrying 0 as its value.
        if (bus) bus->OnDressRoomBuyCostumeEvent(function ? function->ITEM_FUNCTION_VALUE_01 : 0);
        break;
      case eShopType::EVENT:
        self->EventData().SetEventDataPayment(reply->ProductIdx);
        break;
      case eShopType::BATTLEPASS:
        self->BattlePass().BuyPremiumProduct(reply->ProductIdx);
        break;
      default:
        // Shows the count that was requested, whereas the limits above are updated with the count
        // from the reply.
        Utils::OpenMsg("MSG_CASH_SHOP_BUY_SUCCESS_AMOUNT", {name, count});
        break;
    }
    finish();
  };
  auto& nm = NetworkManager::inst();
  // Offline, the handler is fed a refusal directly, so error message, log and callback follow the
  // same path as a refusal from the server.
  if (!nm.isConnectToGameServer()) {
    onReply(RefusedReply<sNetRecv_ShopBuyT>());
    return;
  }
  nm.SendShopBuy(static_cast<eNetShopType>(record.SHOP_TYPE), record.SHOP_INDEX, record.PRODUCT_INDEX,
                 record.PRODUCT_SUB_KEY, count, priceFixType, std::move(selectIndexs), relationCharIdx,
                 std::move(onReply));
}

// Buys several products in one request. The handler reads just the result from the reply and takes
// products, steps and counts from its own copy of the list.
void DataManager::SendShopAllBuy(std::vector<std::shared_ptr<NetPacket::sNetShopBuyVisAllInfoT>> list,
                                 std::function<void(bool)> onResult) {
  auto onReply = [list, onResult = std::move(onResult)](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyVisAllT> reply) {
    // A null reply counts as FAIL, which is how the offline path below reports itself.
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    auto* self = DataManager::inst();
    if (result != eNetResultType::SUCCESS || !self) {
      Utils::OpenErrorMsg(result);
      MyDebug::LogErrorFormat("RecvPkt_ShopBuy ({0})", {EnumNameeNetResultType(result)});
    } else {
      const auto* shop = TableManager::shopBasicTable();
      // Entries are handled one by one: a null entry or a missing shop row is logged and skipped,
      // and the rest still get their limits. The caller is told of success even if some were
      // skipped.
      for (const auto& e : list) {
        std::shared_ptr<tbl::cShopBasicTable_Record> r;
        if (!e || !shop || !shop->TryGetRecord(e->ProductIdx, e->Step, r) || !r) {
          MyDebug::LogErrorFormat("RecvPkt_ShopBuyVisAll : no shop record {0}, {1}",
                                  {e ? e->ProductIdx : 0, e ? e->Step : 0});
          continue;
        }
        self->ApplyShopBuyLimit(*r, e->Step, e->BuyCnt);
      }
    }
    if (onResult) onResult(result == eNetResultType::SUCCESS);
  };
  auto& nm = NetworkManager::inst();
  if (!nm.isConnectToGameServer()) {
    onReply(nullptr);
    return;
  }
  // Moving the list is fine here because the handler already copied it. The two vectors share the
  // same records, though, so changing a record afterwards would show in both.
  nm.SendShopBuyVisAll(std::move(list), std::move(onReply));
}

void DataManager::SendShopUserInfo() {
  if (auto* self = DataManager::inst()) self->SendShopUserInfoAttempt(1);
}

// Clears the received flag on every attempt and sets it again only on success, so it stays false
// through the retries. Attempts count from 1.
void DataManager::SendShopUserInfoAttempt(int32_t attempt) {
  _shopData->IsRecvShopUserInfoData = false;
  MyDebug::LogNet("SendShopUserInfo");
  NetworkManager::inst().SendShopUserInfo([attempt](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopUserInfoT> reply) {
    auto* self = DataManager::inst();
    // A missing reply ends the chain: no retry is planned and the flag stays false.
    if (!self || !reply) return;
    if (reply->Result == eNetResultType::SUCCESS) {
      self->_shopData->IsRecvShopUserInfoData = true;
      MyDebug::LogNet("RecvtPkt_ShopUserInfo (SUCCESS)");
      return;
    }
    MyDebug::LogErrorFormat("RecvtPkt_ShopUserInfo ({0})", {EnumNameeNetResultType(reply->Result)});
    // Only the not-yet-loaded result is worth another try. Other errors are logged and end here
    // without a message to the player.
    if (reply->Result != eNetResultType::NOT_YET_LOAD_DB_DATA) return;
    // With a maximum of 3, attempts 1 and 2 each plan another and attempt 3 shows the error
    // instead, so the player sees one message rather than three.
    if (attempt >= kShopUserInfoRetryMax) {
      // The server never loaded its data: tell the player once.
      Utils::OpenErrorMsg(reply->Result);
      return;
    }
    // The delayed call carries just the attempt number and asks for the manager again, since it
    // may be gone by the time the two seconds have passed.
    UpdateManager::OnDelayCall(2.0f, [attempt] {
      if (auto* dm = DataManager::inst()) dm->SendShopUserInfoAttempt(attempt + 1);
    });
  });
}

void DataManager::SetupRecvPkt_NtfyShopTimeSale(const NetPacket::C2S::sNetRecv_NtfyShopTimeSaleT& pkt) {
  // The update reports how many sales are new. The event is raised only for a positive number, so
  // a push that brings nothing new stays silent.
  const int64_t newly = _shopData->UpdateTimeSaleInfo(pkt.TimeSaleListt.ToVector());
  if (newly > 0)
    if (auto* bus = Bus()) bus->OnCommonUpdateTimeSale(newly);
}

void DataManager::SetupRecvPkt_NtfyShopUserTimeSaleInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserTimeSaleInfoT& pkt) {
  // Uses the same update as the time sale push above but ignores the returned number, so no event
  // is raised here.
  _shopData->UpdateTimeSaleInfo(pkt.List.ToVector());
}

void DataManager::SetupRecvPkt_NtfyBuyLimitList(const NetPacket::C2S::sNetRecv_NtfyShopUserBuyLimitInfoT& pkt) {
  _shopData->UpdateBuyLimitList(pkt.List.ToVector());
}

void DataManager::SetupRecvPkt_NtfyShopUserSemiGachaStepInfo(
    const NetPacket::C2S::sNetRecv_NtfyShopUserSemiGachaStepInfoT& pkt) {
  _shopData->UpdateSemiGachaStepList(pkt.List.ToVector());
}

void DataManager::SetupRecvPkt_NtfyShopUserStepUpStepInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserStepUpStepInfoT& pkt) {
  _shopData->UpdateStepUpStepList(pkt.List.ToVector());
}

void DataManager::SetupRecvPkt_NtfyRandomboxGuaranteeList(
    const NetPacket::C2S::sNetRecv_NtfyUserRandomboxGuaranteeInfoT& pkt) {
  _shopData->UpdateRandomboxGuaranteeList(pkt.List.ToVector());
}

void DataManager::RecvPkt_RandomBoxGuarateeCountUpdate(
    const NetPacket::C2S::sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT& pkt) {
  // Each entry overwrites the stored count rather than adding to it. Boxes not in the list keep
  // theirs, and null entries are skipped.
  for (const auto& e : pkt.RandomboxGuaranteeList.Items())
    if (e) _shopData->randomBoxPoints.Set(e->CubeIndex, e->GuaranteeCnt);
}

// A product with no entry reads as 0, so callers cannot tell "never started" from "reset".
int16_t DataManager::GetSemiGachaStepCount(int64_t productIndex) const {
  const auto* step = _shopData->semiGachaStepDic.Find(productIndex);
  return step ? *step : 0;
}

void DataManager::AddSemiGachaStep(int64_t productIndex) {
  // Builds on that default of 0: the first call for a product stores 1, the second 2.
  _shopData->semiGachaStepDic.Set(productIndex, static_cast<int16_t>(GetSemiGachaStepCount(productIndex) + 1));
}

// Removing the entry is the reset, because a missing entry reads as 0.
void DataManager::InitSemiGachaStep(int64_t productIndex) { _shopData->semiGachaStepDic.Remove(productIndex); }

int32_t DataManager::GetRandomBoxPoint(int64_t productIndex) const {
  const auto* points = _shopData->randomBoxPoints.Find(productIndex);
  return points ? *points : 0;
}

void DataManager::NewRandomBoxPoint(int64_t productIndex) {
  // Adds a zero entry only when there is none, so points already gathered survive a repeated call.
  if (!_shopData->randomBoxPoints.ContainsKey(productIndex)) _shopData->randomBoxPoints.Add(productIndex, 0);
}

// A hero qualifies when it is of the COLLECT type, not yet owned, sold by a scout product, and not
// held back by an uncleared quest on that product.
bool DataManager::IsPossibleScoutChar(int64_t characterIndex) const {
  const auto hero = detail::Row(TableManager::characterBasicTable(), characterIndex);
  if (!hero || hero->CHARACTER_TYPE != eNetCharacterType::COLLECT || HasCharacter(characterIndex)) return false;
  const auto product = ScoutShopRecord(characterIndex);
  if (!product) return false;
  const std::pair<eNetShopBuyConditionType, int64_t> conditions[] = {
      {product->CONDITION_TYPE_1, product->CONDITION_VALUE_1},
      {product->CONDITION_TYPE_2, product->CONDITION_VALUE_2},
      {product->CONDITION_TYPE_3, product->CONDITION_VALUE_3}};
  // Only quest conditions with a positive value can block. QUEST with 120 blocks until quest 120
  // is cleared; QUEST with 0, or another condition type, is passed over.
  for (const auto& [type, value] : conditions)
    if (type == eNetShopBuyConditionType::QUEST && value > 0 && !IsHasClearQuest(value)) return false;
  return true;
}

// Picks the hero that sorts first among those that can be scouted. Returns null when the table is
// not there or no hero qualifies, so the result must be tested.
std::shared_ptr<cCharacterData> DataManager::GetSemiGachaFirstCharData() const {
  const auto* heroes = TableManager::characterBasicTable();
  if (!heroes || !heroes->Records()) return nullptr;
  std::vector<std::shared_ptr<cCharacterData>> candidates;
  // The candidates are built from table rows at their creation level, because the check has
  // already ruled out heroes the player owns.
  for (const auto& entry : *heroes->Records())
    if (entry.value && IsPossibleScoutChar(entry.value->CHARACTER_INDEX))
      candidates.push_back(cCharacterData::Make(0, entry.value->CREATE_LV, entry.value->CHARACTER_INDEX));
  if (candidates.empty()) return nullptr;
  const auto key = [](const cCharacterData& h) {
    return Utils::CharacterSortKey{h.Uid(), h.TableIndex(), h.Level(), h.BattlePower()};
  };
  // An introsort does not keep equal elements in their original order, so the comparison itself
  // has to settle ties if the first place is to be stable.
  runtime::IntroSort(std::span<std::shared_ptr<cCharacterData>>(candidates),
                     [&key](const std::shared_ptr<cCharacterData>& x, const std::shared_ptr<cCharacterData>& y) {
                       const auto kx = key(*x), ky = key(*y);
                       return Utils::SortCharacterData(&kx, &ky, true, 0, true, true, eCharacterSortType::SCOUT);
                     });
  return candidates.front();
}

}  // namespace VORN
