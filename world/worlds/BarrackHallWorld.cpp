/*
 * Runs the scene side of picking a start team and then showing that team in the barrack hall.
 * Awake finds the cameras, anchors and arrows by path and Start subscribes to the events; from
 * then on events drive zooming onto a start hero, registering or cancelling it in a slot, and
 * finishing. Finishing walks the registered heroes to the slot anchors and moves them from
 * _startCharacterList to _barrackCharacters. _registedPawn ties the steps together: it decides who
 * walks and which heroes keep their pose when the zoom leaves them. Pawns taken out of use are
 * parked in _PawnFoctory by table index until DestroyBarrackCharacters clears them.
 */
#include "world/worlds/BarrackHallWorld.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StepRoutine.h"
#include "engine/camera/VirtualCamera.h"
#include "net/tcp/NetworkManager.h"
#include "shell/GameMode.h"
#include "shell/StartGameMode.h"
#include "state/DataManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "pawns/fx/FxEntry.h"
#include "engine/math/Random.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/input/BarrackInputManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"

namespace VORN {

namespace {

// One table row. The presentation values stand in the order offset x, offset z, delay, so Retiff
// shifts by x -0.143 and z 0.294 and waits 0.25 seconds. The code views string literals, so it
// never dangles.
struct sHallHeroRow {
  std::string_view code;
  sBarrackHeroPresentation presentation;
};

// Nolette, Roizia and Ganazu turn about their own place; Tikanile's and
// the others' delays follow the length of their select motions.
constexpr sHallHeroRow kHallHeroRows[] = {
    {"Doduv", {0.0f, -0.1f, 0.0f}},       {"Canabel", {0.05f, 0.631f, 0.0f}},
    {"Retiff", {-0.143f, 0.294f, 0.25f}}, {"Nix", {-0.023f, -0.569f, 0.4f}},
    {"Echella", {-0.072f, 0.038f, 0.3f}}, {"Rakib", {0.081f, 0.305f, 0.5f}},
    {"Tikanile", {-0.018f, 0.329f, 0.8f}}, {"Nolette", {0.0f, 0.0f, 0.0f}},
    {"Roizia", {0.0f, 0.0f, 0.6f}},       {"Ganazu", {0.0f, 0.0f, 1.5f}},
};

// Copies the code out of the row, so the caller keeps nothing that points into the table. An index
// without a row gives an empty string.
std::string HallCharacterCode(int64_t characterIndex) {
  const auto row = detail::Row(TableManager::characterBasicTable(), characterIndex);
  return row ? std::string(row->CHARACTER_CODE.view()) : std::string();
}

}  // namespace

// Exact, case-sensitive match by linear scan over the ten rows.
sBarrackHeroPresentation BarrackHeroPresentation(std::string_view characterCode) {
  for (const sHallHeroRow& row : kHallHeroRows)
    if (row.code == characterCode) return row.presentation;
  // The default delay is -1, not 0. PlaySelectSound skips its wait for -1, while a row with 0,
  // such as Doduv, still goes through a zero-second wait.
  return {};
}

// Registers the camera under the kBarrackMain name here because Start looks it up again through
// CameraManager. When the path or the component is missing, nothing is registered.
void EntranceWorld::Awake() {
  BaseWorld::Awake();
  engine::Transform* tm = transform()->Find(kCameraPath);
  if (auto* camera = tm ? tm->GetComponent<WorldCamera>() : nullptr) {
    CameraManager::SetCamera(CameraManager::kBarrackMain, camera);
  }
}

// A plain function rather than a coroutine: the body has run in full by the time the empty Routine
// is returned.
engine::Routine EntranceWorld::Start() {
  if (UICamera* ui = CameraManager::camUIMain()) {
    // The UI camera must be an overlay before it goes on the stack, since URP stacks overlay
    // cameras on a base camera.
    ui->SetURPRenderType(engine::CameraRenderType::Overlay);
    if (WorldCamera* barrack = CameraManager::camBarrackMain(); barrack && ui->Camera()) {
      barrack->SetURPCameraStack(ui->Camera());
    }
  }
  return {};
}

void EntranceWorld::OnDestroy() {
  CameraManager::RemoveCamera(CameraManager::kBarrackMain);
  BaseWorld::OnDestroy();
}

// Resolves the scene objects by path. A missing single camera leaves an empty ref, which
// HallPriority and ChangeBarrackCamera check for. Both growing lists are cleared first, so binding
// again does not append duplicates.
void WORLD_BarrackHall_01::BindScene() {
  engine::Transform* root = transform();
  auto camera = [root](const std::string& path) -> engine::VirtualCamera* {
    engine::Transform* tm = root->Find(path);
    return tm ? tm->GetComponent<engine::VirtualCamera>() : nullptr;
  };
  _barrackStartCamera = camera(kStartCameraPath);
  _barrackMainCamera = camera(kMainCameraPath);
  _barrackMakeCamera = camera(kMakeCameraPath);
  _characterCameraList.clear();
  // One per start hero, numbered from 0 without gaps.
  for (size_t i = 0;; ++i) {
    engine::VirtualCamera* zoom = camera(kZoomCameraPrefix + std::to_string(i));
    if (!zoom) break;
    _characterCameraList.emplace_back(zoom);
  }
  _tmStartBarrackCharacterPositions.clear();
  // The first missing number ends the list: with anchors 0, 1 and 3 in the scene, only 0 and 1 are
  // taken.
  for (size_t i = 0;; ++i) {
    engine::Transform* anchor = root->Find(kStartAnchorPrefix + std::to_string(i));
    if (!anchor) break;
    _tmStartBarrackCharacterPositions.emplace_back(anchor);
  }
  // Unlike the lists above, these arrays have a fixed size. A missing anchor leaves an empty entry
  // in place, so the array index still equals the slot number.
  for (size_t i = 0; i < _tmBarrackCharacterPositions.size(); ++i)
    _tmBarrackCharacterPositions[i] = root->Find(kSlotAnchorPrefix + std::to_string(i));
  for (size_t i = 0; i < _fxCharacterSelectArrows.size(); ++i) {
    engine::Transform* tm = root->Find(kSelectArrowPrefix + std::to_string(i));
    _fxCharacterSelectArrows[i] = tm ? tm->gameObject() : nullptr;
  }
}

void WORLD_BarrackHall_01::Awake() {
  EntranceWorld::Awake();
  BindScene();
  _rotateSpeed = 20.0f;
  _barrackCameraState = eCameraState::ZOOMOUT;
  // Creates the three keys up front with 0 for empty. Later code overwrites the values and does
  // not erase the keys.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) _registedPawn[slot] = 0;
  _controls = std::make_unique<BarrackInputManager>();
  _fxFactory = gameObject()->GetComponent<FxFactory>();
  if (!_fxFactory) _fxFactory = gameObject()->AddComponent<FxFactory>();
  SetupBarrackLight();
}

// The base Start does its work during the call, so dropping the Routine it returns loses nothing.
engine::Routine WORLD_BarrackHall_01::Start() {
  (void)EntranceWorld::Start();
  // Builds the handler for both the register and the cancel event. The inner lambda copies the
  // flag and the world pointer, so it does not depend on this local after Start returns.
  auto character = [this](bool registering) {
    return [this, registering](const std::shared_ptr<cBarrackCharacter>& e) {
      if (!e || !e->data) return;
      if (registering) {
        RegisterStartCharacter(e->_slot, e->data->TableIndex());
      } else {
        CancelStartCharacter(e->_slot, e->data->TableIndex());
      }
    };
  };
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_UI_BACK)
                         .Subscribe([this](const EventManager::Record&) { OnStartUiBack(); }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_FINISH)
                         .Subscribe([this](const EventManager::Record&) { OnStartFinish(); }));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCameraZoomIn>(eEventType::BARRACK_CAMERA_ZOOMIN)
                         .Subscribe([this](const std::shared_ptr<cBarrackCameraZoomIn>& e) {
                           if (e) OnZoomIn(e->_zoomNumber);
                         }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CAMERA_ZOOMOUT)
                         .Subscribe([this](const EventManager::Record&) { OnZoomOut(); }));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackChangeCamera>(eEventType::BARRACK_CAMERA_CHANGE)
                         .Subscribe([this](const std::shared_ptr<cBarrackChangeCamera>& e) {
                           if (e) ChangeBarrackCamera(e->_cameraName);
                         }));
  _subscriptions.Add(
      EventManager::OnEventAsObservable<cBarrackCameraTouchActive>(eEventType::BARRACK_CAMERA_TOUCH)
          .Subscribe([this](const std::shared_ptr<cBarrackCameraTouchActive>& e) {
            if (!e || !_controls) return;
            if (e->_active) {
              _controls->BarrackCameraRotation().Enable();
            } else {
              _controls->BarrackCameraRotation().Disable();
            }
          }));
  _subscriptions.Add(
      EventManager::OnEventAsObservable<cBarrackCharacterTouchActive>(eEventType::BARRACK_CHARACTER_TOUCH)
          .Subscribe([this](const std::shared_ptr<cBarrackCharacterTouchActive>& e) {
            if (!e || !_controls) return;
            // Stored whether the event switches touch on or off.
            _optionalTouchActive = e->_optionalTouchActive;
            if (e->_active) {
              _controls->BarrackCharacterRotation().Enable();
            } else {
              _controls->BarrackCharacterRotation().Disable();
            }
          }));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_REGISTER)
                         .Subscribe(character(true)));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_CANCEL)
                         .Subscribe(character(false)));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CHARACTER_DESTROY)
                         .Subscribe([this](const EventManager::Record&) { DestroyBarrackCharacters(); }));
  _subscriptions.Add(
      EventManager::OnEventAsObservable<cBarrackCharacterSlotClick>(eEventType::BARRACK_TEAMSETTING_TEAM_SLOT_CLICK)
          .Subscribe([this](const std::shared_ptr<cBarrackCharacterSlotClick>& e) {
            if (e) SetTeamSlotChar(e->slotIdx, e->data);
          }));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_TEAMSETTING_SELECT_CHAR)
                         .Subscribe([this](const std::shared_ptr<cBarrackCharacter>& e) {
                           // A missing event or hero is passed on as null instead of being
                           // ignored, because null is what hides the arrows in OnSelectChar.
                           OnSelectChar(e ? e->data : nullptr);
                         }));
  return {};
}

void WORLD_BarrackHall_01::OnDestroy() {
  // The handlers hold a raw pointer to this world, so they are dropped before the rest of the
  // teardown.
  _subscriptions.Dispose();
  EntranceWorld::OnDestroy();
}

namespace {
void HallPriority(engine::VirtualCamera* camera, int priority) {
  if (camera) camera->SetPriority(priority);
}
}  // namespace

// Changes the state and the three view priorities together. Of the three names, only BARRACK_START
// lowers the zoom cameras, so leaving a zoomed view has to pass through it, as OnZoomOut and
// OnStartFinish do.
void WORLD_BarrackHall_01::ChangeBarrackCamera(std::string_view cameraName) {
  int start = 0, make = 0, main = 0;
  if (cameraName == "BARRACK_START") {
    _barrackState = eBarrackState::START;
    _beforeSelectedPawn = nullptr;
    _curSelectedPawn = nullptr;
    for (const auto& zoom : _characterCameraList) HallPriority(zoom.Get(), 0);
    // Takes back any turn of the start camera; OnZoomOut resets _storedCamAngle to match.
    if (_barrackStartCamera) _barrackStartCamera->transform()->SetRotation(engine::Quaternion::identity());
    start = 1;
  } else if (cameraName == "BARRACK_MAKE") {
    _barrackState = eBarrackState::MAKE;
    make = 1;
  } else if (cameraName == "BARRACK_MAIN") {
    _barrackState = eBarrackState::MAIN;
    main = 1;
    ClearCharacterSelectArrows();
  } else {
    // Leaves before the priorities are written; falling through would set all three views to 0.
    return;
  }
  HallPriority(_barrackStartCamera.Get(), start);
  HallPriority(_barrackMakeCamera.Get(), make);
  HallPriority(_barrackMainCamera.Get(), main);
}

void WORLD_BarrackHall_01::ChangeCharacterZoomCamera(int32_t n) {
  // Checked before the sound, so a rejected index is silent and leaves the current view alone.
  if (n < 0 || static_cast<size_t>(n) >= _characterCameraList.size()) return;
  GameServices::Sound().PlaySE(_BARRACK_SELECT_SOUND);
  HallPriority(_barrackStartCamera.Get(), 0);
  for (size_t i = 0; i < _characterCameraList.size(); ++i)
    HallPriority(_characterCameraList[i].Get(), i == static_cast<size_t>(n) ? 1 : 0);
}

void WORLD_BarrackHall_01::ClearCharacterSelectArrows() {
  for (const auto& arrow : _fxCharacterSelectArrows)
    if (arrow) arrow->SetActive(false);
}

// Moves the selection to start hero n. A registered hero keeps its pose throughout: it is neither
// cancelled when left nor made to play SELECT again when entered.
void WORLD_BarrackHall_01::OnZoomIn(int32_t n) {
  // The click gives -1 for a tapped hero that is no start hero.
  if (n < 0 || static_cast<size_t>(n) >= _startCharacterList.size() || !_startCharacterList[n]) return;
  _barrackCameraState = eCameraState::ZOOMIN;
  // Zoomed, one finger turns the hero instead of the camera.
  if (_controls) {
    _controls->BarrackCameraRotation().Disable();
    _controls->BarrackCharacterRotation().Enable();
  }
  ChangeCharacterZoomCamera(n);
  if (PlayerPawn* before = _beforeSelectedPawn.Get()) {
    // The hero left behind goes back over its anchor and plays CANCEL only if it holds no slot.
    if (!IsRegistered(before->TableIndex())) {
      InitCharacterLocalPos(before);
      before->PlayAnimation(eCharacterAnimation::CANCEL);
    }
    _beforeSelectedPawn = nullptr;
  }
  _curSelectedPawn = _startCharacterList[n];
  if (!IsRegistered(_curSelectedPawn->TableIndex())) _curSelectedPawn->PlayAnimation(eCharacterAnimation::SELECT);
}

void WORLD_BarrackHall_01::OnZoomOut() {
  _storedCamAngle = 0.0f;
  _barrackCameraState = eCameraState::ZOOMOUT;
  if (_controls) {
    _controls->BarrackCameraRotation().Enable();
    _controls->BarrackCharacterRotation().Disable();
  }
  // Must come before the change to BARRACK_START, which clears _curSelectedPawn; afterwards there
  // would be no hero left to cancel.
  if (PlayerPawn* cur = _curSelectedPawn.Get(); cur && !IsRegistered(cur->TableIndex())) {
    InitCharacterLocalPos(cur);
    cur->PlayAnimation(eCharacterAnimation::CANCEL);
  }
  ChangeBarrackCamera("BARRACK_START");
}

// Back works in two levels. While zoomed it only asks the event bus for a zoom-out and stays in
// the hall; otherwise it disconnects from the game server, closes the team window and returns to
// the title step.
void WORLD_BarrackHall_01::OnStartUiBack() {
  if (_barrackCameraState == eCameraState::ZOOMIN) {
    if (EventManager* bus = EventManager::inst()) bus->OnBarrackCharacterZoomOut();
    return;
  }
  NetworkManager::inst().Disconnect(eNetServerType::GAME, false);
  GameServices::Windows().CloseWindow("UIPanel_BarrackStartTeam_New");
  if (StartGameMode* start = GameMode::startMode()) start->StartStepSequence(StartGameMode::eStep::Title);
}

// Without the contents table slots 0 and 2 count as locked. Any other number returns true, so
// callers keep the slot in range themselves.
bool WORLD_BarrackHall_01::IsUnLockSlot(int32_t slot) {
  const auto* table = TableManager::contentsOpenTable();
  if (slot == 0) return table && table->IsOpenContents(eContentsType::TEAM_SETTING) == 1;
  if (slot == 2) return table && table->IsOpenContents(eContentsType::OPEN_CHAR_SLOT_3) == 1;
  return true;
}

void WORLD_BarrackHall_01::HideForReuse(PlayerPawn* pawn) {
  pawn->gameObject()->SetActive(false);
  pawn->SetActiveLookAtIK(false);
  // Keyed by table index, so one pawn is kept per hero; storing a second under the same index
  // replaces the first entry.
  _PawnFoctory[pawn->TableIndex()] = pawn;
}

// Empties the slot in either case. The factory check comes first because HideForReuse would
// overwrite the pawn already kept under that index.
void WORLD_BarrackHall_01::ReturnTeamSlotChar(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  engine::Ref<PlayerPawn>& held = _barrackCharacters[static_cast<size_t>(slot)];
  if (PlayerPawn* pawn = held.Get()) {
    if (_PawnFoctory.count(pawn->TableIndex()) != 0) {
      engine::Object::Destroy(pawn->gameObject());
    } else {
      HideForReuse(pawn);
    }
  }
  held = nullptr;
}

// Destroys both the heroes in the slots and the parked ones. Start heroes still in
// _startCharacterList are not touched unless they are also in one of these two places.
void WORLD_BarrackHall_01::DestroyBarrackCharacters() {
  for (engine::Ref<PlayerPawn>& held : _barrackCharacters) {
    if (PlayerPawn* pawn = held.Get()) engine::Object::Destroy(pawn->gameObject());
    held = nullptr;
  }
  for (auto& [index, pawn] : _PawnFoctory)
    if (pawn) engine::Object::Destroy(pawn->gameObject());
  _PawnFoctory.clear();
}

// Shows where the chosen hero could go. With all slots open and the hero already in slot 1, arrows
// 0 and 2 light up and arrow 1 stays dark.
void WORLD_BarrackHall_01::OnSelectChar(const std::shared_ptr<cCharacterData>& hero) {
  for (size_t i = 0; i < _fxCharacterSelectArrows.size(); ++i) {
    engine::GameObject* arrow = _fxCharacterSelectArrows[i].Get();
    if (!arrow) continue;
    if (!hero) {
      arrow->SetActive(false);
      continue;
    }
    PlayerPawn* held = _barrackCharacters[i].Get();
    const bool shows = held && held->TableIndex() == hero->TableIndex();
    arrow->SetActive(!shows && IsUnLockSlot(static_cast<int32_t>(i)));
  }
}

void WORLD_BarrackHall_01::OnStartFinish() {
  if (_controls) {
    _controls->BarrackCameraRotation().Disable();
    _controls->BarrackCharacterRotation().Disable();
  }
  // Lowers any zoom camera and forgets the selected heroes before the walk switches to the main
  // view.
  ChangeBarrackCamera("BARRACK_START");
  SetupBarrackLight();
  DataManager* dm = DataManager::inst();
  for (const engine::Ref<PlayerPawn>& ref : _startCharacterList) {
    PlayerPawn* pawn = ref.Get();
    // Who stays visible is decided by the user's data, not by _registedPawn. Without a
    // DataManager, all start heroes are hidden.
    if (!pawn || (dm && dm->IsUserPawnDataFromIdx(pawn->TableIndex()))) continue;
    if (FxFactory* factory = _fxFactory.Get()) {
      for (const FxHandle& handle : pawn->BarrackReturnFxList()) {
        FxEntry* entry = handle.Get();
        // An entry the factory already contains is skipped, so it is not handed back twice.
        if (entry && !factory->CheckContainsFx(entry)) factory->ReturnFx(entry, eFactoryPoolingCountType::DEFAULT);
      }
    }
    HideForReuse(pawn);
  }
  // Removes empty refs only. The pawns hidden above are still in the list until
  // WalkToBarrackPosition clears it.
  std::erase_if(_startCharacterList, [](const engine::Ref<PlayerPawn>& pawn) { return !pawn; });
  StartRoutine(WalkToBarrackPosition());
}

// Turns the registration into the hall team. After the first wait it works on its local copy of
// the team and on global services, so later changes to _barrackCharacters do not alter whom it
// waits for.
engine::Routine WORLD_BarrackHall_01::WalkToBarrackPosition() {
  ChangeBarrackCamera("BARRACK_MAIN");
  std::array<engine::Ref<PlayerPawn>, 3> picked;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const int64_t index = _registedPawn[slot];
    // The lookup searches _startCharacterList, so it has to finish before that list is cleared
    // below. An index that is not found leaves the slot empty.
    if (index != 0) picked[static_cast<size_t>(slot)] = FindStartCharacter(index);
  }
  for (const auto& pawn : picked) InitCharacterLocalPos(pawn.Get());
  _startCharacterList.clear();
  _barrackCharacters = picked;
  for (size_t slot = 0; slot < picked.size(); ++slot) {
    PlayerPawn* pawn = picked[slot].Get();
    engine::Transform* anchor = _tmBarrackCharacterPositions[slot].Get();
    if (!pawn) continue;
    // Without an anchor the target is the pawn's own position, so it has nowhere to go but still
    // runs the same routine.
    const engine::Vector3 at = anchor ? anchor->position() : pawn->transform()->position();
    pawn->StartRoutine(pawn->GotoBarrackPosition(at, anchor));
  }
  // The pawns' own waits give up after their walk time-out.
  for (const auto& pawn : picked)
    if (pawn) co_await pawn->WaitUntil_ArriveBarrackPos();
  co_await GameServices::Windows().OpenWindowAsync("UIPanel_BarrackMain");
  // Touch comes back only after the main window has opened; OnStartFinish had switched it off.
  if (EventManager* bus = EventManager::inst()) bus->OnBarrackCharacterTouchActive(true, true);
}

PlayerPawn* WORLD_BarrackHall_01::FindStartCharacter(int64_t characterIndex) const {
  for (const engine::Ref<PlayerPawn>& pawn : _startCharacterList)
    if (pawn && pawn->TableIndex() == characterIndex) return pawn.Get();
  return nullptr;
}

// Empty slots hold 0, so asking for index 0 returns true while any slot is free. Pass real
// character indexes.
bool WORLD_BarrackHall_01::IsRegistered(int64_t characterIndex) const {
  return std::any_of(_registedPawn.begin(), _registedPawn.end(),
                     [characterIndex](const auto& entry) { return entry.second == characterIndex; });
}

// Writes x and z as absolute zeros, so repeated calls do no harm. Heights are kept, and only the
// pawn's rotation is reset, not the model's.
void WORLD_BarrackHall_01::InitCharacterLocalPos(PlayerPawn* pawn) {
  if (!pawn) return;
  engine::Transform* tm = pawn->transform();
  tm->SetLocalPosition({0.0f, tm->localPosition().y, 0.0f});
  if (PawnModel* model = pawn->Model()) {
    engine::Transform* m = model->transform();
    m->SetLocalPosition({0.0f, m->localPosition().y, 0.0f});
  }
  tm->SetLocalRotation(engine::Quaternion::identity());
}

// For Echella from the reset pose, the pawn moves to x -0.072, z 0.038 and the model to x 0.072, z
// -0.038 inside it, which cancel out. They cancel only while the pawn is unrotated, so call
// InitCharacterLocalPos first.
void WORLD_BarrackHall_01::CharacterRotationOffset(int64_t characterIndex) {
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!pawn) return;
  const sBarrackHeroPresentation p = BarrackHeroPresentation(HallCharacterCode(characterIndex));
  const engine::Vector3 offset{p.offsetX, 0.0f, p.offsetZ};
  engine::Transform* tm = pawn->transform();
  tm->SetLocalPosition(tm->localPosition() + offset);
  if (PawnModel* model = pawn->Model()) {
    engine::Transform* m = model->transform();
    m->SetLocalPosition(m->localPosition() - offset);
  }
}

engine::Routine WORLD_BarrackHall_01::PlaySelectSound(int64_t characterIndex) {
  const std::string code = HallCharacterCode(characterIndex);
  if (code.empty()) {
    engine::Log::Warning("PlaySelectSound : Not find characterBasicTable : " + std::to_string(characterIndex));
    co_return;
  }
  const std::string effect = "SE_PC_" + code + "_Barrack_Select_01";
  // Registration is read before the wait. RegisterStartCharacter stores the slot before it plays
  // SELECT, so a hero selected that way gets the effect without the voice.
  if (!IsRegistered(characterIndex)) {
    GameServices::Sound().PlayVoice(
        "VOICE_PC_" + code + "_Selected_0" + std::to_string(engine::Random::Range(1, 4)), false);
  }
  // Nothing of the world is read past the wait: the routine runs on the hero.
  const float delay = BarrackHeroPresentation(code).selectDelay;
  // For Nix the effect SE_PC_Nix_Barrack_Select_01 follows 0.4 seconds after the voice request.
  if (delay >= 0.0f) co_await engine::WaitForSeconds{delay};
  GameServices::Sound().PlaySE(effect);
}

void WORLD_BarrackHall_01::RegisterStartCharacter(int32_t slot, int64_t characterIndex) {
  if (slot < 0 || slot >= kSlotCount) return;
  // Stored before the pawn is looked up, so the slot counts as taken even when no start pawn
  // matches or its select motion check returns early.
  _registedPawn[slot] = characterIndex;
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!pawn || pawn->CheckSelectMotion()) return;
  // Clears the offset of an earlier selection; CharacterRotationOffset adds to the current
  // position, so without this the shifts would pile up.
  InitCharacterLocalPos(pawn);
  pawn->PlayAnimation(eCharacterAnimation::SELECT);
}

void WORLD_BarrackHall_01::CancelStartCharacter(int32_t slot, int64_t characterIndex) {
  if (slot < 0 || slot >= kSlotCount) return;
  // The slot is emptied whichever hero it held; characterIndex only picks the pawn that plays
  // CANCEL.
  _registedPawn[slot] = 0;
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!pawn) return;
  InitCharacterLocalPos(pawn);
  pawn->PlayAnimation(eCharacterAnimation::CANCEL);
}

}  // namespace VORN
