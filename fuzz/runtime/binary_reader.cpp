// Reads strings, 7-bit ints and primitives from arbitrary bytes, steered by
// the first byte; every failure must be one of the reader's own exceptions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t plan = data[0];
  runtime::BinaryReader r(std::span<const uint8_t>(data + 1, size - 1));
  // Reads the strings copy-free, in step with r: it must see the same texts.
  runtime::BinaryReader views(std::span<const uint8_t>(data + 1, size - 1));
  std::string scratch;
  for (int step = 0; step < 64 && r.Remaining() != 0; ++step) {
    const size_t before = r.Position();
    try {
      switch ((plan >> (step % 4 * 2)) & 3) {
        case 0: {
          std::string_view view;
          bool viewFailed = false;
          try {
            view = views.ReadStringView(scratch);
          } catch (const runtime::Exception&) {
            viewFailed = true;
          }
          const std::string s = r.ReadString();  // a failure here ends the run below
          if (viewFailed || view != s || views.Position() != r.Position()) __builtin_trap();
          // What comes out is always valid UTF-8.
          runtime::Utf8Decoder check;
          std::string again;
          if (!check.DecodeStrict(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()), again,
                                  true)) {
            __builtin_trap();
          }
          break;
        }
        case 1: {
          const int32_t v = r.Read7BitEncodedInt();
          views.Read7BitEncodedInt();
          if (v < 0) __builtin_trap();  // negative lengths are refused
          runtime::BinaryWriter w;
          w.Write7BitEncodedInt(v);
          if (w.Size() > r.Position() - before) __builtin_trap();  // never longer than what was read
          break;
        }
        case 2:
          r.ReadInt64();
          views.ReadInt64();
          break;
        default: {
          const int32_t count = r.ReadArrayCount(4);
          if (r.ReadBytes(static_cast<size_t>(count) * 4).size() != static_cast<size_t>(count) * 4) __builtin_trap();
          views.ReadBytes(static_cast<size_t>(views.ReadArrayCount(4)) * 4);
          break;
        }
      }
    } catch (const runtime::EndOfStreamException&) {
      if (r.Position() != before) __builtin_trap();  // a failed read consumes nothing
      return 0;
    } catch (const runtime::FormatException&) {
      return 0;
    } catch (const runtime::OverflowException&) {
      return 0;
    }
  }
  // The whole input as one text, replacement included, is valid UTF-8.
  const std::string all = runtime::DecodeUtf8Lossy(std::span<const uint8_t>(data, size));
  runtime::Utf8Decoder check;
  std::string again;
  if (!check.DecodeStrict(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(all.data()), all.size()), again, true) ||
      again != all) {
    __builtin_trap();
  }
  return 0;
}
