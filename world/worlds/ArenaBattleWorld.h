#pragma once
// The arena map's world: it replays a match from the arena model's decks and
// seed on the deterministic battle simulator, one round per deck pair (best
// of three with three decks), one simulator step (0.1 s of battle) at most a
// frame scaled by the play speed, and turns the simulator's events into the
// pawn data, pawns and battle events the field would get from a server. Cast
// results wait for the caster's hit moment on the scaled game clock, each
// with its own record, in a bounded list the world owns.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "arena_sim/AiEvents.h"
#include "arena_sim/ParamFamily.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rx/Disposable.h"
#include "world/zone/ZoneWorld.h"

namespace engine {
class PlayableDirector;
class VirtualCamera;
}  // namespace engine

namespace AiArenaLib {
class ArenaBattleInputs;
class ArenaRound;
class EventRecorder;
}  // namespace AiArenaLib

namespace VORN {

namespace NetPacket {
struct sNetCastSkillInfoT;
struct sNetBuffInfoT;
}  // namespace NetPacket

// A simulated cast result as the game server's cast notice carries it (the
// AI simulator hands its casts to the client the same way).
std::shared_ptr<NetPacket::sNetCastSkillInfoT> ArenaCastNotice(const AiArenaLib::sNetCastSkillInfoT& cast);
namespace tbl {
struct cArenaFormationTable_Record;
}
class cBasePawnData;
class cOtherPawnData;
class cMatePawnData;
class cArenaData;

// The arena battle screen (UIPanel_ArenaHud and its battle entry) as the
// world drives it; the screen answers once it is built, until then nothing
// shows.
class IArenaBattleHud {
 public:
  virtual ~IArenaBattleHud() = default;
  virtual void SetBattleHud(std::span<const std::shared_ptr<cOtherPawnData>> /*home*/,
                            std::span<const std::shared_ptr<cOtherPawnData>> /*away*/, int32_t /*playTimeMax*/) {}
  virtual void StartTimer() {}
  virtual void StopTimer() {}
  virtual void ShowResult(bool /*homeWin*/) {}
  virtual void OpenResult(AiArenaLib::eTeamSideType /*winner*/, float /*playTime*/,
                          const std::vector<AiArenaLib::eTeamSideType>& /*winners*/, bool /*isSkip*/) {}
};

// What the arena battle screen asks of the world that plays the match out;
// the screen finds it as the current zone world.
class IArenaBattleHost {
 public:
  virtual ~IArenaBattleHost() = default;
  // The simulation advances frame by frame.
  virtual bool IsAiRunning() const = 0;
  virtual void ArenaSkip() = 0;
  virtual void ArenaNextRound() = 0;
  // Moves the speed on (1, 2, 3), stores it and returns it.
  virtual float SetPlaySpeed() = 0;
  virtual float PlaySpeed() const = 0;
  virtual bool TryGetPawn(int32_t actorId, BasePawn*& pawn) const = 0;
  virtual bool TryGetPawnData(int32_t actorId, std::shared_ptr<cBasePawnData>& data) const = 0;
  // The same match again from its first round.
  virtual void PlayArena() = 0;
};

class ArenaBattleHud {
 public:
  static IArenaBattleHud& Get();
  // None puts the neutral screen back.
  static void Set(IArenaBattleHud* hud);
};

class WORLD_ArenaBattle_01 : public ZoneWorld, public IArenaBattleHost {
  VORN_ENGINE_TYPE(WORLD_ArenaBattle_01, ZoneWorld)

 public:
  using eTeamSideType = AiArenaLib::eTeamSideType;
  static constexpr int64_t NEXT_CALCUL_TICK_INTERVAL = 1000000;
  static constexpr int32_t HOME_TEAM_PAWN_ID_VALUE = 10000000;
  static constexpr int32_t AWAY_TEAM_PAWN_ID_VALUE = 100000000;
  static constexpr const char* TARGET_HIT = "TargetHit";
  static constexpr const char* THROW_PROJECTILE = "ThrowProjectile";
  static constexpr float kStepSeconds = 0.1f;
  // More decks would alias actor ids across the sides.
  static constexpr size_t kMaxDecksPerSide = 9;
  static constexpr float kRentWaitSeconds = 10.0f;
  static constexpr size_t kMaxPendingHits = 512;
  static constexpr int kSummonerDepthMax = 16;
  static constexpr float kRoundResultSeconds = 3.0f;
  static constexpr const char* kHudWindow = "UIPanel_ArenaHud";
  // The scene's intro: its timeline, its camera and the arena's default
  // fixed camera.
  static constexpr const char* kIntroCutScenePath = "CUT_ArenaIntro";
  static constexpr const char* kIntroCameraPath = "WORLD_CAMERA/CAM_ArenaIntro";
  static constexpr const char* kDefaultCameraPath = "WORLD_CAMERA/CAM_ArenaDefault";
  static constexpr int kIntroCameraPriority = 5;
  static constexpr float kIntroBlendOutSeconds = 1.5f;
  static constexpr float kHomeIdleSeconds = 1.5f;
  static constexpr float kAwayIdleSeconds = 2.5f;
  static constexpr float kIntroCameraHoldSeconds = 0.05f;
  static constexpr float kRoundStartSeconds = 1.5f;
  static constexpr float kDefaultBlendSeconds = 0.5f;

  WORLD_ArenaBattle_01();
  ~WORLD_ArenaBattle_01() override;

  engine::Routine SetupInstanceWorld(eInstanceIntroType introType) override;
  engine::Routine PlayIntroCutscene() override;
  void PlayArena() override;
  float SetPlaySpeed() override;
  float PlaySpeed() const override { return _playSpeed; }
  bool IsAiRunning() const override { return _isAiRunning; }
  bool IsGameOver() const { return _isGameOver; }
  void ArenaSkip() override;
  void ArenaNextRound() override;

  // The simulator's events.
  void OnAiEvent(AiArenaLib::eAiEventState state, const AiArenaLib::IAE* record);

  // The field's look-ups reach the arena's actors too.
  std::shared_ptr<cBasePawnData> ArenaPawnData(int32_t pawnId) override;
  bool HasPawn(int32_t pawnId) override;
  CharacterPawn* FindPawn(int32_t pawnId) override;
  // What the pawns and the state ask of the arena: sides, speed, and the
  // disappearances it takes itself.
  int32_t ArenaTeamSideType(int32_t pawnId) override { return static_cast<int32_t>(GetTeamSideType(pawnId)); }
  float ArenaPlaySpeed() override { return _playSpeed; }
  bool ArenaBattleDisappear(int32_t pawnId) override {
    Disappear(pawnId);
    return true;
  }
  bool TryGetPawn(int32_t actorId, BasePawn*& pawn) const override;
  bool TryGetPawnData(int32_t actorId, std::shared_ptr<cBasePawnData>& data) const override;
  eTeamSideType GetTeamSideType(int32_t actorId) const;
  bool IsHomePawn(int32_t actorId) const { return _homeTeamPawns.count(actorId) > 0; }
  bool IsAwayPawn(int32_t actorId) const { return _awayTeamPawns.count(actorId) > 0; }
  void Disappear(int32_t actorId);
  void DisappearAll();
  float GetAnimationFristHitTiming(int32_t actorId, bool isNormalAttack) const;
  float GetAnimationHitTiming(int32_t actorId, int32_t hitIndex, bool isNormalAttack) const;
  void ProgressBuffRemainSec(float frameSeconds);

  // Simulator inputs of a local character: one value per network stat (MHP
  // 0 to IMMUN 61) from its client stats; the buff of a formation's passive
  // slot (empty without its skill level and ability-value records).
  static std::vector<float> GetCharacterStatsForArena(const std::map<eCharacterStatType, float>& stats);
  static AiArenaLib::sNetDBBuffInfoT GetBuffInfo(int32_t slot, const tbl::cArenaFormationTable_Record& formation);

  // The simulator takes no step while held: the replay side's tests feed
  // their own events to a live round.
  void HoldStepsForTests(bool held) { _stepsHeldForTests = held; }
  int32_t Round() const { return _round; }
  size_t RoundCount() const;
  const std::vector<eTeamSideType>& WinnerTeamTypes() const { return _winnerTeamTypes; }
  float PlayTime() const { return _playTime; }
  float LastCastRemainTime() const { return _lastCastRemainTime; }
  size_t PendingHitCount() const { return _pendingHits.size(); }
  const std::map<int32_t, std::shared_ptr<cOtherPawnData>>& HomeTeamDatas() const { return _homeTeamDatas; }
  const std::map<int32_t, std::shared_ptr<cOtherPawnData>>& AwayTeamDatas() const { return _awayTeamDatas; }
  const std::map<int32_t, std::shared_ptr<cMatePawnData>>& MatePawnDatas() const { return _matePawnData; }
  // The match's event log: every event the handler was given, as the
  // simulator tool prints it.
  const AiArenaLib::EventRecorder* EventLog() const { return _eventLog.get(); }
  // Why decks play no round (formation missing, beyond the ninth).
  const std::vector<std::string>& SkippedDecks() const { return _skippedDecks; }
  engine::VirtualCamera* ArenaDefaultVCam() const { return _arenaDefaultVCam.Get(); }
  engine::PlayableDirector* ArenaIntroCutScene() const { return _arenaIntroCutScene.Get(); }
  engine::VirtualCamera* ArenaIntroCutSceneCam() const { return _arenaIntroCutSceneCam.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct PendingHit {
    float remainSec = 0.0f;
    std::shared_ptr<NetPacket::sNetCastSkillInfoT> castInfo;
  };

  engine::Routine AsycPlayArena();
  engine::Routine Play();
  engine::Routine SetupArena();
  engine::Routine SetupArenaCharacter();
  engine::Routine OpenArenaHudWindow();
  engine::Routine NextRountPlay(bool isHomeWin);
  void CreateParamFamilyData();
  void RegistAiCallback();
  // A round without its season record or its simulator (no readable decks,
  // no deck left) cannot be shown: the player is told, the battle screen closes
  // and the field opens again; no result is reported.
  void EndUnstartedBattle();
  void ArenaEventSubscirbe();
  void Stopped_IntroCutScene();
  // Every pawn of a side plays its idle at normal speed.
  void PlaySideIdle(bool home);
  // The intro's delayed calls, tied to the world object; several run at once.
  void IntroDelay(float seconds, std::function<void()> act);
  void CancelIntroDelays();
  void RunArena();
  void GameOver(bool isHomeWin, int64_t playTicks);
  void StepClock();
  void TickPendingHits(float seconds);
  void CancelPendingHits();
  void ApplyCast(const std::shared_ptr<NetPacket::sNetCastSkillInfoT>& castInfo);

  void OnSight(const AiArenaLib::AESight& e);
  void OnTargetChase(const AiArenaLib::AETargetChase& e);
  void OnSkillCasting(const AiArenaLib::AESkillCasting& e);
  void OnSkillCast(const AiArenaLib::AESkillCast& e);
  void OnUpdateBuff(const AiArenaLib::AEUpdateBuff& e);
  void OnBuff(const AiArenaLib::AEBuff& e);
  void OnAppear(const AiArenaLib::AEAppear& e);
  void OnResurrect(const AiArenaLib::AEResurrect& e);
  void OnGameOver(const AiArenaLib::AEGameOver& e);
  void RaiseStatus(const AiArenaLib::IAE& e);
  // leaderMarks: the control mark; leaderMark: the leader's look of it.
  void AppearOther(const std::shared_ptr<cOtherPawnData>& data, bool leaderMarks, bool leaderMark);
  eTeamSideType SideOf(int32_t actorId, int depth) const;

  engine::Ref<engine::VirtualCamera> _arenaDefaultVCam;
  engine::Ref<engine::PlayableDirector> _arenaIntroCutScene;
  engine::Ref<engine::VirtualCamera> _arenaIntroCutSceneCam;
  int _introStoppedHandler = 0;
  std::vector<rx::Disposable> _introDelays;
  std::unique_ptr<AiArenaLib::ArenaBattleInputs> _inputs;
  std::vector<std::string> _skippedDecks;
  std::map<int32_t, std::shared_ptr<cOtherPawnData>> _homeTeamDatas;
  std::map<int32_t, std::shared_ptr<cOtherPawnData>> _awayTeamDatas;
  std::map<int32_t, std::shared_ptr<cMatePawnData>> _matePawnData;
  std::map<int32_t, engine::Ref<BasePawn>> _homeTeamPawns;
  std::map<int32_t, engine::Ref<BasePawn>> _awayTeamPawns;
  std::deque<PendingHit> _pendingHits;
  std::vector<eTeamSideType> _winnerTeamTypes;
  int32_t _round = 0;
  float _playSpeed = 0.0f;
  std::vector<rx::Disposable> _subscribers;
  rx::Disposable _hitClock;
  std::unique_ptr<AiArenaLib::ArenaRound> _main;
  std::unique_ptr<AiArenaLib::EventRecorder> _eventLog;
  bool _isAiRunning = false;
  bool _isGameOver = false;
  bool _isSkip = false;
  bool _stepsHeldForTests = false;
  eTeamSideType _winnerTeam = eTeamSideType::Home;
  float _playTime = 0.0f;
  float _lastCastRemainTime = 0.0f;
  float _stepAccumulator = 0.0f;
  int _pendingRents = 0;
  std::vector<int32_t> _buffIds;  // kept: the countdown runs every frame
};

}  // namespace VORN
