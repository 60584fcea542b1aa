#pragma once
// The field's effect factory: one pool per effect name under
// "WORLD_FX_FACTORY"; a missing effect asset is replaced by the common hit
// "FX_Hit_Common_01" pooled under the requested name. The factory holds
// the one subscription of CLEAR_FX and REMOVE_FX and walks its rented
// entries in rent order; pooled entries subscribe to nothing. Effect names
// built from table codes are cached with their catalogue answer, so a hit
// neither formats nor searches the catalogue again.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"
#include "pawns/fx/FxEntry.h"
#include "runtime/InlineAction.h"
#include "rx/Disposable.h"
#include "shell/BaseFactory.h"

namespace VORN {

class FxFactory : public BaseFactory {
  VORN_ENGINE_TYPE(FxFactory, BaseFactory)

 public:
  static constexpr const char* COMMON_HIT_FX_NAME = "FX_Hit_Common_01";
  static constexpr const char* COSTUME_HIT_FX_NAME = "FX_Hit_Water_01";

  // The names the builders make, by pattern.
  enum class eNameKind : int32_t { SKILL, HIT, COSTUME_HIT, BUFF, DEBUFF, ABILITY, ATTACK_PC, ATTACK_PC_COSTUME, SKILL_PC };

  ~FxFactory() override;

  // Hands an inactive entry for the name to the callback: from the pool at
  // once, else made on a later frame (none when even the common hit fails).
  // Kept in place: a pawn's effect hand-over with its own callback inside.
  using FxAssign = runtime::InlineFunction<void(FxEntry*), 160>;
  void RentFx(const std::string& fxName, FxAssign actAssign);
  // A pool hit handed over at once, none on a miss: the renter configures
  // it in place and keeps no callback (a hit allocates nothing).
  FxEntry* RentPooledFx(const std::string& fxName);
  void CreateFxEntry(const std::string& fxName, FxAssign actAssign);
  void ReturnFx(FxEntry* fxEntry, eFactoryPoolingCountType poolingCountType);
  bool CheckContainsFx(const FxEntry* fxEntry) const;
  void RegistFx(const std::string& fxName);
  void PreloadFx(const std::string& fxName, bool isDependanceLoad);
  void UnloadFx(const std::string& fxName, bool isDependanceLoad);
  size_t PooledFxCount(const std::string& fxName) const;
  // Plain effect objects, pooled by their object's name: a pooled one is
  // handed over inactive, a new one (made from the template of the name,
  // without parent) as made; none when the template cannot be made.
  void RentObjFx(const std::string& fxName, std::function<void(engine::GameObject*)> actAssign);
  void CreateFxObject(const std::string& fxName, std::function<void(engine::GameObject*)> actAssign);
  void ReturnObjectFx(engine::GameObject* fxObject);
  size_t PooledObjectFxCount(const std::string& fxName) const;
  // The rented entries, in rent order.
  size_t ActiveCount() const { return _active.size() - _activeHoles; }

  // A name of the pattern built from its parts, when the catalogue has it
  // (the empty string otherwise); cached per (kind, code, stance, number).
  const std::string& FindName(eNameKind kind, std::string_view code, std::string_view stance = {}, int number = 0,
                              std::string_view extra = {});
  // "FX_Skill_{0}" when it exists, else the common hit.
  const std::string& GetSkillFxName(std::string_view skillCode);
  // "FX_Hit_{0}" when it exists, else empty.
  const std::string& GetHitFxName(std::string_view skillCode);
  // The first ability row with an effect of its own decides (possibly no
  // effect); none: the common hit.
  const std::string& GetHitFxName(std::span<const int64_t> abilityValueIndexs);
  bool HasAbilityBuffTypeFx(int64_t abilityValueIndex, std::string& fxName);
  // A buff's effect by its skill (character-specific before generic, buff
  // before debuff, skill codes before the abilities' codes), by an ability
  // value row or by an ability row; empty when none exists.
  const std::string& GetBuffFxNameFromSkillIndex(int64_t skillIndex);
  const std::string& GetBuffFxNameFromAbilityValueIndex(int64_t abilityValueIndex);
  const std::string& GetBuffFxNameFromAbilityIndex(int64_t abilityIndex);
  // The floor marker where the player taps to move.
  void SetPickingFx(bool isActive, const engine::Vector3& pos);
  FxEntry* FloorPickingFx() const { return _floorPickingFx.Get(); }
  static void ResetNameCacheForTests();

  // What the factories of this process made from templates, by kind, and
  // the names that no template made (the common hit stood in, or nothing
  // came): what a run reports of its effects.
  struct sMadeRecord {
    std::map<std::string, int64_t> madeByKind;
    std::set<std::string> unmade;
  };
  static const sMadeRecord& MadeRecord();
  static void ResetMadeRecord();
  // A plain effect object whose template made nothing (the portal arrow,
  // the pooled objects): into the record's names.
  static void NoteUnmadeObject(const std::string& fxName) { NoteStandIn(fxName); }

 protected:
  std::string FactoryName() const override { return "WORLD_FX_FACTORY"; }
  void Initialized() override;
  void OnDestroy() override;

 private:
  friend class FxEntry;
  // `from`: the pool stack of the name a hit came from.
  void Hand(FxEntry* entry, const std::string& fxName, FxAssign& actAssign, PoolStack<FxEntry>* from = nullptr);
  // A pooled entry of the name, with its stack while that still stands.
  bool RentPooled(const std::string& fxName, FxEntry*& entry, PoolStack<FxEntry>*& from);
  void Forget(FxEntry* entry);
  // Logs, once a name, that neither the name nor the common hit was made.
  void NoteUnmade(const std::string& fxName);
  static void NoteMade(const FxEntry* made);
  static void NoteStandIn(const std::string& fxName);
  bool HoldsAt(const FxEntry* entry, size_t place) const {
    return place < _active.size() && _active[place].Get() == entry;
  }
  void CloseHoles();
  void OnClearFx();
  void OnRemoveFx(int32_t pawnId, bool isOwnerDisappear);
  void OnInteractionFx(int64_t interactionIndex);
  void OnSkillDisappear(int32_t pawnId);
  // An area skill left on the ground: its effect where it lies.
  void OnSkillAppear(int32_t pawnId, int64_t skillIndex, int32_t summonPawnId, const engine::Vector3& pos,
                     int64_t skillLv, bool isLocal);

  FactoryPool<std::string, FxEntry> _fxEntryStackDic;
  // Moves on when a key leaves the entry pools: the stacks kept by rented
  // entries may be gone.
  uint32_t _poolEpoch = 1;
  FactoryPool<std::string, engine::GameObject> _fxObjectStackDic;
  // A returned entry leaves a hole (a never-set Ref) where it was, so a
  // return costs no search or shift of the others; holes close in a batch.
  std::vector<engine::Ref<FxEntry>> _active;
  size_t _activeHoles = 0;
  std::vector<engine::Ref<FxEntry>> _walk;
  std::vector<rx::Disposable> _subscriptions;
  std::string _foundName;
  static constexpr size_t kUnmadeLogLimit = 4096;
  std::unordered_set<std::string> _unmadeLogged;
  engine::Ref<FxEntry> _floorPickingFx;
};

}  // namespace VORN
