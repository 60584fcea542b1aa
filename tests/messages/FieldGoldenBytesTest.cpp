// Field, movement and combat messages against buffers that flatc -b made
// from the JSON fixtures in tests/fixtures/messages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "messages/c2s/Channel_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

namespace fs = std::filesystem;
using test::Golden;

// Holds the generated records to buffers made outside this code, found under the build directory
// and named after their root type and a case. Two tests walk the whole directory: RootOf cuts the
// type out of a file name, and FindTable turns it into a registry entry whose functions can repack
// a buffer without the test naming the type. Other tests load single buffers through Golden and
// check decoded values or encoded bytes. The last two make their own input, one by patching a byte
// and one with a raw builder. The buffers must exist before the tests run.
const fs::path& GoldenDir() {
  static const fs::path dir = fs::path(VORN_BINARY_DIR) / "fixtures" / "messages";
  return dir;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  // Binary mode matters: a text stream may translate line-ending bytes on some platforms and spoil
  // the comparison.
  std::ifstream in(path, std::ios::binary);
  // Throwing keeps an unreadable file from passing on as an empty buffer.
  if (!in) throw std::runtime_error("missing golden buffer " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// <dotted root type>.<case>.bin, the root type being everything up to the
// table name (the first part starting "sNet").
std::string RootOf(const std::string& stem) {
  // For "VORN.NetPacket.C2S.sNetRecv_Resurrect.empty" the marker is found at 18 and the next dot
  // at 37, so the first 37 characters remain and ".empty" is dropped. The search starts one past
  // the marker, or it would find the marker's own dot. With no later dot the whole stem is
  // returned.
  const auto at = stem.find(".sNet");
  const auto end = stem.find('.', at + 1);
  return stem.substr(0, end);
}

// Matches the full dotted name, namespace included, by a linear scan. An unknown name gives null.
const Samples::TableInfo* FindTable(const std::string& fullName) {
  for (const auto& t : Samples::AllTables()) {
    if (fullName == t.fullName) return &t;
  }
  return nullptr;
}

// Selects which registry entries the coverage test below looks at. Tables from a schema file not
// listed here are skipped there, so a new field schema has to be added to this set.
const std::set<std::string>& FieldSchemas() {
  static const std::set<std::string> files = {
      "common/FieldRecords.fbs", "common/ContentRecords.fbs", "c2s/FieldEntry.fbs", "c2s/Movement.fbs",
      "c2s/Skill.fbs",           "c2s/FieldUpdate.fbs",       "c2s/Channel.fbs",    "c2s/Team.fbs",
      "c2s/Gadget.fbs"};
  return files;
}

// Decoded by our records and packed again, an outside-made buffer with
// every field set comes back byte for byte: same fields, widths and order.
// Buffers with absent vectors come back with empty ones (an absent vector
// unpacks to an empty list), so those are compared as records.
TEST(FieldGoldenBytes, EveryFixtureRepacksToTheFlatcBytes) {
  size_t exact = 0;
  size_t records = 0;
  for (const auto& entry : fs::directory_iterator(GoldenDir())) {
    if (entry.path().extension() != ".bin") continue;
    // stem() removes only the last extension, so "X.full.bin" becomes "X.full" and the case stays
    // readable for the check below.
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    const auto* table = FindTable(RootOf(stem));
    // Fatal, because the entry is called through this pointer a few lines further on.
    ASSERT_NE(table, nullptr);
    const auto bytes = ReadAll(entry.path());
    // The file name alone picks the comparison. A fixture may carry the "full" case only if it
    // sets every field, vectors included, or the byte comparison fails.
    if (stem.ends_with(".full")) {
      EXPECT_EQ(table->repack(bytes), bytes);
      ++exact;
    } else {
      EXPECT_TRUE(table->repackEqual(bytes));
      ++records;
    }
  }
  // Without these floors an empty directory would pass, since the loop would check nothing.
  EXPECT_GE(exact, 110u);
  EXPECT_GE(records, 30u);
}

TEST(FieldGoldenBytes, EveryFieldTableHasAFixtureWithEveryFieldSet) {
  std::set<std::string> withFixture;
  for (const auto& entry : fs::directory_iterator(GoldenDir())) {
    // Several cases of one table collapse into one entry, as with NtfyDisappearList.empty and
    // NtfyDisappearList.empty_list.
    if (entry.path().extension() == ".bin") withFixture.insert(RootOf(entry.path().stem().string()));
  }
  size_t tables = 0;
  for (const auto& t : Samples::AllTables()) {
    // The schema path is compared as text, so it must be spelled exactly as in the set.
    if (FieldSchemas().count(t.schema) == 0) continue;
    ++tables;
    EXPECT_EQ(withFixture.count(t.fullName), 1u) << t.fullName << " has no golden buffer";
  }
  // Guards against a filter that matches nothing, for instance after the schema paths change.
  EXPECT_GE(tables, 110u);
}

TEST(FieldGoldenBytes, TablesWithoutFieldsAreTwelveBytesAndDecode) {
  const std::vector<std::string> names = {
      "C2S.sNetSend_CharacterInit.empty",         "C2S.sNetSend_GetAround.empty",
      "C2S.sNetRecv_GetAround.empty",             "C2S.sNetSend_NtfyMapLoadComPlete.empty",
      "C2S.sNetSend_NtfyMapLimitTimeInfoUpdate.empty", "C2S.sNetSend_MapLimitLeave.empty"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const auto bytes = Golden(name);
    // The 12 bytes are a 4-byte root offset, a 4-byte vtable holding just its two sizes, and the
    // table's 4-byte offset to that vtable.
    EXPECT_EQ(bytes.size(), 12u);
    // The short names lack the outer namespace, while the registry uses the full one, so it is put
    // in front before the lookup.
    EXPECT_TRUE(FindTable(RootOf("VORN.NetPacket." + name))->verifyUnpack(bytes));
  }
  // The opposite direction: a default record must encode to the same bytes.
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_CharacterInitT{}), Golden("C2S.sNetSend_CharacterInit.empty"));
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_MapLimitLeaveT{}), Golden("C2S.sNetSend_MapLimitLeave.empty"));
}

TEST(FieldGoldenBytes, EmptyTablesUnpackToDefaults) {
  const auto resurrect = Decode<C2S::sNetRecv_Resurrect>(Golden("C2S.sNetRecv_Resurrect.empty"));
  ASSERT_TRUE(resurrect);
  EXPECT_EQ(resurrect->ResurrectType, eNetResurrectType::INSTANT);
  EXPECT_TRUE(resurrect->ResurrectInfoList.empty());
  // Decoding turns an absent vector into a list that is empty but not null, so encoding the
  // decoded record writes a vector the input did not have.
  EXPECT_FALSE(resurrect->ResurrectInfoList.IsNull());

  const auto city = Decode<C2S::sNetRecv_ReturnCity>(Golden("C2S.sNetRecv_ReturnCity.empty"));
  ASSERT_TRUE(city);
  EXPECT_EQ(city->Result, eNetResultType::SUCCESS);
  EXPECT_EQ(city->MoveType, 0);
  // An absent nested table stays null, unlike a vector, so readers must test the pointer before
  // using it.
  EXPECT_EQ(city->Pos, nullptr);
  EXPECT_EQ(city->ConnetChannelServerInfo, nullptr);

  const auto sight = Decode<C2S::sNetRecv_NtfySight>(Golden("C2S.sNetRecv_NtfySight.empty"));
  ASSERT_TRUE(sight);
  EXPECT_EQ(sight->ActorId, 0);
  EXPECT_EQ(sight->TargetActorId, 0);
  EXPECT_FALSE(sight->IsSight);

  const auto hp = Decode<C2S::sNetRecv_NtfyUpdateHp>(Golden("C2S.sNetRecv_NtfyUpdateHp.empty"));
  ASSERT_TRUE(hp);
  EXPECT_EQ(hp->Info, nullptr);

  const auto gadgets = Decode<C2S::sNetRecv_NtfyGadgetList>(Golden("C2S.sNetRecv_NtfyGadgetList.empty"));
  ASSERT_TRUE(gadgets);
  EXPECT_TRUE(gadgets->SpawnIdxList.empty());
  EXPECT_FALSE(gadgets->SpawnIdxList.IsNull());
}

TEST(FieldGoldenBytes, AbsentAndEmptyIdListsDifferOnTheWireOnly) {
  const auto absent = Golden("C2S.sNetRecv_NtfyDisappearList.empty");
  const auto empty = Golden("C2S.sNetRecv_NtfyDisappearList.empty_list");
  EXPECT_NE(absent, empty);
  C2S::sNetRecv_NtfyDisappearListT r;
  // The list of a fresh record is null and is left out of the buffer. AssignEmpty below makes it
  // present with length zero, which changes the bytes.
  EXPECT_EQ(EncodeToVector(r), absent);
  r.DisappearList.AssignEmpty();
  EXPECT_EQ(EncodeToVector(r), empty);
  // Both forms decode to an empty list, so code that must tell them apart cannot rely on empty().
  for (const auto* bytes : {&absent, &empty}) {
    const auto back = Decode<C2S::sNetRecv_NtfyDisappearList>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->DisappearList.empty());
  }
}

TEST(FieldGoldenBytes, BoolVectorKeepsPositions) {
  sNetAutoExtractT r;
  // The true entries sit at 0, 2, 3 and 12. Their uneven spacing exposes a shifted or reversed
  // order, and the last one a list cut short.
  r.Options = {true, false, true, true, false, false, false, false, false, false, false, false, true};
  const auto golden = Golden("sNetAutoExtract.options");
  EXPECT_EQ(EncodeToVector(r), golden);
  const auto back = Decode<sNetAutoExtract>(golden);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Active);
  ASSERT_EQ(back->Options.size(), 13u);
  EXPECT_TRUE(back->Options[0]);
  EXPECT_FALSE(back->Options[1]);
  EXPECT_TRUE(back->Options[12]);
  EXPECT_TRUE(*back == r);
}

// The snapshot as the barrack's start and the server-changing move apply it.
TEST(FieldGoldenBytes, CharacterInitSnapshotDecodes) {
  const auto init = Decode<C2S::sNetRecv_CharacterInit>(Golden("C2S.sNetRecv_CharacterInit.snapshot"));
  ASSERT_TRUE(init);
  EXPECT_EQ(init->Result, eNetResultType::SUCCESS);
  EXPECT_EQ(init->UserUid, 4100000001u);
  EXPECT_EQ(init->FamilyName, std::optional<std::string>("Ardent"));
  EXPECT_EQ(init->GuildUid, 0u);
  EXPECT_EQ(init->GuildName, std::optional<std::string>(""));
  EXPECT_EQ(init->TerrainIdx, 1001);
  EXPECT_EQ(init->MaxInventory, 120);
  EXPECT_EQ(init->LeaderCharUid, 700002u);
  EXPECT_EQ(init->Slot3CharUid, 700003u);
  ASSERT_TRUE(init->BaronInfo);
  EXPECT_EQ(init->BaronInfo->BaronState, eNetBaronStateType::WAIT);
  EXPECT_EQ(init->BaronInfo->BaronRemainingTick, 90000);
  EXPECT_EQ(init->BaronInfo->FreeChaseCount, 1);
  // Sizes and pointers are asserted before use, because EXPECT would carry on into an invalid
  // index or a null pointer.
  ASSERT_EQ(init->Char.size(), 1u);
  EXPECT_EQ(init->Char[0]->CharUid, 700002u);
  ASSERT_TRUE(init->Char[0]->Pos);
  // Exact comparison works here because 88.25 is 88 plus a quarter, which a float holds without
  // rounding.
  EXPECT_EQ(init->Char[0]->Pos->Z, -88.25f);
  ASSERT_EQ(init->CurrencyInfoList.size(), 2u);
  EXPECT_EQ(init->CurrencyInfoList[0]->CurrencyType, eNetCurrencyType::FESO_FREE);
  EXPECT_EQ(init->CurrencyInfoList[0]->CurrencyValue, 1500);
  // A currency number without a member survives decoding and prints as its digits; the entry is
  // not dropped.
  EXPECT_EQ(EnumText(init->CurrencyInfoList[1]->CurrencyType), "999");
  ASSERT_EQ(init->FamilyAbilityInfoList.size(), 1u);
  const auto& preset = *init->FamilyAbilityInfoList[0];
  EXPECT_EQ(preset.PresetName, std::optional<std::string>(""));
  EXPECT_EQ(preset.AttackList.size(), 1u);
  EXPECT_TRUE(preset.UtilityList.empty());
  ASSERT_EQ(init->DeckInfos.size(), 1u);
  const auto& deck = *init->DeckInfos[0];
  EXPECT_EQ(deck.Slot, 100);
  EXPECT_EQ(deck.LeaderSlot, 2);
  ASSERT_EQ(deck.CharInfo.size(), 3u);
  // An entry with uid 0 still takes its place in the list, so the third character stays at index
  // 2. Skipping such entries would shift the positions.
  EXPECT_EQ(deck.CharInfo[1]->CharUid, 0u);
  EXPECT_EQ(deck.CharInfo[2]->SkillStance, 3);
  EXPECT_TRUE(init->CashLockerInfos.empty());
  ASSERT_TRUE(init->Arenainfo);
  EXPECT_EQ(init->Arenainfo->DailyFesoCnt, 0);
  EXPECT_EQ(init->Arenainfo->DailyRematchCnt, 5);
  ASSERT_EQ(init->FormationInfos.size(), 1u);
  EXPECT_EQ(init->AutoExtractInfo, nullptr);
  // the accessor still tells the present empty locker list from an absent one
  const auto view = Received<C2S::sNetRecv_CharacterInit>::From(Golden("C2S.sNetRecv_CharacterInit.snapshot"));
  ASSERT_TRUE(view);
  // The raw accessor returns null for an absent vector, so a non-null pointer of size 0 means the
  // list was sent empty. The decoded record above shows only that it is empty.
  ASSERT_NE((*view)->CashLockerInfos(), nullptr);
  EXPECT_EQ((*view)->CashLockerInfos()->size(), 0u);
  EXPECT_EQ((*view)->FormationInfos()->size(), 1u);
}

TEST(FieldGoldenBytes, UnknownKindsAndValuesPassThrough) {
  const auto batch = Decode<C2S::sNetRecv_NtfyPacketInfo>(Golden("C2S.sNetRecv_NtfyPacketInfo.kinds"));
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->List.size(), 8u);
  // The stored number is kept as it came, not replaced by NONE, so a receiver has to expect kinds
  // it has no name for.
  EXPECT_EQ(static_cast<uint16_t>(batch->List[2]->RecvPid), 42);
  EXPECT_EQ(EnumText(batch->List[2]->RecvPid), "42");
  EXPECT_EQ(batch->List[1]->RecvPid, eNetPacketInfoType::NONE);
  // an entry keeps every record it carries, whatever its kind
  EXPECT_EQ(batch->List[6]->RecvPid, eNetPacketInfoType::UPDATE_SP);
  // The kind does not decide which record is filled: this entry says UPDATE_SP yet carries only
  // UpdateHp of the two. A handler that picks a record by kind must still check it for null.
  EXPECT_EQ(batch->List[6]->UpdateSp, nullptr);
  ASSERT_TRUE(batch->List[6]->UpdateHp);
  EXPECT_EQ(batch->List[6]->UpdateHp->Hp, 3);
  EXPECT_EQ(batch->List[0]->UpdateHp->Hp, 0);
  EXPECT_EQ(batch->List[0]->UpdateHp->MaxReinHp, 600);
}

// at() throws on an offset outside the buffer, so a wrong position cannot write past its end.
void PutU8(std::vector<uint8_t>& b, size_t at, uint8_t v) { b.at(at) = v; }

// Any non-zero byte of a bool reads as true.
TEST(FieldGoldenBytes, BoolByteOtherThanOneReadsTrue) {
  C2S::sNetRecv_NtfySightT r;
  r.ActorId = 3;
  // Must be true: FlatBuffers leaves out a scalar equal to its default, and with false there would
  // be no byte to patch.
  r.IsSight = true;
  auto bytes = EncodeToVector(r);
  const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  // Looks the field up through the vtable and returns an address inside the buffer, or null if it
  // was not written. Subtracting the start of the buffer gives the index to patch.
  const auto* field = table->GetAddressOf(C2S::sNetRecv_NtfySight::VT_ISSIGHT);
  ASSERT_NE(field, nullptr);
  PutU8(bytes, static_cast<size_t>(field - bytes.data()), 2);
  const auto back = Decode<C2S::sNetRecv_NtfySight>(bytes);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsSight);
  // The neighbouring field shows that the patch touched only the bool.
  EXPECT_EQ(back->ActorId, 3);
}

// A newer peer may write slots past the schema's last one: they are ignored.
TEST(FieldGoldenBytes, SlotsBeyondTheSchemaAreIgnored) {
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  // 7 differs from the default 0 passed last; an equal value would not be written.
  fbb.AddElement<int32_t>(C2S::sNetRecv_NtfyChannelId::VT_CHANNELID, 7, 0);
  // A vtable starts with two 16-bit sizes, 4 bytes, followed by 2 bytes for each slot. Slot 5,
  // counted from zero, is therefore at 4 + 2 * 5 = 14.
  fbb.AddElement<int64_t>(4 + 2 * 5, 123456789, 0);  // slot 5
  fbb.Finish(flatbuffers::Offset<C2S::sNetRecv_NtfyChannelId>(fbb.EndTable(start)));
  // The finished bytes belong to the builder, so they are copied into a vector. GetBufferPointer
  // may be called only after Finish.
  const std::vector<uint8_t> longer(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  const auto back = Decode<C2S::sNetRecv_NtfyChannelId>(longer);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ChannelId, 7);
  C2S::sNetRecv_NtfyChannelIdT plain;
  plain.ChannelId = 7;
  // Comparing whole records shows that the extra value leaves no trace in the decoded one.
  EXPECT_TRUE(*back == plain);
}

}  // namespace
}  // namespace VORN::NetPacket
