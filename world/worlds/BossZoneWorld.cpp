/*
 * Runs a boss map from its loading to its outtro, in routines that stretch over many frames.
 * SetupInstanceWorld makes the player's pawns, reports the map as loaded, waits for the boss and
 * ends in PlayIntroCutscene; the stop and outtro calls arrive from outside and may cut into a
 * routine that is still waiting. The two sides meet in shared state: the instance's State(), the
 * Refs to the two cut scenes, and the marks _isEnded and _introStopped. A routine holds a Ref to
 * the world and tests it again after a wait, since the world may have been destroyed meanwhile.
 * The keys at the end turn this one class into a class per map.
 */
#include "world/worlds/BossZoneWorld.h"

#include <array>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/cutscene/BaseCutScene.h"
#include "shell/CameraManager.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cOptionData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace {

constexpr const char* kBossLogColour = "#FF00FFFF";

// The world told the server its map is loaded: the window must not tell it again.
void DestroyLoadingWindow() {
  IGameWindows& windows = GameServices::Windows();
  // With no loading window there is nothing to do, so this may be called on several paths of the
  // same intro, for example by ForceStart and again by PlayIntroCutscene.
  if (!windows.Exists(WorldManager::kLoadingWindow)) return;
  engine::AnyList args;
  args.emplace_back(false);
  windows.DestroyWindowWithArgs(WorldManager::kLoadingWindow, std::move(args));
}

void SendBossSkipCutscene() {
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
}

// Without a DataManager the answer is true, so the callers skip the extra voice load and play the
// cut scene without it.
bool IsKoreanVoice() {
  DataManager* dm = DataManager::inst();
  return !dm || dm->OptionData().SoundLanguage() == eOptionSoundLanguage::VOICE_KR;
}

}  // namespace

// Sets the camera blends after the base set-up: going to a fixed camera is a hard cut of 0 s,
// coming back is eased over 1.5 s.
engine::Routine BossZoneWorld::Start() {
  engine::Ref<BossZoneWorld> self(this);
  co_await ZoneWorld::Start();
  if (!self) co_return;
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) {
    camera->SetToFixCameraBlendData(engine::BlendStyle::Cut, 0.0f);
    camera->SetFromFixCameraBlendData(engine::BlendStyle::EaseInOut, kCameraBlendOutSec);
  }
}

// Order matters here: pawns first, then the notice to the server, then the wait for the boss, then
// the intro. Called with a boss already present, it skips the loop and goes straight to the intro.
engine::Routine BossZoneWorld::SetupInstanceWorld(eInstanceIntroType introType) {
  engine::Ref<BossZoneWorld> self(this);
  SetIntroType(introType);
  co_await CreateMyPawn();
  if (!self) co_return;
  MyDebug::Log("!!! Finish CreateMyPawn", kBossLogColour);
  // Sent before the boss is awaited, so the server hears of the loaded map even if the boss takes
  // long or does not come.
  NetworkManager::inst().SendNtfyMapLoadComPlete();
  _curForceStaratWaitSec = 0.0f;
  // Adds up frame time, not clock time, until the limit. With frames of 0.5 s, thirty of them
  // reach 15.0, the next test fails and ForceStart runs. The break further down leaves the loop,
  // so ForceStart runs at most once per set-up.
  while (!BossMonsterPawn()) {
    if (_curForceStaratWaitSec < _foceStartMaxSec) {
      _curForceStaratWaitSec += engine::Time::deltaTime();
      co_await engine::NextFrame{};
      if (!self) co_return;
      continue;
    }
    ForceStart();
    // The boss may never come: a running fight passes the intro over.
    const engine::WaitUntil waited{
        [self] { return !self || self->BossMonsterPawn() || self->State() >= eNetInstanceState::START_BOSS; }};
    // This second wait has no time limit. A destroyed world ends it too, and the test below then
    // leaves before a member is touched.
    co_await waited;
    if (!self) co_return;
    break;
  }
  co_await PlayIntroCutscene();
}

// Takes the loading window down although the boss is still missing, so the player is not kept
// behind it during the open-ended wait that follows. A map without a MapScenes entry gets no
// music, but the windows close all the same.
void BossZoneWorld::ForceStart() {
  ++_forceStarts;
  if (DataManager* dm = DataManager::inst()) {
    if (std::optional<MapScenes> map = MapScenes::Find(dm->curMapIndex()))
      GameServices::Sound().PlayBGM(map->soundIndex, 0.75f, 1.0f);
  }
  ModelServices::Windows().CloseWindowToHome();
  DestroyLoadingWindow();
}

// Makes one of the two cut scenes; the flag picks both the factory and the Ref that receives the
// result. Setup runs inside the callback, so the callers find a cut scene that is ready to play,
// or test the Ref and go on without one.
engine::Routine BossZoneWorld::MakeCutScene(bool intro) {
  engine::Ref<BossZoneWorld> self(this);
  _isSetup = false;
  CutSceneCallback stored = [self, intro](BossCutScene* cutScene) {
    if (!self) return;
    if (cutScene) {
      (intro ? self->_introCutScene : self->_outtroCutScene) = cutScene;
      std::vector<engine::Any> args;
      // The cast gives null when there is no boss or it is no CharacterPawn, so Setup can be
      // handed a null pawn.
      args.emplace_back(dynamic_cast<CharacterPawn*>(self->BossMonsterPawn()));
      cutScene->Setup(std::move(args));
    }
    self->_isSetup = true;
  };
  // Just the chosen branch is evaluated, so the callback is moved from once.
  co_await (intro ? CreateIntro(std::move(stored)) : CreateOuttro(std::move(stored)));
  if (!self) co_return;
  // A cut scene that cannot be made ends the creation with no callback.
  _isSetup = true;
}

// Has three ways out: the fight is already running and no intro is made, the fight starts while
// the intro is being made, or the intro plays to its end or is stopped. The skip notice goes to
// the server in the last way alone, and there only if the intro was not stopped.
engine::Routine BossZoneWorld::PlayIntroCutscene() {
  engine::Ref<BossZoneWorld> self(this);
  if (State() > eNetInstanceState::START) {
    DestroyLoadingWindow();
    ShowBossHudAndCloseWindows();
    CutsceneManager::Services().ShowCanvas();
    co_return;
  }
  // Both marks are cleared before the first wait, so that values left by an earlier intro cannot
  // end the wait at the bottom at once.
  _isEnded = false;
  _introStopped = false;
  co_await MakeCutScene(true);
  if (!self) co_return;
  if (State() >= eNetInstanceState::START_BOSS) {
    // The fight started while the intro was being made: the boss stays in it.
    HandBackBoss();
    DestroyLoadingWindow();
    ShowBossHudAndCloseWindows();
    CutsceneManager::Services().ShowCanvas();
    co_return;
  }
  BossCutScene* intro = _introCutScene.Get();
  if (intro && !IsKoreanVoice()) {
    co_await LoadBossVoiceSound(intro);
    if (!self) co_return;
    // Read again from the Ref, because the cut scene may have been destroyed while its voice was
    // loading.
    intro = _introCutScene.Get();
  }
  if (intro) {
    // The delayed call is filed under the game object. StopInstanceIntroCutScene and Final cancel
    // by that same key, so a different key here would leave the end mark running after a stop.
    engine::GameObject* key = gameObject();
    intro->Play([self, key] {
      if (!self) return;
      UpdateManager::OnDelayCall(key, kIntroEndDelaySec, [self] {
        if (self) self->_isEnded = true;
      });
    });
  } else {
    _isEnded = true;  // nothing to watch: the routine goes on without it
  }
  // The canvas stays hidden while the cut scene panel opens over several frames, and is shown
  // again once the panel is there.
  CutsceneManager::Services().HideCanvas();
  DestroyLoadingWindow();
  co_await GameServices::Windows().OpenWindowAsync(kCutScenePanel);
  if (!self) co_return;
  CutsceneManager::Services().ShowCanvas();
  // A fight started by the server stops the intro and its end mark with it.
  const engine::WaitUntil waited2{[self] {
    return !self || self->_introStopped || (self->_isEnded && self->State() > eNetInstanceState::WAIT);
  }};
  co_await waited2;
  if (!self || _introStopped) co_return;
  SendBossSkipCutscene();
}

// Takes the clip's name from the cut scene, adds the locale suffix for the chosen voice language
// in place, and binds the clip when it arrives. A null cut scene or an empty name ends it without
// a load.
engine::Routine BossZoneWorld::LoadBossVoiceSound(BossCutScene* cutScene) {
  MyDebug::Log(" !!!!! Start LoadBossVoiceSound", kBossLogColour);
  engine::Ref<BossCutScene> scene(cutScene);
  std::string name = cutScene ? cutScene->GetVoiceSoundName() : std::string();
  if (name.empty()) co_return;
  if (DataManager* dm = DataManager::inst()) dm->OptionData().AttachVoiceLocaleSuffix(name);
  MyDebug::Log("Load VoiceSoundName = " + name, kBossLogColour);
  // Captures a Ref and not the raw pointer: the cut scene can be destroyed before the clip is
  // there, and the clip is then dropped.
  auto bindVoice = [scene](engine::AudioClip* clip) {
    if (clip && scene) scene->BindingVoiceAudioClip(clip);
  };
  co_await Arvelin::BaseAssetManager::LoadAudioClipAsync(name, std::move(bindVoice));
  MyDebug::Log(" !!!!! Complete LoadBossVoiceSound", kBossLogColour);
}

// Undoes the borrowing of the boss's model. The pawn is first moved to where its model stands,
// then InitModelParent takes the model back, so the two do not jump apart. It also works with no
// boss or no intro, doing the half that remains.
void BossZoneWorld::HandBackBoss() {
  BossCutScene* intro = _introCutScene.Get();
  auto* boss = dynamic_cast<CharacterPawn*>(BossMonsterPawn());
  if (boss) {
    if (PawnModel* model = boss->Model()) {
      boss->transform()->SetPosition(model->transform()->position());
      boss->transform()->SetRotation(model->transform()->rotation());
    }
    boss->InitModelParent();
  }
  if (intro) intro->Stop();
  // Written after Stop, so the position in the pawn's data is the one that holds, whatever the cut
  // scene left in the transform.
  if (boss && boss->PawnData()) boss->transform()->SetPosition(boss->PawnData()->Position());
  if (intro) intro->Destroy();
  _introCutScene = nullptr;
}

// Without a boss or an EventManager the HUD event is left out, but the windows still close.
void BossZoneWorld::ShowBossHudAndCloseWindows() {
  BasePawn* boss = BossMonsterPawn();
  if (EventManager* bus = EventManager::inst(); bus && boss) bus->OnShowBossHud(boss->GetPawnID());
  ModelServices::Windows().CloseWindowToHome();
}

void BossZoneWorld::StopInstanceIntroCutScene() {
  // Cancelled before anything else, so the delayed end mark cannot fire during the fade.
  UpdateManager::CancelDelayCall(gameObject());
  if (_introCutScene) {
    // Set before the fade begins, so the waiting PlayIntroCutscene returns without sending the
    // skip notice. With no intro in the Ref the mark stays as it is, and that routine's own state
    // test deals with the started fight.
    _introStopped = true;
    if (CameraManager::IsCamera(CameraManager::kWorldMain)) {
      CMPawnCamera* camera = CameraManager::camWorldMain();
      engine::Ref<BossZoneWorld> self(this);
      if (camera) {
        camera->FadeInOut(
            eUICanvasFadeType::OUT,
            [self] {
              if (!self) return;
              // Runs once the screen has faded out, so the player does not see the boss change
              // place or the cut scene vanish. Angle and field of view are also set before the
              // view fades in again.
              self->HandBackBoss();
              if (CameraManager::IsCamera(CameraManager::kWorldMain)) {
                if (CMPawnCamera* world = CameraManager::camWorldMain()) {
                  world->RefreshAngle(eCameraAngle::BackLow);
                  world->UpdateMaxFov();
                  world->FadeInOut(eUICanvasFadeType::IN, nullptr, false);
                }
              }
              self->ShowBossHudAndCloseWindows();
            },
            false);
        // The fade's callback does the rest; falling through would hand the boss back while the
        // intro is still visible. The code below is the same work done at once, for when there is
        // no world camera.
        return;
      }
    }
    HandBackBoss();
  }
  ShowBossHudAndCloseWindows();
}

void BossZoneWorld::PlayInstanceOuttroCutScene() { StartRoutine(PlayOuttroCutScene_Async()); }

// Fades out, clears windows and pawns away, opens the panel and builds the outtro behind the dark
// screen, then fades in and plays. The fade in comes after the voice is loaded, so the load is not
// seen.
engine::Routine BossZoneWorld::PlayOuttroCutScene_Async() {
  engine::Ref<BossZoneWorld> self(this);
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->FadeInOut(eUICanvasFadeType::OUT, nullptr, false);
  CutsceneManager::Services().HideCanvas();
  ModelServices::Windows().CloseWindowToHome();
  ForceDisappearAllPawn(true);
  co_await GameServices::Windows().OpenWindowAsync(kCutScenePanel);
  if (!self) co_return;
  co_await MakeCutScene(false);
  if (!self) co_return;
  BossCutScene* outtro = _outtroCutScene.Get();
  if (outtro && !IsKoreanVoice()) {
    co_await LoadBossVoiceSound(outtro);
    if (!self) co_return;
    outtro = _outtroCutScene.Get();
  }
  CutsceneManager::Services().ShowCanvas();
  if (CameraManager::IsCamera(CameraManager::kWorldMain))
    if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->FadeInOut(eUICanvasFadeType::IN, nullptr, false);
  if (outtro) {
    // The callback captures nothing: it reaches the server through DataManager, so it does not
    // need the world to be alive.
    outtro->Play([] { SendBossSkipCutscene(); });
  } else {
    SendBossSkipCutscene();  // without a cut scene the server is not kept waiting
  }
}

// The clean-up is one closure used two ways: as the fade's callback when there is a world camera,
// or called directly when there is none. It clears the Ref, so a later call returns at the first
// line.
void BossZoneWorld::StopInstanceOuttroCutScene() {
  if (!_outtroCutScene) return;
  engine::Ref<BossZoneWorld> self(this);
  auto done = [self] {
    if (!self) return;
    if (BossCutScene* outtro = self->_outtroCutScene.Get()) outtro->Destroy();
    self->_outtroCutScene = nullptr;
    CutsceneManager::Services().ShowCanvas();
    if (CMPawnCamera* world = CameraManager::camWorldMain()) world->FadeInOut(eUICanvasFadeType::IN, nullptr, false);
  };
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) {
    camera->FadeInOut(eUICanvasFadeType::OUT, std::move(done), false);
    return;
  }
  done();
}

// The boss and the delayed call are let go before the base class closes the zone, so the end mark
// does not fire into a world that is finished.
void BossZoneWorld::Final(engine::AnyArgs args_) {
  ClearBossMonsterPawn();
  UpdateManager::CancelDelayCall(gameObject());
  ZoneWorld::Final(std::move(args_));
}

// The key is taken by value: the routine outlives the call, and a reference to the caller's
// temporary string would dangle after the first wait.
engine::Routine BossZoneWorld::CreateCutScene(std::string key, CutSceneCallback callback) {
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<BossCutScene>(std::move(key), std::move(callback), nullptr,
                                                                      false, false);
}

// Has external linkage, unlike the keys below, because the header's alias WORLD_ZidozBoss_01 uses
// it as a template argument in every file that includes it.
extern const BossWorldKeys kZidozBossWorldKeys{"WORLD_ZidozBoss_01", "CUT_ZidozBoss_Mufasar_Intro",
                                           "CUT_ZidozBoss_Mufasar_Outtro"};

namespace {

// BossWorldOf takes its keys by reference, so the object's identity makes the class. Two maps
// sharing one object would be one and the same class, which is why each map has its own.
constexpr BossWorldKeys kAlQueltMoreza{"WORLD_AlQueltMorezaBoss_01", "CUT_AlqueltMorezaBoss_DilosLatemn_Intro",
                                       "CUT_AlqueltMorezaBoss_DilosLatemn_Outtro"};
constexpr BossWorldKeys kZuvavov{"WORLD_ZuvavovBoss_01", "CUT_ZuvavovBoss_Uraeus_Intro",
                                 "CUT_ZuvavovBoss_Uraeus_Outtro"};
constexpr BossWorldKeys kJaquin{"WORLD_JaquinBoss_01", "CUT_JaquinBoss_FranMothtein_Intro",
                                "CUT_JaquinBoss_FranMothtein_Outtro"};
constexpr BossWorldKeys kRirodid{"WORLD_RirodidBoss_01", "CUT_RirodidBoss_Novia_Intro", "CUT_RirodidBoss_Novia_Outtro"};
constexpr BossWorldKeys kPortoBello{"WORLD_PortoBelloBoss_01", "CUT_PortoBelloBoss_Chimera_Intro",
                                    "CUT_PortoBelloBoss_Chimera_Outtro"};
constexpr BossWorldKeys kTetra{"WORLD_TetraBoss_01", "CUT_TetraBoss_TreasureGolem_Intro",
                               "CUT_TetraBoss_TreasureGolem_Outtro"};
constexpr BossWorldKeys kVudaduz{"WORLD_VudaduzBoss_01", "CUT_VudaduzBoss_DoctorVudaduz_Intro",
                                 "CUT_VudaduzBoss_DoctorVudaduz_Outtro"};
constexpr BossWorldKeys kDozovi{"WORLD_DozoviBoss_01", "CUT_DozoviBoss_Boneless_Intro",
                                "CUT_DozoviBoss_Boneless_Outtro"};

}  // namespace

// A new boss map needs its own keys above and a line here.
void RegisterBossWorldClasses() {
  WorldClasses::Register<BossWorldOf<kAlQueltMoreza>>();
  WorldClasses::Register<BossWorldOf<kZuvavov>>();
  WorldClasses::Register<WORLD_ZidozBoss_01>();
  WorldClasses::Register<BossWorldOf<kJaquin>>();
  WorldClasses::Register<BossWorldOf<kRirodid>>();
  WorldClasses::Register<BossWorldOf<kPortoBello>>();
  WorldClasses::Register<BossWorldOf<kTetra>>();
  WorldClasses::Register<BossWorldOf<kVudaduz>>();
  WorldClasses::Register<BossWorldOf<kDozovi>>();
}

}  // namespace VORN
