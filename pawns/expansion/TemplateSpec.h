#pragma once
// The data a configurable monster script is made of: its skill indexes and
// used skills, its effects per presentation event, and, where it departs
// from the template's three-stage chains, its own chains as rows of a few
// verbs. Specs are compiled in (one file per group) and chosen by the class
// name the model template carries; a description lists only what it changes.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pawns/kinds/StateEvents.h"

namespace VORN::expansion {

// What a stage does besides raising its event.
enum class Verb : uint8_t {
  EndIfCurrent,  // NONE while the announced index is still skill `slot`'s
  End,           // NONE in any case
  Idle,          // IDLE: the rotation lock stays
  FollowUp,      // load `index`'s records and play stage (n, v) with its warning
  Warn,          // a warning for `index` until its own cast moment
  RemoveCasting,
  FixFromEnd,    // keep the announced end position for the effects
  ShowSubWeapon, // the model's sub-weapon visible (a Ravevurir model only)
  PlaySkill,     // (SKILL, n, v), no cast wait
  BasicFx,       // the pawn's basic attack effect n, then NONE at once
  // `name` as an attack effect carrying interaction index `index`, and that
  // index's interaction raised once its cast time has run (step key `name`)
  InteractionArea,
  Custom,        // the script's own act number `slot`
  CastAddLength, // the cast moment moves later by the entered state's length
  WarnCurrent,   // the current records' warning until the cast moment
  RemoveAttackFx,  // the pawn's current attack effect back to the pool
  // after `slot` ms (step key: stage (n, v) "_CREATE_FX") `name` as an attack
  // effect flying `index`'s SKILL_LENGTH
  DelayedProjectile,
  // `index`'s warning from `previous`'s cast time to its own, both counted
  // from now (step key `name`); `previous` 0: the running skill's record
  TimedWarning,
};

struct Act {
  Verb verb = Verb::End;
  int32_t slot = 0;
  int64_t index = 0;
  int32_t n = 0;
  int32_t v = 0;
  std::string name;
  int64_t previous = 0;
};

// What an After stage waits for before its acts.
enum class Wait : uint8_t {
  Length,             // the entered state's length
  Cast,               // the cast moment
  CastBeforeFirstHit, // the cast moment less the first hit of clip `clip`
};

enum class Then : uint8_t {
  None,
  Next,   // PlayNextSkillAnimation(key, n, next, last, length, casting)
  After,  // `after` once the entered state's length has run
};

struct Stage {
  std::string state;  // "Skill_02_03"; raises the event of that name
  bool exit = false;  // on the exit stream
  bool raise = true;
  bool fx = true;
  bool removeCasting = true;
  bool fixPos = false;  // effects at the kept end position
  std::vector<Act> pre;
  Then then = Then::None;
  int32_t n = 0, next = 0, last = 0;
  bool casting = false;
  std::string key;  // step key; empty: the state's name
  std::vector<Act> after;
  Wait wait = Wait::Length;
  std::string clip;
  std::vector<Act> post;  // after the raise, before the step
  bool logLength = false;  // a debug line with the entered state's length
};

struct FxRow {
  int32_t event = 0;  // BasePawnExpansion::eStateEventType
  bool casting = false;
  std::string name;
};

struct TemplateSpec {
  std::string className = "MonsterPawnExpansion_Template";
  std::array<int64_t, 2> basic{};
  std::array<int64_t, 5> skill{};
  std::array<bool, 5> use{};
  std::vector<FxRow> fx;
  // Per skill; empty keeps the template's lead-in, casting and release.
  std::array<std::vector<Stage>, 5> chains;
  // Follow-up indexes the script stages itself: announced, they change nothing.
  std::vector<int64_t> ignored;
  // Announcements whose end position the effects of `fixPos` stages use.
  std::vector<int64_t> keepEndFor;
  bool subscribeBasic3 = false;
  // The boss zone class the pawn registers with when it is exactly the open zone.
  std::string bossZone;
  // Inside a guild battle instance the pawn keeps its level-of-detail handling.
  bool lodInGuildBattle = false;
  // Further indexes of a skill: after the template's dispatch each restarts
  // skill `second` from value 1 with its own records.
  std::vector<std::pair<int64_t, int32_t>> restartAs;
  // Acts run after the template's dispatch of an announced index.
  std::vector<std::pair<int64_t, std::vector<Act>>> afterAttack;
  // Basic attack 2 shows the warning of its own records (current records and
  // cast end left alone) instead of the current ones.
  bool basic2OwnWarning = false;
  // Basic attack n's own stage ("Attack_0N_01"); empty keeps the template's.
  std::array<std::vector<Stage>, 3> basics;
  // A third basic attack: its announcement plays (ATTACK, 3, 0) after the dispatch.
  int64_t basic3 = 0;
  // Announced indexes staged as another index.
  std::vector<std::pair<int64_t, int64_t>> remap;
  // A skill's start warns only for this index (the others warn later, by their stages).
  int64_t warnAtStartOnly = 0;
  // Skill `second.skill`'s start also warns for `second.index` after
  // `second.delay`, until that much after the cast moment; keyed
  // "{pawnId}_" + `second.key` apart from the script's steps.
  struct SecondWarning {
    int32_t skill = 0;
    int64_t index = 0;
    float delay = 0.0f;
    std::string key;
  } second;
  // Basic attack n's own effect plays at the kept end position, raising no event.
  std::array<bool, 3> basicAtFixPos{};
  // Announcements that only move the kept end position.
  std::vector<int64_t> fixAndStop;
  // Announcements whose positions, motion and target are kept, nothing more
  // (the announced index stays the running skill's).
  std::vector<int64_t> storeOnly;
  // The script takes over the disappearance (the pawn goes back to its pool
  // at once) and the death (nothing shown).
  bool overrideDisappearDie = false;
  // Basic attack 1 arms this projectile on the pawn and plays NONE, nothing else.
  std::string basic1Projectile;
};

// Used-skill sets the specs share.
constexpr std::array<bool, 5> kUse1{true, false, false, false, false};
constexpr std::array<bool, 5> kUse12{true, true, false, false, false};
constexpr std::array<bool, 5> kUse123{true, true, true, false, false};
constexpr std::array<bool, 5> kUse1234{true, true, true, true, false};

// The description of a class: its basic attacks, skills, the skills it
// subscribes and its effect rows.
TemplateSpec MonsterSpec(std::string className, std::array<int64_t, 2> basic, std::array<int64_t, 5> skill,
                         std::array<bool, 5> use, std::vector<FxRow> fx = {});
void AppendRows(std::vector<FxRow>& rows, std::vector<FxRow> more);
// "Skill_0N_01" and IDLE after its length: no cast wait, no chain.
std::vector<Stage> SingleIdle(int32_t n);

// The template's own three stages of skill n (1-5).
std::vector<Stage> TemplateChain(int32_t n);
// Stage rows of the common shapes.
Stage NextStage(int32_t n, int32_t v, int32_t next, int32_t last, bool casting);
Stage AfterStage(int32_t n, int32_t v, std::vector<Act> after);
// A lead-in, a casting stage and a release ending in `end` in any case.
std::vector<Stage> EndingChain(int32_t n, Verb end = Verb::End);
// Five stages: after stage 3 the follow-up `followUp` at value 4; stages 1
// and 2 jump to `last` when the cast fires first; NONE after stage 5.
std::vector<Stage> FiveStage(int32_t n, int64_t followUp, int32_t last);
// Seven stages with follow-ups at values 4 and 6.
std::vector<Stage> SevenStage(int32_t n, int64_t followUp1, int64_t followUp2);
// Effects named prefix + "_Skill_" + the event's two numbers.
std::vector<FxRow> ByEvent(const std::string& prefix, bool casting, std::initializer_list<int32_t> events);
std::string EventDigits(int32_t event);  // "02_04"

// Event number of a presentation event: 3 + 9 (skill - 1) + (stage - 1).
constexpr int32_t SkillEv(int32_t skill, int32_t stage) { return 3 + 9 * (skill - 1) + (stage - 1); }
// The events by name, for the specs' effect rows.
#define VORN_STATE_EVENT_NUMBER(name, value) inline constexpr int32_t name = value;
VORN_STATE_EVENTS(VORN_STATE_EVENT_NUMBER)
#undef VORN_STATE_EVENT_NUMBER
static_assert(SkillEv(5, 9) == SKILL_05_09_ENTER && SkillEv(2, 1) == SKILL_02_01_ENTER);
// The common effect rule: for each used skill N a casting effect
// prefix + "_Skill_0N_02" at stage 2 and a one-shot prefix + "_Skill_0N_03".
std::vector<FxRow> StdFx(const std::string& prefix, std::array<bool, 5> use);
// The skill state name "Skill_{n:00}_{v:00}".
std::string SkillStateName(int32_t n, int32_t v);

}  // namespace VORN::expansion
