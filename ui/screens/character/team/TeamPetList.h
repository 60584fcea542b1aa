#pragma once
// The pet lists of the team picker and the preset editor: which pets a
// filter's have-state bits list, the grade of a pet, and the selection mark
// that moves between the list's rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "state/cPetData.h"

namespace VORN {

class UILoopScrollRect;
class cUISlot_PetDataParams;

namespace team {

bool OwnsPet(int64_t petIdx);
// PET_GRADE_TYPE of the pet's basic record; 0 without one.
int32_t PetGrade(int64_t petIdx);
// The filter's grade bit of the pet (0 for a grade outside 1 to 6).
int32_t PetGradeBit(int64_t petIdx);
// The owned pets in the model's order.
std::vector<int64_t> OwnedPets();
// By have-state bits: both, the viewable pets in table order; HAVE only, the
// owned pets; NOTHAVE only, the viewable pets not owned; neither, none.
std::vector<int64_t> PetsOfHaveState(eHaveStateFilterType have);
int32_t ViewablePetCount();
// The row's parameters, or none past the list or on an empty row.
std::shared_ptr<cUISlot_PetDataParams> PetRowAt(UILoopScrollRect* list, int32_t at);
// The mark moves from row `from` to row `to`; the cells redraw.
void MovePetMark(UILoopScrollRect* list, int32_t from, int32_t to);

}  // namespace team
}  // namespace VORN
