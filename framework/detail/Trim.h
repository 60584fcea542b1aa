#pragma once
// The runtime's String.Trim family on UTF-8: removes the Unicode white-space
// characters (ASCII blanks and controls 9-13, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000), the set Mono
// lists in tests/fixtures/reference/text/trim_spaces.txt.
#include <string_view>

namespace Arvelin::detail {

std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
inline std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

}  // namespace Arvelin::detail
