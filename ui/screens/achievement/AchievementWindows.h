/*
 * Declares the tabs, slots, panel and popups of the achievement screens. Data reaches them as
 * untyped argument lists, whose expected order is noted beside the method that takes them. Taps
 * travel back up through callbacks: a tab reports its category through OnTap and a list cell
 * reports an index through OnProgress, and the panel has handlers with the matching signatures.
 * The panel holds the state the parts share, namely the chosen category and the rows being listed.
 * Records are handled as shared DetailPtr values, so a slot and the panel can refer to the same
 * one.
 */
#pragma once
// The achievement book: the rank-up header, a tab per category, the list of
// the chosen category's achievements at their current step, and the steps
// and reward popups.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "net/requests/GameRequestsForward.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/screens/achievement/AchievementRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// A forward declaration is enough here because the icon appears only inside engine::Ref; a source
// file that calls into it needs the full header.
class UISlot_ItemIcon;

// Init takes what stays fixed for a tab, its category and callback, while Setup takes just the red
// dot, so the dot can be refreshed without passing the callback again.
class UIEntry_AchievementTap : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AchievementTap, Arvelin::UIEntry)

 public:
  using OnTap = std::function<void(bool, eAchievementCategoryType)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_AchievementTap>& f);
  // [category, OnTap].
  void Init(engine::AnyArgs args_) override;
  // [red dot shown].
  void Setup(const engine::AnyArgs& args_) override;
  bool IsOnClickTgl() const;
  void SetIsOnClickTgl(bool on);
  bool IsNoticeShown() const;

  engine::Ref<Arvelin::UIToggle> _tglTap;
  engine::Ref<engine::RectTransform> _objNoticeAlarm;

 private:
  // Starts as NONE, so a tab that has not been given a category does not pass for one of the real
  // ones.
  eAchievementCategoryType _category = eAchievementCategoryType::NONE;
  OnTap _onTap;
  bool _bound = false;
};

// One class serves two places, the cells of the main list and the rows of the steps popup; the
// length of the argument list tells them apart.
class UISlot_AchievementItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AchievementItem, Arvelin::UISlot)

 public:
  // The reward icons are kept in a vector, so the type does not enforce this count. Bound a loop
  // by the vector's size as well.
  static constexpr size_t kRewards = 3;
  using OnProgress = std::function<void(int64_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_AchievementItem>& f);
  // [detail record, OnProgress] in the list's cells, [detail record] in the steps popup.
  void Setup(const engine::AnyArgs& args_) override;
  const char* GetRomanNumeralStrKey() const;
  // Despite the name this yields a pair of numbers and no truth value, so it cannot stand directly
  // in a condition.
  std::pair<int64_t, int32_t> IsValidIndex(int32_t position) const;
  // Hands out _imgBlind; the slot has no separate selection image. The pointer is borrowed and
  // must not be deleted by the caller.
  engine::Image* ImgSelect() const { return _imgBlind.Get(); }
  Arvelin::UIButton* BtnComplete() const { return _btnComplete.Get(); }
  bool IsReceiveReward() const;
  // The reference follows the slot: after the slot takes another record it refers to that one.
  // Copy the pointer to hold on to a particular record.
  const achievement::DetailPtr& Record() const { return _record; }

  engine::Ref<engine::Image> _imgAchievement;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<engine::Slider> _sliderGauge;
  engine::Ref<engine::Text> _txtGauge;
  std::vector<engine::Ref<UISlot_ItemIcon>> _rewardItems;
  engine::Ref<engine::RectTransform> _objProgress;
  engine::Ref<engine::Text> _txtProgress;
  engine::Ref<Arvelin::UIButton> _btnProgress;
  engine::Ref<Arvelin::UIButton> _btnComplete;
  engine::Ref<engine::Text> _txtState;
  engine::Ref<engine::Image> _imgBlind;

 protected:
  void Awake() override;

 private:
  void ShowGauge(float ratio, bool finished);

  achievement::DetailPtr _record;
  // Stays empty where no callback is passed, as in the steps popup. Calling an empty std::function
  // throws, so test it before use.
  OnProgress _onProgressFunc;
};

// Being an IAchievementPointInfo as well as a panel, it can be reached for a header refresh by
// code that knows nothing of the panel class.
class UIPanel_AchievementMain : public Arvelin::UIPanel, public IAchievementPointInfo {
  VORN_ENGINE_TYPE(UIPanel_AchievementMain, Arvelin::UIPanel)

 public:
  static constexpr size_t kTabs = 7;
  static void DeclareFields(engine::WidgetFields<UIPanel_AchievementMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void SendPkt_DataRenew();
  void SendPkt_RecvRewardItem(eNetAchievementRewardType type, int64_t achievementIndex);
  void UpdatePointInfo() override;
  // Has the signature of UIEntry_AchievementTap::OnTap, so it can be wired to a tab directly; isOn
  // tells whether the toggle went on or off.
  void OnClickCategoryTap(bool isOn, eAchievementCategoryType category);
  // Takes a group index, whereas SendPkt_RecvRewardItem takes an achievement index. Both are
  // int64_t, so the compiler will not notice if they are swapped.
  void OnClickProgressInfoBtn(int64_t groupIndex);
  bool IsCompleteAchievement(eAchievementCategoryType category) const;
  UISlot_AchievementItem* GetViewAchievementSlot() const;
  // Not const, unlike GetViewAchievementSlot, so a caller must allow for the panel being changed
  // by the search.
  UISlot_AchievementItem* GetScrollFindSlot();
  Arvelin::UIButton* BtnTutorial03() const { return _btnTutorial03.Get(); }
  Arvelin::UIButton* BtnTutorial04() const { return _btnTutorial04.Get(); }
  Arvelin::UIButton* BtnHome() const { return _btnHome.Get(); }
  const achievement::DetailPtr& TargetPointRecord() const { return _targetPointRecord; }
  eAchievementCategoryType CurTapType() const { return _curTapType; }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnTutorial03;
  engine::Ref<Arvelin::UIButton> _btnTutorial04;
  engine::Ref<engine::Image> _imgGradeIcon;
  engine::Ref<engine::Text> _txtGrade;
  engine::Ref<engine::Slider> _sliderGauge;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<engine::Text> _txtGauge;
  engine::Ref<UISlot_ItemIcon> _rewardItem;
  std::vector<engine::Ref<UIEntry_AchievementTap>> _tglTaps;
  engine::Ref<engine::RectTransform> _objProgress;
  engine::Ref<engine::Text> _txtProgress;
  engine::Ref<Arvelin::UIButton> _btnProgress;
  engine::Ref<Arvelin::UIButton> _btnComplet;
  engine::Ref<Arvelin::UIButton> _btnReceveAllReward;
  engine::Ref<engine::Image> _imgReceveAllBtnBlind;
  engine::Ref<UILoopVerticalScrollRect> _scrollItems;

 protected:
  void Awake() override;

 private:
  void RefreshTabs();
  // Returns a new vector and, being const, leaves _rows alone; the caller decides whether the
  // result replaces it. The records themselves are shared, not duplicated.
  std::vector<achievement::DetailPtr> ListRows(eAchievementCategoryType category) const;

  // The category in force until another is chosen.
  eAchievementCategoryType _curTapType = eAchievementCategoryType::GROWTH;
  achievement::DetailPtr _targetPointRecord;
  // Holding shared pointers keeps the listed records alive for as long as they are in here, even
  // if their source drops them.
  std::vector<achievement::DetailPtr> _rows;
};

// Receives a group index instead of records, so it has to find the group's steps itself before it
// can fill the list.
class UIPopup_AchievementDetail : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AchievementDetail, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_AchievementDetail>& f);
  // [group index (int64)].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _scrollItems;

 protected:
  void Awake() override;
};

// Overrides both Hide and OnDisable, so changes to how the popup closes must consider both ways of
// leaving the screen.
class UIPopup_AchievementReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AchievementReward, Arvelin::UIPopup)

 public:
  using RewardList = std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>;
  static void DeclareFields(engine::WidgetFields<UIPopup_AchievementReward>& f);
  // [RewardList].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::RectTransform> _animEfcObj;
  engine::Ref<UILoopHorizontalScrollRect> _rewardItems;

 protected:
  void Awake() override;
  void OnDisable() override;
};

// Registers nothing by merely being included; the registration happens when this is called.
void RegisterAchievementTemplates();

}  // namespace VORN
