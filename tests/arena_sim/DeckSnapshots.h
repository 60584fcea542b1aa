#pragma once
// Deck snapshots built for the tests: the message records live in their own
// source (their enumerations share names with the table enumerations).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "arena_sim/ArenaBattleInputs.h"

namespace arena_test::decks {

struct Hero {
  uint64_t uid = 0;
  int64_t idx = 0;
  int16_t level = 20;
  uint32_t battlePower = 0;
  int64_t stance = 0;
  std::vector<std::array<int64_t, 3>> skills;  // index, level, priority
  size_t statCount = 62;                       // stat n holds n + 1
  // item 51001 at refine 255 with minor (1, 120) and enchant (999, -5),
  // then an entry of item 0
  bool equip = false;
};

struct DeckSpec {
  int64_t formation = 100;
  int16_t formationLevel = 1;
  int64_t pet = 0;
  float healPer = 0.7f, spPer = 0.3f;
  int64_t family = 3802;
  int16_t familyLevel = 1;
  std::vector<Hero> heroes;
  size_t dropExt = 0;  // extended entries left out at the end
};

// Basic buffer as it is, ext buffer Brotli-compressed.
std::shared_ptr<VORN::NetPacket::sNetWebArenaDeckInfoT> Snapshot(const DeckSpec& d);
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int quality = 5, int window = 22);

struct SpoiledDeck {
  std::string name;
  std::shared_ptr<VORN::NetPacket::sNetWebArenaDeckInfoT> deck;
  std::string message;  // a part of the error text
};
// Ways a snapshot can be unreadable, each from a valid deck like `good`.
std::vector<SpoiledDeck> SpoiledSnapshots(const DeckSpec& good);

std::span<const uint8_t> ExtStream(const VORN::NetPacket::sNetWebArenaDeckInfoT& deck);
std::vector<uint8_t> FixtureBytes(const std::string& relative);

// Decode failures log a line; the tests make them on purpose.
struct QuietDecodeLog {
  QuietDecodeLog();
  ~QuietDecodeLog();
};

}  // namespace arena_test::decks
