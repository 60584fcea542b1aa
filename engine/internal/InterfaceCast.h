#pragma once
// dynamic_cast to an interface, with "not one" remembered per dynamic type:
// layout and size-change passes ask every component of every element, and
// most answers are no. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

template <class I, class T>
I* InterfaceCast(T* object) {
  if (!object) return nullptr;
  // An interface sits at the same place in every object of one dynamic type:
  // its offset is remembered with the answer, so a yes costs no cast either
  // (dynamic_cast compares type names along the hierarchy).
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
    std::ptrdiff_t offset = 0;
  };
  constexpr size_t kSlots = 256;
  static std::array<Slot, kSlots> slots{};
  const std::type_info* type = &typeid(*object);
  size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
  for (size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
    Slot& slot = slots[at];
    if (slot.type == type)
      return slot.is ? reinterpret_cast<I*>(reinterpret_cast<Byte*>(object) + slot.offset) : nullptr;
    if (!slot.type) {
      I* result = dynamic_cast<I*>(object);
      slot = {type, result != nullptr,
              result ? reinterpret_cast<Byte*>(result) - reinterpret_cast<Byte*>(object) : std::ptrdiff_t{0}};
      return result;
    }
  }
  return dynamic_cast<I*>(object);
}

}  // namespace engine::detail
