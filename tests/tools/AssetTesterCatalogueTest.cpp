// The asset tester catalogue's folder-scan form: names classified by what
// they contain, each recorded once with its path, and the scan of a folder
// tree in a fixed order that never follows a linked folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/asset_tester/cAssetTesterData.h"

namespace {

using VORN::eAssetTesterAssetType;
using VORN::Tool::cAssetTesterData;
namespace fs = std::filesystem;

// Feeds the catalogue names directly, without touching the disk, and reads back both the
// name-to-path dictionary and the lists by kind.
TEST(AssetTesterCatalogueScan, NamesAreClassifiedByWhatTheyContainAndRecordedOnce) {
  struct Row {
    const char* name;
    eAssetTesterAssetType listed;  // NONE: recorded, never listed
  };
  // The order of the rows counts, because the lists are expected in the order of adding:
  // "Old_WORLD_Field" comes before "WORLD_PC_Controller". Several names hold two marks, which pins
  // down which mark is tested first.
  const Row rows[] = {
      {"Old_WORLD_Field", eAssetTesterAssetType::WORLD},
      {"WORLD_PC_Controller", eAssetTesterAssetType::WORLD},  // the world test comes first
      {"Mage_PC_Controller", eAssetTesterAssetType::ANIMATOR_CONTROLLER},
      {"Big_FX_Fire", eAssetTesterAssetType::FX},
      {"Town_NPC_Smith", eAssetTesterAssetType::NPC},  // an NPC, not a hero
      {"Hero_PC_Mage", eAssetTesterAssetType::PC},
      {"Boss_MON_Golem_L1_Skin", eAssetTesterAssetType::MONSTER},
      {"Sword_WPN_01_L1_Mesh", eAssetTesterAssetType::WEAPON},
      {"Cat_PET_01", eAssetTesterAssetType::PET},
      {"Wing_BACK_01", eAssetTesterAssetType::BACK},
      {"Readme", eAssetTesterAssetType::NONE},
  };
  cAssetTesterData data;
  for (const Row& r : rows) data.AddResourcesPath(r.name, std::string("/scan/") + r.name);
  // The same name with another path. It must change neither the stored path, still
  // "/scan/Hero_PC_Mage", nor the hero list, which keeps a single entry.
  data.AddResourcesPath("Hero_PC_Mage", "/elsewhere/Hero_PC_Mage");

  for (const Row& r : rows) {
    // The dictionary is asked with the full name, and "Readme" is found too although it belongs to
    // no list. A missing name gives null, hence the ASSERT before the pointer is read.
    const std::string* path = data.ResourcesPathDic().Find(r.name);
    ASSERT_NE(path, nullptr) << r.name;
    EXPECT_EQ(*path, std::string("/scan/") + r.name) << "a name already recorded keeps its first path";
  }
  EXPECT_EQ(data.WorldFileNames(), (std::vector<std::string>{"Old_WORLD_Field", "WORLD_PC_Controller"}));
  EXPECT_EQ(data.PcFileNames(), (std::vector<std::string>{"Hero_PC_Mage"}));
  EXPECT_EQ(data.NpcFileNames(), (std::vector<std::string>{"Town_NPC_Smith"}));
  // Lists hold the name up to its level part: "Boss_MON_Golem_L1_Skin" is listed as
  // "Boss_MON_Golem", while its path stays under the full name.
  EXPECT_EQ(data.MonsterFileNames(), (std::vector<std::string>{"Boss_MON_Golem"}));
  EXPECT_EQ(data.WeaponFileNames(), (std::vector<std::string>{"Sword_WPN_01"}));
  EXPECT_EQ(data.PetFileNames(), (std::vector<std::string>{"Cat_PET_01"}));
  EXPECT_EQ(data.BackFileNames(), (std::vector<std::string>{"Wing_BACK_01"}));
  // "Hero_PC_Mage" contains "Mage" as well but is no controller, so the lookup must leave it out.
  EXPECT_EQ(data.GetControllerAssetName("Mage"), (std::vector<std::string>{"Mage_PC_Controller"}));
  cAssetTesterData empty;
  EXPECT_TRUE(empty.PcFileNames().empty()) << "a kind without names reads as an empty list";
}

// Builds a small real folder tree, since the order of the scan and its handling of links depend on
// the file system.
class AssetTesterCatalogueFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run's seed and the fixture's address go into the name to keep runs apart. A leftover
    // folder of the same name is removed before the tree is built.
    root = fs::temp_directory_path() / ("vorn-asset-scan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(root);
    fs::create_directories(root / "b" / "inner");
    fs::create_directories(root / "a");
    for (const char* f : {"top.prefab", "a/MON_1.prefab", "a/MON_1.meta", "b/PC_1.prefab", "b/inner/PET_1.prefab",
                          "b/inner/Skip_PET_2.prefab"})
      std::ofstream(root / f) << "x";
  }
  // remove_all deletes a symbolic link itself and does not enter its target, so the looping link
  // made by the case does no harm here.
  void TearDown() override { fs::remove_all(root); }
  // Makes the paths relative to the root and writes them with forward slashes, so the expected
  // lists hold on any platform and temp folder.
  std::vector<std::string> Rel(const std::vector<std::string>& paths) const {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(fs::relative(p, root).generic_string());
    return out;
  }
  fs::path root;
};

TEST_F(AssetTesterCatalogueFolders, EachSubFolderInNameOrderThenItsOwnWithTheFiltersAndNoLinkedFolder) {
  // With an error code the call does not throw where links may not be created; the case then runs
  // on without the loop.
  std::error_code ec;
  fs::create_directory_symlink(root, root / "b" / "loop", ec);  // a loop, if links are followed
  const std::vector<std::string> except = {".meta", "Skip_"};
  // "b/PC_1.prefab" stands before "b/inner/PET_1.prefab": a folder's own files come before those
  // of its sub-folders. "Skip_PET_2.prefab" falls to the exception list, "MON_1.meta" to both
  // filters.
  EXPECT_EQ(Rel(cAssetTesterData::GetAllFilePaths(root, except, ".prefab")),
            (std::vector<std::string>{"a/MON_1.prefab", "b/PC_1.prefab", "b/inner/PET_1.prefab"}))
      << "files directly in the folder are not listed";
  // The last argument is text to be found in the name, not an extension: "MON" matches both files
  // of "a", and without exceptions the .meta file stays, sorted first.
  EXPECT_EQ(Rel(cAssetTesterData::GetAllFilePaths(root, {}, "MON")),
            (std::vector<std::string>{"a/MON_1.meta", "a/MON_1.prefab"}));
  EXPECT_TRUE(cAssetTesterData::GetAllFilePaths(root / "missing", {}, "").empty()) << "no folder, no files";
}

}  // namespace
