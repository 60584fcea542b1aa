// The hero rotation popup from the field menu: the menu shows its button
// while a rotation of this world covers today, and the popup lists each of
// the rotation's groups with its heroes and bonus.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "state/cCharacterData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "tables/TableManager.h"
#include "tables/gen/cRotationBasicTable.h"
#include "tables/gen/cRotationCharacter.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ranking/UIPopup_RotationCharacter.h"

namespace screentest {
namespace {

using namespace VORN;

// Puts one rotation with two hero groups into the tables, enters the field and follows the menu's
// button into the popup, reading back the period, the layout and the rows. The fixture fixes the
// clock in UTC, and Rotation() ties the basic row to its groups through group index 7. The
// rotation must be added before EnterField, after which the tests expect the button's visibility
// to be settled.
class ui_screens_rotation : public ScreenBed {
 protected:
  std::string Pack() const override { return "arena"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Noon on the 10th of March falls inside the rotation's dates, so the world list alone decides
    // whether the button shows.
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 12, 0, 0));
    EchoStrings({"UI_ROTATION_APPLY_CHARACTER"}, 0);
    EchoStrings({"ROT_ATK"}, 0);
    // The period text takes two arguments, and the echo joins them with a bar, which lets the test
    // see which date came first.
    EchoStrings({"UI_ROTATION_CHARACTER_PERIOD"}, 2);
  }
  // A rotation of `world` from the 1st to the 31st of March, group 7.
  static void Rotation(const std::string& world) {
    auto basic = std::make_shared<tbl::cRotationBasicTable_Record>();
    basic->ROTATION_INDEX = 1;
    basic->ROTATION_GROUP_INDEX = 7;
    basic->APPLY_WORLD = world;
    basic->ROTATION_START = "2026-03-01";
    // The end carries a time of day while the start has none and counts as midnight; shifted by
    // nine hours they read 21:00 and 09:00.
    basic->ROTATION_END = "2026-03-31 12:00:00";
    TableManager::rotationBasicTable()->AddRecord(basic);
    for (int64_t sub : {1, 2}) {
      auto heroes = std::make_shared<tbl::cRotationCharacter_Record>();
      heroes->ROTATION_GROUP_INDEX = 7;
      heroes->ROTATION_GROUP_SUB_KEY = sub;
      heroes->ABILITY_NAME_STRKEY_01 = "ROT_ATK";
      // The two groups differ in bonus and in number of heroes, 5 with three heroes and 12 with
      // one, so swapped or repeated rows are noticed.
      heroes->ABILITY_VALUE_01 = sub == 1 ? 5 : 12;
      heroes->CHARACTER_INDEX_01 = 101;
      if (sub == 1) {
        heroes->CHARACTER_INDEX_02 = 102;
        heroes->CHARACTER_INDEX_03 = 103;
      }
      TableManager::rotationCharacter()->AddRecord(heroes);
    }
  }
  Arvelin::UIButton* MenuRotation() {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    // Null when the field's panel is not there, so EnterField has to come first.
    return hud ? hud->MenuButton(runmain::eMenuButton::RotationCharacter) : nullptr;
  }
};

// A rotation of another world (this id with a digit after it) leaves the button hidden.
TEST_F(ui_screens_rotation, OnlyThisWorldsRotationShowsTheButton) {
  // With world 5 the list would read "51". A search for the id inside the text would find it,
  // while a comparison of whole entries does not.
  Rotation(std::to_string(dm->WorldId()) + "1");
  EnterField();
  ASSERT_NE(MenuRotation(), nullptr);
  EXPECT_FALSE(MenuRotation()->gameObject()->activeSelf());
}

TEST_F(ui_screens_rotation, TheMenuOpensTheGroupsOfTheCurrentRotation) {
  // The offset separates the player's zone from UTC; without it a popup that forgot to convert the
  // dates would pass.
  clocks.SetLocalOffset(std::chrono::hours(9));
  // This world stands second in the comma-separated list, so reading the first entry alone would
  // hide the button.
  Rotation("99," + std::to_string(dm->WorldId()));
  EnterField();
  ASSERT_TRUE(MenuRotation()->gameObject()->activeSelf());
  UIManager::GetWindow<UIPanel_RunMain>()->DisplayMainMenu(true, true);
  Tick();
  ASSERT_TRUE(PressDirect(MenuRotation()));
  Tick(2);
  ASSERT_TRUE(IsOpen<UIPopup_RotationCharacter>());
  auto* w = UIManager::GetWindow<UIPopup_RotationCharacter>();
  // Start first, end second, each in the player's zone.
  EXPECT_EQ(Text(w->_txtRotationPeriod.Get()),
            "UI_ROTATION_CHARACTER_PERIOD[2026-03-01 09:00:00|2026-03-31 21:00:00]");
  // The period reads whole on the screen, above the rows' list and clear of it.
  const auto corners = [](const engine::Component* part) {
    const auto* rt = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // A missing part gives four zero corners instead of a null dereference.
    return rt ? rt->GetWorldCorners() : std::array<engine::Vector3, 4>{};
  };
  const engine::Vector2 period = engine::UITestDriver::ScreenCenter(w->_txtRotationPeriod->gameObject());
  EXPECT_TRUE(period.x > 0 && period.y > 0 && period.x < static_cast<float>(engine::Screen::width()) &&
              period.y < static_cast<float>(engine::Screen::height()))
      << period.x << ", " << period.y;
  // Both start beyond any real position, so the first corner replaces them: the lowest corner of
  // the period is then compared with the highest corner of the list, with y growing upwards.
  float periodBottom = 1e9f, listTop = -1e9f;
  for (const engine::Vector3& c : corners(w->_txtRotationPeriod.Get())) periodBottom = std::min(periodBottom, c.y);
  for (const engine::Vector3& c : corners(w->_scroll.Get())) listTop = std::max(listTop, c.y);
  EXPECT_GE(periodBottom, listTop) << "the list's rows would cover the period";
  const auto box = corners(w->_txtRotationPeriod.Get());
  // Corners 0 and 2 are opposite each other, so their x difference is the box's width; a wider
  // text would wrap or be cut.
  EXPECT_LE(w->_txtRotationPeriod->preferredWidth(), box[2].x - box[0].x) << "the whole period on one line";
  std::vector<UISlot_RotationCharacter*> rows;
  for (const auto& cell : w->_scroll->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_RotationCharacter*>(cell.Get()); r && r->gameObject()->activeInHierarchy())
      rows.push_back(r);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_txtCharGroup.Get()), "UI_ROTATION_APPLY_CHARACTER");
  EXPECT_EQ(Text(rows[0]->_txtAbility.Get()), "ROT_ATK 5%");
  EXPECT_EQ(Text(rows[1]->_txtAbility.Get()), "ROT_ATK 12%");
  size_t shown = 0;
  for (auto& slot : rows[0]->_charSlots) shown += Shown(slot.Get()) ? 1 : 0;
  EXPECT_EQ(shown, 3u) << "three heroes, seven empty places";
  ASSERT_NE(rows[0]->_charSlots[2]->CharData(), nullptr);
  // The places are filled in column order, so the third place holds the hero of
  // CHARACTER_INDEX_03.
  EXPECT_EQ(rows[0]->_charSlots[2]->CharData()->TableIndex(), 103);
  // The second group names one hero, so its second place must be hidden and not keep a hero from
  // another row.
  EXPECT_FALSE(Shown(rows[1]->_charSlots[1].Get()));

  ASSERT_TRUE(PressDirect(w->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_RotationCharacter>());
}

}  // namespace
}  // namespace screentest
