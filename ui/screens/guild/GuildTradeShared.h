#pragma once
// What the trade screens' files share: the guild model, who decides for
// the ships, the UTC clock, and small widget steps.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/screens/guild/GuildTrade.h"

namespace VORN {
class cGuildData;
}

namespace VORN::guildtrade {

cGuildData* TradeGuild();
uint64_t TradeOwnFamily();
// The leader or a sub-leader.
bool TradeIsDecider();
double TradeNow();
void TradeShow(const engine::Component* c, bool on);
void TradeText(engine::Text* t, const std::string& text);
void TradeSwitchView(UIEntry_GuildTrade::eCategoryChange category, const TradeShipPtr& ship);
// An asset-table sprite onto `image` when it arrives; no row leaves it.
void TradeLoadAsset(engine::Behaviour& owner, std::vector<engine::RoutineHandle>& loads, const std::string& key,
               engine::Image* image);
void TradeStopLoads(engine::Behaviour& owner, std::vector<engine::RoutineHandle>& loads);
void TradeStars(std::span<engine::Ref<engine::Image>> stars, int64_t grade);
int64_t TradeStartDelay();
int64_t TradeRewardTime();

}  // namespace VORN::guildtrade
