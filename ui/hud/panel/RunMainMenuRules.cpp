#include "ui/hud/panel/RunMainMenuRules.h"

#include <cmath>
#include <limits>

#include "runtime/Format.h"

namespace VORN::runmain {

int32_t InventoryGauge(int64_t items, int64_t capacity) {
  if (capacity <= 0 || items <= 0) return 0;
  // Through 128 bits: the counts come from the server.
  const __int128 gauge = static_cast<__int128>(items) * 100 / capacity;
  return gauge > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(gauge);
}

std::optional<double> FamilyExpPercent(int64_t exp, std::optional<int64_t> levelTotal,
                                       std::optional<int64_t> previousTotal) {
  if (!levelTotal) return std::nullopt;
  double have = static_cast<double>(exp);
  double need = static_cast<double>(*levelTotal);
  if (previousTotal) {
    have -= static_cast<double>(*previousTotal);
    need -= static_cast<double>(*previousTotal);
  }
  if (!(need > 0.0)) return 0.0;
  return have / need * 100.0;
}

std::string FamilyExpLabel(double percent) { return runtime::Format("{0:0.00}", {percent}) + "%"; }

std::string GuildBattleTimeLabel(double remainingSeconds) {
  // Clamped before formatting: a span past its end would read "-01:-05".
  const double s = std::isfinite(remainingSeconds) && remainingSeconds > 0.0 ? std::min(remainingSeconds, 3.6e9) : 0.0;
  const int64_t whole = static_cast<int64_t>(s);
  return runtime::Format("{0:D2}:{1:D2}", {whole / 3600, whole / 60 % 60});
}

}  // namespace VORN::runmain
