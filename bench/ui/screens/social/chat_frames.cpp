// The chat log under load and the social screens at rest. A world line a
// frame, as the hub relays it, with the chat window and the field screen's
// chat strip open (goal < 50 us a line, no growth: the log is a ring of 100
// lines); and idle frames with the chat window, the mailbox, the party
// window, the pioneer screen and the achievement book loaded (goal < 50 us).
// Heap calls are counted; arg 0 of the line benchmark is the field screen's
// strip alone, arg 1 the strip and the chat window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "messages/c2s/FieldEntry_records.h"
#include "net/chat/ChatLog.h"
#include "shell/GameServices.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"
#include "state/cOptionData.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/chat/UIEntry_AreaChat.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/mail/MailWindows.h"
#include "ui/screens/party/UIPopup_PartyMain.h"
#include "ui/screens/pioneer/PioneerWindows.h"

namespace bench_ui_screens_social_chat_frames {

namespace {

namespace NP = VORN::NetPacket;
constexpr float kSocialDt = 1.0f / 60.0f;

// The client state of a signed-in family on the field with the chat strip on,
// and the network manager that takes the hub's lines.
struct SocialWorld {
  vorn::bench::ScreenWorld base;
  VORN::DataManager* dm = nullptr;
  bool ok = false;

  SocialWorld() {
    VORN::TableManager::CreateTypeDictionary();
    VORN::RegisterRunMainTemplates();
    dm = base.StartManagers();
    // The windows seam the boot installs: the field screen opens through it.
    VORN::GameServices game;
    game.windows = std::make_shared<VORN::UIGameWindows>();
    VORN::GameServices::Set(game);
    // The log's update events reach the windows through the main-thread
    // queue, which the update manager's frames serve.
    auto* updates = engine::GameObject::Create("Updates")->AddComponent<VORN::UpdateManager>();
    updates->StartRoutine(updates->Initialize());
    auto* queue = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    queue->StartRoutine(queue->Initialize());
    NP::C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    dm->SetupRecvPkt_CharacterInit(init);
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                           static_cast<int32_t>(VORN::eOptionGameSetting::MINICHAT_UI_ON));
    dm->SetPrintChatType(VORN::eChatType::ALL);
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    dm->curMapIndexEvent().SetValue(10);
    auto* driver = engine::GameObject::Create("GameMain")->AddComponent<vorn::bench::BenchDriver>();
    VORN::NetworkManager::ResetInstance();
    VORN::NetworkManager::inst().Initialize(dm, driver);
    base.StartUI();
    // The field screen as the field's entry sets it up.
    VORN::IGameWindows& windows = VORN::GameServices::Windows();
    driver->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
    engine::Engine::RunFrames(20, kSocialDt);
    driver->StartRoutine(windows.SetupRunMain());
    engine::Engine::RunFrames(10, kSocialDt);
    ok = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>() != nullptr;
  }

  ~SocialWorld() { VORN::GameServices::Reset(); }

  static VORN::UIEntry_AreaChat* Strip() {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return hud && hud->_communityUI ? hud->_communityUI->_entryAreaChat.Get() : nullptr;
  }
};

void BM_ChatLineAFrame(benchmark::State& state) {
  SocialWorld world;
  if (!world.ok) {
    state.SkipWithError("no field screen");
    return;
  }
  const bool open = state.range(0) == 1;
  if (open) {
    VORN::UIManager::OpenWindow<VORN::UIPopup_ChatMain>();
    engine::Engine::RunFrames(10, kSocialDt);
    if (!VORN::UIManager::HasOpenWindow<VORN::UIPopup_ChatMain>()) {
      state.SkipWithError("no chat window");
      return;
    }
  }
  VORN::NetworkManager& nm = VORN::NetworkManager::inst();
  // The ring full before the timing, so every timed line pushes the oldest out.
  for (int i = 0; i < 120; ++i) {
    nm.OnNtfyWorld(78, "Rook", "warming line " + std::to_string(i));
    engine::Engine::Tick(kSocialDt);
  }
  const std::string text = "Anyone for the slime hunt by the road? Two more wanted";
  uint64_t lines = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    nm.OnNtfyWorld(78, "Rook", text);
    engine::Engine::Tick(kSocialDt);
    ++lines;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_line"] = lines ? static_cast<double>(allocations) / static_cast<double>(lines) : 0.0;
  state.counters["log_lines"] = static_cast<double>(world.dm->ChatTypeLog()[VORN::eChatType::ALL].size());
  auto* strip = SocialWorld::Strip();
  state.counters["strip_shown"] = strip && strip->gameObject()->activeInHierarchy() ? 1 : 0;
  state.counters["window"] = open ? 1 : 0;
  state.counters["queued_events"] = static_cast<double>(VORN::MainThreadManager::PendingActionCount());
}
BENCHMARK(BM_ChatLineAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Idle frames with the field screen alone (arg 0) or with the five social
// windows loaded as well (arg 1): the difference is their share.
void BM_SocialWindowsIdleFrame(benchmark::State& state) {
  SocialWorld world;
  if (!world.ok) {
    state.SkipWithError("no field screen");
    return;
  }
  int loaded = 0;
  if (state.range(0) == 1) {
    VORN::UIManager::OpenWindow<VORN::UIPanel_MailMain>();
    VORN::UIManager::OpenWindow<VORN::UIPanel_AchievementMain>();
    VORN::UIManager::OpenWindow<VORN::UIPanel_PioneerMain>();
    VORN::UIManager::OpenWindow<VORN::UIPopup_PartyMain>();
    VORN::UIManager::OpenWindow<VORN::UIPopup_ChatMain>();
    engine::Engine::RunFrames(60, kSocialDt);
    loaded = (VORN::UIManager::GetWindow<VORN::UIPanel_MailMain>() != nullptr) +
             (VORN::UIManager::GetWindow<VORN::UIPanel_AchievementMain>() != nullptr) +
             (VORN::UIManager::GetWindow<VORN::UIPanel_PioneerMain>() != nullptr) +
             (VORN::UIManager::GetWindow<VORN::UIPopup_PartyMain>() != nullptr) +
             (VORN::UIManager::GetWindow<VORN::UIPopup_ChatMain>() != nullptr);
  }
  engine::Engine::RunFrames(60, kSocialDt);
  vorn::bench::TickFramesCountingAllocations(state);
  state.counters["windows"] = loaded;
}
BENCHMARK(BM_SocialWindowsIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_social_chat_frames
