/*
 * Lets the player pick one owned hero for the guild battle and sends the choice to the server.
 * Open rebuilds the hero list, selects the first hero and gives the rows a shared selection
 * property with a click callback. A click only changes that property; nothing is sent until
 * OnClickConfirm reads it.
 */
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/HeroListFilter.h"

namespace VORN {

namespace guild_battle_select_types {
VORN_REGISTER_TYPE(UIPopup_GuildBattleSelect)
}  // namespace guild_battle_select_types

namespace {

using Hero = std::shared_ptr<cCharacterData>;

// A hero is listed only if its basic record exists and is marked VIEW; a missing table or row
// counts as hidden.
bool ShownHero(const cCharacterData& hero) {
  const auto* table = TableManager::characterBasicTable();
  std::shared_ptr<tbl::cCharacterBasicTable_Record> row;
  return table && table->TryGetRecord(tbl::cCharacterBasicTable_Key(hero.TableIndex()), row) && row &&
         row->CHARACTER_VIEW_TYPE == eCharacterViewType::VIEW;
}

}  // namespace

void UIPopup_GuildBattleSelect::DeclareFields(engine::WidgetFields<UIPopup_GuildBattleSelect>& f) {
  using P = UIPopup_GuildBattleSelect;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnConfirm", &P::_btnConfirm);
  LoopListField(f, "_chars", &P::_chars, {"UISlot_CharacterItem", {900.0f, 500.0f}});
  f.Field("_count", &P::_count);
}

void UIPopup_GuildBattleSelect::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildBattleSelect> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildBattleSelect>(false); });
  if (_btnConfirm)
    _btnConfirm->onClick().AddListener([self] {
      if (self) self->OnClickConfirm();
    });
}

VORN_OPEN_SHAPE(UIPopup_GuildBattleSelect, Args<>)
void UIPopup_GuildBattleSelect::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // The popup can be opened again, so the last opening's heroes are dropped before the owned ones
  // are gathered.
  _heroes.clear();
  if (DataManager* dm = DataManager::inst())
    for (const auto& [uid, hero] : dm->HaveCharacterDatas())
      if (hero && ShownHero(*hero)) _heroes.push_back(hero);
  HeroSortInputs order;
  order.isCharNoneType = false;
  order.orderType = 1;
  order.ascending = false;
  order.useCharacterSort = true;
  order.sortType = eCharacterSortType::NONE;
  // Sorts _heroes in place, so it has to come before the first hero is taken as the default and
  // before the rows are built.
  SortHeroes(_heroes, order);
  // Replaces any choice left from an earlier opening. With no heroes the selection is null, which
  // OnClickConfirm ignores.
  _selectedCharData->SetValue(_heroes.empty() ? nullptr : _heroes.front());

  engine::Ref<UIPopup_GuildBattleSelect> self(this);
  const UISlot_CharacterIcon::OnClick click = [self](Hero hero) {
    if (self) self->OnClick_Selected(std::move(hero));
  };
  // One holder serves the whole list, as the rows are all of the GuildBattle kind.
  const auto type = std::make_shared<UISlot_CharacterItem::TypeHolder>(UISlot_CharacterItem::TYPE::GuildBattle);
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_heroes.size());
  // The rows share the pointer to the selection property rather than a copy of its value, so a
  // later choice can be seen from all of them.
  for (const auto& hero : _heroes)
    rows.push_back(engine::AnyList{engine::Any(hero), engine::Any(_selectedCharData), engine::Any(click), engine::Any(type)});
  if (_chars) _chars->InitItemSetupArguments(rows);
}

void UIPopup_GuildBattleSelect::OnClick_Selected(Hero hero) { _selectedCharData->SetValue(std::move(hero)); }

void UIPopup_GuildBattleSelect::OnClickConfirm() {
  DataManager* dm = DataManager::inst();
  const Hero& hero = _selectedCharData->Value();
  if (!dm || !hero) return;
  // The window closes only after the server accepts; on failure it stays open with the choice
  // intact. The callback captures nothing and closes the window by type, so it does not depend on
  // this object still being there.
  dm->SendPkt_GvgCharacterChange(hero->Uid(), [](bool ok) {
    if (!ok) return;
    UIManager::CloseWindow<UIPopup_GuildBattleSelect>(false);
    Utils::OpenMsg("MSG_GUILDBATTLE_CHARACTER_SELECT_COMPLETE");
  });
}

void RegisterGuildBattleSelectTemplates() {
  RegisterWindowTemplate<UIPopup_GuildBattleSelect>(
      [](engine::TemplateContext&, UIPopup_GuildBattleSelect& w) { LayOutPartsOnGrid(w.transform()); });
}

}  // namespace VORN
