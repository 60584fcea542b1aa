#pragma once
// The market window's side servers for its tests: one loopback HTTPS peer
// behind both the web client (bookmarks) and the auction client (lists),
// answering each path from its script and keeping the bodies the client
// sent, decoded on demand.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpClients.h"
#include "ui/framework/UILoopScrollRect.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/ui/screens/support/ScreenBed.h"

namespace screentest {

class AuctionHttpsBed : public ScreenBed {
 protected:
  std::string Pack() const override { return "auction"; }
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("auction-screens"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_, [this](const vorn::test::HttpRequest& r) {
      std::lock_guard lock(mutex_);
      bodies_[r.PathWithoutQuery()].push_back(r.body);
    });
    // The field asks for the mail list of each of the three categories on
    // entry: empty ones, so that no wait for the client's requests to end
    // hangs on them.
    flatbuffers::FlatBufferBuilder empty;
    const auto start = empty.StartTable();
    empty.Finish(flatbuffers::Offset<void>(empty.EndTable(start)));
    for (int category = 1; category <= 3; ++category)
      https_->Answer("/MailList", std::string(reinterpret_cast<const char*>(empty.GetBufferPointer()), empty.GetSize()));
    const auto token = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{4, 3, 2, 1});
    for (VORN::NetPacket::HttpClient* client :
         {static_cast<VORN::NetPacket::HttpClient*>(&VORN::NetworkManager::inst().Http()),
          static_cast<VORN::NetPacket::HttpClient*>(&VORN::NetworkManager::inst().HttpAuction())}) {
      ASSERT_TRUE(client->SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
      client->SetTimeOut(5.0);
      client->SetToken(token);
    }
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    ScreenBed::TearDown();
  }
  template <class R>
  static std::string Body(const R& record) {
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    return {bytes.begin(), bytes.end()};
  }
  template <class R>
  void Answer(const std::string& path, const R& record) {
    https_->Answer(path, Body(record));
  }
  // The requests the client sent to `path`, decoded, in order.
  template <class TRecord>
  std::vector<std::shared_ptr<TRecord>> Sent(const std::string& path) const {
    std::vector<std::string> bodies;
    {
      std::lock_guard lock(mutex_);
      if (const auto it = bodies_.find(path); it != bodies_.end()) bodies = it->second;
    }
    std::vector<std::shared_ptr<TRecord>> out;
    for (const auto& b : bodies)
      out.push_back(VORN::NetPacket::Decode<typename TRecord::TableType>(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size())));
    return out;
  }
  size_t Requests(const std::string& path) const { return https_->Requests(path); }
  // A player's pull past the end of the list: from its end, within it, a
  // wheel beyond it, then let go.
  static void ScrollToEnd(VORN::UILoopScrollRect* list) {
    list->SetVerticalNormalizedPosition(1.0f);
    Tick(5);
    list->OnScroll(150.0f);
    Tick(2);
    list->StopMovement();
    list->SetVerticalNormalizedPosition(1.0f);
    Tick(2);
  }
  // The window's opening asks for the own listings (these), the bookmarks and
  // the recommendations; answered so that no wait hangs on them.
  void AnswerOpening(const VORN::NetPacket::C2AU::sNetRecv_AuctionMySellListT& listings) {
    Answer("/AuctionMySellList", listings);
    VORN::NetPacket::C2WB::sNetRecv_BookMarkListT marks;
    marks.ResultType = VORN::eNetResultType::SUCCESS;
    Answer("/BookMarkList", marks);
    VORN::NetPacket::C2AU::sNetRecv_AuctionRecommandT recommended;
    recommended.ResultType = VORN::eNetResultType::SUCCESS;
    Answer("/AuctionRecommand", recommended);
  }
  // Time for a request that should not be sent to show up anyway.
  static void SettleHttps() {
    GameScript::PumpUntil([] { return engine::WebRequestSystem::Instance().ActiveCount() == 0; },
                          std::chrono::seconds(5));
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  }
  // A press on the widget itself; the window's art is not laid out here.
  static void Press(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick(3);
  }
  // Pumps the client until `path` has had `n` requests and their answers ran.
  bool WaitRequests(const std::string& path, size_t n) {
    const bool sent = GameScript::PumpUntil([&] { return Requests(path) >= n; }, std::chrono::seconds(5));
    GameScript::PumpUntil([] { return engine::WebRequestSystem::Instance().ActiveCount() == 0; },
                          std::chrono::seconds(5));
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    return sent;
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::string>> bodies_;
};
inline vorn::test::KeyAndCert* AuctionHttpsBed::ca_ = nullptr;

}  // namespace screentest
