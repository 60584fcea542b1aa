// The designers' scenes as the tool's boot registers them, opened by name:
// the design tool package (save folder, menu, the package item finder and
// its report) and the guild mark viewer (rows, conversion, the saved file).
// The tables are the command line tools' fixtures, loaded the way each
// scene loads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena_sim/ArenaFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/storage/ApplicationData.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/BinaryWriter.h"
#include "state/DataManager.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tests/support/Fixtures.h"
#include "framework/Mode.h"
#include "tools/ToolMain.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/design/DesignToolPackage.h"
#include "tools/design/GuildMarkViewTool.h"

namespace design_scenes_test {

namespace fs = std::filesystem;
using VORN::Tool::DesignToolPackage;
using VORN::Tool::GuildMarkToolCell;
using VORN::Tool::GuildMarkViewToolCs;
using VORN::Tool::Tool_PackageItemFinder;
using VORN::Tool::Tool_PackageItemFinderCell;

// Binary mode keeps the byte order mark and line ends as they are on disk, since the tests compare
// whole files byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The patch stream of a command line fixture's rows ({"cTable": [records]}).
std::vector<uint8_t> PatchStreamOf(const std::string& rowsFixture, const fs::path& scratch) {
  const auto rows = nlohmann::json::parse(vorn::test::ReadFixture(rowsFixture));
  const fs::path dir = scratch / "tables";
  fs::create_directories(dir);
  // substr(1) drops the first letter of the class name, so "cTable" is written to Table.json. The
  // temporary stream closes at the end of each statement, which puts the rows on disk before the
  // loader reads the folder.
  for (const auto& [cls, records] : rows.items()) std::ofstream(dir / (cls.substr(1) + ".json")) << records.dump();
  VORN::TableManager::InitPatchTables();
  // The loader answers with an error text, empty on success. EXPECT is used because ASSERT cannot
  // return from a function that has a value to return, so the helper carries on after a failure.
  EXPECT_EQ(AiArenaLib::LoadTablesFromJsonDir(dir.string()), "");
  runtime::BinaryWriter w;
  for (const auto& e : *VORN::TableManager::PatchTables()) e.table->Serialize(w);
  // The stream is each table's own bytes in the order of PatchTables, then one zero Int32. The
  // viewer's file and the catalogue entry are both made from these bytes.
  Arvelin::stream::WriteInt32(w, 0);
  const auto bytes = Arvelin::stream::WrittenBytes(w);
  // The tables are initialised again once the bytes are written, so a test starts from that state
  // and not from the rows this helper loaded.
  VORN::TableManager::InitPatchTables();
  return {bytes.begin(), bytes.end()};
}

// Common ground for both scene suites. The engine, managers and preferences are process-wide, so
// they are reset around the tests, and each test works in a scratch folder of its own.
class DesignSceneSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::SoundManager::ResetForTests();
    VORN::SoundManager::RegisterEngineAssets();
    VORN::InputManager::Register();
    // This has to run before a test calls LoadScene, which opens the design scenes by the names
    // registered here.
    VORN::Tool::RegisterToolBuild();
    // The process id and the test name together keep parallel runs out of each other's folder. The
    // remove_all that follows clears what an interrupted run with the same name may have left.
    scratch = fs::temp_directory_path() / ("vorn-design-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  void TearDown() override {
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    VORN::SoundManager::ResetForTests();
    engine::ApplicationData::ResetForTests();
    engine::Log::Reset();
    fs::remove_all(scratch);
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  template <class F>
  static bool TickUntil(F done, int limit = 240) {
    // The condition is asked before each frame, so one that already holds costs no frame. The
    // default limit of 240 frames is 4 s of engine time. done is called once more after the loop,
    // so it must bear being asked again after it has answered true.
    for (int i = 0; i < limit && !done(); ++i) Tick();
    return done();
  }
  // The test is for activity in the whole hierarchy: an active object under a hidden parent counts
  // as not shown. Null also counts as not shown, so EXPECT_FALSE(Shown(x)) passes for a missing
  // object as well.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const engine::Component* c) { return c && Shown(c->gameObject()); }
  // The click handler is invoked directly, without a pointer and without asking whether the button
  // is visible, then one frame lets the effects settle. A null button fails the test but returns
  // only from Click; the caller goes on.
  static void Click(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    b->onClick().Invoke();
    Tick();
  }
  // The path is relative to root and names each child on the way. A wrong path or an object
  // without a button gives null, which Click then reports.
  static engine::Button* ButtonAt(engine::Component* root, const std::string& path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  }
  // A folder that does not exist gives an empty list, the same as an empty folder. Directory
  // iteration has no fixed order, so the list is sorted before tests index into it.
  static std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    if (fs::is_directory(dir))
      for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path scratch;
};

class DesignToolPackageScene : public DesignSceneSuite {
 protected:
  void SetUp() override {
    DesignSceneSuite::SetUp();
    // This follows the base SetUp because PatchStreamOf writes its tables under scratch. A test
    // that needs other bytes registers them under the same name before it loads the scene.
    engine::AssetCatalogue::RegisterBytes("PatchTable", PatchStreamOf("tools/package_finder/rows.json", scratch));
    saves = scratch / "saves";
    fs::create_directories(saves);
  }
  // The scene loads over several frames, so mode is looked up anew on each poll and finder is
  // taken only after "LoadComplete". If loading never completes, the ASSERT leaves Open with
  // finder still null.
  void Open() {
    engine::SceneManager::LoadScene(VORN::Tool::kDesignToolScene);
    ASSERT_TRUE(TickUntil([this] {
      mode = engine::Object::FindObjectOfType<DesignToolPackage>(true);
      return mode && mode->_LoadingText->text() == "LoadComplete";
    }));
    finder = mode->_PackageItemFinder.Get();
  }
  void Start(const std::string& folder) {
    mode->_SavePath->SetText(folder);
    Click(mode->_StartBtn->GetComponent<engine::Button>());
  }
  // The way a user takes to the finder: an accepted save folder opens the menu, and the menu's
  // button opens the finder. Open must have run first, since mode is used at once.
  void OpenFinder() {
    Start(saves.string());
    ASSERT_TRUE(Shown(mode->_ToolMenuRoot.Get()));
    Click(ButtonAt(mode, "_ToolMenuRoot/PackageItemFinder"));
  }
  void Enter(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
      // Each entry gets a new box from the add button, which puts it at the end of _TextDatas;
      // back() is therefore the box just made.
      Click(ButtonAt(finder, "_AddBtn"));
      finder->_TextDatas.back()->_Text->SetText(e);
    }
  }
  // The texts of the shown cells under a result root, in order.
  static std::vector<std::string> Texts(engine::Transform* root) {
    std::vector<std::string> out;
    for (int i = 0; i < root->childCount(); ++i) {
      engine::GameObject* go = root->GetChild(i)->gameObject();
      auto* cell = go->GetComponent<Tool_PackageItemFinderCell>();
      // Children without a cell component, destroyed ones and inactive ones are passed over, so
      // the list holds just what a user would see. Each cell that is left must also be read only.
      if (!cell || go->IsDestroyed() || !go->activeSelf()) continue;
      EXPECT_TRUE(cell->_Text->readOnly());
      out.push_back(cell->_Text->text());
    }
    return out;
  }
  // The finder's own sub-folder of the save folder. Nothing here creates it, so tests can tell
  // whether the tool did.
  fs::path Reports() const { return saves / "Tool_PackageItemFinder"; }

  fs::path saves;
  DesignToolPackage* mode = nullptr;
  Tool_PackageItemFinder* finder = nullptr;
};

TEST_F(DesignToolPackageScene, SaveFolderIsCheckedBeforeTheMenuOpens) {
  Open();
  // The tool's entry ran, yet the scene is no current mode of the tool.
  auto* main = engine::Object::FindObjectOfType<VORN::Tool::ToolMain>(true);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject()->name(), "TOOL_MAIN");
  EXPECT_EQ(Arvelin::BaseMode<VORN::Tool::ToolMain>::current(), nullptr);
  EXPECT_TRUE(Shown(mode->_LoadingBg.Get()));
  EXPECT_TRUE(Shown(mode->_SavePath.Get()) && Shown(mode->_StartBtn.Get()) && Shown(mode->_ErrorLogRoot.Get()));
  EXPECT_FALSE(Shown(mode->_ToolMenuRoot.Get()));
  // No folder was kept from an earlier session, so the box starts empty. The search test below
  // sets the preference first and finds it in the box.
  EXPECT_EQ(mode->_SavePath->text(), "");

  std::ofstream(scratch / "file.txt") << "x";
  // One row for each way a folder is refused. Blanks alone count as empty, and "saves/../saves" is
  // refused for its text although it leads to an existing folder. Later checks pick rows by index
  // (3 the relative path, 4 the \"..\" path, 5 the plain file), so new rows belong at the end.
  const struct {
    std::string folder, error;
  } refused[] = {
      {"", "SavePath가 비어있습니다."},
      {"  \t ", "SavePath가 비어있습니다."},
      {(scratch / "missing").string(), "경로가 존재하지 않습니다."},
      {"saves", "SavePath must be an absolute folder: saves"},
      {(saves / ".." / "saves").string(), "SavePath must not go up through \"..\": " + (saves / ".." / "saves").string()},
      {(scratch / "file.txt").string(), "SavePath is not a folder: " + (scratch / "file.txt").string()},
  };
  for (const auto& c : refused) {
    Start(c.folder);
    EXPECT_EQ(mode->_ErrorLog->text(), c.error) << c.folder;
    EXPECT_FALSE(Shown(mode->_ToolMenuRoot.Get())) << c.folder;
    EXPECT_TRUE(Shown(mode->_LoadingBg.Get())) << c.folder;
  }
  // Blanks around a path are cut off before the check, so this is accepted as the saves folder.
  Start("  " + saves.string() + " ");
  EXPECT_TRUE(Shown(mode->_ToolMenuRoot.Get()));
  EXPECT_FALSE(Shown(mode->_LoadingBg.Get()));
  EXPECT_FALSE(Shown(finder));
  // The error label keeps its last text.
  EXPECT_EQ(mode->_ErrorLog->text(), refused[5].error);

  // The folder box edited under the open menu: the finder opens only on a
  // folder that passes the same check, and only that one is kept.
  for (const size_t i : {size_t{3}, size_t{4}}) {
    mode->_SavePath->SetText(refused[i].folder);
    Click(ButtonAt(mode, "_ToolMenuRoot/PackageItemFinder"));
    EXPECT_EQ(mode->_ErrorLog->text(), refused[i].error);
    EXPECT_FALSE(Shown(finder)) << refused[i].folder;
    // Even the folder accepted by the start button has not been stored at this point. The key is
    // written when the finder opens, so a refused edit leaves no trace in the preferences.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DesignToolKey")) << refused[i].folder;
  }
  mode->_SavePath->SetText(saves.string());
  Click(ButtonAt(mode, "_ToolMenuRoot/PackageItemFinder"));
  EXPECT_TRUE(Shown(finder));
  EXPECT_EQ(finder->FullPath(), (saves / "Tool_PackageItemFinder").string());
}

TEST_F(DesignToolPackageScene, TablesThatDoNotLoadKeepTheCoverAndSayWhy) {
  const std::vector<uint8_t> cut = {1, 2, 3};
  // This replaces the bytes from SetUp, so it must come before LoadScene. Open cannot be used in
  // this test, since it waits for "LoadComplete".
  engine::AssetCatalogue::RegisterBytes("PatchTable", cut);
  engine::SceneManager::LoadScene(VORN::Tool::kDesignToolScene);
  ASSERT_TRUE(TickUntil([this] {
    mode = engine::Object::FindObjectOfType<DesignToolPackage>(true);
    // rfind with position 0 is a starts-with test: the label must begin with "LoadFailed: ", while
    // the reason after it is left open.
    return mode && mode->_LoadingText->text().rfind("LoadFailed: ", 0) == 0;
  }));
  // Two further frames give a late step of the boot the chance to lift the cover; it must still be
  // up after them.
  Tick(2);
  EXPECT_TRUE(Shown(mode->_LoadingBg.Get()));
  EXPECT_FALSE(Shown(mode->_SavePath.Get()) || Shown(mode->_StartBtn.Get()) || Shown(mode->_ToolMenuRoot.Get()));
}

TEST_F(DesignToolPackageScene, FinderListsTheExactBoxesAndKeepsEachSearchAsItsOwnReport) {
  // Set before Open because the scene fills its folder box while it loads. The text is shown
  // although no such folder exists; the check comes only when a button asks for it.
  engine::PlayerPrefs::SetString("DesignToolKey", "/kept/from/last/time");
  Open();
  EXPECT_EQ(mode->_SavePath->text(), "/kept/from/last/time");
  OpenFinder();
  // Opened twice from the menu: the same boxes, not twice as many.
  Click(ButtonAt(mode, "_ToolMenuRoot/PackageItemFinder"));
  EXPECT_TRUE(Shown(finder));
  EXPECT_EQ(engine::PlayerPrefs::GetString("DesignToolKey"), saves.string());
  EXPECT_FALSE(Shown(finder->_InputFieldPrototype.Get()));
  EXPECT_FALSE(Shown(finder->_ClearBtn.Get()));

  Enter({"5", " 7 "});
  // Remove takes the last box. Of "5" and " 7 " only "5" is left, and with "+7" added the search
  // runs on 5 and 7. Taking the first box instead would have left 7 twice.
  Click(ButtonAt(finder, "_RemoveBtn"));
  Enter({"+7"});
  Click(finder->_StartFindBtn.Get());
  // The result cells show the parsed numbers and not the typed text, so "+7" appears as "7".
  EXPECT_EQ(Texts(finder->_ResultRoot.Get()), (std::vector<std::string>{"5", "7"}));
  // 7+5 and 5+7 are found, 5+7+9 is not.
  EXPECT_EQ(Texts(finder->_FindKeyRoot.Get()), (std::vector<std::string>{"9001", "9005", "9006"}));
  // After a search the find button gives way to the clear button and the entry boxes are gone, so
  // the user clears before searching again.
  EXPECT_FALSE(Shown(finder->_StartFindBtn.Get()));
  EXPECT_TRUE(Shown(finder->_ClearBtn.Get()));
  EXPECT_TRUE(finder->_TextDatas.empty());
  EXPECT_EQ(finder->_InputFieldRoot->childCount(), 0);
  auto reports = FilesIn(Reports());
  ASSERT_EQ(reports.size(), 1u);
  // The name carries an eight digit and a six digit group, and the match covers the whole name.
  // Only the form is checked, as the digits differ from run to run.
  EXPECT_TRUE(std::regex_match(reports[0].filename().string(),
                               std::regex(R"(PackageItemFinder_\d{8}_\d{6}\.csv)")))
      << reports[0];
  EXPECT_EQ(ReadFile(reports[0]), vorn::test::ReadFixture("tools/package_finder/PackageItemFinder_5_7.expected.csv"));
  // The result text is kept for trouble, so an empty one means that the report was written.
  EXPECT_EQ(finder->_ResultText->text(), "");

  Click(finder->_ClearBtn.Get());
  EXPECT_EQ(finder->_ResultRoot->childCount(), 0);
  EXPECT_EQ(finder->_FindKeyRoot->childCount(), 0);
  EXPECT_TRUE(Shown(finder->_StartFindBtn.Get()));

  // Repeats count; the same second never replaces the first report.
  Enter({"5", "5"});
  Click(finder->_StartFindBtn.Get());
  EXPECT_EQ(Texts(finder->_FindKeyRoot.Get()), std::vector<std::string>{"9004"});
  reports = FilesIn(Reports());
  ASSERT_EQ(reports.size(), 2u);
  // The first search's file must still sort to the front with its bytes unchanged, even when both
  // searches fall within one second.
  EXPECT_EQ(ReadFile(reports[0]), vorn::test::ReadFixture("tools/package_finder/PackageItemFinder_5_7.expected.csv"));

  // No entries: nothing found, a report of its header lines alone.
  Click(finder->_ClearBtn.Get());
  // The earlier reports are deleted so that the single file found afterwards can only come from
  // the search without entries.
  for (const auto& r : reports) fs::remove(r);
  Click(finder->_StartFindBtn.Get());
  EXPECT_TRUE(Texts(finder->_FindKeyRoot.Get()).empty());
  reports = FilesIn(Reports());
  ASSERT_EQ(reports.size(), 1u);
  // The expected bytes are the UTF-8 byte order mark, an InputIndex line without values, three
  // blank lines and the column heads.
  EXPECT_EQ(ReadFile(reports[0]), "\xEF\xBB\xBFInputIndex,\n\n\n\nFindPackageIndex,ItemAssetName,itemKey,ItemName\n");

  // Opened again from the menu over a shown result: a fresh finder that can search.
  Enter({"5"});
  Click(ButtonAt(mode, "_ToolMenuRoot/PackageItemFinder"));
  EXPECT_TRUE(Shown(finder->_StartFindBtn.Get()));
  EXPECT_FALSE(Shown(finder->_ClearBtn.Get()));
  // The "5" typed just before was never searched, and it goes too: opening the finder from the
  // menu drops pending entries along with old results.
  EXPECT_TRUE(finder->_TextDatas.empty());
  EXPECT_EQ(finder->_ResultRoot->childCount(), 0);
  EXPECT_EQ(finder->_FindKeyRoot->childCount(), 0);
}

TEST_F(DesignToolPackageScene, FinderSaysWhatWentWrongAndLeavesNothingHalfDone) {
  Open();
  OpenFinder();
  // An entry that is no index: the entries stay, nothing is searched.
  Enter({"5", "7x"});
  // One bad entry stops the whole search although "5" alone is valid, and "7x" is not read as 7.
  // Both boxes stay so that the user can correct the wrong one.
  Click(finder->_StartFindBtn.Get());
  EXPECT_EQ(finder->_ResultText->text(), "\"7x\" is not an item index");
  EXPECT_EQ(finder->_TextDatas.size(), 2u);
  EXPECT_TRUE(Shown(finder->_StartFindBtn.Get()));
  EXPECT_EQ(finder->_ResultRoot->childCount(), 0);
  // FilesIn gives an empty list for a missing folder too, so this holds whether or not the
  // sub-folder exists.
  EXPECT_TRUE(FilesIn(Reports()).empty());

  // The tool's sub-folder turned into a link elsewhere: no report goes there.
  const fs::path elsewhere = scratch / "elsewhere";
  fs::create_directories(elsewhere);
  // create_directory_symlink throws if something already has that name, so this step also relies
  // on the finder not having made its sub-folder on opening or in the refused search.
  fs::create_directory_symlink(elsewhere, Reports());
  // Only the last box is corrected. The "5" kept from the refused search is used again, so this
  // search is for 5 and 7.
  finder->_TextDatas.back()->_Text->SetText("7");
  Click(finder->_StartFindBtn.Get());
  // The search and its report are separate outcomes: the packages are listed in full although the
  // report is refused, and the result text carries the reason.
  EXPECT_EQ(Texts(finder->_FindKeyRoot.Get()), (std::vector<std::string>{"9001", "9005", "9006"}));
  EXPECT_EQ(finder->_ResultText->text(), Reports().string() + " is a symbolic link, not a folder");
  EXPECT_TRUE(FilesIn(elsewhere).empty());

  // The save folder removed after it was accepted: the results show, the
  // missing report is said.
  Click(finder->_ClearBtn.Get());
  // remove_all deletes the link itself and does not follow it. The whole save folder is gone, so
  // the next report has no accepted place to go.
  fs::remove_all(saves);
  Enter({"5", "5"});
  Click(finder->_StartFindBtn.Get());
  EXPECT_EQ(Texts(finder->_FindKeyRoot.Get()), std::vector<std::string>{"9004"});
  EXPECT_EQ(finder->_ResultText->text(), DesignToolPackage::kMissingPath);
  // The finder must not bring the save folder back. It may add its own sub-folder, but the folder
  // the user chose has to exist.
  EXPECT_FALSE(fs::exists(saves));
}

// SetUp prepares the data folder but no patch file, so each test decides whether the viewer finds
// one. A test that wants rows calls WritePatchFile before Open.
class GuildMarkViewerScene : public DesignSceneSuite {
 protected:
  void SetUp() override {
    DesignSceneSuite::SetUp();
    // The viewer reads Resource/PatchTable.bytes beside its data folder.
    data = scratch / "App" / "Data";
    fs::create_directories(data);
    engine::ApplicationData::SetPersistentDataPath(data);
  }
  void WritePatchFile() {
    const auto bytes = PatchStreamOf("tools/guild_mark/rows.json", scratch);
    fs::create_directories(scratch / "App" / "Resource");
    // Written in binary so that no byte is changed. The temporary stream closes at the end of the
    // statement, which makes the file complete before the scene reads it.
    std::ofstream(scratch / "App" / "Resource" / "PatchTable.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Three frames are enough for the viewer to load or to refuse its file. Open waits for neither
  // outcome, so it serves the tests of both.
  void Open() {
    engine::SceneManager::LoadScene(VORN::Tool::kGuildMarkViewScene);
    Tick(3);
    viewer = engine::Object::FindObjectOfType<GuildMarkViewToolCs>(true);
    ASSERT_NE(viewer, nullptr);
  }
  void Rows(const std::string& count) {
    viewer->CountText->SetText(count);
    Click(ButtonAt(viewer, "ViewScreen/_InputCountScreen/StartBtn"));
  }
  // The order is that of the saved file's columns, so an expected row here reads like its line in
  // the file.
  static std::vector<std::string> TextsOf(const GuildMarkToolCell& c) {
    return {c.GuildName(), c.MarkIdx(), c.IconName(), c.IconColor(), c.BgName(), c.BgColor()};
  }

  fs::path data;
  GuildMarkViewToolCs* viewer = nullptr;
};

TEST_F(GuildMarkViewerScene, WithoutItsPatchFileTheViewerStaysOnItsCoverSayingWhy) {
  Open();
  EXPECT_TRUE(Shown(viewer->LoadingScreen.Get()));
  EXPECT_FALSE(Shown(viewer->ViewScreen.Get()));
  EXPECT_EQ(viewer->LoadingText->text(),
            "no patch table file " + (scratch / "App" / "Resource" / "PatchTable.bytes").string());
  // A file that is no patch stream is refused the same way.
  fs::create_directories(scratch / "App" / "Resource");
  std::ofstream(scratch / "App" / "Resource" / "PatchTable.bytes") << "not a patch stream";
  // Loading the scene again starts a new attempt on the file just written. The old viewer pointer
  // belongs to the earlier scene, so it is looked up again before use.
  engine::SceneManager::LoadScene(VORN::Tool::kGuildMarkViewScene);
  Tick(3);
  viewer = engine::Object::FindObjectOfType<GuildMarkViewToolCs>(true);
  EXPECT_FALSE(Shown(viewer->ViewScreen.Get()));
  EXPECT_NE(viewer->LoadingText->text().find("is not a patch table stream"), std::string::npos)
      << viewer->LoadingText->text();
}

TEST_F(GuildMarkViewerScene, RowsConvertTheirMarksAndSaveAsTheGuildMarkFile) {
  WritePatchFile();
  Open();
  EXPECT_FALSE(Shown(viewer->LoadingScreen.Get()));
  EXPECT_TRUE(Shown(viewer->_InputCountScreen.Get()));
  EXPECT_FALSE(Shown(viewer->ResultScreen.Get()));
  EXPECT_FALSE(Shown(viewer->Prototype.Get()));

  Rows("5");
  EXPECT_TRUE(Shown(viewer->ResultScreen.Get()));
  EXPECT_FALSE(Shown(viewer->_InputCountScreen.Get()));
  ASSERT_EQ(viewer->MarkCells().size(), 5u);
  EXPECT_EQ(viewer->_ScrollContents->transform()->childCount(), 5);
  // An index packs the icon above bit 15 and the background in the 15 bits below. 203 * 32768 +
  // 105 is 6652009, which sets both; 6782976 is 207 * 32768 + 0, so its background is the same as
  // that of index 0. The other rows hold text that is no number and a negative number.
  const std::vector<std::pair<std::string, std::string>> typed = {
      {"Alpha", std::to_string((203 << 15) + 105)}, {"=cmd", "0"}, {"Bad", "x1"}, {"Comma, Inc", "6782976"}, {"-5", "-5"}};
  for (size_t i = 0; i < typed.size(); ++i) {
    viewer->MarkCells()[i]->_GuildName->SetText(typed[i].first);
    viewer->MarkCells()[i]->_InputText->SetText(typed[i].second);
  }
  const auto convert = ButtonAt(viewer, "ViewScreen/ResultScreen/ConvertBtn");
  Click(convert);
  // "x1" does not parse and leaves the four mark columns blank. "-5" does parse and gets the
  // colour "Minus" with no background. An unknown colour gives "Error" without losing the icon
  // name. The leading \"=\", commas and quotes also matter for the save further down.
  const std::vector<std::vector<std::string>> want = {
      {"Alpha", "6652009", "=Crest,\"Lion\"", "Red", "Crest_Shield", "Blue"},
      {"=cmd", "0", "Crest_Plain", "White", "Crest_Plain", "White"},
      {"Bad", "x1", "", "", "", ""},
      {"Comma, Inc", "6782976", "=Crest,\"Lion\"", "Error", "Crest_Plain", "White"},
      {"-5", "-5", "Crest_Plain", "Minus", "", ""},
  };
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(TextsOf(*viewer->MarkCells()[i]), want[i]) << i;
  // A converted row's index and name are fixed; one that did not parse stays open.
  EXPECT_TRUE(viewer->MarkCells()[0]->_InputText->readOnly() && viewer->MarkCells()[0]->_GuildName->readOnly());
  EXPECT_FALSE(viewer->MarkCells()[2]->_InputText->readOnly());
  // Converting again must change nothing: the finished rows keep their texts, and the row that did
  // not parse fails in the same way.
  Click(convert);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(TextsOf(*viewer->MarkCells()[i]), want[i]) << i;

  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/SaveBtn"));
  EXPECT_TRUE(Shown(viewer->SavePopup.Get()));
  EXPECT_EQ(viewer->SavePath->text(), (data / "GuildMarkInfo.csv").string());
  // The popup naming the path is not enough, so the file itself is compared with the fixture, byte
  // for byte.
  EXPECT_EQ(ReadFile(data / "GuildMarkInfo.csv"), vorn::test::ReadFixture("tools/guild_mark/GuildMarkInfo.expected.csv"));
  Click(ButtonAt(viewer, "SavePopup/CloseBtn"));
  EXPECT_FALSE(Shown(viewer->SavePopup.Get()));
  // A second save after an edit replaces the file: it holds the new rows only.
  viewer->MarkCells()[2]->_GuildName->SetText("Fixed");
  // Row 2 is the one row that was left open after converting. With index 0 it gets the same plain
  // marks as row 1.
  viewer->MarkCells()[2]->_InputText->SetText("0");
  Click(convert);
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/SaveBtn"));
  EXPECT_EQ(viewer->SavePath->text(), (data / "GuildMarkInfo.csv").string());
  std::string second = vorn::test::ReadFixture("tools/guild_mark/GuildMarkInfo.expected.csv");
  const std::string bad = "Bad,x1,,,,\n";
  // The expected second file is the fixture with this one line exchanged. The ASSERT guards the
  // replace below, which would throw if the line were not found.
  ASSERT_NE(second.find(bad), std::string::npos);
  second.replace(second.find(bad), bad.size(), "Fixed,0,Crest_Plain,White,Crest_Plain,White\n");
  EXPECT_EQ(ReadFile(data / "GuildMarkInfo.csv"), second);
  std::vector<std::string> files;
  // Every name that contains GuildMarkInfo is collected, so a numbered copy or a temporary file
  // built on that name would show up in the list.
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().find("GuildMarkInfo") != std::string::npos)
      files.push_back(entry.path().filename().string());
  // No second file beside it, and nothing half-written left behind.
  EXPECT_EQ(files, (std::vector<std::string>{"GuildMarkInfo.csv"}));

  // Reset empties the rows and asks for a count again.
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/ResetBtn"));
  // The row list and the objects in the scroll area are separate records of the same rows, so
  // reset has to empty both.
  EXPECT_TRUE(viewer->MarkCells().empty());
  EXPECT_EQ(viewer->_ScrollContents->transform()->childCount(), 0);
  EXPECT_FALSE(Shown(viewer->ResultScreen.Get()));
  EXPECT_TRUE(Shown(viewer->_InputCountScreen.Get()));
  EXPECT_EQ(viewer->CountText->text(), "");
}

TEST_F(GuildMarkViewerScene, CountsThatMakeNoRowsAndSavingNone) {
  WritePatchFile();
  Open();
  // Empty text, zero, text that is no whole number and a value beyond 32 bits all leave the count
  // screen up. "12x" is not cut down to 12.
  for (const char* ignored : {"", "0", "abc", "12x", "99999999999"}) {
    Rows(ignored);
    EXPECT_TRUE(Shown(viewer->_InputCountScreen.Get())) << ignored;
    EXPECT_FALSE(Shown(viewer->ResultScreen.Get())) << ignored;
  }
  // A count beyond the bound makes the bound's rows, and says so.
  Rows("10001");
  EXPECT_EQ(viewer->MarkCells().size(), static_cast<size_t>(GuildMarkViewToolCs::kMaxRows));
  EXPECT_TRUE(Shown(viewer->RowLimitText.Get()));
  EXPECT_EQ(viewer->RowLimitText->text(), "Rows are capped at 10000; 10001 were asked");
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/ResetBtn"));
  // Reset clears the note about the limit as well, so it cannot linger over a later count that is
  // within the bound.
  EXPECT_EQ(viewer->RowLimitText->text(), "");
  // The bound itself is allowed: 10000 gives no note, while 10001 above was the first count to be
  // capped.
  Rows("10000");
  EXPECT_EQ(viewer->RowLimitText->text(), "");
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/ResetBtn"));
  // A negative count shows the empty rows.
  Rows("-3");
  // Unlike zero, which is ignored, a negative count does move on to the result screen, though
  // without any rows.
  EXPECT_TRUE(Shown(viewer->ResultScreen.Get()));
  EXPECT_TRUE(viewer->MarkCells().empty());
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/SaveBtn"));
  // With no rows the save still writes a file: the byte order mark and the column heads.
  EXPECT_EQ(ReadFile(data / "GuildMarkInfo.csv"), "\xEF\xBB\xBFGuildName,MarkIdx,IconName,IconColor,BgName,BgColor\n");
  // The data folder gone: the popup says the file was not written.
  fs::remove_all(data);
  Click(ButtonAt(viewer, "ViewScreen/ResultScreen/SaveBtn"));
  // The label that otherwise names the saved file carries the error instead. The save does not
  // make the missing data folder anew.
  EXPECT_NE(viewer->SavePath->text().find("cannot create"), std::string::npos) << viewer->SavePath->text();
}

}  // namespace design_scenes_test
