/*
 * Shows the outcome of a refine request in one popup and the odds for a material in another.
 * UIPopup_RefineReward::Open reads the reply, applies a success to the item at once and packs the
 * matching result view into a reveal callback. The wait view runs that callback on a tap, or after
 * a pause in AUTO, and the result view then runs the opener's close action. Multi refines skip the
 * wait view and go to a view with its own timed routine. Opening hides the earlier result views
 * and closing hides them all, which also stops their timers.
 */
#include "ui/screens/items/refine/UIPopup_RefineReward.h"

#include "engine/Animation.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/ExtensionsUI.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cReinProTable.h"
#include "tables/gen/cReinTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "tables/gen/cReinAbilityTable.h"

namespace VORN {

namespace {

using items::ArgOr;
using RewardAction = std::function<void()>;
// Seconds that an AUTO view stays up before moving on. The wait view and the result view each use
// it, so one automatic step spends about 4 seconds in this popup.
constexpr float kViewPause = 2.0f;

using namespace refine;
// Activates the icon before filling it, since it may have been hidden. A null item is passed on to
// Setup, so a caller that wants to keep the icon as it was has to test the item first.
void ShowItem(const engine::Ref<UISlot_ItemIcon>& icon, const std::shared_ptr<cItemData>& item) {
  if (!icon) return;
  icon->gameObject()->SetActive(true);
  icon->Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine), engine::Any(false)});
}
// One name for both the loop started in Open and the stop in Close; the two must match or the loop
// would go on after the popup is gone.
constexpr std::string_view kReadySound = "SE_UI_REIN_READY";

// Closes by window type rather than by instance, so the result views need no pointer back to the
// popup that holds them.
void ClosePopup() {
  Arvelin::BaseUIManager::CloseWindow(false, &UIPopup_RefineReward::StaticType(), std::nullopt);
}
// Gives 0 when the table or the value is absent. The success view tests step >= max, so with 0 it
// prints MAX for whatever step the item has.
int32_t ReinMax() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("ITEM_REIN_MAX", 0) : 0;
}
std::string NameOf(const cItemData& item) {
  const auto& basic = item.ItemBasicTableRecord();
  return basic ? Loc(basic->ITEM_NAME_STRKEY) : std::string();
}
// An item without a basic record counts as NORMAL, so its name is drawn in white.
eNetGradeType GradeOf(const cItemData& item) {
  const auto& basic = item.ItemBasicTableRecord();
  return basic ? basic->ITEM_GRADE_TYPE : eNetGradeType::NORMAL;
}
std::string Coloured(const std::string& text, eNetGradeType grade) {
  return "<color=" + ItemTxtColor(grade) + ">" + text + "</color>";
}

// Builds the icon for a view's field from the shared asset. For the path _itemData it is placed
// under the child _itemDataParent and then named _itemData. Both the asset and that parent have to
// exist, as neither is tested here.
UISlot_ItemIcon* ViewIconAt(engine::TemplateContext& t, const std::string& path) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
  engine::GameObject* parent = t.Child(path + "Parent");
  engine::GameObject* icon = engine::GameObject::Instantiate(original, parent->transform());
  icon->SetName(path);
  return icon->GetComponent<UISlot_ItemIcon>();
}
using IconBuilder = std::function<UISlot_ItemIcon*(engine::TemplateContext&, const std::string&)>;

// A row of the given-back list: the icon (child 0) and the name (child 1).
constexpr const char* kFailRow = "UIEntry_RefineFailureInfo_Row";
// If the icon asset cannot be loaded the row is built with the name alone. MakeFailRow then leaves
// itemIcon null and the failure view skips the icon for that row.
void BuildFailRow(engine::TemplateContext& t) {
  engine::EnsureRectTransform(&t.root());
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
  if (original) engine::GameObject::Instantiate(original, t.root().transform())->SetName("itemIcon");
  t.Widget<Arvelin::UITextTMP>("txtName");
}
}  // namespace

// Makes one row and finds its parts by component. When the asset or the parent is absent the
// result has a null row, which is how Setup knows that it must stop adding rows.
UIEntry_RefineFailureInfo::ItemInfo UIEntry_RefineFailureInfo::MakeFailRow(engine::Transform* parent) {
  ItemInfo info;
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kFailRow));
  engine::GameObject* row = asset && parent ? engine::GameObject::Instantiate(asset, parent) : nullptr;
  if (!row) return info;
  info.row = row;
  for (int c = 0; c < row->transform()->childCount(); ++c) {
    engine::GameObject* child = row->transform()->GetChild(c)->gameObject();
    if (auto* icon = child->GetComponent<UISlot_ItemIcon>()) info.itemIcon = icon;
    // The name is compared as well as the component, so another text placed in the row would not
    // be taken for the item name.
    if (auto* name = child->GetComponent<Arvelin::UITextTMP>(); name && child->name() == "txtName") info.txtName = name;
  }
  return info;
}

namespace {
// The close button's text moves only while a tap is awaited.
void PlayBtnText(const engine::Ref<engine::Animation>& anim, bool play) {
  if (!anim) return;
  if (play)
    anim->Play();
  else
    anim->Stop();
}
}  // namespace

// Colours are written as red, green, blue and alpha with a leading #, ready to go into a rich-text
// colour tag. A grade outside the list falls back to the white of NORMAL.
std::string ItemTxtColor(eNetGradeType grade) {
  switch (grade) {
    case eNetGradeType::NORMAL: return "#ffffffff";
    case eNetGradeType::MAGIC: return "#69af50ff";
    case eNetGradeType::RARE: return "#5a96e6ff";
    case eNetGradeType::EPIC: return "#d7a0ffff";
    case eNetGradeType::LEGENDARY: return "#fac337ff";
    case eNetGradeType::MYTHIC: return "#f07319ff";
    default: return "#ffffffff";
  }
}

// ---- Wait view.

void UIEntry_RefineWaitInfo::DeclareFields(engine::WidgetFields<UIEntry_RefineWaitInfo>& f) {
  f.Field("_btnClose", &UIEntry_RefineWaitInfo::_btnClose);
  f.Field("_itemData", &UIEntry_RefineWaitInfo::_itemData, IconBuilder(&ViewIconAt));
}

void UIEntry_RefineWaitInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The handler captures a Ref instead of this, because the button's callback may be called after
  // the view is gone; the Ref then tests false.
  engine::Ref<UIEntry_RefineWaitInfo> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    if (self && self->_refineType != eRefineType::AUTO) self->Reveal();
                                  }));
}

// Ends the wait, whether by tap or by timer. The callback is copied first because running it can
// lead to a new Setup that replaces the member while the old function is still executing. The view
// is hidden before the call, so the result view does not appear on top of it.
void UIEntry_RefineWaitInfo::Reveal() {
  StopRoutine(_corResult);
  RewardAction reveal = showResultFunc;
  Hide();
  if (reveal) reveal();
}

void UIEntry_RefineWaitInfo::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, eRefineType::NORMAL), ArgOr(args_, 1, std::shared_ptr<cItemData>()),
        ArgOr(args_, 2, RewardAction()));
}

// Shows the item as it was before the attempt and arms the reveal. AUTO hides the close button and
// reveals after kViewPause; other types show the button and wait for a tap without limit.
void UIEntry_RefineWaitInfo::Setup(eRefineType type, const std::shared_ptr<cItemData>& before, RewardAction reveal) {
  _refineType = type;
  showResultFunc = std::move(reveal);
  ShowItem(_itemData, before);
  SetActive(_refineEfc, true);
  // A timer left from an earlier step would reveal the new result too soon, so it is stopped
  // before a new one may start.
  StopRoutine(_corResult);
  if (type == eRefineType::AUTO) {
    SetShown(_btnClose, false);
    engine::Ref<UIEntry_RefineWaitInfo> self(this);
    // The Ref is a parameter and not a capture. Parameters are copied into the coroutine's frame,
    // while captures live in the lambda object, which is a temporary and is destroyed long before
    // the wait ends.
    _corResult = StartRoutine([](engine::Ref<UIEntry_RefineWaitInfo> me) -> engine::Routine {
      co_await engine::WaitForSeconds{kViewPause};
      if (me) me->Reveal();
    }(self));
  } else {
    SetShown(_btnClose, true);
  }
}

// Stopping the timer means that a popup closed during the wait drops its reveal: neither the
// opener's reveal action nor its close action runs in that case.
void UIEntry_RefineWaitInfo::Hide() {
  SetActive(_refineEfc, false);
  StopRoutine(_corResult);
  Arvelin::UIEntry::Hide();
}

// Clearing the callback releases the items and actions it captured, so they do not stay alive with
// this view.
void UIEntry_RefineWaitInfo::OnDestroy() {
  showResultFunc = {};
  StopAllRoutines();
  Arvelin::UIEntry::OnDestroy();
}

// ---- Success view.

void UIEntry_RefineSuccessInfo::DeclareFields(engine::WidgetFields<UIEntry_RefineSuccessInfo>& f) {
  f.Field("_txtTitle", &UIEntry_RefineSuccessInfo::_txtTitle);
  f.Field("_txtItemName", &UIEntry_RefineSuccessInfo::_txtItemName);
  f.Field("_txtDescription", &UIEntry_RefineSuccessInfo::_txtDescription);
  f.Field("_btnClose", &UIEntry_RefineSuccessInfo::_btnClose);
  f.Field("_successItem", &UIEntry_RefineSuccessInfo::_successItem, IconBuilder(&ViewIconAt));
}

void UIEntry_RefineSuccessInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_RefineSuccessInfo> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    // AUTO moves on by its own timer, so a tap must not run the
                                    // close action a second time.
                                    if (!self || self->_refineType == eRefineType::AUTO) return;
                                    self->StopRoutine(self->_corWait);
                                    if (self->_resultAct) self->_resultAct();
                                    ClosePopup();
                                  }));
}

// Decides how the result view ends. In AUTO the timer runs the close action, and closeAfter says
// whether the popup closes too; with false it stays up and the next Open replaces the view. For
// other types closeAfter has no effect, as a tap closes the popup regardless of the step.
void UIEntry_RefineSuccessInfo::StartWait(bool closeAfter) {
  StopRoutine(_corWait);
  PlayBtnText(_animBtnText, _refineType != eRefineType::AUTO);
  if (_refineType == eRefineType::AUTO) {
    SetShown(_btnClose, false);
    engine::Ref<UIEntry_RefineSuccessInfo> self(this);
    _corWait = StartRoutine([](engine::Ref<UIEntry_RefineSuccessInfo> me, bool close) -> engine::Routine {
      co_await engine::WaitForSeconds{kViewPause};
      if (!me) co_return;
      // Copied because the action may start the next step, whose Setup assigns _resultAct while
      // this call is still running.
      RewardAction act = me->_resultAct;
      me->_isResultShow = true;
      if (act) act();
      if (close) ClosePopup();
    }(self, closeAfter));
  } else {
    SetShown(_btnClose, true);
  }
}

void UIEntry_RefineSuccessInfo::Setup(const engine::AnyArgs& args_) {
  const auto type = ArgOr(args_, 0, eRefineType::NORMAL);
  const auto item = ArgOr(args_, 1, std::shared_ptr<cItemData>());
  // The number of arguments tells the two forms apart. Five or more mean a success: type, item,
  // previous step, previous main value, target, action. Fewer mean the item was kept: type, item,
  // target, action. A success therefore has to pass its target even when there is no action.
  if (args_ && args_->size() >= 5)
    return Setup(type, item, ArgOr(args_, 2, int32_t{0}), ArgOr(args_, 3, int64_t{0}), ArgOr(args_, 4, int32_t{0}),
                 ArgOr(args_, 5, RewardAction()));
  SetupSafe(type, item, ArgOr(args_, 2, int32_t{0}), ArgOr(args_, 3, RewardAction()));
}

void UIEntry_RefineSuccessInfo::Setup(eRefineType type, const std::shared_ptr<cItemData>& item, int32_t prevStep,
                                      int64_t prevMainValue, int32_t applyRefineCount, RewardAction onClose) {
  // The type and the action are stored first because StartWait below reads the type at once and
  // the action when the timer ends.
  _refineType = type;
  _resultAct = std::move(onClose);
  SetActive(_objSafeEfc, false);
  SetActive(_abilityInfoGroup, true);
  _isResultShow = false;
  SetText(_txtTitle, Loc("UI_REIN_SUCCESS_TOP"));
  SetText(_txtDescription, "");
  const int32_t step = item ? item->RefineCount() : 0;
  // Started before the null test, so the view can be left even without an item, which counts as
  // step 0. With a target of 10, an item now at 9 keeps the AUTO popup open for another step, and
  // one at 10 closes it.
  StartWait(step >= applyRefineCount);
  SetActive(_backgroundEfc, true);
  if (!item) return;
  ShowItem(_successItem, item);
  SetText(_txtItemName, Coloured(runtime::Format("+{0} {1}", {step, NameOf(*item)}), GradeOf(*item)));
  const int32_t max = ReinMax();
  // Row 0 compares the steps: an item raised from 6 to 7 shows 6 and 7, and at the highest step
  // the second text is MAX. Row 1 does the same for the main ability, whose old value has to come
  // from the caller because the item already holds the new one.
  SetActive(_rows[0], true);
  SetText(_txtCurAbilityValues[0], runtime::Format("{0}", {prevStep}));
  SetText(_txtAfterAbilityValues[0], step >= max ? std::string("MAX") : runtime::Format("{0}", {step}));
  SetActive(_rows[1], true);
  SetText(_txtAbilityNames[1], Loc("UI_ITEM_EQUIP_" + EnumText(item->MainAbilityType())));
  SetText(_txtCurAbilityValues[1], runtime::Format("{0}", {prevMainValue}));
  SetText(_txtAfterAbilityValues[1], runtime::Format("{0}", {item->MainAbilityValue()}));
  const auto& abilities = item->RefineDatas();
  const size_t n = abilities ? abilities->size() : 0;
  // First pass, from the item alone: row 2 takes ability entry 1, row 3 entry 2 and so on, and
  // entry 0 is not shown. The second column stays empty. This is what remains on screen if the
  // table lookups below return early.
  for (size_t row = 2; row < kRows; ++row) {
    const size_t j = row - 1;
    const bool shown = j < n && (*abilities)[j].has_value();
    SetActive(_rows[row], shown);
    if (!shown) continue;
    SetText(_txtAbilityNames[row], Loc("UI_REIN_ENCH_ABILITY_" + EnumText((*abilities)[j]->abilityType)));
    SetText(_txtCurAbilityValues[row], runtime::Format("{0}", {(*abilities)[j]->value}));
    SetText(_txtAfterAbilityValues[row], "");
  }
  // Played before the table lookups, so an early return below does not silence it.
  GameServices::Sound().PlaySE("SE_UI_REIN_SUCCESS_02");
  // The refine abilities the new step's record names, against the step below.
  const auto* equips = TableManager::itemEquipTable();
  const auto* reins = TableManager::itemReinTable();
  const auto* abilityTable = TableManager::itemReinAbilityTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> equip;
  if (!equips || !equips->Records() || !equips->TryGetRecord(item->Index(), equip) || !equip || !reins ||
      !reins->Records())
    return;
  // Both records share the equipment's REIN_INDEX and differ only in the step. Without a target
  // record the rows above stand as they are; below may stay null, and the previous values are then
  // worked out without it.
  std::shared_ptr<tbl::cReinTable_Record> target, below;
  if (!reins->TryGetRecord(equip->REIN_INDEX, step, target) || !target) return;
  reins->TryGetRecord(equip->REIN_INDEX, step - 1, below);
  // Gives null both when the table is absent and when it has no such record, so the callers have
  // one case to test.
  const auto abilityOf = [&](int64_t index) {
    std::shared_ptr<tbl::cReinAbilityTable_Record> a;
    if (abilityTable && abilityTable->Records()) abilityTable->TryGetRecord(index, a);
    return a;
  };
  // k counts from 1: the table lists are read at k - 1, the item's ability at k and the row is k +
  // 1, the same pairing as in the first pass. The limits keep k within five abilities, the
  // record's list and the rows of the view.
  for (size_t k = 1; k <= 5 && k <= target->REIN_ABILITY_INDEX.size() && k + 1 < kRows; ++k) {
    const int64_t index = target->REIN_ABILITY_INDEX[k - 1];
    // The first index below 1 ends the list, so entries after a gap are not read.
    if (index < 1) break;
    const int64_t prevIndex = below && k <= below->REIN_ABILITY_INDEX.size() ? below->REIN_ABILITY_INDEX[k - 1] : 0;
    const size_t row = k + 1;
    SetActive(_rows[row], true);
    const auto held = item->GetReinAbilityData(k);
    if (abilityOf(index)) {
      // The record names an ability but the item holds none at this position yet, so the row shows
      // the random label, going from 0 to a question mark.
      if (!held) {
        SetText(_txtAbilityNames[row], Loc("UI_REIN_ENCH_ABILITY_RANDOM"));
        SetText(_txtCurAbilityValues[row], "0");
        SetText(_txtAfterAbilityValues[row], "?");
        continue;
      }
      const auto prev = abilityOf(prevIndex);
      SetText(_txtAbilityNames[row], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(held->abilityType)));
      // The old value counts only if the ability is of the same type. With 10 in the previous
      // record and 15 held, the row reads 10 and 15 for equal types, but 0 and 15 when the type
      // has changed.
      SetText(_txtCurAbilityValues[row], prev && prev->ABILITY_TYPE == held->abilityType
                                             ? runtime::Format("{0}", {prev->ABILITY_VALUE})
                                             : std::string("0"));
      SetText(_txtAfterAbilityValues[row], runtime::Format("{0}", {held->value}));
    } else {
      // No record for the new index: the previous step's value, and the
      // random form where the item holds nothing at this position yet.
      const auto prev = abilityOf(prevIndex);
      SetText(_txtAbilityNames[row], held ? Loc("UI_REIN_ENCH_ABILITY_" + EnumText(held->abilityType))
                                          : Loc("UI_REIN_ENCH_ABILITY_RANDOM"));
      SetText(_txtCurAbilityValues[row], prev ? runtime::Format("{0}", {prev->ABILITY_VALUE}) : std::string("0"));
      SetText(_txtAfterAbilityValues[row], held ? runtime::Format("{0}", {held->value}) : std::string("?"));
    }
  }
}

// Reuses the success view for a failed attempt that left the item in place. The ability rows are
// hidden, not cleared, because Setup shows and fills them again on the next success.
void UIEntry_RefineSuccessInfo::SetupSafe(eRefineType type, const std::shared_ptr<cItemData>& item,
                                          int32_t applyRefineCount, RewardAction onClose) {
  _refineType = type;
  _resultAct = std::move(onClose);
  _isResultShow = false;
  SetText(_txtTitle, Loc("UI_REIN_FAIL_STOP_TOP"));
  SetText(_txtItemName, "");
  SetText(_txtDescription, Loc("UI_REIN_DESTRUCTION_STOP"));
  if (item) ShowItem(_successItem, item);
  SetActive(_objSafeEfc, true);
  SetActive(_abilityInfoGroup, false);
  SetActive(_backgroundEfc, false);
  // Comes last, after the type and action are set. A null item gives false here, so the AUTO timer
  // leaves the popup open, whereas Setup compares step 0 with the target.
  StartWait(item && item->RefineCount() >= applyRefineCount);
}

void UIEntry_RefineSuccessInfo::Hide() {
  StopRoutine(_corWait);
  Arvelin::UIEntry::Hide();
}

// ---- Failure view.

void UIEntry_RefineFailureInfo::DeclareFields(engine::WidgetFields<UIEntry_RefineFailureInfo>& f) {
  f.Field("_btnClose", &UIEntry_RefineFailureInfo::_btnClose);
  f.Field("_failItem", &UIEntry_RefineFailureInfo::_failItem, IconBuilder(&ViewIconAt));
}

void UIEntry_RefineFailureInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_RefineFailureInfo> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    if (!self || self->_refineType == eRefineType::AUTO) return;
                                    self->StopRoutine(self->_corWait);
                                    if (self->_resultAct) self->_resultAct();
                                    ClosePopup();
                                  }));
}

void UIEntry_RefineFailureInfo::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, eRefineType::NORMAL), ArgOr(args_, 1, std::shared_ptr<cItemData>()),
        ArgOr(args_, 2, std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>>()), ArgOr(args_, 3, RewardAction()),
        ArgOr(args_, 4, RewardAction()));
}

// Shows the lost item and the materials given back. Rows are kept in _items and reused between
// calls: with one row present and three entries two more are made, and a later call with one entry
// hides the other two.
void UIEntry_RefineFailureInfo::Setup(eRefineType type, const std::shared_ptr<cItemData>& before,
                                      const std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>>& returned,
                                      RewardAction onClose, RewardAction onCancel) {
  _refineType = type;
  _resultAct = std::move(onClose);
  _cancelAct = std::move(onCancel);
  _isShowResult = false;
  StopRoutine(_corWait);
  SetActive(_backgroundEfc, true);
  if (before) ShowItem(_failItem, before);
  for (size_t i = 0; i < returned.size(); ++i) {
    if (i >= _items.size()) {
      ItemInfo info = MakeFailRow(_listParent ? _listParent->transform() : nullptr);
      // If a row cannot be made, the entries from here on are left out and the rows already filled
      // stay.
      if (!info.row) break;
      _items.push_back(info);
    }
    // Entries have to be non-null. UIPopup_RefineReward::Open sees to that by passing on only
    // entries that exist and have a positive count.
    const auto& r = returned[i];
    auto& row = _items[i];
    SetActive(row.row, true);
    auto item = std::make_shared<cItemData>(r->ItemIdx);
    if (row.itemIcon) {
      row.itemIcon->Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine), engine::Any(false)});
      // The smaller of count and cap equals the count exactly when the count is within the cap. A
      // count equal to the cap is printed as it is; one more prints the cap followed by a plus
      // sign.
      row.itemIcon->SetCount(std::min<int64_t>(r->SellCount, UISlot_ItemIcon::kItemCountCap) == r->SellCount
                                 ? runtime::Format("{0}", {r->SellCount})
                                 : runtime::Format("{0}+", {UISlot_ItemIcon::kItemCountCap}));
    }
    SetText(row.txtName, Coloured(NameOf(*item), GradeOf(*item)));
  }
  for (size_t i = returned.size(); i < _items.size(); ++i) SetActive(_items[i].row, false);
  PlayBtnText(_animBtnText, type != eRefineType::AUTO);
  if (type == eRefineType::AUTO) {
    SetShown(_btnClose, false);
    engine::Ref<UIEntry_RefineFailureInfo> self(this);
    _corWait = StartRoutine([](engine::Ref<UIEntry_RefineFailureInfo> me) -> engine::Routine {
      co_await engine::WaitForSeconds{kViewPause};
      if (!me) co_return;
      me->_isShowResult = true;
      RewardAction act = me->_resultAct;
      if (act) act();
      // Unlike the success view this closes without looking at the target, since the item is gone
      // and no further step can follow on it.
      ClosePopup();
    }(self));
  } else {
    SetShown(_btnClose, true);
  }
  GameServices::Sound().PlaySE("SE_UI_REIN_FAIL_02");
}

void UIEntry_RefineFailureInfo::Hide() {
  SetActive(_backgroundEfc, false);
  StopRoutine(_corWait);
  Arvelin::UIEntry::Hide();
}

// ---- Result popup.

void UIPopup_RefineReward::DeclareFields(engine::WidgetFields<UIPopup_RefineReward>& f) {
  // The button lies inside the _stopParent group, so it can be seen only while Open has that group
  // shown and the button itself active.
  f.Field("_stopParent/_btnStopAutoRefine", &UIPopup_RefineReward::_btnStopAutoRefine);
}

void UIPopup_RefineReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_RefineReward> self(this);
  if (_btnStopAutoRefine)
    Arvelin::Extensions::SetEvent(_btnStopAutoRefine.Get(), std::function<void()>([self] {
                                    // The action is read at the moment of the tap, so the handler
                                    // set up once in Awake serves whatever the latest Open stored.
                                    // It is copied before the call because it may cause the member
                                    // to be replaced.
                                    if (self && self->_autoCancelAct) {
                                      RewardAction act = self->_autoCancelAct;
                                      act();
                                    }
                                  }));
}

// ---- Multi-result view.

void UIEntry_RefineMultiInfo::DeclareFields(engine::WidgetFields<UIEntry_RefineMultiInfo>& f) {
  f.Field("_txtRefineState", &UIEntry_RefineMultiInfo::_txtRefineState);
  LoopListField(f, "_failRewardParent/_failRewardScroll", &UIEntry_RefineMultiInfo::_failRewardScroll,
                {"UISlot_ItemIcon", {500.0f, 110.0f}, LoopScrollRectDirection::Horizontal});
}

void UIEntry_RefineMultiInfo::OnDestroy() {
  _failRewardList.clear();
  _resultAct = {};
  _endAct = {};
  StopRoutine(_corShowResult);
}

// Resets the view to its waiting look, fills the slots with the items as they were, then matches
// the reply to them. The results are stored now but shown later by ShowResult, so the player still
// sees the wait first.
void UIEntry_RefineMultiInfo::Setup(const engine::AnyArgs& args_) {
  const sRefineInfo info = ArgOr(args_, 0, sRefineInfo{});
  const auto before = ArgOr(args_, 1, std::vector<std::shared_ptr<cItemData>>());
  const auto reply = ArgOr(args_, 2, std::shared_ptr<NetPacket::C2S::sNetRecv_ItemMultiRefineT>());
  _resultAct = ArgOr(args_, 3, RewardAction());
  _endAct = ArgOr(args_, 4, RewardAction());
  SetActive(_refineWait, true);
  SetActive(_refineSuccess, false);
  SetActive(_refineFail, false);
  SetActive(_fxRefine, true);
  _failRewardList.clear();
  SetActive(_failRewardParent, false);
  SetText(_txtRefineState, Loc("UI_REFINE_LODING_TITLE"));
  StopRoutine(_corShowResult);
  // With three items, slots 0 to 2 are filled and the rest are cleared as well as hidden. Clearing
  // matters because the loops below and in ShowResult skip a slot by its empty item data.
  for (size_t i = 0; i < kSlots; ++i) {
    auto& slot = _multiSlots[i];
    if (!slot) continue;
    if (i < before.size()) {
      slot->gameObject()->SetActive(true);
      slot->SetupItem(before[i]);
    } else {
      slot->ClearSlot(false);
      slot->gameObject()->SetActive(false);
    }
  }
  bool success = false, failure = false;
  if (reply) {
    for (auto& slot : _multiSlots) {
      if (!slot || !slot->ItemData()) continue;
      // Results are matched by uid and not by position, so the order of the reply does not matter.
      // An entry without its base info cannot be matched and is passed over.
      for (const auto& entry : reply->ResultList) {
        if (!entry || !entry->ItemInfo || !entry->ItemInfo->ItemBaseInfo ||
            entry->ItemInfo->ItemBaseInfo->Uid != slot->ItemData()->Uid())
          continue;
        slot->SetRefineResult(entry->Result);
        // A result other than SUCCESS marks the round as failed and leaves the slot's item
        // unchanged.
        if (entry->Result != eNetResultType::SUCCESS) {
          failure = true;
          continue;
        }
        // The view's own copy: the owner's item takes the result through its
        // result action.
        slot->ItemData()->Apply(*entry->ItemInfo);
        success = true;
      }
    }
    for (const auto& back : reply->FailItemList)
      if (back) _failRewardList.push_back(std::make_shared<cItemData>(back->ItemIdx, back->SellCount));
  }
  if (info.RefineType == eRefineType::MULTI_AUTO)
    _corShowResult = StartRoutine(ShowResult(info.ApplyRefineCount, success, failure));
}

// Timed reveal of a multi round. The Ref is taken before the first wait because the view may be
// destroyed during it; after each wait the code goes through self and leaves if it is empty.
engine::Routine UIEntry_RefineMultiInfo::ShowResult(int32_t target, bool success, bool failure) {
  engine::Ref<UIEntry_RefineMultiInfo> self(this);
  // Runs before the pause, so the owner can take over the results while the view still shows the
  // wait.
  if (_resultAct) {
    RewardAction act = _resultAct;
    act();
  }
  co_await engine::WaitForSeconds{1.0f};
  if (!self) co_return;
  for (auto& slot : self->_multiSlots)
    if (slot && slot->gameObject()->activeSelf()) slot->ShowResult();
  // Judged after the slots have shown their results; a slot without item data then counts as lost.
  // With a target of 10, steps 8 and 10 end in success because one item is enough, steps 8 and 9
  // keep the waiting look, and no item left ends in failure.
  bool reached = false, anyLeft = false;
  for (auto& slot : self->_multiSlots) {
    if (!slot || !slot->ItemData()) continue;
    anyLeft = true;
    if (slot->ItemData()->RefineCount() >= target) reached = true;
  }
  if (reached) {
    SetActive(self->_refineWait, false);
    SetActive(self->_refineSuccess, true);
    SetText(self->_txtRefineState, Loc("UI_REIN_SUCCESS_TOP"));
    GameServices::Sound().PlaySE("SE_UI_REIN_SUCCESS_02");
  } else if (!anyLeft) {
    SetActive(self->_refineWait, false);
    SetActive(self->_refineFail, true);
    SetText(self->_txtRefineState, Loc("UI_REIN_FAIL_TOP"));
    GameServices::Sound().PlaySE("SE_UI_REIN_FAIL_02");
  } else {
    // A mixed round plays both sounds, since some items can succeed while others fail.
    if (success) GameServices::Sound().PlaySE("SE_UI_REIN_SUCCESS_01");
    if (failure) GameServices::Sound().PlaySE("SE_UI_REIN_FAIL_01");
  }
  if (!self->_failRewardList.empty()) {
    SetActive(self->_failRewardParent, true);
    if (self->_failRewardScroll) {
      // Each row carries a list of arguments for its icon's Setup, here the single item.
      std::vector<UILoopScrollRect::Row> rows;
      for (const auto& item : self->_failRewardList) rows.push_back({engine::Any(item)});
      self->_failRewardScroll->InitItemSetupArguments(rows, 0);
    }
  }
  SetActive(self->_fxRefine, false);
  // Leaves the result up for another half second before the end action, about 1.5 seconds after
  // the routine began.
  co_await engine::WaitForSeconds{0.5f};
  if (!self) co_return;
  if (self->_endAct) {
    RewardAction act = self->_endAct;
    act();
  }
}

// ---- Result popup.

VORN_OPEN_SHAPE(UIPopup_RefineReward,
                OneOf<Args<Opt<sRefineInfo>, Opt<std::vector<std::shared_ptr<cItemData>>>, Opt<std::shared_ptr<NetPacket::C2S::sNetRecv_ItemMultiRefineT>>, Opt<RewardAction>, Opt<RewardAction>>, Args<sRefineInfo, std::shared_ptr<cItemData>, Opt<std::shared_ptr<cItemData>>, Opt<std::shared_ptr<NetPacket::C2S::sNetRecv_ItemRefineT>>, Opt<RewardAction>, Opt<RewardAction>, Opt<RewardAction>>>)
void UIPopup_RefineReward::Open(engine::AnyArgs args_) {
  // Can run again while the popup is still up, as in an AUTO run that has not reached its target.
  // Hiding the result views below clears the previous outcome and stops its timer.
  Arvelin::UIPopup::Open(args_);
  for (auto* view : {static_cast<Arvelin::UIControl*>(_successInfo.Get()),
                     static_cast<Arvelin::UIControl*>(_failureInfo.Get()),
                     static_cast<Arvelin::UIControl*>(_multiInfo.Get())})
    if (view) view->Hide();
  // Toasts stay paused from here until Close. The early returns below do not lift the pause, so
  // every Open needs a Close in the end.
  if (auto* dm = DataManager::inst()) dm->IsPauseingToast().SetValue(true);
  const sRefineInfo info = ArgOr(args_, 0, sRefineInfo{});
  GameServices::Sound().PlaySELoop(kReadySound);
  if (info.RefineType == eRefineType::MULTI || info.RefineType == eRefineType::MULTI_AUTO) {
    SetActive(_stopParent, true);
    // The group is shown for multi refines but without this button; the single-item path below
    // turns the button on again.
    if (_btnStopAutoRefine) _btnStopAutoRefine->gameObject()->SetActive(false);
    if (_multiInfo) {
      _multiInfo->Show();
      _multiInfo->Setup(engine::AnyList{args_->at(0), ArgOr(args_, 1, std::vector<std::shared_ptr<cItemData>>()),
                                        ArgOr(args_, 2, std::shared_ptr<NetPacket::C2S::sNetRecv_ItemMultiRefineT>()),
                                        ArgOr(args_, 3, RewardAction()), ArgOr(args_, 4, RewardAction())});
    }
    return;
  }
  if (info.RefineType != eRefineType::NORMAL && info.RefineType != eRefineType::AUTO) return;
  auto before = ArgOr(args_, 1, std::shared_ptr<cItemData>());
  auto item = ArgOr(args_, 2, std::shared_ptr<cItemData>());
  auto reply = ArgOr(args_, 3, std::shared_ptr<NetPacket::C2S::sNetRecv_ItemRefineT>());
  RewardAction onReveal = ArgOr(args_, 4, RewardAction());
  // Replaced on each single-item Open, with an empty action if none was passed, so the stop button
  // cannot run a cancel left from an earlier attempt.
  _autoCancelAct = ArgOr(args_, 5, RewardAction());
  RewardAction onClose = ArgOr(args_, 6, RewardAction());
  _refineType = info.RefineType;
  SetActive(_stopParent, info.RefineType == eRefineType::AUTO);
  if (_btnStopAutoRefine) _btnStopAutoRefine->gameObject()->SetActive(true);
  if (!reply) return;
  engine::Ref<UIPopup_RefineReward> self(this);
  RewardAction reveal;
  // Chooses the result view now but builds it only when the reveal runs. A result outside these
  // cases leaves reveal empty, which the wait view tests before calling.
  switch (reply->Result) {
    case eNetResultType::FAIL_REFINE_DESTROY_ITEM: {
      std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> back;
      // Entries with a zero count would give empty rows. Counts of 3, 0 and 5 leave two rows.
      for (const auto& r : reply->FailItemList)
        if (r && r->SellCount > 0) back.push_back(r);
      reveal = [self, info, before, back, onReveal, onClose] {
        // The opener's action comes before the test of self, so its part is done even if the popup
        // has been destroyed by then. The other cases keep the same order.
        if (onReveal) onReveal();
        if (!self || !self->_failureInfo) return;
        self->_failureInfo->Show();
        self->_failureInfo->Setup(info.RefineType, before, back, onClose, self->_autoCancelAct);
        // Raised after the view is filled, with a null item because the equipment no longer
        // exists.
        if (EventManager* bus = EventManager::inst()) bus->OnItemRefine(nullptr, true);
      };
      break;
    }
    case eNetResultType::FAIL_REFINE_SAFE_ITEM:
      // The reply's record is not applied in this case, so the view shows the item at the step it
      // already had.
      reveal = [self, info, item, onReveal, onClose] {
        if (onReveal) onReveal();
        if (!self || !self->_successInfo) return;
        self->_successInfo->Show();
        self->_successInfo->SetupSafe(info.RefineType, item, info.ApplyRefineCount, onClose);
      };
      break;
    case eNetResultType::SUCCESS: {
      // Both values have to be read before Apply overwrites them. If an item at step 6 with main
      // value 100 becomes step 7 with 110, the callback keeps 6 and 100, and the view reads 7 and
      // 110 from the item.
      const int32_t prevStep = item ? item->RefineCount() : 0;
      const int64_t prevMain = item ? item->MainAbilityValue() : 0;
      // Applied at once and not at the reveal, so closing the popup during the wait still leaves
      // the item up to date. The wait view is given before, a separate argument, to show the
      // earlier state.
      if (item && reply->Info) item->Apply(*reply->Info);
      if (!reply->Info) engine::Log::Error("UIPopup_RefineReward: the success carries no item record");
      reveal = [self, info, item, prevStep, prevMain, onReveal, onClose] {
        if (onReveal) onReveal();
        if (!self || !self->_successInfo) return;
        self->_successInfo->Show();
        self->_successInfo->Setup(info.RefineType, item, prevStep, prevMain, info.ApplyRefineCount, onClose);
        if (EventManager* bus = EventManager::inst()) bus->OnItemRefine(item, true);
      };
      break;
    }
    default: break;
  }
  SetActive(_backGroundEfc, true);
  if (_waitInfo) {
    _waitInfo->Show();
    // Handed over last, when reveal is complete. The wait view now owns it and decides when it
    // runs.
    _waitInfo->Setup(info.RefineType, before, std::move(reveal));
  }
}

// Hiding the views stops their timers, so no pending reveal or close action can run after this.
// The toast pause set in Open is lifted here.
void UIPopup_RefineReward::Close(engine::AnyArgs args_) {
  SetActive(_backGroundEfc, false);
  for (auto* view : {static_cast<Arvelin::UIControl*>(_waitInfo.Get()),
                     static_cast<Arvelin::UIControl*>(_successInfo.Get()),
                     static_cast<Arvelin::UIControl*>(_failureInfo.Get()),
                     static_cast<Arvelin::UIControl*>(_multiInfo.Get())})
    if (view) view->Hide();
  if (auto* dm = DataManager::inst()) {
    dm->IsWaitChangeCharStat = false;
    dm->IsPauseingToast().SetValue(false);
  }
  // Closed before any reveal replaced it, the wait's loop would play on.
  GameServices::Sound().StopSE(kReadySound);
  Arvelin::UIPopup::Close(std::move(args_));
}

// ---- Odds popup.

void UIPopup_RefineProbability::DeclareFields(engine::WidgetFields<UIPopup_RefineProbability>& f) {
  f.Field("_btnClose", &UIPopup_RefineProbability::_btnClose);
  f.Field("_txtMaterialName", &UIPopup_RefineProbability::_txtMaterialName);
  f.Field("_txtOneStepRate", &UIPopup_RefineProbability::_txtOneStepRate);
  f.Field("_txtTwoStepRate", &UIPopup_RefineProbability::_txtTwoStepRate);
}

void UIPopup_RefineProbability::Awake() {
  Arvelin::UIPopup::Awake();
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([] {
                                    Arvelin::BaseUIManager::CloseWindow(
                                        false, &UIPopup_RefineProbability::StaticType(), std::nullopt);
                                  }));
}

// The third element, the chosen target count, is its opener's and unread.
VORN_OPEN_SHAPE(UIPopup_RefineProbability, Opt<std::shared_ptr<cItemData>>, Opt<std::shared_ptr<cItemData>>, Opt<int32_t>)
void UIPopup_RefineProbability::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const auto equip = ArgOr(args_, 0, std::shared_ptr<cItemData>());
  const auto material = ArgOr(args_, 1, std::shared_ptr<cItemData>());
  // Without both items the texts stay as they were, because every figure below depends on one or
  // the other.
  if (!equip || !material) return;
  const auto& basic = material->ItemBasicTableRecord();
  SetText(_txtMaterialName, basic ? Loc(basic->ITEM_NAME_STRKEY) : std::string());
  const int64_t v = basic ? basic->VARIABLE_VALUE : 0;
  const auto* equips = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> record;
  if (!equips || !equips->Records() || !equips->TryGetRecord(equip->Index(), record) || !record) return;
  // The material's value selects the formula below, which knows 1, 2 and 3. For anything else the
  // name is shown and the table is left alone.
  if (v < 1 || v > 3) return;
  const auto* odds = TableManager::itemReinProTable();
  // Row r shows the odds for step r + 1, so row 0 is step 1. A step without a record is skipped
  // and its texts are not touched.
  for (size_t r = 0; r < kRows; ++r) {
    std::shared_ptr<tbl::cReinProTable_Record> row;
    if (!odds || !odds->Records() ||
        !odds->TryGetRecord(record->REIN_PRO_INDEX, static_cast<int32_t>(r + 1), row) || !row)
      continue;
    const refine::Chances c = refine::ChancesOf(*row);
    // The single chance includes the larger jumps, so they are subtracted to leave exactly one
    // step. With single 60, twice 10 and thrice 5 the first column is 60 for value 1, 50 for value
    // 2 and 45 for value 3. The second column is 10 for values 2 and 3, and a dash for value 1.
    const float one = v == 1 ? c.single : v == 2 ? c.single - c.twice : c.single - (c.twice + c.thrice);
    SetText(_txtOneStepRate[r], refine::ChanceText(one) + "%");
    SetText(_txtTwoStepRate[r], v == 1 ? std::string("-") : refine::ChanceText(c.twice) + "%");
  }
}

// ---- Templates.

void RegisterRefineRewardTemplates() {
  // The popup's builder below loads this row through MakeFailRow, so the template has to be known
  // by the time that builder runs.
  engine::Templates::Register(kFailRow, &BuildFailRow);
  engine::TypeRegistry::Register<UIPopup_RefineReward>();
  engine::TypeRegistry::Register<UIPopup_RefineProbability>();
  RegisterWindowTemplate<UIPopup_RefineReward>([](engine::TemplateContext& t, UIPopup_RefineReward& w) {
    w._stopParent = t.Child("_stopParent");
    w._backGroundEfc = t.Child("_backGroundEfc");
    auto* wait = t.Widget<UIEntry_RefineWaitInfo>("_waitInfo");
    wait->_refineEfc = t.Child("_waitInfo/_refineEfc");
    w._waitInfo = wait;
    auto* success = t.Widget<UIEntry_RefineSuccessInfo>("_successInfo");
    success->_objSafeEfc = t.Child("_successInfo/_objSafeEfc");
    success->_backgroundEfc = t.Child("_successInfo/_backgroundEfc");
    success->_abilityInfoGroup = t.Child("_successInfo/_abilityInfoGroup");
    // Under each numbered row the children 0, 1 and 2 are the name, the current value and the
    // value after, the order in which the success view writes them.
    for (size_t i = 0; i < UIEntry_RefineSuccessInfo::kRows; ++i) {
      const std::string row = "_successInfo/_abilityInfoGroup/" + std::to_string(i);
      success->_rows[i] = t.Child(row);
      success->_txtAbilityNames[i] = t.Widget<Arvelin::UITextTMP>(row + "/0");
      success->_txtCurAbilityValues[i] = t.Widget<Arvelin::UITextTMP>(row + "/1");
      success->_txtAfterAbilityValues[i] = t.Widget<Arvelin::UITextTMP>(row + "/2");
    }
    // Adds the animation that PlayBtnText starts and stops. The clip's length comes from the
    // template's values, or is 1 second when none is given.
    const auto btnText = [&t](const std::string& view) {
      auto* anim = t.Child(view + "/_btnClose/_animBtnText")->AddComponent<engine::Animation>();
      anim->AddClip(engine::AnimationClip{"Ani_BtnText", t.Value("btnTextClipLength", 1.0f), {}});
      return anim;
    };
    success->_animBtnText = btnText("_successInfo");
    w._successInfo = success;
    auto* failure = t.Widget<UIEntry_RefineFailureInfo>("_failureInfo");
    failure->_backgroundEfc = t.Child("_failureInfo/_backgroundEfc");
    failure->_listParent = t.Child("_failureInfo/_listParent");
    // The first row is made with the popup and becomes _items[0], so a single returned material
    // needs no new row. The list parent has to be set before this line because the row is created
    // under it.
    failure->_items.push_back(UIEntry_RefineFailureInfo::MakeFailRow(failure->_listParent->transform()));
    failure->_animBtnText = btnText("_failureInfo");
    w._failureInfo = failure;
    auto* multi = t.Widget<UIEntry_RefineMultiInfo>("_multiInfo");
    multi->_refineWait = t.Child("_multiInfo/_refineWait");
    multi->_refineSuccess = t.Child("_multiInfo/_refineSuccess");
    multi->_refineFail = t.Child("_multiInfo/_refineFail");
    multi->_fxRefine = t.Child("_multiInfo/_fxRefine");
    multi->_failRewardParent = t.Child("_multiInfo/_failRewardParent");
    UISlot_RefineMultiItemInfo::BuildRow(t, "_multiInfo/_multiSlots", multi->_multiSlots);
    w._multiInfo = multi;
    // The close buttons at the popup's corner, over the item shown in its middle.
    CloseInCorner(wait->_btnClose.Get());
    CloseInCorner(success->_btnClose.Get());
    CloseInCorner(failure->_btnClose.Get());
  });
  // The close button over the rates' table, which fills the popup.
  RegisterWindowTemplate<UIPopup_RefineProbability>(
      [](engine::TemplateContext&, UIPopup_RefineProbability& w) { CloseInCorner(w._btnClose.Get()); });
}

}  // namespace VORN
