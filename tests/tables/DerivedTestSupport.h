#pragma once
// Shared set-up of the tests of the derived indexes and queries: a clean
// table manager, log, clock and random generator, tiny tables written as
// JSON in the test, and a recording stand-in for the client state.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>

#include "TableTestSupport.h"
#include "engine/Log.h"
#include "engine/math/Random.h"
#include "runtime/DateTime.h"
#include "tables/TableManager.h"

namespace tabletest {

class DerivedTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
    runtime::ResetUtcClock();
    engine::Random::ResetForTests();
  }
  // Replaces a table's rows with the JSON list.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    ASSERT_TRUE(table->Parse(Text(json))) << table->ExceptionMessage();
  }
};

// The tutorials the account has already seen.
class FakeProgress : public VORN::TableServices {
 public:
  std::set<VORN::Types::eTutorialSaveType> recorded;
  bool IsTutorialState(VORN::Types::eTutorialSaveType type) override { return recorded.count(type) > 0; }
};

}  // namespace tabletest
