// The road's content as client and peer share it: the map rows name scene
// documents that are there, every hero and monster mesh has its model
// template with a controller that is there, every basic attack has a level-1
// row, and each basic attack's hit event stands at its row's fire time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/fixtures/peers/set/FieldModel.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(VORN_CLIENT_FIXTURES) / "content";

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

TEST(road_content, EveryMeshHasItsModelTemplateAndItsController) {
  std::vector<std::string> keys;
  for (const Json& c : Rows("cCostumeBasicTable")) keys.push_back(c.value("MESH_ASSETKEY_01", ""));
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
