// The channel list against a loopback game server: the crowd query's rows in
// channel order with their states, the player's channel selected, the move
// and its refusals, the cool-down after a reply, a lost reply's wait, and the
// bound on the rows of one reply.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/ui/ScrollRect.h"
#include "messages/c2s/Channel_records.h"
#include "messages/common/Codec.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/UpdateManager.h"
#include "support/HudFixture.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/hud/control/UIEntry_ChannelList.h"

namespace hudtest {
namespace {

using VORN::UIEntry_ChannelList;
namespace ChC2S = VORN::NetPacket::C2S;

TEST(hud_channels_crowd, TheCrowdRateChoosesTheFirstStateThatCoversIt) {
  using S = UIEntry_ChannelList::ChannelState;
  const struct {
    float rate;
    int32_t state;
  } cases[] = {{0.40f, static_cast<int32_t>(S::SMOOTH)},     {0.41f, static_cast<int32_t>(S::NORMAL)},
               {0.80f, static_cast<int32_t>(S::CONGESTED)},  {1.0f, static_cast<int32_t>(S::SATURATED)},
               {1.5f, static_cast<int32_t>(S::SATURATED)},   {std::numeric_limits<float>::quiet_NaN(), -1},
               {-0.3f, static_cast<int32_t>(S::SMOOTH)},     {0.6f, static_cast<int32_t>(S::CONGESTED)},  // 60.000004 in float
               {std::numeric_limits<float>::infinity(), static_cast<int32_t>(S::SATURATED)}};
  for (const auto& c : cases) EXPECT_EQ(UIEntry_ChannelList::GetChannelStateIndex(c.rate), c.state) << c.rate;
}

// Takes the place of the popup services and keeps each message text in order, so the tests compare
// message keys and no panel has to exist. The optional flag is ignored.
class ChannelMessages final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> shown;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { shown.push_back(text); }
};

// Holds what both channel fixtures share: recorded popups, a UI state object handed to the data
// manager, and an UpdateManager in the scene. The two derived fixtures differ in what answers the
// network requests.
class hud_channels_base : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    messages = std::make_shared<ChannelMessages>();
    VORN::Utils::SetPopupServices(messages);
    // The services are read, given the new ui and set back whole, so the ones the base fixture put
    // there stay in place.
    VORN::StateServices services = dm->Services();
    services.ui = &ui;
    dm->SetServices(services);
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    Tick();
  }
  // The data manager's services hold this object's address, so it is a member and not a local of
  // SetUp.
  VORN::UIStateUI ui;
  std::shared_ptr<ChannelMessages> messages;
};

// Runs the list against a server that answers with what the test has prepared. Crowd and MoveReply
// only store a reply, so they come before the call that sends the request; a request without a
// prepared reply stays unanswered.
class hud_channels : public statetest::Loopback<hud_channels_base> {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // The flag is static and outlives a test. Left true, it would keep the next test's list from
    // opening, so it is cleared here and again in TearDown.
    VORN::UIManager::_IsWaitChannelMove = false;
    ASSERT_TRUE(ConnectGame());
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_ChannelList"));
    ASSERT_NE(base, nullptr);
    list = engine::GameObject::Instantiate(base)->GetComponent<UIEntry_ChannelList>();
    list->InitChannelList();
    // A starting point in which the list may open: a field area, map 100 (the index that the
    // prepared replies carry) and the player on channel 2. The channel notice is handed over
    // directly, not sent over the wire.
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    dm->curMapIndexEvent().SetValue(100);
    dm->RecvPkt_NtfyNtfyChannelId(Current(2));
  }
  void TearDown() override {
    VORN::UIManager::_IsWaitChannelMove = false;
    Loopback::TearDown();
  }
  static ChC2S::sNetRecv_NtfyChannelIdT Current(int32_t id) {
    ChC2S::sNetRecv_NtfyChannelIdT n;
    n.ChannelId = id;
    return n;
  }
  // Prepares the answer to the crowd query. Entries go out in the order given, so a test can pass
  // them unsorted to see the list sort them. One call serves later queries too: the move test
  // opens the list twice on a single Crowd.
  void Crowd(std::vector<std::pair<int32_t, float>> channels) {
    ChC2S::sNetRecv_TerrainChannelInfoT reply;
    reply.Result = VORN::eNetResultType::SUCCESS;
    reply.TerrainIdx = 100;
    reply.ChannelCrowdRate = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateListT>();
    for (auto [id, rate] : channels) {
      auto entry = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateT>();
      entry->ChannelId = id;
      entry->CrowdRate = rate;
      reply.ChannelCrowdRate->List.Items().push_back(entry);
    }
    Reply(ChC2S::eNetSendPID::TerrainChannelInfo, reply);
  }
  // Prepares the server's verdict on a move. With a result other than SUCCESS the channel given
  // here is the one refused, and the player stays where he was.
  void MoveReply(VORN::eNetResultType result, int32_t channel) {
    ChC2S::sNetRecv_MoveChannelT reply;
    reply.Result = result;
    reply.TerrainIdx = 100;
    reply.ChannelId = channel;
    Reply(ChC2S::eNetSendPID::MoveChannel, reply);
  }
  // True once the reply has become rows. A list that is expected to stay empty can't be tested
  // through this, so those tests call OpenChannelList themselves.
  bool Open() {
    list->OpenChannelList();
    return statetest::LoopbackGame::PumpUntil([&] { return !list->Rows().empty(); });
  }
  // One "id:state" text for each row, so a single comparison covers order, channels and states:
  // channel 1 at rate 0.1 is SMOOTH and reads "1:0".
  std::vector<std::string> RowLines() const {
    std::vector<std::string> out;
    for (const auto& row : list->Rows())
      out.push_back(std::to_string(row->ChannelID()) + ":" + std::to_string(static_cast<int>(row->State())));
    return out;
  }
  // Counts the frames the server received with this id. Zero proves that a refusal was made by the
  // client, before anything was sent.
  size_t Sent(ChC2S::eNetSendPID pid) const {
    size_t n = 0;
    for (const auto& f : server.Frames()) n += f.pid == static_cast<uint16_t>(pid) ? 1 : 0;
    return n;
  }

  engine::Ref<UIEntry_ChannelList> list;
};

TEST_F(hud_channels, TheCrowdQueryListsTheChannelsInOrderWithThePlayersSelected) {
  // Sent as 3, 1, 2, 4 and expected as 1, 2, 3: 0.1 gives state 0, 0.5 gives 1 and 0.9 gives 3.
  // Channel 4 has no valid state and so gets no row.
  Crowd({{3, 0.9f}, {1, 0.1f}, {2, 0.5f}, {4, std::numeric_limits<float>::quiet_NaN()}});
  ASSERT_TRUE(Open());
  EXPECT_EQ(Sent(ChC2S::eNetSendPID::TerrainChannelInfo), 1u);
  // A rate that is not a number is logged and skipped.
  EXPECT_THAT(RowLines(), ::testing::ElementsAre("1:0", "2:1", "3:3"));
  ASSERT_NE(list->CurrentSelectChannel(), nullptr);
  EXPECT_EQ(list->CurrentSelectChannel()->ChannelID(), 2);
  // The default selection is where the player already is.
  list->MoveChannel();
  // This refusal leaves the rows standing, as the next step selects from them; the refusal of a
  // full channel clears them.
  EXPECT_THAT(messages->shown, ::testing::ElementsAre("ERRMSG_ALREADY_LOCATED_CHANNEL"));
  // A full channel is refused and the list closes.
  list->SelectChannel(list->Rows()[2].Get());
  // Row 2 is channel 3, whose 0.9 made it SATURATED. The shown state is enough to refuse the move,
  // so no MoveChannel frame leaves the client.
  list->MoveChannel();
  EXPECT_EQ(messages->shown.back(), "ERRMSG_CHANNEL_MAX");
  EXPECT_FALSE(list->IsListShown());
  EXPECT_TRUE(list->Rows().empty());
  EXPECT_EQ(Sent(ChC2S::eNetSendPID::MoveChannel), 0u);
}

TEST_F(hud_channels, AMoveReachesItsChannelAndTheCoolDownBlocksReopening) {
  Crowd({{1, 0.1f}, {2, 0.2f}, {3, 0.3f}});
  ASSERT_TRUE(Open());
  // The verdict is stored before MoveChannel is called, or the request could reach the server with
  // nothing to answer.
  MoveReply(VORN::eNetResultType::SUCCESS, 3);
  list->SelectChannel(list->Rows()[2].Get());
  // Switched on first, so that the check after the move can see the move turn it off.
  dm->UserAutoHunting().SetValue(true);
  list->MoveChannel();
  // No frame has been pumped since the call: the wait, the stopped auto hunting and the closed
  // list come from sending the move, not from its reply.
  EXPECT_TRUE(VORN::UIManager::_IsWaitChannelMove);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  EXPECT_FALSE(list->IsListShown());
  // While the reply is awaited the list does not open.
  list->OpenChannelList();
  EXPECT_FALSE(list->IsListShown());
  // The reply is handled during this wait. It sets the channel, ends the wait and starts the
  // cool-down.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->ChannelID() == 3; }));
  EXPECT_FALSE(VORN::UIManager::_IsWaitChannelMove);
  EXPECT_TRUE(dm->isChannelMoveCoolTime());
  // Emptied so that the exact match below sees only what the next opening says.
  messages->shown.clear();
  list->OpenChannelList();
  EXPECT_THAT(messages->shown, ::testing::ElementsAre("ERRMSG_CHANNEL_MOVE_COOLTIME"));
  Advance(5.2f);
  EXPECT_FALSE(dm->isChannelMoveCoolTime());
  // The reply prepared at the start answers this second query as well. The default selection has
  // followed the player from channel 2 to 3.
  ASSERT_TRUE(Open());
  EXPECT_EQ(list->CurrentSelectChannel()->ChannelID(), 3);
}

TEST_F(hud_channels, AFullChannelReplyShowsItsMessageAndStillCoolsDown) {
  Crowd({{1, 0.1f}, {2, 0.2f}});
  ASSERT_TRUE(Open());
  // Channel 1 looks free at 0.1, so the client lets the move through and the refusal comes from
  // the server, unlike the SATURATED row refused on the spot.
  MoveReply(VORN::eNetResultType::CHANNEL_IS_FULL, 1);
  list->SelectChannel(list->Rows()[0].Get());
  list->MoveChannel();
  // Waits on the flag and not on the channel, since a refused move leaves the channel at 2 and
  // gives nothing else to wait for.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !VORN::UIManager::_IsWaitChannelMove; }));
  EXPECT_THAT(messages->shown, ::testing::Contains("ERRMSG_CHANNEL_MAX"));
  EXPECT_EQ(dm->ChannelID(), 2);
  // The cool-down follows the answer, whether or not the move succeeded.
  EXPECT_TRUE(dm->isChannelMoveCoolTime());
}

TEST_F(hud_channels, ALostMoveReplyEndsTheWaitAfterTheDefaultTime) {
  Crowd({{1, 0.1f}, {2, 0.2f}});
  ASSERT_TRUE(Open());
  // No reply is set for the move: the server keeps silent.
  list->SelectChannel(list->Rows()[0].Get());
  list->MoveChannel();
  EXPECT_TRUE(VORN::UIManager::_IsWaitChannelMove);
  // Together with the next step this brackets the default: still waiting after 9.5 seconds, over
  // by 10.5.
  Advance(9.5f);
  EXPECT_TRUE(VORN::UIManager::_IsWaitChannelMove) << "the settings give no time: the default holds";
  Advance(1.0f);
  EXPECT_FALSE(VORN::UIManager::_IsWaitChannelMove);
  // The setting reads 0, which is logged once and replaced by the default time.
  EXPECT_EQ(CountErrors("CHANNEL_NETWORK_DISCONNET_RESTORE_TIME is 0"), 1u);
}

TEST_F(hud_channels, OpeningOutsideAFieldAndAReplyAfterClosingBuildNothing) {
  // A city is refused with a message before the list shows. ZONE_LIMIT, set further down, is
  // allowed like a field.
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  list->OpenChannelList();
  EXPECT_THAT(messages->shown, ::testing::ElementsAre("ERRMSG_NOT_MOVE_CHANNEL_AREA"));
  EXPECT_FALSE(list->IsListShown());
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_LIMIT);
  Crowd({{1, 0.1f}});
  list->OpenChannelList();
  // The list counts as shown from the call on, before any row has arrived; that is why a second
  // call closes it.
  EXPECT_TRUE(list->IsListShown());
  list->OpenChannelList();  // closed again before the reply
  // First the request has to reach the server, then five ticks give its reply frames to arrive in.
  // Checking at once would find no rows merely because no reply had come yet.
  statetest::LoopbackGame::PumpUntil([&] { return Sent(ChC2S::eNetSendPID::TerrainChannelInfo) == 1; });
  Tick(5);
  EXPECT_TRUE(list->Rows().empty());
}

TEST_F(hud_channels, AReplyOfThousandsOfChannelsShowsAHundredRows) {
  // Over the wire as many as one frame holds, in reverse order.
  std::vector<std::pair<int32_t, float>> many;
  // The descending order matters: cutting to a hundred before sorting would leave 1000 to 901,
  // while the checks below want 1 to 100.
  for (int32_t id = 1000; id >= 1; --id) many.emplace_back(id, 0.2f);
  Crowd(std::move(many));
  ASSERT_TRUE(Open());
  ASSERT_EQ(list->Rows().size(), UIEntry_ChannelList::kMaxRows);
  EXPECT_EQ(list->Rows().front()->ChannelID(), 1);
  EXPECT_EQ(list->Rows().back()->ChannelID(), 100);
  // The logged number is the count received, not the count shown.
  EXPECT_EQ(CountErrors("1000 channels"), 1u);
  // The player's channel is second: the list scrolls off the top.
  EXPECT_LT(list->_ChannelScrollList->verticalNormalizedPosition(), 1.0f);
  // Ten thousand handed over at once: still a hundred rows.
  auto reply = std::make_shared<ChC2S::sNetRecv_TerrainChannelInfoT>();
  reply->ChannelCrowdRate = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateListT>();
  for (int32_t id = 10000; id >= 1; --id) {
    auto entry = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateT>();
    entry->ChannelId = id;
    entry->CrowdRate = 0.5f;
    reply->ChannelCrowdRate->List.Items().push_back(entry);
  }
  // Goes straight to the list, past the network. The hundred rows already there are replaced, not
  // added to, or the size would be 200.
  list->SetChannelList(reply);
  EXPECT_EQ(list->Rows().size(), UIEntry_ChannelList::kMaxRows);
  EXPECT_EQ(CountErrors("10000 channels"), 1u);
}

// The same list against the local server set's game peer, answering from
// the scenario "field-channels".
std::vector<std::string> ChannelSetRowLines(const UIEntry_ChannelList* list) {
  // Gives the same text as RowLines, which hud_channels_set can't reach because it doesn't derive
  // from hud_channels.
  std::vector<std::string> out;
  for (const auto& row : list->Rows())
    out.push_back(std::to_string(row->ChannelID()) + ":" + std::to_string(static_cast<int>(row->State())));
  return out;
}

// Runs the list against a peer that answers from a scenario, so the tests prepare no replies. The
// set has to be up before the connection, as it supplies both the key table and the port.
class hud_channels_set : public hud_channels_base {
 protected:
  void SetUp() override {
    hud_channels_base::SetUp();
    VORN::UIManager::_IsWaitChannelMove = false;
    const auto folder = std::filesystem::path(::testing::TempDir()) / "hud-channels-set";
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Named("field-channels"), folder.string());
    // Loaded before Connect, so that the client talks to the peer with the set's own keys.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    // Drops the instance an earlier test may have left, so that Initialize starts on a new one.
    VORN::NetworkManager::ResetInstance();
    driver = engine::GameObject::Create("GameMain")->AddComponent<statetest::LoopbackDriver>();
    VORN::NetworkManager::inst().Initialize(dm, driver);
    VORN::RegisterNetPushState();
    // Replies reach the client through this pump as frames pass. It looks the instance up each
    // time and so holds no pointer to one that was reset.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    bool connected = false;
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->game().port(),
                                         [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return connected; }));
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_ChannelList"));
    ASSERT_NE(base, nullptr);
    list = engine::GameObject::Instantiate(base)->GetComponent<UIEntry_ChannelList>();
    list->InitChannelList();
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    dm->curMapIndexEvent().SetValue(100);
    ChC2S::sNetRecv_NtfyChannelIdT current;
    current.ChannelId = 2;
    dm->RecvPkt_NtfyNtfyChannelId(current);
  }
  void TearDown() override {
    VORN::UIManager::_IsWaitChannelMove = false;
    // The client's network goes first, while the peer still runs; then the shared keys, the set,
    // and last the base fixture.
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    set.reset();
    hud_channels_base::TearDown();
  }
  bool Open() {
    list->OpenChannelList();
    return statetest::LoopbackGame::PumpUntil([&] { return !list->Rows().empty(); });
  }
  // Request names in the order the peer logged them. An entry appears once its request is
  // answered, so a held one is missing.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game")) out.push_back(e.request);
    return out;
  }

  std::unique_ptr<vorn::test::PeerSet> set;
  engine::Behaviour* driver = nullptr;
  engine::Ref<UIEntry_ChannelList> list;
};

TEST_F(hud_channels_set, TheChannelListQueriesMovesAndWaitsAsTheServerAnswers) {
  using S = UIEntry_ChannelList::ChannelState;
  auto state = [](S s) { return std::to_string(static_cast<int>(s)); };
  ASSERT_TRUE(Open());
  EXPECT_THAT(ChannelSetRowLines(list.Get()), ::testing::ElementsAre("1:" + state(S::SMOOTH), "2:" + state(S::NORMAL),
                                                     "3:" + state(S::CONGESTED), "4:" + state(S::SATURATED),
                                                     "5:" + state(S::SATURATED)));
  EXPECT_EQ(list->CurrentSelectChannel()->ChannelID(), 2);

  // A move that lands, then the cool-down refuses a re-open.
  list->SelectChannel(list->Rows()[2].Get());
  list->MoveChannel();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->ChannelID() == 3; }));
  EXPECT_FALSE(VORN::UIManager::_IsWaitChannelMove);
  messages->shown.clear();
  list->OpenChannelList();
  EXPECT_THAT(messages->shown, ::testing::ElementsAre("ERRMSG_CHANNEL_MOVE_COOLTIME"));
  EXPECT_FALSE(list->IsListShown());

  // The server's 150 channels: a hundred rows.
  Advance(5.2f);
  ASSERT_TRUE(Open());
  // The scenario answers this second query with 150 channels where the first got five; the rows
  // stop at channel 100.
  EXPECT_EQ(list->Rows().size(), UIEntry_ChannelList::kMaxRows);
  EXPECT_EQ(list->Rows().back()->ChannelID(), 100);
  EXPECT_EQ(CountErrors("150 channels"), 1u);

  // A full channel.
  list->SelectChannel(list->Rows()[0].Get());
  list->MoveChannel();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !VORN::UIManager::_IsWaitChannelMove; }));
  EXPECT_THAT(messages->shown, ::testing::Contains("ERRMSG_CHANNEL_MAX"));
  EXPECT_EQ(dm->ChannelID(), 3);

  // A reply that never comes: the wait ends after the default time.
  Advance(5.2f);
  ASSERT_TRUE(Open());
  // Row 3 is channel 4, a move that the scenario never answers in time.
  list->SelectChannel(list->Rows()[3].Get());
  list->MoveChannel();
  EXPECT_TRUE(VORN::UIManager::_IsWaitChannelMove);
  // The server's thread reads the move when it gets to it: its hold starts there, not at the send.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return set->game().InService() == 1; }))
      << "the server holds the move";
  Advance(9.5f);
  EXPECT_TRUE(VORN::UIManager::_IsWaitChannelMove);
  Advance(1.0f);
  EXPECT_FALSE(VORN::UIManager::_IsWaitChannelMove);
  // Giving up the wait changes only the flag: the player stays on channel 3, where the first move
  // put him.
  EXPECT_EQ(dm->ChannelID(), 3);
  // The last move reached the server, which still holds it (logged once answered).
  EXPECT_THAT(Requests(), ::testing::ElementsAre("TerrainChannelInfo", "MoveChannel", "TerrainChannelInfo",
                                                 "MoveChannel", "TerrainChannelInfo"));
  // The client's wait ran out on its own clock, while the peer still has the request. Hence three
  // queries but only two moves in the log.
  EXPECT_EQ(set->game().InService(), 1);
}

}  // namespace
}  // namespace hudtest
