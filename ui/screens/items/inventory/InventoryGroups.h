#pragma once
// The inventory window's panes besides the item list: the equipment pane,
// the command bar, the decomposition bar and the quick-slot editor.
// The equipment pane and the quick-slot editor are least forms here (hero
// hand-over and selection marks; the pending quick-slot item).
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/cInventoryData.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITabSet.h"
#include "ui/screens/items/inventory/AutoEquip.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

class cItemData;
class cCharacterData;

class UIEntry_InventoryGroupWeapon : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_InventoryGroupWeapon, Arvelin::UIEntry)

 public:
  enum class eEquipType : int32_t {
    WEAPON = 0, EARRING, NECKLACE, RING, ARTIFACT, ARMOR, BELT, GLOVE, SHOES, BACK, ARCANE, Max
  };
  static constexpr size_t kSlotCount = static_cast<size_t>(eEquipType::Max);
  using HeroAction = std::function<void(std::shared_ptr<cCharacterData>)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupWeapon>& f);
  static eNetEquipType GetNetEquipType(eEquipType equipType);

  // [mode, hero, selection callback (, team heroes, hero toggle action)].
  void Setup(const engine::AnyArgs& args_) override;
  void SetCharInfo(std::shared_ptr<cCharacterData> hero, const std::vector<std::shared_ptr<cItemData>>* selected,
                   bool isChangeLeader);
  void Refresh(const std::vector<std::shared_ptr<cItemData>>* selected);
  void HideAllEquipItems();
  // Loads the hero's large picture into the pane, step by step.
  void LoadInventoryCharacterImg(int64_t charIndex);
  const std::shared_ptr<cCharacterData>& CharInfo() const { return _charInfo; }
  const std::vector<std::shared_ptr<cCharacterData>>& Team() const { return _myTeamList; }

  std::array<engine::Ref<UISlot_ItemIcon>, kSlotCount> _slotEquipItems;
  engine::Ref<Arvelin::UIButton> _btnActiveBackCostume;
  engine::Ref<Arvelin::UIButton> _btnInActiveBackCostume;
  engine::Ref<Arvelin::UIButton> _btnGoCharactermanager;
  std::array<engine::Ref<Arvelin::UIToggle>, 3> _tglCharacters;
  engine::Ref<UITabSet> _tabSet;
  std::array<engine::Ref<Arvelin::UIImage>, 3> _imgTglCharacters;
  engine::Ref<Arvelin::UIImage> _imgCurWeaponCharacter;
  engine::Ref<engine::GameObject> _arcaneSlot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetBackCostume(bool visible);
  void ShowBackCostumeButtons(bool visible);

  eInventoryMode _mode = eInventoryMode::Tooltip;
  std::shared_ptr<cCharacterData> _charInfo;
  UISlot_ItemIcon::SelectCallback onSelectItem;
  std::vector<std::shared_ptr<cCharacterData>> _myTeamList;
  HeroAction _tglAction;
  std::vector<rx::Disposable> _subscriptions;
  engine::RoutineHandle _corCharacterImg;
};

// The equipment pane at `path` with one item icon per equipment place.
UIEntry_InventoryGroupWeapon* BuildInventoryGroupWeaponAt(engine::TemplateContext& t, const std::string& path);

class UIEntry_InventoryGroupInven : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_InventoryGroupInven, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupInven>& f);
  // [hero, decomposition action, quick-slot action (, button kind (, auto-equip action))].
  void Setup(const engine::AnyArgs& args_) override;
  void SetCharInfo(std::shared_ptr<cCharacterData> hero) { _charInfo = std::move(hero); }
  void UpdateCapacityString();
  static constexpr const char* FREE_CAPACITY_FORMAT = inventory::FREE_CAPACITY_FORMAT;
  static constexpr const char* ALMOST_FULL_CAPACITY_FORMAT = inventory::ALMOST_FULL_CAPACITY_FORMAT;
  void RefreshCapacity() { UpdateCapacityString(); }
  void SetText();
  // The running mark on the option button while auto-extract is on.
  void RefreshAutoExtractAnim(bool isActive);
  eInvenAutoEquipBtnType AutoEquipType() const { return _autoEquipBtnType; }
  void AutoEquipControl();
  void SendPkt_AutoEquipItems();
  Arvelin::UIButton* BtnQuickSlot() const { return _btnQuickSlot.Get(); }

  engine::Ref<Arvelin::UIButton> _btnExtensionInventory;
  engine::Ref<Arvelin::UIButton> _btnDecomposition;
  engine::Ref<Arvelin::UIButton> _btnAutoEquip;
  engine::Ref<Arvelin::UIButton> _btnQuickSlot;
  engine::Ref<Arvelin::UIButton> _btnAutoExtractOption;
  engine::Ref<Arvelin::UITextTMP> _entryCapacity;
  engine::Ref<Arvelin::UITextTMP> _txtAutoEquip;
  engine::Ref<engine::Animation> _animAutoExtract;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<cCharacterData> _charInfo;
  std::function<void()> onClick_Decomposition;
  std::function<void()> onClick_QuickSlot;
  std::function<void()> onClick_AutoEquip;
  eInvenAutoEquipBtnType _autoEquipBtnType = eInvenAutoEquipBtnType::NONE;
};

class UIEntry_InventoryGroupDecomposition : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_InventoryGroupDecomposition, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupDecomposition>& f);
  // [decompose action, back-to-inventory action].
  void Setup(const engine::AnyArgs& args_) override;
  // The multi-selection toggle; on unless the template leaves it out.
  bool IsMultiSelected() const { return !_tglMultipleSelection || _tglMultipleSelection->isOn(); }
  void UpdateCapacityString();
  void OnClickBtn_Decomposition();
  void OnClickBtn_Cancel();
  static constexpr const char* FREE_CAPACITY_FORMAT = inventory::FREE_CAPACITY_FORMAT;
  static constexpr const char* ALMOST_FULL_CAPACITY_FORMAT = inventory::ALMOST_FULL_CAPACITY_FORMAT;

  engine::Ref<Arvelin::UIButton> _btnDecomposition;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIToggle> _tglMultipleSelection;
  engine::Ref<Arvelin::UITextTMP> _entryCapacity;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> onClick_Decomposition;
  std::function<void()> onClick_Cancel;
};

// The inventory window's selection as its bars see it.
class IInventorySelection {
 public:
  virtual ~IInventorySelection() = default;
  virtual size_t SelectedCount() const = 0;
};

}  // namespace VORN
