// Equipment: item records, the inventory's ability sums, option and set
// records, and the slot containers.
#include <functional>

#include "arena_sim/AiEquipControl.h"
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// NONE also serves as the type of an empty option entry, which ends an item's option list.
constexpr int16_t ATK_IN = 21, HIT_IN = 25, DEF_IN = 77, MHP_IN = 1, NONE = 0;
using Map = std::vector<std::pair<int32_t, int32_t>>;

// With the defaults, Item(0) is an entry without options. Refine comes last, so a caller that sets
// it has to pass both option lists, even if empty.
sNetDeckEquipDetailInfoT Item(int64_t idx, std::vector<sNetItemAbilityT> minor = {},
                              std::vector<sNetItemAbilityT> enchant = {}, uint8_t refine = 0) {
  sNetDeckEquipDetailInfoT e;
  e.ItemIdx = idx;
  e.Refine = refine;
  e.MinorAbility = std::move(minor);
  e.EnchantAbility = std::move(enchant);
  return e;
}

// A character equipped with the given deck entries, in a battle not yet run.
struct Equipped {
  // Keep this together with ch, which points to an actor managed by this battle's arena and must
  // not be used after it is gone.
  Ran ran;
  AiCharacter* ch;
};

Equipped MakeEquipped(const std::vector<sNetDeckEquipDetailInfoT>& deck) {
  // The entries must be in the fighter's data before RunBattle is called, since that call builds
  // the character from it.
  auto h = Fighter();
  *h.second.Equip = deck;
  Equipped e{RunBattle(Team(eTeamSideType::Home, {h}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0,
                       false),
             nullptr};
  // The home team has a single fighter, so actor 0 is the equipped one. The cast is unchecked and
  // relies on that actor being a character.
  e.ch = static_cast<AiCharacter*>(e.ran.arena->HomeActorManager()->GetActors()[0]);
  return e;
}

}  // namespace

// Sums one ability type over the items of a deck, with a bit mask choosing the parts that count.
// For ATK_IN the two items give 30 from minor options and 12 + 8 from enchants: 20 for enchants
// alone, 50 together. HIT_IN finds the single 4 on the second item.
TEST_F(ArenaTest, EquipmentAbilitySums) {
  using namespace ITEM_ABILITY_BIT_TYPE;
  const std::vector<sNetDeckEquipDetailInfoT> twoItems = {Item(9101, {{ATK_IN, 30}}, {{ATK_IN, 12}}),
                                                          Item(9102, {{HIT_IN, 4}}, {{ATK_IN, 8}, {DEF_IN, 1}})};
  struct Row {
    const char* name;
    std::vector<sNetDeckEquipDetailInfoT> deck;
    // Bit mask of the parts to add up; 0 selects no part and gives 0 even though the items have
    // options.
    int32_t kind;
    int32_t type;
    // The wrapping row adds 1 to 2147483647 and expects the lowest int32. It is written as
    // -2147483647 - 1 because 2147483648 does not fit an int, so negating it would give a wider
    // type.
    int32_t expected;
  } rows[] = {
      {"minor and enchant over two items", twoItems, MINOR | ENCHANT, ATK_IN, 50},
      {"minor only", twoItems, MINOR, ATK_IN, 30},
      {"enchant only", twoItems, ENCHANT, ATK_IN, 20},
      {"another type", twoItems, MINOR | ENCHANT, HIT_IN, 4},
      // The equip record of 9101 has main ability ATK_IN 77, but nothing gives
      // the item its own property reference.
      {"main reads 0 whatever the equip record", twoItems, MAIN, ATK_IN, 0},
      {"refine options are never filled", {Item(9101, {}, {}, 9)}, REFINE, ATK_IN, 0},
      {"every part", twoItems, MAIN | MINOR | ENCHANT | REFINE, ATK_IN, 50},
      {"no part", twoItems, 0, ATK_IN, 0},
      {"entries with item index 0 are passed over", {Item(0, {{ATK_IN, 99}}), Item(9101, {{ATK_IN, 1}})}, MINOR, ATK_IN,
       1},
      {"a repeated item index keeps the first item", {Item(9101, {{ATK_IN, 5}}), Item(9101, {{ATK_IN, 7}})}, MINOR,
       ATK_IN, 5},
      {"an item without table records still counts its options", {Item(4242, {{ATK_IN, 6}})}, MINOR, ATK_IN, 6},
      {"sums wrap as int32", {Item(9101, {{ATK_IN, 2147483647}}, {{ATK_IN, 1}})}, MINOR | ENCHANT, ATK_IN,
       -2147483647 - 1},
  };
  for (const Row& row : rows) {
    // A new battle per row keeps one deck's items out of the next row's sums.
    Equipped e = MakeEquipped(row.deck);
    EXPECT_EQ(e.ch->getEquipAbilityValue(row.kind, row.type), row.expected) << row.name;
    // The stat store asks for main values only.
    EXPECT_EQ(e.ch->Stats().getItemMainAbilityValue(row.type), 0.0f) << row.name;
  }
}

// Entry order is checked with indexes that run against it: 9102 comes before 9101, so an inventory
// sorted by index would fail. The Item(0) between them must leave no gap.
TEST_F(ArenaTest, InventoryKeepsDeckOrderAndOptions) {
  Equipped e = MakeEquipped({Item(9102, {{HIT_IN, 4}}, {}, 3), Item(0), Item(9101, {}, {{DEF_IN, 2}, {ATK_IN, 1}})});
  const auto& items = e.ch->getEquipItems()->GetItems();
  // Must be an ASSERT, because the lines below index both items.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].first, 9102);
  EXPECT_EQ(items[1].first, 9101);
  const AiCommonEquipItemObject& ring = items[0].second;
  EXPECT_EQ(ring.m_baseInfo.Idx, 9102);
  EXPECT_EQ(ring.m_refine, 3);
  // The item's own reference is null, yet getProperty() below still knows it as a ring. The two
  // are separate ways to the property.
  EXPECT_EQ(ring.m_itemProperty, nullptr);
  EXPECT_EQ(ring.getProperty().getEquipType(), eNetEquipType::RING);
  // The second item also has ATK_IN 1, so a result of 2 shows that the value is picked by type and
  // not summed over the enchants.
  EXPECT_EQ(items[1].second.getEnchantAbilityValue(DEF_IN), 2);
  EXPECT_EQ(e.ch->getEquipItems()->getOwner(), e.ch);
}

// A property draws on two records: the basic one gives the equip type, the equip record gives the
// main ability. Armor 9103 has only the first, so it counts as equipment with main ability 0.
// Without a basic record nothing is filled in.
TEST_F(ArenaTest, ItemPropertyFromTables) {
  struct Row {
    const char* name;
    int64_t idx;
    eNetEquipType equipType;
    bool isEquip;
    // Kept apart from idx because an unknown index is not taken over: 4242 goes in and the
    // property reports 0.
    int64_t itemIdx;
    int32_t mainType;
    int32_t mainValue;
  } rows[] = {
      {"weapon with an equip record", 9101, eNetEquipType::WEAPON, true, 9101, ATK_IN, 77},
      // 4294967396 = 2^32 + 100: the value keeps its low 32 bits.
      {"ring whose main value is wider than 32 bits", 9102, eNetEquipType::RING, true, 9102, DEF_IN, 100},
      {"armor without an equip record", 9103, eNetEquipType::ARMOR, true, 9103, 0, 0},
      {"a potion is no equipment", 9104, eNetEquipType::NONE, false, 9104, 0, 0},
      {"no basic record leaves the property empty", 4242, eNetEquipType::NONE, false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    AiItemObject item;
    item.setItemIdx(row.idx);
    const AiItemProperty& p = item.getProperty();
    EXPECT_EQ(p.getEquipType(), row.equipType) << row.name;
    EXPECT_EQ(p.isEquipType(), row.isEquip) << row.name;
    EXPECT_EQ(p.getItemIdx(), row.itemIdx) << row.name;
    EXPECT_EQ(p.getEquipMainAbilityType(), row.mainType) << row.name;
    EXPECT_EQ(p.getEquipMainAbilityValue(), row.mainValue) << row.name;
    // The tables give none of these items a set, which is why the set test below has to assign
    // sets by hand.
    EXPECT_FALSE(p.isSetItem()) << row.name;
    EXPECT_EQ(p.getItemSetIdx(), 0) << row.name;
    EXPECT_EQ(item.getItemUID(), 0) << row.name;
  }
  AiItemObject item;
  item.setItemIdx(9104);
  EXPECT_EQ(item.getProperty().getItemType(), VORN::eItemType::CONSUME);
  EXPECT_EQ(item.getProperty().getItemSubType(), VORN::eNetItemSubType::HP_POTION);
  // Clears the table pointer of a property that was filled just before, so the null below is the
  // work of initialize() and not a starting value.
  item.getProperty().initialize();
  EXPECT_EQ(item.getProperty().m_pTable, nullptr);
}

// An entry of type NONE ends the reading of an item's options, and minors are read before
// enchants. So {ATK_IN 30}, {NONE 0}, {HIT_IN 5} yields ATK_IN 30 alone, and the enchant is not
// reached. The type decides: {NONE, 7} ends the list in spite of its value.
TEST_F(ArenaTest, ItemOptionListStopsAtAnEmptyEntry) {
  struct Row {
    const char* name;
    sNetDeckEquipDetailInfoT entry;
    // Content of the map before the call, to tell adding from overwriting.
    Map before;
    Map expected;
  } rows[] = {
      {"an empty minor entry ends the item, enchant included",
       Item(9101, {{ATK_IN, 30}, {NONE, 0}, {HIT_IN, 5}}, {{DEF_IN, 10}}), {}, {{ATK_IN, 30}}},
      {"minor then enchant, one type summed", Item(9101, {{ATK_IN, 30}, {HIT_IN, 5}}, {{ATK_IN, 2}, {DEF_IN, 10}}), {},
       {{ATK_IN, 32}, {HIT_IN, 5}, {DEF_IN, 10}}},
      {"an empty enchant entry keeps the minors", Item(9101, {{HIT_IN, 5}}, {{NONE, 7}, {DEF_IN, 10}}), {},
       {{HIT_IN, 5}}},
      {"what the map held is added to, not cleared", Item(9101, {{ATK_IN, 1}}), {{DEF_IN, 4}, {ATK_IN, 2}},
       {{DEF_IN, 4}, {ATK_IN, 3}}},
  };
  for (const Row& row : rows) {
    AiCommonEquipItemObject item;
    item.Set(row.entry);
    Map map = row.before;
    item.getAbilityList(map);
    // Map is a vector of pairs, so the order is compared too. A known type is raised in place and
    // a new one goes to the end: DEF_IN 4, ATK_IN 2 plus a minor ATK_IN 1 gives DEF_IN 4, ATK_IN
    // 3.
    EXPECT_EQ(map, row.expected) << row.name;
  }
}

// Adds set bonuses to the options of three items, which alone give ATK_IN 3. Two pieces of set 7
// reach keys 1 and 2: key 1 adds ATK_IN 10 once, not per piece, and key 2 adds DEF_IN 20 and
// HIT_IN 3. With set 8 on the third item the sum for ATK_IN is 3 + 10 + 10 + 5 = 28.
TEST_F(ArenaTest, AllEquipmentAbilitiesWithSets) {
  // Keeps just the raw pointer, so the record must go on living in the table while the items refer
  // to it.
  auto setOf = [](int64_t set) { return TableManager::itemSetEffectTable()->GetRecord(set, 1).get(); };
  struct Row {
    const char* name;
    std::vector<int64_t> setOfItem;  // per item (0: none), pieces 9101, 9102, 9103
    Map expected;
    // Keys expected in the character's effect list, in order. For sets 7, 7, 8 that is 1 and 2
    // from set 7, then 1 from set 8.
    std::vector<int32_t> keysReached;
  } rows[] = {
      // Every item: minor ATK_IN 1.
      {"no set", {0, 0, 0}, {{ATK_IN, 3}}, {}},
      // One piece of set 7 reaches key 1 (ATK_IN 10); the bonus record's unused
      // columns (type and value 0) are not in its ability list, so add nothing.
      {"one piece", {7, 0, 0}, {{ATK_IN, 13}}, {1}},
      {"two pieces reach key 2", {7, 7, 0}, {{ATK_IN, 13}, {DEF_IN, 20}, {HIT_IN, 3}}, {1, 2}},
      {"three pieces reach key 3", {7, 7, 7}, {{ATK_IN, 13}, {DEF_IN, 20}, {HIT_IN, 3}, {MHP_IN, 999}},
       {1, 2, 3}},
      // Set 7 (two pieces) counts once for itself and again with set 8's bonus.
      {"a later set counts the earlier bonuses again", {7, 7, 8},
       {{ATK_IN, 3 + 10 + 10 + 5}, {DEF_IN, 40}, {HIT_IN, 6}}, {1, 2, 1}},
      {"a set without bonus records adds nothing", {99, 99, 0}, {{ATK_IN, 3}}, {}},
  };
  for (const Row& row : rows) {
    Equipped e = MakeEquipped({Item(9101, {{ATK_IN, 1}}), Item(9102, {{ATK_IN, 1}}), Item(9103, {{ATK_IN, 1}})});
    auto& items = e.ch->getEquipItems()->GetItems();
    // Nothing in a deck gives an item its set: put one on by hand.
    std::vector<VORN::tbl::cItemSetEffectTable_Record> sets99;
    // Fills the vector completely before any address is taken from it. Assigning pointers in this
    // loop would leave them dangling as soon as a later emplace_back moved the records.
    for (size_t i = 0; i < items.size(); ++i) {
      const int64_t set = row.setOfItem[i];
      if (set == 99) {
        sets99.emplace_back();
        sets99.back().SET_INDEX = 99;
      }
    }
    for (size_t i = 0, k = 0; i < items.size(); ++i) {
      const int64_t set = row.setOfItem[i];
      // k advances only on pieces of set 99, so the n-th such piece gets the n-th record made
      // above, whatever its place among the items.
      items[i].second.getProperty().m_pSetEffect = set == 0 ? nullptr : set == 99 ? &sets99[k++] : setOf(set);
    }
    // Unlike getAbilityList, which adds to what the map holds, this call starts over; the odd
    // value would show up in the result if it were kept.
    Map map = {{DEF_IN, 1234}};  // cleared first
    e.ch->getEquipAllAbilityList(map);
    EXPECT_EQ(map, row.expected) << row.name;
    std::vector<int32_t> keys;
    for (const auto& d : e.ch->_effectList) keys.push_back(d.itemSetKey);
    EXPECT_EQ(keys, row.keysReached) << row.name;
  }
}

// The steps work on one record and build on each other, so their order matters. After two appends
// and the overwrite, places 0, 1 and 2 hold ATK_IN 10, HIT_IN -4 and ATK_IN 7, but the count is 2.
// The three resets of place 1 then take the count to 1, 0 and 0, while places 0 and 2 stay filled.
TEST_F(ArenaTest, ItemOptionRecord) {
  using Opt = AiItemObject::stItemOption;
  Opt o(3);
  EXPECT_EQ(o.MAX_ELEMENT, 3);
  EXPECT_EQ(o.options.size(), 3u);
  struct Step {
    const char* name;
    std::function<bool(Opt&)> op;
    bool result;
    // Value of getCapacity() after the step. It is a running count of options, not the number of
    // places, which stays at 3.
    int32_t capacity;
  } steps[] = {
      {"append", [](Opt& x) { return x.setAbility(ATK_IN, 10); }, true, 1},
      {"append refuses value 0", [](Opt& x) { return x.setAbility(ATK_IN, 0); }, false, 1},
      {"append refuses NONE", [](Opt& x) { return x.setAbility(NONE, 5); }, false, 1},
      {"append a second", [](Opt& x) { return x.setAbility(HIT_IN, -4); }, true, 2},
      {"overwrite by position keeps the count", [](Opt& x) { return x.setAbility(2, ATK_IN, 7); }, true, 2},
      // The next free place (2) is taken by the overwrite.
      {"append into an occupied place is refused", [](Opt& x) { return x.setAbility(DEF_IN, 1); }, false, 2},
      {"overwrite past the end", [](Opt& x) { return x.setAbility(3, ATK_IN, 7); }, false, 2},
      {"overwrite before the start", [](Opt& x) { return x.setAbility(-1, ATK_IN, 7); }, false, 2},
      {"reset", [](Opt& x) { return x.resetAbility(1); }, true, 1},
      {"reset past the end", [](Opt& x) { return x.resetAbility(3); }, false, 1},
      {"reset an empty place still counts down", [](Opt& x) { return x.resetAbility(1); }, true, 0},
      // The count stops at 0, so a later append still lands in the first place.
      {"reset with nothing counted", [](Opt& x) { return x.resetAbility(1); }, true, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.op(o), s.result) << s.name;
    EXPECT_EQ(o.getCapacity(), s.capacity) << s.name;
  }
  // Place 0 holds ATK_IN 10, place 2 ATK_IN 7; only places below the count are summed.
  EXPECT_EQ(o.getAbilitySumValue(ATK_IN), 0);
  // Validity looks at the place itself and not at the count, which is 0 here: 0 and 2 are filled,
  // 1 was reset, 3 lies past the end.
  EXPECT_TRUE(o.isValid(0));
  EXPECT_FALSE(o.isValid(1));
  EXPECT_TRUE(o.isValid(2));
  EXPECT_FALSE(o.isValid(3));
  EXPECT_EQ(o.getAbilityType(2), ATK_IN);
  EXPECT_EQ(o.getAbilityValue(2), 7);
  // Reading outside the places gives the neutral NONE or 0 instead of failing.
  EXPECT_EQ(o.getAbilityType(5), NONE);
  EXPECT_EQ(o.getAbilityValue(-1), 0);
  // Place 0 is occupied: an append at count 0 is refused.
  EXPECT_FALSE(o.setAbility(DEF_IN, 1));

  // The same type may be appended twice: ATK_IN sits in places 0 and 2 and sums to 10 + 5 = 15.
  Opt sums(4);
  sums.setAbility(ATK_IN, 10);
  sums.setAbility(HIT_IN, 3);
  sums.setAbility(ATK_IN, 5);
  EXPECT_EQ(sums.getAbilitySumValue(ATK_IN), 15);
  sums.setAbility(1, HIT_IN, -3);
  EXPECT_FALSE(sums.isValid(1));  // a negative value is no valid option
}

// Compares two lookups on a table with keys 2, 4 and 6. The list call collects the entries up to
// the given key, the data call wants an exact match. Key 5 therefore lists 2 and 4 but has no
// data.
TEST_F(ArenaTest, ItemSetBonusTable) {
  AiItemObject::stItemSetEffectTable table;
  std::vector<AiItemObject::stItemSetEffctKeyData> got;
  table.getSetEffctList(1, got);
  EXPECT_TRUE(got.empty());  // an empty table
  for (int32_t key : {2, 4, 6}) {
    AiItemObject::stItemSetEffctKeyData d;
    d.itemSetKey = key;
    d.abilitys.push_back({ATK_IN, key * 10});
    table.keyData.push_back(d);
  }
  struct Row {
    int32_t setKey;
    std::vector<int32_t> listed;  // appended keys
    bool found;
  } rows[] = {
      {1, {}, false}, {2, {2}, true}, {5, {2, 4}, false}, {6, {2, 4, 6}, true},
      {7, {}, false},  // above the last key: nothing, not every key
  };
  for (const Row& row : rows) {
    // The one default entry at the front has to survive the call, and the loop below starts at 1
    // to skip it.
    std::vector<AiItemObject::stItemSetEffctKeyData> list(1);  // appended to, not cleared
    table.getSetEffctList(row.setKey, list);
    std::vector<int32_t> keys;
    for (size_t i = 1; i < list.size(); ++i) keys.push_back(list[i].itemSetKey);
    EXPECT_EQ(keys, row.listed) << row.setKey;
    const auto* d = table.getSetEffctData(row.setKey);
    EXPECT_EQ(d != nullptr, row.found) << row.setKey;
    if (d) {
      // Entries were filled with ten times their key, so the value proves that the right one was
      // found.
      EXPECT_EQ(d->abilitys[0].value, row.setKey * 10);
    }
  }
}

// Runs on a single container, so a step finds the slots as the earlier ones left them. Ring and
// other share uid 22: the first fetch by uid takes the ring from its slot, the second takes other
// from ARCANE, and later steps reuse the emptied slots.
TEST(ArenaEquipSlots, ContainerOperations) {
  AiItemObject sword, ring, other;
  sword.itemUid = 11;
  ring.itemUid = 22;
  other.itemUid = 22;  // the same uid in a later slot
  AiEquipControl c;
  EXPECT_EQ(c.MAX_ELEMENT, 12);
  EXPECT_EQ(c.eEquipTypeLast, eNetEquipType::ARCANE);
  ASSERT_EQ(c.getItems().size(), 12u);
  // Makes slot numbers that have no enumerator, to probe both ends of the range.
  const auto T = [](int v) { return static_cast<eNetEquipType>(v); };
  struct Step {
    const char* name;
    // True means that the step went as expected; steps that expect a refusal negate the result.
    std::function<bool()> op;
  } steps[] = {
      {"equip a weapon", [&] { return c.equip(eNetEquipType::WEAPON, &sword); }},
      {"an occupied slot refuses", [&] { return !c.equip(eNetEquipType::WEAPON, &ring); }},
      {"no item refuses", [&] { return !c.equip(eNetEquipType::RING, nullptr); }},
      {"NONE is no slot", [&] { return !c.insert(eNetEquipType::NONE, &ring) && !c.isValid(eNetEquipType::NONE); }},
      {"past ARCANE is no slot", [&] { return !c.insert(T(12), &ring) && !c.isValid(T(12)) && !c.isValid(T(-1)); }},
      {"insert a ring", [&] { return c.insert(eNetEquipType::RING, &ring); }},
      {"insert the last slot", [&] { return c.insert(eNetEquipType::ARCANE, &other); }},
      {"find by type", [&] { return c.findItemObjectByEquipType(eNetEquipType::RING) == &ring; }},
      {"find by type outside the slots",
       [&] { return c.findItemObjectByEquipType(eNetEquipType::NONE) == nullptr; }},
      {"find by uid takes the first slot", [&] { return c.findItemObjectByKey(22) == &ring; }},
      {"uid 0 finds nothing", [&] { return c.findItemObjectByKey(0) == nullptr && c.fetch(int64_t{0}) == nullptr; }},
      {"fetch by uid empties the first match", [&] { return c.fetch(int64_t{22}) == &ring && !c.isEquip(eNetEquipType::RING); }},
      {"then the next match", [&] { return c.fetch(int64_t{22}) == &other && !c.isValid(eNetEquipType::ARCANE); }},
      {"fetch by unknown uid", [&] { return c.fetch(int64_t{33}) == nullptr; }},
      {"unEquip an empty slot", [&] { return c.unEquip(eNetEquipType::BELT) == nullptr; }},
      {"remove an empty slot", [&] { return !c.remove(eNetEquipType::BELT); }},
      {"fetch by type", [&] { return c.fetch(eNetEquipType::WEAPON) == &sword && c.fetch(eNetEquipType::WEAPON) == nullptr; }},
      {"remove", [&] { return c.insert(eNetEquipType::BELT, &sword) && c.remove(eNetEquipType::BELT) && !c.isValid(eNetEquipType::BELT); }},
      {"unEquip", [&] { return c.equip(eNetEquipType::SHOES, &ring) && c.unEquip(eNetEquipType::SHOES) == &ring; }},
  };
  for (const Step& s : steps) EXPECT_TRUE(s.op()) << s.name;

  // The steps above leave the slots empty, so neither of these two calls meets an occupied one.
  c.equip(eNetEquipType::WEAPON, &sword);
  c.equip(eNetEquipType::BACK, &ring);
  c.setLoaded(true);
  EXPECT_TRUE(c.isLoaded());
  c.removeAll();
  EXPECT_FALSE(c.isEquip(eNetEquipType::WEAPON));
  EXPECT_TRUE(c.isLoaded());  // removeAll keeps the mark
  // BACK was emptied by removeAll, so it is filled again; otherwise the last check would hold
  // without initialize() doing anything.
  c.equip(eNetEquipType::BACK, &ring);
  static_cast<AiEquipContainer&>(c).initialize();  // the override runs
  EXPECT_FALSE(c.isLoaded());
  EXPECT_FALSE(c.isEquip(eNetEquipType::BACK));
}

}  // namespace arena_test
