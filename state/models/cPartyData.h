#pragma once
// The player's party: the party record, its members with the heroes each
// shows, the party requests and pushes, the party's experience and vis
// factors and the dungeon leader's expulsion warning.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/c2s/Party_records.h"
#include "messages/common/PartyRecords_records.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "state/models/ModelServices.h"
#include "tables/gen/Enums.h"

namespace engine {
class GameObject;
}

namespace VORN {

class cBasePawnData;
class cOtherPawnData;

class cPartyInfo {
 public:
  explicit cPartyInfo(const NetPacket::sNetPartyInfoT& info);
  void Set(const NetPacket::sNetPartyInfoT& info);
  void Set(eNetPartyType type) { _partyType = type; }
  void ReplaceLeaderUid(uint64_t uid) { _leaderUid = uid; }
  void SetPrivate(bool value) { _isPrivate = value; }

  uint64_t _partyId = 0;
  uint64_t _leaderUid = 0;
  int32_t _maxMemberCount = 0;
  eNetPartyType _partyType = eNetPartyType::NORMAL;
  eNetPartyJoinType _partyJoinType = eNetPartyJoinType::AUTO;
  eNetPartyInviteType _partyInviteType = eNetPartyInviteType::EVERYONE;
  std::string _promotionText;
  bool _isPrivate = false;
  float _advantageExp = 1.0f;
  float _advantageVis = 1.0f;
  uint16_t _levelMin = 0;
  uint16_t _levelMax = 200;
};

class cPartyMemberInfo {
 public:
  using HeroRecord = std::shared_ptr<NetPacket::sNetPartyCharacterInfoT>;
  explicit cPartyMemberInfo(const NetPacket::sNetPartyMemberInfoT& info);
  // Keeps the record itself; another family's hero also gets a placeholder
  // pawn entry, so the HUD can show a member out of sight.
  void AddCharacterInfo(uint64_t familyUid, const HeroRecord& hero);
  void SetPartyMember(const NetPacket::sNetPartyActiveCharacterInfoT& info);
  bool HasMatchPawn(int32_t pawnId) const;
  void RefreshCharacterHp(int32_t pawnId, int32_t hp, int32_t maxHp);
  void SetReady(bool value) { _isReady = value; }

  uint64_t _familyUid = 0;
  std::string _guildName;
  std::string _familyName;
  int16_t _familyLevel = 0;
  int64_t _leaderCharIdx = 0;
  int32_t _battlePower = 0;
  int64_t _terrainIdx = 0;
  int64_t _serverId = 0;
  bool _isReady = false;
  bool _isLeader = false;
  std::vector<HeroRecord> _partyCharacterInfo;
};

class cPartyCharacterInfo {
 public:
  cPartyCharacterInfo(uint64_t familyUid, const NetPacket::sNetPartyCharacterInfoT& hero);
  explicit cPartyCharacterInfo(const cBasePawnData& pawn);

  int32_t _pawnId = 0;
  int64_t _charIndex = 0;
  int32_t _curHp = 0;
  int32_t _maxHp = 0;
  int32_t _curReinfoce = 0;
};

// The party id behind a party advert in world chat. The advert is another
// player's text, so reading it back accepts exactly {"_partyId": <uint64>}.
struct sPartyPromotionData {
  static constexpr size_t kMaxJsonSize = 128;

  uint64_t _partyId = 0;

  std::string ToJson() const;
  static std::optional<sPartyPromotionData> FromJson(std::string_view json);
  // Splits a chat line at its last '#': the advert text and the party it
  // offers; none when the tail is not an advert.
  static std::optional<sPartyPromotionData> FromChatLine(std::string_view line, std::string_view* text = nullptr);
};

enum class ePartyBaronReactionType : int32_t { NONE = 0, NO = 1, YES = 2 };

class cPartyData {
 public:
  using MemberPtr = std::shared_ptr<cPartyMemberInfo>;

  cPartyData();
  ~cPartyData();
  cPartyData(const cPartyData&) = delete;
  cPartyData& operator=(const cPartyData&) = delete;

  void Initialize(engine::GameObject* main);
  void Init();

  // --- Properties
  cPartyInfo* PartyInfo() const { return _partyInfo.get(); }
  const std::vector<MemberPtr>& PartyMemberInfos() const { return _partyMemberInfos; }
  int32_t PartyLeaderSlotIndex() const { return _partyLeaderSlotIndex; }
  int32_t PartyLeaderPawnId() const { return _partyLeaderPawnId; }
  eNetPartyHuntType CurPartyHuntType() const { return _curPartyHuntType->Value(); }
  rx::ReactiveProperty<eNetPartyHuntType>& CurPartyHuntTypeObserver() { return *_curPartyHuntType; }
  ePartyBaronReactionType BaronReactionType() const { return _baronReactionType; }
  void SetBaronReactionType(ePartyBaronReactionType v) { _baronReactionType = v; }
  const std::vector<uint64_t>& AlreadySendedPartyJoin() const { return _alreadySendedPartyJoin; }
  bool HasLeaderExpulsionTimer() const { return static_cast<bool>(_leaderExpulsionSubscriber); }

  bool HasParty() const { return _partyInfo != nullptr; }
  uint64_t PartyId() const { return _partyInfo ? _partyInfo->_partyId : 0; }
  bool IsLeader() const;
  std::string PromotionText() const { return _partyInfo ? _partyInfo->_promotionText : std::string(); }
  void SetPromotionText(std::string text);
  eNetPartyType PartyType() const { return _partyInfo ? _partyInfo->_partyType : eNetPartyType::NORMAL; }
  bool IsDungeonParty() const { return _partyInfo && _partyInfo->_partyType == eNetPartyType::INSTANCE; }
  bool IsReady() const;
  bool IsAllReady() const;

  // --- Party building
  void SetupPartyInfo(const NetPacket::sNetPartyInfoT& info);
  void AddMemberInfo(const NetPacket::sNetPartyMemberInfoT& info);
  void ClearPartyInfo();
  void RemoveMemberInfo(uint64_t familyUid);

  // --- Requests
  void SendPkt_PartyCreate(eNetPartyType type, eNetPartyJoinType joinType, eNetPartyInviteType inviteType,
                           std::string noticeText, int64_t instanceIndex, eNetMapDifficulty difficulty,
                           bool isPrivate, int64_t mapIndex, uint16_t levelMin, uint16_t levelMax);
  void SendPkt_PartyInvite(const std::string& familyName);
  void SendPkt_PartyInviteAnswer(eNetPartyInviteAnswerType answer, uint64_t partyId);
  void SendPkt_PartyJoinRes(uint64_t partyId, uint64_t userUid, bool accept);
  void SendPkt_PartyJoin(uint64_t partyId);
  void SendPkt_PartyLeave();
  void SendPkt_PartyKick(uint64_t familyUid);
  void SendPkt_PartyChangeLeader(uint64_t familyUid);
  bool SendPkt_PartyChangePrivate(bool isPrivate);
  void SendPkt_PartyMoveLeader();
  void SendPkt_PartyListEnter(int64_t mapIndex, bool isEnter);
  void SendPkt_PartyChangeHunt(eNetPartyHuntType type, bool enableAutoHunt);

  // --- Pushes
  void RecvPkt_NtfyPartyCreate(const NetPacket::C2S::sNetRecv_NtfyPartyCreateT& pkt);
  void RecvPkt_NtfyPartyJoin(const NetPacket::C2S::sNetRecv_NtfyPartyJoinT& pkt);
  void RecvPkt_NtfyPartyMemberJoin(const NetPacket::sNetPartyMemberInfoT& member);
  void RecvPkt_NtfyPartyLeave(const NetPacket::C2S::sNetRecv_NtfyPartyLeaveT& pkt);
  void RecvPkt_NtfyPartyMemberLeave(uint64_t familyUid, eNetLeaveType leaveType);
  void RecvPkt_NtfyPartyChangeLeader(uint64_t familyUid);
  void RecvPkt_NtfyPartyChangePrivate(bool isPrivate);
  void RecvPkt_NtfyPartyChangeSetting(const NetPacket::C2S::sNetRecv_NtfyPartyChangeSettingT& pkt);
  void RecvPkt_NtfyPartyMemberUpdateFamilyLevel(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateFamilyLevelT& pkt);
  void RecvPkt_NtfyPartyMemberUpdateBattePower(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateBattlePowerT& pkt);
  void RecvPkt_NtfyPartyMemberUpdateTerrain(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT& pkt);
  void RecvPkt_NtfyPartyMemberUpdateCharacter(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateCharacterT& pkt);
  void RecvPkt_NtfyPartyMemberCharacter(const NetPacket::C2S::sNetRecv_NtfyPartyMemberCharacterT& pkt);
  void RecvPkt_NtfyPartySummonMember(const NetPacket::C2S::sNetRecv_NtfyPartySummonMemberT& pkt);

  // --- Updates from the state and the screens
  void RefreshFamilyLv(uint64_t familyUid, int16_t level);
  void RefreshMembers(uint64_t familyUid, const std::vector<std::shared_ptr<cBasePawnData>>& pawns);
  void RefreshUserBattlePower();
  void AllReadyCancel();
  void RefreshAdvantage();
  void SetLeaderExpulsion(bool start);
  void ClearPartyAutoHuntData();
  void RefreshPartyHuntType(eNetPartyHuntType type) { _curPartyHuntType->SetValue(type); }

  // --- Following the leader
  eNetPartyHuntType SavePartyHuntType() const { return _savePartyHuntType; }
  bool IsSendChangeHuntTypePacket() const { return _isSendChangeHuntTypePacket; }
  const ModelPawnRef& PartyLeaderPawn() const { return _partyLeaderPawn; }
  bool FindPartyLeaderPawn();
  // Whether the pawn is a member's; a suspended mode resumes when it is the
  // leader's and within reach.
  bool PartyLeaderPawnAppear(int32_t pawnId);
  void PartyLeaderPawnDisappear(int32_t pawnId);
  void RescanPartyLeaderPawn();
  // Asking while no leader pawn is held ends the mode.
  ModelPawnRef GetGetPartyLeaderPawn();
  bool TryGetPartyLeaderPawn(ModelPawnRef& pawn);
  bool IsNotDefaultAutoHuntType() const;
  bool IsPartyLeaderAreaAutoHunt() const;
  bool IsPartyLeaderTargetAutoHunt() const;
  bool EqulasPartyLeaderTarget(int32_t pawnId);
  // May the member join the leader against this player, who is no outlaw.
  bool ConfirmBaronReactoin(const std::shared_ptr<cOtherPawnData>& target);

  // --- Queries
  bool IsPartyMember(uint64_t familyUid) const;
  bool IsPartyMemberPawn(int32_t pawnId) const;
  bool IsPartyLeaderMemberPawn(int32_t pawnId) const;
  bool HasAlivePartyMember() const;
  // The first member with the uid, or none.
  cPartyMemberInfo* FindMember(uint64_t familyUid) const;
  std::optional<std::string> PartyMemberName(uint64_t familyUid) const;

  // Over the other members' hero records (skill targeting); the crowd
  // control tests read the buffs of those heroes that are in sight.
  bool IsObservePossible() const;
  bool IsAnyNotFullHpPawn() const;
  bool IsAnyTargetPerUnderHpPawn(float ratio) const;
  bool IsAnyMezStatePawn(eNetAbilityType type) const;
  bool IsAnyMezStatePawn(eNetBuffType type) const;

 private:
  void OnPawnUpdateStatus(int32_t pawnId, int32_t hp, int32_t hpMax);
  void CheckLeaderExpulsion();
  void RaiseSlotRefresh() const;

  std::unique_ptr<cPartyInfo> _partyInfo;
  std::vector<MemberPtr> _partyMemberInfos;
  int32_t _partyLeaderSlotIndex = 0;
  int32_t _partyLeaderPawnId = 0;
  ModelPawnRef _partyLeaderPawn;
  float _partyHuntLimitDistance = 0;
  rx::Disposable _leaderExpulsionSubscriber;
  eNetPartyHuntType _savePartyHuntType = eNetPartyHuntType::NONE;
  std::unique_ptr<rx::ReactiveProperty<eNetPartyHuntType>> _curPartyHuntType;
  bool _isSendChangeHuntTypePacket = false;
  ePartyBaronReactionType _baronReactionType = ePartyBaronReactionType::NONE;
  std::vector<uint64_t> _alreadySendedPartyJoin;
  std::vector<rx::Disposable> _subscriptions;
};

}  // namespace VORN
