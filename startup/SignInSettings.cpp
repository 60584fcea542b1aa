/*
 * Reads the deployment settings from JSON and keeps one copy for the whole process. FromJson only
 * builds a value; it takes effect when passed to Set, and Current then returns it.
 */
#include "startup/SignInSettings.h"

#include <nlohmann/json.hpp>

#include "runtime/Exceptions.h"

namespace VORN {
namespace {

SignInSettings& Stored() {
  static SignInSettings settings;
  return settings;
}

// A missing member gives an empty text, but a present one of another kind, even null, throws.
std::string Text(const nlohmann::json& doc, const char* name) {
  const auto it = doc.find(name);
  if (it == doc.end()) return {};
  if (!it->is_string()) throw runtime::FormatException(std::string("sign-in setting ") + name + " is no text");
  return it->get<std::string>();
}

}  // namespace

const SignInSettings& SignInSettings::Current() { return Stored(); }
void SignInSettings::Set(SignInSettings settings) { Stored() = std::move(settings); }

SignInSettings SignInSettings::FromJson(std::string_view json) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  // The parser was told not to throw, so malformed text arrives here as a discarded value and
  // fails the same test as a JSON array.
  if (!doc.is_object()) throw runtime::FormatException("sign-in settings are no JSON object");
  SignInSettings s;
  s.googleWebClientId = Text(doc, "googleWebClientId");
  s.facebookAppId = Text(doc, "facebookAppId");
  s.facebookOAuthHost = Text(doc, "facebookOAuthHost");
  s.appleProviderId = Text(doc, "appleProviderId");
  s.urlScheme = Text(doc, "urlScheme");
  s.attributionDevKey = Text(doc, "attributionDevKey");
  s.attributionCurrencyCode = Text(doc, "attributionCurrencyCode");
  s.ipEchoUrl = Text(doc, "ipEchoUrl");
  if (const auto hosts = doc.find("loginWebHosts"); hosts != doc.end()) {
    if (!hosts->is_object()) throw runtime::FormatException("sign-in setting loginWebHosts is no object");
    for (auto kind : {Arvelin::eAppServiceType::QA, Arvelin::eAppServiceType::QA2, Arvelin::eAppServiceType::REVIEW,
                      Arvelin::eAppServiceType::LIVE}) {
      const std::string host = Text(*hosts, std::string(Arvelin::EnumName(kind)).c_str());
      // An empty host is left out, so a service kind without a usable host has no map entry at
      // all.
      if (!host.empty()) s.loginWebHosts[kind] = host;
    }
  }
  return s;
}

}  // namespace VORN
