// Every table of the schemas: round trips, and the verifier in front of
// every read of received bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "messages/c2s/Movement_generated.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"

namespace VORN::NetPacket {
namespace {

using Samples::AllTables;

struct QuietTableDecodeLog {
  int lines = 0;
  QuietTableDecodeLog() {
    SetDecodeLogSink([this](std::string_view) { ++lines; });
  }
  ~QuietTableDecodeLog() { SetDecodeLogSink({}); }
};

TEST(TableRoundTrip, EveryTableSurvivesPackAndUnpack) {
  ASSERT_GE(AllTables().size(), 100u);
  for (const auto& t : AllTables()) {
    SCOPED_TRACE(t.fullName);
    for (int seed : {0, 17}) EXPECT_TRUE(t.roundTrip(seed));
  }
}

TEST(TableRoundTrip, EveryTableVerifiesItsOwnBytes) {
  for (const auto& t : AllTables()) {
    SCOPED_TRACE(t.fullName);
    const auto bytes = t.packSample(3);
    EXPECT_TRUE(t.verifyUnpack(bytes));
    EXPECT_TRUE(t.repackEqual(bytes));
  }
}

// A received -0.0 in a float whose default is 0 is left out when packed
// again and reads back as +0.0; the re-pack check takes that as the same
// record, while the plain comparison keeps telling the two zeros apart.
TEST(TableRoundTrip, ANegativeZeroInADefaultedFloatRepacksAsTheSameRecord) {
  flatbuffers::FlatBufferBuilder fbb;
  fbb.ForceDefaults(true);
  C2S::sNetRecv_NtfyMoveBuilder b(fbb);
  b.add_ActorId(7);
  b.add_Speed(-0.0f);
  fbb.Finish(b.Finish());
  const std::span<const uint8_t> bytes(fbb.GetBufferPointer(), fbb.GetSize());
  const Samples::TableInfo* info = nullptr;
  for (const auto& t : AllTables()) {
    if (std::string(t.fullName).ends_with("C2S.sNetRecv_NtfyMove")) info = &t;
  }
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->verifyUnpack(bytes));
  EXPECT_TRUE(info->repackEqual(bytes));
  C2S::sNetRecv_NtfyMoveT negative, positive;
  negative.Speed = -0.0f;
  EXPECT_FALSE(negative == positive);
}

TEST(Verifier, TruncatedBuffersAreRejected) {
  QuietTableDecodeLog log;
  for (const auto& t : AllTables()) {
    if (!t.received) continue;
    SCOPED_TRACE(t.fullName);
    const auto bytes = t.packSample(5);
    for (size_t n = 0; n < bytes.size(); ++n) {
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      // only alignment padding after the last written object may go unnoticed
      if (n + 8 <= bytes.size()) {
        EXPECT_FALSE(t.verifyUnpack(cut)) << "length " << n << " of " << bytes.size();
      } else if (t.verifyUnpack(cut)) {
        EXPECT_TRUE(t.repackEqual(cut));
      }
    }
  }
  EXPECT_GT(log.lines, 0);
}

// The tables a peer's bytes can hold: replies and pushes, and every record
// that may sit inside one (all but requests), one table of each shape.
std::vector<const Samples::TableInfo*> ReadableShapes() {
  std::vector<const Samples::TableInfo*> out;
  std::set<std::string> seen;
  for (const auto& t : AllTables()) {
    if (std::string_view(t.name).starts_with("sNetSend_")) continue;
    if (seen.insert(t.shape).second) out.push_back(&t);
  }
  return out;
}

// Each table as the root, its nested records one level deep: every offset,
// length and vtable entry of every table type is flipped at least once.
TEST(Verifier, FlippedBytesNeverCrash) {
  QuietTableDecodeLog log;
  size_t rejected = 0;
  for (const auto* t : ReadableShapes()) {
    const auto bytes = t->packShallow(9);
    for (size_t i = 0; i < bytes.size(); ++i) {
      for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
        auto bad = bytes;
        bad[i] ^= mask;
        // either rejected, or a consistent record that packs and reads again
        if (!t->verifyUnpack(bad)) {
          ++rejected;
        } else {
          EXPECT_TRUE(t->repackEqual(bad)) << t->fullName << " byte " << i;
        }
      }
    }
  }
  EXPECT_GT(rejected, 0u);
}

// Received bytes are verified in the same walk that unpacks them: over the
// flipped and cut bytes of each shape, that walk refuses exactly the buffers
// the verifier refuses.
TEST(Verifier, TheUnpackingWalkRefusesExactlyWhatTheVerifierRefuses) {
  QuietTableDecodeLog log;
  size_t checked = 0;
  for (const auto* t : ReadableShapes()) {
    const auto bytes = t->packShallow(9);
    for (size_t i = 0; i < bytes.size(); ++i) {
      for (uint8_t mask : {uint8_t{0x01}, uint8_t{0xff}}) {
        auto bad = bytes;
        bad[i] ^= mask;
        ASSERT_TRUE(t->verifyAgrees(bad)) << t->fullName << " byte " << i << " ^ " << int{mask};
        ++checked;
      }
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
      ASSERT_TRUE(t->verifyAgrees(cut)) << t->fullName << " cut at " << i;
    }
  }
  EXPECT_GT(checked, 1000u);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

TEST(Verifier, OutOfRangeOffsetsAreRejected) {
  QuietTableDecodeLog log;
  C2S::sNetRecv_CheckAuthT r;
  r.ConnetChannelServerInfo = std::make_shared<sNetServerInfoT>();
  r.ConnetChannelServerInfo->Ip = "host";
  const auto good = EncodeToVector(r);
  ASSERT_TRUE(Decode<C2S::sNetRecv_CheckAuth>(good));

  for (uint32_t root : {static_cast<uint32_t>(good.size()), static_cast<uint32_t>(good.size()) + 4,
                        0xfffffff0u, 1u}) {
    auto bad = good;
    PutU32(bad, 0, root);
    EXPECT_EQ(Decode<C2S::sNetRecv_CheckAuth>(bad), nullptr) << root;
  }
  // the nested record's offset, pointed past the end
  const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(good.data());
  const auto* field = table->GetAddressOf(C2S::sNetRecv_CheckAuth::VT_CONNETCHANNELSERVERINFO);
  ASSERT_NE(field, nullptr);
  const size_t at = static_cast<size_t>(field - good.data());
  auto bad = good;
  PutU32(bad, at, static_cast<uint32_t>(good.size()));
  EXPECT_EQ(Decode<C2S::sNetRecv_CheckAuth>(bad), nullptr);
  // a string length running past the end
  auto longString = good;
  const auto* server = flatbuffers::GetRoot<C2S::sNetRecv_CheckAuth>(good.data())->ConnetChannelServerInfo();
  const size_t len = static_cast<size_t>(reinterpret_cast<const uint8_t*>(server->Ip()) - good.data());
  PutU32(longString, len, 1000);
  EXPECT_EQ(Decode<C2S::sNetRecv_CheckAuth>(longString), nullptr);
}

TEST(Verifier, MisalignedInputIsCopiedBeforeReading) {
  C2S::sNetRecv_PingT ping;
  ping.ServerTime = 1767225600;
  const auto bytes = EncodeToVector(ping);
  // a frame puts the message at offset 5
  std::vector<uint8_t> frame(5, 0);
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  const auto back = Decode<C2S::sNetRecv_Ping>(std::span<const uint8_t>(frame).subspan(5));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ServerTime, 1767225600);
  const auto view = Received<C2S::sNetRecv_Ping>::From(std::span<const uint8_t>(frame).subspan(5));
  ASSERT_TRUE(view);
  EXPECT_EQ((*view)->ServerTime(), 1767225600);
}

TEST(Verifier, FailureWritesOneLogLine) {
  std::vector<std::string> lines;
  SetDecodeLogSink([&](std::string_view l) { lines.emplace_back(l); });
  const std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_EQ(Decode<C2S::sNetRecv_Ping>(junk), nullptr);
  EXPECT_EQ(Decode<C2S::sNetRecv_Ping>(std::span<const uint8_t>()), nullptr);
  SetDecodeLogSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("VORN.NetPacket.C2S.sNetRecv_Ping"), std::string::npos);
}

}  // namespace
}  // namespace VORN::NetPacket

namespace VORN::NetPacket {
namespace {

// With VORN_MESSAGES_DUMP_DIR set (by the ctest messages_flatc_roundtrip),
// writes the sample of one table of each shape (and of every web server
// table) as <full name>.bin and lists
// "<full name> <schema file>" in tables.txt, for flatc to decode and encode
// again; see tests/messages/FlatcRoundTrip.cmake.
TEST(TableRoundTrip, DumpSamplesForOutsideDecoder) {
  const char* dir = std::getenv("VORN_MESSAGES_DUMP_DIR");
  if (dir == nullptr) GTEST_SKIP() << "only under the flatc round-trip test";
  std::ofstream list(std::string(dir) + "/tables.txt");
  std::set<std::string> seen;
  for (const auto& t : AllTables()) {
    // every web server table under its own name, not one per shape only
    const bool each = std::string_view(t.schema).starts_with("c2wb/");
    if (!seen.insert(t.shape).second && !each) continue;
    const auto bytes = t.packSample(21);
    std::ofstream out(std::string(dir) + "/" + t.fullName + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << t.fullName;
    list << t.fullName << ' ' << t.schema << '\n';
  }
  ASSERT_TRUE(list.good());
}

}  // namespace
}  // namespace VORN::NetPacket
