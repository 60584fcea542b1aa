/*
 * Runs the quest tracker: an entry that keeps a sorted, scrolling list of the quests in progress,
 * and a slot that draws one quest and handles taps on it. The entry rebuilds its rows from
 * DataManager when quest events arrive and hands each slot its quest through Setup. Slots listen
 * to the event bus for progress, selection and linked quests. The selected quest is stored in
 * QuestDatas, not in the slots, so each slot compares its own index with it. A tap ends in one of
 * several ways: deselecting, opening the quest board, passing to a linked quest, offering a
 * waypoint or walking.
 */
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "pawns/core/CharacterPawn.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/hud/HudLayout.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/quest/QuestTrackerRules.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

using E_QUEST_STATE = cQuestData::E_QUEST_STATE;

constexpr const char* kSlotTemplate = "UISlot_RunMainSubMainQuestDoing";

struct KindColour {
  eQuestType type;
  uint8_t r, g, b, a;
};
// InitUI searches this table by quest type; a type without an entry leaves the indicator's colour
// as it was.
constexpr KindColour kKindColours[] = {{eQuestType::MAIN, 255, 200, 120, 255},
                                       {eQuestType::SUB, 200, 30, 30, 255},
                                       {eQuestType::SCOUT, 130, 200, 255, 255},
                                       {eQuestType::MISSION, 196, 123, 241, 255},
                                       {eQuestType::EVENT, 255, 0, 255, 255}};

// Copies out what the row order needs. A quest without a basic record keeps the defaults and so
// sorts among the MAIN quests.
questtracker::QuestRowFacts FactsOf(const cQuestData& q) {
  questtracker::QuestRowFacts f;
  if (q.BasicTable()) {
    f.type = q.BasicTable()->QUEST_TYPE;
    f.period = q.BasicTable()->PERIOD_TYPE;
  }
  f.state = static_cast<int32_t>(q.State());
  f.missionMapIndex = q.MissionMapIndex();
  f.index = q.Index();
  return f;
}

// Finds the panel by its registered name. If no such type is registered, the mode counts as
// closed.
bool IsSavingModeOpen() {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPanel_SavingMode");
  return type && UIManager::IsEnableWindowType(type);
}

void ShowSystemMessage(const char* key) {
  Utils::Popups().OpenKeyedMessagePanel(key, TableManager::GetLocalizeString(key, {}), std::nullopt);
}

}  // namespace

// ---- The slot.

void UISlot_RunMainSubMainQuestDoing::Subscribe() {
  // OnEnable comes here each time the slot is shown. Without this guard every showing would add
  // another set of handlers, and one tap would run several times.
  if (_subscribed) return;
  _subscribed = true;
  engine::Ref<UISlot_RunMainSubMainQuestDoing> self(this);
  if (_btnSlot)
    _btnSlot->onClick().AddListener([self] {
      if (self && !IsSavingModeOpen()) self->OnClickQuest();
    });
  if (_btnWarp)
    _btnWarp->onClick().AddListener([self] {
      if (self) self->OnClickWarp();
    });
  // Ties each subscription to the slot's lifetime, not to its being enabled. Handlers therefore
  // still run on a hidden slot, and those that must not check ActiveAndEnabled themselves.
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  if (WorldManager* wm = WorldManager::inst())
    add(wm->AutoMoveTrigger().Subscribe([self](const WorldManager::AUTO_MOVE_TYPE&) {
      if (self && self->_questData && self->ActiveAndEnabled()) self->UpdateSelectedQuestUI();
    }));
  add(EventManager::OnEventAsObservable<cBaseQuestEvent>(eEventType::QUEST_UPDATE_PLAYDATAS)
          .Subscribe([self](const std::shared_ptr<cBaseQuestEvent>& e) {
            if (!self || !e || !self->IsMine(e->questIndex)) return;
            // Plays on layer 1, apart from "New" and "Complete", which use layer 0.
            self->PlayState("Counting", 1);
            self->UpdateConditionUI();
          }));
  add(EventManager::OnEventAsObservable(eEventType::QUEST_SELECT).Subscribe([self](const auto&) {
    if (self) self->UpdateSelectedQuestUI();
  }));
  add(EventManager::OnEventAsObservable<cBaseQuestEvent>(eEventType::QUEST_NEW_EFFECT)
          .Subscribe([self](const std::shared_ptr<cBaseQuestEvent>& e) {
            if (self && e && self->IsMine(e->questIndex)) self->PlayState("New", 0);
          }));
  add(EventManager::OnEventAsObservable<cLinkedQuestSelectEvent>(eEventType::LINKED_QUEST_SELECT)
          .Subscribe([self](const std::shared_ptr<cLinkedQuestSelectEvent>& e) {
            // A tap on one row can be passed on to the row of a linked quest. The event reaches
            // every slot, and the active one showing that quest acts as if it had been tapped
            // itself, through its warp path when isWarp is set.
            if (!self || !e || !e->clickQuestData || !self->ActiveAndEnabled()) return;
            if (!self->IsMine(e->clickQuestData->Index())) return;
            if (e->isWarp)
              self->OnClickBtn_QuestSlot(true);
            else
              self->OnClickQuest();
          }));
}

bool UISlot_RunMainSubMainQuestDoing::IsMine(int64_t questIndex) const {
  return _questData && _questData->Index() == questIndex;
}

// Selection is a matter of equal indices, so a slot given another quest needs no selection state
// of its own to reset.
bool UISlot_RunMainSubMainQuestDoing::IsSelected() const {
  DataManager* dm = DataManager::inst();
  return _questData && dm && dm->QuestDatas().CurSelectedQuestIndex() == _questData->Index();
}

bool UISlot_RunMainSubMainQuestDoing::ActiveAndEnabled() const {
  return enabled() && gameObject()->activeInHierarchy();
}

void UISlot_RunMainSubMainQuestDoing::PlayState(const char* state, int layer) {
  if (_ani) _ani->Play(state, layer, 0.0f);
}

// The fields are bound after the component is made, so the handlers are
// wired on the first enable.
void UISlot_RunMainSubMainQuestDoing::OnEnable() {
  Arvelin::UISlot::OnEnable();
  Subscribe();
  // OnDisable switched off the effect and the distance, and the selection may have moved since, so
  // both are worked out again.
  if (_questData) UpdateSelectedQuestUI();
  // Rows filled while the tracker was hidden were laid out without their
  // heights: the list places them again now that they show.
  if (engine::RectTransform* rect = Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void UISlot_RunMainSubMainQuestDoing::OnDisable() {
  SetupUI_DoingFx(false);
  // Also stops the distance routine, which must not keep running for a hidden row.
  SetupUI_DistanceText(false);
  Arvelin::UISlot::OnDisable();
}

// Gives the slot its quest, also when a list cell is used again for another one. Without a quest
// it logs and returns before drawing, and the null _questData makes the event handlers and taps do
// nothing.
void UISlot_RunMainSubMainQuestDoing::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cQuestData> quest;
  if (args_ && !args_->empty()) {
    (*args_)[0].TryGet(quest);
  }
  _questData = std::move(quest);
  if (!_questData) {
    MyDebug::LogError("UISlot_RunMainSubMainQuestDoing.Setup : _questData == null");
    return;
  }
  InitUI();
}

void UISlot_RunMainSubMainQuestDoing::InitUI() {
  if (!_questData) return;
  if (const auto& basic = _questData->BasicTable()) {
    for (const KindColour& c : kKindColours)
      if (c.type == basic->QUEST_TYPE) SetupUI_Indicator(c.r, c.g, c.b, c.a);
  }
  if (_txtTitle) _txtTitle->SetText(_questData->GetQuestTypeAndName());
  UpdateStateUI();
  SetWarpBtn();
  UpdateSelectedQuestUI();
}

void UISlot_RunMainSubMainQuestDoing::SetupUI_Indicator(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const engine::Color colour = engine::Color32(r, g, b, a);
  if (_imgIndicator) _imgIndicator->SetColor(colour);
  if (_imgCompleteIndicator) _imgCompleteIndicator->SetColor(colour);
}

// Fills the condition rows and fits the slot's height to them. A completable quest uses the first
// row for its reward text; otherwise each step of DoingQuests gets a row of its own. With a title
// of 30 and rows of 40, two open steps give a height of 110.
void UISlot_RunMainSubMainQuestDoing::UpdateConditionUI() {
  if (!_questData) return;
  float height = _titleSize;
  if (_questData->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE) {
    for (auto& row : _goConditions)
      if (row) row->SetActive(false);
    if (!_goConditions.empty() && _goConditions[0]) _goConditions[0]->SetActive(true);
    engine::Text* label = _txtConditionValues.empty() ? nullptr : _txtConditionValues[0].Get();
    const int64_t npcIndex = _questData->CompleteIndex();
    // An index below 1 means no NPC hands out the reward, so the text names nobody.
    if (npcIndex < 1) {
      if (label) label->SetText(TableManager::GetLocalizeString("UI_QUEST_RECEIVE_REWARD", {}));
    } else {
      cNPCBasicTable::RecordPtr npc;
      const cNPCBasicTable* npcs = TableManager::npcBasicTable();
      if (npcs && npcs->TryGetRecord(npcIndex, npc) && npc) {
        if (label)
          label->SetText(TableManager::GetLocalizeString(
              "UI_QUEST_RECEIVE_REWARD_NPC", {TableManager::GetLocalizeString(npc->NPC_NAME_STRKEY.view(), {})}));
      } else {
        MyDebug::LogError(runtime::Format("Not find npcBasicTable = {0}", {npcIndex}));
      }
    }
  } else {
    const auto& steps = _questData->DoingQuests;
    for (size_t i = 0; i < _goConditions.size(); ++i) {
      // There may be fewer steps than rows, and a step may be null; such rows are hidden and add
      // no height. Steps beyond the last row are not drawn.
      const bool shown = i < steps.size() && steps[i];
      if (_goConditions[i]) _goConditions[i]->SetActive(shown);
      if (!shown) continue;
      if (i < _txtConditionValues.size() && _txtConditionValues[i])
        _txtConditionValues[i]->SetText(steps[i]->GetHudTextString() + " " + steps[i]->GetHudCountString());
      height += _conditionSize;
    }
  }
  // Progress events come often, but most change only the text; an unchanged height spares the list
  // a new layout.
  if (_layout && _layout->preferredHeight != height) {
    _layout->preferredHeight = height;
    if (engine::RectTransform* rect = Rect()) {
      rect->SetSizeDelta({rect->sizeDelta().x, height});
      // The list lays its rows out again: a new height moves the rows below.
      engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
  }
}

void UISlot_RunMainSubMainQuestDoing::UpdateStateUI() {
  if (!_questData) return;
  UpdateConditionUI();
  const bool complete = _questData->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE;
  if (_goCompleteBG) _goCompleteBG->SetActive(complete);
  if (_goBaseBG) _goBaseBG->SetActive(!complete);
  // A flag that works once: it is cleared on the first redraw after the change, so later redraws
  // of the same quest do not play "Complete" again.
  if (_questData->isChangeState_CanComplete()) {
    _questData->isChangeState_CanComplete(false);
    if (complete) PlayState("Complete", 0);
  }
}

void UISlot_RunMainSubMainQuestDoing::SetWarpBtn() {
  if (_btnWarp && _questData) _btnWarp->gameObject()->SetActive(_questData->GetWaypointTable() != nullptr);
}

// Brings the effect and the distance in line with the current selection. It runs after each
// selection event, each auto-move trigger on a visible slot, and each enable, so it must stand
// being repeated with nothing changed.
void UISlot_RunMainSubMainQuestDoing::UpdateSelectedQuestUI() {
  if (!_questData) {
    DataManager* dm = DataManager::inst();
    MyDebug::LogError(runtime::Format("UISlot_RunMainSubMainQuestDoing. _questData == null : Current_Selected_QuestIndex = {0}",
                                      {dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0}));
    return;
  }
  if (IsSelected()) {
    SetupUI_DoingFx(true);
    WorldManager* wm = WorldManager::inst();
    // The selected quest shows a distance only while the party is walking to it on its own.
    SetupUI_DistanceText(wm && wm->IsQuestAutoMove());
  } else {
    SetupUI_DoingFx(false);
    SetupUI_DistanceText(false);
  }
}

void UISlot_RunMainSubMainQuestDoing::SetupUI_DoingFx(bool on) {
  if (_goDoingFxGroup) _goDoingFxGroup->SetActive(on);
}

// Swaps the completion indicator for the distance text or back, and starts or stops the routine
// that keeps the text current.
void UISlot_RunMainSubMainQuestDoing::SetupUI_DistanceText(bool on) {
  if (_imgCompleteIndicator) _imgCompleteIndicator->gameObject()->SetActive(!on);
  if (_txtDistance) _txtDistance->gameObject()->SetActive(on);
  // Comes before the start below: repeated calls with `on` set would otherwise leave several loops
  // writing the same label.
  StopAllRoutines();
  // A slot that is not active in the hierarchy starts no loop; OnEnable leads back here once it
  // shows.
  if (on && gameObject()->activeInHierarchy()) StartRoutine(UpdateDistance());
}

engine::Routine UISlot_RunMainSubMainQuestDoing::UpdateDistance() {
  // Ends by itself when the label is gone; otherwise it runs until StopAllRoutines. A distance of
  // 12.9 reads "12m", and without a WorldManager it reads "0m".
  while (_txtDistance) {
    WorldManager* wm = WorldManager::inst();
    _txtDistance->SetText(runtime::Format("{0}m", {questtracker::WholeMetres(wm ? wm->Distance() : 0.0f)}));
    co_await engine::WaitForSeconds{kDistanceStep};
  }
}

void UISlot_RunMainSubMainQuestDoing::OnClickQuest() {
  if (!_questData) return;
  if (_questData->State() == E_QUEST_STATE::QUEST_DOING) {
    // The quest is still open, but its current step has no content to go to, so the tap gives a
    // message instead of a walk.
    if (IDoingContentQuest* content = _questData->GetDoingContentQuest();
        content && content->GetContentType() == eQuestPlayContentType::NONE) {
      Utils::OpenMsg("MSG_QUEST_ALL_CLEAR");
      return;
    }
  }
  OnClickBtn_QuestSlot(false);
}

// Decides what a tap does, with isWaypoint telling a warp tap from a plain one. A plain tap on the
// selected quest deselects it or opens the board. Anything else tries the waypoint first, then a
// linked quest, then an acceptable scout quest, and at last walks to the quest itself. Each step
// that handles the tap returns, so the order is the priority.
void UISlot_RunMainSubMainQuestDoing::OnClickBtn_QuestSlot(bool isWaypoint) {
  // Held by its own pointer, as the calls below can raise events that give this slot another
  // quest.
  const std::shared_ptr<cQuestData> quest = _questData;
  DataManager* dm = DataManager::inst();
  WorldManager* wm = WorldManager::inst();
  if (!quest || !dm || !wm) return;
  bool waypoint = isWaypoint;
  if (IsSelected()) {
    if (!isWaypoint) {
      // A finished quest that can be closed remotely opens the board instead of being deselected.
      // While a UI effect is in use or waiting, the tap is dropped and the selection stays.
      if (quest->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE && quest->IsRemote()) {
        if (UIManager::IsUsedUIEffectEvent()) {
          MyDebug::Log("SetUpdateAutoMove : IsUsedUIEffectEvent == true");
          return;
        }
        if (UIManager::HasUIEffectEvent()) {
          MyDebug::Log("SetUpdateAutoMove : HasUIEffectEvent == true");
          return;
        }
        dm->OpenQuestBoard(quest->Index(), nullptr);
        return;
      }
      // Index 0 stands for no selection. It is set before the redraw below, which compares against
      // it and then turns the effect and the distance off.
      dm->QuestDatas().CurSelectedQuestIndex(0);
      wm->LeaderMoveStop();
      dm->UserAutoHunting().SetValue(false);
      UpdateSelectedQuestUI();
      return;
    }
    // The party stops before the waypoint is offered, so it does not walk on behind the cost
    // dialog.
    wm->LeaderMoveStop();
    dm->UserAutoHunting().SetValue(false);
    // True means the cost dialog is open and its answer decides what follows. On false the tap
    // goes on to the steps below.
    if (SetAutoMove(quest, true)) return;
    waypoint = true;
  } else if (SetAutoMove(quest, isWaypoint)) {
    return;
  }
  // By now the waypoint was not asked for, not available or turned down, so the linked quest is
  // told to act as on a plain tap.
  if (std::shared_ptr<cQuestData> linked = dm->QuestDatas().LinkedQuest(quest)) {
    if (EventManager* bus = EventManager::inst()) bus->OnClickLinkedQuestEvent(linked, false);
    return;
  }
  // A scout quest goes first only while it can still be accepted: a remote one on the board,
  // another by going to where it is taken.
  if (std::shared_ptr<cQuestData> scout = dm->QuestDatas().FindScoutQuest(quest);
      scout && scout->State() == E_QUEST_STATE::QUEST_CAN_ACCEPT) {
    if (scout->IsRemote())
      dm->OpenQuestBoard(scout->Index(), nullptr);
    else
      wm->SetAutoMoveQuest(scout->Index(), waypoint);
    return;
  }
  wm->SetUpdateAutoMove(quest);
}

// Tries to travel by waypoint and returns true only when the cost dialog was opened. A plain tap,
// a quest without a waypoint, a party that is already nearer and too little VIS all give false,
// and the caller goes on without it.
bool UISlot_RunMainSubMainQuestDoing::SetAutoMove(const std::shared_ptr<cQuestData>& quest, bool isWaypoint) {
  if (!quest) return false;
  questtracker::WaypointFacts facts;
  facts.isWaypoint = isWaypoint;
  const std::shared_ptr<tbl::cWaypointTable_Record> waypoint = isWaypoint ? quest->GetWaypointTable() : nullptr;
  facts.hasWaypoint = waypoint != nullptr;
  if (!facts.hasWaypoint) return false;
  DataManager* dm = DataManager::inst();
  engine::Vector3 target;
  int64_t targetMap = 0;
  // Paths are compared only when the target is on the map the player is on. For another map
  // targetOnCurrentMap stays false, so the nearer-by-foot case cannot arise.
  if (dm && quest->GetTargetPosMap(target, targetMap) && targetMap == dm->curMapIndex()) {
    facts.targetOnCurrentMap = true;
    facts.waypointPath =
        WorldManager::GetTotalDistance(engine::Vector3(waypoint->POS_X, waypoint->POS_Y, waypoint->POS_Z), target);
    ZoneWorld* zone = WorldManager::curZoneWorld();
    if (auto* leader = dynamic_cast<CharacterPawn*>(zone ? zone->GetLeaderPawn() : nullptr)) {
      float leaderPath = 0.0f;
      engine::Vector3 at = target;
      if (leader->GetDistancePostion(at, leaderPath)) facts.leaderPath = leaderPath;
    }
  }
  // With 80 from the waypoint and 50 from the leader the party walks; with 50 and 80 the dialog is
  // offered. The price is not filled in here, so lack of VIS is tested later, in
  // OpenPopup_Waypoint.
  if (questtracker::DecideWaypoint(facts) == questtracker::WaypointChoice::WalkNearer) {
    ShowSystemMessage("ERRMSG_WAYPOINT_NEAR_POSITION");
    return false;
  }
  return OpenPopup_Waypoint(waypoint);
}

// Checks the price and opens the cost dialog; true means it is open, not that the player agreed.
// With a price of 100, 99 VIS gives the message and 100 gives the dialog.
bool UISlot_RunMainSubMainQuestDoing::OpenPopup_Waypoint(const std::shared_ptr<tbl::cWaypointTable_Record>& waypoint) {
  if (!waypoint || !_questData) return false;
  DataManager* dm = DataManager::inst();
  questtracker::WaypointFacts facts;
  facts.isWaypoint = facts.hasWaypoint = true;
  facts.price = waypoint->PRICE_VALUE;
  // A free waypoint needs no look at the balance. Without a DataManager the balance counts as 0,
  // so any priced waypoint is refused.
  facts.vis = facts.price > 0 && dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  if (questtracker::DecideWaypoint(facts) == questtracker::WaypointChoice::WalkLackingVis) {
    ShowSystemMessage("UI_POPUP_ENCHANT_VIS_LACK");
    return false;
  }
  // The answer comes later, when this slot may show another quest or be gone. The handler
  // therefore keeps the quest and the waypoint's index and does not touch the slot.
  const std::shared_ptr<cQuestData> quest = _questData;
  const int64_t waypointIndex = waypoint->WAYPOINT_INDEX;
  CostPopupSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP", {});
  setup.contents = TableManager::GetLocalizeString(
      "UI_MSG_WAYPOINT_PRICE_CHECK", {TableManager::GetLocalizeString(waypoint->WAYPOINT_NAME_STRKEY.view(), {})});
  setup.currencyType = static_cast<int64_t>(eNetCurrencyType::VIS);
  setup.amount = waypoint->PRICE_VALUE;
  setup.isFreeText = false;
  setup.onClickAction = [quest, waypointIndex](bool confirmed) {
    WorldManager* wm = WorldManager::inst();
    DataManager* data = DataManager::inst();
    if (!wm || !data) return;
    if (confirmed) {
      wm->SendPkt_MovePortal(eNetPortalType::WAYPOINT, waypointIndex, quest->Index(),
                             static_cast<eQuestState>(quest->State()), nullptr);
    } else if (data->QuestDatas().CurSelectedQuestIndex() == quest->Index()) {
      // Declining the waypoint means walking, but only if this quest is still the selected one;
      // otherwise the late answer would move the party for a quest the player has left.
      wm->SetUpdateAutoMove(quest);
    }
  };
  Utils::Popups().OpenCostPopup(std::move(setup));
  return true;
}

// Handles the row's warp button. Linked and scout quests are looked up before this quest's own
// waypoint, the reverse of OnClickBtn_QuestSlot, and the warp wish is passed on to them with true.
void UISlot_RunMainSubMainQuestDoing::OnClickWarp() {
  DataManager* dm = DataManager::inst();
  WorldManager* wm = WorldManager::inst();
  if (!_questData || !dm || !wm) return;
  if (std::shared_ptr<cQuestData> linked = dm->QuestDatas().LinkedQuest(_questData)) {
    if (EventManager* bus = EventManager::inst()) bus->OnClickLinkedQuestEvent(linked, true);
    return;
  }
  if (std::shared_ptr<cQuestData> scout = dm->QuestDatas().FindScoutQuest(_questData);
      scout && scout->State() == E_QUEST_STATE::QUEST_CAN_ACCEPT) {
    if (scout->IsRemote())
      dm->OpenQuestBoard(scout->Index(), nullptr);
    else
      wm->SetAutoMoveQuest(scout->Index(), true);
    return;
  }
  OnClickBtn_QuestSlot(true);
}

// ---- The entry.

void UIEntry_RunMainSubMenuQuest::Awake() {
  Arvelin::UIEntry::Awake();
  // Both handlers test this reference first, since an event may arrive while the entry is going
  // away.
  engine::Ref<UIEntry_RunMainSubMenuQuest> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
                .Subscribe([self](const std::shared_ptr<cQuestStateEvent>& e) {
                  if (!self) return;
                  // When the selected mission becomes completable its place in the order changes,
                  // so the list is filled anew from a first row that brings it into view. Other
                  // state changes take the plain refresh below.
                  if (e && e->isCurSelectedQuestIndex && e->questType == eQuestType::MISSION &&
                      e->state == E_QUEST_STATE::QUEST_CAN_COMPLETE && self->_scrollRect) {
                    const auto list = self->GetQuestList();
                    const auto at = std::find_if(list.begin(), list.end(),
                                                 [&](const auto& q) { return q->Index() == e->questIndex; });
                    const int count = static_cast<int>(list.size());
                    const int position = static_cast<int>(at - list.begin());
                    // Of five rows, position 4 gives first row 2, so rows 2 to 4 show. A quest not
                    // in the list has position 5 and also gives 2; a list of two rows starts at 0.
                    self->_scrollRect->InitItemSetupArguments(list, questtracker::FirstRowShowing(position, count));
                    return;
                  }
                  self->UpdateQuestList();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([self](const auto&) {
    if (self) self->UpdateQuestList();
  }),
            this);
}

void UIEntry_RunMainSubMenuQuest::Setup(const engine::AnyArgs&) {
  if (!_scrollRect) return;
  // Old cells go first, so the entry does not begin with rows from an earlier use. The arguments
  // are ignored, as the quests come from DataManager.
  _scrollRect->ClearCells();
  UpdateQuestList();
}

void UIEntry_RunMainSubMenuQuest::UpdateQuestList() {
  if (!_scrollRect) return;
  std::vector<UILoopScrollRect::Row> rows;
  // Each row carries one shared_ptr to cQuestData. The slot's Setup and SetUIScrollItem read it
  // back as that same type, so the three must change together.
  for (const auto& quest : GetQuestList()) rows.push_back(UILoopScrollRect::Row{engine::Any(quest)});
  _scrollRect->RefreshItemSetupArguments(rows);
}

// Collects the quests that are open or completable and sorts them for display. It returns an empty
// list without a DataManager.
std::vector<std::shared_ptr<cQuestData>> UIEntry_RunMainSubMenuQuest::GetQuestList() const {
  std::vector<std::shared_ptr<cQuestData>> list;
  DataManager* dm = DataManager::inst();
  if (!dm) return list;
  for (const auto& [index, quest] : dm->QuestDatas().CurPlayingQuestList()) {
    // Null quests must be left out here, because the sort below and the callers dereference every
    // element.
    if (!quest) continue;
    if (quest->State() == E_QUEST_STATE::QUEST_DOING || quest->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE)
      list.push_back(quest);
  }
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return questtracker::QuestRowLess(FactsOf(*a), FactsOf(*b)); });
  return list;
}

// Scrolls the list so that the quest's row is in view. It searches the arguments last given to the
// list, not a fresh quest list, so the row found matches what the list holds; a quest not among
// them changes nothing.
void UIEntry_RunMainSubMenuQuest::SetUIScrollItem(const std::shared_ptr<cQuestData>& quest) {
  if (!_scrollRect || !quest) return;
  auto& rows = _scrollRect->ItemSetupArgList();
  int row = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].empty()) continue;
    std::shared_ptr<cQuestData> q;
    if (rows[i][0].TryGet(q) && q && q->Index() == quest->Index()) {
      row = static_cast<int>(i);
      break;
    }
  }
  if (row < 0) return;
  if (const std::optional<int> first = questtracker::ScrollFirstRowFor(row, _scrollRect->StartLine()))
    _scrollRect->RefillCells(*first);
}

// Finds the slot that shows the quest now. It looks only through the list's view items, so a quest
// scrolled out of sight can give null and callers must check for it.
UISlot_RunMainSubMainQuestDoing* UIEntry_RunMainSubMenuQuest::GetUIScrollItem(const std::shared_ptr<cQuestData>& quest) {
  if (!_scrollRect || !quest) return nullptr;
  for (const auto& item : _scrollRect->ViewItemList()) {
    auto* slot = dynamic_cast<UISlot_RunMainSubMainQuestDoing*>(item.Get());
    if (slot && slot->QuestData() && slot->QuestData()->Index() == quest->Index()) return slot;
  }
  return nullptr;
}

// ---- Templates.

void UIEntry_RunMainSubMenuQuest::RegisterTemplates() {
  engine::Templates::RegisterDefault<UISlot_RunMainSubMainQuestDoing>(
      {}, [](engine::TemplateContext& t, UISlot_RunMainSubMainQuestDoing& s) {
        s._goBaseBG = t.Child("_goBaseBG");
        s._goCompleteBG = t.Child("_goCompleteBG");
        s._imgIndicator = t.Widget<engine::Image>("_imgIndicator");
        s._imgCompleteIndicator = t.Widget<engine::Image>("_imgCompleteIndicator");
        // Scrolling labels in frames the column sizes to the slot's width.
        const float labelSpeed = t.Value("labelScrollSpeed", 30.0f);
        // The title and the condition labels share this builder, so a text too long for the slot
        // scrolls in its own frame.
        const auto marquee = [&t, labelSpeed](const std::string& frame, const char* label, float height) {
          return BuildScrollingLabel(t, frame, label, {0.0f, height}, labelSpeed);
        };
        s._txtTitle = marquee("_titleView", "_txtTitle", t.Value("_titleSize", 30.0f));
        // The warp button and the distance text are optional parts; the slot's methods test both
        // before use.
        if (t.Value("hasWarp", true)) {
          s._btnWarp = t.Widget<Arvelin::UIButton>("_btnWarp");
          // At the slot's right end.
          if (auto* rt = s._btnWarp->GetComponent<engine::RectTransform>()) {
            rt->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
            rt->SetPivot({1.0f, 0.5f});
            rt->SetSizeDelta({40.0f, 30.0f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
          }
        }
        if (t.Value("hasDistance", true)) s._txtDistance = t.Widget<engine::Text>("_txtDistance");
        s._goDoingFxGroup = t.Child("_goDoingFxGroup");
        const int rows = t.Value("conditionRows", 3);
        for (int i = 0; i < rows; ++i) {
          const std::string path = "_goConditions" + std::to_string(i);
          s._txtConditionValues.emplace_back(marquee(path, "_txtConditionValue", t.Value("_conditionSize", 40.0f)));
          // The same path as the label's frame, so hiding the row hides its text too.
          s._goConditions.emplace_back(t.Child(path));
        }
        s._btnSlot = t.Widget<Arvelin::UIButton>("_btnSlot");
        // The slot's button is the row's backdrop, out of the column: a tap
        // anywhere on the row reaches it through the labels drawn over it.
        s._btnSlot->gameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
        // First among its siblings, so it is drawn behind the others.
        s._btnSlot->transform()->SetAsFirstSibling();
        if (auto* rt = s._btnSlot->GetComponent<engine::RectTransform>()) rt->StretchToParent();
        // Runs after the visible parts are made, since it goes through the children that exist
        // now. The two buttons are left out because they must receive their own taps.
        for (engine::Transform* child : t.root().transform()->children()) {
          engine::GameObject* part = child->gameObject();
          if (part != s._btnSlot->gameObject() && (!s._btnWarp || part != s._btnWarp->gameObject()))
            LetTapsThrough(part);
        }
        s._layoutGroup = t.root().AddComponent<engine::VerticalLayoutGroup>();
        s._layout = t.root().AddComponent<engine::LayoutElement>();
        if (s._btnWarp) {
          // Out of the column and above the rows, so that a press on it
          // warps instead of reaching a condition or the slot's button.
          s._btnWarp->gameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
          // Moved to the end after the tap loop, which puts it on top of the other parts.
          s._btnWarp->transform()->SetAsLastSibling();
        }
        s._titleSize = t.Value("_titleSize", 30.0f);
        s._conditionSize = t.Value("_conditionSize", 40.0f);
        // Begins at the title's height; UpdateConditionUI makes it grow once a quest with steps is
        // set.
        if (s.Rect()) s.Rect()->SetSizeDelta({t.Value("width", 300.0f), s._titleSize});
      });
  engine::Templates::RegisterDefault<UIEntry_RunMainSubMenuQuest>(
      {}, [](engine::TemplateContext& t, UIEntry_RunMainSubMenuQuest& e) {
        // The list makes its rows from the slot template registered above, named by kSlotTemplate.
        e._scrollRect = BuildLoopList<UILoopVerticalScrollRect>(
            t, "_scrollRect", {kSlotTemplate, {t.Value("width", 300.0f), t.Value("height", 210.0f)}});
      });
}

}  // namespace VORN
