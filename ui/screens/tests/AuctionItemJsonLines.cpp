/*
 * Turns an item's JSON text into the log lines of the auction test panel, or into one message
 * saying why it can't. Size and nesting are checked before the text is parsed, and only then are
 * the known keys read in a fixed order. Whole, WholeOf and Pairs throw a Fault on a bad value;
 * AuctionItemJsonLines catches it and returns its message, so a caller gets all the lines or none.
 */
#include "ui/screens/tests/AuctionItemJsonLines.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/JsonNesting.h"

namespace VORN::Tool {

const std::string_view kAuctionItemJsonSample = R"({"idx":4010119002,"refine":1,"refines":[{"type":21,"value":1}]})";

namespace {

using Json = nlohmann::json;

// An item's text is a few hundred bytes; a listing's rows each carry one.
constexpr size_t kMaxItemJsonBytes = 64 * 1024;
// An object of arrays of objects.
constexpr int kMaxNesting = 4;

struct Fault {
  std::string what;
};

// A whole number within [lo, hi], as its decimal text.
std::string Whole(const Json& v, const char* key, long double lo, long double hi) {
  if (!v.is_number_integer()) throw Fault{std::string("\"") + key + "\" is not a whole number"};
  // nlohmann::json parses a non-negative whole number as unsigned and a negative one as signed, so
  // this branch needs no check against lo as long as lo is zero or below. A number such as 1.0 is
  // a float and is refused above.
  if (v.is_number_unsigned()) {
    if (static_cast<long double>(v.get<uint64_t>()) > hi) throw Fault{std::string("\"") + key + "\" is out of range"};
    return std::to_string(v.get<uint64_t>());
  }
  const int64_t n = v.get<int64_t>();
  if (static_cast<long double>(n) < lo || static_cast<long double>(n) > hi)
    throw Fault{std::string("\"") + key + "\" is out of range"};
  return std::to_string(n);
}

// T sets only the range: uint8_t takes 0 to 255, so a refine of 256 is a Fault. The key must be
// present, since at() would otherwise throw an exception of the library, which
// AuctionItemJsonLines does not catch.
template <class T>
std::string WholeOf(const Json& object, const char* key) {
  return Whole(object.at(key), key, static_cast<long double>(std::numeric_limits<T>::min()),
               static_cast<long double>(std::numeric_limits<T>::max()));
}

// Each {"type", "value"} element of an array key, formatted.
void Pairs(const Json& object, const char* key, const char* form, std::vector<std::string>& lines) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_array()) throw Fault{std::string("\"") + key + "\" is not an array"};
  for (const Json& e : *it) {
    if (!e.is_object() || !e.contains("type") || !e.contains("value"))
      throw Fault{std::string("an element of \"") + key + "\" is not {\"type\", \"value\"}"};
    const std::string type = WholeOf<int32_t>(e, "type");
    const std::string value = WholeOf<int32_t>(e, "value");
    // For type 21 and value 1 the form "type" gives "type:21,value:1"; any other form gives "21 -
    // 1".
    lines.push_back(std::string(form) == "type" ? "type:" + type + ",value:" + value : type + " - " + value);
  }
}

}  // namespace

std::variant<std::vector<std::string>, std::string> AuctionItemJsonLines(std::string_view json) {
  if (json.size() > kMaxItemJsonBytes) return "the item text is longer than " + std::to_string(kMaxItemJsonBytes) + " bytes";
  if (!runtime::JsonNestingWithin(json, kMaxNesting)) return std::string("the item text nests too deep");
  // The false turns exceptions off: broken JSON comes back as a discarded value, which the next
  // line tests.
  const Json object = Json::parse(json, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return std::string("the item text is not a JSON object");
  std::vector<std::string> lines;
  try {
    if (object.contains("uid")) lines.push_back("itemUid:" + WholeOf<uint64_t>(object, "uid"));
    if (object.contains("idx")) lines.push_back("itemIdx:" + WholeOf<int64_t>(object, "idx"));
    if (object.contains("stack")) lines.push_back("stack:" + WholeOf<int32_t>(object, "stack"));
    if (object.contains("expiredTime")) {
      // operator[] on a const object needs the key to be there, so contains has to come first.
      if (!object["expiredTime"].is_string()) throw Fault{"\"expiredTime\" is not a text"};
      lines.push_back("expiredTime:" + object["expiredTime"].get<std::string>());
    }
    if (object.contains("lock")) {
      if (!object["lock"].is_boolean()) throw Fault{"\"lock\" is not true or false"};
      lines.push_back(std::string("lock:") + (object["lock"].get<bool>() ? "True" : "False"));
    }
    if (object.contains("refine")) lines.push_back("refine:" + WholeOf<uint8_t>(object, "refine"));
    Pairs(object, "minos", "pair", lines);
    Pairs(object, "refines", "pair", lines);
    Pairs(object, "enhances", "type", lines);
  } catch (const Fault& f) {
    return f.what;
  }
  return lines;
}

}  // namespace VORN::Tool
