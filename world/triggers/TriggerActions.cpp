// The seven things a fired trigger can do.
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cActionGadgetTable.h"
#include "tables/gen/cActionOpenUITable.h"
#include "tables/gen/cActionTalkTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "world/manager/WorldManager.h"
#include "world/triggers/TriggerSystem.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// Builds the action objects that run when a trigger fires. MakeTriggerAction picks a class by
// type; classes that need a table row fetch it in their constructor, and OnAction later does the
// work through the data manager, the event bus, the windows or the current zone world. A missing
// row is logged at creation and leaves an action that does little or nothing when run. The gadget
// action also listens on the bus between creation and firing, because its target pawn is sent
// there by the trigger's own events.
constexpr std::string_view kActionLogColor = "#FF00FFFF";

// The lambda borrows the format and the arguments by reference, so it must not be kept beyond this
// call.
void ActionLog(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  MyDebug::Log([&] { return runtime::Format(format, args); }, kActionLogColor);
}

// Gives null both for a table that is not there and for a key that is not found, so callers make
// one test.
template <class TTable, class TKey>
std::shared_ptr<typename TTable::Record> ActionRow(TTable* table, const TKey& key) {
  std::shared_ptr<typename TTable::Record> row;
  if (table) table->TryGetRecord(key, row);
  return row;
}

// The value of the first of the gadget's requirement columns of a type, else 0.
int64_t GadgetRequirement(const tbl::cGadgetBasicTable_Record& g, eGadgetRequireType type) {
  const std::pair<eGadgetRequireType, int64_t> columns[] = {{g.GADGET_REQUIRE_TYPE_01, g.GADGET_REQUIRE_VALUE_01},
                                                            {g.GADGET_REQUIRE_TYPE_02, g.GADGET_REQUIRE_VALUE_02},
                                                            {g.GADGET_REQUIRE_TYPE_03, g.GADGET_REQUIRE_VALUE_03},
                                                            {g.GADGET_REQUIRE_TYPE_04, g.GADGET_REQUIRE_VALUE_04}};
  for (const auto& [t, v] : columns)
    if (t == type) return v;
  // A missing column and a stored 0 look alike; the gadget action reads an ACTOR_INDEX of 0 as no
  // actor.
  return 0;
}

// Returns 0 for a slot outside 0 to 2 or an empty slot, the same value the gadget action uses for
// no target yet.
int32_t LeaderPawnId(const DataManager& dm) {
  const int32_t slot = dm.LeaderSlotIndex();
  if (slot < 0 || slot >= 3) return 0;
  const auto& data = dm.UserPawnDatas()[static_cast<size_t>(slot)];
  return data ? data->PawnId() : 0;
}

void SendSkipCutscene() {
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
}

// Interacts with a gadget on behalf of a pawn. The pawn comes from the trigger's event when it
// named one, else from the gadget's own requirements, else it is the leader.
class cTSAction_Gadget final : public cTSAction_Base {
 public:
  cTSAction_Gadget(int64_t value, cTriggerSystemData* parent) : cTSAction_Base(eTSActionType::GADGET, value, parent) {
    _table = ActionRow(TableManager::actionGadgetTables(), value);
    if (!_table) MyDebug::LogErrorFormat("cTSAction_Gadget : Not Find actionGadgetTable : {0}", {value});
    // The bus carries targets for all triggers, so the callback keeps those of its own parent. It
    // captures this, which is why both the destructor and OnDistroy end the subscription.
    observable = EventManager::OnEventAsObservable<cTSEventTargetEvent>(eEventType::TS_EVENT_GADGET_TARGET)
                     .Subscribe([this](const std::shared_ptr<cTSEventTargetEvent>& e) {
                       // An id of 0 is stored too; it clears an earlier target, and the next
                       // OnAction looks one up again.
                       if (e && e->TriggerTableIndex == this->parent->Index()) _targetPawnID = e->targetPawnID;
                     });
  }
  ~cTSAction_Gadget() override { observable.Dispose(); }

  void OnAction() override {
    DataManager* dm = DataManager::inst();
    if (!_table || !dm) return;
    // The id found here is kept, so a later firing reuses it until an event replaces it.
    if (_targetPawnID == 0) {
      // The leader is the fallback: it stays the target when the memorial, the gadget row, the
      // actor or the actor's pawn is not found.
      _targetPawnID = LeaderPawnId(*dm);
      const auto memorial = ActionRow(TableManager::gadgetMemorialTable(), _table->GADGET_MEMORIAL_INDEX);
      const auto gadget = memorial ? ActionRow(TableManager::gadgetBasicTable(), memorial->GADGET_INDEX) : nullptr;
      const int64_t actor = gadget ? GadgetRequirement(*gadget, eGadgetRequireType::ACTOR_INDEX) : 0;
      // An actor above 0 also proves that gadget is not null, which the dereference below relies
      // on.
      if (actor > 0) {
        // INFLUENCE_TYPE decides where the actor index is looked up: MONSTER in the monster pawns,
        // NEUTRAL and USER in the mate pawns. Any other value keeps the leader.
        const auto influence =
            static_cast<eNetInfluenceType>(GadgetRequirement(*gadget, eGadgetRequireType::INFLUENCE_TYPE));
        if (influence == eNetInfluenceType::MONSTER) {
          std::shared_ptr<cMonsterPawnData> monster;
          if (dm->TryGetMonsterPawnData(actor, monster) && monster) _targetPawnID = monster->PawnId();
        } else if (influence == eNetInfluenceType::NEUTRAL || influence == eNetInfluenceType::USER) {
          std::shared_ptr<cMatePawnData> mate;
          if (dm->TryGetMatePawnData(actor, mate) && mate) _targetPawnID = mate->PawnId();
        }
      }
    }
    dm->SendPkt_GadgetImmediateInteraction(_table->GADGET_MEMORIAL_INDEX, _targetPawnID, nullptr);
  }
  void OnDistroy() override {
    cTSAction_Base::OnDistroy();
    observable.Dispose();
  }

  std::shared_ptr<tbl::cActionGadgetTable_Record> _table;
  int32_t _targetPawnID = 0;
  rx::Disposable observable;
};

// Shows the first talk of a group, either in a talk box tied to an NPC's pawn or in a message
// popup that needs no pawn.
class cTSAction_Talk final : public cTSAction_Base {
 public:
  cTSAction_Talk(int64_t value, cTriggerSystemData* parent) : cTSAction_Base(eTSActionType::TALK, value, parent) {
    table = ActionRow(TableManager::actionTalkTables(), value);
    if (!table)
      MyDebug::LogErrorFormat("cTSAction_Talk({0}), TriggerBasicTable({1}) : Not Find actionTalkTable : {2}",
                              {value, parent->Index(), value});
  }

  void OnAction() override {
    if (!table) return;
    // The talk table has a two-part key, here the group and 1. Without that row nothing is shown
    // and no interaction event is raised.
    const auto talk = ActionRow(TableManager::questPlayTalkTable(), tbl::cQuestPlayTalkTable_Key(table->TALK_GROUP_INDEX, 1));
    if (!talk) {
      MyDebug::LogErrorFormat("cTSAction_Talk({0}) : Not Find questPlayTalkTable : {1}, 1",
                              {index, table->TALK_GROUP_INDEX});
      return;
    }
    auto& windows = ModelServices::Windows();
    // Only an NPC row whose pawn is in the zone ends here with the talk box. When the zone or the
    // pawn is missing, the row goes on to the popup below like the other talk types, so the talk
    // is still shown.
    if (table->TALK_TYPE == eQuestStartType::NPC) {
      ZoneWorld* zone = WorldManager::curZoneWorld();
      auto* npc = zone ? dynamic_cast<NonPlayerPawn*>(zone->GetNPCPawn(table->NPC_SPAWN_INDEX)) : nullptr;
      if (npc) {
        const ModelPawnRef ref(npc);
        npc->SetTriggerSystem();
        if (auto* bus = EventManager::inst()) bus->OnTSEventPawnInterationEvent(ref);
        windows.CloseWindowToHome();
        windows.OpenWindow("UIPanel_QuestTalkBox",
                           engine::AnyList{cQuestDatas::QuestTalkBoxArgs{eTalkType::NORMALTALK, talk, ref}});
        return;
      }
      ActionLog("cTSAction_Talk.OnAction({0}) : Not find npc pawn : NPC_SPAWN_INDEX = {1}, NPC_INDEX : {2}",
                {index, table->NPC_SPAWN_INDEX, table->NPC_INDEX});
    } else {
      ActionLog("cTSAction_Talk.OnAction({0}) : NPC_INDEX : {1}", {index, table->NPC_INDEX});
    }
    // On the popup path there is no pawn to report, so the interaction is announced by NPC index,
    // and only for an index above 0.
    if (table->NPC_INDEX > 0)
      if (auto* bus = EventManager::inst()) bus->OnTSEventNpcInterationEvent(table->NPC_INDEX);
    engine::AnyList args;
    args.emplace_back(talk);
    // The arguments go by position: this empty entry holds the second place so that the NPC index
    // stays third.
    args.emplace_back();
    args.emplace_back(table->NPC_INDEX);
    windows.OpenWindow("UIPopup_QuestMessage", std::move(args));
  }

  std::shared_ptr<tbl::cActionTalkTable_Record> table;
};

class cTSAction_Trigger final : public cTSAction_Base {
 public:
  cTSAction_Trigger(int64_t value, cTriggerSystemData* parent) : cTSAction_Base(eTSActionType::TRIGGER, value, parent) {}
  void OnAction() override { TriggerSystemManager::Add(index); }
};

class cTSAction_TriggerDelete final : public cTSAction_Base {
 public:
  cTSAction_TriggerDelete(int64_t value, cTriggerSystemData* parent)
      : cTSAction_Base(eTSActionType::TRIGGER_DELETE, value, parent) {}
  void OnAction() override {
    // An index of 0 names no single trigger; it selects Clear, which is given the parent's own
    // index.
    if (index != 0)
      TriggerSystemManager::Remove(index);
    else
      TriggerSystemManager::Clear(parent->Index());
  }
};

class cTSAction_InteractionOff final : public cTSAction_Base {
 public:
  cTSAction_InteractionOff(int64_t value, cTriggerSystemData* parent)
      : cTSAction_Base(eTSActionType::INTERACTION_OFF, value, parent) {}
  void OnAction() override {
    // An index below 1 leaves the zone null, so it ends the same way as having no zone world. A
    // mate that is not found fails the cast below and changes nothing.
    ZoneWorld* zone = index >= 1 ? WorldManager::curZoneWorld() : nullptr;
    if (!zone) return;
    if (auto* mate = dynamic_cast<CharacterPawn*>(zone->GetMatePawnFromTableIndex(index))) mate->SetIsInteraction(false);
  }
};

class cTSAction_OpenUI final : public cTSAction_Base {
 public:
  // Without a row openUIType stays NONE, so OnAction logs and stops there.
  cTSAction_OpenUI(int64_t value, cTriggerSystemData* parent) : cTSAction_Base(eTSActionType::OPEN_UI, value, parent) {
    if (auto row = ActionRow(TableManager::actionOpenUITables(), value)) {
      openUIType = row->OPEN_UI_TYPE;
    } else {
      MyDebug::LogErrorFormat("cTSAction_OpenUI({0}) : Not find actionOpenUITable : {1}", {value, value});
    }
  }
  void OnAction() override {
    DataManager* dm = DataManager::inst();
    // The SUCCESS default only feeds the log line: without a data manager the check after it
    // returns.
    const eNetInstanceResult result =
        dm ? dm->InstanceDungeonData().InstanceResultType() : eNetInstanceResult::SUCCESS;
    ActionLog("cTSAction_OpenUI.OnAction({0}) : {1} : {2} : {3}",
              {index, static_cast<int32_t>(actionType), static_cast<int32_t>(openUIType), static_cast<int32_t>(result)});
    if (openUIType != eTSActionOpenUIType::RESULT || !dm) return;
    // A won instance asks the server to skip the cut scene, while the three listed failures open
    // the reward panel directly. Other results do nothing.
    switch (result) {
      case eNetInstanceResult::SUCCESS: SendSkipCutscene(); break;
      case eNetInstanceResult::TIME_OVER:
      case eNetInstanceResult::DEAD_ALL:
      case eNetInstanceResult::DEAD_MONSTER: ModelServices::Windows().OpenWindow("UIPanel_DungeonReward", {}); break;
      default: break;
    }
  }
  eTSActionOpenUIType openUIType = eTSActionOpenUIType::NONE;
};

// Sends the same request as a won OPEN_UI action, but without looking at the instance's result.
class cTSAction_InstanceSkip final : public cTSAction_Base {
 public:
  cTSAction_InstanceSkip(int64_t value, cTriggerSystemData* parent)
      : cTSAction_Base(eTSActionType::INSTANCE_SKIP, value, parent) {}
  void OnAction() override {
    ActionLog("cTSAction_InstanceSkip.OnAction : {0} : {1}", {index, static_cast<int32_t>(actionType)});
    SendSkipCutscene();
  }
};

}  // namespace

// Gives null for a type it does not know, so the caller must test for it. The actions read parent
// after construction, in OnAction and in the gadget's bus callback, so the parent has to live as
// long as they do.
std::unique_ptr<cTSAction_Base> MakeTriggerAction(eTSActionType type, int64_t value, cTriggerSystemData* parent) {
  switch (type) {
    case eTSActionType::GADGET: return std::make_unique<cTSAction_Gadget>(value, parent);
    case eTSActionType::TALK: return std::make_unique<cTSAction_Talk>(value, parent);
    case eTSActionType::TRIGGER: return std::make_unique<cTSAction_Trigger>(value, parent);
    case eTSActionType::TRIGGER_DELETE: return std::make_unique<cTSAction_TriggerDelete>(value, parent);
    case eTSActionType::INTERACTION_OFF: return std::make_unique<cTSAction_InteractionOff>(value, parent);
    case eTSActionType::OPEN_UI: return std::make_unique<cTSAction_OpenUI>(value, parent);
    case eTSActionType::INSTANCE_SKIP: return std::make_unique<cTSAction_InstanceSkip>(value, parent);
    default: return nullptr;
  }
}

}  // namespace VORN
