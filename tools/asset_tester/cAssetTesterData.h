#pragma once
// The asset tester's catalogue: the selectable asset names of each kind,
// taken from the address keys of the downloadable assets, and the naming
// rules of a model's common base and a hero's stance controllers.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Routine.h"
#include "runtime/Dictionary.h"

namespace VORN {

enum class eAssetTesterAssetType : int32_t {
  NONE = 0,
  WORLD = 1,
  PC = 2,
  NPC = 3,
  MONSTER = 4,
  WEAPON = 5,
  PET = 6,
  BACK = 7,
  ANIMATOR_CONTROLLER = 8,
  FX = 9,
  MATE = 10,
};

std::string_view AssetTesterAssetTypeName(eAssetTesterAssetType type);

namespace Tool {

class cAssetTesterData {
 public:
  using NameLists = runtime::Dictionary<eAssetTesterAssetType, std::vector<std::string>>;

  // The project folders of each kind; the catalogue comes from the address
  // keys, so nothing reads these.
  static constexpr const char* WORLD_RESOURCE_PATH = "Assets/Application/Game/Patches/Environments/World";
  static constexpr const char* PC_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/PC";
  static constexpr const char* NPC_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/NPC";
  static constexpr const char* MONSTER_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/Monster";
  static constexpr const char* WEAPON_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/Weapon";
  static constexpr const char* PET_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/Pet";
  static constexpr const char* BACK_RESOURCE_PATH = "Assets/Application/Game/Patches/Characters/Back";
  static constexpr const char* PC_CONTROLLER_RESOURCE_PATH = "Assets/Application/Game/Works/Characters/PC";
  static constexpr const char* FX_RESOURCE_PATH = "Assets/Application/Game/Works/FX";

  // The catalogue of the asset manager's address keys, once it is ready.
  engine::Routine Load();
  // The catalogue from the address catalogue's keys, in its order: each key
  // under the kind of the first prefix rule it meets, or none.
  void LoadKeys(std::span<const std::string> keys);
  // The kind of a key; NONE for a key that is not listed.
  static eAssetTesterAssetType Classify(std::string_view key);
  void AddFileNameList(eAssetTesterAssetType resourceType, std::string fileName);
  static std::string GetCommonBaseAsset(eAssetTesterAssetType assetType);
  std::vector<std::string> GetControllerAssetName(std::string_view pcName) const;

  // A kind without any key has no list.
  const NameLists& ResourcesNameListDic() const { return _resourcesNameListDic; }
  // Each kind's list, empty when the kind has none.
  const std::vector<std::string>& WorldFileNames() const { return ListOf(eAssetTesterAssetType::WORLD); }
  const std::vector<std::string>& PcFileNames() const { return ListOf(eAssetTesterAssetType::PC); }
  const std::vector<std::string>& NpcFileNames() const { return ListOf(eAssetTesterAssetType::NPC); }
  const std::vector<std::string>& MonsterFileNames() const { return ListOf(eAssetTesterAssetType::MONSTER); }
  const std::vector<std::string>& WeaponFileNames() const { return ListOf(eAssetTesterAssetType::WEAPON); }
  const std::vector<std::string>& PetFileNames() const { return ListOf(eAssetTesterAssetType::PET); }
  const std::vector<std::string>& BackFileNames() const { return ListOf(eAssetTesterAssetType::BACK); }

  // The folder-scan form of the catalogue: a file name classified by what it
  // contains (a name already recorded is ignored), recorded with its path.
  void AddResourcesPath(const std::string& fileName, const std::string& filePath);
  const runtime::Dictionary<std::string, std::string>& ResourcesPathDic() const { return _resourcesPathDic; }
  // The files under each sub-folder of `directory` (by name), then that
  // sub-folder's own sub-folders, whose paths hold `includeString` and none of
  // `excepStrings`; files directly in `directory` are not listed. Linked
  // folders are not followed, so a loop of links cannot trap the scan.
  static std::vector<std::string> GetAllFilePaths(const std::filesystem::path& directoryInfo,
                                                  std::span<const std::string> excepStrings,
                                                  std::string_view includeString);

 private:
  const std::vector<std::string>& ListOf(eAssetTesterAssetType type) const;

  runtime::Dictionary<std::string, std::string> _resourcesPathDic;
  NameLists _resourcesNameListDic;
  // The address catalogue's key list the catalogue could be read through;
  // the catalogue is read from the asset manager's keys instead, so nothing
  // sets or reads it.
  [[maybe_unused]] const std::vector<std::string>* _resourceLocator = nullptr;
  // The names each list holds, so a catalogue of 100,000 keys adds in linear time.
  std::unordered_set<std::string> _listed[static_cast<size_t>(eAssetTesterAssetType::MATE) + 1];
};

}  // namespace Tool
}  // namespace VORN
