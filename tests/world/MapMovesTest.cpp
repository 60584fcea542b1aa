// The map moves on a fake game connection: the portal and return-to-city
// requests, their replies, the reconnecting move and every wait's end.
#include <string>
#include <vector>

#include "engine/SystemInfo.h"
#include "messages/common/ContentRecords_records.h"
#include "shell/ClientStateServices.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using VORN::eEventType;
using VORN::eMoveMapType;
using VORN::eNetPortalType;
using VORN::eNetResultType;
using VORN::ePawnType;
using VORN::eQuestState;
using VORN::WorldManager;
using VORN::ZoneWorld;

// Every row passes 77, so a 0 in the result means the index was held back. A map limit sends it
// whatever the quest state, while portals and waypoints send it from QUEST_DOING on and give 0 for
// QUEST_NONE and QUEST_CAN_ACCEPT.
TEST(MapMoveRules, TheValueIdxIsSentForMapLimitsAndForQuestsBeingDoneOrLater) {
  const struct {
    eNetPortalType type;
    eQuestState state;
    int64_t sent;
  } cases[] = {
      {eNetPortalType::PORTAL, eQuestState::QUEST_NONE, 0},
      {eNetPortalType::WAYPOINT, eQuestState::QUEST_CAN_ACCEPT, 0},
      {eNetPortalType::WAYPOINT, eQuestState::QUEST_DOING, 77},
      {eNetPortalType::PORTAL, eQuestState::QUEST_CAN_COMPLETE, 77},
      {eNetPortalType::WAYPOINT, eQuestState::QUEST_COMPLETE, 77},
      {eNetPortalType::MAP_LIMIT, eQuestState::QUEST_NONE, 77},
      {eNetPortalType::MAP_LIMIT, eQuestState::QUEST_CAN_ACCEPT, 77},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WorldManager::PortalValueIdx(c.type, 77, c.state), c.sent)
        << static_cast<int>(c.type) << " " << static_cast<int>(c.state);
}

// Ports 1 and 65535 are the two ends of the accepted range, with 0 and 65536 just outside. The
// last row builds its host with an explicit length of 11, nine characters, a NUL and an x, since a
// plain literal would end at the NUL and look like the good address.
TEST(MapMoveRules, AServerNamedAddressIsUsableOnlyWithAHostAndAPortInRange) {
  const struct {
    std::optional<std::string> host;
    uint32_t port;
    bool usable;
  } cases[] = {
      {"127.0.0.1", 4000, true},           {"game2.local", 1, true},      {"game2.local", 65535, true},
      {std::nullopt, 4000, false},         {"", 4000, false},             {"127.0.0.1", 0, false},
      {"127.0.0.1", 65536, false},         {std::string("127.0.0.1\0x", 11), 4000, false},
  };
  for (const auto& c : cases) {
    VORN::NetPacket::sNetServerInfoT server;
    server.Ip = c.host;
    server.Port = c.port;
    EXPECT_EQ(WorldManager::IsUsableServer(&server), c.usable) << c.host.value_or("(none)") << ":" << c.port;
  }
  EXPECT_FALSE(WorldManager::IsUsableServer(nullptr));
}

class MapMoves : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  std::vector<bool> answers;  // what the request callbacks learnt

  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    zone->AppearMyPawn(0, MakePawn(11, ePawnType::PLAYER));
    // Clears whatever opening the zone recorded, because SilentlyDestroyed judges by the first
    // loading window entry it finds.
    windows->destroyed.clear();
  }
  void Portal(eNetPortalType type, int64_t typeIdx, int64_t valueIdx = 0, eQuestState q = eQuestState::QUEST_NONE) {
    wm->SendPkt_MovePortal(type, typeIdx, valueIdx, q, [this](bool ok) { answers.push_back(ok); });
  }
  bool AppearFlows() const { return bus->IsAppearEventObservable(); }
  bool LoadingWindow() const { return windows->Exists(WorldManager::kLoadingWindow); }
  // The loading window went, silently (no map-load-complete notification).
  bool SilentlyDestroyed() const {
    // Only the earliest entry for the loading window counts. A test that makes several requests
    // has to clear the list between them, or it reads the first request's result again.
    for (const auto& [name, notified] : windows->destroyed)
      if (name == WorldManager::kLoadingWindow) return !notified;
    return false;
  }
};

TEST_F(MapMoves, ASameMapPortalPlacesThePartyAndLetsAppearEventsFlow) {
  struct LoopSounds final : VORN::IGameSound {
    int cleared = 0;
    void ClearLoopPlayList() override { ++cleared; }
  };
  auto sounds = std::make_shared<LoopSounds>();
  VORN::GameServices services;
  services.windows = windows;
  services.sound = sounds;
  VORN::GameServices::Set(services);
  Portal(eNetPortalType::PORTAL, 5002);
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  EXPECT_FALSE(AppearFlows()) << "appear events wait from the request on";
  ASSERT_EQ(windows->loadingArgs.size(), 1u);
  net->portalReply(PortalReply(eNetResultType::SUCCESS, 0, 100));
  Tick(3);
  ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }));
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  EXPECT_TRUE(AppearFlows());
  EXPECT_FALSE(LoadingWindow());
  EXPECT_EQ(wm->MovePortalType(), eNetPortalType::NONE) << "the window's end resets the kind";
  EXPECT_NE(zone->GetLeaderPawn(), nullptr) << "a move within the map keeps the party";
  EXPECT_EQ(sounds->cleared, 1) << "a skill's looping sound does not follow the party";
}

// A move the server makes while the scouting room is up takes the room
// down: at once with every window back home, or, while the scouting cut
// scene loads, once it has loaded.
TEST_F(MapMoves, AMoveWhileScoutingTakesTheScoutingRoomDown) {
  // Gives the scouting room something to load: one object whose component is MAP_BarrackHall_02.
  // The scene is then bound to that text and the locators updated, all before OpenScoutWorld asks
  // for it.
  engine::AssetCatalogue::RegisterText("world/MAP_BarrackHall_02", R"({"version": 1, "objects": [
      {"name": "MAP_BarrackHall_02", "components": [{"type": "MAP_BarrackHall_02"}]}]})");
  engine::SceneContent::Register("MAP_BarrackHall_02", "world/MAP_BarrackHall_02");
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Rows(VORN::TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX": 1001, "CHARACTER_CODE": "Nix"}])");
  Rows(VORN::TableManager::shopBasicTable(),
       R"([{"SHOP_INDEX": 2, "PRODUCT_INDEX": 2, "ITEM_INDEX": 1001, "SHOP_TYPE": "SEMI_GACHA"}])");
  struct HomeWindows final : VORN::IModelWindows {
    int homes = 0;
    void CloseWindowToHome() override { ++homes; }
  } home;
  VORN::ModelServices models;
  models.windows = &home;
  VORN::ModelServices::Set(models);
  VORN::ClientStateServices& state = VORN::ClientStateServices::Get();
  // Both runs share one world, so each sets the counter and flags it needs, and the second opens
  // the room again after the first took it down.
  for (const bool cutScene : {false, true}) {
    SCOPED_TRACE(cutScene ? "its cut scene loading" : "no cut scene");
    home.homes = 0;
    wm->OpenScoutWorld(1001, nullptr);  // the scouting panel's call
    ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap() && wm->ScoutBarrack(); }, 300));
    VORN::MAP_BarrackHall_02* scout = wm->ScoutBarrack();
    ASSERT_TRUE(TickUntil([scout] { return scout->IsShown(); }, 60));
    dm->IsScouting = true;  // as its persuasion starts
    state.SetIsCutSceneStart(cutScene);
    state.SetIsCutSceneLoad(cutScene);
    const size_t sentBefore = net->sent.size();
    Portal(eNetPortalType::PORTAL, 5002);
    ASSERT_TRUE(TickUntil([this, sentBefore] { return net->sent.size() > sentBefore; }));
    net->portalReply(PortalReply(eNetResultType::SUCCESS, 0, 100));
    ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }));
    EXPECT_FALSE(dm->IsScouting);
    if (cutScene) {
      // The move is over by now and IsScouting is already false, but the room stays while the load
      // flag is set. Clearing the flag lets it go within three frames.
      Tick(10);
      EXPECT_TRUE(scout->IsShown()) << "while its cut scene loads";
      state.SetIsCutSceneLoad(false);
      Tick(3);
    }
    EXPECT_FALSE(scout->IsShown());
    EXPECT_EQ(home.homes, cutScene ? 0 : 1);
    state.SetIsCutSceneStart(false);
  }
  // The services point at home, a local of this test, so they are reset before it goes out of
  // scope.
  VORN::ModelServices::Reset();
}

// The reply is built from a result alone, so the quest's title has to come from the portal's link:
// 5001 has a quest there, 5002 has none. The same refusal therefore gives two texts.
TEST_F(MapMoves, ARefusalForAQuestShowsItsTitleClosesTheWindowAndAnswersFalse) {
  Portal(eNetPortalType::PORTAL, 5001);
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  net->portalReply(PortalReply(eNetResultType::NOT_CLEAR_QUEST));
  Tick(2);
  ASSERT_FALSE(popups->panels.empty());
  EXPECT_EQ(popups->panels.back().text, "Clear [The Old Bridge] first");
  EXPECT_TRUE(SilentlyDestroyed());
  EXPECT_TRUE(AppearFlows());
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(wm->MovePortalType(), eNetPortalType::NONE);
  // A refused portal whose link needs no quest shows the plain text.
  Portal(eNetPortalType::PORTAL, 5002);
  // Waits for the second send. A check for a list that is not empty would already hold from the
  // first request, and the reply would be given too early.
  ASSERT_TRUE(TickUntil([this] { return net->sent.size() == 2; }));
  net->portalReply(PortalReply(eNetResultType::NOT_CLEAR_QUEST));
  Tick(2);
  EXPECT_EQ(popups->panels.back().text, "A quest is not cleared");
}

TEST_F(MapMoves, ARequestWhileTheLoadingWindowExistsSendsNothingAndAnswersFalseOnce) {
  // The entry is present but false: the window exists without having finished loading, and that is
  // enough to block both requests.
  windows->loaded[WorldManager::kLoadingWindow] = false;
  Portal(eNetPortalType::PORTAL, 5002);
  wm->SendPkt_ReturnCity(300);
  // Thirty frames give a request that should not start time to show up. The one answer is the
  // portal's, as the return request takes no callback.
  Tick(30);
  EXPECT_TRUE(net->sent.empty());
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "the caller is told, once";
  EXPECT_TRUE(windows->opened.empty());
}

TEST_F(MapMoves, AWaypointJumpIsOfferedAtItsPriceAndAskedForOnlyWithEnoughVis) {
  Rows(VORN::TableManager::waypointTable(), R"([{"WAYPOINT_INDEX":31,"WAYPOINT_NAME_STRKEY":"WP_31","PRICE_VALUE":0},
                                          {"WAYPOINT_INDEX":32,"WAYPOINT_NAME_STRKEY":"WP_32","PRICE_VALUE":500}])");
  const std::string lack = VORN::TableManager::GetLocalizeString("UI_POPUP_ENCHANT_VIS_LACK");
  const struct {
    int64_t waypoint;
    int64_t vis;
    bool confirm;
    bool offered;
    bool freeText;
    bool requested;  // the waypoint request goes out and the caller runs
    bool lackShown;
  } cases[] = {
      {31, 0, true, true, true, true, false},       // free: the VIS count is never read
      {32, 499, true, true, false, false, true},    // one short of the price
      {32, 500, true, true, false, true, false},    // exactly the price is enough
      {32, 1000, false, true, false, false, false}, // declined
      {99, 1000, true, false, false, false, false}, // no such waypoint
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "waypoint " << c.waypoint << " holding " << c.vis);
    // The fakes keep what earlier rows recorded. All three lists are cleared so that the counts
    // and back() below speak of this row alone.
    popups->costs.clear();
    popups->panels.clear();
    net->portalRequests.clear();
    dm->SetCurrencyCount(VORN::eNetCurrencyType::VIS, c.vis);
    int arrived = 0;
    wm->MoveWaypoint(c.waypoint, [&arrived] { ++arrived; });
    ASSERT_EQ(popups->costs.size(), c.offered ? 1u : 0u);
    if (!c.offered) continue;
    const VORN::CostPopupSetup& offer = popups->costs.back();
    EXPECT_EQ(offer.currencyType, static_cast<int64_t>(VORN::eNetCurrencyType::VIS));
    EXPECT_EQ(offer.amount, c.waypoint == 31 ? 0 : 500);
    EXPECT_EQ(offer.isFreeText, c.freeText);
    EXPECT_EQ(offer.title, VORN::TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP"));
    offer.onClickAction(c.confirm);
    EXPECT_EQ(arrived, c.requested ? 1 : 0) << "the caller runs at once after the request starts";
    EXPECT_EQ(!popups->panels.empty() && popups->panels.back().text == lack, c.lackShown);
    // Checks both outcomes: up to 600 frames for a request that must come, and just 30 to see that
    // an unwanted one does not.
    ASSERT_TRUE(TickUntil([this] { return !net->portalRequests.empty(); }, c.requested ? 600 : 30) == c.requested);
    if (!c.requested) continue;
    EXPECT_EQ(net->portalRequests.back(), std::make_tuple(eNetPortalType::WAYPOINT, c.waypoint, int64_t{0}));
    // The jump lands within the map and the next case starts with no window.
    net->portalReply(PortalReply(eNetResultType::SUCCESS, 0, 100));
    ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving() && !LoadingWindow(); }));
  }
}

TEST_F(MapMoves, TheReservedQuestComesFromTheReplyOrTheCallerButNeverFromAMapLimit) {
  // The reply's quest wins when it is not 0, otherwise the caller's value is taken: 9 and 55
  // reserve 9, 0 and 55 reserve 55. Two zeros still overwrite the old index with 0. Map limits
  // leave 1234 in place, with or without a quest in the reply.
  const struct {
    eNetPortalType type;
    int64_t replyQuest;
    int64_t callerValue;
    int64_t reserved;
  } cases[] = {
      {eNetPortalType::WAYPOINT, 0, 55, 55},
      {eNetPortalType::WAYPOINT, 9, 55, 9},
      {eNetPortalType::PORTAL, 0, 0, 0},
      {eNetPortalType::MAP_LIMIT, 9, 55, 1234},
      {eNetPortalType::MAP_LIMIT, 0, 55, 1234},
  };
  for (const auto& c : cases) {
    // 1234 appears in no reply or caller value, so finding it afterwards proves that nothing was
    // written.
    wm->SetReserveQuestIndex(1234);
    auto reply = PortalReply(eNetResultType::SUCCESS, static_cast<int16_t>(eMoveMapType::MoveMap_OutServer));
    reply->QuestIdx = c.replyQuest;
    wm->RecvPkt_MovePortal(reply, c.type, 1, c.callerValue);
    EXPECT_EQ(wm->ReserveQuestIndex(), c.reserved) << static_cast<int>(c.type) << " " << c.replyQuest;
  }
}

TEST_F(MapMoves, AnOutServerMoveOnlyClearsTheListAndExpectsTheClose) {
  FakePawn* npc = MakePawn(-1, ePawnType::NPC, {1, 0, 0});
  npc->interaction = true;
  zone->AddNpcPawn(-1, npc);
  // Puts the NPC, one unit from the origin, into the interaction list, so the empty list after the
  // move is a change and not the starting state.
  zone->FindNearbyInteractionPawn({0, 0, 0});
  ASSERT_FALSE(zone->InteractionPawnList().empty());
  zone->SetPickingTargetPawn(npc);
  wm->MoveMap(eMoveMapType::MoveMap_OutServer, 200, nullptr, 0, nullptr);
  Tick(5);
  EXPECT_TRUE(zone->InteractionPawnList().empty());
  EXPECT_EQ(zone->PickingTargetPawn(), nullptr);
  EXPECT_TRUE(net->disconnectMe);
  EXPECT_TRUE(windows->opened.empty());
}

TEST_F(MapMoves, EveryWaitOfAPortalRequestEndsWithTheWindowGoneAndAppearEventsFlowing) {
  // The network never frees its paired request.
  net->recvParPkt = false;
  Portal(eNetPortalType::PORTAL, 5002);
  // The request never went out, since the flow was still waiting for the earlier one to be freed,
  // yet the caller gets false just as after a lost reply.
  ASSERT_TRUE(TickUntil([this] { return !answers.empty(); }, 200));
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(net->sent.empty());
  EXPECT_TRUE(SilentlyDestroyed());
  EXPECT_TRUE(AppearFlows());

  // The reply never comes (a closed connection): given up; a late reply changes nothing.
  net->recvParPkt = true;
  answers.clear();
  windows->destroyed.clear();
  Portal(eNetPortalType::PORTAL, 5002);
  ASSERT_TRUE(TickUntil([this] { return !answers.empty(); }, 200));
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(SilentlyDestroyed());
  EXPECT_TRUE(AppearFlows());
  // The callback held by the fake outlives the request. Calling it now must neither add an answer
  // nor start a move.
  net->portalReply(PortalReply(eNetResultType::SUCCESS, 0, 100));
  Tick(5);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_FALSE(wm->IsMoving());

  // The loading window never opens.
  answers.clear();
  // Minus one makes the fake window never finish opening. The flow must still answer and let the
  // appear events through again.
  windows->openFrames = -1;
  Portal(eNetPortalType::PORTAL, 5002);
  ASSERT_TRUE(TickUntil([this] { return !answers.empty(); }, 200));
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(AppearFlows());
}

TEST_F(MapMoves, TheReturnPromptFitsTheMapsArea) {
  // The last city is Vadiduzada (300).
  VORN::cMapBasicTable::RecordPtr city;
  ASSERT_TRUE(VORN::TableManager::mapBasicTable()->TryGetRecord(300, city));
  dm->UpdateMapInfos(*city);
  // Each row expects one kind of prompt, and an empty string means that kind must not appear: map
  // 400 opens a window, 300, already the last city, a panel, 500 a dialog with one button and 100
  // a dialog with two. On map 100 the outlaw state changes the destination named, from Vadiduzada
  // to Vavirediz.
  const struct {
    int64_t map;
    bool outlaw;
    std::string window;
    std::string panel;
    std::string contents;
    VORN::eDialogButtonType buttons;
  } cases[] = {
      {400, false, "UIPopup_DungeonExit", "", "", VORN::eDialogButtonType::None},
      {300, false, "", "UI_RETURN_CITY_NOT_TEXT", "", VORN::eDialogButtonType::None},
      {500, false, "", "", "UI_RETURN_CITY_NOT_TEXT", VORN::eDialogButtonType::MiddleButton},
      {100, false, "", "", "Return to Vadiduzada?",
       VORN::eDialogButtonType::LeftButton | VORN::eDialogButtonType::RightButton},
      {100, true, "", "", "Return to Vavirediz?",
       VORN::eDialogButtonType::LeftButton | VORN::eDialogButtonType::RightButton},
  };
  for (const auto& c : cases) {
    VORN::cMapBasicTable::RecordPtr record;
    ASSERT_TRUE(VORN::TableManager::mapBasicTable()->TryGetRecord(c.map, record));
    // The current map without becoming the last city.
    dm->curMapIndexEvent().SetValue(c.map);
    dm->BaronData().info = std::make_shared<VORN::NetPacket::sNetBaronInfoT>();
    dm->BaronData().info->BaronState = c.outlaw ? VORN::eNetBaronStateType::BARON : VORN::eNetBaronStateType::NONE;
    popups->windows.clear();
    popups->panels.clear();
    popups->dialogs.clear();
    wm->OpenPopupReturnCity();
    EXPECT_EQ(popups->windows.empty() ? "" : popups->windows.back(), c.window) << c.map;
    EXPECT_EQ(popups->panels.empty() ? "" : popups->panels.back().text, c.panel) << c.map;
    if (c.contents.empty()) {
      EXPECT_TRUE(popups->dialogs.empty()) << c.map;
      continue;
    }
    ASSERT_EQ(popups->dialogs.size(), 1u) << c.map;
    EXPECT_EQ(popups->dialogs[0].second.contents, c.contents) << c.map;
    EXPECT_EQ(popups->dialogs[0].second.buttonType, c.buttons) << c.map;
  }
  // The right button asks for the return to the last city.
  popups->dialogs.back().second.onClickAction(VORN::eDialogButtonType::RightButton);
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  EXPECT_EQ(net->sent, (std::vector<int>{109}));
}

TEST_F(MapMoves, AReturnRefusedForCrowdControlSaysSoAndLetsAppearEventsFlow) {
  wm->SendPkt_ReturnCity(300);
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  auto reply = std::make_shared<VORN::NetPacket::C2S::sNetRecv_ReturnCityT>();
  reply->Result = eNetResultType::CANT_BECAUSE_MEZ_STATE;
  net->returnReply(reply);
  Tick(2);
  ASSERT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(popups->dialogs[0].second.contents, "ERRMSG_CANT_BECAUSE_MEZ_STATE");
  EXPECT_TRUE(SilentlyDestroyed());
  EXPECT_TRUE(AppearFlows());
}

class Reconnect : public MapMoves {
 public:
  // pos and server are locals and MoveMap gets their addresses, which are valid only until Push
  // returns. The tests tick after that, so the move cannot go on reading through them.
  void Push(const std::string& host, uint32_t port, int64_t map = 100) {
    VORN::NetPacket::sNetPositionT pos;
    pos.X = 3;
    pos.Z = 4;
    pos.Direction = 180;
    VORN::NetPacket::sNetServerInfoT server;
    server.Ip = host;
    server.Port = port;
    wm->MoveMap(eMoveMapType::ReconnectMoveMap, map, &pos, 0xfeedbeef, &server);
  }
  // Must be called after the connect request has stored connectReply. It gives the successful
  // reply, with a new account id, and the barrack flag together, and the move can then go on to
  // its initialisation request.
  void Connected() {
    auto reply = std::make_shared<VORN::NetPacket::C2S::sNetRecv_ConnectT>();
    reply->Result = eNetResultType::SUCCESS;
    reply->Id = "acct-2";
    net->connectReply(reply);
    dm->SetIsRecvBarrackInfo(true);
  }
};

TEST_F(Reconnect, TheMoveConnectsToTheNamedServerThenInitialisesAndPlacesTheParty) {
  Push("127.0.0.1", 4100);
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  EXPECT_EQ(net->reconnects, (std::vector<std::pair<std::string, int32_t>>{{"127.0.0.1", 4100}}));
  EXPECT_EQ(dm->ConnectKey(), 0xfeedbeefu);
  EXPECT_FALSE(AppearFlows());
  Connected();
  ASSERT_TRUE(TickUntil([this] { return net->sent.size() == 2; }));
  EXPECT_EQ(net->sent, (std::vector<int>{4, 103}));
  EXPECT_EQ(dm->AccountId().value_or(""), "acct-2");
  auto init = std::make_shared<VORN::NetPacket::C2S::sNetRecv_CharacterInitT>();
  init->Result = eNetResultType::SUCCESS;
  net->initReply(init);
  ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }));
  EXPECT_TRUE(AppearFlows());
  EXPECT_FALSE(LoadingWindow());
  EXPECT_EQ(windows->mapLoadCompletes, 1) << "the reconnected arrival tells the server once";
  // Zero here tells success from the failed ending, in which IsMoving also turns false and the
  // loading window also goes.
  EXPECT_EQ(net->disconnectsToStart, 0);
}

TEST_F(Reconnect, AFailedOrSilentStepGoesBackToTheStartOnce) {
  // Each script plays the server up to the step that fails and does nothing after it. A
  // reconnectAnswer of false is a refusal and nullopt is no answer at all. The empty script leaves
  // the connect request without a reply and the barrack flag false, so the move has to give up by
  // itself.
  const struct {
    const char* why;
    std::function<void(Reconnect&)> script;
  } cases[] = {
      {"refused connection", [](Reconnect& t) { t.net->reconnectAnswer = false; }},
      {"silent connection", [](Reconnect& t) { t.net->reconnectAnswer = std::nullopt; }},
      {"refused connect",
       [](Reconnect& t) {
         // Scripts run right after Push, when the connect request may not have gone out yet. There
         // is no connectReply to call until then, so the script ticks until the fake holds one.
         t.TickUntil([&t] { return static_cast<bool>(t.net->connectReply); });
         auto reply = std::make_shared<VORN::NetPacket::C2S::sNetRecv_ConnectT>();
         reply->Result = eNetResultType::FAIL;
         t.net->connectReply(reply);
       }},
      {"no barrack information", [](Reconnect&) {}},
      {"refused initialisation",
       [](Reconnect& t) {
         t.TickUntil([&t] { return static_cast<bool>(t.net->connectReply); });
         t.Connected();
         t.TickUntil([&t] { return static_cast<bool>(t.net->initReply); });
         auto reply = std::make_shared<VORN::NetPacket::C2S::sNetRecv_CharacterInitT>();
         reply->Result = eNetResultType::FAIL;
         t.net->initReply(reply);
       }},
  };
  for (const auto& c : cases) {
    *net = FakeWorldNetwork();
    windows->destroyed.clear();
    // The new fake assigned above starts with fresh answers, callbacks and counters, so
    // disconnectsToStart counts this case alone. The barrack flag lives in dm and needs its own
    // reset.
    dm->SetIsRecvBarrackInfo(false);
    Push("127.0.0.1", 4100);
    c.script(*this);
    ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }, 400)) << c.why;
    EXPECT_EQ(net->disconnectsToStart, 1) << c.why;
    EXPECT_TRUE(AppearFlows()) << c.why;
    EXPECT_FALSE(LoadingWindow()) << c.why;
  }
}

TEST_F(Reconnect, AnUnusableServerAddressIsAFailedConnectAndNothingIsDialled) {
  // One row has no host and the other has port 0. The address is turned down before any dialling,
  // so reconnects stays empty, yet the move ends as a refused connection does, with one return to
  // the start.
  for (const auto& [host, port] : std::vector<std::pair<std::string, uint32_t>>{{"", 4100}, {"127.0.0.1", 0}}) {
    *net = FakeWorldNetwork();
    Push(host, port);
    ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }, 400));
    EXPECT_TRUE(net->reconnects.empty()) << host << ":" << port;
    EXPECT_EQ(net->disconnectsToStart, 1) << host << ":" << port;
  }
}

TEST_F(Reconnect, TheLogNamesTheAccountButNeverTheConnectKeyOrTheDeviceId) {
  // Logging is switched on for this test. With it off the log could be empty, and the values
  // searched for would be absent without proving anything.
  VORN::MyDebug::SetVisible(true);
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_allowCollectDeviceId":true})"));
  engine::SystemInfo::Values values;
  values.deviceUniqueIdentifier = "dev-9f1c33d2e0a4";
  engine::SystemInfo::Set(values);
  // Read back through the engine, so the log and the server's copy are compared with the value the
  // engine reports, whatever form it gives the raw one.
  const std::string device = engine::SystemInfo::deviceUniqueIdentifier();
  dm->SetAccountId(std::string("acct-1"));
  engine::LogCapture log;
  Push("127.0.0.1", 4100);
  ASSERT_TRUE(TickUntil([this] { return static_cast<bool>(net->connectReply); }));
  EXPECT_EQ(net->lastDeviceUid.value_or(""), device) << "the server still gets the device id";
  Connected();
  ASSERT_TRUE(TickUntil([this] { return static_cast<bool>(net->initReply); }));
  bool named = false;
  for (const auto& e : log.entries()) {
    named = named || e.message.find("acct-1") != std::string::npos;
    // The key passed by Push is looked for in decimal and in hex, as a log line might print it
    // either way.
    for (const std::string& secret : {std::string("4276993775"), std::string("feedbeef"), device})
      EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
  }
  // Shows that the capture really held the move's messages: with no entry naming the account, the
  // loop above would pass on an empty log.
  EXPECT_TRUE(named);
  VORN::MyDebug::SetVisible(false);
}

}  // namespace
}  // namespace worldtest
