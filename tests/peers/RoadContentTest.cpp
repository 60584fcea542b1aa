// The road's content as client and peer share it: the map rows name scene
// documents that are there, each carrying a navigation mesh baked into the
// client's content on which every spawn point of the road stands, every hero
// and monster mesh has its model template with a controller that is there,
// the bases of the pawns that walk carry a navigation agent, every basic
// attack has a level-1 row reaching as far as its stance attacks from, and
// each basic attack's hit event stands at its row's fire time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/TiledMesh.h"
#include "tests/fixtures/peers/set/FieldModel.h"
#include "tests/fixtures/peers/set/Scenario.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(VORN_CLIENT_FIXTURES) / "content";
// The folder the client runs on: the fixture documents and the baked meshes.
const fs::path kBuiltContent = VORN_CLIENT_CONTENT;

Json ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Json::parse(in, nullptr, false);
}

const Json& Rows(const char* table) {
  static const Json none = Json::array();
  const Json& tables = vorn::test::FieldModel::RoadTables();
  return tables.contains(table) ? tables.at(table) : none;
}

std::string AssetName(const std::string& key) {
  for (const Json& r : Rows("cAssetTable"))
    if (r.value("ASSETKEY", "") == key) return r.value("ASSET_NAME", "");
  return {};
}

// The hit event's time of a controller document's clip (-1: none).
double HitTime(const std::string& controller, const std::string& clip) {
  const Json doc = ReadJson(kContent / "Controllers" / (controller + ".json"));
  for (const Json& c : doc.value("clips", Json::array()))
    if (c.value("name", "") == clip)
      for (const Json& e : c.value("events", Json::array()))
        if (e.value("functionName", "") == "TargetHit") return e.value("time", -1.0);
  return -1;
}

const Json* Row(const char* table, const char* key, int64_t value) {
  for (const Json& r : Rows(table))
    if (r.value(key, int64_t{0}) == value) return &r;
  return nullptr;
}

bool HasLevelOne(int64_t skill) {
  for (const Json& r : Rows("cSkillLevelTable"))
    if (r.value("SKILL_INDEX", int64_t{0}) == skill && r.value("SKILL_LEVEL_INDEX", int64_t{0}) == 1) return true;
  return false;
}

TEST(road_content, MapRowsNameSceneDocumentsThatAreThere) {
  ASSERT_FALSE(Rows("cMapBasicTable").empty());
  for (const Json& map : Rows("cMapBasicTable")) {
    for (const char* column : {"WORLD_ASSETKEY", "MAP_ASSETKEY"}) {
      const std::string name = AssetName(map.value(column, ""));
      ASSERT_FALSE(name.empty()) << map.dump() << " " << column;
      const Json doc = ReadJson(kContent / "Scenes" / (name + ".json"));
      EXPECT_TRUE(doc.is_object() && doc.contains("objects")) << name;
    }
  }
}

// The key of the navigation mesh a scene document's root carries ("" when none).
std::string NavMeshKey(const std::string& scene) {
  const Json doc = ReadJson(kContent / "Scenes" / (scene + ".json"));
  if (!doc.is_object() || !doc.contains("objects") || doc["objects"].empty()) return {};
  for (const Json& c : doc["objects"][0].value("components", Json::array()))
    if (c.value("type", "") == "NavMeshData") return c.value("fields", Json::object()).value("assetKey", "");
  return {};
}

std::unique_ptr<engine::navigation::TiledMesh> LoadRoadMesh(const std::string& key, std::string& error) {
  std::ifstream in(kBuiltContent / (key + ".navtiles"), std::ios::binary);
  if (!in) {
    error = "no baked file for " + key;
    return nullptr;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return engine::navigation::TiledMesh::Load(std::span<const uint8_t>(bytes), error);
}

struct SpawnPoint {
  int64_t map = 0;
  engine::Vector3 at;
  std::string what;
};

// Where the road puts a pawn: each field scenario's heroes, its monsters as
// its seed places them and the rim of every spawn circle (respawns land
// anywhere inside), and each portal and its arrival.
std::vector<SpawnPoint> RoadSpawnPoints() {
  std::vector<SpawnPoint> points;
  for (const auto& file : fs::directory_iterator(vorn::test::Scenario::Directory())) {
    if (file.path().extension() != ".json") continue;
    const vorn::test::Scenario scenario = vorn::test::Scenario::Named(file.path().stem().string());
    for (const char* server : {"game", "game2"}) {
      const Json section = scenario.Field(server);
      if (section.is_null()) continue;
      const std::string where = scenario.name() + " " + server;
      vorn::test::FieldModel model(vorn::test::FieldModel::Parse(section, vorn::test::FieldModel::RoadTables()));
      model.Enter(0);
      const auto& config = model.config();
      for (const auto& h : config.heroes) points.push_back({config.map, h.at, where + " hero " + std::to_string(h.id)});
      for (const auto& m : model.monsters()) points.push_back({config.map, m.at, where + " monster " + std::to_string(m.id)});
      for (const auto& o : model.others()) {
        points.push_back({config.map, o.at, where + " other " + std::to_string(o.id)});
        points.push_back({config.map, o.to, where + " other " + std::to_string(o.id) + " goal"});
      }
      auto rims = [&points, &where](int64_t map, const std::vector<vorn::test::FieldModel::Spawn>& spawns) {
        for (size_t i = 0; i < spawns.size(); ++i)
          for (int step = 0; step < 8; ++step) {
            const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 4;
            const auto& sp = spawns[i];
            points.push_back({map,
                              {sp.centre.x + sp.radius * std::cos(angle), sp.centre.y, sp.centre.z + sp.radius * std::sin(angle)},
                              where + " map " + std::to_string(map) + " spawn " + std::to_string(i) + " rim"});
          }
      };
      rims(config.map, config.spawns);
      for (const auto& other : config.otherMaps) rims(other.map, other.spawns);
    }
  }
  for (const Json& p : Rows("cMapPortalTable")) {
    const int64_t map = p.value("MAP_INDEX", int64_t{0});
    const std::string name = "portal " + std::to_string(p.value("PORTAL_INDEX", int64_t{0}));
    points.push_back({map, {p.value("POS_X", 0.0f), p.value("POS_Y", 0.0f), p.value("POS_Z", 0.0f)}, name});
    if (p.contains("DEST_POS_X"))
      points.push_back(
          {map, {p.value("DEST_POS_X", 0.0f), p.value("DEST_POS_Y", 0.0f), p.value("DEST_POS_Z", 0.0f)}, name + " arrival"});
  }
  return points;
}

TEST(road_content, EachMapCarriesItsBakedMeshAndEverySpawnPointSamplesOntoItWithinATenth) {
  std::map<int64_t, std::unique_ptr<engine::navigation::TiledMesh>> meshes;
  for (const Json& map : Rows("cMapBasicTable")) {
    const std::string scene = AssetName(map.value("MAP_ASSETKEY", ""));
    const std::string key = NavMeshKey(scene);
    ASSERT_FALSE(key.empty()) << scene << " carries no navigation mesh";
    std::string error;
    auto mesh = LoadRoadMesh(key, error);
    ASSERT_NE(mesh, nullptr) << scene << ": " << error;
    meshes[map.value("MAP_INDEX", int64_t{0})] = std::move(mesh);
  }
  const std::vector<SpawnPoint> points = RoadSpawnPoints();
  ASSERT_GT(points.size(), 8u);
  for (const SpawnPoint& p : points) {
    const auto mesh = meshes.find(p.map);
    ASSERT_NE(mesh, meshes.end()) << p.what << ": map " << p.map << " has no row";
    engine::navigation::MeshPoint hit, near;
    const bool nearAny = mesh->second->Sample(p.at, 5.0f, -1, near);
    EXPECT_TRUE(mesh->second->Sample(p.at, 0.1f, -1, hit))
        << p.what << " at " << p.at.x << ", " << p.at.y << ", " << p.at.z << " on map " << p.map << ": the mesh "
        << (nearAny ? std::to_string(near.distance) + " away at y " + std::to_string(near.position.y) : "beyond 5");
  }
}

// Every link has one leading back between the same two maps, and where a
// link lands stands outside the trigger of every portal of that map that
// starts a link, as far as a hero's collider reaches: an arrival inside one
// would send the team straight on.
TEST(road_content, PortalsLinkBothWaysAndEveryArrivalStandsClearOfTheTriggersThatLeave) {
  const vorn::test::FieldModel::Config c = vorn::test::FieldModel::Parse(
      Json::parse(R"({"map": 100, "heroes": [{"id": 1}]})"), vorn::test::FieldModel::RoadTables());
  ASSERT_GE(c.links.size(), 2u);
  float hero = -1;
  for (const Json& o : ReadJson(kContent / "Templates" / "PC_CommonBase_00.json").value("objects", Json::array()))
    for (const Json& comp : o.value("components", Json::array()))
      if (comp.value("type", "") == "CapsuleCollider") hero = comp["fields"].value("radius", -1.0f);
  ASSERT_GT(hero, 0.0f) << "the hero base carries no capsule";
  auto mapOf = [&c](int64_t portal) { return c.portals.count(portal) ? c.portals.at(portal).map : -1; };
  for (const auto& [index, link] : c.links) {
    const std::string what = "link " + std::to_string(index);
    ASSERT_TRUE(c.portals.count(link.from) && c.portals.count(link.to)) << what << " names a portal without a row";
    const int64_t from = mapOf(link.from), to = mapOf(link.to);
    bool back = false;
    for (const auto& [other, l] : c.links) back = back || (mapOf(l.from) == to && mapOf(l.to) == from);
    EXPECT_TRUE(back) << what << ": no link leads from map " << to << " back to map " << from;
    const engine::Vector3 arrival = c.portals.at(link.to).arrival;
    for (const auto& [leaving, l] : c.links) {
      const auto& start = c.portals.at(l.from);
      if (start.map != to) continue;
      const float off = std::hypot(arrival.x - start.at.x, arrival.z - start.at.z);
      EXPECT_GT(off, start.radius + hero) << what << " lands " << off << " from portal " << l.from << " of link " << leaving;
    }
  }
}

TEST(road_content, EveryMeshHasItsModelTemplateAndItsController) {
  std::vector<std::string> keys;
  for (const Json& c : Rows("cCostumeBasicTable")) {
    // A weapon costume is a held mesh, not a body with its controller.
    if (c.value("COSTUME_TYPE", "") != "WEAPON") {
      keys.push_back(c.value("MESH_ASSETKEY_01", ""));
      continue;
    }
    const std::string name = AssetName(c.value("MESH_ASSETKEY_01", ""));
    EXPECT_TRUE(fs::is_regular_file(kContent / "Templates" / (name + "_L1_Mesh.json"))) << name << "_L1_Mesh";
  }
  for (const Json& m : Rows("cMonsterResourceTable")) keys.push_back(m.value("MESH_ASSETKEY", ""));
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    const std::string name = AssetName(key);
    ASSERT_FALSE(name.empty()) << key;
    const Json doc = ReadJson(kContent / "Templates" / (name + "_L1_Skin.json"));
    ASSERT_TRUE(doc.is_object()) << name << "_L1_Skin";
    std::string controller;
    for (const Json& c : doc["objects"][0].value("components", Json::array()))
      if (c.value("type", "") == "Animator") controller = c["fields"].value("controller", "");
    EXPECT_TRUE(fs::is_regular_file(kContent / "Controllers" / (controller + ".json"))) << name << ": " << controller;
  }
  for (const char* base : {"PC", "MON", "MATE", "NPC"})
    EXPECT_TRUE(fs::is_regular_file(kContent / "Templates" / (std::string(base) + "_CommonBase_00.json"))) << base;
  // The pawns that walk find their ways through the agent of their base.
  for (const char* base : {"PC", "MON", "MATE"}) {
    const Json doc = ReadJson(kContent / "Templates" / (std::string(base) + "_CommonBase_00.json"));
    bool agent = false;
    if (doc.is_object() && doc.contains("objects") && !doc["objects"].empty())
      for (const Json& c : doc["objects"][0].value("components", Json::array())) agent |= c.value("type", "") == "NavMeshAgent";
    EXPECT_TRUE(agent) << base << "_CommonBase_00 carries no navigation agent";
  }
}

// A start hero's barrack motion follows its states through their trigger:
// without it the select never finishes and the walk to the slots waits out
// its limit before placing the heroes.
TEST(road_content, TheHeroControllersBarrackStatesTellTheirEntries) {
  const Json doc = ReadJson(kContent / "Controllers" / "PC_CommonController.json");
  ASSERT_TRUE(doc.is_object());
  std::map<std::string, bool> told{{"Barrack_01_01", false}, {"Select_01_01", false}, {"Select_01_02", false},
                                   {"Cancel_01_01", false}};
  for (const Json& layer : doc.value("layers", Json::array()))
    for (const Json& state : layer.value("states", Json::array())) {
      auto it = told.find(state.value("name", ""));
      if (it == told.end()) continue;
      for (const Json& b : state.value("behaviours", Json::array())) it->second |= b == "ObservableStateMachineTrigger";
    }
  for (const auto& [state, yes] : told) EXPECT_TRUE(yes) << state;
}

// The hit timing on the road comes from the controllers: each basic attack's
// TargetHit stands at its row's CAST_FIRE_TIME x 0.001 s at speed 1.
TEST(road_content, EveryBasicAttackHasALevelOneRowAndItsHitAtItsFireTime) {
  struct Attack {
    int64_t skill;
    std::string controller;
  };
  std::vector<Attack> attacks;
  for (const Json& s : Rows("cStanceBasicTable")) attacks.push_back({s.value("SKILL_INDEX", int64_t{0}), "PC_CommonController"});
  for (const Json& m : Rows("cMonsterBasicTable"))
    attacks.push_back({m.value("SKILL_INDEX_01", int64_t{0}), "MON_CommonController"});
  ASSERT_FALSE(attacks.empty());
  for (const Attack& a : attacks) {
    const Json* basic = Row("cSkillBasicTable", "SKILL_INDEX", a.skill);
    ASSERT_NE(basic, nullptr) << a.skill;
    EXPECT_TRUE(HasLevelOne(a.skill)) << a.skill;
    EXPECT_NEAR(HitTime(a.controller, "Attack_01_01"), basic->value("CAST_FIRE_TIME", 0) * 0.001, 1e-6)
        << a.skill << " in " << a.controller;
  }
}

}  // namespace

// A hero walks into its stance's ATTACK_RANGE before a basic attack, and the
// server measures the attack's reach by its level row: the two agree, or a
// ranged hero casts from where the server refuses it.
TEST(road_content, EachStancesBasicAttackReachesAsFarAsTheStanceAttacksFrom) {
  ASSERT_FALSE(Rows("cStanceBasicTable").empty());
  for (const Json& s : Rows("cStanceBasicTable")) {
    const int64_t skill = s.value("SKILL_INDEX", int64_t{0});
    const Json* level = nullptr;
    for (const Json& r : Rows("cSkillLevelTable"))
      if (r.value("SKILL_INDEX", int64_t{0}) == skill && r.value("SKILL_LEVEL_INDEX", int64_t{0}) == 1) level = &r;
    ASSERT_NE(level, nullptr) << skill;
    EXPECT_EQ(level->value("SKILL_USE_DISTANCE", 0.0), s.value("ATTACK_RANGE", 0.0))
        << "stance " << s.value("STANCE_CODE", "") << " attacks from " << s.value("ATTACK_RANGE", 0.0) << " with skill "
        << skill;
  }
}
