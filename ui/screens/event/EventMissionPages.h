/*
 * Declares two kinds of cell and three pages that show one event's missions, exchange products and
 * refill rewards. A page receives an event index through Setup; a cell receives its record there,
 * along with the actions through which it reports back. Arguments travel as an untyped list, so a
 * caller has to keep to the order written beside each Setup. The mission and exchange pages own a
 * PagePicture, which has no destructor that gives its asset back, so their OnDestroy overrides
 * matter.
 */
#pragma once
// The events window's mission page (missions by day, the cleared-day count
// and the final reward), exchange page (products bought with an event
// currency, through the count popup) and daily refill page (rewards by
// tier and the way to the cash shop).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/WidgetFwd.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "state/models/cEventData.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/event/EventPages.h"

namespace VORN {

namespace tbl {
// A forward declaration is enough because the exchange cell holds the record only through a
// shared_ptr. Code that reads the record's columns has to include the generated table header.
struct cShopBasicTable_Record;
}

class UISlot_EventMission : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_EventMission, Arvelin::UISlot)

 public:
  using DayAct = std::function<void(int32_t, int32_t)>;
  using ClearAct = std::function<void(int32_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_EventMission>& f);
  // [entry, event index, action (day, current day), action (day)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickReward();
  // Refers to the cell's own member, so a caller that needs the record beyond the cell's life has
  // to copy it.
  const cEventData::sMissionRewardInfo& RewardInfo() const { return _rewardInfo; }

  engine::Ref<Arvelin::UIButton> _btnReward;
  engine::Ref<Arvelin::UITextTMP> _txtContent;
  engine::Ref<Arvelin::UITextTMP> _txtProgress;
  engine::Ref<engine::Slider> _sldProgress;
  engine::Ref<UIItemIcon> _itemIcon;
  engine::Ref<Arvelin::UIImage> _imgHide;

 protected:
  void Awake() override;

 private:
  void Claimed();

  // Takes the day first and the current day second. Both are int32_t, so swapped arguments would
  // still compile.
  DayAct rewardAct;
  ClearAct rewardProgressAct;
  // Held by value: the record does not follow later changes in the event data by itself.
  cEventData::sMissionRewardInfo _rewardInfo;
  int64_t _eventIdx = 0;
  int32_t _day = 0;
};

// The widget fields are public and there is no DeclareFields: the free function BuildMissionPage
// stands outside the class and can reach only public members.
class UIEntry_EventMission : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventMission, Arvelin::UIEntry)

 public:
  static constexpr int kDayTabs = 7;
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  void SetMissionToggle(int32_t maxDay);
  void SetLockDay(int32_t today, int32_t maxDay);
  void SetRedDotDay(int32_t day, int32_t today);
  void SetUIDayList(int32_t day);
  bool CheckDayClearMission(int32_t day) const;
  void MissionClearAct(int32_t day);
  int32_t Day() const { return _day; }
  int32_t ClearDayCount() const { return _clearDayCount; }
  bool IsReady() const { return _isTglReady; }

  std::vector<engine::Ref<Arvelin::UIToggle>> _tglDayGroup;
  std::vector<engine::Ref<Arvelin::UIImage>> _imgLockDay;
  std::vector<engine::Ref<Arvelin::UIImage>> _imgRedDotGroup;
  engine::Ref<Arvelin::UIImage> _imgBackGround;
  engine::Ref<UIItemIcon> _itemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _TxtDesc;
  engine::Ref<Arvelin::UITextTMP> _txtPeriod;
  engine::Ref<Arvelin::UITextTMP> _txtRewardCount;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A borrowed map: the raw pointer carries no ownership, and the page stores it in no member.
  const runtime::Dictionary<int64_t, cEventData::sMissionRewardInfo>* Missions() const;
  int32_t Today() const;
  void CountClearedDays();

  int64_t _eventIndex = 0;
  int32_t _clearDayCount = 0;
  int32_t _maxDay = 0;
  int32_t _day = 0;
  int64_t _maxSubkeyIdx = 0;
  bool _isTglReady = false;
  // Remembers the name of the loaded asset, so a repeated Setup with the same picture does not
  // load it again.
  eventui::PagePicture _background;
};

// Holds a plain item icon as a part instead of deriving from it as the reward cell does, so buying
// has a button of its own, _btnSelect.
class UISlot_EventExChange : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_EventExChange, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_EventExChange>& f);
  // [product record, action run after each purchase].
  void Setup(const engine::AnyArgs& args_) override;
  void BuyItemSetCount(int32_t count);
  void OnClickBuy();

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtLimit;
  engine::Ref<Arvelin::UITextTMP> _txtCost;
  engine::Ref<Arvelin::UIImage> _imgCurrency;
  engine::Ref<UISlot_ItemIcon> _itemIcon;

 protected:
  void Awake() override;

 private:
  void WriteLimit();

  // Shared ownership keeps the product row alive as long as the cell, or an action that captured
  // the pointer, holds it.
  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasic;
  int64_t _thisShopCost = 0;
  // Takes no arguments, so the code that supplies it has to look up the changed currency amount
  // itself.
  std::function<void()> _buyAct;
  int64_t _curBuyCount = 0;
  int64_t _maxBuyCount = 0;
  UIManagerSprites::Request _currencyIcon;
};

class UIEntry_EventExChange : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventExChange, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_EventExChange>& f);
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  void ActPurchasing();
  int64_t CurHaveCostCount() const { return _curHaveCostCount; }

  engine::Ref<Arvelin::UIImage> _imgCurCurrency;
  engine::Ref<Arvelin::UIImage> _imgBackGround;
  engine::Ref<Arvelin::UITextTMP> _txtCurCurrency;
  engine::Ref<Arvelin::UITextTMP> _txtNotice;
  engine::Ref<Arvelin::UITextTMP> _txtPeriod;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;

 protected:
  void OnDestroy() override;

 private:
  int64_t _curHaveCostCount = 0;
  int64_t _currencyIndex = 0;
  UIManagerSprites::Request _currencyIcon;
  eventui::PagePicture _background;
};

// Has neither a PagePicture nor an OnDestroy override, unlike the two pages above; a picture added
// here would need its own Release.
class UIEntry_EventRefill : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventRefill, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_EventRefill>& f);
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnCashShop;
  // Claims by itself when tapped, provided its Setup list carries the event index and the refill
  // entry as seventh and eighth values.
  engine::Ref<UISlot_EventItemSlot> _finalReward;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;

 protected:
  void Awake() override;
};

namespace eventui {
UIEntry_EventMission* BuildMissionPage(engine::TemplateContext& t, const std::string& path);
void RegisterMissionPageTemplates();
}  // namespace eventui

}  // namespace VORN
