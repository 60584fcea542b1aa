// Arbitrary text as the sign-in web view's scheme message: it yields a code
// only for a "result" holding "SUCCESS" with a non-empty "auth_code", never
// with a key given twice, and never throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "framework/Utils.h"
#include "startup/AuthProviders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  VORN::Experimental::cAuthProviderFacebook facebook;
  const bool accepted = facebook.VornFacebookAuthReceived(text);
  const auto query = Arvelin::Utils::ParseQueryString(text);
  std::string result, code;
  const bool expected = query && query->TryGetValue("result", result) && result.find("SUCCESS") != std::string::npos &&
                        query->TryGetValue("auth_code", code) && !code.empty();
  if (accepted != expected) std::abort();
  if (accepted && facebook._facebookAuthCode != code) std::abort();
  if (!facebook._IsOauthComplete) std::abort();
  return 0;
}
