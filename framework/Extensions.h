#pragma once
// Arvelin::Extensions, value half: null and emptiness tests, text composition
// and guarded formatting, display texts of amounts, stats, levels and counts,
// float tests, date-time and Unix-time conversions, type ancestry and the
// clean-up of engine object names. Operations take the value worked on as
// their first argument. Number texts use the invariant culture (the client
// never sets one). The object-tree and collection half is in
// framework/ExtensionsObjects.h and framework/ExtensionsCollections.h.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/TimeSpan.h"

namespace Arvelin::Extensions {

// The layout of the date texts servers and tables deliver.
inline constexpr const char* DATE_FORMAT_STRING = "yyyy-MM-dd HH:mm:ss";

// --- Null and emptiness -------------------------------------------------
// Plain reference tests: a destroyed engine object is not null here.
template <class T>
bool IsNullNativeObject(const T* ref) {
  return ref == nullptr;
}
template <class T>
bool IsNullNativeObject(const std::shared_ptr<T>& ref) {
  return ref == nullptr;
}
template <class T>
bool IsNullNativeObject(const engine::Ref<T>& ref) {
  return ref.IsNullReference();
}
template <class T>
bool IsNotNullNativeObject(const T& ref) {
  return !Arvelin::Extensions::IsNullNativeObject(ref);
}

// The engine's test: null, or destroyed by the engine.
inline bool IsNullEngineObject(const engine::Object* obj) { return engine::IsNull(obj); }
template <class T>
bool IsNullEngineObject(const engine::Ref<T>& ref) {
  return !ref.IsAlive();
}
template <class T>
bool IsNotNullEngineObject(const T& obj) {
  return !Arvelin::Extensions::IsNullEngineObject(obj);
}

// IsNull picks the engine test for engine objects and the plain test for
// everything else.
template <class T>
bool IsNull(const T* ref) {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    return engine::IsNull(ref);
  } else {
    return ref == nullptr;
  }
}
template <class T>
bool IsNull(const std::shared_ptr<T>& ref) {
  return ref == nullptr;
}
template <class T>
bool IsNull(const engine::Ref<T>& ref) {
  return !ref.IsAlive();
}
template <class T>
bool IsNotNull(const T& ref) {
  return !Arvelin::Extensions::IsNull(ref);
}

// True for null or ""; a text of blanks is not empty.
inline bool IsNullOrEmptyString(const std::optional<std::string>& text) { return !text || text->empty(); }
inline bool IsNullOrEmptyString(const std::string& text) { return text.empty(); }
inline bool IsNullOrEmptyString(std::string_view text) { return text.empty(); }
inline bool IsNullOrEmptyString(const char* text) { return text == nullptr || *text == '\0'; }

// --- Texts and formatting -------------------------------------------------
// The text followed by the value's text; a null value adds nothing and a
// null text counts as empty.
std::string Concat(const std::optional<std::string>& text, const runtime::FormatArg& value);

namespace detail {
template <class... Args>
concept NotArgSpan = (!std::is_convertible_v<const Args&, std::span<const runtime::FormatArg>> && ...);
}  // namespace detail

// The standard composite formatting.
template <class... Args>
  requires detail::NotArgSpan<Args...>
std::string Format(std::string_view format, const Args&... values) {
  return runtime::Format(format, {runtime::FormatArg(values)...});
}
inline std::string Format(std::string_view format, std::span<const runtime::FormatArg> values) {
  return runtime::Format(format, values);
}

// Length of the unbroken run "{0}", "{1}", ... present anywhere in the text.
int FormatCount(std::string_view text);
// False with the text as output for no values; true with the formatted text
// when there are at least FormatCount values; else false with no output.
// Placeholders the count does not see still reach the formatter, whose
// FormatException reaches the caller.
bool TryFormat(std::string_view text, std::optional<std::string>& output, std::span<const runtime::FormatArg> values);
std::string FormatSafe(std::string_view text, std::span<const runtime::FormatArg> values);
template <class... Args>
  requires detail::NotArgSpan<Args...>
std::string FormatSafe(std::string_view text, const Args&... values) {
  const runtime::FormatArg args[] = {runtime::FormatArg(values)..., runtime::FormatArg(nullptr)};
  return FormatSafe(text, std::span<const runtime::FormatArg>(args, sizeof...(Args)));
}
bool IsValidFormat(std::string_view text, std::span<const runtime::FormatArg> values);
bool IsInvalidFormat(std::string_view text, std::span<const runtime::FormatArg> values);

// Every "(Clone)" removed, in one left-to-right pass.
std::string RemoveCloneSuffix(std::string_view text);
// Every occurrence of part removed (ordinal, one pass); an empty part
// changes nothing.
std::string Remove(std::string_view text, std::string_view part);

// A text builder is a std::string.
inline void Clear(std::string& builder) { builder.clear(); }
// Appends in array order; returns the whole text. A null array is an
// ArgumentNullException naming "values".
std::string AppendArray(std::string& builder, const std::vector<std::string>* values);
inline std::string AppendArray(std::string& builder, const std::vector<std::string>& values) {
  return AppendArray(builder, &values);
}
// Puts the texts, in array order, ahead of the content; returns the whole text.
std::string InsertFront(std::string& builder, const std::vector<std::string>* values);
inline std::string InsertFront(std::string& builder, const std::vector<std::string>& values) {
  return InsertFront(builder, &values);
}

// --- Number texts ----------------------------------------------------------
// "###,##0": grouped, no fraction; float and double rounded halves away
// from zero on the runtime's digits.
std::string ToStringMoney(int16_t value);
std::string ToStringMoney(int32_t value);
std::string ToStringMoney(int64_t value);
std::string ToStringMoney(uint64_t value);
std::string ToStringMoney(float value);
std::string ToStringMoney(double value);
// "N0".
std::string ToStringStat(int16_t value);
std::string ToStringStat(uint16_t value);
std::string ToStringStat(int32_t value);
std::string ToStringStat(uint32_t value);
std::string ToStringStat(int64_t value);
std::string ToStringStat(uint64_t value);
std::string ToStringStat(float value);
std::string ToStringStat(double value);
// "LV." and the plain number.
std::string ToStringLevel(int16_t value);
std::string ToStringLevel(int32_t value);
std::string ToStringLevel(int64_t value);
// The count, or the maximum followed by "+" when the count exceeds it.
std::string ToStringItemCount(int32_t count, int32_t max);
std::string ToStringItemCount(int64_t count, int64_t max);
// Rounded halves to even (float), then "N0".
std::string ToStringRound(float value);
// Floored (float), then "N0".
std::string ToStringFloor(float value);

bool IsInfinity(float value);
bool IsPositiveInfinity(float value);
bool IsNegativeInfinity(float value);
bool IsNaN(float value);

// --- Dates and times -------------------------------------------------------
// The runtime's lenient invariant parse of common date and time texts
// ("2024-01-05", "2024/01/05", "01/05/2024", with an optional time
// "17:30[:00[.123]]" after a blank or "T", "AM"/"PM", a trailing "Z"; a time
// alone takes today's date); 0001-01-01 00:00:00 when it reads none.
runtime::DateTime AsDateTime(std::string_view text);
// "yyyy-MM-dd" with an optional " HH:mm:ss", as UTC without any shift;
// FormatException for any other shape.
runtime::DateTime ToDateTimeUtc(std::string_view text);
// ArgumentOutOfRangeException outside years 1-9999.
runtime::DateTime UnixTimeToDateTimeUtc(int64_t seconds);
runtime::DateTime UnixTimeToDateTimeUtc(uint64_t seconds);
// The moment minus now (UTC clock).
runtime::TimeSpan UnixTimeToSubtractNowUtc(int64_t seconds);
runtime::TimeSpan UnixTimeToSubtractNowUtc(double seconds);
// Seconds from the epoch of the same kind, through a double, cut toward zero.
int64_t DateTimeToUnixTime(const runtime::DateTime& value);
// "yyyy-MM-dd HH:mm:ss" of the clock time of a date-time with offset (the
// offset is not shown, so only the clock time is taken).
std::string ToFormat(const runtime::DateTime& clockTime);
// "HH:mm:ss.ffff", invariant.
std::string ToLog(const runtime::DateTime& value);

// --- Types and engine-object names ---------------------------------------
// Whether `second` is `type` or one of its ancestors; false when either is null.
bool IsKindOf(const engine::TypeInfo* type, const engine::TypeInfo* second);
// Renames the object without any "(Clone)"; nothing for a null object.
void RemoveCloneSuffix(engine::Object* obj);

}  // namespace Arvelin::Extensions
