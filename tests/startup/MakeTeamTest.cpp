// The make-team screen over three owned heroes bound to the team from the
// barrack information: the swap of a hero that already stands elsewhere, the
// dead-hero and leader rules, dragging onto a slot or the list, and leaving
// (the team sent, or not when every bound hero is dead).
#include "BarrackTestSupport.h"

#include "engine/TextAsset.h"
#include "messages/c2s/Barrack_records.h"
#include "startup/UIPanel_BarrackMain.h"
#include "startup/UIPanel_BarrackMakeTeam_New.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"

namespace {

using namespace barracktest;
using VORN::UIPanel_BarrackMakeTeam_New;
using VORN::UISlot_MakeTeamEntry_New;
using Strings = std::vector<std::string>;
using Uids = std::vector<uint64_t>;
using TM = VORN::TableManager;

// The uids are consecutive because SetUp turns each into a table index by its distance from A: A
// gives 100, B 101 and C 102. In the tests a uid of 0 stands for an empty slot.
constexpr uint64_t A = 7000001, B = 7000002, C = 7000003;

// Gives the client three owned heroes and records four kinds of event as short strings in heard.
// The tests drive the panel through its buttons, then compare what the slots show (Shown) with
// what the data object holds (Bound) and with the order of the events.
class MakeTeamTest : public BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    // Family levels 5 and 10 are the conditions in these rows. Team passes level 10 unless told
    // otherwise, which meets both, so a test sees locked slots when it asks for a lower level.
    LoadRows(TM::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":17,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":5},
      {"CONTENTS_INDEX":20,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":10}])");
    // Heroes the lists show (view type VIEW).
    LoadRows(TM::characterBasicTable(), R"([
      {"CHARACTER_INDEX":100,"CHARACTER_NAME_STRKEY":"HERO_100","CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1},
      {"CHARACTER_INDEX":101,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1},{"CHARACTER_INDEX":102,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1}])");
    // A hero is entered twice, by uid in the owned heroes and by index in the index list. The
    // index must match a row of the basic table loaded above.
    for (uint64_t uid : {A, B, C}) {
      const int64_t index = 100 + static_cast<int64_t>(uid - A);
      data->HaveCharacterDatas().Add(uid, VORN::cCharacterData::Make(uid, 3, index));
      data->HaveCharacterIndexs().push_back(index);
    }
    // All four types write to the same list, so a test can check the order across types and not
    // just that each event came. The type is captured by value because the loop variable is gone
    // when the handler runs.
    for (auto type : {VORN::eEventType::BARRACK_TEAMSETTING_TEAM_SLOT_CLICK, VORN::eEventType::PARTY_REFRESH_SLOT,
                      VORN::eEventType::BARRACK_TEAMSETTING_SELECT_CHAR, VORN::eEventType::BARRACK_CAMERA_CHANGE}) {
      subscriptions.push_back(VORN::EventManager::OnEventAsObservable(type).Subscribe(
          [this, type](const VORN::EventManager::Record& r) { heard.push_back(Describe(type, r)); }));
    }
  }
  void TearDown() override {
    // The handlers hold this and write to heard, so they are dropped before the base fixture tears
    // down what could still raise events.
    for (auto& s : subscriptions) s.Dispose();
    BarrackTest::TearDown();
  }
  // Turns a record into one comparable string, such as "SLOT 2 7000001" for hero A put in the
  // third slot. A missing hero prints as 0, so "PICK 0" means the selection was cleared. The casts
  // are unchecked: the case must name the record type that the event really carries, and a type
  // without its own case reads "REFRESH".
  static std::string Describe(VORN::eEventType type, const VORN::EventManager::Record& r) {
    auto uid = [](const std::shared_ptr<VORN::cCharacterData>& h) { return std::to_string(h ? h->Uid() : 0); };
    switch (type) {
      case VORN::eEventType::BARRACK_TEAMSETTING_TEAM_SLOT_CLICK: {
        auto e = std::static_pointer_cast<VORN::cBarrackCharacterSlotClick>(r);
        return "SLOT " + std::to_string(e->slotIdx) + " " + uid(e->data);
      }
      case VORN::eEventType::BARRACK_TEAMSETTING_SELECT_CHAR:
        return "PICK " + uid(std::static_pointer_cast<VORN::cBarrackCharacter>(r)->data);
      case VORN::eEventType::BARRACK_CAMERA_CHANGE:
        return "CAMERA " + std::static_pointer_cast<VORN::cBarrackChangeCamera>(r)->_cameraName;
      default:
        return "REFRESH";
    }
  }
  // The team as the barrack information gives it; slot 1 leads.
  void Team(Uids uids, std::array<bool, 3> dead = {}, int16_t familyLevel = 10) {
    // The team goes in through the handler of the received record, so the bound heroes, the dead
    // flags and the family level change together in one call.
    VORN::NetPacket::C2S::sNetRecv_BarrackInfoT info;
    info.Result = VORN::eNetResultType::SUCCESS;
    info.FamilyLevel = familyLevel;
    // The leader is the hero at index 1, the second slot, so that uid is sent twice: as the leader
    // and as Slot2CharUid. Tests that need a leader must not pass 0 there.
    info.LeaderCharUid = uids[1];
    info.Slot1CharUid = uids[0];
    info.Slot2CharUid = uids[1];
    info.Slot3CharUid = uids[2];
    info.Slot1IsDead = dead[0];
    info.Slot2IsDead = dead[1];
    info.Slot3IsDead = dead[2];
    data->RecvPkt_BarrackInfo(info);
  }
  // Opens the screen and then forgets the messages and events that opening raised, so a test's
  // expectations start at its own first action. The check here does not stop the test on null.
  UIPanel_BarrackMakeTeam_New* Panel() {
    auto* panel = VORN::UIDriver::OpenWindow<UIPanel_BarrackMakeTeam_New>();
    EXPECT_NE(panel, nullptr);
    popups->messages.clear();
    heard.clear();
    return panel;
  }
  // Lets time pass before a press: a quarter of a second on the runner when one is there,
  // otherwise twelve frames.
  void Pause() {
    if (runner) {
      runner->RunFor(0.25);
    } else {
      Tick(12);
    }
  }
  // Selects a hero by pressing its cell in the list, so the hero must have a cell there. The
  // assertion leaves this helper but not the test, which would go on without a pick.
  void Pick(UIPanel_BarrackMakeTeam_New* p, uint64_t uid) {
    auto* cell = p->_characterList->CellOf(uid);
    ASSERT_NE(cell, nullptr) << uid;
    Pause();
    engine::UITestDriver::Press(cell->_btnSelected->gameObject());
  }
  // Presses btnEmpty whether or not the slot holds a hero; with a hero picked, this is the request
  // to place it. Slots count from 0.
  void PressSlot(UIPanel_BarrackMakeTeam_New* p, int slot) {
    Pause();
    engine::UITestDriver::Press(p->_slotTeamEntrys[static_cast<size_t>(slot)]->btnEmpty->gameObject());
  }
  void CutOff(UIPanel_BarrackMakeTeam_New* p, int slot) {
    Pause();
    engine::UITestDriver::Press(p->_slotTeamEntrys[static_cast<size_t>(slot)]->_btnCutOff->gameObject());
  }
  // The uids on the screen, slot by slot, with 0 for an entry that has no hero.
  static Uids Shown(UIPanel_BarrackMakeTeam_New* p) {
    Uids out;
    for (const auto& s : p->_slotTeamEntrys) out.push_back(s->CharData() ? s->CharData()->Uid() : 0);
    return out;
  }
  // The uids the data object holds for the team. Comparing them with Shown tells whether a change
  // on the screen also reached the data.
  Uids Bound() const {
    Uids out;
    for (const auto& s : data->UserPawnDatas()) out.push_back(s->CharUid());
    return out;
  }
  // Hands over the events and leaves heard empty, so the next comparison covers just what follows.
  Strings TakeHeard() {
    Strings out;
    out.swap(heard);
    return out;
  }

  std::vector<rx::Disposable> subscriptions;
  Strings heard;
};

// In the first case A is picked from slot 0 and placed on slot 2, where C stands: C goes to slot 0
// first, then A to slot 2, then come the refresh and the cleared pick. In the second case slot 2
// is empty, so slot 0 receives 0 and ends up empty by the same steps.
TEST_F(MakeTeamTest, AHeroFromAnotherSlotSwapsWithTheTargetsHero) {
  const struct {
    Uids before;
    Uids after;
    Strings events;
  } cases[] = {
      {{A, B, C}, {C, B, A}, {"PICK 7000001", "SLOT 0 7000003", "SLOT 2 7000001", "REFRESH", "PICK 0"}},
      {{A, B, 0}, {0, B, A}, {"PICK 7000001", "SLOT 0 0", "SLOT 2 7000001", "REFRESH", "PICK 0"}},
  };
  for (const auto& c : cases) {
    // The third uid tells the two cases apart in a failure message: 7000003 or 0.
    SCOPED_TRACE(c.before[2]);
    Team(c.before);
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel), c.before);
    Pick(panel, A);
    EXPECT_EQ(panel->selectedChar()->Uid(), A);
    PressSlot(panel, 2);
    EXPECT_EQ(Shown(panel), c.after);
    // The panel is still open here, so the placing itself writes the team and does not wait for
    // the screen to close.
    EXPECT_EQ(Bound(), c.after) << "bound at once";
    EXPECT_EQ(TakeHeard(), c.events);
    EXPECT_EQ(panel->selectedChar(), nullptr);
    EXPECT_EQ(panel->_characterList->SelectedCharData(), nullptr) << "the list's pick is cleared";
    // The window is closed and a few frames run so that the next case opens it again over its own
    // team.
    VORN::UIManager::CloseWindow<UIPanel_BarrackMakeTeam_New>(false);
    Tick(3);
  }
}

// The dead hero A is tried as the target of a placing, as the hero to place, and as the hero to
// take out. Each try gives the same message and leaves the team as it was.
TEST_F(MakeTeamTest, ADeadHeroIsNeitherReplacedMovedNorTakenOut) {
  Team({A, B, C}, {true, false, false});
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  auto* dead = panel->_slotTeamEntrys[0].Get();
  EXPECT_TRUE(dead->_imgDead->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_slotTeamEntrys[1]->_imgDead->gameObject()->activeSelf());

  // Onto the dead hero: refused, and the pick stays for another slot.
  Pick(panel, C);
  PressSlot(panel, 0);
  EXPECT_EQ(popups->messages, Strings{"ERRMSG_NOT_HERO_CHANGE"});
  ASSERT_NE(panel->selectedChar(), nullptr);
  EXPECT_EQ(panel->selectedChar()->Uid(), C);
  // No new pick is made: C is still selected after the refusal. C stands in slot 2 and B in slot
  // 1, so the two swap and {A, B, C} becomes {A, C, B}.
  PressSlot(panel, 1);
  EXPECT_EQ(Shown(panel), (Uids{A, C, B}));

  // The dead hero into another slot: refused.
  popups->messages.clear();
  Pick(panel, A);
  // The target holds a living hero this time, so the refusal comes from the picked hero being
  // dead.
  PressSlot(panel, 2);
  EXPECT_EQ(popups->messages, Strings{"ERRMSG_NOT_HERO_CHANGE"});
  EXPECT_EQ(Shown(panel), (Uids{A, C, B}));

  // Taken out: refused, the button stays.
  popups->messages.clear();
  CutOff(panel, 0);
  EXPECT_EQ(popups->messages, Strings{"ERRMSG_NOT_HERO_CHANGE"});
  EXPECT_TRUE(dead->_btnCutOff->gameObject()->activeSelf());
  EXPECT_EQ(Bound(), (Uids{A, C, B}));
}

// Follows the leader's slot from a refused removal, through being emptied by a move, to being
// filled again and sent. The connection is needed because leaving the screen makes a request.
TEST_F(MakeTeamTest, TheLeadersSlotIsNeverEmptiedNorLeftEmpty) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  Team({A, B, C});
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->_slotTeamEntrys[1]->_imgLeader->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_slotTeamEntrys[0]->_imgLeader->gameObject()->activeSelf());
  CutOff(panel, 1);
  EXPECT_EQ(popups->messages, Strings{"ERRMSG_NOT_EMPTY_LEADER_SLOT"}) << "although other slots hold heroes";
  EXPECT_EQ(Shown(panel), (Uids{A, B, C}));
  // A slot that does not lead may be emptied, and its take-out button goes with the hero.
  CutOff(panel, 0);
  EXPECT_EQ(Shown(panel), (Uids{0, B, C}));
  EXPECT_EQ(Bound(), (Uids{0, B, C}));
  EXPECT_FALSE(panel->_slotTeamEntrys[0]->_btnCutOff->gameObject()->activeSelf());
  // Two removals were tried but one event came: the refused one raised nothing.
  EXPECT_EQ(TakeHeard(), Strings{"SLOT 0 0"});

  // The leader's hero moved to an empty slot leaves the leader's slot empty:
  // neither the back button nor the back key leaves then.
  Pick(panel, B);
  PressSlot(panel, 0);
  EXPECT_EQ(Shown(panel), (Uids{B, 0, C}));
  popups->messages.clear();
  Pause();
  // The button and the back key are two ways out and each must be refused, hence two equal
  // messages below.
  VORN::UIDriver::Press(panel, "_btnBack");
  VORN::UIDriver::Back();
  Tick(3);
  EXPECT_EQ(popups->messages, (Strings{"ERRMSG_NOT_EMPTY_LEADER_SLOT", "ERRMSG_NOT_EMPTY_LEADER_SLOT"}));
  EXPECT_TRUE(panel->IsShow());
  EXPECT_TRUE(GameRequests().empty());

  // A was taken out of slot 0 earlier and stands nowhere, so placing it swaps nothing: {B, 0, C}
  // becomes {B, A, C} and the leader's slot is filled again.
  Pick(panel, A);
  PressSlot(panel, 1);
  TakeHeard();
  Pause();
  VORN::UIDriver::Press(panel, "_btnBack");
  // The camera event marks the end of leaving, which needs the server's answer, so the runner has
  // to go on until it is heard.
  auto outcome = runner->RunUntil([&] { return !heard.empty() && heard.back() == "CAMERA BARRACK_MAIN"; }, "the team");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_FALSE(panel->IsShow());
  EXPECT_EQ(GameRequests(), Strings{"CharacterSelect"});
  const auto sent = set->log().Entries("game");
  ASSERT_FALSE(sent.empty());
  // The leader sent is A, the hero now in the second slot, and not B, who led when the team was
  // received.
  EXPECT_NE(sent.back().fields.find("LeaderCharUid: 7000001, Slot1CharUid: 7000002, Slot2CharUid: 7000001, "
                                    "Slot3CharUid: 7000003"),
            std::string::npos)
      << sent.back().fields;
}

// The scenario answers the team request with a failure. The first part must not reach that answer,
// because no living hero is bound; the second part has one living hero, C, and runs into it.
TEST_F(MakeTeamTest, LeavingSendsNothingWhenEveryBoundHeroIsDeadAndARefusalSaysWhy) {
  Connect(Over("existing-family", R"({"game": {"CharacterSelect": [{"reply": {"Result": "FAIL"}}]}})"));
  Team({0, A, B}, {false, true, true});
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  VORN::UIManager::CloseWindow<UIPanel_BarrackMakeTeam_New>(false);
  // A second of running gives an unwanted request time to appear before the list is checked to be
  // empty.
  runner->RunFor(1);
  EXPECT_EQ(TakeHeard(), Strings{"CAMERA BARRACK_MAIN"});
  EXPECT_TRUE(GameRequests().empty()) << "no request for a team of the dead";

  Team({C, A, B}, {false, true, true});
  panel = Panel();
  VORN::UIManager::CloseWindow<UIPanel_BarrackMakeTeam_New>(false);
  // The back button being usable again is taken as the sign that the refusal has been handled.
  auto outcome = runner->RunUntil([&] { return panel->_btnBack->interactable(); }, "the refusal");
  ASSERT_TRUE(outcome) << outcome.failure;
  EXPECT_EQ(GameRequests(), Strings{"CharacterSelect"});
  ASSERT_FALSE(popups->messages.empty());
  // Searching backwards from position 0 can match just at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(popups->messages.back().rfind("ERRMSG_FAIL", 0), 0u) << popups->messages.back();
  EXPECT_TRUE(TakeHeard().empty()) << "the camera stays";
  EXPECT_EQ(Bound(), (Uids{C, A, B})) << "the local team stands until the next barrack information";
}

TEST_F(MakeTeamTest, ADropOnASlotPlacesTheDraggedHeroAndADropOnTheListDoesNot) {
  Team({A, B, 0});
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Gives a component a known place and a size of 100 by 100. The slots are set 200 apart and the
  // list 500 away from their row, so no two areas overlap and a pointer hits one target at most.
  auto place = [](engine::Component* c, float x, float y) {
    auto* rect = c->gameObject()->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({100, 100});
  };
  place(panel->_characterList.Get(), 0, 500);
  for (int i = 0; i < 3; ++i) place(panel->_slotTeamEntrys[static_cast<size_t>(i)].Get(), 200.0f * i, 0);
  // The drag takes its hero from the list's selection, which is set here directly instead of by
  // pressing a cell.
  panel->_characterList->SetSelectedChar(data->GetHaveCharacterData(C));
  engine::PointerEventData pointer;
  pointer.position = engine::UITestDriver::ScreenCenter(panel->_characterList->gameObject());
  panel->OnDrag_Char(pointer);
  EXPECT_TRUE(panel->_slotDragChar->gameObject()->activeSelf());
  EXPECT_EQ(panel->_slotDragChar->Uid(), C);
  panel->OnEndDrag_Char(pointer);
  EXPECT_FALSE(panel->_slotDragChar->gameObject()->activeSelf());
  EXPECT_EQ(Shown(panel), (Uids{A, B, 0})) << "dropped on the list";

  panel->_characterList->SetSelectedChar(data->GetHaveCharacterData(C));
  panel->OnDrag_Char(pointer);
  // The pointer moves between the drag and its end, so the drop is judged by where the pointer is
  // released.
  pointer.position = engine::UITestDriver::ScreenCenter(panel->_slotTeamEntrys[2]->gameObject());
  panel->OnEndDrag_Char(pointer);
  EXPECT_EQ(Shown(panel), (Uids{A, B, C}));
  // A drop that places a hero clears the pick, as a press on a slot does.
  EXPECT_EQ(heard.back(), "PICK 0");
}

TEST_F(MakeTeamTest, LockedSlotsSayWhyAndTheBarrackMainOpensTheScreenByName) {
  // Level 1 is below both conditions loaded in SetUp, while the leader's slot is open all the
  // same.
  Team({0, A, 0}, {}, 1);
  auto* main = VORN::UIDriver::OpenWindow<VORN::UIPanel_BarrackMain>();
  ASSERT_NE(main, nullptr);
  // Cleared after the main screen has opened, so the front of the list is the first event caused
  // by the button.
  heard.clear();
  Pause();
  VORN::UIDriver::Press(main, "_goButtonRoot/_btnMakeTeam");
  Tick(3);
  auto* panel = VORN::UIManager::GetWindow<UIPanel_BarrackMakeTeam_New>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsShow());
  EXPECT_EQ(heard.front(), "CAMERA BARRACK_MAKE");
  EXPECT_TRUE(panel->_slotTeamEntrys[0]->_lock->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_slotTeamEntrys[1]->_lock->gameObject()->activeSelf());
  popups->messages.clear();
  // B is free and alive, so the lock alone explains why the slot stays empty.
  Pick(panel, B);
  PressSlot(panel, 0);
  ASSERT_EQ(popups->messages.size(), 1u);
  EXPECT_EQ(popups->messages[0].rfind("ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL", 0), 0u) << popups->messages[0];
  EXPECT_EQ(Shown(panel), (Uids{0, A, 0}));

  // A quest update opens what the family level now allows.
  data->FamilyData().level = 10;
  // The level was changed without any event, so it is this one that makes the open panel look at
  // its locks again. Level 10 meets both conditions, 5 and 10.
  bus->OnCallEvent(VORN::eEventType::QUEST_UPDATE_LIST);
  EXPECT_FALSE(panel->_slotTeamEntrys[0]->_lock->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_slotTeamEntrys[2]->_lock->gameObject()->activeSelf());
}

}  // namespace
