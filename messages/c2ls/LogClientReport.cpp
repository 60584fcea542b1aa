#include "messages/c2ls/LogClientReport.h"

#include <brotli/encode.h>

#include "runtime/Exceptions.h"

namespace VORN::NetPacket::C2LS {

std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> data) {
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;  // the bound is 0 only for huge inputs
  std::vector<uint8_t> out(size);
  if (BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            data.size(), data.data(), &size, out.data()) != BROTLI_TRUE) {
    throw runtime::InvalidOperationException("brotli compression failed");
  }
  out.resize(size);
  return out;
}

namespace {
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

sNetSend_LogClientT MakeLogClientReport(std::string logType, const std::optional<std::string>& log,
                                        const std::optional<std::string>& except) {
  sNetSend_LogClientT r;
  r.LogType = std::move(logType);
  r.IsComp = false;
  r.Log.AssignEmpty();
  r.Except.AssignEmpty();
  if (log && !log->empty()) {
    if (log->size() >= kLogCompressThreshold) {
      r.Log = BrotliCompress(Bytes(*log));
      r.IsComp = true;
    } else {
      r.Log = std::vector<uint8_t>(log->begin(), log->end());
    }
  }
  if (except && !except->empty()) r.Except = BrotliCompress(Bytes(*except));
  return r;
}

}  // namespace VORN::NetPacket::C2LS
