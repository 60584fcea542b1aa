/*
 * Runs one picker in two modes, heroes or pets, chosen by the first argument of Open. Open wipes
 * the last session's choice and callbacks, shows the parts of its mode and fills its list. A click
 * in a list changes only the held choice (_charData or _petData) and the preview card;
 * OnClickApply passes the choice to the opener's callback and closes the window. Pet indexes pass
 * through a grade filter before ShowPetCells turns them into rows, and the filter option lives in
 * the pet model, so the next opening starts from its grade mask.
 */
#include "ui/screens/character/team/UIPopup_TeamSelect.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/TeamPetList.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"

namespace VORN {

namespace team_select_types {
VORN_REGISTER_TYPE(UIPopup_TeamSelect)
}  // namespace team_select_types

namespace {

// The top window is this popup.
void CloseTop() { Arvelin::BaseUIManager::CloseWindow<UIPopup_TeamSelect>(false); }

// Null while there is no DataManager, so each caller tests the result before use.
cPetData* PickerPets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

}  // namespace

void UIPopup_TeamSelect::DeclareFields(engine::WidgetFields<UIPopup_TeamSelect>& f) {
  using P = UIPopup_TeamSelect;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnApply", &P::_btnApply);
  f.Field("_btnCharacterFilter", &P::_btnCharacterFilter);
  f.Field("_btnPetFilter", &P::_btnPetFilter);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_txtEmptyPawn", &P::_txtEmptyPawn);
  f.Field("_txtPetCount", &P::_txtPetCount);
  f.Field("_tfCharacterGroup", &P::_tfCharacterGroup);
  f.Field("_tfPetGroup", &P::_tfPetGroup);
  // The list sits under the pet group, so hiding _tfPetGroup in hero mode hides it too.
  LoopListField(f, "_tfPetGroup/_petList", &P::_petList,
                {.cell = "UISlot_PetIcon", .size = {400.0f, 600.0f}, .spacing = 10.0f});
}

void UIPopup_TeamSelect::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_TeamSelect> self(this);
  // Neither button runs a callback, so the opener's slot keeps what it had.
  for (const auto* close : {&_btnClose, &_btnCancel})
    if (*close) (*close)->onClick().AddListener([] { CloseTop(); });
  if (_btnApply)
    _btnApply->onClick().AddListener([self] {
      if (self) self->OnClickApply();
    });
  if (_btnPetFilter)
    _btnPetFilter->onClick().AddListener([self] {
      if (self) self->OpenPetFilter();
    });
}

VORN_OPEN_SHAPE(UIPopup_TeamSelect,
                OneOf<Args<Opt<ePawnType>>, Args<ePawnType, Hero, Opt<std::function<void(Hero)>>, Opt<Either<eOpenDeckType, int64_t>>>, Args<ePawnType, Pet, Opt<std::function<void(Pet)>>>>)
void UIPopup_TeamSelect::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _pawnType = Extensions::ParameterAt<ePawnType>(args_, 0);
  // Cleared before the new arguments are read, so that a reopened popup can't call the previous
  // opener's callback or hand over its choice.
  _applyCharacter = {};
  _applyPet = {};
  _charData.reset();
  _petData.reset();
  const bool hero = _pawnType == ePawnType::PLAYER;
  const bool pet = _pawnType == ePawnType::PET;
  // The two groups exclude each other. A pawn type that is neither PLAYER nor PET shows neither,
  // and Open fills nothing.
  ui::Show(_tfCharacterGroup.Get(), hero);
  ui::Show(_btnCharacterFilter.Get(), hero);
  ui::Show(_tfPetGroup.Get(), pet);
  ui::Show(_btnPetFilter.Get(), pet);
  ui::Show(_slotCharacter.Get(), false);
  ui::Show(_slotPet.Get(), false);
  if (hero) {
    _charData = Extensions::ParameterAt<Hero>(args_, 1);
    _applyCharacter = Extensions::ParameterAt<std::function<void(Hero)>>(args_, 2);
    if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString("UI_TEAM_REGISTRATION_TITLE"));
    if (_txtEmptyPawn) _txtEmptyPawn->SetText(TableManager::GetLocalizeString("UI_TEAMSETTING_HERO_SELECT"));
    if (_charData && _slotCharacter) {
      ui::Show(_slotCharacter.Get(), true);
      // A list of one item: the card's Setup reads callbacks only from a longer list, so the
      // preview gets the hero alone.
      _slotCharacter->Setup(engine::AnyList{engine::Any(_charData)});
    }
    using Kind = UISlot_CharacterItem::TYPE;
    Kind kind = Kind::Have;
    int64_t limit = 0;
    // The type of the fourth argument picks the list's kind. GVG gives GuildBattle with limit 0,
    // and an int64 such as 7 gives Daily with limit 7. Without a fourth argument the kind stays
    // Have.
    if (args_ && args_->size() > 3) {
      eOpenDeckType mode{};
      if ((*args_)[3].TryGet(mode) && mode == eOpenDeckType::GVG) {
        kind = Kind::GuildBattle;
      } else if ((*args_)[3].TryGet(limit)) {
        kind = Kind::Daily;
      }
    }
    if (auto* list = _characterList.Get()) {
      list->SetSelectedChar(_charData);
      engine::Ref<UIPopup_TeamSelect> self(this);
      UICharaterList_Vertical::OnClick click = [self](Hero h) {
        if (self) self->OnHeroClicked(std::move(h));
      };
      list->Setup(engine::AnyList{kind, click, false, limit, true});
    }
  } else if (pet) {
    _petData = Extensions::ParameterAt<Pet>(args_, 1);
    _applyPet = Extensions::ParameterAt<std::function<void(Pet)>>(args_, 2);
    if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString("UI_PET_REGISTRATION_TITLE"));
    if (_txtEmptyPawn) _txtEmptyPawn->SetText(TableManager::GetLocalizeString("UI_TEAMSETTING_PET_SELECT"));
    cPetData* pets = PickerPets();
    // Owned pets over viewable ones: 12 owned out of 40 reads "12/40". Without a pet model the
    // first number is 0.
    if (_txtPetCount)
      _txtPetCount->SetText(runtime::Format(
          "{0}/{1}", {pets ? static_cast<int32_t>(pets->HavePetDatas().Count()) : 0, team::ViewablePetCount()}));
    if (_petData && _slotPet) {
      ui::Show(_slotPet.Get(), true);
      _slotPet->Setup(engine::AnyList{engine::Any(_petData)});
    }
    engine::Ref<UIPopup_TeamSelect> self(this);
    // Must be set before ShowPetCells below, which gives it to each row as the row is built.
    _slotAction = [self](int32_t cell, int64_t petIdx) {
      if (self) self->OnClickPetSlot(cell, petIdx);
    };
    // The first list: the owned pets as the model holds them, unsorted.
    std::vector<int64_t> owned = team::OwnedPets();
    // Only the grade part of the stored option applies on opening. The have-state part and the
    // sort come in when UpdateFilterOption runs.
    ShowPetIconList(pets ? pets->TeamSettingOption().gradeType : eGradeFilterType::ALL, owned);
    ShowPetCells(owned, false);
  }
}

std::vector<int64_t>& UIPopup_TeamSelect::ShowPetIconList(eGradeFilterType mask, std::vector<int64_t>& list) {
  const auto bits = static_cast<int32_t>(mask);
  std::erase_if(list, [bits](int64_t petIdx) {
    // With mask 6 (bits 2 and 4), a pet of bit 2 gives 2 & ~6 = 0 and stays, while one of bit 8
    // gives 8 and goes. A grade bit of 0 can't leave anything over, so such a pet stays under
    // every mask.
    return (team::PetGradeBit(petIdx) & ~bits) != 0;
  });
  return list;
}

// Each key counts only when the ones before it tie. For two owned pets, grade 2 with index 9 comes
// before grade 3 with index 5, because the index is not reached. The result is 0 only for equal
// indexes, so the order doesn't depend on how the list came in.
int UIPopup_TeamSelect::PetIconCompare(int64_t x, int64_t y) {
  const bool ownX = team::OwnsPet(x), ownY = team::OwnsPet(y);
  if (ownX != ownY) return ownX ? -1 : 1;
  const int32_t gradeX = team::PetGrade(x), gradeY = team::PetGrade(y);
  if (gradeX != gradeY) return gradeX < gradeY ? -1 : 1;
  return x < y ? -1 : x > y ? 1 : 0;
}

// Builds one row per pet in the given order. The selection mark goes to the model's equipped pet,
// and its row number is kept in _curSlotPetIdx so that a later click knows which cell to unmark.
void UIPopup_TeamSelect::ShowPetCells(const std::vector<int64_t>& pets, bool markNew) {
  cPetData* model = PickerPets();
  const int64_t equipped = model ? model->EquipPetIdx() : 0;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(pets.size());
  for (size_t i = 0; i < pets.size(); ++i) {
    auto params = std::make_shared<cUISlot_PetDataParams>();
    params->petIdx = pets[i];
    params->isSelect = pets[i] == equipped;
    // The new mark needs both the caller's wish and a model: the first list in Open passes false,
    // a filtered one true.
    params->isNewPet = markNew && model &&
                       std::find(model->NewPetIdxs().begin(), model->NewPetIdxs().end(), pets[i]) != model->NewPetIdxs().end();
    params->slotIdx = static_cast<int32_t>(i);
    params->onClickFunc = _slotAction;
    if (params->isSelect) _curSlotPetIdx = static_cast<int32_t>(i);
    rows.push_back(UILoopScrollRect::Row{engine::Any(params)});
  }
  if (_petList) _petList->InitItemSetupArguments(rows, 0);
}

void UIPopup_TeamSelect::SetupPetIconScroll(cPetData::sFilterOption option) {
  constexpr auto kEither = static_cast<int32_t>(eHaveStateFilterType::HAVE) | static_cast<int32_t>(eHaveStateFilterType::NOTHAVE);
  // With neither the HAVE nor the NOTHAVE bit set no pet can match, so the list is emptied without
  // asking for pets.
  if ((static_cast<int32_t>(option.haveStateType) & kEither) == 0) {
    if (_petList) _petList->Clear();
    return;
  }
  std::vector<int64_t> pets = team::PetsOfHaveState(option.haveStateType);
  ShowPetIconList(option.gradeType, pets);
  // stable_sort needs a strict "less", so only a negative result counts; returning true for equal
  // pets would break its contract.
  std::stable_sort(pets.begin(), pets.end(), [](int64_t x, int64_t y) { return PetIconCompare(x, y) < 0; });
  ShowPetCells(pets, true);
}

// Storing the option first lets the filter popup and the next Open start from it. The list is
// rebuilt even when there is no model to store it in.
void UIPopup_TeamSelect::UpdateFilterOption(cPetData::sFilterOption option) {
  if (cPetData* model = PickerPets()) model->TeamSettingOption() = option;
  SetupPetIconScroll(option);
}

void UIPopup_TeamSelect::OpenPetFilter() {
  cPetData* model = PickerPets();
  // The filter popup starts from the model's option, so without a model it is not opened.
  if (!model) return;
  engine::Ref<UIPopup_TeamSelect> self(this);
  UIPopup_PetFilter::OnApply apply = [self](cPetData::sFilterOption option) {
    if (self) self->UpdateFilterOption(option);
  };
  UIManager::OpenWindow<UIPopup_PetFilter>(engine::AnyList{true, model->TeamSettingOption(), apply, true});
}

void UIPopup_TeamSelect::OnClickPetSlot(int32_t cell, int64_t petIdx) {
  std::shared_ptr<cPetPawnData> pet;
  cPetData* model = PickerPets();
  // Only an owned pet can be chosen. A click on another one leaves the choice, the preview and the
  // mark as they were.
  if (!model || !model->HavePetDatas().TryGetValue(petIdx, pet) || !pet) return;
  _petData = pet;
  if (_slotPet) {
    ui::Show(_slotPet.Get(), true);
    _slotPet->Setup(engine::AnyList{engine::Any(_petData)});
  }
  // MovePetMark needs the old cell as well as the new one, so _curSlotPetIdx may change only
  // afterwards.
  team::MovePetMark(_petList.Get(), _curSlotPetIdx, cell);
  _curSlotPetIdx = cell;
}

// A null hero is a valid choice here: it hides the preview, and apply then hands null to the
// callback.
void UIPopup_TeamSelect::OnHeroClicked(Hero hero) {
  _charData = std::move(hero);
  if (_slotCharacter) {
    ui::Show(_slotCharacter.Get(), _charData != nullptr);
    if (_charData) _slotCharacter->Setup(engine::AnyList{engine::Any(_charData)});
  }
}

void UIPopup_TeamSelect::OnClickApply() {
  if (_pawnType == ePawnType::PET) {
    // A copy is called, so the function stays alive even if the call reopens this popup and Open
    // clears the member.
    if (auto apply = _applyPet) apply(_petData);
  } else if (_pawnType == ePawnType::PLAYER) {
    if (auto apply = _applyCharacter) apply(_charData);
  }
  // The window closes whatever the callback did with the choice, and also when there was no
  // callback.
  CloseTop();
}

void RegisterTeamSelectTemplate() {
  RegisterWindowTemplate<UIPopup_TeamSelect>([](engine::TemplateContext& t, UIPopup_TeamSelect& p) {
    // The hero list and both preview cards are absent from DeclareFields and are bound only here,
    // by the shared builders.
    p._characterList = BuildHeroListAt<UICharaterList_Vertical>(t, "_tfCharacterGroup/_characterList");
    p._slotCharacter = BuildTeamCharacterAt(t, "_slotCharacter");
    p._slotPet = BuildTeamPetAt(t, "_slotPet");
    const auto place = [](engine::Component* c, engine::Vector2 size, engine::Vector2 at) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
      }
    };
    place(p._tfCharacterGroup.Get(), {200, 700}, {-300, 0});
    place(p._characterList.Get(), {120, 600}, {0, 0});
    // Both previews take the same place, since Open shows at most one of them.
    place(p._slotCharacter.Get(), {180, 260}, {100, 100});
    place(p._slotPet.Get(), {180, 260}, {100, 100});
    place(p._tfPetGroup.Get(), {400, 700}, {-300, 0});
    place(p._petList.Get(), {400, 600}, {0, 0});
    // The list's viewport fills the list: at its first size it clipped the rows below its middle away.
    if (UILoopVerticalScrollRect* pets = p._petList.Get())
      if (engine::RectTransform* view = pets->viewport()) view->StretchToParent();
    // The buttons form a column, 50 apart: the first at y 300, the second at 250, the fifth at
    // 100. An unbound button still uses up its step.
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnClose.Get(), p._btnCancel.Get(),
                                                                          p._btnApply.Get(), p._btnCharacterFilter.Get(),
                                                                          p._btnPetFilter.Get()})
      place(c, {90, 40}, {300.0f, 300.0f - 50.0f * static_cast<float>(i++)});
  });
}

}  // namespace VORN
