// The buff view: one row per skill, the tab filter, other pawns' updates
// ignored, and the same pawn again closes it.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "ui/framework/UIPopup_BuffDetailView.h"

namespace uitest {
namespace {

using VORN::UIPopup_BuffDetailView;

// Checks how the buff view turns one pawn's buffs into rows and how it picks that pawn. The
// fixture makes a fresh client state holding pawn 7 and two ability records, one BUFF and one
// DEBUFF. A test adds buffs to a pawn, opens the view with the pawn's id and compares what Rows()
// reads back from the view's list. Later changes reach the view by a tab press, an event on the
// bus or another open.
class ui_misc_BuffView : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    bus->SetIsBuffItemEventObservable(true);
    VORN::DataManager::ResetForTests();
    dm = VORN::DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    auto* abilities = VORN::TableManager::skillAbilityTable();
    ASSERT_NE(abilities, nullptr);
    abilities->Clear();
    const std::string rows = R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_BUFF_TYPE":"BUFF"},
                                 {"SKILL_ABILITY_INDEX":2,"ABILITY_BUFF_TYPE":"DEBUFF"}])";
    engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(abilities->Parse(&text)) << abilities->ExceptionMessage();
    pawn = std::make_shared<VORN::cUserPawnData>(11, 7, 1, 100);
    dm->SetUserPawnData(0, pawn);
  }
  void TearDown() override {
    // Goes first: the arena test's source captures that test's locals by reference, and they are
    // gone by now.
    UIPopup_BuffDetailView::SetArenaBattlePawnSource(nullptr);
    UITest::TearDown();
    VORN::DataManager::ResetForTests();
  }
  void Buff(int32_t id, int64_t skill, int64_t ability, float startedAt) { Buff(*pawn, id, skill, ability, startedAt); }
  // startedAt decides a row's place in the list; the end time of 1e9 is far enough off that the
  // buff does not run out during a test.
  static void Buff(VORN::cBasePawnData& on, int32_t id, int64_t skill, int64_t ability, float startedAt) {
    VORN::sBuffData b;
    b._buffId = id;
    b._skillTableIndex = skill;
    b._abilityIdx = ability;
    b._buffApplyStartupSec = startedAt;
    b._endSinceStartupSec = 1e9f;
    b._remainTime = 60000;
    on.AddBuff(b, false, 0);
  }
  UIPopup_BuffDetailView* View() { return UIManager::GetWindow<UIPopup_BuffDetailView>(); }
  // Reads the arguments each row was set up with; skill 500 holding two buffs reads "500x2". The
  // view must exist, since View() is used unchecked.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& row : View()->_buffDetailScroll->ItemSetupArgList()) {
      std::shared_ptr<UIPopup_BuffDetailView::cBuffDetailData> d;
      row[0].TryGet(d);
      out.push_back(std::to_string(d->_skillIndex) + "x" + std::to_string(d->_buffDatas.size()));
    }
    return out;
  }
  engine::Ref<VORN::EventManager> bus;
  VORN::DataManager* dm = nullptr;
  std::shared_ptr<VORN::cUserPawnData> pawn;
};

// Skill 500 has buffs started at 3.0 and 2.0 and is placed by the earlier one, so it follows 600
// at 1.0.
TEST_F(ui_misc_BuffView, RowsPerSkillFilteredByTab) {
  Buff(1, 500, 1, 3.0f);
  Buff(2, 600, 1, 1.0f);
  Buff(3, 500, 1, 2.0f);
  Buff(4, 700, 2, 0.5f);
  Buff(5, 800, 99, 0.1f);  // no ability record: never listed
  auto* view = Open<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(int32_t{7})});
  ASSERT_NE(view, nullptr);
  // All five are on the pawn, so the rows missing below are the view's doing.
  ASSERT_EQ(pawn->BuffDataDic().Count(), 5);
  EXPECT_TRUE(view->_tglShowBuff->isOn()) << "the buffs from the start";
  EXPECT_THAT(Rows(), ::testing::ElementsAre("600x1", "500x2")) << "earliest first, one row per skill";
  engine::UITestDriver::Press(view->_tglShowDebuff->gameObject());
  EXPECT_FALSE(view->_tglShowBuff->isOn()) << "one tab lit at a time";
  EXPECT_TRUE(view->_tglShowDebuff->isOn());
  EXPECT_THAT(Rows(), ::testing::ElementsAre("700x1"));

  // Another pawn's update leaves the rows; this pawn's rebuilds them.
  engine::UITestDriver::Press(view->_tglShowBuff->gameObject());
  EXPECT_FALSE(view->_tglShowDebuff->isOn());
  // Comes after the tab press, which fills the list again; the view does not learn of this removal
  // until an event for its pawn.
  pawn->RemoveBuff(2, false);  // skill 600, without an event
  bus->OnBuffUpdateEvent(8);
  EXPECT_THAT(Rows(), ::testing::ElementsAre("600x1", "500x2"));
  bus->OnBuffUpdateEvent(7);
  EXPECT_THAT(Rows(), ::testing::ElementsAre("500x2"));
}

// Both pawns have id 7 and differ by skill, 500 in the client state and 900 in the battle world,
// so the row tells which one the view took.
TEST_F(ui_misc_BuffView, InTheArenaBattleWorldThePawnComesFromThatWorld) {
  Buff(1, 500, 1, 1.0f);
  auto fighter = std::make_shared<VORN::cUserPawnData>(12, 7, 1, 100);
  Buff(*fighter, 9, 900, 1, 1.0f);
  bool battleWorld = true;
  UIPopup_BuffDetailView::SetArenaBattlePawnSource(
      [&](int32_t id, std::shared_ptr<VORN::cBasePawnData>& out) {
        // False means the source has no say, and the view falls back to the client state's pawn.
        if (!battleWorld) return false;
        if (id == 7) out = fighter;
        return true;
      });
  struct Case {
    const char* name;
    VORN::eNetAreaType area;
    bool battleWorld;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"arena battle world", VORN::eNetAreaType::INSTANCE_PVP, true, {"900x1"}},
      {"arena, another zone world", VORN::eNetAreaType::INSTANCE_PVP, false, {"500x1"}},
      {"field", VORN::eNetAreaType::ZONE_FIELD, true, {"500x1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm->SetCurMapAreaType(c.area);
    battleWorld = c.battleWorld;
    auto* view = Open<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(int32_t{7})});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(), c.rows);
    // Without this the next case would open the view for the pawn it already shows, which closes
    // it.
    UIManager::CloseWindow<UIPopup_BuffDetailView>(false);
    Tick(3);
  }
}

TEST_F(ui_misc_BuffView, TheSamePawnAgainCloses) {
  Open<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(int32_t{7})});
  EXPECT_EQ(View()->CurBuffDetailPawnId(), 7);
  Open<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(int32_t{7})});
  Tick(5);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_BuffDetailView>());
  EXPECT_EQ(View()->CurBuffDetailPawnId(), 0);
  // No pawn 8 was added to the client state, yet the view opens and takes the id.
  Open<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(int32_t{8})});
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_BuffDetailView>());
  EXPECT_EQ(View()->CurBuffDetailPawnId(), 8);
}

}  // namespace
}  // namespace uitest
