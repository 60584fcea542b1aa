// Arbitrary bytes as the messages that are read in place. The readers must
// never read outside the bytes, and whatever the whole-buffer verifier
// accepts they must read to its end, agreeing with the unpacked record; the
// move list and the batch read to the end only what it accepts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

namespace {
// Traps rather than asserts, so a broken expectation stops the run in every build, also where
// assert is compiled out.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Counts what the batch reader hands on.
struct CountingBatch final : PacketInfoSink {
  // Each override adds one whatever it is given, so this is the number of calls the reader made
  // and says nothing of their order or content.
  size_t handed = 0;
  void UpdateHp(const VORN::NetPacket::sNetUpdateHpInfoT&) override { ++handed; }
  void UpdateSp(const VORN::NetPacket::sNetUpdateSpInfoT&) override { ++handed; }
  void UpdateBuff(const VORN::NetPacket::sNetUpdateBuffInfoT&) override { ++handed; }
  void SummonSuicide(const VORN::NetPacket::sNetSummonSuicideInfoT&) override { ++handed; }
  void Move(const MoveValues&) override { ++handed; }
  // Takes a pointer and counts the call even if it is null, which is why the expected count below
  // adds one for APPEAR without looking at the entry's content.
  void Appear(const VORN::NetPacket::sNetAppearInfoT*) override { ++handed; }
  void Disappear(const DisappearValues&) override { ++handed; }
  void CastingSkill(const VORN::NetPacket::sNetCastingSkillInfoT&) override { ++handed; }
  void CastSkill(const VORN::NetPacket::sNetCastSkillInfoT&) override { ++handed; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs on the first call only, so the sink is set once per process and
  // refused inputs do not flood the log.
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);

  std::vector<int32_t> moved;
  // Keeps the ids in the order they are handed on, so the comparison below catches a swapped, lost
  // or repeated entry and not just a wrong count.
  const ListRead moves = ReadNtfyMoveList(bytes, [&](const MoveValues& m) { moved.push_back(m.ActorId); });
  const auto moveRecord = Decode<sNetRecv_NtfyMoveList>(bytes);
  // Holds in both directions: bytes that decode must be read to the end, and bytes that do not
  // decode must give another outcome.
  Check((moves.outcome == ReadOutcome::Read) == (moveRecord != nullptr));
  if (const auto& rec = moveRecord) {
    std::vector<int32_t> want;
    for (const auto& e : rec->List) {
      // An entry without Pos is not handed on. Ids 7, 8 and 9 with no Pos on 8 must give 7, 9.
      if (e->Pos) want.push_back(e->ActorId);
    }
    Check(moves.outcome == ReadOutcome::Read && moved == want);
  }

  // The batch reader walks to the end exactly when the whole-buffer
  // verifier accepts the bytes, and hands on what the record holds.
  CountingBatch batch;
  const ListRead entries = ReadNtfyPacketInfo(bytes, batch);
  const auto batchRecord = Decode<sNetRecv_NtfyPacketInfo>(bytes);
  Check((entries.outcome == ReadOutcome::Read) == (batchRecord != nullptr));
  if (batchRecord) {
    size_t want = 0;
    for (const auto& e : batchRecord->List) {
      if (!e) continue;
      switch (e->RecvPid) {
        // The comparison binds tighter than the addition, so each such case adds 1 if the part
        // named by RecvPid is present and 0 if not. A part present under another RecvPid does not
        // count.
        case VORN::eNetPacketInfoType::UPDATE_HP: want += e->UpdateHp != nullptr; break;
        case VORN::eNetPacketInfoType::UPDATE_SP: want += e->UpdateSp != nullptr; break;
        case VORN::eNetPacketInfoType::UPDATE_BUFF: want += e->UpdateBuff != nullptr; break;
        case VORN::eNetPacketInfoType::SUMMON_SUICIDE: want += e->SummonSuicide != nullptr; break;
        // A move needs its Pos as well, the same rule as in the move list above.
        case VORN::eNetPacketInfoType::MOVE: want += e->Move != nullptr && e->Move->Pos != nullptr; break;
        case VORN::eNetPacketInfoType::APPEAR: ++want; break;
        case VORN::eNetPacketInfoType::DISAPPEAR: want += e->Disappear != nullptr; break;
        case VORN::eNetPacketInfoType::CASTING_SKILL: want += e->CastingSkill != nullptr; break;
        case VORN::eNetPacketInfoType::CAST_SKILL: want += e->CastSkill != nullptr; break;
        // A kind not listed here must reach no sink method; a reader that starts handing on a new
        // kind needs a case here too.
        default: break;
      }
    }
    // The reader's own tally must match the calls the sink really got, besides matching the
    // record.
    Check(batch.handed == want && entries.handed == want);
  }

  size_t appeared = 0;
  const ListRead appears = ReadNtfyAppearList(bytes, [&](const auto&, const auto&) { ++appeared; });
  const auto appearRecord = Decode<sNetRecv_NtfyAppearList>(bytes);
  Check((appears.outcome == ReadOutcome::Read) == (appearRecord != nullptr));
  if (appearRecord) {
    size_t want = 0;
    for (const auto& e : appearRecord->AppearList) want += e && e->ActorInfo;
    Check(appeared == want);
  }
  // Read a few entries at a time, as a burst is: the same entries, each once.
  if (appears.outcome == ReadOutcome::Read) {
    size_t sliced = 0;
    // Starts at entry 0 and takes up to three at a time. Seven entries with none skipped move the
    // start to 3, 6 and then 7, where nothing is left.
    ListSlice slice{0, 3};
    for (;;) {
      const ListRead part = ReadNtfyAppearList(bytes, slice, [&](const auto&, const auto&) { ++sliced; });
      Check(part.outcome == ReadOutcome::Read);
      // Skipped entries must count too, or the next part would start too early and hand some
      // entries on twice. The loop ends only if each part that leaves entries behind has moved
      // past at least one.
      slice.from += part.handed + part.skipped;
      if (part.left == 0) break;
    }
    Check(sliced == appeared && slice.from == appears.handed + appears.skipped);
  }

  std::vector<int32_t> gone;
  const ListRead ids = ReadNtfyDisappearList(bytes, [&](int32_t id) { gone.push_back(id); });
  // Checked one way only: bytes that decode must be read whole with the same ids in the same
  // order, while nothing is asked of the reader when they do not decode. The move reply below is
  // treated alike.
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
    // A single move has three outcomes: Read with a Pos, Skipped for a valid record without one,
    // and Rejected when the bytes do not decode.
    Check(one == (rec->Pos ? ReadOutcome::Read : ReadOutcome::Skipped));
    // The values are compared only after Read; for CastingSkillInfo just its presence is compared,
    // not its content.
    if (one == ReadOutcome::Read) Check(m.ActorId == rec->ActorId && (m.CastingSkillInfo != nullptr) == (rec->CastingSkillInfo != nullptr));
  } else {
    Check(one == ReadOutcome::Rejected);
  }

  DisappearValues d;
  const ReadOutcome left = ReadNtfyDisappear(bytes, d);
  Check((left == ReadOutcome::Read) == (Decode<sNetRecv_NtfyDisappear>(bytes) != nullptr));
  return 0;
}
