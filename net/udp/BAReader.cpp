/*
 * Single values and counted blocks are checked against the bytes left at offset_ before the
 * position moves, so a short one can be retried from the same place. Counted reads look at their
 * count through PeekCount first, so that count and contents are checked as one. IsValid reflects
 * only the latest check, so a caller has to test it before the next read overwrites it.
 */
#include "net/udp/BAReader.h"

#include <bit>

void BAReader::SetBuffer(std::span<const uint8_t> bytes, int32_t offset) {
  memory_ = bytes;
  span_ = bytes;
  offset_ = offset < 0 ? 0 : offset;
  IsValid = true;
}

// The 64-bit arithmetic keeps sums such as 4 + count from overflowing near the 32-bit limit. An
// offset past the end makes remain negative, so even a size of 0 fails.
bool BAReader::IsSizeValid(int64_t size) {
  const int64_t remain = static_cast<int64_t>(span_.size()) - offset_;
  IsValid = size >= 0 && remain >= size;
  return IsValid;
}

float BAReader::ReadFloat() { return std::bit_cast<float>(Read<uint32_t>()); }
double BAReader::ReadDouble() { return std::bit_cast<double>(Read<uint64_t>()); }

// The result -1 stands both for too few bytes and for a stored count of FF FF FF FF; callers treat
// any negative value as a failed read.
int64_t BAReader::PeekCount() {
  if (!IsSizeValid(4)) return -1;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(span_[offset_ + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

std::optional<std::vector<float>> BAReader::ReadFloats() {
  auto raw = ReadArray<uint32_t, uint32_t>();
  if (!raw) return std::nullopt;
  std::vector<float> out;
  out.reserve(raw->size());
  for (uint32_t v : *raw) out.push_back(std::bit_cast<float>(v));
  return out;
}

std::optional<std::vector<uint8_t>> BAReader::ReadBytes() { return ReadArray<uint8_t, uint8_t>(); }

std::span<const uint8_t> BAReader::ReadBytesMemory() {
  const int64_t count = PeekCount();
  // A negative count passes PeekCount's own size check, so IsValid has to be cleared by hand here.
  // With a count of 3 the check covers 7 bytes, the slice starts 4 past offset_, and offset_ moves
  // on by 7.
  if (count < 0 || !IsSizeValid(4 + count)) {
    IsValid = false;
    return {};
  }
  const auto slice = memory_.subspan(static_cast<size_t>(offset_) + 4, static_cast<size_t>(count));
  offset_ += 4 + static_cast<int32_t>(count);
  return slice;
}

std::optional<std::vector<uint8_t>> BAReader::ReadBytes(int32_t length) {
  if (length < 0 || !IsSizeValid(length)) {
    IsValid = false;
    return std::nullopt;
  }
  std::vector<uint8_t> out(span_.begin() + offset_, span_.begin() + offset_ + length);
  offset_ += length;
  return out;
}

std::optional<std::u16string> BAReader::ReadChars(int32_t length) {
  if (length < 0 || !IsSizeValid(int64_t{length} * 2)) {
    IsValid = false;
    return std::nullopt;
  }
  std::u16string out;
  out.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) out.push_back(static_cast<char16_t>(Read<uint16_t>()));
  return out;
}

std::string BAReader::ReadString() {
  const int64_t count = PeekCount();
  if (count < 0 || !IsSizeValid(4 + count)) {
    IsValid = false;
    return {};
  }
  offset_ += 4;
  std::string out(reinterpret_cast<const char*>(span_.data()) + offset_, static_cast<size_t>(count));
  offset_ += static_cast<int32_t>(count);
  return out;
}

std::string BAReader::ReadString(int32_t length) {
  if (length < 0 || !IsSizeValid(length)) {
    IsValid = false;
    return {};
  }
  std::string out(reinterpret_cast<const char*>(span_.data()) + offset_, static_cast<size_t>(length));
  offset_ += length;
  return out;
}

std::vector<std::string> BAReader::ReadStrings() {
  const uint16_t count = ReadUshort();
  std::vector<std::string> out;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t n = ReadUshort();
    // IsValid is tested first because a failed ReadUshort returns 0, and IsSizeValid(0) could then
    // set the flag true again.
    if (!IsValid || !IsSizeValid(n)) {
      out.emplace_back();
      continue;
    }
    out.emplace_back(reinterpret_cast<const char*>(span_.data()) + offset_, n);
    offset_ += n;
  }
  return out;
}

runtime::DateTime BAReader::ReadDateTime() {
  if (!IsSizeValid(8)) return runtime::DateTime::MinValue();
  const int64_t ticks = ReadLong();
  // The 8 bytes are already consumed here, so out-of-range ticks give the minimum while IsValid
  // stays true.
  if (ticks <= 0 || ticks > runtime::DateTime::MaxValue().Ticks()) return runtime::DateTime::MinValue();
  return runtime::DateTime(ticks);
}

int64_t BAReader::ReadEnum() {
  if (!IsSizeValid(1)) return 0;
  const uint8_t size = span_[offset_];
  const int64_t need = size == 2 ? 2 : size == 4 ? 4 : size == 8 ? 8 : 1;
  // The size byte and its value together, or nothing.
  if (!IsSizeValid(1 + need)) return 0;
  ++offset_;
  // Bytes 02 FF FF give -1, while 03 C8 falls to the default and gives 200.
  switch (size) {
    case 2: return ReadShort();
    case 4: return ReadInt();
    case 8: return ReadLong();
    default: return ReadByte();
  }
}
