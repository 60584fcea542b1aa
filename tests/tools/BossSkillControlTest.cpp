// The boss skill controllers: the generic key map from the skill table (code
// rules, groups, twelve keys, an empty code), the announcements raised on the
// event bus per caster, and the 45 presets against a copy of their table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tests/shell/TableRows.h"
#include "tools/battle_sim/BossSkillControl.h"

namespace {

using namespace VORN::Tool;
using Pawn = std::shared_ptr<const BossSkillPawn>;

// The presets as the design lists them: "*" marks the teleport key.
const char* const kPresetCopy = R"(
DilosLatemnSkillControl 3200100700 3200100710 - 3200100800* 3200100810 3200100900 3200101000 3200101100 -
TreasureGolemSkillController 3200100000 3200100010 3200100100 3200100200 3200100210 3200100220 3200100310 3200100320 3200100400
AbyssSkillController 3200102400 3200102500 3200102600 3200102700 3200102800 3200102900 3200103000 - -
AbyssGloomSkillController 3200101800 3200101900 3200102000 3200102100 3200102200 3200102300 - - -
HillGiantSkillController 3200002000 3200002010 3200002020 3200002030 3200002040 - - - -
ChimeraSkillController 3200101200 3200101300 3200101400 3200101500 3200101600 3200101700 - - -
NosiarCaptainSkillController 3200103100 3200103200 3200103300 3200103400 3200103500 - - - -
MermanChieftainSkillController 3200105200 3200105300 3200105400 3200105500 3200105600 - - - -
PhobitanChieftainSkillController 3200003600 3200003610 3200003620 3200003630 3200003640 - - - -
PasiarCaptainSkillController 3200105700 3200105800 3200105900 3200106000 3200106100 - - - -
DoctorVudaduzSkillController 3200103600 3200103700 3200103800 3200103900 3200104000 3200104100 - - -
CastorSkillController 3200106200 3200106300 3200106400 3200106500 3200106600 - - - -
SharffenbergerSkillController 3200106700 3200106800 3200106900 3200107000 3200107100 - - - -
WahlancheSkillController 3200107300 3200107400 3200107500 3200107600 3200107700 - - - -
TempestSkillController 3200005300 3200005310 3200005320 3200005330 3200005340 3200005350 - - -
RavevurirSkillController 3200001800 3200001810 3200001820 3200001830 3200001840 3200001850 - - -
HollowFootmanSkillController 3200107800 3200107900 3200108000 3200108100 3200108400 - - - -
VictorMightySkillController 3200108600 3200108700 3200108800 3200109000 3200109100 - - - -
MeatenderiserSkillController 3200109200 3200109300 3200109400 3200109700 3200109800 - - - -
BigCockatriesSkillController 3200109900 3200110000 3200110100 3200110200 3200110500 - - - -
SwampMonkeySunflaSkillController 3200110600 3200110700 3200110800 3200111100 3200111200 - - - -
SkeletonKnightDevilSkillController 3200111300 3200111400 3200111500 - - - - - -
SharffenbergerCurseSkillController 3200111600 3200111700 3200111800 3200111900 3200112000 3200112100 - - -
SekhmetSkillController 3200109200 3200109300 3200112500 3200112600 3200112700 3200112800 3200112900 - -
CerberusSkillController 3200113000 3200113100 3200113200 3200113300 - - - - -
CerberaSkillController 3200006400 3200006410 3200006420 3200006430 3200006440 - - - -
HuganoidSilkhatSkillController 3200006500 3200006510 3200006520 3200006530 3200006540 - - - -
HuganoidNesthairSkillController 3200002400 3200002410 3200002420 3200002430 3200002440 - - - -
PolluxSkillController 3200003800 3200003810 3200003820 3200003830 3200003840 - - - -
MuertosChieftainSkillController 3500001800 3500001900 3500002100 3500002200 3500002300 - - - -
FranMothteinSkillController 3500006600 3500006700 3500006800 3500006900 3500007300 3500007500 - - -
JacquinbearSkillController 3500003700 3500003800 3500003900 3500004000 3500004100 - - - -
DragonHeadedSkillController 3500004200 3500004300 3500004400 3500004500 3500004700 - - - -
GhostbaronSkillController 3500003100 3500003200 3500003300 3500003400 3500003600 - - - -
VladimirSkillController 3500004800 3500004900 3500005000 3500005100 3500005300 - - - -
GehcosSkillController 3500002400 3500002500 3500002600 3500002700 3500002900 - - - -
JabberwockSkillController 3500005900 3500006000 3500006100 3500006200 3500006500 - - - -
WeirdKnightSkillController 3500005400 3500005500 3500005600 3500005700 3500005800 - - - -
NecrobusSkillController 3500008400 3500008500 3500008600 3500008700 3500008900 - - - -
LavaleafSkillController 3500009000 3500009100 3500009200 3500009300 3500009400 3500009700 3500010000 - -
GehvarsSkillController 3500007800 3500007900 3500008000 3500008200 3500008300 - - - -
SabertigerSkillController 3500011100 3500011200 3500011300 3500011400 3500011500 3500011510 3500011520 - -
ThoracotomySkillController 3500012100 3500012200 3500012300 3500012400 3500012500 - - - -
BonelessSkillController 3500013100 3500013200 3500013300 3500013400 3500013500 3500013600 3500013700 - -
AncientSkeletonSkillController 3500014100 3500014200 3500014300 3500014400 3500014500 - - - -)";

// The values of one announced cast, copied out of the event. The subscriber fills it by position
// in braces, so the fields must keep the order of that list: swapping two of a type, such as
// motion and combo, would still compile and mix up their values.
struct Cast {
  int32_t caster;
  int64_t skill;
  int16_t level;
  engine::Vector3 start;
  float startDir;
  engine::Vector3 end;
  float endDir;
  int16_t motion, combo, comboUse;
  int32_t target;
};

// One announced move. The plain values are copied, but the skill record is kept as a shared
// pointer, so a test can read its fields later and also tell whether two moves carry the same
// record or separate ones.
struct Move {
  int32_t pawn;
  float dir, speed;
  std::shared_ptr<VORN::NetPacket::sNetCastingSkillInfoT> record;
};

// Sets up a new engine with an event bus and a small skill table for each test, and collects what
// the controllers announce in casts and moves. Both lists keep growing until a test clears them.
class BossSkillControl : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    castSub = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(VORN::eEventType::BATTLE_CASTING_SKILL)
                  .Subscribe([this](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) {
                    // The bus reuses its record: take the values now.
                    casts.push_back({e->_castPawnId, e->_skillIdx, e->_skillLevel, e->_startSkillPos, e->_startSkillDir,
                                     e->_endSkillPos, e->_endSkillDir, e->_motionNo, e->_comboNo, e->_comboUseCount,
                                     e->_targetPawnId});
                  });
    // Teleports arrive here as moves rather than casts, so a test can check that a key raised the
    // one kind and not the other.
    moveSub = VORN::EventManager::OnEventAsObservable<VORN::cMonsterMoveEvent>(VORN::eEventType::MONSTER_MOVE)
                  .Subscribe([this](const std::shared_ptr<VORN::cMonsterMoveEvent>& e) {
                    moves.push_back({e->_pawnId, e->_direction, e->_moveSpeed, e->_skillCastingData});
                  });
    // Each row tests one rule for the code "Dilos". 3200100810 matches only through its skill
    // code, whatever the case, and stands before 3200100800 so that row order decides the first of
    // the group. 3200100900 has the character code in the wrong case and a skill code without the
    // name, so it must stay out, as must the goblin row.
    shelltest::Rows(VORN::TableManager::skillBasicTable(), R"([
      {"SKILL_INDEX": 3200100700, "SKILL_CODE": "a", "CHARACTER_CODE": "Dilos"},
      {"SKILL_INDEX": 3200100710, "SKILL_CODE": "b", "CHARACTER_CODE": "Dilos"},
      {"SKILL_INDEX": 3000400100, "SKILL_CODE": "goblin_slash", "CHARACTER_CODE": "Goblin"},
      {"SKILL_INDEX": 3200100810, "SKILL_CODE": "BOSS_dILOS_TELEPORT", "CHARACTER_CODE": "Other"},
      {"SKILL_INDEX": 3200100800, "SKILL_CODE": "x", "CHARACTER_CODE": "Dilos"},
      {"SKILL_INDEX": 3200100900, "SKILL_CODE": "c", "CHARACTER_CODE": "dilos"}])");
  }
  // Both handlers capture this fixture, so they are disposed before it goes away. The skill table
  // is reached through a static accessor and would otherwise carry its rows into the next test.
  void TearDown() override {
    castSub.Dispose();
    moveSub.Dispose();
    VORN::TableManager::skillBasicTable()->Clear();
    engine::Engine::Reset();
  }
  // Only the index and the code are filled in, and the index is the same for all; the tests tell
  // monsters apart by code alone.
  static VORN::tbl::cMonsterBasicTable_Record Monster(const char* code) {
    VORN::tbl::cMonsterBasicTable_Record r;
    r.MONSTER_INDEX = 10010;
    r.MONSTER_CODE = Arvelin::RecordText(code);
    return r;
  }
  // Places a pawn on the ground plane, with y at 0 and yaw in degrees. The pawn is const, so a
  // test that needs another position makes a new one.
  static Pawn At(int32_t id, float x, float z, float yaw = 0) {
    return std::make_shared<const BossSkillPawn>(BossSkillPawn{id, {x, 0, z}, yaw});
  }
  rx::Disposable castSub, moveSub;
  std::vector<Cast> casts;
  std::vector<Move> moves;
};

TEST_F(BossSkillControl, GenericKeysTakeTheExactCharacterCodeOrTheSkillCodeInAnyCaseFirstOfEachGroup) {
  BattleSimulatorSkillController c;
  const auto dilos = Monster("Dilos");
  ASSERT_TRUE(c.SetupSkillControl(&dilos));
  // 3200100710 shares 3200100700's group; "dilos" is not the code.
  ASSERT_TRUE(c.SkillTableData());
  // Order follows the table rows. In the 32001008 group 3200100810 comes first, so 3200100800 is
  // dropped although its character code matches exactly.
  EXPECT_EQ(*c.SkillTableData(), (std::vector<int64_t>{3200100700, 3200100810}));
  // Keys count from 1: two list entries switch on keys 1 and 2, and key 3 stays off.
  EXPECT_TRUE(c.IsKeypad(1));
  EXPECT_TRUE(c.IsKeypad(2));
  EXPECT_FALSE(c.IsKeypad(3));
  // Two indexes share a group when they differ only in the last two digits: 3200100800 and
  // 3200100899 do, while 3200100900 starts the next hundred.
  EXPECT_TRUE(BattleSimulatorSkillController::CheckNextSkillIndex(3200100800, 3200100899));
  EXPECT_FALSE(BattleSimulatorSkillController::CheckNextSkillIndex(3200100800, 3200100900));
}

TEST_F(BossSkillControl, FourteenGroupsSwitchOnTwelveKeysAndASecondSetupOnlyAddsKeys) {
  std::string rows = "[";
  // Steps of 100 put each row in a group of its own, so no row is dropped as a repeat and the list
  // reaches 14 entries.
  for (int k = 0; k < 14; ++k)
    rows += std::string(k ? "," : "") + R"({"SKILL_INDEX": )" + std::to_string(3300000000LL + k * 100) +
            R"(, "SKILL_CODE": "h", "CHARACTER_CODE": "Hydra"})";
  shelltest::Rows(VORN::TableManager::skillBasicTable(), rows + "]");
  BattleSimulatorSkillController c;
  const auto hydra = Monster("Hydra"), none = Monster("Nobody");
  ASSERT_TRUE(c.SetupSkillControl(&hydra));
  EXPECT_EQ(c.SkillTableData()->size(), 14u);
  // The list may be longer than the keypad: entries 13 and 14 are kept, but key 13 is not switched
  // on.
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(c.IsKeypad(k), k <= 12) << "key " << k;
  // A monster that matches no row makes the setup return false, yet the list and keys of the
  // earlier monster stay in place.
  EXPECT_FALSE(c.SetupSkillControl(&none));
  EXPECT_TRUE(c.IsKeypad(12));
  EXPECT_EQ(c.SkillTableData()->size(), 14u);
  EXPECT_FALSE(c.SetupSkillControl(nullptr));
}

TEST_F(BossSkillControl, AMonsterWithoutACodeGetsNoKeysThoughEveryCodeContainsTheEmptyText) {
  BattleSimulatorSkillController c;
  // If the empty text were searched for in the skill codes, all six rows would match and their
  // four groups would switch on four keys.
  const auto blank = Monster("");
  EXPECT_FALSE(c.SetupSkillControl(&blank));
  EXPECT_FALSE(c.SkillTableData());
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(c.IsKeypad(k));
  // A caster and a target are given, so the silence after the key press can only come from the
  // missing skill list.
  const Pawn boss = At(2001, 0, 0), target = At(1, 0, 5);
  c.Setup({boss}, target);
  c.Keypad(1);
  EXPECT_TRUE(casts.empty());
}

TEST_F(BossSkillControl, AKeyAnnouncesForEveryCasterInOrderHeadingTowardTheTarget) {
  BattleSimulatorSkillController c;
  const auto dilos = Monster("Dilos");
  ASSERT_TRUE(c.SetupSkillControl(&dilos));
  c.Keypad(1);
  EXPECT_TRUE(casts.empty()) << "no fix-target yet";
  const Pawn a = At(2001, 0, 0), b = At(2002, 20, 0), target = At(1, 10, 0, 30);
  // Not const like the others, because the test drops this reference below to let the pawn expire.
  Pawn gone = At(2003, 5, 5);
  // The expired pawn sits between the two live ones, so the test also shows that a dead entry is
  // skipped without ending the loop over the casters.
  c.Setup({a, gone, b}, target);
  gone.reset();  // respawned under a new id since
  c.Keypad(2);
  c.Keypad(3);  // past the list: nothing
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[0].caster, 2001);
  EXPECT_EQ(casts[1].caster, 2002);
  // The heading is measured from +z toward +x: the caster at x 0 sees the target 10 along x and 0
  // along z, which gives 90 degrees. The caster at x 20 sees -10 and gets -90.
  EXPECT_FLOAT_EQ(casts[0].startDir, 90.0f);   // target along +x
  EXPECT_FLOAT_EQ(casts[1].startDir, -90.0f);  // along -x
  for (const Cast& k : casts) {
    // Key 2 picks the second list entry, which is 3200100810 for Dilos.
    EXPECT_EQ(k.skill, 3200100810);
    EXPECT_EQ(k.target, 1);
    EXPECT_EQ(k.end.x, 10.0f);
    // The target's yaw is 30, so a 0 here shows that an ordinary cast does not pass that yaw on as
    // its end direction.
    EXPECT_EQ(k.endDir, 0.0f);
    EXPECT_EQ(k.level, 1);
    EXPECT_EQ(k.motion, 1);
    EXPECT_EQ(k.combo, 0);
    EXPECT_EQ(k.comboUse, 1);
  }
  EXPECT_EQ(casts[1].start.x, 20.0f);
  casts.clear();
  // A second Setup replaces casters and target: one cast instead of two shows that the earlier
  // pawns, still alive here, are no longer used.
  const Pawn north = At(1, 0, 7), same = At(2001, 0, 0);
  c.Setup({same}, north);
  c.Keypad(1);
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_FLOAT_EQ(casts[0].startDir, 0.0f);  // along +z
}

TEST_F(BossSkillControl, PresetsCarryTheirTableKeysAndDilosKeyFourTeleportsEachCasterByAMove) {
  std::istringstream copy(kPresetCopy);
  size_t rows = 0;
  // Three different yaws, 15, 30 and 45, let the checks at the end tell whose direction went into
  // which field.
  const Pawn a = At(2001, 0, 0, 15), b = At(2002, 5, 5, 30), target = At(1, 10, 0, 45);
  for (std::string line; std::getline(copy, line);) {
    // The raw string starts with a line break, so the first line read is empty.
    if (line.empty()) continue;
    std::istringstream cells(line);
    std::string name;
    cells >> name;
    // The copy leaves out the prefix that the preset names share, so it is put back for the
    // lookup.
    const BossSkillPreset* p = FindBossSkillPreset("BattleSimulator" + name);
    ASSERT_NE(p, nullptr) << name;
    ++rows;
    BattleSimulatorPresetSkillControl c(*p);
    // A preset brings its own keys and accepts a null monster, where the generic controller
    // returns false.
    EXPECT_TRUE(c.SetupSkillControl(nullptr));
    c.Setup({a}, target);
    for (int key = 1; key <= 9; ++key) {
      std::string cell;
      cells >> cell;
      // Cleared before each press, so the counts below belong to this key alone.
      casts.clear();
      moves.clear();
      c.Keypad(key);  // the screen's buttons do not ask IsKeypad first
      EXPECT_EQ(c.IsKeypad(key), cell != "-") << name << " key " << key;
      if (cell == "-") {
        EXPECT_TRUE(casts.empty() && moves.empty()) << name << " key " << key;
      } else if (cell.back() == '*') {
        ASSERT_EQ(moves.size(), 1u) << name;
        // stoll stops at the first character that is not a digit, so "3200100800*" reads as
        // 3200100800.
        EXPECT_EQ(moves[0].record->SkillIdx, std::stoll(cell));
        EXPECT_TRUE(casts.empty());
      } else {
        ASSERT_EQ(casts.size(), 1u) << name << " key " << key;
        EXPECT_EQ(casts[0].skill, std::stoll(cell)) << name << " key " << key;
      }
    }
  }
  // Guards against a copy that was cut short, since the loop would pass over missing lines without
  // failing.
  EXPECT_EQ(rows, 45u);
  // Catches a preset that was added to the table but not to the copy, which the lookups by name
  // cannot notice.
  EXPECT_EQ(BossSkillPresets().size(), 45u);

  moves.clear();
  BattleSimulatorPresetSkillControl dilos(*FindBossSkillPreset("BattleSimulatorDilosLatemnSkillControl"));
  // The teleport key needs a target just as the casting keys do.
  dilos.Keypad(4);
  EXPECT_TRUE(moves.empty()) << "no fix-target yet";
  dilos.Setup({a, b}, target);
  dilos.Keypad(4);
  ASSERT_EQ(moves.size(), 2u);
  // Each caster needs its own record: with a shared one, filling it for the second caster would
  // also change what the first move points to.
  EXPECT_NE(moves[0].record, moves[1].record);
  for (size_t i = 0; i < 2; ++i) {
    const Move& m = moves[i];
    const auto& caster = i == 0 ? a : b;
    EXPECT_EQ(m.pawn, caster->pawnId);
    // A teleport keeps the caster's own yaw, 15 and then 30, instead of turning toward the target
    // as a cast does.
    EXPECT_EQ(m.dir, caster->yaw);
    EXPECT_EQ(m.speed, 5.0f);
    EXPECT_EQ(m.record->CastActorId, caster->pawnId);
    EXPECT_EQ(m.record->SkillLevel, 1);
    EXPECT_EQ(m.record->StartPos->Direction, caster->yaw);
    EXPECT_EQ(m.record->StartPos->X, caster->position.x);
    // Unlike an ordinary cast, which ends with direction 0, the teleport takes over the target's
    // yaw of 45 along with its position.
    EXPECT_EQ(m.record->EndPos->Direction, 45.0f);
    EXPECT_EQ(m.record->EndPos->X, 10.0f);
    EXPECT_EQ(m.record->MotionNo, 1);
    EXPECT_EQ(m.record->ComboNo, 0);
    // The combo use count is 0 here, while an announced cast carries 1.
    EXPECT_EQ(m.record->ComboUseCnt, 0);
    EXPECT_EQ(m.record->TargetActorId, 1);
  }
}

}  // namespace
