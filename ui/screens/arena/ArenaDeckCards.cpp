/*
 * Looks up heroes, tiers and formations, and fills and lays out the arena's hero cards, pet icons
 * and deck cards with them. The arena_ui lookups return null, an empty optional or a plain default
 * when the data manager or a table row is missing, so callers can leave a part out. UIPvPPartySlot
 * stores its hero before asking for images, and each image callback checks that hero again before
 * drawing. BuildDeckCardLayouts measures the hero places, so a card needs its parts before that
 * call. RegisterArenaDeckTemplates sets the sizes and places for the remaining widgets.
 */
#include "ui/screens/arena/ArenaDeckCards.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cFamilyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaFormationTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace arena_deck_types {
VORN_REGISTER_TYPE(UIPvPPartySlot)
VORN_REGISTER_TYPE(UISlot_PVPItemDeckSlot)
VORN_REGISTER_TYPE(UISlot_PvpRankTeamSlot)
VORN_REGISTER_TYPE(UIPopup_PvPDeckPreview)
VORN_REGISTER_TYPE(UISlot_PvpTeamInfo)
}  // namespace arena_deck_types

namespace arena_ui {

// Uid 0 stands for no hero and is not looked up. An unknown uid also gives null, so the caller
// must test the result.
std::shared_ptr<cCharacterData> OwnedHero(uint64_t uid) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cCharacterData> hero;
  if (dm && uid != 0) dm->HaveCharacterDatas().TryGetValue(uid, hero);
  return hero;
}

// Returns the first row in table order, not the lowest index: rows 7, 3, 5 give 7. The separate
// flag lets an index of 0 count as found. An empty table also gives 0.
int64_t FirstFormationIndex() {
  int64_t first = 0;
  bool seen = false;
  detail::ForEachRow(TableManager::arenaFormationTable(), [&](const auto& r) {
    if (!seen && r) {
      first = r->FORMATION_INDEX;
      seen = true;
    }
  });
  return first;
}

// An empty result means the level has no tier to show; UIPvPPartySlot::Setup then leaves the tier
// background's sprite unchanged.
std::optional<eNetCharTierType> TierOf(int32_t level) {
  // The tier query requires the level's row; a display hero may lack one.
  if (!detail::Row(TableManager::characterExpTable(), level)) return std::nullopt;
  return TableManager::Character::LevelToTier(level);
}

// Level 1 is the fallback when there is no data manager.
int32_t PlayerFormationLevel(int64_t formation) {
  DataManager* dm = DataManager::inst();
  return dm ? dm->FormationData().CurFormationLevel(formation) : 1;
}

// Both keys must match: a known formation at a level without a row gives an empty result, just
// like an unknown formation.
std::optional<FormationLook> FormationOf(int64_t formation, int64_t level) {
  const auto r = detail::Row(TableManager::arenaFormationTable(), formation, level);
  if (!r) return std::nullopt;
  return FormationLook{r->FORMATION_NAME, r->FORMATION_IMAGE, r->FORMATION_TYPE};
}

void FormationPicture(const engine::Ref<Arvelin::UIImage>& image, const std::string& sprite) {
  // A formation without a picture keeps the image as it is.
  if (sprite.empty()) return;
  // The parameter is a reference that may be gone when the sprite arrives, so the callback
  // captures its own copy of the Ref.
  engine::Ref<Arvelin::UIImage> target = image;
  UIManagerSprites::LoadSprite(kPvPIconAtlas, sprite, [target](engine::Sprite* s) {
    if (target && s) target->SetSprite(s);
  });
}

// The copy becomes a sibling of `beside`, under the same parent. The cast gives null for a missing
// asset or one that is not a GameObject, and the caller then gets null, as it does without
// `beside`.
engine::GameObject* CopyTemplate(std::string_view type, engine::Component* beside) {
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(type));
  return original && beside ? engine::GameObject::Instantiate(original, beside->transform()->parent()) : nullptr;
}

}  // namespace arena_ui

// ---- Pet ----------------------------------------------------------------------------------

void ArenaPetIcon::Show(int64_t petIndex) {
  // The index is noted ahead of the icon test, so it is kept even where the card has no icon part.
  pet = petIndex;
  if (!icon) return;
  arena_ui::ShowPart(icon.Get(), true);
  // No marks from the own pets: the decks shown are often another player's.
  auto shown = std::make_shared<cPetDataParams>();
  // Only the index is filled in; the other parameters keep their defaults.
  shown->petIdx = petIndex;
  icon->Setup(engine::AnyList{engine::Any(std::move(shown))});
}
void ArenaPetIcon::Hide() {
  pet = 0;
  arena_ui::ShowPart(icon.Get(), false);
}
// Visibility decides: if the icon has been hidden by other means than Hide, the answer is 0
// although `pet` still holds an index.
int64_t ArenaPetIcon::Shown() const { return arena_ui::IsShown(icon.Get()) ? pet : 0; }

// ---- Hero card ------------------------------------------------------------------------------

void UIPvPPartySlot::DeclareFields(engine::WidgetFields<UIPvPPartySlot>& f) {
  f.Field("_tierBg", &UIPvPPartySlot::_tierBg);
  f.Field("_face", &UIPvPPartySlot::_face);
  f.Field("_job", &UIPvPPartySlot::_job);
  f.Field("_stance", &UIPvPPartySlot::_stance);
  f.Field("_level", &UIPvPPartySlot::_level);
  f.Field("_selected", &UIPvPPartySlot::_selected);
  f.Field("_button", &UIPvPPartySlot::_button);
}

// Expects [hero, click, chosen], the last two optional. A first argument of another type leaves
// the hero null, which hides the slot, whereas an empty list changes nothing.
void UIPvPPartySlot::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  std::shared_ptr<cCharacterData> hero;
  (*args_)[0].TryGet(hero);
  OnClick click;
  if (args_->size() > 1) (*args_)[1].TryGet(click);
  std::optional<bool> chosen;
  bool mark = false;
  if (args_->size() > 2 && (*args_)[2].TryGet(mark)) chosen = mark;
  Setup(std::move(hero), std::move(click), chosen);
}

void UIPvPPartySlot::Setup(std::shared_ptr<cCharacterData> hero, OnClick click, std::optional<bool> chosen) {
  // Stored before the images are requested, because their callbacks compare against it; even a
  // callback that runs at once then finds the right hero.
  _charData = std::move(hero);
  if (!_charData) {
    arena_ui::ShowPart(this, false);
    return;
  }
  engine::Ref<UIPvPPartySlot> self(this);
  // Held weakly so that a pending image does not keep the hero alive. Once the hero is gone lock()
  // gives null, which does not match a hero shown since.
  const std::weak_ptr<cCharacterData> shown = _charData;
  // An image that lands after the slot shows another hero is dropped.
  const auto into = [self, shown](engine::Ref<Arvelin::UIImage> UIPvPPartySlot::*part) {
    return [self, shown, part](engine::Sprite* s) {
      if (self && s && (self.Get()->*part) && self->_charData == shown.lock()) (self.Get()->*part)->SetSprite(s);
    };
  };
  // The tier background follows the best level while the label below shows the current one, so the
  // two can differ on the same card.
  if (const auto tier = arena_ui::TierOf(_charData->BestLevel()); tier && _tierBg)
    UIManagerSprites::LoadTierBg(*tier, into(&UIPvPPartySlot::_tierBg));
  if (_face) UIManagerSprites::LoadPCFaceIcon(_charData->TableIndex(), into(&UIPvPPartySlot::_face));
  if (_job) UIManagerSprites::LoadJobIcon(_charData->TableIndex(), false, into(&UIPvPPartySlot::_job));
  if (_stance) UIManagerSprites::LoadStanceIcon(_charData->CurStanceIndex(), into(&UIPvPPartySlot::_stance));
  arena_ui::Label(_level.Get(), "LV." + Arvelin::Extensions::ToStringLevel(_charData->Level()));
  // Init hides these parts one by one, so showing the slot alone would not bring them back.
  for (auto* part : {_tierBg.Get(), _face.Get(), _job.Get(), _stance.Get()}) arena_ui::ShowPart(part, true);
  arena_ui::ShowPart(this, true);
  // Clears the mark left by the slot's former hero. The caller's choice is applied last, so
  // leaving it out and passing false both end unselected.
  SetSelected(false);
  if (click && _button) {
    // Old listeners go first, or a reused slot would run several callbacks per tap. This happens
    // only when a click is given; without one the existing listeners stay. The new listener passes
    // on the hero shown at the time of the tap.
    _button->onClick().RemoveAllListeners();
    _button->onClick().AddListener([self, click] {
      if (self) click(self->_charData);
    });
  }
  if (chosen) SetSelected(*chosen);
}

void UIPvPPartySlot::SetSelected(bool on) { arena_ui::ShowPart(_selected.Get(), on); }

// Brings the slot to its empty state: parts hidden, level blank, no hero. It stays hidden until
// Setup is given a hero.
void UIPvPPartySlot::Init(engine::AnyArgs) {
  for (auto* part : {_tierBg.Get(), _face.Get(), _job.Get(), _stance.Get(), _selected.Get()})
    arena_ui::ShowPart(part, false);
  arena_ui::Label(_level.Get(), "");
  _charData.reset();
  arena_ui::ShowPart(this, false);
}

// ---- Templates ------------------------------------------------------------------------------

void BuildDeckCardParts(UISlot_PVPItemDeckSlot* card) {
  if (!card) return;
  engine::BuildDeclaredParts(*card);
}

// Needs the first hero slot to exist, as its parent serves as the frame for the layouts; without
// it the card is left without them.
void BuildDeckCardLayouts(UISlot_PVPItemDeckSlot* card) {
  if (!card) return;
  auto* first = card->_uiPVPPartySlot[0].Get();
  auto* holder = first ? first->transform()->parent() : nullptr;
  auto* holderRect = holder ? holder->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!holderRect) return;
  // The hero places are read once, before any layout is made. A missing hero slot leaves its cell
  // at the default position.
  std::array<engine::Vector2, 3> cells{};
  for (size_t i = 0; i < cells.size(); ++i)
    if (auto* hero = card->_uiPVPPartySlot[i].Get()) cells[i] = engine::EnsureRectTransform(hero->gameObject())->anchoredPosition();
  // Wraps the existing card so that child paths resolve below it. Layout 1 with marker 2 has the
  // path "_formations_1/2".
  engine::TemplateContext t("UISlot_PVPItemDeckSlot", *card->gameObject());
  for (size_t k = 0; k < card->_formations.size(); ++k) {
    auto& layout = card->_formations[k];
    // Each layout lies over the hero places with its markers on their cells:
    // a hero moved onto a marker covers no other part.
    auto* parent = engine::EnsureRectTransform(t.Child("_formations_" + std::to_string(k)));
    parent->SetAnchors(holderRect->anchorMin(), holderRect->anchorMax());
    parent->SetAnchoredPosition(holderRect->anchoredPosition());
    layout._parent = parent;
    // The index also reads from cells, so a layout may hold at most three markers.
    for (size_t i = 0; i < layout._positionSlotList.size(); ++i) {
      auto* marker = engine::EnsureRectTransform(t.Child("_formations_" + std::to_string(k) + "/" + std::to_string(i)));
      // Marker positions count from the middle of the layout's parent, so the copied coordinates
      // match the hero places when those are anchored to the middle too.
      marker->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      marker->SetAnchoredPosition(cells[i]);
      layout._positionSlotList[i] = marker;
    }
  }
  // Comes last, when the layouts have their parents and markers in place.
  card->FormationSlotInit();
}

void BuildTeamCardParts(UISlot_PvpTeamInfo* card, UIEntry_MatchInfo* match) {
  if (!card) return;
  card->matchInfo = match;
  // The card's own picture-less face catches the finger that drags it; its
  // parts leave most of it bare.
  auto* face = card->gameObject()->GetComponent<engine::Image>();
  // An image already on the card is reused, so building the card again does not add a second one.
  if (!face) face = card->gameObject()->AddComponent<engine::Image>();
  // Zero alpha makes the face invisible, yet as a raycast target it still receives touches.
  // Turning that flag off would let a drag on the bare areas pass the card by.
  face->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
  face->SetRaycastTarget(true);
}

void RegisterArenaDeckTemplates() {
  // Makes a template builder for a given size. The inner lambda captures w and h by value because
  // it outlives this call.
  const auto sized = [](float w, float h) {
    return [w, h](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({w, h}); };
  };
  engine::Templates::RegisterDefault<UISlot_PvpRankTeamSlot>(sized(300.0f, 100.0f));
  engine::Templates::RegisterDefault<UISlot_PvpTeamInfo>(sized(300.0f, 100.0f));
  // The player's name over the deck, its three heroes side by side with the pet after them.
  RegisterWindowTemplate<UIPopup_PvPDeckPreview>([](engine::TemplateContext&, UIPopup_PvPDeckPreview& w) {
    CloseInCorner(w._closeBtn.Get());
    if (w._userNameText) PlaceInParent(w._userNameText->transform(), {0.0f, 240.0f}, {600.0f, 50.0f});
    // The deck is a widget of its own, so it is tested before its hero slots and pet icon are
    // reached through it.
    if (UISlot_PvpRankTeamSlot* deck = w._uISlot_PvpRankTeamSlot.Get())
      PlaceRowAt({deck->uIPvPPartySlots[0].Get(), deck->uIPvPPartySlots[1].Get(), deck->uIPvPPartySlots[2].Get(),
                  deck->_petIconEntry.Get()},
                 0.0f, {140.0f, 140.0f}, 160.0f);
  });
}

}  // namespace VORN
