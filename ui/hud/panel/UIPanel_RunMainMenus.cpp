// The field screen's menu buttons, their gates and looks, the red dots, the
// guild-battle button and the full-screen menu.
#include <functional>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/models/cBattlePass.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cRotationData.h"
#include "state/models/cShopData.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/DateTime.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace VORN {

using runmain::eMenuButton;

namespace {

// −1 without a record (or a table), 0 locked, 1 open.
int32_t ContentState(eContentsType content) {
  const cContentsOpenTable* table = TableManager::contentsOpenTable();
  return table ? table->IsOpenContents(content) : -1;
}

// The gate shows its own refusal.
bool Gate(eContentsType content) {
  // Without the table the gate stays shut, and then no refusal is shown.
  const cContentsOpenTable* table = TableManager::contentsOpenTable();
  return table && table->CheckOpenContents(content);
}

bool InInstanceMap() {
  const DataManager* dm = DataManager::inst();
  return dm && dm->IsCurInstanceMap();
}

// True means the click was refused and the player has already been told, so the caller just
// returns.
bool RefusedInDungeon() {
  if (!InInstanceMap()) return false;
  Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
  return true;
}

bool AnyPawnFighting() {
  DataManager* dm = DataManager::inst();
  return dm && dm->IsMyPawnsAnyFightMode().Value();
}

// The prefix picks the base type that the name is resolved against: "UIPopup_X" goes to UIPopup,
// while "UIPanel_GuildMatching" and any other name go to UIPanel.
const engine::TypeInfo& KindOf(std::string_view className) {
  return className.starts_with("UIPopup_") ? Arvelin::UIPopup::StaticType() : Arvelin::UIPanel::StaticType();
}

}  // namespace

// Null for an index past the wired buttons or for a button that is gone, so callers check the
// result before use.
Arvelin::UIButton* UIPanel_RunMain::MenuButton(eMenuButton button) const {
  const size_t i = static_cast<size_t>(button);
  return i < _menuButtons.size() ? _menuButtons[i].Get() : nullptr;
}

// ---- Wiring, once on the first frame.

void UIPanel_RunMain::WireMenuButtons() {
  // Meant to run a single time: a second pass would add a second listener to the buttons, and one
  // click on DropMenuOpen would then open the menu and close it again.
  DataManager* dm = DataManager::inst();
  for (const runmain::MenuButtonRow& row : runmain::MenuButtons()) {
    Arvelin::UIButton* button = MenuButton(row.button);
    if (!button) continue;
    // Inert rows stay visible but get no listener.
    if (row.flags & runmain::kMenuInert) {
      button->SetInteractable(false);
      continue;
    }
    // Only the −1 state hides the jukebox here. A locked one is still shown and wired, so that a
    // click reaches OnMenuButton.
    if (row.button == eMenuButton::JukeBox && ContentState(eContentsType::JUKEBOX) == -1) {
      button->gameObject()->SetActive(false);
      continue;
    }
    if (row.button == eMenuButton::JukeBox) button->gameObject()->SetActive(true);
    const eMenuButton which = row.button;
    button->onClick().AddListener([this, which] { OnMenuButton(which); });
  }
  // The battle pass and rotation buttons show only while their lists hold something. Without a
  // DataManager both are hidden.
  if (Arvelin::UIButton* pass = MenuButton(eMenuButton::BattlePass))
    pass->gameObject()->SetActive(dm && !dm->BattlePass().BattlePassIndexList().empty());
  if (Arvelin::UIButton* rotation = MenuButton(eMenuButton::RotationCharacter))
    rotation->gameObject()->SetActive(dm && !dm->RotationData().CurRotationBasicList().empty());
  if (dm) {
    if (_txtLevel) _txtLevel->SetText(std::to_string(dm->FamilyLevel()));
    UpdateFamilyExpBar(dm->FamilyLevelExp());
  }
  SetInventoryGauge();
}

// ---- Clicks.

bool UIPanel_RunMain::MenuClickChecks(eMenuButton button) {
  // The last checks before a window opens, made after the row's own gate and dungeon flags. False
  // stops the click. TeamMain is refused while a pawn fights, GuildMain in an instance map, and
  // Recruit in an instance map or a limited zone.
  DataManager* dm = DataManager::inst();
  switch (button) {
    case eMenuButton::TeamMain:
      if (AnyPawnFighting()) {
        Utils::OpenMsg("ERRMSG_COMBAT_STATE_TEAMSETTING");
        return false;
      }
      return true;
    case eMenuButton::GuildMain:
      if (InInstanceMap()) {
        // A message panel, not the message popup.
        Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
        return false;
      }
      return true;
    case eMenuButton::Recruit:
      if (InInstanceMap() || (dm && dm->IsCurZoneLimit())) {
        Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
        return false;
      }
      return true;
    // Refused in a GvG zone without any message.
    case eMenuButton::FamilyAccount: return !(dm && dm->IsCurZoneGvg());
    default: return true;
  }
}

// A row may name no window, in which case the click opens nothing.
void UIPanel_RunMain::OpenMenuWindow(const char* className, engine::AnyArgs args_) {
  if (!className) return;
  UIManager::OpenWindow(UIManager::ResolveWindowType(className, KindOf(className)), std::move(args_));
}

// The first switch handles the buttons that skip every gate and return at once. The rest pass the
// dungeon and content checks, then collect their arguments, open the window and close the
// full-screen menu unless the row keeps it.
void UIPanel_RunMain::OnMenuButton(eMenuButton button) {
  const runmain::MenuButtonRow& row = runmain::MenuButton(button);
  DataManager* dm = DataManager::inst();
  switch (button) {
    // A toggle: the same button opens the menu and closes it again.
    case eMenuButton::DropMenuOpen: DisplayMainMenu(!IsOpenDropMenu(), true); return;
    case eMenuButton::InventoryMain:
      // The right HUD stays hidden until the inventory closes.
      DisplayMainMenu(false, false);
      OpenMenuWindow(row.opens, std::nullopt);
      return;
    case eMenuButton::ExitGame: Utils::OpenUIPopup_GameQuit(); return;
    default: break;
  }
  // The two dungeon flags differ only in order. When a content is both locked and barred in a
  // dungeon, kRefuseInDungeonFirst shows the dungeon message, while kRefuseInDungeonAfter lets the
  // gate's refusal come first.
  if ((row.flags & runmain::kRefuseInDungeonFirst) && RefusedInDungeon()) return;
  if (row.gate != eContentsType::NONE && !Gate(row.gate)) return;
  if ((row.flags & runmain::kRefuseInDungeonAfter) && RefusedInDungeon()) return;
  if (!MenuClickChecks(button)) return;
  engine::AnyArgs args;
  const char* opens = row.opens;
  switch (button) {
    case eMenuButton::TimeSaleMain: HideAlarmMark(ePanelBtnType::TIME_SALE); break;
    case eMenuButton::MailMain:
      // The mail window gets a callback that clears the mail dot. It holds a Ref instead of a bare
      // pointer, because the window may call it after this panel is gone.
      args = engine::AnyList{engine::Any(std::function<void()>([self = engine::Ref<UIPanel_RunMain>(this)] {
        if (UIPanel_RunMain* panel = self.Get()) panel->CheckMailRedDotOff();
      }))};
      break;
    case eMenuButton::HeroMain: {
      std::shared_ptr<cCharacterData> leader = dm ? dm->GetHaveCharacterData(dm->LeaderUid()) : nullptr;
      // The hero screen's character view (its TYPE Character).
      args = engine::AnyList{engine::Any(leader), engine::Any(int32_t{1})};
      break;
    }
    case eMenuButton::GuildMain:
      // A guild uid of 0 means the player has no guild, so the matching panel opens in place of
      // the row's window.
      if (!dm || dm->GuildData().Uid() == 0) opens = "UIPanel_GuildMatching";
      break;
    case eMenuButton::WorldMapMain:
      args = engine::AnyList{engine::Any(int64_t{dm ? dm->curMapIndex() : 0})};
      break;
    case eMenuButton::DungeonMain: args = engine::AnyList{engine::Any(int64_t{0})}; break;
    // The row's window opens only between battles. While a battle is open the click ends here,
    // with a message for a player who has left it and the ready popup for anyone else. These early
    // returns also leave the full-screen menu as it was.
    case eMenuButton::GuildBattleMain: {
      if (!dm) return;
      cGuildBattleData& battle = dm->GuildBattleData();
      if (!battle.IsGuildBattleOpenWorld()) {
        Utils::OpenMsg("MSG_GUILDBATTLE_BLOCK_SERVER");
        return;
      }
      if (battle.IsOpenBattle()) {
        if (battle.IsGuildBattleLeave())
          Utils::OpenMsg("ERRMSG_GUILD_BATTLE_EXIT_USER");
        else
          dm->OpenGuildBattleReadyPopup();
        return;
      }
      break;
    }
    default: break;
  }
  OpenMenuWindow(opens, std::move(args));
  // Opening the hero screen counts as having seen its alarm, so the stored flag is cleared.
  if (button == eMenuButton::HeroMain && dm) dm->HideRunMainPanelMenuAlarm(ePanelBtnType::HERO);
  if (!(row.flags & runmain::kMenuStays)) DisplayMainMenu(false, true);
}

// ---- The full-screen menu.

bool UIPanel_RunMain::IsOpenDropMenu() { return _goDropMenuRoot && _goDropMenuRoot->activeSelf(); }

// isRightHudShow matters only when closing. Opening always hides the right HUD through its alpha,
// and the later closing call decides whether it returns.
void UIPanel_RunMain::DisplayMainMenu(bool isShow, bool isRightHudShow) {
  EventManager* bus = EventManager::inst();
  if (isShow) {
    UIManager::CloseWindowToHome(false);
    if (_goDropMenuRoot) _goDropMenuRoot->SetActive(true);
    if (bus) bus->OnRunMainFxActive(false);
    // Dots and button looks are brought up to date on opening, so changes made while the menu was
    // closed show at once.
    SetRedDotsOfDropMenu();
    UpdateOpenContentsBtn();
    if (_rightHud) _rightHud->SetAlpha(0.0f);
    return;
  }
  if (_goDropMenuRoot) _goDropMenuRoot->SetActive(false);
  // Stops the guild-battle countdown while its button is out of sight. UpdateOpenContentsBtn
  // starts it again the next time the menu opens.
  _GuildBattleDisposable.Dispose();
  SetTimeSaleButton();
  SetRightHudActive(isRightHudShow);
  const bool instance = InInstanceMap();
  // Three looks are refreshed on closing as well. Of these only the cash shop is also barred by an
  // instance map.
  SetMenuButtonLook(eMenuButton::CashShopMain, ContentState(eContentsType::CASH_SHOP), instance);
  SetMenuButtonLook(eMenuButton::MailMain, ContentState(eContentsType::MAIL), false);
  SetMenuButtonLook(eMenuButton::EventMain, ContentState(eContentsType::EVENT), false);
}

void UIPanel_RunMain::SetTimeSaleButton() {
  Arvelin::UIButton* button = MenuButton(eMenuButton::TimeSaleMain);
  DataManager* dm = DataManager::inst();
  if (button && dm) button->gameObject()->SetActive(dm->ShopData().shopTimeSaleInfo.Count() > 0);
}

// State −1 hides the button and anything else shows it. It looks enabled only with state 1 and no
// local bar: state 1 with lockedHere true gives a visible but disabled button, and so does state
// 0.
void UIPanel_RunMain::SetMenuButtonLook(eMenuButton which, int32_t state, bool lockedHere) {
  Arvelin::UIButton* button = MenuButton(which);
  if (!button) return;
  if (state == -1) {
    button->gameObject()->SetActive(false);
    return;
  }
  button->gameObject()->SetActive(true);
  button->SetIsDisabledState(state != 1 || lockedHere);
}

// Applies the rule of each ContentLooks row to its button. It runs when the menu opens and when an
// unlock popup opens, so it must stay correct on repeated calls.
void UIPanel_RunMain::UpdateOpenContentsBtn() {
  DataManager* dm = DataManager::inst();
  const bool instance = InInstanceMap();
  const bool limit = dm && dm->IsCurZoneLimit();
  for (const runmain::ContentLookRow& row : runmain::ContentLooks()) {
    Arvelin::UIButton* button = MenuButton(row.button);
    if (!button) continue;
    // A row tied to no content counts as open, leaving only the place to decide.
    const int32_t state = row.content == eContentsType::NONE ? 1 : ContentState(row.content);
    switch (row.look) {
      case runmain::eContentLook::Open: SetMenuButtonLook(row.button, state, false); break;
      case runmain::eContentLook::OpenOutsideInstance: SetMenuButtonLook(row.button, state, instance); break;
      case runmain::eContentLook::OpenOutsideInstanceAndLimit:
        SetMenuButtonLook(row.button, state, instance || limit);
        break;
      // Goes by the map alone: the content state is not read and the button's visibility is left
      // as it is.
      case runmain::eContentLook::OutsideInstance: button->SetIsDisabledState(instance); break;
      case runmain::eContentLook::Team:
        // The fight decides first and the locked state overrides it below. With state 0 the button
        // ends up disabled even when no pawn is fighting.
        button->SetIsDisabledState(AnyPawnFighting());
        if (state == -1) {
          button->gameObject()->SetActive(false);
          break;
        }
        button->gameObject()->SetActive(true);
        if (state == 1 && _goTeamMainLock) _goTeamMainLock->SetActive(false);
        if (state == 0) button->SetIsDisabledState(true);
        break;
      case runmain::eContentLook::GuildBattle:
        if (state == -1) {
          button->gameObject()->SetActive(false);
          break;
        }
        button->gameObject()->SetActive(true);
        // On a world without guild battles the button is shown disabled, and the countdown is not
        // started.
        if (!dm || !dm->GuildBattleData().IsGuildBattleOpenWorld()) {
          button->SetIsDisabledState(true);
          break;
        }
        button->SetIsDisabledState(state != 1);
        // Also restarts the countdown when a battle is on.
        if (state == 1) SetGuildBattleUI();
        break;
    }
  }
}

// ---- Menu events.

void UIPanel_RunMain::OnTeamBattleMode(bool isFightMode) {
  // The live counterpart of the Team look, called as fighting starts or stops. A team setting that
  // is not open keeps the button disabled whatever the fight mode, and visibility is not touched.
  Arvelin::UIButton* team = MenuButton(eMenuButton::TeamMain);
  if (!team) return;
  team->SetIsDisabledState(isFightMode);
  if (ContentState(eContentsType::TEAM_SETTING) == 1) {
    if (_goTeamMainLock) _goTeamMainLock->SetActive(false);
  } else {
    team->SetIsDisabledState(true);
  }
}

// WAIT disables the guild and cash shop buttons, and CLEAR or END enables them again. Other states
// leave them alone.
void UIPanel_RunMain::OnInstanceChangeState(int32_t state) {
  auto both = [this](bool disabled) {
    for (eMenuButton b : {eMenuButton::GuildMain, eMenuButton::CashShopMain})
      if (Arvelin::UIButton* button = MenuButton(b)) button->SetIsDisabledState(disabled);
  };
  switch (static_cast<eNetInstanceState>(state)) {
    case eNetInstanceState::WAIT: both(true); break;
    case eNetInstanceState::CLEAR:
    case eNetInstanceState::END:
      // The end of an instance also ends the guild dungeon visit, so its entered flag is dropped
      // along with the button change.
      if (DataManager* dm = DataManager::inst()) dm->GuildData().DungeonData().isEnter = false;
      both(false);
      break;
    default: break;
  }
}

// ---- Red dots.

engine::Transform* UIPanel_RunMain::GetBtnTypeTF(ePanelBtnType type) const {
  if (type == ePanelBtnType::FAMILY_POWER_REAWRD) return _familyLevelIcon ? _familyLevelIcon->transform() : nullptr;
  const std::optional<eMenuButton> button = runmain::AlarmButton(type);
  Arvelin::UIButton* b = button ? MenuButton(*button) : nullptr;
  return b ? b->transform() : nullptr;
}

void UIPanel_RunMain::SetAlarmMark(ePanelBtnType button, bool show) {
  if (show)
    ShowAlarmMark(button);
  else
    HideAlarmMark(button);
}

void UIPanel_RunMain::ShowAlarmMark(ePanelBtnType type) {
  // A dot appears only for a content that is open; a locked or missing one is skipped even when
  // its flag is set.
  if (ContentState(DataManager::ConvertContentsType(type)) != 1 || !_noticeMark) return;
  if (type == ePanelBtnType::MENU) {
    _noticeMark->SetActive(true);
    return;
  }
  const int32_t key = static_cast<int32_t>(type);
  engine::Ref<engine::GameObject>* copy = _noticeMarks.Find(key);
  // Already lit, so there is nothing to move or create.
  if (copy && *copy && (*copy)->activeSelf()) return;
  // The anchor is looked up before the menu dot is lit, so a type with no button cannot light the
  // menu on its own.
  engine::Transform* anchor = GetBtnTypeTF(type);
  if (!anchor) return;
  // A button's dot lights the menu button's too.
  if (!_noticeMark->activeSelf()) _noticeMark->SetActive(true);
  // Dots are created on first use and kept by type, so later calls only switch the same object on.
  // An entry whose object has been destroyed is replaced.
  if (!copy || !*copy) {
    const auto* dot = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kNoticeMarkKey));
    engine::GameObject* made = dot ? engine::GameObject::Instantiate(dot, anchor) : nullptr;
    if (!made) return;
    _noticeMarks.Set(key, engine::Ref<engine::GameObject>(made));
    // Looked up again because the earlier pointer was null or led to a dead reference.
    copy = _noticeMarks.Find(key);
  }
  engine::GameObject* mark = copy->Get();
  mark->SetActive(true);
  engine::Transform* tf = mark->transform();
  // Parent and local transform are set anew each time a dot comes on, and the position for the
  // type goes on last.
  tf->SetParent(anchor, false);
  Arvelin::Extensions::ResetLocalTM(tf);
  if (auto* rect = mark->GetComponent<engine::RectTransform>()) {
    const auto [x, y] = runmain::AlarmMarkPosition(type);
    rect->SetAnchoredPosition(engine::Vector2(x, y));
  }
}

// Hiding the last button dot also turns off the menu's dot. With DUNGEON and GUILD lit, hiding
// DUNGEON leaves the menu dot on, and hiding GUILD after it turns that off too.
void UIPanel_RunMain::HideAlarmMark(ePanelBtnType type) {
  if (type == ePanelBtnType::MENU) {
    if (_noticeMark) _noticeMark->SetActive(false);
    return;
  }
  engine::Ref<engine::GameObject>* copy = _noticeMarks.Find(static_cast<int32_t>(type));
  // A dot that is not lit returns here, so hiding it again does not disturb a menu dot lit through
  // MENU itself.
  if (!copy || !*copy || !(*copy)->activeSelf()) return;
  (*copy)->SetActive(false);
  // activeSelf reads each dot's own switch, so dots under a closed menu still count as lit.
  for (const auto& entry : _noticeMarks)
    if (entry.value && entry.value->activeSelf()) return;
  if (_noticeMark) _noticeMark->SetActive(false);
}

bool UIPanel_RunMain::HasAlarmMark(ePanelBtnType type) const {
  if (type == ePanelBtnType::MENU) return _noticeMark && _noticeMark->activeSelf();
  engine::Ref<engine::GameObject> copy;
  return _noticeMarks.TryGetValue(static_cast<int32_t>(type), copy) && copy && copy->activeSelf();
}

void UIPanel_RunMain::SetRedDotsOfDropMenu() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Three flags are worked out afresh from current state and stored first, so that the pass over
  // the stored flags below shows their new values.
  auto stored = [dm](ePanelBtnType type, bool on) {
    if (on)
      dm->ShowRunMainPanelMenuAlarm(type);
    else
      dm->HideRunMainPanelMenuAlarm(type);
  };
  stored(ePanelBtnType::DUNGEON,
         dm->IsOpenFirstDungeonQuest() && dm->IsOpenFirstDungeonFamilyLevel() && dm->HaveTotalDungeonFreeTicket());
  stored(ePanelBtnType::MISSION, dm->QuestDatas().IsCanCompleteMission());
  stored(ePanelBtnType::GUILD, dm->GuildData().HasDiplomacyRequestData());
  // A copy: showing a dot may store a flag of its own.
  const runtime::Dictionary<ePanelBtnType, bool> flags = dm->RunMainMenuAlarmList();
  for (const auto& entry : flags) SetAlarmMark(entry.key, entry.value);
  // Comes after the loop and goes through the DataManager's show and hide calls, not through the
  // copied flags.
  SetFamilyAlarmMark();
  dm->CheckCompleteAchievement();
}

void UIPanel_RunMain::SetFamilyAlarmMark() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto preset = dm->CurrentFamilyAbilityPresetInfo();
  // The dot means unspent ability points: 3 used of 5 shows it, 5 of 5 hides it. With no preset
  // nothing counts as used, so a single point is enough.
  const int32_t used = preset ? preset->UsingPoint : 0;
  if (ContentState(eContentsType::FAMILY_ABILITY) == 1 && used < dm->FamilyAbilityPoint())
    dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::FAMILY_ABILITY);
  else
    dm->HideRunMainPanelMenuAlarm(ePanelBtnType::FAMILY_ABILITY);
}

// ---- Guild battle.

void UIPanel_RunMain::SetGuildBattleUI() {
  // Sets the label, time and animation for the current battle state, then starts a one-second
  // countdown if a battle is open.
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cGuildBattleData& battle = dm->GuildBattleData();
  const bool open = battle.IsOpenBattle();
  if (_TxtGuildBattleState)
    _TxtGuildBattleState->SetText(
        TableManager::GetLocalizeString(open ? "UI_GUILDBATTLE_BATTLE_GOING" : "UI_HUD_GUILDBATTLE"));
  if (_GuildBattleTimeRoot) _GuildBattleTimeRoot->SetActive(open);
  if (_GuildBattleOpenAnim) _GuildBattleOpenAnim->SetActive(open);
  // Dropping the old timer first keeps repeated calls from running two countdowns that would both
  // subtract from the same remainder.
  _GuildBattleDisposable.Dispose();
  if (!open) return;
  const runtime::TimeSpan left = battle.CurBattleEndDate() - runtime::DateTime::UtcNow();
  _guildBattleRemain = left.TotalSeconds();
  if (_TxtGuildBattleTime) _TxtGuildBattleTime->SetText(runmain::GuildBattleTimeLabel(_guildBattleRemain));
  // Each tick takes one second off the stored remainder and does not read the clock again. From
  // 2.5 the ticks give 1.5, 0.5 and then −0.5, which is set to 0 and ends the countdown. AddTo
  // ties the timer to this panel, as the callback uses it directly.
  _GuildBattleDisposable = rx::AddTo(rx::Interval(1.0f).Subscribe([this](int64_t) {
                                       _guildBattleRemain -= 1.0;
                                       if (!(_guildBattleRemain > 0.0)) {
                                         _guildBattleRemain = 0.0;
                                         // Puts the button back to its look between battles
                                         // without waiting for another refresh.
                                         if (_GuildBattleTimeRoot) _GuildBattleTimeRoot->SetActive(false);
                                         if (_GuildBattleOpenAnim) _GuildBattleOpenAnim->SetActive(false);
                                         if (_TxtGuildBattleState)
                                           _TxtGuildBattleState->SetText(
                                               TableManager::GetLocalizeString("UI_HUD_GUILDBATTLE"));
                                         _GuildBattleDisposable.Dispose();
                                       }
                                       if (_TxtGuildBattleTime)
                                         _TxtGuildBattleTime->SetText(runmain::GuildBattleTimeLabel(_guildBattleRemain));
                                     }),
                                     this);
}

void UIPanel_RunMain::SetGuildBattleBtnTitle() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_txtGuildBattleBtnTitle) return;
  cGuildBattleData& battle = dm->GuildBattleData();
  // The remaining time is written into the text once per call. Nothing here keeps it running, so
  // the caller must call again to update it.
  if (!battle.IsOpenBattle()) {
    _txtGuildBattleBtnTitle->SetText(TableManager::GetLocalizeString("UI_HUD_GUILDBATTLE"));
    return;
  }
  _txtGuildBattleBtnTitle->SetText(
      TableManager::GetLocalizeString("UI_GUILDBATTLE_BATTLE_GOING", {battle.GetRemainOpenBattleTime()}));
}

}  // namespace VORN
