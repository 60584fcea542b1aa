/*
 * Drives the peer set's frame servers over real loopback sockets, with the test playing the
 * client. A test builds a PeerSet from a named or inline scenario, connects to one server's port,
 * sends encoded records with SendFrame, takes replies and pushes one at a time with ReadFrame,
 * then decodes them and mostly checks the set's log as well. Frames are read in the order the
 * server sends them, so one left unread would be taken for the answer to the next request. The
 * last two tests open no connection: they check that a bad scenario stops the set from starting
 * and that an oversized frame is refused.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "tests/peers/PeerTestSupport.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace {

namespace NP = VORN::NetPacket;
using vorn::test::FrameServer;
using vorn::test::PeerSet;
using vorn::test::Scenario;

// Gives back a connected descriptor that the caller must close, or -1 when nothing listens on the
// port. The port is passed in host byte order and converted here.
int Connect(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// ASSERT_EQ inside a helper returns from the helper only, so a failed send marks the test as
// failed while its body runs on to the next read. MSG_NOSIGNAL turns a write to a closed
// connection into an error return instead of a SIGPIPE that would end the whole test program.
template <class Record>
void SendFrame(int fd, NP::C2S::eNetSendPID pid, const Record& record) {
  auto frame = FrameServer::MakeFrame(static_cast<uint16_t>(pid), NP::EncodeToVector(record), 9);
  ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
}

struct Frame {
  uint16_t pid;
  std::vector<uint8_t> payload;
};

// The next frame from the server, descrambled; nullopt when none comes in time.
std::optional<Frame> ReadFrame(int fd, int timeoutMs = 3000) {
  std::vector<uint8_t> data;
  // Grows data to n bytes in total, counted from the start of the frame. Each recv asks for no
  // more than is still missing, because data dies with this call: bytes of a following frame taken
  // here would be lost, and a push can come right behind its reply. The timeout applies to each
  // wait, not to the frame as a whole.
  auto need = [&](size_t n) {
    while (data.size() < n) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      uint8_t buf[4096];
      ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - data.size()), 0);
      // Zero means the server closed the connection, so callers get the same nullopt for a close,
      // an error and a timeout.
      if (got <= 0) return false;
      data.insert(data.end(), buf, buf + got);
    }
    return true;
  };
  if (!need(5)) return std::nullopt;
  // The length is little-endian and counts the 5-byte header too: bytes 08 00 announce a payload
  // of 3 bytes.
  size_t length = data[0] | (data[1] << 8);
  // The header alone takes 5 bytes, so a smaller length cannot be a frame; exactly 5 is a frame
  // with an empty payload.
  if (length < 5 || !need(length)) return std::nullopt;
  Frame f{static_cast<uint16_t>(data[2] | (data[3] << 8)), {data.begin() + 5, data.end()}};
  // Byte 4 picks the key, and 0 marks a payload sent as it is. The header itself is never
  // scrambled, which is why length and pid could be read before this step.
  if (data[4] != 0) vorn::test::XorWithKey(vorn::test::TestKeys()[data[4]], f.payload.data(), f.payload.size());
  return f;
}

using peertest::RunFolder;

TEST(FramePeerTest, WorldHandsOutTheGameAndOtherServersWithAConnectKey) {
  PeerSet set(Scenario::Named("existing-family"), RunFolder());
  int fd = Connect(set.world().port());
  ASSERT_GE(fd, 0);
  NP::C2S::sNetSend_CheckAuthT auth;
  auth.Id = "10001";
  auth.AuthKey = "AUTH-planted-60c1";
  SendFrame(fd, NP::C2S::eNetSendPID::CheckAuth, auth);
  auto reply = ReadFrame(fd);
  ::close(fd);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::CheckAuth));
  auto record = NP::Decode<NP::C2S::sNetRecv_CheckAuth>(reply->payload);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ConnectKey, 73125u);
  // The server entries may be absent from a reply, so this check has to stand before the lines
  // that dereference them.
  ASSERT_TRUE(record->ConnetChannelServerInfo && record->WebServerInfo && record->ChatServerInfo && record->AuctionServerInfo);
  EXPECT_EQ(record->ConnetChannelServerInfo->Port, set.game().port());
  EXPECT_EQ(record->ChatServerInfo->Port, set.chat().port());
  EXPECT_EQ(record->AuctionServerInfo->Port, set.auction().port());
  auto log = set.log().Entries("world");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].request, "CheckAuth");
  // The AuthKey sent above contains this word, so finding it in the logged fields would mean the
  // log had written the credential out.
  EXPECT_EQ(log[0].fields.find("planted"), std::string::npos) << log[0].fields;
  EXPECT_EQ(log[0].outcome.find("73125"), std::string::npos) << "the connect key is a credential: " << log[0].outcome;
}

TEST(FramePeerTest, GamePairsRepliesTakesOneWayRequestsAndServesASecondClient) {
  PeerSet set(Scenario::Named("new-account"), RunFolder());
  int fd = Connect(set.game().port());
  ASSERT_GE(fd, 0);
  NP::C2S::sNetSend_ConnectT connect;
  connect.AccountId = "10002";
  connect.ConnectKey = 73125;
  SendFrame(fd, NP::C2S::eNetSendPID::Connect, connect);
  auto connected = ReadFrame(fd);
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::Connect));

  // BarrackInfo walks its steps: no family, then the dress room.
  std::vector<VORN::eNetResultType> results;
  // The same empty request goes out twice; the server's place in its script is what makes the
  // second answer differ.
  for (int i = 0; i < 2; ++i) {
    SendFrame(fd, NP::C2S::eNetSendPID::BarrackInfo, NP::C2S::sNetSend_BarrackInfoT{});
    auto reply = ReadFrame(fd);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::BarrackInfo));
    auto record = NP::Decode<NP::C2S::sNetRecv_BarrackInfo>(reply->payload);
    ASSERT_TRUE(record);
    results.push_back(record->Result);
  }
  EXPECT_EQ(results, (std::vector{VORN::eNetResultType::NOT_FOUND_FAMILY, VORN::eNetResultType::GOTO_DRESSROOM}));
  // The dress room's reply is followed by the new family's heroes.
  auto heroes = ReadFrame(fd);
  // This push has to be read before the one-way check below, or that check would receive it and
  // fail.
  ASSERT_TRUE(heroes);
  EXPECT_EQ(heroes->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyCharacterList));
  SendFrame(fd, NP::C2S::eNetSendPID::NtfyUserTypeSync, NP::C2S::sNetSend_NtfyUserTypeSyncT{});
  // A pass waits out the whole timeout, so it is 200 ms here and not the default 3 seconds.
  EXPECT_FALSE(ReadFrame(fd, 200)) << "a one-way request gets no reply";
  ::close(fd);

  // The reconnect is the next client.
  ASSERT_TRUE(set.game().frames().WaitForClientGone());
  fd = Connect(set.game().port());
  ASSERT_GE(fd, 0);
  SendFrame(fd, NP::C2S::eNetSendPID::Reconnect, NP::C2S::sNetSend_ReconnectT{});
  auto reconnected = ReadFrame(fd);
  ::close(fd);
  ASSERT_TRUE(reconnected);
  EXPECT_EQ(reconnected->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::Reconnect));
  EXPECT_EQ(set.game().frames().Accepted(), 2);

  std::vector<std::string> order;
  // Keeps the first word of each outcome. When there is no space, find returns npos and substr
  // takes the whole text. Both connections write to the same log, so the list shows the requests
  // of the two clients in order.
  for (const auto& e : set.log().Entries("game")) order.push_back(e.request + ":" + e.outcome.substr(0, e.outcome.find(' ')));
  EXPECT_EQ(order, (std::vector<std::string>{"Connect:#4", "BarrackInfo:#10", "BarrackInfo:#10",
                                             "NtfyUserTypeSync:taken", "Reconnect:#11"}));
}

}  // namespace

namespace {

// An unknown push in a reply's script leaves a note in the log and the rest of the step goes on.
// The field model's injections are stricter: there an unknown push keeps the set from starting.
TEST(FramePeerTest, PushesFollowTheReplyAndTheStepCanEndTheConnection) {
  auto scenario = Scenario::Parse(R"({"servers": {"game": {"Connect": [{
      "reply": {"Result": "SUCCESS", "Id": "10001"},
      "pushes": [{"push": "NtfyErrorMsg", "message": {"SendPid": 7, "Result": "NOT_FOUND_FAMILY"}},
                 {"push": "NtfyUnheardOf", "message": {}}],
      "after": "Close"}]}}})",
                                  "pushes");
  PeerSet set(scenario, RunFolder());
  int fd = Connect(set.game().port());
  ASSERT_GE(fd, 0);
  SendFrame(fd, NP::C2S::eNetSendPID::Connect, NP::C2S::sNetSend_ConnectT{});
  auto reply = ReadFrame(fd);
  auto push = ReadFrame(fd);
  // Nullopt may mean a closed connection or just a second of silence; the word "closed" in the log
  // below tells which it was.
  auto after = ReadFrame(fd, 1000);
  ::close(fd);
  ASSERT_TRUE(reply && push);
  EXPECT_EQ(reply->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::Connect));
  EXPECT_EQ(push->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyErrorMsg));
  auto error = NP::Decode<NP::C2S::sNetRecv_NtfyErrorMsg>(push->payload);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Result, VORN::eNetResultType::NOT_FOUND_FAMILY);
  EXPECT_FALSE(after) << "the unknown push is not sent and the connection ends";
  auto log = set.log().Entries("game");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].outcome.find("push NtfyUnheardOf unknown"), std::string::npos) << log[0].outcome;
  EXPECT_NE(log[0].outcome.find("closed"), std::string::npos) << log[0].outcome;
}

TEST(FramePeerTest, ACollectionRegistrationIsAnsweredWithTheCollectionListItScripts) {
  auto scenario = Scenario::Parse(R"({"servers": {"game": {"CollectionMonsterRegistAll": [{
      "reply": {"Result": "SUCCESS"},
      "pushes": [{"push": "NtfyCollectionList", "message": {"Data": [{"CollectionIdx": 401, "Data": [1, 1]}]}}]}]}}})",
                                  "collection");
  PeerSet set(scenario, RunFolder());
  int fd = Connect(set.game().port());
  ASSERT_GE(fd, 0);
  NP::C2S::sNetSend_CollectionMonsterRegistAllT all;
  all.IdxList = {9001, 9002};
  SendFrame(fd, NP::C2S::eNetSendPID::CollectionMonsterRegistAll, all);
  auto reply = ReadFrame(fd);
  auto push = ReadFrame(fd);
  ::close(fd);
  ASSERT_TRUE(reply && push);
  EXPECT_EQ(reply->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::CollectionMonsterRegistAll));
  EXPECT_EQ(push->pid, static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyCollectionList));
  auto list = NP::Decode<NP::C2S::sNetRecv_NtfyCollectionList>(push->payload);
  ASSERT_TRUE(list);
  // The first item is read next, so the size has to be settled before it.
  ASSERT_EQ(list->Data.size(), 1u);
  EXPECT_EQ(list->Data.Items()[0]->CollectionIdx, 401);
  auto log = set.log().Entries("game");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].request, "CollectionMonsterRegistAll");
  // Ordinary request fields are logged with their values, unlike the key in the CheckAuth test.
  EXPECT_NE(log[0].fields.find("9001"), std::string::npos) << log[0].fields;
}

// The field model's pushes timed from the map-load notice go out at their
// time, with no later request of the client to carry them.
TEST(FramePeerTest, PushesTimedFromTheMapLoadGoOutOnTheirOwn) {
  // In an injection "after" is a delay counted from the "load" event, while in a reply step it
  // names what happens to the connection.
  auto scenario = Scenario::Parse(R"({"servers": {"game": {"Connect": [{"reply": {"Result": "SUCCESS", "Id": "10001"}}]}},
      "field": {"game": {"map": 100, "heroes": [{"id": 1, "at": [0, 0, 0]}],
        "inject": [{"on": "load", "after": 0.3, "push": "NtfyInstanceChangeState", "message": {"State": "CLEAR"}}]}}})",
                                  "timed");
  PeerSet set(scenario, RunFolder());
  int fd = Connect(set.game().port());
  ASSERT_GE(fd, 0);
  SendFrame(fd, NP::C2S::eNetSendPID::Connect, NP::C2S::sNetSend_ConnectT{});
  ASSERT_TRUE(ReadFrame(fd));
  SendFrame(fd, NP::C2S::eNetSendPID::NtfyMapLoadComPlete, NP::C2S::sNetSend_NtfyMapLoadComPleteT{});
  std::optional<Frame> state;
  // Other pushes may arrive first and are skipped, up to four frames in all. One read that times
  // out ends the loop, so a push that never comes does not cost four full waits.
  for (int i = 0; i < 4 && !state; ++i) {
    auto f = ReadFrame(fd);
    if (!f) break;
    if (f->pid == static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyInstanceChangeState)) state = std::move(f);
  }
  ::close(fd);
  ASSERT_TRUE(state) << "the timed push never came";
  auto change = NP::Decode<NP::C2S::sNetRecv_NtfyInstanceChangeState>(state->payload);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->State, VORN::eNetInstanceState::CLEAR);
}

// A push the server could never send fails the set at its start, as the
// scenario's other faults do, rather than being dropped at its time unseen.
TEST(FramePeerTest, AnInjectionTheServerCannotSendStopsTheSetAtItsStart) {
  const struct {
    const char* name;
    const char* injection;
  } cases[] = {
      {"an unknown push", R"({"on": "load", "push": "NtfyNoSuchThing", "message": {}})"},
      {"a field its table lacks", R"({"on": "load", "push": "NtfyInstanceChangeState", "message": {"Nothing": 1}})"},
  };
  for (const auto& c : cases) {
    // Parse stays outside EXPECT_THROW, so a scenario text that failed to parse could not pass for
    // the expected refusal. The closing "]}}}" ends the inject list, the game object, the field
    // object and the document.
    auto scenario = Scenario::Parse(std::string(R"({"servers": {"game": {"Connect": [{"reply": {"Result": "SUCCESS", "Id": "10001"}}]}},
        "field": {"game": {"map": 100,
        "heroes": [{"id": 1, "at": [0, 0, 0]}], "inject": [)") + c.injection + "]}}}",
                                    "bad-injection");
    EXPECT_THROW({ PeerSet set(scenario, RunFolder()); }, std::exception) << c.name;
  }
}

// A frame's length is 16 bits: a payload that would wrap it is refused,
// saying why, rather than sent as a stream out of step.
TEST(FramePeerTest, AFrameWriterRefusesAPayloadPastSixtyFourKiBSayingSo) {
  // The 5-byte header counts towards the length: 65530 + 5 = 65535 is the largest 16-bit value,
  // while 65531 + 5 = 65536 would wrap to 0.
  const std::vector<uint8_t> fits(65530, 0x11), over(65531, 0x11);
  EXPECT_EQ(FrameServer::MakeFrame(1802, fits, 7).size(), 65535u);
  // The text of the error is checked as well as its type, so the exception is caught here by hand.
  try {
    FrameServer::MakeFrame(1802, over, 7);
    ADD_FAILURE() << "a 65,536-byte frame was made";
  } catch (const std::length_error& e) {
    EXPECT_NE(std::string(e.what()).find("65531 bytes does not fit a frame's 16-bit length"), std::string::npos)
        << e.what();
  }
}

}  // namespace
