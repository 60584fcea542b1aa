// Ids and enumerations of the field messages, against lists written from
// the message tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/Ids_records.h"
#include "messages/common/Enums_records.h"

namespace VORN::NetPacket {
namespace {

// Pins the numbers, names and storage widths of the message ids and field enumerations, so that a
// renumbered or renamed member fails here. Sent and received ids are separate sequences that reuse
// both numbers and names, which is why there are two tables: 100 is Move when sent and MoveZone
// when received. The id test walks both tables through EnumText, and the last test does the same
// for two value enumerations. Values without a member are expected to come back as their decimal
// text. The widths are settled while compiling, not while running.
const std::vector<std::pair<uint32_t, std::string>> kSend = {
    {100, "Move"}, {101, "MovePortal"}, {102, "MoveZone"}, {103, "CharacterInit"}, {104, "OtherCharacterInit"},
    {105, "GetAround"}, {106, "ChangeLeader"}, {107, "CharacterChange"}, {108, "CharacterExchange"},
    {109, "ReturnCity"}, {110, "AppearRequest"}, {111, "RecoveryDiePenalty"}, {112, "MoveChannel"},
    {113, "TerrainChannelInfo"}, {300, "CastSkill"}, {301, "NtfyCastingSkill"}, {302, "NtfyCastingSkillStop"},
    {303, "Resurrect"}, {304, "CastTargetForSummon"}, {400, "ChangeStance"}, {401, "StanceUnlock"},
    {1400, "GadgetInteractionStart"}, {1401, "GadgetInteractionEnd"}, {1402, "NtfyGadgetInteractionCancel"},
    {1403, "GadgetImmediateInteraction"}, {1904, "MoveTargetTrace"}, {1907, "MoveBaronLevelTrace"},
    {2400, "NtfyMapLoadComPlete"}, {2401, "NtfyMapLimitTimeInfoUpdate"}, {2402, "MapLimitLeave"},
};

// Takes in ids 99 to 2602 with gaps. 402 is not in the list because the test below checks it on
// its own line.
const std::vector<std::pair<uint32_t, std::string>> kRecv = {
    {99, "NtfyPacketInfo"}, {100, "MoveZone"}, {101, "CharacterInit"}, {102, "OtherCharacterInit"},
    {103, "NtfyAppear"}, {104, "NtfyDisappear"}, {105, "GetAround"}, {106, "Move"}, {107, "NtfyMove"},
    {108, "MovePortal"}, {109, "ChangeLeader"}, {110, "CharacterChange"}, {111, "NtfyCharacterChange"},
    {112, "NtfyCharacterAcquire"}, {113, "CharacterExchange"}, {114, "ReturnCity"}, {115, "NtfySight"},
    {116, "AppearRequest"}, {117, "NtfyAppearList"}, {118, "NtfyDisappearList"}, {119, "NtfyMapLeaveReason"},
    {120, "NtfyChannelId"}, {121, "NtfyMoveList"}, {122, "MoveChannel"}, {123, "TerrainChannelInfo"},
    {207, "RecoveryDiePenalty"}, {300, "CastSkill"}, {301, "NtfyCastSkill"}, {302, "NtfyCastingSkill"},
    {303, "NtfyCastingSkillStop"}, {304, "NtfyUseNextSkill"}, {305, "Resurrect"}, {306, "NtfyUpdateHp"},
    {307, "NtfyUpdateSp"}, {308, "NtfyUpdateBuff"}, {309, "NtfyFieldBossList"}, {310, "NtfyFieldBossSpawn"},
    {311, "NtfyFieldBossDead"}, {312, "CastTargetForSummon"}, {313, "NtfyCastSkillList"},
    {314, "NtfyCastingSkillList"}, {315, "NtfyUpdateHpList"}, {316, "NtfyUpdateSpList"},
    {317, "NtfyUpdateBuffList"}, {318, "NtfySummonSuicideList"}, {400, "ChangeStance"}, {401, "NtfyChangeStance"},
    {403, "StanceUnlock"}, {404, "NtfyApplyOperationAbility"}, {405, "NtfyAddBuff"},
    {1500, "GadgetInteractionStart"}, {1501, "GadgetInteractionEnd"}, {1502, "NtfyGadgetAppear"},
    {1503, "NtfyGadgetDisappear"}, {1504, "NtfyGadgetList"}, {1505, "GadgetImmediateInteraction"},
    {2600, "NtfyMapLimitTimeInfoList"}, {2601, "NtfyMapLimitTimeInfo"}, {2602, "MapLimitLeave"},
};

TEST(FieldEnumeration, MessageIds) {
  // The streamed id names the failing row. EXPECT lets the loop go on, so one run reports every
  // mismatch.
  for (const auto& [id, name] : kSend) EXPECT_EQ(C2S::EnumText(static_cast<C2S::eNetSendPID>(id)), name) << id;
  for (const auto& [id, name] : kRecv) EXPECT_EQ(C2S::EnumText(static_cast<C2S::eNetRecvPID>(id)), name) << id;
  // ids that stay without a member
  EXPECT_EQ(C2S::EnumText(static_cast<C2S::eNetRecvPID>(402)), "NtfyChangeCostume");
  // 113 is the last sent id in its block, so 114 falls into a gap and prints as digits.
  EXPECT_EQ(C2S::EnumText(static_cast<C2S::eNetSendPID>(114)), "114");
}

// A wrong width or sign stops the build. The size sets how many bytes a field takes in a buffer,
// so a change would break the exchange with any peer that keeps the old one.
TEST(FieldEnumeration, Widths) {
  static_assert(sizeof(eNetCurrencyType) == 2 && std::is_signed_v<std::underlying_type_t<eNetCurrencyType>>);
  static_assert(sizeof(eNetMapLeaveReason) == 2 && std::is_signed_v<std::underlying_type_t<eNetMapLeaveReason>>);
  static_assert(sizeof(eNetAttackResultType) == 4);
  // Unlike the two 16-bit types above, this one is unsigned: the bytes FF FF read as 65535 here
  // and as -1 there.
  static_assert(sizeof(eNetPacketInfoType) == 2 && !std::is_signed_v<std::underlying_type_t<eNetPacketInfoType>>);
  static_assert(sizeof(eNetSummonSuicideReason) == 1);
  static_assert(sizeof(eNetMoveType) == 2);
  static_assert(sizeof(eNetResurrectType) == 1 && std::is_signed_v<std::underlying_type_t<eNetResurrectType>>);
  SUCCEED();
}

TEST(FieldEnumeration, Members) {
  // The last two rows have no member: 2 lies in the gap between 1 and 11, and -1 stays negative
  // only because the type is signed.
  const std::vector<std::pair<int, std::string>> currencies = {
      {0, "NONE"}, {1, "CASH"}, {11, "FESO_CHARGED"}, {12, "FESO_FREE"}, {13, "FESO"}, {21, "MILEAGE"},
      {101, "VIS_CHARGED"}, {102, "VIS_FREE"}, {103, "VIS"}, {111, "FRIEND_POINT"}, {201, "ARENA_POINT"},
      {210, "SILVER"}, {220, "SOUL_POINT"}, {301, "GUILD_POINT"}, {401, "PEERAGE_POINT"}, {2, "2"}, {-1, "-1"}};
  for (const auto& [v, name] : currencies) EXPECT_EQ(EnumText(static_cast<eNetCurrencyType>(v)), name) << v;
  // The named values are 0 and the single bits 1, 2, 4 and 8. A combination is not split into
  // names: 3, which is 1 and 2 together, is expected as "3".
  const std::vector<std::pair<int, std::string>> attack = {
      {0, "NONE"}, {1, "EVASION"}, {2, "CRITICAL_DAM"}, {4, "BLK_SUCCESS"}, {8, "DAMAGE"}, {3, "3"}};
  for (const auto& [v, name] : attack) EXPECT_EQ(EnumText(static_cast<eNetAttackResultType>(v)), name) << v;
  EXPECT_EQ(EnumText(eNetMapLeaveReason::MAP_LIMIT_TIMEOUT), "MAP_LIMIT_TIMEOUT");
  // The text check above passes whatever number the member has, so the number needs its own check.
  EXPECT_EQ(static_cast<int>(eNetMapLeaveReason::MAP_LIMIT_TIMEOUT), 1);
}

}  // namespace
}  // namespace VORN::NetPacket
