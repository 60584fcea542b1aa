// The draw cut scene's track look-ups on a small timeline: exact kind and
// first name, a missing track made unbound at the root, the first unbound
// track without a name, and clips by display name.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "pawns/model/DrawTimelineTracks.h"

namespace {

using engine::ControlTrack;
using engine::SignalTrack;
using VORN::DrawTimelineTracks;

class pawn_draw_timeline : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Engine::Reset();
    director = engine::GameObject::Create("Gacha")->AddComponent<engine::PlayableDirector>();
    first = timeline.CreateTrack<ControlTrack>(nullptr, "Landing");
    first->CreateDefaultClip().displayName = "Gacha_Effect_Landing";
    second = timeline.CreateTrack<ControlTrack>(nullptr, "Landing");
    events = timeline.CreateTrack<SignalTrack>(nullptr, "Event Track");
    director->SetPlayableAsset(&timeline);
  }
  void TearDown() override { engine::Engine::Reset(); }
  engine::TimelineAsset timeline{"DrawTimeline"};
  engine::PlayableDirector* director = nullptr;
  ControlTrack* first = nullptr;
  ControlTrack* second = nullptr;
  SignalTrack* events = nullptr;
};

TEST_F(pawn_draw_timeline, TracksAreFoundByExactKindAndFirstNameOrMadeUnbound) {
  const std::string landing = "Landing", event = "Event Track", stern = "ShipStern";
  EXPECT_EQ(DrawTimelineTracks::FindTrack<ControlTrack>(*director, &landing), first);
  EXPECT_EQ(DrawTimelineTracks::FindTrack<SignalTrack>(*director, &event), events);
  ASSERT_NE(DrawTimelineTracks::FindClip(first, "Gacha_Effect_Landing"), nullptr);
  EXPECT_EQ(DrawTimelineTracks::FindClip(first, "Gacha_Effect"), nullptr) << "exact names only";

  // A missing track: a new empty root track with the default name, unbound.
  const size_t before = timeline.outputTracks().size();
  ControlTrack* made = DrawTimelineTracks::FindTrack<ControlTrack>(*director, &stern);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(timeline.outputTracks().size(), before + 1);
  EXPECT_EQ(made->name(), "Control Track");
  EXPECT_EQ(made->parent(), nullptr);
  EXPECT_EQ(director->GetGenericBinding(made), nullptr);
  EXPECT_EQ(DrawTimelineTracks::FindClip(made, "GachaGradeEffect"), nullptr);

  // No name: the first unbound one; all bound: a new one.
  director->SetGenericBinding(first, director->gameObject());
  EXPECT_EQ(DrawTimelineTracks::FindTrack<ControlTrack>(*director, nullptr), second);
  director->SetGenericBinding(second, director->gameObject());
  director->SetGenericBinding(made, director->gameObject());
  ControlTrack* fresh = DrawTimelineTracks::FindTrack<ControlTrack>(*director, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_NE(fresh, second);
  EXPECT_NE(fresh, made);
  // Clearing a binding of a missing track makes one and leaves it unbound.
  const std::string none = "Nowhere";
  const size_t now = timeline.outputTracks().size();
  DrawTimelineTracks::ClearTrackBinding<SignalTrack>(*director, &none);
  EXPECT_EQ(timeline.outputTracks().size(), now + 1);
  DrawTimelineTracks::ClearTrackBinding<ControlTrack>(*director, &landing);
  EXPECT_EQ(director->GetGenericBinding(first), nullptr);
  EXPECT_EQ(DrawTimelineTracks::CreateAnimationClip(*second).duration, 5.0);
}

}  // namespace
