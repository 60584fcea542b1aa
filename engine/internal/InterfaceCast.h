#pragma once
// dynamic_cast to an interface, with "not one" remembered per dynamic type:
// layout and size-change passes ask every component of every element, and
// most answers are no. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::detail {

template <class I, class T>
I* InterfaceCast(T* object) {
  if (!object) return nullptr;
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  constexpr size_t kSlots = 256;
  static std::array<Slot, kSlots> slots{};
  const std::type_info* type = &typeid(*object);
  size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
  for (size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
    Slot& slot = slots[at];
    if (slot.type == type) return slot.is ? dynamic_cast<I*>(object) : nullptr;
    if (!slot.type) {
      I* result = dynamic_cast<I*>(object);
      slot = {type, result != nullptr};
      return result;
    }
  }
  return dynamic_cast<I*>(object);
}

}  // namespace engine::detail
