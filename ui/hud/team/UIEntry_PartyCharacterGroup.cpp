/*
 * Shows the party's members on the HUD and takes the player through reporting ready for, or
 * starting, the party's dungeon. Setup and the party events make the group pass each member to a
 * slot, whose own Setup redraws it and then follows HP events by pawn id. The functions in
 * partygroup decide from plain values, while the methods gather those values from DataManager and
 * turn the resulting step into a packet, a message or a dialog. A leader's start runs from
 * OnClickStart through CheckSendPkt_InstanceEnter to SendInstanceEnter, with up to two questions
 * on the way; another member's ready runs from the toggle through SendPkt_DungeonEnterReady.
 */
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "messages/common/InstanceRecords_generated.h"
#include "net/tcp/NetworkManager.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "ui/hud/HudLayout.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIWindowKinds.h"

namespace VORN {

namespace partygroup {

// Inside the three instance areas each member counts as in sight, whatever the map and server
// fields hold. Elsewhere the player's own family does, and others need both map and server to
// match: a member on map 3 of server 2 is out of sight for a player on map 3 of server 1.
bool IsInSight(const SightFacts& f) {
  if (f.area == eNetAreaType::INSTANCE_PVP || f.area == eNetAreaType::INSTANCE_PVE ||
      f.area == eNetAreaType::INSTANCE_GVG)
    return true;
  return f.ownFamily || (f.memberMap == f.curMap && f.memberServer == f.curServer);
}

// The order of the tests is the rule: an uncleared previous dungeon wins over tickets, so (false,
// 5, true) gives NotCleared. Tickets outside the bag go through without a question, while (true,
// 0, true) gives AskTicket and (true, 0, false) gives NoTicket.
eReadyStep DecideReady(bool frontCleared, int64_t ticketsOutsideBag, bool anyTicket) {
  if (!frontCleared) return eReadyStep::NotCleared;
  if (ticketsOutsideBag > 0) return eReadyStep::SendReady;
  return anyTicket ? eReadyStep::AskTicket : eReadyStep::NoTicket;
}

// Readiness comes before party size: a party that is neither ready nor full gets NotAllReady, and
// the question about missing members comes up only once everyone is ready.
eStartStep DecideStart(bool allReady, bool fullParty) {
  if (!allReady) return eStartStep::NotAllReady;
  return fullParty ? eStartStep::Enter : eStartStep::AskNotFull;
}

}  // namespace partygroup

namespace {

std::string L(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

// Counts the dungeon's first ticket item among the items held outside the inventory. Without a
// DataManager or a dungeon record the count is 0, which sends callers on to their bag ticket
// checks.
int64_t TicketsOutsideBag(const cInstanceDungeonData& dungeon) {
  const DataManager* dm = DataManager::inst();
  const auto& record = dungeon.DungeonTable();
  return dm && record ? const_cast<DataManager*>(dm)->inventoryData().GetNonInvenItemCnt(record->TICKET_ITEM_INDEX_01) : 0;
}

}  // namespace

// ---- A member slot.

void UISlot_PartyCharacterSlot::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cPartyMemberInfo> member;
  // A missing argument or one of another type leaves the member null; the ready and leader marks
  // then go off and the faces are dimmed.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(member);
  // Setup runs again on each slot refresh, so the previous subscription ends first; otherwise
  // handlers would pile up on the slot.
  _statusObserve.Dispose();
  engine::Ref<UISlot_PartyCharacterSlot> self(this);
  _statusObserve = rx::AddTo(
      EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([self](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            if (!self || !e) return;
            for (sPartyCharacterUI& ui : self->_partyCharacterUIs) {
              if (ui._pawnId != e->_pawnId) continue;
              if (engine::Slider* bar = ui._sldHpBar.Get()) {
                // The maximum is set before the value so that the new HP is measured against the
                // new range, not the old one.
                bar->SetMaxValue(static_cast<float>(e->_hpMax));
                bar->SetValue(static_cast<float>(e->_hp));
              }
              break;
            }
            // Runs after the bars are updated because the colour is read from them: a hero whose
            // HP drops to 0 goes dim with the same event.
            self->RefreshUIColor();
          }),
      this);
  _partyMemberInfo = std::move(member);
  // The mark is redrawn from the member's data here, so a mark hidden by HideReadyMark comes back
  // on the next Setup if the member is still flagged ready.
  if (_ready) _ready->SetActive(_partyMemberInfo && _partyMemberInfo->_isReady);
  RefreshLeaderUI();
  RefreshFamilyUI();
  // The bars have to be filled before RefreshUIColor runs, since it lights a face by its bar's
  // value.
  RefreshCharacterUI();
  RefreshUIColor();
}

void UISlot_PartyCharacterSlot::OnDestroy() {
  _statusObserve.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// The leader is matched by family uid, not by hero or place in the list. Without a party or a
// member the mark is hidden.
void UISlot_PartyCharacterSlot::RefreshLeaderUI() {
  DataManager* dm = DataManager::inst();
  const cPartyInfo* party = dm ? dm->PartyData().PartyInfo() : nullptr;
  if (_partyLeader)
    _partyLeader->SetActive(party && _partyMemberInfo && party->_leaderUid == _partyMemberInfo->_familyUid);
}

void UISlot_PartyCharacterSlot::HideReadyMark() {
  if (_ready) _ready->SetActive(false);
}

void UISlot_PartyCharacterSlot::RefreshFamilyUI() {
  if (!_partyMemberInfo) return;
  if (_txtLevel) _txtLevel->SetText("LV." + std::to_string(_partyMemberInfo->_familyLevel));
  // Rich text is not parsed in the label's text: another player's name is shown as it is.
  if (_txtName) _txtName->SetText(EscapeRichText(_partyMemberInfo->_familyName));
}

// Collects the current area, map and server for partygroup::IsInSight. Without a DataManager or a
// member the answer is false, which dims the faces.
bool UISlot_PartyCharacterSlot::IsInSight() const {
  const DataManager* dm = DataManager::inst();
  if (!dm || !_partyMemberInfo) return false;
  partygroup::SightFacts f{dm->curMapAreaType()};
  f.ownFamily = _partyMemberInfo->_familyUid == dm->FamilyUid();
  f.memberMap = _partyMemberInfo->_terrainIdx;
  f.curMap = dm->curMapIndex();
  f.memberServer = _partyMemberInfo->_serverId;
  f.curServer = dm->ServerId();
  return partygroup::IsInSight(f);
}

void UISlot_PartyCharacterSlot::RefreshCharacterUI() {
  if (!_partyMemberInfo) return;
  const auto& heroes = _partyMemberInfo->_partyCharacterInfo;
  const bool inSight = IsInSight();
  for (size_t k = 0; k < _partyCharacterUIs.size(); ++k) {
    sPartyCharacterUI& ui = _partyCharacterUIs[k];
    // A place is filled only if the list reaches it, the entry is not null and its CharIdx is not
    // 0. With two heroes on three places, the third panel is hidden.
    const auto* hero = k < heroes.size() && heroes[k] && heroes[k]->CharIdx != 0 ? heroes[k].get() : nullptr;
    if (!hero) {
      if (ui._panel) ui._panel->SetActive(false);
      continue;
    }
    // This id is what the status handler in Setup compares with, so it must follow the hero shown
    // in this place.
    ui._pawnId = hero->ActorId;
    if (engine::Slider* bar = ui._sldHpBar.Get()) {
      // A hero out of sight, or with either HP figure at 0, gets an empty bar of 0 out of 100. The
      // maximum of 100 keeps the range from being empty, and the 0 makes RefreshUIColor dim the
      // face.
      const bool known = inSight && hero->CurHP != 0 && hero->MaxHP != 0;
      bar->SetMaxValue(known ? static_cast<float>(hero->MaxHP) : 100.0f);
      bar->SetValue(known ? static_cast<float>(hero->CurHP) : 0.0f);
    }
    // The panel stays hidden until the face icon arrives, so the previous hero's face is not shown
    // for the new one.
    if (ui._panel) ui._panel->SetActive(false);
    engine::Ref<engine::GameObject> panel = ui._panel;
    engine::Ref<engine::Image> face = ui._imgFace;
    // The callback holds the two widgets rather than the slot and tests each when it runs, as the
    // icon may arrive after they are gone.
    UIManagerSprites::LoadPCFaceIcon(hero->CharIdx, [panel, face](engine::Sprite* sprite) {
      if (engine::Image* image = face.Get()) image->SetSprite(sprite);
      if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    });
  }
}

void UISlot_PartyCharacterSlot::RefreshUIColor() {
  const bool inSight = IsInSight();
  for (sPartyCharacterUI& ui : _partyCharacterUIs) {
    engine::Image* face = ui._imgFace.Get();
    if (!face) continue;
    const engine::Slider* bar = ui._sldHpBar.Get();
    // The bar stands in for the hero's HP here: a missing bar or a value of 0 dims the face, and
    // so does being out of sight.
    const bool lit = inSight && bar && bar->value() != 0.0f;
    face->SetColor(lit ? UISettings::COLOR_UI_ENABLE() : UISettings::COLOR_UI_DISABLE());
  }
}

// ---- The group.

engine::Routine UIEntry_PartyCharacterGroup::Start() {
  engine::Ref<UIEntry_PartyCharacterGroup> self(this);
  if (_btnDungeonStart)
    _btnDungeonStart->onClick().AddListener([self] {
      if (self) self->OnClickStart();
    });
  if (_btnPartyInfo)
    _btnPartyInfo->onClick().AddListener([] {
      DataManager* dm = DataManager::inst();
      if (dm && dm->IsCurInstanceMap()) {
        Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
        return;
      }
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Dungeon", Arvelin::UIPanel::StaticType()),
                            engine::AnyList{engine::Any(int64_t{0})});
    });
  if (_tglDungeonReady)
    _tglDungeonReady->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      // The completion sets the toggle without notifying. A refused ready therefore flips it back
      // to off without running this listener again and sending a withdrawal.
      self->SendPkt_DungeonEnterReady(on, [self](bool value) {
        if (self && self->_tglDungeonReady) self->_tglDungeonReady->SetIsOnWithoutNotify(value);
      });
    });
  // Ties each subscription to this object, so the handlers end with it.
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            // Only events flagged isNtfyInstanceInfo reset the ready state; other instance state
            // changes pass by.
            if (!self || !e || !e->isNtfyInstanceInfo) return;
            // Clearing comes first: the slot refresh after it puts back the marks of members whose
            // data still says ready. In the other order those marks would be lost.
            self->ClearReady();
            self->RefreshPartySlotUI();
          }));
  add(EventManager::OnEventAsObservable(eEventType::PARTY_REFRESH_SLOT).Subscribe([self](const auto&) {
    if (self) self->RefreshPartySlotUI();
  }));
  add(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
          .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
            DataManager* dm = DataManager::inst();
            // A hidden group skips the change, and so does a name that belongs to no party member.
            if (!self || !e || !dm || !self->IsShow()) return;
            for (const auto& member : dm->PartyData().PartyMemberInfos())
              if (member && member->_familyUid == e->_familyUid) {
                self->RefreshPartySlotUI();
                return;
              }
          }));
  // Nothing is awaited, but the co_return is what makes this function a coroutine and lets it
  // return a Routine.
  co_return;
}

// The dungeon part goes first because it may call ClearReady, which hides the members' marks; the
// slot refresh then redraws them from the party data.
void UIEntry_PartyCharacterGroup::Setup(const engine::AnyArgs&) {
  RefreshDungeonUI();
  RefreshPartySlotUI();
}

// Resets the widgets only. The members' ready flags in the party data stay as they are, so a later
// RefreshPartySlotUI shows them again.
void UIEntry_PartyCharacterGroup::ClearReady() {
  if (_btnDungeonStart) _btnDungeonStart->gameObject()->SetActive(false);
  if (_tglDungeonReady) {
    _tglDungeonReady->gameObject()->SetActive(false);
    _tglDungeonReady->SetIsOn(false);
  }
  for (const auto& slot : _partyCharacterSlots)
    if (slot) slot->HideReadyMark();
}

void UIEntry_PartyCharacterGroup::RefreshDungeonUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cPartyData& party = dm->PartyData();
  // A dungeon party already inside its PVE instance has nothing left to ready or start, so the
  // controls are cleared and the rest is left alone.
  if (party.IsDungeonParty() && dm->curMapAreaType() == eNetAreaType::INSTANCE_PVE) {
    ClearReady();
    return;
  }
  const auto& record = dm->InstanceDungeonData().InstanceTable();
  if (party.IsDungeonParty()) {
    RefreshDungeonName();
    if (record && record->INSTANCE_TYPE == eInstanceType::BOSS) {
      if (_goPartyInfo) _goPartyInfo->SetActive(true);
      // Copies the party's state into the toggle without notifying; a notification would run the
      // listener and send that state back to the server.
      if (_tglDungeonReady) _tglDungeonReady->SetIsOnWithoutNotify(party.IsReady());
      const bool leader = party.IsLeader();
      // Start and ready exclude each other: the leader sees the start button, the other members
      // see the ready toggle.
      if (_btnDungeonStart) _btnDungeonStart->gameObject()->SetActive(leader);
      if (_tglDungeonReady) _tglDungeonReady->gameObject()->SetActive(!leader);
    }
    return;
  }
  if (_goPartyInfo) _goPartyInfo->SetActive(false);
  if (_tglDungeonReady) _tglDungeonReady->gameObject()->SetActive(false);
  if (_btnDungeonStart) _btnDungeonStart->gameObject()->SetActive(false);
}

// Pairs slots and members by index. With three members and five slots, slots 0 to 2 are set up and
// slots 3 and 4 hidden; without a DataManager all are hidden. Members beyond the last slot are not
// shown.
void UIEntry_PartyCharacterGroup::RefreshPartySlotUI() {
  DataManager* dm = DataManager::inst();
  const auto* members = dm ? &dm->PartyData().PartyMemberInfos() : nullptr;
  for (size_t i = 0; i < _partyCharacterSlots.size(); ++i) {
    UISlot_PartyCharacterSlot* slot = _partyCharacterSlots[i].Get();
    if (!slot) continue;
    const bool shown = members && i < members->size();
    slot->gameObject()->SetActive(shown);
    if (shown) slot->Setup(engine::AnyList{engine::Any((*members)[i])});
  }
}

void UIEntry_PartyCharacterGroup::RefreshDungeonName() {
  DataManager* dm = DataManager::inst();
  const auto& record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
  // Without a record both texts keep what they showed.
  if (!record) return;
  if (_txtPartyName) _txtPartyName->SetText(L(record->TITLE_STRKEY.view()));
  if (_txtDifficulty) {
    const auto* text = TableManager::dungeonDifficultyTypeString().Find(record->DIFFICULTY_TYPE);
    // A difficulty missing from the string table clears the label rather than leaving the previous
    // dungeon's text.
    _txtDifficulty->SetText(text ? *text : std::string());
  }
}

// Asks a question with a cancel button on the left and a confirm button on the right. The answer
// is true for the right button alone, and any other button value counts as no.
void UIEntry_PartyCharacterGroup::OpenTicketPopup(std::function<void(bool)> answer, const char* textKey) {
  DialogSetup s;
  s.title = L("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  s.contents = L(textKey);
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {L("UI_POPUP_DUNGEON_CANCEL_BUTTON"), L("UI_POPUP_DUNGEON_CHECK_BUTTON")};
  s.onClickAction = [answer = std::move(answer)](eDialogButtonType button) {
    // The dialog closes before the answer runs, because the answer may open the next question in
    // the same Common window: agreeing to a party that is not full can lead straight to the ticket
    // question. Closing afterwards would take that one away.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (answer) answer(button == eDialogButtonType::RightButton);
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

// The completion carries the value the toggle should show. It is called when the request is
// refused or a question has been answered; when a packet goes out without a question it is not
// called, and the toggle stays as the player set it.
void UIEntry_PartyCharacterGroup::SendPkt_DungeonEnterReady(bool ready, std::function<void(bool)> completion) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cPartyData& party = dm->PartyData();
  // A leader, or a player without a party, reports nothing.
  if (!party.HasParty() || party.IsLeader()) {
    if (completion) completion(false);
    return;
  }
  NetworkManager& net = NetworkManager::inst();
  // Withdrawing needs neither the clear check nor a ticket.
  if (!ready) {
    net.SendNtfyInstanceEnterReady(false);
    return;
  }
  cInstanceDungeonData& dungeon = dm->InstanceDungeonData();
  const auto& record = dungeon.DungeonTable();
  // Without a dungeon record cleared is false, so the request ends as NotCleared before the
  // tickets matter.
  const bool cleared = record && dm->IsClearFrontDungeon(*record);
  const bool anyTicket = record && dm->IsHaveDungeonTicket(*record);
  switch (partygroup::DecideReady(cleared, TicketsOutsideBag(dungeon), anyTicket)) {
    case partygroup::eReadyStep::NotCleared:
      cInstanceDungeonData::OpenDungeonErrorMsg(eNetResultType::INSTANCE_CHECK_NOT_CLEAR_PREV);
      if (completion) completion(false);
      return;
    case partygroup::eReadyStep::SendReady: net.SendNtfyInstanceEnterReady(true); return;
    case partygroup::eReadyStep::AskTicket:
      OpenTicketPopup(
          [completion](bool yes) {
            // Only a yes sends the packet, but the completion runs for both answers: a no has to
            // switch the toggle back off.
            if (yes) NetworkManager::inst().SendNtfyInstanceEnterReady(true);
            if (completion) completion(yes);
          },
          "UI_POPUP_DUNGEONPARTY_USE_TICKET_TEXT");
      return;
    case partygroup::eReadyStep::NoTicket:
      cInstanceDungeonData::OpenDungeonErrorMsg(eNetResultType::INSTANCE_CHECK_NO_ITEM);
      if (completion) completion(false);
      return;
  }
}

// Acts on the step from DecideStart. A ready, full party goes straight to the ticket check, while
// a ready party with free places is asked first and reaches the same check on a yes.
void UIEntry_PartyCharacterGroup::OnClickStart() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cInstanceDungeonData& dungeon = dm->InstanceDungeonData();
  engine::Ref<UIEntry_PartyCharacterGroup> self(this);
  switch (partygroup::DecideStart(dm->PartyData().IsAllReady(), dungeon.IsDungeonFullParty())) {
    case partygroup::eStartStep::NotAllReady:
      cInstanceDungeonData::OpenDungeonErrorPopup(dungeon.InstanceIndex(), dungeon.Difficulty(),
                                                  eNetResultType::NOT_ALL_READY_STATE, false);
      return;
    case partygroup::eStartStep::Enter: CheckSendPkt_InstanceEnter(); return;
    case partygroup::eStartStep::AskNotFull:
      OpenTicketPopup(
          [self](bool yes) {
            // The answer comes later, so the group is tested again before it is used.
            if (yes && self) self->CheckSendPkt_InstanceEnter();
          },
          "UI_POPUP_DUNGEONPARTY_NOT_FULL_PARTY_TEXT");
      return;
  }
}

// Sends the request without looking at leadership or tickets; CheckSendPkt_InstanceEnter does that
// beforehand. Without an instance record nothing is sent.
void UIEntry_PartyCharacterGroup::SendInstanceEnter() {
  DataManager* dm = DataManager::inst();
  const auto& record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
  if (!record) return;
  dm->SendPkt_InstanceEnter(*record, [](eNetResultType result) {
    // The result arrives later, so the DataManager is fetched anew. The leader expulsion flag is
    // reset only on success and keeps its value after a failed entry.
    DataManager* data = DataManager::inst();
    if (result == eNetResultType::SUCCESS && data) data->PartyData().SetLeaderExpulsion(false);
  });
}

void UIEntry_PartyCharacterGroup::CheckSendPkt_InstanceEnter() {
  DataManager* dm = DataManager::inst();
  // Party and leadership are tested here and not only at the click, since this may run from a
  // dialog's answer, by which time either may have changed.
  if (!dm || !dm->PartyData().HasParty() || !dm->PartyData().IsLeader()) return;
  cInstanceDungeonData& dungeon = dm->InstanceDungeonData();
  // Tickets outside the bag are used without asking. With none there, a ticket found by
  // IsHaveDungeonTicket needs the player's consent, and having none at all ends in an error
  // message.
  if (TicketsOutsideBag(dungeon) > 0) {
    SendInstanceEnter();
    return;
  }
  const auto& record = dungeon.DungeonTable();
  if (!record || !dm->IsHaveDungeonTicket(*record)) {
    cInstanceDungeonData::OpenDungeonErrorMsg(eNetResultType::INSTANCE_CHECK_NO_ITEM);
    return;
  }
  engine::Ref<UIEntry_PartyCharacterGroup> self(this);
  OpenTicketPopup(
      [self](bool yes) {
        if (yes && self) self->SendInstanceEnter();
      },
      "UI_POPUP_DUNGEONPARTY_USE_TICKET_TEXT");
}

// Registers how the slot and the group are built. The group's builder loads the slot's asset by
// name and fills its list from it, so both belong together.
void UIEntry_PartyCharacterGroup::RegisterTemplates() {
  engine::Templates::RegisterDefault<UISlot_PartyCharacterSlot>(
      {}, [](engine::TemplateContext& t, UISlot_PartyCharacterSlot& s) {
        s._txtLevel = t.Widget<engine::Text>("_txtLevel");
        s._txtName = t.Widget<engine::Text>("_txtName");
        s._ready = t.Child("_ready");
        s._partyLeader = t.Child("_partyLeader");
        const int heroes = t.Value("heroPlaces", 3);
        for (int k = 0; k < heroes; ++k) {
          // Each hero's widgets are looked up by path under its own panel: _hero0/_imgFace,
          // _hero1/_imgFace and so on. The names must match the template's children.
          const std::string at = "_hero" + std::to_string(k);
          UISlot_PartyCharacterSlot::sPartyCharacterUI ui;
          ui._panel = t.Child(at);
          ui._imgFace = t.Widget<engine::Image>(at + "/_imgFace");
          ui._sldHpBar = t.Widget<engine::Slider>(at + "/_sldHpBar");
          // The list gets a copy of the refs; the placing below still reaches the same widgets.
          // The panels' x runs -20, 40, 100, and a step of 60 at a width of 56 leaves a gap of 4.
          s._partyCharacterUIs.push_back(ui);
          // The member's heroes side by side, face over bar.
          PlaceRect(ui._panel.Get(), {-20.0f + 60.0f * static_cast<float>(k), 0.0f}, {56.0f, 44.0f});
          PlaceRect(ui._imgFace.Get(), {0.0f, 6.0f}, {32.0f, 32.0f});
          PlaceRect(ui._sldHpBar.Get(), {0.0f, -18.0f}, {56.0f, 8.0f});
        }
        PlaceRect(s._txtLevel.Get(), {-75.0f, 10.0f}, {50.0f, 18.0f});
        PlaceRect(s._txtName.Get(), {-75.0f, -10.0f}, {50.0f, 18.0f});
        // A member's row only shows: taps go through it.
        LetTapsThrough(&t.root());
      });
  engine::Templates::RegisterDefault<UIEntry_PartyCharacterGroup>(
      {}, [](engine::TemplateContext& t, UIEntry_PartyCharacterGroup& g) {
        g._goPartyInfo = t.Child("_goPartyInfo");
        g._btnPartyInfo = t.Widget<Arvelin::UIButton>("_goPartyInfo/_btnPartyInfo");
        g._txtPartyName = t.Widget<engine::Text>("_goPartyInfo/_txtPartyName");
        g._txtDifficulty = t.Widget<engine::Text>("_goPartyInfo/_txtDifficulty");
        g._tglDungeonReady = t.Widget<Arvelin::UIToggle>("_tglDungeonReady");
        g._btnDungeonStart = t.Widget<Arvelin::UIButton>("_btnDungeonStart");
        // The party's name over its members, the ready and start under the
        // team's view buttons.
        PlaceRect(g._goPartyInfo.Get(), {0.0f, 140.0f}, {200.0f, 30.0f});
        PlaceRect(g._btnPartyInfo.Get(), {0.0f, 0.0f}, {200.0f, 30.0f});
        PlaceRect(g._txtPartyName.Get(), {-40.0f, 0.0f}, {110.0f, 24.0f});
        PlaceRect(g._txtDifficulty.Get(), {60.0f, 0.0f}, {70.0f, 24.0f});
        LetTapsThrough(g._txtPartyName.Get());
        LetTapsThrough(g._txtDifficulty.Get());
        PlaceRect(g._tglDungeonReady.Get(), {80.0f, -175.0f}, {64.0f, 56.0f});
        PlaceRect(g._btnDungeonStart.Get(), {80.0f, -235.0f}, {64.0f, 56.0f});
        // If the asset is missing or is no GameObject, the cast gives null, the loop below does
        // not run and the group has no member slots.
        const auto* slotAsset =
            dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_PartyCharacterSlot"));
        const int slots = t.Value("memberSlots", 5);
        for (int i = 0; slotAsset && i < slots; ++i)
          if (engine::GameObject* go = engine::GameObject::Instantiate(slotAsset, t.Child("_slots")->transform())) {
            // A new slot stays hidden until RefreshPartySlotUI has a member for it.
            go->SetActive(false);
            // Rows go downwards by 50 from 95: 95, 45, -5, -55, -105 for five slots. A height of
            // 46 leaves 4 between them.
            PlaceRect(go, {0.0f, 95.0f - 50.0f * static_cast<float>(i)}, {200.0f, 46.0f});
            g._partyCharacterSlots.emplace_back(go->GetComponent<UISlot_PartyCharacterSlot>());
          }
      });
}

}  // namespace VORN
