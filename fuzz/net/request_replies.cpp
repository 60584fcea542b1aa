// Any bytes under the reply id of any generated request, through the
// completion that request registers and the connection's dispatch: verified
// first, so the caller gets a record or nothing. The Move reply goes through
// its in-place reader, as the Move request's completion does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/FieldReaders.h"
#include "net/requests/GameRequestRecords.h"
#include "net/requests/GameRequestRows.h"
#include "net/tcp/NetworkManagerSend.h"

namespace {

using namespace VORN::NetPacket::C2S;

class Client : public VORN::NetTcpClient {
 public:
  using VORN::NetTcpClient::OnStub;
};

size_t g_seen = 0;

struct Completion {
  uint16_t replyId;
  VORN::RecvCompletion (*make)();
};

// Walks the record the caller would get, as a caller's log line does.
template <class Record>
void Touch(const std::shared_ptr<Record>& r) {
  std::string text;
  AppendLogText(text, *r);
  g_seen += text.size();
}

#define VORN_FUZZ_PAIRED(Name, Reply, Fields)                                          \
  Completion{static_cast<uint16_t>(eNetRecvPID::Reply), [] {                           \
               return VORN::PairedCompletion<sNetRecv_##Reply>(                        \
                   [](std::shared_ptr<sNetRecv_##Reply##T> r) { Touch(r); });          \
             }},

const std::vector<Completion>& Completions() {
  static const std::vector<Completion> all = {VORN_GAME_PAIRED_REQUESTS(VORN_FUZZ_PAIRED)};
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 2) return 0;
  const auto& all = Completions();
  const size_t pick = (static_cast<size_t>(data[0]) << 8 | data[1]) % (all.size() + 1);
  const size_t payload = size - 2;
  if (payload + Arvelin::NET_PACKET_HEADER_SIZE > 0xFFFF) return 0;
  std::vector<uint8_t> bytes(Arvelin::NET_PACKET_HEADER_SIZE + payload);
  const uint16_t replyId = pick < all.size() ? all[pick].replyId : static_cast<uint16_t>(eNetRecvPID::Move);
  Arvelin::WriteU16(bytes.data(), static_cast<uint16_t>(bytes.size()));
  Arvelin::WriteU16(bytes.data() + 2, replyId);
  if (payload) std::memcpy(bytes.data() + Arvelin::NET_PACKET_HEADER_SIZE, data + 2, payload);
  Arvelin::NetFrame frame(bytes);

  static Client client;
  if (pick < all.size()) {
    client.RegisterRecvPairPacketCallback(replyId, all[pick].make());
  } else {
    client.RegisterRecvPairPacketCallback(replyId, [](std::span<const uint8_t> f, int offset) {
      ReadMoveReply(Arvelin::PayloadOf(f, offset), [](const MoveCorrection& m) { g_seen += static_cast<size_t>(m.ActorId); });
    });
  }
  client.OnStub(frame);
  client.ClearPending();
  return 0;
}
