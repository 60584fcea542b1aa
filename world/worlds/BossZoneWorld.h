#pragma once
// The world of a boss dungeon map: it waits for the boss the boss script
// names (15 s of frame time at most before it lets the fight start without
// it), plays the intro cut scene with the boss's model borrowed, hands the
// boss back when the server starts the fight, and plays the outtro once the
// boss died. Each boss map's class only names its two cut scenes.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

class BossCutScene;

class BossZoneWorld : public ZoneWorld {
  VORN_ENGINE_TYPE(BossZoneWorld, ZoneWorld)

 public:
  static constexpr float kForceStartMaxSec = 15.0f;
  static constexpr float kIntroEndDelaySec = 1.5f;
  static constexpr float kCameraBlendOutSec = 1.5f;
  static constexpr const char* kCutScenePanel = "UIPanel_DungeonCutScene";
  using CutSceneCallback = std::function<void(BossCutScene*)>;

  engine::Routine SetupInstanceWorld(eInstanceIntroType introType) override;
  engine::Routine PlayIntroCutscene() override;
  void StopInstanceIntroCutScene() override;
  void PlayInstanceOuttroCutScene() override;
  void StopInstanceOuttroCutScene() override;
  void Final(engine::AnyArgs args_) override;

  // The boss has not appeared in time: the map's music, the windows down to
  // the field screen, the loading window gone.
  void ForceStart();
  engine::Routine LoadBossVoiceSound(BossCutScene* cutScene);
  engine::Routine PlayOuttroCutScene_Async();

  BossCutScene* IntroCutScene() const { return _introCutScene.Get(); }
  BossCutScene* OuttroCutScene() const { return _outtroCutScene.Get(); }
  float ForceStartWaitSec() const { return _curForceStaratWaitSec; }
  int ForceStartCount() const { return _forceStarts; }

 protected:
  engine::Routine Start() override;
  // Makes the map's cut scene of that key (none when it cannot be made).
  virtual engine::Routine CreateIntro(CutSceneCallback callback) = 0;
  virtual engine::Routine CreateOuttro(CutSceneCallback callback) = 0;
  static engine::Routine CreateCutScene(std::string key, CutSceneCallback callback);

 private:
  void HandBackBoss();
  void ShowBossHudAndCloseWindows();
  engine::Routine MakeCutScene(bool intro);

  engine::Ref<BossCutScene> _introCutScene;
  engine::Ref<BossCutScene> _outtroCutScene;
  float _curForceStaratWaitSec = 0.0f;
  float _foceStartMaxSec = kForceStartMaxSec;
  int _forceStarts = 0;
  bool _isSetup = false;
  bool _isEnded = false;
  bool _introStopped = false;
};

// A boss map's class: the keys of its two cut scenes.
struct BossWorldKeys {
  const char* className;
  const char* intro;
  const char* outtro;
};

// Open to derivation so that a map class derived from a boss map can be
// told from the boss map itself (a boss script registers with the exact class).
template <const BossWorldKeys& Keys>
class BossWorldOf : public BossZoneWorld {
  VORN_ENGINE_TYPE_NAMED(BossWorldOf, BossZoneWorld, Keys.className)

 protected:
  engine::Routine CreateIntro(CutSceneCallback callback) override { return CreateCutScene(Keys.intro, std::move(callback)); }
  engine::Routine CreateOuttro(CutSceneCallback callback) override {
    return CreateCutScene(Keys.outtro, std::move(callback));
  }
};

// Adds the nine boss map classes to the world table.
void RegisterBossWorldClasses();

// Mufasar's boss map, WORLD_ZidozBoss_01.
extern const BossWorldKeys kZidozBossWorldKeys;
using WORLD_ZidozBoss_01 = BossWorldOf<kZidozBossWorldKeys>;

}  // namespace VORN
