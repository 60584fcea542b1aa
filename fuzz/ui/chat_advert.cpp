// A world chat line's party advertisement, and the line formatting around
// it, on arbitrary text: never a crash, and a line that reads as an
// advertisement keeps exactly the text before its last '#'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/screens/chat/ChatRules.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const auto advert = VORN::chat::ParseAdvert(message);
  if (advert) {
    const size_t hash = message.rfind('#');
    Require(hash != std::string_view::npos);
    Require(advert->text == message.substr(0, hash));
    const auto again = VORN::chat::ParseAdvert("x#" + VORN::chat::AdvertJson(advert->partyId));
    Require(again && again->partyId == advert->partyId);
  }
  VORN::sChatPrintInfo line;
  line._chatType = VORN::eChatType::WORLD;
  line._name = "n";
  line._message = std::string(message);
  const auto view = VORN::chat::FormatLine(line, VORN::eChatUIType::MAIN, false);
  Require(view.joinShown == advert.has_value());
  (void)VORN::chat::MsgText(view.text);
  return 0;
}
