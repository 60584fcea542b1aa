// The login server's texts, the deployment's sign-in settings and the stored
// notification index lists on arbitrary bytes. A notice or error document
// that reads gives what it holds when written anew; the settings read or
// throw FormatException; an index list reads to one index per comma-cut part
// and reads back the same from its own text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "runtime/Exceptions.h"
#include "startup/NoticeDocuments.h"
#include "startup/NotificationManager.h"
#include "startup/SignInSettings.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto notice = VORN::NoticeDocumentText(text))
    Require(VORN::NoticeDocumentText(nlohmann::json{{"text", *notice}}.dump()) == notice);
  if (const std::string key = VORN::FirstErrorDocumentKey(text); !key.empty())
    Require(VORN::FirstErrorDocumentKey(nlohmann::json{{"field", {key, "second"}}}.dump()) == key);

  try {
    const VORN::SignInSettings settings = VORN::SignInSettings::FromJson(text);
    for (const auto& [kind, host] : settings.loginWebHosts) Require(!host.empty());
  } catch (const runtime::FormatException&) {
  }

  runtime::HashSet<int32_t> indices;
  VORN::NotificationManager::ParseIndices(text, indices);
  size_t parts = 1;
  for (char c : text) parts += c == ',';
  Require(indices.Count() >= 1 && static_cast<size_t>(indices.Count()) <= parts);
  runtime::HashSet<int32_t> again;
  VORN::NotificationManager::ParseIndices(VORN::NotificationManager::JoinIndices(indices), again);
  Require(again.Count() == indices.Count());
  for (int32_t v : indices) Require(again.Contains(v));
  return 0;
}
