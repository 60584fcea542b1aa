// The party lobby of a boss dungeon, opened from the dungeon screen against a
// scripted game server: the party list with its order, cool-down and join
// answers; create, quick matching and privacy; the info panel's rewards and
// the drop popup. The decisions themselves in tables.
#include <map>
#include <unicode/locid.h>

#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/dungeon/DungeonLobbyRules.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using VORN::eNetMapDifficulty;
using VORN::eNetResultType;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;

// The grade follows the ratio of own power to recommended power, with lower bounds included in the
// next grade: below 0.8 is VERY_HARD, from 0.8 HARD, from 0.9 NORMAL, from 1.1 EASY. Against
// 10,000, a power of 7,999 gives 0.7999 and VERY_HARD, while 8,000 gives exactly 0.8 and HARD. The
// pairs sit on both sides of each bound, so a change from "less than" to "less or equal" shows up
// here.
TEST(screens_dungeon_lobby_rules, PowerGapGradesAgainstTheRecommendation) {
  const std::pair<int64_t, const char*> cases[] = {
      {7999, "VERY_HARD"}, {8000, "HARD"}, {8999, "HARD"}, {9000, "NORMAL"}, {10999, "NORMAL"}, {11000, "EASY"}};
  for (const auto& [power, grade] : cases)
    EXPECT_EQ(VORN::PowerGapKey(power, 10000), std::string("UI_DUNGEON_PARTYDUNGEON_POWER_GAP_") + grade + "_COLOR")
        << power;
  // A recommended power of zero must not fail. In floating point 5000/0 is +Inf and 0/0 is NaN,
  // and both have to end at EASY. NaN makes every ordered comparison false, so EASY has to be what
  // remains when the "less than" tests have failed; a chain that tested for EASY first would grade
  // NaN differently.
  EXPECT_EQ(VORN::PowerGapKey(5000, 0), "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_EASY_COLOR") << "+Inf";
  EXPECT_EQ(VORN::PowerGapKey(0, 0), "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_EASY_COLOR") << "NaN";
}

// Ties go to the even second: 9.5 shows 10 but 8.5 shows 8, and 0.5 shows 0. Adding a half and
// truncating would give 9 for 8.5 and 1 for 0.5, so the pairs tell the two ways apart.
TEST(screens_dungeon_lobby_rules, RefreshSecondsRoundHalvesToEven) {
  const std::pair<float, int32_t> cases[] = {{9.5f, 10}, {8.5f, 8}, {7.0f, 7}, {0.5f, 0}, {0.2f, 0}};
  for (const auto& [left, shown] : cases) EXPECT_EQ(VORN::RefreshSeconds(left), shown) << left;
}

// The second and third arguments are the members present and the maximum. Three of three turns a
// SUCCESS into PARTY_IS_FULL, and two of three leaves it alone. An earlier refusal passes through
// unchanged when seats are free, so the row can still give the first reason. No members in a party
// of one is a free seat too.
TEST(screens_dungeon_lobby_rules, JoinAnswers) {
  EXPECT_EQ(VORN::JoinDecision(eNetResultType::SUCCESS, 2, 3), eNetResultType::SUCCESS);
  EXPECT_EQ(VORN::JoinDecision(eNetResultType::SUCCESS, 3, 3), eNetResultType::PARTY_IS_FULL);
  EXPECT_EQ(VORN::JoinDecision(eNetResultType::INSTANCE_CHECK_NO_ITEM, 1, 3), eNetResultType::INSTANCE_CHECK_NO_ITEM);
  EXPECT_EQ(VORN::JoinDecision(eNetResultType::SUCCESS, 0, 1), eNetResultType::SUCCESS);
}

TEST(screens_dungeon_lobby_rules, PartiesSortOwnFirstThenTheShownDungeonAndDifficulty) {
  // The record carries nothing but its index, and party() gives InstanceIdx and the record the
  // same one, so the expected order holds whichever of the two the sort reads.
  const auto dungeon = [](int64_t index) {
    auto d = std::make_shared<VORN::tbl::cInstanceDungeonTable_Record>();
    d->INSTANCE_INDEX = index;
    return d;
  };
  const auto party = [&](uint64_t id, int64_t index, eNetMapDifficulty difficulty, bool isPrivate) {
    auto p = std::make_shared<VORN::InstancePartyListInfo>();
    p->PartyId = id;
    p->InstanceIdx = index;
    p->Difficulty = difficulty;
    p->IsPrivate = isPrivate;
    p->dungeonTable = dungeon(index);
    return p;
  };
  // The ids are listed out of order on purpose: 8 stands before 6 and 7 before 3. A sort that kept
  // the incoming order of equal parties would leave them that way round and fail.
  std::vector<std::shared_ptr<VORN::InstancePartyListInfo>> list = {
      party(1, 2, eNetMapDifficulty::EASY, false),   party(9, 3, eNetMapDifficulty::HARD, false),
      party(8, 3, eNetMapDifficulty::EASY, false),   party(7, 3, eNetMapDifficulty::NORMAL, false),
      party(6, 3, eNetMapDifficulty::EASY, false),   party(50, 2, eNetMapDifficulty::HARD, true),
      party(3, 3, eNetMapDifficulty::NORMAL, true)};
  // The own party is 50, and dungeon 3 on NORMAL is shown. 50 leads although it belongs to dungeon
  // 2; then come 3 and 7, which match both dungeon and difficulty, by rising id; then 6, 8 and 9
  // of the same dungeon on other difficulties; and 1 of the other dungeon ends the list.
  VORN::SortDungeonParties(list, 50, 3, eNetMapDifficulty::NORMAL);
  std::vector<uint64_t> order;
  for (const auto& p : list) order.push_back(p->PartyId);
  EXPECT_EQ(order, (std::vector<uint64_t>{50, 3, 7, 6, 8, 9, 1}));
  EXPECT_TRUE(VORN::IsListedParty(*list[0], 50)) << "the own party shows though private";
  // Sorting does not filter. Private party 3 keeps its place in the sorted list, and it is
  // IsListedParty that keeps it from players who are not in it.
  EXPECT_FALSE(VORN::IsListedParty(*list[1], 50));
  EXPECT_TRUE(VORN::IsListedParty(*list[2], 50));
}

// Shared steps for the lobby tests. The usual order is state first (tickets, party pushes), then
// OpenLobby, then AnswerPartyList for the request that opening sends, and then clicks. State comes
// first because the lobby judges tickets and party while it sets itself up.
class screens_dungeon_lobby : public ScreenBed {
 protected:
  std::string Pack() const override { return "dungeon"; }
  void SetUp() override {
    // The base set-up has to run before the rest: dm and net(), which the helpers below use, come
    // from ScreenBed.
    ScreenBed::SetUp();
    net();
    // The screen opens over the field, as in the client.
    EnterField();
  }
  // Writes the count straight into the non-inventory item 9001, with no server message involved.
  // The count is absolute for the test's purposes: 1 or 2 opens the create button, and leaving the
  // call out is how the no-ticket test gets its refusal.
  void Tickets(int64_t count) { dm->inventoryData().GetNonInvenItem(9001)->Apply(9001, count, 0); }
  VORN::UIPanel_Dungeon* OpenLobby() {
    // Only the dungeon index is passed. The screen picks the difficulty itself, and it picks
    // NORMAL, which AnswerPartyList relies on when it checks the request.
    auto* p = Open<VORN::UIPanel_Dungeon>(engine::AnyList{int64_t{1001}});
    // The helper returns a value, so it can't use a fatal ASSERT. It records the failure and hands
    // back a possibly null pointer, which is why callers assert on the result before they
    // dereference it.
    EXPECT_TRUE(p && Shown(p->_dungeonLobby.Get()));
    return p;
  }
  // Builds one listed party of dungeon 1001. Member i is named after party and seat and has level
  // 10 + i, so a seat on screen can be traced back to its member: in party 5 the second member is
  // M5_1 at level 11.
  static std::shared_ptr<VORN::NetPacket::sNetPartyListInfoT> Party(uint64_t id, eNetMapDifficulty difficulty,
                                                                    int members, bool isPrivate = false) {
    auto p = std::make_shared<VORN::NetPacket::sNetPartyListInfoT>();
    p->PartyId = id;
    p->InstanceIdx = 1001;
    p->Difficulty = difficulty;
    p->IsPrivate = isPrivate;
    for (int i = 0; i < members; ++i) {
      auto m = std::make_shared<VORN::NetPacket::sNetPartyListMemberInfoT>();
      m->FamilyName = "M" + std::to_string(id) + "_" + std::to_string(i);
      m->FamilyLevel = static_cast<int16_t>(10 + i);
      // The leader is put last, against the order the row should show. With two members the leader
      // has level 11, and finding LV.11 in the first seat proves that the row moved the leader
      // forward.
      m->IsLeader = i == members - 1;
      p->MemberInfos.push_back(m);
    }
    return p;
  }
  // Takes the party-list request and answers it.
  void AnswerPartyList(std::initializer_list<std::shared_ptr<VORN::NetPacket::sNetPartyListInfoT>> parties) {
    // Each call takes one request from the scripted server, so it has to match one real request by
    // the lobby; a set-up during the cool-down sends none. The fatal checks leave this helper
    // alone, and the calling test goes on after a failure.
    const auto asked = net().Expect<C2S::sNetSend_InstancePartyListT>(uint16_t(Send::InstancePartyList));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->InstanceIdx, 1001);
    EXPECT_EQ(asked->Difficulty, eNetMapDifficulty::NORMAL);
    C2S::sNetRecv_InstancePartyListT reply;
    for (const auto& p : parties) reply.List.push_back(p);
    net().Reply(uint16_t(Recv::InstancePartyList), reply);
  }
  // Reads the arguments handed to the list and not its cells, so a party counts even when its row
  // is scrolled out of view. Rows whose first argument is missing or of another type are left out.
  static std::vector<uint64_t> Rows(VORN::UIEntry_DungeonLobby& lobby) {
    std::vector<uint64_t> out;
    for (const auto& row : lobby._partyList->ItemSetupArgList()) {
      std::shared_ptr<VORN::InstancePartyListInfo> p;
      if (!row.empty() && row[0].TryGet(p) && p) out.push_back(p->PartyId);
    }
    return out;
  }
  // Finds the drawn cell of a party, the counterpart of Rows() for checks on labels and buttons.
  // Hidden cells are passed over even if their _arg still matches. The answer is null when the
  // party has no visible cell, so frames must have run since the list was filled.
  static VORN::UISlot_DungeonPartyListItem* Row(VORN::UIEntry_DungeonLobby& lobby, uint64_t id) {
    for (auto* cell : lobby._partyList->gameObject()->GetComponentsInChildren<VORN::UISlot_DungeonPartyListItem>())
      if (Shown(cell) && cell->_arg && cell->_arg->PartyId == id) return cell;
    return nullptr;
  }
  // The confirmation's right button (the framework dialog's own layout is
  // not this screen's, so the press goes to the button itself).
  static bool Confirm() {
    VORN::UIPopup_Common* d = Dialog();
    if (!d || !Shown(d->BtnConfirm())) return false;
    // Lets the gap between two clicks pass before the press, since the click that raised the
    // dialog has only just happened. The Tick after the press runs one frame, so the effects can
    // be looked at when this returns.
    Advance(kClickGap);
    engine::UITestDriver::Press(d->BtnConfirm()->gameObject());
    Tick();
    return true;
  }
};

TEST_F(screens_dungeon_lobby, PartyListOrdersFiltersAndAnswersJoins) {
  Tickets(2);
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  // The three parties separate the rules: 5 is sent first but is EASY, 4 matches the shown NORMAL,
  // and 6 matches as well but is private. The expected {4, 5} needs both the reordering and the
  // filter.
  AnswerPartyList({Party(5, eNetMapDifficulty::EASY, 2), Party(4, eNetMapDifficulty::NORMAL, 3),
                   Party(6, eNetMapDifficulty::NORMAL, 1, true)});
  Tick(3);
  EXPECT_EQ(Rows(lobby), (std::vector<uint64_t>{4, 5})) << "the shown difficulty first; a private party stays out";
  VORN::UISlot_DungeonPartyListItem* full = Row(lobby, 4);
  VORN::UISlot_DungeonPartyListItem* open = Row(lobby, 5);
  ASSERT_TRUE(full && open);
  EXPECT_EQ(Text(full->_count.Get()), "3/3");
  // Party 4 has three of three members. With two tickets in hand nothing else stands against
  // joining, so the reason is PARTY_IS_FULL, and the row swaps its join button for the disabled
  // mark.
  EXPECT_EQ(full->isJoinResultType, eNetResultType::PARTY_IS_FULL);
  EXPECT_TRUE(Shown(full->_disabled.Get()));
  EXPECT_FALSE(Shown(full->_joinBtn.Get()));
  EXPECT_EQ(Text(open->_count.Get()), "2/3");
  EXPECT_TRUE(Shown(open->_joinBtn.Get()));
  EXPECT_TRUE(Shown(open->_slots[2].Get())) << "an empty seat below the maximum";
  EXPECT_FALSE(Shown(open->_slots[3].Get())) << "no fourth seat in a party of three";
  EXPECT_EQ(Text(open->_slots[0]->_level.Get()), "LV.11") << "the leader sits first";
  EXPECT_EQ(Text(open->_challenge.Get()), "UI_DUNGEON_PARTYDUNGEON_LEVEL_EASY");

  // The cool-down: three seconds on, a new set-up asks nothing and counts 7.
  Advance(3.0f);
  // The refresh cool-down lasts ten seconds from the first request: 10 - 3 leaves 7. Setting the
  // same dungeon up again inside that time must neither send a request nor restart the count, and
  // a request sent here would still be waiting at the end of the test.
  p->SelectedDungeonIndex(VORN::eBountyHuterModeType::NONE, 1001, eNetMapDifficulty::NORMAL);
  Tick();
  EXPECT_EQ(Text(lobby._txtReflashCount.Get()), "7");
  EXPECT_TRUE(Shown(lobby._goReflashRotateCount.Get()));
  EXPECT_FALSE(lobby._partyListReflashBtn->interactable());
  EXPECT_EQ(Rows(lobby), (std::vector<uint64_t>{4, 5})) << "the kept list shows at once";
  // Joining short of the recommended power asks first.
  ASSERT_TRUE(Click(open->_joinBtn.Get()));
  ASSERT_TRUE(Dialog());
  // The expected text is the string's key followed by its arguments, parted by bars. No hero has
  // been set up, so the player's power is 0 against 10,000 and the question comes up; the join
  // message goes out after the confirmation.
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_DUNGEON_POWER_LACK_TEXT|10,000");
  ASSERT_TRUE(Confirm());
  const auto join = net().Expect<C2S::sNetSend_PartyJoinT>(uint16_t(Send::PartyJoin));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->PartyId, 5u);

  // 3 and 7.5 seconds make 10.5, past the ten of the cool-down. The counter goes away, the button
  // works again, and its click sends a fresh request, whose answer replaces the kept list: party 4
  // is gone afterwards.
  Advance(7.5f);
  EXPECT_TRUE(lobby._partyListReflashBtn->interactable());
  EXPECT_FALSE(Shown(lobby._txtReflashCount.Get()));
  ASSERT_TRUE(Click(lobby._partyListReflashBtn.Get()));
  AnswerPartyList({Party(5, eNetMapDifficulty::EASY, 2)});
  Tick(3);
  EXPECT_EQ(Rows(lobby), (std::vector<uint64_t>{5}));
  // One list request per AnswerPartyList and one join have been taken, so an extra request from
  // the set-up during the cool-down would be found here.
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_lobby, CreateAndMatchingSendWhatTheLobbyShows) {
  Tickets(1);
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  AnswerPartyList({});
  EXPECT_TRUE(Shown(lobby._partyCreateBtn.Get()));
  EXPECT_FALSE(Shown(lobby._partyRegisterBtn.Get()));
  EXPECT_TRUE(lobby._partyCreateBtn->interactable());
  // The power is 0, a ratio of 0 to the recommended 10,000, which is why the label uses the
  // VERY_HARD colour with the value 0 as its argument.
  EXPECT_EQ(Text(lobby._info->_StatusPower.Get()), "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_VERY_HARD_COLOR|0");
  EXPECT_EQ(Text(lobby._info->_RecommendPower.Get()), "10,000");

  // Private chosen before a party exists goes into the next party.
  lobby._secretTgl->SetIsOn(true);
  ASSERT_TRUE(Click(lobby._partyCreateBtn.Get()));
  ASSERT_TRUE(Dialog());
  // The question repeats what will be sent: the difficulty's name, the recommended power and the
  // private label. The label is there because the toggle was set before the click.
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()),
            "UI_POPUP_DUNGEON_CREATE_PARTY_POWER_LACK_TEXT|UI_DUNGEON_PARTYDUNGEON_LEVEL_NORMAL|10,000|UI_DUNGEON_PRIVATE_PARTY");
  ASSERT_TRUE(Confirm());
  const auto create = net().Expect<C2S::sNetSend_PartyCreateT>(uint16_t(Send::PartyCreate));
  ASSERT_TRUE(create);
  // The choices on screen supply the dungeon, the difficulty and IsPrivate. The join type, the
  // invite type and the level range 0 to 200 are values the lobby fills in without asking.
  EXPECT_EQ(create->PartyType, VORN::eNetPartyType::INSTANCE);
  EXPECT_EQ(create->JoinType, VORN::eNetPartyJoinType::AUTO);
  EXPECT_EQ(create->InviteType, VORN::eNetPartyInviteType::EVERYONE);
  EXPECT_EQ(create->InstanceIdx, 1001);
  EXPECT_EQ(create->Difficulty, eNetMapDifficulty::NORMAL);
  EXPECT_TRUE(create->IsPrivate);
  EXPECT_EQ(create->LevelMin, 0);
  EXPECT_EQ(create->LevelMax, 200);

  // The server has not answered the creation, so the player still has no party and quick matching
  // stays available. It asks its own question first, hence the second Confirm().
  ASSERT_TRUE(Click(lobby._partyMatchingBtn.Get()));
  ASSERT_TRUE(Confirm());
  const auto matching =
      net().Expect<C2S::sNetSend_NtfyInstanceQuickMatchingT>(uint16_t(Send::NtfyInstanceQuickMatching));
  ASSERT_TRUE(matching);
  EXPECT_EQ(matching->InstanceIdx, 1001);
  EXPECT_EQ(matching->Difficulty, eNetMapDifficulty::NORMAL);
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_lobby, WithoutATicketCreateIsRefusedAndMatchingSaysWhy) {
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  // One member of three leaves seats free, so the row's refusal can't come from a full party. It
  // has to be the missing ticket, INSTANCE_CHECK_NO_ITEM.
  AnswerPartyList({Party(5, eNetMapDifficulty::EASY, 1)});
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PARTYDUNGEON_NO_TICKET_SOLO") << "said at once";
  EXPECT_FALSE(lobby._partyCreateBtn->interactable());
  VORN::UISlot_DungeonPartyListItem* row = Row(lobby, 5);
  ASSERT_TRUE(row);
  EXPECT_TRUE(Shown(row->_disabled.Get()));
  EXPECT_EQ(row->isJoinResultType, eNetResultType::INSTANCE_CHECK_NO_ITEM);
  // The same message was already shown when the lobby opened. Without emptying the history the
  // check after the click could pass on that old entry.
  VORN::UISystem_MessagePanel::ShownHistory().clear();
  // Matching stays clickable without a ticket, unlike create, so that it can say why. It stops
  // before the question and before a request, which the last two checks confirm.
  ASSERT_TRUE(Click(lobby._partyMatchingBtn.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PARTYDUNGEON_NO_TICKET_SOLO");
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_lobby, AMemberCannotChangePrivacyAndTheToggleSnapsBack) {
  Tickets(1);
  C2S::sNetRecv_NtfyPartyCreateT push;
  push.Result = eNetResultType::SUCCESS;
  push.PartyInfo = std::make_shared<VORN::NetPacket::sNetPartyInfoT>();
  push.PartyInfo->PartyId = 77;
  // 999 is not the player's own id, which makes the player a plain member. The push comes before
  // the lobby opens, so the buttons are chosen with the party already known.
  push.PartyInfo->LeaderUid = 999;
  push.PartyInfo->MaxMemberCount = 4;
  push.PartyInfo->Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  // A NORMAL party is a field party and not yet a dungeon's. The lobby therefore treats the member
  // much like a player without a party, except that matching and privacy are the leader's to
  // decide.
  push.PartyInfo->Option->Type = VORN::eNetPartyType::NORMAL;
  net().Push(uint16_t(Recv::NtfyPartyCreate), push);
  ASSERT_TRUE(dm->PartyData().HasParty());
  ASSERT_FALSE(dm->PartyData().IsLeader());
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  AnswerPartyList({});
  EXPECT_TRUE(Shown(lobby._partyCreateBtn.Get())) << "a member sees create, not register";
  EXPECT_FALSE(Shown(lobby._partyRegisterBtn.Get()));
  // Setting the toggle runs the lobby's handler within the call, and the handler puts it back for
  // a member. It has to be off again right away, with no frame in between, and no privacy message
  // may reach the server.
  lobby._secretTgl->SetIsOn(true);
  EXPECT_FALSE(lobby._secretTgl->isOn());
  ASSERT_TRUE(Click(lobby._partyMatchingBtn.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PARTYDUNGEON_NOT_PARTY_LEADER");
  net().ExpectNothingMore();
}

// The preview and the popup read the same drop groups by different rules, so their counts differ
// on purpose: the major reward shows one icon in the preview but two rows in the popup. The party
// list request stays unanswered, as the info panel doesn't depend on it.
TEST_F(screens_dungeon_lobby, RewardRowsPreviewSixColumnsAndThePopupListsAll) {
  Tickets(1);
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIDungeonInfo& info = *p->_dungeonLobby->_info;
  std::vector<size_t> shown;
  for (size_t i = 0; i < info._rewardItems.size(); ++i)
    if (Shown(info._rewardItems[i].Get())) shown.push_back(i);
  EXPECT_EQ(shown.size(), 2u) << "the piece is left out of the preview";
  size_t major = 0;
  for (auto& icon : info._rareRewardItems) major += Shown(icon.Get());
  EXPECT_EQ(major, 1u) << "one shown item, and the tenth column is not previewed";

  // Two drop groups are merged into one list of item ids. The result has four entries, with 13
  // ahead of the 7000s, so the order isn't by id: 7002 stands before 7001.
  EXPECT_EQ(VORN::DungeonDropItems({300, 301}), (std::vector<int64_t>{13, 7002, 7001, 7004}))
      << "the shared item once, no piece, by grade then name";
  ASSERT_TRUE(Click(info._rareRewardDetailBtn.Get()));
  auto* drop = VORN::UIManager::GetWindow<VORN::UIPopup_DungeonDrop>();
  ASSERT_TRUE(drop && IsOpen<VORN::UIPopup_DungeonDrop>());
  EXPECT_EQ(Text(drop->_title.Get()), "UI_DUNGEON_PARTYDUNGEON_MAJOR_REWARD");
  std::vector<std::pair<int64_t, int32_t>> rows;
  // The fallbacks differ from real values: a row without its second argument would give -1 and not
  // the expected 1, so a missing argument fails the comparison.
  for (const auto& row : drop->_list->ItemSetupArgList())
    rows.emplace_back(row[0].GetOr<int64_t>(0), row[1].GetOr<int32_t>(-1));
  EXPECT_EQ(rows, (std::vector<std::pair<int64_t, int32_t>>{{7001, 1}, {7004, 1}}))
      << "the tenth column counts in the popup";
  ASSERT_TRUE(Click(drop->_closeBtn.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_DungeonDrop>());
}

TEST_F(screens_dungeon_lobby, DropNamesOfOneGradeFollowTheDevicesCollation) {
  // "Zircon", "Öga", "Oak" and "oak", one grade: case is a last resort, and where
  // an accented letter goes depends on the language.
  const struct {
    const char* locale;
    std::vector<int64_t> order;
  } cases[] = {{"en_US", {7007, 7008, 7006, 7005}}, {"sv_SE", {7007, 7008, 7005, 7006}}};
  // Item 7006 is the one that moves. English sorts an accented O with the plain letter, which puts
  // it before 7005; Swedish places that letter after Z, so 7005 comes first. The items with equal
  // letters apart from case stay together in both.
  for (const auto& c : cases) EXPECT_EQ(VORN::DungeonDropItems({302}, c.locale), c.order) << c.locale;

  // The popup, as a lobby opens it, in the device's culture.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale device = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("sv_SE"), status);
  // The default locale belongs to the whole process. Putting it back in a destructor covers the
  // early return of the ASSERT below as well, so later tests don't run with Swedish sorting.
  struct Restore {
    icu::Locale device;
    ~Restore() {
      UErrorCode s = U_ZERO_ERROR;
      icu::Locale::setDefault(device, s);
    }
  } restore{device};
  auto* drop = Open<VORN::UIPopup_DungeonDrop>(
      engine::AnyList{VORN::UIPopup_DungeonDrop::REWARD_DROP_TYPE::BASIC, std::vector<int64_t>{302}});
  ASSERT_TRUE(drop);
  std::vector<int64_t> rows;
  for (const auto& row : drop->_list->ItemSetupArgList()) rows.push_back(row[0].GetOr<int64_t>(0));
  // The same order as DungeonDropItems gives for sv_SE, but no locale was passed this time: the
  // popup took it from the process default.
  EXPECT_EQ(rows, (std::vector<int64_t>{7007, 7008, 7005, 7006}));
}

TEST_F(screens_dungeon_lobby, DifficultyTabsLockUnclearedStagesAndRetargetTheLobby) {
  Tickets(1);
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  VORN::UIDungeonInfo& info = *lobby._info;
  AnswerPartyList({});
  std::vector<std::string> tabs;
  for (size_t i = 0; i < info._DifficultyTgl.size(); ++i)
    if (Shown(info._DifficultyTgl[i].Get())) tabs.push_back(Text(info._DifficultyTglText[i].Get()));
  // Tab positions follow the difficulty: 0 is EASY, 1 NORMAL and 2 HARD. The indexes into the
  // toggles, lock images and texts below rely on that.
  EXPECT_EQ(tabs.size(), 3u) << "three difficulties, the fourth tab hidden";
  EXPECT_TRUE(info._DifficultyTgl[1]->isOn()) << "the shown NORMAL";
  EXPECT_FALSE(info._DifficultyTgl[0]->isOn());
  EXPECT_TRUE(Shown(info._difficultyLockImage[2].Get())) << "HARD without NORMAL cleared";
  EXPECT_FALSE(Shown(info._difficultyLockImage[0].Get()));
  // NORMAL is open although no clear has been pushed, so the lock seen here concerns HARD alone.
  EXPECT_FALSE(Shown(info._difficultyLockImage[1].Get()));
  EXPECT_FALSE(Shown(info._DifficultyBtn.Get())) << "only a dungeon party's leader moves the party";

  // The boss's skills: the enabled one and the hidden one, never a disabled one.
  std::vector<int64_t> skills;
  for (const auto& row : lobby._bossSkillList->ItemSetupArgList()) {
    std::shared_ptr<VORN::tbl::cBossSkillViewTable_Record> r;
    if (!row.empty() && row[0].TryGet(r) && r) skills.push_back(r->SKILL_INDEX);
  }
  EXPECT_EQ(skills, (std::vector<int64_t>{555, 556}));

  // A tab switches the lobby's dungeon and the screen's selection.
  ASSERT_TRUE(Click(info._DifficultyTgl[2].Get()));
  EXPECT_EQ(p->Difficulty(), eNetMapDifficulty::HARD);
  EXPECT_EQ(lobby.table()->DIFFICULTY_TYPE, eNetMapDifficulty::HARD);
  EXPECT_EQ(Text(info._RecommendPower.Get()), "20,000");
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PARTYDUNGEON_NOT_CLEAR_BEFORESTAGE_SOLO");
  EXPECT_FALSE(lobby._partyCreateBtn->interactable());

  // NORMAL cleared: HARD opens.
  C2S::sNetRecv_NtfyInstanceClearListT cleared;
  auto entry = std::make_shared<VORN::NetPacket::sNetInstanceClearInfoT>();
  entry->InstanceIdx = 1001;
  entry->Difficulty = eNetMapDifficulty::NORMAL;
  cleared.List.push_back(entry);
  net().Push(uint16_t(Recv::NtfyInstanceClearList), cleared);
  // HARD is already the chosen tab. Going to NORMAL and back sets the lobby up for HARD once more,
  // now with the clear on record, before the lock and the button are read.
  ASSERT_TRUE(Click(info._DifficultyTgl[1].Get()));
  ASSERT_TRUE(Click(info._DifficultyTgl[2].Get()));
  EXPECT_FALSE(Shown(info._difficultyLockImage[2].Get()));
  EXPECT_TRUE(lobby._partyCreateBtn->interactable());
}

TEST_F(screens_dungeon_lobby, ALeaderRegistersTheFieldPartyAndCancelsIt) {
  Tickets(1);
  C2S::sNetRecv_NtfyPartyCreateT push;
  push.Result = eNetResultType::SUCCESS;
  push.PartyInfo = std::make_shared<VORN::NetPacket::sNetPartyInfoT>();
  push.PartyInfo->PartyId = 78;
  // With kFamilyUid as leader the player leads the party, the one difference from the member's
  // test that turns create into register.
  push.PartyInfo->LeaderUid = kFamilyUid;
  push.PartyInfo->MaxMemberCount = 4;
  push.PartyInfo->Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  push.PartyInfo->Option->Type = VORN::eNetPartyType::NORMAL;
  net().Push(uint16_t(Recv::NtfyPartyCreate), push);
  ASSERT_TRUE(dm->PartyData().IsLeader());
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  AnswerPartyList({});
  EXPECT_FALSE(Shown(lobby._partyCreateBtn.Get()));
  EXPECT_TRUE(Shown(lobby._partyRegisterBtn.Get()));
  EXPECT_FALSE(Shown(lobby._partyCancelBtn.Get()));
  ASSERT_TRUE(Click(lobby._partyRegisterBtn.Get()));
  ASSERT_TRUE(Confirm());
  // The extra frames let the dialog finish closing, so the null check that follows is about the
  // answer and not about a closing animation.
  Tick(5);
  EXPECT_EQ(Dialog(), nullptr) << "the answer closes the question";
  const auto registered = net().Expect<C2S::sNetSend_PartyChangeInstanceT>(uint16_t(Send::PartyChangeInstance));
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->PartyType, VORN::eNetPartyType::INSTANCE);
  EXPECT_EQ(registered->InstanceIdx, 1001);
  EXPECT_EQ(registered->Difficulty, eNetMapDifficulty::NORMAL);

  // The server turns the party into the dungeon's; the screen follows.
  C2S::sNetRecv_NtfyPartyChangeInstanceT changed;
  changed.PartyType = VORN::eNetPartyType::INSTANCE;
  changed.InstanceIdx = 1001;
  changed.Difficulty = eNetMapDifficulty::NORMAL;
  net().Push(uint16_t(Recv::NtfyPartyChangeInstance), changed);
  Tick(3);
  ASSERT_TRUE(dm->PartyData().IsDungeonParty());
  EXPECT_TRUE(Shown(p->_dungeonLobby.Get()));
  EXPECT_TRUE(Shown(lobby._partyCancelBtn.Get()));
  EXPECT_FALSE(Shown(lobby._partyRegisterBtn.Get()));
  EXPECT_TRUE(Shown(lobby._info->_SelcedDifficulty[1].Get())) << "the party's difficulty is marked";
  ASSERT_TRUE(Click(lobby._partyCancelBtn.Get()));
  EXPECT_EQ(Dialog(), nullptr) << "cancel asks nothing: " << (Dialog() ? Text(Dialog()->_txtContents.Get()) : "");
  const auto cancelled = net().Expect<C2S::sNetSend_PartyChangeInstanceT>(uint16_t(Send::PartyChangeInstance));
  ASSERT_TRUE(cancelled);
  // Cancelling uses the same message as registering, with the type back to NORMAL, instance 0 and
  // difficulty NONE. A maintainer who adds a field to one use has to think of the other.
  EXPECT_EQ(cancelled->PartyType, VORN::eNetPartyType::NORMAL);
  EXPECT_EQ(cancelled->InstanceIdx, 0);
  EXPECT_EQ(cancelled->Difficulty, eNetMapDifficulty::NONE);
}

// A dungeon party's leader sees the move button on a difficulty other than
// the party's, is asked with the power the party lacks, and the answer moves
// the party there. The boss tab shows a revealed skill's name and text and
// covers a hidden one.
TEST_F(screens_dungeon_lobby, ALeaderMovesThePartysDifficultyAndTheBossTabShowsItsSkills) {
  // Registered strings come back in a different form from the others: the lack text is given with
  // 1 and shows its value in brackets, while the skill texts are given with 0 and show their bare
  // key.
  EchoStrings({"UI_POPUP_DUNGEON_LEVEL_CHANGE_POWER_LACK_TEXT"}, 1);
  EchoStrings({"UI_POPUP_DUNGEON_LEVEL_CHANGE_TEXT", "SKILL_555", "SKILL_555_DESC"}, 0);
  Tickets(1);
  C2S::sNetRecv_NtfyPartyCreateT push;
  push.Result = eNetResultType::SUCCESS;
  push.PartyInfo = std::make_shared<VORN::NetPacket::sNetPartyInfoT>();
  push.PartyInfo->PartyId = 78;
  push.PartyInfo->LeaderUid = kFamilyUid;
  push.PartyInfo->MaxMemberCount = 4;
  push.PartyInfo->Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  push.PartyInfo->Option->Type = VORN::eNetPartyType::NORMAL;
  net().Push(uint16_t(Recv::NtfyPartyCreate), push);
  // The party is created as a field party and then turned into the dungeon's by a second push, the
  // order the server uses after a registration. Both arrive before the screen opens, so it starts
  // on the party's NORMAL.
  C2S::sNetRecv_NtfyPartyChangeInstanceT changed;
  changed.PartyType = VORN::eNetPartyType::INSTANCE;
  changed.InstanceIdx = 1001;
  changed.Difficulty = eNetMapDifficulty::NORMAL;
  net().Push(uint16_t(Recv::NtfyPartyChangeInstance), changed);
  ASSERT_TRUE(dm->PartyData().IsLeader() && dm->PartyData().IsDungeonParty());
  VORN::UIPanel_Dungeon* p = OpenLobby();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonLobby& lobby = *p->_dungeonLobby;
  VORN::UIDungeonInfo& info = *lobby._info;
  AnswerPartyList({});
  EXPECT_FALSE(Shown(info._DifficultyBtn.Get())) << "the party's own difficulty";
  ASSERT_TRUE(Click(info._DifficultyTgl[0].Get()));
  ASSERT_TRUE(Shown(info._DifficultyBtn.Get())) << "EASY is not the party's";
  ASSERT_TRUE(Click(info._DifficultyBtn.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_DUNGEON_LEVEL_CHANGE_POWER_LACK_TEXT[10,000]")
      << "10,000 recommended, no power of the player's own";
  ASSERT_TRUE(Confirm());
  const auto moved = net().Expect<C2S::sNetSend_PartyChangeInstanceT>(uint16_t(Send::PartyChangeInstance));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->PartyType, VORN::eNetPartyType::INSTANCE);
  EXPECT_EQ(moved->InstanceIdx, 1001);
  EXPECT_EQ(moved->Difficulty, eNetMapDifficulty::EASY);
  // No push has answered the move, so the party is still on NORMAL. Returning to that tab hides
  // the button again, which shows that it compares with the party's state and not with the last
  // request.
  ASSERT_TRUE(Click(info._DifficultyTgl[1].Get()));
  EXPECT_FALSE(Shown(info._DifficultyBtn.Get())) << "back on the party's difficulty";

  ASSERT_TRUE(Click(lobby._bossInfoTgl.Get()));
  Tick(2);
  // The cover, the texts and the picture live on the drawn cells, so this needs cells and frames
  // and not the list's arguments. Keying them by skill index keeps the checks free of the row
  // order, and the count of two must hold before the entries are used.
  std::map<int64_t, VORN::UIDungeonBossSkillItem*> rows;
  for (auto* cell : lobby._bossSkillList->gameObject()->GetComponentsInChildren<VORN::UIDungeonBossSkillItem>())
    if (Shown(cell) && cell->_arg) rows[cell->_arg->SKILL_INDEX] = cell;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(Shown(rows[555]->_hiden.Get()));
  EXPECT_EQ(Text(rows[555]->_title.Get()), "SKILL_555");
  EXPECT_EQ(Text(rows[555]->_desc.Get()), "SKILL_555_DESC");
  EXPECT_FALSE(Shown(rows[555]->_screenshot.Get())) << "no picture named";
  EXPECT_TRUE(Shown(rows[556]->_hiden.Get())) << "a hidden skill is covered";
}

}  // namespace
}  // namespace screentest
