#pragma once
// A row of the trade-ship list popup: one of the guild's trade ships (its
// background and icon; a tap opens the ship popup) or a repair kit (its
// icon; a tap hands the kit to the popup's choice).
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "state/models/GuildTradeShips.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;

class UISlot_TradeShipIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TradeShipIcon, Arvelin::UISlot)

 public:
  using eSlotType = UIPopup_Common_UISlot::eSlotType;
  static void DeclareFields(engine::WidgetFields<UISlot_TradeShipIcon>& f);

  // [slot type, item, registration slot, callback: without arguments for a
  // ship, taking the item for a repair kit].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();

  engine::Ref<Arvelin::UIButton> _btnClick;
  engine::Ref<Arvelin::UIImage> _imgBG;
  engine::Ref<Arvelin::UIImage> _imgShip;
  engine::Ref<Arvelin::UIImage> _imgSelect;

 protected:
  engine::Routine Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void StopLoads();

  eSlotType _slotType = eSlotType::ITEM;
  std::shared_ptr<cGuildData_cGuildTradeSlot> _registSlotData;
  UIPopup_Common_UISlot::ShipAction _clickAct;
  UIPopup_Common_UISlot::ItemAction _clickitemAct;
  std::shared_ptr<cItemData> _itemData;
  UIManagerSprites::Request _iconLoad;
  engine::RoutineHandle _backLoad;
};

// The cell's default template, with its fields.
void RegisterTradeShipIconTemplate();

}  // namespace VORN
