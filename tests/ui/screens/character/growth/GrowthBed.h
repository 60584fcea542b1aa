#pragma once
// The growth screens' bed: the "growth" table pack, a hero and a bag as the
// game server pushes them, and the dialog's answers.
#include <memory>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Inventory_records.h"
#include "state/cInventoryData.h"
#include "tests/ui/screens/support/ScreenBed.h"

namespace screentest::growth_bed {

constexpr uint64_t kHero = 9001;
constexpr uint16_t kInventoryListPush = 600;

inline std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT> Stack(uint64_t uid, int64_t index, int64_t count,
                                                                   bool locked = false) {
  auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = count;
  d->ItemBaseInfo->IsLock = locked;
  return d;
}

class GrowthBed : public ScreenBed {
 protected:
  std::string Pack() const override { return "growth"; }

  // Hero kHero (table index 101) and the bag, pushed by the game server.
  void Arrange(int16_t level, int64_t exp, std::vector<std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT>> bag) {
    state.Hero(kHero, 101, level, exp).Apply();
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    VORN::NetPacket::C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (auto& item : bag) list.List.push_back(std::move(item));
    net().Push(kInventoryListPush, list);
  }
  // The dialog's answer buttons share one spot in the headless template: a
  // press straight to the button.
  static void Answer(int button) {
    ASSERT_NE(Dialog(), nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(Dialog()->_btnAnswers[static_cast<size_t>(button)]->gameObject());
    Tick();
  }
};

}  // namespace screentest::growth_bed
