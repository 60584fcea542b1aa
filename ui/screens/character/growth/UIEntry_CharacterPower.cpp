/*
 * Shows one hero's battle power and name, and hides itself when it is given no hero. Setup stores
 * the hero and calls Refresh; an equipment update event calls Refresh again for the stored hero.
 */
#include "ui/screens/character/growth/UIEntry_CharacterPower.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"

namespace VORN {

namespace growth_power_entry_types {
VORN_REGISTER_TYPE(UIEntry_CharacterPower)
}  // namespace growth_power_entry_types

void UIEntry_CharacterPower::DeclareFields(engine::WidgetFields<UIEntry_CharacterPower>& f) {
  f.Field("_txtPower", &UIEntry_CharacterPower::_txtPower);
  f.Field("_txtName", &UIEntry_CharacterPower::_txtName);
}

void UIEntry_CharacterPower::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterPower> self(this);
  // The subscription is tied to this component, and the callback checks its own reference before
  // using it.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE)
                .Subscribe([self](const EventManager::Record&) {
                  UIEntry_CharacterPower* entry = self.Get();
                  // An inactive or disabled entry ignores the event and keeps its old text until a
                  // later Setup or event refreshes it.
                  if (entry && entry->gameObject()->activeInHierarchy() && entry->enabled()) entry->Refresh();
                }),
            this);
}

void UIEntry_CharacterPower::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _currentCharacterData = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  Refresh();
}

void UIEntry_CharacterPower::Refresh() {
  if (!_currentCharacterData) {
    Hide();
    return;
  }
  Show();
  // Asked for once per refresh, because the call also records the previous power on the hero.
  if (_txtPower) _txtPower->SetText(std::to_string(_currentCharacterData->GetBattlePower(0)));
  std::shared_ptr<tbl::cCharacterBasicTable_Record> row;
  const auto* heroes = TableManager::characterBasicTable();
  const bool found = heroes && heroes->TryGetRecord(tbl::cCharacterBasicTable_Key(_currentCharacterData->TableIndex()), row) && row;
  // A missing row clears the name, so the last hero's name does not remain.
  if (_txtName) _txtName->SetText(found ? TableManager::GetLocalizeString(row->CHARACTER_NAME_STRKEY) : std::string());
}

}  // namespace VORN
