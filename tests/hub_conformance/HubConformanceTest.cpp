// The official SignalR client against the loopback hub, so that what the hub
// client's tests take for a hub is what the reference client accepts. The
// program exits 77 (skipped) where node or the package is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/fixtures/peers/HubPeer.h"
#include "tests/fixtures/peers/TestCertificates.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using vorn::test::HubInvocation;
using vorn::test::HubPeer;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  // A missing colon makes the end the string's length, so the last entry is handled like the
  // others. For "/a:/b" the starts are 0 and 3, and then 6 ends the loop.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    // An empty entry is skipped; otherwise it would be tried as "/" plus the name.
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs the program with one environment entry set (replacing the caller's
// own of that name); its output goes to ours.
pid_t Spawn(const std::vector<std::string>& args, const std::string& setEnv) {
  // The '=' is kept in the prefix, so setting FOO does not also drop FOOBAR. The argument must
  // contain one: without it the prefix is empty and would match every entry.
  const std::string name = setEnv.substr(0, setEnv.find('=') + 1);
  std::vector<char*> argv;
  // These point into the caller's strings, which must stay unchanged until posix_spawn returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).substr(0, name.size()) != name) envp.push_back(*e);
  }
  envp.push_back(const_cast<char*>(setEnv.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so args[0] has to be a path, here the one from FindOnPath.
  // Failure is reported by the return value and passed on as -1.
  if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

TEST(HubConformanceTest, TheOfficialClientNegotiatesInvokesTakesCallsAndPingsAndReconnects) {
  const std::string node = FindOnPath("node");
  if (node.empty()) GTEST_SKIP() << "node is not installed";
  const std::string install = VORN_HUB_CONFORMANCE_INSTALL;
  if (!std::filesystem::exists(install + "/node_modules/@microsoft/signalr/package.json")) {
    GTEST_SKIP() << "@microsoft/signalr is not installed in " << install << " (./vorn test runs npm ci there)";
  }

  const auto ca = vorn::test::MakeCertificateAuthority("hub conformance CA");
  HubPeer peer(vorn::test::MakeServerCertificate(ca));
  peer.SetPingInterval(100ms);
  peer.SetScript([](const HubInvocation& inv) -> std::vector<std::string> {
    if (inv.target == "ChatWorld") {
      // Dumping the argument again gives it back as JSON, quotes included, so it can be put
      // straight into the argument list below.
      const auto text = nlohmann::json::parse(inv.argumentsJson).at(0).dump();
      // A notice and the line share one frame; the completion follows alone.
      return {HubPeer::Call("NtfyNotice", R"([3,"{\"a\":1}"])") +
                  HubPeer::Call("ChatWorld", "[0,9007199254740991,\"Me\"," + text + "]"),
              HubPeer::Completion(inv.invocationId)};
    }
    if (inv.target == "BlockAdd") return {HubPeer::Completion(inv.invocationId, "hub method threw")};
    // Other targets, such as Drop, get no answer from the script.
    return {};
  });
  const std::string caFile = vorn::test::WriteTempFile("hub-conformance-ca.pem", ca.certPem);

  // The client is told the hub's port and, through the environment, to accept the certificate
  // authority made for this run.
  const pid_t pid = Spawn({node, VORN_HUB_CONFORMANCE_SCRIPT, std::to_string(peer.port()), install},
                          "NODE_EXTRA_CA_CERTS=" + caFile);
  ASSERT_GT(pid, 0) << "cannot run " << node;
  bool dropped = false;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Waiting without blocking lets the loop watch the hub's calls and the deadline while the client
  // runs.
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The child has been killed and reaped by now, because FAIL leaves the test at once.
      FAIL() << "the client did not finish within 30 s";
    }
    // The hub keeps its record of calls, so Drop is seen on every later pass. Without the flag the
    // reconnected session would be cut as well.
    if (!dropped) {
      for (const auto& inv : peer.Invocations()) {
        if (inv.target == "Drop") {
          peer.DropAll();
          dropped = true;
        }
      }
    }
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the client's check failed (its reason is above)";
  EXPECT_TRUE(dropped);
  // One session before the drop and one after the client reconnected.
  EXPECT_EQ(peer.Sessions(), 2u);
  EXPECT_GT(peer.PingsReceived(), 0u);
  EXPECT_EQ(peer.Refusals(), std::vector<std::string>{}) << "the hub refused what the official client did";
  std::vector<std::string> seen;
  for (const auto& inv : peer.Invocations()) seen.push_back(inv.target + inv.argumentsJson);
  // The order matters: "again" after Drop shows that calls still work on the new connection.
  EXPECT_EQ(seen, (std::vector<std::string>{R"(ChatWorld["hello"])", "BlockAdd[5]", "Drop[]", R"(ChatWorld["again"])"}));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  // Skipped tests leave the result at 0, so they are counted here. A failure keeps its own code
  // even if something was skipped too.
  if (rc == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) return 77;
  return rc;
}
