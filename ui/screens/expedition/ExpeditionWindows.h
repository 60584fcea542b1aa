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
#include "tables/gen/TableForward.h"
#include "tables/gen/cExpeditionBasicTable.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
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
class cCharacterData;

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

// A hero of the expedition lists (crew slots, the ship's crew, a
// condition's heroes); a covered hero cannot be chosen.
class UISlot_ExpeditionCharacterIcon : public UISlot_CharacterIcon {
  VORN_ENGINE_TYPE(UISlot_ExpeditionCharacterIcon, UISlot_CharacterIcon)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ExpeditionCharacterIcon>& f);
  // The icon's three, then [3] whether it sits in a crew slot.
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick_Selected() override;
  void Active(bool showCover, bool showPicture);
  void ActiveCharIcon(bool shown);
  bool IsShowCharIcon() const;

  bool _isDispatchChar = false;
  engine::Ref<engine::RectTransform> _objCharIcon;
  engine::Ref<engine::Text> _txtShadowNotice;
};

// The ship details view: the ship's status, destination, conditions and
// possible rewards, its state with its pictures, the countdown and the price
// of instant completion, the crew, collecting, and stepping to the ships
// the player may open.
class UIEntry_ExpeditionShipInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionShipInfo, Arvelin::UIEntry)

 public:
  static constexpr size_t kStatusRows = 4, kStars = 5, kConditions = 3, kCrew = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionShipInfo>& f);
  // The condition slots of the view at `path`: each slot's name, mark and
  // hero-list button under a group of its own.
  static void GroupConditionSlots(engine::TemplateContext& t, const std::string& path, UIEntry_ExpeditionShipInfo& view);
  // The crew icons of the view at `path`, each with its own parts.
  static void BuildCrewIcons(engine::TemplateContext& t, const std::string& path, UIEntry_ExpeditionShipInfo& view);
  // [ship list, position].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void ClearDisposable();
  void ClearData() { ClearDisposable(); }
  int32_t CurDataIdx() const { return _curDataIdx; }
  int32_t PrevIdx() const { return _prevIdx; }
  int32_t NextIdx() const { return _nextIdx; }
  engine::RectTransform* ConditionGroupTF() const { return _conditionGroupTF.Get(); }
  engine::RectTransform* RewardGroupTF() const { return _rewardGroupTF.Get(); }
  const engine::Ref<Arvelin::UIButton>& BtnDispatch() const { return _btnDispatch; }
  // Whether the player may open the ship (its requirement met).
  static bool IsOpenCard(int64_t expeditionIdx, int64_t expeditionKey);
  // The heroes of a condition: owned first, then not away, then the higher index.
  static std::vector<std::shared_ptr<cCharacterData>> FindChars(const tbl::cConditionTypeTable_Record& condition);

  engine::Ref<engine::Image> _imgBG;
  engine::Ref<engine::Image> _imgShip;
  engine::Ref<engine::Text> _txtShipName;
  engine::Ref<Arvelin::UIButton> _btnOpenStatus;
  engine::Ref<Arvelin::UIButton> _btnCloseStatus;
  engine::Ref<engine::RectTransform> _objStatus;
  std::array<engine::Ref<engine::Text>, kStatusRows> _txtShipStatus;
  std::array<engine::Ref<engine::Text>, kStatusRows> _txtShipStatusVals;
  engine::Ref<Arvelin::UIButton> _btnPrev;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<engine::Text> _txtDestinationName;
  engine::Ref<engine::Image> _imgDestination;
  engine::Ref<engine::Text> _txtCompleteTime;
  std::array<engine::Ref<engine::Image>, kStars> _imgGrades;
  engine::Ref<engine::RectTransform> _conditionGroupTF;
  std::array<engine::Ref<engine::Text>, kConditions> _txtConditionName;
  std::array<engine::Ref<engine::Image>, kConditions> _imgConditionMark;
  std::array<engine::Ref<Arvelin::UIButton>, kConditions> _btnConditionMenu;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<engine::RectTransform> _rewardGroupTF;
  engine::Ref<UILoopHorizontalScrollRect> _rewardItems;
  engine::Ref<Arvelin::UIButton> _btnDispatch;
  engine::Ref<Arvelin::UIButton> _btnReturn;
  engine::Ref<Arvelin::UIButton> _btnComplete;
  engine::Ref<engine::Text> _txtComplete;
  engine::Ref<engine::RectTransform> _objDispatchInfo;
  engine::Ref<engine::Text> _txtDispatchNotice;
  std::array<engine::Ref<UISlot_ExpeditionCharacterIcon>, kCrew> _dispatchChars;

  void ExpeditionShipState();
  void SetupDetailInfo();
  void CheckUpSwitchBtnInfo();
  void UpdateTimer(runtime::TimeSpan left);
  void CompleteDispatch();
  void OnClickCharMenu(size_t slot);
  int64_t ImmediateCost() const { return _immediateCost; }
  const std::string& RemainTime() const { return _remainTime; }

 protected:
  void Awake() override;

 private:
  void ButtonActive(bool dispatched);
  void OnClickComplete();
  void SetupConditionSlotInfo(size_t slot, const tbl::cConditionTypeTable_Record& condition);
  void SetupRewards(const cExpeditionBasicTable::Record& row);
  void WriteSafety(const cExpeditionBasicTable::Record& row, const cExpeditionData::cDispatchData* dispatch);
  void StepTo(int32_t position);
  std::vector<cExpeditionData::sShipData> _shipDatas;
  cExpeditionData::sShipData _ship;
  std::array<std::shared_ptr<const tbl::cConditionTypeTable_Record>, kConditions> _conditionRecords;
  bool _isComplete = false;
  int32_t _curDataIdx = 0;
  int32_t _prevIdx = -1;
  int32_t _nextIdx = -1;
  int8_t _dispatchDataIdx = -1;
  int64_t _immediateCost = 0;
  std::string _remainTime;
};

// The crew popup: the ship's destination, conditions and rewards, the
// member slots, the player's heroes and the safety gauge their power fills.
// The chosen heroes live here until a dispatch through the panel succeeds.
class UIPopup_ExpeditionSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionSelect, Arvelin::UIPopup)

 public:
  static constexpr size_t kMembers = 5, kStars = 5, kConditions = 3;
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionSelect>& f);
  // The condition slots and member slots of the popup's template.
  static void BuildParts(engine::TemplateContext& t, UIPopup_ExpeditionSelect& w);
  // [ship, action taking the ship's row (may be absent)].
  void Open(engine::AnyArgs args_) override;
  void UpdateDispatchMember(bool add, const std::shared_ptr<cCharacterData>& hero, bool isAuto = false);
  void ReleaseAllSelectChars();
  void SelectCharAllRelease();
  void ChangeDefSliderValue(int64_t change);
  void AutoOrganize();
  void OnClickCharMenu(size_t slot);
  // How many condition names the chosen heroes cover, counted as given.
  int32_t IncludeConditionCnt() const;
  bool IsHaveConditionChar() const;
  const std::vector<uint64_t>& SelectCharUids() const { return _selectCharUids; }
  const std::vector<std::string>& ConditionTypes() const { return _conditionTypes; }
  int64_t TotalDefRate() const { return _totalDefRate; }
  // Read by the expedition tutorial.
  engine::Transform* RateGaugeTF() const { return _defRateSlider ? _defRateSlider->transform()->parent() : nullptr; }
  engine::GameObject* DispatchBtnTF() const { return _btnDispatch ? _btnDispatch->gameObject() : nullptr; }
  engine::RectTransform* GroupHeroSlotTF() const { return _groupHeroSlotTF.Get(); }
  const engine::Ref<Arvelin::UIButton>& BtnCloseWindow() const { return _btnClose; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnAllRelease;
  engine::Ref<Arvelin::UIButton> _btnAutoOrganize;
  engine::Ref<Arvelin::UIButton> _btnDispatch;
  engine::Ref<engine::RectTransform> _groupHeroSlotTF;
  std::array<engine::Ref<UISlot_ExpeditionCharacterIcon>, kMembers> _dispatchMemberChars;
  engine::Ref<UILoopVerticalScrollRect> _haveChars;
  engine::Ref<engine::Text> _txtDestination;
  engine::Ref<engine::Text> _txtDestinationName;
  engine::Ref<engine::Image> _imgDestination;
  engine::Ref<engine::Text> _txtCompleteTime;
  std::array<engine::Ref<engine::Image>, kStars> _imgGrades;
  std::array<engine::Ref<engine::Text>, kConditions> _txtConditionName;
  std::array<engine::Ref<engine::Image>, kConditions> _imgConditionMark;
  std::array<engine::Ref<Arvelin::UIButton>, kConditions> _btnConditionMenu;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<engine::Slider> _defRateSlider;
  engine::Ref<engine::Text> _txtDefRate;
  engine::Ref<UILoopHorizontalScrollRect> _rewardItems;

 protected:
  void Awake() override;

 private:
  void SetupConditionInfo(int64_t conditionKey, const cExpeditionBasicTable::Record& row);
  void WriteDefRate();
  void FillHaveChars(const std::vector<std::shared_ptr<cCharacterData>>& heroes);
  std::vector<std::shared_ptr<cCharacterData>> SortedHaveChars() const;
  bool IsInclusionCondition(const cCharacterData& hero) const;
  bool IsIncludeContidion(std::vector<size_t>& includeConditionIdxs, const cCharacterData& hero) const;
  bool IsChosen(uint64_t uid) const;
  void Dispatch();
  int64_t _totalDefRate = 0;
  int32_t _gaugeMax = 0;
  std::vector<uint64_t> _selectCharUids;
  std::vector<std::string> _conditionTypes;
  cExpeditionData::sShipData _shipData;
  std::function<void()> _onDispatchFunc;
  std::array<std::shared_ptr<const tbl::cConditionTypeTable_Record>, kConditions> _conditionRecords;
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

// One ship's result: the safety gauge its crew reached, the gain and the
// losses, the rewards added up per item.
class UIEntry_ExpeditionRewardInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionRewardInfo, Arvelin::UIEntry)

 public:
  static constexpr size_t kValues = 4;  // the gain, then three losses
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionRewardInfo>& f);
  // [result, ship row, crew ids].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Slider> _safeRateSlider;
  engine::Ref<engine::Text> _txtRate;
  engine::Ref<engine::Text> _txtTitle;
  std::array<engine::Ref<engine::Text>, kValues> _rewardValues;
  engine::Ref<UILoopHorizontalScrollRect> _rewardItems;

 protected:
  void Awake() override;

 private:
  void WriteRate();
};

// A tab of the several-ships popup: its toggle runs the tab's action.
class UIEntry_ExpeditionRewardTap : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionRewardTap, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionRewardTap>& f);
  // [action taking the toggle's state, tab name].
  void Setup(const engine::AnyArgs& args_) override;
  const engine::Ref<Arvelin::UIToggle>& Toggle() const { return _tglTap; }

  engine::Ref<Arvelin::UIToggle> _tglTap;
  engine::Ref<engine::Text> _txtTapName;

 protected:
  void Awake() override;

 private:
  std::function<void(bool)> _onClickFunc;
};

class UIPopup_ExpeditionReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionReward>& f);
  // [results (the first is shown), ship row, crew ids].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UIEntry_ExpeditionRewardInfo> _rewardInfo;
  engine::Ref<engine::RectTransform> _objContents;

 protected:
  void Awake() override;
};

class UIPopup_ExpeditionRewards : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExpeditionRewards, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExpeditionRewards>& f);
  static void DeclareParts(engine::TemplateParts<UIPopup_ExpeditionRewards>& p);
  // [results, first keys, second keys, crew lists], in one order.
  void Open(engine::AnyArgs args_) override;
  void OnClickDefaultTap(bool isClick);
  const ExpeditionResults& Results() const { return _datas; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  // The tabs' parent; the template holds the total tab and the ship tab
  // the others are copied from.
  engine::Ref<engine::RectTransform> _tapGroup;
  std::vector<engine::Ref<UIEntry_ExpeditionRewardTap>> _tglTaps;
  engine::Ref<UIEntry_ExpeditionRewardInfo> _rewardInfo;
  engine::Ref<UILoopHorizontalScrollRect> _rewardItems;

 protected:
  void Awake() override;

 private:
  engine::Ref<UIEntry_ExpeditionRewardTap> _totalTap;
  engine::Ref<UIEntry_ExpeditionRewardTap> _shipTapModel;
  ExpeditionResults _datas;
};

void RegisterExpeditionResultTemplates();

void RegisterExpeditionTemplates();

}  // namespace VORN
