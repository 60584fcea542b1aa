#include "messages/c2s/FieldReaders.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/CheckedTable.h"
#include "messages/common/Codec.h"

namespace VORN::NetPacket::C2S {
namespace {

using flatbuffers::soffset_t;
using flatbuffers::uoffset_t;

// The walk reaches every byte of a frame along chains of offsets (slot,
// table, vtable, record, its vtable), each a load that waits for the one
// before: asking for a frame's lines first lets a frame that is no longer in
// cache arrive in about one round trip rather than one per link. Builders
// write back to front, so after the root and the list's slots at the start
// come the first elements at the end: the lines are asked for in that order,
// the last 16 KB at most (the walk's own reads take over beyond).
void RequestLines(const uint8_t* data, size_t size) {
  constexpr size_t kLine = 64;
  constexpr size_t kCap = 16 * 1024;
  __builtin_prefetch(data, 0, 3);
  const size_t stop = size > kCap ? size - kCap : 0;
  for (size_t at = size; at > stop + kLine;) {
    at -= kLine;
    __builtin_prefetch(data + at, 0, 3);
  }
}

flatbuffers::Verifier::Options VerifierOptions() {
  flatbuffers::Verifier::Options o;
  o.max_depth = kVerifyMaxDepth;
  o.max_tables = kVerifyMaxTables;
  return o;
}

// The sizes the whole-buffer verifier takes (a root offset, a table and its
// vtable at the least).
bool Fits(const uint8_t* data, size_t size) {
  return data != nullptr && size >= FLATBUFFERS_MIN_BUFFER_SIZE && size < FLATBUFFERS_MAX_BUFFER_SIZE;
}

// The root table with its vtable verified, or null.
const flatbuffers::Table* VerifiedRoot(flatbuffers::Verifier& v, const uint8_t* data) {
  const uoffset_t o = v.VerifyOffset(0);
  if (o == 0) return nullptr;
  const auto* root = reinterpret_cast<const flatbuffers::Table*>(data + o);
  return root->VerifyTableStart(v) ? root : nullptr;
}

// A vector field of the root whose length can be read; the elements are
// checked one by one by the walk.
struct VectorSlots {
  bool ok = false;
  size_t first = 0;    // position of element 0
  uoffset_t count = 0;  // as the vector claims; 0 when absent
};

VectorSlots VectorField(const flatbuffers::Verifier& v, const flatbuffers::Table& root, const uint8_t* data,
                        flatbuffers::voffset_t field) {
  VectorSlots s;
  if (!root.VerifyOffset(v, field)) return s;
  const auto* vec = root.GetPointer<const uint8_t*>(field);
  s.ok = true;
  if (vec == nullptr) return s;
  const auto at = static_cast<size_t>(vec - data);
  if (!v.Verify<uoffset_t>(at)) {
    s.ok = false;
    return s;
  }
  s.count = flatbuffers::ReadScalar<uoffset_t>(vec);
  s.first = at + sizeof(uoffset_t);
  return s;
}

enum class Element { Present, Absent, Bad };

// Where element i of a vector of tables points, its offset verified; the
// table itself is not checked yet.
Element ElementAt(const flatbuffers::Verifier& v, const uint8_t* data, const VectorSlots& s, uoffset_t i,
                  const uint8_t*& out) {
  const size_t slot = s.first + static_cast<size_t>(i) * sizeof(uoffset_t);
  if (!v.Verify(slot, sizeof(uoffset_t))) return Element::Bad;
  if (flatbuffers::ReadScalar<uoffset_t>(data + slot) == 0) return Element::Absent;
  const uoffset_t o = v.VerifyOffset(slot);
  if (o == 0) return Element::Bad;
  out = data + slot + o;
  return Element::Present;
}

// The generated Verify of a table that is not read.
template <class T>
bool VerifyAt(flatbuffers::Verifier& v, const uint8_t* table) {
  return v.VerifyTable(reinterpret_cast<const T*>(table));
}

// A record unpacked while it is checked, in `arena`; null when the checks fail.
template <class Record, class T>
std::shared_ptr<Record> UnPackAt(CheckedVerifier& v, const uint8_t* table, RecordArena& arena) {
  auto record = MakeRecord<Record>(arena);
  if (!UnPackChecked(v, *reinterpret_cast<const T*>(table), *record, arena)) return nullptr;
  return record;
}

enum class Visit { Bad, Skip, Hand };

std::shared_ptr<sNetCastingSkillInfoT> Casting(const sNetCastingSkillInfo* c) {
  return c != nullptr ? UnPack(*c) : nullptr;
}

// NtfyMove and sNetMoveInfo have the same eight fields.
template <class T>
void CopyMove(const T& m, const sNetPosition& pos, MoveValues& out) {
  out.ActorId = m.ActorId();
  out.CharUid = m.CharUid();
  out.TableIdx = m.TableIdx();
  out.X = pos.X();
  out.Y = pos.Y();
  out.Z = pos.Z();
  out.Direction = pos.Direction();
  out.Speed = m.Speed();
  out.ActorStateType = m.ActorStateType();
  out.MoveType = m.MoveType();
  out.CastingSkillInfo = Casting(m.CastingSkillInfo());
}

template <class Table>
const Table* VerifiedWhole(const AlignedView& view) {
  if (!VerifyAligned<Table>(view.data(), view.size())) {
    LogDecodeFailure(RecordTraits<Table>::FullName, view.size());
    return nullptr;
  }
  return flatbuffers::GetRoot<Table>(view.data());
}

// Walks the table vector `field` of the root `Table`; `visit(v, element)`
// checks the element and reads it: Bad stops the walk, Skip
// counts it as skipped.
template <class Table, class Visitor>
ListRead WalkChecked(std::span<const uint8_t> payload, flatbuffers::voffset_t field, Visitor&& visit,
                     ListSlice slice = {}) {
  ListRead r;
  const AlignedView view(payload);
  const uint8_t* data = view.data();
  if (!Fits(data, view.size())) {
    LogDecodeFailure(RecordTraits<Table>::FullName, view.size());
    return r;
  }
  RequestLines(data, view.size());
  CheckedVerifier v(data, view.size(), VerifierOptions());
  const flatbuffers::Table* root = VerifiedRoot(v, data);
  const VectorSlots s = root != nullptr ? VectorField(v, *root, data, field) : VectorSlots{};
  if (!s.ok) {
    LogDecodeFailure(RecordTraits<Table>::FullName, view.size());
    return r;
  }
  const uoffset_t from = std::min<uoffset_t>(slice.from, s.count);
  const uoffset_t end = from + std::min<uoffset_t>(slice.most, s.count - from);
  for (uoffset_t i = from; i < end; ++i) {
    const uint8_t* e = nullptr;
    Visit outcome = Visit::Bad;
    switch (ElementAt(v, data, s, i, e)) {
      case Element::Bad:
        break;
      case Element::Absent:
        outcome = Visit::Skip;
        break;
      case Element::Present:
        outcome = visit(v, e);
        break;
    }
    if (outcome == Visit::Bad) {
      LogDecodeStop(RecordTraits<Table>::FullName, i, s.count);
      r.outcome = ReadOutcome::Stopped;
      return r;
    }
    if (outcome == Visit::Hand) {
      ++r.handed;
    } else {
      ++r.skipped;
    }
  }
  r.left = s.count - end;
  r.outcome = ReadOutcome::Read;
  return r;
}

// The same with each element run through its generated Verify first;
// `visit` returns false for an entry that it skips.
template <class Table, class Elem, class Visit_>
ListRead WalkTables(std::span<const uint8_t> payload, flatbuffers::voffset_t field, Visit_&& visit) {
  return WalkChecked<Table>(payload, field, [&](CheckedVerifier& v, const uint8_t* e) {
    const auto* t = reinterpret_cast<const Elem*>(e);
    if (!t->Verify(v.Flat())) return Visit::Bad;
    return visit(*t) ? Visit::Hand : Visit::Skip;
  });
}

// A move entry (sNetMoveInfo) checked as its Verify checks it while it is
// read; its casting record is unpacked only when the entry has a Pos.
Visit ReadMoveInfo(CheckedVerifier& v, const uint8_t* table, MoveValues& out) {
  CheckedTable f;
  const uint8_t* pos = nullptr;
  const uint8_t* casting = nullptr;
  if (!f.Open(v, table) || !f.Scalar(v, sNetMoveInfo::VT_ACTORID, out.ActorId) ||
      !f.Scalar(v, sNetMoveInfo::VT_CHARUID, out.CharUid) || !f.Scalar(v, sNetMoveInfo::VT_TABLEIDX, out.TableIdx) ||
      !f.Offset(v, sNetMoveInfo::VT_POS, pos) || !f.Scalar(v, sNetMoveInfo::VT_SPEED, out.Speed) ||
      !f.Scalar(v, sNetMoveInfo::VT_ACTORSTATETYPE, out.ActorStateType) ||
      !f.Scalar(v, sNetMoveInfo::VT_MOVETYPE, out.MoveType) ||
      !f.Offset(v, sNetMoveInfo::VT_CASTINGSKILLINFO, casting)) {
    return Visit::Bad;
  }
  if (pos != nullptr) {
    CheckedTable p;
    if (!p.Open(v, pos) || !p.Scalar(v, sNetPosition::VT_X, out.X) || !p.Scalar(v, sNetPosition::VT_Y, out.Y) ||
        !p.Scalar(v, sNetPosition::VT_Z, out.Z) || !p.Scalar(v, sNetPosition::VT_DIRECTION, out.Direction) ||
        !v.EndTable()) {
      return Visit::Bad;
    }
  }
  if (out.CastingSkillInfo) out.CastingSkillInfo.reset();
  if (casting != nullptr) {
    if (pos == nullptr) {
      if (!VerifyAt<sNetCastingSkillInfo>(v, casting)) return Visit::Bad;
    } else {
      RecordArena arena;
      out.CastingSkillInfo = UnPackAt<sNetCastingSkillInfoT, sNetCastingSkillInfo>(v, casting, arena);
      if (!out.CastingSkillInfo) return Visit::Bad;
    }
  }
  if (!v.EndTable()) return Visit::Bad;
  return pos != nullptr ? Visit::Hand : Visit::Skip;
}

}  // namespace

ReadOutcome ReadNtfyMove(std::span<const uint8_t> payload, MoveValues& out) {
  const AlignedView view(payload);
  const auto* m = VerifiedWhole<sNetRecv_NtfyMove>(view);
  if (m == nullptr) return ReadOutcome::Rejected;
  if (m->Pos() == nullptr) return ReadOutcome::Skipped;
  CopyMove(*m, *m->Pos(), out);
  return ReadOutcome::Read;
}

ListRead ReadNtfyMoveList(std::span<const uint8_t> payload, FunctionRef<void(const MoveValues&)> onMove) {
  MoveValues values;
  return WalkChecked<sNetRecv_NtfyMoveList>(
      payload, sNetRecv_NtfyMoveList::VT_LIST, [&](CheckedVerifier& v, const uint8_t* e) {
        const Visit read = ReadMoveInfo(v, e, values);
        if (read == Visit::Hand) onMove(values);
        return read;
      });
}

namespace {

// The batch entry's record fields, by kind (1 to 9), in vtable order.
constexpr flatbuffers::voffset_t kPacketInfoRecords[] = {
    sNetPacketInfo::VT_UPDATEHP, sNetPacketInfo::VT_UPDATESP,     sNetPacketInfo::VT_UPDATEBUFF,
    sNetPacketInfo::VT_SUMMONSUICIDE, sNetPacketInfo::VT_MOVE,     sNetPacketInfo::VT_APPEAR,
    sNetPacketInfo::VT_DISAPPEAR, sNetPacketInfo::VT_CASTINGSKILL, sNetPacketInfo::VT_CASTSKILL,
};

// A record of a kind other than the entry's: only checked.
bool VerifyPacketRecord(flatbuffers::Verifier& v, size_t index, const uint8_t* t) {
  switch (index) {
    case 0: return VerifyAt<sNetUpdateHpInfo>(v, t);
    case 1: return VerifyAt<sNetUpdateSpInfo>(v, t);
    case 2: return VerifyAt<sNetUpdateBuffInfo>(v, t);
    case 3: return VerifyAt<sNetSummonSuicideInfo>(v, t);
    case 4: return VerifyAt<sNetMoveInfo>(v, t);
    case 5: return VerifyAt<sNetAppearInfo>(v, t);
    case 6: return VerifyAt<sNetDisappearInfo>(v, t);
    case 7: return VerifyAt<sNetCastingSkillInfo>(v, t);
    default: return VerifyAt<sNetCastSkillInfo>(v, t);
  }
}

// What one batch entry hands on, read before anything is handed so that a
// malformed entry hands nothing. A record stays until the next entry of its
// kind or the message's end.
struct PacketRecord {
  sNetUpdateHpInfoT hp;
  sNetUpdateSpInfoT sp;
  sNetSummonSuicideInfoT summon;
  DisappearValues gone;
  std::shared_ptr<sNetUpdateBuffInfoT> buff;
  std::shared_ptr<sNetAppearInfoT> appear;
  std::shared_ptr<sNetCastingSkillInfoT> casting;
  std::shared_ptr<sNetCastSkillInfoT> cast;
};

// Checks and reads the record of the entry's kind (index = kind - 1).
bool ReadPacketRecord(CheckedVerifier& v, size_t index, const uint8_t* t,
                      RecordArena& arena, PacketRecord& r, MoveValues& move, bool& handed) {
  handed = true;
  CheckedTable f;
  switch (index) {
    case 0:
      return f.Open(v, t) && f.Scalar(v, sNetUpdateHpInfo::VT_ACTORID, r.hp.ActorId) &&
             f.Scalar(v, sNetUpdateHpInfo::VT_HP, r.hp.Hp) && f.Scalar(v, sNetUpdateHpInfo::VT_MAXHP, r.hp.MaxHp) &&
             f.Scalar(v, sNetUpdateHpInfo::VT_REINHP, r.hp.ReinHp) &&
             f.Scalar(v, sNetUpdateHpInfo::VT_MAXREINHP, r.hp.MaxReinHp) && v.EndTable();
    case 1:
      return f.Open(v, t) && f.Scalar(v, sNetUpdateSpInfo::VT_ACTORID, r.sp.ActorId) &&
             f.Scalar(v, sNetUpdateSpInfo::VT_SP, r.sp.Sp) && f.Scalar(v, sNetUpdateSpInfo::VT_MAXSP, r.sp.MaxSp) &&
             v.EndTable();
    case 2:
      r.buff = UnPackAt<sNetUpdateBuffInfoT, sNetUpdateBuffInfo>(v, t, arena);
      return r.buff != nullptr;
    case 3:
      return f.Open(v, t) && f.Scalar(v, sNetSummonSuicideInfo::VT_ACTORID, r.summon.ActorId) &&
             f.Scalar(v, sNetSummonSuicideInfo::VT_REASON, r.summon.Reason) && v.EndTable();
    case 4: {
      const Visit read = ReadMoveInfo(v, t, move);
      handed = read == Visit::Hand;
      return read != Visit::Bad;
    }
    case 5:
      r.appear = UnPackAt<sNetAppearInfoT, sNetAppearInfo>(v, t, arena);
      return r.appear != nullptr;
    case 6: {
      const uint8_t* casting = nullptr;
      if (!f.Open(v, t) || !f.Scalar(v, sNetDisappearInfo::VT_ACTORID, r.gone.ActorId) ||
          !f.Offset(v, sNetDisappearInfo::VT_CASTINGSKILLINFO, casting)) {
        return false;
      }
      r.gone.CastingSkillInfo.reset();
      if (casting != nullptr) {
        r.gone.CastingSkillInfo = UnPackAt<sNetCastingSkillInfoT, sNetCastingSkillInfo>(v, casting, arena);
        if (!r.gone.CastingSkillInfo) return false;
      }
      return v.EndTable();
    }
    case 7:
      r.casting = UnPackAt<sNetCastingSkillInfoT, sNetCastingSkillInfo>(v, t, arena);
      return r.casting != nullptr;
    default:
      r.cast = UnPackAt<sNetCastSkillInfoT, sNetCastSkillInfo>(v, t, arena);
      return r.cast != nullptr;
  }
}

void HandPacketRecord(size_t index, const PacketRecord& r, const MoveValues& move, PacketInfoSink& sink) {
  switch (index) {
    case 0: sink.UpdateHp(r.hp); break;
    case 1: sink.UpdateSp(r.sp); break;
    case 2: sink.UpdateBuff(*r.buff); break;
    case 3: sink.SummonSuicide(r.summon); break;
    case 4: sink.Move(move); break;
    case 5: sink.Appear(r.appear.get()); break;
    case 6: sink.Disappear(r.gone); break;
    case 7: sink.CastingSkill(*r.casting); break;
    default: sink.CastSkill(*r.cast); break;
  }
}

}  // namespace

ListRead ReadNtfyPacketInfo(std::span<const uint8_t> payload, PacketInfoSink& sink) {
  // Records of the entries that are unpacked; blocks are made on first use,
  // so a batch of HP, SP, summon, move and disappear entries takes none.
  RecordArena arena;
  MoveValues move;
  // Reused from entry to entry; each read sets what it hands on.
  PacketRecord r;
  constexpr size_t kKinds = std::size(kPacketInfoRecords);
  return WalkChecked<sNetRecv_NtfyPacketInfo>(
      payload, sNetRecv_NtfyPacketInfo::VT_LIST, [&](CheckedVerifier& v, const uint8_t* e) {
        CheckedTable f;
        eNetPacketInfoType kind{};
        if (!f.Open(v, e) || !f.Scalar(v, sNetPacketInfo::VT_RECVPID, kind)) return Visit::Bad;
        // Kinds outside 1 to 9 read no record.
        const size_t mine = static_cast<size_t>(kind) - 1;
        const bool known = mine < kKinds;
        // The records of other kinds are only checked; the fields past the
        // vtable's end are absent.
        const uint8_t* own = nullptr;
        for (size_t i = 0; i < kKinds && kPacketInfoRecords[i] < f.End(); ++i) {
          const uint8_t* record = nullptr;
          if (!f.Offset(v, kPacketInfoRecords[i], record)) return Visit::Bad;
          if (i == mine) {
            own = record;
          } else if (record != nullptr && !VerifyPacketRecord(v, i, record)) {
            return Visit::Bad;
          }
        }
        bool handed = false;
        if (own != nullptr && !ReadPacketRecord(v, mine, own, arena, r, move, handed)) return Visit::Bad;
        if (!v.EndTable()) return Visit::Bad;
        if (!known) return Visit::Skip;
        if (own == nullptr) {
          // Only the appear entry is handed on without its record, for the handler's error line.
          if (mine != 5) return Visit::Skip;
          r.appear.reset();
          handed = true;
        }
        if (!handed) return Visit::Skip;
        HandPacketRecord(mine, r, move, sink);
        return Visit::Hand;
      });
}

ListRead ReadNtfyAppearList(
    std::span<const uint8_t> payload,
    FunctionRef<void(const std::shared_ptr<sNetActorInfoT>&, const std::shared_ptr<sNetCastingSkillInfoT>&)> onAppear) {
  return ReadNtfyAppearList(payload, ListSlice{}, onAppear);
}

ListRead ReadNtfyAppearList(
    std::span<const uint8_t> payload, ListSlice slice,
    FunctionRef<void(const std::shared_ptr<sNetActorInfoT>&, const std::shared_ptr<sNetCastingSkillInfoT>&)> onAppear) {
  // The message's records, as its unpacking would make them; the entries'
  // own records are not made.
  RecordArena arena;
  return WalkChecked<sNetRecv_NtfyAppearList>(
      payload, sNetRecv_NtfyAppearList::VT_APPEARLIST, [&](CheckedVerifier& v, const uint8_t* e) {
        CheckedTable f;
        const uint8_t* actorAt = nullptr;
        const uint8_t* castingAt = nullptr;
        if (!f.Open(v, e) || !f.Offset(v, sNetAppearInfo::VT_ACTORINFO, actorAt) ||
            !f.Offset(v, sNetAppearInfo::VT_CASTINGSKILLINFO, castingAt)) {
          return Visit::Bad;
        }
        std::shared_ptr<sNetActorInfoT> actor;
        std::shared_ptr<sNetCastingSkillInfoT> casting;
        if (actorAt != nullptr) {
          actor = UnPackAt<sNetActorInfoT, sNetActorInfo>(v, actorAt, arena);
          if (!actor) return Visit::Bad;
        }
        if (castingAt != nullptr) {
          if (actor) {
            casting = UnPackAt<sNetCastingSkillInfoT, sNetCastingSkillInfo>(v, castingAt, arena);
            if (!casting) return Visit::Bad;
          } else if (!VerifyAt<sNetCastingSkillInfo>(v, castingAt)) {
            return Visit::Bad;
          }
        }
        if (!v.EndTable()) return Visit::Bad;
        if (!actor) return Visit::Skip;
        onAppear(actor, casting);
        return Visit::Hand;
      }, slice);
}

ReadOutcome ReadNtfyDisappear(std::span<const uint8_t> payload, DisappearValues& out) {
  const AlignedView view(payload);
  const auto* d = VerifiedWhole<sNetRecv_NtfyDisappear>(view);
  if (d == nullptr) return ReadOutcome::Rejected;
  out.ActorId = d->ActorId();
  out.CastingSkillInfo = Casting(d->CastingSkillInfo());
  return ReadOutcome::Read;
}

ListRead ReadNtfyDisappearList(std::span<const uint8_t> payload, FunctionRef<void(int32_t actorId)> onActor) {
  ListRead r;
  const AlignedView view(payload);
  const uint8_t* data = view.data();
  constexpr const char* kName = RecordTraits<sNetRecv_NtfyDisappearList>::FullName;
  if (!Fits(data, view.size())) {
    LogDecodeFailure(kName, view.size());
    return r;
  }
  flatbuffers::Verifier v(data, view.size(), VerifierOptions());
  const flatbuffers::Table* root = VerifiedRoot(v, data);
  const VectorSlots s =
      root != nullptr ? VectorField(v, *root, data, sNetRecv_NtfyDisappearList::VT_DISAPPEARLIST) : VectorSlots{};
  if (!s.ok) {
    LogDecodeFailure(kName, view.size());
    return r;
  }
  for (uoffset_t i = 0; i < s.count; ++i) {
    const size_t at = s.first + static_cast<size_t>(i) * sizeof(int32_t);
    if (!v.Verify(at, sizeof(int32_t))) {
      LogDecodeStop(kName, i, s.count);
      r.outcome = ReadOutcome::Stopped;
      return r;
    }
    onActor(flatbuffers::ReadScalar<int32_t>(data + at));
    ++r.handed;
  }
  r.outcome = ReadOutcome::Read;
  return r;
}

ListRead ReadMoveReply(std::span<const uint8_t> payload, FunctionRef<void(const MoveCorrection&)> onCorrection) {
  MoveCorrection c;
  return WalkTables<sNetRecv_Move, sNetActorMoveRes>(payload, sNetRecv_Move::VT_LIST, [&](const sNetActorMoveRes& e) {
    const sNetPosition* pos = e.Pos();
    if (pos == nullptr) return false;
    c.ActorId = e.ActorId();
    c.X = pos->X();
    c.Y = pos->Y();
    c.Z = pos->Z();
    c.Direction = pos->Direction();
    onCorrection(c);
    return true;
  });
}

}  // namespace VORN::NetPacket::C2S
