// Packed records against buffers that flatc -b made from the JSON fixtures
// in tests/fixtures/messages (an outside producer of the same schemas).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/Service_records.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "runtime/Exceptions.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

// DeviceUid is left unset, so the packed record leaves that field out. The device_null case, the
// device_empty case and the mutation test all build on this. ConnectKey is above 2147483647, so
// handling it as a signed 32-bit number would change the value.
C2S::sNetSend_ConnectT Connect() {
  C2S::sNetSend_ConnectT r;
  r.AccountId = "acct-7";
  r.ConnectKey = 4000000000u;
  r.UserType = eNetSNSAccessType::GUEST;
  r.Goodkind = eNetClientPlatformStoreType::GOOGLE_PLAY;
  return r;
}

// Gives back a shared pointer because the ability lists hold their elements that way. The case
// that packs an ability as a root record dereferences it.
std::shared_ptr<sNetItemAbilityT> Ability(eNetAbilityType t, int32_t v) {
  auto a = std::make_shared<sNetItemAbilityT>();
  a->Type = t;
  a->Value = v;
  return a;
}

// Pairs a fixture name, in the form Golden takes, with a function that builds and packs the
// matching record. As packing is deferred to the call, it runs inside the test loop, where a
// failure is traced to its fixture.
struct WireGoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

// Built once, on the first call, and handed out by reference. A new entry needs a flatc fixture of
// the same name, as Golden throws when it can't open the file. Both sides must set the same
// fields, including those that are present but empty.
const std::vector<WireGoldenCase>& WireCases() {
  static const std::vector<WireGoldenCase> cases = {
      {"C2S.sNetSend_Reconnect.full",
       [] {
         // 8-byte field first, then the offsets and 1-byte enums, highest id first
         C2S::sNetSend_ReconnectT r;
         // In hex this is 0x1122334455667788: eight different bytes, so a swapped byte order or a
         // lost half shows up in the comparison.
         r.UserUid = 1234605616436508552ull;
         r.Id = "acct-7";
         r.UserType = eNetSNSAccessType::GOOGLE;
         r.Goodkind = eNetClientPlatformStoreType::GOOGLE_PLAY;
         // Default values are dropped only for scalar fields, not for vector elements, so the 0 in
         // the middle keeps its eight bytes.
         r.CharUid = {81985529216486895ull, 0, std::numeric_limits<uint64_t>::max()};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_Connect.device_null", [] { return EncodeToVector(Connect()); }},
      {"C2S.sNetSend_Connect.device_empty",
       [] {
         auto r = Connect();
         // An empty string counts as present: an offset and a zero-length string are written,
         // where the unset field of the case above writes nothing.
         r.DeviceUid = "";
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_BarrackInfo.empty", [] { return EncodeToVector(C2S::sNetSend_BarrackInfoT{}); }},
      {"C2LS.sNetSend_Maintenance.empty", [] { return EncodeToVector(C2LS::sNetSend_MaintenanceT{}); }},
      {"C2LS.sNetSend_Leave.empty_pwd",
       [] {
         C2LS::sNetSend_LeaveT r;
         r.UserId = "acct-7";
         r.Pwd = "";
         r.Token = {1, 2, 255};
         return EncodeToVector(r);
       }},
      {"C2LS.sNetSend_LogClient.empty",
       [] {
         C2LS::sNetSend_LogClientT r;
         r.LogType = "MonsterErr";
         // AssignEmpty makes the list present with no elements. A list that is never assigned
         // stays null and would be left out, giving different bytes.
         r.Log.AssignEmpty();
         r.Except.AssignEmpty();
         return EncodeToVector(r);
       }},
      {"sNetServerInfo.full",
       [] {
         sNetServerInfoT r;
         r.WorldId = -3;
         r.ServerId = 12;
         // This is 2^53 + 1, the first whole number a double can't hold. A detour through floating
         // point would turn it into 9007199254740992.
         r.TerrainUid = 9007199254740993ull;
         r.Ip = "10.0.0.1";
         // One more than 16 bits can hold; cut to 16 bits it would become 0.
         r.Port = 65536;
         r.Name = "";
         r.TerrainGroupId = -2;
         r.CrowdedRate = 0.6f;
         r.IsFamilyCreate = true;
         return EncodeToVector(r);
       }},
      {"sNetServerInfo.defaults",
       [] {
         // -0.0f equals the default and is dropped like 0
         sNetServerInfoT r;
         r.ServerId = 1;
         r.CrowdedRate = -0.0f;
         return EncodeToVector(r);
       }},
      {"sNetItemAbility.unknown_type",
       [] { return EncodeToVector(*Ability(static_cast<eNetAbilityType>(9999), -5)); }},
      {"sNetActorBaseInfo.widths",
       [] {
         sNetActorBaseInfoT r;
         r.Type = eNetActorType::AREA;
         r.ActorId = 77;
         // Needs more than 32 bits; cut to 32 it would become 705032704.
         r.TableIdx = 5000000000ll;
         r.Level = 3;
         // Nested records start out null, so one has to be allocated before its fields are set.
         r.Pos = std::make_shared<sNetPositionT>();
         r.Pos->X = 1.5f;
         r.Pos->Y = -2.25f;
         r.Pos->Z = 1e30f;
         r.Pos->Direction = 359.5f;
         r.PartyIdx = 2;
         // The cast puts a raw number into the enum field. Packing has to pass it on unchanged,
         // and the decoding test expects 99 back.
         r.InfluenceType = static_cast<eNetInfluenceType>(99);
         return EncodeToVector(r);
       }},
      {"C2S.sNetRecv_CheckAuth.full",
       [] {
         // Result and the auction and arena server records are deliberately left alone here: the
         // decoding test reads SUCCESS for the first and null for the other two.
         C2S::sNetRecv_CheckAuthT r;
         r.ConnectKey = 305419896u;
         r.ConnetChannelServerInfo = std::make_shared<sNetServerInfoT>();
         r.ConnetChannelServerInfo->WorldId = 2;
         r.ConnetChannelServerInfo->ServerId = 5;
         r.ConnetChannelServerInfo->Ip = "game.example";
         r.ConnetChannelServerInfo->Port = 7001;
         r.ConnetChannelServerInfo->CrowdedRate = 0.4f;
         r.WebServerInfo = std::make_shared<sNetServerSimpleInfoT>();
         r.WebServerInfo->Ip = "web.example";
         r.WebServerInfo->Port = 443;
         r.ChatServerInfo = std::make_shared<sNetServerSimpleInfoT>();
         r.ChatServerInfo->Ip = "chat.example";
         r.ChatServerInfo->Port = 70000;
         return EncodeToVector(r);
       }},
      {"C2S.sNetRecv_NtfyCharacterList.nested",
       [] {
         C2S::sNetRecv_NtfyCharacterListT r;
         auto a = std::make_shared<sNetCharacterBaseInfoT>();
         a->Uid = 11;
         a->Idx = 1001;
         a->IsBackVisible = true;
         a->Level = 30;
         auto item = std::make_shared<sNetItemDetailInfoT>();
         item->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
         item->ItemBaseInfo->Uid = 900;
         item->ItemBaseInfo->Idx = 5;
         item->ItemBaseInfo->Stack = 1;
         item->ItemBaseInfo->IsLock = true;
         item->Refine = -1;
         item->MinorAbility = {Ability(eNetAbilityType::MHP_IN, 10), Ability(eNetAbilityType::FLASH, 1)};
         // Present but empty, next to the filled MinorAbility, so both forms of a list occur
         // within one nested record.
         item->EnchantAbility.AssignEmpty();
         a->Equip = {item};
         auto skill = std::make_shared<sNetSkillBaseT>();
         skill->Idx = 7;
         skill->Level = 2;
         a->ActiveSkillList = {skill};
         a->StanceIdx = 3;
         // The second character sets only its Uid. Its lists stay null and are absent from the
         // bytes, which the decoding test relies on when it looks at Equip.
         auto b = std::make_shared<sNetCharacterBaseInfoT>();
         b->Uid = 12;
         r.CharList = {a, b};
         return EncodeToVector(r);
       }},
      {"C2LS.sNetRecv_Login_ID.banned",
       [] {
         C2LS::sNetRecv_Login_IDT r;
         r.Result = eNetResultType::BAN_ACCOUNT;
         r.ErrorCode = 4;
         r.ErrorMsg = "";
         r.UserId = "acct-7";
         r.DeleteTime = 1767225600;
         r.WorldServerList.AssignEmpty();
         r.Ban = std::make_shared<sNetBanT>();
         r.Ban->BanType = eNetBanType::LOGIN_PERIOD;
         r.Ban->StartTime = 1767225600;
         r.Ban->EndTime = 1767312000;
         r.Ban->Desc = "{\"ko\":\"x\"}";
         auto m = std::make_shared<sNetMaintenanceT>();
         m->Type = eNetMaintenanceType::URGENT;
         m->StartTime = 1;
         m->EndTime = 2;
         r.MaintenanceList = {m};
         return EncodeToVector(r);
       }},
      {"C2QS.sNetRecv_WorldQueueRegister.waiting",
       [] {
         C2QS::sNetRecv_WorldQueueRegisterT r;
         r.QueueNumber = 600;
         return EncodeToVector(r);
       }},
  };
  return cases;
}

// Comparing whole buffers is stricter than comparing decoded values: field order, padding and
// vtable layout must match too. A mismatch lets the loop go on, but a missing fixture throws and
// ends the test.
TEST(GoldenBytes, PackedRecordsEqualFlatcOutput) {
  for (const auto& c : WireCases()) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
  }
}

// The 12 bytes are the 4-byte root offset, a 4-byte vtable holding just its two sizes, and the
// table's 4-byte offset to that vtable.
TEST(GoldenBytes, TablesWithoutWrittenFieldsAreTwelveBytes) {
  for (const char* name : {"C2S.sNetSend_BarrackInfo.empty", "C2LS.sNetSend_Maintenance.empty",
                           "C2LS.sNetSend_WorldFamilyInfo.no_token"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Golden(name).size(), 12u);
  }
}

TEST(GoldenBytes, NullAndEmptyTextsDiffer) {
  const auto absent = Golden("C2S.sNetSend_Connect.device_null");
  const auto empty = Golden("C2S.sNetSend_Connect.device_empty");
  EXPECT_NE(absent, empty);
  const auto a = Decode<C2S::sNetSend_Connect>(absent);
  const auto e = Decode<C2S::sNetSend_Connect>(empty);
  // Decode gives null for a buffer it refuses, so this has to stop the test before the
  // dereferences below.
  ASSERT_TRUE(a && e);
  EXPECT_FALSE(a->DeviceUid.has_value());
  ASSERT_TRUE(e->DeviceUid.has_value());
  EXPECT_EQ(*e->DeviceUid, "");
  EXPECT_EQ(a->ConnectKey, 4000000000u);
}

TEST(GoldenBytes, AbsentAndEmptyVectorsBothUnpackToEmptyLists) {
  const auto absent = Decode<C2LS::sNetSend_WorldFamilyInfo>(Golden("C2LS.sNetSend_WorldFamilyInfo.no_token"));
  const auto empty = Decode<C2LS::sNetSend_WorldFamilyInfo>(Golden("C2LS.sNetSend_WorldFamilyInfo.empty_token"));
  ASSERT_TRUE(absent && empty);
  // Unpacking turns an absent vector into an empty list that isn't null, so the record no longer
  // shows whether the field was sent.
  EXPECT_FALSE(absent->Token.IsNull());
  EXPECT_TRUE(absent->Token.empty());
  EXPECT_FALSE(empty->Token.IsNull());
  EXPECT_TRUE(empty->Token.empty());
  // the accessor still tells them apart
  const auto view = Received<C2LS::sNetSend_WorldFamilyInfo>::From(Golden("C2LS.sNetSend_WorldFamilyInfo.no_token"));
  ASSERT_TRUE(view);
  EXPECT_EQ((*view)->Token(), nullptr);
}

TEST(GoldenBytes, DecodesOutsideBuffers) {
  const auto auth = Decode<C2S::sNetRecv_CheckAuth>(Golden("C2S.sNetRecv_CheckAuth.full"));
  ASSERT_TRUE(auth);
  EXPECT_EQ(auth->Result, eNetResultType::SUCCESS);
  EXPECT_EQ(auth->ConnectKey, 305419896u);
  ASSERT_TRUE(auth->ConnetChannelServerInfo);
  EXPECT_EQ(auth->ConnetChannelServerInfo->Ip, "game.example");
  // Exact comparison works because the float travels as its own 32 bits, with no rounding on the
  // way.
  EXPECT_EQ(auth->ConnetChannelServerInfo->CrowdedRate, 0.4f);
  EXPECT_FALSE(auth->ConnetChannelServerInfo->Name.has_value());
  ASSERT_TRUE(auth->ChatServerInfo);
  EXPECT_EQ(auth->ChatServerInfo->Port, 70000u);
  EXPECT_EQ(auth->AuctionServerInfo, nullptr);
  EXPECT_EQ(auth->ArenaServerInfo, nullptr);

  const auto list = Decode<C2S::sNetRecv_NtfyCharacterList>(Golden("C2S.sNetRecv_NtfyCharacterList.nested"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->CharList.size(), 2u);
  const auto& first = *list->CharList[0];
  EXPECT_EQ(first.Uid, 11u);
  ASSERT_EQ(first.Equip.size(), 1u);
  ASSERT_EQ(first.Equip[0]->MinorAbility.size(), 2u);
  EXPECT_EQ(first.Equip[0]->MinorAbility[1]->Type, eNetAbilityType::FLASH);
  EXPECT_EQ(first.Equip[0]->Refine, -1);
  EXPECT_TRUE(list->CharList[1]->Equip.empty());
  EXPECT_FALSE(list->CharList[1]->Equip.IsNull());

  const auto ability = Decode<sNetItemAbility>(Golden("sNetItemAbility.unknown_type"));
  ASSERT_TRUE(ability);
  EXPECT_EQ(static_cast<int16_t>(ability->Type), 9999);
  // A value without an enum name is shown as its decimal number.
  EXPECT_EQ(EnumText(ability->Type), "9999");

  const auto actor = Decode<sNetActorBaseInfo>(Golden("sNetActorBaseInfo.widths"));
  ASSERT_TRUE(actor);
  EXPECT_EQ(static_cast<int32_t>(actor->InfluenceType), 99);
  EXPECT_EQ(actor->Pos->Z, 1e30f);

  const auto login = Decode<C2LS::sNetRecv_Login_ID>(Golden("C2LS.sNetRecv_Login_ID.banned"));
  ASSERT_TRUE(login);
  EXPECT_EQ(login->Result, eNetResultType::BAN_ACCOUNT);
  ASSERT_TRUE(login->Ban);
  EXPECT_EQ(login->Ban->BanType, eNetBanType::LOGIN_PERIOD);
  EXPECT_FALSE(login->AuthToken.has_value());
  // Compared as an optional so that a missing text would fail; AuthToken above is the missing
  // case.
  EXPECT_EQ(login->ErrorMsg, std::optional<std::string>(""));
  ASSERT_EQ(login->MaintenanceList.size(), 1u);
  EXPECT_EQ(login->MaintenanceList[0]->WorldId, 0);
  EXPECT_FALSE(login->MaintenanceList[0]->Desc.has_value());

  const auto queue = Decode<C2QS::sNetRecv_WorldQueueRegister>(Golden("C2QS.sNetRecv_WorldQueueRegister.waiting"));
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->QueueNumber, 600);
  EXPECT_EQ(queue->WorldServerInfo, nullptr);
}

// Bytes in aligned storage are read in place, others through an aligned
// copy: both read the same record, and both refuse a cut buffer.
TEST(GoldenBytes, DecodesAtAnyAlignmentAndRefusesACutBufferAtAny) {
  const auto golden = Golden("C2S.sNetRecv_NtfyCharacterList.nested");
  // The uint64_t elements give an 8-byte aligned start, and the two extra ones leave room for the
  // largest offset. For 100 bytes that is 12 + 2 = 14 elements, or 112 bytes, where offset 4 needs
  // 104.
  std::vector<uint64_t> storage(golden.size() / 8 + 2);
  // Offset 0 is fully aligned, 1 suits no multi-byte field, and 4 suits 32-bit fields but not
  // 64-bit ones such as Uid.
  for (size_t offset : {size_t{0}, size_t{1}, size_t{4}}) {
    SCOPED_TRACE(offset);
    auto* at = reinterpret_cast<uint8_t*>(storage.data()) + offset;
    std::copy(golden.begin(), golden.end(), at);
    const auto list = Decode<C2S::sNetRecv_NtfyCharacterList>(std::span<const uint8_t>(at, golden.size()));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->CharList.size(), 2u);
    EXPECT_EQ(list->CharList[0]->Uid, 11u);
    EXPECT_EQ(list->CharList[0]->Equip[0]->MinorAbility[1]->Type, eNetAbilityType::FLASH);
    EXPECT_EQ(Decode<C2S::sNetRecv_NtfyCharacterList>(std::span<const uint8_t>(at, golden.size() / 2)), nullptr);
  }
}

// A field is dropped when it compares equal to its default. -0.0f == 0.0f holds, so X goes and its
// sign is lost; NaN equals nothing, so Y is written.
TEST(GoldenBytes, NanIsWrittenButNegativeZeroIsNot) {
  sNetVector3T v;
  v.X = -0.0f;
  v.Y = std::numeric_limits<float>::quiet_NaN();
  const auto back = Decode<sNetVector3>(EncodeToVector(v));
  ASSERT_TRUE(back);
  EXPECT_FALSE(std::signbit(back->X));
  EXPECT_TRUE(std::isnan(back->Y));
  const auto bytes = EncodeToVector(v);
  const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  // CheckField looks in the vtable, so it tells a missing field from a stored zero, which the
  // decoded value can't.
  EXPECT_FALSE(table->CheckField(sNetVector3::VT_X));
  EXPECT_TRUE(table->CheckField(sNetVector3::VT_Y));
}

TEST(GoldenBytes, NullNestedRecordAndNullListAreAbsent) {
  C2S::sNetRecv_CheckAuthT r;  // everything null
  const auto bytes = EncodeToVector(r);
  EXPECT_EQ(bytes.size(), 12u);
  const auto back = Decode<C2S::sNetRecv_CheckAuth>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ConnetChannelServerInfo, nullptr);

  C2S::sNetRecv_NtfyCharacterListT list;
  EXPECT_EQ(EncodeToVector(list).size(), 12u);
  list.CharList.AssignEmpty();
  // A present empty vector still costs its offset and its element count, so the buffer grows past
  // the bare table.
  EXPECT_GT(EncodeToVector(list).size(), 12u);
}

// A null nested field is simply left out, but a vector has no way to mark one element as absent,
// so packing throws instead.
TEST(GoldenBytes, NullListElementIsRefused) {
  C2S::sNetRecv_NtfyCharacterListT list;
  list.CharList = {nullptr};
  EXPECT_THROW(EncodeToVector(list), runtime::ArgumentNullException);
}

// Mutation overwrites a value in place and can't add a field. ConnectKey has a slot in the first
// buffer; in the second it was never written, so the call returns false and must leave the bytes
// as they were.
TEST(GoldenBytes, MutateOfAbsentFieldFails) {
  auto bytes = EncodeToVector(Connect());
  auto* table = flatbuffers::GetMutableRoot<C2S::sNetSend_Connect>(bytes.data());
  EXPECT_TRUE(table->mutate_ConnectKey(7));
  C2S::sNetSend_ConnectT none;
  auto empty = EncodeToVector(none);
  auto* t2 = flatbuffers::GetMutableRoot<C2S::sNetSend_Connect>(empty.data());
  const auto before = empty;
  EXPECT_FALSE(t2->mutate_ConnectKey(7));
  EXPECT_EQ(empty, before);
}

}  // namespace
}  // namespace VORN::NetPacket
