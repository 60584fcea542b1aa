#include "messages/common/Codec.h"

#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>

namespace VORN::NetPacket {

AlignedBytes::AlignedBytes(std::span<const uint8_t> bytes) : size_(bytes.size()) {
  if (bytes.empty()) return;
  words_ = std::make_unique_for_overwrite<uint64_t[]>((bytes.size() + 7) / 8);
  std::memcpy(words_.get(), bytes.data(), bytes.size());
}

namespace {
std::mutex g_sinkMutex;
DecodeLogSink& Sink() {
  static DecodeLogSink sink;
  return sink;
}
}  // namespace

void SetDecodeLogSink(DecodeLogSink sink) {
  std::lock_guard lock(g_sinkMutex);
  Sink() = std::move(sink);
}

namespace {
void WriteLine(const std::string& line) {
  std::lock_guard lock(g_sinkMutex);
  if (Sink()) {
    Sink()(line);
  } else {
    std::cerr << line << '\n';
  }
}
}  // namespace

void LogDecodeFailure(std::string_view table, size_t size) {
  std::string line = "[Decode] ";
  line += table;
  line += ": ";
  line += std::to_string(size);
  line += " bytes failed verification; message dropped";
  WriteLine(line);
}

void LogDecodeStop(std::string_view table, size_t index, size_t count) {
  std::string line = "[Decode] ";
  line += table;
  line += ": element ";
  line += std::to_string(index);
  line += " of ";
  line += std::to_string(count);
  line += " failed verification; it and the rest dropped";
  WriteLine(line);
}

void LogDecodeMissing(std::string_view table, std::string_view field) {
  std::string line = "[Decode] ";
  line += table;
  line += ": ";
  line += field;
  line += " absent; message dropped";
  WriteLine(line);
}

void LogDecodeSkip(std::string_view table, std::string_view what) {
  std::string line = "[Decode] ";
  line += table;
  line += ": ";
  line += what;
  WriteLine(line);
}

}  // namespace VORN::NetPacket
