// The own leader's gathering against a loopback game server on the test
// clock: the start and end replies 0, 374 and an error each end as the
// client state handles them (the zone answering the end and cancel events
// by ending the hero's interaction), a late end reply as it says, and a
// reply that never comes as the request's own time-out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/NavMeshAgent.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "engine/behavior/TaskRegistration.h"
#include "engine/physics/Colliders.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/behaviour/GatherTasks.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/cUserPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"
#include "tests/state/LoopbackGame.h"

namespace {

using VORN::ePawnState;
using VORN::eNetResultType;
namespace C2S = VORN::NetPacket::C2S;

// One step of the hero towards its destination, as the own party's move task.
class GatherReply_Step final : public VORN::User_Action {
 public:
  engine::behavior::TaskStatus OnUpdate() override {
    if (VORN::PlayerPawn* hero = _playerPawn.Get()) {
      hero->RefreshMoveDirection();
      hero->SetMove(false);
      hero->OnValueChange_Position();
    }
    return engine::behavior::TaskStatus::Success;
  }
  BOOST_DESCRIBE_CLASS(GatherReply_Step, (VORN::User_Action), (), (), ())
};

struct GatherReplyPanels final : VORN::PopupServices {
  std::vector<std::string> texts;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { texts.push_back(text); }
};
struct GatherReplyUi final : VORN::IStateUI {
  std::vector<std::string> toasts;
  void OpenCharacterPowerUpgrade(int32_t, int32_t, const runtime::Dictionary<int32_t, float>&) override {}
  void OpenRewardToast(const std::string& text, const std::vector<std::shared_ptr<VORN::cItemData>>&) override {
    toasts.push_back(text);
  }
};

class pawn_gather_replies : public pawntest::PawnTest {
 public:
  void SetUp() override {
    withTrees = false;
    PawnTest::SetUp();
    VORN::RegisterPawnBehaviourTasks();
    engine::behavior::TaskRegistry::Register<GatherReply_Step>("GatherReply_Step");
    navtest::PlaceMesh("flat");
    dm->SetServices({&stateWorld, &ui, nullptr, nullptr, nullptr});
    VORN::Utils::SetPopupServices(panels);
    game.Start(dm);
    game.server.SetResponder([this](vorn::test::FrameServer& s, const vorn::test::ServerFrame& f) {
      std::lock_guard lock(mutex);
      const auto it = replies.find(f.pid);
      if (it == replies.end()) return;
      s.Send(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(f.pid)), it->second);
    });
    ASSERT_TRUE(game.Connect() && game.server.WaitForClient());
    Tick();
  }
  void TearDown() override {
    VORN::Utils::SetPopupServices(nullptr);
    game.Stop();
    PawnTest::TearDown();
  }
  template <class R>
  void Reply(C2S::eNetSendPID pid, eNetResultType result) {
    R record;
    record.Result = result;
    std::lock_guard lock(mutex);
    replies[static_cast<uint16_t>(pid)] = VORN::NetPacket::EncodeToVector(record);
  }
  // The frames the server took since the case began.
  std::vector<uint16_t> Sent() const {
    std::vector<uint16_t> out;
    const auto frames = game.server.Frames();
    for (size_t i = framesBase; i < frames.size(); ++i) out.push_back(frames[i].pid);
    return out;
  }
  size_t SentCount(C2S::eNetSendPID pid) const {
    const auto all = Sent();
    return static_cast<size_t>(std::count(all.begin(), all.end(), static_cast<uint16_t>(pid)));
  }
  // Requests the server answers that still wait for their reply.
  size_t Pending() {
    const auto* client = VORN::NetworkManager::inst().GetNetClient(VORN::eNetServerType::GAME);
    if (!client) return 0;
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& [pid, reply] : replies)
      n += client->PendingCount(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(pid)));
    return n;
  }
  // Frames at the test clock until `done` (at most `limit` frames). A
  // request the server answers holds the clock until its reply is handled
  // (it leaves the waiting requests, or the herb's state or the events
  // change), so the replies land in the frame after their request whatever
  // the machine's load: a server thread that reads the request late must not
  // let the reply's time-out run out on the test clock. The change is
  // measured from before the frame: a reply can be handled within the frame
  // that sent its request.
  template <class Pred>
  int RunUntil(Pred done, int limit) {
    for (int frames = 0; frames < limit; ++frames) {
      if (done()) return frames;
      const ePawnState before = herb ? herb->CurState() : ePawnState::NONE;
      const size_t seen = events.size();
      const size_t waiting = Pending();
      Tick();
      ++clock;
      if (Pending() > waiting) statetest::LoopbackGame::PumpUntil([&] { return Pending() <= waiting; });
      const size_t answered = AnsweredSent();
      if (answered > handled) {
        handled = answered;
        statetest::LoopbackGame::PumpUntil([&] {
          return (herb && herb->CurState() != before) || events.size() != seen;
        });
      }
    }
    return -1;
  }
  // The client has sent the end and waits on its reply.
  static bool AwaitingEnd() {
    const auto* client = VORN::NetworkManager::inst().GetNetClient(VORN::eNetServerType::GAME);
    return client && client->PendingCount(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(
                         static_cast<uint16_t>(C2S::eNetSendPID::GadgetInteractionEnd)))) == 1;
  }
  size_t AnsweredSent() {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (uint16_t pid : Sent()) n += replies.count(pid);
    return n;
  }

  // The own leader gathering the herb through the chain under its tree; the
  // zone answers the end and the cancel by ending its interaction.
  void StartGathering() {
    auto record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition({0.5f, 0, 0.5f});
    record->SetTotalSpeedsForTests(4.0f, 1.0f, 1000.0f);
    dm->SetUserPawnData(0, record);
    leader = RentNow<VORN::PlayerPawn>(100);
    ASSERT_NE(leader, nullptr);
    leader->gameObject()->AddComponent<engine::NavMeshAgent>();
    formation = VORN::PawnFormation::CreatePawnFormation(&zone);
    formation->Setup();
    leader->ApplyPawnData(record);
    leader->SetInfo(0, formation);
    zone.SetUserPawn(0, leader);
    leader->Init({});
    leader->transform()->SetPosition({0.5f, 0, 0.5f});
    herb = zone.gadgets->Rent<VORN::GatherGadgetPawn>(3001);
    ASSERT_NE(herb, nullptr);
    herb->transform()->SetPosition({2.5f, 0, 0.5f});
    herb->SetSpawnIdx(77);
    Tick(9);
    for (auto type : {VORN::eEventType::GADGET_INTERACTION_END, VORN::eEventType::GADGET_INTERACTION_CANCEL})
      subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cGadgetInteractionEvent>(type).Subscribe(
          [this, type](const std::shared_ptr<VORN::cGadgetInteractionEvent>&) {
            events.push_back(type == VORN::eEventType::GADGET_INTERACTION_END ? "end" : "cancel");
            if (leader) leader->UpdateGadgetInteraction();
          }));
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cGadgetInterationTimerEvent>(
                       VORN::eEventType::GADGET_INTERACTION_TIMER)
                       .Subscribe([this](const std::shared_ptr<VORN::cGadgetInterationTimerEvent>&) {
                         if (firstTimer < 0) firstTimer = clock;
                         lastTimer = clock;
                       }));
    const std::string bound = R"("fields": {"_pawn": {"var": "_pawn"}, "_data": {"var": "_data"}})";
    auto task = [&bound](const char* type) { return std::string("{\"type\": \"") + type + "\", " + bound + "}"; };
    const std::string text =
        R"({"variables": [{"name": "_pawn", "type": "SharePawnControl"}, {"name": "_data", "type": "ShareBaseData"}],
            "root": {"type": "Selector", "children": [{"type": "Sequence", "children": [)" +
        std::string(R"({"type": "Common_Behavior_IsMatchState", "fields": {"_pawn": {"var": "_pawn"}, "_pawnState": "STATE_GATHER"}},)") +
        R"({"type": "Selector", "children": [{"type": "User_Behavior_Gather", )" + bound + R"(, "children": [)" +
        task("User_Behavior_GatherTargetSearch") + "," + task("User_Behavior_IsGatherDistance") + "," +
        task("User_Behavior_PlayGatherAnimation") + "," + task("User_Behavior_WaitForGatherAnimation") + "," +
        task("User_Behavior_SendPkt_EndGather") + "," + task("User_Behavior_EndGatherAnimation") + "]}," +
        task("GatherReply_Step") + "]}]}]}}";
    std::string error;
    auto tree = engine::behavior::ExternalBehavior::Parse("gather", text, &error);
    ASSERT_TRUE(tree) << error;
    engine::behavior::BehaviorTree* bt = leader->BehaviorTree();
    bt->SetExternalBehavior(tree);
    bt->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>(leader));
    bt->SetVariable("_data", std::make_shared<VORN::ShareBaseData>(leader->PawnData()));
    bt->EnableBehavior();
    leader->SetInteractionGadget(herb);
    leader->SetState(ePawnState::STATE_GATHER);
  }
  ~pawn_gather_replies() override {
    for (auto& s : subs) s.Dispose();
  }

  statetest::LoopbackGame game;
  std::mutex mutex;
  std::map<uint16_t, std::vector<uint8_t>> replies;
  GatherReplyUi ui;
  std::shared_ptr<GatherReplyPanels> panels = std::make_shared<GatherReplyPanels>();
  VORN::PlayerPawn* leader = nullptr;
  VORN::GatherGadgetPawn* herb = nullptr;
  VORN::PawnFormation* formation = nullptr;
  std::vector<std::string> events;
  std::vector<rx::Disposable> subs;
  size_t framesBase = 0, handled = 0;
  // Frames run by RunUntil, and the frames of the first and last timer event.
  int clock = 0, firstTimer = -1, lastTimer = -1;
};

TEST_F(pawn_gather_replies, EachReplyEndsTheGatheringAsTheClientStateHandlesIt) {
  struct Case {
    const char* what;
    eNetResultType start;
    std::optional<eNetResultType> end;  // none: the end is never sent
    ePawnState gadget;
    std::vector<std::string> events;
    size_t toasts, panels;
  };
  const Case cases[] = {
      {"both succeed: the herb is used up", eNetResultType::SUCCESS, eNetResultType::SUCCESS, ePawnState::STATE_DEAD,
       {"end"}, 0, 0},
      {"the end lacks the exchange item: the herb stands, a toast", eNetResultType::SUCCESS,
       eNetResultType::NOT_ENOUGH_EXCHANGE_ITEM, ePawnState::STATE_IDLE, {"cancel"}, 1, 0},
      {"the end refused: the herb stands, the error", eNetResultType::SUCCESS, eNetResultType::FAIL,
       ePawnState::STATE_IDLE, {"cancel"}, 0, 1},
      {"the start refused: the herb is gone, the error, no end", eNetResultType::FAIL, std::nullopt,
       ePawnState::STATE_DEAD, {"cancel"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reply<C2S::sNetRecv_GadgetInteractionStartT>(C2S::eNetSendPID::GadgetInteractionStart, c.start);
    if (c.end) Reply<C2S::sNetRecv_GadgetInteractionEndT>(C2S::eNetSendPID::GadgetInteractionEnd, *c.end);
    StartGathering();
    ASSERT_NE(leader, nullptr);
    // 2 units to walk, 1 s of animation, the reply, 3 s of control time, the end.
    const int frames = RunUntil([this] { return leader->CurState() == ePawnState::STATE_IDLE; }, 20 * 60);
    ASSERT_GE(frames, 0) << "the hero went idle";
    EXPECT_EQ(SentCount(C2S::eNetSendPID::GadgetInteractionStart), 1u);
    EXPECT_EQ(SentCount(C2S::eNetSendPID::GadgetInteractionEnd), c.end ? 1u : 0u);
    if (c.end) { EXPECT_GT(frames, 4 * 60) << "the end goes out after the control time"; }
    EXPECT_EQ(herb->CurState(), c.gadget);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(ui.toasts.size(), c.toasts);
    if (c.toasts) { EXPECT_EQ(ui.toasts[0], VORN::TableManager::GetLocalizeString("ERRMSG_LACK_BEFORE_ITEM")); }
    EXPECT_EQ(panels->texts.size(), c.panels);
    EXPECT_EQ(leader->InteractionGadget(), nullptr);
    Tick(3);
    EXPECT_EQ(leader->CurState(), ePawnState::STATE_IDLE) << "the tree left the gather state";
    // The next case starts afresh.
    for (auto& s : subs) s.Dispose();
    subs.clear();
    events.clear();
    ui.toasts.clear();
    panels->texts.clear();
    framesBase = game.server.Frames().size();
    handled = 0;
    {
      std::lock_guard lock(mutex);
      replies.clear();
    }
    factory->ReturnPawn(leader);
    zone.gadgets->Return(herb);
    leader = nullptr;
    herb = nullptr;
    Tick(2);
  }
}

// The end's reply may come long after the control time: the gathering ends
// as the reply says, however late, and nothing cancels it meanwhile.
TEST_F(pawn_gather_replies, ALateEndReplyStillEndsTheGatheringAsItSays) {
  Reply<C2S::sNetRecv_GadgetInteractionStartT>(C2S::eNetSendPID::GadgetInteractionStart, eNetResultType::SUCCESS);
  StartGathering();
  ASSERT_NE(leader, nullptr);
  // The client's end waits on its reply from the frame it goes out; the
  // server's thread may read it many test frames later.
  ASSERT_GE(RunUntil([] { return AwaitingEnd(); }, 20 * 60), 0);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil(
      [this] { return SentCount(C2S::eNetSendPID::GadgetInteractionEnd) == 1; }));
  EXPECT_LT(RunUntil([] { return false; }, 10 * 60), 0);
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_GATHER) << "still waiting for the end's reply";
  EXPECT_EQ(SentCount(C2S::eNetSendPID::NtfyGadgetInteractionCancel), 0u);
  C2S::sNetRecv_GadgetInteractionEndT end;
  end.Result = eNetResultType::SUCCESS;
  game.server.Send(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(
                       static_cast<uint16_t>(C2S::eNetSendPID::GadgetInteractionEnd))),
                   VORN::NetPacket::EncodeToVector(end));
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([this] { return !events.empty(); }));
  ASSERT_GE(RunUntil([this] { return leader->CurState() == ePawnState::STATE_IDLE; }, 60), 0);
  EXPECT_EQ(herb->CurState(), ePawnState::STATE_DEAD) << "the herb is used up";
  EXPECT_EQ(events, std::vector<std::string>{"end"});
  EXPECT_EQ(panels->texts.size(), 0u);
  Tick(3);
  EXPECT_EQ(SentCount(C2S::eNetSendPID::NtfyGadgetInteractionCancel), 0u) << "nothing cancelled the gathering";
}

// An end whose reply never comes ends as the request's own time-out: the
// refusal cancels the gathering and is shown, as a refused end is.
TEST_F(pawn_gather_replies, AnEndReplyThatNeverComesEndsAtTheRequestsTimeOut) {
  Reply<C2S::sNetRecv_GadgetInteractionStartT>(C2S::eNetSendPID::GadgetInteractionStart, eNetResultType::SUCCESS);
  StartGathering();
  ASSERT_NE(leader, nullptr);
  // Timed from the frame the client sends the end and starts waiting on its reply: the server's thread may
  // read the frame many test frames later, and the time-out does not wait for it.
  ASSERT_GE(RunUntil([] { return AwaitingEnd(); }, 20 * 60), 0);
  const int64_t sentAt = clock;
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil(
      [this] { return SentCount(C2S::eNetSendPID::GadgetInteractionEnd) == 1; }));
  const int limit = static_cast<int>(VORN::NetworkManager::REPLY_TIME_OUT + 5.0) * 60;
  ASSERT_GE(RunUntil([this] { return leader->CurState() != ePawnState::STATE_GATHER; }, limit), 0);
  EXPECT_NEAR((clock - sentAt) / 60.0, VORN::NetworkManager::REPLY_TIME_OUT, 1.0);
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_IDLE);
  EXPECT_EQ(herb->CurState(), ePawnState::STATE_IDLE) << "the herb stands";
  EXPECT_EQ(events, std::vector<std::string>{"cancel"});
  EXPECT_EQ(panels->texts.size(), 1u) << "the time-out is shown";
  Tick(3);
  EXPECT_EQ(SentCount(C2S::eNetSendPID::GadgetInteractionEnd), 1u) << "not sent again";
}

}  // namespace

namespace {

TEST_F(pawn_gather_replies, WithNoReplyAtAllTheStartsTimeOutEndsTheGathering) {
  StartGathering();
  ASSERT_NE(leader, nullptr);
  const int limit = static_cast<int>(VORN::NetworkManager::REPLY_TIME_OUT + 10.0) * 60;
  ASSERT_GE(RunUntil([this] { return leader->CurState() != ePawnState::STATE_GATHER; }, limit), 0);
  // The start's own time-out ends it: a minute after the start went out.
  EXPECT_NEAR((clock - firstTimer) / 60.0, VORN::NetworkManager::REPLY_TIME_OUT, 1.5);
  // What the server's thread has read by now, however late it reads.
  statetest::LoopbackGame::PumpUntil([this] {
    return SentCount(C2S::eNetSendPID::GadgetInteractionStart) >= 1 && SentCount(C2S::eNetSendPID::GadgetInteractionEnd) >= 1;
  });
  EXPECT_EQ(SentCount(C2S::eNetSendPID::GadgetInteractionStart), 1u);
  EXPECT_EQ(SentCount(C2S::eNetSendPID::GadgetInteractionEnd), 1u) << "the herb never changed: the end still goes";
  EXPECT_EQ(herb->CurState(), ePawnState::STATE_DEAD) << "as a refused start leaves it";
  EXPECT_EQ(events, std::vector<std::string>{"cancel"});
  EXPECT_EQ(panels->texts.size(), 1u) << "the time-out is shown";
  EXPECT_EQ(leader->InteractionGadget(), nullptr);
}

}  // namespace
