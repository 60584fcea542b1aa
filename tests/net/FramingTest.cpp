// Frame layout, key table and scrambling, and cutting a byte stream into frames.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/SignIn_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/FrameCutter.h"
#include "net/tcp/NetDecode.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetTcpClientEx.h"
#include "net/tcp/NetworkManager.h"
#include "tests/net/NetTestSupport.h"

namespace {

using Arvelin::EncryptKeyTable;
using Arvelin::FrameCutter;
using vorn::test::TestKeys;

// Checks the TCP framing from the key table up to the packet tables. Keys are parsed and then used
// to scramble bytes behind a 5-byte header, FrameCutter turns received chunks back into frames,
// and NetFrame and DecodePayload read the flatbuffer payload inside one. The frame tests share a
// layout: the first two bytes hold the whole frame's length, low byte first, with the header
// counted in. Expected values come from separate paths where possible, such as a bytewise XOR
// against the word-wide one.
TEST(KeyTable, ParsesTheTestTableAndRejectsMalformedOnes) {
  auto table = nettest::TestTable();
  EXPECT_EQ(table->Key(3), TestKeys()[3]);

  // One key short of a full table, so a single added line is the 255th and its own fault is what
  // gets reported.
  std::string keys;
  for (int i = 0; i < 254; ++i) keys += TestKeys()[i] + "\n";
  struct Case {
    const char* name;
    std::string text;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"too few", keys, "255 keys needed, found 254"},
      {"too many", keys + TestKeys()[254] + "\nZZZZZZZ\n", "more than 255"},
      {"short key", keys + "ABC\n", "7 characters"},
      {"lower case", keys + "abcdefg\n", "A-Z and 0-9"},
      {"duplicate", keys + TestKeys()[0] + "\n", "duplicate"},
      {"empty", "", "found 0"},
  };
  for (const auto& c : cases) {
    try {
      EncryptKeyTable::Parse(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const Arvelin::EncryptKeyTableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // A file that cannot be read raises the same exception type as a malformed table, so callers
  // need one handler.
  EXPECT_THROW(EncryptKeyTable::LoadFile("/nonexistent/keys.txt"), Arvelin::EncryptKeyTableError);
}

TEST(KeyTable, KeyIndexTable) {
  Arvelin::NetTcpClientEx client(nettest::TestTable());
  struct Case {
    int index;
    int entry;  // -1: not scrambled
  };
  // Index 0 leaves the bytes alone, 1 to 254 pick their own entry, and an index outside that range
  // falls back to entry 1.
  const Case cases[] = {{0, -1}, {1, 1}, {2, 2}, {254, 254}, {-1, 1}, {255, 1}, {1000, 1}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(40);
    // Stepping by 13 gives 40 different byte values, so a key applied at a shifted position cannot
    // pass unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
    auto expected = bytes;
    // Skips the 5 header bytes; as whole buffers are compared, a scrambled header would fail too.
    if (c.entry >= 0) vorn::test::XorWithKey(TestKeys()[c.entry], expected.data() + 5, expected.size() - 5);
    ASSERT_TRUE(client.Encrypt(c.index, bytes, 5, bytes.size() - 5));
    EXPECT_EQ(bytes, expected) << "index " << c.index;
    // Index 0 has entry -1, which would read before the start of the key list.
    if (c.index != 0) {
      EXPECT_EQ(client.GetEncryptKey(c.index), TestKeys()[c.entry]);
    }
  }
}

TEST(Scramble, WordWideMatchesBytewiseAndIsItsOwnInverse) {
  auto table = nettest::TestTable();
  std::mt19937 rng(7);
  // Takes in empty input, lengths shorter than a machine word and the possible leftovers after the
  // last full word.
  for (size_t length = 0; length < 300; ++length) {
    std::vector<uint8_t> original(length + 3);
    for (auto& b : original) b = static_cast<uint8_t>(rng());
    // Cycles through 1 to 254: length 253 gives key 254, and length 254 starts again at 1.
    const int key = static_cast<int>(length % 254) + 1;
    auto fast = original, slow = original;
    // XorPattern gets a pointer to the first byte to change, Xor the buffer and an offset.
    // Starting 3 bytes in tests an unaligned start, and the bytes in front are compared as well.
    Arvelin::XorPattern(table->Pattern(key), fast.data() + 3, length);
    Arvelin::Xor(table->Key(key), slow.data(), 3, length);
    ASSERT_EQ(fast, slow) << length;
    Arvelin::XorPattern(table->Pattern(key), fast.data() + 3, length);
    ASSERT_EQ(fast, original) << length;
  }
}

std::vector<std::vector<uint8_t>> RandomFrames(std::mt19937& rng, int count) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) {
    // Sizes run from 5, a bare header, to 64; frames 0, 7, 14 and so on may reach 9004, which
    // still fits the two length bytes.
    const size_t size = 5 + rng() % (i % 7 == 0 ? 9000 : 60);
    std::vector<uint8_t> f(size);
    // Low byte first: a size of 300 is stored as 44, 1, since 1 * 256 + 44 = 300.
    f[0] = static_cast<uint8_t>(size);
    f[1] = static_cast<uint8_t>(size >> 8);
    for (size_t j = 2; j < size; ++j) f[j] = static_cast<uint8_t>(rng());
    frames.push_back(std::move(f));
  }
  return frames;
}

TEST(FrameCutterTest, AnySplitOfAStreamYieldsTheSameFramesInOrder) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const auto frames = RandomFrames(rng, 50);
    std::vector<uint8_t> stream;
    for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
    FrameCutter cutter;
    std::vector<std::vector<uint8_t>> out;
    size_t pos = 0;
    while (pos < stream.size()) {
      // Seeds divisible by 3 cut chunks of 1 to 3 bytes, which splits even the length field; the
      // others take up to 20000 bytes, enough for several frames at once. The added 1 keeps the
      // loop moving.
      const size_t chunk = std::min<size_t>(stream.size() - pos, 1 + rng() % (seed % 3 == 0 ? 3 : 20000));
      ASSERT_EQ(cutter.Append(std::span(stream.data() + pos, chunk),
                              [&](std::span<const uint8_t> f) { out.emplace_back(f.begin(), f.end()); }),
                FrameCutter::Result::Ok);
      pos += chunk;
    }
    ASSERT_EQ(out, frames) << "seed " << seed;
    EXPECT_EQ(cutter.buffered(), 0u);
  }
}

TEST(FrameCutterTest, ALengthBelowTheHeaderBreaksTheStream) {
  for (uint8_t bad : {0, 1, 2, 3, 4}) {
    FrameCutter cutter;
    int frames = 0;
    // A sound 6-byte frame, then a length below 5, then another sound frame. The last must not be
    // delivered, because after a bad length the next frame's start is unknown.
    const std::vector<uint8_t> stream = {6, 0, 1, 0, 0, 9, bad, 0, 6, 0, 1, 0, 0, 9};
    EXPECT_EQ(cutter.Append(stream, [&](std::span<const uint8_t>) { ++frames; }), FrameCutter::Result::BadLength);
    EXPECT_EQ(frames, 1);  // the frame before the fault still counts
    EXPECT_EQ(cutter.buffered(), 0u);
    EXPECT_EQ(cutter.badLength(), bad);
  }
  FrameCutter cutter;
  int frames = 0;
  const uint8_t lone[] = {5};
  EXPECT_EQ(cutter.Append(lone, [&](std::span<const uint8_t>) { ++frames; }), FrameCutter::Result::Ok);
  EXPECT_EQ(cutter.buffered(), 1u);  // a single length byte waits for the next receive
  // Completes the length 5, 0 and the rest of the header, giving a frame with no payload.
  const uint8_t rest[] = {0, 1, 0, 0};
  cutter.Append(rest, [&](std::span<const uint8_t>) { ++frames; });
  EXPECT_EQ(frames, 1);
}

TEST(NetFrameTest, PayloadsAreAlignedAndDecodeInPlace) {
  flatbuffers::FlatBufferBuilder fbb;
  VORN::NetPacket::C2S::sNetRecv_PingT ping;
  ping.ServerTime = 1'700'000'000;
  fbb.Finish(VORN::NetPacket::C2S::sNetRecv_PingT::Pack(fbb, &ping));
  std::vector<uint8_t> bytes(5 + fbb.GetSize());
  std::memcpy(bytes.data() + 5, fbb.GetBufferPointer(), fbb.GetSize());
  Arvelin::NetFrame frame(bytes);
  // Flatbuffers reads fields in place, so the payload behind the 5-byte header has to be aligned,
  // not the frame's first byte.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame.data() + 5) % 8, 0u);
  auto decoded = VORN::DecodePayload<VORN::NetPacket::C2S::sNetRecv_Ping>(frame.bytes(), 5);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->ServerTime, 1'700'000'000);
  // The same bytes at an odd address are copied before they are read.
  auto odd = VORN::DecodePayload<VORN::NetPacket::C2S::sNetRecv_Ping>(std::span<const uint8_t>(bytes), 5);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->ServerTime, 1'700'000'000);
  // Garbage fails verification instead of being read.
  std::vector<uint8_t> junk(5 + 16, 0xFF);
  Arvelin::NetFrame bad(junk);
  EXPECT_FALSE(VORN::DecodePayload<VORN::NetPacket::C2S::sNetRecv_Ping>(bad.bytes(), 5));
}

TEST(UpdatePacketBufferTest, RefusesAMessageTooLargeForAFrame) {
  VORN::NetworkManager nm;
  auto& fbb = nm._bufferBuilder();
  // The length field holds at most 65535, which leaves 65530 for the payload after the 5-byte
  // header; 65531 is just above that.
  for (size_t size : {65531u, 70000u}) {
    fbb.Clear();
    // Takes off 8 for the root offset and the vector's length, 4 bytes each; alignment padding can
    // add a little back, as it does for 65531.
    std::vector<uint8_t> big(size - 8, 1);
    fbb.Finish(fbb.CreateVector(big));
    ASSERT_GT(fbb.GetSize(), 65530u);
    EXPECT_FALSE(nm.UpdatePacketBuffer(4));
    EXPECT_EQ(fbb.GetSize(), 0u);  // cleared for the next request
  }
}

}  // namespace

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"

namespace {

TEST(PacketPairsTest, AgreesWithTheMessageIdTables) {
  using namespace VORN::NetPacket::C2S;
  // The reply's id does not follow from the request's by a fixed step: 703 pairs with 609, but
  // 60000 with 60001.
  EXPECT_EQ(VORN::NetworkManager::GetPairRecvPid(703), 609);
  EXPECT_EQ(VORN::NetworkManager::GetPairRecvPid(1904), 108);
  EXPECT_EQ(VORN::NetworkManager::GetPairRecvPid(60000), 60001);
  EXPECT_EQ(VORN::NetworkManager::GetPairRecvPid(3000), -1);  // one-way
  // Packets in the ignore set still have a reply id; being ignored is a separate property from
  // being one-way, which gives -1.
  for (auto id : IgnorePairPacketSet()) {
    EXPECT_GE(VORN::NetworkManager::GetPairRecvPid(static_cast<uint32_t>(id)), 0) << static_cast<uint32_t>(id);
  }
  for (const auto& p : PairNetPids()) {
    // Compared as signed numbers because -1 stands for no pair.
    EXPECT_EQ(VORN::NetworkManager::GetPairRecvPid(static_cast<uint32_t>(p.send)), static_cast<int32_t>(p.recv))
        << static_cast<uint32_t>(p.send);
  }
  for (auto id : IgnorePairPacketSet()) {
    EXPECT_TRUE(VORN::NetworkManager::IsIgnorePairPacket(static_cast<uint32_t>(id))) << static_cast<uint32_t>(id);
  }
  struct Route {
    uint32_t id;
    VORN::eNetServerType type;
  };
  // 609, the reply to 703 above, checks that a reply id can be routed too.
  for (auto r : {Route{2, VORN::eNetServerType::LOGIN}, Route{3, VORN::eNetServerType::WORLD},
                 Route{4, VORN::eNetServerType::GAME}, Route{609, VORN::eNetServerType::GAME}}) {
    EXPECT_EQ(VORN::NetworkManager::GetServerType(r.id), r.type) << r.id;
  }
}

}  // namespace
