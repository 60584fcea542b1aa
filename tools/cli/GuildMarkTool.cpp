/*
 * Converts packed guild mark numbers to crest and colour names and back, and can write a table of
 * guilds with their marks as a CSV report. Options are collected into three lists first, and
 * nothing is converted until the patch tables are loaded. Then the work runs in a fixed order
 * whatever the order typed: decode, encode, report. The three may be combined in one call.
 */
#include "tools/cli/GuildMarkTool.h"

#include <cstdio>

#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tools/cli/ToolCli.h"
#include "tools/design/GuildMarkConvert.h"
#include "tools/design/ToolCsv.h"

namespace VORN::Tool {

const char* const kGuildMarkToolUsage =
    "  guild-mark (--content DIR | --data-dir DIR) [--decode N]... [--encode ICON,COLOR,BG,COLOR]\n"
    "             [--row NAME=N]...\n"
    "      reads the patch tables from DIR/PatchTable.bytes (with --content) or from\n"
    "      Resource/PatchTable.bytes beside the data folder; prints the crest and colour names of each\n"
    "      packed mark index, packs the four keys of --encode, and writes the --row rows (at most\n"
    "      10000) as GuildMarkInfo.csv into the data folder, replacing an earlier one.\n";

namespace {

constexpr size_t kMaxRows = 10000;
int GuildMarkFail(const ToolFailure& f) { return ToolFail("guild-mark", f); }

// With both folders given, --content decides where the tables come from, and --data-dir still
// decides where the report goes.
std::string PatchFilePath(const ToolCommonOptions& common) {
  if (!common.content.empty()) return common.content + "/PatchTable.bytes";
  return GuildMarkPatchFile(common.dataDir);
}

// The two keys are printed even when no crest is found, so an unknown mark can still be traced to
// its numbers.
std::string PartText(const char* side, const GuildMarkPart& p) {
  std::string s = std::string(side) + " " + std::to_string(p.crestKey) + "/" + std::to_string(p.colorKey);
  if (!p.hasCrest) return s + " no crest";
  return s + " name=\"" + p.name + "\" color=\"" + p.color + "\"";
}

// The mark stays text so that a value that isn't a number can go into the report just as it was
// typed.
struct Row {
  std::string name, mark;
};

}  // namespace

int RunGuildMarkTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::vector<int32_t> decode;
  std::vector<int32_t> encode;
  std::vector<Row> rows;
  const std::vector<ToolOption> own = {
      {"--decode", true,
       [&](const std::string& v) {
         int64_t n = 0;
         std::string e = ParseToolInt("--decode", v, INT32_MIN, INT32_MAX, n);
         if (e.empty()) decode.push_back(static_cast<int32_t>(n));
         return e;
       }},
      {"--encode", false,
       [&](const std::string& v) -> std::string {
         size_t at = 0;
         // The first three pieces end at a comma and the fourth at the end of the text. For
         // 1,2,3,4 the ends are 1, 3, 5 and 7. With five values the last piece is 4,5, which goes
         // to the integer parser whole instead of being dropped.
         for (int k = 0; k < 4; ++k) {
           const size_t comma = k < 3 ? v.find(',', at) : v.size();
           if (comma == std::string::npos) return "--encode " + v + " is not ICON,COLOR,BG,COLOR";
           int64_t n = 0;
           if (std::string e = ParseToolInt("--encode", v.substr(at, comma - at), 0, INT32_MAX, n); !e.empty())
             return e;
           encode.push_back(static_cast<int32_t>(n));
           at = comma + 1;
         }
         return {};
       }},
      {"--row", true,
       [&](const std::string& v) -> std::string {
         // Split at the last equals sign, so a guild name may hold one itself: A=B=5 gives the
         // name A=B and the mark 5.
         const size_t eq = v.rfind('=');
         if (eq == std::string::npos) return "--row " + v + " is not NAME=N";
         // Tested before the push, so 10000 rows are accepted and the next one is refused.
         if (rows.size() >= kMaxRows) return "more than " + std::to_string(kMaxRows) + " --row rows";
         rows.push_back({v.substr(0, eq), v.substr(eq + 1)});
         return {};
       }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return GuildMarkFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kGuildMarkToolUsage);
    return 0;
  }
  if (common.content.empty() && common.dataDir.empty()) return GuildMarkFail({eToolExit::BadInput, "give --content or --data-dir"});
  if (!rows.empty() && common.dataDir.empty()) return GuildMarkFail({eToolExit::BadInput, "--row needs --data-dir"});
  if (decode.empty() && encode.empty() && rows.empty())
    return GuildMarkFail({eToolExit::BadInput, "give --decode, --encode or --row"});
  if (auto f = LoadToolPatchFile(PatchFilePath(common))) return GuildMarkFail(*f);

  for (const int32_t idx : decode) {
    const GuildMarkTexts t = ConvertGuildMark(idx);
    std::printf("mark %d %s %s\n", idx, PartText("icon", t.icon).c_str(), PartText("bg", t.bg).c_str());
  }
  // A list that isn't empty holds four keys here, since the callback returns an error for anything
  // shorter.
  if (!encode.empty())
    std::printf("mark %d\n", Utils::PackGuildMark(encode[0], encode[1], encode[2], encode[3]));
  if (!rows.empty()) {
    std::vector<std::vector<std::string>> lines;
    for (const Row& r : rows) {
      // Six cells to match the header below. The name cells start empty and stay so for a mark
      // that can't be parsed.
      std::vector<std::string> line = {r.name, r.mark, "", "", "", ""};
      int64_t n = 0;
      // A mark that is no 32-bit integer leaves its row as typed.
      if (ParseToolInt("", r.mark, INT32_MIN, INT32_MAX, n).empty()) {
        const GuildMarkTexts t = ConvertGuildMark(static_cast<int32_t>(n));
        // The number is the column where each part begins: the icon fills 2 and 3, the background
        // 4 and 5. A part without a crest leaves its two cells empty, and the other part is still
        // filled.
        for (const auto& [part, at] : {std::pair{&t.icon, 2}, std::pair{&t.bg, 4}}) {
          if (!part->hasCrest) continue;
          line[at] = part->name;
          line[at + 1] = part->color;
        }
      }
      lines.push_back(std::move(line));
    }
    const std::string text =
        CsvText({"GuildName", "MarkIdx", "IconName", "IconColor", "BgName", "BgColor"}, lines);
    std::string path;
    if (std::string e = WriteReportReplacing(common.dataDir, "GuildMarkInfo.csv", text, path); !e.empty())
      return GuildMarkFail({eToolExit::BadInput, e});
    std::printf("saved %s rows %zu\n", path.c_str(), lines.size());
  }
  return 0;
}

}  // namespace VORN::Tool
