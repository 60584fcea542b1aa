/*
 * Gives decoders 8-byte aligned input and a shared place to report what they drop. A view borrows
 * aligned bytes as they are and otherwise copies them into a buffer kept per thread. The log
 * functions each build one line and pass it to a replaceable sink under one mutex, or to stderr
 * when none is set.
 */
#include "messages/common/Codec.h"
#include "messages/common/DecodeCount.h"

#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>

namespace VORN::NetPacket {

AlignedBytes::AlignedBytes(std::span<const uint8_t> bytes) : size_(bytes.size()) {
  if (bytes.empty()) return;
  // Rounded up to whole words: 9 bytes take 2 words, and the 7 bytes past the end stay unset.
  words_ = std::make_unique_for_overwrite<uint64_t[]>((bytes.size() + 7) / 8);
  std::memcpy(words_.get(), bytes.data(), bytes.size());
}

namespace {

struct AlignedScratch {
  std::unique_ptr<uint64_t[]> words;
  size_t capacity = 0;  // bytes
  bool busy = false;
};
thread_local AlignedScratch t_scratch;

}  // namespace

AlignedView::AlignedView(std::span<const uint8_t> bytes) {
  // No copy here, so the caller's bytes must outlive the view.
  if (bytes.empty() || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(uint64_t) == 0) {
    data_ = bytes.data();
    size_ = bytes.size();
    return;
  }
  // Another view on this thread is still reading the scratch buffer; refilling it would change the
  // bytes under that view, so this one makes its own copy.
  if (t_scratch.busy) {
    own_ = AlignedBytes(bytes);
    data_ = own_.data();
    size_ = own_.size();
    return;
  }
  // The buffer only grows, and its old content need not be kept because nobody holds it.
  if (t_scratch.capacity < bytes.size()) {
    const size_t words = (bytes.size() + 7) / 8;
    t_scratch.words = std::make_unique_for_overwrite<uint64_t[]>(words);
    t_scratch.capacity = words * 8;
  }
  std::memcpy(t_scratch.words.get(), bytes.data(), bytes.size());
  // Marked busy only after the allocation, so a throw there leaves the buffer free for the next
  // view.
  t_scratch.busy = true;
  leased_ = true;
  data_ = reinterpret_cast<const uint8_t*>(t_scratch.words.get());
  size_ = bytes.size();
}

AlignedView::~AlignedView() {
  // Clears the flag of the current thread's buffer, so a view must be destroyed on the thread that
  // made it.
  if (leased_) t_scratch.busy = false;
}

namespace {
std::mutex g_sinkMutex;
// Built on first use, so a sink can be set during static initialisation; callers hold g_sinkMutex.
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
  // The sink runs with the mutex held, so lines arrive one at a time; it must not log or set a
  // sink itself, as the mutex is not recursive.
  if (Sink()) {
    Sink()(line);
  } else {
    std::cerr << line << '\n';
  }
}
}  // namespace

namespace {
std::atomic<uint64_t> gDecodeFailures{0};
}

uint64_t DecodeFailureCount() { return gDecodeFailures.load(std::memory_order_relaxed); }

void LogDecodeFailure(std::string_view table, size_t size) {
  // Only this function raises the count; stops, missing fields and skips are logged without it.
  // Relaxed order is enough for a plain total.
  gDecodeFailures.fetch_add(1, std::memory_order_relaxed);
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
