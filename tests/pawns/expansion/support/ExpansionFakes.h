/*
 * Stands in for the game around a presentation script: what the script asks of its pawn is written
 * to a time-stamped trace, and animation requests come back to it as state changes. An accepted
 * request queues a state name, and the pawn's LateUpdate turns it into exit and enter notices on
 * the pawn's trigger. The same LateUpdate steps the effect pool, which hands made effects to the
 * callbacks passed with the requests. ExpansionField owns the pool and the zone. Its Open resets
 * the global state, loads the fixture rows and publishes the zone, so it has to run before a pawn
 * is made.
 */
#pragma once
// Recording stand-ins for the presentation scripts' tests: a monster and a
// hero pawn that keep the animation rules the scripts rely on (a repeated
// triple is ignored, NONE releases the rotation lock unless it is fixed,
// IDLE keeps it, a city refuses the battle state, the hero's "SkillValue"
// is the count or 1) and play the requested states on a scripted animator
// at the next frame; an effect pool that hands effects over at once, after
// some frames or never; and a zone world that records warnings, preloads
// and boss registrations.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/ExpansionPawnPorts.h"
#include "pawns/kinds/PawnExpansion.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cBossSkillTable.h"
#include "tables/gen/cInfluenceConflictTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace exptest {

// Exact binary steps, so that waits land within one step of their moment.
constexpr float kStep = 1.0f / 32768.0f;

struct TraceLine {
  // Taken from realtimeSinceStartup when the note is made, so two lines can be compared in
  // multiples of kStep.
  float at = 0.0f;
  std::string what;
};

// An effect of the fake pool: counts its returns, answers its dependants.
class FakeFx : public VORN::FxEntry {
  VORN_ENGINE_TYPE(FakeFx, VORN::FxEntry)

 public:
  // A count and not a flag, so an effect returned twice shows as 2.
  int returns = 0;
  std::vector<VORN::sFxDependanceData> deps;
  engine::Routine OnPlay() override { co_return; }
  // Only counts. The object is not handed back to a pool, so a test can still inspect it
  // afterwards.
  void Return(VORN::eFactoryPoolingCountType) override { ++returns; }
  // The span views deps directly, so deps must not be resized while a caller still reads it.
  std::span<const VORN::sFxDependanceData> GetDependences() const override { return deps; }
};

// The effect pool as the pawns' PlayFx sees it.
class FakeFxPool {
 public:
  // Immediate runs the arrival inside Play, before the caller's own request has returned. The
  // other two modes return first.
  enum class Mode { Immediate, AfterFrames, Never };
  Mode mode = Mode::Immediate;
  // Copied into each request when Play queues it, so a later change leaves waiting effects alone.
  // Both 1 and 0 arrive at the next Frame.
  int frames = 1;
  // Looked up by effect name and copied in Make, so an entry has to be there before the effect is
  // made.
  std::map<std::string, std::vector<VORN::sFxDependanceData>> dependants;
  struct Rent {
    std::string name;
    VORN::eFxType type{};
    engine::Vector3 pos;
  };
  // Filled before the mode is looked at, so requests are listed even when the pool never answers.
  std::vector<Rent> rents;
  std::vector<engine::Ref<FakeFx>> made;

  void Play(const std::string& name, std::function<void(VORN::FxEntry*)> arrival, VORN::eFxType type,
            const engine::Vector3& pos) {
    // A nameless request is neither recorded nor answered; its callback is dropped.
    if (name.empty()) return;
    rents.push_back({name, type, pos});
    if (mode == Mode::Never) return;
    if (mode == Mode::Immediate) {
      arrival(Make(name));
      return;
    }
    pending_.push_back({frames, name, std::move(arrival)});
  }
  // One frame of the pool: late effects whose frames ran out arrive.
  void Frame() {
    // The list is moved out first because an arrival may call Play again and append to pending_.
    // Such a new request then waits for the next Frame, and the loop's iterators stay valid.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
      // With frames = 2 the first Frame lowers left to 1 and queues the request again; the second
      // lowers it to 0 and delivers.
      if (--p.left > 0) {
        pending_.push_back(std::move(p));
        continue;
      }
      p.arrival(Make(p.name));
    }
  }
  // Name and dependants are set before the effect is returned, so an arrival callback sees it
  // complete.
  FakeFx* Make(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* fx = go->AddComponent<FakeFx>();
    fx->SetFxName(name);
    if (auto it = dependants.find(name); it != dependants.end()) fx->deps = it->second;
    made.emplace_back(fx);
    return fx;
  }
  // Sums over all effects made under the name; those whose object no longer exists are passed
  // over.
  int Returned(const std::string& name) const {
    int n = 0;
    for (const auto& r : made)
      if (r.Get() && r->FxName() == name) n += r->returns;
    return n;
  }

 private:
  struct Pending {
    int left;
    std::string name;
    std::function<void(VORN::FxEntry*)> arrival;
  };
  std::vector<Pending> pending_;
};

// The zone world and the world manager.
class FakeExpansionZone final : public VORN::IPawnZoneWorld, public VORN::IPawnWorld {
 public:
  struct Warning {
    int32_t binding = 0;
    engine::Vector3 pos;
    int64_t skill = 0;
    VORN::eNetSkillTargetPatternType pattern{};
    float time = 0.0f;
    VORN::eTeamTags team{};
  };
  std::vector<Warning> warnings;
  std::vector<std::string> preloads;
  std::vector<engine::Ref<VORN::CharacterPawn>> bosses;
  std::string className = "ZoneWorld";
  // When false, curZoneWorld answers null, which lets a test run a script with no zone present.
  bool open = true;

  // One object plays both roles: it is registered as the world and names itself as the current
  // zone.
  VORN::IPawnZoneWorld* curZoneWorld() override { return open ? this : nullptr; }
  void ShowSkillIndicator(int32_t bindingIndex, engine::Transform*, const engine::Vector3& targetPos,
                          const std::shared_ptr<VORN::tbl::cSkillLevelTable_Record>& level, float time,
                          VORN::eTeamTags team) override {
    // A missing level row is recorded as skill 0 with pattern NONE, so the call still leaves a
    // warning to check.
    warnings.push_back({bindingIndex, targetPos, level ? level->SKILL_INDEX : 0,
                        level ? level->TARGET_PATTERN_TYPE : VORN::eNetSkillTargetPatternType::NONE, time, team});
  }
  void PreloadFx(const std::string& name) override { preloads.push_back(name); }
  int bossApplies = 0;
  void ApplyBossMonsterPawn(VORN::CharacterPawn*) override { ++bossApplies; }
  std::string_view CurZoneClassName() override { return className; }
};

// What both fake pawns share: id, trace, effects through the pool, and the
// scripted animator that enters requested states at the next frame.
class FakePawnBase : public engine::Behaviour {
  VORN_ENGINE_TYPE(FakePawnBase, engine::Behaviour)

 public:
  int32_t pawnId = 7;
  int64_t tableIndex = 900001;
  int64_t castSkillIndex = 0;
  // While unset, the monster reports that it has no influence type and leaves the caller's
  // variable untouched.
  std::optional<VORN::eNetInfluenceType> influence;
  std::string clip = "Idle";
  bool city = false;
  std::map<std::string, float> lengths;  // state -> seconds; 1 s unless listed
  FakeFxPool* pool = nullptr;
  std::vector<TraceLine> trace;
  std::vector<VORN::ePawnState> states;
  // Owned by the pawn. Triggers hands out the bare pointer, which is good only as long as the pawn
  // lives.
  std::unique_ptr<rx::ObservableStateMachineTrigger> trigger = std::make_unique<rx::ObservableStateMachineTrigger>();
  std::string current;  // the state the scripted animator is in

  bool record = true;  // off: no trace (a benchmark's own allocations)
  void Note(std::string what) {
    if (record) trace.push_back({engine::Time::realtimeSinceStartup(), std::move(what)});
  }
  // "Skill_NN_VV" without a new string each time.
  static const std::string& SkillState(int32_t n, int32_t v) {
    // Built once, on the first call. The index is n * 10 + v, so n = 2 and v = 3 pick entry 23,
    // "Skill_02_03".
    static const auto names = [] {
      std::vector<std::string> all;
      for (int32_t i = 0; i < 10 * 10; ++i) all.push_back(runtime::Format("Skill_{0:00}_{1:00}", {i / 10, i % 10}));
      return all;
    }();
    static const std::string none;
    // Numbers outside 0 to 9 give the empty string. Queued as a state, that leaves the current
    // state and enters none.
    return n >= 0 && n < 10 && v >= 0 && v < 10 ? names[size_t(n * 10 + v)] : none;
  }
  // The lines starting with the prefix, in order.
  std::vector<std::string> Lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : trace)
      if (l.what.starts_with(prefix)) out.push_back(l.what);
    return out;
  }
  // nth counts from 0 and is lowered only on a match, because && stops at a different text. With
  // nth = 1 the first match lowers it to 0 and the second one is returned.
  std::optional<float> TimeOf(std::string_view what, int nth = 0) const {
    for (const auto& l : trace)
      if (l.what == what && nth-- == 0) return l.at;
    return std::nullopt;
  }
  // Asks the scripted animator for a state at the next frame.
  void Enter(const std::string& state) { queued_.push_back(state); }
  // Enters (and leaves the current state) now.
  void EnterNow(const std::string& state) {
    engine::Animator* animator = Animator();
    // The exit notice goes out while current still holds the old state, and the enter notice after
    // it holds the new one. Entering the same state again sends both.
    if (!current.empty()) trigger->OnStateExit(*animator, Info(current), 0);
    current = state;
    if (!state.empty()) trigger->OnStateEnter(*animator, Info(state), 0);
  }
  engine::AnimatorStateInfo Info(const std::string& state) const {
    engine::AnimatorStateInfo info;
    info.shortNameHash = engine::AnimatorNameHash(state);
    // The state is identified by its short name hash alone; the full path is left at 0.
    info.fullPathHash = 0;
    auto it = lengths.find(state);
    // The one second default keeps waits on a state's length finite for states a test did not
    // list.
    info.length = it == lengths.end() ? 1.0f : it->second;
    return info;
  }
  std::vector<rx::ObservableStateMachineTrigger*> Triggers() { return {trigger.get()}; }

  // After the frame's delayed calls, as an animator steps after the scripts.
  void LateUpdate() override {
    // The pool goes first, so a state requested by an arriving effect is still entered in this
    // same LateUpdate. Each pawn holding the pool steps it: with two such pawns, a delay of 2 runs
    // out in one frame.
    if (pool) pool->Frame();
    if (queued_.empty()) return;
    // Handlers called by EnterNow may call Enter, which then adds to the emptied queue and waits
    // for the next frame. Swapping two kept vectors also reuses their memory.
    entering_.swap(queued_);
    for (const auto& s : entering_) EnterNow(s);
    entering_.clear();
  }

 protected:
  // Adds an animator on first use when the object has none, since the trigger's notices take one
  // by reference.
  engine::Animator* Animator() {
    auto* a = gameObject()->GetComponent<engine::Animator>();
    return a ? a : gameObject()->AddComponent<engine::Animator>();
  }
  std::vector<std::string> queued_, entering_;
};

// Remembers the last accepted animation triple and compares new requests with it. Accepted ones go
// either to the scripted states or, when real is set, to that animator's parameters, never to
// both.
class FakeMonster final : public FakePawnBase, public VORN::IExpansionMonsterPawn {
  VORN_ENGINE_TYPE(FakeMonster, FakePawnBase)

 public:
  // Needed only to release the rotation lock; while null, that step is skipped.
  VORN::MonsterPawnExpansion* script = nullptr;
  // The starting triple is NONE, 0, 0, so a first request with exactly these values counts as a
  // repeat: it leaves no trace line and releases no lock.
  VORN::eCharacterAnimation lastType = VORN::eCharacterAnimation::NONE;
  int32_t lastNumber = 0, lastValue = 0;

  engine::Component* ExpansionComponent() override { return this; }
  // The pawn body whose model a script may reach (none by default).
  VORN::CharacterPawn* body = nullptr;
  VORN::CharacterPawn* ExpansionCharacterPawn() override { return body; }
  int32_t ExpansionPawnId() const override { return pawnId; }
  int64_t ExpansionTableIndex() const override { return tableIndex; }
  int64_t ExpansionCastSkillIndex() const override { return castSkillIndex; }
  bool TryGetPawnInfluenceType(VORN::eNetInfluenceType& type) const override {
    if (influence) type = *influence;
    return influence.has_value();
  }
  engine::Transform* ExpansionTransform() override { return transform(); }
  void ExpansionSetState(VORN::ePawnState state) override {
    // The refused state is not recorded either, so its absence from states is what a test checks.
    if (city && state == VORN::ePawnState::STATE_BATTLE) return;
    states.push_back(state);
  }
  std::string ExpansionCurrAnimationName() const override { return clip; }
  float ExpansionAnimationLength(std::string_view name) const override {
    auto it = lengths.find(std::string(name));
    // An unlisted clip is 0 seconds long here, while the scripted animator gives the same missing
    // entry 1 second.
    return it == lengths.end() ? 0.0f : it->second;
  }
  std::map<std::string, float> firstHits;  // clip -> its first animation event
  float ExpansionAnimationFirstHitEventSec(std::string_view name) const override {
    auto it = firstHits.find(std::string(name));
    return it == firstHits.end() ? 0.0f : it->second;
  }
  void ExpansionPlayFx(const std::string& name, FxArrival arrival, VORN::eFxType type,
                       const engine::Vector3& pos) override {
    // Noted before the pool is asked, so the cast line precedes whatever an immediate arrival
    // writes.
    if (record) Note("cast " + name);
    if (pool) pool->Play(name, std::move(arrival), type, pos);
  }
  void ExpansionPlayAttackFx(const std::string& name, float, float distance, float, VORN::eFxType, bool,
                             const engine::Vector3& pos, const engine::Vector3&, int64_t interaction) override {
    if (!record) return;
    // The position, distance and interaction parts are added only when they are not zero, which
    // keeps the lines for plain effects short.
    std::string line = "fx " + name + (pos.sqrMagnitude() > 0.0f ? " at" : "");
    if (distance != 0.0f) line += runtime::Format(" distance {0}", {distance});
    if (interaction != 0) line += runtime::Format(" interaction {0}", {interaction});
    Note(std::move(line));
    lastAttackFxPos = pos;
  }
  engine::Vector3 lastAttackFxPos;
  void ExpansionRemoveCurAttackFx() override { Note("remove attack fx"); }
  void ExpansionSetCurAttackDependanceFxData(VORN::eFxDependanceType, const std::string& name) override {
    Note("dependance " + name);
  }
  void ExpansionSetLODType(int32_t lod) override { Note("lod " + std::to_string(lod)); }
  void ExpansionPlayAnimation(VORN::eCharacterAnimation type, int32_t number, int32_t value) override {
    using A = VORN::eCharacterAnimation;
    // A repeat leaves before the trace, the parameters and the state queue are touched, so a state
    // that should play again needs a different request in between.
    if (type == lastType && number == lastNumber && value == lastValue) return;
    lastType = type;
    lastNumber = number;
    lastValue = value;
    if (real) Drive(type, number, value);
    switch (type) {
      case A::SKILL:
        if (record) Note(runtime::Format("skill {0} {1}", {number, value}));
        if (!real) Enter(SkillState(number, value));
        break;
      case A::ATTACK:
        Note(runtime::Format("attack {0}", {number}));
        if (!real) Enter(runtime::Format("Attack_{0:00}_01", {number}));
        break;
      // Idle is only noted: no scripted state is queued and the rotation lock stays as it was.
      case A::IDLE: Note("idle"); break;
      // Every type other than SKILL, ATTACK and IDLE ends here, is traced as "none" and releases
      // the lock unless the script has fixed it.
      default:
        Note("none");
        if (script && !script->IsFixLockRotation()) script->SetIsLockRotation(false);
        break;
    }
  }
  // Does not touch the remembered triple, so the animation request made before a stand is still
  // treated as a repeat after it.
  void ExpansionPlayStand() override {
    Note("stand");
    if (real) real->SetTrigger("Stand");
  }
  // A real animator on a generated controller instead of the scripted one:
  // the parameters as the monster pawn sets them.
  engine::Animator* real = nullptr;
  // Clears everything, then sets what the type needs. SKILL with number 2 and value 3 gives Fight,
  // SkillValue 3 and Skill_02; other types than SKILL and ATTACK leave all cleared.
  void Drive(VORN::eCharacterAnimation type, int32_t number, int32_t value) {
    using A = VORN::eCharacterAnimation;
    // A flag outside this list would stay set after the next request, so a controller with more
    // attacks or skills needs them added here.
    for (const char* flag : {"Fight", "Attack", "Attack_01", "Attack_02", "Attack_03", "Skill_01", "Skill_02",
                             "Skill_03", "Skill_04", "Skill_05"})
      real->SetBool(flag, false);
    real->SetInteger("SkillValue", 0);
    real->SetInteger("AttackCount", 0);
    real->ResetTrigger("Stand");  // every accepted request resets all parameters
    if (type == A::SKILL) {
      real->SetBool("Fight", true);
      real->SetInteger("SkillValue", value);
      real->SetBool(runtime::Format("Skill_{0:00}", {number}), true);
    } else if (type == A::ATTACK) {
      real->SetBool("Fight", true);
      real->SetBool("Attack", true);
      real->SetInteger("AttackCount", number);
      real->SetBool(runtime::Format("Attack_{0:00}", {number}), true);
    }
  }
  void ExpansionPlayAttackSound(int32_t n, float) override { Note(runtime::Format("sound attack {0}", {n})); }
  void ExpansionPlaySkillSound(int32_t s, int32_t t, float) override {
    if (record) Note(runtime::Format("sound skill {0} {1}", {s, t}));
  }
  void ExpansionPlayBasicAttackFx(int32_t n) override { Note(runtime::Format("basic fx {0}", {n})); }
  std::string ExpansionBasicAttackFxName(int32_t n) override { return runtime::Format("FX_Attack_Mon_TestMon_{0:0#}", {n}); }
  void ExpansionSetFightMode(bool on) override { Note(on ? "fight mode on" : "fight mode off"); }

  // The boss's own moves: the mesh answers within `meshRadius` of the origin.
  engine::Vector3 position;
  float yaw = 0.0f;
  std::optional<engine::Vector3> destination;
  float meshRadius = 1000.0f;
  int returned = 0;
  engine::Vector3 ExpansionWorldPos() override { return position; }
  bool ExpansionSampleOnMesh(const engine::Vector3& pos, engine::Vector3& onMesh) override {
    // Compares squares and counts the height too. With radius 1000, (600, 0, 700) gives 850000 and
    // is accepted; (800, 0, 700) gives 1130000 and is refused with onMesh unchanged.
    if (pos.sqrMagnitude() > meshRadius * meshRadius) return false;
    onMesh = {pos.x, 0.0f, pos.z};
    return true;
  }
  void ExpansionSetWorldPos(const engine::Vector3& pos) override {
    position = pos;
    Note(runtime::Format("move {0} {1} {2}", {pos.x, pos.y, pos.z}));
  }
  // Yaw and destination leave no trace line; tests read the fields.
  void ExpansionSetYaw(float radians) override { yaw = radians; }
  void ExpansionSetDestination(const engine::Vector3& pos) override { destination = pos; }
  void ExpansionPlayMeteoFx(const std::string& name, const engine::Vector3& pos, float dir) override {
    Note(runtime::Format("meteo {0} {1} {2} {3}", {name, pos.x, pos.z, dir}));
  }
  void ExpansionReturnPawn() override {
    ++returned;
    Note("returned");
  }
};

// Unlike the monster it keeps no last triple, so a repeated request is traced and played again.
// castSkillIndex 0 means that no skill is in use.
class FakeHero final : public FakePawnBase, public VORN::IExpansionHeroPawn {
  VORN_ENGINE_TYPE(FakeHero, FakePawnBase)

 public:
  // While unset, the query returns false and leaves the caller's value as it was.
  std::optional<int32_t> castFireTime;
  std::string stanceCode = "Build";
  std::map<int64_t, std::string> skillCodes;
  // When false, a skill request is still traced but no state follows, as with a controller lacking
  // that parameter.
  bool hasSkillValue = true;
  // Animation requests are then dropped without a trace line; the other calls still work.
  bool dead = false;

  engine::Component* ExpansionComponent() override { return this; }
  VORN::CharacterPawn* ExpansionCharacterPawn() override { return nullptr; }
  int32_t ExpansionPawnId() const override { return pawnId; }
  int64_t ExpansionTableIndex() const override { return tableIndex; }
  int64_t ExpansionCastSkillIndex() const override { return castSkillIndex; }
  bool TryGetPawnInfluenceType(VORN::eNetInfluenceType&) const override { return false; }
  engine::Transform* ExpansionTransform() override { return transform(); }
  void ExpansionSetState(VORN::ePawnState state) override { states.push_back(state); }
  std::string ExpansionCurrAnimationName() const override { return clip; }
  float ExpansionAnimationLength(std::string_view) const override { return 0.0f; }
  float ExpansionAnimationFirstHitEventSec(std::string_view) const override { return 0.0f; }
  void ExpansionPlayFx(const std::string& name, FxArrival arrival, VORN::eFxType type,
                       const engine::Vector3& pos) override {
    Note("cast " + name);
    if (pool) pool->Play(name, std::move(arrival), type, pos);
  }
  void ExpansionPlayAttackFx(const std::string& name, float, float, float, VORN::eFxType, bool,
                             const engine::Vector3&, const engine::Vector3&, int64_t) override {
    Note("fx " + name);
  }
  void ExpansionRemoveCurAttackFx() override {}
  void ExpansionSetCurAttackDependanceFxData(VORN::eFxDependanceType, const std::string&) override {}
  bool ExpansionHasCurUseSkill() const override { return castSkillIndex != 0; }
  bool TryGetCurUseSkillCastFireTime(int32_t& ms) const override {
    if (castFireTime) ms = *castFireTime;
    return castFireTime.has_value();
  }
  void ExpansionSkillEnter(const std::string& name) override {
    // Without a skill in use, entering falls back to standing.
    if (castSkillIndex == 0) {
      Note("stand");
      return;
    }
    Note("skill enter " + name);
  }
  void ExpansionSkillExit() override { Note("skill exit"); }
  void ExpansionPlayAnimation(VORN::eCharacterAnimation type, int64_t skillIndex, int32_t count, bool) override {
    using A = VORN::eCharacterAnimation;
    if (dead) return;
    if (type != A::SKILL) {
      Note("none");
      return;
    }
    // The trace carries the skill's index, the state name carries the slot: slot 1 with count 0
    // enters "Skill_01_01", with count 3 "Skill_01_03".
    const int32_t value = count == 0 ? 1 : count;
    Note(runtime::Format("skill {0} {1}", {skillIndex, value}));
    if (hasSkillValue) Enter(runtime::Format("Skill_{0:00}_{1:00}", {slot, value}));
  }
  std::string ExpansionSkillFxName(int64_t skillIndex) override {
    auto it = skillCodes.find(skillIndex);
    // Index 0 or a skill without a listed code gives an empty name, which the fake pool ignores.
    if (skillIndex == 0 || it == skillCodes.end()) return {};
    return "FX_Skill_PC_Hero_" + stanceCode + "_" + it->second;
  }
  void ExpansionClearObservable() override { Note("pawn clear observable"); }
  void ExpansionReviveObservable(rx::ObservableStateMachineTrigger*) override {}
  void ExpansionBasicAttackObservable(rx::ObservableStateMachineTrigger*) override { Note("pawn basic observable"); }
  void ExpansionGatherObservable(rx::ObservableStateMachineTrigger*) override {}
  void ExpansionDeadObservable(rx::ObservableStateMachineTrigger*) override {}
  // The skill slot whose states the scripted animator plays.
  int32_t slot = 1;
};

// A file that cannot be opened yields an empty string, so the failure shows up in the JSON parser.
inline std::string ReadExpansionFixture(const std::string& name) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/pawns/expansion/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces a table's rows by turning the fixture's JSON back into text and giving it to the
// table's own parser. A null table or refused rows throw, so a bad fixture stops the set-up.
template <class T>
void ExpansionRows(T* table, const nlohmann::json& rows) {
  if (!table) throw std::runtime_error("a table is missing");
  table->Clear();
  const std::string text = rows.dump();
  engine::TextAsset asset("rows", std::vector<uint8_t>(text.begin(), text.end()));
  if (!table->Parse(&asset)) throw std::runtime_error("rows refused: " + table->ExceptionMessage());
}

// A fresh engine with the update manager, the event bus, the fixture tables
// and the recording zone world; real time advances with the frames.
class ExpansionField {
 public:
  // The services hold this object's address and the log sink captures the field, so the field must
  // outlive its open phase.
  FakeExpansionZone zone;
  FakeFxPool pool;
  std::vector<std::string> errors;

  void Open() {
    Reset();
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    VORN::TableManager::CreateEnumDictionary();
    // The document is const, so indexing cannot add a missing key: each table named below must be
    // present in the fixture.
    const auto doc = nlohmann::json::parse(ReadExpansionFixture("tables.json"));
    using TM = VORN::TableManager;
    ExpansionRows(TM::skillBasicTable(), doc["skillBasicTable"]);
    ExpansionRows(TM::skillLevelTable(), doc["skillLevelTable"]);
    ExpansionRows(TM::monsterBasicTable(), doc["monsterBasicTable"]);
    ExpansionRows(TM::skillAbilityTable(), doc["skillAbilityTable"]);
    ExpansionRows(TM::skillAbilityValueTable(), doc["skillAbilityValueTable"]);
    ExpansionRows(TM::influenceConflictTable(), doc["influenceConflictTable"]);
    ExpansionRows(TM::stanceBasicTable(), doc["stanceBasicTable"]);
    ExpansionRows(TM::bossSkillTable(), doc["bossSkillTable"]);
    VORN::PawnServices services;
    services.world = &zone;
    VORN::PawnServices::Set(services);
    engine::Log::SetSink([this](engine::LogType, std::string_view m) {
      // The log type is ignored, so errors holds messages of every kind from here on. The cap
      // bounds memory in long runs.
      if (errors.size() < 10000) errors.emplace_back(m);
    });
    Tick();
  }
  // Called before the set-up as well as after a test, so it has to work with nothing open.
  static void Reset() {
    VORN::PawnServices::Reset();
    VORN::DataManager::ResetForTests();
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kStep); }
  // Rounds up, so at least the given time passes: 0.5 s is exactly 16384 frames, and 0.1 s is
  // 3276.8, hence 3277.
  static void RunFor(float seconds) { Tick(static_cast<int>(std::ceil(seconds / kStep))); }
  static float Now() { return engine::Time::realtimeSinceStartup(); }

  // The animator goes on before the pawn, so the pawn finds it and need not add its own. All pawns
  // of a field share its one pool.
  template <class Pawn>
  Pawn* MakePawn(const char* name = "Pawn") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Animator>();
    auto* pawn = go->AddComponent<Pawn>();
    pawn->pool = &pool;
    return pawn;
  }
  bool Logged(std::string_view text) const {
    for (const auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace exptest
