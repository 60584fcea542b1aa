/*
 * Builds the mark templates, chooses and shows quest mark sprites, and adds the silhouette
 * materials to a pawn's renderers. Marks get their sprites from the window service and their
 * camera once the billboard's own start has finished. A silhouette works in two stages: SetUp
 * collects the renderers, then a routine waits for the factory's materials and appends them.
 */
#include "pawns/model/PawnMarks.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFactory.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "state/models/cQuestData.h"

namespace VORN {

namespace {

// Returns null while the world camera is not registered.
engine::Camera* WorldMainCamera() {
  BaseCamera* cam = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
  return cam ? cam->Camera() : nullptr;
}

// The sprite renderer goes on first, so it is already present when the mark is added.
template <class T>
void BuildMark(engine::GameObject& root) {
  root.AddComponent<engine::SpriteRenderer>();
  root.AddComponent<T>();
}

}  // namespace

void RegisterPawnMarkAssets() {
  engine::AssetCatalogue::RegisterTemplate("PAWN_PartyLeaderTarget", &BuildMark<PawnPartyLeaderTarget>);
  engine::AssetCatalogue::RegisterTemplate("PAWN_QuestMark", &BuildMark<PawnQuestMark>);
}

// ---- The party leader's target.

engine::Routine PawnPartyLeaderTarget::Start() {
  co_await SpriteBillboard::Start();
  SetCamera(WorldMainCamera());
}

void PawnPartyLeaderTarget::SetPosition(engine::Transform* target) {
  if (!target) return;
  engine::Transform* tm = transform();
  tm->SetPosition(target->position() + engine::Vector3(0.0f, _addHeight, 0.0f));
  const engine::Vector3 local = tm->localPosition();
  // The world position is set first so that the parent's transform is accounted for, then the
  // sideways offset is dropped. Under an unrotated, unscaled parent at the origin, a target at
  // height 1.8 with the default 0.5 gives (0, 2.3, 0).
  tm->SetLocalPosition({0.0f, local.y, 0.0f});
}

// ---- Quest marks.

engine::Routine PawnQuestMark::Start() {
  co_await SpriteBillboard::Start();
  if (CameraManager::IsCamera(CameraManager::kWorldMain)) SetCamera(WorldMainCamera());
}

PawnQuestMark::eQuestMarkType PawnQuestMark::GetQuestMarkType(const cQuestData& questData) {
  using S = cQuestData::E_QUEST_STATE;
  switch (questData.State()) {
    case S::QUEST_CAN_ACCEPT: return eQuestMarkType::ACCEPTABLE;
    case S::QUEST_DOING: return eQuestMarkType::ONGOING;
    case S::QUEST_CAN_COMPLETE: return eQuestMarkType::COMPLETABLE;
    // States without a mark give NONE. TARGET never comes from here; ShowMonsterQuestMark sets it.
    default: return eQuestMarkType::NONE;
  }
}

engine::Sprite* PawnQuestMark::ShowNPCQuestMark(const std::shared_ptr<cQuestData>& questData) {
  Show();
  if (!questData) {
    Hide();
    return nullptr;
  }
  // Both values are stored before the sprite lookup, so the getters report the quest even when no
  // sprite is found.
  _questMarkType = GetQuestMarkType(*questData);
  _questType = questData->QuestType();
  engine::Sprite* sprite = nullptr;
  if (!PawnServices::Windows().TryGetQuestMark(_questType, static_cast<int32_t>(_questMarkType), sprite) || !sprite)
    return nullptr;
  SetSprite(sprite);
  if (engine::SpriteRenderer* renderer = SpriteRenderer()) renderer->SetEnabled(true);
  return sprite;
}

void PawnQuestMark::ShowMonsterQuestMark(eQuestType type) {
  Show();
  _questType = type;
  _questMarkType = eQuestMarkType::TARGET;
  engine::SpriteRenderer* renderer = SpriteRenderer();
  // The renderer stays off until a sprite is found, so a mark from an earlier quest cannot show
  // for this one.
  if (renderer) renderer->SetEnabled(false);
  if (!isActiveAndEnabled()) return;
  engine::Sprite* sprite = nullptr;
  if (!PawnServices::Windows().TryGetQuestMark(type, static_cast<int32_t>(eQuestMarkType::TARGET), sprite) || !sprite)
    return;
  if (renderer) {
    renderer->SetEnabled(true);
    renderer->SetSprite(sprite);
  }
}

// ---- Silhouette.

void PawnSilhouette::SetUp() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) return;
  _renderers.clear();
  // Passing false leaves out inactive children, so parts switched on later get no silhouette until
  // SetUp runs again.
  for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) _renderers.emplace_back(r);
  PawnFactory* factory = zone->pawnFactory();
  _silhouetteMaskMaterial = factory ? factory->SilhouetteMaskMaterial() : nullptr;
  _silhouetteFillMaterial = factory ? factory->SilhouetteFillMaterial() : nullptr;
  // A routine still waiting from an earlier call is stopped, leaving one routine to work on the
  // new list.
  if (_setup.IsRunning()) StopRoutine(_setup);
  _setup = StartRoutine(SetUpRoutine());
}

engine::Routine PawnSilhouette::SetUpRoutine() {
  auto factory = [] {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    return zone ? zone->pawnFactory() : nullptr;
  };
  // The factory loads the materials; a field left without them ends the wait.
  for (int frames = 0; frames < 600; ++frames) {
    // The zone and factory are fetched again each frame because they can go away during the wait.
    // At 60 frames a second, 600 frames are ten seconds.
    PawnFactory* f = factory();
    if (!f) co_return;
    if (f->SilhouetteMaskMaterial() && f->SilhouetteFillMaterial()) break;
    co_await engine::NextFrame{};
  }
  PawnFactory* f = factory();
  if (!f || !f->SilhouetteMaskMaterial() || !f->SilhouetteFillMaterial()) co_return;
  _silhouetteMaskMaterial = f->SilhouetteMaskMaterial();
  _silhouetteFillMaterial = f->SilhouetteFillMaterial();
  engine::Material* mask = _silhouetteMaskMaterial.Get();
  engine::Material* fill = _silhouetteFillMaterial.Get();
  for (const auto& ref : _renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    const auto& shared = r->sharedMaterials();
    auto holds = [&shared](engine::Material* m) {
      return std::any_of(shared.begin(), shared.end(), [m](const auto& s) { return s.Get() == m; });
    };
    // A renderer that already holds both materials is skipped, so repeated setups do not pile up
    // passes.
    if (holds(mask) && holds(fill)) continue;
    // The setter takes the whole list, so the present materials are copied first and keep their
    // order: two materials become four.
    std::vector<engine::Material*> list;
    for (const auto& s : shared) list.push_back(s.Get());
    list.push_back(mask);
    list.push_back(fill);
    r->SetSharedMaterials(std::move(list));
  }
  _setup = {};
}

}  // namespace VORN
