#pragma once
// The JSON reader under the JSON table layer, with the default coercions of the
// reader the table format was written for: members matched without regard to
// letter case (the last matching member wins), unknown members ignored, numbers,
// booleans and texts converted between each other as that reader does. It keeps
// nlohmann-json out of the headers of its users (tables, messages).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace Arvelin::json {

// The reader's failure: the text is not JSON or a value does not fit its field.
class JsonReaderException : public runtime::Exception {
 public:
  explicit JsonReaderException(const std::string& message) : runtime::Exception(message) {}
  ~JsonReaderException() override;
};

struct Token {
  enum class Kind : uint8_t { Null, Boolean, Integer, BigInteger, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  bool isUnsigned = false;  // an Integer above the signed 64-bit range
  int64_t integer = 0;
  uint64_t uinteger = 0;
  double number = 0;
  std::string text;  // a String's content; a number as written
  std::vector<Token> items;       // array elements, or the values of an object's members
  std::vector<std::string> keys;  // an object's member names, beside their values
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

namespace detail {
// The reader's failure, and the text rules its conversions share.
[[noreturn]] void Fail(const std::string& what);
std::string Trim(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
}  // namespace detail

}  // namespace Arvelin::json
