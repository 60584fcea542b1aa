#include "tools/cli/AuctionProbeTool.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/web/WebRequest.h"
#include "messages/c2au/Auction_records.h"
#include "net/http/NetHttpAuctionClient.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "tools/auction_probe/AuctionItemJsonLines.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kAuctionProbeToolUsage =
    "  auction-probe --host HOST --request N [--request N]... [--port N] [--ca FILE] [--uid N] [--index N]\n"
    "                [--count N] [--auction-uid N] [--time-limit SECONDS]\n"
    "      checks the reading of the auction item text with its sample, then sends the auction test\n"
    "      panel's request N (0..12) for each --request, in order, to the auction server at HOST:N\n"
    "      (port 30412 by default) over HTTPS, trusting FILE's CA certificates beside the system's, and\n"
    "      prints the panel's log lines. The inputs are item uid, item index, count and auction uid\n"
    "      (0 when not given). Requests 0 to 3 and 9 go to the game server, which needs a signed-in\n"
    "      game connection: they are refused, except 1 to 3 with auction uid 0, which send nothing;\n"
    "      11 sends nothing. Exit 1 when a request gets no reply.\n";

namespace {

using namespace NetPacket;
using namespace NetPacket::C2AU;
using PPResult = BaseHttpClient::PPResult;

constexpr int32_t kTestAuctionPort = 30412;

int Fail(const ToolFailure& f) { return ToolFail("auction-probe", f); }

void Log(const std::string& line) { std::printf("%s\n", line.c_str()); }

// The panel shows the expiry in local time; the probe prints it in UTC so
// that two runs compare.
std::string ExpiryText(int64_t unixSeconds) {
  return runtime::DateTime::FromUnixSeconds(unixSeconds).ToString("yyyy-MM-dd HH:mm:ss");
}

template <class Row>
void LogRows(const NetList<std::shared_ptr<Row>>& rows) {
  int i = 0;
  for (const auto& r : rows) {
    if (!r) continue;
    Log(runtime::Format("{0} - AuctionUid:{1},ItemUid:{2},ItemIdx:{3},Stack:{4}",
                        {i++, r->AuctionUid, r->ItemUid, r->ItemIdx, r->Stack}));
  }
}

void LogItemJson(std::string_view json) {
  const auto lines = AuctionItemJsonLines(json);
  if (const auto* fault = std::get_if<std::string>(&lines)) {
    Log("ItemJson refused: " + *fault);
    return;
  }
  for (const std::string& l : std::get<std::vector<std::string>>(lines)) Log(l);
}

struct Inputs {
  uint64_t uid = 0;
  int64_t index = 0;
  uint32_t count = 0;
  uint64_t auctionUid = 0;
};

class AuctionProbe {
 public:
  explicit AuctionProbe(double timeLimit) : _timeLimit(timeLimit) {
    _client.SetNoDriver();
    _client.SetRequestTimeLimit(timeLimit);
  }

  bool SetAddress(const std::string& host, int32_t port) {
    return _client.SetAddress(host, port, "application/octet-stream");
  }

  // False when the request went out and no reply came.
  bool Send(int index, const Inputs& in) {
    Log(runtime::Format("auctionUid - {0}", {in.auctionUid}));
    Log(runtime::Format("******** SendPkt // idx : {0}, uid : {1}, index : {2}, Count : {3} ******",
                        {index, in.uid, in.index, in.count}));
    switch (index) {
      case 1:
      case 2:
      case 3:
        // Only reached with auction uid 0: the others go to the game server.
        Log("auctionUidList is zero");
        return true;
      case 4:
        _client.SendAuctionList(eNetAuctionListType::ITEM_IDX, eNetItemType::EQUIP, eNetAuctionCategoryType::NECKLACE,
                                in.index, 0, std::string(), 0, Reply<sNetRecv_AuctionListT>([](const auto& r) {
                                  Log(runtime::Format("SendHttp_AuctionList resultType:{0},size:{1}",
                                                      {EnumText(r.ResultType), r.GoodsList.size()}));
                                  if (r.ResultType != eNetResultType::SUCCESS) return;
                                  int i = 0;
                                  for (const auto& g : r.GoodsList) {
                                    if (!g) continue;
                                    const std::string json = g->ItemJson.value_or("");
                                    Log(runtime::Format("{0} - AuctionUid:{1},ItemUid:{2},ItemIdx:{3},Stack:{4},",
                                                        {i++, g->AuctionUid, g->ItemUid, g->ItemIdx, g->Stack}) +
                                        runtime::Format("ItemJson:{0},CreteTime:{1}", {json, ExpiryText(g->ExpireTime)}));
                                    LogItemJson(json);
                                  }
                                }), Failed());
        break;
      case 5:
        _client.SendAuctionHistory(0, Reply<sNetRecv_AuctionHistoryT>([](const auto& r) {
                                     Log("SendHttp_AuctionHistory resultType:" + EnumText(r.ResultType));
                                     if (r.ResultType == eNetResultType::SUCCESS) LogRows(r.GoodsList);
                                   }), Failed());
        break;
      case 6:
        _client.SendAuctionMySellList(Reply<sNetRecv_AuctionMySellListT>([](const auto& r) {
          Log("SendHttp_AuctionMySellList resultType:" + EnumText(r.ResultType));
          if (r.ResultType == eNetResultType::SUCCESS) LogRows(r.GoodsList);
        }), Failed());
        break;
      case 7:
        _client.SendAuctionItemDetail(in.index, Reply<sNetRecv_AuctionItemDetailT>([](const auto& r) {
                                        Log("SendHttp_AuctionItemDetail resultType:" + EnumText(r.ResultType));
                                        if (r.ResultType != eNetResultType::SUCCESS) return;
                                        Log(runtime::Format("ItemIdx:{0},Refine:{1},ItemJson:{2}",
                                                            {r.ItemIdx, r.Refine, r.ItemJson.value_or("")}));
                                      }), Failed());
        break;
      case 8:
        _client.SendAuctionAvrQuote(in.index, Reply<sNetRecv_AuctionAvrQuoteT>([](const auto& r) {
                                      Log("SendHttp_AuctionAvrQuote resultType:" + EnumText(r.ResultType));
                                      if (r.ResultType != eNetResultType::SUCCESS) return;
                                      for (const auto& q : r.AvrQuoteList)
                                        if (q) Log(runtime::Format("date:{0},price:{1}", {q->Date, q->Price}));
                                    }), Failed());
        break;
      case 10:
        _client.SendAuctionRepresentList(
            eNetItemType::EQUIP, eNetAuctionCategoryType::NECKLACE, 0, std::string(), 0,
            Reply<sNetRecv_AuctionRepresentListT>([](const auto& r) {
              Log(runtime::Format("SendHttp_AuctionRepresentList resultType:{0},size:{1}",
                                  {EnumText(r.ResultType), r.ItemList.size()}));
              if (r.ResultType != eNetResultType::SUCCESS) return;
              int i = 0;
              for (const auto& e : r.ItemList)
                if (e) Log(runtime::Format("{0} - ItemIdx:{1},Price:{2},Count:{3}", {i++, e->ItemIdx, e->Price, e->Count}));
            }), Failed());
        break;
      case 12:
        _client.SendAuctionRecommand(Reply<sNetRecv_AuctionRecommandT>([](const auto& r) {
          Log("SendHttp_AuctionRecommand resultType:" + EnumText(r.ResultType));
          // The list's own text would name only its type: its length says more.
          if (r.ResultType == eNetResultType::SUCCESS) Log(runtime::Format("itemList:{0}", {r.ItemList.size()}));
        }), Failed());
        break;
      default:  // 11 sends nothing
        return true;
    }
    return Wait();
  }

 private:
  template <class Record, class F>
  BaseHttpClient::OnResult Reply(F onRecord) {
    return [this, onRecord](const PPResult& r) {
      _done = true;
      if (const auto record = r.Get<Record>()) {
        onRecord(*record);
        _replied = true;
      } else {
        std::fprintf(stderr, "vorn-tool auction-probe: the reply did not read (status %d)\n", r.ErrorCode);
      }
    };
  }

  BaseHttpClient::OnResult Failed() {
    return [this](const PPResult& r) {
      _done = true;
      std::fprintf(stderr, "vorn-tool auction-probe: the request failed: status %d %s\n", r.ErrorCode,
                   r.Error.value_or("").c_str());
    };
  }

  // Polls the transfer to its end, within the time limit and a second more.
  bool Wait() {
    _done = false;
    _replied = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(_timeLimit + 1.0);
    while (!_done && std::chrono::steady_clock::now() < end) {
      engine::WebRequestSystem::Instance().Advance(10);
      engine::WebRequestSystem::Instance().Poll();
    }
    if (!_done) std::fprintf(stderr, "vorn-tool auction-probe: no reply within %g s\n", _timeLimit);
    return _replied;
  }

  NetHttpAuctionClient _client;
  double _timeLimit;
  bool _done = false;
  bool _replied = false;
};

std::string ParseUnsigned(const std::string& option, const std::string& v, uint64_t hi, uint64_t& out) {
  uint64_t n = 0;
  const char* end = v.data() + v.size();
  const auto [p, ec] = std::from_chars(v.data(), end, n);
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
  Inputs in;
  float timeLimit = 10.0f;
  const std::vector<ToolOption> own = {
      {"--host", false, [&](const std::string& v) { host = v; return std::string(); }},
      {"--ca", false, [&](const std::string& v) { ca = v; return std::string(); }},
      {"--port", false, [&](const std::string& v) { return ParseToolInt("--port", v, 1, 65535, port); }},
      {"--request", true,
       [&](const std::string& v) {
         int64_t n = 0;
         std::string err = ParseToolInt("--request", v, 0, 12, n);
         if (err.empty()) requests.push_back(static_cast<int>(n));
         return err;
       }},
      {"--uid", false, [&](const std::string& v) { return ParseUnsigned("--uid", v, UINT64_MAX, in.uid); }},
      {"--index", false, [&](const std::string& v) { return ParseToolInt("--index", v, INT64_MIN, INT64_MAX, in.index); }},
      {"--count", false,
       [&](const std::string& v) {
         uint64_t n = 0;
         std::string err = ParseUnsigned("--count", v, UINT32_MAX, n);
         in.count = static_cast<uint32_t>(n);
         return err;
       }},
      {"--auction-uid", false,
       [&](const std::string& v) { return ParseUnsigned("--auction-uid", v, UINT64_MAX, in.auctionUid); }},
      {"--time-limit", false,
       [&](const std::string& v) {
         std::string err = ParseToolFloat("--time-limit", v, timeLimit);
         if (err.empty() && !(timeLimit > 0.0f && timeLimit <= 600.0f)) err = "--time-limit " + v + " is outside (0, 600]";
         return err;
       }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAuctionProbeToolUsage);
    return 0;
  }
  if (host.empty()) return Fail({eToolExit::BadInput, "--host is missing"});
  if (requests.empty()) return Fail({eToolExit::BadInput, "--request is missing"});
  for (const int r : requests) {
    const bool needsUid = r >= 1 && r <= 3;
    if (r == 0 || r == 9 || (needsUid && in.auctionUid != 0))
      return Fail({eToolExit::BadInput, "request " + std::to_string(r) +
                                            " goes to the game server over a signed-in game connection, which "
                                            "auction-probe does not open"});
  }
  AuctionProbe probe(timeLimit);
  if (!probe.SetAddress(host, static_cast<int32_t>(port)))
    return Fail({eToolExit::BadInput, "--host " + host + " is no host name or IP address"});
  if (!ca.empty()) {
    if (std::FILE* f = std::fopen(ca.c_str(), "rb")) std::fclose(f);
    else return Fail({eToolExit::BadInput, "--ca " + ca + " cannot be read"});
    engine::WebRequestSystem::Instance().AddTrustedCaFile(ca);
  }

  LogItemJson(kAuctionItemJsonSample);
  bool allReplied = true;
  for (const int r : requests) allReplied = probe.Send(r, in) && allReplied;
  return allReplied ? 0 : 1;
}

}  // namespace VORN::Tool
