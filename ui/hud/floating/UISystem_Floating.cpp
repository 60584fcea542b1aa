/*
 * Turns game events into pooled texts over pawns: name plates, damage and heal numbers, and buff
 * texts. Start subscribes to the event bus, and each handler rents an entry, points it at its
 * target and files it under the pawn id, until a Return method puts it back into the pool of its
 * kind. An entry's holder field says where it is filed, and that must agree with the pools,
 * per-pawn queues and dictionaries, because the return paths act on it. Plates take further events
 * through one list of listeners or through the pawn-to-plate dictionary, so the layer subscribes
 * once for all of them. Awake must have loaded the templates before anything can be rented, and
 * OnDestroy ends the subscriptions before it empties the containers.
 */
#include "ui/hud/floating/UISystem_Floating.h"

#include <algorithm>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PawnKinds.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/WindowOpenRoutes.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/HudLayout.h"

namespace VORN {

VORN_REGISTER_TYPE(UISystem_Floating)
VORN_OPEN_SHAPE(UISystem_Floating, Args<>)

namespace {

using Holder = UIEntry_FloatingInfo::Holder;

// The one place the current layer is kept. Awake writes it and OnDestroy clears it, so Instance
// gives null before the first and after the second.
UISystem_Floating*& TheLayer() {
  static UISystem_Floating* layer = nullptr;
  return layer;
}

// One cap shared by the four kinds of entry, though each kind is measured against it with its own
// count of made entries. With a cap of 50 there may be 50 plates and 50 damage numbers at once.
int32_t& Cap() {
  static int32_t cap = UISystem_Floating::kDefaultPoolCap;
  return cap;
}

// Adds in 64 bits and clamps, since signed overflow in 32 bits is undefined. 2147483000 + 1000
// gives 2147484000, which is above the maximum, so the result is 2147483647.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// The callback runs inside the dictionary's own iteration, so it must not add or remove keys
// there. Callers that need to do so first collect the values or ids into a vector and work from
// that.
template <class D, class F>
void EachOf(D& dictionary, F&& f) {
  for (auto&& e : dictionary) f(e.key, e.value);
}

// Gives null when the asset is absent or is not a GameObject. Rent copes with that by showing
// nothing and counting the request as dropped.
engine::GameObject* LoadBase(std::string_view key) {
  return dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
}

}  // namespace

// ---- The intrusive FIFO.

void FloatingEntryList::PushBack(UIEntry_FloatingInfo* entry) {
  // The entry must be in no list at this point. It carries a single pair of links, which are
  // overwritten here, so pushing one that is still queued would break the list it came from.
  entry->prevLink = tail;
  entry->nextLink = nullptr;
  if (tail) {
    tail->nextLink = entry;
  } else {
    head = entry;
  }
  tail = entry;
  ++count;
}

// Gives null on an empty list, which Rent takes as the sign to make a new entry.
UIEntry_FloatingInfo* FloatingEntryList::PopFront() {
  UIEntry_FloatingInfo* entry = head;
  if (entry) Remove(entry);
  return entry;
}

// Unlinks in constant time from any position. The entry must belong to this very list: one with
// null links taken from elsewhere would set both head and tail to null and lose the entries in
// between. Removing A from A, B, C makes B the head and clears its back link.
void FloatingEntryList::Remove(UIEntry_FloatingInfo* entry) {
  if (entry->prevLink) {
    entry->prevLink->nextLink = entry->nextLink;
  } else {
    head = entry->nextLink;
  }
  if (entry->nextLink) {
    entry->nextLink->prevLink = entry->prevLink;
  } else {
    tail = entry->prevLink;
  }
  // Cleared links keep a later walk from running on into the old neighbours.
  entry->prevLink = entry->nextLink = nullptr;
  --count;
}

// Walks the whole list, so it costs time in proportion to its length. CheckOwnership uses it; the
// renting and returning paths rely on the holder field instead.
bool FloatingEntryList::Contains(const UIEntry_FloatingInfo* entry) const {
  for (const UIEntry_FloatingInfo* e = head; e; e = e->nextLink)
    if (e == entry) return true;
  return false;
}

// ---- The layer.

UISystem_Floating* UISystem_Floating::Instance() { return TheLayer(); }

// Values below 1 become 1. Lowering the cap destroys nothing: idle entries are still rented out,
// and only the making of new ones stops.
void UISystem_Floating::SetPoolCap(int32_t cap) { Cap() = std::max(cap, 1); }

int32_t UISystem_Floating::PoolCap() { return Cap(); }

void UISystem_Floating::Awake() {
  UISystem::Awake();
  TheLayer() = this;
  if (engine::Canvas* canvas = Canvas()) {
    // Made shown: the boot's making of the layer is its opening.
    (void)window_routes::NoteOpen(&StaticType());
    canvas->SetEnabled(true);
    canvas->SetSortingOrder(99);
  }
  // Kept for SetupFloating, which is handed this rectangle for each entry that is shown.
  _canvasRectTransform = Rect();
  // Without a DataManager at this moment the pointer stays null for good. IsIndividual and
  // IsConcurrent then both answer false, so damage numbers show one by one while heals and buff
  // texts stay away.
  if (DataManager* dm = DataManager::inst()) _optionData = &dm->OptionData();
  // The name of the entry's type is the asset key, so renaming one of these types also changes
  // which template is looked up.
  _baseCharacterInfo = LoadBase(UIEntry_FloatingCharacterInfo::StaticType().name);
  _baseDamageInfo = LoadBase(UIEntry_FloatingDamageInfo::StaticType().name);
  _baseBuffInfo = LoadBase(UIEntry_FloatingBuffInfo::StaticType().name);
  _baseHealInfo = LoadBase(UIEntry_FloatingHealInfo::StaticType().name);
}

engine::Routine UISystem_Floating::Start() {
  using Damage = std::shared_ptr<cFloatingDamageInfoEvent>;
  // Puts each subscription into _subscriptions as well, which OnDestroy disposes. The handlers
  // capture this, so none may outlive the layer.
  auto add = [this](rx::Disposable d) { _subscriptions.Add(rx::AddTo(std::move(d), this)); };
  add(EventManager::OnEventAsObservable<cFloatingCharacterInfoEvent>(eEventType::FLOATING_CHARACTER_INFO)
          .Subscribe([this](const std::shared_ptr<cFloatingCharacterInfoEvent>& e) {
            if (!e) return;
            // The record's index, and the pawn's own while the bus cannot tell it.
            CharacterPawn* pawn = e->_pawn.Get();
            if (IsInvisible(e->_tableIndex) || (pawn && IsInvisible(pawn->GetTableIndex()))) return;
            AttachCharacterInfo(pawn, false);
          }));
  // Status events reach the one plate of their pawn through the plates' map:
  // a plate each listening would hear every pawn's events.
  add(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([this](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            if (!e) return;
            // Find gives the address of the stored pointer, hence the two tests: one for a missing
            // pawn, one for a null plate. Unlike HandOnByPawn, this path does not ask whether the
            // plate is listening.
            if (UIEntry_FloatingCharacterInfo* const* plate = _characterInfos.Find(e->_pawnId); plate && *plate)
              (*plate)->OnPawnStatus(*e);
          }));
  add(EventManager::OnEventAsObservable<cFloatingDamageInfoEvent>(eEventType::FLOATING_HEAL_INFO)
          .Subscribe([this](const Damage& e) {
            // Heals need the individual option, while damage below does not: OnDamage has a second
            // way of showing numbers, the running total, and picks between the two itself.
            if (e && !IsInvisible(e->_targetTableIndex) && IsIndividual() && !IsSavingMode()) OnHeal(*e);
          }));
  add(EventManager::OnEventAsObservable<cFloatingDamageInfoEvent>(eEventType::FLOATING_DAMAGE_INFO)
          .Subscribe([this](const Damage& e) {
            if (e && !IsInvisible(e->_targetTableIndex) && !IsSavingMode()) OnDamage(*e);
          }));
  add(EventManager::OnEventAsObservable<cFloatingBuffInfoEvent>(eEventType::FLOATING_BUFF_INFO)
          .Subscribe([this](const std::shared_ptr<cFloatingBuffInfoEvent>& e) {
            // The data pointer is tested before isShowFloating is read through it. A buff refused
            // here still reaches the pawn's plate, through the separate subscription made in
            // SubscribePlateEvents.
            if (!e || !e->_data || IsInvisible(e->_targetTableIndex) || !e->_data->isShowFloating || !IsIndividual() ||
                IsSavingMode())
              return;
            // The bus reuses its records: the text keeps its own copy.
            sFloatingBuffEventData data;
            data._pawnId = e->_pawnId;
            data._target = e->_target;
            data._targetTableIndex = e->_targetTableIndex;
            // Copies the data itself and not the pointer, because the text may wait in
            // _floatinBuffDic long after this event has been handled.
            data._data = *e->_data;
            PlayBuffFloating(data);
          }));
  add(EventManager::OnEventAsObservable<cOptionGameSetting>(eEventType::OPTION_GAMESETTING)
          .Subscribe([this](const std::shared_ptr<cOptionGameSetting>& e) {
            if (e) OnGameSetting(static_cast<int32_t>(e->_gameSetting));
          }));
  // Ten times a second is enough to keep the plates in depth order, and with fewer than two of
  // them there is no order to set.
  add(rx::Interval(0.1f).Subscribe([this](int64_t) {
    if (_characterInfos.Count() > 1) SortCharacterInfos();
  }));
  add(EventManager::OnEventAsObservable(eEventType::CLEAR_ALL_FLOATING).Subscribe([this](const EventManager::Record&) {
    AllClearFloating();
  }));
  add(EventManager::OnEventAsObservable<cMonsterDisappearEvent>(eEventType::MONSTER_DISAPPEAR)
          .Subscribe([this](const std::shared_ptr<cMonsterDisappearEvent>& e) {
            if (!e) return;
            // The id is copied first, since returning entries runs further code and the shared
            // record could be refilled before the second call reads it.
            const int32_t pawnId = e->_pawnId;
            ClearDamageFloating(pawnId);
            DropSingleDamage(pawnId);
          }));
  add(EventManager::OnEventAsObservable<cOtherCharacterDisappearEvent>(eEventType::OTHER_CHARACTER_DISAPPEAR)
          .Subscribe([this](const std::shared_ptr<cOtherCharacterDisappearEvent>& e) {
            if (!e) return;
            const int32_t pawnId = e->_pawnId;
            ClearDamageFloating(pawnId);
            DropSingleDamage(pawnId);
          }));
  // A dismissed plate means the pawn is gone or reset: its running total goes too.
  add(EventManager::OnEventAsObservable<cFloatingCharacterInfoDisappearEvent>(
          eEventType::FLOATING_CHARACTER_INFO_DISAPPEAR)
          .Subscribe([this](const std::shared_ptr<cFloatingCharacterInfoDisappearEvent>& e) {
            if (!e) return;
            const int32_t pawnId = e->_pawnId;
            DropSingleDamage(pawnId);
          }));
  SubscribePlateEvents();
  return {};
}

// Calls f for the plates listening when the pass began. Plates may start or stop listening, or
// raise further events, from inside f: the walk goes by index because the vector may grow and
// move, and slots emptied on the way are skipped.
template <class F>
void UISystem_Floating::EachListening(F&& f) {
  struct Turn {
    UISystem_Floating& layer;
    // Runs however the pass ends. Only the outermost pass compacts, since moving plates during a
    // nested one would shift the slots that the outer loop still has to visit.
    ~Turn() {
      if (--layer._handingOn == 0 && layer._listeningHoles * 2 > layer._listening.size()) layer.CompactListening();
    }
  } turn{*this};
  ++_handingOn;
  // Fixed before the loop, so a plate added during the pass waits for the next event.
  const size_t n = _listening.size();
  for (size_t i = 0; i < n; ++i)
    if (UIEntry_FloatingCharacterInfo* plate = _listening[i]) f(*plate);
}

// One subscription serves all listening plates. The type is captured along with the method,
// because it has to be compared again before each plate's turn.
template <class T>
void UISystem_Floating::HandOnToEach(eEventType type, void (UIEntry_FloatingCharacterInfo::*fn)(const T&)) {
  _subscriptions.Add(rx::AddTo(EventManager::SubscribeEvent<T>(type,
                                                               [this, type, fn](const std::shared_ptr<T>& e) {
                                                                 if (!e) return;
                                                                 EachListening([&](UIEntry_FloatingCharacterInfo& p) {
                                                                   // A raise in an earlier plate's turn may have
                                                                   // taken the shared record for another type.
                                                                   if (e->_eventType == type) (p.*fn)(*e);
                                                                 });
                                                               }),
                               this));
}

// For handlers that need no payload. It subscribes to the base event type, so it fits events of
// any record class, and it too checks the type before each plate.
void UISystem_Floating::HandOnToEach(eEventType type, void (UIEntry_FloatingCharacterInfo::*fn)()) {
  _subscriptions.Add(rx::AddTo(EventManager::SubscribeEvent<cEventBase>(
                                   type,
                                   [this, type, fn](const std::shared_ptr<cEventBase>& e) {
                                     EachListening([&](UIEntry_FloatingCharacterInfo& p) {
                                       if (EventManager::IsOfType(e, type)) (p.*fn)();
                                     });
                                   }),
                               this));
}

// For events that concern a single pawn: the id is read through a member pointer and looked up in
// _characterInfos, so the other plates are not called. The cast lets records keep their id in
// different integer types.
template <class T, class Id>
void UISystem_Floating::HandOnByPawn(eEventType type, Id T::*pawnId,
                                     void (UIEntry_FloatingCharacterInfo::*fn)(const T&)) {
  _subscriptions.Add(rx::AddTo(
      EventManager::SubscribeEvent<T>(type,
                                      [this, pawnId, fn](const std::shared_ptr<T>& e) {
                                        if (!e) return;
                                        UIEntry_FloatingCharacterInfo* const* plate =
                                            _characterInfos.Find(static_cast<int32_t>((*e).*pawnId));
                                        // A plate can be registered without listening, so being
                                        // found in the dictionary is not enough.
                                        if (plate && *plate && (*plate)->IsListening()) ((**plate).*fn)(*e);
                                      }),
      this));
}

// Events that name one pawn go through HandOnByPawn, and those that may concern several plates
// through HandOnToEach. A new plate handler belongs here and not in the plate, or each plate would
// add its own subscription.
void UISystem_Floating::SubscribePlateEvents() {
  using Plate = UIEntry_FloatingCharacterInfo;
  HandOnToEach(eEventType::PARTY_JOIN, &Plate::RefreshNameColor);
  HandOnToEach(eEventType::PARTY_LEAVE, &Plate::RefreshNameColor);
  HandOnToEach<cBaronUpdateState>(eEventType::BARON_UPDATE_STATE, &Plate::OnBaronState);
  // Start, end and cancel share one handler, which receives the whole record.
  for (eEventType type : {eEventType::GADGET_INTERACTION_START, eEventType::GADGET_INTERACTION_END,
                          eEventType::GADGET_INTERACTION_CANCEL})
    HandOnByPawn(type, &cGadgetInteractionEvent::_pawnId, &Plate::SetGadgetInteractionEvent);
  HandOnByPawn(eEventType::GADGET_INTERACTION_TIMER, &cGadgetInterationTimerEvent::_pawnId,
               &Plate::SetGadgetInteractionTimerEvent);
  HandOnToEach<cGuildCreateEvent>(eEventType::USER_GUILD_CREATE, &Plate::OnGuildCreate);
  HandOnToEach<cGuildChangeMarkEvent>(eEventType::USER_GUILD_MARK_CHANGE, &Plate::OnGuildMarkChange);
  HandOnToEach<cGuildChangeNameEvent>(eEventType::USER_GUILD_NAME_CHANGE, &Plate::OnGuildRename);
  HandOnToEach<cGuildJoinResEvent>(eEventType::USER_GUILD_JOIN_RES, &Plate::OnGuildJoined);
  HandOnToEach<cGuildDeportEvent>(eEventType::USER_GUILD_DEPORT, &Plate::OnGuildDeport);
  HandOnToEach(eEventType::USER_GUILD_LEAVE, &Plate::OnGuildLeft);
  HandOnToEach<cGuildMemeberJoinEvent>(eEventType::USER_GUILD_MEMBER_JOIN, &Plate::OnGuildMemberJoin);
  HandOnToEach<cGuildMemberLeaveEvent>(eEventType::USER_GUILD_MEMBER_LEAVE, &Plate::OnGuildMemberLeave);
  HandOnToEach(eEventType::GUILD_DIPLOMACY_REFRESH_STATE, &Plate::RecolorGuild);
  HandOnByPawn(eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN, &cGvGUpdatePawnEvent::_PawnId, &Plate::OnGuildBattlePawn);
  HandOnToEach(eEventType::USER_CHANGE_LEADER, &Plate::OnLeaderChange);
  HandOnToEach<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME, &Plate::OnFamilyRename);
  // The second subscription to this event type. The one in Start shows the text under its filters;
  // this one tells the plate without them.
  HandOnByPawn(eEventType::FLOATING_BUFF_INFO, &cFloatingBuffInfoEvent::_pawnId, &Plate::OnBuffShown);
  HandOnByPawn(eEventType::BUFF_DELETE, &cBuffDeleteEvent::_pawnId, &Plate::OnBuffDeleted);
  HandOnToEach<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET, &Plate::OnPicking);
}

void UISystem_Floating::StartListening(UIEntry_FloatingCharacterInfo* plate) {
  // A slot of 0 or more means the plate is already in the list. A second listing would make it
  // handle each event twice.
  if (!plate || plate->_listenSlot >= 0) return;
  plate->_listenSlot = static_cast<int32_t>(_listening.size());
  _listening.push_back(plate);
}

// Empties the slot instead of erasing it, so the slots named by other plates and the index of a
// running EachListening stay valid. A plate that is not listening is left alone.
void UISystem_Floating::StopListening(UIEntry_FloatingCharacterInfo* plate) {
  if (!plate || plate->_listenSlot < 0) return;
  const auto slot = static_cast<size_t>(plate->_listenSlot);
  plate->_listenSlot = -1;
  if (slot < _listening.size() && _listening[slot] == plate) {
    _listening[slot] = nullptr;
    ++_listeningHoles;
  }
  // Compacts once more than half of the slots are holes: with 10 slots, 5 holes stay (10 > 10
  // fails) and 6 are cleared out (12 > 10). During a pass this is left to the end of
  // EachListening.
  if (_handingOn == 0 && _listeningHoles * 2 > _listening.size()) CompactListening();
}

// Moves the plates forward in their old order and gives each its new slot. A, hole, B, hole, hole
// becomes A, B, and B's slot goes from 2 to 1. Must not run while EachListening is walking the
// list.
void UISystem_Floating::CompactListening() {
  size_t kept = 0;
  for (UIEntry_FloatingCharacterInfo* plate : _listening) {
    if (!plate) continue;
    plate->_listenSlot = static_cast<int32_t>(kept);
    // The write position never passes the read position, so no plate is overwritten before it has
    // been read.
    _listening[kept++] = plate;
  }
  _listening.resize(kept);
  _listeningHoles = 0;
}

void UISystem_Floating::OnDestroy() {
  // Comes first, so that no event handler fills the containers again while they are being emptied.
  _subscriptions.Dispose();
  // The list is about to go, and a plate that kept its old slot number would still count as
  // listening.
  for (UIEntry_FloatingCharacterInfo* plate : _listening)
    if (plate) plate->_listenSlot = -1;
  _listening.clear();
  _listeningHoles = 0;
  // The timer callbacks capture this, so each must be cancelled and not merely forgotten.
  EachOf(_buffTimers, [](const int32_t&, rx::Disposable& d) { d.Dispose(); });
  _buffTimers.Clear();
  _characterInfoQueue = {};
  _damageInfoQueue = {};
  _buffInfoQueue = {};
  _healInfoQueue = {};
  _fxDic.Clear();
  _floatinBuffDic.Clear();
  _characterInfos.Clear();
  _buffInfos.Clear();
  _damageInfos.Clear();
  _damageSingleInfoDic.Clear();
  _healInfos.Clear();
  _made.clear();
  // Checked so that a layer which has registered itself in the meantime is not wiped out by the
  // old one's end.
  if (TheLayer() == this) TheLayer() = nullptr;
  UISystem::OnDestroy();
}

void UISystem_Floating::ShowCanvas() {
  // Shown, not opened: the layer is made once and the field screen shows it.
  (void)window_routes::NoteOpen(&StaticType());
  if (engine::Canvas* canvas = Canvas()) canvas->SetEnabled(true);
}

// Only stops the drawing. Subscriptions, timers and entries carry on, so events that arrive while
// hidden still change what is there when the canvas is shown again.
void UISystem_Floating::HideCanvas() {
  if (engine::Canvas* canvas = Canvas()) canvas->SetEnabled(false);
}

void UISystem_Floating::Show() { ShowCanvas(); }

bool UISystem_Floating::IsInvisible(int64_t tableIndex) const {
  const auto& list = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(list.begin(), list.end(), tableIndex) != list.end();
}

// Looks the window up by its type name, and an unregistered type counts as not being in saving
// mode.
bool UISystem_Floating::IsSavingMode() const {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPanel_SavingMode");
  return type && UIManager::IsEnableWindowType(type);
}

bool UISystem_Floating::IsIndividual() const {
  return _optionData && _optionData->CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2,
                                                           eOptionGraphic_2::GRAPHIC_FLOATING_INDIVIDUAL);
}

bool UISystem_Floating::IsConcurrent() const {
  return _optionData && _optionData->CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2,
                                                           eOptionGraphic_2::GRAPHIC_FLOATING_CONCURRENT);
}

// A negative setting counts as 0. At 0, TrimDamage takes back even the number that was just added.
int32_t UISystem_Floating::Limit() const { return std::max(SystemSettingDocument::DAMAGE_FLOATING_LIMIT(), 0); }

// ---- Renting and returning.

template <class T>
T* UISystem_Floating::Rent(FloatingEntryList& pool, engine::GameObject* base, engine::Transform* parent, int32_t& made,
                           int32_t& dropped, const char* kind) {
  // Idle entries come before the cap test, so a pool at its cap still serves requests as long as
  // something has been returned. The cast relies on each pool holding one kind only, so T must
  // match the pool passed in.
  if (UIEntry_FloatingInfo* idle = pool.PopFront()) {
    // None means rented but not yet filed. The caller must set Held or Queue once it has stored
    // the entry, or CheckOwnership will find it in no place.
    idle->holder = Holder::None;
    return static_cast<T*>(idle);
  }
  if (made >= Cap() || !base) {
    // Numbers past the cap are not shown; the log doubles its interval.
    ++dropped;
    // True when dropped is a power of two, so the log speaks at 1, 2, 4, 8 and so on. For 6 the
    // test is 6 & 5 = 4, which is not zero, and nothing is written.
    if ((dropped & (dropped - 1)) == 0)
      MyDebug::LogError(std::string("UISystem_Floating: ") + kind + " pool at its cap of " + std::to_string(Cap()) +
                          ", " + std::to_string(dropped) + " not shown");
    return nullptr;
  }
  // Without a factory transform the entry is placed directly under the layer.
  engine::GameObject* go = engine::GameObject::Instantiate(base, parent ? parent : CachedTransform());
  T* entry = go ? go->GetComponent<T>() : nullptr;
  if (!entry) {
    MyDebug::LogError(std::string("UISystem_Floating: the ") + kind + " template has no entry");
    if (go) engine::Object::DestroyImmediate(go);
    return nullptr;
  }
  // Counted only after success, so a failed attempt does not use up the cap.
  ++made;
  entry->SetParentLayer(this);
  entry->Init(std::nullopt);
  // Entries stay in this list for the life of the layer, whether shown or idle, which lets
  // CheckOwnership look for strays.
  _made.push_back(entry);
  return entry;
}

UIEntry_FloatingCharacterInfo* UISystem_Floating::RentFloating_Character() {
  return Rent<UIEntry_FloatingCharacterInfo>(_characterInfoQueue, _baseCharacterInfo.Get(),
                                             _floatingCharacterFactory.Get(), _madeCharacter, _warnCharacter, "plate");
}

UIEntry_FloatingDamageInfo* UISystem_Floating::RentFloating_Damage() {
  return Rent<UIEntry_FloatingDamageInfo>(_damageInfoQueue, _baseDamageInfo.Get(), _floatingDamageFactory.Get(),
                                          _madeDamage, _warnDamage, "damage");
}

UIEntry_FloatingHealInfo* UISystem_Floating::RentFloating_Heal() {
  return Rent<UIEntry_FloatingHealInfo>(_healInfoQueue, _baseHealInfo.Get(), _floatingHealFactory.Get(), _madeHeal,
                                        _warnHeal, "heal");
}

UIEntry_FloatingBuffInfo* UISystem_Floating::RentFloating_Buff() {
  return Rent<UIEntry_FloatingBuffInfo>(_buffInfoQueue, _baseBuffInfo.Get(), _floatingBuffFactory.Get(), _madeBuff,
                                        _warnBuff, "buff");
}

// The last step of each return. The entry must already be out of any per-pawn queue, because
// PushBack overwrites its links, and the caller must be done with holderPawnId, which is reset
// here. It does not hide or reset the entry itself.
void UISystem_Floating::Pool(FloatingEntryList& pool, UIEntry_FloatingInfo* entry) {
  entry->holder = Holder::Pool;
  entry->holderPawnId = 0;
  pool.PushBack(entry);
}

void UISystem_Floating::ReturnCharacterFloating(UIEntry_FloatingCharacterInfo* plate) {
  // An entry already in the pool is ignored. Pushing it twice would tangle the list and could rent
  // it to two users.
  if (!plate || plate->holder == Holder::Pool) return;
  const int32_t pawnId = plate->GetTargetpawnId();
  // Unregisters only if the dictionary holds this very plate. AttachCharacterInfo may give back a
  // duplicate while another plate is registered for the same pawn, and that one must stay.
  if (UIEntry_FloatingCharacterInfo** registered = _characterInfos.Find(pawnId); registered && *registered == plate)
    _characterInfos.Remove(pawnId);
  Pool(_characterInfoQueue, plate);
}

// What happens depends on the holder: pooled and held entries are left as they are, queued ones
// are unlinked first, and unfiled ones go straight to the pool. The last case arises when a clip
// ends before OnDamage has queued its entry.
void UISystem_Floating::ReturnDamageFloating(UIEntry_FloatingDamageInfo* entry) {
  if (!entry) return;
  switch (entry->holder) {
    case Holder::Pool:
    case Holder::Held:  // a running total keeps its entry while it lives
      return;
    case Holder::Queue:
      if (FloatingEntryList* queue = _damageInfos.Find(entry->holderPawnId)) {
        queue->Remove(entry);
        // The queue pointer is dead after this removal. Code that returns entries in a loop
        // therefore has to look the queue up again each time.
        if (queue->count == 0) _damageInfos.Remove(entry->holderPawnId);
      }
      break;
    case Holder::None:
      break;
  }
  Pool(_damageInfoQueue, entry);
}

void UISystem_Floating::ReturnHealFloating(UIEntry_FloatingHealInfo* entry) {
  if (!entry || entry->holder == Holder::Pool) return;
  if (entry->holder == Holder::Queue) {
    // An emptied queue goes, so pawns that have gone leave none behind.
    if (FloatingEntryList* queue = _healInfos.Find(entry->holderPawnId)) {
      queue->Remove(entry);
      if (queue->count == 0) _healInfos.Remove(entry->holderPawnId);
    }
  }
  Pool(_healInfoQueue, entry);
}

// Follows the plates' pattern: the pawn's registration goes only if it names this entry, then the
// entry is pooled.
void UISystem_Floating::ReturnBuffFloating(UIEntry_FloatingBuffInfo* entry) {
  if (!entry || entry->holder == Holder::Pool) return;
  const int32_t pawnId = entry->GetTargetpawnId();
  if (UIEntry_FloatingBuffInfo** registered = _buffInfos.Find(pawnId); registered && *registered == entry)
    _buffInfos.Remove(pawnId);
  Pool(_buffInfoQueue, entry);
}

void UISystem_Floating::InitFloatinInfo(UIEntry_FloatingInfo* entry) {
  if (!entry) return;
  entry->Init(std::nullopt);
  entry->CachedGameObject()->SetActive(false);
}

// Hands an effect object to the callback, reusing an idle one of the same name if there is one.
// The callback then runs before this method returns, otherwise when loading completes, so callers
// must not count on either. A reused object arrives inactive, as ReturnFxFloating left it.
void UISystem_Floating::RentFloating_Fx(const std::string& fxName, std::function<void(engine::GameObject*)> callback) {
  auto* queue = _fxDic.Find(fxName);
  // The queue is made empty and then looked up again, to get a pointer to the stored one.
  if (!queue) {
    _fxDic.Add(fxName, std::deque<engine::Ref<engine::GameObject>>());
    queue = _fxDic.Find(fxName);
  }
  while (!queue->empty() && !queue->front().IsAlive()) queue->pop_front();
  if (!queue->empty()) {
    engine::GameObject* fx = queue->front().Get();
    // Taken out before the callback runs, so a callback that asks for the same effect cannot be
    // given the same object.
    queue->pop_front();
    if (callback) callback(fx);
    return;
  }
  // A missing asset answers none, so the borrower is never left waiting.
  engine::Ref<engine::Transform> parent = _floatingFxFactory;
  engine::AssetHandle handle = engine::AssetCatalogue::InstantiateAsync(fxName, parent.Get());
  // Captures the name and the callback but not the layer, so completion itself does not touch a
  // layer that has since gone.
  handle.OnCompleted([fxName, callback = std::move(callback)](const engine::AssetHandle& h) {
    auto* fx = h.ResultAs<engine::GameObject>();
    // The name is the key by which ReturnFxFloating files the object. A borrower that renames it
    // would send it to a different queue.
    if (fx) fx->SetName(fxName);
    if (callback) callback(fx);
  });
}

// Hides the object, moves it back under the effects' parent and queues it by name. There is no
// holder check here, so a borrower must return an object once only.
void UISystem_Floating::ReturnFxFloating(engine::GameObject* fx) {
  if (!fx) return;
  fx->SetActive(false);
  if (engine::Transform* parent = _floatingFxFactory.Get()) fx->transform()->SetParent(parent, false);
  auto* queue = _fxDic.Find(fx->name());
  if (!queue) {
    _fxDic.Add(fx->name(), std::deque<engine::Ref<engine::GameObject>>());
    queue = _fxDic.Find(fx->name());
  }
  queue->push_back(engine::Ref<engine::GameObject>(fx));
}

// ---- Plates.

bool UISystem_Floating::HasCharacterFloating(int32_t pawnId) const { return _characterInfos.ContainsKey(pawnId); }

// Null for a pawn without a plate.
UIEntry_FloatingCharacterInfo* UISystem_Floating::CharacterInfo(int32_t pawnId) const {
  UIEntry_FloatingCharacterInfo* const* plate = _characterInfos.Find(pawnId);
  return plate ? *plate : nullptr;
}

void UISystem_Floating::AttachCharacterInfo(CharacterPawn* pawn, bool /*isPrintModify*/) {
  if (!pawn) return;
  const int32_t pawnId = pawn->GetPawnID();
  // Id 0 counts as no pawn, and a pawn that already has a plate keeps it.
  if (pawnId == 0 || _characterInfos.ContainsKey(pawnId)) return;
  UIEntry_FloatingCharacterInfo* plate = RentFloating_Character();
  if (!plate) return;
  plate->CachedGameObject()->SetActive(true);
  plate->SetupFloating(_canvasRectTransform.Get(), pawn->BarTarget(), pawnId);
  plate->SetFloatingInfo(pawn);
  // Asked again because the setup calls above run plate code that may lead to a plate being
  // registered for this pawn. The new one then goes back, and the registered one is untouched.
  if (_characterInfos.ContainsKey(pawnId)) {
    plate->Return();
    return;
  }
  plate->holder = Holder::Held;
  plate->holderPawnId = pawnId;
  _characterInfos.Add(pawnId, plate);
}

// Applies a changed option to the plates that are showing now; empty ones are passed over.
void UISystem_Floating::OnGameSetting(int32_t setting) {
  const auto s = static_cast<eOptionGameSetting>(setting);
  const DataManager* dm = DataManager::inst();
  EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) {
    if (!plate || plate->IsEmpty()) return;
    auto* player = dynamic_cast<PlayerPawn*>(plate->targetPawn());
    // Without a DataManager no player counts as one's own, so PLAYERINFO_MY would then hide the
    // name of each player shown.
    const bool own = player && dm && player->FamilyUid() == dm->FamilyUid();
    switch (s) {
      case eOptionGameSetting::PLAYERINFO_ALLOFF:
        if (player) plate->ActiveName(false);
        break;
      case eOptionGameSetting::PLAYERINFO_OTHER_USER:
        if (player) plate->ActiveName(!own);
        break;
      case eOptionGameSetting::PLAYERINFO_MY:
        if (player) plate->ActiveName(own);
        break;
      // This case and the two for HP bars act on plates of any pawn, whereas the three name cases
      // above leave pawns that are not players alone.
      case eOptionGameSetting::PLAYERINFO_ALL: plate->ActiveName(true); break;
      case eOptionGameSetting::HERO_HPBAR_OFF: plate->ActiveHPBar(false); break;
      case eOptionGameSetting::HERO_HPBAR_ON: plate->ActiveHPBar(true); break;
      default: break;
    }
  });
}

// Orders the plates by distance from the main world camera. Without that camera there is nothing
// to measure from, so the plates are given back instead.
void UISystem_Floating::SortCharacterInfos() {
  if (!GameMode::runMode() || IsSavingMode()) return;
  WorldCamera* cam = CameraManager::IsCamera(CameraManager::kWorldMain)
                         ? CameraManager::GetCamera<WorldCamera>(CameraManager::kWorldMain)
                         : nullptr;
  if (!cam || !cam->Camera()) {
    // Gathered first, since returning a plate removes it from the dictionary being walked.
    std::vector<UIEntry_FloatingCharacterInfo*> showing;
    EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) {
      if (plate && !plate->IsEmpty()) showing.push_back(plate);
    });
    for (UIEntry_FloatingCharacterInfo* plate : showing) plate->Return();
    // Idle plates still registered go back to the pool as well.
    std::vector<UIEntry_FloatingCharacterInfo*> rest;
    EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) { rest.push_back(plate); });
    _characterInfos.Clear();
    for (UIEntry_FloatingCharacterInfo* plate : rest)
      if (plate && plate->holder != Holder::Pool) Pool(_characterInfoQueue, plate);
    return;
  }
  const engine::Vector3 eye = cam->Camera()->transform()->position();
  // The scratch list is a member, so its memory is used again on the next run.
  _sortScratch.clear();
  EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) {
    // Null and empty plates count as distance 0 and so end up behind the others in the list.
    const float d = plate && !plate->IsEmpty() ? plate->TargetDistance(eye) : 0.0f;
    _sortScratch.push_back({d, _sortScratch.size(), plate ? plate->CachedTransform() : nullptr});
  });
  // Farthest first, equal distances in registration order: a stable sort's
  // order without the buffer it takes on every frame that moves a plate.
  std::sort(_sortScratch.begin(), _sortScratch.end(), [](const PlateOrder& a, const PlateOrder& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  // The place in the sorted list becomes the sibling index. For distances 5, 12 and 5 in
  // registration order, the second plate gets index 0, the first 1 and the third 2, so the nearest
  // come last.
  for (size_t i = 0; i < _sortScratch.size(); ++i)
    if (engine::Transform* t = _sortScratch[i].plate) t->SetSiblingIndex(static_cast<int>(i));
}

// ---- Damage and heal numbers.

void UISystem_Floating::OnDamage(const cFloatingDamageInfoEvent& e) {
  const int32_t pawnId = e._targetPawnId;
  engine::Transform* target = e._target.Get();
  if (IsConcurrent()) {
    if (cFloatingSingleDamageData* record = _damageSingleInfoDic.Find(pawnId)) {
      if (!e._isFirstAttack) {
        // Added before an entry is sought, so hits count even when none can be rented. A first
        // attack of 300 followed by hits of 200 and 100 shows 300, then 500, then 600.
        record->_totalDamage = SaturatingAdd(record->_totalDamage, e._value);
        UIEntry_FloatingDamageInfo* entry = record->_floating;
        // The total may have been begun while the pool was at its cap, so each later hit tries
        // again to get an entry.
        if (!entry) {
          entry = RentFloating_Damage();
          if (!entry) return;
          entry->holder = Holder::Held;
          entry->holderPawnId = pawnId;
          record->_floating = entry;
        } else {
          // The entry on show is reset and played again with the new total, so no second one is
          // rented.
          entry->Init(std::nullopt);
        }
        entry->CachedGameObject()->SetActive(true);
        entry->SetupFloating(_canvasRectTransform.Get(), target, pawnId);
        entry->SetFloatingInfo(record->_totalDamage, e._floatingType, e._teamTag, e._isBlocking);
        return;
      }
      // Ends the old total and frees its entry before a new record is added under the same pawn.
      DropSingleDamage(pawnId);
    }
    cFloatingSingleDamageData fresh;
    fresh._totalDamage = e._value;
    UIEntry_FloatingDamageInfo* entry = RentFloating_Damage();
    if (entry) {
      // Set before SetFloatingInfo, so that a return raised by a very short clip finds the entry
      // held and leaves it with its record.
      entry->holder = Holder::Held;
      entry->holderPawnId = pawnId;
    }
    fresh._floating = entry;
    // Stored even without an entry, so that the following hits have a total to add to.
    _damageSingleInfoDic.Add(pawnId, fresh);
    if (!entry) return;
    entry->CachedGameObject()->SetActive(true);
    entry->SetupFloating(_canvasRectTransform.Get(), target, pawnId);
    entry->SetFloatingInfo(fresh._totalDamage, e._floatingType, e._teamTag, e._isBlocking);
    return;
  }

  UIEntry_FloatingDamageInfo* entry = RentFloating_Damage();
  if (!entry) return;
  entry->CachedGameObject()->SetActive(true);
  entry->SetupFloating(_canvasRectTransform.Get(), target, pawnId);
  entry->SetFloatingInfo(e._value, e._floatingType, e._teamTag, e._isBlocking);
  // A clip of no length has handed the entry back already.
  if (entry->holder == Holder::Pool) return;
  FloatingEntryList* queue = _damageInfos.Find(pawnId);
  if (!queue) {
    _damageInfos.Add(pawnId, FloatingEntryList{});
    queue = _damageInfos.Find(pawnId);
  }
  // Done before the new entry joins the queue, so only the older numbers are told to rise.
  for (UIEntry_FloatingInfo* older = queue->head; older; older = older->nextLink)
    static_cast<UIEntry_FloatingDamageInfo*>(older)->SetRising();
  entry->holder = Holder::Queue;
  entry->holderPawnId = pawnId;
  queue->PushBack(entry);
  // Runs after the push, so the new number counts too: with a limit of 3 and 3 already queued, the
  // count is 4 and the oldest goes.
  TrimDamage(pawnId);
}

// Takes numbers off the front, oldest first, until the queue is within the limit.
void UISystem_Floating::TrimDamage(int32_t pawnId) {
  FloatingEntryList* queue = _damageInfos.Find(pawnId);
  if (!queue) return;
  const int32_t limit = Limit();
  // The surplus is worked out once, which bounds the loop even if a return fails to shorten the
  // queue.
  for (int32_t over = queue->count - limit; over > 0; --over) {
    queue = _damageInfos.Find(pawnId);
    if (!queue || !queue->head) break;
    auto* oldest = static_cast<UIEntry_FloatingDamageInfo*>(queue->head);
    // Return does nothing for an entry that is already idle, so such a one is unlinked and pooled
    // by hand.
    if (oldest->IsEmpty()) {
      queue->Remove(oldest);
      Pool(_damageInfoQueue, oldest);
      InitFloatinInfo(oldest);
    } else {
      oldest->Return();
    }
  }
  // Looked up again because the last return may have removed the queue; the branch for idle
  // entries leaves an empty one behind.
  if ((queue = _damageInfos.Find(pawnId)) && queue->count == 0) _damageInfos.Remove(pawnId);
}

void UISystem_Floating::OnHeal(const cFloatingDamageInfoEvent& e) {
  const int32_t pawnId = e._targetPawnId;
  UIEntry_FloatingHealInfo* entry = RentFloating_Heal();
  if (!entry) return;
  entry->CachedGameObject()->SetActive(true);
  entry->SetupFloating(_canvasRectTransform.Get(), e._target.Get(), pawnId);
  entry->SetFloatingInfo(e._value, e._floatingType, e._teamTag);
  // As with damage, a clip of no length may have sent the entry back during the call above, and
  // queueing it now would put it in two lists.
  if (entry->holder == Holder::Pool) return;
  FloatingEntryList* queue = _healInfos.Find(pawnId);
  if (!queue) {
    _healInfos.Add(pawnId, FloatingEntryList{});
    queue = _healInfos.Find(pawnId);
  }
  for (UIEntry_FloatingInfo* older = queue->head; older; older = older->nextLink)
    static_cast<UIEntry_FloatingHealInfo*>(older)->SetRising();
  entry->holder = Holder::Queue;
  entry->holderPawnId = pawnId;
  queue->PushBack(entry);
  // Gives back at most the one oldest number per heal. This has to be the last use of queue, since
  // ReturnHealFloating removes a queue that has run empty.
  if (queue->count > Limit() && queue->head && !queue->head->IsEmpty()) queue->head->Return();
}

void UISystem_Floating::DropSingleDamage(int32_t pawnId) {
  cFloatingSingleDamageData* record = _damageSingleInfoDic.Find(pawnId);
  if (!record) return;
  UIEntry_FloatingDamageInfo* entry = record->_floating;
  // The record goes before the entry is returned, so nothing can find a total whose entry is on
  // its way to the pool. The entry pointer was copied beforehand because record is dead from here
  // on.
  _damageSingleInfoDic.Remove(pawnId);
  if (!entry) return;
  entry->Return();  // nothing when it is already idle
  // ReturnDamageFloating refuses held entries, so after Return the holder is still Held and the
  // entry has to be pooled here.
  if (entry->holder == Holder::Held) Pool(_damageInfoQueue, entry);
}

void UISystem_Floating::ClearDamageFloating(int32_t pawnId) {
  // The queue is looked up on each pass, as a return may have removed it. The loop ends because
  // each pass takes the head out, by hand if idle and through Return otherwise.
  for (FloatingEntryList* queue = _damageInfos.Find(pawnId); queue && queue->head; queue = _damageInfos.Find(pawnId)) {
    UIEntry_FloatingInfo* oldest = queue->head;
    if (oldest->IsEmpty()) {
      queue->Remove(oldest);
      Pool(_damageInfoQueue, oldest);
    } else {
      oldest->Return();
    }
  }
  _damageInfos.Remove(pawnId);
}

// Sends plates, buff texts, queued numbers and running totals back to their pools. Each group is
// copied out before anything is returned, because the return methods change the dictionaries.
void UISystem_Floating::AllClearFloating() {
  std::vector<UIEntry_FloatingInfo*> showing;
  EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) {
    if (plate && !plate->IsEmpty()) showing.push_back(plate);
  });
  for (UIEntry_FloatingInfo* plate : showing) plate->Return();
  // What is still registered now did not leave through Return, so it is pooled directly once the
  // dictionary is empty.
  showing.clear();
  EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo*& plate) { showing.push_back(plate); });
  _characterInfos.Clear();
  for (UIEntry_FloatingInfo* plate : showing)
    if (plate->holder != Holder::Pool) Pool(_characterInfoQueue, plate);

  showing.clear();
  EachOf(_buffInfos, [&](const int32_t&, UIEntry_FloatingBuffInfo*& buff) { showing.push_back(buff); });
  for (UIEntry_FloatingInfo* buff : showing) buff->Return();
  // Pools the buff entries that Return left in place, such as ones that were already idle.
  for (UIEntry_FloatingInfo* buff : showing)
    if (buff->holder != Holder::Pool) Pool(_buffInfoQueue, buff);
  _buffInfos.Clear();

  // Ids and not queues are kept, since ClearDamageFloating removes each queue under its id.
  std::vector<int32_t> pawns;
  EachOf(_damageInfos, [&](const int32_t& id, FloatingEntryList&) { pawns.push_back(id); });
  for (int32_t id : pawns) ClearDamageFloating(id);
  _damageInfos.Clear();

  pawns.clear();
  EachOf(_healInfos, [&](const int32_t& id, FloatingEntryList&) { pawns.push_back(id); });
  for (int32_t id : pawns) {
    for (FloatingEntryList* queue = _healInfos.Find(id); queue && queue->head; queue = _healInfos.Find(id)) {
      UIEntry_FloatingInfo* oldest = queue->head;
      if (oldest->IsEmpty()) {
        queue->Remove(oldest);
        Pool(_healInfoQueue, oldest);
      } else {
        oldest->Return();
      }
    }
  }
  _healInfos.Clear();

  // Running totals go as well, so none outlives the fight it counted.
  pawns.clear();
  EachOf(_damageSingleInfoDic, [&](const int32_t& id, cFloatingSingleDamageData&) { pawns.push_back(id); });
  for (int32_t id : pawns) DropSingleDamage(id);
}

// ---- Buff texts.

UIEntry_FloatingBuffInfo* UISystem_Floating::BuffInfo(int32_t pawnId) const {
  UIEntry_FloatingBuffInfo* const* buff = _buffInfos.Find(pawnId);
  return buff ? *buff : nullptr;
}

size_t UISystem_Floating::WaitingBuffCount(int32_t pawnId) const {
  const auto* waiting = _floatinBuffDic.Find(pawnId);
  return waiting ? waiting->size() : 0;
}

// Shows a buff text, or lets it wait while the pawn's last one has not had its time. A pawn has at
// most one buff entry, which is used again for the next text, so texts follow one another instead
// of overlapping.
void UISystem_Floating::PlayBuffFloating(const sFloatingBuffEventData& data) {
  // Real time, to match the unscaled timer in ArmBuffTimer; game time would drift from it whenever
  // the game is slowed or paused.
  const float now = engine::Time::realtimeSinceStartup();
  const int32_t pawnId = data._pawnId;
  UIEntry_FloatingBuffInfo* entry = BuffInfo(pawnId);
  if (entry && entry->RemainTime() > now) {
    auto* waiting = _floatinBuffDic.Find(pawnId);
    if (!waiting) {
      _floatinBuffDic.Add(pawnId, std::deque<sFloatingBuffEventData>());
      waiting = _floatinBuffDic.Find(pawnId);
    }
    waiting->push_back(data);
    const rx::Disposable* timer = _buffTimers.Find(pawnId);
    // One live timer per pawn is enough, since OnBuffTimer arms the next. RemainTime is a point in
    // time, not a length: at 12.0 with now at 11.4 the timer gets 0.6 seconds.
    if (!timer || timer->IsDisposed()) ArmBuffTimer(pawnId, entry->RemainTime() - now);
    return;
  }
  if (entry) {
    entry->SetupFloating(_canvasRectTransform.Get(), data._target.Get(), pawnId);
    entry->SetFloatingInfo(data, now + _floatingSpacingSec);
    return;
  }
  entry = RentFloating_Buff();
  // With no entry to be had, the text is dropped and not put in the waiting list.
  if (!entry) return;
  entry->CachedGameObject()->SetActive(true);
  entry->SetupFloating(_canvasRectTransform.Get(), data._target.Get(), pawnId);
  // Filed before SetFloatingInfo, unlike queued numbers. If the text ends within that call,
  // ReturnBuffFloating finds the registration and removes it; filing afterwards would mark a
  // pooled entry as held.
  entry->holder = Holder::Held;
  entry->holderPawnId = pawnId;
  _buffInfos.Set(pawnId, entry);
  entry->SetFloatingInfo(data, now + _floatingSpacingSec);
}

// Stores the timer under the pawn so that OnDestroy can cancel it. Callers first make sure that no
// live one is there.
void UISystem_Floating::ArmBuffTimer(int32_t pawnId, float seconds) {
  _buffTimers.Set(pawnId, rx::MainThreadScheduler::Instance().Schedule(seconds, rx::TimeKind::Unscaled,
                                                                       [this, pawnId] { OnBuffTimer(pawnId); }));
}

// Plays one waiting text and arms the timer for the next. With a spacing of 1 second and A, B, C
// sent together, A shows at once, B after 1 second and C after 2, when the waiting list is
// removed.
void UISystem_Floating::OnBuffTimer(int32_t pawnId) {
  // The fired timer goes first, so PlayBuffFloating does not take it for a live one if it has to
  // make the text wait again.
  _buffTimers.Remove(pawnId);
  auto* waiting = _floatinBuffDic.Find(pawnId);
  if (!waiting || waiting->empty()) {
    _floatinBuffDic.Remove(pawnId);
    return;
  }
  // A copy, because pop_front destroys the element that a reference would point to.
  const sFloatingBuffEventData next = waiting->front();
  waiting->pop_front();
  PlayBuffFloating(next);
  // PlayBuffFloating may have changed the dictionary, so the earlier pointer is not used again.
  waiting = _floatinBuffDic.Find(pawnId);
  if (!waiting || waiting->empty()) {
    _floatinBuffDic.Remove(pawnId);
    return;
  }
  const rx::Disposable* timer = _buffTimers.Find(pawnId);
  // PlayBuffFloating has already armed a timer if it put the text back to wait.
  if (timer && !timer->IsDisposed()) return;
  const UIEntry_FloatingBuffInfo* entry = BuffInfo(pawnId);
  const float now = engine::Time::realtimeSinceStartup();
  // Without an entry there is no spacing to keep, so the next text is tried with no delay.
  ArmBuffTimer(pawnId, entry ? entry->RemainTime() - now : 0.0f);
}

// ---- Read-outs.

std::vector<UIEntry_FloatingInfo*> UISystem_Floating::AllEntries() const { return _made; }

// Checks that each made entry is in exactly one place and that its own fields agree, and returns
// the first mismatch as text, or an empty string. It searches the lists for each entry, so its
// cost grows quickly with their size.
std::string UISystem_Floating::CheckOwnership() const {
  auto name = [](const UIEntry_FloatingInfo* e) { return std::string(e->GetType().name) + "#" + std::to_string(e->GetInstanceID()); };
  auto poolOf = [this](const UIEntry_FloatingInfo* e) -> const FloatingEntryList* {
    if (dynamic_cast<const UIEntry_FloatingDamageInfo*>(e)) return &_damageInfoQueue;
    if (dynamic_cast<const UIEntry_FloatingHealInfo*>(e)) return &_healInfoQueue;
    if (dynamic_cast<const UIEntry_FloatingBuffInfo*>(e)) return &_buffInfoQueue;
    return &_characterInfoQueue;
  };
  size_t places = 0;
  for (const UIEntry_FloatingInfo* e : _made) {
    const FloatingEntryList* pool = poolOf(e);
    const bool inPool = pool->Contains(e);
    int queues = 0;
    EachOf(_damageInfos, [&](const int32_t&, const FloatingEntryList& q) { queues += q.Contains(e) ? 1 : 0; });
    EachOf(_healInfos, [&](const int32_t&, const FloatingEntryList& q) { queues += q.Contains(e) ? 1 : 0; });
    int held = 0;
    EachOf(_damageSingleInfoDic, [&](const int32_t&, const cFloatingSingleDamageData& r) { held += r._floating == e ? 1 : 0; });
    EachOf(_buffInfos, [&](const int32_t&, UIEntry_FloatingBuffInfo* const& b) { held += b == e ? 1 : 0; });
    EachOf(_characterInfos, [&](const int32_t&, UIEntry_FloatingCharacterInfo* const& p) { held += p == e ? 1 : 0; });
    const int total = (inPool ? 1 : 0) + queues + held;
    // 0 places means the entry was lost and can never be rented again; 2 means two owners could
    // both change it.
    if (total != 1) return name(e) + " is in " + std::to_string(total) + " places";
    const Holder expected = inPool ? Holder::Pool : queues ? Holder::Queue : Holder::Held;
    if (e->holder != expected) return name(e) + " is held elsewhere than it says";
    // A pooled entry must be empty and a queued one must not. A held one may be empty, for example
    // a running total whose clip has ended but which still waits for the next hit.
    if (inPool != e->IsEmpty() && !(e->holder == Holder::Held && e->IsEmpty()))
      return name(e) + (inPool ? " is pooled while showing" : " is showing nowhere but idle");
    ++places;
  }
  if (places != _made.size()) return "entries unaccounted";
  // A listening plate is showing and sits once among the listeners, at the
  // slot it names.
  size_t holes = 0;
  for (size_t i = 0; i < _listening.size(); ++i) {
    const UIEntry_FloatingCharacterInfo* plate = _listening[i];
    if (!plate) {
      ++holes;
      continue;
    }
    if (plate->_listenSlot != static_cast<int32_t>(i)) return name(plate) + " listens at another slot than it names";
    if (plate->IsEmpty()) return name(plate) + " listens while idle";
  }
  if (holes != _listeningHoles) return "the listeners' holes are miscounted";
  // The other direction: the loop above goes from slots to plates, and this one catches a plate
  // that names a slot it does not occupy.
  for (const UIEntry_FloatingInfo* e : _made) {
    const auto* plate = dynamic_cast<const UIEntry_FloatingCharacterInfo*>(e);
    if (plate && plate->IsListening() &&
        (static_cast<size_t>(plate->_listenSlot) >= _listening.size() || _listening[plate->_listenSlot] != plate))
      return name(e) + " listens from no slot";
  }
  return {};
}

// ---- Templates.

void UISystem_Floating::DeclareFields(engine::WidgetFields<UISystem_Floating>&) {}

// Sets up the default templates and ties fields to child objects by path, so the strings here must
// match the child names used by the templates.
void UISystem_Floating::RegisterTemplates() {
  RegisterWindowTemplate<UISystem_Floating>([](engine::TemplateContext& t, UISystem_Floating& layer) {
    layer._floatingCharacterFactory = t.Child("_floatingCharacterFactory")->transform();
    layer._floatingDamageFactory = t.Child("_floatingDamageFactory")->transform();
    layer._floatingBuffFactory = t.Child("_floatingBuffFactory")->transform();
    layer._floatingHealFactory = t.Child("_floatingHealFactory")->transform();
    layer._floatingFxFactory = t.Child("_floatingFxFactory")->transform();
  });
  // The clips and their lengths are editor values a test may override. Numbers
  // and name plates float over the field and the HUD alike and take no press:
  // a tap goes through them to the control beneath.
  auto clips = [](engine::TemplateContext& t, engine::Animation* animation, std::initializer_list<const char*> names) {
    LetTapsThrough(&t.root());
    if (!animation) return;
    // A clip's length is the value under its own name, then the shared clipLength, then 1.0. With
    // clipLength at 0.5 and ANIM_Miss at 0.2, ANIM_Miss lasts 0.2 and the others 0.5.
    for (const char* clip : names) animation->AddClip({clip, t.Value(clip, t.Value("clipLength", 1.0f)), {}});
  };
  engine::Templates::RegisterDefault<UIEntry_FloatingDamageInfo>(
      {}, [clips](engine::TemplateContext& t, UIEntry_FloatingDamageInfo& e) {
        e._uiParent = t.Child("_uiParent");
        e._dodge = t.Child("_uiParent/_dodge");
        e._blocking = t.Child("_uiParent/_blocking");
        e._lineFx = t.Child("_uiParent/_lineFx")->transform();
        clips(t, e._animation.Get(),
              {"ANIM_Hit", "ANIM_Attack", "ANIM_Hit(Critical)", "ANIM_Attack(Critical)", "ANIM_Hit(Skill)",
               "ANIM_Attack(Skill)", "ANIM_Hit(Skill_Critical)", "ANIM_Attack(Skill_Critical)", "ANIM_HpHeal(Ally)",
               "ANIM_HpHeal(Enemy)", "ANIM_SpHeal(Ally)", "ANIM_Dodge", "ANIM_Miss"});
      });
  engine::Templates::RegisterDefault<UIEntry_FloatingHealInfo>({}, [clips](engine::TemplateContext& t,
                                                                          UIEntry_FloatingHealInfo& e) {
    e._uiParent = t.Child("_uiParent");
    clips(t, e._animation.Get(), {"ANIM_HpHeal(Ally)", "ANIM_HpHeal(Enemy)", "ANIM_SpHeal(Ally)"});
  });
  engine::Templates::RegisterDefault<UIEntry_FloatingBuffInfo>({}, [clips](engine::TemplateContext& t,
                                                                          UIEntry_FloatingBuffInfo& e) {
    e._uiParent = t.Child("_uiParent");
    clips(t, e._animation.Get(), {"ANIM_Buff_UP", "ANIM_Buff_Down"});
  });
  engine::Templates::RegisterDefault<UIEntry_FloatingCharacterInfo>(
      {}, [](engine::TemplateContext& t, UIEntry_FloatingCharacterInfo& e) {
        e._uiParent = t.Child("_uiParent");
        e._goSliders = t.Child("_uiParent/_goSliders");
        e._gadget = t.Child("_uiParent/_gadget");
        e._gadgetComplete = t.Child("_uiParent/_gadget/_gadgetComplete");
        e._picking = t.Child("_uiParent/_picking");
        e._tfBaronFx = t.Child("_uiParent/_tfBaronFx")->transform();
        // Called directly, because plates have no clips to add and so do not go through the clips
        // helper.
        LetTapsThrough(&t.root());
      });
}

}  // namespace VORN
