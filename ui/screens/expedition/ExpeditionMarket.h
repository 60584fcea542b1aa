#pragma once
// The expedition market: the day's price of every good expeditions bring
// home, against its reference price, and the sale of a held stack to the
// game server. Opened by the market NPC's service on the field.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "rx/Disposable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}

namespace VORN {

namespace NetPacket {
struct sNetApiExpeditionMarketInfoT;
}

class UIItemIcon;
class UICountSlider;

class UISlot_ExpeditionTradeItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ExpeditionTradeItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ExpeditionTradeItem>& f);
  static void DeclareParts(engine::TemplateParts<UISlot_ExpeditionTradeItem>& p);
  // [market line].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick();

  uint64_t _itemUid = 0;
  int64_t _itemPrice = 0;
  engine::Ref<UIItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtCostVal;
  engine::Ref<engine::Text> _txtCostRate;
  engine::Ref<engine::Image> _imgCostRateBg;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<engine::Image> _imgSelect;
  // The cell's own button.
  engine::Ref<Arvelin::UIButton> _button;

 protected:
  void Awake() override;
};

class UIEntry_ExpeditionTradeItemInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ExpeditionTradeItemInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ExpeditionTradeItemInfo>& f);
  // [item uid, unit price].
  void Setup(const engine::AnyArgs& args_) override;
  // The sale's answer.
  void OnSellResult(eNetResultType result);
  int32_t RegistCnt() const { return _registCnt; }

  uint64_t _itemUid = 0;
  int32_t _registCnt = 0;
  int64_t _itemPrice = 0;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UIItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<UICountSlider> _countSlider;
  engine::Ref<engine::Text> _txtCostVal;
  engine::Ref<Arvelin::UIButton> _btnSell;

 protected:
  void Awake() override;
};

class UIPanel_ExpeditionTradeMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_ExpeditionTradeMain, Arvelin::UIPanel)

 public:
  using Line = std::shared_ptr<NetPacket::sNetApiExpeditionMarketInfoT>;
  static void DeclareFields(engine::WidgetFields<UIPanel_ExpeditionTradeMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void ClearData();
  void SendPkt_ExpeditionMarketItems();
  // Held goods first, then the higher rate, then the higher market index.
  static bool CompareItems(const Line& a, const Line& b);
  void OnClickListItem(uint64_t itemUid, int64_t price, engine::Image* selectImage);
  void SendPkt_SellExpeditionMarketItem(uint64_t itemUid, int32_t count, int64_t price,
                                        std::function<void(eNetResultType)> callback);

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<UIEntry_ExpeditionTradeItemInfo> _tradeInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  rx::Disposable _resetTime;
  engine::Ref<engine::Image> _imgPrevSelect;
  // Replies of requests sent before the last ClearData are dropped.
  uint64_t _generation = 0;
};

void RegisterExpeditionMarketTemplates();

}  // namespace VORN
