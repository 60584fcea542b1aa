// Pawn status updates at 10,000 a second reaching the party model of a
// party of four (three heroes each) with 100 strangers in sight: one frame
// at 60 fps is 167 updates, half of them for party members' heroes. The goal
// is under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"

namespace bench_state_party_status {

namespace {

using namespace VORN;
namespace NP = NetPacket;

constexpr int kUpdatesPerFrame = 167;  // 10,000 / 60
constexpr uint64_t kOwnFamily = 1000;

EventManager* Setup() {
  static EventManager* bus = [] {
    engine::Log::SetEnabled(false);
    auto* b = engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    auto* dm = DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    dm->SetFamilyUid(kOwnFamily);
    NP::sNetPartyInfoT info;
    info.PartyId = 77;
    info.LeaderUid = kOwnFamily;
    info.Option = std::make_shared<NP::sNetPartyOptionT>();
    for (uint64_t family = 0; family < 4; ++family) {
      auto m = std::make_shared<NP::sNetPartyMemberInfoT>();
      m->UserUid = kOwnFamily + family;
      m->IsLeader = family == 0;
      for (int32_t hero = 0; hero < 3; ++hero) {
        auto h = std::make_shared<NP::sNetPartyCharacterInfoT>();
        h->ActorId = static_cast<int32_t>(100 + family * 10 + hero);
        h->CurHP = h->MaxHP = 1000;
        m->CharacterInfo.push_back(h);
      }
      info.MemberInfos.push_back(m);
    }
    dm->PartyData().SetupPartyInfo(info);
    for (int32_t stranger = 0; stranger < 100; ++stranger)
      dm->AddOtherDummyData(5000 + stranger, 1000 + stranger, 1, 500, 500, 0, {});
    return b;
  }();
  return bus;
}

void BM_PartyStatusFrame(benchmark::State& state) {
  auto* bus = Setup();
  // The other members' heroes, and the strangers.
  const int32_t members[] = {110, 111, 112, 120, 121, 122, 130, 131, 132};
  std::vector<int32_t> pawnIds;
  for (int i = 0; i < kUpdatesPerFrame; ++i) pawnIds.push_back(i % 2 ? members[(i / 2) % 9] : 1000 + i % 100);
  int32_t hp = 0;
  for (auto _ : state) {
    for (int32_t id : pawnIds) bus->OnPawnUpdateStatusEvent(id, hp, 1000, 0, 0, hp + 1, 0);
    hp = (hp + 1) % 1000;
  }
  benchmark::DoNotOptimize(DataManager::inst()->PartyData().PartyMemberInfos()[1]->_partyCharacterInfo[0]->CurHP);
  state.SetItemsProcessed(state.iterations() * kUpdatesPerFrame);
}
BENCHMARK(BM_PartyStatusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_state_party_status
