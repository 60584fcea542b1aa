/*
 * Runs a tool window that lists assets by category, lets the user pick one and steers the current
 * pawn. Control goes in a loop: cells and buttons raise events through RaiseTester, and the
 * subscriptions made in Start answer several of them, so a pick closes its own list. Names come
 * from the live presenter on demand and travel as argument rows, whose order must match the Setup
 * of the receiving cell. Update polls the search box and the drop-down against remembered values,
 * so code that resets a widget must reset its remembered value too.
 */
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "tools/asset_tester/AssetTesterEvents.h"
#include "tools/asset_tester/AssetTesterPresenter.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

// This cell is declared in VORN itself and not in Tool, so it is registered before the nested
// namespace opens.
VORN_REGISTER_TYPE(UISlot_AssetTesterAnimation)

namespace Tool {

VORN_REGISTER_TYPE(UISlot_AssetTesterAssetName)
VORN_REGISTER_TYPE(UISlot_AssetTesterStance)
VORN_REGISTER_TYPE(UISlot_AssetTesterWeaponParent)
VORN_REGISTER_TYPE(UISlider_AssetTesterProgress)
VORN_REGISTER_TYPE(UIPanel_AssetTesterMain)

namespace {

using T = eAssetTesterAssetType;
using Gait = eAssetTesterPawnMoveType;

// Accepts null, so callers can pass Get() straight in, and calls SetActive only when the state
// really changes.
void ShowObject(engine::Component* c, bool show) {
  if (c && c->gameObject()->activeSelf() != show) c->gameObject()->SetActive(show);
}
// A null component counts as hidden, so a toggle on an unbound list asks to show it.
bool IsShown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

void SetText(Arvelin::UITextTMP* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void Click(Arvelin::UIButton* button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button, action);
}

void ShowMessage(const char* text) {
  UIManager::OpenWindow<UISystem_MessagePanel>(engine::AnyList{engine::Any(std::string(text))});
}

// Reads argument i into out by type. Null args or a list that is too short give false and leave
// out as it was, so a cell then keeps its earlier value for that field.
template <class V>
bool Arg(const engine::AnyArgs& args, size_t i, V& out) {
  return args && args->size() > i && (*args)[i].TryGet(out);
}

// Fixed two decimals: 1.5 becomes "1.50".
std::string TwoDecimals(float v) { return runtime::Format("{0:F2}", {v}); }

// May return null, so callers test the result. It is asked for again at each use instead of being
// kept across frames.
AssetTesterPresenter* Presenter() { return AssetTesterPresenter::Live(); }

// Drops the old cells before handing over the new rows. Each row is the argument list that one
// cell reads by position in its Setup.
void FillList(UILoopScrollRect* list, const std::vector<engine::AnyList>& rows) {
  if (!list) return;
  list->ClearCells();
  list->InitItemSetupArguments(rows);
}

}  // namespace

// --- Cells ---------------------------------------------------------------------

void UISlot_AssetTesterAssetName::DeclareFields(engine::WidgetFields<UISlot_AssetTesterAssetName>& f) {
  // The strings are the names of child objects and must stay in step with the window's layout;
  // renaming a member alone does not change what it is bound to.
  f.Field("_btnSelect", &UISlot_AssetTesterAssetName::_btnSelect);
  f.Field("_txtName", &UISlot_AssetTesterAssetName::_txtName);
}

void UISlot_AssetTesterAssetName::Awake() {
  Arvelin::UISlot::Awake();
  // The handler holds an engine::Ref and tests it at click time, so a click that comes after the
  // cell is gone does nothing.
  engine::Ref<UISlot_AssetTesterAssetName> self(this);
  Click(_btnSelect.Get(), [self] {
    if (self) self->OnClick();
  });
}

// Takes the row in the order SelectAssetCategory packs it. The click handler reads the stored
// fields when it runs, so a cell given new arguments sends the new asset without being wired
// again.
void UISlot_AssetTesterAssetName::Setup(const engine::AnyArgs& args_) {
  Arg(args_, 0, _assetType);
  Arg(args_, 1, _fileName);
  SetText(_txtName.Get(), _fileName);
}

void UISlot_AssetTesterAssetName::OnClick() {
  if (_assetType == T::WEAPON) {
    // A weapon needs a free slot before it is requested. TryGetNoneWeaponSlot fills slot; without
    // a presenter or a free slot the user gets a message and no event goes out.
    int32_t slot = -1;
    AssetTesterPresenter* presenter = Presenter();
    if (!presenter || !presenter->TryGetNoneWeaponSlot(slot)) {
      ShowMessage(UIPanel_AssetTesterMain::kNoFreeWeaponSlotMessage);
      return;
    }
    RaiseTester([&](EventManager& bus) { bus.OnAssetTester_AssetSelectEvent(_assetType, _fileName, slot); });
    return;
  }
  // The other kinds use no weapon slot and send -1 in its place.
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_AssetSelectEvent(_assetType, _fileName, -1); });
}

void UISlot_AssetTesterStance::DeclareFields(engine::WidgetFields<UISlot_AssetTesterStance>& f) {
  f.Field("_btnSelect", &UISlot_AssetTesterStance::_btnSelect);
  f.Field("_txtName", &UISlot_AssetTesterStance::_txtName);
}

std::string UISlot_AssetTesterStance::StanceCodeOf(std::string_view key) {
  // For "AC_L1_Sword_Override", "L1_" is found at 3, the rest is "Sword_Override" and the result
  // is "Sword". Without "_Override" the find gives npos and substr keeps the whole rest; without
  // "L1_" the result is empty.
  const size_t l1 = key.find("L1_");
  if (l1 == std::string_view::npos) return {};
  const std::string_view rest = key.substr(l1 + 3);
  return std::string(rest.substr(0, rest.find("_Override")));
}

// The label shows just the short code, while the full key is kept because the click event has to
// send it.
void UISlot_AssetTesterStance::Setup(const engine::AnyArgs& args_) {
  Arg(args_, 0, _stanceControllerName);
  SetText(_txtName.Get(), StanceCodeOf(_stanceControllerName));
}

engine::Routine UISlot_AssetTesterStance::Start() {
  co_await Arvelin::UISlot::Start();
  engine::Ref<UISlot_AssetTesterStance> self(this);
  Click(_btnSelect.Get(), [self] {
    // Sends the full key together with the label's text, or an empty text when no label is bound.
    if (self) RaiseTester([&](EventManager& bus) { bus.OnAssetTester_StanceSelect(self->_stanceControllerName, self->_txtName ? self->_txtName->text() : ""); });
  });
}

void UISlot_AssetTesterWeaponParent::DeclareFields(engine::WidgetFields<UISlot_AssetTesterWeaponParent>& f) {
  f.Field("_btnSelect", &UISlot_AssetTesterWeaponParent::_btnSelect);
  f.Field("_txtName", &UISlot_AssetTesterWeaponParent::_txtName);
}

// The row carries the slot as well as the point name, because the list is built for the slot whose
// dialog is open and the click must report both.
void UISlot_AssetTesterWeaponParent::Setup(const engine::AnyArgs& args_) {
  Arg(args_, 0, _weaponSlot);
  Arg(args_, 1, _weaponParentName);
  SetText(_txtName.Get(), _weaponParentName);
}

engine::Routine UISlot_AssetTesterWeaponParent::Start() {
  co_await Arvelin::UISlot::Start();
  engine::Ref<UISlot_AssetTesterWeaponParent> self(this);
  Click(_btnSelect.Get(), [self] {
    if (self) RaiseTester([&](EventManager& bus) { bus.OnAssetTester_SetWeaponParent(self->_weaponSlot, self->_weaponParentName); });
  });
}

}  // namespace Tool

void UISlot_AssetTesterAnimation::DeclareFields(engine::WidgetFields<UISlot_AssetTesterAnimation>& f) {
  f.Field("_btnSelect", &UISlot_AssetTesterAnimation::_btnSelect);
  f.Field("_txtName", &UISlot_AssetTesterAnimation::_txtName);
}

// The Click, SetText and Arg helpers live in Tool's unnamed namespace and are not found by plain
// name from here, so this cell spells out the same null checks itself.
void UISlot_AssetTesterAnimation::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AssetTesterAnimation> self(this);
  if (_btnSelect)
    Arvelin::Extensions::SetEvent(_btnSelect.Get(), [self] {
      if (self) Tool::RaiseTester([&](EventManager& bus) { bus.OnAssetTester_PlayAnimation(self->_animationName); });
    });
}

void UISlot_AssetTesterAnimation::Setup(const engine::AnyArgs& args_) {
  // A null or empty argument list keeps the earlier name, and the label is then written with that
  // name again.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_animationName);
  if (_txtName) _txtName->SetText(_animationName);
}

namespace Tool {

void UISlider_AssetTesterProgress::OnPointerDown(engine::PointerEventData& eventData) {
  // The callback puts the window on pause before the base class handles the touch, so a value
  // change made by that handling already passes the pause test in the window's value listener.
  if (onPointerDown) onPointerDown();
  Arvelin::UISlider::OnPointerDown(eventData);
}

// --- The window ------------------------------------------------------------------

void UIPanel_AssetTesterMain::DeclareFields(engine::WidgetFields<UIPanel_AssetTesterMain>& f) {
  using P = UIPanel_AssetTesterMain;
  // Paths are relative to the window, and a slash steps down into a child:
  // "_assetControl/_btnWorld" is a button inside the catalogue part. Moving a part in the layout
  // means changing its path here.
  f.Field("_btnAsset", &P::_btnAsset);
  f.Field("_btnCameraMode", &P::_btnCameraMode);
  f.Field("_txtCameraMode", &P::_txtCameraMode);
  f.Field("_tglCameraMode", &P::_tglCameraMode);
  // Each marker set is one choice: lighting one darkens the others.
  TabSetField(f, "_tglCameraMode", &P::_cameraModeTabs, 2, 0);
  f.Field("_btnCameraTarget", &P::_btnCameraTarget);
  f.Field("_txtCameraTarget", &P::_txtCameraTarget);
  f.Field("_tglCameraTarget", &P::_tglCameraTarget);
  // The tab count matches the size of the toggle array, and tab numbers follow the enum values:
  // HEAD is 0 and BODY is 1. SwitchCameraTarget relies on that order.
  TabSetField(f, "_tglCameraTarget", &P::_cameraTargetTabs, 2, 0);
  f.Field("_assetControl", &P::_assetControl);
  f.Field("_assetControl/_btnAssetClose", &P::_btnAssetClose);
  f.Field("_assetControl/_txtCurSelectAssetType", &P::_txtCurSelectAssetType);
  f.Field("_assetControl/_btnWorld", &P::_btnWorld);
  f.Field("_assetControl/_btnPc", &P::_btnPc);
  f.Field("_assetControl/_btnNpc", &P::_btnNpc);
  f.Field("_assetControl/_btnMonster", &P::_btnMonster);
  f.Field("_assetControl/_btnWeapon", &P::_btnWeapon);
  f.Field("_assetControl/_btnPet", &P::_btnPet);
  f.Field("_assetControl/_btnBack", &P::_btnBack);
  f.Field("_assetControl/_inputSearchAsset", &P::_inputSearchAsset);
  // The last argument names the cell template for the list. It has to be one of the cell types
  // that RegisterAssetTesterTemplates registers.
  LoopListField(f, "_assetControl/_assetScroll", &P::_assetScroll, {"UISlot_AssetTesterAssetName"});
  f.Field("_assetControl/_weaponFilter", &P::_weaponFilter);
  f.Field("_assetControl/_weaponFilter/_drpWeaponFilter", &P::_drpWeaponFilter);
  f.Field("_pawnController", &P::_pawnController);
  f.Field("_pawnController/_btnPawnMoveType", &P::_btnPawnMoveType);
  f.Field("_pawnController/_txtPawnMoveType", &P::_txtPawnMoveType);
  f.Field("_pawnController/_tglPawnMoveType", &P::_tglPawnMoveType);
  // Three tabs, one for each gait, in enum order, because SetupPawnMoveType passes the gait's
  // number straight to Choose.
  TabSetField(f, "_pawnController/_tglPawnMoveType", &P::_pawnMoveTypeTabs, 3, 0);
  f.Field("_btnStanceList", &P::_btnStanceList);
  LoopListField(f, "_stanceScroll", &P::_stanceScroll, {"UISlot_AssetTesterStance"});
  f.Field("_btnAnimationList", &P::_btnAnimationList);
  LoopListField(f, "_animationScroll", &P::_animationScroll, {"UISlot_AssetTesterAnimation"});
  f.Field("_animationProgress", &P::_animationProgress);
  f.Field("_animationProgress/_txtAnimationName", &P::_txtAnimationName);
  f.Field("_animationProgress/_btnAnimationPause", &P::_btnAnimationPause);
  f.Field("_animationProgress/_btnAnimationPause/_imgAnimationPause", &P::_imgAnimationPause);
  f.Field("_animationProgress/_sldAnimationProgress", &P::_sldAnimationProgress);
  f.Field("_animationProgress/_txtAnimationTime", &P::_txtAnimationTime);
  f.Field("_btnWeapons", &P::_btnWeapons);
  f.Field("_weaponSetting", &P::_weaponSetting);
  f.Field("_weaponSetting/_txtWeaponNumber", &P::_txtWeaponNumber);
  LoopListField(f, "_weaponSetting/_weaponParentScroll", &P::_weaponParentScroll, {"UISlot_AssetTesterWeaponParent"});
  f.Field("_weaponSetting/_btnWeaponDestroy", &P::_btnWeaponDestroy);
  f.Field("_weaponSetting/_btnWeaponSettingClose1", &P::_btnWeaponSettingClose1);
  f.Field("_weaponSetting/_btnWeaponSettingClose2", &P::_btnWeaponSettingClose2);
  f.Field("_btnDestroyBack", &P::_btnDestroyBack);
}

VORN_OPEN_SHAPE(UIPanel_AssetTesterMain, Args<>)
void UIPanel_AssetTesterMain::Open(engine::AnyArgs args_) { Arvelin::UIPanel::Open(std::move(args_)); }

void UIPanel_AssetTesterMain::Init(engine::AnyArgs args_) {
  Arvelin::UIPanel::Init(std::move(args_));
  // NONE makes the next press of the asset button load the WORLD category, as on a first opening.
  _curSelectAssetType = T::NONE;
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           _assetControl.Get(), _btnCameraTarget.Get(), _pawnController.Get(), _btnDestroyBack.Get(),
           _btnStanceList.Get(), _btnAnimationList.Get(), _animationProgress.Get(), _weaponFilter.Get()})
    ShowObject(c, false);
  for (auto& b : _btnWeapons) ShowObject(b.Get(), false);
  // The box is cleared without a notification and the remembered text with it. If the two
  // differed, the next Update would take the reset for typing and run a search.
  if (_inputSearchAsset) _inputSearchAsset->SetTextWithoutNotify("");
  _lastSearchText.clear();
}

engine::Routine UIPanel_AssetTesterMain::Start() {
  co_await Arvelin::UIPanel::Start();
  engine::Ref<UIPanel_AssetTesterMain> self(this);
  // act is a plain function pointer, so the lambdas passed to it can capture nothing and get the
  // window as their argument. Buttons that need a value of their own, such as a category or a
  // slot, go through Click directly.
  const auto on = [self](Arvelin::UIButton* b, void (*act)(UIPanel_AssetTesterMain&)) {
    Click(b, [self, act] {
      if (self) act(*self);
    });
  };
  on(_btnAsset.Get(), [](UIPanel_AssetTesterMain& w) {
    // WORLD is loaded just while no category has been chosen. Later openings show the catalogue
    // again with its category, search text and rows as they were left.
    ShowObject(w._assetControl.Get(), true);
    if (w._curSelectAssetType == T::NONE) w.SelectAssetCategory(T::WORLD, false, "", "");
  });
  on(_btnCameraMode.Get(), [](UIPanel_AssetTesterMain& w) { w.SwitchCameraMode(); });
  on(_btnCameraTarget.Get(), [](UIPanel_AssetTesterMain& w) { w.SwitchCameraTarget(); });
  on(_btnAssetClose.Get(), [](UIPanel_AssetTesterMain& w) { ShowObject(w._assetControl.Get(), false); });
  const std::pair<Arvelin::UIButton*, T> categories[] = {
      {_btnWorld.Get(), T::WORLD}, {_btnPc.Get(), T::PC},         {_btnNpc.Get(), T::NPC}, {_btnMonster.Get(), T::MONSTER},
      {_btnWeapon.Get(), T::WEAPON}, {_btnPet.Get(), T::PET}, {_btnBack.Get(), T::BACK}};
  // Each handler keeps its own copy of the category, since the array is local to Start. Passing
  // false for refresh makes a press on the current category do nothing.
  for (const auto& [button, kind] : categories)
    Click(button, [self, kind = kind] {
      if (self) self->SelectAssetCategory(kind, false, "", "");
    });
  on(_btnPawnMoveType.Get(), [](UIPanel_AssetTesterMain& w) { w.CyclePawnMoveType(); });
  on(_btnStanceList.Get(), [](UIPanel_AssetTesterMain& w) { w.SetActiveStanceScroll(!IsShown(w._stanceScroll.Get())); });
  on(_btnAnimationList.Get(), [](UIPanel_AssetTesterMain& w) {
    // Visibility is read before the event is raised, because the play-animation subscription below
    // closes this list. Read afterwards, it would seem hidden each time and a second press could
    // not close it.
    const bool wasHidden = !IsShown(w._animationScroll.Get());
    RaiseTester([&](EventManager& bus) { bus.OnAssetTester_PlayAnimation("Stand_01_01"); });
    if (wasHidden) w.SetActiveAnimationScroll(true);
  });
  // The button's index is the weapon slot, so the order of _btnWeapons must match the presenter's
  // slot numbers.
  for (size_t i = 0; i < _btnWeapons.size(); ++i)
    Click(_btnWeapons[i].Get(), [self, i] {
      if (self) self->OpenWeaponDialog(static_cast<int32_t>(i));
    });
  on(_btnWeaponDestroy.Get(), [](UIPanel_AssetTesterMain& w) {
    ShowObject(w._weaponSetting.Get(), false);
    // Uses the slot that OpenWeaponDialog stored last. The slot's own button is left alone here;
    // OnExistAsset hides it when the weapon is reported gone.
    if (AssetTesterPresenter* presenter = Presenter()) presenter->DestroyWeapon(w._curSelectWeaponNumber);
  });
  for (Arvelin::UIButton* close : {_btnWeaponSettingClose1.Get(), _btnWeaponSettingClose2.Get()})
    on(close, [](UIPanel_AssetTesterMain& w) { ShowObject(w._weaponSetting.Get(), false); });
  on(_btnDestroyBack.Get(), [](UIPanel_AssetTesterMain& w) {
    ShowObject(w._btnDestroyBack.Get(), false);
    if (AssetTesterPresenter* presenter = Presenter()) presenter->DestroyBack();
  });
  on(_btnAnimationPause.Get(), [](UIPanel_AssetTesterMain& w) {
    // The flag is flipped first, because both the icon and the notice read it: the notice has to
    // carry the new state.
    w._isPause = !w._isPause;
    w.ShowPauseIcon();
    w.SendPauseNotice();
  });
  if (UISlider_AssetTesterProgress* slider = _sldAnimationProgress.Get()) {
    // Touching the bar puts the window on pause, which is what lets the value listener below act
    // on the drag that follows.
    slider->onPointerDown = [self] {
      if (!self) return;
      self->SendPauseNotice();
      self->_isPause = true;
      self->ShowPauseIcon();
    };
    // Value changes count only while paused. A drag then sends the new position out and updates
    // the time text, while changes during playback are dropped.
    slider->onValueChanged().AddListener([self](float value) {
      if (!self || !self->_isPause) return;
      self->SendPauseNotice();
      self->ShowTime(value, self->_sldAnimationProgress ? self->_sldAnimationProgress->maxValue() : 0.0f);
    });
  }
  // Sets the first icon from _isPause, so the button does not wait for a press to show its state.
  ShowPauseIcon();

  // Ties a subscription to this game object, so it ends with the object and need not be released
  // by hand.
  const auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), gameObject()); };
  // The event raised by an asset cell comes back here, which closes the catalogue and sets up the
  // gaits for the picked kind.
  add(EventManager::OnEventAsObservable<cAssetTester_AssetSelectEvent>(eEventType::TOOL_ASSET_TESTER_ASSET_SELECT)
          .Subscribe([self](const std::shared_ptr<cAssetTester_AssetSelectEvent>& e) {
            if (self && e) self->OnAssetSelected(e->_assetType);
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_ExistAsset>(eEventType::TOOL_ASSET_TESTER_EXIST_ASSET)
          .Subscribe([self](const std::shared_ptr<cAssetTester_ExistAsset>& e) {
            if (self && e) self->OnExistAsset(e->_assetType, e->_isExist, e->_intArg);
          }));
  // The cell does not close its list itself. The list closes on the event, so a stance selected by
  // another sender closes it as well.
  add(EventManager::OnEventAsObservable(eEventType::TOOL_ASSET_TESTER_STANCE_SELECT).Subscribe([self](const auto&) {
    if (self) self->SetActiveStanceScroll(false);
  }));
  add(EventManager::OnEventAsObservable(eEventType::TOOL_ASSET_TESTER_PLAY_ANIMATION).Subscribe([self](const auto&) {
    if (self) self->SetActiveAnimationScroll(false);
  }));
  // Picking an attachment point ends the weapon dialog in the same way; the event's contents are
  // not needed for that.
  add(EventManager::OnEventAsObservable(eEventType::TOOL_ASSET_TESTER_SET_WEAPON_PARENT).Subscribe([self](const auto&) {
    if (self) ShowObject(self->_weaponSetting.Get(), false);
  }));
}

// The search text and the drop-down are watched each frame, as the player types.
void UIPanel_AssetTesterMain::Update() {
  if (_inputSearchAsset) {
    const std::string text = _inputSearchAsset->text();
    // Compared with the remembered text, so the list is rebuilt once for each change and not in
    // every frame. Refresh is true because the category stays the same and would otherwise be
    // skipped.
    if (text != _lastSearchText) {
      _lastSearchText = text;
      SelectAssetCategory(_curSelectAssetType, true, text, "");
    }
  }
  if (_drpWeaponFilter) {
    const int value = _drpWeaponFilter->value();
    // The new value is remembered even outside the weapon category, so it is not taken for a fresh
    // change later.
    if (value != _lastWeaponFilterValue) {
      _lastWeaponFilterValue = value;
      if (_curSelectAssetType == T::WEAPON) {
        const auto& options = _drpWeaponFilter->options();
        // An empty filter keeps every name. It stands for "All" and also for an index outside the
        // options, which the range test stops before the vector is read.
        std::string filter;
        if (value >= 0 && static_cast<size_t>(value) < options.size() && options[static_cast<size_t>(value)].text != "All")
          filter = options[static_cast<size_t>(value)].text;
        SelectAssetCategory(_curSelectAssetType, true, "", filter);
      }
    }
  }
}

std::string UIPanel_AssetTesterMain::WeaponKindOf(std::string_view name) {
  // "WP_Sword_01" has underscores at 2 and 8, so five characters from 3 give "Sword". "WP_Sword"
  // has no second one and gives the rest, "Sword"; a name without an underscore gives an empty
  // kind.
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  const size_t next = name.find('_', first + 1);
  return std::string(name.substr(first + 1, next == std::string_view::npos ? std::string_view::npos : next - first - 1));
}

void UIPanel_AssetTesterMain::SelectAssetCategory(eAssetTesterAssetType kind, bool refresh,
                                                  const std::string& nameFilter, const std::string& weaponFilter) {
  AssetTesterPresenter* presenter = Presenter();
  // Weapons and back items need a live presenter whose current pawn is a PC. The test comes before
  // any change, so a refused press leaves the old category, search text and rows in place.
  if ((kind == T::WEAPON || kind == T::BACK) && (!presenter || presenter->CurPawnAssetType() != T::PC)) {
    ShowMessage(kNoHeroMessage);
    return;
  }
  // Repeating the current category does nothing unless refresh is set, as the two watches in
  // Update do.
  if (kind == _curSelectAssetType && !refresh) return;
  if (kind != _curSelectAssetType && _inputSearchAsset) {
    // Cleared here, so the frame's watch hears no change of its own.
    _inputSearchAsset->SetTextWithoutNotify("");
    _lastSearchText.clear();
  }
  // Stored before the names are filtered, so the category and its title change even when no name
  // is left to list.
  _curSelectAssetType = kind;
  SetText(_txtCurSelectAssetType.Get(), std::string(AssetTesterAssetTypeName(kind)));
  std::vector<std::string> names = presenter ? presenter->GetAssetNameList(kind) : std::vector<std::string>{};
  // Both sides are lowered, so "sword" finds "WP_Sword_01" anywhere in the name. The weapon filter
  // below instead compares the whole kind and minds the case.
  if (!nameFilter.empty()) {
    const std::string needle = runtime::ToLowerInvariant(nameFilter);
    std::erase_if(names, [&needle](const std::string& n) {
      return runtime::ToLowerInvariant(n).find(needle) == std::string::npos;
    });
  }
  if (!weaponFilter.empty())
    std::erase_if(names, [&weaponFilter](const std::string& n) { return WeaponKindOf(n) != weaponFilter; });
  // With no match the cells are cleared and the weapon drop-down stays as it is, so the user can
  // still choose another kind after a search that found nothing.
  if (names.empty()) {
    if (_assetScroll) _assetScroll->ClearCells();
    return;
  }
  // Leaving the weapons empties the drop-down. That is the signal for the branch below to build
  // the kinds again on the next visit.
  if (kind != T::WEAPON) {
    if (_drpWeaponFilter) _drpWeaponFilter->ClearOptions();
    _lastWeaponFilterValue = 0;
    ShowObject(_weaponFilter.Get(), false);
  } else if (_drpWeaponFilter && _drpWeaponFilter->options().empty()) {
    // Runs only while the drop-down is empty. Building it again on a filtered refresh would shrink
    // the options to the kinds still listed and reset the user's choice.
    SetWeaponFilter(names);
  }
  std::vector<engine::AnyList> rows;
  rows.reserve(names.size());
  // The row is [kind, name], the order that UISlot_AssetTesterAssetName::Setup reads.
  for (const std::string& n : names) rows.push_back(engine::AnyList{engine::Any(kind), engine::Any(n)});
  FillList(_assetScroll.Get(), rows);
}

// Collects the distinct weapon kinds in order of first appearance behind "All". Names with the
// kinds Sword, Bow, Sword give "All", "Sword", "Bow".
void UIPanel_AssetTesterMain::SetWeaponFilter(const std::vector<std::string>& names) {
  std::vector<std::string> options{"All"};
  for (const std::string& n : names) {
    std::string kind = WeaponKindOf(n);
    // The search starts behind "All", so that entry is never compared with a kind. The iterators
    // are taken anew for each name because push_back may move the vector's storage.
    if (std::find(options.begin() + 1, options.end(), kind) == options.end()) options.push_back(std::move(kind));
  }
  if (_drpWeaponFilter) {
    _drpWeaponFilter->ClearOptions();
    _drpWeaponFilter->AddOptions(options);
    // Set without a notification, and the remembered value below becomes 0 too, so Update does not
    // see the reset as a choice by the user.
    _drpWeaponFilter->SetValueWithoutNotify(0);
  }
  _lastWeaponFilterValue = 0;
  ShowObject(_weaponFilter.Get(), true);
}

void UIPanel_AssetTesterMain::OnAssetSelected(eAssetTesterAssetType kind) {
  ShowObject(_assetControl.Get(), false);
  if (_pawnMoveTypeTabs) _pawnMoveTypeTabs->Choose(std::nullopt);
  // Shows the three markers first, so those hidden for an earlier kind come back; the cases below
  // then hide what the new kind lacks.
  for (auto& t : _tglPawnMoveType) ShowObject(t.Get(), true);
  const auto hide = [this](Gait gait) { ShowObject(_tglPawnMoveType[static_cast<size_t>(gait)].Get(), false); };
  switch (kind) {
    case T::PET:
      // A pet can only run. With both flags false, CyclePawnMoveType finds no other gait to go to
      // from RUN, so the button has no effect.
      _isWalkPossible = false;
      _isSprintPossible = false;
      hide(Gait::WALK);
      hide(Gait::SPRINT);
      SetupPawnMoveType(Gait::RUN);
      return;
    case T::MONSTER:
      // A monster changes between WALK and RUN, and the sprint marker stays hidden.
      _isWalkPossible = true;
      _isSprintPossible = false;
      hide(Gait::SPRINT);
      SetupPawnMoveType(Gait::WALK);
      return;
    case T::PC:
      _isWalkPossible = true;
      _isSprintPossible = true;
      SetupPawnMoveType(Gait::WALK);
      return;
    default: return;
  }
}

// Updates the label, the marker and the stored gait together, then announces the gait. It does not
// check the possible flags; the callers choose a gait that the pawn has.
void UIPanel_AssetTesterMain::SetupPawnMoveType(eAssetTesterPawnMoveType gait) {
  static constexpr const char* kLabels[] = {"WALK", "RUN", "SPRINT"};
  const auto at = static_cast<size_t>(gait);
  // The labels are indexed by the enum's number, so their order must follow it. A value outside
  // them changes nothing, and the event below then repeats the gait already stored.
  if (at < std::size(kLabels)) {
    SetText(_txtPawnMoveType.Get(), kLabels[at]);
    if (_pawnMoveTypeTabs) _pawnMoveTypeTabs->Choose(at);
    _pawnMoveType = gait;
  }
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ChangePawnMoveType(_pawnMoveType); });
}

// Steps to the next gait the pawn has: WALK, RUN, SPRINT, WALK for a PC, and WALK, RUN, WALK when
// sprinting is not possible.
void UIPanel_AssetTesterMain::CyclePawnMoveType() {
  switch (_pawnMoveType) {
    case Gait::WALK: SetupPawnMoveType(Gait::RUN); return;
    case Gait::RUN:
      if (_isSprintPossible) SetupPawnMoveType(Gait::SPRINT);
      else if (_isWalkPossible) SetupPawnMoveType(Gait::WALK);
      return;
    case Gait::SPRINT: SetupPawnMoveType(_isWalkPossible ? Gait::WALK : Gait::RUN); return;
  }
}

void UIPanel_AssetTesterMain::SwitchCameraMode() {
  if (_cameraMode == eAssetTesterCameraMode::VIEWER) {
    SetText(_txtCameraMode.Get(), "FREE");
    if (_cameraModeTabs) _cameraModeTabs->Choose(0);
    // The target button belongs to VIEWER mode alone, so it is hidden here and shown in the other
    // branch.
    ShowObject(_btnCameraTarget.Get(), false);
    _cameraMode = eAssetTesterCameraMode::FREE;
  } else {
    SetText(_txtCameraMode.Get(), "VIEWER");
    if (_cameraModeTabs) _cameraModeTabs->Choose(1);
    ShowObject(_btnCameraTarget.Get(), true);
    _cameraMode = eAssetTesterCameraMode::VIEWER;
  }
  // Must follow the change of _cameraMode, which RefreshPawnController reads to decide whether the
  // pawn controls show.
  RefreshPawnController();
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ChangeCameraMode(_cameraMode); });
}

// Flips between HEAD and BODY. The label, the marker and the stored target change before the
// event, so listeners that look back at the window find it up to date.
void UIPanel_AssetTesterMain::SwitchCameraTarget() {
  if (_cameraTarget == eAssetTesterCameraTarget::BODY) {
    SetText(_txtCameraTarget.Get(), "HEAD");
    if (_cameraTargetTabs) _cameraTargetTabs->Choose(0);
    _cameraTarget = eAssetTesterCameraTarget::HEAD;
  } else {
    SetText(_txtCameraTarget.Get(), "BODY");
    if (_cameraTargetTabs) _cameraTargetTabs->Choose(1);
    _cameraTarget = eAssetTesterCameraTarget::BODY;
  }
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ChangeCameraTarget(_cameraTarget); });
}

void UIPanel_AssetTesterMain::RefreshPawnController() {
  // The pawn controls need both a pawn and the FREE camera. Call this after either of the two
  // values changes.
  ShowObject(_pawnController.Get(), _isExistPawn && _cameraMode == eAssetTesterCameraMode::FREE);
}

// Brings the controls in line with what now exists. The meaning of intArg depends on the kind: for
// a weapon it is the slot, and the other kinds do not use it.
void UIPanel_AssetTesterMain::OnExistAsset(eAssetTesterAssetType kind, bool isExist, int32_t intArg) {
  AssetTesterPresenter* presenter = Presenter();
  switch (kind) {
    case T::PC:
    case T::MONSTER:
    case T::PET: {
      _isExistPawn = isExist;
      RefreshPawnController();
      if (!isExist || !presenter) return;
      // The buttons are offered only when the new pawn has names to list. A list left open from an
      // earlier pawn is closed when the new one has none.
      const bool stances = !presenter->CurPawnStanceAnimatorNames().empty();
      ShowObject(_btnStanceList.Get(), stances);
      if (!stances) SetActiveStanceScroll(false);
      const bool animations = !presenter->CurAnimtorAnimationNames().empty();
      ShowObject(_btnAnimationList.Get(), animations);
      ShowObject(_animationProgress.Get(), animations);
      if (!animations) SetActiveAnimationScroll(false);
      return;
    }
    case T::WEAPON:
      if (isExist) OpenWeaponDialog(intArg);
      // An intArg equal to the number of buttons addresses all slots at once: with two buttons, 0
      // and 1 show or hide one button and 2 hides both. Other values match no button.
      if (intArg != static_cast<int32_t>(_btnWeapons.size())) {
        if (intArg >= 0 && static_cast<size_t>(intArg) < _btnWeapons.size())
          ShowObject(_btnWeapons[static_cast<size_t>(intArg)].Get(), isExist);
      } else {
        for (auto& b : _btnWeapons) ShowObject(b.Get(), false);
      }
      return;
    case T::BACK: ShowObject(_btnDestroyBack.Get(), isExist); return;
    default: return;
  }
}

void UIPanel_AssetTesterMain::SetActiveStanceScroll(bool show) {
  if (!show) {
    if (_stanceScroll) _stanceScroll->ClearCells();
    ShowObject(_stanceScroll.Get(), false);
    return;
  }
  // The two lists exclude each other. This call does not recurse further, because the hiding path
  // of the other method returns before it would call back here.
  SetActiveAnimationScroll(false);
  ShowObject(_stanceScroll.Get(), true);
  std::vector<engine::AnyList> rows;
  if (AssetTesterPresenter* presenter = Presenter())
    for (const std::string& key : presenter->CurPawnStanceAnimatorNames()) rows.push_back(engine::AnyList{engine::Any(key)});
  FillList(_stanceScroll.Get(), rows);
}

void UIPanel_AssetTesterMain::SetActiveAnimationScroll(bool show) {
  if (!show) {
    if (_animationScroll) _animationScroll->ClearCells();
    ShowObject(_animationScroll.Get(), false);
    return;
  }
  // Closes the stance list first, the mirror of the call in SetActiveStanceScroll.
  SetActiveStanceScroll(false);
  ShowObject(_animationScroll.Get(), true);
  std::vector<engine::AnyList> rows;
  if (AssetTesterPresenter* presenter = Presenter())
    for (const std::string& name : presenter->CurAnimtorAnimationNames()) rows.push_back(engine::AnyList{engine::Any(name)});
  FillList(_animationScroll.Get(), rows);
}

void UIPanel_AssetTesterMain::OpenWeaponDialog(int32_t slot) {
  // The range test comes first because OnExistAsset may pass a number that is no slot, such as the
  // one that stands for all of them.
  if (slot < 0 || static_cast<size_t>(slot) >= _btnWeapons.size()) return;
  // Remembered for the destroy button, which acts on the slot whose dialog was opened last.
  _curSelectWeaponNumber = slot;
  ShowObject(_weaponSetting.Get(), true);
  AssetTesterPresenter* presenter = Presenter();
  // The slot was checked against the number of buttons, so CurWeaponNames has to hold at least
  // that many entries.
  SetText(_txtWeaponNumber.Get(), presenter ? presenter->CurWeaponNames()[static_cast<size_t>(slot)] : "");
  std::vector<engine::AnyList> rows;
  if (presenter)
    for (const std::string& point : presenter->CurPawnWeaponParentNames())
      rows.push_back(engine::AnyList{engine::Any(slot), engine::Any(point)});
  FillList(_weaponParentScroll.Get(), rows);
}

void UIPanel_AssetTesterMain::SendPauseNotice() {
  // Position and length are read from the slider itself, so a drag is reported where the user put
  // it. Without a slider both are 0.
  const float time = _sldAnimationProgress ? _sldAnimationProgress->value() : 0.0f;
  const float length = _sldAnimationProgress ? _sldAnimationProgress->maxValue() : 0.0f;
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_AnimationPause(_isPause, _txtAnimationName ? _txtAnimationName->text() : "", time, length); });
}

void UIPanel_AssetTesterMain::ShowPauseIcon() {
  // Index 0 is the paused icon and 1 the playing one, the order in which
  // RegisterAssetTesterTemplates fills the array.
  if (_imgAnimationPause) _imgAnimationPause->SetSprite(_sprAnimationPlaying[_isPause ? 0 : 1].Get());
}

void UIPanel_AssetTesterMain::ShowTime(float time, float length) {
  // A time of 1.5 in a length of 12 reads "1.50/12.00".
  SetText(_txtAnimationTime.Get(), TwoDecimals(time) + "/" + TwoDecimals(length));
}

void UIPanel_AssetTesterMain::RefreshAnimationTime(const std::string& stateName, float time, float length) {
  SetText(_txtAnimationName.Get(), stateName);
  if (UISlider_AssetTesterProgress* slider = _sldAnimationProgress.Get()) {
    // Written without a notification, so a position set from here is not taken for a drag and sent
    // out again as a pause notice.
    slider->SetValueWithoutNotify(time);
    slider->SetMaxValue(length);
  }
  ShowTime(time, length);
}

// Takes over a pause state decided elsewhere. It sends no notice, so a caller that reacts to the
// notices can use it without starting a loop.
void UIPanel_AssetTesterMain::SetPause(bool flag) {
  _isPause = flag;
  ShowPauseIcon();
}

// Has to run before the window is opened, since the lists look up their cells by these types'
// names.
void RegisterAssetTesterTemplates() {
  engine::Templates::RegisterDefault<UISlot_AssetTesterAssetName>();
  engine::Templates::RegisterDefault<UISlot_AssetTesterStance>();
  engine::Templates::RegisterDefault<UISlot_AssetTesterWeaponParent>();
  engine::Templates::RegisterDefault<UISlot_AssetTesterAnimation>();
  RegisterWindowTemplate<UIPanel_AssetTesterMain>([](engine::TemplateContext&, UIPanel_AssetTesterMain& w) {
    w._ownSprites[0] = std::make_unique<engine::Sprite>("Icon_Tool_Paused", "UIAtlas_Tool");
    w._ownSprites[1] = std::make_unique<engine::Sprite>("Icon_Tool_Playing", "UIAtlas_Tool");
    // The window owns the sprites through _ownSprites, and the display array merely refers to
    // them, so the owners must live as long as the icon is in use.
    for (size_t i = 0; i < w._sprAnimationPlaying.size(); ++i) w._sprAnimationPlaying[i] = w._ownSprites[i].get();
    // The two lists and the weapon dialog open on demand.
    for (engine::Component* c : std::initializer_list<engine::Component*>{w._stanceScroll.Get(), w._animationScroll.Get(),
                                                                          w._weaponSetting.Get()})
      ShowObject(c, false);
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace Tool
}  // namespace VORN
