// Milestones reach both outside services under one name with the same
// parameters, and nothing is sent before the manager is initialised.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/platform/PlatformFakes.h"
#include "startup/AnalyticsManager.h"
#include "startup/SignInSettings.h"

namespace {

using VORN::AnalyticsManager;
using VORN::Types::eTutorialSaveType;
using Params = std::vector<std::pair<std::string, std::string>>;

// Builds a manager on a reset engine with fakes for both outside services. Initialisation is left
// to each test through Init(), so calls made earlier can be checked too.
class signinAnalytics : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlatformServices::Reset();
    VORN::SignInSettings s;
    s.attributionDevKey = "DEVKEYabcdefghij123456";
    s.attributionCurrencyCode = "IDR";
    VORN::SignInSettings::Set(s);
    engine::PlatformServices::SetAttribution(attribution_);
    engine::PlatformServices::SetAppAnalytics(analytics_);
    manager_ = engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  }
  void TearDown() override {
    engine::PlatformServices::Reset();
    engine::Engine::Reset();
    // The settings outlive the fixture, so they go back to defaults here; otherwise a later test
    // would start with this key and currency.
    VORN::SignInSettings::Set({});
  }
  void Init() {
    manager_->StartRoutine(manager_->Initialize());
    // The routine is given one frame to run, and the tests read its results straight afterwards.
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
  }
  std::shared_ptr<engine::AttributionFake> attribution_ = std::make_shared<engine::AttributionFake>();
  std::shared_ptr<engine::AppAnalyticsFake> analytics_ = std::make_shared<engine::AppAnalyticsFake>();
  AnalyticsManager* manager_ = nullptr;
};

TEST_F(signinAnalytics, NothingBeforeInitialisationThenTheConfiguredStart) {
  manager_->LoginBefore();
  manager_->FamilyLevelUp(3);
  EXPECT_TRUE(attribution_->calls().empty());
  EXPECT_TRUE(analytics_->events.empty());
  Init();
  // Compared as a whole list, so an extra call or a different order fails as well.
  EXPECT_EQ(attribution_->Names(), (std::vector<std::string>{"SetRequestResponseListener", "Init", "Start",
                                                            "SetCurrencyCode"}));
  // Index 1 is Init and index 3 is SetCurrencyCode, by the order checked above.
  EXPECT_EQ(attribution_->calls()[1].args, (std::vector<std::string>{"DEVKEYabcdefghij123456", ""}));
  EXPECT_EQ(attribution_->calls()[3].args, std::vector<std::string>{"IDR"}) << "the currency code is a setting";
  // Destroyed at once rather than in TearDown, so the listener's removal can be seen as the last
  // call. The manager pointer must not be used after this.
  engine::Object::DestroyImmediate(manager_->gameObject());
  EXPECT_EQ(attribution_->Names().back(), "RemoveRequestResponseListener");
}

TEST_F(signinAnalytics, EachMilestoneGoesToBothServicesWithOnlyItsOwnParameters) {
  Init();
  std::map<std::string, std::string> custom{{"a", "1"}, {"b", "2"}};
  manager_->FamilyLevelUp(15);
  manager_->LoginBefore();
  manager_->TutorialComplete(eTutorialSaveType::Start_1st);
  // Start_4th and TeamSetting have no row in the expected list; of the four steps sent, only
  // Start_1st and Start_3th give an event.
  manager_->TutorialComplete(eTutorialSaveType::Start_4th);
  manager_->TutorialComplete(eTutorialSaveType::TeamSetting);
  manager_->TutorialComplete(eTutorialSaveType::Start_3th);
  manager_->CreateFamily();
  manager_->Login();
  // 0x001 lacks the bit 0x800 and is expected to send nothing, while 0x801 and 0x800 both carry it
  // and are sent.
  manager_->CustomEvent(0x001, "no_flag", &custom);
  manager_->CustomEvent(0x801, "custom", &custom);
  // Null parameters still send the event, with an empty list.
  manager_->CustomEvent(0x800, "custom_empty", nullptr);
  manager_->LogOut();
  manager_->CharacterSelect();
  struct Expected {
    std::string name;
    Params parameters;
  };
  // Thirteen calls leave eight rows: two tutorial steps, the custom event without the bit, LogOut
  // and CharacterSelect add none.
  const std::vector<Expected> expected{
      {"af_level_achieved", {{"level", "15"}}},
      {"af_start_registration", {}},
      {"af_tutorial_completion", {{"Number", "1st"}}},
      {"af_tutorial_completion", {{"Number", "3th"}}},
      {"character_creation", {}},
      {"af_login", {}},
      {"custom", {{"a", "1"}, {"b", "2"}}},
      {"custom_empty", {}},
  };
  // ASSERT rather than EXPECT, because the loop below indexes both event lists by the expected
  // size.
  ASSERT_EQ(analytics_->events.size(), expected.size());
  ASSERT_EQ(attribution_->events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(analytics_->events[i].name, expected[i].name);
    EXPECT_EQ(analytics_->events[i].parameters, expected[i].parameters) << expected[i].name;
    EXPECT_EQ(attribution_->events[i].name, expected[i].name);
    // The analytics fake keeps ordered pairs and the attribution fake a map, so the expected pairs
    // are converted before the second comparison.
    const std::map<std::string, std::string> values(expected[i].parameters.begin(), expected[i].parameters.end());
    EXPECT_EQ(attribution_->events[i].values, values) << expected[i].name;
  }
}

}  // namespace
