/*
 * Draws one team card of the match screen, for the player's own deck or the opponent's, and lets
 * the player's cards be dragged to swap decks. Both Setup overloads fill deckDatas and the hero
 * slots, then meet in ShowDeck for title, power, formation and pet. A drag works on a copy of the
 * card held in matchInfo, which the cards share; dropping it on another card swaps the two stored
 * decks and redraws the match.
 */
#include "ui/screens/arena/ArenaDeckCards.h"

#include <string>

#include "engine/ui/Templates.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cFamilyData.h"
#include "tables/TableManager.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaTeamRules.h"
#include "ui/screens/arena/ArenaUi.h"

namespace VORN {

using TM = TableManager;

// ---- Match team cards -----------------------------------------------------------------------

void UISlot_PvpTeamInfo::DeclareFields(engine::WidgetFields<UISlot_PvpTeamInfo>& f) {
  f.Field("_teamTitleText", &UISlot_PvpTeamInfo::_teamTitleText);
  f.Field("_teamPowerText", &UISlot_PvpTeamInfo::_teamPowerText);
  f.Field("_formationIcon", &UISlot_PvpTeamInfo::_formationIcon);
  f.Field("_pvpCharacterSlot", &UISlot_PvpTeamInfo::_pvpCharacterSlot);
  f.Field("_petIcon", &UISlot_PvpTeamInfo::_petIconEntry, PetIconField());
}

// Hidden until a Setup finds a deck to draw.
void UISlot_PvpTeamInfo::Init(engine::AnyArgs) { arena_ui::ShowPart(this, false); }

// Expects _index to be in range and its deck to be non-null; both Setup overloads check this
// before calling. Also makes the card visible again after an earlier hide.
void UISlot_PvpTeamInfo::ShowDeck(int64_t power) {
  _petIcon.icon = _petIconEntry;
  const auto& d = *deckDatas[_index];
  arena_ui::Label(_teamTitleText.Get(), TM::GetLocalizeString("UI_TEAM_SLOT_TITLE", {_index + 1}));
  arena_ui::Label(_teamPowerText.Get(), TM::GetLocalizeString("UI_TEAMSETTING_BATTLE_POWER") + std::to_string(power));
  int64_t formation = d.FormationIndex;
  DataManager* dm = DataManager::inst();
  // A deck without a formation is drawn with the first one the player has. Only the local value
  // changes, not the deck.
  if (formation == 0 && dm)
    for (const auto& [key, info] : dm->FormationData().FormationInfos())
      if (info) {
        formation = info->FormationIdx;
        break;
      }
  if (const auto look = arena_ui::FormationOf(formation, arena_ui::PlayerFormationLevel(formation))) arena_ui::FormationPicture(_formationIcon, look->image);
  if (d.PetIndex != 0)
    _petIcon.Show(d.PetIndex);
  else
    _petIcon.Hide();
  arena_ui::ShowPart(this, true);
}

void UISlot_PvpTeamInfo::Setup(int index, const Decks* decks, bool isEmeny) {
  _index = index;
  _isEnemyTeam = isEmeny;
  DataManager* dm = DataManager::inst();
  // The given decks are used only for an enemy card; in other cases the player's stored decks are
  // read, or an empty list without a data manager.
  deckDatas = decks && isEmeny ? *decks : dm ? dm->ArenaDeckInfo() : Decks{};
  if (index < 0 || static_cast<size_t>(index) >= deckDatas.size() || !deckDatas[index]) {
    arena_ui::ShowPart(this, false);
    return;
  }
  size_t j = 0;
  for (const auto& place : deckDatas[index]->CharInfo.Items()) {
    if (j >= _pvpCharacterSlot.size()) break;
    // The index moves on for an empty place as well, so later heroes keep their positions.
    if (auto* slot = _pvpCharacterSlot[j++].Get()) slot->Setup(place ? arena_ui::OwnedHero(place->CharUid) : nullptr);
  }
  // Slots beyond the deck's places are hidden: with two places and three slots, the third
  // disappears.
  for (; j < _pvpCharacterSlot.size(); ++j) arena_ui::ShowPart(_pvpCharacterSlot[j].Get(), false);
  int64_t power = 0;
  if (cArenaData* arena = arena_ui::Model()) {
    const auto powers = arena->ArenaBattlePower();
    // Powers are keyed by deck content type, the first arena deck's key plus the index; a deck
    // without an entry shows 0.
    const auto it = powers.find(static_cast<eNetDeckContentType>(ArenaTeamRules::kFirstArenaDeckKey + index));
    if (it != powers.end()) power = it->second;
  }
  ShowDeck(power);
}

void UISlot_PvpTeamInfo::Setup(int index, const WebDecks* decks, bool isEmeny) {
  _index = index;
  _isEnemyTeam = isEmeny;
  deckDatas.clear();
  if (decks && isEmeny) {
    // Needs _index, set above: it fills deckDatas, draws the heroes and sums the power of that one
    // deck.
    UpdateWebDeckData(*decks);
  } else {
    // The cast selects the other overload; a bare nullptr would fit both pointer types and not
    // compile.
    Setup(index, static_cast<const Decks*>(nullptr), false);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= deckDatas.size() || !deckDatas[index]) {
    arena_ui::ShowPart(this, false);
    return;
  }
  ShowDeck(battlePower_);
}

// Converts the opponent's decks into the form the player's decks have, so ShowDeck can draw
// either. All decks are converted, but only the one at _index supplies the hero slots and the
// power.
void UISlot_PvpTeamInfo::UpdateWebDeckData(const WebDecks& decks) {
  battlePower_ = 0;
  deckDatas.clear();
  const auto read = ReadOpponentDecks(decks);
  for (size_t k = 0; k < read.size(); ++k) {
    auto deck = std::make_shared<NetPacket::sNetDeckInfoT>();
    deck->PetIndex = read[k].petIndex;
    deck->FormationIndex = read[k].formationIndex;
    deck->Slot = static_cast<uint8_t>(_index);
    for (const auto& p : read[k].places) {
      auto place = std::make_shared<NetPacket::sNetDeckCharInfoT>();
      place->CharUid = p.uid;
      place->SkillStance = p.stance;
      deck->CharInfo.push_back(place);
      // Example: with _index 1, a first deck of 100 and 200 and a second of 300 and 50, the total
      // is 350.
      if (static_cast<int>(k) == _index) battlePower_ += p.battlePower;
    }
    deckDatas.push_back(std::move(deck));
  }
  const auto* mine = _index >= 0 && static_cast<size_t>(_index) < read.size() ? &read[_index] : nullptr;
  for (size_t j = 0; j < _pvpCharacterSlot.size(); ++j) {
    auto* slot = _pvpCharacterSlot[j].Get();
    if (!slot) continue;
    const OpponentPlace* p = mine && j < mine->places.size() ? &mine->places[j] : nullptr;
    // A place counts as empty only when both uid and idx are 0; one with just an idx is still
    // drawn.
    if (!p || (p->uid == 0 && p->idx == 0)) {
      arena_ui::ShowPart(slot, false);
      continue;
    }
    // The hero is built from the received uid, level and idx, where the player's own cards look
    // theirs up with OwnedHero.
    auto hero = cCharacterData::Make(p->uid, p->level, p->idx);
    hero->SetStanceIndex(p->stance);
    slot->Setup(hero);
  }
}

// Sums the heroes' ordinary battle power in their current stance, without the deck's pet or
// formation, so it can differ from the arena power on the card. A missing deck gives 0.
int UISlot_PvpTeamInfo::GetTeamPower(int deck) const {
  if (deck < 0 || static_cast<size_t>(deck) >= deckDatas.size() || !deckDatas[deck]) return 0;
  int sum = 0;
  size_t j = 0;
  for (const auto& place : deckDatas[deck]->CharInfo.Items()) {
    // Counts places and not heroes, so an empty one uses up a turn.
    if (j++ >= ArenaTeamRules::kDeckHeroes) break;
    if (auto hero = place ? arena_ui::OwnedHero(place->CharUid) : nullptr) sum += hero->GetBattlePower(hero->CurStanceIndex());
  }
  return sum;
}

// Swaps the dragged deck with the one at `target` and renumbers the card the drag began on. The
// card dropped on is renumbered by the caller.
void UISlot_PvpTeamInfo::ChangeSlot(int target) {
  if (!matchInfo || !matchInfo->CopyedPvpTeamInfoItem) return;
  const int from = matchInfo->CopyedPvpTeamInfoItem->_index;
  UISlot_PvpTeamInfo* source = nullptr;
  // Finds the original card by the copy's index. The loop does not stop at a match, so the index
  // must still be unique among the cards here.
  for (auto& card : matchInfo->_battleGroup[0]._teamSlot)
    if (card && card->_index == from) source = card.Get();
  DataManager* dm = DataManager::inst();
  if (!source || !dm) return;
  ArenaTeamRules::SwapDecks(dm->TeamFreeSetList(), from, target);
  source->_index = target;
}

void UISlot_PvpTeamInfo::OnBeginDrag(engine::PointerEventData&) {
  if (_isEnemyTeam || !matchInfo) return;
  if (matchInfo->CopyedPvpTeamInfoItem) {
    // A drag that never ended: drop its copy, start none.
    engine::Object::Destroy(matchInfo->CopyedPvpTeamInfoItem->gameObject());
    matchInfo->CopyedPvpTeamInfoItem = nullptr;
    return;
  }
  auto* copy = arena_ui::CopyCard(this);
  if (!copy) return;
  // The copy comes from the bare card template: it is drawn with this deck
  // so the finger carries the card it took.
  copy->Setup(_index, static_cast<const Decks*>(nullptr), false);
  copy->transform()->SetPosition(transform()->position());
  copy->_index = _index;
  // The copy needs the link too: OnDrag and OnEndDrag reach the shared drag state through it.
  copy->matchInfo = matchInfo;
  matchInfo->CopyedPvpTeamInfoItem = copy;
}

void UISlot_PvpTeamInfo::OnDrag(engine::PointerEventData& e) {
  if (!matchInfo || !matchInfo->CopyedPvpTeamInfoItem) return;
  engine::Vector3 world;
  auto* area = engine::EnsureRectTransform(matchInfo->gameObject());
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(area, e.position, e.pressEventCamera(), world))
    return;
  auto* copy = matchInfo->CopyedPvpTeamInfoItem->transform();
  // Only the height follows the finger; x stays, so the card slides along its column.
  copy->SetPosition({copy->position().x, world.y, 0.0f});
}

void UISlot_PvpTeamInfo::OnEndDrag(engine::PointerEventData& e) {
  if (!matchInfo || !matchInfo->CopyedPvpTeamInfoItem) return;
  // Held locally so the clean-up below works on the same match whatever the redraw does to this
  // card.
  engine::Ref<UIEntry_MatchInfo> match = matchInfo;
  auto* copy = match->CopyedPvpTeamInfoItem.Get();
  for (auto& card : match->_battleGroup[0]._teamSlot) {
    if (!card || card.Get() == copy) continue;
    auto* rect = engine::EnsureRectTransform(card->gameObject());
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(rect, e.position, e.pressEventCamera())) continue;
    if (card->_index != copy->_index) {
      // Dragging card 0 onto card 2 swaps decks 0 and 2 and gives the original index 2; the card
      // dropped on then takes 0. Renumbering it first would leave two cards with index 0 when
      // ChangeSlot searches.
      ChangeSlot(card->_index);
      card->_index = copy->_index;
    }
    break;
  }
  // Runs after a drop on nothing as well, so the cards are drawn from the stored decks either way.
  if (cArenaData* arena = arena_ui::Model()) match->Setup(arena->VSFamilyDeckInfo());
  if (match->CopyedPvpTeamInfoItem) engine::Object::Destroy(match->CopyedPvpTeamInfoItem->gameObject());
  match->CopyedPvpTeamInfoItem = nullptr;
}

}  // namespace VORN
