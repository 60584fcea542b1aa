#pragma once
// Tiny tables for the shell tests, written as JSON rows in the test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/TextAsset.h"

namespace shelltest {

template <class T>
void Rows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset asset("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&asset)) << json;
}

}  // namespace shelltest
