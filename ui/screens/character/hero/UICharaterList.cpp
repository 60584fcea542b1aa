#include "ui/screens/character/hero/UICharaterList.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_PlayerCharacter)
VORN_REGISTER_TYPE(UICharaterList)

void UICharaterList::DeclareFields(engine::WidgetFields<UICharaterList>& f) {
  f.Field("_txtCount", &UICharaterList::_txtCount);
  f.Field("_content", &UICharaterList::_content);
}

void UICharaterList::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _type->SetValue(Extensions::ParseParameter<UISlot_CharacterItem::TYPE>(args_, index, UISlot_CharacterItem::TYPE::Normal));
  _onClick = Extensions::ParseParameter<OnClick>(args_, index, {});
  _onDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  _onEndDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  const bool ownOnly = Extensions::ParseParameter<bool>(args_, index, false);

  DataManager* data = DataManager::inst();
  std::vector<Hero> heroes;
  size_t owned = 0;
  size_t shown = 0;
  if (data) {
    for (const auto& [uid, hero] : data->HaveCharacterDatas())
      if (hero) heroes.push_back(hero), ++owned;
  }
  if (const auto* basic = TableManager::characterBasicTable(); basic && basic->Records()) {
    for (const auto& e : *basic->Records()) {
      if (!e.value || e.value->CHARACTER_VIEW_TYPE != eCharacterViewType::VIEW) continue;
      ++shown;
      // Heroes not owned show for reference, with uid 0.
      if (!ownOnly && (!data || data->FindUserCharacterUid(e.value->CHARACTER_INDEX) == 0)) {
        heroes.push_back(cCharacterData::Make(0, 1, e.value->CHARACTER_INDEX));
      }
    }
  }
  SetTextOf(_txtCount, std::to_string(owned) + " / " + std::to_string(shown));
  Rebuild(heroes);
}

void UICharaterList::Rebuild(const std::vector<Hero>& heroes) {
  for (const auto& cell : _cells)
    if (cell) engine::Object::Destroy(cell->gameObject());
  _cells.clear();
  engine::Transform* parent = _content ? _content->transform() : transform();
  engine::Ref<UICharaterList> self(this);
  UISlot_CharacterIcon::OnClick tap = [self](Hero hero) {
    if (!self) return;
    self->SetSelectedChar(hero);
    if (auto click = self->_onClick) click(std::move(hero));
  };
  for (size_t i = 0; i < heroes.size(); ++i) {
    // Built inactive so that the cell wakes with its fields bound.
    engine::GameObject* go = engine::GameObject::Create("UISlot_CharacterItem_" + std::to_string(i));
    go->SetActive(false);
    go->transform()->SetParent(parent, false);
    auto* cell = go->AddComponent<UISlot_PlayerCharacter>();
    engine::TemplateContext t("UISlot_CharacterItem", *go);
    engine::WidgetFields<UISlot_CharacterItem> fields;
    UISlot_CharacterItem::DeclareFields(fields);
    fields.Bind(t, *cell);
    go->SetActive(true);
    cell->Setup(engine::AnyList{heroes[i], _selected, tap, _type});
    _cells.emplace_back(cell);
  }
}

void UICharaterList::SetSelectedChar(Hero hero) { _selected->SetValue(std::move(hero)); }

UISlot_PlayerCharacter* UICharaterList::CellOf(uint64_t uid) const {
  for (const auto& cell : _cells)
    if (cell && cell->Uid() == uid && uid != 0) return cell.Get();
  return nullptr;
}

// A drag picks up the hero of the cell it started on.
void UICharaterList::OnBeginDrag(engine::PointerEventData& eventData) {
  for (const auto& cell : _cells) {
    if (!cell) continue;
    auto* rect = cell->gameObject()->GetComponent<engine::RectTransform>();
    if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, eventData.pressPosition)) {
      SetSelectedChar(cell->CharData());
      return;
    }
  }
}

void UICharaterList::OnDrag(engine::PointerEventData& eventData) {
  if (auto drag = _onDrag) drag(eventData);
}

void UICharaterList::OnEndDrag(engine::PointerEventData& eventData) {
  if (auto end = _onEndDrag) end(eventData);
}

}  // namespace VORN
