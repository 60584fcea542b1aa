// The event values and their groups, checked against a copy of the group
// table written independently of the event data.
#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EventTestSupport.h"
#include "engine/Transform.h"

namespace shelltest {
namespace {

using VORN::EventManager;
using VORN::eEventType;

// One expected group: how to reach its trigger, the component type it must have, and the event
// values it owns. Both ends of a range are included, so {42, 45} stands for four values.
struct GroupRow {
  // A function rather than a stored pointer, because the fixture starts a new bus for each test
  // and the trigger has to be read from the one now running.
  VORN::ObservableEventTrigger* (*field)();
  const char* component;
  std::vector<std::pair<int, int>> ranges;
};

// The lambda captures nothing, which lets it convert to the plain function pointer that GroupRow
// holds.
#define F(field) [] () -> VORN::ObservableEventTrigger* { return EventManager::field.Get(); }

// The position of a row serves as the group's number in the ownership check below. A new trigger
// or a moved event value has to be entered here by hand; taking the ranges from the event data
// would make the comparison prove nothing.
std::vector<GroupRow> Groups() {
  return {
      {F(_eventTrigger), "ObservableEventTrigger",
       {{0, 41}, {73, 73}, {146, 146}, {149, 149}, {198, 198}, {226, 226}, {230, 238}, {259, 259}, {264, 264},
        {274, 274}, {279, 279}, {310, 310}}},
      {F(_itemEventTrigger), "ObservableItemEventTrigger", {{42, 45}}},
      {F(_buffEventTrigger), "ObservableBuffEventTrigger", {{46, 49}}},
      {F(_floatingEventTrigger), "ObservableFloatingEventTrigger", {{50, 55}}},
      {F(_userEventTrigger), "ObservableUserEventTrigger", {{56, 72}, {74, 77}}},
      {F(_guildEventTrigger), "ObservableGuildEventTrigger", {{78, 97}}},
      {F(_questEventTrigger), "ObservableEventTrigger", {{98, 106}}},
      {F(_PawnEventTrigger), "ObservableEventTrigger", {{107, 108}}},
      {F(_otherEventTrigger), "ObservableOtherEventTrigger", {{109, 115}}},
      {F(_monsterEventTrigger), "ObservableMonsterEventTrigger", {{116, 119}}},
      {F(_matePawnEventTrigger), "ObservableOtherEventTrigger", {{120, 120}}},
      {F(_npcEventTrigger), "ObservableNpcEventTrigger", {{121, 122}}},
      {F(_petEventTrigger), "ObservableEventTrigger", {{123, 126}}},
      {F(_gadgetEventTrigger), "ObservableEventTrigger", {{127, 133}}},
      {F(_skillEventTrigger), "ObservableSkillEventTrigger", {{134, 141}}},
      {F(_inventoryEventTrigger), "ObservableInventoryEventTrigger", {{142, 145}, {147, 148}}},
      {F(_inputEventTrigger), "ObservableInputEventTrigger", {{150, 160}}},
      {F(_battleEventTrigger), "ObservableBattleEventTrigger", {{161, 169}}},
      {F(_arenaEventTrigger), "ObservableArenaEventTrigger", {{170, 176}}},
      {F(_partyEventTrigger), "ObservablePartyEventTrigger", {{177, 193}}},
      {F(_instanceEventTrigger), "ObservableEventTrigger", {{194, 197}, {199, 202}}},
      {F(_rewardChoiceEventTrigger), "ObservableEventTrigger", {{203, 205}}},
      {F(_clearEventTrigger), "ObservableClearEventTrigger", {{206, 210}}},
      {F(_semiGachaEventTrigger), "ObservableSemiGachaEventTrigger", {{211, 217}}},
      {F(_zoneMapEventTrigger), "ObservableEventTrigger", {{218, 225}, {227, 229}}},
      {F(_collectionEventTrigger), "ObservableEventTrigger", {{239, 242}}},
      {F(_triggerSystemEventTrigger), "ObservableEventTrigger", {{243, 254}}},
      {F(_ChannelTrigger), "ObservableEventTrigger", {{255, 256}}},
      {F(_chatEventTrigger), "ObservableEventTrigger", {{257, 258}, {260, 263}}},
      {F(_optionEventTrigger), "ObservableEventTrigger", {{265, 272}}},
      {F(_baronEventTrigger), "ObservableEventTrigger", {{273, 273}}},
      {F(_penaltyEventTrigger), "ObservableEventTrigger", {{275, 276}}},
      {F(_auctionEventTrigger), "ObservableEventTrigger", {{277, 278}, {280, 283}}},
      {F(_gvgTrigger), "ObservableEventTrigger", {{284, 298}}},
      {F(_toolEventTrigger), "ObservableEventTrigger", {{299, 307}}},
      {F(_cashShopEventTrigger), "ObservableEventTrigger", {{308, 309}}},
  };
}

using EventTableTest = EventBusTest;

TEST_F(EventTableTest, EveryValueBelongsToExactlyOneGroup) {
  const auto groups = Groups();
  ASSERT_EQ(groups.size(), 36u);
  // One slot per event value, with -1 for "not claimed yet". The ranges index it directly, so
  // their ends must stay below kEventTypeCount.
  std::vector<int> owner(VORN::kEventTypeCount, -1);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (auto [a, b] : groups[g].ranges) {
      for (int v = a; v <= b; ++v) {
        // Catches overlapping ranges: without it a later row would silently take over a value from
        // an earlier one.
        ASSERT_EQ(owner[v], -1) << "value " << v << " listed twice";
        owner[v] = static_cast<int>(g);
      }
    }
  }
  // The second pass finds gaps, then compares the bus's own lookup with the table for each value
  // from 0 to 310.
  for (int v = 0; v < VORN::kEventTypeCount; ++v) {
    ASSERT_NE(owner[v], -1) << "value " << v << " has no group";
    VORN::ObservableEventTrigger* expected = groups[owner[v]].field();
    // Checked first because a missing trigger on both sides would compare as equal null pointers.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(EventManager::GetEventTrigger(static_cast<eEventType>(v)), expected) << "value " << v;
  }
}

TEST_F(EventTableTest, TriggersAreDistinctComponentsOnTheObserverChild) {
  std::set<const void*> seen;
  for (const auto& g : Groups()) {
    VORN::ObservableEventTrigger* t = g.field();
    ASSERT_NE(t, nullptr);
    // Many rows name the same component type, so the type alone cannot tell them apart. The insert
    // fails when two fields point to one instance, which would mix the streams of two groups.
    EXPECT_TRUE(seen.insert(t).second);
    // The name comes from the object's run-time type, so a specialised trigger replaced by the
    // plain base component is noticed.
    EXPECT_STREQ(t->GetType().name, g.component);
    EXPECT_EQ(t->gameObject()->name(), "Observer");
    EXPECT_EQ(t->gameObject()->transform()->parent(), bus->gameObject()->transform());
  }
}

TEST_F(EventTableTest, StrayAndOutOfRangeValuesGoToTheDefaultGroup) {
  auto* def = EventManager::_eventTrigger.Get();
  // The values up to 310 are valid ones at the edge of another group's range: 73, for example,
  // lies between 56 to 72 and 74 to 77 of the user group. The rest fall outside 0 to 310, and the
  // two integer extremes would expose a lookup that does arithmetic before its range check.
  for (int v : {73, 146, 149, 198, 226, 259, 264, 274, 279, 310, -1, 311, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(EventManager::GetEventTrigger(static_cast<eEventType>(v)), def) << v;
  }
}

TEST_F(EventTableTest, StrayValuesAreDeliveredOnTheDefaultStream) {
  Record({eEventType::INVENTORY_DECOMPOSITION, eEventType::AUCTION_UPDATE});
  bus->OnCallEvent(eEventType::INVENTORY_DECOMPOSITION);
  bus->OnCallEvent(eEventType::AUCTION_UPDATE);
  EXPECT_EQ(log, (std::vector<std::string>{"INVENTORY_DECOMPOSITION", "AUCTION_UPDATE"}));
  // Out of range: carried by the default group too.
  int got = 0;
  // 500 has no named member, yet subscribing and raising must agree on the stream and still filter
  // by the exact value.
  On(static_cast<eEventType>(500), [&](auto&) { ++got; });
  bus->OnIntArgEvent(static_cast<eEventType>(500), 7);
  EXPECT_EQ(got, 1);
}

// Pins number and text together. A member inserted before COMMON_TIMER would move it from 8 to 9
// and fail here, and so would a corrected spelling such as QUEST for QEUST.
TEST_F(EventTableTest, MembersKeepTheirSpelling) {
  struct Case {
    eEventType type;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {eEventType::CLOSE_CUR_WORLD, 0, "CLOSE_CUR_WORLD"},
      {eEventType::COMMON_TIMER, 8, "COMMON_TIMER"},
      {eEventType::BUFF_MONSTERDORPEVENT, 49, "BUFF_MONSTERDORPEVENT"},
      {eEventType::DOING_QEUST_CLEAR, 103, "DOING_QEUST_CLEAR"},
      {eEventType::INPUT_HOTKEY_STANCE, 160, "INPUT_HOTKEY_STANCE"},
      {eEventType::OPTION_SET_SLDER_CONFIG, 271, "OPTION_SET_SLDER_CONFIG"},
      {eEventType::CASHSHOP_UPDATE_SCROLL_UI, 310, "CASHSHOP_UPDATE_SCROLL_UI"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_EQ(VORN::EventTypeName(c.type), c.name);
  }
  EXPECT_EQ(VORN::kEventTypeCount, 311);
  // 311 is the first value past the end: the name lookup answers with an empty text there.
  EXPECT_EQ(VORN::EventTypeName(static_cast<eEventType>(311)), "");
}

TEST_F(EventTableTest, SubscribingBeforeTheBusExistsGivesASilentStream) {
  // Destroyed at once, not at the end of the frame, so the calls below already run without a bus.
  // The fixture's pointer is cleared with it because it would dangle.
  engine::Object::DestroyImmediate(bus->gameObject());
  bus = nullptr;
  EXPECT_EQ(EventManager::GetEventTrigger(eEventType::ITEM_REFRESH), nullptr);
  int got = 0;
  // With no trigger to listen to, subscribing must still hand back a usable subscription.
  auto d = EventManager::OnEventAsObservable(eEventType::ITEM_REFRESH).Subscribe([&](auto&) { ++got; });
  EXPECT_EQ(got, 0);
  // Neither the lookup nor the subscription may have created a new bus on the way.
  EXPECT_EQ(EventManager::inst(), nullptr);
}

}  // namespace
}  // namespace shelltest
