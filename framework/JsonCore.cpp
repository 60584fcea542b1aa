#include "framework/JsonCore.h"
#include "runtime/Utf8.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace Arvelin::json {

JsonReaderException::~JsonReaderException() = default;

namespace detail {

[[noreturn]] void Fail(const std::string& what) { throw JsonReaderException(what); }

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace detail

namespace {

// Builds the token tree through the SAX interface, so numbers keep their
// written form and nothing is converted before the fields ask for it.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Token root;
  bool null() override { return Put(Token{}); }
  bool boolean(bool val) override {
    Token t;
    t.kind = Token::Kind::Boolean;
    t.boolean = val;
    return Put(std::move(t));
  }
  bool number_integer(number_integer_t val) override {
    Token t;
    t.kind = Token::Kind::Integer;
    t.integer = val;
    t.text = std::to_string(val);
    return Put(std::move(t));
  }
  bool number_unsigned(number_unsigned_t val) override {
    Token t;
    t.kind = Token::Kind::Integer;
    t.uinteger = val;
    t.text = std::to_string(val);
    if (val > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      t.isUnsigned = true;
    else
      t.integer = static_cast<int64_t>(val);
    return Put(std::move(t));
  }
  bool number_float(number_float_t val, const string_t& s) override {
    Token t;
    t.text = s;
    t.number = val;
    t.kind = s.find_first_of(".eE") == std::string::npos ? Token::Kind::BigInteger : Token::Kind::Float;
    return Put(std::move(t));
  }
  bool string(string_t& val) override {
    Token t;
    t.kind = Token::Kind::String;
    t.text = std::move(val);
    return Put(std::move(t));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    if (TooDeep()) return false;
    Token t;
    t.kind = Token::Kind::Object;
    Put(std::move(t));
    stack_.push_back(last_);
    return true;
  }
  bool key(string_t& val) override {
    stack_.back()->keys.push_back(std::move(val));
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    if (TooDeep()) return false;
    Token t;
    t.kind = Token::Kind::Array;
    Put(std::move(t));
    stack_.push_back(last_);
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = ex.what();
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  bool Put(Token t) {
    if (stack_.empty()) {
      root = std::move(t);
      last_ = &root;
    } else {
      stack_.back()->items.push_back(std::move(t));
      last_ = &stack_.back()->items.back();
    }
    return true;
  }
  // Far beyond any table's rows; it bounds the tree, whose tokens own their
  // children and are freed recursively.
  static constexpr size_t kMaxDepth = 64;
  bool TooDeep() {
    if (stack_.size() < kMaxDepth) return false;
    error_ = "JSON nesting deeper than " + std::to_string(kMaxDepth) + " levels";
    return true;
  }
  std::vector<Token*> stack_;
  Token* last_ = nullptr;
  std::string error_;
};

using detail::EqualsIgnoreCase;
using detail::Fail;
using detail::Trim;

// An integer in [lo, hi] from any token the reader converts to an integer.
int64_t IntegerIn(const Token& t, int64_t lo, int64_t hi, bool allowFloat, const char* type) {
  auto range = [&](int64_t v) {
    if (v < lo || v > hi) Fail("Value was either too large or too small for " + std::string(type) + ".");
    return v;
  };
  switch (t.kind) {
    case Token::Kind::Integer:
      if (t.isUnsigned) Fail("Value was either too large or too small for " + std::string(type) + ".");
      return range(t.integer);
    case Token::Kind::BigInteger:
      Fail("Value was either too large or too small for " + std::string(type) + ".");
    case Token::Kind::Float: {
      if (!allowFloat) Fail("Input string " + runtime::QuotedText(t.text) + " is not a valid integer.");
      const double r = std::nearbyint(t.number);  // the default rounding mode: half to even
      if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        Fail("Value was either too large or too small for " + std::string(type) + ".");
      return range(static_cast<int64_t>(r));
    }
    case Token::Kind::Boolean:
      return t.boolean ? 1 : 0;
    case Token::Kind::String: {
      const std::string s = Trim(t.text);
      int64_t v = 0;
      const char* b = s.data();
      const char* e = s.data() + s.size();
      if (b != e && *b == '+') ++b;
      auto res = std::from_chars(b, e, v);
      if (s.empty() || res.ec == std::errc::invalid_argument || res.ptr != e)
        Fail("Could not convert string to integer: " + t.text + ".");
      if (res.ec == std::errc::result_out_of_range)
        Fail("Value was either too large or too small for " + std::string(type) + ".");
      return range(v);
    }
    case Token::Kind::Null:
      Fail("Error converting value {null} to type " + runtime::QuotedText(type) + ".");
    default:
      Fail("Unexpected token when converting to " + std::string(type) + ".");
  }
}

double DoubleOf(const Token& t) {
  switch (t.kind) {
    case Token::Kind::Integer:
      return t.isUnsigned ? static_cast<double>(t.uinteger) : static_cast<double>(t.integer);
    case Token::Kind::BigInteger:
    case Token::Kind::Float:
      return t.number;
    case Token::Kind::Boolean:
      return t.boolean ? 1 : 0;
    case Token::Kind::String: {
      const std::string s = Trim(t.text);
      double v = 0;
      auto res = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || res.ptr != s.data() + s.size()) Fail("Could not convert string to float: " + t.text + ".");
      return v;
    }
    case Token::Kind::Null:
      Fail("Error converting value {null} to type 'System.Single'.");
    default:
      Fail("Unexpected token when converting to System.Single.");
  }
}

std::optional<std::string> TextOf(const Token& t) {
  switch (t.kind) {
    case Token::Kind::String:
      return t.text;
    case Token::Kind::Null:
      return std::nullopt;
    case Token::Kind::Boolean:
      return std::string(t.boolean ? "True" : "False");
    case Token::Kind::Integer:
    case Token::Kind::BigInteger:
      return t.text;
    case Token::Kind::Float: {
      // The runtime's default text of a double: 15 significant digits.
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.15G", t.number);
      std::string s = buf;
      return s;
    }
    default:
      Fail("Unexpected token when reading a string.");
  }
}

template <class T>
void SetInt(T& out, const Token& t, const char* type) {
  out = static_cast<T>(IntegerIn(t, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), false, type));
}

}  // namespace

Token ParseDocument(std::string_view text) {
  bool blank = true;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
  if (blank) return Token{};
  TreeBuilder builder;
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                            true, true);
  if (!ok) Fail(builder.Error().empty() ? "invalid JSON text" : builder.Error());
  return std::move(builder.root);
}

void ApplyObject(const MemberTable& table, void* record, const Token& object, std::string_view typeName) {
  if (object.kind != Token::Kind::Object)
    Fail("Error converting value to type " + runtime::QuotedText(typeName) + ".");
  for (size_t i = 0; i < object.keys.size(); ++i) {
    const std::string& name = object.keys[i];
    const Token& value = object.items[i];
    const Member* match = nullptr;
    for (const Member& m : table.members)
      if (name == m.name) {
        match = &m;
        break;
      }
    if (!match)
      for (const Member& m : table.members)
        if (EqualsIgnoreCase(name, m.name)) {
          match = &m;
          break;
        }
    if (match) match->set(record, value);
  }
}

void Set(int64_t& out, const Token& t) {
  out = IntegerIn(t, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), true, "System.Int64");
}
void Set(int32_t& out, const Token& t) { SetInt(out, t, "System.Int32"); }
void Set(int16_t& out, const Token& t) { SetInt(out, t, "System.Int16"); }
void Set(uint16_t& out, const Token& t) { SetInt(out, t, "System.UInt16"); }
void Set(int8_t& out, const Token& t) { SetInt(out, t, "System.SByte"); }
void Set(uint8_t& out, const Token& t) { SetInt(out, t, "System.Byte"); }

void Set(float& out, const Token& t) {
  if (t.kind == Token::Kind::Integer && !t.isUnsigned) {
    out = static_cast<float>(t.integer);
    return;
  }
  // Read as a double, then narrowed: the reader rounds twice.
  out = static_cast<float>(DoubleOf(t));
}

void Set(bool& out, const Token& t) {
  switch (t.kind) {
    case Token::Kind::Boolean:
      out = t.boolean;
      return;
    case Token::Kind::Integer:
    case Token::Kind::BigInteger:
    case Token::Kind::Float:
      out = DoubleOf(t) != 0;
      return;
    case Token::Kind::String: {
      const std::string s = Trim(t.text);
      if (EqualsIgnoreCase(s, "true"))
        out = true;
      else if (EqualsIgnoreCase(s, "false"))
        out = false;
      else
        Fail("String was not recognized as a valid Boolean.");
      return;
    }
    case Token::Kind::Null:
      Fail("Error converting value {null} to type 'System.Boolean'.");
    default:
      Fail("Unexpected token when reading a Boolean.");
  }
}

void Set(std::string& out, const Token& t) { out = TextOf(t).value_or(std::string()); }
void Set(std::optional<std::string>& out, const Token& t) { out = TextOf(t); }

template <class T, class F>
static void SetList(std::vector<T>& out, const Token& t, F each) {
  out.clear();
  if (t.kind == Token::Kind::Null) return;  // no list: the column stays empty
  if (t.kind != Token::Kind::Array) Fail("Cannot deserialize a non-array value into a list.");
  out.reserve(t.items.size());
  for (const Token& item : t.items) {
    T v{};
    each(v, item);
    out.push_back(std::move(v));
  }
}

void Set(std::vector<int64_t>& out, const Token& t) {
  SetList(out, t, [](int64_t& v, const Token& i) { Set(v, i); });
}
void Set(std::vector<float>& out, const Token& t) {
  SetList(out, t, [](float& v, const Token& i) { Set(v, i); });
}
void Set(std::vector<std::string>& out, const Token& t) {
  SetList(out, t, [](std::string& v, const Token& i) { Set(v, i); });
}

}  // namespace Arvelin::json
