// Arbitrary bytes as one received table: the verifier must reject what it
// cannot read safely, and whatever it accepts must unpack, pack and read
// again to the same record. The walk that verifies while it unpacks must
// take exactly what the verifier takes.
//
// The input's first four bytes pick the table: the one whose name's FNV-1a
// hash is the nearest at or above them (wrapping), so a seed keeps its table
// when tables are added; the rest is the buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"

namespace {

uint32_t NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// The received tables by the hash of their full name.
std::vector<std::pair<uint32_t, const VORN::NetPacket::Samples::TableInfo*>> ReceivedByHash() {
  std::vector<std::pair<uint32_t, const VORN::NetPacket::Samples::TableInfo*>> out;
  for (const auto& t : VORN::NetPacket::Samples::AllTables()) {
    if (t.received) out.emplace_back(NameHash(t.fullName), &t);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto tables = [] {
    VORN::NetPacket::SetDecodeLogSink([](std::string_view) {});
    return ReceivedByHash();
  }();
  if (tables.empty()) __builtin_trap();
  if (size < 4) return 0;
  const uint32_t key = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                       static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  auto it = std::lower_bound(tables.begin(), tables.end(), key,
                             [](const auto& entry, uint32_t k) { return entry.first < k; });
  if (it == tables.end()) it = tables.begin();
  const auto& t = *it->second;
  const std::span<const uint8_t> bytes(data + 4, size - 4);
  if (!t.verifyAgrees(bytes)) __builtin_trap();
  if (t.verifyUnpack(bytes) && !t.repackEqual(bytes)) __builtin_trap();
  return 0;
}
