/*
 * Shows a hero's two stances as columns of skill buttons beside a switcher that holds a stance
 * panel and a skill panel. Setup picks the hero, opens the stance panel and fills the columns
 * through SetColumns and SetSlot. A tap on a button runs the callback SetSlot gave it, which
 * remembers the skill and opens the skill panel. A SKILL_UPDATE event for the same hero refills
 * the buttons and shows the remembered skill again. The template registration at the end creates
 * the panels and buttons these steps rely on.
 */
#include "ui/screens/character/growth/UIEntry_CharacterSkillInfo.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/character/growth/GrowthWidgets.h"

namespace VORN {

namespace growth_compact_types {
VORN_REGISTER_TYPE(UISlot_SkillButton)
VORN_REGISTER_TYPE(UIEntry_CharacterSkillInfo)
}  // namespace growth_compact_types

// --- Skill button --------------------------------------------------------------------

void UISlot_SkillButton::DeclareFields(engine::WidgetFields<UISlot_SkillButton>& f) {
  f.Field("_imgSkillIcon", &UISlot_SkillButton::_imgSkillIcon);
  f.Field("_txtLevel", &UISlot_SkillButton::_txtLevel);
}

// The listener is added once and reads the callback and skill at tap time, so repeated Setup calls
// change what a tap does without adding listeners.
void UISlot_SkillButton::Awake() {
  Arvelin::UISlot::Awake();
  _btnSkill = GetComponent<Arvelin::UIButton>();
  engine::Ref<UISlot_SkillButton> self(this);
  if (_btnSkill)
    _btnSkill->onClick().AddListener([self] {
      if (self && self->_onClickSkill) self->_onClickSkill(self->_setupArgs.skillData);
    });
}

void UISlot_SkillButton::OnDestroy() {
  _onClickSkill = nullptr;
  _setupArgs = {};
  // Stops a pending icon load so it does not go on for a destroyed slot.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_SkillButton::Setup(const engine::AnyArgs& args_) {
  // Emptied first, so a call without arguments finds no skill and hides the slot instead of
  // keeping the earlier one.
  _setupArgs = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_setupArgs);
  if (!_setupArgs.skillData) {
    gameObject()->SetActive(false);
    return;
  }
  // A slot is reused for other skills; a load still running for the earlier one could otherwise
  // put its icon over the new one.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UISlot_SkillButton> self(this);
  _iconLoad = UIManagerSprites::LoadSkillIcon(_setupArgs.skillData->TableIndex(), [self](engine::Sprite* s) {
    if (!self || !self->_imgSkillIcon) return;
    self->_iconLoad.reset();
    self->_imgSkillIcon->SetSprite(s);
  });
  if (_txtLevel) _txtLevel->SetText("LV." + std::to_string(_setupArgs.skillData->Level()));
  _onClickSkill = _setupArgs.onClickSkill;
}

// --- Compact view -------------------------------------------------------------------------

void UIEntry_CharacterSkillInfo::DeclareFields(engine::WidgetFields<UIEntry_CharacterSkillInfo>& f) {
  using E = UIEntry_CharacterSkillInfo;
  f.Field("_stance01/_imgStanceIcon01", &E::_imgStanceIcon01);
  f.Field("_stance02/_imgStanceIcon02", &E::_imgStanceIcon02);
}

void UIEntry_CharacterSkillInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterSkillInfo> self(this);
  _skillUpdate = EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE)
                     .Subscribe([self](const std::shared_ptr<cSkillDataEvent>& e) {
                       if (!self || !e || !self->gameObject()->activeInHierarchy() || !self->_charInfo ||
                           e->_charUid != self->_charInfo->Uid())
                         return;
                       // Levels may have changed but the stances have not, so the icons are not
                       // loaded again.
                       self->SetColumns(false);
                       if (const auto skill = self->_charInfo->GetSkillData(self->_curSelectSkillIndex))
                         self->ShowSkillPanel(skill);
                     });
}

void UIEntry_CharacterSkillInfo::OnDestroy() {
  _skillUpdate.Dispose();
  _charInfo = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Takes either hero data or, as second argument, a bare hero index for a hero without data; the
// data wins when both are given. Without a table row the panels and buttons stay as they were.
void UIEntry_CharacterSkillInfo::Setup(const engine::AnyArgs& args_) {
  _curSelectSkillIndex = 0;
  _charInfo = nullptr;
  _charIndex = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_charInfo);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_charIndex);
  const auto row = _charInfo ? _charInfo->CharacterBasicTableRecord()
                             : detail::Row(TableManager::characterBasicTable(), _charIndex);
  if (!row) return;
  if (_entrySwicher) {
    _entrySwicher->SetActiveEntry(STANCE_PANEL_INDEX, std::nullopt);
    // The first value differs in type between the two cases: the hero's stance data, or a list of
    // the two stance indices from the table. The receiving panel has to accept both.
    engine::Any stances = _charInfo ? engine::Any(_charInfo->StanceDatas())
                                    : engine::Any(std::vector<int64_t>{row->STANCE_INDEX01, row->STANCE_INDEX02});
    _entrySwicher->Setup(engine::AnyList{std::move(stances), engine::Any()});
  }
  SetColumns(true);
}

// Fills both columns from the hero's row. With `withIcons` it also loads the stance icons and
// hides slots that have no skill; without it, those icons and slots are left untouched.
void UIEntry_CharacterSkillInfo::SetColumns(bool withIcons) {
  const auto row = _charInfo ? _charInfo->CharacterBasicTableRecord()
                             : detail::Row(TableManager::characterBasicTable(), _charIndex);
  if (!row) return;
  const std::array<std::pair<int64_t, std::pair<Arvelin::UIImage*, decltype(_skillSlots01)*>>, 2> columns = {
      std::pair{row->STANCE_INDEX01, std::pair{_imgStanceIcon01.Get(), &_skillSlots01}},
      std::pair{row->STANCE_INDEX02, std::pair{_imgStanceIcon02.Get(), &_skillSlots02}}};
  for (const auto& [stance, widgets] : columns) {
    const auto skills = TableManager::Stance::GetStanceSkillIndexs(stance);
    Arvelin::UIImage* icon = widgets.first;
    if (withIcons && icon) {
      // The icon's parent is switched rather than the icon, so whatever else sits under that
      // parent goes with it. For a set stance the parent is activated only once the sprite
      // arrives.
      engine::GameObject* parent = icon->transform()->parent() ? icon->transform()->parent()->gameObject() : icon->gameObject();
      if (stance == 0) {
        parent->SetActive(false);
      } else {
        engine::Ref<Arvelin::UIImage> target(icon);
        UIManagerSprites::LoadStanceIcon(stance, [target](engine::Sprite* s) {
          if (!target) return;
          if (engine::Transform* p = target->transform()->parent()) p->gameObject()->SetActive(true);
          target->SetSprite(s);
        });
      }
    }
    auto& slots = *widgets.second;
    for (size_t j = 0; j < slots.size(); ++j) {
      // A stance with three skills fills slots 0 to 2 and leaves the later ones unset; stance 0
      // leaves the whole column unset.
      const bool set = stance != 0 && j < skills.size();
      if (set) {
        SetSlot(slots[j].Get(), skills[j]);
      } else if (withIcons && slots[j]) {
        slots[j]->gameObject()->SetActive(false);
      }
    }
  }
}

void UIEntry_CharacterSkillInfo::SetSlot(UISlot_SkillButton* slot, int64_t skillIndex) {
  if (!slot) return;
  if (skillIndex < 1) {
    slot->gameObject()->SetActive(false);
    return;
  }
  slot->gameObject()->SetActive(true);
  std::shared_ptr<cSkillData> skill = _charInfo ? _charInfo->GetSkillData(skillIndex) : nullptr;
  // A skill the hero has no data for still gets a button, backed by new data made from its index
  // and 1.
  if (!skill) skill = std::make_shared<cSkillData>(skillIndex, int16_t{1});
  engine::Ref<UIEntry_CharacterSkillInfo> self(this);
  UISlot_SkillButton::cSkillButtonSlotSetupArgs args;
  args.skillData = skill;
  args.onClickSkill = [self, skillIndex](std::shared_ptr<cSkillData> tapped) {
    if (!self) return;
    // Remembered before the panel opens, so the next SKILL_UPDATE knows which skill to show again.
    self->_curSelectSkillIndex = skillIndex;
    self->ShowSkillPanel(tapped);
  };
  slot->Setup(engine::AnyList{engine::Any(std::move(args))});
}

void UIEntry_CharacterSkillInfo::ShowSkillPanel(const std::shared_ptr<cSkillData>& skill) {
  if (!skill || !_entrySwicher) return;
  _entrySwicher->SetActiveEntry(SKILL_PANEL_INDEX, engine::AnyList{engine::Any(skill->TableIndex()), engine::Any(skill->Level())});
}

void RegisterCharacterSkillInfoTemplates() {
  // The slot's Awake looks for the button on its own game object, so the template has to put one
  // on the root.
  engine::Templates::RegisterDefault<UISlot_SkillButton>(
      [](engine::TemplateContext& t) { t.root().AddComponent<Arvelin::UIButton>(); });
  engine::Templates::RegisterDefault<UIEntry_CharacterSkillInfo>({}, [](engine::TemplateContext& t, UIEntry_CharacterSkillInfo& e) {
    auto* switcher = t.Child("_entrySwicher")->AddComponent<UIEntry_Switcher>();
    for (const char* panel : {"UIEntry_StanceInfoBase", "UIEntry_SkillInfoBase"}) {
      auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(panel));
      engine::GameObject* copy = original ? engine::GameObject::Instantiate(original, switcher->transform()) : nullptr;
      // The panel constants select by position in this list, so the stance panel must come first
      // in this loop's order. A null is pushed for a panel that fails to load, which keeps the
      // other one in its place.
      switcher->_entrys.push_back(copy ? copy->GetComponent<Arvelin::UIEntry>() : nullptr);
    }
    e._entrySwicher = switcher;
    auto* button = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_SkillButton"));
    for (int column = 0; column < 2; ++column) {
      auto& slots = column == 0 ? e._skillSlots01 : e._skillSlots02;
      engine::GameObject* parent = t.Child(column == 0 ? "_skillSlots01" : "_skillSlots02");
      // Without the button asset the slots stay empty, which SetColumns and SetSlot tolerate.
      for (size_t j = 0; button && j < slots.size(); ++j) {
        engine::GameObject* copy = engine::GameObject::Instantiate(button, parent->transform());
        copy->SetName(std::to_string(j));
        // Buttons are 100 wide and 110 apart, leaving a gap of 10: slot 0 sits at x = -300 and
        // slot 2 at -80. The two rows are 150 apart, so they do not overlap.
        growth_ui::Place(copy->GetComponent<Arvelin::UIButton>(),
                         {-300.0f + 110.0f * static_cast<float>(j), column == 0 ? 100.0f : -50.0f}, {100.0f, 100.0f});
        slots[j] = copy->GetComponent<UISlot_SkillButton>();
      }
    }
  });
}

}  // namespace VORN
