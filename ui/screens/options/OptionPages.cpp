// The game, battle and notification pages: one toggle per bit of their
// settings, the auto-battle and warning thresholds.
#include <bit>
#include <tuple>

#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/options/OptionParts.h"
#include "ui/screens/options/OptionWindows.h"

namespace VORN {

namespace option_pages_types {
VORN_REGISTER_TYPE(UIEntry_OptionGame)
VORN_REGISTER_TYPE(UIEntry_OptionBattle)
VORN_REGISTER_TYPE(UIEntry_OptionNotify)
}  // namespace option_pages_types

namespace {

// Reads one whole number from the system value table. With no table loaded the result is 0, the
// same number handed to the lookup as its fallback, so a caller can format it without a test.
int32_t PagesSystemInt(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

// Tells the rest of the game whether this page wants touches followed. The pages with sliders pass
// true, because they store a drag only when the slider event arrives; the game page has no slider
// and passes false.
void PagesTouchTracking(bool on) {
  if (auto* bus = EventManager::inst()) bus->OnOptionTouchControlActive(on);
}

// Each toggle of `toggles` reports (on, its bit) while the page is ready.
template <class Page, size_t N>
void BindOptionBitToggles(Page* page, const std::array<engine::Ref<Arvelin::UIToggle>, N>& toggles, const bool& ready,
                    void (Page::*apply)(bool, int32_t)) {
  // The handlers can outlive this call, so they hold a Ref to the page and test it before anything
  // else. The ready flag is a member of the page, so readyFlag may be read only after self has
  // passed that test.
  engine::Ref<Page> self(page);
  // Keeps the address, not the value, so that a handler sees the flag as it stands when the toggle
  // changes. The caller must therefore pass a member of the page; a temporary or a local would
  // leave the pointer dangling.
  const bool* readyFlag = &ready;
  // A toggle's place in the array is its bit number: toggle 0 reports 1, toggle 3 reports 8,
  // toggle 20 reports 1048576. Moving a toggle within the array changes which setting it writes.
  for (size_t i = 0; i < N; ++i)
    options::BindToggle(toggles[i], [self, readyFlag, apply, i](bool on) {
      // The function receives the mask, not the index. Changes made before the page's first set-up
      // are dropped here, so they can't overwrite stored settings with the page's initial zero
      // flags.
      if (self && *readyFlag) (self.Get()->*apply)(on, 1 << i);
    });
}

// The set bits' toggles on, without their handlers.
template <size_t N>
void ShowOptionBits(const std::array<engine::Ref<Arvelin::UIToggle>, N>& toggles, int32_t flags) {
  // Bits that are clear are passed over rather than switched off. With flags 5, toggles 0 and 2
  // are turned on and toggle 1 isn't touched. A missing toggle is skipped.
  for (size_t i = 0; i < N; ++i)
    if ((flags & (1 << i)) && toggles[i]) toggles[i]->SetIsOnWithoutNotify(true);
}

}  // namespace

// ---- Game -------------------------------------------------------------------------

void UIEntry_OptionGame::DeclareFields(engine::WidgetFields<UIEntry_OptionGame>& f) {
  // The names tie the layout's parts to the members. An array member takes a single name for all
  // its elements.
  f.Field("_tglTabGameSetting", &UIEntry_OptionGame::_tglTabGameSetting);
  f.Field("_tglProperties", &UIEntry_OptionGame::_tglProperties);
}

void UIEntry_OptionGame::Awake() {
  Arvelin::UIEntry::Awake();
  // This page has a single tab, so its toggle has nothing to switch and the handler is empty.
  options::BindToggle(_tglTabGameSetting, [](bool) {});
  // Passes the member _isTglReady itself, so the toggles start reporting as soon as Setup sets it.
  BindOptionBitToggles(this, _tglProperties, _isTglReady, &UIEntry_OptionGame::ApplyGameSettingValue);
}

void UIEntry_OptionGame::Setup(const engine::AnyArgs&) {
  if (_tglTabGameSetting) _tglTabGameSetting->SetIsOnWithoutNotify(true);
  // Without a model the page keeps the flag it already had, which is 0 before the first successful
  // load.
  if (cOptionData* o = options::Model()) _gameSetFlag = o->GetOptionConfigCategory(eOptionCategory::GAMESETTING);
  // May come before the toggles are filled in, because ShowOptionBits sets them without running
  // their handlers.
  _isTglReady = true;
  SetToggleNotify();
  PagesTouchTracking(false);
}

// Shows _gameSetFlag on the toggles. It reads only the page's copy, so Setup must load the flag
// first.
void UIEntry_OptionGame::SetToggleNotify() {
  // The shortcut key row is not the player's to change here.
  for (auto flag : {eOptionGameSetting::SHORTCUT_KEY_UI_OFF, eOptionGameSetting::SHORTCUT_KEY_UI_ON}) {
    // The flag is a single bit, and the number of zeros below it is its toggle's index: 1 << 19
    // gives 19.
    const auto i = std::countr_zero(static_cast<uint32_t>(flag));
    options::ShowPart(_tglProperties[i], false);
  }
  // Runs for the hidden shortcut pair too, so the stored choice is kept on toggles the player
  // can't see.
  ShowOptionBits(_tglProperties, _gameSetFlag);
  // The toggles were set without their handlers, so the rows' colours are brought up to date here.
  options::InitColours(_ziredTgls);
}

// Takes one toggle's change into the flag and stores the whole flag. A new choice in a row arrives
// as two calls, the old toggle off and then the new one on. Going from bit 0 to bit 2 gives
// apply(false, 1) and apply(true, 4), and the flag goes 1, 0, 4.
void UIEntry_OptionGame::ApplyGameSettingValue(bool on, int32_t s) {
  cOptionData* o = options::Model();
  _gameSetFlag = on ? (_gameSetFlag | s) : (_gameSetFlag & ~s);
  // Both calls store, so the model briefly holds the row with no bit set between them.
  if (o) o->SetConfigDataCategory(eOptionCategory::GAMESETTING, _gameSetFlag);
  // Only the call for the newly chosen toggle is announced, so listeners hear of a new choice once
  // and receive the bit that is now set.
  if (on)
    if (auto* bus = EventManager::inst()) bus->OnOptionGameSetting(static_cast<eOptionGameSetting>(s));
}

// ---- Battle -----------------------------------------------------------------------

void UIEntry_OptionBattle::DeclareFields(engine::WidgetFields<UIEntry_OptionBattle>& f) {
  using E = UIEntry_OptionBattle;
  // The two tabs and their two containers stand at the top of the page. The longer names below are
  // paths that place each part under the container its tab shows.
  f.Field("_tglTabAuto_Manual", &E::_tglTabAuto_Manual);
  f.Field("_tglTabControl_Acquire", &E::_tglTabControl_Acquire);
  f.Field("_tfAutoManual", &E::_tfAutoManual);
  f.Field("_tfControlAcquire", &E::_tfControlAcquire);
  f.Field("_tfAutoManual/_txtTargetRange10m", &E::_txtTargetRange10m);
  f.Field("_tfAutoManual/_txtTargetRange20m", &E::_txtTargetRange20m);
  f.Field("_tfAutoManual/_txtTargetRange40m", &E::_txtTargetRange40m);
  f.Field("_tfAutoManual/_txtTargetRange50m", &E::_txtTargetRange50m);
  f.Field("_tfAutoManual/_tglProperties", &E::_tglProperties);
  f.Field("_tfControlAcquire/_tglProperties2", &E::_tglProperties2);
  // Slider, label and button pair belong together for each of the three values. SliderOf, LabelOf
  // and the steps table in Awake join them, so a further slider needs an entry in all three.
  f.Field("_tfControlAcquire/_sldAutoPotion", &E::_sldAutoPotion);
  f.Field("_tfControlAcquire/_sldPriorityHP", &E::_sldPriorityHP);
  f.Field("_tfControlAcquire/_sldPrioritySP", &E::_sldPrioritySP);
  f.Field("_tfControlAcquire/_txtHpPercent", &E::_txtHpPercent);
  f.Field("_tfControlAcquire/_txtHpPriority", &E::_txtHpPriority);
  f.Field("_tfControlAcquire/_txtSpPriority", &E::_txtSpPriority);
  f.Field("_tfControlAcquire/_btnPotionMinus", &E::_btnPotionMinus);
  f.Field("_tfControlAcquire/_btnPotionPlus", &E::_btnPotionPlus);
  f.Field("_tfControlAcquire/_btnPriorityHP_MINUS", &E::_btnPriorityHP_MINUS);
  f.Field("_tfControlAcquire/_btnPriorityHP_PLUS", &E::_btnPriorityHP_PLUS);
  f.Field("_tfControlAcquire/_btnPrioritySP_MINUS", &E::_btnPrioritySP_MINUS);
  f.Field("_tfControlAcquire/_btnPrioritySP_PLUS", &E::_btnPrioritySP_PLUS);
}

// Maps a slider's enum value to its widget. The result is null for NONE or another value, and also
// when the layout has no such slider, so callers test it.
Arvelin::UISlider* UIEntry_OptionBattle::SliderOf(eOptionControlAcquireSlider slider) const {
  switch (slider) {
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION: return _sldAutoPotion.Get();
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP: return _sldPriorityHP.Get();
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP: return _sldPrioritySP.Get();
    default: return nullptr;
  }
}

// The label that belongs to the same enum value as in SliderOf. A null result needs no test by the
// caller, as SetText ignores it.
Arvelin::UITextTMP* UIEntry_OptionBattle::LabelOf(eOptionControlAcquireSlider slider) const {
  switch (slider) {
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION: return _txtHpPercent.Get();
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP: return _txtHpPriority.Get();
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP: return _txtSpPriority.Get();
    default: return nullptr;
  }
}

void UIEntry_OptionBattle::Awake() {
  Arvelin::UIEntry::Awake();
  // The number shown comes from the system value table, not from the member's name. The key
  // suffixes don't follow the order of distance: the 40m label uses the key without a suffix and
  // the 10m label uses _03. A key with no value shows 0.
  const std::pair<Arvelin::UITextTMP*, const char*> ranges[] = {
      {_txtTargetRange10m.Get(), "PLAY_CHARACTER_SIGHT_RANGE_03"},
      {_txtTargetRange20m.Get(), "PLAY_CHARACTER_SIGHT_RANGE_04"},
      {_txtTargetRange40m.Get(), "PLAY_CHARACTER_SIGHT_RANGE"},
      {_txtTargetRange50m.Get(), "PLAY_CHARACTER_SIGHT_RANGE_02"}};
  for (const auto& [label, key] : ranges)
    options::SetText(label, options::L("UI_OPTION_COMBAT_AUTO_TARGETINGRANGE_BUTTON1", PagesSystemInt(key)));
  engine::Ref<UIEntry_OptionBattle> self(this);
  // Tests the page before its flag, so the handlers below can call it even after the page has
  // gone.
  auto ready = [self] { return self && self->_isTglReady; };
  options::BindToggle(_tglTabAuto_Manual, [self, ready](bool on) {
    // Choosing a tab also switches the other one off, and that off call must not change what is
    // shown. Only the tab that goes on acts.
    if (!ready() || !on) return;
    options::ShowPart(self->_tfAutoManual, true);
    options::ShowPart(self->_tfControlAcquire, false);
    // The toggles are filled from the page's flag each time the tab is opened, so they show
    // changes made since the last time.
    self->SetAutoManualToggleNotify();
  });
  options::BindToggle(_tglTabControl_Acquire, [self, ready](bool on) {
    if (!ready() || !on) return;
    options::ShowPart(self->_tfAutoManual, false);
    options::ShowPart(self->_tfControlAcquire, true);
    // This is where the second tab's toggles, sliders and labels first get their values; Setup
    // fills only the first tab.
    self->SetControlAcquireToggleNotify();
  });
  // The two tabs keep separate bit sets, so the same mask means different settings in each. Each
  // array is bound to the function that writes its own set.
  BindOptionBitToggles(this, _tglProperties, _isTglReady, &UIEntry_OptionBattle::ApplyAutoManualValue);
  BindOptionBitToggles(this, _tglProperties2, _isTglReady, &UIEntry_OptionBattle::ApplyControlAcquireValue);
  using S = eOptionControlAcquireSlider;
  // Sliders that aren't in the layout get no listener. s is captured by value, so each listener
  // keeps its own slider.
  for (S s : {S::AUTOBATTLE_SLIDER_USE_POTION, S::AUTOBATTLE_SLIDER_PRIORITY_HP, S::AUTOBATTLE_SLIDER_PRIORITY_SP})
    if (Arvelin::UISlider* slider = SliderOf(s))
      slider->onValueChanged().AddListener([self, ready, s](float v) {
        // A drag calls this many times. ControlSlider only notes the value, and the model is
        // written once by the subscription below.
        if (ready()) self->ControlSlider(s, v);
      });
  // One row per button: the button, the slider it moves and by how much. The handlers copy the
  // last two, so the table needs to live only as long as Awake.
  const std::tuple<engine::Ref<Arvelin::UIButton>, S, int32_t> steps[] = {
      {_btnPotionMinus, S::AUTOBATTLE_SLIDER_USE_POTION, -1},  {_btnPotionPlus, S::AUTOBATTLE_SLIDER_USE_POTION, 1},
      {_btnPriorityHP_MINUS, S::AUTOBATTLE_SLIDER_PRIORITY_HP, -1}, {_btnPriorityHP_PLUS, S::AUTOBATTLE_SLIDER_PRIORITY_HP, 1},
      {_btnPrioritySP_MINUS, S::AUTOBATTLE_SLIDER_PRIORITY_SP, -1}, {_btnPrioritySP_PLUS, S::AUTOBATTLE_SLIDER_PRIORITY_SP, 1}};
  for (const auto& row : steps) {
    const S slider = std::get<1>(row);
    const int32_t step = std::get<2>(row);
    options::BindClick(std::get<0>(row), [self, slider, step] {
      if (self) self->ClickStep(slider, step);
    });
  }
  // Stores the drag that ControlSlider noted. Other option pages listen to the same event, so a
  // page that isn't active must ignore it, and so must one where no slider has moved.
  _sliderConfig = EventManager::OnEventAsObservable(eEventType::OPTION_SET_SLDER_CONFIG).Subscribe([self](const auto&) {
    if (!self || !self->isActiveAndEnabled() || !self->_isTglReady || self->_controlSlider == S::NONE) return;
    if (cOptionData* o = options::Model()) o->SetSliderOptionValue(self->_controlSlider, self->_sliderValue);
    // Marks the value as stored, so the next event doesn't write it again over a later change.
    self->_controlSlider = S::NONE;
  });
}

void UIEntry_OptionBattle::OnDestroy() {
  // Ends the subscription together with the page, before the base class takes its own parts down.
  _sliderConfig.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_OptionBattle::Setup(const engine::AnyArgs&) {
  // Each showing starts on the first tab. The toggle is set without its handler, so the two
  // containers are switched by hand below.
  if (_tglTabAuto_Manual) _tglTabAuto_Manual->SetIsOnWithoutNotify(true);
  options::ShowPart(_tfAutoManual, true);
  options::ShowPart(_tfControlAcquire, false);
  if (cOptionData* o = options::Model()) {
    // Both flags are loaded here, although only the first tab is filled now. The second tab's
    // toggles are drawn from _controlAcquireFlag when that tab is chosen.
    _autoManualFlag = o->GetOptionConfigCategory(eOptionCategory::AUTO_MANUAL);
    _controlAcquireFlag = o->GetOptionConfigCategory(eOptionCategory::CONTROL_ACQUIRE);
  }
  SetAutoManualToggleNotify();
  // Forgets a drag left over from an earlier showing, so the next slider event can't store it.
  _controlSlider = eOptionControlAcquireSlider::NONE;
  _isTglReady = true;
  // The sliders need the event that ends a drag, so touches are followed while this page is up.
  PagesTouchTracking(true);
}

// Draws the first tab from _autoManualFlag alone. The handlers don't run, so nothing is stored or
// announced.
void UIEntry_OptionBattle::SetAutoManualToggleNotify() {
  ShowOptionBits(_tglProperties, _autoManualFlag);
  options::InitColours(_autoManualZiredToggles);
}

// Draws the second tab. The toggles come from the page's flag, while the sliders are read afresh
// from the model, because the page keeps no copy of their values.
void UIEntry_OptionBattle::SetControlAcquireToggleNotify() {
  ShowOptionBits(_tglProperties2, _controlAcquireFlag);
  options::InitColours(_controlAcquireZiredToggles);
  const cOptionData* o = options::Model();
  using S = eOptionControlAcquireSlider;
  for (S s : {S::AUTOBATTLE_SLIDER_USE_POTION, S::AUTOBATTLE_SLIDER_PRIORITY_HP, S::AUTOBATTLE_SLIDER_PRIORITY_SP}) {
    // Without a model each slider shows 0.
    const int32_t v = o ? o->GetSliderOptionValue(s) : 0;
    if (Arvelin::UISlider* slider = SliderOf(s)) slider->SetValue(static_cast<float>(v));
    // The label is written from v directly, so it's right even if setting the slider raised no
    // change.
    options::SetText(LabelOf(s), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", v));
  }
}

// Notes which slider is being dragged and its latest value, and shows that value. Nothing is
// stored yet. There is room for one pending slider, so a second one moved before the event
// replaces the first. A value of 37.9 is kept as 37.
void UIEntry_OptionBattle::ControlSlider(eOptionControlAcquireSlider slider, float value) {
  _controlSlider = slider;
  _sliderValue = options::Whole(value);
  options::SetText(LabelOf(slider), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", _sliderValue));
}

// Moves a slider by one button press and stores the result at once, without waiting for the event
// that ends a drag.
void UIEntry_OptionBattle::ClickStep(eOptionControlAcquireSlider s, int32_t step) {
  Arvelin::UISlider* slider = SliderOf(s);
  if (!slider) return;
  slider->SetValue(slider->value() + static_cast<float>(step));
  // Reads the value back instead of adding step again, so that the label and the model get what
  // the slider accepted. From 50 with step -1 both get 49.
  const int32_t v = options::Whole(slider->value());
  options::SetText(LabelOf(s), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", v));
  if (cOptionData* o = options::Model()) o->SetSliderOptionValue(s, v);
}

// Same scheme as the game page's toggles, on the AUTO_MANUAL set: s is one bit, and every call
// stores the whole flag.
void UIEntry_OptionBattle::ApplyAutoManualValue(bool on, int32_t s) {
  _autoManualFlag = on ? (_autoManualFlag | s) : (_autoManualFlag & ~s);
  if (cOptionData* o = options::Model()) o->SetConfigDataCategory(eOptionCategory::AUTO_MANUAL, _autoManualFlag);
  // The off call of the toggle that was left ends here, so the announcement and the range update
  // run once per new choice. They come after the store, because the range selector goes by the
  // stored value.
  if (!on) return;
  if (auto* bus = EventManager::inst()) bus->OnOptionAutoManual(static_cast<eOptionAutoManual>(s));
  // The field screen's range selector follows the stored choice.
  if (auto* run = UIManager::GetWindow<UIPanel_RunMain>())
    if (auto* minimap = run->UIMainMinimap())
      if (auto* range = minimap->TagerRangeList()) range->UpdateTargetRangeState();
}

void UIEntry_OptionBattle::ApplyControlAcquireValue(bool on, int32_t s) {
  // Works on the second tab's set. The same s passed to ApplyAutoManualValue would change a
  // different setting.
  _controlAcquireFlag = on ? (_controlAcquireFlag | s) : (_controlAcquireFlag & ~s);
  if (cOptionData* o = options::Model())
    o->SetConfigDataCategory(eOptionCategory::CONTROL_ACQUIRE, _controlAcquireFlag);
  // As on the other pages, a bit that is cleared is stored but not announced.
  if (on)
    if (auto* bus = EventManager::inst()) bus->OnOptionControlAcquire(static_cast<eOptionControlAcquire>(s));
}

// ---- Notifications ------------------------------------------------------------------

void UIEntry_OptionNotify::DeclareFields(engine::WidgetFields<UIEntry_OptionNotify>& f) {
  using E = UIEntry_OptionNotify;
  f.Field("_tglTabNotify", &E::_tglTabNotify);
  f.Field("_optionParentControl", &E::_optionParentControl);
  // The 0 in the path is the first element of _optionParentControl, which has just one.
  f.Field("_optionParentControl/0/_tglNotifyGroup", &E::_tglNotifyGroup);
  f.Field("_optionParentControl/0/_sldNotifyGroup", &E::_sldNotifyGroup);
  f.Field("_optionParentControl/0/_btnNotifyCountGroup", &E::_btnNotifyCountGroup);
  f.Field("_optionParentControl/0/_txtNotifyGroup", &E::_txtNotifyGroup);
}

void UIEntry_OptionNotify::Awake() {
  Arvelin::UIEntry::Awake();
  // Cleared before the handlers are bound, so they stay silent until Setup has filled the page.
  _isTglReady = false;
  engine::Ref<UIEntry_OptionNotify> self(this);
  BindOptionBitToggles(this, _tglNotifyGroup, _isTglReady, &UIEntry_OptionNotify::ApplyNotification);
  // The index i goes along with each listener; ControlSlider turns it into the slider's enum
  // value.
  for (size_t i = 0; i < kSliders; ++i)
    if (_sldNotifyGroup[i])
      _sldNotifyGroup[i]->onValueChanged().AddListener([self, i](float v) {
        if (self && self->_isTglReady) self->ControlSlider(static_cast<int32_t>(i), v);
      });
  // Two buttons per slider, six in all. ClickBtn works out the slider and the direction from b.
  for (size_t b = 0; b < kSliders * 2; ++b)
    options::BindClick(_btnNotifyCountGroup[b], [self, b] {
      if (self) self->ClickBtn(static_cast<int32_t>(b));
    });
  // The pending slider stays set: a later touch end stores it again.
  _sliderConfig = EventManager::OnEventAsObservable(eEventType::OPTION_SET_SLDER_CONFIG).Subscribe([self](const auto&) {
    // A page that isn't active leaves the event alone, and NONE means that no slider has moved
    // since the last Setup.
    if (!self || !self->isActiveAndEnabled() || self->_notificationSlider == eOptionNotificationSlider::NONE) return;
    if (cOptionData* o = options::Model()) o->SetSliderOptionValue(self->_notificationSlider, self->_notificationValue);
  });
}

void UIEntry_OptionNotify::OnDestroy() {
  _sliderConfig.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Finds a toggle from its bit: 8 gives index 3. A value of 0 has 32 trailing zeros, which is past
// the 23 toggles, so it gives null, as does any bit from 23 up.
Arvelin::UIToggle* UIEntry_OptionNotify::GetToggle(int32_t value) const {
  const int32_t i = std::countr_zero(static_cast<uint32_t>(value));
  return i < static_cast<int32_t>(kToggles) ? _tglNotifyGroup[i].Get() : nullptr;
}

void UIEntry_OptionNotify::Setup(const engine::AnyArgs&) {
  if (_tglTabNotify) _tglTabNotify->SetIsOnWithoutNotify(true);
  // Without a model the flag keeps its earlier value, and SetUI draws that.
  if (cOptionData* o = options::Model()) _notificationFlag = o->GetOptionConfigCategory(eOptionCategory::NOTIFY);
  // Clears a drag from an earlier showing before the page is filled again.
  _notificationSlider = eOptionNotificationSlider::NONE;
  SetUI();
  PagesTouchTracking(true);
  // Last, so that the slider values SetUI puts run no handler the first time.
  _isTglReady = true;
}

// Writes a slider's current value into its label. Index 1 has a text of its own and the others
// share one. It reads the slider itself, so call it after the slider has been set. An index out of
// range or a missing slider does nothing.
void UIEntry_OptionNotify::Label(int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(kSliders) || !_sldNotifyGroup[i]) return;
  const char* key = i == 1 ? "UI_OPTION_NOTIFICATION_NOTIFICATION_DANGER_BARINFO"
                           : "UI_OPTION_NOTIFICATION_NOTIFICATION_POTION_BARINFO";
  options::SetText(_txtNotifyGroup[i].Get(), options::L(key, options::Whole(_sldNotifyGroup[i]->value())));
}

void UIEntry_OptionNotify::SetUI() {
  for (const auto& part : _optionParentControl) options::ShowPart(part, true);
  ShowOptionBits(_tglNotifyGroup, _notificationFlag);
  const cOptionData* o = options::Model();
  for (size_t i = 0; i < kSliders; ++i) {
    // The enum runs one ahead of the array: index 0 is value 1 and index 2 is value 3.
    // ControlSlider and ClickBtn add the same 1.
    const auto slider = static_cast<eOptionNotificationSlider>(i + 1);
    if (_sldNotifyGroup[i]) _sldNotifyGroup[i]->SetValue(static_cast<float>(o ? o->GetSliderOptionValue(slider) : 0));
    // Must follow SetValue, since Label reads the number from the slider.
    Label(static_cast<int32_t>(i));
  }
}

// Notes the drag for the subscription in Awake to store later, and refreshes the label. index
// counts from 0.
void UIEntry_OptionNotify::ControlSlider(int32_t index, float value) {
  _notificationSlider = static_cast<eOptionNotificationSlider>(index + 1);
  _notificationValue = options::Whole(value);
  Label(index);
}

void UIEntry_OptionNotify::ClickBtn(int32_t button) {
  // Even buttons step down and odd ones up. Button 4 is slider 2 minus, and button 5 is slider 2
  // plus.
  const int32_t i = button / 2;
  if (i < 0 || i >= static_cast<int32_t>(kSliders) || !_sldNotifyGroup[i]) return;
  Arvelin::UISlider* slider = _sldNotifyGroup[i].Get();
  // The label isn't written here; it follows through the slider's own listener, which calls
  // ControlSlider and then Label.
  slider->SetValue(slider->value() + (button % 2 == 1 ? 1.0f : -1.0f));
  if (cOptionData* o = options::Model())
    o->SetSliderOptionValue(static_cast<eOptionNotificationSlider>(i + 1), options::Whole(slider->value()));
}

void UIEntry_OptionNotify::ApplyNotification(bool on, int32_t n) {
  using N = eOptionNotification;
  cOptionData* o = options::Model();
  // The flag must hold the new bit before SetLinkedUI runs, because the links test the flag and
  // not just n.
  _notificationFlag = on ? (_notificationFlag | n) : (_notificationFlag & ~n);
  if (o) o->SetConfigDataCategory(eOptionCategory::NOTIFY, _notificationFlag);
  // Links follow only from a toggle going on. The off call that comes first leaves the row with
  // neither bit set, which is no state to draw conclusions from.
  if (on) {
    if (auto* bus = EventManager::inst()) bus->OnOptionNotificationChanged(static_cast<N>(n));
    SetLinkedUI(n);
  }
  // Only the two ON bits are tested, so each change of a push row shows one message. Choosing ON
  // arrives here as on and shows the agreement. Choosing OFF switches the ON toggle off, which
  // shows the refusal. Both name today's date.
  if (n == static_cast<int32_t>(N::NOTIFICATION_PUSH_WEEK_ON) || n == static_cast<int32_t>(N::NOTIFICATION_PUSH_NIGHTTIME_ON)) {
    const runtime::DateTime today = runtime::DateTime::Now();
    Utils::OpenMsg(on ? "MSG_PUSH_RECEIVE_AGREEMENT" : "MSG_PUSH_RECEIVE_REFUSAL",
                   {runtime::FormatArg(today.ToString("yyyy")), runtime::FormatArg(today.ToString("MM")),
                    runtime::FormatArg(today.ToString("dd"))});
  }
}

// Keeps the pet and trade rows in step with the two push rows. Both pushes off turns pet and trade
// off; both on turns them on; pet or trade going on turns the weekly push on. Toggles are moved
// without their handlers, so one link doesn't set off another.
void UIEntry_OptionNotify::SetLinkedUI(int32_t n) {
  using N = eOptionNotification;
  const auto bit = [](N v) { return static_cast<int32_t>(v); };
  // A reference, so each move below changes the page's flag itself and later tests see it.
  int32_t& f = _notificationFlag;
  // Moves a row to `to`, its toggle on; true when it changed.
  const auto move = [this, &f](int32_t from, int32_t to) {
    // A row already at its target reports false, which spares its listeners a repeated
    // announcement.
    if (f & to) return false;
    // Clears one bit and sets the other in one go. With f 5, from 4 and to 8, the result is 9, and
    // the unrelated bit 1 is kept.
    f = (f & ~from) | to;
    if (auto* t = GetToggle(to)) t->SetIsOnWithoutNotify(true);
    return true;
  };
  const auto announce = [](int32_t v) {
    if (auto* bus = EventManager::inst()) bus->OnOptionNotificationChanged(static_cast<N>(v));
  };
  const int32_t petOn = bit(N::NOTIFICATION_PET_HATCHING_COMPLETE_ON), petOff = bit(N::NOTIFICATION_PET_HATCHING_COMPLETE_OFF);
  const int32_t tradeOn = bit(N::NOTIFICATION_TRADE_COMPLETE_ON), tradeOff = bit(N::NOTIFICATION_TRADE_COMPLETE_OFF);
  const int32_t weekOn = bit(N::NOTIFICATION_PUSH_WEEK_ON), weekOff = bit(N::NOTIFICATION_PUSH_WEEK_OFF);
  const int32_t nightOn = bit(N::NOTIFICATION_PUSH_NIGHTTIME_ON), nightOff = bit(N::NOTIFICATION_PUSH_NIGHTTIME_OFF);
  bool linked = false;
  if (n == weekOff || n == nightOff) {
    // With only one push row off nothing is linked. Players who keep either kind of push keep
    // their pet and trade choices.
    if ((f & weekOff) && (f & nightOff)) {
      if (f & petOn) move(petOn, petOff);
      if (f & tradeOn) move(tradeOn, tradeOff);
      linked = true;
    }
  } else if (n == weekOn || n == nightOn) {
    // Needs both rows on. Each row that really moved is announced by its new bit.
    if ((f & weekOn) && (f & nightOn)) {
      if (move(petOff, petOn)) announce(petOn);
      if (move(tradeOff, tradeOn)) announce(tradeOn);
      linked = true;
    }
  } else if (n == petOn || n == tradeOn) {
    // Either of these notifications needs the weekly push. The night-time row is left as the
    // player set it.
    if (!(f & weekOn)) {
      move(weekOff, weekOn);
      announce(weekOn);
    }
    linked = true;
  }
  // ApplyNotification stored the flag before the links ran, so the moved rows need this second
  // store. It's a single write after all moves.
  if (linked)
    if (cOptionData* o = options::Model()) o->SetConfigDataCategory(eOptionCategory::NOTIFY, f);
}

}  // namespace VORN
