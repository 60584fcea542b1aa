/*
 * Checks how the build, patch, system and UI settings are read from JSON, which defaults stand in
 * for absent members, and how bad input is reported. Tests write a file into a temporary content
 * folder or register an asset text, then read the values back through static accessors. Build and
 * UI settings load on first access, so their files must be written before the first accessor runs.
 * System settings load through a coroutine that needs a running component and a few ticks. The
 * loaded values are static state, so some tests reset them between steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/TextAsset.h"
#include "engine/ui/Image.h"
#include "shell/BuildSettingDocument.h"
#include "shell/DocumentFormatException.h"
#include "shell/PatchVerifyInfo.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using VORN::BuildSettingDocument;
using VORN::cPatchVerifyInfo;
using VORN::DocumentFormatException;
using VORN::SystemSettingDocument;
using VORN::UISettings;

// Gives a test its own content folder. GoogleTest builds a new fixture object for every test, so
// files written by one test are not in the folder of the next.
class DocumentsTest : public shelltest::ShellTest {
 protected:
  // The base set-up runs first and the content folder is set after it, so the path in force when
  // the test body starts is the one of this fixture's folder.
  void SetUp() override {
    ShellTest::SetUp();
    engine::AssetCatalogue::SetContentFolder(content.path().string());
  }
  shelltest::TempFolder content;
};

// The message of the DocumentFormatException `f` throws, or "" when none.
template <class F>
std::string ErrorOf(F&& f) {
  // Exceptions of other types are not caught here and fail the calling test. A call that throws
  // nothing gives an empty string, in which a search for a non-empty text fails, so callers need
  // no separate check that something was thrown.
  try {
    f();
  } catch (const DocumentFormatException& e) {
    return e.what();
  }
  return {};
}

// Adds no behaviour of its own. It exists because StartRoutine is called on a component, and the
// system settings load is a routine.
class Runner : public engine::Behaviour {
  VORN_ENGINE_TYPE(Runner, engine::Behaviour)
};

TEST_F(DocumentsTest, BuildSettingsLoadFromTheContentFolder) {
  // The file holds a member the document does not know, _futureField, and leaves out the verify
  // type. The first must be ignored without an error, the second must keep its default.
  content.Write("Settings/Build/Document/BuildSettingDocument_Android.json",
                R"({"_verifyUrl": "https://verify.example", "_appBuildTarget": "Android",
                    "_appVersionCode": "1.0.3", "_patchVersion": 12, "_loginServerPort": 9100,
                    "_isShowGuestLogin": true, "_futureField": [1, 2]})");
  // There is no explicit load call: reading the first value is what brings the file in.
  EXPECT_EQ(BuildSettingDocument::verifyUrl(), "https://verify.example");
  EXPECT_EQ(BuildSettingDocument::appBuildTarget(), "Android");
  EXPECT_EQ(BuildSettingDocument::appVersionCode(), "1.0.3");
  EXPECT_EQ(BuildSettingDocument::patchVersion(), 12);
  EXPECT_EQ(BuildSettingDocument::loginServerPort(), 9100);
  EXPECT_TRUE(BuildSettingDocument::isShowGuestLogin());
  EXPECT_EQ(BuildSettingDocument::patchVerifyType(), "dev");  // default kept
  // Loading the built-in file does not count as verification; the flag turns true once a patch
  // entry is applied, as the next test shows.
  EXPECT_FALSE(BuildSettingDocument::isVerified());
  EXPECT_TRUE(BuildSettingDocument::LoadError().empty());
}

TEST_F(DocumentsTest, ApplyingAnEntryReplacesTheBuildValues) {
  content.Write("Settings/Build/Document/BuildSettingDocument_Android.json", R"({"_appVersionCode": "1.0.3"})");
  // The first entry is filed under 1.0.3 but carries AppVersionCode 1.0.4. The two differ so that
  // the check further down can tell that the applied version comes from the member and not from
  // the key.
  const auto entries = cPatchVerifyInfo::ParseDocument(R"({
    "1.0.3": {"verifyservertype": "qa", "AppBuildTarget": "Android", "AppVersionCode": "1.0.4",
              "PatchVersion": 7, "LoginServerIP": "login.example", "LoginServerPort": 7000,
              "CdnUrl": "https://cdn.example", "IsCheckMaintenance": true},
    "2.0.0": {"VerifyServerType": "live", "AppVersionCode": "2.0.0"}})");
  ASSERT_EQ(entries.Count(), 2);
  const auto* entry = entries.Find("1.0.3");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ((*entry)->VerifyServerType, "qa");  // member names match without case
  // Applying the entry overrides what the file gave: the version goes from 1.0.3 to 1.0.4, and
  // isVerified becomes true.
  BuildSettingDocument::SetCurPatchVerifyInfo(**entry);
  EXPECT_TRUE(BuildSettingDocument::isVerified());
  EXPECT_EQ(BuildSettingDocument::patchVerifyType(), "qa");
  EXPECT_EQ(BuildSettingDocument::appVersionCode(), "1.0.4");
  EXPECT_EQ(BuildSettingDocument::patchVersion(), 7);
  EXPECT_EQ(BuildSettingDocument::loginServerIP(), "login.example");
  EXPECT_EQ(BuildSettingDocument::cdnUrl(), "https://cdn.example");
  EXPECT_TRUE(BuildSettingDocument::isCheckMaintenance());
  EXPECT_FALSE(BuildSettingDocument::isShowUseCoupon());
  // A later port setter wins over the 7000 taken from the entry.
  BuildSettingDocument::SetLoginServerPort(1);
  EXPECT_EQ(BuildSettingDocument::loginServerPort(), 1);
  // The copy must hold equal values in a separate object, hence one comparison by content and one
  // by address.
  const auto copy = (*entry)->DeepCopy();
  EXPECT_EQ(copy->CdnUrl, "https://cdn.example");
  EXPECT_NE(copy.get(), entry->get());
}

TEST_F(DocumentsTest, AMissingOrMalformedBuiltInDocumentIsReportedAndDefaultsApply) {
  // No file has been written yet, so this read meets a missing document. It must still answer with
  // the default, and the error text must name the file.
  EXPECT_EQ(BuildSettingDocument::patchVerifyType(), "dev");
  EXPECT_NE(BuildSettingDocument::LoadError().find("BuildSettingDocument_Android.json"), std::string::npos);
  // The failed load above has already happened; resetting lets the next accessor load again and
  // find the file written below.
  BuildSettingDocument::ResetForTests();
  content.Write("Settings/Build/Document/BuildSettingDocument_Android.json", R"({"_patchVersion": "twelve"})");
  // A string where a number is expected is not converted: the value stays at its default of 0 and
  // the error names the member.
  EXPECT_EQ(BuildSettingDocument::patchVersion(), 0);
  EXPECT_NE(BuildSettingDocument::LoadError().find("_patchVersion"), std::string::npos);
}

TEST_F(DocumentsTest, MalformedDocumentsAreClearErrors) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // The numeric cases sit just past a limit or far beyond it: 4294967296 is 2^32,
  // 18446744073709551615 is 2^64 - 1 and so too large for a signed 64-bit value, and 1e300 is a
  // valid double but far above the float maximum of about 3.4e38. In the lists, one bad element is
  // enough to refuse the document. The last case is an array at the root, yet it must be reported
  // for its depth and not for its kind.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{", "not valid JSON"},
      {"[1, 2]", "must be a JSON object"},
      {"\"text\"", "must be a JSON object"},
      {R"({"_factoryCountLimitValue": 1.5})", "_factoryCountLimitValue"},
      {R"({"_factoryCountLimitValue": 4294967296})", "32-bit"},
      {R"({"_useFacebookLogin": 1})", "_useFacebookLogin"},
      {R"({"_cameraDampingValue": "fast"})", "_cameraDampingValue"},
      {R"({"_cameraDampingValue": 1e300})", "float range"},
      {R"({"_invisibleCharacterIndex": [1, "2"]})", "_invisibleCharacterIndex"},
      {R"({"_invisibleCharacterIndex": 5})", "_invisibleCharacterIndex"},
      {R"({"_testAccountIDs": [null]})", "_testAccountIDs"},
      {R"({"_soulCrystalTableIndex": 18446744073709551615})", "64-bit"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
       "nested too deeply"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { SystemSettingDocument::Parse(c.json); });
    // Both parts are required in the message: the document's name, and the text that tells this
    // fault from the others.
    EXPECT_NE(error.find("SystemSettingDocument"), std::string::npos) << c.json;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
  }
  // Errors inside nested objects name the path to the value: a bad entry is named by its quoted
  // key, a bad member by key and member joined with a dot.
  EXPECT_NE(ErrorOf([] { cPatchVerifyInfo::ParseDocument(R"({"1.0": 5})"); }).find("\"1.0\""), std::string::npos);
  EXPECT_NE(ErrorOf([] { cPatchVerifyInfo::ParseDocument(R"({"1.0": {"PatchVersion": true}})"); })
                .find("1.0.PatchVersion"),
            std::string::npos);
  // A colour with three components is refused; alpha is not filled in.
  EXPECT_NE(ErrorOf([] { UISettings::Parse(R"({"_characterJobColor": {"WIZARD": [1, 0, 0]}})"); })
                .find("_characterJobColor.WIZARD"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { UISettings::Parse(R"({"_hitFXCurve": [[0, 1, 2]]})"); }).find("_hitFXCurve"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { UISettings::Parse(R"({"_uiColor": 3})"); }).find("_uiColor"), std::string::npos);
}

TEST_F(DocumentsTest, SystemSettingsLoadAsynchronouslyByAssetKey) {
  // Without an instance the accessors still work and answer with defaults, so callers may read
  // settings before the load is done.
  EXPECT_EQ(SystemSettingDocument::inst(), nullptr);
  EXPECT_EQ(SystemSettingDocument::GvGEventMaxRadarMobCount(), 30);  // defaults before the load
  content.Write("Documents/SystemSettingDocument.json",
                R"({"_factoryCountLimitValue": 20, "_factoryCountHighLimitValue": 40,
                    "_invisibleCharacterIndex": [1000100101, 1000100102], "_testAccountIDs": ["dev01"],
                    "_appearPacketDelayTime": 0.25, "_useLimitOtherPawn": true})");
  ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(SystemSettingDocument::kAssetKey,
                                                   "Documents/SystemSettingDocument.json"));
  auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
  auto handle = runner->StartRoutine(SystemSettingDocument::LoadAsync());
  // Starting the routine does not finish the load. It is still running here and needs the ticks
  // below before the instance exists.
  EXPECT_TRUE(handle.IsRunning());
  Tick(3);
  EXPECT_FALSE(handle.IsRunning());
  ASSERT_NE(SystemSettingDocument::inst(), nullptr);
  EXPECT_EQ(SystemSettingDocument::FACTORY_COUNT_LIMIT_VALUE(), 20);
  EXPECT_EQ(SystemSettingDocument::FACTORY_COUNT_HIGH_LIMIT_VALUE(), 40);
  EXPECT_EQ(SystemSettingDocument::FACTORY_COUNT_VERY_HIGH_LIMIT_VALUE(), 0);
  EXPECT_EQ(SystemSettingDocument::INVISIBLE_CHARACTER_INDEX(), (std::vector<int64_t>{1000100101, 1000100102}));
  EXPECT_EQ(SystemSettingDocument::TestAccountIDs(), std::vector<std::string>{"dev01"});
  EXPECT_EQ(SystemSettingDocument::AppearPacketDelayTime(), 0.25f);
  EXPECT_TRUE(SystemSettingDocument::USE_LIMIT_OTHER_PAWN());
  EXPECT_EQ(SystemSettingDocument::GvGEventMaxRadarMobCount(), 30);
  EXPECT_EQ(SystemSettingDocument::CamerDampingOcclueded(), 5.0f);
  // The load gives its hold on the asset back once the values are taken, so the count returns to
  // zero while the settings stay readable.
  EXPECT_EQ(engine::AssetCatalogue::UseCount(SystemSettingDocument::kAssetKey), 0);
}

TEST_F(DocumentsTest, AFailedOrMalformedSystemLoadKeepsTheCurrentInstanceAndAGoodOneClearsTheError) {
  auto current = std::make_shared<SystemSettingDocument>();
  // The value 9 marks this instance, so the checks after the failed loads can tell it from a new
  // one filled with defaults.
  current->_damageFloatingLimit = 9;
  SystemSettingDocument::SetInst(current);
  auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();

  runner->StartRoutine(SystemSettingDocument::LoadAsync());  // not in the catalogue
  Tick(2);
  EXPECT_EQ(SystemSettingDocument::inst(), current);
  EXPECT_NE(SystemSettingDocument::LoadError().find("load failed"), std::string::npos);

  // The array is closed by a brace, so the asset is found and loaded but its text cannot be
  // parsed. This is the second way to fail, after the missing key above.
  engine::AssetCatalogue::RegisterText(SystemSettingDocument::kAssetKey, R"({"_damageFloatingLimit": [})");
  runner->StartRoutine(SystemSettingDocument::LoadAsync());
  Tick(3);
  EXPECT_EQ(SystemSettingDocument::DAMAGE_FLOATING_LIMIT(), 9);
  EXPECT_NE(SystemSettingDocument::LoadError().find("not valid JSON"), std::string::npos);

  // A good load after the failed ones takes its values and forgets the error.
  engine::AssetCatalogue::RegisterText(SystemSettingDocument::kAssetKey, R"({"_damageFloatingLimit": 12})");
  runner->StartRoutine(SystemSettingDocument::LoadAsync());
  Tick(3);
  EXPECT_EQ(SystemSettingDocument::DAMAGE_FLOATING_LIMIT(), 12);
  EXPECT_EQ(SystemSettingDocument::LoadError(), "");
}

TEST_F(DocumentsTest, UISettingsLoadOnFirstUseWithDefaultsForWhatIsUnset) {
  content.Write("Settings/UI/UISettings.json",
                R"({"_bossHpStepStepColor": {"Step0": [0, 0, 0, 1], "Step1": [0.1, 0, 0, 1], "Step5": [0.5, 0, 0, 1]},
                    "_characterJobColor": {"WIZARD": [0, 0, 1, 1]},
                    "_characterTierColor": {"Novice": [0.2, 0.2, 0.2, 1], "GrandMaster": [1, 0, 0, 1]},
                    "_characterBarometerStepColor": {"Step3": [0, 1, 0, 1]},
                    "_hitFXCurve": [[0, 0], [0.5, 1]],
                    "_transparentData": {"DivideAlphaParts": 4}})");
  EXPECT_EQ(UISettings::COLOR_JOB_WIZARD(), engine::Color(0, 0, 1, 1));
  // A job colour that the file does not set falls back to white.
  EXPECT_EQ(UISettings::COLOR_JOB_FIGTHER(), engine::Color::white());
  EXPECT_EQ(UISettings::GVG_GUILD_NAME_COLOR_BLUE(), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(UISettings::COLOR_REMAIN_TIME_NORMAL_TEXT(), engine::Color(0.627451f, 0.8431373f, 1, 1));
  EXPECT_EQ(UISettings::HitFXCurve().keys.size(), 2u);
  EXPECT_TRUE(UISettings::DeadFXCurve().keys.empty());
  EXPECT_EQ(UISettings::TRANSPARENT_DIVIDE_ALPHA_PARTS(), 4);
  // The file sets one member of _transparentData; the others keep their own defaults instead of
  // being zeroed.
  EXPECT_EQ(UISettings::TRANSPARENT_THRESHOLD_ALPHA(), 0.25f);
  EXPECT_EQ(UISettings::TRANSPARENT_OPAQUE_INTERVAL_TIME(), 0.01f);

  struct BossCase {
    int step;
    float red;
  };
  // Steps wrap around every six, negative ones included: 7 and -5 both land on Step1 (7 - 6 and -5
  // + 6), 12 lands on Step0 and -1 on Step5. The red channel is different for the three configured
  // steps and so identifies the one chosen.
  const BossCase boss[] = {{6, 0.0f}, {12, 0.0f}, {0, 0.0f}, {7, 0.1f}, {-1, 0.5f}, {5, 0.5f}, {-5, 0.1f}};
  for (const auto& c : boss) EXPECT_EQ(UISettings::GetBossHpColorFromStep(c.step).r, c.red) << c.step;

  EXPECT_EQ(UISettings::GetColorFromJob(2), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(UISettings::GetColorFromJob(0), engine::Color::white());  // NONE
  EXPECT_EQ(UISettings::GetColorFromJob(6), engine::Color::white());  // MAGIC
  EXPECT_EQ(UISettings::GetColorFromTier(-1), engine::Color(0.2f, 0.2f, 0.2f, 1));  // NONE is Novice
  EXPECT_EQ(UISettings::GetColorFromTier(7), engine::Color(1, 0, 0, 1));
  // The level is turned into a tier by a replaceable function: 250 gives tier 7, which takes the
  // GrandMaster colour.
  UISettings::SetLevelToTier([](int32_t level) { return level >= 200 ? 7 : 0; });
  EXPECT_EQ(UISettings::GetColorTierFromLevel(250), engine::Color(1, 0, 0, 1));

  auto* image = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
  image->SetColor(engine::Color(0.3f, 0.3f, 0.3f, 1));
  // The starting grey is none of the configured colours, so any write would show. These values
  // have no step colour and must leave the image alone, not paint it with a default.
  for (int value : {0, 6, -1}) {
    UISettings::inst().ChangeColorFromBarometerStep(image, value);
    EXPECT_EQ(image->color(), engine::Color(0.3f, 0.3f, 0.3f, 1)) << value;
  }
  UISettings::inst().ChangeColorFromBarometerStep(image, 3);
  EXPECT_EQ(image->color(), engine::Color(0, 1, 0, 1));

  // An empty result means that the index is unknown. The image then keeps its colour, as the -1
  // and 42 calls check against black.
  UISettings::SetJobTypeLookup([](int64_t idx) -> std::optional<int32_t> {
    if (idx == 1000100100) return 2;
    return std::nullopt;
  });
  image->SetColor(engine::Color::black());
  UISettings::inst().ChangeColorFromJob(image, -1);
  UISettings::inst().ChangeColorFromJob(image, 42);
  EXPECT_EQ(image->color(), engine::Color::black());
  UISettings::inst().ChangeColorFromJob(image, 1000100100);
  EXPECT_EQ(image->color(), engine::Color(0, 0, 1, 1));
}

TEST_F(DocumentsTest, JobAndTierColoursComeFromTheLoadedCharacterTables) {
  content.Write("Settings/UI/UISettings.json",
                R"({"_characterJobColor": {"WIZARD": [0, 0, 1, 1]},
                    "_characterTierColor": {"Novice": [0.2, 0.2, 0.2, 1], "GrandMaster": [1, 0, 0, 1]}})");
  // The tables are static, so they are emptied before this test fills them and again at its end,
  // to keep rows from leaking between tests.
  VORN::TableManager::ResetForTests();
  // The asset is a temporary that lives until the full expression calling Parse ends, so the
  // pointer passed to Parse is valid for the length of that call.
  auto text = [](std::string_view json) {
    return std::make_unique<engine::TextAsset>("test", std::vector<uint8_t>(json.begin(), json.end()));
  };
  ASSERT_TRUE(VORN::TableManager::characterBasicTable()->Parse(text(R"([{"CHARACTER_INDEX":5,"JOB_TYPE":2}])").get()));
  // The second row has no TIER_TYPE and must read as the first tier, Novice. The table spells the
  // other tier GRANDMASTER while the settings key is GrandMaster; both must meet in the same
  // colour.
  ASSERT_TRUE(VORN::TableManager::characterExpTable()->Parse(
      text(R"([{"CHARACTER_LEVEL_INDEX":200,"TIER_TYPE":"GRANDMASTER"},{"CHARACTER_LEVEL_INDEX":1}])").get()));

  auto* image = engine::GameObject::Create("Job")->AddComponent<engine::Image>();
  image->SetColor(engine::Color::black());
  UISettings::inst().ChangeColorFromJob(image, 6);  // no such hero: unchanged
  EXPECT_EQ(image->color(), engine::Color::black());
  // Character 5 has job type 2, which is WIZARD, so the image turns blue through two lookups:
  // index to job in the table, then job to colour in the settings.
  UISettings::inst().ChangeColorFromJob(image, 5);
  EXPECT_EQ(image->color(), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(UISettings::GetColorTierFromLevel(200), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(UISettings::GetColorTierFromLevel(1), engine::Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(UISettings::GetColorTierFromLevel(7), engine::Color(0.2f, 0.2f, 0.2f, 1));  // no row: the first tier
  VORN::TableManager::ResetForTests();
}

}  // namespace
