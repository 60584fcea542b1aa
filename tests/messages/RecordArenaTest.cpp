// Records unpacked into one message's arena: every record outlives the
// message and its siblings for as long as someone holds it, on any thread,
// also past the arena's cap where records come from the heap. The same holds
// for the elements of the lists the unpack fills, and for the texts kept in
// the message's memory.
#include "messages/common/RecordArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/Codec.h"
#include "tests/support/AllocationCounter.h"

namespace VORN::NetPacket {
namespace {

C2S::sNetRecv_NtfyCharacterListT ArenaCharacterList(int n) {
  C2S::sNetRecv_NtfyCharacterListT r;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<sNetCharacterBaseInfoT>();
    c->Uid = 500000u + static_cast<uint64_t>(i);
    c->Level = static_cast<int16_t>(i % 60 + 1);
    auto s = std::make_shared<sNetSkillBaseT>();
    s->Idx = 7000 + i;
    s->Level = static_cast<int16_t>(i % 9 + 1);
    c->ActiveSkillList = {s};
    auto st = std::make_shared<sNetStanceInfoT>();
    st->StanceIdx = i % 4;
    c->StanceList = {st};
    r.CharList.push_back(c);
  }
  return r;
}

// Unpacking makes absent lists empty ones, so records are compared by the
// values the list was made with.
void ExpectArenaEntries(const C2S::sNetRecv_NtfyCharacterListT& r, int n) {
  ASSERT_EQ(r.CharList.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto& c = r.CharList[static_cast<size_t>(i)];
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Uid, 500000u + static_cast<uint64_t>(i));
    EXPECT_EQ(c->Level, i % 60 + 1);
    ASSERT_EQ(c->ActiveSkillList.size(), 1u);
    EXPECT_EQ(c->ActiveSkillList[0]->Idx, 7000 + i);
    EXPECT_EQ(c->ActiveSkillList[0]->Level, i % 9 + 1);
    ASSERT_EQ(c->StanceList.size(), 1u);
    EXPECT_EQ(c->StanceList[0]->StanceIdx, i % 4);
  }
}

std::shared_ptr<C2S::sNetRecv_NtfyCharacterListT> ArenaDecode(const C2S::sNetRecv_NtfyCharacterListT& r) {
  const auto bytes = EncodeToVector(r);
  return Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
}

// Records and list elements come from the message's blocks: the 200 entries
// with two one-element lists each cost a few blocks, not one allocation per
// record or list.
TEST(RecordArena, AMessageOfHundredsOfRecordsAndListsTakesAFewBlocks) {
  const auto bytes = EncodeToVector(ArenaCharacterList(200));
  const uint64_t before = vorn::test::AllocationCount();
  auto root = Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  ASSERT_TRUE(root);
  ExpectArenaEntries(*root, 200);
  EXPECT_LE(allocations, 10u);
}

// A finished message's blocks serve the next messages of the thread: a
// stream of them takes nothing from the heap, also when each sits after a
// frame's header, off alignment, while a message still held keeps its own
// blocks and its values.
TEST(RecordArena, SuccessiveMessagesReuseTheBlocksOfFinishedOnes) {
  const auto bytes = EncodeToVector(ArenaCharacterList(200));
  for (const size_t at : {size_t{0}, size_t{5}}) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> frame(at, 0);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    const auto payload = std::span<const uint8_t>(frame).subspan(at);
    auto held = Decode<C2S::sNetRecv_NtfyCharacterList>(payload);
    (void)Decode<C2S::sNetRecv_NtfyCharacterList>(payload);
    const uint64_t before = vorn::test::AllocationCount();
    for (int i = 0; i < 20; ++i) {
      auto root = Decode<C2S::sNetRecv_NtfyCharacterList>(payload);
      ASSERT_TRUE(root);
      ExpectArenaEntries(*root, 200);
    }
    EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
    ASSERT_TRUE(held);
    ExpectArenaEntries(*held, 200);
  }
}

TEST(RecordArena, ChildrenKeptAfterTheMessageStayValid) {
  const auto source = ArenaCharacterList(200);
  auto root = ArenaDecode(source);
  ASSERT_TRUE(root);
  ExpectArenaEntries(*root, 200);
  // A nested child, and a child whose own child is dropped before it.
  std::shared_ptr<sNetSkillBaseT> skill = root->CharList[17]->ActiveSkillList[0];
  std::shared_ptr<sNetCharacterBaseInfoT> character = root->CharList[150];
  character->ActiveSkillList.SetNull();
  root.reset();
  // Only the two records are held now; the address sanitizer sees any read
  // of released blocks.
  EXPECT_EQ(skill->Idx, 7017);
  EXPECT_EQ(skill->Level, 17 % 9 + 1);
  EXPECT_EQ(character->Uid, 500150u);
  ASSERT_EQ(character->StanceList.size(), 1u);
  EXPECT_EQ(character->StanceList[0]->StanceIdx, 150 % 4);
  character.reset();
  EXPECT_EQ(skill->Idx, 7017);
  // The kept record stays usable as any record: changed, copied, packed.
  skill->Level = 42;
  const auto copy = std::make_shared<sNetSkillBaseT>(*skill);
  skill.reset();
  EXPECT_EQ(copy->Level, 42);
}

TEST(RecordArena, UnpackingIntoAHeldRecordKeepsItsChildren) {
  const auto source = ArenaCharacterList(30);
  const auto bytes = EncodeToVector(source);
  const auto view = Received<C2S::sNetRecv_NtfyCharacterList>::From(bytes);
  ASSERT_TRUE(view.has_value());
  C2S::sNetRecv_NtfyCharacterListT held;
  UnPackTo(**view, held);
  ExpectArenaEntries(held, 30);
  // Unpacking again over it releases the first children into their arena.
  UnPackTo(**view, held);
  ExpectArenaEntries(held, 30);
}

TEST(RecordArena, MessagesPastTheCapUnpackWhole) {
  // Enough records to fill the cap several times over: the records past it
  // come from the heap, and both kinds outlive the message.
  const auto source = ArenaCharacterList(12000);
  auto root = ArenaDecode(source);
  ASSERT_TRUE(root);
  ExpectArenaEntries(*root, 12000);
  const auto first = root->CharList.Items().front();
  const auto last = root->CharList.Items().back()->ActiveSkillList[0];
  root.reset();
  EXPECT_EQ(first->Uid, 500000u);
  EXPECT_EQ(last->Idx, 7000 + 11999);
}

// A record of one message holding records of another, as state keeps lists
// merged from several pushes: releasing either first leaves the other's
// records readable, and once both are gone their blocks serve the next
// messages without the heap.
TEST(RecordArena, RecordsHoldingAnotherMessagesRecordsReleaseBoth) {
  const auto bytes = EncodeToVector(ArenaCharacterList(200));
  (void)Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
  for (const bool olderFirst : {true, false}) {
    SCOPED_TRACE(olderFirst ? "the holder released first" : "the other message released first");
    auto holder = Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
    auto other = Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
    ASSERT_TRUE(holder && other);
    // Every other character of the holder comes from the other message, and
    // the first keeps the other's skill list besides its own.
    for (size_t i = 1; i < holder->CharList.size(); i += 2) holder->CharList[i] = other->CharList[i];
    holder->CharList[0]->ActiveSkillList.push_back(other->CharList[0]->ActiveSkillList[0]);
    std::shared_ptr<sNetStanceInfoT> kept = holder->CharList[2]->StanceList[0];
    if (olderFirst) {
      holder.reset();
      ExpectArenaEntries(*other, 200);
      other.reset();
    } else {
      other.reset();
      EXPECT_EQ(holder->CharList[199]->Uid, 500199u);
      EXPECT_EQ(holder->CharList[199]->ActiveSkillList[0]->Idx, 7199);
      EXPECT_EQ(holder->CharList[0]->ActiveSkillList[1]->Idx, 7000);
      holder.reset();
    }
    EXPECT_EQ(kept->StanceIdx, 2);
    kept.reset();
    const uint64_t before = vorn::test::AllocationCount();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Decode<C2S::sNetRecv_NtfyCharacterList>(bytes));
    EXPECT_EQ(vorn::test::AllocationCount() - before, 0u) << "the blocks of both messages went back";
  }
}

TEST(RecordArena, RecordsOfOneMessageReleasedOnSeveralThreads) {
  const auto source = ArenaCharacterList(400);
  auto root = ArenaDecode(source);
  ASSERT_TRUE(root);
  std::vector<std::shared_ptr<sNetCharacterBaseInfoT>> halves[2];
  for (size_t i = 0; i < root->CharList.size(); ++i) halves[i % 2].push_back(root->CharList[i]);
  root.reset();
  auto drop = [](std::vector<std::shared_ptr<sNetCharacterBaseInfoT>>& held) {
    int64_t sum = 0;
    while (!held.empty()) {
      sum += held.back()->ActiveSkillList[0]->Idx;
      held.pop_back();
    }
    return sum;
  };
  int64_t sums[2] = {0, 0};
  std::thread other([&] { sums[1] = drop(halves[1]); });
  sums[0] = drop(halves[0]);
  other.join();
  int64_t expected = 0;
  for (int i = 0; i < 400; ++i) expected += 7000 + i;
  EXPECT_EQ(sums[0] + sums[1], expected);
}

// Records of plain values (the skills and stances) share one count in their
// message: kept ones stay readable and writable after the message and its
// other records are gone, and the last holder lets them all go.
TEST(RecordArena, RecordsOfValuesKeptAfterTheMessageGoWithTheLastOfThem) {
  auto root = ArenaDecode(ArenaCharacterList(200));
  ASSERT_TRUE(root);
  std::shared_ptr<sNetSkillBaseT> skill = root->CharList[3]->ActiveSkillList[0];
  std::shared_ptr<sNetStanceInfoT> stance = root->CharList[198]->StanceList[0];
  const std::weak_ptr<sNetSkillBaseT> watch = skill;
  // One message's character holding another's skill, as merged state does.
  auto other = ArenaDecode(ArenaCharacterList(5));
  ASSERT_TRUE(other);
  other->CharList[0]->ActiveSkillList.push_back(root->CharList[4]->ActiveSkillList[0]);
  root.reset();
  EXPECT_EQ(skill->Idx, 7003);
  stance->IsLock = true;
  EXPECT_EQ(stance->StanceIdx, 198 % 4);
  EXPECT_TRUE(stance->IsLock);
  skill.reset();
  EXPECT_FALSE(watch.expired()) << "the stance and the other message still hold the group";
  stance.reset();
  EXPECT_EQ(other->CharList[0]->ActiveSkillList[1]->Idx, 7004);
  other.reset();
  EXPECT_TRUE(watch.expired());
}

std::shared_ptr<C2S::sNetRecv_NtfyDisappearListT> ArenaIdList(int n) {
  C2S::sNetRecv_NtfyDisappearListT r;
  for (int i = 0; i < n; ++i) r.DisappearList.push_back(3000 + i);
  const auto bytes = EncodeToVector(r);
  return Decode<C2S::sNetRecv_NtfyDisappearList>(bytes);
}

void ExpectArenaIds(const NetList<int32_t>& ids, int n) {
  ASSERT_EQ(ids.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], 3000 + i);
}

// A list taken out of its message in the ways state keeps one, the message
// dropped, then the list read and changed; the address sanitizer sees any
// touch of released blocks. The lists hold plain numbers, so only the list's
// own storage can keep the blocks.
TEST(RecordArena, ListsKeptAfterTheMessageStayValid) {
  struct Case {
    const char* name;
    NetList<int32_t> (*take)(C2S::sNetRecv_NtfyDisappearListT& message);
  };
  const Case cases[] = {
      {"moved out", [](C2S::sNetRecv_NtfyDisappearListT& m) { return std::move(m.DisappearList); }},
      {"copied out", [](C2S::sNetRecv_NtfyDisappearListT& m) { return m.DisappearList; }},
      {"elements moved out", [](C2S::sNetRecv_NtfyDisappearListT& m) {
         NetList<int32_t> kept;
         kept.Items() = std::move(m.DisappearList.Items());
         return kept;
       }},
      {"swapped out", [](C2S::sNetRecv_NtfyDisappearListT& m) {
         NetList<int32_t> kept;
         std::swap(kept, m.DisappearList);
         return kept;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = ArenaIdList(100);
    ASSERT_TRUE(message);
    NetList<int32_t> kept = c.take(*message);
    message.reset();
    ExpectArenaIds(kept, 100);
    // Growing past the room the unpack made moves the elements to the heap
    // and gives the blocks back.
    for (int i = 100; i < 1000; ++i) kept.push_back(3000 + i);
    ExpectArenaIds(kept, 1000);
  }
}

// Small lists on the heap (a request's uids, made and dropped with each
// send) reuse the storage of the thread's earlier ones; lists held meanwhile
// keep their own, and long ones come from the heap as they are.
TEST(RecordArena, SmallHeapListsReuseTheStorageOfDroppedOnes) {
  const auto send = [](uint64_t first) {
    NetList<uint64_t> uids{first, first + 1, first + 2};
    NetList<int32_t> slots;
    for (int32_t i = 0; i < 40; ++i) slots.push_back(i);
    return uids[2] + static_cast<uint64_t>(slots[39]);
  };
  EXPECT_EQ(send(1), 3u + 39u);
  NetList<uint64_t> held{7, 8, 9};
  EXPECT_EQ(send(1), 3u + 39u);
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t sum = 0;
  for (uint64_t i = 0; i < 100; ++i) sum += send(i);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(sum, 100u * 99u / 2u + 100u * (2u + 39u));
  EXPECT_EQ(held.ToVector(), (std::vector<uint64_t>{7, 8, 9}));
  const std::vector<uint64_t> source(200, 5);
  const uint64_t large = vorn::test::AllocationCount();
  for (int i = 0; i < 3; ++i) {
    NetList<uint64_t> many(source);
    EXPECT_EQ(many.size(), 200u);
  }
  EXPECT_EQ(vorn::test::AllocationCount() - large, 3u) << "past the kept sizes, each list takes its own";
}

// A list emptied by a move and grown after its message is gone takes heap
// storage, not the message's released blocks.
TEST(RecordArena, ListEmptiedByAMoveGrowsOnTheHeapAfterTheMessage) {
  auto message = ArenaIdList(50);
  ASSERT_TRUE(message);
  NetList<int32_t> first = std::move(message->DisappearList);
  NetList<int32_t> second = std::move(first);
  message.reset();
  ExpectArenaIds(second, 50);
  second = NetList<int32_t>();
  // Nothing holds the blocks now.
  for (int i = 0; i < 300; ++i) first.push_back(3000 + i);
  ExpectArenaIds(first, 300);
}


// A guild's member list: the names and memos (texts kept in the message's
// memory) long enough to leave the string's own small buffer.
std::vector<uint8_t> ArenaMemberListBytes(int n) {
  C2WB::sNetRecv_GuildMemberListT r;
  for (int i = 0; i < n; ++i) {
    auto m = std::make_shared<sNetApiGuildMemberInfoT>();
    m->UserUid = 4100000000ull + static_cast<uint64_t>(i);
    m->FamilyName = "Family member number " + std::to_string(i);
    if (i % 3 == 1) m->Memo = "on most evenings, " + std::to_string(i);
    if (i % 3 == 2) m->Memo = "ok " + std::to_string(i % 10);  // short: in the string's own buffer
    if (i == 1) m->Memo = "";
    m->FamilyLevel = static_cast<int16_t>(1 + i % 80);
    r.List.push_back(m);
  }
  return EncodeToVector(r);
}

void ExpectArenaMember(const sNetApiGuildMemberInfoT& m, int i) {
  EXPECT_EQ(m.UserUid, 4100000000ull + static_cast<uint64_t>(i));
  EXPECT_EQ(m.FamilyName.view(), "Family member number " + std::to_string(i));
  if (i == 1) {
    EXPECT_TRUE(m.Memo.has_value()) << "an empty text is present";
    EXPECT_EQ(m.Memo.view(), "");
  } else if (i % 3 == 0) {
    EXPECT_FALSE(m.Memo.has_value());
    EXPECT_EQ(m.Memo.value_or("none"), "none");
  } else if (i % 3 == 1) {
    EXPECT_EQ(m.Memo.value_or("none"), "on most evenings, " + std::to_string(i));
  } else {
    EXPECT_EQ(m.Memo, "ok " + std::to_string(i % 10));
  }
}

// A thousand rows of two texts each take a few blocks, not a string each,
// and pack back to the same bytes (absent, empty and set texts kept apart).
TEST(RecordArenaTexts, AListOfAThousandRowsTakesAFewBlocksAndPacksBackTheSame) {
  const auto bytes = ArenaMemberListBytes(1000);
  (void)Decode<C2WB::sNetRecv_GuildMemberList>(bytes);
  const uint64_t before = vorn::test::AllocationCount();
  auto root = Decode<C2WB::sNetRecv_GuildMemberList>(bytes);
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  ASSERT_TRUE(root);
  EXPECT_LE(allocations, 10u);
  ASSERT_EQ(root->List.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ExpectArenaMember(*root->List[static_cast<size_t>(i)], i);
  EXPECT_EQ(EncodeToVector(*root), bytes);
}

// Rows and texts taken out of the message the ways state keeps them, the
// message dropped, then read and changed; the address sanitizer sees any
// read of released blocks.
TEST(RecordArenaTexts, TextsKeptAfterTheMessageStayValid) {
  auto root = Decode<C2WB::sNetRecv_GuildMemberList>(ArenaMemberListBytes(300));
  ASSERT_TRUE(root);
  const std::shared_ptr<sNetApiGuildMemberInfoT> row = root->List[200];
  NetText moved = std::move(root->List[100]->FamilyName);
  const NetText copied = root->List[101]->FamilyName;
  const NetText shortMoved = std::move(root->List[104]->Memo);
  const sNetApiGuildMemberInfoT rowCopy = *root->List[102];
  const std::string kept = root->List[103]->FamilyName.value_or("");
  root.reset();
  ExpectArenaMember(*row, 200);
  EXPECT_EQ(moved.view(), "Family member number 100");
  EXPECT_EQ(copied.view(), "Family member number 101");
  ExpectArenaMember(rowCopy, 102);
  EXPECT_EQ(kept, "Family member number 103");
  EXPECT_EQ(shortMoved, "ok 4");
  // A rename (as a family-name change applies it) replaces the text.
  row->FamilyName = std::string("Renamed");
  EXPECT_EQ(row->FamilyName, "Renamed");
  moved.reset();
  EXPECT_FALSE(moved.has_value());
  moved = "again";
  EXPECT_EQ(moved.view(), "again");
}

// A row unpacked into the caller's own record (not the message's blocks)
// keeps its texts itself: they read after the unpack's arena is gone.
TEST(RecordArenaTexts, ARowUnpackedIntoTheCallersRecordOwnsItsTexts) {
  sNetApiGuildMemberInfoT source;
  source.FamilyName = "Family member number 7";
  source.Memo = "on most evenings, and weekends";
  const auto bytes = EncodeToVector(source);
  const auto view = Received<sNetApiGuildMemberInfo>::From(bytes);
  ASSERT_TRUE(view.has_value());
  auto held = std::make_unique<sNetApiGuildMemberInfoT>();
  UnPackTo(**view, *held);
  EXPECT_EQ(held->FamilyName, "Family member number 7");
  EXPECT_EQ(held->Memo, "on most evenings, and weekends");
  EXPECT_TRUE(*held == source);
}

// Past the arena's cap the rows and their texts come from the heap, and
// every text still reads back.
TEST(RecordArenaTexts, MessagesPastTheCapKeepEveryText) {
  auto root = Decode<C2WB::sNetRecv_GuildMemberList>(ArenaMemberListBytes(12000));
  ASSERT_TRUE(root);
  ASSERT_EQ(root->List.size(), 12000u);
  const auto last = root->List.Items().back();
  const auto first = root->List.Items().front();
  root.reset();
  ExpectArenaMember(*first, 0);
  ExpectArenaMember(*last, 11999);
}

}  // namespace
}  // namespace VORN::NetPacket
