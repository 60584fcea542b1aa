// The AI simulator's team file: which characters stand on each side.
#include <nlohmann/json.hpp>

#include "runtime/JsonNesting.h"
#include "tools/ai_sim/AiSimulation.h"

namespace VORN::Tool {

namespace {

// The limit itself is accepted: 65536 bytes pass, 65537 do not.
constexpr size_t kMaxTeamFileBytes = 64 * 1024;

// Returns an empty text on success. After an error, out may hold the entries read before the bad
// one; the caller then drops the whole result.
std::string ReadTeam(const nlohmann::json& root, const char* name, std::vector<int64_t>& out) {
  const auto it = root.find(name);
  if (it == root.end()) return std::string("\"") + name + "\" is missing";
  if (!it->is_array() || it->empty() || it->size() > 3)
    return std::string(name) + ": is not a list of one to three character indexes";
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    // Refuses 0, negatives, fractions and 2.0, which JSON reads as a float. Values above INT64_MAX
    // are refused before the conversion to a signed number.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX) || v.get<int64_t>() < 1)
      return std::string(name) + "[" + std::to_string(i) + "]: is not a character index";
    out.push_back(v.get<int64_t>());
  }
  return {};
}

}  // namespace

std::variant<AiTeamFile, std::string> ParseAiTeamFile(std::string_view text) {
  if (text.size() > kMaxTeamFileBytes) return "teams: is larger than " + std::to_string(kMaxTeamFileBytes) + " bytes";
  // Tested on the raw text, so deeply nested input never reaches the parser.
  if (!runtime::JsonNestingWithin(text, 4)) return std::string("teams: nests too deep");
  // The false turns parse exceptions off; bad text comes back as a discarded value.
  const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return std::string("teams: is not JSON");
  if (!root.is_object()) return std::string("teams: is not an object");
  // Catches misspelt names such as "Home". The object test has to come first, as key() works only
  // on an object's iterator.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "home" && it.key() != "away") return "teams: has an unknown member \"" + it.key() + "\"";
  AiTeamFile teams;
  if (std::string e = ReadTeam(root, "home", teams.home); !e.empty()) return e;
  if (std::string e = ReadTeam(root, "away", teams.away); !e.empty()) return e;
  return teams;
}

}  // namespace VORN::Tool
