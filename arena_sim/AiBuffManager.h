#pragma once
// The buffs of one actor: creation and merging, ordered sets and indexes,
// stat changes, the per-step update and the crowd-control queries.
#include <cstdint>
#include <memory>
#include <vector>

#include "arena_sim/AiBuff.h"
#include "runtime/Dictionary.h"

namespace AiArenaLib {

class AiLinkBuffGroupManager;

// A set of buffs ordered by buff id; an id already present is not added again.
class BuffSet {
 public:
  bool Add(AiBuff* b);
  // Removes the member with b's id; Take gives that member (or null).
  bool Remove(AiBuff* b) { return Take(b) != nullptr; }
  AiBuff* Take(const AiBuff* b);
  // Removes b itself, not another buff of its id.
  bool RemoveMember(const AiBuff* b) { return TakeMember(b) != nullptr; }
  AiBuff* TakeMember(const AiBuff* b);
  void Clear() { items_.clear(); }
  void Reserve(size_t n) { items_.reserve(n); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  AiBuff* const* begin() const { return items_.data(); }
  AiBuff* const* end() const { return items_.data() + items_.size(); }
  const std::vector<AiBuff*>& items() const { return items_; }

 private:
  std::vector<AiBuff*> items_;
};

// The manager's set of all its buffs. Each member knows the set's walk, so
// an update that finds nothing due visits none of them (AiBuff::NowTick).
// Only this set's members are walked: it is no BuffSet to the outside.
class WalkedBuffSet : private BuffSet {
 public:
  explicit WalkedBuffSet(BuffWalk* walk) : walk_(walk) {}
  WalkedBuffSet(const WalkedBuffSet&) = delete;
  WalkedBuffSet& operator=(const WalkedBuffSet&) = delete;
  bool Add(AiBuff* b) {
    if (!BuffSet::Add(b)) return false;
    b->JoinWalk(walk_);
    return true;
  }
  bool Remove(AiBuff* b) { return Leave(BuffSet::Take(b)); }
  bool RemoveMember(const AiBuff* b) { return Leave(BuffSet::TakeMember(b)); }
  void Clear() {
    for (AiBuff* b : *this) b->LeaveWalk();
    BuffSet::Clear();
  }
  using BuffSet::begin;
  using BuffSet::empty;
  using BuffSet::end;
  using BuffSet::items;
  using BuffSet::Reserve;
  using BuffSet::size;
  const BuffSet& Members() const { return *this; }

 private:
  static bool Leave(AiBuff* b) {
    if (b) b->LeaveWalk();
    return b != nullptr;
  }
  BuffWalk* walk_;
};

// First-in first-out pool of buff objects. New buffs are made when first
// handed out (they wait at the front of the queue until then), unless
// MakeAhead makes them earlier.
class BuffPool {
 public:
  explicit BuffPool(int32_t size) : initialSize_(size) { Create(size); }
  void Create(int32_t size);
  AiBuff* rentalObject();
  void returnObject(AiBuff* buff);
  // Back to a new pool of the first size: every buff made so far becomes a
  // new buff again, handed out before any other is made, in the order they
  // were first made.
  void Reset();
  // Makes the new buffs of the queue and room for `returned` buffs given back.
  void MakeAhead(size_t returned);

 private:
  // A buff never handed out since the last reset; `more` is how many the
  // caller wants in all, so a new block holds them together.
  AiBuff* NewBuff(size_t more);
  std::vector<std::unique_ptr<AiBuff[]>> blocks_;
  std::vector<AiBuff*> buffs_;  // every buff of the blocks, in the order made
  size_t made_ = 0;             // buffs of buffs_ handed out since the last reset
  size_t fresh_ = 0;            // new buffs at the front of the queue
  std::vector<AiBuff*> ring_;   // the buffs given back, first in first out
  size_t head_ = 0, count_ = 0;
  int32_t initialSize_;
};

class AiBuffManager {
 public:
  // What every step reads of every actor's buffs first, on one cache line.
  AiActor* m_pOwner = nullptr;
  BuffWalk walk_;  // before the set, which points to it
  WalkedBuffSet m_setBuffList{&walk_};
  BuffSet m_setBuffListByMez;
 private:
  // Whether the owner's update record may still hold the last update's
  // report, which the next update takes back: a flag here, so that a step
  // with nothing due reads no line of the owner's records.
  bool reportLeft_ = false;

 public:
  BuffPool _buffPool{9};
  BuffSet m_setBuffListByBuffClear, m_setBuffListByDebuff, m_setBuffListByMezImmunity;
  runtime::Dictionary<int64_t, std::shared_ptr<runtime::Dictionary<int64_t, AiBuff*>>> m_mapBuffListByGroup;
  runtime::Dictionary<int32_t, std::shared_ptr<BuffSet>> m_mapBuffListByAbilityType{kAbilityTypesAtOnce};
  runtime::Dictionary<int64_t, std::pair<AiBuff*, int32_t>> m_mapEnemyKillCnt;
  BuffSet m_setHitCntByBuff, m_setHitCntByDebuff;
  // Emptied at every update and otherwise unused; nothing fills them, so they
  // take no storage.
  std::vector<int32_t> _buffIdList;
  std::vector<sNetDBBuffInfoT> _applyBuffInfoList;
  int32_t m_nextBuffId = 0;
  AiBuff* m_pMonsterCombo = nullptr;
  AiBuff* m_pReinHpBuff = nullptr;
  AiBuff* m_pLinkDmgRateBuff = nullptr;
  AiBuff* m_pLinkDmgDeRateBuff = nullptr;
  AiLinkBuffGroupManager* _linkBuffGroupManager = nullptr;

  // Room in the index by ability type from the start: a hero's passives come
  // before any reserve, and the season's 3v3 battles reach 17 types on one
  // hero, past which the index would double mid-battle.
  static constexpr int32_t kAbilityTypesAtOnce = 32;
  AiBuffManager(AiActor* owner, AiLinkBuffGroupManager* links) : m_pOwner(owner), _linkBuffGroupManager(links) {}
  // The state of a new manager for owner, keeping the storage of this one.
  void Recycle(AiActor* owner, AiLinkBuffGroupManager* links);
  // Room for `buffs` buffs at once in every set and index, made at the start
  // of a battle so that buffs come and go without allocating.
  void Reserve(int32_t buffs);

  void initBuffManager(const std::vector<sNetDBBuffInfoT>& list);
  bool initialize();
  bool initBuffAll(bool isDead);
  AiBuff* onApplyBuff(int64_t playTicks, AiActor* caster, Vec3 castPos, const SkillBasicRecord* b,
                      const AbilityValueRecord* a, const SkillLevelRecord* l, float& value, int32_t& linkGroupId,
                      int64_t durationTime);
  AiBuff* createBuff(int64_t playTicks, AiActor* caster, const SkillBasicRecord* b, const AbilityValueRecord* a,
                     const SkillLevelRecord* l, float& value, int32_t& linkGroupId, Vec3 castPos,
                     int64_t durationTime);
  AiBuff* onApplyBuff_ReinForce(int64_t playTicks, AiActor* caster, Vec3 castPos, const SkillBasicRecord* b,
                                const AbilityValueRecord* a, const SkillLevelRecord* l, float value);
  bool addBuff(int64_t playTicks, AiBuff* buff, int32_t& linkGroupId);
  void delBuff(AiBuff* buff, RecycleList<int32_t>* idList);
  void delReinBuff(int64_t playTicks, bool sendClient, RecycleList<int32_t>* list);
  void delBuffByAbilityTypeAll(int64_t playTicks, int32_t type, RecycleList<int32_t>& list, bool isAllClear);
  void onBuffClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list);
  void onDebuffClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list);
  void onDebuffClearAll(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list);
  void onMezClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list);
  void onMezSleepClear(int64_t playTicks, RecycleList<int32_t>& list);
  // Every actor every step: an actor without buffs returns without a call.
  void onUpdate(int64_t playTicks) {
    if (!m_setBuffList.empty()) UpdateBuffs(playTicks);
  }
  void onUpdateTimeOver(int64_t playTicks, AiBuff* buff, sNetUpdateBuffInfoT& info);

  bool isMezable(int32_t bits) const;
  bool hasMezEffect(int64_t bits) const;
  bool hasEffect(int64_t bits) const;
  bool QueryMez(int64_t bits) const { return !m_setBuffListByMez.empty() && hasMezEffect(bits); }
  bool isMezDontMove() const { return QueryMez(eNetAbilityMezType_Effect::DONT_MOVE); }
  bool isMezDontCastNormalAttckSkill() const {
    return QueryMez(eNetAbilityMezType_Effect::DONT_NORMAL_ATTACK | eNetAbilityMezType_Effect::RUNAWAY);
  }
  bool isMezDontCastSkill() const {
    return QueryMez(eNetAbilityMezType_Effect::DONT_SKILL_CAST | eNetAbilityMezType_Effect::RUNAWAY);
  }
  bool isMezUnrecoverable() const { return QueryMez(eNetAbilityMezType_Effect::UNRECOVERABLE); }
  bool isMezUnrecoverableRegen() const { return QueryMez(eNetAbilityMezType_Effect::UNRECOVERABLE_REGEN); }
  bool isMezRunaway() const { return QueryMez(eNetAbilityMezType_Effect::RUNAWAY); }
  bool isMezDontMoveZone() const { return QueryMez(eNetAbilityMezType_Effect::DONT_MOVE_ZONE); }
  bool isMezDontWarp() const { return QueryMez(eNetAbilityMezType_Effect::DONT_WARP); }
  bool isMezDontUseItem() const { return QueryMez(eNetAbilityMezType_Effect::DONT_USE_ITEM); }
  bool isMezDontEquipItem() const { return QueryMez(eNetAbilityMezType_Effect::DONT_EQUIP_ITEM); }
  bool isMezDontInteraction() const { return QueryMez(eNetAbilityMezType_Effect::DONT_INTERACTION); }
  bool isMezConfusion() const { return QueryMez(eNetAbilityMezType_Effect::CONFUSION); }
  bool isMezDontStanceChange() const { return QueryMez(eNetAbilityMezType_Effect::DONT_STANCE_CHANGE); }

  const BuffSet& getBuffList() const { return m_setBuffList.Members(); }
  bool hasMonsterCombo() const { return m_pMonsterCombo != nullptr; }
  AiBuff* getBuffByGroupIdx(int64_t group, int64_t abilityIdx);
  AiBuff* getBuffByAbilityValueIdx(int64_t idx);
  static bool isNotClearBuff(const AiBuff* buff) { return buff->hasBuffFlag(eNetBuffFlagType::BUFF_CLEAR_NOT_DESTROY); }
  void addMezBuff(AiBuff* buff);
  void addDebuff(AiBuff* buff);
  void addEnemyHitCntBuff(AiBuff* buff);
  void addEnemyKillCntBuff(AiBuff* buff);
  void delBuffByGroup(AiBuff* buff);
  void delBuffByAbilityType(AiBuff* buff);
  void delEnemyHitCnt(AiBuff* buff);
  // Back to the pool, out of every ordered set first: a pooled buff is
  // re-rented with a new id, which would unsort a set still holding it.
  void returnBuff(AiBuff* buff);

  void addEnemyHitCnt(int64_t charUid, bool isNormalAttack, AddDmgList& list, int32_t buffType);
  float getAbilityTypeValue_LINK_DMG_RATE();
  float getAbilityTypeValue_LINK_DMG_DE_RATE();

  static bool isLinkBuffType(int32_t type) {
    return type == AbilityType::LINK_DMG_RATE || type == AbilityType::LINK_DMG_DE_RATE;
  }
  void addLinkBuff(AiBuff* buff, int32_t& groupId);
  bool createLinkBuffGroup(int32_t& groupId);
  void delLinkBuff(AiBuff* buff);
  AiBuff* getLinkBuff(int32_t type) const;
  int32_t getLinkBuffGroupId(int32_t type) const;

  AiBuff* rentalBuff();
  int32_t getNextBuffId();

  // The wall clock in whole Unix seconds, read by start buffs; injected so a
  // replay is repeatable.
  static int64_t NowUnixSeconds();

 private:
  void UpdateBuffs(int64_t playTicks);
  // The update of a step with a buff due or a report left from the last one.
  [[gnu::noinline]] void UpdateDueBuffs(int64_t playTicks);
  // Emptied index containers, kept for the next group or ability type.
  std::shared_ptr<BuffSet> NewBuffSet();
  std::shared_ptr<runtime::Dictionary<int64_t, AiBuff*>> NewGroup();
  std::vector<AiBuff*> scratch_;
  std::vector<std::shared_ptr<BuffSet>> spareSets_;
  std::vector<std::shared_ptr<runtime::Dictionary<int64_t, AiBuff*>>> spareGroups_;
};

}  // namespace AiArenaLib
