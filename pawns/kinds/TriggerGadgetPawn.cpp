/*
 * Shows an area gadget, watches pawns cross its collider and carries out the action its table row
 * names. ShowModel rents a model, SetPawnModel connects the model's TriggerEvent to the gadget,
 * and a pawn that meets the row's requirement then passes through OnAreaEnter and OnAreaExit. Both
 * keep that pawn in _targetPawn, which the distance check and the interaction request read. Quest
 * state, a missing mate and a resume request are polled on timers. An action that is finished has
 * to stop those polls as well as hide the model, or a poll could bring the model back.
 */
#include "pawns/kinds/TriggerGadgetPawn.h"

#include <string>

#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "tables/TableServices.h"
#include "tables/gen/cGadgetBasicTable.h"

namespace VORN {

namespace {

// What the gadget requirement rules read of a pawn.
class RequirePawnView final : public TableCharacterPawn {
 public:
  // Holds only a reference, so the view must not outlive the pawn; QualifyingPawn builds it for
  // the length of one check.
  explicit RequirePawnView(const CharacterPawn& pawn) : pawn_(pawn) {}
  int64_t TableIndex() const override { return pawn_.GetTableIndex(); }
  eNetInfluenceType InfluenceType() const override { return pawn_.InfluenceType(); }
  bool IsPlayer() const override { return pawn_.PawnType() == ePawnType::PLAYER; }
  bool IsLeader() const override {
    DataManager* dm = DataManager::inst();
    // Only a pawn of the user's own can count as leader; without a data manager none does.
    return pawn_.IsUserPawn() && dm && dm->IsLeaderPawn(pawn_.PawnId());
  }

 private:
  const CharacterPawn& pawn_;
};

bool IsMonsterOrMate(const CharacterPawn* pawn) {
  return pawn && (pawn->PawnType() == ePawnType::MONSTER || pawn->PawnType() == ePawnType::MATE);
}

constexpr int32_t kSuccess = static_cast<int32_t>(eNetResultType::SUCCESS);
constexpr int32_t kSpawnStepStarted = static_cast<int32_t>(eNetResultType::GADGET_FAIL_SPAWN_STEP_START);

}  // namespace

// Events are dropped until SetPawnModel has filled in the callback.
void TriggerEvent::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  if (onTriggerEnter) onTriggerEnter(other.Get());
}

void TriggerEvent::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  if (onTriggerExit) onTriggerExit(other.Get());
}

void TriggerGadgetPawn::Init(engine::AnyArgs args_) {
  // Polls left from an earlier use stop before the base class takes the new arguments, so none of
  // them runs against the new row.
  StopSubscriber();
  GadgetPawn::Init(std::move(args_));
  const float radius = _table ? _table->COLLISION_CIRCLE : 0.0f;
  // Kept squared so that CheckDistanceMe needs no root: radius 3 is stored as 9. Without a row it
  // is 0, and no distance counts as inside.
  _sqrCollisionRadius = radius * radius;
  if (!_table || _table->ACTION_TYPE != eGadgetActionType::INSTANCE_SPAWN_STEP) return;
  _spawnStepSubscriber.Dispose();
  engine::Ref<TriggerGadgetPawn> self(this);
  const int64_t step = _table->ACTION_INDEX;
  _spawnStepSubscriber = rx::AddTo(
      EventManager::OnEventAsObservable<cTSEventSpawnEvent>(eEventType::TS_EVENT_SPAWN_START)
          .Subscribe([self, step](const std::shared_ptr<cTSEventSpawnEvent>& e) {
            TriggerGadgetPawn* p = self.Get();
            // The event goes to all listeners, so a gadget reacts only to its own step, copied
            // from the row when it subscribed.
            if (!p || !e || e->step != step) return;
            MyDebug::Log([&] {
              return "TriggerGadgetPawn(" + std::to_string(p->GetTableIndex()) +
                     ") : pawnModel hide : Step == " + std::to_string(e->step);
            });
            p->HideModel();
          }),
      gameObject());
}

void TriggerGadgetPawn::OnDestroy() {
  GadgetPawn::OnDestroy();
  StopSubscriber();
}

void TriggerGadgetPawn::StopPatrolSubscriber() {
  _patrolSubscriber.Dispose();
  // The empty handle matters: OnAreaEnter and HasPatrolPolling test it to learn whether a poll is
  // running.
  _patrolSubscriber = {};
}

// Ends the mate, quest and patrol polls. The spawn-step subscription and the show timer are not
// touched, so a gadget stopped here still hides when its step starts.
void TriggerGadgetPawn::StopSubscriber() {
  _findMatePawnSubscriber.Dispose();
  _findMatePawnSubscriber = {};
  _showDistanceSubscriber.Dispose();
  _showDistanceSubscriber = {};
  StopPatrolSubscriber();
}

void TriggerGadgetPawn::SetObservable() {
  // A quest poll already running makes a second call do nothing.
  if (_showDistanceSubscriber) return;
  ReadClassValues();
  if (!_table) return;
  const eTalkListType talk = _table->TALK_LIST_TYPE;
  // Only the two quest talk types depend on quest state; any other gadget is shown once and needs
  // no poll.
  if (talk != eTalkListType::QUEST_ON && talk != eTalkListType::QUEST_ON_OFF) {
    ShowModel();
    return;
  }
  MyDebug::Log("SetObservable : TriggerGadgetPawn Set _showDistanceSubscriber");
  engine::Ref<TriggerGadgetPawn> self(this);
  _showDistanceSubscriber = rx::AddTo(rx::Interval(kPollSeconds).Subscribe([self](const int64_t&) {
                                        TriggerGadgetPawn* p = self.Get();
                                        if (!p) return;
                                        if (p->IsDoingQuest())
                                          p->ShowModel();
                                        else
                                          p->HideModel();
                                      }),
                                      gameObject());
}

void TriggerGadgetPawn::ShowModel() {
  if (_isShowModel) return;
  // Raised before the model arrives, so that quest poll ticks during the rent do not start another
  // one.
  _isShowModel = true;
  if (engine::GameObject* model = _pawnModel.Get()) {
    model->SetActive(true);
    return;
  }
  // Marks this rent as the newest. If rent 4 starts before 3 has answered, the callback of 3
  // compares 3 with 4 and gives its model back.
  const uint32_t rent = ++_modelRent;
  engine::Ref<TriggerGadgetPawn> self(this);
  RentModel([self, rent](engine::GameObject* model) {
    TriggerGadgetPawn* p = self.Get();
    // With the gadget gone there is no pawn left to return the model through, so it is only
    // switched off.
    if (!p) {
      if (model) model->SetActive(false);
      return;
    }
    // Overtaken by a newer rent or a hide: back to the pool, not kept.
    if (rent != p->_modelRent) return p->ReturnModelToPool(model);
    p->HideModel();
    p->SetPawnModel(model);
    p->_showTimer.Dispose();
    // SetPawnModel leaves the model inactive and this timer wakes it. It looks up the held model
    // when it fires instead of using the rented pointer, so a model given up in the meantime is
    // not switched on.
    p->_showTimer = rx::AddTo(rx::Timer(kShowDelaySeconds).Subscribe([self](const int64_t&) {
                                TriggerGadgetPawn* q = self.Get();
                                if (!q) return;
                                if (engine::GameObject* held = q->_pawnModel.Get()) held->SetActive(true);
                              }),
                              p->gameObject());
  });
}

void TriggerGadgetPawn::SetPawnModel(engine::GameObject* model) {
  if (!model) {
    MyDebug::LogErrorFormat("TriggerGadgetPawn.SetPawnModel : Not find gadgetResourceTable {0}", {GetTableIndex()});
    return;
  }
  GadgetPawn::SetPawnModel(model);
  auto* relay = model->GetComponent<TriggerEvent>();
  // A model that already carries the relay keeps it; a second one would report each crossing
  // twice.
  if (!relay) relay = model->AddComponent<TriggerEvent>();
  engine::Ref<TriggerGadgetPawn> self(this);
  // Set anew for each model taken, so a relay used before reports to this gadget. The weak-looking
  // order is deliberate in effect: callbacks are ready before the model is ever activated.
  relay->onTriggerEnter = [self](engine::Collider* other) {
    if (TriggerGadgetPawn* p = self.Get()) p->OnAreaEnter(other);
  };
  relay->onTriggerExit = [self](engine::Collider* other) {
    if (TriggerGadgetPawn* p = self.Get()) p->OnAreaExit(other);
  };
  model->SetActive(false);
}

// Measures from the user's leader to the pawn last seen in the area, not to the gadget. With
// radius 3 a distance of 2.5 passes (6.25 < 9) and exactly 3 does not. A missing leader or target
// counts as out of range.
bool TriggerGadgetPawn::CheckDistanceMe() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  DataManager* dm = DataManager::inst();
  PlayerPawn* leader = zone && dm ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
  CharacterPawn* target = _targetPawn.Get();
  if (!leader || !target) return false;
  return (leader->CachedTransform()->position() - target->CachedTransform()->position()).sqrMagnitude() <
         _sqrCollisionRadius;
}

// Filters out colliders without a pawn, pawns whose id is still 0 and those the row's requirement
// rejects. A non-null result also proves that _table is set, which OnAreaEnter and OnAreaExit rely
// on when they read the action type.
CharacterPawn* TriggerGadgetPawn::QualifyingPawn(engine::Collider* other) const {
  if (!other || !_table) return nullptr;
  auto* pawn = other->gameObject()->GetComponent<CharacterPawn>();
  if (!pawn || pawn->PawnId() == 0) return nullptr;
  return _table->CheckRequire(RequirePawnView(*pawn)) ? pawn : nullptr;
}

// Sends the gadget's interaction for the current target, or for pawn id 0 if there is none.
// Without a data manager nothing is sent and onResult is not called.
void TriggerGadgetPawn::SendInteraction(std::function<void(int32_t)> onResult) {
  DataManager* dm = DataManager::inst();
  CharacterPawn* target = _targetPawn.Get();
  if (!dm) return;
  DataManager::OnItemResult relay;
  if (onResult) relay = [onResult = std::move(onResult)](eNetResultType r) { onResult(static_cast<int32_t>(r)); };
  dm->SendPkt_GadgetImmediateInteraction(_spawnIdx, target ? target->PawnId() : 0, std::move(relay));
}

void TriggerGadgetPawn::StartPatrolPolling() {
  StopPatrolSubscriber();
  engine::Ref<TriggerGadgetPawn> self(this);
  _patrolSubscriber = rx::AddTo(rx::Interval(kPollSeconds).Subscribe([self](const int64_t&) {
                                  TriggerGadgetPawn* p = self.Get();
                                  // Ticks out of range send nothing; in range a request goes out
                                  // on each tick until one succeeds or the poll is stopped.
                                  if (!p || !p->CheckDistanceMe()) return;
                                  p->SendInteraction([self](int32_t result) {
                                    TriggerGadgetPawn* q = self.Get();
                                    if (!q || result != kSuccess) return;
                                    q->StopSubscriber();
                                    q->HideModel();
                                  });
                                }),
                                gameObject());
}

// The stop also ends the mate poll this may be called from. A pawn that is not a MatePawn skips
// the flag, but the gadget is still finished.
void TriggerGadgetPawn::MakeMateInteractive(CharacterPawn* mate) {
  if (auto* m = dynamic_cast<MatePawn*>(mate)) m->SetIsInteraction(true);
  StopSubscriber();
  HideModel();
}

// An action index of 1 or more names the mate by table index; below 1 the pawn that has just
// entered is used. Index 205 looks for mate 205 in the zone, index 0 takes _targetPawn.
void TriggerGadgetPawn::FindMate() {
  const int64_t index = _table ? _table->ACTION_INDEX : 0;
  CharacterPawn* mate = index < 1 ? _targetPawn.Get() : nullptr;
  if (index >= 1) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    mate = zone ? zone->MatePawnFromTableIndex(index) : nullptr;
  }
  if (mate) {
    MakeMateInteractive(mate);
    return;
  }
  // The named mate is not in the zone yet, so it is looked for until it appears. The test keeps a
  // second entry from starting another poll.
  if (_findMatePawnSubscriber) return;
  engine::Ref<TriggerGadgetPawn> self(this);
  _findMatePawnSubscriber = rx::AddTo(rx::Interval(kPollSeconds).Subscribe([self, index](const int64_t&) {
                                        TriggerGadgetPawn* p = self.Get();
                                        IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
                                        if (!p || !zone) return;
                                        if (CharacterPawn* m = zone->MatePawnFromTableIndex(index))
                                          p->MakeMateInteractive(m);
                                      }),
                                      gameObject());
}

void TriggerGadgetPawn::OnAreaEnter(engine::Collider* other) {
  CharacterPawn* pawn = QualifyingPawn(other);
  if (!pawn) return;
  // Stored before the report and the action, because SendInteraction and CheckDistanceMe both read
  // it.
  _targetPawn = pawn;
  if (EventManager* bus = EventManager::inst())
    bus->OnTSEventGadgetCollisionEvent(GetTableIndex(), eTSEventGadgetConditionType::ENTER,
                                       engine::Ref<CharacterPawn>(pawn));
  engine::Ref<TriggerGadgetPawn> self(this);
  auto hideOn = [self](std::initializer_list<int32_t> results) {
    // Copied into a vector because the answer comes later, when the array behind the initializer
    // list may be gone.
    std::vector<int32_t> ok(results);
    return [self, ok](int32_t result) {
      TriggerGadgetPawn* p = self.Get();
      if (!p) return;
      for (int32_t r : ok) {
        if (r == result) {
          // The quest poll has to end together with the hide, or its next tick would show the
          // model again.
          p->StopSubscriber();
          p->HideModel();
          return;
        }
      }
    };
  };
  switch (_table->ACTION_TYPE) {
    case eGadgetActionType::NONE: return;
    case eGadgetActionType::TUTORIAL:
      if (DataManager* dm = DataManager::inst())
        dm->OpenTutorial(static_cast<eTutorialStateType>(static_cast<int32_t>(_table->ACTION_INDEX)));
      StopSubscriber();
      HideModel();
      return;
    case eGadgetActionType::INSTANCE_SPAWN_STEP:
      HideModel();
      // A step that has already started counts as done, like success. On any other result the
      // polls keep running, so a quest gadget hidden above can be shown again.
      SendInteraction(hideOn({kSuccess, kSpawnStepStarted}));
      return;
    case eGadgetActionType::PATROL_PAUSE:
    case eGadgetActionType::AI_ALL_PAUSE:
      // Pausing is set off by monsters and mates only; for other pawns the collision is reported
      // and nothing more happens.
      if (!IsMonsterOrMate(pawn)) return;
      HideModel();
      SendInteraction(hideOn({kSuccess}));
      return;
    case eGadgetActionType::PATROL_RESUME:
    case eGadgetActionType::AI_ALL_RESUME:
      if (!IsMonsterOrMate(pawn)) return;
      // In range, one request is sent at once and polling starts only if it fails. Out of range,
      // polling starts now unless it is already running.
      if (CheckDistanceMe()) {
        StopSubscriber();
        HideModel();
        SendInteraction([self](int32_t result) {
          if (TriggerGadgetPawn* p = self.Get(); p && result != kSuccess) p->StartPatrolPolling();
        });
      } else if (!_patrolSubscriber) {
        StartPatrolPolling();
      }
      return;
    case eGadgetActionType::MATE_INDEX:
      MyDebug::Log([&] { return "TriggerGadgetPawn : MATE_INDEX " + std::to_string(_table->ACTION_INDEX); });
      FindMate();
      return;
    default:
      // No result handler: the gadget stays as it is whatever the answer.
      SendInteraction({});
      return;
  }
}

void TriggerGadgetPawn::OnAreaExit(engine::Collider* other) {
  CharacterPawn* pawn = QualifyingPawn(other);
  if (!pawn) return;
  // Read before the target is overwritten; the comparison below would otherwise always hold.
  CharacterPawn* previous = _targetPawn.Get();
  _targetPawn = pawn;
  if (EventManager* bus = EventManager::inst())
    bus->OnTSEventGadgetCollisionEvent(GetTableIndex(), eTSEventGadgetConditionType::EXIT,
                                       engine::Ref<CharacterPawn>(pawn));
  const eGadgetActionType action = _table->ACTION_TYPE;
  // Only the resume actions start the patrol poll, and it ends when the pawn that was the target
  // walks out.
  if ((action == eGadgetActionType::PATROL_RESUME || action == eGadgetActionType::AI_ALL_RESUME) && previous == pawn)
    StopPatrolSubscriber();
}

}  // namespace VORN
