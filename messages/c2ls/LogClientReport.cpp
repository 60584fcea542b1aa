/*
 * Builds a log report whose log text goes raw or Brotli-compressed depending on its size, while
 * the exception text is compressed at any size.
 */
#include "messages/c2ls/LogClientReport.h"

#include "runtime/Brotli.h"

namespace VORN::NetPacket::C2LS {

std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> data) {
  return runtime::BrotliCompress(data, kLogBrotliQuality, kLogBrotliWindow);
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
  // An absent text and an empty one both leave the field as set here.
  r.Log.AssignEmpty();
  r.Except.AssignEmpty();
  if (log && !log->empty()) {
    // IsComp speaks for Log alone: one byte under kLogCompressThreshold stays raw, exactly at it
    // is compressed.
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
