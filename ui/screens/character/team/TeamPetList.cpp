/*
 * Answers the pet questions of the team screens from two sources: the player's pet model for
 * ownership, and the basic table for grade and visibility. Row parameters are shared with the
 * scroll list, so a changed mark shows once the cells are refreshed.
 */
#include "ui/screens/character/team/TeamPetList.h"

#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPetBasicTable.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace VORN::team {

namespace {

cPetData* TeamListPets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

}  // namespace

bool OwnsPet(int64_t petIdx) {
  std::shared_ptr<cPetPawnData> pet;
  cPetData* pets = TeamListPets();
  // A key stored with an empty record counts as not owned.
  return pets && pets->HavePetDatas().TryGetValue(petIdx, pet) && pet;
}

int32_t PetGrade(int64_t petIdx) {
  const auto basic = detail::Row(TableManager::petBasicTable(), petIdx);
  return basic ? static_cast<int32_t>(basic->PET_GRADE_TYPE) : 0;
}

int32_t PetGradeBit(int64_t petIdx) {
  return static_cast<int32_t>(DataManager::ConvertFilterGradeType(PetGrade(petIdx)));
}

std::vector<int64_t> OwnedPets() {
  std::vector<int64_t> out;
  if (cPetData* pets = TeamListPets())
    for (const auto& e : pets->HavePetDatas()) out.push_back(e.key);
  return out;
}

std::vector<int64_t> PetsOfHaveState(eHaveStateFilterType have) {
  const auto bits = static_cast<int32_t>(have);
  const bool owned = (bits & static_cast<int32_t>(eHaveStateFilterType::HAVE)) != 0;
  const bool notOwned = (bits & static_cast<int32_t>(eHaveStateFilterType::NOTHAVE)) != 0;
  // This list comes straight from the model, so the view type is not checked here.
  if (owned && !notOwned) return OwnedPets();
  std::vector<int64_t> out;
  if (!owned && !notOwned) return out;
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
    // At this point owned means that both bits are set, so ownership is tested only for the
    // not-owned filter.
    if (r->PET_VIEW_TYPE == ePetViewType::VIEW && (owned || !OwnsPet(r->PET_INDEX))) out.push_back(r->PET_INDEX);
  });
  return out;
}

int32_t ViewablePetCount() {
  int32_t n = 0;
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
    if (r->PET_VIEW_TYPE == ePetViewType::VIEW) ++n;
  });
  return n;
}

std::shared_ptr<cUISlot_PetDataParams> PetRowAt(UILoopScrollRect* list, int32_t at) {
  // Negative positions are refused before the cast to size_t, which would turn them into huge
  // ones.
  if (!list || at < 0) return nullptr;
  auto& rows = list->ItemSetupArgList();
  if (static_cast<size_t>(at) >= rows.size() || rows[static_cast<size_t>(at)].empty()) return nullptr;
  std::shared_ptr<cUISlot_PetDataParams> params;
  rows[static_cast<size_t>(at)][0].TryGet(params);
  return params;
}

void MovePetMark(UILoopScrollRect* list, int32_t from, int32_t to) {
  // Clearing comes before setting, so a move from row 3 to row 3 leaves it marked. With from at -1
  // nothing is cleared.
  if (auto old = PetRowAt(list, from)) old->isSelect = false;
  if (auto now = PetRowAt(list, to)) now->isSelect = true;
  if (list) list->RefreshCells();
}

}  // namespace VORN::team
