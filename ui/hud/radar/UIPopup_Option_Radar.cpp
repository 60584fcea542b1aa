/*
 * Keeps the radar's options as bits of one integer, DataManager's RadarSetFlag, and lets a popup's
 * toggles show and change them. RegisterTemplate binds the widgets to fields, Start attaches the
 * handlers, and Open paints the toggles from the stored bits. A handler acts only after Open has
 * set _isToggleReady; it then changes the bits and saves the whole integer through ConfigManager.
 * Choices about the automatic search also go out as a number of seconds on the event bus, with 0
 * for off. Code that moves a toggle itself does so without notification, so painting never counts
 * as a user's choice.
 */
#include "ui/hud/radar/UIPopup_Option_Radar.h"

#include <string>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace {

// With no DataManager the result is 0, which reads as no option set.
int32_t RadarFlags() {
  const DataManager* dm = DataManager::inst();
  return dm ? dm->RadarSetFlag : 0;
}

// Touches just the given bits: 0101 with flag 0010 becomes 0111 when on and 0101 again when off.
// The change is in memory alone, so callers follow it with UpdateConfingValue to save it.
void SetRadarFlag(eRadarSetType flag, bool on) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (on)
    dm->RadarSetFlag |= static_cast<int32_t>(flag);
  else
    dm->RadarSetFlag &= ~static_cast<int32_t>(flag);
}

bool HasRadarFlag(eRadarSetType flag) { return UIPopup_Option_Radar::CheckHaveRadarType(static_cast<int32_t>(flag)); }

// Skips the change event. With it, painting a toggle from the flags would run the handler that
// writes those same flags, and SetAutoRadarType could call itself again.
void Quietly(const engine::Ref<Arvelin::UIToggle>& toggle, bool on) {
  if (Arvelin::UIToggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
}

void Interactable(const engine::Ref<Arvelin::UIToggle>& toggle, bool on) {
  if (Arvelin::UIToggle* t = toggle.Get()) t->SetInteractable(on);
}

void RaiseRadarAuto(float seconds) {
  if (EventManager* bus = EventManager::inst()) bus->OnCommonRadarAuto(seconds);
}

}  // namespace

// True only if all the asked bits are set. With 0101 stored, 0100 gives true and 0110 gives false;
// asking for 0 gives true.
bool UIPopup_Option_Radar::CheckHaveRadarType(int32_t flags) { return (RadarFlags() & flags) == flags; }

// Writes the full set of flags under one key, so it has to come after the bit change it is meant
// to save.
void UIPopup_Option_Radar::UpdateConfingValue() {
  ConfigManager::SetInt_Common(eConfigCategoryType::OPTION, eConfigKeyType::RADAR_SETTING, RadarFlags());
}

VORN_OPEN_SHAPE(UIPopup_Option_Radar, Args<>)
void UIPopup_Option_Radar::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Handlers are live from here on, yet the painting below does not wake them because it goes
  // through Quietly.
  _isToggleReady = true;
  if (HasRadarFlag(eRadarSetType::USING_AUTO)) {
    Quietly(_tglAutoScan_On, true);
    // The result is an optional index, empty when no cycle bit is set; then no cycle is lit here.
    if (const auto first = radar::FirstSetCycle(RadarFlags())) Quietly(_tglAutoCycle[*first], true);
  } else {
    Quietly(_tglAutoScan_Off, true);
    for (const auto& t : _tglAutoCycle) Quietly(t, false);
  }
  if (HasRadarFlag(eRadarSetType::PRIORITY_PLAYER)) {
    Quietly(_tglPlayerPriority_On, true);
    for (size_t i = 0; i < kPlayerFilters; ++i)
      if (HasRadarFlag(kPlayerFlags[i])) Quietly(_tglPlayer[i], true);
  } else {
    Quietly(_tglPlayerPriority_Off, true);
    for (const auto& t : _tglPlayer) Quietly(t, false);
  }
  if (HasRadarFlag(eRadarSetType::PRIORITY_MONSTER)) {
    Quietly(_tglMonsterPriority_On, true);
    for (size_t i = 0; i < kMonsterFilters; ++i)
      if (HasRadarFlag(kMonsterFlags[i])) Quietly(_tglMonster[i], true);
  } else {
    Quietly(_tglMonsterPriority_Off, true);
    for (const auto& t : _tglMonster) Quietly(t, false);
  }
}

// The event goes out first, even for a cycle that is already stored, so that switching the
// automatic search back on announces its seconds again.
void UIPopup_Option_Radar::SetAutoRadarType(eRadarSetType cycle, float seconds) {
  RaiseRadarAuto(seconds);
  // A flag found in no row would leave this at 0 and select the first toggle, so callers pass
  // flags taken from kCycles.
  size_t chosen = 0;
  for (size_t i = 0; i < std::size(radar::kCycles); ++i)
    if (radar::kCycles[i].flag == cycle) chosen = i;
  // The stored choice is unchanged, so there is nothing to save. OnAutoScanOn arrives this way,
  // having just read the cycle from the flags.
  if (HasRadarFlag(cycle)) {
    Quietly(_tglAutoCycle[chosen], true);
    return;
  }
  for (size_t i = 0; i < _tglAutoCycle.size(); ++i) {
    // The chosen toggle is locked so that pressing it again cannot turn it off, while the others
    // open up. Choosing index 1 leaves 1 lit and locked, and 0, 2 and 3 unlit and free.
    Interactable(_tglAutoCycle[i], i != chosen);
    Quietly(_tglAutoCycle[i], i == chosen);
  }
  if (DataManager* dm = DataManager::inst()) dm->RadarSetFlag = radar::ChooseCycle(dm->RadarSetFlag, cycle);
  UpdateConfingValue();
}

// If no cycle bit is set, no seconds are raised here: the mode bit is saved, the cycle toggles
// unlock, and the event waits until one of them is picked.
void UIPopup_Option_Radar::OnAutoScanOn() {
  if (HasRadarFlag(eRadarSetType::USING_AUTO)) return;
  if (const auto first = radar::FirstSetCycle(RadarFlags())) {
    Quietly(_tglAutoCycle[*first], true);
    SetAutoRadarType(radar::kCycles[*first].flag, radar::kCycles[*first].seconds);
  }
  SetRadarFlag(eRadarSetType::USING_AUTO, true);
  for (const auto& t : _tglAutoCycle) Interactable(t, true);
  UpdateConfingValue();
}

// Clears the mode bit but keeps the cycle bit, which is how OnAutoScanOn finds the old choice.
// With only the cycle at index 1 stored, off raises 0 and a later on raises kCycles[1].seconds.
void UIPopup_Option_Radar::OnAutoScanOff() {
  if (!HasRadarFlag(eRadarSetType::USING_AUTO)) return;
  SetRadarFlag(eRadarSetType::USING_AUTO, false);
  RaiseRadarAuto(0.0f);
  UpdateConfingValue();
  for (const auto& t : _tglAutoCycle) {
    Quietly(t, false);
    Interactable(t, false);
  }
}

// The separate filter bits stay as they are. Off merely clears the priority bit and locks the
// filters; on unlocks them and lights those whose bits are still set.
void UIPopup_Option_Radar::OnPlayerPriority(bool on) {
  SetRadarFlag(eRadarSetType::PRIORITY_PLAYER, on);
  UpdateConfingValue();
  for (size_t i = 0; i < kPlayerFilters; ++i) {
    if (on && HasRadarFlag(kPlayerFlags[i])) Quietly(_tglPlayer[i], true);
    Interactable(_tglPlayer[i], on);
  }
}

// Follows the same rule as OnPlayerPriority. The loop only reads the flags, so saving after it
// stores the same value as saving before.
void UIPopup_Option_Radar::OnMonsterPriority(bool on) {
  SetRadarFlag(eRadarSetType::PRIORITY_MONSTER, on);
  for (size_t i = 0; i < kMonsterFilters; ++i) {
    if (on && HasRadarFlag(kMonsterFlags[i])) Quietly(_tglMonster[i], true);
    Interactable(_tglMonster[i], on);
  }
  UpdateConfingValue();
}

engine::Routine UIPopup_Option_Radar::Start() {
  co_await Arvelin::UIPopup::Start();
  // Listeners add up, so wiring twice would run each handler twice for one press.
  if (_wired) co_return;
  _wired = true;
  // Handlers capture this reference instead of the bare pointer and look it up at each change, so
  // one that fires after the popup is gone finds null and does nothing.
  engine::Ref<UIPopup_Option_Radar> self(this);
  // Every handler acts only once the popup has been opened.
  auto on = [self](const engine::Ref<Arvelin::UIToggle>& toggle, auto act) {
    if (Arvelin::UIToggle* t = toggle.Get())
      t->onValueChanged().AddListener([self, act](bool value) {
        UIPopup_Option_Radar* me = self.Get();
        if (me && me->_isToggleReady) act(*me, value);
      });
  };
  // The group switches one off as the other goes on: only the one going on acts.
  on(_tglAutoScan_On, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnAutoScanOn();
  });
  on(_tglAutoScan_Off, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnAutoScanOff();
  });
  // The index is copied into the handler because the loop variable no longer exists when a press
  // arrives.
  for (size_t i = 0; i < _tglAutoCycle.size(); ++i)
    on(_tglAutoCycle[i], [i](UIPopup_Option_Radar& me, bool value) {
      if (value) me.SetAutoRadarType(radar::kCycles[i].flag, radar::kCycles[i].seconds);
    });
  on(_tglPlayerPriority_On, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnPlayerPriority(true);
  });
  on(_tglPlayerPriority_Off, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnPlayerPriority(false);
  });
  on(_tglMonsterPriority_On, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnMonsterPriority(true);
  });
  on(_tglMonsterPriority_Off, [](UIPopup_Option_Radar& me, bool value) {
    if (value) me.OnMonsterPriority(false);
  });
  // Unlike the On and Off pairs, a filter acts on both values, setting its own bit or clearing it,
  // so several can be on together.
  for (size_t i = 0; i < kPlayerFilters; ++i)
    on(_tglPlayer[i], [i](UIPopup_Option_Radar&, bool value) {
      SetRadarFlag(kPlayerFlags[i], value);
      UpdateConfingValue();
    });
  for (size_t i = 0; i < kMonsterFilters; ++i)
    on(_tglMonster[i], [i](UIPopup_Option_Radar&, bool value) {
      SetRadarFlag(kMonsterFlags[i], value);
      UpdateConfingValue();
    });
  if (Arvelin::UIButton* close = _btnClose.Get())
    close->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_Option_Radar>(false); });
}

void UIPopup_Option_Radar::RegisterTemplate() {
  engine::TypeRegistry::Register<UIPopup_Option_Radar>();
  RegisterWindowTemplate<UIPopup_Option_Radar>([](engine::TemplateContext& t, UIPopup_Option_Radar& p) {
    // Position ties a name to its meaning: name i fills _tglAutoCycle[i], whose handler uses
    // kCycles[i]. Reordering one list without the other would give a toggle another's cycle.
    static constexpr const char* kCycleNames[] = {"_tglAutoCycle_15sec", "_tglAutoCycle_30sec", "_tglAutoCycle_1min",
                                                  "_tglAutoCycle_5min"};
    // Order must match kPlayerFlags: "_tglRevenge" at index 1 reads and writes kPlayerFlags[1].
    // The monster names pair with kMonsterFlags in the same way.
    static constexpr const char* kPlayerNames[] = {"_tglAttacking", "_tglRevenge",      "_tglBaronWait", "_tglEnemyGuild",
                                                   "_tglBaron",     "_tglNormalPlayer", "_tglGuild",     "_tglFriend"};
    static constexpr const char* kMonsterNames[] = {"_tglNormalMonster", "_tglEliteMonster", "_tglBossMonster",
                                                    "_tglQuestMonster"};
    p._btnClose = t.Widget<Arvelin::UIButton>("_btnClose");
    p._tglAutoScan_On = t.Widget<Arvelin::UIToggle>("_autoScanToggleGroup/_tglAutoScan_On");
    p._tglAutoScan_Off = t.Widget<Arvelin::UIToggle>("_autoScanToggleGroup/_tglAutoScan_Off");
    // Both toggles must be fetched before this call, since it is handed their pointers as they
    // stand now. The group child is dereferenced directly, so the template has to contain it.
    p._autoScanToggleGroup = BuildTabSet(*t.Child("_autoScanToggleGroup"),
                                         {p._tglAutoScan_On.Get(), p._tglAutoScan_Off.Get()}, std::nullopt);
    for (size_t i = 0; i < p._tglAutoCycle.size(); ++i) p._tglAutoCycle[i] = t.Widget<Arvelin::UIToggle>(kCycleNames[i]);
    // One cycle of four; with the automatic search off none is lit.
    BuildTabSet(*t.Child("_autoCycleGroup"), p._tglAutoCycle, std::nullopt, true);
    p._tglPlayerPriority_On = t.Widget<Arvelin::UIToggle>("_tglPlayerPriority_On");
    p._tglPlayerPriority_Off = t.Widget<Arvelin::UIToggle>("_tglPlayerPriority_Off");
    for (size_t i = 0; i < kPlayerFilters; ++i) p._tglPlayer[i] = t.Widget<Arvelin::UIToggle>(kPlayerNames[i]);
    p._tglMonsterPriority_On = t.Widget<Arvelin::UIToggle>("_tglMonsterPriority_On");
    p._tglMonsterPriority_Off = t.Widget<Arvelin::UIToggle>("_tglMonsterPriority_Off");
    // Each filter's On and Off are one choice, as the automatic search's are.
    for (auto [group, on, off] : {std::tuple{"_playerPriorityGroup", p._tglPlayerPriority_On.Get(), p._tglPlayerPriority_Off.Get()},
                                  std::tuple{"_monsterPriorityGroup", p._tglMonsterPriority_On.Get(), p._tglMonsterPriority_Off.Get()}}) {
      BuildTabSet(*t.Child(group), {on, off}, std::nullopt);
    }
    for (size_t i = 0; i < kMonsterFilters; ++i) p._tglMonster[i] = t.Widget<Arvelin::UIToggle>(kMonsterNames[i]);
    // Every choice on a place of its own, close in the corner over them.
    LayOutPartsOnGrid(p.transform());
    CloseInCorner(p._btnClose.Get());
  });
}

}  // namespace VORN
