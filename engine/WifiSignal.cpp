/*
 * Holds one process-wide source and a query count; Level counts each call, with or without a
 * source.
 */
#include "engine/WifiSignal.h"

namespace engine {

namespace {
struct WifiState {
  WifiSignal::Source source;
  int queries = 0;
};
WifiState& Wifi() {
  static WifiState state;
  return state;
}
}  // namespace

std::optional<int> WifiSignal::Level() {
  WifiState& s = Wifi();
  ++s.queries;
  return s.source ? s.source() : std::nullopt;
}
bool WifiSignal::HasSource() { return static_cast<bool>(Wifi().source); }
void WifiSignal::SetSource(Source source) {
  Wifi().source = std::move(source);
  // The count starts afresh with each source, an empty one included.
  Wifi().queries = 0;
}
int WifiSignal::queries() { return Wifi().queries; }

}  // namespace engine
