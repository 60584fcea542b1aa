/*
 * Draws the card of one of the player's stored arena decks and opens the windows that edit it.
 * Setup takes a team index and passes it through UIRfresh, which sets the title, to UITeamRefresh,
 * which reads the deck and fills heroes, pet, power and formation. The team index and formation
 * key kept on the way are what the two buttons later hand to the windows they open. Init puts the
 * card in a blank state before a deck is known.
 */
#include "ui/screens/arena/ArenaDeckCards.h"

#include <string>

#include "engine/ui/Templates.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/ArenaUi.h"
#include "tables/gen/cContentsOpenTable.h"

namespace VORN {

using TM = TableManager;

// ---- Deck card ------------------------------------------------------------------------------

void UISlot_PVPItemDeckSlot::DeclareFields(engine::WidgetFields<UISlot_PVPItemDeckSlot>& f) {
  f.Field("_teamTitleText", &UISlot_PVPItemDeckSlot::_teamTitleText);
  f.Field("_teamPowar", &UISlot_PVPItemDeckSlot::_teamPowar);
  f.Field("_fromationBtnText", &UISlot_PVPItemDeckSlot::_fromationBtnText);
  f.Field("_formationIcon", &UISlot_PVPItemDeckSlot::_formationIcon);
  f.Field("_uiPVPPartySlot", &UISlot_PVPItemDeckSlot::_uiPVPPartySlot);
  // The bound widget is _slotPetIcon; the similarly named _slotPet is the helper that shows and
  // hides it.
  f.Field("_slotPet", &UISlot_PVPItemDeckSlot::_slotPetIcon, PetIconField());
  f.Field("_teamSetBtn", &UISlot_PVPItemDeckSlot::_teamSetBtn);
  f.Field("_formationBtn", &UISlot_PVPItemDeckSlot::_formationBtn);
}

void UISlot_PVPItemDeckSlot::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PVPItemDeckSlot> self(this);
  // The handler captures the card and not the index, so a tap uses the team the card shows at that
  // moment. The window is looked up by name, which spares this file its header.
  arena_ui::OnClick(_teamSetBtn.Get(), [self] {
    if (!self) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvpTeamSetting", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(self->_teamIndex)});
  });
  arena_ui::OnClick(_formationBtn.Get(), [self] {
    if (!self) return;
    // The check shows the content's lock message itself.
    const auto* open = TM::contentsOpenTable();
    if (!open || !open->CheckOpenContents(eContentsType::PVP_FORMATIONLEVEL)) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvPFormation", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(self->_teamIndex), engine::Any(self->_formationKey)});
  });
}

void UISlot_PVPItemDeckSlot::Init(engine::AnyArgs) { FormationSlotInit(); }

void UISlot_PVPItemDeckSlot::FormationSlotInit() {
  // The helper gets its widget before Hide or Show is called on it; UITeamRefresh does the same.
  _slotPet.icon = _slotPetIcon;
  arena_ui::Label(_teamPowar.Get(), "0");
  _teamIndex = 0;
  _formationKey = arena_ui::FirstFormationIndex();
  SetSlotPosition(0);
  for (auto& slot : _uiPVPPartySlot)
    if (slot) slot->Init();
  _slotPet.Hide();
}

void UISlot_PVPItemDeckSlot::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  // Exactly one argument holding an int is accepted; with none, two or another type the card stays
  // as it is.
  if (!args_ || args_->size() != 1 || !(*args_)[0].TryGet(index)) return;
  UIRfresh(index);
}

void UISlot_PVPItemDeckSlot::UIRfresh(int teamIndex) {
  _teamIndex = teamIndex;
  // Indices count from 0 and titles from 1: team index 2 is titled 3.
  arena_ui::Label(_teamTitleText.Get(), TM::GetLocalizeString("UI_PVP_DECKTITLE", {teamIndex + 1}));
  UITeamRefresh();
}

void UISlot_PVPItemDeckSlot::UITeamRefresh() {
  DataManager* dm = DataManager::inst();
  _slotPet.icon = _slotPetIcon;
  // A local copy of the list, empty without a data manager. The deck reference taken below points
  // into it, so it has to live to the end of the method.
  const auto decks = dm ? dm->ArenaDeckInfo() : UISlot_PvpTeamInfo::Decks{};
  if (_teamIndex < 0 || static_cast<size_t>(_teamIndex) >= decks.size() || !decks[_teamIndex]) {
    _slotPet.Hide();
    return;
  }
  const auto& deck = *decks[_teamIndex];
  int64_t sum = 0;
  size_t i = 0;
  for (const auto& place : deck.CharInfo.Items()) {
    auto hero = place ? arena_ui::OwnedHero(place->CharUid) : nullptr;
    // Arena power depends on stance, pet and formation as well as the hero, so the same hero can
    // add a different amount in another deck.
    if (hero) sum += cArenaData::GetBattlePowerArena(hero.get(), place->SkillStance, deck.PetIndex, deck.FormationIndex);
    if (i < _uiPVPPartySlot.size() && _uiPVPPartySlot[i]) _uiPVPPartySlot[i]->Setup(hero);
    // Counts empty places too, which keeps heroes in their own slots: with places A, empty, B the
    // second slot is set up with null and B lands in the third.
    ++i;
  }
  if (deck.PetIndex != 0)
    _slotPet.Show(deck.PetIndex);
  else
    _slotPet.Hide();
  arena_ui::Label(_teamPowar.Get(), TM::GetLocalizeString("UI_TEAMSETTING_BATTLE_POWER") + std::to_string(sum));
  // Formation 0 means none was chosen; the first formation stands in for the picture, the layout
  // and the key passed on by the formation button.
  _formationKey = deck.FormationIndex != 0 ? deck.FormationIndex : arena_ui::FirstFormationIndex();
  const auto look = arena_ui::FormationOf(_formationKey, arena_ui::PlayerFormationLevel(_formationKey));
  if (!look) return;
  arena_ui::Label(_fromationBtnText.Get(), TM::GetLocalizeString(look->name));
  arena_ui::FormationPicture(_formationIcon, look->image);
  SetSlotPosition(look->type);
}

// Shows one formation's layout and moves the hero slots onto its markers. All layouts are hidden
// first, so a type outside the list leaves none visible and the slots where they were.
void UISlot_PVPItemDeckSlot::SetSlotPosition(int64_t formationType) {
  for (auto& layout : _formations) arena_ui::ShowPart(layout._parent.Get(), false);
  if (formationType < 0 || static_cast<size_t>(formationType) >= _formations.size()) return;
  const auto& layout = _formations[formationType];
  arena_ui::ShowPart(layout._parent.Get(), true);
  // Bounded by both lists, as a layout may have fewer markers than there are slots.
  for (size_t i = 0; i < _uiPVPPartySlot.size() && i < layout._positionSlotList.size(); ++i) {
    auto* marker = layout._positionSlotList[i].Get();
    auto* slot = _uiPVPPartySlot[i].Get();
    if (marker && slot)
      engine::EnsureRectTransform(slot->gameObject())->SetAnchoredPosition(marker->anchoredPosition());
  }
}

}  // namespace VORN
