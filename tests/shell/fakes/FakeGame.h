/*
 * Replaces the game's services with fakes that share one log, so a test can check the order of
 * calls across network, state, worlds, windows, start-up, sound and analytics. FakeGame owns the
 * log and the fakes, and its Install() must run before the code under test asks for a service. A
 * test steers the game through public fields and reads the log afterwards. Two slow managers stand
 * apart from this and write nothing to the log; they only make initialisation last several frames.
 */
#pragma once
// The layers above the shell as the main object and the modes see them: each
// fake writes what it is asked into one shared call log ("windows.Open
// UIPanel_StartMain") and answers from public fields.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "framework/BaseSoundManager.h"
#include "framework/BaseUIManager.h"
#include "runtime/Format.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"

namespace shelltest {

// Calls are compared as whole strings, arguments included, so a test must spell out an entry
// exactly as the fake writes it.
struct GameCallLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  bool Has(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  int Count(const std::string& call) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& c : calls) n += c == call;
    return n;
  }
  // Index of the first call equal to `call` at or after `from`; -1 when none.
  int Find(const std::string& call, int from = 0) const {
    // Passing the last result plus one finds the next occurrence, which is how an order can be
    // checked: with entries a, b, a, searching for a from 1 gives 2. A start beyond the end gives
    // -1.
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }
};

inline engine::Routine WaitFrames(int n) {
  // A count of 0 or less ends without waiting for a frame.
  for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
}

// Like the other fakes here, it holds a reference to the log and does not own it, so the log must
// live longer than the fake.
class FakeGameNetwork : public VORN::IGameNetwork {
 public:
  explicit FakeGameNetwork(GameCallLog& log) : log_(log) {}
  bool loginAddressOk = true;
  void Initialize(engine::Behaviour*) override { log_.Add("network.Initialize"); }
  // Counted and kept out of the log, so repeated updates do not bury the calls whose order
  // matters.
  void Update() override { ++updates; }
  void OnApplicationPause(bool pause) override { log_.Add(std::string("network.Pause ") + (pause ? "on" : "off")); }
  void OnApplicationQuit() override { log_.Add("network.OnApplicationQuit"); }
  void AllDisconnect() override { log_.Add("network.AllDisconnect"); }
  bool SetLoginAddress(const std::string& address, int32_t port) override {
    log_.Add("network.SetLoginAddress " + address + ":" + std::to_string(port));
    return loginAddressOk;
  }
  void SendCraftLimitInfo(uint64_t, std::function<void()> onApplied) override {
    log_.Add("network.SendCraftLimitInfo");
    // The answer arrives inside the call, so the caller's callback runs before SendCraftLimitInfo
    // returns.
    if (onApplied) onApplied();
  }
  void SendHttp_GuildData(uint64_t guildUid) override { log_.Add("network.GuildData " + std::to_string(guildUid)); }
  int updates = 0;

 private:
  GameCallLog& log_;
};

// Most answers are plain fields that only the test changes. Map index and service type are the
// exceptions: their setters store the new value, so later questions see it.
class FakeGameState : public VORN::IClientState {
 public:
  explicit FakeGameState(GameCallLog& log) : log_(log) {}
  bool barrackInfo = false;
  int64_t mapIndex = 10;
  VORN::eNetAreaType areaType = VORN::eNetAreaType::ZONE_FIELD;
  VORN::eNetInstanceState instanceState{};
  VORN::eNetInstanceResult instanceResult{};
  bool resultByTriggers = false;
  VORN::eInstanceIntroType introType = VORN::eInstanceIntroType::NONE;
  bool allDead = false;
  uint64_t guildUid = 0;
  engine::Vector3 leader{1, 2, 3};
  int32_t muteFlags = 0;
  int32_t bgmSlider = 80;
  Arvelin::eAppServiceType serviceType = Arvelin::eAppServiceType::UNKNOWN;

  void Initialize(engine::GameObject*) override { log_.Add("state.Initialize"); }
  void OnDestroy() override { log_.Add("state.OnDestroy"); }
  Arvelin::eAppServiceType AppServiceType() override { return serviceType; }
  void SetAppServiceType(Arvelin::eAppServiceType t) override { serviceType = t; }
  void ApplyStartSceneOptions() override { log_.Add("state.ApplyStartSceneOptions"); }
  void InitializeData() override { log_.Add("state.InitializeData"); }
  bool isRecvBarrackInfo() override { return barrackInfo; }
  int32_t SoundMuteFlags() override { return muteFlags; }
  int32_t BgmSliderValue() override { return bgmSlider; }
  uint64_t GuildUid() override { return guildUid; }
  int64_t curMapIndex() override { return mapIndex; }
  VORN::eNetAreaType curMapAreaType() override { return areaType; }
  void UpdateMapInfos(int64_t index) override {
    // Only the index follows the move; areaType keeps its value, so a test that moves to another
    // kind of map must set it too.
    mapIndex = index;
    log_.Add("state.UpdateMapInfos " + std::to_string(index));
  }
  void SendShopUserInfo() override { log_.Add("state.SendShopUserInfo"); }
  void SendPkt_OnlyTheFirst() override { log_.Add("state.SendPkt_OnlyTheFirst"); }
  void SendHttp_GuildBattleInfo() override { log_.Add("state.SendHttp_GuildBattleInfo"); }
  engine::Vector3 LeaderPosition() override { return leader; }
  float LeaderDirection() override { return 90.0f; }
  // Logs the position but leaves leader untouched, so LeaderPosition() keeps its old answer.
  void SetHeroPositions(engine::Vector3 p, float d) override {
    log_.Add(runtime::Format("state.SetHeroPositions {0},{1},{2} {3}", {p.x, p.y, p.z, d}));
  }
  bool IsAllHeroDead() override { return allDead; }
  void RefreshPartyMembers() override { log_.Add("state.RefreshPartyMembers"); }
  void RefreshNpcData() override { log_.Add("state.RefreshNpcData"); }
  void SetAutoHunting(bool on) override { log_.Add(std::string("state.SetAutoHunting ") + (on ? "on" : "off")); }
  VORN::eNetInstanceResult InstanceResult() override { return instanceResult; }
  bool IsInstanceResultTSAction() override { return resultByTriggers; }
  VORN::eNetInstanceState InstanceState() override { return instanceState; }
  VORN::eInstanceIntroType InstanceIntroType() override { return introType; }
  // Does not touch allDead: IsAllHeroDead() goes on answering what the test set.
  void SetAllDead(bool v) override { log_.Add(std::string("state.SetAllDead ") + (v ? "true" : "false")); }
  void SendPK_InstanceSkipCutscene() override { log_.Add("state.SendPK_InstanceSkipCutscene"); }
  void SetInstanceTrigger() override { log_.Add("state.SetInstanceTrigger"); }
  void ShowGuildBattleStartMessage() override { log_.Add("state.ShowGuildBattleStartMessage"); }
  void ChangeGvgGameState(VORN::eNetInstanceState s) override {
    // The state is logged as its number, and instanceState does not follow it.
    log_.Add("state.ChangeGvgGameState " + std::to_string(static_cast<int>(s)));
  }
  void StartGvgTimer(VORN::eNetInstanceState s) override {
    log_.Add("state.StartGvgTimer " + std::to_string(static_cast<int>(s)));
  }

 private:
  GameCallLog& log_;
};

class FakeGameWorlds : public VORN::IGameWorlds {
 public:
  explicit FakeGameWorlds(GameCallLog& log) : log_(log) {}
  bool zoneWorld = true;
  int32_t startCharacters = 0;
  // The names are taken by value because a coroutine may outlive the call that started it;
  // references could dangle after the first wait.
  engine::Routine OpenWorldAsync(std::string world, std::string map) override {
    log_.Add("worlds.OpenWorldAsync " + world + " " + map);
    // Takes one frame, so a caller that does not wait for the world moves on visibly too early.
    co_await engine::NextFrame{};
  }
  engine::Routine CloseWorldAsync() override {
    // Without a co_await this is an ordinary function: the entry is written at the call itself,
    // whether or not the returned empty routine is ever run. The other members that return an
    // empty routine work the same way.
    log_.Add("worlds.CloseWorldAsync");
    return {};
  }
  void ClearTriggers() override { log_.Add("worlds.ClearTriggers"); }
  engine::Routine OpenBarrackHall() override {
    log_.Add("worlds.OpenBarrackHall");
    return {};
  }
  int32_t StartCharacterCount() override { return startCharacters; }
  engine::Routine MakeDressRoomCharacter(std::string asset, std::string pawn, std::string code, int64_t index,
                                         int32_t position) override {
    // The position comes last, marked with @, so it cannot be confused with the index before it.
    log_.Add("worlds.MakeDressRoomCharacter " + asset + " " + pawn + " " + code + " " + std::to_string(index) +
             " @" + std::to_string(position));
    return {};
  }
  void InitStartBarrackCharacterList() override { log_.Add("worlds.InitStartBarrackCharacterList"); }
  engine::Routine MakeBarrackHallTeamChar() override {
    log_.Add("worlds.MakeBarrackHallTeamChar");
    return {};
  }
  bool HasZoneWorld() override { return zoneWorld; }
  // Logged only; nothing in this fake remembers the state.
  void SetZoneInstanceState(VORN::eNetInstanceState s) override {
    log_.Add("worlds.SetZoneInstanceState " + std::to_string(static_cast<int>(s)));
  }
  void InitFx() override { log_.Add("worlds.InitFx"); }
  void ClearAttackingMonsters() override { log_.Add("worlds.ClearAttackingMonsters"); }
  engine::Routine InitPawn() override {
    log_.Add("worlds.InitPawn");
    return {};
  }
  engine::Routine CreateMyPawn() override {
    log_.Add("worlds.CreateMyPawn");
    return {};
  }
  engine::Routine CreateNpcPawnAsync() override {
    log_.Add("worlds.CreateNpcPawnAsync");
    return {};
  }
  engine::Routine SetupInstanceWorld(VORN::eInstanceIntroType t) override {
    log_.Add("worlds.SetupInstanceWorld " + std::to_string(static_cast<int>(t)));
    return {};
  }
  void StopInstanceIntroCutScene() override { log_.Add("worlds.StopInstanceIntroCutScene"); }
  void PlayInstanceOuttroCutScene() override { log_.Add("worlds.PlayInstanceOuttroCutScene"); }
  void StopInstanceOuttroCutScene() override { log_.Add("worlds.StopInstanceOuttroCutScene"); }
  void Final() override { log_.Add("worlds.Final"); }

 private:
  GameCallLog& log_;
};

// Windows open after `openFrames` frames and then exist until destroyed.
class FakeGameWindows : public VORN::IGameWindows {
 public:
  explicit FakeGameWindows(GameCallLog& log) : log_(log) {}
  int openFrames = 1;
  bool familyDone = true;
  std::vector<std::string> open;
  engine::AnyArgs lastArgs;

  engine::Routine OpenWindowAsync(std::string name, engine::AnyArgs args) override {
    log_.Add("windows.OpenAsync " + name);
    // Only the arguments of the latest asynchronous open are kept; the next one overwrites them.
    lastArgs = std::move(args);
    co_await WaitFrames(openFrames);
    // Checked after the wait, not before, because the same window may have been opened in the
    // meantime. This keeps each name in the list once.
    if (!Exists(name)) open.push_back(name);
  }
  void OpenWindow(std::string_view name) override {
    log_.Add("windows.Open " + std::string(name));
    // Opens at once, without openFrames, and adds no second entry for a window that is already
    // there.
    if (!Exists(name)) open.emplace_back(name);
  }
  bool Exists(std::string_view name) override {
    for (const auto& w : open)
      if (w == name) return true;
    return false;
  }
  // Existing and showing are the same thing here. CloseWindow() only logs, so a closed window
  // still counts as shown until DestroyWindow() removes it.
  bool IsShow(std::string_view name) override { return Exists(name); }
  void ShowWindow(std::string_view name) override { log_.Add("windows.Show " + std::string(name)); }
  void CloseWindow(std::string_view name) override { log_.Add("windows.Close " + std::string(name)); }
  void CloseTopWindow() override { log_.Add("windows.CloseTop"); }
  void DestroyWindow(std::string_view name) override {
    log_.Add("windows.Destroy " + std::string(name));
    // Does nothing when the name is not open; the call is logged either way.
    std::erase(open, std::string(name));
  }
  // Logs but keeps the list of open windows, so Exists() still finds them. Only DestroyWindow()
  // takes a name out.
  void DestroyWindows() override { log_.Add("windows.DestroyWindows"); }
  void ClearSprites() override { log_.Add("windows.ClearSprites"); }
  engine::Routine PreCreateUIs() override {
    log_.Add("windows.PreCreateUIs");
    return {};
  }
  engine::Routine PostCreateUIs() override {
    log_.Add("windows.PostCreateUIs");
    return {};
  }
  void Clear() override { log_.Add("windows.Clear"); }
  engine::Routine SetupRunMain() override {
    log_.Add("windows.SetupRunMain");
    return {};
  }
  void NoticeAreaName(int64_t map) override { log_.Add("windows.NoticeAreaName " + std::to_string(map)); }
  void HideTimeLimitCount() override { log_.Add("windows.HideTimeLimitCount"); }
  void OpenEmergencyAfterMapMove() override { log_.Add("windows.OpenEmergency"); }
  bool IsFamilyCreateDone() override { return familyDone; }

 private:
  GameCallLog& log_;
};

// Holds the answers that decide how far start-up gets: login, family, character, verification and
// patch size. The test changes them while the game runs, or before it starts.
class FakeGameStartup : public VORN::IGameStartup {
 public:
  explicit FakeGameStartup(GameCallLog& log) : log_(log) {}
  bool completeLogin = false;
  bool createdFamily = false;
  bool selectedCharacter = false;
  bool verified = true;
  int64_t patchSize = 0;
  int32_t patchCount = 0;
  bool noLogo = true;  // the neutral init window's path

  void StartLogo() override {
    log_.Add("startup.StartLogo");
    // With noLogo set the call goes on to the interface's own StartLogo(); otherwise it ends here
    // and the test has to take the next step.
    if (noLogo) IGameStartup::StartLogo();
  }
  bool IsCompleteLogin() override { return completeLogin; }
  bool IsCreatedFamily() override { return createdFamily; }
  bool IsSelectedCharacter() override { return selectedCharacter; }
  void SetUI(VORN::eStartMainUI face) override { log_.Add("startup.SetUI " + std::to_string(static_cast<int>(face))); }
  void UpdateText_Version() override { log_.Add("startup.UpdateText_Version"); }
  void UpdateConfigLastSelectLanguage() override { log_.Add("startup.UpdateConfigLastSelectLanguage"); }
  engine::Routine OpenPatchDialog(int64_t size, int32_t count) override {
    // Size first, then count. The dialog is over at once, as the empty routine has nothing to wait
    // for.
    log_.Add("startup.OpenPatchDialog " + std::to_string(size) + " " + std::to_string(count));
    return {};
  }
  engine::Routine DownloadVerifyInfo() override {
    log_.Add("startup.DownloadVerifyInfo");
    return {};
  }
  bool IsVerified() override { return verified; }
  engine::Routine InitAssetManifest() override {
    log_.Add("startup.InitAssetManifest");
    return {};
  }
  engine::Routine CheckDownloadPatch(std::function<void(int64_t, int32_t)> done) override {
    log_.Add("startup.CheckDownloadPatch");
    // Reports the result before the routine is returned, so the caller must have its receiving
    // variables ready at the call. The defaults report 0 bytes in 0 files.
    if (done) done(patchSize, patchCount);
    return {};
  }

 private:
  GameCallLog& log_;
};

class FakeGameSound : public VORN::IGameSound {
 public:
  explicit FakeGameSound(GameCallLog& log) : log_(log) {}
  // The two float arguments are not recorded, so a test cannot check them here;
  // PlayDownloadMusic() does log its volume.
  void PlayBGM(int64_t index, float, float) override { log_.Add("sound.PlayBGM " + std::to_string(index)); }
  void StopBGM() override { log_.Add("sound.StopBGM"); }
  void PlaySE(std::string_view name) override { log_.Add("sound.PlaySE " + std::string(name)); }
  engine::Routine LoadSoundController() override {
    log_.Add("sound.LoadSoundController");
    return {};
  }
  void PlayDownloadMusic(float volume) override { log_.Add(runtime::Format("sound.PlayDownloadMusic {0}", {volume})); }
  void StopDownloadMusic() override { log_.Add("sound.StopDownloadMusic"); }

 private:
  GameCallLog& log_;
};

class FakeGameAnalytics : public VORN::IGameAnalytics {
 public:
  explicit FakeGameAnalytics(GameCallLog& log) : log_(log) {}
  void LoginBefore() override { log_.Add("analytics.LoginBefore"); }
  void LogOut() override { log_.Add("analytics.LogOut"); }

 private:
  GameCallLog& log_;
};

// Manager steps go into a list of their own with frame numbers, while scenes and waits join the
// shared log and so can be placed among the service calls.
class FakeGameProgress : public VORN::IGameProgress {
 public:
  explicit FakeGameProgress(GameCallLog& log) : log_(log) {}
  // Each step with the frame in which it ended.
  std::vector<std::pair<std::string, int>> steps;
  void OnManagerStep(int step, std::string_view name, bool built) override {
    // A step reads like "3 UIManager", with " (not built)" added when nothing was made. The frame
    // number lets a test see how long a step took by comparing it with the step before.
    steps.emplace_back(std::to_string(step) + " " + std::string(name) + (built ? "" : " (not built)"),
                       engine::Time::frameCount());
  }
  void OnSceneReached(std::string_view scene) override { log_.Add("scene " + std::string(scene)); }
  void OnWaiting(std::string_view what) override { log_.Add("waiting " + std::string(what)); }

 private:
  GameCallLog& log_;
};

// One of each, registered together.
struct FakeGame {
  // Must stay the first member: members are built in the order they are declared, and each fake
  // below binds a reference to it. A copy of FakeGame would share the fakes, which would still
  // write to the original's log.
  GameCallLog log;
  std::shared_ptr<FakeGameNetwork> network = std::make_shared<FakeGameNetwork>(log);
  std::shared_ptr<FakeGameState> state = std::make_shared<FakeGameState>(log);
  std::shared_ptr<FakeGameWorlds> worlds = std::make_shared<FakeGameWorlds>(log);
  std::shared_ptr<FakeGameWindows> windows = std::make_shared<FakeGameWindows>(log);
  std::shared_ptr<FakeGameStartup> startup = std::make_shared<FakeGameStartup>(log);
  std::shared_ptr<FakeGameSound> sound = std::make_shared<FakeGameSound>(log);
  std::shared_ptr<FakeGameAnalytics> analytics = std::make_shared<FakeGameAnalytics>(log);
  std::shared_ptr<FakeGameProgress> progress = std::make_shared<FakeGameProgress>(log);

  // Hands over the same objects the test holds, so fields changed after this call still take
  // effect. Call it on a FakeGame that stays alive for as long as the services are used, since the
  // fakes write into its log.
  void Install() {
    VORN::GameServices s;
    s.network = network;
    s.clientState = state;
    s.worlds = worlds;
    s.windows = windows;
    s.startup = startup;
    s.sound = sound;
    s.analytics = analytics;
    s.progress = progress;
    VORN::GameServices::Set(s);
  }
};

// Own-object managers whose initialisation takes frames.
class SlowUIManager final : public Arvelin::BaseUIManager {
  VORN_ENGINE_TYPE(SlowUIManager, Arvelin::BaseUIManager)

 public:
  // Static because the object is made by the registered maker, leaving the test no instance to set
  // up beforehand. A changed value lasts into later tests until it is put back.
  static inline int initFrames = 3;
  // Read when the routine runs, so initFrames has to be set before initialisation begins.
  engine::Routine Initialize() override { co_await WaitFrames(initFrames); }
  void Terminate() override {}
};

class SlowSoundManager final : public Arvelin::BaseSoundManager {
  VORN_ENGINE_TYPE(SlowSoundManager, Arvelin::BaseSoundManager)

 public:
  // One frame fewer than the UI manager by default, so the two take different times to finish.
  static inline int initFrames = 2;
  engine::Routine Initialize() override { co_await WaitFrames(initFrames); }
};

// Registers the two as the makers of their rows, objects in the init scene.
inline void RegisterFakeOwnManagers() {
  // Each entry pairs two functions: one creates a game object carrying the slow manager, the other
  // is MakeManager for the same class under its base type. Call this before the game builds its
  // managers, or the fakes come too late.
  VORN::GameMain::SetManagerMaker(
      "UIManager", {[] { engine::GameObject::Create("UIManager")->AddComponent<SlowUIManager>(); },
                    &VORN::GameMain::MakeManager<SlowUIManager, Arvelin::BaseUIManager>});
  VORN::GameMain::SetManagerMaker(
      "SoundManager", {[] { engine::GameObject::Create("SoundManager")->AddComponent<SlowSoundManager>(); },
                       &VORN::GameMain::MakeManager<SlowSoundManager, Arvelin::BaseSoundManager>});
}

}  // namespace shelltest
