#pragma once
// What the client state asks of the layers built above it: the world and its
// pawns, the windows, the sound. Those layers register one implementation at
// start-up (DataManager::SetServices); until then there is no zone world, no
// window opens and no sound plays.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetCastingSkillInfoT;
struct sNetItemInfo_BaseT;
}
enum class eNetInstanceResult : int8_t;
namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
}
class cItemData;
class cBasePawnData;

// An own player pawn of the current zone world, as the state sees it.
class IStatePlayerPawn {
 public:
  virtual ~IStatePlayerPawn() = default;
  virtual int64_t TableIndex() const = 0;
  // A view without a model (a placement read, a slot holding no hero) shows nothing.
  virtual void CreateWeaponRefineEffect() {}
  virtual void ReturnWpnRefineEffect() {}
  virtual void ClearBackCostume(bool /*value*/) {}
  virtual engine::Vector3 Position() const { return {}; }
  virtual void SetupStanceWeapon(int64_t /*stanceIndex*/, int64_t /*weaponCostumeIndex*/) {}
  virtual void SetupBackCostume(int64_t /*costumeIndex*/) {}

  // Movement, for the throttled move batch.
  virtual int32_t PawnId() const { return 0; }
  virtual bool IsMoving() const { return false; }
  virtual void SetMoving(bool /*moving*/) {}
  virtual bool IsDead() const { return false; }
  virtual bool IsFightMode() const { return false; }
  virtual engine::Vector3 WorldPosition() const { return {}; }
  virtual float RotationY() const { return 0.0f; }  // degrees
  virtual float TotalMoveSpeed() const { return 0.0f; }
  // Where the server puts the hero back; the yaw in radians.
  virtual void ResetPosition(const engine::Vector3& /*pos*/, float /*yawRadians*/) {}
};

// A gadget on the map and the hero that interacts with it, as the gathering
// requests see them; the pawn layer hands the hero in as a weak handle, so a
// pawn gone before the reply reads as empty.
enum class eStateGadgetState : int32_t { IDLE, DEAD, GATHER };
class IStateGadgetPawn {
 public:
  virtual ~IStateGadgetPawn() = default;
  virtual int64_t spawnIdx() const = 0;
  virtual bool IsDeadState() const = 0;
  virtual void SetState(eStateGadgetState state) = 0;
};
class IStateGatherPawn {
 public:
  virtual ~IStateGatherPawn() = default;
  virtual int32_t PawnId() const = 0;
  // None when the hero interacts with nothing, or the gadget is gone.
  virtual IStateGadgetPawn* interactionGadget() = 0;
};

class IStateZoneWorld {
 public:
  virtual ~IStateZoneWorld() = default;
  // The own player pawns that are still present, in the world's order; a
  // view of the world's own list (asked for every frame), valid until the
  // world changes its pawns.
  virtual std::span<IStatePlayerPawn* const> UserPawns() = 0;
  // Rebuilds the NPC data of the current map from the patch tables.
  virtual void RefreshNpcDatas() {}
  virtual void SetEquipBackCostume(uint64_t heroUid) = 0;
  // Hands the own pawn of a party slot back to the pawn factory and clears
  // its entry; AppearMyPawn creates it again from the slot's data.
  virtual void ReturnUserPawn(int32_t /*slot*/) {}
  virtual void SetAutoHuntRangeStartPosition(const engine::Vector3& /*position*/) {}
  // The quest marks of the NPCs and monsters on the field, after a quest list.
  virtual void UpdateInteractionPawn() {}

  // The pawns in sight, for the appear and disappear notices.
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;
  virtual void RemoveTargetData(int32_t /*pawnId*/) {}
  virtual bool HasPawn(int32_t /*pawnId*/) { return false; }
  // The arena world's own pawn data (its actors are no pawns in sight).
  virtual std::shared_ptr<cBasePawnData> ArenaPawnData(int32_t /*pawnId*/) { return nullptr; }
  virtual void DisappearOtherPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  virtual void DisappearMonsterPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  // Places the monster, else the mate, of the id at once.
  virtual void ResetPositionMonsterPawn(int32_t /*pawnId*/, const engine::Vector3& /*position*/,
                                        float /*directionDeg*/) {}
  // Back to the pool the pawn came from.
  virtual void ReturnPawn(int32_t /*pawnId*/) {}
  virtual void ForceDisappearAllPawn(bool /*includeUser*/) {}
  virtual void ClearInteractionList() {}
  virtual void AddLinkFxPawn(int32_t /*buffId*/, int32_t /*linkGroupId*/, const std::string& /*skillCode*/,
                             int32_t /*pawnId*/) {}
  virtual void RemoveLinkFxPawn(int32_t /*pawnId*/) {}
  virtual float pcSightRange() { return 0.0f; }
  // The instance's state as its number (DIED_BOSS is 4); 0 outside one.
  virtual int32_t InstanceStateValue() { return 0; }
  // The leader's pawn on the map, or none yet.
  virtual IStatePlayerPawn* LeaderPawn() { return nullptr; }
  // The own pawn of the hero of that uid on the map, or none.
  virtual IStatePlayerPawn* FindUserPawnFormCharUid(uint64_t /*charUid*/) { return nullptr; }
  // The group camera follows the new leader after a team change.
  virtual void RefreshGroupCameraTarget() {}
  // Every living own hero leaves its fight and stands (the dungeon result).
  virtual void ForceStandUserPawns() {}
  // Takes the hero of an own party slot off the map.
  virtual void DisappearMyPawn(int32_t /*slot*/) {}
  // Puts the hero of an own party slot on the map, once appearances flow.
  virtual void AppearMyPawn(int32_t /*slot*/, bool /*isRevive*/) {}
  // The arena battle world takes a disappearance itself and answers true;
  // every other world answers false and leaves it to the state.
  virtual bool ArenaBattleDisappear(int32_t /*pawnId*/) { return false; }
  // What a hit resolved on the client needs of a living pawn: where it
  // stands, where its current cast started and its collision radius.
  struct PawnPlace {
    engine::Vector3 position{};
    engine::Vector3 castStart{};
    float collisionRadius = 0.0f;
  };
  virtual std::optional<PawnPlace> LivePawnPlace(int32_t /*pawnId*/) { return std::nullopt; }
};

class IStateWorld {
 public:
  virtual ~IStateWorld() = default;
  // None outside a field.
  virtual IStateZoneWorld* curZoneWorld() = 0;
  virtual void ClearAutoMoveDestination() = 0;
  // The world camera's pawn camera lets go of its target.
  virtual void ClearPawnCameraTarget() {}
};

// The field screen's menu buttons that carry a red-dot alarm.
enum class ePanelBtnType : int32_t {
  MENU = 0, HERO = 1, FAMILY_ABILITY = 2, TEAM = 3, CRAFT = 4, PIONEER = 5, SCOUT = 6, AUCTION = 7, QUEST = 8,
  MISSION = 9, ACHIEVEMENT = 10, RANK = 11, GUILD = 12, MAP = 13, PET = 14, COLLECTION = 15, EXPEDITION = 16,
  RECRUIT = 17, DUNGEON = 18, PVP = 19, COLONY = 20, SIEGE = 21, BARON = 22, INVENTORY = 23, CASHSHOP = 24,
  MAIL = 25, EVENT = 26, TIME_SALE = 27, FAMILY_POWER_REAWRD = 28, BATTLE_PASS = 29, JUKEBOX = 30,
};

// The emergency panel's argument inside an instance.
struct EmergencyTypeData {
  eNetInstanceResult resultType{};
  bool isMoveMap = false;
};

class IStateUI {
 public:
  virtual ~IStateUI() = default;
  // The field screen (UIPanel_RunMain) exists; its red dots.
  virtual bool HasRunMain() { return false; }
  virtual void SetRunMainAlarmMark(ePanelBtnType /*button*/, bool /*show*/) {}
  // The item-collection row the collection book panel shows, when the panel
  // is open and shown.
  virtual std::shared_ptr<tbl::cItemCollectionTable_Record> ShownCollectionBookRecord() { return nullptr; }
  // Tutorial windows and the UI effect queue that opens them.
  virtual bool IsOpenedTutorialUI() { return false; }
  virtual bool IsUIEffectEvent(std::string_view /*windowType*/) { return false; }
  // `extra` follows [save value, class] in the tutorial's opening arguments.
  virtual void SetTutorialUIEffectEvent(std::string_view /*windowType*/, Types::eTutorialSaveType /*saveType*/,
                                        engine::AnyArgs /*extra*/ = {}) {}
  // Opens the tutorial at once over the screen that asks for it.
  virtual void OpenTutorialUIEffectWindow(std::string_view /*windowType*/, Types::eTutorialSaveType /*saveType*/) {}
  // Holds the UI effect queue while a quest acceptance is in flight.
  virtual void SetIsStopedUIEffectEvent(bool /*value*/) {}
  // The auction screen is open and shown.
  virtual bool IsAuctionMainShown() { return false; }
  // The auto-extract marks of the field, inventory and hero screens.
  virtual void RefreshAutoExtractUI(bool /*isActive*/) {}
  // The pet main window's hatch mark, when that window exists.
  virtual void SetPetHatchAlarm(bool /*value*/) {}
  // UISystem_CharacterPowerUpgrade with the old and new battle power and the
  // difference of the changed abilities.
  virtual void OpenCharacterPowerUpgrade(int32_t oldPower, int32_t newPower,
                                         const runtime::Dictionary<int32_t, float>& difference) = 0;

  // The field screen and its red danger overlay, for the low-HP warning.
  virtual bool IsRunMainCreated() { return false; }
  virtual bool IsRunMainShown() { return false; }
  // UIPanel_SemiGachaMain or UIPanel_SemiGachaHero is open.
  virtual bool IsScoutingScreenOpen() { return false; }
  virtual bool IsEmergencyOverlayShown() { return false; }
  virtual void OpenEmergencyOverlay() {}
  virtual void HideEmergencyOverlay() {}
  // UIPanel_Emergency with every other window closed, when all own heroes
  // fell; an instance passes its result.
  virtual void OpenEmergencyPanel(const std::optional<EmergencyTypeData>& /*type*/) {}

  // Shop, item-use and box presentation, and the system chat lines of gains.
  virtual void OpenCashShopFeso(int64_t /*shortfall*/) {}
  virtual void ShowShopGachaCutScene(const NetPacket::C2S::sNetRecv_ShopBuyT& /*reply*/,
                                     eRandomBoxSceneType /*scene*/, const tbl::cShopBasicTable_Record& /*record*/) {}
  virtual void ShowGachaCutScene(const std::vector<int64_t>& /*itemIndexes*/, eRandomBoxSceneType /*scene*/) {}
  // UIPopup_Toast_Rewad_Mini.
  virtual void OpenRewardToast(const std::string& /*text*/, const std::vector<std::shared_ptr<cItemData>>& /*items*/) {}
  virtual bool IsWindowOpen(std::string_view /*className*/) { return false; }
  virtual void CloseWindow(std::string_view /*className*/) {}
  virtual void OpenDecompositionReward(std::span<const std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> /*list*/) {}
  // UIPopup_NpcShop_Trade to choose how many of the item to use.
  virtual void OpenNpcShopTradeUse(std::shared_ptr<cItemData> /*item*/, std::function<void()> /*action*/,
                                   int64_t /*limitMapIndex*/) {}
  // Guild-battle, family and outlaw windows.
  virtual void OpenGuildBattleReady(int32_t /*openType*/) {}
  virtual void OpenFamilyBattlePowerReward(std::span<const int64_t> /*steps*/) {}
  // UISystem_Baron_LevelUp: the message goes in at once when the window
  // exists, else the window opens and takes it once ready.
  virtual void AddBaronNotice(bool /*isEnter*/, const std::string& /*familyName*/, int32_t /*level*/) {}
  // The window manager's _IsWaitChannelMove: the channel list stays shut while set.
  virtual void SetIsWaitChannelMove(bool /*value*/) {}
};

// The four audio sources the options mute.
enum class eStateAudioSource : int32_t { Bgm, Se, BattleSe, Voice };

class IStateSound {
 public:
  virtual ~IStateSound() = default;
  virtual void PlaySE(std::string_view key, bool loop) = 0;
  // SoundManager::PlayVoice_CharacterLevelUp.
  virtual void PlayVoiceCharacterLevelUp(int32_t /*pawnId*/, const std::string& /*characterCode*/) {}
  virtual void SetMute(eStateAudioSource source, bool mute) = 0;
  // An exposed mixer parameter ("masterVolume", "bgmVolume", ...) in decibels.
  virtual void SetMixerFloat(std::string_view parameter, float decibels) = 0;
  // The new leader's voice line, by its character code.
  virtual void PlayVoice_CharacterChangeLeader(std::string_view /*characterCode*/) {}
};

// The device side of the options: screen, textures, frame rate, the world
// camera, audio output changes and the asset catalogue.
class IStateDevice {
 public:
  virtual ~IStateDevice() = default;
  virtual void SetUISize(float /*scale*/) {}
  // The full screen size recorded at start-up.
  virtual int32_t OriginalScreenWidth() { return 0; }
  virtual int32_t OriginalScreenHeight() { return 0; }
  virtual void SetResolution(int32_t /*width*/, int32_t /*height*/, bool /*fullScreen*/) {}
  virtual void SetTextureMipmapLimit(int32_t /*limit*/) {}
  virtual void SetTargetFrameRate(int32_t /*fps*/) {}
  virtual bool IsCamera(std::string_view /*name*/) { return false; }
  // 0 none, 2 subpixel morphological.
  virtual void SetWorldCameraAntiAliasing(int32_t /*mode*/) {}
  // Runs the handler whenever the audio output changes, until disposed.
  virtual rx::Disposable OnAudioConfigurationChanged(std::function<void()> /*handler*/) { return {}; }
  virtual bool ContainsAssetKey(std::string_view /*key*/) { return false; }
};

class IStateAnalytics {
 public:
  virtual ~IStateAnalytics() = default;
  virtual void TutorialComplete(Types::eTutorialSaveType /*step*/) {}
  virtual void FamilyLevelUp(int32_t /*level*/) {}
};

struct StateServices {
  IStateWorld* world = nullptr;
  IStateUI* ui = nullptr;
  IStateSound* sound = nullptr;
  IStateDevice* device = nullptr;
  IStateAnalytics* analytics = nullptr;
};

}  // namespace VORN
