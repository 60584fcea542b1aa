#pragma once
// Text is UTF-8 inside; the original runtime measured, indexed and cut text in
// UTF-16 code units. These helpers give its results on UTF-8: a cut through a
// surrogate pair leaves a lone surrogate, which becomes U+FFFD in UTF-8.
// Inputs are valid UTF-8 (outside bytes go through DecodeUtf8Lossy first).
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

std::u16string Utf8ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Length in UTF-16 code units (a character above U+FFFF counts 2).
size_t Utf16Length(std::string_view utf8);
// The code unit at `index` (a surrogate half for characters above U+FFFF);
// throws ArgumentOutOfRangeException past the end.
char16_t Utf16At(std::string_view utf8, size_t index);
// Substring(start) and Substring(start, length) in code units; throw
// ArgumentOutOfRangeException when the range leaves the text.
std::string Utf16Substring(std::string_view utf8, size_t start);
std::string Utf16Substring(std::string_view utf8, size_t start, size_t length);
// The first `maxLength` code units, or the whole text when it is shorter.
std::string Utf16Truncate(std::string_view utf8, size_t maxLength);

// ToLowerInvariant / ToUpperInvariant: one-to-one mapping of code units, so the
// UTF-16 length never changes.
std::string ToLowerInvariant(std::string_view utf8);
std::string ToUpperInvariant(std::string_view utf8);

// String.CompareOrdinal: the difference of the first differing UTF-16 code
// units, else of the lengths; against an empty text, the other's first unit.
int CompareOrdinal(std::string_view a, std::string_view b);

}  // namespace runtime
