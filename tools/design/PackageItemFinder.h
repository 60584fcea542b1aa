#pragma once
// The package item finder: the package boxes whose contents are exactly a
// set of item indexes, and the report the designers keep of a search.
#include <cstdint>
#include <string>
#include <vector>

namespace VORN::Tool {

class PackageItemFinder {
 public:
  // Package box index -> its output item indexes, in package box table order.
  void Load();
  // The packages whose outputs equal `items` counted with repeats (a search
  // for 5 and 5 does not find a box of 5 and 9), in table order.
  std::vector<int64_t> Find(const std::vector<int64_t>& items) const;
  // A line's look-ups: the icon asset name, the item name's string key and
  // its localised text of the item that opens package `p`; empty when absent.
  static std::string FindAssetName(int64_t p);
  static std::pair<std::string, std::string> FindItemName(int64_t p);
  // The report of a search for `items` (in the order of entry) that found `found`.
  static std::string ReportText(const std::vector<int64_t>& items, const std::vector<int64_t>& found);

 private:
  std::vector<std::pair<int64_t, std::vector<int64_t>>> PackageData;
};

}  // namespace VORN::Tool
