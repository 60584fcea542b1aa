// Every skill of a hero levelled up at once: the plan serves the skills in
// order from one budget, a tap drops a skill or extends it with what is left,
// and a run sends the plan as it stood, ends when every reply is in (or at
// its time-out) and shows the new levels.
#include <map>

#include "engine/Log.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Growth_records.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/character/growth/SkillPlan.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"

namespace screentest {
namespace growth_skill_all {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using growth::ItemPair;
using growth::PlanSkill;
using screentest::growth_bed::kHero;
using screentest::growth_bed::Stack;

// Skills 1..3 with levels 2..5, each level costing 100 money and one item
// 50 (or, for skill 3, a pair of items 50 and 51 split over both); hero level 20
// opens every level but level 5, which needs 30.
struct Book {
  // Together these are four items for the pair 50 and 51, so four levels can be paid for in items.
  std::map<int64_t, int64_t> held{{50, 3}, {51, 1}};
  int64_t money = 500;
  // The callbacks for items and money keep a pointer to this Book and read it at each call. A
  // later change to held is seen through tables made earlier, and the tables must not outlive the
  // Book.
  growth::PlanTables Tables() const {
    growth::PlanTables t;
    // No value means that the level does not exist. Level 5 asks for hero level 30 while heroLevel
    // below is 20, so planning ends at 4.
    t.requireLevel = [](int64_t, int64_t level) -> std::optional<int64_t> {
      if (level > 5) return std::nullopt;
      return level == 5 ? 30 : 1;
    };
    // The row is the same for every skill and level: one item from the pair 50 and 51, and 100
    // money.
    t.upgrade = [](int64_t, int64_t) -> std::optional<growth::UpgradeRow> {
      growth::UpgradeRow row;
      row.pairs[0] = ItemPair{50, 51};
      row.counts[0] = 1;
      row.money = 100;
      return row;
    };
    // Adds up both items of a pair, but counts a pair that names one item twice only once: {50,
    // 50} with 3 held is 3, not 6.
    t.owned = [this](const ItemPair& p) {
      const auto at = [this](int64_t i) { return held.count(i) ? held.at(i) : 0; };
      return at(p.first) + (p.second != p.first ? at(p.second) : 0);
    };
    t.money = [this](eNetCurrencyType c) { return c == eNetCurrencyType::VIS ? money : 0; };
    t.heroLevel = 20;
    return t;
  }
};

// Keeps the order in which the plan walks its levels and does not sort by skill, because that
// order is itself under test.
std::vector<std::pair<int64_t, int64_t>> Levels(const growth::SkillPlan& plan) {
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const auto& [skill, level] : plan.levels) out.emplace_back(skill, level);
  return out;
}

TEST(HeroSkillPlan, ABudgetIsServedInOrderAndTapsMoveWhatIsFreed) {
  struct Case {
    const char* name;
    int64_t money;
    std::vector<PlanSkill> order;
    std::vector<std::pair<int64_t, int64_t>> want;
  };
  // In the first case skill 1 takes three of the four items to go from 1 to 4, where the hero
  // level stops it; skill 2 gets the fourth and skill 3 nothing. In the second, 300 money buys
  // three levels at 100. In the last, level 5 is the next one and the hero is too low. A skill
  // that gains no level has no entry.
  const std::vector<Case> cases = {
      {"items run out after four levels, split over both items", 9999, {{1, 1}, {2, 1}, {3, 1}}, {{1, 4}, {2, 2}}},
      {"money pays for the first skill's levels only", 300, {{1, 1}, {2, 1}}, {{1, 4}}},
      {"a locked skill is never planned", 9999, {{1, 1, true}, {2, 3}}, {{2, 4}}},
      {"a hero level below a level's requirement stops there", 9999, {{1, 4}}, {}},
  };
  for (const auto& c : cases) {
    // A new Book for each case, so that only the money differs and the items start from the same
    // four.
    Book book;
    book.money = c.money;
    EXPECT_EQ(Levels(growth::BuildPlan(c.order, book.Tables())), c.want) << c.name;
  }

  Book book;
  const std::vector<PlanSkill> order = {{1, 1}, {2, 1}, {3, 1}};
  auto plan = growth::BuildPlan(order, book.Tables());
  EXPECT_EQ(plan.ItemTotals(), (std::map<int64_t, int64_t>{{50, 4}})) << "pairs count under their first index";
  EXPECT_EQ(plan.MoneyTotal(eNetCurrencyType::VIS), 400);
  // This frees three items and 300 money, but skill 2 stays at level 2: what is freed waits for a
  // tap and is not shared out again.
  growth::TogglePlanned(plan, order[0], book.Tables());
  EXPECT_EQ(Levels(plan), (std::vector<std::pair<int64_t, int64_t>>{{2, 2}})) << "only the tapped skill leaves";
  // Of four items skill 2 holds one, so skill 3 can take the other three and go from 1 to 4. When
  // skill 1 is tapped next, 4 - 1 - 3 leaves none and it is not added.
  growth::TogglePlanned(plan, order[2], book.Tables());
  growth::TogglePlanned(plan, order[0], book.Tables());
  // The freed slot goes to the next skill added, as the runtime's dictionary
  // walks: the requests follow this order.
  EXPECT_EQ(Levels(plan), (std::vector<std::pair<int64_t, int64_t>>{{3, 4}, {2, 2}}))
      << "the later skill takes the freed items; the first gets nothing left";
  EXPECT_FALSE(plan.Has(1));
  EXPECT_EQ(plan.items.count(1) + plan.money.count(1), 0u) << "the three maps hold the same skills";
}

TEST(HeroSkillPlan, TwoRequirementsWithOneKeyAreTestedTogether) {
  Book book;
  book.held = {{50, 3}};
  auto tables = book.Tables();
  tables.upgrade = [](int64_t, int64_t) -> std::optional<growth::UpgradeRow> {
    growth::UpgradeRow row;
    // The first and third requirement name item 50 in different places of the pair, and the middle
    // one asks for nothing. Tested one by one, each would pass with 3 held, since each wants 2;
    // only their sum of 4 shows that the level cannot be paid.
    row.pairs = {ItemPair{50, 0}, ItemPair{0, 0}, ItemPair{0, 50}};
    row.counts = {2, 0, 2};
    return row;
  };
  const std::vector<PlanSkill> order = {{1, 1}};
  EXPECT_TRUE(growth::BuildPlan(order, tables).levels.Count() == 0) << "3 held, 2 + 2 wanted under key 50";
  // The same tables serve again, as they read held from the Book. The fourth item pays for level 2
  // and leaves nothing for level 3.
  book.held = {{50, 4}};
  const auto plan = growth::BuildPlan(order, tables);
  EXPECT_EQ(Levels(plan), (std::vector<std::pair<int64_t, int64_t>>{{1, 2}})) << "no money asked, none needed";
  EXPECT_EQ(plan.ItemTotals(), (std::map<int64_t, int64_t>{{50, 4}}));
}

constexpr int64_t kSkill = 7001;
constexpr uint16_t kSkillSend = 1102;

class HeroSkillLevelUpAll : public growth_bed::GrowthBed {
 protected:
  // Hero 101 at level 30, stance 10 with its skill 7001 at level 1; the bag
  // and money pay for level 2 only (level 3 needs an item not held).
  void SetUp() override {
    GrowthBed::SetUp();
    // Item 6001 lies in two stacks, so what the hero can spend on it has to be added up over the
    // bag.
    ArrangeSkilled({Stack(41, 6001, 1), Stack(43, 6001, 2), Stack(42, 6002, 2)}, 1250);
  }
  // The one-skill window opened, then its all-skill button.
  UIPopup_CharacterSkillLevelUP_ALL* OpenFromSkillWindow() {
    // Takes the way a player would, so the button in the one-skill window is tested with it. A
    // null result is left for the caller to check, as the EXPECT forms do not stop the test.
    auto* one = Open<UIPopup_CharacterSkillLevelUP>(engine::AnyList{dm->GetHaveCharacterData(kHero), kSkill});
    EXPECT_NE(one, nullptr);
    if (!one) return nullptr;
    EXPECT_TRUE(Click(one->_info->_btnSkillLevelUpAll.Get()));
    Tick(3);
    auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterSkillLevelUP_ALL>();
    EXPECT_TRUE(w && IsOpen<UIPopup_CharacterSkillLevelUP_ALL>());
    return w;
  }
  static UISlot_SkillLevelUpAll* Cell(UIPopup_CharacterSkillLevelUP_ALL* w) { return w->_slotSkills01[0].Get(); }
  static bool Selected(UISlot_SkillLevelUpAll* c) { return c->_select && c->_select->gameObject()->activeSelf(); }
  // Answers for level 2, the single level that the arranged bag and money can buy.
  void ReplyDone(eNetResultType result) { ReplySkill(result, 2); }
};

TEST_F(HeroSkillLevelUpAll, TheButtonOfTheSkillWindowOpensThePlanAndARunShowsTheNewLevels) {
  auto* w = OpenFromSkillWindow();
  ASSERT_NE(w, nullptr);
  auto* cell = Cell(w);
  EXPECT_TRUE(Shown(cell));
  EXPECT_EQ(Text(cell->_txtcurLevel.Get()), "Lv.1");
  EXPECT_EQ(Text(cell->_txtnextLevel.Get()), "Lv.2");
  EXPECT_TRUE(Selected(cell));
  EXPECT_EQ(Text(w->_txtStanceName[0].Get()), "STANCE_10");
  EXPECT_FALSE(Shown(w->_imgStance[1].Get())) << "a hero with one stance";
  for (const auto& c : w->_slotSkills02) EXPECT_FALSE(Shown(c.Get()));
  ASSERT_TRUE(Shown(w->_slotRequireItems[0].Get()));
  EXPECT_EQ(w->_slotRequireItems[0]->ItemData()->Index(), 6001);
  // The count is what the plan will spend, not what the bag holds.
  EXPECT_EQ(w->_slotRequireItems[0]->ItemData()->StackCount(), 2);
  EXPECT_FALSE(Shown(w->_slotRequireItems[1].Get()));
  // Needed and held money are two separate texts; this one carries the slash, and the next check
  // reads the amount held.
  EXPECT_EQ(Text(w->_txtRequireVis.Get()), "100 / ");
  EXPECT_EQ(Text(w->_txtHasVis.Get()), "1,250");

  // A tap drops the skill, a second puts it back.
  ASSERT_TRUE(Click(cell->_btnClick.Get()));
  EXPECT_FALSE(Selected(cell));
  // A skill dropped from the plan shows its current level as the next one, and its 100 money
  // leaves the total.
  EXPECT_EQ(Text(cell->_txtnextLevel.Get()), "Lv.1");
  EXPECT_EQ(Text(w->_txtRequireVis.Get()), "0 / ");
  ASSERT_TRUE(Click(cell->_btnClick.Get()));
  EXPECT_TRUE(Selected(cell));

  // Listens from before the run, so an update raised too early or more than once would show in the
  // count further down.
  EventSpy<cSkillDataEvent> updates(eEventType::SKILL_UPDATE);
  ASSERT_TRUE(Click(w->_btnAllLevelUp.Get()));
  Tick(2);
  const auto sent = net().Expect<sNetSend_SkillLevelUpT>(kSkillSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->CharUid, kHero);
  EXPECT_EQ(sent->SkillIdx, kSkill);
  EXPECT_EQ(sent->TargetSkillLevel, 2);
  EXPECT_TRUE(w->IsRunning());
  // While the run waits, neither the cell nor the button may act. The plan keeps the skill that
  // was sent, and ExpectNothingMore shows that the second press sent no second request.
  ASSERT_TRUE(Click(cell->_btnClick.Get()));
  EXPECT_TRUE(w->plan().Has(kSkill)) << "a tap during a run changes nothing";
  ASSERT_TRUE(Click(w->_btnAllLevelUp.Get()));
  Tick(2);
  net().ExpectNothingMore();

  ReplyDone(eNetResultType::SUCCESS);
  // The reply alone does not end the run. At 60 ticks a second this is a quarter of a second,
  // enough for the next poll to find every reply in.
  Tick(15);
  EXPECT_FALSE(w->IsRunning()) << "all replies in: the run ends at the next poll";
  ASSERT_EQ(updates.seen.size(), 1u);
  EXPECT_EQ(updates.seen[0]._charUid, kHero);
  EXPECT_EQ(Text(cell->_txtcurLevel.Get()), "Lv.2");
  EXPECT_FALSE(Selected(cell)) << "the plan is not built again";
  EXPECT_EQ(Text(w->_txtRequireVis.Get()), "0 / ");
  EXPECT_EQ(Strip(), "");
}

TEST_F(HeroSkillLevelUpAll, AFailedReplyEndsTheRunWithItsMessageAndAWithheldOneAtTheTimeOut) {
  auto* w = OpenFromSkillWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_btnAllLevelUp.Get()));
  Tick(2);
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  {
    // The capture lives only inside these braces, so the line it finds was logged while this one
    // reply was handled.
    engine::LogCapture refused;
    ReplyDone(eNetResultType::NOT_ENOUGH_ITEM_COUNT);
    EXPECT_TRUE(refused.Contains("RecvPkt_SkillLevelUp (NOT_ENOUGH_ITEM_COUNT) / _curSkillIndex: 7001"))
        << "each reply's line names its own skill";
  }
  Tick(15);
  EXPECT_FALSE(w->IsRunning()) << "a failure counts towards the end of the run";
  EXPECT_EQ(Strip(), "UI_CHARACTER_SKILL_ALL_LEVELUP_FAIL");
  // The failed reply must leave the level at 1, which is also why the same step can be planned
  // again below.
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->GetSkillData(kSkill)->Level(), 1);

  // Reopened, the plan is there again; this time the server stays silent.
  VORN::UIManager::CloseWindow<UIPopup_CharacterSkillLevelUP_ALL>(false);
  Tick(2);
  w = Open<UIPopup_CharacterSkillLevelUP_ALL>(engine::AnyList{dm->GetHaveCharacterData(kHero)});
  ASSERT_NE(w, nullptr);
  // Made after the failed run, so it counts only what the second run raises.
  EventSpy<cSkillDataEvent> updates(eEventType::SKILL_UPDATE);
  engine::LogCapture log;
  ASSERT_TRUE(Click(w->_btnAllLevelUp.Get()));
  Tick(2);
  ASSERT_NE(net().Expect<sNetSend_SkillLevelUpT>(kSkillSend), nullptr);
  Tick(60 * 7);
  EXPECT_TRUE(w->IsRunning()) << "7 s in, the run still waits";
  // The two waits come to about 7 s and 8 s, which puts the time-out between them.
  Tick(60);
  EXPECT_FALSE(w->IsRunning());
  EXPECT_TRUE(log.Contains("SendPkt_SkillLevelUpALL Server Response Late"));
  // A run that times out raises its one update just as a finished one does, so listeners hear of
  // the end either way.
  EXPECT_EQ(updates.seen.size(), 1u);

  // A reply after its run still applies the level, and nothing else.
  ReplyDone(eNetResultType::SUCCESS);
  Tick(15);
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->GetSkillData(kSkill)->Level(), 2);
  EXPECT_EQ(updates.seen.size(), 1u);
}

TEST_F(HeroSkillLevelUpAll, NothingPlannedSendsNothing) {
  // The level is raised before the window opens, because the plan is built at the opening.
  dm->GetHaveCharacterData(kHero)->SetupSkillLevel(kSkill, 4);
  auto* w = Open<UIPopup_CharacterSkillLevelUP_ALL>(engine::AnyList{dm->GetHaveCharacterData(kHero)});
  ASSERT_NE(w, nullptr);
  // A dash, not a level: a skill that was merely dropped by a tap would show its current level
  // here.
  EXPECT_EQ(Text(Cell(w)->_txtnextLevel.Get()), " -");
  ASSERT_TRUE(Click(w->_btnAllLevelUp.Get()));
  Tick(3);
  EXPECT_EQ(Strip(), "UI_CHARACTER_SKILL_LEVELUP_NULL");
  net().ExpectNothingMore();
}

}  // namespace growth_skill_all
}  // namespace screentest

namespace screentest {
namespace growth_skill_all {

// Hero 103 (table 102): stance 10 with skill 7001, stance 11 still locked
// with skill 7002, both at level 1; the bag pays for either.
class HeroSkillLockedStance : public HeroSkillLevelUpAll {
 protected:
  static constexpr uint64_t kTwoStances = 9003;
  // Hero, lists and Apply must come in this order: Last() gives the hero just added, and its
  // skills and stances have to be filled in before Apply hands the state over.
  std::shared_ptr<cCharacterData> Arrange() {
    state.Hero(kTwoStances, 102, 30, 30000);
    for (const int64_t s : {kSkill, int64_t{7002}}) {
      // A new object in each round, because the list keeps the pointer; one shared object would
      // give two entries with the same skill.
      auto skill = std::make_shared<sNetSkillBaseT>();
      skill->Idx = s;
      skill->Level = 1;
      state.Last().ActiveSkillList.push_back(skill);
    }
    // The lock is set on the stance and not on the skill. Skill 7002 has the same level as 7001
    // and counts as locked only through stance 11.
    for (const auto& [stance, locked] : {std::pair{10, false}, std::pair{11, true}}) {
      auto s = std::make_shared<sNetStanceInfoT>();
      s->StanceIdx = stance;
      s->IsLock = locked;
      state.Last().StanceList.push_back(std::move(s));
    }
    state.Apply();
    return dm->GetHaveCharacterData(kTwoStances);
  }
};

TEST_F(HeroSkillLockedStance, ASkillOfALockedStanceIsShownLockedNeverPlannedAndItsTapsRefused) {
  const auto hero = Arrange();
  ASSERT_NE(hero, nullptr);
  auto* all = Open<UIPopup_CharacterSkillLevelUP_ALL>(engine::AnyList{hero});
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(Shown(all->_imgStanceLock[1].Get()));
  EXPECT_FALSE(Shown(all->_imgStanceLock[0].Get()));
  auto* locked = all->_slotSkills02[0].Get();
  ASSERT_TRUE(Shown(locked));
  // The locked cell is still bound to its skill, so the tap below is refused because of the lock
  // and not because the cell is empty.
  EXPECT_EQ(locked->GetSkillIndex(), 7002);
  EXPECT_TRUE(Shown(locked->_imgLock.Get()));
  // Both skills stand at level 1 and the bag could pay for either, so the lock is what keeps 7002
  // out while 7001 is planned.
  EXPECT_FALSE(all->plan().Has(7002));
  EXPECT_TRUE(all->plan().Has(kSkill));
  ASSERT_TRUE(Click(locked->_btnClick.Get()));
  EXPECT_FALSE(all->plan().Has(7002)) << "a tap on a locked cell is ignored";
  VORN::UIManager::CloseWindow<UIPopup_CharacterSkillLevelUP_ALL>(false);
  Tick(2);

  auto* one = Open<UIPopup_CharacterSkillLevelUP>(engine::AnyList{hero, kSkill});
  ASSERT_NE(one, nullptr);
  Tick(3);
  auto* e = one->_info.Get();
  const auto& second = e->_stanceUIs[1];
  ASSERT_TRUE(Shown(second._layout.Get()));
  EXPECT_TRUE(second._stanceLock->gameObject()->activeSelf());
  EXPECT_TRUE(second._locks[0]->gameObject()->activeSelf());
  // Here the tap is answered with a notice, while the window for all skills ignores it in silence.
  // The selection must stay on 7001, so that a level-up sent afterwards cannot name the locked
  // skill.
  ASSERT_TRUE(Click(second._btnSelects[0].Get()));
  EXPECT_EQ(Strip(), "ERRMSG_SKILL_NOT_HAVE");
  EXPECT_EQ(e->pktSendSkillIndex(), kSkill);
}

}  // namespace growth_skill_all
}  // namespace screentest
