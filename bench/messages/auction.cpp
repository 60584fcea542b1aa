// Auction and arena list replies as the screens read them: a 100-row
// auction page verified, unpacked and its ItemJson read; a 50-entry arena
// history whose basic deck buffers are read on receipt, and one stored battle
// opened (its extended decks and round reports decompressed and read); and
// the arena battle start request packed into the one reused builder.
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemJson.h"
#include "messages/common/NestedBuffer.h"

namespace bench_messages_auction {

namespace {

using namespace VORN::NetPacket;
using vorn::bench::Allocations;
using vorn::bench::Framed;

// The page is built and encoded once. Each iteration then pays for a full decode plus one ItemJson
// read per row, so both the time and the allocation count cover the two together.
void BM_AuctionListPage100WithItemJson(benchmark::State& state) {
  C2AU::sNetRecv_AuctionListT page;
  page.ListCount = 1000;
  for (int i = 0; i < 100; ++i) {
    auto row = std::make_shared<sNetAuctionSimpleT>();
    row->AuctionUid = 880000000000ull + static_cast<uint64_t>(i);
    row->ItemUid = 770000000000ull + static_cast<uint64_t>(i);
    row->ItemIdx = 5100001 + i % 7;
    row->Stack = 1;
    row->Price = 100000 + i;
    row->Tax = 5000;
    row->Refine = static_cast<uint8_t>(i % 11);
    // The text carries the row's own uid, so no two rows hold the same string. Type 12 stands
    // twice among the three enchants (300 and 40), so every read meets a repeated type as well as
    // a single one.
    row->ItemJson = R"({"uid":)" + std::to_string(row->ItemUid) + R"(,"idx":5100001,"stack":1,"refine":3,)" +
                    R"("enchants":[{"type":12,"value":300},{"type":7,"value":25},{"type":12,"value":40}],)" +
                    R"("minors":[{"type":3,"value":9},{"type":4,"value":11}]})";
    row->ExpireTime = 1700000000 + i;
    row->AuctionType = VORN::eNetAuctionType::RegistStepComplete;
    page.GoodsList.push_back(row);
  }
  const Framed framed(EncodeToVector(page));
  // Declared outside the loop so that its capacity carries over from row to row and page to page.
  // It starts empty after no warm-up, so its first growth falls inside the counted span and is
  // averaged over the iterations.
  std::vector<ItemJsonAbility> sums;  // the page's reused list
  const long before = static_cast<long>(vorn::test::AllocationCount());
  for (auto _ : state) {
    auto rec = Decode<C2AU::sNetRecv_AuctionList>(framed.payload());
    size_t lines = 0;
    for (const auto& row : rec->GoodsList) {
      // Read where the text lies; an absent one reads as empty.
      ReadItemJsonEnchantSums(row->ItemJson ? std::string_view(*row->ItemJson) : std::string_view{}, sums);
      lines += sums.size();
    }
    benchmark::DoNotOptimize(lines);
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(framed.payload().size()) + " bytes");
}
BENCHMARK(BM_AuctionListPage100WithItemJson)->Unit(benchmark::kMicrosecond);

// Builds one deck as two separate buffers about the same three heroes: a basic one and an extended
// one, whose entries share the uids firstUid to firstUid + 2. With firstUid 700010 both lists hold
// 700010, 700011 and 700012.
std::shared_ptr<sNetWebArenaDeckInfoT> Snapshot(uint64_t firstUid) {
  sNetArenaDeckBasicInfoT basic;
  basic.PetIndex = 3001;
  basic.FormationIndex = 100;
  basic.FormationLevel = 3;
  basic.FamilyIndex = 3802;
  basic.FamilyLevel = 20;
  sNetArenaDeckExtInfoT ext;
  for (uint64_t h = 0; h < 3; ++h) {
    auto b = std::make_shared<sNetArenaCharacterBasicInfoT>();
    b->Uid = firstUid + h;
    b->Idx = 1001 + static_cast<int64_t>(h);
    b->Level = 60;
    b->BattlePower = 150000;
    basic.Chars.push_back(b);
    auto x = std::make_shared<sNetArenaCharacterExtInfoT>();
    x->Uid = firstUid + h;
    x->StanceIdx = 2091;
    for (int s = 0; s < 5; ++s) {
      auto skill = std::make_shared<sNetArenaDeckSkillInfoT>();
      skill->SkillIdx = 3101 + s;
      skill->SkillLevel = 10;
      x->Skills.push_back(skill);
    }
    for (int e = 0; e < 6; ++e) {
      auto eq = std::make_shared<sNetDeckEquipDetailInfoT>();
      eq->ItemIdx = 5100001 + e;
      eq->Refine = 7;
      // Each item gets types 10, 11 and 12 with values 100, 200 and 300.
      for (int a = 0; a < 3; ++a) {
        auto ab = std::make_shared<sNetItemAbilityT>();
        ab->Type = static_cast<VORN::eNetAbilityType>(10 + a);
        ab->Value = 100 * (a + 1);
        eq->MinorAbility.push_back(ab);
      }
      x->Equip.push_back(eq);
    }
    // Adding h makes the lists differ between heroes: stat 4 is 6.0 for the first hero and 8.0 for
    // the third.
    for (int s = 0; s < 62; ++s) x->Stats.push_back(static_cast<float>(s) * 1.5f + static_cast<float>(h));
    ext.Chars.push_back(x);
  }
  auto deck = std::make_shared<sNetWebArenaDeckInfoT>();
  // The flag must match the reader used later. The basic buffer is written plain and read with
  // ReadNestedBuffer; the extended one is written compressed and needs ReadCompressedNestedBuffer.
  deck->DeckBasicInfo = WriteNestedBuffer(basic, false);
  deck->DeckExtInfoCompress = WriteNestedBuffer(ext, true, 5);
  return deck;
}

// A stored battle: three decks a side and three round reports.
sNetArenaHistoryT StoredBattle(int i) {
  sNetArenaHistoryT h;
  h.StartDate = 1700000000 + i;
  h.RandomSeed = -12345 * i;
  h.VsUserUid = 4100000000ull + static_cast<uint64_t>(i);
  h.VsFamilyName = "Rival";
  for (int d = 0; d < 3; ++d) {
    // A step of 10 per deck keeps the three-hero uid ranges apart: 700000, 700010 and 700020 here,
    // and the same from 800000 for the other side.
    h.UserDeckInfo.push_back(Snapshot(700000 + static_cast<uint64_t>(d) * 10));
    h.VsUserDeckInfo.push_back(Snapshot(800000 + static_cast<uint64_t>(d) * 10));
  }
  for (int r = 0; r < 3; ++r) {
    sNetArenaRoundInfoT round;
    round.Round = static_cast<uint8_t>(r);
    // Rounds 0 and 2 are won and round 1 is lost.
    round.IsWin = r != 1;
    for (int c = 0; c < 6; ++c) {
      auto rep = std::make_shared<sNetArenaBattleReportT>();
      // Reports 0 to 2 belong to team 1 and 3 to 5 to team 2. Both teams use CharIdx 1001 to 1003,
      // so only TeamType tells their entries apart.
      rep->TeamType = static_cast<int8_t>(c < 3 ? 1 : 2);
      rep->CharIdx = 1001 + c % 3;
      rep->DamagePoint = 10000 * c;
      round.ReportInfo.push_back(rep);
    }
    auto info = std::make_shared<sNetWebArenaRoundInfoT>();
    info->ReportInfoCompress = WriteNestedBuffer(round, true, 5);
    h.RoundInfo.push_back(info);
  }
  return h;
}

std::vector<uint8_t> HistoryReply50() {
  C2ARS::sNetRecv_ArenaHistoryT reply;
  for (int i = 0; i < 50; ++i) {
    auto entry = std::make_shared<sNetArenaCompressT>();
    // The battle is nested with the compression flag off, so the entry is read back with
    // ReadNestedBuffer. The extended decks and round reports inside it were already compressed on
    // their own.
    entry->Compressed = WriteNestedBuffer(StoredBattle(i), false);
    reply.Historys.push_back(entry);
  }
  return EncodeToVector(reply);
}

// Walks three levels: the reply, the battle nested in each entry, and the basic buffer nested in
// each deck. The extended decks and round reports are never decompressed here. A full pass counts
// 50 battles x 6 decks x 3 heroes = 900.
void BM_ArenaHistory50BasicBuffers(benchmark::State& state) {
  const Framed framed(HistoryReply50());
  for (auto _ : state) {
    auto reply = Decode<C2ARS::sNetRecv_ArenaHistory>(framed.payload());
    size_t heroes = 0;
    for (const auto& entry : reply->Historys) {
      // Held in a local because the loop below takes pointers to its two deck lists, which must
      // outlive that loop.
      const auto battle = ReadNestedBuffer<sNetArenaHistory>(entry->Compressed.Items());
      for (const auto* side : {&battle->UserDeckInfo, &battle->VsUserDeckInfo})
        for (const auto& deck : *side) heroes += ReadNestedBuffer<sNetArenaDeckBasicInfo>(deck->DeckBasicInfo.Items())->Chars.size();
    }
    benchmark::DoNotOptimize(heroes);
  }
  state.SetLabel(std::to_string(framed.payload().size()) + " bytes");
}
BENCHMARK(BM_ArenaHistory50BasicBuffers)->Unit(benchmark::kMillisecond);

// Starts from the battle as an object in memory, so decoding the reply and the entry is not timed.
// What remains is nine decompressions with their reads: six decks of 3 heroes and three rounds of
// 6 reports, which bring read to 36.
void BM_ArenaHistoryOpenOneBattle(benchmark::State& state) {
  const auto battle = StoredBattle(7);
  for (auto _ : state) {
    size_t read = 0;
    for (const auto* side : {&battle.UserDeckInfo, &battle.VsUserDeckInfo})
      for (const auto& deck : *side)
        read += ReadCompressedNestedBuffer<sNetArenaDeckExtInfo>(deck->DeckExtInfoCompress.Items())->Chars.size();
    for (const auto& round : battle.RoundInfo)
      read += ReadCompressedNestedBuffer<sNetArenaRoundInfo>(round->ReportInfoCompress.Items())->ReportInfo.size();
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ArenaHistoryOpenOneBattle)->Unit(benchmark::kMicrosecond);

// The request holds 3 decks of 3 heroes with 5 skills each, 45 priority entries in all. It is
// filled once, and the loop times only the packing.
void BM_PackArenaBattleStart3x3x5(benchmark::State& state) {
  C2S::sNetSend_ArenaBattleStartT request;
  request.IsFeso = true;
  request.HealPer = 0.5f;
  request.SpPer = 0.25f;
  for (int d = 0; d < 3; ++d) {
    auto deck = std::make_shared<sNetArenaDeckSaveInfoT>();
    deck->Slot = static_cast<uint8_t>(100 + d);  // ARENA_1 to ARENA_3
    deck->PetIndex = 40001;
    deck->LeaderSlot = 1;
    deck->FormationIndex = 100;
    deck->BattlePower = 450000;
    for (int h = 0; h < 3; ++h) {
      auto c = std::make_shared<sNetArenaDeckCharInfoT>();
      // Deck and slot together give a distinct uid: deck 2, hero 1 becomes 700021.
      c->CharUid = 700000 + static_cast<uint64_t>(d * 10 + h);
      c->SkillStance = 2091;
      for (int s = 0; s < 5; ++s) {
        auto p = std::make_shared<sNetArenaSkillPriorityInfoT>();
        p->SkillIdx = 3101 + s;
        // Priorities run 0, 1, 2, 0, 1 over the five skills, so values repeat within a hero.
        p->SkillPriority = static_cast<uint8_t>(s % 3);
        c->SkillPriorityInfoList.push_back(p);
      }
      deck->CharInfo.push_back(c);
    }
    request.ArenaDeckInfos.push_back(deck);
  }
  flatbuffers::FlatBufferBuilder fbb(65535);  // one shared builder, as on the TCP path
  // This first pack gives the size for the label and also lets the builder allocate before the
  // counter is read. Taken after that reading, its allocations would show up in allocs/iter.
  const size_t size = Encode(fbb, request).size();
  const long before = static_cast<long>(vorn::test::AllocationCount());
  for (auto _ : state) {
    const auto bytes = Encode(fbb, request);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_PackArenaBattleStart3x3x5);

}  // namespace

}  // namespace bench_messages_auction
