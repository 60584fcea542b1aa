/*
 * Reads the asset manifest from JSON, writes it back, and converts between the bundle keys and
 * version codes used with it. Parse drives a ManifestReader, which fills the manifest as the
 * parser reports each value and throws at the first bad one, so a caller never receives a
 * half-read manifest. ToJson writes the member names that the reader recognises, and the two lists
 * must be kept in step. The free functions at the end work on text alone and share no state.
 */
#include "startup/AssetManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentHash.h"
#include "framework/MyDebug.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace {

using Json = nlohmann::ordered_json;

// Throws out of the parser's callbacks as well. Being noreturn, it lets parse_error end without a
// return value.
[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("asset manifest: " + what); }

// With mayBeEmpty an empty name passes unchecked; otherwise even an empty one goes to
// IsSafeContentName.
void CheckName(const std::string& value, const char* what, const std::string& where, bool mayBeEmpty) {
  if (mayBeEmpty && value.empty()) return;
  if (!engine::IsSafeContentName(value)) Bad(where + ": refused " + what + " " + runtime::QuotedText(value));
}

// The search resumes after the inserted text. Without that step, replacing .bundle with
// _ab12.bundle would find its own output again and never end. An empty search text would match
// everywhere, hence the early return.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

// Empty text does not count as digits, so an empty version code is compared as plain text.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A fresh manifest starts with six-digit zero codes, which CompareVersionCodes can set against
// other six-digit codes without logging an error. Parse does not begin from these values: members
// absent from its text keep the defaults of the type.
AssetManifest AssetManifest::New() {
  AssetManifest m;
  m.AppVersionCode = "000000";
  m.LastestAppVersionCode = "000000";
  return m;
}

namespace {

// A streaming reader: thousands of bundles are read without building a
// document. Values are checked as they come; unknown members are skipped.
class ManifestReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ManifestReader(AssetManifest& m) : m_(m) {}

  bool null() override { return Value(Kind::Null, 0, 0, {}); }
  bool boolean(bool) override { return Value(Kind::Other, 0, 0, {}); }
  bool number_integer(number_integer_t v) override { return Value(Kind::Signed, v, 0, {}); }
  bool number_unsigned(number_unsigned_t v) override { return Value(Kind::Unsigned, 0, v, {}); }
  bool number_float(number_float_t, const string_t&) override { return Value(Kind::Other, 0, 0, {}); }
  bool string(string_t& v) override { return Value(Kind::Text, 0, 0, v); }
  bool binary(binary_t&) override { return Value(Kind::Other, 0, 0, {}); }
  // Depth decides what an object is: 1 is the manifest, 2 under the key BundleInfos is the bundle
  // map, and 3 inside that map is one bundle. For {"BundleInfos": {"ui": {}}} the three calls see
  // depths 1, 2 and 3, and the last takes ui as the bundle key. Other objects go to Shape, to be
  // refused or passed over.
  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 1) return true;
    if (depth_ == 2 && key_ == "BundleInfos") {
      inInfos_ = true;
      return true;
    }
    if (depth_ == 3 && inInfos_) {
      bundleKey_ = key_;
      CheckName(bundleKey_, "bundle key", "bundle " + runtime::QuotedText(bundleKey_), false);
      // Resets the shared record so that nothing carries over from the previous bundle.
      // BuildResultType is emptied as well, so a bundle that lacks it is refused in FinishBundle
      // instead of passing with a default.
      info_ = BundleInfo{};
      info_.BuildResultType.clear();
      info_.AppVersionCode.clear();
      inBundle_ = true;
      return true;
    }
    if (depth_ == 2 && key_ == "BundleInfos") return true;
    return Shape(true);
  }
  // Tests the depth before lowering it, so it still names the object being closed. An unknown
  // object nested in a bundle closes at depth 4 or more and does not finish the bundle early.
  bool end_object() override {
    if (depth_ == 3 && inBundle_) FinishBundle();
    if (depth_ == 2) inInfos_ = false;
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return Shape(false);
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  // Values and containers are reported without their name, so the last key is kept for them.
  // Elements of a list still see the key of the list.
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
    Bad("malformed JSON at byte " + std::to_string(at));
  }

 private:
  enum class Kind { Null, Signed, Unsigned, Text, Other };
  static constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min(), kI32Max = std::numeric_limits<int32_t>::max();

  // Objects and lists in the wrong place: the top must be an object, the
  // bundle map an object of objects; anything inside unknown members is skipped.
  bool Shape(bool object) {
    if (depth_ == 1 && !object) Bad("not a JSON object");
    if (depth_ == 2 && key_ == "BundleInfos") Bad("BundleInfos must be an object");
    if (depth_ == 3 && inInfos_) Bad("bundle " + runtime::QuotedText(key_) + " is not an object");
    // A list or object given for Size is refused, while one under an unrecognised name is skipped
    // with its contents.
    if (depth_ == 4 && inBundle_ && Known(key_)) Bad("bundle " + runtime::QuotedText(bundleKey_) + ": " +
        key_ + " has the wrong type");
    return true;
  }
  // Must name the same members as the bundle branches in Value. One missing here would have a list
  // or object in its place silently ignored.
  static bool Known(const std::string& k) {
    return k == "BuildResultType" || k == "AppVersionCode" || k == "PatchVersion" || k == "FileName" ||
           k == "InternalBundleName" || k == "Hash" || k == "Crc" || k == "Size";
  }
  // Null counts as 0. The parser reports non-negative whole numbers as unsigned, so the upper
  // limit is tested before the cast; a huge value could otherwise turn negative. For PatchVersion,
  // 2147483648 exceeds the limit of 2147483647 and is refused. A Size of -1 arrives as signed and
  // fails the lower limit, and 12.0 arrives as a float and is no whole number here.
  int64_t Whole(Kind kind, int64_t s, uint64_t u, int64_t low, int64_t high, const std::string& where) {
    if (kind == Kind::Null) return 0;
    if (kind == Kind::Unsigned) {
      if (u > static_cast<uint64_t>(high)) Bad(where + ": " + key_ + " out of range");
      s = static_cast<int64_t>(u);
    } else if (kind != Kind::Signed) {
      Bad(where + ": " + key_ + " must be a whole number");
    }
    if (s < low || s > high) Bad(where + ": " + key_ + " out of range");
    return s;
  }
  // Null becomes empty text, so a null Hash is accepted like a missing one, but a null
  // BuildResultType is later refused.
  std::string Text(Kind kind, const std::string& v, const std::string& where) {
    if (kind == Kind::Null) return {};
    if (kind != Kind::Text) Bad(where + ": " + key_ + " must be text");
    return v;
  }
  // Only one of s, u and text carries the value, as told by kind. Depth 1 fills the manifest and
  // depth 3 the current bundle; plain values elsewhere are ignored, except directly in the bundle
  // map, where an entry such as "ui": 5 is an error. A null BundleInfos is accepted and adds no
  // bundles.
  bool Value(Kind kind, int64_t s, uint64_t u, const std::string& text) {
    if (depth_ == 0) Bad("not a JSON object");
    if (depth_ == 1) {
      const std::string where = "manifest";
      if (key_ == "AppVersionCode") m_.AppVersionCode = Text(kind, text, where);
      else if (key_ == "PatchVersion") m_.PatchVersion = static_cast<int32_t>(Whole(kind, s, u, kI32Min, kI32Max, where));
      else if (key_ == "LastestAppVersionCode") m_.LastestAppVersionCode = Text(kind, text, where);
      else if (key_ == "LastestPatchVersion")
        m_.LastestPatchVersion = static_cast<int32_t>(Whole(kind, s, u, kI32Min, kI32Max, where));
      else if (key_ == "BundleInfos" && kind != Kind::Null) Bad("BundleInfos must be an object");
      return true;
    }
    if (depth_ == 2 && inInfos_) Bad("bundle " + runtime::QuotedText(key_) + " is not an object");
    if (depth_ != 3 || !inBundle_) return true;
    const std::string where = "bundle " + runtime::QuotedText(bundleKey_);
    if (key_ == "BuildResultType") info_.BuildResultType = Text(kind, text, where);
    else if (key_ == "AppVersionCode") info_.AppVersionCode = Text(kind, text, where);
    else if (key_ == "PatchVersion") info_.PatchVersion = static_cast<int32_t>(Whole(kind, s, u, kI32Min, kI32Max, where));
    else if (key_ == "FileName") info_.FileName = Text(kind, text, where);
    else if (key_ == "InternalBundleName") info_.InternalBundleName = Text(kind, text, where);
    else if (key_ == "Hash") info_.Hash = Text(kind, text, where);
    else if (key_ == "Crc") info_.Crc = static_cast<uint32_t>(Whole(kind, s, u, 0, 0xFFFFFFFFll, where));
    else if (key_ == "Size") info_.Size = Whole(kind, s, u, 0, std::numeric_limits<int64_t>::max(), where);
    return true;
  }
  // Checks wait for the closing brace because members may come in any order and a missing one
  // shows only then. The comparison of build results is exact, so lower-case new is refused.
  void FinishBundle() {
    inBundle_ = false;
    const std::string where = "bundle " + runtime::QuotedText(bundleKey_);
    BundleInfo& b = info_;
    if (b.BuildResultType != "NONE" && b.BuildResultType != "NEW" && b.BuildResultType != "INTACT" &&
        b.BuildResultType != "MODIFIED") {
      Bad(where + ": unknown build result " + runtime::QuotedText(b.BuildResultType));
    }
    CheckName(b.AppVersionCode, "folder", where, true);
    CheckName(b.FileName, "file name", where, true);
    CheckName(b.InternalBundleName, "bundle name", where, true);
    // An empty hash is allowed; anything else has to parse completely.
    if (!b.Hash.empty() && !engine::Hash128::Parse(b.Hash)) Bad(where + ": Hash must be 32 hexadecimal digits");
    // A repeated member replaces the value where it first stood.
    m_.BundleInfos.Set(bundleKey_, std::move(b));
  }

  // Refers to the manifest owned by Parse, so the reader must not outlive it.
  AssetManifest& m_;
  // Counts open objects and lists alike, so both the start and the end callbacks have to adjust
  // it.
  int depth_ = 0;
  std::string key_;
  std::string bundleKey_;
  BundleInfo info_;
  // True only between the braces of the bundle map; it keeps an object at depth 3 in some other
  // member from being read as a bundle.
  bool inInfos_ = false;
  bool inBundle_ = false;
};

}  // namespace

// The first non-blank character has to be an opening brace; blank text, a list or a leading byte
// order mark is refused. The npos test comes first so that text is never indexed out of range.
AssetManifest AssetManifest::Parse(std::string_view text) {
  AssetManifest m;
  ManifestReader reader(m);
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos || text[text.find_first_not_of(" \t\r\n")] != '{') {
    Bad("not a JSON object");
  }
  // The result can be ignored: the callbacks return true or throw, and a syntax error throws
  // through parse_error.
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  return m;
}

namespace {

// A JSON string as the document writer escapes it; plain text is copied.
void ManifestPutString(std::string& out, std::string_view s) {
  // Bytes from 0x20 up to 0x7F other than the quote and backslash need no escaping. Anything else
  // goes through the library's dump, which turns a"b into "a\"b" and throws on text that is not
  // valid UTF-8.
  const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
  });
  if (!plain) {
    out += Json(std::string(s)).dump();
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

template <class N>
void ManifestPutMember(std::string& out, const char* indent, std::string_view name, N number) {
  out += indent;
  ManifestPutString(out, name);
  out += ": ";
  out += std::to_string(number);
}

// Pass a std::string to reach this overload. A string literal would pick the number template
// above, where std::to_string does not compile.
void ManifestPutMember(std::string& out, const char* indent, std::string_view name, const std::string& text) {
  out += indent;
  ManifestPutString(out, name);
  out += ": ";
  ManifestPutString(out, text);
}

}  // namespace

// Written by hand, in the form of an indented ordered document: a manifest of
// thousands of entries is saved after every patch.
std::string AssetManifest::ToJson() const {
  std::string out;
  // Room for an estimated 320 bytes per bundle, to avoid repeated growth; longer entries still fit
  // because the string grows.
  out.reserve(256 + static_cast<size_t>(BundleInfos.Count()) * 320);
  out += "{\n";
  ManifestPutMember(out, "  ", "AppVersionCode", AppVersionCode);
  out += ",\n";
  ManifestPutMember(out, "  ", "PatchVersion", PatchVersion);
  out += ",\n";
  ManifestPutMember(out, "  ", "LastestAppVersionCode", LastestAppVersionCode);
  out += ",\n";
  ManifestPutMember(out, "  ", "LastestPatchVersion", LastestPatchVersion);
  out += ",\n  \"BundleInfos\": {";
  bool first = true;
  for (const auto& e : BundleInfos) {
    const BundleInfo& b = e.value;
    const char* in = "      ";
    // The comma goes before each entry but the first, so none trails the last one.
    out += first ? "\n    " : ",\n    ";
    ManifestPutString(out, e.key);
    out += ": {\n";
    // A member added here needs its own branch in Value and its name in Known; otherwise it is
    // written but dropped on the next read.
    ManifestPutMember(out, in, "BuildResultType", b.BuildResultType);
    out += ",\n";
    ManifestPutMember(out, in, "AppVersionCode", b.AppVersionCode);
    out += ",\n";
    ManifestPutMember(out, in, "PatchVersion", b.PatchVersion);
    out += ",\n";
    ManifestPutMember(out, in, "FileName", b.FileName);
    out += ",\n";
    ManifestPutMember(out, in, "InternalBundleName", b.InternalBundleName);
    out += ",\n";
    ManifestPutMember(out, in, "Hash", b.Hash);
    out += ",\n";
    ManifestPutMember(out, in, "Crc", b.Crc);
    out += ",\n";
    ManifestPutMember(out, in, "Size", b.Size);
    out += "\n    }";
    first = false;
  }
  // With no bundles the map closes at once as {}, and otherwise on a line of its own.
  out += first ? "}\n}" : "\n  }\n}";
  return out;
}

// Puts the hash before the extension: ui.bundle with hash ab12 gives ui_ab12.bundle. A name
// without .bundle comes back unchanged, without the hash.
std::string ConvertBundleLocationKey(std::string_view bundleFileName_, std::string_view bundleHash_) {
  std::string key(bundleFileName_);
  ReplaceAll(key, ".bundle", "_" + std::string(bundleHash_) + ".bundle");
  return key;
}

// Cuts from the last underscore on, extension included: ui_main_ab12.bundle has the piece
// _ab12.bundle and becomes ui_main. Without an underscore the piece is longer than the key, is
// never found, and the key stays as it was.
std::string ConvertBundleInfoKey(std::string_view bundleLocationKey_) {
  std::string key(bundleLocationKey_);
  const size_t last = key.rfind('_');
  const std::string piece = "_" + (last == std::string::npos ? key : key.substr(last + 1));
  ReplaceAll(key, piece, "");
  return key;
}

// Drops the scheme and extension wherever they occur, then the slashes at both ends:
// /ui/main.bundle becomes ui/main. Inner slashes stay.
std::string BundleInfoKeyOfInternalId(std::string_view internalId) {
  std::string key(internalId);
  ReplaceAll(key, "http://", "");
  ReplaceAll(key, ".bundle", "");
  // When the key consists of that character alone, the search gives npos; the limit to key.size()
  // then erases the whole key.
  auto trimStart = [&](char c) { key.erase(0, std::min(key.find_first_not_of(c), key.size())); };
  auto trimEnd = [&](char c) {
    const size_t at = key.find_last_not_of(c);
    key.erase(at == std::string::npos ? 0 : at + 1);
  };
  trimStart('/');
  trimStart('\\');
  trimEnd('/');
  trimEnd('\\');
  return key;
}

// Returns -1, 0 or 1. For digit codes of equal length text order is number order, so 000100 is
// above 000099. Other pairs are logged but still get an answer: plain text order if either has a
// non-digit, numeric order if only the lengths differ.
int CompareVersionCodes(std::string_view a, std::string_view b) {
  auto ordinal = [&] {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  };
  const bool digits = AllDigits(a) && AllDigits(b);
  if (digits && a.size() == b.size()) return ordinal();
  MyDebug::LogError("[패치시스템] version codes of unlike form compared: " + runtime::QuotedText(a) + " and '" +
                    std::string(b) + "'");
  if (!digits) return ordinal();
  // Leading zeros aside, the longer number is the larger.
  auto strip = [](std::string_view s) {
    const size_t at = s.find_first_not_of('0');
    return at == std::string_view::npos ? std::string_view() : s.substr(at);
  };
  // For 0099 and 100 this leaves 99 and 100, and the shorter is smaller. Codes of zeros alone
  // become empty, so 0 and 000 are equal. Comparing digits as text also avoids overflow on long
  // codes.
  const std::string_view x = strip(a), y = strip(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace VORN
