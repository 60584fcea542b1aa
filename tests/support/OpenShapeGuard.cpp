// Linked into the suites that open windows by their openers' routes: a window
// refused for the shape of its arguments fails the test that opened it.
#include "tests/support/OpenShapeGuard.h"

#include <gtest/gtest.h>

#include "engine/OpenShape.h"

namespace {

void FailOnRefusal() {
  engine::OpenShapes::SetRefusalHook([](const std::string& line) { ADD_FAILURE() << line; });
}

const bool kInstalled = [] {
  FailOnRefusal();
  return true;
}();

}  // namespace

namespace vorn::test {

ExpectedRefusals::ExpectedRefusals() {
  engine::OpenShapes::SetRefusalHook([this](const std::string& line) { lines_.push_back(line); });
}

ExpectedRefusals::~ExpectedRefusals() { FailOnRefusal(); }

}  // namespace vorn::test
