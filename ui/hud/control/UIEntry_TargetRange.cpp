/*
 * Lets the player pick the auto-battle targeting range from a pop-up list and keeps the choice as
 * one bit of the AUTO_MANUAL option category. CurrentSlot reads the bits afresh from the options
 * and finds the matching slot; a tap on a slot goes through SelectRangeSlot and
 * ApplyGameSettingValue back to the options. Wiring happens once, on the first enable or the first
 * look-up, whichever comes first. A selection ends by invoking the exit button's listeners, so
 * selecting also closes the list.
 */
#include "ui/hud/control/UIEntry_TargetRange.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/hud/HudLayout.h"

namespace VORN {

namespace {

// Falls back to 0 when the system value table is not loaded, so a label can still be formatted.
int32_t SightRange(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

}  // namespace

// The lowest set bit wins and bits beyond the slot count are ignored. With bits 0b10100 and 5
// slots, i = 0 and 1 miss and i = 2 returns 4. The bound of 31 keeps the sign bit out of the flag.
std::optional<int32_t> UIEntry_TargetRange::FirstRangeBit(int32_t bits, size_t slots) {
  for (size_t i = 0; i < slots && i < 31; ++i) {
    const int32_t flag = static_cast<int32_t>(1u << i);
    if (bits & flag) return flag;
  }
  return std::nullopt;
}

void UIEntry_TargetRange::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  Wire();
}

// Labels, the exit button and each slot's button; once.
void UIEntry_TargetRange::Wire() {
  // A second pass would add the listeners again, and one tap would then select twice.
  if (_wired) return;
  _wired = true;
  const struct {
    engine::Text* label;
    const char* key;
  } labels[] = {{_txtTargetRange10mHud.Get(), "PLAY_CHARACTER_SIGHT_RANGE_03"},
                {_txtTargetRange20mHud.Get(), "PLAY_CHARACTER_SIGHT_RANGE_04"},
                {_txtTargetRange40mHud.Get(), "PLAY_CHARACTER_SIGHT_RANGE"},
                {_txtTargetRange50mHud.Get(), "PLAY_CHARACTER_SIGHT_RANGE_02"}};
  // The no-limit label is not in this table because it shows no number; its text comes from the
  // template.
  for (const auto& l : labels)
    if (l.label)
      l.label->SetText(TableManager::GetLocalizeString("UI_OPTION_COMBAT_AUTO_TARGETINGRANGE_BUTTON1", {SightRange(l.key)}));
  engine::Ref<UIEntry_TargetRange> self(this);
  if (_BtnExit)
    _BtnExit->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  for (const engine::Ref<UISlot_TargetRange>& slot : _rangeScrollList) {
    if (!slot) continue;
    // Keyed by the bit itself, the value FirstRangeBit returns, so CurrentSlot can look a slot up
    // directly. Two slots with the same flag would leave the later one in the map.
    _trDic[static_cast<int32_t>(slot->Flag())] = slot;
    if (slot->_SelectImgObj) slot->_SelectImgObj->SetActive(false);
    engine::Ref<UISlot_TargetRange> target = slot;
    if (slot->Btn())
      slot->Btn()->onClick().AddListener([self, target] {
        if (self && target) self->SelectRangeSlot(target.Get());
      });
  }
}

// Wires first, because InitTargetRangeList may ask for the slot before the list was ever enabled
// and the map would still be empty. Also refreshes _autoManualFlag, which ApplyGameSettingValue
// later edits. Null when no range bit is set or no data manager exists.
UISlot_TargetRange* UIEntry_TargetRange::CurrentSlot() {
  Wire();
  DataManager* dm = DataManager::inst();
  _autoManualFlag = dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::AUTO_MANUAL) : 0;
  const std::optional<int32_t> flag = FirstRangeBit(_autoManualFlag, _rangeScrollList.size());
  if (!flag) return nullptr;
  const auto it = _trDic.find(*flag);
  return it == _trDic.end() ? nullptr : it->second.Get();
}

// Leaves the list closed and copies the text of the current range to the given label; without a
// current slot the label keeps its text. No slot is marked here, that waits for the first opening.
void UIEntry_TargetRange::InitTargetRangeList(engine::Text* rangeButtonLabel) {
  UISlot_TargetRange* slot = CurrentSlot();
  gameObject()->SetActive(false);
  if (slot && rangeButtonLabel && slot->txtRange()) rangeButtonLabel->SetText(slot->txtRange()->text());
}

void UIEntry_TargetRange::OpenTargetRangeList() {
  if (gameObject()->activeSelf()) {
    gameObject()->SetActive(false);
    return;
  }
  // Must come before the activation: SelectRangeSlot ends by invoking the exit button, whose
  // listener switches this object off. In the other order the list would close as soon as it
  // opened.
  UpdateTargetRangeState();
  gameObject()->SetActive(true);
}

void UIEntry_TargetRange::UpdateTargetRangeState() {
  if (UISlot_TargetRange* slot = CurrentSlot()) SelectRangeSlot(slot);
}

void UIEntry_TargetRange::SelectRangeSlot(UISlot_TargetRange* slot) {
  if (!slot) return;
  // The options are written only when a slot was selected before. ApplyGameSettingValue clears the
  // bit of _CurrentSelectTargetRange, so it has to run before that reference moves to the new
  // slot.
  if (UISlot_TargetRange* previous = _CurrentSelectTargetRange.Get()) {
    previous->UnSelected();
    ApplyGameSettingValue(slot->Flag());
  }
  _CurrentSelectTargetRange = slot;
  slot->Selected();
  if (_TargetRangeTxt && slot->txtRange()) _TargetRangeTxt->SetText(slot->txtRange()->text());
  if (_BtnExit) _BtnExit->onClick().Invoke();
}

void UIEntry_TargetRange::ApplyGameSettingValue(eOptionAutoManual flag) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cOptionData& options = dm->OptionData();
  // Swaps one range bit and keeps the other options of the category. With flags 0x24, previous
  // slot 0x04 and new flag 0x08, the first write stores 0x20 and the second 0x28. Choosing the
  // same slot again ends with the value unchanged.
  if (UISlot_TargetRange* previous = _CurrentSelectTargetRange.Get())
    _autoManualFlag &= ~static_cast<int32_t>(previous->Flag());
  options.SetConfigDataCategory(eOptionCategory::AUTO_MANUAL, _autoManualFlag);
  _autoManualFlag |= static_cast<int32_t>(flag);
  options.SetConfigDataCategory(eOptionCategory::AUTO_MANUAL, _autoManualFlag);
  // Sent after the second write, so a listener that reads the options back finds the new range.
  if (EventManager* bus = EventManager::inst()) bus->OnOptionAutoManual(flag);
}

void UISlot_TargetRange::Selected() {
  if (_SelectImgObj) _SelectImgObj->SetActive(true);
}

void UISlot_TargetRange::UnSelected() {
  if (_SelectImgObj) _SelectImgObj->SetActive(false);
}

void UIEntry_TargetRange::RegisterTemplates() {
  engine::Templates::RegisterDefault<UIEntry_TargetRange>({}, [](engine::TemplateContext& t, UIEntry_TargetRange& e) {
    e._txtTargetRange10mHud = t.Widget<engine::Text>("_txtTargetRange10mHud");
    e._txtTargetRange20mHud = t.Widget<engine::Text>("_txtTargetRange20mHud");
    e._txtTargetRange40mHud = t.Widget<engine::Text>("_txtTargetRange40mHud");
    e._txtTargetRange50mHud = t.Widget<engine::Text>("_txtTargetRange50mHud");
    e._txtTargetRangeNolimit = t.Widget<engine::Text>("_txtTargetRangeNolimit");
    e._txtTargetRangeNolimit->SetText(t.Value("noLimitText", "UNLIMITED"));
    e._BtnExit = t.Widget<Arvelin::UIButton>("_BtnExit");
    // The slots in bit order, each labelled by its range's label.
    engine::Text* labels[] = {e._txtTargetRange10mHud.Get(), e._txtTargetRange20mHud.Get(), e._txtTargetRange40mHud.Get(),
                              e._txtTargetRange50mHud.Get(), e._txtTargetRangeNolimit.Get()};
    for (int i = 0; i < 5; ++i) {
      const std::string path = "_rangeScrollList/" + std::to_string(i);
      auto* slot = t.Child(path)->AddComponent<UISlot_TargetRange>();
      slot->_txtRange = labels[i];
      slot->_SelectImgObj = t.Child(path + "/_SelectImgObj");
      slot->_Btn = t.Widget<Arvelin::UIButton>(path + "/_Btn");
      // Slot i owns bit i, giving 1, 2, 4, 8 and 16. FirstRangeBit counts on this order when it is
      // passed the number of slots.
      slot->flag = static_cast<eOptionAutoManual>(1 << i);
      e._rangeScrollList.emplace_back(slot);
      // Beside the minimap, right of its channel list, one range a row,
      // each labelled in place; the button takes the row.
      const engine::Vector2 at{390.0f, -38.0f * static_cast<float>(i)};
      PlaceRect(slot, at, {130.0f, 34.0f});
      FillWithParts(slot->gameObject());
      // The mark and the label lie over the button's row; if they took taps, the button beneath
      // would not get them.
      LetTapsThrough(slot->_SelectImgObj.Get());
      PlaceRect(labels[i], at, {130.0f, 34.0f});
      LetTapsThrough(labels[i]);
    }
    PlaceRect(e._BtnExit.Get(), {390.0f, -195.0f}, {130.0f, 34.0f});
  });
}

}  // namespace VORN
