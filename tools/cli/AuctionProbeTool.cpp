/*
 * Sends the auction test panel's requests from the command line and logs their replies.
 * RunAuctionProbeTool parses and checks the options, prints the sample item text, signs in when a
 * chosen request needs the game server, then sends the requests in the order given. AuctionProbe
 * holds the HTTP clients and, after a sign-in, the game connection. The exchanges are asynchronous
 * underneath but written as blocking steps: a callback sets a local flag while Pump keeps
 * transfers and frames moving until the flag is set or the time is up. Sign-in steps return an
 * optional text, where no value means success.
 */
#include "tools/cli/AuctionProbeTool.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <variant>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2s/SignIn_records.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "startup/AccountManager.h"
#include "tables/ext/EnumText.h"
#include "ui/screens/tests/AuctionItemJsonLines.h"
#include "ui/screens/tests/AuctionTestRequests.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kAuctionProbeToolUsage =
    "  auction-probe --host HOST --request N [--request N]... [--port N] [--ca FILE] [--uid N] [--index N]\n"
    "                [--count N] [--auction-uid N] [--login HOST:PORT --keys FILE [--user ID]]\n"
    "                [--time-limit SECONDS]\n"
    "      checks the reading of the auction item text with its sample, then sends the auction test\n"
    "      panel's request N (0..12) for each --request, in order, and prints the panel's log lines.\n"
    "      Requests 4 to 8, 10 and 12 go to the auction server at HOST:N (port 30412 by default) over\n"
    "      HTTPS, trusting FILE's CA certificates beside the system's. Requests 0 to 3 and 9 go to the\n"
    "      game server: the probe first signs in as guest ID (\"auction-probe\" by default) at the\n"
    "      login server --login, through its queue and world server, with the frame key table --keys;\n"
    "      without --login they are refused, except 1 to 3 with auction uid 0, which send nothing.\n"
    "      11 sends nothing. The inputs are item uid, item index, count and auction uid (0 when not\n"
    "      given). Exit 1 when the sign-in fails or a request gets no reply.\n";

namespace {

using PPResult = NetPacket::BaseHttpClient::PPResult;

int AuctionProbeFail(const ToolFailure& f) { return ToolFail("auction-probe", f); }

void Log(const std::string& line) { std::printf("%s\n", line.c_str()); }

// The panel shows the expiry in local time; the probe prints it in UTC so
// that two runs compare.
std::string ExpiryText(int64_t unixSeconds) {
  return runtime::DateTime::FromUnixSeconds(unixSeconds).ToString("yyyy-MM-dd HH:mm:ss");
}

// One stream, as the panel's log is one.
const sAuctionTestLog kProbeLog{Log, Log, ExpiryText};

// Hosts the game connection's routines while the probe runs.
class AuctionProbeDriver final : public engine::Behaviour {
  VORN_ENGINE_TYPE(AuctionProbeDriver, engine::Behaviour)
};

VORN_REGISTER_TYPE(AuctionProbeDriver)

struct sProbeAddress {
  std::string host;
  int32_t port = 0;
};

// Covers one run of the probe. The HTTP clients are ready from construction, while the network
// manager and the engine object come into being only when SignIn reaches StartNetwork. A run that
// needs no sign-in therefore leaves _driver null, and both Pump and the destructor go by that.
class AuctionProbe {
 public:
  explicit AuctionProbe(double timeLimit) : _timeLimit(timeLimit) {
    // All three clients get the same treatment: no driver, because Pump advances the transfers
    // itself, and the time limit that Pump's waits are built around. The casts give the list one
    // element type.
    for (NetPacket::HttpClient* c : {static_cast<NetPacket::HttpClient*>(&_client),
                                     static_cast<NetPacket::HttpClient*>(&_login),
                                     static_cast<NetPacket::HttpClient*>(&_queue)}) {
      c->SetNoDriver();
      c->SetRequestTimeLimit(timeLimit);
    }
  }
  // A null _driver means StartNetwork never ran, so there is nothing to undo. Otherwise the frame
  // pump goes first, because it calls NetworkManager::inst() on each frame, then the manager, and
  // last the engine that holds the driver's object.
  ~AuctionProbe() {
    if (!_driver) return;
    engine::Engine::RemoveFramePump(_pump);
    NetworkManager::ResetInstance();
    engine::Engine::Reset();
  }

  bool SetAddress(const std::string& host, int32_t port) {
    return _client.SetAddress(host, port, "application/octet-stream");
  }

  // The sign-in of a guest the game requests need: the login server's
  // account, the queue's world, the world server's game server and connect
  // key, then the game connection. The failure, or nothing.
  std::optional<std::string> SignIn(const sProbeAddress& login, const std::string& user) {
    if (!_login.SetAddress(login.host, login.port, "application/octet-stream"))
      return "--login " + login.host + " is no host name or IP address";
    using Account = Experimental::AccountManager;
    NetPacket::C2LS::sNetSend_Login_IDT account;
    account.UserType = eNetSNSAccessType::GUEST;
    account.OsType = static_cast<int32_t>(Account::STORE_PLATFORM_TYPE);
    account.UserId = user;
    account.ProtoclVer = Account::PROTOCOL_VERSION;
    account.BuildVer = Account::PACKET_BUILD_VERSION;
    account.UserPlatformType = Account::USER_PLATFORM_TYPE;
    // Filled by the callback below while Http is pumping. A reply of another type leaves it null
    // and is passed on as FAIL, so once Http returns no fault, signedIn can be dereferenced.
    std::shared_ptr<NetPacket::C2LS::sNetRecv_Login_IDT> signedIn;
    if (auto fault = Http("the login server", [&](auto onResult, auto onFail) {
          _login.SendLogin_ID(account, [&, onResult](const PPResult& r) {
            signedIn = r.Get<NetPacket::C2LS::sNetRecv_Login_IDT>();
            onResult(signedIn ? signedIn->Result : eNetResultType::FAIL);
          }, onFail);
        }))
      return fault;
    // Takes the first world listed. The entry itself may be null, so the check below covers an
    // empty list and an empty entry alike.
    const auto world = signedIn->WorldServerList.empty() ? nullptr : signedIn->WorldServerList[0];
    if (!world) return std::string("the login server listed no world");
    // This id and key identify the guest in the steps that follow: both go to the queue and to
    // CheckAuth, and the id goes to Connect as well.
    _accountId = signedIn->UserId.value_or("");
    _authKey = signedIn->AuthToken.value_or("");

    if (!_queue.SetAddress(world->Ip.value_or(""), static_cast<int32_t>(world->Port), "application/octet-stream"))
      return std::string("the login server's queue address is no address");
    // Doubles as the queue's state: a successful reply without server info leaves it null, which
    // means the guest is still waiting and the loop below has to ask again.
    std::shared_ptr<NetPacket::sNetServerInfoT> worldServer;
    if (auto fault = Http("the queue server", [&](auto onResult, auto onFail) {
          _queue.SendWorldQueueRegister(_accountId, _authKey, [&, onResult](const PPResult& r) {
            const auto reply = r.Get<NetPacket::C2QS::sNetRecv_WorldQueueRegisterT>();
            if (reply) worldServer = reply->WorldServerInfo;
            onResult(reply ? reply->Result : eNetResultType::FAIL);
          }, onFail);
        }))
      return fault;
    // A queued guest asks once a second until its world lets it in.
    const auto queuedUntil = std::chrono::steady_clock::now() + std::chrono::duration<double>(_timeLimit);
    while (!worldServer) {
      if (std::chrono::steady_clock::now() >= queuedUntil) return std::string("the queue let nobody in in time");
      // The predicate is never true, so this is a one second pause between questions in which the
      // transfers still advance.
      Pump([] { return false; }, 1.0);
      if (auto fault = Http("the queue server", [&](auto onResult, auto onFail) {
            _queue.SendIsPossibleConnectWorldServer(_accountId, _authKey, [&, onResult](const PPResult& r) {
              const auto reply = r.Get<NetPacket::C2QS::sNetRecv_IsPossibleConnectWorldServerT>();
              if (reply) worldServer = reply->WorldServerInfo;
              onResult(reply ? reply->Result : eNetResultType::FAIL);
            }, onFail);
          }))
        return fault;
    }

    // Put off until a world server is known, so that a failure at the login or queue server leaves
    // no network or engine object behind.
    StartNetwork();
    NetworkManager& net = NetworkManager::inst();
    if (auto fault = Connect(eNetServerType::WORLD, *worldServer)) return fault;
    std::shared_ptr<NetPacket::C2S::sNetRecv_CheckAuthT> auth;
    if (auto fault = Game("CheckAuth", [&](auto onResult) {
          net.SendCheckAuth(_accountId, _authKey, [&, onResult](std::shared_ptr<NetPacket::C2S::sNetRecv_CheckAuthT> r) {
            auth = r;
            onResult(r ? std::optional(r->Result) : std::nullopt);
          });
        }))
      return fault;
    // CheckAuth can succeed and still name no server, so this is tested apart from the result. The
    // reply itself is non-null here, since a null one makes Game return a fault.
    if (!auth->ConnetChannelServerInfo) return std::string("CheckAuth named no game server");
    // The world server has done its part once CheckAuth has answered. Its connection is closed
    // before the one to the game server is opened, and the ConnectKey from its reply is then
    // presented there.
    net.SetDisconnectMe(eNetServerType::WORLD, true);
    net.Disconnect(eNetServerType::WORLD, false);
    if (auto fault = Connect(eNetServerType::GAME, *auth->ConnetChannelServerInfo)) return fault;
    if (auto fault = Game("Connect", [&](auto onResult) {
          net.SendConnect(_accountId, auth->ConnectKey, eNetSNSAccessType::GUEST, Account::STORE_PLATFORM_TYPE,
                          std::nullopt, [onResult](std::shared_ptr<NetPacket::C2S::sNetRecv_ConnectT> r) {
                            onResult(r ? std::optional(r->Result) : std::nullopt);
                          });
        }))
      return fault;
    Log("signed in on " + worldServer->Name.value_or("") + ", game server " +
        auth->ConnetChannelServerInfo->Name.value_or(""));
    return std::nullopt;
  }

  // False when the request went out and no reply came.
  bool Send(int index, const sAuctionTestInputs& in) {
    LogAuctionTestPress(kProbeLog, index, in);
    bool done = false;
    bool sent = false;
    bool replied = false;
    const auto onDone = [&](bool s, bool r) {
      done = true;
      sent = s;
      replied = r;
    };
    if (IsAuctionTestGameRequest(index)) {
      // Without a sign-in only 1 to 3 with auction uid 0 come here, which send nothing.
      SendAuctionTestGameRequest(NetworkManager::inst(), index, in, kProbeLog, {}, onDone);
    } else {
      SendAuctionTestHttpRequest(_client, index, in, kProbeLog, {}, onDone);
    }
    // Waits one second longer than the clients' own limit, so that a request timing out in the
    // client can still report through its callback: a limit of 10 gives a wait of 11 seconds.
    Pump([&] { return done; }, _timeLimit + 1.0);
    if (!done) std::fprintf(stderr, "vorn-tool auction-probe: no reply within %g s\n", _timeLimit);
    return !sent || replied;
  }

 private:
  using Outcome = std::function<void(eNetResultType)>;
  using Failure = std::function<void(const PPResult&)>;

  // One exchange with a side server: the failure, or nothing.
  std::optional<std::string> Http(const std::string& server, const std::function<void(Outcome, Failure)>& send) {
    // The caller's function starts one request and hands over the two callbacks built here. Either
    // one ends the wait; the first still checks the result code, so an answer other than SUCCESS
    // becomes a fault too.
    bool done = false;
    std::optional<std::string> fault;
    send([&](eNetResultType r) {
           done = true;
           if (r != eNetResultType::SUCCESS) fault = server + " refused the sign-in (" + EnumText(r) + ")";
         },
         [&](const PPResult& r) {
           done = true;
           fault = server + " did not answer: status " + std::to_string(r.ErrorCode) + " " + r.Error.value_or("");
         });
    // Reached without done when neither callback came in time. That text differs from the one for
    // a failed transfer, which carries the status and error of the reply.
    if (!Pump([&] { return done; }, _timeLimit + 1.0)) return server + " did not answer in time";
    return fault;
  }

  // The counterpart of Http for requests on the game connection. There is a single callback here,
  // and an empty optional stands for a missing reply, which is kept apart from a reply that
  // refuses.
  std::optional<std::string> Game(const std::string& request,
                                  const std::function<void(std::function<void(std::optional<eNetResultType>)>)>& send) {
    bool done = false;
    std::optional<std::string> fault;
    send([&](std::optional<eNetResultType> r) {
      done = true;
      if (!r) fault = request + " got no reply";
      else if (*r != eNetResultType::SUCCESS) fault = request + " was refused (" + EnumText(*r) + ")";
    });
    if (!Pump([&] { return done; }, _timeLimit + 1.0)) return request + " got no reply in time";
    return fault;
  }

  // Waits for the connection callback in the same way. Running out of time and being turned down
  // give the same message, naming the server by its type.
  std::optional<std::string> Connect(eNetServerType type, const NetPacket::sNetServerInfoT& server) {
    bool done = false;
    bool ok = false;
    NetworkManager::inst().Connect(type, server.Ip.value_or(""), static_cast<int32_t>(server.Port), [&](bool connected) {
      done = true;
      ok = connected;
    });
    const std::string name = type == eNetServerType::WORLD ? "the world server" : "the game server";
    if (!Pump([&] { return done; }, _timeLimit + 1.0) || !ok) return name + " took no connection";
    return std::nullopt;
  }

  // Must run before the first use of the game connection. The driver is created first because
  // Initialize takes it, and setting it also switches Pump over to ticking engine frames.
  void StartNetwork() {
    _driver = engine::GameObject::Create("AuctionProbe")->AddComponent<AuctionProbeDriver>();
    NetworkManager::inst().Initialize(static_cast<INetDataManager*>(nullptr), _driver);
    // Game traffic is handled inside engine frames, in their EarlyUpdate phase, so replies arrive
    // only while Pump is ticking. The handle is kept for the destructor.
    _pump = engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
  }

  // Runs the transfers, the game connection and the frames until `done`,
  // for at most `seconds` of wall time.
  bool Pump(const std::function<bool()>& done, double seconds) {
    // The condition is tested before the first turn, so one that already holds returns at once.
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine::WebRequestSystem::Instance().Advance(10);
      engine::WebRequestSystem::Instance().Poll();
      // Before the sign-in only web transfers are advanced. Afterwards each turn also gives the
      // engine a fixed step of 0.01, whatever the time that really passed, and sleeps briefly so
      // that the loop does not spin.
      if (_driver) {
        engine::Engine::Tick(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    // Asked again rather than assumed false, so that a reply arriving in the last turn before the
    // deadline still counts.
    return done();
  }

  NetPacket::NetHttpAuctionClient _client;
  NetPacket::NetHttpLoginClient _login;
  NetPacket::NetHttpWorldQueueClient _queue;
  double _timeLimit;
  AuctionProbeDriver* _driver = nullptr;
  // Meaningful only while _driver is set; the destructor does not read it otherwise.
  int _pump = -1;
  std::string _accountId;
  std::string _authKey;
};

// Returns an error text, or an empty string on success, as the option handlers must. The output is
// written on success alone, so a refused value leaves the earlier one in place.
std::string ParseUnsigned(const std::string& option, const std::string& v, uint64_t hi, uint64_t& out) {
  uint64_t n = 0;
  const char* end = v.data() + v.size();
  const auto [p, ec] = std::from_chars(v.data(), end, n);
  // Comparing p with end refuses trailing characters: "12x" parses as 12 but stops before the x. A
  // minus sign is refused too, as from_chars takes none for an unsigned type, and the last test
  // applies the caller's limit.
  if (v.empty() || ec != std::errc() || p != end || n > hi)
    return option + " " + v + " is not a whole number in 0.." + std::to_string(hi);
  out = n;
  return {};
}

}  // namespace

int RunAuctionProbeTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::string host;
  std::string ca;
  int64_t port = kTestAuctionPort;
  std::vector<int> requests;
  sAuctionTestInputs in;
  float timeLimit = 10.0f;
  std::optional<sProbeAddress> login;
  std::string keys;
  std::string user = "auction-probe";
  const std::vector<ToolOption> own = {
      {"--login", false,
       [&](const std::string& v) {
         // Splits at the last colon, so a host may contain colons itself: "::1:443" gives host
         // "::1" and port 443. A colon in first place would mean an empty host and is refused.
         const size_t colon = v.rfind(':');
         int64_t n = 0;
         if (colon == std::string::npos || colon == 0 ||
             !ParseToolInt("--login port", v.substr(colon + 1), 1, 65535, n).empty())
           return "--login " + v + " is not HOST:PORT";
         login = sProbeAddress{v.substr(0, colon), static_cast<int32_t>(n)};
         return std::string();
       }},
      {"--keys", false, [&](const std::string& v) { keys = v; return std::string(); }},
      {"--user", false,
       [&](const std::string& v) {
         user = v;
         return v.empty() ? std::string("--user is empty") : std::string();
       }},
      {"--host", false, [&](const std::string& v) { host = v; return std::string(); }},
      {"--ca", false, [&](const std::string& v) { ca = v; return std::string(); }},
      {"--port", false, [&](const std::string& v) { return ParseToolInt("--port", v, 1, 65535, port); }},
      {"--request", true,
       [&](const std::string& v) {
         int64_t n = 0;
         std::string err = ParseToolInt("--request", v, 0, 12, n);
         // Order and repeats are kept, so "--request 5 --request 5" sends request 5 twice.
         if (err.empty()) requests.push_back(static_cast<int>(n));
         return err;
       }},
      {"--uid", false, [&](const std::string& v) { return ParseUnsigned("--uid", v, UINT64_MAX, in.uid); }},
      {"--index", false, [&](const std::string& v) { return ParseToolInt("--index", v, INT64_MIN, INT64_MAX, in.index); }},
      {"--count", false,
       [&](const std::string& v) {
         // Read into 64 bits first, so that a value such as 4294967296 is refused by the limit and
         // not wrapped to 0 by the cast. After an error n is still 0.
         uint64_t n = 0;
         std::string err = ParseUnsigned("--count", v, UINT32_MAX, n);
         in.count = static_cast<uint32_t>(n);
         return err;
       }},
      {"--auction-uid", false,
       [&](const std::string& v) { return ParseUnsigned("--auction-uid", v, UINT64_MAX, in.auctionUid); }},
      {"--time-limit", false,
       [&](const std::string& v) {
         // Written as a negated range so that a NaN, for which both comparisons are false, is
         // refused as well.
         std::string err = ParseToolFloat("--time-limit", v, timeLimit);
         if (err.empty() && !(timeLimit > 0.0f && timeLimit <= 600.0f)) err = "--time-limit " + v + " is outside (0, 600]";
         return err;
       }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return AuctionProbeFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAuctionProbeToolUsage);
    return 0;
  }
  // Decides whether --host is required. Request 11 sends nothing, so a run made up of it alone
  // needs no host.
  const bool toAuction =
      std::any_of(requests.begin(), requests.end(), [](int r) { return !IsAuctionTestGameRequest(r) && r != 11; });
  if (host.empty() && toAuction) return AuctionProbeFail({eToolExit::BadInput, "--host is missing"});
  if (requests.empty()) return AuctionProbeFail({eToolExit::BadInput, "--request is missing"});
  bool signIn = false;
  for (const int r : requests) {
    // With auction uid 0, requests 1 to 3 stop before sending and need no connection. So
    // "--request 2" alone passes, while adding "--auction-uid 7" makes --login necessary.
    const bool sendsNothing = r >= 1 && r <= 3 && in.auctionUid == 0;
    if (!IsAuctionTestGameRequest(r) || sendsNothing) continue;
    if (!login)
      return AuctionProbeFail({eToolExit::BadInput, "request " + std::to_string(r) +
                                            " goes to the game server, which needs a signed-in game connection: "
                                            "give --login"});
    signIn = true;
  }
  // Applies whenever --login is given, even if no chosen request turns out to need the sign-in.
  if (login && keys.empty()) return AuctionProbeFail({eToolExit::BadInput, "--login needs --keys, the frame key table"});
  if (!keys.empty()) {
    // The key table has to be in place before the probe opens its game connection. A file that
    // fails to load is reported as bad input and ends the run here.
    try {
      Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(keys));
    } catch (const std::exception& e) {
      return AuctionProbeFail({eToolExit::BadInput, "--keys " + keys + ": " + e.what()});
    }
  }
  AuctionProbe probe(timeLimit);
  if (toAuction && !probe.SetAddress(host, static_cast<int32_t>(port)))
    return AuctionProbeFail({eToolExit::BadInput, "--host " + host + " is no host name or IP address"});
  if (!ca.empty()) {
    // Opened only to see whether it can be read, so that a wrong path is reported as a bad option
    // before any request is made.
    if (std::FILE* f = std::fopen(ca.c_str(), "rb")) std::fclose(f);
    else return AuctionProbeFail({eToolExit::BadInput, "--ca " + ca + " cannot be read"});
    engine::WebRequestSystem::Instance().AddTrustedCaFile(ca);
  }

  // Printed ahead of the sign-in, so the sample's lines appear even when no server can be reached.
  const auto sample = AuctionItemJsonLines(kAuctionItemJsonSample);
  for (const std::string& l : std::get<std::vector<std::string>>(sample)) Log(l);
  if (signIn) {
    // Dereferencing login is sound here: signIn becomes true only in the loop above, after the
    // check that login was given.
    if (auto fault = probe.SignIn(*login, user)) {
      std::fprintf(stderr, "vorn-tool auction-probe: the sign-in failed: %s\n", fault->c_str());
      return 1;
    }
  }
  bool allReplied = true;
  // Send stands on the left of the && so that it runs for each request, even after an earlier one
  // has failed.
  for (const int r : requests) allReplied = probe.Send(r, in) && allReplied;
  return allReplied ? 0 : 1;
}

}  // namespace VORN::Tool
