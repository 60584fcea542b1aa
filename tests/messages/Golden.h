#pragma once
// The golden buffers that flatc -b makes at build time from the JSON
// fixtures in tests/fixtures/messages, by "<root type without
// VORN.NetPacket.>.<case>".
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace VORN::NetPacket::test {

inline std::vector<uint8_t> Golden(const std::string& name) {
  const std::string path = std::string(VORN_BINARY_DIR) + "/fixtures/messages/VORN.NetPacket." + name + ".bin";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden buffer " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace VORN::NetPacket::test
