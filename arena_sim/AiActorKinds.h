#pragma once
// An actor as its most derived class, known from its kind: the step's
// overrides are then called directly (the classes are final) rather than
// through the virtual table, whose indirect jumps are often mispredicted.
#include "arena_sim/AiCharacter.h"
#include "arena_sim/AiMonster.h"

namespace AiArenaLib {

template <class F>
decltype(auto) WithActorKind(AiActor* a, F&& f) {
  switch (a->kind()) {
    case AiActor::Kind::Character: return f(static_cast<AiCharacter*>(a));
    case AiActor::Kind::Monster: return f(static_cast<AiMonster*>(a));
    default: return f(a);
  }
}

}  // namespace AiArenaLib
