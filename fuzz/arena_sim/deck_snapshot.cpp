// The arena server's deck snapshots: the input as a stored battle, as a
// whole snapshot record, as its basic buffer and as its Brotli ext stream
// (beside a valid other half). Anything unreadable is refused with ArenaDeckError, never a crash;
// whatever is accepted builds both sides' families.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <brotli/encode.h>

#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaDeckReader.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"

namespace {

namespace NP = VORN::NetPacket;

struct Valid {
  std::vector<uint8_t> basic, ext;
};

// Builds one well-formed deck on first use and keeps it for later inputs: a basic half and a
// Brotli-packed ext half. Either one can then stand beside fuzzed bytes, so that a refusal stems
// from the fuzzed half.
const Valid& ValidHalves() {
  static const Valid v = [] {
    NP::sNetArenaDeckBasicInfoT b;
    b.FormationIndex = 100;
    b.FormationLevel = 1;
    auto c = std::make_shared<NP::sNetArenaCharacterBasicInfoT>();
    c->Uid = 1;
    c->Idx = 1001;
    c->Level = 10;
    b.Chars = {c};
    NP::sNetArenaDeckExtInfoT x;
    auto e = std::make_shared<NP::sNetArenaCharacterExtInfoT>();
    // The same Uid as in the basic half, so both halves describe one character.
    e->Uid = 1;
    e->StanceIdx = 2001;
    e->Stats = std::vector<float>(62, 1.0f);
    x.Chars = {e};
    const auto raw = NP::EncodeToVector(x);
    // Goes into the compressor as the buffer's capacity and comes back as the packed length, hence
    // the resize afterwards.
    size_t size = BrotliEncoderMaxCompressedSize(raw.size());
    std::vector<uint8_t> packed(size);
    BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size, packed.data());
    packed.resize(size);
    return Valid{NP::EncodeToVector(b), packed};
  }();
  return v;
}

// Uses the deck for both sides. ArenaDeckError is an accepted answer; another exception escapes
// and ends the run as a failure, as does the trap on a family of more than 65,536 characters.
void Build(std::shared_ptr<NP::sNetWebArenaDeckInfoT> deck) {
  try {
    const AiArenaLib::ArenaBattleInputs in({deck}, {deck}, 1, 1);
    for (const auto& f : in.AwayFamilies)
      if (f.Characters.size() > 64 * 1024) __builtin_trap();
  } catch (const AiArenaLib::ArenaDeckError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    // Malformed input is the normal case here, so decode messages are dropped.
    NP::SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  // The same bytes are tried in four roles in turn; a refusal in one does not stop the next.
  if (auto history = NP::Decode<NP::sNetArenaHistory>(bytes)) {
    try {
      AiArenaLib::ArenaBattleInputs::FromHistory(*history, 1);
    } catch (const AiArenaLib::ArenaDeckError&) {
    }
  }
  if (auto whole = NP::Decode<NP::sNetWebArenaDeckInfo>(bytes)) Build(whole);
  // Here the bytes bypass the outer record's decoding and stand directly as the basic half.
  auto asBasic = std::make_shared<NP::sNetWebArenaDeckInfoT>();
  asBasic->DeckBasicInfo = std::vector<uint8_t>(bytes.begin(), bytes.end());
  asBasic->DeckExtInfoCompress = ValidHalves().ext;
  Build(asBasic);
  // The reverse pairing: a valid basic half with the bytes as the compressed ext stream.
  auto asExt = std::make_shared<NP::sNetWebArenaDeckInfoT>();
  asExt->DeckBasicInfo = ValidHalves().basic;
  asExt->DeckExtInfoCompress = std::vector<uint8_t>(bytes.begin(), bytes.end());
  Build(asExt);
  return 0;
}
