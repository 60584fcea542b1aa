#include "world/worlds/BarrackHallWorld.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StepRoutine.h"
#include "engine/math/Random.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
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

std::string HallCharacterCode(int64_t characterIndex) {
  const auto row = detail::Row(TableManager::characterBasicTable(), characterIndex);
  return row ? std::string(row->CHARACTER_CODE.view()) : std::string();
}

}  // namespace

sBarrackHeroPresentation BarrackHeroPresentation(std::string_view characterCode) {
  for (const sHallHeroRow& row : kHallHeroRows)
    if (row.code == characterCode) return row.presentation;
  return {};
}

void EntranceWorld::Awake() {
  BaseWorld::Awake();
  engine::Transform* tm = transform()->Find(kCameraPath);
  if (auto* camera = tm ? tm->GetComponent<WorldCamera>() : nullptr) {
    CameraManager::SetCamera(CameraManager::kBarrackMain, camera);
  }
}

engine::Routine EntranceWorld::Start() {
  if (UICamera* ui = CameraManager::camUIMain()) {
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

void WORLD_BarrackHall_01::Awake() {
  EntranceWorld::Awake();
  _rotateSpeed = 20.0f;
  _barrackCameraState = eCameraState::ZOOMOUT;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) _registedPawn[slot] = 0;
  _fxFactory = gameObject()->GetComponent<FxFactory>();
  if (!_fxFactory) _fxFactory = gameObject()->AddComponent<FxFactory>();
}

engine::Routine WORLD_BarrackHall_01::Start() {
  (void)EntranceWorld::Start();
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
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_REGISTER)
                         .Subscribe(character(true)));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_CANCEL)
                         .Subscribe(character(false)));
  return {};
}

void WORLD_BarrackHall_01::OnDestroy() {
  _subscriptions.Dispose();
  EntranceWorld::OnDestroy();
}

PlayerPawn* WORLD_BarrackHall_01::FindStartCharacter(int64_t characterIndex) const {
  for (const engine::Ref<PlayerPawn>& pawn : _startCharacterList)
    if (pawn && pawn->TableIndex() == characterIndex) return pawn.Get();
  return nullptr;
}

bool WORLD_BarrackHall_01::IsRegistered(int64_t characterIndex) const {
  return std::any_of(_registedPawn.begin(), _registedPawn.end(),
                     [characterIndex](const auto& entry) { return entry.second == characterIndex; });
}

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
  if (!IsRegistered(characterIndex)) {
    GameServices::Sound().PlayVoice(
        "VOICE_PC_" + code + "_Selected_0" + std::to_string(engine::Random::Range(1, 4)), false);
  }
  // Nothing of the world is read past the wait: the routine runs on the hero.
  const float delay = BarrackHeroPresentation(code).selectDelay;
  if (delay >= 0.0f) co_await engine::WaitForSeconds{delay};
  GameServices::Sound().PlaySE(effect);
}

void WORLD_BarrackHall_01::RegisterStartCharacter(int32_t slot, int64_t characterIndex) {
  if (slot < 0 || slot >= kSlotCount) return;
  _registedPawn[slot] = characterIndex;
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!pawn || pawn->CheckSelectMotion()) return;
  InitCharacterLocalPos(pawn);
  pawn->PlayAnimation(eCharacterAnimation::SELECT);
}

void WORLD_BarrackHall_01::CancelStartCharacter(int32_t slot, int64_t characterIndex) {
  if (slot < 0 || slot >= kSlotCount) return;
  _registedPawn[slot] = 0;
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!pawn) return;
  InitCharacterLocalPos(pawn);
  pawn->PlayAnimation(eCharacterAnimation::CANCEL);
}

}  // namespace VORN
