#pragma once
// Golden buffers that flatc -b made at build time from the JSON fixtures in
// tests/fixtures/messages, and a decode log kept for the test to read.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/Codec.h"

namespace vorn::test {

// `name` is the fixture's name after "VORN.NetPacket.", without ".json".
inline std::vector<uint8_t> GoldenMessage(const std::string& name) {
  const std::string path = std::string(VORN_BINARY_DIR) + "/fixtures/messages/VORN.NetPacket." + name + ".bin";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden buffer " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the decode log's lines while it lives.
struct DecodeLogLines {
  std::vector<std::string> lines;
  DecodeLogLines() {
    VORN::NetPacket::SetDecodeLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~DecodeLogLines() { VORN::NetPacket::SetDecodeLogSink({}); }
  DecodeLogLines(const DecodeLogLines&) = delete;
  DecodeLogLines& operator=(const DecodeLogLines&) = delete;
};

}  // namespace vorn::test
