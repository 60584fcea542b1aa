#pragma once
// What the message tests share: the golden buffers that flatc -b makes at build time from the JSON
// fixtures in tests/fixtures/messages, by "<root type without
// VORN.NetPacket.>.<case>".
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/Codec.h"

namespace VORN::NetPacket::test {

inline std::vector<uint8_t> Golden(const std::string& name) {
  const std::string path = std::string(VORN_BINARY_DIR) + "/fixtures/messages/VORN.NetPacket." + name + ".bin";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden buffer " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decode log's lines while it lives; the default sink again after.
struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    SetDecodeLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() { SetDecodeLogSink({}); }
};

}  // namespace VORN::NetPacket::test
