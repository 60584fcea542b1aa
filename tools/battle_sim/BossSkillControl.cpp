/*
 * Turns a numeric-pad key into a simulated boss cast or teleport move. Setup turns the bosses and
 * the target into callables that look the pawn up again on each call, so positions are read at the
 * moment of an announcement and not when the controller was set up. A key handler maps the key to
 * a skill index, then a send method walks the boss sources and raises one event on EventManager
 * per boss still found. One controller builds its key map by scanning the skill table, the other
 * reads a fixed preset row. Setup has to run before a key has an effect, and the table-driven
 * controller also needs a successful SetupSkillControl.
 */
#include "tools/battle_sim/BossSkillControl.h"

#include <algorithm>
#include <cmath>

#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN::Tool {

namespace {

// Folds ASCII A to Z and leaves other bytes alone, so the result does not depend on the process
// locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Invariant-case containment: codes are plain identifiers.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  // The text may hold the part anywhere: "golem" is found in "SKILL_GOLEM_01". An empty part is
  // found at the start of a text that is not empty, which is why SetupSkillControl turns away an
  // empty code before it calls this.
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

// The bosses' presentation scripts name these skills.
constexpr BossSkillPreset kPresets[] = {
    {"BattleSimulatorDilosLatemnSkillControl", {3200100700, 3200100710, 0, 3200100800, 3200100810, 3200100900, 3200101000, 3200101100, 0}, 4},
    {"BattleSimulatorTreasureGolemSkillController", {3200100000, 3200100010, 3200100100, 3200100200, 3200100210, 3200100220, 3200100310, 3200100320, 3200100400}, 0},
    {"BattleSimulatorAbyssSkillController", {3200102400, 3200102500, 3200102600, 3200102700, 3200102800, 3200102900, 3200103000, 0, 0}, 0},
    {"BattleSimulatorAbyssGloomSkillController", {3200101800, 3200101900, 3200102000, 3200102100, 3200102200, 3200102300, 0, 0, 0}, 0},
    {"BattleSimulatorHillGiantSkillController", {3200002000, 3200002010, 3200002020, 3200002030, 3200002040, 0, 0, 0, 0}, 0},
    {"BattleSimulatorChimeraSkillController", {3200101200, 3200101300, 3200101400, 3200101500, 3200101600, 3200101700, 0, 0, 0}, 0},
    {"BattleSimulatorNosiarCaptainSkillController", {3200103100, 3200103200, 3200103300, 3200103400, 3200103500, 0, 0, 0, 0}, 0},
    {"BattleSimulatorMermanChieftainSkillController", {3200105200, 3200105300, 3200105400, 3200105500, 3200105600, 0, 0, 0, 0}, 0},
    {"BattleSimulatorPhobitanChieftainSkillController", {3200003600, 3200003610, 3200003620, 3200003630, 3200003640, 0, 0, 0, 0}, 0},
    {"BattleSimulatorPasiarCaptainSkillController", {3200105700, 3200105800, 3200105900, 3200106000, 3200106100, 0, 0, 0, 0}, 0},
    {"BattleSimulatorDoctorVudaduzSkillController", {3200103600, 3200103700, 3200103800, 3200103900, 3200104000, 3200104100, 0, 0, 0}, 0},
    {"BattleSimulatorCastorSkillController", {3200106200, 3200106300, 3200106400, 3200106500, 3200106600, 0, 0, 0, 0}, 0},
    {"BattleSimulatorSharffenbergerSkillController", {3200106700, 3200106800, 3200106900, 3200107000, 3200107100, 0, 0, 0, 0}, 0},
    {"BattleSimulatorWahlancheSkillController", {3200107300, 3200107400, 3200107500, 3200107600, 3200107700, 0, 0, 0, 0}, 0},
    {"BattleSimulatorTempestSkillController", {3200005300, 3200005310, 3200005320, 3200005330, 3200005340, 3200005350, 0, 0, 0}, 0},
    {"BattleSimulatorRavevurirSkillController", {3200001800, 3200001810, 3200001820, 3200001830, 3200001840, 3200001850, 0, 0, 0}, 0},
    {"BattleSimulatorHollowFootmanSkillController", {3200107800, 3200107900, 3200108000, 3200108100, 3200108400, 0, 0, 0, 0}, 0},
    {"BattleSimulatorVictorMightySkillController", {3200108600, 3200108700, 3200108800, 3200109000, 3200109100, 0, 0, 0, 0}, 0},
    {"BattleSimulatorMeatenderiserSkillController", {3200109200, 3200109300, 3200109400, 3200109700, 3200109800, 0, 0, 0, 0}, 0},
    {"BattleSimulatorBigCockatriesSkillController", {3200109900, 3200110000, 3200110100, 3200110200, 3200110500, 0, 0, 0, 0}, 0},
    {"BattleSimulatorSwampMonkeySunflaSkillController", {3200110600, 3200110700, 3200110800, 3200111100, 3200111200, 0, 0, 0, 0}, 0},
    {"BattleSimulatorSkeletonKnightDevilSkillController", {3200111300, 3200111400, 3200111500, 0, 0, 0, 0, 0, 0}, 0},
    {"BattleSimulatorSharffenbergerCurseSkillController", {3200111600, 3200111700, 3200111800, 3200111900, 3200112000, 3200112100, 0, 0, 0}, 0},
    {"BattleSimulatorSekhmetSkillController", {3200109200, 3200109300, 3200112500, 3200112600, 3200112700, 3200112800, 3200112900, 0, 0}, 0},
    {"BattleSimulatorCerberusSkillController", {3200113000, 3200113100, 3200113200, 3200113300, 0, 0, 0, 0, 0}, 0},
    {"BattleSimulatorCerberaSkillController", {3200006400, 3200006410, 3200006420, 3200006430, 3200006440, 0, 0, 0, 0}, 0},
    {"BattleSimulatorHuganoidSilkhatSkillController", {3200006500, 3200006510, 3200006520, 3200006530, 3200006540, 0, 0, 0, 0}, 0},
    {"BattleSimulatorHuganoidNesthairSkillController", {3200002400, 3200002410, 3200002420, 3200002430, 3200002440, 0, 0, 0, 0}, 0},
    {"BattleSimulatorPolluxSkillController", {3200003800, 3200003810, 3200003820, 3200003830, 3200003840, 0, 0, 0, 0}, 0},
    {"BattleSimulatorMuertosChieftainSkillController", {3500001800, 3500001900, 3500002100, 3500002200, 3500002300, 0, 0, 0, 0}, 0},
    {"BattleSimulatorFranMothteinSkillController", {3500006600, 3500006700, 3500006800, 3500006900, 3500007300, 3500007500, 0, 0, 0}, 0},
    {"BattleSimulatorJacquinbearSkillController", {3500003700, 3500003800, 3500003900, 3500004000, 3500004100, 0, 0, 0, 0}, 0},
    {"BattleSimulatorDragonHeadedSkillController", {3500004200, 3500004300, 3500004400, 3500004500, 3500004700, 0, 0, 0, 0}, 0},
    {"BattleSimulatorGhostbaronSkillController", {3500003100, 3500003200, 3500003300, 3500003400, 3500003600, 0, 0, 0, 0}, 0},
    {"BattleSimulatorVladimirSkillController", {3500004800, 3500004900, 3500005000, 3500005100, 3500005300, 0, 0, 0, 0}, 0},
    {"BattleSimulatorGehcosSkillController", {3500002400, 3500002500, 3500002600, 3500002700, 3500002900, 0, 0, 0, 0}, 0},
    {"BattleSimulatorJabberwockSkillController", {3500005900, 3500006000, 3500006100, 3500006200, 3500006500, 0, 0, 0, 0}, 0},
    {"BattleSimulatorWeirdKnightSkillController", {3500005400, 3500005500, 3500005600, 3500005700, 3500005800, 0, 0, 0, 0}, 0},
    {"BattleSimulatorNecrobusSkillController", {3500008400, 3500008500, 3500008600, 3500008700, 3500008900, 0, 0, 0, 0}, 0},
    {"BattleSimulatorLavaleafSkillController", {3500009000, 3500009100, 3500009200, 3500009300, 3500009400, 3500009700, 3500010000, 0, 0}, 0},
    {"BattleSimulatorGehvarsSkillController", {3500007800, 3500007900, 3500008000, 3500008200, 3500008300, 0, 0, 0, 0}, 0},
    {"BattleSimulatorSabertigerSkillController", {3500011100, 3500011200, 3500011300, 3500011400, 3500011500, 3500011510, 3500011520, 0, 0}, 0},
    {"BattleSimulatorThoracotomySkillController", {3500012100, 3500012200, 3500012300, 3500012400, 3500012500, 0, 0, 0, 0}, 0},
    {"BattleSimulatorBonelessSkillController", {3500013100, 3500013200, 3500013300, 3500013400, 3500013500, 3500013600, 3500013700, 0, 0}, 0},
    {"BattleSimulatorAncientSkeletonSkillController", {3500014100, 3500014200, 3500014300, 3500014400, 3500014500, 0, 0, 0, 0}, 0},
};

}  // namespace

namespace {

// The returned callable captures the weak handle, so a stored source does not keep the pawn alive.
// A call locks it just long enough to copy the value out; an expired handle gives nullopt, which
// the send methods read as a pawn that has gone.
BattleSimulatorBaseBossSkillControl::PawnSource HeldSource(std::weak_ptr<const BossSkillPawn> weak) {
  return [weak]() -> std::optional<BossSkillPawn> {
    const auto held = weak.lock();
    return held ? std::optional<BossSkillPawn>(*held) : std::nullopt;
  };
}

// A pawn pooled and bound again carries another id: the id it had at the
// fix-target must still find it.
BattleSimulatorBaseBossSkillControl::PawnSource ZoneSource(const engine::Ref<CharacterPawn>& pawn) {
  // A null pawn gets id 0, and the callable below answers nullopt for id 0 on every call.
  const int32_t savedId = pawn ? pawn->PawnId() : 0;
  return [pawn, savedId]() -> std::optional<BossSkillPawn> {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    CharacterPawn* p = pawn.Get();
    // The zone must return this very object under the saved id. If the object was pawn 41 at Setup
    // and is now bound as 57, looking up 41 does not lead back to it and the source is empty. The
    // test for a null p matters too: a failed lookup would equal a null p, and the next line would
    // dereference it.
    if (!p || !zone || savedId == 0 || zone->FindPawn(savedId) != p) return std::nullopt;
    // Position and yaw are copied at the time of the call, so two calls for one pawn can give
    // different places.
    return BossSkillPawn{savedId, p->WorldPos(), p->transform()->eulerAngles().y};
  };
}

}  // namespace

// Both overloads replace the earlier casters and target instead of adding to them. The stored
// target source is a callable even when the handle has already expired, so a missing target shows
// up as an empty result during sending. A boss passed twice is stored twice and announced twice.
void BattleSimulatorBaseBossSkillControl::Setup(std::vector<std::weak_ptr<const BossSkillPawn>> bossPawns_,
                                                std::weak_ptr<const BossSkillPawn> targetPawn_) {
  _bossPawns.clear();
  for (auto& weak : bossPawns_) _bossPawns.push_back(HeldSource(std::move(weak)));
  _targetPawn = HeldSource(std::move(targetPawn_));
  _hasPawns = true;
}

// The sources keep the order of the list, which is also the order of the announcements. An empty
// list is accepted and makes the send methods raise nothing.
void BattleSimulatorBaseBossSkillControl::Setup(const std::vector<engine::Ref<CharacterPawn>>& bossPawns_,
                                                const engine::Ref<CharacterPawn>& targetPawn_) {
  _bossPawns.clear();
  for (const auto& pawn : bossPawns_) _bossPawns.push_back(ZoneSource(pawn));
  _targetPawn = ZoneSource(targetPawn_);
  _hasPawns = true;
}

// A missing target ends the whole run, because there is nothing left to aim at, while a missing
// caster is skipped and the remaining bosses still cast.
void BattleSimulatorBaseBossSkillControl::Send_MonsterCasting(int64_t skillIndex_) {
  // The target source is tested as well as the flag because calling an empty std::function throws.
  if (!_hasPawns || !_targetPawn) return;
  auto* bus = EventManager::inst();
  if (!bus) return;
  // What every announcement carries besides the two pawns: the server's
  // first-stage cast of a level-1 skill.
  constexpr int16_t skillLevel_ = 1;
  constexpr float endSkillDirection_ = 0.0f;
  constexpr int16_t motionNo_ = 1;
  constexpr int16_t comboNo_ = 0;
  constexpr int16_t comboUseCnt_ = 1;
  // Setup clears this vector, so it must not run on this controller while the loop is in progress.
  for (const auto& source : _bossPawns) {
    // Both read now, before each announcement: a receiver may move either.
    const auto target = _targetPawn();
    if (!target) return;
    // A monster removed or respawned since the fix-target is not touched.
    const auto caster = source();
    if (!caster) continue;
    const int32_t castPawnId_ = caster->pawnId;
    const engine::Vector3 endSkillPos_ = target->position, startSkillPos_ = caster->position;
    // Yaw in degrees from caster to target on the ground plane, height left out: 0 points along +Z
    // and 90 along +X. With the caster at the origin and the target at x 3, z 3, atan2(3, 3) is
    // 0.7854, times 57.29578 is 45. If both stand on the same spot the result is 0.
    const float startSkilldirection_ =
        std::atan2(endSkillPos_.x - startSkillPos_.x, endSkillPos_.z - startSkillPos_.z) * 57.29578f;
    const int32_t targetPawnId_ = target->pawnId;
    bus->OnBattleCastingSkillEvent(castPawnId_, skillIndex_, skillLevel_, startSkillPos_, startSkilldirection_,
                                   endSkillPos_, endSkillDirection_, motionNo_, comboNo_, comboUseCnt_, targetPawnId_);
  }
}

// Returns true when at least one skill was found. Each failing return comes before the first
// assignment to a member, so a failed call leaves the previous key map as it was.
bool BattleSimulatorSkillController::SetupSkillControl(const tbl::cMonsterBasicTable_Record* tableData) {
  if (!tableData) {
    MyDebug::LogError("테이블 데이터가 등록되지 않았습니다.");
    return false;
  }
  const std::string_view code = tableData->MONSTER_CODE.view();
  // Every skill code contains the empty text: a monster without a code
  // would get the whole table's first groups.
  if (code.empty()) return false;
  std::vector<int64_t> list;
  detail::ForEachRow(TableManager::skillBasicTable(), [&](const auto& r) {
    // A row belongs to the monster if its CHARACTER_CODE equals the code exactly, letter case
    // included, or if its SKILL_CODE contains the code in whatever case.
    if (r->CHARACTER_CODE.view() != code && !ContainsIgnoringCase(r->SKILL_CODE.view(), code)) return;
    // Dropping the last two digits gives the group: 3200100700 and 3200100710 both become
    // 32001007, so the one met first is kept, while 3200100800 opens group 32001008. The order in
    // which the table is walked therefore decides which key a skill lands on.
    const int64_t group = r->SKILL_INDEX / 100;
    if (std::none_of(list.begin(), list.end(), [&](int64_t s) { return s / 100 == group; }))
      list.push_back(r->SKILL_INDEX);
  });
  if (list.empty()) return false;
  skillTableData = std::move(list);
  // The list itself is not shortened. With 15 groups, 12 keys are switched on and positions 12 to
  // 14 stay in the list without a key.
  const size_t keys = std::min<size_t>(skillTableData->size(), kKeys);
  for (size_t i = 1; i <= keys; ++i) SetKeyPadControl(static_cast<int>(i));
  return true;
}

// Takes the key number counted from 1 and stores it at key minus 1; a number outside 1 to kKeys is
// ignored.
void BattleSimulatorSkillController::SetKeyPadControl(int index) {
  if (index >= 1 && index <= kKeys) _iskeypad[index - 1] = true;
}

// Takes a position counted from 0, while Keypad receives a key counted from 1 and subtracts 1
// before calling.
void BattleSimulatorSkillController::Send_MonsterCastingKeyPad(int index) {
  if (!skillTableData || skillTableData->empty()) {
    MyDebug::LogError("스킬 테이블 데이터 가 없거나 스킬이 존재하지 않습니다.");
    return;
  }
  // Key 0 arrives as -1 and is refused by the first test. With five skills, key 6 arrives as 5 and
  // is refused by the second, so a key without a skill stays silent.
  if (index < 0 || static_cast<size_t>(index) >= skillTableData->size()) return;
  Send_MonsterCasting((*skillTableData)[index]);
}

std::span<const BossSkillPreset> BossSkillPresets() { return kPresets; }

// Compares the text itself, letter case included. The returned pointer refers to the static table
// and stays valid for the whole run, which a BattleSimulatorPresetSkillControl needs because it
// keeps a reference to its preset. An unknown name gives null.
const BossSkillPreset* FindBossSkillPreset(const std::string& name) {
  for (const BossSkillPreset& p : kPresets)
    if (name == p.name) return &p;
  return nullptr;
}

void BattleSimulatorPresetSkillControl::Keypad(int key) {
  // IsKeypad has to come first: it keeps key - 1 inside the array and turns away keys whose skill
  // is 0.
  if (!IsKeypad(key)) return;
  const int64_t skill = _preset.keys[key - 1];
  // In the first preset moveKey is 4, so key 4 sends 3200100800 as a move and its other keys cast.
  // Where moveKey is 0 no key can match, since valid keys start at 1, and everything is a cast.
  if (key == _preset.moveKey) Send_MonsterMove(skill);
  else Send_MonsterCasting(skill);
}

// The teleport stage plays only when it arrives as a monster move carrying
// its casting record.
void BattleSimulatorPresetSkillControl::Send_MonsterMove(int64_t skillIndex) {
  // A zero speed is dropped by the receiver before it looks at the record.
  constexpr float moveSpeed_ = 5.0f;
  // Follows the same rules as Send_MonsterCasting: nothing before Setup, stop when the target has
  // gone, skip a boss that has gone.
  if (!_hasPawns || !_targetPawn) return;
  auto* bus = EventManager::inst();
  if (!bus) return;
  for (const auto& source : _bossPawns) {
    const auto target = _targetPawn();
    if (!target) return;
    const auto caster = source();
    if (!caster) continue;
    // A new record is made for each boss because the event shares ownership of it. A receiver that
    // holds on to one will not see it overwritten by the next boss.
    auto skillCastingData_ = std::make_shared<NetPacket::sNetCastingSkillInfoT>();
    skillCastingData_->CastActorId = caster->pawnId;
    skillCastingData_->SkillIdx = skillIndex;
    skillCastingData_->SkillLevel = 1;
    skillCastingData_->StartPos = std::make_shared<NetPacket::sNetPositionT>();
    skillCastingData_->StartPos->X = caster->position.x;
    skillCastingData_->StartPos->Y = caster->position.y;
    skillCastingData_->StartPos->Z = caster->position.z;
    // The start direction is the way the boss is facing now, not the bearing to the target that
    // Send_MonsterCasting works out.
    skillCastingData_->StartPos->Direction = caster->yaw;
    skillCastingData_->EndPos = std::make_shared<NetPacket::sNetPositionT>();
    skillCastingData_->EndPos->X = target->position.x;
    skillCastingData_->EndPos->Y = target->position.y;
    skillCastingData_->EndPos->Z = target->position.z;
    skillCastingData_->EndPos->Direction = target->yaw;
    skillCastingData_->MotionNo = 1;
    skillCastingData_->ComboNo = 0;
    skillCastingData_->ComboUseCnt = 0;
    skillCastingData_->TargetActorId = target->pawnId;
    const int32_t pawnsId_ = caster->pawnId;
    // The move itself carries the boss's present position; the target's place travels in the
    // record's EndPos.
    bus->OnMonsterMoveEvent(pawnsId_, caster->position, caster->yaw, moveSpeed_, skillCastingData_);
  }
}

}  // namespace VORN::Tool
