// The game client's entry: registers the game's scenes and what this build
// has of the layers above the shell, loads the init scene and runs the
// engine's frame loop from the wall clock at the target frame rate. It prints
// each manager as its creation step ends, each scene reached and what the
// start mode waits on. It ends through the client's own quit at the end of a
// bounded run or on Ctrl-C (SIGINT, SIGTERM), or when the game itself quits.
// Given the local server set's ready line (./vorn run --testworld), it
// trusts the set's CA and takes its frame key table. With --play a player
// presses its way to the barrack: the run ends there with exit 0, or with
// exit 1 naming the stage that failed or was still awaited at the limit.
// With --day the player goes on past the field's arrival through the day's
// stages and the run ends at "day done" with a summary line.
//
//   vorn-client [--seconds S] [--frames N] [--content DIR] [--data-dir DIR]
//               [--peers READY-LINE] [--verify-url URL] [--ca-file PEM]
//               [--key-table FILE] [--play] [--to-field] [--through-portal] [--day]
//               [--request-time-out S]
// --request-time-out shortens each web request's try (60 s), so a check of
// the unanswered road runs in seconds.
#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "apps/vorn-client/PressPhases.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/HostStall.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/storage/ApplicationData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "framework/Utils.h"
#include "net/chat/NetWSChatClient.h"
#include "net/http/NetHttpClients.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMain.h"
#include "shell/GameScenes.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "shell/Utils.h"
#include "startup/SignInRegistration.h"
#include "startup/StartupServices.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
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

struct Peers {
  std::string verifyUrl;
  std::string caFile;
  std::string keyTable;
};

// The ready line's verify address, CA and key table; false with a message
// when the line is not usable.
bool ReadReadyLine(const std::string& line, Peers& peers) {
  const auto ready = nlohmann::json::parse(line, nullptr, false);
  if (!ready.is_object() || !ready.contains("ca") || !ready["ca"].is_string() || !ready.contains("keys") ||
      !ready["keys"].is_string()) {
    std::fprintf(stderr, "vorn-client: --peers: not a ready line of vorn-testworld\n");
    return false;
  }
  peers.caFile = ready["ca"].get<std::string>();
  peers.keyTable = ready["keys"].get<std::string>();
  if (ready.contains("verify") && ready["verify"].is_string()) peers.verifyUrl = ready["verify"].get<std::string>();
  std::printf("vorn: local servers of scenario %s: %s\n", ready.value("scenario", "?").c_str(),
              ready.contains("ports") ? ready["ports"].dump().c_str() : "{}");
  return true;
}

// The CA joins the trusted ones (the system's stay), the key table
// scrambles the frames and the verify address replaces the built-in one.
bool UsePeers(const Peers& peers) {
  if (!peers.caFile.empty()) {
    if (!std::filesystem::is_regular_file(peers.caFile)) {
      std::fprintf(stderr, "vorn-client: no CA file %s\n", peers.caFile.c_str());
      return false;
    }
    engine::WebRequestSystem::Instance().AddTrustedCaFile(peers.caFile);
    // The chat hub checks its server with its own TLS: the same authority.
    std::ifstream in(peers.caFile, std::ios::binary);
    VORN::NetPacket::NetWSChatClient::Settings chat;
    chat.hub.extraCaPem = {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    VORN::NetworkManager::inst()._chatClient().SetSettings(chat);
  }
  if (!peers.keyTable.empty()) {
    try {
      Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(peers.keyTable));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vorn-client: --key-table: %s\n", e.what());
      return false;
    }
  }
  if (!peers.verifyUrl.empty()) {
    if (peers.verifyUrl.rfind("https://", 0) != 0) {
      std::fprintf(stderr, "vorn-client: --verify-url: not an https address\n");
      return false;
    }
    VORN::BuildSettingDocument::SetVerifyUrl(peers.verifyUrl);
  }
  return true;
}

// The process's peak resident memory in MB (0 where the system cannot say).
double PeakResidentMb() {
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The loader reads the program's relocation table once, before main; its
// pages (a few MB, read-only and clean) would otherwise stay resident for the
// whole run. Dropped, they come back from the file should anything read them.
void ReleaseStartupRelocations() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
          const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
          uintptr_t table = 0;
          size_t bytes = 0;
          for (; dyn->d_tag != DT_NULL; ++dyn) {
            if (dyn->d_tag == DT_RELA) table = dyn->d_un.d_ptr;
            if (dyn->d_tag == DT_RELASZ) bytes = dyn->d_un.d_val;
          }
          // The loader may or may not have moved the entry by the load address.
          if (table != 0 && table < info->dlpi_addr) table += info->dlpi_addr;
          const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
          const uintptr_t first = (table + page - 1) / page * page;
          const uintptr_t end = (table + bytes) / page * page;
          if (table != 0 && end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
        }
        return 1;  // the program itself comes first
      },
      nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  ReleaseStartupRelocations();
  double seconds = 2.0;
  double maxFrames = 0.0;
  std::string content;
  std::string dataDir;
  Peers peers;
  bool play = false;
  bool toField = false;
  bool throughPortal = false;
  bool day = false;
  bool secondsGiven = false;
  double requestTimeOut = 0.0;
  const char* usage =
      "usage: vorn-client [--seconds S] [--frames N] [--content DIR] [--data-dir DIR] [--peers READY-LINE]\n"
      "                   [--verify-url URL] [--ca-file PEM] [--key-table FILE] [--play] [--to-field]\n"
      "                   [--through-portal] [--day] [--request-time-out S]\n";
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    const bool isSeconds = std::strcmp(argv[i], "--seconds") == 0;
    if ((isSeconds || std::strcmp(argv[i], "--frames") == 0) && hasValue) {
      if (!ParsePositive(argv[i + 1], isSeconds ? seconds : maxFrames)) {
        std::fprintf(stderr, "vorn-client: %s wants a positive number, not '%s'\n", argv[i], argv[i + 1]);
        return 2;
      }
      if (isSeconds) secondsGiven = true;
      ++i;
    } else if (std::strcmp(argv[i], "--request-time-out") == 0 && hasValue) {
      if (!ParsePositive(argv[i + 1], requestTimeOut)) {
        std::fprintf(stderr, "vorn-client: %s wants a positive number, not '%s'\n", argv[i], argv[i + 1]);
        return 2;
      }
      ++i;
    } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content = argv[++i];
    } else if (std::strcmp(argv[i], "--peers") == 0 && hasValue) {
      if (!ReadReadyLine(argv[++i], peers)) return 2;
    } else if (std::strcmp(argv[i], "--verify-url") == 0 && hasValue) {
      peers.verifyUrl = argv[++i];
    } else if (std::strcmp(argv[i], "--ca-file") == 0 && hasValue) {
      peers.caFile = argv[++i];
    } else if (std::strcmp(argv[i], "--key-table") == 0 && hasValue) {
      peers.keyTable = argv[++i];
    } else if (std::strcmp(argv[i], "--data-dir") == 0 && hasValue) {
      dataDir = argv[++i];
    } else if (std::strcmp(argv[i], "--play") == 0) {
      play = true;
    } else if (std::strcmp(argv[i], "--to-field") == 0) {
      play = toField = true;
    } else if (std::strcmp(argv[i], "--through-portal") == 0) {
      throughPortal = true;
    } else if (std::strcmp(argv[i], "--day") == 0) {
      play = toField = day = true;
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir)) {
      std::fprintf(stderr, "vorn-client: --data-dir %s: not a folder\n", dataDir.c_str());
      return 2;
    }
    engine::ApplicationData::SetPersistentDataPath(dataDir);
  }
  // A played run gets a minute unless told otherwise.
  if (play && !secondsGiven) seconds = 60.0;
  std::unique_ptr<vorn::client::Player> player;
  if (play) {
    vorn::client::Player::Options options{toField, nullptr};
    // From the command line the road goes on into the field.
    options.playField = toField;
    options.throughPortal = toField && throughPortal && !day;
    options.playDay = day;
    if (day) options.playField = false;
    player = std::make_unique<vorn::client::Player>(options);
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point origin = Clock::now();
  // A limit reached on a starved host says so.
  engine::HostStall::Start();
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
    std::printf("vorn: content %s (%d files)\n", content.c_str(), vorn::client::RegisterContentFolder(content));
  } else {
    std::printf("vorn: no --content folder: documents and tables will be missing\n");
  }
  // After the content folder: the build settings are read from it.
  if (!UsePeers(peers)) return 2;

  vorn::client::Boot(player.get(), vorn::client::PrintLine);
  if (requestTimeOut > 0.0) {
    auto& clients = VORN::NetworkManager::inst().HttpClients();
    clients.Http().SetTimeOut(requestTimeOut);
    clients.HttpLogin().SetTimeOut(requestTimeOut);
    clients.HttpWorldQueue().SetTimeOut(requestTimeOut);
    clients.HttpAuction().SetTimeOut(requestTimeOut);
    clients.HttpArena().SetTimeOut(requestTimeOut);
  }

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
    if (player && !reason) {
      player->Step(std::chrono::duration<double>(Clock::now() - origin).count());
      if (player->finished()) reason = "the player's arrival";
      if (player->failed()) reason = "the player's failure";
    }
    busySeconds += std::chrono::duration<double>(Clock::now() - now).count();
    if (engine::Engine::IsQuitRequested()) {
      if (!reason) reason = "the game's quit";
      break;
    }
    if (reason) {
      // the player's end
    } else if (g_signalled) {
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
  vorn::client::Shutdown();
  const double msPerFrame = frames ? busySeconds * 1000.0 / static_cast<double>(frames) : 0.0;
  const double peakMb = PeakResidentMb();
  std::printf("vorn-client: ran %ld frames in %.2f s (target %d fps, engine time %.3f ms per frame, busy %.2f s, "
              "peak RSS %.1f MB, no CPU %.1f s); stopped by %s\n",
              frames, elapsed, engine::Engine::targetFrameRate(), msPerFrame, busySeconds, peakMb,
              engine::HostStall::Seconds(), reason);
  if (player) {
    // Every effect the road names is made from the client's own content.
    if (const std::string unmade = vorn::client::EffectsUnmadeText(); player->finished() && !unmade.empty()) {
      std::printf("vorn: FAILED at the end (after %s): no effect template made %s\n", player->stage().c_str(),
                  unmade.c_str());
      return 1;
    }
    if (player->finished() && day) {
      std::printf("%s\n", vorn::client::SummaryLine(player->stages(), elapsed, frames, msPerFrame, {}).c_str());
      return 0;
    }
    if (player->finished()) {
      std::printf("vorn: arrived: %d stages in %.2f s; engine time %.3f ms per frame over %ld frames, busy %.2f s; "
                  "peak RSS %.1f MB; %s\n",
                  player->stages(), elapsed, msPerFrame, frames, busySeconds, peakMb,
                  vorn::client::EffectsMadeText().c_str());
      return 0;
    }
    const std::string where = "stage " + player->Awaited() + " (after " + player->stage() + "): ";
    std::string why;
    if (player->failed()) {
      why = player->failure();
    } else if (std::strcmp(reason, "the game's quit") == 0) {
      // Not the run's limit: the game ended itself, after what it showed last.
      why = where + "the game quit by itself" +
            (player->lastShown().empty() ? std::string() : " after showing " + player->lastShown());
    } else {
      why = where + "not reached within " + runtime::Format("{0}", {seconds}) + " s (" + reason + ")" +
            engine::HostStall::Note();
    }
    std::printf("vorn: FAILED at %s\n", why.c_str());
    return 1;
  }
  return 0;
}
