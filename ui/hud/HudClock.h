#pragma once
// The clocks the HUD measures by. Real time since start-up is the engine's
// unless a test sets its own source (held as double, so a press of exactly
// one second stays exactly one second at any uptime).
#include <functional>

namespace VORN {

class HudClock {
 public:
  static double Realtime();
  // None puts the engine's clock back.
  static void SetRealtimeSource(std::function<double()> source);
};

}  // namespace VORN
