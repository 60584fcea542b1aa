// Received payloads under every push id through the real handlers of the
// network manager, over client-state and window fakes that answer with the
// neutral values and run queued actions at once. The first two bytes pick
// the push; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "net/handlers/PushDispatch.h"
#include "net/handlers/PushRows.h"
#include "net/handlers/PushServices.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"

namespace {

class FuzzState : public VORN::INetPushState {
 public:
  bool CheckRunGame() const override { return true; }
  bool CheckHaveOptionSetting(int32_t, int32_t) const override { return true; }
  std::optional<int32_t> OwnedPetCount(int64_t) const override { return 3; }
  std::optional<TicketState> ArenaFreeTicket() const override { return TicketState{1, 1, 60}; }
  std::vector<std::pair<uint64_t, VORN::HotTimeBuff>> MonsterTimeBuffs() const override {
    VORN::HotTimeBuff b;
    b.TerrainList = {0};
    return {{5, b}};
  }
};

class FuzzUi : public VORN::INetPushUI {
 public:
  bool IsOpen(VORN::ePushWindow) const override { return true; }
};

struct Setup {
  Setup() {
    Arvelin::NetLog::SetErrorSink([](std::string_view) {});
    nm.SetPushServices({&state, &ui, {}});
  }
  FuzzState state;
  FuzzUi ui;
  VORN::NetworkManager nm;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size < 2) return 0;
  constexpr size_t kRows = sizeof(VORN::kPushRows) / sizeof(VORN::kPushRows[0]);
  const auto& row = VORN::kPushRows[(size_t{data[0]} << 8 | data[1]) % kRows];
  std::vector<uint8_t> frame(5 + size - 2);
  frame[2] = static_cast<uint8_t>(row.id);
  frame[3] = static_cast<uint8_t>(row.id >> 8);
  std::copy(data + 2, data + size, frame.begin() + 5);
  const Arvelin::NetFrame aligned(frame);
  VORN::DispatchPush(&setup.nm, row.id, aligned.bytes(), 5);
  return 0;
}
