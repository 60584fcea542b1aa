// The game client's entry: registers the game's scenes and what this build
// has of the layers above the shell, loads the init scene and runs the
// engine's frame loop from the wall clock at the target frame rate. It prints
// each manager as its creation step ends, each scene reached and what the
// start mode waits on. It ends through the client's own quit at the end of a
// bounded run or on Ctrl-C (SIGINT, SIGTERM), or when the game itself quits.
// Given the local server set's ready line (./vorn run --testworld), it
// trusts the set's CA and takes its frame key table.
//
//   vorn-client [--seconds S] [--frames N] [--content DIR] [--peers READY-LINE]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "framework/Utils.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/GameMain.h"
#include "shell/GameScenes.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "startup/SignInRegistration.h"
#include "startup/BarrackRoad.h"
#include "startup/BarrackTestWorld.h"
#include "startup/StartupServices.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"

namespace {

volatile std::sig_atomic_t g_signalled = 0;

void OnSignal(int) { g_signalled = 1; }

bool ParsePositive(const char* text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (!end || *end != '\0' || !(v > 0.0) || v > 1e9) return false;
  out = v;
  return true;
}

// The progress a person starting the client wants to see.
class ConsoleProgress final : public VORN::IGameProgress {
 public:
  void OnManagerStep(int step, std::string_view name, bool built) override {
    std::printf("vorn: step %2d  %.*s%s\n", step, static_cast<int>(name.size()), name.data(),
                built ? "" : "  (not built)");
    std::fflush(stdout);
  }
  void OnSceneReached(std::string_view sceneName) override {
    std::printf("vorn: scene %.*s\n", static_cast<int>(sceneName.size()), sceneName.data());
    std::fflush(stdout);
  }
  void OnWaiting(std::string_view what) override {
    std::printf("vorn: waiting: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stdout);
  }
};

// Messages and dialogs go to the window layer and to the console.
class ConsolePopups final : public VORN::UIPopupServices {
 public:
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    std::printf("vorn: message: %s\n", text.c_str());
    UIPopupServices::OpenMessagePanel(text, isAutoClose);
  }
  void OpenDialog(VORN::eDialogWindow window, VORN::DialogSetup setup) override {
    std::printf("vorn: dialog: %s: %s\n", setup.title.c_str(), setup.contents.c_str());
    std::fflush(stdout);
    UIPopupServices::OpenDialog(window, std::move(setup));
  }
};

// The network layer as the main object drives it.
class AppNetwork final : public VORN::IGameNetwork {
 public:
  void Initialize(engine::Behaviour* driver) override {
    VORN::NetworkManager::inst().Initialize(VORN::DataManager::inst(), driver);
    // Tutorial progress is kept by the web-API server. A save that never got
    // its answer stays unsaved, to be sent again.
    VORN::DataManager::inst()->SetTutorialSaveSender(
        [](std::vector<int32_t> words, std::function<void(VORN::eNetResultType)> done) {
          VORN::NetworkManager::inst().SendHttp_TutorialSave(
              std::move(words), done, [done](const auto&) { done(VORN::eNetResultType::FAIL); });
        });
  }
  void Update() override { VORN::NetworkManager::inst().Pump(); }
  void OnApplicationPause(bool pause) override { VORN::NetworkManager::inst().OnApplicationPause(pause); }
  void OnApplicationQuit() override { VORN::NetworkManager::inst().OnApplicationQuit(); }
  void AllDisconnect() override { VORN::NetworkManager::inst().AllDisconnect(); }
  bool SetLoginAddress(const std::string& address, int32_t port) override {
    return VORN::NetworkManager::inst().HttpLogin().SetAddress(address, port, "application/octet-stream");
  }
};

// NetworkManager::SendToStartScene's scene request.
class AppNetScenes final : public VORN::INetSceneManager {
 public:
  void OpenStartScene(bool showLoadingScreen) override {
    if (VORN::SceneManager* scenes = VORN::SceneManager::inst()) {
      scenes->OpenScene(VORN::eSceneType::GAME_01_START, showLoadingScreen);
    }
  }
};

// Every file under the content folder is an asset keyed by its relative path
// without the extension ("PatchTable.bytes" is "PatchTable").
int RegisterContent(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int count = 0;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path relative = fs::relative(it->path(), folder, ec);
    if (ec) continue;
    fs::path key = relative;
    key.replace_extension();
    if (engine::AssetCatalogue::RegisterFile(key.generic_string(), relative.generic_string())) ++count;
  }
  return count;
}

// The set's CA joins the trusted ones (the system's stay) and its key table
// scrambles the frames; false with a message when the line is not usable.
bool UsePeers(const std::string& line) {
  const auto ready = nlohmann::json::parse(line, nullptr, false);
  if (!ready.is_object() || !ready.contains("ca") || !ready["ca"].is_string() || !ready.contains("keys") ||
      !ready["keys"].is_string()) {
    std::fprintf(stderr, "vorn-client: --peers: not a ready line of vorn-testworld\n");
    return false;
  }
  const std::string ca = ready["ca"].get<std::string>();
  if (!std::filesystem::is_regular_file(ca)) {
    std::fprintf(stderr, "vorn-client: --peers: no CA file %s\n", ca.c_str());
    return false;
  }
  try {
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(ready["keys"].get<std::string>()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-client: --peers: %s\n", e.what());
    return false;
  }
  engine::WebRequestSystem::Instance().AddTrustedCaFile(ca);
  std::printf("vorn: local servers of scenario %s: %s\n", ready.value("scenario", "?").c_str(),
              ready.contains("ports") ? ready["ports"].dump().c_str() : "{}");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  double maxFrames = 0.0;
  std::string content;
  std::string peers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc && ParsePositive(argv[i + 1], seconds)) {
      ++i;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && ParsePositive(argv[i + 1], maxFrames)) {
      ++i;
    } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content = argv[++i];
    } else if (std::strcmp(argv[i], "--peers") == 0 && i + 1 < argc) {
      peers = argv[++i];
    } else {
      std::fprintf(stderr, "usage: vorn-client [--seconds S] [--frames N] [--content DIR] [--peers READY-LINE]\n");
      return 2;
    }
  }
  if (!peers.empty() && !UsePeers(peers)) return 2;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point origin = Clock::now();
  engine::Time::SetRealtimeSource(
      [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); });

  // Settings reach the disk periodically and at quit, so a crash loses at
  // most the last few seconds of changes.
  engine::Engine::AddFramePump(engine::FramePhase::EndOfFrame,
                               [] { engine::PlayerPrefs::FlushIfDue(engine::Time::realtimeSinceStartup()); });

  if (!content.empty()) {
    if (!std::filesystem::is_directory(content)) {
      std::fprintf(stderr, "vorn-client: --content %s: not a folder\n", content.c_str());
      return 2;
    }
    engine::AssetCatalogue::SetContentFolder(content);
    std::printf("vorn: content %s (%d files)\n", content.c_str(), RegisterContent(content));
  } else {
    std::printf("vorn: no --content folder: documents and tables will be missing\n");
  }

  auto netScenes = std::make_shared<AppNetScenes>();
  VORN::NetworkManager::inst().SetServices(VORN::NetServices{nullptr, netScenes.get(), nullptr});
  VORN::GameServices services;
  services.network = std::make_shared<AppNetwork>();
  services.clientState = VORN::MakeClientStateService();
  services.progress = std::make_shared<ConsoleProgress>();
  services.windows = std::make_shared<VORN::BarrackGameWindows>();
  services.startup = std::make_shared<VORN::StartupGame>();
  // The barrack hall until the world subsystem exists.
  services.worlds = std::make_shared<VORN::BarrackTestWorld>();
  VORN::InstallStartupServices();
  VORN::RegisterUIManager([netScenes](VORN::UIManager& ui) {
    VORN::NetworkManager::inst().SetServices(VORN::NetServices{&ui, netScenes.get(), nullptr});
  });
  VORN::GameServices::Set(services);
  VORN::Utils::SetPopupServices(std::make_shared<ConsolePopups>());
  VORN::Experimental::RegisterSignInManagers();
  VORN::RegisterGameScenes();
  engine::SceneManager::LoadScene(VORN::SceneManager::SCENE_NAMES[0]);

  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  const Clock::time_point stopAt = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  long frames = 0;
  double busySeconds = 0.0;
  const char* reason = nullptr;
  for (;;) {
    const Clock::time_point now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine::Engine::Tick(dt);
    ++frames;
    busySeconds += std::chrono::duration<double>(Clock::now() - now).count();
    if (engine::Engine::IsQuitRequested()) {
      if (!reason) reason = "the game's quit";
      break;
    }
    if (g_signalled) {
      reason = "signal";
    } else if (maxFrames > 0.0 && static_cast<double>(frames) >= maxFrames) {
      reason = "frame limit";
    } else if (Clock::now() >= stopAt) {
      reason = "time limit";
    }
    // The client's own quit: the quit flag first, then the engine's quit,
    // which ends the loop after one more frame.
    if (reason && !Arvelin::Utils::App::IsQuit) Arvelin::Utils::App::QuitPlayer();
    const int fps = engine::Engine::targetFrameRate();
    if (fps > 0) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      if (next < Clock::now()) next = Clock::now();  // late: do not try to catch up
      std::this_thread::sleep_until(next);
    }
  }
  engine::Engine::RaiseApplicationQuit();
  engine::PlayerPrefs::OnQuit();
  const double elapsed = std::chrono::duration<double>(Clock::now() - origin).count();
  engine::Engine::Reset();
  VORN::GameServices::Reset();
  VORN::NetworkManager::inst().SetServices({});
  std::printf("vorn-client: ran %ld frames in %.2f s (target %d fps, engine time %.3f ms per frame); stopped by %s\n",
              frames, elapsed, engine::Engine::targetFrameRate(), frames ? busySeconds * 1000.0 / frames : 0.0, reason);
  return 0;
}
