#pragma once
// The JSON reader under the JSON table layer, with the default coercions of the
// reader the table format was written for: members matched without regard to
// letter case (the last matching member wins), unknown members ignored, numbers,
// booleans and texts converted between each other as that reader does. It keeps
// nlohmann-json out of the table headers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "tables/StreamIo.h"

namespace VORN {
struct EnumMemberInfo;
template <class E>
struct EnumInfo;
}  // namespace VORN

namespace Arvelin::json {

// The reader's failure: the text is not JSON or a value does not fit its field.
class JsonReaderException : public runtime::Exception {
 public:
  explicit JsonReaderException(const std::string& message) : runtime::Exception(message) {}
  ~JsonReaderException() override;
};

struct TokenMember;

struct Token {
  enum class Kind : uint8_t { Null, Boolean, Integer, BigInteger, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  bool isUnsigned = false;  // an Integer above the signed 64-bit range
  int64_t integer = 0;
  uint64_t uinteger = 0;
  double number = 0;
  std::string text;  // a String's content; a number as written
  std::vector<Token> items;
  // A vector of pairs holding Token itself does not compile with clang and
  // libstdc++ (the pair's noexcept check recurses); a named member does.
  std::vector<TokenMember> members;
};

// One member of an object: its name and value.
struct TokenMember {
  std::string first;
  Token second;
  TokenMember() = default;
  TokenMember(std::string name, Token value) : first(std::move(name)), second(std::move(value)) {}
};

using Setter = void (*)(void* record, const Token& value);
struct Member {
  const char* name;
  Setter set;
};
struct MemberTable {
  std::span<const Member> members;
};

// The whole text as one value; an empty or blank text is JSON null.
Token ParseDocument(std::string_view text);

// Sets the fields of one record from a JSON object; anything else is an error.
void ApplyObject(const MemberTable& table, void* record, const Token& object, std::string_view typeName);

void Set(int64_t& out, const Token& t);
void Set(int32_t& out, const Token& t);
void Set(int16_t& out, const Token& t);
void Set(uint16_t& out, const Token& t);
void Set(int8_t& out, const Token& t);
void Set(uint8_t& out, const Token& t);
void Set(float& out, const Token& t);
void Set(bool& out, const Token& t);
void Set(std::string& out, const Token& t);
void Set(std::optional<std::string>& out, const Token& t);
void Set(std::vector<int64_t>& out, const Token& t);
void Set(std::vector<float>& out, const Token& t);
void Set(std::vector<std::string>& out, const Token& t);
void Set(runtime::NrbfValue& out, const Token& t);

// An enumeration value: a number (kept in the enumeration's width), a member
// name in any letter case, or a number as text.
int64_t EnumValue(const Token& t, std::span<const VORN::EnumMemberInfo> members, int bits);

template <class E>
void SetEnum(E& out, const Token& t) {
  const int64_t v = EnumValue(t, VORN::EnumInfo<E>::Members(), static_cast<int>(sizeof(E) * 8));
  out = static_cast<E>(static_cast<std::underlying_type_t<E>>(v));
}

}  // namespace Arvelin::json
