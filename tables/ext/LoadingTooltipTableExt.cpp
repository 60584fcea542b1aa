/*
 * Turns exposure rates into running totals in record order after either way of loading: rates 10,
 * 30 and 60 give 10, 40 and 100.
 */
#include "runtime/Numbers.h"
#include "tables/gen/cLoadingTooltipTable.h"

namespace VORN {

void cLoadingTooltipTable::AccumulateRates() {
  if (!Records()) return;
  // Starting from 0 makes a repeated run give the same totals.
  int64_t sum = 0;
  for (const auto& entry : *Records()) {
    sum = runtime::WrapAdd(sum, entry.value->EXPOSURE_RATE);
    entry.value->ACCUMULATE_RATE = sum;
  }
}

bool cLoadingTooltipTable::Parse(const engine::TextAsset* tableTextAsset_) {
  const bool ok = Base::Parse(tableTextAsset_);
  // Runs even when the parse reports failure.
  AccumulateRates();
  return ok;
}

void cLoadingTooltipTable::Deserializes(runtime::BinaryReader& reader) {
  // A fault mid-section leaves the rows read so far with their sums.
  struct Finally {
    cLoadingTooltipTable* t;
    ~Finally() { t->AccumulateRates(); }
  } finally{this};
  DeserializesSection(reader);
}

}  // namespace VORN
