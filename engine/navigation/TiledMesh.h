#pragma once
// One loaded tile set as a Detour mesh, and the queries on that mesh alone.
// Every query refuses non-finite input and coordinates beyond ±1e6 before
// Detour sees them, and answers "no hit" without calling Detour when its box
// meets no tile. Each thread queries through its own Detour query object
// (4,096 search nodes), bound to one mesh at a time.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/MeshPoint.h"
#include "engine/navigation/TileSet.h"

class dtNavMesh;

namespace engine::navigation {

inline constexpr int kQueryNodes = 4096;
// Radius 0 still accepts a point this close to the surface.
inline constexpr float kSurfaceTolerance = 1e-4f;
// Both ends of a path and the start of a ray are snapped within this.
inline constexpr float kSnapRadius = 1.0f;

bool IsQueryPoint(const Vector3& p);

// The hit mask of a polygon's area (Detour's areas run to 63).
inline int32_t AreaBit(int area) { return area >= 0 && area < 31 ? int32_t{1} << area : 0; }

class TiledMesh {
 public:
  // nullptr with `error` set when the bytes are no valid tile set or Detour
  // refuses one of its tiles.
  static std::unique_ptr<TiledMesh> Load(std::span<const uint8_t> bytes, std::string& error);
  ~TiledMesh();
  TiledMesh(const TiledMesh&) = delete;
  TiledMesh& operator=(const TiledMesh&) = delete;

  // Unique over the process: a thread's query object knows its mesh by it.
  uint64_t id() const { return id_; }
  int tileCount() const { return static_cast<int>(tiles_.size()); }

  // The nearest point within `radius` of `p` (a sphere; ties to the lower
  // polygon reference) on polygons whose area is in `areaMask`.
  bool Sample(const Vector3& p, float radius, int32_t areaMask, MeshPoint& out) const;
  // The path between two points sampled on this mesh.
  NavMeshPathStatus Path(const MeshPoint& from, const MeshPoint& to, int32_t areaMask,
                         std::vector<Vector3>& corners) const;
  // The walk from a point sampled on this mesh towards `target`; true when
  // an edge stops it. Without `hit` the answer only: no point is placed.
  bool Raycast(const MeshPoint& from, const Vector3& target, int32_t areaMask, NavMeshHit& hit) const;
  bool Raycast(const MeshPoint& from, const Vector3& target, int32_t areaMask) const;
  void AppendTriangulation(NavMeshTriangulation& out) const;
  // Whether the box meets the bounds of any tile.
  bool BoxMeetsTiles(const Vector3& bmin, const Vector3& bmax) const;

 private:
  struct TileEntry {
    int x, y;
    Vector3 bmin, bmax;
    uint32_t ref;
  };
  TiledMesh() = default;
  bool Walk(const MeshPoint& from, const Vector3& target, int32_t areaMask, NavMeshHit* hit) const;
  void IndexCells();
  size_t CellOf(const TileEntry& t) const;

  uint64_t id_ = 0;
  TileSetParams params_;
  dtNavMesh* nav_ = nullptr;
  std::vector<TileBytes> storage_;
  std::vector<TileEntry> tiles_;       // load order
  std::vector<TileEntry> tilesByCell_;  // sorted by (x, y)
  // Where each grid cell's tiles start in tilesByCell_, for the cells from
  // (cellX0_, cellY0_) on, cellRows_ to a column: a box finds its cells'
  // tiles without a search. Empty for a grid too sparse to lay out.
  std::vector<uint32_t> cellStart_;
  int cellX0_ = 0, cellY0_ = 0, cellColumns_ = 0, cellRows_ = 0;
  Vector3 bmin_, bmax_;
};

}  // namespace engine::navigation
