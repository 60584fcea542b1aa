/*
 * Finds package boxes by their exact contents and reports on them. Load copies the box table into
 * PackageData, and Find searches that copy alone, so Load has to run first. The look-ups read the
 * tables afresh: from a package to the item that opens it, then to that item's icon asset or its
 * name.
 */
#include "tools/design/PackageItemFinder.h"

#include <algorithm>
#include <unordered_map>

#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cPackageBoxTable.h"
#include "tools/design/ToolCsv.h"

namespace VORN::Tool {

// The map holds each box's position in PackageData, so a box's rows need not be adjacent: rows (7,
// 100), (9, 5), (7, 100) give 7 with {100, 100}, then 9 with {5}.
void PackageItemFinder::Load() {
  PackageData.clear();
  std::unordered_map<int64_t, size_t> at;
  detail::ForEachRow(TableManager::packageBoxTable(), [&](const auto& r) {
    auto [it, added] = at.try_emplace(r->PACKAGE_BOX_INDEX, PackageData.size());
    if (added) PackageData.push_back({r->PACKAGE_BOX_INDEX, {}});
    PackageData[it->second].second.push_back(r->OUTPUT_INDEX);
  });
}

// Sorting copies of both sides makes the order of entry irrelevant. An empty search finds nothing,
// since every loaded box has at least one output.
std::vector<int64_t> PackageItemFinder::Find(const std::vector<int64_t>& items) const {
  std::vector<int64_t> wanted = items;
  std::sort(wanted.begin(), wanted.end());
  std::vector<int64_t> found;
  for (const auto& [index, outputs] : PackageData) {
    if (outputs.size() != wanted.size()) continue;
    std::vector<int64_t> have = outputs;
    std::sort(have.begin(), have.end());
    if (have == wanted) found.push_back(index);
  }
  return found;
}

namespace {

// The first item, in table order, whose function opens package `p`.
int64_t OpeningItem(int64_t p, bool& has) {
  // Tells "no item" apart from an item whose index is 0.
  has = false;
  int64_t item = 0;
  detail::ForEachRow(TableManager::itemFunctionTable(), [&](const auto& r) {
    // Returning here skips one row and does not end the walk, so `has` is what keeps a later match
    // from replacing the first.
    if (has || r->ITEM_FUNCTION_VALUE_01 != p) return;
    has = true;
    item = r->ITEM_INDEX;
  });
  return item;
}

}  // namespace

std::string PackageItemFinder::FindAssetName(int64_t p) {
  bool has = false;
  const int64_t item = OpeningItem(p, has);
  if (!has) return {};
  const auto resource = detail::Row(TableManager::itemResourceTable(), item);
  if (!resource) return {};
  const auto asset = detail::Row(TableManager::assetTable(), resource->ITEM_ICON_ASSETKEY.str());
  return asset ? asset->ASSET_NAME.str() : std::string();
}

std::pair<std::string, std::string> PackageItemFinder::FindItemName(int64_t p) {
  bool has = false;
  const int64_t item = OpeningItem(p, has);
  if (!has) return {};
  const auto basic = detail::Row(TableManager::itemBasicTable(), item);
  if (!basic) return {};
  const std::string key = basic->ITEM_NAME_STRKEY.str();
  return {key, TableManager::GetLocalizeString(key)};
}

std::string PackageItemFinder::ReportText(const std::vector<int64_t>& items, const std::vector<int64_t>& found) {
  // The first line lists the items last entered first, each with its comma.
  std::string first = "InputIndex,";
  for (auto it = items.rbegin(); it != items.rend(); ++it) first += CsvField(std::to_string(*it)) + ",";
  // Ends the first line and leaves three empty lines before the table.
  std::string out = "\xEF\xBB\xBF" + first + "\n\n\n\n";
  std::vector<std::vector<std::string>> rows;
  for (const int64_t p : found) {
    // A package that no item opens still gets its row, with only the index filled.
    const auto [key, name] = FindItemName(p);
    rows.push_back({std::to_string(p), FindAssetName(p), key, name});
  }
  // CsvText starts with its own mark.
  return out + CsvText({"FindPackageIndex", "ItemAssetName", "itemKey", "ItemName"}, rows).substr(3);
}

}  // namespace VORN::Tool
