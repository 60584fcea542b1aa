#include "messages/common/ItemJson.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "framework/JsonCore.h"
#include "framework/detail/NumberParse.h"
#include "messages/common/Codec.h"
#include "runtime/Numbers.h"

namespace VORN::NetPacket {

namespace json = Arvelin::json;
using Kind = json::Token::Kind;

namespace {

constexpr std::string_view kItemJsonTable = "VORN.NetPacket.ItemJson";

class NotOfTheForm : public std::exception {
 public:
  explicit NotOfTheForm(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// A double as the runtime prints it by default (15 significant digits),
// when that text is a plain whole number; nullopt when it is not.
std::optional<int64_t> WholeAtFifteenDigits(double d) {
  if (!(d == d) || d - d != 0) return std::nullopt;  // NaN or infinite
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", d);
  const std::string s = buf;
  const size_t e = s.find('e');
  const int exponent = std::stoi(s.substr(e + 1));
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  if (digits.find_first_not_of('0') == std::string::npos) return 0;
  if (exponent < 0 || exponent >= 15) return std::nullopt;  // a fraction, or printed with an exponent
  if (digits.find_first_not_of('0', static_cast<size_t>(exponent) + 1) != std::string::npos) return std::nullopt;
  int64_t whole = 0;
  for (int i = 0; i <= exponent; ++i) whole = whole * 10 + (digits[static_cast<size_t>(i)] - '0');
  return s[0] == '-' ? -whole : whole;
}

// The member read as the runtime's integer parse of its text.
int64_t IntegerOf(const json::Token& t, int64_t min, int64_t max, const char* name) {
  int64_t v = 0;
  bool ok = false;
  switch (t.kind) {
    case Kind::Integer:
      ok = !t.isUnsigned && t.integer >= min && t.integer <= max;
      v = t.integer;
      break;
    case Kind::Float:
      if (const auto w = WholeAtFifteenDigits(t.number); w && *w >= min && *w <= max) {
        ok = true;
        v = *w;
      }
      break;
    case Kind::String:
      ok = Arvelin::detail::ParseInteger(t.text, min, max, v);
      break;
    default:
      break;  // booleans, null, big integers, arrays and objects never read as a number here
  }
  if (!ok) throw NotOfTheForm(std::string("\"") + name + "\" is not a whole number in range");
  return v;
}

// Members are matched by exact name; of two with one name the later holds.
const json::Token* Member(const json::Token& object, std::string_view name) {
  for (size_t i = object.keys.size(); i-- > 0;)
    if (object.keys[i] == name) return &object.items[i];
  return nullptr;
}

json::Token ParseText(std::string_view text) {
  if (text.size() > kMaxItemJsonBytes) throw NotOfTheForm(std::to_string(text.size()) + " bytes, too long");
  return json::ParseDocument(text);
}

// An array member, or a string holding an array's text.
json::Token ArrayOf(const json::Token& member, const char* name) {
  if (member.kind == Kind::Array) return member;
  if (member.kind == Kind::String) {
    json::Token inner = ParseText(member.text);
    if (inner.kind == Kind::Array) return inner;
  }
  throw NotOfTheForm(std::string("\"") + name + "\" is not an array");
}

template <typename Each>
void ForEachLine(const json::Token& root, const char* name, Each&& each) {
  const json::Token* member = Member(root, name);
  if (!member) return;
  const json::Token lines = ArrayOf(*member, name);
  for (const json::Token& line : lines.items) {
    if (line.kind != Kind::Object) throw NotOfTheForm(std::string("a line of \"") + name + "\" is not an object");
    const json::Token* type = Member(line, "type");
    const json::Token* value = Member(line, "value");
    if (!type || !value) throw NotOfTheForm(std::string("a line of \"") + name + "\" lacks \"type\" or \"value\"");
    each(static_cast<eNetAbilityType>(IntegerOf(*type, INT16_MIN, INT16_MAX, "type")),
         static_cast<int32_t>(IntegerOf(*value, INT32_MIN, INT32_MAX, "value")));
  }
}

// The whole text as an object; nullopt for an absent or empty text.
std::optional<json::Token> Root(std::string_view text) {
  if (text.empty()) return std::nullopt;
  json::Token root = ParseText(text);
  if (root.kind != Kind::Object) throw NotOfTheForm("not a JSON object");
  return root;
}

// A text not of the form gives what an empty text gives, with a log line.
template <typename Read>
auto Guarded(std::string_view text, const char* form, Read&& read) -> decltype(read(text)) {
  try {
    return read(text);
  } catch (const std::exception& e) {
    LogDecodeSkip(kItemJsonTable, std::string(form) + ": " + e.what() + "; no ability lines");
    return read(std::string_view{});
  }
}

}  // namespace

std::vector<ItemJsonAbility> ReadItemJsonEnchantSums(std::string_view itemJson) {
  return Guarded(itemJson, "row", [](std::string_view text) {
    std::vector<ItemJsonAbility> sums;
    const auto root = Root(text);
    if (!root) return sums;
    ForEachLine(*root, "enchants", [&](eNetAbilityType type, int32_t value) {
      for (auto& s : sums) {
        if (s.type == type) {
          s.value = runtime::WrapAdd(s.value, value);
          return;
        }
      }
      sums.push_back({type, value});
    });
    return sums;
  });
}

ItemJsonAbilities ReadItemJsonAbilities(std::string_view itemJson) {
  return Guarded(itemJson, "withdrawn item", [](std::string_view text) {
    ItemJsonAbilities out;
    out.EnchantAbility.AssignEmpty();
    out.MinorAbility.AssignEmpty();
    const auto root = Root(text);
    if (!root) return out;
    auto into = [](NetList<std::shared_ptr<sNetItemAbilityT>>& list) {
      return [&list](eNetAbilityType type, int32_t value) {
        for (auto& a : list) {
          if (a->Type == type) {
            a->Value = value;
            return;
          }
        }
        auto a = std::make_shared<sNetItemAbilityT>();
        a->Type = type;
        a->Value = value;
        list.push_back(std::move(a));
      };
    };
    ForEachLine(*root, "enchants", into(out.EnchantAbility));
    ForEachLine(*root, "minors", into(out.MinorAbility));
    return out;
  });
}

}  // namespace VORN::NetPacket
