/*
 * Turns a scene into a tile set: ReadScene loads settings and gets a triangle soup from ReadObj or
 * MakeTerrain, and Bake cuts that soup into square tiles in x and z. Bake lists the triangles near
 * each tile, then lets a few threads run BakeTile, which takes one tile through Recast's stages
 * and Detour's tile builder. The threads share the soup read-only and write to separate result
 * slots, so only the tile counter and the first error need synchronising. Failures travel as
 * std::runtime_error from BakeError, and ReadScene puts the scene's path in front of them.
 */
#include "engine/navbake/NavBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/navigation/TileSet.h"
#include "runtime/Utf8.h"

namespace engine::navbake {

namespace {

[[noreturn]] void BakeError(const std::string& what) { throw std::runtime_error(what); }

// Advances the caller's state by a fixed step and scrambles a copy of it. Integer arithmetic alone
// makes the sequence, so a seed repeats it exactly.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Keeps the top 24 of 64 bits, which a float holds exactly; the result lies in [0, 1), at most
// 16777215 / 16777216.
float Unit(uint64_t& state) { return static_cast<float>(SplitMix(state) >> 40) / static_cast<float>(1 << 24); }

// Hashes a grid corner to a fixed value. Cells that share a corner get the same number for it,
// which keeps the noise continuous across cell edges.
float Lattice(uint64_t seed, int64_t ix, int64_t iz) {
  uint64_t s = seed ^ (static_cast<uint64_t>(ix) * 0x8da6b343ull) ^ (static_cast<uint64_t>(iz) * 0xd8163841ull << 1);
  return Unit(s);
}

float ValueNoise(uint64_t seed, float x, float z) {
  const float fx0 = std::floor(x), fz0 = std::floor(z);
  const auto ix = static_cast<int64_t>(fx0), iz = static_cast<int64_t>(fz0);
  // Flattens the slope to zero at both cell edges so that neighbouring cells join without a
  // crease: 0.25 becomes 0.0625 * 2.5 = 0.15625.
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float tx = smooth(x - fx0), tz = smooth(z - fz0);
  const float a = Lattice(seed, ix, iz), b = Lattice(seed, ix + 1, iz);
  const float c = Lattice(seed, ix, iz + 1), d = Lattice(seed, ix + 1, iz + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

float TerrainHeight(const TerrainSpec& spec, float x, float z) {
  // Four octaves with amplitudes 1, 0.5, 0.25, 0.125 and wavelengths 200, 100, 50, 25. Dividing by
  // their weight, 1.875, brings the sum back to 0..1, which the return maps to
  // -amplitude..amplitude.
  float sum = 0, weight = 0, amp = 1, wavelength = 200;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amp * ValueNoise(spec.seed + static_cast<uint64_t>(octave), x / wavelength, z / wavelength);
    weight += amp;
    amp *= 0.5f;
    wavelength *= 0.5f;
  }
  return (sum / weight * 2.0f - 1.0f) * spec.amplitude;
}

// Appends to a soup it borrows, which must outlive it. Triangle adds one area with each three
// indexes, the pairing that Bake checks.
struct SoupWriter {
  Soup& soup;
  int Vertex(float x, float y, float z) {
    soup.vertices.insert(soup.vertices.end(), {x, y, z});
    // Index of the vertex just added: with nine floats stored, 9 / 3 - 1 = 2.
    return static_cast<int>(soup.vertices.size() / 3 - 1);
  }
  void Triangle(int a, int b, int c, uint8_t area = 0) {
    soup.triangles.insert(soup.triangles.end(), {a, b, c});
    soup.areas.push_back(area);
  }
  // Corners given clockwise seen from above: the face looks up.
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// Carries the matching Recast free function in the type, so a BakeError thrown halfway through
// BakeTile still releases the stages built so far.
template <class T, void (*FreeFn)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { FreeFn(p); }
};
template <class T, void (*FreeFn)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, FreeFn>>;

struct TileOut {
  std::vector<uint8_t> data;
  int polygons = 0;
};

// Bakes tile (tx, ty). Empty data means that nothing walkable was found, which Bake accepts; a
// stage that fails throws. It writes to nothing shared, so several threads can run it at once.
TileOut BakeTile(const Soup& soup, const std::vector<int>& candidates, const BakeSettings& s, const float* orig,
                 float minY, float maxY, int tx, int ty) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.walker.maxSlope;
  // Height and radius round up and climb rounds down, so the grid never credits the walker with
  // fitting or stepping more than its sizes allow.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.walker.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.walker.climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.walker.radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileCells;
  // The tile is baked with a margin so that erosion and regions at its edge see the neighbour's
  // ground. Radius 0.3 on 0.1 cells is 3 cells, the border 6, and a 128-cell tile is rasterised
  // 140 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const float tileWidth = static_cast<float>(s.tileCells) * s.cellSize;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = orig[0] + static_cast<float>(tx) * tileWidth - border;
  // Bake passes the same vertical range for each tile, so heights in neighbouring tiles are
  // quantised from the same base.
  cfg.bmin[1] = minY;
  cfg.bmin[2] = orig[2] + static_cast<float>(ty) * tileWidth - border;
  cfg.bmax[0] = orig[0] + static_cast<float>(tx + 1) * tileWidth + border;
  cfg.bmax[1] = maxY;
  cfg.bmax[2] = orig[2] + static_cast<float>(ty + 1) * tileWidth + border;

  std::vector<int> tris;
  std::vector<uint8_t> areas;
  for (int t : candidates) {
    const int* v = &soup.triangles[static_cast<size_t>(t) * 3];
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* p = &soup.vertices[static_cast<size_t>(v[k]) * 3];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    // Bake's candidate lists are coarse; this keeps the triangles whose x-z box touches the tile
    // with its border.
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), v, v + 3);
    areas.push_back(soup.areas[static_cast<size_t>(t)]);
  }
  if (tris.empty()) return {};
  const int nt = static_cast<int>(areas.size());
  // The kept triangles still index the whole soup's vertices, so the full vertex count goes to
  // Recast.
  const int nv = static_cast<int>(soup.vertices.size() / 3);
  // Recast's area 0 is "not walkable": soup area a bakes as a + 1.
  std::vector<uint8_t> walkable(areas.size(), 0);
  // Marks triangles whose normal points up within the slope limit. Winding matters: a face wound
  // the other way stays unwalkable, though it is still rasterised as an obstacle.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), nv, tris.data(), nt, walkable.data());
  for (size_t i = 0; i < walkable.size(); ++i)
    if (walkable[i] != RC_NULL_AREA) walkable[i] = static_cast<uint8_t>(areas[i] + 1);

  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    BakeError("heightfield");
  if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), nv, tris.data(), walkable.data(), nt, *solid,
                            cfg.walkableClimb))
    BakeError("rasterisation");
  // Must run ahead of the ledge filter, since it can make spans walkable again that the ledge
  // filter has ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    BakeError("compact heightfield");
  // The compact heightfield replaces the solid one, which is released here to lower the peak
  // memory of the later stages.
  solid.reset();
  // Pulls the walkable area in by the radius, so a path for the walker's centre keeps its body
  // clear of walls. It has to come before the regions are formed.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) BakeError("erosion");
  // rcBuildRegions grows its regions from this distance field and needs it built first.
  if (!rcBuildDistanceField(&ctx, *chf)) BakeError("distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) BakeError("regions");
  RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    BakeError("contours");
  if (contours->nconts == 0) return {};
  RecastPtr<rcPolyMesh, rcFreePolyMesh> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) BakeError("polygon mesh");
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    BakeError("detail mesh");
  if (mesh->npolys == 0) return {};

  std::vector<unsigned short> flags(static_cast<size_t>(mesh->npolys));
  for (int i = 0; i < mesh->npolys; ++i) {
    // Takes back the + 1 from the marking above and derives the query flag: soup area 3 was baked
    // as 4, becomes 3 again and gets flag 1 << 3 = 8. Areas 0..15 fill the 16 flag bits.
    mesh->areas[i] = static_cast<unsigned char>(mesh->areas[i] - 1);
    flags[static_cast<size_t>(i)] = static_cast<unsigned short>(1u << mesh->areas[i]);
  }
  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = flags.data();
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the walker's sizes in world units, not the cell counts Recast was given.
  params.walkableHeight = s.walker.height;
  params.walkableRadius = s.walker.radius;
  params.walkableClimb = s.walker.climb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // The mesh's bounds, not cfg's: Recast has already taken the border off them.
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) BakeError("Detour tile");
  TileOut out;
  // Detour's allocator owns the buffer, so the bytes are copied out and handed back through
  // dtFree.
  out.data.assign(data, data + size);
  out.polygons = mesh->npolys;
  dtFree(data);
  return out;
}

// Smallest power of two not below v: 5 gives 8, 8 gives 8, 0 gives 1.
uint32_t NextPow2(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

// Reads line by line with a current area that starts at 0 and lasts until the next usemtl. Faces
// may refer only to vertices already read.
Soup ReadObj(std::string_view text) {
  Soup soup;
  SoupWriter w{soup};
  uint8_t area = 0;
  std::istringstream in{std::string(text)};
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    std::istringstream ls(line);
    std::string tag;
    ls >> tag;
    auto fail = [lineNo](const std::string& why) { BakeError("line " + std::to_string(lineNo) + ": " + why); };
    if (tag == "v") {
      float x, y, z;
      if (!(ls >> x >> y >> z) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) fail("bad vertex");
      w.Vertex(x, y, z);
    } else if (tag == "f") {
      std::vector<int> face;
      for (std::string item; ls >> item;) {
        int index = 0;
        try {
          // Takes the position index from forms such as 7/2/3 and drops texture and normal
          // indexes; without a slash, find returns npos and the whole item is parsed.
          index = std::stoi(item.substr(0, item.find('/')));
        } catch (const std::exception&) {
          fail("bad face index " + runtime::QuotedText(item));
        }
        // Refuses OBJ's negative, relative indexes as well as forward references, so a stored
        // index is valid when it is stored.
        if (index < 1 || static_cast<size_t>(index) > soup.vertices.size() / 3) fail("face index out of range");
        face.push_back(index - 1);
      }
      if (face.size() < 3) fail("face with fewer than three corners");
      // Fans the polygon from its first corner: 0 1 2 3 becomes (0, 1, 2) and (0, 2, 3).
      for (size_t k = 2; k < face.size(); ++k) w.Triangle(face[0], face[k - 1], face[k], area);
    } else if (tag == "usemtl") {
      std::string name;
      ls >> name;
      // Stays -1 when the name lacks the prefix or a number, so the range check below reports
      // those cases too.
      int a = -1;
      if (name.rfind("area", 0) == 0) {
        try {
          a = std::stoi(name.substr(4));
        } catch (const std::exception&) {
        }
      }
      if (a < 0 || a > 15) fail("material " + runtime::QuotedText(name) + " is no area0..area15");
      area = static_cast<uint8_t>(a);
    }
  }
  if (soup.triangles.empty()) BakeError("no triangles");
  return soup;
}

// Builds a height grid, then drops rocks and blocks on it. They overlap the ground instead of
// being cut into it; rasterisation merges the solids.
Soup MakeTerrain(const TerrainSpec& spec) {
  Soup soup;
  SoupWriter w{soup};
  const int n = static_cast<int>(spec.size / spec.spacing);
  if (n < 1 || n > 4096) BakeError("terrain grid out of range");
  const float half = spec.size * 0.5f;
  // Matches the order in which the loops below add vertices, so the grid must be the first thing
  // in the soup.
  auto at = [&](int i, int j) { return i * (n + 1) + j; };
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const float x = -half + static_cast<float>(i) * spec.spacing, z = -half + static_cast<float>(j) * spec.spacing;
      w.Vertex(x, TerrainHeight(spec, x, z), z);
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) w.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));

  // One generator serves rocks and then blocks. Adding, removing or reordering a draw moves
  // everything placed after it for the same seed.
  uint64_t rng = spec.seed * 0x2545f4914f6cdd1dull + 57;
  // A coordinate kept margin away from both edges: size 1000 and margin 10 give -490 up to 490.
  auto inside = [&](float margin) { return -half + margin + Unit(rng) * (spec.size - 2 * margin); };
  // Rocks: pyramids far steeper than a walker climbs, so holes in the mesh.
  for (int r = 0; r < spec.rocks; ++r) {
    const float cx = inside(10), cz = inside(10);
    const float wdt = 2.0f + 3.0f * Unit(rng);
    // Sunk one metre below the ground at the centre, to lessen gaps under the base on sloping
    // terrain.
    const float base = TerrainHeight(spec, cx, cz) - 1.0f;
    // The sides rise 3 for each 1 across, about 72 degrees, well past the default 45-degree slope
    // limit.
    const int peak = w.Vertex(cx, base + wdt * 3.0f, cz);
    const int c[4] = {w.Vertex(cx - wdt, base, cz - wdt), w.Vertex(cx - wdt, base, cz + wdt),
                      w.Vertex(cx + wdt, base, cz + wdt), w.Vertex(cx + wdt, base, cz - wdt)};
    for (int k = 0; k < 4; ++k) w.Triangle(c[(k + 1) % 4], peak, c[k]);
  }
  // Blocks: walls all round and a flat top out of reach.
  for (int b = 0; b < spec.blocks; ++b) {
    const float cx = inside(10), cz = inside(10);
    const float hx = 1.5f + 4.0f * Unit(rng), hz = 1.5f + 4.0f * Unit(rng);
    // Starts 3 below the ground at the centre and ends 4 to 8 above it, far more than the default
    // climb of 0.4.
    const float base = TerrainHeight(spec, cx, cz) - 3.0f, top = base + 7.0f + 4.0f * Unit(rng);
    int lo[4], hi[4];
    const float xs[4] = {cx - hx, cx - hx, cx + hx, cx + hx}, zs[4] = {cz - hz, cz + hz, cz + hz, cz - hz};
    for (int k = 0; k < 4; ++k) {
      lo[k] = w.Vertex(xs[k], base, zs[k]);
      hi[k] = w.Vertex(xs[k], top, zs[k]);
    }
    w.Quad(hi[0], hi[1], hi[2], hi[3]);
    for (int k = 0; k < 4; ++k) w.Quad(lo[k], hi[k], hi[(k + 1) % 4], lo[(k + 1) % 4]);
  }
  return soup;
}

// Splits the soup's x-z extent into tiles, bakes them in parallel and packs the non-empty ones.
// Throws if any tile fails or if none has walkable ground.
BakeResult Bake(const Soup& soup, const BakeSettings& settings) {
  if (soup.triangles.empty() || soup.areas.size() * 3 != soup.triangles.size()) BakeError("empty or uneven soup");
  // Written as negated comparisons so that NaN sizes are refused as well.
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || settings.tileCells < 8 || settings.tileCells > 1024)
    BakeError("bake settings out of range");
  float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (size_t i = 0; i < soup.vertices.size(); ++i) {
    bmin[i % 3] = std::min(bmin[i % 3], soup.vertices[i]);
    bmax[i % 3] = std::max(bmax[i % 3], soup.vertices[i]);
  }
  const float tileWidth = static_cast<float>(settings.tileCells) * settings.cellSize;
  // A partly covered tile counts whole, and a soup with no extent still gets one: 100 metres over
  // 12.8 is 7.8, so 8 tiles.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWidth)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWidth)));
  // Multiplied in 64 bits so that large tile counts can't overflow before the limit refuses them.
  if (static_cast<int64_t>(tilesX) * tilesZ > navigation::kMaxTilesPerMesh) BakeError("more than 4096 tiles");

  // Triangles by the tiles they may touch (the border reaches a little out).
  const float reach = tileWidth * 0.25f;
  std::vector<std::vector<int>> byTile(static_cast<size_t>(tilesX * tilesZ));
  const int nt = static_cast<int>(soup.areas.size());
  for (int t = 0; t < nt; ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* p = &soup.vertices[static_cast<size_t>(soup.triangles[static_cast<size_t>(t) * 3 + k]) * 3];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    // Widening by reach can point outside the grid for triangles near its edge, hence the clamps
    // on both ends.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - reach - bmin[0]) / tileWidth)));
    const int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + reach - bmin[0]) / tileWidth)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - reach - bmin[2]) / tileWidth)));
    const int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi[1] + reach - bmin[2]) / tileWidth)));
    // Tiles are numbered row by row, and the worker undoes it: with tilesX = 8, tile (3, 2) is 19,
    // and 19 % 8 = 3, 19 / 8 = 2.
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) byTile[static_cast<size_t>(z * tilesX + x)].push_back(t);
  }

  // Sized before the threads start and not resized while they run, so each tile's slot can be
  // written without a lock.
  std::vector<TileOut> outs(byTile.size());
  std::atomic<size_t> next{0};
  std::mutex errorLock;
  std::string error;
  auto worker = [&] {
    // fetch_add hands each tile to exactly one thread, and slow tiles don't hold up the others'
    // share.
    for (size_t i; (i = next.fetch_add(1)) < outs.size();) {
      try {
        outs[i] = BakeTile(soup, byTile[i], settings, bmin, bmin[1] - 1.0f, bmax[1] + 1.0f,
                           static_cast<int>(i % static_cast<size_t>(tilesX)),
                           static_cast<int>(i / static_cast<size_t>(tilesX)));
      } catch (const std::exception& e) {
        // An exception leaving a thread would end the process, so the text is kept and rethrown
        // after the join. The first failure recorded wins; the remaining tiles still bake.
        std::lock_guard<std::mutex> lock(errorLock);
        if (error.empty()) error = "tile " + std::to_string(i) + ": " + e.what();
      }
    }
  };
  // hardware_concurrency may return 0 when it is unknown. The calling thread works too, so one
  // fewer is started.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  // After the joins the results and error are read without the lock.
  for (auto& t : pool) t.join();
  if (!error.empty()) BakeError(error);

  BakeResult result;
  std::vector<std::vector<uint8_t>> tiles;
  int maxPolys = 1;
  for (TileOut& o : outs) {
    // Empty tiles can be dropped because each Detour tile carries its own x and y in its header.
    if (o.data.empty()) continue;
    result.polygons += o.polygons;
    maxPolys = std::max(maxPolys, o.polygons);
    tiles.push_back(std::move(o.data));
  }
  if (tiles.empty()) BakeError("nothing walkable");
  navigation::TileSetParams params;
  params.orig[0] = bmin[0];
  params.orig[1] = bmin[1];
  params.orig[2] = bmin[2];
  params.tileWidth = tileWidth;
  params.tileHeight = tileWidth;
  // Detour gives tile and polygon indexes whole bits in a reference, so rounding up wastes none: 5
  // tiles become room for 8.
  params.maxTiles = NextPow2(static_cast<uint32_t>(tiles.size()));
  params.maxPolys = NextPow2(static_cast<uint32_t>(maxPolys));
  result.tiles = static_cast<int>(tiles.size());
  result.tileSet = navigation::WriteTileSet(params, tiles);
  return result;
}

// Reads the description and refuses unknown keys, so a misspelt setting is reported instead of
// left at its default.
SceneDescription ReadScene(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) BakeError(path + ": cannot be read");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    BakeError(path + ": " + e.what());
  }
  if (!doc.is_object()) BakeError(path + ": not an object");
  SceneDescription scene;
  try {
    for (const auto& [key, value] : doc.items()) {
      if (key == "soup") {
        // The OBJ path is taken relative to the description's folder, not the working directory.
        const std::filesystem::path obj = std::filesystem::path(path).parent_path() / value.get<std::string>();
        std::ifstream objIn(obj, std::ios::binary);
        if (!objIn) BakeError(obj.string() + ": cannot be read");
        std::ostringstream text;
        text << objIn.rdbuf();
        scene.soup = ReadObj(text.str());
      } else if (key == "terrain") {
        TerrainSpec spec;
        for (const auto& [k, v] : value.items()) {
          if (k == "seed") spec.seed = v.get<uint64_t>();
          else if (k == "size") spec.size = v.get<float>();
          else if (k == "spacing") spec.spacing = v.get<float>();
          else if (k == "amplitude") spec.amplitude = v.get<float>();
          else if (k == "rocks") spec.rocks = v.get<int>();
          else if (k == "blocks") spec.blocks = v.get<int>();
          else BakeError("unknown terrain field " + runtime::QuotedText(k));
        }
        scene.soup = MakeTerrain(spec);
      } else if (key == "cellSize") {
        scene.settings.cellSize = value.get<float>();
      } else if (key == "cellHeight") {
        scene.settings.cellHeight = value.get<float>();
      } else if (key == "tileCells") {
        scene.settings.tileCells = value.get<int>();
      } else {
        BakeError("unknown field " + runtime::QuotedText(key));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    // JSON type errors don't derive from std::runtime_error, so they need their own handler beside
    // the one for BakeError.
    BakeError(path + ": " + e.what());
  } catch (const std::runtime_error& e) {
    BakeError(path + ": " + e.what());
  }
  if (scene.soup.triangles.empty()) BakeError(path + ": neither a soup nor a terrain");
  return scene;
}

}  // namespace engine::navbake
