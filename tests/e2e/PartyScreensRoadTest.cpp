// The party screens in the booted client on the field, against the game
// peer's party model: the hero team's party button opens the party list, which lists the
// field's party from the server; the player creates a party of their own
// from it, the list closes, and the same button then opens the party window
// on the new party's member card (the strip's party settings button). From
// that window the player invites by name: a family the server does not know
// is refused, one it knows takes the invitation and shows on the next card;
// the player then leaves the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/Extensions.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ErrorMessage.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/party/UIPopup_PartyList.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using vorn::e2e::OpenWindow;

// The team strip's party button: the plain one without a party, the settings one with.
engine::Component* TeamPartyButton() {
  // Gives null until the main panel and its team group exist. Callers hand the result straight to
  // Tapped on every step, so the button is looked up afresh each time and a switch between the two
  // buttons is picked up.
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!hud || !hud->_charGroupUI) return nullptr;
  auto* plain = hud->_charGroupUI->_btnParty.Get();
  // Which button is returned follows what the screen shows, not the party data: the settings
  // button is the answer whenever the plain one is missing or inactive in the hierarchy.
  if (plain && plain->gameObject()->activeInHierarchy()) return plain;
  return hud->_charGroupUI->_btnPartySetting.Get();
}

// The party window from the team's party button, the families it lists in
// `members`: true once it lists two.
bool PartyOfTwo(vorn::e2e::RoadPhases& road, std::vector<std::string>& members, double now) {
  // Made to be polled: a call either presses the team button, when no party window is open, or
  // reads the cards, never both. The caller must already know that the player has a party, because
  // without one the same button leads to the party list.
  auto* party = vorn::e2e::OpenWindow<VORN::UIPopup_PartyMain>();
  auto* info = party ? party->_partyInfo.Get() : nullptr;
  if (!info) {
    road.Tapped(TeamPartyButton(), now);
    return false;
  }
  // The names are rebuilt on every poll. Without the clear, one member seen on two polls would
  // count as two and end the wait too early.
  members.clear();
  for (const auto& slot : info->_userSlots)
    if (slot && vorn::client::Live(slot.Get())) members.push_back(vorn::client::LabelText(slot->_txtFamilyName.Get()));
  // Exactly two, so one card or three keep the caller waiting. The names are left in `members` in
  // slot order even when the answer is false.
  return members.size() == 2;
}

// The party list's create and its settings' confirm: true once the party is made and the list closed.
bool CreateFromTheList(vorn::e2e::RoadPhases& road, double now) {
  // Expects the list's create button to have been pressed in an earlier phase. From then on it is
  // called on every step, and presses the confirm whenever the settings entry is up and its button
  // can be used.
  VORN::DataManager* dm = VORN::DataManager::inst();
  auto* list = OpenWindow<VORN::UIPopup_PartyList>();
  // Both halves are needed: the party can be in the data while the list is still open, and the
  // next phase must not go for the team button under a list that has not closed. A closed list
  // without a party is not success either.
  if (dm && dm->PartyData().HasParty() && !list) return true;
  if (list && list->_partySetting && list->_partySetting->gameObject()->activeInHierarchy() &&
      list->_partySetting->_btnConfirm->interactable())
    road.Tapped(list->_partySetting->_btnConfirm.Get(), now);
  return false;
}

// The phases run 0 to 3 and each ends in one Next, so a complete road stands at 4, the number
// given to Done below. `listed` and `cardName` carry what was seen on screen out of the step, for
// the checks after the run.
TEST(e2e_field, ThePartyListShowsTheFieldsPartyAndCreatesTheOwnThenThePartyWindowShowsIt) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<uint64_t> listed;
  std::string cardName;
  // Called again and again with the current time. False means there is more to wait for, true ends
  // the road. A phase does at most a little work per call and must bear being repeated.
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    switch (road.phase) {
      case 0:  // the field standing: the party button of the hero team
        // The check comes before the new `waited` text, so a road stuck here still reports that it
        // waits for the field and not for the list.
        if (!vorn::client::FieldSettled() || !dm) return false;
        road.waited = "the party list";
        // The phase moves on when the list is seen open, not when the button was pressed. A press
        // that brought nothing is therefore tried again on the next step.
        if (list) road.Next(now);
        else road.Tapped(TeamPartyButton(), now);
        return false;
      case 1:  // the server's party listed, then create
        road.waited = "the listed party";
        if (!list || !list->_partyList) return false;
        // Read anew on each poll, as the rows may come later than the window. An empty list means
        // the server's answer is not shown yet, so the create button is left alone until at least
        // one party is there.
        listed.clear();
        for (const auto& p : list->_partyList->Parties()) listed.push_back(p->PartyId);
        if (listed.empty()) return false;
        // Here the press itself ends the phase, because its effect, the settings entry, is what
        // the next phase looks for. While Tapped gives false the phase stays.
        if (road.Tapped(list->_btnCreate.Get(), now)) road.Next(now);
        return false;
      case 2:  // the settings entry's confirm makes the party
        road.waited = "the party made and the list closed";
        if (CreateFromTheList(road, now)) road.Next(now);
        return false;
      case 3: {  // the same button now opens the party window
        auto* party = OpenWindow<VORN::UIPopup_PartyMain>();
        road.waited = "the party window's member card";
        if (!party) {
          road.Tapped(TeamPartyButton(), now);
          return false;
        }
        auto* info = party->_partyInfo.Get();
        // The emptiness test must come before the index 0. The first slot must also be active,
        // since a slot can exist in the window while its card is hidden.
        if (!info || info->_userSlots.empty() || !info->_userSlots[0]->gameObject()->activeInHierarchy()) return false;
        cardName = info->_userSlots[0]->_txtFamilyName->text();
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad party{.scenario = "party", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = party.Play(road, step);
  ASSERT_TRUE(party.Done(run, road, 4)) << party.Story(run, road);
  EXPECT_EQ(listed, std::vector<uint64_t>{61});
  EXPECT_EQ(cardName, "Harrow");

  // What the game server heard: the list entered and read for the field, then one normal party for it.
  // The list and the new party are the party model's, not scripted.
  std::vector<std::string> heard;
  // Only the three party requests are kept, so other traffic to the game server cannot shift the
  // positions that are checked by index below.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) {
         return r == "PartyListEnterOut" || r == "PartyList" || r == "PartyCreate";
       })) {
    heard.push_back(e.request + " " + e.fields);
    if (e.request != "PartyListEnterOut") {
      // rfind with position 0 is a starts-with test: it gives 0 only if the outcome begins with
      // "party;". That prefix marks an answer of the party model, and the enter request is left
      // out of the demand.
      EXPECT_EQ(e.outcome.rfind("party;", 0), 0u) << e.outcome;
    }
  }
  // Stops the test here when fewer than three requests came, since the lines below index the first
  // two directly.
  ASSERT_GE(heard.size(), 3u) << run.peers;
  EXPECT_EQ(heard[0].rfind("PartyListEnterOut", 0), 0u) << heard[0];
  EXPECT_NE(heard[0].find("100"), std::string::npos) << heard[0];
  // The space after PartyList matters. The entries are request, space, fields, so
  // "PartyListEnterOut 100" does not begin with "PartyList ", while without the space it would
  // pass as the list request.
  EXPECT_EQ(heard[1].rfind("PartyList ", 0), 0u) << heard[1];
  // The create is searched for rather than taken by index, so further list requests between the
  // first read and the create do no harm.
  const auto create = std::find_if(heard.begin(), heard.end(), [](const std::string& h) { return h.rfind("PartyCreate", 0) == 0; });
  ASSERT_NE(create, heard.end()) << run.peers;
  EXPECT_NE(create->find("NORMAL"), std::string::npos) << *create;
  EXPECT_NE(create->find("TerrainIdx: 100"), std::string::npos) << *create;

  // The new party's chat channel entered through the hub, its answer taken.
  EXPECT_TRUE(std::any_of(run.peerEntries.begin(), run.peerEntries.end(),
                          [](const auto& e) { return e.server == "chat" && e.request == "EnterParty"; }))
      << run.peers;
  // The hub call can have been sent and still be turned down, so the entry heard by the chat peer
  // is paired with a look for the refusal in the client's log.
  EXPECT_EQ(run.log.find("chat hub call refused"), std::string::npos) << run.log;
}

// The game server's changes to a listed party reach its row while the list
// shows: the join type and the level range read from their bits of the
// change's value, a change of another kind and one for a party the list does
// not hold set nothing, and an empty text keeps the notice.
TEST(e2e_field, ThePartyListsRowFollowsTheServersChangesToThatPartysSettings) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string joinText, levelText, notice;
  std::vector<uint64_t> listed;
  const std::string join = VORN::TableManager::GetLocalizeString("UI_PARTY_JOIN_BUTTON");
  const auto step = [&](double now) {
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled()) return false;
        road.waited = "the party list";
        if (list) road.Next(now);
        else road.Tapped(TeamPartyButton(), now);
        return false;
      case 1:
        road.waited = "party 61's row after the changes";
        if (!list || !list->_partyList) return false;
        listed.clear();
        for (const auto& p : list->_partyList->Parties()) listed.push_back(p->PartyId);
        // The rows are found as objects of the scene, not through the list, so each is filtered by
        // its party id and by being live. The three texts are taken in the same pass and so belong
        // to the same moment.
        for (auto* row : engine::Object::FindObjectsOfType<VORN::UISlot_PartyListInfo>()) {
          if (row->PartyId() != 61 || !vorn::client::Live(row)) continue;
          joinText = vorn::client::LabelText(row->_txtJoinType.Get());
          levelText = vorn::client::LabelText(row->_txtLevel.Get());
          notice = vorn::client::LabelText(row->_txtComment.Get());
        }
        // The level range is the signal that the changes have arrived. Earlier polls may have read
        // the old texts, but each poll overwrites them, so the join text and notice kept are those
        // seen together with "LV5 ~ 40".
        if (levelText != "LV5 ~ 40") return false;
        road.Next(now);
        return true;
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad party{.scenario = "party-list-update", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = party.Play(road, step);
  // The last level text read is added to the failure message: it tells a row that never changed
  // from one that was never found, for which the text stays empty.
  ASSERT_TRUE(party.Done(run, road, 2)) << party.Story(run, road) << "\nrow level " << levelText;
  EXPECT_EQ(joinText, join) << "the low byte of 256 is AUTO: the row's button joins at once";
  EXPECT_EQ(notice, "Hunting wolves") << "an empty text keeps the notice";
  // The list must still hold party 61 alone. The ids were collected in the same step that saw the
  // new level range, thus after the changes showed.
  EXPECT_EQ(listed, std::vector<uint64_t>{61}) << "an update of an unlisted party adds nothing";
}

// The list's search by recruiting text, typed into its input: each reply
// replaces the rows, a party of another map among them, and a text no party
// holds leaves the list empty with its no-party line.
TEST(e2e_field, ThePartyListsSearchReplacesTheRowsWithThePartiesWhoseNoticeHoldsTheText) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<uint64_t> field, none, wolves;
  bool noListShown = false;
  // Copies the ids out, because the list's own parties are replaced by the next reply and a kept
  // reference would show the later state.
  const auto rows = [](VORN::UIPopup_PartyList* list) {
    std::vector<uint64_t> ids;
    for (const auto& p : list->_partyList->Parties()) ids.push_back(p->PartyId);
    return ids;
  };
  // The text goes in before the button is pressed, so that the press finds it. When Tapped gives
  // false, the caller comes back on the next step and sets the same text again, which changes
  // nothing.
  const auto search = [&](VORN::UIPopup_PartyList* list, const std::string& text, double now) {
    list->_infPartyNameKey->SetText(text);
    return road.Tapped(list->_btnSearch.Get(), now);
  };
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled() || !dm) return false;
        road.waited = "the party list";
        if (list) road.Next(now);
        else road.Tapped(TeamPartyButton(), now);
        return false;
      case 1:  // the field's parties, then a text no party holds
        road.waited = "the field's two parties";
        // Waits for both of the field's parties. A single row could be a list still filling, and
        // the snapshot taken from it would miss party 83.
        if (!list || !list->_partyList || list->_partyList->Parties().size() < 2) return false;
        // The rows must be copied before the search goes out, as its reply replaces them.
        field = rows(list);
        if (search(list, "dragons", now)) road.Next(now);
        return false;
      case 2:
        road.waited = "the empty search";
        // The empty list is how the first reply is recognised. That is why the search without a
        // match comes between the other two: the rows go from two to none to two, and each change
        // can be seen. With "wolves" first, the old rows would already count as a result.
        if (!list || !list->_partyList->Parties().empty()) return false;
        none = rows(list);
        // The no-party line is read now, while the list is empty, since the next search brings
        // rows back.
        noListShown = vorn::client::Live(list->_partyList->_txtNoList.Get());
        if (search(list, "wolves", now)) road.Next(now);
        return false;
      case 3:
        road.waited = "the parties hunting wolves";
        if (!list || list->_partyList->Parties().empty()) return false;
        wolves = rows(list);
        road.Next(now);
        return true;
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad party{.scenario = "party-search", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = party.Play(road, step);
  ASSERT_TRUE(party.Done(run, road, 4)) << party.Story(run, road);
  // Compared with the wolves result below, 61 stays, 83 goes and 72 is new. A reply that added to
  // the rows would have kept 83, and a filter over the field's own rows could never have shown 72.
  EXPECT_EQ(field, (std::vector<uint64_t>{61, 83}));
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(noListShown);
  EXPECT_EQ(wolves, (std::vector<uint64_t>{61, 72}));
  const auto searches = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PartySearch"; });
  // One request per typed text: a press that was repeated after it had worked would show here as a
  // third search.
  ASSERT_EQ(searches.size(), 2u) << run.peers;
  EXPECT_NE(searches[0].fields.find("dragons"), std::string::npos) << searches[0].fields;
  EXPECT_NE(searches[1].fields.find("wolves"), std::string::npos) << searches[1].fields;
  EXPECT_EQ(searches[1].outcome.rfind("party;", 0), 0u) << searches[1].outcome;
}

// A listed party's join, pressed in its row: the game server hears the join
// of that party, the list closes and the party window shows its members.
TEST(e2e_field, AListedPartysJoinAsksTheServerAndThePartyWindowShowsItsMembers) {
  // Follows the join from the row to the party window in four phases, 0 to 3. The cards are kept
  // as plain names, so the checks after the run do not touch the windows.
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<std::string> cards;
  bool listClosed = false;
  const auto step = [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled() || !dm) return false;
        road.waited = "the party list";
        if (list) road.Next(now);
        else road.Tapped(TeamPartyButton(), now);
        return false;
      case 1: {
        road.waited = "the listed party's join";
        if (!list) return false;
        // The conditions are tried from left to right, so the press is reached only for the row of
        // party 61 and only while its join button is live. The other rows are passed over without
        // being touched.
        for (auto* row : engine::Object::FindObjectsOfType<VORN::UISlot_PartyListInfo>())
          if (row->PartyId() == 61 && vorn::client::Live(row->_btnJoin.Get()) && road.Tapped(row->_btnJoin.Get(), now))
            road.Next(now);
        return false;
      }
      case 2:
        road.waited = "the party joined and the list closed";
        // Waits for the joined party and the closed list together. Going on with the list still
        // open would let the next phase press the team button too early.
        if (!dm || !dm->PartyData().HasParty() || list) return false;
        listClosed = true;
        road.Next(now);
        return false;
      case 3: {
        auto* party = OpenWindow<VORN::UIPopup_PartyMain>();
        road.waited = "the party window's member cards";
        if (!party) {
          road.Tapped(TeamPartyButton(), now);
          return false;
        }
        auto* info = party->_partyInfo.Get();
        if (!info) return false;
        // Cleared on each poll, otherwise the same card read twice would pass for the two that are
        // awaited.
        cards.clear();
        for (const auto& slot : info->_userSlots)
          if (slot && slot->gameObject()->activeInHierarchy()) cards.push_back(slot->_txtFamilyName->text());
        // The window can show one member before the others, so the names are accepted only from
        // two cards on.
        if (cards.size() < 2) return false;
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  vorn::e2e::ScreenRoad party{.scenario = "party-join", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = party.Play(road, step);
  ASSERT_TRUE(party.Done(run, road, 4)) << party.Story(run, road);
  const auto joins = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PartyJoin"; });
  // Exactly one join must have been heard, so the press in the row was not repeated once it had
  // been taken.
  ASSERT_EQ(joins.size(), 1u) << run.peers;
  EXPECT_NE(joins[0].fields.find("61"), std::string::npos) << joins[0].fields;
  EXPECT_EQ(joins[0].outcome.rfind("party;", 0), 0u) << joins[0].outcome;
  EXPECT_TRUE(listClosed);
  // Each name is looked for anywhere among the cards, so the order of the slots is free.
  EXPECT_NE(std::find(cards.begin(), cards.end(), "Osk"), cards.end()) << ::testing::PrintToString(cards);
  EXPECT_NE(std::find(cards.begin(), cards.end(), "Harrow"), cards.end()) << ::testing::PrintToString(cards);
}

// Keeps the phase state in its RoadPhases base, which lets it be handed as it is to
// CreateFromTheList. The step writes what it sees into the fields at the moment it shows, because
// cards, strip texts and windows are gone or changed by the time the test checks them.
struct InviteRoad : vorn::e2e::RoadPhases {
  std::string refusalSaid, secondCard, leftSaid;
  // Counts rather than flags: cardsBefore is the base for noticing one more card, and joinedLines
  // would show a system line that was written twice.
  size_t cardsBefore = 0, joinedLines = 0;
  bool searchHidden = false, partyGone = false, plainButtonBack = false;

  // Needs at least two calls when the search panel is closed: the first presses the invite button
  // and gives false, a later one finds the panel open, types the name and presses send. True means
  // that the send button was pressed, not that the server has answered.
  bool Invite(VORN::UIEntry_PartyInfo* info, const char* name, double now) {
    if (!info || !info->_searchPanel || !info->_infSearchFamilyName) return false;
    if (!info->_searchPanel->gameObject()->activeInHierarchy()) {
      Tapped(info->_btnInvite.Get(), now);
      return false;
    }
    info->_infSearchFamilyName->SetText(name);
    return Tapped(info->_btnSendInvite.Get(), now);
  }

  // A null entry counts as no cards, so callers need not check for a closed window. Hidden slots
  // add nothing: each slot's condition is a bool, added as 0 or 1.
  static size_t ShownCards(VORN::UIEntry_PartyInfo* info) {
    size_t n = 0;
    if (info)
      for (const auto& slot : info->_userSlots) n += slot && slot->gameObject()->activeInHierarchy();
    return n;
  }

  // Phases 0 to 8 each end in Next, and the default branch is the ninth, which ends the road
  // without one. The windows are looked up at the top of every step, since any of them may have
  // opened or closed since the last.
  bool Step(double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    auto* party = OpenWindow<VORN::UIPopup_PartyMain>();
    VORN::UIEntry_PartyInfo* info = party ? party->_partyInfo.Get() : nullptr;
    switch (phase) {
      case 0:
        waited = "the party list";
        if (!vorn::client::FieldSettled() || !dm) return false;
        if (list) Next(now);
        else Tapped(TeamPartyButton(), now);
        return false;
      case 1:
        waited = "the list's create";
        if (list && Tapped(list->_btnCreate.Get(), now)) Next(now);
        return false;
      case 2:
        waited = "the party made and the list closed";
        if (CreateFromTheList(*this, now)) Next(now);
        return false;
      case 3:
        waited = "the party window's own card";
        if (!party) {
          Tapped(TeamPartyButton(), now);
          return false;
        }
        if (ShownCards(info) == 0) return false;
        // Taken only after a card is shown, so the base is never zero. With the player alone it is
        // 1, and the arrival of Brannoc is then recognised at 2.
        cardsBefore = ShownCards(info);
        Next(now);
        return false;
      case 4:
        waited = "an invitation to a name the server does not know";
        if (Invite(info, "Nobody", now)) {
          // Looked at in the same step as the press, so the panel has to close on sending and not
          // when the server answers. `info` cannot be null here, as Invite gives false without it.
          searchHidden = !info->_searchPanel->gameObject()->activeInHierarchy();
          Next(now);
        }
        return false;
      case 5: {
        // The expected text is built from the error code through the same string tables, so the
        // check follows a change of wording or language.
        const std::string refusal = VORN::TableManager::GetLocalizeString(
            VORN::NetPacket::ErrorMessageKey(VORN::eNetResultType::NOT_FOUND_USER_UID));
        // Rebuilt on each step with what the strip says now, so a road that stalls here reports
        // the text that came instead of the refusal.
        waited = "the server's refusal (the strip says \"" + vorn::e2e::StripText() + "\")";
        if (vorn::e2e::StripText() != refusal) return false;
        refusalSaid = vorn::e2e::StripText();
        Next(now);
        return false;
      }
      case 6:
        waited = "an invitation to Brannoc";
        // The time test stands first, so Invite, which would already open the panel, is not called
        // before. With phaseAt at 10, the first try comes once `now` is above 11.
        if (now > phaseAt + 1 && Invite(info, "Brannoc", now)) Next(now);
        return false;
      case 7:
        waited = "Brannoc's card";
        // Exactly one card more than before. The size test protects the index 1 below, as shown
        // cards are counted while the slots are indexed.
        if (!info || ShownCards(info) != cardsBefore + 1 || info->_userSlots.size() < 2) return false;
        secondCard = info->_userSlots[1]->_txtFamilyName->text();
        if (dm) {
          const std::string joined = VORN::TableManager::GetLocalizeString("MSG_PARTY_ACCEPT", {std::string("Brannoc")});
          // A line without a message is compared as an empty text. The counter is added to, which
          // is right only because Next follows in the same step and the log is thus counted once.
          // The line must be in the log by the time the card shows.
          for (const auto& line : dm->ChatTypeLog()[VORN::eChatType::SYSTEM])
            joinedLines += line._message.value_or("") == joined;
        }
        Next(now);
        return false;
      case 8:
        waited = "the leave's warning";
        // The open warning is handled before the leave button. The first step finds no warning and
        // presses leave, a later one finds it and confirms. In the other order the leave would be
        // pressed again beneath the question.
        if (auto* warning = OpenWindow<VORN::UIPopup_Common>()) {
          if (Tapped(warning->BtnConfirm(), now)) Next(now);
        } else if (info) {
          Tapped(info->_btnLeave.Get(), now);
        }
        return false;
      default: {
        const std::string left = VORN::TableManager::GetLocalizeString("ERRMSG_PARTY_EXIT");
        waited = "the party left (the strip says \"" + vorn::e2e::StripText() + "\")";
        // The empty party data alone is not enough: the strip must carry the leave's own text too,
        // which tells a leave from another way of losing the party.
        if (!dm || dm->PartyData().HasParty() || vorn::e2e::StripText() != left) return false;
        leftSaid = vorn::e2e::StripText();
        // Written again on each step until the road ends, so the last step's view counts. A party
        // window that closes a little later than the text appears is still seen as gone.
        partyGone = !party;
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        plainButtonBack = hud && hud->_charGroupUI && vorn::client::Live(hud->_charGroupUI->_btnParty.Get());
        // The plain button's return is the last thing waited for, and with it the road ends.
        return plainButtonBack;
      }
    }
  }
};

TEST(e2e_field, FromThePartyWindowAnUnknownNameIsRefusedAKnownFamilyJoinsAndThePlayerLeaves) {
  InviteRoad road;
  road.waited = "the field";
  vorn::e2e::ScreenRoad invite{.scenario = "party-invite", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  // Becomes true once the chat peer has logged an ExitParty, the entry that the last check of this
  // test looks for. It is the chat server's log, so the leave heard by the game server does not
  // satisfy it.
  invite.script.heard = [](const vorn::test::PeerLog& log) {
    for (const auto& e : log.Entries("chat"))
      if (e.request == "ExitParty") return true;
    return false;
  };
  const vorn::e2e::RoadRun run = invite.Play(road, [&](double now) { return road.Step(now); });
  // Nine, because phases 0 to 8 each moved on once and the final branch ends without moving.
  ASSERT_TRUE(invite.Done(run, road, 9)) << invite.Story(run, road);
  EXPECT_EQ(road.cardsBefore, 1u);
  EXPECT_TRUE(road.searchHidden) << "the invite panel closes on sending";
  EXPECT_FALSE(road.refusalSaid.empty());
  EXPECT_EQ(road.secondCard, "Brannoc");
  EXPECT_EQ(road.joinedLines, 1u) << "the chat's system line of the new member";
  EXPECT_TRUE(road.partyGone);
  EXPECT_TRUE(road.plainButtonBack);

  // The game server heard two invitations by name and the leave; it answered
  // the first with its refusal and the second with the new member.
  std::vector<std::string> heard;
  // Kept in the order heard and joined with their outcomes, so one list checks the order of the
  // two invitations and the leave as well as the answer to each.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) {
         return r == "NtfyPartyInvite" || r == "PartyLeave";
       }))
    heard.push_back(e.request + " | " + e.outcome);
  ASSERT_EQ(heard.size(), 3u) << run.peers;
  EXPECT_EQ(heard[0].rfind("NtfyPartyInvite | party refused: no such family; push", 0), 0u) << heard[0];
  EXPECT_NE(heard[0].find("NtfyErrorMsg"), std::string::npos) << heard[0];
  EXPECT_EQ(heard[1].rfind("NtfyPartyInvite | party; push", 0), 0u) << heard[1];
  EXPECT_NE(heard[1].find("NtfyPartyMemberJoin"), std::string::npos) << heard[1];
  EXPECT_EQ(heard[2].rfind("PartyLeave | party", 0), 0u) << heard[2];
  std::vector<std::string> names;
  // A second pass over the log, because the list above kept the outcomes and not the fields that
  // carry the invited names.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "NtfyPartyInvite"; }))
    names.push_back(e.fields);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("Nobody"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("Brannoc"), std::string::npos) << names[1];
  // The party's chat channel left with the party.
  EXPECT_TRUE(std::any_of(run.peerEntries.begin(), run.peerEntries.end(),
                          [](const auto& e) { return e.server == "chat" && e.request == "ExitParty"; }))
      << run.peers;
}

// Another family's invitation pushed at the arrival: its card shows over the
// field with the inviter's name; the card's yes asks the game server into
// that party, and the party window then shows Osk's party with the player.
TEST(e2e_field, AnInvitationPushedByTheGameServerShowsItsCardWithTheInvitersNameAndItsYesJoins) {
  // Here the road is a row of named steps instead of a numbered switch. Each one is given the time
  // and answers whether it is finished, and the name tells a reader of a failed run where it
  // stood.
  vorn::e2e::PopupSteps road;
  std::string card;
  std::vector<std::string> members;
  road.Then("the invitation's card", [&](double) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    // The text is stored and tested in one expression. A card that is up but still blank counts as
    // not shown, so `card` is never left empty when the step ends.
    return ntfy && !(card = vorn::client::LabelText(ntfy->_txtInfo.Get())).empty();
  });
  road.Then("the card's yes", [&](double now) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    return ntfy && road.Tapped(ntfy->_btnContirm.Get(), now);
  });
  road.Then("Osk's party in the party window", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    // The party must be there before PartyOfTwo is called. It presses the team button when no
    // party window is open, and without a party that press would open the party list.
    if (!dm || !dm->PartyData().HasParty()) return false;
    return PartyOfTwo(road, members, now);
  });
  vorn::e2e::ScreenRoad invited{.scenario = "party-invited", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = invited.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(invited.Done(run, road, road.Last())) << invited.Story(run, road);
  EXPECT_EQ(card, "Osk asks you into a party");
  // The order of the cards is not part of this test, so both sides are compared sorted.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"Harrow", "Osk"}));
  const auto answer = std::find_if(run.peerEntries.begin(), run.peerEntries.end(),
                                   [](const auto& e) { return e.server == "game" && e.request == "PartyInviteAnswer"; });
  ASSERT_NE(answer, run.peerEntries.end()) << run.peers;
  EXPECT_NE(answer->fields.find("Answer: ACCEPT"), std::string::npos) << answer->fields;
  EXPECT_NE(answer->fields.find("PartyId: 61"), std::string::npos) << answer->fields;
}


// Two invitations at the arrival: the first card's no refuses it at the game
// server and the next card shows the second inviter, whose yes joins.
TEST(e2e_field, ARefusedInvitationShowsTheNextInvitersCardWhoseYesJoins) {
  vorn::e2e::PopupSteps road;
  std::vector<std::string> cards;
  std::vector<std::string> members;
  // An empty string stands both for no card and for a card without text, so the steps need only
  // one test for either.
  const auto card = [] {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    return ntfy ? vorn::client::LabelText(ntfy->_txtInfo.Get()) : std::string();
  };
  road.Then("the first invitation's card, refused", [&](double now) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    if (!ntfy || card().empty()) return false;
    // The step is repeated until the press is taken, and the guard keeps the same card from being
    // recorded on each of those calls.
    if (cards.empty()) cards.push_back(card());
    return road.Tapped(ntfy->_btnCancel.Get(), now);
  });
  road.Then("the next card, taken", [&](double now) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    // Both invitations use the same kind of window, so only the text tells them apart. While it
    // still reads "Brannoc asks you into a party" the yes must not be pressed, or the wrong
    // invitation would be taken. The front element exists because the first step stored it.
    if (!ntfy || card().empty() || card() == cards.front()) return false;
    if (cards.size() == 1) cards.push_back(card());
    return road.Tapped(ntfy->_btnContirm.Get(), now);
  });
  road.Then("Osk's party in the party window", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!dm || !dm->PartyData().HasParty()) return false;
    return PartyOfTwo(road, members, now);
  });
  vorn::e2e::ScreenRoad invited{.scenario = "party-invited-twice", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = invited.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(invited.Done(run, road, road.Last())) << invited.Story(run, road);
  EXPECT_EQ(cards, (std::vector<std::string>{"Brannoc asks you into a party", "Osk asks you into a party"}));
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"Harrow", "Osk"}));
  // Each answer is shortened to a word and an id: fields with REFUSE and "PartyId: 72" become "no
  // 72", and an answer with neither becomes "yes 61". Comparing the whole list checks the order
  // and the number of answers at once.
  std::vector<std::string> answers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "PartyInviteAnswer")
      answers.push_back((e.fields.find("REFUSE") != std::string::npos ? "no " : "yes ") +
                        std::string(e.fields.find("PartyId: 72") != std::string::npos ? "72" : "61"));
  EXPECT_EQ(answers, (std::vector<std::string>{"no 72", "yes 61"})) << run.peers;
}

// A party the game server makes for the player and then changes, by pushes:
// the party window's cards follow each of them (a level, a battle power, a
// map, the heroes' faces), the promotion advertises the pushed notice, a kick
// ends in the member's leave and a hand-over in the new leader, after which
// the server expels the player. The party list the player then opens brings
// a join approved into Osk's party, whose news the window follows too (the
// members' heroes, Brannoc's new level, battle power and map, the lead handed
// to the player and Osk's leave); as its new leader the player expels Pell,
// then hands the lead to Brannoc, and the offers go.
struct PushedPartyRoad : vorn::e2e::PopupSteps {
  // A copy of what a card showed at one moment. Brannoc is kicked and the party lost later in the
  // road, so the slots themselves could not be read after the run.
  struct Card {
    std::string name, level, power, area;
    bool face = false, kick = false;
  };
  std::vector<Card> cards;
  std::vector<std::string> namesAfterKick;
  std::string expelledSaid;
  size_t leaveLines = 0, leaderLines = 0;
  bool plainButtonBack = false;

  // Null while the party window is not open. The steps ask again each time instead of keeping the
  // pointer, since the window closes during the road.
  static VORN::UIEntry_PartyInfo* Info() {
    auto* party = OpenWindow<VORN::UIPopup_PartyMain>();
    return party ? party->_partyInfo.Get() : nullptr;
  }
  // Finds a member by the name on the screen and passes over hidden slots, so null means that no
  // such card is shown. The kick step uses this as the sign that the member has gone.
  static VORN::UISlot_PartyInfo_UserSlot* CardOf(const std::string& name) {
    if (auto* info = Info())
      for (const auto& slot : info->_userSlots)
        if (slot && vorn::client::Live(slot.Get()) && vorn::client::LabelText(slot->_txtFamilyName.Get()) == name)
          return slot.Get();
    return nullptr;
  }
  static std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    if (auto* info = Info())
      for (const auto& slot : info->_userSlots)
        if (slot && vorn::client::Live(slot.Get())) names.push_back(vorn::client::LabelText(slot->_txtFamilyName.Get()));
    return names;
  }
  // Counts only system lines that equal the whole text, inserted name included, so a line about
  // another member does not count.
  static size_t SystemLines(const std::string& text) {
    size_t n = 0;
    if (VORN::DataManager* dm = VORN::DataManager::inst())
      for (const auto& line : dm->ChatTypeLog()[VORN::eChatType::SYSTEM]) n += line._message.value_or("") == text;
    return n;
  }

  // The steps capture `this`, so the object must stay where it was built: a copy would hold steps
  // that still write into the first one. Steps added by the test afterwards come after these five.
  PushedPartyRoad() {
    Then("the pushed party's window", [this](double now) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (!vorn::client::FieldSettled() || !dm || !dm->PartyData().HasParty()) return false;
      if (Info()) return true;
      Tapped(TeamPartyButton(), now);
      return false;
    });
    Then("Osk's card at level 22", [this](double) {
      auto* osk = CardOf("Osk");
      // Osk's level is the gate for the whole snapshot. The battle power, map, faces and Brannoc's
      // level that the test checks must be on the cards by the time 22 is shown, as they are read
      // in this same step and not again.
      if (!osk || vorn::client::LabelText(osk->_txtFamilyLv.Get()) != Arvelin::Extensions::ToStringLevel(int16_t{22}))
        return false;
      cards.clear();
      for (const std::string& name : ShownNames()) {
        // Used without a null check because the name was taken from the shown slots a moment
        // before in the same step.
        auto* slot = CardOf(name);
        cards.push_back({name, vorn::client::LabelText(slot->_txtFamilyLv.Get()),
                         vorn::client::LabelText(slot->_txtBattlePower.Get()),
                         vorn::client::LabelText(slot->_txtArea.Get()), vorn::client::Live(slot->_charSlots[0].Get()),
                         vorn::client::Live(slot->_btnKick.Get())});
      }
      return true;
    });
    Then("the promotion", [this](double now) {
      auto* info = Info();
      return info && Tapped(info->_btnPromotion.Get(), now);
    });
    Then("Brannoc kicked", [this](double now) {
      // The end is tested first: the card's absence shows that the kick has taken effect. Past
      // this point Brannoc's card is known to be there, which the press of its kick button below
      // relies on.
      if (!CardOf("Brannoc")) {
        namesAfterKick = ShownNames();
        leaveLines = SystemLines(VORN::TableManager::GetLocalizeString("MSG_PARTY_BAN", {std::string("Brannoc")}));
        return true;
      }
      // The kick brings up a question. While that is open its confirm is pressed, and only without
      // it the kick button.
      if (auto* warning = OpenWindow<VORN::UIPopup_Common>())
        Tapped(warning->BtnConfirm(), now);
      else
        Tapped(CardOf("Brannoc")->_btnKick.Get(), now);
      return false;
    });
    Then("the lead handed to Osk and the player expelled", [this](double now) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      const std::string expelled = VORN::TableManager::GetLocalizeString("ERRMSG_PARTY_EXPULSION");
      // The end is tested before any press. The strip's text is part of it, so a party lost for
      // another reason does not pass as an expulsion.
      if (dm && !dm->PartyData().HasParty() && vorn::e2e::StripText() == expelled) {
        expelledSaid = expelled;
        // Counted only now, at the end, when the change of leader that came before the expulsion
        // is in the log.
        leaderLines = SystemLines(VORN::TableManager::GetLocalizeString("MSG_PARTY_LEADER_CHANGE", {std::string("Osk")}));
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        plainButtonBack = hud && hud->_charGroupUI && vorn::client::Live(hud->_charGroupUI->_btnParty.Get());
        return plainButtonBack;
      }
      // Pressed while Osk's card is shown. Once the party window has gone there is no card and the
      // step simply waits.
      if (auto* osk = CardOf("Osk")) Tapped(osk->_btnPartyLeaderDelegation.Get(), now);
      return false;
    });
  }
};

TEST(e2e_field, APartyTheServerPushesShowsInThePartyWindowAndFollowsItsChanges) {
  PushedPartyRoad road;
  // Expelled, the player opens the party list, whose list brings the join into Osk's party.
  road.Then("the party list, until the join into Osk's party", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* list = OpenWindow<VORN::UIPopup_PartyList>();
    // The party is looked at first, because the team button changes its meaning with it. Without a
    // party the button opens the list, in which the join is awaited; with one, the list is closed
    // and the step ends when it has gone.
    if (dm && dm->PartyData().HasParty()) {
      if (!list) return true;
      road.Tapped(list->_btnClose.Get(), now);
      return false;
    }
    if (!list) road.Tapped(TeamPartyButton(), now);
    return false;
  });
  // Separate from the Card of PushedPartyRoad: this one counts the heroes and notes the hand-over
  // offer, where the other keeps a face and the kick.
  struct Card {
    std::string name, level, power, area;
    size_t heroes = 0;
    bool handOver = false;
  };
  const auto cards = [](VORN::UIEntry_PartyInfo& info) {
    std::vector<Card> shown;
    for (const auto& slot : info._userSlots) {
      if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
      // Filled by position, so the order of the values must follow the order of the fields. The 0
      // is the hero count, which the loop below raises by one for each live place.
      Card c{vorn::client::LabelText(slot->_txtFamilyName.Get()), vorn::client::LabelText(slot->_txtFamilyLv.Get()),
             vorn::client::LabelText(slot->_txtBattlePower.Get()), vorn::client::LabelText(slot->_txtArea.Get()), 0,
             vorn::client::Live(slot->_btnPartyLeaderDelegation.Get())};
      for (const auto& place : slot->_charSlots) c.heroes += vorn::client::Live(place.Get());
      shown.push_back(c);
    }
    return shown;
  };
  const auto info = []() -> VORN::UIEntry_PartyInfo* {
    auto* party = OpenWindow<VORN::UIPopup_PartyMain>();
    return party ? party->_partyInfo.Get() : nullptr;
  };
  // The shown card of `name`'s slot.
  const auto slotOf = [&](const char* name) -> VORN::UISlot_PartyInfo_UserSlot* {
    VORN::UIEntry_PartyInfo* shown = info();
    if (!shown) return nullptr;
    for (const auto& slot : shown->_userSlots)
      if (slot && slot->gameObject()->activeInHierarchy() && vorn::client::LabelText(slot->_txtFamilyName.Get()) == name)
        return slot.Get();
    return nullptr;
  };
  // Three snapshots of the same window: before Pell is expelled, after it, and while the lead is
  // handed over.
  std::vector<Card> before, kicked, after;
  road.Then("the party window, once Osk has left", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    // Osk's absence from the party data is required first, so a snapshot of the party with him
    // still in it is not taken.
    if (!vorn::client::FieldSettled() || !dm || !dm->PartyData().HasParty() || dm->PartyData().FindMember(6100001))
      return false;
    if (VORN::UIEntry_PartyInfo* shown = info()) {
      before = cards(*shown);
      // The data can run ahead of the window, so the step also waits for three cards. An earlier,
      // incomplete snapshot is overwritten on the next call.
      return before.size() == 3;
    }
    road.Tapped(TeamPartyButton(), now);
    return false;
  });
  std::string warned;
  road.Then("Pell expelled, once asked", [&](double now) {
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      // The question is kept before the answer is pressed, since the press may close it. The test
      // needs the text to show that the expulsion was asked first.
      warned = vorn::client::LabelText(ask->_txtContents.Get());
      road.Tapped(ask->_btnAnswers[2].Get(), now);
      return false;
    }
    VORN::DataManager* dm = VORN::DataManager::inst();
    // Ends only when both sides agree: Pell's id is gone from the data and the window is down to
    // two cards.
    if (dm && !dm->PartyData().FindMember(6300002)) {
      if (VORN::UIEntry_PartyInfo* shown = info()) kicked = cards(*shown);
      return kicked.size() == 2;
    }
    if (auto* pell = slotOf("Pell")) road.Tapped(pell->_btnKick.Get(), now);
    return false;
  });
  road.Then("Brannoc's hand-over, until the offer goes", [&](double now) {
    // Taken before the leader test, so the call that ends the step also holds the cards of that
    // very moment, with the offers gone.
    if (VORN::UIEntry_PartyInfo* shown = info()) after = cards(*shown);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (dm && !dm->PartyData().IsLeader()) return true;
    // The offer must still be live for the press. After the hand-over it goes, and no further
    // request is sent.
    if (auto* brannoc = slotOf("Brannoc"); brannoc && vorn::client::Live(brannoc->_btnPartyLeaderDelegation.Get()))
      road.Tapped(brannoc->_btnPartyLeaderDelegation.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad pushed{.scenario = "party-pushed", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const vorn::e2e::RoadRun run = pushed.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(pushed.Done(run, road, road.Last())) << pushed.Story(run, road);

  // The cards are indexed by position from here on, so the count has to be certain first. Unlike
  // the member lists of the other tests, these are checked in the order shown.
  ASSERT_EQ(road.cards.size(), 3u);
  EXPECT_EQ(road.cards[0].name, "Harrow");
  EXPECT_EQ(road.cards[1].name, "Osk");
  EXPECT_EQ(road.cards[2].name, "Brannoc");
  const auto& osk = road.cards[1];
  // The expected text comes from the client's own formatter for the same number, so the check
  // holds whatever the number format is.
  EXPECT_EQ(osk.power, Arvelin::Extensions::ToStringStat(int32_t{4321}));
  EXPECT_FALSE(osk.area.empty()) << "Osk's map came by a push after the party";
  EXPECT_TRUE(osk.face) << "Osk's heroes came by a push after the party";
  EXPECT_TRUE(road.cards[2].face) << "Brannoc's hero came by a push after the party";
  EXPECT_EQ(road.cards[2].level, Arvelin::Extensions::ToStringLevel(int16_t{12}));
  EXPECT_FALSE(road.cards[0].kick) << "no kick on the player's own card";
  EXPECT_TRUE(osk.kick && road.cards[2].kick) << "the leader may kick the others";
  EXPECT_EQ(road.namesAfterKick, (std::vector<std::string>{"Harrow", "Osk"}));
  EXPECT_EQ(road.leaveLines, 1u) << "the chat's system line of the kicked member";
  EXPECT_EQ(road.leaderLines, 1u) << "the chat's system line of the new leader";
  EXPECT_FALSE(road.expelledSaid.empty());

  // The promotion carried the notice the server pushed after the party was made.
  const auto advert = std::find_if(run.peerEntries.begin(), run.peerEntries.end(), [](const auto& e) {
    return e.server == "chat" && e.request == "ChatWorld";
  });
  ASSERT_NE(advert, run.peerEntries.end()) << run.peers;
  EXPECT_NE(advert->fields.find("Bring potions"), std::string::npos) << advert->fields;
  // The game server heard the kick of Brannoc and then the hand-over to Osk.
  namespace C2S = VORN::NetPacket::C2S;
  // Pairs of request kind and target in the order of the frames. One comparison with the full list
  // below finds a missing, extra, swapped or misdirected request.
  std::vector<std::pair<uint16_t, uint64_t>> heard;
  // A frame that does not decode is left out, which makes the list too short and fails the
  // comparison instead of crashing the test.
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::PartyDeport))
      if (const auto kick = VORN::NetPacket::Decode<C2S::sNetSend_PartyDeport>(f.payload))
        heard.emplace_back(f.pid, kick->UserUid);
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::PartyChangeLeader))
      if (const auto lead = VORN::NetPacket::Decode<C2S::sNetSend_PartyChangeLeader>(f.payload))
        heard.emplace_back(f.pid, lead->UserUid);
  }
  // Then, in Osk's party, the expulsion of Pell and the hand-over to Brannoc.
  const std::vector<std::pair<uint16_t, uint64_t>> expected{
      {static_cast<uint16_t>(C2S::eNetSendPID::PartyDeport), 6100002},
      {static_cast<uint16_t>(C2S::eNetSendPID::PartyChangeLeader), 6100001},
      {static_cast<uint16_t>(C2S::eNetSendPID::PartyDeport), 6300002},
      {static_cast<uint16_t>(C2S::eNetSendPID::PartyChangeLeader), 6300001}};
  // Brannoc has one id in each of the two parties: 6100002 is kicked from the first, and 6300001
  // is given the lead in the second. The ids show which of them was meant, which the name on the
  // card could not.
  EXPECT_EQ(heard, expected) << run.peers;

  // The party joined: the three left with Brannoc's news, the offers to the new leader.
  ASSERT_EQ(before.size(), 3u);
  const auto brannoc = std::find_if(before.begin(), before.end(), [](const Card& c) { return c.name == "Brannoc"; });
  ASSERT_NE(brannoc, before.end());
  // Only the number is looked for inside the label, so the text around it may vary.
  EXPECT_NE(brannoc->level.find("15"), std::string::npos) << brannoc->level;
  EXPECT_NE(brannoc->power.find("4,200"), std::string::npos) << brannoc->power;
  EXPECT_EQ(brannoc->area, "MAP_TITLE_200");
  EXPECT_EQ(brannoc->heroes, 2u) << "the heroes of his last update";
  EXPECT_TRUE(brannoc->handOver) << "the new leader may hand the lead over";
  EXPECT_FALSE(warned.empty()) << "the expulsion is asked first";
  ASSERT_EQ(kicked.size(), 2u);
  for (const Card& c : kicked) EXPECT_NE(c.name, "Pell");
  for (const Card& c : after) EXPECT_FALSE(c.handOver) << c.name << ": the lead is Brannoc's now";
}

// A member's own move to the leader: in Osk's party, the party window's
// summon button asks where to go; the walk asks the game server, whose
// answer (Osk six metres ahead) walks the team there.
TEST(e2e_field, AMembersMoveToTheLeaderAsksTheServerAndWalksTheTeamThere) {
  // The place where the leader's pawn should end up. Only x and z are used in the distance below,
  // the height is ignored.
  const engine::Vector3 osk(6.0f, 0.0f, 4.0f);
  vorn::e2e::PopupSteps road;
  std::string question;
  // Stays at -1 until a distance has been measured, so the failure message shows whether the last
  // step ever got that far.
  float off = -1;
  road.Then("the invitation's card, yes", [&](double now) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    // The step ends on the party and not on the press, so the card is pressed for as long as it
    // stays up without a result.
    if (dm && dm->PartyData().HasParty()) return true;
    if (ntfy) road.Tapped(ntfy->_btnContirm.Get(), now);
    return false;
  });
  road.Then("the party window's summon, as a member", [&](double now) {
    // The open question is looked for first. It is read here but not answered, which is left to
    // the next step; otherwise the first call opens the party window and a later one presses its
    // summon button.
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      question = vorn::client::LabelText(ask->_txtContents.Get());
      return true;
    }
    auto* party = vorn::e2e::OpenWindow<VORN::UIPopup_PartyMain>();
    auto* info = party ? party->_partyInfo.Get() : nullptr;
    if (!info) road.Tapped(TeamPartyButton(), now);
    else road.Tapped(info->_btnSummon.Get(), now);
    return false;
  });
  road.Then("the walk chosen", [&](double now) {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    // The question having gone is the sign that the answer was taken, so the press is repeated
    // until then.
    if (!ask) return true;
    const std::string walk = VORN::TableManager::GetLocalizeString("UI_PARTY_RECALL_PARTY_MEMBER_MOVE");
    // The walk is found by its label and not by a fixed place. Button and text share an index, and
    // the live test skips the answers this question does not use.
    for (size_t i = 0; i < ask->_btnAnswers.size(); ++i)
      if (vorn::client::Live(ask->_btnAnswers[i].Get()) && vorn::client::LabelText(ask->_txtAnswers[i].Get()) == walk)
        road.Tapped(ask->_btnAnswers[i].Get(), now);
    return false;
  });
  road.Then("the team at Osk", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    // The target is a point on map 100, so a position on another map, or a zone without a leader's
    // pawn yet, must not be measured.
    if (!dm || dm->curMapIndex() != 100 || !zone || !zone->GetLeaderPawn()) return false;
    const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
    // Distance on the ground. A pawn at x 5, z 3 is about 1.41 from the target and passes the 1.5
    // below; at x 5, z 2.5 it is about 1.80 and the step goes on waiting.
    off = std::hypot(at.x - osk.x, at.z - osk.z);
    return off <= 1.5f;
  });
  vorn::e2e::ScreenRoad moved{.scenario = "party-move-leader", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = moved.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(moved.Done(run, road, road.Last())) << moved.Story(run, road) << "\nleader off " << off;
  EXPECT_EQ(question, VORN::TableManager::GetLocalizeString("UI_PARTY_MOVE_LEADER_TEXT"));
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  const auto asked = std::find(game.begin(), game.end(), "PartyMoveLeader");
  ASSERT_NE(asked, game.end()) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "PartyMoveLeader"), 1);
  // The search starts at the party request and not at the beginning, so a Move sent before it does
  // not count as the walk.
  EXPECT_NE(std::find(asked, game.end(), "Move"), game.end()) << "the walk after the answer";
}

// A family's request to join the player's party, pushed by the game server:
// its card names the family, and the leader's yes tells the server, whose
// answer puts the family in the party window.
TEST(e2e_field, AJoinRequestsCardNamesTheFamilyAndTheLeadersYesBringsItIntoTheParty) {
  vorn::e2e::PopupSteps road;
  std::string card;
  std::vector<std::string> members;
  road.Then("the request's card", [&](double) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    return ntfy && !(card = vorn::client::LabelText(ntfy->_txtInfo.Get())).empty();
  });
  road.Then("the card's yes", [&](double now) {
    auto* ntfy = vorn::e2e::ShownWindow<VORN::UISystem_NtfyPartyInvite>();
    return ntfy && road.Tapped(ntfy->_btnContirm.Get(), now);
  });
  road.Then("Pell in the party window", [&](double now) {
    // No test for a party is needed before this, since the player already leads one here. The
    // player's own card alone makes one, and the step ends when Pell's makes two.
    return PartyOfTwo(road, members, now);
  });
  vorn::e2e::ScreenRoad asked{.scenario = "party-join-request", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = asked.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(asked.Done(run, road, road.Last())) << asked.Story(run, road);
  EXPECT_EQ(card, "Pell asks to join your party");
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"Harrow", "Pell"}));
  const auto answers = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "NtfyPartyJoinRes"; });
  // One yes gives one answer. Its fields must name the party asked for and carry the acceptance as
  // "Res: true".
  ASSERT_EQ(answers.size(), 1u) << run.peers;
  EXPECT_NE(answers[0].fields.find("PartyId: 72"), std::string::npos) << answers[0].fields;
  EXPECT_NE(answers[0].fields.find("Res: true"), std::string::npos) << answers[0].fields;
}

}  // namespace
