// A letter's attachment claimed in the booted client on the field: the
// mailbox from the field menu lists the system letter the web server sent
// with its two stacks of material; the line's claim button asks the game
// server, whose answer brings the stack to the bag, shows the reward popup
// and takes the letter off the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "messages/c2s/Mail_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/mail/MailWindows.h"

namespace {

using namespace VORN;
using vorn::client::Live;

// The letter's id, used both to find its line in the mailbox and to check the claim the game
// server received.
constexpr uint64_t kClaimLetter = 31;
constexpr int64_t kClaimedItem = 2301;

template <class W>
W* ShownMailWindow() {
  // A window can exist without being open, or be open under an inactive parent. Both give null, so
  // the steps treat it as not there.
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

UISlot_MailLetter* ClaimLine(UIPanel_MailMain* box) {
  if (!box || !box->_entry_ScrollLetters) return nullptr;
  // Inactive lines are skipped, so a line that is hidden instead of destroyed also counts as off
  // the list, which the last phase relies on.
  for (auto* line : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<UISlot_MailLetter>())
    if (line->gameObject()->activeInHierarchy() && line->MailInfo() && line->MailInfo()->Uid == kClaimLetter)
      return line;
  return nullptr;
}

int64_t ClaimedHeld() {
  DataManager* dm = DataManager::inst();
  // -1 means there is no data manager yet, as distinct from 0, a bag without the item.
  return dm ? dm->inventoryData().GetInvenItemCnt(kClaimedItem) : -1;
}

struct MailClaimRoad : vorn::e2e::RoadPhases {
  int64_t heldBefore = -1, heldAfter = -1;
  bool attachmentShown = false, lineGone = false, rewardShown = false;

  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* box = ShownMailWindow<UIPanel_MailMain>();
    switch (phase) {
      case 0:
        waited = "the mailbox";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (box) {
          Next(now);
        } else if (!hud->IsOpenDropMenu()) {
          // Two presses on separate steps: the first opens the drop menu, and once that is seen
          // open the other branch presses its mail row.
          Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          Tapped(hud->MenuButton(Menu::MailMain), now);
        }
        return false;
      case 1: {
        waited = "the letter's claim button";
        UISlot_MailLetter* line = ClaimLine(box);
        if (!line || !Live(line->_btnReceive.Get())) return false;
        // Counted before the press, because the server's answer changes the number. If the press
        // is not made, the next step counts again.
        heldBefore = ClaimedHeld();
        attachmentShown = line->_mailItemArray[0] && Live(line->_mailItemArray[0].Get());
        // Moves on only when the press was made, and the next phase never presses the button
        // again: the test expects exactly one claim at the server.
        if (Tapped(line->_btnReceive.Get(), now)) Next(now);
        return false;
      }
      default:
        waited = "the reward popup and the letter off the list";
        // Remembered once seen, since the popup need not still be up when the letter leaves the
        // list or the bag changes. The three may come in any order.
        if (ShownMailWindow<UIPopup_Mail_Reward>()) rewardShown = true;
        if (!rewardShown || ClaimLine(box) || ClaimedHeld() == heldBefore) return false;
        lineGone = true;
        heldAfter = ClaimedHeld();
        return true;
    }
  }
};

TEST(e2e_field, ALettersAttachmentClaimedFromTheMailboxReachesTheBagThroughTheGameServer) {
  MailClaimRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "mail-claim", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  // A failure can be reported in the run or in the string passed by reference, so both must be
  // empty.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  EXPECT_TRUE(road.attachmentShown) << "the line shows what it carries";
  EXPECT_TRUE(road.rewardShown);
  EXPECT_TRUE(road.lineGone);
  // The road waits only for the count to differ; the amount is checked here. Starting from 5, it
  // must end at 7.
  EXPECT_EQ(road.heldAfter, road.heldBefore + 2);
  // What the game server heard: one claim, of the letter, inside the mailbox's limit.
  std::vector<std::pair<uint64_t, bool>> claims;
  // Only claim packets are decoded, and one that cannot be decoded is left out, so the comparison
  // below then comes up one short.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::MailAttach))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_MailAttach>(f.payload)) claims.emplace_back(r->MailUid, r->OverLimit);
  EXPECT_EQ(claims, (std::vector<std::pair<uint64_t, bool>>{{kClaimLetter, false}}));
}

}  // namespace
