// The window manager as the network layer sees it: its two windows by kind,
// opened with their arguments, closed, and the clear-out for the start scene.
#include <gmock/gmock.h>

#include "UITestSupport.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using UIManager = VORN::UIManager;
using VORN::eNetWindow;

// The waiting window's network face.
class UISystem_WaitForReceive_Net : public Logged<VORN::UISystem>, public VORN::INetWindow {
  using Base = Logged<VORN::UISystem>;
  // Registered under the plain window name rather than the class name, so that this class takes
  // the place of the real window in the type registry.
  VORN_ENGINE_TYPE_NAMED(UISystem_WaitForReceive_Net, Base, "UISystem_WaitForReceive")

 public:
  engine::AnyArgs lastArgs;
  using Base::IsShow;
  // The qualified call reaches the window's own state; an unqualified one would call this override
  // again without end.
  bool IsShow() override { return Base::IsShow(); }
  bool IsShowImediate() override { return false; }
  void Show() override { Base::Show(); }
  void Set(VORN::eNetServerType, const std::string&, int32_t) override {}
  void Open(engine::AnyArgs args_) override {
    // The copy is overwritten on each open, so an open without arguments leaves lastArgs empty
    // instead of keeping the previous ones.
    Base::Open(args_);
    lastArgs = args_;
  }
};

class ui_net_windows : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // This test's waiting window is the one with the network face.
    RegisterTestWindow<UISystem_WaitForReceive_Net>();
    engine::TypeRegistry::Register<UISystem_WaitForReceive_Net>();
  }
  void TearDown() override {
    // The registry is process-wide: the next suite finds the real window again.
    engine::TypeRegistry::Register<VORN::UISystem_WaitForReceive>();
    UITest::TearDown();
  }
  // Typed as the interface, so the tests can use only what the network layer can.
  VORN::INetUIManager& Net() { return *manager.Get(); }
};

TEST_F(ui_net_windows, OpensFindsAndClosesTheWaitingWindowByKind) {
  EXPECT_EQ(Net().GetWindow(eNetWindow::UISystem_WaitForReceive), nullptr) << "not created yet";
  Net().OpenWaitForReceive(true, false, 5.0f);
  Tick(3);
  VORN::INetWindow* waiting = Net().GetWindow(eNetWindow::UISystem_WaitForReceive);
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(waiting->IsShow());
  // The waiting window is shown without an entry in the window history.
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
  auto* window = dynamic_cast<UISystem_WaitForReceive_Net*>(waiting);
  ASSERT_TRUE(window->lastArgs.has_value());
  ASSERT_EQ(window->lastArgs->size(), 3u);
  // Each fallback is the opposite of the expected value, so an argument of the wrong type fails
  // the check instead of passing by accident.
  EXPECT_TRUE((*window->lastArgs)[0].GetOr(false));
  EXPECT_FALSE((*window->lastArgs)[1].GetOr(true));
  EXPECT_EQ((*window->lastArgs)[2].GetOr(0.0f), 5.0f);
  Net().CloseWindow(eNetWindow::UISystem_WaitForReceive);
  // The same pointer is used after closing and again after reopening: closing hides this window
  // and does not destroy it.
  EXPECT_FALSE(waiting->IsShow());
  Net().OpenWindow(eNetWindow::UISystem_WaitForReceive);
  Tick(3);
  EXPECT_TRUE(waiting->IsShow());
  EXPECT_FALSE(window->lastArgs.has_value()) << "the ordinary mode";
}

TEST_F(ui_net_windows, AWindowWhoseTemplateDoesNotLoadFailsQuietly) {
  engine::AssetCatalogue::InjectFailure("UISystem_Reconnect");
  Net().OpenWindow(eNetWindow::UISystem_Reconnect, VORN::eNetServerType::GAME, "127.0.0.1", 7000);
  Tick(3);
  EXPECT_EQ(Net().GetWindow(eNetWindow::UISystem_Reconnect), nullptr);
  // A failed load must not leave the manager waiting for an open that will never complete.
  EXPECT_TRUE(UIManager::IsCompleteOpenWindow());
  // Closing a kind that has no window must leave the history as it was.
  Net().CloseWindow(eNetWindow::UISystem_Reconnect);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
  engine::AssetCatalogue::ClearFailures();
}

TEST_F(ui_net_windows, LeavingForTheStartSceneClosesAndDestroysTheFieldScreen) {
  Open<UIPanel_RunMain>();
  Open<PopupP>();
  Net().CloseWindowsForStartScene();
  // HasWindow asks whether the window exists at all, so a field screen that was only hidden would
  // fail here.
  EXPECT_FALSE(UIManager::HasWindow<UIPanel_RunMain>());
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupP"));
}

}  // namespace
}  // namespace uitest
