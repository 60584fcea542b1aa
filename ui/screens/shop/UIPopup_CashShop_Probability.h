#pragma once
// What a product holds (the contents view, with the step list of step-up
// products) and what an item's box gives with its odds (the odds list).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "state/cItemData.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace VORN {

// A row of the odds list: one text.
class UISlot_CashShopProbabilityItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShopProbabilityItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashShopProbabilityItem>& f);
  // [text].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txt;
};

class UIPopup_CashShop_Probability : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_Probability, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_Probability>& f);
  // [item record] or [item record, eProbabilityType, item indexes to leave out].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _scroll;
  std::shared_ptr<tbl::cItemBasicTable_Record> currentTable;

 protected:
  void Awake() override;
};

class UISlot_CashShopMagnifiedItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShopMagnifiedItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashShopMagnifiedItem>& f);
  // [item].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UISlot_ItemIcon> _icon;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<Arvelin::UIButton> _btnInfo;
  engine::Ref<Arvelin::UIButton> _btnProbabilityInfo;
  std::shared_ptr<cItemData> _data;

 protected:
  void Awake() override;
};

class UIPopup_CashShop_Magnified : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_Magnified, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_Magnified>& f);
  // [shop record].
  void Open(engine::AnyArgs args_) override;
  void SetUI(const ShopRecordPtr& table);
  void OnClick_ChangeInfo(const ShopRecordPtr& table) { SetUI(table); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _scroll;
  engine::Ref<engine::RectTransform> baseTransform;
  engine::Ref<UIEntry_CashShopStepInfo> _stepInfo;
  ShopRecordPtr _currentTable;

 protected:
  void Awake() override;
};

void RegisterProductContentsTemplates();

}  // namespace VORN
