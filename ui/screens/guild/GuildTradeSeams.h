#pragma once
// The guild model's trade requests reach the screens through these: the
// storage through the lobby's list gate, the open repair-kit list anew.
#include <functional>
#include <memory>
#include <vector>

#include "state/models/ModelServices.h"

namespace VORN {

class cItemData;

// False when no guild lobby is open.
bool RefreshGuildStorageThroughLobby(std::function<void(const IModelWindows::GuildStorageList*)> onList);
void RefreshTradeKitList(const std::vector<std::shared_ptr<cItemData>>& kits);

}  // namespace VORN
