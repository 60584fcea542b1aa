#pragma once
// The expedition panel: the lobby with its ship cards, ticket counter and
// collect-all button, the ship details view, the crew popup and the result
// popups. The panel sends every expedition request; the dispatches, tickets
// and reset time live in the expedition model and are read from there.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cExpeditionData.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
struct sNetExpeditionCompleteT;
namespace C2S {
struct sNetRecv_ExpeditionTicketBuyT;
struct sNetRecv_ExpeditionDispatchT;
}  // namespace C2S
}  // namespace NetPacket

using ExpeditionResults = std::vector<std::shared_ptr<NetPacket::sNetExpeditionCompleteT>>;

class UIPanel_ExpeditionMain;

class UISlot_ExpeditionShipCard : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ExpeditionShipCard, Arvelin::UISlot)

 public:
  static constexpr size_t kStars = 5;
  static void DeclareFields(engine::WidgetFields<UISlot_ExpeditionShipCard>& f);
  // [ship, position in the panel's list, completion action].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateTimerText(runtime::TimeSpan left);
  const engine::Ref<Arvelin::UIButton>& BtnSelect() const { return _btnSelect; }

  int32_t _slotDataIdx = 0;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<engine::Image> _imgBG;
  engine::Ref<engine::Image> _imgShip;
  std::array<engine::Ref<engine::Image>, kStars> _imgGradeStars;
  engine::Ref<engine::Text> _txtCardName;
  engine::Ref<engine::RectTransform> _objDispatch;
  engine::Ref<engine::Text> _txtDispatchNotice;
  engine::Ref<engine::RectTransform> _objLock;
  engine::Ref<engine::Text> _txtLockNotice;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnComplete();
  bool _hasRecord = false;
  int32_t _requireType = 0;
  int64_t _requireValue = 0;
  std::function<void()> _completeFunc;
};

class UIEntry_ExpeditionLobby : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionLobby, Arvelin::UIEntry)

 public:
  static constexpr size_t kTaps = 2;
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionLobby>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void OnClickTaps(int32_t tap, bool on);
  std::vector<int8_t> CheckCompleteExpedition();
  void UpdateDispatchCnt();
  void ResetInfo();
  int32_t CurTap() const { return _curTap; }
  const engine::Ref<UILoopHorizontalScrollRect>& ShipCardScrollRect() const { return _shipCards; }

  std::array<engine::Ref<Arvelin::UIToggle>, kTaps> _tglTaps;
  engine::Ref<engine::Text> _txtDispatchCnt;
  engine::Ref<Arvelin::UIButton> _btnDispatchAddCnt;
  engine::Ref<UILoopHorizontalScrollRect> _shipCards;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<Arvelin::UIButton> _btnAllReceive;
  engine::Ref<engine::Image> _imgReceiveBtnBlind;

 protected:
  void Awake() override;

 private:
  void FillCards();
  void BuyTicket();
  void ReceiveAll();
  int32_t _curTap = 0;
};

// The ship details view: the ship's state, its countdown with the price of
// instant completion, and collecting; the rest in its least form: UIEntry_ExpeditionShipInfo
class UIEntry_ExpeditionShipInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionShipInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionShipInfo>& f);
  // [ship list, position].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void ClearDisposable();
  void ClearData() { ClearDisposable(); }
  int32_t CurDataIdx() const { return _curDataIdx; }
  engine::RectTransform* ConditionGroupTF() const { return _conditionGroupTF.Get(); }
  engine::RectTransform* RewardGroupTF() const { return _rewardGroupTF.Get(); }
  const engine::Ref<Arvelin::UIButton>& BtnDispatch() const { return _btnDispatch; }

  engine::Ref<engine::Text> _txtShipName;
  engine::Ref<engine::RectTransform> _conditionGroupTF;
  engine::Ref<engine::RectTransform> _rewardGroupTF;
  engine::Ref<Arvelin::UIButton> _btnDispatch;
  engine::Ref<Arvelin::UIButton> _btnReturn;
  engine::Ref<Arvelin::UIButton> _btnComplete;
  engine::Ref<engine::Text> _txtComplete;
  engine::Ref<engine::RectTransform> _objDispatchInfo;
  engine::Ref<engine::Text> _txtDispatchNotice;

  void ExpeditionShipState();
  void UpdateTimer(runtime::TimeSpan left);
  void CompleteDispatch();
  int64_t ImmediateCost() const { return _immediateCost; }
  const std::string& RemainTime() const { return _remainTime; }

 protected:
  void Awake() override;

 private:
  void ButtonActive(bool dispatched);
  void OnClickComplete();
  cExpeditionData::sShipData _ship;
  bool _isComplete = false;
  int32_t _curDataIdx = 0;
  int8_t _dispatchDataIdx = -1;
  int64_t _immediateCost = 0;
  std::string _remainTime;
};

// The crew popup keeps the chosen heroes by id and dispatches through the
// panel after its checks, in its least form: UIPopup_ExpeditionSelect
class UIPopup_ExpeditionSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionSelect, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionSelect>& f);
  // [ship, action taking the ship's row (may be absent)].
  void Open(engine::AnyArgs args_) override;
  void UpdateDispatchMember(bool add, uint64_t charUid);
  const std::vector<uint64_t>& SelectCharUids() const { return _selectCharUids; }
  // Read by the expedition tutorial.
  engine::Transform* RateGaugeTF() const { return _defRateSlider ? _defRateSlider->transform()->parent() : nullptr; }
  engine::GameObject* DispatchBtnTF() const { return _btnDispatch ? _btnDispatch->gameObject() : nullptr; }
  engine::RectTransform* GroupHeroSlotTF() const { return _groupHeroSlotTF.Get(); }
  const engine::Ref<Arvelin::UIButton>& BtnCloseWindow() const { return _btnClose; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnDispatch;
  engine::Ref<engine::RectTransform> _groupHeroSlotTF;
  engine::Ref<engine::Slider> _defRateSlider;

 protected:
  void Awake() override;

 private:
  void Dispatch();
  cExpeditionData::sShipData _shipData;
  std::function<void()> _onDispatchFunc;
  std::vector<uint64_t> _selectCharUids;
};

class UIPanel_ExpeditionMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_ExpeditionMain, UIPanel_Active)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_ExpeditionMain>& f);
  void Show() override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;

  // The expedition requests; each handles its reply as the screens need.
  void SendPkt_ExpeditionTicketInfo(std::function<void()> callback);
  void SendPkt_ExpeditionListInfo(std::function<void(const std::vector<cExpeditionData::sShipData>&)> callback);
  void SendPkt_AddExpeditionCount(std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_ExpeditionTicketBuyT>)> callback);
  void SendPkt_DispatchExpedition(int64_t idx, int64_t key, const std::vector<uint64_t>& charUids,
                                  std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_ExpeditionDispatchT>)> callback);
  void SendPkt_CancelDispatchExpedition(int32_t slotIdx, std::function<void()> callback);
  void SendPkt_ImmediateDispatchExpedition(int32_t slotIdx, std::function<void()> callback);
  void SendPkt_CompleteDispatchExpedition(int32_t slotIdx, std::function<void(const ExpeditionResults&)> callback);
  void SendPkt_AllReceiveExpeditionReward(const std::vector<int8_t>& datas, std::function<void(const ExpeditionResults&)> callback);

  void OnClickShipCard(int32_t position);
  void ClearData();
  const std::vector<cExpeditionData::sShipData>& ShipDatas() const { return _shipDatas; }
  // Read by the expedition tutorial.
  const engine::Ref<UILoopHorizontalScrollRect>& ShipCardScrollRect() const;
  engine::RectTransform* ConditionGroupTF() const;
  engine::RectTransform* RewardGroupTF() const;
  const engine::Ref<Arvelin::UIButton>& BtnDispatch() const;
  const engine::Ref<Arvelin::UIButton>& BtnHome() const { return _btnHome; }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnNotice;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UIEntry_ExpeditionLobby> _lobbyView;
  engine::Ref<UIEntry_ExpeditionShipInfo> _shipInfoView;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class UIEntry_ExpeditionLobby;
  void ToLobby();
  void Complete(const std::string& name, const std::vector<int8_t>& slots, const char* sound,
                std::function<void(const ExpeditionResults&)> callback);
  rx::Disposable _disposable;
  std::vector<cExpeditionData::sShipData> _shipDatas;
};

// The result popups keep the results and show the added-up rewards, in
// their least form: UIPopup_ExpeditionReward
class UIPopup_ExpeditionReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionReward>& f);
  // [results, ship row, crew ids].
  void Open(engine::AnyArgs args_) override;
  const ExpeditionResults& Results() const { return _datas; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::Text> _txtRewards;

 protected:
  void Awake() override;
  ExpeditionResults _datas;
};

class UIPopup_ExpeditionRewards : public UIPopup_ExpeditionReward {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionRewards, UIPopup_ExpeditionReward)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionRewards>& f);
  // [results, first keys, second keys, crew lists].
  void Open(engine::AnyArgs args_) override;
  const std::vector<int64_t>& ExpeditionIdxs() const { return _idxs; }

 private:
  std::vector<int64_t> _idxs;
};

void RegisterExpeditionTemplates();

}  // namespace VORN
