// Another player's looks arriving as game-server pushes: the costume and
// item notices reach the pawn in sight through the network manager.
#include "InSightFixture.h"
#include "messages/c2s/Costume_records.h"
#include "messages/common/Codec.h"
#include "tests/state/LoopbackFixture.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;

namespace {

class NetPushLooks : public Loopback<InSightTest> {};

TEST_F(NetPushLooks, CostumeAndItemPushesDressThePawnInSightAndSkipUnknownActors) {
  Appear(Hero(12, 77, 112));
  ASSERT_TRUE(ConnectGame());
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
    gear.ItemInfo->EquipBackIdx = 9000 + id;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyCharacterItemUpdate),
                            NetPacket::EncodeToVector(gear)));
  }
  const auto pawn = dm->GetOtherPawnData(12, false);
  ASSERT_NE(pawn, nullptr);
  EXPECT_TRUE(LoopbackGame::PumpUntil([&] { return pawn->WeaponCostumeIndex() == 7012; }));
  EXPECT_EQ(pawn->BackCostumeIndex(), 9012);
  EXPECT_EQ(dm->GetOtherPawnData(99, true), nullptr);
}

}  // namespace
