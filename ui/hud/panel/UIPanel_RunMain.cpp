/*
 * Runs the main panel of the field screen and builds its widget tree. RegisterTemplate creates and
 * places the parts, Start does the first-frame work and calls StartObservable, and Setup refreshes
 * the parts at map entry. StartObservable wires the bus events once, in groups for the menu, the
 * sub-menus and the rest; their handlers read state from DataManager and pass it to the entry
 * widgets. Notices meant for other windows go through DeliverToWindow, which queues them while
 * LoadNoticeWindow opens the window. Subscriptions, timers and queued notices are held by the
 * panel and dropped in OnDestroy.
 */
#include "ui/hud/panel/UIPanel_RunMain.h"

#include <algorithm>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Mail_records.h"
#include "messages/common/ChatRecords_generated.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "net/tcp/NetworkManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cInventoryData.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBattlePass.h"
#include "state/models/cEventData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cMailData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cRotationData.h"
#include "state/models/cShopData.h"
#include "tables/TableManager.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIAutoMove.h"
#include "ui/framework/UIEntry_DeviceStatus.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/framework/UITabSet.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/RunMainInputHud.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"
#include "ui/hud/control/UIEntry_PadController.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/skills/UIEntry_ControlPotion.h"
#include "ui/hud/merge/UIPopup_ServerMerge.h"
#include "ui/hud/radar/UIPopup_Option_Radar.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/HudLayout.h"

namespace VORN {

namespace {

// A control's 100 by 100 rectangle, centred that far from the screen's centre.
void PlaceAt(engine::Component* control, engine::Vector2 at) { PlaceRect(control, at, {100.0f, 100.0f}); }

// The sub-menu's area at the top left, under its tabs: the tracker, the clear
// conditions, the minimap and the radar each fill it when lit.
constexpr engine::Vector2 kSubMenuAt{-510.0f, 220.0f};
// Centred on kSubMenuAt this spans 145 to 295 in height. The tabs, 44 high and centred at 330, end
// at 308, which leaves a gap of 13 above the area.
constexpr engine::Vector2 kSubMenuSize{260.0f, 150.0f};

// Offsets count from the middle of the 260 by 150 area. The title spans 50 to 74, the map -40 to
// 50 and the buttons -75 to -41, so the three bands stack without overlapping; a change to one
// height has to be balanced in the others.
void LayOutMinimap(UIEntry_RunMainSubMenuMinimap& m) {
  PlaceRect(m._txtTitle.Get(), {0.0f, 62.0f}, {260.0f, 24.0f});
  // The map itself opens the zone map; what it draws lets the tap through.
  PlaceRect(m._imgMinimap.Get(), {0.0f, 5.0f}, {260.0f, 90.0f});
  PlaceRect(m._imgAreaZone.Get(), {0.0f, 5.0f}, {260.0f, 90.0f});
  PlaceRect(m._ZoneMapButton.Get(), {0.0f, 5.0f}, {260.0f, 90.0f});
  PlaceRect(m._BtnChannel.Get(), {-70.0f, -58.0f}, {110.0f, 34.0f});
  // The label has the same rectangle as the channel button, so it must be among the looks that let
  // taps through below, or it would take the button's taps.
  PlaceRect(m._ChannelTxt.Get(), {-70.0f, -58.0f}, {110.0f, 34.0f});
  PlaceRect(m._BtnTargetRange.Get(), {70.0f, -58.0f}, {110.0f, 34.0f});
  if (m._BtnTargetRange) FillWithParts(m._BtnTargetRange->gameObject());
  for (engine::Component* look : std::initializer_list<engine::Component*>{m._txtTitle.Get(), m._imgMinimap.Get(),
                                                                          m._imgAreaZone.Get(), m._ChannelTxt.Get()})
    LetTapsThrough(look);
}

void LayOutRadar(UIEntry_RunMainSubMenuRadar& r) {
  // The found list over the search's buttons along the bottom.
  PlaceRect(r._loopScroll.Get(), {0.0f, 18.0f}, {260.0f, 110.0f});
  // The four controls along this line are 62 wide with centres 65 apart, which leaves gaps of 3
  // and spans -128 to 129 of the 260 wide area. Their top edge is at -41 and the list above ends
  // at -37.
  const float y = -58.0f;
  PlaceRect(r._btnReSearch.Get(), {-97.0f, y}, {62.0f, 34.0f});
  PlaceRect(r._tglMonsterType.Get(), {-32.0f, y}, {62.0f, 34.0f});
  PlaceRect(r._tglPlayerType.Get(), {33.0f, y}, {62.0f, 34.0f});
  PlaceRect(r._btnSetting.Get(), {98.0f, y}, {62.0f, 34.0f});
  for (engine::Component* toggle : {static_cast<engine::Component*>(r._tglMonsterType.Get()),
                                    static_cast<engine::Component*>(r._tglPlayerType.Get())})
    if (toggle) FillWithParts(toggle->gameObject());
}

// Empty references are skipped, so a list may hold objects that are already gone.
void SetActiveAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& go : objects)
    if (go) go->SetActive(active);
}

// These two areas show clear conditions in place of the quest tracker. INSTANCE_PVP is not one of
// them and keeps the tracker.
bool IsInstanceSubMenu(eNetAreaType type) {
  return type == eNetAreaType::INSTANCE_PVE || type == eNetAreaType::INSTANCE_GVG;
}

// Without a data manager this gives NONE, which IsInstanceSubMenu treats as a place for the quest
// tracker.
eNetAreaType CurAreaType() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapAreaType() : eNetAreaType::NONE;
}

// A missing toggle counts as off, which is the case when the template was built without sub-menu
// toggles.
bool ToggleOn(const engine::Ref<Arvelin::UIToggle>& toggle) { return toggle && toggle->isOn(); }

}  // namespace

// ---- Opening, showing, hiding.

VORN_OPEN_SHAPE(UIPanel_RunMain, Args<>)
void UIPanel_RunMain::Open(engine::AnyArgs args_) { Arvelin::UIPanel::Open(std::move(args_)); }

void UIPanel_RunMain::Show() {
  // The canvas is examined before the base Show runs, while it still carries the state that Hide
  // left. A panel that is already visible keeps its layer.
  engine::Canvas* canvas = _canvas.Get();
  // Back from hidden: the field screen takes the lowest panel order again.
  if (canvas && !canvas->enabled()) ResetCanvasLastLayers();
  Arvelin::UIPanel::Show();
  EventManager* bus = EventManager::inst();
  if (bus) bus->OnRunMainFxActive(true);
  DataManager* dm = DataManager::inst();
  if (dm) dm->HpDangerousEmergency(false);
  if (bus) bus->OnCallEvent(eEventType::COMMON_CAMERA_INIT);
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->ShowCanvas();
  SetTimeSaleButton();
  UpdateOpenContentsBtn();
  SetRedDotsOfDropMenu();
  if (_uiEntryPadController) {
    // The pad needs both a data manager and the option; if either is missing it is hidden, so a
    // changed option takes effect at the next Show.
    if (dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::CONTROL_ACQUIRE,
                                                       eOptionControlAcquire::CONTROL_PAD_SHOW_ON))
      _uiEntryPadController->Show();
    else
      _uiEntryPadController->Hide();
  }
  if (_entryMinimap) _entryMinimap->ReFreshSubMenuMinimapData();
  // Showing the panel puts the hot key labels out. OnHotKeyLabels lights them again when a game
  // setting event asks for them.
  SetActiveAll(_hotKeyHud, false);
  SetActiveAll(_hotKeyDrop, false);
}

void UIPanel_RunMain::Hide() {
  Arvelin::UIPanel::Hide();
  // Counterpart of the true that Show sends, so the field screen's effects follow the panel's
  // visibility. SetRightHudActive sends the same signal for the right HUD alone.
  if (EventManager* bus = EventManager::inst()) bus->OnRunMainFxActive(false);
}

// Shows the entry first and sets it up second, so Setup works on an entry that is already up. A
// null entry is ignored, which lets the tab handlers pass their references without a check.
void UIPanel_RunMain::Show(Arvelin::UIEntry* entry, engine::AnyArgs args_) {
  if (!entry) return;
  entry->Show();
  entry->Setup(std::move(args_));
}

// ---- First frame.

engine::Routine UIPanel_RunMain::Start() {
  // The base class's first-frame work is awaited in full before anything below touches the parts.
  co_await Arvelin::UIPanel::Start();
  if (_buffItemFactory) {
    // The buff item factory needs a transform to work under; the panel's own stands in when there
    // is no canvas.
    engine::Transform* canvas = _canvas ? _canvas->transform() : transform();
    _buffItemFactory->Setup(engine::AnyList{engine::Any(canvas)});
  }
  if (DataManager* dm = DataManager::inst()) {
    dm->CheckRunGame = true;
    dm->IsNotUseSaveMode = false;
  }
  if (IsOpenDropMenu()) DisplayMainMenu(false, true);
  StartObservable();
}

// Binds a subscription to the panel and to _subscriptions, which OnDestroy disposes. That is why
// the handlers added through here may capture this directly. Network replies do not come through
// here, so SendPkt_MailAttach holds a Ref instead.
void UIPanel_RunMain::Add(rx::Disposable subscription) { _subscriptions.Add(rx::AddTo(std::move(subscription), this)); }

void UIPanel_RunMain::StartObservable() {
  // A second pass would double each subscription, and one purchase event would then be counted
  // twice. The counter below goes up only when the wiring really runs.
  if (_isStartObservable) return;
  _isStartObservable = true;
  ++_startObservableCount;
  DataManager* dm = DataManager::inst();
  // The three groups are wired before the data calls further down, so an event that those calls
  // raise for them finds its handler in place.
  StartObservable_MainMenu();
  StartObservable_SubMenu();
  StartObservable_EtcHUD();
  if (dm) {
    dm->EventData().TotalEventRewardCheck();
    dm->BattlePass().ShowRunMainRedDot();
  }
  NetworkManager::inst().SetBasicChatLogData();
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::OPTION_SAVINGMODE_TIMER_SET);
  if (dm) {
    dm->GuildData().SendPkt_GuildMemberData();
    dm->OptionData().SetTotalOptionsConfigDataRunGame();
    dm->OptionData().SetOptionObserve();
  }

  Add(EventManager::OnEventAsObservable(eEventType::COMMON_CHARACTER_CHANGE).Subscribe([this](const EventManager::Record&) {
    if (_charGroupUI) _charGroupUI->Setup_MyTeam();
    if (_controlGroupUI) _controlGroupUI->Setup(std::nullopt);
  }));
  Add(EventManager::OnEventAsObservable<cUserCharacterChangeBattlePower>(eEventType::USER_CHARACTER_CHANGE_BATTLE_POWER)
          .Subscribe([this](const std::shared_ptr<cUserCharacterChangeBattlePower>& e) {
            DataManager* data = DataManager::inst();
            // Changes in the battle power of characters that are not the user's own give no
            // notice.
            if (!e || !data || !data->IsUserCharacter(e->_charUid)) return;
            // The bus reuses its record: the notice keeps its own copy.
            auto change = std::make_shared<cUserCharacterChangeBattlePower>(*e);
            DeliverToWindow(kLevelUpHud, [change](engine::Object* window) {
              if (auto* hud = dynamic_cast<ICharacterLevelUpHud*>(window)) hud->Push(*change);
            });
          }));
  Add(EventManager::OnEventAsObservable<cPartyInviteEvent>(eEventType::PARTY_INVITE)
          .Subscribe([this](const std::shared_ptr<cPartyInviteEvent>& e) {
            DataManager* data = DataManager::inst();
            // The option is an opt-out: the invite is dropped only when it is set, and without a
            // data manager the invite goes through.
            if (!e || (data && data->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING,
                                                                         eOptionGameSetting::PARTY_INVITE_OFF)))
              return;
            // Plain values are captured instead of the event, because DeliverToWindow may hold the
            // function until the window has loaded, and by then the record may carry another
            // event.
            const uint64_t party = e->_partyId;
            const int32_t level = e->_inviteFamilyLevel;
            std::string name = e->_inviteFamilyName;
            DeliverToWindow(kPartyInvite, [party, level, name](engine::Object* window) {
              if (auto* ntfy = dynamic_cast<INtfyPartyInvite*>(window))
                ntfy->Push(INtfyPartyInvite::eNtfyType::Invite, party, 0, level, name);
            });
          }));
  Add(EventManager::OnEventAsObservable<cPartyJoinReqEvent>(eEventType::PARTY_JOIN_REQ)
          .Subscribe([this](const std::shared_ptr<cPartyJoinReqEvent>& e) {
            if (!e) return;
            const uint64_t party = e->_partyId;
            const uint64_t user = e->userUid;
            const int32_t level = e->_inviteFamilyLevel;
            std::string name = e->_inviteFamilyName;
            DeliverToWindow(kPartyInvite, [party, user, level, name](engine::Object* window) {
              // Join requests share the window, and so the queue, with invites. They differ in the
              // kind and in the user id, which an invite passes as 0.
              if (auto* ntfy = dynamic_cast<INtfyPartyInvite*>(window))
                ntfy->Push(INtfyPartyInvite::eNtfyType::Participate, party, user, level, name);
            });
          }));
  Add(EventManager::OnEventAsObservable(eEventType::OPTION_HERO_HP_DANGER).Subscribe([this](const EventManager::Record&) {
    OnHeroHpDanger();
  }));
  Add(EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([this](const EventManager::Record&) {
    UpdateOpenContentsBtn();
  }));
  Add(EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
          .Subscribe([this](const std::shared_ptr<cQuestStateEvent>& e) {
            if (e) CheckContentsOpen(e->questIndex, e->state);
          }));
  Add(EventManager::OnEventAsObservable<cUserFamilyLevelUpEvent>(eEventType::USER_FAMILY_LEVEL_UP)
          .Subscribe([this](const std::shared_ptr<cUserFamilyLevelUpEvent>& e) {
            if (!e) return;
            // Copied out before the popup call, so the label below shows this level even if that
            // call raises further events and the record is reused.
            const int32_t level = e->_level;
            UIManager::SetUIEffectEvent(
                UIManager::ResolveWindowType("UIPopup_FamilyLevelUp", Arvelin::UIPopup::StaticType()),
                engine::AnyList{engine::Any(level)});
            if (_txtLevel) _txtLevel->SetText(std::to_string(level));
            UpdateOpenContentsBtn();
          }));
  Add(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_ABILITY_POINT_UPDATE)
          .Subscribe([this](const EventManager::Record&) { SetFamilyAlarmMark(); }));
}

// The mail is fetched once right away, because the timer that ObservableGetMail starts at the end
// gives its first tick only after a full kMailPollSeconds.
void UIPanel_RunMain::StartObservable_MainMenu() {
  // On the window manager's object: hiding the panel must not end a fetch.
  UIManager::StartCor(GetMailList());
  if (DataManager* dm = DataManager::inst()) dm->RotationData().SetRotationData();
  WireMenuButtons();
  Add(EventManager::OnEventAsObservable<cCommonUpdateTimeSale>(eEventType::COMMON_UPDATE_TIMESALE)
          .Subscribe([this](const std::shared_ptr<cCommonUpdateTimeSale>& e) {
            if (!e) return;
            // Read before SetTimeSaleButton for the same reason as in the other handlers: the
            // record belongs to the bus.
            const int64_t product = e->newProductIdx;
            SetTimeSaleButton();
            const UIManager::WindowType popup =
                UIManager::ResolveWindowType("UIPopup_CashShop_TimeSale", Arvelin::UIPopup::StaticType());
            // The button is refreshed in any case, but the popup is asked for only when the event
            // names a product and the popup is not already the last window.
            if (!UIManager::IsLastWindow(popup) && product > 0)
              UIManager::SetUIEffectEvent(popup, engine::AnyList{engine::Any(product)});
          }));
  Add(EventManager::OnEventAsObservable<cUserBattleModeEvent>(eEventType::USER_BATTLE_MODE)
          .Subscribe([this](const std::shared_ptr<cUserBattleModeEvent>& e) {
            if (e) OnTeamBattleMode(e->_isFightMode);
          }));
  Add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([this](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            if (e) OnInstanceChangeState(static_cast<int32_t>(e->state));
          }));
  Add(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE)
          .Subscribe([this](const EventManager::Record&) { SetGuildBattleUI(); }));
  Add(EventManager::OnEventAsObservable<cMailDataUpdateEvent>(eEventType::MAIL_DATA_UPDATE)
          .Subscribe([this](const std::shared_ptr<cMailDataUpdateEvent>& e) {
            if (e) OnMailDataUpdate(e->_category);
          }));
  Add(EventManager::OnEventAsObservable<cMailExcessAttachEvent>(eEventType::MAIL_EXCESS_ATTACH)
          .Subscribe([this](const std::shared_ptr<cMailExcessAttachEvent>& e) {
            if (e) OnMailExcessAttach(e->_mailUid, e->_category);
          }));
  Add(EventManager::OnEventAsObservable<cOptionGameSetting>(eEventType::OPTION_GAMESETTING)
          .Subscribe([this](const std::shared_ptr<cOptionGameSetting>& e) {
            if (!e) return;
            // The setting arrives as two separate values for on and off. Other game settings match
            // neither line and leave the labels alone.
            if (e->_gameSetting == eOptionGameSetting::SHORTCUT_KEY_UI_ON) OnHotKeyLabels(true);
            if (e->_gameSetting == eOptionGameSetting::SHORTCUT_KEY_UI_OFF) OnHotKeyLabels(false);
          }));
  Add(EventManager::OnEventAsObservable<cUserFamilyUpdateExpEvent>(eEventType::USER_FAMILY_UPDATE_EXP)
          .Subscribe([this](const std::shared_ptr<cUserFamilyUpdateExpEvent>& e) {
            if (e) UpdateFamilyExpBar(e->_exp);
          }));
  Add(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([this](const EventManager::Record&) {
    SetInventoryGauge();
  }));
  ObservableGetMail();
}

// Turns the family's experience into a percentage of the current level. The level's own FAMILY_EXP
// and that of the level below go to FamilyExpPercent as the bounds. If the level has no row, or no
// percentage comes back, the label and the bar keep what they showed before.
void UIPanel_RunMain::UpdateFamilyExpBar(int64_t exp) {
  DataManager* dm = DataManager::inst();
  const cFamilyExpTable* table = TableManager::familyExpTable();
  if (!dm || !table) return;
  const int32_t level = dm->FamilyLevel();
  cFamilyExpTable::RecordPtr record;
  cFamilyExpTable::RecordPtr below;
  if (!table->TryGetRecord(level, record) || !record) return;
  std::optional<int64_t> previous;
  // The comparison with the smallest int32 keeps level - 1 from overflowing. A level with no row
  // below it, such as the first, leaves previous empty, which tells FamilyExpPercent that there is
  // no lower bound.
  if (level > std::numeric_limits<int32_t>::min() && table->TryGetRecord(level - 1, below) && below)
    previous = below->FAMILY_EXP;
  const std::optional<double> percent = runmain::FamilyExpPercent(exp, record->FAMILY_EXP, previous);
  if (!percent) return;
  if (engine::Text* label = _txtExp.Get()) label->SetText(runmain::FamilyExpLabel(*percent));
  if (engine::Slider* bar = _sldExpGage.Get()) bar->SetValue(static_cast<float>(*percent));
}

void UIPanel_RunMain::SetInventoryGauge() {
  DataManager* dm = DataManager::inst();
  // Runs at each inventory update. The template gives this slider a maximum of 100, so the value
  // written here has to be on that scale.
  if (!dm || !_sldInventoryGauge) return;
  const cInventoryData& inventory = dm->inventoryData();
  _sldInventoryGauge->SetValue(static_cast<float>(runmain::InventoryGauge(inventory.Capacity(), inventory.MaxCapacity)));
}

void UIPanel_RunMain::OnHotKeyLabels(bool isOn) {
  SetActiveAll(_hotKeyHud, isOn);
  SetActiveAll(_hotKeyDrop, isOn);
}

// ---- Sub-menus.

void UIPanel_RunMain::StartObservable_SubMenu() {
  // The toggles are null when the template leaves them out, so each one is checked before it gets
  // a listener.
  if (_tglSubMenuQuest) _tglSubMenuQuest->onValueChanged().AddListener([this](bool on) { OnQuestToggle(on); });
  if (_tglSubMenuMinimap) {
    _tglSubMenuMinimap->onValueChanged().AddListener([this](bool on) {
      if (on)
        Show(_entryMinimap.Get(), std::nullopt);
      else if (_entryMinimap)
        _entryMinimap->Hide();
    });
  }
  if (_tglSubMenuRadar) _tglSubMenuRadar->onValueChanged().AddListener([this](bool on) { OnRadarToggle(on); });
  Add(EventManager::OnEventAsObservable(eEventType::CHANNEL_MOVE).Subscribe([this](const EventManager::Record&) {
    // Switching the toggle off is enough: its listener runs OnRadarToggle(false), which resets the
    // radar and hides it.
    if (ToggleOn(_tglSubMenuRadar) && _entryRadar) _tglSubMenuRadar->SetIsOn(false);
  }));
  if (DataManager* dm = DataManager::inst())
    Add(dm->curMapIndexEvent().Subscribe([this](const int64_t&) { OnMapIndex(); }));
  Add(EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
          .Subscribe([this](const std::shared_ptr<cQuestStateEvent>& e) {
            if (!e || !_redDot_TglQuest) return;
            using State = cQuestData_E_QUEST_STATE;
            // Only these two states can change the dot; a quest that is merely accepted or in
            // progress leaves it as it is.
            if (e->state != State::QUEST_CAN_COMPLETE && e->state != State::QUEST_COMPLETE) return;
            DataManager* dm = DataManager::inst();
            // A quest that becomes completable lights the dot at once. A finished one puts it out
            // only if no other quest waits: with two completable quests, handing in the first
            // keeps the dot lit and handing in the second clears it.
            const bool canComplete =
                e->state == State::QUEST_CAN_COMPLETE || (dm && dm->QuestDatas().IsCanCompleteQuest());
            _redDot_TglQuest->SetActive(canComplete);
          }));
  if (_tglSubMenuQuest) {
    // Switched on afresh, so that the tracker or the conditions come up.
    _tglSubMenuQuest->SetIsOnWithoutNotify(false);
    // A toggle that is already on would report no change, so it was silently put off just above.
    // The listener added at the start of this method then hears this switch and runs
    // OnQuestToggle.
    Arvelin::Extensions::TurnOn(_tglSubMenuQuest.Get());
  }
}

// Shows exactly one of the two views by the kind of area. The tracker is refreshed each time it
// comes up, while the conditions are only shown, since OnMapIndex has already given them their
// record.
void UIPanel_RunMain::ShowQuestOrClearCondition() {
  if (!IsInstanceSubMenu(CurAreaType())) {
    if (_entryClearCondition) _entryClearCondition->Hide();
    if (_entryQuest) {
      _entryQuest->Setup(std::nullopt);
      _entryQuest->Show();
    }
  } else {
    if (_entryClearCondition) _entryClearCondition->Show();
    if (_entryQuest) _entryQuest->Hide();
  }
}

// Putting the tab off hides both views without asking for the area, so it also works when the map
// has changed since the tab was lit.
void UIPanel_RunMain::OnQuestToggle(bool isOn) {
  if (isOn) {
    ShowQuestOrClearCondition();
    return;
  }
  if (_entryQuest) _entryQuest->Hide();
  if (_entryClearCondition) _entryClearCondition->Hide();
}

void UIPanel_RunMain::OnRadarToggle(bool isOn) {
  if (isOn) {
    Show(_entryRadar.Get(), std::nullopt);
    return;
  }
  if (!_entryRadar) return;
  // The radar is reset while it is still shown, and hidden after that.
  _entryRadar->InitRadarOnHide();
  _entryRadar->Hide();
}

// Prepares the right view for the new map whether or not its tab is lit, but changes what is
// visible only while the quest tab is on. Otherwise the tracker or the conditions would come up
// over the minimap or the radar, which fill the same area.
void UIPanel_RunMain::OnMapIndex() {
  DataManager* dm = DataManager::inst();
  const eNetAreaType area = CurAreaType();
  if (IsInstanceSubMenu(area)) {
    std::shared_ptr<tbl::cInstanceBasicTable_Record> record;
    // Dungeons and guild battles keep their instance row in different models. Without a data
    // manager the record stays null and Setup is given that null.
    if (dm)
      record = area == eNetAreaType::INSTANCE_PVE ? dm->InstanceDungeonData().InstanceTable()
                                                  : dm->GuildBattleData().InstanceTable();
    if (_entryClearCondition) _entryClearCondition->Setup(engine::AnyList{engine::Any(record)});
    if (ToggleOn(_tglSubMenuQuest)) {
      if (_entryClearCondition) _entryClearCondition->Show();
      if (_entryQuest) _entryQuest->Hide();
    }
    return;
  }
  // Outside an instance the conditions are put back to their initial state, so that nothing of the
  // last dungeon is left when they are next shown.
  if (_entryClearCondition) _entryClearCondition->Init(std::nullopt);
  if (_entryQuest) _entryQuest->Setup(std::nullopt);
  if (ToggleOn(_tglSubMenuQuest)) {
    if (_entryClearCondition) _entryClearCondition->Hide();
    if (_entryQuest) _entryQuest->Show();
  }
}

// ---- Other HUD events.

void UIPanel_RunMain::StartObservable_EtcHUD() {
  Add(EventManager::OnEventAsObservable<cAcquireItemEvent>(eEventType::INVENTORY_ITEM_ACQUIRE)
          .Subscribe([this](const std::shared_ptr<cAcquireItemEvent>& e) {
            // While the NPC shop is open an acquired item gives neither a line in the feed nor a
            // chat message.
            if (!e || UIManager::HasOpenWindow("UIPanel_NpcShop")) return;
            const int64_t item = e->idx;
            const int64_t count = e->stackCount;
            const int64_t extract = e->extractIndex;
            if (_entryItemAcquistionHud) _entryItemAcquistionHud->AddItemData({item, count});
            // An extract index below 1 means that the item did not come from an extraction, so the
            // plain message is sent with 0 in its place.
            if (extract < 1)
              NetworkManager::inst().SystemChatItem(eSystemChatType::MSG_ITEM_GET, item, count, 0);
            else
              NetworkManager::inst().SystemChatItem(eSystemChatType::MSG_ITEM_GET_EXTRACT, item, count, extract);
          }));
  Add(EventManager::OnEventAsObservable<cPurchaseStoreEvent>(eEventType::INVENTORY_PURCHASE_ITEMS_SHOW)
          .Subscribe([this](const std::shared_ptr<cPurchaseStoreEvent>& e) {
            if (e) OnPurchase(e->productIndex, e->stepIdx, e->purchaseCount, e->completePurchase);
          }));
  // Leaves the guild chat as well as the lobby. The window is closed only if it is open, so a
  // player elsewhere on the field loses just the chat.
  Add(EventManager::OnEventAsObservable(eEventType::USER_GUILD_DEPORT).Subscribe([](const EventManager::Record&) {
    NetworkManager::inst().ExitChatType(eNetChatType::GUILD);
    if (UIManager::HasOpenWindow("UIPanel_GuildLobby"))
      UIManager::CloseWindowQueued(false, UIManager::ResolveWindowType("UIPanel_GuildLobby",
                                                                       Arvelin::UIPanel::StaticType()));
  }));
}

// A purchase arrives as one call per product and a last call with complete set. The calls before
// it add up items in _purchaseItemList, and the last hands the whole list to the feed and ignores
// its other arguments. For example, a product of 10 bought 3 times adds 30, and a second one
// giving 5 of the same item makes 35, shown as one entry.
void UIPanel_RunMain::OnPurchase(int64_t productIndex, int64_t stepIndex, int64_t purchaseCount, bool complete) {
  if (complete) {
    if (_entryItemAcquistionHud) _entryItemAcquistionHud->Setup(engine::AnyList{engine::Any(_purchaseItemList)});
    // A fresh map: the feed may keep the one it was handed.
    _purchaseItemList = std::make_shared<runtime::Dictionary<int64_t, int64_t>>();
    return;
  }
  const cShopBasicTable* table = TableManager::shopBasicTable();
  cShopBasicTable::RecordPtr record;
  // An unknown product is logged and skipped; what was gathered from the other products stays in
  // the list for the final call.
  if (!table || !table->TryGetRecord(productIndex, stepIndex, record) || !record) {
    MyDebug::LogError("purchase of an unknown shop product " + std::to_string(productIndex) + "/" +
                      std::to_string(stepIndex));
    return;
  }
  // Counts come from the server and the table: they saturate rather than wrap.
  constexpr int64_t kMax = INT64_MAX;
  // Negative numbers count as 0, which also keeps the overflow tests below valid, as they assume
  // that neither side is negative.
  const int64_t each = std::max<int64_t>(record->ITEM_COUNT, 0);
  const int64_t bought = std::max<int64_t>(purchaseCount, 0);
  // Dividing finds the overflow without causing it. With 10 items each the limit is kMax / 10
  // purchases, and one more gives kMax instead of a wrapped, negative product. The test for 0
  // comes first because it guards the division.
  const int64_t add = (each != 0 && bought > kMax / each) ? kMax : each * bought;
  // Different products may give the same item, so the list is keyed by item and a later product
  // raises the total already there.
  int64_t* total = _purchaseItemList->Find(record->ITEM_INDEX);
  if (!total) {
    _purchaseItemList->Add(record->ITEM_INDEX, add);
    return;
  }
  *total = (*total > kMax - add) ? kMax : *total + add;
}

// ---- Mail.

engine::Routine UIPanel_RunMain::GetMailList() {
  // The categories are fetched one after another, each awaited before the next starts. The data
  // manager is looked up again every round, since it may have gone during the wait, and the rest
  // is then skipped.
  for (eNetMailCategory category : {eNetMailCategory::NORMAL, eNetMailCategory::ACCOUNT, eNetMailCategory::LETTER}) {
    DataManager* dm = DataManager::inst();
    if (!dm) co_return;
    auto fetch = dm->MailData().GetMailListInfo(category);
    co_await fetch;
  }
}

void UIPanel_RunMain::ObservableGetMail() {
  // Disposing the old timer first keeps a single poll running. It also restarts the count, so
  // after a fetch from OnMailDataUpdate the next poll is a full period away.
  _mailDisposable.Dispose();
  // A tick neither waits for nor cancels a fetch still running.
  _mailDisposable =
      rx::AddTo(rx::Interval(kMailPollSeconds).Subscribe([this](int64_t) { UIManager::StartCor(GetMailList()); }), this);
}

void UIPanel_RunMain::OnMailDataUpdate(eNetMailCategory category) {
  DataManager* dm = DataManager::inst();
  // The stored routine marks a fetch as under way. While it is set, further update events are
  // ignored, whichever category they name.
  if (!dm || dm->MailData().CorGetMailList()) return;
  cMailData& mail = dm->MailData();
  mail.SetCorGetMailList(UIManager::StartCor(mail.GetMailListInfo(category)));
  ObservableGetMail();
}

// Looks for the mail in the kept list of its category. One that still has attachments is claimed
// with the over-limit flag, and one with nothing left in it is deleted. A category or mail that is
// not in the lists sends nothing.
void UIPanel_RunMain::OnMailExcessAttach(uint64_t mailUid, eNetMailCategory category) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  auto& lists = dm->MailData().MailListDic();
  auto it = lists.find(category);
  if (it == lists.end() || !it->second) return;
  for (const cMailData::MailPtr& mail : it->second->_mailList) {
    if (!mail || mail->Uid != mailUid) continue;
    if (!mail->AttachItems.Items().empty())
      SendPkt_MailAttach(mailUid, category, true);
    else
      SendPkt_MailDelete(mailUid, category);
    return;
  }
}

namespace {

// Drops the mail from the local list once the server has confirmed, so the list matches without
// another fetch. It runs from network replies, so it looks the data manager up anew, and an id
// that is not there changes nothing.
void RemoveKeptMail(eNetMailCategory category, uint64_t uid) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  auto& lists = dm->MailData().MailListDic();
  auto it = lists.find(category);
  if (it == lists.end() || !it->second) return;
  auto& list = it->second->_mailList;
  std::erase_if(list, [uid](const cMailData::MailPtr& mail) { return mail && mail->Uid == uid; });
}

// True only for a reply that exists and reports SUCCESS, so a caller may read the reply's fields
// after a true result, as SendPkt_MailDelete does. A failed result is logged and shown to the
// player, while a null reply gives false without a message.
template <class Reply>
bool MailReplyOk(const std::shared_ptr<Reply>& reply, const char* what) {
  if (!reply) return false;
  const std::string line = runtime::Format(std::string(what) + " ({0})", {static_cast<int32_t>(reply->Result)});
  if (reply->Result != eNetResultType::SUCCESS) {
    MyDebug::LogError(line);
    Utils::OpenErrorMsg(reply->Result);
    return false;
  }
  MyDebug::LogNet(line);
  return true;
}

}  // namespace

// _pendingMailClaims maps a mail to the time of its last claim. With a claim sent at second 100,
// another for the same mail is refused until kMailClaimWaitSeconds have passed since then, unless
// the reply has come and removed the entry.
void UIPanel_RunMain::SendPkt_MailAttach(uint64_t mailUid, eNetMailCategory category, bool overLimit) {
  // One claim per mail until its reply: a second overflow of the same mail
  // would claim it twice.
  // A claim whose reply never came may go again after the wait.
  const float now = engine::Time::realtimeSinceStartup();
  if (const auto it = _pendingMailClaims.find(mailUid);
      it != _pendingMailClaims.end() && now - it->second < kMailClaimWaitSeconds) {
    MyDebug::LogNet(runtime::Format("SendPkt_MailAttach : {0} already claimed", {mailUid}));
    return;
  }
  // Noted before the packet goes out, so that even a reply handled during the call finds the entry
  // to erase.
  _pendingMailClaims[mailUid] = now;
  engine::Ref<UIPanel_RunMain> self(this);
  NetworkManager::inst().SendMailAttach(
      mailUid, category, overLimit,
      [self, mailUid, category](std::shared_ptr<NetPacket::C2S::sNetRecv_MailAttachT> reply) {
        // The entry goes on failure too, so a refused claim can be tried again at once. If the
        // panel is gone only this step is skipped; the kept mail is still removed, as that needs
        // nothing of the panel.
        if (self) self->_pendingMailClaims.erase(mailUid);
        if (MailReplyOk(reply, "RecvPkt_MailAttach")) RemoveKeptMail(category, mailUid);
      });
  MyDebug::LogNet("SendPkt_MailAttach");
}

// The reply handler uses nothing of the panel and so needs no Ref. The mail to remove is the one
// the reply names, read only after MailReplyOk has ruled out null.
void UIPanel_RunMain::SendPkt_MailDelete(uint64_t mailUid, eNetMailCategory category) {
  NetworkManager::inst().SendMailDelete(
      mailUid, category, [category](std::shared_ptr<NetPacket::C2S::sNetRecv_MailDeleteT> reply) {
        if (MailReplyOk(reply, "RecvPkt_MailDelete")) RemoveKeptMail(category, reply->MailUid);
      });
  MyDebug::LogNet("SendPkt_MailDelete");
}

// The mail mark covers the categories together, so a single one with new mail keeps it lit.
void UIPanel_RunMain::CheckMailRedDotOff() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& [category, info] : dm->MailData().MailListDic())
    if (info && info->_newMailUpdate) return;
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::MAIL);
}

// ---- Hero danger.

void UIPanel_RunMain::OnHeroHpDanger() {
  Utils::OpenMsg("ERRMSG_HERO_DANGER");
  DataManager* dm = DataManager::inst();
  // The option is a mute: the sound plays while it is unset, and also when there is no data
  // manager to ask.
  if (!dm || !dm->OptionData().CheckHaveOptionSetting(eOptionCategory::NOTIFY,
                                                      eOptionNotification::NOTIFICATION_SOUND_HERO_HP_DANGER_MUTE))
    GameServices::Sound().PlaySE("SE_UI_CHARACTER_SELECT");
  // Not a routine on the panel: a panel opened over the field screen hides
  // it, and the flag must still come down.
  _heroDangerTimer.Dispose();
  // The earlier wait was dropped just above, so the flag comes down kHeroDangerWait after the
  // latest warning and not after the first. The callback uses nothing of the panel.
  _heroDangerTimer = rx::AddTo(UpdateManager::OnDelayCall(kHeroDangerWait, [] {
                                 if (DataManager* data = DataManager::inst())
                                   data->OptionData().SetHeroDangerNotification(false);
                               }),
                               this);
}

// ---- Notice windows opened on demand.

void UIPanel_RunMain::DeliverToWindow(const char* className, std::function<void(engine::Object*)> deliver) {
  // While a load is running a notice is queued even if the window can already be found. This keeps
  // the notices in order and off a window whose opening has not finished.
  PendingNotices* pending = _pendingNotices.Find(className);
  if (!pending || !pending->loading) {
    if (UIWindow* window = UIManager::GetWindow(std::string_view(className))) {
      deliver(window);
      return;
    }
  }
  if (!pending) {
    _pendingNotices.Add(std::string(className), PendingNotices{});
    pending = _pendingNotices.Find(className);
  }
  // The limit is per window class and keeps the queue from growing while a load hangs. A notice
  // over the limit is logged and dropped, and those already waiting stay.
  if (pending->queue.size() >= kMaxPendingNotices) {
    MyDebug::LogError(std::string("too many notices wait for ") + className);
    return;
  }
  pending->queue.push_back(std::move(deliver));
  // Only the first notice starts a load; later ones just wait in its queue.
  if (pending->loading) return;
  // Set before the routine starts, because a routine that finishes at once removes this entry from
  // the map. For the same reason pending must not be used after StartRoutine.
  pending->loading = true;
  StartRoutine(LoadNoticeWindow(className));
}

// The name is taken by value so that the routine has its own copy across the wait. If no window
// type answers to the name, nothing is opened, and the queue is still emptied with an error
// logged.
engine::Routine UIPanel_RunMain::LoadNoticeWindow(std::string className) {
  const UIManager::WindowType type = UIManager::ResolveWindowType(className, UISystem::StaticType());
  // Opened, not only loaded: a notice drawn on a hidden canvas is never seen.
  if (type) co_await UIManager::OpenWindowAsync(type, std::nullopt);
  // Looked up again after the wait: pointers into the map from before may be stale, and OnDestroy
  // may have cleared it, in which case there is nothing left to deliver.
  PendingNotices* pending = _pendingNotices.Find(className);
  if (!pending) co_return;
  // The queue is moved out and its entry removed before the deliveries run. A notice raised by one
  // of them then goes straight to the open window and does not land in a queue that nobody empties
  // any more.
  std::deque<std::function<void(engine::Object*)>> queue = std::move(pending->queue);
  _pendingNotices.Remove(className);
  UIWindow* window = type ? UIManager::GetWindow(type) : nullptr;
  if (!window) {
    MyDebug::LogError("notice window " + className + " could not be loaded");
    co_return;
  }
  for (auto& deliver : queue) deliver(window);
}

// ---- Set-up at every map entry.

engine::Routine UIPanel_RunMain::Setup() {
  // Full opacity is restored here in case SetRightHudActive(false) was the last thing to touch the
  // right HUD before the map changed.
  if (_rightHud) _rightHud->SetAlpha(1.0f);
  if (_charGroupUI) _charGroupUI->Setup_MyTeam();
  if (_controlGroupUI) _controlGroupUI->Setup(std::nullopt);
  if (_communityUI) _communityUI->Setup(std::nullopt);
  if (_controlPotion) _controlPotion->Setup(std::nullopt);
  if (_entryItemAcquistionHud) _entryItemAcquistionHud->Init(std::nullopt);
  if (_entryDevice) _entryDevice->Setup(std::nullopt);
  DataManager* dm = DataManager::inst();
  // Without a data manager the auto-extract mark is off.
  AutoExtractUI(dm && dm->inventoryData().IsActiveAutoExtract());
  if (engine::Canvas* canvas = _canvas.Get()) canvas->SetSortingOrder(static_cast<int>(SortingOrderType()));
  // The raycaster is searched for once and kept. It is switched on at each set-up, so the panel
  // takes taps again if they were disabled in between.
  if (!_canvasRayCast && _canvas) _canvasRayCast = _canvas->GetComponent<engine::GraphicRaycaster>();
  if (engine::GraphicRaycaster* raycaster = _canvasRayCast.Get()) raycaster->SetEnabled(true);
  co_await SetupSubMenu();
}

engine::Routine UIPanel_RunMain::SetupSubMenu() {
  if (_topArea) _topArea->Setup(std::nullopt);
  // Setup ends only when the radar is ready, since it awaits this routine, which in turn awaits
  // the radar.
  if (_entryRadar) co_await _entryRadar->SetupAsync();
}

// ---- Small operations.

void UIPanel_RunMain::SetRightHudActive(bool isActive) {
  // Only the opacity changes; the objects under the right HUD stay active.
  if (_rightHud) _rightHud->SetAlpha(isActive ? 1.0f : 0.0f);
  if (EventManager* bus = EventManager::inst()) bus->OnRunMainFxActive(isActive);
}

// The tabs and the area they fill go together, so no tabs are left standing over an empty area.
void UIPanel_RunMain::SetSubMenuActive(bool isActive) {
  if (_tglParent) _tglParent->SetActive(isActive);
  if (_subMenuParent) _subMenuParent->SetActive(isActive);
}

void UIPanel_RunMain::SetTopAreaActive(bool isActive) {
  if (_topArea) _topArea->gameObject()->SetActive(isActive);
}

// The flag is inverted on purpose: true means that the event is on, which hides the listed
// objects. The template puts just the top area in the list.
void UIPanel_RunMain::SetGvGEventUI(bool isActive) { SetActiveAll(_hideGvGEventUIList, !isActive); }

// Acts only while the leader's table index is in INVISIBLE_CHARACTER_INDEX, and that holds for
// showing as well as for hiding. The template lists the team and the control group as the parts to
// hide.
void UIPanel_RunMain::SetGvGEventObserverUI(bool isActive) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const std::shared_ptr<cUserPawnData> leader = dm->GetUserPawnData(dm->LeaderUid());
  if (!leader) return;
  const std::vector<int64_t>& invisible = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  if (std::find(invisible.begin(), invisible.end(), leader->TableIndex()) == invisible.end()) return;
  SetActiveAll(_hideObserverUIList, !isActive);
}

void UIPanel_RunMain::NoticeAreaName(int64_t mapIndex) {
  if (!_entryAreaNotice) return;
  _entryAreaNotice->gameObject()->SetActive(true);
  // The notice of the previous map is stopped first; two routines at once would both be writing to
  // the same entry.
  StopRoutine(_areaNoticeRoutine);
  _areaNoticeRoutine = StartRoutine(_entryAreaNotice->NoticeMapName(mapIndex));
}

void UIPanel_RunMain::HideTimeLimitCount() {
  if (_entryMinimap) _entryMinimap->HideTimeLimitCount(eTimeLimitUIType::TIMELIMIT);
}

void UIPanel_RunMain::SetUIQuestScrollItem(const std::shared_ptr<cQuestData>& quest) {
  if (_entryQuest) _entryQuest->SetUIScrollItem(quest);
}

Arvelin::UISlot* UIPanel_RunMain::GetUIQuestScrollItem(const std::shared_ptr<cQuestData>& quest) {
  return _entryQuest ? _entryQuest->GetUIScrollItem(quest) : nullptr;
}

void UIPanel_RunMain::AutoExtractUI(bool isActive) {
  if (_invenAutoExtract) _invenAutoExtract->SetActive(isActive);
}

// Null if either the control group or its quick slot bar is absent, so a caller has to check the
// result.
engine::Transform* UIPanel_RunMain::QuickSlotGroupTF() const {
  UIEntry_MainQuickSlot* bar = _controlGroupUI ? _controlGroupUI->_quickSlot.Get() : nullptr;
  return bar ? bar->QuickSlotGroupTF() : nullptr;
}

engine::RectTransform* UIPanel_RunMain::RadarSlotGroupRT() const {
  UIEntry_RunMainSubMenuRadar* radar = _entryRadar.Get();
  return radar ? radar->Rect() : nullptr;
}

// Walks the skill bars and gives the object of the first that belongs to the leader. The result is
// null when there is none, and it may change whenever the leader does, so it should not be kept.
engine::GameObject* UIPanel_RunMain::LeaderSkillSlotRT() const {
  if (!_controlGroupUI) return nullptr;
  for (const engine::Ref<UIEntry_ControlSkill>& bar : _controlGroupUI->_skill)
    if (bar && bar->IsLeader()) return bar->gameObject();
  return nullptr;
}

void UIPanel_RunMain::OnDestroy() {
  // The subscriptions go first, so no event reaches a handler while the rest is being taken down.
  _subscriptions.Dispose();
  _mailDisposable.Dispose();
  _GuildBattleDisposable.Dispose();
  // A wait cut short by the panel's end must not leave the warnings off.
  if (_heroDangerTimer && !_heroDangerTimer.IsDisposed()) {
    _heroDangerTimer.Dispose();
    if (DataManager* dm = DataManager::inst()) dm->OptionData().SetHeroDangerNotification(false);
  }
  // A LoadNoticeWindow that is still waiting finds no entry after this and ends without
  // delivering.
  _pendingNotices.Clear();
  Arvelin::UIPanel::OnDestroy();
}

// ---- Template.

void UIPanel_RunMain::DeclareFields(engine::WidgetFields<UIPanel_RunMain>&) {}

// Builds the panel part by part, and the order matters: a part is created before it is placed,
// wired to another or put in a list. Child paths are relative to the panel, and asking for the
// same path again, as for _subMenuParent, refers to the same object.
void UIPanel_RunMain::RegisterTemplate() {
  // The modes open it by class name.
  engine::TypeRegistry::Register<UIPanel_RunMain>();
  // The mark is registered as a bare object with nothing in it, which is enough for the menu below
  // to load and copy it.
  engine::Templates::Register(kNoticeMarkKey, [](engine::TemplateContext&) {});
  RegisterWindowTemplate<UIPanel_RunMain>([](engine::TemplateContext& t, UIPanel_RunMain& p) {
    // The first parameter is never read: the typed null pointer passed there only lets the
    // compiler deduce E.
    auto entry = [&t]<class E>(E*, const char* path) {
      return engine::Ref<E>(t.Child(path)->AddComponent<E>());
    };
    p._charGroupUI = entry(static_cast<UIEntry_CharacterGroup*>(nullptr), "_charGroupUI");
    // The team at the left edge, under the sub-menu.
    PlaceRect(p._charGroupUI.Get(), {-530.0f, -20.0f}, {260.0f, 280.0f});
    p._uiEntryPadController = entry(static_cast<UIEntry_PadController*>(nullptr), "_uiEntryPadController");
    {
      // Each group fills itself from its own template, through a context set on its own object.
      engine::TemplateContext team("_charGroupUI", *p._charGroupUI->gameObject());
      UIEntry_CharacterGroup::BuildTemplate(team, *p._charGroupUI);
      engine::TemplateContext pad("_uiEntryPadController", *p._uiEntryPadController->gameObject());
      UIEntry_PadController::BuildTemplate(pad, *p._uiEntryPadController);
    }
    p._controlGroupUI = entry(static_cast<UIEntry_ControlGroup*>(nullptr), "_rightHud/_controlGroupUI");
    p._buffItemFactory = entry(static_cast<UIEntry_BuffItemFactory*>(nullptr), "_buffItemFactory");
    // The team's slots come from the group's template, so this has to follow BuildTemplate. They
    // share the one factory that Start sets up, and the boss bar is given the same one further
    // down.
    if (p._charGroupUI->_myTeamCharacterGroup)
      for (const auto& slot : p._charGroupUI->_myTeamCharacterGroup->_myTeamItem)
        if (slot && slot->_buffItem) slot->_buffItem->_buffItemFactory = p._buffItemFactory;
    p._entryItemAcquistionHud = UIEntry_ItemAcquisitionHud::Build(*t.Child("_entryItemAcquistionHud"));
    // The feed's lines rise right of the field's middle.
    PlaceRect(p._entryItemAcquistionHud.Get(), {250.0f, 40.0f}, {300.0f, 40.0f});
    p._entryDevice = t.Widget<UIEntry_DeviceStatus>("_entryDevice");
    // The clock, battery and signal at the top; they only show.
    PlaceRect(p._entryDevice.Get(), {-250.0f, 340.0f}, {140.0f, 30.0f});
    LetTapsThrough(p._entryDevice.Get());
    // The distance left of an automatic move, above the team at the screen's middle.
    PlaceAt(t.Widget<UIAutoMove>("_autoMove"), {0.0f, 160.0f});
    p._topArea = UIEntry_RunMain_TopArea::Build(*t.Child("_topArea"));
    // The balances in a row at the top, left of the menu buttons.
    PlaceRect(p._topArea.Get(), {0.0f, 340.0f}, {340.0f, 30.0f});
    if (engine::GameObject* currencies = p._topArea->_currencyHud.Get()) {
      PlaceRect(currencies, {0.0f, 0.0f}, {340.0f, 30.0f});
      // Three balances of 100 with gaps of 10 take 320 of the 340 available. A fourth entry in
      // kHudCurrencies would need a wider strip.
      LayOutPartsInRow(currencies->transform(), {100.0f, 30.0f}, 10.0f, eRowStart::Centred);
      LetTapsThrough(currencies);
    }
    if (UIEntry_MonsterHp* boss = p._topArea->_MonsterHpHud.Get(); boss && boss->_buffItem)
      boss->_buffItem->_buffItemFactory = p._buffItemFactory;
    {
      // The quest tracker is made from its own template (its list and slots).
      const auto* asset =
          dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuQuest"));
      // When the asset cannot be loaded go stays null, and the entry is made as a plain component
      // on a new child instead, so _entryQuest is set in either case.
      engine::GameObject* go =
          asset ? engine::GameObject::Instantiate(asset, t.Child("_subMenuParent")->transform()) : nullptr;
      if (go) go->SetName("_entryQuest");
      p._entryQuest = go ? go->GetComponent<UIEntry_RunMainSubMenuQuest>()
                         : entry(static_cast<UIEntry_RunMainSubMenuQuest*>(nullptr), "_subMenuParent/_entryQuest");
    }
    {
      // The clear conditions too (its slot and rows).
      const auto* asset = dynamic_cast<const engine::GameObject*>(
          engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuClearCondition"));
      engine::GameObject* go =
          asset ? engine::GameObject::Instantiate(asset, t.Child("_subMenuParent")->transform()) : nullptr;
      if (go) go->SetName("_entryClearCondition");
      p._entryClearCondition =
          go ? go->GetComponent<UIEntry_RunMainSubMenuClearCondition>()
             : entry(static_cast<UIEntry_RunMainSubMenuClearCondition*>(nullptr), "_subMenuParent/_entryClearCondition");
    }
    {
      // The minimap and the radar are made from their own templates.
      auto own = [&t]<class E>(E*, const char* key, const char* name) {
        const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
        engine::GameObject* go =
            asset ? engine::GameObject::Instantiate(asset, t.Child("_subMenuParent")->transform()) : nullptr;
        // The copy gets the name that the fallback would have had. Paths used later, such as
        // _subMenuParent/_entryMinimap/_BtnChannel, depend on it to reach this object.
        if (go) go->SetName(name);
        return go ? engine::Ref<E>(go->GetComponent<E>())
                  : engine::Ref<E>(t.Child(std::string("_subMenuParent/") + name)->AddComponent<E>());
      };
      p._entryMinimap =
          own(static_cast<UIEntry_RunMainSubMenuMinimap*>(nullptr), "UIEntry_RunMainSubMenuMinimap", "_entryMinimap");
      p._entryRadar = own(static_cast<UIEntry_RunMainSubMenuRadar*>(nullptr), "UIEntry_RunMainSubMenuRadar", "_entryRadar");
    }
    p._entryGVG = entry(static_cast<UIEntry_RunMainSubMenuGVG*>(nullptr), "_subMenuParent/_entryGVG");
    p._entryAreaNotice = t.Widget<UIEntry_AreaNotice>("_entryAreaNotice");
    PlaceRect(p._entryAreaNotice.Get(), {0.0f, 190.0f}, {420.0f, 40.0f});
    FillWithParts(p._entryAreaNotice->gameObject());
    LetTapsThrough(p._entryAreaNotice.Get());
    PlaceRect(t.Child("_subMenuParent"), kSubMenuAt, kSubMenuSize);
    // The five entries lie exactly on top of each other, which is why the toggles and OnMapIndex
    // must see to it that only the chosen one is visible.
    for (engine::Component* e : std::initializer_list<engine::Component*>{
             p._entryQuest.Get(), p._entryClearCondition.Get(), p._entryMinimap.Get(), p._entryRadar.Get(),
             p._entryGVG.Get()})
      PlaceRect(e, {0.0f, 0.0f}, kSubMenuSize);
    // The tracker's list fits the area: its rows stay under the tabs.
    PlaceRect(p._entryQuest->_scrollRect.Get(), {0.0f, 0.0f}, kSubMenuSize);
    p._communityUI = entry(static_cast<UIEntry_Community*>(nullptr), "_communityUI");
    // They start hidden and come up through their tab or an event; the quest tab, for instance, is
    // lit at the end of StartObservable_SubMenu.
    for (engine::GameObject* go : {p._entryQuest->gameObject(), p._entryClearCondition->gameObject(),
                                   p._entryMinimap->gameObject(), p._entryRadar->gameObject(),
                                   p._entryGVG->gameObject(), p._entryAreaNotice->gameObject()})
      go->SetActive(false);
    {
      engine::TemplateContext group("_rightHud/_controlGroupUI", *p._controlGroupUI->gameObject());
      UIEntry_ControlGroup::BuildTemplate(group, *p._controlGroupUI);
      // The attack button under the right thumb.
      PlaceAt(p._controlGroupUI->BtnAttack(), {540.0f, -270.0f});
      FillWithParts(p._controlGroupUI->BtnAttack()->gameObject());
    }
    // Done here because the control group is made long before the minimap exists.
    p._controlGroupUI->_entryMinimap = p._entryMinimap;
    {
      engine::TemplateContext strip("_communityUI", *p._communityUI->gameObject());
      UIEntry_Community::BuildTemplate(strip, *p._communityUI);
      engine::GameObject* potions = t.Child("_rightHud/_controlPotion");
      // The potions left of the attack button, their offers free above them.
      PlaceRect(potions, {350.0f, -300.0f}, {280.0f, 80.0f});
      p._controlPotion = potions->AddComponent<UIEntry_ControlPotion>();
      engine::TemplateContext row("_rightHud/_controlPotion", *potions);
      UIEntry_ControlPotion::BuildTemplate(row, *p._controlPotion);
    }
    // Made by hand only when the radar's own template did not supply the button, so a button that
    // is already there is not replaced.
    if (!p._entryRadar->_btnReSearch)
      p._entryRadar->_btnReSearch = t.Widget<Arvelin::UIButton>("_subMenuParent/_entryRadar/_btnReSearch");
    {
      // The minimap's countdowns and channel list, made from their own templates.
      engine::Transform* minimap = p._entryMinimap->transform();
      auto copyOf = [minimap](const char* key) -> engine::GameObject* {
        const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
        return asset ? engine::GameObject::Instantiate(asset, minimap) : nullptr;
      };
      // Each of the two countdowns gets its own copy of the same asset. If the asset is missing
      // the references stay empty.
      for (auto* slot : {&p._entryMinimap->_timeLimitCount, &p._entryMinimap->_hotTimeTimeLimitCount})
        if (engine::GameObject* go = copyOf("UIRunMainTimeLimitCount")) {
          *slot = go->GetComponent<UIRunMainTimeLimitCount>();
          go->SetActive(false);
        }
      if (engine::GameObject* go = copyOf("UIEntry_ChannelList"))
        p._entryMinimap->_entryChannelList = go->GetComponent<UIEntry_ChannelList>();
      p._entryMinimap->_BtnChannel = t.Widget<Arvelin::UIButton>("_subMenuParent/_entryMinimap/_BtnChannel");
      if (engine::GameObject* go = copyOf("UIEntry_TargetRange"))
        p._entryMinimap->_entryTargetRange = go->GetComponent<UIEntry_TargetRange>();
      p._entryMinimap->_BtnTargetRange = t.Widget<Arvelin::UIButton>("_subMenuParent/_entryMinimap/_BtnTargetRange");
      p._entryMinimap->_TargetRangeTxt = t.Widget<engine::Text>("_subMenuParent/_entryMinimap/_BtnTargetRange/_TargetRangeTxt");
      // The layout comes after the buttons and labels above have been made, because it places them
      // through the minimap's and the radar's references.
      LayOutMinimap(*p._entryMinimap);
      LayOutRadar(*p._entryRadar);
    }
    // This group carries the opacity that Setup and SetRightHudActive change for everything under
    // the right HUD.
    p._rightHud = t.Child("_rightHud")->AddComponent<engine::CanvasGroup>();
    p._goDropMenuRoot = t.Child("_goDropMenuRoot");
    p._goDropMenuRoot->SetActive(false);
    // The number of labels may be set by the template's values; 6 on the HUD and 4 in the menu are
    // the defaults. The numbered children start hidden, as Show also leaves them.
    const int hotKeys = t.Value("hotKeyHudCount", 6);
    for (int i = 0; i < hotKeys; ++i) p._hotKeyHud.emplace_back(t.Child("_rightHud/_hotKeyHud" + std::to_string(i)));
    const int dropKeys = t.Value("hotKeyDropCount", 4);
    for (int i = 0; i < dropKeys; ++i)
      p._hotKeyDrop.emplace_back(t.Child("_goDropMenuRoot/_hotKeyDrop" + std::to_string(i)));
    SetActiveAll(p._hotKeyHud, false);
    SetActiveAll(p._hotKeyDrop, false);
    p._hideObserverUIList = {p._charGroupUI->gameObject(), p._controlGroupUI->gameObject()};
    p._hideGvGEventUIList = {p._topArea->gameObject()};
    p._tglParent = t.Child("_tglParent");
    p._subMenuParent = t.Child("_subMenuParent");
    // Without the toggles these references stay empty, and the code that reads them, such as
    // ToggleOn and StartObservable_SubMenu, treats them as off or skips them.
    if (t.Value("hasSubMenuToggles", true)) {
      p._tglSubMenuQuest = t.Widget<Arvelin::UIToggle>("_tglParent/_tglSubMenuQuest");
      p._tglSubMenuMinimap = t.Widget<Arvelin::UIToggle>("_tglParent/_tglSubMenuMinimap");
      p._tglSubMenuRadar = t.Widget<Arvelin::UIToggle>("_tglParent/_tglSubMenuRadar");
      // One sub-menu shows at a time; leaving a channel puts the radar away and leaves none.
      BuildTabSet(*t.Child("_tglParent"), {p._tglSubMenuQuest.Get(), p._tglSubMenuMinimap.Get(), p._tglSubMenuRadar.Get()},
                  std::nullopt, true);
      // The tabs side by side at the top left, over the sub-menu's area.
      const engine::Transform* tabs[] = {p._tglSubMenuQuest->transform(), p._tglSubMenuMinimap->transform(),
                                         p._tglSubMenuRadar->transform()};
      // The tabs land at -600, -530 and -460; being 64 wide, they stand 6 apart.
      for (size_t i = 0; i < std::size(tabs); ++i) {
        PlaceRect(tabs[i]->gameObject(), {-600.0f + 70.0f * static_cast<float>(i), 330.0f}, {64.0f, 44.0f});
        FillWithParts(tabs[i]->gameObject());
      }
      p._redDot_TglQuest = t.Child("_tglParent/_tglSubMenuQuest/_redDot_TglQuest");
      p._redDot_TglQuest->SetActive(false);
    }
    p._invenAutoExtract = t.Child("_invenAutoExtract");
    p._invenAutoExtract->SetActive(false);
    {
      // The menu buttons: most in the full-screen menu, a few on the HUD.
      const int leftOut = t.Value("menuButtonsLeftOut", 0);
      // The two groups are counted apart, so a button on the HUD leaves no hole in the menu's grid
      // and the other way round.
      int onHudCount = 0, inMenuCount = 0;
      for (const runmain::MenuButtonRow& row : runmain::MenuButtons()) {
        const bool onHud = row.button == runmain::eMenuButton::DropMenuOpen ||
                           row.button == runmain::eMenuButton::TimeSaleMain ||
                           row.button == runmain::eMenuButton::InventoryMain;
        // An optional button that is left out keeps an empty reference in _menuButtons and, as the
        // counters have not moved yet, takes up no place in the layout.
        if ((row.flags & runmain::kMenuOptional) && leftOut != 0) continue;
        // The menu's own button stands over the menu and outside the right HUD, which fades while the
        // menu is open: the tap that opened it closes it.
        const char* parent = row.button == runmain::eMenuButton::DropMenuOpen ? ""
                             : onHud                                        ? "_rightHud/"
                                                                            : "_goDropMenuRoot/";
        Arvelin::UIButton* button = t.Widget<Arvelin::UIButton>(std::string(parent) + row.field);
        p._menuButtons[static_cast<size_t>(row.button)] = button;
        // The HUD's few along the top right; the menu's in a grid of eight a row.
        if (onHud) {
          // Filled from the right: the first button is at 560, the second at 450 and the third at
          // 340.
          PlaceAt(button, {560.0f - 110.0f * static_cast<float>(onHudCount++), 300.0f});
        } else {
          // The remainder gives the column and the quotient the row. Button 9, for example, is in
          // column 1 of row 1, at -385 + 110 = -275 across and 190 - 110 = 80 up.
          const int i = inMenuCount++;
          PlaceAt(button, {-385.0f + 110.0f * static_cast<float>(i % 8), 190.0f - 110.0f * static_cast<float>(i / 8)});
        }
      }
      p._goTeamMainLock = t.Child("_goDropMenuRoot/_btnTeamMain/_goTeamMainLock");
      // The red dot is a template of its own: every button's dot is a copy of it.
      const auto* dot = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kNoticeMarkKey));
      // The mark hangs from the menu's own button. It stays null when that button or the asset is
      // missing, which the check below allows for.
      if (Arvelin::UIButton* menu = p._menuButtons[static_cast<size_t>(runmain::eMenuButton::DropMenuOpen)].Get())
        p._noticeMark = dot ? engine::GameObject::Instantiate(dot, menu->transform()) : nullptr;
      if (p._noticeMark) p._noticeMark->SetActive(false);
      p._familyLevelIcon = t.Child("_goDropMenuRoot/_familyLevelIcon");
      p._txtLevel = t.Widget<engine::Text>("_goDropMenuRoot/_txtLevel");
      const std::string battle = "_goDropMenuRoot/_btnGuildBattleMain/";
      p._txtGuildBattleBtnTitle = t.Widget<engine::Text>(battle + "_txtGuildBattleBtnTitle");
      p._TxtGuildBattleState = t.Widget<engine::Text>(battle + "_TxtGuildBattleState");
      p._GuildBattleTimeRoot = t.Child(battle + "_GuildBattleTimeRoot");
      p._TxtGuildBattleTime = t.Widget<engine::Text>(battle + "_GuildBattleTimeRoot/_TxtGuildBattleTime");
      p._GuildBattleOpenAnim = t.Child(battle + "_GuildBattleOpenAnim");
      // The countdown and the opening animation are hidden until there is a guild battle state to
      // show.
      p._GuildBattleTimeRoot->SetActive(false);
      p._GuildBattleOpenAnim->SetActive(false);
    }
    p._txtExp = t.Widget<engine::Text>("_goDropMenuRoot/_txtExp");
    p._sldExpGage = t.Widget<engine::Slider>("_goDropMenuRoot/_sldExpGage");
    // UpdateFamilyExpBar writes a percentage straight into this slider, so its range has to end at
    // 100. The bag's gauge below follows the same rule.
    p._sldExpGage->SetMaxValue(100.0f);
    p._sldInventoryGauge = t.Widget<engine::Slider>("_rightHud/_sldInventoryGauge");
    p._sldInventoryGauge->SetMaxValue(100.0f);
    // The bag's fill under its button; the family's level and experience
    // along the menu's top.
    PlaceRect(p._sldInventoryGauge.Get(), {340.0f, 245.0f}, {90.0f, 10.0f});
    LetTapsThrough(p._sldInventoryGauge.Get());
    PlaceRect(p._familyLevelIcon.Get(), {-600.0f, 300.0f}, {40.0f, 40.0f});
    PlaceRect(p._txtLevel.Get(), {-540.0f, 300.0f}, {60.0f, 30.0f});
    PlaceRect(p._sldExpGage.Get(), {-330.0f, 300.0f}, {340.0f, 16.0f});
    PlaceRect(p._txtExp.Get(), {-330.0f, 275.0f}, {340.0f, 24.0f});
    for (engine::Component* look : std::initializer_list<engine::Component*>{p._txtLevel.Get(), p._sldExpGage.Get(),
                                                                            p._txtExp.Get()})
      LetTapsThrough(look);
  });
}

// Has to run before the panel is first opened, since this puts its type and its template into the
// registries by which it is found. The templates go in first, and the input and world HUDs are
// installed after them.
void RegisterRunMainTemplates() {
  UIPanel_RunMain::RegisterTemplate();
  UIEntry_ItemAcquisitionHud::RegisterTemplates();
  RegisterContentsOpenTemplates();
  RegisterSavingModeTemplates();
  UIPopup_Option_Radar::RegisterTemplate();
  UIPopup_ServerMerge::RegisterTemplate();
  InstallRunMainInputHud();
  InstallRunMainWorldHud();
}

}  // namespace VORN
