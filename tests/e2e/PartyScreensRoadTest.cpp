// The party screens in the booted client on the field, against the game
// peer's party model: the hero team's party button opens the party list, which lists the
// field's party from the server; the player creates a party of their own
// from it, the list closes, and the same button then opens the party window
// on the new party's member card (the strip's party settings button).
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/party/UIPopup_PartyList.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using vorn::e2e::Tap;

template <class T>
T* OpenWindowOf() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

TEST(e2e_field, ThePartyListShowsTheFieldsPartyAndCreatesTheOwnThenThePartyWindowShowsIt) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-party-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  std::vector<uint64_t> listed;
  std::string cardName;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  // Without a party the team strip shows its party button, with one its party settings button.
  auto partyButton = []() -> engine::Component* {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!hud || !hud->_charGroupUI) return nullptr;
    auto* plain = hud->_charGroupUI->_btnParty.Get();
    if (plain && plain->gameObject()->activeInHierarchy()) return plain;
    return hud->_charGroupUI->_btnPartySetting.Get();
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {  // the field standing: the party button of the hero team
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !dm)
          return false;
        waited = "the party list";
        if (OpenWindowOf<VORN::UIPopup_PartyList>()) {
          next(now);
        } else {
          tap(partyButton(), now);
        }
        return false;
      }
      case 1: {  // the server's party listed, then create
        auto* list = OpenWindowOf<VORN::UIPopup_PartyList>();
        waited = "the listed party";
        if (!list || !list->_partyList) return false;
        listed.clear();
        for (const auto& p : list->_partyList->Parties()) listed.push_back(p->PartyId);
        if (listed.empty()) return false;
        if (tap(list->_btnCreate.Get(), now)) next(now);
        return false;
      }
      case 2: {  // the settings entry's confirm makes the party
        auto* list = OpenWindowOf<VORN::UIPopup_PartyList>();
        waited = "the party made and the list closed";
        if (dm && dm->PartyData().HasParty() && !list) {
          next(now);
          return false;
        }
        if (list && list->_partySetting && list->_partySetting->gameObject()->activeInHierarchy() &&
            list->_partySetting->_btnConfirm->interactable())
          tap(list->_partySetting->_btnConfirm.Get(), now);
        return false;
      }
      case 3: {  // the same button now opens the party window
        auto* party = OpenWindowOf<VORN::UIPopup_PartyMain>();
        waited = "the party window's member card";
        if (!party) {
          tap(partyButton(), now);
          return false;
        }
        auto* info = party->_partyInfo.Get();
        if (!info || info->_userSlots.empty() || !info->_userSlots[0]->gameObject()->activeInHierarchy()) return false;
        cardName = info->_userSlots[0]->_txtFamilyName->text();
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("party"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 4)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(listed, std::vector<uint64_t>{61});
  EXPECT_EQ(cardName, "Harrow");

  // What the game server heard: the list entered and read for the field, then one normal party for it.
  // The list and the new party are the party model's, not scripted.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "PartyListEnterOut" || e.request == "PartyList" || e.request == "PartyCreate")) {
      heard.push_back(e.request + " " + e.fields);
      if (e.request != "PartyListEnterOut") EXPECT_EQ(e.outcome.rfind("party;", 0), 0u) << e.outcome;
    }
  ASSERT_GE(heard.size(), 3u) << run.peers;
  EXPECT_EQ(heard[0].rfind("PartyListEnterOut", 0), 0u) << heard[0];
  EXPECT_NE(heard[0].find("100"), std::string::npos) << heard[0];
  EXPECT_EQ(heard[1].rfind("PartyList ", 0), 0u) << heard[1];
  const auto create = std::find_if(heard.begin(), heard.end(), [](const std::string& h) { return h.rfind("PartyCreate", 0) == 0; });
  ASSERT_NE(create, heard.end()) << run.peers;
  EXPECT_NE(create->find("NORMAL"), std::string::npos) << *create;
  EXPECT_NE(create->find("TerrainIdx: 100"), std::string::npos) << *create;

  // The new party's chat channel entered through the hub, its answer taken.
  EXPECT_TRUE(std::any_of(run.peerEntries.begin(), run.peerEntries.end(),
                          [](const auto& e) { return e.server == "chat" && e.request == "EnterParty"; }))
      << run.peers;
  EXPECT_EQ(run.log.find("chat hub call refused"), std::string::npos) << run.log;
}

}  // namespace
