// The in-place readers of NtfyMove, NtfyMoveList, NtfyDisappear,
// NtfyDisappearList and the Move reply.
#include "messages/c2s/FieldReaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket::C2S {
namespace {

using flatbuffers::uoffset_t;

using test::Golden;

struct QuietFieldDecodeLog {
  std::vector<std::string> lines;
  QuietFieldDecodeLog() {
    SetDecodeLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~QuietFieldDecodeLog() { SetDecodeLogSink({}); }
};

// The bytes as a frame delivers them: after a 5-byte header.
struct Framed {
  std::vector<uint8_t> frame;
  explicit Framed(const std::vector<uint8_t>& payload) : frame(5, 0xAA) {
    frame.insert(frame.end(), payload.begin(), payload.end());
  }
  std::span<const uint8_t> payload() const { return std::span<const uint8_t>(frame).subspan(5); }
};

std::vector<MoveValues> Moves(std::span<const uint8_t> bytes, ListRead* result = nullptr) {
  std::vector<MoveValues> out;
  const ListRead r = ReadNtfyMoveList(bytes, [&](const MoveValues& m) { out.push_back(m); });
  if (result != nullptr) *result = r;
  return out;
}

std::shared_ptr<sNetMoveInfoT> MoveEntry(int32_t actor, bool withPos = true) {
  auto m = std::make_shared<sNetMoveInfoT>();
  m->ActorId = actor;
  m->TableIdx = 30000 + actor;
  m->Speed = 2.5f;
  if (withPos) {
    m->Pos = std::make_shared<sNetPositionT>();
    m->Pos->X = static_cast<float>(actor);
    m->Pos->Z = -1.5f;
    m->Pos->Direction = 90;
  }
  return m;
}

std::vector<uint8_t> MoveList(int n) {
  sNetRecv_NtfyMoveListT r;
  for (int i = 0; i < n; ++i) r.List.push_back(MoveEntry(i + 1));
  return EncodeToVector(r);
}

// Position of element 0 of the root's vector field.
size_t FirstElementAt(const std::vector<uint8_t>& b, flatbuffers::voffset_t field) {
  const auto* root = flatbuffers::GetRoot<flatbuffers::Table>(b.data());
  const uint8_t* f = root->GetAddressOf(field);
  const size_t vec = static_cast<size_t>(f - b.data()) + flatbuffers::ReadScalar<uoffset_t>(f);
  return vec + sizeof(uoffset_t);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
}

void ExpectSameMove(const MoveValues& got, const sNetMoveInfoT& want) {
  EXPECT_EQ(got.ActorId, want.ActorId);
  EXPECT_EQ(got.CharUid, want.CharUid);
  EXPECT_EQ(got.TableIdx, want.TableIdx);
  ASSERT_TRUE(want.Pos);
  EXPECT_EQ(got.X, want.Pos->X);
  EXPECT_EQ(got.Y, want.Pos->Y);
  EXPECT_EQ(got.Z, want.Pos->Z);
  EXPECT_EQ(got.Direction, want.Pos->Direction);
  EXPECT_EQ(got.Speed, want.Speed);
  EXPECT_EQ(got.ActorStateType, want.ActorStateType);
  EXPECT_EQ(got.MoveType, want.MoveType);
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
    std::vector<std::shared_ptr<sNetMoveInfoT>> withPos;
    for (const auto& e : record->List) {
      if (e->Pos) withPos.push_back(e);
    }
    ListRead r;
    const auto moves = Moves(bytes, &r);
    EXPECT_EQ(r.outcome, ReadOutcome::Read);
    ASSERT_EQ(moves.size(), withPos.size());
    EXPECT_EQ(r.handed, withPos.size());
    EXPECT_EQ(r.skipped, record->List.size() - withPos.size());
    for (size_t i = 0; i < moves.size(); ++i) ExpectSameMove(moves[i], *withPos[i]);
  }
}

TEST(FieldReaders, MoveListSkipsEntriesWithoutPos) {
  ListRead r;
  const auto moves = Moves(Golden("C2S.sNetRecv_NtfyMoveList.mixed"), &r);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(r.skipped, 2u);
  EXPECT_EQ(moves[0].ActorId, 101);
  ASSERT_TRUE(moves[0].CastingSkillInfo);
  EXPECT_EQ(moves[0].CastingSkillInfo->SkillIdx, 7001);
  EXPECT_EQ(moves[0].CastingSkillInfo->EndPos, nullptr);
  EXPECT_EQ(moves[1].ActorId, 103);
  EXPECT_EQ(moves[1].MoveType, eNetMoveType::TELEPORT);
  EXPECT_EQ(moves[1].ActorStateType, eNetActorStateType::RUNAWAY);
  EXPECT_EQ(moves[1].Direction, 359.5f);
  EXPECT_EQ(moves[1].CastingSkillInfo, nullptr);
}

TEST(FieldReaders, AbsentAndEmptyListsHandNothingOn) {
  sNetRecv_NtfyMoveListT r;
  for (bool empty : {false, true}) {
    if (empty) r.List.AssignEmpty();
    ListRead result;
    EXPECT_TRUE(Moves(EncodeToVector(r), &result).empty());
    EXPECT_EQ(result.outcome, ReadOutcome::Read);
  }
  for (const char* name : {"C2S.sNetRecv_NtfyDisappearList.empty", "C2S.sNetRecv_NtfyDisappearList.empty_list"}) {
    int calls = 0;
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
  struct Case {
    const char* what;
    uint32_t element;  // which element is broken
    uint32_t value;    // the offset written into its slot
  };
  const auto good = MoveList(5);
  const size_t first = FirstElementAt(good, sNetRecv_NtfyMoveList::VT_LIST);
  for (const Case c : {Case{"past the end", 2, static_cast<uint32_t>(good.size())},
                       Case{"far past the end", 3, 0x7ffffff0u}, Case{"negative", 1, 0x80000000u},
                       Case{"misaligned table", 4, 3}}) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    PutU32(bytes, first + 4 * c.element, c.value);
    ListRead r;
    const auto moves = Moves(bytes, &r);
    EXPECT_EQ(r.outcome, ReadOutcome::Stopped);
    ASSERT_EQ(moves.size(), c.element);
    for (uint32_t i = 0; i < c.element; ++i) EXPECT_EQ(moves[i].ActorId, static_cast<int32_t>(i + 1));
    // the whole buffer fails verification, so unpacking drops it all
    EXPECT_EQ(Decode<sNetRecv_NtfyMoveList>(bytes), nullptr);
  }
  bool stopLine = false;
  for (const auto& l : log.lines) stopLine = stopLine || l.find("element 4 of 5 failed verification") != std::string::npos;
  EXPECT_TRUE(stopLine);
}

TEST(FieldReaders, MalformedNestedPositionStopsAtItsEntry) {
  QuietFieldDecodeLog log;
  auto bytes = MoveList(3);
  // entry 1's Pos offset, pointed past the end
  const size_t first = FirstElementAt(bytes, sNetRecv_NtfyMoveList::VT_LIST);
  const size_t entry = first + 4 + flatbuffers::ReadScalar<uoffset_t>(bytes.data() + first + 4);
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(bytes.data() + entry);
  const uint8_t* pos = table->GetAddressOf(sNetMoveInfo::VT_POS);
  ASSERT_NE(pos, nullptr);
  PutU32(bytes, static_cast<size_t>(pos - bytes.data()), static_cast<uint32_t>(bytes.size()));
  ListRead r;
  const auto moves = Moves(bytes, &r);
  EXPECT_EQ(r.outcome, ReadOutcome::Stopped);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].ActorId, 1);
}

TEST(FieldReaders, RejectedTableHandsNothingOn) {
  QuietFieldDecodeLog log;
  const auto good = MoveList(2);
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
    EXPECT_EQ(r.outcome, ReadOutcome::Rejected);
    int calls = 0;
    EXPECT_EQ(ReadNtfyDisappearList(bad[i], [&](int32_t) { ++calls; }).outcome, ReadOutcome::Rejected);
    EXPECT_EQ(ReadMoveReply(bad[i], [&](const MoveCorrection&) { ++calls; }).outcome, ReadOutcome::Rejected);
    EXPECT_EQ(calls, 0);
  }
  // the single pushes: junk, and a root offset past the end
  for (size_t i = 0; i < 4; ++i) {
    MoveValues m;
    EXPECT_EQ(ReadNtfyMove(bad[i], m), ReadOutcome::Rejected);
    DisappearValues d;
    EXPECT_EQ(ReadNtfyDisappear(bad[i], d), ReadOutcome::Rejected);
  }
  EXPECT_EQ(log.lines.size(), bad.size() * 3 + 4 * 2);
}

TEST(FieldReaders, DisappearListHandsOnEveryIdInOrder) {
  std::vector<int32_t> ids;
  const auto r = ReadNtfyDisappearList(Golden("C2S.sNetRecv_NtfyDisappearList.ids"),
                                       [&](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(r.outcome, ReadOutcome::Read);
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
  PutU32(bytes, first - 4, 0x3fffffffu);
  std::vector<int32_t> ids;
  const auto result = ReadNtfyDisappearList(bytes, [&](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(result.outcome, ReadOutcome::Stopped);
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
  ASSERT_EQ(ReadNtfyDisappear(Golden("C2S.sNetRecv_NtfyDisappear.no_casting"), bare), ReadOutcome::Read);
  EXPECT_EQ(bare.ActorId, 9);
  EXPECT_EQ(bare.CastingSkillInfo, nullptr);
}

TEST(FieldReaders, MoveReplyHandsOnEntriesWithAPosition) {
  std::vector<MoveCorrection> got;
  const auto r =
      ReadMoveReply(Golden("C2S.sNetRecv_Move.corrections"), [&](const MoveCorrection& c) { got.push_back(c); });
  EXPECT_EQ(r.outcome, ReadOutcome::Read);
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
  got.clear();
  ReadMoveReply(bytes, [&](const MoveCorrection& c) { got.push_back(c); });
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

// A handler that reads another message while a walk runs on the same thread.
TEST(FieldReaders, NestedReadsKeepTheirOwnBytes) {
  const Framed outer(MoveList(3));
  const Framed inner(Golden("C2S.sNetRecv_NtfyDisappearList.ids"));
  std::vector<int32_t> actors;
  std::vector<int32_t> ids;
  ReadNtfyMoveList(outer.payload(), [&](const MoveValues& m) {
    actors.push_back(m.ActorId);
    ReadNtfyDisappearList(inner.payload(), [&](int32_t id) { ids.push_back(id); });
  });
  EXPECT_EQ(actors, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ids.size(), 15u);
}

TEST(FieldReaders, ThrowingHandlerLeavesTheReaderUsable) {
  const Framed framed(MoveList(4));
  EXPECT_THROW(ReadNtfyMoveList(framed.payload(), [](const MoveValues& m) {
    if (m.ActorId == 2) throw std::runtime_error("handler failed");
  }),
               std::runtime_error);
  // the per-thread copy was given back: reading again needs no allocation
  Moves(framed.payload());
  const uint64_t before = vorn::test::AllocationCount();
  int n = 0;
  ReadNtfyMoveList(framed.payload(), [&](const MoveValues&) { ++n; });
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(n, 4);
}

TEST(FieldReaders, ReadingDoesNotAllocate) {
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
  const auto single = Golden("C2S.sNetRecv_NtfyMove.no_pos");
  const auto bare = Golden("C2S.sNetRecv_NtfyDisappear.no_casting");
  sNetRecv_NtfyMoveT oneMove;
  oneMove.ActorId = 8;
  oneMove.Pos = std::make_shared<sNetPositionT>();
  const auto oneMoveBytes = EncodeToVector(oneMove);
  const Framed framedOne(oneMoveBytes);

  // once to let the per-thread copy grow to the largest payload
  Moves(framedList.payload());

  long sum = 0;
  MoveValues m;
  DisappearValues d;
  const uint64_t before = vorn::test::AllocationCount();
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
  EXPECT_EQ(sum, 2 * 20100 + 2 * 19900 + 3);

  // a casting record is unpacked, and that allocates
  const uint64_t withCasting = vorn::test::AllocationCount();
  Moves(Golden("C2S.sNetRecv_NtfyMoveList.mixed"));
  EXPECT_GT(vorn::test::AllocationCount() - withCasting, 0u);
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
