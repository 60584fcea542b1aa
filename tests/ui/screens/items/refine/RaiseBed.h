#pragma once
// What the refine, upgrade and enchant tests share: items as the game server
// sends them, the bag and VIS pushed through the client's own push path, and
// a tap after the buttons' least interval.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/Records_records.h"
#include "tests/ui/screens/support/ScreenBed.h"

namespace screentest::raise {

constexpr uint16_t kInventoryListPush = 600, kCurrencyPush = 205;

inline std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT> Item(
    uint64_t uid, int64_t index, int64_t stack = 1, int8_t refine = 0,
    std::vector<std::pair<VORN::eNetAbilityType, int32_t>> enchants = {}) {
  auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  d->Refine = refine;
  for (const auto& [type, value] : enchants) {
    auto a = std::make_shared<VORN::NetPacket::sNetItemAbilityT>();
    a->Type = type;
    a->Value = value;
    d->EnchantAbility.push_back(a);
  }
  return d;
}

inline void PushBag(GameScript& net, std::vector<std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT>> items) {
  VORN::NetPacket::C2S::sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  for (auto& item : items) list.List.push_back(std::move(item));
  net.Push(kInventoryListPush, list);
}

inline void PushVis(GameScript& net, int64_t vis) {
  VORN::NetPacket::C2S::sNetRecv_NtfyUpdateCurrencyT currency;
  currency.PaidType = VORN::eNetCurrencyType::VIS_CHARGED;
  currency.PaidValue = vis;
  currency.FreeType = VORN::eNetCurrencyType::VIS_FREE;
  currency.FreeValue = 0;
  net.Push(kCurrencyPush, currency);
}

}  // namespace screentest::raise
