// vorn-testworld: the local server set for tests and local runs. Starts the
// peers on 127.0.0.1, prints one ready line of JSON, and stops on SIGTERM,
// SIGINT or the end of standard input.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/fixtures/peers/set/PeerSet.h"

namespace {

constexpr const char* kUsage =
    "usage: vorn-testworld [--scenario NAME|FILE.json] [--verbose] [--help]\n"
    "\n"
    "Starts the local login, queue, web, world and game peers on 127.0.0.1\n"
    "and prints one line of JSON when they listen: their addresses and ports,\n"
    "the CA file the client must trust and the frame key table file.\n"
    "Runs until SIGTERM, SIGINT or the end of standard input.\n"
    "\n"
    "  --scenario  a scenario of tests/fixtures/peers/scenarios by name\n"
    "              (default existing-family), or a scenario file\n"
    "  --verbose   every request to standard error as it arrives\n"
    "  --help      this text\n"
    "\n"
    "On stopping it prints one more line: the requests each server saw.\n";

int Fail(const std::string& message) {
  std::cerr << "vorn-testworld: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioName = "existing-family";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--scenario" && i + 1 < argc) {
      scenarioName = argv[++i];
    } else {
      std::cerr << kUsage;
      return Fail("unknown or incomplete option: " + arg);
    }
  }

  // Signals are taken by the main thread alone, through a descriptor, so the
  // server threads started below never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
  if (signalFd < 0) return Fail("signalfd failed");

  char folderTemplate[] = "/tmp/vorn-testworld-XXXXXX";
  if (!mkdtemp(folderTemplate)) return Fail("cannot make a run folder");
  std::filesystem::path folder(folderTemplate);
  int status = 0;
  try {
    auto scenario = scenarioName.ends_with(".json") ? vorn::test::Scenario::Load(scenarioName)
                                                     : vorn::test::Scenario::Named(scenarioName);
    vorn::test::PeerSet set(std::move(scenario), folder.string());
    if (verbose) set.log().SetEcho([](const std::string& line) { std::cerr << line << "\n"; });
    std::cout << set.ReadyLine() << std::endl;

    pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents) break;
      if (fds[1].revents) {
        char buf[256];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) break;  // end of input: the caller is gone
      }
    }
    // What each server was asked, for the caller's summary.
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (const auto& e : set.log().Entries()) counts[e.server] = counts.value(e.server, 0) + 1;
    counts["cdn"] = set.cdn().Gets().size();
    std::cout << nlohmann::ordered_json{{"requests", counts}}.dump() << std::endl;
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  ::close(signalFd);
  return status;
}
