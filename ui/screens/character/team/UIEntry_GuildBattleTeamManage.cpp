/*
 * Shows the three guild battle decks as tappable widgets and remembers which kind was tapped last.
 * The entry's Setup fetches each deck from DataManager's preset list, or makes an empty one, and
 * hands it to a widget along with a click callback. A tap travels from the widget's button through
 * that callback to the virtual ClickSlot, which records the kind; the select marks change only
 * when UpdateSlotSelectState is called. The builders at the end must have run first, since Setup
 * needs the scroll content and the prototype they leave in the entry.
 */
#include "ui/screens/character/team/UIEntry_GuildBattleTeamManage.h"

#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Templates.h"
#include "messages/common/ContentRecords_records.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace VORN {

namespace team_guild_deck_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleDeck)
VORN_REGISTER_TYPE(UIEntry_GuildBattleTeamManage)
}  // namespace team_guild_deck_types

namespace {

constexpr int32_t kGuildDeckFirst = static_cast<int32_t>(eNetDeckContentType::GUILD_BATTLE_1);

// The deck stored for a guild-battle kind, or an empty one of that kind.
std::shared_ptr<NetPacket::sNetDeckInfoT> GuildDeckOf(int32_t kind) {
  // Guild decks live in the same list as the numbered presets, keyed by their kind. The held
  // record itself is returned, not a copy, so what a widget writes to its deck reaches the list
  // too.
  if (DataManager* dm = DataManager::inst())
    if (const auto* held = dm->TeamFreeSetList().Find(kind); held && *held) return *held;
  // The placeholder is not added to the list. Its three blank members have the shape of a full
  // deck, with one entry per hero cell.
  auto deck = std::make_shared<NetPacket::sNetDeckInfoT>();
  deck->Slot = static_cast<uint8_t>(kind);
  deck->Name = std::string();
  for (int i = 0; i < 3; ++i) deck->CharInfo.push_back(std::make_shared<NetPacket::sNetDeckCharInfoT>());
  return deck;
}

}  // namespace

// --- The deck widget ---------------------------------------------------------------------------------

void UISlot_GuildBattleDeck::DeclareFields(engine::WidgetFields<UISlot_GuildBattleDeck>& f) {
  using S = UISlot_GuildBattleDeck;
  f.Field("_DeckName", &S::_DeckName);
  f.Field("_TxtDeckBattlePower", &S::_TxtDeckBattlePower);
  f.Field("_slotPet", &S::_slotPet, PetIconField());
  // Last, so that the tap lands on the button over the pictures.
  f.Field("_btnSlot", &S::_btnSlot);
}

void UISlot_GuildBattleDeck::Awake() {
  Arvelin::UISlot::Awake();
  // The listener holds a Ref and tests it, because the click may come when the widget is gone.
  engine::Ref<UISlot_GuildBattleDeck> self(this);
  if (_btnSlot)
    _btnSlot->onClick().AddListener([self] {
      // The deck is read at the time of the tap, so a later Setup needs no new listener.
      if (self && self->_CallBackClickSlot) self->_CallBackClickSlot(self->_DeckData);
    });
}

void UISlot_GuildBattleDeck::OnDestroy() {
  _CallBackClickSlot = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_GuildBattleDeck::Setup(const engine::AnyArgs& args_) {
  gameObject()->SetActive(true);
  const std::string prefix = TableManager::GetLocalizeString("UI_TEAMSETTING_BATTLE_POWER");
  Deck deck;
  // The deck is stored before the power and the cells are worked out, as both read _DeckData and
  // not the argument.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(deck) && deck) _DeckData = deck;
  OnClick click;
  if (args_ && args_->size() > 1 && (*args_)[1].TryGet(click) && click) _CallBackClickSlot = std::move(click);
  int64_t power = 0;
  if (deck) {
    // Turns the kind into a team number from 1 to 3. With kinds 110 to 112, slot 111 gives 111 -
    // 110 + 1 = 2 and the key ending in TEAM_02. A deck of some other kind gets a blank title.
    const int32_t title = static_cast<int32_t>(deck->Slot) - kGuildDeckFirst + 1;
    if (_DeckName)
      _DeckName->SetText(title >= 1 && title <= 3
                             ? TableManager::GetLocalizeString("UI_GUILDBATTLE_BATTLEREADY_TEAM_0" + std::to_string(title))
                             : std::string());
    power = CaclBattlePower();
    SetDeck();
  }
  if (_TxtDeckBattlePower) _TxtDeckBattlePower->SetText(prefix + std::to_string(power));
}

int64_t UISlot_GuildBattleDeck::CaclBattlePower() const {
  DataManager* dm = DataManager::inst();
  if (!dm || !_DeckData) return 0;
  // Summed in 64 bits; blank members and heroes the player does not own are passed over.
  int64_t sum = 0;
  for (const auto& m : _DeckData->CharInfo)
    if (m && m->CharUid != 0)
      if (const auto hero = dm->GetHaveCharacterData(m->CharUid)) sum += static_cast<int64_t>(hero->GetBattlePower(0));
  return sum;
}

void UISlot_GuildBattleDeck::SetDeck() {
  DataManager* dm = DataManager::inst();
  if (!_DeckData) return;
  for (size_t i = 0; i < _CharDeckSlot.size(); ++i) {
    UISlot_CharacterItem* cell = _CharDeckSlot[i].Get();
    if (!cell) continue;
    // A deck with fewer members than cells reads as null for the rest instead of running past its
    // end.
    const auto& m = i < _DeckData->CharInfo.size() ? _DeckData->CharInfo[i] : nullptr;
    const auto hero = dm && m && m->CharUid != 0 ? dm->GetHaveCharacterData(m->CharUid) : nullptr;
    // A cell without an owned hero is hidden, so the hero of an earlier deck does not stay on
    // show.
    cell->gameObject()->SetActive(hero != nullptr);
    if (hero) cell->Setup(engine::AnyList{engine::Any(hero)});
  }
  if (!_slotPet) return;
  // This result drives the rest: whether the deck keeps its pet, whether the icon is shown, and
  // whether it is set up at all.
  const bool owned = dm && _DeckData->PetIndex != 0 && dm->PetData().HavePetDatas().ContainsKey(_DeckData->PetIndex);
  // A pet no longer owned leaves the deck.
  if (!owned) _DeckData->PetIndex = 0;
  _slotPet->gameObject()->SetActive(owned);
  if (owned) _slotPet->Setup(engine::AnyList{engine::Any(std::make_shared<cPetDataParams>(_DeckData->PetIndex))});
}

void UISlot_GuildBattleDeck::SetSelcet(eNetDeckContentType type) {
  // Without a deck the mark goes off. Both sides are widened to int32_t because the slot is a
  // plain number and the type an enum.
  if (auto* mark = _SelectImgObj.Get())
    mark->SetActive(_DeckData && static_cast<int32_t>(_DeckData->Slot) == static_cast<int32_t>(type));
}

void UISlot_GuildBattleDeck::SetUseableState(bool useable) {
  if (auto* cover = _DimmedObj.Get()) cover->SetActive(!useable);
}

// Only heroes count: a deck holding just a pet is still empty.
bool UISlot_GuildBattleDeck::IsEmptyDeck() const {
  if (!_DeckData) return true;
  for (const auto& m : _DeckData->CharInfo)
    if (m && m->CharUid != 0) return false;
  return true;
}

// --- The entry ------------------------------------------------------------------------------------------

void UIEntry_GuildBattleTeamManage::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleTeamManage>&) {}

void UIEntry_GuildBattleTeamManage::Setup(const engine::AnyArgs&) {
  gameObject()->SetActive(true);
  // Forgets the selection but leaves the widgets' marks alone; UpdateSlotSelectState has to follow
  // for them to show it.
  _CurSelectDeckType = eNetDeckContentType::NONE;
  engine::Ref<UIEntry_GuildBattleTeamManage> self(this);
  // Goes through the virtual ClickSlot, so a derived entry's own rules apply to taps on widgets
  // made here.
  const UISlot_GuildBattleDeck::OnClick click = [self](Deck deck) {
    if (self) self->ClickSlot(std::move(deck));
  };
  // A null list means the widgets have not been made yet; once it exists, calls take the reuse
  // path below.
  if (!_FreeSetSlot) {
    _FreeSetSlot = std::make_unique<std::vector<GuildBattleSlotData>>();
    UISlot_GuildBattleDeck* prototype = _GuildBattleDeckPrototype.Get();
    engine::RectTransform* content = _ScrollRect ? _ScrollRect->content() : nullptr;
    if (!prototype || !content) return;
    // The prototype only has to be there; the player sees the copies.
    prototype->gameObject()->SetActive(false);
    // Copies of the prototype's own template.
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_GuildBattleDeck"));
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t kind = kGuildDeckFirst + i;
      engine::GameObject* copy = engine::GameObject::Instantiate(original, content->transform());
      auto* slot = copy ? copy->GetComponent<UISlot_GuildBattleDeck>() : nullptr;
      if (!slot) continue;
      slot->Setup(engine::AnyList{engine::Any(GuildDeckOf(kind)), engine::Any(click)});
      // The kind is kept beside the widget, so later calls find a deck's widget by kind and not by
      // its position.
      _FreeSetSlot->emplace_back(static_cast<eNetDeckContentType>(kind), engine::Ref<UISlot_GuildBattleDeck>(slot));
    }
    // The copies have just joined the column, which must place them anew.
    engine::LayoutRebuilder::MarkLayoutForRebuild(content);
    return;
  }
  // A widget that has since been destroyed yields null from its Ref and is skipped.
  for (const auto& data : *_FreeSetSlot)
    if (UISlot_GuildBattleDeck* slot = data._SlotFreeSet.Get())
      slot->Setup(engine::AnyList{engine::Any(GuildDeckOf(static_cast<int32_t>(data._Type))), engine::Any(click)});
}

void UIEntry_GuildBattleTeamManage::UpdateSlotSelectState() {
  if (!_FreeSetSlot) return;
  for (const auto& data : *_FreeSetSlot)
    if (UISlot_GuildBattleDeck* slot = data._SlotFreeSet.Get()) slot->SetSelcet(_CurSelectDeckType);
}

void UIEntry_GuildBattleTeamManage::ClickSlot(Deck deck) {
  // Records the kind only; a null deck keeps the earlier selection.
  if (deck) _CurSelectDeckType = static_cast<eNetDeckContentType>(deck->Slot);
}

void UIEntry_GuildBattleTeamManage::ApplyDeck(Deck deck) {
  if (!deck || !_FreeSetSlot) return;
  engine::Ref<UIEntry_GuildBattleTeamManage> self(this);
  const UISlot_GuildBattleDeck::OnClick click = [self](Deck d) {
    if (self) self->ClickSlot(std::move(d));
  };
  // Matched by the deck's own slot, so a deck of another kind changes nothing. Only the widget is
  // redrawn: the stored list is not written, and the next Setup shows the stored deck again.
  for (const auto& data : *_FreeSetSlot)
    if (static_cast<int32_t>(data._Type) == static_cast<int32_t>(deck->Slot))
      if (UISlot_GuildBattleDeck* slot = data._SlotFreeSet.Get()) slot->Setup(engine::AnyList{engine::Any(deck), engine::Any(click)});
}

// --- Templates ------------------------------------------------------------------------------------------

void RegisterGuildBattleDeckTemplate() {
  // The first function sizes the root. The second gets the finished widget and adds what
  // DeclareFields does not cover: the hero cells, the select mark and the dimming cover.
  engine::Templates::RegisterDefault<UISlot_GuildBattleDeck>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({500, 120}); },
      [](engine::TemplateContext& t, UISlot_GuildBattleDeck& s) {
        for (size_t k = 0; k < s._CharDeckSlot.size(); ++k) {
          engine::GameObject* cellGo = t.Child("_CharDeckSlot/" + std::to_string(k));
          auto* cell = cellGo->AddComponent<UISlot_CharacterItem>();
          // Each cell gets a template context rooted at its own object, so its field names are
          // looked up under that cell and the three do not share parts.
          engine::TemplateContext sub("UISlot_CharacterItem", *cellGo);
          engine::WidgetFields<UISlot_CharacterItem> fields;
          UISlot_CharacterItem::DeclareFields(fields);
          fields.Bind(sub, *cell);
          // The deck's heroes are shown only: the slot's button takes the taps.
          for (engine::Graphic* g : cellGo->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
          engine::EnsureRectTransform(cellGo)->SetSizeDelta({80, 80});
          // The centres stand 90 apart at x -150, -60 and 30, which leaves 10 between cells 80
          // wide.
          engine::EnsureRectTransform(cellGo)->SetAnchoredPosition({-150.0f + 90.0f * static_cast<float>(k), 0});
          s._CharDeckSlot[k] = cell;
        }
        s._SelectImgObj = t.Child("_SelectImgObj");
        // Mark and cover start hidden, until SetSelcet or SetUseableState shows them.
        s._SelectImgObj->SetActive(false);
        s._DimmedObj = t.Child("_DimmedObj");
        s._DimmedObj->SetActive(false);
        // The button fills the whole deck, so a tap anywhere on it selects.
        if (auto* rt = s._btnSlot ? engine::EnsureRectTransform(s._btnSlot->gameObject()) : nullptr) rt->StretchToParent();
      });
}

void BuildGuildBattleDeckRow(engine::TemplateContext& t, const std::string& path, UIEntry_GuildBattleTeamManage& entry) {
  engine::GameObject* view = t.Child(path + "/_ScrollRect");
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = engine::EnsureRectTransform(t.Child(path + "/_ScrollRect/Content"));
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  entry._ScrollRect = scroll;
  // The three decks one under another: piled on one place, only the top one would take a tap.
  auto* column = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // The column only positions the decks and leaves their size alone. Three decks of 120 with gaps
  // of 10 take up 380 in height.
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;
  column->spacing = 10.0f;
  // Centred on the entry's place, which the screen holds.
  column->childAlignment = engine::TextAnchor::MiddleCenter;
  // Found by name, so RegisterGuildBattleDeckTemplate has to come first. Without the template the
  // prototype stays unset and the entry's Setup makes no decks.
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_GuildBattleDeck"));
  if (original) {
    engine::GameObject* prototype = engine::GameObject::Instantiate(original, content->transform());
    prototype->SetActive(false);
    entry._GuildBattleDeckPrototype = prototype->GetComponent<UISlot_GuildBattleDeck>();
  }
}

UIEntry_GuildBattleTeamManage* BuildGuildBattleTeamManageAt(engine::TemplateContext& t, const std::string& path) {
  // The entry is made before its row, which stores the scroll view and the prototype in it.
  auto* entry = t.Widget<UIEntry_GuildBattleTeamManage>(path);
  BuildGuildBattleDeckRow(t, path, *entry);
  return entry;
}

}  // namespace VORN
