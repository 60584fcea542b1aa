// Arbitrary bytes as the messages that are read in place. The readers must
// never read outside the bytes, and whatever the whole-buffer verifier
// accepts they must read to its end, agreeing with the unpacked record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);

  std::vector<int32_t> moved;
  const ListRead moves = ReadNtfyMoveList(bytes, [&](const MoveValues& m) { moved.push_back(m.ActorId); });
  if (const auto rec = Decode<sNetRecv_NtfyMoveList>(bytes)) {
    std::vector<int32_t> want;
    for (const auto& e : rec->List) {
      if (e->Pos) want.push_back(e->ActorId);
    }
    Check(moves.outcome == ReadOutcome::Read && moved == want);
  }

  std::vector<int32_t> gone;
  const ListRead ids = ReadNtfyDisappearList(bytes, [&](int32_t id) { gone.push_back(id); });
  if (const auto rec = Decode<sNetRecv_NtfyDisappearList>(bytes)) {
    Check(ids.outcome == ReadOutcome::Read && gone == rec->DisappearList.Items());
  }

  size_t corrections = 0;
  const ListRead reply = ReadMoveReply(bytes, [&](const MoveCorrection&) { ++corrections; });
  if (const auto rec = Decode<sNetRecv_Move>(bytes)) {
    size_t want = 0;
    for (const auto& e : rec->List) want += e->Pos ? 1 : 0;
    Check(reply.outcome == ReadOutcome::Read && corrections == want);
  }

  MoveValues m;
  const ReadOutcome one = ReadNtfyMove(bytes, m);
  if (const auto rec = Decode<sNetRecv_NtfyMove>(bytes)) {
    Check(one == (rec->Pos ? ReadOutcome::Read : ReadOutcome::Skipped));
    if (one == ReadOutcome::Read) Check(m.ActorId == rec->ActorId && (m.CastingSkillInfo != nullptr) == (rec->CastingSkillInfo != nullptr));
  } else {
    Check(one == ReadOutcome::Rejected);
  }

  DisappearValues d;
  const ReadOutcome left = ReadNtfyDisappear(bytes, d);
  Check((left == ReadOutcome::Read) == (Decode<sNetRecv_NtfyDisappear>(bytes) != nullptr));
  return 0;
}
