#include "messages/c2s/FieldReaders.h"

#include <cstring>

#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"

namespace VORN::NetPacket::C2S {
namespace {

using flatbuffers::uoffset_t;

// Per-thread aligned copy of a misaligned payload; it keeps its capacity.
struct Scratch {
  std::unique_ptr<uint64_t[]> words;
  size_t capacity = 0;  // bytes
  bool busy = false;
};
thread_local Scratch t_scratch;

// The payload in 8-byte aligned storage for as long as the reader runs.
class AlignedView {
 public:
  explicit AlignedView(std::span<const uint8_t> payload) {
    if (payload.empty() || reinterpret_cast<uintptr_t>(payload.data()) % alignof(uint64_t) == 0) {
      data_ = payload.data();
      size_ = payload.size();
      return;
    }
    if (t_scratch.busy) {
      // a callback is reading another message while this thread's copy is in use
      own_ = AlignedBytes(payload);
      data_ = own_.data();
      size_ = own_.size();
      return;
    }
    if (t_scratch.capacity < payload.size()) {
      const size_t words = (payload.size() + 7) / 8;
      t_scratch.words = std::make_unique_for_overwrite<uint64_t[]>(words);
      t_scratch.capacity = words * 8;
    }
    std::memcpy(t_scratch.words.get(), payload.data(), payload.size());
    t_scratch.busy = true;
    leased_ = true;
    data_ = reinterpret_cast<const uint8_t*>(t_scratch.words.get());
    size_ = payload.size();
  }
  ~AlignedView() {
    if (leased_) t_scratch.busy = false;
  }
  AlignedView(const AlignedView&) = delete;
  AlignedView& operator=(const AlignedView&) = delete;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  AlignedBytes own_;
  bool leased_ = false;
};

flatbuffers::Verifier::Options VerifierOptions() {
  flatbuffers::Verifier::Options o;
  o.max_depth = kVerifyMaxDepth;
  o.max_tables = kVerifyMaxTables;
  return o;
}

bool Fits(const uint8_t* data, size_t size) {
  return data != nullptr && size >= sizeof(uoffset_t) && size < FLATBUFFERS_MAX_BUFFER_SIZE;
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

// Element i of a vector of tables, verified; `out` is set when Present.
template <class T>
Element TableElement(flatbuffers::Verifier& v, const uint8_t* data, const VectorSlots& s, uoffset_t i,
                     const T*& out) {
  const size_t slot = s.first + static_cast<size_t>(i) * sizeof(uoffset_t);
  if (!v.Verify(slot, sizeof(uoffset_t))) return Element::Bad;
  if (flatbuffers::ReadScalar<uoffset_t>(data + slot) == 0) return Element::Absent;
  const uoffset_t o = v.VerifyOffset(slot);
  if (o == 0) return Element::Bad;
  const auto* t = reinterpret_cast<const T*>(data + slot + o);
  if (!t->Verify(v)) return Element::Bad;
  out = t;
  return Element::Present;
}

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

// Walks the table vector `field` of the root `Table`; `visit` returns false
// for an entry that it skips.
template <class Table, class Elem, class Visit>
ListRead WalkTables(std::span<const uint8_t> payload, flatbuffers::voffset_t field, Visit&& visit) {
  ListRead r;
  const AlignedView view(payload);
  const uint8_t* data = view.data();
  if (!Fits(data, view.size())) {
    LogDecodeFailure(RecordTraits<Table>::FullName, view.size());
    return r;
  }
  flatbuffers::Verifier v(data, view.size(), VerifierOptions());
  const flatbuffers::Table* root = VerifiedRoot(v, data);
  const VectorSlots s = root != nullptr ? VectorField(v, *root, data, field) : VectorSlots{};
  if (!s.ok) {
    LogDecodeFailure(RecordTraits<Table>::FullName, view.size());
    return r;
  }
  for (uoffset_t i = 0; i < s.count; ++i) {
    const Elem* e = nullptr;
    switch (TableElement(v, data, s, i, e)) {
      case Element::Bad:
        LogDecodeStop(RecordTraits<Table>::FullName, i, s.count);
        r.outcome = ReadOutcome::Stopped;
        return r;
      case Element::Absent:
        ++r.skipped;
        continue;
      case Element::Present:
        if (visit(*e)) {
          ++r.handed;
        } else {
          ++r.skipped;
        }
        break;
    }
  }
  r.outcome = ReadOutcome::Read;
  return r;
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
  return WalkTables<sNetRecv_NtfyMoveList, sNetMoveInfo>(
      payload, sNetRecv_NtfyMoveList::VT_LIST, [&](const sNetMoveInfo& m) {
        if (m.Pos() == nullptr) return false;
        CopyMove(m, *m.Pos(), values);
        onMove(values);
        return true;
      });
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
