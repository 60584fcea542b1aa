#pragma once
// The mission board: the daily, weekly and monthly missions offered per
// city, taken, given up, handed in and re-drawn; and the popup that hands a
// finished mission in and turns the drawn reward over on the tapped card.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class RectTransform;
}  // namespace engine

namespace VORN {

class UICurrency;
class UIEntry_QuestInfo;
namespace tbl {
struct cMissionCountTable_Record;
}
namespace NetPacket::C2S {
struct sNetRecv_QuestRewardT;
struct sNetRecv_QuestAcceptT;
struct sNetRecv_MissionRefreshT;
}  // namespace NetPacket::C2S

class UIPopup_MissionComplete : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_MissionComplete, Arvelin::UIPopup)
 public:
  enum class STATE : int32_t { Complete = 0, SendPK_Complete = 1 };
  static constexpr size_t kCards = 4;
  // From the revealed reward to the popup closing by itself.
  static constexpr float kCloseDelay = 2.0f;

  static void DeclareFields(engine::WidgetFields<UIPopup_MissionComplete>& f);
  // [cQuestData, actor id (32-bit; 0 from the mission screen)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  void SendPkt_QuestReward(int32_t index);

  STATE State() const { return _State; }

  engine::Ref<engine::RectTransform> _board;
  engine::Ref<UITextTMPEx> _title;
  engine::Ref<engine::Animation> _openAni;
  engine::Ref<Arvelin::UITextTMP> _familyExp;
  engine::Ref<Arvelin::UITextTMP> _exp;
  engine::Ref<Arvelin::UITextTMP> _vis;
  std::array<engine::Ref<UIItemIcon>, kCards> _RewardItems;
  std::array<engine::Ref<Arvelin::UIButton>, kCards> _btnRewardItems;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnReply(const std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>& reply);
  void SetCardsInteractable(bool on);

  std::shared_ptr<cQuestData> _data;
  STATE _State = STATE::Complete;
  int32_t _actorID = 0;
  int32_t _btnIndex = 0;
  bool _aniWasPlaying = false;
  rx::Disposable _disposable;
};

class UIToggle_MissionCity : public Arvelin::UIToggle {
  VORN_ENGINE_TYPE(UIToggle_MissionCity, Arvelin::UIToggle)
 public:
  static void DeclareFields(engine::WidgetFields<UIToggle_MissionCity>& f);
  void SetMapIndex(int64_t index, ePeriodType mainTab);
  void SetMainTabType(ePeriodType mainTab);
  void UpdateTitle();
  // Mark shown when the counts (main map index to count) hold this city.
  void UpdateRedDot(const runtime::Dictionary<int64_t, int32_t>* counts);

  int64_t mapIndex = 0;
  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UITextTMP> _title;
  engine::Ref<engine::RectTransform> _redDots;

 private:
  ePeriodType _mainTab = ePeriodType::DAILY;
  std::shared_ptr<tbl::cMissionCountTable_Record> _table;
  uint32_t _iconTicket = 0;
};

class UISlot_MissionListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MissionListItem, Arvelin::UISlot)
 public:
  using OnClick = std::function<void(std::shared_ptr<cQuestData>)>;

  static void DeclareFields(engine::WidgetFields<UISlot_MissionListItem>& f);
  // [mission, selected mission (may be none), click callback (may be none)].
  void Setup(const engine::AnyArgs& args_) override;
  void SetSelcted(const std::shared_ptr<cQuestData>& value);
  const std::shared_ptr<cQuestData>& Data() const { return _data; }

  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<Arvelin::UIImage> _imgClass;
  engine::Ref<Arvelin::UITextTMP> _txtMain;
  engine::Ref<Arvelin::UITextTMP> _txtSub;
  engine::Ref<engine::RectTransform> _goCheck;
  engine::Ref<engine::RectTransform> _goDoing;
  engine::Ref<engine::RectTransform> _selected;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cQuestData> _data;
  OnClick _onClick;
  uint32_t _iconTicket = 0;
};

class UIPanel_MissionMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_MissionMain, UIPanel_Active)
 public:
  static constexpr int32_t kMaxWhenMissing = 3;

  static void DeclareFields(engine::WidgetFields<UIPanel_MissionMain>& f);
  void Show() override;
  void Open(engine::AnyArgs args_) override;
  void SetMainTab(ePeriodType mainTab);
  void SetCityTab(int64_t index);
  void UpdateUI();
  void SetMissionData(std::shared_ptr<cQuestData> questData);
  void UpdateRedDot();

  ePeriodType MainTab() const { return _mainTab; }
  int64_t CurMapIndex() const { return _curMapIndex; }
  int32_t AcceptCount() const { return _acceptCount; }
  const std::shared_ptr<cQuestData>& SelectedData() const { return _selectedData; }

  // The quest book's record of the selection, shared by the button handlers.
  static inline std::shared_ptr<cQuestData> SelectedQuestData;

  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnBack;
  std::array<engine::Ref<Arvelin::UIToggle>, 3> _tglMain;
  std::array<engine::Ref<engine::RectTransform>, 3> _goMainRedDots;
  // One per entry of the main map index list; the template builds them.
  std::vector<engine::Ref<UIToggle_MissionCity>> _tglCityTabs;
  engine::Ref<UILoopVerticalScrollRect> _LoopScroll;
  engine::Ref<UIEntry_QuestInfo> _Area_Info;
  engine::Ref<Arvelin::UIButton> _btnQuestAccept;
  engine::Ref<Arvelin::UIButton> _btnQuestCancel;
  engine::Ref<Arvelin::UIButton> _btnQuestReward;
  engine::Ref<Arvelin::UITextTMP> _txtAcceptCount;
  engine::Ref<Arvelin::UITextTMP> _txtCompleteCount;
  engine::Ref<Arvelin::UIButton> _btnReflash;
  engine::Ref<Arvelin::UITextTMP> _txtReflash;
  engine::Ref<UICurrency> _ReflashCost;
  engine::Ref<UITextTMPEx> _txtReflashNotice;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAccept();
  void OnAcceptReply(const NetPacket::C2S::sNetRecv_QuestAcceptT& reply);
  void OnCancel();
  void OnReward();
  void OnReflash();
  // `city`: the city the re-draw was asked for, whichever is shown by its answer.
  void OnRefreshReply(const NetPacket::C2S::sNetRecv_MissionRefreshT& reply, int64_t city);

  ePeriodType _mainTab = ePeriodType::DAILY;
  int64_t _curMapIndex = 0;
  int32_t _acceptCount = 0;
  std::map<int32_t, int32_t> maxCounts;
  std::shared_ptr<cQuestData> _selectedData;
  cQuestDatas::MissionCounts canCompleteCounts;
  std::vector<rx::Disposable> _subscriptions;
};

void RegisterMissionScreenTemplates();

}  // namespace VORN
