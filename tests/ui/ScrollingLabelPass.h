#pragma once

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UITextTMPEx.h"

namespace uitest {

// Where one pass of a scrolling label starts and ends, in world x, against its frame.
struct ScrollingLabelPass {
  float startLeft = 0.0f;   // the label's left edge when the pass begins
  float frameLeft = 0.0f;
  float endRight = 0.0f;    // the label's right edge where the pass rests
  float frameRight = 0.0f;
  float travel = 0.0f;      // how far left the label went
  bool rested = false;      // the label jumped back within the time allowed
};

// Plays frames of `dt` until the label jumps back to its start (at most `seconds`).
inline ScrollingLabelPass PlayScrollingLabelPass(VORN::UITextTMPMove& label, float dt, float seconds) {
  engine::RectTransform* rt = label.rectTransform();
  engine::RectTransform* frame = rt->parentRect();
  ScrollingLabelPass pass;
  pass.startLeft = rt->GetWorldCorners()[0].x;
  pass.frameLeft = frame->GetWorldCorners()[0].x;
  pass.frameRight = frame->GetWorldCorners()[2].x;
  float least = pass.startLeft;
  pass.endRight = rt->GetWorldCorners()[2].x;
  const int frames = static_cast<int>(seconds / dt);
  for (int i = 0; i < frames; ++i) {
    engine::Engine::RunFrames(1, dt);
    const auto corners = rt->GetWorldCorners();
    if (corners[0].x > least + 1.0f) {
      pass.rested = true;
      break;
    }
    least = std::min(least, corners[0].x);
    pass.endRight = corners[2].x;
  }
  pass.travel = pass.startLeft - least;
  return pass;
}

}  // namespace uitest
