#pragma once
// How the pools of the shared message records make and reset their entries.
// The event records keep their sub-records in RecycleLists that go through
// these policies, so a record refilled for an event starts from the values a
// new one has.
#include <cstdint>

namespace AiArenaLib {

struct sNetBuffInfoT;
struct sNetCastSkillInfoT;
struct sNetTargetInfoT;
struct sNetUpdateBuffInfoT;

class PoolPolicysNetBuffInfoT {
 public:
  sNetBuffInfoT Create() const;
  bool Return(sNetBuffInfoT& info) const;
};

class PoolPolicysNetCastSkillInfoT {
 public:
  sNetCastSkillInfoT Create() const;
  bool Return(sNetCastSkillInfoT& info) const;
};

class PoolPolicysNetTargetInfoT {
 public:
  sNetTargetInfoT Create() const;
  bool Return(sNetTargetInfoT& info) const;
};

class PoolPolicysNetUpdateBuffInfoT {
 public:
  sNetUpdateBuffInfoT Create() const;
  bool Return(sNetUpdateBuffInfoT& info) const;
};

}  // namespace AiArenaLib
