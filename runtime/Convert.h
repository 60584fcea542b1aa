#pragma once
// System.Convert between a stored value (NrbfValue) and the primitive types:
// range-checked number conversions (OverflowException), floats to integers
// rounded half to even, booleans as 1 and 0, text parsed in the invariant
// culture (FormatException), null as 0, false or the empty text, and
// InvalidCastException where the runtime has no conversion (a char to a
// boolean or a float).
#include <cstdint>
#include <string>

#include "runtime/Exceptions.h"
#include "runtime/Nrbf.h"

namespace runtime {

class InvalidCastException : public Exception {
 public:
  explicit InvalidCastException(const std::string& message = "Specified cast is not valid.") : Exception(message) {}
};

bool ToBoolean(const NrbfValue& value);
int8_t ToSByte(const NrbfValue& value);
uint8_t ToByte(const NrbfValue& value);
int16_t ToInt16(const NrbfValue& value);
uint16_t ToUInt16(const NrbfValue& value);
int32_t ToInt32(const NrbfValue& value);
uint32_t ToUInt32(const NrbfValue& value);
int64_t ToInt64(const NrbfValue& value);
uint64_t ToUInt64(const NrbfValue& value);
float ToSingle(const NrbfValue& value);
double ToDouble(const NrbfValue& value);
// The value's invariant text: "True", "1.5", "1E+20"; a char as itself.
std::string ToText(const NrbfValue& value);

// The runtime's parsers in the invariant culture. Integers: blanks around, an
// optional sign, decimal digits. Floats: also a decimal point, group commas
// in the integer part, an exponent, "Infinity", "-Infinity" and "NaN"; a
// Single beyond its range is an OverflowException. Booleans: "true" or
// "false" in any letter case, blanks around.
int64_t ParseInt64(const std::string& text);
uint64_t ParseUInt64(const std::string& text);
double ParseDouble(const std::string& text);
float ParseSingle(const std::string& text);
bool ParseBoolean(const std::string& text);

}  // namespace runtime
