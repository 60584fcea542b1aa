// The party beside the hero team: who is in sight, the ready and start
// decisions, the member slots' looks, and the ready reports against the
// loopback game server.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/Codec.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "state/models/cPartyData.h"
#include "support/HudFixture.h"
#include "tests/net/NetTestSupport.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"

namespace hudtest {
namespace {

namespace pg = VORN::partygroup;
using VORN::eNetAreaType;

TEST(hud_party_rules, WhoIsInSightAndWhatReadyAndStartDo) {
  const struct {
    pg::SightFacts f;
    bool inSight;
  } sights[] = {
      {{eNetAreaType::ZONE_FIELD, false, 1001, 1001, 2, 2}, true},
      {{eNetAreaType::ZONE_FIELD, false, 1001, 1001, 3, 2}, false},  // same map, another server
      {{eNetAreaType::ZONE_FIELD, false, 1002, 1001, 2, 2}, false},
      {{eNetAreaType::ZONE_FIELD, true, 1002, 1001, 3, 2}, true},    // the own family
      {{eNetAreaType::INSTANCE_PVE, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::INSTANCE_PVP, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::INSTANCE_GVG, false, 1002, 1001, 3, 2}, true},
      {{eNetAreaType::ZONE_CITY, false, 1002, 1001, 3, 2}, false},
  };
  for (const auto& c : sights) EXPECT_EQ(pg::IsInSight(c.f), c.inSight) << static_cast<int>(c.f.area);
  EXPECT_EQ(pg::DecideReady(false, 5, true), pg::eReadyStep::NotCleared);
  EXPECT_EQ(pg::DecideReady(true, 1, true), pg::eReadyStep::SendReady);
  EXPECT_EQ(pg::DecideReady(true, 0, true), pg::eReadyStep::AskTicket);  // tickets in the bag only
  EXPECT_EQ(pg::DecideReady(true, 0, false), pg::eReadyStep::NoTicket);
  EXPECT_EQ(pg::DecideStart(false, true), pg::eStartStep::NotAllReady);
  EXPECT_EQ(pg::DecideStart(true, true), pg::eStartStep::Enter);
  EXPECT_EQ(pg::DecideStart(true, false), pg::eStartStep::AskNotFull);
}

class hud_party : public statetest::Loopback<HudFixture> {
 protected:
  static constexpr uint64_t kOther = 9001;
  void SetUp() override {
    Loopback::SetUp();
    auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_PartyCharacterGroup"));
    ASSERT_NE(asset, nullptr);
    group = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UIEntry_PartyCharacterGroup>();
    ASSERT_TRUE(group && !group->_partyCharacterSlots.empty());
    Tick();
  }
  // A party of the player and one other family; `leader` leads it.
  void MakeParty(uint64_t leader, int32_t otherServer, int64_t otherMap) {
    VORN::NetPacket::sNetPartyInfoT info;
    info.PartyId = 5;
    info.LeaderUid = leader;
    info.Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
    info.Option->Type = VORN::eNetPartyType::INSTANCE;
    auto member = [](uint64_t uid, const char* name, int32_t server, int64_t map, int32_t pawn) {
      auto m = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = name;
      m->FamilyLevel = 12;
      m->ServerId = server;
      m->TerrainIdx = map;
      auto hero = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
      hero->CharIdx = 1;
      hero->ActorId = pawn;
      hero->CurHP = 40;
      hero->MaxHP = 80;
      m->CharacterInfo.push_back(hero);
      auto empty = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
      m->CharacterInfo.push_back(empty);
      return m;
    };
    info.MemberInfos.push_back(member(kFamilyUid, "me", dm->ServerId(), dm->curMapIndex(), 700));
    info.MemberInfos.push_back(member(kOther, "<color=red>x</color>", otherServer, otherMap, 701));
    dm->PartyData().SetupPartyInfo(info);
  }
  size_t ReadyReports(size_t from, std::vector<bool>* values = nullptr) {
    size_t n = 0;
    const auto frames = server.Frames();
    for (size_t i = from; i < frames.size(); ++i) {
      const auto& f = frames[i];
      if (f.pid != static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::NtfyInstanceEnterReady)) continue;
      ++n;
      if (values) {
        const auto sent = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_NtfyInstanceEnterReady>(f.payload);
        values->push_back(sent && sent->Ready);
      }
    }
    return n;
  }
  engine::Ref<VORN::UIEntry_PartyCharacterGroup> group;
};

TEST_F(hud_party, AMembersNotReadyIsReportedOnceAndALeadersOrAPartylessPlayersNever) {
  ASSERT_TRUE(ConnectGame());
  dm->curMapIndexEvent().SetValue(1001);
  const size_t start = server.Frames().size();
  // No party: the completion hears false and nothing goes out.
  std::vector<bool> heard;
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  // The leader: the same.
  MakeParty(kFamilyUid, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  EXPECT_THAT(heard, ::testing::ElementsAre(false, false));
  // A member: one report, not ready.
  MakeParty(kOther, dm->ServerId(), 1001);
  group->SendPkt_DungeonEnterReady(false, [&heard](bool v) { heard.push_back(v); });
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ReadyReports(start) >= 1; }));
  nettest::PumpFor(std::chrono::milliseconds(100));
  std::vector<bool> values;
  EXPECT_EQ(ReadyReports(start, &values), 1u);
  EXPECT_THAT(values, ::testing::ElementsAre(false));
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(hud_party, AMemberOnTheSameMapOfAnotherServerIsShownOutOfSightWithItsNameAsWritten) {
  dm->curMapIndexEvent().SetValue(1001);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  MakeParty(kOther, dm->ServerId() + 1, 1001);
  group->Setup(std::nullopt);
  ASSERT_GE(group->_partyCharacterSlots.size(), 3u);
  VORN::UISlot_PartyCharacterSlot* me = group->_partyCharacterSlots[0].Get();
  VORN::UISlot_PartyCharacterSlot* other = group->_partyCharacterSlots[1].Get();
  EXPECT_TRUE(me->gameObject()->activeSelf());
  EXPECT_TRUE(other->gameObject()->activeSelf());
  EXPECT_FALSE(group->_partyCharacterSlots[2]->gameObject()->activeSelf());
  EXPECT_EQ(other->_txtLevel->text(), "LV.12");
  EXPECT_EQ(other->_txtName->text(), VORN::EscapeRichText("<color=red>x</color>"));
  EXPECT_NE(other->_txtName->text(), "<color=red>x</color>");
  EXPECT_TRUE(other->_partyLeader->activeSelf());
  EXPECT_FALSE(me->_partyLeader->activeSelf());
  // Out of sight: an empty bar of 100, the disabled look; the own family is in sight.
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->maxValue(), 100.0f);
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->value(), 0.0f);
  EXPECT_EQ(other->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_DISABLE());
  EXPECT_EQ(me->_partyCharacterUIs[0]._sldHpBar->value(), 40.0f);
  EXPECT_EQ(me->_partyCharacterUIs[0]._imgFace->color(), VORN::UISettings::COLOR_UI_ENABLE());
  // The empty place and the missing third are hidden.
  EXPECT_FALSE(me->_partyCharacterUIs[1]._panel->activeSelf());
  EXPECT_FALSE(me->_partyCharacterUIs[2]._panel->activeSelf());
  // A status event of the hero fills its bar.
  bus->OnPawnUpdateStatusEvent(700, 10, 80, 0, 0, 40, 0);
  EXPECT_EQ(me->_partyCharacterUIs[0]._sldHpBar->value(), 10.0f);
  // Inside an instance everyone is in sight.
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVE);
  group->RefreshPartySlotUI();
  EXPECT_EQ(other->_partyCharacterUIs[0]._sldHpBar->value(), 40.0f);
}

}  // namespace
}  // namespace hudtest
