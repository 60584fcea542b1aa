// The collection book played as a player plays it in the booted client on
// the field, against the game peer's collection model and the web peer's
// bookmarks: the book from the field menu, the item book's cover, the ring's
// slot and its pane's register button, the consent; the server takes the
// ring and the row counts it; the dust's slot the same way completes the
// collection, whose popup names it; then the row's bookmark and the book
// closed, which saves the marks once.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

constexpr int64_t kCollection = 601, kRing = 1103, kDust = 2301;
constexpr uint64_t kRingUid = 8000201, kDustUid = 8000202;

template <class W>
W* ShownBookWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

UISlot_CollectionItemGroup* CollectionRow(UIEntry_ItemCollectionPage* page) {
  if (!page || !page->gameObject()->activeInHierarchy() || !page->_items) return nullptr;
  for (const auto& s : page->_items->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_CollectionItemGroup*>(s.Get());
        c && c->gameObject()->activeInHierarchy() && c->CollectionIdx() == kCollection)
      return c;
  return nullptr;
}

std::string RowName(UISlot_CollectionItemGroup* row) { return row && row->_txtName ? row->_txtName->text() : ""; }

TEST(e2e_field, ItemsRegisteredInTheCollectionBookCompleteItAndItsBookmarkIsSavedOnClosing) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-collection-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = -10;
  std::string failure, waited = "the field", nameBefore, nameAfter, nameComplete, grownTitle;
  bool ringHeldAfter = true, slotShownDone = false, closed = false;
  int64_t dustLeft = -1;
  const auto press = [&](engine::Component* c, double now) {
    if (!c || !c->gameObject()->activeInHierarchy() || now < pressedAt + 1) return false;
    engine::UITestDriver::Press(c->gameObject());
    pressedAt = now;
    return true;
  };
  const auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto* book = ShownBookWindow<UIPanel_CollectionBookMain>();
    UIEntry_ItemCollectionPage* page = book ? book->_itemCollectionPage.Get() : nullptr;
    UISlot_CollectionItemGroup* row = CollectionRow(page);
    switch (phase) {
      case 0: {
        waited = "the book button";
        ZoneWorld* zone = WorldManager::curZoneWorld();
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        if (book) {
          next(now);
        } else if (!press(hud->MenuButton(runmain::eMenuButton::BookMain), now) && !hud->IsOpenDropMenu()) {
          press(hud->MenuButton(runmain::eMenuButton::DropMenuOpen), now);
        }
        return false;
      }
      case 1:
        waited = "the item book's row";
        if (row) {
          nameBefore = RowName(row);
          next(now);
        } else if (book && book->Books().size() > 1 && book->Books()[1]) {
          press(book->Books()[1]->_btnCover.Get(), now);
        }
        return false;
      case 2:
      case 5: {
        // The ring's slot first, then the dust's, which completes the collection.
        const size_t which = phase == 2 ? 0 : 1;
        waited = which == 0 ? "the ring's pane and its register button" : "the dust's pane and its register button";
        auto* slot = row ? row->_itemIcons[which].Get() : nullptr;
        auto* pane = page ? page->_itemTooltip.Get() : nullptr;
        auto* buttons = pane ? pane->_groupBtn.Get() : nullptr;
        const bool shown = pane && pane->gameObject()->activeInHierarchy() && slot && pane->ItemData() &&
                           slot->Record() && pane->ItemData()->Index() == slot->Record()->ITEM_INDEX_01;
        if (ShownBookWindow<UIPopup_Common_Consent>()) {
          next(now);
        } else if (shown && buttons && buttons->_btnApply && !buttons->_btnApply->IsDisabledState()) {
          press(buttons->_btnApply.Get(), now);
        } else if (slot) {
          press(slot->_btnSlot.Get(), now);
        }
        return false;
      }
      case 3:
      case 6:
        waited = "the consent";
        if (auto* consent = ShownBookWindow<UIPopup_Common_Consent>()) {
          press(consent->_btnAnswers[2].Get(), now);
        } else {
          next(now);
        }
        return false;
      case 4: {
        waited = "the row counting the ring";
        auto* dm = DataManager::inst();
        if (!row || RowName(row) == nameBefore) return false;
        nameAfter = RowName(row);
        ringHeldAfter = dm && dm->inventoryData().GetInvenItemCnt(kRing) > 0;
        slotShownDone = row->_itemIcons[0] && row->_itemIcons[0]->_imgCompleteMark &&
                        row->_itemIcons[0]->_imgCompleteMark->enabled();
        next(now);
        return false;
      }
      case 7:
        waited = "the completion popup";
        if (auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>()) {
          grownTitle = grown->_txtCollectionType ? grown->_txtCollectionType->text() : "";
          nameComplete = RowName(row);
          next(now);
        }
        return false;
      case 8:
        // The first press ends the lines' reveal, the second closes.
        waited = "the completion popup closed";
        if (auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>()) {
          press(grown->_btnClose.Get(), now);
        } else {
          next(now);
        }
        return false;
      case 9:
        waited = "the row's bookmark";
        if (row && row->_tglBookmark && row->_tglBookmark->isOn()) {
          next(now);
        } else if (row) {
          press(row->_tglBookmark.Get(), now);
        }
        return false;
      case 10:
        waited = "the book closed";
        if (!book) {
          closed = true;
          next(now);
        } else {
          press(book->_btnBack.Get(), now);
        }
        return false;
      default: {
        // The save goes out as the book closes; a little time for its answer.
        auto* dm = DataManager::inst();
        dustLeft = dm ? dm->inventoryData().GetInvenItemCnt(kDust) : -1;
        return now > phaseAt + 3;
      }
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("collection"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 11)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(closed);
  EXPECT_EQ(nameBefore, "Ring Keeper (0/2)");
  EXPECT_EQ(nameAfter, "Ring Keeper (1/2)");
  EXPECT_TRUE(slotShownDone) << "the ring's slot shows it registered";
  EXPECT_FALSE(ringHeldAfter) << "the server took the ring";
  EXPECT_EQ(grownTitle, "Ring Keeper") << "the completion popup names the collection";
  EXPECT_EQ(nameComplete.rfind("Ring Keeper", 0), 0u) << nameComplete;
  EXPECT_EQ(nameComplete.find("(2/2)"), std::string::npos) << "a complete row shows no count: " << nameComplete;
  // The two servers saw the registrations, then one save of the marks.
  std::vector<std::string> seen, registered;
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
  ASSERT_EQ(registered.size(), 2u) << run.peers;
  EXPECT_NE(registered[0].find("Seq: 0"), std::string::npos) << registered[0];
  EXPECT_NE(registered[0].find("ItemUid1: " + std::to_string(kRingUid)), std::string::npos) << registered[0];
  EXPECT_NE(registered[1].find("Seq: 1"), std::string::npos) << registered[1];
  EXPECT_NE(registered[1].find("ItemUid1: " + std::to_string(kDustUid)), std::string::npos) << registered[1];
  EXPECT_EQ(dustLeft, 2) << "one of the three dust given up";
  EXPECT_EQ(seen, (std::vector<std::string>{"game CollectionItemRegist", "game CollectionItemRegist", "web BookMarkSave"}))
      << run.peers;
}

}  // namespace
