// Chat-hub notice texts through the notice handler: the first byte is the
// notice kind, the rest the text; the epic option is on and queued actions
// run at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/handlers/PushServices.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"

namespace {

class NoticeState : public VORN::INetPushState {
 public:
  bool CheckRunGame() const override { return true; }
  bool CheckHaveOptionSetting(int32_t, int32_t) const override { return true; }
};

struct Setup {
  Setup() {
    Arvelin::NetLog::SetErrorSink([](std::string_view) {});
    nm.SetPushServices({&state, &ui, {}});
  }
  NoticeState state;
  VORN::INetPushUI ui;
  VORN::NetworkManager nm;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  setup.nm.OnNtfyNotice(data[0] % 6, text);
  return 0;
}
