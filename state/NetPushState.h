/*
 * Declares one final class that answers two interfaces, so a single object can serve the handlers'
 * questions and take in whole pushes. Two styles of call meet here: narrow ones that pass plain
 * values or single records, and the OnNtfy ones that pass a complete received packet. Const
 * methods read, the others change state or show something. The class declares no fields, so what a
 * push changes has to live in the models behind it. The handlers reach this state through
 * RegisterNetPushState.
 */
#pragma once
// The client state behind the network layer's push seams (net/handlers/):
// what the hand-written handlers ask of DataManager and its models, and the
// pushes whose records DataManager applies whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/handlers/PushServices.h"

namespace VORN {

// Every method is marked override, so a signature that drifts from its interface fails to compile
// instead of becoming an overload that nobody calls. A value that must survive from one push to
// the next has to be stored in a model, since there is no field for it here.
class NetPushState final : public INetPushState, public INetPushDataManager {
 public:
  // The actor is a reference and is only sure to exist during the call, so what is needed later
  // must be copied. The casting record is shared and may be kept, but the pointer can be empty and
  // needs a test before it is read.
  void RecvPkt_Appear(const NetPacket::sNetActorInfoT& actor, std::shared_ptr<NetPacket::sNetCastingSkillInfoT> casting,
                      bool preferred) override;
  // The two flags sit side by side and are both bool, so swapping them still compiles: outerRange
  // comes first, removeOnlyData second.
  void SetupNtfyPkt_Disappear(int32_t actorId, std::shared_ptr<NetPacket::sNetCastingSkillInfoT> casting,
                              bool outerRange, bool removeOnlyData) override;
  void SetupNtfyPkt_Move(const NetPacket::C2S::MoveValues& move) override;
  // Takes one record, so a caller that holds several has to call once for each of them.
  void SetupNtfyPkt_UpdateHp(const NetPacket::sNetUpdateHpInfoT& info) override;
  void SetupNtfyPkt_UpdateSp(const NetPacket::sNetUpdateSpInfoT& info) override;
  void SetupNtfyPkt_UpdateBuff(const NetPacket::sNetUpdateBuffInfoT& info) override;
  void SetupNtfy_SummonSuicide(const NetPacket::sNetSummonSuicideInfoT& info) override;
  void RecvPkt_NtfyCastingSkill(const NetPacket::sNetCastingSkillInfoT& info) override;
  void RecvPkt_NtfyCastSkill(const NetPacket::sNetCastSkillInfoT& info) override;
  // Leads from a 32-bit actor id to a 64-bit character uid. The result has no separate failure
  // flag, unlike the optional returns below; cUserPawnData treats a character uid of 0 as no hero.
  uint64_t UserPawnCharUid(int32_t actorId) const override;
  // Four integers follow the result code, and C++ converts between their widths silently, so the
  // order charUid, actorId, skillIdx, resultValue has to be checked at the call.
  void RecvPkt_NtfyCastingSkillStop(eNetResultType result, uint64_t charUid, int32_t actorId, int64_t skillIdx,
                                    int64_t resultValue) override;

  // Returned by value, so a name read before ChangeFamilyName stays intact in the caller's hands
  // afterwards.
  std::string FamilyName() const override;
  uint64_t FamilyUid() const override;
  int64_t CurMapIndex() const override;
  int32_t ConnectedChannelServerId() const override;
  bool CheckRunGame() const override;
  void SetIsNotUseSaveMode(bool value) override;
  void SetPossibleMailSendCount(int32_t count) override;
  void SetIsPauseingToast(bool value) override;
  bool CheckHaveOptionSetting(int32_t category, int32_t bit) const override;
  void ShowRunMainPanelMenuAlarm(ePushMenuAlarm menu) override;
  // The uid is passed in, so the call is not tied to the own FamilyUid(). Old and new name share a
  // type and can be swapped without a compile error.
  void ChangeFamilyName(uint64_t userUid, const std::string& oldName, const std::string& newName,
                        bool isNtfy) override;

  void SetActiveGetItemSound(bool value) override;

  // The collection book's share of the hero growth and registration pushes
  // (state/NetPushCollection.cpp).
  int32_t HeroGrowValue(int32_t growType, int64_t heroGrowIndex) override;
  // Uses the same pair of growType and heroGrowIndex as HeroGrowValue, so a caller can read the
  // old value before it replaces it.
  void SetHeroGrowValue(int32_t growType, int64_t heroGrowIndex, int32_t value) override;
  // Has no parameters and can work only from what is already stored, so the values of a push must
  // be set before this call. The item and monster totals below follow the same rule.
  void SetHeroTotalStat() override;
  void ModifyHeroAlarmAbilityType(int32_t growType, int64_t heroCollectionIndex, bool show) override;
  void AddAchieveAbilityValue(int64_t collectionIdx, int32_t abilityType, int32_t value) override;
  void AddRegistItemData(int64_t collectionIdx, int32_t slots) override;
  // The key here is connectIndex, while AddRegistItemData takes collectionIdx. Both are int64_t,
  // so the compiler does not catch a mix-up.
  void SetRegistItemSlot(int64_t connectIndex, int32_t slot) override;
  // The item list can be handed over only here; SetMonsterCollectionLevel names a single item and
  // carries no list.
  void EnsureMonsterCollection(int64_t connectIndex, const std::vector<int64_t>& items) override;
  // The level holds 0 to 255. A wider integer is cut down silently on the way in: 256 would arrive
  // as 0.
  void SetMonsterCollectionLevel(int64_t connectIndex, int64_t itemIdx, uint8_t level) override;
  // The callback receives the same types in the same order as SetMonsterCollectionLevel takes.
  // Nothing here promises that the collection may change during the walk, so gather changes first
  // and apply them afterwards.
  void ForEachMonsterCollectionLevel(const std::function<void(int64_t, int64_t, uint8_t)>& fn) const override;
  void SetItemTotalStat() override;
  void SetMonsterTotalStat() override;

  // The arena's free ticket as the ticket correction push sets it.
  std::optional<TicketState> ArenaFreeTicket() const override;
  // The count is 64 bits wide, as in INonItem::Apply, whereas INonItem::SetCount and AddCount take
  // 32 bits.
  void ApplyNonInvenItem(int64_t itemIdx, int64_t count, int64_t chargeUnixTime) override;
  void SetArenaFesoCount(int32_t count) override;

  // An empty result and a count of 0 are different answers, and an optional that holds 0 still
  // tests as true, so check for presence first and then read the number.
  std::optional<int32_t> OwnedPetCount(int64_t petIdx) const override;
  std::vector<int32_t> PetFixationSequences(int64_t petIdx) const override;
  void AddPetFixation(const NetPacket::sNetPetConfirmInfoT& info) override;
  void ModifyPetData(bool add, int64_t petIdx, int32_t count) override;

  // The purchase push's counts and what it opens in the event model
  // (state/NetPushEvents.cpp).
  std::pair<int16_t, int64_t> AddStepUpStepList(int64_t productIdx, int16_t step, int64_t count) override;
  void AddLimitInfoData(int64_t productIdx, int64_t count) override;
  void SetEventDataPayment(int64_t productIdx) override;
  void SetFirstPaySetData() override;
  void SetRefillPaySetData() override;

  // The list is a copy, so a caller can loop over it and call RemoveMonsterTimeBuff or
  // SetMonsterTimeBuff inside the loop without upsetting the iteration.
  std::vector<std::pair<uint64_t, HotTimeBuff>> MonsterTimeBuffs() const override;
  void RemoveMonsterTimeBuff(uint64_t uid) override;
  // The buff comes by value. Editing an entry got from MonsterTimeBuffs changes only that copy
  // until it is written back here under its uid.
  void SetMonsterTimeBuff(uint64_t uid, HotTimeBuff buff) override;
  void BuyPremiumProduct(int64_t productIdx) override;

  // From here on the overrides take the whole packet by const reference and return nothing, so a
  // handler cannot learn from the call whether the data was applied. Packet data needed after the
  // call must be copied.
  void OnNtfyChannelId(const NetPacket::C2S::sNetRecv_NtfyChannelIdT& pkt) override;
  void OnNtfyUpdateCharExp(const NetPacket::C2S::sNetRecv_NtfyUpdateCharExpT& pkt) override;
  void OnNtfyCharLevelUp(const NetPacket::C2S::sNetRecv_NtfyCharLevelUpT& pkt) override;
  // A separate packet type from the one in OnNtfyCharLevelUp, so a change to the handling of one
  // does not reach the other by itself.
  void OnNtfyCharLevelUpToMe(const NetPacket::C2S::sNetRecv_NtfyCharLevelUpToMeT& pkt) override;
  void OnNtfyCharacterAcquire(const NetPacket::C2S::sNetRecv_NtfyCharacterAcquireT& pkt) override;
  void OnNtfyUpdateFamilyExp(const NetPacket::C2S::sNetRecv_NtfyUpdateFamilyExpT& pkt) override;
  void OnNtfyFamilyLevelUp(const NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT& pkt) override;
  void OnNtfyUpdateCurrency(const NetPacket::C2S::sNetRecv_NtfyUpdateCurrencyT& pkt) override;
  void OnNtfyFieldBossList(const NetPacket::C2S::sNetRecv_NtfyFieldBossListT& pkt) override;
  void OnNtfyFieldBossSpawn(const NetPacket::C2S::sNetRecv_NtfyFieldBossSpawnT& pkt) override;
  void OnNtfyFieldBossDead(const NetPacket::C2S::sNetRecv_NtfyFieldBossDeadT& pkt) override;
  void OnNtfyChangeStance(const NetPacket::C2S::sNetRecv_NtfyChangeStanceT& pkt) override;
  void OnNtfyApplyOperationAbility(const NetPacket::C2S::sNetRecv_NtfyApplyOperationAbilityT& pkt) override;
  void OnNtfyInfluenceChange(const NetPacket::C2S::sNetRecv_NtfyInfluenceChangeT& pkt) override;
  void OnNtfyDiePenaltyList(const NetPacket::C2S::sNetRecv_NtfyDiePenaltyListT& pkt) override;
  void OnNtfyDiePenaltyInfo(const NetPacket::C2S::sNetRecv_NtfyDiePenaltyInfoT& pkt) override;
  void OnNtfyInventoryList(const NetPacket::C2S::sNetRecv_NtfyInventoryListT& pkt) override;
  void OnNtfyItemCreate(const NetPacket::C2S::sNetRecv_NtfyItemCreateT& pkt) override;
  void OnNtfyItemModify(const NetPacket::C2S::sNetRecv_NtfyItemModifyT& pkt) override;
  void OnNtfyItemDelete(const NetPacket::C2S::sNetRecv_NtfyItemDeleteT& pkt) override;
  // For the ticket record sNetTimeChargeTicketInfoT, cNonItemTimerData has a constructor of its
  // own, which takes LastTime as the next charge time.
  void OnNtfyTimeChargeTicketInfo(const NetPacket::C2S::sNetRecv_NtfyTimeChargeTicketInfoT& pkt) override;
  void OnNtfyAutoExtract(const NetPacket::C2S::sNetRecv_NtfyAutoExtractT& pkt) override;
  void OnNtfyRandomBoxGuaranteeCountUpdate(const NetPacket::C2S::sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT& pkt) override;
  void OnNtfyShopTimeSale(const NetPacket::C2S::sNetRecv_NtfyShopTimeSaleT& pkt) override;
  void OnNtfyShopUserBuyLimitInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserBuyLimitInfoT& pkt) override;
  void OnNtfyShopUserSemiGachaStepInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserSemiGachaStepInfoT& pkt) override;
  void OnNtfyShopUserStepUpStepInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserStepUpStepInfoT& pkt) override;
  void OnNtfyShopUserTimeSaleInfo(const NetPacket::C2S::sNetRecv_NtfyShopUserTimeSaleInfoT& pkt) override;
  void OnNtfyUserRandomboxGuaranteeInfo(const NetPacket::C2S::sNetRecv_NtfyUserRandomboxGuaranteeInfoT& pkt) override;
  void OnNtfyCostumeList(const NetPacket::C2S::sNetRecv_NtfyCostumeListT& pkt) override;
  void OnNtfyCostumeAdd(const NetPacket::C2S::sNetRecv_NtfyCostumeAddT& pkt) override;
  void OnNtfyPetInfo(const NetPacket::C2S::sNetRecv_NtfyPetInfoT& pkt) override;
  void OnNtfyUpdateBaronState(const NetPacket::C2S::sNetRecv_NtfyUpdateBaronStateT& pkt) override;
  void OnNtfyBaronHistoryList(const NetPacket::C2S::sNetRecv_NtfyBaronHistoryListT& pkt) override;
  void OnNtfyCharacterCostumeUpdate(const NetPacket::C2S::sNetRecv_NtfyCharacterCostumeUpdateT& pkt) override;
  void OnNtfyCharacterItemUpdate(const NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT& pkt) override;

  // Items kept outside the inventory, its capacity and item exchanges.
  void OnNtfyNonInventoryList(const NetPacket::C2S::sNetRecv_NtfyNonInventoryListT& pkt) override;
  void OnNtfyMaxInventoryUpdate(const NetPacket::C2S::sNetRecv_NtfyMaxInventoryUpdateT& pkt) override;
  void OnNtfyExchangeInfo(const NetPacket::C2S::sNetRecv_NtfyExchangeInfoT& pkt) override;
  void OnNtfyFamilyAbilityPointUpdate(const NetPacket::C2S::sNetRecv_NtfyFamilyAbilityPointUpdateT& pkt) override;
  void OnNtfyUserPetUpdate(const NetPacket::C2S::sNetRecv_NtfyUserPetUpdateT& pkt) override;
  void OnNtfyAchievementGroupList(const NetPacket::C2S::sNetRecv_NtfyAchievementGroupListT& pkt) override;
  void OnNtfyAchievementList(const NetPacket::C2S::sNetRecv_NtfyAchievementListT& pkt) override;
  void OnNtfyAchievementUpdate(const NetPacket::C2S::sNetRecv_NtfyAchievementUpdateT& pkt) override;
  void OnNtfyCashLockerInfo(const NetPacket::C2S::sNetRecv_NtfyCashLockerInfoT& pkt) override;
  void OnNtfyMailListRefresh(const NetPacket::C2S::sNetRecv_NtfyMailListRefreshT& pkt) override;
  // Pawns in sight: buffs added, outlaw notices, a hero killed, a team swapped.
  void OnNtfyAddBuff(const NetPacket::C2S::sNetRecv_NtfyAddBuffT& pkt) override;
  void OnNtfyUpdateBaronLevel(const NetPacket::C2S::sNetRecv_NtfyUpdateBaronLevelT& pkt) override;
  void OnNtfyBaronEnterZone(const NetPacket::C2S::sNetRecv_NtfyBaronEnterZoneT& pkt) override;
  void OnNtfyOnCharacterKilled(const NetPacket::C2S::sNetRecv_NtfyOnCharacterKilledT& pkt) override;
  void OnNtfyOtherDeckExchange(const NetPacket::C2S::sNetRecv_NtfyOtherDeckExchangeT& pkt) override;
};

// Hands the client state to NetworkManager's push handlers (the windows'
// service stays as it is).
void RegisterNetPushState();

}  // namespace VORN
