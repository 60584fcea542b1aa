#pragma once

// What every web server message shares: the reply decoder (id and body to
// the verified, unpacked reply record, or the reason there is none), the
// request's path, and the Token field that 26 of the 48 requests carry.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "messages/c2wb/Ids_generated.h"

namespace VORN::NetPacket::C2WB {

// Why a reply body gave no record. A reply without a record is a failed
// request, never one that is still pending.
enum class eNoRecord : uint8_t {
  None,                // a record was read
  EmptyBody,           // a reply of zero bytes
  NoReplyTable,        // NONE, or an id the web server does not have
  FailedVerification,  // the body is not a readable reply of that id
};

const char* NoRecordText(eNoRecord reason);

struct DecodedReply {
  // std::shared_ptr<sNetRecv_<Name>T> of the id; null without a record.
  engine::Any record;
  eNoRecord noRecord = eNoRecord::None;

  explicit operator bool() const { return noRecord == eNoRecord::None; }
};

// Verifies the body (in an aligned copy) as the reply table of `id` and
// unpacks it; the record holds copies of everything it read.
DecodedReply DecodeReply(eNetRecvPID id, std::span<const uint8_t> body);

// The request's path after the web server's base address: the id's member
// name. nullopt for NONE and for ids the web server does not have.
std::optional<std::string_view> RequestPath(eNetSendPID id);

// Whether the request table of `id` has a Token field; false for unknown ids.
bool CarriesToken(eNetSendPID id);

// A request object record with a Token field.
template <class Request>
concept TokenCarrier = requires(Request& r) { r.Token.SetNull(); };

// The web client's one token step: a carrier's Token becomes the stored
// token, or stays absent while none is held (`token` null); a request
// without the field is left as it is. An empty stored token is sent as a
// present, empty vector.
template <class Request>
void SetRequestToken(Request& request, const std::vector<uint8_t>* token) {
  if constexpr (TokenCarrier<Request>) {
    if (token != nullptr) {
      request.Token = *token;
    } else {
      request.Token.SetNull();
    }
  }
}

}  // namespace VORN::NetPacket::C2WB
