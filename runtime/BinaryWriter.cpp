/*
 * Appends 7-bit encoded integers and length-prefixed strings to the writer's byte vector.
 */
#include "runtime/BinaryWriter.h"

#include <limits>

#include "runtime/Exceptions.h"

namespace runtime {

void BinaryWriter::Write7BitEncodedInt(int32_t v) {
  // Unsigned, so the shift brings in zeros and the loop ends for negative values too.
  uint32_t rest = static_cast<uint32_t>(v);
  while (rest >= 0x80) {
    // The cast keeps the low eight bits: 300 is written as AC 02.
    bytes_.push_back(static_cast<uint8_t>(rest | 0x80));
    rest >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(rest));
}

void BinaryWriter::WriteString(std::string_view text) {
  // Checked before anything is appended, so a refused text leaves the buffer unchanged.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw ArgumentOutOfRangeException("A string of " + std::to_string(text.size()) +
                                      " bytes is longer than a 7-bit encoded length can give");
  }
  Write7BitEncodedInt(static_cast<int32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace runtime
