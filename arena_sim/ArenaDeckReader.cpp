/*
 * Decodes arena message buffers into records and turns a failed decode into an ArenaDeckError, so
 * callers can use the result without a null check. ReadArenaDeck combines the two halves of a
 * snapshot: the basic info is decoded directly, the extended info is decompressed first.
 */
#include "arena_sim/ArenaDeckReader.h"

#include <string>

#include "messages/common/ArenaDeckRecords_generated.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"

namespace AiArenaLib {

namespace NP = VORN::NetPacket;

std::shared_ptr<NP::sNetArenaDeckBasicInfoT> ReadDeckBasicInfo(std::span<const uint8_t> bytes) {
  auto r = NP::Decode<NP::sNetArenaDeckBasicInfo>(bytes);
  if (!r) throw ArenaDeckError("deck basic info is not a valid sNetArenaDeckBasicInfo buffer");
  return r;
}

std::shared_ptr<NP::sNetArenaDeckExtInfoT> ReadDeckExtInfo(std::span<const uint8_t> compressed, size_t maxBytes) {
  // The size cap applies while decompressing, before Decode sees the bytes; a stream that exceeds
  // it throws from here.
  const std::vector<uint8_t> bytes = DecompressBrotli(compressed, maxBytes);
  auto r = NP::Decode<NP::sNetArenaDeckExtInfo>(bytes);
  if (!r) throw ArenaDeckError("deck ext info is not a valid sNetArenaDeckExtInfo buffer");
  return r;
}

// Both pointers are set on return, which BuildFamily relies on when it dereferences them.
ArenaDeckSnapshot ReadArenaDeck(const NP::sNetWebArenaDeckInfoT& deck, size_t maxExtBytes) {
  ArenaDeckSnapshot s;
  s.Basic = ReadDeckBasicInfo(deck.DeckBasicInfo.Items());
  s.Ext = ReadDeckExtInfo(deck.DeckExtInfoCompress.Items(), maxExtBytes);
  return s;
}

std::shared_ptr<NP::sNetWebArenaDeckInfoT> ReadWebArenaDeckInfo(std::span<const uint8_t> bytes) {
  auto r = NP::Decode<NP::sNetWebArenaDeckInfo>(bytes);
  if (!r) throw ArenaDeckError("not a valid sNetWebArenaDeckInfo buffer");
  return r;
}

std::shared_ptr<NP::sNetArenaHistoryT> ReadArenaHistory(std::span<const uint8_t> bytes) {
  auto r = NP::Decode<NP::sNetArenaHistory>(bytes);
  if (!r) throw ArenaDeckError("not a valid sNetArenaHistory buffer");
  return r;
}

}  // namespace AiArenaLib
