// Legacy clips with events, the back key, the video player fake, the device
// values and recorded addresses.
#include <gmock/gmock.h>

#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/RenderSettings.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/VideoPlayer.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Records the clip events it receives with the time they arrive at.
class EventProbe : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(EventProbe, engine::Behaviour)

 public:
  std::function<void(std::string_view)> also;
  void OnAnimationEvent(std::string_view name) override {
    char at[16];
    // Three decimals show every multiple of the 0.125 s frame step exactly, as in 0.375, so the
    // strings can be compared without rounding.
    std::snprintf(at, sizeof at, "%.3f", engine::Time::time());
    Record(std::string(name) + "@" + at);
    // Runs after the record, so an event whose handler stops the clip still appears in the log.
    if (also) also(name);
  }
};

// The probe is never registered with the animation; sharing one game object is the only link
// between them.
class ClipTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = engine::GameObject::Create("strip");
    ani = go->AddComponent<engine::Animation>();
    probe = go->AddComponent<EventProbe>();
    // The events are listed out of time order on purpose: the tests expect them by time, Begin,
    // Middle, End.
    ani->AddClip({"open_close", 1.0f, {{0.5f, "Middle"}, {1.0f, "End"}, {0.0f, "Begin"}}});
  }
  // An eighth of a second is exact in binary, so the clip meets 0.5 and 1.0 exactly on its fourth
  // and eighth frames at normal speed.
  static void Frames(int n) { engine::Engine::RunFrames(n, 0.125f); }
  engine::Ref<engine::Animation> ani;
  engine::Ref<EventProbe> probe;
};

TEST_F(ClipTest, EventsFireAtTheirAuthoredTimesAndTheClipStopsAtItsEnd) {
  ASSERT_TRUE(ani->Play());
  Frames(12);
  // An event comes on the frame that moves the clip past its time. Begin at 0.0 needs the first
  // frame, and Middle at 0.5 needs the step from 0.5 to 0.625. End has nothing after it, so it
  // comes with the frame that reaches 1.0.
  EXPECT_THAT(TakeEvents(), ElementsAre("Begin@0.125", "Middle@0.625", "End@1.000"));
  EXPECT_FALSE(ani->isPlaying());
  // Twelve frames are 1.5 s, past the end, and the finished clip reads 0 again instead of staying
  // at 1.0.
  EXPECT_EQ(ani->defaultState()->time, 0.0f);
  EXPECT_FALSE(ani->Play("missing"));
}

TEST_F(ClipTest, SpeedScalesTheClipAndZeroFreezesIt) {
  struct Row {
    float speed;
    int frames;
    std::vector<std::string> events;
  };
  // At speed 2 a frame moves the clip 0.25, so Middle comes on the third frame. At 0.5 it moves
  // 0.0625, so Middle needs nine, and twelve frames reach only 0.75, short of End. At 0 the clip
  // never leaves its start, so even Begin stays silent.
  const Row rows[] = {
      {2.0f, 6, {"Begin@0.125", "Middle@0.375", "End@0.500"}},
      {0.0f, 30, {}},
      {0.5f, 12, {"Begin@0.125", "Middle@1.125"}},
  };
  for (const Row& row : rows) {
    // The frozen row never reaches its end by itself, so each row stops the clip before it sets
    // its own speed.
    ani->Stop();
    ani->state("open_close")->speed = row.speed;
    ani->Play();
    const float start = engine::Time::time();
    Frames(row.frames);
    std::vector<std::string> got;
    for (const std::string& e : TakeEvents()) {
      // Relative to the play, to compare rows started at different times.
      const auto at = e.find('@');
      char rel[16];
      std::snprintf(rel, sizeof rel, "%.3f", std::stof(e.substr(at + 1)) - start);
      got.push_back(e.substr(0, at) + "@" + rel);
    }
    EXPECT_EQ(got, row.events) << "speed " << row.speed;
  }
}

TEST_F(ClipTest, AReceiverThatStopsTheClipEndsItThere) {
  probe->also = [this](std::string_view name) {
    if (name == "Middle") ani->Stop();
  };
  ani->Play();
  // Twenty frames are 2.5 s, long enough for End to show up if the stop had not held.
  Frames(20);
  EXPECT_THAT(TakeEvents(), ElementsAre("Begin@0.125", "Middle@0.625"));
  EXPECT_FALSE(ani->isPlaying());
  // Rewind and play starts the clip again from its beginning.
  probe->also = nullptr;
  ani->Rewind();
  ani->Play();
  Frames(12);
  // All three events come, since the cleared hook no longer stops the run at Middle.
  EXPECT_EQ(TakeEvents().size(), 3u);
}

TEST_F(EngineTest, TheBackKeyIsDownForOneFrameAfterItIsPressed) {
  std::vector<bool> seen;
  engine::Input::PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "not before the next frame";
  auto poll = engine::Engine::AddFramePump(engine::FramePhase::Update, [&seen] {
    seen.push_back(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  });
  engine::Engine::RunFrames(3, 0.1f);
  // The pump holds a reference to the local vector, so it is removed before that vector goes away.
  engine::Engine::RemoveFramePump(poll);
  EXPECT_THAT(seen, ElementsAre(true, false, false));
}

TEST_F(EngineTest, TheVideoPlayerPreparesPlaysAndReportsItsEnd) {
  auto* player = engine::GameObject::Create("movie")->AddComponent<engine::VideoPlayer>();
  player->clip = "Movies/Opening";
  // The length lies between two multiples of the 0.1 s step, so rounding cannot move the end. Once
  // playing, three frames reach 0.3 and the fourth passes 0.35.
  player->length = 0.35f;
  player->prepareFrames = 2;
  int ends = 0;
  player->loopPointReached.AddListener([&ends](engine::VideoPlayer*) { ++ends; });
  player->Play();
  EXPECT_FALSE(player->isPlaying()) << "preparing first";
  engine::Engine::RunFrames(2, 0.1f);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_TRUE(player->isPlaying());
  engine::Engine::RunFrames(3, 0.1f);
  EXPECT_EQ(ends, 0);
  engine::Engine::RunFrames(1, 0.1f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying());
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
}

TEST_F(EngineTest, DeviceValuesAndTheSceneFogGoBackOnReset) {
  EXPECT_EQ(engine::SystemInfo::batteryLevel(), -1.0f) << "no battery";
  EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
  engine::SystemInfo::Set({"device-1", "Mali-G72", "Android OS 8.1.0 / API-27", 0.5f});
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "device-1");
  EXPECT_EQ(engine::SystemInfo::graphicsDeviceName(), "Mali-G72");
  EXPECT_EQ(engine::SystemInfo::operatingSystem(), "Android OS 8.1.0 / API-27");
  EXPECT_EQ(engine::SystemInfo::batteryLevel(), 0.5f);
  engine::RenderSettings::fog = false;  // a stage scene left open
  // The device values and the fog flag are static and outlive a test, so the reset has to restore
  // both.
  engine::Engine::Reset();
  EXPECT_EQ(engine::SystemInfo::batteryLevel(), -1.0f);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "");
  EXPECT_TRUE(engine::RenderSettings::fog);
}

TEST_F(EngineTest, OpenedAddressesAreRecordedAndBounded) {
  for (size_t i = 0; i < engine::Application::kOpenedURLsKept + 2; ++i) {
    engine::Application::OpenURL("https://example.test/" + std::to_string(i));
  }
  ASSERT_EQ(engine::Application::OpenedURLs().size(), engine::Application::kOpenedURLsKept);
  // The index runs from 0 to 65 and the two oldest addresses drop out, leaving 2 to 65. The
  // written numbers tie this test to a limit of 64.
  EXPECT_EQ(engine::Application::OpenedURLs().front(), "https://example.test/2");
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://example.test/65");
}

}  // namespace
}  // namespace enginetest
