/*
 * Shows which skill each boss key stands for and, on request, presses one key and prints the
 * events that come out. The keys come either from a named preset or from a generic controller set
 * up with a monster's table row; both end up behind one base pointer, so the casting half does not
 * care which was chosen. Casting goes through the event manager: two subscriptions turn cast and
 * move events into lines, and they must exist before the key is pressed. Option checks come first,
 * so a wrong mix of options ends the tool before any table is loaded.
 */
#include "tools/cli/BossKeysTool.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tools/battle_sim/BossSkillControl.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kBossKeysToolUsage =
    "  boss-keys --content DIR --monster N [--cast K --caster ID:X,Y,Z[,YAW]... --target ID:X,Y,Z[,YAW]]\n"
    "  boss-keys --preset NAME [--cast K --caster ID:X,Y,Z[,YAW]... --target ID:X,Y,Z[,YAW]]\n"
    "      prints the boss skill keys of monster N (first skill of each group of the skill table, keys\n"
    "      1 to 12) or of a preset (--preset list names them), and with --cast the events key K raises.\n";

namespace {

int BossKeysFail(const ToolFailure& f) { return ToolFail("boss-keys", f); }

// Turns text such as 7:1,2,3,90 into id 7, position (1,2,3) and direction 90; with 7:1,2,3 the
// direction is 0. The return value is the error text, empty on success, and out is written only at
// the very end, so a failed parse leaves it alone.
std::string ReadPawn(const std::string& option, const std::string& v, BossSkillPawn& out) {
  const auto colon = v.find(':');
  if (colon == std::string::npos) return option + " " + v + " is not ID:X,Y,Z[,YAW]";
  int64_t id = 0;
  if (auto e = ParseToolInt(option, v.substr(0, colon), 1, INT32_MAX, id); !e.empty()) return e;
  std::vector<float> n;
  std::stringstream rest(v.substr(colon + 1));
  for (std::string part; std::getline(rest, part, ',');) {
    float f = 0;
    if (auto e = ParseToolFloat(option, part, f); !e.empty()) return e;
    n.push_back(f);
  }
  // Counted after the loop, so too few and too many numbers get the same message: three are a
  // position, a fourth is the direction.
  if (n.size() != 3 && n.size() != 4) return option + " " + v + " is not ID:X,Y,Z[,YAW]";
  out = {static_cast<int32_t>(id), {n[0], n[1], n[2]}, n.size() == 4 ? n[3] : 0.0f};
  return {};
}

std::string PosText(const engine::Vector3& v) { return "(" + ToolFloat(v.x) + "," + ToolFloat(v.y) + "," + ToolFloat(v.z) + ")"; }

}  // namespace

int RunBossKeysTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  // -1 means not given. Both options accept values from 1 up, so a parsed value can't be mistaken
  // for it.
  int64_t monster = -1, cast = -1;
  std::string preset;
  std::vector<BossSkillPawn> casters;
  std::optional<BossSkillPawn> target;
  const std::vector<ToolOption> own = {
      {"--monster", false, [&](const std::string& v) { return ParseToolInt("--monster", v, 1, INT64_MAX, monster); }},
      {"--preset", false, [&](const std::string& v) { preset = v; return std::string(); }},
      {"--cast", false, [&](const std::string& v) { return ParseToolInt("--cast", v, 1, 12, cast); }},
      {"--caster", true,
       [&](const std::string& v) {
         BossSkillPawn p;
         auto e = ReadPawn("--caster", v, p);
         if (e.empty()) casters.push_back(p);
         return e;
       }},
      {"--target", false,
       [&](const std::string& v) {
         BossSkillPawn p;
         auto e = ReadPawn("--target", v, p);
         if (e.empty()) target = p;
         return e;
       }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return BossKeysFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kBossKeysToolUsage);
    return 0;
  }
  // Both sides are equal when both options are given (true, true) and when neither is (false,
  // false), so one comparison refuses both cases.
  if ((monster >= 0) == !preset.empty()) return BossKeysFail({eToolExit::BadInput, "give one of --monster and --preset"});
  // This check is what allows target to be dereferenced further down, where cast is known to be
  // set.
  if (cast >= 0 && (casters.empty() || !target))
    return BossKeysFail({eToolExit::BadInput, "--cast needs --caster (once per caster) and --target"});
  if (cast < 0 && (!casters.empty() || target))
    return BossKeysFail({eToolExit::BadInput, "--caster and --target belong to --cast"});

  std::unique_ptr<BattleSimulatorBaseBossSkillControl> control;
  // The pad's key count holds for presets; the monster branch replaces it with the generic
  // controller's own count. The upper limit check on --cast reads whichever is left here.
  int keys = BattleSimulatorBaseBossSkillControl::kPadKeys;
  // Handled before the preset lookup, so the word list is taken as a request for the names and any
  // --cast with it is not carried out.
  if (preset == "list") {
    for (const BossSkillPreset& p : BossSkillPresets()) std::printf("%s\n", p.name);
    return 0;
  }
  if (!preset.empty()) {
    const BossSkillPreset* p = FindBossSkillPreset(preset);
    if (!p) return BossKeysFail({eToolExit::BadInput, "--preset " + preset + " is no preset (--preset list names them)"});
    std::printf("preset %s\n", p->name);
    // Keys count from 1 and the array from 0, so key 1 reads keys[0]. A zero entry prints as a
    // dash. The temporary string behind c_str() lives until the whole printf call is done, so the
    // pointer holds while it is printed.
    for (int k = 1; k <= keys; ++k)
      std::printf("key %d %s%s\n", k, p->keys[k - 1] ? std::to_string(p->keys[k - 1]).c_str() : "-",
                  k == p->moveKey ? " move" : "");
    // This branch loads no content, which is why a preset works without --content.
    control = std::make_unique<BattleSimulatorPresetSkillControl>(*p);
  } else {
    if (auto f = LoadToolContent(common)) return BossKeysFail(*f);
    const auto record = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(monster));
    if (!record) return BossKeysFail({eToolExit::MissingTableData, "MonsterBasicTable has no monster " + std::to_string(monster)});
    // Held by its own type at first, because the setup and the skill list are called on the
    // generic controller; it moves into the base pointer once the listing is printed.
    auto generic = std::make_unique<BattleSimulatorSkillController>();
    // A false result is not an error: the line gets a (no keys) note and the tool goes on.
    const bool any = generic->SetupSkillControl(record.get());
    const auto& list = generic->SkillTableData();
    keys = BattleSimulatorSkillController::kKeys;
    std::printf("monster %lld code \"%s\" groups %zu%s\n", static_cast<long long>(monster),
                std::string(record->MONSTER_CODE.view()).c_str(), list ? list->size() : size_t{0},
                any ? "" : " (no keys)");
    // The list can be absent, which prints as zero groups above and skips the rows here.
    if (list)
      for (size_t i = 0; i < list->size(); ++i) {
        // Entry 0 is key 1. Entries past the pad's keys but within the controller's are still keys
        // and can be cast, with a note that the pad lacks them; entries past the last key are
        // listed as plain groups. The group number is the skill number with its last two digits
        // cut off, so skill 12345 belongs to group 123.
        const int key = static_cast<int>(i) + 1;
        std::printf("%s %zu skill %lld group %lld%s\n", key <= keys ? "key" : "group", i + 1,
                    static_cast<long long>((*list)[i]), static_cast<long long>((*list)[i] / 100),
                    key > BattleSimulatorBaseBossSkillControl::kPadKeys && key <= keys ? " (no pad key)"
                    : key > keys                                                         ? " (no key)"
                                                                                         : "");
      }
    control = std::move(generic);
  }
  if (cast < 0) return 0;
  // The option parser allows 1 to 12 whatever the source, so the real limit can be tested only now
  // that keys is settled.
  if (cast > keys) return BossKeysFail({eToolExit::BadInput, "--cast " + std::to_string(cast) + " is above the last key " + std::to_string(keys)});

  // The event manager is created in a freshly reset engine, and before the subscriptions that go
  // through it.
  engine::Engine::Reset();
  engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  auto casts = EventManager::OnEventAsObservable<cBattleCastingSkillEvent>(eEventType::BATTLE_CASTING_SKILL)
                   .Subscribe([](const std::shared_ptr<cBattleCastingSkillEvent>& e) {
                     std::printf("cast caster=%d skill=%lld level=%d start=%s startDir=%s end=%s endDir=%s motion=%d "
                                 "combo=%d comboUse=%d target=%d\n",
                                 e->_castPawnId, static_cast<long long>(e->_skillIdx), e->_skillLevel,
                                 PosText(e->_startSkillPos).c_str(), ToolFloat(e->_startSkillDir).c_str(),
                                 PosText(e->_endSkillPos).c_str(), ToolFloat(e->_endSkillDir).c_str(), e->_motionNo,
                                 e->_comboNo, e->_comboUseCount, e->_targetPawnId);
                   });
  auto moves = EventManager::OnEventAsObservable<cMonsterMoveEvent>(eEventType::MONSTER_MOVE)
                   .Subscribe([](const std::shared_ptr<cMonsterMoveEvent>& e) {
                     const auto& c = e->_skillCastingData;
                     std::printf("move pawn=%d at=%s dir=%s speed=%s", e->_pawnId, PosText(e->_position).c_str(),
                                 ToolFloat(e->_direction).c_str(), ToolFloat(e->_moveSpeed).c_str());
                     // Skill data is optional on a move. Without it, or without either of its two
                     // positions, the line stops after the speed; the newline is printed
                     // separately below so both forms end alike.
                     if (c && c->StartPos && c->EndPos)
                       std::printf(" skill=%lld level=%d startDir=%s end=%s endDir=%s motion=%d combo=%d comboUse=%d "
                                   "target=%d",
                                   static_cast<long long>(c->SkillIdx), c->SkillLevel,
                                   ToolFloat(c->StartPos->Direction).c_str(),
                                   PosText({c->EndPos->X, c->EndPos->Y, c->EndPos->Z}).c_str(),
                                   ToolFloat(c->EndPos->Direction).c_str(), c->MotionNo, c->ComboNo, c->ComboUseCnt,
                                   c->TargetActorId);
                     std::printf("\n");
                   });
  // held owns the casters while the control is given weak pointers. Without it each shared pointer
  // would die at the end of its loop turn and the control would find every boss expired.
  std::vector<std::shared_ptr<const BossSkillPawn>> held;
  std::vector<std::weak_ptr<const BossSkillPawn>> bosses;
  for (const BossSkillPawn& p : casters) {
    held.push_back(std::make_shared<const BossSkillPawn>(p));
    bosses.push_back(held.back());
  }
  const auto aim = std::make_shared<const BossSkillPawn>(*target);
  control->Setup(bosses, aim);
  // The on or off state is read before the press and is for information: the key is pressed either
  // way, and an off key is not reported as a failure.
  std::printf("key %lld %s\n", static_cast<long long>(cast), control->IsKeypad(static_cast<int>(cast)) ? "on" : "off");
  control->Keypad(static_cast<int>(cast));
  // Both subscriptions are ended before the engine is reset, so the handlers are detached while
  // the event manager they came from still stands.
  casts.Dispose();
  moves.Dispose();
  engine::Engine::Reset();
  return 0;
}

}  // namespace VORN::Tool
