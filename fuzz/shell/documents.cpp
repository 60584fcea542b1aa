// The settings-document readers on arbitrary bytes: each either reads a
// document or throws DocumentFormatException; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/BuildSettingDocument.h"
#include "shell/DocumentFormatException.h"
#include "shell/PatchVerifyInfo.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    VORN::BuildSettingDocument::Parse(text);
  } catch (const VORN::DocumentFormatException&) {
  }
  try {
    VORN::SystemSettingDocument::Parse(text);
  } catch (const VORN::DocumentFormatException&) {
  }
  try {
    VORN::UISettings::Parse(text);
  } catch (const VORN::DocumentFormatException&) {
  }
  try {
    VORN::cPatchVerifyInfo::ParseDocument(text);
  } catch (const VORN::DocumentFormatException&) {
  }
  return 0;
}
