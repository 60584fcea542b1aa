// The spare hero slot base: labelled bars and buff icons grouped by their
// ability's icon group, the newest buff group first.
#include <gmock/gmock.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/HudFixture.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UISlot_TeamCharacterSlotBase.h"

namespace hudtest {
namespace {

// Checks a hero slot that is built by hand, without the panel that would normally hold it. SetUp
// wires a buff icon factory, labels and a slider into the slot, then binds the leader's pawn data.
// From there the tests publish buff events on the event bus and read back the slot's icon groups,
// front first. A group lives as long as it holds a buff or debuff, and its icon returns to the
// factory when the last one goes.
class hud_team_base : public HudFixture {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":11,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":1},
      {"SKILL_ABILITY_INDEX":21,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":2},
      {"SKILL_ABILITY_INDEX":31,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_ICON_GROUP":1},
      {"SKILL_ABILITY_INDEX":32,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_ICON_GROUP":2},
      {"SKILL_ABILITY_INDEX":41,"ABILITY_BUFF_TYPE":"MEZ","ABILITY_ICON_GROUP":4}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    factory = engine::GameObject::Create("Factory")->AddComponent<VORN::UIEntry_BuffItemFactory>();
    factory->Setup(engine::AnyList{engine::Any(engine::GameObject::Create("Canvas")->transform())});
    Tick(3);
    engine::GameObject* go = engine::GameObject::Create("Slot");
    slot = go->AddComponent<VORN::UISlot_TeamCharacterSlotBase>();
    // The slot gets its factory and parts by direct assignment, and all of them are in place
    // before SetupPawnData binds the pawn.
    slot->_buffItemFactory = factory.Get();
    slot->_teamCharUI._buffSlotTM = engine::GameObject::Create("Buffs")->transform();
    slot->_teamCharUI._buffSlotTM->SetParent(go->transform(), false);
    for (const char* name : {"Hp", "Mp"}) {
      engine::GameObject* label = engine::GameObject::Create(std::string("Txt") + name);
      (name[0] == 'H' ? slot->_teamCharUI._txtHp : slot->_teamCharUI._txtMp) = label->AddComponent<engine::Text>();
    }
    slot->_teamCharUI._sldHp = engine::GameObject::Create("SldHp")->AddComponent<engine::Slider>();
    slot->_teamCharUI._sldHp->SetMaxValue(100.0f);
    // The first user pawn has the id kLeaderPawnId, the same id that Add and Delete publish under;
    // with another pawn the slot would ignore them.
    auto pawn = dm->UserPawnDatas()[0];
    pawn->SetHpMax(12000);
    pawn->SetHp(1500);
    slot->SetupPawnData(pawn);
    Tick(2);
  }
  // Publishes the buff as an event, so the slot is reached the way it is in play and no method of
  // it is called directly.
  void Add(int32_t id, int64_t ability) {
    VORN::sBuffData b;
    b._buffId = id;
    b._abilityIdx = ability;
    bus->OnBuffAddEvent(kLeaderPawnId, b, false, 0);
  }
  void Delete(int32_t id) { bus->OnBuffDeleteEvent(kLeaderPawnId, id, {}, 0.0f, 0); }
  engine::Ref<VORN::UIEntry_BuffItemFactory> factory;
  engine::Ref<VORN::UISlot_TeamCharacterSlotBase> slot;
};

TEST_F(hud_team_base, TheLabelsReadTheValuesWithGroupSeparators) {
  EXPECT_EQ(slot->_teamCharUI._txtHp->text(), "1,500 / 12,000");
  // 1,500 of 12,000 is 0.125, which on a slider with a maximum of 100 reads 12.5.
  EXPECT_FLOAT_EQ(slot->_teamCharUI._sldHp->value(), 12.5f);
}

TEST_F(hud_team_base, BuffsGroupByIconGroupNewestFirstAndDebuffsJoinOnlyAGroupNotInFront) {
  Add(1, 11);
  Add(2, 21);
  // Ability 11 is in group 1 and ability 21 in group 2, so the later buff puts group 2 in front.
  EXPECT_THAT(slot->IconGroups(), ::testing::ElementsAre(2, 1));
  Add(3, 11);  // group 1 again: its icon moves to the front
  EXPECT_THAT(slot->IconGroups(), ::testing::ElementsAre(1, 2));
  Add(4, 32);  // a debuff of group 2, not in front: joins it
  Add(5, 31);  // a debuff of group 1, in front: dropped
  Add(6, 41);  // neither buff nor debuff
  EXPECT_THAT(slot->IconGroups(), ::testing::ElementsAre(1, 2));
  // Buff 2 was the only buff of group 2, but debuff 4 had joined it, so the group stays until that
  // goes too.
  Delete(2);
  EXPECT_THAT(slot->IconGroups(), ::testing::ElementsAre(1, 2)) << "the debuff keeps group 2";
  Delete(4);
  EXPECT_THAT(slot->IconGroups(), ::testing::ElementsAre(1));
  // Group 1 now holds buffs 1 and 3 behind a single icon, so removing both must add one idle icon
  // and not two.
  const size_t idle = factory->IdleCount();
  Delete(1);
  Delete(3);
  EXPECT_TRUE(slot->IconGroups().empty());
  EXPECT_EQ(factory->IdleCount(), idle + 1) << "the icon went back to the factory";
  // Another pawn's buffs are not this slot's.
  VORN::sBuffData b;
  // Ability 11 made a group for the leader earlier, so only the pawn id can keep this buff out.
  b._buffId = 9;
  b._abilityIdx = 11;
  bus->OnBuffAddEvent(kLeaderPawnId + 1, b, false, 0);
  EXPECT_TRUE(slot->IconGroups().empty());
}

}  // namespace
}  // namespace hudtest
