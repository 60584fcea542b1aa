#pragma once
// What the peer set's tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace peertest {

// A run folder of the current test's own under the test temp folder.
inline std::string RunFolder() {
  return (std::filesystem::path(::testing::TempDir()) /
          ("peers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
      .string();
}

}  // namespace peertest
