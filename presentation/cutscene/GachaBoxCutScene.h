#pragma once
// The box draw's cut scene ("Gacha_Scene", loaded once and reused): one of
// six timelines chosen by the kind of draw and the best grade drawn, shown
// through a high-priority camera; at its end, or on skip, the draw-box window
// opens with the cards, once.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "framework/CutsceneControl.h"
#include "shell/CutsceneServices.h"
#include "tables/gen/Enums.h"

namespace engine {
class TimelineAsset;
class TrackAsset;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class GachaBoxCutScene final : public Arvelin::CutsceneControl, public IBoxDrawCutScene {
  VORN_ENGINE_TYPE(GachaBoxCutScene, Arvelin::CutsceneControl)

 public:
  static constexpr int64_t kBgmIndex = 3003;
  // A window that stays "opening" is not waited for longer.
  static constexpr float kWindowWaitTimeoutSeconds = 10.0f;

  engine::Ref<engine::VirtualCamera> _cutSceneCamera;
  std::array<engine::Ref<engine::TimelineAsset>, 6> _playableAsset;
  std::vector<engine::Ref<engine::GameObject>> _box;
  std::vector<engine::Ref<engine::GameObject>> _egg;
  engine::Ref<engine::GameObject> _light;
  engine::Ref<engine::GameObject> _cam;
  engine::Ref<engine::GameObject> _postProcessVolume;
  std::vector<int64_t> _gachaResultsList;
  ShopRecord _gachaItem;
  engine::Ref<engine::TrackAsset> _audioTrack;
  eNetGradeType _topGradeType = eNetGradeType::NONE;
  eRandomBoxSceneType _sceneType = eRandomBoxSceneType::NONE;

  // The entry of `_playableAsset` for a kind and a best grade.
  static int TimelineIndex(eRandomBoxSceneType sceneType, eNetGradeType topGrade);

  void Setup(const std::vector<int64_t>& list_, eRandomBoxSceneType sceneType_, const ShopRecord& gachaInfo_) override;
  void Play() override;
  bool DoStopPlayScene();
  void InitCamera();
  void Hide() override;
  void Final(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPlayScene();
  void StopPlayScene();
  engine::Routine OpenSkipWindow();
  void Unsubscribe();

  int _played = 0;
  int _stopped = 0;
};

// Registers the "Gacha_Scene" scene (its timelines are content documents).
void RegisterGachaBoxScene();

}  // namespace VORN
