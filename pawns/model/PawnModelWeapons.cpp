// The weapons, back item and aura of a pawn model.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "runtime/Utf8.h"
#include "shell/AssetManager.h"
#include "state/DataManager.h"
#include "state/cCostumeData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaPowerRankTable.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

using detail::Row;

// The asset name of an asset key, looked up exactly; empty when the table
// lacks it. Keys from server or table text never become paths.
std::string AssetNameOf(std::string_view key) {
  // An empty key is common for unused columns and skips the table lookup.
  if (key.empty()) return {};
  auto row = Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(key)));
  return row ? row->ASSET_NAME.str() : std::string();
}

// Pools the unit when the current zone has a factory and destroys it at once otherwise. The zone
// is looked up at each call, since a unit can arrive after the zone it was requested in has gone.
void ReturnOrDestroy(WeaponEquipUnit* unit) {
  if (!unit) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  if (factory) {
    factory->ReturnWeapon(unit);
  } else {
    engine::Object::DestroyImmediate(unit->gameObject());
  }
}

// The same choice for back items, which have their own return call on the factory.
void ReturnOrDestroy(BackEquipUnit* unit) {
  if (!unit) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  if (factory) {
    factory->ReturnBackItem(unit);
  } else {
    engine::Object::DestroyImmediate(unit->gameObject());
  }
}

}  // namespace

// Parses into local lists and moves them into the model only at the end, so a malformed entry
// throws and leaves the earlier attach data in place. Bones are kept as paths with their indices
// until FindWeaponAttachBones resolves them.
void PawnModel::SetWeaponAttachDescription(std::string_view text) {
  std::vector<sPawnWeaponAttachInfo> infos;
  std::vector<PendingAttachBone> bones;
  // Keeps empty parts: "a;;b" gives "a", "" and "b". Empty entries are skipped below, but empty
  // fields must survive so that the count of five holds.
  auto split = [](std::string_view all, char by) {
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
      const size_t at = all.find(by, from);
      parts.push_back(all.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
      if (at == std::string_view::npos) return parts;
      from = at + 1;
    }
  };
  // Strips spaces only. Tabs and line breaks stay part of the field.
  auto trim = [](std::string_view v) {
    const size_t from = v.find_first_not_of(' ');
    return from == std::string_view::npos ? std::string_view() : v.substr(from, v.find_last_not_of(' ') - from + 1);
  };
  for (std::string_view entry : split(text, ';')) {
    entry = trim(entry);
    if (entry.empty()) continue;
    std::vector<std::string_view> f = split(entry, ',');
    for (std::string_view& part : f) part = trim(part);
    // WeaponKey and WeaponName may be empty, which describes a slot without a weapon. Stance,
    // motion and bone path are required.
    if (f.size() != 5 || f[0].empty() || f[1].empty() || f[4].empty()) {
      throw std::invalid_argument("weapon attachment " + runtime::QuotedText(entry) +
                                  " is not \"StanceCode,MotionCode,WeaponKey,WeaponName,BonePath\"");
    }
    // Entries of one stance and motion are grouped even when they are not adjacent, and each adds
    // the next slot. "S,Stand,k1,n1,A;S,Stand,k2,n2,B" gives one stance with one motion, with slot
    // 0 on A and slot 1 on B.
    auto info = std::find_if(infos.begin(), infos.end(), [&](const auto& i) { return i.StanceCode == f[0]; });
    if (info == infos.end()) info = infos.insert(infos.end(), sPawnWeaponAttachInfo{std::string(f[0]), {}});
    auto& motions = info->MotionAttachments;
    auto motion = std::find_if(motions.begin(), motions.end(), [&](const auto& m) { return m.MotionCode == f[1]; });
    if (motion == motions.end()) motion = motions.insert(motions.end(), {std::string(f[1]), {}});
    motion->WeaponAttachments.push_back({std::string(f[2]), std::string(f[3]), {}});
    // Stores indices instead of pointers, because the vectors can reallocate while later entries
    // are added.
    bones.push_back({static_cast<size_t>(info - infos.begin()), static_cast<size_t>(motion - motions.begin()),
                     motion->WeaponAttachments.size() - 1, std::string(f[4])});
  }
  _weaponAttachInfos = std::move(infos);
  _pendingAttachBones = std::move(bones);
}

// Resolves the stored paths once. A missing bone is logged and leaves that slot's ParentTM empty;
// the list is cleared either way, so the search and its error are not repeated at each set-up.
void PawnModel::FindWeaponAttachBones() {
  for (const PendingAttachBone& bone : _pendingAttachBones) {
    engine::Transform* found = transform()->Find(bone.path);
    if (!found) {
      MyDebug::LogError("Weapon attachment of " + gameObject()->name() + ": no bone " + runtime::QuotedText(bone.path));
      continue;
    }
    _weaponAttachInfos[bone.info].MotionAttachments[bone.motion].WeaponAttachments[bone.slot].ParentTM = found;
  }
  _pendingAttachBones.clear();
}

// Clears the current weapons, picks the stance entry and the motion's slots, decides on mesh and
// object names from the costume or the template, and requests one load per named slot. completeAct
// runs once for each weapon that arrives, not once per set-up, and does not run at all when
// nothing is loaded.
void PawnModel::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                  const std::string& motionCode, std::function<void()> completeAct) {
  if (_weaponAttachInfos.empty()) return;
  if (!_pendingAttachBones.empty()) FindWeaponAttachBones();
  ClearWeapons();
  const uint32_t generation = _weaponGeneration;  // the clearing began a new one

  // The first entry serves stance index 0 and is also the fallback when no entry has the stance's
  // code; that case is logged but still loads weapons.
  const sPawnWeaponAttachInfo* entry = &_weaponAttachInfos.front();
  if (stanceIndex != 0) {
    auto stance = Row(TableManager::stanceBasicTable(), stanceIndex);
    const std::string code = stance ? stance->STANCE_CODE.str() : std::string();
    const sPawnWeaponAttachInfo* found = nullptr;
    for (const auto& info : _weaponAttachInfos) {
      if (info.StanceCode == code) found = &info;  // the last of the code wins
    }
    if (found) {
      entry = found;
    } else {
      CharacterPawn* pawn = _pawn.Get();
      MyDebug::LogError(runtime::Format(
          "Has Not WeaponAttachInfos ({0}) : TableIndex = {1} | stanceIndex_ = {2} | stanceCode = {3}",
          {gameObject()->name(), pawn ? pawn->TableIndex() : int64_t{0}, stanceIndex, code}));
    }
  }
  const sPawnWeaponAttachInfo::sMotionAttachment* motion = nullptr;
  for (const auto& m : entry->MotionAttachments) {
    if (m.MotionCode == motionCode) {
      motion = &m;
      break;
    }
  }
  // A motion without attachments leaves the model with no weapons. The clearing also starts
  // another generation.
  if (!motion) {
    ClearWeapons();
    return;
  }
  const size_t slots = motion->WeaponAttachments.size();
  // Sized up front with empty references, so that each arriving weapon can fill the point of its
  // own slot in whatever order the loads finish.
  _tmWpnEffectPoints.assign(slots, engine::Ref<engine::Transform>());

  std::vector<std::string> meshKeys, objNames, effectKeys;
  std::shared_ptr<tbl::cCostumeBasicTable_Record> costume;
  // A costume index above zero takes names and meshes from the costume table. If its row is
  // lacking, the lists stay empty and no slot is loaded; the template is not used instead.
  if (weaponCostumeIndex > 0) {
    costume = Row(TableManager::costumeBasicTable(), weaponCostumeIndex);
    if (costume) {
      objNames = {costume->PAWN_NAME_01.str(), costume->PAWN_NAME_02.str(), costume->PAWN_NAME_03.str()};
      meshKeys = {AssetNameOf(costume->MESH_ASSETKEY_01), AssetNameOf(costume->MESH_ASSETKEY_02),
                  AssetNameOf(costume->MESH_ASSETKEY_03)};
      // Beyond three slots the non-empty values repeat in order.
      for (auto* list : {&meshKeys, &objNames}) {
        // The list grows while it is read, so copies can be copied again. With six slots and "A",
        // "B", "" it becomes "A", "B", "", "A", "B", "A": the empty third value is passed over and
        // the repeated "A" fills the last place.
        for (size_t j = 0; j < slots && j < list->size() && list->size() < slots; ++j) {
          if (!(*list)[j].empty()) list->push_back((*list)[j]);
        }
      }
      effectKeys = {AssetNameOf(costume->FX_ASSETKEY_01), AssetNameOf(costume->FX_ASSETKEY_02),
                    AssetNameOf(costume->FX_ASSETKEY_03)};
    }
  } else {
    for (const auto& slot : motion->WeaponAttachments) {
      meshKeys.push_back(slot.WeaponKey);
      objNames.push_back(slot.WeaponName);
    }
  }

  // Refine effects belong to costumes, so a refine count without a costume index shows none.
  const bool refined = refineCount >= 1 && weaponCostumeIndex >= 1;
  for (size_t i = 0; i < slots; ++i) {
    // An empty object name means no weapon in this slot, so nothing is requested for it.
    if (i >= objNames.size() || objNames[i].empty()) continue;
    const std::string meshKey = i < meshKeys.size() ? meshKeys[i] : std::string();
    engine::Ref<PawnModel> self(this);
    // Captures everything by value, since the load can finish long after this call has returned.
    // The model is held by a reference that can turn empty, and the generation tells whether the
    // request is still wanted.
    auto arrive = [self, generation, i, meshKeys, effectKeys, refined, refineCount, costume,
                   completeAct](WeaponEquipUnit* unit) {
      if (!unit) return;
      PawnModel* model = self.Get();
      if (i >= meshKeys.size()) return;
      if (!model || generation != model->_weaponGeneration) {
        // The key must be set before the return, because the factory needs it to find the right
        // pool.
        unit->SetWeaponKey(meshKeys[i]);  // its pool
        ReturnOrDestroy(unit);            // the model is gone, or a newer set-up runs
        return;
      }
      unit->gameObject()->SetActive(true);
      unit->Initialize();
      unit->SetWeaponKey(meshKeys[i]);
      unit->SetLayer(model->_layer);
      // Units are appended in order of arrival, while _tmWpnEffectPoints is indexed by slot. The
      // two lists need not match position by position.
      model->_weaponUnits.emplace_back(unit);
      // Applies the back costume's visibility setting to the weapon holders again after each
      // arrival.
      model->SetHideParentActive(model->IsBackCostumeVisible());
      bool isRefine = false;
      if (refined && costume) {
        // Slot 0 uses the costume's first sub type and each later slot uses the second.
        unit->CreateWeaponRefineEffect(refineCount, i == 0 ? costume->SUB_TYPE_01 : costume->SUB_TYPE_02);
        isRefine = true;
      }
      // A unit without an effect point gets neither a costume effect nor the clearing of a refine
      // effect. For the others, a unit that shows no refine effect now gives back one it may still
      // carry.
      if (engine::Transform* point = unit->TmEffectPoint()) {
        if (i < model->_tmWpnEffectPoints.size()) model->_tmWpnEffectPoints[i] = point;
        if (i < effectKeys.size() && unit->isActiveAndEnabled()) unit->SetCostumeEffect(effectKeys[i], isRefine);
        if (!isRefine) unit->ReturnRefineEffect();
      }
      model->WeaponLoadComplete();
      if (completeAct) completeAct();
    };
    CreateWeaponItem(meshKey, objNames[i], motion->WeaponAttachments[i].ParentTM.Get(), std::move(arrive));
  }
}

// Writes the default weapon costume of a hero or monster into the template slots, where
// SetupStanceWeapon reads it when no costume index is given. The hero table is asked first, and
// the monster table only when it has no such row. Without a costume the slots keep their values.
void PawnModel::SetWeaponDefaultKey(int64_t tableIndex) {
  int64_t costumeIndex = 0;
  if (auto hero = Row(TableManager::characterBasicTable(), tableIndex)) {
    costumeIndex = hero->WPN_COSTUME_INDEX;
  } else if (auto monster = Row(TableManager::monsterBasicTable(), tableIndex)) {
    costumeIndex = monster->WPN_COSTUME_INDEX;
  }
  if (costumeIndex == 0) return;
  auto costume = Row(TableManager::costumeBasicTable(), costumeIndex);
  if (!costume) return;
  struct Pair {
    std::string key, name;
    bool set = false;
  };
  // The pair counts as set only when the mesh key is present and found in the asset table. The
  // name is dropped together with a missing mesh.
  auto pairOf = [](const Arvelin::RecordText& meshKey, const Arvelin::RecordText& pawnName) {
    Pair p;
    if (meshKey.empty()) return p;
    auto asset = Row(TableManager::assetTable(), tbl::cAssetTable_Key(meshKey.str()));
    if (!asset) return p;
    return Pair{asset->ASSET_NAME.str(), pawnName.str(), true};
  };
  const Pair first = pairOf(costume->MESH_ASSETKEY_01, costume->PAWN_NAME_01);
  const std::array<Pair, 3> pairs = {first, pairOf(costume->MESH_ASSETKEY_02, costume->PAWN_NAME_02),
                                     pairOf(costume->MESH_ASSETKEY_03, costume->PAWN_NAME_03)};
  for (auto& info : _weaponAttachInfos) {
    for (auto& motion : info.MotionAttachments) {
      auto& slots = motion.WeaponAttachments;
      // Slots 1 and 2 fall back to the first pair when their own is not set, and slots from 3 on
      // are emptied. A costume with only its first mesh thus fills slots 0, 1 and 2 alike and
      // leaves a fourth slot without a weapon.
      for (size_t k = 0; k < slots.size(); ++k) {
        Pair p;
        if (k == 0) {
          p = first;
        } else if (k < 3) {
          p = pairs[k].set ? pairs[k] : first;
        }
        slots[k].WeaponKey = p.key;
        slots[k].WeaponName = p.name;
      }
    }
  }
}

// Overwrites the slots of every stance and motion by position. Lists shorter than the slots leave
// the remaining ones unchanged, and weapons already loaded stay until the next set-up.
void PawnModel::RefreshWeaponAssetName(const std::vector<std::string>& assetNames,
                                       const std::vector<std::string>& objNames) {
  for (auto& info : _weaponAttachInfos) {
    for (auto& motion : info.MotionAttachments) {
      for (size_t k = 0; k < motion.WeaponAttachments.size(); ++k) {
        if (k < assetNames.size()) motion.WeaponAttachments[k].WeaponKey = assetNames[k];
        if (k < objNames.size()) motion.WeaponAttachments[k].WeaponName = objNames[k];
      }
    }
  }
}

// Resets the effect points to one empty reference per slot of the motion. Only the first stance
// entry is searched, and an unknown motion leaves the points as they were.
void PawnModel::OnEvent_ChangeMotionWeaponTM(const std::string& motionCode) {
  if (_weaponAttachInfos.empty()) return;
  for (const auto& m : _weaponAttachInfos.front().MotionAttachments) {
    if (m.MotionCode == motionCode) {
      _tmWpnEffectPoints.assign(m.WeaponAttachments.size(), engine::Ref<engine::Transform>());
      return;
    }
  }
}

// Rents from the zone's factory when there is one and otherwise loads the asset in a routine of
// this model. The caller's callback is wrapped so that the load handle is cleared before it runs,
// provided the model still exists.
void PawnModel::CreateWeaponItem(const std::string& weaponKey, const std::string& objName, engine::Transform* parent,
                                 std::function<void(WeaponEquipUnit*)> callback) {
  engine::Ref<PawnModel> self(this);
  auto chained = [self, callback = std::move(callback)](WeaponEquipUnit* unit) {
    if (PawnModel* m = self.Get()) m->_weaponLoad = {};
    if (callback) callback(unit);
  };
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) {
    _weaponLoad = factory->RentWeapon(weaponKey, objName, parent, std::move(chained));
    return;
  }
  // A routine needs an active model, so an inactive one reports null at once. The callback can
  // therefore run before this call returns and must accept null.
  if (!isActiveAndEnabled()) {
    chained(nullptr);
    return;
  }
  _weaponLoad = StartRoutine(AssetManager::CreateItemUnitAsync<WeaponEquipUnit>(
      eCommonBaseAssetType::WPN, objName, weaponKey, std::move(chained), parent, false));
}

// Gives each unit back before the list is emptied. SetupStanceWeapon reads the generation after
// calling this, so the order of the two matters there.
void PawnModel::ClearWeapons() {
  for (const auto& ref : _weaponUnits) ReturnOrDestroy(ref.Get());
  _weaponUnits.clear();
  // A unit still loading belongs to what was cleared: it goes back on arrival.
  ++_weaponGeneration;
}

// Replaces both lists as given. Units held before are not returned here, and no new generation
// begins.
void PawnModel::SetWeaponUnits(std::vector<engine::Ref<WeaponEquipUnit>> units,
                               std::vector<engine::Ref<engine::Transform>> effectPoints) {
  _weaponUnits = std::move(units);
  _tmWpnEffectPoints = std::move(effectPoints);
}

void PawnModel::ShowWeapons() {
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->Show();
  }
}

void PawnModel::HideWeapons() {
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->Hide();
  }
}

// Scales the first two entries uniformly; further weapons keep their scale. Which weapon is first
// depends on the order of arrival.
void PawnModel::SetWeaponScale(float weapon1Scale, float weapon2Scale) {
  std::vector<WeaponEquipUnit*> units = Weapons();
  if (!units.empty()) units[0]->transform()->SetLocalScale(engine::Vector3(weapon1Scale, weapon1Scale, weapon1Scale));
  if (units.size() > 1) units[1]->transform()->SetLocalScale(engine::Vector3(weapon2Scale, weapon2Scale, weapon2Scale));
}

void PawnModel::ReturnWpnRefineEffect() {
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->ReturnRefineEffect();
  }
}

// Reads the setting of the character in _charUid, so that field must be set first. Without a data
// manager, as outside the running game state, the back costume counts as visible.
bool PawnModel::IsBackCostumeVisible() const {
  DataManager* dm = DataManager::inst();
  return !dm || dm->CostumeData().GetBackCostumeVisible(_charUid);
}

void PawnModel::SetHideParentActive(bool active) {
  for (const auto& ref : _backCostumeAttachInfos.HideParentTM) {
    if (engine::Transform* tm = ref.Get()) tm->gameObject()->SetActive(active);
  }
}

// Like the weapon bones, the path is tried once and then dropped, whether or not the bone was
// found.
void PawnModel::FindBackAttachPoint() {
  if (_pendingBackAttachPath.empty()) return;
  if (engine::Transform* found = transform()->Find(_pendingBackAttachPath))
    SetTmBack(found);
  else
    MyDebug::LogError("Back attachment of " + gameObject()->name() + ": no bone " +
                      runtime::QuotedText(_pendingBackAttachPath));
  _pendingBackAttachPath.clear();
}

void PawnModel::SetupBackCostume(int64_t itemIndex, uint64_t charUid) {
  // The attach point must be known before the clearing, which also looks for a unit left below it.
  FindBackAttachPoint();
  ClearBackCostume();
  // Set before the visibility check, which looks up the setting by this id.
  _charUid = charUid;
  if (!IsBackCostumeVisible() || itemIndex == 0) return;
  auto item = Row(TableManager::itemResourceTable(), itemIndex);
  if (!item) return;
  const std::string assetName = AssetNameOf(item->MESH_ASSETKEY);
  if (assetName.empty()) return;
  _backCostumeAttachInfos.BackCostumeKey = assetName;
  const std::string effectName = AssetNameOf(item->EFFECT_ASSETKEY);
  const float scale = item->MESH_SCALE;
  // The clearing above already outdated earlier loads; this load is known by the number taken
  // here.
  const uint32_t generation = ++_backGeneration;
  engine::Ref<PawnModel> self(this);
  CreateBackItem(
      assetName, item->PAWN_NAME.str(), _backCostumeAttachInfos.ParentTM.Get(),
      [self, generation, assetName, effectName, scale](BackEquipUnit* unit) {
        if (!unit) return;
        PawnModel* model = self.Get();
        // The back costume was cleared or changed during the load, or the model is gone. The unit
        // gets its key and goes back unused.
        if (!model || generation != model->_backGeneration) {
          unit->SetWeaponKey(assetName);
          ReturnOrDestroy(unit);
          return;
        }
        unit->InitModel();
        unit->SetWeaponKey(assetName);
        unit->SetLayer(model->_layer);
        unit->transform()->SetLocalScale(unit->transform()->localScale() * scale);
        model->_backUnit = unit;
        auto& holders = model->_backCostumeAttachInfos.HideParentTM;
        // Drops holders whose objects no longer exist, for example parents that went with an
        // earlier weapon. Only when none remain is the list built again from the current weapons.
        holders.erase(std::remove_if(holders.begin(), holders.end(),
                                     [](const engine::Ref<engine::Transform>& r) { return !r; }),
                      holders.end());
        if (holders.empty()) {
          for (const auto& ref : model->_weaponUnits) {
            WeaponEquipUnit* w = ref.Get();
            engine::Transform* p = w ? w->transform()->parent() : nullptr;
            // Takes the parents of weapons carried on the back, recognised by "WPN Spine" in the
            // object name. Weapons that have not yet arrived add no holder here.
            if (p && p->gameObject()->name().find("WPN Spine") != std::string::npos) holders.emplace_back(p);
          }
        }
        unit->SetBackUnitEffect(effectName);
        model->ShowBackCostume();
      },
      false);
}

// The generation moves on first, so a back item still loading is given back on arrival. The weapon
// holders are switched on again, whatever the visibility setting says.
void PawnModel::ClearBackCostume() {
  ++_backGeneration;
  ReturnOrDestroy(_backUnit.Get());
  SetHideParentActive(true);
  _backUnit.Reset();
  engine::Transform* point = _backCostumeAttachInfos.ParentTM.Get();
  // Only the first child of the attach point is examined, so a unit placed behind another object
  // there stays.
  if (!point || point->childCount() == 0) return;
  if (BackEquipUnit* left = point->GetChild(0)->gameObject()->GetComponent<BackEquipUnit>()) {
    // A unit left under the attach point goes back to its pool, or is
    // destroyed when there is no field world to pool it.
    ReturnOrDestroy(left);
  }
}

void PawnModel::ShowBackCostume() {
  BackEquipUnit* back = _backUnit.Get();
  if (!back) return;
  back->Show();
  // For a model without a character id, the effect is made again if the unit has a name for it but
  // no longer holds the object.
  if (_charUid == 0 && !back->EffectName().empty() && !back->Effect()) back->SetBackUnitEffect(back->EffectName());
}

// With the back item hidden, the weapon holders are shown again.
void PawnModel::HideBackCostume() {
  BackEquipUnit* back = _backUnit.Get();
  if (!back) return;
  back->Hide();
  SetHideParentActive(true);
}

// Works like CreateWeaponItem, including the null callback on an inactive model.
// instantiateInWorldSpace matters only for the direct load; the factory is not given it.
void PawnModel::CreateBackItem(const std::string& weaponKey, const std::string& objName, engine::Transform* parent,
                               std::function<void(BackEquipUnit*)> callback, bool instantiateInWorldSpace) {
  engine::Ref<PawnModel> self(this);
  auto chained = [self, callback = std::move(callback)](BackEquipUnit* unit) {
    if (PawnModel* m = self.Get()) m->_backItemLoad = {};
    if (callback) callback(unit);
  };
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) {
    _backItemLoad = factory->RentBackItem(weaponKey, objName, parent, std::move(chained));
    return;
  }
  if (!isActiveAndEnabled()) {
    chained(nullptr);
    return;
  }
  _backItemLoad = StartRoutine(AssetManager::CreateItemUnitAsync<BackEquipUnit>(
      eCommonBaseAssetType::BACK, objName, weaponKey, std::move(chained), parent, instantiateInWorldSpace));
}

void PawnModel::CreateOraEffect(int64_t oraType) {
  if (oraType <= 0) return;
  // An aura already held is only switched on again, whatever oraType says. Showing another type
  // needs ReturnOraEffect first.
  if (engine::GameObject* ora = _oraFx.Get()) {
    ora->SetActive(true);
    return;
  }
  auto rank = Row(TableManager::arenaPowerRankTable(), oraType);
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!rank || !zone) return;
  const std::string name = AssetNameOf(rank->EFFECT_ASSETKEY);
  if (name.empty()) return;
  engine::Ref<PawnModel> self(this);
  // The aura hangs on the back attach point. If the model is gone when the effect arrives, it goes
  // straight back to the zone, since nobody else would return it.
  zone->RentObjectFx(name, _backCostumeAttachInfos.ParentTM.Get(), [self](engine::GameObject* fx) {
    PawnModel* model = self.Get();
    if (!fx) return;
    if (!model) {
      if (IPawnZoneWorld* z = PawnServices::CurZoneWorld()) z->ReturnObjectFx(fx);
      return;
    }
    model->_oraFx = fx;
    fx->SetActive(true);
  });
}

// The reference is cleared first, so the model no longer holds an object that belongs to the pool.
// Without a zone the aura is only let go, not destroyed.
void PawnModel::ReturnOraEffect() {
  engine::GameObject* ora = _oraFx.Get();
  _oraFx.Reset();
  if (!ora) return;
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnObjectFx(ora);
}

}  // namespace VORN
