#pragma once
// The family's expeditions: ships sent out with a crew of heroes, one per
// numbered slot, each with its completion timer, and the daily tickets. The
// expedition screens add and remove dispatches; the game server's push adds
// the ones the client does not know yet; the local reminders read each
// dispatch's seconds left.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Dictionary.h"
#include "rx/Disposable.h"

namespace VORN {

namespace NetPacket {
struct sNetExpeditionDispatchT;
struct sNetExpeditionTicketInfoT;
struct sNetTableKeyT;
namespace C2S {
struct sNetRecv_NtfyExpeditionInfoT;
}
}  // namespace NetPacket

class cExpeditionData {
 public:
  // A ship is its expedition; the condition drawn for it does not tell two
  // ships apart.
  struct sShipData {
    int64_t expeditionIdx = 0;
    int64_t expeditionKey = 0;
    int64_t conditionIdx = 0;
    int64_t conditionKey = 0;
    bool operator==(const sShipData& other) const {
      return expeditionIdx == other.expeditionIdx && expeditionKey == other.expeditionKey;
    }
  };

  class cDispatchData : public std::enable_shared_from_this<cDispatchData> {
   public:
    // A dispatch the server reports; armed at once.
    explicit cDispatchData(const NetPacket::sNetExpeditionDispatchT& dispatch);
    // A dispatch the client just made; none without the expedition's row.
    static std::shared_ptr<cDispatchData> New(const NetPacket::sNetTableKeyT& expeditionKey,
                                              const NetPacket::sNetTableKeyT& conditionKey,
                                              const std::vector<uint64_t>& crew);
    ~cDispatchData();
    cDispatchData(const cDispatchData&) = delete;
    cDispatchData& operator=(const cDispatchData&) = delete;

    // Marks the HUD's button and runs the screens' callbacks, then clears.
    void CompleteExpedition();
    // Stops both timers and zeroes the times; ship and crew stay.
    void ClearData();
    bool IsCompleteArmed() const { return static_cast<bool>(disposable); }

    sShipData shipData;
    double remainTimeSec = 0;     // the screen's countdown writes it back
    double completeUnixTime = 0;  // UTC
    rx::Disposable disposable;
    rx::Disposable viewInfoDisposable;  // the screen's countdown
    std::function<void()> completeViewFunc;
    std::function<void()> completeFunc;
    std::vector<uint64_t> crewCharUids;

   private:
    cDispatchData() = default;
    void ArmComplete();
  };

  using DispatchMap = runtime::Dictionary<int8_t, std::shared_ptr<cDispatchData>>;

  cExpeditionData();
  ~cExpeditionData();
  cExpeditionData(const cExpeditionData&) = delete;
  cExpeditionData& operator=(const cExpeditionData&) = delete;

  void Apply(const NetPacket::C2S::sNetRecv_NtfyExpeditionInfoT& info);
  void Clear();

  bool IsUpdateTicketCnt() const { return _isUpdateTicketCnt; }
  void SetIsUpdateTicketCnt(bool value) { _isUpdateTicketCnt = value; }
  int64_t ResetUnixTime() const { return _resetUnixTime; }
  // Reading makes the record (the free count in hand, none bought) when
  // there is none yet.
  const std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT>& ExpeditionTicketInfo();
  void SetExpeditionTicketInfo(std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT> info);

  int32_t HaveTicketCnt() const;
  void SetHaveTicketCnt(int32_t value);
  int32_t BuyTicketCnt() const;
  void SetBuyTicketCnt(int32_t value);
  int32_t TotalTicketCnt() const;

  DispatchMap& DispatchShipDatas() { return _dispatchShipDatas; }
  const DispatchMap& DispatchShipDatas() const { return _dispatchShipDatas; }

  bool IsDispatchChar(uint64_t charUid) const;
  bool IsDispatchChar(int64_t charTableIndex) const;
  int32_t GetDispatchSlotIdx(const sShipData& ship) const;

 private:
  bool _isUpdateTicketCnt = false;
  int32_t _maxFreeTicketCnt = 10;
  int64_t _resetUnixTime = 0;
  std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT> _expeditionTicketInfo;
  DispatchMap _dispatchShipDatas;
};

}  // namespace VORN
