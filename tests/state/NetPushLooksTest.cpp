// Another player's looks arriving as game-server pushes: the costume and
// item notices reach the pawn in sight through the network manager.
#include "InSightFixture.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "state/cCharacterData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tests/state/LoopbackFixture.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;

namespace {

// Sends looks as encoded frames from a loopback game server and checks the pawns they end up on. A
// test first prepares its tables and pawns, then connects, then sends; a sent frame changes the
// state when the network manager is pumped, which happens inside the engine ticks of PumpUntil.
// Each test therefore waits for a sign of the last frame it sent before it checks the rest. One
// group covers other players' pawns and the other covers the slot of the own hero, with explicit
// and default looks for both.
class NetPushLooks : public Loopback<InSightTest> {};

TEST_F(NetPushLooks, CostumeAndItemPushesDressThePawnInSightAndSkipUnknownActors) {
  Appear(Hero(12, 77, 112));
  ASSERT_TRUE(ConnectGame());
  // The unknown actor goes first, so that a notice for 99 that stopped the handling would also
  // keep 12 from being dressed.
  for (int32_t id : {99, 12}) {
    C2S::sNetRecv_NtfyCharacterCostumeUpdateT costume;
    costume.ActorId = id;
    costume.CostumeType = eNetCostumeType::BACK;
    costume.CostumeIdx = 9000 + id;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyCharacterCostumeUpdate),
                            NetPacket::EncodeToVector(costume)));
  }
  for (int32_t id : {99, 12}) {
    C2S::sNetRecv_NtfyCharacterItemUpdateT gear;
    gear.ActorId = id;
    gear.ItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
    gear.ItemInfo->CostumeWeaponIdx = 7000 + id;
    // Repeats the back index of the costume push, 9012 for hero 12, so the gear notice brings a
    // new weapon and leaves the back as it was.
    gear.ItemInfo->EquipBackIdx = 9000 + id;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyCharacterItemUpdate),
                            NetPacket::EncodeToVector(gear)));
  }
  const auto pawn = dm->GetOtherPawnData(12, false);
  ASSERT_NE(pawn, nullptr);
  // The weapon index comes from the last frame sent. TCP keeps the order, so once 7012 shows, the
  // earlier frames have arrived as well and the checks below need no waiting.
  EXPECT_TRUE(LoopbackGame::PumpUntil([&] { return pawn->WeaponCostumeIndex() == 7012; }));
  EXPECT_EQ(pawn->BackCostumeIndex(), 9012);
  EXPECT_EQ(dm->GetOtherPawnData(99, true), nullptr);
}

TEST_F(NetPushLooks, AnotherPlayerInItsDefaultLookWearsItsHerosTableCostumes) {
  Rows(TableManager::characterBasicTable(),
       R"([{"CHARACTER_INDEX":120,"CLO_COSTUME_INDEX":7100,"WPN_COSTUME_INDEX":7200}])");
  ASSERT_TRUE(ConnectGame());
  // The clothes and weapon columns are what the notice carries, and the worn columns are what the
  // pawn must answer. A 0 in the notice asks for the table's look: actor 21 gets 7100 and 7200.
  // Actor 22 keeps its own 8100 and 8200, and actor 23 stays at 0 because hero 121 has no row.
  const struct {
    const char* name;
    int32_t id;
    int64_t tableIdx, clothes, weapon;
    int64_t wornClothes, wornWeapon;
  } cases[] = {
      {"the default look", 21, 120, 0, 0, 7100, 7200},
      {"a costume of its own", 22, 120, 8100, 8200, 8100, 8200},
      {"a hero the table lacks", 23, 121, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    C2S::sNetRecv_NtfyAppearT appear;
    // The family is 70 plus the id, which gives 91, 92 and 93, so the three players belong to
    // different families.
    appear.ActorInfo = Hero(c.id, 70 + static_cast<uint64_t>(c.id), c.tableIdx);
    appear.ActorInfo->ActorItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
    appear.ActorInfo->ActorItemInfo->CostumeClothesIdx = c.clothes;
    appear.ActorInfo->ActorItemInfo->CostumeWeaponIdx = c.weapon;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppear), NetPacket::EncodeToVector(appear)));
  }
  // Actor 23 is sent last, so its presence means the other two frames have arrived too. The lookup
  // passes true so that a pawn in the waiting registry is found as well.
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return dm->GetOtherPawnData(23, true) != nullptr; }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pawn = dm->GetOtherPawnData(c.id, true);
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->ClothesCostumeIndex(), c.wornClothes);
    EXPECT_EQ(pawn->WeaponCostumeIndex(), c.wornWeapon);
  }
}

// The own hero's pawn appearing takes each costume of the notice to its own
// place: clothes, weapon, back and the weapon's refine.
TEST_F(NetPushLooks, TheOwnHerosAppearDressesItsPawnPieceByPiece) {
  // The owned hero has to exist before the push. The notice is built from actor 31, the own family
  // and table index 120, so the uid 61 the test waits for comes from this record.
  NetPacket::sNetCharacterBaseInfoT hero;
  hero.Uid = 61;
  hero.Idx = 120;
  hero.Level = 1;
  cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), hero);
  // Puts actor 31 into slot 0. The notice must use the same actor id and the own family to reach
  // that slot.
  OwnHeroAt(0, 31, 0.0f);
  ASSERT_TRUE(ConnectGame());
  C2S::sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = Hero(31, kOwnFamily, 120);
  appear.ActorInfo->ActorItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
  // Four different values, so that a costume stored in the wrong place would fail one of the
  // checks below.
  appear.ActorInfo->ActorItemInfo->CostumeClothesIdx = 8100;
  appear.ActorInfo->ActorItemInfo->CostumeWeaponIdx = 8200;
  appear.ActorInfo->ActorItemInfo->EquipBackIdx = 8300;
  appear.ActorInfo->ActorItemInfo->EquipWeaponRefine = 7;
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppear), NetPacket::EncodeToVector(appear)));
  // A reference to the slot itself, so the wait below would also see a pawn put in its place while
  // frames run.
  const auto& own = dm->UserPawnDatas()[0];
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return own->CharUid() == 61u; }));
  EXPECT_EQ(own->ClothesCostumeIndex(), 8100);
  EXPECT_EQ(own->WeaponCostumeIndex(), 8200);
  EXPECT_EQ(own->BackCostumeIndex(), 8300);
  EXPECT_EQ(own->WeaponRefineCount(), 7);
}

// A default look once read is kept as the pawn's own: a later gear notice
// that carries no weapon costume is a change back to none, not silence.
TEST_F(NetPushLooks, ADefaultWeaponOnceReadIsKeptSoABareGearNoticeChangesIt) {
  Rows(TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":120,"WPN_COSTUME_INDEX":7200}])");
  ASSERT_TRUE(ConnectGame());
  C2S::sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = Hero(21, 91, 120);
  appear.ActorInfo->ActorItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppear), NetPacket::EncodeToVector(appear)));
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return dm->GetOtherPawnData(21, true) != nullptr; }));
  const auto pawn = dm->GetOtherPawnData(21, true);
  // This read is a needed step and not just a check: it turns the weapon from an unset 0 into a
  // kept 7200. Without it the 0 in the gear notice would match what the pawn holds, and no change
  // would be raised.
  EXPECT_EQ(pawn->WeaponCostumeIndex(), 7200);
  std::vector<std::pair<int64_t, eNetCostumeType>> changes;
  // Subscribed after the appearance, so the list starts empty and holds what the gear notice
  // causes.
  subs.push_back(EventManager::OnEventAsObservable(eEventType::OTHER_CHARACTER_CHANGE_COSTUME)
                     .Subscribe([&](const std::shared_ptr<cEventBase>& e) {
                       const auto& r = static_cast<const cOtherCharacterCostumeChangeEvent&>(*e);
                       changes.emplace_back(r._costumeIndex, r._costumeType);
                     }));
  C2S::sNetRecv_NtfyCharacterItemUpdateT gear;
  gear.ActorId = 21;
  gear.ItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyCharacterItemUpdate),
                          NetPacket::EncodeToVector(gear)));
  EXPECT_TRUE(LoopbackGame::PumpUntil([&] { return !changes.empty(); }));
  // Exactly one change is expected. The notice carries 0 for clothes and back too, but the pawn
  // wore neither, so those raise nothing.
  EXPECT_EQ(changes, (std::vector<std::pair<int64_t, eNetCostumeType>>{{0, eNetCostumeType::WEAPON}}));
  EXPECT_EQ(pawn->WeaponCostumeIndex(), 7200) << "and none worn is the table's again";
}

// The own slot answers with the same defaults: an own appear notice carries
// 0 for a look the hero takes from its table or its worn back item.
TEST_F(NetPushLooks, AnOwnHeroInItsDefaultLookWearsItsTableCostumesAndItsBackItem) {
  Rows(TableManager::characterBasicTable(),
       R"([{"CHARACTER_INDEX":120,"CLO_COSTUME_INDEX":7100,"WPN_COSTUME_INDEX":7200}])");
  // The item row marks 7300 as back equipment, which lets the hero's equipped cape count as its
  // back look.
  Rows(TableManager::itemBasicTable(), R"([{"ITEM_INDEX":7300,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"BACK"}])");
  NetPacket::sNetCharacterBaseInfoT owned;
  owned.Uid = 4401;
  owned.Idx = 120;
  owned.Level = 1;
  auto cape = std::make_shared<NetPacket::sNetItemDetailInfoT>();
  cape->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  cape->ItemBaseInfo->Uid = 88;
  cape->ItemBaseInfo->Idx = 7300;
  cape->ItemBaseInfo->Stack = 1;
  owned.Equip.push_back(cape);
  cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), owned);
  // Checks the source of the back look before any push, so that a later failure points to the slot
  // and not to the hero's own data.
  ASSERT_EQ(dm->GetHaveCharacterData(4401)->BackCostumeIndex(), 7300);
  OwnHeroAt(0, 31, 0.0f);
  ASSERT_TRUE(ConnectGame());

  C2S::sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = Hero(31, kOwnFamily, 120);
  // All costume fields stay at 0, so each look must come from somewhere else: clothes 7100 and
  // weapon 7200 from the hero's table row, back 7300 from the equipped cape.
  appear.ActorInfo->ActorItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppear), NetPacket::EncodeToVector(appear)));
  const auto& slot = dm->UserPawnDatas()[0];
  // The uid shows that the slot is tied to the owned hero, which the back look depends on.
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return slot->CharUid() == 4401; }));
  EXPECT_EQ(slot->ClothesCostumeIndex(), 7100);
  EXPECT_EQ(slot->WeaponCostumeIndex(), 7200);
  EXPECT_EQ(slot->BackCostumeIndex(), 7300) << "the back-visibility toggle dresses the hero in its worn back item";
}

}  // namespace
