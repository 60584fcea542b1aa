// The opaque enumerations the event records use must match their owners'
// definitions: this file does not compile when an owner's underlying type
// differs from the declaration the records were built with.
#include <gtest/gtest.h>

#include <type_traits>

#include "messages/common/Enums_generated.h"
#include "shell/events/EventForeignTypes.h"

namespace {

TEST(EventForeignTypesTest, MessageEnumerationsMatchTheirOpaqueDeclarations) {
  static_assert(std::is_same_v<std::underlying_type_t<VORN::eNetAbilityType>, int16_t>);
  static_assert(std::is_same_v<std::underlying_type_t<VORN::eNetBaronStateType>, int8_t>);
  static_assert(std::is_same_v<std::underlying_type_t<VORN::eNetResultType>, uint16_t>);
  SUCCEED();
}

}  // namespace
