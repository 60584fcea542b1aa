/*
 * Edits one deck of three places, a leader and a pet on a working copy, and hands that copy back
 * once a save succeeds. Opening fills the copy and the places from the caller's deck. Each hero
 * edit changes the places first, then writes them into the copy, then redraws, while pet edits go
 * straight into the copy and the pet icon. Saving sends the copy as a guild-battle or an ordinary
 * deck request, and the reply is applied only while that same copy is still being edited.
 */
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "messages/common/DeckRecords_records.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/TeamPetList.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace team_freeset_types {
VORN_REGISTER_TYPE(UIPopup_FreeSetSetting)
}  // namespace team_freeset_types

namespace {

template <class W>
void ShowIf(const engine::Ref<W>& widget, bool shown) {
  // A widget that is not bound is passed over, so the callers need no test of their own.
  if (W* w = widget.Get()) w->gameObject()->SetActive(shown);
}

// Both ends are included, and the test relies on the guild-battle values forming one unbroken
// range of the enum.
bool IsGuildBattleSlot(int32_t slot) {
  return slot >= static_cast<int32_t>(eNetDeckContentType::GUILD_BATTLE_1) &&
         slot <= static_cast<int32_t>(eNetDeckContentType::GUILD_BATTLE_3);
}

// The deck's heroes as a save request carries them (uids only).
template <class Member, class List>
void CopyMembers(const NetPacket::sNetDeckInfoT& deck, List& out) {
  for (const auto& m : deck.CharInfo) {
    auto member = std::make_shared<Member>();
    // A missing member goes out as uid 0 and is not skipped, so the position in the list stays the
    // place number: members 7, null, 9 are sent as 7, 0, 9.
    member->CharUid = m ? m->CharUid : 0;
    out.push_back(std::move(member));
  }
}

}  // namespace

void UIPopup_FreeSetSetting::CloseTop() { Arvelin::BaseUIManager::CloseWindow<UIPopup_FreeSetSetting>(false); }

void UIPopup_FreeSetSetting::DeclareFields(engine::WidgetFields<UIPopup_FreeSetSetting>& f) {
  using P = UIPopup_FreeSetSetting;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnApply", &P::_btnApply);
  f.Field("_btnCharacterFilter", &P::_btnCharacterFilter);
  f.Field("_btnPetFilter", &P::_btnPetFilter);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_txtEmptyPawn", &P::_txtEmptyPawn);
  f.Field("_txtPetCount", &P::_txtPetCount);
  f.Field("_tglCharacters", &P::_tglCharacters);
  f.Field("_tglPets", &P::_tglPets);
  f.Field("_tfCharacterGroup", &P::_tfCharacterGroup);
  f.Field("_tfPetGroup", &P::_tfPetGroup);
  LoopListField(f, "_tfPetGroup/_petList", &P::_petList,
                {.cell = "UISlot_PetIcon", .size = {400.0f, 600.0f}, .spacing = 10.0f});
  f.Field("_slotPet", &P::_slotPet, PetIconField());
}

void UIPopup_FreeSetSetting::Awake() {
  Arvelin::UIPopup::Awake();
  // The listeners hold this reference and test it when they run, since an event may come after the
  // window is gone.
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  for (const auto* close : {&_btnClose, &_btnCancel})
    if (*close) (*close)->onClick().AddListener([] { CloseTop(); });
  if (_btnApply)
    _btnApply->onClick().AddListener([self] {
      if (self) self->SaveDeck();
    });
  if (_tglCharacters)
    _tglCharacters->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnClickToggleCharacter(on);
    });
  if (_tglPets)
    _tglPets->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnClickTogglePet(on);
    });
  if (_btnPetFilter)
    _btnPetFilter->onClick().AddListener([self] {
      if (self) self->OpenPetFilter();
    });
  // The guild-battle hero list asks which deck is being edited.
  UICharaterList_Vertical::SetFreeSetSlot([]() -> std::optional<eNetDeckContentType> {
    // The window is looked up at each call and nothing is captured, so the hook still works after
    // this window is destroyed or opened for another deck. Without an open editor it gives
    // nullopt.
    auto* w = UIManager::GetWindow<UIPopup_FreeSetSetting>();
    if (!w || !UIManager::HasOpenWindow<UIPopup_FreeSetSetting>()) return std::nullopt;
    return w->CurrentSlot();
  });
}

void UIPopup_FreeSetSetting::OnDestroy() {
  // Releases the caller's callback together with whatever it captured.
  _applyDeck = {};
  Arvelin::UIPopup::OnDestroy();
}

// Without a working copy this gives the zero value of the enum, not an error.
eNetDeckContentType UIPopup_FreeSetSetting::CurrentSlot() const {
  return _deckInfo ? static_cast<eNetDeckContentType>(_deckInfo->Slot) : eNetDeckContentType{};
}

VORN_OPEN_SHAPE(UIPopup_FreeSetSetting, Opt<Deck>, Opt<std::function<void(Deck)>>, Opt<UISlot_CharacterItem::TYPE>)
void UIPopup_FreeSetSetting::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Stays false until the end of the set-up, so a toggle handler that runs meanwhile returns at
  // once. If no deck was passed it remains false and the tabs do nothing.
  _isTglReady = false;
  _originalDeckInfo = Extensions::ParameterAt<Deck>(args_, 0);
  _applyDeck = Extensions::ParameterAt<std::function<void(Deck)>>(args_, 1);
  _CharacterItemType = Extensions::ParameterAt<UISlot_CharacterItem::TYPE>(args_, 2, UISlot_CharacterItem::TYPE::Normal);
  // The old state is dropped before the null check, so opening without a deck cannot leave the
  // previous one editable: placing, removing and saving all return when _deckInfo is null.
  _deckInfo.reset();
  _places = {};
  if (!_originalDeckInfo) return;
  // New deck and new members, not shared pointers: an edit that is cancelled must not show up in
  // the caller's deck.
  _deckInfo = std::make_shared<NetPacket::sNetDeckInfoT>();
  _deckInfo->Slot = _originalDeckInfo->Slot;
  _deckInfo->Name = _originalDeckInfo->Name;
  _deckInfo->LeaderSlot = _originalDeckInfo->LeaderSlot;
  _deckInfo->PetIndex = _originalDeckInfo->PetIndex;
  DataManager* dm = DataManager::inst();
  // One member is pushed for each place, so CharInfo[i] and places[i] belong together from here
  // on. A deck with two members gets a third with uid 0.
  for (size_t i = 0; i < _places.places.size(); ++i) {
    auto member = std::make_shared<NetPacket::sNetDeckCharInfoT>();
    const auto& from = i < _originalDeckInfo->CharInfo.size() ? _originalDeckInfo->CharInfo[i] : nullptr;
    member->CharUid = from ? from->CharUid : 0;
    _deckInfo->CharInfo.push_back(member);
    // Only owned heroes take a place.
    if (const auto hero = dm && member->CharUid ? dm->GetHaveCharacterData(member->CharUid) : nullptr)
      _places.places[i] = {hero->TableIndex(), hero->Uid()};
  }
  _places.leader = _deckInfo->LeaderSlot;
  // A pet no longer owned leaves the deck.
  if (!team::OwnsPet(_deckInfo->PetIndex)) _deckInfo->PetIndex = 0;
  // The groups are switched by hand below, so no change event is wanted here.
  if (_tglCharacters) _tglCharacters->SetIsOnWithoutNotify(true);
  if (_tglPets) _tglPets->SetIsOnWithoutNotify(false);
  ShowIf(_tfCharacterGroup, true);
  ShowIf(_btnCharacterFilter, true);
  ShowIf(_tfPetGroup, false);
  ShowIf(_btnPetFilter, false);
  // Needs _deckInfo to be filled, as the list is given CurrentSlot().
  SetupHeroList();
  // Brings the copy in line with the places, so a hero that was not given a place above is gone
  // from the copy as well.
  WriteCopy();
  ShowPlaces();
  ShowDeckPet(_deckInfo->PetIndex);
  _isTglReady = true;
}

// Index 0 means no pet and hides the icon. The icon's active state is more than display:
// RegistPetSlot and SaveDeck read it, so it has to follow each change of PetIndex.
void UIPopup_FreeSetSetting::ShowDeckPet(int64_t petIdx) {
  UIEntry_PetIcon* icon = _slotPet.Get();
  if (!icon) return;
  if (petIdx == 0) {
    icon->gameObject()->SetActive(false);
    return;
  }
  icon->gameObject()->SetActive(true);
  auto params = std::make_shared<cPetDataParams>(petIdx);
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  params->onClickFunc = [self] {
    if (self) self->RemovePetSlot();
  };
  icon->Setup(engine::AnyList{engine::Any(params)});
}

void UIPopup_FreeSetSetting::Back(engine::AnyArgs args_) {
  // Ends the edit: a save reply that arrives later finds a different _deckInfo, and neither
  // applies the deck nor closes the window.
  _deckInfo.reset();
  Arvelin::UIPopup::Back(std::move(args_));
}

void UIPopup_FreeSetSetting::SetupHeroList() {
  UICharaterList_Vertical* list = _characterList.Get();
  if (!list) return;
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  UICharaterList_Vertical::OnClick click = [self](Hero hero) {
    if (self) self->RegistCharSlot(std::move(hero));
  };
  list->SetupFreeSetCharacterList(engine::AnyList{_CharacterItemType, click, CurrentSlot()});
}

// The places are the source and the copy follows them, so this has to run after a change of
// _places and before the copy is sent. The double bound keeps the loop inside the shorter of the
// two lists.
void UIPopup_FreeSetSetting::WriteCopy() {
  if (!_deckInfo) return;
  for (size_t i = 0; i < _places.places.size() && i < _deckInfo->CharInfo.size(); ++i)
    if (_deckInfo->CharInfo[i]) _deckInfo->CharInfo[i]->CharUid = _places.places[i].uid;
  _deckInfo->LeaderSlot = static_cast<uint16_t>(_places.leader);
}

// Draws from _places and looks each uid up again, so a hero that DataManager no longer returns is
// shown as an empty place.
void UIPopup_FreeSetSetting::ShowPlaces() {
  DataManager* dm = DataManager::inst();
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  const UISlot_CharacterIcon::OnClick remove = [self](Hero hero) {
    if (self) self->RemoveCharSlot(std::move(hero));
  };
  for (size_t i = 0; i < _SlotDatas.size(); ++i) {
    const auto& place = _places.places[i];
    const auto hero = dm && place.uid ? dm->GetHaveCharacterData(place.uid) : nullptr;
    if (UISlot_CharacterIcon* icon = _SlotDatas[i]._SlotChar.Get()) {
      icon->gameObject()->SetActive(hero != nullptr);
      if (hero) icon->Setup(engine::AnyList{engine::Any(hero), engine::Any(), engine::Any(remove)});
      else icon->InitData();
    }
    // An empty place gets no mark even if it is the leader's: with leader 1 and only place 0
    // filled, no mark is visible.
    ShowIf(_SlotDatas[i]._LeaderMark, hero && static_cast<int32_t>(i) == _places.leader);
  }
}

void UIPopup_FreeSetSetting::RegistCharSlot(Hero hero) {
  if (!hero || !_deckInfo) return;
  if (_CharacterItemType == UISlot_CharacterItem::TYPE::GuildBattle) {
    // A hero placed in another guild-battle deck stays there.
    if (DataManager* dm = DataManager::inst())
      for (const auto& entry : dm->TeamFreeSetList()) {
        // The deck being edited is passed over because its stored version may still hold a hero
        // already taken out here; such a hero can be placed again before saving.
        if (!entry.value || !IsGuildBattleSlot(entry.key) || entry.key == _deckInfo->Slot) continue;
        for (const auto& m : entry.value->CharInfo)
          if (m && m->CharUid == hero->Uid()) {
            Utils::OpenMsg("MSG_GUILDBATTLE_BATTLEREADY_ALREADY_SETTING_CHAR");
            return;
          }
      }
  }
  // A refused hero leaves the places as they were, so there is nothing to write or redraw.
  if (!_places.RegistChar(hero->TableIndex(), hero->Uid())) return;
  WriteCopy();
  ShowPlaces();
}

void UIPopup_FreeSetSetting::RemoveCharSlot(Hero hero) {
  if (!hero || !_deckInfo) return;
  // The place is found by table index; the uid of the hero passed in plays no part.
  _places.RemoveChar(hero->TableIndex());
  WriteCopy();
  ShowPlaces();
}

void UIPopup_FreeSetSetting::ChangeLeaderSlot(int32_t previous) {
  _places.ChangeLeader(previous);
  WriteCopy();
  ShowPlaces();
}

void UIPopup_FreeSetSetting::OnClickToggleCharacter(bool on) {
  // The tab that is switched off reports too, with on false. Only the one switched on may change
  // the groups.
  if (!_isTglReady || !on) return;
  ShowIf(_tfCharacterGroup, true);
  ShowIf(_btnCharacterFilter, true);
  ShowIf(_tfPetGroup, false);
  ShowIf(_btnPetFilter, false);
  SetupHeroList();
}

void UIPopup_FreeSetSetting::OnClickTogglePet(bool on) {
  if (!_isTglReady || !on) return;
  ShowIf(_tfPetGroup, true);
  ShowIf(_btnPetFilter, true);
  ShowIf(_tfCharacterGroup, false);
  ShowIf(_btnCharacterFilter, false);
  std::vector<int64_t> pets = team::OwnedPets();
  // Sorted before the cells are built, because a cell's slotIdx is its position in the final
  // order.
  std::stable_sort(pets.begin(), pets.end(), [this](int64_t x, int64_t y) { return PetIconCompare(x, y) < 0; });
  ShowPetCells(std::move(pets), _CharacterItemType == UISlot_CharacterItem::TYPE::GuildBattle);
}

// The limit exists for guild battle only. For another kind of editor, or without a working copy or
// DataManager, the answer is false and the pet stays selectable.
bool UIPopup_FreeSetSetting::UsedByOtherGuildDeck(int64_t petIdx) const {
  if (_CharacterItemType != UISlot_CharacterItem::TYPE::GuildBattle || !_deckInfo) return false;
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  std::vector<PetDeckEntry> decks;
  for (const auto& deck : dm->GuildBattleDeckInfo())
    if (deck) decks.push_back({static_cast<int32_t>(deck->Slot), deck->PetIndex});
  // The edited deck's slot goes along with the list, so that the rule can tell this deck from the
  // others.
  return IsPetInOtherGuildDeck(_deckInfo->Slot, petIdx, decks);
}

// A negative result puts x first. For two unused pets of equal grade, 5 against 9 gives 1, so 9
// comes first. Two different indices never compare as 0, so the order does not depend on how the
// list was gathered.
int UIPopup_FreeSetSetting::PetIconCompare(int64_t x, int64_t y) const {
  const bool usedX = UsedByOtherGuildDeck(x), usedY = UsedByOtherGuildDeck(y);
  if (usedX != usedY) return usedX ? 1 : -1;
  const int32_t gradeX = team::PetGrade(x), gradeY = team::PetGrade(y);
  if (gradeX != gradeY) return gradeX < gradeY ? -1 : 1;
  return x > y ? -1 : x < y ? 1 : 0;
}

std::vector<int64_t>& UIPopup_FreeSetSetting::ShowPetIconList(eGradeFilterType mask, std::vector<int64_t>& list) {
  const auto bits = static_cast<int32_t>(mask);
  // One shared bit is enough to stay: mask 6 keeps the grade bits 2 and 4 and drops 1. A mask of 0
  // empties the list.
  std::erase_if(list, [bits](int64_t petIdx) { return (team::PetGradeBit(petIdx) & bits) == 0; });
  return list;
}

void UIPopup_FreeSetSetting::ShowPetCells(std::vector<int64_t> pets, bool deckType) {
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(pets.size());
  for (size_t i = 0; i < pets.size(); ++i) {
    auto params = std::make_shared<cUISlot_PetDataParams>(pets[i]);
    params->isSelect = false;
    params->slotIdx = static_cast<int32_t>(i);
    // The cell number is reported along with the pet because RegistPetSlot needs it to move the
    // selection mark.
    params->onClickFunc = [self](int32_t cell, int64_t petIdx) {
      if (self) self->RegistPetSlot(cell, petIdx);
    };
    if (deckType && _deckInfo) params->deckType = static_cast<eNetDeckContentType>(_deckInfo->Slot);
    rows.push_back(UILoopScrollRect::Row{engine::Any(params)});
  }
  // The new cells all start unselected, so the mark position of the former list no longer means
  // anything.
  _curPetSlotIdx = 0;
  if (_petList) _petList->InitItemSetupArguments(rows, 0);
}

void UIPopup_FreeSetSetting::SetupPetIconScroll(cPetData::sFilterOption option) {
  constexpr auto kEither = static_cast<int32_t>(eHaveStateFilterType::HAVE) | static_cast<int32_t>(eHaveStateFilterType::NOTHAVE);
  // With neither bit set no pet can match, so the list is emptied and the gathering and sorting
  // are skipped.
  if ((static_cast<int32_t>(option.haveStateType) & kEither) == 0) {
    if (_petList) _petList->Clear();
    return;
  }
  // This may bring in pets that are not owned. They can be seen, but RegistPetSlot refuses a tap
  // on them.
  std::vector<int64_t> pets = team::PetsOfHaveState(option.haveStateType);
  ShowPetIconList(option.gradeType, pets);
  std::stable_sort(pets.begin(), pets.end(), [this](int64_t x, int64_t y) { return PetIconCompare(x, y) < 0; });
  // Every cell carries the deck's slot here, whatever the editor's kind.
  ShowPetCells(std::move(pets), true);
}

void UIPopup_FreeSetSetting::UpdateFilterOption(cPetData::sFilterOption option) { SetupPetIconScroll(option); }

void UIPopup_FreeSetSetting::OpenPetFilter() {
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  UIPopup_PetFilter::OnApply apply = [self](cPetData::sFilterOption option) {
    if (self) self->UpdateFilterOption(option);
  };
  // The popup is handed a fresh option for owned pets each time, not the filter applied last.
  cPetData::sFilterOption option;
  option.haveStateType = eHaveStateFilterType::HAVE;
  UIManager::OpenWindow<UIPopup_PetFilter>(engine::AnyList{true, option, apply, true});
}

// The refusals come before any change, so a rejected tap leaves the copy, the icon and the mark as
// they were.
void UIPopup_FreeSetSetting::RegistPetSlot(int32_t cell, int64_t petIdx) {
  if (!_deckInfo || !team::OwnsPet(petIdx)) return;
  if (UsedByOtherGuildDeck(petIdx)) {
    Utils::OpenMsg("MSG_GUILDBATTLE_BATTLEREADY_ALREADY_SETTING_PET");
    return;
  }
  // The pet shown already: the tap takes it out; the marks stay.
  if (_slotPet && _slotPet->gameObject()->activeSelf() && _deckInfo->PetIndex == petIdx) {
    RemovePetSlot();
    return;
  }
  _deckInfo->PetIndex = petIdx;
  ShowDeckPet(petIdx);
  // Needs the former cell, so _curPetSlotIdx is updated only afterwards: a first tap on cell 4
  // moves the mark from 0 to 4, and a tap on 2 then moves it from 4 to 2.
  team::MovePetMark(_petList.Get(), _curPetSlotIdx, cell);
  _curPetSlotIdx = cell;
}

void UIPopup_FreeSetSetting::RemovePetSlot() {
  if (!_deckInfo) return;
  _deckInfo->PetIndex = 0;
  if (_slotPet) _slotPet->gameObject()->SetActive(false);
}

void UIPopup_FreeSetSetting::SaveDeck() {
  // The pet icon is required, since its active state decides below whether a pet is saved.
  if (!_deckInfo || !_slotPet) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  bool empty = true;
  // One filled place is enough to go on; only a deck with no hero at all is refused.
  for (size_t i = 0; i < _places.places.size(); ++i) empty = empty && _places.Empty(i);
  if (empty) {
    Utils::OpenMsg("ERRMSG_NOT_EMPTY_LEADER_SLOT");
    return;
  }
  WriteCopy();
  // The pet the deck shows, none when its icon is hidden.
  if (!_slotPet->gameObject()->activeSelf()) _deckInfo->PetIndex = 0;
  // This shares the working deck and does not duplicate it. The pointer serves as the identity of
  // the edit: reopening creates a new deck and Back drops it, so the comparison in the reply fails
  // in both cases.
  const Deck copy = _deckInfo;
  engine::Ref<UIPopup_FreeSetSetting> self(this);
  const DataManager::OnItemResult done = [self, copy](eNetResultType result) {
    UIPopup_FreeSetSetting* w = self.Get();
    // After a failed save the window stays open with the edits kept, and the caller's callback is
    // not run.
    if (!w || result != eNetResultType::SUCCESS || w->_deckInfo != copy) return;
    w->_originalDeckInfo = copy;
    // Called through a local copy, so the function outlives the call even if it reopens this
    // window and _applyDeck is replaced.
    if (auto apply = w->_applyDeck) apply(copy);
    CloseTop();
  };
  // The deck's slot picks the kind of request, not the item type passed to Open.
  if (IsGuildBattleSlot(copy->Slot)) {
    auto save = std::make_shared<NetPacket::sNetGuildBattleDeckSaveInfoT>();
    save->Slot = copy->Slot;
    save->PetIndex = copy->PetIndex;
    save->LeaderSlot = copy->LeaderSlot;
    CopyMembers<NetPacket::sNetGuildBattleDeckCharInfoT>(*copy, save->CharInfo);
    dm->SendPkt_GuildBattleDeckSave(save, done);
    return;
  }
  auto save = std::make_shared<NetPacket::sNetDeckSaveInfoT>();
  save->Slot = copy->Slot;
  save->PetIndex = copy->PetIndex;
  save->LeaderSlot = copy->LeaderSlot;
  CopyMembers<NetPacket::sNetDeckCharInfoT>(*copy, save->CharInfo);
  dm->SendPkt_DeckSave(save->Slot, save, done);
}

void RegisterFreeSetSettingTemplate() {
  RegisterWindowTemplate<UIPopup_FreeSetSetting>([](engine::TemplateContext& t, UIPopup_FreeSetSetting& p) {
    BuildTabSet(*t.Child("_tabs"), {p._tglCharacters.Get(), p._tglPets.Get()}, 0);
    p._characterList = BuildHeroListAt<UICharaterList_Vertical>(t, "_tfCharacterGroup/_characterList");
    for (size_t i = 0; i < p._SlotDatas.size(); ++i) {
      const std::string at = "_SlotDatas/" + std::to_string(i);
      engine::GameObject* iconGo = t.Child(at + "/_SlotChar");
      auto* icon = iconGo->AddComponent<UISlot_CharacterIcon>();
      // The context is rooted at the icon's own object, so the icon's field names resolve below it
      // and not below the window.
      engine::TemplateContext sub("UISlot_CharacterIcon", *iconGo);
      engine::WidgetFields<UISlot_CharacterIcon> fields;
      UISlot_CharacterIcon::DeclareFields(fields);
      fields.Bind(sub, *icon);
      // The three places stand side by side at x -150, 0 and 150.
      engine::EnsureRectTransform(t.Child(at))->SetAnchoredPosition({-150.0f + 150.0f * static_cast<float>(i), 250.0f});
      engine::EnsureRectTransform(iconGo)->SetSizeDelta({100, 100});
      p._SlotDatas[i]._SlotChar = icon;
      p._SlotDatas[i]._LeaderMark = engine::EnsureRectTransform(t.Child(at + "/_LeaderMark"));
      // Hidden until ShowPlaces finds a hero in the leader's place.
      p._SlotDatas[i]._LeaderMark->gameObject()->SetActive(false);
    }
    const auto place = [](engine::Component* c, engine::Vector2 size, engine::Vector2 at) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
      }
    };
    place(p._tfCharacterGroup.Get(), {200, 700}, {-300, 0});
    place(p._characterList.Get(), {120, 600}, {0, 0});
    place(p._tfPetGroup.Get(), {400, 700}, {-300, 0});
    place(p._petList.Get(), {400, 600}, {0, 0});
    place(p._slotPet.Get(), {100, 100}, {150, 120});
    int i = 0;
    // The column runs down from y 300 to 0 in steps of 50. A missing widget still uses up its
    // step, since i is raised before place tests for null.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p._btnClose.Get(), p._btnCancel.Get(), p._btnApply.Get(), p._btnCharacterFilter.Get(), p._btnPetFilter.Get(),
             p._tglCharacters.Get(), p._tglPets.Get()})
      place(c, {90, 40}, {300.0f, 300.0f - 50.0f * static_cast<float>(i++)});
  });
}

}  // namespace VORN
