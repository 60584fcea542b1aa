/*
 * Three widgets nest here: an icon cell for one equip slot, a row with a hero's face and five such
 * cells, and the panel that lists the rows. The panel owns two reactive picks, one for a slot and
 * one for a hero, and a row's Setup receives both together with the click callbacks. Taps
 * therefore go up as callbacks, while a changed pick can come back down through the row's
 * subscriptions. The panel also holds the plan, the category and the edit mode, and shows the plan
 * to others through const access.
 */
#pragma once
// The equipment change panel: one row per owned hero with the slots of the
// chosen category; slot and hero exchanges build a plan on a working copy,
// and save sends the whole plan as one swap request. The heroes change only
// with the success reply.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/screens/character/equip/EquipChangeRules.h"
#include "ui/screens/character/hero/HeroListFilter.h"

namespace engine {
template <class T>
class WidgetFields;
// These two are only named inside Ref and pointer types here, so a forward declaration is enough;
// code that uses their members needs the full headers.
class RectTransform;
class Animator;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;
struct LoadSpriteData;

class UISlot_SwapItemIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SwapItemIcon, Arvelin::UISlot)

 public:
  using Slot = equip::Slot;
  using OnSlot = std::function<void(Slot)>;
  static void DeclareFields(engine::WidgetFields<UISlot_SwapItemIcon>& f);

  // [cSwapItemData, slot-click callback].
  void Setup(const engine::AnyArgs& args_) override;
  void SetItemUI();
  void ActiveBlind(bool on);
  void ActiveSelect(bool on);
  eNetEquipType GetEquipType() const { return _equipType; }
  void SetupIcon(bool hasItem);
  void ItemIconSetup();
  void SetEnchantIconImg();
  void PlayGradeAnimation();
  // The mark's colour grade from the slot's item (0 when hidden).
  int32_t EnchantMarkGrade() const { return _enchantGrade; }
  // Returns a reference to the member, so a caller that holds on to it will see a later Setup's
  // slot; copy it to keep the old one.
  const Slot& SwapIconData() const { return _swapIconData; }

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UIImage> _imgGradeBG;
  engine::Ref<engine::Animator> _aniGradeBG;
  engine::Ref<Arvelin::UIImage> _imgLock;
  engine::Ref<Arvelin::UIImage> _imgEquipped;
  engine::Ref<Arvelin::UIImage> _imgUpArrow;
  engine::Ref<Arvelin::UIImage> _imgCooltimeShadow;
  engine::Ref<Arvelin::UIImage> _imgCommonShadow;
  engine::Ref<Arvelin::UIImage> _imgEnchantIcon;
  engine::Ref<engine::RectTransform> _tfLayoutLeft;
  engine::Ref<engine::GameObject> _select;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIButton> _btnNotSell;
  engine::Ref<Arvelin::UIImage> _imgPeriodCooltime;
  engine::Ref<Arvelin::UITextTMP> _txtRefineVal;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Slot _swapIconData;
  OnSlot _clickAct;
  // Starts as NONE, so GetEquipType has a defined answer on a cell that was given no slot yet.
  eNetEquipType _equipType = eNetEquipType::NONE;
  int32_t _enchantGrade = 0;
  // A shared_ptr may hold a type that is only declared here, because its deleter is fixed where
  // the object is created.
  std::shared_ptr<LoadSpriteData> _iconLoad, _frameLoad;
  engine::RoutineHandle _markLoad;
};

class UISlot_ChangeItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ChangeItem, Arvelin::UISlot)

 public:
  using Row = equip::Row;
  using Slot = equip::Slot;
  using SlotPick = rx::ReactiveProperty<Slot>;
  using RowPick = rx::ReactiveProperty<Row>;
  // The number of cells is the same for each category. CategorySlots returns a vector of open
  // length, so a category's list must stay within five entries to have a cell for each slot.
  static constexpr size_t kIconCount = 5;
  static void DeclareFields(engine::WidgetFields<UISlot_ChangeItem>& f);

  // [eEquipCategory, cSwapCharacterData, slot pick, hero pick, slot-click
  // callback, hero-click callback].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(const Slot& pick);
  void SetCharUI(const Row& pick);
  void RefreshItemUI();
  void StopSubScribe();
  const Row& CharSlotData() const { return _charSlotData; }

  engine::Ref<Arvelin::UIButton> _btnChange;
  engine::Ref<Arvelin::UIImage> _imgFace;
  std::array<engine::Ref<UISlot_SwapItemIcon>, kIconCount> _itemIcons;
  engine::Ref<engine::GameObject> _charSelect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Row _charSlotData;
  // The picks are held by shared pointer and can outlive a row, so the row has to end its own
  // subscriptions.
  rx::Disposable _disposable, _disposableChar;
  bool _isReady = false;
  // Receives the whole Row, unlike the slot-click callback, which the icon cells call with a Slot.
  std::function<void(Row)> _actChatSwap;
  engine::RoutineHandle _faceLoad;
};

class UIPanel_EquipChange : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_EquipChange, UIPanel_Active)

 public:
  // QUICK and DETAIL have a toggle each among the fields below; TOOLTIP has none and is the mode
  // the panel starts in.
  enum class eEquipChangeType : int32_t { TOOLTIP = 0, QUICK = 1, DETAIL = 2 };
  enum class eEquipCategory : int32_t { WEAPONS = 0, ACCESARY = 1, ARCANE = 2 };
  using cSwapItemData = equip::cSwapItemData;
  using cSwapCharacterData = equip::cSwapCharacterData;
  using Row = equip::Row;
  using Slot = equip::Slot;

  static void DeclareFields(engine::WidgetFields<UIPanel_EquipChange>& f);
  // The slots of a category, left to right.
  static const std::vector<eNetEquipType>& CategorySlots(eEquipCategory category);

  // [optional eCharacterSortType].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  using UIPanel_Active::Init;
  // Declaring any Init here hides the base overloads by C++ name lookup; the using line above
  // keeps them callable on this class.
  void Init();
  void SetEquipScrollData();
  void Filtering(std::shared_ptr<cFilterOption> option, bool isInit);
  void Filtering(bool isInit);
  void ChangeCounting(int32_t count);
  void SelectItem(Slot slot);
  void SelectCharacter(Row row);
  bool ProcessResultType(eNetResultType result);
  // The count is a uint8_t, so the swaps must number 255 at most: 256 would narrow to 0.
  void SendPkt_EquipSwap(uint8_t swapCount, const equip::Swaps& swaps);
  void SuccessResultAct();
  void FailResultAct();

  const std::vector<Row>& Rows() const { return _rows; }
  const equip::Plan& PlanData() const { return _plan; }
  eEquipChangeType EquipChangeType() const { return _equipChangeType; }
  eEquipCategory Category() const { return _curEquipCategory; }
  // These getters hand out the raw pointer behind a Ref, which is null while the field is unbound,
  // so test it before use.
  UILoopHorizontalScrollRect* SwapScroll() const { return _swapScoll.Get(); }
  Arvelin::UIButton* BtnSave() const { return _btnSave.Get(); }
  engine::RectTransform* EditGroupTF() const { return _editGroupTF.Get(); }
  engine::RectTransform* EquipInfoGroupTF() const { return _equipInfoGroupTF.Get(); }
  engine::Transform* WeaponFirstSlotTF() const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnGotoHome;
  engine::Ref<Arvelin::UIButton> _btnSave;
  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UIToggle> _tglWeapon;
  engine::Ref<Arvelin::UIToggle> _tglAccesary;
  engine::Ref<Arvelin::UIToggle> _tglArcane;
  engine::Ref<engine::RectTransform> _editGroupTF;
  engine::Ref<Arvelin::UIToggle> _tglQuickEdit;
  engine::Ref<Arvelin::UIToggle> _tglDetailEdit;
  engine::Ref<engine::RectTransform> _equipInfoGroupTF;
  engine::Ref<Arvelin::UITextTMP> _txtCount;
  engine::Ref<Arvelin::UITextTMP> _txtFilterCount;
  engine::Ref<UILoopHorizontalScrollRect> _swapScoll;

 protected:
  void Awake() override;

 private:
  void LeaveWith(std::function<void()> leave);
  void ClearPicks();
  void SetCategory(eEquipCategory category);
  void SetEditMode(eEquipChangeType mode, bool on);
  void ModesOff();
  // Both slots come by const reference. Pass local copies, not the value inside _curSelectSlotKey,
  // or clearing the picks during the exchange would change the argument.
  void RunExchange(const Slot& first, const Slot& second);

  std::vector<Row> _equipChangeSlotList;
  std::vector<Row> _rows;  // the listed rows, in order
  // Both picks are created with the panel, so rows can be handed a valid property from the start,
  // and a row that still holds one keeps it alive.
  std::shared_ptr<UISlot_ChangeItem::SlotPick> _curSelectSlotKey = std::make_shared<UISlot_ChangeItem::SlotPick>();
  std::shared_ptr<UISlot_ChangeItem::RowPick> _curSelectCharKey = std::make_shared<UISlot_ChangeItem::RowPick>();
  equip::Plan _plan;
  eCharacterSortType _sortType = eCharacterSortType::NONE;
  eEquipChangeType _equipChangeType = eEquipChangeType::TOOLTIP;
  eEquipCategory _curEquipCategory = eEquipCategory::WEAPONS;
  bool _tglReady = false;
  bool _blockSendPkt = false;
  // Starts as a default option, not null, so it can be read before the player has chosen a filter.
  std::shared_ptr<cFilterOption> _filterOption = std::make_shared<cFilterOption>();
};

void RegisterEquipChangeTemplates();

}  // namespace VORN
