// The skill bar's reservations and the skill slot's tap, hold and swipe
// windows, stance labels and strip snapping, and the covers that drive the
// button.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "state/cSkillData.h"
#include "support/HudFixture.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/hud/HudClock.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace hudtest {
namespace {

using VORN::UIEntry_ControlSkill;
using VORN::UISlot_ControlSkillSlot;

// The fixture builds one bar for the first pawn, with slots for 501 and 502 in a single skill set.
// HudClock reads `now`, so a press lasts as long as the test adds to that field, and Tick then
// runs the frames in which the slot can act on it. Events are kept in order as short strings such
// as "unregist 501", so a test can check both what was raised and what came first.
class hud_skills : public HudFixture {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::skillBasicTable(), R"([{"SKILL_INDEX":501},{"SKILL_INDEX":502},{"SKILL_INDEX":503}])");
    // 503 asks for character level 30 while MakeSlot sets slots up at level 10, so a slot made for
    // it is locked. 501 and 502 ask for level 1 and cost 10 of the default 100 SP, so nothing but
    // the test itself stands in their way.
    SeedTable(VORN::TableManager::skillLevelTable(),
              R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
                  {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
                  {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":30,"SPEND_SP":10}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    // The lambda reads `now` through the captured fixture pointer, so TearDown has to take it out
    // again before the fixture goes.
    VORN::HudClock::SetRealtimeSource([this] { return now; });
    bar = engine::GameObject::Create("bar")->AddComponent<UIEntry_ControlSkill>();
    bar->Setup(engine::AnyList{engine::Any(int32_t{0}), engine::Any(dm->UserPawnDatas()[0])});
    // MakeSlot writes into skillSets()[0], so the set has to exist before the first slot is made.
    bar->skillSets().resize(1);
    slotA = MakeSlot(501, 0);
    slotB = MakeSlot(502, 1);
    // The event's own type decides which number is recorded: a skill event gives its skill index,
    // a data event the character's uid, and an event of another type adds nothing. `kind` is held
    // as a bare pointer, which works because both callers pass string literals.
    auto record = [this](const char* kind) {
      return [this, kind](const std::shared_ptr<VORN::cEventBase>& e) {
        if (auto s = std::dynamic_pointer_cast<VORN::cSkillEvent>(e)) {
          events.push_back(std::string(kind) + " " + std::to_string(s->_skillIndex));
        } else if (auto u = std::dynamic_pointer_cast<VORN::cSkillDataEvent>(e)) {
          events.push_back(std::string(kind) + " " + std::to_string(u->_charUid));
        }
      };
    };
    // Subscribing after the slots are made keeps whatever their setup raises on the spot out of
    // `events`.
    subs.Add(VORN::EventManager::OnEventAsObservable(VORN::eEventType::SKILL_UNREGIST).Subscribe(record("unregist")));
    subs.Add(VORN::EventManager::OnEventAsObservable(VORN::eEventType::SKILL_UPDATE).Subscribe(record("update")));
    Tick();
  }
  void TearDown() override {
    // The handlers hold the fixture pointer too, so they are cut off before the rest is taken
    // down.
    subs.Dispose();
    VORN::HudClock::SetRealtimeSource(nullptr);
    // Cool-downs sit in a static manager and would outlast the test that started them, leaving the
    // skill cooling for the next one.
    VORN::CooltimeManager::RemoveAllCooltime(VORN::eCooltimeType::USE_SKILL);
    HudFixture::TearDown();
  }
  // Makes a slot from the catalogue's prefab, gives it the bar and a level 1 skill, and files it
  // in the first set. `at` indexes SkillSlot directly, so it has to lie within that container; the
  // tests use 0, 1 and 2.
  UISlot_ControlSkillSlot* MakeSlot(int64_t skill, size_t at, int32_t level = 10, int32_t sp = 100) {
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ControlSkillSlot"));
    EXPECT_NE(base, nullptr);
    auto* slot = engine::GameObject::Instantiate(base)->GetComponent<UISlot_ControlSkillSlot>();
    auto data = std::make_shared<VORN::cSkillData>(skill, int16_t{1});
    slot->Setup(engine::AnyList{engine::Any(bar.Get()), engine::Any(data), engine::Any(level), engine::Any(sp)});
    bar->skillSets()[0].SkillSlot[at] = slot;
    return slot;
  }
  // A press on the slot's button as the event system delivers it, held for
  // `seconds` of real time and released `dy` pixels away: down, the frames
  // between, up, and the click as the pointer comes up over the button.
  void Press(UISlot_ControlSkillSlot* slot, double seconds, float dy = 0.0f) {
    PressDown(slot);
    now += seconds;
    // These frames run with the clock already moved on and the button still down, which is when a
    // long hold can open the tooltip.
    Tick(3);
    Release(slot, dy);
    Tick(3);
  }
  void PressDown(UISlot_ControlSkillSlot* slot) {
    engine::GameObject* button = slot->_btnSelect->gameObject();
    // Starting from a cleared event keeps the offset left by an earlier Release out of this press.
    pointer = {};
    pointer.pointerId = 0;
    pointer.position = pointer.pressPosition = engine::UITestDriver::ScreenCenter(button);
    pointer.pointerPress = button;
    pointer.eligibleForClick = true;
    engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerDownHandler>(
        button, [this](engine::IPointerDownHandler& h) { h.OnPointerDown(pointer); });
  }
  // Moves only `position` and leaves `pressPosition` where PressDown put it, so the two differ by
  // exactly the swipe `dy`. It relies on PressDown having filled `pointer`, and sends up before
  // click.
  void Release(UISlot_ControlSkillSlot* slot, float dy) {
    engine::GameObject* button = slot->_btnSelect->gameObject();
    pointer.position.y += dy;
    engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerUpHandler>(
        button, [this](engine::IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerClickHandler>(
        button, [this](engine::IPointerClickHandler& h) { h.OnPointerClick(pointer); });
  }
  // Reads the object's own flag, not its parents', and counts an unset or destroyed reference as
  // not shown.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

  // Seconds of real time as HudClock sees them; the tests only move it forward.
  double now = 1000.0;
  engine::Ref<UIEntry_ControlSkill> bar;
  UISlot_ControlSkillSlot* slotA = nullptr;
  UISlot_ControlSkillSlot* slotB = nullptr;
  std::vector<std::string> events;
  rx::CompositeDisposable subs;
  engine::PointerEventData pointer;
};

// A failed call is not free: the earlier reservation is dropped before the new skill is judged.
// 999 fails yet costs 501 its place, and the next call then unregisters 999, so a refused skill
// still counts as the last one asked for. The city and the 0 HP cases are turned away earlier and
// raise nothing.
TEST_F(hud_skills, ReservationResultsAndTheCasesThatReserveNothing) {
  const std::string heroUid = std::to_string(dm->UserPawnDatas()[0]->CharUid());
  EXPECT_TRUE(bar->UseSkill(501, 1)) << "success";
  EXPECT_THAT(events, ::testing::IsEmpty());
  EXPECT_FALSE(bar->UseSkill(999, 1)) << "no target: no skill records";
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 501", "update " + heroUid));
  events.clear();
  // The key joins the hero's uid and the skill, so the cool-down belongs to this hero's 502 alone.
  VORN::CooltimeManager::StartCooltime(VORN::eCooltimeType::USE_SKILL, heroUid + "_502", 5.0f);
  EXPECT_FALSE(bar->UseSkill(502, 1)) << "cooling";
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 999", "update " + heroUid));
  events.clear();
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  EXPECT_FALSE(bar->UseSkill(501, 1)) << "in a city";
  EXPECT_THAT(events, ::testing::IsEmpty());

  // A hero at exactly 0 HP reserves nothing and keeps what it had reserved.
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  const auto hero = dm->UserPawnDatas()[0];
  ASSERT_TRUE(bar->UseSkill(501, 1));
  dm->SetupNtfyPkt_UpdateHp(hero->PawnId(), 0, hero->HpMax(), 0);
  ASSERT_EQ(hero->Hp(), 0);
  // The reservation and the HP packet just before may have raised events of their own; only those
  // of the next call are compared.
  events.clear();
  EXPECT_FALSE(bar->UseSkill(502, 1)) << "no HP left";
  EXPECT_THAT(events, ::testing::IsEmpty());
  EXPECT_TRUE(hero->HasReservationUseSkill());
  // With HP again the next tap first drops 501, still the one reserved.
  dm->SetupNtfyPkt_UpdateHp(hero->PawnId(), 1, hero->HpMax(), 0);
  EXPECT_TRUE(bar->UseSkill(501, 1));
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 501"));
}

// On the engine's own clock, long after start-up: the press the engine
// sends the button is timed from its own pointer down.
TEST_F(hud_skills, ATapLongAfterStartUpReservesAndAHeldPressOnlyShowsTheTooltip) {
  VORN::HudClock::SetRealtimeSource(nullptr);
  // Three seconds is beyond the one-second tap limit, so a press wrongly timed from zero would
  // count as held and reserve nothing.
  Advance(3.0f);
  const auto hero = dm->UserPawnDatas()[0];
  engine::GameObject* button = slotA->_btnSelect->gameObject();
  // On a canvas, a tap at the button's place reaches it, not the icon or the
  // cool-down bar over it.
  engine::GameObject* canvas = engine::GameObject::Create("HudCanvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  slotA->transform()->SetParent(canvas->transform(), false);
  EXPECT_TRUE(TapReachesWithin(slotA->gameObject(), button));
  engine::UITestDriver::Press(button);
  Tick(3);
  EXPECT_TRUE(Shown(slotA->_reservation));
  EXPECT_TRUE(hero->HasReservationUseSkill());
  // Held past a second: the tooltip opens while held, closes on release,
  // and the release is no tap.
  engine::UITestDriver::PressAndHold(button, 1.1f);
  Tick(3);
  // The window can still be fetched after it closes, so a window that exists but is not open shows
  // that the hold opened it and the release closed it.
  EXPECT_NE(VORN::UIManager::GetWindow<VORN::UIPopup_SkillTooltip>(), nullptr) << "the tooltip was loaded";
  EXPECT_FALSE(VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>());
  EXPECT_TRUE(Shown(slotA->_reservation)) << "still reserved";
  engine::UITestDriver::Press(button);
  Tick(3);
  EXPECT_FALSE(Shown(slotA->_reservation)) << "a second tap drops it";
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 501"));
}

TEST_F(hud_skills, ReservingAnotherSkillDropsThePreviousOneFirst) {
  Press(slotA, 0.1);
  EXPECT_TRUE(Shown(slotA->_reservation));
  Press(slotB, 0.1);
  // A change of skill that succeeds raises the unregister event alone; the update event appears in
  // the failing calls of the reservation test.
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 501"));
  EXPECT_FALSE(Shown(slotA->_reservation));
  EXPECT_TRUE(Shown(slotB->_reservation));
  // A second tap drops it.
  Press(slotB, 0.1);
  EXPECT_THAT(events, ::testing::ElementsAre("unregist 501", "unregist 502"));
  EXPECT_FALSE(Shown(slotB->_reservation));
}

// Both limits are strict: a tap needs less than one second and the tooltip more than one, so
// exactly 1.0 falls between them and does neither.
TEST_F(hud_skills, APressUnderASecondReservesExactlyOneSecondDoesNothingLongerOpensTheTooltip) {
  const struct {
    double held;
    bool reserved;
    bool tooltip;
  } cases[] = {{0.99, true, false}, {1.0, false, false}, {1.01, false, true}};
  for (const auto& c : cases) {
    // Together with UnuseSkill at the end of the round, this makes each case start with nothing
    // reserved. The reservation made at 0.99 would otherwise still show at 1.0, where none is
    // expected.
    slotA->ReservationCancel();
    PressDown(slotA);
    now += c.held;
    Tick(3);
    // Read before the release, because the release closes the tooltip.
    const bool opened = VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>();
    Release(slotA, 0.0f);
    Tick(3);
    EXPECT_EQ(Shown(slotA->_reservation), c.reserved) << c.held;
    EXPECT_EQ(opened, c.tooltip) << c.held;
    EXPECT_FALSE(VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>()) << "closed on release";
    bar->UnuseSkill(501);
  }
}

TEST_F(hud_skills, ASwipeOfMoreThanFivePixelsSwitchesAutoUseAndStoresIt) {
  // The key holds the world, the family and the skill but no hero, so heroes of one family share
  // the setting for a skill.
  const std::string key = slotA->GetAutoReservationConfigKey();
  EXPECT_EQ(key, "SKILL_AUTO_RESERVATION_" + std::to_string(dm->WorldId()) + "_" + std::to_string(kFamilyUid) + "_501");
  const struct {
    float dy;
    bool on;
  } cases[] = {{-5.0f, false}, {5.0f, false}, {-5.1f, true}, {-20.0f, true}, {5.1f, false}};
  // The cases run on from each other. -5 and 5 are not over the limit and leave the switch off,
  // -5.1 turns it on, -20 keeps it on, and 5.1 turns it off, so the sign picks the state and a
  // repeated swipe does not toggle it.
  for (const auto& c : cases) {
    Press(slotA, 0.2, c.dy);
    EXPECT_EQ(slotA->IsAutoReservation(), c.on) << c.dy;
    EXPECT_EQ(Shown(slotA->_autoSelect), c.on) << c.dy;
    EXPECT_EQ(Shown(slotA->_autoSelectGuide), !c.on) << c.dy;
    EXPECT_FLOAT_EQ(slotA->CachedTransform()->localPosition().y, c.on ? -5.0f : 0.0f) << c.dy;
  }
  // The default of -1 stands for nothing stored, so reading 0 shows that switching off was written
  // as well.
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, key, -1), 0);
  Press(slotA, 0.2, -6.0f);
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, key, -1), 1);
  // A locked slot ignores swipes.
  UISlot_ControlSkillSlot* locked = MakeSlot(503, 2);
  EXPECT_TRUE(Shown(locked->_lock));
  Press(locked, 0.2, -10.0f);
  EXPECT_FALSE(locked->IsAutoReservation());
}

// The cover shows while SP is at or below the cost: 10 SP against a cost of 10 is too little, and
// 11 is enough.
TEST_F(hud_skills, TooLittleSpCoversTheSkillAndATapReservesNothing) {
  slotA->RefreshEnoughSpUI(10);  // exactly the cost
  EXPECT_TRUE(Shown(slotA->_notEnoughSp));
  Press(slotA, 0.1);
  EXPECT_FALSE(Shown(slotA->_reservation));
  slotA->RefreshEnoughSpUI(11);
  EXPECT_FALSE(Shown(slotA->_notEnoughSp));
}

TEST_F(hud_skills, TheCoolDownCoverDrivesTheButtonThroughValueObservation) {
  EXPECT_TRUE(slotA->_btnSelect->interactable());
  slotA->_coolTime->SetActive(true);
  // No frame has run since the cover came on, so the button still has its old state. Code that
  // switches a cover and needs the button to follow has to let a frame pass.
  EXPECT_TRUE(slotA->_btnSelect->interactable()) << "observed once a frame";
  Tick();
  EXPECT_FALSE(slotA->_btnSelect->interactable());
  slotA->_coolTime->SetActive(false);
  Tick();
  EXPECT_TRUE(slotA->_btnSelect->interactable());
  // The mark is switched on by hand, without the bar, and after one frame the slot calls itself
  // reserved, so the flag follows the object.
  slotA->_reservation->SetActive(true);
  Tick();
  EXPECT_TRUE(slotA->IsReservation());
}

// The strip runs from 0 to -320 and the switch lies at -157, which itself already belongs to slot
// 1, while -156.9 still goes back to slot 0.
TEST(hud_skills_strip, ReleasedStripSnapsByTheCentreAndMovesFifteenUnitsAFrame) {
  EXPECT_EQ(UIEntry_ControlSkill::SnapStanceSlot(-157.0f), 1);
  EXPECT_EQ(UIEntry_ControlSkill::SnapStanceSlot(-156.9f), 0);
  EXPECT_EQ(UIEntry_ControlSkill::SnapStanceSlot(0.0f), 0);
  EXPECT_EQ(UIEntry_ControlSkill::SnapStanceSlot(-320.0f), 1);
  engine::Vector3 at(-150.0f, 12.0f, 0.0f);
  const engine::Vector3 to(UIEntry_ControlSkill::RECT_ENDPOINT, 12.0f, 0.0f);
  std::vector<float> xs;
  // Ends only on exact equality, so StepToward has to land on the target itself; a last step of a
  // full 15 would go from -315 to -330 and the loop would not stop there.
  while (at.x != to.x) {
    at = UIEntry_ControlSkill::StepToward(at, to);
    xs.push_back(at.x);
  }
  ASSERT_EQ(xs.size(), 12u);  // 170 units: eleven steps of 15, then the last 5
  EXPECT_FLOAT_EQ(xs[0], -165.0f);
  EXPECT_FLOAT_EQ(xs[10], -315.0f);
  EXPECT_EQ(xs[11], -320.0f);
}

// Halves go to the even neighbour, so 2.5 and 1.5 both read "2" while 3.5 reads "4". -0.4 reads
// "0" without a minus sign, and NaN, infinity and 1e20, none of which fits a 64-bit integer, read
// "0" as well.
TEST(hud_skills_stance, TheCoolDownLabelRoundsHalvesToEvenAndNoTimeReadsZero) {
  const struct {
    float remaining;
    const char* label;
  } cases[] = {{2.5f, "2"},  {3.5f, "4"},   {0.5f, "0"},     {1.5f, "2"},
               {2.4f, "2"},  {-0.4f, "0"},  {std::numeric_limits<float>::quiet_NaN(), "0"},
               {std::numeric_limits<float>::infinity(), "0"}, {1e20f, "0"}};
  for (const auto& c : cases) EXPECT_EQ(UIEntry_ControlSkill::StanceCooltimeLabel(c.remaining), c.label) << c.remaining;
}

}  // namespace
}  // namespace hudtest
