#pragma once
// A packed guild mark index as the guild mark viewer shows it: the crest
// picture and colour names of its icon and background parts.
#include <cstdint>
#include <string>

namespace VORN::Tool {

struct GuildMarkPart {
  int32_t crestKey = 0;  // the part's hundreds
  int32_t colorKey = 0;  // the part's remainder by 100
  bool hasCrest = false;
  std::string name;   // the crest's asset name, "Error" without one
  std::string color;  // the colour's name, "Error" without one
};

struct GuildMarkTexts {
  GuildMarkPart icon, bg;
};

// Icon part: the index shifted right by 15 bits; background: its low 15
// bits. Without a crest record a part's texts stay empty.
GuildMarkTexts ConvertGuildMark(int32_t markIdx);

// The viewer's patch table file: the data folder with "\" as "/", cut after
// its last "/", then "Resource/PatchTable.bytes".
std::string GuildMarkPatchFile(const std::string& dataDir);

}  // namespace VORN::Tool
