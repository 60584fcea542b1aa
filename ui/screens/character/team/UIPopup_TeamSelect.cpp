#include "ui/screens/character/team/UIPopup_TeamSelect.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"

namespace VORN {

namespace team_select_types {
VORN_REGISTER_TYPE(UIPopup_TeamSelect)
}  // namespace team_select_types

namespace {

// The top window is this popup.
void CloseTop() { Arvelin::BaseUIManager::CloseWindow<UIPopup_TeamSelect>(false); }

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
}

void UIPopup_TeamSelect::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_TeamSelect> self(this);
  for (const auto* close : {&_btnClose, &_btnCancel})
    if (*close) (*close)->onClick().AddListener([] { CloseTop(); });
  if (_btnApply)
    _btnApply->onClick().AddListener([self] {
      if (self) self->OnClickApply();
    });
}

void UIPopup_TeamSelect::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _pawnType = Extensions::ParameterAt<ePawnType>(args_, 0);
  _applyCharacter = {};
  _applyPet = {};
  _charData.reset();
  _petData.reset();
  const bool hero = _pawnType == ePawnType::PLAYER;
  const bool pet = _pawnType == ePawnType::PET;
  ShowPart(_tfCharacterGroup.Get(), hero);
  ShowPart(_btnCharacterFilter.Get(), hero);
  ShowPart(_tfPetGroup.Get(), pet);
  ShowPart(_btnPetFilter.Get(), pet);
  ShowPart(_slotCharacter.Get(), false);
  ShowPart(_slotPet.Get(), false);
  if (hero) {
    _charData = Extensions::ParameterAt<Hero>(args_, 1);
    _applyCharacter = Extensions::ParameterAt<std::function<void(Hero)>>(args_, 2);
    if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString("UI_TEAM_REGISTRATION_TITLE"));
    if (_txtEmptyPawn) _txtEmptyPawn->SetText(TableManager::GetLocalizeString("UI_TEAMSETTING_HERO_SELECT"));
    if (_charData && _slotCharacter) {
      ShowPart(_slotCharacter.Get(), true);
      _slotCharacter->Setup(engine::AnyList{engine::Any(_charData)});
    }
    using Kind = UISlot_CharacterItem::TYPE;
    Kind kind = Kind::Have;
    int64_t limit = 0;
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
    if (_petData && _slotPet) {
      ShowPart(_slotPet.Get(), true);
      _slotPet->Setup(engine::AnyList{engine::Any(_petData)});
    }
  }
}

void UIPopup_TeamSelect::OnHeroClicked(Hero hero) {
  _charData = std::move(hero);
  if (_slotCharacter) {
    ShowPart(_slotCharacter.Get(), _charData != nullptr);
    if (_charData) _slotCharacter->Setup(engine::AnyList{engine::Any(_charData)});
  }
}

void UIPopup_TeamSelect::OnClickApply() {
  if (_pawnType == ePawnType::PET) {
    if (auto apply = _applyPet) apply(_petData);
  } else if (_pawnType == ePawnType::PLAYER) {
    if (auto apply = _applyCharacter) apply(_charData);
  }
  CloseTop();
}

void RegisterTeamSelectTemplate() {
  RegisterWindowTemplate<UIPopup_TeamSelect>([](engine::TemplateContext& t, UIPopup_TeamSelect& p) {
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
    place(p._slotCharacter.Get(), {180, 260}, {100, 100});
    place(p._slotPet.Get(), {180, 260}, {100, 100});
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnClose.Get(), p._btnCancel.Get(),
                                                                          p._btnApply.Get(), p._btnCharacterFilter.Get(),
                                                                          p._btnPetFilter.Get()})
      place(c, {90, 40}, {300.0f, 300.0f - 50.0f * static_cast<float>(i++)});
  });
}

}  // namespace VORN
