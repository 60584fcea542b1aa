#pragma once
// The windows the network layer's hand-written push handlers open, close and
// ask about, over the window manager and the shell's popups and timers.
#include <memory>

#include "net/handlers/PushServices.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// The shop screen told that a purchase reached the locker (UIPanel_CashShopMain implements it).
class ICashShopGainCashItem {
 public:
  virtual ~ICashShopGainCashItem() = default;
  virtual void GainCashItem() = 0;
};

// The achievement screen's point display (UIPanel_AchievementMain implements it).
class IAchievementPointInfo {
 public:
  virtual ~IAchievementPointInfo() = default;
  virtual void UpdatePointInfo() = 0;
};

// The collection book's shown item-collection row (UIPanel_CollectionBookMain
// implements it).
class ICollectionBookShownRecord {
 public:
  virtual ~ICollectionBookShownRecord() = default;
  virtual std::shared_ptr<tbl::cItemCollectionTable_Record> GetItemCollectionRecord() const = 0;
};

// The pet screen's alarm marks and its hold on the preview stage
// (UIPanel_PetMain implements it).
class IPetMainAlarm {
 public:
  virtual ~IPetMainAlarm() = default;
  virtual void AcquireAlarm() = 0;
  virtual void HatchingAlarm(bool isComplete_) = 0;
  virtual void DestroyPhotoZone() = 0;
};

class UINetPushUI final : public INetPushUI {
 public:
  // Exists and is shown.
  bool IsOpen(ePushWindow window) const override;
  void Close(ePushWindow window) override;
  void CloseAllTutorials() override;
  void OpenTopCommon(const std::string& title, const std::string& text, const std::string& button,
                     std::function<void()> onClose) override;
  void OpenPopupCheck(const std::string& key) override;
  void OpenErrorMsg(eNetResultType result) override;
  void OpenMsg(const std::string& text) override;
  void OpenNoticeMessage(const std::string& text, eNetIngameMsgType kind) override;
  void OpenGetEpicMessage(const std::string& text, eNetIngameMsgType kind) override;
  // UIPopup_Toast_Rewad_Mini with the text alone.
  void ShowToastRewardMini(const std::string& text) override;
  // Each reaches its screen only while it is shown.
  void CashShopGainCashItem() override;
  void AchievementMainUpdatePointInfo() override;
  void PetMainAcquireAlarm() override;
  void QueueCollectionBookComplete(int64_t heroCollectionIndex, const std::vector<HeroGrowAbility>& sums) override;
  void ShowGachaCutScene(int64_t randomBoxIndex, int32_t sceneType, const NetPacket::C2S::sNetRecv_NtfyShopBuyT& pkt,
                         std::shared_ptr<const tbl::cShopBasicTable_Record> product) override;
  // The scene of a reconnecting map move to another map.
  void ReconnectMoveMap(int64_t terrainIdx, const NetPacket::sNetPositionT& pos, uint32_t connectKey,
                        const NetPacket::sNetServerInfoT& server) override;
  void QuitPlayer() override;
  void DelayCall(float seconds, std::function<void()> fn) override;
  float UserKickWaitTime() const override;
  void QueueMainThread(std::function<void()> fn) override;
};

// Hands the windows to NetworkManager's push handlers (the client state's
// services stay as they are).
void RegisterNetPushUI();

}  // namespace VORN
