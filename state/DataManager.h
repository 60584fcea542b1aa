#pragma once
// The root of the client's model of the signed-in account: login and
// connection values, the family, the owned heroes and the three party slots,
// the pawns in sight, the currencies, the current map, tutorial progress,
// shared flags and one model per feature. A plain object, created on first
// use, initialised once, reset before every login, ended at quit. Main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"
#include "framework/BitFlag.h"
#include "framework/Utils.h"
#include "messages/common/Enums_generated.h"
#include "messages/common/OutlawRecords_generated.h"
#include "net/handlers/PushServices.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetServices.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "state/ContentModels.h"
#include "state/StatBucket.h"
#include "state/StatFormulas.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cCollectionData.h"
#include "state/cCostumeData.h"
#include "state/cExpeditionData.h"
#include "state/cFamilyData.h"
#include "state/cOptionData.h"
#include "state/cQuickSlotData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/cArenaData.h"
#include "state/models/cHotTimeBuffData.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/Enums.h"

namespace engine {
class GameObject;
}
namespace AiArenaLib {
class AEAppear;
}

namespace VORN {

class cInventoryData;
class cOtherPawnData;
class cMonsterPawnData;
class cMatePawnData;
class cNonPlayerPawnData;
class cPetPawnData;
class cBasePawnData;
class cTargetData;
class NetworkManager;
namespace NetPacket {
struct sNetEquipSwapInfoT;
struct sNetFamilyAbilityPresetInfoT;
struct sNetDeckInfoT;
struct sNetDeckSaveInfoT;
struct sNetGuildBattleDeckSaveInfoT;
struct sNetAchievementGroupInfoT;
struct sNetAchievementInfoT;
struct sNetMapLimitTimeInfoT;
struct sNetAutoExtractT;
struct sNetServerInfoT;
struct sNetCashLockerInfoT;
struct sNetDeckInfoT;
struct sNetDeckSaveInfoT;
struct sNetCharacterDetailInfoT;
struct sNetActorInfoT;
struct sNetCastingSkillInfoT;
struct sNetSummonSuicideInfoT;
struct sNetCastSkillInfoT;
struct sNetTargetInfoT;
struct sNetBuffInfoT;
struct sNetUpdateHpInfoT;
struct sNetUpdateSpInfoT;
struct sNetUpdateBuffInfoT;
}
namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
struct sNetRecv_NtfyUpdateCharExpT;
struct sNetRecv_NtfyCharLevelUpToMeT;
struct sNetRecv_NtfyCharLevelUpT;
struct sNetRecv_NtfyCharacterAcquireT;
struct sNetRecv_CharacterPromotionT;
struct sNetRecv_SkillLevelUpT;
struct sNetRecv_NtfyCharacterCostumeUpdateT;
struct sNetRecv_NtfyCharacterItemUpdateT;
struct sNetRecv_NtfyUpdateCurrencyT;
struct sNetRecv_NtfyUpdateFamilyExpT;
struct sNetRecv_NtfyFamilyLevelUpT;
struct sNetRecv_NtfyFieldBossListT;
struct sNetRecv_NtfyFieldBossSpawnT;
struct sNetRecv_NtfyFieldBossDeadT;
struct sNetRecv_NtfyBaronHistoryListT;
struct sNetRecv_NtfyUpdateBaronLevelT;
struct sNetRecv_NtfyOtherDeckExchangeT;
struct sNetRecv_NtfyUpdateBaronStateT;
struct sNetRecv_TerrainChannelInfoT;
struct sNetRecv_MoveChannelT;
struct sNetRecv_NtfyChannelIdT;
struct sNetRecv_NtfyChatT;
struct sNetRecv_NtfyMapLimitTimeInfoT;
struct sNetRecv_NtfyMapLimitTimeInfoListT;
struct sNetRecv_NtfyShopTimeSaleT;
struct sNetRecv_NtfyShopUserBuyLimitInfoT;
struct sNetRecv_NtfyShopUserSemiGachaStepInfoT;
struct sNetRecv_NtfyShopUserStepUpStepInfoT;
struct sNetRecv_NtfyShopUserTimeSaleInfoT;
struct sNetRecv_NtfyUserRandomboxGuaranteeInfoT;
struct sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT;
struct sNetRecv_ItemUseCharacterExpT;
struct sNetRecv_CraftLimitInfoT;
struct sNetRecv_ItemUseRandomBoxT;
struct sNetRecv_ItemUsePackageBoxT;
struct sNetRecv_BarrackInfoT;
struct sNetRecv_FamilyCreateT;
struct sNetRecv_NtfyCharacterListT;
struct sNetRecv_CharacterSelectT;
struct sNetRecv_CharacterInitT;
struct sNetRecv_QuestTalkHistoryT;
struct sNetRecv_PioneerListT;
struct sNetRecv_AppearRequestT;
struct sNetRecv_NtfyInfluenceChangeT;
struct sNetRecv_NtfyApplyOperationAbilityT;
struct sNetRecv_NtfyChangeStanceT;
struct sNetRecv_CharacterChangeT;
struct sNetRecv_DeckExchangeT;
}  // namespace NetPacket::C2S
namespace NetPacket::C2WB {
struct sNetRecv_GuildBattleTargetT;
struct sNetRecv_GuildBattleTournamentListT;
struct sNetRecv_BookMarkListT;
struct sNetRecv_TutorialListT;
}  // namespace NetPacket::C2WB

// The story tutorials a trigger can start.
enum class eTutorialStateType : int32_t {
  NONE = 0, START_1ST = 1, START_2ND = 2, START_3TH = 3, START_4TH = 4, START_5TH = 5, START_6TH = 6, START_7TH = 7,
  START_8TH = 8, RECURT = 9, TEAM_SETTING = 10,
};

class DataManager final : public INetDataManager {
 public:
  using OnUpdateCurrency = std::function<void(int64_t)>;
  // The web-API tutorial save: the flag's words, and the completion with the
  // reply's result (not called when the transport failed).
  using TutorialSaveSender = std::function<void(std::vector<int32_t>, std::function<void(eNetResultType)>)>;

  struct sMyPawnKillerData {
    int32_t _pawnId = 0;
    std::string _name;
  };
  struct sMapEntryAbility {
    std::optional<std::vector<int32_t>> _jobIndexs;
    eNetAbilityType _type = eNetAbilityType::NONE;
    int32_t _value = 0;
  };

  // Created on first access; none is created once Shutdown has run.
  static DataManager* inst();
  // Forgets the instance and the shutdown mark (tests).
  static void ResetForTests();

  DataManager();
  ~DataManager() override;
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  void Initialize(engine::GameObject* gameObject);
  void InitLoginInfo();
  void InitializeData();
  void Shutdown();
  // The services of the layers above (world, windows, sound).
  void SetServices(StateServices services) { _services = services; }
  const StateServices& Services() const { return _services; }

  // Account and connection. The identity token and the keys are never logged.
  const std::optional<std::string>& AccountId() const { return _accountId; }
  void SetAccountId(std::optional<std::string> v) { _accountId = std::move(v); }
  const std::optional<std::string>& AuthKey() const { return _authKey; }
  void SetAuthKey(std::optional<std::string> v) { _authKey = std::move(v); }
  const std::optional<std::string>& MailAuthKey() const { return _mailAuthKey; }
  void SetMailAuthKey(std::optional<std::string> v) { _mailAuthKey = std::move(v); }
  uint32_t ConnectKey() const { return _connectKey; }
  void SetConnectKey(uint32_t v) { _connectKey = v; }
  // Whether the last sign-in came with the player's own identity check.
  bool IsSucceededSelfAuth() const { return _isSucceededSelfAuth; }
  void SetIsSucceededSelfAuth(bool v) { _isSucceededSelfAuth = v; }
  const std::optional<std::string>& IdToken() const { return _idToken; }
  void SetIdToken(std::optional<std::string> v);
  // Developer builds only; a release build always answers false.
  bool IsAllOpenContents() const;
  void SetIsAllOpenContents(bool v) { _isAllOpenContents = v; }
  bool isUseCustomDebugUI();
  const std::string& WebIp() const { return _webIp; }
  void SetWebIp(std::string v) { _webIp = std::move(v); }
  int32_t WebPort() const { return _webPort; }
  void SetWebPort(int32_t v) { _webPort = v; }
  int8_t OsType() const { return 29; }
  int32_t ChannelID() const { return _ChannelID; }
  // The game server the client is connected to; its world and server ids.
  const std::shared_ptr<NetPacket::sNetServerInfoT>& ConnetedChannelServerInfo() const {
    return _connetedChannelServerInfo;
  }
  void SetConnetedChannelServerInfo(std::shared_ptr<NetPacket::sNetServerInfoT> v) {
    _connetedChannelServerInfo = std::move(v);
  }
  int32_t WorldId() const;
  int32_t ServerId() const;
  // Always ID_ID unless the build asks for the stored choice.
  eLanguageType languageType();
  void SetLanguageType(eLanguageType v);

  // Login progress.
  bool IsRecvBarrackInfo() const { return _isRecvBarrackInfo; }
  void SetIsRecvBarrackInfo(bool v) { _isRecvBarrackInfo = v; }
  bool IsCharacterInitComplete() const { return isCharacterInitComplete; }
  void SetIsCharacterInitComplete(bool v) { isCharacterInitComplete = v; }
  bool InitOnlyTheFirstPkt() const { return _initOnlyTheFirstPkt; }
  void SetInitOnlyTheFirstPkt(bool v) { _initOnlyTheFirstPkt = v; }

  // Family.
  cFamilyData& FamilyData() { return *_familyData; }
  bool FamilyInitDetailInfo() const { return _familyData->initDetailInfo; }
  uint64_t FamilyUid() const { return _familyData->userUid; }
  void SetFamilyUid(uint64_t v) { _familyData->userUid = v; }
  const std::string& FamilyName() const { return _familyData->name; }
  void SetFamilyName(std::string v) { _familyData->name = std::move(v); }
  int16_t FamilyLevel() const { return _familyData->level; }
  int64_t FamilyLevelExp() const { return _familyData->exp; }
  int16_t FamilyAbilityPoint() const { return _familyData->abilityPoint; }
  void SetFamilyAbilityPoint(int16_t v) { _familyData->abilityPoint = v; }
  int16_t FamilyAbilityPresetNum() const { return _familyData->abilityPresetNum; }
  void SetFamilyAbilityPresetNum(int16_t v);
  std::string FamilyIntroduce() const;

  // Heroes and party slots.
  cCharacterData::HeroMap& HaveCharacterDatas() { return _haveCharacterDatas; }
  std::vector<int64_t>& HaveCharacterIndexs() { return haveCharacterIndexs; }
  std::shared_ptr<cCharacterData> GetHaveCharacterData(uint64_t uid) const;
  uint64_t LeaderUid() const { return _leaderUid; }
  // The leader's hero, or none.
  std::shared_ptr<cCharacterData> LeaderCharData() const { return GetHaveCharacterData(_leaderUid); }
  void SetLeaderUid(uint64_t v) { _leaderUid = v; }
  const std::array<std::shared_ptr<cUserPawnData>, 3>& UserPawnDatas() const { return userPawnDatas; }
  void SetUserPawnData(int32_t slot, std::shared_ptr<cUserPawnData> data);
  // The first slot (0, 1, 2) holding the hero, or none.
  std::shared_ptr<cUserPawnData> GetUserPawnData(uint64_t charUid) const;
  bool IsUserPawnData(uint64_t charUid) const { return GetUserPawnData(charUid) != nullptr; }
  bool IsUsePawnFromUID(uint64_t charUid) const { return IsUserPawnData(charUid); }
  // The own family: the three slots; another: its players in sight.
  std::vector<std::shared_ptr<cBasePawnData>> GetPawnDatas(uint64_t familyUid) const;
  // A slot's hero wears an item of that index.
  bool IsHasEquipInUsePawn(int64_t itemIndex) const;
  rx::ReactiveProperty<bool>& UserAutoHunting() { return *_userAutoHunting; }
  void InitCharacterUseSkillCount();
  size_t PawnRegistryCount() const;

  // Currencies.
  int64_t GetCurrencyCount(eNetCurrencyType type) const;
  int64_t GetCurrencyCount(int64_t itemIndex) const;
  void SetCurrencyCount(eNetCurrencyType type, int64_t amount);
  // A balance as the server gives it: a negative one is logged and set as 0.
  void SetServerCurrencyCount(eNetCurrencyType type, int64_t amount);
  // Held between 0 and the largest balance.
  void AddCurrencyCount(eNetCurrencyType type, int64_t amount);
  void UpdateCurrency(eNetCurrencyType type, int64_t amount);
  void UpdateCurrency(eNetCurrencyType type1, int64_t amount1, eNetCurrencyType type2, int64_t amount2);
  static void UpdateCurrency(const OnUpdateCurrency& listener, int64_t amount);
  bool IsLackCurrency(eNetCurrencyType type, int64_t needed, int64_t& shortfall) const;
  // Multicast listener table by currency type; a handle removes one entry.
  int32_t AddCurrencyListener(eNetCurrencyType type, OnUpdateCurrency listener);
  void RemoveCurrencyListener(eNetCurrencyType type, int32_t handle);
  bool HasCurrencyListenerEntry(eNetCurrencyType type) const;
  rx::ReactiveProperty<int64_t>* CurrencyValue(eNetCurrencyType type);
  bool IsLackItem(int64_t index1, int64_t index2, int64_t needed) const;
  int64_t GetItemTotalCount(int64_t index) const;
  int64_t GetItemTotalCount(int64_t index1, int64_t index2) const;
  int64_t GetInvenItemTotalCount(int64_t index) const;
  void OnDeleteItem(uint64_t itemUid);
  // The worn item of that uid on any owned hero, or none.
  std::shared_ptr<cItemData> FindEquippedItem(uint64_t itemUid) const;
  void OnDeleteEquipItem(uint64_t itemUid);

  // Tutorial progress.
  bool IsTutorialState(Types::eTutorialSaveType type) const;
  void SetTutorialState(Types::eTutorialSaveType type, bool on);
  void InitTutorial();
  // Resends the flag when an earlier save failed (a login calls it).
  bool IsTutorialStateDirty() const { return _tutorialDirty; }
  void SetTutorialSaveSender(TutorialSaveSender sender) { _tutorialSaveSender = std::move(sender); }
  // Forgets the saves not yet stored; their completions run with a failure.
  void SetTutorialSaveDropper(std::function<void()> dropper) { _tutorialSaveDropper = std::move(dropper); }
  bool HasTutorialSaveDropper() const { return static_cast<bool>(_tutorialSaveDropper); }
  bool HasTutorialSaveSender() const { return static_cast<bool>(_tutorialSaveSender); }
  Utility::BitFlag& TutorialState() { return _tutorialState; }

  // Story tutorials a trigger starts, and the tests of the HUD.
  void OpenTutorial(eTutorialStateType type);
  bool IsPlayingRecurtTutorial() const;
  // The first party slot whose hero can switch to its second stance, or -1.
  int32_t IsChangeStanceTutorial() const;

  // Current map and area.
  void UpdateMapInfos(const tbl::cMapBasicTable_Record& record);
  int64_t preMapIndex() const { return _preMapIndex; }
  const engine::Vector3& PreMapLastPositoin() const { return _preMapLastPositoin; }
  float PreMapLastDirection() const { return _preMapLastDirection; }
  int64_t curMapIndex() const { return _curMapIndex->Value(); }
  int64_t CurMapIndex() const { return _curMapIndex->Value(); }

  // The sign-in kind, owned by the account manager, which installs its source.
  eNetSNSAccessType UserType() const { return _userTypeSource ? _userTypeSource() : eNetSNSAccessType::NONE; }
  void SetUserTypeSource(std::function<eNetSNSAccessType()> source) { _userTypeSource = std::move(source); }
  bool HasUserTypeSource() const { return static_cast<bool>(_userTypeSource); }
  rx::ReactiveProperty<int64_t>& curMapIndexEvent() { return *_curMapIndex; }
  int32_t CurMapSectorSize() const { return _curMapSectorSize; }
  void SetCurMapSectorSizeForTests(int32_t size) { _curMapSectorSize = size; }
  eNetAreaPkType curPKType() const { return _curPKType; }
  eNetAreaType curMapAreaType() const { return _curMapAreaType; }
  void SetCurMapAreaType(eNetAreaType v) { _curMapAreaType = v; }
  eEMERGENCEType curEmergenceType() const { return _curEmergenceType; }
  float curCityTex() const { return _curCityTex; }
  sMapEntryAbility& CurMapEntryAbility() { return _curMapEntryAbility; }
  bool HasCurMapEntryAbility() const { return _curMapEntryAbility._jobIndexs && !_curMapEntryAbility._jobIndexs->empty(); }
  bool IsCurZoneCity() const { return _curMapAreaType == eNetAreaType::ZONE_CITY; }
  bool IsCurZoneField() const { return _curMapAreaType == eNetAreaType::ZONE_FIELD; }
  bool IsCurZoneLimit() const { return _curMapAreaType == eNetAreaType::ZONE_LIMIT; }
  bool IsCurArenaWorld() const { return _curMapAreaType == eNetAreaType::INSTANCE_PVP; }
  bool IsCurPvEWorld() const { return _curMapAreaType == eNetAreaType::INSTANCE_PVE; }
  bool IsCurZoneGvg() const { return _curMapAreaType == eNetAreaType::INSTANCE_GVG; }
  bool IsCurInstanceMap() const { return IsCurArenaWorld() || IsCurPvEWorld() || IsCurZoneGvg(); }

  // Red dots of the field screen's menu buttons.
  bool IsShowRunMainPanelMenuAlarm(ePanelBtnType button) const;
  void ShowRunMainPanelMenuAlarm(ePanelBtnType button);
  void HideRunMainPanelMenuAlarm(ePanelBtnType button);
  // Every stored red-dot flag, in the order the types were first set.
  const runtime::Dictionary<ePanelBtnType, bool>& RunMainMenuAlarmList() const { return _runMainMenuAlarmList; }
  // The family-ability preset in use, or none.
  std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> CurrentFamilyAbilityPresetInfo() const;

  // Stat road.
  static StatResult CalculTotalStatValue(const cStatBucket* characterStatDic, const cStatBucket* itemBasicStatDic,
                                         const cStatBucket* itemUpdateStatDic, const cStatBucket* subStatDic,
                                         int64_t stanceIndex, int32_t charLv,
                                         std::span<const eCharacterStatType> calculTypes, bool isCalculSpdPerValue);
  float GetFamilyStat(eNetFamilyStatType type);
  // The constant of that name; a missing row is logged and reads 0.
  static float GetConstant(const char* name);
  void MergeGuildStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergeCollectionStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergeFamilyAbilityStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergePioneerStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergePeerageAbilityStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergePetStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  static void MergePetStat(int64_t petIndex, cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergeMapEntryAbilityStat(cStatBucket& statDic, bool isEmptyCaseAdd, eJobType jobType);
  bool IsCurMapEntryAbilityApplyJob(eJobType jobType) const;
  static void AddStat(cStatBucket& statDic, bool isEmptyCaseAdd, eNetAbilityType type, float value);
  static void AddStat(StatTotals& statDic, bool isEmptyCaseAdd, eNetAbilityType type, float value);
  static void AddSkillStat(cStatBucket& statDic, bool isEmptyCaseAdd, int64_t skillIndex);
  static void AddSkillStat(StatTotals& statDic, bool isEmptyCaseAdd, int64_t skillIndex);
  // The ability of one ability-value row; a value range is drawn once per
  // row and kept until the tables are loaded again.
  static bool ResolveAbilityValue(int64_t abilityValueIndex, eNetAbilityType& type, float& value);
  static void ClearDrawnAbilityValues();

  // Battle power. The rows of the battle-power table in table order, read
  // afresh on every call.
  static std::vector<statroad::BattlePowerRow> BattlePowerRows();
  void RefreshTeamBattlePower(bool isEventCall);
  void RefreshHaveAllCharBattlePower();
  int64_t TeamBattlePower();
  // The sum over every owned hero, read afresh; capped at the 32-bit range.
  int32_t FamilyBattlePower();

  // Enter-world and hero selection: barrack summary, owned heroes, hero
  // team, the enter-world snapshot and the requests that follow it.
  using OnResultType = std::function<void(eNetResultType)>;
  // A second call before the reply replaces the first completion.
  void SendBarrackInfo(OnResultType onResult);
  void RecvPkt_BarrackInfo(const NetPacket::C2S::sNetRecv_BarrackInfoT& reply);
  void RecvtPkt_FamilyCreate(const NetPacket::C2S::sNetRecv_FamilyCreateT& reply);
  void RecvPkt_NtfyCharacterList(const NetPacket::C2S::sNetRecv_NtfyCharacterListT& pkt);
  // `network` empty: the shared one.
  void SendPkt_CharacterSelect(OnResultType onResult = {}, NetworkManager* network = nullptr);
  void RecvtPkt_CharacterSelect(const NetPacket::C2S::sNetRecv_CharacterSelectT& reply, const OnResultType& onResult);
  void SetupRecvPkt_CharacterInit(const NetPacket::C2S::sNetRecv_CharacterInitT& pkt);
  void SendPkt_TutorialData();
  // A sign-in names its family: another family's tutorial bits and currency
  // amounts are let go.
  void NoteSignedInFamily(uint64_t family);
  void RecvHttp_TutorialList(const NetPacket::C2WB::sNetRecv_TutorialListT& reply);
  // A failed list is asked for again after a pause that grows to this.
  static constexpr float kTutorialListRetryMaxSeconds = 60.0f;
  void RetryTutorialList();
  // Once per accepted barrack summary, whatever the number of map moves.
  void SendPkt_OnlyTheFirst();
  void RecvPkt_QuestTalkHistory(const NetPacket::C2S::sNetRecv_QuestTalkHistoryT& reply);
  void RecvHttp_BookMarkList(eNetBookMarkType type, const NetPacket::C2WB::sNetRecv_BookMarkListT& reply);
  void RecvPkt_PioneerList(const NetPacket::C2S::sNetRecv_PioneerListT& reply);
  // Replaces the leader slot's hero for the guild-battle auto setting.
  void SendPkt_GvgCharacterChange(uint64_t charUid, std::function<void(bool)> onResult);
  // A hero-change reply for the three slots (0: the slot is emptied).
  void SetupRecvPkt_TeamReorganization(const std::array<uint64_t, 3>& charUids,
                                       const NetPacket::C2S::sNetRecv_CharacterChangeT& reply);
  // Rebuilds the hero team from a deck exchange: the reply's heroes go to
  // the slots whose new id is not 0, in order. Ends once the pet is back.
  engine::Routine SetupRecvPkt_ExChangeTeam(std::array<uint64_t, 3> charUids, int32_t leaderSlot,
                                            std::shared_ptr<const NetPacket::C2S::sNetRecv_DeckExchangeT> reply);
  // Saved decks by slot number, in the order they came.
  using DeckMap = runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetDeckInfoT>>;
  DeckMap& TeamFreeSetList() { return _teamFreeSetList; }
  // A deck the server saved: a known slot keeps its name, a new one is named
  // after its slot number.
  void ApplySlotDeck(int32_t slot, const NetPacket::sNetDeckSaveInfoT& deck);
  // A deck received whole.
  void ApplySlotDeck(const std::shared_ptr<NetPacket::sNetDeckInfoT>& deck);
  // Swaps the family pet once the leader's pawn is on the map, however late;
  // a later change takes a waiting one's place, and another family signing
  // in ends it.
  engine::Routine PetChange(int64_t petIndex);
  int32_t LeaderSlotIndex() const { return leaderSlotIndex; }
  // Offline tools stand their own party; the game's entry sets it from the server.
  void SetLeaderSlotIndex(int32_t slot) { leaderSlotIndex = slot; }
  int64_t LastCityMapIndex() const { return _lastCityMapIndex; }
  bool IsInitTutorialData() const { return _isInitTutorialData; }
  const runtime::Dictionary<uint64_t, std::shared_ptr<NetPacket::sNetCashLockerInfoT>>& CashItems() const {
    return _cashItems;
  }
  // A purchase waiting in the locker; false when its locker uid is held already.
  bool AddCashItem(const std::shared_ptr<NetPacket::sNetCashLockerInfoT>& item);
  // A claimed entry leaves the locker; false when it was not there.
  bool RemoveCashItem(uint64_t lockerUid) { return _cashItems.Remove(lockerUid); }
  const std::vector<int64_t>& CraftBookMarkIdxs() const { return _craftBookMarkIdxs; }
  // The craft screen edits the list and saves it when it closes.
  std::vector<int64_t>& CraftBookMarkIdxs() { return _craftBookMarkIdxs; }
  cQuestDatas& QuestDatas() { return *_questDatas; }
  cArenaData& ArenaData() { return *_arenaData; }
  cMailData& MailData() { return *_mailData; }
  cBossData& BossData() { return *_bossData; }
  cZoneMapData& ZoneMapData() { return *_zoneMapData; }
  cBaronData& BaronData() { return *_baronData; }

  // Pawns in sight: look-ups (own slots first, then shown other players,
  // monsters, mates; maps in their walk order, the first match wins).
  std::shared_ptr<cBasePawnData> GetPawnData(int32_t pawnId) const;
  bool TryGetPawnData(int32_t pawnId, std::shared_ptr<cBasePawnData>& out) const;
  bool HasPawnData(int32_t pawnId) const;
  bool HasPawnData(uint64_t familyUid) const;
  std::shared_ptr<cUserPawnData> GetUserPawnData(int32_t pawnId) const;
  bool HasUserPawnData(int32_t pawnId) const { return GetUserPawnData(pawnId) != nullptr; }
  bool TryGetUserPawnData(int32_t pawnId, std::shared_ptr<cUserPawnData>& out) const;
  std::shared_ptr<cOtherPawnData> GetOtherPawnData(int32_t pawnId, bool includeWaiting) const;
  bool TryGetMonsterPawnData(int64_t tableIndex, std::shared_ptr<cMonsterPawnData>& out) const;
  bool TryGetMatePawnData(int64_t tableIndex, std::shared_ptr<cMatePawnData>& out) const;
  std::vector<uint64_t> GetUserPawnCharUids() const;
  uint64_t FindUserCharacterUid(int64_t tableIndex) const;
  // The first owned hero with that character index.
  bool TryGetCharacterData(int64_t tableIndex, std::shared_ptr<cCharacterData>& out) const;
  bool IsUserCharacter(uint64_t charUid) const { return _haveCharacterDatas.ContainsKey(charUid); }
  bool IsUserPawnDataFromIdx(int64_t tableIndex) const;
  // The seconds the skill windows show: a team hero's with its slot's
  // current rate, else an owned hero's own, else the skill record's.
  float GetSkillCooltime(int64_t skillIndex);
  // Never an own pawn inside the arena.
  bool IsUserPawn(int32_t pawnId) const;
  bool IsLeaderPawn(int32_t pawnId) const;
  bool IsFollowPawn(int32_t pawnId) const;
  bool IsUserPawnDead(int32_t pawnId) const;
  bool IsOtherPawn(int32_t pawnId) const { return _otherPawnDatas.ContainsKey(pawnId); }
  bool IsMatePawn(int32_t pawnId) const { return _matePawnDatas.ContainsKey(pawnId); }
  bool HasUserSummon(int32_t pawnId) const;
  std::string GetFamilyName(int32_t pawnId) const;
  std::string GetFamilyName(uint64_t familyUid) const;
  std::vector<int64_t> GetUserBuffAbilityIdxs(int32_t pawnId) const;
  // Some own hero with a pawn is farther than `distance` from the point.
  bool IsUserPawnDistanceOver(const engine::Vector3& pos, float distance) const;
  void AddNpcPawn(int32_t spawnId, int64_t tableIndex, const engine::Vector3& pos, float dir);
  void ClearNpcPawnDatas();
  const runtime::Dictionary<int32_t, std::shared_ptr<cNonPlayerPawnData>>& NpcPawnDatas() const { return _npcPawnDatas; }
  // The owner's pet beside its summoner, 4 units behind it; one per owner.
  void AppearPetPawn(uint64_t familyUid, int64_t petIndex, const IStatePlayerPawn* summoner);
  // A pet stays while a pawn of its family is in sight, unless its owner
  // dismissed it: then it goes even though the owner is still here.
  void DisappearPetPawn(uint64_t familyUid, bool isDismissed = false);
  const runtime::Dictionary<uint64_t, std::shared_ptr<cPetPawnData>>& WorldPetPawnDatas() const {
    return _worldPetPawnDatas;
  }
  void RemoveEmptyPawnOtherData(int32_t pawnId);
  // A party member shown before its pawn is in sight (level 1), or a ready
  // record; an id already held stays as it is.
  void AddOtherDummyData(uint64_t charUid, int32_t pawnId, int64_t charIndex, int32_t curHp, int32_t maxHp,
                         int32_t curReinforce, const engine::Vector3& pos);
  void AddOtherDummyData(const std::shared_ptr<cOtherPawnData>& data);
  // Drops what is in sight; NPCs too when the world changes.
  void ClearOtherDatas(bool isChangeWorld);
  bool UseLimitOtherPawn() const;

  // Target tests: may the own side attack the pawn, or cast a friendly skill
  // on it.
  bool IsTargetAttackPossible(int32_t pawnId, bool isBaronAttempt) const;
  bool IsTargetTeamSkillPossible(int32_t pawnId, bool isResurrectSkill) const;
  eNetInfluenceType GetUserInfluenceType() const;
  bool CheckSafetyZone(const cBasePawnData& pawn, int32_t userMapKey, int32_t targetMapKey) const;
  bool IsSafeZone(const engine::Vector3& pos, int64_t mapKey) const;
  eNetBaronStateType GetBaronState(int32_t pawnId) const;
  // Another player in sight whose guild the own guild calls friendly, or hostile.
  bool IsFriendlyGuildPawn(int32_t pawnId) const;
  bool IsAntagonisticGuild(int32_t pawnId) const;
  // An own hero on a side carries a buff of the resurrection skill.
  bool IsApplyResurrectImmunBuff() const;

  // Appear, move and disappear.
  void RecvPkt_Appear(const NetPacket::sNetActorInfoT* actor, const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting,
                      bool isPreferredAppear);
  void RemoveDiappearPawnData(int32_t pawnId);
  // An appear of the arena battle simulator (the developer tool's AI world).
  void SetupNtfyPkt_Appear(const AiArenaLib::AEAppear& e);
  // The own heroes' movement, at most once per 0.1 s of real time.
  void SendPkt_Move();
  // A NtfyMove push as received; read in place once verified.
  void SetupNtfyPkt_Move(std::span<const uint8_t> payload);
  void SetupNtfyPkt_Move(int32_t pawnId, uint64_t charUid, int64_t tableIdx, eNetMoveType moveType,
                         const engine::Vector3& pos, float dir, float speed,
                         const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting);
  bool TryDisappearPawnDataReload(int32_t pawnId, uint64_t charUid, int64_t tableIdx);
  void SendDelayAppearRequest();
  void RecvPkt_AppearRequest(const NetPacket::C2S::sNetRecv_AppearRequestT& reply);
  void SetupNtfyPkt_Disappear(int32_t pawnId, const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting,
                              bool isRemoveOnly);
  // A monster an offline tool makes in place of the server's appear: held
  // under its pawn id (replacing one held there), the appear event is the caller's.
  void AddMonsterData(const std::shared_ptr<cMonsterPawnData>& data);
  // Whether the current zone world holds a pawn of the id.
  bool IsPawnInZone(int32_t pawnId) const;
  void SetupNtfy_SummonSuicide(const NetPacket::sNetSummonSuicideInfoT& info);
  void RecvPkt_NtfyInfluenceChange(const NetPacket::C2S::sNetRecv_NtfyInfluenceChangeT& pkt);
  void SendPkt_GetAround();
  // The stores the notices leave unbounded, bounded oldest out first; a
  // zero takes the default, a few times LIMIT_OTHER_PAWN_COUNT.
  struct sInSightBounds {
    int32_t waitingMax = 0;
    int32_t disappearedMax = 0;
    int32_t pendingAppearMax = 0;
    // An id asked for this many times without an answer is dropped.
    int32_t appearRequestRounds = 3;
  };
  void SetInSightBounds(const sInSightBounds& bounds) { _inSightBounds = bounds; }
  sInSightBounds InSightBounds() const;
  const runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>>& OtherPawnDatas() const { return _otherPawnDatas; }
  const runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>>& WaitAppearOtherPawnDatas() const {
    return _waitAppearOtherPawnDatas;
  }
  const runtime::Dictionary<int32_t, std::shared_ptr<cMonsterPawnData>>& MonsterPawnDatas() const {
    return _monsterPawnDatas;
  }
  const runtime::Dictionary<int32_t, std::shared_ptr<cMatePawnData>>& MatePawnDatas() const { return _matePawnDatas; }
  const runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>>& DisappearOtherPawnDatas() const {
    return _disappearOtherPawnDatas;
  }
  const runtime::Dictionary<int32_t, std::shared_ptr<cMonsterPawnData>>& DisappearMonsterPawnDatas() const {
    return _disappearMonsterPawnDatas;
  }
  std::vector<int32_t> AppearReqPawnIds() const;
  bool IsAppearRequestArmed() const { return static_cast<bool>(_disposableAppearPacketDelay); }

  // Combat notices: casts starting, stopping and landing, hits, buffs, HP
  // and SP, stances, deaths and the emergency panel.
  using TargetList = std::span<const std::shared_ptr<NetPacket::sNetTargetInfoT>>;
  void RecvPkt_NtfyCastingSkill(const NetPacket::sNetCastingSkillInfoT& info);
  void RecvPkt_NtfyCastingSkillStop(eNetResultType result, uint64_t charUid, int32_t pawnId, int64_t skillIdx,
                                    int64_t resultValue);
  // An own hero, or a shown hero or mate of a party member's family.
  bool IsPartyTarget(int32_t pawnId) const;
  void RecvPkt_NtfyCastSkill(const NetPacket::sNetCastSkillInfoT& info);
  // The battle contributions of a hit resolved on the client: the attacker's
  // damage per filled slot and a positive heal. Each victim's hit damage was
  // booked by its cBasePawnData::Hit.
  void RecvPkt_NtfyCastSkill(std::span<const std::shared_ptr<cTargetData>> targets, int32_t healValue);
  void RecvPkt_NtfyAbilityData(int32_t castPawnId, std::span<const int64_t> abilityValueIndexs,
                               const std::string& skillCode, bool isNormalAttack, int16_t comboNo, int16_t comboUseCnt,
                               TargetList targets);
  void RecvPkt_NtfyAbilityData(const NetPacket::sNetBuffInfoT& buff, TargetList targets);
  void RecvPkt_NtfyApplyOperationAbility(const NetPacket::C2S::sNetRecv_NtfyApplyOperationAbilityT& pkt);
  void SetupNtfyPkt_UpdateBuff(const NetPacket::sNetUpdateBuffInfoT& info);
  // Buffs the arena battle gives as client records.
  void SetupNtfyPkt_UpdateBuff_Pvp(int32_t pawnId, std::span<const sBuffData> addBuffs,
                                   std::span<const int32_t> delBuffIds);
  // The arena battle's buff removal; the update above already removes.
  void SetupNtfyPkt_DeleteBuff_PvP(int32_t /*pawnId*/, int32_t /*buffId*/) {}
  void SetupNtfyPkt_UpdateHp(const NetPacket::sNetUpdateHpInfoT& info);
  void SetupNtfyPkt_UpdateHp(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t reinHp);
  void SetupNtfyPkt_UpdateSp(const NetPacket::sNetUpdateSpInfoT& info);
  void SetupNtfyPkt_UpdateSp(int32_t pawnId, int32_t sp, int32_t spMax);
  void SetupNtfyPkt_ChangeStance(const NetPacket::C2S::sNetRecv_NtfyChangeStanceT& pkt);
  // The completion runs exactly once, also without a connection.
  void SendPkt_ChangeStance(int32_t pawnId, int64_t stanceIdx, std::function<void(bool)> onResult);
  void SendPkt_ChangeLeader(uint64_t charUid, bool isLeaderDie);
  static void OnCharacterDead(int32_t pawnId, const cBasePawnData& data, bool isDead);
  void OpenEmergencyPanel();
  void MateSummonerDead(int32_t pawnId);
  void SetupMyPawnKiller(int32_t pawnId);
  const sMyPawnKillerData& MyPawnKillerData() const { return _myPawnKillerData; }
  // The leader: writing the uid moves the slot to that hero's, when a slot has it.
  void SetLeaderUidProperty(uint64_t uid);

  // Party condition tests over the three slots.
  bool IsAnyNotFullHpPawn() const;
  bool IsAnyTargetPerUnderHpPawn(float ratio) const;
  bool IsAnyNotFullSpPawn() const;
  bool IsAnyTargetPerUnderSpPawn(float ratio) const;
  bool IsAnyMezStatePawn(eNetAbilityType type) const;
  bool IsAnyMezStatePawn(eNetBuffType type) const;
  bool IsAnyDeadMyPawn() const;
  bool IsUserPawnAllDead() const;
  bool TryGetUserDeadPawnId(int32_t& pawnId) const;
  static std::vector<int32_t> FindDeadPawnIds(std::span<const std::shared_ptr<cBasePawnData>> datas,
                                              int32_t targetCount);
  std::vector<int32_t> FindDeadOtherPawnIds(int32_t targetCount) const;

  // Party members in sight, the pawn states a task may switch to, the
  // friendly skills' targets, and the owned heroes.
  bool IsAnyDeadPartyPawn() const;
  std::vector<int32_t> FindDeadPartyPawnIds(int32_t targetCount) const;
  bool TryGetUserDeadPawnIds(std::vector<int32_t>& pawnIds) const;
  uint64_t GetUserArrivePawnIndex() const;
  bool IsStateChangeable(int32_t pawnId, ePawnState state) const;
  bool IsTeamSkillAvailable(eNetSkillUseTargetType type, int32_t pawnId) const;
  bool HasCharacter(int64_t characterIndex) const;
  bool HasCharacter(const std::shared_ptr<cCharacterData>& hero) const;
  bool IsEquippedItemCharacters(int64_t itemIndex) const;
  // Whether auto-battle should use the item now.
  bool IsAutoUseItem(eNetItemSubType subType, int64_t itemIndex) const;
  // Milliseconds of hot-time buff left, for the minimap.
  int64_t GetHotTimeBuffTimer() const;
  using HotTimeBuffMapList = VORN::HotTimeBuffMapList;
  // The hot times the event-drop notice announced, by uid.
  runtime::Dictionary<uint64_t, HotTimeBuffMapList> MonsterTimeBuffDic;
  rx::ReactiveProperty<bool>& IsMyPawnsAnyFightMode() { return *_isMyPawnsAnyFightMode; }
  const rx::ReactiveProperty<bool>& IsMyPawnsAnyFightMode() const { return *_isMyPawnsAnyFightMode; }
  // Some own pawn on the map is alive and fighting.
  void RefreshAnyMyPawnFightMode();

  void RefreshUserStatus();
  void RefreshUserSpeedValue();
  void HpDangerousEmergency(bool isActive);
  bool HasSkillUseTarget(int64_t skillIndex, int64_t lv, bool isReservation) const;
  static std::vector<int64_t> GetSkillAbilityValueTableToLevelTable(const tbl::cSkillLevelTable_Record& level);
  void RefreshUserPassive();

  // ---- Shop, item, channel, instance, guild-battle, outlaw, growth, family,
  // gadget and achievement glue. Every request wrapper answers its
  // completion exactly once: a refused send (no connection) answers FAIL.
  using OnShopBuy = std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT>)>;
  cShopData& ShopData() { return *_shopData; }
  cEventData& EventData() { return *_eventData; }
  cBattlePass& BattlePass() { return *_battlePassData; }
  cBattlePass& BattlePassData() { return *_battlePassData; }
  // One shop purchase at a time: a later call is ignored until the earlier
  // one's reply, 5 s after it was sent, a lost game connection or a new one.
  bool IsShopBuyBusy() const;
  void SendPkt_ShopBuy(const tbl::cShopBasicTable_Record& record, int32_t count, OnShopBuy onResult,
                       bool isShowErrorMsg);
  void SendShopBuy(const tbl::cShopBasicTable_Record& record, int32_t count, eNetPriceFixBuyType priceFixType,
                   std::vector<int64_t> selectIndexs, int64_t relationCharIdx, OnShopBuy onResult, bool isShowErrorMsg);
  void SendShopAllBuy(std::vector<std::shared_ptr<NetPacket::sNetShopBuyVisAllInfoT>> list,
                      std::function<void(bool)> onResult);
  // Repeated every 2 s while the server has not loaded its data, at most
  // kShopUserInfoRetryMax times.
  static constexpr int32_t kShopUserInfoRetryMax = 15;
  static void SendShopUserInfo();
  bool IsRecvShopUserInfoData() const { return _shopData->IsRecvShopUserInfoData; }
  void SetupRecvPkt_NtfyShopTimeSale(const NetPacket::C2S::sNetRecv_NtfyShopTimeSaleT& pkt);
  void SetupRecvPkt_NtfyBuyLimitList(const NetPacket::C2S::sNetRecv_NtfyShopUserBuyLimitInfoT& pkt);
  void SetupRecvPkt_NtfyShopUserSemiGachaStepInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserSemiGachaStepInfoT& pkt);
  void SetupRecvPkt_NtfyShopUserStepUpStepInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserStepUpStepInfoT& pkt);
  void SetupRecvPkt_NtfyShopUserTimeSaleInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserTimeSaleInfoT& pkt);
  void SetupRecvPkt_NtfyRandomboxGuaranteeList(const NetPacket::C2S::sNetRecv_NtfyUserRandomboxGuaranteeInfoT& pkt);
  void RecvPkt_RandomBoxGuarateeCountUpdate(const NetPacket::C2S::sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT& pkt);
  int16_t GetSemiGachaStepCount(int64_t productIndex) const;
  void AddSemiGachaStep(int64_t productIndex);
  void InitSemiGachaStep(int64_t productIndex);
  int32_t GetRandomBoxPoint(int64_t productIndex) const;
  void NewRandomBoxPoint(int64_t productIndex);
  // A collectable hero not yet owned whose scouting product's quests are cleared.
  bool IsPossibleScoutChar(int64_t characterIndex) const;
  // The hero the scouting draw shows first; none when no hero can be scouted.
  std::shared_ptr<cCharacterData> GetSemiGachaFirstCharData() const;

  // Item use, destroy, decomposition, equipment and craft limits.
  using OnItemResult = std::function<void(eNetResultType)>;
  void Check_ItemUse(int64_t itemIndex, int16_t useCount, OnItemResult onResult, bool isNoSuccessMsg);
  void Check_ItemUse(const std::shared_ptr<cItemData>& item, int16_t useCount, OnItemResult onResult,
                     bool isNoSuccessMsg);
  void SendPkt_ItemUse(const std::shared_ptr<cItemData>& item, int16_t useCount, OnItemResult onResult,
                       bool isNoSuccessMsg);
  void SendPkt_ItemDestroy(const std::shared_ptr<cItemData>& item, OnItemResult onResult = {});
  void SendPkt_ItemDecomposition(const std::vector<std::shared_ptr<cItemData>>& items, OnItemResult onResult = {});
  void SendPkt_EquipList(uint64_t charUid, OnItemResult onResult = {});
  using EquipChangeMap = runtime::Dictionary<uint64_t, runtime::Dictionary<eNetEquipType, std::shared_ptr<cItemData>>>;
  // Applies the reply's equipment when it carries some; otherwise the
  // caller's map, then asks for each changed hero's equipment again.
  void SendPkt_EquipChange(uint8_t swapCount, std::vector<std::shared_ptr<NetPacket::sNetEquipSwapInfoT>> swaps,
                           EquipChangeMap equips, std::function<void()> onSuccess, std::function<void()> onFail);
  void RecvPkt_ItemUseCharacterExp(const NetPacket::C2S::sNetRecv_ItemUseCharacterExpT& reply);
  void SendPkt_AutoExtractOption(std::shared_ptr<NetPacket::sNetAutoExtractT> settings, OnItemResult onResult = {});
  void SendPkt_CraftLimitInfo(std::function<void(bool)> onResult, NetworkManager* network = nullptr);
  void SetupRecvPkt_CraftLimitInfo(const NetPacket::C2S::sNetRecv_CraftLimitInfoT& reply);
  struct sCraftLimitData {
    int64_t _craftCount = 0;
    runtime::DateTime _resetTime;
  };
  const runtime::Dictionary<int64_t, sCraftLimitData>& CraftLimitItemDatas() const { return _craftLimitItemDatas; }
  // The craft screens' writers of the counters; a reset time of MinValue is
  // "not set" and never expires. The list's sort restarts every ended period
  // at {0, not set}, once per list fill.
  void RestartExpiredCraftLimits(runtime::DateTime now);
  // A selected recipe whose period ended restarts at 0 until newResetTime.
  void RestartCraftLimitIfExpired(int64_t craftIdx, runtime::DateTime now, runtime::DateTime newResetTime);
  // A successful craft: an ended or missing counter restarts at `crafts`,
  // a running one grows by it; the period end is renewed either way.
  void RecordCrafts(int64_t craftIdx, int64_t crafts, runtime::DateTime now, runtime::DateTime newResetTime);
  // The random-box guard: a box use in flight, reset after 5 s.
  static constexpr float kRandomBoxResetSeconds = 5.0f;
  eNetItemFunctionType PacketFunctionType() const { return _packetFunctionType; }
  rx::ReactiveProperty<bool>& IsPauseingToast() { return *_isPauseingToast; }
  void UseChargeItem(int64_t limitMapIndex, std::span<const std::shared_ptr<tbl::cItemFunctionTable_Record>> records,
                     std::function<void()> onDone);
  bool IsHasClearQuest(int64_t questIndex) const { return _questDatas->IsHasClearQuest(questIndex); }
  // A mission period's tab is shown: its offer renews when due.
  void RefreshMission(int32_t period) { _questDatas->RefreshMission(period); }

  // Channel moves, their cool-down and field-boss timers, chat entry points.
  class FieldBossChannelMoveTimer {
   public:
    void StartTimer();
    void ClearTimer();
    bool isEndTimer() const { return _isEndTimer; }

   private:
    rx::Disposable _timer;
    bool _isEndTimer = false;
  };
  bool isChannelMoveCoolTime() const { return static_cast<bool>(_ChannelMoveCooltimeDisposable); }
  bool isFiledBossChannelMoveCoolTime() const {
    return _ChannelMoveFieldBossMapTimer && !_ChannelMoveFieldBossMapTimer->isEndTimer();
  }
  bool NeedStartFieldBossChannelMoveTimer() const { return !_ChannelMoveFieldBossMapTimer; }
  void StartChannelMoveTimer();
  void ClearChannelMoveTimer();
  void StartFiledBossChannelMoveTimer();
  void ClearFiledBossChannelMoveTimer();
  // Whether now lies in the random-delay window of a boss spawn; all in UTC.
  bool IsFieldBossChannelMoveStartTimer(const tbl::cBossSpawnTable_Record& record) const;
  void SendTerrainChannelInfo(int64_t terrainIdx,
                              std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_TerrainChannelInfoT>)> onResult);
  void SendPkt_MoveChannel(int64_t terrainIdx, int32_t channelId,
                           std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_MoveChannelT>)> onResult);
  void RecvPkt_NtfyNtfyChannelId(const NetPacket::C2S::sNetRecv_NtfyChannelIdT& pkt);
  static void SendPkt_Chat(const std::string& text);
  static void RecvPkt_ChatUpdate(const NetPacket::C2S::sNetRecv_NtfyChatT& /*pkt*/) {}

  // Instances and the time-limited fields.
  void SendPkt_InstanceEnter(const tbl::cInstanceBasicTable_Record& record, OnItemResult onResult);
  void SendPK_InstanceLeave(OnItemResult onResult);
  void SendPkt_MapLimitLeave(OnItemResult onResult);
  void RecvPkt_NtfyMapLimitTimeInfo(const NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT& pkt);
  void RecvPkt_NtfyMapLimitTimeInfoList(const NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoListT& pkt);
  void SetUpdateNextMapLinitTimeInfo();
  const runtime::Dictionary<int64_t, std::shared_ptr<cMapLimitTimeInfo>>& MapLimitTimeInfoList() const {
    return _mapLimitTimeInfoList;
  }
  // The group's time as the server last said it; a group it has not said
  // yet gets its full provision without charge, which the server's word
  // later overwrites in place.
  std::shared_ptr<cMapLimitTimeInfo> MapLimitTimeInfoOrProvision(int64_t group, int64_t provision);
  bool IsMapLimitRefreshArmed() const { return static_cast<bool>(_refreshMapLimitTimeInfo); }
  cInstanceDungeonData& InstanceDungeonData() { return *_instanceDungeonData; }

  // Achievement progress, one object per group.
  class cAchievementData {
   public:
    cAchievementData(int64_t groupIndex, int32_t stepCount, bool isRelation);
    int32_t CurStep() const { return step + 1; }
    int32_t AllStep() const { return allStep; }
    int32_t GetValue(int32_t stepIndex) const;
    void SetValue(int32_t stepIndex, int32_t value, int32_t rewardedStep);
    int64_t groupIndex = 0;
    int32_t step = 0;
    int32_t allStep = 0;
    std::vector<int32_t> values;
  };
  std::shared_ptr<cAchievementData> GetAchievementData(int64_t groupIndex) const;
  void SetAchievementData(int64_t groupIndex, int32_t stepIndex, int32_t value, int64_t lastRewardIdx);
  void SetAchievementData(int64_t groupIndex, int32_t stepIndex, int32_t value, int32_t lastRewardStep);
  void AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementGroupInfoT>> groups);
  void AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementInfoT>> infos);
  void AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementGroupInfoT>> groups,
                             std::span<const std::shared_ptr<NetPacket::sNetAchievementInfoT>> infos);
  void CheckCompleteAchievement();

  // Saved decks, guild-battle requests and entry, outlaw notices.
  // New lists in the deck table's walk order.
  std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> ArenaDeckInfo() const;
  std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> GuildBattleDeckInfo() const;
  static constexpr int32_t TotalGuildBattleDeckSlotCount() { return 3; }
  void SendPkt_DeckSave(uint8_t slot, std::shared_ptr<NetPacket::sNetDeckSaveInfoT> deck, OnItemResult onResult);
  void SendPkt_GuildBattleDeckSave(std::shared_ptr<NetPacket::sNetGuildBattleDeckSaveInfoT> deck, OnItemResult onResult);
  // Sends nothing and never calls back when there is no guild, or when only
  // a due update is asked for and none is due; `onDone` follows a reply only.
  void SendHttp_GuildBattleInfo(bool isOnlyNeedUpdate, std::function<void()> onDone);
  void SendHttp_GuildBattleTarget(std::function<void(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTargetT>)> onDone);
  void SendHttp_GuildBattleTournament(
      std::function<void(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT>)> onDone);
  void SendPkt_GuildBattleParticipation(OnItemResult onResult);
  cGuildBattleData& GuildBattleData() { return *_guildBattleData; }
  bool CheckGuildBattleEnterCondition();
  void OpenGuildBattleReadyPopup();
  void OpenGuildBattleEnterPopup();
  void EnterGuildBattle();
  bool TryFindGuildBattleDeck(uint64_t charUid, int32_t& deckSlot, int32_t& place) const;
  bool IsArenaDeckChar(uint64_t charUid) const;
  int32_t ArenaDeckSlotIndex(uint64_t charUid) const;
  void RecvPkt_NtfyBaronHistoryList(const NetPacket::C2S::sNetRecv_NtfyBaronHistoryListT& pkt);
  void RecvPkt_NtfyUpdateBaronLevel(const NetPacket::C2S::sNetRecv_NtfyUpdateBaronLevelT& pkt);
  // Another player in sight swapped the heroes of the team: the old ones
  // leave, the new ones appear.
  void RecvPkt_NtfyOtherDeckExchange(const NetPacket::C2S::sNetRecv_NtfyOtherDeckExchangeT& pkt);
  void RecvPkt_NtfyUpdateBaronState(const NetPacket::C2S::sNetRecv_NtfyUpdateBaronStateT& pkt);
  std::vector<uint64_t>& AttackMeUserUidList() { return _attackMeUserUidList; }

  // Growth notices, family requests and notices, rename, collection registration.
  void SetupNtfyPkt_UpdateCharExp(const NetPacket::C2S::sNetRecv_NtfyUpdateCharExpT& pkt);
  void SetupNtfyPkt_CharLevelUpToMe(const NetPacket::C2S::sNetRecv_NtfyCharLevelUpToMeT& pkt);
  void SetupNtfyPkt_CharLevelUp(const NetPacket::C2S::sNetRecv_NtfyCharLevelUpT& pkt);
  void SetupNtfyPkt_CharacterAcquire(const NetPacket::C2S::sNetRecv_NtfyCharacterAcquireT& pkt);
  void RecvPkt_CharacterPromotion(const NetPacket::C2S::sNetRecv_CharacterPromotionT& reply);
  void RecvPkt_SkillLevelUp(const NetPacket::C2S::sNetRecv_SkillLevelUpT& reply);
  // Another player's hero, shown or waiting, changed its look.
  void RecvPkt_CharacterCostumeUpdate(const NetPacket::C2S::sNetRecv_NtfyCharacterCostumeUpdateT& pkt);
  void RecvPkt_CharacterItemUpdate(const NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT& pkt);
  void SetupNtfyPkt_UpdateCurrency(const NetPacket::C2S::sNetRecv_NtfyUpdateCurrencyT& pkt);
  // Asked once per enter-world snapshot unless reset; a failure asks again next time.
  void SendPkt_FamilyDetailInfo(bool isReset);
  void SendPkt_CheckDuplicateFamilyName(const std::string& name, OnItemResult onResult);
  void SendPkt_ChangeFamilyName(const std::shared_ptr<cItemData>& item, const std::string& newName,
                                OnItemResult onResult = {});
  void SendPkt_ChangeFamilyName(const std::string& newName, OnItemResult onResult = {});
  void SendPkt_BattlePowerReward(std::function<void(bool)> onResult);
  void SendPkt_FamilyAbilityPresetBuy(OnItemResult onResult = {});
  void SendPkt_FamilyAbilityPresetChange(int32_t presetNum, OnItemResult onResult = {});
  void SendPkt_FamilyAbilityPresetNameChange(int32_t presetNum, const std::string& name, OnItemResult onResult);
  void SendPkt_FamilyAbilityPresetReset(int32_t presetNum, OnItemResult onResult = {});
  // `onResult` runs once with the reply's result; on success before the
  // returned preset replaces the stored one.
  void SendPkt_FamilyAbilityPresetSave(std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> preset,
                                       OnItemResult onResult);
  void SetupNtfyPkt_UpdateFamilyExp(const NetPacket::C2S::sNetRecv_NtfyUpdateFamilyExpT& pkt);
  void SetupNtfyPkt_FamilyLevelUp(const NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT& pkt);
  void SetupNtfyPkt_FieldBossList(const NetPacket::C2S::sNetRecv_NtfyFieldBossListT& pkt);
  void SetupNtfyPkt_FieldBossSpawn(const NetPacket::C2S::sNetRecv_NtfyFieldBossSpawnT& pkt);
  void SetupNtfyPkt_FieldBossDead(const NetPacket::C2S::sNetRecv_NtfyFieldBossDeadT& pkt);
  void ChangeFamilyName(uint64_t familyUid, const std::string& prevName, const std::string& newName, bool isNtfy);
  void ShowBaronNoticeUI(bool isEnter, const std::string& familyName, int32_t level);
  void RegistCollectionItem(int64_t collectionIndex, const std::shared_ptr<tbl::cItemCollectionTable_Record>& record,
                            int64_t registItemIndex, int32_t totalCount);

  // Gathering, gadget interaction and resurrection.
  bool SendPkt_StartGather(const std::weak_ptr<IStateGatherPawn>& pawn);
  bool SendPkt_EndGather(const std::weak_ptr<IStateGatherPawn>& pawn);
  void SendPkt_CancelGather(const std::weak_ptr<IStateGatherPawn>& pawn);
  void SendPkt_GadgetImmediateInteraction(int64_t gadgetIndex, int32_t pawnId, OnItemResult onResult);
  void SendPkt_Resurrect(eNetResurrectType type, int64_t spawnIdx, std::function<void(bool)> onResult);

  // Dungeon questions before an action is offered.
  bool IsOpenFirstDungeonQuest() const;
  bool IsOpenFirstDungeonFamilyLevel() const;
  bool IsHasPlayingQuest(int64_t questIndex) const;
  // Whether the quest's board may open with the NPC now talked to; the board
  // then starts the quest's talk or accepts it.
  bool IsCanOpenQuestBoard(int64_t questIndex) const;
  void OpenQuestBoard(int64_t questIndex, std::function<void(bool)> onDone);
  int32_t GetClearVevirureRound(const tbl::cInstanceDungeonTable_Record& record) const;
  int32_t GetVevirureRound(int64_t instanceIndex, eNetMapDifficulty difficulty) const;
  bool IsClearFrontDungeon(const tbl::cInstanceDungeonTable_Record& record) const;
  bool HaveTotalDungeonFreeTicket() const;
  bool IsHaveDungeonTicket(const tbl::cInstanceDungeonTable_Record& record) const;
  eNetResultType IsJoinDungeon(const tbl::cInstanceDungeonTable_Record& record) const;

  // The content a menu button opens; the grade filter of an item grade.
  static eContentsType ConvertContentsType(ePanelBtnType button);
  static eGradeFilterType ConvertFilterGradeType(int32_t grade);
  // The default weapon model key of a weapon kind, which names its refine
  // effect row; empty for kinds without one.
  static std::string ConvertCostumeSubType(eCostumeSubType type);
  // The same by the kind's member name.
  static std::string ConvertCostumeSubType(std::string_view kind);

  // New-item marks of the inventory's artifact and arcane tabs; the list
  // clears them when those tabs are chosen.
  bool isHaveNewArtifactItem = false;
  bool isHaveNewArcaneItem = false;

  // Models.
  cInventoryData& inventoryData() { return *_inventoryData; }
  cCollectionData& CollectionData() { return *_collectionData; }
  cCostumeData& CostumeData() { return *_costumeData; }
  cFormationData& FormationData() { return *_formationData; }
  cGuildData& GuildData() { return *_guildData; }
  cPetData& PetData() { return *_petData; }
  cExpeditionData& ExpeditionData() { return *_expeditionData; }
  cPeerageData& PeerageData() { return *_peerageData; }
  cRankData& RankData() { return *_rankData; }
  cRotationData& RotationData() { return *_rotationData; }
  cPioneerData& PioneerData() { return *_pioneerData; }
  cPartyData& PartyData() { return *_partyData; }
  cAuctionData& AuctionData() { return *_auctionData; }
  cPenaltyData& PenaltyData() { return *_penaltyData; }
  cRewardChoiceData& RewardChoiceData() { return *_rewardChoiceData; }
  cOptionData& OptionData() { return *_optionData; }
  cQuickSlotData& QuickSlotData() { return *_quickSlotData; }

  // Shared flags.
  // The service kind of this build; the settings store's keys carry it.
  Arvelin::eAppServiceType AppServiceType = Arvelin::eAppServiceType::UNKNOWN;
  bool IsHaveNewArtifactItem = false;
  bool IsHaveNewArcaneItem = false;
  eNetBanType UserBanType = eNetBanType::NONE;
  bool CheckRunGame = false;
  bool IsNotUseSaveMode = true;
  bool IsWaitChangeCharStat = false;
  bool IsScouting = false;
  // Game time of the last hit another player landed on an own hero.
  float HitTimeMyPawn = -1e9f;
  bool AbleUseRandomBox = true;
  bool ActiveGetItemSound = true;
  bool AcquireItemActive = true;
  bool IsInstanceAllDead = false;
  int32_t PossibleMailSendCount = 0;
  int32_t RadarSetFlag = 0;

  // The chat seen, its senders and the blocked users, reset with the rest
  // of the state for a new login; the print, input and filter selections stay.
  ChatLogState& ChatState() { return _chatLog; }
  std::map<eChatType, std::deque<sChatPrintInfo>>& ChatTypeLog() { return _chatLog._chatTypeLog; }
  std::map<uint64_t, std::string>& ChatUserData() { return _chatLog._chatUserData; }
  runtime::Dictionary<uint64_t, std::string>& BlockUsers() { return _chatLog._blockUsers; }
  eChatType PrintChatType() const { return _chatLog._printChatType; }
  void SetPrintChatType(eChatType v) { _chatLog._printChatType = v; }
  eNetChatType InputChatType() const { return _chatLog._inputChatType; }
  void SetInputChatType(eNetChatType v) { _chatLog._inputChatType = v; }
  eChatType ChatTypeFlag() const { return _chatLog._chatTypeFlag; }
  void SetChatTypeFlag(eChatType v) { _chatLog._chatTypeFlag = v; }
  // What the chat service reads and writes (INetDataManager).
  int32_t ChatWorldId() const override { return WorldId(); }
  std::optional<std::string> ChatFamilyName() const override;
  uint64_t ChatFamilyUid() const override { return FamilyUid(); }
  int64_t ChatCurMapIndex() const override { return curMapIndex(); }
  ChatLogState* ChatLog() override { return &_chatLog; }

 private:
  // In order of subscription; a handle finds its entry in constant time, so
  // a hundred displays leave as fast as one.
  struct CurrencyListeners {
    struct Entry {
      int32_t handle;
      OnUpdateCurrency fn;
    };
    std::list<Entry> entries;
    std::unordered_map<int32_t, std::list<Entry>::iterator> byHandle;
    int invoking = 0;
    bool hasEmptied = false;
    void Invoke(int64_t amount);
    void Add(int32_t handle, OnUpdateCurrency fn);
    void Remove(int32_t handle);
    void Clear();
  };
  void RaiseGain(eNetCurrencyType type, int64_t gain);
  void InvokeListeners(eNetCurrencyType type);
  void SendTutorialState();
  void SetLeaderSlotFromSlots(uint64_t leader, uint64_t slot2, uint64_t slot3);
  // What follows every change of the hero team: party and guild-battle
  // views, the team and leader events, the low-HP warning.
  void AfterTeamChange();
  // The slot takes the owned hero and its look, and its pawn appears.
  void SeatHero(int32_t slot, const std::shared_ptr<cCharacterData>& hero, const NetPacket::sNetCharacterDetailInfoT& detail);
  void BindSlots(uint64_t slot1, uint64_t slot2, uint64_t slot3);
  IStateZoneWorld* CurZoneWorld() const;
  bool IsCrowdLimited() const;
  void PromoteWaiting(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data);
  // An other player's hero came (back) into sight: the guild-battle teams
  // and the party's leader following hear of it.
  void OtherPawnInSight(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data);
  void StoreDisappeared(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data);
  void StoreDisappeared(int32_t pawnId, const std::shared_ptr<cMonsterPawnData>& data);
  void AddWaiting(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data);
  void AppendAppearRequest(int32_t pawnId);
  void OnAppearRequestTimer();

  engine::GameObject* _gameObject = nullptr;
  std::optional<std::string> _accountId;
  std::optional<std::string> _authKey;
  std::optional<std::string> _mailAuthKey;
  uint32_t _connectKey = 0;
  bool _isSucceededSelfAuth = false;
  std::optional<std::string> _idToken;
  bool _isAllOpenContents = false;
  std::string _webIp;
  int32_t _webPort = 0;
  std::shared_ptr<NetPacket::sNetServerInfoT> _connetedChannelServerInfo;
  std::function<eNetSNSAccessType()> _userTypeSource;
  int32_t _ChannelID = 0;
  bool _isRecvBarrackInfo = false;
  bool isCharacterInitComplete = false;
  bool _initOnlyTheFirstPkt = false;
  bool _isInitTutorialData = false;
  int _tutorialListAttempts = 0;
  OnResultType _onBarrackInfoResult;
  int64_t _lastCityMapIndex = 0;
  runtime::Dictionary<uint64_t, std::shared_ptr<NetPacket::sNetCashLockerInfoT>> _cashItems;
  std::vector<int64_t> _craftBookMarkIdxs;

  std::unique_ptr<cFamilyData> _familyData;
  cCharacterData::HeroMap _haveCharacterDatas;
  std::vector<int64_t> haveCharacterIndexs;
  uint64_t _leaderUid = 0;
  int32_t leaderSlotIndex = 0;
  std::unique_ptr<rx::ReactiveProperty<bool>> _userAutoHunting;
  std::array<std::shared_ptr<cUserPawnData>, 3> userPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>> _waitAppearOtherPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>> _otherPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cMonsterPawnData>> _monsterPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cMatePawnData>> _matePawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cNonPlayerPawnData>> _npcPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>> _disappearOtherPawnDatas;
  runtime::Dictionary<int32_t, std::shared_ptr<cMonsterPawnData>> _disappearMonsterPawnDatas;
  struct sAppearRequest {
    int32_t pawnId;
    int32_t rounds;  // times asked for without an answer
  };
  std::vector<sAppearRequest> _appearReqPawnId;
  // A record of another family, or of a monster or area (a summoned
  // monster's end too), naming an own hero's pawn id: refused, one line per hero and kind until the sight is
  // cleared.
  enum class eForeignOwnIdKind : uint8_t { APPEAR = 1, MOVE = 2, CAST = 4, SUMMON_END = 8 };
  // The own slot whose pawn has the id, -1 for none (and in the arena).
  int32_t OwnSlotOfPawnId(int32_t pawnId) const;
  // A move or cast naming the slot's pawn id for another hero (a uid or
  // table index that is not the slot's; 0 names none).
  bool IsAnotherHerosRecord(int32_t slot, uint64_t charUid, int64_t tableIdx) const;
  // Logs the refusal of `record`; always true.
  bool RefuseForeignOwnId(int32_t slot, int32_t pawnId, eForeignOwnIdKind kind, std::string_view record);
  std::array<uint8_t, 3> _foreignOwnIdLogged{};
  float _appearPacketDelayTime = 0.0f;
  rx::Disposable _disposableAppearPacketDelay;
  struct sMovePacketData {
    int32_t _pawnId;
    engine::Vector3 _pos;
    float _dir;
    float _speed;
  };
  std::vector<sMovePacketData> _movePacketDatas;
  std::vector<int32_t> _movePawnIds;
  std::vector<engine::Vector3> _movePositions;
  std::vector<float> _moveDirections;
  std::vector<float> _moveSpeeds;
  // In double: a float clock after a day of play is too coarse for 0.1 s.
  double _preSendTime = 0.0;
  double _sendLimitTime = 0.1;
  uint64_t _storeSequence = 0;
  sInSightBounds _inSightBounds;
  // The waiting list overflowed on this map (told once a map).
  bool _waitingFullLogged = false;

  runtime::Dictionary<uint64_t, std::shared_ptr<cPetPawnData>> _worldPetPawnDatas;
  sMyPawnKillerData _myPawnKillerData;
  std::vector<uint64_t> _attackMeUserUidList;

  runtime::Dictionary<eNetCurrencyType, std::unique_ptr<rx::ReactiveProperty<int64_t>>> _curCurrencyDic;
  runtime::Dictionary<eNetCurrencyType, CurrencyListeners> onUpdateCurrencyList;
  int32_t _nextListenerHandle = 1;
  std::vector<rx::Disposable> _lifetime;

  std::unique_ptr<cCollectionData> _collectionData;
  std::unique_ptr<cCostumeData> _costumeData;
  std::unique_ptr<cFormationData> _formationData;
  std::unique_ptr<cInventoryData> _inventoryData;
  std::unique_ptr<cGuildData> _guildData;
  std::unique_ptr<cPetData> _petData;
  std::unique_ptr<cPeerageData> _peerageData;
  std::unique_ptr<cQuestDatas> _questDatas;
  std::unique_ptr<cPartyData> _partyData;
  std::unique_ptr<cInstanceDungeonData> _instanceDungeonData;
  std::unique_ptr<cRewardChoiceData> _rewardChoiceData;
  std::unique_ptr<cArenaData> _arenaData;
  std::unique_ptr<cGuildBattleData> _guildBattleData;
  std::unique_ptr<cGvGEventData> _gvgEventData;
  std::unique_ptr<cMailData> _mailData;
  std::unique_ptr<cPioneerData> _pioneerData;
  std::unique_ptr<cBossData> _bossData;
  std::unique_ptr<cBaronData> _baronData;
  std::unique_ptr<cZoneMapData> _zoneMapData;
  std::unique_ptr<cExpeditionData> _expeditionData;
  std::unique_ptr<cShopData> _shopData;
  // Alive while a purchase waits: held by its reply handler, so a handler the
  // network layer drops (a new connection) releases it as its reply does.
  std::weak_ptr<bool> _shopBuyInFlight;
  // Unscaled time: a paused game must not hold the shop.
  double _shopBuyBusyUntil = 0.0;
  std::unique_ptr<cAuctionData> _auctionData;
  std::unique_ptr<cQuickSlotData> _quickSlotData;
  std::unique_ptr<cOptionData> _optionData;
  std::unique_ptr<cPenaltyData> _penaltyData;
  std::unique_ptr<cEventData> _eventData;
  std::unique_ptr<cBattlePass> _battlePassData;
  std::unique_ptr<cRotationData> _rotationData;
  std::unique_ptr<cRankData> _rankData;
  std::unique_ptr<cFactionWarData> _factionWarData;

  int64_t _preMapIndex = 0;
  engine::Vector3 _preMapLastPositoin;
  float _preMapLastDirection = 0.0f;
  std::unique_ptr<rx::ReactiveProperty<int64_t>> _curMapIndex;
  int32_t _curMapSectorSize = 0;
  eNetAreaType _curMapAreaType = eNetAreaType::NONE;
  eNetAreaPkType _curPKType{};
  eEMERGENCEType _curEmergenceType{};
  float _curCityTex = 0.01f;
  sMapEntryAbility _curMapEntryAbility;
  runtime::Dictionary<ePanelBtnType, bool> _runMainMenuAlarmList;
  eLanguageType _languageType = eLanguageType::KO_KR;
  Utility::BitFlag _tutorialState = Utility::BitFlag(64);
  bool _tutorialDirty = false;
  std::vector<Types::eTutorialSaveType> _tutorialUnreported;
  TutorialSaveSender _tutorialSaveSender;
  std::function<void()> _tutorialSaveDropper;
  // The family whose tutorial bits are held, once a sign-in named one.
  std::optional<uint64_t> _tutorialFamily;
  int32_t _isUseCustomDebugUI = -1;
  std::unique_ptr<rx::ReactiveProperty<bool>> _isPauseingToast;
  std::unique_ptr<rx::ReactiveProperty<bool>> _isMyPawnsAnyFightMode;
  // Shop, item, channel, instance, guild-battle and achievement glue.
  void ApplyShopBuyLimit(const tbl::cShopBasicTable_Record& record, int64_t stepIdx, int64_t count);
  void SendShopUserInfoAttempt(int32_t attempt);
  void RecvPkt_ItemUseRandomBox(const std::shared_ptr<cItemData>& item,
                                const std::shared_ptr<NetPacket::C2S::sNetRecv_ItemUseRandomBoxT>& reply,
                                const OnItemResult& onResult);
  void RecvPkt_ItemUsePackageBox(const NetPacket::C2S::sNetRecv_ItemUsePackageBoxT& reply, const OnItemResult& onResult);
  void ResetRandomBoxGuard();
  void ClearGlueState();
  void ClearMapLimitTimeInfos();
  runtime::Dictionary<int64_t, sCraftLimitData> _craftLimitItemDatas;
  eNetItemFunctionType _packetFunctionType{};
  rx::Disposable _resetFunciontTypeAction;
  runtime::Dictionary<int64_t, std::shared_ptr<cMapLimitTimeInfo>> _mapLimitTimeInfoList;
  rx::Disposable _refreshMapLimitTimeInfo;
  void ApplyMapLimitTimeInfo(const NetPacket::sNetMapLimitTimeInfoT& info);
  void OnMapLimitRefreshTimer();
  rx::Disposable _ChannelMoveCooltimeDisposable;
  runtime::Dictionary<int64_t, std::shared_ptr<cAchievementData>> _achievementDatas;
  DeckMap _teamFreeSetList;
  void ApplyOwnRename(eNetResultType result, const std::string& newName);
  int32_t AchievementStepIndexOf(const NetPacket::sNetAchievementGroupInfoT& group) const;
  std::unique_ptr<FieldBossChannelMoveTimer> _ChannelMoveFieldBossMapTimer;
  StateServices _services;
  ChatLogState _chatLog;
};

}  // namespace VORN
