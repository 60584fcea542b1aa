#include "pawns/kinds/PawnExpansion.h"

#include <algorithm>
#include <bit>
#include <set>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/AnimatorData.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "runtime/Format.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

using Ev = BasePawnExpansion::eStateEventType;

// The 49 names, in enumeration order.
const std::array<std::string, BasePawnExpansion::kStateEventCount>& EventNames() {
  static const std::array<std::string, BasePawnExpansion::kStateEventCount> names = {
#define VORN_STATE_EVENT_NAME(name, value) #name,
      VORN_STATE_EVENTS(VORN_STATE_EVENT_NAME)
#undef VORN_STATE_EVENT_NAME
  };
  return names;
}

eFxType FixTypeOfDependance(eFxDependanceType type) {
  switch (type) {
    case eFxDependanceType::TOGETHER_BINDING_INDEX_0: return eFxType::ACTIVE_BINDING_INDEX_0;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_1: return eFxType::ACTIVE_BINDING_INDEX_1;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_2: return eFxType::ACTIVE_BINDING_INDEX_2;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_3: return eFxType::ACTIVE_BINDING_INDEX_3;
    default: return eFxType::NONE;
  }
}

// Missing records are a data fault worth one line per (class, index), not
// one per announced attack; the set is bounded like every cache.
void LogMissingOnce(std::string_view className, int64_t index, std::string_view what) {
  static std::set<std::pair<std::string, int64_t>, std::less<>> seen;
  constexpr size_t kMaxLogged = 4096;
  if (seen.size() >= kMaxLogged) return;
  if (!seen.emplace(std::string(className), index).second) return;
  MyDebug::LogError(runtime::Format("{0}: no {1} for {2}", {className, what, index}));
}

}  // namespace

std::string_view BasePawnExpansion::StateEventName(eStateEventType type) {
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i >= kStateEventCount) return {};
  return EventNames()[static_cast<size_t>(i)];
}

// ---- Base: binding, subscriptions.

void BasePawnExpansion::BindPawn(IExpansionPawn* pawn) {
  _pawnPort = pawn;
  _pawnRef = pawn ? pawn->ExpansionComponent() : nullptr;
  _pawnId = pawn ? pawn->ExpansionPawnId() : 0;
  _delayCallPrefix = runtime::Format("{0}_DelayCall_", {_pawnId});
}

IExpansionPawn* BasePawnExpansion::BoundPawn() const {
  if (!_pawnPort || !_pawnRef.Get()) return nullptr;
  return _pawnPort->ExpansionPawnId() == _pawnId ? _pawnPort : nullptr;
}

// One stream's handlers in subscription order. A notice reads only the two
// lines the trigger fetches ahead: a 16-bit print of each handler's hash sits
// inline (a long list spills them to the heap); a match is then checked
// against the full hash kept beside its handler, whose line it needs anyway.
struct alignas(64) BasePawnExpansion::StateDispatch {
  using Info = rx::ObservableStateMachineTrigger::OnStateInfo;
  // A line each: the hash check and the handler's call read one line.
  struct alignas(64) Entry {
    StateHandler handler;
    int32_t hash = 0;
  };
  static constexpr size_t kInlinePrints = 24;

  // Holds: the observer, a notice running, an open batch.
  uint32_t holds = 0;
  bool exit = false;
  // Takes handlers until its batch ends or it first delivers.
  bool open = true;
  rx::Disposable subscription;
  std::vector<Entry> handlers;
  rx::ObservableStateMachineTrigger* trigger = nullptr;
  std::vector<uint16_t> spilledPrints;
  std::array<uint16_t, kInlinePrints> inlinePrints{};

  static uint16_t Print(int32_t hash) {
    const auto u = static_cast<uint32_t>(hash);
    return static_cast<uint16_t>(u ^ (u >> 16));
  }

  void Add(int32_t stateHash, StateHandler handler) {
    const size_t n = handlers.size();
    if (n < kInlinePrints) {
      inlinePrints[n] = Print(stateHash);
    } else {
      if (n == kInlinePrints) spilledPrints.assign(inlinePrints.begin(), inlinePrints.end());
      spilledPrints.push_back(Print(stateHash));
    }
    handlers.push_back(Entry{std::move(handler), stateHash});
  }

  void Deliver(const Info& info) {
    // Nothing joins once a notice went out: the handlers stay as they are
    // while they run, also when one of them brings a notice in.
    open = false;
    const int32_t shortHash = info.StateInfo.shortNameHash;
    const int32_t fullHash = info.StateInfo.fullPathHash;
    const float length = info.StateInfo.length;
    const uint16_t a = Print(shortHash);
    const uint16_t b = Print(fullHash);
    const size_t n = handlers.size();
    const uint16_t* prints = n <= kInlinePrints ? inlinePrints.data() : spilledPrints.data();
    for (size_t base = 0; base < n; base += 64) {
      const size_t end = std::min(n, base + 64);
      uint64_t matches = 0;
      for (size_t i = base; i < end; ++i)
        matches |= static_cast<uint64_t>((prints[i] == a) | (prints[i] == b)) << (i - base);
      // Every matched handler on its way before the first one runs.
      for (uint64_t m = matches; m; m &= m - 1)
        __builtin_prefetch(&handlers[base + static_cast<size_t>(std::countr_zero(m))]);
      for (uint64_t m = matches; m; m &= m - 1) {
        Entry& e = handlers[base + static_cast<size_t>(std::countr_zero(m))];
        if (e.hash != shortHash && e.hash != fullHash) continue;
        // A handler may have cleared the subscriptions or destroyed the object:
        // the rest of this notice is then skipped, as for separate ones.
        if (subscription.IsDisposed()) return;
        e.handler(length);
      }
    }
  }
};

BasePawnExpansion::DispatchHold::DispatchHold(StateDispatch* d) : _d(d) {
  static_assert(sizeof(StateDispatch) == 128, "a dispatch is the two lines fetched ahead");
  ++_d->holds;
}
BasePawnExpansion::DispatchHold::DispatchHold(const DispatchHold& o) : _d(o._d) { ++_d->holds; }
BasePawnExpansion::DispatchHold::~DispatchHold() {
  if (--_d->holds == 0) delete _d;
}

void BasePawnExpansion::Subscribe(rx::ObservableStateMachineTrigger* trigger, bool exit, int32_t stateHash,
                                  StateHandler handler) {
  if (!trigger) return;
  ++_animatorHandlerCount;
  if (_batchDepth > 0) {
    for (const auto& d : _openDispatches) {
      if (d->trigger != trigger || d->exit != exit || !d->open) continue;
      d->Add(stateHash, std::move(handler));
      return;
    }
  }
  using Info = StateDispatch::Info;
  auto* raw = new StateDispatch;
  DispatchHold dispatch(raw);
  raw->trigger = trigger;
  raw->exit = exit;
  raw->Add(stateHash, std::move(handler));
  // The delivering closure holds a plain pointer, kept in the observer's own
  // bytes (one hop less a notice); the completion closure holds the dispatch
  // for as long as the subject holds the observer. The trigger fetches the
  // dispatch ahead of a notice.
  rx::Observer<Info> observer{[raw](const Info& i) {
                                // Held here: a handler may let go of this subscription and its closure.
                                const DispatchHold keep(raw);
                                raw->Deliver(i);
                              },
                              // A trigger gone closes its dispatch: a later handler of the same
                              // set-up, on a new trigger at the same address, starts its own.
                              [dispatch] { dispatch->open = false; }};
  raw->subscription = rx::AddTo(trigger->SubscribeState(exit, std::move(observer), raw), this);
  _animatorSubscribers.push_back(raw->subscription);
  if (_batchDepth > 0) _openDispatches.push_back(dispatch);
}

BasePawnExpansion::StateHandlerBatch::StateHandlerBatch(BasePawnExpansion& owner) : _owner(owner) {
  ++_owner._batchDepth;
}

BasePawnExpansion::StateHandlerBatch::~StateHandlerBatch() {
  if (--_owner._batchDepth > 0) return;
  for (const auto& d : _owner._openDispatches) d->open = false;
  _owner._openDispatches.clear();
}

void BasePawnExpansion::ClearAnimatorSubscribers() {
  // Moved out first: a handler disposed here may be the one running.
  auto subscribers = std::move(_animatorSubscribers);
  _animatorSubscribers.clear();
  _animatorHandlerCount = 0;
  for (const auto& d : _openDispatches) d->open = false;
  _openDispatches.clear();
  for (auto& d : subscribers) d.Dispose();
}

void BasePawnExpansion::OnDestroy() {
  ClearAnimatorSubscribers();
  CancelDelayCallAll();
  engine::Behaviour::OnDestroy();
}

// ---- Presentation events and casting effects.

void BasePawnExpansion::StateEvent(eStateEventType eventType_, bool isPlayFx_, float createDelay_,
                                   const engine::Vector3& fixFxPos_, bool _isRemoveCastingFx) {
  PlaySound(eventType_);
  if (_isRemoveCastingFx) RemoveCastingFx();
  if (!isPlayFx_) return;
  const FxData& data = GetFxData(eventType_);
  if (data.skip) return;
  if (data.casting) {
    PlayCastingFx(data.name, fixFxPos_);
    return;
  }
  if (createDelay_ != 0.0f) {
    engine::Ref<BasePawnExpansion> self(this);
    DelayCall_CreateFx(StateEventName(eventType_), createDelay_, [self, name = data.name, fixFxPos_] {
      if (BasePawnExpansion* s = self.Get()) s->PlayAttackFx(name, fixFxPos_);
    });
    return;
  }
  PlayAttackFx(data.name, fixFxPos_);
}

void BasePawnExpansion::RemoveCastingFx() {
  _isEndCastingAnimation = true;
  // Swapped with the spare list, so both keep their room from cast to cast;
  // a return that comes back here finds the spare empty.
  std::vector<engine::Ref<FxEntry>> fxs = std::move(_castingFxsSpare);
  fxs.swap(_castingFxs);
  for (size_t i = 0; i < fxs.size(); ++i) {
    if (FxEntry* fx = fxs[i].Get()) {
      fx->Return();
    } else {
      MyDebug::LogError(runtime::Format("CastingFxs[{0}] IsNull", {static_cast<int64_t>(i)}));
    }
  }
  fxs.clear();
  if (fxs.capacity() > _castingFxsSpare.capacity()) _castingFxsSpare = std::move(fxs);
}

void BasePawnExpansion::PlayCastingFx(IExpansionPawn* pawn_, const std::string& fxName_,
                                      const engine::Vector3& fixStartPos_) {
  _isEndCastingAnimation = false;
  if (!pawn_) return;
  engine::Ref<BasePawnExpansion> self(this);
  engine::Ref<engine::Component> pawnRef(pawn_->ExpansionComponent());
  const int32_t pawnId = _pawnId;
  // A late arrival after the cast ended, or after the script or its pawn
  // went, goes straight back.
  auto keep = [self, pawnId](FxEntry* fx) -> bool {
    BasePawnExpansion* s = self.Get();
    if (!s || s->_pawnId != pawnId || s->_isEndCastingAnimation) {
      fx->Return();
      return false;
    }
    fx->SetBindingPawnId(pawnId);
    s->_castingFxs.emplace_back(fx);
    return true;
  };
  pawn_->ExpansionPlayFx(
      fxName_,
      [pawnRef, pawn_, pawnId, keep, fixStartPos_](FxEntry* fx) {
        if (!fx || !keep(fx)) return;
        if (!pawnRef.Get() || pawn_->ExpansionPawnId() != pawnId) return;
        // Copied: the entry may be returned while its dependants start.
        const std::vector<sFxDependanceData> deps(fx->GetDependences().begin(), fx->GetDependences().end());
        for (const sFxDependanceData& d : deps) {
          pawn_->ExpansionPlayFx(
              d._fxName,
              [keep](FxEntry* dep) {
                if (dep) keep(dep);
              },
              FixTypeOfDependance(d._dependanceType), fixStartPos_);
        }
      },
      eFxType::NONE, fixStartPos_);
}

// ---- Keyed delayed steps.

void BasePawnExpansion::DelayCall(std::string_view key, float time, Action act) {
  DelayCall(_pawnId, key, time, std::move(act));
}

void BasePawnExpansion::DelayCall_CreateFx(std::string_view key, float time, Action act) {
  _fxKeyScratch.assign(key).append("_CREATE_FX");
  DelayCall(_pawnId, _fxKeyScratch, time, std::move(act));
}

void BasePawnExpansion::DelayCall_RemoveFx(std::string_view key, float time, Action act) {
  _fxKeyScratch.assign(key).append("_REMOVE_FX");
  DelayCall(_pawnId, _fxKeyScratch, time, std::move(act));
}

void BasePawnExpansion::DelayCall(int32_t pawnId, std::string_view key, float time, Action act) {
  if (time <= 0.0f) {
    if (act) act();
    return;
  }
  std::string& fullKey = _keyScratch;
  if (pawnId == _pawnId && !_delayCallPrefix.empty()) {
    fullKey.assign(_delayCallPrefix).append(key);
  } else {
    fullKey = runtime::Format("{0}_DelayCall_{1}", {pawnId, key});
  }
  const uint32_t serial = ListKey(fullKey);
  engine::Ref<BasePawnExpansion> self(this);
  // The manager replaces a call pending under the key itself.
  auto fire = [self, pawnId = _pawnId, serial, act = std::move(act)] { RunDelayed(self, pawnId, serial, act); };
  static_assert(sizeof(fire) <= 96, "kept in the call's slot");
  UpdateManager::OnDelayCall(fullKey, time, std::move(fire));
}

void BasePawnExpansion::RunDelayed(engine::Ref<BasePawnExpansion> self, int32_t pawnId, uint32_t serial,
                                   const Action& act) {
  BasePawnExpansion* s = self.Get();
  if (!s || s->_pawnId != pawnId) return;
  s->UnlistFinishedKeys(serial);
  if (act) act();
}

uint32_t BasePawnExpansion::ListKey(const std::string& fullKey) {
  // Wraps only after 2^32 calls of one script, far beyond any pending wait.
  const uint32_t serial = ++_lastDelayCallSerial;
  const auto at = std::find(_delayCallKeys.begin(), _delayCallKeys.end(), fullKey);
  if (at != _delayCallKeys.end()) {
    _delayCallSerials[static_cast<size_t>(at - _delayCallKeys.begin())] = serial;
    return serial;
  }
  _delayCallSerials.push_back(serial);
  if (_spareKeys.empty()) {
    _delayCallKeys.push_back(fullKey);
    return serial;
  }
  _delayCallKeys.push_back(std::move(_spareKeys.back()));
  _spareKeys.pop_back();
  _delayCallKeys.back().assign(fullKey);
  return serial;
}

void BasePawnExpansion::UnlistKeyAt(size_t i) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  std::rotate(_delayCallKeys.begin() + at, _delayCallKeys.begin() + at + 1, _delayCallKeys.end());
  _spareKeys.push_back(std::move(_delayCallKeys.back()));
  _delayCallKeys.pop_back();
  _delayCallSerials.erase(_delayCallSerials.begin() + at);
}

void BasePawnExpansion::UnlistFinishedKeys(uint32_t ran) {
  // The call that runs has left the manager already: its key needs no look-up.
  for (size_t i = _delayCallKeys.size(); i-- > 0;)
    if (_delayCallSerials[i] == ran || !UpdateManager::HasDelayCall(_delayCallKeys[i])) UnlistKeyAt(i);
}

void BasePawnExpansion::CancelDelayCallAll() {
  while (!_delayCallKeys.empty()) {
    UnlistKeyAt(_delayCallKeys.size() - 1);
    UpdateManager::CancelDelayCall(_spareKeys.back());
  }
}

// ---- Monster base.

void MonsterPawnExpansion::SetPreloadFxNames(const std::string& names) {
  _preloadFxNames.clear();
  size_t start = 0;
  while (start <= names.size()) {
    const size_t end = std::min(names.find(',', start), names.size());
    std::string name = names.substr(start, end - start);
    std::erase_if(name, [](char c) { return c == ' '; });
    if (!name.empty()) _preloadFxNames.push_back(std::move(name));
    start = end + 1;
  }
}

IExpansionMonsterPawn* MonsterPawnExpansion::MonsterPawnPort() const {
  return BoundPawn() ? _monsterPawn : nullptr;
}

void MonsterPawnExpansion::Setup(IExpansionMonsterPawn* pawn) {
  BindPawn(pawn);
  _monsterPawn = pawn;
  if (!pawn) return;
  if (_IsNotUseLOD) pawn->ExpansionSetLODType(-1);
  _monsterBasicTableRecord = detail::Row(TableManager::monsterBasicTable(), pawn->ExpansionTableIndex());
  if (!_monsterBasicTableRecord) LogMissingOnce(ClassName(), pawn->ExpansionTableIndex(), "monster record");
  PreloadFx();
}

void MonsterPawnExpansion::Clear() {
  RemoveCastingFx();
  ClearAnimatorSubscribers();
  _attack = {};
  CancelDelayCallAll();
}

void MonsterPawnExpansion::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                                    const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo,
                                    int16_t attackCount, int32_t targetPawnId) {
  _attack = {skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo, attackCount,
             targetPawnId};
}

bool MonsterPawnExpansion::TrySetupSkillTable(int64_t skillIndex) {
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, int64_t{1});
  if (!skill || !level) {
    LogMissingOnce(ClassName(), skillIndex, skill ? "level-1 record" : "skill record");
    return false;
  }
  _skillBasicTableRecord = std::move(skill);
  _skillLevelTableRecord = std::move(level);
  return true;
}

void MonsterPawnExpansion::PreloadFx() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) return;
  for (const std::string& name : _preloadFxNames) zone->PreloadFx(name);
}

void MonsterPawnExpansion::ShowSkillIndicator(int32_t pawnId, const LevelRecord& levelRecord,
                                              eNetSkillTargetObjectType targetObjectType, float endSec,
                                              const engine::Vector3& pos) {
  if (!levelRecord) return;
  LevelRecord level = levelRecord;
  if (level->TARGET_PATTERN_TYPE == eNetSkillTargetPatternType::NONE) {
    int64_t link = 0;
    if (!TableManager::Skill::TryGetAreaSkillLinkIndex(*level, link)) return;
    level = detail::Row(TableManager::skillLevelTable(), link, level->SKILL_LEVEL_INDEX);
    if (!level) return;
  }
  if (endSec <= 0.0f) return;
  engine::Vector3 at = pos;
  if (pos.sqrMagnitude() < 9.9999994e-11f)
    at = targetObjectType == eNetSkillTargetObjectType::ENEMY ? _attack.endSkillPos : _attack.startSkillPos;
  eTeamTags team = eTeamTags::RedTeam;
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  eNetInfluenceType influence{};
  if (pawn && pawn->TryGetPawnInfluenceType(influence)) {
    DataManager* dm = DataManager::inst();
    const eNetInfluenceType user = dm ? dm->GetUserInfluenceType() : eNetInfluenceType::USER;
    team = TableManager::Monster::GetInfluenceTargetType(user, influence) == eNetInfluenceTargetType::ENEMY
               ? eTeamTags::RedTeam
               : eTeamTags::None;
  }
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) return;
  zone->ShowSkillIndicator(pawnId, transform(), at, level, endSec, team);
}

void MonsterPawnExpansion::PlayNextSkillAnimation(std::string_view stateName, int32_t animationNumber,
                                                  int32_t nextAnimaValue, int32_t lastAnimValue, float _curAnimLength,
                                                  bool _isCasting) {
  const float remaining = _castingEndStartupSec - engine::Time::realtimeSinceStartup();
  int32_t value = nextAnimaValue;
  float wait = _isCasting ? remaining : _curAnimLength;
  if (_curAnimLength > remaining) {
    value = lastAnimValue;
    wait = remaining;
  }
  engine::Ref<MonsterPawnExpansion> self(this);
  const int32_t pawnId = _pawnId;
  DelayCall(stateName, wait, [self, pawnId, animationNumber, value] {
    MonsterPawnExpansion* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    if (IExpansionMonsterPawn* p = s->MonsterPawnPort())
      p->ExpansionPlayAnimation(eCharacterAnimation::SKILL, animationNumber, value);
  });
}

void MonsterPawnExpansion::PlayAttackFx(const std::string& fxName, const engine::Vector3& fixFxPos) {
  if (IExpansionMonsterPawn* p = MonsterPawnPort())
    p->ExpansionPlayAttackFx(fxName, 1.0f, 0.0f, 0.0f, eFxType::NONE, true, fixFxPos, engine::Vector3::zero(), 0);
}

void MonsterPawnExpansion::PlayCastingFx(const std::string& fxName, const engine::Vector3& fixFxPos) {
  BasePawnExpansion::PlayCastingFx(MonsterPawnPort(), fxName, fixFxPos);
}

void MonsterPawnExpansion::PlaySound(eStateEventType eventType) {
  IExpansionMonsterPawn* p = MonsterPawnPort();
  if (!p) return;
  const auto v = static_cast<int32_t>(eventType);
  if (eventType == Ev::ATTACK_01_ENTER || eventType == Ev::ATTACK_02_ENTER) {
    p->ExpansionPlayAttackSound(v + 1, 1.0f);
  } else if (v >= 3 && v <= 47) {
    p->ExpansionPlaySkillSound((v - 3) / 9 + 1, (v - 3) % 9 + 1, 1.0f);
  }
}

// ---- Hero base.

IExpansionHeroPawn* PlayerPawnExpansion::HeroPawnPort() const { return BoundPawn() ? _playerPawn : nullptr; }

void PlayerPawnExpansion::Setup(IExpansionHeroPawn* pawn) {
  BindPawn(pawn);
  _playerPawn = pawn;
  _isOverrideAnimatorStateMachineTrigger = true;
}

void PlayerPawnExpansion::Clear() {
  RemoveCastingFx();
  ClearAnimatorSubscribers();
  // Every rebind clears the script: a stage step left pending would push the
  // old skill into the controller of the new stance.
  CancelDelayCallAll();
}

bool PlayerPawnExpansion::IsOverrideStanceIndex(int64_t stanceIndex) {
  _curStanceIndex = stanceIndex;
  const auto listed = OverrideStanceIndexs();
  return std::find(listed.begin(), listed.end(), stanceIndex) != listed.end();
}

void PlayerPawnExpansion::SetupAnimatorStateMachineTrigger(Triggers triggers) {
  ClearAnimatorSubscribers();
  IExpansionHeroPawn* pawn = HeroPawnPort();
  if (pawn) pawn->ExpansionClearObservable();
  for (rx::ObservableStateMachineTrigger* trigger : triggers) {
    if (pawn) {
      pawn->ExpansionReviveObservable(trigger);
      pawn->ExpansionBasicAttackObservable(trigger);
      pawn->ExpansionGatherObservable(trigger);
      pawn->ExpansionDeadObservable(trigger);
    }
    // After the pawn's own: those stand before the script's on each stream.
    StateHandlerBatch batch(*this);
    SkillAttack01_Observable(trigger);
    SkillAttack02_Observable(trigger);
    SkillAttack03_Observable(trigger);
    SkillAttack04_Observable(trigger);
  }
}

void PlayerPawnExpansion::PlayNextSkillAnimation(std::string_view stateName, int64_t skillIndex, int32_t nextAnimaValue,
                                                 int32_t lastAnimValue, float _curAnimLength, bool _isCasting) {
  const float remaining = _castingEndTime - engine::Time::realtimeSinceStartup();
  int32_t value = nextAnimaValue;
  float wait = _isCasting ? remaining : _curAnimLength;
  if (_curAnimLength > remaining) {
    value = lastAnimValue;
    wait = remaining;
  }
  engine::Ref<PlayerPawnExpansion> self(this);
  const int32_t pawnId = _pawnId;
  DelayCall(stateName, wait, [self, pawnId, skillIndex, value] {
    PlayerPawnExpansion* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    IExpansionHeroPawn* p = s->HeroPawnPort();
    // A step left over from an ended or replaced skill moves nothing.
    if (!p || !p->ExpansionHasCurUseSkill() || p->ExpansionCastSkillIndex() != skillIndex) return;
    p->ExpansionPlayAnimation(eCharacterAnimation::SKILL, skillIndex, value, false);
  });
}

void PlayerPawnExpansion::PlayAttackFx(const std::string& fxName, const engine::Vector3& fixFxPos) {
  if (IExpansionHeroPawn* p = HeroPawnPort())
    p->ExpansionPlayAttackFx(fxName, 1.0f, 0.0f, 0.0f, eFxType::NONE, true, fixFxPos, engine::Vector3::zero(), 0);
}

void PlayerPawnExpansion::PlayCastingFx(const std::string& fxName, const engine::Vector3& fixFxPos) {
  BasePawnExpansion::PlayCastingFx(HeroPawnPort(), fxName, fixFxPos);
}

}  // namespace VORN
