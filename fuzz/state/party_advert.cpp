// Arbitrary bytes as another player's world-chat line with a party advert
// behind its last '#'. The reader must never crash, must refuse anything but
// one object with one party id, and what it accepts must be exactly the
// advert it writes, give or take blanks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/models/cPartyData.h"

using VORN::sPartyPromotionData;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (const auto whole = sPartyPromotionData::FromJson(line)) {
    Check(line.size() <= sPartyPromotionData::kMaxJsonSize);
    Check(WithoutBlanks(line) == whole->ToJson());
  }
  std::string_view text;
  const auto advert = sPartyPromotionData::FromChatLine(line, &text);
  const size_t hash = line.rfind('#');
  if (!advert) return 0;
  Check(hash != std::string_view::npos && text == line.substr(0, hash));
  const std::string_view json = line.substr(hash + 1);
  Check(json.size() <= sPartyPromotionData::kMaxJsonSize);
  Check(WithoutBlanks(json) == advert->ToJson());
  const auto again = sPartyPromotionData::FromJson(advert->ToJson());
  Check(again && again->_partyId == advert->_partyId);
  return 0;
}
