#pragma once
// The mail screens' rules: system-mail documents composed into text, the
// attachment document, the remaining time of a line, and the letter's
// field cuts and send checks. Lengths are UTF-16 code units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "messages/common/MailRecords_generated.h"

namespace VORN {

// The text document of one mail field: a string key and its arguments.
struct cJsonMailInfo {
  std::string strkey;
  std::optional<std::string> text;
  std::vector<std::string> names;

  // An empty text, or one that is no JSON object, gives an empty document.
  static cJsonMailInfo Make(eNetMailCategory category, std::string_view field);
};

// One attachment; a document that does not parse gives none.
struct cJsonMailItemInfo {
  int64_t idx = 0;
  int32_t stack = 0;
  int32_t refine = 0;
  int64_t expiredTime = 0;

  static std::optional<cJsonMailItemInfo> Parse(std::string_view document);
};

enum class eMailField { Sender, Title, Body };

// The shown text of a field, in a list line or in the reading popup.
// `field` is the raw mail field; a letter's sender is shown as it came.
std::string ComposeMailText(eNetMailCategory category, eMailField field, std::string_view raw, bool popup);

// The remaining-time label of a list line.
struct MailRemainLook {
  std::string key;
  std::optional<int64_t> arg;
  const char* colour;  // "#FF0000" or "#64FF19"
};
MailRemainLook RemainLookOf(int64_t spanSeconds);
// ExpireTime minus now, now being the local clock's seconds since the epoch
// read as local time (the two offsets differ where the zone's rule changed).
int64_t MailRemainSeconds(int64_t expireTime);


enum class eMailSendCheck { SpecialCharacter, BadReceiver, DailyLimit, CensoredAway, Send };
struct MailSendVerdict {
  eMailSendCheck check = eMailSendCheck::Send;
  std::string title;  // censored
  std::string body;   // censored
};
// The checks in their order; the first that fails wins.
MailSendVerdict CheckMailSend(std::string_view receiver, std::string_view title, std::string_view body,
                              int32_t possibleSendCount);

}  // namespace VORN
