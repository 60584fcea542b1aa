// Saved decks, the deck exchange that rebuilds the hero team and waits for
// the pet, the party model over its members in sight, and what the
// enter-world snapshot adds: decks, formations and the shop's red dot.
#include "InSightFixture.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "tables/gen/cStringTable.h"
#include "tests/state/LoopbackGame.h"

using namespace VORN;
using namespace statetest;
namespace NP = VORN::NetPacket;

namespace {

// Only the last digit matters to the set-up: uid % 10 is 1, 2 and 3, so the heroes are made with
// 101, 102 and 103 as their last argument.
constexpr uint64_t kHeroA = 2001, kHeroB = 2002, kHeroC = 2003;

// Owns three heroes and collects every log line, so a test can check which heroes were seated and
// what was reported about the others.
class TeamDecks : public InSightTest {
 public:
  // The base set-up runs first, since the lines after it already use dm.
  void SetUp() override {
    InSightTest::SetUp();
    for (const uint64_t uid : {kHeroA, kHeroB, kHeroC})
      dm->HaveCharacterDatas().Add(uid, cCharacterData::Make(uid, 1, 100 + static_cast<int64_t>(uid % 10)));
    // The view is copied into an owned string, so the lines can still be searched after the
    // logging call has returned.
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
  }
  // MaxHp is fixed at 500, so the default hp gives a hero at full health and a smaller value a
  // hurt one.
  static std::shared_ptr<NP::sNetCharacterDetailInfoT> Detail(uint64_t uid, int32_t actor, int32_t hp = 500) {
    auto d = std::make_shared<NP::sNetCharacterDetailInfoT>();
    d->CharUid = uid;
    d->ActorId = actor;
    d->CurrHp = hp;
    d->MaxHp = 500;
    return d;
  }
  static std::shared_ptr<NP::sNetDeckInfoT> Deck(uint8_t slot, const char* name, int64_t pet) {
    auto d = std::make_shared<NP::sNetDeckInfoT>();
    d->Slot = slot;
    d->Name = name;
    d->PetIndex = pet;
    return d;
  }
  // Reads the three team slots without a null check, so each must hold pawn data. An empty slot
  // shows as uid 0.
  std::array<uint64_t, 3> Slots() const {
    const auto& s = dm->UserPawnDatas();
    return {s[0]->CharUid(), s[1]->CharUid(), s[2]->CharUid()};
  }
  // Matches any part of a line, so text around the message does not matter.
  bool Logged(std::string_view text) const {
    for (const auto& l : logs)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> logs;
};

TEST_F(TeamDecks, SavedDecksKeepTheirNameAndReceivedOnesReplaceIt) {
  // The expected name is the ID_ID text. It differs from the other two columns, so a name taken
  // from the wrong language would fail.
  Rows(TableManager::stringTable(),
       R"([{"STRKEY":"UI_TEAMSETTING_PRESET_NAME_03","KO_KR":"Team 3","EN_US":"Team 3","ID_ID":"Tim 3"}])");
  NP::sNetDeckSaveInfoT save;
  save.Slot = 3;
  save.PetIndex = 40;
  save.LeaderSlot = 1;
  save.FormationIndex = 7;
  auto hero = std::make_shared<NP::sNetDeckCharInfoT>();
  hero->CharUid = kHeroA;
  save.CharInfo = {hero};
  dm->ApplySlotDeck(Deck(101, "arena", 0));
  dm->ApplySlotDeck(Deck(100, "first", 1));
  // This overload gets the slot separately, and the save data set here has no name, so the deck
  // has to take one from the string table. The decks applied above bring their own.
  dm->ApplySlotDeck(3, save);
  auto& decks = dm->TeamFreeSetList();
  ASSERT_TRUE(decks.ContainsKey(3));
  EXPECT_EQ(decks[3]->Name, "Tim 3");  // a new deck is named after its slot
  EXPECT_EQ(decks[3]->FormationIndex, 7);
  ASSERT_EQ(decks[3]->CharInfo.size(), 1u);

  // Saving the same slot again must update the pet and leave the name alone.
  save.PetIndex = 41;
  dm->ApplySlotDeck(3, save);
  EXPECT_EQ(decks[3]->Name, "Tim 3");
  EXPECT_EQ(decks[3]->PetIndex, 41);
  // Keeps a second reference to the stored record, so the comparison below can tell an overwritten
  // record from a new one.
  const auto held = decks[100];
  dm->ApplySlotDeck(Deck(100, "renamed", 5));
  EXPECT_EQ(decks[100], held);  // the stored record is overwritten, not replaced
  EXPECT_EQ(held->Name, "renamed");
  EXPECT_EQ(held->PetIndex, 5);
  // The list runs in the order the slots were first added, not by number. Applying 3 and 100 a
  // second time did not move them.
  std::vector<int32_t> order;
  for (const auto& [slot, deck] : decks) order.push_back(slot);
  EXPECT_EQ(order, (std::vector<int32_t>{101, 100, 3}));
}

TEST_F(TeamDecks, TheSnapshotStoresDecksFormationsAndMarksTheShop) {
  NP::C2S::sNetRecv_CharacterInitT p;
  // The null entry sits between two good ones to show that it is skipped without ending the loop:
  // two decks are stored.
  p.DeckInfos = {Deck(1, "one", 0), nullptr, Deck(2, "two", 0)};
  auto formation = std::make_shared<NP::sNetFormationInfoT>();
  formation->FormationIdx = 5;
  formation->FormationLevel = 2;
  auto again = std::make_shared<NP::sNetFormationInfoT>();
  again->FormationIdx = 5;
  again->FormationLevel = 9;
  p.FormationInfos = {formation, again};
  // A default record is enough, because having an entry in the list is what raises the shop's
  // alarm.
  p.CashLockerInfos = {std::make_shared<NP::sNetCashLockerInfoT>()};
  dm->SetupRecvPkt_CharacterInit(p);
  EXPECT_EQ(dm->TeamFreeSetList().Count(), 2);
  EXPECT_EQ(dm->FormationData().CurFormationLevel(5), 2);  // the first entry of an index stays
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP));

  // Back at the start scene and signed in as another account: its snapshot's
  // formations are its own, not the first account's.
  dm->InitializeData();
  NP::C2S::sNetRecv_CharacterInitT other;
  auto theirs = std::make_shared<NP::sNetFormationInfoT>();
  theirs->FormationIdx = 5;
  theirs->FormationLevel = 4;
  other.FormationInfos = {theirs};
  dm->SetupRecvPkt_CharacterInit(other);
  EXPECT_EQ(dm->FormationData().CurFormationLevel(5), 4);
  dm->InitializeData();
  // A formation without a stored entry reads as level 1, so a 4 here would mean the last account's
  // list had survived.
  EXPECT_EQ(dm->FormationData().CurFormationLevel(5), 1) << "none held before the next snapshot";

  NP::C2S::sNetRecv_CharacterInitT noLocker;
  // Lowered by hand first, so the check after the snapshot can only fail if the snapshot raises it
  // again.
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP);
  dm->SetupRecvPkt_CharacterInit(noLocker);
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP));
}

TEST_F(TeamDecks, ADeckExchangeFillsTheUsedSlotsInOrderAndWaitsForThePet) {
  Record({eEventType::COMMON_CHARACTER_CHANGE, eEventType::USER_CHANGE_LEADER, eEventType::PET_APPEAR});
  // Starts from no equipped pet, so the 40 checked at the end has to come from the reply.
  dm->PetData().SetEquipPetIndex(0);
  auto reply = std::make_shared<NP::C2S::sNetRecv_DeckExchangeT>();
  reply->LeaderUid = kHeroB;
  reply->PetIndex = 40;
  reply->CharInfos = {Detail(kHeroA, 41), Detail(kHeroB, 42)};
  auto* driver = engine::GameObject::Create("Tasks")->AddComponent<LoopbackDriver>();
  // The uid list gives the layout, with 0 for an empty slot, and 2 is the leader's slot. The
  // reply's two heroes are packed, so entry 0 goes to slot 1 and entry 1 to slot 2.
  auto task = driver->StartRoutine(dm->SetupRecvPkt_ExChangeTeam({0, kHeroA, kHeroB}, 2, reply));
  engine::Engine::RunFrames(1, 1.0f / 60.0f);
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{0, kHeroA, kHeroB}));
  EXPECT_EQ(dm->UserPawnDatas()[1]->PawnId(), 41);
  EXPECT_EQ(dm->UserPawnDatas()[2]->PawnId(), 42);
  EXPECT_EQ(dm->LeaderSlotIndex(), 2);
  EXPECT_EQ(dm->LeaderUid(), kHeroB);
  // All three slots are hidden, but only the two filled ones appear again.
  EXPECT_EQ(zone.Count("hideMine"), 3u);
  EXPECT_EQ(zone.Count("appearMine"), 2u);
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::COMMON_CHARACTER_CHANGE),
                                      static_cast<int>(eEventType::USER_CHANGE_LEADER)}));
  // The task lasts until the leader's pawn is there and the pet is back.
  EXPECT_TRUE(task.IsRunning());
  OwnPawn leader;
  zone.leader = &leader;
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 40);
  EXPECT_EQ(events.back(), static_cast<int>(eEventType::PET_APPEAR));
}

TEST_F(TeamDecks, ADeckExchangeLogsHeroesItCannotSeat) {
  OwnPawn leader;
  zone.leader = &leader;
  auto reply = std::make_shared<NP::C2S::sNetRecv_DeckExchangeT>();
  // The first used slot takes this entry and fails the ownership lookup. The second used slot then
  // wants entry 1 of a list of 1, which gives the second log line.
  reply->CharInfos = {Detail(9999, 41)};  // not owned, and one hero short
  auto* driver = engine::GameObject::Create("Tasks")->AddComponent<LoopbackDriver>();
  auto task = driver->StartRoutine(dm->SetupRecvPkt_ExChangeTeam({kHeroA, kHeroB, 0}, 0, reply));
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{0, 0, 0}));
  EXPECT_TRUE(Logged("Not find _haveCharacterDatas : charUid = 9999"));
  EXPECT_TRUE(Logged("Over Count : exChangeCount(1) < exChangeInfo_.CharInfos.Count(1)"));
}

TEST_F(TeamDecks, ThePartyModelLooksAtItsMembersInSight) {
  auto& party = dm->PartyData();
  EXPECT_FALSE(party.HasParty());
  EXPECT_FALSE(party.IsAnyNotFullHpPawn());
  // The own member comes first and the friend second. The checks below reach them by these
  // positions, 0 and 1.
  SetParty(dm, {{kOwnFamily, "own", {}}, {600, "friend", {{70, 100, 100}}}});
  // The member's hero and a stranger in sight, both hurt: the member's hero
  // record follows its pawn's HP, the stranger counts for nothing.
  for (const auto& [id, family, hp] : {std::tuple{70, uint64_t{600}, 40}, std::tuple{71, uint64_t{601}, 10}}) {
    auto actor = Hero(id, family, 100, hp);
    actor->ActorBaseInfo->MaxHp = 100;
    Appear(actor);
    dm->SetupNtfyPkt_UpdateHp(id, hp, 100, 0);
  }
  EXPECT_TRUE(party.IsPartyMemberPawn(70));
  EXPECT_FALSE(party.IsPartyMemberPawn(71));
  EXPECT_TRUE(party.IsAnyNotFullHpPawn());
  // The member is at 40 / 100 = 0.4, below 0.5. The stranger's 0.1 is below both limits, so the
  // false at 0.4 also shows that strangers are left out.
  EXPECT_TRUE(party.IsAnyTargetPerUnderHpPawn(0.5f));
  EXPECT_FALSE(party.IsAnyTargetPerUnderHpPawn(0.4f));  // 40 of 100 is not below 40 %

  // A team change rewrites the own member's heroes.
  Record({eEventType::PARTY_REFRESH_SLOT});
  EXPECT_TRUE(party.PartyMemberInfos()[0]->_partyCharacterInfo.empty());
  dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(kHeroA, 80, 101, 300));
  std::vector<std::shared_ptr<cBasePawnData>> slots(dm->UserPawnDatas().begin(), dm->UserPawnDatas().end());
  party.RefreshMembers(kOwnFamily, slots);
  EXPECT_TRUE(party.HasAlivePartyMember());
  // All three slots are taken over, although only slot 0 was given a hero.
  ASSERT_EQ(party.PartyMemberInfos()[0]->_partyCharacterInfo.size(), 3u);
  EXPECT_EQ(party.PartyMemberInfos()[0]->_partyCharacterInfo[0]->ActorId, 80);
  EXPECT_EQ(events.size(), 1u);
  party.RefreshMembers(12345, slots);  // not a member: no hero list changes
  EXPECT_EQ(party.PartyMemberInfos()[1]->_partyCharacterInfo.size(), 1u);
}

}  // namespace
