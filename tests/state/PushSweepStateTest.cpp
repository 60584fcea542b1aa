// Every game-server push as the running client takes it: the push's buffer,
// made by FlatBuffers' own JSON parser from the row's text, goes through the
// push dispatch into NetworkManager and the client state, and the row names
// what the player then sees (a model field, an event and its payload, a
// window or a chat line). A row whose result reads the same before the push
// is refused, so an emptied handler fails its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "net/handlers/PushDispatch.h"
#include "net/handlers/PushRows.h"
#include "net/tcp/NetFrame.h"
#include "shell/EventManager.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/MissionRecords_records.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPartyData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/state/PushSweepSupport.h"

namespace {

using namespace VORN;
using namespace pushsweep;

// Loads the string table for one row. The ID_ID column holds the text that the observers later
// find in a message, toast or chat line.
void Strings(Fixture&, std::string_view json) { statetest::StateTest::Rows(TableManager::stringTable(), json); }

// ITEM_NAME_STRKEY is only a key. A row that shows item names, such as NtfyExchangeInfo, must also
// load strings for ITEM_ORE and ITEM_GEM.
void ItemRows(Fixture&) {
  statetest::StateTest::Rows(TableManager::itemBasicTable(), R"([
    {"ITEM_INDEX":7001,"ITEM_NAME_STRKEY":"ITEM_ORE","ITEM_TYPE_01":"ETC","STACK_MAX":9999},
    {"ITEM_INDEX":7002,"ITEM_NAME_STRKEY":"ITEM_GEM","ITEM_TYPE_01":"ETC","STACK_MAX":9999}])");
}

// A single group with two achievements, whose targets are 3 and 9, for the row that sends
// achievements without their group.
void AchievementRows(Fixture&) {
  statetest::StateTest::Rows(TableManager::achievementBasicTable(),
                             R"([{"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_SHOW":true}])");
  statetest::StateTest::Rows(TableManager::achievementDetailTable(), R"([
    {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":11,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":3},
    {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":12,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":9}])");
}

// Group 1 counts each achievement; group 2 is one chain, its progress the group's own.
void BothGroups(Fixture&) {
  statetest::StateTest::Rows(TableManager::achievementBasicTable(),
                             R"([{"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_SHOW":true},
                                 {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_SHOW":true,"ACHIEVEMENT_RELATION":true}])");
  // Both groups have the same steps and targets, so they differ only by the relation flag. With
  // the first achievement rewarded in each, both stand at step 2, but group 1 prints two counts,
  // as in 0 9, and group 2 prints the single count 5.
  statetest::StateTest::Rows(TableManager::achievementDetailTable(), R"([
    {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":11,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":3},
    {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":12,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":9},
    {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":21,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":3},
    {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":22,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":9}])");
}

// Prints the current step and then the stored counts in order. A group the client does not hold
// reads none, which keeps the text before the push different from any real progress.
std::string AchievementOf(Fixture& f, int64_t group) {
  const auto a = f.dm->GetAchievementData(group);
  if (!a) return "none";
  std::string out = "step " + std::to_string(a->CurStep());
  for (const int32_t v : a->values) out += " " + std::to_string(v);
  return out;
}

std::string Achievement(Fixture& f) { return AchievementOf(f, 1); }
// Reads both groups in one text, so a count written to the wrong group shows up as a mismatch.
std::string Achievements(Fixture& f) { return AchievementOf(f, 1) + " / " + AchievementOf(f, 2); }

// A field map, where outlaw notices show.
void OnField(Fixture& f) {
  statetest::StateTest::Rows(TableManager::mapBasicTable(),
                             R"([{"MAP_INDEX":4101,"AREA_TYPE":"ZONE_FIELD","PK_TYPE":"PK"}])");
  // The looked-up row is dereferenced at once, so map 4101 must already be in the table.
  f.dm->UpdateMapInfos(*detail::Row(TableManager::mapBasicTable(), int64_t{4101}));
}

// The id appears in both outcomes, so a row that checks two pawns shows which one is missing and
// which one is there.
std::string OtherPawn(Fixture& f, int32_t id) {
  const auto p = f.dm->GetOtherPawnData(id, true);
  return p ? "pawn " + std::to_string(id) + " " + p->FamilyName() : "no pawn " + std::to_string(id);
}

// These rows come first in the combined list. Their arrange steps load just the tables and state
// that their own push needs, since no row builds on the result of another.
std::vector<SweepRow> FirstSweepRows() {
  return {
      {"NtfyFamilyLevelUp", R"({"Level":31,"Exp":5,"FamilyAbilityPoint":2})",
       [](Fixture& f) {
         // Uid 77 makes the first party member the player's own entry. The push must raise that
         // member to 31 along with the family level and leave member 78 at 0, which gives 31 31 0.
         f.dm->SetFamilyUid(77);
         statetest::SetParty(f.dm, {{77, "Me", {}}, {78, "Rook", {}}});
       },
       [](Fixture& f) {
         // The analytics part is written once per report, so a level reported twice would lengthen
         // the text and fail the row.
         std::string out = std::to_string(f.dm->FamilyLevel());
         for (const auto& m : f.dm->PartyData().PartyMemberInfos()) out += " " + std::to_string(m->_familyLevel);
         for (const int32_t l : f.analytics.familyLevels) out += " reported " + std::to_string(l);
         return out;
       },
       "31 31 0 reported 31"},
      {"NtfyNonInventoryList", R"({"List":[{"ItemIdx":7001,"ItemCnt":25}]})", ItemRows,
       [](Fixture& f) { return std::to_string(f.dm->inventoryData().GetNonInvenItemCnt(7001)); }, "25"},
      {"NtfyMaxInventoryUpdate", R"({"RemainCount":140})",
       [](Fixture& f) { Strings(f, R"([{"STRKEY":"MSG_INVEN_SLOT_EXPANSION_SUCCESS","ID_ID":"Bag grown"}])"); },
       [](Fixture& f) {
         // The push's RemainCount of 140 is what MaxCapacity must read afterwards. The event and
         // the message are checked in the same text, so losing any one of the three fails the row.
         return std::to_string(f.dm->inventoryData().MaxCapacity) + " " + f.Raised() + " " + f.Lines(f.pushUi.lines);
       },
       "140 INVENTORY_UPDATE message Bag grown"},
      {"NtfyExchangeInfo", R"({"ItemIdx":7001,"ItemCnt":3,"ExchangeItemIdx":7002,"ExchangeItemCnt":1})",
       [](Fixture& f) {
         // The item rows supply the name keys and the strings supply both the names and the
         // sentence. The four placeholders take item, count, received item and received count, and
         // the same filled sentence must reach the toast and the system chat.
         ItemRows(f);
         Strings(f, R"([{"STRKEY":"MSG_SUCCESS_EXCHANGE_ITEM","ID_ID":"{0} x{1} for {2} x{3}"},
                        {"STRKEY":"ITEM_ORE","ID_ID":"Ore"},{"STRKEY":"ITEM_GEM","ID_ID":"Gem"}])");
       },
       [](Fixture& f) { return f.Lines(f.pushUi.lines) + " / " + f.SystemChat(); },
       "toast Ore x3 for Gem x1 / Ore x3 for Gem x1"},
      {"NtfyFamilyAbilityPointUpdate", R"({"FamilyAbilityPoint":12})", nullptr,
       [](Fixture& f) { return std::to_string(f.dm->FamilyAbilityPoint()) + " " + f.Raised(); },
       "12 USER_FAMILY_ABILITY_POINT_UPDATE"},
      {"NtfyUserPetUpdate", R"({"UserUid":880,"PetIdx":31})", nullptr,
       [](Fixture& f) {
         // No such event has been raised before the push, so the pointer is null and the text is
         // empty.
         const auto* e = f.Last<cOtherPetUpdateEvent>(eEventType::OTHER_PET_UPDATE);
         return e ? std::to_string(e->_userUid) + " " + std::to_string(e->_petIdx) : std::string();
       },
       "880 31"},
      {"NtfyAchievementGroupList",
       R"({"List":{"GroupList":[{"GroupIdx":1,"LastRewardIdx":11},{"GroupIdx":2,"LastRewardIdx":21,"ClearCount":5}]}})",
       BothGroups, Achievements, "step 2 0 0 / step 2 5"},
      {"NtfyAchievementList",
       R"({"List":{"AchievementList":[{"GroupIdx":1,"AchievementIdx":11,"ClearCount":2}],"IsLast":true}})",
       [](Fixture& f) {
         // This push lists achievements but no groups, so group 1 has to exist beforehand. It is
         // seeded without a last reward and therefore stays at step 1; the count of 2 for
         // achievement 11 fills the first of its two values, giving step 1 2 0.
         AchievementRows(f);
         auto group = std::make_shared<NetPacket::sNetAchievementGroupInfoT>();
         group->GroupIdx = 1;
         const std::vector<std::shared_ptr<NetPacket::sNetAchievementGroupInfoT>> groups{group};
         f.dm->AchievementDataUpdate(groups);
       },
       Achievement, "step 1 2 0"},
      {"NtfyAchievementUpdate",
       R"({"List":{"GroupList":[{"GroupIdx":1,"LastRewardIdx":11},{"GroupIdx":2,"LastRewardIdx":21,"ClearCount":5}],
                   "AchievementList":[{"GroupIdx":1,"AchievementIdx":12,"ClearCount":9}]}})",
       BothGroups, [](Fixture& f) { return Achievements(f) + " " + f.Lines(f.pushUi.lines); },
       "step 2 0 9 / step 2 5 achievement points"},
      {"NtfyCashLockerInfo", R"({"Result":"SUCCESS","CashLockerInfo":{"LockerUid":5005,"BuyTime":99}})", nullptr,
       [](Fixture& f) {
         // The locker must be counted and also announced twice, as an alarm through the state UI
         // and as a gain through the push UI.
         return std::to_string(f.dm->CashItems().Count()) + " " + f.Lines(f.stateUi.lines) + " " +
                f.Lines(f.pushUi.lines);
       },
       "1 alarm 24 on cash shop gained"},
      {"NtfyMailListRefresh", R"({"MailCategory":"LETTER"})", nullptr,
       [](Fixture& f) {
         // A missing event gives an empty text rather than a number, so it cannot be mistaken for
         // a category whose numeric value happens to be 0.
         const auto* e = f.Last<cMailDataUpdateEvent>(eEventType::MAIL_DATA_UPDATE);
         return e ? std::to_string(static_cast<int>(e->_category)) : std::string();
       },
       std::to_string(static_cast<int>(eNetMailCategory::LETTER))},
      {"NtfyUpdateBaronLevel", R"({"UserUid":880,"FamilyName":"Rook","Level":4,"IsLevelUp":true})", OnField,
       [](Fixture& f) { return f.Lines(f.stateUi.lines); }, "outlaw level Rook 4"},
      {"NtfyBaronEnterZone", R"({"FamilyName":"Rook","BaronState":"BARON","BaronLevel":5})", OnField,
       [](Fixture& f) { return f.Lines(f.stateUi.lines); }, "outlaw entered Rook 5"},
      {"NtfyOtherDeckExchange",
       R"({"DisappearActorId":[600],
           "CharInfos":[{"ActorBaseInfo":{"Type":"CHAR","ActorId":601,"TableIdx":100,"Hp":800,"MaxHp":1000,"Pos":{}},
                         "FamilyInfo":{"Uid":880,"Name":"Rook"}}]})",
       [](Fixture& f) {
         f.world.zone = &f.zone;
         // Pawn 600 is put on the map first, so that its absence afterwards is the work of the
         // push. Pawn 601 arrives for the same family, 880, which makes this an exchange of heroes
         // and not a second player.
         NetPacket::sNetActorInfoT old;
         // Each nested part of the actor info is held by pointer and is made before its fields are
         // set.
         old.ActorBaseInfo = std::make_shared<NetPacket::sNetActorBaseInfoT>();
         old.ActorBaseInfo->Type = eNetActorType::CHAR;
         old.ActorBaseInfo->ActorId = 600;
         old.ActorBaseInfo->TableIdx = 100;
         old.ActorBaseInfo->Hp = 800;
         old.ActorBaseInfo->Pos = std::make_shared<NetPacket::sNetPositionT>();
         old.FamilyInfo = std::make_shared<NetPacket::sNetFamilyBaseInfoT>();
         old.FamilyInfo->Uid = 880;
         old.FamilyInfo->Name = "Rook";
         f.dm->RecvPkt_Appear(&old, nullptr, false);
       },
       [](Fixture& f) { return OtherPawn(f, 600) + ", " + OtherPawn(f, 601); }, "no pawn 600, pawn 601 Rook"},
      {"NtfyOnCharacterKilled", R"({"KillerFamilyName":"Rook"})",
       [](Fixture& f) {
         // The push carries only the killer's name, so the second placeholder has to come from the
         // player's own family name set here.
         f.dm->SetFamilyName("Me");
         Strings(f, R"([{"STRKEY":"UI_CHATTING_DEAD_PLAYER","ID_ID":"{0} defeated a hero of {1}"}])");
       },
       [](Fixture& f) { return f.SystemChat() + " " + f.Raised(); }, "Rook defeated a hero of Me CHAT_LOG_UPDATE"},
  };
}

// The list is built on the first call and kept for the whole run. The coverage test and the
// parameterized suite read this same list, so a row added to any family is both run and counted.
const std::vector<SweepRow>& Rows() {
  static const std::vector<SweepRow> rows = [] {
    std::vector<SweepRow> all = FirstSweepRows();
    // The four functions share one signature, which lets them stand in a single list. Each result
    // is a temporary copy, so its rows are moved into the combined vector.
    for (auto* family : {FieldSweepRows, PossessionSweepRows, GroupSweepRows, AccountSweepRows}) {
      auto more = family();
      all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return all;
  }();
  return rows;
}

// Finds a push by its exact name and returns a pointer into kPushRows. An unknown name gives null,
// so callers assert on the result before using the id.
const PushRow* TableRow(const std::string& name) {
  for (const auto& r : kPushRows)
    if (name == r.name) return &r;
  return nullptr;
}

// Checks the coverage in both directions, from the rows to the push table and from the push table
// back to the rows.
TEST(PushSweepRowsTest, EachRowIsAPushWithAnObservableResultAndInertPushesSayWhy) {
  std::map<std::string, int> seen;
  for (const auto& row : Rows()) {
    ++seen[row.push];
    const PushRow* table = TableRow(row.push);
    // This has to stop the test, because the checks after it read through the pointer.
    ASSERT_NE(table, nullptr) << row.push << " is no push";
    EXPECT_NE(table->form, ePushForm::NotPush) << row.push;
    // The route is wrapped in a string so that the text is compared and not the address of a
    // literal.
    EXPECT_NE(std::string(table->route), "empty") << row.push << " does nothing: its row is the table's";
    EXPECT_NE(std::string(table->route), "log") << row.push << " only logs: its row is the table's";
    // A row that names no result cannot fail when its handler is emptied.
    EXPECT_TRUE(row.observe) << row.push << " has no observable result";
    EXPECT_FALSE(row.expect.empty()) << row.push << " has no observable result";
  }
  // The push name also names the parameterized test, and GoogleTest requires those names to be
  // unique within a suite.
  for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name;
  // Every push has its row here, or changes nothing (an empty or log row)
  // and says why in the rows file.
  for (const auto& r : kPushRows) {
    if (r.form == ePushForm::NotPush) continue;
    const bool inert = std::string(r.route) == "empty" || std::string(r.route) == "log";
    // The map count is 0 or 1, and an inert push adds 1. A live push without a row gives 0 and an
    // inert push with a row gives 2, so both miss the required 1.
    EXPECT_EQ(seen.count(r.name) + (inert ? 1 : 0), 1u) << r.name;
  }
  for (const auto& r : kPushRows) {
    // An inert push has no row to explain it, so its table entry must carry a reason.
    const std::string route = r.route;
    if (route == "empty" || route == "log") EXPECT_NE(std::string(r.why), "") << r.name;
  }
}

// GoogleTest builds a new fixture object for every parameter, so what one row arranges in its
// fixture's members does not carry over to the next.
class PushSweepRow : public PushSweepState, public ::testing::WithParamInterface<SweepRow> {};

TEST_P(PushSweepRow, TheGoldenBufferChangesWhatThePlayerSees) {
  const SweepRow& row = GetParam();
  const PushRow* table = TableRow(row.push);
  ASSERT_NE(table, nullptr);
  // Calling an empty std::function would throw, so a row without an observer stops here with a
  // readable message.
  ASSERT_TRUE(row.observe) << "a row without an observable result is refused";
  // The schema type is found by name: the push NtfyPetInfo becomes
  // VORN.NetPacket.C2S.sNetRecv_NtfyPetInfo. A row's push must therefore match the schema's
  // spelling exactly.
  const auto golden =
      vorn::test::MessageCodec::Default().FromJson(std::string("VORN.NetPacket.C2S.sNetRecv_") + row.push, row.json);
  if (row.arrange) row.arrange(*this);
  // Arranging can itself raise events or write UI lines. They are dropped here, before the first
  // observation, so that they cannot pass for effects of the push.
  raised.clear();
  pushUi.lines.clear();
  stateUi.lines.clear();
  // The observer runs once before the push and once after it, so it must only read state. An
  // observer that changed something would spoil the second comparison.
  ASSERT_NE(row.observe(*this), row.expect) << "the result is there before the push: the row cannot fail";
  // The push enters by its table id, as a buffer. If the dispatch reports false, the test ends
  // here and the state is not compared.
  ASSERT_TRUE(Dispatch(table->id, golden));
  EXPECT_EQ(row.observe(*this), row.expect);
}

// GoogleTest accepts only letters, digits and underscores in these names, so a push name has to
// keep to them. A failing row can then be picked out by its push.
std::string RowName(const ::testing::TestParamInfo<SweepRow>& info) { return info.param.push; }

INSTANTIATE_TEST_SUITE_P(Pushes, PushSweepRow, ::testing::ValuesIn(Rows()), RowName);

// The own hero's level-up chimes at every level and speaks the hero's line
// only from the tier's second level on.
TEST_F(PushSweepState, AnOwnHerosLevelUpSpeaksFromItsTiersSecondLevel) {
  // Inside the fixture, Rows means the inherited table loader, which hides the function of the
  // same name above. The KNIGHT code given here is what the expected voice line contains.
  Rows(TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":100,"CHARACTER_CODE":"KNIGHT"}])");
  // Level 2 opens the PAGE tier and level 3 is its second level, so the two cases fall on either
  // side of the rule.
  Rows(TableManager::characterExpTable(), R"([
    {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE","TIER_LEVEL":1},
    {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":300,"TIER_TYPE":"PAGE","TIER_LEVEL":1},
    {"CHARACTER_LEVEL_INDEX":3,"CHARACTER_LEVEL":3,"CHARACTER_EXP":600,"TIER_TYPE":"PAGE","TIER_LEVEL":2}])");
  OwnHeroes(*this, {{5001, 100}});
  // Actor 610 is tied to the owned hero 5001. That makes this push concern the player's own hero,
  // although the sweep's row for the same push uses another player's pawn.
  dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(5001, 610, 100, 900));
  const auto table = TableRow("NtfyCharLevelUp");
  ASSERT_NE(table, nullptr);
  struct Case {
    int16_t level;
    std::vector<std::string> voices;
  };
  // The cases share one fixture and run in order, so the hero goes to level 2 and then on to level
  // 3.
  for (const Case& c : {Case{2, {}}, Case{3, {"level up 610 KNIGHT"}}}) {
    SCOPED_TRACE(c.level);
    // Both recordings are emptied for each case; otherwise the chime from level 2 would still be
    // listed at level 3 and the exact comparison would fail.
    sound.voices.clear();
    sound.played.clear();
    NetPacket::C2S::sNetRecv_NtfyCharLevelUpT up;
    up.ActorId = 610;
    up.Level = c.level;
    // The push is built from its record type here instead of JSON text, because the level changes
    // from case to case.
    ASSERT_TRUE(Dispatch(table->id, NetPacket::EncodeToVector(up)));
    EXPECT_EQ(dm->GetHaveCharacterData(5001)->Level(), c.level);
    EXPECT_EQ(sound.voices, c.voices);
    // The whole list is compared, so the chime must sound exactly once and no other sound may join
    // it.
    EXPECT_EQ(sound.played, std::vector<std::string>{"SE_UI_CHARACTER_LVUP"});
  }
}

// A pet of a grade the player must confirm waits at the sequence after the
// same pet's waiting ones, whatever another pet waits at.
TEST_F(PushSweepState, AConfirmedPetWaitsAfterItsOwnEarlierOnes) {
  // Both pets have grade 4, so the grade setting treats them alike and only their sequences set
  // them apart.
  Rows(TableManager::petBasicTable(), R"([{"PET_INDEX":31,"PET_GRADE_TYPE":4},{"PET_INDEX":32,"PET_GRADE_TYPE":4}])");
  Rows(TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"PET_EXCHANGE_CONFIRM_MOVE_GRADE","VALUE":"EPIC"}])");
  NetPacket::C2S::sNetRecv_NtfyPetInfoT pets;
  // Pet 32 waits at 5, higher than pet 31 at 1. Numbering over all pets would give the new entry
  // 6, while numbering within pet 31 gives 2.
  for (const auto& [pet, seq] : {std::pair<int64_t, int32_t>{31, 1}, {32, 5}}) {
    auto p = std::make_shared<NetPacket::sNetPetConfirmInfoT>();
    p->PetIdx = pet;
    p->Seq = seq;
    // The limit lies an hour ahead of the current time, so the entries cannot run out while the
    // test is running.
    p->LimitTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 3600;
    pets.ConfirmList.push_back(p);
  }
  const auto info = TableRow("NtfyPetInfo");
  const auto modify = TableRow("NtfyPetCntModify");
  ASSERT_TRUE(info && modify);
  // The full list has to arrive first, because the new entry's sequence is counted from the
  // entries already waiting.
  ASSERT_TRUE(Dispatch(info->id, NetPacket::EncodeToVector(pets)));
  NetPacket::C2S::sNetRecv_NtfyPetCntModifyT got;
  got.PetIdx = 31;
  got.StackCnt = 1;
  // This flag marks the arriving pet as one that waits for confirmation; the sweep's own
  // NtfyPetCntModify row leaves it out and expects a plain count.
  got.IsConfirm = true;
  ASSERT_TRUE(Dispatch(modify->id, NetPacket::EncodeToVector(got)));
  std::vector<std::pair<int64_t, int32_t>> waiting;
  for (const auto& w : dm->PetData().HavePetFixationDatas()) waiting.emplace_back(w->index, w->sequence);
  // The order is compared too: the two earlier entries keep their places and sequences, and the
  // new entry for pet 31 comes last with sequence 2.
  EXPECT_EQ(waiting, (std::vector<std::pair<int64_t, int32_t>>{{31, 1}, {32, 5}, {31, 2}}));
}

}  // namespace
