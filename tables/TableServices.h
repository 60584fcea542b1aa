#pragma once
// What the table code asks of layers built above it (the client state first
// of all). The client state registers one implementation at start-up
// (TableManager::SetServices); until then every question gets a neutral
// answer, so the builders and queries never depend on it being there.
#include <memory>

#include "tables/TutorialSaveType.h"

namespace VORN {

class TableServices {
 public:
  virtual ~TableServices() = default;

  // Whether the account's tutorial progress already records this tutorial
  // (DataManager::IsTutorialState). Neutral: not recorded.
  virtual bool IsTutorialState(Types::eTutorialSaveType /*type*/) { return false; }
};

}  // namespace VORN
