// The largest item push (one inventory piece near the frame limit) and the
// two most frequent item requests, with the heap allocations of one
// iteration counted.
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"

#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/Codec.h"

namespace bench_messages_item {

namespace {

using vorn::bench::Allocations;

using namespace VORN::NetPacket;

// Items with a minor and an enchant ability each, as many as fit a frame
// payload of 65,530 bytes.
std::vector<uint8_t> InventoryPiece() {
  C2S::sNetRecv_NtfyInventoryListT r;
  r.Sequence = 1;
  // Holds the last encoding that fitted; r itself ends up one item larger than what is returned.
  std::vector<uint8_t> best;
  // The loop has no condition of its own and ends through the size test below, which each added
  // item brings nearer. The whole list is encoded again on every pass, so the work grows with the
  // square of the item count; the callers do this before their timed loops.
  for (int n = 0;; ++n) {
    auto item = std::make_shared<sNetItemDetailInfoT>();
    item->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
    item->ItemBaseInfo->Uid = 9000000000ull + static_cast<uint64_t>(n);
    item->ItemBaseInfo->Idx = 2000001 + n % 300;
    item->ItemBaseInfo->Stack = 1 + n % 7;
    item->ItemBaseInfo->IsLock = n % 5 == 0;
    item->Refine = static_cast<int8_t>(n % 10);
    item->PeriodEndTime = n % 3 == 0 ? 1767225600 : 0;
    auto minor = std::make_shared<sNetItemAbilityT>();
    minor->Type = VORN::eNetAbilityType::ATK_IN;
    minor->Value = 100 + n;
    auto enchant = std::make_shared<sNetItemAbilityT>();
    enchant->Type = VORN::eNetAbilityType::MHP_IN_RATE;
    enchant->Value = n % 20;
    item->MinorAbility = {minor};
    item->EnchantAbility = {enchant};
    r.List.push_back(item);
    auto bytes = EncodeToVector(r);
    // A piece of exactly 65,530 bytes still counts as fitting. At 65,531 the newest item is one
    // too many, and the encoding from the pass before is returned.
    if (bytes.size() > 65530) return best;
    best = std::move(bytes);
  }
}

void BM_VerifyUnpackInventoryPiece(benchmark::State& state) {
  const auto bytes = InventoryPiece();
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto rec = Decode<C2S::sNetRecv_NtfyInventoryList>(bytes);
    benchmark::DoNotOptimize(rec.get());
  }
  Allocations(state, before);
  // Decoded once more for the item count alone, after the figure is taken, so neither this record
  // nor the label's text is counted.
  const auto rec = Decode<C2S::sNetRecv_NtfyInventoryList>(bytes);
  state.SetLabel(std::to_string(bytes.size()) + " bytes, " + std::to_string(rec->List.size()) + " items");
}
BENCHMARK(BM_VerifyUnpackInventoryPiece);

// The verifier's share of the above.
void BM_VerifyOnlyInventoryPiece(benchmark::State& state) {
  // The same bytes as in BM_VerifyUnpackInventoryPiece, whose time less this one leaves roughly
  // the building and release of the records.
  const auto bytes = InventoryPiece();
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto view = Received<C2S::sNetRecv_NtfyInventoryList>::From(bytes);
    benchmark::DoNotOptimize(view.has_value());
  }
  Allocations(state, before);
}
BENCHMARK(BM_VerifyOnlyInventoryPiece);

void BM_PackShopBuy(benchmark::State& state) {
  C2S::sNetSend_ShopBuyT record;
  record.ShopType = VORN::eNetShopType::SEMI_GACHA;
  record.ShopIdx = 30;
  record.ProductIdx = 300101;
  record.StepIdx = 1;
  record.Count = 1;
  record.PriceFixBuyType = VORN::eNetPriceFixBuyType::PERSUASION_VIS;
  record.SelectList.AssignEmpty();
  record.RelationCharIdx = 1000203;
  flatbuffers::FlatBufferBuilder fbb(65535);  // one shared builder, as on the TCP path
  (void)Encode(fbb, record);                  // warm-up
  // Read after the first pack: the builder takes its buffer at the first write, and with that done
  // the figure shows what a repeated pack allocates.
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto bytes = Encode(fbb, record);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
}
BENCHMARK(BM_PackShopBuy);

void BM_PackItemEquip(benchmark::State& state) {
  C2S::sNetSend_ItemEquipT record;
  record.CharUid = 700002;
  record.ItemUid = {9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011};
  flatbuffers::FlatBufferBuilder fbb(65535);
  (void)Encode(fbb, record);
  // As in BM_PackShopBuy, the first pack and the builder's buffer lie before this reading and stay
  // out of the figure.
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto bytes = Encode(fbb, record);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
}
BENCHMARK(BM_PackItemEquip);

}  // namespace

}  // namespace bench_messages_item
