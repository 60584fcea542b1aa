// The pawn data kinds: buffs, status, speeds and movement of the actors in
// sight.
#include <cmath>

#include "engine/Time.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_generated.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "state/StateHelpers.h"

namespace VORN {

namespace {

using A = eNetAbilityType;

using statedetail::Bus;

// Gives null while the DataManager, its world service or the current zone is absent, so each
// caller tests the result before using it.
IStateZoneWorld* Zone() {
  auto* dm = DataManager::inst();
  auto* world = dm ? dm->Services().world : nullptr;
  return world ? world->curZoneWorld() : nullptr;
}

float RealNow() { return engine::Time::realtimeSinceStartup(); }

// The ability type of a skill ability row, or none without a row.
const tbl::cSkillAbilityTable_Record* AbilityRow(int64_t abilityIdx) {
  const auto row = detail::Row(TableManager::skillAbilityTable(), abilityIdx);
  return row.get();
}

// Buffs of these types join the pawns of one link group in the zone's link effect.
constexpr eNetAbilityType kLinkTypes[] = {A::LINK_DMG_RATE, A::LINK_DMG_DE_RATE};

bool IsLinkAbility(int64_t abilityIdx) { return TableManager::Skill::IsMatchAbilityType(abilityIdx, kLinkTypes); }

// Steps shared by every fill: the ability row decides the kind; the clocks
// restart from now.
void TakeAbility(sBuffData& b) {
  if (const auto* row = AbilityRow(b._abilityIdx)) {
    // The two max-HP reinforce types are marked through the passive type and leave
    // _skillAbilityType alone. Every other type is stored there, where the speed and crowd-control
    // checks look for it. Without a row neither field is touched.
    if (row->ABILITY_TYPE == A::MHP_REINFORCE_IN || row->ABILITY_TYPE == A::MHP_REINFORCE_IN_RATE) {
      b._passiveType = eBuffPassiveType::REINFORCE;
    } else {
      b._skillAbilityType = row->ABILITY_TYPE;
    }
  }
}

void TakeSkill(sBuffData& b, int64_t skillIndex) {
  b._skillTableIndex = skillIndex;
  // When the skill has no row, _skillCode keeps whatever the record held before.
  if (const auto row = detail::Row(TableManager::skillBasicTable(), skillIndex)) b._skillCode = row->SKILL_CODE;
}

// Needs _remainTime to be set already, in milliseconds. With 1500 left at startup second 100, the
// remaining time becomes 1.5 and the end 101.5, which RemoveFinishedBuff later compares with the
// same clock.
void StartClocks(sBuffData& b) {
  const float now = RealNow();
  b._buffApplyStartupSec = now;
  b._arenaRemainSec = static_cast<float>(static_cast<double>(b._remainTime) * 0.001);
  b._endSinceStartupSec = now + b._arenaRemainSec;
}

using statedetail::VectorText;

// Only x and z are tested. A height that is no number does not make a place count as lost.
bool IsFiniteGround(const engine::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.z); }

}  // namespace

// --- Buff records --------------------------------------------------------------

void ApplyBuff(sBuffData& b, const NetPacket::sNetBuffInfoT& i) {
  // This overload reads the unpacked message and the next one reads the packed message in place.
  // Both must fill the same fields in the same order, or a buff would depend on the form in which
  // it arrived.
  b._linkBuffGroupId = i.LinkBuffGroupId;
  b._buffId = i.BuffId;
  if (i.SkillBaseInfo) TakeSkill(b, i.SkillBaseInfo->Idx);
  else b._skillTableIndex = 0;
  b._abilityIdx = i.AbliltyIdx;
  b._value = i.Value;
  b._stackCount = i.StackCount;
  b._remainTickCount = i.RemainTickCount;
  b._tickMaxCount = i.TickMaxCount;
  b._remainTime = i.RemainTime;
  // The record may be one already held and now refilled. TakeAbility only ever writes REINFORCE to
  // this field, so without the reset an old mark would survive.
  b._passiveType = eBuffPassiveType::NONE;
  TakeAbility(b);
  StartClocks(b);
  b._eventBuffType = i.EventBuffType;
  b._strKey = i.StrKey.value_or("");
}

void ApplyBuff(sBuffData& b, const NetPacket::sNetBuffInfo& i) {
  b._linkBuffGroupId = i.LinkBuffGroupId();
  b._buffId = i.BuffId();
  if (const auto* skill = i.SkillBaseInfo()) TakeSkill(b, skill->Idx());
  else b._skillTableIndex = 0;
  b._abilityIdx = i.AbliltyIdx();
  b._value = i.Value();
  b._stackCount = i.StackCount();
  b._remainTickCount = i.RemainTickCount();
  b._tickMaxCount = i.TickMaxCount();
  b._remainTime = i.RemainTime();
  b._passiveType = eBuffPassiveType::NONE;
  TakeAbility(b);
  StartClocks(b);
  b._eventBuffType = i.EventBuffType();
  // The text is copied out of the message buffer, so the record does not depend on that buffer
  // afterwards.
  if (const auto* key = i.StrKey()) b._strKey.assign(key->data(), key->size());
  else b._strKey.clear();
}

// Fills a record from plain values instead of a message, as SetupStanceIndex does for stance
// passives. The key text is emptied and the event type set to zero, because no message supplies
// them.
void ApplyBuff(sBuffData& b, int32_t linkBuffGroupId, int32_t buffId, int64_t skillTableIndex, int64_t abilityIndex,
               float value, int64_t remainTickCount, float remainTime, eBuffPassiveType passiveType) {
  b._linkBuffGroupId = linkBuffGroupId;
  b._buffId = buffId;
  TakeSkill(b, skillTableIndex);
  b._abilityIdx = abilityIndex;
  b._value = value;
  b._remainTickCount = static_cast<int32_t>(remainTickCount);
  // A table's time in any range, NaN included, reads without undefined behaviour.
  b._remainTime = runtime::FloatToInt64(remainTime);
  b._passiveType = passiveType;
  TakeAbility(b);
  b._strKey.clear();
  StartClocks(b);
  b._eventBuffType = static_cast<eNetEvnetBuffType>(0);
}

// --- Base -------------------------------------------------------------------------

void cBasePawnData::GuildData(uint64_t guildUid, std::string guildName, int64_t guildMarkIdx) {
  _guildUid = guildUid;
  _guildName = std::move(guildName);
  _guildMarkIdx = guildMarkIdx;
}

// Place and facing are stored before the event goes out. When SetPawnPosition goes on to
// MoveOrJump with the same place, the distance is then 0, so no second event follows.
void cBasePawnData::TeleportIfAsked(eNetMoveType moveType, const engine::Vector3& pos, float dir) {
  if (moveType != eNetMoveType::TELEPORT) return;
  _position = pos;
  _direction = dir;
  if (auto* bus = Bus()) bus->OnCharacterFarAwayEvent(_pawnId, _position, _direction);
}

void cBasePawnData::TakeStatus(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax,
                               const std::shared_ptr<NetPacket::sNetPositionT>& pos, eNetInfluenceType influence) {
  _pawnId = pawnId;
  _hp = hp;
  _hpMax = hpMax;
  _sp = sp;
  _spMax = spMax;
  // A message without a position leaves the last known place and facing as they were.
  if (pos) {
    _position = engine::Vector3(pos->X, pos->Y, pos->Z);
    _direction = pos->Direction;
  }
  _influenceType = influence;
}

// Sorts a new place by squared distance. From (0,0), a step to (15,15) gives 450 and is a jump,
// (3,4) gives 25 and is a normal move, and (0.2,0.2) gives 0.08 and is ignored together with its
// direction. The callbacks run after the new place is stored, so they can read it from the
// members.
template <class OnFar, class OnMove>
void cBasePawnData::MoveOrJump(const engine::Vector3& pos, float dir, const CastingInfo& castingInfo,
                               const char* farLine, OnFar&& onFar, OnMove&& onMove) {
  const float sqr = Arvelin::Extensions::SqrDistanceToXZ(_position, pos);
  // A kept place that is no number (from an appear or a teleport the pawn
  // refused) is far from every finite one: the next such place jumps there.
  const bool lost = !IsFiniteGround(_position) && IsFiniteGround(pos);
  if (sqr > 400.0f || lost) {
    MyDebug::Log([&] { return runtime::Format(farLine, {_pawnId, VectorText(pos), dir}); }, "#FFFF00FF");
    // During a cast a far place is not treated as a jump. Control falls through to the move branch
    // below, which hands the casting data on with the move event.
    if (!castingInfo) {
      _position = pos;
      _direction = dir;
      onFar();
      return;
    }
  }
  // The lost test is repeated here for a pawn that is casting: a distance that is no number fails
  // every comparison, so without it the pawn would never leave its bad place.
  if (sqr > 0.1f || lost) {
    _position = pos;
    _direction = dir;
    onMove();
  }
}

// The base kind reacts to teleports alone and ignores ordinary moves. Other players and monsters
// override this to add MoveOrJump.
void cBasePawnData::SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float,
                                    const CastingInfo&) {
  TeleportIfAsked(moveType, pos, dir);
}

// Swaps the stance and the passive entries that come with it. Index 0 means no stance: the old
// passives go, the record becomes null, and the method ends before the speed update and the buff
// event.
void cBasePawnData::SetupStanceIndex(int64_t stanceIndex) {
  _curStanceTableIndex = stanceIndex;
  // The keys are gathered first because removing entries while walking the dictionary would
  // disturb the loop.
  std::vector<int64_t> stale;
  for (const auto& [key, buff] : _passiveBuffDataDic)
    if (buff._passiveType == eBuffPassiveType::STANCE) stale.push_back(key);
  for (const int64_t key : stale) _passiveBuffDataDic.Remove(key);
  _curStanceBasicTableRecord =
      stanceIndex == 0 ? nullptr : detail::Row(TableManager::stanceBasicTable(), _curStanceTableIndex);
  if (!_curStanceBasicTableRecord) return;
  std::vector<std::shared_ptr<TableManager::Skill::ValueRecord>> rows;
  try {
    rows = TableManager::Skill::GetSkillAbilityValueTables(_curStanceBasicTableRecord->PASSIVE_SKILL_INDEX, 1);
  } catch (const std::exception& e) {
    // Content that names an ability value it lacks: the stance gives no
    // passive rather than ending a notice handler in a throw.
    MyDebug::LogErrorFormat("SetupStanceIndex({0}) : {1}", {_curStanceTableIndex, std::string(e.what())});
  }
  int64_t i = 0;
  for (const auto& row : rows) {
    // Each passive gets its own key, counting up from kStancePassiveKey: three rows take that key
    // and the next two.
    const int64_t key = kStancePassiveKey + i++;
    sBuffData entry;
    // The time of -1 puts the end of the entry in the past at once. That does no harm, because
    // RemoveFinishedBuff walks only _buffDataDic and stance passives leave through the next
    // SetupStanceIndex.
    ApplyBuff(entry, 0, static_cast<int32_t>(key), _curStanceTableIndex, row->SKILL_ABILITY_INDEX,
              static_cast<float>(row->ABILITY_TYPE_VALUE_01), 0, -1.0f, eBuffPassiveType::STANCE);
    _passiveBuffDataDic.Set(key, std::move(entry));
  }
  // Speeds are worked out after the new passives are stored and before listeners are told, so a
  // listener that asks for a speed gets the value of the new stance.
  CalculTotalSpeed();
  if (auto* bus = Bus()) bus->OnBuffUpdateEvent(_pawnId);
}

void cBasePawnData::CalculTotalSpeed() {
  CalculSkillSpeed();
  CalculAttackSpeed();
  CalculMoveSpeed();
}

// The speed is recomputed only when the refresh flag is set, and the flag is cleared in the same
// step. Later calls return the kept value until something sets the flag again. The attack and
// skill speeds work the same way.
float cBasePawnData::TotalMoveSpeed() {
  if (_isRefreshMoveSpeed) {
    _isRefreshMoveSpeed = false;
    CalculMoveSpeed();
    MyDebug::Log([&] { return runtime::Format("TotalMoveSpeed = {0}", {_MSPD}); }, "#FF00FFFF");
  }
  return _MSPD;
}

float cBasePawnData::TotalAttackSpeed() {
  if (_isRefreshAttackSpeed) {
    _isRefreshAttackSpeed = false;
    CalculAttackSpeed();
  }
  return _ASPD;
}

float cBasePawnData::TotalSkillSpeed() {
  if (_isRefreshSkillSpeed) {
    _isRefreshSkillSpeed = false;
    CalculSkillSpeed();
  }
  return _CSPD;
}

// Takes the outcome of one hit: status values first, then added buffs, then removed ones, and the
// status event last. A buff id that is in both lists therefore ends up removed.
void cBasePawnData::Hit(const NetPacket::sNetTargetInfoT& t, int32_t castPawnId) {
  _hp = t.Hp;
  _hpMax = t.MaxHp;
  _sp = t.Sp;
  _spMax = t.MaxSp;
  _reinforce = t.CurReinHp;
  _reinforceMax = t.MaxHp;
  for (const auto& buff : t.AddBuffList)
    if (buff) AddBuff(*buff, true, castPawnId);
  for (const int32_t id : t.DelBuffList) RemoveBuff(id, true);
  OnEventHPTrigger();
  // The previous values come from the server's changes; wrapping as the
  // original's 32-bit sums do.
  const auto pre = [](int32_t now, int32_t change) {
    // The change is added to the present value to get the earlier one: 700 HP now with a change of
    // 300 means 1000 before the hit. Unsigned arithmetic keeps an overflow defined.
    return static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(change));
  };
  if (auto* bus = Bus())
    bus->OnPawnUpdateStatusEvent(_pawnId, _hp, _hpMax, _sp, _spMax, _reinforce, _reinforceMax, pre(t.Hp, t.ChangeHp),
                                 pre(t.Sp, t.ChangeSp), 0);
}

void cBasePawnData::SetPositionAndDirection(const engine::Vector3& pos, float dir) {
  // The place goes through ToSamplePosition here, while TeleportIfAsked and MoveOrJump store it
  // exactly as given.
  _position = Extensions::ToSamplePosition(pos);
  _direction = dir;
}

// 0 stands for not yet known. The default from the character table is then looked up and kept in
// the member, even though the method is const. Without a row nothing is kept, so the next call
// looks again.
int64_t cBasePawnData::ClothesCostumeIndex() const {
  if (_clothesCostumeIndex != 0) return _clothesCostumeIndex;
  const auto row = detail::Row(TableManager::characterBasicTable(), _tableIndex);
  return row ? _clothesCostumeIndex = row->CLO_COSTUME_INDEX : 0;
}

int64_t cBasePawnData::WeaponCostumeIndex() const {
  if (_weaponCostumeIndex != 0) return _weaponCostumeIndex;
  // The lookup gives 0 for a character without a row. Since 0 also means not set, such a pawn
  // passes through here on each call.
  return _weaponCostumeIndex = _defaultWeaponLook.Get(_tableIndex, [](int64_t tableIndex) -> int64_t {
    const auto row = detail::Row(TableManager::characterBasicTable(), tableIndex);
    return row ? row->WPN_COSTUME_INDEX : 0;
  });
}

// The default comes from the user's own hero with this character uid, not from a table. A pawn
// with uid 0 or without a matching hero gets 0, and nothing is kept.
int64_t cBasePawnData::BackCostumeIndex() const {
  if (_backCostumeIndex != 0) return _backCostumeIndex;
  auto* dm = DataManager::inst();
  const auto hero = dm && _charUid != 0 ? dm->GetHaveCharacterData(_charUid) : nullptr;
  return hero ? _backCostumeIndex = hero->BackCostumeIndex() : 0;
}

void cBasePawnData::RefreshCurStatus(int32_t curHp, int32_t curReinHp, int32_t curSp, int32_t preHp, int32_t preSp) {
  // One negative HP or SP value discards the whole update, the reinforce value included, and no
  // event is sent.
  if (curHp < 0 || curSp < 0) return;
  _hp = curHp;
  _reinforce = curReinHp;
  _sp = curSp;
  OnEventHPTrigger();
  if (auto* bus = Bus())
    bus->OnPawnUpdateStatusEvent(_pawnId, _hp, _hpMax, _sp, _spMax, _reinforce, _reinforceMax, preHp, preSp, 0);
}

// With isRefreshCurStatus both values are filled to the new maximum. Otherwise they are only
// capped: 900 HP under a new maximum of 800 becomes 800, while 500 stays 500. A negative maximum
// discards the call.
void cBasePawnData::RefreshMaxStatus(int32_t hpMax, int32_t spMax, bool isRefreshCurStatus) {
  if (hpMax < 0 || spMax < 0) return;
  _hpMax = hpMax;
  _spMax = spMax;
  if (isRefreshCurStatus) {
    _hp = hpMax;
    _sp = spMax;
  } else {
    if (_hp > hpMax) _hp = hpMax;
    if (_sp > spMax) _sp = spMax;
  }
  OnEventHPTrigger();
  if (auto* bus = Bus()) bus->OnPawnUpdateStatusEvent(_pawnId, _hp, _hpMax, _sp, _spMax, _reinforce, _reinforceMax, 0, 0, 0);
}

void cBasePawnData::OnEventHPTrigger() {
  const auto type = GetPawnType();
  // Only monsters and mates report their HP ratio. For other kinds the call does nothing, so the
  // status methods can make it for any pawn.
  if (type != ePawnType::MONSTER && type != ePawnType::MATE) return;
  if (auto* bus = Bus())
    bus->OnTSEventMonsterHPEvent(_tableIndex, static_cast<float>(_hp) / static_cast<float>(_hpMax));
}

void cBasePawnData::AddContributionValue(eContributionType type, int32_t value) {
  const int32_t* held = _contributionValue.Find(type);
  // Totals wrap as the original's 32-bit sums do rather than overflow.
  const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(held ? *held : 0) + static_cast<uint32_t>(value));
  _contributionValue.Set(type, sum);
}

int32_t cBasePawnData::GetContributionValue(eContributionType type) const {
  const int32_t* held = _contributionValue.Find(type);
  return held ? *held : 0;
}

bool cBasePawnData::ConfirmCrowdControlState(eNetAbilityType t) {
  switch (t) {
    case A::KNOCKBACK:
    case A::KNOCKDOWN:
    case A::STUN:
    case A::TAUNT:
    case A::HOLD:
    case A::FROZEN:
    case A::STONE:
    case A::SLEEP:
    case A::PARALYZED:
    case A::FEAR:
    case A::GRAB: return true;
    default: return false;
  }
}

// Looks through the running buffs only. Stance passives are kept in a separate dictionary and do
// not count.
bool cBasePawnData::IsCrowdControlState() const {
  for (const auto& [id, buff] : _buffDataDic)
    if (ConfirmCrowdControlState(buff._skillAbilityType)) return true;
  return false;
}

// Picks the speed by enum range, so the values from the IN entry to the DE_RATE entry of each
// speed must stay together and in order. A type placed between them would also trigger that
// recalculation, and one moved outside would no longer do so.
void cBasePawnData::CalculSpeedValue(eNetAbilityType t) {
  const int32_t v = static_cast<int32_t>(t);
  if (v >= static_cast<int32_t>(A::MSPD_IN) && v <= static_cast<int32_t>(A::MSPD_DE_RATE)) CalculMoveSpeed();
  else if (v >= static_cast<int32_t>(A::ASPD_IN) && v <= static_cast<int32_t>(A::ASPD_DE_RATE)) CalculAttackSpeed();
  else if (v >= static_cast<int32_t>(A::CSPD_IN) && v <= static_cast<int32_t>(A::CSPD_DE_RATE)) CalculSkillSpeed();
}

void cBasePawnData::CalculSpeedValue(int64_t abilityIndex) {
  if (abilityIndex == 0) return;
  if (const auto* row = AbilityRow(abilityIndex)) CalculSpeedValue(row->ABILITY_TYPE);
}

// The last steps of every add, run once the buff is in the dictionary so that the speed
// calculation and the listeners find it there. Link abilities also register the pawn with the
// zone's link effect when there is a zone.
void cBasePawnData::FinishAddBuff(const sBuffData& stored, bool isShowFloating, int32_t castPawnId) {
  if (IsLinkAbility(stored._abilityIdx))
    if (auto* zone = Zone()) zone->AddLinkFxPawn(stored._buffId, stored._linkBuffGroupId, stored._skillCode, _pawnId);
  CalculSpeedValue(stored._skillAbilityType);
  if (auto* bus = Bus()) bus->OnBuffAddEvent(_pawnId, stored, isShowFloating, castPawnId);
}

// Ids of 0 and buffs with no time left are dropped before anything is changed, so such a message
// does not end a buff already held. A held id is refilled in place and announced without floating
// text, and only a new id passes the caller's flag on.
template <class Fill>
void cBasePawnData::AddFilledBuff(int32_t buffId, int64_t remainTime, bool isShowFloating, int32_t castPawnId,
                                  Fill&& fill) {
  if (buffId == 0 || remainTime <= 0) return;
  if (sBuffData* held = _buffDataDic.Find(buffId)) {
    fill(*held);
    FinishAddBuff(*held, false, castPawnId);
    return;
  }
  sBuffData fresh;
  fill(fresh);
  _buffDataDic.Add(buffId, std::move(fresh));
  // The record was moved into the dictionary, so the stored one is fetched again instead of using
  // the emptied local.
  FinishAddBuff(*_buffDataDic.Find(buffId), isShowFloating, castPawnId);
}

void cBasePawnData::AddBuff(const NetPacket::sNetBuffInfoT& info, bool isShowFloating, int32_t castPawnId) {
  AddFilledBuff(info.BuffId, info.RemainTime, isShowFloating, castPawnId, [&](sBuffData& b) { ApplyBuff(b, info); });
}

void cBasePawnData::AddBuff(const NetPacket::sNetBuffInfo& info, bool isShowFloating, int32_t castPawnId) {
  AddFilledBuff(info.BuffId(), info.RemainTime(), isShowFloating, castPawnId,
                [&](sBuffData& b) { ApplyBuff(b, info); });
}

// Stores a copy of a finished record, clocks included. Unlike the message overloads it does not
// restart the time from now.
void cBasePawnData::AddBuff(const sBuffData& buff, bool isShowFloating, int32_t castPawnId) {
  if (buff._buffId == 0 || buff._remainTime <= 0) return;
  const bool held = _buffDataDic.ContainsKey(buff._buffId);
  _buffDataDic.Set(buff._buffId, buff);
  FinishAddBuff(buff, held ? false : isShowFloating, castPawnId);
}

void cBasePawnData::RemoveBuff(int32_t buffId, bool isCallEvent) {
  const sBuffData* held = _buffDataDic.Find(buffId);
  if (!held) return;
  // These values are copied out because held points into the dictionary and is no longer valid
  // after the Remove below.
  const float value = held->_value;
  const int64_t skillIdx = held->_skillTableIndex;
  const eNetAbilityType abilityType = held->_skillAbilityType;
  const int64_t abilityIdx = held->_abilityIdx;
  const auto* row = AbilityRow(abilityIdx);
  _buffDataDic.Remove(buffId);
  // Runs after the removal, so the ended buff is no longer in the dictionary when the speed is
  // worked out again.
  CalculSpeedValue(abilityType);
  if (IsLinkAbility(abilityIdx))
    if (auto* zone = Zone()) zone->RemoveLinkFxPawn(_pawnId);
  // The type is read from the ability row rather than from the record, so reinforce buffs, which
  // never store their type in _skillAbilityType, are still reported by it. Without a row the type
  // is NONE.
  if (isCallEvent)
    if (auto* bus = Bus()) bus->OnBuffDeleteEvent(_pawnId, buffId, row ? row->ABILITY_TYPE : A::NONE, value, skillIdx);
}

void cBasePawnData::RemoveFinishedBuff(bool isCallEvent) {
  const float now = RealNow();
  std::vector<int32_t> ended;
  // Collects the ids first, since RemoveBuff changes the dictionary being walked. A buff whose end
  // equals the present time already counts as finished.
  for (const auto& [id, buff] : _buffDataDic)
    if (buff._endSinceStartupSec <= now) ended.push_back(id);
  for (const int32_t id : ended) RemoveBuff(id, isCallEvent);
}

// Empties the dictionary in one step and sends a single update event, not a delete event for each
// buff.
void cBasePawnData::ClearBuff() {
  _buffDataDic.Clear();
  if (auto* bus = Bus()) bus->OnBuffUpdateEvent(_pawnId);
}

bool cBasePawnData::IsContainsBuffType(eNetAbilityType type) const {
  for (const auto& [id, buff] : _buffDataDic)
    if (buff._skillAbilityType == type) return true;
  return false;
}

// Unlike the overload above, this one returns how many buffs match, and it compares the buff type
// in the ability row. Buffs without a row are not counted.
int32_t cBasePawnData::IsContainsBuffType(eNetBuffType type) const {
  int32_t count = 0;
  for (const auto& [id, buff] : _buffDataDic)
    if (const auto* row = AbilityRow(buff._abilityIdx); row && row->ABILITY_BUFF_TYPE == type) ++count;
  return count;
}

// --- Other players ----------------------------------------------------------------

void cOtherPawnData::Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
                           bool isPreferredAppear) {
  // Each part of the message is optional, and a missing part leaves the values from an earlier
  // message in place. A family or guild name missing from a part that is present becomes empty.
  if (const auto& f = a.FamilyInfo) {
    _familyUid = f->Uid;
    _familyName = f->Name.value_or("");
    _guildUid = f->GuildUid;
    _guildName = f->GuildName.value_or("");
    _guildMarkIdx = f->GuildMark;
    _baronState = f->BaronState;
    _peerage = f->Peerage;
    _petIdx = f->PetIdx;
  }
  if (const auto& item = a.ActorItemInfo) {
    _clothesCostumeIndex = item->CostumeClothesIdx;
    _weaponCostumeIndex = item->CostumeWeaponIdx;
    _backCostumeIndex = item->EquipBackIdx;
    _weaponRefineCount = item->EquipWeaponRefine;
  }
  // The base part goes before the buffs because it sets _pawnId, which the buff events carry. It
  // also clears _skillCastingData, so the casting data has to be assigned after it.
  if (a.ActorBaseInfo) Apply(*a.ActorBaseInfo);
  _skillCastingData = castingInfo;
  for (const auto& buff : a.BuffList)
    if (buff) AddBuff(*buff, false, 0);
  // The appear event comes last, when status, stance, costume and buffs are all in place for the
  // listeners.
  if (isNotify) CallAppearEvent(isPreferredAppear);
}

void cOtherPawnData::Apply(const NetPacket::sNetActorBaseInfoT& b) {
  TakeStatus(b.ActorId, b.Hp, b.MaxHp, b.Sp, b.MaxSp, b.Pos, b.InfluenceType);
  _level = b.Level;
  _skillCastingData = nullptr;
  _tableIndex = b.TableIdx;
  // Comes after TakeStatus because the buff event raised inside carries _pawnId.
  SetupStanceIndex(b.CurrStanceIdx);
}

void cOtherPawnData::CallAppearEvent(bool isPreferredAppear) {
  auto* bus = Bus();
  if (!bus) return;
  // shared_from_this needs the pawn to be owned by a shared_ptr already, so this must not be
  // reached from a constructor or for a pawn on the stack.
  bus->OnOtherCharacterAppearEvent(shared_from_this(), _skillCastingData, isPreferredAppear);
  bus->OnOtherPetAppearEvent(_familyUid, _petIdx);
}

void cOtherPawnData::CalculAttackSpeed() {
  // Without a stance record the last attack speed is kept.
  if (_curStanceBasicTableRecord) _ASPD = _curStanceBasicTableRecord->ASPD;
}

void cOtherPawnData::SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float moveSpeed,
                                     const CastingInfo& castingInfo) {
  TeleportIfAsked(moveType, pos, dir);
  // Measured before MoveOrJump overwrites _position, or the distance would be 0. A step of 0.5
  // units gives a speed of 4. The move event below carries the caller's moveSpeed, not this value.
  _MSPD = engine::Vector3::Distance(_position, pos) * 8.0f;
  MoveOrJump(
      pos, dir, castingInfo, "OnCharacterFarAwayEvent : pawnsId = {0}, pos = ({1}), dir = {2}",
      [&] {
        if (auto* bus = Bus()) bus->OnCharacterFarAwayEvent(_pawnId, _position, _direction);
      },
      [&] {
        if (auto* bus = Bus()) bus->OnOtherCharacterMoveEvent(_pawnId, _position, _direction, moveSpeed, castingInfo);
      });
}

// --- Monsters and mates -------------------------------------------------------------

void cMonsterPawnData::SetTableIndex(int64_t index) {
  _tableIndex = index;
  // An unknown index leaves the record null and logs an error. The other methods allow for that:
  // the type falls back to MONSTER, the name is empty, the hit value is 0 and the speeds stay as
  // they are.
  _monsterBasicTableRecord = detail::Row(TableManager::monsterBasicTable(), index);
  if (!_monsterBasicTableRecord)
    MyDebug::LogErrorFormat("cMonsterPawnData.SetTableIndex : Not Find monsterBasicTable = {0}", {index});
}

eMonsterType cMonsterPawnData::monsterType() const {
  return _monsterBasicTableRecord ? _monsterBasicTableRecord->MONSTER_TYPE : eMonsterType::MONSTER;
}

std::string cMonsterPawnData::GetName() const {
  return _monsterBasicTableRecord ? TableManager::GetLocalizeString(_monsterBasicTableRecord->MONSTER_NAME_STRKEY)
                                  : std::string();
}

void cMonsterPawnData::Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
                             bool isPreferredAppear) {
  // Sets the pawn id and the table row before buffs are added and the appear event is sent, since
  // both make use of them.
  if (const auto& b = a.ActorBaseInfo) {
    SetTableIndex(b->TableIdx);
    TakeStatus(b->ActorId, b->Hp, b->MaxHp, b->Sp, b->MaxSp, b->Pos, b->InfluenceType);
    _reinforce = b->ReinHp;
    _reinforceMax = b->MaxReinHp;
    _level = b->Level;
    _partyIndex = b->PartyIdx;
  }
  _skillCastingData = castingInfo;
  for (const auto& buff : a.BuffList)
    if (buff) AddBuff(*buff, false, 0);
  if (isNotify) CallAppearEvent(isPreferredAppear);
  if (_hp <= 0)
    MyDebug::Log(
        [&] {
          return runtime::Format(
              "cMonsterPawnData.Apply 2 : _pawnId: {0} | _charUid: {1} | _hp: {2} | _hpMax: {3} | _sp: {4} | "
              "_spMax: {5} | _position: {6} | _direction: {7}",
              {_pawnId, _charUid, _hp, _hpMax, _sp, _spMax, VectorText(_position), _direction});
        },
        "#FF00FFFF");
}

void cMonsterPawnData::CallAppearEvent(bool isPreferredAppear) {
  if (auto* bus = Bus()) bus->OnMonsterAppearEvent(shared_from_this(), _skillCastingData, isPreferredAppear);
}

// Monster speeds are read straight from the table row, so neither buffs nor a stance enter here,
// and the skill speed is not touched.
void cMonsterPawnData::CalculTotalSpeed() {
  if (!_monsterBasicTableRecord) return;
  _ASPD = _monsterBasicTableRecord->ASPD;
  _MSPD = _monsterBasicTableRecord->RUN_SPEED;
}

// Gives the hit chance as a percentage. With HIT 200, level 20, buffHit 20 and buffHitRate 0.1, h
// is 20 + 1.1 * 200 = 240 and the denominator 240 + 60 = 300, so the result is 80. Strong
// reductions that bring h or the denominator to 0 or below give 0 instead of a division by zero or
// a negative chance.
float cMonsterPawnData::AttackerHitValue(float buffHit, float buffHitRate) const {
  if (!_monsterBasicTableRecord) return 0.0f;
  const float h = buffHit + (1.0f + buffHitRate) * static_cast<float>(_monsterBasicTableRecord->HIT);
  const float denominator = h + 3.0f * static_cast<float>(_monsterBasicTableRecord->MONSTER_LV);
  if (h <= 0.0f || denominator <= 0.0f) return 0.0f;
  return h / denominator * 100.0f;
}

// Unlike the version for other players, this does not derive _MSPD from the step, so the table's
// run speed stays in force.
void cMonsterPawnData::SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float moveSpeed,
                                       const CastingInfo& castingInfo) {
  TeleportIfAsked(moveType, pos, dir);
  MoveOrJump(
      pos, dir, castingInfo, "OnMonsterFarAwayEvent : pawnsId = {0}, pos = ({1}), dir = {2}",
      [&] {
        if (auto* bus = Bus()) bus->OnMonsterFarAwayEvent(_pawnId, _position, _direction);
      },
      [&] {
        if (auto* bus = Bus()) bus->OnMonsterMoveEvent(_pawnId, _position, _direction, moveSpeed, castingInfo);
      });
}

// Survival times arrive in milliseconds and are kept in seconds: 30000 becomes 30. A time of 0
// does not overwrite the earlier value, and without summon data nothing changes.
void cMatePawnData::ApplySummon(const NetPacket::sNetActorInfoT& a) {
  if (const auto& s = a.SummonInfo) {
    _summonerPawnId = s->SummonerId;
    SetSummoner(s->SummonerId);
    if (s->SurvivalTime != 0) _remainSurvivalSec = static_cast<float>(static_cast<double>(s->SurvivalTime) * 0.001);
    if (s->SurvivalTimeMax != 0)
      _remainSurvivalSecMax = static_cast<float>(static_cast<double>(s->SurvivalTimeMax) * 0.001);
  }
}

void cMatePawnData::Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
                          bool isPreferredAppear) {
  // The summoner is settled first, so the mate already carries its owner's family when the base
  // Apply sends the appear event. The end time on the next line also depends on the survival time
  // read here.
  ApplySummon(a);
  _endStartUpSuvivalSec = RealNow() + _remainSurvivalSec;
  cMonsterPawnData::Apply(a, castingInfo, isNotify, isPreferredAppear);
}

// Updates a mate without an appear event and without touching its casting data or reinforce
// values. Buffs still go through AddBuff and send their own events.
void cMatePawnData::ApplyData(const NetPacket::sNetActorInfoT& a) {
  ApplySummon(a);
  if (const auto& b = a.ActorBaseInfo) {
    SetTableIndex(b->TableIdx);
    TakeStatus(b->ActorId, b->Hp, b->MaxHp, b->Sp, b->MaxSp, b->Pos, b->InfluenceType);
    _level = b->Level;
    _partyIndex = b->PartyIdx;
  }
  _endStartUpSuvivalSec = RealNow() + _remainSurvivalSec;
  for (const auto& buff : a.BuffList)
    if (buff) AddBuff(*buff, false, 0);
}

// The mate takes the family uid and name of its summoner, either the user's own or those of
// another known player. When the summoner is not found, the earlier family values stay.
void cMatePawnData::SetSummoner(int32_t summonerPawnId) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  if (dm->IsUserPawn(summonerPawnId)) {
    _familyUid = dm->FamilyUid();
    _familyName = dm->FamilyName();
    return;
  }
  if (const auto other = dm->GetOtherPawnData(summonerPawnId, false)) {
    _familyName = other->FamilyName();
    _familyUid = other->FamilyUid();
  }
}

cNonPlayerPawnData::cNonPlayerPawnData(int32_t spawnId, int64_t tableIndex, const engine::Vector3& pos, float dir) {
  _pawnId = spawnId;
  _tableIndex = tableIndex;
  _position = pos;
  _direction = dir;
  // The HP is a fixed, full value rather than one from a message, so tests for hp below 1 do not
  // take a newly made pawn for dead.
  _hp = _hpMax = 1000000;
}

}  // namespace VORN
