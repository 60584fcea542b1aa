// The collection book played as a player plays it in the booted client on
// the field, against the game peer's collection model and the web peer's
// bookmarks: the book from the field menu, the item book's cover, the ring's
// slot and its pane's register button, the consent; the server takes the
// ring and the row counts it; then the row's bookmark and the book closed,
// which saves the marks once.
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

constexpr int64_t kCollection = 601, kRing = 1103;
constexpr uint64_t kRingUid = 8000201;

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

TEST(e2e_field, AnItemIsRegisteredInTheCollectionBookAndItsBookmarkSavedOnClosing) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-collection-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = -10;
  std::string failure, waited = "the field", nameBefore, nameAfter;
  bool ringHeldAfter = true, slotShownDone = false, closed = false;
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
      case 2: {
        waited = "the ring's pane and its register button";
        auto* slot = row ? row->_itemIcons[0].Get() : nullptr;
        auto* buttons = page && page->_itemTooltip ? page->_itemTooltip->_groupBtn.Get() : nullptr;
        auto* consent = ShownBookWindow<UIPopup_Common_Consent>();
        if (consent) {
          next(now);
        } else if (buttons && buttons->gameObject()->activeInHierarchy() && buttons->_btnApply &&
                   !buttons->_btnApply->IsDisabledState()) {
          press(buttons->_btnApply.Get(), now);
        } else if (slot) {
          press(slot->_btnSlot.Get(), now);
        }
        return false;
      }
      case 3:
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
      case 5:
        waited = "the row's bookmark";
        if (row && row->_tglBookmark && row->_tglBookmark->isOn()) {
          next(now);
        } else if (row) {
          press(row->_tglBookmark.Get(), now);
        }
        return false;
      case 6:
        waited = "the book closed";
        if (!book) {
          closed = true;
          next(now);
        } else {
          press(book->_btnBack.Get(), now);
        }
        return false;
      default:
        // The save goes out as the book closes; a little time for its answer.
        return now > phaseAt + 3;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("collection"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 7)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(closed);
  EXPECT_EQ(nameBefore, "Ring Keeper (0/2)");
  EXPECT_EQ(nameAfter, "Ring Keeper (1/2)");
  EXPECT_TRUE(slotShownDone) << "the ring's slot shows it registered";
  EXPECT_FALSE(ringHeldAfter) << "the server took the ring";
  // The two servers saw the registration, then one save of the marks.
  std::vector<std::string> seen;
  for (const auto& e : run.peerEntries) {
    if (e.server == "game" && e.request.rfind("Collection", 0) == 0) {
      seen.push_back("game " + e.request);
      EXPECT_NE(e.fields.find("CollectionIdx: 601"), std::string::npos) << e.fields;
      EXPECT_NE(e.fields.find("Seq: 0"), std::string::npos) << e.fields;
      EXPECT_NE(e.fields.find("ItemUid1: " + std::to_string(kRingUid)), std::string::npos) << e.fields;
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
      EXPECT_NE(e.outcome.find("NtfyItemDelete"), std::string::npos) << e.outcome;
    } else if (e.server == "web" && e.request == "BookMarkSave") {
      seen.push_back("web " + e.request);
      EXPECT_NE(e.fields.find("COLLECTION_ITEM"), std::string::npos) << e.fields;
      EXPECT_NE(e.fields.find("\"601\""), std::string::npos) << e.fields;
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.outcome;
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"game CollectionItemRegist", "web BookMarkSave"})) << run.peers;
}

}  // namespace
