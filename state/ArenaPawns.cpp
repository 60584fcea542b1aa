// The pawn data the arena battle simulator fills: heroes from the arena team
// record and revived by the battle, monsters and mates it brings in, and the
// simulator's appear for the developer tool's AI world.
#include <cmath>

#include "arena_sim/AiEvents.h"
#include "arena_sim/ParamFamily.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "state/StateHelpers.h"

namespace VORN {

namespace {

engine::Vector3 V(const AiArenaLib::Vec3& v) { return engine::Vector3(v.x, v.y, v.z); }

using statedetail::VectorText;

}  // namespace

// Passing x before z makes +z the zero direction and turns positive toward +x: (0, 1) gives 0, (1,
// 0) gives 90 and (0, -1) gives 180. A zero vector gives 0.
float ArenaFacingDegrees(float forwardX, float forwardZ) {
  // The yaw of the forward vector; the arc tangent of (-x, 0) knew only
  // -90, 0 and 90.
  return std::atan2(forwardX, forwardZ) * 57.29578f;
}

// Fills the pawn from the arena team record. The actor id also serves as family and character uid;
// it is sign-extended on the way, so an id of -2 becomes 18446744073709551614.
void cOtherPawnData::Apply(const AiArenaLib::ParamCharacter& p) {
  _familyUid = _charUid = static_cast<uint64_t>(static_cast<int64_t>(p.ActorId));
  _pawnId = p.ActorId;
  _tableIndex = p.CharIdx;
  _clothesCostumeIndex = p.CostumeClothesIdx;
  _weaponCostumeIndex = p.CostumeWeaponIdx;
  _level = p.Lv;
  _stats = p.Stats ? *p.Stats : std::vector<float>();
  // The first stat is the maximum health, and the hero starts with it full. Without stats the
  // health fields keep their earlier values.
  if (!_stats.empty()) {
    const float hp = _stats.front();
    // Truncated toward zero; a value no Int32 holds is clamped.
    _hp = _hpMax = hp >= 2147483647.0f ? INT32_MAX : hp <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(hp);
  }
  _position = V(p.StartPos);
  _direction = ArenaFacingDegrees(p.Forward.x, p.Forward.z);
  SetupStanceIndex(p.StanceIdx);
  _buffDataDic.Clear();
  if (p.BuffList) {
    for (size_t i = 0; i < p.BuffList->size(); ++i) {
      const auto& b = (*p.BuffList)[i];
      const auto row = detail::Row(TableManager::skillAbilityValueTable(), b.abilityValueIdx);
      if (!row) continue;
      // Ids come from the position in the incoming list, so they stay unique within it but may
      // have gaps: if the second of three buffs has no table row, the ids are 100000 and 100002.
      const int32_t id = 100000 + static_cast<int32_t>(i);
      sBuffData entry;
      ApplyBuff(entry, 0, id, b.skillIdx, row->SKILL_ABILITY_INDEX, b.abilityValue, 0,
                static_cast<float>(b.remainTime), eBuffPassiveType::NONE);
      _buffDataDic.Set(id, std::move(entry));
    }
  }
  // The first back item found decides the costume; with none worn, _backCostumeIndex keeps its
  // earlier value.
  if (p.Equips)
    for (const auto& e : *p.Equips)
      if (const auto item = detail::Row(TableManager::itemBasicTable(), e.ItemIdx);
          item && item->ITEM_TYPE_02 == eNetItemSubType::BACK) {
        _backCostumeIndex = e.ItemIdx;
        break;
      }
  _skillDatas.clear();
  for (const auto& s : p.Skills) {
    auto skill = std::make_shared<cSkillData>();
    skill->Apply(s.SkillIdx, s.SkillLevel);
    skill->SetPvpOrderType(s.SkillPriority);
    _skillDatas.push_back(std::move(skill));
  }
}

// Overwrites only identity, health, skill points, level and position. The uid, direction, stats,
// buffs and skills stay as the team record left them.
void cOtherPawnData::Apply(const AiArenaLib::AEResurrect& r) {
  _pawnId = r.ActorId;
  _tableIndex = r.CharacterIdx;
  _hp = r.Hp;
  _hpMax = r.MaxHp;
  _sp = r.Sp;
  _spMax = r.MaxSp;
  _level = r.Lv;
  _position = V(r.Position);
  if (_hp <= 0)
    MyDebug::Log(
        [&] {
          return runtime::Format(
              "cOtherPawnData.Apply 1 : _pawnId: {0} | _charUid: {1} | _hp: {2} | _hpMax: {3} | _sp: {4} | "
              "_spMax: {5} | _position: {6} | _direction: {7}",
              {_pawnId, _charUid, _hp, _hpMax, _sp, _spMax, VectorText(_position), _direction});
        },
        "#FF00FFFF");
}

void cMonsterPawnData::Apply(const AiArenaLib::AEAppear& e) {
  _pawnId = e.ActorId;
  SetTableIndex(e.MonsterIdx);
  _hp = e.Hp;
  _hpMax = e.MaxHp;
  _sp = e.Sp;
  _spMax = e.MaxSp;
  _level = e.Lv;
  _position = V(e.Position);
  // Comes after the fields above are set, so whatever the appear event reaches sees this actor's
  // values; the direction is not among them.
  CallAppearEvent(false);
  if (_hp <= 0)
    MyDebug::Log(
        [&] {
          return runtime::Format(
              "cMonsterPawnData.Apply 1 : _pawnId: {0} | _charUid: {1} | _hp: {2} | _hpMax: {3} | _sp: {4} | "
              "_spMax: {5} | _position: {6} | _direction: {7}",
              {_pawnId, _charUid, _hp, _hpMax, _sp, _spMax, VectorText(_position), _direction});
        },
        "#FF00FFFF");
}

// The summoner and the survival end are set before the base Apply, because that call raises the
// appear event. An event without a summoner changes nothing here.
void cMatePawnData::Apply(const AiArenaLib::AEAppear& e) {
  if (e.SummonerActorId == 0) return;
  _summonerPawnId = e.SummonerActorId;
  SetSummoner(e.SummonerActorId);
  // Milliseconds to seconds: 15000 becomes 15. A survival time of 0 keeps the seconds already
  // held, and the end below is counted from those.
  if (e.SurvivalTime != 0) _remainSurvivalSec = static_cast<float>(static_cast<double>(e.SurvivalTime) * 0.001);
  _endStartUpSuvivalSec = engine::Time::realtimeSinceStartup() + _remainSurvivalSec;
  cMonsterPawnData::Apply(e);
}

// The simulator's heroes and monsters are both kept as mates under their actor id. An area leaves
// no pawn data and is only passed on as a skill event.
void DataManager::SetupNtfyPkt_Appear(const AiArenaLib::AEAppear& e) {
  auto* zone = CurZoneWorld();
  using SimActor = AiArenaLib::eNetActorType;
  switch (e.ActorType) {
    case SimActor::CHAR:
    case SimActor::MONSTER: {
      if (const auto* held = _matePawnDatas.Find(e.ActorId)) {
        const auto mate = *held;
        // A mate still alive under this id is only moved, with its health and timer untouched. A
        // dead one is taken out of the zone and the dictionary first, so that a fresh mate can
        // take the id.
        if (mate->Hp() > 0) {
          mate->SetPosition(V(e.Position));
          mate->SetDirection(0.0f);
          if (zone) zone->ResetPositionMonsterPawn(e.ActorId, V(e.Position), 0.0f);
          return;
        }
        if (zone) zone->DisappearMonsterPawn(e.ActorId, nullptr);
        _matePawnDatas.Remove(e.ActorId);
      }
      auto mate = std::make_shared<cMatePawnData>();
      // Stored before Apply, so a lookup by actor id during the appear event already finds the
      // mate.
      _matePawnDatas.Set(e.ActorId, mate);
      mate->Apply(e);
      return;
    }
    case SimActor::AREA:
      if (auto* bus = EventManager::inst())
        bus->OnSkillAppearEvent(e.ActorId, e.SummonerActorId, e.MonsterIdx, e.Lv, V(e.Position));
      return;
    default: return;
  }
}

}  // namespace VORN
