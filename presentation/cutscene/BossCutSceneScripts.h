#pragma once
// The intro and outro scripts of the boss instances, and the portal outro of
// the challenge dungeon. Each boss script is a row of one table: its class
// name, which is also the asset key its world creates it by, and what it adds
// to the boss cut scene. One registration loop makes the assets.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/cutscene/BaseCutScene.h"

namespace VORN {

class PlayerPawn;

struct BossCutSceneRow {
  const char* className;  // also the asset key
  const char* world;      // the region's world class that creates it
  bool bindParts;         // model parts bound as tracks of their names
  bool aimCameras;        // cameras aimed at model parts
  bool fastenItems;       // asset objects fastened to model parts
  bool scaleReset;        // the model at scale (1, 1, 1) while it plays
  bool characterLayer;    // the model on the character layer while it plays
  bool lastActionCamera;
};

std::span<const BossCutSceneRow> BossCutSceneRows();
const BossCutSceneRow* FindBossCutSceneRow(std::string_view className);

class BossCutSceneScript final : public BossCutScene {
  VORN_ENGINE_TYPE(BossCutSceneScript, BossCutScene)

 public:
  const BossCutSceneRow* _row = nullptr;
  engine::Ref<engine::VirtualCamera> _lastActionCamera;
  std::vector<sCutSceneBindingItem> _bindingItems;
  std::vector<sCutSceneCameraLoockAt> _cameraLookAtDatas;
  std::vector<std::string> _bindingItemNames;
  // The model parts found for `_bindingItemNames`.
  std::vector<engine::Ref<engine::GameObject>> _boundParts;

  engine::VirtualCamera* LastActionCamera() const { return _lastActionCamera.Get(); }
  const std::string& ClassName() const;

  void Setup(const engine::AnyArgs& args_) override;
  void Play(std::function<void()> endCallback_) override;
  void Destroy() override;
  void SetCameraLookAtBinding();
};

class CUT_Portal_Outtro final : public BaseCutScene {
  VORN_ENGINE_TYPE(CUT_Portal_Outtro, BaseCutScene)

 public:
  std::array<engine::Ref<engine::Transform>, 3> _parentPawns;
  std::array<engine::Ref<engine::GameObject>, 3> _goPortalEFs;

  // Arguments: the position (Vector3) and the leader, left and right heroes
  // (std::vector<engine::Ref<PlayerPawn>>, entries may be empty).
  void Setup(const engine::AnyArgs& args_) override;
  void Play(std::function<void()> endCallback_) override;
  void Stop() override;
};

// The timeline document key of a cut scene ("Cutscene/<class name>").
std::string CutSceneTimelineKey(std::string_view className);
// Registers the template of every boss script and of "CUT_Portal_Outtro",
// and the box draw's scene.
void RegisterCutSceneTemplates();

}  // namespace VORN
