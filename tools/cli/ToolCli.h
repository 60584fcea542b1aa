#pragma once
// What every developer-tool subcommand shares: its exit statuses, the common
// options and a reader for the rest of its command line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VORN::Tool {

enum class eToolExit : int {
  Ok = 0,
  BadInput = 2,          // the command line or an input file
  MissingTableData = 3,  // the content lacks a row or table the run needs
};

// A failure of a run, with the status the process ends with.
struct ToolFailure {
  eToolExit exit;
  std::string message;
};

struct ToolCommonOptions {
  std::string content;  // folder of table data, one <FileName>.json per table
  std::string dataDir;  // folder of the key-value store and written files
  std::optional<int32_t> seed;
  float dt = 1.0f / 60.0f;  // seconds a frame
  int64_t frames = 0;       // 0: as many as the run needs
};

// A subcommand's own option: its name ("--level"), whether it may be given
// more than once, and what to do with its value (an error text, or empty).
struct ToolOption {
  std::string name;
  bool repeatable = false;
  std::function<std::string(const std::string& value)> take;
};

// Reads `args` into the common options and the subcommand's own; the first
// error ends the reading. A "--help" or "-h" sets `help` and reads no further.
std::optional<ToolFailure> ReadToolOptions(const std::vector<std::string>& args, ToolCommonOptions& common,
                                           const std::vector<ToolOption>& own, bool& help);

// `args` without each `flag` (an option that takes no value); `present`
// tells whether it was given.
std::vector<std::string> TakeToolFlag(const std::vector<std::string>& args, const std::string& flag, bool& present);

// Names the failure on stderr; the status the process ends with.
int ToolFail(const char* subcommand, const ToolFailure& failure);
bool IsToolFolder(const std::string& path);

// Integers and floats as the command line writes them; an error text otherwise.
std::string ParseToolInt(const std::string& option, const std::string& value, int64_t lo, int64_t hi, int64_t& out);
std::string ParseToolFloat(const std::string& option, const std::string& value, float& out);

// Loads the content folder's table data; a folder that is not there, a table
// that does not read, an empty folder: bad input.
std::optional<ToolFailure> LoadToolContent(const ToolCommonOptions& common);

// Reads a patch table stream file into fresh patch tables through the
// table manager's checked reader: a missing file is missing table data, one
// that does not read is bad input.
std::optional<ToolFailure> LoadToolPatchFile(const std::string& path);

// Prints `v` so that two runs compare by text: shortest round-trip decimal
// and its bit pattern.
std::string ToolFloat(float v);

}  // namespace VORN::Tool
