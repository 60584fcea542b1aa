/*
 * Turns raw mail fields into shown text and decides what a remaining time looks like and whether a
 * letter may be sent. A field goes through ParseObject into a cJsonMailInfo, whose names come
 * straight from a letter or from table look-ups for other mail, and ComposeMailText picks the
 * wording from that. Unreadable input ends in empty values or fallbacks instead of exceptions. No
 * state is kept between calls.
 */
#include "ui/screens/mail/MailRules.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "runtime/DateTime.h"
#include "runtime/Text.h"
#include "shell/Utils.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cGuildBattleSeasonRewardTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cPeerageTable.h"

namespace VORN {

namespace {

using Json = nlohmann::json;

// Parsing runs with exceptions off, so bad text yields a discarded value, which is no object and
// becomes an empty one. The look-ups that follow can therefore call find without a check.
Json ParseObject(std::string_view text) {
  if (text.empty()) return Json::object();
  Json doc = Json::parse(text, nullptr, false);
  return doc.is_object() ? doc : Json::object();
}

std::optional<std::string> StringMember(const Json& doc, const char* key) {
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// An integer member within [lo, hi]; a missing, non-integer or out-of-range one gives `fallback`.
int64_t IntMember(const Json& doc, const char* key, int64_t lo, int64_t hi, int64_t fallback) {
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_number_integer()) return fallback;
  // The parser stores non-negative integers as unsigned, so they are compared as uint64_t, where a
  // huge value cannot wrap negative. This branch tests only hi, which is enough while lo is zero
  // or below, as in the calls here. With the int32 range, 3000000000 gives the fallback.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    return u > static_cast<uint64_t>(hi) ? fallback : static_cast<int64_t>(u);
  }
  const int64_t v = it->get<int64_t>();
  return v < lo || v > hi ? fallback : v;
}

constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();

void AddValueNames(const Json& value, std::vector<std::string>& names) {
  if (!value.is_object()) return;
  // A missing or unreadable kind becomes -1, which matches no case and adds no name.
  const int64_t kind = IntMember(value, "t", kI32Min, kI32Max, -1);
  const int64_t v = IntMember(value, "v", kI64Min, kI64Max, 0);
  const std::optional<std::string> str = StringMember(value, "str");
  switch (kind) {
    case 0:
      if (const auto item = models::Row(TableManager::itemBasicTable(), v))
        names.push_back(TableManager::GetLocalizeString(std::string(item->ITEM_NAME_STRKEY)));
      break;
    case 1:
      if (const auto rank = models::Row(TableManager::peerageTable(), static_cast<eNetPeerage>(static_cast<int8_t>(v))))
        names.push_back(TableManager::GetLocalizeString(std::string(rank->NAME_STRINGKEY)));
      break;
    case 2: {
      const auto tier = static_cast<eNetGuildBattleTier>(static_cast<int8_t>(v));
      std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> found;
      models::ForEachRow(TableManager::guildBattleSeasonRewardTable(), [&](const auto& row) {
        // The walk goes on after a match, so the test on found keeps the first matching row
        // instead of the last.
        if (!found && row->REWARD_TYPE == eRewardConditionType::TIER && row->CONDITION_TIER_TYPE == tier) found = row;
      });
      if (found) names.push_back(TableManager::GetLocalizeString(std::string(found->TIER_NAME_STRKEY)));
      break;
    }
    case 3:
      // An absent str lets the number through, but a str that is present and empty suppresses it:
      // t 3 with v 5 gives "5", and the same with an empty str gives nothing.
      if (v >= 1 && (!str || !str->empty())) names.push_back(std::to_string(v));
      break;
    case 4:
      // This kind can add two names: str "A" with v 3 gives "A" and then "3", which Joined turns
      // into "A, 3".
      if (str && !str->empty()) names.push_back(*str);
      if (v >= 1) names.push_back(std::to_string(v));
      break;
    default: break;
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

std::string LocText(const std::string& key) { return TableManager::GetLocalizeString(key); }
std::string LocText(const std::string& key, const std::string& arg) { return TableManager::GetLocalizeString(key, {arg}); }

}  // namespace

cJsonMailInfo cJsonMailInfo::Make(eNetMailCategory category, std::string_view field) {
  cJsonMailInfo info;
  const Json doc = ParseObject(field);
  info.strkey = StringMember(doc, "strkey").value_or(std::string());
  if (category == eNetMailCategory::LETTER) {
    info.text = StringMember(doc, "text");
    // A letter's names are taken as written, and entries that are not strings are skipped. The
    // other categories read idxs instead and go through AddValueNames.
    if (const auto it = doc.find("strName"); it != doc.end() && it->is_array())
      for (const Json& name : *it)
        if (name.is_string()) info.names.push_back(name.get<std::string>());
    return info;
  }
  info.text = StringMember(doc, "text");
  if (const auto it = doc.find("idxs"); it != doc.end() && it->is_array())
    for (const Json& value : *it) AddValueNames(value, info.names);
  return info;
}

std::optional<cJsonMailItemInfo> cJsonMailItemInfo::Parse(std::string_view document) {
  if (document.empty()) return std::nullopt;
  const Json doc = Json::parse(document, nullptr, false);
  // A document that is no object gives no item, while an object that lacks members gives an item
  // with zeros in their place.
  if (!doc.is_object()) return std::nullopt;
  cJsonMailItemInfo item;
  item.idx = IntMember(doc, "idx", kI64Min, kI64Max, 0);
  item.stack = static_cast<int32_t>(IntMember(doc, "stack", kI32Min, kI32Max, 0));
  item.refine = static_cast<int32_t>(IntMember(doc, "refine", kI32Min, kI32Max, 0));
  item.expiredTime = IntMember(doc, "expiredTime", kI64Min, kI64Max, 0);
  return item;
}

std::string ComposeMailText(eNetMailCategory category, eMailField field, std::string_view raw, bool popup) {
  const bool system = category == eNetMailCategory::NORMAL || category == eNetMailCategory::ACCOUNT;
  // Categories other than these three have no text at all.
  if (!system && category != eNetMailCategory::LETTER) return {};
  // Must come before Make: a letter's sender is plain text, and parsing it as a document would
  // lose the name.
  if (category == eNetMailCategory::LETTER && field == eMailField::Sender) return std::string(raw);
  if (field == eMailField::Body && !popup) return {};
  const cJsonMailInfo info = cJsonMailInfo::Make(category, raw);
  const std::string first = info.names.empty() ? std::string() : info.names.front();
  if (!system) return info.names.empty() ? LocText(info.strkey) : LocText(info.strkey, first);
  // For system mail a ready text wins over the string key and its names.
  if (info.text) return *info.text;
  if (field == eMailField::Sender) return LocText(info.strkey);
  // The popup's title takes the first name alone, while a list line joins them. For names "A" and
  // "3" the popup passes "A" and the line passes "A, 3".
  if (field == eMailField::Title && popup) return LocText(info.strkey, first);
  return info.names.empty() ? LocText(info.strkey) : LocText(info.strkey, Joined(info.names));
}

MailRemainLook RemainLookOf(int64_t spanSeconds) {
  // Whole units, rounded toward zero: 90000 seconds is 1 day in green, 86399 is 23 hours in red,
  // and 1800 or a negative span gives the key without a number.
  const int64_t days = spanSeconds / 86400;
  const int64_t hours = spanSeconds / 3600;
  if (days >= 1) return {"UI_STRING_MAIL_DAY", days, "#64FF19"};
  if (hours < 1) return {"UI_STRING_MAIL_HOUR", std::nullopt, "#FF0000"};
  return {"UI_STRING_MAIL_TIME", hours, "#FF0000"};
}

int64_t MailRemainSeconds(int64_t expireTime) {
  const int64_t ticks = runtime::DateTime::Now().Ticks() - runtime::DateTime::UnixEpoch().ToLocalTime().Ticks();
  // A tick is 100 nanoseconds, so ten million of them make a second.
  const int64_t now = ticks / 10'000'000;
  // Saturating: a server value near the ends of the range must not overflow.
  if (now > 0 && expireTime < kI64Min + now) return kI64Min;
  // Subtracting a negative now can only overflow upward, so this bound mirrors the one above.
  if (now < 0 && expireTime > kI64Max + now) return kI64Max;
  return expireTime - now;
}

MailSendVerdict CheckMailSend(std::string_view receiver, std::string_view title, std::string_view body,
                              int32_t possibleSendCount) {
  MailSendVerdict verdict;
  if (Utils::IsIncludeSpecialCharacter(receiver)) {
    verdict.check = eMailSendCheck::SpecialCharacter;
    return verdict;
  }
  auto* badNames = TableManager::badWordNameTable();
  // An empty receiver is refused even without the word table; without the table the word check is
  // skipped.
  if (receiver.empty() || (badNames && badNames->DetectBadWordFromName(std::string(receiver)))) {
    verdict.check = eMailSendCheck::BadReceiver;
    return verdict;
  }
  if (possibleSendCount < 1) {
    verdict.check = eMailSendCheck::DailyLimit;
    return verdict;
  }
  // Filled only once the first three checks have passed; an earlier refusal returns with title and
  // body empty.
  verdict.title = Utils::GetCensoredMessage(title);
  verdict.body = Utils::GetCensoredMessage(body);
  // Only a text that comes back as exactly "**" is refused. A longer text with some words masked
  // keeps the default verdict, Send.
  if (verdict.title == "**" || verdict.body == "**") verdict.check = eMailSendCheck::CensoredAway;
  return verdict;
}

}  // namespace VORN
