/*
 * Lists the player's numbered presets and lets one be selected, renamed, edited, applied or
 * overwritten with the team on screen. Setup gives each row a deck from PresetOfSlot; a tap runs
 * through the row's callback to ClickSlot, which sets the selected number and deck that the edit,
 * copy and apply buttons work on. Number 0 means nothing is selected, since presets count from 1.
 * Decks are shared pointers, and a stored preset is the very record in DataManager's list, so a
 * change made through a row can reach the list. Copying shows its result before the server answers
 * and settles it in the reply.
 */
#include "ui/screens/character/team/UIEntry_TeamFreeSet.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace VORN {

namespace team_preset_types {
VORN_REGISTER_TYPE(UISlot_FreeSet)
VORN_REGISTER_TYPE(UIEntry_TeamFreeSet)
}  // namespace team_preset_types

namespace {

std::string DefaultPresetName(uint8_t k) {
  // The number completes the text key: preset 2 looks up UI_TEAMSETTING_PRESET_NAME_02.
  return TableManager::GetLocalizeString(runtime::Format("UI_TEAMSETTING_PRESET_NAME_0{0}", {static_cast<int32_t>(k)}));
}

DeckPtr CopyOf(const NetPacket::sNetDeckInfoT& deck) {
  auto out = std::make_shared<NetPacket::sNetDeckInfoT>(deck);
  // Copying the record copies only the pointers to its members. The list is emptied and refilled
  // with new members, so that later changes to the source do not show in the copy; a null member
  // stays null.
  out->CharInfo = {};
  for (const auto& m : deck.CharInfo) out->CharInfo.push_back(m ? std::make_shared<NetPacket::sNetDeckCharInfoT>(*m) : nullptr);
  return out;
}

}  // namespace

DeckPtr PresetOfSlot(uint8_t k) {
  DataManager* dm = DataManager::inst();
  // A list entry can exist and still hold a null record, hence the two tests below.
  const auto* stored = dm ? dm->TeamFreeSetList().Find(static_cast<int32_t>(k)) : nullptr;
  if (stored && *stored) {
    // The stored record takes the default name it is shown with.
    if (!(*stored)->Name || (*stored)->Name->empty()) (*stored)->Name = DefaultPresetName(k);
    return *stored;
  }
  // The placeholder is not put into the list, so each call for an unsaved preset makes a new one.
  auto deck = std::make_shared<NetPacket::sNetDeckInfoT>();
  deck->Slot = k;
  deck->Name = DefaultPresetName(k);
  for (int i = 0; i < team::kSlotCount; ++i) deck->CharInfo.push_back(std::make_shared<NetPacket::sNetDeckCharInfoT>());
  return deck;
}

// --- UISlot_FreeSet ---------------------------------------------------------------------------

void UISlot_FreeSet::DeclareFields(engine::WidgetFields<UISlot_FreeSet>& f) {
  using S = UISlot_FreeSet;
  f.Field("_txtFreeSetName", &S::_txtFreeSetName);
  f.Field("_btnClickSlot", &S::_btnClickSlot);
  f.Field("_btnChangeName", &S::_btnChangeName);
  f.Field("_slotPet", &S::_slotPet, PetIconField());
}

void UISlot_FreeSet::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_FreeSet> self(this);
  if (_btnClickSlot)
    _btnClickSlot->onClick().AddListener([self] {
      if (!self) return;
      // The callback is copied before the call, so it stays alive if the click leads to the row's
      // own callback being replaced or cleared.
      if (auto click = self->_slotClickAction) click(self->_teamSetData, self->_slotNumber);
    });
  if (_btnChangeName)
    _btnChangeName->onClick().AddListener([self] {
      if (!self) return;
      // The name popup may outlive the row, so the callback checks the Ref before it sends
      // anything.
      UIPopup_NameSetting::Apply apply = [self](std::string name) {
        if (self) self->ApplyChangeName(std::move(name));
      };
      UIManager::OpenWindow<UIPopup_NameSetting>(engine::AnyList{UIPopup_NameSetting::eType::DeckName, apply});
    });
}

void UISlot_FreeSet::OnDestroy() {
  _slotClickAction = {};
  _teamSetData.reset();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_FreeSet::Setup(const engine::AnyArgs& args_) {
  const size_t count = args_ ? args_->size() : 0;
  DeckPtr deck = Extensions::ParameterAt<DeckPtr>(args_, 0);
  // A call with only a deck keeps the earlier click callback. ApplyDeck and CopyDeck rely on this
  // when they redraw a row.
  if (count >= 2) _slotClickAction = Extensions::ParameterAt<OnClick>(args_, 1);
  const eOpenDeckType type = count >= 3 ? Extensions::ParameterAt<eOpenDeckType>(args_, 2) : eOpenDeckType::NONE;
  // A row without a deck is hidden and keeps its former deck and number.
  gameObject()->SetActive(deck != nullptr);
  if (deck) ApplySlotDeck(std::move(deck), type);
}

void UISlot_FreeSet::ApplySlotDeck(DeckPtr deck, eOpenDeckType type) {
  _teamSetData = std::move(deck);
  if (!_teamSetData) return;
  // The number comes from the deck, and selection and renaming go by it, not by the row's
  // position.
  _slotNumber = _teamSetData->Slot;
  // A name the player typed is shown as typed, never as markup.
  if (_txtFreeSetName && _teamSetData->Name && !_teamSetData->Name->empty())
    _txtFreeSetName->SetText(EscapeRichText(*_teamSetData->Name));
  DataManager* dm = DataManager::inst();
  // The team panel may not be open; the heroes are then shown without map limits.
  UIPanel_TeamManage* panel = UIManager::GetWindow<UIPanel_TeamManage>();
  for (size_t i = 0; i < _slotCharacters.size(); ++i) {
    UISlot_CharacterItem* cell = _slotCharacters[i].Get();
    if (!cell) continue;
    const auto& member = i < _teamSetData->CharInfo.size() ? _teamSetData->CharInfo[i] : nullptr;
    // Find gives a pointer to the stored hero pointer, so both levels are tested below.
    const auto* owned = dm && member && member->CharUid != 0 ? dm->HaveCharacterDatas().Find(member->CharUid) : nullptr;
    if (!owned || !*owned) {
      // The cell is given a null hero as well as being hidden, so that it does not hold on to the
      // hero of an earlier deck.
      cell->Setup(engine::AnyList{engine::Any(std::shared_ptr<cCharacterData>{})});
      cell->gameObject()->SetActive(false);
      continue;
    }
    if (panel) {
      // A reference into the panel's own list: filling it here fills it for the panel too. Once it
      // has entries, the remaining cells and rows reuse them and the group is not scanned again.
      auto& limits = *panel->MapCharLimitIdxs();
      if (panel->MapLimitIdx() > 0 && limits.empty()) limits = team::GroupScan(team::LimitGroupOf(panel->MapLimitIdx()));
      using TYPE = UISlot_CharacterItem::TYPE;
      // An empty list means no restriction to show. The guild battle type is then passed when
      // asked for, and otherwise the fourth argument stays blank.
      if (limits.empty()) {
        engine::Any kind;
        if (type == eOpenDeckType::GVG) kind = engine::Any(std::make_shared<UISlot_CharacterItem::TypeHolder>(TYPE::GuildBattle));
        cell->Setup(engine::AnyList{engine::Any(*owned), engine::Any(), engine::Any(), kind});
      } else {
        // The two blanks hold the places of arguments not used here, since the cell reads its
        // arguments by position.
        cell->Setup(engine::AnyList{engine::Any(*owned), engine::Any(), engine::Any(),
                                    engine::Any(std::make_shared<UISlot_CharacterItem::TypeHolder>(TYPE::Daily)),
                                    engine::Any(limits)});
      }
    } else {
      cell->Setup(engine::AnyList{engine::Any(*owned)});
    }
    cell->gameObject()->SetActive(true);
  }
  // Pet 0 shows the empty frame.
  if (_slotPet) _slotPet->Setup(engine::AnyList{engine::Any(std::make_shared<cPetDataParams>(_teamSetData->PetIndex))});
}

// Reads what the cell shows and not the deck: a hidden cell counts as 0, so a hero the player no
// longer owns compares as an empty place.
int64_t UISlot_FreeSet::ShownHeroIndex(size_t place) const {
  const UISlot_CharacterItem* cell = place < _slotCharacters.size() ? _slotCharacters[place].Get() : nullptr;
  return cell && cell->gameObject()->activeSelf() && cell->CharData() ? cell->CharData()->TableIndex() : 0;
}

void UISlot_FreeSet::IsSelect(bool selected) {
  if (_objSelect) _objSelect->SetActive(selected);
}

void UISlot_FreeSet::ApplyChangeName(std::string name) { SendPkt_ChangeDeckName(_slotNumber, std::move(name)); }

void UISlot_FreeSet::SendPkt_ChangeDeckName(uint8_t slot, std::string name) {
  engine::Ref<UISlot_FreeSet> self(this);
  // The name is captured by value because the reply comes after this call has returned.
  NetworkManager::inst().SendDeckNameChange(slot, name, [self, slot, name](std::shared_ptr<NetPacket::C2S::sNetRecv_DeckNameChangeT> reply) {
    // A missing reply is treated as a plain failure.
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result == eNetResultType::INVALID_STRING_LENGTH) {
      MyDebug::LogError("SendPkt_ChangeDeckName (INVALID_STRING_LENGTH)");
      Utils::OpenMsg("ERRMSG_NAME_UNABLE");
      return;
    }
    // Other failures change nothing and show no message here.
    if (result != eNetResultType::SUCCESS) return;
    // The stored preset is renamed before the row is looked at, so the new name is kept even when
    // the row is gone by then.
    if (DataManager* dm = DataManager::inst())
      if (auto* stored = dm->TeamFreeSetList().Find(static_cast<int32_t>(slot)); stored && *stored) (*stored)->Name = name;
    UISlot_FreeSet* s = self.Get();
    if (!s) return;
    // The shown deck may be a placeholder or a fresh copy that is not the stored record, so it
    // takes the name separately.
    if (s->_teamSetData) s->_teamSetData->Name = name;
    // Only the label is rewritten; the heroes and the pet need no redraw.
    if (s->_txtFreeSetName) s->_txtFreeSetName->SetText(EscapeRichText(name));
  });
}

// --- UIEntry_TeamFreeSet -----------------------------------------------------------------------

void UIEntry_TeamFreeSet::DeclareFields(engine::WidgetFields<UIEntry_TeamFreeSet>& f) {
  using E = UIEntry_TeamFreeSet;
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_btnEdit", &E::_btnEdit);
  f.Field("_btnCopy", &E::_btnCopy);
  f.Field("_btnApply", &E::_btnApply);
}

void UIEntry_TeamFreeSet::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_TeamFreeSet> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Hide();
    });
  if (_btnCopy)
    _btnCopy->onClick().AddListener([self] {
      // The entry cannot see the team on screen, so the click only tells the host, which can pass
      // its slots to CopyDeck.
      if (!self || self->_curSelectSlotNumber == 0) return;
      if (auto copy = self->_copyAction) copy();
    });
  if (_btnApply)
    _btnApply->onClick().AddListener([self] {
      if (self && self->_curSelectSlotNumber != 0) self->OnApply();
    });
  if (_btnEdit)
    _btnEdit->onClick().AddListener([self] {
      // An edit needs both a selected number and its deck.
      if (!self || self->_curSelectSlotNumber == 0 || !self->_CurteamSet) return;
      // The popup hands the edited deck back through ApplyDeck, which redraws the selected row.
      const OnDeck apply = [self](DeckPtr deck) {
        if (self) self->ApplyDeck(std::move(deck));
      };
      UIManager::OpenWindow<UIPopup_FreeSetSetting>(
          engine::AnyList{engine::Any(self->_CurteamSet), engine::Any(apply), engine::Any(UISlot_CharacterItem::TYPE::Have)});
    });
}

void UIEntry_TeamFreeSet::OnDestroy() {
  _slotSelectAction = {};
  _copyAction = {};
  _applyAction = {};
  _CurteamSet.reset();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_TeamFreeSet::SetButtons(bool on) {
  // The close button is left out, so the list can be closed with nothing selected.
  for (const auto* b : {&_btnEdit, &_btnCopy, &_btnApply})
    if (*b) (*b)->SetInteractable(on);
}

void UIEntry_TeamFreeSet::Setup(const engine::AnyArgs& args_) {
  const size_t count = args_ ? args_->size() : 0;
  SetButtons(false);
  // The deck of an earlier selection may still be held, which is why the button handlers test this
  // number first.
  _curSelectSlotNumber = 0;
  _slotSelectAction = Extensions::ParameterAt<OnDeck>(args_, 0);
  _copyAction = Extensions::ParameterAt<std::function<void()>>(args_, 1);
  _applyAction = Extensions::ParameterAt<OnDeck>(args_, 2);
  _Type = count >= 4 ? Extensions::ParameterAt<eOpenDeckType>(args_, 3) : eOpenDeckType::NONE;
  DataManager* dm = DataManager::inst();
  engine::Ref<UIEntry_TeamFreeSet> self(this);
  UISlot_FreeSet::OnClick click = [self](DeckPtr deck, uint8_t slot) {
    if (self) self->ClickSlot(std::move(deck), slot);
  };
  for (size_t i = 0; i < _slotFreeSet.size(); ++i) {
    UISlot_FreeSet* slot = _slotFreeSet[i].Get();
    if (!slot) continue;
    // Row 0 shows preset 1, which leaves 0 free to mean no selection.
    const auto k = static_cast<uint8_t>(i + 1);
    // Only a stored preset is given the open type. A placeholder has no heroes, so its cells are
    // hidden before the type would matter.
    const bool stored = dm && dm->TeamFreeSetList().Find(static_cast<int32_t>(k));
    DeckPtr deck = PresetOfSlot(k);
    slot->IsSelect(false);
    if (stored) {
      slot->Setup(engine::AnyList{engine::Any(deck), engine::Any(click), engine::Any(_Type)});
    } else {
      slot->Setup(engine::AnyList{engine::Any(deck), engine::Any(click)});
    }
  }
}

void UIEntry_TeamFreeSet::ClickSlot(DeckPtr deck, uint8_t slot) {
  // Runs over all rows, so that the mark of the row selected before goes off.
  for (const auto& s : _slotFreeSet)
    if (s) s->IsSelect(s->SlotNumber() == slot);
  _curSelectSlotNumber = slot;
  _CurteamSet = std::move(deck);
  // From here on there is a number and a deck for the three buttons to act on.
  SetButtons(true);
}

UISlot_FreeSet* UIEntry_TeamFreeSet::SelectedSlot() const {
  for (const auto& s : _slotFreeSet)
    if (s && s->SlotNumber() == _curSelectSlotNumber) return s.Get();
  return nullptr;
}

void UIEntry_TeamFreeSet::OnApply() {
  if (!_CurteamSet) return;
  const auto& members = _CurteamSet->CharInfo;
  // One hero is enough to apply a preset. A pet alone is not, and a deck with no member entries
  // counts as empty as well.
  if (std::all_of(members.begin(), members.end(), [](const auto& m) { return !m || m->CharUid == 0; })) {
    Utils::OpenMsg("ERRMSG_PRESET_NOT_EMPTY");
    return;
  }
  // The host is told of the selection first and of the apply second, both with the same deck, and
  // the list closes last.
  if (auto select = _slotSelectAction) select(_CurteamSet);
  if (auto apply = _applyAction) apply(_CurteamSet);
  Hide();
}

void UIEntry_TeamFreeSet::ApplyDeck(DeckPtr deck) {
  if (!deck) return;
  // The row is redrawn before the move below, which leaves `deck` null.
  if (UISlot_FreeSet* s = SelectedSlot()) s->Setup(engine::AnyList{engine::Any(deck)});
  _CurteamSet = std::move(deck);
}

void UIEntry_TeamFreeSet::CopyDeck(const std::array<engine::Ref<UISlot_TeamManageEntry>, team::kSlotCount>& entries,
                                   const UISlot_TeamManageEntry* petEntry) {
  UISlot_FreeSet* selected = SelectedSlot();
  if (!selected || !_CurteamSet) return;
  // Compares what is on screen with the selected preset, so that an identical team costs no
  // request. Pet, heroes by table index and leader slot must all agree; a missing pet entry or
  // hero entry counts as a difference.
  bool same = petEntry && petEntry->RegistedPetIndex() == _CurteamSet->PetIndex;
  for (size_t i = 0; i < entries.size() && same; ++i) {
    const UISlot_TeamManageEntry* e = entries[i].Get();
    same = e && selected->ShownHeroIndex(i) == e->RegistedCharacterIndex() && e->LeaderSlotIndex() == _CurteamSet->LeaderSlot;
  }
  if (same) {
    MyDebug::Log("!!!!!!!!!!! Not Need SaveDeck !!!!!!!!!!!!");
    return;
  }
  auto deck = std::make_shared<NetPacket::sNetDeckInfoT>();
  deck->Slot = static_cast<uint8_t>(_curSelectSlotNumber);
  // An empty name leaves the row's label as it is, so the preset's name stays readable until the
  // reply brings the record that carries it.
  deck->Name = std::string();
  for (const auto& e : entries) {
    auto m = std::make_shared<NetPacket::sNetDeckCharInfoT>();
    // A missing entry still adds a blank member, which keeps the heroes after it in their own
    // places.
    m->CharUid = e ? e->RegistedCharacterUid() : 0;
    deck->CharInfo.push_back(std::move(m));
    // The entries each carry a copy of the leader slot, and the last one present decides.
    if (e) deck->LeaderSlot = static_cast<uint16_t>(e->LeaderSlotIndex());
  }
  deck->PetIndex = petEntry ? petEntry->RegistedPetIndex() : 0;
  // Shown at once; a refused save puts the preset shown before back.
  const DeckPtr before = CopyOf(*_CurteamSet);
  selected->Setup(engine::AnyList{engine::Any(deck)});
  // Row and entry now hold this same pointer, and the reply uses it to tell whether they still
  // show this copy.
  _CurteamSet = deck;
  auto save = std::make_shared<NetPacket::sNetDeckSaveInfoT>();
  save->Slot = deck->Slot;
  save->PetIndex = deck->PetIndex;
  save->LeaderSlot = deck->LeaderSlot;
  // The request gets its own members, so it shares nothing with the deck on screen.
  for (const auto& m : deck->CharInfo) save->CharInfo.push_back(std::make_shared<NetPacket::sNetDeckCharInfoT>(*m));
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  engine::Ref<UIEntry_TeamFreeSet> self(this);
  engine::Ref<UISlot_FreeSet> shown(selected);
  dm->SendPkt_DeckSave(save->Slot, save, [self, shown, before, deck](eNetResultType result) {
    // Taken: the model's record, which keeps the preset's name, stands for it.
    DeckPtr now = before;
    if (result == eNetResultType::SUCCESS) {
      DataManager* d = DataManager::inst();
      const auto* held = d ? d->TeamFreeSetList().Find(deck->Slot) : nullptr;
      // With no stored record to switch to, the copy already on screen stays.
      if (!held || !*held) return;
      now = *held;
    }
    // Pointers are compared, not contents: if the row was given another deck while the save was
    // under way, this late reply leaves it alone.
    if (UISlot_FreeSet* s = shown.Get(); s && s->teamSetData() == deck) s->Setup(engine::AnyList{engine::Any(now)});
    // Tested apart from the row, since the player may have selected another preset in the
    // meantime.
    if (UIEntry_TeamFreeSet* e = self.Get(); e && e->_CurteamSet == deck) e->_CurteamSet = now;
  });
}

// --- Template ---------------------------------------------------------------------------------

UIEntry_TeamFreeSet* BuildTeamFreeSetAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  // The entry is held inactive while its parts are put together, and gets back the state it had at
  // the end.
  const bool wasActive = go->activeSelf();
  go->SetActive(false);
  auto* entry = t.Widget<UIEntry_TeamFreeSet>(path);
  int b = 0;
  // Places the buttons in the order listed, at x -150, -50, 50 and 150. The counter moves only for
  // a button that exists, so a missing one leaves no gap.
  for (engine::Component* c : std::initializer_list<engine::Component*>{entry->_btnClose.Get(), entry->_btnEdit.Get(),
                                                                        entry->_btnCopy.Get(), entry->_btnApply.Get()})
    if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
      rt->SetSizeDelta({80, 40});
      rt->SetAnchoredPosition({-150.0f + 100.0f * static_cast<float>(b++), -250.0f});
    }
  for (size_t i = 0; i < entry->_slotFreeSet.size(); ++i) {
    const std::string at = path + "/_slotFreeSet/" + std::to_string(i);
    engine::GameObject* slotGo = t.Child(at);
    slotGo->SetActive(false);
    auto* slot = t.Widget<UISlot_FreeSet>(at);
    engine::EnsureRectTransform(slotGo)->SetSizeDelta({500, 80});
    // Rows go downwards 90 apart from y 200, so the second stands at 110 and the third at 20; with
    // a height of 80 this leaves 10 between them.
    engine::EnsureRectTransform(slotGo)->SetAnchoredPosition({0, 200.0f - 90.0f * static_cast<float>(i)});
    // The label lets taps through to the button that fills the row.
    if (slot->_txtFreeSetName) slot->_txtFreeSetName->SetRaycastTarget(false);
    if (auto* rt = slot->_btnClickSlot ? engine::EnsureRectTransform(slot->_btnClickSlot->gameObject()) : nullptr)
      rt->StretchToParent();
    // Renaming has a small button of its own at the right of the row, apart from the one that
    // selects.
    if (auto* rt = slot->_btnChangeName ? engine::EnsureRectTransform(slot->_btnChangeName->gameObject()) : nullptr) {
      rt->SetSizeDelta({60, 40});
      rt->SetAnchoredPosition({210, 0});
    }
    if (auto* rt = slot->_slotPet ? engine::EnsureRectTransform(slot->_slotPet->gameObject()) : nullptr) {
      rt->SetSizeDelta({60, 60});
      rt->SetAnchoredPosition({120, 0});
      // The pet icon is there to look at; its graphics, inactive ones included, must not catch the
      // row's taps.
      for (engine::Graphic* g : slot->_slotPet->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetRaycastTarget(false);
    }
    slot->_objSelect = t.Child(at + "/_objSelect");
    slot->_objSelect->SetActive(false);
    for (size_t k = 0; k < slot->_slotCharacters.size(); ++k) {
      engine::GameObject* cellGo = t.Child(at + "/_slotCharacters/" + std::to_string(k));
      auto* cell = cellGo->AddComponent<UISlot_CharacterItem>();
      // A context rooted at the cell makes the field names resolve under this cell and not under
      // the row.
      engine::TemplateContext sub("UISlot_CharacterItem", *cellGo);
      engine::WidgetFields<UISlot_CharacterItem> fields;
      UISlot_CharacterItem::DeclareFields(fields);
      fields.Bind(sub, *cell);
      // The preset's heroes are shown only: the slot's button takes the taps.
      for (engine::Graphic* g : cellGo->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
      engine::EnsureRectTransform(cell->gameObject())->SetSizeDelta({60, 60});
      // The cells stand 70 apart, at x -100, -30 and 40, which keeps them left of the pet icon at
      // 120.
      engine::EnsureRectTransform(cell->gameObject())->SetAnchoredPosition({-100.0f + 70.0f * static_cast<float>(k), 0});
      slot->_slotCharacters[k] = cell;
    }
    // The row is switched on once its cells are in place, though it cannot be seen while the entry
    // above it is inactive.
    slotGo->SetActive(true);
    entry->_slotFreeSet[i] = slot;
  }
  go->SetActive(wasActive);
  return entry;
}

}  // namespace VORN
