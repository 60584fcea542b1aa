// The skill bar over a hero with two stances: its set-up, the stance change
// by tap, wheel, hot key and drag, the cool-down of the stance left, the
// events it follows and the leader mark.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "shell/CooltimeManager.h"
#include "shell/UISettings.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "support/HudFixture.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/hud/HudClock.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace hudtest {
namespace {

using VORN::UIEntry_ControlSkill;

constexpr uint64_t kBarHero = 100;
// These two must match the stance indexes of character 1 in SeedTables.
constexpr int64_t kSword = 11;
constexpr int64_t kBow = 12;

class hud_skills_bar : public HudFixture {
 protected:
  // Character 1 has both stances, character 2 only the first. The cool times differ, 3 and 5, so a
  // test can tell which stance's time is used, and the first stance lists a fifth skill, 509, that
  // must not reach the bar.
  void SeedTables() override {
    SeedTable(VORN::TableManager::characterBasicTable(),
              R"([{"CHARACTER_INDEX":1,"STANCE_INDEX01":11,"STANCE_INDEX02":12},
                  {"CHARACTER_INDEX":2,"STANCE_INDEX01":11}])");
    SeedTable(VORN::TableManager::stanceBasicTable(), R"([
      {"STANCE_INDEX":11,"STANCE_USE_TYPE":"VIEW","SKILL_INDEX_01":501,"SKILL_INDEX_02":502,"SKILL_INDEX_03":503,
       "SKILL_INDEX_04":504,"SKILL_INDEX_05":509,"COOL_TIME":3,"GET_TIER_LEVEL":1},
      {"STANCE_INDEX":12,"STANCE_USE_TYPE":"VIEW","SKILL_INDEX_01":505,"SKILL_INDEX_02":506,"SKILL_INDEX_03":507,
       "SKILL_INDEX_04":508,"COOL_TIME":5,"GET_TIER_LEVEL":1}])");
    std::string basic = "[", level = "[";
    // Writes one row per skill into both tables, with a comma before each but the first. Every
    // skill costs 10 SP, so the tests use 5 as too little and 100 as plenty.
    for (int s = 501; s <= 509; ++s) {
      basic += std::string(s == 501 ? "" : ",") + R"({"SKILL_INDEX":)" + std::to_string(s) + "}";
      level += std::string(s == 501 ? "" : ",") + R"({"SKILL_INDEX":)" + std::to_string(s) +
               R"(,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10})";
    }
    SeedTable(VORN::TableManager::skillBasicTable(), basic + "]");
    SeedTable(VORN::TableManager::skillLevelTable(), level + "]");
  }
  // The hero must exist before the bar is set up with its data. The bar is an instance made from
  // the loaded asset, so what a test changes on it does not touch the asset itself.
  void SetUp() override {
    HudFixture::SetUp();
    pawn = MakeHero(0, kBarHero, kLeaderPawnId, 1);
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_ControlSkill"));
    ASSERT_NE(base, nullptr);
    bar = engine::GameObject::Instantiate(base)->GetComponent<UIEntry_ControlSkill>();
    SetUpBar(0, pawn);
    Tick();
  }
  // Cool-downs are kept by CooltimeManager and not by the bar, so any left running would still
  // lock a stance or a skill in the next test.
  void TearDown() override {
    VORN::CooltimeManager::RemoveAllCooltime(VORN::eCooltimeType::CHANGE_STANCE);
    VORN::CooltimeManager::RemoveAllCooltime(VORN::eCooltimeType::USE_SKILL);
    HudFixture::TearDown();
  }
  // Puts the character into the store before the pawn data refers to it by uid. The hero starts on
  // the first stance, which both seeded characters have, with SP for ten skills.
  std::shared_ptr<VORN::cUserPawnData> MakeHero(int32_t place, uint64_t uid, int32_t pawnId, int64_t table) {
    auto hero = VORN::cCharacterData::Make(uid, 10, table);
    hero->SetupCharacterStanceInfo();
    dm->HaveCharacterDatas().Set(uid, hero);
    auto data = std::make_shared<VORN::cUserPawnData>(uid, pawnId, table, 1000);
    data->SetBindingCharacter(uid);
    data->SetupStanceIndex(kSword);
    data->SetSp(100);
    dm->SetUserPawnData(place, data);
    return data;
  }
  // Setup reads its arguments by position: the place, then the pawn data. Calling it again reuses
  // the same bar, which is how tests change the hero or return the strip to its rest.
  void SetUpBar(int32_t place, std::shared_ptr<VORN::cUserPawnData> data) {
    bar->Setup(engine::AnyList{engine::Any(place), engine::Any(std::move(data))});
  }
  float StripX() const { return bar->_rectSkillSlot->transform()->localPosition().x; }
  static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  // The stance change coming back from the hero's behaviour.
  void StanceChanged(int64_t to) {
    // The pawn's data changes before the event goes out, so a listener that reads the pawn finds
    // the new stance. The frame at the end lets the bar act on it.
    pawn->SetupStanceIndex(to);
    cStanceRecord record;
    VORN::TableManager::stanceBasicTable()->TryGetRecord(to, record);
    bus->OnPawnChangeStance(kLeaderPawnId, record);
    Tick();
  }
  using cStanceRecord = VORN::cStanceBasicTable::RecordPtr;

  std::shared_ptr<VORN::cUserPawnData> pawn;
  engine::Ref<UIEntry_ControlSkill> bar;
};

TEST_F(hud_skills_bar, SetUpShowsTheStancesTheirFourSkillsAndThePlaceOfTheStrip) {
  EXPECT_EQ(bar->PawnId(), kLeaderPawnId);
  EXPECT_EQ(bar->CharUid(), kBarHero);
  EXPECT_EQ(bar->CurStanceIndex(), kSword);
  std::vector<int64_t> skills;
  // Goes through the sets in stance order and through the slots in skill order, so the expected
  // list checks both orders at once.
  for (auto& set : bar->skillSets())
    for (auto& slot : set.SkillSlot) skills.push_back(slot->SkillIndex());
  // The fifth skill of a stance is not on the bar.
  EXPECT_THAT(skills, ::testing::ElementsAre(501, 502, 503, 504, 505, 506, 507, 508));
  EXPECT_EQ(StripX(), UIEntry_ControlSkill::RECT_STARTPOINT);
  EXPECT_FALSE(bar->IsStanceChangeImpossible());
  EXPECT_EQ(bar->CurrentSkillSet(), &bar->skillSets()[0]);
  // On the second stance the strip rests at its other end.
  pawn->SetupStanceIndex(kBow);
  // The bar does not follow the pawn's data by itself here; setting it up again makes it read the
  // new stance and place the strip.
  SetUpBar(0, pawn);
  EXPECT_EQ(StripX(), UIEntry_ControlSkill::RECT_ENDPOINT);
  EXPECT_EQ(bar->CurrentSkillSet(), &bar->skillSets()[1]);
  // An empty place hides the bar and leaves its ids at 0; its hot keys do nothing.
  SetUpBar(1, std::make_shared<VORN::cUserPawnData>());
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_EQ(bar->PawnId(), 0);
  EXPECT_EQ(bar->CharUid(), 0u);
  // The bar now has place 1, so the key is meant for it; it is the empty pawn data that makes it
  // do nothing.
  bus->OnInputHotKeyStance(1);
  EXPECT_FALSE(pawn->HasReservationStanceChange());
}

TEST_F(hud_skills_bar, ATapMovesTheStripFifteenUnitsAFrameThenReservesTheStance) {
  // The argument is the stance's position on the bar, 0 or 1, not its index in the table.
  bar->SetupChangeStance(1);
  EXPECT_TRUE(bar->IsClickSkillSlotMove());
  EXPECT_TRUE(bar->IsStanceChangeCoolTime());
  // A second tap while moving does nothing.
  bar->SetupChangeStance(0);
  int frames = 0;
  // The cap of 100 ends the loop if the strip never arrives, so the test fails on the count
  // instead of hanging.
  while (bar->IsClickSkillSlotMove() && frames < 100) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 21);  // 320 units: 21 steps of 15 and the last 5
  EXPECT_EQ(StripX(), UIEntry_ControlSkill::RECT_ENDPOINT);
  EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), kBow);
  // The wait lasts until the stance left has cooled down.
  EXPECT_TRUE(bar->IsStanceChangeCoolTime());
}

TEST_F(hud_skills_bar, TheWheelAndTheHotKeyReserveTheOtherStance) {
  engine::PointerEventData wheel;
  wheel.scrollDelta = engine::Vector2(0.0f, -1.0f);
  bar->_scrollSkillSlot->OnScroll(wheel);
  // Thirty frames leave room for a move that takes a tap 21.
  Tick(30);
  EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), kBow);
  // The hot key does not move the strip: it jumps when the change arrives.
  SetUpBar(0, pawn);
  const float x = StripX();
  bus->OnInputHotKeyStance(0);
  EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), kBow);
  EXPECT_EQ(StripX(), x);
  // Another place's key is not this bar's.
  bus->OnInputHotKeyStance(2);
  // No reservation is left although key 0 made one: reading it with
  // GetChangeReservationStanceIndex above has taken it. A new check placed here must not expect to
  // read it twice.
  EXPECT_FALSE(pawn->HasReservationStanceChange());
}

// The turning point belongs to the far side: a release at -157.0 goes on to the second stance, one
// at -156.9 goes back. Reserving is not yet changing, so the pawn is still on the first stance
// when the second case begins.
TEST_F(hud_skills_bar, AReleasedDragSnapsToTheNearerStance) {
  const struct {
    float x;
    int64_t reserved;
    float rest;
  } cases[] = {{-157.0f, kBow, UIEntry_ControlSkill::RECT_ENDPOINT},
               {-156.9f, 0, UIEntry_ControlSkill::RECT_STARTPOINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SetUpBar(0, pawn);
    engine::PointerEventData drag;
    // Ten units across against two up or down make this a horizontal drag, the kind that may move
    // the strip.
    drag.delta = engine::Vector2(-10.0f, 2.0f);
    bar->_scrollSkillSlot->OnBeginDrag(drag);
    EXPECT_TRUE(bar->IsPointDown());
    bar->_scrollSkillSlot->OnDrag(drag);
    EXPECT_TRUE(bar->IsDragSkillSlotMove());
    // The strip is put at the exact release point by hand, so the result does not depend on how
    // drag distances add up.
    bar->_rectSkillSlot->transform()->SetLocalPosition(engine::Vector3(c.x, 0.0f, 0.0f));
    bar->_scrollSkillSlot->OnEndDrag(drag);
    Tick(30);
    EXPECT_EQ(StripX(), c.rest);
    EXPECT_FALSE(bar->IsDragSkillSlotMove());
    // Snapping back to the current stance reserves nothing.
    EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), c.reserved);
  }
  // A mostly vertical drag does not move the strip.
  SetUpBar(0, pawn);
  engine::PointerEventData up;
  up.delta = engine::Vector2(2.0f, 10.0f);
  bar->_scrollSkillSlot->OnBeginDrag(up);
  bar->_scrollSkillSlot->OnDrag(up);
  EXPECT_FALSE(bar->IsDragSkillSlotMove());
}

TEST_F(hud_skills_bar, AStanceChangeCoolsTheStanceLeftAndLocksItsIconUntilItEnds) {
  // The time that starts is that of the stance left, 3 seconds, and not the 5 of the stance
  // entered. Its key joins the pawn id and the stance index, while skill cool-downs are keyed by
  // the hero's uid.
  StanceChanged(kBow);
  EXPECT_EQ(bar->CurStanceIndex(), kBow);
  EXPECT_EQ(StripX(), UIEntry_ControlSkill::RECT_ENDPOINT);
  ASSERT_TRUE(VORN::CooltimeManager::HasCooltime(VORN::eCooltimeType::CHANGE_STANCE,
                                                  std::to_string(kLeaderPawnId) + "_" + std::to_string(kSword)));
  EXPECT_TRUE(On(bar->_stanceCooltime[0]));
  EXPECT_FALSE(On(bar->_stanceCooltime[1]));
  EXPECT_TRUE(bar->IsStanceChangeImpossible());
  // The lock on the icon's button and the remaining time are checked one frame after the change
  // was handled.
  Tick();
  EXPECT_FALSE(bar->_stanceIcons[0]->_btnSelect->interactable());
  EXPECT_EQ(bar->_txtStanceCooltime[0]->text(), "3");
  // While cooling, a drag in progress stops moving the strip.
  engine::PointerEventData drag;
  drag.delta = engine::Vector2(10.0f, 0.0f);
  bar->_scrollSkillSlot->OnBeginDrag(drag);
  Tick();
  EXPECT_FALSE(bar->_scrollSkillSlot->_isActiveDrag);
  // No end of drag was sent, so the press is released by hand before time moves on.
  bar->SetIsPointDown(false);
  // Just past the 3 seconds. The cover is gone at once, while the button is checked after one more
  // frame.
  Advance(3.2f);
  EXPECT_FALSE(On(bar->_stanceCooltime[0]));
  EXPECT_FALSE(bar->IsStanceChangeCoolTime());
  Tick();
  EXPECT_TRUE(bar->_stanceIcons[0]->_btnSelect->interactable());
}

// A finger on the other stance's icon lands on its button; the icon itself
// must hear the press and its release to tell a tap from a hold.
TEST_F(hud_skills_bar, ATapOnTheOtherStancesIconStartsTheChange) {
  auto* icon = bar->_stanceIcons[1].Get();
  ASSERT_TRUE(icon && icon->_btnSelect);
  engine::UITestDriver::Press(icon->_btnSelect->gameObject());
  EXPECT_TRUE(bar->IsClickSkillSlotMove());
  for (int frames = 0; bar->IsClickSkillSlotMove() && frames < 100; ++frames) Tick();
  EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), kBow);
}

TEST_F(hud_skills_bar, AHeroWithOneStanceCannotChangeIt) {
  // Uses character 2, and a pawn id of its own so that it is not confused with the hero made in
  // SetUp.
  auto single = MakeHero(1, 200, kLeaderPawnId + 1, 2);
  SetUpBar(1, single);
  EXPECT_TRUE(bar->IsStanceChangeImpossible());
  EXPECT_FALSE(bar->_stanceIcons[1]->gameObject()->activeSelf());
  bar->SetupChangeStance(1);
  EXPECT_FALSE(bar->IsClickSkillSlotMove());
  // Key 1 is this bar's own place, so the refusal comes from the missing second stance and not
  // from a place that does not match.
  bus->OnInputHotKeyStance(1);
  EXPECT_FALSE(single->HasReservationStanceChange());
  engine::PointerEventData drag;
  drag.delta = engine::Vector2(10.0f, 0.0f);
  bar->_scrollSkillSlot->OnBeginDrag(drag);
  // The drag is accepted at first and dropped in the next frame, just as while a stance cools
  // down.
  Tick();
  EXPECT_FALSE(bar->_scrollSkillSlot->_isActiveDrag);
}

TEST_F(hud_skills_bar, EventsOfTheBarsHeroReachItsSlotsAndOthersDoNot) {
  auto& first = bar->skillSets()[0].SkillSlot;
  // SP below a skill's cost covers it; another pawn's status changes nothing.
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 1000, 1000, 5, 100, 1000, 100);
  EXPECT_TRUE(On(first[0]->_notEnoughSp));
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 5, 1000, 1000, 100, 100, 1000, 5);
  EXPECT_TRUE(On(first[0]->_notEnoughSp));
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 1000, 1000, 100, 100, 1000, 5);
  EXPECT_FALSE(On(first[0]->_notEnoughSp));
  // A hot key taps the current set's slot; the use clears the reservation.
  bus->OnInputHotKeySkill(0, 1);
  EXPECT_TRUE(On(first[1]->_reservation));
  EXPECT_EQ(bar->CurReservationSkillIndex(), 502);
  bus->OnSkillCancelEvent(kLeaderPawnId, 502);
  EXPECT_FALSE(On(first[1]->_reservation));
  bus->OnInputHotKeySkill(0, 7);  // no such slot: nothing
  bus->OnInputHotKeySkill(0, 2);
  // The cool-down is started before the use event, so it is already running when the slot hears of
  // the use and shows its cover.
  VORN::CooltimeManager::StartCooltime(VORN::eCooltimeType::USE_SKILL, std::to_string(kBarHero) + "_503", 4.0f);
  bus->OnSkillUseEvent(kLeaderPawnId, 503, 1);
  EXPECT_EQ(bar->CurReservationSkillIndex(), 0);
  EXPECT_FALSE(On(first[2]->_reservation));
  EXPECT_TRUE(On(first[2]->_coolTime));
  // A fall greys the bar and stops stance changes.
  bus->OnCharacterDead(kLeaderPawnId, VORN::ePawnType::PLAYER, 1, true);
  EXPECT_TRUE(bar->IsDead());
  EXPECT_EQ(bar->_imgFace->color(), VORN::UISettings::COLOR_UI_DISABLE());
  bar->SetupChangeStance(1);
  EXPECT_FALSE(bar->IsClickSkillSlotMove());
}

TEST_F(hud_skills_bar, ABarSetUpAgainForAnotherHeroHearsThatHerosStatusOnly) {
  auto other = MakeHero(1, kBarHero + 1, kLeaderPawnId + 1, 1);
  SetUpBar(1, other);
  auto& first = bar->skillSets()[0].SkillSlot;
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 1, 1000, 1000, 5, 100, 1000, 100);
  EXPECT_TRUE(On(first[0]->_notEnoughSp)) << "the new hero's SP covers the skill";
  // The old hero reports plenty of SP, which would lift the cover if the bar still listened to
  // that pawn.
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 1000, 1000, 100, 100, 1000, 5);
  EXPECT_TRUE(On(first[0]->_notEnoughSp)) << "the old hero's status no longer reaches the bar";
  // Shows that the cover can still be lifted, so the check before it did not pass merely because
  // the cover was stuck.
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 1, 1000, 1000, 100, 100, 1000, 5);
  EXPECT_FALSE(On(first[0]->_notEnoughSp));
}

TEST_F(hud_skills_bar, TheLeaderMarkShowsOnlyWhileTheHudLooksActive) {
  dm->SetLeaderUid(kBarHero);
  // The hero already leads, so only the inactive HUD hides the mark; turning it active brings the
  // mark back with no new leader event.
  bus->OnRunMainFxActive(false);
  EXPECT_FALSE(bar->IsLeader());
  bus->OnRunMainFxActive(true);
  EXPECT_TRUE(bar->IsLeader());
  // The bar compares the new leader's uid with its own hero's: 300 takes the mark away and
  // kBarHero returns it.
  bus->OnUserChangeLeaderEvent(1, 300);
  EXPECT_FALSE(bar->IsLeader());
  bus->OnUserChangeLeaderEvent(0, kBarHero);
  EXPECT_TRUE(bar->IsLeader());
}

}  // namespace
}  // namespace hudtest
