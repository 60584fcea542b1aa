// Character, quest and social messages: ids, enumerations, buffers made by
// flatc -b from the JSON fixtures, the push checks and the quest-talk history
// texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/CharacterPushChecks.h"
#include "messages/c2s/Chat_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Ids_records.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/PacketIds.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2s/QuestTalkHistory.h"
#include "messages/common/ChatRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/CostumeRecords_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "messages/common/GrowthRecords_generated.h"
#include "messages/common/GrowthRecords_records.h"
#include "messages/common/MailRecords_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/QuestRecords_records.h"
#include "messages/common/RankingRecords_records.h"
#include "tests/messages/Golden.h"
#include "tests/messages/PairChecks.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

using test::LogLines;

// ---- ids -----------------------------------------------------------------

using C2S::eNetRecvPID;
using C2S::eNetSendPID;

// Written from the message tables: request, reply.
const std::vector<std::pair<uint32_t, uint32_t>> kPairs = {
    {500, 500},   {501, 501},   {503, 503},   {504, 507},   {600, 803},   {601, 806},   {1000, 1100},
    {1003, 1101}, {1005, 1104}, {1006, 1105}, {1007, 1106}, {1008, 1107}, {1009, 1108}, {1010, 1110},
    {1011, 1111}, {1100, 1202}, {1101, 1204}, {1102, 1205}, {1500, 1601}, {1501, 1602}, {1502, 1603},
    {1503, 1604}, {1504, 1605}, {1505, 1606}, {1800, 1901}, {2100, 2203}, {2101, 2204},
};
// Each of these ids is also a request in kPairs, so being listed here does not mean that it has no
// reply.
const std::set<uint32_t> kNoWait = {504, 601, 1000, 1010, 2100};
// None of these ids is a request in kPairs. Names are no guide: 1004 and the received id 1102 are
// both called FamilyLevelReward, and yet they are not a pair.
const std::set<uint32_t> kOneWay = {502, 505, 1001, 1002, 1004, 1103, 1600};

// The hero shard count record at the ends of its fields' ranges packs as
// the schema compiler's own builder writes it.
TEST(CharacterRecords, ShardCountPacksAsTheSchemaBuilderWritesIt) {
  flatbuffers::FlatBufferBuilder fbb;
  // The expected bytes come from the generated create function, so they do not depend on the
  // record code under test. The index -5000000001 needs more than 32 bits and the count -70002
  // more than 16, so a narrower field would change them.
  fbb.Finish(CreatesNetCharacterPieceInfo(fbb, -5000000001, -70002));
  const std::vector<uint8_t> built(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  sNetCharacterPieceInfoT r;
  r.CharIdx = -5000000001;
  r.PieceCount = -70002;
  EXPECT_EQ(EncodeToVector(r), built);
  const auto back = Decode<sNetCharacterPieceInfo>(built);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CharIdx, -5000000001);
  EXPECT_EQ(back->PieceCount, -70002);
}

TEST(CharacterMessageIds, PairsWaitingWindowAndOneWayRequests) {
  // Checks the three tables together: the pairs, the requests that are paired but not waited for,
  // and the requests without a reply. A new message id has to go into the tables it belongs to.
  test::ExpectPairs(kPairs, kNoWait, kOneWay);
}

TEST(CharacterMessageIds, Names) {
  // Sent and received ids are separate number ranges: 1100 is CharacterCostumeUpdate when sent and
  // FamilyDetailInfo when received. That is why there are two lists. The names are compared letter
  // for letter, so unusual spellings must stay as they are in the enumeration.
  const std::vector<std::pair<uint32_t, std::string>> send = {
      {500, "QuestAccept"}, {501, "QuestCancel"}, {502, "NtfyQuestTalkComplete"}, {503, "QuestReward"},
      {504, "QuestTalkHistory"}, {505, "NtfyQuestTalkHistoryUpdate"}, {600, "RewardChoiceSelect"},
      {601, "StepReward"}, {1000, "FamilyDetailInfo"}, {1001, "NtfyFamilyIntroduceUpdate"},
      {1002, "NtfyPepresentativeCharUpdate"}, {1003, "FamilyBattlePowerReward"}, {1004, "FamilyLevelReward"},
      {1005, "FamilyAbilityPresetReset"}, {1006, "FamilyAbilityPresetSave"}, {1007, "FamilyAbilityPresetChange"},
      {1008, "FamilyAbilityPresetNameChange"}, {1009, "FamilyAbilityPresetBuy"}, {1010, "PioneerList"},
      {1011, "PioneerStepup"}, {1100, "CharacterCostumeUpdate"}, {1101, "CharacterPromotion"},
      {1102, "SkillLevelUp"}, {1103, "NtfyCharacterBackVisible"}, {1500, "MailSend"}, {1501, "MailAttach"},
      {1502, "MailAttachAll"}, {1503, "MailLock"}, {1504, "MailDelete"}, {1505, "MailDeleteAll"},
      {1600, "NtfyChat"}, {1800, "MissionRefresh"}, {2100, "AchievementRenew"}, {2101, "AchievementReward"},
  };
  const std::vector<std::pair<uint32_t, std::string>> recv = {
      {200, "NtfyUpdateCharExp"}, {201, "NtfyCharLevelUp"}, {202, "NtfyCharLevelUpToMe"},
      {203, "NtfyUpdateFamilyExp"}, {204, "NtfyFamilyLevelUp"}, {205, "NtfyUpdateCurrency"},
      {206, "NtfyDiePenaltyList"}, {207, "RecoveryDiePenalty"}, {208, "NtfyDiePenaltyInfo"},
      {209, "NtfySkillcooltimeList"}, {500, "QuestAccept"}, {501, "QuestCancel"}, {502, "NtfyQuestPlayInfo"},
      {503, "QuestReward"}, {504, "NtfyQuestPlayList"}, {505, "NtfyQuestClearList"}, {506, "NtfyInitQuestClear"},
      {507, "QuestTalkHistory"}, {800, "NtfyWorldBossMyResult"}, {801, "NtfyWorldBossResultList"},
      {802, "NtfyRewardChoiceStart"}, {803, "RewardChoiceSelect"}, {804, "NtfyRewardChoice"},
      {805, "NtfyRewardChoiceFinish"}, {806, "StepReward"}, {1100, "FamilyDetailInfo"},
      {1101, "FamilyBattlePowerReward"}, {1102, "FamilyLevelReward"}, {1103, "NtfyFamilyAbilityInfo"},
      {1104, "FamilyAbilityPresetReset"}, {1105, "FamilyAbilityPresetSave"}, {1106, "FamilyAbilityPresetChange"},
      {1107, "FamilyAbilityPresetNameChange"}, {1108, "FamilyAbilityPresetBuy"},
      {1109, "NtfyFamilyAbilityPointUpdate"}, {1110, "PioneerList"}, {1111, "PioneerStepup"},
      {1200, "NtfyCostumeList"}, {1201, "NtfyCostumeAdd"}, {1202, "CharacterCostumeUpdate"},
      {1203, "NtfyCharacterCostumeUpdate"}, {1204, "CharacterPromotion"}, {1205, "SkillLevelUp"},
      {1206, "NtfyCharacterItemUpdate"}, {1600, "NtfyMailInfo"}, {1601, "MailSend"}, {1602, "MailAttach"},
      {1603, "MailAttachAll"}, {1604, "MailLock"}, {1605, "MailDelete"}, {1606, "MailDeleteAll"},
      {1607, "NtfyMailListRefresh"}, {1700, "NtfyChat"}, {1900, "NtfyMissionInfo"}, {1901, "MissionRefresh"},
      {1902, "NtfyAddMissionList"}, {2200, "NtfyAchievementGroupList"}, {2201, "NtfyAchievementList"},
      {2202, "NtfyAchievementUpdate"}, {2203, "AchievementRenew"}, {2204, "AchievementReward"},
      {2300, "NtfyPeerage"},
  };
  // The id is streamed into the message because a failure deep inside a long list would otherwise
  // show nothing but two names.
  for (const auto& [id, name] : send) EXPECT_EQ(C2S::EnumText(static_cast<eNetSendPID>(id)), name) << id;
  for (const auto& [id, name] : recv) EXPECT_EQ(C2S::EnumText(static_cast<eNetRecvPID>(id)), name) << id;
}

// ---- enumerations --------------------------------------------------------

template <class E>
void ExpectMembers(const std::vector<std::pair<int, std::string>>& members) {
  // Holds the storage to one signed byte. The width decides the layout of a packed field, and the
  // sign matters for the tier enumeration, whose NONE is -1. Changing an underlying type stops the
  // build here instead of altering messages.
  static_assert(sizeof(E) == 1 && std::is_signed_v<std::underlying_type_t<E>>, "stored as int8");
  // Checks the listed members and no others, so a member added to an enumeration passes unnoticed
  // until its list is extended.
  for (const auto& [v, name] : members) EXPECT_EQ(EnumText(static_cast<E>(v)), name) << v;
}

// Each list is the one both message tables state; where they state it twice,
// the statements agree.
TEST(CharacterEnumerations, Members) {
  ExpectMembers<eNetQuestType>({{0, "NONE"}, {1, "MAIN"}, {2, "SUB"}, {3, "SCOUT"}, {4, "EVENT"}, {5, "MISSION"}});
  ExpectMembers<eNetQuestPeriodType>(
      {{0, "NONE"}, {1, "NORMAL"}, {2, "REPEAT"}, {3, "DAILY"}, {4, "WEEKLY"}, {5, "MONTHLY"}});
  ExpectMembers<eNetRequireType>({{0, "NONE"}, {1, "FAMILY_BATTLE_POWER"}, {2, "FAMILY_LEVEL"}});
  ExpectMembers<eNetCostumeType>({{0, "NONE"}, {1, "CLOTHES"}, {2, "WEAPON"}, {3, "BACK"}});
  // The one enumeration here whose NONE is not 0: it is -1, and 0 is NOVICE. A field left at zero
  // therefore means a real tier, which the promotion test below depends on.
  ExpectMembers<eNetCharTierType>({{-1, "NONE"}, {0, "NOVICE"}, {1, "PAGE"}, {2, "SQUIRE"}, {3, "VETERAN"},
                                   {4, "EXPERT"}, {5, "MASTER"}, {6, "HIGHMASTER"}, {7, "GRANDMASTER"}});
  ExpectMembers<eNetMailCategory>({{0, "NONE"}, {1, "NORMAL"}, {2, "ACCOUNT"}, {3, "LETTER"}});
  // There is no NONE here. Zero is WORLD, so a chat type that nobody set reads as the world
  // channel.
  ExpectMembers<eNetChatType>(
      {{0, "WORLD"}, {1, "TERRAIN"}, {2, "PARTY"}, {3, "GUILD"}, {4, "WHISPER"}, {5, "NOTICE"}});
  ExpectMembers<eNetNoticeType>({{0, "NONE"}, {1, "SHUTDOWN"}});
  ExpectMembers<eNetIngameMsgType>({{0, "NORMAL"}, {1, "IMPORTANT"}, {2, "SYSTEM"}, {3, "GET_EPIC"},
                                    {4, "REFINE_EPIC"}, {5, "AUCTION_SOLD"}, {6, "CHANGE_FAMILYNAME"},
                                    {7, "EVENT_SUMMON"}});
  ExpectMembers<eNetAchievementRewardType>({{0, "ALL"}, {1, "GROUP"}, {2, "ACHIEVEMENT"}});
  ExpectMembers<eNetPermissionLevelType>(
      {{0, "USER"}, {1, "ADMIN"}, {2, "GM"}, {3, "QA"}, {4, "SYSTEM"}, {5, "DEV"}});
  ExpectMembers<eNetPeerage>({{0, "NONE"}, {1, "COMMONER"}, {2, "WARRIOR"}, {3, "KNIGHT1"}, {4, "KNIGHT2"},
                              {5, "KNIGHT3"}, {6, "BARONET1"}, {7, "BARONET2"}, {8, "BARONET3"}, {9, "BARON"},
                              {10, "VISCOUNT"}, {11, "COUNT"}, {12, "MARQUESS"}, {13, "DUKE"},
                              {14, "GRANDPRINCE"}});
}

// A value newer than the client passes through unpack and pack unchanged and
// prints as its number; the fixtures show that flatc takes it too.
TEST(CharacterEnumerations, UnknownValuesPassThrough) {
  {
    const auto bytes = Golden("C2S.sNetSend_NtfyChat.unknown_type");
    // The blocks in this test share one pattern: decode a fixture whose enumeration value has no
    // name, check that its number is kept, then pack the record and expect the fixture's bytes
    // again.
    const auto chat = Decode<C2S::sNetSend_NtfyChat>(bytes);
    ASSERT_TRUE(chat);
    EXPECT_EQ(static_cast<int>(chat->Type), 9);
    EXPECT_EQ(EnumText(chat->Type), "9");
    // Comparing the repacked bytes shows that the unknown number is written back as it came, and
    // that no other field changed on the way.
    EXPECT_EQ(EncodeToVector(*chat), bytes);
  }
  {
    const auto bytes = Golden("C2S.sNetRecv_NtfyInitQuestClear.unknown_period");
    const auto reset = Decode<C2S::sNetRecv_NtfyInitQuestClear>(bytes);
    ASSERT_TRUE(reset);
    EXPECT_EQ(EnumText(reset->PeriodType), "7");
    EXPECT_EQ(EncodeToVector(*reset), bytes);
    std::string log;
    AppendLogText(log, *reset);
    // Looks for the number inside the text of the whole record, where the enumeration is printed
    // next to its field name.
    EXPECT_NE(log.find("PeriodType: 7"), std::string::npos) << log;
  }
  {
    const auto bytes = Golden("C2S.sNetSend_MailDelete.unknown_category");
    const auto del = Decode<C2S::sNetSend_MailDelete>(bytes);
    ASSERT_TRUE(del);
    EXPECT_EQ(EnumText(del->MailCategory), "8");
    EXPECT_EQ(EncodeToVector(*del), bytes);
  }
  {
    const auto bytes = Golden("C2S.sNetRecv_NtfyChat.unknown_type");
    const auto chat = Decode<C2S::sNetRecv_NtfyChat>(bytes);
    ASSERT_TRUE(chat);
    EXPECT_EQ(EnumText(chat->Type), "9");
    EXPECT_EQ(EncodeToVector(*chat), bytes);
  }
  {
    const auto bytes = Golden("C2S.sNetSend_MissionRefresh.unknown_period");
    const auto refresh = Decode<C2S::sNetSend_MissionRefresh>(bytes);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(EnumText(refresh->PeriodType), "7");
    EXPECT_EQ(EncodeToVector(*refresh), bytes);
  }
  {
    const auto bytes = Golden("C2S.sNetRecv_NtfyMailListRefresh.unknown_category");
    const auto refresh = Decode<C2S::sNetRecv_NtfyMailListRefresh>(bytes);
    ASSERT_TRUE(refresh);
    // Checked through a cast to int, so the number itself is compared and not the text that
    // EnumText makes of it.
    EXPECT_EQ(static_cast<int>(refresh->MailCategory), 8);
    EXPECT_EQ(EncodeToVector(*refresh), bytes);
  }
}

// ---- buffers -------------------------------------------------------------

TEST(CharacterGoldenBytes, FieldlessRequestsAreEmptyTables) {
  // These requests are told apart by their message id alone, since a table without fields looks
  // the same in bytes whatever its type.
  const std::vector<std::string> names = {
      "C2S.sNetSend_QuestTalkHistory.empty",       "C2S.sNetSend_FamilyDetailInfo.empty",
      "C2S.sNetSend_FamilyBattlePowerReward.empty", "C2S.sNetSend_FamilyLevelReward.empty",
      "C2S.sNetSend_FamilyAbilityPresetBuy.empty",  "C2S.sNetSend_PioneerList.empty",
      "C2S.sNetSend_AchievementRenew.empty"};
  // Checks the size of the fixtures themselves first. If one of them had gained a field, the
  // comparisons below could not tell a wrong fixture from a wrong packer.
  for (const auto& name : names) EXPECT_EQ(Golden(name).size(), 12u) << name;
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_QuestTalkHistoryT{}), Golden("C2S.sNetSend_QuestTalkHistory.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_FamilyDetailInfoT{}), Golden("C2S.sNetSend_FamilyDetailInfo.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_FamilyBattlePowerRewardT{}),
            Golden("C2S.sNetSend_FamilyBattlePowerReward.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_FamilyLevelRewardT{}), Golden("C2S.sNetSend_FamilyLevelReward.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_FamilyAbilityPresetBuyT{}),
            Golden("C2S.sNetSend_FamilyAbilityPresetBuy.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_PioneerListT{}), Golden("C2S.sNetSend_PioneerList.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_AchievementRenewT{}), Golden("C2S.sNetSend_AchievementRenew.empty"));
}

TEST(CharacterGoldenBytes, PresentEmptyListAndNullList) {
  C2S::sNetSend_FamilyAbilityPresetSaveT save;
  // A nested table is a shared pointer that starts out null, so it has to be created before its
  // fields can be set.
  save.PresetInfo = std::make_shared<sNetFamilyAbilityPresetInfoT>();
  save.PresetInfo->PresetNum = 2;
  save.PresetInfo->UsingPoint = 3;
  save.PresetInfo->AttackList.AssignEmpty();  // present, no entries; DefenseList stays null
  // emplace_back returns a reference to the new element. It stays valid because nothing else is
  // added to UtilityList while it is in use.
  auto& utility = save.PresetInfo->UtilityList.emplace_back(std::make_shared<sNetFamilyAbilityInfoT>());
  utility->FamilyAbilityIdx = 7001;
  utility->Level = 3;
  const auto golden = Golden("C2S.sNetSend_FamilyAbilityPresetSave.empty_attack");
  // Equality of bytes fixes both choices at once: AttackList written with length 0, and
  // DefenseList not written at all.
  EXPECT_EQ(EncodeToVector(save), golden);
  const auto back = Decode<C2S::sNetSend_FamilyAbilityPresetSave>(golden);
  ASSERT_TRUE(back && back->PresetInfo);
  EXPECT_TRUE(back->PresetInfo->AttackList.empty());
  EXPECT_TRUE(back->PresetInfo->DefenseList.empty());  // absent unpacks empty, never null
  EXPECT_FALSE(back->PresetInfo->DefenseList.IsNull());
  // The decoded record shows both lists as empty, so the difference between them has to be read
  // from the buffer itself.
  const auto* table = flatbuffers::GetRoot<C2S::sNetSend_FamilyAbilityPresetSave>(golden.data());
  EXPECT_NE(table->PresetInfo()->AttackList(), nullptr);
  EXPECT_EQ(table->PresetInfo()->DefenseList(), nullptr);

  // the same choice for a chat channel's lines
  sNetChatTypeListT list;
  list.ENetChatType = eNetChatType::GUILD;
  auto& notice = list.NoticeList.emplace_back(std::make_shared<sNetNoticeT>());
  notice->Revision = 4;
  notice->Text = "maintenance";
  // The same record is packed twice. Between the two, ChatList alone changes from null to present
  // and empty, so it accounts for the difference between the fixtures.
  EXPECT_EQ(EncodeToVector(list), Golden("sNetChatTypeList.null_chat"));
  list.ChatList.AssignEmpty();
  EXPECT_EQ(EncodeToVector(list), Golden("sNetChatTypeList.empty_chat"));
  const auto unpacked = Decode<sNetChatTypeList>(Golden("sNetChatTypeList.null_chat"));
  ASSERT_TRUE(unpacked);
  // Decoding the buffer without ChatList gives an empty list that is not null. Packing that record
  // again would therefore not be a faithful copy of the absent field.
  EXPECT_FALSE(unpacked->ChatList.IsNull());
  EXPECT_TRUE(unpacked->ChatList.empty());
}

TEST(CharacterGoldenBytes, EmptyTextAndNullText) {
  C2S::sNetSend_NtfyFamilyIntroduceUpdateT intro;
  // The record is packed once before Introduce is set and once after it was set to an empty text,
  // and each result has its own fixture.
  EXPECT_EQ(EncodeToVector(intro), Golden("C2S.sNetSend_NtfyFamilyIntroduceUpdate.null_text"));
  intro.Introduce = "";
  EXPECT_EQ(EncodeToVector(intro), Golden("C2S.sNetSend_NtfyFamilyIntroduceUpdate.empty_text"));
  const auto empty = Decode<C2S::sNetSend_NtfyFamilyIntroduceUpdate>(Golden("C2S.sNetSend_NtfyFamilyIntroduceUpdate.empty_text"));
  const auto null = Decode<C2S::sNetSend_NtfyFamilyIntroduceUpdate>(Golden("C2S.sNetSend_NtfyFamilyIntroduceUpdate.null_text"));
  ASSERT_TRUE(empty && null);
  // Texts keep a difference that lists lose when read: an empty text comes back as an optional
  // holding "", an absent one as an optional without a value.
  EXPECT_EQ(empty->Introduce, std::optional<std::string>(""));
  EXPECT_EQ(null->Introduce, std::nullopt);

  C2S::sNetSend_FamilyAbilityPresetNameChangeT name;
  // The number is set for both fixtures, so the two buffers differ in the name alone.
  name.PresetNum = 1;
  EXPECT_EQ(EncodeToVector(name), Golden("C2S.sNetSend_FamilyAbilityPresetNameChange.null_name"));
  name.PresetName = "";
  EXPECT_EQ(EncodeToVector(name), Golden("C2S.sNetSend_FamilyAbilityPresetNameChange.empty_name"));
}

TEST(CharacterGoldenBytes, PromotionTierDefaultsToNovice) {
  C2S::sNetSend_CharacterPromotionT promotion;
  promotion.CharUid = 9000000001;
  // A fresh request already asks for NOVICE, whose value is 0. Code that wants no tier has to set
  // NONE explicitly.
  EXPECT_EQ(promotion.TargetTier, eNetCharTierType::NOVICE);
  EXPECT_EQ(EncodeToVector(promotion), Golden("C2S.sNetSend_CharacterPromotion.fresh"));  // no field 1
  const auto freshBytes = Golden("C2S.sNetSend_CharacterPromotion.fresh");
  // The tier is missing from the buffer, and the generated accessor supplies the default, so the
  // view and the record agree on NOVICE.
  EXPECT_EQ(flatbuffers::GetRoot<C2S::sNetSend_CharacterPromotion>(freshBytes.data())->TargetTier(),
            eNetCharTierType::NOVICE);
  // NONE is -1 and differs from the default, so it is written out. That makes this buffer differ
  // from the fresh one, and the value survives decoding.
  promotion.TargetTier = eNetCharTierType::NONE;
  const auto none = Golden("C2S.sNetSend_CharacterPromotion.tier_none");
  EXPECT_EQ(EncodeToVector(promotion), none);
  EXPECT_EQ(Decode<C2S::sNetSend_CharacterPromotion>(none)->TargetTier, eNetCharTierType::NONE);
}

TEST(CharacterGoldenBytes, FourEmptyRepresentativeSlots) {
  C2S::sNetSend_NtfyPepresentativeCharUpdateT update;
  // Zero marks an empty slot. A vector stores each of its elements, even those equal to a scalar
  // default, so four zeros remain four entries and the slot positions are kept.
  update.CharIdxList = {0, 0, 0, 0};
  const auto golden = Golden("C2S.sNetSend_NtfyPepresentativeCharUpdate.zeros");
  EXPECT_EQ(EncodeToVector(update), golden);
  EXPECT_EQ(Decode<C2S::sNetSend_NtfyPepresentativeCharUpdate>(golden)->CharIdxList.Items(),
            (std::vector<int64_t>{0, 0, 0, 0}));
}

TEST(CharacterGoldenBytes, FieldlessRecordsUnpackToDefaults) {
  const auto notice = Decode<sNetChatNotice>(Golden("sNetChatNotice.empty"));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->MsgType, eNetIngameMsgType::NORMAL);
  // Both conditions matter: the list has no entries, and it is not null either, although the
  // buffer holds no such field.
  EXPECT_TRUE(notice->Uint64List.empty() && !notice->Uint64List.IsNull());
  EXPECT_TRUE(notice->StringList.empty() && !notice->StringList.IsNull());

  // an absent Result is success, but bytes that fail verification are nothing
  const auto accept = Decode<C2S::sNetRecv_QuestAccept>(Golden("C2S.sNetRecv_QuestAccept.no_result"));
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->Result, eNetResultType::SUCCESS);
  EXPECT_EQ(accept->QuestIdx, 10);
  // Collects the decode log from here on, so the count at the end covers the damaged buffer and
  // not the reads above it.
  LogLines log;
  auto bad = Golden("C2S.sNetRecv_QuestAccept.no_result");
  // The root offset is stored with its lowest byte first. Setting that byte to 0xff puts the root
  // at 255 or beyond, outside this small buffer.
  bad[0] = 0xff;  // root offset past the end
  // A damaged buffer gives null and one log line and does not throw. That keeps it apart from the
  // buffer above, whose missing Result reads as success.
  EXPECT_EQ(Decode<C2S::sNetRecv_QuestAccept>(bad), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

// Texts of other players and of letters are marked secret; user ids identity.
TEST(CharacterGoldenBytes, LogTextsLeaveOutChatMailAndUserIds) {
  C2S::sNetRecv_NtfyChatT chat;
  chat.Type = eNetChatType::TERRAIN;
  chat.UserName = "Aria";
  chat.Msg = "meet at the gate";
  C2S::sNetSend_MailSendT mail;
  mail.Target = "Bram";
  mail.Title = "about the raid";
  mail.Contents = "bring potions";
  sNetChatT line;
  line.UserUid = 76543210987;
  line.Text = "hello";
  // The three records are appended to one string, so each hidden text is searched for in all of
  // them at once.
  std::string log;
  AppendLogText(log, chat);
  AppendLogText(log, mail);
  AppendLogText(log, line);
  for (const char* hidden : {"meet at the gate", "about the raid", "bring potions", "76543210987"}) {
    EXPECT_EQ(log.find(hidden), std::string::npos) << hidden << " in " << log;
  }
  // The mail's target is meant to be printed. Finding it proves that the mail was logged and that
  // its title and contents were left out on purpose.
  EXPECT_NE(log.find("Bram"), std::string::npos);
}

// ---- push checks ---------------------------------------------------------

TEST(CharacterPushChecks, PushesWithoutTheirRecordAreDropped) {
  // Must stand before the cases array. The pushes are decoded while that array is built, and their
  // log lines have to be caught from the first one on.
  LogLines log;
  // One buffer serves several message types, because a table without fields gives each of them the
  // same thing: a valid table in which the needed record is absent.
  const auto empty = Golden("C2S.sNetSend_PioneerList.empty");  // a table without fields
  // kept is worked out when the entry is built, so a case holds the finished result. missing is
  // the field that the log line for that case must name.
  struct Case {
    const char* what;
    bool kept;
    const char* missing;
  };
  const Case cases[] = {
      {"206 empty", C2S::DecodePush<C2S::sNetRecv_NtfyDiePenaltyList>(empty) != nullptr, "DiePenalty"},
      {"208 empty", C2S::DecodePush<C2S::sNetRecv_NtfyDiePenaltyInfo>(empty) != nullptr, "DiePenalty"},
      {"1206 without ItemInfo",
       C2S::DecodePush<C2S::sNetRecv_NtfyCharacterItemUpdate>(Golden("C2S.sNetRecv_NtfyCharacterItemUpdate.no_item")) !=
           nullptr,
       "ItemInfo"},
      {"1900 empty", C2S::DecodePush<C2S::sNetRecv_NtfyMissionInfo>(empty) != nullptr, "DailyInfo"},
      {"1900 without WeeklyInfo",
       C2S::DecodePush<C2S::sNetRecv_NtfyMissionInfo>(Golden("C2S.sNetRecv_NtfyMissionInfo.no_weekly")) != nullptr,
       "WeeklyInfo"},
      {"2200 empty", C2S::DecodePush<C2S::sNetRecv_NtfyAchievementGroupList>(empty) != nullptr, "List"},
      {"2201 empty", C2S::DecodePush<C2S::sNetRecv_NtfyAchievementList>(empty) != nullptr, "List"},
      {"2202 empty", C2S::DecodePush<C2S::sNetRecv_NtfyAchievementUpdate>(empty) != nullptr, "List"},
  };
  // Each dropped push must log exactly one line. An assertion is used here because the loop takes
  // lines[i] as the line of cases[i], which would read past the end if one were missing.
  ASSERT_EQ(log.lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_FALSE(cases[i].kept);
    // The order of the lines is the order in which the array entries were evaluated, from first to
    // last, so the index links a line to its case.
    EXPECT_NE(log.lines[i].find(std::string(cases[i].missing) + " absent; message dropped"), std::string::npos)
        << log.lines[i];
  }
  // Index 2 is the push without ItemInfo. One line is compared in full to fix the prefix and the
  // type name, which the search in the loop leaves open.
  EXPECT_EQ(log.lines[2],
            "[Decode] VORN.NetPacket.C2S.sNetRecv_NtfyCharacterItemUpdate: ItemInfo absent; message dropped");
}

TEST(CharacterPushChecks, CompletePushesAndRepliesAreKept) {
  LogLines log;
  // Each element is a bool taken after one decode, in the order written. These fixtures hold the
  // records that the checks ask for, so none of the pushes may be dropped.
  for (const auto& kept : {
           C2S::DecodePush<C2S::sNetRecv_NtfyDiePenaltyList>(Golden("C2S.sNetRecv_NtfyDiePenaltyList.full")) != nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyDiePenaltyInfo>(Golden("C2S.sNetRecv_NtfyDiePenaltyInfo.full")) != nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyCharacterItemUpdate>(Golden("C2S.sNetRecv_NtfyCharacterItemUpdate.full")) !=
               nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyMissionInfo>(Golden("C2S.sNetRecv_NtfyMissionInfo.full")) != nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyAchievementGroupList>(Golden("C2S.sNetRecv_NtfyAchievementGroupList.full")) !=
               nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyAchievementList>(Golden("C2S.sNetRecv_NtfyAchievementList.full")) != nullptr,
           C2S::DecodePush<C2S::sNetRecv_NtfyAchievementUpdate>(Golden("C2S.sNetRecv_NtfyAchievementUpdate.full")) !=
               nullptr,
       }) {
    EXPECT_TRUE(kept);
  }
  // a reply reaches its completion whatever it lacks
  const auto save =
      C2S::DecodePush<C2S::sNetRecv_FamilyAbilityPresetSave>(Golden("C2S.sNetRecv_FamilyAbilityPresetSave.no_preset"));
  // The record that would be needed in a push is absent here, but a reply is still handed on.
  // Whoever receives it has to test PresetInfo for null before using it.
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->PresetInfo, nullptr);
  // The table without fields again, now read as a reply: it is kept, although pushes decoded from
  // the same bytes were dropped above.
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_AchievementRenew>(Golden("C2S.sNetSend_PioneerList.empty")), nullptr);
  // Covers everything since the start of the test: neither the complete pushes nor the incomplete
  // replies may log a line.
  EXPECT_TRUE(log.lines.empty());
}

// ---- quest-talk history --------------------------------------------------

TEST(QuestTalkHistory, AnswersTravelAsCommaJoinedText) {
  // Quests are added out of order and one of them has no answers, so the checks below can see both
  // the sorting and the skipping.
  C2S::QuestTalkAnswers answers;
  answers[30002] = {2, 1, 3};
  answers[30001] = {255};
  answers[30003] = {};  // a quest without answers gets no entry
  C2S::sNetSend_NtfyQuestTalkHistoryUpdateT request;
  C2S::FillTalkHistoryUpdate(answers, request);
  // Three quests went in and two entries come out. 30003 is left out, because an entry for it
  // would carry an empty text.
  ASSERT_EQ(request.History.size(), 2u);
  // 30001 comes first although it was added second, so the entries follow the quest index and not
  // the order of insertion.
  EXPECT_EQ(request.History[0]->QuestIdx, 30001);
  // A single answer has no comma, and 255 is the greatest value one answer byte can hold.
  EXPECT_EQ(request.History[0]->History, std::optional<std::string>("255"));
  EXPECT_EQ(request.History[1]->QuestIdx, 30002);
  EXPECT_EQ(request.History[1]->History, std::optional<std::string>("2,1,3"));

  // refilled with fewer quests, the request keeps no stale entry
  answers.erase(30001);
  // Quest 30002 now has the answers 2, 1, 3, 1, which the refilled request must show as "2,1,3,1".
  // The repeated 1 is kept: answers are a sequence, not a set.
  answers[30002].push_back(1);
  C2S::FillTalkHistoryUpdate(answers, request);
  ASSERT_EQ(request.History.size(), 1u);
  EXPECT_EQ(request.History[0]->History, std::optional<std::string>("2,1,3,1"));

  // nobody answered yet: the list is sent present and empty
  C2S::FillTalkHistoryUpdate({}, request);
  // A null list would be left out when packing, so the fill has to mark it as present even when
  // there is nothing to send.
  EXPECT_FALSE(request.History.IsNull());
  EXPECT_TRUE(request.History.empty());

  // and read back the same
  answers = {{7, {1, 2}}, {9, {3}}};
  C2S::FillTalkHistoryUpdate(answers, request);
  const auto back = Decode<C2S::sNetSend_NtfyQuestTalkHistoryUpdate>(EncodeToVector(request));
  ASSERT_TRUE(back);
  // Runs the whole path: answers to text, text to bytes, bytes to a record, and the record back to
  // answers. Neither quest has an empty list here, since such a quest gets no entry and could not
  // come back.
  EXPECT_EQ(C2S::ReadTalkHistory(back->History.Items()), answers);
}

// One reference case: the text of a history entry and what each of its comma-separated pieces
// should read as. -1 is free to mark a bad piece, because good ones are bytes from 0 to 255.
struct Vector {
  std::string name;
  std::string text;
  std::vector<int> pieces;  // value, or -1 for a piece the runtime does not read
};

// Turns the two-character marks for tab, newline and carriage return into the real characters, so
// that one case fits on one line of the file. It works on its own copy of the text.
std::string Unescape(std::string s) {
  for (const auto& [from, to] : {std::pair{"\\t", "\t"}, std::pair{"\\n", "\n"}, std::pair{"\\r", "\r"}}) {
    // Searches from the start after each replacement and ends because the inserted character holds
    // no backslash. The length 2 fits each of the three marks. Text such as 1\t2 shrinks from four
    // characters to three.
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, 2, to);
  }
  return s;
}

// cases.txt and the vectors Mono's Byte.TryParse gave for them.
std::vector<Vector> ReferenceVectors() {
  // The path starts from the source directory given by the build, so the test does not depend on
  // the directory it is started from.
  const std::string dir = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/reference/quest_talk/";
  std::ifstream cases(dir + "cases.txt");
  std::ifstream vectors(dir + "vectors.txt");
  // A missing file throws. Returning an empty list would let a loop over the vectors check
  // nothing.
  if (!cases || !vectors) throw std::runtime_error("missing quest_talk vectors");
  std::vector<Vector> out;
  for (std::string line; std::getline(cases, line);) {
    // Blank lines and lines starting with # are skipped in cases.txt alone. The reading of
    // vectors.txt below skips nothing, so that file needs exactly one line per case.
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first bar, so the text of a case may contain further bars.
    const auto bar = line.find('|');
    out.push_back({line.substr(0, bar), Unescape(line.substr(bar + 1)), {}});
  }
  size_t i = 0;
  for (std::string line; std::getline(vectors, line); ++i) {
    // Tested before out[i] is touched, so a surplus line cannot index past the end.
    if (i >= out.size()) throw std::runtime_error("more vectors than cases");
    const auto bar = line.find('|');
    // The two files are matched by position, and the name on each line confirms the match. A case
    // inserted in one file but not in the other is caught at the first line that differs.
    if (line.substr(0, bar) != out[i].name) throw std::runtime_error("vectors out of step at " + out[i].name);
    std::istringstream pieces(line.substr(bar + 1));
    // Pieces are separated by white space: "2 bad 3" becomes 2, -1, 3. Any other word that does
    // not start with a number makes stoi throw.
    for (std::string p; pieces >> p;) out[i].pieces.push_back(p == "bad" ? -1 : std::stoi(p));
  }
  // i now holds the number of lines read. If it is smaller than the number of cases, some of them
  // have no reference result.
  if (i != out.size()) throw std::runtime_error("fewer vectors than cases");
  return out;
}

TEST(QuestTalkHistory, PiecesReadAsTheRuntimeReadsBytes) {
  const auto vectors = ReferenceVectors();
  // Guards against a fixture that was cut short, since the loop below would pass without checking
  // much.
  ASSERT_GE(vectors.size(), 7u);
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.name);
    // Created anew for each vector, so the count at the end covers the pieces of this text alone.
    LogLines log;
    auto entry = std::make_shared<sNetQuestTalkHistoryT>();
    entry->QuestIdx = 40001;
    entry->History = v.text;
    const std::vector<std::shared_ptr<sNetQuestTalkHistoryT>> reply = {entry};
    const auto answers = C2S::ReadTalkHistory(reply);
    // Splits the reference pieces into the values that must be read, in their order, and a count
    // of the bad ones. For 2, -1, 3 that gives the answers 2 and 3 and one bad piece.
    std::vector<uint8_t> want;
    size_t bad = 0;
    for (int p : v.pieces) {
      if (p < 0) {
        ++bad;
      } else {
        want.push_back(static_cast<uint8_t>(p));
      }
    }
    // When no piece is good, the quest must be missing from the map altogether. An entry with an
    // empty list would be a failure.
    if (want.empty()) {
      EXPECT_EQ(answers.count(40001), 0u);
    } else {
      // Asserted first, because at() throws when the key is missing.
      ASSERT_EQ(answers.count(40001), 1u);
      EXPECT_EQ(answers.at(40001), want);
    }
    EXPECT_EQ(log.lines.size(), bad);  // one line per skipped piece
  }
}

TEST(QuestTalkHistory, ReplyReadsWholeWithoutThrowing) {
  LogLines log;
  const auto reply = Decode<C2S::sNetRecv_QuestTalkHistory>(Golden("C2S.sNetRecv_QuestTalkHistory.answers"));
  ASSERT_TRUE(reply);
  C2S::QuestTalkAnswers answers;
  // The answers come from the server, so bad text has to be skipped and logged. An exception here
  // would lose the answers of the other quests too.
  ASSERT_NO_THROW(answers = C2S::ReadTalkHistory(reply->History.Items()));
  // quest 11 keeps its good piece; "" and an absent text leave no entry
  const C2S::QuestTalkAnswers want = {{10, {2, 1, 3}}, {11, {2}}};
  EXPECT_EQ(answers, want);
  // Three pieces in this reply are bad, and each gets a line of its own.
  ASSERT_EQ(log.lines.size(), 3u);
  // 256 is one more than a byte can hold. The line names the quest and quotes the piece, so the
  // faulty entry can be found from the log.
  EXPECT_EQ(log.lines[0],
            "[Decode] VORN.NetPacket.sNetQuestTalkHistory: History of quest 11: piece \"256\" is no answer; skipped");
  // An empty piece is reported too, and the quotes around it make it visible in the line.
  EXPECT_NE(log.lines[2].find("quest 12: piece \"\""), std::string::npos);

  // a long bad piece is logged cut short
  auto entry = std::make_shared<sNetQuestTalkHistoryT>();
  // A thousand nines are far beyond a byte, so the text is one single bad piece.
  entry->History = std::string(1000, '9');
  // The null entry stands after the bad one: reading must get past both and return no answers.
  const std::vector<std::shared_ptr<sNetQuestTalkHistoryT>> one = {entry, nullptr};
  EXPECT_TRUE(C2S::ReadTalkHistory(one).empty());
  // The piece alone has 1000 characters, so a line shorter than 120 proves that it was cut before
  // logging. Otherwise a peer's text would decide how long a log line gets.
  EXPECT_LT(log.lines.back().size(), 120u);
}

}  // namespace
}  // namespace VORN::NetPacket
