#pragma once
// Small popups that other screens fill with ready data: a list of item
// icons, a titled list in one of six layouts, the currency tooltip placed
// beside the pressed icon, and a one-line guide toast.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;
class UITextTMPEx;

class UIPopup_Common_Scroll : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Common_Scroll, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Common_Scroll>& f);
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;

 protected:
  engine::Routine Start() override;
};

class UIPopup_Common_UISlot : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Common_UISlot, Arvelin::UIPopup)

 public:
  enum class eSlotType : int32_t {
    ITEM = 0,
    CHAR = 1,
    EXPEDITION = 2,
    GUILDTRADE_CHAR = 3,
    TRADESHIP = 4,
    TRADESHIP_REFAIR_KIT = 5
  };
  using ItemAction = std::function<void(std::shared_ptr<cItemData>)>;
  using ShipAction = std::function<void()>;

  static void DeclareFields(engine::WidgetFields<UIPopup_Common_UISlot>& f);
  void Open(engine::AnyArgs args_) override;
  // Refills the ship list while it shows repair kits.
  void RefeshUI(const std::vector<std::shared_ptr<cItemData>>& items);

  eSlotType _slotType = eSlotType::ITEM;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<UILoopVerticalScrollRect> _chars;
  engine::Ref<UILoopVerticalScrollRect> _expeditionChar;
  engine::Ref<UILoopVerticalScrollRect> _guildTradeChar;
  engine::Ref<UILoopVerticalScrollRect> _tradeShip;
  engine::Ref<engine::GameObject> _parentBtn;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  // The guild trade slot the ship rows act on, passed through as given.
  engine::Any _slotData;
  ItemAction _itemAct;

 protected:
  void Awake() override;

 private:
  UILoopVerticalScrollRect* ListOf(eSlotType type) const;
  std::vector<engine::AnyList> ShipRows(const std::vector<std::shared_ptr<cItemData>>& items,
                                        const engine::Any& action) const;
};

class UIPopup_CurrencyTooltip : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CurrencyTooltip, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CurrencyTooltip>& f);
  void Open(engine::AnyArgs args_) override;
  // The body's place from the icon's place relative to the canvas centre;
  // none on either centre line.
  static std::optional<engine::Vector2> Place(engine::Vector2 icon, engine::Vector2 iconSize,
                                              engine::Vector2 tooltipSize);

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtDescription;
  engine::Ref<engine::RectTransform> _tooltipTF;

 protected:
  void OnDestroy() override;

 private:
  UIManagerSprites::Request _iconLoad;
};

class UIPopup_Toast_GuideText : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Toast_GuideText, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Toast_GuideText>& f);
  void Open(engine::AnyArgs args_) override;

  engine::Ref<UITextTMPEx> _desc;
};

}  // namespace VORN
