/*
 * Lists the guild dungeons, lets the player pick one and a difficulty, and opens or enters it
 * through the guild lobby. The tab's selection decides what the details, rewards and buttons show,
 * while the open dungeon itself lives in the guild model, which cells and tab both read. The list
 * reply therefore fills the model first and redraws afterwards. A successful opening is announced
 * as an event, on which the matching cell starts its countdown and the tab locks its difficulty
 * toggles. Entering leaves a record outside the tab, and the instance state handler uses it to
 * credit a clear.
 */
#include "ui/screens/guild/GuildDungeonPage.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/GuildRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/cItemData.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIListPopups.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDropTable.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/GuildTabRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN {

namespace {

constexpr const char* kGuildBossAtlas = "UIAtlas_Content_GuildBoss";
using DungeonRow = std::shared_ptr<tbl::cInstanceDungeonTable_Record>;
using ResourceRow = std::shared_ptr<tbl::cDungeonResourceTable_Record>;

// A missing row is logged and returned as null, so callers test the result before reading it.
DungeonRow DungeonRowOf(int64_t dungeonIdx, eNetMapDifficulty mode) {
  auto row = detail::Row(TableManager::InstanceDungeonTable(), dungeonIdx, mode);
  if (!row)
    MyDebug::LogError(runtime::Format("Not Found InstanceDungeonTable Key : {0}, Sub Key : {1}",
                                      {dungeonIdx, EnumNameeNetMapDifficulty(mode)}));
  return row;
}

ResourceRow ResourceRowOf(int64_t resourceIdx) {
  auto row = detail::Row(TableManager::dungeonResourceTable(), resourceIdx);
  if (!row) MyDebug::LogError(runtime::Format("Not Found dungeonResourceTable Key : {0}", {resourceIdx}));
  return row;
}

// Counts the table rows that share the dungeon's index, one for each difficulty it offers; a null
// row adds nothing.
int32_t ModeCount(int64_t dungeonIdx) {
  int32_t n = 0;
  detail::ForEachRow(TableManager::InstanceDungeonTable(), [&](const auto& r) { n += r && r->INSTANCE_INDEX == dungeonIdx; });
  return n;
}

// A player without a guild is not admitted, so callers need no guild check of their own before
// asking.
bool Admitted() {
  cGuildData* g = guild::OwnGuild();
  return g && GuildConst::Admits(eGuildConst::GUILD_DUNGEON_REQUIRE_OPEN_POSITION, g->PositionType());
}

// A null component is skipped, which lets callers pass template parts or marks that may be absent.
void SetActive(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Turns a difficulty into its toggle's position: value 2 gives 0 and value 3 gives 1. Values under
// 2 give a negative result, so callers check the range before indexing. Awake adds the same 2 in
// the other direction, and the two must stay in step.
int32_t ModeToggle(eNetMapDifficulty mode) { return static_cast<int32_t>(mode) - 2; }

}  // namespace

// ---- A dungeon of the list -------------------------------------------------------------------

void UISlot_GuildDungeonItem::DeclareFields(engine::WidgetFields<UISlot_GuildDungeonItem>& f) {
  using S = UISlot_GuildDungeonItem;
  f.Field("_btnSlot", &S::_btnSlot);
  f.Field("_imgDungeonBG", &S::_imgDungeonBG);
  f.Field("_txtBossName", &S::_txtBossName);
  f.Field("_txtTime", &S::_txtTime);
  f.Field("_imgSelect", &S::_imgSelect);
}

void UISlot_GuildDungeonItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildDungeonItem> self(this);
  if (_btnSlot) _btnSlot->onClick().AddListener([self] {
      if (self) self->OnTap();
    });
  // Only a visible cell showing the opened dungeon reacts. UpdateViewInfo takes the close time
  // from the guild model and not from the event, so the model has to hold the new time when the
  // event arrives. The subscription is tied to this cell's lifetime.
  rx::AddTo(EventManager::OnEventAsObservable<cGuildDungeonOpenEvent>(eEventType::USER_GUILD_DUNGEON_OPEN)
                .Subscribe([self](const std::shared_ptr<cGuildDungeonOpenEvent>& e) {
                  if (self && e && e->_instanceDungeonIdx == self->_dungeonIdx &&
                      self->gameObject()->activeInHierarchy())
                    self->UpdateViewInfo();
                }),
            this);
}

// A hidden cell neither waits for its picture nor counts down. A later Setup loads the picture
// again and, for the open dungeon, restarts the countdown from the close time.
void UISlot_GuildDungeonItem::OnDisable() {
  UIManager::StopLoadAtlasSprite(_load);
  _load = {};
  StopTimer();
  Arvelin::UISlot::OnDisable();
}

// Runs before a new countdown is started, so a cell set up again or refreshed does not end up with
// two timers taking seconds off the same model value.
void UISlot_GuildDungeonItem::StopTimer() {
  _viewTimer.Dispose();
  _viewTimer = {};
}

// Takes [position, dungeon index, selected index, valid flag, click callback], in the order the
// tab builds its rows. The callback may be left out; with fewer than four values the cell stays as
// it was.
void UISlot_GuildDungeonItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 4) return;
  int32_t position = 0;
  int64_t selected = 0;
  bool valid = false;
  (*args_)[0].TryGet(position);
  (*args_)[1].TryGet(_dungeonIdx);
  (*args_)[2].TryGet(selected);
  (*args_)[3].TryGet(valid);
  // Cells are set up repeatedly with different rows, so the old callback is dropped first and
  // cannot survive a row that brings none.
  _onClickFunc = {};
  if (args_->size() > 4) (*args_)[4].TryGet(_onClickFunc);
  StopTimer();
  if (auto row = DungeonRowOf(_dungeonIdx, eNetMapDifficulty::NORMAL))
    if (auto res = ResourceRowOf(row->RESOURCE_INDEX)) {
      if (_txtBossName) _txtBossName->SetText(TableManager::GetLocalizeString(res->BOSS_NAME_STRKEY));
      // The load begun for the previous row is stopped first; otherwise its picture could arrive
      // late and cover the new one.
      UIManager::StopLoadAtlasSprite(_load);
      engine::Ref<engine::Image> image = _imgDungeonBG;
      _load = UIManager::LoadAtlasSprite(
          kGuildBossAtlas, std::string(res->IMAGE_ASSETKEY_01),
          [image](engine::Sprite* s) {
            if (image) image->SetSprite(s);
          },
          true);
    }
  SetActive(_imgSelect.Get(), selected == _dungeonIdx);
  if (_txtTime) _txtTime->SetText("");
  cGuildData* g = guild::OwnGuild();
  // Only the open dungeon counts down. The test for a positive index keeps a cell with index 0
  // from matching a model that has no open dungeon.
  if (g && g->DungeonData().index == _dungeonIdx && _dungeonIdx > 0) UpdateViewInfo();
  (void)position;
  (void)valid;
}

// The active mark doubles as the "already chosen" state, so tapping the chosen cell again does not
// repeat the selection and its requests.
void UISlot_GuildDungeonItem::OnTap() {
  if (_imgSelect && _imgSelect->gameObject()->activeSelf()) return;
  if (_onClickFunc) _onClickFunc(_dungeonIdx, _imgSelect.Get());
}

// Works out the seconds left from the model's close time, shows them and starts a one-second
// timer. With a close time of 1000 and the clock at 940, it starts at 60. The remaining time is
// kept in the model, not in the cell.
void UISlot_GuildDungeonItem::UpdateViewInfo() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  auto& d = g->DungeonData();
  d.remainTimeSec = d.closeUnixTime - static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds());
  _timerPattern.Read("UI_VEVIRURE_TIME_LIMIT");
  UpdateTimerText(d.remainTimeSec);
  StopTimer();
  // The model holds a single close callback, so the latest cell to get here replaces the one
  // before. It is set ahead of the check for time left, and so is registered even when no timer
  // starts. The reference is tested inside because the callback can outlast the cell.
  engine::Ref<UISlot_GuildDungeonItem> self(this);
  // The cell counting down empties its time and stops when the dungeon
  // closes or is cleared, whether its countdown began at a set-up or at the
  // opening.
  d.closeDungeonFunc = [self] {
    if (!self) return;
    self->StopTimer();
    if (self->_txtTime) self->_txtTime->SetText("");
  };
  if (d.remainTimeSec <= 0) return;
  // Runs on unscaled time, so a change of the game's time scale neither slows nor speeds the
  // countdown. The guild is looked up at each tick instead of being captured, since the player may
  // no longer have one by then.
  _viewTimer = rx::AddTo(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
                           cGuildData* guild = guild::OwnGuild();
                           if (!self || !guild) return;
                           auto& data = guild->DungeonData();
                           // The countdown corrects itself from the close time every third second.
                           if (std::fmod(data.remainTimeSec, 3.0) == 0.0)
                             data.remainTimeSec =
                                 data.closeUnixTime - static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds());
                           data.remainTimeSec -= 1.0;
                           // Stopped at zero, never counting below it.
                           if (data.remainTimeSec <= 0) {
                             data.remainTimeSec = 0;
                             self->StopTimer();
                           }
                           // Drawn after the stop as well, so the last text shown is the one for
                           // zero.
                           self->UpdateTimerText(data.remainTimeSec);
                         }),
                         this);
}

// Puts the minutes into the localized pattern and appends the seconds behind it. The pattern is
// read here only if it is still empty, and the text buffer is a member that is cleared and
// refilled at each tick.
void UISlot_GuildDungeonItem::UpdateTimerText(double remainSeconds) {
  if (!_txtTime) return;
  if (_timerPattern.text.empty()) _timerPattern.Read("UI_VEVIRURE_TIME_LIMIT");
  const guildtab::TimerParts parts = guildtab::DungeonTimerParts(remainSeconds);
  // This argument only views the string inside the timer parts, so the parts must stay alive until
  // the text has been assembled.
  const runtime::FormatArg minutes(std::string_view(parts.minutes));
  _timerText.clear();
  guildtab::AppendLocalized(_timerText, _timerPattern, std::span(&minutes, 1));
  _timerText += parts.seconds;
  guildtab::ShowTicking(_txtTime.Get(), _timerText);
}

// More than a comparison: on a match it runs the click callback and restarts the countdown. It
// goes past the mark check in OnTap on purpose, because an already chosen cell must be selected
// again once the model has changed. The result lets the caller stop at the first match.
bool UISlot_GuildDungeonItem::IsSameDungeon(int64_t selectedIdx) {
  if (selectedIdx != _dungeonIdx) return false;
  if (_onClickFunc) _onClickFunc(_dungeonIdx, _imgSelect.Get());
  UpdateViewInfo();
  return true;
}

// ---- The tab ------------------------------------------------------------------------------------

void UIEntry_GuildDungeon::DeclareFields(engine::WidgetFields<UIEntry_GuildDungeon>& f) {
  using D = UIEntry_GuildDungeon;
  f.Field("_imgDungeonBG", &D::_imgDungeonBG);
  f.Field("_txtTitle", &D::_txtTitle);
  f.Field("_txtContent", &D::_txtContent);
  f.Field("_tglChallengeModes", &D::_tglChallengeModes);
  f.Field("_txtRecommendPower", &D::_txtRecommendPower);
  f.Field("_txtTeamPower", &D::_txtTeamPower);
  f.Field("_txtClearRewardExp", &D::_txtClearRewardExp);
  f.Field("_txtClearCnt", &D::_txtClearCnt);
  f.Field("_txtClearCondition", &D::_txtClearCondition);
  f.Field("_btnDetailInfo", &D::_btnDetailInfo);
  LoopListField(f, "_dungeonItems", &D::_dungeonItems, {"UISlot_GuildDungeonItem", {400, 600}});
  f.Field("_btnDungeonOpen", &D::_btnDungeonOpen);
  // The caption sits under the open button, hence the path; it is kept separately so that its
  // colour can show whether the material is there.
  f.Field("_btnDungeonOpen/_txtDungeonOpen", &D::_txtDungeonOpen);
  f.Field("_btnDungeonEnter", &D::_btnDungeonEnter);
  f.Field("_imgDungeonEnterBtnBlind", &D::_imgDungeonEnterBtnBlind);
}

void UIEntry_GuildDungeon::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildDungeon> self(this);
  // Position 0 passes difficulty value 2, position 1 passes 3, and so on. The chosen dungeon is
  // read when the toggle changes, not when the listener is added, so one listener serves whichever
  // dungeon is selected.
  for (size_t i = 0; i < kModes; ++i)
    if (_tglChallengeModes[i])
      _tglChallengeModes[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self)
          self->OnClickChallengeMode(on, self->_selectDungeonIdx, static_cast<eNetMapDifficulty>(static_cast<int32_t>(i) + 2));
      });
  if (_btnDungeonOpen) _btnDungeonOpen->onClick().AddListener([self] {
      if (self) self->OnClickOpen();
    });
  if (_btnDungeonEnter) _btnDungeonEnter->onClick().AddListener([self] {
      if (self) self->OnClickEnter();
    });
  if (_btnDetailInfo) _btnDetailInfo->onClick().AddListener([self] {
      if (self) self->OnClickDetailInfo();
    });
  rx::AddTo(EventManager::OnEventAsObservable<cGuildDungeonOpenEvent>(eEventType::USER_GUILD_DUNGEON_OPEN)
                .Subscribe([self](const std::shared_ptr<cGuildDungeonOpenEvent>& e) {
                  if (self && e && self->gameObject()->activeInHierarchy()) self->OnDungeonOpen(e->_instanceDungeonIdx);
                }),
            this);
}

// The difficulty is settled once a dungeon is open, so the toggles stay locked until a selection
// finds a dungeon that is not the open one.
void UIEntry_GuildDungeon::OnDungeonOpen(int64_t dungeonIdx) {
  UpdateDungeonBtn(dungeonIdx);
  SetTogglesInteractable(false);
}

// Starts over with no selection, builds one row per guild dungeon and then selects the first. The
// cells have to be created before that selection, because its mark is looked up among them.
void UIEntry_GuildDungeon::Setup(const engine::AnyArgs& /*args_*/) {
  _imgPrevSelect = {};
  _selectDungeonIdx = 0;
  _rows.clear();
  engine::Ref<UIEntry_GuildDungeon> self(this);
  const UISlot_GuildDungeonItem::OnClick onClick = [self](int64_t idx, engine::Image* mark) {
    if (self) self->OnClickDungeon(idx, mark);
  };
  int32_t position = 0;
  detail::ForEachRow(TableManager::instanceBasicTable(), [&](const auto& r) {
    // Only rows of normal difficulty are taken, so the other difficulties of a dungeon do not add
    // cells of their own; they are reached through the toggles.
    if (!r || r->INSTANCE_TYPE != eInstanceType::GUILD_DUNGEON || r->DIFFICULTY_TYPE != eNetMapDifficulty::NORMAL) return;
    // The order must match what the cell's Setup reads. The third value, the selected index,
    // starts at 0 and is overwritten at each selection.
    _rows.push_back(UILoopScrollRect::Row{engine::Any(position++), engine::Any(r->INSTANCE_INDEX), engine::Any(int64_t{0}),
                                          engine::Any(true), engine::Any(onClick)});
  });
  if (!_dungeonItems) return;
  _dungeonItems->InitItemSetupArguments(_rows);
  // The first dungeon is chosen here and on a list reply only: a scroll or a
  // refresh keeps the player's choice.
  if (!_rows.empty()) {
    int64_t first = 0;
    _rows.front()[1].TryGet(first);
    // Stays null if no visible cell shows the first dungeon. The selection still works, as the
    // chosen index is also written into the rows.
    engine::Image* mark = nullptr;
    for (const auto& cell : _dungeonItems->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildDungeonItem*>(cell.Get()); c && c->DungeonIdx() == first) mark = c->_imgSelect.Get();
    OnClickDungeon(first, mark);
  }
}

// Writes the current choice into the rows before the cells are set up from them again; otherwise
// the cells would redraw their marks from an old selection.
void UIEntry_GuildDungeon::RefreshCells() {
  if (!_dungeonItems) return;
  for (auto& row : _dungeonItems->ItemSetupArgList())
    if (row.size() > 2) row[2] = engine::Any(_selectDungeonIdx);
  _dungeonItems->RefreshCells();
}

void UIEntry_GuildDungeon::SetTogglesInteractable(bool on) {
  for (auto& t : _tglChallengeModes)
    if (t) t->SetInteractable(on);
}

// Moves the mark, stores the choice, brings the toggles into line with the model and then fills in
// the details. Without a guild it stops after the marks and the team power.
void UIEntry_GuildDungeon::OnClickDungeon(int64_t dungeonIdx, engine::Image* selectMark) {
  SetActive(selectMark, true);
  // Compared before the stored selection is overwritten below. Selecting the same dungeon again
  // leaves the earlier mark alone.
  if (_imgPrevSelect && _imgPrevSelect.Get() != selectMark && dungeonIdx != _selectDungeonIdx)
    SetActive(_imgPrevSelect.Get(), false);
  _selectDungeonIdx = dungeonIdx;
  _imgPrevSelect = selectMark;
  if (auto* dm = DataManager::inst(); dm && _txtTeamPower)
    _txtTeamPower->SetText(Arvelin::Extensions::ToStringStat(dm->TeamBattlePower()));
  // The marks of cells set up again follow the choice.
  if (_dungeonItems)
    for (auto& row : _dungeonItems->ItemSetupArgList())
      if (row.size() > 2) row[2] = engine::Any(_selectDungeonIdx);
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  const auto& open = g->DungeonData();
  // The chosen dungeon is the one already open, so the tab shows the difficulty it was opened with
  // and does not allow another.
  if (open.index == dungeonIdx && dungeonIdx > 0) {
    const int32_t t = ModeToggle(open.challengeMode);
    if (t >= 0 && t < static_cast<int32_t>(kModes) && _tglChallengeModes[t]) {
      // Setting a toggle that is already on brings no change to react to, so the handler is called
      // directly; otherwise setting it triggers the handler through the listener.
      if (_tglChallengeModes[t]->isOn())
        OnClickChallengeMode(true, dungeonIdx, open.challengeMode);
      else
        _tglChallengeModes[t]->SetIsOn(true);
    }
    SetTogglesInteractable(false);
  } else {
    // With no open dungeon in the model, the server is asked for the current list. The reply can
    // come after the tab is gone, hence the test inside the callback.
    if (open.index < 1)
      if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) {
        engine::Ref<UIEntry_GuildDungeon> self(this);
        lobby->SendPkt_InstanceDungeonList(
            false, g->Uid(),
            [self](const InstanceList* list) {
              if (self) self->OnDungeonList(list);
            },
            1.0f);
      }
    // A dungeon that is not the open one starts at the first difficulty, whichever was chosen for
    // the dungeon before it.
    if (_tglChallengeModes[0]) {
      if (_tglChallengeModes[0]->isOn()) {
        _tglChallengeModes[0]->SetIsOnWithoutNotify(true);
        OnClickChallengeMode(true, dungeonIdx, eNetMapDifficulty::NORMAL);
      } else {
        _tglChallengeModes[0]->SetIsOn(true);
      }
    }
    SetTogglesInteractable(true);
  }
  // Has to follow the toggle handling, which settles the current difficulty. The row is looked up
  // without logging, since the handler has already reported a missing one.
  if (auto row = detail::Row(TableManager::InstanceDungeonTable(), dungeonIdx, _curMode))
    if (auto res = ResourceRowOf(row->RESOURCE_INDEX)) {
      if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString(res->BOSS_NAME_STRKEY));
      if (_txtContent) _txtContent->SetText(TableManager::GetLocalizeString(res->DESC_STRKEY));
      engine::Ref<engine::Image> bg = _imgDungeonBG;
      UIManager::LoadAtlasSprite(
          kGuildBossAtlas, std::string(res->IMAGE_ASSETKEY_02),
          [bg](engine::Sprite* s) {
            if (bg) bg->SetSprite(s);
          },
          true);
    }
  // Compares the open dungeon with the new selection, so it relies on the choice having been
  // stored above.
  UpdateDungeonBtn(open.index);
  // Toggles beyond the dungeon's difficulties are hidden: with two rows in the table, positions 0
  // and 1 stay and the rest disappear.
  const int32_t modes = ModeCount(dungeonIdx);
  for (size_t i = 0; i < kModes; ++i) SetActive(_tglChallengeModes[i].Get(), static_cast<int32_t>(i) < modes);
}

// Handles the list reply in two ways. An empty list means nothing is open, so the guild's
// inventory is fetched to see whether the opening material is there. Otherwise the first entry
// goes into the model and the tab is redrawn from it.
void UIEntry_GuildDungeon::OnDungeonList(const InstanceList* list) {
  if (!list) return;
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  if (list->Items().empty() || !list->Items().front()) {
    // Only members who may open a dungeon need the material check, so the others cause no
    // inventory request.
    if (!Admitted()) return;
    auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
    if (!lobby) return;
    engine::Ref<UIEntry_GuildDungeon> self(this);
    lobby->SendPkt_InventoryData(
        true,
        [self](const UIPanel_GuildLobby::List<NetPacket::sNetApiGuildItemInfoT>* items) {
          cGuildData* guild = guild::OwnGuild();
          if (items && guild) {
            auto& store = guild->InventoryDatas();
            // Emptied before refilling, so items the guild no longer holds do not linger. The
            // model is updated even if the tab has gone; only the caption's colour needs the tab.
            store.Clear();
            for (const auto& it : items->Items())
              // The count is kept in 32 bits, wrapping as the model stores it.
              if (it) store.Set(it->ItemUid, sItemData{it->ItemIdx, static_cast<int32_t>(static_cast<uint32_t>(it->ItemCnt))});
          }
          if (self) self->UpdateOpenBtnColor();
        },
        5.0f);
    return;
  }
  UpdateOpenBtnColor();
  // Must come before the buttons and cells are refreshed, because both take the open dungeon from
  // the model.
  g->DungeonData().Setup(*list->Items().front());
  UpdateDungeonBtn(g->DungeonData().index);
  RefreshCells();
  // If the open dungeon is the selected one, its selection is run again so that the toggles move
  // to the opened difficulty and lock. With a positive open index this pass sends no further list
  // request.
  if (_selectDungeonIdx != g->DungeonData().index || !_dungeonItems) return;
  for (const auto& cell : _dungeonItems->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_GuildDungeonItem*>(cell.Get()); c && c->gameObject()->activeInHierarchy())
      if (c->IsSameDungeon(_selectDungeonIdx)) break;
}

// Checks whether the difficulty is unlocked, then makes it current and shows its power, rewards
// and clear count. A refused choice leaves the current difficulty and the texts as they were.
void UIEntry_GuildDungeon::OnClickChallengeMode(bool isOn, int64_t dungeonIdx, eNetMapDifficulty mode) {
  const DungeonRow row = DungeonRowOf(dungeonIdx, mode);
  if (!row) return;
  cGuildData* g = guild::OwnGuild();
  const eNetMapDifficulty highest = g ? g->GetHighClearDungeonMode(dungeonIdx) : eNetMapDifficulty::NONE;
  // Changing toggles also reports the one going off; only the one going on carries a choice.
  if (!isOn) return;
  // Compares difficulties by value: if 3 is required and the highest cleared is 2, the choice is
  // refused and toggle 0 (2 minus 2) is switched back on. With nothing cleared, toggle 0 is used
  // as well. It is set without notification so this handler does not run again.
  if (row->REQUIRE_INSTANCE_INDEX > 0 &&
      static_cast<int32_t>(highest) < static_cast<int32_t>(row->REQUIRE_DIFFICULTY_TYPE)) {
    Utils::OpenMsg("ERRMSG_INSTANCE_CHECK_NOT_CLEAR_PREV");
    const int32_t back = highest == eNetMapDifficulty::NONE ? 0 : ModeToggle(highest);
    if (back >= 0 && back < static_cast<int32_t>(kModes) && _tglChallengeModes[back])
      _tglChallengeModes[back]->SetIsOnWithoutNotify(true);
    return;
  }
  _curMode = mode;
  if (_txtRecommendPower) _txtRecommendPower->SetText(Arvelin::Extensions::ToStringStat(row->ENCOURAGE_POWER));
  if (_txtClearRewardExp) _txtClearRewardExp->SetText(std::to_string(row->GUILD_EXP));
  if (_txtClearCnt)
    _txtClearCnt->SetText(TableManager::GetLocalizeString(
        "UI_GUILD_DUNGEON_WEEK_CLEAR_COUNT",
        {g ? g->DungeonData().clearCnt : 0, GuildConst::NumberOr(eGuildConst::GUILD_DUNGEON_CLEAR_MAX_COUNT, 0)}));
  if (_txtClearCondition) {
    const ResourceRow res = ResourceRowOf(row->RESOURCE_INDEX);
    _txtClearCondition->SetText(TableManager::GetLocalizeString(
        "UI_GUILD_DUNGEON_RESTRICTED_CONDITION",
        {res ? TableManager::GetLocalizeString(res->BOSS_NAME_STRKEY) : std::string()}));
  }
  ShowRewardIcons(*row);
}

// Shows the items of the basic reward only; the detail window lists the major rewards too.
void UIEntry_GuildDungeon::ShowRewardIcons(const tbl::cInstanceDungeonTable_Record& row) {
  // Rows and their shown slots fill the positions in order; positions left
  // over are hidden, and slots past the last position are not shown.
  size_t position = 0;
  detail::ForEachRow(TableManager::dropTable(), [&](const auto& drop) {
    if (!drop || drop->DROP_INDEX != row.BASIC_REWARD_DROP_INDEX || drop->SHOW_ITEM_COUNT <= 0) return;
    // Ten is the number of item slots GetDropItemIndex knows, so a larger count in the table is
    // cut to that.
    const int32_t slots = std::min(drop->SHOW_ITEM_COUNT, 10);
    for (int32_t s = 0; s < slots && position < kRewardPositions; ++s) {
      const int64_t item = GetDropItemIndex(s, *drop);
      // An empty slot uses up no icon: with a count of 3 and the slots 5001, 0 and 5002, the items
      // land in positions 0 and 1.
      if (item <= 0) continue;
      if (UIItemIcon* icon = _rewardItems[position].Get()) {
        icon->gameObject()->SetActive(true);
        icon->Setup(engine::AnyList{engine::Any(item), engine::Any(drop->DROP_MIN_STACK_COUNT)});
      }
      ++position;
    }
  });
  for (size_t i = position; i < kRewardPositions; ++i) SetActive(_rewardItems[i].Get(), false);
}

// Maps a slot counted from 0 to columns counted from 01; a slot outside 0 to 9 gives 0, which
// callers treat as empty.
int64_t UIEntry_GuildDungeon::GetDropItemIndex(int32_t idx, const tbl::cDropTable_Record& drop) {
  switch (idx) {
    case 0: return drop.DROP_ITEM_INDEX_01;
    case 1: return drop.DROP_ITEM_INDEX_02;
    case 2: return drop.DROP_ITEM_INDEX_03;
    case 3: return drop.DROP_ITEM_INDEX_04;
    case 4: return drop.DROP_ITEM_INDEX_05;
    case 5: return drop.DROP_ITEM_INDEX_06;
    case 6: return drop.DROP_ITEM_INDEX_07;
    case 7: return drop.DROP_ITEM_INDEX_08;
    case 8: return drop.DROP_ITEM_INDEX_09;
    case 9: return drop.DROP_ITEM_INDEX_10;
    default: return 0;
  }
}

// Gathers the items of every drop row with this index. Unlike the icons, it ignores the row's show
// count and ends a row at its first empty slot: 5001, 5002, 0, 5003 yields two items.
std::vector<MaterialData> UIEntry_GuildDungeon::GetDungeonRewardItems(int64_t dropIndex) {
  std::vector<MaterialData> out;
  detail::ForEachRow(TableManager::dropTable(), [&](const auto& drop) {
    if (!drop || drop->DROP_INDEX != dropIndex) return;
    for (int32_t s = 0; s < 10; ++s) {
      const int64_t item = GetDropItemIndex(s, *drop);
      if (item < 1) break;
      out.emplace_back(item, 0, 0, static_cast<int64_t>(drop->DROP_MIN_STACK_COUNT));
    }
  });
  return out;
}

// Lists the major rewards ahead of the basic ones, for the difficulty currently chosen; an index
// without drop rows adds nothing.
void UIEntry_GuildDungeon::OnClickDetailInfo() {
  const DungeonRow row = DungeonRowOf(_selectDungeonIdx, _curMode);
  if (!row) return;
  std::vector<MaterialData> rewards = GetDungeonRewardItems(row->MAJOR_REWARD_DROP_INDEX);
  for (auto& m : GetDungeonRewardItems(row->BASIC_REWARD_DROP_INDEX)) rewards.push_back(m);
  std::vector<engine::AnyList> rows;
  for (const auto& m : rewards) rows.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(m.index_1, m.count))});
  UIManager::OpenWindow<UIPopup_Common_UISlot>(engine::AnyList{
      engine::Any(UIPopup_Common_UISlot::eSlotType::ITEM),
      engine::Any(TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_BASIC_REWARD")), engine::Any(rows)});
}

// Entering is blocked unless the open dungeon is the selected one, and opening is offered only
// while none is open. With 12 open and 11 selected, the blind shows and the open button is hidden;
// with 0 open, the blind shows and admitted members get the button. If the blind is missing,
// neither is touched.
void UIEntry_GuildDungeon::UpdateDungeonBtn(int64_t openDungeonIdx) {
  if (!_imgDungeonEnterBtnBlind) return;
  SetActive(_imgDungeonEnterBtnBlind.Get(), openDungeonIdx != _selectDungeonIdx);
  if (openDungeonIdx > 0)
    SetActive(_btnDungeonOpen.Get(), false);
  else
    SetActive(_btnDungeonOpen.Get(), Admitted());
}

// Keeps the flag and the colour together: the flag later decides whether opening is allowed, and
// the caption is white with the material and red without it.
void UIEntry_GuildDungeon::SetOpenMaterial(bool has) {
  _hasOpenMaterial = has;
  if (_txtDungeonOpen) _txtDungeonOpen->SetColor(has ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
}

// One stack of the ticket with a count of at least 1 is enough. The search uses the inventory
// stored in the model, and a missing guild or row counts as having no material.
void UIEntry_GuildDungeon::UpdateOpenBtnColor() {
  cGuildData* g = guild::OwnGuild();
  const auto row = detail::Row(TableManager::InstanceDungeonTable(), _selectDungeonIdx, _curMode);
  bool has = false;
  if (g && row)
    for (const auto& [uid, item] : g->InventoryDatas())
      if (item.index == row->OPEN_TICKET_ITEM_INDEX_01 && item.count >= 1) {
        has = true;
        break;
      }
  SetOpenMaterial(has);
}

// Gives a message for the first condition that fails. The clear limit is inclusive: 3 clears out
// of 3 are refused, 2 out of 3 pass. The material test uses the flag last set by SetOpenMaterial.
bool UIEntry_GuildDungeon::IsOpenDungeonCondition() {
  cGuildData* g = guild::OwnGuild();
  if (g && g->DungeonData().clearCnt >= GuildConst::NumberOr(eGuildConst::GUILD_DUNGEON_CLEAR_MAX_COUNT, 0)) {
    Utils::OpenMsg("ERRMSG_GUILD_DUNGEON_CLEAR_MAX");
    return false;
  }
  if (!_hasOpenMaterial) {
    Utils::OpenMsg("ERRMSG_NOT_ENOUGH_OPEN_MATERIAL");
    return false;
  }
  return true;
}

// Asks for confirmation and sends the request only from the right button. The conditions are
// checked when the dialog opens, not again when it is answered.
void UIEntry_GuildDungeon::OnClickOpen() {
  if (!IsOpenDungeonCondition()) return;
  const DungeonRow row = DungeonRowOf(_selectDungeonIdx, _curMode);
  if (!row) return;
  const ResourceRow res = ResourceRowOf(row->RESOURCE_INDEX);
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_GUILD_DUNGEON_OPEN_BUTTON");
  params->contents = TableManager::GetLocalizeString(
      "MSG_GUILD_DUNGEON_OPEN", {res ? TableManager::GetLocalizeString(res->BOSS_NAME_STRKEY) : std::string()});
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"),
                         TableManager::GetLocalizeString("UI_OK_BUTTON")};
  engine::Ref<UIEntry_GuildDungeon> self(this);
  // Copied now, so the request matches the dungeon named in the dialog even if the selection
  // changes before the answer.
  const int64_t dungeon = _selectDungeonIdx;
  const eNetMapDifficulty mode = _curMode;
  params->onClickAction = [self, dungeon, mode](eDialogButtonType b) {
    // The lobby may have closed while the dialog was up, so its window is checked before it is
    // used for sending.
    if (b == eDialogButtonType::RightButton && UIManager::IsEnableWindowType(&UIPanel_GuildLobby::StaticType()))
      if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>())
        lobby->SendPkt_OpenInstanceDungeon(dungeon, mode, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_InstanceCreateT> r) {
          // A missing reply counts as a failure and returns below, which is why the reply can be
          // read without a further test once the result is a success.
          const eNetResultType result = r ? r->Result : eNetResultType::FAIL;
          MyDebug::LogNet(runtime::Format("SendPkt_OpenInstanceDungeon Result : {0}", {EnumNameeNetResultType(result)}));
          if (result != eNetResultType::SUCCESS) {
            Utils::OpenErrorMsg(result);
            return;
          }
          cGuildData* guild = guild::OwnGuild();
          if (self && guild) self->UpdateDungeonBtn(guild->DungeonData().index);
          // Sent even if this tab has gone, since other listeners depend on it; here it starts the
          // cell's countdown and locks the toggles.
          if (EventManager* bus = EventManager::inst()) bus->OnGuildDungeonOpenEvent(r->InstanceIdx, r->ExpireTime, r->Difficulty);
        });
    UIManager::CloseWindow<UIPopup_Common>(false);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Checks the waiting time since joining the guild first, then whether the selected dungeon is
// open. The second test reads the blind's active state, so it is as current as the last
// UpdateDungeonBtn call.
void UIEntry_GuildDungeon::OnClickEnter() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_CONTENTS_REUSE_LIMIT_TIME, 0);
  if (!guild::IsElapsedTime(g->JoinTime(), runtime::DateTime::UtcNow(), limit)) {
    Utils::OpenMsg("ERRMSG_GUILD_CONTENTS_USE_TIME");
    return;
  }
  if (_imgDungeonEnterBtnBlind && _imgDungeonEnterBtnBlind->gameObject()->activeSelf()) {
    Utils::OpenMsg("ERRMSG_NOT_OPEN_GUILD_DUNGEON");
    return;
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  // Copied before sending, because the selection may have moved on by the time the entry is
  // confirmed.
  const guild::EnteredGuildDungeon entered{_selectDungeonIdx, _curMode};
  lobby->SendPkt_EnterInstanceDungeon(_selectDungeonIdx, _curMode, [entered] {
    // The record is made only when the lobby calls back, so a request that never gets that far
    // leaves nothing for a later clear to be credited to.
    if (cGuildData* guild = guild::OwnGuild()) guild->DungeonData().isEnter = true;
    guild::EnteredDungeon() = entered;
  });
}

void UIEntry_GuildDungeon::OnDungeonCleared() {
  // Has to run before the selection is reset. Comparing 0 with the old selection shows the blind;
  // with the selection already 0 the two would be equal and the blind would be hidden.
  UpdateDungeonBtn(0);
  _selectDungeonIdx = 0;
}

namespace guild {

// Kept in a static of the function, so the record does not depend on the tab, which may be gone
// while the player is inside the dungeon.
std::optional<EnteredGuildDungeon>& EnteredDungeon() {
  static std::optional<EnteredGuildDungeon> entered;
  return entered;
}

// Does nothing unless an entry was recorded. An end drops the record without credit; a clear uses
// it up and updates the guild model, then the tab if the lobby has one.
void OnGuildInstanceState(eNetInstanceState state) {
  std::optional<EnteredGuildDungeon>& entered = EnteredDungeon();
  if (!entered) return;
  if (state == eNetInstanceState::END) entered.reset();
  if (state != eNetInstanceState::CLEAR) return;
  // Copied before the reset, since the name above refers to the stored record itself. Resetting
  // ahead of the remaining checks means a repeated clear state is not counted twice.
  const EnteredGuildDungeon cleared = *entered;
  entered.reset();
  DataManager* dm = DataManager::inst();
  cGuildData* g = OwnGuild();
  if (!dm || !g) return;
  // Another instance's clear (the guild dungeon's ended unseen) counts nothing.
  if (const int64_t in = dm->InstanceDungeonData().InstanceIndex(); in != 0 && in != cleared.dungeon) return;
  g->DungeonData().isEnter = false;
  g->DungeonData().ClearDungeon();
  g->SetHighClearDungeonMode(cleared.dungeon, cleared.mode);
  // The model has been updated by now, so a clear is kept even when the lobby is not there to show
  // it.
  if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>(); lobby && lobby->_guildDungeonInfo)
    lobby->_guildDungeonInfo->OnDungeonCleared();
}

}  // namespace guild

}  // namespace VORN
