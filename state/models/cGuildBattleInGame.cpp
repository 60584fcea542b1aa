// A running guild battle: the teams filled from the battle push, the decks,
// the map pings, the countdown, the kill line, the notices and which battle
// buildings may be attacked.
#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/math/Color.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/InstanceRecords_generated.h"
#include "messages/common/Records_records.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/ModelTables.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace C2S = NetPacket::C2S;
using runtime::DateTime;
using runtime::TimeSpan;
using statedetail::Bus;
using InGame = cGuildBattleData::cInGameInfo;
using Team = cGuildBattleData::cTeamInfo;
using NoticeType = cGuildBattleData::GuildBattleNoticeType;

namespace {

constexpr const char* kInGameLogColor = "#FF00FFFF";
// The one list of decks that get an entry in the deck map. A deck added to the battle has to be
// added here too, or a push that names it is only logged.
constexpr eNetDeckContentType kGuildBattleDecks[] = {
    eNetDeckContentType::GUILD_BATTLE_1, eNetDeckContentType::GUILD_BATTLE_2, eNetDeckContentType::GUILD_BATTLE_3};

// Gives 0 when the table is not loaded or the key is not found. A ping then starts no cool-down,
// and the waiting countdown runs to the battle's end.
int32_t InGameSystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

// May give null for an index without a row, so callers have to test the result.
std::shared_ptr<tbl::cMonsterBasicTable_Record> MonsterRow(int64_t index) {
  return models::Row(TableManager::monsterBasicTable(), index);
}

// Whole seconds from now to `endTicks`, cut toward zero, held in 32 bits.
// Both instants lie in the calendar's range, so the difference fits.
int32_t SecondsLeft(int64_t endTicks) {
  // The division drops the fraction on both sides of zero: 1.9 seconds left gives 1, and half a
  // second past the end gives 0, not -1.
  const int64_t s = (endTicks - DateTime::UtcNow().Ticks()) / TimeSpan::TicksPerSecond;
  // An end date that was never set lies so far back that a plain cast to 32 bits could wrap to a
  // positive number. Clamped, it stays negative and StartTimer makes no timer.
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// "mm:ss", minutes with at least two digits, into the caller's text.
void WriteClock(std::string& out, int32_t seconds) {
  // The largest input gives 35791394 minutes, so the text has at most 8 + 1 + 2 = 11 characters
  // and fits. The input must not be negative, since the digits below are made by adding to '0';
  // TickCountdown cuts it to 0 first.
  char buf[16];
  const int32_t minutes = seconds / 60;
  const int32_t rest = seconds % 60;
  char* p = buf;
  // 125 seconds gives 2 minutes and 5 seconds, written as 02:05. From 10 minutes up no zero is put
  // in front, and 6005 seconds becomes 100:05.
  if (minutes < 10) *p++ = '0';
  p = std::to_chars(p, buf + sizeof buf, minutes).ptr;
  *p++ = ':';
  *p++ = static_cast<char>('0' + rest / 10);
  *p++ = static_cast<char>('0' + rest % 10);
  // Assigning into the caller's string reuses its buffer, so the ten ticks a second need no new
  // memory.
  out.assign(buf, p);
}

}  // namespace

// --- Lifecycle -------------------------------------------------------------------------

InGame::cInGameInfo(cGuildBattleData* owner) : _owner(owner), _TeamA(owner), _TeamB(owner) {
  _TeamA.Clear();
  _TeamB.Clear();
  // Room for the longest clock text, 11 characters.
  _timerText.reserve(15);
}

// The callbacks hold a plain `this`, so all three timers must be stopped before the members go
// away.
InGame::~cInGameInfo() {
  _PingCoolTimeTimer.Dispose();
  _GuildBattleTimer.Dispose();
  _GuildBattleStartMsg.Dispose();
}

// The rewards are the one thing this drops beyond ClearGameResourceData, which leaves them
// readable after the battle's other data is gone.
void InGame::Clear() {
  _Reward.clear();
  ClearGameResourceData();
}

// The deck in use, the last battle time and the game object keep their values here. The timers are
// stopped as well, so no tick can write into the emptied state afterwards.
void InGame::ClearGameResourceData() {
  MyDebug::Log("GuildBattle Start ClearResourceData", kInGameLogColor);
  _UserMapKey = _TargetMapKey = 0;
  _GuildBattleDeckUseState.Clear();
  _TeamA.Clear();
  _TeamB.Clear();
  _TeamSlotChangeCoolTime = 0;
  _PingCoolTimeTimer.Dispose();
  _PingCoolTimeTimer = {};
  _PingInfo.Clear();
  _PingCoolTimeInfo.Clear();
  _GuildBattleTimer.Dispose();
  _GuildBattleTimer = {};
  _GuildBattleStartMsg.Dispose();
  _GuildBattleStartMsg = {};
  MyDebug::Log("GuildBattle Complete ClearResourceData", kInGameLogColor);
}

// Tying the timer to the game object ends it together with that object. Without one the timer
// comes back unchanged, and only the stored handle can stop it, so the caller must keep the
// result.
rx::Disposable InGame::Tie(rx::Disposable timer) const { return _go ? rx::AddTo(std::move(timer), _go) : timer; }

// --- Look-ups --------------------------------------------------------------------------

Team* InGame::FindTeamInfo(uint64_t guildUid) {
  // A team that is not filled has guild uid 0, so a search for 0 would find it. AddMember guards
  // against that before it calls this.
  if (_TeamA.GuildUid() == guildUid) return &_TeamA;
  if (_TeamB.GuildUid() == guildUid) return &_TeamB;
  return nullptr;
}

// For pushes that name a family but not its guild. It looks at the member records, so a family
// that has left the map is still found.
Team* InGame::FindTeamInfoByFamilyUid(uint64_t familyUid) {
  if (_TeamA.HasMember(familyUid)) return &_TeamA;
  if (_TeamB.HasMember(familyUid)) return &_TeamB;
  return nullptr;
}

Team* InGame::FindTeam(eNetInfluenceType type) {
  if (type == eNetInfluenceType::TEAM_A) return &_TeamA;
  if (type == eNetInfluenceType::TEAM_B) return &_TeamB;
  return nullptr;
}

cGuildBattleData::MemberPtr InGame::FindMember(uint64_t familyUid, bool onlyOnMap) const {
  cGuildBattleData::MemberPtr member;
  if (_TeamA.TryGetMember(familyUid, onlyOnMap, member)) return member;
  _TeamB.TryGetMember(familyUid, onlyOnMap, member);
  return member;
}

// The side is known only for a nexus whose pawn has appeared. Any id that matches neither team
// gives NONE.
eNetInfluenceType InGame::FindTeamTypeNyNexusPawnID(int32_t pawnId) const {
  if (_TeamA.NexusPawnID() == pawnId) return _TeamA.TeamType();
  if (_TeamB.NexusPawnID() == pawnId) return _TeamB.TeamType();
  return eNetInfluenceType::NONE;
}

// An index without a table row counts as no tower.
bool InGame::CheckTower(int64_t monsterTableIdx) {
  const auto r = MonsterRow(monsterTableIdx);
  return r && CheckTower(r->UNIT_TYPE);
}

bool InGame::CheckTower(eNetMonsterUnitType unitType) {
  return unitType == eNetMonsterUnitType::TOWER || unitType == eNetMonsterUnitType::HOME_TURRET;
}

// Covers the buildings that belong to a side: nexus, towers and guardian. The guardian is let in
// on request only, matching CheckGuildBattleAttackAbleMatePawn, which never lets it be attacked.
bool InGame::CheckGuildBattleMatePawn(eNetMonsterUnitType unitType, bool includeUnattackable) {
  if (unitType == eNetMonsterUnitType::GUARDIAN) return includeUnattackable;
  return unitType == eNetMonsterUnitType::HOME || CheckTower(unitType);
}

// --- Towers ----------------------------------------------------------------------------

void InGame::AddTotalTowerList(eNetInfluenceType influence, eNetMonsterUnitType unitType, int64_t tableIdx) {
  if (auto* team = FindTeam(influence))
    team->AddTotalTowerList(tableIdx, unitType);
  else
    MyDebug::LogError("AddTotalTowerList_GuildBattle TeamInfo Is Null ");
}

void InGame::SetDestroyedTower(const tbl::cMonsterBasicTable_Record& monster) {
  // The side comes from the monster's own table row, so the destroyed push does not need to carry
  // a team.
  if (auto* team = FindTeam(monster.INFLUENCE_TYPE))
    team->SetDestroyedTower(monster.MONSTER_INDEX, monster.UNIT_TYPE);
  else
    MyDebug::LogError("SetDestroyedTower_GuildBattle TeamInfo Is Null ");
}

// --- Decks -----------------------------------------------------------------------------

bool InGame::IsAllUseDeck() const {
  // With no entries there is nothing to object to and the answer is true. IsReadyDeckState tells
  // whether a deck list has arrived.
  for (const auto& [deck, state] : _GuildBattleDeckUseState)
    if (state != DeckState::NOT_USEABLE) return false;
  return true;
}

bool InGame::TryGetGuildBattleDeckState(eNetDeckContentType deck, DeckState& state) const {
  const auto* found = _GuildBattleDeckUseState.Find(deck);
  state = found ? *found : DeckState::NONE;
  return found != nullptr;
}

void InGame::ReadyGuildBattleDeckState() {
  // Emptied first so that adding the three decks cannot meet an existing key.
  _GuildBattleDeckUseState.Clear();
  for (const auto deck : kGuildBattleDecks) _GuildBattleDeckUseState.Add(deck, DeckState::USEABLE);
}

// Unlike ReadyGuildBattleDeckState this adds no entries, so an empty map stays empty.
void InGame::ResetDeckState() {
  for (auto&& [deck, state] : _GuildBattleDeckUseState) state = DeckState::USEABLE;
}

void InGame::AllDeadDeckCharacter() {
  if (!_owner || !_owner->IsUpdateGvgData()) return;
  // The deck must be marked before the current deck is set to NONE, which is the key used here. A
  // second call finds no entry for NONE and changes nothing.
  if (auto* state = _GuildBattleDeckUseState.Find(_CurUsingDeckType)) *state = DeckState::NOT_USEABLE;
  _CurUsingDeckType = eNetDeckContentType::NONE;
}

void InGame::NtfyGuildBattleUsedDeckList(const C2S::sNetRecv_NtfyGuildBattleUsedDeckListT& pkt) {
  // Starts again from all decks useable. Marks set locally by AllDeadDeckCharacter are thrown
  // away, and a deck that the push leaves out counts as useable.
  ReadyGuildBattleDeckState();
  const auto& list = pkt.List.Items();
  // Starting at the smallest value lets the first count win whatever it is.
  int32_t max = std::numeric_limits<int32_t>::min();
  bool any = false;
  for (const auto& e : list) {
    if (!e) continue;
    max = std::max(max, e->UsedCount);
    any = true;
  }
  // An empty list, or one of null entries alone, leaves all three decks useable.
  if (!any) return;
  // A deck is spent when its count has reached the highest in the list. Counts of 2, 1 and 1 give
  // a maximum of 2, so the first deck is spent and the other two are free; with 2, 2 and 2 all are
  // spent and IsAllUseDeck turns true.
  for (const auto& e : list) {
    if (!e) continue;
    if (auto* state = _GuildBattleDeckUseState.Find(e->DeckType))
      *state = e->UsedCount < max ? DeckState::USEABLE : DeckState::NOT_USEABLE;
    else
      MyDebug::Log(runtime::Format("GuildBattle UsedDeckList : not a battle deck {0}", {static_cast<int32_t>(e->DeckType)}),
                   kInGameLogColor);
  }
}

// --- Pings -----------------------------------------------------------------------------

int32_t InGame::FindPingCoolTime(int32_t slot) {
  if (slot < 0 || slot >= PingCount) return 0;
  if (const auto* left = _PingCoolTimeInfo.Find(slot)) return *left;
  // A look-up adds the missing slot with 0, which is why this method is not const.
  _PingCoolTimeInfo.Add(slot, 0);
  return 0;
}

void InGame::NtfyGuildBattlePing(const C2S::sNetRecv_NtfyGuildBattlePingT& pkt) {
  const int32_t slot = pkt.Idx;
  // The slot comes from the server and is used as a key and an event argument, so it is tested
  // before anything is stored.
  if (slot < 0 || slot >= PingCount) {
    MyDebug::LogErrorFormat("GuildBattle Ping : no slot {0}", {slot});
    return;
  }
  if (!_PingCoolTimeInfo.ContainsKey(slot)) _PingCoolTimeInfo.Add(slot, 0);
  // A push without a position counts as the zero vector, which is the sign for taking the ping
  // away.
  const engine::Vector3 pos = pkt.Pos ? Extensions::ToVector3(*pkt.Pos) : engine::Vector3{};
  // Stored for a removal too, so that the old position does not stay behind.
  _PingInfo.Set(slot, pos);
  // A removal starts no cool-down; it is raised all the same, so that an
  // open map takes the marker off.
  if (pos.sqrMagnitude() >= 9.9999994e-11f) _PingCoolTimeInfo.Set(slot, InGameSystemInt("GUILDBATTLE_PING_AGAIN_TIME"));
  if (auto* bus = Bus()) bus->OnGvGBattlePingEvent(slot, pos);
}

// --- Countdown -------------------------------------------------------------------------

bool InGame::TickCountdown(DateTime end, bool initial) {
  int32_t left = SecondsLeft(end.Ticks());
  // Because the seconds are cut toward zero, the countdown still runs at 0 and stops a full second
  // after the end. The last text is therefore 00:00.
  const bool running = left >= 0;
  if (!running) left = 0;
  _CurBattleTime = left;
  WriteClock(_timerText, left);
  if (auto* bus = Bus()) bus->OnGvgUpdateTimerEvent(_timerText, initial);
  return running;
}

// Safe to repeat for a new state: the old countdown is replaced. States other than the three
// handled here return early and leave a running countdown alone.
void InGame::StartTimer(eNetInstanceState state) {
  if (!_owner) return;
  const DateTime now = DateTime::UtcNow();
  int64_t endTicks = _owner->CurBattleEndDate().Ticks();
  if (state == eNetInstanceState::WAIT) {
    // While waiting, the clock runs to the start of the fighting and not to the battle's end. With
    // 1800 seconds to the end and a table value of 1500, the new end is 300 seconds from now and
    // the text starts at 05:00.
    const int64_t whole = SecondsLeft(endTicks);
    endTicks = now.Ticks() + (whole - InGameSystemInt("GUILDBATTLE_BATTLE_STATE_02_VALUE")) * TimeSpan::TicksPerSecond;
  } else if (state != eNetInstanceState::START && state != eNetInstanceState::START_BOSS) {
    return;
  }
  // Done before the time is tested, so an old ticker stops even when the new end has already
  // passed. Two live tickers would write the same text in turn.
  _GuildBattleTimer.Dispose();
  _GuildBattleTimer = {};
  const int32_t left = SecondsLeft(endTicks);
  if (left < 0) {
    _CurBattleTime = 0;
    return;
  }
  // The waiting branch computes its ticks freely, so they are brought back into the calendar's
  // range before a date is made of them.
  const DateTime end(std::clamp(endTicks, DateTime::MinValue().Ticks(), DateTime::MaxValue().Ticks()));
  // The first text goes out at once, marked as initial; the ticker's later ones are not.
  TickCountdown(end, true);
  // Each tick measures against the fixed end date instead of counting down, so late or skipped
  // frames add no error. Unscaled time keeps it going while the game's time scale is 0.
  _GuildBattleTimer = Tie(rx::MainThreadScheduler::Instance().SchedulePeriodic(0.1f, rx::TimeKind::Unscaled, [this, end] {
    if (!TickCountdown(end, false)) {
      _GuildBattleTimer.Dispose();
      _GuildBattleTimer = {};
    }
  }));
}

void InGame::ShowGuildBattleStartMsg() {
  Utils::OpenMsg(false, "UI_GUILDBATTLE_INGAME_BATTLE_START");
  // A second call within the two seconds drops the waiting message, so the tower notice comes
  // once, counted from the latest call.
  _GuildBattleStartMsg.Dispose();
  _GuildBattleStartMsg = {};
  if (!_go) return;
  _GuildBattleStartMsg = Tie(rx::MainThreadScheduler::Instance().Schedule(2.0f, rx::TimeKind::Unscaled, [this] {
    Utils::CloseMsg();
    // The tower count is read when the delay is over, not when it is scheduled, and it is team A's
    // count.
    Utils::OpenMsg("MSG_GUILDBATTLE_BATTLESTART_NOTICE", {_TeamA.TotalSubTowerCnt()});
    _GuildBattleStartMsg.Dispose();
    _GuildBattleStartMsg = {};
  }));
}

// --- Battle pushes ---------------------------------------------------------------------

void InGame::NtfyGuildBattleInfo(const C2S::sNetRecv_NtfyGuildBattleInfoT& pkt,
                                 const tbl::cInstanceBasicTable_Record* instance) {
  // Needs the battle's end date, which the model's own handler stores just before it calls this.
  StartTimer(ModelServices::World().ZoneInstanceState());

  // The instance row names the two nexus monsters in either order, so the side is read from each
  // monster's row. If a row is missing, or the two do not form one A and one B, both indexes stay
  // 0.
  int64_t nexusA = 0, nexusB = 0;
  if (instance) {
    const auto first = MonsterRow(instance->FAIL_VALUE_01_01);
    const auto second = MonsterRow(instance->FAIL_VALUE_01_02);
    if (first && second) {
      if (first->INFLUENCE_TYPE == eNetInfluenceType::TEAM_B && second->INFLUENCE_TYPE == eNetInfluenceType::TEAM_A) {
        nexusA = instance->FAIL_VALUE_01_02;
        nexusB = instance->FAIL_VALUE_01_01;
      } else if (first->INFLUENCE_TYPE == eNetInfluenceType::TEAM_A &&
                 second->INFLUENCE_TYPE == eNetInfluenceType::TEAM_B) {
        nexusA = instance->FAIL_VALUE_01_01;
        nexusB = instance->FAIL_VALUE_01_02;
      }
    }
  }

  // Gathered once and given to both teams, so they are filled from the same set of pawns. The own
  // pawns are not among these.
  std::vector<cGuildBattleData::PawnRef> others;
  auto* dm = DataManager::inst();
  if (dm)
    for (const auto& [id, pawn] : dm->OtherPawnDatas())
      if (pawn) others.push_back(pawn);

  // Lets a side missing from the push go through Set like any other, so that nothing from an
  // earlier battle is passed in for it.
  static const NetPacket::sNetGuildBattleTeamInfoT kNoTeam;
  _TeamA.Set(pkt.ATeamInfo ? *pkt.ATeamInfo : kNoTeam, nexusA, others, eNetInfluenceType::TEAM_A);
  _TeamB.Set(pkt.BTeamInfo ? *pkt.BTeamInfo : kNoTeam, nexusB, others, eNetInfluenceType::TEAM_B);

  // False as well when the own guild is in neither team or the data manager is missing; the own
  // side then gets map key 1.
  const bool ownIsA = dm && pkt.ATeamInfo && pkt.ATeamInfo->GuildUid == dm->GuildData().Uid();
  _UserMapKey = ownIsA ? 2 : 1;
  _TargetMapKey = ownIsA ? 1 : 2;

  // A repeated info push would otherwise leave two tickers, each taking a second off, and the
  // cool-downs would run at double speed.
  _PingCoolTimeTimer.Dispose();
  // One free-running ticker serves all slots, so the first step after a ping can come early: a
  // cool-down of 5 ends after between 4 and 5 seconds.
  _PingCoolTimeTimer = Tie(rx::MainThreadScheduler::Instance().SchedulePeriodic(1.0f, rx::TimeKind::Unscaled, [this] {
    if (_PingCoolTimeInfo.Count() == 0) return;
    for (int32_t slot = 0; slot < PingCount; ++slot)
      if (auto* left = _PingCoolTimeInfo.Find(slot); left && *left > 0) --*left;
  }));

  _TeamSlotChangeCoolTime = pkt.TeamSlotChangeCoolTime;
  // Raised last, so listeners find the teams, the map keys and the slot cool-down already set.
  if (auto* bus = Bus()) bus->OnGvGUISettingEvent();
}

void InGame::NtfyGuildBattleUserLeave(const C2S::sNetRecv_NtfyGuildBattleUserLeaveT& pkt) {
  if (auto* team = FindTeamInfoByFamilyUid(pkt.UserUid))
    team->LeaveMember(pkt.UserUid);
  else
    MyDebug::Log("GuildBattle UserLeave : no team holds the member", kInGameLogColor);
}

void InGame::NtfyGuildBattleMemberInfoUpdate(const C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT& pkt) {
  for (const auto& state : pkt.List.Items()) {
    if (!state) continue;
    // Team B is tried only when team A does not know the family, so one state is applied to one
    // team.
    if (!_TeamA.UpdateMemberInfo(*state) && !_TeamB.UpdateMemberInfo(*state))
      MyDebug::Log("GuildBattle MemberInfoUpdate : no team holds the member", kInGameLogColor);
  }
  // Raised once after the whole list, so the screens redraw once however many members changed.
  if (auto* bus = Bus()) bus->OnGvGUpdateKillCountEvent();
}

void InGame::AddMember(const cGuildBattleData::PawnRef& pawn, bool callEvent) {
  // Until the battle info has filled both teams their guild uids are 0, and a pawn with guild uid
  // 0 would match an empty team in the search below.
  if (!pawn || _TeamA.GuildUid() == 0 || _TeamB.GuildUid() == 0) return;
  auto* team = FindTeamInfo(pawn->GuildUid());
  if (!team) {
    MyDebug::Log("GuildBattle AddMember : the pawn's guild is in neither team", kInGameLogColor);
    return;
  }
  team->AddMembers(pawn, team->TeamType());
  if (callEvent)
    if (auto* bus = Bus()) bus->OnGvgUpdateAddPawnEvent(pawn->GuildUid(), pawn->FamilyUid(), pawn->PawnId());
}

void InGame::RemoveMemberPawn(const cGuildBattleData::PawnRef& pawn, bool callEvent) {
  if (!pawn) return;
  auto* team = FindTeamInfo(pawn->GuildUid());
  if (!team) {
    MyDebug::Log("GuildBattle RemoveMemberPawn : the pawn's guild is in neither team", kInGameLogColor);
    return;
  }
  // The pawn is taken out before the event, so a listener that counts the team's pawns sees the
  // new number.
  team->RemoveMemberPawn(pawn);
  if (callEvent)
    if (auto* bus = Bus()) bus->OnGvgUpdateRemovePawnEvent(pawn->GuildUid(), pawn->FamilyUid(), pawn->PawnId());
}

void InGame::AddGuildBattlePawn(const cMonsterPawnData& pawn) {
  // Buildings are matched by side, not by guild as the players' pawns are.
  auto* team = FindTeam(pawn.InfluenceType());
  if (!team) {
    MyDebug::LogError("Tower Is Null , eNetInfluenceType Error");
    return;
  }
  const auto& record = pawn.monsterBasicTableRecord();
  // A pawn without a table row is treated as NONE and ends in the error branch below.
  const eNetMonsterUnitType unit = record ? record->UNIT_TYPE : eNetMonsterUnitType::NONE;
  if (unit == eNetMonsterUnitType::HOME) {
    // Noted before the event, so a listener can already find the side from the pawn id. The event
    // gives the nexus bar its first values.
    team->SetNexusPawnID(pawn.PawnId());
    if (auto* bus = Bus())
      bus->OnPawnUpdateStatusEvent(pawn.PawnId(), pawn.Hp(), pawn.HpMax(), pawn.Sp(), pawn.SpMax(), pawn.ReinForce(),
                                   pawn.ReinForceMax(), pawn.Hp(), pawn.Sp(), pawn.ReinForce());
  } else if (CheckTower(unit)) {
    team->AddLiveTower(pawn);
  } else {
    MyDebug::LogErrorFormat("GuildBattle AddTower_ MatePawn UnitType Is Error _ UnitType : {0} , TableIdx : {1}",
                            {static_cast<int32_t>(unit), pawn.GetTableIndex()});
  }
}

// --- The model's in-battle operations --------------------------------------------------

void cGuildBattleData::AddMember(const PawnRef& pawn, bool callEvent) {
  if (IsUpdateGvgData()) _InGameInfo->AddMember(pawn, callEvent);
}

void cGuildBattleData::AddGuildBattlePawn(const std::shared_ptr<cMonsterPawnData>& pawn) {
  if (pawn && IsUpdateGvgData()) _InGameInfo->AddGuildBattlePawn(*pawn);
}

void cGuildBattleData::RemoveMemberPawn(const PawnRef& pawn, bool callEvent) {
  if (IsUpdateGvgData()) _InGameInfo->RemoveMemberPawn(pawn, callEvent);
}

void cGuildBattleData::RefreshUserPawnData() {
  if (!IsUpdateGvgData()) return;
  if (auto* team = MyTeamInfo()) team->RefreshUserPawnData();
}

void cGuildBattleData::NtfyGuildBattleInfo(const C2S::sNetRecv_NtfyGuildBattleInfoT& pkt) {
  const DateTime end = statedetail::UtcFromUnix(pkt.EndTime, DateTime::MinValue());
  // MinValue is the fallback asked for, so getting it back means the time could not be converted.
  // The former end date then stays, and the push is still handled.
  if (end == DateTime::MinValue())
    MyDebug::LogErrorFormat("GuildBattle EndTime out of range : {0}", {pkt.EndTime});
  else
    _CurBattleEndDate = end;
  // Comes after the end date is stored, because the in-battle handler starts the countdown from
  // it. The instance row may be null here, and both nexus indexes are then 0.
  _InGameInfo->NtfyGuildBattleInfo(pkt, _InstanceTable.get());
}

void cGuildBattleData::NtfyGuildBattleUsedDeckList(const C2S::sNetRecv_NtfyGuildBattleUsedDeckListT& pkt) {
  // Set for an empty list as well, since the push itself is what makes the deck states known.
  _IsReadyDeckState = true;
  _InGameInfo->NtfyGuildBattleUsedDeckList(pkt);
}

void cGuildBattleData::NtfyGuildBattleUserLeave(const C2S::sNetRecv_NtfyGuildBattleUserLeaveT& pkt) {
  _InGameInfo->NtfyGuildBattleUserLeave(pkt);
}

void cGuildBattleData::NtfyGuildBattleMemberInfoUpdate(const C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT& pkt) {
  _InGameInfo->NtfyGuildBattleMemberInfoUpdate(pkt);
}

void cGuildBattleData::NtfyGuildBattlePing(const C2S::sNetRecv_NtfyGuildBattlePingT& pkt) {
  _InGameInfo->NtfyGuildBattlePing(pkt);
}

void cGuildBattleData::NtfyGuildBattleKillUser(const C2S::sNetRecv_NtfyGuildBattleKillUserT& pkt) {
  if (pkt.Killer == 0 || pkt.Died == 0) return;
  // Both families must be on the map. If either is not, no line is written, so a late push about
  // someone who has left is dropped.
  const auto killer = _InGameInfo->FindMember(pkt.Killer, true);
  const auto died = _InGameInfo->FindMember(pkt.Died, true);
  if (!killer || !died) {
    MyDebug::Log("GuildBattle KillUser : a member is not on the map", kInGameLogColor);
    return;
  }
  auto* dm = DataManager::inst();
  // Null when the own team is not known. Both flags below are then false and the line takes the
  // neutral form.
  const Team* mine = MyTeamInfo();
  const bool killerMine = mine && mine->HasMember(pkt.Killer);
  const bool diedMine = mine && mine->HasMember(pkt.Died);
  const std::string ownGuild = dm ? dm->GuildData().Name() : std::string();
  const std::string enemyGuild = _TargetGuildInfo ? _TargetGuildInfo->_GuildName : std::string();
  const std::string blue = engine::ColorUtility::ToHtmlStringRGB(UISettings::GVG_GUILD_NAME_COLOR_BLUE());
  const std::string red = engine::ColorUtility::ToHtmlStringRGB(UISettings::GVG_GUILD_NAME_COLOR_RED());
  // Guild and family names are chosen by players: they must not carry markup.
  const auto label = [](const std::string& colour, const std::string& guild, const std::string& name) {
    return "<color=#" + colour + ">[" + ChatEscapeMarkup(guild) + "]</color><color=white>" + ChatEscapeMarkup(name) +
           "</color>";
  };
  std::string killerLabel, diedLabel;
  // Colours need exactly one of the two to be in the own team: own guild blue, the other red. In
  // the remaining cases both names are white and no guild is named.
  if (killerMine && !diedMine) {
    killerLabel = label(blue, ownGuild, killer->FamilyName());
    diedLabel = label(red, enemyGuild, died->FamilyName());
  } else if (!killerMine && diedMine) {
    killerLabel = label(red, enemyGuild, killer->FamilyName());
    diedLabel = label(blue, ownGuild, died->FamilyName());
  } else {
    killerLabel = label("FFFFFF", "", killer->FamilyName());
    diedLabel = label("FFFFFF", "", died->FamilyName());
  }
  sChatPrintInfo line;
  line._chatType = eChatType::SYSTEM;
  line._name = dm ? dm->FamilyName() : std::string();
  // The order of the arguments matters: the killer fills the first place of the text and the
  // fallen player the second.
  line._message = TableManager::GetLocalizeString("UI_CHATTING_DEAD_PLAYER", {killerLabel, diedLabel});
  line._chatTime = DateTime::Now();
  // The line is stored before the event, so a chat window that reloads on it finds the line.
  NetworkManager::inst().AddChatLogDic(line);
  if (auto* bus = Bus()) bus->OnChatUpdateLogEvent(true, eChatType::SYSTEM, false);
}

void cGuildBattleData::NtfyGuildBattleAttackedMessage(const C2S::sNetRecv_NtfyGuildBattleAttackedMessageT& pkt) {
  const auto r = MonsterRow(pkt.MonsterIdx);
  if (!r) return;
  // Left without a value because each branch either sets it or returns.
  NoticeType kind;
  if (r->UNIT_TYPE == eNetMonsterUnitType::HOME)
    kind = NoticeType::TAKE_ATTACK_NEXUS;
  else if (cInGameInfo::CheckTower(r->UNIT_TYPE))
    kind = NoticeType::TAKE_ATTACK_TOWER;
  else
    return;
  if (auto* bus = Bus()) bus->OnGvgNoticeMessageEvent(kind, TableManager::GetLocalizeString(r->MONSTER_NAME_STRKEY));
}

void cGuildBattleData::NtfyGuildBattleCreatedMessage(const C2S::sNetRecv_NtfyGuildBattleCreatedMessageT&) {
  if (auto* bus = Bus()) bus->OnGvgNoticeMessageEvent(NoticeType::SUMMON_BOSS, std::string());
}

void cGuildBattleData::NtfyGuildBattleDestroyedMessage(const C2S::sNetRecv_NtfyGuildBattleDestroyedMessageT& pkt) {
  const auto r = MonsterRow(pkt.MonsterIdx);
  if (!r) return;
  const auto influence = r->INFLUENCE_TYPE;
  // Neutral elites are announced with the killer's guild. If the killer is in neither team no
  // message opens, but the minimap event below is still raised.
  if (influence == eNetInfluenceType::MONSTER && r->GRADE_TYPE == eNetMonsterGradeType::ELITE) {
    if (const auto* team = _InGameInfo->FindTeamInfoByFamilyUid(pkt.KillUserUid))
      Utils::OpenMsg("MSG_GUILDBATTLE_DEAD_MONSTER",
                     {team->GuildName(), TableManager::GetLocalizeString(r->MONSTER_NAME_STRKEY)});
  } else if (influence == eNetInfluenceType::TEAM_A || influence == eNetInfluenceType::TEAM_B) {
    // Must come before the test for the last tower. With one tower left, its entry has to be gone
    // for the live map to be empty and the message for losing all of them to be chosen.
    _InGameInfo->SetDestroyedTower(*r);
    const Team* mine = MyTeamInfo();
    // With no own team known, the loss is worded as the enemy's.
    const bool ally = mine && mine->TeamType() == influence;
    const Team* owner = _InGameInfo->FindTeam(influence);
    if (r->UNIT_TYPE == eNetMonsterUnitType::TOWER) {
      const bool all = owner && owner->IsAllDeadSubTower();
      Utils::OpenMsg(ally ? (all ? "MSG_GUILDBATTLE_TOWER_DEAD_ALLY_TOWER_ASSIST_ALL" : "MSG_GUILDBATTLE_TOWER_DEAD_ALLY_TOWER_ASSIST")
                          : (all ? "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_ASSIST_ALL"
                                 : "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_ASSIST"));
    } else if (r->UNIT_TYPE == eNetMonsterUnitType::HOME_TURRET) {
      // Turrets have one text for each side and no special one for the last. A fallen nexus opens
      // no message here.
      Utils::OpenMsg(ally ? "MSG_GUILDBATTLE_TOWER_DEAD_ALLY_TOWER_SUB" : "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_SUB");
    }
  } else {
    MyDebug::Log("NtfyGuildBattleDestroyedMessage Not Find Monster InfluenceType", kInGameLogColor);
  }
  // Reached on all branches once the monster's row is found, so the map icon follows even when no
  // message was opened.
  if (auto* bus = Bus()) bus->OnMinimapWorldIconChange(pkt.MonsterIdx, 0);
}

bool cGuildBattleData::CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType unitType, eNetInfluenceType influence) {
  if (unitType == eNetMonsterUnitType::GUARDIAN) return false;
  // Towers and other units pass whatever their side; `influence` is looked at for the nexus alone.
  if (unitType != eNetMonsterUnitType::HOME) return true;
  const Team* mine = MyTeamInfo();
  // The own nexus can never be attacked, nor can any nexus while the own team is unknown.
  if (!mine || mine->TeamType() == influence) return false;
  const Team* enemy = EnemyTeamInfo();
  // The enemy nexus opens only when no sub tower of that side is left: with one still standing
  // this is false.
  return enemy && enemy->IsAllDeadSubTower();
}

bool cGuildBattleData::CheckGuildBattleAttackAbleMatePawn(const tbl::cMonsterBasicTable_Record& monster) {
  return CheckGuildBattleAttackAbleMatePawn(monster.UNIT_TYPE, monster.INFLUENCE_TYPE);
}

}  // namespace VORN
