// The guild battle's windows as the battle map reaches them: by class name
// through the game's window services, the ready window keeping how it was
// opened (anything that is no open type keeps the type it had).
#include <gtest/gtest.h>

#include "tests/ui/UITestSupport.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"

namespace uitest {
namespace {

using VORN::UIPanel_GuildBattleReady;
using VORN::UIPanel_GuildBattleResult;

class GuildBattleWindows : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Not the HUD popup: this program has a test window of that name.
    VORN::RegisterWindowTemplate<UIPanel_GuildBattleReady>();
    VORN::RegisterWindowTemplate<UIPanel_GuildBattleResult>();
    VORN::RegisterWindowTemplate<VORN::UIPanel_Observe>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void OpenByName(const char* name, engine::AnyArgs args) {
    manager->StartRoutine(windows.OpenWindowAsync(name, std::move(args)));
    Tick(3);
  }
  VORN::UIGameWindows windows;
};

TEST_F(GuildBattleWindows, TheReadyWindowOpensByNameAndKeepsItsOpenType) {
  const struct {
    engine::AnyArgs args;
    UIPanel_GuildBattleReady::eOpenType type;
  } cases[] = {
      {engine::AnyList{int32_t{2}}, UIPanel_GuildBattleReady::eOpenType::PLAY_GUILDBATTLE},
      {engine::AnyList{int32_t{1}}, UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE},
      {engine::AnyList{int32_t{7}}, UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE},
      {engine::AnyList{int32_t{-1}}, UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE},
      {std::nullopt, UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE},
      {engine::AnyList{UIPanel_GuildBattleReady::eOpenType::NONE}, UIPanel_GuildBattleReady::eOpenType::NONE},
  };
  for (const auto& c : cases) {
    OpenByName("UIPanel_GuildBattleReady", c.args);
    auto* ready = UIManager::GetWindow<UIPanel_GuildBattleReady>();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(windows.IsShow("UIPanel_GuildBattleReady"));
    EXPECT_EQ(ready->OpenType(), c.type);
    windows.CloseWindow("UIPanel_GuildBattleReady");
    Tick(3);
  }
}

TEST_F(GuildBattleWindows, TheResultAndObserverWindowsOpenAndCloseByName) {
  for (const char* name : {"UIPanel_GuildBattleResult", "UIPanel_Observe"}) {
    SCOPED_TRACE(name);
    OpenByName(name, std::nullopt);
    EXPECT_TRUE(windows.IsShow(name));
    windows.CloseWindow(name);
    Tick(3);
    EXPECT_TRUE(windows.Exists(name)) << "kept for the next open";
    EXPECT_FALSE(windows.IsShow(name));
  }
}

}  // namespace
}  // namespace uitest
