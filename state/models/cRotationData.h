#pragma once
// The hero rotation active today on the player's world: the rotation rows
// and the heroes of their groups, with the stat bonus they grant.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/cData.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cRotationData : public Arvelin::cData {
 public:
  using BasicList = std::vector<std::shared_ptr<tbl::cRotationBasicTable_Record>>;
  using CharList = std::vector<std::shared_ptr<tbl::cRotationCharacter_Record>>;

  // Rebuilds both lists for today (local date) and the current world.
  void SetRotationData();
  void Clear();
  // Whether a world list such as "1,11" names the world.
  static bool AppliesToWorld(std::string_view applyWorld, int32_t worldId);

  const BasicList& CurRotationBasicList() const { return _curRotationBasicList; }
  const CharList& CurRotationCharList() const { return _curRotationCharList; }

 private:
  BasicList _curRotationBasicList;
  CharList _curRotationCharList;
};

}  // namespace VORN
