/*
 * Builds the boss intro and outro cut scenes and the portal outro in code. Registration turns each
 * table row into an asset template; when a template runs, it puts the script, a director with its
 * timeline and the child objects chosen by the row's flags on the root. The script keeps a pointer
 * to its row, and Setup, Play and Destroy read the same flags to add their steps around those of
 * BossCutScene. Setup has to bind a pawn before Play, or the row's scale and layer steps are
 * skipped. The portal scene shares the director builder but seats up to three heroes instead of a
 * boss.
 */
#include "presentation/cutscene/BossCutSceneScripts.h"

#include "framework/ExtensionsObjects.h"
#include "presentation/cutscene/CharGachaCutScene.h"
#include "presentation/cutscene/GachaBoxCutScene.h"
#include "presentation/cutscene/GachaPlayCutscene.h"

#include <functional>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/NavMeshAgent.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/camera/VirtualCamera.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "shell/Consts.h"

namespace VORN {

namespace {

// The assets' authoring: the model parts the scripts name.
constexpr const char* kBossParent = "BossParent";
constexpr const char* kFastenParent = "Bip001 R Hand";
// Compared exactly with object names in SetCameraLookAtBinding; a model without an active part of
// this name leaves the camera with a null target.
constexpr const char* kLookAtPart = "Bip001 Head";
const std::vector<std::string> kBoundPartNames = {"Tentacle_L", "Tentacle_R"};

//                 class                                   world                       parts  aim    fasten scale  layer  last
constexpr BossCutSceneRow kRows[] = {
    {"CUT_AlqueltMorezaBoss_DilosLatemn_Intro", "WORLD_AlQueltMorezaBoss_01", false, false, true, false, false, true},
    {"CUT_AlqueltMorezaBoss_DilosLatemn_Outtro", "WORLD_AlQueltMorezaBoss_01", false, false, true, false, false, false},
    {"CUT_ZuvavovBoss_Uraeus_Intro", "WORLD_ZuvavovBoss_01", false, false, true, false, true, true},
    {"CUT_ZuvavovBoss_Uraeus_Outtro", "WORLD_ZuvavovBoss_01", false, false, false, false, true, true},
    {"CUT_ZidozBoss_Mufasar_Intro", "WORLD_ZidozBoss_01", false, false, true, true, true, true},
    {"CUT_ZidozBoss_Mufasar_Outtro", "WORLD_ZidozBoss_01", false, false, false, true, true, true},
    {"CUT_JaquinBoss_FranMothtein_Intro", "WORLD_JaquinBoss_01", false, false, true, false, true, true},
    {"CUT_JaquinBoss_FranMothtein_Outtro", "WORLD_JaquinBoss_01", false, false, false, false, true, true},
    {"CUT_RirodidBoss_Novia_Intro", "WORLD_RirodidBoss_01", false, false, false, true, true, true},
    {"CUT_RirodidBoss_Novia_Outtro", "WORLD_RirodidBoss_01", false, false, false, true, true, true},
    {"CUT_PortoBelloBoss_Chimera_Intro", "WORLD_PortoBelloBoss_01", false, true, true, false, false, true},
    {"CUT_PortoBelloBoss_Chimera_Outtro", "WORLD_PortoBelloBoss_01", false, false, true, false, false, false},
    {"CUT_TetraBoss_TreasureGolem_Intro", "WORLD_TetraBoss_01", false, false, false, false, false, true},
    {"CUT_TetraBoss_TreasureGolem_Outtro", "WORLD_TetraBoss_01", false, false, false, false, false, false},
    {"CUT_VudaduzBoss_DoctorVudaduz_Intro", "WORLD_VudaduzBoss_01", true, true, false, false, false, true},
    {"CUT_VudaduzBoss_DoctorVudaduz_Outtro", "WORLD_VudaduzBoss_01", false, true, false, false, false, false},
    {"CUT_DozoviBoss_Boneless_Intro", "WORLD_DozoviBoss_01", false, false, false, false, true, true},
    {"CUT_DozoviBoss_Boneless_Outtro", "WORLD_DozoviBoss_01", false, false, false, false, true, true},
};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent.transform(), false);
  return go;
}

// The director with the scene's timeline document; a document that is not
// listed leaves it without one (Play then plays nothing).
engine::PlayableDirector* AddDirector(engine::GameObject& root, BaseCutScene& scene, std::string_view className) {
  auto* director = root.AddComponent<engine::PlayableDirector>();
  const std::string key = CutSceneTimelineKey(className);
  engine::Object* asset = engine::AssetCatalogue::LoadAsset(key);
  if (auto* timeline = dynamic_cast<engine::TimelineAsset*>(asset)) director->SetPlayableAsset(timeline);
  // Recorded for whatever asset loaded, even one that is not a timeline, because the load has to
  // be given back either way. A failed load leaves the key empty.
  if (asset) scene._timelineKey = key;
  scene._timeline = director;
  return director;
}

void BuildBossCutScene(engine::GameObject& root, const BossCutSceneRow& row) {
  auto* script = root.AddComponent<BossCutSceneScript>();
  // The script keeps this address for its whole life and ClassName measures its distance from
  // kRows, so the row must be an element of that table and not a copy.
  script->_row = &row;
  engine::PlayableDirector* director = AddDirector(root, *script, row.className);
  script->_bossParent = Child(root, kBossParent)->transform();
  if (row.lastActionCamera) {
    script->_lastActionCamera = Child(root, "CM_LastAction")->AddComponent<engine::VirtualCamera>();
    director->SetReferenceValue("CM_LastAction", script->_lastActionCamera.Get());
  }
  // The item starts under the root; Setup fastens it to the model and Destroy takes it off again
  // through the same list.
  if (row.fastenItems) script->_bindingItems.push_back({kFastenParent, Child(root, "CUT_Item")->transform()});
  if (row.aimCameras) {
    script->_cameraLookAtDatas.push_back({Child(root, "CM_LookAt")->AddComponent<engine::VirtualCamera>(), kLookAtPart});
  }
  if (row.bindParts) script->_bindingItemNames = kBoundPartNames;
}

void BuildPortalOuttro(engine::GameObject& root) {
  auto* portal = root.AddComponent<CUT_Portal_Outtro>();
  engine::PlayableDirector* director = AddDirector(root, *portal, "CUT_Portal_Outtro");
  director->SetReferenceValue("CM_Portal", Child(root, "CM_Portal")->AddComponent<engine::VirtualCamera>());
  // The order is a contract with Setup: index 0 is the leader, 1 the left and 2 the right hero,
  // and the effect made in the same pass belongs to that place.
  const char* places[] = {"Pawn_Leader", "Pawn_Left", "Pawn_Right"};
  for (size_t i = 0; i < 3; ++i) {
    portal->_parentPawns[i] = Child(root, places[i])->transform();
    engine::GameObject* fx = Child(root, "FX_Portal_" + std::to_string(i));
    // Effects start hidden; Setup shows only those whose place has a hero.
    fx->SetActive(false);
    portal->_goPortalEFs[i] = fx;
  }
}

}  // namespace

std::span<const BossCutSceneRow> BossCutSceneRows() { return kRows; }

// An exact, case-sensitive scan. The result points into the static table, so callers neither free
// nor copy it. Names outside the table, CUT_Portal_Outtro among them, give null.
const BossCutSceneRow* FindBossCutSceneRow(std::string_view className) {
  for (const BossCutSceneRow& row : kRows) {
    if (className == row.className) return &row;
  }
  return nullptr;
}

std::string CutSceneTimelineKey(std::string_view className) { return "Cutscene/" + std::string(className); }

void RegisterCutSceneTemplates() {
  for (const BossCutSceneRow& row : kRows) {
    // The template runs long after this loop, yet capturing by reference holds: the loop variable
    // is itself a reference to a table element. Looping over copies would leave the lambda with a
    // dangling row.
    engine::AssetCatalogue::RegisterTemplate(row.className,
                                             [&row](engine::GameObject& root) { BuildBossCutScene(root, row); });
  }
  engine::AssetCatalogue::RegisterTemplate("CUT_Portal_Outtro", BuildPortalOuttro);
  RegisterGachaBoxScene();
  RegisterCharGachaScene();
  RegisterGachaPlayScene();
}

// ---- the boss scripts ----

const std::string& BossCutSceneScript::ClassName() const {
  static const std::string none;
  // Built once, on the first call, so that a reference to a lasting std::string can be returned
  // from a table of plain char pointers.
  static std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const BossCutSceneRow& row : kRows) out.emplace_back(row.className);
    return out;
  }();
  // The pointer distance is the index: a script holding the third row gets 2 and so names[2],
  // CUT_ZuvavovBoss_Uraeus_Intro. A script without a row gets the empty string.
  return _row ? names[static_cast<size_t>(_row - kRows)] : none;
}

void BossCutSceneScript::Setup(const engine::AnyArgs& args_) {
  // The base goes first because it looks for the pawn; IsBound reports its result and guards the
  // model access below.
  BossCutScene::Setup(args_);
  if (!_row || !IsBound()) return;
  engine::Transform* model = _cutscenePawn->Model()->transform();
  if (_row->bindParts) {
    // Cleared so that a repeated Setup does not keep parts of an earlier model, which Destroy
    // would then hide.
    _boundParts.clear();
    for (engine::GameObject* part : BindingItems(model, _bindingItemNames)) _boundParts.emplace_back(part);
  }
  if (_row->aimCameras) SetCameraLookAtBinding();
  if (_row->fastenItems) BindingItems(model, std::span<const sCutSceneBindingItem>(_bindingItems));
}

void BossCutSceneScript::SetCameraLookAtBinding() {
  if (!IsBound()) return;
  std::vector<engine::Transform*> active;
  // Depth first, self first: the first of a name wins.
  std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
    // An inactive object ends the walk for its whole subtree, so a hidden part is not a target
    // even if its name matches.
    if (!t->gameObject()->activeInHierarchy()) return;
    active.push_back(t);
    for (engine::Transform* c : t->children()) walk(c);
  };
  walk(_cutscenePawn->Model()->transform());
  for (const sCutSceneCameraLoockAt& data : _cameraLookAtDatas) {
    engine::VirtualCamera* camera = data._camera.Get();
    if (!camera) continue;
    engine::Transform* target = nullptr;
    for (engine::Transform* t : active) {
      if (t->gameObject()->name() == data._modelName) {
        target = t;
        break;
      }
    }
    // Also called with null when nothing matched, which replaces a target left from an earlier
    // binding.
    camera->SetLookAt(target);
  }
}

void BossCutSceneScript::Play(std::function<void()> endCallback_) {
  // Read before the base call, so the steps below depend on whether a pawn was bound on entry.
  const bool bound = IsBound();
  BossCutScene::Play(std::move(endCallback_));
  if (!_row || !bound) return;
  engine::Transform* model = _cutscenePawn->Model()->transform();
  // The row's scale and layer are set after the base Play, so they win over whatever it put on the
  // model.
  if (_row->scaleReset) model->SetLocalScale(engine::Vector3::one());
  if (_row->characterLayer) SetAllLayer(model, Consts::LAYER_INDEX_CHARACTER);
}

void BossCutSceneScript::Destroy() {
  // The row's extras come off before the base Destroy, while the scene still holds the borrowed
  // boss.
  if (_row && _row->fastenItems) UnfasteningItems(_bindingItems);
  if (_row && _row->bindParts) {
    for (const auto& part : _boundParts) {
      if (engine::GameObject* go = part.Get()) go->SetActive(false);
    }
  }
  BossCutScene::Destroy();
}

// ---- the portal outro ----

void CUT_Portal_Outtro::Setup(const engine::AnyArgs& args_) {
  // Arguments are read by position and may be missing. With none at all nothing changes; a first
  // argument of another type leaves the scene where it stands; a missing hero list counts as three
  // empty places.
  if (!args_ || args_->empty()) return;
  engine::Vector3 position;
  if ((*args_)[0].TryGet(position)) CachedTransform()->SetPosition(position);
  std::vector<engine::Ref<PlayerPawn>> heroes;
  if (args_->size() > 1) (*args_)[1].TryGet(heroes);
  // Makes the indexing below valid for lists of other lengths: two heroes gain an empty third
  // place, and a fourth hero is dropped.
  heroes.resize(3);
  for (size_t i = 0; i < 3; ++i) {
    // Tracks count from 1 while places count from 0, so the leader at index 0 plays on "Animation
    // Track 1".
    const std::string track = "Animation Track " + std::to_string(i + 1);
    PlayerPawn* hero = heroes[i].Get();
    engine::GameObject* fx = _goPortalEFs[i].Get();
    if (!hero) {
      if (fx) fx->SetActive(false);
      // An empty place gets a null binding, so the track does not keep an object bound by an
      // earlier Setup.
      BindingObject(track, static_cast<engine::Object*>(nullptr));
      continue;
    }
    // An enabled agent moves the transform itself and would pull the hero off the place it is
    // about to be given.
    if (auto* agent = hero->gameObject()->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    engine::Transform* tm = hero->transform();
    tm->SetParent(_parentPawns[i].Get(), false);
    Arvelin::Extensions::ResetLocalPosition(tm);
    Arvelin::Extensions::ResetLocalRotation(tm);
    if (fx) fx->SetActive(true);
    // A hero without a model is searched for an animator among its children, inactive ones
    // included.
    engine::Animator* animator = hero->Model() ? hero->Animator() : hero->gameObject()->GetComponentInChildren<engine::Animator>(true);
    BindingObject(track, animator, true);
  }
}

void CUT_Portal_Outtro::Play(std::function<void()> endCallback_) { PlayTimeline(std::move(endCallback_)); }

void CUT_Portal_Outtro::Stop() {
  // Dropped before the stop, because stopping the director raises the base's stopped handler,
  // which would otherwise report a forced stop as a natural end.
  _timelineEndCallback = nullptr;
  if (engine::PlayableDirector* director = _timeline.Get()) director->Stop();
}

}  // namespace VORN
