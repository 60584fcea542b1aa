/*
 * Plays an arena match on screen by stepping a battle simulator and translating its events into
 * pawns, casts, buffs, camera moves and HUD calls. AsycPlayArena clears the last match and builds
 * the inputs; Play then sets up one round and its intro, and RunArena opens the gate that lets
 * StepClock advance the simulator. Events come back through OnAiEvent, and a game over leads by
 * way of NextRountPlay to another Play or to the result window. Routines and delayed callbacks
 * hold a Ref to the world and test it after waiting, because the world may be gone by then.
 */
#include "world/worlds/ArenaBattleWorld.h"

#include <algorithm>
#include <cmath>

#include "arena_sim/AiArena.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/EventStream.h"
#include "engine/Animation.h"
#include "engine/PlayableDirector.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnTypes.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/ConfigManager.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "shell/SceneManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/TableQueries.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {

namespace NP = NetPacket;
using AiArenaLib::eAiEventState;

namespace {

// Borrowed, not owned. Whoever sets a HUD must clear it with a null before destroying it.
IArenaBattleHud* g_arenaHud = nullptr;

engine::Vector3 ToVector(const AiArenaLib::Vec3& v) { return {v.x, v.y, v.z}; }

// Simulator ticks of 100 ns to milliseconds, halves to even.
int64_t TicksToMilliseconds(int64_t ticks) {
  // Under the default rounding mode 25,000 ticks are 2.5 and give 2, while 35,000 are 3.5 and give
  // 4.
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(ticks) / 10000.0));
}

std::shared_ptr<NP::sNetVector3T> NetVector(const AiArenaLib::sNetVector3T& v) {
  auto out = std::make_shared<NP::sNetVector3T>();
  out->X = v.X;
  out->Y = v.Y;
  out->Z = v.Z;
  return out;
}

// RemainTime is copied in the unit it arrives in. For the buffs of a cast, OnSkillCast converts it
// from ticks to milliseconds afterwards.
std::shared_ptr<NP::sNetBuffInfoT> NetBuff(const AiArenaLib::sNetBuffInfoT& b) {
  auto out = std::make_shared<NP::sNetBuffInfoT>();
  out->SkillBaseInfo = std::make_shared<NP::sNetSkillBaseT>();
  out->SkillBaseInfo->Idx = b.SkillBaseInfo.Idx;
  out->SkillBaseInfo->Level = b.SkillBaseInfo.Level;
  out->CasterActorId = b.CasterActorId;
  out->CastPos = NetVector(b.CastPos);
  out->BuffId = b.BuffId;
  out->AbliltyIdx = b.AbliltyIdx;
  out->Value = b.Value;
  out->StackCount = b.StackCount;
  out->RemainTickCount = b.RemainTickCount;
  out->TickMaxCount = b.TickMaxCount;
  out->RemainTime = b.RemainTime;
  // An empty key leaves the field at its default instead of assigning an empty string.
  if (!b.StrKey.empty()) out->StrKey = b.StrKey;
  out->EventBuffType = static_cast<eNetEvnetBuffType>(b.EventBuffType);
  out->LinkBuffGroupId = b.LinkBuffGroupId;
  out->Hp = b.Hp;
  out->MaxHp = b.MaxHp;
  out->ReinHp = b.ReinHp;
  out->MaxReinHp = b.MaxReinHp;
  out->Sp = b.Sp;
  out->MaxSp = b.MaxSp;
  return out;
}

// The cast result as the game server's notice carries it: a record of its
// own, so a later event never changes a result still waiting for its hit.
std::shared_ptr<NP::sNetCastSkillInfoT> NetCast(const AiArenaLib::sNetCastSkillInfoT& c) {
  auto out = std::make_shared<NP::sNetCastSkillInfoT>();
  out->CastActorId = c.CastActorId;
  out->UseSkill = std::make_shared<NP::sNetUseSkillInfoT>();
  out->UseSkill->Idx = c.UseSkill.Idx;
  out->UseSkill->Level = c.UseSkill.Level;
  out->UseSkill->EndTime = c.UseSkill.EndTime;
  out->ComboNo = c.ComboNo;
  out->ComboUseCnt = c.ComboUseCnt;
  out->MotionNo = c.MotionNo;
  out->CurrReinHp = c.CurrReinHp;
  out->CurrHp = c.CurrHp;
  out->CurrSp = c.CurrSp;
  out->ChangeReinHp = c.ChangeReinHp;
  out->ChangeHp = c.ChangeHp;
  out->ChangeSp = c.ChangeSp;
  out->TargetActerList.AssignEmpty();
  for (const AiArenaLib::sNetTargetInfoT& t : c.TargetActerList) {
    auto target = std::make_shared<NP::sNetTargetInfoT>();
    target->ActorId = t.ActorId;
    target->Hp = t.Hp;
    target->MaxHp = t.MaxHp;
    target->CurReinHp = t.CurReinHp;
    target->MaxReinHp = t.MaxReinHp;
    target->Sp = t.Sp;
    target->MaxSp = t.MaxSp;
    target->Damage = t.Damage;
    target->ChangeReinHp = t.ChangeReinHp;
    target->ChangeHp = t.ChangeHp;
    target->ChangeSp = t.ChangeSp;
    target->CounterDmg = t.CounterDmg;
    target->AttackResultBitFlag = t.AttackResultBitFlag;
    // Filled for every target, moved or not, so the presence of ChangePos says nothing;
    // OnSkillCast looks at its length instead.
    target->ChangePos = NetVector(t.ChangePos);
    target->AddBuffList.AssignEmpty();
    for (const AiArenaLib::sNetBuffInfoT& b : t.AddBuffList) target->AddBuffList.push_back(NetBuff(b));
    target->DelBuffList.AssignEmpty();
    for (int32_t id : t.DelBuffList) target->DelBuffList.push_back(id);
    out->TargetActerList.push_back(std::move(target));
  }
  return out;
}

// The record of the arena model's season, none when the tables lack it.
std::shared_ptr<tbl::cArenaSeasonTable_Record> SeasonRecord() {
  DataManager* dm = DataManager::inst();
  return dm ? detail::Row(TableManager::arenaSeasonTable(), dm->ArenaData().SeasonUid) : nullptr;
}

template <class M>
auto FindIn(const M& map, int32_t id) -> typename M::mapped_type {
  // A miss gives a default value, such as a null pointer or an empty Ref, and unlike operator[]
  // adds no entry to the map.
  const auto it = map.find(id);
  return it == map.end() ? typename M::mapped_type{} : it->second;
}

}  // namespace

std::shared_ptr<NP::sNetCastSkillInfoT> ArenaCastNotice(const AiArenaLib::sNetCastSkillInfoT& cast) {
  return NetCast(cast);
}

IArenaBattleHud& ArenaBattleHud::Get() {
  static IArenaBattleHud neutral;
  // Callers get a usable object even with no HUD set: the calls then go to a plain
  // IArenaBattleHud.
  return g_arenaHud ? *g_arenaHud : neutral;
}
void ArenaBattleHud::Set(IArenaBattleHud* hud) { g_arenaHud = hud; }

WORLD_ArenaBattle_01::WORLD_ArenaBattle_01() = default;
WORLD_ArenaBattle_01::~WORLD_ArenaBattle_01() = default;

size_t WORLD_ArenaBattle_01::RoundCount() const { return _inputs ? _inputs->RoundCount() : 0; }

engine::Routine WORLD_ArenaBattle_01::SetupInstanceWorld(eInstanceIntroType introType) {
  SetIntroType(introType);
  co_await AsycPlayArena();
}

// Runs the same routine as SetupInstanceWorld, but started on its own, so the caller does not wait
// for it.
void WORLD_ArenaBattle_01::PlayArena() { StartRoutine(AsycPlayArena()); }

// Resets what belongs to a whole match: round number, winners, skip flag, inputs and event log.
// State of a single round is reset later, by RegistAiCallback and ArenaEventSubscirbe, so that the
// next round can start through Play alone.
engine::Routine WORLD_ArenaBattle_01::AsycPlayArena() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  DataManager* dm = DataManager::inst();
  if (dm) {
    if (std::optional<MapScenes> map = MapScenes::Find(dm->curMapIndex()))
      GameServices::Sound().PlayBGM(map->soundIndex, 0.75f, 1.0f);
  }
  // A match started again stops the round still on screen first.
  _isAiRunning = false;
  // The simulator goes before the pawns and their data do, so it cannot report into a half-cleared
  // world.
  _main.reset();
  UpdateManager::CancelDelayCall(gameObject());
  CancelIntroDelays();
  CancelPendingHits();
  ForceDisappearAllPawn(true);
  if (dm) dm->ClearOtherDatas(true);
  // Must come before Play, which reads the round's families from the inputs built here.
  CreateParamFamilyData();
  _isSkip = false;
  _winnerTeamTypes.clear();
  _round = 0;
  // One recorder serves the match, so the events of later rounds are appended to those of earlier
  // ones.
  _eventLog = std::make_unique<AiArenaLib::EventRecorder>();
  co_await Play();
}

void WORLD_ArenaBattle_01::CreateParamFamilyData() {
  // Dropped first, so a failure further down leaves no inputs of the previous match behind.
  _inputs.reset();
  _skippedDecks.clear();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cArenaData& arena = dm->ArenaData();
  MyDebug::Log("ArenaRandomSeed : " + std::to_string(arena.ArenaRandomSeed()));
  // Both deck lists are copies; cutting them to the limit below leaves the arena model as it was.
  AiArenaLib::WebArenaDeckList home(arena.MyFamilyDeckInfo().begin(), arena.MyFamilyDeckInfo().end());
  AiArenaLib::WebArenaDeckList away(arena.VSFamilyDeckInfo().VsUserDeckInfo.begin(),
                                    arena.VSFamilyDeckInfo().VsUserDeckInfo.end());
  for (auto* side : {&home, &away}) {
    const char* name = side == &home ? "home" : "away";
    // The index counts from zero, so the first deck over the limit is named by the limit itself.
    // With two decks too many, two reasons are noted before the resize drops them.
    for (size_t k = kMaxDecksPerSide; k < side->size(); ++k)
      _skippedDecks.push_back(std::string(name) + " deck " + std::to_string(k) + ": beyond the ninth deck");
    if (side->size() > kMaxDecksPerSide) side->resize(kMaxDecksPerSide);
  }
  // A throw leaves _inputs null. RoundCount is then 0, no pawns are made, RegistAiCallback gets no
  // simulator, and SetupArena ends the battle with an error.
  try {
    _inputs = std::make_unique<AiArenaLib::ArenaBattleInputs>(home, away, arena.ArenaRandomSeed(), arena.SeasonUid);
    for (const std::string& why : _inputs->SkippedDecks) _skippedDecks.push_back(why);
  } catch (const std::exception& e) {
    MyDebug::LogError(std::string("WORLD_ArenaBattle_01 : the decks cannot be read : ") + e.what());
  }
  for (const std::string& why : _skippedDecks) MyDebug::LogError("WORLD_ArenaBattle_01 : " + why);
}

// Plays the setup and intro of the round in _round. It returns while the intro may still be
// running; the fight itself starts later, from the callbacks of Stopped_IntroCutScene.
engine::Routine WORLD_ArenaBattle_01::Play() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  co_await SetupArena();
  // A null _main means SetupArena has already reported the error and is leaving the arena, so no
  // intro may start.
  if (!self || !_main) co_return;
  co_await PlayIntroCutscene();
  if (!self) co_return;
  IGameWindows& windows = GameServices::Windows();
  // The intro normally closes this window already, hence the test for its existence.
  if (windows.Exists(WorldManager::kLoadingWindow)) windows.DestroyWindow(WorldManager::kLoadingWindow);
}

// The order matters: the HUD takes the pawn data made by SetupArenaCharacter, the simulator is
// created after both, and the frame clock is subscribed once the round is known to be playable.
engine::Routine WORLD_ArenaBattle_01::SetupArena() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  DisappearAll();
  if (auto* mode = TeamSelectMode()) mode->SetValue(eTeamSelectMode::SINGLE_SELECT);
  co_await SetupArenaCharacter();
  if (!self) co_return;
  co_await OpenArenaHudWindow();
  if (!self) co_return;
  RegistAiCallback();
  // Checked here rather than in OpenArenaHudWindow, which can merely return early; this is where a
  // missing season stops the round.
  if (!_main || !SeasonRecord()) {
    EndUnstartedBattle();
    co_return;
  }
  ArenaEventSubscirbe();
}

void WORLD_ArenaBattle_01::EndUnstartedBattle() {
  MyDebug::LogError("WORLD_ArenaBattle_01 : the round cannot be played; the battle ends before it starts");
  // Play tests this after SetupArena returns, and the null ends it there.
  _main.reset();
  DisappearAll();
  IGameWindows& windows = GameServices::Windows();
  windows.CloseWindow(kHudWindow);
  if (windows.Exists(WorldManager::kLoadingWindow)) windows.DestroyWindow(WorldManager::kLoadingWindow);
  // With a season record present the cause lies in the decks or the simulator, which gives the
  // general failure; without one the missing table row is reported.
  Utils::OpenErrorMsg(SeasonRecord() ? eNetResultType::FAIL : eNetResultType::NOT_FOUND_TABLE);
  DataManager* dm = DataManager::inst();
  // Back where the result's exit button leads; nothing is left to watch here.
  SceneManager* scenes = SceneManager::inst();
  if (!dm || !scenes) {
    MyDebug::LogError("WORLD_ArenaBattle_01 : no scene manager; the field does not open");
    return;
  }
  scenes->OpenScene(eSceneType::GAME_03_RUN, true,
                    engine::AnyList{engine::Any(dm->preMapIndex()), engine::Any(std::function<void()>([] {
                      // Looked up again when the callback runs, instead of keeping the pointer
                      // from above across the scene change.
                      if (DataManager* d = DataManager::inst()) d->SendPkt_GetAround();
                    }))});
}

// Rents a pawn for the data and files it under its id when the pool answers. Used at round setup
// and again by OnResurrect, so an id may already have a pawn.
void WORLD_ArenaBattle_01::AppearOther(const std::shared_ptr<cOtherPawnData>& data, bool leaderMarks,
                                       bool leaderMark) {
  const int32_t id = data->PawnId();
  const int64_t table = data->GetTableIndex();
  const int64_t costume = data->ClothesCostumeIndex();
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  // Raised before the request, since the pool may answer inside the call. The callback lowers it
  // on success and failure alike, which lets SetupArenaCharacter stop waiting.
  ++_pendingRents;
  ZonePawnOps::Get().RentPlayerPawn(table, costume, TmCharRoot_OtherPC(), [self, data, id, table, costume,
                                                                           leaderMarks, leaderMark](BasePawn* pawn) {
    if (self) --self->_pendingRents;
    if (!pawn) {
      MyDebug::LogError(runtime::Format("!!! CreateOtherPlayerPawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                        {table, costume}));
      return;
    }
    // A pawn that arrives for a destroyed world or a dead character has no place to go and returns
    // to the pool.
    if (!self || data->IsDead()) {
      ZonePawnOps::Get().ReturnPawn(pawn);
      return;
    }
    if (auto* character = dynamic_cast<CharacterPawn*>(pawn)) {
      if (leaderMarks) character->ShowControlMark();
      if (auto* player = dynamic_cast<PlayerPawn*>(character); player && leaderMark) player->SetLeaderControlMark();
      character->InitPawn(data, {});
    }
    // The id alone picks the side: ids below AWAY_TEAM_PAWN_ID_VALUE belong to the home team.
    auto& pawns = id < AWAY_TEAM_PAWN_ID_VALUE ? self->_homeTeamPawns : self->_awayTeamPawns;
    // Without this, a character that comes back while its former pawn is still listed would leave
    // that pawn rented with nothing pointing to it.
    if (BasePawn* old = FindIn(pawns, id).Get(); old && old != pawn) ZonePawnOps::Get().ReturnPawn(old);
    pawns[id] = engine::Ref<BasePawn>(pawn);
  });
}

engine::Routine WORLD_ArenaBattle_01::SetupArenaCharacter() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  _homeTeamPawns.clear();
  _awayTeamPawns.clear();
  // Leaves both teams empty when there are no inputs or no such round; SetupArena then finds out
  // through the missing simulator.
  if (!_inputs || static_cast<size_t>(_round) >= _inputs->RoundCount()) co_return;
  for (const bool home : {true, false}) {
    const auto& family = (home ? _inputs->HomeFamilies : _inputs->AwayFamilies)[static_cast<size_t>(_round)];
    auto& datas = home ? _homeTeamDatas : _awayTeamDatas;
    for (const AiArenaLib::ParamCharacter& character : family.Characters) {
      // Index 0 marks an empty place in the deck.
      if (character.CharIdx == 0) continue;
      auto data = cOtherPawnData::New();
      data->Apply(character);
      // Stored whether or not a pawn arrives, so events for this character still find its data.
      datas[data->PawnId()] = data;
      // A deck's slot 0 has the id ending in 1: its leader.
      AppearOther(data, home, home && data->PawnId() % 10 == 1);
    }
  }
  // A rent that fails counts as arrived; the pool gets 10 s to answer.
  const float deadline = engine::Time::time() + kRentWaitSeconds;
  const engine::WaitUntil waited{
      [self, deadline] { return !self || self->_pendingRents <= 0 || engine::Time::time() >= deadline; }};
  co_await waited;
  if (!self) co_return;
  // The round goes on with the pawns that did arrive; an unanswered rent is logged and not treated
  // as fatal.
  if (_pendingRents > 0) MyDebug::LogError("WORLD_ArenaBattle_01 : the pawn pool left rents unanswered");
  std::vector<PlayerPawn*> home;
  for (const auto& [id, pawn] : _homeTeamPawns)
    if (auto* player = dynamic_cast<PlayerPawn*>(pawn.Get())) home.push_back(player);
  CMPawnCamera* camera = CameraManager::IsCamera(CameraManager::kWorldMain) ? CameraManager::camWorldMain() : nullptr;
  if (!camera || home.empty()) co_return;
  // The camera follows the first home pawn in map order and is given the whole home team as its
  // group.
  camera->AttachTarget(home.front(), std::span<PlayerPawn* const>(home.data(), home.size()));
  const cVirtualCamData defaultClips{};
  co_await camera->Init(defaultClips);
  if (!self) co_return;
  // Fetched anew because the camera may have changed or gone while Init was awaited.
  if (CMPawnCamera* still = CameraManager::camWorldMain()) still->RefreshAngle(eCameraAngle::LeftMiddle);
}

engine::Routine WORLD_ArenaBattle_01::OpenArenaHudWindow() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  co_await GameServices::Windows().OpenWindowAsync(kHudWindow);
  if (!self) co_return;
  DataManager* dm = DataManager::inst();
  const auto season = SeasonRecord();
  if (!season) {
    MyDebug::LogError(runtime::Format("WORLD_ArenaBattle_01 : no arena season record {0}; the battle does not start",
                                      {dm ? dm->ArenaData().SeasonUid : 0}));
    // The HUD window is open by now but stays without battle data; EndUnstartedBattle closes it.
    co_return;
  }
  std::vector<std::shared_ptr<cOtherPawnData>> home, away;
  for (const auto& [id, data] : _homeTeamDatas) home.push_back(data);
  for (const auto& [id, data] : _awayTeamDatas) away.push_back(data);
  ArenaBattleHud::Get().SetBattleHud(home, away, season->ARENA_PLAY_TIME_MAX);
}

// Prepares the state of one round and creates its simulator. The event callback holds a bare
// pointer to this world, so the simulator must never outlive it; OnDestroy drops it for that
// reason.
void WORLD_ArenaBattle_01::RegistAiCallback() {
  _isAiRunning = false;
  _isGameOver = false;
  _main.reset();
  // Otherwise the longest hit delay of the previous round would hold back this round's game over.
  _lastCastRemainTime = 0.0f;
  if (!_inputs) return;
  // A fresh generator with the match seed every round, so replays repeat.
  _main = _inputs->StartRound(static_cast<size_t>(_round),
                              [this](eAiEventState state, const AiArenaLib::IAE* record) { OnAiEvent(state, record); });
  if (!_main) MyDebug::LogError("WORLD_ArenaBattle_01 : no round simulator (season record or decks missing)");
}

void WORLD_ArenaBattle_01::ArenaEventSubscirbe() {
  // Runs once per round. Subscriptions left from the round before would step the clock twice per
  // frame and show every heal number twice.
  for (rx::Disposable& d : _subscribers) d.Dispose();
  _subscribers.clear();
  // Time left over from the last round must not count towards this round's first step.
  _stepAccumulator = 0.0f;
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  _subscribers.push_back(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (self) self->StepClock();
  }));
  // The battle events the field routes through its registries reach the
  // arena's pawns here.
  for (const eEventType type : {eEventType::PAWN_UPDATE_STATUS, eEventType::BATTLE_CASTING_SKILL,
                                eEventType::BATTLE_CASTING_SKILL_STOP, eEventType::BATTLE_VICTIM,
                                eEventType::BUFF_ADD}) {
    _subscribers.push_back(
        EventManager::OnEventAsObservable(type).Subscribe([self, type](const EventManager::Record& record) {
          if (!self || !record) return;
          // An id of 0 means the event names no pawn to route to.
          const int32_t id = ZoneWorld::RoutedPawnId(type, *record);
          BasePawn* pawn = nullptr;
          if (id != 0 && self->TryGetPawn(id, pawn)) ZonePawnOps::Get().OnPawnEvent(*pawn, type, *record);
        }));
  }
  // Heal numbers for a rise of at least 1 HP (a previous HP of 0 means unchanged).
  _subscribers.push_back(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
                             .Subscribe([self](const auto& status) {
                               if (!self || !status || status->_preHp <= 0) return;
                               // Widened before subtracting so the difference cannot overflow.
                               // From 500 to 620 HP the rise is 120 and is shown; from 620 to 500
                               // it is negative and ends below.
                               const int64_t rise = int64_t{status->_hp} - status->_preHp;
                               BasePawn* pawn = nullptr;
                               if (rise < 1 || !self->TryGetPawn(status->_pawnId, pawn)) return;
                               auto* character = dynamic_cast<CharacterPawn*>(pawn);
                               EventManager* bus = EventManager::inst();
                               if (!character || !bus) return;
                               bus->OnFloatingHealInfo(status->_pawnId, character->BarTarget(), character->GetTableIndex(),
                                                       static_cast<int32_t>(rise), eFloatingType::HP_HEAL,
                                                       self->IsAwayPawn(status->_pawnId) ? eTeamTags::RedTeam
                                                                                         : eTeamTags::BlueTeam);
                             }));
  _subscribers.push_back(EventManager::OnEventAsObservable(eEventType::ARENA_REMATCHING)
                             .Subscribe([self](const EventManager::Record&) {
                               // Goes straight to Play, so _round, the inputs and the list of
                               // winners stay as they are.
                               if (self) self->StartRoutine(self->Play());
                             }));
  // Kept apart from _subscribers and created once: it lives across rounds, so renewing the other
  // subscriptions does not interrupt hits that are still waiting.
  if (!_hitClock) {
    _hitClock = UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
      if (self) self->TickPendingHits(engine::Time::deltaTime());
    });
  }
}

// Converts frame time to fixed simulator steps. At speed 2 a frame of 0.02 s adds 0.04 s; when the
// sum reaches kStepSeconds one step runs and the rest is carried over. One frame runs at most one
// step.
void WORLD_ArenaBattle_01::StepClock() {
  // Closed until RunArena, and again after a skip or game over, so the battle stands still during
  // intro and result.
  if (!_isAiRunning || !_main) return;
  _stepAccumulator += engine::Time::deltaTime() * _playSpeed;
  if (_stepAccumulator >= kStepSeconds && !_stepsHeldForTests) {
    _stepAccumulator -= kStepSeconds;
    // Events arrive through OnAiEvent during this call, so a game over may already have cleared
    // _isAiRunning when it returns.
    _main->Arena().CalculateFrame();
  }
  // Takes the plain frame time, because the method applies _playSpeed itself.
  ProgressBuffRemainSec(engine::Time::deltaTime());
}

void WORLD_ArenaBattle_01::Awake() {
  ZoneWorld::Awake();
  engine::Transform* root = transform();
  // A child missing from the scene leaves its reference empty. The later users test for that, and
  // without a timeline the round starts directly.
  if (engine::Transform* t = root->Find(kIntroCutScenePath)) _arenaIntroCutScene = t->GetComponent<engine::PlayableDirector>();
  if (engine::Transform* t = root->Find(kIntroCameraPath)) _arenaIntroCutSceneCam = t->GetComponent<engine::VirtualCamera>();
  if (engine::Transform* t = root->Find(kDefaultCameraPath)) _arenaDefaultVCam = t->GetComponent<engine::VirtualCamera>();
}

engine::Routine WORLD_ArenaBattle_01::PlayIntroCutscene() {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  co_await engine::NextFrame{};
  if (!self) co_return;
  CutsceneManager::Services().HideCanvas();
  if (CMPawnCamera* main = CameraManager::camWorldMain()) {
    // The move to the intro camera is a hard cut, while the way back is eased over
    // kIntroBlendOutSeconds.
    main->SetToFixCameraBlendData(engine::BlendStyle::Cut, 0.0f);
    main->SetFromFixCameraBlendData(engine::BlendStyle::EaseInOut, kIntroBlendOutSeconds);
  }
  IGameWindows& windows = GameServices::Windows();
  if (windows.Exists(WorldManager::kLoadingWindow)) windows.DestroyWindow(WorldManager::kLoadingWindow);
  engine::PlayableDirector* intro = _arenaIntroCutScene.Get();
  if (!intro || !intro->playableAsset()) {
    // Without its timeline the round must still start.
    MyDebug::LogError("WORLD_ArenaBattle_01 : the scene has no intro timeline; the round starts without it");
    Stopped_IntroCutScene();
    co_return;
  }
  if (engine::VirtualCamera* cam = _arenaIntroCutSceneCam.Get()) cam->SetPriority(kIntroCameraPriority);
  intro->gameObject()->SetActive(true);
  intro->SetEnabled(true);
  // A handler left from an earlier intro would run the end of the intro twice.
  if (_introStoppedHandler != 0) intro->RemoveStopped(_introStoppedHandler);
  // Attached before Play so the end of the timeline cannot be missed.
  _introStoppedHandler = intro->AddStopped([self](engine::PlayableDirector&) {
    if (self) self->Stopped_IntroCutScene();
  });
  intro->Play();
  // The two sides go to their idle pose at separate times, as set by the two constants.
  IntroDelay(kHomeIdleSeconds, [self] {
    if (self) self->PlaySideIdle(true);
  });
  IntroDelay(kAwayIdleSeconds, [self] {
    if (self) self->PlaySideIdle(false);
  });
}

void WORLD_ArenaBattle_01::IntroDelay(float seconds, std::function<void()> act) {
  // Finished delays are dropped on each new request, which keeps the list from growing over the
  // rounds.
  std::erase_if(_introDelays, [](const rx::Disposable& d) { return d.IsDisposed(); });
  _introDelays.push_back(rx::AddTo(UpdateManager::OnDelayCall(seconds, std::move(act)), gameObject()));
}

void WORLD_ArenaBattle_01::CancelIntroDelays() {
  // The list is emptied before anything is disposed, so a disposal that reaches this object again
  // does not alter the vector being walked.
  std::vector<rx::Disposable> delays = std::move(_introDelays);
  _introDelays.clear();
  for (rx::Disposable& d : delays) d.Dispose();
}

void WORLD_ArenaBattle_01::PlaySideIdle(bool home) {
  // The pawns scale their animation by the play speed, 0 before a round.
  const float speed = _playSpeed;
  // At speed 0 the idle animation would stand still. The speed is raised to 1 for these calls and
  // put back below, since the clock and the hit delays read the same field.
  _playSpeed = 1.0f;
  for (const auto& [id, pawn] : home ? _homeTeamPawns : _awayTeamPawns)
    if (BasePawn* p = pawn.Get()) ZonePawnOps::Get().PlayAnimation(*p, eCharacterAnimation::IDLE);
  _playSpeed = speed;
}

// Ends the intro, called by the timeline's stop or directly when there is no timeline. From here
// two nested delays lead to the fight: the intro camera is held for kIntroCameraHoldSeconds, then
// after kRoundStartSeconds RunArena is called.
void WORLD_ArenaBattle_01::Stopped_IntroCutScene() {
  engine::PlayableDirector* intro = _arenaIntroCutScene.Get();
  // Detached and zeroed at once, so a further stop of the director does not start the round a
  // second time.
  if (intro && _introStoppedHandler != 0) intro->RemoveStopped(_introStoppedHandler);
  _introStoppedHandler = 0;
  for (const auto* side : {&_homeTeamPawns, &_awayTeamPawns})
    for (const auto& [id, pawn] : *side)
      if (BasePawn* p = pawn.Get()) ZonePawnOps::Get().PlayStand(*p);
  engine::VirtualCamera* introCam = _arenaIntroCutSceneCam.Get();
  if (CMPawnCamera* main = CameraManager::camWorldMain(); main && introCam) {
    // The fixed camera takes over the intro view before the priority drops to 0, so the picture
    // stays where the intro left it.
    main->SetFixCamera(introCam);
    main->ShowFixCamera();
  }
  if (introCam) introCam->SetPriority(0);
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  IntroDelay(kIntroCameraHoldSeconds, [self] {
    if (!self) return;
    if (CameraManager::IsCamera(CameraManager::kWorldMain))
      if (CMPawnCamera* main = CameraManager::camWorldMain()) main->CancelFixCamera();
    self->IntroDelay(kRoundStartSeconds, [self] {
      if (!self) return;
      // Idle delays may still be pending, for instance when the timeline is missing and the intro
      // ended at once. Left alone, they would put pawns into idle in the middle of the fight.
      UpdateManager::CancelDelayCall(self->gameObject());
      self->CancelIntroDelays();
      if (CameraManager::IsCamera(CameraManager::kWorldMain)) {
        if (CMPawnCamera* main = CameraManager::camWorldMain()) {
          main->SetToFixCameraBlendData(engine::BlendStyle::EaseInOut, kDefaultBlendSeconds);
          main->SetFromFixCameraBlendData(engine::BlendStyle::EaseInOut, kDefaultBlendSeconds);
          main->SetFixCamera(self->_arenaDefaultVCam.Get());
        }
      }
      if (engine::PlayableDirector* director = self->_arenaIntroCutScene.Get())
        director->gameObject()->SetActive(false);
      CutsceneManager::Services().ShowCanvas();
      self->RunArena();
    });
  });
}

void WORLD_ArenaBattle_01::RunArena() {
  // From now on StepClock advances the simulator and OnAiEvent passes its events to the pawns.
  _isAiRunning = true;
  _playSpeed = ConfigManager::GetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 1.0f);
  ArenaBattleHud::Get().StartTimer();
}

float WORLD_ArenaBattle_01::SetPlaySpeed() {
  // Cycles 1, 2, 3 and back to 1. The ranges also catch other values: a stored 1.5 goes to 3, and
  // 0 goes to 2. The result is saved and read back by RunArena in the next round.
  _playSpeed = _playSpeed <= 1.0f ? 2.0f : _playSpeed <= 2.0f ? 3.0f : 1.0f;
  ConfigManager::SetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, _playSpeed);
  return _playSpeed;
}

void WORLD_ArenaBattle_01::ArenaSkip() {
  // Set before Calculate, because the game over raised in it must see the flag: OnGameOver then
  // does not wait and NextRountPlay goes straight to the result.
  _isSkip = true;
  // With the gate closed OnAiEvent still records the events but acts on End and GameOver alone, so
  // the rest of the battle leaves the pawns untouched.
  _isAiRunning = false;
  CancelPendingHits();
  if (_main) _main->Arena().Calculate();
}

// Finishes the current round without setting _isSkip, so its result is still shown and the
// following round is played.
void WORLD_ArenaBattle_01::ArenaNextRound() {
  if (_isGameOver) return;
  _isAiRunning = false;
  if (_main) _main->Arena().Calculate();
}

void WORLD_ArenaBattle_01::OnAiEvent(eAiEventState state, const AiArenaLib::IAE* record) {
  // Recorded before any filtering, so the log is complete even for a skipped battle.
  if (_eventLog) (*_eventLog)(state, record);
  if (state == eAiEventState::End) {
    _isAiRunning = false;
    return;
  }
  // Handled ahead of the gate below: a skip has already cleared _isAiRunning, yet its game over
  // must still get through.
  if (state == eAiEventState::GameOver) {
    if (const auto* e = dynamic_cast<const AiArenaLib::AEGameOver*>(record)) OnGameOver(*e);
    return;
  }
  // End may come without a record, but the cases below need one.
  if (!_isAiRunning || !record) return;
  switch (state) {
    case eAiEventState::Sight:
      if (const auto* e = dynamic_cast<const AiArenaLib::AESight*>(record)) OnSight(*e);
      break;
    case eAiEventState::TargetChase:
      if (const auto* e = dynamic_cast<const AiArenaLib::AETargetChase*>(record)) OnTargetChase(*e);
      break;
    case eAiEventState::SkillCasting:
      if (const auto* e = dynamic_cast<const AiArenaLib::AESkillCasting*>(record)) OnSkillCasting(*e);
      break;
    case eAiEventState::SkillCast:
      if (const auto* e = dynamic_cast<const AiArenaLib::AESkillCast*>(record)) OnSkillCast(*e);
      break;
    case eAiEventState::UpdateBuff:
      if (const auto* e = dynamic_cast<const AiArenaLib::AEUpdateBuff*>(record)) OnUpdateBuff(*e);
      break;
    case eAiEventState::Buff:
      if (const auto* e = dynamic_cast<const AiArenaLib::AEBuff*>(record)) OnBuff(*e);
      break;
    case eAiEventState::BuffOver:
      if (const auto* e = dynamic_cast<const AiArenaLib::AEBuffOver*>(record)) {
        std::shared_ptr<cBasePawnData> data;
        if (TryGetPawnData(e->ActorId, data)) data->RemoveBuff(static_cast<int32_t>(e->BuffId), true);
      }
      break;
    case eAiEventState::Appear:
      if (const auto* e = dynamic_cast<const AiArenaLib::AEAppear*>(record)) OnAppear(*e);
      break;
    case eAiEventState::Disappear:
      // Needs no special record type, since the actor id is in the common base.
      Disappear(record->ActorId);
      break;
    case eAiEventState::Resurrect:
      if (const auto* e = dynamic_cast<const AiArenaLib::AEResurrect*>(record)) OnResurrect(*e);
      break;
    default:
      break;
  }
}

void WORLD_ArenaBattle_01::RaiseStatus(const AiArenaLib::IAE& e) {
  // The values go out over the event bus, so other listeners such as the heal numbers can see them
  // too, instead of being written to the pawn here.
  if (EventManager* bus = EventManager::inst()) bus->OnPawnUpdateStatusEvent(e.ActorId, e.Hp, e.MaxHp, e.Sp, e.MaxSp, 0, 0);
}

void WORLD_ArenaBattle_01::OnSight(const AiArenaLib::AESight& e) {
  BasePawn* actor = nullptr;
  BasePawn* target = nullptr;
  // Both pawns must be present to set the target, but the status below is sent either way.
  if (TryGetPawn(e.ActorId, actor) && TryGetPawn(e.TargetActorId, target))
    if (auto* character = dynamic_cast<CharacterPawn*>(actor))
      character->SetInteractionTarget(dynamic_cast<CharacterPawn*>(target));
  RaiseStatus(e);
}

void WORLD_ArenaBattle_01::OnTargetChase(const AiArenaLib::AETargetChase& e) {
  std::shared_ptr<cBasePawnData> data;
  if (!e.IsMove || !TryGetPawnData(e.ActorId, data)) return;
  // The angle in degrees from the x axis towards z: a forward of (1, 0, 0) gives 0 and (0, 0, 1)
  // gives 90. The factor is 180 divided by pi.
  const float heading = std::atan2(e.Forward.z, e.Forward.x) * 57.29578f;
  data->SetPawnPosition(eNetMoveType::NONE, ToVector(e.Position), heading, e.MoveSpeed, {});
}

// Completes the simulator's casting event with what the screen knows, such as where the pawns
// stand now, and passes it to the event bus. Without both data and pawn for the caster nothing is
// shown.
void WORLD_ArenaBattle_01::OnSkillCasting(const AiArenaLib::AESkillCasting& e) {
  std::shared_ptr<cBasePawnData> data;
  BasePawn* caster = nullptr;
  if (!TryGetPawnData(e.ActorId, data) || !TryGetPawn(e.ActorId, caster)) return;
  // Mates have another data type and skip this step.
  if (auto* other = dynamic_cast<cOtherPawnData*>(data.get())) other->SetupBattleSpeed(e.Aspd, e.Cspd);
  engine::Vector3 endPos = ToVector(e.EndPos);
  float startDir = e.StartDir;
  float endDir = e.EndDir;
  const auto skill = detail::Row(TableManager::skillBasicTable(), e.SkillIdx);
  cSkillLevelTable::RecordPtr level;
  const auto* levels = TableManager::skillLevelTable();
  // The end position is reworked only if the skill has a row for this level; otherwise the
  // simulator's own position is used.
  if (skill && levels && levels->TryGetRecord({e.SkillIdx, static_cast<int16_t>(e.SkillLv)}, level) && level) {
    BasePawn* target = nullptr;
    // A skill without a target type is judged by its attack type: NORMAL ends at the caster,
    // others at the target. With a target type, ENEMY and MY decide directly, and further types
    // keep the event's position.
    const bool onTarget = skill->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::ENEMY ||
                          (skill->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::NONE &&
                           skill->SKILL_ATTACK_TYPE != eNetSkillAttackType::NORMAL);
    const bool onSelf = skill->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::MY ||
                        (skill->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::NONE &&
                         skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL);
    // The position of the pawn on screen is used, which may differ from the simulator's at this
    // moment.
    if (onSelf) endPos = caster->transform()->position();
    else if (onTarget && TryGetPawn(e.TargetActorId, target)) endPos = target->transform()->position();
  }
  if (e.IsChangePos) {
    // The type name is compared exactly, so pawn classes derived from PlayerPawn do not take this
    // path.
    if (auto* player = dynamic_cast<PlayerPawn*>(caster); player && player->GetType().name == std::string_view("PlayerPawn")) {
      player->SetAnimEndReservationPos(ToVector(e.Position), e.EndDir);
      engine::Vector3 dir = ToVector(e.Position) - caster->transform()->position();
      // Normalizing a vector of almost no length would give a meaningless direction. Zero is used
      // instead, which makes the angle below 0 and leaves the choice to the fallback after this
      // block.
      dir = dir.magnitude() <= 0.00001f ? engine::Vector3::zero() : dir.normalized();
      // Measured from the z axis towards x, as a yaw: a move along (1, 0, 0) gives 90 degrees and
      // along (0, 0, 1) gives 0.
      startDir = endDir = std::atan2(dir.x, dir.z) * 57.29578f;
    }
  }
  // Two zeros are read as no direction given, and the caster keeps facing the way it does.
  if (startDir == 0.0f && endDir == 0.0f) startDir = endDir = caster->transform()->eulerAngles().y;
  if (EventManager* bus = EventManager::inst())
    bus->OnBattleCastingSkillEvent(e.ActorId, e.SkillIdx, static_cast<int16_t>(e.SkillLv), ToVector(e.StartPos),
                                   startDir, endPos, endDir, 1, 1, 1, e.TargetActorId);
}

// Prepares the result of a cast and decides when it lands. A combo reports its hits as separate
// events, so each later one is held back until the animation reaches it.
void WORLD_ArenaBattle_01::OnSkillCast(const AiArenaLib::AESkillCast& e) {
  std::shared_ptr<NP::sNetCastSkillInfoT> cast = NetCast(e.CastInfo);
  const auto skill = cast->UseSkill ? detail::Row(TableManager::skillBasicTable(), cast->UseSkill->Idx) : nullptr;
  // A skill missing from the table counts as a normal attack, which selects the attack speed for
  // the timing below.
  const bool normal = !(skill && skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::SKILL);
  for (const auto& target : cast->TargetActerList) {
    if (!target) continue;
    std::shared_ptr<cBasePawnData> data;
    if (target->ChangePos) {
      const engine::Vector3 to{target->ChangePos->X, target->ChangePos->Y, target->ChangePos->Z};
      // A zero position stands for no displacement. The limit on the squared length equals a
      // distance of 0.00001.
      if (to.sqrMagnitude() >= 0.0000000001f && TryGetPawnData(target->ActorId, data))
        data->SetPosition(Extensions::ToSamplePosition(to));
    }
    // Simulator ticks become milliseconds here, before the record is handed on: 20,000,000 ticks
    // turn into 2000.
    for (const auto& buff : target->AddBuffList)
      if (buff) buff->RemainTime = TicksToMilliseconds(buff->RemainTime);
    // A result without any flag is treated as plain damage.
    if (target->AttackResultBitFlag == 0) target->AttackResultBitFlag = static_cast<int32_t>(eNetAttackResultType::DAMAGE);
  }
  const float first = GetAnimationFristHitTiming(cast->CastActorId, normal);
  // Combo hit 1 reads event 0. A count of 0 gives index -1, which selects the first hit again, so
  // the difference is 0 and the cast lands at once.
  const float hit = GetAnimationHitTiming(cast->CastActorId, e.ComboCnt - 1, normal);
  if (hit == 0.0f || hit - first <= 0.0f || _playSpeed <= 0.0f) {
    ApplyCast(cast);
    return;
  }
  // The speed when the cast arrives sets the wait; a later change does not.
  const float delay = (hit - first) / _playSpeed;
  if (_pendingHits.size() >= kMaxPendingHits) {
    // At the limit the hit is applied early instead of being dropped, so its damage is not lost.
    MyDebug::LogError("WORLD_ArenaBattle_01 : too many hits waiting; this one lands at once");
    ApplyCast(cast);
    return;
  }
  // Keeps the longest delay of the round, which OnGameOver uses to let the last hits land before
  // the result.
  _lastCastRemainTime = std::max(_lastCastRemainTime, delay);
  _pendingHits.push_back({delay, std::move(cast)});
}

void WORLD_ArenaBattle_01::TickPendingHits(float seconds) {
  // Plain frame seconds are taken off, because the play speed was already divided out when the
  // delay was computed.
  for (PendingHit& hit : _pendingHits) hit.remainSec -= seconds;
  // Each waiting hit lands with its own record once its time is up.
  while (!_pendingHits.empty()) {
    // The search starts over after each hit, since applying one may change the list. Hits due in
    // the same frame land in the order they were queued.
    auto due = std::find_if(_pendingHits.begin(), _pendingHits.end(), [](const PendingHit& h) { return h.remainSec <= 0.0f; });
    if (due == _pendingHits.end()) break;
    std::shared_ptr<NP::sNetCastSkillInfoT> cast = std::move(due->castInfo);
    // Taken out before it is applied, so it cannot land twice if the call leads back here.
    _pendingHits.erase(due);
    if (_isSkip) continue;
    auto& targets = cast->TargetActerList;
    auto& items = targets.Items();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [this](const std::shared_ptr<NP::sNetTargetInfoT>& t) {
                                 std::shared_ptr<cBasePawnData> data;
                                 // Targets that died while the hit was waiting are removed from
                                 // it. A target whose data cannot be found stays in the list.
                                 return t && TryGetPawnData(t->ActorId, data) && data->IsDead();
                               }),
                items.end());
    // With no target left, nothing is applied.
    if (!targets.empty()) ApplyCast(cast);
  }
}

// Waiting casts are discarded without being applied, so this is for times when the battle on
// screen no longer matters, such as a skip or a restart.
void WORLD_ArenaBattle_01::CancelPendingHits() { _pendingHits.clear(); }

void WORLD_ArenaBattle_01::ApplyCast(const std::shared_ptr<NP::sNetCastSkillInfoT>& castInfo) {
  // Goes in through the same method that takes the server's cast notice, so arena hits follow the
  // path of ordinary ones.
  if (DataManager* dm = DataManager::inst(); dm && castInfo) dm->RecvPkt_NtfyCastSkill(*castInfo);
}

void WORLD_ArenaBattle_01::OnUpdateBuff(const AiArenaLib::AEUpdateBuff& e) {
  std::shared_ptr<cBasePawnData> data;
  if (!TryGetPawnData(e.ActorId, data)) return;
  for (const AiArenaLib::sNetBuffInfoT& b : e.UpdateInfo.BuffInfoList) data->AddBuff(*NetBuff(b), false, 0);
  for (int32_t id : e.UpdateInfo.DelBuffList) data->RemoveBuff(id, true);
  // Runs after both lists so that buffs that have ended by now are cleared as well.
  data->RemoveFinishedBuff(true);
}

// Builds a buff record from the single values of the event, with the remaining ticks converted to
// milliseconds, and then clears finished buffs as OnUpdateBuff does.
void WORLD_ArenaBattle_01::OnBuff(const AiArenaLib::AEBuff& e) {
  std::shared_ptr<cBasePawnData> data;
  if (!TryGetPawnData(e.ActorId, data)) return;
  NP::sNetBuffInfoT buff;
  buff.SkillBaseInfo = std::make_shared<NP::sNetSkillBaseT>();
  buff.SkillBaseInfo->Idx = e.SkillIdx;
  buff.SkillBaseInfo->Level = static_cast<int16_t>(e.SkillLevel);
  buff.CasterActorId = e.AttackerActorId;
  buff.CastPos = std::make_shared<NP::sNetVector3T>();
  buff.CastPos->X = e.CastPos.x;
  buff.CastPos->Y = e.CastPos.y;
  buff.CastPos->Z = e.CastPos.z;
  buff.BuffId = static_cast<int32_t>(e.BuffId);
  buff.AbliltyIdx = e.AbilityIdx;
  buff.Value = e.CalcValue;
  buff.StackCount = static_cast<int32_t>(e.StackCount);
  buff.RemainTickCount = static_cast<int32_t>(e.RemainTickCount);
  buff.TickMaxCount = static_cast<int32_t>(e.TickMaxCount);
  buff.RemainTime = TicksToMilliseconds(e.ReaminTickTime);
  data->AddBuff(buff, true, e.AttackerActorId);
  data->RemoveFinishedBuff(true);
}

void WORLD_ArenaBattle_01::OnAppear(const AiArenaLib::AEAppear& e) {
  if (detail::Row(TableManager::characterBasicTable(), e.MonsterIdx)) return;  // characters come back by Resurrect
  // An actor id used again first gives back its former mate; overwriting the entry would lose
  // track of that pawn.
  if (_matePawnData.count(e.ActorId)) Disappear(e.ActorId);
  // An area effect has no pawn and no data here. It is announced on the bus, with level 0 raised
  // to 1, and Disappear later ends it by the same id.
  if (e.ActorType == AiArenaLib::eNetActorType::AREA) {
    if (EventManager* bus = EventManager::inst())
      bus->OnSkillAppearEvent(e.ActorId, e.SummonerActorId, e.MonsterIdx, e.Lv == 0 ? 1 : e.Lv, ToVector(e.Position));
    return;
  }
  auto data = std::make_shared<cMatePawnData>();
  // Stored before the rent, because the callback compares this entry with its own data. If the id
  // has since been removed or given to a newer mate, the two differ and the pawn is returned.
  _matePawnData[e.ActorId] = data;
  data->Apply(e);
  const int64_t table = data->GetTableIndex();
  const int64_t costume = data->ClothesCostumeIndex();
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  ZonePawnOps::Get().RentMatePawn(table, costume, TmCharRoot_Monster(), [self, data, table, costume](BasePawn* pawn) {
    if (!pawn) {
      MyDebug::LogError(runtime::Format("!!! CreateMatePawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                        {table, costume}));
      // The data stays without a pawn, so later events for this mate still find it.
      return;
    }
    // Gone before its pawn came: the pawn goes straight back.
    if (!self || FindIn(self->_matePawnData, data->PawnId()) != data) {
      ZonePawnOps::Get().ReturnPawn(pawn);
      return;
    }
    if (auto* character = dynamic_cast<CharacterPawn*>(pawn)) character->InitPawn(data, {});
    self->AddMatePawn(data->PawnId(), pawn);
  });
}

void WORLD_ArenaBattle_01::OnResurrect(const AiArenaLib::AEResurrect& e) {
  auto& datas = e.ActorId > 99999999 ? _awayTeamDatas : _homeTeamDatas;
  // Creates the entry if it is missing: Disappear erases a character's data, so one that comes
  // back may have to start from a new record.
  std::shared_ptr<cOtherPawnData>& data = datas[e.ActorId];
  if (!data) data = cOtherPawnData::New();
  // Must come before AppearOther, which reads the table and costume from the data and returns the
  // pawn if the data still says dead.
  data->Apply(e);
  AppearOther(data, e.ActorId < AWAY_TEAM_PAWN_ID_VALUE, e.ActorId % 10 == 1);
  RaiseStatus(e);
}

void WORLD_ArenaBattle_01::OnGameOver(const AiArenaLib::AEGameOver& e) {
  // A round ends once; a repeated game over would add a second winner for it.
  if (_isGameOver) return;
  _isAiRunning = false;
  _isGameOver = true;
  // Comes before the delay set below, which it would otherwise cancel along with the older ones.
  UpdateManager::CancelDelayCall(gameObject());
  const bool homeWin = e.IsHomeWin;
  const int64_t ticks = e.PlayTicks;
  // Nothing to wait for after a skip, or when every cast of the round landed at once.
  if (_isSkip || _lastCastRemainTime == 0.0f) {
    GameOver(homeWin, ticks);
    return;
  }
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  // Waits as long as the longest hit delay of the round. With delays of 0.3 and 0.5 s it is 0.5 s,
  // enough for a hit queued just before the end.
  UpdateManager::OnDelayCall(gameObject(), _lastCastRemainTime, [self, homeWin, ticks] {
    if (self) self->GameOver(homeWin, ticks);
  });
}

void WORLD_ArenaBattle_01::GameOver(bool isHomeWin, int64_t playTicks) {
  _winnerTeam = isHomeWin ? eTeamSideType::Home : eTeamSideType::Away;
  _winnerTeamTypes.push_back(_winnerTeam);
  // Ticks of 100 ns to seconds: 900,000,000 ticks are 90 s.
  _playTime = static_cast<float>(static_cast<double>(playTicks) / 10000000.0);
  ArenaBattleHud::Get().StopTimer();
  ClearLinkFx();
  StartRoutine(NextRountPlay(isHomeWin));
}

// Shows the round's result, clears the field, and either starts the next round or opens the result
// window. It reads the winners list, so GameOver must add the winner first.
engine::Routine WORLD_ArenaBattle_01::NextRountPlay(bool isHomeWin) {
  engine::Ref<WORLD_ArenaBattle_01> self(this);
  if (EventManager* bus = EventManager::inst()) bus->OnUserChangeCameraModeEvent(eCameraMode::DEFAULT);
  if (!_isSkip) {
    ArenaBattleHud::Get().ShowResult(isHomeWin);
    co_await engine::WaitForSeconds{kRoundResultSeconds};
    if (!self) co_return;
  }
  DisappearAll();
  // The pawns the camera followed have just gone back to the pool.
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->ClearTarget();
  // Goes on while rounds remain, unless the first two went to the same side. Home and Home ends
  // the match after two; Home and Away leads to a third if the inputs have one. A skip ends the
  // match in any case.
  if (!_isSkip && _inputs && static_cast<size_t>(_round) + 1 < _inputs->RoundCount() &&
      (_winnerTeamTypes.size() != 2 || _winnerTeamTypes[0] != _winnerTeamTypes[1])) {
    ++_round;
    StartRoutine(Play());
    co_return;
  }
  // The winner passed is that of the last round played; the full list goes along with it.
  ArenaBattleHud::Get().OpenResult(_winnerTeam, _playTime, _winnerTeamTypes, _isSkip);
}

std::shared_ptr<cBasePawnData> WORLD_ArenaBattle_01::ArenaPawnData(int32_t pawnId) {
  std::shared_ptr<cBasePawnData> data;
  TryGetPawnData(pawnId, data);
  return data;
}

bool WORLD_ArenaBattle_01::HasPawn(int32_t pawnId) {
  BasePawn* pawn = nullptr;
  // The base class is asked first, then the arena's own maps, which it need not know.
  return ZoneWorld::HasPawn(pawnId) || TryGetPawn(pawnId, pawn);
}

CharacterPawn* WORLD_ArenaBattle_01::FindPawn(int32_t pawnId) {
  if (CharacterPawn* found = ZoneWorld::FindPawn(pawnId)) return found;
  BasePawn* pawn = nullptr;
  return TryGetPawn(pawnId, pawn) ? dynamic_cast<CharacterPawn*>(pawn) : nullptr;
}

bool WORLD_ArenaBattle_01::TryGetPawn(int32_t actorId, BasePawn*& pawn) const {
  // Searches home, then away, then mates, and leaves the pawn null on a miss. A character can have
  // data while its pawn is still being rented, so finding one does not promise the other.
  pawn = FindIn(_homeTeamPawns, actorId).Get();
  if (!pawn) pawn = FindIn(_awayTeamPawns, actorId).Get();
  if (!pawn) pawn = GetMatePawn(actorId);
  return pawn != nullptr;
}

bool WORLD_ArenaBattle_01::TryGetPawnData(int32_t actorId, std::shared_ptr<cBasePawnData>& data) const {
  // Same search order as TryGetPawn, over the data maps.
  data = FindIn(_homeTeamDatas, actorId);
  if (!data) data = FindIn(_awayTeamDatas, actorId);
  if (!data) data = FindIn(_matePawnData, actorId);
  return data != nullptr;
}

WORLD_ArenaBattle_01::eTeamSideType WORLD_ArenaBattle_01::GetTeamSideType(int32_t actorId) const {
  return SideOf(actorId, 0);
}

WORLD_ArenaBattle_01::eTeamSideType WORLD_ArenaBattle_01::SideOf(int32_t actorId, int depth) const {
  if (_homeTeamDatas.count(actorId)) return eTeamSideType::Home;
  if (_awayTeamDatas.count(actorId)) return eTeamSideType::Away;
  // A summoner chain that loops ends as the away side.
  if (const auto mate = FindIn(_matePawnData, actorId); mate && depth < kSummonerDepthMax)
    return SideOf(mate->SummonerPawnId(), depth + 1);
  return eTeamSideType::Away;
}

void WORLD_ArenaBattle_01::Disappear(int32_t actorId) {
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (const bool home : {true, false}) {
    auto& datas = home ? _homeTeamDatas : _awayTeamDatas;
    auto& pawns = home ? _homeTeamPawns : _awayTeamPawns;
    // Both maps must know the id before the entry is removed here; otherwise the search moves on.
    if (!datas.count(actorId) || !pawns.count(actorId)) continue;
    if (BasePawn* pawn = pawns[actorId].Get()) ops.ReturnPawn(pawn);
    datas.erase(actorId);
    pawns.erase(actorId);
    return;
  }
  if (_matePawnData.count(actorId)) {
    // The pawn is returned while the mate's data is still in the map, and the data is erased after
    // it.
    ReturnPawn(actorId);
    _matePawnData.erase(actorId);
    return;
  }
  // An id that matches no character or mate is taken for an area effect, the counterpart of the
  // AREA branch in OnAppear.
  if (EventManager* bus = EventManager::inst()) bus->OnSkillDisappearEvent(actorId);
}

void WORLD_ArenaBattle_01::DisappearAll() {
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (auto* pawns : {&_homeTeamPawns, &_awayTeamPawns}) {
    for (auto& [id, pawn] : *pawns)
      if (BasePawn* p = pawn.Get()) ops.ReturnPawn(p);
    pawns->clear();
  }
  _homeTeamDatas.clear();
  _awayTeamDatas.clear();
  // The loop walks the data map itself, so ReturnPawn must not remove entries from it; they are
  // cleared together afterwards.
  for (const auto& [id, data] : _matePawnData) ReturnPawn(id);
  _matePawnData.clear();
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::CLEAR_FX);
}

float WORLD_ArenaBattle_01::GetAnimationFristHitTiming(int32_t actorId, bool isNormalAttack) const {
  // A negative index asks for the first hit or projectile event instead of a fixed place in the
  // list.
  return GetAnimationHitTiming(actorId, -1, isNormalAttack);
}

// Gives the time of a hit within the animation the pawn is playing now, so it must be asked while
// the cast's animation runs. A result of 0 stands for no timing found, and OnSkillCast then
// applies the cast at once.
float WORLD_ArenaBattle_01::GetAnimationHitTiming(int32_t actorId, int32_t hitIndex, bool isNormalAttack) const {
  BasePawn* pawn = nullptr;
  std::shared_ptr<cBasePawnData> data;
  if (!TryGetPawn(actorId, pawn) || !TryGetPawnData(actorId, data)) return 0.0f;
  const std::vector<engine::AnimationEvent>* events = ZonePawnOps::Get().CurrAnimationEvents(*pawn);
  if (!events || events->empty()) return 0.0f;
  const engine::AnimationEvent* found = nullptr;
  if (hitIndex < 0) {
    for (const engine::AnimationEvent& ev : *events)
      if (ev.functionName == TARGET_HIT || ev.functionName == THROW_PROJECTILE) {
        found = &ev;
        break;
      }
  } else if (static_cast<size_t>(hitIndex) < events->size()) {
    // A given index counts all events of the animation, of whatever kind. One beyond the end finds
    // nothing and leads to 0.
    found = &(*events)[static_cast<size_t>(hitIndex)];
  }
  if (!found) return 0.0f;
  // Scaled by the actor's own speed value: an event at 0.6 with a value of 1.5 gives 0.9.
  return found->time * (isNormalAttack ? data->TotalAttackSpeed() : data->TotalSkillSpeed());
}

void WORLD_ArenaBattle_01::ProgressBuffRemainSec(float frameSeconds) {
  // Buff time follows the play speed: at speed 3 a frame of 0.02 s takes 0.06 s off. The two teams
  // are covered, mates are not.
  const float seconds = frameSeconds * _playSpeed;
  for (auto* datas : {&_homeTeamDatas, &_awayTeamDatas}) {
    for (const auto& [id, data] : *datas) {
      if (!data) continue;
      // The ids are copied first because lowering a buff's time may remove it from the dictionary
      // being read. The vector is a member, so its memory is reused from frame to frame.
      _buffIds.clear();
      for (const auto& entry : data->BuffDataDic()) _buffIds.push_back(entry.key);
      for (int32_t buffId : _buffIds) data->MinusBuffArenaRemainSec(buffId, seconds);
    }
  }
}

std::vector<float> WORLD_ArenaBattle_01::GetCharacterStatsForArena(const std::map<eCharacterStatType, float>& stats) {
  // The array is indexed by the net stat's number, and its size relies on IMMUN having the highest
  // one.
  constexpr int kNetStats = static_cast<int>(eNetStatType::IMMUN) + 1;
  std::vector<float> out(kNetStats, 0.0f);
  for (int i = 0; i < kNetStats; ++i) {
    const eCharacterStatType client = TableManager::Character::ConvertNetStatToClientStat(static_cast<eNetStatType>(i));
    // Stats without a client counterpart, and those missing from the input, keep the 0 set above.
    if (client == eCharacterStatType::NONE) continue;
    if (const auto it = stats.find(client); it != stats.end()) out[static_cast<size_t>(i)] = it->second;
  }
  return out;
}

AiArenaLib::sNetDBBuffInfoT WORLD_ArenaBattle_01::GetBuffInfo(int32_t slot,
                                                            const tbl::cArenaFormationTable_Record& formation) {
  const int64_t skill = slot == 0   ? formation.FORMATION_PASSIVE_SKILL_INDEX_0
                        : slot == 1 ? formation.FORMATION_PASSIVE_SKILL_INDEX_1
                                    : formation.FORMATION_PASSIVE_SKILL_INDEX_2;
  const int64_t level = slot == 0   ? formation.SKILL_LEVEL_INDEX_0
                        : slot == 1 ? formation.SKILL_LEVEL_INDEX_1
                                    : formation.SKILL_LEVEL_INDEX_2;
  const auto levelRow = detail::Row(TableManager::skillLevelTable(), skill, level);
  const auto ability = levelRow ? detail::Row(TableManager::skillAbilityValueTable(), levelRow->SKILL_ABILITYVALUE_INDEX_01)
                                : nullptr;
  AiArenaLib::sNetDBBuffInfoT buff;
  // A missing level or ability row gives an empty record, not an error. Past this point levelRow
  // is known to exist, since the ability was found through it.
  if (!ability) return buff;
  buff.skillIdx = skill;
  buff.skillLevel = static_cast<int32_t>(level);
  // The largest 32-bit value, so the formation's effect does not run out during a battle.
  buff.remainTime = 2147483647;
  buff.abilityValueIdx = levelRow->SKILL_ABILITYVALUE_INDEX_01;
  // The magnitude the simulator gives the same formation skill.
  buff.abilityValue = static_cast<float>(ability->ABILITY_TYPE_VALUE_01);
  return buff;
}

void WORLD_ArenaBattle_01::OnDestroy() {
  // Subscriptions and clocks go first, so no frame tick or bus event enters while the rest is
  // taken down. The simulator follows, and the base class is last because the steps before it
  // still use this object.
  for (rx::Disposable& d : _subscribers) d.Dispose();
  _subscribers.clear();
  _hitClock.Dispose();
  CancelIntroDelays();
  if (engine::PlayableDirector* intro = _arenaIntroCutScene.Get(); intro && _introStoppedHandler != 0)
    intro->RemoveStopped(_introStoppedHandler);
  CancelPendingHits();
  _main.reset();
  ZoneWorld::OnDestroy();
}

}  // namespace VORN
