// The nested buffers of the arena records: streams from an outside Brotli
// producer read alike, and every way a buffer can be spoilt is refused.
#include "messages/common/NestedBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/common/ArenaDeckRecords_records.h"
#include "tests/support/Fixtures.h"

namespace VORN::NetPacket {
namespace {

std::vector<uint8_t> FixtureBytes(const std::string& fixture) {
  const std::string s = vorn::test::ReadFixture(fixture);
  return {s.begin(), s.end()};
}

// Silences the decode log for a scope, also when an exception leaves it early. The destructor sets
// an empty sink and does not restore a previous one, so it must not be nested inside another
// sink's scope.
struct QuietNestedDecodeLog {
  QuietNestedDecodeLog() { SetDecodeLogSink([](std::string_view) {}); }
  ~QuietNestedDecodeLog() { SetDecodeLogSink({}); }
};

TEST(NestedBuffer, OutsideStreamsOfEveryQualityAndWindowReadAlike) {
  const auto plain = ReadNestedBuffer<sNetArenaDeckExtInfo>(FixtureBytes("arena/decks/duel_home_ext.bin"));
  // Without this check two empty records could compare equal and the nine comparisons below would
  // prove little.
  ASSERT_FALSE(plain->Chars.empty());
  // Qualities 0 and 11 and windows 10 and 24 are the ends of Brotli's usual ranges, each with one
  // value between, as in ext.q5.w16.br.
  for (const char* q : {"0", "5", "11"}) {
    for (const char* w : {"10", "16", "24"}) {
      const std::string name = std::string("messages/nested/ext.q") + q + ".w" + w + ".br";
      SCOPED_TRACE(name);
      const auto ext = ReadCompressedNestedBuffer<sNetArenaDeckExtInfo>(FixtureBytes(name));
      EXPECT_TRUE(*ext == *plain);
    }
  }
}

TEST(NestedBuffer, SpoiltBuffersAreRefused) {
  QuietNestedDecodeLog quiet;
  const auto stream = FixtureBytes("messages/nested/ext.q11.w24.br");
  const auto plain = FixtureBytes("arena/decks/duel_home_ext.bin");
  auto cut = stream;
  cut.resize(cut.size() / 2);
  auto trailing = stream;
  trailing.push_back(0);
  auto flipped = stream;
  flipped[flipped.size() / 2] ^= 0xff;
  auto truncatedPlain = plain;
  truncatedPlain.resize(plain.size() - 9);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool compressed;
    const char* message;
  };
  // Each message is a fragment to be found in the exception text. An empty one is found in any
  // text, so the damaged stream is held only to the exception type. The 1 GiB case must stop at a
  // cap 1024 times smaller.
  const Case cases[] = {
      {"empty stream", {}, true, "truncated"},
      {"cut stream", cut, true, "truncated"},
      {"bytes after the stream", trailing, true, "follow"},
      {"damaged stream", flipped, true, ""},
      {"plain buffer where a stream belongs", plain, true, "brotli"},
      {"empty buffer", {}, false, "not a valid buffer"},
      {"truncated buffer", truncatedPlain, false, "not a valid buffer"},
      {"stream where a plain buffer belongs", stream, false, "not a valid buffer"},
      {"1 GiB of zeros", FixtureBytes("messages/nested/bomb.br"), true, "more than 1048576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      if (c.compressed) {
        ReadCompressedNestedBuffer<sNetArenaDeckExtInfo>(c.bytes);
      } else {
        ReadNestedBuffer<sNetArenaDeckExtInfo>(c.bytes);
      }
      // Reached only when nothing was thrown. It is non-fatal, so the remaining cases still run;
      // an exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const NestedBufferError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Compressed is a whole buffer despite its name: a Brotli stream there is
// refused, the plain buffer read.
TEST(NestedBuffer, StoredBattleAndRoundReportRoundTrip) {
  sNetArenaHistoryT history;
  history.RandomSeed = 42;
  history.VsFamilyName = "Rival";
  history.UserDeckInfo.AssignEmpty();  // unpacking makes every list
  history.VsUserDeckInfo.AssignEmpty();
  sNetArenaRoundInfoT round;
  round.Round = 2;
  round.IsWin = true;
  auto report = std::make_shared<sNetArenaBattleReportT>();
  report->TeamType = 2;
  report->DamagePoint = 2147483647;
  round.ReportInfo = {report};
  auto roundEntry = std::make_shared<sNetWebArenaRoundInfoT>();
  // Two layers: the round is compressed into its entry, then the history holding it is written
  // plain. Reading peels them in reverse, ReadNestedBuffer first, then ReadCompressedNestedBuffer
  // on the entry.
  roundEntry->ReportInfoCompress = WriteNestedBuffer(round, true, 5);
  history.RoundInfo = {roundEntry};

  sNetArenaCompressT stored;
  stored.Compressed = WriteNestedBuffer(history, false);
  const auto back = ReadNestedBuffer<sNetArenaHistory>(stored.Compressed.Items());
  EXPECT_TRUE(*back == history);
  const auto again = ReadCompressedNestedBuffer<sNetArenaRoundInfo>(back->RoundInfo[0]->ReportInfoCompress.Items());
  EXPECT_TRUE(*again == round);

  // Installed only now, so the good reads above keep their log output.
  QuietNestedDecodeLog quiet;
  EXPECT_THROW(ReadNestedBuffer<sNetArenaHistory>(WriteNestedBuffer(history, true)), NestedBufferError);
  // the cap holds for a report too
  EXPECT_THROW(ReadCompressedNestedBuffer<sNetArenaRoundInfo>(roundEntry->ReportInfoCompress.Items(), 8),
               NestedBufferError);
}

}  // namespace
}  // namespace VORN::NetPacket
