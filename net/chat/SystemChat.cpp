// The chat log's writer and the system lines built from party, guild and
// item events.
#include "engine/math/Color.h"
#include "framework/MyDebug.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN {

namespace {

// The result of TryGetRecord is not looked at: the pointer starts null and stays the only answer,
// whether the table is not loaded or the index is unknown. Callers must test it before use.
cItemBasicTable::RecordPtr SystemChatItemRecord(int64_t index) {
  cItemBasicTable::RecordPtr record;
  if (auto* table = TableManager::itemBasicTable()) table->TryGetRecord(index, record);
  return record;
}

// "<color=#RRGGBB>name</color>" in the item grade's colour.
std::string SystemChatColored(const tbl::cItemBasicTable_Record& record, const std::string& name) {
  // ToHtmlStringRGB gives the six hex digits without the "#", so it is added here. A colour of
  // FF8000 and the name Sword give "<color=#FF8000>Sword</color>". The name goes in as it is, with
  // no escaping.
  return "<color=#" + engine::ColorUtility::ToHtmlStringRGB(Extensions::GetItemGradeColor(record)) + ">" + name +
         "</color>";
}

std::string SystemChatLocalizedName(const tbl::cItemBasicTable_Record& record) {
  return SystemChatColored(record, TableManager::GetLocalizeString(record.ITEM_NAME_STRKEY));
}

// Builds the part that all lines in this file share. The time is taken when the line is built, and
// the caller fills in the name, message, item index and system type as its case needs them.
sChatPrintInfo SystemChatLine() {
  sChatPrintInfo line;
  line._chatType = eChatType::SYSTEM;
  line._chatTime = runtime::DateTime::Now();
  return line;
}

// The grades are listed one by one, not compared by rank. A new high grade must be added here, or
// a single item of it gets the ordinary MSG_ITEM_GET line.
bool SystemChatIsEpic(eNetGradeType grade) {
  return grade == eNetGradeType::EPIC || grade == eNetGradeType::LEGENDARY || grade == eNetGradeType::MYTHIC;
}

}  // namespace

// With no data manager or no log the line is dropped silently, so callers need no check of their
// own.
void NetworkManager::AddChatLogDic(const sChatPrintInfo& line) {
  if (ChatLogState* log = _dataManager ? _dataManager->ChatLog() : nullptr) log->AddChatLogDic(line);
}

void NetworkManager::SetBasicChatLogData() {
  ChatLogState* log = _dataManager ? _dataManager->ChatLog() : nullptr;
  if (!log) return;
  log->SetBasicChatLogData(ConfigManager::GetInt(eConfigCategoryType::OPTION, "CHAT_PRINTTYPE",
                                                 static_cast<int32_t>(eChatType::ALL)));
}

// Only signals that the log changed and carries no text. Call it after AddChatLogDic, so that a
// listener which reads the log finds the new line.
void NetworkManager::RaiseChatLog(eChatType type, bool redDot) {
  if (auto* bus = EventManager::inst()) bus->OnChatUpdateLogEvent(true, type, redDot);
}

void NetworkManager::SystemChatParty(eSystemChatType type, uint64_t userUid, eNetLeaveType leaveType) {
  // Every case needs a name that can be resolved, even invite, reject and position share, whose
  // texts name nobody. An unknown uid, or no chatModels service, ends in the error log and no chat
  // line.
  const std::optional<std::string> member =
      _services.chatModels ? _services.chatModels->PartyMemberName(userUid) : std::nullopt;
  if (!member) {
    MyDebug::LogErrorFormat("SystemChatParty : partyMemberInfo == null : userUid_ = {0}", {userUid});
    return;
  }
  sChatPrintInfo line = SystemChatLine();
  line._systemType = type;
  // Chat lines carry markup such as the colour tags above, so a member's name is escaped before it
  // goes into a message.
  line._name = ChatEscapeMarkup(*member);
  const std::string& name = line._name;
  switch (type) {
    case eSystemChatType::MSG_PARTY_INVITE: line._message = TableManager::GetLocalizeString("MSG_PARTY_INVITE"); break;
    case eSystemChatType::MSG_PARTY_LEAVE:
      // The reason picks the text: SELF gives the leave text, while DEPORT and INSTANCE give the
      // same text as MSG_PARTY_BAN. _systemType still says MSG_PARTY_LEAVE in both cases.
      if (leaveType == eNetLeaveType::SELF) {
        line._message = TableManager::GetLocalizeString("MSG_PARTY_LEAVE", {name});
      } else if (leaveType == eNetLeaveType::DEPORT || leaveType == eNetLeaveType::INSTANCE) {
        line._message = TableManager::GetLocalizeString("MSG_PARTY_BAN", {name});
      } else {
        return;  // no line, no event
      }
      break;
    case eSystemChatType::MSG_PARTY_ACCEPT:
      line._message = TableManager::GetLocalizeString("MSG_PARTY_ACCEPT", {name});
      break;
    case eSystemChatType::MSG_PARTY_REJECT: line._message = TableManager::GetLocalizeString("MSG_PARTY_REJECT"); break;
    case eSystemChatType::MSG_PARTY_BAN: line._message = TableManager::GetLocalizeString("MSG_PARTY_BAN", {name}); break;
    case eSystemChatType::MSG_PARTY_LEADER_CHANGE:
      line._message = TableManager::GetLocalizeString("MSG_PARTY_LEADER_CHANGE", {name});
      break;
    case eSystemChatType::MSG_PARTY_POSITION_SHARE:
      line._message = TableManager::GetLocalizeString("MSG_PARTY_POSITION_SHARE");
      break;
    default: break;
  }
  AddChatLogDic(line);
  RaiseChatLog(eChatType::SYSTEM, false);
}

// The leave type is accepted but has no effect: unlike the party version, the text depends on the
// event type alone.
void NetworkManager::SystemChatGuild(eSystemChatType type, const std::string& name, eNetLeaveType) {
  sChatPrintInfo line = SystemChatLine();
  line._name = ChatEscapeMarkup(name);
  // A key is set just for the texts that take the guild event's name as argument. It stays null
  // for MSG_GUILD_DISPERSE, which fills the message itself, and the formatting after the switch is
  // then skipped.
  const char* key = nullptr;
  switch (type) {
    case eSystemChatType::MSG_GUILD_CREAT: key = "MSG_GUILD_CREAT"; break;
    case eSystemChatType::MSG_GUILD_JOIN: key = "MSG_GUILD_JOIN"; break;
    case eSystemChatType::MSG_GUILD_WIHTHDRAW: key = "MSG_GUILD_WITHDRAW"; break;
    case eSystemChatType::MSG_GUILD_BAN: key = "MSG_GUILD_BAN"; break;
    case eSystemChatType::MSG_GUILD_DISPERSE: line._message = TableManager::GetLocalizeString("MSG_GUILD_DISPERSE"); break;
    default: break;
  }
  if (key) line._message = TableManager::GetLocalizeString(key, {line._name});
  AddChatLogDic(line);
  RaiseChatLog(eChatType::SYSTEM, false);
}

void NetworkManager::SystemChatCurrency(int64_t itemIndex, int64_t stackCount) {
  const auto record = SystemChatItemRecord(itemIndex);
  // An unknown index is left without an error line, unlike in SystemChatItem.
  if (!record) return;
  sChatPrintInfo line = SystemChatLine();
  line._name = ChatEscapeMarkup(ChatFamilyName().value_or(std::string()));
  line._itemIndex = itemIndex;
  // Uses the same text as several items at once, but with an empty first argument, so the message
  // names no owner. The count is always shown: 250 gives "x250" and 1 gives "x1".
  line._message = TableManager::GetLocalizeString(
      "MSG_ITEM_GET_SEVERAL",
      {std::string(), SystemChatLocalizedName(*record), runtime::Format("x{0}", {stackCount})});
  AddChatLogDic(line);
  RaiseChatLog(eChatType::SYSTEM, false);
}

void NetworkManager::SystemChatItem(eSystemChatType type, int64_t itemIndex, int64_t count,
                                    int64_t extractedItemIndex) {
  // Both ends are included: 999 and -999 leave without a line, 1000 goes on to the table.
  // SystemChatCurrency has no such range check.
  if (itemIndex >= -999 && itemIndex <= 999) return;  // currencies and other non-items
  const auto record = SystemChatItemRecord(itemIndex);
  if (!record) {
    MyDebug::LogErrorFormat("SystemChatItem : Not find ItemBasicTable : itemIndex_ = {0}", {itemIndex});
    return;
  }
  sChatPrintInfo line = SystemChatLine();
  line._name = ChatEscapeMarkup(ChatFamilyName().value_or(std::string()));
  line._itemIndex = itemIndex;
  // Splits a plain gain into three texts, and the count is tested first. Three epic items become
  // MSG_ITEM_GET_SEVERAL, one epic item becomes MSG_EPIC_ITEM_GET, and one common item stays as it
  // is. Other types pass through unchanged.
  if (type == eSystemChatType::MSG_ITEM_GET) {
    if (count > 1) {
      type = eSystemChatType::MSG_ITEM_GET_SEVERAL;
    } else if (SystemChatIsEpic(record->ITEM_GRADE_TYPE)) {
      type = eSystemChatType::MSG_EPIC_ITEM_GET;
    }
  }
  switch (type) {
    case eSystemChatType::MSG_ITEM_GET:
      line._message = TableManager::GetLocalizeString("MSG_ITEM_GET", {SystemChatLocalizedName(*record)});
      break;
    case eSystemChatType::MSG_ITEM_GET_SEVERAL:
      line._message = TableManager::GetLocalizeString(
          "MSG_ITEM_GET_SEVERAL", {line._name, SystemChatLocalizedName(*record), runtime::Format("x{0}", {count})});
      break;
    case eSystemChatType::MSG_ITEM_REGIST:
      // A count of 5 is shown as "+5"; zero or less leaves that argument empty. The item name is
      // passed without the grade colour tags here.
      line._message = TableManager::GetLocalizeString(
          "MSG_ITEM_COLLECTION_REGISTER_SUCCESS",
          {count >= 1 ? runtime::Format("+{0}", {count}) : std::string(), record->GetItemName()});
      break;
    case eSystemChatType::MSG_EPIC_ITEM_GET:
      // Of the cases in this switch, this alone sets _systemType, which lets a reader of the log
      // tell an epic gain from other item lines.
      line._systemType = eSystemChatType::MSG_EPIC_ITEM_GET;
      line._message =
          TableManager::GetLocalizeString("MSG_EPIC_ITEM_GET", {line._name, SystemChatLocalizedName(*record)});
      break;
    case eSystemChatType::MSG_ITEM_DELETE:
      line._message = TableManager::GetLocalizeString("MSG_ITEM_DELETE", {SystemChatLocalizedName(*record)});
      break;
    case eSystemChatType::MSG_ITEM_GET_EXTRACT: {
      // Here itemIndex is the item gained and extractedItemIndex the one it came from. If the
      // second has no record, its name is left empty and the line is still written. A count of 3
      // puts "x3" straight after the gained item's name.
      const auto extracted = SystemChatItemRecord(extractedItemIndex);
      std::string acquired = record->GetItemName();
      if (count > 1) acquired += runtime::Format("x{0}", {count});
      line._message = TableManager::GetLocalizeString(
          "MSG_ITEM_GET_EXTRACT", {extracted ? extracted->GetItemName() : std::string(), acquired});
      break;
    }
    default: break;
  }
  AddChatLogDic(line);
  RaiseChatLog(eChatType::SYSTEM, false);
}

}  // namespace VORN
