#pragma once
// The root of every event record, and the trigger kinds of cut-scene objects.
#include <cstdint>

#include "shell/BuffData.h"
#include "shell/events/eEventType.h"

namespace VORN {

class cEventBase {
 public:
  virtual ~cEventBase() = default;
  eEventType _eventType{};
};

enum class eCutSceneTriggerType : int32_t {
  NONE = 0,
  SHOW_BOSS_INFO = 1,
  HIDE_BOSS_INFO = 2,
};

}  // namespace VORN
