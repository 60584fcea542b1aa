/*
 * Lends effects by name, creating them when the pool has none, and takes them back. A pooled entry
 * and a newly made one both pass through Hand, which marks the entry as rented and adds it to the
 * list that the event handlers walk; ReturnFx takes it off that list and pools it again. The names
 * come from table codes through FindName, which remembers whether the asset catalogue lists them.
 * Initialized subscribes the handlers and resets the pools, so it has to run before any event can
 * reach the effects.
 */
#include "pawns/fx/FxFactory.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <tuple>

#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "shell/events/EventRecords.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"

namespace VORN {

namespace {

// The borrowed form of the cache key, for lookups that copy no strings; its views need to live
// only as long as the call. NameKey below owns its strings and is what the map stores.
struct NameKeyView {
  FxFactory::eNameKind kind;
  std::string_view code, stance, extra;
  int number;
};
struct NameKey {
  FxFactory::eNameKind kind;
  std::string code, stance, extra;
  int number;
};
// is_transparent, here and in NameKeyEqual, lets find take a NameKeyView directly. If either
// lacked it, each lookup would have to build a NameKey with three strings.
struct NameKeyHash {
  using is_transparent = void;
  size_t operator()(const NameKeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.code);
    h = h * 31 + std::hash<std::string_view>{}(k.stance);
    h = h * 31 + std::hash<std::string_view>{}(k.extra);
    return h * 31 + static_cast<size_t>(k.number) * 7 + static_cast<size_t>(k.kind);
  }
  // Goes through the view so that both key forms hash alike; if they differed, find would miss
  // names that are stored.
  size_t operator()(const NameKey& k) const { return (*this)(NameKeyView{k.kind, k.code, k.stance, k.extra, k.number}); }
};
struct NameKeyEqual {
  using is_transparent = void;
  static NameKeyView View(const NameKey& k) { return {k.kind, k.code, k.stance, k.extra, k.number}; }
  static const NameKeyView& View(const NameKeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const NameKeyView x = View(a), y = View(b);
    return x.kind == y.kind && x.number == y.number && x.code == y.code && x.stance == y.stance && x.extra == y.extra;
  }
};

// Built names and the catalogue's answer (empty: not an asset). Bounded:
// a flood of distinct server codes drops the cache rather than grow it.
constexpr size_t kNameCacheLimit = 4096;
// One cache shared by all factories. FindName gives out references into it, so clearing it
// invalidates each name obtained before.
std::unordered_map<NameKey, std::string, NameKeyHash, NameKeyEqual>& NameCache() {
  static std::unordered_map<NameKey, std::string, NameKeyHash, NameKeyEqual> cache;
  return cache;
}

std::string BuildName(FxFactory::eNameKind kind, std::string_view code, std::string_view stance, int number,
                      std::string_view extra) {
  using K = FxFactory::eNameKind;
  const std::string c(code), s(stance), e(extra);
  switch (kind) {
    case K::SKILL: return runtime::Format("FX_Skill_{0}", {c});
    case K::HIT: return runtime::Format("FX_Hit_{0}", {c});
    case K::COSTUME_HIT: return runtime::Format("FX_Hit_{0}_01", {c});
    // The stance goes in front of the code: stance A with code B gives FX_Buff_A_B, and without a
    // stance it is FX_Buff_B.
    case K::BUFF: return s.empty() ? runtime::Format("FX_Buff_{0}", {c}) : runtime::Format("FX_Buff_{0}_{1}", {s, c});
    case K::DEBUFF:
      return s.empty() ? runtime::Format("FX_Debuff_{0}", {c}) : runtime::Format("FX_Debuff_{0}_{1}", {s, c});
    case K::ABILITY: return runtime::Format("FX_{0}", {c});
    // The 0# pattern writes at least two digits: 3 becomes 03 and 12 stays 12.
    case K::ATTACK_PC: return runtime::Format("FX_Attack_PC_{0}_{1}_{2:0#}", {c, s, number});
    case K::ATTACK_PC_COSTUME: return runtime::Format("FX_Attack_PC_{0}_{1}_{2}_{3:0#}", {c, s, e, number});
    case K::SKILL_PC: return runtime::Format("FX_Skill_PC_{0}_{1}_{2}", {c, s, e});
  }
  return {};
}

// A static string, so that the name functions can return it by reference just as they return
// cached names.
const std::string& CommonHitName() {
  static const std::string name = FxFactory::COMMON_HIT_FX_NAME;
  return name;
}

}  // namespace

FxFactory::~FxFactory() = default;

namespace {
// One record for the whole process, not one per factory.
FxFactory::sMadeRecord& FxMadeRecordOf() {
  static FxFactory::sMadeRecord record;
  return record;
}
// Names from server codes are many: the record keeps the first ones.
constexpr size_t kFxUnmadeRecordLimit = 256;
}  // namespace

const FxFactory::sMadeRecord& FxFactory::MadeRecord() { return FxMadeRecordOf(); }
void FxFactory::ResetMadeRecord() { FxMadeRecordOf() = {}; }

void FxFactory::NoteMade(const FxEntry* made) {
  if (made) ++FxMadeRecordOf().madeByKind[made->GetType().name];
}

void FxFactory::NoteStandIn(const std::string& fxName) {
  if (FxMadeRecordOf().unmade.size() < kFxUnmadeRecordLimit) FxMadeRecordOf().unmade.insert(fxName);
}

void FxFactory::ResetNameCacheForTests() { NameCache().clear(); }

// Builds a name once and asks the catalogue once; a name that is no asset is stored as empty, so a
// miss is as cheap as a hit the next time. The returned reference survives later inserts but not a
// clear of the cache, so copy the name if it has to outlast further lookups.
const std::string& FxFactory::FindName(eNameKind kind, std::string_view code, std::string_view stance, int number,
                                       std::string_view extra) {
  auto& cache = NameCache();
  const NameKeyView view{kind, code, stance, extra, number};
  if (auto it = cache.find(view); it != cache.end()) return it->second;
  // Cleared before the insert, so that the reference returned below belongs to an entry that is
  // still there.
  if (cache.size() >= kNameCacheLimit) cache.clear();
  std::string name = BuildName(kind, code, stance, number, extra);
  // Looked up exactly as built: an unknown key is no name, never a path.
  if (!Arvelin::BaseAssetManager::ContainsAssetKey(name)) name.clear();
  return cache.emplace(NameKey{kind, std::string(code), std::string(stance), std::string(extra), number}, std::move(name))
      .first->second;
}

// An unlisted skill falls back to the common hit. GetHitFxName for a single code returns an empty
// name instead and leaves the choice to its caller.
const std::string& FxFactory::GetSkillFxName(std::string_view skillCode) {
  const std::string& name = FindName(eNameKind::SKILL, skillCode);
  return name.empty() ? CommonHitName() : name;
}

const std::string& FxFactory::GetHitFxName(std::string_view skillCode) { return FindName(eNameKind::HIT, skillCode); }

// True with a name means an effect was found; true with an empty name means the ability's code is
// NONE and no effect is wanted. False lets the caller try its next ability.
bool FxFactory::HasAbilityBuffTypeFx(int64_t abilityValueIndex, std::string& fxName) {
  fxName.clear();
  std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
  if (!TableManager::Skill::TryGetAbilityTableFromAbilityValueIndex(abilityValueIndex, ability) || !ability)
    return false;
  const std::string_view code = ability->ABILITY_CODE.view();
  if (ability->ABILITY_BUFF_TYPE == eNetBuffType::NONE) {
    const std::string& name = FindName(eNameKind::ABILITY, code);
    if (!name.empty()) {
      fxName = name;
      return true;
    }
  }
  return code == "NONE";
}

// With character C and skill S the order is FX_Buff_C_S, FX_Buff_S, FX_Debuff_C_S, FX_Debuff_S,
// and then the abilities of the skill's level 1 record. The first name the catalogue lists wins;
// an empty result means there is none.
const std::string& FxFactory::GetBuffFxNameFromSkillIndex(int64_t skillIndex) {
  static const std::string none;
  std::shared_ptr<tbl::cSkillBasicTable_Record> basic;
  std::shared_ptr<tbl::cSkillLevelTable_Record> level;
  auto* basics = TableManager::skillBasicTable();
  auto* levels = TableManager::skillLevelTable();
  if (!basics || !levels || !basics->TryGetRecord(skillIndex, basic) || !levels->TryGetRecord(skillIndex, 1, level) ||
      !basic || !level)
    return none;
  const std::string_view character = basic->CHARACTER_CODE.view(), skill = basic->SKILL_CODE.view();
  // "{character}_{skill}" goes in as the code with the character apart.
  for (eNameKind kind : {eNameKind::BUFF, eNameKind::DEBUFF}) {
    if (const std::string& n = FindName(kind, skill, character); !n.empty()) return n;
    if (const std::string& n = FindName(kind, skill); !n.empty()) return n;
  }
  for (int64_t index : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                        level->SKILL_ABILITYVALUE_INDEX_03}) {
    std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
    // The first index without a record ends the search, so an ability after a gap is not reached.
    if (!TableManager::Skill::TryGetAbilityTableFromAbilityValueIndex(index, ability) || !ability) break;
    if (const std::string& n = FindName(eNameKind::ABILITY, ability->ABILITY_CODE.view()); !n.empty()) return n;
  }
  return none;
}

const std::string& FxFactory::GetBuffFxNameFromAbilityValueIndex(int64_t abilityValueIndex) {
  static const std::string none;
  std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
  if (!TableManager::Skill::TryGetAbilityTableFromAbilityValueIndex(abilityValueIndex, ability) || !ability)
    return none;
  return FindName(eNameKind::ABILITY, ability->ABILITY_CODE.view());
}

// Takes the key of skillAbilityTable itself, not an ability value index as the function above
// does; the two are not interchangeable.
const std::string& FxFactory::GetBuffFxNameFromAbilityIndex(int64_t abilityIndex) {
  static const std::string none;
  std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
  auto* abilities = TableManager::skillAbilityTable();
  if (!abilities || !abilities->TryGetRecord(abilityIndex, ability) || !ability) return none;
  return FindName(eNameKind::ABILITY, ability->ABILITY_CODE.view());
}

// The first ability with an answer wins, and a NONE ability answers with an empty name, which
// suppresses the common hit. The result lives in _foundName, so the next call overwrites it.
const std::string& FxFactory::GetHitFxName(std::span<const int64_t> abilityValueIndexs) {
  for (int64_t index : abilityValueIndexs)
    if (HasAbilityBuffTypeFx(index, _foundName)) return _foundName;
  return CommonHitName();
}

void FxFactory::Initialized() {
  _fxEntryStackDic.clear();
  // An entry rented earlier still points at a stack that the clear has just destroyed; the new
  // epoch makes ReturnFx ignore that pointer.
  ++_poolEpoch;
  _active.clear();
  _activeHoles = 0;
  _walk.reserve(64);
  _active.reserve(64);
  // A new map may bring other catalogues: names are looked up again.
  NameCache().clear();
  // The callbacks capture this Ref and read it at each event, so one that arrives after the
  // factory is gone does nothing.
  engine::Ref<FxFactory> self(this);
  _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable(eEventType::CLEAR_FX)
                                         .Subscribe([self](const EventManager::Record&) {
                                           if (FxFactory* f = self.Get()) f->OnClearFx();
                                         }),
                                     this));
  _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable<cRemoveFxEvent>(eEventType::REMOVE_FX)
                                         .Subscribe([self](const std::shared_ptr<cRemoveFxEvent>& e) {
                                           FxFactory* f = self.Get();
                                           if (f && e) f->OnRemoveFx(e->_pawnId, e->_isOwnerDisappear);
                                         }),
                                     this));
  _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable<cLongArgEvent>(eEventType::INTERACTION_FX)
                                         .Subscribe([self](const std::shared_ptr<cLongArgEvent>& e) {
                                           FxFactory* f = self.Get();
                                           if (f && e) f->OnInteractionFx(e->_longArg);
                                         }),
                                     this));
  _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable<cSkillDisappearEvent>(eEventType::SKILL_DISAPPEAR)
                                         .Subscribe([self](const std::shared_ptr<cSkillDisappearEvent>& e) {
                                           FxFactory* f = self.Get();
                                           if (f && e) f->OnSkillDisappear(e->_pawnId);
                                         }),
                                     this));
  // Both events share one handler; the flag sets the local kind apart, which skips the graphic
  // options and returns itself after a time.
  for (const auto& kind : {std::pair{eEventType::SKILL_APPEAR, false}, std::pair{eEventType::SKILL_LOCAL_APPEAR, true}})
    _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable<cSkillAppearEvent>(kind.first).Subscribe(
                                           [self, isLocal = kind.second](const std::shared_ptr<cSkillAppearEvent>& e) {
                                             FxFactory* f = self.Get();
                                             if (f && e)
                                               f->OnSkillAppear(e->_pawnId, e->_skillIndex, e->_summonPawnId, e->_pos,
                                                                e->_skillLv, isLocal);
                                           }),
                                       this));
  // The floor marker is made once and never passes through Hand, so it is in neither the pools nor
  // the rented list, and a clear of the effects leaves it alone.
  StartRoutine(AssetManager::CreateFxEntry<FxEntry>(
      "FX_UI_Picking",
      [self](FxEntry* made) {
        FxFactory* f = self.Get();
        if (!made) return NoteStandIn("FX_UI_Picking");
        NoteMade(made);
        if (!f) return engine::Object::Destroy(made->gameObject());
        f->_floorPickingFx = made;
        made->Initialized();
        made->gameObject()->SetActive(false);
      },
      Factory()));
}

void FxFactory::SetPickingFx(bool isActive, const engine::Vector3& pos) {
  FxEntry* marker = _floorPickingFx.Get();
  // Its creation may still be running or may have failed; the call then has no effect.
  if (!marker) return;
  if (isActive) {
    marker->Play(true);
    marker->transform()->SetPosition(pos);
  } else {
    marker->Stop();
  }
}

void FxFactory::OnSkillAppear(int32_t pawnId, int64_t skillIndex, int32_t summonPawnId, const engine::Vector3& pos,
                              int64_t skillLv, bool isLocal) {
  DataManager* dm = DataManager::inst();
  // The options can hide cast effects that are not local: ALLOFF drops them all, MY keeps those
  // whose summoner is one of the user's pawns. A local one is not checked.
  if (!isLocal && dm) {
    const cOptionData& option = dm->OptionData();
    if (option.CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALLOFF)) return;
    if (option.CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, eOptionGraphic_2::GRAPHIC_USER_EFFECT_MY) &&
        !dm->IsUserPawn(summonPawnId))
      return;
  }
  std::shared_ptr<tbl::cSkillBasicTable_Record> basic;
  std::shared_ptr<tbl::cSkillLevelTable_Record> level;
  auto* basics = TableManager::skillBasicTable();
  auto* levels = TableManager::skillLevelTable();
  if (!basics || !levels || !basics->TryGetRecord(skillIndex, basic) || !levels->TryGetRecord(skillIndex, skillLv, level) ||
      !basic || !level)
    return;
  // The effect may arrive frames later, so the callback holds copies and shared records, nothing
  // that belongs to the event.
  RentFx(GetSkillFxName(basic->SKILL_CODE.view()), [pawnId, skillIndex, summonPawnId, pos, isLocal, basic,
                                                    level](FxEntry* entry) {
    if (!entry) return;
    entry->Initialized();
    entry->SetPawnId(pawnId);
    entry->SetBindingPawnId(summonPawnId);
    entry->SetupSkillData(skillIndex, basic, level, 1, 0);
    entry->transform()->SetPosition(pos);
    entry->Play(true);
    if (!isLocal) return;
    // The local kind has no disappear of its own: its particles' length.
    engine::ParticleSystem* root = entry->GetComponent<engine::ParticleSystem>();
    // A missing particle system, or a duration that is not finite and above zero, becomes a delay
    // of 0.
    const float seconds = root ? root->duration() : 0.0f;
    engine::Ref<FxEntry> ref(entry);
    // Ties the timer to this rent: if the effect is returned early and lent again, the old timer
    // must not return it from its new user.
    const uint32_t generation = entry->RentGeneration();
    UpdateManager::OnDelayCall(entry->gameObject(), std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f,
                               [ref, generation] {
                                 FxEntry* e = ref.Get();
                                 if (e && e->RentGeneration() == generation) e->Return();
                               });
  });
}

void FxFactory::OnDestroy() {
  for (auto& d : _subscriptions) d.Dispose();
  _subscriptions.clear();
  StopAllRoutines();
}

// The one place where an entry becomes rented. A null entry skips the bookkeeping but still
// reaches actAssign, so that the requester learns of the failure.
void FxFactory::Hand(FxEntry* entry, const std::string& fxName, FxAssign& actAssign, PoolStack<FxEntry>* from) {
  if (entry) {
    // Its old place in the rented list and the lists its play walks, cold
    // since its return, load while the object's activation runs.
    if (entry->_activePlace < _active.size()) __builtin_prefetch(&_active[entry->_activePlace]);
    __builtin_prefetch(entry->_fxs.data());
    __builtin_prefetch(entry->_fxDefaultDatas.data());
    entry->_fxName = fxName;
    entry->_poolStack = from;
    entry->_poolEpoch = _poolEpoch;
    // Handed over inactive, so that the requester can set it up before it shows.
    entry->gameObject()->SetActive(false);
    entry->_ownerFactory = this;
    entry->_returned = false;
    // Goes up with each rent, so that a callback holding the earlier number can tell that its rent
    // is over.
    ++entry->_rentGeneration;
    // Read before the append, when the size is still the index of the new slot. An entry that
    // still holds its recorded place keeps that one.
    if (!HoldsAt(entry, entry->_activePlace)) entry->_activePlace = _active.size();
    _active.emplace_back(entry);
  }
  if (actAssign) actAssign(entry);
}

// Uses the recorded place and searches the list only if that slot no longer holds the entry. An
// entry that is not listed changes nothing.
void FxFactory::Forget(FxEntry* entry) {
  size_t place = entry->_activePlace;
  if (!HoldsAt(entry, place)) {
    auto it = std::find_if(_active.begin(), _active.end(), [entry](const auto& r) { return r.Get() == entry; });
    if (it == _active.end()) return;
    place = static_cast<size_t>(it - _active.begin());
  }
  // Emptied and not erased, so that the places recorded in the other entries stay right.
  _active[place].Reset();
  // Closing waits for 32 holes that make up at least half the list: 32 holes in 64 slots trigger
  // it, 32 in 100 do not. That spreads the cost of the pass over many returns.
  if (++_activeHoles >= 32 && 2 * _activeHoles >= _active.size()) CloseHoles();
}

// Moves the kept slots down in order and corrects the places their entries record: from A, hole, B
// the entry B goes from 2 to 1. out never passes i, so no slot is overwritten before it has been
// read.
void FxFactory::CloseHoles() {
  size_t out = 0;
  for (size_t i = 0; i < _active.size(); ++i) {
    if (_active[i].IsNullReference()) continue;
    if (FxEntry* e = _active[i].Get(); e && e->_activePlace == i) e->_activePlace = out;
    _active[out++] = _active[i];
  }
  _active.resize(out);
  _activeHoles = 0;
}

bool FxFactory::RentPooled(const std::string& fxName, FxEntry*& entry, PoolStack<FxEntry>*& from) {
  const uint32_t epoch = _poolEpoch;
  if (!TryRent(_fxEntryStackDic, fxName, entry, &from)) return false;
  // The rent wakes the entry, whose hooks may unload the name: its stack is then gone.
  if (_poolEpoch != epoch) from = nullptr;
  return true;
}

// With a pooled entry actAssign runs inside this call; otherwise it runs once a creation ends.
// Callers have to work with both, and must accept null.
void FxFactory::RentFx(const std::string& fxName, FxAssign actAssign) {
  FxEntry* entry = nullptr;
  PoolStack<FxEntry>* from = nullptr;
  if (RentPooled(fxName, entry, from)) {
    Hand(entry, fxName, actAssign, from);
    return;
  }
  CreateFxEntry(fxName, std::move(actAssign));
}

// Never starts a creation: null means the pool had nothing to lend. The caller sets the entry up
// itself, as there is no callback.
FxEntry* FxFactory::RentPooledFx(const std::string& fxName) {
  FxEntry* entry = nullptr;
  PoolStack<FxEntry>* from = nullptr;
  if (!RentPooled(fxName, entry, from) || !entry) return nullptr;
  FxAssign none;
  Hand(entry, fxName, none, from);
  return entry;
}

// Tries the named asset, then the common hit, and at last hands over null.
void FxFactory::CreateFxEntry(const std::string& fxName, FxAssign actAssign) {
  // A name the catalogue does not list can only yield nothing until the
  // catalogue changes: its creation is not started again on every hit.
  const bool listed = !AssetManager::isInitialize() || AssetManager::ContainsAssetKey(fxName);
  // Until the AssetManager is initialized the listing cannot be relied on, so both names count as
  // listed and their creation is tried.
  const bool commonListed = !AssetManager::isInitialize() || AssetManager::ContainsAssetKey(COMMON_HIT_FX_NAME);
  if (!listed && !commonListed) {
    NoteStandIn(fxName);
    NoteUnmade(fxName);
    RegistFx(fxName);
    Hand(nullptr, fxName, actAssign);
    return;
  }
  engine::Ref<FxFactory> self(this);
  // Where both creation paths end. If the factory has gone by then, the new object is destroyed,
  // since no pool will take it, and the requester gets null.
  auto deliver = [self, fxName](FxAssign& act, FxEntry* made) {
    FxFactory* f = self.Get();
    if (!f) {
      if (made) engine::Object::Destroy(made->gameObject());
      if (act) act(nullptr);
      return;
    }
    // Registered ahead of Hand, so that the name already has its stack if the requester returns
    // the entry from inside act.
    f->RegistFx(fxName);
    f->Hand(made, fxName, act);
  };
  auto common = [self, fxName, deliver](FxAssign act) {
    FxFactory* f = self.Get();
    if (!f) {
      if (act) act(nullptr);
      return;
    }
    // The common hit stands in for a missing effect, under its name.
    NoteStandIn(fxName);
    f->StartRoutine(AssetManager::CreateFxEntry<FxEntry>(
        COMMON_HIT_FX_NAME,
        [self, deliver, act = std::move(act), fxName](FxEntry* made) mutable {
          NoteMade(made);
          if (!made) {
            if (FxFactory* g = self.Get()) {
              g->NoteUnmade(fxName);
            } else {
              MyDebug::LogError("FxFactory : neither " + fxName + " nor the common hit could be made");
            }
          }
          deliver(act, made);
        },
        f->Factory()));
  };
  if (!listed) {
    common(std::move(actAssign));
    return;
  }
  StartRoutine(AssetManager::CreateFxEntry<FxEntry>(
      fxName,
      [deliver, common, act = std::move(actAssign)](FxEntry* made) mutable {
        if (made) {
          NoteMade(made);
          deliver(act, made);
          return;
        }
        // act is moved along, so it runs at the end of just one path, either here through the
        // fallback or through deliver above.
        common(std::move(act));
      },
      Factory()));
}

void FxFactory::NoteUnmade(const std::string& fxName) {
  // Logged once a name; a flood of distinct names starts the record anew.
  // Looked up before the insert, which would make a node on every hit.
  if (_unmadeLogged.size() < kUnmadeLogLimit && _unmadeLogged.contains(fxName)) return;
  if (_unmadeLogged.size() >= kUnmadeLogLimit) _unmadeLogged.clear();
  _unmadeLogged.insert(fxName);
  MyDebug::LogError("FxFactory : neither " + fxName + " nor the common hit could be made");
}

// Takes the entry off the rented list and pools it under the name it was rented by. The stack
// remembered from the rent is passed on only if this factory lent the entry and the epoch has not
// changed since; otherwise the pointer may lead to a stack that is gone.
void FxFactory::ReturnFx(FxEntry* fxEntry, eFactoryPoolingCountType poolingCountType) {
  if (engine::IsNull(fxEntry)) return;
  Forget(fxEntry);
  // A stack kept by another factory's rent is not one of this factory's.
  PoolStack<FxEntry>* known =
      fxEntry->_poolEpoch == _poolEpoch && fxEntry->_ownerFactory.Get() == this ? fxEntry->_poolStack : nullptr;
  Return(_fxEntryStackDic, fxEntry->_fxName, fxEntry, false, poolingCountType, known);
}

// Plain objects have a pool of their own and are not put on the rented list, so the clear, remove
// and disappear events do not reach them. Their users have to return them.
void FxFactory::RentObjFx(const std::string& fxName, std::function<void(engine::GameObject*)> actAssign) {
  engine::GameObject* pooled = nullptr;
  if (TryObjectRent(_fxObjectStackDic, fxName, pooled)) {
    pooled->SetActive(false);
    if (actAssign) actAssign(pooled);
    return;
  }
  CreateFxObject(fxName, std::move(actAssign));
}

void FxFactory::CreateFxObject(const std::string& fxName, std::function<void(engine::GameObject*)> actAssign) {
  engine::Ref<FxFactory> self(this);
  StartRoutine(AssetManager::CreateAssetAsync<engine::GameObject>(
      fxName, [self, fxName, act = std::move(actAssign)](engine::GameObject* made) {
        // A failed creation is only noted: actAssign is not called, unlike RentFx, which passes
        // null.
        if (!made) return NoteUnmadeObject(fxName);
        FxFactory* f = self.Get();
        if (!f) {
          engine::Object::Destroy(made);
          return;
        }
        // ReturnObjectFx finds the pool by the object's name, so it has to be the requested one
        // and must stay unchanged while the object is out.
        made->SetName(fxName);
        if (!f->_fxObjectStackDic.count(fxName)) f->_fxObjectStackDic.emplace(fxName, std::vector<engine::Ref<engine::GameObject>>{});
        if (act) act(made);
      }));
}

void FxFactory::ReturnObjectFx(engine::GameObject* fxObject) {
  if (engine::IsNull(fxObject)) return;
  ReturnObject(_fxObjectStackDic, fxObject->name(), fxObject, false, eFactoryPoolingCountType::DEFAULT);
}

// The stack can hold references to destroyed objects, so its size alone would count too many.
size_t FxFactory::PooledObjectFxCount(const std::string& fxName) const {
  auto it = _fxObjectStackDic.find(fxName);
  return it == _fxObjectStackDic.end() ? 0
                                       : static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                                           [](const auto& r) { return r.IsAlive(); }));
}

// True while the entry lies in the pool under its name; a rented one gives false.
bool FxFactory::CheckContainsFx(const FxEntry* fxEntry) const {
  if (!fxEntry) return false;
  auto it = _fxEntryStackDic.find(fxEntry->FxName());
  if (it == _fxEntryStackDic.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [fxEntry](const auto& r) { return r.Get() == fxEntry; });
}

void FxFactory::RegistFx(const std::string& fxName) {
  if (!_fxEntryStackDic.count(fxName)) _fxEntryStackDic.emplace(fxName, std::vector<engine::Ref<FxEntry>>{});
}

size_t FxFactory::PooledFxCount(const std::string& fxName) const {
  auto it = _fxEntryStackDic.find(fxName);
  return it == _fxEntryStackDic.end() ? 0
                                      : static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                                          [](const auto& r) { return r.IsAlive(); }));
}

// Makes one entry and returns it straight away, which puts it in the pool; a name with a live
// pooled entry is skipped. Dependences go one level deep, because the nested call passes false.
void FxFactory::PreloadFx(const std::string& fxName, bool isDependanceLoad) {
  if (PooledFxCount(fxName) > 0) return;
  engine::Ref<FxFactory> self(this);
  CreateFxEntry(fxName, [self, isDependanceLoad](FxEntry* entry) {
    if (!entry) return;
    FxFactory* f = self.Get();
    if (f && isDependanceLoad)
      for (const auto& d : entry->GetDependences())
        if (!d._fxName.empty()) f->PreloadFx(d._fxName, false);
    entry->Return(eFactoryPoolingCountType::DEFAULT);
  });
}

void FxFactory::UnloadFx(const std::string& fxName, bool isDependanceLoad) {
  auto it = _fxEntryStackDic.find(fxName);
  if (it == _fxEntryStackDic.end()) return;
  // Taken out and erased before any entry is touched: a nested UnloadFx for the same name then
  // finds nothing, and nothing done below can disturb the list being walked.
  std::vector<engine::Ref<FxEntry>> held = std::move(it->second);
  _fxEntryStackDic.erase(it);
  // Entries of this name that are still rented point at the erased stack. The new epoch stops
  // ReturnFx from using those pointers, and for entries of other names costs only the shortcut.
  ++_poolEpoch;
  for (auto& ref : held) {
    FxEntry* entry = nullptr;
    // Take it out of the pool's bookkeeping before it goes.
    FactoryPool<std::string, FxEntry> one{{fxName, {ref}}};
    if (!TryRent(one, fxName, entry) || !entry) continue;
    if (isDependanceLoad)
      for (const auto& d : entry->GetDependences())
        if (!d._fxName.empty()) UnloadFx(d._fxName, false);
    engine::Object::Destroy(entry->gameObject());
  }
}

void FxFactory::OnClearFx() {
  // Walks a copy, because Return leads to Forget, which empties slots and may close holes in
  // _active during the loop. Effects rented meanwhile are not in the copy and stay. The other
  // handlers copy for the same reason.
  _walk.assign(_active.begin(), _active.end());
  for (auto& ref : _walk)
    if (FxEntry* e = ref.Get()) {
      // Stopped before the return, so that no running play goes on with an effect that is already
      // back.
      e->StopAllRoutines();
      e->Return();
    }
  _walk.clear();
}

void FxFactory::OnInteractionFx(int64_t interactionIndex) {
  // An index of 0 would match each rented effect whose own index is 0, so it is turned away.
  if (interactionIndex == 0) return;
  _walk.assign(_active.begin(), _active.end());
  for (auto& ref : _walk)
    if (FxEntry* e = ref.Get(); e && e->InteractionIndex() == interactionIndex) e->OnInteractionFx(interactionIndex);
  _walk.clear();
}

// Passes the id to each rented effect without comparing it here; the entry's own OnSkillDisappear
// decides whether it is meant.
void FxFactory::OnSkillDisappear(int32_t pawnId) {
  _walk.assign(_active.begin(), _active.end());
  for (auto& ref : _walk)
    if (FxEntry* e = ref.Get()) e->OnSkillDisappear(pawnId);
  _walk.clear();
}

void FxFactory::OnRemoveFx(int32_t pawnId, bool isOwnerDisappear) {
  // Id 0 would otherwise match the effects whose binding pawn id is 0 and remove them together.
  if (pawnId == 0) return;
  _walk.assign(_active.begin(), _active.end());
  for (auto& ref : _walk)
    if (FxEntry* e = ref.Get(); e && e->BindingPawnId() == pawnId) e->OnRemoveFx(isOwnerDisappear);
  _walk.clear();
}

}  // namespace VORN
