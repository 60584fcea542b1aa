/*
 * Prints what the asset tester would offer from a content folder's key catalogue. The reader
 * checks the folder, the file and its size before parsing, and is also used by the asset check.
 * The run hands the catalogue's keys to the tester's data, then prints the lists by kind and,
 * after them, the controllers of the heroes asked for.
 */
#include "tools/cli/AssetCatalogueTool.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/content/ContentCatalogue.h"
#include "tools/asset_tester/cAssetTesterData.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kAssetCatalogueToolUsage =
    "  asset-catalogue --content DIR [--controllers NAME]...\n"
    "      lists the address keys of DIR/catalogue.json as the asset tester offers them: by kind, in\n"
    "      catalogue order, each name once; the common base key of each listed kind; and the stance\n"
    "      controllers of each hero NAME.\n";

namespace {

// A catalogue of every key the game ships is a few MB.
constexpr std::streamoff kMaxCatalogueBytes = std::streamoff{256} << 20;

int AssetCatalogueFail(const ToolFailure& f) { return ToolFail("asset-catalogue", f); }

}  // namespace

// The result is assigned only after a successful parse, so on each failure the caller's catalogue
// keeps what it held.
std::optional<ToolFailure> ReadToolCatalogue(const std::string& content, engine::ContentCatalogue& out) {
  if (content.empty()) return ToolFailure{eToolExit::BadInput, "--content is missing"};
  if (!IsToolFolder(content)) return ToolFailure{eToolExit::BadInput, "--content " + content + " is not a folder"};
  const std::string path = content + "/catalogue.json";
  // Opened at the end so that tellg gives the size before any content is read; the seek back to 0
  // below is needed for the read to start at the first byte.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return ToolFailure{eToolExit::MissingTableData, "no content catalogue " + path};
  const std::streamoff size = in.tellg();
  // The limit is 268435456 bytes, and a file of exactly that size passes. A failed tellg gives -1
  // and leaves by this return too.
  if (size < 0 || size > kMaxCatalogueBytes)
    return ToolFailure{eToolExit::BadInput, path + " is larger than " + std::to_string(kMaxCatalogueBytes) + " bytes"};
  in.seekg(0);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A parser's exception becomes bad input with the path in its message, so callers handle one
  // kind of failure.
  try {
    out = engine::ContentCatalogue::Parse(text);
  } catch (const std::exception& e) {
    return ToolFailure{eToolExit::BadInput, path + ": " + e.what()};
  }
  return std::nullopt;
}

int RunAssetCatalogueTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::vector<std::string> heroes;
  const std::vector<ToolOption> own = {{"--controllers", true, [&](const std::string& v) {
                                          heroes.push_back(v);
                                          return std::string();
                                        }}};
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return AssetCatalogueFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAssetCatalogueToolUsage);
    return 0;
  }
  engine::ContentCatalogue catalogue;
  if (auto f = ReadToolCatalogue(common.content, catalogue)) return AssetCatalogueFail(*f);

  cAssetTesterData data;
  data.LoadKeys(catalogue.keys());
  // Goes through the kinds by number from 0 to MATE, so they print in the enum's order and a value
  // added after MATE would not be visited. A kind without a list is skipped, not printed as empty.
  for (int32_t t = 0; t <= static_cast<int32_t>(eAssetTesterAssetType::MATE); ++t) {
    const auto type = static_cast<eAssetTesterAssetType>(t);
    const std::vector<std::string>* list = data.ResourcesNameListDic().Find(type);
    if (!list) continue;
    const std::string base = cAssetTesterData::GetCommonBaseAsset(type);
    std::printf("kind %s names %zu base %s\n", std::string(AssetTesterAssetTypeName(type)).c_str(), list->size(),
                base.empty() ? "-" : base.c_str());
    for (const std::string& name : *list) std::printf("  %s\n", name.c_str());
  }
  // Heroes print in the order given, and a name given twice prints twice. One with no controllers
  // still gets its line, with the count 0.
  for (const std::string& hero : heroes) {
    const std::vector<std::string> controllers = data.GetControllerAssetName(hero);
    std::printf("controllers %s %zu\n", hero.c_str(), controllers.size());
    for (const std::string& c : controllers) std::printf("  %s\n", c.c_str());
  }
  return 0;
}

}  // namespace VORN::Tool
