#pragma once
// The side-server send pattern shared by every client: a request record is
// packed into a pooled builder, POSTed to the path named after its id, and
// the reply body, verified, is unpacked by the client's OnStub into the reply
// record of that same id. The server's form of SendFlatBuffers adds what is
// particular to it (popup kind, waiting window, quitting on a lost sign-in).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "messages/c2ls/Ids_generated.h"
#include "messages/c2qs/Ids_generated.h"
#include "messages/c2ars/Ids_generated.h"
#include "messages/c2au/Ids_generated.h"
#include "messages/c2wb/Ids_generated.h"
#include "messages/common/Codec.h"
#include "messages/common/NetList.h"
#include "messages/common/WebServerType_generated.h"
#include "net/http/BaseHttpClient.h"
#include "net/http/ByteBufferPool.h"
#include "net/http/PoolFlatBufferBuilder.h"

namespace VORN::NetPacket {

class HttpClient : public BaseHttpClient {
 public:
  static constexpr int32_t POOL_CAPACITY = 16;
  using Token = std::shared_ptr<const std::vector<uint8_t>>;

  HttpClient();
  ~HttpClient() override;

  // Every form returns at once. On success `onAction` gets the reply; a
  // failed exchange opens the popup (driven way) and then calls `onFail`
  // once with the failed result. Either may be empty.
  void SendFlatBuffers(C2LS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                       OnResult onFail = {});
  void SendFlatBuffers(C2QS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                       OnResult onFail = {});
  void SendFlatBuffers(C2ARS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                       OnResult onFail = {});
  void SendFlatBuffers(C2WB::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                       OnResult onFail = {});
  void SendFlatBuffers(C2AU::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                       OnResult onFail = {});

  // Reply decoding, one per server; this class answers null to each.
  virtual engine::Any OnStub(C2LS::eNetRecvPID pID, std::span<const uint8_t> bytes);
  virtual engine::Any OnStub(C2QS::eNetRecvPID pID, std::span<const uint8_t> bytes);
  virtual engine::Any OnStub(C2ARS::eNetRecvPID pID, std::span<const uint8_t> bytes);
  virtual engine::Any OnStub(C2WB::eNetRecvPID pID, std::span<const uint8_t> bytes);
  virtual engine::Any OnStub(C2AU::eNetRecvPID pID, std::span<const uint8_t> bytes);

  // The list itself is kept, not a copy; token-carrying requests send it.
  void SetToken(Token token) { _token = std::move(token); }
  const Token& GetToken() const { return _token; }

  const PoolFlatBufferBuilder& BuilderPool() const { return _pool; }
  // Exchanges of every client the player is waiting on; the waiting window
  // stays open while there is one.
  static int PlayerWaits();
  // Whether a game-server reply is awaited under the same window (the
  // network manager installs it): the last of these exchanges then hands the
  // window back instead of closing it.
  static void SetGameReplyAwaited(std::function<bool()> awaited);
  const ByteBufferPool& ReaderPool() const { return _bytebufferPool; }

 protected:
  struct ServerForm {
    Types::eWebServerType kind = Types::eWebServerType::NONE;
    // The player waits on the reply: the waiting window shows from the
    // exchange's first second to its end.
    bool playerWaits = false;
    bool failureToAction = false;  // the reply reaches onAction whatever its status
    bool quitOnClose = false;      // closing the popup quits the application
  };
  using Decoder = std::function<engine::Any(std::span<const uint8_t>)>;
  // `packed` is sent; `rented`, when given, is the pool's builder it was
  // packed in, given back after the caller's action (a failed exchange keeps
  // it: the pool makes another when it runs dry).
  void SendBytes(const ServerForm& form, std::string_view path, std::span<const uint8_t> packed,
                 std::unique_ptr<flatbuffers::FlatBufferBuilder> rented, Decoder decode, OnResult onAction,
                 OnResult onFail);

  // Sets a token-carrying field: the client's token, or absent while none.
  void ApplyToken(NetList<uint8_t>& field) const;

  // Step of every send: pack into a rented builder, send, give the builder
  // back after the caller's action.
  template <class Pid, class Record>
  void SendRecord(Pid pid, const Record& net, OnResult onAction, OnResult onFail) {
    auto builder = _pool.Rent();
    builder->Finish(Record::Pack(*builder, &net));
    const std::span<const uint8_t> packed(builder->GetBufferPointer(), builder->GetSize());
    SendBytes(FormOf(pid), PathOf(pid), packed, std::move(builder), DecoderOf(pid), std::move(onAction),
              std::move(onFail));
  }

  // Verifies the body in a pooled reader and unpacks it; null for an empty
  // body or one that does not verify.
  template <class Table>
  engine::Any DecodeReply(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    auto reader = _bytebufferPool.Rent();
    reader->Assign(bytes);
    engine::Any record;
    try {
      if (auto unpacked = UnPackVerified<Table>(reader->data(), reader->size())) {
        record = engine::Any(std::move(unpacked));
      } else {
        LogDecodeFailure(RecordTraits<Table>::FullName, bytes.size());
      }
    } catch (const std::exception&) {
      record = {};
    }
    _bytebufferPool.Return(std::move(reader));
    return record;
  }

  ByteBufferPool _bytebufferPool;
  PoolFlatBufferBuilder _pool{POOL_CAPACITY};
  Token _token;

 private:
  // What each server's sends have in common.
  static ServerForm FormOf(C2LS::eNetSendPID pID);
  static ServerForm FormOf(C2QS::eNetSendPID pID);
  static ServerForm FormOf(C2ARS::eNetSendPID pID);
  static ServerForm FormOf(C2WB::eNetSendPID pID);
  static ServerForm FormOf(C2AU::eNetSendPID pID);
  static std::string_view PathOf(C2LS::eNetSendPID pID) { return C2LS::EnumNameeNetSendPID(pID); }
  static std::string_view PathOf(C2QS::eNetSendPID pID) { return C2QS::EnumNameeNetSendPID(pID); }
  static std::string_view PathOf(C2ARS::eNetSendPID pID) { return C2ARS::EnumNameeNetSendPID(pID); }
  static std::string_view PathOf(C2WB::eNetSendPID pID) { return C2WB::EnumNameeNetSendPID(pID); }
  static std::string_view PathOf(C2AU::eNetSendPID pID) { return C2AU::EnumNameeNetSendPID(pID); }
  // The reply of the same id, decoded by OnStub.
  template <class Pid>
  Decoder DecoderOf(Pid pID) {
    return [this, pID](std::span<const uint8_t> bytes) { return OnStub(RecvOf(pID), bytes); };
  }
  static C2LS::eNetRecvPID RecvOf(C2LS::eNetSendPID pID) { return static_cast<C2LS::eNetRecvPID>(pID); }
  static C2QS::eNetRecvPID RecvOf(C2QS::eNetSendPID pID) { return static_cast<C2QS::eNetRecvPID>(pID); }
  static C2ARS::eNetRecvPID RecvOf(C2ARS::eNetSendPID pID) { return static_cast<C2ARS::eNetRecvPID>(pID); }
  static C2WB::eNetRecvPID RecvOf(C2WB::eNetSendPID pID) { return static_cast<C2WB::eNetRecvPID>(pID); }
  static C2AU::eNetRecvPID RecvOf(C2AU::eNetSendPID pID) { return static_cast<C2AU::eNetRecvPID>(pID); }

  struct SideExchange;
  void BeginPlayerWait();
  void EndPlayerWait();
  // An idle pooled exchange (held by the pool alone), or a new one, kept
  // while the pool has room.
  std::shared_ptr<SideExchange> RentExchange();
  static constexpr size_t kExchangePool = 64;
  std::vector<std::shared_ptr<SideExchange>> _exchanges;
};

}  // namespace VORN::NetPacket
