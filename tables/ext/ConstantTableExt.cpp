#include "tables/gen/cConstantTable.h"

namespace VORN::tbl {

cConstantTable_Key::cConstantTable_Key(eConstantType type_) {
  for (const EnumMemberInfo& m : EnumInfo<eConstantType>::Members()) {
    if (m.value == static_cast<int64_t>(type_)) {
      TYPE = std::string(m.name);
      return;
    }
  }
  // A value without a member name: its number, as the runtime writes it.
  TYPE = std::to_string(static_cast<int64_t>(type_));
}

}  // namespace VORN::tbl
