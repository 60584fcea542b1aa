/*
 * Holds the process-wide asset source and an in-memory one that imitates delayed loads. A request
 * looks its key up and returns a routine, which delivers through the callback when stepped to its
 * end.
 */
#include "tables/TableAssetSource.h"

namespace Arvelin {

ITableAssetSource::~ITableAssetSource() = default;

// Not owned: whoever sets a source keeps it alive until another, or null, replaces it.
static ITableAssetSource* g_source = nullptr;
ITableAssetSource* TableAssetSource() { return g_source; }
void SetTableAssetSource(ITableAssetSource* source) { g_source = source; }

void MemoryTableAssetSource::Put(const std::string& key, std::vector<uint8_t> bytes, int latencyFrames) {
  items_[key] = Item{std::move(bytes), false, latencyFrames};
}

void MemoryTableAssetSource::PutText(const std::string& key, std::string_view text, int latencyFrames) {
  Put(key, std::vector<uint8_t>(text.begin(), text.end()), latencyFrames);
}

void MemoryTableAssetSource::PutFailing(const std::string& key, int latencyFrames) {
  items_[key] = Item{{}, true, latencyFrames};
}

namespace {

class MemoryLoad final : public IStepRoutine {
 public:
  MemoryLoad(TextAssetPtr asset, bool known, int latency, std::function<void(TextAssetPtr)> assign)
      : asset_(std::move(asset)), known_(known), latency_(latency), assign_(std::move(assign)) {}
  bool MoveNext() override {
    if (done_) return false;
    // With a latency of 2, two steps return true and the third delivers. An unknown key skips the
    // wait.
    if (known_ && waited_ < latency_) {
      ++waited_;
      return true;
    }
    // Set before the callback, so stepping again from inside it cannot deliver twice.
    done_ = true;
    assign_(known_ ? asset_ : nullptr);
    return false;
  }
  StepRoutinePtr Current() const override { return nullptr; }

 private:
  TextAssetPtr asset_;
  bool known_;
  int latency_;
  int waited_ = 0;
  bool done_ = false;
  std::function<void(TextAssetPtr)> assign_;
};

}  // namespace

StepRoutinePtr MemoryTableAssetSource::LoadAssetAsync(const std::string& key_,
                                                      std::function<void(TextAssetPtr)> actAssign_) {
  // Unknown and failing keys count as requests too.
  ++requests_;
  auto it = items_.find(key_);
  if (it == items_.end()) return std::make_shared<MemoryLoad>(nullptr, false, 0, std::move(actAssign_));
  TextAssetPtr asset = it->second.fails ? nullptr : std::make_shared<TextAsset>(it->second.bytes);
  return std::make_shared<MemoryLoad>(asset, true, it->second.latency, std::move(actAssign_));
}

// Records the key and leaves the item in place, so it can be loaded again.
void MemoryTableAssetSource::ReleaseAsset(const std::string& key_, bool) { released_.push_back(key_); }

}  // namespace Arvelin
