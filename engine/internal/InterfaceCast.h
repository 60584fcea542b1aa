#pragma once
// dynamic_cast to an interface, remembered per dynamic type: layout and
// size-change passes ask every component of every element, and most answers
// are no.
#include "engine/MemoCast.h"

namespace engine::detail {

template <class I, class T>
I* InterfaceCast(T* object) {
  return MemoCast<I, T, 256>(object);
}

}  // namespace engine::detail
