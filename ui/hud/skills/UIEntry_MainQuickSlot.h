#pragma once
// The quick-slot bar of the field screen: the HP potion slot and four pages
// of four item slots. A tap or hot key uses the slot's item, automatic slots
// use theirs when the client state says they are needed, a vertical swipe
// switches automatic use of buff and food items, and a used-up HP potion is
// replaced by another one by healing strength. One use request of the bar
// waits at a time, for at most two seconds.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "tables/TableGeneration.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class cItemData;
enum class eNetItemSubType : int32_t;
class UISlot_MainQuickSlot;
class UISlot_MainQuickSlotItem;

class UIEntry_MainQuickSlot : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MainQuickSlot, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();

  void Setup(const engine::AnyArgs& args_) override;
  bool TrySendPkt_ItemUse(int64_t itemIndex, bool isNoSuccessMsg);
  void DisPlayMode(bool display);
  void CancelScrollDrag();
  void SetHpPotionQuickSlotUI();
  void SetHpPotionSlotIndex(int64_t itemIndex);
  // The potions the picker offers: HP potions of the item table by strength.
  void SetHpPotionIndexs();
  // Picker buttons by the bag's counts, and the stock against the carry limit.
  void RefreshQuickHpPotionUI();
  void SetHpPotionUI(int64_t count, Arvelin::UIButton* button, engine::Text* label);
  const std::vector<int64_t>& HpPotionIndexs() const { return _hpPotionIndexs; }
  // The scroll area's drag, by pointer x.
  void OnScrollBeginDrag(float pointerX);
  void OnScrollEndDrag(float pointerX);
  UISlot_MainQuickSlot* CurQuickSlot() const;
  int CurSlot() const { return _curSlot.Value(); }
  engine::Transform* QuickSlotGroupTF() const;
  bool IsRequestPending() const { return !_isRecvPkt; }

  engine::Ref<UISlot_MainQuickSlotItem> _hpPotionItem;
  engine::Ref<Arvelin::UIButton> _btnQuickPotionSlot;
  engine::Ref<engine::GameObject> _quickPotionSlot;
  engine::Ref<engine::Text> _txtTotalHpPotionCount;
  std::vector<engine::Ref<Arvelin::UIButton>> _btnHpPotions;
  std::vector<engine::Ref<engine::Image>> _imgHpPotions;
  std::vector<engine::Ref<engine::Text>> _txtHpPotionCounts;
  std::vector<engine::Ref<UISlot_MainQuickSlot>> _quickSlots;
  std::vector<engine::Ref<engine::GameObject>> _tglSlotLight;
  engine::Ref<engine::GameObject> _scrollRect;
  engine::Ref<engine::RectTransform> _scrollRectTransform;
  float _scrollTotalSpacing = 0.0f;

 protected:
  engine::Routine Start() override;

 private:
  void SendUse(const std::shared_ptr<cItemData>& item, bool isNoSuccessMsg);
  void ShowPageLight(int page);

  std::vector<int64_t> _hpPotionIndexs;
  bool _isScrollDrag = false;
  float _scrollDragBegin = 0.0f;
  bool _isRecvPkt = true;
  rx::ReactiveProperty<int> _curSlot{0};
  rx::Disposable _pendingRelease;
  rx::Disposable _pageTween;
  bool _started = false;
};

class UISlot_MainQuickSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MainQuickSlot, Arvelin::UISlot)

 public:
  // [bar, page number]
  void Setup(const engine::AnyArgs& args_) override;
  void UseHotKey(int subSlot);
  bool IsAbilityTypeAllMatch(int64_t itemIndex) const;
  void DisplayMode(bool display);
  int Page() const { return _slot; }

  std::vector<engine::Ref<UISlot_MainQuickSlotItem>> _itemSlots;
  int _slot = 0;
};

class UISlot_MainQuickSlotItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MainQuickSlotItem, Arvelin::UISlot)

 public:
  static constexpr float kCoolTimeStep = 0.05f;

  // [bar, item table index, automatic flag, main slot, sub slot]
  void Setup(const engine::AnyArgs& args_) override;
  void SendPkt_ItemUse(bool isNoSuccessMsg);
  void InitUI();
  void SetUI();
  void SetAutoUsing();
  void CooltimeCheck();
  void CheckAutoUsing();
  // Automatic (or forced) with an item, and not on display.
  bool IsAutoUseArmed() const;
  bool IsAlreadyRegistBuffType() const;
  void DisPlayMode(bool display);
  void OnPointerDown(float y);
  void OnPointerUp(float y);
  int64_t ItemIndex() const { return _itemIndex; }
  bool IsAutoUse() const { return _isAutoUse; }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<engine::Image> _imgItem;
  engine::Ref<engine::Text> _txtCount;
  engine::Ref<engine::GameObject> _coolTime;
  engine::Ref<engine::Slider> _sldCoolTime;
  engine::Ref<engine::GameObject> _autoUsing;
  bool _isForceAutoUse = false;
  engine::Ref<UIEntry_MainQuickSlot> _quickSlotEntry;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  engine::Routine StartCooldown();

  engine::Vector2 _initPosition;
  float _pointerDownPosY = 0.0f;
  std::shared_ptr<cItemData> _itemData;
  int64_t _itemIndex = 0;
  bool _isAutoUse = false;
  int _mainSlot = -1;
  int _subSlot = -1;
  engine::RoutineHandle _corCooltime;
  bool _isDisplayMode = false;
  // Every own hero's status change asks: the row is read again only once the
  // item or the tables move.
  Arvelin::KeptByGeneration<int64_t, std::optional<eNetItemSubType>> _subType;
};

}  // namespace VORN
