// Gathering from gadgets, immediate gadget interactions and resurrection.
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// Within 20 units in the horizontal plane of where the hero stood.
constexpr float kResurrectNearSqr = 400.0f;

// Shared ending for a failed start or end of gathering. The caller picks the gadget's state, and
// the event is raised even if the pawn no longer has a gadget. A pawn that is gone is skipped.
void GadgetCancelled(const std::shared_ptr<IStateGatherPawn>& pawn, eStateGadgetState state) {
  if (!pawn) return;
  if (auto* gadget = pawn->interactionGadget()) gadget->SetState(state);
  if (auto* bus = Bus()) bus->OnGadgetInteractionCancelEvent(pawn->PawnId());
}

}  // namespace

// Returns whether a request was made, not whether gathering began; the reply decides that. False
// means the pawn is gone or has no gadget.
bool DataManager::SendPkt_StartGather(const std::weak_ptr<IStateGatherPawn>& pawn) {
  const auto held = pawn.lock();
  auto* gadget = held ? held->interactionGadget() : nullptr;
  if (!gadget) return false;
  const int64_t spawn = gadget->spawnIdx();
  SendOrRefuse<C2S::sNetRecv_GadgetInteractionStartT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGadgetInteractionStart(spawn, std::move(cb)); },
      [pawn](std::shared_ptr<C2S::sNetRecv_GadgetInteractionStartT> reply) {
        // The pawn is held weakly and locked again, since it may have vanished while the request
        // was under way. Its gadget is read anew for the same reason.
        const auto now = pawn.lock();
        if (reply->Result != eNetResultType::SUCCESS) {
          // A refused start marks the gadget DEAD, while a refused end puts it back to IDLE.
          GadgetCancelled(now, eStateGadgetState::DEAD);
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        if (auto* g = now ? now->interactionGadget() : nullptr) g->SetState(eStateGadgetState::GATHER);
      });
  return true;
}

// A gadget already DEAD is not sent again, so one that has been gathered cannot be finished twice
// from here.
bool DataManager::SendPkt_EndGather(const std::weak_ptr<IStateGatherPawn>& pawn) {
  const auto held = pawn.lock();
  auto* gadget = held ? held->interactionGadget() : nullptr;
  if (!gadget || gadget->IsDeadState()) return false;
  const int64_t spawn = gadget->spawnIdx();
  SendOrRefuse<C2S::sNetRecv_GadgetInteractionEndT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGadgetInteractionEnd(spawn, std::move(cb)); },
      [pawn](std::shared_ptr<C2S::sNetRecv_GadgetInteractionEndT> reply) {
        const auto now = pawn.lock();
        auto* self = DataManager::inst();
        // Missing exchange items are shown as a toast instead of the general error message. The
        // gadget returns to IDLE, so it can be tried again.
        if (reply->Result == eNetResultType::NOT_ENOUGH_EXCHANGE_ITEM) {
          GadgetCancelled(now, eStateGadgetState::IDLE);
          if (self && self->_services.ui)
            self->_services.ui->OpenRewardToast(TableManager::GetLocalizeString("ERRMSG_LACK_BEFORE_ITEM"), {});
          return;
        }
        if (reply->Result != eNetResultType::SUCCESS) {
          GadgetCancelled(now, eStateGadgetState::IDLE);
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        if (!now) return;
        // The state changes before the event, so listeners already see the gadget as DEAD. A
        // vanished pawn gets neither.
        if (auto* g = now->interactionGadget()) g->SetState(eStateGadgetState::DEAD);
        if (auto* bus = Bus()) bus->OnGadgetInteractionEndEvent(now->PawnId());
      });
  return true;
}

// Takes effect at once without waiting for a reply: the gadget goes back to IDLE, the server is
// told and the event follows.
void DataManager::SendPkt_CancelGather(const std::weak_ptr<IStateGatherPawn>& pawn) {
  const auto held = pawn.lock();
  auto* gadget = held ? held->interactionGadget() : nullptr;
  if (!gadget) return;
  gadget->SetState(eStateGadgetState::IDLE);
  NetworkManager::inst().SendNtfyGadgetInteractionCancel(gadget->spawnIdx());
  if (auto* bus = Bus()) bus->OnGadgetInteractionCancelEvent(held->PawnId());
}

// The index passed in is a key of the memorial table, whose row names the gadget; that gadget's
// row then tells whether the interaction leads into a dungeon.
void DataManager::SendPkt_GadgetImmediateInteraction(int64_t gadgetIndex, int32_t pawnId, OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_GadgetImmediateInteractionT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGadgetImmediateInteraction(gadgetIndex, pawnId, std::move(cb)); },
      [gadgetIndex, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_GadgetImmediateInteractionT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          // This one result brings no message, but it is still logged and handed to onResult.
          if (reply->Result != eNetResultType::GADGET_FAIL_SPAWN_STEP_START) Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvtPkt_GadgetImmediateInteraction ({0})", {EnumNameeNetResultType(reply->Result)});
        } else {
          const auto* memorials = TableManager::gadgetMemorialTable();
          const auto* gadgets = TableManager::gadgetBasicTable();
          std::shared_ptr<tbl::cGadgetMemorialTable_Record> memorial;
          std::shared_ptr<tbl::cGadgetBasicTable_Record> gadget;
          if (!memorials || !memorials->TryGetRecord(gadgetIndex, memorial) || !memorial) {
            MyDebug::LogErrorFormat("RecvtPkt_GadgetImmediateInteraction : no memorial {0}", {gadgetIndex});
          } else if (gadgets && gadgets->TryGetRecord(memorial->GADGET_INDEX, gadget) && gadget &&
                     gadget->ACTION_TYPE == eGadgetActionType::DUNGEON) {
            // Records the dungeon and its difficulty before onResult runs, as a successful
            // instance entry does.
            if (auto* self = DataManager::inst())
              self->_instanceDungeonData->SetInstanceData(gadget->ACTION_INDEX, gadget->DIFFICULTY_TYPE);
          }
        }
        if (onResult) onResult(reply->Result);
      });
}

// The reply lists the revived heroes. Each one held here is revived, and if none of them rises
// near where it stood, the surroundings are cleared and asked for again.
void DataManager::SendPkt_Resurrect(eNetResurrectType type, int64_t spawnIdx, std::function<void(bool)> onResult) {
  // Read when sending, because it describes the team before anyone is revived.
  const bool isTeam = IsUserPawnAllDead();
  SendOrRefuse<C2S::sNetRecv_ResurrectT>(
      [&](NetworkManager& nm, auto cb) { nm.SendResurrect(type, isTeam, spawnIdx, std::move(cb)); },
      [type, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_ResurrectT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          if (onResult) onResult(false);
          MyDebug::LogErrorFormat("RecvtPkt_Resurrect ({0})", {EnumNameeNetResultType(reply->Result)});
          return;
        }
        // A city resurrection on a map that does not allow it skips the hero and zone updates, yet
        // still reports true.
        if (type != eNetResurrectType::CITY || TableManager::Map::IsCurMapResurrect(self->CurMapIndex())) {
          bool anyNear = false;
          for (const auto& e : reply->ResurrectInfoList.Items()) {
            if (!e) continue;
            const auto own = self->GetUserPawnData(e->ActorId);
            if (!own) continue;
            // An entry without a position is measured against a default vector.
            const engine::Vector3 at = e->Pos ? Extensions::ToVector3(*e->Pos) : engine::Vector3{};
            // Compared before Resurrect runs, while the pawn still has its old position. Squared
            // distances avoid a root: 12 and 15 units apart give 369, which is near, but 12 and 16
            // give exactly 400, which is not. In a GvG zone any revived hero counts as near.
            if (self->IsCurZoneGvg() || Arvelin::Extensions::SqrDistanceToXZ(own->Position(), at) < kResurrectNearSqr)
              anyNear = true;
            own->Resurrect(*e);
          }
          auto* zone = self->CurZoneWorld();
          // One hero close by is enough to keep the surroundings. A reply that matches no held
          // hero counts as far.
          if (!anyNear) {
            // Far from where the heroes fell: the surroundings are new.
            if (zone) zone->ForceDisappearAllPawn(false);
            // Old data is cleared before the new surroundings are requested, so the answer is not
            // mixed with what was there.
            self->ClearOtherDatas(false);
            self->SendPkt_GetAround();
          }
          if (zone) zone->ClearInteractionList();
        }
        if (onResult) onResult(true);
      });
}

}  // namespace VORN
