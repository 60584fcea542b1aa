/*
 * Rents out and takes back pooled ground warnings and target lines. A rent turns the pattern into
 * a template key and takes a waiting object from that key's stack, or creates one and gives it its
 * materials. HandOut then records the owner, colours the warning, shows it, lists it as live and
 * passes it to the caller. A return hides the object, takes it off the live list and stacks it.
 * The remove and clear events walk the live lists and end what they find through the objects' own
 * Abort and Return, which lead back into the return methods here.
 */
#include "pawns/indicators/IndicatorFactory.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "framework/BaseAssetManager.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/indicators/TargetIndicator.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"

namespace VORN {

namespace {

// _typeToKeyPair: the template (and pool) key of each pattern that shows a
// warning; HALF_CIRCLE and FANWISE share the fan.
constexpr const char* kTypeToKeyPair[] = {
    nullptr,                                        // NONE
    IndicatorFactory::SKILL_INDICATOR_FANWISE,      // HALF_CIRCLE
    IndicatorFactory::SKILL_INDICATOR_FANWISE,      // FANWISE
    nullptr,                                        // FANWISE_4
    IndicatorFactory::SKILL_INDICATOR_RECT,         // RECT
    IndicatorFactory::SKILL_INDICATOR_RECT_CENTER,  // RECT_CENTER
    IndicatorFactory::SKILL_INDICATOR_RECT_BOTHSIDE,
    IndicatorFactory::SKILL_INDICATOR_RECT_CROSS,
    IndicatorFactory::SKILL_INDICATOR_CIRCLE,
    IndicatorFactory::SKILL_INDICATOR_CIRCLE_4,
    IndicatorFactory::SKILL_INDICATOR_DOUNUT,
    nullptr,  // BEAM
    nullptr,  // RUSH
};

// The keys as strings, made once: renting and returning build none.
const std::string& PoolKey(const char* key) {
  // Static, so the reference handed back stays valid until the program ends and can serve directly
  // as the key of the pool map.
  static const std::string keys[] = {
      IndicatorFactory::SKILL_INDICATOR_FANWISE,       IndicatorFactory::SKILL_INDICATOR_RECT,
      IndicatorFactory::SKILL_INDICATOR_RECT_CENTER,   IndicatorFactory::SKILL_INDICATOR_RECT_BOTHSIDE,
      IndicatorFactory::SKILL_INDICATOR_RECT_CROSS,    IndicatorFactory::SKILL_INDICATOR_CIRCLE,
      IndicatorFactory::SKILL_INDICATOR_CIRCLE_4,      IndicatorFactory::SKILL_INDICATOR_DOUNUT,
  };
  // Compares by content, so key must not be null; callers test TemplateKey's result first. A key
  // that is not listed, such as SKILL_INDICATOR_FANWISE_4, yields the empty string.
  for (const std::string& k : keys)
    if (k == key) return k;
  static const std::string none;
  return none;
}

// Removes references whose object has been destroyed and keeps the rest in order. HandOut and
// ShowTargetIndicator run it before they add an entry, so objects destroyed while they were out do
// not pile up in the live lists.
template <class T>
void DropGoneIndicators(std::vector<engine::Ref<T>>& list) {
  std::erase_if(list, [](const engine::Ref<T>& r) { return !r.IsAlive(); });
}

}  // namespace

// The reserved sizes are no limits: past them the lists grow, at the price of a reallocation
// during play.
IndicatorFactory::IndicatorFactory() {
  _liveSkillIndicators.reserve(64);
  _liveTargetIndicators.reserve(32);
  _scratchSkill.reserve(64);
  _scratchLines.reserve(32);
  _targetIndicatorStack.reserve(32);
}

IndicatorFactory::~IndicatorFactory() = default;

// The pattern's number is the table index, so the table must keep the order of the enum. A number
// outside it gives nullptr, the same answer as for a pattern that shows nothing.
const char* IndicatorFactory::TemplateKey(eNetSkillTargetPatternType pattern) {
  const auto i = static_cast<int>(pattern);
  if (i < 0 || i >= static_cast<int>(std::size(kTypeToKeyPair))) return nullptr;
  return kTypeToKeyPair[i];
}

void IndicatorFactory::Initialized() {
  StartRoutine(LoadMaterials());
  // A subscription is tied to this object's life and also kept in the list, so OnDestroy can end
  // it at a moment of its own choosing.
  auto keep = [this](rx::Disposable d) { _subscriptions.push_back(rx::AddTo(std::move(d), this)); };
  keep(EventManager::OnEventAsObservable<cIntArgEvent>(eEventType::REMOVE_INDICATOR)
           .Subscribe([this](const std::shared_ptr<cIntArgEvent>& e) {
             if (e) OnRemoveIndicator(e->_intArg);
           }));
  keep(EventManager::OnEventAsObservable(eEventType::CLEAR_INDICATOR).Subscribe([this](const EventManager::Record&) {
    OnClearIndicator();
  }));
}

// The handlers capture this, so they are cut off before the base class is torn down; an event
// raised during that teardown no longer reaches the factory.
void IndicatorFactory::OnDestroy() {
  for (auto& d : _subscriptions) d.Dispose();
  _subscriptions.clear();
  BaseFactory::OnDestroy();
}

// Loads the materials one after another, each load starting when the one before has ended. The
// table of steps lives in the coroutine's frame and so survives the waits.
engine::Routine IndicatorFactory::LoadMaterials() {
  using AM = Arvelin::BaseAssetManager;
  const std::pair<const char*, engine::Ref<engine::Material>*> steps[] = {
      {MAT_SKILL_INDICATOR_CIRCLE_ASSET_KEY, &_matCircle},
      {MAT_SKILL_INDICATOR_RECT_ASSET_KEY, &_matRect},
      {MAT_SKILL_INDICATOR_RECT_CENTER_ASSET_KEY, &_matRectCenter},
      {MAT_SKILL_INDICATOR_LINE_ASSET_KEY, &_matLine},
      {MAT_TARGET_INDICATOR_RED, &_matLineRed},
      {MAT_TARGET_INDICATOR_BLUE, &_matLineBlue},
  };
  for (const auto& step : steps) {
    engine::Ref<engine::Material>* field = step.second;
    // Holds the address of the member field by value, so the callback does not depend on the loop
    // variable.
    auto store = [field](engine::Material* m) { *field = m; };
    co_await AM::LoadAssetAsync<engine::Material>(step.first, std::move(store));
  }
}

// Fills one shared slot array and returns a view of it. The next call overwrites that array, so
// use the result at once, with no wait in between. The fan takes two entries, the disc material
// for its surface and the line material for its edges. Patterns without a case get an empty view,
// which the shapes turn into null materials.
std::span<engine::Material* const> IndicatorFactory::MaterialsFor(eNetSkillTargetPatternType pattern) {
  switch (pattern) {
    case eNetSkillTargetPatternType::CIRCLE:
    case eNetSkillTargetPatternType::CIRCLE_4:
    case eNetSkillTargetPatternType::DOUNUT: _materialSlots = {_matCircle.Get(), nullptr}; return {_materialSlots.data(), 1};
    case eNetSkillTargetPatternType::HALF_CIRCLE:
    case eNetSkillTargetPatternType::FANWISE: _materialSlots = {_matCircle.Get(), _matLine.Get()}; return {_materialSlots.data(), 2};
    case eNetSkillTargetPatternType::RECT:
    case eNetSkillTargetPatternType::RECT_CROSS: _materialSlots = {_matRect.Get(), nullptr}; return {_materialSlots.data(), 1};
    case eNetSkillTargetPatternType::RECT_CENTER:
    case eNetSkillTargetPatternType::RECT_BOTHSIDE: _materialSlots = {_matRectCenter.Get(), nullptr}; return {_materialSlots.data(), 1};
    default: return {};
  }
}

// The tag alone picks the group of colours here: RedTeam gets the enemy colours, BlueTeam the user
// colours and None the other colours. A different tag leaves the colours as they were.
void IndicatorFactory::SetIndicatorColor(eTeamTags useTeam_, bool isNormalAttack_, ISkillIndicator* indicator_) {
  if (!indicator_) return;
  switch (useTeam_) {
    case eTeamTags::RedTeam:
      if (isNormalAttack_) {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_ENEMY_BASIC_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_ENEMY_BASIC_ATTACK_SUB());
      } else {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_SUB());
      }
      break;
    case eTeamTags::BlueTeam:
      if (isNormalAttack_) {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_USER_BASIC_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_USER_BASIC_ATTACK_SUB());
      } else {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_USER_SKILL_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_USER_SKILL_ATTACK_SUB());
      }
      break;
    case eTeamTags::None:
      if (isNormalAttack_) {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_OTHER_BASIC_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_OTHER_BASIC_ATTACK_SUB());
      } else {
        indicator_->SetColor(UISettings::COLOR_INDICATOR_OTHER_SKILL_ATTACK_MAIN(),
                             UISettings::COLOR_INDICATOR_OTHER_SKILL_ATTACK_SUB());
      }
      break;
    default: break;
  }
}

void IndicatorFactory::HandOut(SkillIndicator* indicator, eTeamTags useTeam, bool isNormalAttack,
                               const IndicatorCallback& callback) {
  indicator->_owner = this;
  // Moves on at rent and again at return: a count of 4 in the pool is 5 while out and 6 once back,
  // so a number noted during one rental no longer matches afterwards.
  ++indicator->_rentGeneration;
  SetIndicatorColor(useTeam, isNormalAttack, indicator);
  indicator->SetActive(true);
  DropGoneIndicators(_liveSkillIndicators);
  _liveSkillIndicators.emplace_back(indicator);
  // Runs last because the callback may give the warning back at once. ReturnSkillIndicator must
  // then find it already listed, or it would be listed as live after its return.
  if (callback) callback(indicator);
}

// Both paths end in HandOut. They differ in the materials: a pooled warning keeps those it got at
// creation, while a new one receives them in CreateSkillIndicator.
engine::Routine IndicatorFactory::RentSkillIndicator(eNetSkillTargetPatternType skillTargetPatternType_,
                                                     eTeamTags useTeam_, bool isNormalAttack_,
                                                     IndicatorCallback callback_) {
  const char* key = TemplateKey(skillTargetPatternType_);
  if (!key) co_return;
  SkillIndicator* pooled = nullptr;
  if (TryRent(_skillIndicatorStackDic, PoolKey(key), pooled)) {
    HandOut(pooled, useTeam_, isNormalAttack_, callback_);
    co_return;
  }
  // The factory may be destroyed while the template is being created, so the callback holds a
  // reference it can test instead of this. The caller's values are copied into it because they
  // must outlast the wait.
  engine::Ref<IndicatorFactory> self(this);
  auto handOut = [self, useTeam_, isNormalAttack_, callback_](ISkillIndicator* made) {
    IndicatorFactory* f = self.Get();
    auto* indicator = dynamic_cast<SkillIndicator*>(made);
    if (f && indicator) f->HandOut(indicator, useTeam_, isNormalAttack_, callback_);
  };
  co_await CreateSkillIndicator(skillTargetPatternType_, std::move(handOut));
}

// Creates and initialises a warning but does not register it: owner, colours, activation and the
// live list are HandOut's part, which a direct caller does not get.
engine::Routine IndicatorFactory::CreateSkillIndicator(eNetSkillTargetPatternType skillTargetPatternType_,
                                                       IndicatorCallback callback_) {
  const char* key = TemplateKey(skillTargetPatternType_);
  if (!key) co_return;
  engine::Ref<SkillIndicator> made;
  // Writing to a local by reference works here because the coroutine's frame stays alive across
  // the wait. If nothing is created, made stays empty and the warning below is logged.
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<SkillIndicator>(
      key, [&made](SkillIndicator* i) { made = i; }, Factory(), false);
  SkillIndicator* indicator = made.Get();
  if (!indicator) {
    engine::Log::Warning(std::string("indicator template missing: ") + key);
    co_return;
  }
  indicator->Initialize(MaterialsFor(skillTargetPatternType_));
  if (callback_) callback_(indicator);
}

// Hiding comes first, so an object that is no SkillIndicator, or whose pattern has no key, still
// leaves the screen although it is not pooled.
void IndicatorFactory::ReturnSkillIndicator(ISkillIndicator* indicator_) {
  if (!indicator_) return;
  indicator_->SetActive(false);
  auto* indicator = dynamic_cast<SkillIndicator*>(indicator_);
  if (!indicator) return;
  ++indicator->_rentGeneration;
  std::erase_if(_liveSkillIndicators,
                [indicator](const engine::Ref<SkillIndicator>& r) { return !r.IsAlive() || r.Get() == indicator; });
  // The key comes from the pattern the shape reports, not from the one rented. HALF_CIRCLE and
  // FANWISE give the same key, so either report leads to the stack that both rent from.
  const char* key = TemplateKey(indicator->GetPatternType());
  if (!key) return;
  Return(_skillIndicatorStackDic, PoolKey(key), indicator, false, eFactoryPoolingCountType::DEFAULT);
}

engine::Routine IndicatorFactory::ShowTargetIndicator(eTeamTags finderTeam_, engine::Transform* finder_,
                                                      engine::Transform* target_) {
  // Finder and target may be destroyed while a new line is being created. As references they come
  // out null at SetTarget instead of dangling.
  engine::Ref<engine::Transform> finder(finder_);
  engine::Ref<engine::Transform> target(target_);
  engine::Ref<TargetIndicator> line;
  // Waiting lines may have been destroyed since they were stacked, so popping goes on until a live
  // one turns up or the stack is empty. Two dead lines above a live one take three pops.
  while (!_targetIndicatorStack.empty() && !line) {
    line = _targetIndicatorStack.back();
    _targetIndicatorStack.pop_back();
  }
  if (!line) {
    co_await Arvelin::BaseAssetManager::CreateAssetAsync<TargetIndicator>(
        TARGET_INDICATOR, [&line](TargetIndicator* made) { line = made; }, Factory(), false);
    if (!line) co_return;
  }
  TargetIndicator* l = line.Get();
  l->_owner = this;
  l->_inPool = false;
  DropGoneIndicators(_liveTargetIndicators);
  _liveTargetIndicators.push_back(line);
  // RedTeam gets the red line material and every other tag the blue one.
  l->SetTarget(finderTeam_, finderTeam_ == eTeamTags::RedTeam ? _matLineRed.Get() : _matLineBlue.Get(), finder.Get(),
               target.Get());
}

void IndicatorFactory::ReturnTargetIndicator(TargetIndicator* indicator_) {
  if (engine::IsNull(indicator_)) return;
  if (engine::GameObject* go = indicator_->CachedGameObject()) go->SetActive(false);
  std::erase_if(_liveTargetIndicators,
                [indicator_](const engine::Ref<TargetIndicator>& r) { return !r.IsAlive() || r.Get() == indicator_; });
  // A second return still hides and delists the line but stops here. Stacking it twice would let
  // two later calls share one line.
  if (indicator_->_inPool) return;
  indicator_->_inPool = true;
  _targetIndicatorStack.emplace_back(indicator_);
}

// Gathers first and aborts afterwards: Abort leads to ReturnSkillIndicator, which erases from the
// very list the first loop walks.
void IndicatorFactory::OnRemoveIndicator(int32_t pawnId) {
  _scratchSkill.clear();
  for (const auto& r : _liveSkillIndicators) {
    SkillIndicator* i = r.Get();
    if (i && i->CachedGameObject()->activeSelf() && i->bindingIndex() == pawnId) _scratchSkill.push_back(r);
  }
  for (const auto& r : _scratchSkill)
    if (SkillIndicator* i = r.Get()) i->Abort();
  _scratchSkill.clear();
}

// Warnings and lines are both gathered before any of them is ended, so the set is fixed at the
// moment of the event. The references are tested again in the second pass, since ending one object
// could destroy another.
void IndicatorFactory::OnClearIndicator() {
  _scratchSkill.clear();
  for (const auto& r : _liveSkillIndicators) {
    SkillIndicator* i = r.Get();
    if (i && i->CachedGameObject()->activeSelf()) _scratchSkill.push_back(r);
  }
  _scratchLines.clear();
  for (const auto& r : _liveTargetIndicators) {
    TargetIndicator* l = r.Get();
    if (l && l->CachedGameObject()->activeSelf()) _scratchLines.push_back(r);
  }
  for (const auto& r : _scratchSkill)
    if (SkillIndicator* i = r.Get()) i->Abort();
  for (const auto& r : _scratchLines)
    if (TargetIndicator* l = r.Get()) l->Return();
  _scratchSkill.clear();
  _scratchLines.clear();
}

// An entry destroyed without being returned stays listed until the next rent or return sweeps it
// out, so the count tests each entry instead of taking the list's size.
size_t IndicatorFactory::LiveSkillIndicatorCount() const {
  return static_cast<size_t>(std::count_if(_liveSkillIndicators.begin(), _liveSkillIndicators.end(),
                                           [](const auto& r) { return r.IsAlive(); }));
}

size_t IndicatorFactory::LiveTargetIndicatorCount() const {
  return static_cast<size_t>(std::count_if(_liveTargetIndicators.begin(), _liveTargetIndicators.end(),
                                           [](const auto& r) { return r.IsAlive(); }));
}

// A key that has no stack yet counts as zero, and destroyed entries still on a stack are left out.
size_t IndicatorFactory::PooledSkillIndicatorCount(const std::string& key) const {
  auto it = _skillIndicatorStackDic.find(key);
  if (it == _skillIndicatorStackDic.end()) return 0;
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return r.IsAlive(); }));
}

}  // namespace VORN
