#pragma once
// The value of a stream that only signals (a frame went by).
namespace rx {

struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

}  // namespace rx
