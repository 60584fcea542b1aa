/*
 * Tests the live family level and hero count against fixed limits; without a DataManager the
 * answer is no.
 */
#include "state/models/cFactionWarData.h"

#include "state/DataManager.h"

namespace VORN {

bool cFactionWarData::isJoinableFactionWar() const {
  DataManager* dm = DataManager::inst();
  return dm && dm->FamilyLevel() >= _joinableLimitLevel &&
         dm->HaveCharacterDatas().Count() > _joinableLimitCharacterCount;
}

}  // namespace VORN
