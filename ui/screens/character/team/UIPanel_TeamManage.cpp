/*
 * Edits a team of heroes and a pet on a working copy, copy_, and sends it to the server on accept.
 * Open fills the copy from the live party; picker, drag, auto-arrange and preset callbacks change
 * it, then redraw the slots and recompute the power label and the accept button.
 * _curDeckSlotNumber decides how accept saves: nonzero exchanges to that stored preset, zero sends
 * the pet and the heroes as separate requests. Manual edits therefore reset it through
 * UnSetFreeSetDeck. Replies arrive later, so their callbacks hold an engine::Ref and test it
 * before touching the panel.
 */
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "engine/OpenShape.h"
#include "ui/framework/UIShow.h"
#include "ui/screens/character/team/UIPanel_TeamSettingBase.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/ContentRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "shell/Extensions.h"
#include "shell/PopupServices.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UIEntry_TeamFreeSet.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/character/team/UIEntry_GuildBattleTeamManage.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace team_panel_types {
VORN_REGISTER_TYPE(UIPanel_TeamManage)
}  // namespace team_panel_types

namespace {

// Null stands both for an empty place (uid 0) and for a uid that is not among the owned heroes, so
// callers handle the two alike.
std::shared_ptr<cCharacterData> OwnedHero(DataManager& dm, uint64_t uid) {
  if (uid == 0) return nullptr;
  const auto* found = dm.HaveCharacterDatas().Find(uid);
  return found ? *found : nullptr;
}

std::shared_ptr<cPetPawnData> OwnedPet(DataManager& dm, int64_t index) {
  if (index <= 0) return nullptr;
  const auto* found = dm.PetData().HavePetDatas().Find(index);
  return found ? *found : nullptr;
}

// True only in gvg mode while the current zone is in WAIT. With no zone the message is shown.
bool SavedMessageHidden(bool gvg) {
  const ZoneWorld* zone = WorldManager::curZoneWorld();
  return gvg && zone && zone->State() == eNetInstanceState::WAIT;
}

}  // namespace

// Binds the widgets found by name. The team slots, pet slot, hero list, preset entry and drag icon
// are not bound here; the template builder at the end of the file assigns them.
void UIPanel_TeamManage::DeclareFields(engine::WidgetFields<UIPanel_TeamManage>& f) {
  using P = UIPanel_TeamManage;
  f.Field("_btnAutoTeamSet", &P::_btnAutoTeamSet);
  f.Field("_btnFreeSet", &P::_btnFreeSet);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnQuit", &P::_btnQuit);
  f.Field("_btnAcceptTeam", &P::_btnAcceptTeam);
  f.Field("_imgTimer", &P::_imgTimer);
  f.Field("_txtTeamFreeSetName", &P::_txtTeamFreeSetName);
  f.Field("_txtTeamBattlePower", &P::_txtTeamBattlePower);
}

void UIPanel_TeamManage::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_TeamManage> self(this);
  const auto wire = [&self](const engine::Ref<Arvelin::UIButton>& button, void (UIPanel_TeamManage::*act)()) {
    // A button the layout lacks is skipped. The listener keeps a Ref rather than a bare pointer,
    // so a click after the panel is gone does nothing.
    if (button)
      button->onClick().AddListener([self, act] {
        if (UIPanel_TeamManage* p = self.Get()) (p->*act)();
      });
  };
  // These two close windows directly and do not pass through Back, so the gvg refusal there does
  // not cover them; Open hides both buttons in that mode instead.
  if (_btnBack) _btnBack->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPanel_TeamManage>(false); });
  if (_btnQuit) _btnQuit->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  wire(_btnAcceptTeam, &UIPanel_TeamManage::OnClickBtn_AcceptTeam);
  wire(_btnAutoTeamSet, &UIPanel_TeamManage::OnClickBtn_AutoTeamSettingButton);
  wire(_btnFreeSet, &UIPanel_TeamManage::OnClickFreeSetBtn);
  // The picker's hero list fills this panel's allowed list itself, for as
  // long as the panel exists.
  UICharaterList_Vertical::SetTeamLimitList([self]() -> std::shared_ptr<std::vector<int64_t>> {
    // Hands out the shared vector itself, not a copy, so what the list writes is what accept later
    // reads. Open and Close clear it in place and keep the same object.
    return self ? self->_mapCharLimitIdxs : nullptr;
  });
}

void UIPanel_TeamManage::OnDestroy() {
  // The provider was set on the list class rather than on one list, so it has to be withdrawn here
  // or it would outlive the panel.
  UICharaterList_Vertical::SetTeamLimitList({});
  _entryFreeSet = nullptr;
  Arvelin::UIPanel::OnDestroy();
}

// Both arguments are optional. Without a mode the panel opens as NONE; without a limit index the
// limit is looked up from the current map. A passed index is taken as it is, even 0, and skips the
// lookup.
VORN_OPEN_SHAPE(UIPanel_TeamManage, Opt<eOpenDeckType>, Opt<int64_t>)
void UIPanel_TeamManage::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  const size_t count = args_ ? args_->size() : 0;
  _openType = count >= 1 ? Extensions::ParameterAt<eOpenDeckType>(args_, 0) : eOpenDeckType::NONE;
  ui::Show(_btnBack.Get(), !IsGvgTeamManage());
  ui::Show(_btnQuit.Get(), !IsGvgTeamManage());
  _mapLimitIdx = 0;
  DataManager* dm = DataManager::inst();
  if (count >= 2) {
    _mapLimitIdx = Extensions::ParameterAt<int64_t>(args_, 1);
  } else if (dm) {
    // Only a weekly limit of the map restricts the team here.
    if (const auto map = models::Row(TableManager::mapBasicTable(), dm->curMapIndex()))
      if (const auto limit = models::Row(TableManager::mapLimitTable(), map->mapLimitIndex))
        if (limit->MAP_LIMIT_TYPE == eNetMapLimitType::WEEKLY_LIMIT) _mapLimitIdx = limit->MAP_LIMIT_INDEX;
  }
  _mapCharLimitIdxs->clear();
  ui::Show(_slotDragCharacter.Get(), false);
  // The live party is loaded next, and it is no preset, so the preset number and its label are
  // cleared first.
  UnSetFreeSetDeck();
  InitTeamSlot();
  // UnSetFreeSetDeck leaves this pointer alone, so it needs its own reset; otherwise auto-arrange
  // would take the leader place of a preset applied in an earlier opening.
  _curSlotTeam.reset();
  if (_btnAcceptTeam) {
    _btnAcceptTeam->SetIsDisabledState(false);
    // The copy has just been taken from the live party, so outside gvg there is nothing to save
    // and the button waits for RefreshAccept. In gvg mode an unchanged team can be accepted too.
    _btnAcceptTeam->SetInteractable(IsGvgTeamManage());
  }
  UpdateTeamBattlePower();
}

void UIPanel_TeamManage::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  _mapLimitIdx = 0;
  _mapCharLimitIdxs->clear();
}

void UIPanel_TeamManage::Back(engine::AnyArgs args_) {
  // In gvg mode the panel stays open and the player gets a message. Otherwise the preset entry is
  // hidden and an open common popup is closed before the panel itself.
  if (IsGvgTeamManage()) {
    Utils::OpenMsg("ERRMSG_GUILD_BATTLE_NOT_USE");
    return;
  }
  ui::Show(_entryFreeSet.Get(), false);
  if (UIManager::HasOpenWindow<UIPopup_Common>()) Arvelin::BaseUIManager::CloseWindow<UIPopup_Common>(false);
  Arvelin::BaseUIManager::CloseWindow<UIPanel_TeamManage>(false, std::move(args_));
}

// Looks the pawn up at each call, so the answer follows the live state and not the state when the
// panel opened. A hero without a pawn counts as not dead.
team::DeadTeamHero UIPanel_TeamManage::DeadCheck() const {
  return [](uint64_t uid) {
    DataManager* dm = DataManager::inst();
    if (!dm || uid == 0) return false;
    const auto pawn = dm->GetUserPawnData(uid);
    return pawn != nullptr && pawn->IsDead();
  };
}

// Rebuilds the copy and the slot widgets from the live party, dropping unsaved edits. Without a
// DataManager the old copy stays.
void UIPanel_TeamManage::InitTeamSlot() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  _leaderSlotIndex = dm->LeaderSlotIndex();
  copy_ = {};
  copy_.leaderSlotIndex = _leaderSlotIndex;
  bool anyDead = false;
  const auto& party = dm->UserPawnDatas();
  for (int32_t i = 0; i < team::kSlotCount; ++i) {
    const auto& pawn = party[static_cast<size_t>(i)];
    Hero hero = pawn ? pawn->CharacterData() : nullptr;
    if (pawn && pawn->FamilyUid() != 0 && pawn->IsDead()) anyDead = true;
    // The leader slot is stored with each place as well as on the copy, because Redraw passes it
    // to the entry along with the hero.
    copy_.slots[static_cast<size_t>(i)] = {hero, _leaderSlotIndex};
    if (auto* entry = _slotTeamEntrys[static_cast<size_t>(i)].Get()) {
      engine::Ref<UIPanel_TeamManage> self(this);
      UISlot_TeamManageEntry::OnSlotHero apply = [self](int32_t slot, Hero h) {
        if (self) self->ApplySlotCharacter(slot, std::move(h));
      };
      UISlot_TeamManageEntry::OnSlotHero remove = [self](int32_t slot, Hero h) {
        if (self) self->RemoveSlotCharacter(slot, std::move(h));
      };
      UISlot_TeamManageEntry::DragEnd drag = [self](engine::PointerEventData& e, Hero h) {
        if (self) self->DragEndAction(e, std::move(h));
      };
      // The arguments are read by position and type, so the order must stay in step with the
      // entry's Setup. The pet entry below takes a different, shorter list.
      entry->Setup(engine::AnyList{ePawnType::PLAYER, i, _leaderSlotIndex, hero, apply, remove, drag, _openType});
    }
  }
  // Only the look of the button is set from the deaths seen now; OnClickFreeSetBtn checks again at
  // the click, since a hero may die while the panel is open.
  if (_btnFreeSet) _btnFreeSet->SetIsDisabledState(anyDead);
  copy_.pet = OwnedPet(*dm, dm->PetData().EquipPetIdx());
  if (auto* pet = _slotPetEntry.Get()) {
    engine::Ref<UIPanel_TeamManage> self(this);
    std::function<void(Pet)> apply = [self](Pet p) {
      if (self) self->ApplySlotPet(std::move(p));
    };
    std::function<void()> remove = [self] {
      if (self) self->RemoveSlotPet();
    };
    pet->Setup(engine::AnyList{ePawnType::PET, dm->PetData().EquipPetIdx(), apply, remove});
  }
}

// Pushes the whole copy to the widgets. Call it after any change to copy_: CopyDeck hands the
// widgets, not the copy, to the preset entry.
void UIPanel_TeamManage::Redraw() {
  for (int32_t i = 0; i < team::kSlotCount; ++i)
    if (auto* entry = _slotTeamEntrys[static_cast<size_t>(i)].Get()) {
      const auto& slot = copy_.slots[static_cast<size_t>(i)];
      entry->SetTeamSlot(slot.hero, slot.leaderSlot);
    }
  if (auto* pet = _slotPetEntry.Get()) pet->SetPetTeamSlot(copy_.pet);
}

// While _isAcceptReady() is false the button is left as it is. ButtonCoolTime repeats the
// comparison when it ends, so edits made during the wait still count.
void UIPanel_TeamManage::RefreshAccept() {
  if (!_isAcceptReady() || !_btnAcceptTeam) return;
  _btnAcceptTeam->SetInteractable(IsDifferentDeck());
}

// The rules live in copy_.Apply; this method turns its result into screen updates. A refusal shows
// its message and leaves the widgets untouched, and a result without a change does nothing.
void UIPanel_TeamManage::ApplySlotCharacter(int32_t slot, Hero hero) {
  const team::EditResult r = copy_.Apply(slot, std::move(hero), DeadCheck(), _openType == eOpenDeckType::PVP);
  if (r.kind == team::EditResult::Kind::Refused) {
    Utils::OpenMsg(r.refusal);
    return;
  }
  if (r.kind == team::EditResult::Kind::Emptied) {
    // An empty choice only empties the slot.
    Redraw();
    return;
  }
  if (!r.Changed()) return;
  // The edited team no longer equals the chosen preset. If the number stayed set, accept would
  // exchange to the stored preset and lose this edit.
  UnSetFreeSetDeck();
  Redraw();
  UpdateTeamBattlePower();
  RefreshAccept();
}

// The hero argument is unused; it is there because apply and remove share the callback type
// OnSlotHero.
void UIPanel_TeamManage::RemoveSlotCharacter(int32_t slot, Hero) {
  const team::EditResult r = copy_.Remove(slot);
  if (r.kind == team::EditResult::Kind::Refused) {
    Utils::OpenMsg(r.refusal);
    return;
  }
  Redraw();
  UpdateTeamBattlePower();
  UnSetFreeSetDeck();
  RefreshAccept();
}

// An unchanged pet returns early, which keeps a chosen preset selected.
void UIPanel_TeamManage::ApplySlotPet(Pet pet) {
  if (!copy_.ApplyPet(std::move(pet)).Changed()) return;
  Redraw();
  UnSetFreeSetDeck();
  RefreshAccept();
  UpdateTeamBattlePower();
}

void UIPanel_TeamManage::RemoveSlotPet() {
  copy_.pet.reset();
  Redraw();
  UnSetFreeSetDeck();
  RefreshAccept();
  UpdateTeamBattlePower();
}

// Finds the target by testing the release point against each slot's rectangle. The loop goes on
// after a hit, so hero is passed by copy; moving it would hand a null hero to a second overlapping
// slot.
void UIPanel_TeamManage::DragEndAction(engine::PointerEventData& eventData, Hero hero) {
  for (int32_t i = 0; i < team::kSlotCount; ++i) {
    UISlot_TeamManageEntry* entry = _slotTeamEntrys[static_cast<size_t>(i)].Get();
    auto* rect = entry ? entry->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !engine::RectTransformUtility::RectangleContainsScreenPoint(rect, eventData.position,
                                                                            eventData.pressEventCamera()))
      continue;
    if (entry->isLockSlot()) continue;
    ApplySlotCharacter(i, hero);
  }
}

// Compares the copy with the live party by table index, with 0 for an empty place, plus leader
// slot and pet. Without a DataManager it reports no difference, which keeps accept off.
bool UIPanel_TeamManage::IsDifferentDeck() const {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  team::SavedTeam saved;
  const auto& party = dm->UserPawnDatas();
  for (size_t i = 0; i < saved.heroKinds.size(); ++i) saved.heroKinds[i] = party[i] ? party[i]->TableIndex() : 0;
  saved.leaderSlot = dm->LeaderSlotIndex();
  saved.petIndex = dm->PetData().EquipPetIdx();
  return copy_.IsDifferentDeck(saved);
}

void UIPanel_TeamManage::UpdateTeamBattlePower() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  int64_t total = 0;
  // Each hero is fetched again from the owned table by uid, so an empty or no longer owned one
  // adds nothing. An empty team without a pet shows 0.
  for (int32_t i = 0; i < team::kSlotCount; ++i)
    if (auto hero = OwnedHero(*dm, copy_.Uid(i))) total += hero->GetBattlePower(0);
  if (copy_.pet) total += copy_.pet->BattlePower();
  if (_txtTeamBattlePower) _txtTeamBattlePower->SetText(std::to_string(total));
}

// Zero means that no preset is chosen. _curSlotTeam is kept on purpose of auto-arrange, which
// reads its leader slot after calling this.
void UIPanel_TeamManage::UnSetFreeSetDeck() {
  _curDeckSlotNumber = 0;
  ui::Show(_txtTeamFreeSetName.Get(), false);
}

void UIPanel_TeamManage::OnClickFreeSetBtn() {
  if (!CheckContentOpen(eContentsType::OPEN_CHAR_SLOT_3)) return;
  if (copy_.HasDeadTeamHero(DeadCheck())) {
    Utils::OpenMsg("ERRMSG_NOT_HERO_PRESET_CHANGE");
    return;
  }
  UIEntry_TeamFreeSet* entry = _entryFreeSet.Get();
  if (!entry) return;
  ui::Show(entry, true);
  engine::Ref<UIPanel_TeamManage> self(this);
  std::function<void()> copy = [self] {
    if (self) self->CopyDeck();
  };
  UIEntry_TeamFreeSet::OnDeck apply = [self](DeckPtr deck) {
    if (self) self->SetDeckFromPreset(std::move(deck));
  };
  // Order as in UIEntry_TeamFreeSet::Setup: slot-select, copy, apply, mode. The first is an empty
  // function because this panel does not react to a mere selection, but its place must be filled.
  entry->Setup(engine::AnyList{engine::Any(UIEntry_TeamFreeSet::OnDeck{}), engine::Any(copy), engine::Any(apply),
                               engine::Any(_openType)});
}

void UIPanel_TeamManage::CopyDeck() {
  if (_entryFreeSet) _entryFreeSet->CopyDeck(_slotTeamEntrys, _slotPetEntry.Get());
}

void UIPanel_TeamManage::OnClickBtn_AutoTeamSettingButton() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (copy_.HasDeadTeamHero(DeadCheck())) {
    DialogSetup d;
    d.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP", {});
    d.contents = TableManager::GetLocalizeString("ERRMSG_NOT_HERO_PRESET_CHANGE", {});
    d.contentsKey = "ERRMSG_NOT_HERO_PRESET_CHANGE";
    d.buttonType = eDialogButtonType::MiddleButton;
    d.buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON", {})};
    d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
    return;
  }
  UnSetFreeSetDeck();
  team::ArrangeInput in;
  // Every owned hero is a candidate, paired with its battle power, not just those in the party.
  for (const auto& [uid, hero] : dm->HaveCharacterDatas())
    if (hero) in.candidates.emplace_back(hero, hero->GetBattlePower(0));
  in.allowed = team::GroupScan(team::LimitGroupOf(_mapLimitIdx));
  in.leaderSlot = dm->LeaderSlotIndex();
  _leaderSlotIndex = in.leaderSlot;
  // Slots 0 and 2 each depend on their own content being open; any other slot is always available.
  in.open = [](int32_t slot) {
    if (slot == 0) return IsContentOpen(eContentsType::TEAM_SETTING);
    if (slot == 2) return IsContentOpen(eContentsType::OPEN_CHAR_SLOT_3);
    return true;
  };
  // Still set after the UnSetFreeSetDeck above: if a preset with leader slot 2 was applied since
  // opening, 2 is offered here as the preset leader.
  if (_curSlotTeam) in.presetLeader = _curSlotTeam->LeaderSlot;
  in.bestPet = dm->PetData().TeamManageGetPetData();
  team::AutoArrange(copy_, std::move(in));
  Redraw();
  UpdateTeamBattlePower();
  RefreshAccept();
}

void UIPanel_TeamManage::SetDeckFromPreset(std::shared_ptr<NetPacket::sNetDeckInfoT> teamSet) {
  DataManager* dm = DataManager::inst();
  // Slot 0 is refused because _curDeckSlotNumber uses 0 for no preset. A preset whose members are
  // all missing or have uid 0 is ignored below, so it cannot wipe the current team.
  if (!dm || !teamSet || teamSet->Slot == 0) return;
  const auto& members = teamSet->CharInfo;
  if (std::all_of(members.begin(), members.end(), [](const auto& m) { return !m || m->CharUid == 0; })) return;
  _curSlotTeam = teamSet;
  _curDeckSlotNumber = teamSet->Slot;
  if (_txtTeamFreeSetName) {
    ui::Show(_txtTeamFreeSetName.Get(), true);
    // A name the player typed is shown as typed, never as markup.
    _txtTeamFreeSetName->SetText(EscapeRichText(teamSet->Name.value_or("")));
  }
  for (size_t i = 0; i < members.size() && i < copy_.slots.size(); ++i) {
    // A missing member record leaves that place as it was, while a record with uid 0 or a hero no
    // longer owned empties it.
    if (!members[i]) continue;
    copy_.slots[i] = {OwnedHero(*dm, members[i]->CharUid), teamSet->LeaderSlot};
  }
  _leaderSlotIndex = teamSet->LeaderSlot;
  copy_.leaderSlotIndex = _leaderSlotIndex;
  copy_.pet = OwnedPet(*dm, teamSet->PetIndex);
  Redraw();
  RefreshAccept();
  UpdateTeamBattlePower();
}

// Gathers the state and lets team::Accept decide: refuse with a message, resurrect first, or save
// at once.
void UIPanel_TeamManage::OnClickBtn_AcceptTeam() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  team::AcceptInput in;
  in.gvg = IsGvgTeamManage();
  in.fighting = dm->IsMyPawnsAnyFightMode().Value();
  in.allDead = dm->IsUserPawnAllDead();
  in.mapLimitIdx = _mapLimitIdx;
  in.mapCharLimitIdxs = *_mapCharLimitIdxs;
  in.deckSlot = _curDeckSlotNumber;
  const team::AcceptDecision decision = team::Accept(copy_, in);
  switch (decision.kind) {
    case team::AcceptDecision::Kind::Refuse:
      Utils::OpenMsg(decision.refusal);
      // After a map limit refusal the preset is dropped, so a later accept sends the places one by
      // one instead of repeating the exchange.
      if (decision.refusal == "ERRMSG_MAPLIMIT_TEAMSETTING_FAIL") UnSetFreeSetDeck();
      return;
    case team::AcceptDecision::Kind::Resurrect: {
      engine::Ref<UIPanel_TeamManage> self(this);
      // The save waits for the resurrect reply, since it is started from the callback. On failure
      // nothing is saved and the accept button loses its disabled look so the player can retry.
      dm->SendPkt_Resurrect(eNetResurrectType::GUILD_BATTLE, 0, [self](bool ok) {
        if (!self) return;
        if (ok) {
          self->ConfirmDeckSet();
        } else {
          self->SetAcceptDisabledLook(false);
        }
      });
      return;
    }
    default:
      ConfirmDeckSet();
      // Must come after ConfirmDeckSet, which reads the preset number to choose the request;
      // cleared earlier, a preset would go out as separate changes.
      if (!in.gvg) UnSetFreeSetDeck();
  }
}

void UIPanel_TeamManage::ConfirmDeckSet() {
  if (_curDeckSlotNumber != 0) {
    SendPkt_DeckExChange();
    return;
  }
  // One round is shared by both reply callbacks, and the shared pointer keeps it alive until the
  // later one has run. The pet goes first so that petAsked is set before the hero reply can be
  // judged.
  auto round = std::make_shared<SaveRound>();
  SendPkt_PetChange(round);
  SendPkt_CharacterChange(round);
}

void UIPanel_TeamManage::SetAcceptDisabledLook(bool disabled) {
  if (_btnAcceptTeam) _btnAcceptTeam->SetIsDisabledState(disabled);
}

void UIPanel_TeamManage::SendPkt_DeckExChange() {
  engine::Ref<UIPanel_TeamManage> self(this);
  NetworkManager::inst().SendDeckExchange(_curDeckSlotNumber, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_DeckExchangeT> reply) {
    UIPanel_TeamManage* p = self.Get();
    if (!p || !reply) return;
    if (reply->Result != eNetResultType::SUCCESS) {
      if (p->IsGvgTeamManage()) p->SetAcceptDisabledLook(false);
      // A refused exchange says why.
      Utils::OpenErrorMsg(reply->Result);
      return;
    }
    ui::Show(p->_txtTeamFreeSetName.Get(), false);
    const auto uids = p->copy_.Uids();
    // The old cooldown is stopped before StartCoolDown below, or two routines would drive the same
    // timer image and button.
    p->StopCoolDown();
    if (!SavedMessageHidden(p->IsGvgTeamManage())) p->ShowSaved();
    if (DataManager* dm = DataManager::inst()) p->StartRoutine(dm->SetupRecvPkt_ExChangeTeam(uids, p->_leaderSlotIndex, reply));
    p->UpdateTeamBattlePower();
    if (p->IsGvgTeamManage()) {
      Arvelin::BaseUIManager::CloseWindow<UIPanel_TeamManage>(false);
    } else {
      p->StartCoolDown();
    }
  });
}

void UIPanel_TeamManage::SendPkt_PetChange(const std::shared_ptr<SaveRound>& round) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const team::PetRequest request = team::PetChange(copy_.PetIndex(), dm->PetData().EquipPetIdx());
  // With no pet change petAsked stays false, and the saved message then depends on the heroes
  // alone.
  if (request.kind == team::PetRequest::Kind::None) return;
  round->petAsked = true;
  engine::Ref<UIPanel_TeamManage> self(this);
  const auto done = [self, round](bool ok) {
    // The round is recorded before the panel is checked, so it is complete even when the panel has
    // gone.
    round->petDone = true;
    round->petOk = ok;
    UIPanel_TeamManage* p = self.Get();
    if (!p) return;
    if (!ok && p->IsGvgTeamManage()) p->SetAcceptDisabledLook(false);
    p->ShowSavedWhenBothAnswered(*round);
  };
  // Gives null when there is no zone or no leader pawn. The pet's pawn is then neither shown nor
  // removed, but done still runs with the server's answer.
  const auto leader = [] { ZoneWorld* zone = WorldManager::curZoneWorld(); return zone ? zone->LeaderPawn() : nullptr; };
  if (request.kind == team::PetRequest::Kind::Release) {
    dm->PetData().SendPkt_PetRelease(request.petIndex, [done, leader](bool ok) {
      DataManager* d = DataManager::inst();
      if (ok && d && leader()) d->DisappearPetPawn(d->FamilyUid());
      done(ok);
    });
  } else {
    dm->PetData().SendPkt_PetSummon(request.petIndex, [done, leader](int64_t petIndex, bool ok) {
      DataManager* d = DataManager::inst();
      if (ok && d)
        if (auto* pawn = leader()) d->AppearPetPawn(d->FamilyUid(), petIndex, pawn);
      done(ok);
    });
  }
}

void UIPanel_TeamManage::SendPkt_CharacterChange(const std::shared_ptr<SaveRound>& round) {
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetCharacterChangeInfoT>> changes;
  // Sends every place, not just the changed ones; an empty place goes out as uid 0.
  for (int32_t i = 0; i < team::kSlotCount; ++i) {
    auto info = std::make_shared<NetPacket::sNetCharacterChangeInfoT>();
    info->Slot = static_cast<int16_t>(i);
    info->DcharUid = copy_.Uid(i);
    changes.push_back(std::move(info));
  }
  engine::Ref<UIPanel_TeamManage> self(this);
  NetworkManager::inst().SendCharacterChange(std::move(changes), [self, round](std::shared_ptr<NetPacket::C2S::sNetRecv_CharacterChangeT> reply) {
    UIPanel_TeamManage* p = self.Get();
    // Marks the answer before any early return. changeOk stays false on a failure, so a later pet
    // reply cannot announce a save.
    round->changeDone = true;
    if (!p || !reply) return;
    if (reply->Result != eNetResultType::SUCCESS) {
      if (p->IsGvgTeamManage()) p->SetAcceptDisabledLook(false);
      Utils::OpenErrorMsg(reply->Result);
      MyDebug::LogError("RecvtPkt_CharacterChange (DEFAULT)");
      return;
    }
    round->changeOk = true;
    ui::Show(p->_txtTeamFreeSetName.Get(), false);
    if (DataManager* dm = DataManager::inst()) dm->SetupRecvPkt_TeamReorganization(p->copy_.Uids(), *reply);
    p->UpdateTeamBattlePower();
    p->StopCoolDown();
    p->ShowSavedWhenBothAnswered(*round);
    if (p->IsGvgTeamManage()) {
      Arvelin::BaseUIManager::CloseWindow<UIPanel_TeamManage>(false);
    } else {
      p->StartCoolDown();
    }
  });
  MyDebug::LogNet("SendPkt_CharacterChange");
}

// Both replies call this, in either order. If a pet was asked and the heroes answer first, petDone
// is still false and nothing shows; the pet's success then calls again and shows the message once.
void UIPanel_TeamManage::ShowSavedWhenBothAnswered(const SaveRound& round) {
  // Saved only when the heroes and (when asked) the pet both were: a
  // refused pet shows its own error instead.
  if (!round.changeDone || !round.changeOk) return;
  if (round.petAsked && (!round.petDone || !round.petOk)) return;
  if (!SavedMessageHidden(IsGvgTeamManage())) ShowSaved();
}

void UIPanel_TeamManage::ShowSaved() { Utils::OpenMsg("MSG_TEAMSETTING_CHANGE"); }

void UIPanel_TeamManage::StartCoolDown() { _corButtonCooltime = StartRoutine(ButtonCoolTime()); }

void UIPanel_TeamManage::StopCoolDown() {
  if (_corButtonCooltime.IsRunning()) StopRoutine(_corButtonCooltime);
  _corButtonCooltime = {};
}

engine::Routine UIPanel_TeamManage::ButtonCoolTime() {
  if (_imgTimer) _imgTimer->SetFillAmount(0.0f);
  if (_btnAcceptTeam) _btnAcceptTeam->SetInteractable(false);
  const auto* values = TableManager::systemValueTable();
  // A missing table or key gives 0 to CoolDownSeconds. If the duration comes out as 0 the loop is
  // skipped, so the division by it is never reached.
  const float duration = team::CoolDownSeconds(values ? values->TryGetInt32("TEAM_SLOT_COOL_TIME", 0) : 0);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // With a duration of 4 seconds and 1 elapsed the fill is 0.25. The last frame can overshoot,
    // so the fill is set to exactly 1 after the loop.
    if (_imgTimer) _imgTimer->SetFillAmount(elapsed / duration);
  }
  if (_imgTimer) _imgTimer->SetFillAmount(1.0f);
  _corButtonCooltime = {};
  // The button comes back only if the copy differs from the live party by now; right after a save
  // with no further edits it stays off.
  if (_btnAcceptTeam) _btnAcceptTeam->SetInteractable(IsDifferentDeck());
}

// --- Template ---------------------------------------------------------------------------

void RegisterTeamScreenTemplates() {
  RegisterTeamSettingBaseTemplates();
  RegisterTeamSelectTemplate();
  RegisterGuildBattleDeckTemplate();
  RegisterNameSettingTemplate();
  RegisterFreeSetSettingTemplate();
  RegisterWindowTemplate<UIPanel_TeamManage>([](engine::TemplateContext& t, UIPanel_TeamManage& p) {
    for (int32_t i = 0; i < team::kSlotCount; ++i) {
      auto* entry = BuildTeamEntryAt(t, "_slotTeamEntrys/" + std::to_string(i));
      // Places the slots 250 apart: x is -450, -200 and 50 for i = 0, 1 and 2, with the pet to
      // their right at 350.
      engine::EnsureRectTransform(entry->gameObject())->SetAnchoredPosition({-450.0f + 250.0f * static_cast<float>(i), 0});
      p._slotTeamEntrys[static_cast<size_t>(i)] = entry;
    }
    p._slotPetEntry = BuildTeamEntryAt(t, "_slotPetEntry");
    engine::EnsureRectTransform(p._slotPetEntry->gameObject())->SetAnchoredPosition({350, 0});
    p._characterList = BuildHeroListAt<UICharaterList>(t, "_characterList");
    engine::EnsureRectTransform(p._characterList->gameObject())->SetAnchoredPosition({0, -300});
    p._entryFreeSet = BuildTeamFreeSetAt(t, "_entryFreeSet");
    p._entryFreeSet->gameObject()->SetActive(false);
    // Last, so that the floating icon draws over the slots; it takes no taps.
    p._slotDragCharacter = BuildTeamCharacterAt(t, "_slotDragCharacter");
    p._slotDragCharacter->gameObject()->SetActive(false);
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnBack.Get(), p._btnQuit.Get(),
                                                                          p._btnAcceptTeam.Get(), p._btnAutoTeamSet.Get(),
                                                                          p._btnFreeSet.Get()}) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({90, 40});
        // The counter advances only for a button that exists, so a missing one leaves no gap. With
        // all five present accept is third, at x = -360, which is where the timer bar below is
        // placed.
        rt->SetAnchoredPosition({-560.0f + 100.0f * static_cast<float>(i++), 320.0f});
      }
    }
    if (auto* rt = p._imgTimer ? engine::EnsureRectTransform(p._imgTimer->gameObject()) : nullptr) {
      rt->SetSizeDelta({90, 10});
      rt->SetAnchoredPosition({-360, 290});
    }
  });
}

}  // namespace VORN
