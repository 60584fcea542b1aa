#pragma once
// The JSON reader (framework/JsonCore.h) with what the table records add:
// object-typed fields and enumerations of the table schema.
#include <cstdint>
#include <span>
#include <type_traits>

#include "framework/JsonCore.h"
#include "tables/RecordText.h"
#include "tables/StreamIo.h"

namespace VORN {
struct EnumMemberInfo;
template <class E>
struct EnumInfo;
}  // namespace VORN

namespace Arvelin::json {

void Set(runtime::NrbfValue& out, const Token& t);
// A kept-text column read from JSON owns its text, as a text column does.
inline void Set(RecordText& out, const Token& t) {
  std::string text(out.view());
  Set(text, t);
  out = text;
}

// So does a kept array column.
template <class T>
void Set(RecordArray<T>& out, const Token& t) {
  std::vector<T> values = out.vec();
  Set(values, t);
  out = RecordArray<T>(values);
}

// An enumeration value: a number (kept in the enumeration's width), a member
// name in any letter case, or a number as text.
int64_t EnumValue(const Token& t, std::span<const VORN::EnumMemberInfo> members, int bits);

template <class E>
void SetEnum(E& out, const Token& t) {
  const int64_t v = EnumValue(t, VORN::EnumInfo<E>::Members(), static_cast<int>(sizeof(E) * 8));
  out = static_cast<E>(static_cast<std::underlying_type_t<E>>(v));
}

}  // namespace Arvelin::json
