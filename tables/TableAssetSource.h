#pragma once
// Where table assets come from: the asset manager's load by key and release by
// key, behind an interface so the tables load with or without the engine's
// asset catalogue (tests and tools serve bytes from memory).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tables/StepRoutine.h"
#include "tables/TextAsset.h"

namespace Arvelin {

class ITableAssetSource {
 public:
  virtual ~ITableAssetSource();
  // A routine that, run to its end, has called actAssign once: with the asset,
  // or with none for an unknown key or a failed load (at once, in its first
  // step, for an unknown key).
  virtual StepRoutinePtr LoadAssetAsync(const std::string& key_, std::function<void(TextAssetPtr)> actAssign_) = 0;
  virtual void ReleaseAsset(const std::string& key_, bool immediate_) = 0;
};

// The source the table layer uses; none until one is set (every load then
// delivers no asset).
ITableAssetSource* TableAssetSource();
void SetTableAssetSource(ITableAssetSource* source);

// Assets held in memory, each delivered after a given number of frames.
class MemoryTableAssetSource final : public ITableAssetSource {
 public:
  void Put(const std::string& key, std::vector<uint8_t> bytes, int latencyFrames = 1);
  void PutText(const std::string& key, std::string_view text, int latencyFrames = 1);
  // A known key whose load fails: delivers none after the latency.
  void PutFailing(const std::string& key, int latencyFrames = 1);
  StepRoutinePtr LoadAssetAsync(const std::string& key_, std::function<void(TextAssetPtr)> actAssign_) override;
  void ReleaseAsset(const std::string& key_, bool immediate_) override;
  const std::vector<std::string>& Released() const { return released_; }
  int Requests() const { return requests_; }

 private:
  struct Item {
    std::vector<uint8_t> bytes;
    bool fails = false;
    int latency = 1;
  };
  std::map<std::string, Item> items_;
  std::vector<std::string> released_;
  int requests_ = 0;
};

}  // namespace Arvelin
