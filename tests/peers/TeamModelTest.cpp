// The game peer's hero change, learnt from what it told the client: the
// changed slots come back with their heroes and the leader; the pets and
// presets it keeps; what a server refuses is refused with its result code.
#include <gtest/gtest.h>

#include "tests/fixtures/peers/set/TeamModel.h"

namespace vorn::test {
namespace {

// Builds a hero change request with three entries in slot order, which the cases below rely on
// when they erase or overwrite index 2. A uid of 0 stands for an empty slot and leaves DcharUid
// out: {7003, 0, 7002} becomes [{DcharUid 7003}, {Slot 1}, {Slot 2, DcharUid 7002}].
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

// The starting state the expectations are written against: slots {7001, 7002, 0}, with 7001
// leading. Heroes 7002 and 7004 have different uids but the same Idx 1002, which makes them two of
// one kind, and 9999 is kept out of the list to serve as the hero not owned.
TeamModel Learnt() {
  TeamModel team;
  // These keys count slots from 1 while requests and slots() count from 0, so Slot1CharUid lands
  // in slots()[0]. The third slot is not named and reads back as 0.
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
  // Slots 0 and 1 repeat the learnt team and slot 2 goes from 0 to 7003, so a single entry is
  // expected back.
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
  // This change runs on the team the first one left, {7001, 7002, 7003} led by 7001. As 7001 is no
  // longer seated, the lead passes to 7003 in slot 0.
  EXPECT_EQ(a.reply["LeaderCharUid"], 7003);
  // The empty middle slot stays where it is; the heroes behind it are not moved up.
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
  // The list still has three entries, but slot 1 is named twice and slot 2 not at all, so counting
  // entries would not be enough to refuse it.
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
    // A new model for each case keeps the comparison with the starting team independent of the
    // cases before it.
    TeamModel team = Learnt();
    const FieldAnswer a = team.CharacterChange(k.request);
    // The answer is const, and reading a missing key of a const JSON object is undefined, so a
    // refusal has to carry Result as well as its refusal text.
    EXPECT_EQ(a.reply["Result"], k.result) << k.name;
    EXPECT_NE(a.refusal, "") << k.name;
    EXPECT_EQ(team.slots(), (std::array<uint64_t, 3>{7001, 7002, 0})) << k.name << ": the team is kept";
  }
}

// The equipment change plan: accepted between owned heroes on real slot
// kinds with the count its list has; anything else is refused.
TEST(TeamModel, AnEquipSwapPlanIsTakenOrRefusedAsAServerDoes) {
  // One model serves all the cases because it is const: judging a plan does not change the team.
  const TeamModel team = Learnt();
  // A null type leaves EquipType out of the entry, which is how the case without a slot kind is
  // made.
  const auto swap = [](uint64_t a, uint64_t b, nlohmann::json type) {
    nlohmann::json e = {{"FirstCharUid", a}, {"SecondCharUid", b}};
    if (!type.is_null()) e["EquipType"] = type;
    return e;
  };
  // The count is passed apart from the swaps so that a case can make the two disagree, as with a
  // count of 3 over one swap.
  const auto plan = [](int count, std::initializer_list<nlohmann::json> swaps) {
    // Starting from an explicit array makes an empty plan send [] and not null.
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

// Builds a preset save. Places have no Slot key here: a hero's place is its position in the list,
// so an empty place must still be sent, as an empty object. A slot, leader or pet of 0 is left
// out. The leader is a place counted from 0, not a uid: {7003, 7001, 0} with leader 1 is led by
// 7001.
nlohmann::json Save(int slot, std::array<uint64_t, 3> uids, int leader, int64_t pet) {
  nlohmann::json members = nlohmann::json::array();
  for (const uint64_t uid : uids) members.push_back(uid ? nlohmann::json{{"CharUid", uid}} : nlohmann::json::object());
  nlohmann::json deck = {{"CharInfo", members}};
  if (slot) deck["Slot"] = slot;
  if (leader) deck["LeaderSlot"] = leader;
  if (pet) deck["PetIndex"] = pet;
  return {{"DeckInfo", deck}};
}

// Adds two owned pets with none worn, which equippedPet() reports as 0. Pet 503 is left out for
// the cases that need one not owned.
TeamModel WithPets() {
  TeamModel team = Learnt();
  team.LearnPets({{"owned", {501, 502}}, {"equipped", 0}});
  return team;
}

TEST(TeamModel, APresetIsSavedRenamedAndSeatedWithItsPet) {
  TeamModel team = WithPets();
  // The preset has to exist before the rename, since renaming one never saved is refused.
  ASSERT_EQ(team.DeckSave(Save(1, {7003, 7001, 0}, 1, 502)).refusal, "");
  FieldAnswer a = team.DeckNameChange({{"Slot", 1}, {"Name", "Vanguard"}});
  ASSERT_EQ(a.refusal, "");
  // A second save keeps the name the preset was given.
  ASSERT_EQ(team.DeckSave(Save(1, {7003, 7002, 0}, 1, 502)).refusal, "");
  EXPECT_EQ(team.decks().at(1).name, "Vanguard");
  a = team.DeckExchange({{"Slot", 1}});
  ASSERT_EQ(a.refusal, "");
  // The leader comes from the preset's place 1, which the second save gave to 7002 in place of
  // 7001.
  EXPECT_EQ(a.reply["LeaderUid"], 7002);
  EXPECT_EQ(a.reply["PetIndex"], 502);
  ASSERT_EQ(a.reply["CharInfos"].size(), 2u) << "the seated heroes in place order, the empty place skipped";
  EXPECT_EQ(a.reply["CharInfos"][0]["CharUid"], 7003);
  EXPECT_EQ(a.reply["CharInfos"][1]["CharUid"], 7002);
  EXPECT_EQ(team.slots(), (std::array<uint64_t, 3>{7003, 7002, 0}));
  EXPECT_EQ(team.leader(), 7002u);
  EXPECT_EQ(team.equippedPet(), 502);
  // The entry tells the client of the pets the model holds now.
  const auto info = team.PetInfo();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].name, "NtfyPetInfo");
  EXPECT_EQ(info[0].message["EquipIdx"], 502);
  EXPECT_EQ(info[0].message["PetList"].size(), 2u);
}

TEST(TeamModel, WhatAServerRefusesOfPresetsAndPetsIsRefused) {
  struct Case {
    const char* name;
    // One member pointer type lets a single table drive the preset and pet requests. It fits
    // non-const methods taking one JSON body, so a const method could not be listed here.
    FieldAnswer (TeamModel::*request)(const nlohmann::json&);
    nlohmann::json body;
    const char* result;
  };
  nlohmann::json twoPlaces = Save(2, {7001, 7002, 0}, 0, 0);
  twoPlaces["DeckInfo"]["CharInfo"].erase(2);
  // With no leader given, place 0 leads, so a save without heroes is refused for its leader's
  // place, where a hero change without heroes is refused for its size.
  const Case cases[] = {
      {"a save to slot 0", &TeamModel::DeckSave, Save(0, {7001, 0, 0}, 0, 0), "INVALID_DECK_SLOT"},
      {"a save past the presets", &TeamModel::DeckSave, Save(6, {7001, 0, 0}, 0, 0), "INVALID_DECK_SLOT"},
      {"two places", &TeamModel::DeckSave, twoPlaces, "INVALID_DECK_CHARACTER_SIZE"},
      {"a hero not owned", &TeamModel::DeckSave, Save(2, {7001, 9999, 0}, 0, 0), "NOT_FOUND_CHARACTER"},
      {"two heroes of one kind", &TeamModel::DeckSave, Save(2, {7002, 7004, 0}, 0, 0), "DECK_DUPLICATE_CHARACTER"},
      {"the leader's place empty", &TeamModel::DeckSave, Save(2, {7001, 0, 0}, 2, 0), "INVALID_DECK_LEADER_SLOT"},
      {"no hero", &TeamModel::DeckSave, Save(2, {0, 0, 0}, 0, 0), "INVALID_DECK_LEADER_SLOT"},
      {"a pet not owned", &TeamModel::DeckSave, Save(2, {7001, 0, 0}, 0, 503), "NOT_FOUND_PET_DATA"},
      {"a rename of a preset never saved", &TeamModel::DeckNameChange, {{"Slot", 2}, {"Name", "Rear"}}, "INVALID_DECK_SLOT"},
      {"an empty name", &TeamModel::DeckNameChange, {{"Slot", 1}, {"Name", ""}}, "INVALID_STRING_LENGTH"},
      {"a name of 13", &TeamModel::DeckNameChange, {{"Slot", 1}, {"Name", "Thirteen char"}}, "INVALID_STRING_LENGTH"},
      {"the exchange of a preset never saved", &TeamModel::DeckExchange, {{"Slot", 2}}, "INVALID_DECK_SLOT"},
      {"a pet not owned worn", &TeamModel::PetEquip, {{"PetIndex", 503}}, "NOT_FOUND_PET_DATA"},
      {"a swap from a pet not worn", &TeamModel::PetSwap, {{"PetIndex", 501}, {"SwapIndex", 502}}, "INVALID_PARAMETER"},
      {"a release of a pet not worn", &TeamModel::PetUnEquip, {{"PetIndex", 501}}, "INVALID_PARAMETER"},
  };
  for (const Case& k : cases) {
    TeamModel team = WithPets();
    // Preset 1 is saved first so that the renames of slot 1 fail on the name itself and not on a
    // missing preset. Slot 2 stays unsaved for the cases that need that.
    ASSERT_EQ(team.DeckSave(Save(1, {7001, 0, 0}, 0, 0)).refusal, "");
    const FieldAnswer a = (team.*k.request)(k.body);
    EXPECT_EQ(a.reply["Result"], k.result) << k.name;
    EXPECT_NE(a.refusal, "") << k.name;
    // The one preset is the save above, so a refused save to slot 2 would show here as a second
    // entry.
    EXPECT_EQ(team.decks().size(), 1u) << k.name << ": nothing saved";
    EXPECT_EQ(team.decks().at(1).name, "") << k.name;
    EXPECT_EQ(team.equippedPet(), 0) << k.name;
    EXPECT_EQ(team.slots(), (std::array<uint64_t, 3>{7001, 7002, 0})) << k.name << ": the team is kept";
  }
  // Twelve is the longest name, counted in characters, not bytes.
  TeamModel team = WithPets();
  ASSERT_EQ(team.DeckSave(Save(1, {7001, 0, 0}, 0, 0)).refusal, "");
  // The name has 11 characters but 13 bytes in UTF-8, as each accented letter takes two, so a
  // limit on bytes would refuse it.
  EXPECT_EQ(team.DeckNameChange({{"Slot", 1}, {"Name", "\u00e9l\u00e9ments du"}}).refusal, "");
}

TEST(TeamModel, APetIsWornSwappedAndReleasedOnlyFromWhatIsWorn) {
  TeamModel team = WithPets();
  // The steps build on each other: the refused second equip must leave 501 worn, or the swap from
  // 501 would fail.
  EXPECT_EQ(team.PetEquip({{"PetIndex", 501}}).refusal, "");
  EXPECT_EQ(team.PetEquip({{"PetIndex", 502}}).reply["Result"], "INVALID_PARAMETER") << "a worn pet changes by a swap";
  EXPECT_EQ(team.PetSwap({{"PetIndex", 501}, {"SwapIndex", 502}}).refusal, "");
  EXPECT_EQ(team.equippedPet(), 502);
  EXPECT_EQ(team.PetUnEquip({{"PetIndex", 502}}).refusal, "");
  EXPECT_EQ(team.equippedPet(), 0);
  EXPECT_THROW(TeamModel().LearnPets({{"owned", {501}}, {"equipped", 502}}), std::runtime_error)
      << "a scenario wearing a pet it does not own";
}

// Two syntheses of NORMAL foxes; the draws give an owl and a fox.
TeamModel Breeder() {
  // Pet 501 starts with 9 copies, 8 of them spare. Pet 502 is owned without a count and starts
  // with one. Four copies pay for one NORMAL synthesis, and the item table turns drawn items 9502
  // and 9501 into pets 502 and 501.
  TeamModel team;
  const nlohmann::json tables = {
      {"cPetBasicTable", {{{"PET_INDEX", 501}, {"PET_GRADE_TYPE", "NORMAL"}}, {{"PET_INDEX", 502}, {"PET_GRADE_TYPE", "RARE"}}}},
      {"cPetSyntheticTable", {{{"GRADE", "NORMAL"}, {"REQUIRE_VALUE", 4}}}},
      {"cItemFunctionTable", {{{"ITEM_INDEX", 9501}, {"ITEM_FUNCTION_VALUE_01", 501}},
                              {{"ITEM_INDEX", 9502}, {"ITEM_FUNCTION_VALUE_01", 502}}}}};
  team.LearnPets({{"owned", {501, 502}},
                  {"counts", {{"501", 9}}},
                  {"draws", {{{"PetItemIdx", 9502}, {"PetItemCnt", 1}}, {{"PetItemIdx", 9501}, {"PetItemCnt", 1}}}}},
                 tables);
  return team;
}

// Repeated pets stay separate entries and a count of 0 is sent as it is, since the cases below
// test both.
nlohmann::json Spare(std::initializer_list<std::pair<int64_t, int64_t>> pets) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [pet, count] : pets) list.push_back({{"PetIdx", pet}, {"StackCount", count}});
  return {{"PetList", list}};
}

TEST(TeamModel, ASynthesisSpendsSpareCopiesOfOneGradeAndPushesTheNewCounts) {
  TeamModel team = Breeder();
  // Entries of one pet are added up: 5 + 3 = 8 copies, and 8 / 4 gives two syntheses, matching the
  // two draws. Pet 501 ends at 9 - 8 + 1 = 2 and pet 502 at 1 + 1 = 2.
  FieldAnswer a = team.PetSynthetic(Spare({{501, 5}, {501, 3}}));
  ASSERT_EQ(a.refusal, "");
  EXPECT_EQ(a.reply["ResultList"].size(), 2u);
  // Pet 501 is both spent and drawn, yet it gets one push with its final count.
  ASSERT_EQ(a.pushes.size(), 2u);
  EXPECT_EQ(a.pushes[0].message, (nlohmann::json{{"PetIdx", 501}, {"StackCnt", 2}})) << "one kept, one drawn";
  EXPECT_EQ(a.pushes[1].message, (nlohmann::json{{"PetIdx", 502}, {"StackCnt", 2}}));
  EXPECT_EQ(team.PetCopies(501), 2);

  struct Refused {
    nlohmann::json request;
    const char* result;
  };
  // The request of 4 and 5 shows that the limit holds for the sum: either entry fits within the 8
  // spare copies, but together they would take the last one.
  for (const Refused& c : {Refused{Spare({}), "INVALID_PARAMETER"},
                           Refused{Spare({{501, 9}}), "NOT_ENOUGH_REQUIRE_PET_COUNT"},  // the last copy stays
                           Refused{Spare({{501, 4}, {501, 5}}), "NOT_ENOUGH_REQUIRE_PET_COUNT"},
                           Refused{Spare({{503, 4}}), "NOT_FOUND_PET_DATA"},
                           Refused{Spare({{501, 4}, {502, 0}}), "INVALID_PARAMETER"},
                           Refused{Spare({{501, 6}}), "NOT_ENOUGH_REQUIRE_PET_COUNT"},  // no whole synthesis
                           Refused{Spare({{501, 4}}), "FAIL"}}) {                  // one synthesis, two draws
    TeamModel fresh = Breeder();
    const FieldAnswer r = fresh.PetSynthetic(c.request);
    EXPECT_EQ(r.reply["Result"], c.result) << c.request.dump();
    EXPECT_NE(r.refusal, "") << c.request.dump();
    EXPECT_TRUE(r.pushes.empty());
    EXPECT_EQ(fresh.PetCopies(501), 9) << "a refusal spends nothing";
  }
  // Pets of two grades.
  TeamModel two = Breeder();
  // Learning the pets again gives both 9 copies, so 2 of each are spare and add up to the 4 a
  // synthesis needs. That leaves the differing grades as the reason to refuse.
  two.LearnPets({{"owned", {501, 502}}, {"counts", {{"501", 9}, {"502", 9}}}},
                {{"cPetBasicTable", {{{"PET_INDEX", 501}, {"PET_GRADE_TYPE", "NORMAL"}}, {{"PET_INDEX", 502}, {"PET_GRADE_TYPE", "RARE"}}}},
                 {"cPetSyntheticTable", {{{"GRADE", "NORMAL"}, {"REQUIRE_VALUE", 4}}}}});
  EXPECT_EQ(two.PetSynthetic(Spare({{501, 2}, {502, 2}})).reply["Result"], "INVALID_PARAMETER");
}

}  // namespace
}  // namespace vorn::test
