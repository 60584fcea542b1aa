#pragma once
// The family's expedition ships: those dispatched, by slot, each with the
// seconds left until it returns. The expedition screens fill it; the local
// reminders read it when the game goes to the background.
#include <cstdint>
#include <memory>

#include "runtime/Dictionary.h"

namespace VORN {

class cExpeditionData {
 public:
  struct cDispatchShipData {
    int32_t slot = 0;
    double remainTimeSec = 0;
  };

  void Clear() { dispatchShipDatas.Clear(); }

  runtime::Dictionary<int32_t, std::shared_ptr<cDispatchShipData>> dispatchShipDatas;
};

}  // namespace VORN
