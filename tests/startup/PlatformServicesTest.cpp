#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/platform/CloudServices.h"
#include "engine/platform/ScriptedWebView.h"
#include "engine/platform/Store.h"
#include "engine/ui/Screen.h"
#include "shell/Consts.h"
#include "shell/GameMain.h"
#include "startup/PlatformManager.h"
#include "startup/StartupServices.h"
#include "startup/WebViewManager.h"

namespace {

using VORN::WebViewManager;

// Gives its tests a fresh engine, a scripted web view backend and a live WebViewManager component.
// The two screen sizes set here are the ones a full-screen view takes, so the expected frame of
// 1280 by 720 depends on them. Tear-down closes the view while the backend is still installed, and
// removes the backend last.
class web_view : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    backend_ = std::make_shared<engine::ScriptedWebView>();
    engine::WebView::SetBackend(backend_);
    engine::GameObject::Create("WebViewManager")->AddComponent<WebViewManager>();
    VORN::GameMain::originalScreenWidth = 1280;
    VORN::GameMain::originalScreenHeight = 720;
  }
  void TearDown() override {
    WebViewManager::CloseWebView();
    engine::Engine::Reset();
    engine::WebView::SetBackend(nullptr);
  }
  std::shared_ptr<engine::ScriptedWebView> backend_;
};

TEST_F(web_view, OneViewAtATime) {
  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  engine::WebView* first = WebViewManager::webView();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->EmbeddedToolbarShown && first->ShowSpinnerWhileLoading && first->AllowThirdPartyCookies &&
              first->RestoreViewHierarchyOnResume);
  // Creating a view while one is open replaces it: the backend then counts one live view and
  // exactly one "Destroyed", and the toolbar flag is the one from this second call.
  WebViewManager::CreateFullScreenWebView(false, false, WebViewManager::DefaultToolBarOption);
  EXPECT_NE(WebViewManager::webView(), first);
  EXPECT_FALSE(WebViewManager::webView()->EmbeddedToolbarShown);
  EXPECT_EQ(backend_->LiveViews(), 1);
  EXPECT_EQ(std::count(backend_->calls().begin(), backend_->calls().end(), "Destroyed"), 1);
}

TEST_F(web_view, LoadsOnlyIntoAViewAndClosesOnThePagesRequest) {
  int setups = 0;
  // With no view created yet, the load is dropped whole: the setup callback does not run and
  // nothing reaches the backend.
  WebViewManager::LoadWebView([&](engine::WebView&) { ++setups; }, "https://example.test/a");
  EXPECT_EQ(setups, 0);
  EXPECT_TRUE(backend_->calls().empty());

  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  std::vector<std::string> events;
  WebViewManager::LoadWebView(
      [&](engine::WebView& v) {
        ++setups;
        v.AddUrlScheme("vorn.scheme");
        // The handlers capture the local events by reference, so they must not fire once the test
        // body has ended; the close requested at the end of the body takes the view away before
        // that.
        v.OnPageFinished.push_back([&](int status, const std::string&) { events.push_back(std::to_string(status)); });
        v.OnMessageReceived.push_back(
            [&](const engine::WebViewMessage& m) { events.push_back(m.path + ":" + m.args.at("result")); });
      },
      "https://example.test/a");
  // The scripted page navigates to an address whose scheme was registered in the setup callback,
  // so it arrives as a message instead of a page. The host part becomes the path and the query
  // value is percent-decoded: "auth?result=SUCCESS%21" gives "auth:SUCCESS!".
  backend_->Script("https://example.test/b", {{engine::ScriptedWebView::Step::Kind::Navigate,
                                              "vorn.scheme://auth?result=SUCCESS%21", 0, {}}});
  // Loading directly on the view goes past LoadWebView, so the setup callback is not run again and
  // setups stays at 1.
  WebViewManager::webView()->Load("https://example.test/b");
  EXPECT_TRUE(events.empty());  // answers come on the next frame
  engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"200", "auth:SUCCESS!"}));

  // A close asked for by the page takes effect through a tick, after which the manager reports the
  // view closed and the backend holds none.
  backend_->RequestClose(*WebViewManager::webView());
  engine::Engine::Tick(1.0f / 60);
  EXPECT_TRUE(WebViewManager::IsWebViewClosed());
  EXPECT_EQ(backend_->LiveViews(), 0);
}

TEST_F(web_view, AWaitedLoadEndsWithItsPageOrItsClose) {
  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  // inst() is reached through the base class, so the cast checks that the registered instance is
  // the derived manager before routines are started on it.
  auto* host = dynamic_cast<WebViewManager*>(Arvelin::BaseWebViewManager::inst());
  ASSERT_NE(host, nullptr);
  auto handle = host->StartRoutine(WebViewManager::LoadWebViewAsync({}, "https://example.test/slow"));
  EXPECT_TRUE(handle.IsRunning());
  engine::Engine::Tick(1.0f / 60);
  engine::Engine::Tick(1.0f / 60);
  EXPECT_FALSE(handle.IsRunning());

  // An empty list of steps makes a page that never finishes. The routine is still waiting after
  // five frames, and only closing the view lets it end.
  backend_->Script("https://example.test/never", {});
  handle = host->StartRoutine(WebViewManager::LoadWebViewAsync({}, "https://example.test/never"));
  engine::Engine::RunFrames(5, 1.0f / 60);
  EXPECT_TRUE(handle.IsRunning());
  WebViewManager::CloseWebView();
  engine::Engine::RunFrames(2, 1.0f / 60);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(web_view, FullScreenKeepsTheStartUpSizeAndFocusLossShowsItAgain) {
  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  EXPECT_EQ(backend_->calls().back(), "UpdateFrame 0 0 1280 720");
  backend_->ClearCalls();
  engine::Screen::SetResolution(640, 360);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  engine::Engine::Tick(1.0f / 60);
  // The tick sends the frame again after the resolution and orientation change, still with the
  // start-up size and not 640 by 360. Clearing the calls first is what lets the whole list be
  // compared.
  EXPECT_EQ(backend_->calls(), std::vector<std::string>{"UpdateFrame 0 0 1280 720"});
  backend_->ClearCalls();
  engine::Engine::RaiseApplicationFocus(true);
  EXPECT_TRUE(backend_->calls().empty());
  // Only losing the focus issues "Show"; gaining it, just above, sends nothing to the backend.
  engine::Engine::RaiseApplicationFocus(false);
  EXPECT_EQ(backend_->calls(), std::vector<std::string>{"Show"});
}

class store : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    backend_ = std::make_shared<engine::ScriptedStore>();
    engine::Store::SetBackend(backend_);
    engine::GameObject::Create("PlatformManager")->AddComponent<VORN::PlatformManager>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Store::SetBackend(nullptr);
  }
  std::shared_ptr<engine::ScriptedStore> backend_;
};

TEST_F(store, AppUpdateOpensTheStorePage) {
  // The expected outcome follows the constant: an empty address must leave the count of opened
  // addresses unchanged, any other must be the last one opened.
  const size_t before = engine::Application::OpenedURLs().size();
  VORN::PlatformManager::AppUpdate();
  if (VORN::Consts::APPSTORE_URL.empty()) {
    EXPECT_EQ(engine::Application::OpenedURLs().size(), before);
  } else {
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), VORN::Consts::APPSTORE_URL);
  }
}

TEST_F(store, TheReviewFlowLaunchesOnlyWithoutAnError) {
  VORN::PlatformManager::RequestReview();
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_EQ(backend_->calls(), (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow review-1"}));
  auto failing = std::make_shared<engine::ScriptedStore>();
  failing->reviewError = "no review";
  // Swapping the backend in mid-test sends the second request to the failing store. Its error ends
  // the flow after the request, so no launch is recorded.
  engine::Store::SetBackend(failing);
  VORN::PlatformManager::RequestReview();
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_EQ(failing->calls(), std::vector<std::string>{"RequestReviewFlow"});
}

TEST_F(store, TheScreensAskForTheReviewThroughTheStartupServices) {
  VORN::StartupGame startup;
  startup.RequestReview();
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_EQ(backend_->calls(), (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow review-1"}));
}

// A store that answers the review request only when told to, and never ends
// a launched flow; records the calls and keeps the answers it owes.
class StalledStore : public engine::StoreBackend {
 public:
  bool answersRequest = false;
  std::vector<std::string> calls;
  // Filled only when the request is left unanswered. It lets a test deliver the answer long after
  // the caller has stopped waiting.
  std::function<void(std::optional<engine::ReviewInfo>, std::string)> owedAnswer;
  void RequestReviewFlow(std::function<void(std::optional<engine::ReviewInfo>, std::string)> done) override {
    calls.push_back("RequestReviewFlow");
    if (answersRequest) {
      // Answers inside the call itself, before RequestReviewFlow has returned to its caller.
      done(engine::ReviewInfo{"review-9"}, "");
      return;
    }
    owedAnswer = std::move(done);
  }
  // The completion callback is dropped, so whoever waits for the launched flow can be released
  // only by a time-out.
  void LaunchReviewFlow(const engine::ReviewInfo& info, std::function<void()>) override {
    calls.push_back("LaunchReviewFlow " + info.token);
  }
  void RequestAppUpdateInfo(std::function<void(std::optional<engine::AppUpdateInfo>, std::string)>) override {}
  void StartImmediateUpdate(const engine::AppUpdateInfo&, std::function<void()>) override {}
};

// A store that stalls ends the review routine at its time-out, as its error
// would; an answer coming after it launches nothing.
TEST_F(store, AStalledStoreEndsTheReviewAtItsTimeOut) {
  struct Case {
    const char* name;
    bool answersRequest;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"the request is never answered", false, {"RequestReviewFlow"}},
      {"the launched flow never ends", true, {"RequestReviewFlow", "LaunchReviewFlow review-9"}},
  };
  // Frames last one second here, so a frame count equals seconds. For a time-out of T, no warning
  // may exist after T - 1 frames and exactly one must exist after T + 1.
  const int timeOut = static_cast<int>(VORN::PlatformManager::STORE_TIME_OUT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stalled = std::make_shared<StalledStore>();
    stalled->answersRequest = c.answersRequest;
    engine::Store::SetBackend(stalled);
    // Created anew for each case, so the warning count of one case does not carry into the next.
    engine::LogCapture log;
    VORN::PlatformManager::RequestReview();
    engine::Engine::RunFrames(timeOut - 1, 1.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "did not answer"), 0u);
    engine::Engine::RunFrames(2, 1.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "did not answer"), 1u);
    // Only the unanswered case owes an answer. In the other the function is empty, and calling it
    // would throw. The calls compared below show that the late answer added no launch.
    if (stalled->owedAnswer) stalled->owedAnswer(engine::ReviewInfo{"late"}, "");
    engine::Engine::RunFrames(3, 1.0f);
    EXPECT_EQ(stalled->calls, c.calls);
  }
}

TEST(cloud_start, TheAppIsKeptOnlyWhenTheDependenciesAreThere) {
  for (auto status : {engine::CloudDependencyStatus::Available, engine::CloudDependencyStatus::UnavailableMissing}) {
    engine::Engine::Reset();
    auto cloud = std::make_shared<engine::ScriptedCloud>();
    cloud->status = status;
    engine::CloudServices::SetBackend(cloud);
    auto* manager = engine::GameObject::Create("FirebaseManager")->AddComponent<VORN::FirebaseManager>();
    auto handle = manager->StartRoutine(manager->Initialize());
    engine::Engine::RunFrames(3, 1.0f / 60);
    EXPECT_FALSE(handle.IsRunning());
    // Compares two truth values, so one line covers both statuses: Available needs an app,
    // UnavailableMissing needs a null one.
    EXPECT_EQ(manager->firebaseApp() != nullptr, status == engine::CloudDependencyStatus::Available);
    EXPECT_NE(manager->firebaseAuth(), nullptr);  // taken whatever the check said
  }
  engine::CloudServices::SetBackend(nullptr);
  engine::Engine::Reset();
}

// Start-up awaits the dependency check: a check that never answers ends at
// its time-out and start-up goes on as after a failed check.
TEST(cloud_start, ACheckThatNeverAnswersEndsAtItsTimeOutWithoutTheApp) {
  struct SilentCloud : engine::CloudBackend {
    std::function<void(engine::CloudDependencyStatus)> owed;
    // Kept in a field so that DefaultAuth hands out the same object each time and the test can
    // compare the manager's pointer with it.
    std::shared_ptr<engine::CloudAuth> auth = std::make_shared<engine::CloudAuth>();
    void CheckAndFixDependencies(std::function<void(engine::CloudDependencyStatus)> done) override {
      owed = std::move(done);
    }
    // Would give a non-null app if asked, so a null firebaseApp() shows that the manager did not
    // take one after the time-out.
    std::shared_ptr<engine::CloudApp> DefaultApp() override { return std::make_shared<engine::CloudApp>(); }
    std::shared_ptr<engine::CloudAuth> DefaultAuth() override { return auth; }
  };
  engine::Engine::Reset();
  auto cloud = std::make_shared<SilentCloud>();
  engine::CloudServices::SetBackend(cloud);
  engine::LogCapture log;
  auto* manager = engine::GameObject::Create("FirebaseManager")->AddComponent<VORN::FirebaseManager>();
  auto handle = manager->StartRoutine(manager->Initialize());
  const int timeOut = static_cast<int>(VORN::FirebaseManager::CHECK_TIME_OUT);
  // One-second frames again: the routine must still run one second before the time-out and be over
  // one second after it.
  engine::Engine::RunFrames(timeOut - 1, 1.0f);
  EXPECT_TRUE(handle.IsRunning());
  engine::Engine::RunFrames(2, 1.0f);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(manager->firebaseApp(), nullptr);
  // The auth object is taken even though the check timed out; only the app depends on the answer.
  EXPECT_EQ(manager->firebaseAuth(), cloud->auth);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Could not resolve all Firebase dependencies: no answer"), 1u);
  cloud->owed(engine::CloudDependencyStatus::Available);  // too late: nothing changes
  engine::Engine::RunFrames(2, 1.0f);
  EXPECT_EQ(manager->firebaseApp(), nullptr);
  engine::CloudServices::SetBackend(nullptr);
  engine::Engine::Reset();
}

}  // namespace
