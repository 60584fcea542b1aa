/*
 * Turns guild marks, level gaps, outlaw states and pick kinds into the colours and text of a name
 * plate. The functions keep no state, so they can be called in any order. DecodeGuildMark and
 * PackGuildMark mirror each other and must keep the same bit layout.
 */
#include "ui/hud/floating/NamePlateRules.h"

#include "messages/common/Enums_generated.h"
#include "shell/RichTextEscape.h"

namespace VORN::nameplate {

namespace {

engine::Color Bytes(int r, int g, int b) {
  return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                       1.0f);
}

bool IsIndexPart(int64_t v) { return v >= 0 && v % 100 == 0; }
bool IsColorPart(int64_t v) { return v >= 0 && v < 100; }

}  // namespace

std::optional<sGuildMark> DecodeGuildMark(int64_t m) {
  // From the server: no mark below 1, and nothing that shifts past the top.
  if (m < 1 || m > (int64_t{1} << 46)) return std::nullopt;
  // Example: 10059991 splits into high 307 and low 215, which gives icon 300 with colour 7 and
  // background 200 with colour 15.
  const int64_t high = m >> 15;
  const int64_t low = m & 0x7FFF;
  return sGuildMark{high / 100 * 100, low - low % 100, high % 100, low % 100};
}

std::optional<int64_t> PackGuildMark(const sGuildMark& k) {
  // Background and colour must fit 15 bits: 32700 with colour 67 just fits, with 68 it is refused.
  // The icon bound keeps the shift from overflowing.
  if (!IsIndexPart(k.icon) || !IsIndexPart(k.background) || !IsColorPart(k.iconColor) ||
      !IsColorPart(k.backgroundColor) || k.background + k.backgroundColor > 0x7FFF || k.icon > (int64_t{1} << 30))
    return std::nullopt;
  return (k.background + k.backgroundColor) | ((k.icon + k.iconColor) << 15);
}

sLevelGapColor LevelGapColor(int64_t gap) {
  // The tests run upwards and the first match wins: -10 is still green, -9 to 5 is white.
  if (gap <= -20) return {Bytes(210, 210, 210), false};
  if (gap <= -10) return {Bytes(38, 255, 0), false};
  if (gap <= 5) return {engine::Color(1.0f, 1.0f, 1.0f, 1.0f), true};
  if (gap <= 20) return {Bytes(240, 115, 25), false};
  return {Bytes(210, 20, 20), false};
}

std::optional<engine::Color> OutlawNameColor(eNetBaronStateType state) {
  switch (state) {
    case eNetBaronStateType::NONE: return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    case eNetBaronStateType::WAIT: return engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    case eNetBaronStateType::BARON: return engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  }
  return std::nullopt;
}

engine::Color PickingColor(ePickKind kind, std::optional<eNetBaronStateType> playerState) {
  switch (kind) {
    case ePickKind::None: return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    case ePickKind::Monster: return engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    case ePickKind::OtherKind: return Bytes(255, 235, 4);
    case ePickKind::Player: break;
  }
  // The player's own pawns have no such state: coloured as none.
  switch (playerState.value_or(eNetBaronStateType::NONE)) {
    case eNetBaronStateType::BARON: return engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    case eNetBaronStateType::WAIT: return engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    default: return engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  }
}

std::string GuildLine(std::string_view guildName, bool anonymous, bool friendly, bool antagonistic) {
  if (anonymous) return {};
  // Escaped before the colour tags are added, so those stay the only markup. Friendly wins if both
  // relations are set.
  const std::string name = EscapeRichText(guildName);
  if (friendly) return "<color=#80FF00>" + name + "</color>";
  if (antagonistic) return "<color=red>" + name + "</color>";
  return name;
}

}  // namespace VORN::nameplate
