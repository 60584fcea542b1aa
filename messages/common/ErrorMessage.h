#pragma once

// What the common error routine shows for a result code. The routine itself
// (Utils::OpenErrorMsg) lives with the UI; this is its decision, free of UI.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "messages/common/Enums_generated.h"

namespace VORN::NetPacket {

// "ERRMSG_" followed by the member name, or by the decimal number for a
// value without a member ("ERRMSG_11").
std::string ErrorMessageKey(eNetResultType code);

struct ErrorMessage {
  bool handled = false;       // the routine's result: false only for SUCCESS
  bool show = false;          // open the system message panel
  std::string key;            // string-table key of the text
  std::string text;           // localised text, or the key when the table lacks it
  // EVENT_SUMMON_MAX: the text is a composite format with this one argument.
  std::optional<int32_t> formatArgument;
  std::string logName;        // member name or number, for the error log
};

// Localised string by key, or nullopt when the string table lacks the key.
using StringLookup = std::function<std::optional<std::string>(std::string_view key)>;
// Integer system value by key, or nullopt when the table has no such row.
using SystemValueLookup = std::function<std::optional<int32_t>(std::string_view key)>;

ErrorMessage ResolveErrorMessage(eNetResultType code, const StringLookup& strings,
                                 const SystemValueLookup& systemValues);

}  // namespace VORN::NetPacket
