// The tile-set container's checks: every malformed form refuses the whole
// asset before Detour sees a byte of it. And the baker's output is the
// built asset, byte for byte.
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/navbake/NavBake.h"
#include "engine/navigation/TileSet.h"
#include "engine/navigation/TiledMesh.h"
#include "tests/navmesh/NavTestSupport.h"

namespace {

using engine::navigation::TiledMesh;

// Feeds sound and deliberately damaged tile sets to TiledMesh::Load and compares what comes back:
// a mesh, or null with an error naming the fault. Damage starts from the baked "wall" bytes;
// EditTile finds a tile through TileOffset, lays a TileView over an aligned copy, lets a lambda
// change a field and writes the tile back. The helpers share one layout: the tile count sits at
// byte 36, tiles start at byte 40, and each is a 4-byte size followed by data padded to 4 bytes.
// Later tests bake scenes and terrains afresh, so a shape check that became too strict would show
// up as well.
constexpr size_t kFirstTile = 40;  // behind the container's header

// Rounds up to a multiple of 4: 10 becomes (10 + 3) & ~3 = 12, while 12 stays 12. Both the padding
// between tiles and the sections inside a tile depend on it.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Byte offset of tile `index`'s data.
size_t TileOffset(const std::vector<uint8_t>& set, int index) {
  // Walks the size words, since tiles differ in length and the container is read here without an
  // index. The result points behind the size word, so callers find the size at result - 4. If tile
  // 0 has size 10, tile 1's data starts at 40 + 4 + 12 + 4 = 60. The caller must keep index below
  // the tile count, because nothing here checks the end of the set.
  size_t at = kFirstTile;
  for (int i = 0; i < index; ++i) {
    // Copied with memcpy because the bytes carry no alignment guarantee for a uint32_t.
    uint32_t size;
    std::memcpy(&size, &set[at], 4);
    at += 4 + Align4(size);
  }
  return at + 4;
}

// A view of one tile's sections for editing in place.
struct TileView {
  // The pointers borrow the caller's buffer and are valid as long as it lives.
  uint8_t* base;
  dtMeshHeader* header;
  float* verts;
  dtPoly* polys;
  dtPolyDetail* details;
  uint8_t* tris;
  dtBVNode* nodes;

  // Finds each section by adding up the sizes of those before it, in the order Detour writes them:
  // header, vertices, polygons, links, detail meshes, detail vertices, detail triangles,
  // bounding-volume nodes. The pointers are fixed from the counts as they stand now, so an edit
  // that changes a count in the header moves no section. The data must be aligned for ints and
  // floats.
  explicit TileView(uint8_t* data) : base(data), header(reinterpret_cast<dtMeshHeader*>(data)) {
    size_t at = Align4(sizeof(dtMeshHeader));
    verts = reinterpret_cast<float*>(base + at);
    at += Align4(sizeof(float) * 3 * static_cast<size_t>(header->vertCount));
    polys = reinterpret_cast<dtPoly*>(base + at);
    at += Align4(sizeof(dtPoly) * static_cast<size_t>(header->polyCount));
    // Links and detail vertices are stepped over without a pointer, as no edit touches them, but
    // leaving out their sizes would shift the sections behind them.
    at += Align4(sizeof(dtLink) * static_cast<size_t>(header->maxLinkCount));
    details = reinterpret_cast<dtPolyDetail*>(base + at);
    at += Align4(sizeof(dtPolyDetail) * static_cast<size_t>(header->detailMeshCount));
    at += Align4(sizeof(float) * 3 * static_cast<size_t>(header->detailVertCount));
    tris = base + at;
    at += Align4(4 * static_cast<size_t>(header->detailTriCount));
    nodes = reinterpret_cast<dtBVNode*>(base + at);
  }
};

// Edits a copy of `set` through a view of a tile (copied to aligned memory
// and back); the edit answers false to move on to the next tile.
std::vector<uint8_t> EditTile(std::vector<uint8_t> set, const std::function<bool(TileView&)>& edit, int tile = 0) {
  // Ends the recursion: when the edit has turned down each tile, the test fails here instead of
  // passing on an undamaged set.
  uint32_t count;
  std::memcpy(&count, &set[36], 4);
  if (tile >= static_cast<int>(count)) {
    ADD_FAILURE() << "no tile takes the edit";
    return set;
  }
  const size_t at = TileOffset(set, tile);
  uint32_t size;
  std::memcpy(&size, &set[at - 4], 4);
  // Whole uint32_t words give the 4-byte alignment the view's casts need; size is rounded up so
  // the last partial word fits.
  std::vector<uint32_t> aligned((size + 3) / 4);
  std::memcpy(aligned.data(), &set[at], size);
  TileView view(reinterpret_cast<uint8_t*>(aligned.data()));
  // A refused edit leaves set as it was, since the change lives in the aligned copy, which is
  // dropped here. The set is then moved along to try the next tile.
  if (!edit(view)) return EditTile(std::move(set), edit, tile + 1);
  // Writes back the size stored in the container, so an edit can change a tile's contents but not
  // its length.
  std::memcpy(&set[at], aligned.data(), size);
  return set;
}

// Packs polygon and edge into one number, polygon * 8 + edge, which works because a Detour polygon
// has at most 6 edges. Polygon 3, edge 2 gives 26, and callers unpack 26 / 8 = 3 and 26 % 8 = 2.
// Returns -1 when the tile has no such edge, which the edits turn into false.
int FirstPolyWithNeighbour(const TileView& t, bool external) {
  for (int i = 0; i < t.header->polyCount; ++i)
    for (int j = 0; j < t.polys[i].vertCount; ++j) {
      // 0 means a border edge, a value with DT_EXT_LINK set is a portal to another tile, and other
      // values are the neighbour's index plus one.
      const unsigned short n = t.polys[i].neis[j];
      if (n != 0 && ((n & DT_EXT_LINK) != 0) == external) return i * 8 + j;
    }
  return -1;
}

class navmesh_tiles : public navtest::NavTest {};

// Each case builds its own damaged copy, loads it and looks for the case's text in the error.
// Looking for the text matters: a refusal for some other reason would otherwise hide that the
// intended check no longer works.
TEST_F(navmesh_tiles, EveryMalformedFormRefusesTheAssetNamingTheFault) {
  const std::vector<uint8_t> good = navtest::BakedBytes("wall");
  std::string error;
  // The undamaged set has to load first; otherwise the refusals below would prove nothing about
  // the damage.
  ASSERT_NE(TiledMesh::Load(good, error), nullptr) << error;

  // NaN makes ordered comparisons false, so a check of the form "below low or above high" would
  // let it through. The vertex case below covers that.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // Serves both as the trace label and as the text sought in the error.
    const char* fault;
    // Runs inside the loop, under the trace, so an edit that finds no tile is reported with its
    // case's name.
    std::function<std::vector<uint8_t>()> make;
  };
  const Case cases[] = {
      {"not a tile set", [&] { auto s = good; s[0] = 'X'; return s; }},
      {"truncated", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 4); }},
      {"bytes after the last tile", [&] { auto s = good; s.insert(s.end(), {0, 0, 0, 0}); return s; }},
      {"more than 4096 tiles", [&] { auto s = good; const uint32_t n = 8192; std::memcpy(&s[28], &n, 4); return s; }},
      {"bytes its header counts", [&] { return EditTile(good, [](TileView& t) { t.header->detailTriCount += 1; return true; }); }},
      {"not a Detour tile", [&] { return EditTile(good, [](TileView& t) { t.header->magic = 0; return true; }); }},
      {"without link storage", [&] { return EditTile(good, [](TileView& t) { t.header->maxLinkCount = 0; return true; }); }},
      {"vertex index out of range",
       [&] { return EditTile(good, [](TileView& t) { t.polys[0].verts[1] = static_cast<unsigned short>(t.header->vertCount); return true; }); }},
      {"neighbour index out of range", [&] {
         return EditTile(good, [](TileView& t) {
           const int at = FirstPolyWithNeighbour(t, false);
           if (at < 0) return false;
           // Neighbours are stored plus one, so polyCount + 1 names index polyCount, the first one
           // past the end.
           t.polys[at / 8].neis[at % 8] = static_cast<unsigned short>(t.header->polyCount + 1);
           return true;
         });
       }},
      {"has a one-sided neighbour", [&] {
         // Its own neighbour: Detour's ray walk would circle for ever.
         return EditTile(good, [](TileView& t) {
           const int at = FirstPolyWithNeighbour(t, false);
           if (at < 0) return false;
           // Adding one turns the polygon's index into the stored form, so the edge names the
           // polygon it belongs to.
           t.polys[at / 8].neis[at % 8] = static_cast<unsigned short>(at / 8 + 1);
           return true;
         });
       }},
      {"portal side out of range", [&] {
         return EditTile(good, [](TileView& t) {
           const int at = FirstPolyWithNeighbour(t, true);
           if (at < 0) return false;
           // Detour's tile builder gives portals the even sides 0, 2, 4 and 6; 1 is none of them.
           t.polys[at / 8].neis[at % 8] = DT_EXT_LINK | 1;
           return true;
         });
       }},
      {"is wound backwards", [&] {
         return EditTile(good, [](TileView& t) {
           dtPoly& p = t.polys[0];
           // Keeps the same corners and flips their order, so the polygon stays convex and just
           // its winding is wrong.
           std::reverse(p.verts, p.verts + p.vertCount);
           return true;
         });
       }},
      {"is not convex", [&] {
         // A vertex pulled in past the middle bends the polygon inwards.
         return EditTile(good, [](TileView& t) {
           for (int i = 0; i < t.header->polyCount; ++i) {
             dtPoly& p = t.polys[i];
             // A triangle cannot be bent inwards, so the edit needs a polygon with at least four
             // corners.
             if (p.vertCount < 4) continue;
             float mid[3] = {0, 0, 0};
             for (int j = 0; j < p.vertCount; ++j)
               for (int k = 0; k < 3; ++k) mid[k] += t.verts[p.verts[j] * 3 + k] / p.vertCount;
             float* v = &t.verts[p.verts[1] * 3];
             // Mirrors the corner through the average of the corners at half its distance. With
             // the middle at 5 and the corner at 1, it lands on 5 + (5 - 1) * 0.5 = 7.
             for (int k = 0; k < 3; ++k) v[k] = mid[k] + (mid[k] - v[k]) * 0.5f;
             return true;
           }
           return false;
         });
       }},
      {"lies beyond its portal", [&] {
         // The portal named on the tile's other side.
         return EditTile(good, [](TileView& t) {
           const int at = FirstPolyWithNeighbour(t, true);
           if (at < 0) return false;
           unsigned short& n = t.polys[at / 8].neis[at % 8];
           // Adding 4 modulo 8 gives the opposite side: 0 becomes 4, and 6 becomes 10 & 7 = 2. The
           // number remains a valid side, so the fault is the polygon's position and not the
           // range.
           n = static_cast<unsigned short>(DT_EXT_LINK | ((n + 4) & 7));
           return true;
         });
       }},
      {"detail mesh 0 range out of range",
       [&] { return EditTile(good, [](TileView& t) { t.details[0].triBase = static_cast<unsigned>(t.header->detailTriCount); return true; }); }},
      {"detail mesh 0 without triangles",
       [&] { return EditTile(good, [](TileView& t) { t.details[0].triCount = 0; return true; }); }},
      {"detail mesh 0 without a boundary edge", [&] {
         return EditTile(good, [](TileView& t) {
           // A detail triangle is four bytes, three vertex indices and the edge flags. Clearing
           // the fourth in each triangle of the mesh leaves no edge marked as boundary.
           for (unsigned k = 0; k < t.details[0].triCount; ++k) t.tris[(t.details[0].triBase + k) * 4 + 3] = 0;
           return true;
         });
       }},
      {"detail triangle index out of range", [&] { return EditTile(good, [](TileView& t) { t.tris[0] = 200; return true; }); }},
      {"bounding-volume node", [&] {
         return EditTile(good, [](TileView& t) {
           for (int i = 0; i < t.header->bvNodeCount; ++i)
             if (t.nodes[i].i >= 0) {
               // A leaf holds a polygon index in i, while a negative i is an inner node's skip
               // distance. polyCount is the first index that names no polygon.
               t.nodes[i].i = t.header->polyCount;
               return true;
             }
           return false;
         });
       }},
      {"vertex out of range", [&] { return EditTile(good, [nan](TileView& t) { t.verts[1] = nan; return true; }); }},
      {"tile bounds out of range", [&] { return EditTile(good, [](TileView& t) { t.header->bmax[0] = 2e6f; return true; }); }},
      {"grid place is taken", [&] {
         // The first tile twice.
         auto s = good;
         const size_t at = TileOffset(s, 0);
         uint32_t size;
         std::memcpy(&size, &s[at - 4], 4);
         // The copy starts at the size word and includes the padding, so the appended piece is a
         // well-formed tile entry.
         std::vector<uint8_t> tile(s.begin() + static_cast<long>(at - 4), s.begin() + static_cast<long>(at + Align4(size)));
         s.insert(s.end(), tile.begin(), tile.end());
         uint32_t count;
         std::memcpy(&count, &s[36], 4);
         ++count;
         std::memcpy(&s[36], &count, 4);
         // The set now has 17 tiles; a limit of 64 has room for them, which leaves the repeated
         // grid place as the fault.
         uint32_t maxTiles = 64;
         std::memcpy(&s[28], &maxTiles, 4);
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::vector<uint8_t> bytes = c.make();
    // Without this, the message of the case before could satisfy the search.
    error.clear();
    EXPECT_EQ(TiledMesh::Load(bytes, error), nullptr);
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST_F(navmesh_tiles, TilesAreCopiedOutOfUnalignedBytes) {
  const std::vector<uint8_t> good = navtest::BakedBytes("wall");
  std::vector<uint8_t> shifted(good.size() + 1);
  // Starting one byte into the buffer puts the set at an odd address.
  std::memcpy(shifted.data() + 1, good.data(), good.size());
  std::string error;
  auto mesh = TiledMesh::Load(std::span<const uint8_t>(shifted.data() + 1, good.size()), error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->tileCount(), 16);
  // Zeroes the same storage in place, so a mesh still pointing into it would read zeros in the
  // sample below.
  shifted.assign(shifted.size(), 0);  // the mesh no longer needs them
  engine::navigation::MeshPoint at;
  ASSERT_TRUE(mesh->Sample({15, 0.5f, 15}, 1.0f, -1, at));
  EXPECT_NEAR(at.position.x, 15.0f, 1e-4f);
}

TEST_F(navmesh_tiles, AMeshBakedHereEqualsTheBuiltAsset) {
  for (const char* scene : {"wall", "levels"}) {
    SCOPED_TRACE(scene);
    const auto description = engine::navbake::ReadScene(navtest::ScenePath(std::string(scene) + ".json"));
    // Uses the settings stored with the scene. The comparison covers the whole container, so a
    // change in tile order, padding or rounding fails it too.
    const auto baked = engine::navbake::Bake(description.soup, description.settings);
    EXPECT_EQ(baked.tileSet, navtest::BakedBytes(scene));
  }
}

TEST_F(navmesh_tiles, TheBakerRefusesMalformedSoups) {
  const struct {
    const char* obj;
    const char* fault;
  } cases[] = {{"v 0 0\n", "line 1: bad vertex"},
               {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: face index out of range"},
               {"v 0 0 0\nv 1 0 0\nv 0 0 1\nusemtl stone\nf 1 2 3\n", "line 4: material 'stone'"},
               {"# nothing\n", "no triangles"}};
  for (const auto& c : cases) {
    try {
      engine::navbake::ReadObj(c.obj);
      // Reached when the malformed text was accepted without an exception.
      ADD_FAILURE() << c.fault;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

}  // namespace

// A tile set found by fuzzing: a polygon of one tile is crossed over itself
// (bent inwards), and Detour's ray walk went back and forth for ever between
// it and its neighbour across the tile border. The load refuses it, naming
// the polygon.
TEST_F(navmesh_tiles, APolygonBentInwardsIsRefusedBeforeARayCanWalkIt) {
  const std::vector<uint8_t> bytes = navtest::ReadBytes(VORN_SOURCE_DIR "/fuzz/corpus/engine_nav_tiles/endless_raycast");
  // The exact tile and polygon named below hold for this very input, so a replaced corpus file is
  // caught here first.
  ASSERT_EQ(bytes.size(), 4728u);
  std::string error;
  EXPECT_EQ(TiledMesh::Load(bytes, error), nullptr);
  EXPECT_EQ(error, "tile 2: polygon 2 is not convex");
}

// Whatever the baker makes, the load takes: the fixture scenes, the road
// maps and seeded rough terrains (rocks, blocks, tile borders crossing them)
// at several cell and tile sizes. A shape check stricter than Detour's needs
// would leave a map with no ground.
TEST_F(navmesh_tiles, EveryMeshTheBakerMakesLoads) {
  // Uses EXPECT, so one refused mesh does not keep the remaining ones from being tried; what tells
  // them apart in the output.
  auto loads = [](const std::vector<uint8_t>& bytes, const std::string& what) {
    std::string error;
    EXPECT_NE(TiledMesh::Load(bytes, error), nullptr) << what << ": " << error;
  };
  for (const char* scene : {"flat", "wall", "islands", "levels", "terrain", "worldfield"})
    loads(navtest::BakedBytes(scene), scene);
  for (const char* map : {"MAP_Road_01", "MAP_Road_02", "MAP_BarrackHall_01", "MAP_Arena_01"}) {
    const auto d = engine::navbake::ReadScene(std::string(VORN_FIXTURES_DIR) + "/client/navmesh/" + map + ".json");
    loads(engine::navbake::Bake(d.soup, d.settings).tileSet, map);
  }
  // Cell size times cells gives tile edges of 9.6, 24 and 16, none of which divides the terrain's
  // size of 60 evenly.
  const struct {
    float cellSize;
    int tileCells;
  } grids[] = {{0.3f, 32}, {0.5f, 48}, {0.25f, 64}};
  for (uint64_t seed = 1; seed <= 4; ++seed)
    for (const auto& g : grids) {
      engine::navbake::TerrainSpec spec;
      spec.seed = seed;
      spec.size = 60.0f;
      // Runs from 2.0 for seed 1 to 3.5 for seed 4.
      spec.spacing = 1.5f + 0.5f * static_cast<float>(seed);
      spec.amplitude = 6.0f;
      spec.rocks = 6;
      spec.blocks = 8;
      engine::navbake::BakeSettings settings;
      settings.cellSize = g.cellSize;
      settings.cellHeight = 0.1f;
      settings.tileCells = g.tileCells;
      const auto baked = engine::navbake::Bake(engine::navbake::MakeTerrain(spec), settings);
      // A bake without polygons would make the load check below say nothing about shapes.
      ASSERT_GT(baked.polygons, 0);
      loads(baked.tileSet, "terrain seed " + std::to_string(seed) + " cell " + std::to_string(g.cellSize));
    }
}
