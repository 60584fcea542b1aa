#pragma once
// Deployment values of sign-in and attribution: client ids, hosts, the
// application's URL scheme, the attribution key and currency code. They come
// from the deployment's settings file, never from the code.
#include <map>
#include <string>
#include <string_view>

#include "framework/Utils.h"

namespace VORN {

struct SignInSettings {
  std::string googleWebClientId;
  std::string facebookAppId;
  std::string facebookOAuthHost;  // the OAuth dialog's web host
  std::string appleProviderId;
  // The login web host of the redirect page, per service kind (QA, QA2, REVIEW, LIVE).
  std::map<Arvelin::eAppServiceType, std::string> loginWebHosts;
  std::string urlScheme;
  std::string attributionDevKey;  // a secret: never logged
  std::string attributionCurrencyCode;
  // The desktop sign-in's IP-echo endpoint (HTTPS, the address as plain text).
  std::string ipEchoUrl;

  static const SignInSettings& Current();
  static void Set(SignInSettings settings);

  // Reads the settings file's JSON object; members it lacks stay empty.
  // Throws runtime::FormatException for text that is no such object.
  static SignInSettings FromJson(std::string_view json);
};

}  // namespace VORN
