/*
 * Raises typed events to subscribers through the triggers on a child object, where event types are
 * served by group. A raise refills a record held by the manager and publishes it under its type;
 * many also read or change the game model through the two service slots. Buff adds and pawn
 * appearances wait in two hold queues while their flag is down, and one routine per queue releases
 * them in order once it is up. Common timers run one countdown per key. Whether the model changes
 * before or after the publish decides what subscribers can read, so that order has to be kept.
 */
#include "shell/EventManager.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "shell/PawnStatusRoute.h"
#include "framework/detail/Trim.h"
#include "runtime/Format.h"

namespace VORN {

namespace {

std::shared_ptr<EventServices>& ServicesSlot() {
  static std::shared_ptr<EventServices> slot;
  return slot;
}

// Compared with the plain number PawnTypeValue returns, so they have to agree with what that
// service reports.
constexpr int32_t kPawnTypeMonster = 1;
constexpr int32_t kPawnTypeNpc = 3;
constexpr int32_t kPawnTypeMate = 7;

}  // namespace

// The records exist from construction on, while the triggers need the game object and so wait for
// Awake.
EventManager::EventManager() {
  CreateRecords();
}

EventManager::~EventManager() = default;

EventManager* EventManager::inst() { return engine::RememberedCast<EventManager>(BaseEventManagerParent::inst()); }

void EventManager::SetServices(std::shared_ptr<EventServices> services) { ServicesSlot() = std::move(services); }

// Gives the registered services or the neutral ones, so a raise calls through it without a null
// test. The reference holds only until the next SetServices, which may free the object behind it.
EventServices& EventManager::Services() {
  static EventServices neutral;
  auto& slot = ServicesSlot();
  return slot ? *slot : neutral;
}

namespace {
std::shared_ptr<EventPawnServices>& PawnServicesSlot() {
  static std::shared_ptr<EventPawnServices> slot;
  return slot;
}
}  // namespace

void EventManager::SetPawnServices(std::shared_ptr<EventPawnServices> services) {
  PawnServicesSlot() = std::move(services);
}

// Pawn queries have a slot of their own, so either set of services can be registered or dropped
// without touching the other.
EventPawnServices& EventManager::PawnServices() {
  static EventPawnServices neutral;
  auto& slot = PawnServicesSlot();
  return slot ? *slot : neutral;
}

void EventManager::Awake() {
  BaseEventManagerParent::Awake();
  // The triggers get a child object to themselves; as a child it is destroyed together with the
  // manager's object.
  engine::GameObject* observer = engine::GameObject::Create("Observer");
  observer->transform()->SetParent(gameObject()->transform(), false);
  CreateTriggers(observer);
}

void EventManager::OnDestroy() {
  BaseEventManagerParent::OnDestroy();
  ForgetTriggers();
}

// The lookup goes by group, so one trigger may serve several event types.
ObservableEventTrigger* EventManager::GetEventTrigger(eEventType eventType) {
  return GroupTrigger(GroupIndexOf(static_cast<int32_t>(eventType)));
}

rx::Observable<EventManager::Record> EventManager::OnEventAsObservable(eEventType eventType) {
  ObservableEventTrigger* trigger = GetEventTrigger(eventType);
  if (!trigger) return {};
  rx::Observable<Record> source = trigger->OnEventAsObservable(static_cast<int32_t>(eventType));
  // The type's check in the stage's own call, not a predicate's.
  return rx::Observable<Record>([source, eventType](rx::Observer<Record> o) {
    // Passes a record on only when it is of the type asked for, as the source may carry others of
    // its group. Completion goes through unfiltered.
    return source.Subscribe(rx::Observer<Record>{[o, eventType](const Record& r) {
                                                   if (IsOfType(r, eventType)) o.Next(r);
                                                 },
                                                 [o] { o.Completed(); }});
  });
}

// ---- generic raises

void EventManager::OnCallEvent(eEventType eventType) {
  // The same record is written again by the next raise of this kind. A subscriber that needs the
  // values later has to copy them, not keep the record.
  _eventBase->_eventType = eventType;
  Publish(eventType, _eventBase);
}

void EventManager::OnCallEvent(eEventType eventType, std::shared_ptr<std::vector<engine::Any>> args) {
  _argEvent->_eventType = eventType;
  // The list is shared, not copied: the record holds on to it until the next raise with arguments
  // replaces it.
  _argEvent->args = std::move(args);
  Publish(eventType, _argEvent);
}

void EventManager::OnIntArgEvent(eEventType eventType, int32_t intArg) {
  _intArgEvent->_eventType = eventType;
  _intArgEvent->_intArg = intArg;
  Publish(eventType, _intArgEvent);
}

void EventManager::OnLongArgEvent(eEventType eventType, int64_t longArg) {
  _longArgEvent->_eventType = eventType;
  _longArgEvent->_longArg = longArg;
  Publish(eventType, _longArgEvent);
}

// ---- hold-back

size_t EventManager::HeldBackCount() const { return _appearQueue.live + _buffQueue.live; }

// Puts a call at the back of its queue and sees to it that a wait is running. With a key, an older
// entry of the same kind and key is cancelled first: two appearances of pawn 12 leave one live
// entry, at the later one's place. Without a key nothing is replaced, so every buff add is kept.
void EventManager::Hold(HoldQueue& queue, HoldKind kind, std::optional<int64_t> key, std::function<void()> release,
                        const char* what) {
  if (key) CancelHeld(queue, kind, *key);  // the newer appearance of the pawn wins
  Held held;
  held.kind = kind;
  // Stored apart from the key because an unkeyed entry also has key 0; without it, a keyed hold
  // for 0 could cancel an entry that has no key.
  held.keyed = key.has_value();
  held.key = key.value_or(0);
  held.release = std::move(release);
  queue.items.push_back(std::move(held));
  ++queue.live;
  // The level doubles whenever it is reached: starting from 100, a growing queue would log at 100,
  // 200 and 400, not at each event. Release puts it back once the queue is empty.
  if (queue.live >= queue.warnAt) {
    engine::Log::Warning(runtime::Format("EventManager: {0} held-back {1} events waiting", {queue.live, what}));
    queue.warnAt *= 2;
  }
  AwaitRelease(queue);
}

// Starts a wait unless one is running or nothing is held. The queue is recognised by its address,
// and anything but _appearQueue is treated as the buff queue, so a third queue would need its own
// case here.
void EventManager::AwaitRelease(HoldQueue& queue) {
  if (queue.waiter.IsRunning() || queue.items.empty()) return;
  const bool appear = &queue == &_appearQueue;
  // The wait that ends is forgotten first: a release that holds again needs a new one.
  auto release = [this, &queue, appear] {
    queue.waiter = {};
    Release(queue, appear ? _isAppearEventObservable : _isBuffItemEventObservable);
    // Entries are left over when a release has turned the flag off midway; this starts the wait
    // for its next rise.
    AwaitRelease(queue);
  };
  const engine::RoutineHandle waiter = StartRoutine(appear ? WaitAppearEventForObservable(std::move(release))
                                                           : WaitBuffItemEventForObservable(std::move(release)));
  // A wait whose flag was up has released already, and may have left its own successor.
  if (waiter.IsRunning() && !queue.waiter.IsRunning()) queue.waiter = waiter;
}

// Marks entries and leaves them in place for Release to skip. The live count falls at once, so
// HeldBackCount and the warning count only calls that will still run, and clearing the function
// frees what it had captured.
void EventManager::CancelHeld(HoldQueue& queue, HoldKind kind, int64_t key) {
  for (Held& h : queue.items) {
    if (!h.cancelled && h.keyed && h.kind == kind && h.key == key) {
      h.cancelled = true;
      h.release = nullptr;
      --queue.live;
    }
  }
}

// The flag comes by reference and is read anew before each entry: with three held and the first
// one turning it off, two stay queued.
void EventManager::Release(HoldQueue& queue, const bool& flag) {
  // A release may raise and hold again, or turn the flag off: take one at a time.
  while (flag && !queue.items.empty()) {
    // Moved out, popped and taken off the count before it runs, because the call may add to or
    // cancel in this same queue.
    Held h = std::move(queue.items.front());
    queue.items.pop_front();
    if (h.cancelled) continue;
    --queue.live;
    if (h.release) h.release();
  }
  if (queue.items.empty()) queue.warnAt = kHeldBackWarnLimit;
}

// Calls back inside the start when the flag is already up. Otherwise it looks once a frame, so a
// flag raised and lowered again between two looks goes unnoticed.
engine::Routine EventManager::WaitAppearEventForObservable(std::function<void()> callback) {
  while (!_isAppearEventObservable) co_await engine::NextFrame{};
  if (callback) callback();
}

engine::Routine EventManager::WaitBuffItemEventForObservable(std::function<void()> callback) {
  while (!_isBuffItemEventObservable) co_await engine::NextFrame{};
  if (callback) callback();
}

// Completion takes its place behind the held buffs: with two adds waiting it runs third. It runs
// at once only when the flag is up and nothing live is waiting.
void EventManager::WaitBuffItemLoadComplete(std::function<void()> callback) {
  if (_isBuffItemEventObservable && _buffQueue.live == 0) {
    if (callback) callback();
    return;
  }
  Hold(_buffQueue, HoldKind::None, std::nullopt, std::move(callback), "buff");
}

// The appearances of pawns, pets and gadgets and the buff updates are held
// back by their generated raises (events.json, "hold"): a pawn's newer
// appearance or its disappearance drops the one held, and a pawn's buff
// updates are keyed apart from the adds, one pending update being enough.

// ---- buffs

void EventManager::OnBuffAddEvent(int32_t pawnId, sBuffData buffData, bool isShowFloating,
                                  int32_t castPawnId) {
  if (_isBuffItemEventObservable) {
    BuffAddEvent(pawnId, std::move(buffData), isShowFloating, castPawnId);
    return;
  }
  // The held-back call keeps its own copy: the caller may change its record.
  Hold(_buffQueue, HoldKind::None, std::nullopt,
       [this, pawnId, buffData = std::move(buffData), isShowFloating, castPawnId] {
         BuffAddEvent(pawnId, buffData, isShowFloating, castPawnId);
       },
       "buff");
}

// Reached only with the flag up or from a release, so the update that follows each add is raised
// directly and does not pass through the hold again.
void EventManager::BuffAddEvent(int32_t pawnId, sBuffData buffData, bool isShowFloating,
                                int32_t castPawnId) {
  Raise(_buffAddEvent, eEventType::BUFF_ADD, [&](auto& r) {
    r.pawnId = pawnId;
    r.buffData = std::move(buffData);
    r.isShowFloating = isShowFloating;
    r.castPawnId = castPawnId;
  });
  BuffUpdateEvent(pawnId);
}

// The delete itself is published at once, even while buff adds are held; only the update after it
// goes through the hold.
void EventManager::OnBuffDeleteEvent(int32_t pawnId, int32_t buffId, eNetAbilityType abilityType, float value,
                                     int64_t skillIdx) {
  Raise(_buffDeletehEvent, eEventType::BUFF_DELETE, [&](auto& r) {
    r._pawnId = pawnId;
    r._buffId = buffId;
    r._abilityType = abilityType;
    r._value = value;
    r._skillTableIdx = skillIdx;
  });
  OnBuffUpdateEvent(pawnId);
}

// ---- timers

void EventManager::OnCommonTimerEvent(const std::string& timerKey, float initSec) {
  auto found = timerEventDataTable.find(timerKey);
  if (found != timerEventDataTable.end()) {
    cCommonTimerEvent& r = *found->second;
    // Decides between leaving a timer alone and setting it up again. A 10 s timer that has taken
    // one step is below 10, so the call is ignored along with its new length. One that was started
    // but has not stepped still stands at 10 and is restarted with the new length.
    if (r._remainingSec < r._initSec) return;  // counting, at least one step taken
    if (r._initSec != initSec) r._initSec = initSec;
    r.ResetData();
  } else {
    auto r = std::make_shared<cCommonTimerEvent>();
    r->_timerKey = timerKey;
    r->_eventType = eEventType::COMMON_TIMER;
    r->_initSec = initSec;
    r->_remainingSec = initSec;
    r->_isFinished = false;
    timerEventDataTable.emplace(timerKey, std::move(r));
  }
  auto running = _timerRoutines.find(timerKey);
  if (running != _timerRoutines.end()) {
    // A countdown still waiting for its first step has to be stopped; two routines lowering the
    // same record would make the time run twice as fast.
    if (running->second) StopRoutine(running->second);
    _timerRoutines.erase(running);
  }
  engine::RoutineHandle handle = StartRoutine(CountDown(timerKey));
  // A countdown of 0 s or less has already ended inside the start.
  if (handle.IsRunning()) _timerRoutines[timerKey] = handle;
}

// The key is taken by value because the routine outlives the caller's string.
engine::Routine EventManager::CountDown(std::string timerKey) {
  std::shared_ptr<cCommonTimerEvent> r = timerEventDataTable[timerKey];
  while (r->_remainingSec > 0.0f) {
    co_await engine::WaitForSecondsRealtime{WAIT_FOR_MS_50_REALTIME};
    // Takes off the nominal step, not the time measured, so late frames make the countdown last
    // longer than its stated length.
    r->_remainingSec = r->_remainingSec - WAIT_FOR_MS_50_REALTIME;
    // The last step publishes a remainder of 0 or less, and the closing publish follows with
    // exactly 0, so a subscriber that tests only the remainder sees the end twice; _isFinished
    // marks the closing one.
    Publish(eEventType::COMMON_TIMER, r);
  }
  r->_remainingSec = 0.0f;
  r->_isFinished = true;
  Publish(eEventType::COMMON_TIMER, r);
  // Comes after the closing publish, because subscribers are given this same record and have to
  // see it finished.
  r->ResetData();
  // Finds nothing for a countdown of 0 s, which ends before its handle has been stored.
  _timerRoutines.erase(timerKey);
}

// ---- kinds with their own steps

namespace {
// What both status raises write: a previous HP of 0 is the HP itself.
void SetStatus(cPawnUpdateStatusEvent& r, int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax,
               int32_t preHp, int32_t preSp) {
  r._eventType = eEventType::PAWN_UPDATE_STATUS;
  r._pawnId = pawnId;
  r._hp = hp;
  r._hpMax = hpMax;
  r._sp = sp;
  r._spMax = spMax;
  // With an HP of 800 and a previous HP of 0, the record says 800 for both, so no change shows.
  // The previous SP has no such rule: a 0 stays 0.
  r._preHp = preHp == 0 ? hp : preHp;
  r._preSp = preSp;
}
}  // namespace

void EventManager::OnPawnUpdateStatusEvent(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax,
                                           int32_t preHp, int32_t preSp) {
  SetStatus(*_pawnUpdateStatusEvent, pawnId, hp, hpMax, sp, spMax, preHp, preSp);
  PawnStatusRoute::Name(pawnId);
  Publish(eEventType::PAWN_UPDATE_STATUS, _pawnUpdateStatusEvent);
}

void EventManager::OnPawnUpdateStatusEvent(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax,
                                           int32_t reinforce, int32_t reinfroceMax, int32_t preHp, int32_t preSp,
                                           int32_t preReinforce) {
  auto& r = *_pawnUpdateStatusEvent;
  SetStatus(r, pawnId, hp, hpMax, sp, spMax, preHp, preSp);
  r._reinforce = reinforce;
  r._reinforceMax = reinfroceMax;
  // Follows the HP rule: a reinforce of 50 with a previous value of 0 is recorded as 50 before and
  // after.
  r._preReinforce = preReinforce == 0 ? reinforce : preReinforce;
  PawnStatusRoute::Name(pawnId);
  Publish(eEventType::PAWN_UPDATE_STATUS, _pawnUpdateStatusEvent);
}

void EventManager::OnItemRefine(const std::shared_ptr<cItemData>& itemData, bool isLastCall) {
  // The collection is brought up to date before subscribers hear of the refinement. A null item
  // skips this step but is still published.
  if (itemData) Services().ModifyRegistItemCollection(itemData);
  Raise(_itemRefineEvent, eEventType::ITEM_REFINE, [&](auto& r) {
    r.isLastCall = isLastCall;
    r.itemData = itemData;
  });
}

void EventManager::OnNonInvenItemRefresh(const std::shared_ptr<INonItem>& /*nonItem*/, INonItem_eItemType /*type*/) {
  // Only the kind changes: subscribers see the item of the last ITEM_REFRESH.
  Raise(_itemRefreshEvent, eEventType::NONINVEN_ARENATICKET, [&](auto& r) {
    r._type = cItemRefresh::eType::Modify;
  });
}

void EventManager::OnFloatingCharacterInfo(const engine::Ref<CharacterPawn>& pawn, bool isPrintModify) {
  // A pawn that is already gone raises nothing, so the pawn services are not asked for the table
  // index of a dead reference.
  if (!pawn.IsAlive()) return;
  Raise(_floatingCharacterInfo, eEventType::FLOATING_CHARACTER_INFO, [&](auto& r) {
    r._pawn = pawn;
    r._tableIndex = PawnServices().PawnTableIndex(pawn);
    r._isPrintModify = isPrintModify;
  });
}

void EventManager::OnChangeFamilyNameEvent(uint64_t familyUid, const std::string& prevName,
                                           const std::string& changeName) {
  Raise(_familyChangeNameEvent, eEventType::USER_FAMILY_CHANGE_NAME, [&](auto& r) {
    r._familyUid = familyUid;
    // Both names are stored without surrounding blanks, so " Rook " is published as "Rook". The
    // record keeps strings of its own, independent of the caller's.
    r._prevName = std::string(Arvelin::detail::Trim(prevName));
    r._changeName = std::string(Arvelin::detail::Trim(changeName));
  });
}

// ---- guild

namespace {
// A template, so that records of different types can share it; they need only have these four
// fields.
template <class R>
void SetMark(R& r, const EventServices::GuildMark& mark) {
  r._markIconIdx = mark.iconIdx;
  r._markBGIdx = mark.bgIdx;
  r._markIconColorIdx = mark.iconColorIdx;
  r._markBGColorIdx = mark.bgColorIdx;
}
}  // namespace

void EventManager::OnCreateGuildEvent(uint64_t guildUid, const std::string& guildName, int64_t guildMarkIdx) {
  Raise(_guildCreateEvent, eEventType::USER_GUILD_CREATE, [&](auto& r) {
    r.guildUid = guildUid;
    r.guildName = guildName;
    r.markIdx = guildMarkIdx;
    // Done while the record is being filled, before the publish, so a subscriber to the new
    // guild's event already finds it in the model.
    Services().SetHeroGuildData(guildUid, guildName, guildMarkIdx);
  });
}

void EventManager::OnChangeGuildMarkEvent(int32_t guildMarkIdx) {
  EventServices& s = Services();
  // The index is set first and the mark read back after it, so the record carries the icon,
  // background and colours of the new mark, not of the old one.
  s.SetupGuildMarkIdx(guildMarkIdx);
  const EventServices::GuildMark mark = s.GuildMarkData();
  Raise(_guildChangeMarkEvent, eEventType::USER_GUILD_MARK_CHANGE, [&](auto& r) {
    r._guildUid = s.GuildUid();
    SetMark(r, mark);
  });
}

// The model takes the change before the subscribers hear it.
void EventManager::OnChangeGuildNameEvent(const std::string& guildName) {
  EventServices& s = Services();
  const uint64_t guildUid = s.GuildUid();
  s.SetGuildName(guildName);
  Raise(_guildChangeNameEvent, eEventType::USER_GUILD_NAME_CHANGE, [&](auto& r) {
    r._guildUid = guildUid;
    r._changeName = guildName;
  });
}

void EventManager::OnChangeGuildPositionEvent(eNetGuildMemberPosition positionType) {
  // Set ahead of the raise, so a subscriber that checks the member's rights sees the new position.
  Services().SetGuildPosition(positionType);
  Raise(_guildChangePositionEvent, eEventType::USER_GUILD_POSITION_CHANGE, [&](auto& r) {
    r._familyUid = Services().FamilyUid();
    r._changePosition = positionType;
  });
}

void EventManager::OnChangeGuildJoinTypeEvent(eNetGuildJoinType joinType) {
  Raise(_guildChangeJoinTypeEvent, eEventType::USER_GUILD_JOINTYPE_CHANGE, [&](auto& r) {
    r._changeJoinType = joinType;
    Services().SetGuildJoinType(joinType);
  });
}

void EventManager::OnGuildJoinResEvent(const std::shared_ptr<NetPacket::sNetGuildJoinRecvInfoT>& guildData) {
  EventServices& s = Services();
  // The packet is unpacked once, and the record and the model are then filled from the same three
  // values, so the two cannot disagree.
  const EventServices::GuildJoin join = s.ReadGuildJoin(guildData);
  Raise(_guildJoinResEvent, eEventType::USER_GUILD_JOIN_RES, [&](auto& r) {
    r._guildUid = join.uid;
    r._guildName = join.name;
    r._guildMarkIdx = join.mark;
    s.SetGuildUid(join.uid);
    s.SetGuildName(join.name);
    s.SetupGuildMarkIdx(join.mark);
  });
}

void EventManager::OnGuildLeave() {
  // The reverse of joining: the event goes out first, while subscribers can still read the guild
  // being left, and only then is the model cleared.
  Raise(_guildLeaveEvent, eEventType::USER_GUILD_LEAVE);
  Services().ClearGuildData();
}

void EventManager::OnGuildDeport() {
  EventServices& s = Services();
  // As with leaving, the guild data has to last until the event has been published.
  Raise(_guildDeportEvent, eEventType::USER_GUILD_DEPORT, [&](auto& r) {
    r._familyUid = s.FamilyUid();
  });
  s.ClearGuildData();
}

void EventManager::OnGuildLevelUpEvent(const std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildLevelT>& levelData) {
  EventServices& s = Services();
  const auto read = s.ReadGuildLevel(levelData);
  // Read by position: the level comes first, the experience second.
  const auto level = std::get<0>(read);
  const auto exp = std::get<1>(read);
  Raise(_guildLevelUpEvent, eEventType::USER_GUILD_LEVELUP, [&](auto& r) {
    r._level = level;
    r._exp = exp;
    s.GuildLevelUp(level, exp);
  });
}

void EventManager::OnGuildMemberJoinEvent(const std::string& familyName) {
  EventServices& s = Services();
  // The caller passes only the new member's name; the guild's name and mark are taken from the
  // model.
  const EventServices::GuildMark mark = s.GuildMarkData();
  Raise(_guildMemberJoinEvent, eEventType::USER_GUILD_MEMBER_JOIN, [&](auto& r) {
    r._familyName = familyName;
    r._guildName = s.GuildName();
    SetMark(r, mark);
  });
}

void EventManager::OnGuildDungeonOpenEvent(int64_t dungeonIdx, int64_t closeUnixTime, eNetMapDifficulty dungeonMode) {
  Raise(_guildDungeonOpenEvent, eEventType::USER_GUILD_DUNGEON_OPEN, [&](auto& r) {
    r._instanceDungeonIdx = dungeonIdx;
    // The closing time and the difficulty go to the model only. The record carries just the
    // dungeon index, so a subscriber has to look the rest up.
    Services().SetupGuildDungeon(dungeonIdx, dungeonMode, closeUnixTime);
  });
}

void EventManager::OnGuildCraftItemRegisterEvent(
    int64_t craftSlotIdx, int64_t craftIdx,
    const std::shared_ptr<std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>>& resources) {
  Raise(_guildCraftItemRegisterEvent, eEventType::USER_GUILD_CRAFTITEM_REGISTER, [&](auto& r) {
    r.craftSlotIdx = craftSlotIdx;
    r.craftIdx = craftIdx;
    Services().SetupGuildCraft(craftSlotIdx, craftIdx, resources);
  });
}

void EventManager::OnGuildCraftMaterialRegisterEvent(int64_t craftSlotIdx, int32_t guildPoint, int32_t materialSlotIdx,
                                                     int32_t registerCnt) {
  EventServices& s = Services();
  Raise(_guildCraftMaterialRegisterEvent, eEventType::USER_GUILD_CRAFTMATERIAL_REGISTER, [&](auto& r) {
    r.craftSlotIdx = craftSlotIdx;
    // The points and the material count reach the model before the publish. The record names only
    // the slot, so a view that redraws on this event reads the new counts from there.
    s.OpenMsg("MSG_GUILD_CRAFT_GAIN_POINT_COMPLETE");
    s.SetGuildTodayCraftPoint(guildPoint);
    s.SetGuildCraftMaterialCount(craftSlotIdx, materialSlotIdx, registerCnt);
  });
}

void EventManager::OnGuildCraftMaterialsAllRegisterEvent(int32_t craftSlotIdx) {
  EventServices& s = Services();
  Raise(_guildCraftAllMaterialsRegisterEvent, eEventType::USER_GUILD_CRAFTALLITEM_FINISH_REGISTER, [&](auto& r) {
    r.craftSlotIdx = craftSlotIdx;
    s.SetGuildCompleteRegisterCraft();
    s.ShowGuildMenuAlarm();
  });
}

void EventManager::OnGuildCraftItemGainEvent(int64_t craftSlotIdx) {
  Raise(_guildCraftItemGainEvent, eEventType::USER_GUILD_CRAFTITEM_GAIN, [&](auto& r) {
    r.craftSlotIdx = craftSlotIdx;
    // The slot is emptied before the publish, so subscribers find it already reset and cannot read
    // from it what was gained.
    Services().ResetGuildCraft(craftSlotIdx);
  });
}

// ---- quests, gadgets, input, collections, trigger system

void EventManager::OnSetQuestStateEvent(int64_t questIndex, cQuestData_E_QUEST_STATE state, eQuestType questType) {
  Raise(_questStateEvent, eEventType::QUEST_SET_STATE, [&](auto& r) {
    r.questIndex = questIndex;
    r.state = state;
    r.questType = questType;
    // Worked out for the moment of the raise: quest 31 gives true while 31 is selected. A later
    // change of selection does not alter it.
    r.isCurSelectedQuestIndex = questIndex == Services().CurSelectedQuestIndex();
  });
}

void EventManager::OnGadgetInteractionStartEvent(int32_t pawnId, eGadgetGatherType gatherType, int32_t controlTime) {
  // The text is handed over as a callable, so building it is left to the log.
  MyDebug::Log([&] {
    return runtime::Format("OnGadgetInteractionStartEvent : {0}, {1}",
                           {pawnId, static_cast<int32_t>(gatherType)});
  }, "#FF00FFFF");
  Raise(_gadgetInteractionEvent, eEventType::GADGET_INTERACTION_START, [&](auto& r) {
    r._pawnId = pawnId;
    r._gatherType = gatherType;
    r.controlTime = controlTime;
  });
}

void EventManager::OnInputCameraMoveEvent(engine::Vector2 dir) {
  Raise(_inputDirectionMove, eEventType::INPUT_CAMERA_MOVE, [&](auto& r) {
    r._dir = dir;
    MyDebug::Log([&] { return runtime::Format("!!! OnInputCameraMoveEvent : ({0:F2}, {1:F2})", {dir.x, dir.y}); },
                 "#FF00FFFF");
  });
}

void EventManager::OnRegisterCollectionItem(int64_t basicCollectionIdx,
                                            const std::shared_ptr<tbl::cItemCollectionTable_Record>& record,
                                            int64_t registItemIdx) {
  const auto keys = Services().ItemCollectionKeys(record);
  // The keys are read by position: the collection index first, then the sub key. The caller's
  // basicCollectionIdx is published beside them as a separate value.
  const auto collectionIdx = std::get<0>(keys);
  const auto subKey = std::get<1>(keys);
  Raise(_collectionRegisterItemEvent, eEventType::COLLECTION_REGISTER_ITEM, [&](auto& r) {
    r.basicCollectionIdx = basicCollectionIdx;
    r.registItemIdx = registItemIdx;
    r.itemCollectionIdx = collectionIdx;
    r.itemSubKey = subKey;
  });
}

void EventManager::OnRegisterCollectionMonsterItem(int64_t basicRecordIdx) {
  EventServices& s = Services();
  Raise(_collectionRegisterMonsterItem, eEventType::COLLECTION_REGISTER_MONSTER_ITEM, [&](auto& r) {
    r.basicCollectionIdx = basicRecordIdx;
    s.OpenRewardToast(s.GetLocalizeString("MSG_MONSTER_COLLECTION_REGISTER_SUCCESS"));
    // Looked up during the raise, so it reflects the model as it stands when this is called.
    r.IsExistRegistMonster = s.HasRegistMonsterItem(basicRecordIdx);
  });
}

void EventManager::OnAllRegisterCollectionMonsterItem(const std::shared_ptr<std::vector<int64_t>>& monsterCollectionIdxs) {
  EventServices& s = Services();
  Raise(_collectionAllRegisterMonsterItem, eEventType::COLLECTION_ALL_REGISTER_MONSTER_ITEM, [&](auto& r) {
    // The list stays shared with the caller, so changing it afterwards also changes what the
    // record shows.
    r.monsterCollectionIdxs = monsterCollectionIdxs;
    _collectionRegisterMonsterItem->IsExistRegistMonster = false;
    s.OpenRewardToast(s.GetLocalizeString("MSG_MONSTER_COLLECTION_REGISTER_SUCCESS"));
  });
}

void EventManager::OnTSEventNPCTalkEndEvent(int64_t npcIndex) {
  MyDebug::Log([&] { return runtime::Format("OnTSEventNPCTalkEndEvent : npcIndex = {0}", {npcIndex}); },
               "#FF00FFFF");
  Raise(_tsEventNPCEvent, eEventType::TS_EVENT_NPC_TALK_END, [&](auto& r) {
    r.tableIndex = npcIndex;
  });
}

void EventManager::OnTSEventPawnInterationEvent(const engine::Ref<CharacterPawn>& pawn) {
  EventPawnServices& s = PawnServices();
  const int32_t type = s.PawnTypeValue(pawn);
  // Monsters and mates share one event, NPCs go on to their own, and any other type raises
  // nothing: 7 takes this branch, 3 the one below, and 5 neither.
  if (type == kPawnTypeMonster || type == kPawnTypeMate) {
    // Done before the event goes out, and for this branch only; the NPC path leaves the pawn's
    // setting as it is.
    s.SetPawnInteraction(pawn, false);
    Raise(_tsEventMonsterEvent, eEventType::TS_EVENT_MONSTER_INTERATION, [&](auto& r) {
      r.tableIndex = s.PawnTableIndex(pawn);
    });
  } else if (type == kPawnTypeNpc) {
    OnTSEventNpcInterationEvent(s.PawnTableIndex(pawn));
  }
}

void EventManager::OnTSEventPawnTalkEndEvent(const engine::Ref<CharacterPawn>& pawn) {
  EventPawnServices& s = PawnServices();
  const int32_t type = s.PawnTypeValue(pawn);
  if (type == kPawnTypeMonster || type == kPawnTypeMate) {
    // Uses the same record as the interaction event above, so subscribers tell the two apart by
    // event type and not by record.
    Raise(_tsEventMonsterEvent, eEventType::TS_EVENT_MONSTER_TALK_END, [&](auto& r) {
      r.tableIndex = s.PawnTableIndex(pawn);
    });
  } else if (type == kPawnTypeNpc) {
    OnTSEventNPCTalkEndEvent(s.PawnTableIndex(pawn));
  }
}

}  // namespace VORN
