/*
 * Sends the auction test requests by index and logs what comes back. A caller logs the press, asks
 * IsAuctionTestGameRequest which server the index belongs to, and then calls the matching send
 * function. GameReply and HttpReply wrap each request's own logging so that done is called after
 * the lines of the reply. Replies may arrive after the send function has returned, so the
 * callbacks hold copies of the log and of what else they need, not references to the arguments. A
 * request that isn't sent ends at once with done(false, false).
 */
#include "ui/screens/tests/AuctionTestRequests.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "tables/ext/EnumText.h"
#include "ui/screens/tests/AuctionItemJsonLines.h"

namespace VORN::Tool {

// Named apart: the screens compile several files to a unit.
namespace auction_test_requests {

using PPResult = NetPacket::BaseHttpClient::PPResult;
using UidSink = std::function<void(uint64_t)>;

// sAuctionTestInputs holds no price, so request 0 lists at this one.
constexpr int64_t kTestRegistPrice = 100;

bool Succeeded(eNetResultType r) { return r == eNetResultType::SUCCESS; }

// A refused text is logged as a plain line, not through log.error, and does not change the outcome
// given to done.
void LogItemJson(const sAuctionTestLog& log, std::string_view json) {
  const auto lines = AuctionItemJsonLines(json);
  if (const auto* fault = std::get_if<std::string>(&lines)) {
    log.line("ItemJson refused: " + *fault);
    return;
  }
  for (const std::string& l : std::get<std::vector<std::string>>(lines)) log.line(l);
}

template <class Row>
void LogRows(const sAuctionTestLog& log, const NetPacket::NetList<std::shared_ptr<Row>>& rows) {
  // Counts only the rows logged: for a row, a null and another row the numbers are 0 and 1.
  int i = 0;
  for (const auto& r : rows) {
    if (!r) continue;
    log.line(runtime::Format("{0} - AuctionUid:{1},ItemUid:{2},ItemIdx:{3},Stack:{4}",
                             {i++, r->AuctionUid, r->ItemUid, r->ItemIdx, r->Stack}));
  }
}

// A game reply: nothing when the request failed or timed out.
template <class Record, class F>
std::function<void(std::shared_ptr<Record>)> GameReply(AuctionTestDone done, F onRecord) {
  // sent is true even for a null record, as this runs only for a request that was handed on;
  // replied tells the two cases apart. onRecord comes first so that its lines are logged before
  // done runs.
  return [done = std::move(done), onRecord = std::move(onRecord)](std::shared_ptr<Record> r) {
    if (r) onRecord(*r);
    done(true, r != nullptr);
  };
}

// The two callbacks of one HTTP request; they share a single done.
struct HttpEnds {
  NetPacket::BaseHttpClient::OnResult result;
  NetPacket::BaseHttpClient::OnResult failed;
};

// Either end of an exchange reports once.
template <class Record, class F>
HttpEnds HttpReply(const sAuctionTestLog& log, AuctionTestDone done, F onRecord) {
  // Both callbacks have to see the same done. Copies of the std::function would each stay
  // callable, so it lives behind one shared_ptr and is emptied on first use.
  auto shared = std::make_shared<AuctionTestDone>(std::move(done));
  auto finish = [shared](bool replied) {
    if (!*shared) return;
    // Moved out and cleared before the call, so that a second report finds it empty even when it
    // comes from inside d.
    AuctionTestDone d = std::move(*shared);
    *shared = nullptr;
    d(true, replied);
  };
  return {[log, finish, onRecord = std::move(onRecord)](const PPResult& r) {
            // A null record here means a reply came but could not be read as a Record: it is
            // logged as an error and ends as done(true, false), the same as a failed request.
            const auto record = r.Get<Record>();
            if (record) onRecord(*record);
            else log.error("the reply did not read (status " + std::to_string(r.ErrorCode) + ")");
            finish(record != nullptr);
          },
          [log, finish](const PPResult& r) {
            log.error("the request failed: status " + std::to_string(r.ErrorCode) + " " + r.Error.value_or(""));
            finish(false);
          }};
}

}  // namespace auction_test_requests

using namespace auction_test_requests;

// False also for 11 and for indexes out of range; those go to SendAuctionTestHttpRequest, whose
// default branch ends them unsent.
bool IsAuctionTestGameRequest(int index) { return (index >= 0 && index <= 3) || index == 9; }

void LogAuctionTestPress(const sAuctionTestLog& log, int index, const sAuctionTestInputs& in) {
  log.line(runtime::Format("auctionUid - {0}", {in.auctionUid}));
  log.line(runtime::Format("******** SendPkt // idx : {0}, uid : {1}, index : {2}, Count : {3} ******",
                           {index, in.uid, in.index, in.count}));
}

void SendAuctionTestGameRequest(NetworkManager& net, int index, const sAuctionTestInputs& in,
                                const sAuctionTestLog& log, UidSink onAuctionUid, AuctionTestDone done) {
  using namespace NetPacket::C2S;
  // These three act on a listing named by its auction uid, so 0 is stopped before anything is
  // sent. done is still called, so a caller waiting for it goes on.
  if (index >= 1 && index <= 3 && in.auctionUid == 0) {
    log.error("auctionUidList is zero");
    done(false, false);
    return;
  }
  // Each case moves done into its reply callback, so it must return without touching done again;
  // only default still owns it.
  switch (index) {
    case 0:
      net.SendAuctionRegist(in.uid, in.count, kTestRegistPrice,
                            GameReply<sNetRecv_AuctionRegistT>(std::move(done), [log, onAuctionUid](const auto& r) {
                              if (onAuctionUid) onAuctionUid(r.AuctionUid);
                              log.line(runtime::Format(
                                  "SendAuctionRegist resultType:{0},auctionUid:{1},itemUid:{2},tax:{3},Vis:{4},"
                                  "VisCharged:{5}",
                                  {EnumText(r.ResultType), r.AuctionUid, r.ItemUid, r.Tax, r.VisFree, r.VisCharged}));
                            }));
      return;
    case 1:
      net.SendAuctionUnregist(in.auctionUid, in.uid,
                              GameReply<sNetRecv_AuctionUnregistT>(std::move(done), [log](const auto& r) {
                                log.line("SendAuctionUnregist resultType:" + EnumText(r.ResultType));
                              }));
      return;
    case 2:
      // The callback looks at Equip first, then Item, and logs 0 when the reply holds neither.
      net.SendAuctionPurchase(in.auctionUid, GameReply<sNetRecv_AuctionPurchaseT>(std::move(done), [log](const auto& r) {
                                // The bought listing is an equipment or an item row.
                                const uint64_t bought = r.Equip  ? r.Equip->AuctionUid
                                                        : r.Item ? r.Item->AuctionUid
                                                                 : 0;
                                log.line(runtime::Format("SendAuctionPurchase resultType:{0},Feso:{1},FesoFree:{2},auctionUid:{3}",
                                                         {EnumText(r.ResultType), r.FesoCharged, r.FesoFree, bought}));
                              }));
      return;
    case 3:
      // The line shows the auction uid that was typed, not one from the reply. It is copied into
      // the callback because in may be gone when the reply comes.
      net.SendAuctionGetProceeds(
          in.auctionUid, GameReply<sNetRecv_AuctionGetProceedsT>(std::move(done), [log, typed = in.auctionUid](const auto& r) {
            log.line(runtime::Format("SendAuctionGetProceeds resultType:{0},FesoFree:{1},auctionUid:{2}",
                                     {EnumText(r.ResultType), r.FesoFree, typed}));
          }));
      return;
    case 9:
      net.SendAuctionReregist(in.auctionUid, GameReply<sNetRecv_AuctionReregistT>(std::move(done), [log](const auto& r) {
                                log.line("SendAuctionReregist resultType:" + EnumText(r.ResultType));
                                if (!Succeeded(r.ResultType)) return;
                                log.line(runtime::Format("auctionUid:{0},tax:{1},VisFree:{2},VisCharged:{3},ExpireTime:{4}",
                                                         {r.AuctionUid, r.Tax, r.VisFree, r.VisCharged,
                                                          log.expiry(r.ExpireTime)}));
                              }));
      return;
    default:
      done(false, false);
  }
}

// The sending cases share one shape: HttpReply makes the two callbacks, then the client call takes
// both by move. The result type is logged before it is tested, so a refused request still leaves a
// line, and it counts as replied.
void SendAuctionTestHttpRequest(NetPacket::NetHttpAuctionClient& client, int index, const sAuctionTestInputs& in,
                                const sAuctionTestLog& log, UidSink onAuctionUid, AuctionTestDone done) {
  using namespace NetPacket::C2AU;
  switch (index) {
    case 4: {
      auto ends = HttpReply<sNetRecv_AuctionListT>(log, std::move(done), [log, onAuctionUid](const auto& r) {
        log.line(runtime::Format("SendHttp_AuctionList resultType:{0},size:{1}", {EnumText(r.ResultType), r.GoodsList.size()}));
        if (!Succeeded(r.ResultType)) return;
        int i = 0;
        for (const auto& g : r.GoodsList) {
          if (!g) continue;
          // Called for each row in turn, so a sink that keeps one value ends up with the uid of
          // the last non-null row.
          if (onAuctionUid) onAuctionUid(g->AuctionUid);
          const std::string json = g->ItemJson.value_or("");
          log.line(runtime::Format("{0} - AuctionUid:{1},ItemUid:{2},ItemIdx:{3},Stack:{4},",
                                   {i++, g->AuctionUid, g->ItemUid, g->ItemIdx, g->Stack}) +
                   runtime::Format("ItemJson:{0},CreteTime:{1}", {json, log.expiry(g->ExpireTime)}));
          LogItemJson(log, json);
        }
      });
      // Of the typed inputs only index is sent; the category and the other arguments are fixed.
      client.SendAuctionList(eNetAuctionListType::ITEM_IDX, eNetItemType::EQUIP, eNetAuctionCategoryType::NECKLACE,
                             in.index, 0, std::string(), 0, std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 5: {
      auto ends = HttpReply<sNetRecv_AuctionHistoryT>(log, std::move(done), [log](const auto& r) {
        log.line("SendHttp_AuctionHistory resultType:" + EnumText(r.ResultType));
        if (Succeeded(r.ResultType)) LogRows(log, r.GoodsList);
      });
      client.SendAuctionHistory(0, std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 6: {
      auto ends = HttpReply<sNetRecv_AuctionMySellListT>(log, std::move(done), [log](const auto& r) {
        log.line("SendHttp_AuctionMySellList resultType:" + EnumText(r.ResultType));
        if (Succeeded(r.ResultType)) LogRows(log, r.GoodsList);
      });
      client.SendAuctionMySellList(std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 7: {
      auto ends = HttpReply<sNetRecv_AuctionItemDetailT>(log, std::move(done), [log](const auto& r) {
        log.line("SendHttp_AuctionItemDetail resultType:" + EnumText(r.ResultType));
        if (!Succeeded(r.ResultType)) return;
        log.line(runtime::Format("ItemIdx:{0},Refine:{1},ItemJson:{2}", {r.ItemIdx, r.Refine, r.ItemJson.value_or("")}));
      });
      // in.index is the typed value; the bare index is the number of the request.
      client.SendAuctionItemDetail(in.index, std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 8: {
      auto ends = HttpReply<sNetRecv_AuctionAvrQuoteT>(log, std::move(done), [log](const auto& r) {
        log.line("SendHttp_AuctionAvrQuote resultType:" + EnumText(r.ResultType));
        if (!Succeeded(r.ResultType)) return;
        for (const auto& q : r.AvrQuoteList)
          if (q) log.line(runtime::Format("date:{0},price:{1}", {q->Date, q->Price}));
      });
      client.SendAuctionAvrQuote(in.index, std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 10: {
      auto ends = HttpReply<sNetRecv_AuctionRepresentListT>(log, std::move(done), [log](const auto& r) {
        // size counts null entries too, while the rows below are numbered without them: three
        // entries with one null log size:3 and rows 0 and 1.
        log.line(runtime::Format("SendHttp_AuctionRepresentList resultType:{0},size:{1}",
                                 {EnumText(r.ResultType), r.ItemList.size()}));
        if (!Succeeded(r.ResultType)) return;
        int i = 0;
        for (const auto& e : r.ItemList)
          if (e) log.line(runtime::Format("{0} - ItemIdx:{1},Price:{2},Count:{3}", {i++, e->ItemIdx, e->Price, e->Count}));
      });
      client.SendAuctionRepresentList(eNetItemType::EQUIP, eNetAuctionCategoryType::NECKLACE, 0, std::string(), 0,
                                      std::move(ends.result), std::move(ends.failed));
      return;
    }
    case 12: {
      auto ends = HttpReply<sNetRecv_AuctionRecommandT>(log, std::move(done), [log](const auto& r) {
        log.line("SendHttp_AuctionRecommand resultType:" + EnumText(r.ResultType));
        // The list's own text would name only its type: its length says more.
        if (Succeeded(r.ResultType)) log.line(runtime::Format("itemList:{0}", {r.ItemList.size()}));
      });
      client.SendAuctionRecommand(std::move(ends.result), std::move(ends.failed));
      return;
    }
    default:  // 11 sends nothing
      // The game indexes 0 to 3 and 9 end here as well, so a caller that skips
      // IsAuctionTestGameRequest sends nothing for them.
      done(false, false);
  }
}

}  // namespace VORN::Tool
