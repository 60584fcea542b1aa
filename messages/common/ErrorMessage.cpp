#include "messages/common/ErrorMessage.h"

#include "messages/common/Enums_records.h"

namespace VORN::NetPacket {

std::string ErrorMessageKey(eNetResultType code) { return "ERRMSG_" + EnumText(code); }

ErrorMessage ResolveErrorMessage(eNetResultType code, const StringLookup& strings,
                                 const SystemValueLookup& systemValues) {
  ErrorMessage m;
  if (code == eNetResultType::SUCCESS) return m;
  m.handled = true;
  m.logName = EnumText(code);
  if (code == eNetResultType::EVENT_SUMMON_MAX) {
    m.key = "ERRMSG_ON_EVENT_SUMMON";
    const auto limit = systemValues ? systemValues("ON_EVENT_SUMMON") : std::nullopt;
    m.formatArgument = limit.value_or(0);
  } else {
    m.key = "ERRMSG_" + m.logName;
  }
  const auto text = strings ? strings(m.key) : std::nullopt;
  m.text = text.value_or(m.key);
  m.show = code != eNetResultType::INVALID_PID;
  return m;
}

}  // namespace VORN::NetPacket
