// Received bytes through the whole receive path: cut into frames (in chunks
// chosen by the input), descrambled, verified and dispatched to the push
// handlers and to reply completions that decode their records.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/FrameCutter.h"
#include "net/tcp/NetDecode.h"
#include "messages/c2s/FieldReaders.h"
#include "net/handlers/PushNull.h"
#include "net/tcp/NetTcpClient.h"

namespace {

using namespace VORN::NetPacket::C2S;

// Builds 255 distinct rows: i % 26 and i / 26 together identify i. Row 123 gets T, 4, B, 3, C
// after the prefix. The table is parsed once and then shared.
std::shared_ptr<const Arvelin::EncryptKeyTable> Keys() {
  static auto table = [] {
    std::string text;
    for (int i = 0; i < 255; ++i) {
      std::string k = "FZ";
      k += static_cast<char>('A' + i % 26);
      k += static_cast<char>('0' + (i / 26) % 10);
      k += static_cast<char>('A' + i / 100);
      k += static_cast<char>('0' + i % 10);
      k += static_cast<char>('A' + (i / 10) % 10);
      text += k + "\n";
    }
    return Arvelin::EncryptKeyTable::Parse(text);
  }();
  return table;
}

// The handlers use what they receive, such as a string's length, so that a bad record shows up
// when it is touched. The total itself is not checked.
class Sink : public VORN::TcpClientNtfyNull {
 public:
  size_t count = 0;
  void OnNtfyAdminCheatResultMsg(std::shared_ptr<sNetRecv_NtfyAdminCheatResultMsgT> p) override { count += p->Msg ? p->Msg->size() : 0; }
  void OnNtfyCharacterList(std::shared_ptr<sNetRecv_NtfyCharacterListT>) override { ++count; }
  void OnNtfyErrorMsg(std::shared_ptr<sNetRecv_NtfyErrorMsgT>) override { ++count; }
  // This push arrives as raw bytes instead of an unpacked record, so the in-place reader has to
  // run here.
  void OnNtfyMoveList(std::span<const uint8_t> p) override {
    count += ReadNtfyMoveList(p, [](const MoveValues&) {}).handed;
  }
  void OnNtfyUserKick(std::shared_ptr<sNetRecv_NtfyUserKickT> p) override { count += p->Contents ? p->Contents->size() : 0; }
};

// The using declaration makes OnStub callable from the test, which hands it frames directly
// without a connection.
class Client : public VORN::NetTcpClient {
 public:
  Client() : VORN::NetTcpClient(Keys()) {}
  using VORN::NetTcpClient::OnStub;
};

size_t g_decoded = 0;

// Decodes the payload at offset as the record chosen by kind; any kind other than 0 or 1 means
// MovePortal.
void Count(std::span<const uint8_t> frame, int offset, int kind) {
  switch (kind) {
    case 0:
      if (VORN::DecodePayload<sNetRecv_ItemEquip>(frame, offset)) ++g_decoded;
      break;
    case 1:
      if (VORN::DecodePayload<sNetRecv_Ping>(frame, offset)) ++g_decoded;
      break;
    default:
      if (VORN::DecodePayload<sNetRecv_MovePortal>(frame, offset)) ++g_decoded;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool quiet = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  // Sink and client outlive the run, so anything a run leaves in them could reach the next input.
  static Sink sink;
  static Client client;
  client.SetNetworkManager(&sink);
  client.RegisterStandingRecvPacketCallback(609, [](std::span<const uint8_t> f, int o) { Count(f, o, 0); });
  client.RegisterStandingRecvPacketCallback(60001, [](std::span<const uint8_t> f, int o) { Count(f, o, 1); });
  client.RegisterStandingRecvPacketCallback(108, [](std::span<const uint8_t> f, int o) { Count(f, o, 2); });
  // The same id also has a standing callback, so a 609 frame meets both kinds of registration.
  client.RegisterRecvPairPacketCallback(609, [](std::span<const uint8_t> f, int o) { Count(f, o, 0); });

  // Chunks of 1 to 64 bytes: a first byte of 200 gives 200 % 64 + 1 = 9, so frames get split
  // across Append calls.
  const size_t step = 1 + data[0] % 64;
  static Arvelin::FrameCutter cutter;
  // Drops a partial frame left by the previous input; without this a result would depend on
  // earlier runs.
  cutter.Clear();
  const uint8_t* p = data + 1;
  size_t left = size - 1;
  while (left > 0) {
    const size_t n = left < step ? left : step;
    const auto result = cutter.Append(std::span<const uint8_t>(p, n), [&](std::span<const uint8_t> bytes) {
      Arvelin::NetFrame frame(bytes);
      // Must come before Decrypt, whose length is the frame size minus the header size.
      if (frame.size() < Arvelin::NET_PACKET_HEADER_SIZE) return;
      // The header stays as received, since the key index is taken from it; the rest must be
      // decrypted before OnStub dispatches the frame.
      client.Decrypt(frame.keyIndex(), frame.mutableBytes(), Arvelin::NET_PACKET_HEADER_SIZE,
                     frame.size() - Arvelin::NET_PACKET_HEADER_SIZE);
      client.OnStub(frame);
    });
    // After a bad length the remaining bytes are not fed in.
    if (result == Arvelin::FrameCutter::Result::BadLength) break;
    p += n;
    left -= n;
  }
  // Clears the pending callbacks so that they do not carry over in the static client.
  client.ClearPending();
  return 0;
}
