// The game peer's hero change, learnt from what it told the client: the
// changed slots come back with their heroes and the leader; what a server
// refuses is refused with its result code.
#include <gtest/gtest.h>

#include "tests/fixtures/peers/set/TeamModel.h"

namespace vorn::test {
namespace {

nlohmann::json Change(std::array<uint64_t, 3> uids) {
  nlohmann::json list = nlohmann::json::array();
  for (int slot = 0; slot < 3; ++slot) {
    nlohmann::json e = nlohmann::json::object();
    // As the request's JSON leaves defaults out.
    if (slot != 0) e["Slot"] = slot;
    if (uids[static_cast<size_t>(slot)] != 0) e["DcharUid"] = uids[static_cast<size_t>(slot)];
    list.push_back(e);
  }
  return {{"ChangeInfo", list}};
}

TeamModel Learnt() {
  TeamModel team;
  team.Learn("BarrackInfo", {{"LeaderCharUid", 7001}, {"Slot1CharUid", 7001}, {"Slot2CharUid", 7002}});
  team.Learn("NtfyCharacterList", {{"CharList",
                                    {{{"Uid", 7001}, {"Idx", 1001}},
                                     {{"Uid", 7002}, {"Idx", 1002}},
                                     {{"Uid", 7003}, {"Idx", 1003}},
                                     {{"Uid", 7004}, {"Idx", 1002}}}}});
  return team;
}

TEST(TeamModel, AHeroChangeSeatsTheNewHeroesAndNamesTheLeader) {
  TeamModel team = Learnt();
  FieldAnswer a = team.CharacterChange(Change({7001, 7002, 7003}));
  ASSERT_EQ(a.refusal, "");
  EXPECT_EQ(a.reply["Result"], "SUCCESS");
  ASSERT_EQ(a.reply["Char"].size(), 1u) << "only the changed slot";
  EXPECT_EQ(a.reply["Char"][0]["Slot"], 2);
  EXPECT_EQ(a.reply["Char"][0]["DetailInfo"]["CharUid"], 7003);
  EXPECT_EQ(a.reply["LeaderCharUid"], 7001);
  // The leader taken out of the team: the first seated hero leads.
  a = team.CharacterChange(Change({7003, 0, 7002}));
  ASSERT_EQ(a.refusal, "");
  EXPECT_EQ(a.reply["LeaderCharUid"], 7003);
  EXPECT_EQ(team.slots(), (std::array<uint64_t, 3>{7003, 0, 7002}));
}

TEST(TeamModel, WhatAServerRefusesIsRefused) {
  struct Case {
    const char* name;
    nlohmann::json request;
    const char* result;
  };
  nlohmann::json twoSlots = Change({7001, 7002, 0});
  twoSlots["ChangeInfo"].erase(2);
  nlohmann::json slotTwice = Change({7001, 7002, 0});
  slotTwice["ChangeInfo"][2]["Slot"] = 1;
  const Case cases[] = {
      {"a hero not owned", Change({7001, 9999, 0}), "NOT_FOUND_CHARACTER"},
      {"one hero twice", Change({7001, 7001, 0}), "DECK_DUPLICATE_CHARACTER"},
      {"two heroes of one kind", Change({7001, 7002, 7004}), "DECK_DUPLICATE_CHARACTER"},
      {"no hero", Change({0, 0, 0}), "INVALID_DECK_CHARACTER_SIZE"},
      {"a slot left out", twoSlots, "INVALID_DECK_CHARACTER_SIZE"},
      {"a slot twice", slotTwice, "INVALID_DECK_CHARACTER_SIZE"},
  };
  for (const Case& k : cases) {
    TeamModel team = Learnt();
    const FieldAnswer a = team.CharacterChange(k.request);
    EXPECT_EQ(a.reply["Result"], k.result) << k.name;
    EXPECT_NE(a.refusal, "") << k.name;
    EXPECT_EQ(team.slots(), (std::array<uint64_t, 3>{7001, 7002, 0})) << k.name << ": the team is kept";
  }
}

// The equipment change plan: accepted between owned heroes on real slot
// kinds with the count its list has; anything else is refused.
TEST(TeamModel, AnEquipSwapPlanIsTakenOrRefusedAsAServerDoes) {
  const TeamModel team = Learnt();
  const auto swap = [](uint64_t a, uint64_t b, nlohmann::json type) {
    nlohmann::json e = {{"FirstCharUid", a}, {"SecondCharUid", b}};
    if (!type.is_null()) e["EquipType"] = type;
    return e;
  };
  const auto plan = [](int count, std::initializer_list<nlohmann::json> swaps) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& one : swaps) list.push_back(one);
    return nlohmann::json{{"SwapCnt", count}, {"SwapInfos", list}}; };
  struct Case {
    const char* name;
    nlohmann::json request;
    const char* result;
  };
  const Case cases[] = {
      {"two swaps between owned heroes", plan(2, {swap(7001, 7003, "WEAPON"), swap(7003, 7002, "RING")}), "SUCCESS"},
      {"a count other than the list's", plan(3, {swap(7001, 7003, "WEAPON")}), "INVALID_PARAMETER"},
      {"an empty plan", plan(0, {}), "INVALID_PARAMETER"},
      {"a hero not owned", plan(1, {swap(7001, 9999, "WEAPON")}), "NOT_FOUND_CHARACTER"},
      {"a hero with itself", plan(1, {swap(7001, 7001, "WEAPON")}), "INVALID_PARAMETER"},
      {"no slot kind (NONE is left out)", plan(1, {swap(7001, 7002, nullptr)}), "INVALID_PARAMETER"},
  };
  for (const Case& k : cases) {
    const FieldAnswer a = team.EquipSwap(k.request);
    EXPECT_EQ(a.reply["Result"], k.result) << k.name;
    EXPECT_EQ(a.refusal.empty(), std::string(k.result) == "SUCCESS") << k.name;
  }
}

}  // namespace
}  // namespace vorn::test
