#pragma once
// The battle map's position pass: world positions to map positions on a
// background job, over two buffers kept across frames. The main thread
// writes the inputs and reads the results only while no job flies; closing
// and destroying complete the job first.
#include <cstddef>
#include <memory>

#include "engine/JobPool.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace VORN {

// A buffer the position job reads or writes: zeroed when made, freed only
// by its owner, never while a job flies.
template <class T>
class NativeArray {
 public:
  void Allocate(size_t length) {
    data_ = std::make_unique<T[]>(length);
    length_ = length;
  }
  void Dispose() {
    data_.reset();
    length_ = 0;
  }
  bool IsCreated() const { return static_cast<bool>(data_); }
  size_t Length() const { return length_; }
  T* data() const { return data_.get(); }
  T& operator[](size_t i) const { return data_[i]; }

 private:
  std::unique_ptr<T[]> data_;
  size_t length_ = 0;
};

// The job's record: the map's placement and the buffers it works on.
struct PosJob {
  float _offsetX = 0.0f;
  float _offsetY = 0.0f;
  float _imgMap_Left_X = 0.0f;
  float _imgMap_Right_Y = 0.0f;
  float _imgSizeW = 0.0f;
  float _imgSizeH = 0.0f;
  engine::Vector2 _scale;
  engine::Vector3* playerPawns = nullptr;
  engine::Vector2* result = nullptr;
  size_t length = 0;

  void Execute() const;
};

class GuildBattlePosPass {
 public:
  GuildBattlePosPass() = default;
  GuildBattlePosPass(const GuildBattlePosPass&) = delete;
  GuildBattlePosPass& operator=(const GuildBattlePosPass&) = delete;
  ~GuildBattlePosPass() { Free(); }

  // Tests run the job on the calling thread, at once.
  static void SetInline(bool inlineJobs) { s_inline = inlineJobs; }

  bool InFlight() const { return _inFlight; }
  // The map's placement for the next passes.
  PosJob& Params() { return _params; }
  // Buffers for `count` positions, made again only when the count changes;
  // refused (false) while a job flies.
  bool Resize(size_t count);
  size_t Length() const { return _inputs.Length(); }
  // Written by the main thread between passes only.
  engine::Vector3* Inputs() { return _inFlight ? nullptr : _inputs.data(); }
  // Starts a pass over the inputs; false while one flies.
  bool Schedule();
  // True once the flying pass has finished (it is then completed); its
  // results stand until the next Schedule.
  bool TryComplete();
  const engine::Vector2* Results() const { return _inFlight ? nullptr : _results.data(); }
  // Waits for a flying pass.
  void Complete();
  // Completes, then frees the buffers.
  void Free();

 private:
  static void Run(void* context);

  PosJob _params;
  // The copy the flying job reads; left alone until it completes.
  PosJob _scheduled;
  NativeArray<engine::Vector3> _inputs;
  NativeArray<engine::Vector2> _results;
  engine::JobRecord _handle;
  bool _inFlight = false;
  static inline bool s_inline = false;
};

}  // namespace VORN
