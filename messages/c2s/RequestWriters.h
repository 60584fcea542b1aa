#pragma once
// Requests laid out by hand in the shared request builder, byte for byte as
// their Pack writes them, for the sends made often. Found by the request
// send path for the records named here; false when the writer leaves the
// request to Pack (a list too long for its fixed room).
namespace VORN::NetPacket {
class RequestBuilder;
}

namespace VORN::NetPacket::C2S {

struct sNetSend_ItemEquipT;
struct sNetSend_ItemUnEquipT;
struct sNetSend_ItemSwapT;

bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemEquipT& record);
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemUnEquipT& record);
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemSwapT& record);

}  // namespace VORN::NetPacket::C2S
