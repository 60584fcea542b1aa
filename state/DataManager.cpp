/*
 * Keeps the client's account state in one object: login data, currency balances with their
 * listeners, pawn slots, tutorial flags, current map and menu alarms, plus the content models it
 * owns. Initialize must run before currencies are used, since it creates the balances and the
 * listener lists and wires parts to totals. InitializeData later empties the per-account state in
 * place, so one login's data does not reach the next. A balance change runs through
 * SetCurrencyCount into its reactive property, whose subscription calls the listeners and
 * recomputes the combined total. Shutdown blocks the creation of a new instance and drops the
 * listeners.
 */
#include "state/DataManager.h"
#include "state/NetPushState.h"

#include <limits>
#include <algorithm>
#include <climits>

#include "messages/c2s/Barrack_records.h"
#include "net/tcp/NetworkManager.h"

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "framework/SecurityPlayerPrefs.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Numbers.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "state/StateRegistration.h"
#include "state/cInventoryData.h"
#include "framework/detail/NumberParse.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN {

namespace {

// The singleton and its end-of-life flag sit together: once isDestroy is set, an empty slot stays
// empty instead of being refilled by a late caller.
struct Instance {
  std::unique_ptr<DataManager> inst;
  bool isDestroy = false;
};
// A function-local static is built on first use, so a call made during another file's static
// initialization still finds a constructed slot.
Instance& DataManagerSlot() {
  static Instance s;
  return s;
}

using SavingMode = UIPanel_SavingMode_eSavingModeEventType;
constexpr auto kGetVis = static_cast<SavingMode>(5);
constexpr const char* kIdTokenKey = "ID_TOKEN";

// The two FESO parts. The plain FESO entry is their derived total and is deliberately not matched,
// which is what stops the total's own change from triggering another sum.
bool IsFesoPart(eNetCurrencyType t) {
  return t == eNetCurrencyType::FESO_CHARGED || t == eNetCurrencyType::FESO_FREE;
}
bool IsVisPart(eNetCurrencyType t) { return t == eNetCurrencyType::VIS_CHARGED || t == eNetCurrencyType::VIS_FREE; }

}  // namespace

// Creates the object on first call. After Shutdown it returns the object still held, or null if
// there is none, so callers have to check the result.
DataManager* DataManager::inst() {
  auto& s = DataManagerSlot();
  if (!s.inst && !s.isDestroy) s.inst = std::make_unique<DataManager>();
  return s.inst.get();
}

// Clears the flag as well as the object; otherwise a test that ran Shutdown would leave the next
// inst() returning null.
void DataManager::ResetForTests() {
  auto& s = DataManagerSlot();
  s.inst.reset();
  s.isDestroy = false;
}

// Builds the models once; later resets clear most of them through their own methods rather than
// replace them. The currency dictionaries are still empty here and are filled by Initialize.
DataManager::DataManager()
    : _familyData(std::make_unique<cFamilyData>()),
      _userAutoHunting(std::make_unique<rx::ReactiveProperty<bool>>(false)),
      _collectionData(std::make_unique<cCollectionData>()),
      _costumeData(std::make_unique<cCostumeData>()),
      _formationData(std::make_unique<cFormationData>()),
      _inventoryData(std::make_unique<cInventoryData>()),
      _guildData(std::make_unique<cGuildData>()),
      _petData(std::make_unique<cPetData>()),
      _peerageData(std::make_unique<cPeerageData>()),
      _questDatas(std::make_unique<cQuestDatas>()),
      _partyData(std::make_unique<cPartyData>()),
      _instanceDungeonData(std::make_unique<cInstanceDungeonData>()),
      _rewardChoiceData(std::make_unique<cRewardChoiceData>()),
      _arenaData(std::make_unique<cArenaData>()),
      _guildBattleData(std::make_unique<cGuildBattleData>()),
      _gvgEventData(std::make_unique<cGvGEventData>()),
      _mailData(std::make_unique<cMailData>()),
      _pioneerData(std::make_unique<cPioneerData>()),
      _bossData(std::make_unique<cBossData>()),
      _baronData(std::make_unique<cBaronData>()),
      _zoneMapData(std::make_unique<cZoneMapData>()),
      _expeditionData(std::make_unique<cExpeditionData>()),
      _shopData(std::make_unique<cShopData>()),
      _auctionData(std::make_unique<cAuctionData>()),
      _quickSlotData(std::make_unique<cQuickSlotData>()),
      _optionData(std::make_unique<cOptionData>()),
      _penaltyData(std::make_unique<cPenaltyData>()),
      _eventData(std::make_unique<cEventData>()),
      _battlePassData(std::make_unique<cBattlePass>()),
      _rotationData(std::make_unique<cRotationData>()),
      _rankData(std::make_unique<cRankData>()),
      _factionWarData(std::make_unique<cFactionWarData>()),
      _curMapIndex(std::make_unique<rx::ReactiveProperty<int64_t>>(0)),
      _isPauseingToast(std::make_unique<rx::ReactiveProperty<bool>>(false)) {
  // An unused slot holds an empty pawn object, not null. InitializeData and SetUserPawnData keep
  // the same rule.
  for (auto& slot : userPawnDatas) slot = std::make_shared<cUserPawnData>();
}

// The subscriptions capture this, so they are disposed before the members they touch are
// destroyed.
DataManager::~DataManager() {
  for (auto& d : _lifetime) d.Dispose();
}

namespace {

// The shown total of two balances, saturated at the ends of 64 bits.
int64_t BalanceTotal(int64_t a, int64_t b) {
  // Two addends can only overflow when they have the same sign, so the sign of a alone tells which
  // end was passed: the maximum plus 1 gives the maximum, the minimum plus -1 gives the minimum.
  int64_t total = 0;
  if (!__builtin_add_overflow(a, b, &total)) return total;
  return a > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The server's balance; a negative one is logged and taken as 0.
int64_t ServerBalance(eNetCurrencyType type, int64_t amount) {
  // Zero and above pass unchanged; -5 is logged and becomes 0. This guards values sent by the
  // server, while local changes are bounded in AddCurrencyCount.
  if (amount >= 0) return amount;
  MyDebug::LogErrorFormat("Currency {0}: the server gives a balance of {1}; shown as 0",
                          {std::string(EnumNameeNetCurrencyType(type)), amount});
  return 0;
}

}  // namespace


// Wires the object to the network layer, configuration and main game object. It can run again: old
// subscriptions are disposed before the balances are rebuilt, but listeners added earlier are
// dropped and must register anew.
void DataManager::Initialize(engine::GameObject* gameObject) {
  _gameObject = gameObject;
  // The sink looks the instance up on each packet instead of capturing this, so a packet that
  // arrives after the object is gone meets the null check.
  NetworkManager::SetCharacterListSink([](const NetPacket::C2S::sNetRecv_NtfyCharacterListT& pkt) {
    if (DataManager* data = DataManager::inst()) data->RecvPkt_NtfyCharacterList(pkt);
  });
  RegisterNetPushState();
  InitLoginInfo();
  // Common to every service, where the radar options save it.
  RadarSetFlag = ConfigManager::GetInt_Common(eConfigCategoryType::OPTION, eConfigKeyType::RADAR_SETTING, 2);
  // Must come before the dictionaries are cleared: these subscriptions hang on the reactive
  // properties that are about to be destroyed.
  for (auto& d : _lifetime) d.Dispose();
  _lifetime.clear();
  onUpdateCurrencyList.Clear();
  _curCurrencyDic.Clear();
  // Every entry is added before the first subscription below. A callback that writes a total then
  // finds its entry, and does not add to the dictionary while the second loop is walking it.
  for (eNetCurrencyType t : EnumValueseNetCurrencyType()) {
    if (t == eNetCurrencyType::NONE) continue;
    onUpdateCurrencyList.Add(t, CurrencyListeners{});
    _curCurrencyDic.Add(t, std::make_unique<rx::ReactiveProperty<int64_t>>(0));
  }
  // Without a game object no subscription is made: balances are still stored, but FESO and VIS
  // totals are not derived, and listeners are reached only through InvokeListeners.
  if (_gameObject) {
    for (const auto& [type, value] : _curCurrencyDic) {
      const eNetCurrencyType t = type;
      // Listeners of the changed type run first, then the total is written. With 300 free and 200
      // charged FESO, a change of either sets FESO to 500. That write enters this callback once
      // more for FESO itself, which is no part, so the chain ends there.
      _lifetime.push_back(value->Subscribe([this, t](const int64_t& x) {
        if (auto* l = onUpdateCurrencyList.Find(t)) l->Invoke(x);
        if (IsFesoPart(t)) {
          SetCurrencyCount(eNetCurrencyType::FESO, BalanceTotal(GetCurrencyCount(eNetCurrencyType::FESO_FREE),
                                                                GetCurrencyCount(eNetCurrencyType::FESO_CHARGED)));
        } else if (IsVisPart(t)) {
          SetCurrencyCount(eNetCurrencyType::VIS, BalanceTotal(GetCurrencyCount(eNetCurrencyType::VIS_FREE),
                                                               GetCurrencyCount(eNetCurrencyType::VIS_CHARGED)));
        }
      }));
    }
  }
  _optionData->Initialize(gameObject);
  // The content models tie their subscriptions and timers to the main object.
  _partyData->Initialize(gameObject);
  _questDatas->Initialize(gameObject);
  _eventData->Initialize(gameObject);
  _guildBattleData->Initialize(gameObject);
  _isMyPawnsAnyFightMode = std::make_unique<rx::ReactiveProperty<bool>>(false);
  // Each switch to automatic hunting starts the heroes' skill use counts afresh; switching it off
  // leaves them as they are.
  _lifetime.push_back(_userAutoHunting->Subscribe([this](const bool& on) {
    if (on) InitCharacterUseSkillCount();
  }));
  // Looks the instance up on each request, so the configuration reads UNKNOWN rather than a
  // dangling object once the instance is gone.
  ConfigManager::SetAppServiceTypeSource([] {
    auto* dm = DataManager::inst();
    return dm ? dm->AppServiceType : Arvelin::eAppServiceType::UNKNOWN;
  });
  RegisterStateServices(*this);
}

// The ID token is read back from the stored preferences and so survives a restart; the two auth
// keys live only in memory and are dropped.
void DataManager::InitLoginInfo() {
  _idToken = Utility::SecurityPlayerPrefs::GetString(kIdTokenKey, std::nullopt);
  _authKey.reset();
  _mailAuthKey.reset();
  MyDebug::Log("InitLoginInfo : login information reset");
}

// Memory and the stored preference change together. An empty optional deletes the key, so that the
// next InitLoginInfo does not bring the old token back.
void DataManager::SetIdToken(std::optional<std::string> v) {
  _idToken = std::move(v);
  if (_idToken) {
    Utility::SecurityPlayerPrefs::SetString(kIdTokenKey, *_idToken);
  } else {
    Utility::SecurityPlayerPrefs::DeleteKey(kIdTokenKey);
  }
}

std::optional<std::string> DataManager::ChatFamilyName() const {
  // A family without a name yet has nothing to authenticate.
  if (FamilyName().empty()) return std::nullopt;
  return FamilyName();
}

// World and server read as 0 while no channel server is set.
int32_t DataManager::WorldId() const { return _connetedChannelServerInfo ? _connetedChannelServerInfo->WorldId : 0; }
int32_t DataManager::ServerId() const { return _connetedChannelServerInfo ? _connetedChannelServerInfo->ServerId : 0; }

bool DataManager::IsAllOpenContents() const { return VORN_DEVELOPER_BUILD && _isAllOpenContents; }

bool DataManager::isUseCustomDebugUI() {
  if (!VORN_DEVELOPER_BUILD) return false;
  // Asked afresh each time: a sign-out and a sign-in under another account in
  // one run must not keep the first account's answer.
  _isUseCustomDebugUI = 0;
  // With no account id yet nothing can match, and the answer is false.
  for (const auto& id : SystemSettingDocument::TestAccountIDs()) {
    if (_accountId && id == *_accountId) {
      _isUseCustomDebugUI = 1;
      break;
    }
  }
  return _isUseCustomDebugUI == 1;
}

// In a fixed-language build the override is applied on each read, so it wins over whatever
// SetLanguageType stored before.
eLanguageType DataManager::languageType() {
  if (VORN_FIXED_LANGUAGE) _languageType = eLanguageType::ID_ID;
  return _languageType;
}

void DataManager::SetLanguageType(eLanguageType v) {
  _languageType = v;
  TableManager::SetLanguageType(v);
}

// The reset between logins. It empties the models in place, so the model objects stay the same,
// but the pawn slots get new objects: a pawn pointer kept from before no longer belongs to a slot.
// A new per-account field needs its reset here, or it carries over to the next account.
void DataManager::InitializeData() {
  MyDebug::Log("!!! InitializeData()");
  _isRecvBarrackInfo = false;
  ClearGlueState();
  _questDatas->InitializeQuestDatas();
  _questDatas->InitializeMission();
  _appearPacketDelayTime = SystemSettingDocument::AppearPacketDelayTime();
  TableManager::SetCustomCollectionBasicTable();
  TableManager::SetCustomItemCollectionTable();
  TableManager::SetCustomMonsterCollectionTable();
  _instanceDungeonData->InitDungeon();
  for (auto& slot : userPawnDatas) slot = std::make_shared<cUserPawnData>();
  _waitAppearOtherPawnDatas.Clear();
  _otherPawnDatas.Clear();
  _monsterPawnDatas.Clear();
  _matePawnDatas.Clear();
  _npcPawnDatas.Clear();
  _worldPetPawnDatas.Clear();
  _appearReqPawnId.clear();
  _disappearOtherPawnDatas.Clear();
  _disappearMonsterPawnDatas.Clear();
  // Stops a delayed appear step still pending from the last login; the fresh handle then replaces
  // the disposed one.
  _disposableAppearPacketDelay.Dispose();
  _disposableAppearPacketDelay = rx::Disposable();
  _collectionData->Clear();
  _inventoryData->Clear();
  _costumeData->Clear();
  _guildData->ClearData(true);
  _petData->Init();
  _peerageData->Clear();
  ClearMapLimitTimeInfos();
  _worldPetPawnDatas.Clear();
  _instanceDungeonData->Clear();
  _rewardChoiceData->Clear();
  _pioneerData->Clear();
  _bossData->Clear();
  _baronData->Clear();
  _zoneMapData->Clear();
  _expeditionData->Clear();
  _runMainMenuAlarmList.Clear();
  // The next snapshot only adds lockers it does not hold and sets decks slot
  // by slot: what the last login held must be gone before it.
  _craftLimitItemDatas.Clear();
  _craftBookMarkIdxs.clear();
  _cashItems.Clear();
  _shopData->Init();
  _auctionData->Init();
  _mailData->Init();
  _quickSlotData->Clear();
  _penaltyData->Clear();
  _eventData->Init();
  _partyData->Init();
  _optionData->Init();
  _rankData->Init();
  // Chat of the last login must not show in the next one.
  _chatLog.Reset();
  NetworkManager::inst().ChatClearQueue();
  UserBanType = eNetBanType::NONE;
  CheckRunGame = false;
  _myPawnKillerData = {};
  PossibleMailSendCount = 0;
  IsNotUseSaveMode = true;
  AcquireItemActive = true;
  IsInstanceAllDead = false;
  IsWaitChangeCharStat = false;
  IsScouting = false;
  // A time far before any clock reading, so a comparison with the current time does not see a
  // recent hit.
  HitTimeMyPawn = -1e9f;
  AbleUseRandomBox = true;
  _curMapEntryAbility = {};
  _userAutoHunting->SetValue(false);
  if (_services.world) _services.world->ClearAutoMoveDestination();
  _achievementDatas.Clear();
  _attackMeUserUidList.clear();
  _teamFreeSetList.Clear();
  _guildBattleData->Clear();
  _rotationData->Clear();
  // What the signed-out account was told of its formations and its arena
  // standing is not the next account's: the snapshot keeps a formation it
  // holds, and the lobby answers from memory for a minute.
  _formationData->FormationInfos().Clear();
  _arenaData->ForgetAccount();
  // Its passes come by a push the next account may never get.
  _battlePassData->Init();
  // A save still waiting belongs to the account signing out: it must never go
  // under the next sign-in's token. Its steps stay here, and the record is
  // asked for again before anything is judged or saved from them.
  if (_tutorialSaveDropper) _tutorialSaveDropper();
  UpdateManager::CancelDelayCall(std::string("DataManager.TutorialList"));
  _tutorialListAttempts = 0;
  if (!_tutorialUnreported.empty()) _isInitTutorialData = false;
}

// The flag is set first, so that nothing called during the teardown can make inst() build a new
// manager. The object itself is not freed here and inst() keeps returning it.
void DataManager::Shutdown() {
  DataManagerSlot().isDestroy = true;
  ClearGlueState();
  ClearMapLimitTimeInfos();
  _inventoryData->ClearData();
  for (auto& [type, listeners] : onUpdateCurrencyList) listeners.Clear();
  onUpdateCurrencyList.Clear();
}

// An unchanged number returns early and spares the rebuild of the ability stats.
void DataManager::SetFamilyAbilityPresetNum(int16_t v) {
  if (_familyData->abilityPresetNum == v) return;
  _familyData->abilityPresetNum = v;
  _familyData->UpdateAbilityStat();
}

std::string DataManager::FamilyIntroduce() const {
  if (_familyData->introduce.empty()) return TableManager::GetLocalizeString("UI_FAMILY_SELF_INTRODUCTION");
  return _familyData->introduce;
}

// Returns null when the family does not hold this uid; a uid in a pawn slot may also miss here, so
// callers check.
std::shared_ptr<cCharacterData> DataManager::GetHaveCharacterData(uint64_t uid) const {
  std::shared_ptr<cCharacterData> hero;
  _haveCharacterDatas.TryGetValue(uid, hero);
  return hero;
}

// A slot outside 0 to 2 is ignored. Null empties the slot by storing a blank pawn object.
void DataManager::SetUserPawnData(int32_t slot, std::shared_ptr<cUserPawnData> data) {
  if (slot < 0 || slot >= 3) return;
  userPawnDatas[static_cast<size_t>(slot)] = data ? std::move(data) : std::make_shared<cUserPawnData>();
}

// Blank slots are passed over before the uid is compared, so whatever uid a blank pawn reports
// cannot match. Returns null when no slot holds the character.
std::shared_ptr<cUserPawnData> DataManager::GetUserPawnData(uint64_t charUid) const {
  for (const auto& slot : userPawnDatas)
    if (slot && !slot->IsCharacterEmpty() && slot->CharUid() == charUid) return slot;
  return nullptr;
}

void DataManager::InitCharacterUseSkillCount() {
  for (const auto& [uid, hero] : _haveCharacterDatas)
    if (hero) hero->InitSkillUseCount();
}

// Adds up the pawn registries and the uids still requested. The user's own three slots are not
// part of the sum.
size_t DataManager::PawnRegistryCount() const {
  return static_cast<size_t>(_waitAppearOtherPawnDatas.Count() + _otherPawnDatas.Count() + _monsterPawnDatas.Count() +
                             _matePawnDatas.Count() + _npcPawnDatas.Count() + _disappearOtherPawnDatas.Count() +
                             _disappearMonsterPawnDatas.Count() + _worldPetPawnDatas.Count()) +
         _appearReqPawnId.size();
}

// --- Currencies -------------------------------------------------------------

// Listeners may remove themselves or others, or add new ones, while they
// run: a removal during a pass only empties its entry (erased once the
// outermost pass ends), and a listener added during a pass waits for the next.
void DataManager::CurrencyListeners::Invoke(int64_t amount) {
  // An empty list has no last element, so std::prev below would be invalid without this return.
  if (entries.empty()) return;
  // Counts nested passes: a listener may change the same currency and so start another pass over
  // this list. While the count is above 0, Remove and Clear leave the nodes in place, which keeps
  // it and last valid.
  ++invoking;
  // The end of the pass is fixed before it starts. With listeners A and B, a C added by A goes
  // behind B and is not called until the next pass.
  const auto last = std::prev(entries.end());
  for (auto it = entries.begin();; ++it) {
    if (it->fn) it->fn(amount);
    if (it == last) break;
  }
  // Only the outermost pass sweeps. A pass nested in another takes the count from 2 to 1 and
  // leaves the emptied nodes; the outer one takes it to 0 and erases them.
  if (--invoking == 0 && hasEmptied) {
    hasEmptied = false;
    entries.remove_if([](const Entry& e) { return !e.fn; });
  }
}

// The map keeps an iterator to the list node, so removal needs no search. List iterators stay
// valid while other nodes come and go.
void DataManager::CurrencyListeners::Add(int32_t handle, OnUpdateCurrency fn) {
  entries.push_back({handle, std::move(fn)});
  byHandle.emplace(handle, std::prev(entries.end()));
}

// The handle leaves the map in both branches, so a second removal finds nothing and does nothing.
// The map entry goes last because it holds the iterator used to reach the node.
void DataManager::CurrencyListeners::Remove(int32_t handle) {
  const auto found = byHandle.find(handle);
  if (found == byHandle.end()) return;
  if (invoking > 0) {
    found->second->fn = nullptr;
    hasEmptied = true;
  } else {
    entries.erase(found->second);
  }
  byHandle.erase(found);
}

void DataManager::CurrencyListeners::Clear() {
  if (invoking > 0) {
    for (auto& e : entries) e.fn = nullptr;
    hasEmptied = true;
  } else {
    entries.clear();
  }
  byHandle.clear();
}

// Returns 0 and drops the listener when the type has no list, as before Initialize. Handles come
// from one counter shared by all types, so the same number is not given out for two currencies.
int32_t DataManager::AddCurrencyListener(eNetCurrencyType type, OnUpdateCurrency listener) {
  auto* l = onUpdateCurrencyList.Find(type);
  if (!l) return 0;
  const int32_t handle = _nextListenerHandle++;
  l->Add(handle, std::move(listener));
  return handle;
}

// The type must be the one the listener was added under; under another type the handle is not
// found and the listener stays.
void DataManager::RemoveCurrencyListener(eNetCurrencyType type, int32_t handle) {
  if (auto* l = onUpdateCurrencyList.Find(type)) l->Remove(handle);
}

bool DataManager::HasCurrencyListenerEntry(eNetCurrencyType type) const { return onUpdateCurrencyList.ContainsKey(type); }

// The pointer is borrowed from the dictionary. A further Initialize destroys the property behind
// it, so it must not be kept across one.
rx::ReactiveProperty<int64_t>* DataManager::CurrencyValue(eNetCurrencyType type) {
  auto* v = _curCurrencyDic.Find(type);
  return v ? v->get() : nullptr;
}

int64_t DataManager::GetCurrencyCount(eNetCurrencyType type) const {
  if (type == eNetCurrencyType::NONE) return 0;
  const auto* v = _curCurrencyDic.Find(type);
  return v ? (*v)->Value() : 0;
}

// Takes a currency or an item index: one equal to a currency's enum value reads that balance,
// anything else is counted in the inventory.
int64_t DataManager::GetCurrencyCount(int64_t itemIndex) const {
  for (eNetCurrencyType t : EnumValueseNetCurrencyType())
    if (static_cast<int64_t>(t) == itemIndex) return GetCurrencyCount(t);
  return _inventoryData->GetInvenItemCnt(itemIndex);
}

// A type without an entry gets one here, but with no subscription: its listeners and totals do not
// follow until Initialize has set the type up. The amount is stored as given, negative or not.
void DataManager::SetCurrencyCount(eNetCurrencyType type, int64_t amount) {
  if (type == eNetCurrencyType::NONE) return;
  if (auto* v = _curCurrencyDic.Find(type)) {
    (*v)->SetValue(amount);
  } else {
    _curCurrencyDic.Add(type, std::make_unique<rx::ReactiveProperty<int64_t>>(amount));
  }
}

void DataManager::SetServerCurrencyCount(eNetCurrencyType type, int64_t amount) {
  SetCurrencyCount(type, ServerBalance(type, amount));
}

// Applies a signed change and keeps the result between 0 and the 64-bit maximum. A balance of 100
// with -150 gives -50, which is logged and stored as 0. A sum too large stops at the maximum; one
// that overflows downward becomes 0. No acquire event is raised on this path.
void DataManager::AddCurrencyCount(eNetCurrencyType type, int64_t amount) {
  if (type == eNetCurrencyType::NONE) return;
  const int64_t old = GetCurrencyCount(type);
  int64_t sum = 0;
  if (__builtin_add_overflow(old, amount, &sum)) sum = amount > 0 ? std::numeric_limits<int64_t>::max() : 0;
  if (sum < 0) {
    MyDebug::LogErrorFormat("Currency {0}: {1} taken from a balance of {2}; shown as 0",
                            {std::string(EnumNameeNetCurrencyType(type)), amount, old});
    sum = 0;
  }
  SetCurrencyCount(type, sum);
}

void DataManager::UpdateCurrency(const OnUpdateCurrency& listener, int64_t amount) {
  if (listener) listener(amount);
}

void DataManager::InvokeListeners(eNetCurrencyType type) {
  if (auto* l = onUpdateCurrencyList.Find(type); l && !l->entries.empty()) l->Invoke(GetCurrencyCount(type));
}

// Announces increases only, and only for the free and charged parts. The derived totals raise
// nothing, so one gain is not announced twice. VIS also goes to the saving mode display.
void DataManager::RaiseGain(eNetCurrencyType type, int64_t gain) {
  if (gain <= 0) return;
  auto* bus = EventManager::inst();
  if (!bus) return;
  if (IsFesoPart(type)) {
    bus->OnItemAcquireEvent(static_cast<int64_t>(type), gain, 0);
  } else if (IsVisPart(type)) {
    bus->OnItemAcquireEvent(static_cast<int64_t>(type), gain, 0);
    bus->OnSavingModeEvent(kGetVis, gain, 0);
  }
}

// Takes a new balance, not a change. The old one has to be read before the store to find the gain:
// 100 to 130 announces 30, while 100 to 70 gives -30 and announces nothing.
void DataManager::UpdateCurrency(eNetCurrencyType type, int64_t amount) {
  amount = ServerBalance(type, amount);
  const int64_t old = GetCurrencyCount(type);
  SetCurrencyCount(type, amount);
  InvokeListeners(type);
  RaiseGain(type, runtime::WrapSub(amount, old));
}

// Both old balances are read before either is stored, because storing one may run callbacks. The
// explicit listener calls come after both stores, so listeners called from there can read both new
// balances.
void DataManager::UpdateCurrency(eNetCurrencyType type1, int64_t amount1, eNetCurrencyType type2, int64_t amount2) {
  amount1 = ServerBalance(type1, amount1);
  amount2 = ServerBalance(type2, amount2);
  const int64_t old1 = GetCurrencyCount(type1);
  const int64_t old2 = GetCurrencyCount(type2);
  SetCurrencyCount(type1, amount1);
  SetCurrencyCount(type2, amount2);
  InvokeListeners(type1);
  InvokeListeners(type2);
  RaiseGain(type1, runtime::WrapSub(amount1, old1));
  RaiseGain(type2, runtime::WrapSub(amount2, old2));
}

// NONE and CASH are never reported as lacking, since their amount is not judged here. For others
// the shortfall is needed minus held and may be negative: 100 needed with 130 held gives -30 and
// false.
bool DataManager::IsLackCurrency(eNetCurrencyType type, int64_t needed, int64_t& shortfall) const {
  if (type == eNetCurrencyType::NONE || type == eNetCurrencyType::CASH) {
    shortfall = 0;
    return false;
  }
  shortfall = runtime::WrapSub(needed, GetCurrencyCount(type));
  return shortfall > 0;
}

int64_t DataManager::GetItemTotalCount(int64_t index) const { return _inventoryData->GetTotalCount(index); }
// Treats two indexes as one pool, which IsLackItem relies on: 3 of one and 4 of the other fall
// short of 10. Passing the same index twice counts its items twice.
int64_t DataManager::GetItemTotalCount(int64_t index1, int64_t index2) const {
  return runtime::WrapAdd(GetItemTotalCount(index1), GetItemTotalCount(index2));
}
bool DataManager::IsLackItem(int64_t index1, int64_t index2, int64_t needed) const {
  return GetItemTotalCount(index1, index2) < needed;
}
int64_t DataManager::GetInvenItemTotalCount(int64_t index) const { return _inventoryData->GetInvenItemCnt(index); }

// The bag is searched first; an item not found there is looked for among the heroes' worn
// equipment. A uid found in neither place changes nothing.
void DataManager::OnDeleteItem(uint64_t itemUid) {
  if (_inventoryData->GetInvenItem(itemUid)) {
    _inventoryData->PullOutItem(itemUid, true);
    if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
    return;
  }
  OnDeleteEquipItem(itemUid);
}

std::shared_ptr<cItemData> DataManager::FindEquippedItem(uint64_t itemUid) const {
  for (const auto& [uid, hero] : _haveCharacterDatas) {
    if (!hero) continue;
    for (const auto& [slot, item] : hero->EquipItemDatas())
      if (item && item->Uid() == itemUid) return item;
  }
  return nullptr;
}

void DataManager::OnDeleteEquipItem(uint64_t itemUid) {
  for (const auto& [uid, hero] : _haveCharacterDatas) {
    if (!hero) continue;
    for (const auto& [slot, item] : hero->EquipItemDatas()) {
      if (!item || item->Uid() != itemUid) continue;
      // A copy of the shared pointer keeps the item alive for the refresh event and the unequip,
      // even once the hero's equipment lets go of it.
      const auto keep = item;
      auto* bus = EventManager::inst();
      if (bus) bus->OnItemRefresh(keep, cItemRefresh::eType::Destroy);
      hero->UnEquipItem(slot, true, true);
      hero->ShowChangedStatusValue();
      if (bus) bus->OnUserCharEquipDataUpdatEvent(hero->Uid());
      // Leaves both loops at once, as UnEquipItem has just changed the equipment being walked. An
      // item uid is taken to be worn in one place only.
      return;
    }
  }
}

// --- Tutorial progress ------------------------------------------------------

bool DataManager::IsTutorialState(Types::eTutorialSaveType type) const {
  // The flags span bits 0 to 63; a type outside that range reads as not done, and SetTutorialState
  // ignores it.
  const int n = static_cast<int>(type);
  return n >= 0 && n < 64 && _tutorialState.Is(n);
}

void DataManager::SetTutorialState(Types::eTutorialSaveType type, bool on) {
  const int n = static_cast<int>(type);
  if (n < 0 || n >= 64) return;
  // A repeated call with the same value stops here, so it causes neither a save nor a second
  // analytics report.
  if (_tutorialState.Is(n) == on) return;
  _tutorialState.SetFlag(n, on);
  MyDebug::Log([&] { return runtime::Format("!!! SetTutorialState : {0}, {1}", {FamilyUid(), _tutorialState.ToString()}); });
  _tutorialUnreported.push_back(type);
  SendTutorialState();
}

void DataManager::SendTutorialState() {
  // Each save is the whole word list: sent before the server's record is in,
  // it would write a list of zeros over a returning player's progress. The
  // change waits in the flags and is merged into the record when it comes.
  if (!_isInitTutorialData) return;
  // With no sender installed the change is only marked as unsaved; the flags and the list of
  // unreported steps keep it.
  if (!_tutorialSaveSender) {
    _tutorialDirty = true;
    return;
  }
  // Cleared before the sender runs, because the reply may set it again; clearing it afterwards
  // could wipe out a failure already noted.
  _tutorialDirty = false;
  const auto words = _tutorialState.GetValue();
  // The steps this save carries are reported once it is stored.
  auto steps = std::move(_tutorialUnreported);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before new steps are
  // collected in it.
  _tutorialUnreported.clear();
  _tutorialSaveSender(words, [steps = std::move(steps)](eNetResultType result) {
    auto* self = DataManager::inst();
    if (!self) return;
    if (result != eNetResultType::SUCCESS) {
      // The server kept the old progress: send the whole flag again at the
      // next change or login.
      self->_tutorialDirty = true;
      // Failed steps go in front of those added meanwhile, which keeps their order: A failed and B
      // added since gives A, B for the next save.
      self->_tutorialUnreported.insert(self->_tutorialUnreported.begin(), steps.begin(), steps.end());
      MyDebug::LogErrorFormat("RecvHttp_TutorialSave ({0})", {EnumNameeNetResultType(result)});
      return;
    }
    if (auto* analytics = self->_services.analytics)
      for (auto step : steps) analytics->TutorialComplete(step);
  });
}

// The first sign-in of a run has no earlier family to compare with and clears nothing; signing in
// again under the same family keeps the unsaved steps too.
void DataManager::NoteSignedInFamily(uint64_t family) {
  if (_tutorialFamily && *_tutorialFamily != family) {
    // Another account's bits: none is saved, or judges a tutorial done,
    // until this family's own record comes.
    _isInitTutorialData = false;
    _tutorialState.ResetAll();
    _tutorialUnreported.clear();
    _tutorialDirty = false;
    // Its amounts too: the snapshot sets only the currencies it lists.
    for (auto& [type, amount] : _curCurrencyDic) amount->SetValue(0);
  }
  _tutorialFamily = family;
}

// Clears the flags in memory only: nothing is sent, and the unreported steps stay listed.
void DataManager::InitTutorial() {
  _tutorialState.ResetAll();
  MyDebug::Log([&] { return runtime::Format("!!! InitTutorial : {0}, {1}", {FamilyUid(), _tutorialState.ToString()}); });
}

// Picks the window for a start tutorial and hands it to the UI with the step it stands for. It
// stops if a tutorial is already open, the step is done, the required quest is not in progress, or
// the UI already has an effect event for that window. The step is not marked done here.
void DataManager::OpenTutorial(eTutorialStateType type) {
  using T = Types::eTutorialSaveType;
  auto* ui = _services.ui;
  if (ui && ui->IsOpenedTutorialUI()) return;
  const char* window = nullptr;
  T save = T::None;
  // Whether the quest a step waits for is in progress; `needed` says a
  // missing map entry still asks for quest 0.
  auto questDoing = [this](T step, bool needed) {
    int64_t quest = 0;
    if (!TableManager::turorialRequiredPlayingQuestIndexes().TryGetValue(static_cast<int32_t>(step), quest) && !needed)
      return true;
    std::shared_ptr<cQuestData> q;
    return _questDatas->TryGetQuestData(quest, q) && q->State() == cQuestData::E_QUEST_STATE::QUEST_DOING;
  };
  switch (type) {
    case eTutorialStateType::START_6TH:
      if (IsTutorialState(T::Start_6th)) return;
      window = "UITutorial_001_6thStart";
      save = T::Start_6th;
      break;
    case eTutorialStateType::START_5TH:
      if (IsTutorialState(T::Start_5th) || !questDoing(T::Start_5th, true)) return;
      window = "UITutorial_001_5thStart";
      save = T::Start_5th;
      break;
    case eTutorialStateType::START_4TH:
      if (IsTutorialState(T::Start_4th) || !questDoing(T::Start_4th, false)) return;
      window = "UITutorial_001_4thStart";
      save = T::Start_4th;
      break;
    default:
      return;
  }
  if (!ui || ui->IsUIEffectEvent(window)) return;
  ui->SetTutorialUIEffectEvent(window, save);
}

bool DataManager::IsPlayingRecurtTutorial() const {
  return IsCurZoneCity() && IsTutorialState(Types::eTutorialSaveType::Recruit);
}

// Returns the first slot, 0 to 2, whose living hero has its second stance unlocked, or -1 if there
// is none or the tutorial is done. A hero or table row that cannot be found skips that slot, not
// the whole search.
int32_t DataManager::IsChangeStanceTutorial() const {
  if (IsTutorialState(Types::eTutorialSaveType::ChangeStance)) return -1;
  for (int32_t i = 0; i < 3; ++i) {
    const auto& slot = userPawnDatas[static_cast<size_t>(i)];
    if (!slot || slot->IsCharacterEmpty() || slot->IsDead()) continue;
    const auto hero = GetHaveCharacterData(slot->CharUid());
    if (!hero) {
      MyDebug::LogErrorFormat("IsChangeStanceTutorial : Not find CharacterData({0}) : slot = {1}",
                              {slot->TableIndex(), i});
      continue;
    }
    const auto record = detail::Row(TableManager::characterBasicTable(), hero->TableIndex());
    if (!record) continue;
    // A zero STANCE_INDEX02 is ruled out before the unlock check.
    if (record->STANCE_INDEX02 != 0 && hero->IsUnlockStance(record->STANCE_INDEX02)) return i;
  }
  return -1;
}

// --- Current map and area -------------------------------------------------------

namespace {

// An empty text counts as blank too, since the search finds no character at all.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// "[2,5]" or "2,5": the job indexes; an entry that is no number is logged and left out.
std::vector<int32_t> ParseJobIndexes(std::string_view text, int64_t mapIndex) {
  const auto first = text.find_first_not_of("[]");
  const auto last = text.find_last_not_of("[]");
  std::vector<int32_t> jobs;
  if (first == std::string_view::npos) return jobs;
  text = text.substr(first, last - first + 1);
  size_t at = 0;
  // Equality lets the loop look at the empty piece after a trailing comma, which is then skipped.
  // For "2,5" the start goes 0, 2, 4: the last token has no comma, so its end is clamped to the
  // length 3, and 4 ends the loop.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const auto token = text.substr(at, comma - at);
    at = comma + 1;
    if (token.empty()) continue;
    int64_t v = 0;
    if (Arvelin::detail::ParseInteger(token, INT32_MIN, INT32_MAX, v)) {
      jobs.push_back(static_cast<int32_t>(v));
    } else {
      MyDebug::LogErrorFormat("UpdateMapInfos : map {0} has a job index that is no number ({1})",
                              {mapIndex, std::string(token)});
    }
  }
  return jobs;
}

}  // namespace

void DataManager::UpdateMapInfos(const tbl::cMapBasicTable_Record& record) {
  if (_preMapIndex == 0) _preMapIndex = record.MAP_INDEX;
  // A repeat for the current map changes nothing below, so the remembered previous map, position
  // and direction survive it.
  if (_curMapIndex->Value() == record.MAP_INDEX) return;
  _preMapIndex = _curMapIndex->Value();
  // The slot index is clamped to 0 to 2 before it is used as an array index: -1 reads slot 0. The
  // leader's pose is taken before the new map is published, while it still belongs to the old one.
  const auto& leader = userPawnDatas[static_cast<size_t>(std::clamp(leaderSlotIndex, 0, 2))];
  _preMapLastPositoin = leader ? leader->Position() : engine::Vector3{};
  _preMapLastDirection = leader ? leader->Direction() : 0.0f;
  _curMapAreaType = record.AREA_TYPE;
  _curPKType = record.PK_TYPE;
  _curEmergenceType = record.EMERGENCE_TYPE;
  // Subscribers of the map index may run inside this call, so area, PK and emergence types are
  // stored ahead of it. Sector size and entry limits follow only afterwards.
  _curMapIndex->SetValue(record.MAP_INDEX);
  if (const auto map = detail::Row(TableManager::mapBasicTable(), _curMapIndex->Value())) {
    _curMapSectorSize = map->SECTOR_SIZE;
    const auto& text = map->ENTRY_ABILITY_HERO;
    if (IsBlank(text) || text == "[]") {
      _curMapEntryAbility = {};
    } else {
      _curMapEntryAbility._jobIndexs = ParseJobIndexes(text, map->MAP_INDEX);
      _curMapEntryAbility._type = map->ENTRY_ABILITY_TYPE;
      _curMapEntryAbility._value = map->ENTRY_ABILITY_TYPE_VALUE;
    }
  } else {
    // A map without a table row gets a sector size of 10 and no entry limits, so the last map's
    // values do not linger.
    _curMapSectorSize = 10;
    _curMapEntryAbility = {};
  }
  RefreshUserSpeedValue();
  // Entering a city, an instance or a limited zone ends automatic hunting; other areas leave it as
  // it was. Only a city is remembered as the last one visited.
  switch (record.AREA_TYPE) {
    case eNetAreaType::ZONE_CITY:
      _lastCityMapIndex = record.MAP_INDEX;
      _userAutoHunting->SetValue(false);
      break;
    case eNetAreaType::INSTANCE_PVE:
    case eNetAreaType::ZONE_LIMIT:
      _userAutoHunting->SetValue(false);
      break;
    default:
      break;
  }
}

// --- Menu alarms --------------------------------------------------------------

bool DataManager::IsShowRunMainPanelMenuAlarm(ePanelBtnType button) const {
  bool v = false;
  _runMainMenuAlarmList.TryGetValue(button, v);
  return v;
}

namespace {
// A locked content's alarm waits, flag set, until the content opens.
bool IsMenuAlarmContentOpen(ePanelBtnType button) {
  // A missing table counts as closed, so alarms are then kept but not drawn.
  const auto* table = TableManager::contentsOpenTable();
  return table && table->IsOpenContents(DataManager::ConvertContentsType(button)) == 1;
}
}  // namespace

// The flag is stored before the UI is asked, so an alarm raised while the main panel is absent or
// the content is locked is not lost.
void DataManager::ShowRunMainPanelMenuAlarm(ePanelBtnType button) {
  _runMainMenuAlarmList.Set(button, true);
  if (_services.ui && _services.ui->HasRunMain() && IsMenuAlarmContentOpen(button))
    _services.ui->SetRunMainAlarmMark(button, true);
}

// For locked content the call does nothing and the flag stays set, so hiding cannot discard an
// alarm that has not been shown yet.
void DataManager::HideRunMainPanelMenuAlarm(ePanelBtnType button) {
  if (!IsShowRunMainPanelMenuAlarm(button) || !IsMenuAlarmContentOpen(button)) return;
  _runMainMenuAlarmList.Set(button, false);
  if (_services.ui && _services.ui->HasRunMain()) _services.ui->SetRunMainAlarmMark(button, false);
}

// Returns null when the preset list is empty, so callers need a check even with the fallback.
std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> DataManager::CurrentFamilyAbilityPresetInfo() const {
  std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> preset;
  if (_familyData->abilityPresetInfos.TryGetValue(_familyData->abilityPresetNum, preset)) return preset;
  // A preset number the list lacks reads as its first entry.
  for (const auto& [number, first] : _familyData->abilityPresetInfos) return first;
  return nullptr;
}

// --- Battle power refreshes ---------------------------------------------------

void DataManager::RefreshTeamBattlePower(bool isEventCall) {
  // A slot whose hero is not in the owned list is logged and skipped; the remaining slots are
  // still refreshed.
  for (const auto& slot : userPawnDatas) {
    if (!slot || slot->IsCharacterEmpty()) continue;
    const auto hero = GetHaveCharacterData(slot->CharUid());
    if (!hero) {
      MyDebug::LogErrorFormat("RefreshTeamBattlePower : Not find haveCharacterDatas : charUid = {0}", {slot->CharUid()});
      continue;
    }
    hero->RefreshBattlePower(isEventCall);
  }
}

void DataManager::RefreshHaveAllCharBattlePower() {
  const float start = engine::Time::realtimeSinceStartup();
  for (const auto& [uid, hero] : _haveCharacterDatas)
    if (hero) hero->RefreshBattlePower(false);
  MyDebug::Log([&] {
    return runtime::Format("!!! RefreshHaveAllCharBattlePower End : {0}",
                           {engine::Time::realtimeSinceStartup() - start});
  });
}

// Summed in 64 bits and then clamped, because many heroes could pass the 32-bit range: a sum of
// 3000000000 is returned as 2147483647, and a negative one as 0.
int32_t DataManager::FamilyBattlePower() {
  int64_t sum = 0;
  for (const auto& e : _haveCharacterDatas)
    if (e.value) sum += e.value->GetBattlePower(0);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// Counts only the heroes standing in the three slots, and returns the 64-bit sum without a clamp.
// A slot whose hero is not found adds nothing and is not logged here.
int64_t DataManager::TeamBattlePower() {
  int64_t sum = 0;
  for (const auto& slot : userPawnDatas) {
    if (!slot || slot->IsCharacterEmpty()) continue;
    if (const auto hero = GetHaveCharacterData(slot->CharUid())) sum += hero->GetBattlePower(0);
  }
  return sum;
}

}  // namespace VORN
