#include "arena_sim/ArenaDeckReader.h"

#include <brotli/decode.h>

#include <string>

#include "messages/common/ArenaDeckRecords_generated.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"

namespace AiArenaLib {

namespace NP = VORN::NetPacket;

std::vector<uint8_t> DecompressBrotli(std::span<const uint8_t> compressed, size_t maxBytes) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) throw ArenaDeckError("brotli decoder could not be created");
  std::vector<uint8_t> out;
  size_t availIn = compressed.size();
  const uint8_t* nextIn = compressed.data();
  uint8_t chunk[16384];
  for (;;) {
    size_t availOut = sizeof chunk;
    uint8_t* nextOut = chunk;
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &availIn, &nextIn, &availOut, &nextOut, nullptr);
    const size_t produced = sizeof chunk - availOut;
    if (produced > maxBytes - out.size())
      throw ArenaDeckError("brotli stream decodes to more than " + std::to_string(maxBytes) + " bytes");
    out.insert(out.end(), chunk, chunk + produced);
    switch (r) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (availIn != 0) throw ArenaDeckError("bytes follow the end of the brotli stream");
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        throw ArenaDeckError("brotli stream is truncated");
      default:
        throw ArenaDeckError(std::string("brotli stream is invalid: ") +
                             BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

std::shared_ptr<NP::sNetArenaDeckBasicInfoT> ReadDeckBasicInfo(std::span<const uint8_t> bytes) {
  auto r = NP::Decode<NP::sNetArenaDeckBasicInfo>(bytes);
  if (!r) throw ArenaDeckError("deck basic info is not a valid sNetArenaDeckBasicInfo buffer");
  return r;
}

std::shared_ptr<NP::sNetArenaDeckExtInfoT> ReadDeckExtInfo(std::span<const uint8_t> compressed, size_t maxBytes) {
  const std::vector<uint8_t> bytes = DecompressBrotli(compressed, maxBytes);
  auto r = NP::Decode<NP::sNetArenaDeckExtInfo>(bytes);
  if (!r) throw ArenaDeckError("deck ext info is not a valid sNetArenaDeckExtInfo buffer");
  return r;
}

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
