#pragma once
// The dungeon result's decisions as plain functions over values: the
// countdown's whole seconds, the effect groups' volume, the reward summary's
// split into currencies and item rows, the box act's opening state, and the
// contribution share.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetItemIdxCntT;
}

// Seconds left before `exitTime` on the game clock, truncated toward zero:
// half a second past the time still reads 0.
int32_t CountdownSeconds(float exitTime, float now);

// A slider value 0..100 as the mixer's decibels: -80 for 0, else
// 20·log10(v·0.01).
float SliderDecibels(int32_t value);

// What the reward summary shows of the basic rewards.
struct RewardSummary {
  struct Currency {
    eNetCurrencyType type = eNetCurrencyType::NONE;
    int64_t amount = 0;
  };
  // At most two: further currencies are not shown.
  std::vector<Currency> currencies;
  // [item index, count as a 32-bit count] per row.
  std::vector<std::pair<int64_t, int32_t>> items;
  // Scrolls only past seven entries, counting every entry of the list.
  bool scrolls = false;
};
// `Basic` walked in order: entries without an item record are skipped,
// currencies fill two slots, monster pieces are dropped.
RewardSummary SummarizeRewards(const std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>& basic);

// The act's opening state for `boxes` shown boxes ("Open" .. "Open_04"),
// empty for any other count.
std::string OpenStateFor(int32_t boxes);

// A member's share in percent: 0 for a value of 0, else value·100/total in
// single precision.
float ContributionPercent(int32_t value, int32_t total);

}  // namespace VORN
