#pragma once

// Helpers of the generated sample records (<Stem>_samples.cpp, library
// messages_testkit). Here rather than in each generated file so that the
// files can share one translation unit (unity build).

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "messages/common/Codec.h"
#include "messages/common/RecordSupport.h"

namespace VORN::NetPacket::Samples {

inline constexpr int kSampleDepth = 3;

template <class T> T SampleScalar(int seed) {
  if constexpr (std::is_same_v<T, bool>) {
    (void)seed;
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(seed) + static_cast<T>(0.5);
  } else {
    return static_cast<T>(seed % 100 + 1);
  }
}

inline std::string SampleText(int seed) { return "t" + std::to_string(seed); }

template <class Table> bool VerifyUnpack(std::span<const uint8_t> bytes) {
  return Decode<Table>(bytes) != nullptr;
}

template <class Table> bool VerifyAgrees(std::span<const uint8_t> bytes) {
  const AlignedBytes aligned(bytes);
  const bool verified = VerifyAligned<Table>(aligned.data(), aligned.size());
  return verified == (UnPackVerified<Table>(aligned.data(), aligned.size()) != nullptr);
}

template <class Table> bool RepackEqual(std::span<const uint8_t> bytes) {
  const auto rec = Decode<Table>(bytes);
  if (!rec) return false;
  const auto again = Decode<Table>(EncodeToVector(*rec));
  // A received -0.0 where the default is 0 comes back as +0.0 (see ZeroSignIgnored).
  const ::VORN::NetPacket::ZeroSignIgnored zeros;
  return again && *again == *rec;
}

template <class Table> std::vector<uint8_t> Repack(std::span<const uint8_t> bytes) {
  const auto rec = Decode<Table>(bytes);
  return rec ? EncodeToVector(*rec) : std::vector<uint8_t>();
}

}  // namespace VORN::NetPacket::Samples
