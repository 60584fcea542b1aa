/*
 * Finds the device's public address through a web request, then sends the login with it. The
 * address is optional: with no endpoint set, a failed request or a time-out the login still goes
 * out, with an empty UserIp. One shared record carries the outcome from the request's callback to
 * the routine, which reads it only once `done` is set.
 */
#include "startup/SignInPcLogin.h"

#include <memory>

#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "messages/c2ls/Account_records.h"
#include "startup/SignInServer.h"
#include "startup/SignInSettings.h"

namespace VORN::Experimental {
namespace {

std::string TrimmedAddress(std::string text) {
  const char* space = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(space);
  // Text of blanks only must stop here, since substr would throw on npos. Otherwise both ends are
  // inclusive, hence the + 1: " abc\n" has first 1 and last 3, which gives 3 characters.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

engine::Routine PcLogin(eNetSNSAccessType userType, int32_t osType, std::string userId, std::string password,
                        int32_t protocolVersion, int32_t buildVersion, std::string idToken,
                        eNetClientPlatformType userPlatformType) {
  struct Echo {
    bool done = false;
    std::string address;
    std::string error;
  };
  auto echo = std::make_shared<Echo>();
  const std::string& url = SignInSettings::Current().ipEchoUrl;
  if (url.empty()) {
    echo->done = true;
    echo->error = "no IP-echo endpoint is set";
  } else {
    auto request = engine::WebRequest::Get(url);
    // The wait below has no limit of its own; this time-out is what bounds it.
    request->SetTimeout(kPcLoginEchoTimeOut);
    request->SetMaxResponseBytes(256);  // an address, nothing more
    request->SendWebRequest([echo](engine::WebRequest& r) {
      echo->done = true;
      if (r.result() == engine::WebRequestResult::Success && r.responseCode() == 200) {
        echo->address = TrimmedAddress(r.text());
      } else {
        // A completed request with another status than 200 may carry no error text, so the status
        // stands in, as in "HTTP 404". `error` must not stay empty here: the routine takes an
        // empty one as success.
        echo->error = r.error().empty() ? "HTTP " + std::to_string(r.responseCode()) : r.error();
      }
    });
    const engine::WaitUntil answered{[echo] { return echo->done; }};
    co_await answered;
  }
  // The address identifies the player: the log says only whether there is one.
  if (echo->error.empty()) {
    engine::Log::Info(std::string("!!! PcLogin IP Address : ") + (echo->address.empty() ? "(empty)" : "(withheld)"));
  } else {
    engine::Log::Error("!!! PcLogin Failed Recv IP Error :  " + echo->error);
    echo->address.clear();
  }
  NetPacket::C2LS::sNetSend_LoginT net;
  net.UserType = userType;
  net.OsType = osType;
  net.UserId = std::move(userId);
  net.Pwd = std::move(password);
  net.ProtoclVer = protocolVersion;
  net.BuildVer = buildVersion;
  net.IdToken = std::move(idToken);
  net.UserPlatformType = userPlatformType;
  net.UserIp = std::move(echo->address);
  SignInServer::inst().SendLogin(std::move(net), {}, {});
}

}  // namespace VORN::Experimental
