// The achievement book's rules over small step records and progress objects
// built as the client's progress update builds them.
#include <map>

#include "tests/ui/screens/support/ScreenBed.h"
#include "messages/common/ItemRecords_records.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "ui/screens/achievement/AchievementRules.h"

namespace {

using namespace VORN;
using Data = DataManager::cAchievementData;
using achievement::DetailPtr;
using achievement::Progress;

// The index joins group and step: group 11, step 1 gives 1101, which stays unique while steps are
// below 100. Only the first reward column is filled, with a count of 2 when an item is given and 0
// otherwise.
DetailPtr Step(int64_t group, int32_t step, int32_t target, int64_t item = 0) {
  auto d = std::make_shared<tbl::cAchievementDetailTable_Record>();
  d->ACHIEVEMENT_GROUP_INDEX = group;
  d->ACHIEVEMENT_INDEX = group * 100 + step;
  d->ACHIEVEMENT_STEP = step;
  d->TARGET_COUNT = target;
  d->ITEM_INDEX_01 = item;
  d->ITEM_COUNT_01 = item > 0 ? 2 : 0;
  return d;
}

// Targets grow with the step, so five steps at the default target ask for 10, 20, 30, 40 and 50.
std::vector<DetailPtr> Steps(int64_t group, int32_t count, int32_t target = 10) {
  std::vector<DetailPtr> out;
  for (int32_t s = 1; s <= count; ++s) out.push_back(Step(group, s, target * s));
  return out;
}

// A one-counter group: `rewarded` steps received, `counter` counted.
std::shared_ptr<Data> Relation(int64_t group, int32_t steps, int32_t rewarded, int32_t counter) {
  auto p = std::make_shared<Data>(group, steps, true);
  // Mind the order: SetValue takes the counter before the received steps, the reverse of this
  // helper's own parameters.
  p->SetValue(0, counter, rewarded);
  return p;
}

// Groups 4 and 3 have met their current targets, 2 has 5 of 20, 5 and 7 have no progress, and 1
// and 6 have received all five steps. Group 7 is expected before 5 although 5 is pushed first, so
// ties do not keep the input order.
TEST(screens_achievement_rules, ListOrderReadyThenProgressThenNoneThenFinished) {
  std::map<int64_t, Progress> progress{
      {1, Relation(1, 5, 5, 999)},  // finished
      {2, Relation(2, 5, 1, 5)},    // step 2 works towards 20
      {3, Relation(3, 5, 1, 20)},   // step 2 ready
      {4, Relation(4, 5, 0, 10)},   // step 1 ready
      {6, Relation(6, 5, 5, 0)},    // finished
  };
  // Asks count first because operator[] would insert an empty entry for a missing group. Groups 5
  // and 7 therefore yield a null progress and the map stays as built.
  auto of = [&](int64_t g) { return progress.count(g) ? progress[g] : Progress{}; };
  std::vector<DetailPtr> rows;
  // Groups are pushed from 1 upwards, so until the sort the row at position n belongs to group n +
  // 1.
  for (int64_t g : {1, 2, 3, 4, 5, 6, 7}) rows.push_back(achievement::ShownStep(Steps(g, 5), of(g)));
  for (const auto& r : rows) ASSERT_TRUE(r);
  EXPECT_EQ(rows[0]->ACHIEVEMENT_STEP, 5) << "a finished group shows its last step";
  EXPECT_EQ(rows[1]->ACHIEVEMENT_STEP, 2);
  EXPECT_EQ(rows[4]->ACHIEVEMENT_STEP, 1) << "no progress shows step 1";
  achievement::SortList(rows, of);
  std::vector<int64_t> order;
  for (const auto& r : rows) order.push_back(r->ACHIEVEMENT_GROUP_INDEX);
  // Among the finished, the one at its target still goes first.
  EXPECT_EQ(order, (std::vector<int64_t>{4, 3, 2, 7, 5, 1, 6}));
}

// With no step received the target is 10: a counter of 10 is enough to receive, but the mark needs
// 11. With all three received nothing is left to receive, yet 31 is above the last target of 30
// and still marks.
TEST(screens_achievement_rules, ReceivableCountsTheTargetButThePreMarkWaitsForMore) {
  const auto steps = Steps(9, 3);  // targets 10, 20, 30
  struct Row {
    int32_t rewarded, counter;
    bool receivable, preMark;
  } rows[] = {
      {0, 9, false, false}, {0, 10, true, false}, {0, 11, true, true},
      {2, 30, true, false}, {3, 31, false, true},  // finished: the last step's target still marks
  };
  for (const auto& r : rows) {
    const auto p = Relation(9, 3, r.rewarded, r.counter);
    EXPECT_EQ(achievement::HasReceivable(steps, p), r.receivable) << r.rewarded << "/" << r.counter;
    EXPECT_EQ(achievement::PreMarks(steps, *p), r.preMark) << r.rewarded << "/" << r.counter;
  }
  // HasReceivable accepts a null progress and answers no. PreMarks takes a reference, so its
  // caller must have an object.
  EXPECT_FALSE(achievement::HasReceivable(steps, nullptr));
}

TEST(screens_achievement_rules, TheTutorialSearchComparesInSinglePrecision) {
  // 16777217 is no float: it rounds to 16777216, so a counter one short of
  // that target is ready to the search though not to the integer compare,
  // while 16777217 of 16777218 stays short in both.
  const std::vector<DetailPtr> rows{Step(1, 1, 50), Step(2, 1, 16777218), Step(3, 1, 16777217), Step(4, 1, 5)};
  // Group 1 is one short at 49 of 50, and group 4 is left out on purpose so that its row has no
  // progress at all.
  std::map<int64_t, Progress> progress{
      {1, Relation(1, 3, 0, 49)}, {2, Relation(2, 3, 0, 16777217)}, {3, Relation(3, 3, 0, 16777216)}};
  auto of = [&](int64_t g) { return progress.count(g) ? progress[g] : Progress{}; };
  EXPECT_FALSE(achievement::HasReceivable({rows[2]}, progress[3]));
  // The result is a position in the rows, not a group: position 2 holds group 3, reached after
  // groups 1 and 2 were passed over as short.
  EXPECT_EQ(achievement::FindReceivableRow(rows, of), std::optional<size_t>(2));
  progress.erase(3);
  EXPECT_EQ(achievement::FindReceivableRow(rows, of), std::nullopt) << "a group without progress never matches";
  // The counter of 5 meets the target of 5, so only the already received single step keeps this
  // row from matching.
  progress[4] = Relation(4, 1, 1, 5);
  EXPECT_EQ(achievement::FindReceivableRow(rows, of), std::nullopt) << "nor does a finished one";
  // A zero target matches at a counter of 1 but not at 0. That is how a float quotient behaves:
  // 0/0 is not a number and fails every ordered comparison, while 1/0 is infinite and passes.
  const std::vector<DetailPtr> zero{Step(5, 1, 0)};
  progress[5] = Relation(5, 1, 0, 0);
  EXPECT_EQ(achievement::FindReceivableRow(zero, of), std::nullopt);
  progress[5] = Relation(5, 1, 0, 1);
  EXPECT_EQ(achievement::FindReceivableRow(zero, of), std::optional<size_t>(0));
}

// Round tens belong to the decade below. Step 20 shows numeral 10 in the TEN tint, while 21 starts
// again at numeral 1 in TWENTY. In numbers, the numeral is (step - 1) % 10 + 1 and the decade is
// (step - 1) / 10.
TEST(screens_achievement_rules, NumeralsAndTheirTints) {
  using T = achievement::eNumeralTint;
  struct Row {
    int32_t step;
    const char* sprite;
    T tint;
  } rows[] = {
      {3, "SPR_Icon_Achievement_03", T::ONE},      {13, "SPR_Icon_Achievement_03", T::TEN},
      {21, "SPR_Icon_Achievement_01", T::TWENTY},  {10, "SPR_Icon_Achievement_10", T::ONE},
      {20, "SPR_Icon_Achievement_10", T::TEN},     {45, "SPR_Icon_Achievement_05", T::FORTY},
      {51, "SPR_Icon_Achievement_01", T::FIFTY},   {39, "SPR_Icon_Achievement_09", T::THIRTY},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(achievement::RomanNumeralStrKey(r.step), r.sprite) << r.step;
    EXPECT_EQ(achievement::NumeralTint(r.step), r.tint) << r.step;
  }
}

TEST(screens_achievement_rules, DetailStepsPutTheDoneOnesLast) {
  auto steps = Steps(5, 5);
  // Steps are built in ascending order, so they are reversed first; otherwise the sort could do
  // nothing and the plain case would still pass.
  std::reverse(steps.begin(), steps.end());
  auto read = [&] {
    std::vector<int32_t> out;
    for (const auto& s : steps) out.push_back(s->ACHIEVEMENT_STEP);
    return out;
  };
  // Two steps received means 1 and 2 are done. They move behind 3, 4 and 5, and both parts stay in
  // ascending order.
  achievement::SortDetailSteps(steps, Relation(5, 5, 2, 0));
  EXPECT_EQ(read(), (std::vector<int32_t>{3, 4, 5, 1, 2}));
  achievement::SortDetailSteps(steps, nullptr);
  EXPECT_EQ(read(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  const auto withReward = Step(5, 1, 10, 7001);
  EXPECT_EQ(achievement::RewardAt(*withReward, 0), (std::pair<int64_t, int32_t>{7001, 2}));
  // A slot without a reward and a negative slot both read as item 0, count 0, so callers need no
  // range check for these.
  EXPECT_EQ(achievement::RewardAt(*withReward, 3), (std::pair<int64_t, int32_t>{0, 0}));
  EXPECT_EQ(achievement::RewardAt(*withReward, -1), (std::pair<int64_t, int32_t>{0, 0}));
}

TEST(screens_achievement_rules, EquipmentIsShownOnePiecePerIcon) {
  auto entry = [](int64_t idx, int64_t cnt) {
    auto e = std::make_shared<NetPacket::sNetItemIdxCntT>();
    e->ItemIdx = idx;
    e->ItemCnt = cnt;
    return e;
  };
  // The test's own rule for equipment: index 1001 is split into pieces, while index 5 keeps its
  // count of 5 on one icon.
  auto isEquip = [](int64_t idx) { return idx >= 1000; };
  auto read = [](const auto& list) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& e : list) out.emplace_back(e->ItemIdx, e->ItemCnt);
    return out;
  };
  std::vector list{entry(1001, 3), entry(5, 5)};
  // The list is changed in place. The first piece of 1001 keeps its position with its count cut to
  // 1, and the other two are appended after the existing entries.
  achievement::ExpandEquipment(list, isEquip);
  EXPECT_EQ(read(list), (std::vector<std::pair<int64_t, int64_t>>{{1001, 1}, {5, 5}, {1001, 1}, {1001, 1}}));

  // A count no player could hold stays a bounded list.
  std::vector huge{entry(1002, int64_t{1} << 40)};
  // The count is 2 to the power 40, so one entry per piece would exhaust memory. The expansion has
  // to stop at 1000 entries or fewer.
  achievement::ExpandEquipment(huge, isEquip);
  EXPECT_LT(huge.size(), 1001u);
  EXPECT_EQ(huge.front()->ItemCnt, 1);
}

}  // namespace

// ---- The book on the screen bed ----------------------------------------------------

#include "messages/c2s/Mission_records.h"
#include "messages/common/MissionRecords_records.h"
#include "ui/screens/achievement/AchievementWindows.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;

// Pack: rank-up group 1; growth groups 11, 12, 13; adventure group 21. Every
// group has steps 1-3 (index group*100+step) with targets 10, 20, 30.
class screens_achievement : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "achievement"; }
  static std::shared_ptr<NetPacket::sNetAchievementGroupInfoT> Group(int64_t g, int64_t lastReward, int32_t count) {
    auto e = std::make_shared<NetPacket::sNetAchievementGroupInfoT>();
    e->GroupIdx = g;
    e->LastRewardIdx = lastReward;
    e->ClearCount = count;
    return e;
  }
  // Opens the window, answers its renew request and lets the reply settle. Group 13 is left out of
  // the reply, so it has steps in the tables but no progress. Groups 1, 11 and 21 have reached
  // their first target of 10, and group 12 is at 5.
  UIPanel_AchievementMain* OpenBook() {
    net();  // the game connection, before the window's first request
    auto* w = Open<UIPanel_AchievementMain>();
    EXPECT_TRUE(net().Expect<C2S::sNetSend_AchievementRenewT>(uint16_t(Send::AchievementRenew)));
    C2S::sNetRecv_AchievementRenewT reply;
    reply.List = std::make_shared<NetPacket::sNetAchievementListT>();
    for (auto g : {Group(1, 0, 12), Group(11, 0, 10), Group(12, 0, 5), Group(21, 0, 15)})
      reply.List->GroupList.push_back(g);
    net().Reply(uint16_t(Recv::AchievementRenew), reply);
    // The condition never holds, so this pumps for the full 40 ms to let the reply through; the
    // ticks after it give the window frames to redraw.
    screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    Tick(3);
    return w;
  }
  // Reads the groups in the order the player sees them. Cells that are hidden or have no record
  // are skipped, and the rest are sorted by sibling index because the view list's own order need
  // not be the display order.
  static std::vector<int64_t> ListedGroups(UIPanel_AchievementMain* w) {
    std::vector<UISlot_AchievementItem*> cells;
    for (const auto& s : w->_scrollItems->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_AchievementItem*>(s.Get()); c && Shown(c) && c->Record()) cells.push_back(c);
    std::sort(cells.begin(), cells.end(),
              [](auto* a, auto* b) { return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex(); });
    std::vector<int64_t> out;
    for (auto* c : cells) out.push_back(c->Record()->ACHIEVEMENT_GROUP_INDEX);
    return out;
  }
};

TEST_F(screens_achievement, TheRenewReplyFillsHeaderTabsAndListAndARewardAdvancesTheStep) {
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->_tglTaps.size(), UIPanel_AchievementMain::kTabs);
  EXPECT_TRUE(w->_tglTaps[0]->IsOnClickTgl());
  // The first tab is marked by group 11 at 10 of 10 and the second by group 21 at 15 of 10; no
  // group in the reply marks the third.
  EXPECT_TRUE(w->_tglTaps[0]->IsNoticeShown());
  EXPECT_TRUE(w->_tglTaps[1]->IsNoticeShown());
  EXPECT_FALSE(w->_tglTaps[2]->IsNoticeShown());
  EXPECT_FALSE(Shown(w->_imgReceveAllBtnBlind.Get()));
  // Header: the rank-up group's first step, 12 of 10, ready.
  ASSERT_TRUE(w->TargetPointRecord());
  EXPECT_EQ(w->TargetPointRecord()->ACHIEVEMENT_INDEX, 101);
  EXPECT_EQ(Text(w->_txtGauge.Get()), "12 / 10");
  EXPECT_TRUE(Shown(w->_btnComplet.Get()));
  EXPECT_EQ(ListedGroups(w), (std::vector<int64_t>{11, 12, 13}));

  // Group 11 is the only growth group at its target, so the search and the view slot must both
  // give its cell.
  auto* ready = w->GetScrollFindSlot();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->Record()->ACHIEVEMENT_GROUP_INDEX, 11);
  EXPECT_EQ(ready, w->GetViewAchievementSlot());
  EXPECT_EQ(ready->ImgSelect(), ready->_imgBlind.Get());
  ASSERT_TRUE(Click(ready->BtnComplete()));
  const auto req = net().Expect<C2S::sNetSend_AchievementRewardT>(uint16_t(Send::AchievementReward));
  ASSERT_TRUE(req);
  EXPECT_EQ(req->RewardType, eNetAchievementRewardType::ACHIEVEMENT);
  EXPECT_EQ(req->Idx, 1101);
  C2S::sNetRecv_AchievementRewardT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.RewardType = eNetAchievementRewardType::ACHIEVEMENT;
  // The reply names the received step by its index, 1101, which is what moves group 11 on. The
  // item list is separate and holds what was given.
  reply.RewardIdxList = {1101};
  auto item = std::make_shared<NetPacket::sNetItemIdxCntT>();
  item->ItemIdx = 5;
  item->ItemCnt = 1;
  reply.RewardList.push_back(item);
  net().Reply(uint16_t(Recv::AchievementReward), reply);
  screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_AchievementReward>());
  ASSERT_TRUE(dm->GetAchievementData(11));
  // The target is now 20, which leaves group 11 at 10 of 20 beside group 12 at 5 of 10. Both are
  // half done, and the list below expects 12 first.
  EXPECT_EQ(dm->GetAchievementData(11)->step, 1);
  // Group 11 now works on step 2 (10 of 20): no longer first, and the
  // growth tab has nothing ready.
  EXPECT_EQ(ListedGroups(w), (std::vector<int64_t>{12, 11, 13}));
  EXPECT_FALSE(w->_tglTaps[0]->IsNoticeShown());
  EXPECT_EQ(w->GetViewAchievementSlot(), nullptr);
}

TEST_F(screens_achievement, ARefusedRewardChangesNothingAndNothingReadyRefusesReceiveAll) {
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  ASSERT_TRUE(Click(w->_btnReceveAllReward.Get()));
  const auto req = net().Expect<C2S::sNetSend_AchievementRewardT>(uint16_t(Send::AchievementReward));
  ASSERT_TRUE(req);
  EXPECT_EQ(req->RewardType, eNetAchievementRewardType::ALL);
  C2S::sNetRecv_AchievementRewardT refused;
  refused.Result = eNetResultType::FAIL;
  // The refused reply still names 1101, so a step that stays at 0 shows that the result is checked
  // before the list is applied.
  refused.RewardIdxList = {1101};
  net().Reply(uint16_t(Recv::AchievementReward), refused);
  screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_AchievementReward>());
  EXPECT_EQ(dm->GetAchievementData(11)->step, 0);

  // Group 11 is still ready in the data, so the blind is switched on by hand. The second click
  // must then be refused because of the blind alone.
  w->_imgReceveAllBtnBlind->gameObject()->SetActive(true);
  ASSERT_TRUE(Click(w->_btnReceveAllReward.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_ACHIEVEMENT_REWARD_ALL_FAIL");
  // The first click's request was already taken by Expect, so this proves that the blinded click
  // sent none.
  net().ExpectNothingMore();
}

TEST_F(screens_achievement, AProgressPushRedrawsTheOpenBooksHeader) {
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  ASSERT_EQ(Text(w->_txtGauge.Get()), "12 / 10");
  C2S::sNetRecv_NtfyAchievementUpdateT push;
  push.List = std::make_shared<NetPacket::sNetAchievementListT>();
  // The pushed count replaces the old one: 12 becomes 40, not 52. It passes all three targets, but
  // no reward was received, so the header stays on step 1 and its target of 10.
  push.List->GroupList.push_back(Group(1, 0, 40));
  net().Push(uint16_t(Recv::NtfyAchievementUpdate), push);
  screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
  Tick(3);
  ASSERT_TRUE(dm->GetAchievementData(1));
  EXPECT_EQ(Text(w->_txtGauge.Get()), "40 / 10");
}

TEST_F(screens_achievement, TheCategoryTabsAreOneChoice) {
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  // Sets the toggle directly instead of clicking it. The first tab must go off by itself, and the
  // list must change to the adventure group.
  w->_tglTaps[1]->SetIsOnClickTgl(true);
  Tick();
  EXPECT_FALSE(w->_tglTaps[0]->IsOnClickTgl());
  EXPECT_EQ(w->CurTapType(), eAchievementCategoryType::ADVENTURE);
  EXPECT_EQ(ListedGroups(w), (std::vector<int64_t>{21}));
}

}  // namespace
