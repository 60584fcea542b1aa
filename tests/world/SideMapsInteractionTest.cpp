// The interaction button: every 10th frame the world manager takes the
// interaction pawn nearest to the leader as its target and hands the zone's
// list to the field screen, only while that screen is loaded and no world
// loads; a talk starts only with an NPC or a mate as the target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Time.h"
#include "shell/EventManager.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldHud.h"

namespace {

using worldtest::FakePawn;
using worldtest::MakePawn;

struct InteractionButtonHud final : VORN::IWorldHud {
  bool loaded = true;
  std::vector<int> frames;                 // when a list came
  std::vector<std::vector<int32_t>> lists;  // its pawn ids
  bool IsFieldScreenLoaded() override { return loaded; }
  void SetInteractionList(const std::vector<engine::Ref<VORN::BasePawn>>& pawns) override {
    frames.push_back(engine::Time::frameCount());
    std::vector<int32_t> ids;
    for (const auto& p : pawns)
      if (p) ids.push_back(p->GetPawnID());
    lists.push_back(ids);
  }
};

class InteractionButton : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    leader = MakePawn(11, VORN::ePawnType::PLAYER);
    zone->AppearMyPawn(0, leader);
    VORN::SetWorldHud(hud);
  }
  void TearDown() override {
    VORN::SetWorldHud(nullptr);
    WorldTest::TearDown();
  }
  FakePawn* Near(int32_t id, VORN::ePawnType kind, float x) {
    FakePawn* p = MakePawn(id, kind, {x, 0, 0});
    p->interaction = true;
    zone->AddNpcPawn(id, p);
    return p;
  }

  std::shared_ptr<InteractionButtonHud> hud = std::make_shared<InteractionButtonHud>();
  VORN::ZoneWorld* zone = nullptr;
  FakePawn* leader = nullptr;
};

TEST_F(InteractionButton, EveryTenthFrameTheNearestBecomesTheTargetAndTheListGoesToTheScreen) {
  FakePawn* near = Near(-1, VORN::ePawnType::NPC, 1.0f);
  Near(-2, VORN::ePawnType::NPC, 2.0f);
  Tick(35);
  ASSERT_GE(hud->frames.size(), 3u);
  for (size_t i = 0; i < hud->frames.size(); ++i) {
    EXPECT_EQ(hud->frames[i] % 10, 0) << i;
    if (i > 0) { EXPECT_EQ(hud->frames[i] - hud->frames[i - 1], 10) << i; }
  }
  EXPECT_EQ(hud->lists.back(), (std::vector<int32_t>{-1, -2}));
  EXPECT_EQ(wm->TargetPawn(), near);

  // Everyone walks away: the target becomes none at the next check.
  for (int32_t id : {-1, -2}) zone->GetNpcPawn(id)->transform()->SetPosition({50, 0, 0});
  Tick(10);
  EXPECT_EQ(wm->TargetPawn(), nullptr);
  EXPECT_TRUE(hud->lists.back().empty());
}

TEST_F(InteractionButton, WithoutTheFieldScreenOrWhileAWorldLoadsTheTargetStays) {
  hud->loaded = false;
  Near(-1, VORN::ePawnType::NPC, 1.0f);
  Tick(30);
  EXPECT_EQ(wm->TargetPawn(), nullptr) << "no field screen: unchanged";
  EXPECT_TRUE(hud->frames.empty());
  wm->SetInteractionData();
  EXPECT_TRUE(hud->frames.empty()) << "the hand-over itself does nothing without the screen";

  hud->loaded = true;
  Arvelin::WorldControl::isLoadingWorld = true;
  Tick(30);
  EXPECT_EQ(wm->TargetPawn(), nullptr) << "a world loading: no check";
  Arvelin::WorldControl::isLoadingWorld = false;
  Tick(10);
  EXPECT_NE(wm->TargetPawn(), nullptr);
}

// A talk goes to an NPC or a mate only; a monster, pet or gadget as the
// target raises nothing.
TEST_F(InteractionButton, ATalkStartsOnlyWithAnNpcOrAMate) {
  std::vector<VORN::BasePawn*> talked;
  subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cCommonAutoMoveInteraction>(
                     VORN::eEventType::COMMON_AUTOMOVE_INTERACTION)
                     .Subscribe([&talked](const std::shared_ptr<VORN::cCommonAutoMoveInteraction>& e) {
                       talked.push_back(e->_basePawn.Get());
                     }));
  struct sTalkCase {
    VORN::ePawnType kind;
    bool talks;
  };
  const sTalkCase cases[] = {{VORN::ePawnType::MONSTER, false}, {VORN::ePawnType::PET, false},
                             {VORN::ePawnType::GADGET, false},  {VORN::ePawnType::NPC, true},
                             {VORN::ePawnType::MATE, true}};
  int32_t id = -10;
  for (const sTalkCase& c : cases) {
    talked.clear();
    FakePawn* target = Near(--id, c.kind, 1.0f);
    Tick(10);
    ASSERT_EQ(wm->TargetPawn(), target) << static_cast<int>(c.kind);
    wm->OnClikcTalkNpc();
    EXPECT_EQ(talked, c.talks ? std::vector<VORN::BasePawn*>{target} : std::vector<VORN::BasePawn*>{})
        << static_cast<int>(c.kind);
    zone->DisappearNpcPawn(id);
  }
}

}  // namespace
