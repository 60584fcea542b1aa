/*
 * Reads and writes the tile set format and checks tiles before Detour walks them through raw
 * offsets and indexes. ReadTileSet parses the file header, copies each tile into aligned storage
 * and passes it to CheckTile, which first settles the header's counts and the section layout and
 * then follows the contents. The order matters: each check relies on the earlier ones for its
 * reads to stay in bounds. Failures return false with a text in error, and ReadTileSet adds the
 * tile's number to it.
 */
#include "engine/navigation/TileSet.h"

#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace engine::navigation {

namespace {

constexpr char kMagic[4] = {'V', 'N', 'A', 'V'};
// 40 bytes: magic, version, five floats for origin and tile size, then maxTiles, maxPolys and the
// tile count.
constexpr size_t kFileHeaderSize = 4 + 4 + 5 * 4 + 4 + 4 + 4;
// Tile grid coordinates Detour steps to neighbours of (x ± 1) without overflow.
constexpr int kMaxTileCoordinate = 1 << 20;
constexpr int kMaxLayer = 255;

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8. In 64 bits, a 32-bit size near the top
// can't wrap to a small one.
uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

// Assembles the value from single bytes, low byte first, so neither the host's byte order nor the
// pointer's alignment matters.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
float ReadF32(const uint8_t* p) {
  const uint32_t u = ReadU32(p);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  PutU32(out, u);
}

// Both bounds are included; NaN and infinities are refused.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool Coordinate(float v) { return InRange(v, -kMaxCoordinate, kMaxCoordinate); }

// Bits needed to number v items: 1 needs 0, 5 needs 3, 8 needs 3. The 64-bit shift lets the loop
// end for v above 2^31.
int Log2Ceil(uint32_t v) {
  int bits = 0;
  while ((uint64_t{1} << bits) < v) ++bits;
  return bits;
}

// Returns false so that a check can record its reason and leave in one statement.
bool Fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

// How far past an edge's line (as a fraction of the lengths) a vertex may
// stand before the polygon counts as bent inwards: baked vertices in line
// are off it only by rounding.
constexpr double kConvexSlack = 1e-6;

// Detour clips a ray against a ground polygon as a convex one wound as the
// baker winds them (a negative signed area in x and z): on a polygon bent inwards
// or wound backwards the ray can leave by the edge it came in by, and its
// walk goes back and forth between two polygons for ever. Empty when sound,
// else the fault.
std::string PolygonShapeFault(const float* verts, const dtPoly& p) {
  // Wraps past the last corner. The caller must have checked the vertex count and indexes already.
  auto at = [&](int j) { return &verts[p.verts[j % p.vertCount] * 3]; };
  // Twice the signed area in x and z. The corners (0, 0), (0, 1), (1, 1) sum to -1, the winding
  // the baker produces.
  double area = 0;
  for (int j = 0; j < p.vertCount; ++j)
    area += double{at(j)[0]} * at(j + 1)[2] - double{at(j + 1)[0]} * at(j)[2];
  if (!(std::fabs(area) > 0.0)) return "is flat";
  if (area > 0) return "is wound backwards";
  for (int j = 0; j < p.vertCount; ++j) {
    const float* a = at(j);
    const double ex = double{at(j + 1)[0]} - a[0], ez = double{at(j + 1)[2]} - a[2];
    // Tests each edge against the vertices off that edge, not just the next corner: a star-shaped
    // outline turns the same way at each corner and would pass the shorter test.
    for (int k = 2; k < p.vertCount; ++k) {
      const double cx = double{at(j + k)[0]} - a[0], cz = double{at(j + k)[2]} - a[2];
      // The cross product is the two lengths times the sine of the angle between them, so the
      // slack bounds the sine and works alike for small and large polygons.
      if (ex * cz - cx * ez > kConvexSlack * std::sqrt((ex * ex + ez * ez) * (cx * cx + cz * cz)))
        return "is not convex";
    }
  }
  return "";
}

// A portal's outside faces its side of the tile: a polygon that lies beyond
// its own portal overlaps the neighbour, and the ray is handed back and forth.
bool PortalFacesItsSide(const float* va, const float* vb, int dir) {
  // Wound as the baker winds them, the outside of the edge a->b is (-(b.z - a.z), b.x - a.x).
  const double ox = -(double{vb[2]} - va[2]), oz = double{vb[0]} - va[0];
  // An edge from (0, 0) to (0, 1) has ox = -1, so its outside faces -x and it fits side 4.
  // CheckTile lets only 0, 2, 4 and 6 through, so the default is side 6.
  switch (dir) {
    case 0: return ox > 0;  // +x
    case 2: return oz > 0;  // +z
    case 4: return ox < 0;  // -x
    default: return oz < 0;  // -z
  }
}

// The tile's sections as Detour lays them out behind the header.
struct Sections {
  uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

// Works out the section offsets from the header's counts. Negative counts would turn huge in the
// casts, so CheckHeader has to pass first; the 64-bit sums then can't overflow.
Sections Layout(const dtMeshHeader& h) {
  Sections s{};
  uint64_t at = Align4(sizeof(dtMeshHeader));
  // Hands out the current offset and moves past the section, padded to four bytes. The calls below
  // must keep Detour's own section order.
  auto take = [&at](uint64_t bytes) {
    const uint64_t start = at;
    at += Align4(bytes);
    return start;
  };
  s.verts = take(uint64_t{sizeof(float)} * 3 * static_cast<uint64_t>(h.vertCount));
  s.polys = take(uint64_t{sizeof(dtPoly)} * static_cast<uint64_t>(h.polyCount));
  s.links = take(uint64_t{sizeof(dtLink)} * static_cast<uint64_t>(h.maxLinkCount));
  s.detailMeshes = take(uint64_t{sizeof(dtPolyDetail)} * static_cast<uint64_t>(h.detailMeshCount));
  s.detailVerts = take(uint64_t{sizeof(float)} * 3 * static_cast<uint64_t>(h.detailVertCount));
  s.detailTris = take(uint64_t{4} * static_cast<uint64_t>(h.detailTriCount));
  s.bvTree = take(uint64_t{sizeof(dtBVNode)} * static_cast<uint64_t>(h.bvNodeCount));
  s.offMeshCons = take(uint64_t{sizeof(dtOffMeshConnection)} * static_cast<uint64_t>(h.offMeshConCount));
  s.end = at;
  return s;
}

template <class T>
const T* At(const uint8_t* data, uint64_t offset) {
  // Reads the bytes in place, which relies on the alignment that TileBytes provides.
  return reinterpret_cast<const T*>(data + offset);
}

bool CheckHeader(const dtMeshHeader& h, const TileSetParams& params, std::string& error) {
  if (h.magic != DT_NAVMESH_MAGIC) return Fail(error, "not a Detour tile");
  if (h.version != DT_NAVMESH_VERSION) return Fail(error, "Detour tile version " + std::to_string(h.version));
  if (h.x < -kMaxTileCoordinate || h.x > kMaxTileCoordinate || h.y < -kMaxTileCoordinate ||
      h.y > kMaxTileCoordinate || h.layer < 0 || h.layer > kMaxLayer)
    return Fail(error, "tile position out of range");
  const int counts[] = {h.polyCount,      h.vertCount,   h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
  for (int c : counts)
    if (c < 0) return Fail(error, "negative count in the tile header");
  if (h.polyCount == 0) return Fail(error, "tile without polygons");
  // The cast is sound here because negative counts have been refused above.
  if (static_cast<uint32_t>(h.polyCount) > params.maxPolys) return Fail(error, "more polygons than the mesh allows");
  // Detour threads its link free list through link 0 onwards.
  if (h.maxLinkCount == 0) return Fail(error, "tile without link storage");
  // Ground polygons come first and connections after them: 10 polygons with 2 connections need a
  // base of 8. Later loops use offMeshBase as the ground count.
  if (static_cast<int64_t>(h.offMeshBase) + h.offMeshConCount != h.polyCount)
    return Fail(error, "off-mesh connections are not the last polygons");
  // CheckTile pairs detail mesh i with polygon i, which needs one for each ground polygon.
  if (h.detailMeshCount != h.offMeshBase) return Fail(error, "detail meshes do not match the ground polygons");
  if (!InRange(h.walkableHeight, 0, kMaxCoordinate) || !InRange(h.walkableRadius, 0, kMaxCoordinate) ||
      !InRange(h.walkableClimb, 0, kMaxCoordinate))
    return Fail(error, "walker sizes out of range");
  for (int i = 0; i < 3; ++i) {
    if (!Coordinate(h.bmin[i]) || !Coordinate(h.bmax[i]) || h.bmin[i] > h.bmax[i])
      return Fail(error, "tile bounds out of range");
  }
  if (!InRange(h.bvQuantFactor, 0, kMaxCoordinate)) return Fail(error, "bad bounding-volume quantisation");
  if (h.bvNodeCount > 0) {
    // Query boxes are quantised to unsigned shorts across the tile.
    if (!(h.bvQuantFactor > 0)) return Fail(error, "bad bounding-volume quantisation");
    for (int i = 0; i < 3; ++i)
      if (!((h.bmax[i] - h.bmin[i]) * h.bvQuantFactor + 1.0f < 65535.0f))
        return Fail(error, "bounding-volume quantisation overflows");
  }
  return true;
}

}  // namespace

// Memory from the aligned new[] has to go back through delete[] with the same alignment.
void TileBytes::Free::operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }

// Owns a copy of the bytes at 16-byte alignment, so Detour's structures can be read in place.
// Empty input still allocates one byte, which leaves data_ non-null with a size of 0.
TileBytes::TileBytes(std::span<const uint8_t> bytes)
    : data_(static_cast<uint8_t*>(::operator new[](bytes.empty() ? 1 : bytes.size(), std::align_val_t{16}))),
      size_(bytes.size()) {
  if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
}

bool CheckTile(const uint8_t* data, size_t size, const TileSetParams& params, std::string& error) {
  if (size < sizeof(dtMeshHeader)) return Fail(error, "tile shorter than its header");
  // Detour takes a tile's size as an int.
  if (size > static_cast<size_t>(INT_MAX)) return Fail(error, "tile too large");
  dtMeshHeader h;
  // Copied out, so reading the header needs no alignment.
  std::memcpy(&h, data, sizeof h);
  if (!CheckHeader(h, params, error)) return false;
  const Sections s = Layout(h);
  // An exact match, not a minimum: from here on, any index below its header count stays inside the
  // buffer.
  if (s.end != size)
    return Fail(error, "tile size " + std::to_string(size) + " is not the " + std::to_string(s.end) +
                           " bytes its header counts");

  const auto* verts = At<float>(data, s.verts);
  for (int64_t i = 0; i < int64_t{3} * h.vertCount; ++i)
    if (!Coordinate(verts[i])) return Fail(error, "vertex out of range");
  const auto* detailVerts = At<float>(data, s.detailVerts);
  for (int64_t i = 0; i < int64_t{3} * h.detailVertCount; ++i)
    if (!Coordinate(detailVerts[i])) return Fail(error, "detail vertex out of range");

  const auto* polys = At<dtPoly>(data, s.polys);
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    const bool ground = i < h.offMeshBase;
    const unsigned char type = p.getType();
    if (ground ? type != DT_POLYTYPE_GROUND : type != DT_POLYTYPE_OFFMESH_CONNECTION)
      return Fail(error, "polygon " + std::to_string(i) + " has the wrong type");
    if (ground ? (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) : p.vertCount != 2)
      return Fail(error, "polygon " + std::to_string(i) + " has " + std::to_string(p.vertCount) + " vertices");
    // Has to precede the shape check, which reads the vertices through these indexes.
    for (int j = 0; j < p.vertCount; ++j)
      if (p.verts[j] >= h.vertCount) return Fail(error, "polygon " + std::to_string(i) + " vertex index out of range");
    if (ground) {
      const std::string fault = PolygonShapeFault(verts, p);
      if (!fault.empty()) return Fail(error, "polygon " + std::to_string(i) + " " + fault);
    }
    for (int j = 0; j < p.vertCount; ++j) {
      // Zero means no neighbour, a plain value n means polygon n - 1, and the DT_EXT_LINK bit
      // marks a portal to another tile with its side in the low bits.
      const unsigned short n = p.neis[j];
      if (n == 0) continue;
      if (!ground) return Fail(error, "off-mesh polygon with neighbours");
      if (n & DT_EXT_LINK) {
        const int dir = n & ~DT_EXT_LINK;
        if (dir != 0 && dir != 2 && dir != 4 && dir != 6)
          return Fail(error, "polygon " + std::to_string(i) + " portal side out of range");
        // Detour divides by the edge's run along the tile border.
        const float* va = &verts[p.verts[j] * 3];
        const float* vb = &verts[p.verts[(j + 1) % p.vertCount] * 3];
        // Sides 0 and 4 face along x, so their border runs along z; the other two run along x.
        const int axis = (dir == 0 || dir == 4) ? 2 : 0;
        if (va[axis] == vb[axis]) return Fail(error, "polygon " + std::to_string(i) + " has a degenerate portal");
        if (!PortalFacesItsSide(va, vb, dir))
          return Fail(error, "polygon " + std::to_string(i) + " lies beyond its portal");
      } else if (n - 1 >= h.offMeshBase) {
        return Fail(error, "polygon " + std::to_string(i) + " neighbour index out of range");
      }
    }
  }

  // Detour's ray walk trusts the links to lead on: every inner edge is shared
  // with its neighbour both ways.
  for (int i = 0; i < h.offMeshBase; ++i) {
    const dtPoly& p = polys[i];
    for (int j = 0; j < p.vertCount; ++j) {
      const unsigned short n = p.neis[j];
      // The first loop has range-checked the neighbours of all polygons, so n - 1 can index polys
      // here even when it lies ahead of i.
      if (n == 0 || (n & DT_EXT_LINK)) continue;
      const dtPoly& q = polys[n - 1];
      bool shared = false;
      // Two polygons with the same winding run their common edge in opposite directions: an edge 7
      // to 9 here must be 9 to 7 there, and the neighbour's entry must name i + 1.
      for (int k = 0; k < q.vertCount && !shared; ++k)
        shared = q.neis[k] == i + 1 && q.verts[k] == p.verts[(j + 1) % p.vertCount] &&
                 q.verts[(k + 1) % q.vertCount] == p.verts[j];
      if (n - 1 == i || !shared) return Fail(error, "polygon " + std::to_string(i) + " has a one-sided neighbour");
    }
  }

  const auto* details = At<dtPolyDetail>(data, s.detailMeshes);
  const auto* tris = At<uint8_t>(data, s.detailTris);
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = details[i];
    // Widened before adding, so a base near the top of its range can't wrap past the check.
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
      return Fail(error, "detail mesh " + std::to_string(i) + " range out of range");
    if (d.triCount == 0) return Fail(error, "detail mesh " + std::to_string(i) + " without triangles");
    // Detail triangles number the polygon's own corners first and the extra detail vertices after
    // them: 4 corners and 2 extras allow 0 to 5.
    const int limit = polys[i].vertCount + d.vertCount;
    bool boundary = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const uint8_t* tri = &tris[(uint64_t{d.triBase} + t) * 4];
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= limit) return Fail(error, "detail triangle index out of range in mesh " + std::to_string(i));
      // The fourth byte of a detail triangle holds the flags of its three edges.
      for (int e = 0; e < 3; ++e) boundary |= (dtGetDetailTriEdgeFlags(tri[3], e) & DT_DETAIL_EDGE_BOUNDARY) != 0;
    }
    // Detour's height fallback takes the nearest boundary edge, and has none
    // to take without one.
    if (!boundary) return Fail(error, "detail mesh " + std::to_string(i) + " without a boundary edge");
  }

  const auto* nodes = At<dtBVNode>(data, s.bvTree);
  for (int i = 0; i < h.bvNodeCount; ++i) {
    // A value from 0 up is a leaf's polygon; a negative one tells how many nodes to skip when the
    // box misses. Node 3 with -5 continues at 8, which may equal the node count but not pass it.
    // INT_MIN is refused because its negation doesn't fit an int.
    const int n = nodes[i].i;
    if (n >= 0 ? n >= h.offMeshBase : (n == INT_MIN || int64_t{i} - n > h.bvNodeCount))
      return Fail(error, "bounding-volume node " + std::to_string(i) + " out of range");
  }

  const auto* cons = At<dtOffMeshConnection>(data, s.offMeshCons);
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection& c = cons[i];
    for (float v : c.pos)
      if (!Coordinate(v)) return Fail(error, "off-mesh connection out of range");
    if (!InRange(c.rad, 0, kMaxCoordinate)) return Fail(error, "off-mesh connection radius out of range");
    // Connection i belongs to polygon offMeshBase + i, in the same order.
    if (c.poly != h.offMeshBase + i) return Fail(error, "off-mesh connection polygon out of range");
  }
  return true;
}

// Clears out first. A failure in a later tile leaves the earlier ones in out, so callers must go
// by the result.
bool ReadTileSet(std::span<const uint8_t> bytes, TileSet& out, std::string& error) {
  out = TileSet{};
  if (bytes.size() > kMaxTileSetBytes) return Fail(error, "tile set larger than 256 MiB");
  if (bytes.size() < kFileHeaderSize) return Fail(error, "tile set shorter than its header");
  if (std::memcmp(bytes.data(), kMagic, 4) != 0) return Fail(error, "not a tile set");
  const uint8_t* p = bytes.data() + 4;
  if (ReadU32(p) != kTileSetVersion) return Fail(error, "tile set version " + std::to_string(ReadU32(p)));
  p += 4;
  TileSetParams params;
  for (float& o : params.orig) {
    o = ReadF32(p);
    p += 4;
  }
  params.tileWidth = ReadF32(p);
  params.tileHeight = ReadF32(p + 4);
  params.maxTiles = ReadU32(p + 8);
  params.maxPolys = ReadU32(p + 12);
  const uint32_t tileCount = ReadU32(p + 16);
  p += 20;
  for (float o : params.orig)
    if (!Coordinate(o)) return Fail(error, "mesh origin out of range");
  if (!InRange(params.tileWidth, 0.01f, kMaxCoordinate) || !InRange(params.tileHeight, 0.01f, kMaxCoordinate))
    return Fail(error, "tile size out of range");
  // With the full 4096 tiles taking 12 of the 22 bits tested below, 10 remain, which allows 1024
  // polygons per tile.
  if (params.maxTiles == 0 || params.maxTiles > kMaxTilesPerMesh) return Fail(error, "more than 4096 tiles");
  // Detour packs salt, tile and polygon into 32-bit references; the salt needs 10 bits.
  if (params.maxPolys == 0 || Log2Ceil(params.maxTiles) + Log2Ceil(params.maxPolys) > 22)
    return Fail(error, "polygon count out of range");
  if (tileCount > params.maxTiles) return Fail(error, "more tiles than the mesh allows");

  const uint8_t* end = bytes.data() + bytes.size();
  out.params = params;
  // tileCount is at most 4096 by now, so a damaged count can't ask for a huge reservation.
  out.tiles.reserve(tileCount);
  for (uint32_t i = 0; i < tileCount; ++i) {
    // Compares against the bytes left before moving p, so the pointer doesn't run past the end.
    if (end - p < 4) return Fail(error, "tile " + std::to_string(i) + ": truncated");
    const uint32_t size = ReadU32(p);
    p += 4;
    // The padding must be present too, since p advances by the padded size.
    if (static_cast<uint64_t>(end - p) < Align4(size)) return Fail(error, "tile " + std::to_string(i) + ": truncated");
    // Copied before checking because a tile may start at any address in the input, while CheckTile
    // reads it in place.
    TileBytes tile(std::span<const uint8_t>(p, size));
    std::string why;
    if (!CheckTile(tile.data(), tile.size(), params, why)) return Fail(error, "tile " + std::to_string(i) + ": " + why);
    out.tiles.push_back(std::move(tile));
    p += Align4(size);
  }
  if (p != end) return Fail(error, "bytes after the last tile");
  return true;
}

// Writes the fields in the order ReadTileSet takes them; a change to one needs the same change in
// the other and in kFileHeaderSize.
std::vector<uint8_t> WriteTileSet(const TileSetParams& params, const std::vector<std::vector<uint8_t>>& tiles) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  PutU32(out, kTileSetVersion);
  for (float o : params.orig) PutF32(out, o);
  PutF32(out, params.tileWidth);
  PutF32(out, params.tileHeight);
  PutU32(out, params.maxTiles);
  PutU32(out, params.maxPolys);
  PutU32(out, static_cast<uint32_t>(tiles.size()));
  for (const auto& t : tiles) {
    // Stores the unpadded size, which CheckTile compares with the header's layout; the reader
    // works out the padding itself.
    PutU32(out, static_cast<uint32_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
    // Aligning the whole buffer equals aligning the tile, as the 40-byte header and the earlier
    // entries end on multiples of four.
    out.resize(Align4(out.size()), 0);
  }
  return out;
}

}  // namespace engine::navigation
