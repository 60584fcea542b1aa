#include "net/http/HttpClient.h"

#include "engine/web/WebRequest.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/tcp/NetServices.h"

namespace VORN::NetPacket {

namespace {

std::vector<uint8_t> FinishedBytes(flatbuffers::FlatBufferBuilder& builder) {
  const uint8_t* head = builder.GetBufferPointer();
  return {head, head + builder.GetSize()};
}

// A successful exchange whose reply gives no record: the caller gets null,
// with the reason as its error text and in the log.
std::string NoRecordReason(const std::string& path, const std::vector<uint8_t>& reply) {
  const std::string why = reply.empty() ? "the reply of " + path + " is empty"
                                        : "the reply of " + path + " does not decode (" +
                                              std::to_string(reply.size()) + " bytes)";
  MyDebug::LogError(why);
  return why;
}

}  // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

engine::Any HttpClient::OnStub(C2LS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2QS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2ARS::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2WB::eNetRecvPID, std::span<const uint8_t>) { return {}; }
engine::Any HttpClient::OnStub(C2AU::eNetRecvPID, std::span<const uint8_t>) { return {}; }

void HttpClient::SendFlatBuffers(C2LS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  ServerForm form;
  form.kind = Types::eWebServerType::LOGIN;
  // A lost sign-in server leaves nothing to play: closing the popup quits.
  form.quitOnClose = pID == C2LS::eNetSendPID::Login || pID == C2LS::eNetSendPID::TestLogin;
  SendBytes(form, C2LS::EnumNameeNetSendPID(pID), FinishedBytes(builder),
            [this, pID](std::span<const uint8_t> bytes) {
              return OnStub(static_cast<C2LS::eNetRecvPID>(pID), bytes);
            },
            std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2QS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  ServerForm form;
  form.kind = Types::eWebServerType::WORLD_QUEUE;
  SendBytes(form, C2QS::EnumNameeNetSendPID(pID), FinishedBytes(builder),
            [this, pID](std::span<const uint8_t> bytes) {
              return OnStub(static_cast<C2QS::eNetRecvPID>(pID), bytes);
            },
            std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2ARS::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  ServerForm form;
  form.kind = Types::eWebServerType::ARENA;
  SendBytes(form, C2ARS::EnumNameeNetSendPID(pID), FinishedBytes(builder),
            [this, pID](std::span<const uint8_t> bytes) {
              return OnStub(static_cast<C2ARS::eNetRecvPID>(pID), bytes);
            },
            std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2WB::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  ServerForm form;
  form.kind = Types::eWebServerType::WEB;
  // The push subscription's caller judges the status itself.
  form.failureToAction = pID == C2WB::eNetSendPID::FcmSubscribe;
  SendBytes(form, C2WB::EnumNameeNetSendPID(pID), FinishedBytes(builder),
            [this, pID](std::span<const uint8_t> bytes) {
              return OnStub(static_cast<C2WB::eNetRecvPID>(pID), bytes);
            },
            std::move(onAction), std::move(onFail));
}

void HttpClient::SendFlatBuffers(C2AU::eNetSendPID pID, flatbuffers::FlatBufferBuilder& builder, OnResult onAction,
                                 OnResult onFail) {
  ServerForm form;
  form.kind = Types::eWebServerType::AUCTION;
  form.waitWindow = true;
  SendBytes(form, C2AU::EnumNameeNetSendPID(pID), FinishedBytes(builder),
            [this, pID](std::span<const uint8_t> bytes) {
              return OnStub(static_cast<C2AU::eNetRecvPID>(pID), bytes);
            },
            std::move(onAction), std::move(onFail));
}

void HttpClient::ApplyToken(NetList<uint8_t>& field) const {
  if (_token) {
    field = *_token;
  } else {
    field.SetNull();
  }
}

void HttpClient::SendBytes(const ServerForm& form, std::string path, std::vector<uint8_t> body, Decoder decode,
                           OnResult onAction, OnResult onFail) {
  if (!Address()) {
    // A caller's slip, not the server's: no tries, no popup.
    MyDebug::LogError("side-server request before its address was set: " + path);
    if (onFail) onFail(PPResult(0, std::string("no server address"), {}));
    return;
  }
  if (!HasDriver()) {
    Post(
        path, std::move(body),
        [path, decode, onAction](int32_t status, const std::string& reason, std::vector<uint8_t> reply) {
          auto record = decode(reply);
          std::string error = record.IsNull() ? NoRecordReason(path, reply) : reason;
          if (onAction) onAction(PPResult(status, std::move(error), std::move(record)));
        },
        [onFail](int32_t status, const std::string& error) {
          if (onFail) onFail(PPResult(status, error, {}));
        });
    return;
  }
  if (form.waitWindow && UI()) UI()->OpenWaitForReceive(false, false, 5.0f);
  // onFail is copied: a routine that cannot start calls it below.
  auto done = [this, alive = AliveToken(), form, path, decode = std::move(decode), onAction = std::move(onAction), onFail](
                  const std::string& url, int32_t resultKind, int32_t status, const std::string& error,
                  std::optional<std::vector<uint8_t>> reply) {
    if (alive.expired()) return;
    if (form.waitWindow && UI()) UI()->CloseWindow(eNetWindow::UISystem_WaitForReceive);
    // A 200 whose body did not arrive whole (cut off, oversized) failed too.
    const bool failed = status != 200 || resultKind != static_cast<int32_t>(engine::WebRequestResult::Success);
    if (failed && !form.failureToAction) {
      MyDebug::LogError("Request " + path + " failed (" + std::to_string(resultKind) + ":" + std::to_string(status) +
                        ") " + error);
      if (UI()) {
        std::function<void()> onClose;
        if (form.quitOnClose && status == 502) onClose = [] { Arvelin::Utils::App::QuitPlayer(); };
        UI()->OpenUIPopUp_WebServerDisconnect(url, form.kind, resultKind, status, error, std::move(onClose));
      }
      if (onFail) onFail(PPResult(status, error, {}));
      return;
    }
    auto record = reply ? decode(*reply) : engine::Any();
    const std::string why = reply && record.IsNull() ? NoRecordReason(path, *reply) : error;
    if (onAction) onAction(PPResult(status, why, std::move(record)));
  };
  if (!StartCoPost(path, std::move(body), std::move(done))) {
    MyDebug::LogError("side-server request without its driving object: " + path);
    if (form.waitWindow && UI()) UI()->CloseWindow(eNetWindow::UISystem_WaitForReceive);
    if (onFail) onFail(PPResult(0, std::string("no driving object"), {}));
  }
}

}  // namespace VORN::NetPacket
