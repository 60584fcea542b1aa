// The party beside the hero team: who is in sight, the ready and start
// decisions, the member slots' looks, and the ready reports against the
// loopback game server.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/Codec.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "state/models/cPartyData.h"
#include "state/cInventoryData.h"
#include "support/HudFixture.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "messages/common/Records_records.h"
#include "tests/net/NetTestSupport.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"

namespace hudtest {
namespace {

namespace pg = VORN::partygroup;
using VORN::eNetAreaType;

// The rules take plain values and return a result, so each can be checked here without the
// fixture, the group or a connection.
TEST(hud_party_rules, WhoIsInSightAndWhatReadyAndStartDo) {
  const struct {
    // Filled by position: area, own-family flag, two map indices to compare, then two server ids
    // to compare. In the open field both pairs must match: 1001/1001 with 2/2 is in sight, while
    // 3/2 or 1002/1001 is not. The instance areas ignore both pairs, and ZONE_CITY does not.
    pg::SightFacts f;
    bool inSight;
  } sights[] = {
      {{eNetAreaType::ZONE_FIELD, false, 1001, 1001, 2, 2}, true},
      {{eNetAreaType::ZONE_FIELD, false, 1001, 1001, 3, 2}, false},  // same map, another server
      {{eNetAreaType::ZONE_FIELD, false, 1002, 1001, 2, 2}, false},
      {{eNetAreaType::ZONE_FIELD, true, 1002, 1001, 3, 2}, true},    // the own family
      {{eNetAreaType::INSTANCE_PVE, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::INSTANCE_PVP, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::INSTANCE_GVG, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::ZONE_CITY, false, 1002, 1001, 3, 2}, false},
  };
  for (const auto& c : sights) EXPECT_EQ(pg::IsInSight(c.f), c.inSight) << static_cast<int>(c.f.area);
  // The cleared flag is decided first: five usable tickets and one in the bag do not help when it
  // is false.
  EXPECT_EQ(pg::DecideReady(false, 5, true), pg::eReadyStep::NotCleared);
  EXPECT_EQ(pg::DecideReady(true, 1, true), pg::eReadyStep::SendReady);
  EXPECT_EQ(pg::DecideReady(true, 0, true), pg::eReadyStep::AskTicket);  // tickets in the bag only
  EXPECT_EQ(pg::DecideReady(true, 0, false), pg::eReadyStep::NoTicket);
  // The first argument is whether all are ready, the second whether the party is full. A full
  // party still cannot start while someone is not ready; a ready party that is not full gets a
  // question rather than a refusal.
  EXPECT_EQ(pg::DecideStart(false, true), pg::eStartStep::NotAllReady);
  EXPECT_EQ(pg::DecideStart(true, true), pg::eStartStep::Enter);
  EXPECT_EQ(pg::DecideStart(true, false), pg::eStartStep::AskNotFull);
}

// Stands in for the popup layer by recording each dialog. CloseDialog removes nothing, so an index
// in the list is the order of opening: the second question of a test is at 1 even after the first
// was answered.
class PartyDialogs final : public VORN::UIPopupServices {
 public:
  std::vector<VORN::DialogSetup> dialogs;
  // The setup is kept whole, callback included, so that a test can answer the dialog later by
  // calling onClickAction itself.
  void OpenDialog(VORN::eDialogWindow, VORN::DialogSetup setup) override { dialogs.push_back(std::move(setup)); }
  void CloseDialog(VORN::eDialogWindow) override {}
};

// Combines the HUD fixture with the loopback server, then adds a live party group and the dialog
// recorder. A test that needs traffic must call ConnectGame itself; the one that only looks at
// slots does not.
class hud_party : public statetest::Loopback<HudFixture> {
 protected:
  // Family id of the second member. Passed to MakeParty as leader it makes the player an ordinary
  // member; kFamilyUid makes the player the leader.
  static constexpr uint64_t kOther = 9001;
  void SeedTables() override {
    using TM = VORN::TableManager;
    // Index 77 with NORMAL must agree in both instance tables and with the SetInstanceData calls
    // in the tests, which look the dungeon up by that pair.
    SeedTable(TM::instanceBasicTable(), R"([{"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"BOSS"}])");
    // The first ticket is a good outside the bag, the second a bag item.
    SeedTable(TM::itemBasicTable(), R"([{"ITEM_INDEX":800},{"ITEM_INDEX":900}])");
    // The order of the two ticket columns matters: 900 comes first and is the one accepted without
    // a question, 800 second and is the one asked about.
    SeedTable(TM::InstanceDungeonTable(), R"([{"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"NORMAL",
      "TICKET_ITEM_INDEX_01":900,"TICKET_ITEM_INDEX_02":800}])");
  }
  void SetUp() override {
    Loopback::SetUp();
    dialogs = std::make_shared<PartyDialogs>();
    // Installed before the group is created. The fixture keeps its own reference to the same
    // recorder, which is how the tests read what the group opened.
    VORN::Utils::SetPopupServices(dialogs);
    // The cast yields null when the asset is missing or is not a GameObject, and the ASSERT then
    // ends SetUp before the pointer is used.
    auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_PartyCharacterGroup"));
    ASSERT_NE(asset, nullptr);
    group = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UIEntry_PartyCharacterGroup>();
    // The tests index the slot list directly, so an empty list has to stop them here.
    ASSERT_TRUE(group && !group->_partyCharacterSlots.empty());
    Tick();
  }
  // A party of the player and one other family; `leader` leads it.
  void MakeParty(uint64_t leader, int32_t otherServer, int64_t otherMap) {
    // Builds the whole party record anew on each call. Tests change the player's role midway by
    // calling it again with another leader; the party id stays 5.
    VORN::NetPacket::sNetPartyInfoT info;
    info.PartyId = 5;
    info.LeaderUid = leader;
    info.Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
    info.Option->Type = VORN::eNetPartyType::INSTANCE;
    // Gives each member one hero at 40 of 80 HP and one entry left at its defaults. With three
    // places in a slot this covers a filled place, an empty entry and an entry that is absent.
    auto member = [](uint64_t uid, const char* name, int32_t server, int64_t map, int32_t pawn) {
      auto m = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = name;
      m->FamilyLevel = 12;
      m->ServerId = server;
      m->TerrainIdx = map;
      auto hero = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
      hero->CharIdx = 1;
      // Status events address a hero by this id, so the two members need different ones: 700 is
      // the player's hero, 701 the other's.
      hero->ActorId = pawn;
      hero->CurHP = 40;
      hero->MaxHP = 80;
      m->CharacterInfo.push_back(hero);
      auto empty = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
      m->CharacterInfo.push_back(empty);
      return m;
    };
    // The player's own server and map are read from the data manager at this moment, so a test has
    // to set the current map before it calls MakeParty. The player goes in first and is expected
    // in slot 0.
    info.MemberInfos.push_back(member(kFamilyUid, "me", dm->ServerId(), dm->curMapIndex(), 700));
    // The name carries rich text markup on purpose, so that a slot which passed it on unescaped
    // would be caught.
    info.MemberInfos.push_back(member(kOther, "<color=red>x</color>", otherServer, otherMap, 701));
    dm->PartyData().SetupPartyInfo(info);
  }
  // Counts the ready reports from frame `from` on. Passing the frame count taken after connecting
  // leaves the connection's own traffic out. Values are appended to the list without clearing it,
  // so the tests poll with no list and collect once at the end.
  size_t ReadyReports(size_t from, std::vector<bool>* values = nullptr) {
    size_t n = 0;
    // A copy, so the loop runs over one fixed list while the server may still be receiving.
    const auto frames = server.Frames();
    for (size_t i = from; i < frames.size(); ++i) {
      const auto& f = frames[i];
      if (f.pid != static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::NtfyInstanceEnterReady)) continue;
      ++n;
      if (values) {
        // A payload that does not decode is recorded as false, the same as a report of not ready.
        const auto sent = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_NtfyInstanceEnterReady>(f.payload);
        values->push_back(sent && sent->Ready);
      }
    }
    return n;
  }
  // Puts the item straight into the inventory data with no server message. The tests pass a
  // nonzero uid for the bag ticket 800 and uid 0 for ticket 900, which lies outside the bag.
  void Hold(int64_t item, uint64_t uid, int32_t count) {
    VORN::NetPacket::sNetItemDetailInfoT detail;
    detail.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    detail.ItemBaseInfo->Idx = item;
    detail.ItemBaseInfo->Uid = uid;
    detail.ItemBaseInfo->Stack = count;
    dm->inventoryData().SetItem(detail, true);
  }
  engine::Ref<VORN::UIEntry_PartyCharacterGroup> group;
  std::shared_ptr<PartyDialogs> dialogs;
};

TEST_F(hud_party, AMembersNotReadyIsReportedOnceAndALeadersOrAPartylessPlayersNever) {
  ASSERT_TRUE(ConnectGame());
  dm->curMapIndexEvent().SetValue(1001);
  const size_t start = server.Frames().size();
  // No party: the completion hears false and nothing goes out.
  std::vector<bool> heard;
  // The completion runs before the call returns: both answers are checked below without pumping
  // the network in between.
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  // The leader: the same.
  MakeParty(kFamilyUid, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  EXPECT_THAT(heard, ::testing::ElementsAre(false, false));
  // A member: one report, not ready.
  MakeParty(kOther, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  // The wait ends at the first report; the further 100 ms give a second one time to arrive, so the
  // count of exactly 1 means something.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ReadyReports(start) >= 1; }));
  nettest::PumpFor(std::chrono::milliseconds(100));
  std::vector<bool> values;
  EXPECT_EQ(ReadyReports(start, &values), 1u);
  EXPECT_THAT(values, ::testing::ElementsAre(false));
  // Still the two answers from before: a member's report of not ready goes to the server and does
  // not call the completion.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(hud_party, AMemberOnTheSameMapOfAnotherServerIsShownOutOfSightWithItsNameAsWritten) {
  dm->curMapIndexEvent().SetValue(1001);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  // Same map 1001 but a server id one higher, in a field area: the case of the sight rule where
  // only the server differs.
  MakeParty(kOther, dm->ServerId() + 1, 1001);
  group->Setup(std::nullopt);
  // Three slots are needed because the third is checked for being hidden with a party of two.
  ASSERT_GE(group->_partyCharacterSlots.size(), 3u);
  VORN::UISlot_PartyCharacterSlot* me = group->_partyCharacterSlots[0].Get();
  VORN::UISlot_PartyCharacterSlot* other = group->_partyCharacterSlots[1].Get();
  EXPECT_TRUE(me->gameObject()->activeSelf());
  EXPECT_TRUE(other->gameObject()->activeSelf());
  EXPECT_FALSE(group->_partyCharacterSlots[2]->gameObject()->activeSelf());
  EXPECT_EQ(other->_txtLevel->text(), "LV.12");
  EXPECT_EQ(other->_txtName->text(), VORN::EscapeRichText("<color=red>x</color>"));
  // Guards the line above, which would also pass if EscapeRichText handed its input back
  // unchanged.
  EXPECT_NE(other->_txtName->text(), "<color=red>x</color>");
  EXPECT_TRUE(other->_partyLeader->activeSelf());
  EXPECT_FALSE(me->_partyLeader->activeSelf());
  // Out of sight: an empty bar of 100, the disabled look; the own family is in sight.
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->maxValue(), 100.0f);
  // The hero record says 40 of 80, so 0 of 100 shows that the real HP of a member out of sight is
  // held back.
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->value(), 0.0f);
  EXPECT_EQ(other->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_DISABLE());
  EXPECT_EQ(me->_partyCharacterUIs[0]._sldHpBar->value(), 40.0f);
  EXPECT_EQ(me->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_ENABLE());
  // The empty place and the missing third are hidden.
  EXPECT_FALSE(me->_partyCharacterUIs[1]._panel->activeSelf());
  EXPECT_FALSE(me->_partyCharacterUIs[2]._panel->activeSelf());
  // A status event of the hero fills its bar.
  bus->OnPawnUpdateStatusEvent(700, 10, 80, 0, 0, 40, 0);
  // The bar goes from 40 to 10 by the event alone, without a refresh call; pawn 700 leads to the
  // player's first place through the ActorId set in MakeParty.
  EXPECT_EQ(me->_partyCharacterUIs[0]._sldHpBar->value(), 10.0f);
  // Inside an instance everyone is in sight.
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVE);
  // The party data is unchanged here. Drawing the slots again under the new area type is enough to
  // bring the other hero's bar from 0 to its recorded 40.
  group->RefreshPartySlotUI();
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->value(), 40.0f);
}

TEST_F(hud_party, ABagOnlyTicketAsksFirstAndATicketOutsideTheBagReportsAtOnce) {
  ASSERT_TRUE(ConnectGame());
  dm->curMapIndexEvent().SetValue(1001);
  MakeParty(kOther, dm->ServerId(), 1001);
  dm->InstanceDungeonData().SetInstanceData(77, VORN::eNetMapDifficulty::NORMAL);
  // The ticket indices come from this table row, so without it the test would say nothing about
  // tickets.
  ASSERT_TRUE(dm->InstanceDungeonData().DungeonTable());
  // Only 800 is held at this point, so the count outside the bag is 0 and the bag flag is true,
  // which DecideReady turns into AskTicket.
  Hold(800, 55, 1);
  ASSERT_EQ(dm->inventoryData().GetInvenItemCnt(800), 1) << "bag";
  const size_t start = server.Frames().size();
  std::vector<bool> heard;
  auto hear = [&heard](bool v) { heard.push_back(v); };
  group->SendPkt_DungeonEnterReady(true, hear);
  ASSERT_EQ(dialogs->dialogs.size(), 1u);
  EXPECT_EQ(dialogs->dialogs[0].contents, "UI_POPUP_DUNGEONPARTY_USE_TICKET_TEXT");
  // Time for a report sent too early to reach the server; a count of 0 straight after the call
  // would prove nothing.
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadyReports(start), 0u);
  // Declining: the toggle goes back off, nothing is sent.
  dialogs->dialogs[0].onClickAction(VORN::eDialogButtonType::LeftButton);
  EXPECT_THAT(heard, ::testing::ElementsAre(false));
  // Accepting: one ready report.
  group->SendPkt_DungeonEnterReady(true, hear);
  ASSERT_EQ(dialogs->dialogs.size(), 2u);
  // Accepting answers the toggle with true and sends the report, while declining answered false
  // and sent none.
  dialogs->dialogs[1].onClickAction(VORN::eDialogButtonType::RightButton);
  EXPECT_THAT(heard, ::testing::ElementsAre(false, true));
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ReadyReports(start) >= 1; }));
  // A ticket outside the bag: at once, no question, no answer to the toggle.
  Hold(900, 0, 2);
  // Both tickets are held now, and the one outside the bag takes precedence: the dialog count
  // stays at 2 although 800 would still raise the question.
  group->SendPkt_DungeonEnterReady(true, hear);
  EXPECT_EQ(dialogs->dialogs.size(), 2u);
  // Counts run from `start`, so the report from the accepted question is included and this one is
  // the second.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ReadyReports(start) >= 2; }));
  std::vector<bool> values;
  // Called for the collected values; the count was already settled by the wait above.
  ReadyReports(start, &values);
  EXPECT_THAT(values, ::testing::ElementsAre(true, true));
  EXPECT_EQ(heard.size(), 2u);
}

// The same group against the local server set's game peer (scenario "party-instance").
class hud_party_set : public hud_party {
 protected:
  void SetUp() override {
    hud_party::SetUp();
    // One folder per test: ctest runs them side by side.
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        (std::string("hud-party-set-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The set has to exist before its key table file and port can be read below.
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Named("party-instance"), folder.string());
    // The loopback's manager is replaced by one connected to the set's game server.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    VORN::NetworkManager::ResetInstance();
    // The new manager works with the same data manager and driver as the fixture, so what this
    // server sends ends up in the `dm` the tests inspect.
    VORN::NetworkManager::inst().Initialize(dm, game.driver);
    VORN::RegisterNetPushState();
    // Connect reports its result through the callback, so SetUp pumps until the flag turns true. A
    // failed connection leaves it false and fails the ASSERT.
    bool connected = false;
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->game().port(),
                                         [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return connected; }));
  }
  void TearDown() override {
    // The client's manager goes first, while the peer it talks to still exists; then the set, then
    // the base fixture that was built before both.
    VORN::NetworkManager::ResetInstance();
    set.reset();
    hud_party::TearDown();
  }
  // Picks the game peer's log entries whose request name matches exactly. The result is a copy, so
  // a list taken earlier does not grow with the log.
  std::vector<vorn::test::PeerLogEntry> Heard(const std::string& request) const {
    std::vector<vorn::test::PeerLogEntry> out;
    for (const auto& e : set->log().Entries("game"))
      if (e.request == request) out.push_back(e);
    return out;
  }
  std::unique_ptr<vorn::test::PeerSet> set;
};

TEST_F(hud_party_set, OnlyAMembersReadyReachesTheServerAndTheLeadersEntryIsAnswered) {
  dm->curMapIndexEvent().SetValue(1001);
  std::vector<bool> heard;
  auto hear = [&heard](bool v) { heard.push_back(v); };
  group->SendPkt_DungeonEnterReady(false, hear);  // no party
  MakeParty(kFamilyUid, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, hear);  // the leader
  MakeParty(kOther, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, hear);  // a member
  // The three calls above differ in the player's role alone. Since the first two must send
  // nothing, the single entry in the log has to be the member's.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !Heard("NtfyInstanceEnterReady").empty(); }));
  nettest::PumpFor(std::chrono::milliseconds(100));
  const auto reports = Heard("NtfyInstanceEnterReady");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0].fields, ::testing::HasSubstr("Ready"));
  EXPECT_THAT(heard, ::testing::ElementsAre(false, false));

  // The leader with a ticket outside the bag enters at once.
  MakeParty(kFamilyUid, dm->ServerId(), 1001);
  dm->InstanceDungeonData().SetInstanceData(77, VORN::eNetMapDifficulty::NORMAL);
  Hold(900, 0, 2);
  dm->PartyData().SetLeaderExpulsion(true);
  // Checked first, because the wait below takes the timer's disappearance as proof that the
  // server's answer was handled.
  ASSERT_TRUE(dm->PartyData().HasLeaderExpulsionTimer());
  group->CheckSendPkt_InstanceEnter();
  // The accepted entry stops the leader's expulsion clock.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !dm->PartyData().HasLeaderExpulsionTimer(); }));
  // Waits on the peer's log separately from the client's state; on failure the log and the
  // collected errors are printed.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !Heard("InstanceEnter").empty(); }))
      << set->log().Text() << ::testing::PrintToString(errors);
  const auto entries = Heard("InstanceEnter");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(entries[0].fields, ::testing::HasSubstr("77"));
  EXPECT_TRUE(dialogs->dialogs.empty()) << "no question for a ticket outside the bag";
}

TEST_F(hud_party_set, AMadePartysMemberOnAnotherServerOfTheSameMapHasTheDisabledLook) {
  // The other member's server comes from the scenario and cannot follow dm->ServerId() as in
  // MakeParty, so the player's own id is pinned down here.
  ASSERT_EQ(dm->ServerId(), 0);
  dm->curMapIndexEvent().SetValue(1001);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  // This party is made by the server's answer instead of MakeParty, so the names, leader, HP and
  // places checked below arrive over the connection.
  dm->PartyData().SendPkt_PartyCreate(VORN::eNetPartyType::INSTANCE, VORN::eNetPartyJoinType{}, VORN::eNetPartyInviteType{},
                                      "", 77, VORN::eNetMapDifficulty::NORMAL, false, 1001, 1, 60);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->PartyData().HasParty(); }))
      << set->log().Text() << ::testing::PrintToString(errors);
  ASSERT_EQ(Heard("PartyCreate").size(), 1u);
  group->Setup(std::nullopt);
  ASSERT_GE(group->_partyCharacterSlots.size(), 2u);
  VORN::UISlot_PartyCharacterSlot* me = group->_partyCharacterSlots[0].Get();
  VORN::UISlot_PartyCharacterSlot* far = group->_partyCharacterSlots[1].Get();
  ASSERT_TRUE(far->gameObject()->activeSelf());
  EXPECT_EQ(far->_txtName->text(), "far");
  EXPECT_TRUE(far->_partyLeader->activeSelf());
  EXPECT_EQ(far->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_DISABLE());
  EXPECT_EQ(far->_partyCharacterUIs[0]._sldHpBar->value(), 0.0f);
  // The player's own slot is the control: the same map and area, yet enabled with its HP shown, so
  // the disabled look belongs to the far member and not to the whole group.
  EXPECT_EQ(me->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_ENABLE());
  EXPECT_EQ(me->_partyCharacterUIs[0]._sldHpBar->value(), 40.0f);
}

}  // namespace
}  // namespace hudtest
