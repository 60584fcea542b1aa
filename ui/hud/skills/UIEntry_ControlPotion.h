#pragma once
// The field's potion buttons: each slot is bound to an item that a tap uses,
// a downward swipe switches to automatic use, and a half-second hold opens
// change slots to slide onto. The bound item and the automatic flag are kept
// per family and slot; a slot whose item ran out takes a change slot's item.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "framework/UIControl.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class TemplateContext;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

enum class eNetItemSubType : int32_t;
class UISlot_ControlPotionSlot;

namespace potionslot {

inline constexpr float kHoldSeconds = 0.5f;
inline constexpr float kSwipeUnits = 5.0f;
inline constexpr float kAutoCheckSeconds = 5.0f;
inline constexpr float kAutoOffsetY = -5.0f;

// What a release within the hold time does: dy = up y − down y.
enum class eRelease : int32_t { Tap, AutoOn, AutoOff };
eRelease DecideRelease(float dy);
// The hold timer fires only past the hold time.
bool HoldFires(float held);
// IsSendPossible's rule over plain facts.
bool IsSendPossible(bool replyWaiting, int64_t tableIndex, eNetItemSubType subType, bool anyNotFullHp,
                    bool inZoneField);
// The carry limit as the stock label writes it: up to seven significant digits.
std::string CarryLimitText(float limit);
// The change slot that ends bound when the slot's item ran out: the last with
// stock, in template order; 0 for none.
int64_t PickAfterRunOut(const std::vector<std::pair<int64_t, int64_t>>& changeItemsAndStock);
// The item table's potions of `kind`, weakest (VARIABLE_VALUE) first, ties in
// table order.
std::vector<int64_t> PotionsOfKind(eNetItemSubType kind);

}  // namespace potionslot

class UISlot_ControlPotionChangeSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ControlPotionChangeSlot, Arvelin::UISlot)

 public:
  // [owning potion slot]
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshItemUI();
  void OnPointerEnter();
  void OnPointerExit();
  int64_t ItemIndex() const { return _itemIndex; }
  int64_t ItemCount() const { return _itemCount; }

  engine::Ref<engine::Image> _imgItem;
  engine::Ref<engine::Text> _txtCount;
  int64_t _itemIndex = 0;

 private:
  engine::Ref<UISlot_ControlPotionSlot> _potionSlot;
  uint64_t _itemUid = 0;
  int64_t _itemCount = 0;
};

class UISlot_ControlPotionSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ControlPotionSlot, Arvelin::UISlot)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  void SetAutoUsing(bool on);
  void SendPkt_ItemUse();
  void SetupPotionSlot(int64_t tableIndex) { _changeItemTableIndex = tableIndex; }
  void CancelPotionSlot() { _changeItemTableIndex = 0; }
  std::string GetAutoUsingConfigKey() const;
  const std::string& GetQuickSlotUniqueKey();
  void SetSlotItemData();
  void RefreshUI();
  void CheckAutoUsing();
  void CheckCooltime();
  void CheckItemCount();
  bool IsSendPossible() const;
  void SetChangeSlotItem();
  void OnPointerDown(float y);
  void OnPointerUp(float y);
  // One frame of the hold timer.
  void TickHold(float dt);

  eNetItemSubType ItemSubType() const { return _itemSubType; }
  bool IsAutoUsing() const { return _isAutoUsing; }
  int64_t TableIndex() const { return _tableIndex; }
  int64_t StackCount() const { return _stackCount; }
  bool IsDisplay() const { return _isDisplay; }

  int64_t _tableIndex = 0;
  int32_t _slotIndex = 0;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<engine::Image> _imgPotion;
  engine::Ref<engine::GameObject> _coolTime;
  engine::Ref<engine::Slider> _sldCoolTime;
  engine::Ref<engine::Text> _txtCoolTime;
  engine::Ref<engine::GameObject> _autoUsing;
  engine::Ref<engine::GameObject> _action;
  engine::Ref<engine::Text> _txtCount;
  std::vector<engine::Ref<UISlot_ControlPotionChangeSlot>> _potionChangeSlots;
  engine::Ref<engine::Text> _txtPotionCount;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  engine::Routine CoolTimeRoutine();
  void ShowChangeList();
  void StoreItemKey();

  uint64_t _itemUid = 0;
  int64_t _stackCount = 0;
  eNetItemSubType _itemSubType{};
  int64_t _changeItemTableIndex = 0;
  std::string _slotUniqueKey;
  bool _isAutoUsing = false;
  engine::Vector2 _initPosition;
  float _pointerDownPosY = 0.0f;
  float _pointEnterTime = -1.0f;
  bool _isRecvPkt = true;
  engine::RoutineHandle _corCooltime;
  bool _isDisplay = false;

  friend class UISlot_ControlPotionChangeSlot;
};

class UIEntry_ControlPotion : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ControlPotion, Arvelin::UIEntry)

 public:
  // Slots "_slot0".. with the values "slots", "slotItem{i}" and "changeItems"
  // (the item of each change slot, the same for every slot). A slot or change
  // slot the template gives no item is offered the potions of the slot's kind
  // ("slotKinds": HP, then SP potions), weakest first.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_ControlPotion& e);

  void Setup(const engine::AnyArgs& args_) override;
  UISlot_ControlPotionSlot* GetItemSlot(eNetItemSubType subType) const;
  const std::vector<engine::Ref<UISlot_ControlPotionSlot>>& PotionSlots() const { return _potionSlots; }

  std::vector<engine::Ref<UISlot_ControlPotionSlot>> _potionSlots;
  engine::Ref<Arvelin::UIButton> _btnPrevious;
  engine::Ref<Arvelin::UIButton> _btnNext;

 private:
  void OfferKinds();

  std::vector<eNetItemSubType> _slotKinds;
};

}  // namespace VORN
