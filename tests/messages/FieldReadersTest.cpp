// The in-place readers of NtfyMove, NtfyMoveList, NtfyDisappear,
// NtfyDisappearList, the batched update NtfyPacketInfo, the appear list and
// the Move reply.
#include "messages/c2s/FieldReaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket::C2S {
namespace {

using flatbuffers::uoffset_t;

using test::Golden;

// Collects decode log lines for one test. The installed sink captures this object's address, so
// the object has to stay in place and outlive each read or decode that may log. Tests therefore
// declare it before they touch a broken buffer.
struct QuietFieldDecodeLog {
  std::vector<std::string> lines;
  QuietFieldDecodeLog() {
    // The line arrives as a view, so it is copied into a string that stays readable after the sink
    // call returns.
    SetDecodeLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // An empty sink replaces the lambda, which would otherwise keep pointing at a destroyed object
  // when a later test logs.
  ~QuietFieldDecodeLog() { SetDecodeLogSink({}); }
};

// The bytes as a frame delivers them: after a 5-byte header.
struct Framed {
  // Owns the bytes. The span from payload() points into this vector, so a Framed must outlive each
  // read made through it.
  std::vector<uint8_t> frame;
  // The parentheses pick the count-and-value constructor: five filler bytes of 0xAA. The payload
  // then starts at an odd distance from the vector's aligned storage, so its 4-byte fields lie off
  // their natural alignment.
  explicit Framed(const std::vector<uint8_t>& payload) : frame(5, 0xAA) {
    frame.insert(frame.end(), payload.begin(), payload.end());
  }
  std::span<const uint8_t> payload() const { return std::span<const uint8_t>(frame).subspan(5); }
};

// Runs the list reader and gathers what it hands on, copying each value because the reference is
// only used inside the callback. Entries the reader skips leave no trace in the returned vector;
// pass result to see the outcome and the handed and skipped counts.
std::vector<MoveValues> Moves(std::span<const uint8_t> bytes, ListRead* result = nullptr) {
  std::vector<MoveValues> out;
  const ListRead r = ReadNtfyMoveList(bytes, [&](const MoveValues& m) { out.push_back(m); });
  if (result != nullptr) *result = r;
  return out;
}

// Builds one move record whose fields follow from the actor number: actor 3 gives TableIdx 30003
// and X 3.0, with Speed, Z and Direction the same for each. With withPos false, Pos stays null,
// which is the case the readers skip. CastingSkillInfo stays null in both cases, and tests that
// need one add it.
std::shared_ptr<sNetMoveInfoT> MoveEntry(int32_t actor, bool withPos = true) {
  auto m = std::make_shared<sNetMoveInfoT>();
  m->ActorId = actor;
  m->TableIdx = 30000 + actor;
  m->Speed = 2.5f;
  // Direction and X are set only here, so an entry without a position encodes no position table at
  // all rather than one filled with zeros.
  if (withPos) {
    m->Pos = std::make_shared<sNetPositionT>();
    m->Pos->X = static_cast<float>(actor);
    m->Pos->Z = -1.5f;
    m->Pos->Direction = 90;
  }
  return m;
}

// Encodes a list of n positioned moves numbered from 1, so the element at zero-based index i has
// ActorId i + 1. The malformed-input tests rely on this to tell which elements were handed on.
std::vector<uint8_t> MoveList(int n) {
  sNetRecv_NtfyMoveListT r;
  for (int i = 0; i < n; ++i) r.List.push_back(MoveEntry(i + 1));
  return EncodeToVector(r);
}

// Position of element 0 of the root's vector field.
size_t FirstElementAt(const std::vector<uint8_t>& b, flatbuffers::voffset_t field) {
  // GetRoot follows the offset stored at byte 0, so this only works on a well-formed buffer;
  // callers locate positions first and corrupt bytes afterwards.
  const auto* root = flatbuffers::GetRoot<flatbuffers::Table>(b.data());
  // This is the address of the field's slot inside the table, not of the vector. It is null when
  // the field was not written, so the list has to be present in the buffer.
  const uint8_t* f = root->GetAddressOf(field);
  // A FlatBuffers offset counts from the place where it is stored. With the slot at byte 12
  // holding 8, the vector starts at byte 20.
  const size_t vec = static_cast<size_t>(f - b.data()) + flatbuffers::ReadScalar<uoffset_t>(f);
  // A vector begins with its 4-byte length and the elements follow. The length word can therefore
  // be reached at the returned position minus 4.
  return vec + sizeof(uoffset_t);
}

// Overwrites four bytes in place, low byte first as FlatBuffers stores scalars: 0x0000012C becomes
// 2C 01 00 00. The size of the buffer does not change, so positions computed earlier stay valid,
// and at() throws if one lies outside it.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
}

// Compares the flat values from a reader with the nested record from unpacking. Floats are
// compared exactly, since both sides come from the same stored bits and no arithmetic is involved.
// A failed ASSERT returns from this helper only; the calling test goes on.
void ExpectSameMove(const MoveValues& got, const sNetMoveInfoT& want) {
  EXPECT_EQ(got.ActorId, want.ActorId);
  EXPECT_EQ(got.CharUid, want.CharUid);
  EXPECT_EQ(got.TableIdx, want.TableIdx);
  // The record keeps the position in a nested object that the next lines dereference, so a record
  // without one ends the comparison here.
  ASSERT_TRUE(want.Pos);
  EXPECT_EQ(got.X, want.Pos->X);
  EXPECT_EQ(got.Y, want.Pos->Y);
  EXPECT_EQ(got.Z, want.Pos->Z);
  EXPECT_EQ(got.Direction, want.Pos->Direction);
  EXPECT_EQ(got.Speed, want.Speed);
  EXPECT_EQ(got.ActorStateType, want.ActorStateType);
  EXPECT_EQ(got.MoveType, want.MoveType);
  // Presence has to match as well as content: a casting record handed on where the message has
  // none is as much a failure as a lost one.
  if (want.CastingSkillInfo) {
    ASSERT_TRUE(got.CastingSkillInfo);
    EXPECT_TRUE(*got.CastingSkillInfo == *want.CastingSkillInfo);
  } else {
    EXPECT_EQ(got.CastingSkillInfo, nullptr);
  }
}

// The reader sees exactly what unpacking sees, entry by entry.
TEST(FieldReaders, MoveListAgreesWithTheUnpackedRecord) {
  for (const char* name : {"C2S.sNetRecv_NtfyMoveList.full", "C2S.sNetRecv_NtfyMoveList.mixed"}) {
    SCOPED_TRACE(name);
    const auto bytes = Golden(name);
    const auto record = Decode<sNetRecv_NtfyMoveList>(bytes);
    ASSERT_TRUE(record);
    // The expected output is the unpacked list filtered by the reader's own rule, that an entry
    // without Pos is not handed on. Order is kept, so index i in both vectors means the same
    // entry.
    std::vector<std::shared_ptr<sNetMoveInfoT>> withPos;
    for (const auto& e : record->List) {
      if (e->Pos) withPos.push_back(e);
    }
    ListRead r;
    const auto moves = Moves(bytes, &r);
    EXPECT_EQ(r.outcome, ReadOutcome::Read);
    ASSERT_EQ(moves.size(), withPos.size());
    EXPECT_EQ(r.handed, withPos.size());
    // Handed and skipped together account for the whole list, so an entry dropped without being
    // counted would show up here.
    EXPECT_EQ(r.skipped, record->List.size() - withPos.size());
    for (size_t i = 0; i < moves.size(); ++i) ExpectSameMove(moves[i], *withPos[i]);
  }
}

TEST(FieldReaders, MoveListSkipsEntriesWithoutPos) {
  ListRead r;
  // The fixture's bytes are a temporary that is gone after this statement, while the checks below
  // still read the values, including the casting record. What the reader hands on must therefore
  // not point into the message.
  const auto moves = Moves(Golden("C2S.sNetRecv_NtfyMoveList.mixed"), &r);
  // Two handed and two skipped make four entries in the fixture. Actors 101 and 103 are the ones
  // that carry a position, so a skipped entry does not end the walk.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(r.skipped, 2u);
  EXPECT_EQ(moves[0].ActorId, 101);
  ASSERT_TRUE(moves[0].CastingSkillInfo);
  EXPECT_EQ(moves[0].CastingSkillInfo->SkillIdx, 7001);
  // A nested record that the message does not carry stays null after unpacking instead of becoming
  // a default position.
  EXPECT_EQ(moves[0].CastingSkillInfo->EndPos, nullptr);
  EXPECT_EQ(moves[1].ActorId, 103);
  EXPECT_EQ(moves[1].MoveType, eNetMoveType::TELEPORT);
  EXPECT_EQ(moves[1].ActorStateType, eNetActorStateType::RUNAWAY);
  EXPECT_EQ(moves[1].Direction, 359.5f);
  EXPECT_EQ(moves[1].CastingSkillInfo, nullptr);
}

TEST(FieldReaders, AbsentAndEmptyListsHandNothingOn) {
  sNetRecv_NtfyMoveListT r;
  // The first pass leaves List unset and the second encodes a list that is present with length
  // zero. Both are valid messages, so the outcome is Read with nothing handed on, not Rejected.
  for (bool empty : {false, true}) {
    if (empty) r.List.AssignEmpty();
    ListRead result;
    EXPECT_TRUE(Moves(EncodeToVector(r), &result).empty());
    EXPECT_EQ(result.outcome, ReadOutcome::Read);
  }
  for (const char* name : {"C2S.sNetRecv_NtfyDisappearList.empty", "C2S.sNetRecv_NtfyDisappearList.empty_list"}) {
    int calls = 0;
    // The same pair of cases for the id list, taken from fixtures: one without the field and one
    // with an empty vector.
    const auto result = ReadNtfyDisappearList(Golden(name), [&](int32_t) { ++calls; });
    EXPECT_EQ(result.outcome, ReadOutcome::Read) << name;
    EXPECT_EQ(calls, 0) << name;
  }
  int calls = 0;
  const auto reply = ReadMoveReply(Golden("C2S.sNetRecv_Move.empty_list"), [&](const MoveCorrection&) { ++calls; });
  EXPECT_EQ(reply.outcome, ReadOutcome::Read);
  EXPECT_EQ(calls, 0);
}

TEST(FieldReaders, AbsentElementIsSkippedAndTheRestHandled) {
  auto bytes = MoveList(3);
  // The slot of element 1 is 4 bytes after element 0. An offset of zero there stands for an absent
  // element, which is not treated as malformed, so actors 1 and 3 still arrive and actor 2 counts
  // as skipped.
  PutU32(bytes, FirstElementAt(bytes, sNetRecv_NtfyMoveList::VT_LIST) + 4, 0);
  ListRead r;
  const auto moves = Moves(bytes, &r);
  EXPECT_EQ(r.outcome, ReadOutcome::Read);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].ActorId, 1);
  EXPECT_EQ(moves[1].ActorId, 3);
  EXPECT_EQ(r.skipped, 1u);
}

// A malformed element stops the walk there; the elements before it have been
// handed on, it and the rest are dropped.
TEST(FieldReaders, MalformedElementStopsTheWalk) {
  QuietFieldDecodeLog log;
  // Each case breaks one slot of a fresh copy of the same good list. The element index is
  // zero-based, so it also equals the number of entries that should be handed on before the walk
  // stops.
  struct Case {
    const char* what;
    uint32_t element;  // which element is broken
    uint32_t value;    // the offset written into its slot
  };
  const auto good = MoveList(5);
  const size_t first = FirstElementAt(good, sNetRecv_NtfyMoveList::VT_LIST);
  // Offsets count from the slot itself, so one equal to the buffer size lands past the end from
  // any slot. 0x80000000 has the top bit set and is negative when taken as signed. An offset of 3
  // from a 4-byte aligned slot stays near the data but cannot be the start of an aligned table.
  for (const Case c : {Case{"past the end", 2, static_cast<uint32_t>(good.size())},
                       Case{"far past the end", 3, 0x7ffffff0u}, Case{"negative", 1, 0x80000000u},
                       Case{"misaligned table", 4, 3}}) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    PutU32(bytes, first + 4 * c.element, c.value);
    ListRead r;
    const auto moves = Moves(bytes, &r);
    EXPECT_EQ(r.outcome, ReadOutcome::Stopped);
    // With element 2 broken, elements 0 and 1 arrive as actors 1 and 2. Entries after the broken
    // one are dropped even though their own bytes are intact.
    ASSERT_EQ(moves.size(), c.element);
    for (uint32_t i = 0; i < c.element; ++i) EXPECT_EQ(moves[i].ActorId, static_cast<int32_t>(i + 1));
    // the whole buffer fails verification, so unpacking drops it all
    EXPECT_EQ(Decode<sNetRecv_NtfyMoveList>(bytes), nullptr);
  }
  bool stopLine = false;
  // The log counts elements from zero, so index 4 of 5 is the last one, which is broken by the
  // misaligned case alone.
  for (const auto& l : log.lines) stopLine = stopLine || l.find("element 4 of 5 failed verification") != std::string::npos;
  EXPECT_TRUE(stopLine);
}

TEST(FieldReaders, MalformedNestedPositionStopsAtItsEntry) {
  QuietFieldDecodeLog log;
  auto bytes = MoveList(3);
  // entry 1's Pos offset, pointed past the end
  const size_t first = FirstElementAt(bytes, sNetRecv_NtfyMoveList::VT_LIST);
  // The slot's own position plus the offset stored in it gives the start of entry 1's table.
  const size_t entry = first + 4 + flatbuffers::ReadScalar<uoffset_t>(bytes.data() + first + 4);
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(bytes.data() + entry);
  // The position slot is found through the table's vtable while the buffer is still intact. The
  // overwrite below changes bytes in place, so this pointer stays valid until its position has
  // been used.
  const uint8_t* pos = table->GetAddressOf(sNetMoveInfo::VT_POS);
  ASSERT_NE(pos, nullptr);
  PutU32(bytes, static_cast<size_t>(pos - bytes.data()), static_cast<uint32_t>(bytes.size()));
  ListRead r;
  const auto moves = Moves(bytes, &r);
  EXPECT_EQ(r.outcome, ReadOutcome::Stopped);
  // Entry 1's own slot is fine and only its nested record is broken, yet nothing of the entry is
  // handed on. Entry 0 came before it and is kept.
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].ActorId, 1);
}

TEST(FieldReaders, RejectedTableHandsNothingOn) {
  QuietFieldDecodeLog log;
  const auto good = MoveList(2);
  // No bytes at all, fewer bytes than the 4-byte root offset needs, and a root offset of zero. Two
  // more are derived from a good list below: one with its root offset past the end, and one whose
  // root is sound but whose list offset leaves the buffer.
  std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, {0, 0, 0, 0}};
  auto rootPastEnd = good;
  PutU32(rootPastEnd, 0, static_cast<uint32_t>(good.size()));
  bad.push_back(rootPastEnd);
  auto vectorPastEnd = good;
  const auto* root = flatbuffers::GetRoot<flatbuffers::Table>(good.data());
  const size_t field = static_cast<size_t>(root->GetAddressOf(sNetRecv_NtfyMoveList::VT_LIST) - good.data());
  PutU32(vectorPastEnd, field, static_cast<uint32_t>(good.size()));
  bad.push_back(vectorPastEnd);
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    ListRead r;
    EXPECT_TRUE(Moves(bad[i], &r).empty());
    // Rejected means that the walk never began, unlike Stopped, where earlier elements may already
    // have reached the handler.
    EXPECT_EQ(r.outcome, ReadOutcome::Rejected);
    int calls = 0;
    EXPECT_EQ(ReadNtfyDisappearList(bad[i], [&](int32_t) { ++calls; }).outcome, ReadOutcome::Rejected);
    EXPECT_EQ(ReadMoveReply(bad[i], [&](const MoveCorrection&) { ++calls; }).outcome, ReadOutcome::Rejected);
    EXPECT_EQ(calls, 0);
  }
  // the single pushes: junk, and a root offset past the end
  for (size_t i = 0; i < 4; ++i) {
    // The loop ends before the fifth buffer. Its root table is intact and only its list offset is
    // broken, so it is not a plainly bad root for messages that have other fields.
    MoveValues m;
    EXPECT_EQ(ReadNtfyMove(bad[i], m), ReadOutcome::Rejected);
    DisappearValues d;
    EXPECT_EQ(ReadNtfyDisappear(bad[i], d), ReadOutcome::Rejected);
  }
  // Each refused read logs exactly one line: five buffers through three list readers and four
  // through two single readers make 5 * 3 + 4 * 2 = 23.
  EXPECT_EQ(log.lines.size(), bad.size() * 3 + 4 * 2);
}

TEST(FieldReaders, DisappearListHandsOnEveryIdInOrder) {
  std::vector<int32_t> ids;
  const auto r = ReadNtfyDisappearList(Golden("C2S.sNetRecv_NtfyDisappearList.ids"),
                                       [&](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(r.outcome, ReadOutcome::Read);
  // Zero, negative ids and both ends of the 32-bit range have to pass through unchanged. The
  // reader may not take any id value as an end mark or as absent.
  EXPECT_EQ(ids, (std::vector<int32_t>{7, -1, 2147483647, 0, -2147483648}));
  EXPECT_EQ(r.handed, 5u);
}

// A vector that claims more ids than the buffer holds: the ids that lie in
// the buffer are handed on, then the walk stops.
TEST(FieldReaders, DisappearListLongerThanTheBufferStopsAtItsEnd) {
  QuietFieldDecodeLog log;
  sNetRecv_NtfyDisappearListT r;
  r.DisappearList = {10, 20, 30};
  auto bytes = EncodeToVector(r);
  const size_t first = FirstElementAt(bytes, sNetRecv_NtfyDisappearList::VT_DISAPPEARLIST);
  // The word before element 0 is the vector's length. Four bytes for each of 0x3fffffff ids come
  // to 0xfffffffc, which still fits in 32 bits, so the claim can only be refused by comparing it
  // with the bytes that remain.
  PutU32(bytes, first - 4, 0x3fffffffu);
  std::vector<int32_t> ids;
  const auto result = ReadNtfyDisappearList(bytes, [&](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(result.outcome, ReadOutcome::Stopped);
  // The walk yields as many whole 4-byte ids as fit between element 0 and the end of the buffer.
  // Plain ids can be checked one by one, which is why the reader hands on this prefix while Decode
  // below drops the message.
  ASSERT_EQ(ids.size(), (bytes.size() - first) / 4);
  EXPECT_EQ(ids[0], 10);
  EXPECT_EQ(ids[2], 30);
  EXPECT_EQ(Decode<sNetRecv_NtfyDisappearList>(bytes), nullptr);
}

TEST(FieldReaders, SingleMoveNeedsAPosition) {
  const auto full = Golden("C2S.sNetRecv_NtfyMove.full");
  const auto record = Decode<sNetRecv_NtfyMove>(full);
  ASSERT_TRUE(record);
  MoveValues m;
  ASSERT_EQ(ReadNtfyMove(full, m), ReadOutcome::Read);
  // The single push holds the move fields directly in its own record, so they are copied into a
  // list-entry record to reuse the comparison helper.
  sNetMoveInfoT same;
  same.ActorId = record->ActorId;
  same.CharUid = record->CharUid;
  same.TableIdx = record->TableIdx;
  same.Pos = record->Pos;
  same.Speed = record->Speed;
  same.ActorStateType = record->ActorStateType;
  same.MoveType = record->MoveType;
  same.CastingSkillInfo = record->CastingSkillInfo;
  ExpectSameMove(m, same);

  MoveValues untouched;
  // A marker value that must survive: when the position is absent the reader reports Skipped and
  // leaves the caller's values alone, so a reused MoveValues keeps what it held before.
  untouched.ActorId = -7;
  EXPECT_EQ(ReadNtfyMove(Golden("C2S.sNetRecv_NtfyMove.no_pos"), untouched), ReadOutcome::Skipped);
  EXPECT_EQ(untouched.ActorId, -7);
}

TEST(FieldReaders, DisappearUnpacksOnlyAPresentCastingRecord) {
  const auto full = Golden("C2S.sNetRecv_NtfyDisappear.full");
  const auto record = Decode<sNetRecv_NtfyDisappear>(full);
  ASSERT_TRUE(record && record->CastingSkillInfo);
  DisappearValues d;
  ASSERT_EQ(ReadNtfyDisappear(full, d), ReadOutcome::Read);
  EXPECT_EQ(d.ActorId, record->ActorId);
  ASSERT_TRUE(d.CastingSkillInfo);
  EXPECT_TRUE(*d.CastingSkillInfo == *record->CastingSkillInfo);

  DisappearValues bare;
  // Unlike a move without a position, a disappear without a casting record is complete. The
  // outcome is Read and the pointer is simply null.
  ASSERT_EQ(ReadNtfyDisappear(Golden("C2S.sNetRecv_NtfyDisappear.no_casting"), bare), ReadOutcome::Read);
  EXPECT_EQ(bare.ActorId, 9);
  EXPECT_EQ(bare.CastingSkillInfo, nullptr);
}

TEST(FieldReaders, MoveReplyHandsOnEntriesWithAPosition) {
  std::vector<MoveCorrection> got;
  const auto r =
      ReadMoveReply(Golden("C2S.sNetRecv_Move.corrections"), [&](const MoveCorrection& c) { got.push_back(c); });
  EXPECT_EQ(r.outcome, ReadOutcome::Read);
  // Actor 1 and actor 3 are handed on and one entry without a position is skipped, the same rule
  // the move list follows.
  EXPECT_EQ(r.skipped, 1u);
  ASSERT_EQ(got.size(), 2u);
  // a refused entry still moves its hero
  EXPECT_EQ(got[0].ActorId, 1);
  EXPECT_EQ(got[0].X, 5.0f);
  EXPECT_EQ(got[0].Y, 1.0f);
  EXPECT_EQ(got[0].Z, 6.0f);
  EXPECT_EQ(got[0].Direction, 180.0f);
  EXPECT_EQ(got[1].ActorId, 3);
  EXPECT_EQ(got[1].X, 0.0f);
  EXPECT_EQ(got[1].Direction, -45.5f);

  // the full fixture agrees with unpacking
  const auto bytes = Golden("C2S.sNetRecv_Move.full");
  const auto record = Decode<sNetRecv_Move>(bytes);
  ASSERT_TRUE(record);
  // The vector still holds the two corrections from the first fixture, and the size check below
  // counts only the second read.
  got.clear();
  ReadMoveReply(bytes, [&](const MoveCorrection& c) { got.push_back(c); });
  // Equal sizes mean that no entry was skipped, so each unpacked record has the Pos that the loop
  // dereferences.
  ASSERT_EQ(got.size(), record->List.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].ActorId, record->List[i]->ActorId);
    EXPECT_EQ(got[i].Z, record->List[i]->Pos->Z);
  }
}

TEST(FieldReaders, MisalignedPayloadReadsTheSame) {
  for (const char* name : {"C2S.sNetRecv_NtfyMoveList.mixed", "C2S.sNetRecv_NtfyMoveList.full"}) {
    const auto bytes = Golden(name);
    const Framed framed(bytes);
    const auto aligned = Moves(bytes);
    // The payload holds the same bytes at an address shifted by five, so a difference from the
    // aligned read would come from address-dependent access and not from the data.
    const auto shifted = Moves(framed.payload());
    ASSERT_EQ(aligned.size(), shifted.size()) << name;
    for (size_t i = 0; i < aligned.size(); ++i) {
      EXPECT_EQ(aligned[i].ActorId, shifted[i].ActorId);
      EXPECT_EQ(aligned[i].X, shifted[i].X);
    }
  }
  std::vector<int32_t> ids;
  const Framed framed(Golden("C2S.sNetRecv_NtfyDisappearList.ids"));
  ReadNtfyDisappearList(framed.payload(), [&](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(ids.size(), 5u);
}

// A handler that reads or decodes another message while a walk runs on the
// same thread.
TEST(FieldReaders, NestedReadsKeepTheirOwnBytes) {
  // Both payloads are misaligned on purpose, so that the outer and the inner read each need the
  // reader's aligned copy at the same time.
  const Framed outer(MoveList(3));
  const Framed inner(Golden("C2S.sNetRecv_NtfyDisappearList.ids"));
  std::vector<int32_t> actors;
  std::vector<int32_t> ids;
  std::vector<int32_t> decoded;
  ReadNtfyMoveList(outer.payload(), [&](const MoveValues& m) {
    actors.push_back(m.ActorId);
    // This runs while the outer walk is between entries. If the inner read took over the bytes the
    // outer walk still depends on, the later actor numbers would come out wrong.
    ReadNtfyDisappearList(inner.payload(), [&](int32_t id) { ids.push_back(id); });
    auto record = Decode<sNetRecv_NtfyDisappearList>(inner.payload());
    // Inside the lambda a failed ASSERT leaves only this callback; the walk continues with the
    // next entry.
    ASSERT_TRUE(record);
    decoded.insert(decoded.end(), record->DisappearList.begin(), record->DisappearList.end());
  });
  EXPECT_EQ(actors, (std::vector<int32_t>{1, 2, 3}));
  // Three outer entries each read the five ids once, so 15 arrive. The decoded lists are appended
  // in the same rhythm and can be compared as a whole.
  EXPECT_EQ(ids.size(), 15u);
  EXPECT_EQ(decoded, ids);
}

TEST(FieldReaders, ThrowingHandlerLeavesTheReaderUsable) {
  const Framed framed(MoveList(4));
  EXPECT_THROW(ReadNtfyMoveList(framed.payload(), [](const MoveValues& m) {
    // The exception leaves the walk at the second of four entries, while the reader still has its
    // aligned copy in use.
    if (m.ActorId == 2) throw std::runtime_error("handler failed");
  }),
               std::runtime_error);
  // the per-thread copy was given back: reading again needs no allocation
  Moves(framed.payload());
  // Counting starts after one complete read, which may itself allocate: the helper fills a vector
  // and the reader's copy may grow. From here on the handler only increments a counter, so an
  // allocation would come from the reader.
  const uint64_t before = vorn::test::AllocationCount();
  int n = 0;
  ReadNtfyMoveList(framed.payload(), [&](const MoveValues&) { ++n; });
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(n, 4);
}

TEST(FieldReaders, ReadingDoesNotAllocate) {
  // The payloads, fixtures and output values are all built before the first count is taken,
  // because building them uses the heap.
  const auto list = MoveList(200);
  const Framed framedList(list);
  sNetRecv_NtfyDisappearListT gone;
  for (int i = 0; i < 200; ++i) gone.DisappearList.push_back(i);
  const auto goneBytes = EncodeToVector(gone);
  const Framed framedGone(goneBytes);
  sNetRecv_MoveT reply;
  for (int i = 0; i < 3; ++i) {
    auto e = std::make_shared<sNetActorMoveResT>();
    e->ActorId = i;
    e->Pos = std::make_shared<sNetPositionT>();
    reply.List.push_back(e);
  }
  const auto replyBytes = EncodeToVector(reply);
  const Framed framedReply(replyBytes);
  // The last two inputs take the paths without a nested record: a move that is skipped and a
  // disappear with no casting record to unpack.
  const auto single = Golden("C2S.sNetRecv_NtfyMove.no_pos");
  const auto bare = Golden("C2S.sNetRecv_NtfyDisappear.no_casting");
  sNetRecv_NtfyMoveT oneMove;
  oneMove.ActorId = 8;
  oneMove.Pos = std::make_shared<sNetPositionT>();
  const auto oneMoveBytes = EncodeToVector(oneMove);
  const Framed framedOne(oneMoveBytes);

  // once to let the per-thread copy grow to the largest payload
  Moves(framedList.payload());

  // The handlers only add to this sum, so they bring in no allocations of their own, and the total
  // later shows that the reads really delivered their entries.
  long sum = 0;
  MoveValues m;
  DisappearValues d;
  const uint64_t before = vorn::test::AllocationCount();
  // The same list is read once aligned and once shifted, so both the direct path and the copying
  // path are covered by the count.
  for (auto payload : {std::span<const uint8_t>(list), framedList.payload()}) {
    const auto r = ReadNtfyMoveList(payload, [&](const MoveValues& v) { sum += v.ActorId; });
    EXPECT_EQ(r.handed, 200u);
  }
  ReadNtfyDisappearList(goneBytes, [&](int32_t id) { sum += id; });
  ReadNtfyDisappearList(framedGone.payload(), [&](int32_t id) { sum += id; });
  ReadMoveReply(framedReply.payload(), [&](const MoveCorrection& c) { sum += c.ActorId; });
  EXPECT_EQ(ReadNtfyMove(framedOne.payload(), m), ReadOutcome::Read);
  EXPECT_EQ(ReadNtfyMove(single, m), ReadOutcome::Skipped);
  EXPECT_EQ(ReadNtfyDisappear(bare, d), ReadOutcome::Read);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  // Ids 1 to 200 add up to 20100 and ids 0 to 199 to 19900. Each list is read twice, and the reply
  // adds 0 + 1 + 2 = 3, which gives 80003.
  EXPECT_EQ(sum, 2 * 20100 + 2 * 19900 + 3);

  // a casting record is unpacked, and that allocates
  const uint64_t withCasting = vorn::test::AllocationCount();
  Moves(Golden("C2S.sNetRecv_NtfyMoveList.mixed"));
  EXPECT_GT(vorn::test::AllocationCount() - withCasting, 0u);
}

// What the batch reader hands on, one line per entry, with copies of the
// records so that they can be compared with the unpacked message.
class RecordingBatch final : public PacketInfoSink {
 public:
  // One line per call across all kinds, such as "hp 11". It preserves the order between kinds,
  // which the separate vectors below cannot show; each of those preserves the order within its own
  // kind.
  std::vector<std::string> calls;
  std::vector<sNetUpdateHpInfoT> hps;
  std::vector<sNetUpdateSpInfoT> sps;
  std::vector<sNetSummonSuicideInfoT> summons;
  std::vector<MoveValues> moves;
  std::vector<std::shared_ptr<sNetUpdateBuffInfoT>> buffs;
  std::vector<std::shared_ptr<sNetAppearInfoT>> appears;
  std::vector<DisappearValues> gones;
  std::vector<sNetCastingSkillInfoT> castings;
  std::vector<sNetCastSkillInfoT> casts;
  void UpdateHp(const sNetUpdateHpInfoT& i) override { Note("hp", i.ActorId); hps.push_back(i); }
  void UpdateSp(const sNetUpdateSpInfoT& i) override { Note("sp", i.ActorId); sps.push_back(i); }
  void UpdateBuff(const sNetUpdateBuffInfoT& i) override {
    Note("buff", i.ActorId);
    buffs.push_back(std::make_shared<sNetUpdateBuffInfoT>(i));
  }
  void SummonSuicide(const sNetSummonSuicideInfoT& i) override { Note("summon", i.ActorId); summons.push_back(i); }
  void Move(const MoveValues& m) override { Note("move", m.ActorId); moves.push_back(m); }
  // The only callback that takes a pointer, because an appear entry is reported even when it
  // carries no record. Null is noted as "appear 0" and also stored as null, so the vector stays in
  // step with the calls.
  void Appear(const sNetAppearInfoT* a) override {
    Note("appear", a ? 1 : 0);
    appears.push_back(a ? std::make_shared<sNetAppearInfoT>(*a) : nullptr);
  }
  void Disappear(const DisappearValues& d) override { Note("disappear", d.ActorId); gones.push_back(d); }
  void CastingSkill(const sNetCastingSkillInfoT& i) override { Note("casting", i.CastActorId); castings.push_back(i); }
  void CastSkill(const sNetCastSkillInfoT& i) override { Note("cast", i.CastActorId); casts.push_back(i); }

 private:
  // The 64-bit parameter lets ids of different integer widths share one text form.
  void Note(const char* what, int64_t id) { calls.push_back(std::string(what) + " " + std::to_string(id)); }
};

// Builds a casting record with StartPos set and EndPos left null, so comparisons cover both a
// present and an absent nested position.
std::shared_ptr<sNetCastingSkillInfoT> BatchCasting(int32_t caster) {
  auto c = std::make_shared<sNetCastingSkillInfoT>();
  c->CastActorId = caster;
  c->SkillIdx = 1100101;
  c->StartPos = std::make_shared<sNetPositionT>();
  c->StartPos->X = 4;
  return c;
}

// One entry of every kind, each carrying nested records where it can.
sNetRecv_NtfyPacketInfoT EveryKindBatch() {
  sNetRecv_NtfyPacketInfoT r;
  // Appends an entry of the given kind and returns the same shared pointer. The record is filled
  // in after the entry is already in the list, and list order is the order of these calls.
  const auto entry = [&](eNetPacketInfoType kind) {
    auto e = std::make_shared<sNetPacketInfoT>();
    e->RecvPid = kind;
    r.List.push_back(e);
    return e;
  };
  auto hp = entry(eNetPacketInfoType::UPDATE_HP);
  hp->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
  *hp->UpdateHp = {11, 300, 1000, 20, 40};
  auto sp = entry(eNetPacketInfoType::UPDATE_SP);
  sp->UpdateSp = std::make_shared<sNetUpdateSpInfoT>();
  *sp->UpdateSp = {12, 30, 100};
  auto buff = entry(eNetPacketInfoType::UPDATE_BUFF);
  buff->UpdateBuff = std::make_shared<sNetUpdateBuffInfoT>();
  buff->UpdateBuff->ActorId = 13;
  // Two buffs, 700 and 701, and two deleted ids, so a reader that kept only the first element of
  // either list would fail the comparison.
  for (int i = 0; i < 2; ++i) {
    auto b = std::make_shared<sNetBuffInfoT>();
    b->BuffId = 700 + i;
    buff->UpdateBuff->BuffInfoList.push_back(b);
  }
  buff->UpdateBuff->DelBuffList = {5, 6};
  auto summon = entry(eNetPacketInfoType::SUMMON_SUICIDE);
  summon->SummonSuicide = std::make_shared<sNetSummonSuicideInfoT>();
  summon->SummonSuicide->ActorId = 14;
  summon->SummonSuicide->Reason = static_cast<eNetSummonSuicideReason>(2);
  auto move = entry(eNetPacketInfoType::MOVE);
  // MoveEntry supplies a position; without it the reader would skip this entry and the batch would
  // no longer hand on all nine kinds.
  move->Move = MoveEntry(15);
  // This value does not fit in 32 bits. Cut down to 32 bits it would read 410065409, so the
  // comparison catches a narrowed field.
  move->Move->CharUid = 9000000001ull;
  move->Move->MoveType = static_cast<eNetMoveType>(3);
  move->Move->CastingSkillInfo = BatchCasting(15);
  auto appear = entry(eNetPacketInfoType::APPEAR);
  appear->Appear = std::make_shared<sNetAppearInfoT>();
  appear->Appear->ActorInfo = std::make_shared<sNetActorInfoT>();
  appear->Appear->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
  appear->Appear->ActorInfo->ActorBaseInfo->ActorId = 16;
  appear->Appear->CastingSkillInfo = BatchCasting(16);
  auto gone = entry(eNetPacketInfoType::DISAPPEAR);
  gone->Disappear = std::make_shared<sNetDisappearInfoT>();
  gone->Disappear->ActorId = 17;
  gone->Disappear->CastingSkillInfo = BatchCasting(17);
  auto casting = entry(eNetPacketInfoType::CASTING_SKILL);
  casting->CastingSkill = BatchCasting(18);
  auto cast = entry(eNetPacketInfoType::CAST_SKILL);
  cast->CastSkill = std::make_shared<sNetCastSkillInfoT>();
  cast->CastSkill->CastActorId = 19;
  cast->CastSkill->UseSkill = std::make_shared<sNetUseSkillInfoT>();
  cast->CastSkill->TargetActerList.push_back(std::make_shared<sNetTargetInfoT>());
  // The target gets its own number, 20, outside the range 11 to 19 that identifies the entries, so
  // it cannot be mistaken for the caster.
  cast->CastSkill->TargetActerList[0]->ActorId = 20;
  cast->CastSkill->TargetActerList[0]->Hp = 5;
  return r;
}

// Each entry reaches the sink with the values the unpacked message holds:
// the record of its kind only, in list order; the golden batch adds unknown
// kinds, kind 0 and entries whose record is of another kind.
TEST(FieldReaders, PacketInfoHandsEachEntryAsTheUnpackedMessageHoldsIt) {
  const auto everyKind = EncodeToVector(EveryKindBatch());
  const auto golden = Golden("C2S.sNetRecv_NtfyPacketInfo.kinds");
  for (const auto* bytes : {&everyKind, &golden}) {
    const auto record = Decode<sNetRecv_NtfyPacketInfo>(*bytes);
    ASSERT_TRUE(record);
    // the same from a misaligned frame
    for (const bool framed : {false, true}) {
      SCOPED_TRACE(framed ? "framed" : "aligned");
      const Framed f(*bytes);
      RecordingBatch got;
      const ListRead r = ReadNtfyPacketInfo(framed ? f.payload() : std::span<const uint8_t>(*bytes), got);
      EXPECT_EQ(r.outcome, ReadOutcome::Read);
      // An entry is either handed on or skipped, so the two counts cover the list, unknown kinds
      // included. The next check ties each handed entry to exactly one sink call.
      EXPECT_EQ(r.handed + r.skipped, record->List.size());
      EXPECT_EQ(r.handed, got.calls.size());
      std::vector<std::string> want;
      // One cursor per kind into the recorded vectors. A cursor moves only when the expected side
      // has such an entry, so the n-th record of a kind is compared with the n-th one handed on.
      size_t hp = 0, sp = 0, summon = 0, move = 0, buff = 0, appear = 0, gone = 0, casting = 0, cast = 0;
      for (const auto& e : record->List) {
        if (!e) continue;
        // The kind alone decides which record counts. An entry whose kind says HP but which
        // carries only another record adds nothing to the expected calls.
        switch (e->RecvPid) {
          case eNetPacketInfoType::UPDATE_HP:
            if (!e->UpdateHp) break;
            want.push_back("hp " + std::to_string(e->UpdateHp->ActorId));
            // Guards the index below: if the reader handed on too few, the test ends here instead
            // of reading past the vector.
            ASSERT_LT(hp, got.hps.size());
            EXPECT_TRUE(got.hps[hp++] == *e->UpdateHp);
            break;
          case eNetPacketInfoType::UPDATE_SP:
            if (!e->UpdateSp) break;
            want.push_back("sp " + std::to_string(e->UpdateSp->ActorId));
            ASSERT_LT(sp, got.sps.size());
            EXPECT_TRUE(got.sps[sp++] == *e->UpdateSp);
            break;
          case eNetPacketInfoType::UPDATE_BUFF:
            if (!e->UpdateBuff) break;
            want.push_back("buff " + std::to_string(e->UpdateBuff->ActorId));
            ASSERT_LT(buff, got.buffs.size());
            EXPECT_TRUE(*got.buffs[buff++] == *e->UpdateBuff);
            break;
          case eNetPacketInfoType::SUMMON_SUICIDE:
            if (!e->SummonSuicide) break;
            want.push_back("summon " + std::to_string(e->SummonSuicide->ActorId));
            ASSERT_LT(summon, got.summons.size());
            EXPECT_TRUE(got.summons[summon++] == *e->SummonSuicide);
            break;
          case eNetPacketInfoType::MOVE:
            // A move in a batch follows the same rule as in the move list: no position, no call.
            if (!e->Move || !e->Move->Pos) break;
            want.push_back("move " + std::to_string(e->Move->ActorId));
            ASSERT_LT(move, got.moves.size());
            ExpectSameMove(got.moves[move++], *e->Move);
            break;
          case eNetPacketInfoType::APPEAR:
            // There is no early break for a null record here, since the sink is called for an
            // appear entry either way.
            want.push_back(std::string("appear ") + (e->Appear ? "1" : "0"));
            ASSERT_LT(appear, got.appears.size());
            if (e->Appear) {
              ASSERT_TRUE(got.appears[appear]);
              EXPECT_TRUE(*got.appears[appear] == *e->Appear);
            } else {
              EXPECT_EQ(got.appears[appear], nullptr);
            }
            ++appear;
            break;
          case eNetPacketInfoType::DISAPPEAR:
            if (!e->Disappear) break;
            want.push_back("disappear " + std::to_string(e->Disappear->ActorId));
            ASSERT_LT(gone, got.gones.size());
            EXPECT_EQ(got.gones[gone].ActorId, e->Disappear->ActorId);
            if (e->Disappear->CastingSkillInfo) {
              ASSERT_TRUE(got.gones[gone].CastingSkillInfo);
              EXPECT_TRUE(*got.gones[gone].CastingSkillInfo == *e->Disappear->CastingSkillInfo);
            } else {
              EXPECT_EQ(got.gones[gone].CastingSkillInfo, nullptr);
            }
            ++gone;
            break;
          case eNetPacketInfoType::CASTING_SKILL:
            if (!e->CastingSkill) break;
            want.push_back("casting " + std::to_string(e->CastingSkill->CastActorId));
            ASSERT_LT(casting, got.castings.size());
            EXPECT_TRUE(got.castings[casting++] == *e->CastingSkill);
            break;
          case eNetPacketInfoType::CAST_SKILL:
            if (!e->CastSkill) break;
            want.push_back("cast " + std::to_string(e->CastSkill->CastActorId));
            ASSERT_LT(cast, got.casts.size());
            EXPECT_TRUE(got.casts[cast++] == *e->CastSkill);
            break;
          default:
            break;
        }
      }
      // Comparing the full sequence also catches surplus calls and a changed order between kinds,
      // neither of which the per-kind checks above would notice.
      EXPECT_EQ(got.calls, want);
    }
  }
  // the batch of every kind hands all nine on
  RecordingBatch all;
  EXPECT_EQ(ReadNtfyPacketInfo(everyKind, all).handed, 9u);
  EXPECT_EQ(all.calls, (std::vector<std::string>{"hp 11", "sp 12", "buff 13", "summon 14", "move 15", "appear 1",
                                                 "disappear 17", "casting 18", "cast 19"}));
}

// An entry that fails verification anywhere (its slot, the record of its
// kind, a record of another kind it carries) hands nothing of itself: the
// entries before it are handed on, it and the rest dropped.
TEST(FieldReaders, PacketInfoStopsAtAMalformedEntry) {
  QuietFieldDecodeLog log;
  sNetRecv_NtfyPacketInfoT batch;
  for (int i = 1; i <= 4; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    e->RecvPid = eNetPacketInfoType::UPDATE_HP;
    e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
    e->UpdateHp->ActorId = i;
    // The third entry carries an SP record besides the HP record of its kind. This gives the test
    // a nested record that is verified though it is not handed on.
    if (i == 3) e->UpdateSp = std::make_shared<sNetUpdateSpInfoT>();  // carried, not read
    batch.List.push_back(e);
  }
  const auto good = EncodeToVector(batch);
  const size_t first = FirstElementAt(good, sNetRecv_NtfyPacketInfo::VT_LIST);
  // Element 2, the entry with ActorId 3, has its slot 8 bytes after element 0; adding the stored
  // offset gives its table.
  const size_t entry2 = first + 8 + flatbuffers::ReadScalar<uoffset_t>(good.data() + first + 8);
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(good.data() + entry2);
  struct Case {
    const char* what;
    size_t at;  // the offset overwritten with one past the end
  };
  const Case cases[] = {
      {"the entry's slot", first + 8},
      {"its HP record", static_cast<size_t>(table->GetAddressOf(sNetPacketInfo::VT_UPDATEHP) - good.data())},
      {"the SP record it carries", static_cast<size_t>(table->GetAddressOf(sNetPacketInfo::VT_UPDATESP) - good.data())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    // An offset counts from its own position, so the buffer size as offset always points past the
    // end, whichever slot is overwritten.
    PutU32(bytes, c.at, static_cast<uint32_t>(bytes.size()));
    RecordingBatch got;
    const ListRead r = ReadNtfyPacketInfo(bytes, got);
    EXPECT_EQ(r.outcome, ReadOutcome::Stopped);
    // The result is the same for each case. Even when only the SP record is broken, the entry's
    // sound HP record is held back, so an entry is checked as a whole before the sink is called.
    EXPECT_EQ(got.calls, (std::vector<std::string>{"hp 1", "hp 2"}));
    EXPECT_EQ(Decode<sNetRecv_NtfyPacketInfo>(bytes), nullptr);
  }
  RecordingBatch whole;
  EXPECT_EQ(ReadNtfyPacketInfo(good, whole).outcome, ReadOutcome::Read);
  // Four calls and not five: the intact SP record in the third entry is not reported, because that
  // entry's kind is HP.
  EXPECT_EQ(whole.calls.size(), 4u);
  // a buffer that is no batch at all hands nothing on
  RecordingBatch none;
  const std::vector<uint8_t> junk = {1, 0, 0, 0};
  EXPECT_EQ(ReadNtfyPacketInfo(junk, none).outcome, ReadOutcome::Rejected);
  EXPECT_TRUE(none.calls.empty());
}

// HP, SP, summon-end, move and disappear entries are read without the heap.
TEST(FieldReaders, PacketInfoOfScalarEntriesDoesNotAllocate) {
  sNetRecv_NtfyPacketInfoT batch;
  for (int i = 0; i < 40; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    // Forty entries spread evenly over five kinds, eight of each. None carries a casting or other
    // unpacked record, which is the condition for reading without the heap.
    switch (i % 5) {
      case 0:
        e->RecvPid = eNetPacketInfoType::UPDATE_HP;
        e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
        e->UpdateHp->ActorId = i;
        break;
      case 1:
        e->RecvPid = eNetPacketInfoType::UPDATE_SP;
        e->UpdateSp = std::make_shared<sNetUpdateSpInfoT>();
        e->UpdateSp->ActorId = i;
        break;
      case 2:
        e->RecvPid = eNetPacketInfoType::SUMMON_SUICIDE;
        e->SummonSuicide = std::make_shared<sNetSummonSuicideInfoT>();
        e->SummonSuicide->ActorId = i;
        break;
      case 3:
        e->RecvPid = eNetPacketInfoType::MOVE;
        e->Move = MoveEntry(i);
        break;
      default:
        e->RecvPid = eNetPacketInfoType::DISAPPEAR;
        e->Disappear = std::make_shared<sNetDisappearInfoT>();
        e->Disappear->ActorId = i;
        break;
    }
    batch.List.push_back(e);
  }
  const auto bytes = EncodeToVector(batch);
  const Framed framed(bytes);
  RecordingBatch warm;
  // The recording sink allocates for its vectors, so it is used only for this warm-up read, before
  // counting starts.
  ReadNtfyPacketInfo(framed.payload(), warm);  // the per-thread copy grows once
  // Adds ids without storing anything, so the sink itself stays off the heap during the count. The
  // callbacks with empty bodies belong to kinds that this batch does not contain.
  struct SummingBatch final : PacketInfoSink {
    long sum = 0;
    void UpdateHp(const sNetUpdateHpInfoT& i) override { sum += i.ActorId; }
    void UpdateSp(const sNetUpdateSpInfoT& i) override { sum += i.ActorId; }
    void UpdateBuff(const sNetUpdateBuffInfoT&) override {}
    void SummonSuicide(const sNetSummonSuicideInfoT& i) override { sum += i.ActorId; }
    void Move(const MoveValues& m) override { sum += m.ActorId; }
    void Appear(const sNetAppearInfoT*) override {}
    void Disappear(const DisappearValues& d) override { sum += d.ActorId; }
    void CastingSkill(const sNetCastingSkillInfoT&) override {}
    void CastSkill(const sNetCastSkillInfoT&) override {}
  } sink;
  const uint64_t before = vorn::test::AllocationCount();
  EXPECT_EQ(ReadNtfyPacketInfo(bytes, sink).handed, 40u);
  EXPECT_EQ(ReadNtfyPacketInfo(framed.payload(), sink).handed, 40u);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  // The numbers 0 to 39 add up to 780, and the batch is read once aligned and once shifted, giving
  // 1560.
  EXPECT_EQ(sink.sum, 2 * 780);
}

// Parallel vectors: castings[i] belongs to actors[i] and is null when the entry had no casting
// record. Holding the shared pointers keeps the records alive after the read.
struct AppearSeen {
  std::vector<std::shared_ptr<sNetActorInfoT>> actors;
  std::vector<std::shared_ptr<sNetCastingSkillInfoT>> castings;
};

// Reads the list without a slice, so the walk covers every entry up to the end or to the first
// malformed one.
ListRead Appears(std::span<const uint8_t> bytes, AppearSeen& seen) {
  return ReadNtfyAppearList(bytes, [&](const std::shared_ptr<sNetActorInfoT>& a,
                                       const std::shared_ptr<sNetCastingSkillInfoT>& c) {
    seen.actors.push_back(a);
    seen.castings.push_back(c);
  });
}

// Entries with an actor are handed on with the records unpacking makes of
// them, in order; entries without one (or absent) are skipped.
TEST(FieldReaders, AppearListHandsEveryActorAsTheUnpackedMessageHoldsIt) {
  sNetRecv_NtfyAppearListT built;
  for (int i = 1; i <= 4; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    // Together with the casting condition below this gives four shapes from four entries: actor
    // only, casting only, then two with both. Only the second lacks an actor and is skipped.
    if (i != 2) {
      e->ActorInfo = std::make_shared<sNetActorInfoT>();
      e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
      e->ActorInfo->ActorBaseInfo->ActorId = 40 + i;
    }
    if (i >= 2) e->CastingSkillInfo = BatchCasting(40 + i);  // the second's is checked, not handed
    built.AppearList.push_back(e);
  }
  const auto builtBytes = EncodeToVector(built);
  const auto golden = Golden("C2S.sNetRecv_NtfyAppearList.full");
  for (const auto* bytes : {&builtBytes, &golden}) {
    const auto record = Decode<sNetRecv_NtfyAppearList>(*bytes);
    ASSERT_TRUE(record);
    for (const bool framed : {false, true}) {
      SCOPED_TRACE(framed ? "framed" : "aligned");
      const Framed f(*bytes);
      AppearSeen seen;
      const ListRead r = Appears(framed ? f.payload() : std::span<const uint8_t>(*bytes), seen);
      EXPECT_EQ(r.outcome, ReadOutcome::Read);
      std::vector<std::shared_ptr<sNetAppearInfoT>> want;
      for (const auto& e : record->AppearList)
        if (e && e->ActorInfo) want.push_back(e);
      ASSERT_EQ(seen.actors.size(), want.size());
      EXPECT_EQ(r.handed, want.size());
      // Subtracting from the unpacked size counts both null entries and entries without an actor
      // as skipped.
      EXPECT_EQ(r.skipped, record->AppearList.size() - want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(*seen.actors[i] == *want[i]->ActorInfo) << i;
        if (want[i]->CastingSkillInfo) {
          ASSERT_TRUE(seen.castings[i]);
          EXPECT_TRUE(*seen.castings[i] == *want[i]->CastingSkillInfo);
        } else {
          EXPECT_EQ(seen.castings[i], nullptr);
        }
      }
    }
  }
  AppearSeen seen;
  Appears(builtBytes, seen);
  ASSERT_EQ(seen.actors.size(), 3u);
  // Actors 41, 43 and 44 remain after the second entry is skipped, so index 2 is the fourth entry.
  // Its casting record has to move along with it, which the checks on castings confirm.
  EXPECT_EQ(seen.actors[2]->ActorBaseInfo->ActorId, 44);
  EXPECT_EQ(seen.castings[0], nullptr);
  ASSERT_TRUE(seen.castings[2]);
  EXPECT_EQ(seen.castings[2]->CastActorId, 44);
}

// A big list read a slice at a time hands each entry once, in order,
// whatever the slices; a malformed entry stops only the slice that reaches it.
TEST(FieldReaders, AppearListSlicesHandEachEntryOnceAndSayWhatIsLeft) {
  QuietFieldDecodeLog log;
  sNetRecv_NtfyAppearListT list;
  for (int i = 1; i <= 5; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    if (i != 3) {  // the third has no actor: walked, not handed
      e->ActorInfo = std::make_shared<sNetActorInfoT>();
      e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
      e->ActorInfo->ActorBaseInfo->ActorId = i;
    }
    list.AppearList.push_back(e);
  }
  const auto bytes = EncodeToVector(list);
  // A slice starts at zero-based position from and walks at most most entries. Skipped entries use
  // up that allowance: {2, 2} walks the third and fourth, hands on 4, counts one skipped and
  // leaves one.
  struct Case {
    ListSlice slice;
    std::vector<int32_t> ids;
    uint32_t skipped, left;
  };
  // The odd slices are valid too: {0, 0} walks nothing and leaves 5, and {9, 1} starts past the
  // end and leaves 0. In {3, UINT32_MAX} the sum of both numbers would wrap to 2 in 32 bits, yet
  // entries 4 and 5 must still arrive.
  const Case cases[] = {
      {{0, 2}, {1, 2}, 0, 3},     {{2, 2}, {4}, 1, 1},   {{4, 100}, {5}, 0, 0},
      {{0, 0}, {}, 0, 5},         {{9, 1}, {}, 0, 0},    {{0, UINT32_MAX}, {1, 2, 4, 5}, 1, 0},
      {{3, UINT32_MAX}, {4, 5}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slice.from << "+" << c.slice.most);
    std::vector<int32_t> ids;
    const ListRead r = ReadNtfyAppearList(bytes, c.slice, [&](const std::shared_ptr<sNetActorInfoT>& a,
                                                             const std::shared_ptr<sNetCastingSkillInfoT>&) {
      ids.push_back(a->ActorBaseInfo->ActorId);
    });
    EXPECT_EQ(r.outcome, ReadOutcome::Read);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(r.skipped, c.skipped);
    // The left count is what lies beyond this slice, so a caller can tell from it whether another
    // slice is needed.
    EXPECT_EQ(r.left, c.left);
  }

  // The fourth entry's actor points past the end.
  const size_t first = FirstElementAt(bytes, sNetRecv_NtfyAppearList::VT_APPEARLIST);
  // Three 4-byte slots lie before the fourth entry's slot.
  const size_t slot = first + 3 * 4;
  const size_t entry = slot + flatbuffers::ReadScalar<uoffset_t>(bytes.data() + slot);
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(bytes.data() + entry);
  auto bad = bytes;
  PutU32(bad, static_cast<size_t>(table->GetAddressOf(sNetAppearInfo::VT_ACTORINFO) - bytes.data()),
         static_cast<uint32_t>(bad.size()));
  auto none = [](const std::shared_ptr<sNetActorInfoT>&, const std::shared_ptr<sNetCastingSkillInfoT>&) {};
  // The slice ends just before the broken entry, so it reads normally. Entries are verified as the
  // walk reaches them, not for the whole list up front.
  EXPECT_EQ(ReadNtfyAppearList(bad, ListSlice{0, 3}, none).outcome, ReadOutcome::Read);
  const ListRead stopped = ReadNtfyAppearList(bad, ListSlice{3, 2}, none);
  EXPECT_EQ(stopped.outcome, ReadOutcome::Stopped);
  // This slice begins on the broken entry, so it stops with nothing handed on and the intact fifth
  // entry is not reached.
  EXPECT_EQ(stopped.handed, 0u);
}

// A malformed entry, in its actor or in a casting record the reader would
// not hand on, stops the walk there; the entries before it are handed on.
TEST(FieldReaders, AppearListStopsAtAMalformedEntry) {
  QuietFieldDecodeLog log;
  sNetRecv_NtfyAppearListT list;
  for (int i = 1; i <= 3; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<sNetActorInfoT>();
    e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
    e->ActorInfo->ActorBaseInfo->ActorId = i;
    // Both nested records are present in each entry, so the test can break either one while the
    // other stays valid.
    e->CastingSkillInfo = BatchCasting(i);
    list.AppearList.push_back(e);
  }
  const auto good = EncodeToVector(list);
  const size_t first = FirstElementAt(good, sNetRecv_NtfyAppearList::VT_APPEARLIST);
  const size_t entry1 = first + 4 + flatbuffers::ReadScalar<uoffset_t>(good.data() + first + 4);
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(good.data() + entry1);
  // Breaking the casting record alone must also withhold the sound actor of that entry; otherwise
  // the handler would see half of an entry that the verifier refuses.
  for (const flatbuffers::voffset_t field : {sNetAppearInfo::VT_ACTORINFO, sNetAppearInfo::VT_CASTINGSKILLINFO}) {
    SCOPED_TRACE(field);
    auto bytes = good;
    PutU32(bytes, static_cast<size_t>(table->GetAddressOf(field) - good.data()), static_cast<uint32_t>(bytes.size()));
    AppearSeen seen;
    EXPECT_EQ(Appears(bytes, seen).outcome, ReadOutcome::Stopped);
    // Only entry 0 arrives. Entry 2 is intact but lies behind the break.
    ASSERT_EQ(seen.actors.size(), 1u);
    EXPECT_EQ(seen.actors[0]->ActorBaseInfo->ActorId, 1);
    EXPECT_EQ(Decode<sNetRecv_NtfyAppearList>(bytes), nullptr);
  }
}

// A reader walks the whole message exactly when the verifier accepts it, for
// every flipped byte and every cut: the in-place checks let nothing through
// that the verifier refuses, and refuse nothing it lets through.
TEST(FieldReaders, ListReadersWalkExactlyWhatTheVerifierAccepts) {
  QuietFieldDecodeLog log;
  sNetRecv_NtfyMoveListT moves;
  // The second entry has no position. It is skipped when handing on but still has to be verified,
  // so damage inside it must stop the walk just as Decode refuses it.
  moves.List = {MoveEntry(1), MoveEntry(2, false), MoveEntry(3)};
  moves.List[2]->CastingSkillInfo = BatchCasting(3);
  sNetRecv_NtfyAppearListT appears;
  for (int i = 1; i <= 2; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<sNetActorInfoT>();
    e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
    e->ActorInfo->ActorBaseInfo->ActorId = i;
    e->CastingSkillInfo = BatchCasting(i);
    appears.AppearList.push_back(e);
  }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Plain function pointers suffice because the lambdas capture nothing. One tells whether the
    // in-place reader reached the end, with neither Stopped nor Rejected; the other tells whether
    // full decoding accepts the same bytes.
    bool (*walks)(std::span<const uint8_t>);
    bool (*accepted)(std::span<const uint8_t>);
  };
  const Case cases[] = {
      {"move list", EncodeToVector(moves),
       [](std::span<const uint8_t> b) { return ReadNtfyMoveList(b, [](const MoveValues&) {}).outcome == ReadOutcome::Read; },
       [](std::span<const uint8_t> b) { return Decode<sNetRecv_NtfyMoveList>(b) != nullptr; }},
      {"batch", EncodeToVector(EveryKindBatch()),
       [](std::span<const uint8_t> b) {
         RecordingBatch got;
         return ReadNtfyPacketInfo(b, got).outcome == ReadOutcome::Read;
       },
       [](std::span<const uint8_t> b) { return Decode<sNetRecv_NtfyPacketInfo>(b) != nullptr; }},
      {"appear list", EncodeToVector(appears),
       [](std::span<const uint8_t> b) {
         AppearSeen seen;
         return Appears(b, seen).outcome == ReadOutcome::Read;
       },
       [](std::span<const uint8_t> b) { return Decode<sNetRecv_NtfyAppearList>(b) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The untouched bytes must be walked completely, otherwise agreement on damaged copies would
    // prove little.
    ASSERT_TRUE(c.walks(c.bytes));
    size_t refused = 0;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      // The three masks flip the lowest bit, flip the highest bit, and invert the byte. On an
      // offset's low byte the first makes a small, often misaligning change; on its top byte the
      // second turns the offset into a huge or negative one.
      for (const uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
        auto bad = c.bytes;
        bad[i] ^= mask;
        const bool accepted = c.accepted(bad);
        // Equality checks both directions. A flip inside a plain number leaves the message valid,
        // and then the reader has to walk it to the end as well.
        ASSERT_EQ(c.walks(bad), accepted) << "byte " << i << " ^ " << int{mask};
        refused += accepted ? 0 : 1;
      }
      // Keeps the first i bytes, from an empty buffer up to one byte short of the full message.
      const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(i));
      ASSERT_EQ(c.walks(cut), c.accepted(cut)) << "cut at " << i;
    }
    // Shows that the flips really produced buffers the verifier refuses; without one, the
    // agreement above would say nothing about damaged input.
    EXPECT_GT(refused, 0u);
  }
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
