// The expeditions in the booted client on the field. A ship from the field
// menu: the day's ships over HTTPS, the crew popup's auto organise, the
// dispatch and, once the voyage is over, the collection over the game
// connection with its result popup; two ships home, collected together
// from the lobby, with the several ships' result. The market against the
// game and web peers' market model: a talk with the shopkeeper, one of whose
// services it is, opens it, the day's prices come over HTTPS, a held stack
// sells over the game connection at the listed price, the bag loses what
// was sold and the list is asked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Expedition_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "engine/ui/Image.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/expedition/ExpeditionMarket.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "state/models/cExpeditionData.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "tables/TableManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "tables/gen/cCompleteSlotTable.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr uint64_t kMarketCharms = 8000006;  // five of 2201 in the bag

// Gives the market only while it is both open in the manager and shown, otherwise null. Each step
// looks it up afresh, so no pointer is kept across a closing window.
UIPanel_ExpeditionTradeMain* ShownMarket() {
  auto* w = UIManager::GetWindow<UIPanel_ExpeditionTradeMain>();
  return w && UIManager::HasOpenWindow<UIPanel_ExpeditionTradeMain>() && w->IsShow() ? w : nullptr;
}

// Collects the trade cells that are active in the hierarchy, in the list's own order. A missing
// window or list gives an empty result, which phase 1 reads as not ready yet.
std::vector<UISlot_ExpeditionTradeItem*> MarketCells(UIPanel_ExpeditionTradeMain* w) {
  std::vector<UISlot_ExpeditionTradeItem*> out;
  if (!w || !w->_items) return out;
  for (const auto& cell : w->_items->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_ExpeditionTradeItem*>(cell.Get()); s && s->gameObject()->activeInHierarchy())
      out.push_back(s);
  return out;
}

// A missing stack and a missing data manager both give 0, so the test compares the count after the
// sale with exactly 3 and does not settle for a mere change.
int64_t CharmsHeld() {
  DataManager* dm = DataManager::inst();
  const auto item = dm ? dm->inventoryData().GetInvenItem(kMarketCharms) : nullptr;
  return item ? item->StackCount() : 0;
}

// Step is called again and again with the current time. Each call looks at the screen, does at
// most one thing and returns false until the last phase is over. Next moves to the following
// phase, and waited names what the current one needs, so a run that stalls can say where. The
// fields gather what was seen for the test to compare afterwards.
struct ExpeditionMarketRoad : vorn::e2e::RoadPhases {
  std::vector<std::string> names, prices, rates;
  std::vector<engine::Color> rateColours;  // each rate's colour: its trend
  std::string total;
  int64_t heldBefore = -1, heldAfter = -1;
  // The sell box's count and what its slider shows after each step's button.
  std::vector<std::string> stepped;
  // Set when a step's button has been pressed and its result has not been read yet, so that
  // pressing and reading fall in different calls.
  bool pressedStep = false;

  bool Step(double now) {
    auto* market = ShownMarket();
    switch (phase) {
      case 0:
        waited = "the market by the shopkeeper's talk";
        if (market) {
          Next(now);
          return false;
        }
        vorn::e2e::TalkForFunction(*this, 30001, eNpcFunctionType::MARKET, now);
        return false;
      case 1: {
        waited = "the day's prices in the market";
        const auto cells = MarketCells(market);
        // Fewer cells mean that the list is still filling. Reading it then would record a partial
        // list, and the test compares three names, prices and rates in order.
        if (cells.size() != 3) return false;
        // This phase runs again until the tap on the charms' cell is accepted, so the lists start
        // empty each time; otherwise a second pass would leave six names instead of three.
        names.clear();
        prices.clear();
        rates.clear();
        rateColours.clear();
        for (auto* c : cells) {
          names.push_back(LabelText(c->_txtItemName.Get()));
          prices.push_back(LabelText(c->_txtCostVal.Get()));
          rates.push_back(LabelText(c->_txtCostRate.Get()));
          if (c->_txtCostRate) rateColours.push_back(c->_txtCostRate->color());
        }
        // The count is taken before the cell is tapped and serves as the baseline from which phase
        // 4 recognises the sale.
        heldBefore = CharmsHeld();
        // The cell is chosen by the stack's unique id, so the tap does not depend on where the
        // charms stand in the list.
        for (auto* c : cells)
          if (c->_itemUid == kMarketCharms && Tapped(c->_button.Get(), now)) Next(now);
        return false;
      }
      case 2: {
        waited = "the sell box's count stepped by each of its buttons";
        auto* box = market ? market->_tradeInfo.Get() : nullptr;
        if (!box || !Live(box) || !box->_countSlider) return false;
        UICountSlider* slider = box->_countSlider.Get();
        // Each step's button once, then back to one charm: the five held
        // bound the long steps.
        Arvelin::UIButton* steps[] = {slider->_btn10.Get(), slider->_btn100.Get(), slider->_btnMinus.Get(),
                                      slider->_btnMinus.Get(), slider->_btnMinus.Get(), slider->_btnMinus.Get()};
        // The number of results recorded so far is also the index of the next button. Six results
        // end the phase: two long steps held at five, then four single steps down to one.
        if (stepped.size() == std::size(steps)) {
          Next(now);
          return false;
        }
        // The result of the last press is read before another button is pressed, which keeps each
        // recorded pair matched to one button.
        if (pressedStep) {
          // Records the box's own count beside the text on its slider, such as "4 4", so a label
          // that lags behind the value shows up as an unequal pair.
          stepped.push_back(std::to_string(box->_registCnt) + " " + LabelText(slider->_textCount.Get()));
          pressedStep = false;
        } else if (Tapped(steps[stepped.size()], now)) {
          pressedStep = true;
        }
        return false;
      }
      case 3: {
        waited = "the sell box with a second charm";
        auto* box = market ? market->_tradeInfo.Get() : nullptr;
        if (!box || !Live(box) || !box->_countSlider) return false;
        // Phase 2 leaves the count at one. The plus button is tapped until the box itself holds
        // two, and only then are the total read and the sale sent.
        if (box->_registCnt < 2) {
          Tapped(box->_countSlider->_btnPlus.Get(), now);
          return false;
        }
        total = LabelText(box->_txtCostVal.Get());
        if (Tapped(box->_btnSell.Get(), now)) Next(now);
        return false;
      }
      case 4:
        waited = "the sold charms gone from the bag";
        // Any change in the held count ends the wait. With five held and two sold the count
        // becomes 3, and the test checks that figure itself.
        if (CharmsHeld() == heldBefore) return false;
        heldAfter = CharmsHeld();
        Next(now);
        return false;
      default:
        // The list asked again after the sale comes over HTTPS meanwhile.
        waited = "the market a moment after the sale";
        // Ending as soon as the bag changed could cut the run off before the second list request,
        // which the test counts among the web peer's entries.
        return now > phaseAt + 5.0;
    }
  }
};

// The name of the picture an image shows, empty for none.
std::string SpriteOf(const engine::Image* image) {
  const engine::Sprite* sprite = image ? image->sprite() : nullptr;
  return sprite ? sprite->name() : std::string();
}

// The same test as ShownMarket for a window of any type: open in the manager and shown, or null.
// The roads below use the null result to mean that the window has yet to appear or has closed.
template <class T>
T* ShownExpeditionWindow() {
  auto* w = UIManager::GetWindow<T>();
  return w && UIManager::HasOpenWindow<T>() && w->IsShow() ? w : nullptr;
}

// Plays one ship from the menu to its reward. Two tests share it: with sentBefore unset it passes
// through dispatch and crew choice, and with it set it goes from the card directly to the wait for
// collection.
struct ExpeditionDispatchRoad : vorn::e2e::RoadPhases {
  bool sentBefore = false;  // the ship sailed before the login: no dispatch, straight to its collection
  std::string shipName;
  std::string cardSea, detailSea;  // the backgrounds of the ship's card and details
  std::vector<uint64_t> crew;
  bool sailed = false, collected = false;
  std::vector<std::string> rewards;

  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* panel = ShownExpeditionWindow<UIPanel_ExpeditionMain>();
    UIEntry_ExpeditionShipInfo* info = panel ? panel->_shipInfoView.Get() : nullptr;
    switch (phase) {
      case 0: {
        waited = "the expedition panel from the field menu";
        // There is no call to Next here: the helper receives the road and whether the panel is up,
        // and moves the phase on itself.
        vorn::e2e::OpenFromMenu(*this, Menu::Expedition, panel != nullptr, now);
        return false;
      }
      case 1: {
        waited = "the day's ship on its card";
        if (!panel || !panel->ShipCardScrollRect()) return false;
        // Takes the first live card and then leaves the loop, whether or not the tap was accepted.
        // Its name and picture are read before the tap, while the card is still on screen.
        for (const auto& s : panel->ShipCardScrollRect()->ViewItemList())
          if (auto* card = dynamic_cast<UISlot_ExpeditionShipCard*>(s.Get()); card && Live(card)) {
            shipName = LabelText(card->_txtCardName.Get());
            cardSea = SpriteOf(card->_imgBG.Get());
            if (Tapped(card->BtnSelect().Get(), now)) {
              Next(now);
              // This has to follow Next, which also moves the phase. Set before it, the 4 would be
              // carried on to 5 and the collection button would never be tapped.
              if (sentBefore) phase = 4;
            }
            break;
          }
        return false;
      }
      case 2:
        waited = "the ship details' dispatch button";
        if (!info || !Live(info->_btnDispatch.Get())) return false;
        detailSea = SpriteOf(info->_imgBG.Get());
        if (Tapped(info->_btnDispatch.Get(), now)) Next(now);
        return false;
      case 3: {
        waited = "a crew chosen and sent";
        auto* select = ShownExpeditionWindow<UIPopup_ExpeditionSelect>();
        if (!select) return false;
        // An empty selection means that auto organise has not taken effect yet, so its button is
        // tried again. Dispatch is tapped only in a call that already finds a crew.
        if (select->SelectCharUids().empty()) {
          Tapped(select->_btnAutoOrganize.Get(), now);
          return false;
        }
        // The crew is copied while the popup is open, so that the test can compare it with the ids
        // in the dispatch the server received.
        crew = select->SelectCharUids();
        if (Tapped(select->_btnDispatch.Get(), now)) Next(now);
        return false;
      }
      case 4: {
        waited = "the ship under way, then home";
        DataManager* dm = DataManager::inst();
        // The model's entry for slot 1 is the proof that the ship sailed. It must be seen before
        // the collection, which removes it.
        if (!dm || !info || !dm->ExpeditionData().DispatchShipDatas().ContainsKey(1)) return false;
        sailed = true;
        // The label is compared as a text key. The same button offers paid instant completion
        // while the ship is under way, so tapping before the label changes would ask for that
        // instead of collecting.
        if (LabelText(info->_txtComplete.Get()) != "UI_EXPEDITION_RECEIVE_BUTTON") return false;
        if (Tapped(info->_btnComplete.Get(), now)) Next(now);
        return false;
      }
      default: {
        waited = "the ship's result popup";
        auto* result = ShownExpeditionWindow<UIPopup_ExpeditionReward>();
        if (!result || !result->_rewardInfo || !result->_rewardInfo->_rewardItems) return false;
        // The popup may be up before its cells are filled, so the list is rebuilt on each call and
        // the road ends on the first call that finds a reward. Two of item 2201 are written
        // "2201x2".
        rewards.clear();
        for (const auto& s : result->_rewardInfo->_rewardItems->ViewItemList())
          if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(s.Get()); cell && Live(cell) && cell->ItemData())
            rewards.push_back(std::to_string(cell->ItemData()->Index()) + "x" + std::to_string(cell->ItemData()->StackCount()));
        DataManager* dm = DataManager::inst();
        // Read in the same call as the rewards, so the value that stays is the one from the moment
        // the popup had something to show.
        collected = dm && !dm->ExpeditionData().DispatchShipDatas().ContainsKey(1);
        return !rewards.empty();
      }
    }
  }
};

TEST(e2e_field, AShipSailsWithTheCrewAutoOrganisedAndIsCollectedWhenItsVoyageEnds) {
  ExpeditionDispatchRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  // A failure can come from the run or from the phases, so both texts must be empty. The message
  // adds the phase and what it was waiting for, then the peers' record and the log.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(road.shipName, "SHIP_60");
  // The sea behind the ship: its sheet's list picture on the card, its full one in the details.
  EXPECT_EQ(road.cardSea, "SPR_Expedition_Sea_01_List");
  EXPECT_EQ(road.detailSea, "SPR_Expedition_Sea_01_BG");
  // This must be fatal: the lambda-free loop below reads crew[0] when it compares the ids sent,
  // and that needs a crew of at least one.
  ASSERT_EQ(road.crew.size(), 1u) << "a ship without conditions takes one hero";
  EXPECT_TRUE(road.sailed);
  EXPECT_EQ(road.rewards, (std::vector<std::string>{"2201x2"}));
  EXPECT_TRUE(road.collected) << "the slot left the model";

  // The game server heard the dispatch of ship 60 with that crew, then the collection of its slot.
  std::vector<std::string> heard;
  // Frames are read in the order they were recorded. One that does not decode adds no line, so the
  // comparison at the end fails for a malformed request as well as for a missing or repeated one.
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionDispatch))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionDispatch>(f.payload); r && r->TableKey)
        heard.push_back("dispatch " + std::to_string(r->TableKey->GroupIdx) + " crew " +
                        (r->CharUids.size() == 1 && r->CharUids[0] == road.crew[0] ? "chosen" : "other"));
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionComplete))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionComplete>(f.payload))
        for (int8_t slot : r->Slots) heard.push_back("collect " + std::to_string(slot));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"dispatch 60 crew chosen", "collect 1"}));
}

// The lobby's add button buys the day's next voyage at its slot's price:
// the cost popup's yes sends the purchase and the count shows the bought
// one; the slot after it costs more than the family holds, which the
// player is told, and nothing more is sent.
TEST(e2e_field, TheLobbysAddButtonBuysTheNextVoyageAndOneThePurseCannotPayIsRefusedUnsent) {
  using Menu = runmain::eMenuButton;
  // One test alone uses this sequence, so the phases sit in a lambda over a plain road, and the
  // texts it reads are local variables captured by reference.
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string countBefore, countAfter, said;
  const auto step = [&](double now) {
    auto* panel = ShownExpeditionWindow<UIPanel_ExpeditionMain>();
    UIEntry_ExpeditionLobby* lobby = panel ? panel->_lobbyView.Get() : nullptr;
    auto* cost = ShownExpeditionWindow<UIPopup_Common_Cost>();
    DataManager* dm = DataManager::inst();
    switch (road.phase) {
      case 0:
        road.waited = "the expedition panel from the field menu";
        vorn::e2e::OpenFromMenu(road, Menu::Expedition, panel != nullptr, now);
        return false;
      case 1:
      // Asking a price happens twice with the same steps. Only the expected purse, the expected
      // count and the variable that receives the label differ between the two rounds.
      case 3: {
        const bool first = road.phase == 1;
        road.waited = first ? "the next voyage's price asked" : "the bought voyage counted and the next one's price asked";
        // The phase moves on when the popup is seen, not when the button was tapped, so a tap that
        // brought up nothing is simply tried again.
        if (cost) {
          road.Next(now);
          return false;
        }
        // The purse must read 500 before the first purchase and 200 after it, which makes the
        // first price 300. In the second round this holds the road until the payment has reached
        // the model.
        if (!lobby || !Live(lobby) || !dm || dm->GetCurrencyCount(eNetCurrencyType::VIS) != (first ? 500 : 200))
          return false;
        // The purse and the ticket count are checked separately, so the label is read only after
        // both have changed; otherwise it could still say "3/3".
        if (!first && dm->ExpeditionData().TotalTicketCnt() != 4) return false;
        (first ? countBefore : countAfter) = LabelText(lobby->_txtDispatchCnt.Get());
        road.Tapped(lobby->_btnDispatchAddCnt.Get(), now);
        return false;
      }
      case 2:
      case 4:
        road.waited = "the price paid";
        // A closed popup is what ends this phase, in the refused round as well: the yes button
        // closes it there too, and the shortfall message is looked for next.
        if (!cost) road.Next(now);
        else road.Tapped(cost->BtnEnter(), now);
        return false;
      case 5: {
        road.waited = "the shortfall told";
        auto* strip = UIManager::GetWindow<UISystem_MessagePanel>();
        // An absent panel is treated like an empty message, and both mean waiting longer. The
        // exact wording is left to the comparison after the run.
        said = strip ? strip->LastText() : "";
        if (said.empty()) return false;
        road.Next(now);
        return false;
      }
      default:
        road.waited = "a moment after the refusal";
        // Two more seconds give a second purchase request time to appear in the recorded frames,
        // so the count of one below also covers what follows the refusal.
        return now > road.phaseAt + 2;
    }
  };
  std::string failure;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayPhases("expedition-ticket", VORN_CLIENT_CONTENT, road, step, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(countBefore, "3/3");
  EXPECT_EQ(countAfter, "4/4");
  // The expected text is built from the same key and currency name through the localiser, so the
  // check does not hold a copy of the wording.
  EXPECT_EQ(said, TableManager::GetLocalizeString("MSG_CASH_SHOP_SHORTAGE_FAIL",
                                                  {runtime::FormatArg(Extensions::ToLocalizeString(eNetCurrencyType::VIS))}));
  size_t buys = 0;
  // Each comparison adds 0 or 1, which counts the purchase frames whether or not their payload can
  // be decoded.
  for (const auto& f : run.gameFrames)
    buys += f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionTicketBuy);
  EXPECT_EQ(buys, 1u) << run.peers;
}

// A ship sent before the login and home since, as the game server's
// expedition push after the map load tells: the panel offers its collection
// at once, with its crew still aboard, and the collection gives its result.
TEST(e2e_field, AShipTheServersPushHoldsHomeIsCollectedWithoutADispatch) {
  ExpeditionDispatchRoad road;
  // Skips the dispatch and crew phases, whose buttons this ship has no use for: it is already in
  // slot 1 when the panel opens.
  road.sentBefore = true;
  road.waited = "the field";
  std::string failure;
  std::vector<uint64_t> crewAboard;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition-home", VORN_CLIENT_CONTENT, road,
      [&](double now) {
        // Looked up before the road's own step in each call, because the collection removes slot 1
        // and the crew with it. The first crew found is kept.
        if (DataManager* dm = DataManager::inst(); dm && crewAboard.empty())
          if (std::shared_ptr<cExpeditionData::cDispatchData> d;
              dm->ExpeditionData().DispatchShipDatas().TryGetValue(1, d) && d)
            crewAboard = d->crewCharUids;
        return road.Step(now);
      },
      failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(road.shipName, "SHIP_60");
  EXPECT_TRUE(road.sailed);
  EXPECT_EQ(crewAboard, (std::vector<uint64_t>{7000002})) << "the pushed crew";
  EXPECT_EQ(road.rewards, (std::vector<std::string>{"2201x2"}));
  EXPECT_TRUE(road.collected) << "the slot left the model";
  std::vector<std::string> heard;
  for (const auto& f : run.gameFrames) {
    // A dispatch is noted by its packet id alone, without decoding, so even a malformed one would
    // spoil the expected list, which holds just the collection.
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionDispatch)) heard.push_back("dispatch");
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionComplete))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionComplete>(f.payload))
        for (int8_t slot : r->Slots) heard.push_back("collect " + std::to_string(slot));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"collect 1"}));
}

// Two ships sent one after the other from the lobby, both home, then the
// lobby's collect-all: one request for both slots and the several ships'
// result popup, its total tab summing what each brought.
struct ExpeditionFleetRoad : vorn::e2e::RoadPhases {
  std::vector<std::string> sent;  // the ships' names, in the order sent
  std::vector<std::string> totals, tabs;
  bool collected = false;

  // The lobby's card of a ship not sent yet, or null.
  UISlot_ExpeditionShipCard* UnsentCard(UIPanel_ExpeditionMain* panel) const {
    if (!panel || !panel->ShipCardScrollRect()) return nullptr;
    // Goes through the live cards in the list's order and returns the first whose name is not
    // among those sent. With nothing sent that is the first card; after SHIP_60 it is the next
    // other name.
    for (const auto& s : panel->ShipCardScrollRect()->ViewItemList())
      if (auto* card = dynamic_cast<UISlot_ExpeditionShipCard*>(s.Get()); card && Live(card)) {
        const std::string name = LabelText(card->_txtCardName.Get());
        if (std::find(sent.begin(), sent.end(), name) == sent.end()) return card;
      }
    return nullptr;
  }

  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* panel = ShownExpeditionWindow<UIPanel_ExpeditionMain>();
    UIEntry_ExpeditionShipInfo* info = panel ? panel->_shipInfoView.Get() : nullptr;
    UIEntry_ExpeditionLobby* lobby = panel ? panel->_lobbyView.Get() : nullptr;
    // The lobby counts as showing only when the ship details are not, so a lobby that stays live
    // behind the details does not let a phase run early.
    const bool inLobby = lobby && Live(lobby) && !(info && Live(info));
    switch (phase) {
      case 0: {
        waited = "the expedition panel from the field menu";
        vorn::e2e::OpenFromMenu(*this, Menu::Expedition, panel != nullptr, now);
        return false;
      }
      case 1:
      // Phases 1 to 4 send the first ship and 5 to 8 repeat them for the second. UnsentCard and
      // the slot number in the last of the four tell the rounds apart.
      case 5: {
        waited = "a ship not sent yet on its card in the lobby";
        if (!inLobby) return false;
        auto* card = UnsentCard(panel);
        if (!card) return false;
        // The name is copied before the tap and added to the sent list only once the tap is
        // accepted; added earlier, a failed tap would make UnsentCard pass over this ship.
        const std::string name = LabelText(card->_txtCardName.Get());
        if (Tapped(card->BtnSelect().Get(), now)) {
          sent.push_back(name);
          Next(now);
        }
        return false;
      }
      case 2:
      case 6:
        waited = "the ship details' dispatch button";
        if (!info || !Live(info->_btnDispatch.Get())) return false;
        if (Tapped(info->_btnDispatch.Get(), now)) Next(now);
        return false;
      case 3:
      case 7: {
        waited = "a crew chosen and sent";
        auto* select = ShownExpeditionWindow<UIPopup_ExpeditionSelect>();
        if (!select) return false;
        if (select->SelectCharUids().empty()) {
          Tapped(select->_btnAutoOrganize.Get(), now);
          return false;
        }
        if (Tapped(select->_btnDispatch.Get(), now)) Next(now);
        return false;
      }
      case 4:
      case 8: {
        waited = "the ship under way, then back to the lobby";
        DataManager* dm = DataManager::inst();
        // The first ship is expected in slot 1 and the second in slot 2, so the second round
        // cannot be satisfied by the entry the first one left.
        const int8_t slot = phase == 4 ? 1 : 2;
        // Both signs are needed before going back: the model holds the voyage, and the crew popup
        // has closed and no longer covers the panel.
        if (!dm || !dm->ExpeditionData().DispatchShipDatas().ContainsKey(slot) || ShownExpeditionWindow<UIPopup_ExpeditionSelect>())
          return false;
        if (inLobby) {
          Next(now);
          return false;
        }
        Tapped(panel->_btnBack.Get(), now);
        return false;
      }
      case 9: {
        waited = "both ships' cards reading their voyage complete";
        // The picture that covers the collect-all button must exist and be switched off before the
        // cards are counted, so the button is not tapped while it is still covered.
        if (!inLobby || !panel->ShipCardScrollRect() || !lobby->_imgReceiveBtnBlind || lobby->_imgReceiveBtnBlind->enabled())
          return false;
        size_t home = 0;
        for (const auto& s : panel->ShipCardScrollRect()->ViewItemList())
          if (auto* card = dynamic_cast<UISlot_ExpeditionShipCard*>(s.Get()); card && Live(card))
            if (LabelText(card->_txtDispatchNotice.Get()) == "UI_EXPEDITION_COMPLETION") ++home;
        // Waiting for two finished cards matters for the result: collecting after the first one
        // came home could send a request with a single slot, where the test expects both in one.
        if (home < 2) return false;
        if (Tapped(lobby->_btnAllReceive.Get(), now)) Next(now);
        return false;
      }
      default: {
        waited = "the several ships' result popup with its total";
        auto* result = ShownExpeditionWindow<UIPopup_ExpeditionRewards>();
        if (!result || !result->_rewardItems) return false;
        totals.clear();
        for (const auto& s : result->_rewardItems->ViewItemList())
          if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(s.Get()); cell && Live(cell) && cell->ItemData())
            totals.push_back(std::to_string(cell->ItemData()->Index()) + "x" + std::to_string(cell->ItemData()->StackCount()));
        tabs.clear();
        // Tabs that are not live are left out, so the count reflects what the player sees: with
        // two ships, the total tab and two more make three.
        for (const auto& tap : result->_tglTaps)
          if (tap && Live(tap.Get())) tabs.push_back(LabelText(tap->_txtTapName.Get()));
        DataManager* dm = DataManager::inst();
        collected = dm && !dm->ExpeditionData().DispatchShipDatas().ContainsKey(1) &&
                    !dm->ExpeditionData().DispatchShipDatas().ContainsKey(2);
        return !totals.empty();
      }
    }
  }
};

TEST(e2e_field, TwoShipsHomeAreCollectedTogetherAndTheResultTotalsWhatBothBrought) {
  ExpeditionFleetRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition-fleet", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(road.sent, (std::vector<std::string>{"SHIP_60", "SHIP_61"}));
  // The total tab gives one stack per item, so the charms of both ships appear as a single
  // "2201x5" and not as two entries.
  EXPECT_EQ(road.totals, (std::vector<std::string>{"2201x5", "2202x1"}));
  EXPECT_EQ(road.tabs.size(), 3u) << "the total tab and one per ship";
  EXPECT_TRUE(road.collected) << "both slots left the model";

  // The game server heard one collection naming both slots.
  std::vector<std::vector<int>> collections;
  // Each request gives its own inner list. One request for both slots reads {{1, 2}}, while two
  // separate requests would read {{1}, {2}} and fail.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionComplete))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionComplete>(f.payload))
        collections.emplace_back(r->Slots.begin(), r->Slots.end());
  EXPECT_EQ(collections, (std::vector<std::vector<int>>{{1, 2}}));
}

// A ship that takes only with a fighter aboard: its details name the
// condition with the job's icon, the condition's hero list shows the
// fighters, the heroes the family owns first; auto organise picks the owned
// fighter; under way, the ship is called back after a confirmation and
// stands ready to sail again; sent once more, it is finished at once at the
// price confirmed and offers its collection.
// The heroes a condition's list shows, by table index, in order.
std::vector<int64_t> Listed(UIPopup_Common_UISlot& list) {
  std::vector<int64_t> out;
  // Reads what the list was set up with instead of its visible cells, so the result does not
  // depend on scrolling. Entries without a hero are skipped. The list pointer is not checked here;
  // callers must do that first.
  for (const auto& s : list._expeditionChar->ItemSetupArgList())
    if (!s.empty())
      if (std::shared_ptr<cCharacterData> hero; s[0].TryGet(hero) && hero) out.push_back(hero->TableIndex());
  return out;
}

// Reads the three conditions and their hero lists in phase 2, then sends the ship, recalls it,
// sends it again and finishes it at once. Two tests use it; with listsOnly set, the road ends
// before the first dispatch. Phases 4 and 8 share the crew popup's code.
struct ExpeditionConditionRoad : vorn::e2e::RoadPhases {
  struct Condition {
    std::string name, icon, listTitle;
    std::vector<int64_t> listed;  // the condition list's heroes, in order
  };
  std::array<Condition, 3> conditions;  // the ship's three slots, each read from its list
  // Adds a flag to the shared condition fields so that the list is read once. Only its title and
  // heroes are filled in; the name and icon stay empty.
  struct : Condition {
    bool read = false;
  } crewList;  // the crew popup's list of the first slot
  size_t slot = 0;
  // Splits the work on a slot in two: while false, its list is opened and read; once true, the
  // list is closed and the next slot begins.
  bool slotRead = false;
  bool listsOnly = false;  // ends once the three lists are read
  std::vector<int64_t> crew;    // the crew's heroes, by table index
  bool sailed = false, back = false, finished = false;

  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* panel = ShownExpeditionWindow<UIPanel_ExpeditionMain>();
    UIEntry_ExpeditionShipInfo* info = panel ? panel->_shipInfoView.Get() : nullptr;
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0: {
        waited = "the expedition panel from the field menu";
        vorn::e2e::OpenFromMenu(*this, Menu::Expedition, panel != nullptr, now);
        return false;
      }
      case 1:
        waited = "the day's ship on its card";
        if (!panel || !panel->ShipCardScrollRect()) return false;
        for (const auto& s : panel->ShipCardScrollRect()->ViewItemList())
          if (auto* card = dynamic_cast<UISlot_ExpeditionShipCard*>(s.Get()); card && Live(card)) {
            if (Tapped(card->BtnSelect().Get(), now)) Next(now);
            break;
          }
        return false;
      case 2: {
        waited = "condition " + std::to_string(slot) + " and its hero list";
        if (!info || !Live(info->_txtConditionName[slot].Get())) return false;
        auto* list = ShownExpeditionWindow<UIPopup_Common_UISlot>();
        // The open list must be gone before slot moves on. If it were still showing, the next slot
        // would find a list already open and record the previous condition's heroes as its own.
        if (slotRead) {  // this slot's list closed, then the next slot
          if (list) {
            Tapped(list->_btnClose.Get(), now);
            return false;
          }
          slotRead = false;
          // After the third slot the index is 3, past the end of the arrays, but the phase changes
          // in the same statement and does not come back here.
          if (++slot == conditions.size()) Next(now);
          return false;
        }
        Condition& c = conditions[slot];
        c.name = LabelText(info->_txtConditionName[slot].Get());
        const engine::Sprite* sprite = info->_imgConditionMark[slot] ? info->_imgConditionMark[slot]->sprite() : nullptr;
        c.icon = sprite ? sprite->name() : "";
        // Opening and reading take separate calls: this one taps the condition's button, and a
        // later one that finds the popup goes on to read it.
        if (!list) {
          Tapped(info->_btnConditionMenu[slot].Get(), now);
          return false;
        }
        if (!list->_expeditionChar) return false;
        c.listed = Listed(*list);
        c.listTitle = LabelText(list->_txtTitle.Get());
        // A popup whose list has no heroes yet leaves the flag false, so it is read again on the
        // next call. A condition that matched no hero would therefore stall here and be named in
        // the failure message.
        slotRead = !c.listed.empty();
        return false;
      }
      case 3:
        // Phase 3 is reached only when the third list has been read and closed, so the keyword
        // test can stop here with all three conditions recorded and nothing sent.
        if (listsOnly) return true;
        waited = "the hero list closed and the dispatch button";
        if (ShownExpeditionWindow<UIPopup_Common_UISlot>()) {
          Tapped(UIManager::GetWindow<UIPopup_Common_UISlot>()->_btnClose.Get(), now);
          return false;
        }
        if (info && Live(info->_btnDispatch.Get()) && Tapped(info->_btnDispatch.Get(), now)) Next(now);
        return false;
      case 4:
      case 8: {
        waited = "the crew auto organised by the condition and sent";
        auto* select = ShownExpeditionWindow<UIPopup_ExpeditionSelect>();
        if (!select) return false;
        // The crew popup lists its first condition's heroes too, first time round.
        if (phase == 4 && !crewList.read) {
          waited = "the crew popup's list of its first condition";
          auto* list = ShownExpeditionWindow<UIPopup_Common_UISlot>();
          if (!list) {
            Tapped(select->_btnConditionMenu[0].Get(), now);
            return false;
          }
          if (!list->_expeditionChar) return false;
          crewList.listed = Listed(*list);
          crewList.listTitle = LabelText(list->_txtTitle.Get());
          crewList.read = !crewList.listed.empty();
          return false;
        }
        // The list opened from the crew popup is closed before auto organise is tried, so the taps
        // that follow go to the crew popup and not to the list over it.
        if (auto* list = ShownExpeditionWindow<UIPopup_Common_UISlot>()) {
          Tapped(list->_btnClose.Get(), now);
          return false;
        }
        if (select->SelectCharUids().empty()) {
          Tapped(select->_btnAutoOrganize.Get(), now);
          return false;
        }
        // Rebuilt on each call, and again for the second dispatch, so the test sees the last crew
        // sent. Ids are turned into table indexes through the owned heroes; an id that is not
        // owned adds nothing.
        crew.clear();
        for (uint64_t uid : select->SelectCharUids())
          if (auto hero = dm ? dm->GetHaveCharacterData(uid) : nullptr) crew.push_back(hero->TableIndex());
        if (Tapped(select->_btnDispatch.Get(), now)) Next(now);
        return false;
      }
      case 5: {
        waited = "the ship under way and its recall confirmed";
        if (!dm || !info || !dm->ExpeditionData().DispatchShipDatas().ContainsKey(1)) return false;
        sailed = true;
        // The open dialog is handled before the recall button. The first calls tap recall, a later
        // one finds the dialog and confirms it, and the phase ends on that confirmation.
        if (auto* dialog = ShownExpeditionWindow<UIPopup_Common>()) {
          if (Tapped(dialog->BtnConfirm(), now)) Next(now);
          return false;
        }
        Tapped(info->_btnReturn.Get(), now);
        return false;
      }
      case 6:
        waited = "the recalled ship ready to sail again";
        // The slot leaving the model shows that the recall went through. The buttons are then
        // checked as well, since phase 7 needs the dispatch button back on screen.
        if (!dm || !info || dm->ExpeditionData().DispatchShipDatas().ContainsKey(1)) return false;
        back = Live(info->_btnDispatch.Get()) && !Live(info->_btnReturn.Get());
        if (back) Next(now);
        return false;
      case 7:
        waited = "the dispatch button once more";
        if (info && Tapped(info->_btnDispatch.Get(), now)) Next(now);
        return false;
      case 9: {
        waited = "the second voyage's instant completion, its price confirmed";
        if (!dm || !info || !dm->ExpeditionData().DispatchShipDatas().ContainsKey(1)) return false;
        if (auto* cost = ShownExpeditionWindow<UIPopup_Common_Cost>()) {
          if (Tapped(cost->BtnEnter(), now)) Next(now);
          return false;
        }
        // The label is checked first because this button also collects a ship that is home. It is
        // tapped only while it offers instant completion, which brings up the price popup handled
        // above.
        if (LabelText(info->_txtComplete.Get()) == "UI_POPUP_EXPEDITION_IMMEDIATE_COMPLETION") Tapped(info->_btnComplete.Get(), now);
        return false;
      }
      default:
        waited = "the ship home at once, its collection offered";
        // Both signs must hold together: the button now offers the collection, and recall is no
        // longer possible. The road stops here, so no collection is sent.
        finished = info && LabelText(info->_txtComplete.Get()) == "UI_EXPEDITION_RECEIVE_BUTTON" &&
                   !Live(info->_btnReturn.Get());
        return finished;
    }
  }
};

TEST(e2e_field, AShipWithACompulsoryFighterListsTheFightersTakesTheOwnedOneIsCalledBackAndFinishedAtOnce) {
  ExpeditionConditionRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition-conditions", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  const auto& fighter = road.conditions[0];
  // The crew popup opened its first condition by a different button, so equal titles and heroes
  // show that both ways lead to the same list.
  EXPECT_EQ(road.crewList.listTitle, fighter.listTitle) << "the crew popup lists the same condition";
  EXPECT_EQ(road.crewList.listed, fighter.listed);
  EXPECT_EQ(fighter.name, "EXPEDITION_CONDITION_FIGHTER");
  EXPECT_EQ(fighter.icon, "SPR_Icon_Job_Fighter");
  EXPECT_EQ(fighter.listTitle, "EXPEDITION_CONDITION_FIGHTER");
  // Every fighter of the hero table: the owned knight first, then the rest by index, higher first.
  ASSERT_FALSE(fighter.listed.empty());
  EXPECT_EQ(fighter.listed.front(), 1001);
  // Leaves out the owned hero at the front, whose place does not follow the index order. The fatal
  // check above guarantees that there is a first element to step over.
  std::vector<int64_t> rest(fighter.listed.begin() + 1, fighter.listed.end());
  // Sorted when read backwards means falling when read forwards: a list such as 1009, 1008, 1005
  // passes, and the hero list is printed if it does not.
  EXPECT_TRUE(std::is_sorted(rest.rbegin(), rest.rend())) << ::testing::PrintToString(fighter.listed);
  EXPECT_EQ(std::count(fighter.listed.begin(), fighter.listed.end(), 1002), 0) << "a scout is no fighter";
  // The gender and keyword slots list the heroes of that gender or keyword
  // only, under the expedition's own icons.
  struct Want {
    std::string name, icon;
    std::vector<int64_t> listed;
  };
  const Want others[] = {
      {"EXPEDITION_CONDITION_MALE", "SPR_Icon_Expedition_Male", {1001, 1008}},
      {"EXPEDITION_CONDITION_MELEE", "SPR_Icon_Expedition_Melee", {1001}},
  };
  for (size_t i = 0; i < std::size(others); ++i) {
    // Slot 0 is the fighter condition checked above, so the two entries here belong to slots 1 and
    // 2.
    const auto& got = road.conditions[i + 1];
    EXPECT_EQ(got.name, others[i].name);
    EXPECT_EQ(got.icon, others[i].icon);
    EXPECT_EQ(got.listTitle, others[i].name);
    EXPECT_EQ(got.listed, others[i].listed) << others[i].name;
  }
  EXPECT_EQ(road.crew, (std::vector<int64_t>{1001})) << "the owned male melee fighter covers the conditions";
  EXPECT_TRUE(road.sailed);
  EXPECT_TRUE(road.back) << "the recalled ship offers its dispatch again";
  EXPECT_TRUE(road.finished) << "the instantly completed ship offers its collection";

  // The game server heard the dispatch of ship 62, its recall from slot 1,
  // the second dispatch and its instant completion.
  std::vector<std::string> heard;
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionDispatch))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionDispatch>(f.payload); r && r->TableKey)
        heard.push_back("dispatch " + std::to_string(r->TableKey->GroupIdx));
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionDispatchCancel))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionDispatchCancel>(f.payload))
        heard.push_back("recall " + std::to_string(r->Slot));
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionInstantComplete))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionInstantComplete>(f.payload))
        heard.push_back("at once " + std::to_string(r->Slot));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"dispatch 62", "recall 1", "dispatch 62", "at once 1"}));
}

// The same ship under its condition group's second key asks for a hero of
// each of three keywords; each slot lists the heroes of its keyword only.
TEST(e2e_field, AShipsKeywordConditionsEachListTheHeroesOfThatKeyword) {
  ExpeditionConditionRoad road;
  // Ends the road after the third list, so the crew and voyage fields keep their starting values
  // and are not checked in this test.
  road.listsOnly = true;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition-keywords", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  struct Want {
    std::string name, icon;
    std::vector<int64_t> listed;
  };
  // The owned knight before the heroes the family lacks.
  const Want wants[] = {
      {"EXPEDITION_CONDITION_VADIDUZADA", "SPR_Icon_Expedition_Vadiduzada", {1001}},
      {"EXPEDITION_CONDITION_PIONEER", "SPR_Icon_Expedition_Pioneer", {1001, 1005}},
      {"EXPEDITION_CONDITION_BIG", "SPR_Icon_Expedition_Big", {1008}},
  };
  // Each list is compared whole and in order, so a hero without the keyword, a missing one or an
  // owned hero placed later would each fail.
  for (size_t i = 0; i < std::size(wants); ++i) {
    const auto& got = road.conditions[i];
    EXPECT_EQ(got.name, wants[i].name);
    EXPECT_EQ(got.icon, wants[i].icon);
    EXPECT_EQ(got.listTitle, wants[i].name);
    EXPECT_EQ(got.listed, wants[i].listed) << wants[i].name;
  }
}

TEST(e2e_field, TheExpeditionMarketSellsAHeldStackAtTheDaysPriceAndAsksForTheListAgain) {
  ExpeditionMarketRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "expedition-market", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  // Held charms first (150 of a 150 reference: 100 %), then the dust below
  // its reference and the material above it, each rate in its trend's colour.
  EXPECT_EQ(road.names, (std::vector<std::string>{"ITEM_NAME_2201", "ITEM_NAME_2202", "ITEM_NAME_2301"}));
  EXPECT_EQ(road.rates, (std::vector<std::string>{"100%-", "80%\u25BC", "150%\u25B2"}));
  // The colours follow the order of the rates above: the second constant for a price at its
  // reference, the first for one below it and the third for one above it.
  EXPECT_EQ(road.rateColours, (std::vector<engine::Color>{UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO2(),
                                                          UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO1(),
                                                          UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO3()}));
  EXPECT_NE(UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO1(), UISettings::COLOR_EXPEDITION_TRADEITEM_PRICEPRO3())
      << "the content tells the trends apart";
  // Two charms at the listed price of 150 each.
  EXPECT_EQ(road.total, "300");
  // Each entry is the box's count and then the slider's text. The two long steps stay at five, and
  // four single steps then lead down to one.
  EXPECT_EQ(road.stepped, (std::vector<std::string>{"5 5", "5 5", "4 4", "3 3", "2 2", "1 1"}))
      << "ten and a hundred more stop at the five held";
  EXPECT_EQ(road.heldBefore, 5);
  EXPECT_EQ(road.heldAfter, 3);

  // The game server heard one sale at the listed price; the web API was
  // asked for the list at the opening and again after the sale.
  std::vector<std::string> sales;
  // A line is written for each item within a request, so a sale split over two requests, or one
  // with another stack in it, would give a second line.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::ExpeditionMarketSell))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_ExpeditionMarketSell>(f.payload))
        for (const auto& info : r->ItemInfos)
          sales.push_back(std::to_string(info->ItemUid) + " x" + std::to_string(info->SellCount) + " at " +
                          std::to_string(info->SellCost));
  EXPECT_EQ(sales, (std::vector<std::string>{"8000006 x2 at 150"}));
  size_t lists = 0;
  // One pass does two checks: it counts the web peer's list requests, and it reports any refusal
  // from either peer as a failure without stopping, so several refusals are listed together.
  for (const auto& e : run.peerEntries) {
    if (e.server == "web" && e.request == "ExpeditionMarketList") ++lists;
    if (e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.server << "/" << e.request << ": " << e.outcome;
  }
  // At least two are required, one for the opening and one after the sale; further requests do not
  // fail the test.
  EXPECT_GE(lists, 2u) << run.peers;
}

}  // namespace
