// A system mail's text documents and attachment documents, and the letter's
// cuts, on arbitrary text: never a crash, and a cut of valid text is a
// prefix of it within the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Text.h"
#include "shell/Utils.h"
#include "ui/screens/mail/MailRules.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto category : {VORN::eNetMailCategory::NORMAL, VORN::eNetMailCategory::ACCOUNT, VORN::eNetMailCategory::LETTER}) {
    (void)VORN::cJsonMailInfo::Make(category, text);
    for (auto field : {VORN::eMailField::Sender, VORN::eMailField::Title, VORN::eMailField::Body})
      for (bool popup : {false, true}) (void)VORN::ComposeMailText(category, field, text, popup);
  }
  (void)VORN::cJsonMailItemInfo::Parse(text);
  const int32_t limit = size > 0 ? static_cast<int32_t>(data[0] % 64) : 0;
  const std::string cut = VORN::Utils::CheckLimitStringAndEmoji(limit, text, false);
  // Invalid UTF-8 decodes to replacement characters, as the original's
  // strings do; valid text is cut to a prefix within the limit.
  const std::string lines = VORN::Utils::TrimStringUntilExceedingCount(text, u'\n', limit);
  if (runtime::Utf16ToUtf8(runtime::Utf8ToUtf16(text)) == text) {
    Require(text.substr(0, cut.size()) == cut);
    Require(runtime::Utf16Length(cut) <= static_cast<size_t>(limit));
    Require(text.substr(0, lines.size()) == lines);
  }
  return 0;
}
