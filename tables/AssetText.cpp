/*
 * Turns a text asset's raw bytes into a string, skipping a leading three-byte mark before the
 * lossy decode.
 */
#include "tables/AssetText.h"

#include "runtime/Utf8.h"

namespace Arvelin {

std::string AssetText(const engine::TextAsset& asset) {
  std::span<const uint8_t> bytes(asset.bytes());
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return runtime::DecodeUtf8Lossy(bytes);
}

}  // namespace Arvelin
