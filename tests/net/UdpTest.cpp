// The datagram layer: the byte-array writer and reader, and frames over a
// loopback socket pair.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "net/udp/BAReader.h"
#include "net/udp/BAWriter.h"
#include "net/udp/BaseNet.h"

namespace {

// Checks the byte-array writer and reader against each other and against literal byte layouts,
// then the datagram framing over real sockets. In the ByteArrayTest cases a chained BAWriter or a
// literal vector supplies the bytes, and a BAReader walks them from offset 0 while the cases watch
// its values, its IsValid flag and its offset_. The DatagramTest case sends a frame from a
// RecordingNet to a Peer, answers from the Peer's socket and calls Dispatch until OnStub has
// recorded the reply.
TEST(ByteArrayTest, EachTypeReadsBackWhatWasWritten) {
  BAWriter w;
  // The reads below must follow this order exactly, since these values carry no type marker. 200,
  // 65000 and 4000000000 lie above the signed maximum of their widths, so a read that took the top
  // bit as a sign would fail.
  w.AddBool(true).AddByte(200).AddShort(-2).AddUshort(65000).AddInt(-70000).AddUint(4000000000u);
  w.AddLong(0x123456789ALL).AddLong(-5).AddUlong(0xFEDCBA9876543210ULL).AddFloat(1.5f).AddDouble(-2.25e300);
  // The é takes two bytes in UTF-8, so a length counted in characters would cut the text. The
  // second call keeps 3 of 6 characters.
  w.AddString("héllo").AddString("abcdef", 3);
  const std::vector<uint8_t> raw{1, 2, 3};
  w.AddBytes(raw, 2);
  BAReader r(w.Bytes(), 0);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadByte(), 200);
  EXPECT_EQ(r.ReadShort(), -2);
  EXPECT_EQ(r.ReadUshort(), 65000);
  EXPECT_EQ(r.ReadInt(), -70000);
  EXPECT_EQ(r.ReadUInt(), 4000000000u);
  EXPECT_EQ(r.ReadLong(), 0x123456789ALL);  // above 2^32: all 8 bytes are read
  EXPECT_EQ(r.ReadLong(), -5);
  EXPECT_EQ(r.ReadUlong(), 0xFEDCBA9876543210ULL);
  EXPECT_EQ(r.ReadFloat(), 1.5f);
  EXPECT_EQ(r.ReadDouble(), -2.25e300);
  EXPECT_EQ(r.ReadString(), "héllo");
  EXPECT_EQ(r.ReadString(), "abc");
  EXPECT_EQ(r.ReadBytes(), (std::vector<uint8_t>{1, 2}));
  EXPECT_TRUE(r.IsValid);
  // The reader must end exactly where the writer did, with no byte skipped or left over.
  EXPECT_EQ(r.offset_, w.Offset());
}

// An empty array is a whole value: it reads back empty, the reader valid
// and past its count, by each array read.
TEST(ByteArrayTest, EmptyArraysReadBackEmptyAndValid) {
  const std::vector<uint8_t> none;
  // Each empty array is a 4-byte count of 0, so the 9 sits at offset 12 and is found only if the
  // three reads took 4 bytes each.
  const auto bytes = BAWriter().AddBytes(none, 0).AddBytes(none, 0).AddBytes(none, 0).AddByte(9).ToBytes();
  BAReader r(bytes, 0);
  EXPECT_TRUE(r.ReadBytesMemory().empty());
  // An empty array has to come back as an optional that holds an empty vector. An optional without
  // a value is what a failed read gives.
  EXPECT_EQ(r.ReadBytes(), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{}));
  EXPECT_EQ(r.ReadInts(), std::optional<std::vector<int32_t>>(std::vector<int32_t>{}));
  EXPECT_TRUE(r.IsValid);
  EXPECT_EQ(r.ReadByte(), 9) << "each empty array took its count only";
}

TEST(ByteArrayTest, WriterLayouts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> expected;
  };
  // Numbers are written low byte first. Chars take two bytes each and carry a count only when a
  // length is passed. InsertUint puts its four bytes in front of what is already written, so the
  // earlier 9 ends up last.
  const Case cases[] = {
      {"chars", BAWriter().AddChars(u"ab").ToBytes(), {97, 0, 98, 0}},
      {"chars with length", BAWriter().AddChars(u"a", 1).ToBytes(), {1, 0, 0, 0, 97, 0}},
      {"insert", BAWriter().AddByte(9).InsertUint(0x01020304).ToBytes(), {4, 3, 2, 1, 9}},
      {"bytes cut to length", BAWriter().AddBytes(std::vector<uint8_t>{7, 8, 9}, 5).ToBytes(), {5, 0, 0, 0, 7, 8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

TEST(ByteArrayTest, AShortReadConsumesNothingAndTheNextReadWorks) {
  const std::vector<uint8_t> three{5, 6, 7};
  struct Case {
    const char* name;
    std::function<bool(BAReader&)> readsEmpty;
  };
  const Case cases[] = {
      {"int", [](BAReader& r) { return r.ReadInt() == 0; }},
      {"long", [](BAReader& r) { return r.ReadLong() == 0; }},
      {"double", [](BAReader& r) { return r.ReadDouble() == 0.0; }},
      {"string", [](BAReader& r) { return r.ReadString().empty(); }},
      {"ints", [](BAReader& r) { return !r.ReadInts(); }},
      {"bytes memory", [](BAReader& r) { return r.ReadBytesMemory().empty(); }},
      {"bytes of length", [](BAReader& r) { return !r.ReadBytes(4); }},
      {"negative length", [](BAReader& r) { return r.ReadString(-1).empty(); }},
      {"date", [](BAReader& r) { return r.ReadDateTime().Ticks() == runtime::DateTime::MinValue().Ticks(); }},
  };
  // Three bytes are too few for these reads, so each gives its empty value, clears IsValid and
  // stays at offset 0. The ReadByte that follows gets the 5 and sets IsValid again: the flag tells
  // about the latest read, not about all reads so far.
  for (const auto& c : cases) {
    BAReader r(three, 0);
    EXPECT_TRUE(c.readsEmpty(r)) << c.name;
    EXPECT_FALSE(r.IsValid) << c.name;
    EXPECT_EQ(r.offset_, 0) << c.name;
    EXPECT_EQ(r.ReadByte(), 5) << c.name;
    EXPECT_TRUE(r.IsValid) << c.name;
  }
  // A count larger than the bytes behind it is refused as a whole.
  const auto counted = BAWriter().AddInt(1000).AddInt(1).ToBytes();
  BAReader r(counted, 0);
  EXPECT_FALSE(r.ReadInts());
  // Offset 0 and not 4: the count had been readable, but it is given back together with the
  // refused array.
  EXPECT_EQ(r.offset_, 0);
}

TEST(ByteArrayTest, EnumsAndDatesAndStringLists) {
  struct Case {
    std::vector<uint8_t> bytes;
    int64_t value;
  };
  // The first byte selects how the value is read: after 2, the bytes 255 255 are a signed -1;
  // after 1, the byte 200 stays 200; after 4, FE FF FF FF is -2. After 9, the single byte 7 is the
  // value.
  const Case cases[] = {{{2, 255, 255}, -1}, {{1, 200}, 200}, {{4, 0xFE, 0xFF, 0xFF, 0xFF}, -2}, {{9, 7}, 7}};
  for (const auto& c : cases) {
    BAReader r(c.bytes, 0);
    EXPECT_EQ(r.ReadEnum(), c.value);
    EXPECT_TRUE(r.IsValid);
  }
  const std::vector<uint8_t> shortLong{8, 1, 2};
  BAReader cut(shortLong, 0);
  // The leading 8 asks for eight bytes and two follow, so the result is 0 and the leading byte is
  // given back too.
  EXPECT_EQ(cut.ReadEnum(), 0);
  EXPECT_EQ(cut.offset_, 0);

  const runtime::DateTime when(2024, 5, 6, 7, 8, 9);
  // Ticks of -1 and INT64_MAX are outside the range of a date; both read as MinValue instead of
  // failing the reader's caller.
  const auto dates = BAWriter().AddLong(when.Ticks()).AddLong(-1).AddLong(INT64_MAX).ToBytes();
  BAReader d(dates, 0);
  EXPECT_EQ(d.ReadDateTime().Ticks(), when.Ticks());
  EXPECT_EQ(d.ReadDateTime().Ticks(), runtime::DateTime::MinValue().Ticks());
  EXPECT_EQ(d.ReadDateTime().Ticks(), runtime::DateTime::MinValue().Ticks());

  // Two texts, the second longer than what is left: it reads as empty.
  const auto list = BAWriter().AddUshort(2).AddUshort(2).AddBytes(std::vector<uint8_t>{'o', 'k'}).AddUshort(9).ToBytes();
  BAReader s(list, 0);
  // The list keeps the two entries its count announced, the unreadable one included.
  EXPECT_EQ(s.ReadStrings(), (std::vector<std::string>{"ok", ""}));
}

// A socket on 127.0.0.1 standing for the peer.
struct Peer {
  // Must stay declared before the socket: members are built in declaration order, and the socket's
  // initializer uses io.
  boost::asio::io_context io;
  // Port 0 lets the system pick a free port, which port() then reports.
  boost::asio::ip::udp::socket socket{io, {boost::asio::ip::make_address("127.0.0.1"), 0}};
  uint16_t port() const { return socket.local_endpoint().port(); }
};

// Records the offset and size of each OnStub call and copies the payload, so that the test can
// compare them after Dispatch has returned.
class RecordingNet : public BaseNet {
 public:
  std::vector<std::pair<int32_t, int32_t>> stubs;
  std::vector<uint8_t> last;
  void OnStub(std::span<const uint8_t> bytes, int32_t offset, int32_t size) override {
    stubs.emplace_back(offset, size);
    last.assign(bytes.begin() + offset, bytes.begin() + offset + size);
  }
};

TEST(DatagramTest, SendUdpFramesThePayloadAndARepliedDatagramArrivesWithoutItsLength) {
  Peer peer;
  RecordingNet net;
  const std::vector<uint8_t> payload{0xA, 0xB, 0xC};
  EXPECT_FALSE(net.SendUdp(7, nullptr, nullptr));
  net.Connect("127.0.0.1", peer.port());
  int called = 0;
  ASSERT_TRUE(net.SendUdp(7, &payload, [&](const std::shared_ptr<void>&) { ++called; }));
  std::vector<uint8_t> got(64);
  boost::asio::ip::udp::endpoint from;
  const size_t n = peer.socket.receive_from(boost::asio::buffer(got), from);
  got.resize(n);
  // The length counts itself, the id and the payload: 4 + 1 + 3.
  EXPECT_EQ(got, (std::vector<uint8_t>{8, 0, 0, 0, 7, 0xA, 0xB, 0xC}));
  // Runs the callback that SendUdp registered under the same id, 7; no reply from the peer is
  // involved.
  net.OnCallback(7, nullptr);
  EXPECT_EQ(called, 1);

  const std::vector<uint8_t> nine{9, 0, 0, 0, 1, 2, 3, 4, 5};
  // The frame received above supplied this address, so the peer can only answer after the net has
  // sent something.
  peer.socket.send_to(boost::asio::buffer(nine), from);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The datagram arrives at no fixed moment, so Dispatch is polled; the deadline turns a lost one
  // into a failed assertion instead of an endless loop.
  while (net.stubs.empty() && std::chrono::steady_clock::now() < end) {
    net.Dispatch();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(net.stubs.size(), 1u);
  // The length 9 counts its own 4 bytes, so the payload starts at offset 4 and has 5 bytes.
  EXPECT_EQ(net.stubs[0], (std::pair<int32_t, int32_t>{4, 5}));
  EXPECT_EQ(net.last, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

}  // namespace
