/*
 * Runs the death screen and the low-HP warning. Open on the death screen stores the current map's
 * index, area type and revival flag, then picks a layout from the map's EMERGENCE_TYPE, or the
 * map-move layout when the caller asks for it. The layouts fill the shared buttons and labels, and
 * some start a one-second countdown that ends in a resurrection, a dungeon exit or the guild
 * battle window. The button handlers decide from the stored map values, so Open has to run before
 * them. The low-HP warning is separate: it checks the heroes once a second and closes itself when
 * none is in danger.
 */
#include "ui/screens/death/UIPanel_Emergency.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "ui/screens/guildbattle/UIPanel_Observe.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace emergency_types {
VORN_REGISTER_TYPE(UIPanel_Emergency)
VORN_REGISTER_TYPE(UISystem_Emergency)
}  // namespace emergency_types

namespace {

using TM = TableManager;

void EmergencyShow(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void EmergencyLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
void EmergencyOnClick(Arvelin::UIButton* button, std::function<void()> act) {
  if (!button) return;
  // Old listeners are removed first, so binding a button again does not make one tap act twice.
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(std::move(act));
}
// Gives 0 when the table is not loaded, which makes a countdown built on it start from zero.
int32_t EmergencySystemInt(const char* key) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}
std::string EmergencyMonsterName(int64_t monsterIndex) {
  const auto row = detail::Row(TM::monsterBasicTable(), monsterIndex);
  return row ? TM::GetLocalizeString(row->MONSTER_NAME_STRKEY.str()) : std::string();
}

}  // namespace

namespace emergency {

// Scans the memorial rows of one map and keeps the nearest one whose gadget is of type RESURRECT;
// 0 means none was found. Distances stay squared, so kStatueBound is a squared limit too. From the
// origin, a statue at (3, 4, 0) gives 25 and one at (6, 8, 0) gives 100, so the first wins. On a
// tie the earlier row stays, since only a strictly smaller distance replaces it.
int64_t NearestStatue(int64_t mapIndex, const engine::Vector3& from) {
  int64_t best = 0;
  double bound = kStatueBound;
  detail::ForEachRow(TM::gadgetMemorialTable(), [&](const cGadgetMemorialTable::RecordPtr& row) {
    if (!row || row->MAP_INDEX != mapIndex) return;
    const double dx = double(row->POS_X) - from.x, dy = double(row->POS_Y) - from.y, dz = double(row->POS_Z) - from.z;
    const double d = dx * dx + dy * dy + dz * dz;
    // The gadget's kind is looked up only for a row that would be nearer.
    if (!(d < bound)) return;
    const auto gadget = detail::Row(TM::gadgetBasicTable(), row->GADGET_INDEX);
    if (!gadget || gadget->GADGET_TYPE != eGadgetType::RESURRECT) return;
    bound = d;
    best = row->GADGET_MEMORIAL_INDEX;
  });
  return best;
}

// A dead hero, with hp below 1, is not in danger. The limit itself counts as danger and is rounded
// down: with hpMax 1000 and a threshold of 30 the limit is 300, so 300 is in danger and 301 is
// not; with hpMax 99 the limit is 29.
bool IsInDanger(bool hasCharacter, int64_t hp, int64_t hpMax, int64_t thresholdPercent) {
  if (!hasCharacter || hp < 1) return false;
  // Both come from 32-bit values: the product stays far inside 64 bits.
  return hp <= hpMax * thresholdPercent / 100;
}

// Truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. The result turns negative only a full
// second after the end, which is why countdowns testing for a value below 0 still show a 0 before
// they act.
int64_t SecondsLeft(double end, double now) {
  const double left = end - now;
  // Infinities map to the 32-bit limits and NaN to the lower one, because NaN > 0 is false. The
  // cast below then gets finite values within range.
  if (!std::isfinite(left)) return left > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(std::trunc(std::clamp(left, -2147483648.0, 2147483647.0)));
}

}  // namespace emergency

// ---- The death screen ------------------------------------------------------------------------

void UIPanel_Emergency::DeclareFields(engine::WidgetFields<UIPanel_Emergency>& f) {
  using P = UIPanel_Emergency;
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_btnMain", &P::_btnMain);
  f.Field("_btnMain/_txtMainButton", &P::_txtMainButton);
  f.Field("_btnStatue", &P::_btnStatue);
  f.Field("_btnStatue/_txtStatue", &P::_txtStatue);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnHome/_txtBtnHome", &P::_txtBtnHome);
  f.Field("_timer", &P::_timer);
  f.Field("_penaltyInfo", &P::_penaltyInfo);
  f.Field("_price", &P::_price);
  f.Field("_price/_txtPrice", &P::_txtPrice);
}

// Binds the buttons and ends without suspending. The handlers capture a Ref and test it, so a
// click arriving after the panel is gone does nothing.
engine::Routine UIPanel_Emergency::Start() {
  engine::Ref<UIPanel_Emergency> self(this);
  EmergencyOnClick(_btnMain.Get(), [self] {
    if (self) self->OnMain();
  });
  EmergencyOnClick(_btnStatue.Get(), [self] {
    if (self) self->OnStatue();
  });
  EmergencyOnClick(_btnHome.Get(), [self] {
    if (self) self->OnHome();
  });
  co_return;
}

void UIPanel_Emergency::OnDestroy() {
  StopCountdown();
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_Emergency, Opt<EmergencyTypeData>)
void UIPanel_Emergency::Open(engine::AnyArgs args_) {
  // Read before the base Open, because afterwards a first opening could not be told from a redraw.
  const bool wasShowing = IsShow();
  Arvelin::UIPanel::Open(args_);
  // The quest message may still be in the middle of opening, so it is looked up as the window now
  // opening, not among the open ones.
  if (const engine::TypeInfo* opening = UIManager::CurOpeningWindowType();
      opening && UIManager::IsNamed(opening, "UIPopup_QuestMessage"))
    UIManager::CloseWindow(false, opening, std::nullopt);
  for (const char* name : {"UIPanel_QuestTalkBox", "UIPanel_SavingMode"})
    if (UIManager::HasOpenWindow(name))
      UIManager::CloseWindow(false, UIManager::ResolveWindowType(name, Arvelin::UIPanel::StaticType()), std::nullopt);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Holds for as long as the screen is up; Close sets it back to false.
  dm->IsNotUseSaveMode = true;
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->ClearTargetData();

  // The map is remembered, not looked up at each tap: OnMain compares it with the current one to
  // notice that the player has since moved.
  _curMapIndex = dm->curMapIndex();
  _curMapAreaType = dm->curMapAreaType();
  const auto map = detail::Row(TM::mapBasicTable(), _curMapIndex);
  if (!map) {
    MyDebug::LogError("UIPanel_Emergency : Open : no map record " + std::to_string(_curMapIndex));
    return;
  }
  _isRevivalPossible = map->AFTER_ANNIHILATION_REVIVAL;
  // A second Open while showing just redraws the layout. The arguments are not read, so _type
  // keeps the result of the first opening.
  if (wasShowing) {
    DrawLayout(map->EMERGENCE_TYPE);
    return;
  }
  // Used when no data is passed: with SUCCESS, DungeonTitle skips its result cases and chooses by
  // instance type and boss.
  EmergencyTypeData data{eNetInstanceResult::SUCCESS, false};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(data);
  _type = data.resultType;
  // Has to come before the layout. DrawInstance does not set this button's visibility and relies
  // on this line, while the other layouts set it themselves.
  EmergencyShow(_btnMain.Get(), !data.isMoveMap);
  // A map move overrides the map's EMERGENCE_TYPE.
  if (data.isMoveMap) {
    DrawMapMove();
    return;
  }
  DrawLayout(map->EMERGENCE_TYPE);
  // The city label stands for every layout that shows the home button: a
  // redraw while open keeps what the layout wrote.
  EmergencyLabel(_txtBtnHome.Get(), TM::GetLocalizeString("UI_STRING_RESURRECT_CITY_BUTTON"));
  EmergencyLabel(_txtPrice.Get(), Arvelin::Extensions::ToStringMoney(EmergencySystemInt("TEAM_RESURRECT_FESO")));
}

void UIPanel_Emergency::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  // A countdown left running would still leave the dungeon or resurrect after the screen has
  // closed.
  StopCountdown();
  if (DataManager* dm = DataManager::inst()) dm->IsNotUseSaveMode = false;
}

void UIPanel_Emergency::DrawLayout(eEMERGENCEType type) {
  // Each handled type returns, so any other value reaches the log line and nothing is drawn.
  switch (type) {
    case eEMERGENCEType::NORMAL: DrawField(); return;
    case eEMERGENCEType::INSTANCE: DrawInstance(); return;
    case eEMERGENCEType::RESPAWN: DrawRespawn(); return;
    case eEMERGENCEType::GVG: DrawGuildBattle(); return;
  }
  MyDebug::LogError("UIPanel_Emergency : Open : EMERGENCE_TYPE IS NONE");
}

void UIPanel_Emergency::WriteDeathTime() {
  // The clock is read when the layout is drawn, so a redraw that comes through here writes a new
  // time.
  const runtime::DateTime now = runtime::DateTime::Now();
  EmergencyLabel(_timer.Get(), TM::GetLocalizeString("UI_STRING_BATTLE_POPUP_DEATH_TIME") + " " +
                                   TM::GetLocalizeString("UI_BATTLE_POPUP_DEATH_TIME",
                                                         {now.Month(), now.Day(), now.Hour(), now.Minute()}));
}

std::string UIPanel_Emergency::KillerMessage() const {
  DataManager* dm = DataManager::inst();
  // Mixing a stored name with a temporary makes the conditional yield a temporary copy, whose life
  // the reference extends to the end of the function.
  const std::string& name = dm ? dm->MyPawnKillerData()._name : std::string();
  return name.empty() ? std::string() : TM::GetLocalizeString("UI_DEATH_MESSAGE", {name});
}

// Stores the statue nearest to the party leader in _spawnIdx, where 0 stands for none. It depends
// on _curMapIndex, which Open sets before any layout is drawn. The index is reset first, so that
// one from an earlier death is not sent when there is no leader now.
void UIPanel_Emergency::FindNearestStatue() {
  _spawnIdx = 0;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& own : dm->UserPawnDatas())
    if (own && own->IsLeader()) {
      _spawnIdx = emergency::NearestStatue(_curMapIndex, own->Position());
      return;
    }
}

void UIPanel_Emergency::DrawField() {
  DataManager* dm = DataManager::inst();
  EmergencyShow(_btnMain.Get(), _isRevivalPossible);
  EmergencyLabel(_txtMainButton.Get(), TM::GetLocalizeString("UI_HUD_IMMEDIATE_RESURRECTION"));
  FindNearestStatue();
  EmergencyShow(_btnStatue.Get(), true);
  EmergencyLabel(_txtStatue.Get(), TM::GetLocalizeString("UI_STRING_RESURRECT_GADGETOBJECT_BUTTON"));
  // The button stays visible without a statue; OnStatue reads this same state and shows a message
  // instead of sending a request.
  if (_btnStatue) _btnStatue->SetIsDisabledState(_spawnIdx == 0);
  EmergencyShow(_btnHome.Get(), true);
  EmergencyShow(_penaltyInfo.Get(), true);
  EmergencyShow(_price.Get(), true);
  std::string title = KillerMessage();
  // In a FREE_PK_ALL area the title names the killer only if its pawn can still be found and is a
  // monster. A player, or a pawn that is gone, appears under the unknown-name text, so the title
  // from KillerMessage is replaced.
  if (dm && dm->curPKType() == eNetAreaPkType::FREE_PK_ALL) {
    std::string killer;
    std::shared_ptr<cBasePawnData> pawn;
    if (dm->TryGetPawnData(dm->MyPawnKillerData()._pawnId, pawn))
      if (const auto* monster = dynamic_cast<const cMonsterPawnData*>(pawn.get()); monster && monster->monsterBasicTableRecord())
        killer = TM::GetLocalizeString(monster->monsterBasicTableRecord()->MONSTER_NAME_STRKEY.str());
    if (killer.empty()) killer = TM::GetLocalizeString("ZONE_LIMIT_UNKNOWN_NAME");
    title = TM::GetLocalizeString("UI_DEATH_MESSAGE", {killer});
  }
  EmergencyLabel(_txtTitle.Get(), std::move(title));
  WriteDeathTime();
}

// Picks the title from the instance result first, then from the instance type, then from the boss.
// DEAD_MONSTER, DEAD_ALL and TIME_OVER return at once; another result in a QUEST or HIDDEN
// instance names the failed quest. What remains names the boss if its pawn is known, and otherwise
// falls back to KillerMessage, which may be empty.
std::string UIPanel_Emergency::DungeonTitle() const {
  DataManager* dm = DataManager::inst();
  const std::string killer = dm ? dm->MyPawnKillerData()._name : std::string();
  const auto& record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
  switch (_type) {
    case eNetInstanceResult::DEAD_MONSTER:
      // An index of 1 or more names a monster whose death fails the instance, so the message is
      // about that monster and not about the killer.
      if (record && record->FailKill_MonsterIndex() >= 1)
        return TM::GetLocalizeString("UI_MATE_DEATH_MESSAGE", {EmergencyMonsterName(record->FailKill_MonsterIndex())});
      return TM::GetLocalizeString("UI_DEATH_MESSAGE", {killer});
    case eNetInstanceResult::DEAD_ALL: return TM::GetLocalizeString("UI_DUNGEON_ELIMINATE_MESSAGE", {killer});
    case eNetInstanceResult::TIME_OVER: return TM::GetLocalizeString("UI_DUNGEON_TIME_OVER_MESSAGE");
    default: break;
  }
  if (record && (record->INSTANCE_TYPE == eInstanceType::QUEST || record->INSTANCE_TYPE == eInstanceType::HIDDEN)) {
    if (const auto quest = detail::Row(TM::questBasicTable(), record->CHECK_QUEST_INDEX))
      return TM::GetLocalizeString("UI_HIDDEN_DUNGEON_FAIL_MESSAGE", {TM::GetLocalizeString(quest->QUEST_TITLE.str())});
    return TM::GetLocalizeString("UI_DUNGEON_ELIMINATE_MESSAGE", {killer});
  }
  if (dm)
    if (const auto* boss = dm->MonsterPawnDatas().Find(dm->InstanceDungeonData().BossPawnId); boss && *boss)
      if ((*boss)->monsterBasicTableRecord())
        return TM::GetLocalizeString("UI_DEATH_MESSAGE",
                                     {TM::GetLocalizeString((*boss)->monsterBasicTableRecord()->MONSTER_NAME_STRKEY.str())});
  return KillerMessage();
}

void UIPanel_Emergency::DrawInstance() {
  // The main button serves as the exit here, though OnMain resurrects instead if the map allows
  // revival.
  EmergencyLabel(_txtMainButton.Get(), TM::GetLocalizeString("UI_DUNGEON_EXIT_BUTTON"));
  EmergencyShow(_btnStatue.Get(), false);
  EmergencyShow(_btnHome.Get(), false);
  EmergencyShow(_penaltyInfo.Get(), false);
  EmergencyShow(_price.Get(), false);
  EmergencyLabel(_txtTitle.Get(), DungeonTitle());
  WriteDeathTime();
  DataManager* dm = DataManager::inst();
  const auto& record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
  // Other instance types stop here: they keep the death time on the timer label and do not leave
  // by themselves.
  if (!record || (record->INSTANCE_TYPE != eInstanceType::QUEST && record->INSTANCE_TYPE != eInstanceType::HIDDEN)) return;
  // The end is stored as a point in time, so late ticks do not stretch the wait. With a value of
  // 10 the label starts at 10, and the exit comes on the first tick at least 11 seconds after
  // drawing.
  _exitTime = engine::Time::timeAsDouble() + EmergencySystemInt("DUNGEON_PARTYDUNGEON_ELIMINATE_EXIT_TIME");
  EmergencyLabel(_timer.Get(), TM::GetLocalizeString("UI_DUNGEON_RESULT_OUT_TIME",
                                                     {emergency::SecondsLeft(_exitTime, engine::Time::timeAsDouble())}));
  EmergencyShow(_timer.Get(), true);
  StartCountdown([](UIPanel_Emergency& w) {
    const int64_t left = emergency::SecondsLeft(w._exitTime, engine::Time::timeAsDouble());
    if (left < 0) {
      // Stopped before the request goes out; otherwise each further tick would send another one
      // while the reply is pending.
      w.StopCountdown();
      w.LeaveDungeon();
      return;
    }
    EmergencyLabel(w._timer.Get(), TM::GetLocalizeString("UI_HIDDEN_DUNGEON_FAIL", {left}));
  });
}

void UIPanel_Emergency::DrawRespawn() {
  EmergencyShow(_btnMain.Get(), false);
  EmergencyShow(_btnStatue.Get(), false);
  // The statue button is hidden, but the countdown needs the index for its resurrection at the
  // end.
  FindNearestStatue();
  EmergencyShow(_btnHome.Get(), true);
  EmergencyLabel(_txtBtnHome.Get(), TM::GetLocalizeString("UI_DUNGEON_EXIT_BUTTON"));
  EmergencyShow(_penaltyInfo.Get(), false);
  EmergencyShow(_price.Get(), false);
  EmergencyLabel(_txtTitle.Get(), KillerMessage());
  // The value is in milliseconds, and the integer division drops the fraction: 5900 becomes 5
  // seconds.
  const int64_t ms = GuildConst::NumberOr(eGuildConst::GUILD_DUNGEON_RESURRECT_TIME, 0);
  _exitTime = engine::Time::timeAsDouble() + static_cast<double>(ms / 1000);
  EmergencyLabel(_timer.Get(), TM::GetLocalizeString("UI_RESURRECT_REMAIN_TIME",
                                                     {emergency::SecondsLeft(_exitTime, engine::Time::timeAsDouble())}));
  EmergencyShow(_timer.Get(), true);
  StartCountdown([](UIPanel_Emergency& w) {
    const int64_t left = emergency::SecondsLeft(w._exitTime, engine::Time::timeAsDouble());
    if (left >= 0) {
      EmergencyLabel(w._timer.Get(), TM::GetLocalizeString("UI_RESURRECT_REMAIN_TIME", {left}));
      return;
    }
    // The automatic resurrection is tried once. If it is refused the screen stays, and the home
    // button remains as the way out.
    w.StopCountdown();
    w.Resurrect(eNetResurrectType::MEMORIAL, w._spawnIdx);
  });
}

void UIPanel_Emergency::DrawGuildBattle() {
  EmergencyShow(_btnMain.Get(), false);
  EmergencyShow(_btnStatue.Get(), false);
  EmergencyLabel(_txtStatue.Get(), "");
  EmergencyShow(_btnHome.Get(), false);
  EmergencyLabel(_txtBtnHome.Get(), "");
  EmergencyShow(_penaltyInfo.Get(), false);
  EmergencyShow(_price.Get(), false);
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> killer;
  if (dm && dm->TryGetPawnData(dm->MyPawnKillerData()._pawnId, killer))
    EmergencyLabel(_txtTitle.Get(), TM::GetLocalizeString("UI_DEATH_MESSAGE", {dm->MyPawnKillerData()._name}));
  // Counts ticks instead of comparing with a clock. It is shared because the lambda cannot change
  // a plain captured copy. Starting from 5, the label shows 5, the ticks bring it down to 0, and
  // the sixth tick leaves the screen.
  auto left = std::make_shared<int64_t>(EmergencySystemInt("GUILDBATTLE_DEAD_AFTER_TIME"));
  EmergencyLabel(_timer.Get(), TM::GetLocalizeString("UI_GUILDBATTLE_DEAD_INFO", {*left}));
  EmergencyShow(_timer.Get(), true);
  StartCountdown([left](UIPanel_Emergency& w) {
    --*left;
    if (*left >= 0) {
      EmergencyLabel(w._timer.Get(), TM::GetLocalizeString("UI_GUILDBATTLE_DEAD_INFO", {*left}));
      return;
    }
    w.StopCountdown();
    if (DataManager* data = DataManager::inst()) data->UserAutoHunting().SetValue(false);
    UIManager::CloseWindow<UIPanel_Emergency>(false);
    // The open type travels as int32_t, so the receiving window has to read it as that type and
    // not as the enum.
    UIManager::OpenWindow<UIPanel_GuildBattleReady>(
        engine::AnyList{engine::Any(static_cast<int32_t>(UIPanel_GuildBattleReady::eOpenType::PLAY_GUILDBATTLE))});
  });
}

// Offers the statue and the city without the price, the penalty or an immediate revival.
void UIPanel_Emergency::DrawMapMove() {
  EmergencyShow(_btnMain.Get(), false);
  FindNearestStatue();
  EmergencyShow(_btnStatue.Get(), true);
  EmergencyLabel(_txtStatue.Get(), TM::GetLocalizeString("UI_STRING_RESURRECT_GADGETOBJECT_BUTTON"));
  if (_btnStatue) _btnStatue->SetIsDisabledState(_spawnIdx == 0);
  EmergencyShow(_btnHome.Get(), true);
  // Written here because Open returns straight after this layout, before it sets the city label
  // itself.
  EmergencyLabel(_txtBtnHome.Get(), TM::GetLocalizeString("UI_STRING_RESURRECT_CITY_BUTTON"));
  EmergencyShow(_penaltyInfo.Get(), false);
  EmergencyShow(_price.Get(), false);
  EmergencyLabel(_txtTitle.Get(), KillerMessage());
  WriteDeathTime();
  // Shown explicitly because this label is shared with the countdown layouts.
  EmergencyShow(_timer.Get(), true);
}

// Runs tick once a second, with at most one countdown per panel: the previous one is stopped
// first. The first tick comes after a second, so callers write the starting label themselves. The
// subscription is tied to this panel, and the Ref is tested before tick gets the panel by
// reference.
void UIPanel_Emergency::StartCountdown(std::function<void(UIPanel_Emergency&)> tick) {
  StopCountdown();
  engine::Ref<UIPanel_Emergency> self(this);
  _disposable = rx::AddTo(rx::Interval(1.0f).Subscribe([self, tick = std::move(tick)](int64_t) {
    if (self) tick(*self.Get());
  }), this);
}

// Also runs when no countdown was started, as on the first StartCountdown or when a layout without
// one closes.
void UIPanel_Emergency::StopCountdown() { _disposable.Dispose(); }

// False without an instance record, in which case OnMain leaves the dungeon instead of
// resurrecting at a statue.
bool UIPanel_Emergency::IsGuildDungeon() const {
  DataManager* dm = DataManager::inst();
  const auto& record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
  return record && record->INSTANCE_TYPE == eInstanceType::GUILD_DUNGEON;
}

// True when a mate pawn has the table index of the team's nexus and the current zone also holds
// that pawn. Being in the data alone is not enough, since OnStatue opens the observe window on
// this answer.
bool UIPanel_Emergency::IsOwnMainBuildingOnMap() const {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  const auto* team = dm->GuildBattleData().MyTeamInfo();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!team || !zone) return false;
  for (const auto& [id, mate] : dm->MatePawnDatas())
    if (mate && mate->GetTableIndex() == team->NexusTableIdx() && zone->FindPawn(id)) return true;
  return false;
}

// Sends the request and closes the screen when the server accepts it. Callers pass 0 as the statue
// for the INSTANT and CITY kinds. The reply captures nothing and closes the window by type, so it
// does not depend on this panel still existing.
void UIPanel_Emergency::Resurrect(eNetResurrectType kind, int64_t statue) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  dm->SendPkt_Resurrect(kind, statue, [](bool ok) {
    // A refusal was shown by the client state; the screen stays.
    if (!ok) return;
    if (DataManager* data = DataManager::inst()) data->UserAutoHunting().SetValue(false);
    UIManager::CloseWindow<UIPanel_Emergency>(false);
  });
}

// Shared by the main button, the home button and the dungeon countdown. The main button is hidden
// while the reply is pending, so it cannot send a second request, and a refusal brings it back.
void UIPanel_Emergency::LeaveDungeon() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  EmergencyShow(_btnMain.Get(), false);
  engine::Ref<UIPanel_Emergency> self(this);
  dm->SendPK_InstanceLeave([self](eNetResultType result) {
    if (result != eNetResultType::SUCCESS) {
      if (self) EmergencyShow(self->_btnMain.Get(), true);
      return;
    }
    // From here on self is not used, so the END event goes out even if the panel was destroyed
    // while waiting.
    if (DataManager* data = DataManager::inst()) data->UserAutoHunting().SetValue(false);
    if (EventManager* bus = EventManager::inst()) bus->OnInstanceChangeStateEvent(eNetInstanceState::END, false);
    UIManager::CloseWindow<UIPanel_Emergency>(false);
  });
}

void UIPanel_Emergency::OnMain() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // In a PVE instance a map that allows revival comes first. Without it, a guild dungeon
  // resurrects at the statue found by the layout, and any other instance is left.
  if (_curMapAreaType == eNetAreaType::INSTANCE_PVE) {
    if (_isRevivalPossible) Resurrect(eNetResurrectType::INSTANT, 0);
    else if (!IsGuildDungeon()) LeaveDungeon();
    else Resurrect(eNetResurrectType::MEMORIAL, _spawnIdx);
    return;
  }
  // The player is already on another map, so there is nothing to resurrect from here: the screen
  // just closes.
  if (dm->curMapIndex() != _curMapIndex) {
    dm->UserAutoHunting().SetValue(false);
    UIManager::CloseWindow<UIPanel_Emergency>(false);
    return;
  }
  if (_isRevivalPossible) Resurrect(eNetResurrectType::INSTANT, 0);
}

// In a guild battle this button means watching: it opens the observe window while the own main
// building stands on the map, and otherwise shows a waiting message. Elsewhere it resurrects at
// the statue in _spawnIdx.
void UIPanel_Emergency::OnStatue() {
  if (_curMapAreaType == eNetAreaType::INSTANCE_GVG) {
    if (IsOwnMainBuildingOnMap())
      UIManager::OpenWindow<UIPanel_Observe>(engine::AnyList{engine::Any(UIPanel_Observe::ObserveType::Observe_GVG)});
    else
      Utils::OpenMsg("MSG_GUILDBATTLE_DEAD_WATCH_WAITING");
    return;
  }
  if (_curMapAreaType == eNetAreaType::INSTANCE_PVE && !_isRevivalPossible) return;
  // Keeps a request with statue index 0 from being sent.
  if (_btnStatue && _btnStatue->IsDisabledState()) {
    Utils::OpenMsg("UI_MSG_MEMORIAL_NOT_FOUND");
    return;
  }
  Resurrect(eNetResurrectType::MEMORIAL, _spawnIdx);
}

// The meaning follows the area type: a guild battle asks through its own leave popup, a PVE
// instance is left, and elsewhere the player resurrects in the city.
void UIPanel_Emergency::OnHome() {
  if (_curMapAreaType == eNetAreaType::INSTANCE_GVG) {
    if (DataManager* dm = DataManager::inst()) dm->GuildBattleData().OpenPopupLeaveGuildBattle();
    return;
  }
  if (_curMapAreaType == eNetAreaType::INSTANCE_PVE) {
    LeaveDungeon();
    return;
  }
  Resurrect(eNetResurrectType::CITY, 0);
}

// ---- The low-HP warning ----------------------------------------------------------------------

void UISystem_Emergency::DeclareFields(engine::WidgetFields<UISystem_Emergency>& f) {
  f.Field("_effect", &UISystem_Emergency::_effect);
}

VORN_OPEN_SHAPE(UISystem_Emergency, Args<>)
void UISystem_Emergency::Open(engine::AnyArgs args_) {
  UISystem::Open(std::move(args_));
  // Opening again while open replaces the old check, so two do not run side by side.
  _check.Dispose();
  engine::Ref<UISystem_Emergency> self(this);
  _check = rx::AddTo(rx::Interval(1.0f).Subscribe([self](int64_t) {
    if (self) self->Check();
  }), this);
}

void UISystem_Emergency::Close(engine::AnyArgs args_) {
  _check.Dispose();
  UISystem::Close(std::move(args_));
}

void UISystem_Emergency::OnDestroy() {
  _check.Dispose();
  UISystem::OnDestroy();
}

// Keeps the warning open as long as one hero is in danger and closes it otherwise, also when there
// are no heroes at all. It does not open the window.
void UISystem_Emergency::Check() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Read at each check, so moving the slider takes effect within a second. The value is the
  // percentage that IsInDanger compares against.
  const int64_t threshold =
      dm->OptionData().GetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER);
  for (const auto& hero : dm->UserPawnDatas())
    if (hero && emergency::IsInDanger(!hero->IsCharacterEmpty(), hero->Hp(), hero->HpMax(), threshold)) return;
  UIManager::CloseWindow<UISystem_Emergency>(false);
}

// Both windows get their default layout from the same grid helper instead of fixed positions.
void RegisterEmergencyTemplates() {
  RegisterWindowTemplate<UIPanel_Emergency>([](engine::TemplateContext&, UIPanel_Emergency& w) {
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UISystem_Emergency>([](engine::TemplateContext&, UISystem_Emergency& w) {
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
