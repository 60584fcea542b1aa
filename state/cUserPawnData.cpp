/*
 * Fills an own party slot from server snapshots and appear notices, and has the zone place its
 * pawn. Both full updates take identity first, then status and stance, then a fresh buff list, and
 * compute the total speed last. The hero record is looked up by _charUid and cached in
 * _characterData, while the zone is told which pawn to place by _slot.
 */
#include "state/cUserPawnData.h"

#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/models/cGuildData.h"

namespace VORN {

void cUserPawnData::SetBindingCharacter(uint64_t charUid) {
  _charUid = charUid;
  SetCharacterData();
}

// A uid that is not owned, or no DataManager, leaves no hero and table index 0.
void cUserPawnData::SetCharacterData() {
  auto* dm = DataManager::inst();
  _characterData = dm ? dm->GetHaveCharacterData(_charUid) : nullptr;
  _tableIndex = _characterData ? _characterData->TableIndex() : 0;
}

void cUserPawnData::Apply(int32_t slot, const NetPacket::sNetCharacterDetailInfoT& d) {
  _slot = slot;
  _pawnId = d.ActorId;
  _charUid = d.CharUid;
  // Looks up the _charUid stored just above, and must run before the costume indexes are copied
  // from _characterData below.
  SetCharacterData();
  TakeStatus(d.ActorId, d.CurrHp, d.MaxHp, d.CurrSp, d.MaxSp, d.Pos, d.InfluenceType);
  _reinforce = d.CurrReinHp;
  _reinforceMax = d.MaxReinHp;
  auto* dm = DataManager::inst();
  if (dm) {
    const cGuildData& guild = dm->GuildData();
    _guildUid = guild.Uid();
    _guildName = guild.Name();
    _guildMarkIdx = guild._GuildMarkIdx();
  }
  _familyUid = dm ? dm->FamilyUid() : 0;
  if (_characterData) {
    _clothesCostumeIndex = _characterData->ClothesCostumeIndex();
    _weaponCostumeIndex = _characterData->WeaponCostumeIndex();
    _backCostumeIndex = _characterData->BackCostumeIndex();
  }
  MyDebug::Log(
      [&] {
        return runtime::Format(
            "[UserPawnData.Apply] _slot: {0} | _pawnId: {1} | _charUid: {2} | _hp: {3} | _hpMax: {4} | _sp: {5} | "
            "_spMax: {6} | _position: {7} | _direction: {8} | _influenceType: {9}",
            {_slot, _pawnId, _charUid, _hp, _hpMax, _sp, _spMax,
             runtime::Format("({0}, {1}, {2})", {_position.x, _position.y, _position.z}), _direction,
             EnumNameeNetInfluenceType(_influenceType)});
      },
      "#FF00FFFF");
  SetupStanceIndex(d.StanceIdx);
  // The snapshot's list replaces the old buffs; without the clear, buffs missing from it would
  // stay.
  _buffDataDic.Clear();
  for (const auto& buff : d.SkillbuffList)
    if (buff) AddBuff(*buff, false, 0);
  CalculTotalSpeed();
}

void cUserPawnData::Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo&, bool isNotify, bool) {
  const auto& b = a.ActorBaseInfo;
  if (!b) return;
  auto* dm = DataManager::inst();
  // The notice is matched to an own hero by table index, not by uid. With 0 the update stops after
  // the guild fields, leaving status, stance and buffs as they were.
  _charUid = dm ? dm->FindUserCharacterUid(b->TableIdx) : 0;
  _characterData = nullptr;
  _tableIndex = b->TableIdx;
  if (const auto& f = a.FamilyInfo) {
    _guildUid = f->GuildUid;
    _guildName = f->GuildName.value_or("");
    _guildMarkIdx = f->GuildMark;
    _peerage = f->Peerage;
  }
  if (_charUid == 0) return;
  if (const auto& item = a.ActorItemInfo) {
    _clothesCostumeIndex = item->CostumeClothesIdx;
    _weaponCostumeIndex = item->CostumeWeaponIdx;
    _backCostumeIndex = item->EquipBackIdx;
    _weaponRefineCount = item->EquipWeaponRefine;
  }
  // Picks the base-info overload, which sets status and stance only.
  Apply(*b);
  _buffDataDic.Clear();
  for (const auto& buff : a.BuffList)
    if (buff) AddBuff(*buff, false, 0);
  CalculTotalSpeed();
  if (isNotify) AppearMyPawn(true);
}

void cUserPawnData::Apply(const NetPacket::sNetActorBaseInfoT& b) {
  TakeStatus(b.ActorId, b.Hp, b.MaxHp, b.Sp, b.MaxSp, b.Pos, b.InfluenceType);
  SetupStanceIndex(b.CurrStanceIdx);
}

void cUserPawnData::AppearMyPawn(bool isRevive) {
  if (_hp < 1) return;  // a fallen hero is not placed
  auto* dm = DataManager::inst();
  auto* world = dm ? dm->Services().world : nullptr;
  auto* zone = world ? world->curZoneWorld() : nullptr;
  // The zone is reached only through dm, so past this line dm is not null, which the death-screen
  // step below relies on.
  if (!zone) return;
  zone->AppearMyPawn(_slot, isRevive);
  // A pooled pawn is placed at once, so this reaches it already running.
  if (auto* bus = EventManager::inst())
    bus->OnPawnUpdateStatusEvent(_pawnId, _hp, _hpMax, _sp, _spMax, _reinforce, _reinforceMax, 0, 0, 0);
  // Standing again, whoever raised it: the death screen has nothing left to offer.
  constexpr std::string_view kDeathScreen = "UIPanel_Emergency";
  if (IStateUI* ui = dm->Services().ui; ui && ui->IsWindowOpen(kDeathScreen)) ui->CloseWindow(kDeathScreen);
}

// Asks the zone directly rather than through this class's AppearMyPawn, so its HP check, status
// event and death-screen step are not part of this path. HP, SP and place are stored before the
// guild-battle return, so they are updated there too.
void cUserPawnData::Resurrect(const NetPacket::sNetResurrectInfoT& r) {
  _hp = r.Hp;
  _sp = r.Sp;
  if (r.Pos) SetPositionAndDirection(Extensions::ToVector3(*r.Pos), r.Pos->Direction);
  auto* dm = DataManager::inst();
  if (!dm || dm->IsCurZoneGvg()) return;
  auto* world = dm->Services().world;
  if (auto* zone = world ? world->curZoneWorld() : nullptr) zone->AppearMyPawn(_slot, true);
}

}  // namespace VORN
