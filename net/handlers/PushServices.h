#pragma once
// What the hand-written push handlers need of the layers above the network:
// the client state (DataManager and its models) and the windows. The state
// and the UI implement these and hand them to NetworkManager::SetPushServices
// at start-up; a handler whose service is unset only logs. Every operation
// defaults to doing nothing (or the neutral answer), so an implementation
// overrides what it owns.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/common/ChatRecords_generated.h"
#include "messages/common/Enums_generated.h"
#include "net/handlers/PushSeams.h"
#include "runtime/DateTime.h"

namespace VORN {

namespace NetPacket {
struct sNetActorInfoT;
struct sNetCastingSkillInfoT;
struct sNetCastSkillInfoT;
struct sNetUpdateHpInfoT;
struct sNetUpdateSpInfoT;
struct sNetUpdateBuffInfoT;
struct sNetSummonSuicideInfoT;
struct sNetPetConfirmInfoT;
struct sNetServerInfoT;
struct sNetPositionT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct MoveValues;
struct sNetRecv_NtfyShopBuyT;
}
namespace tbl {
struct cShopBasicTable_Record;
}

// The field screen's menu buttons that pushes mark.
enum class ePushMenuAlarm : uint8_t { COLLECTION, AUCTION, CASHSHOP };

// One ability reached through hero growth.
struct HeroGrowAbility {
  int32_t abilityType = 0;  // eNetAbilityType
  int32_t value = 0;
  bool operator==(const HeroGrowAbility&) const = default;
};

// A monster-drop event buff line of the field screen's buff strip.
struct HotTimeBuffAbility {
  std::string UIAtlas;
  std::string IconAssetKey;
  std::string NameStrKey;
  int32_t Value = 0;
  bool operator==(const HotTimeBuffAbility&) const = default;
};
struct HotTimeBuff {
  std::vector<int64_t> TerrainList;
  std::string StrKey;
  runtime::DateTime StartTimeStamp;
  runtime::DateTime EndTimeStamp;
  std::vector<HotTimeBuffAbility> AbilityList;
};

// The client state as the field, character and account handlers change it.
class INetPushState {
 public:
  virtual ~INetPushState() = default;

  // Pawns in sight and combat.
  virtual void RecvPkt_Appear(const NetPacket::sNetActorInfoT& /*actor*/,
                              std::shared_ptr<NetPacket::sNetCastingSkillInfoT> /*casting*/, bool /*preferred*/) {}
  virtual void SetupNtfyPkt_Disappear(int32_t /*actorId*/, std::shared_ptr<NetPacket::sNetCastingSkillInfoT> /*casting*/,
                                      bool /*outerRange*/, bool /*removeOnlyData*/) {}
  virtual void SetupNtfyPkt_Move(const NetPacket::C2S::MoveValues& /*move*/) {}
  virtual void SetupNtfyPkt_UpdateHp(const NetPacket::sNetUpdateHpInfoT& /*info*/) {}
  virtual void SetupNtfyPkt_UpdateSp(const NetPacket::sNetUpdateSpInfoT& /*info*/) {}
  virtual void SetupNtfyPkt_UpdateBuff(const NetPacket::sNetUpdateBuffInfoT& /*info*/) {}
  virtual void SetupNtfy_SummonSuicide(const NetPacket::sNetSummonSuicideInfoT& /*info*/) {}
  virtual void RecvPkt_NtfyCastingSkill(const NetPacket::sNetCastingSkillInfoT& /*info*/) {}
  virtual void RecvPkt_NtfyCastSkill(const NetPacket::sNetCastSkillInfoT& /*info*/) {}
  // The character uid of the player's own pawn with the actor id, 0 for any other.
  virtual uint64_t UserPawnCharUid(int32_t /*actorId*/) const { return 0; }
  virtual void RecvPkt_NtfyCastingSkillStop(eNetResultType /*result*/, uint64_t /*charUid*/, int32_t /*actorId*/,
                                            int64_t /*skillIdx*/, int64_t /*resultValue*/) {}

  // The player.
  virtual std::string FamilyName() const { return {}; }
  virtual uint64_t FamilyUid() const { return 0; }
  virtual int64_t CurMapIndex() const { return 0; }
  // The server id of the channel server the client is connected to.
  virtual int32_t ConnectedChannelServerId() const { return 0; }
  // The field screen has started since the login.
  virtual bool CheckRunGame() const { return false; }
  virtual void SetIsNotUseSaveMode(bool /*value*/) {}
  virtual void SetPossibleMailSendCount(int32_t /*count*/) {}
  virtual void SetActiveGetItemSound(bool /*value*/) {}
  virtual void SetIsPauseingToast(bool /*value*/) {}
  // cOptionData::CheckHaveOptionSetting of a category (eOptionCategory) and bit.
  virtual bool CheckHaveOptionSetting(int32_t /*category*/, int32_t /*bit*/) const { return false; }
  virtual void ShowRunMainPanelMenuAlarm(ePushMenuAlarm /*menu*/) {}
  virtual void ChangeFamilyName(uint64_t /*userUid*/, const std::string& /*oldName*/, const std::string& /*newName*/,
                                bool /*isNtfy*/) {}

  // Pets (cPetData).
  // The owned count (_overlapCnt) of the pet, none when not owned.
  virtual std::optional<int32_t> OwnedPetCount(int64_t /*petIdx*/) const { return std::nullopt; }
  // The sequences of the pending confirmations of the pet.
  virtual std::vector<int32_t> PetFixationSequences(int64_t /*petIdx*/) const { return {}; }
  virtual void AddPetFixation(const NetPacket::sNetPetConfirmInfoT& /*info*/) {}
  virtual void ModifyPetData(bool /*add*/, int64_t /*petIdx*/, int32_t /*count*/) {}

  // The collection book (cCollectionData).
  // The last grow point applied under the grow type (1 to 4) of the hero-grow
  // index; an entry 0 is made when there is none.
  virtual int32_t HeroGrowValue(int32_t /*growType*/, int64_t /*heroGrowIndex*/) { return 0; }
  virtual void SetHeroGrowValue(int32_t /*growType*/, int64_t /*heroGrowIndex*/, int32_t /*value*/) {}
  virtual void SetHeroTotalStat() {}
  virtual void ModifyHeroAlarmAbilityType(int32_t /*growType*/, int64_t /*heroCollectionIndex*/, bool /*show*/) {}
  // Adds to _achieveAbilityValues of the collection (made empty when missing).
  virtual void AddAchieveAbilityValue(int64_t /*collectionIdx*/, int32_t /*abilityType*/, int32_t /*value*/) {}
  // AddRegistItemData: the registered-slot bit set of the connect index with
  // `slots` slots, made when it does not exist yet.
  virtual void AddRegistItemData(int64_t /*collectionIdx*/, int32_t /*slots*/) {}
  virtual void SetRegistItemSlot(int64_t /*connectIndex*/, int32_t /*slot*/) {}
  // _monsterCollectionRegisterItems: makes the entry of the connect index
  // with the items at level 0 when it has none.
  virtual void EnsureMonsterCollection(int64_t /*connectIndex*/, const std::vector<int64_t>& /*items*/) {}
  virtual void SetMonsterCollectionLevel(int64_t /*connectIndex*/, int64_t /*itemIdx*/, uint8_t /*level*/) {}
  // Every (connect index, item index, level) held, in the model's order.
  virtual void ForEachMonsterCollectionLevel(const std::function<void(int64_t, int64_t, uint8_t)>& /*fn*/) const {}
  virtual void SetItemTotalStat() {}
  virtual void SetMonsterTotalStat() {}

  // Shop (cShopData) and the locker.
  // AddStepUpStepList: the step reached, and the step info's BuyCount.
  virtual std::pair<int16_t, int64_t> AddStepUpStepList(int64_t /*productIdx*/, int16_t /*step*/, int64_t /*count*/) {
    return {0, 0};
  }
  virtual void AddLimitInfoData(int64_t /*productIdx*/, int64_t /*count*/) {}
  virtual void SetEventDataPayment(int64_t /*productIdx*/) {}
  virtual void BuyPremiumProduct(int64_t /*productIdx*/) {}
  virtual void SetFirstPaySetData() {}
  virtual void SetRefillPaySetData() {}

  // The monster-drop event buffs (DataManager::MonsterTimeBuffDic), in the
  // dictionary's own order.
  virtual std::vector<std::pair<uint64_t, HotTimeBuff>> MonsterTimeBuffs() const { return {}; }
  virtual void RemoveMonsterTimeBuff(uint64_t /*uid*/) {}
  virtual void SetMonsterTimeBuff(uint64_t /*uid*/, HotTimeBuff /*buff*/) {}

  // Items kept outside the inventory (cInventoryData::GetNonInvenItem).
  // The arena free ticket (cArenaData::FreeTicket): its item index, count
  // and remaining whole seconds to its next charge; none without one.
  struct TicketState {
    int64_t itemIdx = 0;
    int64_t count = 0;
    int64_t remainSeconds = 0;
  };
  virtual std::optional<TicketState> ArenaFreeTicket() const { return std::nullopt; }
  virtual void ApplyNonInvenItem(int64_t /*itemIdx*/, int64_t /*count*/, int64_t /*chargeUnixTime*/) {}
  virtual void SetArenaFesoCount(int32_t /*count*/) {}
};

// The windows the hand-written handlers open, close or ask about.
enum class ePushWindow : uint8_t {
  UIPanel_SavingMode,
  UIPanel_DungeonReward,
  UIPanel_PetMain,
  UIPanel_RunMain,
  UIPanel_CashShopMain,
  UISystem_WaitForReceive,
};

class INetPushUI {
 public:
  virtual ~INetPushUI() = default;
  virtual bool IsOpen(ePushWindow /*window*/) const { return false; }
  virtual void Close(ePushWindow /*window*/) {}
  // UIManager::CloseAllWindowType<UITutorial>.
  virtual void CloseAllTutorials() {}
  // UIPopup_TopCommon with one middle button; `onClose` runs once when the
  // window closes (the button closes it).
  virtual void OpenTopCommon(const std::string& /*title*/, const std::string& /*text*/, const std::string& /*button*/,
                             std::function<void()> /*onClose*/) {}
  // Utils::OpenUIPopup_Check: a one-button notice with the localised key.
  virtual void OpenPopupCheck(const std::string& /*key*/) {}
  // Utils::OpenErrorMsg.
  virtual void OpenErrorMsg(eNetResultType /*result*/) {}
  // The message panel (UISystem_MessagePanel) with a text already localised.
  virtual void OpenMsg(const std::string& /*text*/) {}
  virtual void ShowToastRewardMini(const std::string& /*text*/) {}
  // UISystem_NoticeMessage and UISystem_GetEpicMessage.
  virtual void OpenNoticeMessage(const std::string& /*text*/, eNetIngameMsgType /*kind*/) {}
  virtual void OpenGetEpicMessage(const std::string& /*text*/, eNetIngameMsgType /*kind*/) {}
  virtual void PetMainAcquireAlarm() {}
  virtual void CashShopGainCashItem() {}
  // UIPanel_AchievementMain::UpdatePointInfo, when that screen is open.
  virtual void AchievementMainUpdatePointInfo() {}
  // UIManager::SetUIEffectEvent of UIPopup_CollectionBookComplete.
  virtual void QueueCollectionBookComplete(int64_t /*heroCollectionIndex*/,
                                           const std::vector<HeroGrowAbility>& /*sums*/) {}
  // CutsceneManager::ShowGachaCutScene: the draw of the push's items.
  virtual void ShowGachaCutScene(int64_t /*randomBoxIndex*/, int32_t /*sceneType*/,
                                 const NetPacket::C2S::sNetRecv_NtfyShopBuyT& /*pkt*/,
                                 std::shared_ptr<const tbl::cShopBasicTable_Record> /*product*/) {}
  // WorldManager::MoveMap(ReconnectMoveMap, ...).
  virtual void ReconnectMoveMap(int64_t /*terrainIdx*/, const NetPacket::sNetPositionT& /*pos*/, uint32_t /*connectKey*/,
                                const NetPacket::sNetServerInfoT& /*server*/) {}
  // Quits the application (Arvelin::Utils::App::QuitPlayer).
  virtual void QuitPlayer() {}
  // UpdateManager::OnDelayCall: runs `fn` after `seconds` of engine time.
  virtual void DelayCall(float /*seconds*/, std::function<void()> /*fn*/) {}
  // SystemSettingDocument's USERKICK_WAITTIME, in seconds.
  virtual float UserKickWaitTime() const { return 10.0f; }
  // MainThreadManager: queued actions run one per frame, in order.
  virtual void QueueMainThread(std::function<void()> fn) { fn(); }
};

struct NetPushServices {
  INetPushState* state = nullptr;
  INetPushUI* ui = nullptr;
  NetPushSeams seams;
};

}  // namespace VORN
