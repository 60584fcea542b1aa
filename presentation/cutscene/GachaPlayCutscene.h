#pragma once
// The hero recruit draw, shown as one timeline in the draw shop's harbour
// set ("CUT_GachaPlay_01"): the props bound to the timeline, arrival and
// landing effects chosen by what was drawn, sections the player can skip,
// one result card per summon with the draw cut-scene window, and the
// appearance scenes of the best heroes.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Timeline.h"
#include "framework/CutsceneControl.h"
#include "presentation/cutscene/CharGachaCutScene.h"
#include "presentation/cutscene/CutSceneServices.h"

namespace engine {
class Animator;
class CameraBrain;
}  // namespace engine

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
}

// The set's props (editor values).
class MapRecruitCinemaData final : public engine::Component {
  VORN_ENGINE_TYPE(MapRecruitCinemaData, engine::Component)

 public:
  engine::Ref<engine::Animator> ship;
  engine::Ref<engine::Animator> treeA;
  engine::Ref<engine::Animator> treeB;
  engine::Ref<engine::GameObject> eagleStatue;
  engine::Animator* TrackShipAnimator() const { return ship.Get(); }
  engine::Animator* TrackTreeAnimatorA() const { return treeA.Get(); }
  engine::Animator* TrackTreeAnimatorB() const { return treeB.Get(); }
  engine::GameObject* EagleStatue() const { return eagleStatue.Get(); }
};

class GachaPlayCutscene final : public Arvelin::CutsceneControl,
                                public IRecruitDrawOwner,
                                public engine::ITimelineSignalReceiver {
  VORN_ENGINE_TYPE(GachaPlayCutscene, Arvelin::CutsceneControl)

 public:
  using ItemInfo = RecruitItemInfo;
  static constexpr size_t kMaxResults = 10;
  // The word in an asset name that marks a hero appearance timeline.
  static constexpr std::string_view kCharTimelineWord = "GachaResult";

  int32_t _bgmIdx = 1003;
  bool _result = false;
  int32_t _recruitCnt = 0;
  int32_t _eventOrder = 0;
  int32_t _curRecruitOrder = 0;
  int64_t _itemIdx = 0;
  std::array<ItemInfo, kMaxResults> _itemInfoArr{};
  engine::Ref<MapRecruitCinemaData> _cinemaMap;
  engine::Ref<engine::CameraBrain> _cinemaCam;
  // The control assets of the arrival and landing effect clips.
  engine::Ref<engine::ControlPlayableAsset> _shipEfcClip;
  engine::Ref<engine::ControlPlayableAsset> _landingEfcClip;
  std::map<int64_t, engine::Ref<CharGachaCutScene>> _gachaResultCutscenes;
  // Editor values.
  float _summonStartTime = 0.0f;
  std::vector<float> _playTimeSectionArr;
  engine::Ref<engine::Transform> _rewardCharParent;
  std::array<engine::Ref<engine::GameObject>, 2> _shipSternEfcs;
  std::array<engine::Ref<engine::GameObject>, 2> _itemGradeEfcs;

  using CutsceneControl::Init;
  void Init(engine::AnyArgs args_) override;
  void CutScenePlay(const NetPacket::C2S::sNetRecv_ShopBuyT& pktData);
  void NullTrackCheck(engine::PlayableDirector* director_) override;
  void OnCutSceneEvent();
  void OnSummonEvent();
  void SkipCutScenePlay(bool result);
  void OnSummonSectionPlay();
  void CharCutScenePlay(int64_t itemIdx_);
  void ActiveCharCutScene(bool active, bool lastRecruit = false);
  bool IsShowCharCutScene() const { return _itemIdx != 0; }
  bool ActiveCinemaCam() const;
  void ActiveCinemaCam(bool on);
  void ActiveObejct(bool on) { ActiveCinemaCam(on); }
  void OnCharCutSceneEvent(int32_t eventOrder_, int64_t itemIdx_) override;
  void OnCharCutSceneCancel() override;
  void OnTimelineSignal(engine::PlayableDirector& director, const engine::TimelineMarker& marker) override;

  // The drawn entries (idx above 0) of the current draw.
  std::vector<ItemInfo> Drawn() const;
  static void SetControlTrackClip(engine::ControlPlayableAsset* trackClip_,
                                  const std::array<engine::Ref<engine::GameObject>, 2>& gradeEfcs_, bool isNormal_);

 protected:
  void OnDestroy() override;

 private:
  engine::Routine CreateCharCutScene(std::vector<ItemInfo> list);
  void SetupTrackBinding(engine::PlayableDirector& director, engine::TrackAsset& track);
  void OnTimelinePlay();
  void Unsubscribe();
  bool IsNormalLanding(const ItemInfo& item) const;

  int _played = 0;
  int _stopped = 0;
};

// Registers the "CUT_GachaPlay_01" scene (its timeline is a content document).
void RegisterGachaPlayScene();

}  // namespace VORN
