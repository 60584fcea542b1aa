#pragma once
// The asset tester's catalogue: the selectable asset names of each kind,
// taken from the address keys of the downloadable assets, and the naming
// rules of a model's common base and a hero's stance controllers.
#include <cstdint>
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

 private:
  NameLists _resourcesNameListDic;
  // The names each list holds, so a catalogue of 100,000 keys adds in linear time.
  std::unordered_set<std::string> _listed[static_cast<size_t>(eAssetTesterAssetType::MATE) + 1];
};

}  // namespace Tool
}  // namespace VORN
