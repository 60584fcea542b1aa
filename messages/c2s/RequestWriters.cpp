#include "messages/c2s/RequestWriters.h"

#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/FlatWriter.h"

namespace VORN::NetPacket::C2S {

namespace {

// Lists longer than this go through Pack: the room is claimed up front.
constexpr size_t kWrittenUidsMax = 512;

// A hero's uid and a list of item uids: equip, take off, swap.
template <class Record>
bool WriteHeroItems(RequestBuilder& builder, const Record& record) {
  const size_t n = record.ItemUid.size();
  if (n > kWrittenUidsMax) return false;
  const size_t room = 64 + 8 * n;
  FlatWriter::Scratch scratch;
  FlatWriter w(builder.Claim(room), room, scratch);
  uint32_t items = 0;
  if (!record.ItemUid.IsNull()) items = w.Vector(record.ItemUid.Items().data(), n);
  const uint32_t start = w.StartTable();
  w.Add<uint64_t>(0, record.CharUid, 0);
  w.AddOffset(1, items);
  w.Finish(w.EndTable(start));
  if (w.Failed()) {
    builder.Clear();
    return false;
  }
  builder.Commit(w, room);
  return true;
}

}  // namespace

bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemEquipT& record) { return WriteHeroItems(builder, record); }
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemUnEquipT& record) { return WriteHeroItems(builder, record); }
bool WriteRequest(RequestBuilder& builder, const sNetSend_ItemSwapT& record) { return WriteHeroItems(builder, record); }

}  // namespace VORN::NetPacket::C2S
