/*
 * Loads a checked tile set into a Detour mesh and answers nearest-point, path and ray queries on
 * it. Load hands the tiles to Detour one by one, then derives the mesh bounds and a cell index
 * that BoxMeetsTiles uses to turn away boxes far from the surface. Sample yields the polygon
 * references that Path and the Raycast pair start from, so it comes first in a query. The queries
 * share a per-thread scratch: a Detour query object rebound when the mesh id changes, plus result
 * buffers that the next Path or Walk on that thread overwrites.
 */
#include "engine/navigation/TiledMesh.h"

#include <DetourNavMesh.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

namespace engine::navigation {

namespace {

// Starts at 1 so that 0 can mean "bound to no mesh" in QueryScratch::boundMesh.
std::atomic<uint64_t> g_nextMeshId{1};

// One Detour query per thread, with the buffers of a path.
struct QueryScratch {
  dtNavMeshQuery* query = nullptr;
  // An id rather than a mesh pointer: a new mesh can be allocated at a destroyed one's address,
  // and a pointer match would then keep a query initialised for the old mesh.
  uint64_t boundMesh = 0;
  dtPolyRef polys[NavMesh::kMaxPathPolygons];
  float straight[NavMeshPath::kMaxCorners * 3];
  unsigned char straightFlags[NavMeshPath::kMaxCorners];
  dtPolyRef straightRefs[NavMeshPath::kMaxCorners];

  ~QueryScratch() { dtFreeNavMeshQuery(query); }
};

QueryScratch& Scratch() {
  thread_local QueryScratch scratch;
  return scratch;
}

// Returns this thread's query ready for the given mesh, or null when Detour cannot allocate or
// initialise it. The pointer stays bound until the same thread asks for another mesh, so it should
// be fetched anew in each query and not kept.
dtNavMeshQuery* BoundQuery(const dtNavMesh* nav, uint64_t meshId) {
  QueryScratch& s = Scratch();
  if (s.boundMesh == meshId) return s.query;
  if (!s.query) s.query = dtAllocNavMeshQuery();
  if (!s.query || dtStatusFailed(s.query->init(nav, kQueryNodes))) {
    // A failed init may have left the query half set up. No loaded mesh has id 0, so the next call
    // initialises again instead of taking the early return.
    s.boundMesh = 0;
    return nullptr;
  }
  s.boundMesh = meshId;
  return s.query;
}

// Made once a thread: building a filter sets all its area costs, a cost
// that showed in every query of a crowd. Only the included areas vary.
const dtQueryFilter& FilterFor(int32_t areaMask) {
  thread_local dtQueryFilter filter;  // every area costs 1
  // Detour tests these bits against a polygon's flags, not its area number. Flags are 16 bits
  // wide, so higher mask bits are dropped: -1 becomes 0xffff, and 0 accepts no polygon. The filter
  // is shared within the thread, so a later call changes what an earlier reference sees.
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

float Distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// The nearest closest-point of the polygons a query box touches, kept only
// within the sphere.
class NearestInSphere final : public dtPolyQuery {
 public:
  NearestInSphere(const dtNavMeshQuery& query, const float* center, float radius)
      : query_(query), center_(center), radius_(radius) {}

  // Detour may deliver the polygons in several batches, so the best candidate lives in members and
  // carries over from one call to the next.
  void process(const dtMeshTile* /*tile*/, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
      const float d = Distance(closest, center_);
      // Written as a negated comparison so that a NaN distance is dropped too.
      if (!(d <= radius_)) continue;
      // On equal distance the lower reference wins, which makes the answer independent of the
      // order in which Detour visits polygons.
      if (found_ && (d > best_ || (d == best_ && refs[i] > bestRef_))) continue;
      found_ = true;
      best_ = d;
      bestRef_ = refs[i];
      area_ = polys[i]->getArea();
      dtVcopy(point_, closest);
    }
  }

  bool found_ = false;
  float best_ = FLT_MAX;
  dtPolyRef bestRef_ = 0;
  int area_ = 0;
  float point_[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
  float radius_;
};

}  // namespace

bool IsQueryPoint(const Vector3& p) {
  // A comparison with NaN is false and infinity exceeds the limit, so both are refused without a
  // separate test.
  return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}

// Each failure returns through the unique_ptr, so the destructor cleans up a half-built mesh. That
// works because a tile enters tiles_ as soon as Detour has accepted it.
std::unique_ptr<TiledMesh> TiledMesh::Load(std::span<const uint8_t> bytes, std::string& error) {
  TileSet set;
  if (!ReadTileSet(bytes, set, error)) return nullptr;
  std::unique_ptr<TiledMesh> mesh(new TiledMesh());
  mesh->id_ = g_nextMeshId.fetch_add(1);
  mesh->params_ = set.params;
  mesh->nav_ = dtAllocNavMesh();
  dtNavMeshParams params{};
  std::copy(std::begin(set.params.orig), std::end(set.params.orig), params.orig);
  params.tileWidth = set.params.tileWidth;
  params.tileHeight = set.params.tileHeight;
  params.maxTiles = static_cast<int>(set.params.maxTiles);
  params.maxPolys = static_cast<int>(set.params.maxPolys);
  if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&params))) {
    error = "Detour refused the mesh parameters";
    return nullptr;
  }
  // The bytes must reach their final owner before addTile, because Detour keeps pointers into them
  // for as long as the tile is loaded.
  mesh->storage_ = std::move(set.tiles);
  mesh->tiles_.reserve(mesh->storage_.size());
  for (size_t i = 0; i < mesh->storage_.size(); ++i) {
    TileBytes& tile = mesh->storage_[i];
    dtTileRef ref = 0;
    // Without DT_TILE_FREE_DATA: the bytes stay ours, freed after removeTile.
    const dtStatus st = mesh->nav_->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, &ref);
    if (dtStatusFailed(st)) {
      error = "tile " + std::to_string(i) +
              ((st & DT_ALREADY_OCCUPIED) ? ": its grid place is taken" : ": Detour refused it");
      return nullptr;
    }
    const dtMeshHeader* h = mesh->nav_->getTileByRef(ref)->header;
    mesh->tiles_.push_back({h->x, h->y, ToVector(h->bmin), ToVector(h->bmax), static_cast<uint32_t>(ref)});
  }
  if (!mesh->tiles_.empty()) {
    mesh->bmin_ = mesh->tiles_[0].bmin;
    mesh->bmax_ = mesh->tiles_[0].bmax;
    for (const TileEntry& t : mesh->tiles_) {
      mesh->bmin_ = Vector3::Min(mesh->bmin_, t.bmin);
      mesh->bmax_ = Vector3::Max(mesh->bmax_, t.bmax);
    }
  }
  mesh->tilesByCell_ = mesh->tiles_;
  // Several tiles may share a cell as layers; the stable sort keeps those in load order. tiles_
  // itself stays unsorted for removal and triangulation.
  std::stable_sort(mesh->tilesByCell_.begin(), mesh->tilesByCell_.end(),
                   [](const TileEntry& a, const TileEntry& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  mesh->IndexCells();
  return mesh;
}

// Builds cellStart_ so that cell c holds the tiles from cellStart_[c] up to cellStart_[c + 1].
// Tiles at (0,0), (0,2) and (1,1) give 2 columns of 3 rows; their cells are 0, 2 and 4, and
// cellStart_ becomes 0, 1, 1, 2, 2, 3, 3.
void TiledMesh::IndexCells() {
  if (tilesByCell_.empty()) return;
  // The sort puts x first, so the ends of the list give the x range; y needs the scan below.
  const int x0 = tilesByCell_.front().x, x1 = tilesByCell_.back().x;
  int y0 = tilesByCell_.front().y, y1 = y0;
  for (const TileEntry& t : tilesByCell_) {
    y0 = std::min(y0, t.y);
    y1 = std::max(y1, t.y);
  }
  // Tile places lie within ±2^20: the spans cannot overflow.
  const int64_t columns = int64_t{x1} - x0 + 1, rows = int64_t{y1} - y0 + 1;
  // Bounds the index's memory by the tile count. Two tiles at (0,0) and (1000,1000) span 1,002,001
  // cells against a limit of 72, so cellStart_ stays empty and BoxMeetsTiles falls back to binary
  // search.
  if (columns * rows > int64_t{4} * static_cast<int64_t>(tilesByCell_.size()) + 64) return;
  cellX0_ = x0;
  cellY0_ = y0;
  cellColumns_ = static_cast<int>(columns);
  cellRows_ = static_cast<int>(rows);
  const size_t cells = static_cast<size_t>(columns * rows);
  // The extra entry closes the last cell, so reading cell + 1 is valid for every cell.
  cellStart_.assign(cells + 1, 0);
  size_t tile = 0;
  // One forward pass is enough because CellOf numbers cells in the same (x, y) order as the sort.
  for (size_t cell = 0; cell <= cells; ++cell) {
    while (tile < tilesByCell_.size() && CellOf(tilesByCell_[tile]) < cell) ++tile;
    cellStart_[cell] = static_cast<uint32_t>(tile);
  }
}

// Needs cellX0_, cellY0_ and cellRows_ set first, and a tile inside that grid; a smaller x or y
// would wrap around in the unsigned cast.
size_t TiledMesh::CellOf(const TileEntry& t) const {
  return static_cast<size_t>(t.x - cellX0_) * static_cast<size_t>(cellRows_) + static_cast<size_t>(t.y - cellY0_);
}

TiledMesh::~TiledMesh() {
  if (nav_) {
    // Tiles were added without handing over their memory, so removeTile only unlinks them. Other
    // threads' queries may still point at this mesh, but its id is not given out again, so they
    // are initialised anew before their next use.
    for (const TileEntry& t : tiles_) nav_->removeTile(t.ref, nullptr, nullptr);
    dtFreeNavMesh(nav_);
  }
  // storage_ goes after the tiles are out of Detour.
}

// Bounds that merely touch count as meeting. After the test against the whole mesh, it picks one
// of three searches: all tiles, the cell index, or a binary search for each cell.
bool TiledMesh::BoxMeetsTiles(const Vector3& bmin, const Vector3& bmax) const {
  if (tiles_.empty()) return false;
  if (bmin.x > bmax_.x || bmin.y > bmax_.y || bmin.z > bmax_.z || bmax.x < bmin_.x || bmax.y < bmin_.y ||
      bmax.z < bmin_.z)
    return false;
  auto meets = [&](const TileEntry& t) {
    return !(bmin.x > t.bmax.x || bmin.y > t.bmax.y || bmin.z > t.bmax.z || bmax.x < t.bmin.x ||
             bmax.y < t.bmin.y || bmax.z < t.bmin.z);
  };
  // Detour looks tiles up by grid cell; so do we when the box spans few cells.
  const double x0 = std::floor((bmin.x - params_.orig[0]) / params_.tileWidth);
  const double x1 = std::floor((bmax.x - params_.orig[0]) / params_.tileWidth);
  // A tile's y counts along world z, hence orig[2] and tileHeight.
  const double y0 = std::floor((bmin.z - params_.orig[2]) / params_.tileHeight);
  const double y1 = std::floor((bmax.z - params_.orig[2]) / params_.tileHeight);
  // When the box spans more cells than there are tiles, testing each tile is less work: with 10
  // tiles, a 4 by 3 box scans them all, while a 3 by 3 box goes by cell. The product is taken in
  // double, so a huge box cannot overflow it.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<double>(tiles_.size()))
    return std::any_of(tiles_.begin(), tiles_.end(), meets);
  if (!cellStart_.empty()) {
    // Cells beyond the grid hold no tiles.
    const int xa = static_cast<int>(std::max(x0, static_cast<double>(cellX0_))) - cellX0_;
    // With cellX0_ 5 and 4 columns, a box over cells 3 to 6 becomes 0 to 1. One over cells 10 to
    // 12 becomes 5 to 3, so the loop does not run.
    const int xb = static_cast<int>(std::min(x1, static_cast<double>(cellX0_ + cellColumns_ - 1))) - cellX0_;
    const int ya = static_cast<int>(std::max(y0, static_cast<double>(cellY0_))) - cellY0_;
    const int yb = static_cast<int>(std::min(y1, static_cast<double>(cellY0_ + cellRows_ - 1))) - cellY0_;
    for (int x = xa; x <= xb; ++x) {
      const size_t column = static_cast<size_t>(x) * static_cast<size_t>(cellRows_);
      for (int y = ya; y <= yb; ++y) {
        const size_t cell = column + static_cast<size_t>(y);
        for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
          if (meets(tilesByCell_[i])) return true;
      }
    }
    return false;
  }
  for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
      // Finds the first tile of the cell; the loop after it walks the other layers at the same
      // place.
      auto it = std::lower_bound(tilesByCell_.begin(), tilesByCell_.end(), std::pair{x, y},
                                 [](const TileEntry& t, const std::pair<int, int>& c) {
                                   return t.x != c.first ? t.x < c.first : t.y < c.second;
                                 });
      for (; it != tilesByCell_.end() && it->x == x && it->y == y; ++it)
        if (meets(*it)) return true;
    }
  }
  return false;
}

bool TiledMesh::Sample(const Vector3& p, float radius, int32_t areaMask, MeshPoint& out) const {
  // The negated comparisons also refuse a NaN radius.
  if (!IsQueryPoint(p) || !(radius >= 0.0f) || !(radius <= kMaxCoordinate)) return false;
  const float r = std::max(radius, kSurfaceTolerance);
  // The box, cut to the mesh's bounds: Detour walks every grid cell it spans.
  const Vector3 lo = Vector3::Max(p - Vector3(r, r, r), bmin_);
  const Vector3 hi = Vector3::Min(p + Vector3(r, r, r), bmax_);
  // A box wholly outside the mesh comes out of the cut with lo beyond hi on some axis. This test
  // rejects it, so Detour gets no negative half extents.
  if (!BoxMeetsTiles(lo, hi)) return false;
  const dtNavMeshQuery* query = BoundQuery(nav_, id_);
  if (!query) return false;
  // The centre is that of the cut box, while distances are measured from p itself. For a mesh
  // spanning x 0 to 10, p.x = -1 and r = 3, the box runs from 0 to 2 with centre 1 and half 1, yet
  // the nearest point is judged from -1.
  const float center[3] = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  const float half[3] = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  const float source[3] = {p.x, p.y, p.z};
  const dtQueryFilter& filter = FilterFor(areaMask);
  NearestInSphere nearest(*query, source, r);
  // The box's corners lie outside the sphere, so a successful query can still find nothing within
  // r.
  if (dtStatusFailed(query->queryPolygons(center, half, &filter, &nearest)) || !nearest.found_) return false;
  out.position = ToVector(nearest.point_);
  out.distance = nearest.best_;
  out.polyRef = nearest.bestRef_;
  out.area = nearest.area_;
  return true;
}

// Both references must come from this mesh, as Detour looks them up in it. The search runs in two
// stages: a corridor of polygons, then the corners of the shortest line through it. Corners are
// cleared first, so an Invalid result leaves them empty.
NavMeshPathStatus TiledMesh::Path(const MeshPoint& from, const MeshPoint& to, int32_t areaMask,
                                  std::vector<Vector3>& corners) const {
  corners.clear();
  dtNavMeshQuery* query = BoundQuery(nav_, id_);
  if (!query || !IsQueryPoint(from.position) || !IsQueryPoint(to.position)) return NavMeshPathStatus::Invalid;
  QueryScratch& s = Scratch();
  const dtQueryFilter& filter = FilterFor(areaMask);
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  float end[3] = {to.position.x, to.position.y, to.position.z};
  int count = 0;
  const dtStatus found =
      query->findPath(from.polyRef, to.polyRef, start, end, &filter, s.polys, &count, NavMesh::kMaxPathPolygons);
  if (dtStatusFailed(found) || count <= 0) return NavMeshPathStatus::Invalid;
  // A corridor that exactly fills the buffer is treated as cut short, since its length alone
  // cannot show whether more polygons were to follow.
  const bool outOfRoom = (found & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) != 0 || count >= NavMesh::kMaxPathPolygons;
  const bool reached = s.polys[count - 1] == to.polyRef;
  // A search that ran its course without reaching the end's polygon: no
  // path joins the ends (another island, or only through excluded areas).
  if (!reached && !outOfRoom) return NavMeshPathStatus::Invalid;
  // Running out of room makes the result Partial even when the last polygon is the right one.
  bool partial = !reached || outOfRoom || (found & DT_PARTIAL_RESULT) != 0;
  // Short of the end, the corners lead to the nearest point of the last polygon.
  if (!reached) {
    float nearest[3];
    if (dtStatusFailed(query->closestPointOnPoly(s.polys[count - 1], end, nearest, nullptr)))
      return NavMeshPathStatus::Invalid;
    dtVcopy(end, nearest);
  }
  int cornerCount = 0;
  const dtStatus straight = query->findStraightPath(start, end, s.polys, count, s.straight, s.straightFlags,
                                                    s.straightRefs, &cornerCount, NavMeshPath::kMaxCorners, 0);
  if (dtStatusFailed(straight) || cornerCount <= 0) return NavMeshPathStatus::Invalid;
  // As with the corridor, a full corner buffer counts as cut, and the path is reported as Partial.
  if ((straight & DT_BUFFER_TOO_SMALL) != 0 || cornerCount >= NavMeshPath::kMaxCorners) partial = true;
  for (int i = 0; i < cornerCount; ++i) corners.push_back(ToVector(&s.straight[i * 3]));
  return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

bool TiledMesh::Raycast(const MeshPoint& from, const Vector3& target, int32_t areaMask, NavMeshHit& hit) const {
  return Walk(from, target, areaMask, &hit);
}

bool TiledMesh::Raycast(const MeshPoint& from, const Vector3& target, int32_t areaMask) const {
  return Walk(from, target, areaMask, nullptr);
}

// Does the work of both Raycast overloads. A failure counts as blocked, with the hit left at the
// start, so a caller does not take an unanswered ray for a clear way.
bool TiledMesh::Walk(const MeshPoint& from, const Vector3& target, int32_t areaMask, NavMeshHit* out) const {
  NavMeshHit scratch;
  NavMeshHit& hit = out ? *out : scratch;
  // Clears what a reused hit held from an earlier ray, since the early returns fill in few fields.
  hit = NavMeshHit{};
  hit.position = from.position;
  dtNavMeshQuery* query = BoundQuery(nav_, id_);
  if (!query || !IsQueryPoint(from.position) || !IsQueryPoint(target)) {
    hit.hit = true;
    return true;
  }
  QueryScratch& s = Scratch();
  const dtQueryFilter& filter = FilterFor(areaMask);
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  const float end[3] = {target.x, target.y, target.z};
  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  if (dtStatusFailed(query->raycast(from.polyRef, start, end, &filter, &t, normal, s.polys, &visited,
                                    NavMesh::kMaxPathPolygons)) ||
      visited <= 0) {
    hit.hit = true;
    return true;
  }
  // Detour sets t to FLT_MAX when the walk reaches the target, and otherwise to the fraction of
  // the way at which an edge stopped it.
  const bool blocked = t <= 1.0f;
  // The surface under the stop is sought only for a caller that takes it.
  if (!out) return blocked;
  // Starting at x = 2 towards x = 10, t = 0.25 stops at x = 4; an unblocked walk uses 1 and ends
  // at the target.
  const float f = blocked ? t : 1.0f;
  float at[3] = {start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f,
                 start[2] + (end[2] - start[2]) * f};
  // The walk is flat; the point takes the surface's height under it.
  const dtPolyRef last = (visited < NavMesh::kMaxPathPolygons) ? s.polys[visited - 1] : 0;
  float height = 0;
  // With a full visited list the last entry may not be the polygon under the stop, so last is 0.
  // The height then stays interpolated between start and target, and the mask keeps its reset
  // value.
  if (last && dtStatusSucceed(query->getPolyHeight(last, at, &height))) at[1] = height;
  hit.position = ToVector(at);
  hit.normal = blocked ? ToVector(normal) : Vector3::zero();
  // Taken after the height is corrected, so it is the straight 3D distance to the placed point,
  // not the flat length of the walk.
  hit.distance = Vector3::Distance(from.position, hit.position);
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (last && dtStatusSucceed(nav_->getTileAndPolyByRef(last, &tile, &poly))) hit.mask = AreaBit(poly->getArea());
  hit.hit = blocked;
  return blocked;
}

// Appends to whatever out already holds. Vertices are repeated for each polygon rather than shared
// between neighbours.
void TiledMesh::AppendTriangulation(NavMeshTriangulation& out) const {
  for (const TileEntry& entry : tiles_) {
    const dtMeshTile* tile = nav_->getTileByRef(entry.ref);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh connections have no surface to triangulate and no detail mesh at their index, so
      // they must be skipped before detailMeshes is read.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[i];
      // A detail triangle numbers the polygon's own vertices first and the detail vertices after
      // them, so pushing both in that order lets base + index hit the right one. With 10 vertices
      // already in out, a quad with one detail vertex takes 10 to 14, and triangle 0, 1, 4 becomes
      // 10, 11, 14.
      const auto base = static_cast<int32_t>(out.vertices.size());
      for (int v = 0; v < poly.vertCount; ++v) out.vertices.push_back(ToVector(&tile->verts[poly.verts[v] * 3]));
      for (int v = 0; v < detail.vertCount; ++v)
        out.vertices.push_back(ToVector(&tile->detailVerts[(detail.vertBase + v) * 3]));
      for (int t = 0; t < detail.triCount; ++t) {
        // Each triangle takes four bytes: three vertex indices and a byte of edge flags, which is
        // not used here.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + t) * 4];
        // Detour winds them clockwise seen from above: a downward pick ray
        // meets their front faces.
        for (int k = 0; k < 3; ++k) out.indices.push_back(base + tri[k]);
        // One area for each triangle, so areas[n] belongs to the indices from 3n on.
        out.areas.push_back(poly.getArea());
      }
    }
  }
}

}  // namespace engine::navigation
