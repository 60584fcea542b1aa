// Arbitrary text as an address a web page navigates to: it is a message
// exactly when a scheme comes before "://", and the message holds that
// scheme, the address as given and a path that stops before the query and
// the fragment.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/WebView.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  engine::WebViewMessage m;
  const bool ok = engine::WebView::ParseMessage(url, m);
  const size_t colon = url.find("://");
  Require(ok == (colon != std::string::npos && colon != 0));
  if (!ok) return 0;
  Require(m.scheme == url.substr(0, colon));
  Require(m.rawMessage == url);
  const std::string rest = url.substr(colon + 3);
  Require(rest.compare(0, m.path.size(), m.path) == 0);
  Require(m.path.find_first_of("?#") == std::string::npos);
  const size_t after = m.path.size();
  Require(after == rest.size() || rest[after] == '?' || rest[after] == '#');
  if (rest.find('?') == std::string::npos || rest.find('#') < rest.find('?')) Require(m.args.empty());
  return 0;
}
