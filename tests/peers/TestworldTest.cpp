#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "messages/c2ls/Account_records.h"
#include "messages/common/Codec.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/peers/RawTlsClient.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A program (the local-peer program unless named) as a child with its
// standard streams on pipes.
class Child {
 public:
  explicit Child(std::vector<std::string> args, const char* program = VORN_TESTWORLD) {
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~Child() {
    if (stdin_ >= 0) ::close(stdin_);
    ::close(stdout_);
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // The first line of standard output, or nullopt after the time.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 10s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (auto nl = out_.find('\n'); nl != std::string::npos) return out_.substr(0, nl);
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) break;
      out_.append(buf, static_cast<size_t>(n));
    }
    return std::nullopt;
  }
  // Everything written until the program closed its output (it has ended).
  std::string ReadAll() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(stdout_, buf, sizeof buf)) > 0) out_.append(buf, static_cast<size_t>(n));
    return out_;
  }
  void CloseStdin() {
    ::close(stdin_);
    stdin_ = -1;
  }
  void Signal(int sig) { ::kill(pid_, sig); }
  // The exit status, or -1 when it has not ended within the time.
  int Wait(std::chrono::milliseconds timeout = 5s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
  std::string out_;
};

TEST(TestworldTest, HelpAndBadArgumentsEndAtOnce) {
  {
    Child child({"--help"});
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_NE(child.ReadAll().find("usage: vorn-testworld"), std::string::npos);
  }
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--scenario"},
                                        {"--scenario", "../../etc/passwd"}, {"--scenario", "no-such-one"}}) {
    Child child(args);
    EXPECT_EQ(child.Wait(), 2) << args.back();
    EXPECT_EQ(child.ReadAll(), "") << "no ready line for " << args.back();
  }
}

TEST(TestworldTest, ServesAfterItsReadyLineAndStopsCleanly) {
  for (int stop : {SIGTERM, SIGINT, 0}) {  // 0: the end of standard input
    Child child({"--scenario", "new-account"});
    auto line = child.ReadLine();
    ASSERT_TRUE(line) << "no ready line";
    auto ready = nlohmann::json::parse(*line);
    EXPECT_EQ(ready["scenario"], "new-account");
    std::string caFile = ready["ca"];
    ASSERT_TRUE(std::filesystem::exists(caFile));
    ASSERT_TRUE(std::filesystem::exists(ready["keys"].get<std::string>()));
    std::string ca(std::filesystem::file_size(caFile), '\0');
    FILE* f = std::fopen(caFile.c_str(), "rb");
    ASSERT_EQ(std::fread(ca.data(), 1, ca.size(), f), ca.size());
    std::fclose(f);

    auto body = VORN::NetPacket::EncodeToVector(VORN::NetPacket::C2LS::sNetSend_MaintenanceT{});
    vorn::test::RawTlsClient client(ready["ports"]["login"].get<uint16_t>(), ca);
    ASSERT_TRUE(client.Send("POST /Maintenance HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + std::string(body.begin(), body.end())));
    auto reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    if (stop != 0) {
      child.Signal(stop);
    } else {
      child.CloseStdin();
    }
    EXPECT_EQ(child.Wait(), 0) << "stop " << stop;
    EXPECT_FALSE(std::filesystem::exists(caFile)) << "the run folder is removed";
  }
}

TEST(TestworldTest, TheClientTakesTheReadyLine) {
  Child world({"--scenario", "new-account"});
  auto line = world.ReadLine();
  ASSERT_TRUE(line);
  {
    Child client({"--peers", *line, "--frames", "2"}, VORN_CLIENT);
    EXPECT_EQ(client.Wait(30s), 0);
    EXPECT_NE(client.ReadAll().find("local servers of scenario new-account"), std::string::npos);
  }
  auto noKeys = nlohmann::json::parse(*line);
  noKeys["keys"] = "/nonexistent";
  for (const std::string& bad : {std::string("{}"), std::string("not json"), noKeys.dump()}) {
    Child client({"--peers", bad, "--frames", "2"}, VORN_CLIENT);
    EXPECT_EQ(client.Wait(30s), 2) << bad;
  }
  world.CloseStdin();
  EXPECT_EQ(world.Wait(), 0);
}

}  // namespace
