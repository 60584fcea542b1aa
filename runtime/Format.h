#pragma once
// Composite and numeric formatting with the original runtime's invariant
// culture: "{0}", "{1,-5:F2}", "{{", standard formats (D, N, F, G, R, X, E, P,
// C) and custom patterns ("###,##0", "#,##0.##", "0#"). Numbers keep the
// runtime's own digit counts: a float goes through 7 significant digits and a
// double through 15 before any pattern applies (17 and 9 for round-trip), and
// halves round away from zero on those digits.
//
// Enumerations format by member name. A type opts in with a function found by
// argument-dependent lookup, in the enumeration's own namespace:
//     std::string_view EnumName(eMyEnum value);   // empty for an undefined value
// or with a specialisation of the template below:
//     template <> std::string_view runtime::EnumName(VORN::eMyEnum value);
// An undefined value prints its decimal number, as the runtime does.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace runtime {

// Member name of an enumeration value; only specialisations exist.
template <class E>
  requires std::is_enum_v<E>
std::string_view EnumName(E value) = delete;

namespace detail {
template <class T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                        !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                        !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumName(e) } -> std::convertible_to<std::string_view>;
};

// Anything with a `std::string ToString() const` formats through it, like an
// object argument of the runtime (vectors, records in log lines).
template <class T>
concept HasToString = !std::is_arithmetic_v<T> && !std::is_enum_v<T> && requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};
}  // namespace detail

// An argument that views what it is made from: clang rejects one kept past
// the end of the text it was made from (a local made from a temporary).
#if defined(__clang__)
#define VORN_FORMAT_VIEWS [[clang::lifetimebound]]
#else
#define VORN_FORMAT_VIEWS
#endif

// One argument of a composite format. It refers to, but does not own, string
// and object arguments; keep them alive for the call (a temporary in the
// argument list lives long enough).
class FormatArg {
 public:
  enum class Kind : uint8_t { Null, Bool, Char, Int, UInt, Single, Double, String, Enum, Object };

  FormatArg(std::nullptr_t) noexcept : kind_(Kind::Null) {}
  FormatArg(bool v) noexcept : kind_(Kind::Bool) { b_ = v; }
  // A character prints as itself, as the runtime's char does.
  FormatArg(char v) noexcept : kind_(Kind::Char) { c_ = static_cast<unsigned char>(v); }
  FormatArg(char16_t v) noexcept : kind_(Kind::Char) { c_ = v; }
  template <detail::FormatInteger T>
  FormatArg(T v) noexcept : size_(sizeof(T)) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      i_ = static_cast<int64_t>(v);
    } else {
      kind_ = Kind::UInt;
      u_ = static_cast<uint64_t>(v);
    }
  }
  FormatArg(float v) noexcept : kind_(Kind::Single) { f_ = v; }
  FormatArg(double v) noexcept : kind_(Kind::Double) { d_ = v; }
  FormatArg(const char* s) noexcept : kind_(s ? Kind::String : Kind::Null) {
    if (s) s_ = std::string_view(s);
  }
  FormatArg(char* s) noexcept : FormatArg(static_cast<const char*>(s)) {}
  FormatArg(std::string_view s VORN_FORMAT_VIEWS) noexcept : kind_(Kind::String) { s_ = s; }
  FormatArg(const std::string& s VORN_FORMAT_VIEWS) noexcept : kind_(Kind::String) { s_ = s; }
  // A text that may be null.
  FormatArg(const std::optional<std::string>& s VORN_FORMAT_VIEWS) noexcept : kind_(s ? Kind::String : Kind::Null) {
    if (s) s_ = *s;
  }
  template <detail::NamedEnum E>
  FormatArg(E v) noexcept : kind_(Kind::Enum), size_(sizeof(E)) {
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) {
      enum_.value = static_cast<int64_t>(static_cast<U>(v));
    } else {
      enum_.value = static_cast<int64_t>(static_cast<uint64_t>(static_cast<U>(v)));
      enumUnsigned_ = true;
    }
    std::string_view name = EnumName(v);
    enum_.name = name.data();
    enum_.nameSize = static_cast<uint32_t>(name.size());
  }
  template <detail::HasToString T>
  FormatArg(const T& obj VORN_FORMAT_VIEWS) noexcept : kind_(Kind::Object) {
    obj_.ptr = &obj;
    obj_.append = [](const void* p, std::string& out) { out += static_cast<const T*>(p)->ToString(); };
  }
  // Other pointers would silently turn into bool.
  template <class T>
  FormatArg(T*) = delete;

  Kind kind() const noexcept { return kind_; }
  // Width in bytes of an integer or enumeration (for "X" of negative values).
  int size() const noexcept { return size_; }
  bool boolValue() const noexcept { return b_; }
  char16_t charValue() const noexcept { return c_; }
  int64_t intValue() const noexcept { return i_; }
  uint64_t uintValue() const noexcept { return u_; }
  float singleValue() const noexcept { return f_; }
  double doubleValue() const noexcept { return d_; }
  std::string_view stringValue() const noexcept { return s_; }
  int64_t enumValue() const noexcept { return enum_.value; }
  bool enumUnsigned() const noexcept { return enumUnsigned_; }
  // Empty for a value that is not a defined member.
  std::string_view enumName() const noexcept {
    return enum_.name ? std::string_view(enum_.name, enum_.nameSize) : std::string_view();
  }
  void appendObject(std::string& out) const { obj_.append(obj_.ptr, out); }

 private:
  struct EnumData {
    int64_t value;
    const char* name;
    uint32_t nameSize;
  };
  struct ObjectData {
    const void* ptr;
    void (*append)(const void*, std::string&);
  };
  union {
    bool b_;
    char16_t c_;
    int64_t i_;
    uint64_t u_;
    float f_;
    double d_;
    std::string_view s_;
    EnumData enum_;
    ObjectData obj_;
  };
  Kind kind_;
  uint8_t size_ = 0;
  bool enumUnsigned_ = false;
};

// String.Format in the invariant culture. Throws FormatException for a
// malformed format or an index without an argument.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
std::string Format(std::string_view format, std::span<const FormatArg> args);
// Appends to `out` instead; on an exception `out` holds a partial result.
void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

// One value with a format part as a placeholder would use it ("N0", "00",
// "" for the default). Strings, null and bools ignore the format; numbers
// throw FormatException for an invalid standard format.
void AppendValue(std::string& out, const FormatArg& value, std::string_view format = {});

// value.ToString(format) for numbers and bools: ToString(1.5f), ToString(n, "N0").
template <class T>
  requires std::is_arithmetic_v<T>
std::string ToString(T value, std::string_view format = {}) {
  std::string out;
  AppendValue(out, FormatArg(value), format);
  return out;
}

}  // namespace runtime
