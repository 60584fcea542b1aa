#pragma once
// The own guild as the client last heard of it: identity and settings, the
// family's standing, the members, what the level grants (item tickets and
// ability stats), the achievement steps, the inventory, the relations with
// other guilds and the tax reward lines. The family is in a guild exactly
// while Uid() is not 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "messages/common/GuildRecords_generated.h"
#include "messages/common/TaxRewardRecords_generated.h"
#include "messages/common/NetList.h"
#include "runtime/Dictionary.h"
#include "state/models/GuildTradeShips.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetGuildDiplomacyT;
struct sNetGuildDiplomacyInfoT;
struct sNetApiGuildMemberInfoT;
struct sNetApiGuildViewInfoT;
struct sNetGuildAchievementRewardT;
struct sNetGuildInfoT;
struct sNetGuildOptionT;
struct sNetTaxRewardInfoT;
struct sNetTaxRewardMemberInfoT;
struct sNetApiGuildCraftSlotInfoT;
struct sNetApiGuildInstanceInfoT;
struct sNetInstanceClearInfoT;
struct sNetItemIdxCntT;
struct sNetApiGuildItemInfoT;
}  // namespace NetPacket
namespace NetPacket::C2WB {
struct sNetSend_TradeShipListT;
}  // namespace NetPacket::C2WB
namespace NetPacket {
struct sNetTradePassengerInfoT;
struct sNetGuildTradeTicketInfoT;
}  // namespace NetPacket
class cItemData;
namespace NetPacket::C2S {
struct sNetRecv_NtfyGuildMyInfoT;
struct sNetRecv_NtfyGuildChangeDiplomacyT;
}  // namespace NetPacket::C2S
// --- The game server's guild pushes (GuildPushes.cpp) -------------------------------
namespace NetPacket::C2S {
struct sNetRecv_NtfyGuildJoinResT;
struct sNetRecv_NtfyGuildMemberJoinT;
struct sNetRecv_NtfyGuildLeaveT;
struct sNetRecv_NtfyGuildMemberLeaveT;
struct sNetRecv_NtfyGuildDiplomacyListT;
}  // namespace NetPacket::C2S
// --- end of the guild pushes ---------------------------------------------------------

// Ability type (as a 32-bit key) to a bonus total, rebuilt whole by its model.
using StatTotals = runtime::Dictionary<int32_t, float>;

// An item index and a count: a guild inventory entry or a craft material.
struct sItemData {
  int64_t index = 0;
  int32_t count = 0;
};

// One member line of the guild lobby's tax tab: who, the amount chosen for
// them, and whether they are in the hand-out.
struct cTaxMemBerData {
  std::shared_ptr<NetPacket::sNetTaxRewardMemberInfoT> memberInfoT;
  int64_t taxStack = 0;
  bool taxInclude = false;
};

class cGuildData {
 public:
  struct sGuildMarkData {
    int32_t markIdx = 0;  // the packed value
    int32_t iconIdx = 0;
    int32_t bgIdx = 0;
    int32_t iconColorIdx = 0;
    int32_t bgColorIdx = 0;
    void Clear() { *this = {}; }
  };
  class cBenefitTicket {
   public:
    std::shared_ptr<tbl::cItemBasicTable_Record> table;
    int64_t count = 0;
  };
  using ItemIdxCntList = NetPacket::NetList<std::shared_ptr<NetPacket::sNetItemIdxCntT>>;
  // One craft slot: the recipe in it and, per material, how many members
  // have registered.
  class cCraftItemData {
   public:
    // The counts sent, else the recipe's materials with none registered.
    void Setup(int64_t craftIdx, const ItemIdxCntList& resources);
    void SetMaterialCnt(int32_t position, int32_t count);
    // Every material at the recipe's full count.
    void FillMaterialsFull();
    void ResetData();
    int64_t craftIdx = 0;
    std::vector<sItemData> materialItems;
  };
  // The dungeon the guild opened: until it closes or is cleared, and the
  // guild's clears until their reset.
  class cInstanceDungeonData {
   public:
    cInstanceDungeonData();
    ~cInstanceDungeonData();
    cInstanceDungeonData(const cInstanceDungeonData&) = delete;
    cInstanceDungeonData& operator=(const cInstanceDungeonData&) = delete;
    void Setup(const NetPacket::sNetApiGuildInstanceInfoT& info);
    void Setup(int32_t clearCount, double resetUnixTime);
    void ClearDungeon();
    void ClearData();
    bool isEnter = false;
    int32_t clearCnt = 0;
    int64_t index = 0;
    double remainTimeSec = 0;
    double closeUnixTime = 0;
    eNetMapDifficulty challengeMode = eNetMapDifficulty::NONE;
    std::function<void()> closeDungeonFunc;
    rx::Disposable disposable;
    rx::Disposable resetDisposable;

   private:
    void OnClose();
  };
  using DiplomacyPtr = std::shared_ptr<NetPacket::sNetGuildDiplomacyT>;
  using DiplomacyList = std::vector<DiplomacyPtr>;
  // Absent until the first list call (relations) or reply (requests).
  using DiplomacyArray = std::optional<DiplomacyList>;
  using MemberList = std::vector<std::shared_ptr<NetPacket::sNetApiGuildMemberInfoT>>;
  using TaxRewardList = std::vector<std::shared_ptr<NetPacket::sNetTaxRewardInfoT>>;
  // Null when the server sent no list.
  using AchievementList = NetPacket::NetList<std::shared_ptr<NetPacket::sNetGuildAchievementRewardT>>;

  static constexpr int32_t kDefaultMark = 3314669;
  // A list answered less than this long ago (real time) is not asked again.
  static constexpr float kDiplomacyCacheSeconds = 5.0f;

  // --- Identity and settings ----------------------------------------------------
  uint64_t Uid() const { return _uid; }
  void SetUid(uint64_t v) { _uid = v; }
  int32_t Level() const { return _level; }
  int64_t Exp() const { return _exp; }
  // Capped at the level's GUILD_EXP once the guild stands at the limit level.
  void SetExp(int64_t v);
  const std::string& Name() const { return _name; }
  void SetName(std::string v) { _name = std::move(v); }
  const std::string& Leader() const { return _leader; }
  void SetLeader(std::string v) { _leader = std::move(v); }
  const std::string& Introduce() const { return _introduce; }
  int64_t Power() const { return _Power; }
  eNetGuildMemberPosition PositionType() const { return _positionType; }
  void SetPositionType(eNetGuildMemberPosition v) { _positionType = v; }
  eNetGuildJoinType JoinType() const { return _joinType; }
  void SetJoinType(eNetGuildJoinType v) { _joinType = v; }
  // The join password: a secret, never written to a log.
  int32_t Passward() const { return _passward; }
  void SetPassward(int32_t v) { _passward = v; }
  sGuildMarkData MarkData() const { return _markData; }
  int32_t _GuildMarkIdx() const;
  int32_t DonationCnt() const { return _donationCnt; }
  void SetDonationCnt(int32_t v) { _donationCnt = v; }
  int32_t TodayCraftPoint() const { return _todayCraftPoint; }
  void SetTodayCraftPoint(int32_t v) { _todayCraftPoint = v; }
  int64_t CraftResetUnixTime() const { return _craftResetUnixTime; }
  void SetCraftResetUnixTime(int64_t v) { _craftResetUnixTime = v; }
  int64_t JoinTime() const { return _joinTime; }
  void SetJoinTime(int64_t v) { _joinTime = v; }
  int64_t ReJoinTime() const { return _rejoinTime; }
  int64_t AttendanceResultTime() const { return _attendanceResetTime; }
  void SetAttendanceResultTime(int64_t v) { _attendanceResetTime = v; }
  int64_t DonationResetTime() const { return _donationResetTIme; }
  int32_t TradeCount() const { return _tradeCount; }
  void SetTradeCount(int32_t v) { _tradeCount = v; }
  int32_t PayTradeCount() const { return _payTradeCount; }
  void SetPayTradeCount(int32_t v) { _payTradeCount = v; }

  void Apply(const NetPacket::C2S::sNetRecv_NtfyGuildMyInfoT& info);
  void Apply(const NetPacket::sNetGuildOptionT& option);
  void Apply(const NetPacket::sNetGuildInfoT& info, bool isGuildCreate);
  void Apply(const NetPacket::sNetApiGuildViewInfoT* info);
  void GuildLevelUp(int32_t level, int64_t exp);
  void SetupMarkIdx(int32_t markIdx);
  // The join type's place in the settings screen's selector; -1 for others.
  int32_t GetJoinTypeToIdx() const;

  // --- Members ---------------------------------------------------------------------
  void SendPkt_GuildMemberData();
  bool IsGuildMember(uint64_t familyUid) const;
  bool CheckGuildUser(uint64_t familyUid) const { return IsGuildMember(familyUid); }
  // How long ago a member was last online, as the member list shows it.
  static std::string ConvertUnixTimeToDayTime(int64_t unixTime);
  const MemberList& MemberDatas() const { return _membersData; }
  void SetMemberDatas(MemberList v) { _membersData = std::move(v); }
  // The members tab sorts the list in place and writes its replies into it.
  MemberList& MemberDatasRef() { return _membersData; }

  // --- Benefits, stats and achievements --------------------------------------------
  void SetBenefitTickets();
  void SetBenefitTicket(eNetGuildFunctionType type, int64_t value1, int64_t value2);
  int64_t GetBenefitTicketCount(eNetItemSubType subType) const;
  void SetTotalStat();
  void SetupAchievement(const AchievementList& received);
  void ResetAchievementData();
  const std::vector<cBenefitTicket>& BenefitTickets() const { return _benefitTickets; }
  const std::vector<std::shared_ptr<NetPacket::sNetGuildAchievementRewardT>>& AchievementRewardDatas() const {
    return _achievementRewardDatas;
  }
  const runtime::Dictionary<int64_t, int32_t>& CraftLimitItemDatas() const { return _craftLimitItemDatas; }
  runtime::Dictionary<uint64_t, sItemData>& InventoryDatas() { return _inventoryDatas; }
  const StatTotals& TotalStat() const { return _totalStat; }

  // --- Craft and guild dungeon ---------------------------------------------------
  void SetupCraftData(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildCraftSlotInfoT>>& slots);
  void SetupCraftData(int64_t slotIdx, int64_t craftIdx, const ItemIdxCntList& resources);
  void UpdateCraftData(int64_t slotIdx, int64_t craftIdx);
  runtime::Dictionary<int64_t, std::shared_ptr<cCraftItemData>>& CraftItemDatas() { return _craftItemDatas; }
  runtime::Dictionary<int64_t, int32_t>& CraftLimitItemDatas() { return _craftLimitItemDatas; }
  cInstanceDungeonData& DungeonData() { return *_dungeonData; }
  void SetHighClearDungeonMode(int64_t dungeonIdx, eNetMapDifficulty clearMode);
  void SetHighClearDungeonMode(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetInstanceClearInfoT>>& clears);
  eNetMapDifficulty GetHighClearDungeonMode(int64_t dungeonIdx) const;

  // --- Inventory -----------------------------------------------------------------
  int32_t GetItemCount(uint64_t itemUid) const;
  bool GetItemCount(int64_t itemIdx, int64_t& count) const;
  // The storage list of the web API in place of the held one (ItemCnt kept in 32 bits).
  void ApplyInventoryList(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildItemInfoT>>& list);

  // --- Diplomacy -----------------------------------------------------------------
  const DiplomacyArray& DiplomacyDatas() const { return _diplomacyDatas; }
  const DiplomacyArray& DiplomacyRequestDatas() const { return _diplomacyRequestDatas; }
  const std::optional<TaxRewardList>& TaxRewardInfo() const { return _taxRewardInfo; }
  int32_t FriendlyDiplomacyCount() const;
  int32_t AntagonisticDiplomacyCount() const;
  bool HasDiplomacyRequestData() const { return _diplomacyRequestDatas && !_diplomacyRequestDatas->empty(); }
  bool TryGetDiplomacyData(uint64_t guildUid, DiplomacyPtr& out) const;
  bool IsFriendlyGuild(uint64_t guildUid) const;
  bool IsAntagonisticGuild(uint64_t guildUid) const;

  using OnDiplomacyList = std::function<void(const DiplomacyArray&)>;
  void SendHttp_GuildDiplomacyList(OnDiplomacyList onDone, bool force);
  void SendHttp_GuildDiplomacyRequestList(OnDiplomacyList onDone);
  // `onSent`: the server took the request.
  void Send_GuildDiplomacyRequest(uint64_t guildUid, eNetGuildDiplomacy diplomacy, std::function<void()> onSent = {});
  void Send_GuildDiplomacy(uint64_t guildUid);
  void Send_GuildDiplomacyCancel(uint64_t guildUid, std::function<void(bool)> onDone);
  void Send_GuildDiplomacyResponse(uint64_t guildUid, bool approve, eNetGuildDiplomacy diplomacy);
  void RecvPkt_NtfyGuildDiplomacyList(const NetPacket::sNetGuildDiplomacyInfoT& info);
  void RecvPkt_NtfyGuildChangeDiplomacy(const NetPacket::C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt);

  // --- Tax reward ----------------------------------------------------------------
  void Send_TaxReawrdGuildMemberList(std::function<void(eNetResultType)> onDone);
  void Send_TaxRewardGuildDistribute(eNetTaxRewardType type, int64_t itemIdx,
                                     const std::vector<std::shared_ptr<cTaxMemBerData>>& members);

  // ===== Guild trade ships (GuildTradeShips.cpp, GuildTradeShipRequests.cpp) =====
 public:
  using cGuildTradeSlot = cGuildData_cGuildTradeSlot;
  using cGuildTradeShip = cGuildData_cGuildTradeShip;
  using cGuildTradeJoinMemberInfo = cGuildData_cGuildTradeJoinMemberInfo;
  using TradeShipPtr = std::shared_ptr<cGuildTradeShip>;
  using TradeSlotPtr = std::shared_ptr<cGuildTradeSlot>;
  using TradeConditions = runtime::Dictionary<int64_t, std::vector<int64_t>>;
  using TradeDone = std::function<void()>;
  // The daily condition refresh asks this long after the reset.
  static constexpr int32_t kTradeConditionDelaySeconds = 5;

  const std::vector<TradeSlotPtr>& TradeShipSlotList() const { return _tradeShipSlotList; }
  const std::vector<TradeShipPtr>& HaveShipList() const { return _haveShipList; }
  const TradeConditions& GuildTradeConditions() const { return _guildTradeConditions; }
  const runtime::Dictionary<int64_t, int32_t>& GuildDestinationLimitChance() const {
    return _guildDestinationLimitChance;
  }
  const std::vector<std::shared_ptr<cItemData>>& TradeRewardList() const { return _tradeRewardList; }

  // Loading: ship list, then docks (with the day's conditions beside),
  // destinations, passengers; `onDone` after the last. A failed step ends
  // the chain without it.
  void SetGuildTradeData(TradeDone onDone);
  void SendPkt_TradeShipList(const NetPacket::C2WB::sNetSend_TradeShipListT& send, TradeDone onDone);
  void SendPkt_GuildDockList(TradeDone onDone);
  void SendPkt_GuildDestinationList(TradeDone onDone);
  void SendPkt_GuildBoardingPassengetList(TradeDone onDone);
  // `load`: the trade load it belongs to, whose destination list then keeps
  // its lists over this one; 0 (the daily refresh) belongs to none.
  void SendPkt_GuildExpeiditionConditionList(uint32_t load = 0);
  // Single-ship refreshes; one request per ship at a time.
  void SendPkt_GuildTradeShipInfo(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_GuildDestinationInfo(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_GuildBoardingPassengerInfo(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_GuildDockInfo(const TradeShipPtr& ship);
  // Leaders and sub-leaders ask for the conditions again after the next
  // daily reset, once.
  void RefreshTradeConditions();

  // `except` (may be null) is a ship whose own heroes do not count.
  bool IsBoardingTradeChar(uint64_t heroUid, const TradeShipPtr& except) const;
  bool IsBoardingTradeChar(int64_t heroIndex) const;
  int32_t GetTradeShipRePairExpectValue(const TradeShipPtr& ship, int64_t itemIndex, int64_t count) const;
  int32_t GetTradeShipUseRepairKitMaxCount(const TradeShipPtr& ship, const cItemData& kit) const;
  static bool CheckUpGradeCondition(const TradeShipPtr& ship);

  // Game-server requests; a refusal shows GuildTradeErrorMsg and skips `onDone`.
  void SendPkt_DockingTradeShip(const TradeShipPtr& ship, const TradeSlotPtr& slot, TradeDone onDone);
  void SendPkt_UnDockingTradeShip(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_RegistGuildExpedition(const TradeShipPtr& ship,
                                     std::shared_ptr<tbl::cDestinationTable_Record> destination);
  void SendPkt_TradeShipBoarding(const TradeShipPtr& ship, std::vector<uint64_t> heroUids,
                                 std::shared_ptr<NetPacket::sNetTradePassengerInfoT> passenger,
                                 std::shared_ptr<cGuildTradeJoinMemberInfo> joinInfo);
  void SendPkt_TradeShipSailing(const TradeShipPtr& ship);
  void SendPkt_GuildTradeCompleteImmadiate(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_RewardGuildTrade(std::vector<int32_t> slotNums, TradeDone onDone);
  void SendPkt_GuildTradeTicketInfo(TradeDone onDone);
  void SendPkt_GuildTradeTicketCharge(TradeDone onDone);
  void SendPkt_GuildTradeShipRepair(const TradeShipPtr& ship, int64_t itemIndex, int64_t itemCount,
                                    int32_t expectRepairValue, TradeDone onDone);
  void SendPkt_GuildTradeShipUpdate(const TradeShipPtr& ship, TradeDone onDone);
  void SendPkt_GuildDestinationChanceInfo(TradeDone onDone);
  // The result's own member name is the text key (no "ERRMSG_").
  static void GuildTradeErrorMsg(eNetResultType result);

 private:
  void ClearTradeData();
  TradeShipPtr FindTradeShip(uint64_t shipUid) const;
  TradeSlotPtr FindTradeSlot(int32_t slotNum) const;
  // False, logged, while the ship has a request on the way.
  bool HoldTradeShip(const TradeShipPtr& ship, const char* request);
  void ReleaseTradeShip(uint64_t shipUid);
  // The ship info refresh under a hold already taken; releases it.
  void RefreshHeldTradeShip(TradeShipPtr ship, TradeDone then);
  // Only families in the member list board; the own family's heroes by uid.
  void ApplyTradePassengers(cGuildTradeShip& ship,
                            std::span<const std::shared_ptr<NetPacket::sNetTradePassengerInfoT>> list);
  void ReloadTradeInventory(bool listRepairKits);
  // The ticket counts of a ticket reply (held, paid ones used).
  void ApplyTradeTickets(const NetPacket::sNetGuildTradeTicketInfoT* tickets);
  template <class Reply, class Send>
  void TradeShipRequest(const TradeShipPtr& ship, const char* request, Send&& send,
                        std::function<void(cGuildData&, Reply&)> onSuccess);

  std::vector<TradeSlotPtr> _tradeShipSlotList;
  std::vector<TradeShipPtr> _haveShipList;
  TradeConditions _guildTradeConditions;
  rx::Disposable _guildTradeConditionDispose;
  runtime::Dictionary<int64_t, int32_t> _guildDestinationLimitChance;
  std::vector<std::shared_ptr<cItemData>> _tradeRewardList;
  // Uids of ships with a request on the way; at most one per owned ship.
  std::vector<uint64_t> _tradeShipsInFlight;
  // The running load, and the conditions its destination list gave: a
  // condition list of the same load arriving later does not undo them.
  uint32_t _tradeLoad = 0;
  TradeConditions _tradeLoadDestinationConditions;

 public:
  // ===== end of guild trade ships =====

  // isInit: the reset before a login; else the family left or was deported.
  void ClearData(bool isInit);

  // --- The game server's guild pushes (GuildPushes.cpp) -----------------------------
  // What each push does to the guild, its events and the guild chat lines.
  void OnNtfyGuildMyInfo(const NetPacket::C2S::sNetRecv_NtfyGuildMyInfoT& pkt);
  void OnNtfyGuildJoinRes(const NetPacket::C2S::sNetRecv_NtfyGuildJoinResT& pkt);
  void OnNtfyGuildMemberJoin(const NetPacket::C2S::sNetRecv_NtfyGuildMemberJoinT& pkt);
  // The player left or was removed: the deport event clears the guild.
  void OnNtfyGuildLeave(const NetPacket::C2S::sNetRecv_NtfyGuildLeaveT& pkt);
  void OnNtfyGuildMemberLeave(const NetPacket::C2S::sNetRecv_NtfyGuildMemberLeaveT& pkt);
  void OnNtfyGuildChangeDiplomacy(const NetPacket::C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt);
  // One relation per entry, in list order.
  void OnNtfyGuildDiplomacyList(const NetPacket::C2S::sNetRecv_NtfyGuildDiplomacyListT& pkt);
  // --- end of the guild pushes -------------------------------------------------------

  bool IsCompleteRegisterCraft = false;
  // The client state's glue and tests read and set these directly.
  uint64_t _uid = 0;
  int32_t _level = 0;
  std::string _name;
  StatTotals _totalStat;

 private:
  // Over the relation array; true for a value above 1 when hostile.
  int32_t CountDiplomacy(bool hostile) const;
  // Refused before sending: the list of that kind is full.
  bool IsDiplomacyLimitReached(eNetGuildDiplomacy diplomacy) const;
  void RebuildDiplomacyDatas();
  void RebuildDiplomacyRequestDatas();
  void Announce(const std::string& textKey, const std::string& guildName);

  eNetGuildJoinType _joinType = eNetGuildJoinType::NONE;
  int32_t _passward = 0;  // (secret)
  eNetGuildMemberPosition _positionType = eNetGuildMemberPosition::NORMAL;
  sGuildMarkData _markData;
  int32_t _donationCnt = 0;
  int32_t _todayCraftPoint = 0;
  int64_t _craftResetUnixTime = 0;
  int64_t _joinTime = 0;
  int64_t _rejoinTime = 0;
  int64_t _attendanceResetTime = 0;
  int64_t _donationResetTIme = 0;
  int64_t _Power = 0;
  int64_t _exp = 0;
  std::string _leader;
  std::string _introduce;
  std::vector<cBenefitTicket> _benefitTickets;
  std::vector<std::shared_ptr<NetPacket::sNetGuildAchievementRewardT>> _achievementRewardDatas;
  MemberList _membersData;
  std::vector<uint64_t> _memberUidList;
  runtime::Dictionary<int64_t, int32_t> _craftLimitItemDatas;
  runtime::Dictionary<uint64_t, sItemData> _inventoryDatas;
  runtime::Dictionary<uint64_t, DiplomacyPtr> _diplomacyDataDic;
  DiplomacyArray _diplomacyDatas;
  // When each list was last fetched; none before the first fetch, so the
  // first asks the server whenever it comes.
  std::optional<float> _diplomacyDataSetupTime;
  runtime::Dictionary<uint64_t, DiplomacyPtr> _diplomacyRequestDataDic;
  DiplomacyArray _diplomacyRequestDatas;
  std::optional<float> _diplomacyRequestDataSetupTime;
  std::optional<TaxRewardList> _taxRewardInfo;
  int32_t _tradeCount = 0;
  int32_t _payTradeCount = 0;
  runtime::Dictionary<int64_t, std::shared_ptr<cCraftItemData>> _craftItemDatas;
  std::unique_ptr<cInstanceDungeonData> _dungeonData = std::make_unique<cInstanceDungeonData>();
  runtime::Dictionary<int64_t, eNetMapDifficulty> _dungeonHighClearModes;
};

}  // namespace VORN
