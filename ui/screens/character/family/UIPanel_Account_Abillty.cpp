/*
 * Runs the family ability screen: the panel shows preset tabs, and for the chosen preset three
 * category columns made of steps with ability icons. The entry keeps working copies of the presets
 * held in DataManager; the widgets below it share the pointer to the shown copy, and edits are
 * found by comparing that copy with the stored preset. Leaving a preset, applying it or closing
 * the panel first goes through the save check, which sends the copy when it differs. Answers and
 * events then redraw the tabs, points and columns. The template functions at the end build the
 * widget tree, and must fill the arrays before the entry's Awake wires them.
 */
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TutorialSaveType.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityPresetTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace family_ability_panel_types {
VORN_REGISTER_TYPE(UIEntry_AbilityStep)
VORN_REGISTER_TYPE(UIEntry_AbilityInfoTypeList)
VORN_REGISTER_TYPE(UIEntry_AbilityInfo)
VORN_REGISTER_TYPE(UIPanel_Account_Abillty)

constexpr const char* kTutorialWindow = "UITutorial_Quest_15_AccountAbility";

// Gives null for a null widget, so the tutorial lookups can pass an unset reference straight
// through.
engine::RectTransform* RectOfWidget(const engine::Component* c) {
  return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace family_ability_panel_types

using family_ability_panel_types::RectOfWidget;

// --- Rules ------------------------------------------------------------------------------------

namespace family_ability {

// The number is padded to two digits to form the text key: 3 looks up UI_FAMILY_ABILITY_PRESET_03.
std::string DefaultPresetName(int32_t num) {
  return TableManager::GetLocalizeString(runtime::Format("UI_FAMILY_ABILITY_PRESET_{0:00}", {num}));
}

namespace {
// Makes a new object for each entry, so a level changed in one list does not show in the other.
// Null entries are dropped, which can leave the copy shorter than its source.
void CopyList(const Entries& from, Entries& to) {
  to = {};
  for (const auto& e : from) {
    if (!e) continue;
    auto copy = std::make_shared<NetPacket::sNetFamilyAbilityInfoT>();
    copy->FamilyAbilityIdx = e->FamilyAbilityIdx;
    copy->Level = e->Level;
    to.push_back(std::move(copy));
  }
}
}  // namespace

// Deep copy of a preset. An existing target object is reused, so others holding that pointer see
// the new content; a null target gets a fresh object. The target must not be the source itself,
// because CopyList empties the target list before it reads the source.
void CopyPresetInfo(const Preset& value, PresetPtr& copy) {
  if (!copy) copy = std::make_shared<Preset>();
  copy->PresetNum = value.PresetNum;
  copy->PresetName = value.PresetName;
  copy->UsingPoint = value.UsingPoint;
  CopyList(value.AttackList, copy->AttackList);
  CopyList(value.DefenseList, copy->DefenseList);
  CopyList(value.UtilityList, copy->UtilityList);
}

// Compares by position and treats the first list as a prefix of the second. With a = [(7, 1)] and
// b = [(7, 1), (8, 2)] the answer is true, and with the two swapped it is false. A caller that
// wants full equality has to compare the sizes first, as SamePreset does. Order counts, and two
// null entries at the same place are equal.
bool CompareAbilityInfos(const Entries& a, const Entries& b) {
  if (a.size() > b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (!x || !y) {
      if (x != y) return false;
      continue;
    }
    if (x->FamilyAbilityIdx != y->FamilyAbilityIdx || x->Level != y->Level) return false;
  }
  return true;
}

// Decides whether a working copy has unsaved edits. A missing name equals an empty one, and
// PresetNum takes no part. The size checks turn the prefix comparison below into a full one.
bool SamePreset(const Preset& a, const Preset& b) {
  if (a.PresetName.value_or("") != b.PresetName.value_or("")) return false;
  if (a.UsingPoint != b.UsingPoint) return false;
  if (a.AttackList.size() != b.AttackList.size() || a.DefenseList.size() != b.DefenseList.size() ||
      a.UtilityList.size() != b.UtilityList.size())
    return false;
  return CompareAbilityInfos(a.AttackList, b.AttackList) && CompareAbilityInfos(a.DefenseList, b.DefenseList) &&
         CompareAbilityInfos(a.UtilityList, b.UtilityList);
}

// Sums the values of the learned abilities by ability type. An entry leads to its ability row,
// then to the skill row that gives the type, while the value comes from the level table of that
// ability. Two entries of one type worth 1.5 and 2.0 give a single total of 3.5. Entries at level
// 0, or with a table row missing on the way, add nothing.
Totals SetSkillAbilityDetailList(const Entries& list) {
  Totals out;
  for (const auto& e : list) {
    if (!e || e->Level == 0) continue;
    const auto ability = detail::Row(TableManager::familyAbilityTable(), e->FamilyAbilityIdx);
    if (!ability) continue;
    const auto skill = detail::Row(TableManager::skillAbilityTable(), ability->SKILL_ABILITY_INDEX);
    if (!skill) continue;
    const auto* levels = TableManager::customFamilyAbilityLevelTables().Find(e->FamilyAbilityIdx);
    const auto* level = levels ? levels->Find(e->Level) : nullptr;
    if (!level || !*level) continue;
    // The ability type is the key, so different abilities of the same type fall into one sum.
    const int32_t key = static_cast<int32_t>(skill->ABILITY_TYPE);
    if (float* sum = out.Find(key))
      *sum += (*level)->ABILITY_TYPE_VALUE;
    else
      out.Add(key, (*level)->ABILITY_TYPE_VALUE);
  }
  return out;
}

}  // namespace family_ability


// --- UIEntry_AbilityStep ------------------------------------------------------------------------

void UIEntry_AbilityStep::Setup(const engine::AnyArgs& args_) {
  // The arguments are the category, the step number counted from 1, and the shared working preset.
  _type = Extensions::ParameterAt<int32_t>(args_, 0);
  _index = Extensions::ParameterAt<int32_t>(args_, 1);
  _info = Extensions::ParameterAt<family_ability::PresetPtr>(args_, 2);
  _tables.clear();
  if (const auto* steps = TableManager::customFamilyAbilityTables().Find(_type))
    if (const auto* records = steps->Find(_index)) _tables = *records;
  // The same widget is set up again when another preset is shown, so icons left from the last
  // setup are hidden before the new ones are placed.
  for (auto& icon : _icon)
    if (icon) icon->gameObject()->SetActive(false);
  // One record stands in the middle, two at the sides, three fill the row.
  std::array<int, MaxIconCount> places{-1, -1, -1};
  // With no records, or more than three, the step stays empty. This also keeps the loop below from
  // reading a place of -1, since it runs just as many times as the case has filled places.
  switch (_tables.size()) {
    case 1: places = {1, -1, -1}; break;
    case 2: places = {0, 2, -1}; break;
    case 3: places = {0, 1, 2}; break;
    default: return;
  }
  engine::Ref<UIEntry_AbilityStep> self(this);
  const UISlot_AbilityIcon::OnClick click = [self](std::shared_ptr<const tbl::cFamilyAbilityTable_Record> record) {
    if (self) self->OnClick_AbilityIcon(record);
  };
  for (size_t r = 0; r < _tables.size(); ++r) {
    UISlot_AbilityIcon* icon = _icon[static_cast<size_t>(places[r])].Get();
    if (!icon) continue;
    icon->gameObject()->SetActive(true);
    // The icon gets the preset as const, while the step keeps the writable pointer for the popup.
    icon->Setup(engine::AnyList{engine::Any(std::shared_ptr<const tbl::cFamilyAbilityTable_Record>(_tables[r])),
                                engine::Any(std::shared_ptr<const family_ability::Preset>(_info)), engine::Any(click)});
  }
}

void UIEntry_AbilityStep::OnClick_AbilityIcon(const std::shared_ptr<const tbl::cFamilyAbilityTable_Record>& record) {
  if (!record) return;
  // The popup takes the table's own record.
  const auto row = detail::Row(TableManager::familyAbilityTable(), record->FAMILY_ABILITY_INDEX);
  // Hands over the entry's working preset itself, not a copy, so a change made through this
  // pointer is what the save check later compares with the stored preset.
  UIManager::OpenWindow<UIPopup_AccountAbility>(engine::AnyList{engine::Any(row), engine::Any(_info)});
}

// The middle icon is the one shown when a step has a single record.
engine::RectTransform* UIEntry_AbilityStep::TutorialSlot() const { return RectOfWidget(_icon[1].Get()); }

// --- UIEntry_AbilityInfoTypeList ----------------------------------------------------------------

void UIEntry_AbilityInfoTypeList::DeclareFields(engine::WidgetFields<UIEntry_AbilityInfoTypeList>& f) {
  // The title is the one member bound by name here; the template builder fills _stepList.
  f.Field("_title", &UIEntry_AbilityInfoTypeList::_title);
}

// Builds the column heading from the localized category text and the sum of levels in that
// category. Without a preset the number is 0, and an unknown category gives an empty title before
// the null key could be used.
std::string UIEntry_AbilityInfoTypeList::GetTitle(int32_t category) const {
  const char* key = nullptr;
  const family_ability::Entries* list = nullptr;
  switch (static_cast<eFamilyAbilityCategory>(category)) {
    case eFamilyAbilityCategory::ATTACK: key = "UI_FAMILY_ABILITY_ATTACK", list = _info ? &_info->AttackList : nullptr; break;
    case eFamilyAbilityCategory::DEFENSE: key = "UI_FAMILY_ABILITY_DEFENSE", list = _info ? &_info->DefenseList : nullptr; break;
    case eFamilyAbilityCategory::UTILITY: key = "UI_FAMILY_ABILITY_UTILITY", list = _info ? &_info->UtilityList : nullptr; break;
    default: return {};
  }
  return TableManager::GetLocalizeString(key, {list ? GetPoint(*list) : 0});
}

// Adds up levels, not entries: levels 2, 0 and 3 give 5.
int32_t UIEntry_AbilityInfoTypeList::GetPoint(const family_ability::Entries& list) {
  int32_t sum = 0;
  for (const auto& e : list)
    if (e) sum += e->Level;
  return sum;
}

void UIEntry_AbilityInfoTypeList::Setup(const engine::AnyArgs& args_) {
  _type = Extensions::ParameterAt<int32_t>(args_, 0);
  _info = Extensions::ParameterAt<family_ability::PresetPtr>(args_, 1);
  if (_title) _title->SetText(GetTitle(_type));
  // Steps count from 1 in the table and from 0 in the array, so _stepList[0] asks for step 1.
  for (size_t i = 0; i < _stepList.size(); ++i)
    if (_stepList[i])
      _stepList[i]->Setup(engine::AnyList{engine::Any(_type), engine::Any(static_cast<int32_t>(i + 1)), engine::Any(_info)});
}

engine::RectTransform* UIEntry_AbilityInfoTypeList::TutorialSlot() const {
  return _stepList[0] ? _stepList[0]->TutorialSlot() : nullptr;
}

// --- UIEntry_AbilityInfo --------------------------------------------------------------------------

void UIEntry_AbilityInfo::DeclareFields(engine::WidgetFields<UIEntry_AbilityInfo>& f) {
  using E = UIEntry_AbilityInfo;
  // These members are bound by name. _typeList, _deckNames and _deckLocks are filled in
  // BuildAbilityInfoAt instead.
  f.Field("_deckName", &E::_deckName);
  f.Field("_btnRename", &E::_btnRename);
  f.Field("_pointCount", &E::_pointCount);
  f.Field("_btnTotalStatus", &E::_btnTotalStatus);
  f.Field("_btnReset", &E::_btnReset);
  f.Field("_btnSave", &E::_btnSave);
  f.Field("_btnSelect", &E::_btnSelect);
  f.Field("_decks", &E::_decks);
}

// Wires events and buttons once. The callbacks hold a Ref and test it, because an event, a popup
// or a packet's answer can arrive after this entry is gone. Subscriptions are tied to the entry
// through AddTo.
void UIEntry_AbilityInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_AbilityInfo> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cUserFamilyAbilityInfoUpdateEvent>(eEventType::USER_FAMILY_ABILITY_INFO_UPDATE)
                .Subscribe([self](const std::shared_ptr<cUserFamilyAbilityInfoUpdateEvent>& e) {
                  if (!self) return;
                  // An initial update rebuilds the working copies from DataManager, which drops
                  // unsaved edits. Any other update keeps the copies and just redraws the selected
                  // preset.
                  if (e && e->_isInit) self->SetPresetInfos();
                  self->SetUI(self->_selectedPresetNum);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_ABILITY_POINT_UPDATE)
                .Subscribe([self](const EventManager::Record&) {
                  if (self) self->SetPointText();
                }),
            this);
  // Takes up presets that DataManager has and the working map lacks, then selects what was added.
  // Existing working copies are left as they are, so their edits survive.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_ABILITY_PRESET_BUY)
                .Subscribe([self](const EventManager::Record&) {
                  UIEntry_AbilityInfo* e = self.Get();
                  DataManager* dm = DataManager::inst();
                  if (!e || !dm) return;
                  for (const auto& entry : dm->FamilyData().abilityPresetInfos) {
                    if (!entry.value || e->_presetInfos.ContainsKey(entry.key)) continue;
                    family_ability::PresetPtr copy;
                    family_ability::CopyPresetInfo(*entry.value, copy);
                    e->_presetInfos.Add(entry.key, copy);
                    e->_selectedPresetNum = entry.key;
                  }
                  e->SetSelectLook();
                  e->SetUI_Decks();
                  if (e->_selectedPresetNum < 1) e->_selectedPresetNum = 1;
                  // The clamp keeps the array index valid for any preset number. A tab that is
                  // already on, such as the one tapped to start the purchase, goes straight to
                  // OnChanged_Deck; otherwise switching it on lets its listener make that call.
                  // The new copy equals the stored preset, so the save check there sends nothing
                  // and SetUI follows.
                  if (auto* tab = e->_decks[static_cast<size_t>(std::clamp<int32_t>(e->_selectedPresetNum - 1, 0, MaxDeckCount - 1))].Get()) {
                    if (tab->isOn())
                      e->OnChanged_Deck(e->_selectedPresetNum);
                    else
                      tab->SetIsOn(true);
                  }
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_ABILITY_PRESET_CHANGE)
                .Subscribe([self](const EventManager::Record&) {
                  if (self) self->SetSelectLook();
                }),
            this);
  if (_btnRename)
    _btnRename->onClick().AddListener([self] {
      if (self) self->OnClick_Rename();
    });
  if (_btnTotalStatus)
    _btnTotalStatus->onClick().AddListener([self] {
      if (self) self->OnClick_TotalStatus();
    });
  if (_btnReset)
    _btnReset->onClick().AddListener([self] {
      if (self) self->OnClick_Reset();
    });
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (self) self->OnClick_Select();
    });
  // Only the tab being switched on acts. The tab that goes off in the same change is ignored, so
  // one tap causes one preset change. Index 0 stands for preset 1.
  for (size_t i = 0; i < _decks.size(); ++i)
    if (_decks[i])
      _decks[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self && on) self->OnChanged_Deck(static_cast<int32_t>(i + 1));
      });
}

// Null when the selected number has no working copy, so callers test the result.
family_ability::PresetPtr UIEntry_AbilityInfo::currentPresetInfo() const {
  const family_ability::PresetPtr* p = _presetInfos.Find(_selectedPresetNum);
  return p ? *p : nullptr;
}

// The number of table rows is the limit on presets that can be owned; a table that is not loaded
// counts as 0.
int32_t UIEntry_AbilityInfo::PresetRowCount() const {
  const auto* table = TableManager::familyAbilityPresetTable();
  return table && table->Records() ? static_cast<int32_t>(table->Records()->Count()) : 0;
}

// Starts from DataManager's state: fresh copies first, since SetUI looks the active preset up
// among them.
void UIEntry_AbilityInfo::Setup(const engine::AnyArgs&) {
  SetPresetInfos();
  DataManager* dm = DataManager::inst();
  const int32_t active = dm ? dm->FamilyAbilityPresetNum() : 1;
  // Set without notice, because the listener would run OnChanged_Deck and its save check; SetUI
  // below does the drawing directly.
  if (active >= 1 && active <= MaxDeckCount && _decks[static_cast<size_t>(active - 1)])
    _decks[static_cast<size_t>(active - 1)]->SetIsOnWithoutNotify(true);
  SetUI(active);
}

// Throws away the working copies, with any unsaved edits, and copies the stored presets anew.
void UIEntry_AbilityInfo::SetPresetInfos() {
  _presetInfos.Clear();
  if (DataManager* dm = DataManager::inst())
    for (const auto& entry : dm->FamilyData().abilityPresetInfos) {
      if (!entry.value) continue;
      family_ability::PresetPtr copy;
      family_ability::CopyPresetInfo(*entry.value, copy);
      _presetInfos.Add(entry.key, copy);
    }
  SetUI_Decks();
}

// Draws the tab row from two counts. With 4 table rows and 2 owned presets, tabs 1 and 2 show
// their names unlocked, tabs 3 and 4 show default names with a lock, and tabs past 4 are hidden.
void UIEntry_AbilityInfo::SetUI_Decks() {
  const int32_t rows = PresetRowCount();
  const int32_t count = static_cast<int32_t>(_presetInfos.Count());
  for (int32_t i = 0; i < MaxDeckCount; ++i) {
    const auto at = static_cast<size_t>(i);
    Arvelin::UIToggle* tab = _decks[at].Get();
    if (!tab) continue;
    if (i >= rows) {
      tab->gameObject()->SetActive(false);
      continue;
    }
    tab->gameObject()->SetActive(true);
    bool bought = false;
    std::string name = family_ability::DefaultPresetName(i + 1);
    // Owned presets are expected under the keys 1 to count without gaps. A gap is logged with both
    // key lists, and its tab then looks like one not yet bought.
    if (i < count) {
      if (const family_ability::PresetPtr* p = _presetInfos.Find(static_cast<int16_t>(i + 1)); p && *p) {
        bought = true;
        if ((*p)->PresetName && !(*p)->PresetName->empty()) name = *(*p)->PresetName;
      } else {
        std::string text = "Origin keys = ";
        if (DataManager* dm = DataManager::inst())
          for (const auto& e : dm->FamilyData().abilityPresetInfos) text += std::to_string(e.key) + ", ";
        text += "presetInfos keys = ";
        for (const auto& e : _presetInfos) text += std::to_string(e.key) + ", ";
        const auto* dm = DataManager::inst();
        MyDebug::LogErrorFormat("!!! Not Find presetInfo({0}) : Count = {1}, {2}",
                                {i + 1, dm ? static_cast<int32_t>(DataManager::inst()->FamilyData().abilityPresetInfos.Count()) : 0, text});
      }
    }
    // Preset names can be typed by the player, so they are escaped before they reach a label that
    // reads rich text.
    if (_deckNames[at]) _deckNames[at]->SetText(EscapeRichText(name));
    if (_deckLocks[at]) _deckLocks[at]->SetActive(!bought);
  }
}

// The select button looks disabled while the shown preset is the active one. OnClick_Select tests
// the same condition itself and answers such a tap with a message.
void UIEntry_AbilityInfo::SetSelectLook() {
  DataManager* dm = DataManager::inst();
  if (_btnSelect) _btnSelect->SetIsDisabledState(dm && _selectedPresetNum == dm->FamilyAbilityPresetNum());
}

// Shows the points still free in the shown preset: 1,300 family points with 45 used gives 1,255.
// Each preset is measured against the full amount, since only its own UsingPoint is taken off.
void UIEntry_AbilityInfo::SetPointText() {
  DataManager* dm = DataManager::inst();
  const family_ability::PresetPtr preset = currentPresetInfo();
  if (!_pointCount || !dm) return;
  const int32_t left = static_cast<int32_t>(dm->FamilyAbilityPoint()) - (preset ? preset->UsingPoint : 0);
  _pointCount->SetText(runtime::Format("{0:N0}", {left}));
}

// Makes a preset the selected one and redraws everything that depends on it. An index with no
// working copy returns before the selection changes, so the old preset stays selected and drawn.
void UIEntry_AbilityInfo::SetUI(int32_t index) {
  if (index == 0 || _presetInfos.Count() == 0 || index > static_cast<int32_t>(_presetInfos.Count())) return;
  const family_ability::PresetPtr* found = _presetInfos.Find(static_cast<int16_t>(index));
  if (!found || !*found) return;
  const family_ability::PresetPtr preset = *found;
  // The selection has to change before the calls below, because the select look and the point text
  // both read _selectedPresetNum.
  _selectedPresetNum = static_cast<int16_t>(index);
  SetSelectLook();
  // The default name is written into the working copy, so the rename popup's check for an
  // unchanged name compares with what the player sees.
  if (!preset->PresetName || preset->PresetName->empty()) preset->PresetName = family_ability::DefaultPresetName(preset->PresetNum);
  if (_deckName) _deckName->SetText(EscapeRichText(*preset->PresetName));
  const int32_t tab = preset->PresetNum - 1;
  if (tab >= 0 && tab < MaxDeckCount && _deckNames[static_cast<size_t>(tab)])
    _deckNames[static_cast<size_t>(tab)]->SetText(EscapeRichText(*preset->PresetName));
  SetPointText();
  // The order of this array decides which column shows which category; OnClick_TotalStatus groups
  // its totals in the same order.
  const eFamilyAbilityCategory rows[] = {eFamilyAbilityCategory::ATTACK, eFamilyAbilityCategory::DEFENSE,
                                         eFamilyAbilityCategory::UTILITY};
  for (size_t i = 0; i < _typeList.size(); ++i)
    if (_typeList[i]) _typeList[i]->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(rows[i])), engine::Any(preset)});
}

// Puts the tab back on the selected preset after a switch was refused or cancelled. It does so
// without notice, so the listener does not start another switch.
void UIEntry_AbilityInfo::RestoreShownTab() {
  const int32_t tab = _selectedPresetNum - 1;
  if (tab >= 0 && tab < MaxDeckCount && _decks[static_cast<size_t>(tab)])
    _decks[static_cast<size_t>(tab)]->SetIsOnWithoutNotify(true);
}

// Switches presets, with the save check of the old one first; SetUI runs as that check's follow-up
// because the save may have to wait for an answer. A tab past the owned count leads to a purchase
// of the next preset in order: with 2 owned, tapping tab 4 offers preset 3.
void UIEntry_AbilityInfo::OnChanged_Deck(int32_t index) {
  if (_presetInfos.Count() == 0) return;
  engine::Ref<UIEntry_AbilityInfo> self(this);
  if (index > static_cast<int32_t>(_presetInfos.Count())) {
    // The preset being left is saved before the purchase, whose adoption
    // would otherwise leave its edits behind.
    CheckFamilyAbilityPresetSave([self, index] {
      if (!self) return;
      self->BuyFamilyAbilityPresetBuy([self, index](bool bought) {
        if (!self) return;
        if (!bought) {
          self->RestoreShownTab();
          return;
        }
        self->CheckFamilyAbilityPresetSave([self, index] {
          if (self) self->SetUI(index);
        });
      });
    });
    return;
  }
  CheckFamilyAbilityPresetSave([self, index] {
    if (self) self->SetUI(index);
  });
}

// True means there is nothing to save. A number past the owned count gives true, and so does a
// preset absent from both maps; one present on a single side gives false.
bool UIEntry_AbilityInfo::ComparePresetInfo(int32_t presetNum) const {
  if (presetNum > static_cast<int32_t>(_presetInfos.Count())) return true;
  const family_ability::PresetPtr* working = _presetInfos.Find(static_cast<int16_t>(presetNum));
  DataManager* dm = DataManager::inst();
  const auto* model = dm ? dm->FamilyData().abilityPresetInfos.Find(static_cast<int16_t>(presetNum)) : nullptr;
  if (!working || !*working || !model || !*model) return working == nullptr && model == nullptr;
  return family_ability::SamePreset(**working, **model);
}

// Runs onFinish at once when the selected preset has no edits, or after a successful save when it
// has. A failed save does not run it, so the step that was waiting is given up. An empty onFinish
// is allowed, as Close uses it.
void UIEntry_AbilityInfo::CheckFamilyAbilityPresetSave(std::function<void()> onFinish) {
  DataManager* dm = DataManager::inst();
  const family_ability::PresetPtr preset = currentPresetInfo();
  if (dm && preset && !ComparePresetInfo(_selectedPresetNum)) {
    // Using exactly the points available is still allowed.
    if (preset->UsingPoint <= dm->FamilyAbilityPoint()) {
      engine::Ref<UIEntry_AbilityInfo> self(this);
      dm->SendPkt_FamilyAbilityPresetSave(preset, [self, onFinish = std::move(onFinish)](eNetResultType result) {
        if (result == eNetResultType::SUCCESS) {
          if (onFinish) onFinish();
          return;
        }
        // The selection stays; so does its tab.
        if (self) self->RestoreShownTab();
      });
      return;
    }
    // Edits that cost more than the family's points are not sent. The error is shown and onFinish
    // still runs, so the caller goes on while the edits stay in the working copy.
    Utils::OpenErrorMsg(eNetResultType::NOT_ENOUGH_FAMILY_ABILITY_POINT);
  }
  if (onFinish) onFinish();
}

// Offers the next preset for sale. onFinish gets true when the table has no further preset to
// sell, and false when the sale cannot be offered. Once the cost popup is open onFinish is not
// called any more; a bought preset comes in through the purchase event handled in Awake.
void UIEntry_AbilityInfo::BuyFamilyAbilityPresetBuy(std::function<void(bool)> onFinish) {
  const int32_t n = static_cast<int32_t>(_presetInfos.Count());
  if (n >= PresetRowCount()) {
    if (onFinish) onFinish(true);
    return;
  }
  DataManager* dm = DataManager::inst();
  // The next preset's number is the owned count plus one, so 2 owned presets read the price in row
  // 3.
  const auto row = detail::Row(TableManager::familyAbilityPresetTable(), static_cast<int64_t>(n + 1));
  if (!dm || !row) {
    if (onFinish) onFinish(false);
    return;
  }
  if (dm->GetCurrencyCount(row->REQUIRE_TYPE) < row->REQUIRE_VALUE) {
    Utils::OpenMsg("ERRMSG_PRESET_NOT_ENOUGH_FESO");
    if (onFinish) onFinish(false);
    return;
  }
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  args->contents = TableManager::GetLocalizeString("UI_FAMILY_ABILITY_BUY_PRESET");
  args->currencies.Add(static_cast<int64_t>(row->REQUIRE_TYPE), row->REQUIRE_VALUE);
  engine::Ref<UIEntry_AbilityInfo> self(this);
  // Declining leaves the selection alone, so only the tapped tab has to be put back.
  args->onClickAction = [self](bool yes) {
    if (!self) return;
    if (!yes) {
      self->RestoreShownTab();
      return;
    }
    DataManager* m = DataManager::inst();
    if (!m) return;
    m->SendPkt_FamilyAbilityPresetBuy([self](eNetResultType result) {
      // A refused purchase puts the shown preset's tab back.
      if (result != eNetResultType::SUCCESS && self) self->RestoreShownTab();
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIEntry_AbilityInfo::OnClick_Rename() {
  engine::Ref<UIEntry_AbilityInfo> self(this);
  // A null preset, or a name equal to the current one, sends nothing.
  const UIPopup_NameSetting::Apply apply = [self](std::string name) {
    UIEntry_AbilityInfo* e = self.Get();
    DataManager* dm = DataManager::inst();
    const family_ability::PresetPtr preset = e ? e->currentPresetInfo() : nullptr;
    if (!preset || !dm || name == preset->PresetName.value_or("")) return;
    // The number is kept for the answer, because another preset may be selected by then. The new
    // name goes to the preset it was sent for, and the large name label changes only if that
    // preset is still shown.
    const int16_t num = preset->PresetNum;
    dm->SendPkt_FamilyAbilityPresetNameChange(num, name, [self, num, name](eNetResultType result) {
      if (result == eNetResultType::INVALID_STRING_LENGTH) {
        MyDebug::LogError("SendPkt_FamilyAbilityPresetNameChange (INVALID_STRING_LENGTH)");
        Utils::OpenMsg("ERRMSG_NAME_UNABLE");
        return;
      }
      UIEntry_AbilityInfo* entry = self.Get();
      if (result != eNetResultType::SUCCESS || !entry) return;
      // Looked up again in the map, since the working copies may have been rebuilt while the
      // request was out.
      const family_ability::PresetPtr* p = entry->_presetInfos.Find(num);
      if (!p || !*p) return;
      (*p)->PresetName = name;
      if (entry->_selectedPresetNum == num && entry->_deckName) entry->_deckName->SetText(EscapeRichText(name));
      if (num >= 1 && num <= MaxDeckCount && entry->_deckNames[static_cast<size_t>(num - 1)])
        entry->_deckNames[static_cast<size_t>(num - 1)]->SetText(EscapeRichText(name));
    });
  };
  UIManager::OpenWindow<UIPopup_NameSetting>(
      engine::AnyList{engine::Any(UIPopup_NameSetting::eType::FamilyAbilityName), engine::Any(apply)});
}

void UIEntry_AbilityInfo::OnClick_Reset() {
  engine::Ref<UIEntry_AbilityInfo> self(this);
  Utils::OpenUIPopup_YesNo(
      [self](bool yes) {
        if (!yes || !self) return;
        // The number is read when the player confirms, so the reset goes to the preset selected at
        // that moment. Nothing is cleared here.
        if (DataManager* dm = DataManager::inst()) dm->SendPkt_FamilyAbilityPresetReset(self->_selectedPresetNum);
      },
      "ERRMSG_FAMILY_ABILITY_DELITE");
}

// Applying the active preset again just shows a message and saves nothing.
void UIEntry_AbilityInfo::OnClick_Select() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (_selectedPresetNum == dm->FamilyAbilityPresetNum()) {
    Utils::OpenMsg("MSG_ALREADY_APPLY_PRESET");
    return;
  }
  // The preset applies as shown: its edits are saved first.
  const int16_t num = _selectedPresetNum;
  // The change request goes out from the save's follow-up, so a failed save leaves the active
  // preset as it was. The number was copied beforehand and does not follow a later selection.
  CheckFamilyAbilityPresetSave([num] {
    if (DataManager* m = DataManager::inst()) m->SendPkt_FamilyAbilityPresetChange(num);
  });
}

// Totals come from the working copy, so unsaved edits are counted. Groups 0, 1 and 2 are attack,
// defense and utility, summed separately.
void UIEntry_AbilityInfo::OnClick_TotalStatus() {
  const family_ability::PresetPtr preset = currentPresetInfo();
  if (!preset) return;
  UIPopup_TotalAbilityDetailInfo::Groups groups;
  groups.Add(0, family_ability::SetSkillAbilityDetailList(preset->AttackList));
  groups.Add(1, family_ability::SetSkillAbilityDetailList(preset->DefenseList));
  groups.Add(2, family_ability::SetSkillAbilityDetailList(preset->UtilityList));
  UIManager::OpenWindow<UIPopup_TotalAbilityDetailInfo>(
      engine::AnyList{engine::Any(UIPopup_TotalAbilityDetailInfo::eType::SkillAbilityDetail),
                      engine::Any(std::make_shared<UIPopup_TotalAbilityDetailInfo::Groups>(std::move(groups)))});
}

// Passes down the first column and its first step to that step's middle icon; a missing link gives
// null.
engine::RectTransform* UIEntry_AbilityInfo::TutorialSlot() const {
  return _typeList[0] ? _typeList[0]->TutorialSlot() : nullptr;
}

// Finds the points area as the label's parent, which holds because BuildAbilityInfoAt moves the
// label under _pointArea.
engine::RectTransform* UIEntry_AbilityInfo::PointAreaRT() const {
  if (!_pointCount) return nullptr;
  engine::Transform* parent = _pointCount->transform()->parent();
  return parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// --- UIPanel_Account_Abillty ------------------------------------------------------------------

void UIPanel_Account_Abillty::DeclareFields(engine::WidgetFields<UIPanel_Account_Abillty>& f) {
  using P = UIPanel_Account_Abillty;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnQuit", &P::_btnQuit);
  f.Field("_txtPanelTitle", &P::_txtPanelTitle);
}

void UIPanel_Account_Abillty::DeclareParts(engine::TemplateParts<UIPanel_Account_Abillty>& p) {
  p.Part("_info", &UIPanel_Account_Abillty::_info);
}

Arvelin::UIButton* UIPanel_Account_Abillty::BtnSelect() const { return _info ? _info->_btnSelect.Get() : nullptr; }

void UIPanel_Account_Abillty::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_Account_Abillty> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnQuit) _btnQuit->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  // This reacts to the same event as the entry does, but needs nothing from the panel, so it
  // captures no Ref; AddTo still ends it with the panel.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_ABILITY_INFO_UPDATE)
                .Subscribe([](const EventManager::Record&) {
                  if (DataManager* dm = DataManager::inst()) dm->RefreshTeamBattlePower(true);
                }),
            this);
}

VORN_OPEN_SHAPE(UIPanel_Account_Abillty, Args<>)
void UIPanel_Account_Abillty::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(args_);
  tutorial::OpenAtOnce(family_ability_panel_types::kTutorialWindow, Types::eTutorialSaveType::FamilyAbility);
}

// Runs the entry's Setup on each showing, so the working copies start again from the stored
// presets.
void UIPanel_Account_Abillty::Show() {
  UIPanel_Active::Show();
  if (_info) _info->Setup(std::nullopt);
}

void UIPanel_Account_Abillty::Close(engine::AnyArgs args_) {
  UIPanel_Active::Close(args_);
  // Last chance to send edits of the shown preset; nothing waits for the result, hence the empty
  // callback.
  if (_info) _info->CheckFamilyAbilityPresetSave({});
  engine::EventSystem::SetSelectedGameObject(nullptr);
  // The tutorial window opened by Open is separate from this panel, so it is closed here by name
  // while a tutorial is up.
  if (UIManager::IsOpenedTutorialUI())
    UIManager::CloseWindow(true, UIManager::ResolveWindowType(family_ability_panel_types::kTutorialWindow, UITutorial::StaticType()),
                           engine::AnyList{});
}

// --- Template ---------------------------------------------------------------------------------

namespace family_ability_panel_template {

using growth_ui::Place;

UIEntry_AbilityStep* BuildStepAt(engine::TemplateContext& t, const std::string& path) {
  auto* step = t.Child(path)->AddComponent<UIEntry_AbilityStep>();
  for (size_t k = 0; k < step->_icon.size(); ++k) {
    auto* icon = t.Widget<UISlot_AbilityIcon>(path + "/_icon/" + std::to_string(k));
    // Three icons side by side at x = -60, 0 and 60, matching the left, middle and right places
    // used in UIEntry_AbilityStep::Setup.
    Place(icon, {-60.0f + 60.0f * static_cast<float>(k), 0}, {50, 50});
    // The icon's button takes the tap.
    if (icon->_btn) Place(icon->_btn.Get(), {0, 0}, {50, 50});
    step->_icon[k] = icon;
  }
  return step;
}

UIEntry_AbilityInfo* BuildAbilityInfoAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  // Kept inactive while it is built. Awake adds listeners to the tabs it finds in _decks, so they
  // have to be there before the entry wakes.
  go->SetActive(false);
  auto* info = t.Widget<UIEntry_AbilityInfo>(path);
  for (size_t row = 0; row < info->_typeList.size(); ++row) {
    const std::string at = path + "/_typeList/" + std::to_string(row);
    auto* list = t.Widget<UIEntry_AbilityInfoTypeList>(at);
    // The columns stand at x = -400, -100 and 200, in the category order that SetUI uses.
    Place(list, {-400.0f + 300.0f * static_cast<float>(row), 0}, {280, 560});
    for (size_t s = 0; s < list->_stepList.size(); ++s) {
      auto* step = BuildStepAt(t, at + "/_stepList/" + std::to_string(s));
      // Steps run downward from the top: y = 210, 140, 70 and so on.
      Place(step, {0, 210.0f - 70.0f * static_cast<float>(s)}, {200, 60});
      list->_stepList[s] = step;
    }
    info->_typeList[row] = list;
  }
  // The tabs are one group: one on at a time.
  BuildTabSet(*t.Child(path + "/_decks"), info->_decks, std::nullopt);
  for (size_t i = 0; i < info->_decks.size(); ++i) {
    Arvelin::UIToggle* tab = info->_decks[i].Get();
    Place(tab, {-420.0f + 110.0f * static_cast<float>(i), 300}, {100, 40});
    info->_deckNames[i] = t.Widget<Arvelin::UITextTMP>(path + "/_decks/" + std::to_string(i) + "/_deckName");
    // The name lies over the tab, so it must not catch the tap meant for the toggle.
    info->_deckNames[i]->SetRaycastTarget(false);
    info->_deckLocks[i] = t.Child(path + "/_decks/" + std::to_string(i) + "/_deckLock");
    // What the tab holds (its mark, name and lock) lies on the tab itself,
    // not past its edges over the buttons above it.
    for (int k = 0; k < tab->transform()->childCount(); ++k)
      PlaceInParent(tab->transform()->GetChild(k), {0.0f, 0.0f}, {100.0f, 40.0f});
  }
  // Counts the buttons placed so far, giving x = -200, -100, 0, 100 and 200 in list order.
  int b = 0;
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           info->_btnRename.Get(), info->_btnTotalStatus.Get(), info->_btnReset.Get(), info->_btnSave.Get(),
           info->_btnSelect.Get()})
    Place(c, {-200.0f + 100.0f * static_cast<float>(b++), -320}, {90, 40});
  // The points label sits in its own area, which the tutorial points at.
  engine::GameObject* area = t.Child(path + "/_pointArea");
  engine::EnsureRectTransform(area);
  // With false the label keeps its local placement, now measured from the area instead of its old
  // parent.
  info->_pointCount->transform()->SetParent(area->transform(), false);
  // Turned on last, once the columns, tabs, names, locks and points area are in place.
  go->SetActive(true);
  return info;
}

}  // namespace family_ability_panel_template

void RegisterAccountAbillityTemplates() {
  using namespace family_ability_panel_template;
  RegisterWindowTemplate<UIPanel_Account_Abillty>([](engine::TemplateContext& t, UIPanel_Account_Abillty& p) {
    // The part is built before the panel's own buttons are placed; _info then serves BtnSelect,
    // Show and Close.
    p._info = BuildAbilityInfoAt(t, "_info");
    int b = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnBack.Get(), p._btnQuit.Get()})
      Place(c, {-560.0f + 100.0f * static_cast<float>(b++), 340}, {90, 30});
    // The title at the top, clear of the rows, and it shows only.
    if (p._txtPanelTitle) {
      Place(p._txtPanelTitle.Get(), {0, 330}, {400, 40});
      LetTapsThroughMarks(p._txtPanelTitle->transform());
    }
  });
}

}  // namespace VORN
