// The collection book played as a player plays it in the booted client on
// the field, against the game peer's collection model and the web peer's
// bookmarks: the book from the field menu, the item book's cover, the ring's
// slot and its pane's register button, the consent; the server takes the
// ring and the row counts it; the dust's slot the same way completes the
// collection, whose popup names it; then the row's bookmark and the book
// closed, which saves the marks once. Then the monster book's register-all
// and one monster's next level against the trophies held, and an ended
// complete collection listed on opening and deleted as its popup closes.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIAbilityRevealList.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISmallComponents.h"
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

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : ""; }

// A press at most once a second, on a shown part only.
struct BookPresser {
  double pressedAt = -10;
  bool operator()(engine::Component* c, double now) {
    if (!c || !c->gameObject()->activeInHierarchy() || now < pressedAt + 1) return false;
    engine::UITestDriver::Press(c->gameObject());
    pressedAt = now;
    return true;
  }
};

// The field menu's book button, the drop menu opened first when it is shut;
// true once the book shows.
bool OpenTheBook(BookPresser& press, double now) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
  if (ShownBookWindow<UIPanel_CollectionBookMain>()) return true;
  if (!press(hud->MenuButton(runmain::eMenuButton::BookMain), now) && !hud->IsOpenDropMenu())
    press(hud->MenuButton(runmain::eMenuButton::DropMenuOpen), now);
  return false;
}

// The game server's collection requests as it logged them, in order.
std::vector<vorn::test::PeerLogEntry> CollectionRequests(const vorn::e2e::RoadRun& run) {
  std::vector<vorn::test::PeerLogEntry> out;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Collection", 0) == 0) out.push_back(e);
  return out;
}

TEST(e2e_field, ItemsRegisteredInTheCollectionBookCompleteItAndItsBookmarkIsSavedOnClosing) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-collection-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", nameBefore, nameAfter, nameComplete, grownTitle;
  bool ringHeldAfter = true, slotShownDone = false, closed = false;
  int64_t dustLeft = -1;
  BookPresser press;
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
      case 0:
        waited = "the book button";
        if (OpenTheBook(press, now)) next(now);
        return false;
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


constexpr int64_t kMarsh = 701, kEnded = 603, kSlimeTrophy = 2601, kPolluxTrophy = 2602;

UISlot_CollectionMonsterItem* MonsterSlot(UIEntry_MonsterCollectionPage* page, int64_t trophy) {
  if (!page || !page->gameObject()->activeInHierarchy() || !page->_monsters) return nullptr;
  for (const auto& s : page->_monsters->ViewItemList())
    if (auto* m = dynamic_cast<UISlot_CollectionMonsterItem*>(s.Get());
        m && m->gameObject()->activeInHierarchy() && m->LevelOneRecord() && m->LevelOneRecord()->ITEM_INDEX == trophy)
      return m;
  return nullptr;
}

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
  std::string region, gauge, slime, pollux;
  bool allOffered = false;
  bool operator==(const MonsterPageView&) const = default;
};

std::ostream& operator<<(std::ostream& os, const MonsterPageView& v) {
  return os << "region " << v.region << ", gauge " << v.gauge << ", slime " << v.slime << ", pollux " << v.pollux
            << (v.allOffered ? ", register-all offered" : ", register-all refused");
}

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
std::pair<std::string, std::vector<std::string>> GrowthShown(UIPopup_CollectionGrowAchieve* grown) {
  std::vector<std::string> lines;
  if (grown->_abilityItems)
    for (const auto& row : grown->_abilityItems->ItemSetupArgList()) {
      std::string line;
      if (row.size() > 1 && row[1].TryGet(line)) lines.push_back(line);
    }
  return {TextOf(grown->_txtCollectionType), lines};
}

TEST(e2e_field, AnEndedCompleteCollectionIsListedAsTheBookOpensAndDeletedOnceAsItsPopupCloses) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-collection-ended-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field";
  std::vector<std::string> listed;
  bool listedAgain = false;
  BookPresser press;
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
    auto* limit = ShownBookWindow<UIPopup_CollectionBookItemLimit>();
    switch (phase) {
      case 0:
        waited = "the book";
        if (OpenTheBook(press, now)) next(now);
        return false;
      case 1:
        waited = "the ended collection's popup";
        if (!limit || !limit->_itemGroups) return false;
        for (const auto& s : limit->_itemGroups->ViewItemList())
          if (auto* g = dynamic_cast<UISlot_CollectionItemGroup*>(s.Get()); g && g->gameObject()->activeInHierarchy())
            listed.push_back(RowName(g));
        if (!listed.empty()) next(now);
        return false;
      case 2:
        waited = "the popup confirmed";
        if (limit) {
          press(limit->_btnConfirm.Get(), now);
        } else {
          next(now);
        }
        return false;
      case 3:
        // A little time for the deletion's answer before the book goes.
        waited = "the book closed";
        if (!book) {
          next(now);
        } else if (now > phaseAt + 2) {
          press(book->_btnBack.Get(), now);
        }
        return false;
      case 4:
        waited = "the book opened again";
        if (OpenTheBook(press, now)) next(now);
        return false;
      default:
        if (limit) listedAgain = true;
        return now > phaseAt + 3;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("collection-monster"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 5)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].rfind("Old Blades", 0), 0u) << listed[0];
  EXPECT_FALSE(listedAgain) << "a deleted collection is not listed on the next opening";
  const auto requests = CollectionRequests(run);
  ASSERT_EQ(requests.size(), 1u) << run.peers;
  EXPECT_EQ(requests[0].request, "CollectionPeriodEndDel");
  EXPECT_NE(requests[0].fields.find(std::to_string(kEnded)), std::string::npos) << requests[0].fields;
  EXPECT_EQ(requests[0].outcome.find("refused"), std::string::npos) << requests[0].outcome;
}

TEST(e2e_field, TheMonsterBookRegistersAllAgainstTheTrophiesHeldThenOneMonstersNextLevelCompletesTheRegion) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-collection-monster-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", skipStored, skipWanted;
  MonsterPageView before, afterAll, afterOne;
  std::pair<std::string, std::vector<std::string>> grownAll, grownOne;
  bool slimeButtonAfter = true;
  int32_t coverHave = -1, coverTotal = -1;
  BookPresser press;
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
    UIEntry_MonsterCollectionPage* page = book ? book->_monsterCollectionPage.Get() : nullptr;
    auto* grown = ShownBookWindow<UIPopup_CollectionGrowAchieve>();
    switch (phase) {
      case 0:
        waited = "the book";
        if (OpenTheBook(press, now)) next(now);
        return false;
      case 1:
        waited = "the ended collection's popup closed";
        if (auto* limit = ShownBookWindow<UIPopup_CollectionBookItemLimit>()) {
          press(limit->_btnClose.Get(), now);
        } else if (now > phaseAt + 1) {
          next(now);
        }
        return false;
      case 2:
        waited = "the monster book's region and trophies";
        if (ViewOf(page).slime != "?" && ViewOf(page).pollux != "?" && RegionTab(page)) {
          before = ViewOf(page);
          next(now);
        } else if (book && book->Books().size() > 3 && book->Books()[3]) {
          press(book->Books()[3]->_btnCover.Get(), now);
        }
        return false;
      case 3:
        waited = "the register-all consent";
        if (ShownBookWindow<UIPopup_Common_Consent>()) {
          next(now);
        } else if (page) {
          press(page->_btnAllLevelUP.Get(), now);
        }
        return false;
      case 4:
        waited = "the consent ticked and agreed";
        if (auto* consent = ShownBookWindow<UIPopup_Common_Consent>()) {
          if (consent->_tglCheckBox && !consent->_tglCheckBox->isOn()) {
            press(consent->_tglCheckBox.Get(), now);
          } else {
            press(consent->_btnAnswers[2].Get(), now);
          }
        } else {
          skipStored = engine::PlayerPrefs::GetString("CollectionItemRegisterMonsterItemSkipDay");
          skipWanted = runtime::DateTime::UtcNow().AddDays(1).ToString("yyyy-MM-dd ") + "05:00:00";
          next(now);
        }
        return false;
      case 5:
      case 8:
        waited = phase == 5 ? "the register-all's growth popup" : "the next level's growth popup";
        if (grown) {
          (phase == 5 ? grownAll : grownOne) = GrowthShown(grown);
          next(now);
        }
        return false;
      case 6:
      case 9:
        // The first press ends the lines' reveal, the second closes.
        waited = "the growth popup closed";
        if (grown) {
          press(grown->_btnClose.Get(), now);
        } else {
          next(now);
        }
        return false;
      case 7: {
        waited = "the page after the register-all, and the slime's next level";
        if (ViewOf(page) == before) return false;
        afterAll = ViewOf(page);
        auto* slime = MonsterSlot(page, kSlimeTrophy);
        if (slime && press(slime->_btnRegist.Get(), now)) next(now);
        return false;
      }
      case 10: {
        waited = "the page after the slime's level";
        if (ViewOf(page) == afterAll) return false;
        afterOne = ViewOf(page);
        auto* slime = MonsterSlot(page, kSlimeTrophy);
        slimeButtonAfter = slime && slime->_btnRegist && slime->_btnRegist->gameObject()->activeSelf();
        next(now);
        return false;
      }
      case 11:
      case 13:
        // Back steps one level: the page to the lobby, then the book shut.
        waited = "the book closed";
        if (!book) {
          next(now);
        } else {
          press(book->_btnBack.Get(), now);
        }
        return false;
      case 12:
        // The covers count the books as the book opens.
        waited = "the book opened again";
        if (OpenTheBook(press, now) && book && book->Books().size() > 3 && book->Books()[3]) {
          coverHave = book->Books()[3]->HaveCnt();
          coverTotal = book->Books()[3]->TotalCnt();
          next(now);
        }
        return false;
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("collection-monster"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 14)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  // Five slime trophies cover its first level's two, the one pollux trophy its only level.
  EXPECT_EQ(before, (MonsterPageView{"0/3", "0/3", "5/2", "1/1", true}));
  EXPECT_EQ(skipStored, skipWanted) << "the ticked box skips the consent until the next reset";
  // Two growth levels passed at once: their attack summed, the one risen region named.
  EXPECT_EQ(grownAll.first, "Slime Marsh");
  EXPECT_EQ(grownAll.second, (std::vector<std::string>{"Attack +25\n"}));
  // The slime's registered two count against its five: three left for the next level's three.
  EXPECT_EQ(afterAll, (MonsterPageView{"2/3", "2/3", "3/3", "", true}));
  EXPECT_EQ(grownOne.first, "Slime Marsh");
  EXPECT_EQ(grownOne.second, (std::vector<std::string>{"Attack +10\n"}));
  EXPECT_EQ(afterOne, (MonsterPageView{"3/3", "3/3", "", "", false}));
  EXPECT_FALSE(slimeButtonAfter) << "a monster at its last level offers no registration";
  EXPECT_EQ(coverHave, 1) << "the completed region counts on the monster book's cover";
  EXPECT_EQ(coverTotal, 1);
  const auto requests = CollectionRequests(run);
  ASSERT_EQ(requests.size(), 3u) << run.peers;
  EXPECT_EQ(requests[0].request, "CollectionPeriodEndDel");
  EXPECT_EQ(requests[1].request, "CollectionMonsterRegistAll");
  const std::string& all = requests[1].fields;
  EXPECT_LT(all.find(std::to_string(kSlimeTrophy)), all.find(std::to_string(kPolluxTrophy))) << all;
  EXPECT_EQ(requests[2].request, "CollectionMonsterRegist");
  EXPECT_NE(requests[2].fields.find("CollectionIdx: " + std::to_string(kMarsh)), std::string::npos) << requests[2].fields;
  EXPECT_NE(requests[2].fields.find("ItemIdx: " + std::to_string(kSlimeTrophy)), std::string::npos) << requests[2].fields;
  for (const auto& r : requests) EXPECT_EQ(r.outcome.find("refused"), std::string::npos) << r.request << " " << r.outcome;
}

}  // namespace
