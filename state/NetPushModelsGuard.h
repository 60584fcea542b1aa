#pragma once
// How a push seam of the content models runs one push: only while the
// client state exists, and a failure inside a model is logged and the push
// dropped, never thrown back into the network's dispatch.
#include <exception>
#include <string_view>

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"

namespace VORN::netpush {

inline void Drop(std::string_view push, std::string_view why) {
  MyDebug::LogError(runtime::Format("{0} : dropped, {1}", {push, why}));
}

template <class Body>
void Guarded(std::string_view push, Body&& body) noexcept {
  DataManager* dm = DataManager::inst();
  if (!dm) return Drop(push, "no client state");
  try {
    body(*dm);
  } catch (const std::exception& e) {
    Drop(push, e.what());
  } catch (...) {
    Drop(push, "unknown failure");
  }
}

}  // namespace VORN::netpush
