// NPC pawns on the test field: which quest's mark an NPC shows (a table of
// the player's quests), its functions with trigger slots, and the mark's
// half-second check near the own leader, made once and placed over the head.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Layers.h"
#include "engine/behavior/BehaviorTree.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnMarks.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using VORN::NonPlayerPawn;
using NpcQuestState = VORN::cQuestData::E_QUEST_STATE;

// Stands in for the model world and keeps the indices in call order, so a test can check which
// triggers were registered and in what sequence. Nothing empties the list between calls within one
// test; a test that makes several calls clears it itself.
struct NpcTriggerWorld final : VORN::IModelWorld {
  std::vector<int64_t> added;
  void AddTrigger(int64_t index) override { added.push_back(index); }
};

// Fixture with three NPCs and seven quests in the tables. The rows are in place before a test
// spawns a pawn or files a quest, because Quests() builds its quests from the basic table's
// records.
class pawn_npc : public pawntest::PawnTest {
 public:
  using TM = VORN::TableManager;
  void SetUp() override {
    // Set ahead of the base set-up so that the value is already in place when that runs.
    withTrees = false;
    PawnTest::SetUp();
    // NPC 700: triggers in slots 1 and 3, no shop; NPC 701: a shop in slot 2.
    pawntest::TableRows(TM::npcBasicTable(), nlohmann::json::parse(R"([
      {"NPC_INDEX": 700, "TALK_GROUP_INDEX": 42, "FUNCTION_TYPE_01": "TRIGGER", "FUNCTION_VALUE_01": 5,
       "FUNCTION_TYPE_03": "TRIGGER", "FUNCTION_VALUE_03": 9},
      {"NPC_INDEX": 701, "FUNCTION_TYPE_02": "EQUIP_SHOP", "FUNCTION_VALUE_02": 3}])"));
    // 702 has a model but no NPC record.
    nlohmann::json resources = nlohmann::json::array();
    for (int index : {700, 701, 702})
      resources.push_back({{"NPC_INDEX", index}, {"PAWN_NAME", "NPC_CommonBase_00"}, {"MESH_ASSETKEY", "K_NPC_GUARD"}});
    pawntest::TableRows(TM::npcResourceTable(), resources);
    // 11 completes here; 12 starts here; 13 talks here; 14 and 15 start here
    // and complete elsewhere (15 with a playing talk); 16 and 17 complete here.
    nlohmann::json basic = nlohmann::json::array(), text = nlohmann::json::array(), plain = nlohmann::json::array();
    // Writes one quest into the lists for four tables, joined by QUEST_INDEX. A talkGroup of 0
    // leaves the play columns out of the row altogether, while a playingTalk of 0 is still written
    // as 0.
    auto quest = [&](int index, const char* startType, int start, int complete, int talkGroup, int playingTalk) {
      nlohmann::json row = {{"QUEST_INDEX", index}, {"QUEST_TYPE", "MAIN"}, {"START_TYPE", startType},
                            {"START_INDEX", start}, {"COMPLETE_INDEX", complete}};
      if (talkGroup) {
        row["PLAY_TYPE_01"] = "TALK";
        row["QUEST_PLAY_INDEX_01"] = talkGroup;
      }
      basic.push_back(row);
      text.push_back({{"QUEST_INDEX", index}, {"PLAYING_TALK_GROUP_INDEX", playingTalk}});
      plain.push_back({{"QUEST_INDEX", index}});
    };
    quest(11, "REMOTE", 0, 700, 0, 0);
    quest(12, "NPC", 700, 999, 0, 0);
    // Quest 13 is tied to NPC 700 by its talk alone: it starts at 0 and completes at 999, but talk
    // group 8701 has a step that names 700.
    quest(13, "REMOTE", 0, 999, 8701, 0);
    quest(14, "NPC", 700, 999, 0, 0);
    quest(15, "NPC", 700, 999, 0, 1);
    quest(16, "REMOTE", 0, 700, 0, 0);
    quest(17, "REMOTE", 0, 700, 0, 0);
    pawntest::TableRows(TM::questBasicTable(), basic);
    pawntest::TableRows(TM::questTextTable(), text);
    pawntest::TableRows(TM::questAcquireTable(), plain);
    pawntest::TableRows(TM::questRewardTable(), plain);
    pawntest::TableRows(TM::questPlayTalkTable(),
                        nlohmann::json::parse(R"([{"TALK_GROUP_INDEX": 8701, "TALK_STEP": 1, "NPC_INDEX": 700}])"));
    // The services are handed the address of a fixture member, so TearDown resets them before the
    // fixture goes away.
    VORN::ModelServices::Set({nullptr, &triggers, nullptr});
  }
  void TearDown() override {
    VORN::ModelServices::Reset();
    PawnTest::TearDown();
  }
  // Spawns through the factory, drives the task, then looks the pawn up in the zone by spawn id.
  // Gives nullptr if the id is not there or the pawn is of another kind, so callers assert on the
  // result before using it.
  NonPlayerPawn* Npc(int32_t spawnId, int64_t npcIndex, const engine::Vector3& at) {
    auto data = std::make_shared<VORN::cNonPlayerPawnData>(spawnId, npcIndex, at, 0.0f);
    Drive(factory->CreateNpcPawnAsync(data));
    return zone.npcs.count(spawnId) ? dynamic_cast<NonPlayerPawn*>(zone.npcs[spawnId].Get()) : nullptr;
  }
  // The player's quests, filed in this order with these states.
  void Quests(const std::vector<std::pair<int64_t, NpcQuestState>>& quests) {
    auto& book = dm->QuestDatas();
    // Quests from the previous call are moved to QUEST_COMPLETE first, so they no longer count for
    // the NPC. An empty list therefore means no live quests. A pawn that already exists needs
    // UpdateHaveQuests() afterwards to see the change.
    for (const auto& q : made) book.SetQuestState(q, NpcQuestState::QUEST_COMPLETE);
    made.clear();
    for (const auto& [index, state] : quests) {
      auto q = VORN::cQuestData::Create(TM::questBasicTable()->GetRecord(index));
      q->SetQuestState(state);
      book.SetQuestState(q, state);
      // Remembered so that the next call can retire it.
      made.push_back(q);
    }
  }
  NpcTriggerWorld triggers;
  std::vector<std::shared_ptr<VORN::cQuestData>> made;
};

TEST_F(pawn_npc, TheMarkGoesToTheFirstQuestOfTheFirstRuleThatFindsOne) {
  constexpr auto A = NpcQuestState::QUEST_CAN_ACCEPT;
  constexpr auto D = NpcQuestState::QUEST_DOING;
  constexpr auto C = NpcQuestState::QUEST_CAN_COMPLETE;
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, NpcQuestState>> quests;
    // Index of the quest expected on the mark, with 0 for none; no quest in the tables has index
    // 0.
    int64_t shown;
  };
  // The first row files 12 before 11 and still expects 11, so the rule outranks the filing order.
  // With {17, 16} both quests meet the same rule, and the one filed first wins although its index
  // is higher. Quests 14 and 15 differ only in the playing talk, which decides between 0 and 15.
  const std::vector<Case> cases = {
      {"completable here beats acceptable here", {{12, A}, {11, C}}, 11},
      {"a talk here under way beats acceptable here", {{12, A}, {13, D}}, 13},
      {"acceptable here", {{12, A}}, 12},
      {"completes here but not yet completable", {{11, D}}, 0},
      {"started here, under way, no playing talk", {{14, D}}, 0},
      {"started here, under way, with a playing talk", {{15, D}}, 15},
      {"started here, completable elsewhere, with a playing talk", {{15, C}}, 15},
      {"two completable: the map's own order, not the index", {{17, C}, {16, C}}, 17},
      {"nothing for this NPC", {}, 0},
  };
  NonPlayerPawn* npc = Npc(90, 700, {2, 0, 3});
  ASSERT_NE(npc, nullptr);
  for (const Case& c : cases) {
    Quests(c.quests);
    // The same pawn goes through all the rows, so each update must also replace the previous
    // answer, down to none in the last row after 17.
    npc->UpdateHaveQuests();
    const auto shown = npc->GetHaveQuestData();
    EXPECT_EQ(shown ? shown->Index() : 0, c.shown) << c.what;
    EXPECT_EQ(npc->QuestMarkData(), shown) << c.what;
    // Only triggers as functions: the quest alone makes it interactive.
    EXPECT_EQ(npc->IsInteraction(), c.shown != 0) << c.what;
  }
}

TEST_F(pawn_npc, TriggerSlotsAreRegisteredButNeverListedAsFunctions) {
  NonPlayerPawn* npc = Npc(90, 700, {2, 0, 3});
  NonPlayerPawn* shop = Npc(91, 701, {4, 0, 3});
  NonPlayerPawn* unknown = Npc(92, 702, {6, 0, 3});
  ASSERT_TRUE(npc && shop && unknown);
  EXPECT_EQ(npc->PawnType(), VORN::ePawnType::NPC);
  // A pawn without a tree object counts as not running here, so either form passes.
  EXPECT_EQ(npc->BehaviorTree() ? npc->BehaviorTree()->IsRunning() : false, false) << "an NPC runs no tree";
  EXPECT_FALSE(npc->hasFunctionType());
  EXPECT_FALSE(npc->IsInteraction());
  EXPECT_EQ(npc->GetFunctionType1(), VORN::eNpcFunctionType::NONE);
  EXPECT_EQ(npc->GetFunctionType3(), VORN::eNpcFunctionType::NONE);
  // A trigger slot reads as NONE by type, yet its value stays readable.
  EXPECT_EQ(npc->GetFunctionValue3(), 9);
  EXPECT_EQ(npc->GetTalkGroupIndex(), 42);
  // Slots 1 and 3 are registered in slot order, 5 and then 9, and the value of the last trigger
  // comes back. Without a trigger slot the result is 0, as for the shop further down.
  EXPECT_EQ(npc->SetTriggerSystem(), 9);
  EXPECT_EQ(triggers.added, (std::vector<int64_t>{5, 9}));

  EXPECT_TRUE(shop->IsInteraction());
  EXPECT_EQ(shop->GetFunctionType2(), VORN::eNpcFunctionType::EQUIP_SHOP);
  EXPECT_EQ(shop->GetFunctionValue2(), 3);
  // Drops the 5 and 9 from the first NPC, so the emptiness check sees the shop's call alone.
  triggers.added.clear();
  EXPECT_EQ(shop->SetTriggerSystem(), 0);
  EXPECT_TRUE(triggers.added.empty());

  // No record: nothing to offer, nothing registered.
  EXPECT_EQ(unknown->Table(), nullptr);
  EXPECT_FALSE(unknown->IsInteraction());
  EXPECT_EQ(unknown->GetFunctionType1(), VORN::eNpcFunctionType::NONE);
  EXPECT_EQ(unknown->GetTalkGroupIndex(), 0);
  EXPECT_EQ(unknown->SetTriggerSystem(), 0);

  // A dead NPC offers nothing even with a shop.
  shop->SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_FALSE(shop->IsInteraction());
}

// The talk and function screens read any character pawn through its base:
// the NPC and the mate answer from their records, other kinds with nothing.
TEST_F(pawn_npc, EveryCharacterPawnAnswersTheTalkHooksAndTheMateFromItsMonsterRecord) {
  pawntest::TableRows(TM::monsterBasicTable(), nlohmann::json::parse(R"([
      {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER"},
      {"MONSTER_INDEX": 503, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_TALK", "TALK_GROUP_INDEX": 12,
       "FUNCTION_TYPE_01": "TRIGGER", "FUNCTION_VALUE_01": 7, "FUNCTION_TYPE_02": "EQUIP_SHOP",
       "FUNCTION_VALUE_02": 3, "FUNCTION_TYPE_03": "TRIGGER", "FUNCTION_VALUE_03": 8}])"));
  NonPlayerPawn* npc = Npc(90, 700, {2, 0, 3});
  Monster(95, 503);
  Monster(96, 500);
  // Waits at most 30 ticks for both pawns and for the slime's model. Running out of ticks does not
  // fail here; a pawn still missing is caught by the assertion below.
  for (int i = 0; i < 30 && !(zone.FindPawn(95) && zone.FindPawn(96) && zone.FindPawn(96)->Model()); ++i) Tick();
  VORN::CharacterPawn* mate = zone.FindPawn(95);
  VORN::CharacterPawn* slime = zone.FindPawn(96);
  ASSERT_TRUE(npc && mate && slime);
  ASSERT_EQ(mate->PawnType(), VORN::ePawnType::MATE);
  using F = VORN::eNpcFunctionType;
  // Expected answers per pawn. The mate has triggers 7 and 8 around a shop with value 3: all three
  // values are readable, only the shop shows as a type, and the registered list is {7, 8} with 8
  // returned.
  const struct {
    const char* what;
    VORN::CharacterPawn* pawn;
    F types[3];
    int64_t values[3];
    int64_t talk, trigger;
    std::vector<int64_t> added;
  } cases[] = {
      {"the NPC", npc, {F::NONE, F::NONE, F::NONE}, {5, 0, 9}, 42, 9, {5, 9}},
      {"the mate", mate, {F::NONE, F::EQUIP_SHOP, F::NONE}, {7, 3, 8}, 12, 8, {7, 8}},
      {"a monster", slime, {F::NONE, F::NONE, F::NONE}, {0, 0, 0}, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls go through the base type, so a kind that fails to override a hook shows up as a wrong
    // answer.
    VORN::CharacterPawn& base = *c.pawn;
    // The three pawns share one recorder, so it is emptied for each case.
    triggers.added.clear();
    EXPECT_EQ(base.GetFunctionType1(), c.types[0]);
    EXPECT_EQ(base.GetFunctionType2(), c.types[1]);
    EXPECT_EQ(base.GetFunctionType3(), c.types[2]);
    EXPECT_EQ(base.GetFunctionValue1(), c.values[0]);
    EXPECT_EQ(base.GetFunctionValue2(), c.values[1]);
    EXPECT_EQ(base.GetFunctionValue3(), c.values[2]);
    EXPECT_EQ(base.GetTalkGroupIndex(), c.talk);
    EXPECT_EQ(base.SetTriggerSystem(), c.trigger);
    EXPECT_EQ(triggers.added, c.added);
    EXPECT_EQ(base.GetHaveQuestData(), nullptr);
  }
}

class pawn_npc_mark : public pawn_npc {
 public:
  void SetUp() override {
    pawn_npc::SetUp();
    MarkDistance(5.0f);
  }
  static void MarkDistance(float d) {
    pawntest::TableRows(TM::systemValueTable(), nlohmann::json::array(
        {{{"SYSTEMVALUEKEY", "MEZ_KNOCKBACK_SPEED"}, {"TYPE", "FLOAT"}, {"VALUE", 10}},
         {{"SYSTEMVALUEKEY", "QUEST_UI_MARK_OUTPUT"}, {"TYPE", "FLOAT"}, {"VALUE", d}}}));
  }
  // Puts a player pawn into the zone's leader slot, which makes it the one the mark's distance is
  // measured to. Gives nullptr if no pawn could be rented.
  VORN::PlayerPawn* Leader(const engine::Vector3& at) {
    VORN::PlayerPawn* leader = RentNow<VORN::PlayerPawn>(100);
    if (!leader) return nullptr;
    zone.SetUserPawn(dm->LeaderSlotIndex(), leader);
    leader->transform()->SetPosition(at);
    return leader;
  }
  // Passing true includes inactive objects, so a hidden duplicate is counted too. The pawn must
  // have an "ETC" child, as the result of Find is used unchecked.
  static size_t MarkObjects(NonPlayerPawn* npc) {
    return npc->Find("ETC")->gameObject()->GetComponentsInChildren<VORN::PawnQuestMark>(true).size();
  }
};

TEST_F(pawn_npc_mark, TheMarkIsMadeOnceNearTheLeaderOverTheHeadAndHiddenFarOrWithoutAQuest) {
  // Filed before the NPC spawns, and no update is called by hand until the quest is taken away, so
  // the pawn has to pick up quest 12 by itself.
  Quests({{12, NpcQuestState::QUEST_CAN_ACCEPT}});
  NonPlayerPawn* npc = Npc(90, 700, {2, 0, 3});
  ASSERT_NE(npc, nullptr);
  ASSERT_TRUE(npc->HasMarkCheck());
  VORN::PlayerPawn* leader = Leader({20, 0, 3});
  ASSERT_NE(leader, nullptr);
  Tick(40);
  EXPECT_FALSE(npc->IsCreateQuestMark()) << "18 away with a show distance of 5";

  leader->transform()->SetPosition({5.9f, 0, 3});  // 3.9 away
  Tick(31);
  EXPECT_TRUE(npc->IsCreateQuestMark()) << "within half a second";
  // The flag is tested first and the object a few ticks later, so the two need not be ready in the
  // same tick.
  Tick(5);
  VORN::PawnQuestMark* mark = npc->QuestMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->transform()->parent(), npc->Find("ETC"));
  EXPECT_EQ(mark->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(mark->transform()->localPosition().z, 0.0f);
  ASSERT_NE(npc->Model(), nullptr);
  // Height is compared in world space, 1.25 above the head, whereas x and z are checked as zero
  // offsets from the parent.
  EXPECT_NEAR(mark->transform()->position().y, npc->Model()->TmHead()->position().y + 1.25f, 1e-4f);
  EXPECT_EQ(mark->gameObject()->layer(), engine::LayerMask::NameToLayer("Npc"));
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  EXPECT_EQ(mark->QuestMarkType(), VORN::PawnQuestMark::eQuestMarkType::ACCEPTABLE);
  Tick(60);
  EXPECT_EQ(MarkObjects(npc), 1u) << "asked for once";

  leader->transform()->SetPosition({7.1f, 0, 3});  // 5.1 away
  Tick(31);
  EXPECT_FALSE(mark->gameObject()->activeSelf()) << "beyond the show distance";
  // Now 2 away. The same mark object must come back, since it was hidden and not destroyed.
  leader->transform()->SetPosition({4, 0, 3});
  Tick(31);
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  // The leader stays 2 away, so losing the quest is the one reason left for the mark to hide.
  Quests({});
  npc->UpdateHaveQuests();
  Tick(31);
  EXPECT_FALSE(mark->gameObject()->activeSelf()) << "no quest, no mark";

  // Inactive: the check stops; active again: it runs again.
  npc->gameObject()->SetActive(false);
  EXPECT_FALSE(npc->HasMarkCheck());
  npc->gameObject()->SetActive(true);
  EXPECT_TRUE(npc->HasMarkCheck());
}

TEST_F(pawn_npc_mark, AShowDistanceOfZeroNeverShowsTheMark) {
  MarkDistance(0.0f);
  Quests({{12, NpcQuestState::QUEST_CAN_ACCEPT}});
  NonPlayerPawn* npc = Npc(90, 700, {2, 0, 3});
  ASSERT_NE(npc, nullptr);
  // The leader stands exactly on the NPC, so the distance is 0. The comparison must be strict: 0
  // is not below 0, and no mark is made.
  ASSERT_NE(Leader({2, 0, 3}), nullptr);
  Tick(90);
  EXPECT_FALSE(npc->IsCreateQuestMark()) << "standing on it: no distance is below 0";
}

}  // namespace
