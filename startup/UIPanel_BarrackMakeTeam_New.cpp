/*
 * Lets the player fill three team slots from the hero list, by tapping a hero and then a slot or
 * by dragging the hero onto it. Both ways end in OnClick_TeamChar, which updates the slot's
 * picture, the pawn binding in DataManager and, through events, the barrack hall. Changes stay
 * local until the screen closes; only then does OnClickBtn_GotoBarrackMain send the selection. Two
 * rules hold throughout: the leader's slot may not be left empty, and a slot with a dead hero
 * cannot be changed.
 */
#include "startup/UIPanel_BarrackMakeTeam_New.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "startup/UIPanel_BarrackStartTeam_New.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_MakeTeamEntry_New)
VORN_REGISTER_TYPE(UIPanel_BarrackMakeTeam_New)

namespace maketeam {

// Valid slots are 0 to 2. Anything else gives null, and the entry itself may be null, so callers
// check the result.
std::shared_ptr<cUserPawnData> PawnSlot(int32_t slotIndex) {
  DataManager* data = DataManager::inst();
  if (!data || slotIndex < 0 || slotIndex > 2) return nullptr;
  return data->UserPawnDatas()[static_cast<size_t>(slotIndex)];
}

EventManager* Events() { return EventManager::inst(); }

}  // namespace maketeam

// --- Team slot ---------------------------------------------------------------

void UISlot_MakeTeamEntry_New::DeclareFields(engine::WidgetFields<UISlot_MakeTeamEntry_New>& f) {
  using S = UISlot_MakeTeamEntry_New;
  f.Field("btnEmpty", &S::btnEmpty);
  f.Field("_imgLeader", &S::_imgLeader);
  f.Field("_goNameTagGroup", &S::_goNameTagGroup);
  f.Field("_goNameTagGroup/_imgJobIcon", &S::_imgJobIcon);
  f.Field("_goNameTagGroup/_txtLevel", &S::_txtLevel);
  f.Field("_goNameTagGroup/_txtCharacterName", &S::_txtCharacterName);
  f.Field("_imgDead", &S::_imgDead);
  f.Field("_btnCutOff", &S::_btnCutOff);
  f.Field("_lock", &S::_lock);
}

void UISlot_MakeTeamEntry_New::Awake() {
  Arvelin::UISlot::Awake();
  // The handlers hold a Ref and not this, so one that fires after the slot is gone does nothing.
  engine::Ref<UISlot_MakeTeamEntry_New> self(this);
  if (auto* b = btnEmpty.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_Select();
  });
  if (auto* b = _btnCutOff.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_CutOff();
  });
  // Quests open contents, and with them slots.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([self](const auto&) {
    if (self) self->SetLock();
  }),
            this);
}

bool UISlot_MakeTeamEntry_New::IsLeaderSlot() const {
  DataManager* data = DataManager::inst();
  return data && teamSlotIndex == data->LeaderSlotIndex();
}

// Heroes are matched by uid. Uid 0 stands for no hero, so two empty sides never count as the same.
bool UISlot_MakeTeamEntry_New::IsCharacter(const Hero& hero) const {
  return _charData && hero && _charData->Uid() != 0 && _charData->Uid() == hero->Uid();
}

// Arguments are the slot index, the press action and the take-out action. It runs on each opening
// of the panel, so hero and dead flag are reset first; a slot emptied meanwhile would otherwise
// still show its last hero.
void UISlot_MakeTeamEntry_New::Setup(const engine::AnyArgs& args_) {
  teamSlotIndex = Extensions::ParameterAt<int32_t>(args_, 0);
  _onClick = Extensions::ParameterAt<OnClick>(args_, 1);
  _onCutOff = Extensions::ParameterAt<OnCutOff>(args_, 2);
  SetActiveOf(_imgLeader, IsLeaderSlot());
  _charData = nullptr;
  _isDeadCharacter = false;
  if (const auto pawn = maketeam::PawnSlot(teamSlotIndex); pawn && pawn->CharUid() != 0) {
    if (DataManager* data = DataManager::inst()) _charData = data->GetHaveCharacterData(pawn->CharUid());
    _isDeadCharacter = pawn->IsDeadBarrackInfo();
  }
  SetLock();
  SetUI();
}

// Changes only what the slot shows; the caller must set the pawn binding with BindSlot. The dead
// flag is left as Setup read it, which holds because the panel refuses to change a slot whose hero
// is dead.
void UISlot_MakeTeamEntry_New::SetTeamSlot(Hero hero) {
  _charData = std::move(hero);
  SetUI();
}

void UISlot_MakeTeamEntry_New::SetLock() { SetActiveOf(_lock, IsTeamSlotLocked(teamSlotIndex)); }

void UISlot_MakeTeamEntry_New::SetUI() {
  // Numbers each redraw so that late icons can be told apart. If hero A's icon is asked for at 4
  // and the slot changes to B at 5, A's sprite arrives with 4 and is dropped. Raised before the
  // empty check, so an emptied slot turns away a pending icon too.
  const uint64_t generation = ++_iconGeneration;
  if (!_charData || _charData->Uid() == 0) {
    SetActiveOf(_goNameTagGroup, false);
    SetActiveOf(_btnCutOff, false);
    SetActiveOf(_imgDead, false);
    return;
  }
  SetActiveOf(_goNameTagGroup, true);
  SetActiveOf(_btnCutOff, true);
  const int64_t index = _charData->TableIndex();
  const auto basic = detail::Row(TableManager::characterBasicTable(), index);
  // Without a resource row no icon is asked for. A missing basic row gives job 0's colour and an
  // empty name, but the slot is still drawn.
  if (detail::Row(TableManager::characterResourceTable(), index)) {
    const engine::Color tint = UISettings::GetColorFromJob(basic ? static_cast<int32_t>(basic->JOB_TYPE) : 0);
    engine::Ref<UISlot_MakeTeamEntry_New> self(this);
    UIManagerSprites::LoadJobIcon(index, false, [self, generation, tint](engine::Sprite* sprite) {
      if (!self || self->_iconGeneration != generation) return;
      if (auto* image = self->_imgJobIcon.Get()) {
        image->SetSprite(sprite);
        image->SetColor(tint);
      }
    });
  }
  SetTextOf(_txtCharacterName, basic ? TableManager::GetLocalizeString(basic->CHARACTER_NAME_STRKEY) : "");
  SetTextOf(_txtLevel, Arvelin::Extensions::ToStringLevel(_charData->Level()));
  SetActiveOf(_imgDead, _isDeadCharacter);
}

// The way in for both a tap and a drop, so a locked slot refuses either. The action gets the
// slot's present hero, which the panel needs for a swap.
void UISlot_MakeTeamEntry_New::OnClick_Select() {
  if (!CheckTeamSlotOpen(teamSlotIndex)) return;
  if (auto onClick = _onClick) onClick(teamSlotIndex, _charData);
}

void UISlot_MakeTeamEntry_New::OnClick_CutOff() {
  if (!_onCutOff) return;
  // Works on a copy, so the action stays alive through the call even if the slot is set up again
  // meanwhile.
  auto onCutOff = _onCutOff;
  // The action returns true when the hero was taken out, which hides the button; after a refusal
  // it stays.
  SetActiveOf(_btnCutOff, !onCutOff(teamSlotIndex));
}

// --- Panel -------------------------------------------------------------------

namespace {
const engine::Vector2 kMakeTeamSlotSize{240.0f, 200.0f};
// Measured from centre to centre: with slots 240 wide, a pitch of 300 leaves 60 between
// neighbours.
constexpr float kMakeTeamSlotPitch = 300.0f;
constexpr float kMakeTeamSlotsY = -200.0f;
constexpr float kMakeTeamCutOffSize = 48.0f;
}  // namespace

void UIPanel_BarrackMakeTeam_New::DeclareFields(engine::WidgetFields<UIPanel_BarrackMakeTeam_New>& f) {
  f.Field("_txtMenuName", &UIPanel_BarrackMakeTeam_New::_txtMenuName);
  f.Field("_btnBack", &UIPanel_BarrackMakeTeam_New::_btnBack);
}

void RegisterMakeTeamTemplates() {
  RegisterWindowTemplate<UIPanel_BarrackMakeTeam_New>([](engine::TemplateContext& t, UIPanel_BarrackMakeTeam_New& panel) {
    panel._characterList = BuildHeroListAt<UICharaterList>(t, "_characterList");
    panel._slotDragChar = t.Widget<UISlot_CharacterItem>("_slotDragChar");
    // The way back in the top corner, clear of the hero list that fills the middle.
    if (auto* back = engine::RectOf(panel._btnBack.Get())) {
      back->SetSizeDelta({80.0f, 40.0f});
      back->SetAnchoredPosition({-560.0f, 330.0f});
    }
    for (size_t i = 0; i < panel._slotTeamEntrys.size(); ++i) {
      auto* slot = t.Widget<UISlot_MakeTeamEntry_New>("_slotTeamEntrys/" + std::to_string(i));
      panel._slotTeamEntrys[i] = slot;
      // Side by side below the hero list, each slot's press area whole and
      // its take-out in its corner: stacked at one spot, only the top slot
      // took a finger, and the take-out covered the press area.
      if (auto* rect = engine::RectOf(slot)) {
        rect->SetSizeDelta({kMakeTeamSlotSize.x, kMakeTeamSlotSize.y});
        // Slots 0, 1 and 2 land at x -300, 0 and 300, the middle one centred.
        rect->SetAnchoredPosition({(static_cast<float>(i) - 1.0f) * kMakeTeamSlotPitch, kMakeTeamSlotsY});
      }
      if (auto* area = engine::RectOf(slot->btnEmpty.Get())) area->SetSizeDelta(kMakeTeamSlotSize);
      if (auto* cutOff = engine::RectOf(slot->_btnCutOff.Get())) {
        cutOff->SetSizeDelta({kMakeTeamCutOffSize, kMakeTeamCutOffSize});
        // Half the difference in size puts the button flush in the top right corner: (240 - 48) /
        // 2 = 96 across and (200 - 48) / 2 = 76 up.
        cutOff->SetAnchoredPosition({(kMakeTeamSlotSize.x - kMakeTeamCutOffSize) * 0.5f,
                                     (kMakeTeamSlotSize.y - kMakeTeamCutOffSize) * 0.5f});
      }
    }
  });
}

void UIPanel_BarrackMakeTeam_New::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_BarrackMakeTeam_New> self(this);
  if (auto* b = _btnBack.Get()) b->onClick().AddListener([self] {
    if (self && self->CheckLeaderSlot()) UIManager::CloseWindow<UIPanel_BarrackMakeTeam_New>(false);
  });
}

// Guards both ways out, the back button and Back, and tells the player why the screen stays open.
// Without DataManager slot 0 is taken as the leader's, and the clamp keeps a bad index inside the
// array.
bool UIPanel_BarrackMakeTeam_New::CheckLeaderSlot() const {
  DataManager* data = DataManager::inst();
  const int32_t leader = data ? data->LeaderSlotIndex() : 0;
  const auto& slot = _slotTeamEntrys[static_cast<size_t>(std::clamp(leader, 0, 2))];
  if (slot && slot->IsRegistedSlot()) return true;
  Utils::OpenMsg("ERRMSG_NOT_EMPTY_LEADER_SLOT");
  return false;
}

// Compares table indices, not uids, so what counts is whether the player has a hero of that kind.
// A null hero is never owned.
bool UIPanel_BarrackMakeTeam_New::Owns(const std::shared_ptr<cCharacterData>& hero) const {
  DataManager* data = DataManager::inst();
  if (!hero || !data) return false;
  const auto& owned = data->HaveCharacterIndexs();
  return std::find(owned.begin(), owned.end(), hero->TableIndex()) != owned.end();
}

// Sets up the list and the slots anew on each opening. The back button is enabled again because
// OnClickBtn_GotoBarrackMain switched it off at the last closing.
VORN_OPEN_SHAPE(UIPanel_BarrackMakeTeam_New, Args<>)
void UIPanel_BarrackMakeTeam_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  if (auto* b = _btnBack.Get()) b->SetInteractable(true);
  engine::Ref<UIPanel_BarrackMakeTeam_New> self(this);
  if (auto* list = _characterList.Get()) {
    // Typed as the list's own action types, since the argument list stores each value under the
    // type it is given.
    UICharaterList::OnClick onClick = [self](std::shared_ptr<cCharacterData> hero) {
      if (self) self->OnClick_SelectedChar(std::move(hero));
    };
    UICharaterList::OnPointer onDrag = [self](engine::PointerEventData& p) {
      if (self) self->OnDrag_Char(p);
    };
    UICharaterList::OnPointer onEndDrag = [self](engine::PointerEventData& p) {
      if (self) self->OnEndDrag_Char(p);
    };
    list->Setup(engine::AnyList{UISlot_CharacterItem::TYPE::Normal, onClick, onDrag, onEndDrag, true});
  }
  SetActiveOf(_slotDragChar, false);
  UISlot_MakeTeamEntry_New::OnClick onSlot = [self](int32_t slot, std::shared_ptr<cCharacterData> hero) {
    if (self) self->OnClick_TeamChar(slot, std::move(hero));
  };
  UISlot_MakeTeamEntry_New::OnCutOff onCutOff = [self](int32_t slot) {
    // A panel already gone answers false, which the slot reads as refused.
    return self && self->OnClick_TeamCharCutOff(slot);
  };
  for (size_t i = 0; i < _slotTeamEntrys.size(); ++i) {
    if (auto* slot = _slotTeamEntrys[i].Get()) slot->Setup(engine::AnyList{static_cast<int32_t>(i), onSlot, onCutOff});
  }
}

// The base Back is not called while the leader's slot is empty, so the system's back key cannot
// get round the rule on the button.
void UIPanel_BarrackMakeTeam_New::Back(engine::AnyArgs args_) {
  if (!CheckLeaderSlot()) return;
  Arvelin::UIPanel::Back(std::move(args_));
}

void UIPanel_BarrackMakeTeam_New::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  // Sent from Close, so the selection goes out whichever way the panel was closed.
  OnClickBtn_GotoBarrackMain();
}

void UIPanel_BarrackMakeTeam_New::OnClick_SelectedChar(std::shared_ptr<cCharacterData> hero) {
  // Tapping a hero the player does not own clears the pick, and the event then carries null.
  _selectedChar = Owns(hero) ? std::move(hero) : nullptr;
  if (EventManager* events = maketeam::Events()) events->OnBarrackTeamSelectChar(_selectedChar);
}

// Writes the choice into DataManager's pawn data, which OnClickBtn_GotoBarrackMain counts later;
// uid 0 empties the slot.
void UIPanel_BarrackMakeTeam_New::BindSlot(int32_t slotIndex, uint64_t uid) {
  if (const auto pawn = maketeam::PawnSlot(slotIndex)) pawn->SetBindingCharacter(uid);
}

void UIPanel_BarrackMakeTeam_New::ClearPick() {
  _selectedChar = nullptr;
  if (auto* list = _characterList.Get()) list->SetSelectedChar(nullptr);
  if (EventManager* events = maketeam::Events()) events->OnBarrackTeamSelectChar(nullptr);
}

// Puts the picked hero into the tapped slot. If the hero already stands in another slot, the two
// trade places: with A in slot 0 and B in slot 2, picking B and tapping slot 0 gives B in 0 and A
// in 2. If slot 0 was empty, current is null and slot 2 is emptied. Without a pick, a tap only
// clears the selection.
void UIPanel_BarrackMakeTeam_New::OnClick_TeamChar(int32_t slotIndex, std::shared_ptr<cCharacterData> current) {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slotTeamEntrys.size()) return;
  UISlot_MakeTeamEntry_New* target = _slotTeamEntrys[static_cast<size_t>(slotIndex)].Get();
  EventManager* events = maketeam::Events();
  if (target && _selectedChar && _selectedChar->Uid() != 0) {
    if (target->IsDeadCharacter()) {
      // The pick stays for another slot.
      Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
      return;
    }
    for (const auto& other : _slotTeamEntrys) {
      if (!other || other.Get() == target || !other->IsCharacter(_selectedChar)) continue;
      // Checked before anything is written, so a refusal leaves both slots as they were.
      if (other->IsDeadCharacter()) {
        Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
        return;
      }
      other->SetTeamSlot(current);
      BindSlot(other->TeamSlotIndex(), current ? current->Uid() : 0);
      if (events) events->OnBarrackTeamSlotClick(other->TeamSlotIndex(), current);
      // The first match is enough: trading places keeps a hero from standing in two slots.
      break;
    }
    target->SetTeamSlot(_selectedChar);
    BindSlot(slotIndex, _selectedChar->Uid());
    if (events) {
      events->OnBarrackTeamSlotClick(slotIndex, _selectedChar);
      // Sent once, after both slots and their bindings are final, so listeners do not see a
      // half-done swap.
      events->OnCallEvent(eEventType::PARTY_REFRESH_SLOT);
    }
  }
  ClearPick();
}

void UIPanel_BarrackMakeTeam_New::OnDrag_Char(engine::PointerEventData& pointer) {
  // The list knows which hero is being dragged; the pick follows it on each move.
  _selectedChar = _characterList ? _characterList->SelectedCharData() : nullptr;
  UISlot_CharacterItem* icon = _slotDragChar.Get();
  if (!icon) return;
  // A hero the player does not own gets no icon and cannot be dragged into the team.
  if (!Owns(_selectedChar)) {
    icon->gameObject()->SetActive(false);
    return;
  }
  icon->gameObject()->SetActive(true);
  _characterList->SetSelectedChar(_selectedChar);
  if (EventManager* events = maketeam::Events()) events->OnBarrackTeamSelectChar(_selectedChar);
  icon->Setup(engine::AnyList{_selectedChar});
  icon->transform()->SetPosition(pointer.pointerCurrentRaycast.worldPosition);
}

void UIPanel_BarrackMakeTeam_New::OnEndDrag_Char(engine::PointerEventData& pointer) {
  UISlot_CharacterItem* icon = _slotDragChar.Get();
  if (icon && icon->gameObject()->activeSelf()) icon->gameObject()->SetActive(false);
  // The hero is taken from the drag icon, which OnDrag_Char filled, so what drops is what the
  // player saw under the finger.
  _selectedChar = icon ? icon->CharData() : nullptr;
  if (!Owns(_selectedChar)) return;
  auto* listRect = _characterList ? _characterList->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  // A drop over the list counts as putting the hero back, even where a slot lies under the same
  // point.
  if (!listRect || !engine::RectTransformUtility::RectangleContainsScreenPoint(listRect, pointer.position,
                                                                               pointer.enterEventCamera())) {
    for (const auto& slot : _slotTeamEntrys) {
      auto* rect = slot ? slot->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
      if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, pointer.position,
                                                                            pointer.enterEventCamera())) {
        // Goes through the slot's own press, so the lock check, the dead check and the swap apply
        // to a drop as well.
        slot->OnClick_Select();
        break;
      }
    }
  }
  if (EventManager* events = maketeam::Events()) events->OnBarrackTeamSelectChar(nullptr);
}

// Returns true only when the slot was really emptied, since the slot hides its take-out button on
// that answer. The leader's slot and a slot with a dead hero refuse with a message.
bool UIPanel_BarrackMakeTeam_New::OnClick_TeamCharCutOff(int32_t slotIndex) {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slotTeamEntrys.size()) return false;
  UISlot_MakeTeamEntry_New* slot = _slotTeamEntrys[static_cast<size_t>(slotIndex)].Get();
  if (!slot) return false;
  if (slot->IsLeaderSlot()) {
    Utils::OpenMsg("ERRMSG_NOT_EMPTY_LEADER_SLOT");
    return false;
  }
  if (slot->IsDeadCharacter()) {
    Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
    return false;
  }
  slot->SetTeamSlot(nullptr);
  BindSlot(slotIndex, 0);
  if (EventManager* events = maketeam::Events()) events->OnBarrackTeamSlotClick(slotIndex, nullptr);
  return true;
}

// Sends the team once the screen closes. The button is switched off first so that it cannot be
// pressed again while the answer is pending; a failure switches it back on.
void UIPanel_BarrackMakeTeam_New::OnClickBtn_GotoBarrackMain() {
  if (auto* b = _btnBack.Get()) b->SetInteractable(false);
  DataManager* data = DataManager::inst();
  if (!data) return;
  int bound = 0;
  int dead = 0;
  for (const auto& pawn : data->UserPawnDatas()) {
    if (!pawn || pawn->CharUid() == 0) continue;
    ++bound;
    if (pawn->IsDeadBarrackInfo()) ++dead;
  }
  // True for an empty team (0 and 0) and for a team with every hero dead (3 and 3): nothing is
  // sent and only the camera goes back. With 3 bound and 1 dead the selection is sent.
  if (bound == dead) {
    if (EventManager* events = maketeam::Events()) events->OnBarrackChangeCamera("BARRACK_MAIN");
    return;
  }
  engine::Ref<UIPanel_BarrackMakeTeam_New> self(this);
  data->SendPkt_CharacterSelect([self](eNetResultType result) {
    if (result == eNetResultType::SUCCESS) {
      // The camera turns back only after the server has accepted the team; on an error it stays
      // and the message is shown.
      if (EventManager* events = maketeam::Events()) events->OnBarrackChangeCamera("BARRACK_MAIN");
      return;
    }
    if (self && self->_btnBack) self->_btnBack->SetInteractable(true);
    Utils::OpenErrorMsg(result);
  });
}

}  // namespace VORN
