#include "net/http/HttpClient.h"

#include "engine/web/WebRequest.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/tcp/NetServices.h"

namespace VORN::NetPacket {

namespace {

std::span<const uint8_t> Packed(flatbuffers::FlatBufferBuilder& builder) {
  return {builder.GetBufferPointer(), builder.GetSize()};
}

// A successful exchange whose reply gives no record: the caller gets null,
// with the reason as its error text and in the log.
std::string NoRecordReason(std::string_view path, const std::vector<uint8_t>& reply) {
  const std::string of = "the reply of " + std::string(path);
  const std::string why =
      reply.empty() ? of + " is empty" : of + " does not decode (" + std::to_string(reply.size()) + " bytes)";
  MyDebug::LogError(why);
  return why;
}

int g_playerWaits = 0;
// Outlives every manager that may clear it, even at exit.
std::function<bool()>& GameReplyAwaited() {
  static auto* awaited = new std::function<bool()>;
  return *awaited;
}

}  // namespace

int HttpClient::PlayerWaits() { return g_playerWaits; }

void HttpClient::SetGameReplyAwaited(std::function<bool()> awaited) { GameReplyAwaited() = std::move(awaited); }

void HttpClient::BeginPlayerWait() {
  // One window for every exchange in flight: opened by the first, closed by
  // the last. It outlasts the longest exchange, which closes it sooner.
  if (g_playerWaits++ == 0 && UI()) UI()->OpenWaitForReceive(false, false, static_cast<float>(RequestTimeLimit()));
}

void HttpClient::EndPlayerWait() {
  if (g_playerWaits == 0 || --g_playerWaits > 0 || !UI()) return;
  // A game reply still awaited keeps the window, in its own form: it hands
  // over to the reconnect window if that reply never comes.
  if (const auto& awaited = GameReplyAwaited(); awaited && awaited()) {
    UI()->OpenWindow(eNetWindow::UISystem_WaitForReceive);
  } else {
    UI()->CloseWindow(eNetWindow::UISystem_WaitForReceive);
  }
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

engine::Any HttpClient::OnStub(C2LS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2QS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2ARS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2WB::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2AU::eNetRecvPID, std::span<const uint8_t>) { return {}; }

HttpClient::ServerForm HttpClient::FormOf(C2LS::eNetSendPID pID) {
  ServerForm form;
  form.kind = Types::eWebServerType::LOGIN;
  // Sign-in holds the start screen; the client's error report is nobody's wait.
  form.playerWaits = pID != C2LS::eNetSendPID::LogClient;
  // A lost sign-in server leaves nothing to play: closing the popup quits.
  form.quitOnClose = pID == C2LS::eNetSendPID::Login || pID == C2LS::eNetSendPID::TestLogin;
  return form;
}

HttpClient::ServerForm HttpClient::FormOf(C2QS::eNetSendPID) {
  ServerForm form;
  form.kind = Types::eWebServerType::WORLD_QUEUE;
  form.playerWaits = true;  // the way into the world
  return form;
}

HttpClient::ServerForm HttpClient::FormOf(C2ARS::eNetSendPID) {
  ServerForm form;
  form.kind = Types::eWebServerType::ARENA;
  form.playerWaits = true;  // the arena's screens are made of its replies
  return form;
}

HttpClient::ServerForm HttpClient::FormOf(C2WB::eNetSendPID pID) {
  ServerForm form;
  form.kind = Types::eWebServerType::WEB;
  // The web token holds the start screen; the other web requests fill the
  // field in the background.
  form.playerWaits = pID == C2WB::eNetSendPID::Token;
  // The push subscription's caller judges the status itself.
  form.failureToAction = pID == C2WB::eNetSendPID::FcmSubscribe;
  return form;
}

HttpClient::ServerForm HttpClient::FormOf(C2AU::eNetSendPID) {
  ServerForm form;
  form.kind = Types::eWebServerType::AUCTION;
  form.playerWaits = true;
  return form;
}

void HttpClient::SendFlatBuffers(C2LS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  SendBytes(FormOf(pID), PathOf(pID), Packed(builder), nullptr, DecoderOf(pID), std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2QS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  SendBytes(FormOf(pID), PathOf(pID), Packed(builder), nullptr, DecoderOf(pID), std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2ARS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  SendBytes(FormOf(pID), PathOf(pID), Packed(builder), nullptr, DecoderOf(pID), std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2WB::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  SendBytes(FormOf(pID), PathOf(pID), Packed(builder), nullptr, DecoderOf(pID), std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2AU::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  SendBytes(FormOf(pID), PathOf(pID), Packed(builder), nullptr, DecoderOf(pID), std::move(onAction), std::move(onFail));
}

void HttpClient::ApplyToken(NetList<uint8_t>& field) const {
  if (_token) {
    field = *_token;
  } else {
    field.SetNull();
  }
}

// The driven way's exchange: the caller's callbacks and the server's form
// until its end, then nothing, so an idle one in the pool holds no capture.
struct HttpClient::SideExchange final : Exchange {
  HttpClient* client = nullptr;
  std::weak_ptr<int> alive;
  ServerForm form;
  Decoder decode;
  OnResult onAction, onFail;
  std::unique_ptr<flatbuffers::FlatBufferBuilder> rented;

  void End(const std::string& url, int32_t resultKind, int32_t status, const std::string& error,
           std::optional<std::vector<uint8_t>> reply) override {
    // Taken out first: whatever the callbacks do, the record comes back empty.
    auto decodeNow = std::move(decode);
    auto action = std::move(onAction);
    auto fail = std::move(onFail);
    auto builder = std::move(rented);
    decode = nullptr;
    onAction = nullptr;
    onFail = nullptr;
    if (alive.expired()) {
      DropWait();
      return;
    }
    HttpClient& c = *client;
    EndWait();
    // A 200 whose body did not arrive whole (cut off, oversized) failed too.
    const bool failed = status != 200 || resultKind != static_cast<int32_t>(engine::WebRequestResult::Success);
    if (failed && !form.failureToAction) {
      MyDebug::LogError("Request " + path + " failed (" + std::to_string(resultKind) + ":" + std::to_string(status) +
                        ") " + error);
      if (c.UI()) {
        std::function<void()> onClose;
        if (form.quitOnClose && status == 502) onClose = [] { Arvelin::Utils::App::QuitPlayer(); };
        c.UI()->OpenUIPopUp_WebServerDisconnect(url, form.kind, resultKind, status, error, std::move(onClose));
      }
      if (fail) fail(PPResult(status, error, {}));
      return;
    }
    auto record = reply ? decodeNow(*reply) : engine::Any();
    const std::string why = reply && record.IsNull() ? NoRecordReason(path, *reply) : error;
    if (action) action(PPResult(status, why, std::move(record)));
    if (builder && !alive.expired()) c._pool.Return(std::move(builder));
  }

  void Abandon() override {
    decode = nullptr;
    onAction = nullptr;
    onFail = nullptr;
    rented.reset();
    if (alive.expired()) {
      DropWait();
    } else {
      EndWait();
    }
  }

  bool waiting = false;  // counted among the player's waits
  void EndWait() {
    if (!waiting) return;
    waiting = false;
    client->EndPlayerWait();
  }
  // The client went: the count goes down, its window is no longer its own.
  void DropWait() {
    if (!waiting) return;
    waiting = false;
    if (g_playerWaits > 0) --g_playerWaits;
  }
};

std::shared_ptr<HttpClient::SideExchange> HttpClient::RentExchange() {
  for (const auto& e : _exchanges) {
    if (e.use_count() == 1) return e;
  }
  auto made = std::make_shared<SideExchange>();
  if (_exchanges.size() < kExchangePool) {
    if (_exchanges.capacity() == 0) _exchanges.reserve(kExchangePool);
    _exchanges.push_back(made);
  }
  return made;
}

void HttpClient::SendBytes(const ServerForm& form, std::string_view path, std::span<const uint8_t> packed,
                           std::unique_ptr<flatbuffers::FlatBufferBuilder> rented, Decoder decode, OnResult onAction,
                           OnResult onFail) {
  if (!Address()) {
    // A caller's slip, not the server's: no tries, no popup.
    MyDebug::LogError("side-server request before its address was set: " + std::string(path));
    if (onFail) onFail(PPResult(0, std::string("no server address"), {}));
    return;
  }
  if (!HasDriver()) {
    // Tools and tests: one try, its callbacks in the request's completion.
    auto held = std::make_shared<std::unique_ptr<flatbuffers::FlatBufferBuilder>>(std::move(rented));
    Post(
        std::string(path), std::vector<uint8_t>(packed.begin(), packed.end()),
        [this, held, path = std::string(path), decode, onAction](int32_t status, const std::string& reason,
                                                                 std::vector<uint8_t> reply) {
          auto record = decode(reply);
          std::string error = record.IsNull() ? NoRecordReason(path, reply) : reason;
          if (onAction) onAction(PPResult(status, std::move(error), std::move(record)));
          if (*held) _pool.Return(std::move(*held));
        },
        [onFail](int32_t status, const std::string& error) {
          if (onFail) onFail(PPResult(status, error, {}));
        });
    return;
  }
  std::shared_ptr<SideExchange> exchange = RentExchange();
  if (form.playerWaits) {
    BeginPlayerWait();
    exchange->waiting = true;
  }
  exchange->client = this;
  exchange->alive = AliveToken();
  exchange->form = form;
  exchange->path.assign(path);
  exchange->bytes.assign(packed.begin(), packed.end());
  exchange->decode = std::move(decode);
  exchange->onAction = std::move(onAction);
  exchange->onFail = std::move(onFail);
  exchange->rented = std::move(rented);
  if (!StartCoPost(exchange)) {
    OnResult fail = std::move(exchange->onFail);
    exchange->decode = nullptr;
    exchange->onAction = nullptr;
    exchange->onFail = nullptr;
    exchange->rented.reset();
    MyDebug::LogError("side-server request without its driving object: " + std::string(path));
    exchange->EndWait();
    if (fail) fail(PPResult(0, std::string("no driving object"), {}));
  }
}

}  // namespace VORN::NetPacket
