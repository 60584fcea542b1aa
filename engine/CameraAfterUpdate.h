#pragma once
// The notification that follows the camera phase of each frame, after the
// camera rigs have posed the engine cameras: whatever follows a world point
// on screen places itself here. Listeners are nodes of an intrusive list, so
// adding and removing cost O(1) and take no memory; adding a listener that
// listens, or removing one that does not, changes nothing. A listener may
// remove itself or any other during the pass; one added during the pass is
// first called on the next frame. Main thread only.
#include <cstddef>

namespace engine {

class CameraAfterUpdate {
 public:
  class Listener {
   public:
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    virtual void OnCameraAfterUpdate() = 0;
    bool IsListening() const { return linked_; }

   protected:
    // A listener leaves the list when it goes.
    virtual ~Listener();

   private:
    friend class CameraAfterUpdate;
    Listener* prev_ = nullptr;
    Listener* next_ = nullptr;
    bool linked_ = false;
  };

  static void Add(Listener* listener);
  static void Remove(Listener* listener);
  static size_t Count();
  // Calls every listener once, in the order they were added (the frame loop).
  static void Run();
  // Unlinks every listener (Engine::Reset).
  static void Clear();
};

}  // namespace engine
