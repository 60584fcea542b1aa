#pragma once
// The pawn factory's rent, step by step: a pooled pawn, or a new one made
// from the tables' template and mesh. A template over the owner, which the
// pawn layer's PawnFactory forwards to; it answers:
//   TryRent(key, Pawn*&)                a pooled pawn under the key (made active)
//   IsActive(p), PawnId(p)
//   ShowRenderer(p)                     shows its model's renderers, when it has a model
//   ApplyTableIndex(p, index), SetLODType(p, lod), AddLODGroup(p)
//   SetParent(p, parent)                keeps its world position
//   SetLOD(p, assetName, lod, isUnderground, onSet)  sets its model, then calls onSet
//   StartRoutine(routine)               on the factory's own object
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "shell/AssetManager.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cNPCResourceTable.h"

namespace VORN {

namespace detail {

inline std::shared_ptr<tbl::cAssetTable_Record> AssetRow(const std::string& key) {
  return Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
}

// What a new pawn is made of.
struct PawnRecipe {
  eCommonBaseAssetType kind = eCommonBaseAssetType::NONE;
  std::string templateName;
  std::string meshKey;  // empty: nothing can be made
};

inline PawnRecipe CostumedRecipe(int64_t costumeIndex_) {
  auto costume = Row(TableManager::costumeBasicTable(), costumeIndex_);
  auto root = TableManager::Character::GetRootCharacterCostumeTable(costumeIndex_);
  if (!costume || !root) return {};
  return {eCommonBaseAssetType::PC, root->PAWN_NAME_01, costume->MESH_ASSETKEY_01};
}

inline PawnRecipe TableRecipe(int64_t tableIndex_) {
  if (auto hero = Row(TableManager::characterBasicTable(), tableIndex_)) {
    auto costume = Row(TableManager::costumeBasicTable(), hero->CLO_COSTUME_INDEX);
    auto root = TableManager::Character::GetRootCharacterCostumeTable(hero->CLO_COSTUME_INDEX);
    if (!costume || !root) return {};
    return {eCommonBaseAssetType::PC, root->PAWN_NAME_01, costume->MESH_ASSETKEY_01};
  }
  if (auto npc = Row(TableManager::npcResourceTable(), tableIndex_)) {
    return {eCommonBaseAssetType::NPC, npc->PAWN_NAME, npc->MESH_ASSETKEY};
  }
  auto monster = Row(TableManager::monsterBasicTable(), tableIndex_);
  auto resource = Row(TableManager::monsterResourceTable(), tableIndex_);
  if (monster && resource) {
    auto asset = AssetRow(resource->MESH_ASSETKEY);
    if (!asset) return {};
    const bool isMonster =
        monster->MONSTER_TYPE == eMonsterType::MONSTER || monster->MONSTER_TYPE == eMonsterType::MONSTER_OBJECT;
    return {isMonster ? eCommonBaseAssetType::MON : eCommonBaseAssetType::MATE, asset->ASSET_NAME,
            resource->MESH_ASSETKEY};
  }
  return {};
}

}  // namespace detail

// A pawn of the table index (or costume) for the callback, pooled or new;
// none when it cannot be made. A pooled pawn still in use is left out of the
// pool and the rent tried again, with the caller's LOD type.
template <class T, class Pawn, class Factory>
void RentPawn(Factory& factory, int64_t tableIndex_, int64_t costumeIndex_, engine::Transform* parent_,
              std::function<void(T*)> callback_, int32_t lODType_) {
  const int64_t key = costumeIndex_ >= 1 ? costumeIndex_ : tableIndex_;
  Pawn* rented = nullptr;
  while (factory.TryRent(key, rented)) {
    if (!rented || (factory.IsActive(rented) && factory.PawnId(rented) != 0)) {
      rented = nullptr;
      continue;
    }
    factory.ShowRenderer(rented);
    factory.ApplyTableIndex(rented, tableIndex_);
    factory.SetParent(rented, parent_);
    factory.SetLODType(rented, lODType_);
    factory.AddLODGroup(rented);
    if (callback_) callback_(dynamic_cast<T*>(rented));
    return;
  }
  const detail::PawnRecipe recipe =
      costumeIndex_ >= 1 ? detail::CostumedRecipe(costumeIndex_) : detail::TableRecipe(tableIndex_);
  auto asset = recipe.meshKey.empty() ? nullptr : detail::AssetRow(recipe.meshKey);
  if (!asset) {
    if (callback_) callback_(nullptr);
    return;
  }
  auto done = [&factory, tableIndex_, lODType_, assetName = asset->ASSET_NAME,
               callback_ = std::move(callback_)](T* made) {
    if (!made) {
      if (callback_) callback_(nullptr);
      return;
    }
    engine::Ref<T> pawn(made);
    factory.SetLOD(made, assetName, lODType_, true, [&factory, pawn, tableIndex_, callback_] {
      if (!pawn) {
        if (callback_) callback_(nullptr);
        return;
      }
      factory.ApplyTableIndex(pawn.Get(), tableIndex_);
      factory.AddLODGroup(pawn.Get());
      if (callback_) callback_(pawn.Get());
    });
  };
  factory.StartRoutine(AssetManager::CreateBaseCharacterPawnAsync<T>(recipe.kind, recipe.templateName, std::move(done),
                                                                    parent_, false, true));
}

}  // namespace VORN
