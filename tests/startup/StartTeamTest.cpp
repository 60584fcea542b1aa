// The first team selection over three owned start heroes: locked slots and
// their reasons, the register and cancel events the hall hears (a hero never
// stands twice), the start button's rules, the team sent to the set's game
// server and its refusal, the hero description with its bars, skills and
// tooltips, and the road's driver picking a team as a player would.
#include "BarrackTestSupport.h"

#include "engine/TextAsset.h"
#include "startup/UIPanel_BarrackStartTeam_New.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cCharacterBasicStatus.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/ui/UITestSupport.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"

namespace {

using namespace barracktest;
using VORN::BarrackRoad;
using VORN::UIPanel_BarrackStartTeam_New;
using Strings = std::vector<std::string>;
using TM = VORN::TableManager;

// Runs the first team selection against a real panel and hall, with tables small enough to trace
// by hand. SetUp loads the tables, opens the hall and stands heroes 100, 101 and 102 in it; a test
// then makes the family own them, opens the panel and places heroes by touching one and pressing a
// slot. What happened is read from three sides: the panel's slots, the events and placements the
// hall's world recorded, and the requests the game server received. Tests that send a team call
// Connect first, and time then advances through the runner.
class StartTeamTest : public BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    // Slot 0 opens at family level 5, slot 2 with a quest.
    LoadRows(TM::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":17,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":5},
      {"CONTENTS_INDEX":20,"CONDITION_TYPE_01":"QUEST","CONDITION_VALUE_01":3001}])");
    LoadRows(TM::questBasicTable(), R"([{"QUEST_INDEX":3001,"QUEST_TITLE":"Q_3001"}])");
    LoadRows(TM::characterBasicTable(), R"([
      {"CHARACTER_INDEX":100,"JOB_TYPE":"FIGHTER","CHARACTER_NAME_STRKEY":"HERO_100"},
      {"CHARACTER_INDEX":101,"JOB_TYPE":"SCOUT"},{"CHARACTER_INDEX":102,"JOB_TYPE":"WIZARD"}])");
    // Hero 100 has two stances, 101 one and 102 none, so the description is tested full, half
    // filled and empty. The five BASIC_ columns are the five bars in this order: hero 100's first
    // stance gives 5, 2, 1, 3, 4.
    LoadRows(TM::characterBasicStatus(), R"([
      {"CHARACTER_INDEX":100,"SKILL_INDEX_KEY":1,"STANCE_INDEX":1,"BASIC_ATK":5,"BASIC_DEF":2,"BASIC_ATKRANGE":1,"BASIC_SUPPORTABILITY":3,"BASIC_ENEMYCCABILITY":4},
      {"CHARACTER_INDEX":100,"SKILL_INDEX_KEY":2,"STANCE_INDEX":2,"BASIC_ATK":1,"BASIC_DEF":5,"BASIC_ATKRANGE":4,"BASIC_SUPPORTABILITY":2,"BASIC_ENEMYCCABILITY":3},
      {"CHARACTER_INDEX":101,"SKILL_INDEX_KEY":1,"STANCE_INDEX":2,"BASIC_ATK":3}])");
    // The first stance has two skills and the second one, which sets how many of an area's four
    // skill slots show.
    LoadRows(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":1,"STANCE_CODE":"Sword","SKILL_INDEX_01":10,"SKILL_INDEX_02":11},
      {"STANCE_INDEX":2,"STANCE_CODE":"Staff","SKILL_INDEX_01":12}])");
    LoadRows(TM::skillBasicTable(),
             R"([{"SKILL_INDEX":10,"SKILL_CODE":"A"},{"SKILL_INDEX":11,"SKILL_CODE":"B"},{"SKILL_INDEX":12,"SKILL_CODE":"C"}])");
    // The sprite names end in the stance or skill code of the tables, so "Sword" is drawn with
    // SPR_Icon_Stance_Sword; the icon checks rely on these names.
    uitest::RegisterAtlas(VORN::Consts::Temp::UIATLAS_ICON_SKILL, {"SPR_Icon_Skill_A", "SPR_Icon_Skill_B", "SPR_Icon_Skill_C"});
    uitest::RegisterAtlas(VORN::Consts::Temp::UIATLAS_ICON_STANCE, {"SPR_Icon_Stance_Sword", "SPR_Icon_Stance_Staff"});
    OpenHall();
    // The heroes only stand in the hall here. Owning them is a separate step, because one test
    // gets them from the server instead.
    BuildStartHeroes({100, 101, 102});
  }

  // Hero 100 + i gets uid 7000001 + i, so 7000002 in an event is hero 101. Both the data and the
  // index list are filled.
  void OwnStartHeroes() {
    for (int i = 0; i < 3; ++i) {
      const uint64_t uid = 7000001 + static_cast<uint64_t>(i);
      data->HaveCharacterDatas().Add(uid, VORN::cCharacterData::Make(uid, 1, 100 + i));
      data->HaveCharacterIndexs().push_back(100 + i);
    }
  }
  UIPanel_BarrackStartTeam_New* Panel() {
    auto* panel = VORN::UIDriver::OpenWindow<UIPanel_BarrackStartTeam_New>();
    EXPECT_NE(panel, nullptr);
    // Messages from the opening are dropped, so a test counts only those its own presses cause.
    popups->messages.clear();
    return panel;
  }
  // Past the buttons' click interval, as a player's presses are.
  void Pause() {
    // Once a test has connected, time must pass through the runner; before that there is none and
    // plain ticks do.
    if (runner) {
      runner->RunFor(0.25);
    } else {
      Tick(12);
    }
  }
  // Taps the hero in the hall, then the slot.
  void Place(int64_t characterIndex, int32_t slot) {
    // The touch zooms the hero in, and the slot press places the zoomed hero. A failed ASSERT in
    // here leaves only this helper, not the calling test.
    Pause();
    ASSERT_TRUE(TouchHero(characterIndex));
    ASSERT_TRUE(BarrackRoad::PressTeamSlot(slot)) << "slot " << slot;
  }
  // An empty slot reads as 0, which no hero in these tests has as uid.
  static uint64_t UidIn(UIPanel_BarrackStartTeam_New* p, int slot) {
    const auto& hero = p->_teamSlot[static_cast<size_t>(slot)]->Data();
    return hero ? hero->Uid() : 0;
  }
  static std::vector<uint64_t> Team(UIPanel_BarrackStartTeam_New* p) { return {UidIn(p, 0), UidIn(p, 1), UidIn(p, 2)}; }
  // The hall's side of the team, in the same form as Team, so that the two can be compared
  // directly.
  std::vector<uint64_t> Placed() const {
    std::vector<uint64_t> out;
    for (const auto& h : world->placed()) out.push_back(h ? h->Uid() : 0);
    return out;
  }
  static bool StartShown(UIPanel_BarrackStartTeam_New* p) { return p->_btnStart->gameObject()->activeSelf(); }
  // The world's event list is not emptied; heardSeen notes its length instead. Checks that start
  // at begin() + heardSeen then see only what came after the last call.
  Strings TakeHeard() {
    Strings out = world->heard();
    heardSeen = out.size();
    return out;
  }
  size_t heardSeen = 0;
};

TEST_F(StartTeamTest, ANewFamilyFillsOnlyTheMiddleSlotAndLockedSlotsSayWhy) {
  OwnStartHeroes();
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(BarrackRoad::Stage(), BarrackRoad::eStage::StartTeam);
  // The middle slot has no condition row, so it is open from the start, while level and quest keep
  // the outer two shut.
  EXPECT_EQ((std::vector<bool>{panel->_teamSlot[0]->IsLocked(), panel->_teamSlot[1]->IsLocked(),
                               panel->_teamSlot[2]->IsLocked()}),
            (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(StartShown(panel));
  // One touch serves all the presses below: a refused press leaves the zoom in place, so the hero
  // can still go into slot 1 afterwards.
  ASSERT_TRUE(TouchHero(100));
  const struct {
    int32_t slot;
    const char* reason;
  } locked[] = {{0, "ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL"}, {2, "ERRMSG_CONTENTS_LOCK_QUEST"}};
  for (const auto& c : locked) {
    popups->messages.clear();
    Pause();
    // The press itself succeeds on a locked slot; the refusal shows only in the message and in the
    // missing event.
    ASSERT_TRUE(BarrackRoad::PressTeamSlot(c.slot));
    ASSERT_EQ(popups->messages.size(), 1u) << c.slot;
    // Only the beginning is compared, since the text may go on after the reason's key.
    EXPECT_EQ(popups->messages[0].rfind(c.reason, 0), 0u) << popups->messages[0];
  }
  EXPECT_TRUE(world->heard().empty()) << "nothing registered in a locked slot";
  EXPECT_EQ(panel->selectedCharIndex(), 100) << "the zoom stays";
  Pause();
  ASSERT_TRUE(BarrackRoad::PressTeamSlot(1));
  EXPECT_EQ(world->heard(), Strings{"REGISTER 1 7000001"});
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{0, 7000001, 0}));
  EXPECT_TRUE(StartShown(panel));
  EXPECT_EQ(panel->selectedCharIndex(), 0) << "placing zooms out";
  EXPECT_EQ(world->zoomedIndex(), 0);

  // The family level opens slot 0 on the next opening.
  data->FamilyData().level = 5;
  VORN::UIManager::CloseWindow<UIPanel_BarrackStartTeam_New>(false);
  Tick(3);
  panel = Panel();
  EXPECT_FALSE(panel->_teamSlot[0]->IsLocked());
  // The family level does nothing for this slot, whose condition is the quest.
  EXPECT_TRUE(panel->_teamSlot[2]->IsLocked());
}

TEST_F(StartTeamTest, AHeroStandsInOneSlotOnlyAndTheHallHearsEveryMoveInOrder) {
  OwnStartHeroes();
  // Set before the panel opens, because the locks are decided at the opening; slot 0 is needed
  // below.
  data->FamilyData().level = 5;
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  Place(100, 1);
  Place(101, 1);
  // Hero 101 stood in no slot, so there is nothing to swap: hero 100 is cancelled and leaves the
  // team.
  EXPECT_EQ(TakeHeard(), (Strings{"REGISTER 1 7000001", "CANCEL 1 7000001", "REGISTER 1 7000002"}))
      << "register, cancel, register";
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{0, 7000002, 0}));

  // Into an empty slot: it leaves its old one empty.
  Place(101, 0);
  // The old slot is cancelled before the new one is registered, so the hall does not hear of the
  // hero in two places.
  EXPECT_EQ(Strings(world->heard().begin() + heardSeen, world->heard().end()),
            (Strings{"CANCEL 1 7000002", "REGISTER 0 7000002"}));
  TakeHeard();
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{7000002, 0, 0}));

  // Onto another hero: the two change places.
  Place(100, 1);
  // Marks the events so far as seen: hero 101 is now in slot 0 and hero 100 in slot 1, and only
  // the swap is compared next.
  TakeHeard();
  Place(100, 0);
  // Both slots are cancelled before either is filled again. The displaced hero 101 is registered
  // in slot 1 first, then hero 100 in slot 0.
  EXPECT_EQ(Strings(world->heard().begin() + heardSeen, world->heard().end()),
            (Strings{"CANCEL 1 7000001", "CANCEL 0 7000002", "REGISTER 1 7000002", "REGISTER 0 7000001"}));
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{7000001, 7000002, 0}));
  EXPECT_EQ(Placed(), Team(panel)) << "the hall stands as the screen shows";

  // The same hero into its own slot again: registered once more, nothing cancelled.
  TakeHeard();
  Place(100, 0);
  EXPECT_EQ(Strings(world->heard().begin() + heardSeen, world->heard().end()), (Strings{"REGISTER 0 7000001"}));
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{7000001, 7000002, 0}));
}

TEST_F(StartTeamTest, WithoutAZoomOrAnOwnedHeroASlotPressPlacesNothing) {
  OwnStartHeroes();
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(BarrackRoad::PressTeamSlot(1));
  EXPECT_TRUE(world->heard().empty()) << "no hero zoomed";
  Place(100, 1);
  // A zoomed hero the family does not own empties the slot.
  data->HaveCharacterDatas().Remove(7000002);
  // Uid 7000002 is hero 101, which still stands in the hall and can be zoomed although the family
  // no longer owns it.
  ASSERT_TRUE(TouchHero(101));
  panel->OnClick_TeamSlot(1, panel->_teamSlot[1]->Data());
  EXPECT_EQ(Team(panel), (std::vector<uint64_t>{0, 0, 0}));
  EXPECT_EQ(world->heard(), Strings{"REGISTER 1 7000001"}) << "no events for the emptied slot";
}

TEST_F(StartTeamTest, ClearingHidesStartAndTheSentTeamFinishesIntoTheBarrackMain) {
  Connect(vorn::test::Scenario::Named("new-account"));
  OwnStartHeroes();
  data->FamilyData().level = 5;
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  Place(100, 1);
  Place(101, 0);
  Pause();
  ASSERT_TRUE(BarrackRoad::PressTeamSlotClear(0));
  EXPECT_FALSE(StartShown(panel)) << "hidden although slot 1 still holds a hero";
  EXPECT_EQ(world->heard().back(), "CANCEL 0 7000002");
  // A hidden start button cannot be pressed, so no team goes out.
  EXPECT_FALSE(BarrackRoad::PressTeamStart());
  // Placing a hero again brings the start button back.
  Place(101, 0);
  Pause();
  ASSERT_TRUE(BarrackRoad::PressTeamStart());
  // The button stays off until the answer arrives, so a second press cannot send the team twice.
  EXPECT_FALSE(panel->_btnStart->interactable()) << "off while the team is out";
  auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == BarrackRoad::eStage::BarrackMain; }, "the barrack main");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_EQ(GameRequests(), Strings{"CharacterSelect"});
  const auto sent = set->log().Entries("game");
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(sent.back().fields.find("7000002"), std::string::npos) << sent.back().fields;
  EXPECT_EQ(world->heard().back(), "FINISH");
  EXPECT_EQ(VORN::UIManager::GetWindow<UIPanel_BarrackStartTeam_New>()->IsShow(), false);
  // The hall walked the picked heroes to their slots and keeps the other.
  const auto& slots = hall->BarrackCharacters();
  // The hall's slots follow the panel's: 101 was placed in slot 0 and 100 in slot 1, while 102 was
  // not picked and stays with the factory's pawns.
  ASSERT_TRUE(slots[0] && slots[1]);
  EXPECT_EQ(slots[0]->TableIndex(), 101);
  EXPECT_EQ(slots[1]->TableIndex(), 100);
  EXPECT_FALSE(slots[2]);
  EXPECT_EQ(hall->PawnFoctory().count(102), 1u);
}

TEST_F(StartTeamTest, ARefusedTeamSaysSoAndCanBeSentAgainAsItStands) {
  // The two replies answer the two requests in order: the first is refused, the second accepted
  // with hero 100 as leader in the second slot.
  Connect(Over("new-account", R"({"game": {"CharacterSelect": [{"reply": {"Result": "FAIL"}},
      {"reply": {"Result": "SUCCESS", "LeaderCharUid": 7000001, "Slot2CharUid": 7000001}}]}})"));
  OwnStartHeroes();
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  Place(100, 1);
  ASSERT_TRUE(BarrackRoad::PressTeamStart());
  // The start button coming back on is the sign that the refusal has been handled.
  auto outcome = runner->RunUntil([&] { return panel->_btnStart->interactable(); }, "the refusal");
  ASSERT_TRUE(outcome) << outcome.failure;
  EXPECT_FALSE(popups->messages.empty()) << "the refusal is shown";
  EXPECT_TRUE(panel->IsShow());
  Pause();
  // Nothing is placed again before this press, so the team must have survived the refusal.
  ASSERT_TRUE(BarrackRoad::PressTeamStart());
  outcome = runner->RunUntil([] { return BarrackRoad::Stage() == BarrackRoad::eStage::BarrackMain; }, "the second try");
  ASSERT_TRUE(outcome) << outcome.failure;
  EXPECT_EQ(GameRequests(), (Strings{"CharacterSelect", "CharacterSelect"}));
  // The reply counts slots from 1 and the data from 0: Slot2CharUid ends up at index 1.
  EXPECT_EQ(data->LeaderSlotIndex(), 1);
  EXPECT_EQ(data->UserPawnDatas()[1]->CharUid(), 7000001u);
}

TEST_F(StartTeamTest, TheRoadPicksATeamFromTheHeroesTheServerGives) {
  // The server lists hero 101 before hero 100, the reverse of the hall's line-up, so the pick
  // shows which of the two orders counts.
  Connect(Over("new-account", R"({"game": {"BarrackInfo": [{"reply": {"Result": "GOTO_DRESSROOM", "UserUid": 5000002,
      "FamilyName": "Fennic"}, "pushes": [{"push": "NtfyCharacterList", "message": {"CharList": [
      {"Uid": 7000002, "Idx": 101, "Level": 1}, {"Uid": 7000001, "Idx": 100, "Level": 1}]}}]}]}})"));
  bool received = false;
  data->SendBarrackInfo([&received](VORN::eNetResultType) { received = true; });
  // The reply and the pushed hero list are separate messages, so both have to be waited for.
  auto outcome = runner->RunUntil([&] { return received && data->HaveCharacterDatas().Count() == 2; }, "the heroes");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_FALSE(BarrackRoad::PickFirstTeam()) << "no first team screen yet";
  Panel();
  // A false from PickFirstTeam means not yet, so it is asked once a step for up to 240 steps. The
  // lambda lets the loop stop early and hands ASSERT_TRUE a single result.
  ASSERT_TRUE([this] {
    for (int i = 0; i < 240; ++i) {
      if (BarrackRoad::PickFirstTeam()) return true;
      Step();
    }
    return false;
  }());
  outcome = runner->RunUntil([] { return BarrackRoad::Stage() == BarrackRoad::eStage::BarrackMain; }, "the barrack main");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  // The family level was not raised, so the middle slot is the only one open. Hero 100 is taken
  // although the server named 101 first.
  EXPECT_EQ(world->heard(), (Strings{"REGISTER 1 7000001", "FINISH"})) << "the first lined-up hero the family owns";
  EXPECT_EQ(GameRequests(), (Strings{"BarrackInfo", "CharacterSelect"}));
}

TEST_F(StartTeamTest, TheDescriptionShowsEachStancesBarsSkillsAndTooltips) {
  OwnStartHeroes();
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  auto* entry = panel->_charGroupInfoObject.Get();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->gameObject()->activeSelf());
  // The guide text and the description take turns: one shows exactly when the other does not.
  EXPECT_TRUE(panel->_objGuidText->gameObject()->activeSelf());
  ASSERT_TRUE(TouchHero(100));
  Tick(3);
  EXPECT_TRUE(entry->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_objGuidText->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_teamSlot[1]->_objSelect->gameObject()->activeSelf()) << "the open slot asks for the hero";
  auto bars = [entry] {
    std::vector<int> out;
    for (engine::Slider* s : entry->Bars()) out.push_back(static_cast<int>(s->value()));
    return out;
  };
  auto shownSkills = [entry](size_t area) {
    std::vector<bool> out;
    for (const auto& s : entry->_areaSkillList[area]._areaSkills) out.push_back(s->gameObject()->activeSelf());
    return out;
  };
  EXPECT_EQ(bars(), (std::vector<int>{5, 2, 1, 3, 4}));
  // Of the four slots, the first stance fills two with skills 10 and 11, and the second stance
  // fills one with skill 12.
  EXPECT_EQ(shownSkills(0), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(shownSkills(1), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(entry->_areaSkillList[0]._areaSkills[1]->args().skillIndex, 11);
  VORN::UIDriver::Toggle(entry, "_skillStanceAreas/1");
  // Choosing the second stance swaps in the bars of the hero's second status row.
  EXPECT_EQ(bars(), (std::vector<int>{1, 5, 4, 2, 3}));
  EXPECT_FALSE(entry->_img_Stance_On[0]->gameObject()->activeSelf());
  EXPECT_TRUE(entry->_img_Stance_On[1]->gameObject()->activeSelf());

  // The stance tooltip waits for a one-second hold; a skill's opens at once.
  auto stanceShown = [] {
    auto* t = VORN::UIManager::GetWindow<VORN::UIPopup_StanceTooltip>();
    return t && t->IsShow();
  };
  engine::GameObject* stanceIcon = entry->_areaSkillList[0]._areaStance->gameObject();
  // The 90 ticks afterwards are more than the 70 that are enough for a real hold below, so a timer
  // running on after the release would show up here.
  engine::UITestDriver::PressAndHold(stanceIcon, 0.5f);
  Tick(90);
  EXPECT_FALSE(stanceShown()) << "released before a second";
  // Opens and closes through the entry's own methods, with no release until CloseStanceInfo is
  // called.
  entry->OpenStanceInfo(0, 1);
  Tick(70);
  EXPECT_TRUE(stanceShown());
  entry->CloseStanceInfo();
  Tick(3);
  EXPECT_FALSE(stanceShown());
  entry->_areaSkillList[0]._areaSkills[0]->args().onSlotPressed();
  Tick(3);
  auto* skill = VORN::UIManager::GetWindow<VORN::UIPopup_SkillTooltip>();
  ASSERT_NE(skill, nullptr);
  EXPECT_TRUE(skill->IsShow());

  // A hero without status rows shows five empty bars; zooming out hides it all.
  bus->OnBarrackCharacterZoomIn(1, 102);
  Tick(3);
  // The zeros must be written, since the bars still held 1, 5, 4, 2, 3 from hero 100's second
  // stance.
  EXPECT_EQ(bars(), (std::vector<int>{0, 0, 0, 0, 0}));
  bus->OnBarrackCharacterZoomOut();
  EXPECT_FALSE(entry->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_teamSlot[1]->_objSelect->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_objGuidText->gameObject()->activeSelf());
}

// Each hero described shows its own stances' skills only: an area the hero
// has no stance for keeps nothing of the hero described before.
TEST_F(StartTeamTest, EachDescribedHeroShowsOnlyItsOwnStancesSkills) {
  OwnStartHeroes();
  auto* panel = Panel();
  ASSERT_NE(panel, nullptr);
  auto* entry = panel->_charGroupInfoObject.Get();
  ASSERT_NE(entry, nullptr);
  const auto shown = [entry](size_t area) {
    std::vector<bool> out{entry->_areaSkillList[area]._areaStance->gameObject()->activeSelf()};
    for (const auto& s : entry->_areaSkillList[area]._areaSkills) out.push_back(s->gameObject()->activeSelf());
    return out;
  };
  // The icons of the shown stance slot and skill slots of an area.
  const auto icons = [entry](size_t area) {
    const auto of = [](const Arvelin::UIImage* image) {
      return image && image->sprite() ? image->sprite()->name() : std::string("<none>");
    };
    const auto& slots = entry->_areaSkillList[area];
    Strings out;
    // Only active slots are read, because a hidden one may keep an old sprite without harm.
    if (slots._areaStance->gameObject()->activeSelf()) out.push_back(of(slots._areaStance->_imgStanceIcon.Get()));
    for (const auto& s : slots._areaSkills)
      if (s->gameObject()->activeSelf()) out.push_back(of(s->_imgSkillIcon.Get()));
    return out;
  };
  struct Case {
    int64_t hero;
    std::vector<bool> first, second;  // the stance slot, then the four skill slots
    Strings firstIcons, secondIcons;
  };
  const std::vector<bool> none(5, false);
  const Strings swordIcons{"SPR_Icon_Stance_Sword", "SPR_Icon_Skill_A", "SPR_Icon_Skill_B"};
  const Strings staffIcons{"SPR_Icon_Stance_Staff", "SPR_Icon_Skill_C"};
  // The heroes go from two stances to one to none and back to two, so both leftovers and slots
  // that fail to return are caught. Hero 101's only stance has index 2 yet fills the first area:
  // areas follow the hero's own rows, not the stance index.
  const Case cases[] = {
      {100, {true, true, true, false, false}, {true, true, false, false, false}, swordIcons, staffIcons},
      {101, {true, true, false, false, false}, none, staffIcons, {}},
      {102, none, none, {}, {}},
      {100, {true, true, true, false, false}, {true, true, false, false, false}, swordIcons, staffIcons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    bus->OnBarrackCharacterZoomIn(1, c.hero);
    Tick(3);
    EXPECT_EQ(shown(0), c.first);
    EXPECT_EQ(shown(1), c.second);
    EXPECT_EQ(icons(0), c.firstIcons) << "the icons of the hero described now";
    EXPECT_EQ(icons(1), c.secondIcons);
  }
  // After the last row hero 100 is described again, so the second skill slot must hold skill 11 in
  // its arguments too, not only in its icon.
  EXPECT_EQ(entry->_areaSkillList[0]._areaSkills[1]->args().skillIndex, 11);
}

}  // namespace
