/*
 * Works out what a guild rename costs and passes a wanted name to the lobby's test. Both calls
 * need the guild lobby open and showing, since the lobby sends the requests. For the cost, the
 * storage list that comes back replaces the guild model's storage, and the price is then read from
 * that refilled storage: a ticket if one is held, else the currency set in the guild constants.
 */
#include "ui/screens/guild/GuildRename.h"

#include <algorithm>
#include <cctype>

#include "framework/Extensions.h"
#include "messages/common/GuildRecords_records.h"
#include "shell/Consts.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN::guild {

namespace {

constexpr float kRenameStorageInterval = 5.0f;

UIPanel_GuildLobby* RenameLobby() {
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  return lobby && lobby->IsShow() ? lobby : nullptr;
}

RenameCost RenameCostOf(cGuildData& guild) {
  RenameCost cost;
  cost.atlas = Consts::Temp::UIATLAS_ICON_ITEM;
  // The first ticket of the storage, in the order the list gave it.
  for (const auto& e : guild.InventoryDatas()) {
    const auto item = detail::Row(TableManager::itemBasicTable(), e.value.index);
    if (item && item->ITEM_TYPE_02 == eNetItemSubType::GUILD_NAME_CHANGE_TICKET && e.value.count >= 1) {
      cost.ticket = true;
      cost.text = "1";
      cost.sprite = "UI_ICON_RESOURCE_GUILD_NAME_CHANGE_TICKET";
      cost.spriteIsAssetKey = true;
      return cost;
    }
    // The first ticket row decides: if its count is below 1, later ticket rows are not looked at
    // and the currency price applies.
    if (item && item->ITEM_TYPE_02 == eNetItemSubType::GUILD_NAME_CHANGE_TICKET) break;
  }
  cost.text = Arvelin::Extensions::ToStringStat(
      GuildConst::NumberOr(eGuildConst::GUILD_CHANGE_NAME_REQUIRE_CURRENCY_VALUE, 0));
  std::string type = GuildConst::Text(eGuildConst::GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE).value_or("");
  // "FESO" -> "Feso", as the coin sprites are named.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!type.empty()) type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
  // The sprite stays a plain name here, as spriteIsAssetKey keeps its default false.
  cost.sprite = "SPR_Icon_Coin_" + type;
  return cost;
}

}  // namespace

bool AskRenameCost(std::function<void(const RenameCost&)> onCost) {
  UIPanel_GuildLobby* lobby = RenameLobby();
  if (!lobby) return false;
  lobby->SendPkt_InventoryData(
      true,
      [onCost = std::move(onCost)](const UIPanel_GuildLobby::List<NetPacket::sNetApiGuildItemInfoT>* list) {
        // Looked up when the answer arrives, not when it was asked for, because the state may have
        // changed in between.
        cGuildData* guild = OwnGuild();
        if (!list || !guild) return;
        auto& storage = guild->InventoryDatas();
        // Cleared before the refill so that items the server no longer lists disappear. Counts are
        // cut to 32 bits: 3,000,000,000 is stored as 2,147,483,647, and a negative one as 0.
        storage.Clear();
        for (const auto& item : list->Items())
          if (item)
            storage.Set(item->ItemUid,
                        sItemData{item->ItemIdx, static_cast<int32_t>(std::clamp<int64_t>(item->ItemCnt, 0, INT32_MAX))});
        if (onCost) onCost(RenameCostOf(*guild));
      },
      kRenameStorageInterval);
  return true;
}

bool CheckRenameName(const std::string& name, std::function<void(bool)> onDone) {
  UIPanel_GuildLobby* lobby = RenameLobby();
  if (!lobby) return false;
  lobby->SendPkt_CheckOverlap(name, std::move(onDone));
  return true;
}

}  // namespace VORN::guild
