#include "messages/c2s/RequestWriters.h"

#include <cstring>

#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/RequestBuilder.h"

namespace VORN::NetPacket::C2S {

namespace {

// Lists longer than this go through Pack: the room is claimed up front.
constexpr size_t kWrittenUidsMax = 512;
// Past the list: its length, the table (padding, hero uid, list offset,
// vtable offset), a vtable of up to 8 bytes, padding and the root offset.
constexpr size_t kHeroItemsRoom = 48;

// A hero's uid and a list of item uids (equip, take off, swap), laid out as
// the builder lays out the record's Pack: the list (8-byte elements, so the
// buffer is 8-aligned), then the table with the uid (left out when 0) and
// the list (left out when null), then the root offset. The state is kept in
// locals (stores into the message alias anything whose address is known).
template <class Record>
bool WriteHeroItems(RequestBuilder& builder, const Record& record) {
  const size_t n = record.ItemUid.size();
  if (n > kWrittenUidsMax) return false;
  const size_t room = kHeroItemsRoom + 8 * n;
  uint8_t* const end = builder.Claim(room) + room;
  uint32_t size = 0;
  const auto pad = [&](uint32_t bytes) {
    size += bytes;
    std::memset(end - size, 0, bytes);
  };
  const auto put = [&](const auto& v) {
    size += sizeof v;
    std::memcpy(end - size, &v, sizeof v);
    return size;
  };
  const bool hasList = !record.ItemUid.IsNull();
  uint32_t list = 0;
  if (hasList) {
    if (n != 0) {
      size = static_cast<uint32_t>(8 * n);
      std::memcpy(end - size, record.ItemUid.Items().data(), 8 * n);
    }
    list = put(static_cast<uint32_t>(n));
  }
  const uint32_t start = size;
  uint32_t uidAt = 0, listAt = 0;
  if (record.CharUid != 0) {
    if (size % 8 != 0) pad(4);
    uidAt = put(static_cast<uint64_t>(record.CharUid));
  }
  if (hasList) listAt = put(size - list + 4);
  const uint32_t loc = size + 4;
  const uint32_t bytes = hasList ? 8 : uidAt ? 6 : 4;
  const uint16_t words[4] = {static_cast<uint16_t>(bytes), static_cast<uint16_t>(loc - start),
                             static_cast<uint16_t>(uidAt ? loc - uidAt : 0), static_cast<uint16_t>(listAt ? loc - listAt : 0)};
  const int32_t soffset = static_cast<int32_t>(bytes);  // the vtable lies just before the table
  put(soffset);
  size += bytes;
  std::memcpy(end - size, words, bytes);
  // Any 8-byte element makes the whole buffer 8-aligned.
  const uint32_t minalign = (hasList && n != 0) || uidAt ? 8 : 4;
  if ((size + 4) % minalign != 0) pad(minalign - (size + 4) % minalign);
  put(size - loc + 4);
  builder.Commit(size, room, minalign);
  return true;
}

}  // namespace

bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemEquipT& record) { return WriteHeroItems(builder, record); }
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemUnEquipT& record) { return WriteHeroItems(builder, record); }
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemSwapT& record) { return WriteHeroItems(builder, record); }

}  // namespace VORN::NetPacket::C2S
