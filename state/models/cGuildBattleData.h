/*
 * Keeps guild battle state in nested layers: an outer object for the lobby and the results, one
 * in-battle object that it owns, two team objects inside that, and shared member records that hold
 * shared pawn references. In-battle pushes enter through the outer object, which forwards them
 * inward, and the getters hand out references and pointers into that same state. The battle info
 * push has to come before pawns can join, because it gives both teams their guilds; it also starts
 * the timers. The inner objects point back to the outer one without owning it, so they must not
 * outlive it.
 */
#pragma once
// The own guild's guild battles: the season and schedule, registration and
// matching, the opponent, the rank and season results, the previous battle,
// and while a battle runs the two teams, the decks, the map pings and the
// countdown. Replies and pushes change it; the lobby, battle screens, HUD
// and world read it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "messages/common/GuildRecords_generated.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace engine {
class GameObject;
}

namespace VORN {

class cBasePawnData;
class cMonsterPawnData;
// The fixed underlying type makes this enum complete here, so StartTimer can take it by value
// without the full definition. The type must stay the same as in that definition.
enum class eNetInstanceState : int8_t;

namespace NetPacket {
struct sNetApiGuildBattleMemberStateT;
struct sNetGuildBattleMemberStateT;
struct sNetGuildBattleTeamInfoT;
struct sNetItemIdxCntT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct sNetRecv_NtfyGuildBattleStartT;
struct sNetRecv_NtfyGuildBattleInfoT;
struct sNetRecv_NtfyGuildBattleMemberInfoUpdateT;
struct sNetRecv_NtfyGuildBattlePingT;
struct sNetRecv_NtfyGuildBattleAttackedMessageT;
struct sNetRecv_NtfyGuildBattleResultT;
struct sNetRecv_NtfyGuildBattleDestroyedMessageT;
struct sNetRecv_NtfyGuildBattleUserLeaveT;
struct sNetRecv_NtfyGuildBattleEndT;
struct sNetRecv_NtfyGuildBattleKillUserT;
struct sNetRecv_NtfyGuildBattleUsedDeckListT;
struct sNetRecv_NtfyGuildBattleCreatedMessageT;
}  // namespace NetPacket::C2S
namespace NetPacket::C2WB {
struct sNetRecv_GuildBattleInfoT;
struct sNetRecv_GuildBattleTargetT;
struct sNetRecv_GuildBattleTournamentListT;
}  // namespace NetPacket::C2WB

class INetPushGuildbattle;

// The kinds of line of the battle notice strip; 0 to 5 are also the map's
// ping slots. Declared at namespace level so the event records can name it.
enum class cGuildBattleData_GuildBattleNoticeType : int32_t {
  PING_NOTICE_1 = 0,
  PING_NOTICE_2 = 1,
  PING_NOTICE_3 = 2,
  PING_NOTICE_ATTACK = 3,
  PING_NOTICE_DEFENSE = 4,
  PING_NOTICE_ASSEMBLE = 5,
  // Raised when the attacked monster's row has unit type HOME. TOWER and HOME_TURRET both raise
  // TAKE_ATTACK_TOWER instead, and any other unit type raises no notice.
  TAKE_ATTACK_NEXUS = 6,
  TAKE_ATTACK_TOWER = 7,
  // Sent with an empty text, so whoever shows the notice has to choose the wording from the kind
  // alone.
  SUMMON_BOSS = 8,
};

class cGuildBattleData {
 public:
  enum class MATCHING_STATE : int32_t {
    MATCH_SUCCEEDED = 0,
    MATCH_FAILD = 1,
    MATCH_FAILD_TARGET_GUILD_DISSOLUTION = 2,
    // The value _MatchingState starts with.
    MATCH_WAIT = 3,
  };
  using GuildBattleNoticeType = cGuildBattleData_GuildBattleNoticeType;
  // NONE is never stored by the deck methods; it is what TryGetGuildBattleDeckState writes for a
  // deck that has no entry. USEABLE and NOT_USEABLE are the two stored values.
  enum class DeckState : int32_t { NONE = 0, USEABLE = 1, NOT_USEABLE = 2 };

  // Teams hold at most this many families; a push or an appearance past it
  // is logged and dropped.
  static constexpr int32_t kMaxTeamMembers = 500;

  class cRankInfo {
   public:
    int32_t RankNo() const { return _RankNo; }
    int64_t RankPoint() const { return _RankPoint; }
    int32_t WinCount() const { return _WinCount; }
    int32_t LoseCount() const { return _LoseCount; }
    void Clear() {
      _RankNo = _WinCount = _LoseCount = 0;
      _RankPoint = 0;
    }
    // Only the rank number is taken; the server's other values are not kept.
    void SetRankData(int32_t rankNo, int64_t, int32_t, int32_t) { _RankNo = rankNo; }

    int32_t _RankNo = 0;
    int64_t _RankPoint = 0;
    int32_t _WinCount = 0;
    int32_t _LoseCount = 0;
  };

  class cMemberResult {
   public:
    explicit cMemberResult(const NetPacket::sNetApiGuildBattleMemberStateT& state);
    uint64_t _UserUid = 0;
    std::string _FamilyName;
    int16_t _FamilyLevel = 0;
    eNetGuildMemberPosition _Position{};
    int32_t _Participation = 0;
    int32_t _KillCount = 0;
    int64_t _Point = 0;
  };

  class cPreGameResult {
   public:
    // Holds no family uid, so a family can be found in the list only by its name, which is why
    // IsParticipationPreGame takes a name.
    class cPreGameMemberInfo {
     public:
      std::string FamilyName;
      eNetGuildMemberPosition position{};
      bool join = false;
      int32_t kill = 0;
      int32_t point = 0;
    };
    bool win = false;
    std::string name;
    std::vector<cPreGameMemberInfo> list;
  };

  // The opponent as the lobby reply describes it. It is kept apart from the enemy cTeamInfo, which
  // the battle push fills; the kill line takes the enemy guild's name from here.
  class TargetGuildData {
   public:
    explicit TargetGuildData(const NetPacket::C2WB::sNetRecv_GuildBattleTargetT& reply);
    uint64_t _GuildUid = 0;
    std::string _GuildName;
    int32_t _GuildMark = 0;
    int64_t _GuildBattleScore = 0;
  };

  // There is no default constructor, so an entry cannot exist without its table index and both hit
  // point values.
  class TowerData {
   public:
    TowerData(int64_t tableIdx, int32_t curHp, int32_t maxHp) : _TableIdx(tableIdx), _CurHp(curHp), _MaxHp(maxHp) {}
    int64_t _TableIdx = 0;
    int32_t _CurHp = 0;
    int32_t _MaxHp = 0;
  };

  using PawnRef = std::shared_ptr<cBasePawnData>;

  // One family of a team.
  class cMemberInfo {
   public:
    enum class MultiKillStep : int32_t { STEP_1 = 0, STEP_2 = 1, STEP_MAX = 2 };

    cMemberInfo(uint64_t familyUid, int32_t killCount, bool isInGvgMap, std::string name, eNetInfluenceType teamType);
    cMemberInfo(const NetPacket::sNetGuildBattleMemberStateT& state, std::string name, bool isInGvgMap,
                eNetInfluenceType teamType);
    // The pawn references are shared, so dropping them here frees a pawn only when nobody else
    // still holds it.
    ~cMemberInfo() { _Pawns.Clear(); }
    // A member is passed around as a MemberPtr, so the team and the screens look at one record. A
    // copy would stop following later changes to the kill count, the map flag and the pawns.
    cMemberInfo(const cMemberInfo&) = delete;
    cMemberInfo& operator=(const cMemberInfo&) = delete;

    uint64_t FamilyUid() const { return _FamilyUid; }
    const std::string& FamilyName() const { return _FamilyName; }
    eNetInfluenceType TeamType() const { return _TeamType; }
    int32_t KillCount() const { return _KillCount; }
    bool IsInGvgMap() const { return _IsInGvgMap; }
    // Keyed by pawn id, the same key that RemoveMemberPawnData takes.
    const runtime::Dictionary<int32_t, PawnRef>& Pawns() const { return _Pawns; }
    int32_t PawnsCount() const { return _Pawns.Count(); }
    bool IsAllPawnDead() const;
    int32_t MultiKillCount() const { return _MultiKillCount; }
    MultiKillStep MultiKillStepIdx() const { return _MultiKillStepIdx; }
    int32_t DstMultiKillCount() const { return _DstMultiKillCount; }
    // An empty _KillTime is the sign that no chain is running; there is no separate flag to keep
    // in step with it.
    bool HasKillChain() const { return _KillTime.has_value(); }

    void AddPawn(const PawnRef& pawn, bool isOwnPawn);
    void AddUserPawnData(const PawnRef& pawn) { AddPawn(pawn, true); }
    void AddMemberPawnData(const PawnRef& pawn);
    void AddMemberPawn(int32_t pawnId, const PawnRef& pawn);
    void RemoveMemberPawnData(int32_t pawnId) { _Pawns.Remove(pawnId); }
    void ClearMemberPawnData() { _Pawns.Clear(); }
    // Only the flag changes. The record keeps its kill count and its pawns, so leaving the map
    // does not wipe what the family has done in the battle.
    void LeaveMember() { _IsInGvgMap = false; }
    void Clear();
    // The server's running kill count: each kill it adds runs the chain once.
    void SetKillCount(int32_t killCount);

   private:
    void CountChainKill();

    uint64_t _FamilyUid = 0;
    std::string _FamilyName;
    eNetInfluenceType _TeamType{};
    int32_t _KillCount = 0;
    bool _IsInGvgMap = false;
    runtime::Dictionary<int32_t, PawnRef> _Pawns;
    std::optional<runtime::DateTime> _KillTime;  // UTC
    MultiKillStep _MultiKillStepIdx = MultiKillStep::STEP_1;
    int32_t _MultiKillCount = 0;
    int32_t _DstMultiKillCount = 0;
    int32_t _KillLimitTime = 0;
  };
  using MemberPtr = std::shared_ptr<cMemberInfo>;

  // One side of the battle; made once and reused.
  class cTeamInfo {
   public:
    explicit cTeamInfo(cGuildBattleData* owner) : _owner(owner) {}

    uint64_t GuildUid() const { return _GuildUid; }
    const std::string& GuildName() const { return _GuildName; }
    int32_t GuildMark() const { return Mark; }
    // The nexus has two ids. This one is a monster table index, handed to Set from the instance
    // row; NexusPawnID is the pawn on the map and is known only once a HOME pawn of this side has
    // appeared. The two must not be compared with each other.
    int64_t NexusTableIdx() const { return _NexusTableIdx; }
    int32_t NexusPawnID() const { return _NexusPawnId; }
    eNetInfluenceType TeamType() const { return _TeamType; }
    // The battle start message shows team A's value of this.
    int32_t TotalSubTowerCnt() const { return _TotalSubTowerCnt; }
    const runtime::Dictionary<uint64_t, MemberPtr>& MemberInfos() const { return _MemberInfos; }
    const runtime::HashSet<int64_t>& LiveTowerList() const { return _LiveTowerTableList; }
    const runtime::HashSet<int64_t>& TotalTowerlst() const { return _TotalTowerList; }
    const runtime::Dictionary<int64_t, TowerData>& LiveSubTowerData() const { return _LiveSubTowerDatas; }
    // Both tower lists are sets of table indexes, so adding the same tower a second time does not
    // raise the count.
    int32_t TotalTowerCnt() const { return _TotalTowerList.Count(); }
    int32_t LiveTowerCnt() const { return _LiveTowerTableList.Count(); }
    std::vector<int64_t> DestroyTowerTableIdx() const;
    std::vector<MemberPtr> MemberList() const;
    std::vector<MemberPtr> LiveMemberList() const;
    // The same into the caller's list (emptied first), so a screen asking
    // every frame reuses one buffer.
    void LiveMemberList(std::vector<MemberPtr>& out) const;
    bool IsExistLiveMember() const;
    int32_t TotalKillCount() const;
    // True for an empty map, so also for a team to which no such tower has been added yet. It
    // decides whether the enemy nexus may be attacked and whether a tower loss is announced as the
    // last one.
    bool IsAllDeadSubTower() const { return _LiveSubTowerDatas.Count() == 0; }

    // Called for both sides on each battle info push. A side missing from the push arrives as an
    // empty record, and nexusTableIdx is 0 when the instance row gave no usable pair. The list in
    // otherPawns holds no null entries.
    void Set(const NetPacket::sNetGuildBattleTeamInfoT& info, int64_t nexusTableIdx,
             const std::vector<PawnRef>& otherPawns, eNetInfluenceType teamType);
    void Clear();
    bool HasMember(uint64_t familyUid) const { return _MemberInfos.ContainsKey(familyUid); }
    bool HasLiveTower(int64_t tableIdx) const { return _LiveTowerTableList.Contains(tableIdx); }
    // Reports through the return value whether the family was found; `member` is the output.
    // FindMember asks team A this way first and goes on to team B only after a false.
    bool TryGetMember(uint64_t familyUid, bool onlyOnMap, MemberPtr& member) const;
    // Static because it works on the given pawn list alone and reads nothing of the team.
    static bool FindLeaveOtherPawns(const std::vector<PawnRef>& otherPawns, uint64_t familyUid, std::string& name,
                                    std::vector<PawnRef>& found);
    void AddMembers(const PawnRef& pawn, eNetInfluenceType teamType);
    void AddMemberData(const PawnRef& pawn, uint64_t familyUid, eNetInfluenceType teamType);
    void AddUserPawnData(cMemberInfo& member);
    void RefreshUserPawnData();
    void RemoveMemberPawn(const PawnRef& pawn);
    void RemoveMemberPawnData(const PawnRef& pawn, uint64_t familyUid);
    void LeaveMember(uint64_t familyUid);
    bool UpdateMemberInfo(const NetPacket::sNetGuildBattleMemberStateT& state);
    // Called when a HOME pawn of this side appears. FindTeamTypeNyNexusPawnID later turns the pawn
    // id back into a side.
    void SetNexusPawnID(int32_t pawnId) { _NexusPawnId = pawnId; }
    // The total list and the live list are fed separately: this takes a table index and a unit
    // type, while AddLiveTower needs the pawn that is on the map.
    void AddTotalTowerList(int64_t tableIdx, eNetMonsterUnitType unitType);
    void AddLiveTower(const cMonsterPawnData& tower);
    void SetDestroyedTower(int64_t tableIdx, eNetMonsterUnitType unitType);

   private:
    // False (logged) when the team is full.
    bool AddMemberRecord(MemberPtr member);

    // Not owned. The owner holds the in-battle object, which holds this team, so the pointer stays
    // good for the team's whole life.
    cGuildBattleData* _owner;
    uint64_t _GuildUid = 0;
    std::string _GuildName;
    int32_t Mark = 0;
    int64_t _NexusTableIdx = 0;
    int32_t _NexusPawnId = 0;
    eNetInfluenceType _TeamType{};
    int32_t _TotalSubTowerCnt = 0;
    // Keyed by family uid, not by pawn id; one family may have several pawns, which sit inside its
    // record.
    runtime::Dictionary<uint64_t, MemberPtr> _MemberInfos;
    runtime::HashSet<int64_t> _TotalTowerList;
    runtime::HashSet<int64_t> _LiveTowerTableList;
    runtime::Dictionary<int64_t, TowerData> _LiveSubTowerDatas;
    runtime::Dictionary<int64_t, TowerData> _LiveAssistTowerDatas;
  };

  // What the client needs while a battle runs.
  class cInGameInfo {
   public:
    // Valid slots are 0 to 5. The ping push and FindPingCoolTime both refuse anything else, and
    // the cool-down ticker walks exactly this range, so a change here must go with the first six
    // values of the notice enum.
    static constexpr int32_t PingCount = 6;
    static constexpr int64_t MainBossTableIdx = 211005;

    explicit cInGameInfo(cGuildBattleData* owner);
    ~cInGameInfo();
    // The scheduled callbacks capture `this`. A copy would hold handles to timers that go on
    // writing to the first object.
    cInGameInfo(const cInGameInfo&) = delete;
    cInGameInfo& operator=(const cInGameInfo&) = delete;

    cTeamInfo& ATeamInfo() { return _TeamA; }
    cTeamInfo& BTeamInfo() { return _TeamB; }
    const cTeamInfo& ATeamInfo() const { return _TeamA; }
    const cTeamInfo& BTeamInfo() const { return _TeamB; }
    int64_t TeamSlotChangeCoolTime() const { return _TeamSlotChangeCoolTime; }
    eNetDeckContentType CurUsingDeckType() const { return _CurUsingDeckType; }
    // The two map keys are 1 and 2 in one order or the other once the battle info push has come,
    // and both 0 after a clear.
    int32_t UserMapKey() const { return _UserMapKey; }
    int32_t TargetMapKey() const { return _TargetMapKey; }
    const runtime::Dictionary<int32_t, engine::Vector3>& PingInfo() const { return _PingInfo; }
    // Whole seconds, never below 0, as written by the latest countdown tick.
    int32_t CurBattleTime() const { return _CurBattleTime; }
    bool IsExistTeamsettingCoolTime() const { return _TeamSlotChangeCoolTime > 0; }
    bool IsAllUseDeck() const;
    const std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>& Reward() const { return _Reward; }
    // Asks the timer handle itself, so the answer follows each Dispose without a second flag.
    bool HasCountdown() const { return !_GuildBattleTimer.IsDisposed(); }

    // The object is not owned. Call this before a battle starts: without it the timers are tied to
    // no object, and the second half of the start message is not scheduled.
    void Initialize(engine::GameObject* go) { _go = go; }
    void Clear();
    void ClearGameResourceData();
    cTeamInfo* FindTeamInfo(uint64_t guildUid);
    cTeamInfo* FindTeamInfoByFamilyUid(uint64_t familyUid);
    cTeamInfo* FindTeam(eNetInfluenceType type);
    // Searches both teams and may return null, which callers have to test. With onlyOnMap set, a
    // family that has left the map counts as not found.
    MemberPtr FindMember(uint64_t familyUid, bool onlyOnMap) const;
    eNetInfluenceType FindTeamTypeNyNexusPawnID(int32_t pawnId) const;
    static bool CheckTower(int64_t monsterTableIdx);
    static bool CheckTower(eNetMonsterUnitType unitType);
    // The second argument matters for GUARDIAN alone; the other unit types get the same answer
    // either way.
    static bool CheckGuildBattleMatePawn(eNetMonsterUnitType unitType, bool includeUnattackable);
    void AddTotalTowerList(eNetInfluenceType influence, eNetMonsterUnitType unitType, int64_t tableIdx);
    void SetDestroyedTower(const tbl::cMonsterBasicTable_Record& monster);
    void ClearTeamSlotCoolTime() { _TeamSlotChangeCoolTime = 0; }
    void SelectGuildBattleDeck(eNetDeckContentType deck) { _CurUsingDeckType = deck; }
    // Writes `state` in both cases: the stored value with true, or NONE with false.
    bool TryGetGuildBattleDeckState(eNetDeckContentType deck, DeckState& state) const;
    void ReadyGuildBattleDeckState();
    void ResetDeckState();
    void AllDeadDeckCharacter();
    int32_t FindPingCoolTime(int32_t slot);
    void StartTimer(eNetInstanceState state);
    void ShowGuildBattleStartMsg();
    void NtfyGuildBattleInfo(const NetPacket::C2S::sNetRecv_NtfyGuildBattleInfoT& pkt,
                             const tbl::cInstanceBasicTable_Record* instance);
    void NtfyGuildBattleUsedDeckList(const NetPacket::C2S::sNetRecv_NtfyGuildBattleUsedDeckListT& pkt);
    void NtfyGuildBattlePing(const NetPacket::C2S::sNetRecv_NtfyGuildBattlePingT& pkt);
    void NtfyGuildBattleUserLeave(const NetPacket::C2S::sNetRecv_NtfyGuildBattleUserLeaveT& pkt);
    void NtfyGuildBattleMemberInfoUpdate(const NetPacket::C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT& pkt);
    // With callEvent false the team changes silently, so the caller has to see to it that the
    // screens are refreshed.
    void AddMember(const PawnRef& pawn, bool callEvent);
    void RemoveMemberPawn(const PawnRef& pawn, bool callEvent);
    void AddGuildBattlePawn(const cMonsterPawnData& pawn);

   private:
    // Raises the countdown text for the seconds left to `end`; false once
    // the time is up (the ticker then stops).
    bool TickCountdown(runtime::DateTime end, bool initial);
    rx::Disposable Tie(rx::Disposable timer) const;

    cGuildBattleData* _owner;
    cTeamInfo _TeamA;
    cTeamInfo _TeamB;
    int64_t _TeamSlotChangeCoolTime = 0;
    int32_t _UserMapKey = 0;
    int32_t _TargetMapKey = 0;
    // Keyed by slot. A removed ping keeps its entry with a zero position, so a reader must look at
    // the position and not merely at whether the key exists.
    runtime::Dictionary<int32_t, engine::Vector3> _PingInfo;
    // Seconds left for each slot, taken down by one a second and held at 0.
    runtime::Dictionary<int32_t, int32_t> _PingCoolTimeInfo;
    rx::Disposable _PingCoolTimeTimer;
    rx::Disposable _GuildBattleTimer;
    rx::Disposable _GuildBattleStartMsg;
    int32_t _CurBattleTime = 0;
    // Empty after a clear. ReadyGuildBattleDeckState, which each used-deck push runs first, fills
    // in the three battle decks.
    runtime::Dictionary<eNetDeckContentType, DeckState> _GuildBattleDeckUseState;
    eNetDeckContentType _CurUsingDeckType{};
    std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>> _Reward;
    engine::GameObject* _go = nullptr;
    // The countdown's text, written in place at every tick.
    std::string _timerText;
  };

  cGuildBattleData();
  ~cGuildBattleData();
  cGuildBattleData(const cGuildBattleData&) = delete;
  cGuildBattleData& operator=(const cGuildBattleData&) = delete;

  // Properties.
  const cRankInfo& MyRankInfo() const { return _MyRankInfo; }
  const std::vector<cMemberResult>& SeasonMemberResultList() const { return _SeasonMemberResultList; }
  const std::shared_ptr<cPreGameResult>& PreGameResult() const { return _PreGameResult; }
  cInGameInfo& InGameInfo() { return *_InGameInfo; }
  const cInGameInfo& InGameInfo() const { return *_InGameInfo; }
  // The reference is to the model's own pointer, which ClearTargetGuildInfo resets. A caller that
  // needs the data for longer should copy the shared_ptr.
  const std::shared_ptr<TargetGuildData>& TargetGuildInfo() const { return _TargetGuildInfo; }
  runtime::DateTime CurBattleStartDate() const { return _CurBattleStartDate; }
  // In UTC, since the countdown compares it with UtcNow. The Local getters are the ones to use for
  // showing a date.
  runtime::DateTime CurBattleEndDate() const { return _CurBattleEndDate; }
  runtime::DateTime CurBattleStartLocalDate() const;
  runtime::DateTime CurBattleEndLocalDate() const;
  MATCHING_STATE MatchingState() const { return _MatchingState; }
  const std::shared_ptr<tbl::cGuildBattleSeasonTable_Record>& CurSeasonTable() const { return _CurSeasonTable; }
  const std::shared_ptr<tbl::cGuildBattleScheduleTable_Record>& CurScheduleTable() const { return _CurScheduleTable; }
  const std::shared_ptr<tbl::cInstanceBasicTable_Record>& InstanceTable() const { return _InstanceTable; }
  const std::shared_ptr<tbl::cInstanceGuildBattleTable_Record>& InstanceGuildBattleTable() const {
    return _InstanceGuildBattleTable;
  }
  int64_t InstanceTableIdx() const { return _InstanceTableIdx; }
  eNetMapDifficulty Difficulty() const { return _Difficulty; }
  const std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT>& GuildBattleResultData() const {
    return _GuildBattleResultData;
  }
  const std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT>& GuildBattleTournamentList() const {
    return _GuildBattleTournamentList;
  }
  uint64_t CurrentGvgInstanceUid() const { return _CurrentGvgInstanceUid; }
  bool IsParticipationRegist() const { return _IsParticipationRegist; }
  bool IsReadyDeckState() const { return _IsReadyDeckState; }
  bool IsGuildBattleLeave() const { return _IsGuildBattleLeave; }
  bool IsOpenBattle() const { return _CurrentGvgInstanceUid != 0; }
  // The gate for adding and removing pawns, refreshing the own pawns and marking a deck as spent;
  // while it is false those calls do nothing. The member, deck, ping and info pushes go through
  // without it.
  bool IsUpdateGvgData() const;
  bool HasTargetGuildData() const { return static_cast<bool>(_TargetGuildInfo); }
  // May be null, and the callers test it. Code that goes on without a team treats the own side as
  // unknown.
  cTeamInfo* MyTeamInfo();
  cTeamInfo* EnemyTeamInfo();
  cTeamInfo& ATeamInfo() { return _InGameInfo->ATeamInfo(); }
  cTeamInfo& BTeamInfo() { return _InGameInfo->BTeamInfo(); }
  // None without an own team.
  std::optional<std::vector<MemberPtr>> MyLiveMemberList();

  // Lobby and lifecycle.
  void Initialize(engine::GameObject* main);
  void Clear();
  void ClearGameResourceData();
  // Only this model's reference goes; a screen that copied the pointer keeps its data.
  void ClearTargetGuildInfo() { _TargetGuildInfo.reset(); }
  void RecvHttp_GuildBattleInfo(const std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleInfoT>& reply);
  void RecvHttp_GuildBattleTarget(const std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTargetT>& reply);
  void RecvPkt_GuildBattleParticipation(bool isRegist) { _IsParticipationRegist = isRegist; }
  // Taken by value and moved, so the model shares the list with the caller without an extra
  // reference count. A later reply replaces the whole list, and a null one empties it.
  void RecvPkt_GuildBattleTournament(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT> list) {
    _GuildBattleTournamentList = std::move(list);
  }
  void NtfyGuildBattleStart(const NetPacket::C2S::sNetRecv_NtfyGuildBattleStartT& pkt);
  // The result is stored whole and no event is raised here. A later push replaces it.
  void NtfyGuildBattleResult(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT> pkt) {
    _GuildBattleResultData = std::move(pkt);
  }
  void NtfyGuildBattleEnd(const NetPacket::C2S::sNetRecv_NtfyGuildBattleEndT& pkt);
  void ChangeGvgGameState(eNetInstanceState state);
  void SetTable();
  bool IsRegistTime() const;
  bool IsNeedUpdate() const;
  double GetRemainOpenBattleTime() const;
  bool IsParticipationPreGame(const std::string& familyName) const;
  static std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> GetRankTable(int64_t points, int32_t ranking);
  std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> GetRankTable(int64_t points) const;
  std::string GetMyRankString() const;
  bool IsGuildBattleOpenWorld() const;
  // The world ids a "GUILDBATTLE_BLOCK_SERVER" text lists ("[3, 7]"); an
  // entry that is not a decimal 32-bit number is logged and left out.
  static std::vector<int32_t> ParseBlockServerList(std::string_view text);
  void OpenPopupLeaveGuildBattle();
  cTeamInfo* FindTeamInfo(uint64_t guildUid) { return _InGameInfo->FindTeamInfo(guildUid); }

  // In battle.
  void AddMember(const PawnRef& pawn, bool callEvent);
  // Takes the shared pointer because null is accepted and ignored; the in-battle method behind it
  // takes a reference and relies on that test.
  void AddGuildBattlePawn(const std::shared_ptr<cMonsterPawnData>& pawn);
  void RemoveMemberPawn(const PawnRef& pawn, bool callEvent);
  void RefreshUserPawnData();
  void NtfyGuildBattleInfo(const NetPacket::C2S::sNetRecv_NtfyGuildBattleInfoT& pkt);
  void NtfyGuildBattleUsedDeckList(const NetPacket::C2S::sNetRecv_NtfyGuildBattleUsedDeckListT& pkt);
  void NtfyGuildBattleUserLeave(const NetPacket::C2S::sNetRecv_NtfyGuildBattleUserLeaveT& pkt);
  void NtfyGuildBattleMemberInfoUpdate(const NetPacket::C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT& pkt);
  void NtfyGuildBattlePing(const NetPacket::C2S::sNetRecv_NtfyGuildBattlePingT& pkt);
  void NtfyGuildBattleKillUser(const NetPacket::C2S::sNetRecv_NtfyGuildBattleKillUserT& pkt);
  void NtfyGuildBattleAttackedMessage(const NetPacket::C2S::sNetRecv_NtfyGuildBattleAttackedMessageT& pkt);
  void NtfyGuildBattleCreatedMessage(const NetPacket::C2S::sNetRecv_NtfyGuildBattleCreatedMessageT& pkt);
  void NtfyGuildBattleDestroyedMessage(const NetPacket::C2S::sNetRecv_NtfyGuildBattleDestroyedMessageT& pkt);
  bool CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType unitType, eNetInfluenceType influence);
  bool CheckGuildBattleAttackAbleMatePawn(const tbl::cMonsterBasicTable_Record& monster);

  // The push seam NetworkManager hands the guild-battle pushes to.
  static INetPushGuildbattle& PushSeam();

 private:
  // The info reply's steps after the season look-up.
  void ApplyBattleInfo(const NetPacket::C2WB::sNetRecv_GuildBattleInfoT& reply);

  cRankInfo _MyRankInfo;
  std::shared_ptr<cPreGameResult> _PreGameResult;
  std::vector<cMemberResult> _SeasonMemberResultList;
  // Dereferenced without a test by the getters and the push handlers, so it must be set for as
  // long as the model is in use.
  std::unique_ptr<cInGameInfo> _InGameInfo;
  // MinValue means that no date has been set. The info push uses the same value to recognise an
  // end time that could not be converted, and does not store it.
  runtime::DateTime _CurBattleStartDate = runtime::DateTime::MinValue();
  runtime::DateTime _CurBattleEndDate = runtime::DateTime::MinValue();
  MATCHING_STATE _MatchingState = MATCHING_STATE::MATCH_WAIT;
  std::shared_ptr<tbl::cGuildBattleSeasonTable_Record> _CurSeasonTable;
  std::shared_ptr<tbl::cGuildBattleScheduleTable_Record> _CurScheduleTable;
  std::shared_ptr<TargetGuildData> _TargetGuildInfo;
  int64_t _InstanceTableIdx = 0;
  eNetMapDifficulty _Difficulty{};
  std::shared_ptr<tbl::cInstanceBasicTable_Record> _InstanceTable;
  std::shared_ptr<tbl::cInstanceGuildBattleTable_Record> _InstanceGuildBattleTable;
  std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT> _GuildBattleResultData;
  std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT> _GuildBattleTournamentList;
  // 0 means that no battle is open; IsOpenBattle tests just this.
  uint64_t _CurrentGvgInstanceUid = 0;
  bool _IsParticipationRegist = false;
  // Set when a used-deck push arrives, which tells real deck states from an empty map.
  bool _IsReadyDeckState = false;
  bool _IsGuildBattleLeave = true;
};

}  // namespace VORN
