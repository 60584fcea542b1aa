/*
 * Copies an asset's bytes into a string, skipping a leading EF BB BF; the remaining bytes are
 * neither checked nor converted.
 */
#include "tables/TextAsset.h"

namespace Arvelin {

std::string TextAsset::text() const {
  size_t start = 0;
  if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) start = 3;
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + start, bytes_.size() - start);
}

}  // namespace Arvelin
