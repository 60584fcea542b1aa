// The timeline director: its end and Stop, signals on the crossing frame
// and after a jump, activation ranges, bindings by stream name, the clips it
// hands to animators, audio sources and camera sinks, and its order before
// the animators. Timelines are read from JSON as content ships them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/Time.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/audio/AudioSource.h"

namespace timelinetest {
namespace {

std::vector<std::string>& TimelineLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<std::string> TakeTimelineLog() {
  std::vector<std::string> out;
  out.swap(TimelineLog());
  return out;
}

std::string AtFrame(const std::string& what) { return what + "@" + std::to_string(engine::Time::frameCount()); }

class SignalLog : public engine::Behaviour, public engine::ITimelineSignalReceiver {
  VORN_ENGINE_TYPE(SignalLog, engine::Behaviour)

 public:
  void OnTimelineSignal(engine::PlayableDirector&, const engine::TimelineMarker& m) override {
    TimelineLog().push_back(AtFrame(gameObject()->name() + ":" + m.handler));
  }
};

class ShotLog : public engine::Behaviour, public engine::ITimelineCameraSink {
  VORN_ENGINE_TYPE(ShotLog, engine::Behaviour)

 public:
  void OnTimelineCameraShot(engine::PlayableDirector&, const engine::CameraTrack& track,
                            const engine::CameraShotAsset* shot) override {
    TimelineLog().push_back(AtFrame(track.name() + ">" + (shot ? shot->cameraName() : std::string("none"))));
  }
};

// Reads, at its state's entry, the clip the animator reports.
class ClipAtEntry : public engine::StateMachineBehaviour {
  VORN_ENGINE_TYPE(ClipAtEntry, engine::StateMachineBehaviour)

 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
    const auto clips = a.GetCurrentAnimatorClipInfo(0);
    TimelineLog().push_back(AtFrame("entry sees " + (clips.empty() ? std::string("none") : clips[0].clip->name)));
  }
};

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::TypeRegistry::Register<ClipAtEntry>();
    TakeTimelineLog();
    host = engine::GameObject::Create("Cut");
    host->AddComponent<SignalLog>();
    director = host->AddComponent<engine::PlayableDirector>();
    director->AddPlayed([](engine::PlayableDirector&) { TimelineLog().push_back(AtFrame("played")); });
    director->AddStopped([](engine::PlayableDirector&) { TimelineLog().push_back(AtFrame("stopped")); });
  }
  void TearDown() override {
    engine::Engine::Reset();
    TakeTimelineLog();
  }
  engine::TimelineAsset* Use(const std::string& json) {
    timeline = engine::AnimatorContent::ParseTimeline(json, "Test");
    director->SetPlayableAsset(timeline.get());
    return timeline.get();
  }
  static void Frames(int n, float dt = 0.25f) { engine::Engine::RunFrames(n, dt); }

  engine::GameObject* host = nullptr;
  engine::PlayableDirector* director = nullptr;
  std::unique_ptr<engine::TimelineAsset> timeline;
};

using Lines = std::vector<std::string>;

// How cut scenes bind: every output whose stream name matches exactly.
void BindByName(engine::PlayableDirector& d, std::string_view name, engine::Object* value) {
  for (const auto& o : d.outputs()) {
    if (o.streamName == name) d.SetGenericBinding(o.sourceObject.Get(), value);
  }
}

TEST_F(TimelineTest, TheNaturalEndStopsOnceAndStopIsSynchronousAndSilentWhenStopped) {
  Use(R"({"duration": 1, "markers": [{"time": 1, "handler": "End"}]})");
  director->SetInitialTime(0.25);
  director->SetTime(0.0);
  director->Play();
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  director->Play();  // playing already: nothing again
  Frames(6);
  // Steps at 0 (frame 1), 0.25, 0.5, 0.75, then 1.0: the end marker, then stopped.
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@0", "Cut:End@5", "stopped@5"}));
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
  EXPECT_DOUBLE_EQ(director->time(), 0.25);  // back to the initial time

  director->Stop();  // stopped: silent
  EXPECT_TRUE(TakeTimelineLog().empty());

  director->Play();
  Frames(1);
  director->Stop();
  director->Stop();
  // Raised inside the first Stop, once; the next frames evaluate nothing.
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@6", "stopped@7"}));
  Frames(4);
  EXPECT_TRUE(TakeTimelineLog().empty());

  // A handler that leaves during the emission is not called again.
  int calls = 0;
  int id = 0;
  id = director->AddStopped([&](engine::PlayableDirector& d) {
    ++calls;
    d.RemoveStopped(id);
  });
  for (int round = 0; round < 2; ++round) {
    director->Play();
    director->Stop();
  }
  EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, ASignalFiresOnTheFrameThatCrossesIt) {
  Use(R"({"duration": 2,
    "tracks": [{"name": "Event Track", "kind": "signal",
                "markers": [{"time": 0.5, "handler": "OnCutSceneEvent"}, {"time": 0.6, "handler": "OnSummonEvent"}]}],
    "markers": [{"time": 0, "handler": "Start"}, {"time": 0.5, "handler": "Top"}]})");
  auto* receiver = engine::GameObject::Create("Window");
  receiver->AddComponent<SignalLog>();
  director->SetGenericBinding(timeline->FindTrack("Event Track"), receiver);
  director->Play();
  Frames(4);
  // The start marker on Play's first step; at 0.5 the crossing frame, the
  // timeline's own marker (to the director's object) before the track's (to
  // the track's bound object); 0.6 lies in (0.5, 0.75].
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@0", "Cut:Start@1", "Cut:Top@3", "Window:OnCutSceneEvent@3",
                                      "Window:OnSummonEvent@4"}));
}

TEST_F(TimelineTest, AJumpFiresNothingSkippedAndAMarkerJustAheadOnTheNextFrame) {
  Use(R"({"duration": 10, "markers": [{"time": 2, "handler": "Skipped"}, {"time": 6, "handler": "Summon"}]})");
  director->Play();
  Frames(1, 1.0f / 60.0f);
  director->SetTime(5.0);  // over the marker at 2
  Frames(1, 1.0f / 60.0f);
  director->SetTime(6.0 - 0.01);
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@0"}));
  Frames(1, 1.0f / 60.0f);
  EXPECT_EQ(TakeTimelineLog(), (Lines{"Cut:Summon@3"}));
  director->SetTime(6.0);  // a jump onto a marker fires it not again
  Frames(2, 1.0f / 60.0f);
  EXPECT_TRUE(TakeTimelineLog().empty());
}

TEST_F(TimelineTest, ActivationClipsHoldTheirObjectActiveInsideTheirRange) {
  Use(R"json({"duration": 3, "tracks": [
    {"name": "Activation Track (2)", "kind": "activation", "clips": [{"start": 1, "duration": 1}]},
    {"name": "Tail", "kind": "activation", "clips": [{"start": 2.5, "duration": 0.5}]}]})json");
  auto* camera = engine::GameObject::Create("WorldCamera");
  auto* tail = engine::GameObject::Create("Tail");
  director->SetGenericBinding(timeline->FindTrack("Activation Track (2)"), camera);
  director->SetGenericBinding(timeline->FindTrack("Tail"), tail);
  struct Case {
    double at;  // timeline time after the step
    bool camera, tail;
  };
  // Inside is start <= t < end; the clip that reaches the end holds it.
  const Case cases[] = {{0.0, false, false}, {0.5, false, false}, {1.0, true, false}, {1.5, true, false},
                        {2.0, false, false}, {2.5, false, true},  {3.0, false, true}};
  director->Play();
  for (const Case& c : cases) {
    Frames(1, 0.5f);
    SCOPED_TRACE(c.at);
    EXPECT_EQ(camera->activeSelf(), c.camera);
    EXPECT_EQ(tail->activeSelf(), c.tail);
  }
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
  Frames(2, 0.5f);
  EXPECT_TRUE(tail->activeSelf());  // left as it was at the end
  camera->SetActive(true);
  director->Play();
  Frames(1, 0.5f);
  EXPECT_FALSE(camera->activeSelf());  // outside its clip again at 0
}

TEST_F(TimelineTest, OutputsAreBoundByStreamNameAndDriveWhatIsBound) {
  engine::TimelineAsset* t = Use(R"({"duration": 4, "tracks": [
    {"name": "Boss", "kind": "animation", "group": "Actors", "clips": [
       {"start": 0, "duration": 2, "displayName": "Roar", "asset": {"clip": {"name": "Skill_01_01", "length": 2}}},
       {"start": 3, "duration": 1, "asset": {"clip": {"name": "Die_01_01", "length": 1}}}]},
    {"name": "Boss", "kind": "activation", "group": "Actors", "clips": [{"start": 0, "duration": 4}]},
    {"name": "Voice_Audio", "kind": "audio", "clips": [{"start": 1, "duration": 1, "asset": {"clip": "VOICE_Boss", "length": 3}}]},
    {"name": "Cam", "kind": "camera", "clips": [{"start": 0, "duration": 1, "asset": {"camera": "Close"}},
                                                  {"start": 2, "duration": 1, "asset": {"camera": "Wide"}}]},
    {"name": "Props", "kind": "control", "clips": [{"start": 1, "duration": 2, "asset": {"source": "Ship"}}]}]})");
  // Outputs in timeline order, groups left out.
  std::vector<std::string> names;
  for (const auto& o : director->outputs()) names.push_back(o.streamName);
  EXPECT_EQ(names, (Lines{"Boss", "Boss", "Voice_Audio", "Cam", "Props"}));
  ASSERT_EQ(t->tracks().size(), 6u);
  EXPECT_EQ(t->tracks()[0]->name(), "Actors");
  EXPECT_EQ(t->tracks()[1]->parent(), t->tracks()[0]);

  // Binding by name reaches every output so named.
  auto* model = engine::GameObject::Create("MODEL");
  auto* animator = model->AddComponent<engine::Animator>();
  model->SetActive(false);
  auto* se = engine::GameObject::Create("SE")->AddComponent<engine::AudioSource>();
  auto* brain = engine::GameObject::Create("Brain");
  brain->AddComponent<ShotLog>();
  auto* ship = engine::GameObject::Create("Ship");
  ship->SetActive(false);
  BindByName(*director, "Boss", model);
  BindByName(*director, "Voice_Audio", se);
  BindByName(*director, "Cam", brain);
  BindByName(*director, "boss", nullptr);  // exact names only
  director->SetReferenceValue("Ship", ship);
  EXPECT_EQ(director->GetGenericBinding(t->FindTrack<engine::AnimationTrack>("Boss")), model);
  EXPECT_EQ(director->GetGenericBinding(t->FindTrack<engine::ActivationTrack>("Boss")), model);

  director->Play();
  Frames(1, 0.5f);  // t = 0
  EXPECT_TRUE(model->activeSelf());
  ASSERT_NE(animator->timelineClip(), nullptr);
  EXPECT_EQ(animator->timelineClip()->name, "Skill_01_01");
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0).at(0).clip->name, "Skill_01_01");
  EXPECT_FALSE(se->isPlaying());
  EXPECT_FALSE(ship->activeSelf());
  Frames(2, 0.5f);  // t = 1
  EXPECT_DOUBLE_EQ(animator->timelineClipTime(), 1.0);
  EXPECT_TRUE(se->isPlaying());
  ASSERT_NE(se->clip(), nullptr);
  EXPECT_EQ(se->clip()->name(), "VOICE_Boss");
  EXPECT_TRUE(ship->activeSelf());
  Frames(2, 0.5f);  // t = 2: the sound's clip is over, the first animation clip holds
  EXPECT_FALSE(se->isPlaying());
  EXPECT_EQ(animator->timelineClip()->name, "Skill_01_01");
  Frames(2, 0.5f);  // t = 3
  EXPECT_EQ(animator->timelineClip()->name, "Die_01_01");
  EXPECT_FALSE(ship->activeSelf());
  director->Stop();
  EXPECT_EQ(animator->timelineClip(), nullptr);  // released
  EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@0", "Cam>Close@1", "Cam>none@3", "Cam>Wide@5", "Cam>none@7",
                                      "stopped@7"}));
}

TEST_F(TimelineTest, DirectorsEvaluateBeforeAnimatorsWhicheverIsMadeFirst) {
  // This test's director is made before the animator; a second pair the
  // other way round.
  const std::string controller = R"({"clips": [{"name": "Idle", "length": 1}],
    "layers": [{"name": "Base", "behaviours": ["ClipAtEntry"], "states": [{"name": "Idle", "clip": "Idle"}]}]})";
  const std::string json = R"({"duration": 2, "tracks": [{"name": "Boss", "kind": "animation",
    "clips": [{"start": 0, "duration": 2, "asset": {"clip": {"name": "Intro", "length": 2}}}]}]})";
  engine::AnimatorController c1("One", engine::AnimatorContent::ParseController(controller));
  engine::AnimatorController c2("Two", engine::AnimatorContent::ParseController(controller));
  Use(json);
  auto* m1 = engine::GameObject::Create("M1");
  auto* a1 = m1->AddComponent<engine::Animator>();
  a1->SetRuntimeAnimatorController(&c1);
  director->SetGenericBinding(timeline->FindTrack("Boss"), a1);

  auto* m2 = engine::GameObject::Create("M2");
  auto* a2 = m2->AddComponent<engine::Animator>();
  a2->SetRuntimeAnimatorController(&c2);
  auto* d2 = engine::GameObject::Create("Cut2")->AddComponent<engine::PlayableDirector>();
  auto second = engine::AnimatorContent::ParseTimeline(json);
  d2->SetPlayableAsset(second.get());
  d2->SetGenericBinding(second->FindTrack("Boss"), a2);

  director->Play();
  d2->Play();
  Frames(1);
  // Both animators enter their first state in the frame of the directors'
  // first step and already report the timeline's clip.
  EXPECT_EQ(TakeTimelineLog(), (Lines{"played@0", "entry sees Intro@1", "entry sees Intro@1"}));
}

TEST_F(TimelineTest, TracksAreMadeFoundAndGivenDefaultClips) {
  engine::TimelineAsset* t = Use(R"({"tracks": [{"name": "Landing", "kind": "control"},
    {"name": "Landing", "kind": "activation"}, {"name": "Control Track", "kind": "control"}]})");
  EXPECT_EQ(t->FindTrack<engine::ControlTrack>("Landing"), t->tracks()[0]);
  EXPECT_EQ(t->FindTrack<engine::ActivationTrack>("Landing"), t->tracks()[1]);
  EXPECT_EQ(t->FindTrack<engine::AudioTrack>("Landing"), nullptr);
  // Default names are made unique.
  auto* made = t->CreateTrack<engine::ControlTrack>(nullptr, "");
  EXPECT_EQ(made->name(), "Control Track (1)");
  auto* group = t->CreateTrack<engine::GroupTrack>(nullptr, "Cam");
  auto* inGroup = t->CreateTrack<engine::CameraTrack>(group, "Shots");
  EXPECT_EQ(inGroup->parent(), group);
  EXPECT_EQ(t->outputTracks().back(), inGroup);
  engine::TimelineClip& first = made->CreateDefaultClip();
  EXPECT_NE(first.As<engine::ControlPlayableAsset>(), nullptr);
  engine::TimelineClip& second = made->CreateDefaultClip();
  EXPECT_DOUBLE_EQ(second.start, 5.0);
  EXPECT_DOUBLE_EQ(t->duration(), 10.0);  // by content without an explicit one
  // The director's outputs follow the timeline when it is put on again.
  director->SetPlayableAsset(nullptr);
  EXPECT_TRUE(director->outputs().empty());
  director->SetPlayableAsset(t);
  EXPECT_EQ(director->outputs().size(), t->outputTracks().size());
}

TEST_F(TimelineTest, TimelineDocumentsAreRefusedWithThePathOfTheFault) {
  struct Case {
    const char* json;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"tracks": [{"name": "A", "kind": "lights"}]})", "tracks[0].kind: unknown track kind 'lights'"},
      {R"({"tracks": [{"name": "A", "kind": "signal", "clips": [{"start": 0}]}]})", "tracks[0].clips: this kind"},
      {R"({"tracks": [{"name": "A", "kind": "activation", "clips": [{"start": -1}]}]})",
       "tracks[0].clips[0].start: negative"},
      {R"({"tracks": [{"name": "A", "kind": "activation", "clips": [{"duration": 1e39}]}]})",
       "tracks[0].clips[0].duration: not a finite number"},
      {R"({"tracks": [{"name": "A", "kind": "activation", "clips": [{"asset": {"clip": "x"}}]}]})",
       "tracks[0].clips[0].asset: this kind of track plays no asset"},
      {R"({"tracks": [{"name": "A", "kind": "animation", "clips": [{"asset": {"clip": {"name": "c", "length": 0}}}]}]})",
       "tracks[0].clips[0].asset.clip.length"},
      {R"({"tracks": [{"name": "G", "kind": "group", "group": "H"}]})", "tracks[0].group: a group inside a group"},
      {R"({"markers": [{"time": 1}]})", "markers[0].handler: missing"},
      {R"({"duration": "long"})", "duration: not a number"},
      {R"({"kind": "AnimationClip"})", "kind: not TimelineAsset"},
      {R"({"tracks": [{"name": "A", "kind": "audio", "shots": []}]})", "tracks[0].shots: unknown member"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::AnimatorContent::ParseTimeline(c.json);
      ADD_FAILURE() << "read";
    } catch (const engine::AnimatorContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  std::string many = R"({"tracks": [)";
  for (int i = 0; i < 257; ++i) many += std::string(i ? "," : "") + R"({"name": "T", "kind": "signal"})";
  EXPECT_THROW(engine::AnimatorContent::ParseTimeline(many + "]}"), engine::AnimatorContentError);
  // A catalogued document of the kind loads as a timeline.
  engine::AssetCatalogue::RegisterText("Cut/Intro.json", R"({"kind": "TimelineAsset", "duration": 3})");
  auto* loaded = dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset("Cut/Intro.json"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->duration(), 3.0);
}

// Only a playing director on an active object costs the frame: a stopped, a hidden (its window's pooled cut
// scene) or a destroyed one is off the walk, and those shown again step in the order they were made.
TEST_F(TimelineTest, OnlyPlayingDirectorsOnActiveObjectsAreWalkedAndShownAgainTheyStepInMakingOrder) {
  Use(R"({"duration": 1, "markers": [{"time": 0.5, "handler": "Half"}]})");
  const size_t walked = engine::FrameWalkNow().directors;
  std::vector<engine::GameObject*> cuts;
  for (const char* name : {"First", "Second", "Third"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<SignalLog>();
    go->AddComponent<engine::PlayableDirector>()->SetPlayableAsset(timeline.get());
    cuts.push_back(go);
  }
  auto directorOf = [](engine::GameObject* go) { return go->GetComponent<engine::PlayableDirector>(); };
  EXPECT_EQ(engine::FrameWalkNow().directors, walked) << "made, not played";
  for (engine::GameObject* go : cuts) directorOf(go)->Play();
  EXPECT_EQ(engine::FrameWalkNow().directors, walked + 3);
  Frames(1);
  for (engine::GameObject* go : cuts) go->SetActive(false);
  EXPECT_EQ(engine::FrameWalkNow().directors, walked) << "hidden while playing";
  Frames(4);
  EXPECT_TRUE(TakeTimelineLog().empty()) << "a hidden director's timeline waits";
  // Shown again last first, one switched off and on: still stepped first made, first, from where they stood.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) (*it)->SetActive(true);
  directorOf(cuts[0])->SetEnabled(false);
  directorOf(cuts[0])->SetEnabled(true);
  EXPECT_EQ(engine::FrameWalkNow().directors, walked + 3);
  Frames(2);
  EXPECT_EQ(TakeTimelineLog(), (Lines{"First:Half@7", "Second:Half@7", "Third:Half@7"}));
  Frames(2);
  EXPECT_EQ(engine::FrameWalkNow().directors, walked) << "ended by themselves";
  directorOf(cuts[1])->Play();
  directorOf(cuts[2])->Play();
  directorOf(cuts[2])->Stop();
  engine::Object::DestroyImmediate(cuts[0]);
  EXPECT_EQ(engine::FrameWalkNow().directors, walked + 1);
  engine::Object::DestroyImmediate(cuts[1]);
  Frames(1);
  EXPECT_EQ(engine::FrameWalkNow().directors, walked);
}

}  // namespace
}  // namespace timelinetest
