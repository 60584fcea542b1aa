// The dress room in the booted client on the field, against the game peer's
// shop and growth models: the leader's hero goes to the dress room as the
// hero panel sends it, the player previews a clothes costume, buys it in VIS
// through the two-price popup, and the hero puts it on. The server keeps the
// balance and the family's costumes, so the hero changes only once it agreed.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cCostumeData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

constexpr int64_t kKnight = 1001;
constexpr int64_t kBoughtCostume = 11011;

template <class W>
W* ShownWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

UISlot_CostumeCard* CardOf(UIPanel_DressRoom* room, int64_t costume) {
  UIEntry_CostumeInfo* list = room ? room->CostumeInfo() : nullptr;
  if (!list || !list->ScrollRect()) return nullptr;
  for (const auto& cell : list->ScrollRect()->ViewItemList())
    if (auto* card = dynamic_cast<UISlot_CostumeCard*>(cell.Get());
        card && card->CostumeIndex() == costume && card->gameObject()->activeInHierarchy())
      return card;
  return nullptr;
}

TEST(e2e_field, ACostumeIsBoughtInTheDressRoomAndWornOnceTheGameServerAgrees) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dress-buy-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  int64_t visBefore = -1, visAfter = -1, wornBefore = -1;
  bool ownedBefore = true;
  vorn::e2e::Script script;
  // Buttons take a press only some time after the last one: a second apart.
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !widget || !widget->gameObject()->activeInHierarchy()) return false;
    engine::UITestDriver::Press(widget->gameObject());
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    DataManager* dm = DataManager::inst();
    auto* room = ShownWindow<UIPanel_DressRoom>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    std::shared_ptr<cCharacterData> knight;
    if (dm) dm->TryGetCharacterData(kKnight, knight);
    switch (phase) {
      case 0:
        if (!zone || !wm || !dm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() ||
            !knight)
          return false;
        visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        wornBefore = knight->ClothesCostumeIndex();
        ownedBefore = dm->CostumeData().CheckHaveCostume(kBoughtCostume);
        wm->OpenDressRoomWorld(kKnight, wornBefore, nullptr);
        next(now);
        return false;
      case 1:
        // The window hears its cards once it has started: a second after it shows.
        waited = "the dress room with the costume's card";
        if (room && now > phaseAt + 1 && wm->DressRoom() && wm->DressRoom()->CreateChar() &&
            CardOf(room, kBoughtCostume) && tap(CardOf(room, kBoughtCostume)->TglCostumeSelect(), now))
          next(now);
        return false;
      case 2:
        waited = "the two-price popup";
        if (room)
          waited += " (previewing " + std::to_string(room->CurSelectCostumeIndex()) + ", item " +
                    std::to_string(room->CurSelectItemIndex()) + ", button " +
                    (room->CostumeInfo()->CostumeStateBtn()->interactable() ? "usable" : "unusable") +
                    (dm && dm->IsMyPawnsAnyFightMode().Value() ? ", fighting" : "") + ")";
        if (ShownWindow<UIPopup_SemiGachaBuyConfirm>()) {
          next(now);
        } else if (room && room->CurSelectCostumeIndex() == kBoughtCostume) {
          tap(room->CostumeInfo()->CostumeStateBtn(), now);
        }
        return false;
      case 3:
        waited = "the price side pressed";
        if (auto* choice = ShownWindow<UIPopup_SemiGachaBuyConfirm>(); choice && tap(choice->_btnRightButton.Get(), now))
          next(now);
        return false;
      default:
        waited = "the costume bought and worn";
        if (!dm || !knight || knight->ClothesCostumeIndex() != kBoughtCostume) return false;
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 4)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_FALSE(ownedBefore);
  EXPECT_EQ(wornBefore, 11001) << "the knight's own clothes";
  EXPECT_EQ(visBefore, 1234);
  EXPECT_EQ(visAfter, 1034) << "the price, as the server took it";
  // What the game server heard of the dress room, in order.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ShopBuy" || e.request == "CharacterCostumeUpdate"))
      heard.push_back(e.request + " " + e.fields);
  ASSERT_EQ(heard.size(), 2u) << run.peers;
  EXPECT_EQ(heard[0],
            "ShopBuy sNetSend_ShopBuy { ShopType: COSTUME, ShopIdx: 30, ProductIdx: 30, StepIdx: 1, Count: 1, "
            "PriceFixBuyType: CONFIRMATION_FESO, SelectList: [], RelationCharIdx: 0 }");
  EXPECT_EQ(heard[1], "CharacterCostumeUpdate sNetSend_CharacterCostumeUpdate { CharUid: 7000001, CostumeType: CLOTHES, "
                      "CostumeIdx: 11011 }");
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
