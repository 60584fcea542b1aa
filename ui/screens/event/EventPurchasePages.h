/*
 * Declares two UIEntry pages that Setup opens with an event index. Both keep that event's private
 * state beside public engine::Ref widgets, so code that builds a page can assign its parts:
 * BuildFirstBuyPage returns the first page, and DeclareFields takes the field list of the second.
 * The first page exposes the state of a chosen day through read-only getters. The second keeps the
 * shop row and the icon request that go with its price.
 */
#pragma once
// The events window's pages of events tied to a purchase: the first-buy
// page (a reward per day after the first purchase, claimed by one button)
// and the package page (a product whose daily rewards open once bought).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "state/models/cEventData.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/event/EventPages.h"

namespace engine {
// Forward declarations are enough, because this header names both types only in reference
// parameters.
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

namespace tbl {
// The row is held here only through a shared_ptr, which accepts an incomplete type.
struct cShopBasicTable_Record;
}

class UIEntry_EventFirstBuy : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventFirstBuy, Arvelin::UIEntry)

 public:
  static constexpr int kDays = 7;
  static constexpr int kRewards = 3;
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUIDay(int32_t day);
  int32_t SubKeyIdx() const { return _subKeyIdx; }
  bool IsRewarded() const { return _isRewarded; }
  // Returns a reference to the page's own list, so a caller must copy it to keep it past the page
  // or a later change.
  const cEventData::ItemList& RewardItemList() const { return _rewardItemList; }

  engine::Ref<Arvelin::UIButton> _btnReciveReward;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _TxtDesc;
  std::vector<engine::Ref<Arvelin::UIToggle>> _tglRewards;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _txtTglDay;
  engine::Ref<Arvelin::UIImage> _imgBackGround;
  std::vector<engine::Ref<UISlot_EventItemSlot>> _itemIcons;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Arvelin::UIToggle> _curTgl;
  cEventData::ItemList _rewardItemList;
  int64_t _eventIdx = 0;
  int32_t _subKeyIdx = 0;
  // Starts true, so IsRewarded() answers as if claimed until other code sets it.
  bool _isRewarded = true;
  bool _isTglReady = false;
  eventui::PagePicture _background;
};

class UIEntry_EventBuyTwoWeek : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventBuyTwoWeek, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_EventBuyTwoWeek>& f);
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();
  void ClickAction(UISlot_ItemIcon* slot);
  void OnClickPayment();

  engine::Ref<Arvelin::UIButton> _btnPayment;
  engine::Ref<Arvelin::UIImage> _imgBackGround;
  engine::Ref<Arvelin::UIImage> _imgPrice;
  engine::Ref<Arvelin::UITextTMP> _txtPrice;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtDesc;
  engine::Ref<Arvelin::UITextTMP> _txtPeriod;
  engine::Ref<Arvelin::UITextTMP> _txtLvCondition;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;
  engine::Ref<UISlot_EventItemSlot> _finalReward;
  engine::Ref<UISlot_EventItemSlot> _advancePaymentitemIcon;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Shared ownership keeps the row alive for as long as the page holds it.
  std::shared_ptr<tbl::cShopBasicTable_Record> _shopRecord;
  int64_t _eventIdx = 0;
  UIManagerSprites::Request _priceIcon;
  eventui::PagePicture _background;
};

namespace eventui {
UIEntry_EventFirstBuy* BuildFirstBuyPage(engine::TemplateContext& t, const std::string& path);
}

}  // namespace VORN
