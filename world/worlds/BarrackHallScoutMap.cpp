/*
 * Runs a side map where a rented hero on offer is shown, talked to by one of the player's own
 * heroes, and then answers yes or no. Setup rents the hero and opens the hero screen once it
 * stands on its anchor; the friend popup's reply later starts StartPersuade, which brings in the
 * second hero, moves the cameras and chains the talk boxes up to the answer and the cut scene.
 * Waits are routines on the map, and pool answers come back through callbacks that compare a rent
 * number, so both must cope with the map having moved on. Cameras are switched by priority alone.
 * CloseMap stops the routines and gives both heroes back.
 */
#include "world/worlds/BarrackHallScoutMap.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseSceneManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/ClientStateServices.h"
#include "shell/Consts.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPersuasionTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {

namespace {

// Shared by every instance of the map. Each wait reads it when it begins, so a change does not
// alter a deadline that OpenHeroScreen or StartPersuade has already worked out.
float g_scoutWaitTimeoutSeconds = MAP_BarrackHall_02::kDefaultWaitTimeoutSeconds;

constexpr const char* kScoutHeroScreen = "UIPanel_SemiGachaHero";
constexpr const char* kScoutFriendPopup = "UIPopup_SemiGachaFriend";
constexpr const char* kScoutSkipScreen = "UIPanel_CutSceneSkip";
constexpr const char* kScoutTalkBox = "UIPanel_QuestTalkBox";
constexpr std::string_view kScoutHeadName = "Bip001 Head";
// The side maps stand 1000 below the field; the close view's height counts
// from there.
constexpr float kScoutHeadLift = 1000.0f;
constexpr float kPersuadeBringInSeconds = 1.0f;
constexpr float kPersuadeCameraSeconds = 2.0f;
constexpr float kAnswerZoomSeconds = 2.0f;
constexpr float kCutSceneDelaySeconds = 2.0f;

// Gives null when the child or its camera component is missing; the code that uses the cameras
// tests for that, so a scene without one of them loses only that view.
engine::VirtualCamera* ScoutMapCamera(engine::Transform* root, const char* name) {
  engine::Transform* tm = root->Find(name);
  return tm ? tm->GetComponent<engine::VirtualCamera>() : nullptr;
}

void ScoutMapPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->SetPriority(priority);
}

// Depth-first search that tests the root itself before its children, so the first match in child
// order wins when a name occurs twice.
engine::Transform* ScoutNamedBelow(engine::Transform* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (engine::Transform* t = ScoutNamedBelow(root->GetChild(i), name)) return t;
  return nullptr;
}

// A rented hero shown on the map: the character layer, its model set up and
// no navigation of its own.
void ScoutStageHero(PlayerPawn& pawn) {
  pawn.SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  pawn.InitModel();
}

// A pawn without an agent gets one first, so that there is something to switch off. The anchors
// place the hero through its local position, which an active agent could override.
void ScoutStopAgent(PlayerPawn& pawn) {
  if (!pawn.Agent()) pawn.InitAgent();
  if (engine::NavMeshAgent* agent = pawn.Agent()) agent->SetEnabled(false);
}

// Starts the opening and returns without waiting for it. The routine belongs to the owner, so the
// map's StopAllRoutines also ends an opening still under way.
void ScoutOpen(engine::Behaviour& owner, const char* window, engine::AnyList args) {
  owner.StartRoutine(GameServices::Windows().OpenWindowAsync(window, std::move(args)));
}

}  // namespace

float MAP_BarrackHall_02::WaitTimeoutSeconds() { return g_scoutWaitTimeoutSeconds; }
void MAP_BarrackHall_02::SetWaitTimeoutSeconds(float seconds) { g_scoutWaitTimeoutSeconds = seconds; }

void MAP_BarrackHall_02::Awake() {
  SideMapBase::Awake();
  engine::Transform* root = transform();
  _characterCamera = ScoutMapCamera(root, "CharacterCamera");
  _fadeCamera = ScoutMapCamera(root, "FadeCamera");
  _persuadeCamera = ScoutMapCamera(root, "PersuadeCamera");
  _persuadeZoomIn = ScoutMapCamera(root, "PersuadeZoomIn");
  // An anchor missing from the scene falls back to the map's root, so heroes can still be parented
  // and placed, only at the root's position.
  const auto anchor = [root](const char* name) {
    engine::Transform* tm = ScoutNamedBelow(root, name);
    return tm ? tm : root;
  };
  _myLeaderPos = anchor(kMyLeaderPos);
  _gachaCharacterPos = anchor(kGachaCharacterPos);
  _persuadePosition = anchor(kPersuadePosition);
  // The callbacks hold a Ref instead of the bare pointer and test it on each call, because an
  // event may arrive when the map is already gone.
  engine::Ref<MAP_BarrackHall_02> self(this);
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::COMMON_CAMERA_INIT)
                         .Subscribe([self](const EventManager::Record&) {
                           if (MAP_BarrackHall_02* map = self.Get()) map->QuitGachaCamera();
                         }));
}

engine::Routine MAP_BarrackHall_02::Start() {
  engine::Ref<MAP_BarrackHall_02> self(this);
  // The height is applied in the late update, after the frame's ordinary updates, so that it
  // follows the head where the hero's movement has left it.
  _subscriptions.Add(UpdateManager::LateUpdateAsObservable(this).Subscribe([self](rx::Unit) {
    if (MAP_BarrackHall_02* map = self.Get()) map->ApplyZoomCameraHeight();
  }));
  return {};
}

void MAP_BarrackHall_02::OnDestroy() {
  _subscriptions.Dispose();
  SideMapBase::OnDestroy();
}

void MAP_BarrackHall_02::Setup(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> shop,
                               std::function<void()> action) {
  _curCharIdx = characterIndex;
  _shop = shop;
  ++_setups;
  Arvelin::BaseSceneManager::SetActiveScene(gameObject()->scene());
  // Without a shop record the map is only shown: no hero is rented, no screen opens, the action is
  // dropped and post-processing stays as it was.
  if (!shop) {
    ShowAllMaps();
    ChangeCharacterCamera();
    return;
  }
  // Cleared so that SetGachaCharacter below does not turn the new hero away while an earlier rent
  // is pending. The earlier answer then carries an old rent number and goes back to the pool.
  _isCreatingChar = false;
  _showMotionAlready = false;
  if (WorldManager* manager = WorldManager::inst()) manager->LeaderMoveStop();
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) world->DisablePostProcessing();
  ShowAllMaps();
  // Must come before OpenHeroScreen starts: it empties _persuadedPawn, which that routine polls,
  // so a hero left from the last setup cannot pass for the new one.
  SetGachaCharacter(characterIndex);
  StartRoutine(OpenHeroScreen(std::move(shop), characterIndex, std::move(action)));
}

engine::Routine MAP_BarrackHall_02::OpenHeroScreen(std::shared_ptr<tbl::cShopBasicTable_Record> shop,
                                                   int64_t characterIndex, std::function<void()> action) {
  const float giveUpAt = engine::Time::time() + g_scoutWaitTimeoutSeconds;
  while (!_persuadedPawn && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
  if (!_persuadedPawn) {
    // Without the hero there is nothing to scout: the field comes back.
    MyDebug::LogErrorFormat("MAP_BarrackHall_02.Setup : the hero on offer {0} did not come", {characterIndex});
    // Passes true to bring the main world back with its post-processing, and false because the
    // hero screen was not opened by this routine.
    CloseMap(true, false);
    co_return;
  }
  // built before the await: GCC 12 cannot take a braced list in an awaited call
  engine::AnyList args{engine::Any(shop), engine::Any(characterIndex), engine::Any(std::move(action))};
  co_await GameServices::Windows().OpenWindowAsync(kScoutHeroScreen, std::move(args));
}

void MAP_BarrackHall_02::SetGachaCharacter(int64_t characterIndex) {
  // A second request during a rent is dropped, not queued; the hero already asked for is the one
  // that arrives.
  if (_isCreatingChar) return;
  _isCreatingChar = true;
  if (PlayerPawn* old = _persuadedPawn.Get()) ReturnPawn(old);
  _persuadedPawn = nullptr;
  // The number ties the answer to this request. If rent 1 times out, the counter moves to 2, and
  // when answer 1 turns up later it no longer matches and its pawn is returned.
  const uint64_t rent = ++_gachaRent;
  engine::Ref<MAP_BarrackHall_02> self(this);
  // A rent that never answers releases the map after the wait limit; its
  // late answer then goes back to the pool.
  StartRoutine([](engine::Ref<MAP_BarrackHall_02> map, uint64_t mine) -> engine::Routine {
    // The map and the number are parameters, not captures: the lambda object is gone by the time
    // the routine resumes, while parameters live on in the coroutine's frame.
    co_await engine::WaitForSeconds{g_scoutWaitTimeoutSeconds};
    if (map && map->_gachaRent == mine && map->_isCreatingChar) {
      MyDebug::LogError("MAP_BarrackHall_02.SetGachaCharacter : the rent did not answer");
      ++map->_gachaRent;
      map->_isCreatingChar = false;
    }
  }(self, rent));
  // Flag, number and timer are set before this call, so an answer given during the call itself
  // would already find them in place. The hero on offer wears costume 0, unlike the player's own
  // hero in SetCharacter.
  ZonePawnOps::Get().RentPlayerPawn(
      characterIndex, 0, _gachaCharacterPos.Get(), [self, rent, characterIndex](BasePawn* got) {
        MAP_BarrackHall_02* map = self.Get();
        if (!map || map->_gachaRent != rent) {
          if (got) ZonePawnOps::Get().ReturnPawn(got);
          return;
        }
        // Cleared ahead of the checks below, so a failed rent leaves the map free for another try.
        // _persuadedPawn then stays empty and OpenHeroScreen runs on to its limit.
        map->_isCreatingChar = false;
        auto* pawn = dynamic_cast<PlayerPawn*>(got);
        if (!pawn) {
          if (got) ZonePawnOps::Get().ReturnPawn(got);
          MyDebug::LogErrorFormat("!!! SetGachaCharacter : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                  {characterIndex, 0});
          return;
        }
        ScoutStageHero(*pawn);
        if (!pawn->Model()) {
          ZonePawnOps::Get().ReturnPawn(pawn);
          return;
        }
        pawn->SetLobbyAnimatorController();
        ScoutStopAgent(*pawn);
        // Stored before SetPersuadePosition, which reads the pawn from this field and does nothing
        // while it is empty.
        map->_persuadedPawn = pawn;
        map->ChangeCharacterCamera();
        map->SetPersuadePosition();
        engine::VirtualCamera* camera = map->_characterCamera.Get();
        pawn->SetLookAtIK(camera ? camera->transform() : nullptr);
      });
}

// Gives 0 when no hero is on offer.
int64_t MAP_BarrackHall_02::GetPersuadedPawnTableIndex() const {
  const PlayerPawn* pawn = _persuadedPawn.Get();
  return pawn ? pawn->TableIndex() : 0;
}

// Puts the hero back under the offer anchor, also after StartPersuade has moved it to the
// persuasion spot. The model has a transform of its own below the pawn, so it is zeroed
// separately; otherwise an offset there would remain.
void MAP_BarrackHall_02::SetPersuadePosition() {
  PlayerPawn* pawn = _persuadedPawn.Get();
  if (!pawn) return;
  engine::Transform* tm = pawn->transform();
  tm->SetParent(_gachaCharacterPos.Get(), true);
  tm->SetLocalPosition(engine::Vector3::zero());
  tm->SetLocalRotation(engine::Quaternion::identity());
  if (PawnModel* model = pawn->Model()) model->transform()->SetLocalPosition(engine::Vector3::zero());
}

// Rents a hero the player owns, in the costume it wears. The result comes later: _myPawn is filled
// on success and _myRentFailed is set on failure, and StartPersuade polls both.
void MAP_BarrackHall_02::SetCharacter(int64_t characterIndex) {
  if (PlayerPawn* old = _myPawn.Get()) ReturnPawn(old);
  _myPawn = nullptr;
  const uint64_t rent = ++_myRent;
  _myRentFailed = false;
  DataManager* dm = DataManager::inst();
  // Zero stands for the leader. With no leader data the index stays 0 and goes through the same
  // ownership lookup as any other.
  if (characterIndex == 0 && dm) {
    const std::shared_ptr<cCharacterData> leader = dm->LeaderCharData();
    characterIndex = leader ? leader->TableIndex() : 0;
  }
  std::shared_ptr<cCharacterData> hero;
  if (dm) dm->HaveCharacterDatas().TryGetValue(dm->FindUserCharacterUid(characterIndex), hero);
  if (!hero) {
    MyDebug::LogErrorFormat("SetMyLeaderCharacter : Not find haveCharacterDatas : tableIndex = {0}", {characterIndex});
    // Set at once, so that StartPersuade stops waiting in the same frame instead of sitting out
    // the whole time limit.
    _myRentFailed = true;
    return;
  }
  const int64_t costumeIndex = hero->ClothesCostumeIndex();
  engine::Ref<MAP_BarrackHall_02> self(this);
  ZonePawnOps::Get().RentPlayerPawn(
      characterIndex, costumeIndex, _myLeaderPos.Get(), [self, rent, characterIndex, costumeIndex](BasePawn* got) {
        MAP_BarrackHall_02* map = self.Get();
        // An outdated answer leaves _myRentFailed alone, since the flag speaks for the newest rent
        // only.
        if (!map || map->_myRent != rent) {
          if (got) ZonePawnOps::Get().ReturnPawn(got);
          return;
        }
        auto* pawn = dynamic_cast<PlayerPawn*>(got);
        if (!pawn) {
          if (got) ZonePawnOps::Get().ReturnPawn(got);
          map->_myRentFailed = true;
          MyDebug::LogErrorFormat("!!! SetMyLeaderCharacter : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                  {characterIndex, costumeIndex});
          return;
        }
        ScoutStageHero(*pawn);
        pawn->SetStanceAnimatorController(true, true);
        ScoutStopAgent(*pawn);
        map->_myPawn = pawn;
        pawn->transform()->SetLocalPosition(engine::Vector3::zero());
        pawn->transform()->SetLocalRotation(engine::Quaternion::identity());
      });
}

// Only hands the pawn over; the fields still refer to it, so the caller has to clear its own
// reference.
void MAP_BarrackHall_02::ReturnPawn(PlayerPawn* pawn) {
  if (pawn) ZonePawnOps::Get().ReturnPawn(pawn);
}

void MAP_BarrackHall_02::ReturnPawns() {
  // Both numbers move on so that rents still under way are refused when they answer; without this
  // a hero could appear on a map that has been closed.
  ++_gachaRent;
  ++_myRent;
  _isCreatingChar = false;
  ReturnPawn(_myPawn.Get());
  ReturnPawn(_persuadedPawn.Get());
  _myPawn = nullptr;
  _persuadedPawn = nullptr;
}

void MAP_BarrackHall_02::InitCharacterSetting() {
  ChangeCharacterCamera();
  SetPersuadePosition();
}

void MAP_BarrackHall_02::SetupRelationData(eNetPriceFixBuyType buyType,
                                           std::shared_ptr<tbl::cShopBasicTable_Record> shop, int64_t characterIndex,
                                           int32_t step, std::function<void(bool)> action) {
  // Ends a persuasion still running from an earlier popup. The choice is reset too, so unless the
  // popup reports a relation the lookup uses the general row with relation 0.
  StopPersuade();
  _selectMyCharacterIndex = 0;
  // A copy is kept for EndPersuade, while the popup receives the original further down.
  _relationAction = action;
  engine::Ref<MAP_BarrackHall_02> self(this);
  std::function<void(bool, int64_t)> start = [self](bool isSuccess, int64_t relation) {
    if (MAP_BarrackHall_02* map = self.Get()) {
      // Stopped again here because the popup may call this after another persuasion has begun, and
      // the handle about to be overwritten is the only way to stop that one.
      map->StopPersuade();
      map->_corPersuade = map->StartRoutine(map->StartPersuade(isSuccess, relation));
    }
  };
  std::function<void(int64_t)> choose = [self](int64_t relation) {
    if (MAP_BarrackHall_02* map = self.Get()) map->_selectMyCharacterIndex = relation;
  };
  ScoutOpen(*this, kScoutFriendPopup,
            engine::AnyList{engine::Any(buyType), engine::Any(std::move(shop)), engine::Any(characterIndex),
                            engine::Any(step), engine::Any(std::move(start)), engine::Any(std::move(choose)),
                            engine::Any(std::move(action))});
}

void MAP_BarrackHall_02::StopPersuade() {
  if (_corPersuade) StopRoutine(_corPersuade);
  _corPersuade = {};
}

// Runs the persuasion in stages: own hero, hero on offer, tables, talk box. A stage that lacks its
// data calls EndPersuade and leaves. The outcome is already decided by isSuccess; the routine only
// plays it out.
engine::Routine MAP_BarrackHall_02::StartPersuade(bool isSuccess, int64_t relationCharacterIndex) {
  if (DataManager* dm = DataManager::inst()) dm->IsScouting = true;
  _showMotionAlready = false;
  co_await engine::NextFrame{};
  ChangeFadeCamera();
  SetCharacter(relationCharacterIndex);
  // Ends on the first of three things: the hero is there, the rent has failed, or the limit is
  // reached. EndPersuade covers the last two alike.
  const float giveUpAt = engine::Time::time() + g_scoutWaitTimeoutSeconds;
  while (!_myPawn && !_myRentFailed && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
  if (!_myPawn) {
    EndPersuade(runtime::Format("the relation hero {0} did not come", {relationCharacterIndex}));
    co_return;
  }
  co_await engine::WaitForSeconds{kPersuadeBringInSeconds};
  // Read only now, after the waits, because the hero may have been returned or replaced while the
  // routine slept.
  PlayerPawn* offer = _persuadedPawn.Get();
  if (!offer) {
    EndPersuade("no hero on offer");
    co_return;
  }
  engine::Transform* tm = offer->transform();
  tm->SetParent(_persuadePosition.Get(), true);
  // The hero was looking at the character camera, which is not the active view from here on.
  // EndPersuade sets the look target again.
  offer->SetActiveLookAtIK(false);
  tm->SetLocalPosition(engine::Vector3::zero());
  tm->SetLocalRotation(engine::Quaternion::identity());
  UpdateZoomCameraHeight();
  ScoutOpen(*this, kScoutSkipScreen, engine::AnyList{engine::Any(eCutSceneType::HIDE)});
  ChangePersuadeCamera();
  co_await engine::WaitForSeconds{kPersuadeCameraSeconds};

  const int64_t offered = GetPersuadedPawnTableIndex();
  std::shared_ptr<tbl::cShopBasicTable_Record> shop;
  // Keeps the first row whose item is the hero on offer; the test on shop makes later matches pass
  // by.
  detail::ForEachRow(TableManager::shopBasicTable(), [&shop, offered](const auto& r) {
    if (!shop && r && r->ITEM_INDEX == offered) shop = r;
  });
  if (!shop) {
    EndPersuade(runtime::Format("no shop record offers {0}", {offered}));
    co_return;
  }
  // The row for the chosen relation comes first, then the general one. For product 500 and
  // relation 12 the keys are (500, 12) and then (500, 0). The relation is the one stored in
  // _selectMyCharacterIndex, not this routine's argument.
  auto persuasion = detail::Row(TableManager::persuasionTable(),
                                tbl::cPersuasionTable_Key(shop->PRODUCT_INDEX, _selectMyCharacterIndex));
  if (!persuasion)
    persuasion = detail::Row(TableManager::persuasionTable(), tbl::cPersuasionTable_Key(shop->PRODUCT_INDEX, 0));
  if (!persuasion) {
    EndPersuade(runtime::Format("Not find persuasionTable : productIndex = {0}, relation = {1}",
                                {shop->PRODUCT_INDEX, _selectMyCharacterIndex}));
    co_return;
  }
  const auto talks = TableManager::questPlayTalkTable();
  auto suggestion = detail::Row(talks, tbl::cQuestPlayTalkTable_Key(persuasion->PERSUASION_SUGGESTION_01, 1));
  if (!suggestion) {
    EndPersuade(runtime::Format("Not find questPlayTalkTable : {0}, 1", {persuasion->PERSUASION_SUGGESTION_01}));
    co_return;
  }
  // A missing outcome talk does not end the persuasion, unlike a missing suggestion: followUp
  // merely stays empty and the talk box gets no second part.
  auto outcome = detail::Row(
      talks, tbl::cQuestPlayTalkTable_Key(isSuccess ? persuasion->PERSUATION_SUCCESS_01 : persuasion->PERSUATION_FAIL_01, 1));
  engine::Ref<MAP_BarrackHall_02> self(this);
  // Jumps straight to the answer and the cut scene. Both talk boxes receive it, so the player can
  // skip from either one.
  std::function<void()> skip = [self, isSuccess] {
    if (MAP_BarrackHall_02* map = self.Get()) {
      map->CharacterResultMotion(isSuccess);
      map->StartRoutine(map->ShowCharCutScene(isSuccess));
    }
  };
  std::function<void()> followUp;
  if (outcome) {
    // Copies skip, so this has to stand before the call below that moves skip away; afterwards the
    // copy would be empty.
    followUp = [self, isSuccess, outcome, skip] {
      if (MAP_BarrackHall_02* map = self.Get()) map->OnSuggestionEnd(isSuccess, outcome, skip);
    };
  }
  ScoutOpen(*this, kScoutTalkBox,
            engine::AnyList{engine::Any(eTalkType::PERSUADE), engine::Any(suggestion), engine::Any(_myPawn.Get()),
                            engine::Any(std::move(followUp)), engine::Any(std::move(skip))});
  GameServices::Windows().CloseWindow(kScoutSkipScreen);
}

void MAP_BarrackHall_02::OnSuggestionEnd(bool isSuccess, std::shared_ptr<tbl::cQuestPlayTalkTable_Record> outcome,
                                         std::function<void()> skip) {
  engine::Ref<MAP_BarrackHall_02> self(this);
  // Runs when the outcome talk ends by itself. The answer motion is not needed here, as
  // PersuadeCharResultMotion is started alongside the talk.
  std::function<void()> cutScene = [self, isSuccess] {
    if (MAP_BarrackHall_02* map = self.Get()) map->StartRoutine(map->ShowCharCutScene(isSuccess));
  };
  ScoutOpen(*this, kScoutTalkBox,
            engine::AnyList{engine::Any(eTalkType::PERSUADE), engine::Any(std::move(outcome)),
                            engine::Any(_myPawn.Get()), engine::Any(std::move(cutScene)), engine::Any(std::move(skip))});
  StartRoutine(PersuadeCharResultMotion(isSuccess));
}

engine::Routine MAP_BarrackHall_02::PersuadeCharResultMotion(bool isSuccess) {
  // The player's hero is only hidden for the close view. It remains rented until ReturnPawns,
  // EndPersuade or the next SetCharacter gives it back.
  if (PlayerPawn* mine = _myPawn.Get()) mine->gameObject()->SetActive(false);
  ChangeZoomInCamera();
  co_await engine::WaitForSeconds{kAnswerZoomSeconds};
  CharacterResultMotion(isSuccess);
}

void MAP_BarrackHall_02::CharacterResultMotion(bool isSuccess) {
  // Two paths lead here. If the player skips one second into the two-second zoom, the answer plays
  // at once, and the call from PersuadeCharResultMotion a second later finds the flag set and
  // returns. Setup and StartPersuade clear the flag.
  if (_showMotionAlready) return;
  _showMotionAlready = true;
  if (PlayerPawn* offer = _persuadedPawn.Get())
    offer->PlayAnimation(isSuccess ? eCharacterAnimation::YES : eCharacterAnimation::NO, 0, 0, true);
}

engine::Routine MAP_BarrackHall_02::ShowCharCutScene(bool isSuccess) {
  co_await engine::NextFrame{};
  IGameWindows& windows = GameServices::Windows();
  // A refusal has no cut scene: the windows close and the hero goes back to its offer anchor in
  // the character view.
  if (!isSuccess) {
    windows.CloseWindow(kScoutSkipScreen);
    windows.CloseWindow(kScoutTalkBox);
    ChangeCharacterCamera();
    SetPersuadePosition();
    co_return;
  }
  CutsceneManager::Services().HideCanvas();
  co_await engine::WaitForSeconds{kCutSceneDelaySeconds};
  // Neither callback captures the map, so both work even if it has been closed or destroyed before
  // the cut scene calls them. The second one undoes the scouting flag and the hidden canvas.
  CutsceneManager::ShowCharacterGachaCutSceneNew(
      eScoutType::SCOUT, GetPersuadedPawnTableIndex(), [] { GameServices::Windows().CloseWindow(kScoutTalkBox); },
      [] {
        if (DataManager* dm = DataManager::inst()) dm->IsScouting = false;
        ClientStateServices& state = ClientStateServices::Get();
        state.SetIsCutSceneStart(false);
        state.SetIsCutSceneLoad(false);
        CutsceneManager::Services().ShowCanvas();
      });
}

// Does not stop the persuasion routine, since it is called from inside it; each caller leaves with
// co_return right after.
void MAP_BarrackHall_02::EndPersuade(const std::string& why) {
  MyDebug::LogErrorFormat("MAP_BarrackHall_02.StartPersuade : {0}", {why});
  IGameWindows& windows = GameServices::Windows();
  windows.CloseWindow(kScoutSkipScreen);
  windows.CloseWindow(kScoutTalkBox);
  if (DataManager* dm = DataManager::inst()) dm->IsScouting = false;
  // After a timeout the rent may still be pending. With number 3 outstanding the counter becomes
  // 4, so the late hero goes to the pool instead of appearing in the restored view.
  ++_myRent;
  ReturnPawn(_myPawn.Get());
  _myPawn = nullptr;
  ChangeCharacterCamera();
  if (PlayerPawn* offer = _persuadedPawn.Get()) {
    SetPersuadePosition();
    engine::VirtualCamera* camera = _characterCamera.Get();
    offer->SetLookAtIK(camera ? camera->transform() : nullptr);
  }
  // Called last, when view and windows are restored, because it makes the hero screen usable
  // again.
  if (_relationAction) _relationAction(true);
}

// Routines are stopped before the pawns go back, so no sleeping persuasion can wake and use a
// returned hero. The post-processing that Setup disabled and the active scene are restored only
// when the main world takes over again.
void MAP_BarrackHall_02::CloseMap(bool activeMainWorld, bool closeUI) {
  StopPersuade();
  StopAllRoutines();
  ReturnPawns();
  HideAllMaps();
  SideMapBase::CloseMap(activeMainWorld, closeUI);
  QuitGachaCamera();
  if (activeMainWorld) {
    if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) {
      world->EnablePostProcessing();
      Arvelin::BaseSceneManager::SetActiveScene(world->gameObject()->scene());
    }
  }
  if (closeUI) GameServices::Windows().CloseWindow(kScoutHeroScreen);
}

// Derives the close view's height from the hero's head, or from the model's own position if no
// head is found. A head at world y -998.6 gives h = 1.4; with a standard offset of 2.8 the ratio
// is 0.5, so a camera offset of 0.2 would lower the result to 1.3. With the default offset of 0
// the height is h itself. Without a model the last value stays.
void MAP_BarrackHall_02::UpdateZoomCameraHeight() {
  PlayerPawn* offer = _persuadedPawn.Get();
  PawnModel* model = offer ? offer->Model() : nullptr;
  if (!model) return;
  engine::Transform* head = ScoutNamedBelow(model->transform(), kScoutHeadName);
  const float h = (head ? head : model->transform())->position().y + kScoutHeadLift;
  // The offset is scaled by h, so a small hero shifts the camera less than a tall one.
  // _zoomCameraStandardOffset is a divisor and must not be 0.
  _zoomCameraHeight = h - _cameraPosYOffset * (h / _zoomCameraStandardOffset);
}

void MAP_BarrackHall_02::ApplyZoomCameraHeight() {
  PlayerPawn* offer = _persuadedPawn.Get();
  if (!offer || !offer->Model()) return;
  UpdateZoomCameraHeight();
  if (engine::VirtualCamera* zoom = _persuadeZoomIn.Get()) {
    engine::Transform* tm = zoom->transform();
    const engine::Vector3 at = tm->localPosition();
    // Only y is replaced; x and z keep the framing set in the scene.
    tm->SetLocalPosition({at.x, _zoomCameraHeight, at.z});
  }
}

// The four views are set together, so that raising one cannot leave another at the same priority.
void MAP_BarrackHall_02::SetCameras(int character, int fade, int persuade, int zoomIn) {
  ScoutMapPriority(_characterCamera, character);
  ScoutMapPriority(_fadeCamera, fade);
  ScoutMapPriority(_persuadeCamera, persuade);
  ScoutMapPriority(_persuadeZoomIn, zoomIn);
}

void MAP_BarrackHall_02::ChangeCharacterCamera() { SetCameras(kCameraPriority, 0, 0, 0); }
void MAP_BarrackHall_02::ChangeFadeCamera() { SetCameras(0, kCameraPriority, 0, 0); }
void MAP_BarrackHall_02::ChangePersuadeCamera() { SetCameras(0, 0, kCameraPriority, 0); }
void MAP_BarrackHall_02::ChangeZoomInCamera() {
  if (engine::VirtualCamera* zoom = _persuadeZoomIn.Get()) {
    engine::Transform* tm = zoom->transform();
    const engine::Vector3 at = tm->localPosition();
    // The height is written before the priority goes up, so the view does not start from an old
    // height and jump at the next late update.
    tm->SetLocalPosition({at.x, _zoomCameraHeight, at.z});
  }
  SetCameras(0, 0, 0, kCameraPriority);
}
void MAP_BarrackHall_02::QuitGachaCamera() { SetCameras(0, 0, 0, 0); }

}  // namespace VORN
