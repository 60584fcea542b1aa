#pragma once
// The arena screens' bed: the screen bed with the arena table pack, the UTC
// clock inside the pack's first season, the game server and a loopback arena
// server, and the replies the lobby's tests share.
#include <memory>
#include <string>
#include <vector>

#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Ids_generated.h"
#include "state/models/cArenaData.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace screentest {

inline constexpr const char* kArenaLobbyPath = "/ArenaLobbyEnter";
inline constexpr const char* kArenaRankingPath = "/ArenaRankingTop50";

// 2026-03-10 12:00 UTC, inside season 1 of the pack (it ends 2026-03-31 12:00).
inline runtime::DateTime InSeason() { return runtime::DateTime(2026, 3, 10, 12, 0, 0); }

inline VORN::NetPacket::C2ARS::sNetRecv_ArenaLobbyEnterT Standing(uint32_t rankNo, float rate, int32_t point) {
  VORN::NetPacket::C2ARS::sNetRecv_ArenaLobbyEnterT r;
  r.ResultType = VORN::eNetResultType::SUCCESS;
  r.SeasonUid = 1;
  r.RankNo = rankNo;
  r.RankRate = rate;
  r.RankStep = VORN::eNetArenaRankStep::SILVER_2;
  r.RankPoint = point;
  r.Win = 7;
  r.Lose = 3;
  r.Streak = 2;
  return r;
}

class ArenaScreenBed : public ScreenBed {
 protected:
  std::string Pack() const override { return "arena"; }
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("arena-screens"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(InSeason());
    net();
    arena_ = std::make_unique<ArenaServer>(*ca_);
    Advance(1.0f);  // the throttles compare with clocks that started at 0
    // A player past the arena tutorial, whose overlay would cover the lobby.
    dm->SetTutorialState(VORN::Types::eTutorialSaveType::Arena, true);
  }
  void TearDown() override {
    arena_.reset();
    ScreenBed::TearDown();
  }
  ArenaServer& arena() { return *arena_; }
  VORN::cArenaData& Model() { return dm->ArenaData(); }

  // Opens the lobby and lets the lobby entry and the ranking request it sends end.
  VORN::UIPanel_PvPLobby* OpenLobby(engine::AnyArgs args = std::nullopt, size_t lobbyRequests = 1) {
    auto* lobby = Open<VORN::UIPanel_PvPLobby>(std::move(args));
    EXPECT_NE(lobby, nullptr);
    EXPECT_TRUE(arena().WaitRequests(kArenaLobbyPath, lobbyRequests));
    return lobby;
  }
  // A deck saved as the deck screens save it: the game server's yes stores it.
  void SaveDeck(uint8_t slot, std::vector<uint64_t> heroes) {
    using namespace VORN::NetPacket;
    auto deck = std::make_shared<sNetDeckSaveInfoT>();
    deck->Slot = slot;
    for (uint64_t uid : heroes) {
      auto c = std::make_shared<sNetDeckCharInfoT>();
      c->CharUid = uid;
      deck->CharInfo.push_back(c);
    }
    dm->SendPkt_DeckSave(slot, deck, {});
    ASSERT_NE(net().Expect<C2S::sNetSend_DeckSaveT>(uint16_t(C2S::eNetSendPID::DeckSave)), nullptr);
    C2S::sNetRecv_DeckSaveT ok;
    ok.Result = VORN::eNetResultType::SUCCESS;
    net().Reply(uint16_t(C2S::eNetRecvPID::DeckSave), ok);
  }
  void NoRanking() {
    VORN::NetPacket::C2ARS::sNetRecv_ArenaRankingTop50T r;
    r.ResultType = VORN::eNetResultType::SUCCESS;
    arena().Reply(kArenaRankingPath, r);
  }

  static inline vorn::test::KeyAndCert* ca_ = nullptr;
  std::unique_ptr<ArenaServer> arena_;
};

}  // namespace screentest
