// Web request completions arrive from the frame loop itself.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/web/WebRequest.h"

namespace {

using engine::Engine;
using engine::WebRequest;
using engine::WebRequestResult;

TEST(WebRequestPump, CompletionRunsInsideAFrameWithoutAnExplicitPoll) {
  Engine::Reset();
  // Port 1 on loopback refuses at once.
  auto request = WebRequest::Get("https://127.0.0.1:1/");
  // -1 stands for "not completed" and keeps the loop below going; the first completion overwrites
  // it.
  int frameOfCompletion = -1;
  bool inFrame = false;
  request->SendWebRequest([&](WebRequest&) {
    frameOfCompletion = engine::Time::frameCount();
    inFrame = Engine::InFrame();
  });
  // 500 rounds with a 2 ms sleep give the connection at least a second of real time to fail; the
  // 0.01 s passed to Tick makes nobody wait.
  for (int i = 0; i < 500 && frameOfCompletion < 0; ++i) {
    Engine::Tick(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(frameOfCompletion, 0);
  EXPECT_TRUE(inFrame);
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  Engine::Reset();
}

}  // namespace
