/*
 * Searches for the package boxes that hold exactly a given set of items, prints them and saves the
 * result as a CSV report. The item list and output folder are checked before the tables are
 * loaded, and the finder builds its data from those tables, so the patch file has to be loaded
 * before Load and Load called before Find. A search without a match is still a success: it writes
 * a report and ends with 0.
 */
#include "tools/cli/PackageFinderTool.h"

#include <algorithm>
#include <cstdio>

#include "tools/cli/ToolCli.h"
#include "tools/design/PackageItemFinder.h"
#include "tools/design/ToolCsv.h"

namespace VORN::Tool {

const char* const kPackageFinderToolUsage =
    "  package-finder --content DIR --items N,N,... --out DIR\n"
    "      reads the patch tables from DIR/PatchTable.bytes, prints the package boxes whose contents are\n"
    "      exactly the items (in the order entered; empty for none), and writes the report\n"
    "      Tool_PackageItemFinder/PackageItemFinder_yyyyMMdd_HHmmss[_n].csv into the --out folder.\n";

namespace {

// More entries than any package box holds.
constexpr size_t kMaxItems = 1000;

int PackageFinderFail(const ToolFailure& f) { return ToolFail("package-finder", f); }

}  // namespace

int RunPackageFinderTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::vector<int64_t> items;
  // Tells an empty --items from a missing one. An empty value adds no items and is still searched
  // for; a missing option is an error.
  bool hasItems = false;
  std::string out;
  const std::vector<ToolOption> own = {
      {"--items", false,
       [&](const std::string& v) -> std::string {
         hasItems = true;
         size_t at = 0;
         while (at < v.size()) {
           // With no comma left, find gives npos and min turns that into the text's length, so the
           // last number needs no code of its own. For 5,7 the pieces end at 1 and 3, and at
           // becomes 2 and then 4, which is past the end and stops the loop.
           const size_t comma = std::min(v.find(',', at), v.size());
           int64_t n = 0;
           if (std::string e = ParseToolInt("--items", v.substr(at, comma - at), INT64_MIN, INT64_MAX, n); !e.empty())
             return e;
           if (items.size() >= kMaxItems) return "--items holds more than " + std::to_string(kMaxItems) + " items";
           items.push_back(n);
           at = comma + 1;
           // For the text 5, the next start equals the length and the loop would end as if nothing
           // were wrong, so a trailing comma has to be caught here.
           if (comma + 1 == v.size()) return "--items " + v + " ends with a comma";
         }
         return {};
       }},
      {"--out", false,
       [&](const std::string& v) {
         out = v;
         return std::string();
       }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return PackageFinderFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kPackageFinderToolUsage);
    return 0;
  }
  if (common.content.empty()) return PackageFinderFail({eToolExit::BadInput, "--content is missing"});
  if (!hasItems) return PackageFinderFail({eToolExit::BadInput, "--items is missing"});
  if (out.empty()) return PackageFinderFail({eToolExit::BadInput, "--out is missing"});
  // The --out folder itself must already exist; only the subfolder for reports is made below.
  if (!IsToolFolder(out)) return PackageFinderFail({eToolExit::BadInput, "--out " + out + " is not a folder"});
  if (auto f = LoadToolPatchFile(common.content + "/PatchTable.bytes")) return PackageFinderFail(*f);

  PackageItemFinder finder;
  finder.Load();
  const std::vector<int64_t> found = finder.Find(items);
  for (const int64_t p : found) std::printf("package %lld\n", static_cast<long long>(p));
  const std::string folder = out + "/Tool_PackageItemFinder";
  if (std::string e = EnsureReportFolder(folder); !e.empty()) return PackageFinderFail({eToolExit::BadInput, e});
  std::string path;
  const std::string text = PackageItemFinder::ReportText(items, found);
  // The name carries a time stamp, and path receives the file name actually used, which is the one
  // to print.
  if (std::string e = WriteReportExclusive(folder, "PackageItemFinder_" + ReportStamp(), ".csv", text, path); !e.empty())
    return PackageFinderFail({eToolExit::BadInput, e});
  std::printf("saved %s packages %zu\n", path.c_str(), found.size());
  return 0;
}

}  // namespace VORN::Tool
