/*
 * Translates between a hero filter option and a set of toggles. Open keeps the caller's arguments
 * and SetToggles shows their option; GetFilterOption reads the toggles back into a new option,
 * which OnClickBtn_Apply passes to the caller's function. The kind toggles also have change
 * handlers that write to the caller's option and keep the "none" toggle and the three kinds
 * exclusive. These handlers run during SetToggles too, so the order of its steps matters.
 */
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"

namespace VORN {

namespace hero_filter_types {
VORN_REGISTER_TYPE(UIPopup_CharacterListFilter)
}  // namespace hero_filter_types

namespace {

using Toggle = engine::Ref<Arvelin::UIToggle>;

// A toggle that is missing from the layout reads as off, and Set below skips it, so neither
// direction needs its own null checks.
bool On(const Toggle& t) { return t && t->isOn(); }
void Set(const Toggle& t, bool on) {
  if (t) t->SetIsOn(on);
}

}  // namespace

void UIPopup_CharacterListFilter::DeclareFields(engine::WidgetFields<UIPopup_CharacterListFilter>& f) {
  using P = UIPopup_CharacterListFilter;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnApply", &P::_btnApply);
  f.Field("_tfAreaOwnCharacter", &P::_tfAreaOwnCharacter);
  // Both ownership toggles sit under the area, so hiding the area in SetToggles hides them
  // together. They keep their values and are still read by GetFilterOption.
  f.Field("_tfAreaOwnCharacter/_tglOwnCharacter", &P::_tglOwnCharacter);
  f.Field("_tfAreaOwnCharacter/_tglNotOwnCharacter", &P::_tglNotOwnCharacter);
  f.Field("_tglClassificationNormal", &P::_tglClassificationNormal);
  f.Field("_tglClassificationRecurit", &P::_tglClassificationRecurit);
  f.Field("_tglClassificationCollect", &P::_tglClassificationCollect);
  f.Field("_tglClassificationNone", &P::_tglClassificationNone);
  f.Field("_tglJobFighter", &P::_tglJobFighter);
  f.Field("_tglJobWizard", &P::_tglJobWizard);
  f.Field("_tglJobScout", &P::_tglJobScout);
  f.Field("_tglJobMusketeer", &P::_tglJobMusketeer);
  f.Field("_tglJobWarlock", &P::_tglJobWarlock);
  f.Field("_tglLevelAscending", &P::_tglLevelAscending);
  f.Field("_tglLevelDescending", &P::_tglLevelDescending);
  f.Field("_tglBattlePowerAscending", &P::_tglBattlePowerAscending);
  f.Field("_tglBattlePowerDescending", &P::_tglBattlePowerDescending);
}

void UIPopup_CharacterListFilter::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CharacterListFilter> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnReset)
    _btnReset->onClick().AddListener([self] {
      if (self) self->ResetToggles();
    });
  if (_btnApply)
    _btnApply->onClick().AddListener([self] {
      if (self) self->OnClickBtn_Apply();
    });
  const std::pair<Toggle*, eNetCharacterType> kinds[] = {{&_tglClassificationNormal, eNetCharacterType::NORMAL},
                                                         {&_tglClassificationRecurit, eNetCharacterType::RECRUIT},
                                                         {&_tglClassificationCollect, eNetCharacterType::COLLECT}};
  // Just the kind toggles and the "none" toggle get handlers; ownership, job and sort toggles are
  // read when Apply is tapped. The kind is copied into each listener because the array ends with
  // Awake.
  for (const auto& [toggle, kind] : kinds)
    if (*toggle)
      (*toggle)->onValueChanged().AddListener([self, kind = kind](bool on) {
        if (self) self->OnKindToggle(kind, on);
      });
  if (_tglClassificationNone)
    _tglClassificationNone->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnNoKindToggle(on);
    });
}

VORN_OPEN_SHAPE(UIPopup_CharacterListFilter, Opt<std::shared_ptr<cCharacterListFilterPopupSetupArgs>>)
void UIPopup_CharacterListFilter::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  // Stored before SetToggles, whose handlers write through _args; set later, those writes would go
  // to the option of the previous opening.
  _args = Extensions::ParseParameter<std::shared_ptr<cCharacterListFilterPopupSetupArgs>>(args_, index, nullptr);
  // Without an option the toggles stay as they were left.
  if (_args && _args->filterOption) SetToggles(*_args->filterOption);
}

void UIPopup_CharacterListFilter::SetToggles(const cFilterOption& option) {
  if (_tfAreaOwnCharacter) _tfAreaOwnCharacter->gameObject()->SetActive(option.useOwnCharacterTab);
  Set(_tglOwnCharacter, option.includeOwnedCharacters);
  Set(_tglNotOwnCharacter, option.includeUnOwnedCharacters);
  // Each toggle set to a new value runs its handler, as a tap would.
  const bool noKind = option.Kind(eNetCharacterType::NONE);
  // Comes before the kinds, since turning it on clears them. From an option with both NONE and
  // NORMAL set, the handler drops NORMAL and only "none" remains on.
  Set(_tglClassificationNone, noKind);
  // Asks the toggle rather than noKind: if the layout has no "none" toggle, the kinds are still
  // shown. With it on they are skipped, because switching one on would turn "none" off again.
  if (!On(_tglClassificationNone)) {
    Set(_tglClassificationNormal, option.Kind(eNetCharacterType::NORMAL));
    Set(_tglClassificationRecurit, option.Kind(eNetCharacterType::RECRUIT));
    Set(_tglClassificationCollect, option.Kind(eNetCharacterType::COLLECT));
  }
  Set(_tglJobFighter, option.Job(eJobType::FIGHTER));
  Set(_tglJobWizard, option.Job(eJobType::WIZARD));
  Set(_tglJobScout, option.Job(eJobType::SCOUT));
  Set(_tglJobMusketeer, option.Job(eJobType::MUSKETEER));
  Set(_tglJobWarlock, option.Job(eJobType::WARLOCK));
  // All four go off first, or the order of an earlier opening would stay on beside the new one. If
  // the option asks for both orders, level wins.
  for (const Toggle* t : {&_tglLevelAscending, &_tglLevelDescending, &_tglBattlePowerAscending, &_tglBattlePowerDescending})
    Set(*t, false);
  if (option.levelOrder) {
    Set(option.ascending ? _tglLevelAscending : _tglLevelDescending, true);
  } else if (option.battlePowerOrder) {
    Set(option.ascending ? _tglBattlePowerAscending : _tglBattlePowerDescending, true);
  }
}

void UIPopup_CharacterListFilter::OnKindToggle(eNetCharacterType kind, bool on) {
  if (_args && _args->filterOption) _args->filterOption->classificationFilterOptions.Set(kind, on);
  // Turning "none" off runs OnNoKindToggle(false), which also clears NONE in the option.
  if (On(_tglClassificationNone)) Set(_tglClassificationNone, false);
}

void UIPopup_CharacterListFilter::OnNoKindToggle(bool on) {
  cFilterOption* option = _args ? _args->filterOption.get() : nullptr;
  if (on) {
    // Silent on purpose of the rule below: a notifying change would run OnKindToggle, which sees
    // "none" on and switches it off again. As the handlers are skipped, the option's three kinds
    // are cleared by hand.
    for (const Toggle* t : {&_tglClassificationNormal, &_tglClassificationRecurit, &_tglClassificationCollect})
      if (*t) (*t)->SetIsOnWithoutNotify(false);
    if (option)
      for (eNetCharacterType kind : {eNetCharacterType::NORMAL, eNetCharacterType::RECRUIT, eNetCharacterType::COLLECT})
        option->classificationFilterOptions.Set(kind, false);
  }
  if (option) option->classificationFilterOptions.Set(eNetCharacterType::NONE, on);
}

void UIPopup_CharacterListFilter::ResetToggles() {
  cFilterOption fresh;
  // Carried over so that a reset does not show or hide the ownership area against the caller's
  // choice.
  if (_args && _args->filterOption) fresh.useOwnCharacterTab = _args->filterOption->useOwnCharacterTab;
  fresh.ResetOptionValue();
  // The toggles are read from fresh, but the handlers write to the caller's option, so reset kinds
  // reach it at once while the rest waits for Apply.
  SetToggles(fresh);
}

std::shared_ptr<cFilterOption> UIPopup_CharacterListFilter::GetFilterOption() const {
  auto option = std::make_shared<cFilterOption>();
  option->includeOwnedCharacters = On(_tglOwnCharacter);
  option->includeUnOwnedCharacters = On(_tglNotOwnCharacter);
  // Two toggles per order fold into one order flag and a shared direction. With only battle power
  // descending on, levelOrder is false, battlePowerOrder true and ascending false.
  option->levelOrder = On(_tglLevelAscending) || On(_tglLevelDescending);
  option->battlePowerOrder = On(_tglBattlePowerAscending) || On(_tglBattlePowerDescending);
  option->ascending = On(_tglLevelAscending) || On(_tglBattlePowerAscending);
  auto& kinds = option->classificationFilterOptions;
  kinds.Set(eNetCharacterType::NORMAL, On(_tglClassificationNormal));
  kinds.Set(eNetCharacterType::RECRUIT, On(_tglClassificationRecurit));
  kinds.Set(eNetCharacterType::COLLECT, On(_tglClassificationCollect));
  kinds.Set(eNetCharacterType::NONE, On(_tglClassificationNone));
  auto& jobs = option->jobFilterOptions;
  jobs.Set(eJobType::FIGHTER, On(_tglJobFighter));
  jobs.Set(eJobType::WIZARD, On(_tglJobWizard));
  jobs.Set(eJobType::SCOUT, On(_tglJobScout));
  jobs.Set(eJobType::MUSKETEER, On(_tglJobMusketeer));
  jobs.Set(eJobType::WARLOCK, On(_tglJobWarlock));
  return option;
}

void UIPopup_CharacterListFilter::OnClickBtn_Apply() {
  // Without a function to call, the tap does nothing and the popup stays open.
  if (!_args || !_args->filterFunc) return;
  auto option = GetFilterOption();
  if (_args->filterOption) {
    // No toggle stands for these two values, so GetFilterOption cannot know them and they are
    // copied from the caller's option.
    option->useOwnCharacterTab = _args->filterOption->useOwnCharacterTab;
    option->IsEquipCharacterSorting = _args->filterOption->IsEquipCharacterSorting;
  }
  // The local copy keeps the function alive during the call, even if the caller's code leads to
  // _args being replaced.
  auto apply = _args->filterFunc;
  apply(option);
  Back(std::nullopt);
}

}  // namespace VORN
