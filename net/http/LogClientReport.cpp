/*
 * Builds the record in one pass, with both texts reset to empty first and then filled only when
 * there is something to send.
 */
#include "net/http/LogClientReport.h"

#include <span>

#include "shell/Extensions.h"

namespace VORN::NetPacket::C2LS {

namespace {
// The span borrows the string's memory, so the string must outlive its use.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> data) {
  return Extensions::CompressToBrotli(data, kLogBrotliQuality, kLogBrotliWindow);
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
    // The size counts bytes, not characters: 99 go raw, 100 go compressed.
    if (log->size() >= kLogCompressThreshold) {
      r.Log = BrotliCompress(Bytes(*log));
      r.IsComp = true;
    } else {
      r.Log = std::vector<uint8_t>(log->begin(), log->end());
    }
  }
  // IsComp speaks for Log alone; Except is compressed even when it stays false.
  if (except && !except->empty()) r.Except = BrotliCompress(Bytes(*except));
  return r;
}

}  // namespace VORN::NetPacket::C2LS
