// The road from the barrack into the world: the barrack summary and its
// leader slot, the hero selection, the enter-world snapshot, the tutorial
// flags and the first-request batch; the main road also headless against the
// loopback game server with the frames it captured.
#include <map>
#include <mutex>

#include "InSightFixture.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/FieldRecords_records.h"
#include "engine/Behaviour.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/QuestRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "state/cInventoryData.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tests/state/LoopbackFixture.h"

using namespace VORN;
using namespace VORN::NetPacket::C2S;
using namespace statetest;
using vorn::test::FrameServer;
using vorn::test::ServerFrame;
namespace NP = VORN::NetPacket;

namespace {

constexpr uint64_t kA = 1001, kB = 1002, kC = 1003;

class EnterWorld : public StateTest {
 public:
  void TearDown() override {
    // The sink's lambda captures this fixture, so it is replaced before the fixture goes; a later
    // decode would otherwise write into a destroyed vector.
    NP::SetDecodeLogSink({});
    StateTest::TearDown();
  }
  void SetUp() override {
    StateTest::SetUp();
    // Engine lines and decode lines go into the same list, so Logged finds a message whichever of
    // the two wrote it.
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
    NP::SetDecodeLogSink([this](std::string_view line) { logs.emplace_back(line); });
    // The three heroes must be owned before a reply names them. Their table indices follow from
    // the uid: 1001 % 10 = 1 gives 101, then 102 and 103.
    for (const uint64_t uid : {kA, kB, kC}) dm->HaveCharacterDatas().Add(uid, cCharacterData::Make(uid, 1, 100 + uid % 10));
  }
  bool Logged(std::string_view text) const {
    for (const auto& l : logs)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Gives the hero uids in slot order; an empty slot reads as 0.
  std::array<uint64_t, 3> Slots() const {
    const auto& s = dm->UserPawnDatas();
    return {s[0]->CharUid(), s[1]->CharUid(), s[2]->CharUid()};
  }
  std::vector<std::string> logs;
};

// Result, leader and slots vary and the rest is fixed to values that differ from an untouched
// state, so a refused reply that was partly applied would show.
sNetRecv_BarrackInfoT Barrack(eNetResultType result, uint64_t leader, uint64_t s1, uint64_t s2, uint64_t s3) {
  sNetRecv_BarrackInfoT r;
  r.Result = result;
  r.UserUid = 77;
  r.FamilyName = "Vale";
  r.FamilyLevel = 12;
  r.FamilyExp = 3400;
  r.Vis = 250;
  r.LastVillageIdx = 4101;
  r.LeaderCharUid = leader;
  r.Slot1CharUid = s1;
  r.Slot2CharUid = s2;
  r.Slot3CharUid = s3;
  r.Slot2IsDead = true;
  r.ServerStartTimestamp = 1'800'000'000;
  return r;
}

TEST_F(EnterWorld, TheBarrackSummaryPicksTheLeaderSlotAndAcceptsItsThreeResults) {
  struct Case {
    eNetResultType result;
    uint64_t leader;
    int32_t slot;
  } cases[] = {
      {eNetResultType::SUCCESS, 0, 1},  // no leader yet: the middle slot
      {eNetResultType::SUCCESS, kB, 1},
      {eNetResultType::SUCCESS, kC, 2},
      {eNetResultType::SUCCESS, kA, 0},
      {eNetResultType::NOT_FOUND_FAMILY, kC, 2},
      {eNetResultType::GOTO_DRESSROOM, kC, 2},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh instance, otherwise the leader of the case before could hide a
    // wrong choice. The fixture's pointer has to be fetched again, and Initialize and the owned
    // heroes have to be repeated, before the instance can be used.
    DataManager::ResetForTests();
    dm = DataManager::inst();
    dm->Initialize(main);
    for (const uint64_t uid : {kA, kB, kC}) dm->HaveCharacterDatas().Add(uid, cCharacterData::Make(uid, 1, 100));
    // True means the batch of first requests has already gone out. An accepted summary must clear
    // it so the next world entry sends the batch again.
    dm->SetInitOnlyTheFirstPkt(true);
    std::vector<eNetResultType> got;
    dm->SendBarrackInfo([&](eNetResultType r) { got.push_back(r); });
    // The reply is handed in directly, so this tests the handling alone; the loopback test below
    // takes the same step through the network.
    dm->RecvPkt_BarrackInfo(Barrack(c.result, c.leader, kA, kB, kC));
    SCOPED_TRACE(EnumNameeNetResultType(c.result) + std::string(" leader ") + std::to_string(c.leader));
    EXPECT_EQ(got, std::vector<eNetResultType>{c.result});
    EXPECT_EQ(dm->LeaderSlotIndex(), c.slot);
    EXPECT_TRUE(dm->IsRecvBarrackInfo());
    EXPECT_FALSE(dm->InitOnlyTheFirstPkt());
    EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{kA, kB, kC}));
    // The message counts slots from 1 and the array from 0, so Slot2IsDead belongs to index 1.
    EXPECT_TRUE(dm->UserPawnDatas()[1]->IsDeadBarrackInfo());
    EXPECT_FALSE(dm->UserPawnDatas()[0]->IsDeadBarrackInfo());
    EXPECT_EQ(dm->UserPawnDatas()[2]->TableIndex(), 100);
    EXPECT_EQ(dm->FamilyUid(), 77u);
    EXPECT_EQ(dm->FamilyName(), "Vale");
    EXPECT_EQ(dm->FamilyLevel(), 12);
    EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_CHARGED), 250);
    EXPECT_EQ(dm->LastCityMapIndex(), 4101);
    EXPECT_EQ(dm->BossData().ServerStartTimestamp(), 1'800'000'000u);
    // the completion ran once and was dropped
    dm->RecvPkt_BarrackInfo(Barrack(c.result, c.leader, kA, kB, kC));
    EXPECT_EQ(got.size(), 1u);
  }
}

TEST_F(EnterWorld, ARefusedBarrackSummaryChangesNothingButStillAnswersTheLatestCaller) {
  dm->SetInitOnlyTheFirstPkt(true);
  std::vector<std::string> got;
  dm->SendBarrackInfo([&](eNetResultType) { got.push_back("first"); });
  // One completion is kept at a time: the second request replaces the first caller's, so "first"
  // must not appear.
  dm->SendBarrackInfo([&](eNetResultType r) { got.push_back(EnumNameeNetResultType(r)); });
  dm->RecvPkt_BarrackInfo(Barrack(eNetResultType::FAIL, kB, kA, kB, kC));
  EXPECT_EQ(got, std::vector<std::string>{"FAIL"});
  EXPECT_TRUE(Logged("ConnectToGameServer RecvPkt_BarrackInfo (FAIL)"));
  EXPECT_FALSE(dm->IsRecvBarrackInfo());
  // The batch flag stays set as well: a refused summary does not start a new entry into the world.
  EXPECT_TRUE(dm->InitOnlyTheFirstPkt());
  EXPECT_EQ(dm->FamilyUid(), 0u);
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{0, 0, 0}));
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_CHARGED), 0);
}

// An accepted reply replaces slots and leader together. A leader of 0 gives slot 0 here, where the
// barrack summary would choose the middle slot 1.
TEST_F(EnterWorld, TheHeroSelectionReplyMovesTheLeaderWithoutTheBarrackRuleForZero) {
  std::vector<eNetResultType> got;
  const auto done = [&](eNetResultType r) { got.push_back(r); };
  sNetRecv_CharacterSelectT r;
  r.LeaderCharUid = 0;
  r.Slot1CharUid = kC;
  r.Slot2CharUid = kA;
  r.Slot3CharUid = kB;
  dm->RecvtPkt_CharacterSelect(r, done);
  EXPECT_EQ(dm->LeaderSlotIndex(), 0);
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{kC, kA, kB}));
  r.LeaderCharUid = kB;
  dm->RecvtPkt_CharacterSelect(r, done);
  // kB now stands in the third slot, so the leader index is 2. The index comes from the reply's
  // own slots, not from the order in which the heroes are owned.
  EXPECT_EQ(dm->LeaderSlotIndex(), 2);
  EXPECT_EQ(dm->LeaderUid(), kB);

  sNetRecv_CharacterSelectT refused;
  refused.Result = eNetResultType::FAIL;
  refused.LeaderCharUid = kA;
  dm->RecvtPkt_CharacterSelect(refused, done);
  // A refused reply without a completion must be harmless too; that is why four replies leave
  // three results in got.
  dm->RecvtPkt_CharacterSelect(refused, {});
  EXPECT_EQ(dm->LeaderUid(), kB);
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{kC, kA, kB}));
  EXPECT_TRUE(Logged("RecvtPkt_CharacterSelect (FAIL)"));
  EXPECT_EQ(got, (std::vector<eNetResultType>{eNetResultType::SUCCESS, eNetResultType::SUCCESS, eNetResultType::FAIL}));
}

TEST_F(EnterWorld, TheOwnedHeroListSkipsEmptyEntries) {
  sNetRecv_NtfyCharacterListT list;
  auto hero = std::make_shared<NP::sNetCharacterBaseInfoT>();
  hero->Uid = 2001;
  hero->Idx = 105;
  hero->Level = 3;
  // The empty entry comes first, so a loop that stopped at it instead of skipping it would lose
  // the hero behind it.
  list.CharList = {nullptr, hero};
  dm->RecvPkt_NtfyCharacterList(list);
  EXPECT_TRUE(Logged("RecvPkt_NtfyCharacterList : Have not Data"));
  ASSERT_NE(dm->GetHaveCharacterData(2001), nullptr);
  EXPECT_EQ(dm->GetHaveCharacterData(2001)->TableIndex(), 105);

  sNetRecv_FamilyCreateT created;
  created.FamilyName = "Orm";
  dm->RecvtPkt_FamilyCreate(created);
  EXPECT_EQ(dm->FamilyName(), "Orm");
}

// Nearly every number is different, so two fields swapped while copying into the pawn data would
// show up in the checks.
std::shared_ptr<NP::sNetCharacterDetailInfoT> Detail(uint64_t uid, int32_t actor, int32_t hp) {
  auto d = std::make_shared<NP::sNetCharacterDetailInfoT>();
  d->CharUid = uid;
  d->ActorId = actor;
  d->CurrHp = hp;
  d->MaxHp = 900;
  d->CurrSp = 40;
  d->MaxSp = 50;
  d->CurrReinHp = 5;
  d->MaxReinHp = 6;
  d->StanceIdx = 10;
  d->InfluenceType = eNetInfluenceType::USER;
  d->Pos = std::make_shared<NP::sNetPositionT>();
  d->Pos->X = 1;
  d->Pos->Y = 2;
  d->Pos->Z = 3;
  d->Pos->Direction = 90;
  return d;
}

// The leader stands in the last slot and the middle slot is empty, so neither a default index nor
// a compacted team would pass. The detail records come in another order than the slots, which
// forces matching by hero uid.
sNetRecv_CharacterInitT Snapshot() {
  sNetRecv_CharacterInitT p;
  p.UserUid = 77;
  p.FamilyName = "Vale";
  p.GuildUid = 9;
  p.GuildName = "Lanterns";
  // 0x8005 is 32773, above the largest signed 16-bit value, so a mark narrowed to a signed 16-bit
  // type on the way would come back negative.
  p.GuildMark = 0x8005;
  p.TerrainIdx = 4101;
  p.MaxInventory = 120;
  p.LeaderCharUid = kC;
  p.Slot1CharUid = kA;
  p.Slot2CharUid = 0;
  p.Slot3CharUid = kC;
  p.FamilyAbilityPoint = 7;
  p.FamilyAbilityPresetNum = 2;
  p.BaronInfo = std::make_shared<NP::sNetBaronInfoT>();
  p.BaronInfo->BaronLevel = 3;
  // kB is owned but in no slot: its record is ignored
  p.Char = {Detail(kC, 31, 800), nullptr, Detail(kA, 30, 700), Detail(kB, 32, 1)};
  auto vis = std::make_shared<NP::sNetCurrencyInfoT>();
  vis->CurrencyType = eNetCurrencyType::VIS_FREE;
  vis->CurrencyValue = 40;
  p.CurrencyInfoList = {vis};
  auto preset = std::make_shared<NP::sNetFamilyAbilityPresetInfoT>();
  preset->PresetNum = 2;
  preset->PresetName = "attack";
  // The empty entry stands before the real preset and has to be skipped, not counted.
  p.FamilyAbilityInfoList = {nullptr, preset};
  auto locker1 = std::make_shared<NP::sNetCashLockerInfoT>();
  locker1->LockerUid = 5;
  locker1->BuyTime = 111;
  auto locker2 = std::make_shared<NP::sNetCashLockerInfoT>();
  locker2->LockerUid = 6;
  p.CashLockerInfos = {locker1, locker2};
  p.Arenainfo = std::make_shared<NP::sNetArenaInfoT>();
  p.Arenainfo->DailyPoint = 30;
  p.Arenainfo->DailyFesoCnt = 2;
  p.Arenainfo->DailyRematchCnt = 1;
  p.AutoExtractInfo = std::make_shared<NP::sNetAutoExtractT>();
  p.AutoExtractInfo->Active = true;
  p.AutoExtractInfo->Options = {true, false, true};
  return p;
}

TEST_F(EnterWorld, TheSnapshotFillsFamilyGuildGoodsSlotsAndModels) {
  // The snapshot's map is taken over if the map table knows it, so this row must be loaded before
  // the snapshot is applied.
  Rows(TableManager::mapBasicTable(), R"([{"MAP_INDEX":4101}])");
  dm->BossData().SetupFieldBossList({50});
  // a locker entry already waiting keeps its record
  sNetRecv_CharacterInitT early;
  auto kept = std::make_shared<NP::sNetCashLockerInfoT>();
  kept->LockerUid = 5;
  kept->BuyTime = 999;
  early.CashLockerInfos = {kept};
  dm->SetupRecvPkt_CharacterInit(early);
  // Set after the early snapshot, because applying a snapshot clears this flag; set any earlier,
  // the check below would prove nothing about the second one.
  dm->FamilyData().initDetailInfo = true;

  dm->SetupRecvPkt_CharacterInit(Snapshot());
  EXPECT_EQ(dm->FamilyUid(), 77u);
  EXPECT_EQ(dm->FamilyName(), "Vale");
  EXPECT_FALSE(dm->FamilyInitDetailInfo());
  EXPECT_EQ(dm->GuildData().Uid(), 9u);
  EXPECT_EQ(dm->GuildData()._name, "Lanterns");
  EXPECT_EQ(dm->GuildData()._GuildMarkIdx(), 0x8005);
  EXPECT_EQ(dm->CurMapIndex(), 4101);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_FREE), 40);
  EXPECT_EQ(dm->FamilyAbilityPoint(), 7);
  EXPECT_EQ(dm->FamilyAbilityPresetNum(), 2);
  ASSERT_EQ(dm->FamilyData().abilityPresetInfos.Count(), 1u);
  EXPECT_EQ(*dm->FamilyData().abilityPresetInfos[2]->PresetName, "attack");
  ASSERT_EQ(dm->CashItems().Count(), 2u);
  // Locker 5 keeps its buy time of 999 although the new snapshot says 111, while locker 6 is
  // added. Lockers are merged by uid and existing records win.
  EXPECT_EQ(dm->CashItems()[5]->BuyTime, 999);
  EXPECT_EQ(dm->inventoryData().MaxCapacity, 120);
  ASSERT_NE(dm->BaronData().info, nullptr);
  EXPECT_EQ(dm->BaronData().info->BaronLevel, 3);
  EXPECT_EQ(dm->LeaderUid(), kC);
  EXPECT_EQ(dm->LeaderSlotIndex(), 2);
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{kA, 0, kC}));
  EXPECT_TRUE(dm->IsCharacterInitComplete());
  const auto& slots = dm->UserPawnDatas();
  // The actor id of the detail record becomes the pawn id, and the record reaches its slot through
  // the hero uid: kA came third in the list and lands in slot 0.
  EXPECT_EQ(slots[0]->PawnId(), 30);
  EXPECT_EQ(slots[0]->Hp(), 700);
  EXPECT_EQ(slots[0]->Slot(), 0);
  EXPECT_EQ(slots[2]->PawnId(), 31);
  EXPECT_EQ(slots[2]->Slot(), 2);
  EXPECT_EQ(slots[2]->HpMax(), 900);
  EXPECT_EQ(slots[2]->Sp(), 40);
  EXPECT_EQ(slots[2]->ReinforceMax(), 6);
  EXPECT_EQ(slots[2]->StanceIndex(), 10);
  EXPECT_EQ(slots[2]->FamilyUid(), 77u);
  EXPECT_EQ(slots[2]->Position().z, 3.0f);
  EXPECT_EQ(slots[2]->Direction(), 90.0f);
  EXPECT_EQ(slots[2]->InfluenceType(), eNetInfluenceType::USER);
  // The record of kB with actor 32 must not fall into the empty middle slot.
  EXPECT_EQ(slots[1]->PawnId(), 0);
  // the name plates of the own heroes carry the family's guild
  for (int32_t slot : {0, 2}) {
    EXPECT_EQ(slots[slot]->GuildUid(), 9u) << slot;
    EXPECT_EQ(slots[slot]->GuildName(), "Lanterns") << slot;
    EXPECT_EQ(slots[slot]->GuildMarkIdx(), 0x8005) << slot;
  }
  EXPECT_EQ(dm->ArenaData().EarnArenaPointDaily, 30);
  EXPECT_EQ(dm->ArenaData().FesoCount, 2);
  EXPECT_EQ(dm->ArenaData().RematchingCnt(), 1);
  // The boss list set at the start belongs to the field before, so applying a snapshot empties it.
  EXPECT_TRUE(dm->BossData().FieldBossList().empty());
  EXPECT_TRUE(dm->inventoryData().IsActiveAutoExtract());
  EXPECT_EQ(dm->inventoryData().AutoExtractOptions(), (std::vector<bool>{true, false, true}));

  // a map move's snapshot for an unknown map keeps the map
  auto next = Snapshot();
  // The table has no row 9999, so the current map stays 4101 instead of pointing at a map that
  // cannot be looked up.
  next.TerrainIdx = 9999;
  dm->SetupRecvPkt_CharacterInit(next);
  EXPECT_EQ(dm->CurMapIndex(), 4101);
}

TEST_F(EnterWorld, TheTutorialFlagsLoadFromTheWebOrStartEmptyWithoutAFamily) {
  dm->TutorialState().SetFlag(3, true);
  // With no family uid there is nothing to ask for: the flags are emptied and the load counts as
  // done at once, so code waiting for the tutorial data does not hang.
  dm->SendPkt_TutorialData();
  EXPECT_TRUE(dm->IsInitTutorialData());
  EXPECT_FALSE(dm->TutorialState().Is(3));

  NP::C2WB::sNetRecv_TutorialListT reply;
  // 0b1010 has bits 1 and 3 set, counted from the lowest; bit 0 is checked as well to catch a
  // shift by one.
  reply.Data = {0b1010};
  dm->RecvHttp_TutorialList(reply);
  EXPECT_TRUE(dm->TutorialState().Is(1));
  EXPECT_TRUE(dm->TutorialState().Is(3));
  EXPECT_FALSE(dm->TutorialState().Is(0));
}

// Signing out and in again, as the barrack's return to the title does: what
// the last login's replies filled is gone before the next snapshot, which
// only adds lockers it does not hold and sets decks slot by slot.
TEST_F(EnterWorld, TheResetForgetsTheLastLoginsLockerDecksCraftsBookmarksAndAchievements) {
  // Group 2 and its step 21 must be in the tables before the achievement update below refers to
  // them.
  Rows(TableManager::achievementBasicTable(), R"([{"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_SHOW":true}])");
  Rows(TableManager::achievementDetailTable(),
       R"([{"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":21,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":10}])");
  sNetRecv_CharacterInitT first;
  auto locker = std::make_shared<NP::sNetCashLockerInfoT>();
  locker->LockerUid = 7;
  first.CashLockerInfos = {locker};
  for (uint8_t slot : {uint8_t{101}, uint8_t{111}}) {
    auto deck = std::make_shared<NP::sNetDeckInfoT>();
    deck->Slot = slot;
    deck->Name = "old";
    first.DeckInfos.push_back(deck);
  }
  dm->SetupRecvPkt_CharacterInit(first);
  sNetRecv_CraftLimitInfoT limits;
  auto limit = std::make_shared<NP::sNetCraftlimitInfoT>();
  limit->CraftIdx = 5;
  limit->CraftCount = 2;
  limits.CraftLimitInfo = {limit};
  dm->SetupRecvPkt_CraftLimitInfo(limits);
  NP::C2WB::sNetRecv_BookMarkListT marks;
  marks.Data = "9";
  dm->RecvHttp_BookMarkList(eNetBookMarkType::CRAFT, marks);
  auto group = std::make_shared<NP::sNetAchievementGroupInfoT>();
  group->GroupIdx = 2;
  group->LastRewardIdx = 21;
  dm->AchievementDataUpdate(std::vector{group});
  // These checks confirm that the first login really filled the containers; without them the empty
  // results after the reset could be empty for the wrong reason.
  ASSERT_EQ(dm->CashItems().Count(), 1u);
  ASSERT_NE(dm->TeamFreeSetList().Find(101), nullptr);
  ASSERT_NE(dm->CraftLimitItemDatas().Find(5), nullptr);
  ASSERT_NE(dm->GetAchievementData(2), nullptr);

  dm->InitializeData();
  // A default snapshot carries no lockers or decks, so whatever is still found afterwards can have
  // come from the first login alone.
  dm->SetupRecvPkt_CharacterInit(sNetRecv_CharacterInitT{});

  EXPECT_EQ(dm->CashItems().Count(), 0u) << "the storage tab lists only this login's lockers";
  EXPECT_EQ(dm->TeamFreeSetList().Find(101), nullptr);
  EXPECT_EQ(dm->TeamFreeSetList().Find(111), nullptr);
  EXPECT_TRUE(dm->ArenaDeckInfo().empty());
  EXPECT_TRUE(dm->GuildBattleDeckInfo().empty()) << "the ready question asks for a deck set-up again";
  EXPECT_EQ(dm->CraftLimitItemDatas().Find(5), nullptr);
  EXPECT_TRUE(dm->CraftBookMarkIdxs().empty());
  EXPECT_EQ(dm->GetAchievementData(2), nullptr);
}

// The family-ability red dot counts the points of the current preset; a
// preset number the list lacks reads as the list's first preset.
TEST_F(EnterWorld, ACurrentPresetNumberTheListLacksReadsAsItsFirstPreset) {
  sNetRecv_CharacterInitT p;
  p.FamilyAbilityPresetNum = 3;
  for (int16_t number : {int16_t{1}, int16_t{2}}) {
    auto preset = std::make_shared<NP::sNetFamilyAbilityPresetInfoT>();
    preset->PresetNum = number;
    // The points encode the preset number (1 gives 10, 2 gives 20), so the value read back tells
    // which preset was chosen.
    preset->UsingPoint = 10 * number;
    p.FamilyAbilityInfoList.push_back(preset);
  }
  dm->SetupRecvPkt_CharacterInit(p);
  ASSERT_NE(dm->CurrentFamilyAbilityPresetInfo(), nullptr);
  // Preset 3 is not in the list, so the first entry, number 1, answers with 10 points.
  EXPECT_EQ(dm->CurrentFamilyAbilityPresetInfo()->UsingPoint, 10);
  p.FamilyAbilityPresetNum = 2;
  dm->SetupRecvPkt_CharacterInit(p);
  EXPECT_EQ(dm->CurrentFamilyAbilityPresetInfo()->UsingPoint, 20);
  p.FamilyAbilityInfoList.clear();
  dm->SetupRecvPkt_CharacterInit(p);
  // With an empty list there is no first preset to fall back on and the result is null, so callers
  // must check it. It also shows that a snapshot replaces the earlier presets instead of adding to
  // them.
  EXPECT_EQ(dm->CurrentFamilyAbilityPresetInfo(), nullptr);
}

TEST_F(EnterWorld, BookmarkRepliesReplaceTheirListUnlessEmptyAndSkipBadPieces) {
  NP::C2WB::sNetRecv_BookMarkListT reply;
  reply.Data = "5,7";
  dm->RecvHttp_BookMarkList(eNetBookMarkType::COLLECTION_ITEM, reply);
  reply.Data = "9";
  dm->RecvHttp_BookMarkList(eNetBookMarkType::CRAFT, reply);
  // The type decides which list a reply fills: the craft reply that came second left the item
  // bookmarks alone.
  EXPECT_EQ(dm->CollectionData().ItemBookmarkIdxs(), (std::vector<int64_t>{5, 7}));
  EXPECT_EQ(dm->CraftBookMarkIdxs(), (std::vector<int64_t>{9}));
  reply.Data = "";
  dm->RecvHttp_BookMarkList(eNetBookMarkType::COLLECTION_ITEM, reply);
  // A missing string is treated like an empty one: both leave the list as it was, so an empty
  // reply does not clear bookmarks.
  reply.Data.reset();
  dm->RecvHttp_BookMarkList(eNetBookMarkType::CRAFT, reply);
  EXPECT_EQ(dm->CollectionData().ItemBookmarkIdxs(), (std::vector<int64_t>{5, 7}));
  EXPECT_EQ(dm->CraftBookMarkIdxs(), (std::vector<int64_t>{9}));
  // a piece that is no number is dropped with a line; its neighbours stay
  reply.Data = "3,x7,4";
  dm->RecvHttp_BookMarkList(eNetBookMarkType::CRAFT, reply);
  EXPECT_EQ(dm->CraftBookMarkIdxs(), (std::vector<int64_t>{3, 4}));
  EXPECT_TRUE(Logged("\"x7\""));
}

TEST_F(EnterWorld, TalkHistoryRepliesRebuildTheAnswersPerQuest) {
  // An answer from before the reply, which the rebuild has to drop because the reply does not name
  // quest 1.
  dm->QuestDatas().SelectTalkHistoryDatas().Set(int64_t{1}, std::vector<uint8_t>{9});
  sNetRecv_QuestTalkHistoryT reply;
  const auto entry = [](int64_t quest, const char* text) {
    auto e = std::make_shared<NP::sNetQuestTalkHistoryT>();
    e->QuestIdx = quest;
    e->History = text;
    return e;
  };
  // Quest 5 appears twice and its pieces are joined in order: "2,1" and then "4" give 2, 1, 4. In
  // quest 6 the 300 does not fit a uint8_t, so it is dropped with a log line and not wrapped to
  // 44.
  reply.History = {entry(5, "2,1"), nullptr, entry(6, "3,300,1"), entry(5, "4")};
  dm->RecvPkt_QuestTalkHistory(reply);
  const auto& h = dm->QuestDatas().SelectTalkHistoryDatas();
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.At(5), (std::vector<uint8_t>{2, 1, 4}));
  EXPECT_EQ(h.At(6), (std::vector<uint8_t>{3, 1}));
  // The reply's order is the order the next update sends.
  std::vector<int64_t> order;
  for (const auto& [quest, answers] : h) order.push_back(quest);
  // Iteration follows the first appearance of each quest; the second entry for quest 5 does not
  // move it behind quest 6.
  EXPECT_EQ(order, (std::vector<int64_t>{5, 6}));
  EXPECT_TRUE(Logged("\"300\""));
}

TEST_F(EnterWorld, ThePioneerListStoresStepsAndRefreshesTheTeam) {
  // The row links pioneer 3 at step 2 to an MHP_IN bonus of 40, which is the total expected once
  // the reply is in.
  Rows(TableManager::pioneerReinTable(),
       R"([{"PIONEER_INDEX":3,"REIN_STEP":2,"MAIN_ABILITY_TYPE":"MHP_IN","MAIN_ABILITY_VALUE":40}])");
  sNetRecv_PioneerListT reply;
  auto a = std::make_shared<NP::sNetPioneerInfoT>();
  a->Idx = 3;
  a->Step = 2;
  reply.List = {a, nullptr};
  dm->RecvPkt_PioneerList(reply);
  EXPECT_EQ(dm->PioneerData().Data()[3], 2);
  EXPECT_EQ(dm->PioneerData().TotalStat()[static_cast<int32_t>(eNetAbilityType::MHP_IN)], 40.0f)
      << "summed once the list is in";
}

TEST_F(EnterWorld, ATeamChangeKeepsAHeroThatStaysAndSwapsTheOthers) {
  SightZone zone;
  SightWorld world;
  world.zone = &zone;
  // Swaps the fixture's world for one with a recording zone, so the hide and appear calls of the
  // team change can be compared in order.
  dm->SetServices({&world, &ui, &sound});
  sNetRecv_CharacterInitT snapshot = Snapshot();
  snapshot.Slot2CharUid = kB;
  snapshot.Char = {Detail(kA, 30, 700), Detail(kB, 32, 700), Detail(kC, 31, 800)};
  dm->SetupRecvPkt_CharacterInit(snapshot);
  // Keeps the pointer of slot 0, since a hero that stays must keep its object; code bound to it
  // would otherwise watch a dead one.
  const auto kept = dm->UserPawnDatas()[0];
  // slot 0 keeps its hero, slot 1 is emptied, slot 2 takes the hero of slot 1
  sNetRecv_CharacterChangeT reply;
  reply.LeaderCharUid = kB;
  const auto change = [](int16_t slot, std::shared_ptr<NP::sNetCharacterDetailInfoT> d) {
    auto c = std::make_shared<NP::sNetCharacterChangeResultInfoT>();
    c->Slot = slot;
    c->DetailInfo = std::move(d);
    return c;
  };
  // Slots 0 and 2 get a record. Slot 1 has none and is emptied because the requested team has a 0
  // there.
  reply.Char = {change(0, Detail(kA, 30, 700)), change(2, Detail(kB, 33, 650))};
  Record({eEventType::COMMON_CHARACTER_CHANGE, eEventType::USER_CHANGE_LEADER});
  dm->SetupRecvPkt_TeamReorganization({kA, 0, kB}, reply);
  EXPECT_EQ(dm->UserPawnDatas()[0], kept);
  // Both hides come before the appearance. The hero kB moves from slot 1 to slot 2, so showing it
  // first would put it in the field twice. Slot 0 causes no call.
  EXPECT_EQ(zone.calls, (std::vector<std::string>{"hideMine 1", "hideMine 2", "appearMine 2"}));
  EXPECT_EQ(Slots(), (std::array<uint64_t, 3>{kA, 0, kB}));
  // Actor 33 comes from the reply; 32 would mean that the old pawn data of slot 1 had been carried
  // over.
  EXPECT_EQ(dm->UserPawnDatas()[2]->PawnId(), 33);
  EXPECT_EQ(dm->LeaderSlotIndex(), 2);
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::COMMON_CHARACTER_CHANGE),
                                      static_cast<int>(eEventType::USER_CHANGE_LEADER)}));
}

// --- headless, against the loopback game server -------------------------

class EnterWorldLoopback : public Loopback<EnterWorld> {};

TEST_F(EnterWorldLoopback, TheMainRoadFromTheBarrackIntoTheWorld) {
  // The replies are set up before connecting, so the server has an answer ready for each request
  // the road sends.
  Reply(eNetSendPID::BarrackInfo, Barrack(eNetResultType::SUCCESS, 0, kA, kB, kC));
  sNetRecv_CharacterSelectT selected;
  selected.LeaderCharUid = kB;
  selected.Slot1CharUid = kA;
  selected.Slot2CharUid = kB;
  selected.Slot3CharUid = kC;
  Reply(eNetSendPID::CharacterSelect, selected);
  auto snapshot = Snapshot();
  // The leader differs from the selected kB, so the slot index 0 checked later can only come from
  // this snapshot.
  snapshot.LeaderCharUid = kA;
  // a frame carries no empty entries
  snapshot.Char = {snapshot.Char[0], snapshot.Char[2]};
  snapshot.FamilyAbilityInfoList = {snapshot.FamilyAbilityInfoList[1]};
  Reply(eNetSendPID::CharacterInit, snapshot);
  sNetRecv_QuestTalkHistoryT talk;
  auto entry = std::make_shared<NP::sNetQuestTalkHistoryT>();
  entry->QuestIdx = 8;
  entry->History = "1,2";
  talk.History = {entry};
  Reply(eNetSendPID::QuestTalkHistory, talk);
  sNetRecv_PioneerListT pioneers;
  auto step = std::make_shared<NP::sNetPioneerInfoT>();
  step->Idx = 4;
  step->Step = 6;
  pioneers.List = {step};
  Reply(eNetSendPID::PioneerList, pioneers);
  Reply(eNetSendPID::TimeChargeTicketList, sNetRecv_TimeChargeTicketListT{});
  ASSERT_TRUE(ConnectGame());

  std::vector<eNetResultType> results;
  dm->SendBarrackInfo([&](eNetResultType r) { results.push_back(r); });
  // Replies arrive through the network, so the test has to pump until the completion has run;
  // checking straight after the send would be too early.
  ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(dm->LeaderSlotIndex(), 1);  // leader 0: the middle slot

  // The request takes no heroes as arguments: it sends the team and leader currently held, which
  // the summary has just filled. The decoded frame below confirms this.
  dm->SendPkt_CharacterSelect([&](eNetResultType r) { results.push_back(r); });
  ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(dm->LeaderUid(), kB);

  // the barrack screen applies the enter-world reply
  bool entered = false;
  nm->SendCharacterInit([&](std::shared_ptr<sNetRecv_CharacterInitT> r) {
    // ASSERT_EQ inside the lambda leaves the lambda alone, not the test. entered then stays false
    // and the pump below reports the failure.
    ASSERT_EQ(r->Result, eNetResultType::SUCCESS);
    dm->SetupRecvPkt_CharacterInit(*r);
    entered = true;
  });
  ASSERT_TRUE(nettest::PumpUntil([&] { return entered; }));
  EXPECT_TRUE(dm->IsCharacterInitComplete());
  EXPECT_EQ(dm->LeaderSlotIndex(), 0);
  EXPECT_EQ(dm->UserPawnDatas()[2]->PawnId(), 31);

  // the world scene loads twice (a map move); the batch goes once
  dm->SendPkt_OnlyTheFirst();
  dm->SendPkt_OnlyTheFirst();
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->PioneerData().Data().ContainsKey(4) && server.FrameCount() >= 6; }));
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->QuestDatas().SelectTalkHistoryDatas().ContainsKey(8); }));
  // Leaves time for a surplus frame to arrive. Without the wait, a batch sent twice could slip in
  // after the exact comparison.
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(dm->AuctionData().sellItemListRequests, 1);
  EXPECT_EQ(dm->QuestDatas().SelectTalkHistoryDatas().At(8), (std::vector<uint8_t>{1, 2}));

  const auto frames = server.Frames();
  // Three requests of the road (10, 8, 103) and then the batch of three (504, 1010, 800), once
  // although it was asked for twice.
  ASSERT_EQ(Pids(), (std::vector<uint16_t>{10, 8, 103, 504, 1010, 800}));
  const auto select = NP::Decode<sNetSend_CharacterSelect>(frames[1].payload);
  ASSERT_TRUE(select);
  // the leader is the hero of the middle slot the summary chose
  EXPECT_EQ(select->LeaderCharUid, kB);
  EXPECT_EQ(select->Slot1CharUid, kA);
  EXPECT_EQ(select->Slot2CharUid, kB);
  EXPECT_EQ(select->Slot3CharUid, kC);
  // The length field counts 5 bytes besides the payload; a change to the frame header has to keep
  // this relation.
  for (const auto& f : frames) EXPECT_EQ(f.length, f.payload.size() + 5);

  // a new barrack summary opens the batch again
  dm->SendBarrackInfo({});
  // Waits for the flag and not just for the frame: until the summary has been handled the batch is
  // still closed, and a request made too early would send nothing.
  ASSERT_TRUE(nettest::PumpUntil([&] { return !dm->InitOnlyTheFirstPkt() && server.FrameCount() == 7; }));
  dm->SendPkt_OnlyTheFirst();
  // Seven frames so far and three from the reopened batch make ten.
  ASSERT_TRUE(server.WaitForFrames(10));
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(Pids(), (std::vector<uint16_t>{10, 8, 103, 504, 1010, 800, 10, 504, 1010, 800}));
}

// Back at the start scene and signed in as another family: a currency its
// snapshot leaves out shows none of the first family's amount, there where
// the currency bar reads it.
TEST_F(EnterWorldLoopback, ACurrencyTheNextFamilysSnapshotLeavesOutShowsNoneOfTheLast) {
  // a frame carries no empty entries
  const auto framed = [] {
    auto p = Snapshot();
    p.Char = {p.Char[0], p.Char[2]};
    p.FamilyAbilityInfoList = {p.FamilyAbilityInfoList[1]};
    return p;
  };
  auto first = framed();
  auto arena = std::make_shared<NP::sNetCurrencyInfoT>();
  // This currency stands in the first family's snapshot alone; the second one leaves it out, along
  // with VIS_FREE.
  arena->CurrencyType = eNetCurrencyType::ARENA_POINT;
  arena->CurrencyValue = 900;
  first.CurrencyInfoList.push_back(arena);
  Reply(eNetSendPID::CharacterInit, first);
  ASSERT_TRUE(ConnectGame());
  const auto enter = [&] {
    bool entered = false;
    nm->SendCharacterInit([&](std::shared_ptr<sNetRecv_CharacterInitT> r) {
      ASSERT_EQ(r->Result, eNetResultType::SUCCESS);
      dm->SetupRecvPkt_CharacterInit(*r);
      entered = true;
    });
    return nettest::PumpUntil([&] { return entered; });
  };
  ASSERT_TRUE(enter());
  // The pointer is taken once and kept across the sign-out, as a bound currency bar would do. The
  // amount must therefore be zeroed in the same object; a replaced object would leave the bar
  // showing 900.
  const auto* shown = dm->CurrencyValue(eNetCurrencyType::ARENA_POINT);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Value(), 900);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_FREE), 40);

  // Same order as a real change of family: the reset first, then the next snapshot over it.
  dm->InitializeData();
  auto second = framed();
  second.UserUid = 78;
  second.FamilyName = "Other";
  second.CurrencyInfoList.clear();
  Reply(eNetSendPID::CharacterInit, second);
  ASSERT_TRUE(enter());
  EXPECT_EQ(dm->FamilyUid(), 78u);
  EXPECT_EQ(shown->Value(), 0) << "the bar bound to the first family's arena points";
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::ARENA_POINT), 0);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_FREE), 0);
}

}  // namespace
