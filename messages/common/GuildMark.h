#pragma once

// A guild mark travels as one number (Mark, GuildMark): the bits from 15 up
// hold the icon, the low 15 bits the background. Each part is a key of the
// guild resource table (a multiple of 100, the image) plus a colour of the
// guild mark colour table (0 to 99). Splitting follows the runtime's integer
// rules: an arithmetic shift for the int32 fields, a logical one for the
// uint32 fields of the outlaw records, division towards zero.

#include <cstdint>

namespace VORN::NetPacket {

// What the guild screens show when no mark is set (icon 100 colour 1,
// background 5100 colour 1).
inline constexpr int32_t kDefaultGuildMark = 3314669;

struct GuildMarkPart {
  int64_t resourceKey = 0;  // guild resource table row
  int64_t colour = 0;       // guild mark colour table row
  bool operator==(const GuildMarkPart&) const = default;
};

struct GuildMarkParts {
  GuildMarkPart icon;
  GuildMarkPart background;
  bool operator==(const GuildMarkParts&) const = default;
};

constexpr GuildMarkPart SplitGuildMarkPart(int64_t part) { return {part / 100 * 100, part % 100}; }

constexpr GuildMarkParts SplitGuildMark(int32_t mark) {
  return {SplitGuildMarkPart(mark >> 15), SplitGuildMarkPart(mark & 0x7FFF)};
}
constexpr GuildMarkParts SplitGuildMark(uint32_t mark) {
  return {SplitGuildMarkPart(mark >> 15), SplitGuildMarkPart(mark & 0x7FFFu)};
}

// 0 (no mark set) stands for the default mark.
constexpr int32_t GuildMarkOrDefault(int32_t mark) { return mark == 0 ? kDefaultGuildMark : mark; }

}  // namespace VORN::NetPacket
