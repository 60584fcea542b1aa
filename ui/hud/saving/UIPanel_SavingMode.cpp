/*
 * Runs the power-saving screen: while it is up, the world camera is off, the master volume is at
 * silence, and the panel reports gains, hero state and elapsed time. Start wires the buttons and
 * event streams once; Open resets the totals and darkens the world on each showing; Hide or
 * OnDestroy brings world and sound back, guarded by _isSilenced. Gains and state changes arrive as
 * a kind, a value and an index and pass through SetupUIEvent. The streams from Start outlive a
 * hide, so those that feed the totals, the hero state and the clock first ask IsLive.
 */
#include "ui/hud/saving/UIPanel_SavingMode.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "pawns/core/CharacterPawn.h"
#include "rx/FrameOperators.h"
#include "rx/MainThreadScheduler.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cOptionData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIEntry_DeviceStatus.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/hud/saving/SavingModeRules.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace {

using Kind = UIPanel_SavingMode::eSavingModeEventType;

// A null row means an unknown map, and the callers test for it: the title becomes empty, and
// returning to the city is disabled or ignored.
std::shared_ptr<tbl::cMapBasicTable_Record> SavingMapRow(int64_t mapIndex) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
}

std::string SavingMapTitle(int64_t mapIndex) {
  const auto map = SavingMapRow(mapIndex);
  return map ? TableManager::GetLocalizeString(map->MAP_TITLE_STRKEY.str(), {}) : std::string();
}

engine::GameObject* WorldCameraObject() {
  BaseCamera* camera = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
  return camera ? camera->gameObject() : nullptr;
}

// Switches the camera's whole object, and does nothing when there is no world camera. It sets a
// plain state and counts nothing, so an exit may call it early and RestoreWorldAndSound may repeat
// it.
void ShowWorld(bool show) {
  if (engine::GameObject* go = WorldCameraObject()) go->SetActive(show);
}

void SetMasterVolume(float decibels) {
  const DataManager* dm = DataManager::inst();
  if (dm && dm->Services().sound) dm->Services().sound->SetMixerFloat("masterVolume", decibels);
}

// The volume is worked out again from the saved options, not from a value remembered at Open, so a
// setting changed while the screen is up is respected. With the slider at 50 and the master mute
// bit clear it gives about -6 dB.
float RestoredMasterVolume() {
  const int32_t slider = ConfigManager::GetInt(eConfigCategoryType::OPTION, eConfigKeyType::OPTION_SLD_SOUND_MASTER, 100);
  DataManager* dm = DataManager::inst();
  const int32_t mute = dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::SOUND) : 0;
  // The sound category is a set of bits, and only the master bit silences everything here; other
  // mutes leave this volume alone.
  return saving::MasterVolumeDecibel(slider, (mute & static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_MASTER)) != 0);
}

// Gains come from the server: a sum that would wrap stops at the top.
int64_t SavingSum(int64_t total, int64_t gain) {
  int64_t sum = 0;
  // Two signed numbers can overflow only when their signs agree, so the sign of gain alone tells
  // which end was passed: the maximum less 1, plus 5, gives the maximum.
  if (__builtin_add_overflow(total, gain, &sum)) return gain > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

}  // namespace

// Both the panel and its canvas must be active, so switching off either one is enough to stop the
// streams that ask here.
bool UIPanel_SavingMode::IsLive() const {
  const engine::Canvas* canvas = Canvas();
  return isActiveAndEnabled() && canvas && canvas->isActiveAndEnabled();
}

// InitUI runs first so that the last showing's totals are gone before anything is shown. The hero
// state is worked out once here; after that it changes only when an event or the auto-hunting
// stream says so.
VORN_OPEN_SHAPE(UIPanel_SavingMode, Args<>)
void UIPanel_SavingMode::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  InitUI();
  ShowWorld(false);
  SetMasterVolume(saving::kSilenceDecibel);
  // Records that there is something to undo, so that Hide followed by OnDestroy restores the world
  // and sound once.
  _isSilenced = true;
  IHudZoneView& zone = IHudZoneView::Current();
  // Standing is the fallback. Battle wins over auto-move, and a dead leader reads as standing even
  // while auto-move is on. A missing leader counts as NONE, which still goes on to the auto-move
  // test.
  const char* state = "UI_SAVEMODE_HERO_STATE_STAND";
  if (zone.Exists()) {
    CharacterPawn* leader = zone.Leader();
    const ePawnState s = leader ? leader->CurState() : ePawnState::NONE;
    if (s == ePawnState::STATE_BATTLE) {
      state = "UI_SAVEMODE_HERO_STATE_BATTLE";
    } else if (s != ePawnState::STATE_DEAD) {
      const WorldManager* world = WorldManager::inst();
      if (world && world->IsAutoMoveTrigger() != WorldManager::AUTO_MOVE_TYPE::None)
        state = "UI_SAVEMODE_HERO_STATE_MOVE";
    }
  }
  SetHeroState(state);
  TimeLimitCopyUI();
  if (UIEntry_DeviceStatus* device = _deviceStatus.Get()) device->Setup(std::nullopt);
  if (UIEntry_RunMainSubMenuQuest* quest = _quest.Get()) quest->Setup(std::nullopt);
  if (UIEntry_MyTeamCharacterGroup* team = _myTeamGroup.Get()) team->Setup(engine::AnyList{engine::Any(true)});
}

// Stops only the two countdown copies, which Open makes afresh. The streams in _subscriptions
// stay, because Start creates them once and would not create them again for the next showing.
void UIPanel_SavingMode::Hide() {
  RestoreWorldAndSound();
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::OPTION_SAVINGMODE_TIMER_SET);
  StopSubcription();
  if (UIEntry_DeviceStatus* device = _deviceStatus.Get()) device->DisposeCurTime();
  if (WorldManager* world = WorldManager::inst()) {
    world->CloseDressRoom(true, true);
    world->CloseScoutRoom(true, true);
  }
  Arvelin::UIPanel::Hide();
}

void UIPanel_SavingMode::OnDestroy() {
  // Destroyed while up (a scene change): the world and the sound still come back.
  RestoreWorldAndSound();
  StopSubcription();
  _subscriptions.Dispose();
  Arvelin::UIPanel::OnDestroy();
}

// Acts once for each silencing. Without the flag, a panel destroyed long after it was hidden would
// switch the camera on and overwrite the volume again, whatever had been set in the meantime.
void UIPanel_SavingMode::RestoreWorldAndSound() {
  if (!_isSilenced) return;
  _isSilenced = false;
  ShowWorld(true);
  SetMasterVolume(RestoredMasterVolume());
}

void UIPanel_SavingMode::SetHeroState(const char* key) {
  if (engine::Text* label = _txtRunGameState.Get()) label->SetText(TableManager::GetLocalizeString(key, {}));
}

// Reads the inventory afresh instead of adding up pick-ups, so the figure also takes in changes
// that did not come from this screen's events.
void UIPanel_SavingMode::SetInventoryText() {
  DataManager* dm = DataManager::inst();
  engine::Text* label = _txtCurInventory.Get();
  if (!dm || !label) return;
  const cInventoryData& inventory = dm->inventoryData();
  label->SetText(std::to_string(inventory.Capacity()) + " / " + std::to_string(inventory.MaxCapacity));
}

// Starts a new session: the totals cover one showing, not the life of the panel. It also fills in
// what no event may bring for a while, such as area, level and inventory.
void UIPanel_SavingMode::InitUI() {
  _getVisCount = 0;
  _getExpCount = 0;
  _openTimeCount = 0;
  _getItemInfos.Clear();
  // A touch left over from an earlier showing would otherwise count as one begun on the strip.
  _isActiveTouch = false;
  if (UILoopScrollRect* list = _itemListScroll.Get()) list->ClearCells();
  DataManager* dm = DataManager::inst();
  const auto map = dm ? SavingMapRow(dm->curMapIndex()) : nullptr;
  // Returning needs a known map that is not already a city zone. With no data manager or no row
  // the map is null, which disables the button as well.
  if (Arvelin::UIButton* button = _btnReturnCity.Get())
    button->SetInteractable(map && map->AREA_TYPE != eNetAreaType::ZONE_CITY);
  if (engine::Text* label = _txtAreaName.Get())
    label->SetText(map ? TableManager::GetLocalizeString(map->MAP_TITLE_STRKEY.str(), {}) : std::string());
  if (engine::Text* label = _txtGetVis.Get()) label->SetText("0");
  if (engine::Text* label = _txtGetExp.Get()) label->SetText("0");
  if (engine::Text* label = _txtOpenTime.Get()) label->SetText(saving::OpenTimeText(0));
  if (dm) {
    if (engine::Text* label = _txtLevel.Get()) label->SetText(std::to_string(dm->FamilyLevel()));
    UpdateFamilyExpBar(dm->FamilyLevelExp());
  }
  SetInventoryText();
  if (UIEntry_MainQuickSlot* slot = _quickSlot.Get()) {
    slot->Setup(std::nullopt);
    slot->DisPlayMode(true);
  }
}

// Shows progress from the current level's row and the row below it. When exp is below 1, the level
// has no row or no percentage comes back, the label and bar keep what they last showed.
void UIPanel_SavingMode::UpdateFamilyExpBar(int64_t exp) {
  const cFamilyExpTable* table = TableManager::familyExpTable();
  DataManager* dm = DataManager::inst();
  if (exp < 1 || !table || !dm) return;
  // The level is the one DataManager holds at this moment; the event that leads here carries only
  // the experience.
  const int32_t level = dm->FamilyLevel();
  cFamilyExpTable::RecordPtr record;
  cFamilyExpTable::RecordPtr below;
  if (!table->TryGetRecord(level, record) || !record) return;
  // The lowest level has no row beneath it, so previous stays empty and FamilyExpPercent can tell
  // that apart from a threshold of 0.
  std::optional<int64_t> previous;
  if (table->TryGetRecord(level - 1, below) && below) previous = below->FAMILY_EXP;
  const std::optional<double> percent = runmain::FamilyExpPercent(exp, record->FAMILY_EXP, previous);
  if (!percent) return;
  if (engine::Text* label = _txtExp.Get()) label->SetText(runmain::FamilyExpLabel(*percent));
  // The slider runs from 0 to 100, as RegisterTemplate sets it, so the percentage goes in
  // unscaled.
  if (engine::Slider* bar = _sldExpGage.Get()) bar->SetValue(static_cast<float>(*percent));
}

// Mirrors the minimap's two countdowns without keeping a timer: it watches the text of the HUD's
// own counter and repeats it here. Whether each countdown is shown is settled at this call, by
// whether its counter is playing.
void UIPanel_SavingMode::TimeLimitCopyUI() {
  UIPanel_RunMain* hud = UIManager::GetWindow<UIPanel_RunMain>();
  if (!hud) return;
  UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
  struct Copy {
    UIRunMainTimeLimitCount* counter;
    engine::GameObject* node;
    engine::Image* image;
    engine::Text* text;
    rx::Disposable* subscription;
  };
  // Each row ties a HUD counter to this panel's widgets and to the member that owns the stream. A
  // missing minimap gives null counters, which the loop treats like counters that are not playing
  // and hides.
  const Copy copies[] = {
      {minimap ? minimap->TimeLimitCount() : nullptr, _timeLimit.Get(), _ImgeTimeLimit.Get(), _txtTimeLimit.Get(),
       &_subscription1},
      {minimap ? minimap->HotTimeLimitCount() : nullptr, _hotTimeLimit.Get(), _ImgeHotTimeLimit.Get(),
       _txtHotTimeLimit.Get(), &_subscription2},
  };
  for (const Copy& c : copies) {
    if (!c.counter || !c.counter->IsPlaying()) {
      if (c.node) c.node->SetActive(false);
      continue;
    }
    if (c.node) c.node->SetActive(true);
    // Opening again without a Hide between would otherwise leave the earlier stream writing to the
    // same label.
    c.subscription->Dispose();
    // The lambdas below may run after the HUD or this panel has lost these objects, so they hold
    // Refs and look each one up again on every call instead of keeping raw pointers.
    engine::Ref<UIRunMainTimeLimitCount> counter(c.counter);
    engine::Ref<engine::Image> image(c.image);
    engine::Ref<engine::Text> text(c.text);
    *c.subscription = rx::AddTo(
        rx::ObserveEveryValueChanged<std::string>(c.counter,
                                                  [counter]() {
                                                    const UIRunMainTimeLimitCount* live = counter.Get();
                                                    engine::Text* label = live ? live->_txt.Get() : nullptr;
                                                    // A counter that has gone reads as an empty string,
                                                    // which is itself a change and so clears the copied
                                                    // label.
                                                    return label ? label->text() : std::string();
                                                  })
            .Subscribe([counter, image, text](const std::string& value) {
              const UIRunMainTimeLimitCount* live = counter.Get();
              engine::Image* own = image.Get();
              // The sprite has no watcher of its own; it is copied again whenever the text
              // changes.
              if (own && live && live->_image) own->SetSprite(live->_image->sprite());
              if (engine::Text* label = text.Get()) label->SetText(value);
            }),
        this);
  }
}

// Disposes each stream and then leaves an empty handle in its place, ready for the next
// TimeLimitCopyUI to fill.
void UIPanel_SavingMode::StopSubcription() {
  _subscription1.Dispose();
  _subscription1 = rx::Disposable();
  _subscription2.Dispose();
  _subscription2 = rx::Disposable();
}

// Rebuilds the whole list from the dictionary, so a repeated pick-up changes the count in its row
// and adds no second one: item 7 picked up as 3 and then 2 gives a single row of 7 and 5. Each row
// receives the item first, then the count.
void UIPanel_SavingMode::RefreshItemRows() {
  UILoopScrollRect* list = _itemListScroll.Get();
  if (!list) return;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(static_cast<size_t>(_getItemInfos.Count()));
  for (const auto& [item, count] : _getItemInfos)
    rows.push_back(engine::AnyList{engine::Any(item), engine::Any(count)});
  list->InitItemSetupArguments(rows);
}

// What value and index mean depends on the kind. MOVE_AREA takes a map from index, GET_ITEM takes
// the item from index and its count from value, and the two totals use value alone.
void UIPanel_SavingMode::SetupUIEvent(eSavingModeEventType kind, int64_t value, int64_t index) {
  switch (kind) {
    case Kind::MOVE_AREA:
      if (engine::Text* label = _txtAreaName.Get()) label->SetText(SavingMapTitle(index));
      break;
    case Kind::WAITING:
      SetHeroState("UI_SAVEMODE_HERO_STATE_STAND");
      break;
    case Kind::WARNING_LOWHP:
      break;
    case Kind::REFRESH_POTION:
      if (UIEntry_MainQuickSlot* slot = _quickSlot.Get()) slot->Setup(std::nullopt);
      break;
    case Kind::PVP:
      // The camera comes back before the close is asked for; the volume is left to
      // RestoreWorldAndSound.
      ShowWorld(true);
      UIManager::CloseWindow<UIPanel_SavingMode>(false);
      break;
    case Kind::GET_VIS:
      // A negative value lowers this total, whereas GET_EXP ignores anything below 1.
      _getVisCount = SavingSum(_getVisCount, value);
      if (engine::Text* label = _txtGetVis.Get()) label->SetText(Arvelin::Extensions::ToStringMoney(_getVisCount));
      break;
    case Kind::GET_EXP:
      if (value < 1) break;
      _getExpCount = SavingSum(_getExpCount, value);
      if (engine::Text* label = _txtGetExp.Get()) label->SetText(Arvelin::Extensions::ToStringMoney(_getExpCount));
      break;
    case Kind::GET_ITEM:
      SetInventoryText();
      // The dictionary must be updated before RefreshItemRows, which draws only from it.
      saving::AddPickedItem(_getItemInfos, index, value);
      RefreshItemRows();
      break;
  }
}

// Arms the unlock only when the drag starts on the strip. The point is in screen space, so the
// test needs the camera that handled the press to compare it with the strip.
void UIPanel_SavingMode::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::RectTransformUtility::RectangleContainsScreenPoint(_rectTouchPoint.Get(), eventData.position,
                                                          eventData.pressEventCamera()))
    _isActiveTouch = true;
}

void UIPanel_SavingMode::OnDrag(engine::PointerEventData& eventData) {
  // The distance is that of one event, not the sum since the press: two moves of 20 pixels do not
  // unlock, while a single move of 31 to either side does. Exactly 30 is not enough.
  if (!_isActiveTouch || !saving::IsUnlockSwipe(eventData.delta.x)) return;
  // Letting go of the dragged object ends the drag, so the event system sends no more moves to a
  // panel that is closing.
  eventData.pointerDrag = nullptr;
  ShowWorld(true);
  _isActiveTouch = false;
  UIManager::CloseWindowToHome(false);
}

// Decides by the kind of area: player-against-player and guild instances refuse with a message, a
// PVE instance asks first, and anywhere else the request goes out at once and this panel stays up.
// An unknown map does nothing.
void UIPanel_SavingMode::OnReturnCity() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto map = SavingMapRow(dm->curMapIndex());
  if (!map) return;
  const int64_t city = dm->LastCityMapIndex();
  switch (map->AREA_TYPE) {
    case eNetAreaType::INSTANCE_PVP:
    case eNetAreaType::INSTANCE_GVG:
      Utils::OpenMsg("UI_RETURN_CITY_NOT_TEXT");
      return;
    case eNetAreaType::INSTANCE_PVE: {
      auto params = std::make_shared<cDialogSetupParams>();
      params->title = TableManager::GetLocalizeString("UI_RETURN_CITY_TITLE", {});
      params->contents = TableManager::GetLocalizeString("UI_RETURN_CITY_TEXT", {SavingMapTitle(city)});
      params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
      params->buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_CANCEL", {}),
                             TableManager::GetLocalizeString("UI_BTN_STRING_OK", {})};
      // The answer comes after this panel has been told to close, so the lambda keeps a copy of
      // the city index and no pointer to the panel.
      params->onClickAction = [city](eDialogButtonType pressed) {
        UIManager::CloseWindow<UIPopup_Common>(false);
        // buttonTexts puts cancel on the left and OK on the right, so only the right button sends
        // the request; either one closes the dialog.
        if (pressed != eDialogButtonType::RightButton) return;
        if (WorldManager* world = WorldManager::inst()) world->SendPkt_ReturnCity(city);
      };
      // The dialog is opened before the panel goes, and the world is shown again so that the
      // question does not stand over a dark screen.
      UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
      ShowWorld(true);
      UIManager::CloseWindow<UIPanel_SavingMode>(false);
      return;
    }
    default:
      if (WorldManager* world = WorldManager::inst()) world->SendPkt_ReturnCity(city);
      return;
  }
}

// Wires everything that must exist once for the panel's life. _started stops a second run from
// adding the listeners and streams again, which would count each gain and each second twice.
engine::Routine UIPanel_SavingMode::Start() {
  co_await Arvelin::UIPanel::Start();
  if (_started) co_return;
  _started = true;
  if (engine::Text* label = _txtKillCount.Get()) label->gameObject()->SetActive(false);
  if (engine::GameObject* node = _debugDamageInfo.Get()) node->SetActive(false);
  if (Arvelin::UIButton* home = _btnGotoHome.Get())
    home->onClick().AddListener([] {
      ShowWorld(true);
      UIManager::CloseWindowToHome(false);
    });
  if (Arvelin::UIButton* chat = _btnChat.Get())
    chat->onClick().AddListener([] {
      // The chat window is looked up by its type name, so its header is not needed here. This
      // panel stays open, and the world stays dark behind the chat.
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ChatMain", Arvelin::UIPopup::StaticType()),
                            engine::AnyList{engine::Any(true)});
    });
  // The listeners and streams hold this Ref instead of the raw pointer, and do nothing once the
  // panel has gone.
  engine::Ref<UIPanel_SavingMode> self(this);
  if (Arvelin::UIButton* city = _btnReturnCity.Get())
    city->onClick().AddListener([self] {
      if (UIPanel_SavingMode* me = self.Get()) me->OnReturnCity();
    });
  // Ties each stream to the panel and also to _subscriptions, which OnDestroy disposes.
  auto add = [this](rx::Disposable d) { _subscriptions.Add(rx::AddTo(std::move(d), this)); };
  add(EventManager::OnEventAsObservable<cCommonSavingModeEvent>(eEventType::COMMON_SAVINGMODE_EVENT)
          .Subscribe([self](const std::shared_ptr<cCommonSavingModeEvent>& e) {
            UIPanel_SavingMode* me = self.Get();
            // Events that arrive while the panel is hidden are dropped; the next Open resets the
            // totals anyway.
            if (e && me && me->IsLive()) me->SetupUIEvent(e->_savingModeEventType, e->_value, e->_index);
          }));
  add(EventManager::OnEventAsObservable<cUserFamilyUpdateExpEvent>(eEventType::USER_FAMILY_UPDATE_EXP)
          .Subscribe([self](const std::shared_ptr<cUserFamilyUpdateExpEvent>& e) {
            // This stream and the level one below do not ask IsLive, so the experience bar and
            // level keep up while the panel is hidden.
            if (UIPanel_SavingMode* me = self.Get(); me && e) me->UpdateFamilyExpBar(e->_exp);
          }));
  add(EventManager::OnEventAsObservable<cUserFamilyLevelUpEvent>(eEventType::USER_FAMILY_LEVEL_UP)
          .Subscribe([self](const std::shared_ptr<cUserFamilyLevelUpEvent>& e) {
            UIPanel_SavingMode* me = self.Get();
            if (me && e && me->_txtLevel) me->_txtLevel->SetText(std::to_string(e->_level));
          }));
  // With no DataManager at this point the stream is never made, and the hero state then follows
  // only Open and the WAITING event.
  if (DataManager* dm = DataManager::inst())
    add(dm->UserAutoHunting().Subscribe([self](bool hunting) {
      UIPanel_SavingMode* me = self.Get();
      // Switching auto-hunting replaces whatever state Open chose, including the moving one.
      if (me && me->IsLive())
        me->SetHeroState(hunting ? "UI_SAVEMODE_HERO_STATE_BATTLE" : "UI_SAVEMODE_HERO_STATE_STAND");
    }));
  // Real time: the screen counts the player's absence, not the game's pace.
  add(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
    UIPanel_SavingMode* me = self.Get();
    if (!me || !me->IsLive()) return;
    // Only ticks while the panel is live count, and the count stops at the top instead of
    // overflowing. 3725 ticks read as "01:02:05".
    if (me->_openTimeCount < std::numeric_limits<int32_t>::max()) ++me->_openTimeCount;
    if (engine::Text* label = me->_txtOpenTime.Get()) label->SetText(saving::OpenTimeText(me->_openTimeCount));
  }));
}

namespace {

// The 1280 by 720 dark screen: the ways out down the right, the summary
// beside them, the team on the left, the quick slots along the bottom and
// the unlock strip above them, none over another.
void LayOutSavingMode(UIPanel_SavingMode& p) {
  // Offsets are taken from the middle of the screen, so a button centred at 560 and 120 wide ends
  // at 620, just inside the edge at 640.
  const engine::Vector2 button{120.0f, 80.0f};
  PlaceRect(p._btnGotoHome.Get(), {560.0f, 250.0f}, button);
  PlaceRect(p._btnChat.Get(), {560.0f, 150.0f}, button);
  PlaceRect(p._btnReturnCity.Get(), {560.0f, 50.0f}, button);
  PlaceRect(p._txtAreaName.Get(), {0.0f, 320.0f}, {400.0f, 36.0f});
  PlaceRect(p._txtRunGameState.Get(), {0.0f, 280.0f}, {400.0f, 30.0f});
  PlaceRect(p._deviceStatus.Get(), {-520.0f, 330.0f}, {200.0f, 30.0f});
  PlaceRect(p._timeLimit.Get(), {300.0f, 320.0f}, {200.0f, 26.0f});
  PlaceRect(p._hotTimeLimit.Get(), {300.0f, 290.0f}, {200.0f, 26.0f});
  FillWithParts(p._timeLimit.Get());
  FillWithParts(p._hotTimeLimit.Get());
  engine::Component* summary[] = {p._txtGetVis.Get(), p._txtGetExp.Get(), p._txtCurInventory.Get(),
                                        p._txtOpenTime.Get(), p._txtLevel.Get(),  p._txtExp.Get(),
                                        p._sldExpGage.Get(),  p._txtKillCount.Get()};
  // Eight lines go down in steps of 32, from 220 to -4; at 26 high they leave gaps of 6. The kill
  // count comes last because Start hides it, and there its empty place leaves no hole in the
  // column.
  float y = 220.0f;
  for (engine::Component* line : summary) {
    PlaceRect(line, {300.0f, y}, {200.0f, 26.0f});
    LetTapsThrough(line);
    y -= 32.0f;
  }
  for (engine::Component* look : std::initializer_list<engine::Component*>{
           p._txtAreaName.Get(), p._txtRunGameState.Get(), p._deviceStatus.Get()})
    LetTapsThrough(look);
  LetTapsThrough(p._timeLimit.Get());
  LetTapsThrough(p._hotTimeLimit.Get());
  LetTapsThrough(p._debugDamageInfo.Get());
  PlaceRect(p._itemListScroll.Get(), {0.0f, 110.0f}, {360.0f, 240.0f});
  PlaceRect(p._myTeamGroup.Get(), {-470.0f, -60.0f}, {250.0f, 300.0f});
  if (p._quest) {
    // The quest tracker is a copy placed under a holder child, so the holder is moved into
    // position and the copy goes with it. The quick slot below is handled the same way.
    PlaceRect(p._quest->transform()->parent()->gameObject(), {-510.0f, 220.0f}, {260.0f, 150.0f});
    PlaceRect(p._quest->_scrollRect.Get(), {0.0f, 0.0f}, {260.0f, 150.0f});
  }
  PlaceRect(p._quickSlot ? p._quickSlot->transform()->parent()->gameObject() : nullptr, {150.0f, -280.0f},
            {460.0f, 140.0f});
  // The swipe starts on a strip of its own: the panel takes the drag from it.
  if (engine::RectTransform* strip = p._rectTouchPoint.Get()) {
    // The strip covers -165 to -115 in height, between the item list, which ends at -10, and the
    // quick slots, which begin at -210. Moving any of the three must keep those gaps.
    PlaceRect(strip, {0.0f, -140.0f}, {400.0f, 50.0f});
    // A bare rectangle takes no touches; the Image gives the pointer something to hit, and without
    // it OnBeginDrag would not get a drag from the strip.
    if (!strip->gameObject()->GetComponent<engine::Image>()) strip->gameObject()->AddComponent<engine::Image>();
  }
}

}  // namespace

// The names match the children that RegisterTemplate builds. Nested parts appear under their own
// name, not their path: _txtTimeLimit, not _timeLimit/_txtTimeLimit.
void UIPanel_SavingMode::DeclareParts(engine::TemplateParts<UIPanel_SavingMode>& p) {
  using S = UIPanel_SavingMode;
  p.Part("_btnGotoHome", &S::_btnGotoHome);
  p.Part("_btnChat", &S::_btnChat);
  p.Part("_btnReturnCity", &S::_btnReturnCity);
  p.Part("_txtAreaName", &S::_txtAreaName);
  p.Part("_txtGetVis", &S::_txtGetVis);
  p.Part("_txtGetExp", &S::_txtGetExp);
  p.Part("_txtCurInventory", &S::_txtCurInventory);
  p.Part("_txtOpenTime", &S::_txtOpenTime);
  p.Part("_txtRunGameState", &S::_txtRunGameState);
  p.Part("_txtLevel", &S::_txtLevel);
  p.Part("_myTeamGroup", &S::_myTeamGroup);
  p.Part("_txtExp", &S::_txtExp);
  p.Part("_txtKillCount", &S::_txtKillCount);
  p.Part("_sldExpGage", &S::_sldExpGage);
  p.Part("_itemListScroll", &S::_itemListScroll);
  p.Part("_rectTouchPoint", &S::_rectTouchPoint);
  p.Part("_quest", &S::_quest);
  p.Part("_quickSlot", &S::_quickSlot);
  p.Part("_deviceStatus", &S::_deviceStatus);
  p.Part("_timeLimit", &S::_timeLimit);
  p.Part("_ImgeTimeLimit", &S::_ImgeTimeLimit);
  p.Part("_txtTimeLimit", &S::_txtTimeLimit);
  p.Part("_hotTimeLimit", &S::_hotTimeLimit);
  p.Part("_txtHotTimeLimit", &S::_txtHotTimeLimit);
  p.Part("_ImgeHotTimeLimit", &S::_ImgeHotTimeLimit);
  p.Part("_debugDamageInfo", &S::_debugDamageInfo);
}

void UIPanel_SavingMode::RegisterTemplate() {
  engine::TypeRegistry::Register<UIPanel_SavingMode>();
  // The builder fills one panel instance: it creates or finds each child, stores it in the
  // matching member and lays everything out at the end.
  RegisterWindowTemplate<UIPanel_SavingMode>([](engine::TemplateContext& t, UIPanel_SavingMode& p) {
    p._btnGotoHome = t.Widget<Arvelin::UIButton>("_btnGotoHome");
    p._btnChat = t.Widget<Arvelin::UIButton>("_btnChat");
    p._btnReturnCity = t.Widget<Arvelin::UIButton>("_btnReturnCity");
    p._txtAreaName = t.Widget<engine::Text>("_txtAreaName");
    p._txtGetVis = t.Widget<engine::Text>("_txtGetVis");
    p._txtGetExp = t.Widget<engine::Text>("_txtGetExp");
    p._txtCurInventory = t.Widget<engine::Text>("_txtCurInventory");
    p._txtOpenTime = t.Widget<engine::Text>("_txtOpenTime");
    p._txtRunGameState = t.Widget<engine::Text>("_txtRunGameState");
    p._txtLevel = t.Widget<engine::Text>("_txtLevel");
    {
      engine::GameObject* team = t.Child("_myTeamGroup");
      p._myTeamGroup = team->AddComponent<UIEntry_MyTeamCharacterGroup>();
      // The team group gets a context of its own, rooted at its child object, so that its part
      // names are resolved beneath that object and not beneath the panel.
      engine::TemplateContext group("_myTeamGroup", *team);
      UIEntry_MyTeamCharacterGroup::BuildTemplate(group, *p._myTeamGroup);
    }
    p._txtExp = t.Widget<engine::Text>("_txtExp");
    p._txtKillCount = t.Widget<engine::Text>("_txtKillCount");
    p._sldExpGage = t.Widget<engine::Slider>("_sldExpGage");
    p._sldExpGage->SetMinValue(0.0f);
    p._sldExpGage->SetMaxValue(100.0f);
    p._rectTouchPoint = t.Widget<engine::RectTransform>("_rectTouchPoint");
    p._timeLimit = t.Child("_timeLimit");
    p._ImgeTimeLimit = t.Widget<engine::Image>("_timeLimit/_ImgeTimeLimit");
    p._txtTimeLimit = t.Widget<engine::Text>("_timeLimit/_txtTimeLimit");
    p._hotTimeLimit = t.Child("_hotTimeLimit");
    p._txtHotTimeLimit = t.Widget<engine::Text>("_hotTimeLimit/_txtHotTimeLimit");
    p._ImgeHotTimeLimit = t.Widget<engine::Image>("_hotTimeLimit/_ImgeHotTimeLimit");
    p._debugDamageInfo = t.Child("_debugDamageInfo");
    p._deviceStatus = t.Widget<UIEntry_DeviceStatus>("_deviceStatus");
    // The picked-up items, one acquisition row each.
    p._itemListScroll = BuildLoopList(t, "_itemListScroll", {"UISlot_ItemAcquisition", {360, 240}});
    // The quest tracker and the potion slot are the HUD's own entries.
    const auto copyAt = [&t](const char* key, const char* path) -> engine::GameObject* {
      // The cast gives null both for a missing asset and for one that is not a game object. The
      // member then stays empty, which is why the quest and quick slot are tested before each use.
      const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
      return asset ? engine::GameObject::Instantiate(asset, t.Child(path)->transform()) : nullptr;
    };
    if (engine::GameObject* go = copyAt("UIEntry_RunMainSubMenuQuest", "_quest"))
      p._quest = go->GetComponent<UIEntry_RunMainSubMenuQuest>();
    if (engine::GameObject* go = copyAt("UIEntry_MainQuickSlot", "_quickSlot"))
      p._quickSlot = go->GetComponent<UIEntry_MainQuickSlot>();
    // Must come last, since it places parts through the members filled in above.
    LayOutSavingMode(p);
  });
}

// A free function, so the caller needs only this declaration and not the panel's class.
void RegisterSavingModeTemplates() { UIPanel_SavingMode::RegisterTemplate(); }

}  // namespace VORN
