// The team and equipment change screens' hot paths: a slot pick on the
// equipment change panel with 150 hero rows of 5 icons live, each item with
// three enchant options read against a 2,000-row ability table (goal < 2 ms
// a pick; picking and clearing alternate, both redraw every live row), and a
// frame of the team panel while its accept cool-down fills (goal < 10 us of
// screen code, no allocation; timed against the same frame without the
// cool-down, allocations counted). The cool-down starts as in the client:
// accept sends the hero change to a loopback game server whose success reply
// starts it.
#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"

namespace bench_ui_screens_team_screens {

namespace {

using namespace VORN;

constexpr int kHeroes = 150;
constexpr int kAbilityRows = 2000;
constexpr uint64_t kFirstHero = 60000;


using vorn::bench::Rows;

std::shared_ptr<NetPacket::sNetItemDetailInfoT> Worn(uint64_t uid, int64_t index) {
  auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = 1;
  d->Refine = static_cast<int8_t>(uid % 16);
  for (int o = 0; o < 3; ++o) {
    auto a = std::make_shared<NetPacket::sNetItemAbilityT>();
    a->Type = static_cast<eNetAbilityType>(1 + 2 * o);
    a->Value = static_cast<int32_t>(5 + 9 * o + uid % 7);
    d->EnchantAbility.push_back(std::move(a));
  }
  return d;
}

// The managers a window needs, the heroes of `heroes` (uid, table index),
// the first three fielded.
struct ScreensWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  explicit ScreensWorld(const std::string& systemValues) {
    Rows(TableManager::systemValueTable(), systemValues);
    Rows(TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":101,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1},{"CHARACTER_INDEX":102,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1},
             {"CHARACTER_INDEX":103,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1}])");
  }
  void Start(const NetPacket::C2S::sNetRecv_NtfyCharacterListT& heroes) {
    dm = base.StartManagers();
    dm->RecvPkt_NtfyCharacterList(heroes);
    for (int32_t slot = 0; slot < 3 && slot < static_cast<int32_t>(heroes.CharList.size()); ++slot) {
      const auto& h = heroes.CharList[static_cast<size_t>(slot)];
      dm->SetUserPawnData(slot, std::make_shared<cUserPawnData>(h->Uid, 100 + slot, h->Idx, 1000));
    }
    dm->SetLeaderUid(heroes.CharList[0]->Uid);
    base.StartUI();
  }
  DataManager* dm = nullptr;
};

// The equipment change panel over 150 heroes wearing five weapon-category
// items, its row list wide enough to hold every row live, in quick mode.
void BM_EquipChangePick(benchmark::State& state) {
  ScreensWorld world(
      R"([{"SYSTEMVALUEKEY":"EQUIP_CHANGE_POSSIBILITY_MAX_COUNT","TYPE":"INT32","VALUE":13},{"SYSTEMVALUEKEY":"ITEM_REIN_MAX","TYPE":"INT32","VALUE":15}])");
  const int subTypes[] = {65537, 65542, 65543, 65544, 65545};  // weapon, armour, belt, gloves, shoes
  std::string items = "[", equips = "[", abilities = "[";
  for (int k = 0; k < 5; ++k) {
    const std::string index = std::to_string(1000 + k);
    items += (k ? "," : "") + std::string("{\"ITEM_INDEX\":") + index + ",\"ITEM_TYPE_01\":1,\"ITEM_TYPE_02\":" +
             std::to_string(subTypes[k]) + ",\"REQUIRE_JOB\":1,\"REQUIRE_LEVEL\":1,\"ITEM_GRADE_TYPE\":" +
             std::to_string(1 + k) + ",\"MAXSTACK_COUNT\":1}";
    equips += (k ? "," : "") + std::string("{\"ITEM_INDEX\":") + index + ",\"ENCHANT_ABILITY_INDEX_02\":" +
              std::to_string(kAbilityRows / 8 - 1) + "}";
  }
  // Eight types a row index; the items' enchant rows come last.
  for (int r = 0; r < kAbilityRows; ++r)
    abilities += (r ? "," : "") + std::string("{\"ITEM_ABILITY_INDEX\":") + std::to_string(r / 8) +
                 ",\"ITEM_ABILITY_KEY\":" + std::to_string(r % 8) + ",\"ABILITY_TYPE\":" + std::to_string(1 + r % 8) +
                 ",\"ABILITY_RANGE_MAX_01\":10,\"ABILITY_RANGE_MAX_02\":20,\"ABILITY_RANGE_MAX_03\":30}";
  Rows(TableManager::itemBasicTable(), items + "]");
  Rows(TableManager::itemEquipTable(), equips + "]");
  Rows(TableManager::itemAbilityTable(), abilities + "]");
  NetPacket::C2S::sNetRecv_NtfyCharacterListT heroes;
  uint64_t itemUid = 1;
  for (int h = 0; h < kHeroes; ++h) {
    auto e = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
    e->Uid = kFirstHero + static_cast<uint64_t>(h);
    e->Idx = 101 + h % 3;
    e->Level = 30;
    for (int k = 0; k < 5; ++k) e->Equip.push_back(Worn(itemUid++, 1000 + k));
    heroes.CharList.push_back(std::move(e));
  }
  world.Start(heroes);
  UIManager::OpenWindow<UIPanel_EquipChange>();
  engine::Engine::RunFrames(5, 1.0f / 60.0f);
  auto* p = UIManager::GetWindow<UIPanel_EquipChange>();
  if (!p || !p->SwapScroll() || p->Rows().size() != static_cast<size_t>(kHeroes)) {
    state.SkipWithError("no equipment change panel over every hero");
    return;
  }
  if (auto* rt = engine::EnsureRectTransform(p->SwapScroll()->gameObject()))
    rt->SetSizeDelta({170.0f * static_cast<float>(kHeroes), 520.0f});
  p->SwapScroll()->RefillCells();
  engine::UITestDriver::Press(p->_tglQuickEdit->gameObject());
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  int live = 0;
  for (int i = 0; i < kHeroes; ++i)
    if (auto* row = dynamic_cast<UISlot_ChangeItem*>(p->SwapScroll()->GetItemFromIndex(i));
        row && row->gameObject()->activeInHierarchy())
      ++live;
  auto* first = dynamic_cast<UISlot_ChangeItem*>(p->SwapScroll()->GetItemFromIndex(0));
  UISlot_SwapItemIcon* sword = first ? first->_itemIcons[0].Get() : nullptr;
  if (p->EquipChangeType() != UIPanel_EquipChange::eEquipChangeType::QUICK || !sword || !sword->_btnSelect) {
    state.SkipWithError("no live weapon icon in quick mode");
    return;
  }
  uint64_t picks = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // The icon's click handler (a button press would meet its click
    // interval); the same slot again clears the pick, and every live row
    // redraws both times.
    p->SelectItem(sword->SwapIconData());
    ++picks;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["rows_live"] = live;
  state.counters["plan"] = p->PlanData().Count();
  state.counters["allocs_per_pick"] = picks ? static_cast<double>(allocations) / static_cast<double>(picks) : 0.0;
}
BENCHMARK(BM_EquipChangePick)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> EmptyTable() {
  flatbuffers::FlatBufferBuilder fbb;
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(fbb.StartTable())));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

// Frames with the team panel open: arg 1 with the accept cool-down filling
// (a cool-down far longer than the run), arg 0 without it.
void BM_TeamPanelCoolDownFrame(benchmark::State& state) {
  ScreensWorld world(R"([{"SYSTEMVALUEKEY":"TEAM_SLOT_COOL_TIME","TYPE":"INT32","VALUE":2000000000}])");
  NetPacket::C2S::sNetRecv_NtfyCharacterListT heroes;
  for (int h = 0; h < 3; ++h) {
    auto e = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
    e->Uid = kFirstHero + static_cast<uint64_t>(h);
    e->Idx = 101 + h;
    e->Level = 30;
    heroes.CharList.push_back(std::move(e));
  }
  world.Start(heroes);
  // Every request is answered with its reply's defaults: SUCCESS.
  const std::vector<uint8_t> empty = EmptyTable();
  vorn::test::FrameServer game;
  game.SetResponder([&empty](vorn::test::FrameServer& server, const vorn::test::ServerFrame& f) {
    server.Send(static_cast<uint16_t>(NetworkManager::GetPairRecvPid(f.pid)), empty);
  });
  if (!vorn::bench::ConnectGame(world.dm, game)) {
    state.SkipWithError("the loopback game server did not answer");
    return;
  }
  UIManager::OpenWindow<UIPanel_TeamManage>();
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  auto* p = UIManager::GetWindow<UIPanel_TeamManage>();
  if (!p) {
    state.SkipWithError("no team panel");
    return;
  }
  if (state.range(0) == 1) {
    // The second hero to the leader's slot, then accept.
    p->ApplySlotCharacter(0, world.dm->GetHaveCharacterData(kFirstHero + 1));
    p->OnClickBtn_AcceptTeam();
    if (!vorn::bench::PumpUntil([&] { return !p->_isAcceptReady(); })) {
      state.SkipWithError("the accepted change started no cool-down");
      return;
    }
  }
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  uint64_t frames = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 60.0f);
    ++frames;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["cooling"] = p->_isAcceptReady() ? 0 : 1;
  state.counters["fill"] = p->_imgTimer ? p->_imgTimer->fillAmount() : -1.0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_TeamPanelCoolDownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_team_screens
