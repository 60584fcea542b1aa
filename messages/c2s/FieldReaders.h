#pragma once

// Readers of the high-rate field messages that are never unpacked whole: the
// pushes NtfyMove, NtfyMoveList, NtfyDisappear, NtfyDisappearList, the batched
// update NtfyPacketInfo, the appear list NtfyAppearList and the Move reply. They verify the received bytes
// part by part just before reading each part, copy the values out and hand
// them on; a present casting record is the only thing unpacked (and the only
// allocation), except in the batch, whose buff, appear and skill entries are
// unpacked one at a time, and in the appear list, whose actors are. Nothing handed on refers to the received bytes.
//
// Lists are verified element by element while they are walked, so a list
// whose element is malformed has the elements before it handed on and the
// rest dropped, as the original reader did when a read ran out of the frame.
// A payload that is not 8-byte aligned is copied into a per-thread buffer
// first, which allocates only when it has to grow.

#include <cstdint>
#include <memory>
#include <span>

#include "messages/common/FunctionRef.h"

namespace VORN {
enum class eNetMoveType : uint16_t;
enum class eNetActorStateType : int8_t;
}  // namespace VORN

namespace VORN::NetPacket {
struct sNetCastingSkillInfoT;
struct sNetCastSkillInfoT;
struct sNetAppearInfoT;
struct sNetActorInfoT;
struct sNetUpdateHpInfoT;
struct sNetUpdateSpInfoT;
struct sNetUpdateBuffInfoT;
struct sNetSummonSuicideInfoT;
}  // namespace VORN::NetPacket

namespace VORN::NetPacket::C2S {

// One actor's move as NtfyMove and each NtfyMoveList entry carry it.
struct MoveValues {
  int32_t ActorId = 0;
  uint64_t CharUid = 0;
  int64_t TableIdx = 0;
  // Pos: destination and facing (yaw in degrees).
  float X = 0;
  float Y = 0;
  float Z = 0;
  float Direction = 0;
  float Speed = 0;
  eNetActorStateType ActorStateType{};
  eNetMoveType MoveType{};
  // Unpacked when present; null when absent.
  std::shared_ptr<sNetCastingSkillInfoT> CastingSkillInfo;
};

// An actor leaving sight (NtfyDisappear).
struct DisappearValues {
  int32_t ActorId = 0;
  std::shared_ptr<sNetCastingSkillInfoT> CastingSkillInfo;
};

// A position of an own hero that the Move reply sets.
struct MoveCorrection {
  int32_t ActorId = 0;
  float X = 0;
  float Y = 0;
  float Z = 0;
  float Direction = 0;
};

enum class ReadOutcome : uint8_t {
  Read,      // the record was read, or every list element was walked
  Skipped,   // the single record lacks what its handler needs (NtfyMove without Pos)
  Stopped,   // a list element was malformed: those before it were handed on, the rest dropped
  Rejected,  // the table itself failed verification: nothing was handed on
};

struct ListRead {
  ReadOutcome outcome = ReadOutcome::Rejected;
  uint32_t handed = 0;   // elements passed to the callback
  uint32_t skipped = 0;  // absent elements, and entries without the Pos their handler needs
  uint32_t left = 0;     // elements past a slice's end, not walked (Read)
};

// The elements a read walks: `most` of them from index `from`.
struct ListSlice {
  uint32_t from = 0;
  uint32_t most = UINT32_MAX;
};

// NtfyMove (push 107). Skipped without Pos; `out` is set only when Read.
ReadOutcome ReadNtfyMove(std::span<const uint8_t> payload, MoveValues& out);

// NtfyMoveList (push 121): every entry that is present and has a Pos, in
// list order; absent entries and entries without Pos are skipped.
ListRead ReadNtfyMoveList(std::span<const uint8_t> payload, FunctionRef<void(const MoveValues&)> onMove);

// NtfyDisappear (push 104). `out` is set only when Read.
ReadOutcome ReadNtfyDisappear(std::span<const uint8_t> payload, DisappearValues& out);

// NtfyDisappearList (push 118): every actor id in vector order. An absent
// vector hands on nothing.
ListRead ReadNtfyDisappearList(std::span<const uint8_t> payload, FunctionRef<void(int32_t actorId)> onActor);

// Where the entries of the batched update (NtfyPacketInfo, push 99) go, by
// their kind, in list order. Records are valid for the call; the shared
// records inside them may be kept.
class PacketInfoSink {
 public:
  virtual void UpdateHp(const sNetUpdateHpInfoT& info) = 0;
  virtual void UpdateSp(const sNetUpdateSpInfoT& info) = 0;
  virtual void UpdateBuff(const sNetUpdateBuffInfoT& info) = 0;
  virtual void SummonSuicide(const sNetSummonSuicideInfoT& info) = 0;
  virtual void Move(const MoveValues& move) = 0;
  // Null when the entry lacks its appear record; whether the actor records
  // in it are complete is the handler's concern.
  virtual void Appear(const sNetAppearInfoT* appear) = 0;
  virtual void Disappear(const DisappearValues& gone) = 0;
  virtual void CastingSkill(const sNetCastingSkillInfoT& info) = 0;
  virtual void CastSkill(const sNetCastSkillInfoT& info) = 0;

 protected:
  ~PacketInfoSink() = default;
};

// NtfyPacketInfo (push 99): each entry by its kind. Absent entries, kinds
// outside 1 to 9, kinds whose record is absent and moves without Pos are
// skipped; an appear entry is handed on with or without its record.
ListRead ReadNtfyPacketInfo(std::span<const uint8_t> payload, PacketInfoSink& sink);

// NtfyAppearList (push 117): the actor and casting records of every entry
// that is present and has an actor, unpacked one entry at a time, in list
// order; the records may be kept.
ListRead ReadNtfyAppearList(
    std::span<const uint8_t> payload,
    FunctionRef<void(const std::shared_ptr<sNetActorInfoT>& actor, const std::shared_ptr<sNetCastingSkillInfoT>& casting)>
        onAppear);
// The same over a slice of the entries: a big list read a part at a time,
// each part verified as it is read.
ListRead ReadNtfyAppearList(
    std::span<const uint8_t> payload, ListSlice slice,
    FunctionRef<void(const std::shared_ptr<sNetActorInfoT>& actor, const std::shared_ptr<sNetCastingSkillInfoT>& casting)>
        onAppear);

// The Move reply (reply 106): every present entry with a Pos; an entry
// without one names no place to put the hero and is skipped. The entries'
// Result and Speed are not read.
ListRead ReadMoveReply(std::span<const uint8_t> payload, FunctionRef<void(const MoveCorrection&)> onCorrection);

}  // namespace VORN::NetPacket::C2S
