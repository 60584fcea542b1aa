/*
 * Walks a player into a guild and then through its lobby, one look at the screens per call. Each
 * Step finds the windows afresh, makes at most one press for the current phase and returns; a
 * phase ends when the awaited window or text shows, or with the press itself. The caller repeats
 * Step with the current time until it returns true, and waited names what the run is held up by.
 * The join run also ends on a refusal, while the lobby run needs a lobby already open and compares
 * the donation count from before its press with the later one.
 */
#include "apps/vorn-client/GuildPresses.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guild/GuildMemberPage.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace vorn::client {

namespace {

// Answers null unless the window is listed as open, so the phases below can take a non-null
// pointer as "on screen".
template <class T>
T* OpenGuildWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

}  // namespace

// Searches only the cells the scroll list holds in view, so a guild further down gives null until
// it is scrolled to. The list's cells can be inactive, hence the checks on both the row and its
// button.
Arvelin::UIButton* GuildRowJoin(uint64_t guildUid) {
  auto* matching = OpenGuildWindow<VORN::UIPanel_GuildMatching>();
  if (!matching || !matching->_guildList || !matching->_guildList->_scrollRect) return nullptr;
  for (const auto& slot : matching->_guildList->_scrollRect->ViewItemList())
    if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get());
        row && row->GuildUid() == guildUid && row->gameObject()->activeInHierarchy() && row->_btnJoin &&
        row->_btnJoin->gameObject()->activeInHierarchy())
      return row->_btnJoin.Get();
  return nullptr;
}

// Returns true in two cases, the lobby showing its guild view or a refusal; the caller tells them
// apart by refusal being empty.
bool GuildJoinPresses::Step(double now) {
  using Menu = VORN::runmain::eMenuButton;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::DataManager* dm = VORN::DataManager::inst();
  switch (phase) {
    case 0: {  // the field standing: the drop menu's guild button
      if (!FieldSettled() || !hud || !dm) return false;
      waited = "the matching window";
      if (OpenGuildWindow<VORN::UIPanel_GuildMatching>()) {
        Next(now);
      } else if (!hud->IsOpenDropMenu()) {
        // The guild button sits in the drop menu, so the menu is opened on one look and the button
        // pressed on a later one.
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      } else {
        Tapped(hud->MenuButton(Menu::GuildMain), now);
      }
      return false;
    }
    case 1: {  // the list page holds the guild: its row's join
      waited = "the guild list's join";
      // Uses Tap and its own count, since the same button may have to be pressed more than once.
      // With taps = 2 the first press is at, say, 10.0 and the second on the first look after
      // 10.6; a press that finds no row is not counted and is tried again.
      if (taps_ == 0 && Tap(GuildRowJoin(options_.guild))) {
        ++taps_;
        firstTapAt_ = now;
      } else if (taps_ > 0 && taps_ < options_.taps && now > firstTapAt_ + 0.6) {
        // The first tap's row stays until the reply: a later one finds it.
        if (Tap(GuildRowJoin(options_.guild))) ++taps_;
      }
      if (taps_ >= options_.taps) {
        // Set before the phase changes, so the reply is already being awaited on the first look of
        // phase 2.
        awaiting = true;
        Next(now);
      }
      return false;
    }
    case 2: {  // the lobby on its information page, with the guild view
      auto* lobby = OpenGuildWindow<VORN::UIPanel_GuildLobby>();
      waited = "the lobby's guild view";
      // Checked ahead of the lobby, because a refused join never brings one. The fields for what
      // showed keep their defaults here.
      if (!refusal.empty()) {  // refused: the matching window stays, no lobby
        Next(now);
        return true;
      }
      if (!lobby || !lobby->_guildInfo || !lobby->_guildInfo->HasData()) return false;
      awaiting = false;
      // Asks GetWindow without the open check: a window merely closed but still held does not
      // count as gone.
      matchingGone = VORN::UIManager::GetWindow<VORN::UIPanel_GuildMatching>() == nullptr;
      shownPage = lobby->ShownPage() ? lobby->ShownPage()->GetType().name : "";
      joinTime = dm ? dm->GuildData().JoinTime() : 0;
      Next(now);
      return true;
    }
    default: return true;
  }
}

bool GuildLobbyPresses::Step(double now) {
  auto* lobby = OpenGuildWindow<VORN::UIPanel_GuildLobby>();
  auto* reward = OpenGuildWindow<VORN::UIPopup_GuildReward>();
  switch (phase) {
    case 0:  // the information page's normal donation
      waited = "the lobby's donation button";
      if (!lobby || !lobby->_guildInfo || !lobby->_guildInfo->HasData()) return false;
      // Read again on every look until the press lands, so it holds the count from just before the
      // donation.
      countBefore_ = LabelText(lobby->_guildInfo->_txtDonationCnt.Get());
      if (Tapped(lobby->_guildInfo->_btnDonations[0].Get(), now)) Next(now);
      return false;
    case 1: {  // the reward popup, closed by its own button
      waited = "the donation's reward popup";
      if (!reward) {
        // No popup means two things: not opened yet, or closed after the donation's was seen. Only
        // rewardSeen separates them.
        if (rewardSeen) Next(now);
        return false;
      }
      if (!reward->IsShow()) return false;
      // The donation's reply counts the donation before its popup opens: one
      // shown before that is the attendance's.
      const std::string count = lobby && lobby->_guildInfo ? LabelText(lobby->_guildInfo->_txtDonationCnt.Get()) : "";
      // With "0/3" before the press, a popup over "0/3" is closed unrecorded and one over "1/3" is
      // taken as the donation's. The rewardSeen test keeps the texts from being read twice while
      // the popup closes.
      if (count != countBefore_ && !rewardSeen) {
        rewardSeen = true;
        rewardTitle = LabelText(reward->_txtTitle.Get());
        donationCount = count;
        pressedOn = nullptr;  // the same close button of a new popup
      }
      Tapped(reward->_btnClose.Get(), now);
      return false;
    }
    case 2:  // the members tab
      waited = "the members tab (on tab " + std::to_string(lobby ? lobby->PrevTapIdx() : -1) + ")";
      if (!lobby) return false;
      // The tab index is checked before pressing, so a lobby already on the members tab moves on
      // without a press.
      if (lobby->PrevTapIdx() == VORN::UIPanel_GuildLobby::MEMBER) {
        Next(now);
        return false;
      }
      Tapped(lobby->_tglTaps[VORN::UIPanel_GuildLobby::MEMBER].Get(), now);
      return false;
    case 3: {  // the members page with its rows
      waited = "the members page's rows";
      VORN::UIEntry_GuildMember* page = lobby ? lobby->_guildMemberInfo.Get() : nullptr;
      if (!page || !Live(page) || !page->_scrollRect) return false;
      members.clear();
      // Collects the rows in view that are live and have data, so members is what the player sees
      // and not necessarily the whole guild.
      for (const auto& slot : page->_scrollRect->ViewItemList())
        if (auto* row = dynamic_cast<VORN::UISlot_GuildMemberScrollItem*>(slot.Get());
            row && Live(row) && row->FamilyData())
          members.push_back(LabelText(row->_txtMemberName.Get()));
      if (members.empty()) return false;
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
