// The death penalty's recovery in the booted client on the field, against
// the game peer: the penalty the server tells of at the first arrival puts
// the penalty button on the field's community strip; its popup lists the
// knight's penalty, a selection offers the day's free recovery, and the
// server's grant gives the knight its experience back and empties the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/c2s/Team_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/death/UIPopup_DiePenaltyRestore.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr uint64_t kPenaltyKnight = 7000001;

// Gives null unless the window exists, is open and is active in the hierarchy, so a null tells the
// phases to keep waiting.
UIPopup_DiePenaltyRestore* ShownPenaltyPopup() {
  auto* w = UIManager::GetWindow<UIPopup_DiePenaltyRestore>();
  return w && UIManager::HasOpenWindow<UIPopup_DiePenaltyRestore>() && w->gameObject()->activeInHierarchy() ? w
                                                                                                           : nullptr;
}

// A null window or scroll rect gives an empty list, the same answer as a popup with no penalties
// left; a caller that takes empty as success must check the popup first. Inactive cells and cells
// of another type are left out.
std::vector<UISlot_DiePenaltyRestore_Item*> PenaltyRows(UIPopup_DiePenaltyRestore* w) {
  std::vector<UISlot_DiePenaltyRestore_Item*> out;
  if (!w || !w->_scrollRect) return out;
  for (const auto& cell : w->_scrollRect->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_DiePenaltyRestore_Item*>(cell.Get()); s && s->gameObject()->activeInHierarchy())
      out.push_back(s);
  return out;
}

// Returns -1 while the data manager or the knight is absent.
int64_t KnightExp() {
  DataManager* dm = DataManager::inst();
  const auto hero = dm ? dm->GetHaveCharacterData(kPenaltyKnight) : nullptr;
  return hero ? hero->Exp() : -1;
}

struct PenaltyRoad : vorn::e2e::RoadPhases {
  // The start values cannot pass for a result: 99 rows fails the check for an emptied list, and -1
  // for both experience values fails the check for a gain of 600.
  size_t rowsBefore = 0, rowsAfter = 99;
  bool freeOffered = false;
  std::string price;
  int64_t expBefore = -1, expAfter = -1;

  // Does the work of one phase per call and returns true only from the last, once the list is
  // empty. The popup is looked up anew each call, so no pointer outlives a step.
  bool Step(double now) {
    auto* popup = ShownPenaltyPopup();
    switch (phase) {
      case 0: {
        waited = "the penalty button of the community strip";
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        UIEntry_Community* strip = hud ? hud->_communityUI.Get() : nullptr;
        if (!vorn::client::FieldSettled() || !strip) return false;
        // The popup's showing ends this phase, not the tap, whose result is ignored; the button is
        // tried again until the popup is up.
        if (popup) {
          Next(now);
        } else {
          Tapped(strip->_btnDiePenalty.Get(), now);
        }
        return false;
      }
      case 1: {
        waited = "the knight's penalty in the popup";
        const auto rows = PenaltyRows(popup);
        if (rows.size() != 1) return false;
        rowsBefore = rows.size();
        // Read before the selection, as the last phase compares against it to see the grant
        // arrive.
        expBefore = KnightExp();
        if (Tapped(rows[0]->_btnSelect.Get(), now)) Next(now);
        return false;
      }
      case 2:
        waited = "the free recovery button";
        // The offer and its price are recorded only once the button is live, and before the tap
        // that spends the ticket.
        if (!popup || !Live(popup->_btnFree.Get())) return false;
        freeOffered = true;
        price = LabelText(popup->_txtPrice.Get());
        if (Tapped(popup->_btnFree.Get(), now)) Next(now);
        return false;
      default:
        waited = "the recovered experience and the emptied list";
        // Without the popup check, a closed popup would count as an emptied list.
        if (!popup || KnightExp() == expBefore) return false;
        rowsAfter = PenaltyRows(popup).size();
        expAfter = KnightExp();
        // Experience and list need not change in the same step, so both are read again until no
        // row is left.
        return rowsAfter == 0;
    }
  }
};

TEST(e2e_field, ADeathPenaltyIsRecoveredWithTheDaysFreeTicketFromTheCommunityStrip) {
  PenaltyRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "penalty", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  // Stops here on a failed run, since the fields checked below may still hold their start values.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.rowsBefore, 1u);
  EXPECT_TRUE(road.freeOffered);
  EXPECT_EQ(road.price, "1,500") << "the level's price in vis beside the free way";
  EXPECT_EQ(road.expAfter, road.expBefore + 600) << "the experience the server gave back";
  EXPECT_EQ(road.rowsAfter, 0u);

  // What the game server heard: one recovery, of the knight's penalty, with a free ticket.
  std::vector<std::pair<int32_t, bool>> recoveries;
  // A frame that fails to decode adds nothing, so the comparison below would come up short.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::RecoveryDiePenalty))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_RecoveryDiePenalty>(f.payload))
        recoveries.emplace_back(r->DiePenaltyId, r->IsUseFreeTicket);
  // Comparing the whole list also catches a repeated request: sending it twice gives two pairs and
  // fails.
  EXPECT_EQ(recoveries, (std::vector<std::pair<int32_t, bool>>{{1, true}}));
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
