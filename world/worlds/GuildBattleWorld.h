#pragma once
// The guild battle map's world: it places and colours the two sides' nexus
// and tower pawns, keeps hidden dummy nexus models and broken-tower models,
// lets an invisible observer switch the camera between fixed targets, runs
// its own instance set-up, and at the end flies the camera to the losing
// side's nexus, breaks it and opens the result window. The directors do the
// colouring, the models and the breaking; the world wires them together.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "rx/Disposable.h"
#include "world/zone/ZoneWorld.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class GvgOuttro_CameraRotater;
class GvgOuttro_CameraTraslater;
class MatePawn;
class PawnModel;
enum class eNetGuildBattleResult : int8_t;

// The waits of the set-up and the outtro (the deck state, the target guild,
// the instance's start, the result push) are logged after this long and
// waited on; the outtro's camera flight is given up after it.
struct GuildBattleWaits {
  static constexpr float kDefaultSeconds = 10.0f;
  static float Seconds();
  static void SetSeconds(float seconds);
};

class GuildBattleNexusDirector final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GuildBattleNexusDirector, engine::Behaviour)

 public:
  static constexpr const char* kBlueEffect = "FX_MATE_GuildBattle_Nexus_BLUE";
  static constexpr const char* kRedEffect = "FX_MATE_GuildBattle_Nexus_RED";
  static constexpr const char* kBrokenEffect = "FX_MATE_GuildBattle_Nexus_Broken";
  static constexpr const char* kOwnColour = "_ColorTexture_02_On";
  static constexpr const char* kEnemyColour = "_ColorTexture_01_On";
  static constexpr float kBrokenEffectWaitSeconds = 10.0f;

  engine::Ref<engine::Transform> _ATeamNexusShowTr, _BTeamNexusShowTr;
  engine::Ref<engine::GameObject> _BlueTeamNexusEffect, _RedTeamNexusEffect;
  engine::Ref<PawnModel> _ATeamDummyNexus, _BTeamDummyNexus;
  // Scene values the battle keeps without reading them.
  float _NexusDustEffectStartTimeRatio = 0.0f;
  float _DeadAnimDelayTime = 0.0f;
  std::string _BrokenRedEffectName, _BrokenBlueEffectName;
  std::string _BrokenSoundName;

  engine::Transform* ATeamNexusShowTr() const { return _ATeamNexusShowTr.Get(); }
  engine::Transform* BTeamNexusShowTr() const { return _BTeamNexusShowTr.Get(); }

  void RefreshNexusColor();
  void FillNexusColor(MatePawn* pawn);
  static void SetNexusMaterialData(engine::Transform* root, const std::string& propertyName);
  engine::Routine CreateDummyNexusCo(engine::Transform* dummyRoot);
  engine::Routine LoadDummyNexus(int64_t nexusMonsterIndex, engine::Transform* dummyRoot);
  engine::Routine LoadNexusEffect(std::string assetName, bool blue, engine::Transform* parent);
  engine::Routine PlayDeadAnim(eNetGuildBattleResult result);
  // The losing side's dummy nexus for the own side's result; none for NONE.
  PawnModel* LosingDummyNexus(eNetGuildBattleResult result) const;
  bool IsEffectLoaded() const { return _isEffectLoaded; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _isEffectLoaded = true;
  rx::CompositeDisposable _subscriptions;
};

class GuildBattleTowerDirector final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GuildBattleTowerDirector, engine::Behaviour)

 public:
  static constexpr const char* kBrokenTowerAsset = "MATE_GuildBattleDefenseTowerBroken_01_L1_Skin";
  // The tower shader's property names, as the director starts with them.
  static constexpr const char* kBaseColour = "_ColorA";
  static constexpr const char* kEmissionColour = "Color_5bd20afb7eb24cd8992a7edb785932dd";
  static constexpr const char* kGlowA = "Vector1_df1e58c73a344129988032b15785fa23_1";
  static constexpr const char* kGlowB = "Vector1_df1e58c73a344129988032b15785fa23";

  // One renderer's glow at the start of a fade.
  struct TowerMaterialData {
    struct PropertyData {
      float _OriginEmissionColor = 0.0f;
      std::string _PropertyName;
    };
    TowerMaterialData(engine::Renderer* renderer, const engine::Material* material, const std::string& propertyA,
                      const std::string& propertyB);
    int32_t PropertyCnt() const { return static_cast<int32_t>(_PropertyData.size()); }
    void SetRatio(float ratio);
    // Both glows to 0 on the renderer, then forgets the entries and the renderer.
    void Clear();
    engine::Ref<engine::Renderer> _Renderer;
    std::vector<PropertyData> _PropertyData;
    int32_t _PropertyCnt = 2;
  };
  struct DirectionData {
    std::vector<TowerMaterialData> _MaterialDatas;
    engine::RoutineHandle _PlayCo;
    void Clear();
  };

  engine::Color _MyTowerBaseColor{0.2f, 0.4f, 1.0f, 1.0f}, _MyTowerEmissionColorB{0.2f, 0.4f, 1.0f, 1.0f};
  engine::Color _EnemyTowerBaseColor{1.0f, 0.2f, 0.2f, 1.0f}, _EnemyTowerEmissionColorB{1.0f, 0.2f, 0.2f, 1.0f};
  int64_t _MyTowerSkillIdx = 0, _EnemyTowerSkillIdx = 0;
  int32_t TowerHeadRendererIndex = 0;
  std::string _ShaderEmissionPropertyNameA = kGlowA;
  std::string _ShaderEmissionPropertyNameB = kGlowB;
  std::string _ShaderEmissionColorPropertyName = kEmissionColour;
  std::string _ShaderBaseColorPropertyName = kBaseColour;
  float _TowerFadeOutDurationRatio = 1.0f;

  void FillTowerData(MatePawn* pawn);
  void RefreshTowerColor();
  engine::Routine CreateDummyTowerPawn(engine::Transform* brokenRoot);
  void SetActiveBrokenTowerModel(int64_t tableIndex, bool show);
  void StartTowerDeadDirection(CharacterPawn* pawn);
  void StopDirection(int64_t tableIndex);
  bool IsFading(int64_t tableIndex) const { return _PlayingCo.count(tableIndex) != 0; }
  engine::GameObject* BrokenTowerModel(int64_t tableIndex) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Co_TowerDeadDirection(engine::Ref<CharacterPawn> pawn, std::shared_ptr<DirectionData> data);

  std::map<int64_t, std::shared_ptr<DirectionData>> _PlayingCo;
  std::map<int64_t, engine::Ref<engine::GameObject>> _DummyTowerData;
  rx::CompositeDisposable _subscriptions;
};

class WORLD_GuildBattle_01 : public ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_GuildBattle_01, ZoneWorld)

 public:
  static constexpr const char* kLogColour = "#FF00FFFF";
  static constexpr const char* kResultWindow = "UIPanel_GuildBattleResult";
  static constexpr const char* kReadyWindow = "UIPanel_GuildBattleReady";
  static constexpr const char* kHudPopup = "UIPopup_GvGHUD";
  static constexpr const char* kObserveWindow = "UIPanel_Observe";
  // UIPanel_GuildBattleReady::eOpenType::PLAY_GUILDBATTLE.
  static constexpr int32_t kReadyOpenPlayGuildBattle = 2;
  static constexpr float kOuttroRiseHeight = 30.0f;
  static constexpr float kOuttroPitch = 30.0f;
  static constexpr float kOuttroBlendSeconds = 3.0f;

  engine::Ref<engine::VirtualCamera> _OuttroStartCam;
  engine::Ref<GvgOuttro_CameraTraslater> _OuttroCameraTranslate;
  engine::Ref<GvgOuttro_CameraRotater> _OuttroCameraRotater;
  engine::Ref<GuildBattleTowerDirector> _TowerDirector;
  engine::Ref<GuildBattleNexusDirector> _NexusDirector;
  engine::Ref<engine::Transform> _DummyNexusPawnRoot;
  engine::Ref<engine::Transform> _DummyTowerPawnRoot;
  std::vector<engine::Ref<engine::Transform>> _camTarget;
  float _OuttroCamFov = 60.0f;
  float _OuttroCamFarClip = 1000.0f;
  bool _IsRecvPacket = false;

  engine::Transform* ATeamNexusShowTr() const;
  engine::Transform* BTeamNexusShowTr() const;

  engine::Routine SetupInstanceWorld(eInstanceIntroType introType) override;
  engine::Routine PlayIntroCutscene() override;
  void PlayInstanceOuttroCutScene() override;
  void SetObserveView(int32_t value);
  engine::Routine PlayGvgOutroCutScene();
  // The camera flight's target for the own side's result; none for NONE.
  engine::Transform* OuttroTarget(eNetGuildBattleResult result) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BindScene();
  void PlaceGuildBattleMatePawn(MatePawn* pawn);
  static bool IsObserverLeader();

  rx::CompositeDisposable _gvgSubscriptions;
};

// The world, its directors and movers as scene-document types, with the
// values the world scene sets on them.
void RegisterGuildBattleSceneTypes();

}  // namespace VORN
