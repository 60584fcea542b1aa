#pragma once
// The tile-set container: a navigation mesh's tile grid and its Detour
// tiles. Little-endian:
//   "VNAV", u32 version (1),
//   f32 orig[3], f32 tileWidth, f32 tileHeight, u32 maxTiles, u32 maxPolys,
//   u32 tileCount, then per tile: u32 size, the tile's bytes, zero bytes up
//   to a multiple of 4.
// Detour trusts a tile's bytes, so every tile is checked against its own
// header before Detour sees it, in storage of ours (Detour writes into it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::navigation {

inline constexpr uint32_t kTileSetVersion = 1;
inline constexpr uint32_t kMaxTilesPerMesh = 4096;
inline constexpr size_t kMaxTileSetBytes = size_t{256} << 20;
// Detour turns coordinates into integers: beyond this a float no longer
// quantises safely, so data and queries stay inside it.
inline constexpr float kMaxCoordinate = 1e6f;

struct TileSetParams {
  float orig[3] = {0, 0, 0};
  float tileWidth = 0;
  float tileHeight = 0;
  uint32_t maxTiles = 0;
  uint32_t maxPolys = 0;
};

// A tile's bytes in 16-byte aligned storage we own.
class TileBytes {
 public:
  explicit TileBytes(std::span<const uint8_t> bytes);
  uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> data_;
  size_t size_ = 0;
};

struct TileSet {
  TileSetParams params;
  std::vector<TileBytes> tiles;
};

// Reads and checks a container; false with `error` naming the fault.
bool ReadTileSet(std::span<const uint8_t> bytes, TileSet& out, std::string& error);

// Checks one tile's layout and every index and value Detour reads from it.
bool CheckTile(const uint8_t* data, size_t size, const TileSetParams& params, std::string& error);

std::vector<uint8_t> WriteTileSet(const TileSetParams& params, const std::vector<std::vector<uint8_t>>& tiles);

}  // namespace engine::navigation
