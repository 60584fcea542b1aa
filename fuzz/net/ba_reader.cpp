// Datagram bytes through the byte-array reader: the first byte of each step
// picks the read, so any sequence of reads meets any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/udp/BAReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Gives 1 to 16 steps: a first byte of 37 gives 37 % 16 + 1 = 6, so bytes 1 to 6 are the steps
  // and the payload starts at byte 7.
  const size_t ops = data[0] % 16 + 1;
  // Keeps the subtraction below from wrapping; a size of exactly 1 + ops is allowed and gives an
  // empty payload.
  if (size < 1 + ops) return 0;
  std::span<const uint8_t> steps(data + 1, ops);
  BAReader r(std::span<const uint8_t>(data + 1 + ops, size - 1 - ops), 0);
  // Results are dropped and the loop goes on regardless, so later reads also meet a reader whose
  // bytes have run out.
  for (uint8_t op : steps) {
    switch (op % 20) {
      case 0: (void)r.ReadBool(); break;
      case 1: (void)r.ReadShort(); break;
      case 2: (void)r.ReadInt(); break;
      case 3: (void)r.ReadLong(); break;
      case 4: (void)r.ReadFloat(); break;
      case 5: (void)r.ReadDouble(); break;
      case 6: (void)r.ReadSBytes(); break;
      case 7: (void)r.ReadShorts(); break;
      case 8: (void)r.ReadInts(); break;
      case 9: (void)r.ReadFloats(); break;
      case 10: (void)r.ReadBytes(); break;
      case 11: (void)r.ReadBytesMemory(); break;
      // The step byte is also the length asked for: the values that land here are 12, 32 and so on
      // up to 252.
      case 12: (void)r.ReadBytes(op); break;
      case 13: (void)r.ReadChars(op); break;
      case 14: (void)r.ReadString(); break;
      case 15: (void)r.ReadString(op); break;
      case 16: (void)r.ReadStrings(); break;
      case 17: (void)r.ReadDateTime(); break;
      case 18: (void)r.ReadEnum(); break;
      default: (void)r.ReadUlong(); break;
    }
  }
  return 0;
}
