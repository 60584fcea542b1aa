// Every control of the field screen a player can press, in each of the
// screen's main states: a tap at the centre of its rectangle, hit-tested by
// the event system as a finger is, lands on it, and that centre is on the
// screen. A control that another widget covers, or that stands off the
// screen, takes no real tap however well its handler works.
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/PartyRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/MainThreadManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/models/cQuestDatas.h"
#include "support/RunMainFixture.h"
#include "support/TapReach.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/skills/UIEntry_ControlPotion.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"

namespace hudtest {
namespace {

namespace C2S = VORN::NetPacket::C2S;

// Both match MAP_INDEX rows in SeedTables, and the shop spawns stand on kTown's map, so a change
// here has to be made there too.
constexpr int64_t kField = 1001;
constexpr int64_t kTown = 2001;

// Runs the HUD panel on a loopback connection. Potions and the party arrive as encoded server
// packets and take the game's own path to the screen, while heroes and quests are written straight
// into the data manager.
class hud_tap_census : public statetest::Loopback<hud_panel> {
 protected:
  void SeedTables() override {
    hud_panel::SeedTables();
    using TM = VORN::TableManager;
    SeedTable(TM::mapBasicTable(), R"([
      {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD","PARTY_TYPE":"NORMAL"},
      {"MAP_INDEX":2001,"AREA_TYPE":"ZONE_CITY","PARTY_TYPE":"NORMAL"}])");
    SeedTable(TM::skillBasicTable(), R"([{"SKILL_INDEX":501},{"SKILL_INDEX":502},{"SKILL_INDEX":511},
      {"SKILL_INDEX":512},{"SKILL_INDEX":521},{"SKILL_INDEX":522}])");
    // The numbers have to match those SetUp works out for the three heroes. Every skill asks for
    // level 1, the level the heroes have, so no slot is locked for want of level.
    SeedTable(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
      {"SKILL_INDEX":511,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
      {"SKILL_INDEX":512,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
      {"SKILL_INDEX":521,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10},
      {"SKILL_INDEX":522,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1,"SPEND_SP":10}])");
    SeedTable(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":700,"ITEM_TYPE_02":"HP_POTION"},{"ITEM_INDEX":701,"ITEM_TYPE_02":"HP_POTION"},
      {"ITEM_INDEX":710,"ITEM_TYPE_02":"SP_POTION"}])");
    // The town's shops and the field's none.
    SeedTable(TM::npcBasicTable(), R"([
      {"NPC_INDEX":501,"FUNCTION_TYPE_01":"CONSUME_SHOP"},{"NPC_INDEX":502,"FUNCTION_TYPE_01":"EQUIP_SHOP"},
      {"NPC_INDEX":503,"FUNCTION_TYPE_01":"POINT_SHOP"},{"NPC_INDEX":504,"FUNCTION_TYPE_01":"SOUL_SHOP"},
      {"NPC_INDEX":505,"FUNCTION_TYPE_01":"MARKET"}])");
    // NPC_INDEX points into the NPC table above; 501 to 505 are NPCs here and have nothing to do
    // with the skills of the same numbers.
    SeedTable(TM::npcSpawnTable(), R"([
      {"NPC_SPAWN_INDEX":10,"MAP_INDEX":2001,"NPC_INDEX":501,"POS_X":3,"POS_Y":0,"POS_Z":4},
      {"NPC_SPAWN_INDEX":11,"MAP_INDEX":2001,"NPC_INDEX":502,"POS_X":-4,"POS_Y":0,"POS_Z":3},
      {"NPC_SPAWN_INDEX":12,"MAP_INDEX":2001,"NPC_INDEX":503,"POS_X":8,"POS_Y":0,"POS_Z":1},
      {"NPC_SPAWN_INDEX":13,"MAP_INDEX":2001,"NPC_INDEX":504,"POS_X":9,"POS_Y":0,"POS_Z":2},
      {"NPC_SPAWN_INDEX":14,"MAP_INDEX":2001,"NPC_INDEX":505,"POS_X":1,"POS_Y":0,"POS_Z":9}])");
    // A main and a side quest for the tracker's rows.
    SeedTable(TM::questBasicTable(), R"([
      {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":501,"COMPLETE_INDEX":501},
      {"QUEST_INDEX":201,"QUEST_TYPE":"SUB","START_TYPE":"NPC","COMPLETE_INDEX":502}])");
    // Both quests get a row in each companion table too, holding only the index that ties it to
    // the quest.
    SeedTable(TM::questAcquireTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201}])");
    SeedTable(TM::questTextTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201}])");
    SeedTable(TM::questRewardTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201}])");
  }
  void SetUp() override {
    Loopback::SetUp();
    auto* threads = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    threads->StartRoutine(threads->Initialize());
    // The three heroes of the team, two skills each.
    for (int32_t slot = 0; slot < 3; ++slot) {
      auto hero = VORN::cCharacterData::New();
      VORN::NetPacket::sNetCharacterBaseInfoT r;
      r.Uid = 100 + slot;
      r.Idx = 1;
      r.Level = 1;
      for (int64_t skill : {501, 502}) {
        auto s = std::make_shared<VORN::NetPacket::sNetSkillBaseT>();
        // Gives each hero its own pair: slot 0 has 501 and 502, slot 1 has 511 and 512, slot 2 has
        // 521 and 522.
        s->Idx = skill + 10 * slot;
        s->Level = 1;
        r.ActiveSkillList.push_back(s);
      }
      hero->Apply(r);
      // The map key repeats the Uid set in the record, 100 to 102, and the two have to stay equal
      // for a lookup by uid to find the right hero.
      dm->HaveCharacterDatas().Add(uint64_t(100 + slot), hero);
      dm->UserPawnDatas()[slot]->SetHpMax(1000);
    }
    // 100 is the uid the loop gave the hero in slot 0.
    dm->SetLeaderUid(100);
    // A fatal failure in SetUp keeps the test body from running, so no state is entered without a
    // connection.
    ASSERT_TRUE(ConnectGame());
  }

  // What the player has in hand: potions of both kinds, pushed by the server.
  void GivePotions() {
    C2S::sNetRecv_NtfyItemCreateT push;
    uint64_t uid = 70;
    // Two kinds of HP potion and one of SP. The uids count up from 71, so no two stacks share one.
    for (auto [index, stack] : {std::pair<int64_t, int64_t>{700, 5}, {701, 3}, {710, 4}}) {
      auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = ++uid;
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      push.List.push_back(std::move(d));
    }
    ASSERT_TRUE(
        server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemCreate), VORN::NetPacket::EncodeToVector(push)));
    // Reads the panel's potion slots, so the map has to be entered before this is called.
    const auto& slots = Panel()->_controlPotion->PotionSlots();
    ASSERT_EQ(slots.size(), 2u);
    // The packet is only handled while the loop pumps, so the helper waits for its effect. 4 is
    // the stack of 710, the one SP potion, which shows up in the second slot.
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return slots[1]->StackCount() == 4; }));
    Tick(3);
  }
  // A party of the player and another family, as the server announces it.
  void JoinParty() {
    C2S::sNetRecv_NtfyPartyCreateT push;
    push.Result = VORN::eNetResultType::SUCCESS;
    push.PartyInfo = std::make_shared<VORN::NetPacket::sNetPartyInfoT>();
    push.PartyInfo->PartyId = 5;
    // The player's own family leads the party, so the screen is tested as the leader sees it.
    push.PartyInfo->LeaderUid = kFamilyUid;
    push.PartyInfo->Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
    push.PartyInfo->Option->Type = VORN::eNetPartyType::NORMAL;
    // Counts on across both members, so the six heroes get actor ids 700 to 705 with none
    // repeated.
    int32_t pawn = 700;
    for (auto [uid, name] : {std::pair<uint64_t, const char*>{kFamilyUid, "me"}, {9001, "other"}}) {
      auto m = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = name;
      m->FamilyLevel = 12;
      m->ServerId = dm->ServerId();
      // Both members stand on the field map, the one the party state enters before it calls this.
      m->TerrainIdx = kField;
      for (int i = 0; i < 3; ++i) {
        auto hero = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
        hero->CharIdx = 1;
        hero->ActorId = pawn++;
        hero->CurHP = 40;
        hero->MaxHP = 80;
        m->CharacterInfo.push_back(hero);
      }
      push.PartyInfo->MemberInfos.push_back(m);
    }
    ASSERT_TRUE(
        server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyPartyCreate), VORN::NetPacket::EncodeToVector(push)));
    // Waits until the party has reached the data manager; the frames after that let the panel show
    // it.
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->PartyData().HasParty(); }));
    Tick(3);
  }
  void Press(const engine::Component* c) {
    // Checked first so that a state whose control is hidden fails here by name. The assertion only
    // leaves this helper, so the test loop looks for fatal failures itself.
    ASSERT_TRUE(c && c->gameObject()->activeInHierarchy()) << "the state's control is shown";
    Advance(1.0f);  // past a button's click interval
    engine::UITestDriver::Press(c->gameObject());
    Tick(3);
  }
};

TEST_F(hud_tap_census, EveryControlOfTheFieldScreenTakesATapAtItsCentreInEachState) {
  // `enter` builds the state, `scope` names the parts to check and `leave` undoes what the next
  // state could not start from. `scope` is a function because the panel's objects have to be
  // looked up after `enter` has run.
  struct State {
    const char* name;
    std::function<void()> enter;
    // The parts of the screen the state shows on top.
    std::function<std::vector<const engine::GameObject*>()> scope;
    std::function<void()> leave = [] {};
  };
  auto panel = [] { return std::vector<const engine::GameObject*>{Panel()->gameObject()}; };
  // The states run in this order on one game, and nothing here takes back the quests or the party,
  // so the later states may still show what the earlier ones set up. Moving or adding a state can
  // change what those after it contain.
  const State states[] = {
      {"the field", [&] { EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD); }, panel},
      {"a town", [&] { EnterMap(kTown, VORN::eNetAreaType::ZONE_CITY); }, panel},
      {"a town, the switch pressed",
       [&] {
         EnterMap(kTown, VORN::eNetAreaType::ZONE_CITY);
         Press(Panel()->_controlGroupUI->_btnChangeTownFunction.Get());
       },
       panel},
      {"the quest tab lit, two quests under way",
       [&] {
         dm->QuestDatas().InitializeQuestDatas();
         for (int64_t index : {101, 201}) {
           auto quest = dm->QuestDatas().GetQuestData(index);
           ASSERT_NE(quest, nullptr) << index;
           quest->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_DOING);
           // The state is set on the quest and also through the collection that holds it, so both
           // are told that the quest is under way.
           dm->QuestDatas().SetQuestState(quest, VORN::cQuestData::E_QUEST_STATE::QUEST_DOING);
         }
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         // Going by way of the minimap tab makes the next press a real change of tab, even if the
         // quest tab was already lit.
         Press(Panel()->_tglSubMenuMinimap.Get());
         Press(Panel()->_tglSubMenuQuest.Get());
       },
       panel},
      {"the minimap tab lit",
       [&] {
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         Press(Panel()->_tglSubMenuMinimap.Get());
       },
       panel},
      {"the radar tab lit",
       [&] {
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         Press(Panel()->_tglSubMenuRadar.Get());
       },
       panel},
      // The menu is full-screen: it lies over the HUD, whose controls it
      // hides (the right HUD fades out); its own button stays over it to close it.
      {"the drop menu open",
       [&] {
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         Press(Panel()->MenuButton(VORN::runmain::eMenuButton::DropMenuOpen));
       },
       [] {
         // Only the menu and its button are checked, since the HUD controls beneath are meant to
         // be out of reach while it is open.
         return std::vector<const engine::GameObject*>{Panel()->_goDropMenuRoot.Get(),
                                                       Panel()->BtnDropMenuOpen()->gameObject()};
       },
       [&] { Press(Panel()->MenuButton(VORN::runmain::eMenuButton::DropMenuOpen)); }},
      {"a party",
       [&] {
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         JoinParty();
       },
       panel},
      {"the hero team with skills and potions",
       [&] {
         // Entering the map comes first, because GivePotions waits on the slots of the panel that
         // is on screen.
         EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
         GivePotions();
       },
       panel},
  };
  size_t counted = 0;
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    state.enter();
    // An assertion inside `enter` only returns from the lambda or helper it stands in. Without
    // this check the loop would go on to measure a state that was only half built.
    if (::testing::Test::HasFatalFailure()) return;
    size_t seen = 0;
    // TapMisses returns the controls that took no tap and reports in `seen` how many it tried.
    const std::vector<std::string> failures = tapreach::TapMisses(state.scope(), seen);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << seen << " controls take no tap in " << state.name
                                  << ":" << tapreach::MissList(failures);
    // An empty list of misses proves nothing if hardly any control was tried, so each state has to
    // offer at least six.
    EXPECT_GT(seen, 5u) << state.name;
    counted += seen;
    // The open menu covers the HUD, so it has to be closed before the next state presses or checks
    // anything there.
    state.leave();
    if (::testing::Test::HasFatalFailure()) return;
  }
  // A control counts once for each state it is seen in, so this is the sum over the nine states,
  // not a number of different controls.
  EXPECT_GT(counted, 100u) << "the census saw the screen's controls";
}

}  // namespace
}  // namespace hudtest
