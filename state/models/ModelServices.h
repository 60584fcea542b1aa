#pragma once
// What the content models ask of the layers built above the client state:
// the windows (UIManager), the current zone world and the pawns on it. Those
// layers register one implementation of each at start-up
// (ModelServices::Set); until then no window opens, there is no zone world
// and every pawn question gets a neutral answer, so a model never depends on
// them being there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "messages/common/InstanceRecords_generated.h"
#include "messages/common/NetList.h"
#include "tables/gen/Enums.h"

namespace VORN {

class CharacterPawn;
class cItemData;
namespace NetPacket {
struct sNetApiGuildItemInfoT;
}
class cQuestData;

// Pawns are pooled engine objects: a model keeps them only as weak handles,
// which read as none once the pawn is gone.
using ModelPawnRef = engine::Ref<CharacterPawn>;

// UIManager, by window class name ("UIPanel_QuestTalkBox"). The arguments are
// the window's own argument list, as UIManager::OpenWindow takes it.
class IModelWindows {
 public:
  virtual ~IModelWindows() = default;
  virtual void OpenWindow(std::string_view /*windowClass*/, engine::AnyArgs /*args*/) {}
  virtual void CloseWindow(std::string_view /*windowClass*/, bool /*isDestroy*/) {}
  // Closes every window down to the field screen.
  virtual void CloseWindowToHome() {}
  virtual bool HasOpenWindow(std::string_view /*windowClass*/) { return false; }
  // Open and not hidden under a window opened over it.
  virtual bool IsWindowShown(std::string_view /*windowClass*/) { return false; }
  // The guild lobby's tax tab (UIEntry_GuildTaxMemberInfo): empties its
  // member lines and redraws it.
  virtual void ClearGuildTaxMemberInfo() {}
  // The open UIPopup_Common_UISlot (RefeshUI): its repair-kit rows anew.
  virtual void RefeshCommonUISlot(const std::vector<std::shared_ptr<cItemData>>& /*items*/) {}
  // The guild storage through the open guild lobby's list gate, cleared
  // first; the list is none when the gate refused. False without a lobby.
  using GuildStorageList = NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildItemInfoT>>;
  virtual bool RefreshGuildStorage(std::function<void(const GuildStorageList*)> /*onList*/) { return false; }
};

// WorldManager's current zone world; every call is a no-op outside a field.
class IModelWorld {
 public:
  virtual ~IModelWorld() = default;
  virtual bool HasZoneWorld() { return false; }
  // Empties the zone world's list of pawns the player can interact with.
  virtual void ClearInteractionList() {}
  // The nearest pawn of the target type and table index, searched from a
  // position with no order condition and no aggressiveness filter.
  virtual ModelPawnRef FindNearbyTarget(const engine::Vector3& /*from*/, eQuestDoningTargetType /*type*/,
                                        int64_t /*index*/) {
    return {};
  }

  // Party and dungeon: the own heroes' crowd control, the moves to a party
  // member, the instance's trigger.
  virtual bool IsAnyMyPawnMezState() { return false; }
  // ZoneWorld::GetLeaderPawn: the player's lead hero on the map, none
  // while it is not there.
  virtual ModelPawnRef GetLeaderPawn() { return {}; }
  // WorldManager::MoveWaypoint: the paid jump offered; `onArrival` runs as soon
  // as the confirmed jump is requested (what it sets is kept for the arrival).
  virtual void MoveWaypoint(int64_t /*waypointIndex*/, std::function<void()> /*onArrival*/) {}
  // The auto-move to a spot with no target (AUTO_MOVE_TYPE::NoneTarget).
  virtual void SetupAutoMoveLastDestination(int64_t /*mapIndex*/, const engine::Vector3& /*pos*/,
                                            float /*stopDistance*/) {}
  virtual void SetupAutoMoveDestination(int64_t /*fromMapIndex*/, const engine::Vector3& /*from*/,
                                        int64_t /*toMapIndex*/, const engine::Vector3& /*to*/,
                                        float /*stopDistance*/) {}
  // TriggerSystemManager::Add.
  virtual void AddTrigger(int64_t /*triggerIndex*/) {}

  // Outlaws and party hunting: the pawns of one player family in this field,
  // one other player's pawn on the map, and the move onto the pursued
  // target (auto-move trigger set, the own pawns put into battle).
  virtual std::vector<ModelPawnRef> FindOtherTeamPawns(uint64_t /*familyUid*/) { return {}; }
  virtual ModelPawnRef GetOtherPawn(int32_t /*pawnId*/) { return {}; }
  virtual void TargetingMonsterMove(int64_t /*mapIndex*/) {}

  // The guild battle: the zone world's instance state (ZoneWorld::State).
  virtual eNetInstanceState ZoneInstanceState() { return eNetInstanceState::NONE; }
};

// Questions about one pawn; a pawn that is gone answers as none.
class IModelPawns {
 public:
  virtual ~IModelPawns() = default;
  virtual int32_t PawnId(const ModelPawnRef& /*pawn*/) { return 0; }
  // The pawn's row index in its table (NPC, monster, gadget).
  virtual int64_t TableIndex(const ModelPawnRef& /*pawn*/) { return 0; }
  virtual engine::Vector3 WorldPosition(const ModelPawnRef& /*pawn*/) { return {}; }
  // The quest an NPC pawn offers or waits for, none for none.
  virtual std::shared_ptr<cQuestData> GetHaveQuestData(const ModelPawnRef& /*pawn*/) { return nullptr; }
  // The pawn's interaction target, 0 for none.
  virtual int32_t InteractionTargetPawnId(const ModelPawnRef& /*pawn*/) { return 0; }
  // In the battle state or playing an attack animation.
  virtual bool IsFighting(const ModelPawnRef& /*pawn*/) { return false; }
};

class ModelServices {
 public:
  IModelWindows* windows = nullptr;
  IModelWorld* world = nullptr;
  IModelPawns* pawns = nullptr;

  // A member left null keeps the neutral stand-in.
  static void Set(const ModelServices& services);
  static void Reset();
  // What is registered now (members left null included).
  static const ModelServices& Registered();
  static IModelWindows& Windows();
  static IModelWorld& World();
  static IModelPawns& Pawns();
};

}  // namespace VORN
