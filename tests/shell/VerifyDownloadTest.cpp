// The patch-verify download against an HTTPS server on 127.0.0.1 whose CA is
// made at test time: what a good document applies, and every failure ending
// in the disconnect popup whose closing quits the client.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "GameTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "fakes/FakePopups.h"
#include "framework/Utils.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMain.h"
#include "shell/Utils.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"

namespace {

using VORN::BuildSettingDocument;
using VORN::GameMain;
using vorn::test::HttpRequest;
using vorn::test::HttpResponse;
using vorn::test::KeyAndCert;
using vorn::test::TlsHttpServer;

// Carries no behaviour of its own: a routine needs a component to run on, and Download() starts
// the download on this one.
class VerifyRunner final : public engine::Behaviour {
  VORN_ENGINE_TYPE(VerifyRunner, engine::Behaviour)
};

constexpr const char* kGoodDocument = R"({
  "1.0.2": {"VerifyServerType": "live", "AppVersionCode": "1.0.2", "LoginServerIP": "10.0.0.2", "LoginServerPort": 7002},
  "1.0.3": {"VerifyServerType": "live", "AppBuildTarget": "Android", "AppVersionCode": "1.0.3",
            "PatchVersion": 12, "LoginServerIP": "10.0.0.3", "LoginServerPort": 7003, "CdnUrl": "https://cdn.example"}
})";

class VerifyDownload : public shelltest::ShellTest {
 protected:
  // One authority is made for the whole suite and shared through ca_; the tests sign their server
  // certificates with it. TearDownTestSuite hands it back, so ca_ must not be used after that.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("verify"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ShellTest::SetUp();
    Reset();
    VORN::Utils::SetPopupServices(popups);
    GameMain::SetWindowManagerReady();
    // Must come after Reset(), which resets this same document. The target becomes a folder in the
    // requested path and the version is the key looked up in the downloaded document.
    BuildSettingDocument& build = BuildSettingDocument::inst();
    build._appBuildTarget = "Android";
    build._appVersionCode = "1.0.3";
  }
  void TearDown() override {
    ShellTest::TearDown();
    Reset();
  }
  // Runs before and after each test because the game and the build settings are static state: a
  // test neither inherits an earlier verified flag nor leaves its own behind.
  static void Reset() {
    shelltest::ResetGame();
    BuildSettingDocument::ResetForTests();
  }
  // Runs the download against `base` to its end on the test clock and real time.
  void Download(const std::string& base) {
    BuildSettingDocument::inst()._verifyUrl = base;
    VerifyRunner* runner = engine::GameObject::Create("runner")->AddComponent<VerifyRunner>();
    engine::RoutineHandle handle = runner->StartRoutine(GameMain::DownloadVerifyInfo());
    // The limit is real time, not test-clock time, so a download that never finishes fails after
    // ten seconds instead of hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (handle.IsRunning() && std::chrono::steady_clock::now() < end) {
      // One engine step per pass moves the routine on; the sleep gives the server real time to
      // answer between steps.
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_FALSE(handle.IsRunning()) << "the download routine must end";
  }
  // The failure popup is there, and closing it quits the client.
  void ExpectFailurePopupThatQuits(const std::string& what) {
    // Must be fatal, since the next line reads the first dialog. It also proves that one failure
    // opens one popup, not several.
    ASSERT_EQ(popups->dialogs.size(), 1u) << what;
    // Only the start of the code is matched, because the part after the colon varies with the
    // failure; a 404 answer, for example, shows as (-1:404).
    EXPECT_NE(popups->dialogs[0].second.contents.find("(-1:"), std::string::npos) << what;
    EXPECT_FALSE(BuildSettingDocument::isVerified()) << what;
    // Checked on both sides of the close: false here and true afterwards shows that closing the
    // popup is what quits, not the failure itself.
    EXPECT_FALSE(Arvelin::Utils::App::IsQuit) << what;
    popups->CloseDialog(VORN::eDialogWindow::Common);
    EXPECT_TRUE(Arvelin::Utils::App::IsQuit) << what;
  }
  // Fresh popups and quit flag for the next case of a table.
  void NextCase() {
    // A new object starts with no dialogs, which the count of exactly one in
    // ExpectFailurePopupThatQuits relies on. It has to be registered again, or popups would go to
    // the previous object. The build settings are left alone, so target and version carry over
    // from SetUp.
    popups = std::make_shared<shelltest::FakePopups>();
    VORN::Utils::SetPopupServices(popups);
    Arvelin::Utils::App::ResetForTests();
  }
  static HttpResponse Document(std::string body) {
    HttpResponse r;
    r.body = std::move(body);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
  }

  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
  static KeyAndCert* ca_;
};
KeyAndCert* VerifyDownload::ca_ = nullptr;

TEST_F(VerifyDownload, AGoodDocumentAppliesThisClientsEntry) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) { return Document(kGoodDocument); });
  Download(server.Url("/patch"));
  EXPECT_TRUE(popups->dialogs.empty());
  EXPECT_TRUE(BuildSettingDocument::isVerified());
  // These four values appear together only in the 1.0.3 entry; the 1.0.2 entry has no patch
  // version or CDN address at all.
  EXPECT_EQ(BuildSettingDocument::loginServerIP(), "10.0.0.3");
  EXPECT_EQ(BuildSettingDocument::loginServerPort(), 7003);
  EXPECT_EQ(BuildSettingDocument::patchVersion(), 12);
  EXPECT_EQ(BuildSettingDocument::cdnUrl(), "https://cdn.example");
  ASSERT_NE(GameMain::patchVerifyInfos, nullptr);
  // Both entries are kept, although only one was applied to the build settings.
  EXPECT_EQ(GameMain::patchVerifyInfos->Count(), 2);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The path is built from the base /patch, the build target Android and the fixed file name, with
  // the seed as its query.
  EXPECT_EQ(requests[0].path, "/patch/Android/verify.json?" + GameMain::WEB_PARAMETER_SEED());
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // seed begins with t=.
  EXPECT_EQ(GameMain::WEB_PARAMETER_SEED().rfind("t=", 0), 0u);
  EXPECT_EQ(GameMain::WEB_PARAMETER_SEED().find(' '), std::string::npos) << "the time text is escaped";
  EXPECT_FALSE(requests[0].HasHeader("Expect"));
}

TEST_F(VerifyDownload, ADocumentWithoutThisVersionLeavesTheClientUnverifiedWithoutAPopup) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) {
    // The only key is 1.0.2 while the client is 1.0.3. The document is well formed, so this is not
    // a download failure, and the login address stays empty.
    return Document(R"({"1.0.2": {"AppVersionCode": "1.0.2", "LoginServerIP": "10.0.0.2", "LoginServerPort": 7002}})");
  });
  Download(server.Url("/patch"));
  EXPECT_TRUE(popups->dialogs.empty());
  EXPECT_FALSE(BuildSettingDocument::isVerified());
  EXPECT_EQ(BuildSettingDocument::loginServerIP(), "");
  ASSERT_NE(GameMain::patchVerifyInfos, nullptr) << "the document itself is kept";
}

TEST_F(VerifyDownload, AnEntryWhoseOwnCodeDiffersIsStillAppliedAndOnlyLogged) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) {
    // The entry is found by its key, 1.0.3, while the code inside it says 1.0.4. The inner code
    // then replaces the client's own, as the appVersionCode check below shows.
    return Document(R"({"1.0.3": {"AppVersionCode": "1.0.4", "LoginServerIP": "10.0.0.4", "LoginServerPort": 7004}})");
  });
  Download(server.Url("/patch"));
  EXPECT_TRUE(popups->dialogs.empty());
  EXPECT_TRUE(BuildSettingDocument::isVerified());
  EXPECT_EQ(BuildSettingDocument::appVersionCode(), "1.0.4");
  EXPECT_EQ(BuildSettingDocument::loginServerIP(), "10.0.0.4");
}

TEST_F(VerifyDownload, AnUnreadableDocumentFailsTheDownload) {
  // Three ways to be unreadable: broken syntax, valid JSON whose root is a list instead of an
  // object, and a proper entry whose port is text where a number is needed.
  for (const char* body : {"{not json", "[1, 2]", R"({"1.0.3": {"LoginServerPort": "seven"}})"}) {
    TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [body](const HttpRequest&) { return Document(body); });
    Download(server.Url("/patch"));
    // In contrast to a document that merely lacks this version, an unreadable one is not kept.
    EXPECT_EQ(GameMain::patchVerifyInfos, nullptr) << body;
    ExpectFailurePopupThatQuits(body);
    NextCase();
  }
}

TEST_F(VerifyDownload, CertificatesThatDoNotValidateFailTheDownload) {
  vorn::test::LeafOptions wrongHost;
  wrongHost.dnsNames = {"other.example"};
  wrongHost.ipAddresses = {};
  // Both ends of the validity period lie in the past: it began two hours ago and ended one hour
  // ago.
  vorn::test::LeafOptions expired;
  expired.notBeforeSeconds = -7200;
  expired.notAfterSeconds = -3600;
  // Signs correctly but is not the suite's authority, so the chain ends at an issuer the client
  // does not know.
  const KeyAndCert stranger = vorn::test::MakeCertificateAuthority("not trusted");
  const struct {
    const char* what;
    KeyAndCert cert;
  } cases[] = {{"wrong host", vorn::test::MakeServerCertificate(*ca_, wrongHost)},
               {"expired", vorn::test::MakeServerCertificate(*ca_, expired)},
               {"unknown issuer", vorn::test::MakeServerCertificate(stranger)}};
  for (const auto& c : cases) {
    // The server would answer with the good document, which leaves the certificate as the only
    // possible cause of a failure.
    TlsHttpServer server(c.cert, [](const HttpRequest&) { return Document(kGoodDocument); });
    Download(server.Url("/patch"));
    // The client must give up during the handshake, before it sends any HTTP request.
    EXPECT_TRUE(server.Requests().empty()) << c.what;
    ExpectFailurePopupThatQuits(c.what);
    NextCase();
  }
}

TEST_F(VerifyDownload, APlainHttpAddressIsRefusedWithoutARequest) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) { return Document(kGoodDocument); });
  std::string url = server.Url("/patch");
  url.replace(0, 5, "http");  // https -> http
  Download(url);
  // Stricter than counting requests: the scheme is turned down before a connection is even opened.
  EXPECT_EQ(server.Connections(), 0);
  ExpectFailurePopupThatQuits("plain http");
}

TEST_F(VerifyDownload, AnErrorStatusOrASilentServerFailsTheDownload) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) { return Document(kGoodDocument); });
  server.SetFault("/patch/Android/verify.json", vorn::test::HttpFault::NotFound, 1);
  Download(server.Url("/patch"));
  // Checked here first because the shared helper closes the dialog and looks only at the start of
  // the code, not at the status 404.
  ASSERT_EQ(popups->dialogs.size(), 1u);
  EXPECT_NE(popups->dialogs[0].second.contents.find("(-1:404)"), std::string::npos);
  ExpectFailurePopupThatQuits("404");
  // Without this the second failure would find the first popup still counted and the quit flag
  // already set.
  NextCase();

  // Only the silent case runs on the short time-out: on a loaded machine the
  // handshake alone can take longer than it.
  GameMain::SetVerifyTimeoutForTests(0.5);
  server.SetFault("/patch/Android/verify.json", vorn::test::HttpFault::Silent);
  const auto start = std::chrono::steady_clock::now();
  Download(server.Url("/patch"));
  // The time-out is 500 ms; the bound of 450 ms leaves some slack for the clocks. Reaching it
  // shows that the client waited for an answer instead of failing at once for another reason.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
  ExpectFailurePopupThatQuits("silent");
}

}  // namespace
