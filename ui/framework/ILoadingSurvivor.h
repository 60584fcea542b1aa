#pragma once
// A window that leads the player through a map move waits out the move's
// loading: the loading's window clean-up leaves it open while it says so.
// The start scene's clean-up ends it all the same.

namespace VORN {

class ILoadingSurvivor {
 public:
  virtual bool OutlivesLoading() const = 0;

 protected:
  ~ILoadingSurvivor() = default;
};

}  // namespace VORN
