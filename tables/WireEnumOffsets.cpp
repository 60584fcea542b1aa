/*
 * Turns wire enum values into table enum values by adding a fixed offset and refusing results
 * outside the range each caller passes in.
 */
#include "tables/WireEnumOffsets.h"

namespace VORN {
namespace {

// The table kind at wire + offset when that lies in [first, last].
template <class Table, class Wire>
std::optional<Table> Shifted(Wire wire, int offset, Table first, Table last) {
  // The sum is checked as a plain int before the cast. Growth NONE, 0 on the wire, becomes -1,
  // falls below LEVEL at 0 and gives nullopt.
  const int v = static_cast<int>(wire) + offset;
  if (v < static_cast<int>(first) || v > static_cast<int>(last)) return std::nullopt;
  return static_cast<Table>(v);
}

}  // namespace

std::optional<eCollectionType> ToCollectionType(eNetCollectionType wire) {
  return Shifted(wire, 1, eCollectionType::NONE, eCollectionType::MONSTER);
}

std::optional<eHeroGrowType> ToHeroGrowType(eNetCollectionGrowType wire) {
  return Shifted(wire, -1, eHeroGrowType::LEVEL, eHeroGrowType::ARTIFACT);
}

std::optional<eCraftResultType> ToCraftResultType(eNetItemCraftResultType wire) {
  return Shifted(wire, -1, eCraftResultType::FAIL, eCraftResultType::GREAT);
}

}  // namespace VORN
