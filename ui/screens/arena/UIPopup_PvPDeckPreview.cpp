/*
 * Fills ranking deck cards and the popup that lists one card for each deck of a ranked player.
 * Opening the popup reads a shared RankInfo from the arguments, destroys the cards of an earlier
 * opening and copies the template card once per deck. Each copy then goes through the card's
 * Setup, which writes formation, battle power, heroes and pet. The template itself is shown only
 * while it is being copied.
 */
#include "ui/screens/arena/ArenaDeckCards.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/ArenaUi.h"

namespace VORN {

using TM = TableManager;

// ---- Ranking deck card and preview ----------------------------------------------------------

void UISlot_PvpRankTeamSlot::DeclareFields(engine::WidgetFields<UISlot_PvpRankTeamSlot>& f) {
  f.Field("_formationNameTMP", &UISlot_PvpRankTeamSlot::_formationNameTMP);
  f.Field("_battlePowerTMP", &UISlot_PvpRankTeamSlot::_battlePowerTMP);
  f.Field("_formationIcon", &UISlot_PvpRankTeamSlot::_formationIcon);
  f.Field("uIPvPPartySlots", &UISlot_PvpRankTeamSlot::uIPvPPartySlots);
  f.Field("_petIcon", &UISlot_PvpRankTeamSlot::_petIconEntry, PetIconField());
}

// Unpacks the boxed deck for the overload below; with no arguments or another type in the first
// place, the card keeps what it showed.
void UISlot_PvpRankTeamSlot::Setup(const engine::AnyArgs& args_) {
  cArenaData::RankInfoDeckData deck;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(deck)) Setup(deck);
}

void UISlot_PvpRankTeamSlot::Setup(const cArenaData::RankInfoDeckData& deck) {
  _deckData = deck;
  _petIcon.icon = _petIconEntry;
  // Without a matching formation and level, the name and picture stay as they were.
  if (const auto look = arena_ui::FormationOf(deck.FormationIndex, deck.FormationLevel)) {
    arena_ui::Label(_formationNameTMP.Get(),
                    TM::GetLocalizeString("UI_ARENA_INFO_DECK_FORMATION",
                                          {TM::GetLocalizeString(look->name), deck.FormationLevel}));
    arena_ui::FormationPicture(_formationIcon, look->image);
  }
  arena_ui::Label(_battlePowerTMP.Get(),
                  TM::GetLocalizeString("UI_ARENA_INFO_DECK_BATTLE_POWER", {std::to_string(deck.BattlePower)}));
  // Walks the slots rather than the heroes: with three slots and two heroes the last slot is
  // hidden, and heroes beyond the slots are not shown.
  for (size_t i = 0; i < uIPvPPartySlots.size(); ++i) {
    auto* slot = uIPvPPartySlots[i].Get();
    if (!slot) continue;
    const auto* c = i < deck.CharList.size() ? deck.CharList[i].get() : nullptr;
    // A null entry or a Uid of 0 counts as an empty place.
    if (c && c->Uid != 0)
      slot->Setup(cCharacterData::Make(c->Uid, c->Level, c->Idx));
    else
      arena_ui::ShowPart(slot, false);
  }
  // Pet indexes start at 1; 0 or less means the deck has no pet.
  if (deck.PetIndex >= 1)
    _petIcon.Show(deck.PetIndex);
  else
    _petIcon.Hide();
}

void UIPopup_PvPDeckPreview::DeclareFields(engine::WidgetFields<UIPopup_PvPDeckPreview>& f) {
  f.Field("_uISlot_PvpRankTeamSlot", &UIPopup_PvPDeckPreview::_uISlot_PvpRankTeamSlot);
  f.Field("_userNameText", &UIPopup_PvPDeckPreview::_userNameText);
  f.Field("_closeBtn", &UIPopup_PvPDeckPreview::_closeBtn);
}

void UIPopup_PvPDeckPreview::Awake() {
  Arvelin::UIPopup::Awake();
  arena_ui::OnClick(_closeBtn.Get(), [] { UIManager::CloseWindow<UIPopup_PvPDeckPreview>(true); });
}

VORN_OPEN_SHAPE(UIPopup_PvPDeckPreview, Opt<std::shared_ptr<cArenaData::RankInfo>>)
void UIPopup_PvPDeckPreview::Open(engine::AnyArgs args_) {
  std::shared_ptr<cArenaData::RankInfo> info;
  // Read before the arguments are moved into the base Open, after which they can't be relied on.
  const bool given = args_ && !args_->empty() && (*args_)[0].TryGet(info) && info;
  Arvelin::UIPopup::Open(std::move(args_));
  // The popup still opens without a player, but no name or cards are filled in.
  if (!given) return;
  _deckData = info;
  // A family name is shown as written, never as a key nor as markup.
  arena_ui::Label(_userNameText.Get(), info->FamilyNameRichText());
  arena_ui::ShowPart(_uISlot_PvpRankTeamSlot.Get(), true);
  // Destroys the card objects themselves; clearing the list alone would leave the old cards on
  // screen beside the new ones.
  for (auto& card : _uISlot_PvpRankTeamSlots)
    if (card) engine::Object::Destroy(card->gameObject());
  _uISlot_PvpRankTeamSlots.clear();
  for (const auto& deck : info->DeckData) {
    auto* card = arena_ui::CopyCard(_uISlot_PvpRankTeamSlot.Get());
    // A copy that could not be made is skipped, and the remaining decks still get cards.
    if (!card) continue;
    card->Setup(deck);
    _uISlot_PvpRankTeamSlots.emplace_back(card);
  }
  arena_ui::ShowPart(_uISlot_PvpRankTeamSlot.Get(), false);
}

}  // namespace VORN
