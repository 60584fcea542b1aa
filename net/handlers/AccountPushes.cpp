// The login's and the account's pushes: the kick, administrator results,
// mail counters, the monster-drop event buff, party invitations and the
// arena ticket; and the chat hub's notices.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/c2s/SignIn_records.h"
#include "framework/MyDebug.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetDebug.h"
#include "net/http/HttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace NetPacket;
using namespace NetPacket::C2S;

namespace {

// cOptionData's categories and bits that the handlers test.
constexpr int32_t kOptionGameSetting = 0;
// The category under which kNotifyGetEpicMessageOn is tested. The party invite bits belong to
// kOptionGameSetting, so a bit must be passed together with its own category.
constexpr int32_t kOptionNotify = 6;
// The three invite settings are separate bits, not values of one field, so more than one can be
// set and each has to be tested on its own.
constexpr int32_t kPartyInviteOff = 0x10000;
constexpr int32_t kPartyInviteFriend = 0x20000;
constexpr int32_t kPartyInviteOn = 0x40000;
constexpr int32_t kNotifyGetEpicMessageOn = 0x100000;

// Switches on the number the server sent, so a reason without a case still gets the general text.
// The channel server id is used for reason 12 alone: with id 5 the text ends in " (5)".
std::string KickText(eNetUserDisconnectReason reason, int32_t channelServerId) {
  switch (static_cast<int32_t>(reason)) {
    case 10: return TableManager::GetLocalizeString("ERRMSG_DUPLICATE_LOGIN");
    case 11: return TableManager::GetLocalizeString("MSG_BLOCK_DISCONNECT");
    case 12:
      return runtime::Format("{0} ({1})", {TableManager::GetLocalizeString("ERRMSG_MAP_MOVING_FAIL"), channelServerId});
    case 13: return TableManager::GetLocalizeString("MSG_ADMIN_DISCONNECT");
    case 14: return TableManager::GetLocalizeString("MSG_KICK_TIME_OUT");
    case 15: return TableManager::GetLocalizeString("MSG_INSPECTION_DISCONNECT");
    default: return TableManager::GetLocalizeString("ERRMSG_UNKNOW_DISCONNECT");
  }
}

}  // namespace

// Builds and posts a line whose text is already final. Nothing is escaped or localized here, so a
// caller that passes another player's name must escape it first.
void NetworkManager::AddPushChatLine(eChatType type, const std::string& name, const std::string& message) {
  sChatPrintInfo line;
  line._chatType = type;
  line._name = name;
  line._message = message;
  line._chatTime = runtime::DateTime::Now();
  // The line goes to the log before the event is raised, so that a listener reading the log can
  // find it.
  AddChatLogDic(line);
  if (auto* bus = EventManager::inst()) bus->OnChatUpdateLogEvent(true, type, false);
}

void NetworkManager::OnNtfyUserKick(std::shared_ptr<sNetRecv_NtfyUserKickT> pkt) {
  if (!pkt) return;
  NetDebug::LogNet(runtime::Format("OnNtfyUserKick : {0}", {EnumText(pkt->Reason)}));
  INetPushUI* ui = _pushServices.ui;
  INetPushState* state = _pushServices.state;
  // Saving mode is closed first, so that it is not left open when the kick window appears.
  if (ui && ui->IsOpen(ePushWindow::UIPanel_SavingMode)) ui->Close(ePushWindow::UIPanel_SavingMode);
  const std::string contents = pkt->Contents.value_or("");
  // The server's own text wins over the reason and is put on a new line; the reason's text is used
  // when Contents is absent or empty. The channel server id is read here, before AllDisconnect
  // ends the connections it describes.
  const std::string text =
      contents.empty() ? KickText(pkt->Reason, state ? state->ConnectedChannelServerId() : 0) : "\n" + contents;
  if (state) state->SetIsNotUseSaveMode(true);
  AllDisconnect();
  // Without a UI the connections are still closed, but there is no window to show and no quit is
  // requested from here.
  if (!ui) return;
  ui->CloseAllTutorials();
  // The button and the delayed call below both lead to QuitPlayer, whichever comes first. Both
  // callbacks hold the bare ui pointer, so the UI object must outlive them.
  ui->OpenTopCommon(TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP"), text,
                    TableManager::GetLocalizeString("UI_BTN_STRING_OK"), [ui] { ui->QuitPlayer(); });
  // The login has ended: the application quits even if the window stays open.
  ui->DelayCall(ui->UserKickWaitTime(), [ui] { ui->QuitPlayer(); });
}

void NetworkManager::OnNtfyAdminCheatResultMsg(std::shared_ptr<sNetRecv_NtfyAdminCheatResultMsgT> pkt) {
  if (!pkt) return;
  const std::string msg = pkt->Msg.value_or("");
  // A success has a fixed word, while any other result is shown by its enum text, followed by the
  // server's message if there is one. The text is not localized.
  const std::string text = pkt->Result == eNetResultType::SUCCESS
                               ? "Cheat : SUCCESS " + msg
                               : runtime::Format("Cheat : {0} {1}", {EnumText(pkt->Result), msg});
  AddPushChatLine(eChatType::SYSTEM, _pushServices.state ? _pushServices.state->FamilyName() : std::string(), text);
}

void NetworkManager::OnNtfyMailInfo(std::shared_ptr<sNetRecv_NtfyMailInfoT> pkt) {
  if (!pkt || !_pushServices.state) return;
  const auto* values = TableManager::systemValueTable();
  // Without the system value table the maximum counts as 0.
  const int64_t max = values ? values->TryGetInt32("MAIL_SEND_DAY_SEND_MAX", 0) : 0;
  // Both are 32-bit: the difference always fits in 64 bits, the count is clamped.
  const int64_t left = max - static_cast<int64_t>(pkt->SendCount);
  // Stores what is left, not what was sent: a maximum of 50 with 3 sent gives 47. The clamp only
  // keeps the cast within 32 bits and does not stop at zero, so a maximum of 0 with 3 sent gives
  // -3.
  _pushServices.state->SetPossibleMailSendCount(
      static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)));
}

void NetworkManager::OnNtfyPartyInvite(std::shared_ptr<sNetRecv_NtfyPartyInviteT> pkt) {
  if (!pkt) return;
  INetPushState* s = _pushServices.state;
  if (!s) return;
  // An invitation passes only if the On bit is set and both the Off and Friend bits are clear.
  // 0x40000 passes; 0x60000 does not, because the Friend bit is set too; and 0 does not, because
  // On is missing. A refused invitation is dropped without a reply from here.
  if (s->CheckHaveOptionSetting(kOptionGameSetting, kPartyInviteOff) ||
      s->CheckHaveOptionSetting(kOptionGameSetting, kPartyInviteFriend) ||
      !s->CheckHaveOptionSetting(kOptionGameSetting, kPartyInviteOn)) {
    return;
  }
  if (auto* bus = EventManager::inst()) {
    bus->OnPartyInviteEvent(pkt->PartyId, pkt->InviteFamilyName.value_or(""), pkt->InviteFamilyLevel);
  }
}

void NetworkManager::OnNtfyArenaBattleError(std::shared_ptr<sNetRecv_NtfyArenaBattleErrorT> pkt) {
  if (!pkt || !_pushServices.state) return;
  INetPushState* s = _pushServices.state;
  // Without ticket data only the ticket part is skipped; the Feso count below is still set.
  if (const auto ticket = s->ArenaFreeTicket()) {
    // The count is corrected; the next charge stays where it was.
    const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
    // remainSeconds is a time still to run, while the call is given a point in time. At 1000 with
    // 600 seconds left it passes 1600.
    s->ApplyNonInvenItem(ticket->itemIdx, pkt->ArenaTicketCnt, now + ticket->remainSeconds);
  }
  s->SetArenaFesoCount(pkt->DailyFesoCnt);
}

void NetworkManager::OnNtfyEventMonsterDrop(std::shared_ptr<sNetRecv_NtfyEventMonsterDropT> pkt) {
  if (!pkt) return;
  INetPushState* s = _pushServices.state;
  // A push without data is reported to the player as a failure. This comes before the state check,
  // so the message appears even when there is no state.
  if (!pkt->Data) {
    if (_pushServices.ui) _pushServices.ui->OpenErrorMsg(eNetResultType::FAIL);
    return;
  }
  if (!s) return;
  const auto& d = *pkt->Data;
  // The map used for both starting and ending a buff is the one the player is on when the push
  // arrives.
  const int64_t map = s->CurMapIndex();
  // A Uid of 0 means the end of an event. As it names no buff, the one to remove is found by the
  // current map.
  if (d.Uid == 0) {
    // The dictionary's own order decides which entry of the map goes; an end
    // for a map without one ends nothing and is never stored as a drop.
    for (const auto& [uid, buff] : s->MonsterTimeBuffs()) {
      if (std::find(buff.TerrainList.begin(), buff.TerrainList.end(), map) != buff.TerrainList.end()) {
        // Return straight after the removal: the loop must not step on through a collection that
        // has just lost an entry.
        s->RemoveMonsterTimeBuff(uid);
        return;
      }
    }
    return;
  }
  const auto* values = TableManager::systemValueTable();
  // The service time zone in whole hours, added to both times below; without the table the times
  // stay in UTC. With 9, a start at 00:00 UTC is kept as 09:00.
  const int64_t zoneHours = values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
  HotTimeBuff buff;
  buff.TerrainList = {map};
  buff.StrKey = d.NameKey.value_or("");
  const auto stamp = [zoneHours](int64_t unixSeconds) {
    return runtime::DateTime::FromUnixSeconds(unixSeconds).AddHours(static_cast<double>(zoneHours));
  };
  // Both times are converted before anything is stored, so a time out of range leaves the state
  // untouched.
  try {
    buff.StartTimeStamp = stamp(d.StartTimestamp);
    buff.EndTimeStamp = stamp(d.EndTimestamp);
  } catch (const runtime::ArgumentOutOfRangeException&) {
    // A server time past the calendar is no event to show.
    MyDebug::LogError("OnNtfyEventMonsterDrop: refused, a time outside the calendar (" +
                      std::to_string(d.StartTimestamp) + " to " + std::to_string(d.EndTimestamp) + ")");
    return;
  }
  // Each effect that is present adds its own icon entry. A rate of zero means the event does not
  // have that effect, so no entry is made for it.
  if (d.AddDropRate != 0) {
    buff.AbilityList.push_back(
        {"UIATLAS_ICON_BUFF", "UI_ICON_SKILL_BUFF_DROP", "SKILL_HUD_BUFF_ITEM_RATE_IN_RATE", d.AddDropRate});
  }
  if (d.AddVisDropRate != 0) {
    buff.AbilityList.push_back(
        {"UIATLAS_ICON_BUFF", "UI_ICON_SKILL_BUFF_VIS", "SKILL_HUD_BUFF_VIS_RATE_IN_RATE", d.AddVisDropRate});
  }
  if (d.SpawnTickMin > 0 || d.SpawnTickMax > 0) {
    // Milliseconds to whole seconds; a value beyond 32 bits is clamped.
    const int64_t seconds = d.SpawnTickMax / 1000;
    // The whole division drops the rest: 90500 milliseconds give 90 seconds.
    buff.AbilityList.push_back({"UIATLAS_ICON_BUFF", "BUFF_SPAWN_TIME", "SKILL_HUD_BUFF_SPAWN_TIME",
                                static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX))});
  }
  // Store first, then raise the event, so that listeners find the new buff. The buff has been
  // moved from and must not be used after this line.
  s->SetMonsterTimeBuff(d.Uid, std::move(buff));
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::BUFF_MONSTERDORPEVENT);
}

void NetworkManager::OnNtfyShopBuy(std::shared_ptr<sNetRecv_NtfyShopBuyT> pkt) {
  if (!pkt) return;
  INetPushState* s = _pushServices.state;
  INetPushUI* ui = _pushServices.ui;
  // The window is shared with the side servers: a wait of theirs keeps it.
  if (ui && NetPacket::HttpClient::PlayerWaits() == 0) ui->Close(ePushWindow::UISystem_WaitForReceive);
  const auto* shop = TableManager::shopBasicTable();
  std::shared_ptr<tbl::cShopBasicTable_Record> product;
  // Products are found by index and step together. The lookup comes before the result check, so a
  // push for an unknown product is logged and shows no error window, even when its result is a
  // failure.
  if (!shop || !shop->TryGetRecord(pkt->ProductIdx, pkt->StepIdx, product) || !product) {
    NetDebug::LogError(runtime::Format("OnNtfyShopBuy : no shop record {0} {1}", {pkt->ProductIdx, pkt->StepIdx}));
    return;
  }
  if (pkt->Result != eNetResultType::SUCCESS) {
    if (ui) ui->OpenErrorMsg(pkt->Result);
    return;
  }
  if (!s) return;
  if (product->SHOP_TYPE == eShopType::STEP_UP) {
    // The step is narrowed to 16 bits below. Without this check a step such as 40000 would wrap to
    // -25536 and be recorded under the wrong step.
    if (pkt->StepIdx < INT16_MIN || pkt->StepIdx > INT16_MAX) {
      NetDebug::LogError(runtime::Format("OnNtfyShopBuy : step {0} out of range", {pkt->StepIdx}));
      return;
    }
    const auto [step, buyCount] = s->AddStepUpStepList(pkt->ProductIdx, static_cast<int16_t>(pkt->StepIdx), pkt->Count);
    // A step-up product counts against its purchase limit only once the last step is reached, and
    // then with the count returned by AddStepUpStepList, not the one in the packet. Other products
    // are counted at every purchase.
    if (step == product->MaxStep()) s->AddLimitInfoData(pkt->ProductIdx, buyCount);
  } else {
    s->AddLimitInfoData(pkt->ProductIdx, pkt->Count);
  }
  auto* bus = EventManager::inst();
  const std::string productName = TableManager::GetLocalizeString(product->PRODUCT_NAME_STRKEY);
  const auto* functions = TableManager::itemFunctionTable();
  std::shared_ptr<tbl::cItemFunctionTable_Record> function;
  // True only when the table, the lookup and the record itself are all good. The cases below must
  // test it before they read function.
  const bool hasFunction = functions && functions->TryGetRecord(product->ITEM_INDEX, function) && function;
  switch (product->SHOP_TYPE) {
    case eShopType::NPC:
      if (bus) bus->OnPurchaseStoreItems(false, pkt->ProductIdx, pkt->StepIdx, pkt->Count);
      break;
    case eShopType::GACHA: {
      // Becomes true only when the cut scene is chosen. Every other way through this case, such as
      // a missing box or a box without a scene, ends in the plain success message.
      bool cutScene = false;
      if (hasFunction && function->ITEM_FUNCTION_TYPE == eNetItemFunctionType::RANDOM_BOX) {
        const auto* boxes = TableManager::randomboxTable();
        std::shared_ptr<tbl::cRandomboxTable_Record> box;
        if (boxes && boxes->TryGetRecord(function->ITEM_FUNCTION_VALUE_01, box) && box) {
          if (box->SCENE_TYPE != eRandomBoxSceneType::NONE) {
            // The item sound and the toasts are held back before the cut scene starts, so that the
            // settings are already in force when it opens.
            s->SetActiveGetItemSound(false);
            s->SetIsPauseingToast(true);
            if (ui) ui->ShowGachaCutScene(box->RANDOMBOX_INDEX, static_cast<int32_t>(box->SCENE_TYPE), *pkt, product);
            cutScene = true;
          } else {
            NetDebug::LogError(runtime::Format("OnNtfyShopBuy : random box {0} has no scene", {box->RANDOMBOX_INDEX}));
          }
        } else {
          NetDebug::LogError(runtime::Format("OnNtfyShopBuy : no random box {0}", {function->ITEM_FUNCTION_VALUE_01}));
        }
      }
      if (!cutScene && ui) ui->OpenMsg(TableManager::GetLocalizeString("MSG_CASH_SHOP_BUY_SUCCESS", {productName}));
      break;
    }
    case eShopType::COSTUME:
      // The event carries the item function's value, not the product index, so without a function
      // record there is nothing to send.
      if (bus && hasFunction) bus->OnDressRoomBuyCostumeEvent(function->ITEM_FUNCTION_VALUE_01);
      break;
    case eShopType::EVENT:
      s->SetEventDataPayment(pkt->ProductIdx);
      break;
    case eShopType::BATTLEPASS:
      s->BuyPremiumProduct(pkt->ProductIdx);
      break;
    default:
      // STEP_UP has no case of its own and also ends here, with the message that shows the amount.
      if (ui) {
        ui->OpenMsg(TableManager::GetLocalizeString("MSG_CASH_SHOP_BUY_SUCCESS_AMOUNT", {productName, pkt->Count}));
      }
      break;
  }
  // Reached by every successful purchase, whatever its shop type. The state is brought up to date
  // before the events below, so that their listeners read the new values.
  s->SetFirstPaySetData();
  s->SetRefillPaySetData();
  if (bus) {
    bus->OnUpdateNtfyShopBuyComplete(product);
    bus->OnCallEvent(eEventType::CASHSHOP_UPDATE_SCROLL_UI);
  }
}

// ---- The chat hub's notices.

void NetworkManager::OnNtfyNotice(uint8_t msgType, const std::string& json) {
  // Logs the length of the notice, not its text.
  NetDebug::LogNet(runtime::Format("OnNtfyNotice : {0} : {1}", {msgType, json.size()}));
  INetPushState* s = _pushServices.state;
  INetPushUI* ui = _pushServices.ui;
  // Notices are dropped, not kept for later, while the game is not running.
  if (!s || !ui || !s->CheckRunGame()) return;
  const auto kind = static_cast<eNetIngameMsgType>(msgType);
  switch (msgType) {
    case 0:
    case 1:
    case 2:
      // The work runs later on the main thread, so the text is copied into the lambda: json is a
      // reference that may be gone by then. this and ui are bare pointers and must still be valid
      // when it runs.
      ui->QueueMainThread([this, ui, kind, text = json] {
        AddPushChatLine(eChatType::NOTICE, std::string(), text);
        // A NORMAL notice appears in the chat only; the other two kinds also open the notice
        // message.
        if (kind != eNetIngameMsgType::NORMAL) ui->OpenNoticeMessage(text, kind);
      });
      return;
    case 3:
      // The player's option silences kind 3 alone. Kind 4 skips this test, and both then go on to
      // the array below.
      if (!s->CheckHaveOptionSetting(kOptionNotify, kNotifyGetEpicMessageOn)) return;
      [[fallthrough]];
    case 4:
      break;
    default:
      return;
  }
  // The bracket must be the very first character: even a space before it makes the notice end
  // here.
  if (json.empty() || json[0] != '[') return;
  // The whole array first: unreadable JSON queues nothing.
  nlohmann::json array = nlohmann::json::parse(json, nullptr, false);
  // With exceptions turned off, the parser reports unreadable JSON as a discarded value, which has
  // to be tested before the loop.
  if (array.is_discarded() || !array.is_array()) return;
  const bool epic = msgType == 3;
  for (const auto& e : array) {
    // A bad element ends the notice; those before it are already queued.
    if (!e.is_object() || !e.contains("i") || !e["i"].is_string() || !e.contains("n") || !e["n"].is_string()) return;
    const std::string& indexText = e["i"].get_ref<const std::string&>();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    const long long itemIdx = std::strtoll(indexText.c_str(), &end, 10);
    // The whole text must be a number: "120" passes, while "", "12a" and a value beyond 64 bits
    // end the notice.
    if (indexText.empty() || *end != '\0' || errno == ERANGE) return;
    std::string refine;
    // Kind 4 also needs the string "r", the last argument of its message; kind 3 does not look at
    // it.
    if (!epic) {
      if (!e.contains("r") || !e["r"].is_string()) return;
      refine = e["r"].get<std::string>();
    }
    const auto* items = TableManager::itemBasicTable();
    std::shared_ptr<tbl::cItemBasicTable_Record> record;
    // An item missing from the table skips this element only, unlike a malformed element, which
    // ends the loop.
    if (!items || !items->TryGetRecord(static_cast<int64_t>(itemIdx), record) || !record) continue;
    // Kind 3 announces equipment and pets only; other item types are passed over without a
    // message.
    if (epic && record->ITEM_TYPE_01 != eItemType::EQUIP && record->ITEM_TYPE_01 != eItemType::PET) continue;
    // The finder's name is another player's: no markup of theirs gets in.
    const std::string name = ChatEscapeMarkup(e["n"].get<std::string>());
    const std::string itemName = TableManager::GetLocalizeString(record->ITEM_NAME_STRKEY);
    const std::string text = epic ? TableManager::GetLocalizeString("MSG_EPIC_ITEM_GET", {name, itemName})
                                  : TableManager::GetLocalizeString("MSG_ITEM_REIN_SUCCESS", {name, itemName, refine});
    // One task is queued for each accepted element, in the array's order, and each holds its own
    // copy of the text. The chat line has no separate name because the finder is already named in
    // the text.
    ui->QueueMainThread([this, ui, text] {
      AddPushChatLine(eChatType::ALL, std::string(), text);
      ui->OpenGetEpicMessage(text, eNetIngameMsgType::IMPORTANT);
    });
  }
}

void NetworkManager::OnNtfyAuctionSold(uint64_t auctionUid) {
  NetDebug::LogNet(runtime::Format("OnNtfyAuctionSold : {0}", {auctionUid}));
  // The message and the menu alarm do not depend on each other: either is still shown if the
  // other's service is absent. The auction uid serves the log line alone.
  if (_pushServices.ui) _pushServices.ui->OpenMsg(TableManager::GetLocalizeString("MSG_AUCTION_SALE_SUCCESS"));
  if (_pushServices.state) _pushServices.state->ShowRunMainPanelMenuAlarm(ePushMenuAlarm::AUCTION);
}

void NetworkManager::OnNtfyChangeFamilyName(uint64_t userUid, const std::string& oldName, const std::string& newName) {
  NetDebug::LogNet(runtime::Format("OnNtfyChangeFamilyName : {0} -> {1}", {oldName, newName}));
  INetPushState* s = _pushServices.state;
  // A push about the player's own uid changes nothing here; only the names of others are passed
  // on.
  if (s && userUid != s->FamilyUid()) s->ChangeFamilyName(userUid, oldName, newName, true);
}

void NetworkManager::OnNtfyEventSummon(uint8_t eventKind, int64_t monsterIndex, const std::string& familyName) {
  NetDebug::LogNet(runtime::Format("OnNtfyEventSummon : {0} : {1}", {eventKind, monsterIndex}));
  const auto* monsters = TableManager::monsterBasicTable();
  std::shared_ptr<tbl::cMonsterBasicTable_Record> record;
  // The text needs the monster's name, so an index without a record ends here without a line.
  if (!monsters || !monsters->TryGetRecord(monsterIndex, record) || !record) return;
  const char* key = nullptr;
  // There is no default: a kind from the server that is neither of these leaves the key null, and
  // nothing is posted.
  switch (static_cast<eNetEventSummon>(eventKind)) {
    case eNetEventSummon::MURDERED: key = "MSG_EVENT_SUMMON_SUCCESS"; break;
    case eNetEventSummon::TIMEOUT: key = "MSG_EVENT_SUMMON_FAIL"; break;
  }
  if (!key) return;
  // The family name is escaped before it enters the text, because AddPushChatLine posts what it is
  // given. The monster's name comes from the tables and goes in as it is.
  const std::string text = TableManager::GetLocalizeString(
      key, {ChatEscapeMarkup(familyName), TableManager::GetLocalizeString(record->MONSTER_NAME_STRKEY)});
  AddPushChatLine(eChatType::SYSTEM, std::string(), text);
}

}  // namespace VORN
