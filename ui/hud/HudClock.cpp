/*
 * Reads real time through a replaceable function kept in a function-local static, and asks the
 * engine's clock while that function is empty.
 */
#include "ui/hud/HudClock.h"

#include "engine/Time.h"

namespace VORN {

namespace {

std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double HudClock::Realtime() {
  const auto& source = Source();
  return source ? source() : engine::Time::realtimeSinceStartupAsDouble();
}

void HudClock::SetRealtimeSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace VORN
