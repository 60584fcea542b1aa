// The buy-all popup's stored selection against the bytes Mono's
// BinaryFormatter writes (tests/fixtures/reference/allbuy), and hostile
// stored texts, each refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/Base64.h"
#include "ui/screens/shop/AllBuyStore.h"

namespace {

using VORN::cAllBuyProductData;
namespace allbuy = VORN::allbuy;

std::map<std::string, std::string> Vectors() {
  std::map<std::string, std::string> out;
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/reference/allbuy/vectors.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t arrow = line.find(" => ");
    if (arrow != std::string::npos) out[line.substr(0, arrow)] = line.substr(arrow + 4);
  }
  return out;
}

cAllBuyProductData Row(int64_t index, int64_t sub, bool free, int32_t price, bool check, int32_t can, int32_t buy) {
  cAllBuyProductData d;
  d._ProductIndex = index;
  d._ProductSubKey = sub;
  d._IsFree = free;
  d._Price = price;
  d._IsCheck = check;
  d._CanBuyCount = can;
  d._BuyCount = buy;
  return d;
}

// The lists AllBuyVectors.cs builds.
std::map<std::string, std::vector<cAllBuyProductData>> Cases() {
  std::vector<cAllBuyProductData> three = {Row(10, 1, false, 100, true, 5, 2), Row(23, 1, true, 0, false, 1, 1),
                                           Row(-7, 4611686018427387904, false, -1, true, 2147483647, INT32_MIN)};
  std::vector<cAllBuyProductData> five;
  for (int i = 0; i < 5; ++i) five.push_back(Row(100 + i, 1, false, 10 * i, i % 2 == 0, 3, 1));
  return {{"empty", {}}, {"one", {Row(10, 1, false, 100, true, 5, 2)}}, {"three", three}, {"three_buffer", three},
          {"five", five}};
}

// Each list reads from Mono's bytes, and writes back to the same text; the
// whole working buffer (zeros after the end record) reads as the list.
TEST(ui_screens_shop_more_allbuy_store, TheStoredSelectionRoundTripsAgainstMonoBytes) {
  const auto vectors = Vectors();
  ASSERT_EQ(vectors.size(), 5u);
  for (const auto& [name, rows] : Cases()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(vectors.contains(name));
    std::string error;
    const auto read = allbuy::ReadSelection(vectors.at(name), &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, rows);
    const std::string written = allbuy::WriteSelection(rows);
    EXPECT_EQ(written, vectors.at(name == "three_buffer" ? "three" : name));
  }
  EXPECT_EQ(allbuy::SaveKey(18446744073709551615ull), "CashShop_AllBuyItemData_18446744073709551615");
}

// Every cut of a valid selection is refused, with a reason.
TEST(ui_screens_shop_more_allbuy_store, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = runtime::FromBase64(Vectors().at("three"));
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    const auto read = allbuy::ReadSelection(runtime::ToBase64(std::span(bytes.data(), n)), &error);
    EXPECT_FALSE(read.has_value()) << "cut at " << n;
    EXPECT_FALSE(error.empty()) << "cut at " << n;
  }
}

// Hostile texts: another class, a second library, counts beyond the bound,
// nulls or references out of place, a bad Boolean, bytes after the end.
TEST(ui_screens_shop_more_allbuy_store, HostileSelectionsAreNoSelection) {
  const std::vector<uint8_t> good = runtime::FromBase64(Vectors().at("three"));
  const auto find = [&](std::string_view what) {
    const auto at = std::search(good.begin(), good.end(), what.begin(), what.end());
    EXPECT_NE(at, good.end()) << what;
    return static_cast<size_t>(at - good.begin());
  };
  // Offsets from the fixture's own record layout.
  const size_t sizeAt = find("_version") + 8 + 3 + 1 + 20 + 4 + 2 + 1 + 4;  // the list's _size
  const size_t arrayAt = sizeAt + 8;                                        // the BinaryArray record
  const size_t lengthAt = arrayAt + 1 + 4 + 1 + 4;
  const size_t firstRefAt = lengthAt + 4 + 1 + 1 + 18 + 4;
  const size_t firstFreeAt = find("_BuyCount") + 9 + 7 + 7 + 4 + 16;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
  };
  const std::vector<Case> cases = {
      {"another class", [&](auto& b) { b[find("cAllBuyProductData")] = 'X'; }},
      {"another member", [&](auto& b) { b[find("_IsCheck") + 1] = 'X'; }},
      {"count above the bound", [&](auto& b) { b[sizeAt + 3] = 0x7F; }},
      {"count above the array", [&](auto& b) { b[sizeAt] = 5; }},
      {"huge array", [&](auto& b) { b[lengthAt + 3] = 0x7F; }},
      {"negative count", [&](auto& b) { b[sizeAt + 3] = 0xFF; }},
      {"a reference to the list itself", [&](auto& b) { b[firstRefAt + 1] = 1; }},
      {"a Boolean of 2", [&](auto& b) { b[firstFreeAt] = 2; }},
      {"a non-zero byte after the end", [&](auto& b) { b.push_back(0); b.push_back(7); }},
      {"a second object after the end", [&](auto& b) { b.insert(b.end(), good.begin(), good.end()); }},
      {"no end record", [&](auto& b) { b.back() = 0x0A; }},
      {"a string record in place of the list", [&](auto& b) { b[find("System.Collections") - 6] = 0x06; }},
  };
  ASSERT_EQ(good[arrayAt], 0x07);
  ASSERT_EQ(good[firstRefAt], 0x09);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.mutate(bytes);
    std::string error;
    EXPECT_FALSE(allbuy::ReadSelection(runtime::ToBase64(bytes), &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(allbuy::ReadSelection("not base64!", &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
