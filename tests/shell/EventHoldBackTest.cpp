// Appearance and buff events wait for their flags and are released in raise
// order; a disappearance drops that pawn's pending appearance.
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"

namespace shelltest {
namespace {

using VORN::EventManager;
using VORN::eEventType;

using EventHoldBackTest = EventBusTest;

// Fills in the pawn id and leaves the rest of the record at its defaults, since the id is what
// these tests log and what a disappearance is matched against.
std::shared_ptr<VORN::cMonsterPawnData> Monster(int id) {
  auto m = std::make_shared<VORN::cMonsterPawnData>();
  m->pawnId = id;
  return m;
}

// Raises the appear flag from its update, as the field does once it is ready.
class FlagRaiser : public engine::Behaviour {
  VORN_ENGINE_TYPE(FlagRaiser, engine::Behaviour)

 public:
  // Starts false so that frames can pass with the component alive and the flag still down.
  bool raise = false;

 protected:
  void Update() override {
    if (raise) VORN::EventManager::inst()->SetIsAppearEventObservable(true);
  }
};

// The wait looks at the flag once a frame after every update: a flag raised
// by an update later in the frame than the bus's own lets the held
// appearance out that same frame.
TEST_F(EventHoldBackTest, AFlagRaisedLaterInTheFrameReleasesThatFrame) {
  std::vector<int64_t> seen;
  On<VORN::cGadgetEvent>(eEventType::GADGET_APPEAR, [&](auto& r) { seen.push_back(r->_index); });
  bus->OnGadgetAppearEvent(20);
  // Created after the fixture has started the bus, so that its update comes later in the frame
  // than the bus's own. With the opposite order the test would pass without covering the late
  // flag.
  auto* field = engine::GameObject::Create("Field")->AddComponent<FlagRaiser>();
  Tick(2);
  EXPECT_TRUE(seen.empty());
  field->raise = true;
  // One frame exactly: a second one would hide a release that comes a frame late.
  Tick();
  EXPECT_EQ(seen, std::vector<int64_t>{20});
}

// All held kinds share one queue. Monsters, a gadget, a pet and a gadget list are raised mixed, so
// a queue per kind would release M1 and M2 side by side and fail the order check.
TEST_F(EventHoldBackTest, AppearancesWaitAndAreReleasedInRaiseOrder) {
  std::vector<std::string> seen;
  On<VORN::cMonsterAppearEvent>(eEventType::MONSTER_APPEAR,
                                [&](auto& r) { seen.push_back("M" + std::to_string(r->_monsterPawnData->pawnId)); });
  On<VORN::cGadgetEvent>(eEventType::GADGET_APPEAR, [&](auto& r) { seen.push_back("G" + std::to_string(r->_index)); });
  On<VORN::cOtherPetUpdateEvent>(eEventType::OTHER_PET_UPDATE,
                                 [&](auto& r) { seen.push_back("P" + std::to_string(r->_petIdx)); });
  On(eEventType::MONSTER_MOVE, [&](auto&) { seen.push_back("move"); });
  On(eEventType::GADGET_LIST, [&](auto&) { seen.push_back("list"); });

  bus->OnMonsterAppearEvent(Monster(1), nullptr, false);
  bus->OnGadgetAppearEvent(20);
  // The second argument, 30, arrives as _petIdx, and the record is delivered under
  // OTHER_PET_UPDATE, hence the entry P30.
  bus->OnOtherPetAppearEvent(5, 30);
  bus->OnGadgetListEvent(std::make_shared<std::vector<int64_t>>());
  bus->OnMonsterAppearEvent(Monster(2), nullptr, false);
  bus->OnMonsterMoveEvent(1, {}, 0, 0, nullptr);  // never held
  EXPECT_EQ(seen, (std::vector<std::string>{"move"}));
  // Five are waiting: two monsters, the gadget, the pet and the gadget list. The move went
  // straight through and is not counted.
  EXPECT_EQ(bus->HeldBackCount(), 5u);
  Tick(3);
  EXPECT_EQ(seen.size(), 1u);

  bus->SetIsAppearEventObservable(true);
  Tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"move", "M1", "G20", "P30", "list", "M2"}));
  EXPECT_EQ(bus->HeldBackCount(), 0u);
  // With the flag up, appearances go through at once.
  bus->OnGadgetAppearEvent(21);
  // No frame runs between the raise and this check, so the delivery has to happen inside the call.
  EXPECT_EQ(seen.back(), "G21");
}

// Five appearances are held: monsters 1 and 2, other pawns 7 and 8, and gadget 40. Four are
// cancelled before the flag goes up, each kind by its own call, which leaves monster 2.
TEST_F(EventHoldBackTest, ADisappearanceDropsThatPawnsPendingAppearance) {
  std::vector<std::string> seen;
  On<VORN::cMonsterAppearEvent>(eEventType::MONSTER_APPEAR,
                                [&](auto& r) { seen.push_back("appear" + std::to_string(r->_monsterPawnData->pawnId)); });
  On<VORN::cMonsterDisappearEvent>(eEventType::MONSTER_DISAPPEAR,
                                   [&](auto& r) { seen.push_back("gone" + std::to_string(r->_pawnId)); });
  On<VORN::cOtherCharacterAppearEvent>(eEventType::OTHER_CHARACTER_APPEAR, [&](auto& r) {
    seen.push_back("other" + std::to_string(r->_otherPawnData->pawnId));
  });
  On<VORN::cGadgetEvent>(eEventType::GADGET_APPEAR, [&](auto& r) { seen.push_back("gadget" + std::to_string(r->_index)); });

  bus->OnMonsterAppearEvent(Monster(1), nullptr, false);
  bus->OnMonsterAppearEvent(Monster(2), nullptr, false);
  // The disappearance itself does not wait for the flag: "gone1" is logged while the appearances
  // are still held.
  bus->OnMonsterDisappearEvent(1, nullptr);
  auto o7 = std::make_shared<VORN::cOtherPawnData>();
  o7->pawnId = 7;
  auto o8 = std::make_shared<VORN::cOtherPawnData>();
  o8->pawnId = 8;
  bus->OnOtherCharacterAppearEvent(o7, nullptr, false);
  bus->OnOtherCharacterAppearEvent(o8, nullptr, false);
  bus->OnOtherCharacterDisappearEvent(7, nullptr);
  // A pawn delete cancels a pending appearance just as a disappearance does, so pawn 8 must not
  // show up either.
  bus->OnOtherPawnDeleteEvent(8);
  bus->OnGadgetAppearEvent(40);
  bus->OnGadgetDisappearEvent(40);
  EXPECT_EQ(seen, (std::vector<std::string>{"gone1"}));
  bus->SetIsAppearEventObservable(true);
  Tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"gone1", "appear2"}));  // no ghost of pawn 1
}

TEST_F(EventHoldBackTest, PendingAppearancesOfOnePawnCoalesce) {
  std::vector<bool> preferred;
  On<VORN::cMonsterAppearEvent>(eEventType::MONSTER_APPEAR, [&](auto& r) { preferred.push_back(r->_isPreferredAppear); });
  bus->OnMonsterAppearEvent(Monster(3), nullptr, false);
  // The second raise for pawn 3 adds no entry to the queue, and the preferred mark it carries is
  // the one delivered.
  bus->OnMonsterAppearEvent(Monster(3), nullptr, true);
  EXPECT_EQ(bus->HeldBackCount(), 1u);
  bus->SetIsAppearEventObservable(true);
  Tick();
  EXPECT_EQ(preferred, (std::vector<bool>{true}));
}

TEST_F(EventHoldBackTest, ALongQueueIsLogged) {
  std::vector<std::string> warnings;
  engine::Log::SetEnabled(true);  // a main object made by an earlier test switches the log off
  engine::Log::SetSink([&](engine::LogType t, std::string_view m) {
    if (t == engine::LogType::Warning) warnings.emplace_back(m);
  });
  // The indexes differ, so no two raises can merge and the queue really grows to the limit. The
  // flag stays down throughout, and the warning has to come once, not once per raise.
  for (int i = 0; i < static_cast<int>(EventManager::kHeldBackWarnLimit); ++i) bus->OnGadgetAppearEvent(i);
  // The sink writes to a local vector by reference, so it is removed before the assertion below
  // can leave the function.
  engine::Log::SetSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("256 held-back appear events"), std::string::npos) << warnings[0];
}

TEST_F(EventHoldBackTest, BuffDeleteGoesAtOnceAndItsUpdateWaits) {
  Record({eEventType::BUFF_DELETE, eEventType::BUFF_UPDATE, eEventType::BUFF_ADD});
  // One call produces two events with different timing: BUFF_DELETE now, and a BUFF_UPDATE that
  // joins the queue ahead of everything raised later.
  bus->OnBuffDeleteEvent(4, 9, static_cast<VORN::eNetAbilityType>(1), 2.5f, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"BUFF_DELETE"}));
  VORN::sBuffData buff;
  buff._buffId = 77;
  buff._skillCode = "FIRE";
  bus->OnBuffAddEvent(5, buff, true, 6);
  // The record is copied: what the caller does to its own after the raise
  // never reaches the held-back event.
  buff._buffId = 78;
  buff._skillCode = "ICE";
  bool loaded = false;
  // The callback hangs on the same flag as the held buff events, so it must not run during the two
  // frames below.
  bus->WaitBuffItemLoadComplete([&] { loaded = true; });
  Tick(2);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(loaded);
  bus->SetIsBuffItemEventObservable(true);
  Tick();
  // The first BUFF_UPDATE belongs to the delete; BUFF_ADD and the last BUFF_UPDATE both come from
  // the add.
  EXPECT_EQ(log, (std::vector<std::string>{"BUFF_DELETE", "BUFF_UPDATE", "BUFF_ADD", "BUFF_UPDATE"}));
  EXPECT_TRUE(loaded);
  // The bus keeps the last record of each kind, so this is the update that followed the add for
  // pawn 5, not the one from the delete.
  EXPECT_EQ(bus->_buffUpdateEvent->_pawnId, 5);
  EXPECT_EQ(bus->_buffAddEvent->castPawnId, 6);
  EXPECT_EQ(bus->_buffAddEvent->buffData._buffId, 77);
  EXPECT_EQ(bus->_buffAddEvent->buffData._skillCode, "FIRE");
}

TEST_F(EventHoldBackTest, WaitRoutinesRunTheirCallbackOnceTheFlagIsUp) {
  int appear = 0, buff = 0;
  bus->StartRoutine(bus->WaitAppearEventForObservable([&] { ++appear; }));
  bus->StartRoutine(bus->WaitBuffItemEventForObservable([&] { ++buff; }));
  Tick(2);
  EXPECT_EQ(appear + buff, 0);
  bus->SetIsAppearEventObservable(true);
  Tick();
  EXPECT_EQ(appear, 1);
  // The two flags are independent: raising the appear flag must not end the buff wait.
  EXPECT_EQ(buff, 0);
  bus->SetIsBuffItemEventObservable(true);
  Tick();
  EXPECT_EQ(buff, 1);
}

}  // namespace
}  // namespace shelltest
