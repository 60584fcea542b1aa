// The collection book played as a player plays it in the booted client on
// the field, against the game peer's collection model and the web peer's
// bookmarks: the book from the field menu, the item book's cover, the ring's
// slot and its pane's register button, the consent; the server takes the
// ring and the row counts it; the dust's slot the same way completes the
// collection, whose popup names it; then the row's bookmark, the page's
// total of effects and its filter, and the book closed, which saves the
// marks once. Then the monster book's register-all
// and one monster's next level against the trophies held, and an ended
// complete collection listed on opening and deleted as its popup closes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIAbilityRevealList.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/UIPopup_HeroDetailInfo.h"
#include "ui/screens/collection/UIPopup_CollectionBookItemFilter.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace {

using namespace VORN;

// The item indexes name a kind of item and serve for bag counts and for matching the tooltip pane.
// The uids name the individual bag entries, and the checks on the logged requests and the bag's
// tooltip go by them, so another item of the same kind would not satisfy them.
constexpr int64_t kCollection = 601, kRing = 1103, kDust = 2301;
constexpr uint64_t kRingUid = 8000201, kDustUid = 8000202;

// Null stands for a window that was not created, is not open or has an inactive parent, so a
// caller needs one test before using the result. The steps below ask again on each call instead of
// keeping a pointer, because the windows open and close between steps.
template <class W>
W* ShownBookWindow() {
  // The null test comes first because the last condition reads the window's object.
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Finds the row among the list's current view items, by collection index and not by position, so
// sorting or filtering the list does not matter. Null means that the page is hidden or that no
// active row holds the collection; the roads use null both as "not there yet" and, after
// filtering, as "gone".
UISlot_CollectionItemGroup* CollectionRow(UIEntry_ItemCollectionPage* page) {
  if (!page || !page->gameObject()->activeInHierarchy() || !page->_items) return nullptr;
  // A view item may be inactive or of another slot type, hence the cast and the active check
  // before its index is compared.
  for (const auto& s : page->_items->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_CollectionItemGroup*>(s.Get());
        c && c->gameObject()->activeInHierarchy() && c->CollectionIdx() == kCollection)
      return c;
  return nullptr;
}

// A missing row or label reads as an empty string, so phases can compare names without guarding
// the row themselves.
std::string RowName(UISlot_CollectionItemGroup* row) { return row && row->_txtName ? row->_txtName->text() : ""; }

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : ""; }

// The lines of a reveal list shown in full.
int RevealedLines(const UILoopVerticalTextAbilityScrollRect* list) {
  // Each active line adds one when its fade has ended and nothing while it still fades, so a list
  // of one line gives 0 during the reveal and 1 after it.
  int shown = 0;
  for (const auto& slot : list->ViewItemList())
    if (auto* line = dynamic_cast<const UISlot_AbilityAnimTxt*>(slot.Get()); line && line->gameObject()->activeInHierarchy())
      shown += !line->IsShowAlpha();
  return shown;
}

// The field menu's book button, through the drop menu; true once the book shows.
bool OpenTheBook(vorn::e2e::RoadPhases& road, double now, const char* waited = "the book") {
  // The label is set before the early returns, so a road that stalls here can report what it was
  // waiting for.
  road.waited = waited;
  // The menu is pressed only on a settled field. The press itself returns false, and a later step
  // sees the book and returns true, which makes the function fit to be called on each step until
  // it succeeds.
  if (!vorn::client::FieldSettled()) return false;
  if (ShownBookWindow<UIPanel_CollectionBookMain>()) return true;
  vorn::e2e::PressMenu(road, runmain::eMenuButton::BookMain, now);
  return false;
}

// The game server's collection requests as it logged them, in order.
std::vector<vorn::test::PeerLogEntry> CollectionRequests(const vorn::e2e::RoadRun& run) {
  // The prefix must stand at position 0, which rfind with a start of 0 tests without searching
  // further. Only the game server's entries are taken, so the bookmark save, which goes to the web
  // server, does not appear here.
  return vorn::e2e::Heard(run, "game", [](const std::string& r) { return r.rfind("Collection", 0) == 0; });
}

// The road is a state machine: phases 0 to 12 each wait for something on screen, act on it and
// move on with Next, and the default phase 13 ends it. Readings are stored in locals while the
// windows are up and checked after the run, when those windows are no longer there to read.
TEST(e2e_field, ItemsRegisteredInTheCollectionBookCompleteItAndItsBookmarkIsSavedOnClosing) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string nameBefore, nameAfter, nameComplete, grownTitle, buffTitle, filterTitle;
  int buffRows = 0;
  // The flags start at the value that fails the checks, so a phase that never takes its reading
  // cannot pass by default. The same holds for the -1 in dustLeft.
  bool ringHeldAfter = true, slotShownDone = false, closed = false, filterAllOn = false, filteredOut = false;
  int closePresses = 0;
  bool revealingAtFirst = false, revealEndedOpen = false;
  int64_t dustLeft = -1;
  // Phases 0 to 12 return false; the default phase alone can return true. Tapped is called again
  // on later steps until the screen changes, so each phase tests for its result before it taps.
  const auto step = [&](double now) {
    // Looked up anew on each step, since the book closes during the road and the row can leave the
    // list. Each pointer is null when the one before it is.
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    UIEntry_ItemCollectionPage* page = book ? book->_itemCollectionPage.Get() : nullptr;
    UISlot_CollectionItemGroup* row = CollectionRow(page);
    switch (road.phase) {
      case 0:
        if (OpenTheBook(road, now, "the book button")) road.Next(now);
        return false;
      case 1:
        road.waited = "the item book's row";
        // The row is tested before the cover, so the cover is no longer tapped once the page has
        // opened. The name is kept as the starting point that phase 4 compares with.
        if (row) {
          nameBefore = RowName(row);
          road.Next(now);
        } else if (book && book->Books().size() > 1 && book->Books()[1]) {
          // Index 1 is the item book among the covers. The size test keeps the index in range
          // while the book is still filling its list.
          road.Tapped(book->Books()[1]->_btnCover.Get(), now);
        }
        return false;
      case 2:
      // One body serves both registrations: phase 2 uses slot 0 and phase 5 uses slot 1. Phases 3
      // and 6 likewise share the consent, so phase 4, the check between them, is the only part
      // that differs.
      case 5: {
        // The ring's slot first, then the dust's, which completes the collection.
        const size_t which = road.phase == 2 ? 0 : 1;
        road.waited = which == 0 ? "the ring's pane and its register button" : "the dust's pane and its register button";
        auto* slot = row ? row->_itemIcons[which].Get() : nullptr;
        auto* pane = page ? page->_itemTooltip.Get() : nullptr;
        auto* buttons = pane ? pane->_groupBtn.Get() : nullptr;
        // The pane must show the item of the slot being registered. As phase 5 begins the pane may
        // still hold the ring, index 1103, while slot 1 wants the dust, 2301; the indexes differ,
        // so the dust's slot is tapped first and the ring's register button is left alone.
        const bool shown = pane && pane->gameObject()->activeInHierarchy() && slot && pane->ItemData() &&
                           slot->Record() && pane->ItemData()->Index() == slot->Record()->ITEM_INDEX_01;
        // The consent is looked for before the pane, because the pane can still be shown behind it
        // and its button would otherwise be tapped again.
        if (ShownBookWindow<UIPopup_Common_Consent>()) {
          road.Next(now);
        } else if (shown && buttons && buttons->_btnApply && !buttons->_btnApply->IsDisabledState()) {
          road.Tapped(buttons->_btnApply.Get(), now);
        } else if (slot) {
          road.Tapped(slot->_btnSlot.Get(), now);
        }
        return false;
      }
      case 3:
      case 6:
        road.waited = "the consent";
        // The phase begins with the consent already seen, so its absence here means that it was
        // answered and not that it has yet to appear. Answer 2 is the one that agrees.
        if (auto* consent = ShownBookWindow<UIPopup_Common_Consent>()) {
          road.Tapped(consent->_btnAnswers[2].Get(), now);
        } else {
          road.Next(now);
        }
        return false;
      case 4: {
        road.waited = "the row counting the ring";
        auto* dm = DataManager::inst();
        // The changed name is the signal that the registration has come back: the phase holds
        // while the row still reads "(0/2)" and samples the bag and the slot's mark in the step
        // that first shows another count.
        if (!row || RowName(row) == nameBefore) return false;
        nameAfter = RowName(row);
        ringHeldAfter = dm && dm->inventoryData().GetInvenItemCnt(kRing) > 0;
        slotShownDone = row->_itemIcons[0] && row->_itemIcons[0]->_imgCompleteMark &&
                        row->_itemIcons[0]->_imgCompleteMark->enabled();
        road.Next(now);
        return false;
      }
      case 7:
        road.waited = "the completion popup";
        // The title and the row are read while the popup is open, in the same step, and before any
        // press on it.
        if (auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>()) {
          grownTitle = grown->_txtCollectionType ? grown->_txtCollectionType->text() : "";
          nameComplete = RowName(row);
          // The player presses close at once, while the line still fades in.
          road.gap = road.retry = 0.2;
          road.Next(now);
        }
        return false;
      case 8: {
        // The first press ends the lines' reveal, the second closes.
        road.waited = "the completion popup closed";
        auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>();
        UILoopVerticalTextAbilityScrollRect* lines = grown ? grown->_abilityItems.Get() : nullptr;
        // This reading belongs between the two presses. It stands above the tap because the tap
        // raises the counter to 2; it is refreshed on each step in between, so the last state
        // before the second press is the one kept.
        if (closePresses == 1 && grown) revealEndedOpen = lines && !lines->IsPlayAnim() && RevealedLines(lines) == 1;
        if (grown) {
          // Sampled just before the first press, since that press is what stops the animation.
          if (closePresses == 0) revealingAtFirst = lines && lines->IsPlayAnim();
          // Only a tap that went out is counted, as Tapped returns false on the steps where it
          // sends none. The test can therefore demand exactly two presses.
          if (road.Tapped(grown->_btnClose.Get(), now)) ++closePresses;
        } else {
          // The quick pace was needed for the reveal alone, so the slower one is set for the
          // phases that follow.
          road.gap = road.retry = 1;
          road.Next(now);
        }
        return false;
      }
      case 9:
        road.waited = "the row's bookmark";
        // The toggle's state is tested before tapping, because a second tap on a lit bookmark
        // would switch it off again and the save on closing would have nothing to carry.
        if (row && row->_tglBookmark && row->_tglBookmark->isOn()) {
          road.Next(now);
        } else if (row) {
          road.Tapped(row->_tglBookmark.Get(), now);
        }
        return false;
      case 10:
        // The page's total: what the completed collection grants.
        road.waited = "the item book's total buffs";
        // The rows are added up on each step until the closing tap goes out, so the sum can exceed
        // the number of rows on screen. That is why the check asks for more than zero and not for
        // an exact count.
        if (auto* buffs = ShownBookWindow<UIPopup_CollectionBuffInfo>()) {
          buffTitle = TextOf(buffs->_txtTitle);
          if (buffs->_buffItems)
            for (const auto& s : buffs->_buffItems->ViewItemList())
              if (s && s->gameObject()->activeInHierarchy()) ++buffRows;
          // The popup is closed through its background button. The phase moves on with the tap,
          // and the next phase waits for the popup to be gone.
          if (road.Tapped(buffs->_btnBG.Get(), now)) road.Next(now);
        } else if (page) {
          road.Tapped(page->_btnTotalBuff.Get(), now);
        }
        return false;
      case 11:
        // The filter narrowed to the unfinished collections and applied: the finished one leaves the list.
        road.waited = "the item book's filter";
        // The buff popup may still be up for a few steps after its tap, and the filter button lies
        // on the page beneath it.
        if (ShownBookWindow<UIPopup_CollectionBuffInfo>()) return false;
        if (auto* filter = ShownBookWindow<UIPopup_CollectionBookItemFilter>()) {
          // The title doubles as the mark that the filter has been seen. It is read once, together
          // with the "all" state, before any toggle is tapped, so the reading shows how the filter
          // opens.
          if (filterTitle.empty()) {
            filterTitle = filter->_txtTitle ? filter->_txtTitle->text() : "";
            filterAllOn = filter->_tglStateAll && filter->_tglStateAll->isOn();
          }
          // The toggle is brought on first and apply is tapped on a later step, once the toggle
          // reports that it is on. Applying sooner would leave the list as it was.
          if (filter->_tglUncomplete && !filter->_tglUncomplete->isOn())
            road.Tapped(filter->_tglUncomplete.Get(), now);
          else
            road.Tapped(filter->_btnApply.Get(), now);
        } else if (!filterTitle.empty()) {
          // The row was looked up at the top of this step, after the popup had gone, so it
          // reflects the filtered list.
          filteredOut = row == nullptr;
          road.Next(now);
        } else if (page) {
          road.Tapped(page->_btnFillter.Get(), now);
        }
        return false;
      case 12:
        road.waited = "the book closed";
        // The back button belongs to the book, so the filter popup has to be out of the way first.
        if (ShownBookWindow<UIPopup_CollectionBookItemFilter>()) return false;
        // Back is tapped until the book is gone, which takes more than one press when a page is
        // open: the first leads to the covers and the next shuts the book.
        if (!book) {
          closed = true;
          road.Next(now);
        } else {
          road.Tapped(book->_btnBack.Get(), now);
        }
        return false;
      default: {
        // The save goes out as the book closes; a little time for its answer.
        auto* dm = DataManager::inst();
        // Taken again on each step of the wait, so the value checked is the last one and includes
        // any late change to the bag.
        dustLeft = dm ? dm->inventoryData().GetInvenItemCnt(kDust) : -1;
        return now > road.phaseAt + 3;
      }
    }
  };
  vorn::e2e::ScreenRoad collection{.scenario = "collection", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = collection.Play(road, step);
  // The run is checked first and fatally, with 13 as the phase it must have reached. Had the road
  // stopped earlier, the readings would still hold their starting values and the checks below
  // would only add noise to the story printed here.
  ASSERT_TRUE(collection.Done(run, road, 13)) << collection.Story(run, road);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(buffTitle.empty()) << "the total names the item book's effects";
  EXPECT_GT(buffRows, 0) << "the completed collection's abilities are listed";
  EXPECT_FALSE(filterTitle.empty());
  EXPECT_TRUE(filterAllOn) << "the filter opens on every state";
  EXPECT_TRUE(filteredOut) << "the finished collection is not among the unfinished";
  // Two slots make the total of 2. The ring moves the count from 0 to 1, and the dust completes
  // it.
  EXPECT_EQ(nameBefore, "Ring Keeper (0/2)");
  EXPECT_EQ(nameAfter, "Ring Keeper (1/2)");
  EXPECT_TRUE(slotShownDone) << "the ring's slot shows it registered";
  EXPECT_FALSE(ringHeldAfter) << "the server took the ring";
  EXPECT_EQ(grownTitle, "Ring Keeper") << "the completion popup names the collection";
  EXPECT_TRUE(revealingAtFirst) << "the first press came while the line still faded in";
  EXPECT_TRUE(revealEndedOpen) << "the first press shows the line at once and keeps the popup";
  EXPECT_EQ(closePresses, 2) << "the second press closes the popup";
  EXPECT_EQ(nameComplete.rfind("Ring Keeper", 0), 0u) << nameComplete;
  EXPECT_EQ(nameComplete.find("(2/2)"), std::string::npos) << "a complete row shows no count: " << nameComplete;
  // The two servers saw the registrations, then one save of the marks.
  std::vector<std::string> seen, registered;
  // The log is walked once in its order, so "seen" interleaves both servers' entries, while
  // "registered" keeps the fields of the registrations alone for the slot and uid checks.
  for (const auto& e : run.peerEntries) {
    if (e.server == "game" && e.request.rfind("Collection", 0) == 0) {
      seen.push_back("game " + e.request);
      registered.push_back(e.fields);
      EXPECT_NE(e.fields.find("CollectionIdx: 601"), std::string::npos) << e.fields;
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    } else if (e.server == "web" && e.request == "BookMarkSave") {
      seen.push_back("web " + e.request);
      EXPECT_NE(e.fields.find("COLLECTION_ITEM"), std::string::npos) << e.fields;
      EXPECT_NE(e.fields.find("\"601\""), std::string::npos) << e.fields;
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.outcome;
    }
  }
  // Fatal, because the next lines index both entries.
  ASSERT_EQ(registered.size(), 2u) << run.peers;
  // Slots are numbered from 0 in the request, as in the row's icons: the ring goes to Seq 0 and
  // the dust to Seq 1.
  EXPECT_NE(registered[0].find("Seq: 0"), std::string::npos) << registered[0];
  EXPECT_NE(registered[0].find("ItemUid1: " + std::to_string(kRingUid)), std::string::npos) << registered[0];
  EXPECT_NE(registered[1].find("Seq: 1"), std::string::npos) << registered[1];
  EXPECT_NE(registered[1].find("ItemUid1: " + std::to_string(kDustUid)), std::string::npos) << registered[1];
  EXPECT_EQ(dustLeft, 2) << "one of the three dust given up";
  // Comparing the whole list checks the number and the order together: a second save, a save
  // before the last registration or a repeated registration would each make it differ.
  EXPECT_EQ(seen, (std::vector<std::string>{"game CollectionItemRegist", "game CollectionItemRegist", "web BookMarkSave"}))
      << run.peers;
}


// A slot that takes a substitute: the ring's pane offers the switch with its
// mark lit while the bag holds enough tokens; the switch shows the tokens in
// the slot and the pane, and the switch again brings the ring back.
TEST(e2e_field, ARingSlotsSwitchShowsTheTokensThatMayStandForItAndSwitchesBackToTheRing) {
  // The substitute's item index, which differs from the ring's, so the pane's item alone tells
  // which of the two is shown.
  constexpr int64_t kToken = 2390;
  // Gives the pane only when it is shown and holds an item, so the helpers below can read the item
  // without testing it again.
  const auto pane = [](UIEntry_ItemCollectionPage* page) -> UIEntry_ItemTooltip_New* {
    auto* p = page ? page->_itemTooltip.Get() : nullptr;
    return p && p->gameObject()->activeInHierarchy() && p->ItemData() ? p : nullptr;
  };
  // Zero stands for no pane or no item and equals neither the ring's nor the token's index, so the
  // comparisons in the steps just fail until something is shown.
  const auto paneItem = [&](UIEntry_ItemCollectionPage* page) -> int64_t {
    auto* p = pane(page);
    return p ? p->ItemData()->Index() : 0;
  };
  // In this pane the switch is the button held in _btnEnchant. Null covers a missing pane, a
  // missing button group and a button that is not live.
  const auto switchOf = [&](UIEntry_ItemCollectionPage* page) -> UIButtonColor* {
    auto* p = pane(page);
    auto* buttons = p ? p->_groupBtn.Get() : nullptr;
    return buttons && vorn::client::Live(buttons->_btnEnchant.Get()) ? buttons->_btnEnchant.Get() : nullptr;
  };
  // A function and not a stored pointer, so each use sees the book as it stands in that step.
  const auto page = [] {
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    return book ? book->_itemCollectionPage.Get() : nullptr;
  };
  // The steps are queued here and run later by Play, in the order they were added. Each is called
  // until it returns true, so the locals they capture by reference must outlive the run.
  vorn::e2e::PopupSteps road;
  road.Then("the book", [&](double now) { return OpenTheBook(road, now); });
  road.Then("the item book's row", [&](double now) {
    if (CollectionRow(page())) return true;
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    if (book && book->Books().size() > 1 && book->Books()[1]) road.Tapped(book->Books()[1]->_btnCover.Get(), now);
    return false;
  });
  bool offered = false, marked = false;
  road.Then("the ring's pane with its switch", [&](double now) {
    UISlot_CollectionItemGroup* row = CollectionRow(page());
    auto* slot = row ? row->_itemIcons[0].Get() : nullptr;
    UIButtonColor* sw = switchOf(page());
    // The ring's index and the switch are both required, since the pane can show its item in a
    // step where the button is not live yet. Until then the slot is tapped.
    if (paneItem(page()) == kRing && sw) {
      offered = !sw->IsDisabledState();
      // No null test is needed on the way: switchOf returned a button, which it does only when the
      // pane and its button group exist.
      auto* buttons = pane(page())->_groupBtn.Get();
      marked = buttons->_imgSubstituteAlarm && buttons->_imgSubstituteAlarm->enabled();
      return true;
    }
    if (slot) road.Tapped(slot->_btnSlot.Get(), now);
    return false;
  });
  std::string count;
  road.Then("the tokens in the slot and the pane", [&](double now) {
    UISlot_CollectionItemGroup* row = CollectionRow(page());
    auto* slot = row ? row->_itemIcons[0].Get() : nullptr;
    // The item is tested before the switch is tapped. The same button goes both ways, so one press
    // too many would bring back the ring and the step would miss the token.
    if (paneItem(page()) == kToken) {
      // The count is drawn in the label the slot keeps in _txtRefine.
      count = slot ? TextOf(slot->_txtRefine) : "";
      return true;
    }
    if (UIButtonColor* sw = switchOf(page())) road.Tapped(sw, now);
    return false;
  });
  // The same switch is pressed again, now from the token's side; the step ends when the pane holds
  // the ring once more.
  road.Then("the ring again", [&](double now) {
    if (paneItem(page()) == kRing) return true;
    if (UIButtonColor* sw = switchOf(page())) road.Tapped(sw, now);
    return false;
  });
  vorn::e2e::ScreenRoad collection{.scenario = "collection-substitute", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = collection.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(collection.Done(run, road, road.Last())) << collection.Story(run, road);
  EXPECT_TRUE(offered) << "the switch is offered on the ring's pane";
  EXPECT_TRUE(marked) << "its mark lit: the bag holds the two tokens";
  EXPECT_EQ(count, "2") << "the slot counts the tokens it takes";
  // The road never presses the register button, so an entry here would mean that the switch itself
  // had sent a request.
  EXPECT_TRUE(CollectionRequests(run).empty()) << "nothing registered by switching";
}

// The ring's tooltip from the bag counts the one collection that takes it;
// its collection link puts the tooltip away and opens the book on that
// collection's row.
TEST(e2e_field, TheRingsTooltipCountsItsCollectionAndItsLinkOpensTheBookOnIt) {
  vorn::e2e::PopupSteps road;
  road.FromMenu<UIPopup_InventoryMain_New>(runmain::eMenuButton::InventoryMain, "the bag");
  // Gives the link group only when the open tooltip belongs to this very ring, matched by uid. It
  // turns null once the tooltip is put away, which also stops the tapping in the last step.
  const auto links = []() -> UIEntry_ItemTooltipGroupRestriction* {
    auto* tooltip = vorn::e2e::ShownWindow<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    if (!pane || !pane->ItemData() || pane->ItemData()->Uid() != kRingUid) return nullptr;
    return pane->_groupRestriction.Get();
  };
  std::string count;
  bool linkOn = false;
  road.Then("the ring's tooltip", [&](double now) {
    // The count and the link's state are read before the link is tapped, because the tap puts the
    // tooltip away.
    if (UIEntry_ItemTooltipGroupRestriction* g = links(); g && g->_txtCollectionRegistCnt && g->_btnCollection) {
      count = g->_txtCollectionRegistCnt->text();
      linkOn = vorn::client::Live(g->_btnCollection.Get()) && !g->_btnCollection->IsDisabledState();
      return true;
    }
    auto* bag = vorn::e2e::ShownWindow<UIPopup_InventoryMain_New>();
    if (!bag || !bag->_groupList || !bag->_groupList->loopVerticalScroll()) return false;
    // The loop covers the slots the bag's list currently holds in view, and taps the one whose
    // item has the ring's uid.
    for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get()); c && c->ItemData() && c->ItemData()->Uid() == kRingUid)
        road.Tapped(c->BtnSelect(), now);
    return false;
  });
  bool tooltipGone = false;
  road.Then("the book on the ring's collection", [&](double now) {
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    // An open book is not enough: the row for collection 601 must be in the list of a visible item
    // page, which shows that the link led past the covers.
    if (book && CollectionRow(book->_itemCollectionPage.Get())) {
      tooltipGone = !vorn::e2e::ShownWindow<UIPopup_ItemTooltip_New>();
      return true;
    }
    if (UIEntry_ItemTooltipGroupRestriction* g = links()) road.Tapped(g->_btnCollection.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad collection{.scenario = "collection", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = collection.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(collection.Done(run, road, road.Last())) << collection.Story(run, road);
  EXPECT_EQ(count, "1") << "one collection takes the ring";
  EXPECT_TRUE(linkOn) << "the collection link offered";
  EXPECT_TRUE(tooltipGone) << "the tooltip put away for the book";
}

// The region's collection, the ended item collection and the two trophies. The ended one matters
// to both monster-scenario tests, as its popup appears when the book opens.
constexpr int64_t kMarsh = 701, kEnded = 603, kSlimeTrophy = 2601, kPolluxTrophy = 2602;

// A monster is found by the trophy of its first level and not by the level it has reached, so the
// same lookup works before, between and after the registrations.
UISlot_CollectionMonsterItem* MonsterSlot(UIEntry_MonsterCollectionPage* page, int64_t trophy) {
  if (!page || !page->gameObject()->activeInHierarchy() || !page->_monsters) return nullptr;
  for (const auto& s : page->_monsters->ViewItemList())
    if (auto* m = dynamic_cast<UISlot_CollectionMonsterItem*>(s.Get());
        m && m->gameObject()->activeInHierarchy() && m->LevelOneRecord() && m->LevelOneRecord()->ITEM_INDEX == trophy)
      return m;
  return nullptr;
}

// Returns the first region tab in view, without choosing by index. A scenario with several regions
// would need a way to tell them apart.
UISlot_CollectionMonsterRegion* RegionTab(UIEntry_MonsterCollectionPage* page) {
  if (!page || !page->gameObject()->activeInHierarchy() || !page->_regions) return nullptr;
  for (const auto& s : page->_regions->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_CollectionMonsterRegion*>(s.Get()); r && r->gameObject()->activeInHierarchy())
      return r;
  return nullptr;
}

// What the monster page shows a player: the region's progress, the book's
// gauge, each trophy's count and whether register-all is offered.
struct MonsterPageView {
  // The texts are kept as displayed. "?" means that the widget was not found and an empty string
  // means that it is there with no text, as the count of a monster at its last level is.
  std::string region, gauge, slime, pollux;
  bool allOffered = false;
  // Whole views are compared, both to notice that the page has changed and to check it in one go.
  // A new field joins both uses by itself.
  bool operator==(const MonsterPageView&) const = default;
};

// Lets gtest print a failed comparison as readable text.
std::ostream& operator<<(std::ostream& os, const MonsterPageView& v) {
  return os << "region " << v.region << ", gauge " << v.gauge << ", slime " << v.slime << ", pollux " << v.pollux
            << (v.allOffered ? ", register-all offered" : ", register-all refused");
}

// Accepts a null page: the four texts become "?" and the register-all flag false, so it can be
// called on any step.
MonsterPageView ViewOf(UIEntry_MonsterCollectionPage* page) {
  MonsterPageView v;
  auto* region = RegionTab(page);
  auto* slime = MonsterSlot(page, kSlimeTrophy);
  auto* pollux = MonsterSlot(page, kPolluxTrophy);
  v.region = region ? TextOf(region->_txtProgress) : "?";
  v.gauge = page ? TextOf(page->_txtCompleteGaugeVal) : "?";
  v.slime = slime ? TextOf(slime->_txtRegistCnt) : "?";
  v.pollux = pollux ? TextOf(pollux->_txtRegistCnt) : "?";
  v.allOffered = page && page->_btnAllLevelUP && !page->_btnAllLevelUP->IsDisabledState();
  return v;
}

// The growth popup's collection line and its ability lines.
// The lines an ability list is given to reveal, in order.
std::vector<std::string> AbilityLines(UILoopVerticalTextAbilityScrollRect* list) {
  // Reads the arguments the list was set up with and not the slots on screen, so the text is
  // complete while a line is still fading or out of view. The text is the second argument; a row
  // without one, or with another type there, is skipped. Line breaks at the end are kept.
  std::vector<std::string> lines;
  if (list)
    for (const auto& row : list->ItemSetupArgList()) {
      std::string line;
      if (row.size() > 1 && row[1].TryGet(line)) lines.push_back(line);
    }
  return lines;
}

// Expects an open popup; the caller tests for null first.
std::pair<std::string, std::vector<std::string>> GrowthShown(UIPopup_CollectionGrowAchieve* grown) {
  return {TextOf(grown->_txtCollectionType), AbilityLines(grown->_abilityItems.Get())};
}

// The book is opened twice. The first opening collects the listed names and confirms, and the
// second watches for a while that the popup stays away. One deletion request over both openings is
// what proves that it happened once.
TEST(e2e_field, AnEndedCompleteCollectionIsListedAsTheBookOpensAndDeletedOnceAsItsPopupCloses) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<std::string> listed;
  bool listedAgain = false;
  const auto step = [&](double now) {
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    auto* limit = ShownBookWindow<UIPopup_CollectionBookItemLimit>();
    switch (road.phase) {
      case 0:
        if (OpenTheBook(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the ended collection's popup";
        // The popup can be up before its list is filled, so the phase waits until at least one
        // name has been read. It moves on in that same step, so no name is added twice.
        if (!limit || !limit->_itemGroups) return false;
        for (const auto& s : limit->_itemGroups->ViewItemList())
          if (auto* g = dynamic_cast<UISlot_CollectionItemGroup*>(s.Get()); g && g->gameObject()->activeInHierarchy())
            listed.push_back(RowName(g));
        if (!listed.empty()) road.Next(now);
        return false;
      case 2:
        road.waited = "the popup confirmed";
        if (limit) {
          road.Tapped(limit->_btnConfirm.Get(), now);
        } else {
          road.Next(now);
        }
        return false;
      case 3:
        // A little time for the deletion's answer before the book goes.
        road.waited = "the book closed";
        if (!book) {
          road.Next(now);
        } else if (now > road.phaseAt + 2) {
          road.Tapped(book->_btnBack.Get(), now);
        }
        return false;
      case 4:
        if (OpenTheBook(road, now, "the book opened again")) road.Next(now);
        return false;
      default:
        // The flag is set on any step of the wait and never cleared, so a popup that showed only
        // briefly is caught as well.
        if (limit) listedAgain = true;
        return now > road.phaseAt + 3;
    }
  };
  vorn::e2e::ScreenRoad collection{.scenario = "collection-monster", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = collection.Play(road, step);
  ASSERT_TRUE(collection.Done(run, road, 5)) << collection.Story(run, road);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].rfind("Old Blades", 0), 0u) << listed[0];
  EXPECT_FALSE(listedAgain) << "a deleted collection is not listed on the next opening";
  const auto requests = CollectionRequests(run);
  // Fatal, because the entry is indexed below. Registrations would be counted here too, so one
  // entry also shows that nothing else was asked of the collection.
  ASSERT_EQ(requests.size(), 1u) << run.peers;
  EXPECT_EQ(requests[0].request, "CollectionPeriodEndDel");
  EXPECT_NE(requests[0].fields.find(std::to_string(kEnded)), std::string::npos) << requests[0].fields;
  EXPECT_EQ(requests[0].outcome.find("refused"), std::string::npos) << requests[0].outcome;
}

// The road goes through the whole region: phases 2 to 6 register all, 7 to 9 raise the slime once
// more, and 11 to 13 close, reopen and close the book. The page is captured three times, before,
// between and after, and each capture waits for the view to differ from the last.
TEST(e2e_field, TheMonsterBookRegistersAllAgainstTheTrophiesHeldThenOneMonstersNextLevelCompletesTheRegion) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string skipStored, skipWanted;
  MonsterPageView before, afterAll, afterOne;
  std::pair<std::string, std::vector<std::string>> grownAll, grownOne;
  // Starts as true, the failing value, so the check depends on phase 10 having read the button.
  bool slimeButtonAfter = true;
  int32_t coverHave = -1, coverTotal = -1;
  const auto step = [&](double now) {
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    UIEntry_MonsterCollectionPage* page = book ? book->_monsterCollectionPage.Get() : nullptr;
    auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>();
    switch (road.phase) {
      case 0:
        if (OpenTheBook(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the ended collection's popup closed";
        // The popup of the ended collection may come a little after the book, so the phase moves
        // on only when more than 1 has passed since it began and no popup is up. Left open, it
        // would cover the covers.
        if (auto* limit = ShownBookWindow<UIPopup_CollectionBookItemLimit>()) {
          road.Tapped(limit->_btnClose.Get(), now);
        } else if (now > road.phaseAt + 1) {
          road.Next(now);
        }
        return false;
      case 2:
        road.waited = "the monster book's region and trophies";
        // Both trophies and the region must be found before the first view is taken; otherwise a
        // "?" would be stored and any later page would count as a change.
        if (ViewOf(page).slime != "?" && ViewOf(page).pollux != "?" && RegionTab(page)) {
          before = ViewOf(page);
          road.Next(now);
        } else if (book && book->Books().size() > 3 && book->Books()[3]) {
          road.Tapped(book->Books()[3]->_btnCover.Get(), now);
        }
        return false;
      case 3:
        road.waited = "the register-all consent";
        if (ShownBookWindow<UIPopup_Common_Consent>()) {
          road.Next(now);
        } else if (page) {
          road.Tapped(page->_btnAllLevelUP.Get(), now);
        }
        return false;
      case 4:
        road.waited = "the consent ticked and agreed";
        if (auto* consent = ShownBookWindow<UIPopup_Common_Consent>()) {
          // The box is ticked first, and agreeing waits for a step in which it is on, because the
          // choice to skip is stored with the answer.
          if (consent->_tglCheckBox && !consent->_tglCheckBox->isOn()) {
            road.Tapped(consent->_tglCheckBox.Get(), now);
          } else {
            road.Tapped(consent->_btnAnswers[2].Get(), now);
          }
        } else {
          // Both values are taken as soon as the consent is gone. The wanted one is tomorrow's
          // date in UTC at 05:00:00, so working it out only after the run would widen the chance
          // of midnight falling between the two.
          skipStored = engine::PlayerPrefs::GetString("CollectionItemRegisterMonsterItemSkipDay");
          skipWanted = runtime::DateTime::UtcNow().AddDays(1).ToString("yyyy-MM-dd ") + "05:00:00";
          road.Next(now);
        }
        return false;
      case 5:
      case 8:
        road.waited = road.phase == 5 ? "the register-all's growth popup" : "the next level's growth popup";
        // The conditional picks the variable to assign, so the popup of phase 5 fills grownAll and
        // that of phase 8 fills grownOne.
        if (grown) {
          (road.phase == 5 ? grownAll : grownOne) = GrowthShown(grown);
          road.Next(now);
        }
        return false;
      case 6:
      case 9:
        // The first press ends the lines' reveal, the second closes.
        road.waited = "the growth popup closed";
        if (grown) {
          road.Tapped(grown->_btnClose.Get(), now);
        } else {
          road.Next(now);
        }
        return false;
      case 7: {
        road.waited = "the page after the register-all, and the slime's next level";
        // The page is left unread until it differs from the view taken before the request.
        if (ViewOf(page) == before) return false;
        // Taken again on each step until the slime's button is really tapped, so it holds the page
        // as it was just before that press.
        afterAll = ViewOf(page);
        auto* slime = MonsterSlot(page, kSlimeTrophy);
        if (slime && road.Tapped(slime->_btnRegist.Get(), now)) road.Next(now);
        return false;
      }
      case 10: {
        road.waited = "the page after the slime's level";
        // Compared with the view after register-all, so the step ends when the slime's level
        // shows.
        if (ViewOf(page) == afterAll) return false;
        afterOne = ViewOf(page);
        auto* slime = MonsterSlot(page, kSlimeTrophy);
        // Reads the button's own active flag, which tells a button hidden by its slot from one
        // that merely lies under a hidden parent.
        slimeButtonAfter = slime && slime->_btnRegist && slime->_btnRegist->gameObject()->activeSelf();
        road.Next(now);
        return false;
      }
      // Phase 11 closes the book so that phase 12 can open it afresh, and phase 13 closes it at
      // the end.
      case 11:
      case 13:
        // Back steps one level: the page to the lobby, then the book shut.
        road.waited = "the book closed";
        if (!book) {
          road.Next(now);
        } else {
          road.Tapped(book->_btnBack.Get(), now);
        }
        return false;
      case 12:
        // The covers count the books as the book opens.
        if (OpenTheBook(road, now, "the book opened again") && book && book->Books().size() > 3 && book->Books()[3]) {
          coverHave = book->Books()[3]->HaveCnt();
          coverTotal = book->Books()[3]->TotalCnt();
          road.Next(now);
        }
        return false;
      default:
        return true;
    }
  };
  vorn::e2e::ScreenRoad collection{.scenario = "collection-monster", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = collection.Play(road, step);
  ASSERT_TRUE(collection.Done(run, road, 14)) << collection.Story(run, road);
  // Five slime trophies cover its first level's two, the one pollux trophy its only level.
  EXPECT_EQ(before, (MonsterPageView{"0/3", "0/3", "5/2", "1/1", true}));
  // The stored text is compared whole, so its format is checked as well as its day and hour.
  EXPECT_EQ(skipStored, skipWanted) << "the ticked box skips the consent until the next reset";
  // Two growth levels passed at once: their attack summed, the one risen region named.
  EXPECT_EQ(grownAll.first, "Slime Marsh");
  EXPECT_EQ(grownAll.second, (std::vector<std::string>{"Attack +25\n"}));
  // The slime's registered two count against its five: three left for the next level's three.
  EXPECT_EQ(afterAll, (MonsterPageView{"2/3", "2/3", "3/3", "", true}));
  EXPECT_EQ(grownOne.first, "Slime Marsh");
  EXPECT_EQ(grownOne.second, (std::vector<std::string>{"Attack +10\n"}));
  // The region counts levels: the slime has two and the pollux one, which makes 3. Register-all
  // passes one of each for 2/3, and the slime's second gives 3/3, after which neither trophy has a
  // count and register-all has nothing left.
  EXPECT_EQ(afterOne, (MonsterPageView{"3/3", "3/3", "", "", false}));
  EXPECT_FALSE(slimeButtonAfter) << "a monster at its last level offers no registration";
  // The cover counts regions and not levels, so three levels passed make one of one.
  EXPECT_EQ(coverHave, 1) << "the completed region counts on the monster book's cover";
  EXPECT_EQ(coverTotal, 1);
  // The ended collection's deletion is in this list too, as its popup was closed on the way, so
  // three requests are expected and not two.
  const auto requests = CollectionRequests(run);
  ASSERT_EQ(requests.size(), 3u) << run.peers;
  EXPECT_EQ(requests[0].request, "CollectionPeriodEndDel");
  EXPECT_EQ(requests[1].request, "CollectionMonsterRegistAll");
  const std::string& all = requests[1].fields;
  // Compares the positions of the two indexes in the request's text: the slime's trophy is listed
  // ahead of the pollux's.
  EXPECT_LT(all.find(std::to_string(kSlimeTrophy)), all.find(std::to_string(kPolluxTrophy))) << all;
  EXPECT_EQ(requests[2].request, "CollectionMonsterRegist");
  EXPECT_NE(requests[2].fields.find("CollectionIdx: " + std::to_string(kMarsh)), std::string::npos) << requests[2].fields;
  EXPECT_NE(requests[2].fields.find("ItemIdx: " + std::to_string(kSlimeTrophy)), std::string::npos) << requests[2].fields;
  for (const auto& r : requests) EXPECT_EQ(r.outcome.find("refused"), std::string::npos) << r.request << " " << r.outcome;
}

// The hero book, with a group of the family's knight and ranger in the
// tables: the game server tells that the group grew with the heroes' levels,
// which the field shows as the group's completion; then the book's group
// detail lists the two heroes' cards, and a card opens that hero's details.
TEST(e2e_field, TheHeroBooksGroupGrowsListsItsHeroesAndACardOpensTheHerosDetails) {
  // The doubled braces around the entry make List an array holding one object; with one pair fewer
  // it would become the object itself. GrowPoint 10 is the level that the expected "Max HP +50"
  // belongs to.
  const nlohmann::json grown = {
      {"push", "NtfyCollectionHeroGrowList"},
      {"message", {{"List", {{{"CollectionIdx", 801}, {"GrowType", 1}, {"GrowPoint", 10}}}}}}};
  // The scenario builds on the shared "collection" base and hangs the push on NtfyMapLoadComPlete
  // with a delay of 3, so it comes from the server and not from anything the road presses.
  const nlohmann::json doc = {{"base", "collection"},
                              {"patch", "hero-book"},
                              {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"delay", 3}, {"pushes", {grown}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string group, hero;
  std::vector<int64_t> cards, completed;
  std::vector<std::string> gained;
  vorn::e2e::ScreenRoad book{.scenario = "hero-book", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* main = ShownBookWindow<UIPanel_CollectionBookMain>();
    UIEntry_HeroCollectionPage* page = main ? main->_heroCollectionPage.Get() : nullptr;
    UIEntry_HeroGroupDetailPage* detail = main ? main->_heroGroupDetailPage.Get() : nullptr;
    switch (road.phase) {
      case 0: {  // the group's completion, read and closed
        road.waited = "the hero group's completion";
        auto* done = ShownBookWindow<UIPopup_CollectionBookComplete>();
        // Filled once, on the first step that finds cards; the popup stays up for several steps
        // and would otherwise add the same heroes again.
        if (done && done->_heros && completed.empty())
          for (const auto& s : done->_heros->ViewItemList())
            if (auto* c = dynamic_cast<UISlot_CollectionCharCardInfo*>(s.Get()); c && c->gameObject()->activeInHierarchy())
              completed.push_back(c->CharIdx());
        if (done && gained.empty()) gained = AbilityLines(done->_abilityItems.Get());
        // Close is tapped until the popup is gone. Its absence moves the road on only after heroes
        // have been read, so the time before the popup appears is not mistaken for its end.
        if (done) road.Tapped(done->_btnClose.Get(), now);
        else if (!completed.empty()) road.Next(now);
        return false;
      }
      case 1:
        if (OpenTheBook(road, now)) road.Next(now);
        return false;
      case 2: {  // the hero book's group
        road.waited = "the hero book's group";
        UISlot_CollectionHeroGroup* row = nullptr;
        if (page && page->gameObject()->activeInHierarchy() && page->_groupItems)
          for (const auto& s : page->_groupItems->ViewItemList())
            if (auto* g = dynamic_cast<UISlot_CollectionHeroGroup*>(s.Get()); g && g->gameObject()->activeInHierarchy())
              row = g;
        // The row is used only once it has a title, as the slot can be active before its text is
        // set. The title is stored before the tap that leaves the page.
        if (row && !TextOf(row->_txtTitle).empty()) {
          group = TextOf(row->_txtTitle);
          if (road.Tapped(row->_btnDetail.Get(), now)) road.Next(now);
        } else if (main && !main->Books().empty() && main->Books()[0]) {
          road.Tapped(main->Books()[0]->_btnCover.Get(), now);
        }
        return false;
      }
      case 3: {  // the group's heroes: the ranger's card
        road.waited = "the group's hero cards";
        if (!detail || !detail->gameObject()->activeInHierarchy() || !detail->_heros) return false;
        // The list is rebuilt on each step, because the tap may not go out at the first try and
        // repeated passes would double the cards.
        cards.clear();
        UISlot_CollectionCharCardInfo* ranger = nullptr;
        for (const auto& s : detail->_heros->ViewItemList())
          if (auto* c = dynamic_cast<UISlot_CollectionCharCardInfo*>(s.Get()); c && c->gameObject()->activeInHierarchy()) {
            cards.push_back(c->CharIdx());
            // The ranger is hero 1002, the second of the group's two. Tapping a card other than
            // the first shows that the details follow the card pressed.
            if (c->CharIdx() == 1002) ranger = c;
          }
        if (ranger && road.Tapped(ranger->_btnCard.Get(), now)) road.Next(now);
        return false;
      }
      case 4: {
        road.waited = "the ranger's details";
        auto* info = ShownBookWindow<UIPopup_HeroDetailInfo>();
        // The popup can be open before its name is filled in, so an empty name keeps the phase
        // waiting.
        if (!info || !info->_txtName || info->_txtName->text().empty()) return false;
        hero = info->_txtName->text();
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = book.Play(road, step);
  ASSERT_TRUE(book.Done(run, road, 5)) << book.Story(run, road);
  EXPECT_EQ(completed, (std::vector<int64_t>{1001, 1002})) << "the completion shows the group's heroes";
  EXPECT_EQ(gained, (std::vector<std::string>{"Max HP +50\n"})) << "the stat of the grow row that level 10 reaches";
  EXPECT_EQ(group, "The Road Wardens");
  EXPECT_EQ(cards, (std::vector<int64_t>{1001, 1002}));
  EXPECT_EQ(hero, "Rhen");
}

// The pet book from its cover: every pet of the tables on the all tab, the
// owned fox first, then the others by their grade (the epic cat before the
// rare owl), the owned one lit and the others blind; the book's back button
// leaves the page for the book's covers.
TEST(e2e_field, ThePetBookListsTheOwnedPetFirstThenTheOthersByGradeAndItsBackButtonLeavesIt) {
  // The owned list holds pet 5001 alone, so the remaining pets of the tables must come out as not
  // owned.
  const nlohmann::json doc = {
      {"base", "collection"}, {"servers", nlohmann::json::object()}, {"pets", {{"game", {{"owned", {5001}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<int64_t> listed;
  std::vector<bool> blind;
  bool leftForCovers = false;
  vorn::e2e::ScreenRoad tour{.scenario = "pet-book", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* main = ShownBookWindow<UIPanel_CollectionBookMain>();
    UIEntry_PetCollectionPage* page = main ? main->_petCollectionPage.Get() : nullptr;
    const bool pageShown = page && page->gameObject()->activeInHierarchy();
    switch (road.phase) {
      case 0:
        if (OpenTheBook(road, now)) road.Next(now);
        return false;
      case 1: {
        road.waited = "the pet book's rows";
        std::vector<std::pair<float, VORN::UISlot_PetIcon*>> rows;
        if (pageShown && page->_pets)
          for (const auto& s : page->_pets->ViewItemList())
            if (auto* p = dynamic_cast<VORN::UISlot_PetIcon*>(s.Get()); p && p->gameObject()->activeInHierarchy())
              rows.push_back({p->transform()->GetSiblingIndex() * 1.0f, p});
        // Waits for all three pets before reading, since a partly filled list would give a shorter
        // order. The rows are then sorted by sibling index, so the order checked is that of the
        // objects in the layout and not that of the view list.
        if (rows.size() == 3) {
          std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
          for (const auto& [at, p] : rows) {
            listed.push_back(p->Index());
            // The blind image's own active flag is read; a slot without an icon or image counts as
            // lit.
            blind.push_back(p->_petIcon && p->_petIcon->_imgBlind && p->_petIcon->_imgBlind->gameObject()->activeSelf());
          }
          road.Next(now);
        } else if (main && !pageShown && main->Books().size() > 2 && main->Books()[2]) {
          road.Tapped(main->Books()[2]->_btnCover.Get(), now);
        }
        return false;
      }
      case 2:
        road.waited = "the book's covers again";
        // The covers must be visible and the pet page hidden, with the book still open. A back
        // button that shut the whole book would leave main null and the phase would never end.
        if (main && !pageShown && main->_lobbyPage && main->_lobbyPage->gameObject()->activeInHierarchy()) {
          leftForCovers = true;
          road.Next(now);
        } else if (main) {
          road.Tapped(main->_btnBack.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, step);
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  // Plain index order would put 5002 before 5003, so this result can only come from sorting by
  // something else than the index.
  EXPECT_EQ(listed, (std::vector<int64_t>{5001, 5003, 5002})) << "owned first, then the higher grade";
  EXPECT_EQ(blind, (std::vector<bool>{false, true, true})) << "only the owned pet lit";
  EXPECT_TRUE(leftForCovers);
}

}  // namespace
