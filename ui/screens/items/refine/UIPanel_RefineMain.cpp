/*
 * Runs the screen that pairs an equipment item with a refine material and sends the pair to the
 * server. Picks in the bag list fill two slots, and the info pane and step rows follow the slots.
 * A press on the refine button passes the checks and notices, then sends one request or starts a
 * routine that repeats it; the reply is shown in place or handed to the reward popup. The handlers
 * share _refineType, _applyRefineCount, _isRefine and _isAutoRefining, so each exit has to leave
 * these consistent. The template code at the end builds and places the widgets the handlers use.
 */
#include "ui/screens/items/refine/UIPanel_RefineMain.h"

#include <initializer_list>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/ExtensionsUI.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "tables/gen/cReinProTable.h"

namespace VORN {

namespace {

using items::ArgOr;
using Action = std::function<void()>;
using refine::eMaterialKind;

using namespace refine;
// Gives an empty string while the system value table is absent, so callers need no test of their
// own.
std::string SystemText(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString(key, "") : std::string();
}
// A null item or one without a basic record counts as 0. KindOf builds on this, which lets the
// reply handler and the automatic loop ask for the kind of an empty material slot.
int64_t VariableValue(const std::shared_ptr<cItemData>& item) {
  const auto& basic = item ? item->ItemBasicTableRecord() : nullptr;
  return basic ? basic->VARIABLE_VALUE : 0;
}
eMaterialKind KindOf(const std::shared_ptr<cItemData>& material) { return refine::MaterialKind(VariableValue(material)); }
UIManager::WindowType TooltipType() {
  return UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType());
}

// The two notices are remembered under separate keys, so ticking the checkbox on one does not
// silence the other.
constexpr std::string_view kRefineNoticeKey = "RefineNoticeSkipDay";
constexpr std::string_view kSafeNoticeKey = "SafeRefineNoticeSkipDay";

}  // namespace

// The strings are paths inside the window template and must match its object names;
// "_btnRefine/_txtRefine", for instance, is the label below the refine button. Renaming a member
// is harmless to the binding, renaming a path is not.
void UIPanel_RefineMain::DeclareFields(engine::WidgetFields<UIPanel_RefineMain>& f) {
  f.Field("_btnBack", &UIPanel_RefineMain::_btnBack);
  f.Field("_btnHome", &UIPanel_RefineMain::_btnHome);
  f.Field("_btnNotice", &UIPanel_RefineMain::_btnNotice);
  f.Field("_btnPercentInfo", &UIPanel_RefineMain::_btnPercentInfo);
  f.Field("_btnRefine", &UIPanel_RefineMain::_btnRefine);
  f.Field("_btnRefine/_txtRefine", &UIPanel_RefineMain::_txtRefine);
  f.Field("_sectionParent/_btnSections", &UIPanel_RefineMain::_btnSections);
  f.Field("_sectionParent/_imgSectionsActive", &UIPanel_RefineMain::_imgSectionsActive);
  f.Field("_downSectionParent/_btnDownSections", &UIPanel_RefineMain::_btnDownSections);
  f.Field("_downSectionParent/_imgDownSectionsActive", &UIPanel_RefineMain::_imgDownSectionsActive);
  f.Field("_tglNomalRefine", &UIPanel_RefineMain::_tglNomalRefine);
  f.Field("_tglMultiRefine", &UIPanel_RefineMain::_tglMultiRefine);
  TabSetField(f, "_refineTypes", &UIPanel_RefineMain::_tabSet, {"_tglNomalRefine", "_tglMultiRefine"}, 0);
}

// Binds the nested widgets by their object names. Note the near twins: _multiRefine is the widget
// found at "_refineMulti", while the member _refineMulti is the game object of that name, which
// the mode toggles switch on and off.
void UIPanel_RefineMain::DeclareParts(engine::TemplateParts<UIPanel_RefineMain>& p) {
  p.Part("_slotEquipItem", &UIPanel_RefineMain::_slotEquipItem);
  p.Part("_slotMaterialItem", &UIPanel_RefineMain::_slotMaterialItem);
  p.Part("_refineInfo", &UIPanel_RefineMain::_refineInfo);
  p.Part("_inventory", &UIPanel_RefineMain::_inventory);
  p.Part("_refineMulti", &UIPanel_RefineMain::_multiRefine);
}

// Wires events and buttons once for the life of the panel. The callbacks that use the panel hold a
// Ref to it and test that first, because an event may arrive after the panel is gone.
void UIPanel_RefineMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_RefineMain> self(this);
  const auto bind = [](const engine::Ref<Arvelin::UIButton>& b, std::function<void()> f) {
    if (b) Arvelin::Extensions::SetEvent(b.Get(), f);
  };
  // Multi mode is left out here, as the list is then refreshed against slots that belong to the
  // multi widget and not to the two slots read below.
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE)
      .Subscribe([self](const auto&) {
        if (!self || !UIManager::HasOpenWindow<UIPanel_RefineMain>() || self->_refineType >= eRefineType::MULTI) return;
        if (self->_inventory)
          self->_inventory->RefreshList(self->_slotEquipItem->ItemData(), self->_slotMaterialItem->ItemData());
      }));
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::INVENTORY_CLEAR_SELECTED_ITEMS)
      .Subscribe([self](const auto&) {
        if (!self || !self->IsShow() || self->_refineType >= eRefineType::MULTI || !self->_inventory) return;
        self->_inventory->UpdateSelectEquipItem(self->_slotEquipItem->ItemData());
        self->_inventory->UpdateSelectMaterialItem(self->_slotMaterialItem->ItemData());
      }));
  bind(_btnBack, [self] {
    if (self) self->Back(std::nullopt);
  });
  // Works in two stages: with the item tooltip open, the press just closes the tooltip, and a
  // further press leaves for the home screen.
  bind(_btnHome, [] {
    if (UIManager::HasOpenWindow(TooltipType()))
      UIManager::CloseWindow(false, TooltipType(), std::nullopt);
    else
      UIManager::CloseWindowToHome(false);
  });
  bind(_btnNotice, [] {});
  bind(_btnPercentInfo, [] {});
  // The same button starts and cancels. While an automatic refine runs, a press stops it and never
  // reaches the checks in OnClick_Refine.
  bind(_btnRefine, [self] {
    if (!self) return;
    if (!self->_isAutoRefining) return self->OnClick_Refine();
    self->StopAutoRefine();
    self->_isRefine = false;
  });
  // Switching back is ignored unless the panel really is in multi mode and neither side is
  // refining automatically, since swapping slots under a running cycle would change what it works
  // on.
  if (_tglNomalRefine)
    Arvelin::Extensions::SetEvent(_tglNomalRefine.Get(), std::function<void(bool)>([self](bool on) {
                                    if (!self || !on || self->_isAutoRefining ||
                                        self->_refineType != eRefineType::MULTI ||
                                        (self->_multiRefine && self->_multiRefine->IsAutoRefining()))
                                      return;
                                    self->_refineType = eRefineType::NORMAL;
                                    SetActive(self->_refineNormal, true);
                                    SetActive(self->_refineMulti, false);
                                    // What the player put in the multi slots comes back, not the
                                    // single slots' items from before the switch.
                                    const auto* multi = self->_multiRefine.Get();
                                    self->SetupUI(multi ? multi->GetEquipData() : nullptr,
                                                  multi ? multi->GetMaterialData() : nullptr, false);
                                  }));
  // The single slots' items and the current filter go along to the multi widget, so the player's
  // choice survives the switch. _refineType is set first, which makes the inventory subscriptions
  // above stand aside from then on.
  if (_tglMultiRefine)
    Arvelin::Extensions::SetEvent(_tglMultiRefine.Get(), std::function<void(bool)>([self](bool on) {
                                    if (!self || !on || self->_isAutoRefining ||
                                        self->_refineType >= eRefineType::MULTI)
                                      return;
                                    self->_refineType = eRefineType::MULTI;
                                    SetActive(self->_refineNormal, false);
                                    SetActive(self->_refineMulti, true);
                                    if (self->_multiRefine)
                                      self->_multiRefine->Setup(self->_slotEquipItem->ItemData(),
                                                                self->_slotMaterialItem->ItemData(),
                                                                self->_curFilterData);
                                  }));
  // The index is captured by value, so each button keeps its own step. Taps are ignored during an
  // automatic refine because they would move the target that the running loop reads.
  for (size_t i = 0; i < kSteps; ++i) {
    bind(_btnSections[i], [self, i] {
      if (self && !self->_isAutoRefining) self->OnClickSection(i);
    });
    bind(_btnDownSections[i], [self, i] {
      if (self && !self->_isAutoRefining) self->OnClickDownSection(i);
    });
  }
}

// Locked while AutoRefine runs and unlocked by EndAutoRefine, so that the mode cannot change in
// the middle of a cycle.
void UIPanel_RefineMain::SetToggles(bool interactable) {
  if (_tglNomalRefine) _tglNomalRefine->SetInteractable(interactable);
  if (_tglMultiRefine) _tglMultiRefine->SetInteractable(interactable);
}

void UIPanel_RefineMain::SetLabel(std::string_view key) {
  if (_txtRefine) _txtRefine->SetText(Loc(key));
}

// Looks up the step from which refining needs a warning, by a key made from the item's sub type.
// With a value of 3, an item at step 2 is refined without the warning and one at step 3 asks
// first. A missing key is logged, and the result is then whatever SystemInt gives for it.
int32_t UIPanel_RefineMain::Safety(const cItemData& item) const {
  const std::string key = "SAFETY_REIN_NUMBER_" + EnumText(item.ItemSubType());
  const auto* values = TableManager::systemValueTable();
  if (!values || !values->Records() || !values->ContainsKey(key)) engine::Log::Error("UIPanel_RefineMain: no system value " + key);
  return SystemInt(key);
}

// Takes up to two items: first an equipment item or a material, then a material. The declared
// shape has to agree with the positions 0 and 1 read through ArgOr below. The state of any earlier
// visit is reset before the arguments are looked at, and the reward popup is loaded ahead of time
// because a reply may need it.
VORN_OPEN_SHAPE(UIPanel_RefineMain, Opt<std::shared_ptr<cItemData>>, Opt<std::shared_ptr<cItemData>>)
void UIPanel_RefineMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(args_);
  if (!UIManager::GetWindow<UIPopup_RefineReward>()) StartRoutine(UIManager::LoadWindowAsync<UIPopup_RefineReward>());
  SetActive(_fxParticle, true);
  // Set without notifying: _refineType may still be MULTI from the last visit, and the toggle's
  // callback would then take that for a real switch and refill the slots from the multi widget.
  if (_tglNomalRefine) _tglNomalRefine->SetIsOnWithoutNotify(true);
  SetActive(_refineNormal, true);
  SetActive(_refineMulti, false);
  _refineType = eRefineType::NORMAL;
  _applyRefineCount = 0;
  _isRefineCycle = _isAutoRefining = _isRefine = false;
  if (_btnRefine) _btnRefine->SetInteractable(true);
  SetToggles(true);
  SetLabel("UI_REFINE_BUTTON");
  if (auto* dm = DataManager::inst()) dm->ActiveGetItemSound = false;
  engine::Ref<UIPanel_RefineMain> self(this);
  const UIEntry_RefineInventory::SelectFn onEquip = [self](bool s, std::shared_ptr<cItemData> i) {
    if (self) self->OnSelectEquipItem(s, std::move(i));
  };
  const UIEntry_RefineInventory::SelectFn onMaterial = [self](bool s, std::shared_ptr<cItemData> i) {
    if (self) self->OnSelectMaterialItem(s, std::move(i));
  };
  // Opened without arguments, the panel keeps what its slots already hold. SetupUI is skipped, so
  // the list gets its callbacks here and its marks are brought back in line with the slots.
  if (!args_ || args_->empty()) {
    const auto equip = _slotEquipItem->ItemData();
    const auto material = _slotMaterialItem->ItemData();
    if (equip) {
      _refineInfo->SetupItem(equip);
      _inventory->UpdateSelectEquipItem(equip);
      if (material) _refineInfo->SetupItem(material);
    }
    _inventory->Init(_curFilterData, onEquip, onMaterial);
    _inventory->UpdateSelectMaterialItem(material);
  } else {
    SetActive(_backGroundEfc, true);
    auto first = ArgOr(args_, 0, std::shared_ptr<cItemData>());
    auto material = ArgOr(args_, 1, std::shared_ptr<cItemData>());
    // The filter object is overwritten through its pointer and not replaced, so the holders of
    // that pointer see the reset too. When a material is passed in, the filter stays as it was.
    if (!material) *_curFilterData = {};
    _prevItemData.reset();
    std::shared_ptr<cItemData> equip;
    // A first argument that is not equipment is taken as the material and replaces the second
    // argument.
    if (first && first->ItemType() == eItemType::EQUIP) {
      equip = first;
    } else {
      material = first;
    }
    // The list opens on the tab that fits the equipment, or the material when there is no
    // equipment. With neither, the tab stays unchanged.
    const auto& tabOf = equip ? equip : material;
    if (tabOf) _curFilterData->mainTapType = refine::FilterTabFor(tabOf->ItemSubType(), _curFilterData->mainTapType);
    SetupUI(equip, material, true);
  }
  Utils::Popups().CloseDialog(eDialogWindow::Common);
}

// Fills the whole single mode from two items, either of which may be null. The callbacks are
// installed before the items go in. The step rows come last, because SetAutoRefineCountUI reads
// the material back from its slot to decide between the upward and the downward row.
void UIPanel_RefineMain::SetupUI(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material, bool afresh) {
  engine::Ref<UIPanel_RefineMain> self(this);
  _inventory->Init(
      _curFilterData,
      [self](bool s, std::shared_ptr<cItemData> i) {
        if (self) self->OnSelectEquipItem(s, std::move(i));
      },
      [self](bool s, std::shared_ptr<cItemData> i) {
        if (self) self->OnSelectMaterialItem(s, std::move(i));
      });
  // A release handler returns true when it changed nothing and false once the release is done. If
  // the panel is gone the answer is true as well.
  _slotEquipItem->Init([self](std::shared_ptr<cItemData> i) { return !self || self->OnReleaseEquipItem(std::move(i)); },
                       true);
  _slotMaterialItem->Init(
      [self](std::shared_ptr<cItemData> i) { return !self || self->OnReleaseMaterialItem(std::move(i)); }, false);
  // The preview's refusal gives the stone back; going through the selection
  // again would open the refusal over itself.
  _refineInfo->Init([self] {
    if (!self) return;
    const auto material = self->_slotMaterialItem->ItemData();
    self->_slotMaterialItem->SetupItem(nullptr);
    self->OnReleaseMaterialItem(material);
    self->_inventory->UpdateSelectMaterialItem(nullptr);
  });
  _inventory->Setup(eRefineType::NORMAL, _curFilterData, equip, material, afresh);
  _slotEquipItem->SetupItem(equip);
  _refineInfo->SetupItem(equip);
  _slotMaterialItem->SetupItem(material);
  _inventory->UpdateSelectEquipItem(equip);
  _inventory->UpdateSelectMaterialItem(material);
  if (material) _refineInfo->SetupItem(material);
  SetAutoRefineCountUI(equip);
}

// Puts the tapped equipment into its slot, or empties the slot on deselection. Any chosen target
// step is dropped first, as it belonged to the previous item.
void UIPanel_RefineMain::OnSelectEquipItem(bool select, std::shared_ptr<cItemData> item) {
  // During an automatic refine the pick is refused. The tapped item loses its selected flag again
  // unless it is the very item being refined, whose mark must stay.
  if (_isAutoRefining) {
    const auto& slotted = _slotEquipItem->ItemData();
    if (item && (!slotted || slotted != item)) item->IsSelected = false;
    return;
  }
  _applyRefineCount = 0;
  _refineType = eRefineType::NORMAL;
  if (select && item) {
    const auto& material = _slotMaterialItem->ItemData();
    // The latest pick wins: a material that does not fit the new item leaves its slot. This
    // happens before SetAutoRefineCountUI, which would otherwise choose its row by the old
    // material.
    if (material && !refine::IsEqualsItemType(item->ItemSubType(), material->ItemSubType()))
      _slotMaterialItem->SetupItem(nullptr);
    _slotEquipItem->SetupItem(item);
    SetAutoRefineCountUI(item);
    UIManager::OpenWindow(TooltipType(), engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine)});
  } else {
    _slotEquipItem->SetupItem(nullptr);
    SetAutoRefineCountUI(nullptr);
  }
  // Read back from the slot so that the list and the info pane follow what it really holds,
  // whichever branch ran.
  const auto equip = _slotEquipItem->ItemData();
  _inventory->UpdateSelectEquipItem(equip);
  if (equip)
    _refineInfo->SetupItem(equip, _applyRefineCount);
  else
    _refineInfo->Release(eItemType::EQUIP);
}

// Mirror of OnSelectEquipItem for the material: a material that does not fit pushes the equipment
// out, and a lowering one is refused when the item has no step to lose.
void UIPanel_RefineMain::OnSelectMaterialItem(bool select, std::shared_ptr<cItemData> item) {
  if (_isAutoRefining) {
    const auto& slotted = _slotMaterialItem->ItemData();
    if (item && (!slotted || slotted != item)) item->IsSelected = false;
    return;
  }
  const auto equip = _slotEquipItem->ItemData();
  if (select && item) {
    // At step 0 there is nothing to lower. The slot and the list mark are cleared before the
    // notice opens, and the target is reset so that no half-made choice remains.
    if (KindOf(item) == eMaterialKind::Lowering && equip && equip->RefineCount() == 0) {
      _slotMaterialItem->SetupItem(nullptr);
      OnReleaseMaterialItem(item);
      refine::OpenNotice(Loc("UI_POPUP_UNABLE_REIN"));
      SetAutoRefineCountUI(equip);
      _applyRefineCount = 0;
      _refineType = eRefineType::NORMAL;
      return;
    }
    // An empty equipment slot is compared as sub type NONE. On a mismatch the slot is cleared,
    // which does no harm if it was empty already.
    if (!refine::IsEqualsItemType(equip ? equip->ItemSubType() : eNetItemSubType::NONE, item->ItemSubType())) {
      _slotEquipItem->SetupItem(nullptr);
      _refineInfo->Release(eItemType::EQUIP);
    }
    _slotMaterialItem->SetupItem(item);
    // Asks the slot again and does not reuse the local equip, which may just have been pushed out
    // above. A null then hides the step rows.
    SetAutoRefineCountUI(_slotEquipItem->ItemData());
  } else {
    _slotMaterialItem->SetupItem(nullptr);
  }
  const auto material = _slotMaterialItem->ItemData();
  _inventory->UpdateSelectMaterialItem(material);
  if (material)
    _refineInfo->SetupItem(material, _applyRefineCount);
  else
    _refineInfo->Release(eItemType::RESOURCE);
}

// Clears what hung on the equipment: its mark, its info and the target step. The refine button is
// enabled again because a target beyond the material's stack may have disabled it. During an
// automatic refine nothing is touched and true is returned.
bool UIPanel_RefineMain::OnReleaseEquipItem(std::shared_ptr<cItemData> item) {
  if (_isAutoRefining) return true;
  if (item) item->IsSelected = false;
  _inventory->RefreshInvenList(nullptr);
  _refineInfo->Release(eItemType::EQUIP);
  _applyRefineCount = 0;
  _refineType = eRefineType::NORMAL;
  SetAutoRefineCountUI(nullptr);
  if (_btnRefine) _btnRefine->SetInteractable(true);
  return false;
}

// Releases the material's mark and info but leaves the equipment and its chosen target alone. As
// with the equipment, the refusal during an automatic refine is the return value true.
bool UIPanel_RefineMain::OnReleaseMaterialItem(std::shared_ptr<cItemData> item) {
  if (_isAutoRefining) return true;
  if (item) item->IsSelected = false;
  _inventory->RefreshMaterialList();
  _refineInfo->Release(eItemType::RESOURCE);
  if (_btnRefine) _btnRefine->SetInteractable(true);
  return false;
}

// Brings the step rows in line with the item and the slotted material, and drops a target that has
// been reached or no longer makes sense. It runs after picks and after successful replies, so it
// is also what ends a choice once the item arrives at its step.
void UIPanel_RefineMain::SetAutoRefineCountUI(const std::shared_ptr<cItemData>& equip) {
  const auto marks = [](auto& images, bool on) {
    for (auto& m : images) SetShown(m, on);
  };
  // Step targets exist for artifacts alone; for other equipment, or none, both rows and their
  // marks are hidden. The target count itself is not reset on this path.
  if (!equip || equip->ItemSubType() != eNetItemSubType::ARTIFACT) {
    SetActive(_sectionParent, false);
    SetActive(_downSectionParent, false);
    marks(_imgSectionsActive, false);
    marks(_imgDownSectionsActive, false);
    return;
  }
  const int32_t step = equip->RefineCount();
  const auto& material = _slotMaterialItem->ItemData();
  if (material && KindOf(material) == eMaterialKind::Lowering) {
    SetActive(_sectionParent, false);
    SetActive(_downSectionParent, true);
    if (step == 0) {
      _applyRefineCount = 0;
      _refineType = eRefineType::NORMAL;
      for (auto& b : _btnDownSections)
        if (b) b->SetInteractable(true);
      marks(_imgDownSectionsActive, false);
      return;
    }
    if (_applyRefineCount == 0) {
      _refineType = eRefineType::NORMAL;
      marks(_imgDownSectionsActive, false);
    }
    // Going down, the choice lapses once the item's step is no higher than the stored count. With
    // 2 stored, it holds at step 3 and is cleared at step 2.
    if (step <= _applyRefineCount) {
      _applyRefineCount = 0;
      _refineType = eRefineType::NORMAL;
      marks(_imgDownSectionsActive, false);
    }
    // At step 3 the buttons with index 0, 1 and 2 can be tapped, the rest cannot.
    for (size_t i = 0; i < kSteps; ++i)
      if (_btnDownSections[i]) _btnDownSections[i]->SetInteractable(static_cast<int32_t>(i) < step);
    return;
  }
  SetActive(_sectionParent, true);
  SetActive(_downSectionParent, false);
  // Going up, the choice lapses once the item has reached it: with 5 chosen, it holds at step 4
  // and is cleared at step 5. _refineType returns to NORMAL together with the count, as AUTO
  // without a target would start a loop with nothing to aim at.
  if (step >= _applyRefineCount) {
    _applyRefineCount = 0;
    _refineType = eRefineType::NORMAL;
    marks(_imgSectionsActive, false);
  }
  // Button i stands for target i + 1, so at step 3 the first one open to taps is index 3, which
  // aims at step 4.
  for (size_t i = 0; i < kSteps; ++i)
    if (_btnSections[i]) _btnSections[i]->SetInteractable(static_cast<int32_t>(i) >= step);
  // One material is reckoned per step. From step 3 to target 5 takes two, so a stack of one
  // disables the refine button.
  if (material && _applyRefineCount > 0 && _btnRefine && material->StackCount() < _applyRefineCount - step)
    _btnRefine->SetInteractable(false);
}

// Chooses an upward target, or takes it back when the same button is tapped again. The count is
// stored as i + 1, which keeps 0 free to mean that no target is chosen.
void UIPanel_RefineMain::OnClickSection(size_t i) {
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  if (_applyRefineCount == static_cast<int32_t>(i) + 1) {
    _refineType = eRefineType::NORMAL;
    _applyRefineCount = 0;
    SetShown(_imgSectionsActive[i], false);
    if (_btnRefine) _btnRefine->SetInteractable(true);
    _refineInfo->InitCost(0, true);
    return;
  }
  for (auto& m : _imgSectionsActive) SetShown(m, false);
  // AUTO is what later makes StartRefine run the repeating routine and not a single request.
  _refineType = eRefineType::AUTO;
  _applyRefineCount = static_cast<int32_t>(i) + 1;
  SetShown(_imgSectionsActive[i], true);
  _refineInfo->InitCost(_applyRefineCount, true);
  // Without both items the button keeps its state; OnClick_Refine turns away a press with an empty
  // slot anyway.
  if (equip && material && _btnRefine)
    _btnRefine->SetInteractable(material->StackCount() >= _applyRefineCount - equip->RefineCount());
}

void UIPanel_RefineMain::OnClickDownSection(size_t i) {
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  // Unlike the upward row, this one stays NORMAL: lowering goes out as one request, and the chosen
  // count reaches the server through ApplyRefine in SendPkt_ItemRefine.
  _refineType = eRefineType::NORMAL;
  if (_applyRefineCount == static_cast<int32_t>(i) + 1) {
    _applyRefineCount = 0;
    SetShown(_imgDownSectionsActive[i], false);
    if (_btnRefine) _btnRefine->SetInteractable(true);
    _refineInfo->InitCost(0, true);
    return;
  }
  for (auto& m : _imgDownSectionsActive) SetShown(m, false);
  _applyRefineCount = static_cast<int32_t>(i) + 1;
  SetShown(_imgDownSectionsActive[i], true);
  // The cost pane gets the bare index here, while _applyRefineCount holds one more so that 0 can
  // mean no choice.
  _refineInfo->InitCost(static_cast<int32_t>(i), false);
  if (equip && material && _btnRefine)
    _btnRefine->SetInteractable(material->StackCount() >= equip->RefineCount() - _applyRefineCount);
}

// Gate for a refine by hand. Cheap refusals come first, then the currency, then the notices;
// nothing is sent until StartRefine.
void UIPanel_RefineMain::OnClick_Refine() {
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  // _isRefine marks a reply still awaited, and the slot's effect marks a result still playing.
  // Both block a second press, as does an empty slot.
  if (_slotMaterialItem->IsShowEfc() || _isRefine || !equip || !material) return;
  auto* dm = DataManager::inst();
  if (!dm) return;
  if (_refineInfo->Cost() > dm->GetCurrencyCount(eNetCurrencyType::VIS)) {
    return OpenVisShortage("UI_POPUP_REIN_VIS_LACK");
  }
  const eMaterialKind kind = KindOf(material);
  // Lowering passes both notices by. For other kinds the warning starts at the safety step itself,
  // not one above it.
  if (kind != eMaterialKind::Lowering && equip->RefineCount() >= Safety(*equip)) {
    if (refine::IsSkippedToday(std::string(kRefineNoticeKey))) return StartRefine(false);
    return OpenRefineNotice();
  }
  if (kind == eMaterialKind::Safe) {
    if (refine::IsSkippedToday(std::string(kSafeNoticeKey))) return StartRefine(false);
    return OpenSafeNotice();
  }
  StartRefine(false);
}

// Branches on the mode: AUTO starts the routine, NORMAL sends one request, and any other mode does
// nothing here.
void UIPanel_RefineMain::StartRefine(bool fromNotice) {
  if (_refineType == eRefineType::AUTO) {
    if (!fromNotice) SetLabel("UI_REIN_CANCLE");
    // An earlier routine is stopped before the new one starts, so two loops cannot send requests
    // for the same pair.
    StopRoutine(_corAutoRefine);
    _corAutoRefine = StartRoutine(AutoRefine());
  } else if (_refineType == eRefineType::NORMAL) {
    SendOne();
  }
}

// Reads the slots anew, because a dialog may have been open since the press and the items could
// have changed meanwhile.
void UIPanel_RefineMain::SendOne() {
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  if (!equip || !material) return;
  SendPkt_ItemRefine(::VORN::Extensions::ToEquipType(equip->ItemSubType()), equip->Uid(), material->Uid());
}

// Warns that the item is at or past its safety step. Agreeing may lead to a second notice when the
// material is of the Safe kind; any other answer just closes the dialog.
void UIPanel_RefineMain::OpenRefineNotice() {
  engine::Ref<UIPanel_RefineMain> self(this);
  DialogSetup d;
  d.title = Loc("UI_POPUP_NOTIFICATION_TOP");
  d.contents = Loc("UI_POPUP_SAFETY_REIN_OVER");
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {Loc("UI_CANCEL_BUTTON"), Loc("UI_OK_BUTTON")};
  d.onClickAction = [self](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Consent);
    if (!self || b != eDialogButtonType::RightButton) return;
    // The Safe kind has a notice of its own, which then takes over the start. If that one is
    // skipped for today, refining begins at once.
    if (KindOf(self->_slotMaterialItem->ItemData()) == eMaterialKind::Safe) {
      if (!refine::IsSkippedToday(std::string(kSafeNoticeKey))) return self->OpenSafeNotice();
      return self->StartRefine(true);
    }
    // OnClick_Refine opens this dialog for non-lowering materials, so a positive count here is an
    // upward target and calls for the repeating routine.
    if (self->_applyRefineCount > 0) {
      self->_refineType = eRefineType::AUTO;
      return self->StartRefine(true);
    }
    self->SendOne();
  };
  d.onClosed = [] { Utils::Popups().CloseDialog(eDialogWindow::Consent); };
  // Ticking the box stores the skip straight away, whichever button is pressed afterwards. The
  // reset time from the system values goes along with the key.
  d.onClickCheckBoxFunc = [](bool checked) {
    if (checked) refine::StoreSkipToday(std::string(kRefineNoticeKey), SystemText("SYSTEM_RESET_TIME"));
  };
  Utils::Popups().OpenDialog(eDialogWindow::Consent, std::move(d));
}

// Names the material in the text, or leaves the name empty when its table record is not found. The
// right button starts the refine, the left one only closes the dialog.
void UIPanel_RefineMain::OpenSafeNotice() {
  engine::Ref<UIPanel_RefineMain> self(this);
  const auto material = _slotMaterialItem->ItemData();
  const auto& basic = material ? material->ItemBasicTableRecord() : nullptr;
  DialogSetup d;
  d.title = Loc("UI_POPUP_NOTIFICATION_TOP");
  d.contents = TableManager::GetLocalizeString("UI_POPUP_REIN_FAIL_STOP_USE_NOTI",
                                               {basic ? Loc(basic->ITEM_NAME_STRKEY) : std::string()});
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {Loc("UI_CANCEL_BUTTON"), Loc("UI_OK_BUTTON")};
  d.onClickAction = [self](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Consent);
    if (self && b == eDialogButtonType::RightButton) self->StartRefine(true);
  };
  d.onClosed = [] { Utils::Popups().CloseDialog(eDialogWindow::Consent); };
  d.onClickCheckBoxFunc = [](bool checked) {
    if (checked) refine::StoreSkipToday(std::string(kSafeNoticeKey), SystemText("SYSTEM_RESET_TIME"));
  };
  Utils::Popups().OpenDialog(eDialogWindow::Consent, std::move(d));
}

// Prepares and sends one request for both the single and the repeated refine. When the slot, the
// data manager or a table is missing it returns before the waiting flags are set, so nothing is
// left waiting for a reply that was never asked for.
void UIPanel_RefineMain::SendPkt_ItemRefine(eNetEquipType type, uint64_t equipUid, uint64_t materialUid) {
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  auto* dm = DataManager::inst();
  if (!equip || !dm) return;
  // A copy of the item as it is before the request. OpenReward hands it to the popup beside the
  // item as it stands after the reply.
  _prevItemData = cItemData::CopyOf(*equip);
  const auto* equips = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> record;
  if (!equips || !equips->Records() || !equips->TryGetRecord(equip->Index(), record) || !record) return;
  const auto* odds = TableManager::itemReinProTable();
  if (!odds || !odds->Records()) return;
  const int32_t p = refine::FirstUnsureStep(record->REIN_PRO_INDEX);
  // Finds who wears this very item, by Uid; 0 means nobody does. It is settled now and carried
  // into the reply, since a destroyed item could no longer be looked up on its wearer.
  uint64_t charUid = 0;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
    const auto worn = hero ? hero->GetEquippedItem(type) : nullptr;
    if (worn && worn->Uid() == equip->Uid()) {
      charUid = uid;
      break;
    }
  }
  // Sets whether AutoRefine should wait: a non-lowering request with a target raises _isRefine,
  // and a lowering one clears it. Without a target the flag is left as it was.
  const eMaterialKind kind = KindOf(material);
  if (kind == eMaterialKind::Lowering)
    _isRefine = false;
  else if (_applyRefineCount >= 1)
    _isRefine = true;
  const int32_t apply = refine::ApplyRefine(equip->RefineCount(), _applyRefineCount, p, kind);
  // Raised just before sending. settleHere, the refusal branch and StopAutoRefine take it down
  // again.
  dm->IsWaitChangeCharStat = true;
  engine::Log::Info(runtime::Format("RecvPkt_ItemRefine // {0}", {EnumText(type)}));
  engine::Ref<UIPanel_RefineMain> self(this);
  // The callback carries the type and wearer of this request, so the reply is not matched against
  // whatever the slots hold later. A null reply is dropped before it reaches the handler, which
  // reads it without a test.
  NetworkManager::inst().SendItemRefine(charUid, type, equipUid, materialUid, static_cast<int8_t>(apply),
                                        [self, type, charUid](const Reply& reply) {
                                          if (self && reply) self->RecvPkt_ItemRefine(reply, type, charUid);
                                        });
}

// Plays or takes back the weapon effect on the wearer's pawn. It does nothing for other equipment
// types, for an unknown wearer or outside a zone.
void UIPanel_RefineMain::WeaponEffect(eNetEquipType type, uint64_t charUid, bool returned) {
  auto* dm = DataManager::inst();
  if (!dm || type != eNetEquipType::WEAPON) return;
  const auto data = dm->GetUserPawnData(charUid);
  IStateWorld* world = dm->Services().world;
  IStateZoneWorld* zone = world ? world->curZoneWorld() : nullptr;
  if (!data || !zone) return;
  // Pawns are matched by table index, and the search ends at the first match, so at most one pawn
  // gets the effect.
  for (IStatePlayerPawn* pawn : zone->UserPawns()) {
    if (!pawn || pawn->TableIndex() != data->TableIndex()) continue;
    if (returned)
      pawn->ReturnWpnRefineEffect();
    else
      pawn->CreateWeaponRefineEffect();
    return;
  }
}

// Brings the panel up to date when the reward popup calls for it, so the new step does not show
// behind the popup too early. An item that has reached ITEM_REIN_MAX leaves its slot, as it cannot
// be refined further.
void UIPanel_RefineMain::RevealUpdates(const Reply& reply) {
  _refineInfo->UpdateItemRefineInfo(*reply);
  _slotMaterialItem->SetupItem(_slotMaterialItem->ItemData());
  const auto item = _slotEquipItem->ItemData();
  if (item && item->RefineCount() < SystemInt("ITEM_REIN_MAX"))
    _slotEquipItem->SetupItem(item);
  else
    _slotEquipItem->SetupItem(nullptr);
}

// Called once the equipment slot has been emptied; the list then loses its mark and the info pane
// its equipment part.
void UIPanel_RefineMain::UpdateEquipStepInfo() {
  _inventory->UpdateSelectEquipItem(_slotEquipItem->ItemData());
  _refineInfo->Release(eItemType::EQUIP);
}

// Hands the result to the reward popup along with three callbacks: reveal updates this panel, stop
// also ends an automatic refine and closes the popup, and onClose lets the next request go. They
// own copies of the reply and a Ref to the panel, since they run after this method has returned.
void UIPanel_RefineMain::OpenReward(const Reply& reply, bool destroyed) {
  engine::Ref<UIPanel_RefineMain> self(this);
  Action reveal, stop;
  if (!destroyed) {
    reveal = [self, reply] {
      if (self) self->RevealUpdates(reply);
    };
    // The automatic refine is stopped before the panel is updated, so the routine cannot send
    // another request in between.
    stop = [self, reply] {
      if (!self) return;
      self->StopAutoRefine();
      self->RevealUpdates(reply);
      self->_isRefine = false;
      Arvelin::BaseUIManager::CloseWindow(false, &UIPopup_RefineReward::StaticType(), std::nullopt);
    };
  } else {
    // A destroyed item may still be selected in the inventory window, so that selection is cleared
    // too if the window exists.
    const auto clearInventory = [] {
      if (auto* inv = UIManager::GetWindow<UIPopup_InventoryMain_New>()) inv->ClearSelectedItems();
    };
    reveal = [self, clearInventory] {
      if (!self) return;
      self->_slotEquipItem->ClearItemData();
      self->_slotEquipItem->SetupItem(nullptr);
      self->UpdateEquipStepInfo();
      clearInventory();
      self->_applyRefineCount = 0;
      self->_refineType = eRefineType::NORMAL;
    };
    // StopAutoRefine has to run before OnReleaseEquipItem, which returns without doing anything
    // while _isAutoRefining is set.
    stop = [self, clearInventory] {
      if (!self) return;
      self->StopAutoRefine();
      self->_isRefine = false;
      self->_applyRefineCount = 0;
      self->_refineType = eRefineType::NORMAL;
      self->_slotEquipItem->ClearItemData();
      self->_slotEquipItem->SetupItem(nullptr);
      self->OnReleaseEquipItem(nullptr);
      clearInventory();
      Arvelin::BaseUIManager::CloseWindow(false, &UIPopup_RefineReward::StaticType(), std::nullopt);
    };
  }
  // Clearing _isRefine is what releases the wait in AutoRefine. The next request of a cycle
  // therefore goes out only after the popup reports its closing, and the button keeps its cancel
  // label until the cycle ends.
  Action onClose = [self] {
    if (!self) return;
    if (!self->_isAutoRefining) self->SetLabel("UI_REFINE_BUTTON");
    self->_isRefine = false;
  };
  const std::shared_ptr<cItemData> item = destroyed ? nullptr : _slotEquipItem->ItemData();
  // The popup receives these values by position, so their order is part of the contract with it.
  // The item is null when it was destroyed.
  UIManager::OpenWindow<UIPopup_RefineReward>(engine::AnyList{
      engine::Any(sRefineInfo{_refineType, _applyRefineCount}), engine::Any(_prevItemData), engine::Any(item),
      engine::Any(reply), engine::Any(std::move(reveal)), engine::Any(std::move(stop)), engine::Any(std::move(onClose))});
}

// Sorts the reply into three outcomes: shown in place, handed to the reward popup, or refused. On
// the popup path _isRefine stays set until the popup's callbacks clear it, which holds back a
// running cycle.
void UIPanel_RefineMain::RecvPkt_ItemRefine(const Reply& reply, eNetEquipType type, uint64_t charUid) {
  engine::Log::Info(runtime::Format("RecvPkt_ItemRefine // Result : {0}", {EnumText(reply->Result)}));
  auto* dm = DataManager::inst();
  const auto item = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  // Ends the wait for this reply. In AUTO mode _isAutoRefining stays set, because the routine is
  // still running and will clear it itself.
  const auto settleHere = [&] {
    _isRefine = false;
    if (_refineType == eRefineType::NORMAL) _isAutoRefining = false;
    if (dm) dm->IsWaitChangeCharStat = false;
  };
  // The success and failure branches below read the item without a test, so this check must stay
  // ahead of the switch. A destroyed item is let through, since its branch does not need the slot.
  if (!item && reply->Result != eNetResultType::FAIL_REFINE_DESTROY_ITEM) {
    // The slot was emptied while the request was out: nothing to show it on.
    engine::Log::Error("RecvPkt_ItemRefine: the equipment slot is empty");
    settleHere();
    return;
  }
  switch (reply->Result) {
    case eNetResultType::SUCCESS:
      // Lowering, and steps still under the safety step, are shown in the panel itself. From the
      // safety step on, success goes to the reward popup. With a safety value of 3, an item now at
      // 2 stays here and one at 3 opens the popup.
      if (KindOf(material) == eMaterialKind::Lowering || item->RefineCount() < Safety(*item)) {
        _refineInfo->UpdateItemRefineInfo(*reply);
        _slotMaterialItem->SetupItem(material, true);
        _slotEquipItem->SetupItem(item, true);
        if (EventManager* bus = EventManager::inst()) bus->OnItemRefine(item, true);
        // Must come before SetAutoRefineCountUI. That call may reset _refineType to NORMAL when
        // the target is reached, and settleHere would then clear _isAutoRefining while the routine
        // is still running.
        settleHere();
        SetAutoRefineCountUI(item);
        GameServices::Sound().PlaySE("SE_UI_REIN_SUCCESS_01");
        if (item->RefineCount() >= max) ReleaseEquipSlotItem();
      } else {
        OpenReward(reply, false);
        WeaponEffect(type, charUid, false);
      }
      return;
    case eNetResultType::FAIL_REFINE_SAFE_ITEM:
      // Materials with a value above the lowering one get the popup for this outcome; for the
      // others the panel is updated here.
      if (VariableValue(material) > refine::kLoweringValue) {
        OpenReward(reply, false);
        return;
      }
      if (dm) dm->IsWaitChangeCharStat = false;
      _refineInfo->UpdateItemRefineInfo(*reply);
      _inventory->RefreshList(item, material);
      _slotMaterialItem->SetupItem(material, true);
      GameServices::Sound().PlaySE("SE_UI_REIN_FAIL_01");
      if (item->RefineCount() < max)
        _slotEquipItem->SetupItem(item, false);
      else
        ReleaseEquipSlotItem();
      settleHere();
      WeaponEffect(type, charUid, false);
      return;
    case eNetResultType::FAIL_REFINE_DESTROY_ITEM:
      // WeaponEffect is asked to take the effect back here, in contrast to the other outcomes.
      OpenReward(reply, true);
      WeaponEffect(type, charUid, true);
      return;
    // Any other result is a refusal. Clearing all three flags ends both a single refine and the
    // loop, which on waking finds _isRefineCycle down and restores the button and toggles through
    // EndAutoRefine.
    default:
      _isRefine = _isRefineCycle = _isAutoRefining = false;
      if (dm) dm->IsWaitChangeCharStat = false;
      Utils::OpenErrorMsg(reply->Result);
      return;
  }
}

// Repeats the request for the same pair until the target is reached, the material or currency runs
// out, or someone stops it. The early returns come before any flag is set or toggle locked, so
// they have nothing to undo. The panel is checked again after each wait because it may be
// destroyed meanwhile.
engine::Routine UIPanel_RefineMain::AutoRefine() {
  engine::Ref<UIPanel_RefineMain> self(this);
  const auto equip = _slotEquipItem->ItemData();
  const auto material = _slotMaterialItem->ItemData();
  if (!equip || !material) co_return;
  const eNetEquipType type = ::VORN::Extensions::ToEquipType(equip->ItemSubType());
  if (type != eNetEquipType::ARTIFACT) co_return;
  // The Uids and starting step are fixed for the whole cycle, while the slots are read again in
  // each round to see the current step and stack.
  const uint64_t equipUid = equip->Uid(), materialUid = material->Uid();
  const int32_t startStep = equip->RefineCount();
  _isRefineCycle = _isAutoRefining = true;
  SetToggles(false);
  while (self && self->_isRefineCycle) {
    const auto e = self->_slotEquipItem->ItemData();
    const auto m = self->_slotMaterialItem->ItemData();
    if (!e || !m || m->StackCount() == 0) {
      self->_isRefineCycle = false;
      break;
    }
    self->SendPkt_ItemRefine(type, equipUid, materialUid);
    // However late the reply, the cycle goes on from it; the request's own
    // time-out comes as a refusal, which ends the task.
    while (self && self->_isRefine) {
      co_await engine::WaitForSeconds{0.1f};
      if (!self) co_return;
      // With the reply given up as lost, both flags drop: the first ends this wait, the second the
      // cycle. The stat flag is cleared as well, since no reply will do it.
      if (self->_isRefine && refine::ReplyLost("UIPanel_RefineMain")) {
        self->_isRefine = false;
        self->_isRefineCycle = false;
        if (auto* dm = DataManager::inst()) dm->IsWaitChangeCharStat = false;
      }
    }
    // A refusal or a lost reply ends the cycle here, before the continuation test reads the slots.
    if (!self || !self->_isRefineCycle) break;
    auto* dm = DataManager::inst();
    const auto e2 = self->_slotEquipItem->ItemData();
    const auto m2 = self->_slotMaterialItem->ItemData();
    // Collects the situation after the reply for the rule that decides on another round. If
    // SetAutoRefineCountUI has just dropped a reached target, applyRefineCount is 0 here; an empty
    // material slot counts as a stack of 0.
    refine::AutoRefineState s;
    s.costCovered = dm && self->_refineInfo->Cost() <= dm->GetCurrencyCount(eNetCurrencyType::VIS);
    s.bothSlots = e2 && m2;
    s.materialCount = m2 ? m2->StackCount() : 0;
    s.kind = KindOf(m2);
    s.step = e2 ? e2->RefineCount() : 0;
    s.startStep = startStep;
    s.applyRefineCount = self->_applyRefineCount;
    if (!refine::AutoRefineGoesOn(s)) {
      self->_isRefineCycle = false;
      break;
    }
    // A short pause between rounds; a cancel during it is noticed by the loop condition or stops
    // the routine outright.
    co_await engine::WaitForSeconds{0.2f};
  }
  if (self) self->EndAutoRefine();
}

// Undoes the locks set at the start of AutoRefine. It is shared by the routine's normal end and by
// StopAutoRefine.
void UIPanel_RefineMain::EndAutoRefine() {
  SetLabel("UI_REFINE_BUTTON");
  _isAutoRefining = false;
  _isRefineCycle = false;
  SetToggles(true);
}

// Every way out of an automatic refine unlocks the window again.
void UIPanel_RefineMain::StopAutoRefine() {
  // Asked before the routine is stopped, as a stopped one no longer reports itself running.
  // Stopping also cuts off the routine's own call to EndAutoRefine, so it is made below. When
  // nothing was running, the label and toggles are left alone.
  const bool running = _corAutoRefine.IsRunning() || _isAutoRefining;
  StopRoutine(_corAutoRefine);
  // A reply still out is no longer waited for.
  if (_isRefine)
    if (auto* dm = DataManager::inst()) dm->IsWaitChangeCharStat = false;
  _isRefine = false;
  if (running) EndAutoRefine();
}

// Empties the equipment slot once its effect has finished, so that the final success can still be
// seen on the item.
void UIPanel_RefineMain::ReleaseEquipSlotItem() {
  engine::Ref<UIPanel_RefineMain> self(this);
  StopRoutine(_corRelease);
  // The Ref is passed as a parameter and not captured. Parameters are kept in the coroutine's own
  // frame, while captures would live in the temporary lambda, which is gone by the time the
  // routine resumes.
  _corRelease = StartRoutine([](engine::Ref<UIPanel_RefineMain> me) -> engine::Routine {
    while (me && me->_slotEquipItem->IsShowEfc()) co_await engine::WaitForSeconds{0.01f};
    if (me) me->_slotEquipItem->SetupItem(nullptr);
  }(self));
}

// Catches up with what may have changed while the panel was hidden, both in the slots and in the
// bag.
void UIPanel_RefineMain::Show() {
  UIPanel_Active::Show();
  SetActive(_backGroundEfc, true);
  SetActive(_fxParticle, true);
  auto* dm = DataManager::inst();
  if (const auto equip = _slotEquipItem ? _slotEquipItem->ItemData() : nullptr; equip && dm) {
    // The slotted item stays if the inventory still has it or a character wears it; otherwise it
    // may have been sold or used up, and the slot is emptied.
    if (!dm->inventoryData().GetInvenItem(equip->Uid()) && !dm->IsEquippedItemCharacters(equip->Index()))
      _slotEquipItem->SetupItem(nullptr);
  }
  if (_inventory) _inventory->RefreshInvenList(nullptr);
  if (_multiRefine && _refineType >= eRefineType::MULTI) _multiRefine->RefreshMultiRegistSlot();
}

// Stops any refining, in multi mode too, before the base class hides the panel, and clears the
// selected flags, which sit on the item data itself and would otherwise show up in other lists.
void UIPanel_RefineMain::Hide() {
  StopAutoRefine();
  if (_multiRefine && _refineType >= eRefineType::MULTI) {
    _multiRefine->AutoRefineCancel();
    _multiRefine->InitRegistedSelect();
  }
  SetActive(_fxParticle, false);
  SetActive(_backGroundEfc, false);
  for (auto* slot : {_slotEquipItem.Get(), _slotMaterialItem.Get()})
    if (slot && slot->ItemData()) slot->ItemData()->IsSelected = false;
  // Open switched this sound off for the time of the visit; it is switched on again here.
  if (auto* dm = DataManager::inst()) dm->ActiveGetItemSound = true;
  UIPanel_Active::Hide();
}

// StopAutoRefine goes first so that the flags, label and toggles are restored; StopAllRoutines
// alone would just cut the routine off. The handle is then emptied so that later calls do not ask
// about a dead routine.
void UIPanel_RefineMain::Back(engine::AnyArgs args_) {
  StopAutoRefine();
  StopAllRoutines();
  _corAutoRefine = {};
  UIPanel_Active::Back(std::move(args_));
}

namespace refine_layout {

// A phone's refine screen: the window's own buttons along the top, the
// items being refined at the left, the bag's list at the right.
constexpr engine::Vector2 kHalf{620.0f, 600.0f};
// The two columns do not overlap: 620 wide round -310 reaches from -620 to 0, and the list, 600
// wide round 330, from 30 to 630.
constexpr float kLeft = -310.0f, kRight = 330.0f;

// A row of buttons (or marks) under `holder`, `at` from the holder's parent centre.
void Row(engine::Transform* holder, engine::Vector2 at) {
  if (!holder) return;
  PlaceInParent(holder, at, {0.0f, 0.0f});
  LayOutPartsInRow(holder, {36.0f, 36.0f}, 4.0f, eRowStart::Centred);
}

// An item's slot: its icon over its detail button, its name under them.
void Slot(UIEntry_RefineItemSlot* slot, engine::Vector2 at) {
  if (!slot) return;
  PlaceInParent(slot->transform(), at, {200.0f, 220.0f});
  if (slot->_itemIcon) PlaceInParent(slot->_itemIcon->transform(), {0.0f, 40.0f}, {100.0f, 100.0f});
  if (slot->_btnDetail) PlaceInParent(slot->_btnDetail->transform(), {0.0f, -45.0f}, {140.0f, 40.0f});
  if (slot->_txtItemName) PlaceInParent(slot->_txtItemName->transform(), {0.0f, -90.0f}, {200.0f, 30.0f});
}

// Places the widgets the template callback has assigned. A null reference is passed over silently,
// so this has to run after those assignments.
void LayOut(UIPanel_RefineMain& w) {
  float x = -595.0f;
  // The row starts at -595 and moves on by 110 for controls 100 wide, giving -595, -485, -375 and
  // so on. x advances even for a missing control, so the others keep their places.
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           w._btnBack.Get(), w._btnHome.Get(), w._tglNomalRefine.Get(), w._tglMultiRefine.Get(), w._btnPercentInfo.Get(),
           w._btnNotice.Get()}) {
    if (c) PlaceInParent(c->transform(), {x, 325.0f}, {100.0f, 40.0f});
    x += 110.0f;
  }
  if (w._refineNormal) PlaceInParent(w._refineNormal->transform(), {kLeft, -10.0f}, kHalf);
  Slot(w._slotEquipItem.Get(), {-150.0f, 170.0f});
  Slot(w._slotMaterialItem.Get(), {150.0f, 170.0f});
  if (w._refineInfo) PlaceInParent(w._refineInfo->transform(), {0.0f, -60.0f}, {600.0f, 200.0f});
  if (w._refineNormal) LetTapsThroughMarks(w._refineNormal->transform());
  // The steps to aim at and to fall to, in two rows over the refine button.
  const auto steps = [](engine::GameObject* parent, auto& buttons, auto& marks, engine::Vector2 at) {
    if (!parent) return;
    engine::Transform* row = buttons[0] ? buttons[0]->transform()->parent() : nullptr;
    engine::Transform* lit = marks[0] ? marks[0]->transform()->parent() : nullptr;
    PlaceInParent(parent->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    Row(row, at);
    Row(lit, at);
    LetTapsThroughMarks(parent->transform());
  };
  // These rows hang directly under the window and need kLeft to reach the left column. The multi
  // widget's rows further down use 0, because their parent is already placed at kLeft.
  steps(w._sectionParent.Get(), w._btnSections, w._imgSectionsActive, {kLeft, -232.0f});
  steps(w._downSectionParent.Get(), w._btnDownSections, w._imgDownSectionsActive, {kLeft, -275.0f});
  if (w._btnRefine) PlaceInParent(w._btnRefine->transform(), {kLeft, -322.0f}, {200.0f, 48.0f});
  if (UIEntry_RefineMulti* m = w._multiRefine.Get()) {
    PlaceInParent(m->transform(), {kLeft, -10.0f}, kHalf);
    if (m->_multiSlots[0]) {
      engine::Transform* row = m->_multiSlots[0]->transform()->parent();
      PlaceInParent(row, {0.0f, 200.0f}, {0.0f, 0.0f});
      LayOutPartsInRow(row, {110.0f, 140.0f}, 8.0f, eRowStart::Centred);
    }
    Slot(m->_materialSlot.Get(), {0.0f, 20.0f});
    steps(m->_sectionParent.Get(), m->_btnSections, m->_imgSectionsActive, {0.0f, -120.0f});
    steps(m->_downSectionParent.Get(), m->_btnDownSections, m->_imgDownSectionActive, {0.0f, -165.0f});
    // Centres at -200, 0 and 200 with a width of 160 leave 40 between neighbours.
    float bx = -200.0f;
    for (engine::Component* c : std::initializer_list<engine::Component*>{m->_btnReset.Get(), m->_btnProbability.Get(), m->_btnRefine.Get()}) {
      if (c) PlaceInParent(c->transform(), {bx, -250.0f}, {160.0f, 50.0f});
      bx += 200.0f;
    }
    if (m->_txtRefineCost) PlaceInParent(m->_txtRefineCost->transform(), {0.0f, -205.0f}, {300.0f, 30.0f});
    LetTapsThroughMarks(m->transform());
  }
  if (UIEntry_RefineInventory* list = w._inventory.Get()) {
    PlaceInParent(list->transform(), {kRight, -25.0f}, {600.0f, 650.0f});
    list->LayOutParts();
  }
}

}  // namespace refine_layout

// Registers the panel's type, the reward templates and the callback that assembles this window. In
// the callback, child objects and nested widgets are fetched by path before anything is placed.
void RegisterRefineTemplates() {
  engine::TypeRegistry::Register<UIPanel_RefineMain>();
  RegisterRefineRewardTemplates();
  RegisterWindowTemplate<UIPanel_RefineMain>([](engine::TemplateContext& t, UIPanel_RefineMain& w) {
    w._refineNormal = t.Child("_refineNormal");
    w._refineMulti = t.Child("_refineMulti");
    w._backGroundEfc = t.Child("_backGroundEfc");
    w._fxParticle = t.Child("_fxParticle");
    w._sectionParent = t.Child("_sectionParent");
    w._downSectionParent = t.Child("_downSectionParent");
    // Shared by the three slots, the multi mode's material slot included. The effects are looked
    // up by number under the slot's own path, as many as _resultEfc holds.
    const auto slotAt = [&t](const std::string& path) {
      auto* s = t.Widget<UIEntry_RefineItemSlot>(path);
      for (size_t i = 0; i < s->_resultEfc.size(); ++i)
        s->_resultEfc[i] = UITimedEffect::At(t, path + "/_resultEfc/" + std::to_string(i), "resultEfcDuration");
      return s;
    };
    w._slotEquipItem = slotAt("_refineNormal/_slotEquipItem");
    w._slotMaterialItem = slotAt("_refineNormal/_slotMaterialItem");
    auto* info = t.Widget<UIEntry_RefineInfo>("_refineNormal/_refineInfo");
    UIEntry_RefineInfo::BuildRows(t, "_refineNormal/_refineInfo", *info);
    w._refineInfo = info;
    w._inventory = t.Widget<UIEntry_RefineInventory>("_inventory");
    // The list is built in a context of its own, rooted at the "_inventory" object, and not in
    // that of the window.
    engine::TemplateContext list(std::string(UIEntry_RefineInventory::StaticType().name), *t.Child("_inventory"));
    UIEntry_RefineInventory::BuildTemplate(list, *w._inventory);
    auto* multi = t.Widget<UIEntry_RefineMulti>("_refineMulti");
    multi->_sectionParent = t.Child("_refineMulti/_sectionParent");
    multi->_downSectionParent = t.Child("_refineMulti/_downSectionParent");
    // Both modes work on the same list widget, which is why the single mode's handlers have to
    // step back while multi mode is on.
    multi->_inventory = w._inventory;
    multi->_materialSlot = slotAt("_refineMulti/_materialSlot");
    UISlot_RefineMultiItemInfo::BuildRow(t, "_refineMulti/_multiSlots", multi->_multiSlots);
    w._multiRefine = multi;
    // Comes last, since it reads the references set above, the multi widget's included.
    refine_layout::LayOut(w);
  });
}

}  // namespace VORN
