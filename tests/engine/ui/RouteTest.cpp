// The route code runs under: a press through the driver, the frame loop, or
// neither, and routines going on under the route they were started under.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Route.h"
#include "engine/Routine.h"
#include "engine/ui/UITestDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::route::RouteId;

class RouteHost : public engine::Behaviour {
  VORN_ENGINE_TYPE(RouteHost, engine::Behaviour)
};

class RouteTest : public UiTest {
 protected:
  void TearDown() override {
    engine::route::SetPressObserver(nullptr);
    UiTest::TearDown();
  }
};

engine::Routine SeeRouteLater(std::vector<RouteId>& seen) {
  seen.push_back(engine::route::Current());
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  seen.push_back(engine::route::Current());
}

TEST_F(RouteTest, ARoutineGoesOnUnderTheRouteItWasStartedUnderWhateverFrameResumesIt) {
  constexpr RouteId kPressed = 7;
  engine::route::SetPressObserver([](const engine::GameObject* target) -> RouteId {
    return target && target->name() == "_btnOk" ? kPressed : engine::route::kFrame;
  });
  engine::Canvas* canvas = MakeCanvas("Window");
  auto* button = MakeWidget(canvas, "_btnOk", {640, 360});
  RouteHost* host = GameObject::Create("RouteHost")->AddComponent<RouteHost>();
  std::vector<RouteId> pressed, outside, clicked;
  button->onClick().AddListener([&] {
    clicked.push_back(engine::route::Current());
    host->StartRoutine(SeeRouteLater(pressed));
  });

  host->StartRoutine(SeeRouteLater(outside));  // as a test calls in, outside the loop
  engine::UITestDriver::Press(button->gameObject());
  EXPECT_TRUE(engine::UITestDriver::Click(button->gameObject()));
  EXPECT_EQ(engine::route::Current(), engine::route::kNone) << "the press's route ends with it";
  engine::Engine::RunFrames(3, 0.1f);

  EXPECT_EQ(clicked, (std::vector<RouteId>{kPressed, kPressed}));
  EXPECT_EQ(pressed, (std::vector<RouteId>{kPressed, kPressed, kPressed, kPressed}));
  EXPECT_EQ(outside, (std::vector<RouteId>{engine::route::kNone, engine::route::kNone}));

  // Started by the loop's own code, a routine is the frame's.
  std::vector<RouteId> looped;
  engine::Engine::Tick(0.1f);
  {
    const engine::route::Scope frame(engine::route::kFrame);
    host->StartRoutine(SeeRouteLater(looped));
  }
  engine::Engine::RunFrames(3, 0.1f);
  EXPECT_EQ(looped, (std::vector<RouteId>{engine::route::kFrame, engine::route::kFrame}));
}

}  // namespace
}  // namespace uitest
