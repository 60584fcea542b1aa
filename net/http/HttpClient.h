#pragma once
// The side-server send pattern shared by every client: a request record is
// packed into a pooled builder, POSTed to the path named after its id, and
// the reply body, verified, is unpacked by the client's OnStub into the reply
// record of that same id. The server's form of SendFlatBuffers adds what is
// particular to it (popup kind, waiting window, quitting on a lost sign-in).
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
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
  const ByteBufferPool& ReaderPool() const { return _bytebufferPool; }

 protected:
  struct ServerForm {
    Types::eWebServerType kind = Types::eWebServerType::NONE;
    bool waitWindow = false;       // the auction server's waiting window
    bool failureToAction = false;  // the reply reaches onAction whatever its status
    bool quitOnClose = false;      // closing the popup quits the application
  };
  using Decoder = std::function<engine::Any(std::span<const uint8_t>)>;
  void SendBytes(const ServerForm& form, std::string path, std::vector<uint8_t> body, Decoder decode,
                 OnResult onAction, OnResult onFail);

  // Sets a token-carrying field: the client's token, or absent while none.
  void ApplyToken(NetList<uint8_t>& field) const;

  // Step of every send: pack into a rented builder, send, give the builder
  // back after the caller's action. A failed exchange keeps it (the pool
  // makes another when it runs dry).
  template <class Pid, class Record>
  void SendRecord(Pid pid, const Record& net, OnResult onAction, OnResult onFail) {
    auto builder = _pool.Rent();
    builder->Finish(Record::Pack(*builder, &net));
    flatbuffers::FlatBufferBuilder& fbb = *builder;
    auto held = std::make_shared<std::unique_ptr<flatbuffers::FlatBufferBuilder>>(std::move(builder));
    SendFlatBuffers(
        pid, fbb,
        [this, held, onAction = std::move(onAction)](const PPResult& result) {
          if (onAction) onAction(result);
          _pool.Return(std::move(*held));
        },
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
};

}  // namespace VORN::NetPacket
