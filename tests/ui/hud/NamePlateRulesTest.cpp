// The name plate's rules in tables: guild marks through the pack and back
// and the indexes that show none, the level-gap bands at their edges, the
// outlaw and picking colours, and outside names shown as typed.
#include <gmock/gmock.h>

#include "messages/common/Enums_generated.h"
#include "ui/hud/floating/NamePlateRules.h"

namespace {

namespace np = VORN::nameplate;
using VORN::eNetBaronStateType;

// Channels go from bytes to 0..1 floats with full alpha, so 210 becomes about 0.824.
engine::Color PlateRgb(int r, int g, int b) {
  return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                       1.0f);
}

TEST(hud_plates_rules, GuildMarksRoundTripAndBadIndexesShowNone) {
  // The fields run icon, background, icon colour, background colour. Icons and backgrounds step by
  // 100, which leaves the last two digits for a colour from 0 to 99. The third mark is near the
  // top: 32600 + 99 = 32699 still fits in the 15 bits kept for the background.
  const np::sGuildMark marks[] = {{100, 200, 5, 7}, {0, 100, 0, 0}, {9900, 32600, 99, 99}, {1200, 0, 42, 1}};
  for (const np::sGuildMark& m : marks) {
    const std::optional<int64_t> packed = np::PackGuildMark(m);
    ASSERT_TRUE(packed) << m.icon << "/" << m.background;
    EXPECT_EQ(np::DecodeGuildMark(*packed), m) << *packed;
  }
  // The packed form is the wire's: background + colour | (icon + colour) << 15.
  EXPECT_EQ(np::PackGuildMark({100, 200, 5, 7}), int64_t{207} | (int64_t{105} << 15));
  for (int64_t bad : {int64_t{0}, int64_t{-1}, INT64_MIN, INT64_MAX}) EXPECT_FALSE(np::DecodeGuildMark(bad)) << bad;
  // One broken rule per row: an icon that is not a multiple of 100, a colour above 99, a negative
  // colour, a negative icon, and a background part of 32700 + 68 = 32768, which is 1 << 15 and
  // would spill into the icon's bits.
  const np::sGuildMark unpackable[] = {{150, 0, 0, 0}, {100, 0, 100, 0}, {100, 0, 0, -1}, {-100, 0, 0, 0},
                                       {100, 32700, 0, 68}};
  for (const np::sGuildMark& m : unpackable) EXPECT_FALSE(np::PackGuildMark(m));
}

TEST(hud_plates_rules, TheLevelGapColoursChangeAtTheirEdges) {
  const engine::Color grey = PlateRgb(210, 210, 210), green = PlateRgb(38, 255, 0), white(1, 1, 1, 1),
                      orange = PlateRgb(240, 115, 25), red = PlateRgb(210, 20, 20);
  // The bands meet at neighbouring integers: up to -20 grey, -19 to -10 green, -9 to 5 white, 6 to
  // 20 orange, from 21 red. The two INT64 extremes must land in the outer bands without
  // overflowing.
  const struct {
    int64_t gap;
    engine::Color color;
  } cases[] = {{-20, grey}, {-19, green}, {-10, green}, {-9, white}, {5, white},
               {6, orange}, {20, orange}, {21, red},    {INT64_MIN, grey}, {INT64_MAX, red}};
  for (const auto& c : cases) {
    const np::sLevelGapColor got = np::LevelGapColor(c.gap);
    EXPECT_EQ(got.color, c.color) << c.gap;
    EXPECT_EQ(got.direct, c.color == white) << c.gap;
  }
}

TEST(hud_plates_rules, OutlawAndPickingColours) {
  EXPECT_EQ(np::OutlawNameColor(eNetBaronStateType::NONE), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(np::OutlawNameColor(eNetBaronStateType::WAIT), engine::Color(1, 0, 1, 1));
  EXPECT_EQ(np::OutlawNameColor(eNetBaronStateType::BARON), engine::Color(1, 0, 0, 1));
  // A value outside the listed states gives an empty optional rather than a default colour.
  EXPECT_FALSE(np::OutlawNameColor(static_cast<eNetBaronStateType>(9)));
  EXPECT_EQ(np::PickingColor(np::ePickKind::None, std::nullopt), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(np::PickingColor(np::ePickKind::Monster, std::nullopt), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(np::PickingColor(np::ePickKind::OtherKind, std::nullopt), PlateRgb(255, 235, 4));
  // A picked player takes the outlaw colour when a state is passed, and green when there is none.
  EXPECT_EQ(np::PickingColor(np::ePickKind::Player, eNetBaronStateType::BARON), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(np::PickingColor(np::ePickKind::Player, eNetBaronStateType::WAIT), engine::Color(1, 0, 1, 1));
  EXPECT_EQ(np::PickingColor(np::ePickKind::Player, std::nullopt), engine::Color(0, 1, 0, 1));
}

TEST(hud_plates_rules, AGuildNameWithTagsIsShownLiterally) {
  // The first flag empties the line and wins over the others, the second wraps the name in #80FF00
  // and the third in red.
  EXPECT_EQ(np::GuildLine("Wolves", false, false, false), "Wolves");
  EXPECT_EQ(np::GuildLine("Wolves", false, true, false), "<color=#80FF00>Wolves</color>");
  EXPECT_EQ(np::GuildLine("Wolves", false, false, true), "<color=red>Wolves</color>");
  EXPECT_EQ(np::GuildLine("Wolves", true, true, false), "");
  // The server's text cannot close the colour or open one of its own.
  EXPECT_EQ(np::GuildLine("<color=red>x</color>", false, true, false),
            "<color=#80FF00><noparse><</noparse>color=red>x<noparse><</noparse>/color></color>");
}

}  // namespace
