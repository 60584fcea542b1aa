/*
 * Shows battle-power rewards as cells and the outcome of a claim in a popup. A cell's Setup finds
 * the reward row, then its item row, fills the texts and icon and finally sets two reactive flags;
 * subscriptions made in Awake turn those flags into overlays, button state and a write-back to the
 * shared argument. A claim goes out through DataManager, and its reply refreshes the button from
 * the flags. The popup hands the granted steps and a close action to its inner entry, which lists
 * the matching rewards. The templates at the end lay out the parts and build the press area.
 */
#include "ui/screens/character/family/FamilyPowerReward.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "rx/Disposable.h"
#include "rx/ObservableTriggers.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cRewardTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace family_power_reward_types {
VORN_REGISTER_TYPE(UISlot_FamilyPowerReward)
VORN_REGISTER_TYPE(UIEntry_ReciepFamilyBattlePowerReward)
VORN_REGISTER_TYPE(UIPopup_FamilyBattlePowerReward)

void ShowObject(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace family_power_reward_types

using family_power_reward_types::ShowObject;

// --- UISlot_FamilyPowerReward --------------------------------------------------------------

UISlot_FamilyPowerReward::State UISlot_FamilyPowerReward::RewardCellState(int64_t battlePower, int64_t claimedStep,
                                                                          int64_t requireValue, int64_t step) {
  // The flags are independent. With power 5000 and claimed step 3, step 3 needing 4000 is claimed,
  // step 4 needing exactly 5000 is claimable, and step 5 needing 6000 is locked. If the power
  // falls to 3000, step 3 is both locked and claimed.
  return State{battlePower < requireValue, claimedStep >= step};
}

void UISlot_FamilyPowerReward::DeclareFields(engine::WidgetFields<UISlot_FamilyPowerReward>& f) {
  using S = UISlot_FamilyPowerReward;
  // The two overlay objects are not listed here because the template code below finds and assigns
  // them itself.
  f.Field("_txtStep", &S::_txtStep);
  f.Field("_txtDesc", &S::_txtDesc);
  f.Field("_slotRewardItem", &S::_slotRewardItem);
  f.Field("_txtRewardItemName", &S::_txtRewardItemName);
  f.Field("_btnReceipt", &S::_btnReceipt);
  f.Field("_btnClick", &S::_btnClick);
}

void UISlot_FamilyPowerReward::DeclareParts(engine::TemplateParts<UISlot_FamilyPowerReward>& p) {
  p.Part("_triggerLock", &UISlot_FamilyPowerReward::_triggerLock);
}

void UISlot_FamilyPowerReward::Awake() {
  Arvelin::UISlot::Awake();
  // The callbacks hold a Ref and test it, since a reply or event can arrive after the slot is
  // gone, when a raw this would dangle.
  engine::Ref<UISlot_FamilyPowerReward> self(this);
  rx::AddTo(_isLocked.Subscribe([self](const bool& on) {
    UISlot_FamilyPowerReward* s = self.Get();
    if (!s) return;
    // Writes into the shared argument, so whoever else holds it sees the cell's current state. It
    // is null until the first Setup.
    if (s->_setupArgs) s->_setupArgs->isLocked = on;
    ShowObject(s->_goLockArea.Get(), on);
    s->RefreshClick();
  }),
            this);
  rx::AddTo(_isReciepted.Subscribe([self](const bool& on) {
    UISlot_FamilyPowerReward* s = self.Get();
    if (!s) return;
    if (s->_setupArgs) s->_setupArgs->isReciepted = on;
    ShowObject(s->_goReceiptArea.Get(), on);
    s->RefreshClick();
  }),
            this);
  if (_btnClick)
    _btnClick->onClick().AddListener([self] {
      UISlot_FamilyPowerReward* s = self.Get();
      DataManager* dm = DataManager::inst();
      if (!s || !dm) return;
      // Turned off before sending, so a second tap cannot send another claim while this one waits.
      // Without a DataManager the handler has already returned and the button stays on.
      s->_btnClick->SetInteractable(false);
      dm->SendPkt_BattlePowerReward([self](bool) {
        // The reply's value is not used: RefreshClick reads the flags, so a claim that changed
        // nothing opens the button again, while a cell marked claimed keeps it off.
        if (self) self->RefreshClick();
      });
    });
  if (_btnReceipt)
    _btnReceipt->onClick().AddListener([self] {
      if (self) self->OnClick_Receipt();
    });
  if (_triggerLock) {
    _triggerLock->_onDown = [self](engine::PointerEventData&) {
      UISlot_FamilyPowerReward* s = self.Get();
      if (!s || !s->_rewardItemRecord) return;
      // An ordinary item shows its tooltip as soon as it is pressed. A currency only notes the
      // time here, and Update opens its tooltip once the press has lasted long enough.
      if (!s->IsCurrency()) {
        s->OpenItemTooltip();
        return;
      }
      s->_iconPushSec = engine::Time::realtimeSinceStartup();
      s->_currencyTooltipShown = false;
    };
    _triggerLock->_onUp = [self](engine::PointerEventData&) {
      UISlot_FamilyPowerReward* s = self.Get();
      if (!s) return;
      // Zero means no press is running, so releasing early cancels the pending currency tooltip.
      // An item tooltip is left open on release.
      s->_iconPushSec = 0.0f;
      s->_currencyTooltipShown = false;
      if (UIManager::HasOpenWindow<UIPopup_CurrencyTooltip>()) UIManager::CloseWindow<UIPopup_CurrencyTooltip>(false);
    };
  }
}

void UISlot_FamilyPowerReward::Update() {
  // IsCurrency also proves that _rewardItemRecord is not null, which the dereference below relies
  // on.
  if (_iconPushSec <= 0.0f || _currencyTooltipShown || !IsCurrency()) return;
  if (engine::Time::realtimeSinceStartup() - _iconPushSec <= CurrencyHold::kHoldSeconds) return;
  // Set before the window opens, so the following frames of the same press do not open it again.
  _currencyTooltipShown = true;
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  UIManager::OpenWindow<UIPopup_CurrencyTooltip>(
      engine::AnyList{engine::Any(_rewardItemRecord->ITEM_INDEX), engine::Any(engine::Ref<engine::RectTransform>(rect))});
}

bool UISlot_FamilyPowerReward::IsCurrency() const {
  // A missing item row also gives false, so callers that treat false as an ordinary item test the
  // record as well.
  return _rewardItemRecord && _rewardItemRecord->ITEM_TYPE_01 == eItemType::CURRENCY;
}

void UISlot_FamilyPowerReward::OpenItemTooltip() {
  if (!_rewardItemRecord) return;
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::make_shared<cItemData>(_rewardItemRecord->ITEM_INDEX))});
}

void UISlot_FamilyPowerReward::OnClick_Receipt() {
  // The receipt button does nothing for a currency, whose tooltip comes from holding the icon.
  if (_rewardItemRecord && !IsCurrency()) OpenItemTooltip();
}

void UISlot_FamilyPowerReward::RefreshClick() {
  if (_btnClick) _btnClick->SetInteractable(!_isLocked.Value() && !_isReciepted.Value());
}

void UISlot_FamilyPowerReward::Setup(const engine::AnyArgs& args_) {
  _setupArgs = Extensions::ParameterAt<std::shared_ptr<cFamilyPowerRewardSlotSetupArgs>>(args_, 0);
  if (!_setupArgs) return;
  _rewardRecord = detail::Row(TableManager::rewardTable(), _setupArgs->rewardIndex);
  if (!_rewardRecord) {
    // An unknown index ends Setup here, before any text, icon or flag is touched.
    MyDebug::LogErrorFormat("UISlot_FamilyPowerReward : no reward {0}", {_setupArgs->rewardIndex});
    return;
  }
  if (_txtStep) _txtStep->SetText(TableManager::GetLocalizeString("UI_FAMILY_REWARD_LEVEL", {_rewardRecord->REWARD_STEP}));
  if (_txtDesc)
    _txtDesc->SetText(TableManager::GetLocalizeString("UI_FAMILY_COMBAT_POWER_ACHIEVE", {_rewardRecord->REQUIRE_VALUE}));
  _rewardItemRecord = detail::Row(TableManager::itemBasicTable(), _rewardRecord->REWARD_ITEM_INDEX);
  const int64_t value = _rewardRecord->REWARD_VALUE;
  // The icon takes a 32-bit amount. A value of 3,000,000,000 is shown as 2,147,483,647 and -5 as
  // 0; a bare cast would turn the first into -1,294,967,296.
  if (_slotRewardItem)
    _slotRewardItem->Setup(engine::AnyList{engine::Any(_rewardRecord->REWARD_ITEM_INDEX),
                                           engine::Any(static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)))});
  // An item without a row gets an empty name, so a cell set up again does not keep the previous
  // reward's name.
  if (_txtRewardItemName)
    _txtRewardItemName->SetText(_rewardItemRecord ? TableManager::GetLocalizeString(_rewardItemRecord->ITEM_NAME_STRKEY.view())
                                                  : std::string());
  // The argument is written back by the reactions, so keep its values first.
  const bool locked = _setupArgs->isLocked;
  const bool claimed = _setupArgs->isReciepted;
  _isLocked.SetValue(locked);
  _isReciepted.SetValue(claimed);
  // Called even if neither flag changed, because a claim may have left the button off and an
  // unchanged value need not notify.
  RefreshClick();
}

// --- UIEntry_ReciepFamilyBattlePowerReward -----------------------------------------------------

void UIEntry_ReciepFamilyBattlePowerReward::DeclareFields(engine::WidgetFields<UIEntry_ReciepFamilyBattlePowerReward>& f) {
  using E = UIEntry_ReciepFamilyBattlePowerReward;
  f.Field("_txtMessage", &E::_txtMessage);
  f.Field("_txtTitle", &E::_txtTitle);
  LoopListField(f, "_scroll", &E::_scroll, {"UISlot_ItemIcon", {600.0f, 140.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
  f.Field("_btnClose", &E::_btnClose);
}

void UIEntry_ReciepFamilyBattlePowerReward::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ReciepFamilyBattlePowerReward> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->OnClick_Close();
    });
}

void UIEntry_ReciepFamilyBattlePowerReward::OnDestroy() {
  onClose = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_ReciepFamilyBattlePowerReward::Show() {
  Arvelin::UIEntry::Show();
  gameObject()->SetActive(true);
}

void UIEntry_ReciepFamilyBattlePowerReward::OnClick_Close() {
  if (onClose) {
    // Runs a copy, because closing can end in OnDestroy, which clears onClose; a function must not
    // be destroyed while it is running.
    auto close = onClose;
    close();
  } else {
    Hide();
  }
}

void UIEntry_ReciepFamilyBattlePowerReward::Setup(const engine::AnyArgs& args_) {
  const auto steps = Extensions::ParameterAt<std::vector<int64_t>>(args_, 0);
  onClose = Extensions::ParameterAt<std::function<void()>>(args_, 1);
  std::vector<UILoopScrollRect::Row> rows;
  // The title shows the highest requirement among the granted steps, whatever the table's order.
  // Steps 1, 2 and 3 needing 1000, 3000 and 5000 give three rows and a title of 5000; no matching
  // step gives 0.
  int64_t top = 0;
  detail::ForEachRow(TableManager::rewardTable(), [&](const auto& r) {
    // The type is checked as well as the step, since a step number alone could also match rewards
    // of another kind.
    if (!r || r->REQUIRE_TYPE != eRewardRequireType::FAMILY_BATTLE_POWER) return;
    if (std::find(steps.begin(), steps.end(), r->REWARD_STEP) == steps.end()) return;
    top = std::max(top, r->REQUIRE_VALUE);
    rows.push_back(UILoopScrollRect::Row{engine::Any(std::make_shared<cItemData>(r->REWARD_ITEM_INDEX, r->REWARD_VALUE))});
  });
  // Also called with no rows, so the list is told about an empty result too.
  if (_scroll) _scroll->InitItemSetupArguments(rows);
  if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString("UI_FAMILY_COMBAT_POWER_ACHIEVE", {top}));
}

// --- UIPopup_FamilyBattlePowerReward -----------------------------------------------------------

void UIPopup_FamilyBattlePowerReward::DeclareParts(engine::TemplateParts<UIPopup_FamilyBattlePowerReward>& p) {
  p.Part("_info", &UIPopup_FamilyBattlePowerReward::_info);
}

VORN_OPEN_SHAPE(UIPopup_FamilyBattlePowerReward, Opt<std::vector<int64_t>>)
void UIPopup_FamilyBattlePowerReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const auto steps = Extensions::ParameterAt<std::vector<int64_t>>(args_, 0);
  if (!_info) return;
  // Shown before it is filled, so the entry's object is active when Setup passes the rows to the
  // list.
  _info->Show();
  engine::Ref<UIPopup_FamilyBattlePowerReward> self(this);
  const std::function<void()> close = [self] {
    if (self) self->OnClick_Close();
  };
  _info->Setup(engine::AnyList{engine::Any(steps), engine::Any(close)});
}

void UIPopup_FamilyBattlePowerReward::OnClick_Close() {
  // The entry's close button arrives here through the close action given in Open.
  if (_info) _info->Hide();
  UIManager::CloseWindow<UIPopup_FamilyBattlePowerReward>(false);
}

void UIPopup_FamilyBattlePowerReward::Hide() {
  Arvelin::UIPopup::Hide();
  if (_info) _info->Hide();
}

void UIPopup_FamilyBattlePowerReward::OnDisable() {
  // Repeats the hiding done in Hide, so the entry is also hidden when the popup is disabled by
  // another route.
  if (_info) _info->Hide();
  Arvelin::UIPopup::OnDisable();
}

// --- Templates ---------------------------------------------------------------------------------

void RegisterFamilyPowerRewardTemplates() {
  engine::Templates::RegisterDefault<UISlot_FamilyPowerReward>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({220, 300});
        // The list's layout sizes its cells by their preferred size.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 220;
        le->preferredHeight = 300;
      },
      [](engine::TemplateContext& t, UISlot_FamilyPowerReward& s) {
    s._goLockArea = t.Child("_goLockArea");
    s._goReceiptArea = t.Child("_goReceiptArea");
    // Matches the flags' starting value of false, so a cell shows no overlay before its first
    // Setup.
    s._goLockArea->SetActive(false);
    s._goReceiptArea->SetActive(false);
    // The step and its need over the reward, its name under it.
    PlaceInParent(s._txtStep ? s._txtStep->transform() : nullptr, {-20, 130}, {160, 30});
    PlaceInParent(s._txtDesc ? s._txtDesc->transform() : nullptr, {-20, 95}, {160, 30});
    PlaceInParent(s._txtRewardItemName ? s._txtRewardItemName->transform() : nullptr, {0, -45}, {200, 30});
    // The reward area lies over the reward's icon and takes the presses that
    // show the item's details, in place of the icon's own tooltip button.
    engine::GameObject* area = t.Child("_triggerLock");
    // Pointer events need a graphic to hit, so the area gets an Image besides its event component.
    area->AddComponent<engine::Image>();
    s._triggerLock = area->AddComponent<UIDragEvent>();
    if (UIItemIcon* icon = s._slotRewardItem.Get()) {
      PlaceInParent(icon->transform(), {0, 30}, {100, 100});
      FillWithItsParts(icon->transform());
      if (icon->_toolipBtn) icon->_toolipBtn->gameObject()->SetActive(false);
      area->transform()->SetParent(icon->transform(), false);
    }
    // Must follow the reparenting: the area then covers just the icon. Without an icon it keeps
    // its first parent and fills that.
    engine::EnsureRectTransform(area)->StretchToParent();
    // The last sibling is drawn on top and so is hit before the icon's other parts.
    area->transform()->SetAsLastSibling();
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{s._txtStep.Get(), s._txtDesc.Get(), s._txtRewardItemName.Get()})
      if (g) g->SetRaycastTarget(false);
    // The area is now among the icon's own descendants, so it has to be skipped here or it would
    // stop receiving presses. Inactive graphics are included, in case they are shown later.
    if (s._slotRewardItem)
      for (engine::Graphic* g : s._slotRewardItem->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        if (g->gameObject() != area) g->SetRaycastTarget(false);
    if (auto* rt = s._btnClick ? engine::EnsureRectTransform(s._btnClick->gameObject()) : nullptr) {
      rt->SetSizeDelta({120, 40});
      rt->SetAnchoredPosition({0, -110});
    }
    // The texts are centred at -20 and 160 wide, so they end at x = 60, just where this 40-wide
    // button centred at 80 begins.
    if (auto* rt = s._btnReceipt ? engine::EnsureRectTransform(s._btnReceipt->gameObject()) : nullptr) {
      rt->SetSizeDelta({40, 40});
      rt->SetAnchoredPosition({80, 120});
    }
  });
  RegisterWindowTemplate<UIPopup_FamilyBattlePowerReward>([](engine::TemplateContext& t, UIPopup_FamilyBattlePowerReward& p) {
    engine::GameObject* go = t.Child("_info");
    // Kept inactive while the component is added and its fields are bound, so that Awake runs on
    // the later activation and finds _btnClose to listen to.
    go->SetActive(false);
    p._info = t.Widget<UIEntry_ReciepFamilyBattlePowerReward>("_info");
    if (auto* rt = p._info->_btnClose ? engine::EnsureRectTransform(p._info->_btnClose->gameObject()) : nullptr) {
      rt->SetSizeDelta({120, 40});
      rt->SetAnchoredPosition({0, -250});
    }
    go->SetActive(true);
  });
}

}  // namespace VORN
