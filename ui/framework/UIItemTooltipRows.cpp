/*
 * Fills the rows and buttons of the item tooltip: option lines, artifact skill lines, action
 * buttons and the lock toggle. Click listeners are attached once in Awake and read the members at
 * the time of the click, so Setup can run again with new data without adding listeners. Setup
 * reads its arguments by position, and the order in the list is what gives them meaning. The lock
 * entry also stays subscribed to its item between calls and redraws when the lock state changes.
 */
#include "ui/framework/UIItemTooltipRows.h"

#include "engine/GameObject.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

namespace {

// Null covers both a missing list and one that is too short, so a caller's default survives when
// an argument is left out.
const engine::Any* RowArg(const engine::AnyArgs& args, size_t i) {
  return args && i < args->size() ? &(*args)[i] : nullptr;
}

void ShowRowPart(engine::Component* c, bool shown) {
  // SetActive is called only on a real change, which avoids needless switching when Setup repeats;
  // a null part is skipped.
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

UIEntry_Lock::LockSender& LockSenderSlot() {
  // The static lives inside the function, so it is built on first use. It is returned by reference
  // so that a replaced sender is seen by every later click.
  static UIEntry_Lock::LockSender sender;
  return sender;
}

}  // namespace

VORN_REGISTER_TYPE(UISlot_ItemOption)
VORN_REGISTER_TYPE(UISlot_ItemArtifactOption)
VORN_REGISTER_TYPE(UISlot_ItemCompareResult)
VORN_REGISTER_TYPE(UISlot_ItemTooltipDynamicButton)
VORN_REGISTER_TYPE(UIEntry_Lock)

// ---- Option line.

void UISlot_ItemOption::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btnUpgradeInfo) return;
  engine::Ref<UISlot_ItemOption> self(this);
  _btnUpgradeInfo->onClick().AddListener([self] {
    if (!self) return;
    // A window that is not open, or one that is not an IItemTooltipWindow, both end as null here,
    // and the tap does nothing.
    auto* tooltip = dynamic_cast<IItemTooltipWindow*>(UIManager::GetWindow(std::string_view("UIPopup_ItemTooltip_New")));
    if (!tooltip) return;
    // The sub-tooltip reads the value as a 32-bit integer.
    tooltip->OpenSubTooltip(IItemTooltipWindow::SubTooltipMode::Upgrade,
                            engine::AnyList{engine::Any(static_cast<int32_t>(self->_upgradeVal))});
  });
}

void UISlot_ItemOption::Setup(const engine::AnyArgs& args_) {
  int32_t packed = 0;
  if (const engine::Any* a = RowArg(args_, 0)) a->TryGet(packed);
  // The colour comes as a signed integer; it is made unsigned so the shifts work on plain bits.
  // The lowest byte gives the first component and the highest the fourth: 0xFF0080FF becomes 1.0,
  // 0.502, 0.0, 1.0. A missing argument leaves 0 in all four.
  const auto bits = static_cast<uint32_t>(packed);
  const engine::Color colour{static_cast<float>(bits & 0xFF) / 255.0f, static_cast<float>((bits >> 8) & 0xFF) / 255.0f,
                             static_cast<float>((bits >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((bits >> 24) & 0xFF) / 255.0f};
  std::string text;
  if (const engine::Any* a = RowArg(args_, 1)) a->TryGet(text);
  if (_imgDot) _imgDot->SetColor(colour);
  if (_txtItemOption) {
    _txtItemOption->SetColor(colour);
    _txtItemOption->SetText(text);
  }
  // The upgrade button starts hidden after each Setup, even when a value for it is passed in the
  // third argument.
  ShowRowPart(_btnUpgradeInfo.Get(), false);
  if (const engine::Any* a = RowArg(args_, 2)) a->TryGet(_upgradeVal);
}

// ---- Artifact skill line.

void UISlot_ItemArtifactOption::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cItemData> artifact;
  std::shared_ptr<cCharacterData> hero;
  int64_t skillIndex = 0;
  if (const engine::Any* a = RowArg(args_, 0)) a->TryGet(artifact);
  if (const engine::Any* a = RowArg(args_, 1)) a->TryGet(hero);
  if (const engine::Any* a = RowArg(args_, 2)) a->TryGet(skillIndex);
  const auto& record = artifact ? artifact->ItemBasicTableRecord() : nullptr;
  const int64_t heroIndex = record ? record->VARIABLE_VALUE : 0;
  // The line is highlighted only if the artifact's hero is the hero given. Hero 7 on the artifact
  // and character 7 match; with no hero or no record the line takes the other colours.
  const bool same = hero && record && heroIndex == hero->TableIndex();
  if (_txtCharSkillName)
    _txtCharSkillName->SetColor(same ? UISettings::COLOR_ARTIFACT_SAMECHARSKILLTITLE()
                                     : UISettings::COLOR_ARTIFACT_NONSAMECHARSKILLTITLE());
  if (_txtSkillOption)
    _txtSkillOption->SetColor(same ? UISettings::COLOR_ARTIFACT_SAMECHARSKILLOPTION()
                                   : UISettings::COLOR_ARTIFACT_NONSAMECHARSKILLOPTION());
  if (const auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex); skill && _txtCharSkillName)
    _txtCharSkillName->SetText(TableManager::GetLocalizeString(skill->SKILL_NAME_STRKEY));
  // The description is looked up in three steps: the skill's row for level 1, its second ability
  // value index, then the text key of that value row. If a step finds nothing, the text is left as
  // it is.
  if (const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, int64_t{1});
      level && level->SKILL_ABILITYVALUE_INDEX_02 > 0) {
    if (const auto value = detail::Row(TableManager::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_02);
        value && _txtSkillOption)
      _txtSkillOption->SetText(TableManager::GetLocalizeString(value->ARTIFACT_DESC_STRKEY));
  }
  engine::Ref<UISlot_ItemArtifactOption> self(this);
  if (_imgCharSkillIcon) {
    // A row may be reused for another skill while its icon is still loading, so the older request
    // is stopped before the new one replaces it.
    if (_skillIconLoad) UIManagerSprites::StopLoadAtlasSprite(_skillIconLoad);
    _skillIconLoad = UIManagerSprites::LoadSkillIcon(skillIndex, [self](engine::Sprite* s) {
      if (!self) return;
      self->_skillIconLoad.reset();
      if (self->_imgCharSkillIcon) self->_imgCharSkillIcon->SetSprite(s);
    });
  }
  // An artifact without a hero, or a hero without a resource row, leaves the portrait untouched.
  if (heroIndex > 0 && _imgCharIcon) {
    if (const auto res = detail::Row(TableManager::characterResourceTable(), heroIndex)) {
      StopRoutine(_heroIconLoad);
      _heroIconLoad = UIManagerSprites::LoadSprite(
          "UIAtlas_Icon_Character", res->ICON_ASSETKEY,
          [self](engine::Sprite* s) {
            if (self && self->_imgCharIcon) self->_imgCharIcon->SetSprite(s);
          },
          true);
    }
  }
}

void UISlot_ItemArtifactOption::OnDestroy() {
  if (_skillIconLoad) UIManagerSprites::StopLoadAtlasSprite(_skillIconLoad);
  // The request is let go once stopped, before the base class tears down.
  _skillIconLoad.reset();
  Arvelin::UISlot::OnDestroy();
}

// ---- Tooltip button.

void UISlot_ItemTooltipDynamicButton::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btnClick) return;
  engine::Ref<UISlot_ItemTooltipDynamicButton> self(this);
  _btnClick->onClick().AddListener([self] {
    // Before the first Setup, or after one without valid arguments, there is nothing to run and
    // the click is ignored.
    if (!self || !self->_setupArgs || !self->_onClickAction) return;
    // A copy is called because the action may lead to Setup on this same button, which would
    // replace _onClickAction while it is still running.
    auto action = self->_onClickAction;
    action(self->_setupArgs->buttonType);
  });
}

void UISlot_ItemTooltipDynamicButton::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<ItemTooltipDynamicButtonSetupArgs> setup;
  if (const engine::Any* a = RowArg(args_, 0)) a->TryGet(setup);
  // Both members are overwritten even when no setup came, so the button cannot run the action of
  // its previous use. The label and the interactable state change only with a valid setup.
  _setupArgs = setup;
  _onClickAction = setup ? setup->onClickAction : nullptr;
  if (!setup) return;
  if (_txtButtonText) _txtButtonText->SetText(setup->buttonString);
  if (_btnClick) _btnClick->SetInteractable(setup->isInteractable);
}

// ---- Lock toggle.

void UIEntry_Lock::SetLockSenderForTests(LockSender sender) { LockSenderSlot() = std::move(sender); }

void UIEntry_Lock::Awake() {
  Arvelin::UIEntry::Awake();
  if (!_btnLock) return;
  engine::Ref<UIEntry_Lock> self(this);
  _btnLock->onClick().AddListener([self] {
    if (self) self->OnClickLock();
  });
}

void UIEntry_Lock::OnDestroy() {
  // Ends the subscription first, so a lock change during teardown no longer reaches the icons.
  _itemLockSubscribe.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_Lock::Setup(const engine::AnyArgs& args_) {
  // The three reads share this index, so their order must match the argument list: item, inventory
  // mode, character. Each falls back to the default given.
  int index = 0;
  _itemData = Extensions::ParseParameter<std::shared_ptr<cItemData>>(args_, index, nullptr);
  const eInventoryMode mode = Extensions::ParseParameter<eInventoryMode>(args_, index, eInventoryMode::None);
  _charInfo = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  // The old item's subscription must end before a new one starts, or its lock changes would go on
  // switching the icons of this entry.
  _itemLockSubscribe.Dispose();
  // An item with uid 0 is treated like no item: button and both icons are hidden.
  if (_itemData && _itemData->Uid() != 0) {
    // These modes take away the button; UpdateIcon still runs for them, so the lock state itself
    // is kept up to date.
    const bool hidden =
        mode == eInventoryMode::ShopInven || mode == eInventoryMode::Enchant || mode == eInventoryMode::Refine;
    ShowRowPart(_btnLock.Get(), !hidden);
    engine::Ref<UIEntry_Lock> self(this);
    _itemLockSubscribe = _itemData->SubscribeToLockState([self](const bool& locked) {
      if (self) self->UpdateIcon(locked);
    });
    // Draws the present state directly, without relying on the subscription to report it at once.
    UpdateIcon(_itemData->IsLocked());
    return;
  }
  ShowRowPart(_btnLock.Get(), false);
  ShowRowPart(_imgOnIcon.Get(), false);
  ShowRowPart(_imgOffIcon.Get(), false);
}

// The two icons are opposites, so after this call one is switched on and the other off.
void UIEntry_Lock::UpdateIcon(bool isLocked) {
  ShowRowPart(_imgOnIcon.Get(), isLocked);
  ShowRowPart(_imgOffIcon.Get(), !isLocked);
}

void UIEntry_Lock::OnClickLock() {
  if (!_itemData) return;
  // A hero uid of 0 is sent when no character was passed to Setup.
  const uint64_t heroUid = _charInfo ? _charInfo->Uid() : 0;
  // The icons follow the item's flag once the server has answered.
  if (const LockSender& sender = LockSenderSlot()) {
    // An installed sender takes the place of the packet call. Both get the opposite of the present
    // state, so a click on an unlocked item asks for true.
    sender(*_itemData, !_itemData->IsLocked(), heroUid);
  } else {
    _itemData->SendPkt_ItemLock(!_itemData->IsLocked(), heroUid);
  }
}

}  // namespace VORN
