/*
 * Reads command lines and input files for the subcommands and turns what goes wrong into an error
 * text or a ToolFailure. ReadToolOptions walks the arguments as pairs of name and value, stores
 * the common ones and hands a subcommand's own to its callback; an empty text means success
 * throughout. The loaders fill the table manager from a content folder or a patch stream. A flag
 * without a value has to be removed with TakeToolFlag first, since the reader wants a value after
 * each option except help.
 */
#include "tools/cli/ToolCli.h"

#include <sys/stat.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "arena_sim/ArenaFixture.h"
#include "tables/TableManager.h"

namespace VORN::Tool {

namespace {

ToolFailure Bad(const std::string& what) { return {eToolExit::BadInput, what}; }

// The largest patch stream a tool run reads; the shipped one is a few MB.
constexpr std::streamoff kMaxPatchBytes = std::streamoff{512} << 20;

}  // namespace

std::vector<std::string> TakeToolFlag(const std::vector<std::string>& args, const std::string& flag, bool& present) {
  present = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == flag) present = true;
    else rest.push_back(a);
  }
  return rest;
}

bool IsToolFolder(const std::string& path) {
  // stat follows links, so a link to a folder counts as one; a path that cannot be examined counts
  // as no folder.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int ToolFail(const char* subcommand, const ToolFailure& failure) {
  std::fprintf(stderr, "vorn-tool %s: %s\n", subcommand, failure.message.c_str());
  return static_cast<int>(failure.exit);
}

std::string ParseToolInt(const std::string& option, const std::string& value, int64_t lo, int64_t hi, int64_t& out) {
  int64_t v = 0;
  const char* end = value.data() + value.size();
  // from_chars takes no leading blank or '+' and stops at the first foreign character, so "12x" is
  // caught by p != end. A number too large for 64 bits sets ec and gets the same error.
  const auto [p, ec] = std::from_chars(value.data(), end, v);
  if (value.empty() || ec != std::errc() || p != end) return option + " " + value + " is not an integer";
  if (v < lo || v > hi)
    return option + " " + value + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
  // Written only on success, so a rejected value leaves the caller's default in place.
  out = v;
  return {};
}

std::string ParseToolFloat(const std::string& option, const std::string& value, float& out) {
  float v = 0.0f;
  const char* end = value.data() + value.size();
  const auto [p, ec] = std::from_chars(value.data(), end, v);
  // from_chars also accepts "inf" and "nan", which only the isfinite test turns away.
  if (value.empty() || ec != std::errc() || p != end || !std::isfinite(v))
    return option + " " + value + " is not a finite number";
  out = v;
  return {};
}

std::optional<ToolFailure> ReadToolOptions(const std::vector<std::string>& args, ToolCommonOptions& common,
                                           const std::vector<ToolOption>& own, bool& help) {
  help = false;
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return std::nullopt;
    }
    const ToolOption* mine = nullptr;
    for (const ToolOption& o : own)
      if (o.name == a) mine = &o;
    const bool isCommon = a == "--content" || a == "--data-dir" || a == "--seed" || a == "--dt" || a == "--frames";
    if (!mine && !isCommon) return Bad("unknown option " + a);
    // Whatever follows is taken as the value, even with a leading dash, so "--seed -5" works.
    if (i + 1 >= args.size()) return Bad(a + " needs a value");
    // The insert comes first in the condition, so each name is recorded. A common option has no
    // `mine` and therefore can never be repeated.
    if (!seen.insert(a).second && !(mine && mine->repeatable)) return Bad(a + " is given twice");
    const std::string& v = args[++i];
    std::string err;
    int64_t n = 0;
    if (mine) {
      err = mine->take(v);
    } else if (a == "--content") {
      common.content = v;
    } else if (a == "--data-dir") {
      common.dataDir = v;
    } else if (a == "--seed") {
      if ((err = ParseToolInt(a, v, INT32_MIN, INT32_MAX, n)).empty()) common.seed = static_cast<int32_t>(n);
    } else if (a == "--dt") {
      // Zero and negative numbers parse well, so the sign needs a test of its own.
      if ((err = ParseToolFloat(a, v, common.dt)).empty() && !(common.dt > 0.0f)) err = "--dt " + v + " is not above 0";
    } else {
      // An hour of frames at 1000 a second is more than any run needs.
      if ((err = ParseToolInt(a, v, 0, 3600000, n)).empty()) common.frames = n;
    }
    if (!err.empty()) return Bad(err);
  }
  return std::nullopt;
}

std::optional<ToolFailure> LoadToolContent(const ToolCommonOptions& common) {
  if (common.content.empty()) return Bad("--content is missing");
  if (!IsToolFolder(common.content)) return Bad("--content " + common.content + " is not a folder");
  try {
    // The loader can report by text or by exception; both end as bad input.
    if (const std::string err = AiArenaLib::LoadTablesFromJsonDir(common.content); !err.empty()) return Bad(err);
  } catch (const std::exception& e) {
    return Bad("--content " + common.content + ": " + e.what());
  }
  return std::nullopt;
}

std::optional<ToolFailure> LoadToolPatchFile(const std::string& path) {
  if (IsToolFolder(path)) return Bad(path + " is a folder, not a patch table file");
  // Opened at its end so that tellg gives the size, which is held against the cap before any
  // memory is taken; seekg(0) then goes back for the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return ToolFailure{eToolExit::MissingTableData, "no patch table file " + path};
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxPatchBytes)
    return ToolFailure{eToolExit::BadInput, path + " is larger than " + std::to_string(kMaxPatchBytes) + " bytes"};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    return ToolFailure{eToolExit::BadInput, "cannot read " + path};
  // Done only once the whole file is in memory, so a file that cannot be read leaves the present
  // patch tables alone.
  TableManager::InitPatchTables();
  const PatchLoadResult r = TableManager::Load_Table(bytes);
  if (!r.ok()) return ToolFailure{eToolExit::BadInput, path + " is not a patch table stream: " + r.message};
  return std::nullopt;
}

std::string ToolFloat(float v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  char bits[16];
  std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<uint32_t>(v));
  return std::string(text, r.ptr) + " (" + bits + ")";
}

}  // namespace VORN::Tool
