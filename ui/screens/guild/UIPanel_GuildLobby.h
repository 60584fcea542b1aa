/*
 * Declares the lobby window that UIPanel_GuildMatching opens once a creation or a join has
 * succeeded. Tab events and requests meet in a few shared fields: the previous tab's index and
 * page, one throttle timer, and flags that keep a rename or a settings change from being sent
 * twice. Most requests hand their completion a value or a reference, while the throttled lists
 * share the timer and hand over a pointer that may be null. Widgets, pages and requests are
 * public, so guild screens reach them through the panel; the bookkeeping stays private behind
 * getters.
 */
#pragma once
// The guild lobby: nine tab pages, which of them the player may see and
// enter, the alarm marks of three tab buttons, and the request layer the
// guild screens call (the SendPkt_ methods): each checks what the client
// can, sends one request and turns the reply into a message, model writes,
// events and the caller's completion.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "messages/common/GuildRecords_generated.h"
#include "messages/common/NetList.h"
#include "rx/Disposable.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildAchievementPage.h"
#include "ui/screens/guild/GuildDungeonPage.h"
#include "ui/screens/guild/GuildMemberPage.h"
#include "ui/screens/guild/GuildTaxPage.h"
#include "ui/screens/guild/GuildTrade.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
// Declarations are enough here, because a shared_ptr or a reference to an incomplete type is
// allowed and a shared_ptr fixes its deleter when it is created. Code that reads the fields of a
// reply has to include the full records.
struct sNetApiGuildJoinReqInfoT;
struct sNetApiGuildViewInfoT;
struct sNetApiGuildInstanceInfoT;
struct sNetApiHistoryInfoT;
struct sNetApiGuildItemInfoT;
struct sNetApiGuildCraftSlotInfoT;
struct sNetGuildAchievementT;
struct sNetGuildOptionT;
struct sNetItemUidCntT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct sNetRecv_GuildDonationT;
struct sNetRecv_GuildCompleteAchievementRewardT;
struct sNetRecv_GuildAllAchievementRewardT;
struct sNetRecv_GuildAchievementRewardT;
struct sNetRecv_InstanceCreateT;
struct sNetRecv_GuildCraftResourceAddT;
struct sNetRecv_GuildCraftCancelT;
}  // namespace NetPacket::C2S

class UIPanel_GuildLobby : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildLobby, Arvelin::UIPanel)

 public:
  // Sizes _tglTaps, so it has to stay equal to the number of eTab values: INFO is 0 and TRADE is
  // 8, the last valid index. A new page means changing both.
  static constexpr size_t kTabs = 9;
  enum eTab : int32_t { INFO, MEMBER, ACHIEVEMENT, DUNGEON, CRAFT, REQUEST, DIPLOMACY, SETTING, TRADE };

  // Lists hold shared pointers, so a row copied out of a reply stays alive after the list itself
  // is gone.
  template <class T>
  using List = NetPacket::NetList<std::shared_ptr<T>>;
  // A throttled list request's completion gets a null list when refused.
  template <class T>
  using ThrottledList = std::function<void(const List<T>*)>;
  using JoinReqList = std::vector<std::shared_ptr<NetPacket::sNetApiGuildJoinReqInfoT>>;

  static void DeclareFields(engine::WidgetFields<UIPanel_GuildLobby>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void OnClickTap(int32_t idx, bool isClick, UIEntry_GuildPage* infoView, engine::AnyArgs args);
  void CheckPositionType(eNetGuildMemberPosition position);
  void ClearGuildData();
  // One timer for every throttled list request: while it runs, the send
  // action hears false and nothing goes out.
  void CheckSendPktInterval(float intervalVal, const std::function<void(bool)>& sendPktFunc);
  bool IsElapsedTime() const;
  int32_t DonationCnt() const { return _donationCnt; }
  // Stores the count as given, with no range check.
  void SetDonationCnt(int32_t v) { _donationCnt = v; }
  // Hands out the bare pointer behind the Ref, so a caller tests it before use and does not keep
  // it beyond the panel.
  UIEntry_GuildSetting* GuildSettingInfo() const { return _guildSettingInfo.Get(); }
  UIEntry_GuildPage* ShownPage() const { return _prevUIEntry.Get(); }
  int32_t PrevTapIdx() const { return _prevTapIdx; }
  // Returns the member itself, not a copy. A caller that loops over it must not trigger anything
  // that changes the list meanwhile, and copies the rows it wants to keep.
  const JoinReqList& ReqDatas() const { return _reqDatas; }
  // True exactly while _sendPktInterval holds a handle. It covers the throttled lists as a group
  // and does not tell which of them started the timer.
  bool IsThrottled() const { return static_cast<bool>(_sendPktInterval); }

  // ---- Requests.
  void SendPkt_GuildAttendance();
  void SendPkt_GuildInfo(std::function<void(const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>&)> onDone);
  // The reply arrives as a const reference, which gives the completion no ownership. Whatever is
  // needed after the call has to be copied out.
  void SendPkt_GuildDonation(eNetGuildDonationType type,
                             std::function<void(const NetPacket::C2S::sNetRecv_GuildDonationT&)> onDone);
  void SendPkt_GuildMemo(const std::string& memo);
  void SendPkt_GuildAchievementInfo(uint64_t guildUid,
                                    std::function<void(const List<NetPacket::sNetGuildAchievementT>&)> onDone);
  void SendPkt_GuildSettingInfo(const NetPacket::sNetGuildOptionT& option);
  void SendPkt_ChangeGuildName(const std::string& name, std::function<void()> onDone);
  // The answer is a single bool. The matching window's method of the same name also takes an
  // onFail for an exchange that broke down; this one has no such second way out.
  void SendPkt_CheckOverlap(const std::string& name, std::function<void(bool)> onDone);
  void SendPkt_GuestRequestInfo(uint64_t guildUid,
                                std::function<void(const List<NetPacket::sNetApiGuildJoinReqInfoT>&)> onDone);
  void SendPkt_OtherFamilyInfo(uint64_t familyUid);
  void SendPkt_GuildDeportMember(uint64_t familyUid, std::function<void(uint64_t)> onDone);
  void SendPkt_GuildLeave();
  void SendPkt_ChangePosition(uint64_t familyUid, eNetGuildMemberPosition position,
                              std::function<void(eNetGuildMemberPosition)> onDone);
  void SendPkt_CompleteAchievementReward(
      std::function<void(const NetPacket::C2S::sNetRecv_GuildCompleteAchievementRewardT&)> onDone);
  void SendPkt_ReceiveAllAchievementReward(
      std::function<void(const NetPacket::C2S::sNetRecv_GuildAllAchievementRewardT&)> onDone);
  void SendPkt_ReceiveAchievementReward(
      int64_t achievementIdx, std::function<void(const NetPacket::C2S::sNetRecv_GuildAchievementRewardT&)> onDone);
  void SendPkt_JoinResponse(uint64_t userUid, bool isApprove);
  // Shares its timer with the craft history and the inventory lists. If the history request has
  // just started the timer, a dungeon list request made before it ends is refused too, and its
  // onDone gets null, so test the pointer before reading rows.
  void SendPkt_InstanceDungeonList(bool isCallSetup, uint64_t guildUid,
                                   ThrottledList<NetPacket::sNetApiGuildInstanceInfoT> onDone, float intervalVal);
  // Unlike the reference replies, this one is passed as a shared_ptr by value, so the completion
  // may keep it.
  void SendPkt_OpenInstanceDungeon(int64_t dungeonIdx, eNetMapDifficulty difficulty,
                                   std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_InstanceCreateT>)> onDone);
  void SendPkt_EnterInstanceDungeon(int64_t dungeonIdx, eNetMapDifficulty difficulty, std::function<void()> onDone);
  void SendPkt_CraftSlotDatas(std::function<void(const List<NetPacket::sNetApiGuildCraftSlotInfoT>&)> onDone);
  void SendPkt_CraftSlotData(int64_t slotIdx,
                             std::function<void(const std::shared_ptr<NetPacket::sNetApiGuildCraftSlotInfoT>&)> onDone);
  void SendPkt_RegisterCraftItem(int64_t slotIdx, int64_t craftIdx, std::function<void()> onDone);
  void SendPkt_RegisterCraftMaterial(
      int64_t slotIdx, int64_t craftIdx, std::shared_ptr<NetPacket::sNetItemUidCntT> material,
      std::shared_ptr<NetPacket::sNetItemUidCntT> commonMaterial,
      std::function<void(const NetPacket::C2S::sNetRecv_GuildCraftResourceAddT&)> onDone);
  void SendPkt_RemoveCraftItem(int64_t slotIdx, int64_t craftIdx,
                               std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_GuildCraftCancelT>)> onDone);
  void SendPkt_GainCraftRegisterItem(int64_t slotIdx, int64_t craftIdx, std::function<void()> onDone);
  void SendPkt_CraftHistoryData(bool isCallSetup, ThrottledList<NetPacket::sNetApiHistoryInfoT> onDone,
                                float intervalVal);
  void SendPkt_InventoryData(bool isCallSetup, ThrottledList<NetPacket::sNetApiGuildItemInfoT> onDone,
                             float intervalVal);

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _tglTaps;
  engine::Ref<engine::Image> _imgCraftAlarm;
  engine::Ref<engine::Image> _imgRequestAlarm;
  engine::Ref<engine::Image> _imgDiplomacyAlarm;
  engine::Ref<UIEntry_GuildInfo> _guildInfo;
  engine::Ref<UIEntry_GuildMember> _guildMemberInfo;
  engine::Ref<UIEntry_GuildAchievement> _guildAchievementInfo;
  engine::Ref<UIEntry_GuildDungeon> _guildDungeonInfo;
  engine::Ref<UIEntry_GuildCraft> _guildCraftInfo;
  engine::Ref<UIEntry_GuestRequestList> _guildRequestListInfo;
  engine::Ref<UIEntry_GuildDiplomacy> _guildDiplomacyInfo;
  engine::Ref<UIEntry_GuildSetting> _guildSettingInfo;
  engine::Ref<UIEntry_GuildTrade> _guildTradeInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTab(int32_t idx, bool isOn);
  // Turns the previous tab's toggle back on without its event.
  void KeepPreviousTab();
  UIEntry_GuildPage* PageOf(int32_t idx) const;
  // Takes a reference, so a page pointer from PageOf has to be tested for null before it is passed
  // on.
  static void HidePage(UIEntry_GuildPage& page);
  // The handle must be empty afterwards, or IsThrottled would go on answering true with no timer
  // running.
  void DisposeInterval();
  // The common shape of the three throttled web lists.
  template <class T, class Send>
  void ThrottledRequest(bool isCallSetup, float intervalVal, ThrottledList<T> onDone, Send&& send);
  void OpenReward(engine::Any reply);

  bool _isSendPkt = false;
  // A rename costs and a settings change is one at a time: a tap while the
  // reply is out sends nothing.
  bool _isSendChangeName = false;
  bool _isSendOption = false;
  bool _isAttendance = false;
  // Starts at 0, which is also INFO, so the index alone cannot tell whether a tab has been shown
  // yet. _prevUIEntry can: it starts out empty.
  int32_t _prevTapIdx = 0;
  // Both the running timer's handle and the throttle state: an empty handle means the next list
  // request may go out.
  rx::Disposable _sendPktInterval;
  // Held as the common page type, so one field serves whichever of the nine pages is on show.
  engine::Ref<UIEntry_GuildPage> _prevUIEntry;
  JoinReqList _reqDatas;
  int32_t _donationCnt = 0;
  bool _tradeOpen = false;
  std::vector<rx::Disposable> _events;
};

}  // namespace VORN
