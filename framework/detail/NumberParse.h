#pragma once
// The runtime's invariant-culture TryParse rules for the number and bool
// texts the framework stores.
#include <cstdint>
#include <string_view>

namespace Arvelin::detail {

// Integer style: surrounding blanks (tab, LF, VT, FF, CR, space), an optional
// sign, decimal digits; false outside [min, max].
bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out);
// Float style: surrounding blanks, optional sign, digits with an optional
// decimal point and exponent, or "Infinity", "-Infinity", "NaN"; with
// allowThousands also "," inside the integral digits. A magnitude beyond the
// double range is no number; one below it reads as zero.
bool ParseFloating(std::string_view text, bool allowThousands, double& out);
// "True" or "False" in any letter case, surrounding blanks allowed.
bool ParseBool(std::string_view text, bool& out);

}  // namespace Arvelin::detail
