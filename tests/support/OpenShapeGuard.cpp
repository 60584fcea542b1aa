// Linked into the suites that open windows by their openers' routes: a window
// refused for the shape of its arguments fails the test that opened it.
#include <gtest/gtest.h>

#include "engine/OpenShape.h"

namespace {

const bool kInstalled = [] {
  engine::OpenShapes::SetRefusalHook([](const std::string& line) { ADD_FAILURE() << line; });
  return true;
}();

}  // namespace
