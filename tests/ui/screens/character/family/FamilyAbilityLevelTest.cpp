// The family ability level-up popup as the boot registers it, on the
// "family" tables and the points the game server pushes: the step
// requirement, the point checks, the refusals in their order and the write
// into the working preset.
#include "messages/c2s/Growth_records.h"
#include "messages/common/ContentRecords_records.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/framework/UITextTMPEx.h"

namespace screentest {
namespace family_ability {

using namespace VORN;
using Info = NetPacket::sNetFamilyAbilityInfoT;
using Preset = NetPacket::sNetFamilyAbilityPresetInfoT;

// The tests share one path: push the family's points, build a preset with Chain, then open the
// popup on it with OpenOn. The popup receives the same shared preset the test holds, so its writes
// are read back through the test's own pointer.
class FamilyAbilityLevel : public ScreenBed {
 protected:
  std::string Pack() const override { return "family"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    // The level maps, as the client builds them after the table load.
    TableManager::SetCustomTables();
  }
  // The family's points, as the game server tells them with a level-up.
  void Points(int16_t points) {
    // Points must be pushed before the popup opens, because its cost checks compare against them.
    // The value is read back from the model, so an unhandled push is reported here. A failed
    // ASSERT leaves this helper, not the calling test.
    NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT level;
    level.Level = 10;
    level.FamilyAbilityPoint = points;
    net().Push(uint16_t(NetPacket::C2S::eNetRecvPID::NtfyFamilyLevelUp), level);
    ASSERT_EQ(dm->FamilyAbilityPoint(), points);
  }
  // A working preset whose attack chain holds (ability, level) pairs.
  static std::shared_ptr<Preset> Chain(std::vector<std::pair<int64_t, int16_t>> attack, int16_t using_) {
    // The used points are taken as given and not computed from the chain. The step test passes 9
    // with 5001 at 4, at 5 and with no entry, so a caller that checks points must choose a
    // matching number.
    auto p = std::make_shared<Preset>();
    p->PresetNum = 1;
    p->UsingPoint = using_;
    for (const auto& [idx, level] : attack) {
      auto e = std::make_shared<Info>();
      e->FamilyAbilityIdx = idx;
      e->Level = level;
      p->AttackList.push_back(e);
    }
    return p;
  }
  // The popup takes the ability's table row first and the preset second. When it did not open, the
  // EXPECT records that and null is returned, so callers assert on the pointer before using it.
  static UIPopup_AccountAbility* OpenOn(int64_t ability, const std::shared_ptr<Preset>& preset) {
    UIManager::OpenWindow<UIPopup_AccountAbility>(
        engine::AnyList{engine::Any(detail::Row(TableManager::familyAbilityTable(), ability)), engine::Any(preset)});
    Tick(3);
    auto* w = UIManager::HasOpenWindow<UIPopup_AccountAbility>() ? UIManager::GetWindow<UIPopup_AccountAbility>() : nullptr;
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Keeps the list's own order, so a comparison checks where an entry was added as well as its
  // level.
  static std::vector<std::pair<int64_t, int16_t>> AttackOf(const Preset& p) {
    std::vector<std::pair<int64_t, int16_t>> out;
    for (const auto& e : p.AttackList) out.emplace_back(e->FamilyAbilityIdx, e->Level);
    return out;
  }
};

// With 30 points and 9 used, 21 are left, so a button that is off points to the step rule and not
// to the cost.
TEST_F(FamilyAbilityLevel, AStepNeedsTheStepBeforeItAtItsTopLevel) {
  Points(30);
  struct Case {
    const char* name;
    int64_t ability;
    std::vector<std::pair<int64_t, int16_t>> chain;
    bool met;
    const char* notice;
  };
  // The third case shows that a full step 1 is not enough for 5004: the chain has no step 2 entry,
  // so the notice names step 2.
  const Case cases[] = {
      {"step 2 with step 1 at 4 of 5", 5002, {{5001, 4}}, false, "Needs step 1"},
      {"step 2 with step 1 at 5 of 5", 5002, {{5001, 5}}, true, ""},
      {"step 3 with one entry", 5004, {{5001, 5}}, false, "Needs step 2"},
      {"step 1", 5001, {}, true, ""},
  };
  for (const Case& c : cases) {
    // A new preset for each case keeps one case's state out of the next.
    auto* w = OpenOn(c.ability, Chain(c.chain, 9));
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->isEnoughPrevLevel(), c.met) << c.name;
    EXPECT_EQ(Text(w->_txtNotice.Get()), c.notice) << c.name;
    EXPECT_EQ(w->_btnPlus->interactable(), c.met) << c.name;
    EXPECT_EQ(w->_btnLevelUp->interactable(), c.met) << c.name;
    // None of the chains holds the ability being opened, so minus is off even where the step
    // requirement is met.
    EXPECT_FALSE(w->_btnMinus->interactable()) << c.name << ": nothing to lower at 0";
    // Closed before the next round so that OpenOn opens the popup anew with that round's ability
    // and preset.
    UIManager::CloseWindow<UIPopup_AccountAbility>(false);
    Tick(2);
  }
}

TEST_F(FamilyAbilityLevel, RaisingAndApplyingWritesThePresetAndRaisesTheUpdate) {
  // 14 points with 9 used leave 5, which pays for two levels at 2 points each but not for three.
  Points(14);
  const auto preset = Chain({{5001, 5}}, 9);
  auto* w = OpenOn(5002, preset);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_txtName.Get()), "Sharp Edge");
  ASSERT_TRUE(w->_icon) << "the template builds the ability's icon";
  EXPECT_EQ(Text(w->_txtLevel.Get()), "0");
  EXPECT_EQ(Text(w->_txtContents.Get()), "Attack +0");
  // The effect text is grey while the total level is 0 and turns white once a level is pending,
  // before anything is applied.
  EXPECT_EQ(w->_txtContents->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Text(w->_txtPoint.Get()), "Cost 2") << "the next level's cost";
  ASSERT_TRUE(Click(w->_btnPlus.Get()));
  ASSERT_TRUE(Click(w->_btnPlus.Get()));
  EXPECT_EQ(w->totalLevel(), 2);
  // point() is the price of the pending levels only, here 2 + 2. The 9 points already used by the
  // preset are not in it.
  EXPECT_EQ(w->point(), 4);
  EXPECT_EQ(Text(w->_txtContents.Get()), "Attack +2.5");
  EXPECT_EQ(w->_txtContents->color(), engine::Color(1, 1, 1, 1));
  // 4 pending + 9 used + 2 for level 3 is above 14.
  ASSERT_TRUE(Click(w->_btnPlus.Get()));
  // Plus can still be pressed when the points run out: the press is answered with a notice and the
  // pending level stays at 2.
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_FAMILY_ABILITY_POINT");
  EXPECT_EQ(w->totalLevel(), 2);
  EXPECT_EQ(AttackOf(*preset), (std::vector<std::pair<int64_t, int16_t>>{{5001, 5}})) << "nothing written before apply";

  // The spy has to exist before the apply click, since it records what is raised while it listens.
  EventSpy<cUserFamilyAbilityInfoUpdateEvent> updates(eEventType::USER_FAMILY_ABILITY_INFO_UPDATE);
  ASSERT_TRUE(Click(w->_btnLevelUp.Get()));
  EXPECT_EQ(AttackOf(*preset), (std::vector<std::pair<int64_t, int16_t>>{{5001, 5}, {5002, 2}}));
  // The 9 used points plus the 4 pending ones.
  EXPECT_EQ(preset->UsingPoint, 13);
  ASSERT_EQ(updates.seen.size(), 1u);
  EXPECT_FALSE(updates.seen[0]._isInit);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_AccountAbility>());
}

TEST_F(FamilyAbilityLevel, RefusalsComeInOrderAndLoweringTheLastStepToZeroGivesItsPointsBack) {
  Points(20);
  // One preset serves all three openings. The two refused applies must leave it untouched, or the
  // last part would not start from 13 used points.
  const auto preset = Chain({{5001, 5}, {5002, 2}}, 13);
  EventSpy<cUserFamilyAbilityInfoUpdateEvent> updates(eEventType::USER_FAMILY_ABILITY_INFO_UPDATE);

  // At the top: no cost shown and no plus; one minus shows the top level's cost.
  auto* w = OpenOn(5001, preset);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_txtPoint.Get()), "Cost 0");
  EXPECT_FALSE(w->_btnPlus->interactable());
  ASSERT_TRUE(Click(w->_btnMinus.Get()));
  EXPECT_EQ(Text(w->_txtPoint.Get()), "Cost 3");
  // Lowering makes the pending price negative: going from level 5 to 4 would return the 3 points
  // of level 5.
  EXPECT_EQ(w->point(), -3);
  ASSERT_TRUE(Click(w->_btnLevelUp.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_HAVE_NEXT_STEP_FAMILY_ABILITY") << "a later step of the chain is taken";
  UIManager::CloseWindow<UIPopup_AccountAbility>(false);
  Tick(2);

  // Another ability of a step held by 5002 starts at 0 and cannot be applied.
  w = OpenOn(5003, preset);
  ASSERT_NE(w, nullptr);
  // 5002 holds level 2 in this step, but 5003 reads its own level from the chain and finds none.
  // The clash is reported on apply, not when plus is pressed.
  EXPECT_EQ(w->curLevel(), 0);
  ASSERT_TRUE(Click(w->_btnPlus.Get()));
  ASSERT_TRUE(Click(w->_btnLevelUp.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DIFFERENT_FAMILY_ABILITY_INDEX");
  UIManager::CloseWindow<UIPopup_AccountAbility>(false);
  Tick(2);
  EXPECT_TRUE(updates.seen.empty());
  EXPECT_EQ(preset->UsingPoint, 13);

  w = OpenOn(5002, preset);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->curLevel(), 2);
  ASSERT_TRUE(Click(w->_btnMinus.Get()));
  ASSERT_TRUE(Click(w->_btnMinus.Get()));
  EXPECT_FALSE(w->_btnMinus->interactable());
  ASSERT_TRUE(Click(w->_btnLevelUp.Get()));
  EXPECT_EQ(AttackOf(*preset), (std::vector<std::pair<int64_t, int16_t>>{{5001, 5}})) << "the entry leaves the chain";
  // 13 used minus 2 for each of the two levels gives 9.
  EXPECT_EQ(preset->UsingPoint, 9) << "both levels' points back";
  // One event over all three openings: it comes from this apply, as the list was still empty after
  // the two refusals.
  EXPECT_EQ(updates.seen.size(), 1u);
}

}  // namespace family_ability
}  // namespace screentest
