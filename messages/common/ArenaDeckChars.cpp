/*
 * Lines up the extended records of an arena deck with its basic characters, so that one index
 * serves both lists.
 */
#include "messages/common/ArenaDeckChars.h"

#include <string>

#include "messages/common/Codec.h"

namespace VORN::NetPacket {

std::vector<std::shared_ptr<sNetArenaCharacterExtInfoT>> ExtInfoByPosition(const sNetArenaDeckBasicInfoT& basic,
                                                                           const sNetArenaDeckExtInfoT& ext) {
  const size_t n = basic.Chars.size();
  std::vector<std::shared_ptr<sNetArenaCharacterExtInfoT>> out;
  out.reserve(n);
  // Copies the pointers, so the result shares its records with ext; a null entry in ext stays
  // null.
  for (size_t i = 0; i < n && i < ext.Chars.size(); ++i) out.push_back(ext.Chars[i]);
  if (out.size() < n) {
    LogDecodeSkip("VORN.NetPacket.sNetArenaDeckExtInfo",
                  "Chars lists " + std::to_string(ext.Chars.size()) + " characters, the basic info " +
                      std::to_string(n) + "; the missing ones are empty positions");
    // With 5 basic characters and 3 extended records, positions 3 and 4 become null.
    out.resize(n);
  }
  return out;
}

}  // namespace VORN::NetPacket
