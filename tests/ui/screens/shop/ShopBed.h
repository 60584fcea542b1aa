#pragma once
// The shop screens' bed: the shop table pack with its product lists, the
// bag and the shop user info as the game server sends them, and a press.
#include "tests/ui/screens/support/ScreenBed.h"

#include <initializer_list>
#include <tuple>

#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/cInventoryData.h"

namespace screentest {

class ShopBed : public ScreenBed {
 protected:
  std::string Pack() const override { return "shop"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    VORN::TableManager::SetCustomCashShopTables();
  }
  // The bag as the server lists it: (uid, item, stack) with a capacity.
  void Bag(std::initializer_list<std::tuple<uint64_t, int64_t, int64_t>> items, int32_t capacity = 300) {
    dm->inventoryData().UpdateInvenMaxCapacity(capacity);
    VORN::NetPacket::C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (auto [uid, index, stack] : items) {
      auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = uid;
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      list.List.push_back(std::move(d));
    }
    net().Push(600, list);
  }
  // The shop user info the client asks for at log-in, answered.
  void ShopDataArrives() {
    using namespace VORN::NetPacket;
    net();
    VORN::DataManager::SendShopUserInfo();
    ASSERT_NE(net().Expect<C2S::sNetSend_ShopUserInfoT>(static_cast<uint16_t>(C2S::eNetSendPID::ShopUserInfo)), nullptr);
    C2S::sNetRecv_ShopUserInfoT reply;
    reply.Result = VORN::eNetResultType::SUCCESS;
    net().Reply(static_cast<uint16_t>(C2S::eNetRecvPID::ShopUserInfo), reply);
  }
  // A press on the widget itself; the windows' art is not laid out here.
  static bool Tap(engine::Component* widget) {
    EXPECT_NE(widget, nullptr);
    if (!widget) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick(2);
    return true;
  }
};

}  // namespace screentest
