/*
 * Checks how the client patches itself: first the key, version and manifest functions alone, then
 * the whole step against a CDN peer that serves a verify document, a manifest and bundles. The
 * fixture points the process-wide settings, caches and popups at a temporary folder and fakes.
 * Publish decides what the peer serves, and Run steps frames until the patch step ends or a dialog
 * needs an answer; Finish then carries a resumed step to its end. Results are read from the peer's
 * list of GETs, the bundle cache and the local manifest on disk. The last tests put the start
 * screen in front of the same step.
 */
#include "startup/PatchSystem.h"
#include "startup/UIPanel_StartMain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/content/BundleCache.h"
#include "engine/storage/ApplicationData.h"
#include "engine/web/WebRequest.h"
#include "framework/BaseAssetManager.h"
#include "framework/SecurityPlayerPrefs.h"
#include "framework/Utils.h"
#include "messages/common/Records_records.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMain.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/CdnPeer.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/fixtures/peers/set/Scenario.h"
#include "tests/shell/fakes/FakePopups.h"
#include "engine/AssetCatalogue.h"
#include "ui/framework/UITemplates.h"

namespace {

namespace fs = std::filesystem;
using VORN::AssetManifest;
using VORN::BuildSettingDocument;
using VORN::PatchSystem;
using vorn::test::CdnBundle;
using vorn::test::CdnContent;
using vorn::test::CdnPeer;
using vorn::test::HttpFault;

// The hash is put before the extension behind an underscore, and the way back cuts at the last
// underscore. A name with underscores of its own therefore survives: ui_common_x with h1 becomes
// ui_common_x_h1.bundle and comes back as ui_common_x.
TEST(patch_documents, KeyConversionsAsTheContentToolsName) {
  EXPECT_EQ(VORN::ConvertBundleLocationKey("ui_common.bundle", "abc123"), "ui_common_abc123.bundle");
  EXPECT_EQ(VORN::ConvertBundleInfoKey("ui_common_abc123.bundle"), "ui_common");
  EXPECT_EQ(VORN::ConvertBundleLocationKey("ui_common_x.bundle", "h1"), "ui_common_x_h1.bundle");
  EXPECT_EQ(VORN::ConvertBundleInfoKey("ui_common_x_h1.bundle"), "ui_common_x");
  const std::pair<const char*, const char*> ids[] = {
      {"http://ui_common.bundle", "ui_common"}, {"/\\/x", "/x"}, {"http://a/b.bundle/", "a/b"}, {"x.bundle\\", "x"}};
  for (const auto& [id, key] : ids) EXPECT_EQ(VORN::BundleInfoKeyOfInternalId(id), key) << id;
}

TEST(patch_documents, VersionCodesCompareOrdinallyWhenAlike) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Codes of one length order the same as text and as numbers. With different lengths text order
  // would put "1000" before "999", so these cases fix the numeric result.
  const Case cases[] = {{"010000", "010001", -1}, {"010100", "010099", 1}, {"010000", "010000", 0},
                        // Unlike forms: numeric, where "999" < "1000".
                        {"999", "1000", -1},       {"0999", "1000", -1},  {"1000", "999", 1},
                        {"1.0a", "1.0b", -1}};
  for (const auto& c : cases) {
    const int r = VORN::CompareVersionCodes(c.a, c.b);
    // Reduces the result to -1, 0 or 1, because just the sign of the comparison counts.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(patch_documents, ManifestsRefuseUnsafeNamesAndKeepOrder) {
  const std::string h = "00112233445566778899aabbccddeeff";
  // Builds a manifest with one bundle in which a case can spoil a single part. An empty hash
  // argument means the good one above.
  auto manifest = [&](const std::string& key, const std::string& file, const std::string& name,
                      const std::string& code = "010000", const std::string& hash = "") {
    return R"({"AppVersionCode":"010000","PatchVersion":1,"BundleInfos":{")" + key +
           R"(":{"BuildResultType":"NEW","AppVersionCode":")" + code + R"(","PatchVersion":1,"FileName":")" + file +
           R"(","InternalBundleName":")" + name + R"(","Hash":")" + (hash.empty() ? h : hash) +
           R"(","Crc":1,"Size":2}}})";
  };
  // Names, file names and version codes end up in paths, so parent folders, slashes and blanks are
  // refused. The others are a hash that is not hexadecimal, an unknown build result, a patch
  // version of 2 to the power 32, which does not fit 32 bits, and a document that is no object.
  const std::string refused[] = {
      manifest("../x", "x.bundle", "x"),       manifest("x", "../../x.bundle", "x"),
      manifest("x", "x.bundle", "a/b"),        manifest("x", "x.bundle", "x", ".."),
      manifest("x", "x.bundle", "x", "01/00"), manifest("x", "x.bundle", "x", "010000", "zz"),
      manifest("x y", "x.bundle", "x"),        R"({"BundleInfos":{"x":{"BuildResultType":"BROKEN"}}})",
      R"({"PatchVersion":4294967296})",        "[1]"};
  for (const auto& text : refused) EXPECT_THROW(AssetManifest::Parse(text), std::runtime_error) << text;

  // The same builder with good values is accepted, so the refusals above come from the spoiled
  // part and not from the builder's text.
  EXPECT_NO_THROW(AssetManifest::Parse(manifest("b", "b.bundle", "b")));
  AssetManifest two = AssetManifest::New();
  VORN::BundleInfo b;
  b.Hash = h;
  // The names are set against alphabetical order on purpose: a container that sorts its keys would
  // return alpha first.
  two.BundleInfos.Set("zeta", b);
  two.BundleInfos.Set("alpha", b);
  const AssetManifest back = AssetManifest::Parse(two.ToJson());
  std::vector<std::string> keys;
  for (const auto& e : back.BundleInfos) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_EQ(back.AppVersionCode, "000000");
}

// The hand-written manifest text is exactly the indented ordered document of
// its members, escapes and non-ASCII text included, with and without entries.
TEST(patch_documents, ManifestTextIsTheIndentedDocumentOfItsMembers) {
  // Builds the expected text with the JSON library, members in fixed order and indented by two. A
  // member added to the manifest or to a bundle entry has to be added here at the same place.
  auto document = [](const AssetManifest& m) {
    nlohmann::ordered_json doc;
    doc["AppVersionCode"] = m.AppVersionCode;
    doc["PatchVersion"] = m.PatchVersion;
    doc["LastestAppVersionCode"] = m.LastestAppVersionCode;
    doc["LastestPatchVersion"] = m.LastestPatchVersion;
    doc["BundleInfos"] = nlohmann::ordered_json::object();
    for (const auto& e : m.BundleInfos) {
      const VORN::BundleInfo& b = e.value;
      doc["BundleInfos"][e.key] = {{"BuildResultType", b.BuildResultType}, {"AppVersionCode", b.AppVersionCode},
                                   {"PatchVersion", b.PatchVersion},       {"FileName", b.FileName},
                                   {"InternalBundleName", b.InternalBundleName},
                                   {"Hash", b.Hash},                        {"Crc", b.Crc},
                                   {"Size", b.Size}};
    }
    return doc.dump(2);
  };
  AssetManifest m = AssetManifest::New();
  EXPECT_EQ(m.ToJson(), document(m));
  // Holds what JSON must escape (a quote, a backslash, a newline and the control character 1)
  // beside 0x7f, which JSON allows as it is.
  m.AppVersionCode = "01\"0\\0\n\x01\x7f";
  m.PatchVersion = -7;
  m.LastestAppVersionCode = "\xed\x95\x9c";  // a Hangul syllable
  m.LastestPatchVersion = 2147483647;
  VORN::BundleInfo b;
  b.Hash = "00112233445566778899aabbccddeeff";
  // The largest unsigned 32-bit value; a writer that treated it as signed would print -1.
  b.Crc = 4294967295u;
  b.Size = -1;
  m.BundleInfos.Set("first", b);
  b.FileName = "tab\there";
  // This is 2 to the power 53 plus 1, the first whole number a double cannot hold, so a size that
  // passed through a double would come out changed.
  b.Size = 9007199254740993;
  m.BundleInfos.Set("second", b);
  EXPECT_EQ(m.ToJson(), document(m));
}

// Runs step routines on a host object.
class Host : public engine::Behaviour {
  VORN_ENGINE_TYPE(Host, engine::Behaviour)
};

// What one run of the patch step reported. Size and count stay at -1 until the check has called
// back, which keeps "not reached" apart from a real 0. The flag downloaded is set by the
// download's own completion callback, while ended is set on both ways out of the step.
struct StepResult {
  int64_t size = -1;
  int32_t count = -1;
  bool downloaded = false;
  std::vector<float> progress;
  int handles = 0;
  bool ended = false;
};

// The start mode's patch step, without the start screen.
engine::Routine PatchStep(PatchSystem& patch, StepResult& r) {
  co_await patch.DownloadVerifyInfo();
  // Three reasons to stop before any manifest is fetched: the client has to be updated, the
  // document was not accepted, or the user chose to quit in a dialog.
  if (BuildSettingDocument::isUpdateClient() || !patch.IsVerified() || Arvelin::Utils::App::IsQuit) {
    r.ended = true;
    co_return;
  }
  co_await patch.InitAssetManifest();
  // The callbacks and the inner routines are named locals, so they live in this coroutine's frame
  // for as long as the awaited routine may use them.
  std::function<void(int64_t, int32_t)> sized = [&r](int64_t s, int32_t c) {
    r.size = s;
    r.count = c;
  };
  engine::Routine check = patch.CheckDownloadPatch(sized);
  co_await check;
  // Both must be above 0. When all bundles are cached the count is still the whole list, for
  // instance 3, but the size is 0 and the download is left out.
  if (r.count > 0 && r.size > 0) {
    PatchSystem::HandleAction created = [&r](const engine::DownloadOperation&) { ++r.handles; };
    PatchSystem::HandleAction progress = [&r](const engine::DownloadOperation& h) {
      r.progress.push_back(h.PercentComplete());
    };
    std::function<void()> done = [&r] { r.downloaded = true; };
    engine::Routine download = patch.DownloadPatchDatas(created, progress, {}, done);
    co_await download;
  }
  r.ended = true;
}

// Gives each test its own folder, peer and popups, and resets the static state of the engine and
// the client on both sides of the test, because the code under test keeps much of its state in
// statics.
class patch_system : public vorn::test::TrustedPeerSuite {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Arvelin::Utils::App::ResetForTests();
    // The process id and the test's name make the folder unique, so test processes that run side
    // by side do not share a cache.
    dir_ = fs::temp_directory_path() / ("vorn-patch-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    engine::ApplicationData::SetPersistentDataPath(dir_ / "data");
    engine::BundleCache::ResetForTests();
    engine::BundleCache::SetFolder(dir_ / "cache");
    engine::ContentSystem::ResetForTests();
    engine::ContentSystem::Settings s;
    s.catalogueFolder = dir_ / "catalogue";
    // Failed downloads are tried again after a delay; it is made short so that the tests with a
    // failing bundle do not wait long.
    s.firstRetryDelaySeconds = 0.05;
    engine::ContentSystem::Initialize(s);
    popups_ = std::make_shared<shelltest::FakePopups>();
    VORN::Utils::SetPopupServices(popups_);
    VORN::GameMain::ResetForTests();
    VORN::GameMain::SetWindowManagerReady();
    PatchSystem::SetMaintenanceSender({});

    content_.appVersion = Arvelin::Utils::App::GetAppVersion();
    // One bundle for each build result. The first three are to be downloaded, and "gone", marked
    // NONE, is to be removed. An entry with -1 is served from the folder of the current patch,
    // while old_sprites names patch 0 and so comes from 010000/0.
    content_.bundles = {
        {"ui_common", "NEW", "", -1, {{"UI/Common.json", "{}"}}, 3000},
        {"tables", "MODIFIED", "", -1, {{"Tables/patch.bin", "PATCH"}}, 5000},
        {"old_sprites", "INTACT", "010000", 0, {{"Sprites/a.json", "[]"}}, 100},  // an earlier patch's folder
        {"gone", "NONE", "", -1, {{"x", "y"}}, 0},
    };
    cdn_ = std::make_unique<CdnPeer>(ServerCertificate(), content_);
    Settings("010000");
  }

  // Transfers are stopped before the peer is destroyed, so none is left talking to a server that
  // is gone. The folder goes last, when nothing uses the cache or the catalogue any more.
  void TearDown() override {
    engine::ContentSystem::ResetForTests();
    engine::WebRequestSystem::Instance().AbortAll();
    cdn_.reset();
    VORN::Utils::SetPopupServices(nullptr);
    BuildSettingDocument::ResetForTests();
    VORN::GameMain::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    engine::Engine::Reset();
    fs::remove_all(dir_);
  }

  // Sets the client's build settings as they are before any verify document was read. The code
  // given here is the one looked up in that document.
  static void Settings(const std::string& code) {
    BuildSettingDocument& b = BuildSettingDocument::inst();
    b._appVersionCode = code;
    b._buildAppVersionCode.reset();
    b._appBuildTarget = "Android";
    b._isVerified = false;
    b._isUpdateClient = false;
    b._patchVerifyType = "dev";
    b._cdnUrl.clear();
  }

  // Replaces what the peer serves with the present content_. Changes to content_ have no effect
  // until this is called; an empty text lets the peer supply its usual verify document.
  void Publish(const std::string& verify) {
    content_.verifyJson = verify;
    cdn_->Publish(content_);
  }

  // Downloads the verify document as the main object does, then runs the patch step.
  StepResult Run(PatchSystem& patch, std::function<bool()> until = {}) {
    // Set on each run, because the peer's address belongs to this test while the settings are
    // static.
    BuildSettingDocument::inst()._verifyUrl = cdn_->VerifyBaseUrl();
    engine::GameObject* go = engine::GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    // A step left waiting on a dialog goes on writing here after Run returns.
    StepResult& r = results_.emplace_back();
    // The lambda takes its objects as parameters and captures nothing. The lambda is gone when Run
    // returns but the coroutine may go on, so captures would dangle; the parameters refer to the
    // test's own PatchSystem and to an entry of results_.
    auto verify = [](PatchSystem& p, StepResult& res) -> engine::Routine {
      co_await VORN::GameMain::DownloadVerifyInfo();
      co_await PatchStep(p, res);
    };
    host->StartRoutine(verify(patch, r));
    // Twenty seconds of real time is the limit, so a step that hangs ends in a failed expectation.
    // The condition passed as until lets a test return while a dialog waits for its answer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.ended && !(until && until()) && std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(1.0f / 60);
      // The transfers run in real time, so each frame leaves them a moment instead of spinning.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The caller gets a copy as of now. After a run that stopped at a dialog, later values are
    // found in results_.back().
    return r;
  }

  // The GETs that contain the given part, in the order the peer lists them; tests count them to
  // show what was fetched and how often.
  std::vector<std::string> Gets(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& g : cdn_->Gets()) {
      if (g.find(part) != std::string::npos) out.push_back(g);
    }
    return out;
  }
  // Asks for the version the peer serves now, by its hash. After a new Publish that changed a
  // bundle, the older cached version no longer counts.
  bool Cached(const std::string& info) const {
    return engine::BundleCache::IsVersionCached(info, *engine::Hash128::Parse(cdn_->bundle(info).hash));
  }
  // One member of the verify document without the outer braces, so callers can join several with
  // commas and choose their order.
  std::string Entry(const std::string& type, const std::string& code, int patch = 1, bool maintenance = false) {
    return "\"" + code + "\":" + cdn_->VerifyEntryJson(type, code, patch, maintenance);
  }
  void ExpectUpdateRequired(const std::string& verify);
  // Steps frames until the last run's patch step has ended.
  void Finish() {
    // Used after a dialog has been answered, to let the waiting step go on. It gives up silently
    // after 5000 frames, so the caller has to check the result.
    for (int i = 0; i < 5000 && !results_.back().ended; ++i) {
      engine::Engine::Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Reads the bytes unchanged. A file that cannot be opened gives an empty string.
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  CdnContent content_;
  std::unique_ptr<CdnPeer> cdn_;
  std::shared_ptr<shelltest::FakePopups> popups_;
  // A list, because suspended steps keep references to their entries and later runs add new ones;
  // a vector could move the entries when it grows.
  std::list<StepResult> results_;
};

TEST_F(patch_system, DownloadsEveryBundleFromItsOwnFolderAndWritesTheLocalManifest) {
  // "gone" was cached by an earlier patch: it is purged before the first bundle.
  const std::string gone = vorn::test::WriteTempFile("gone.bundle", "old");
  ASSERT_TRUE(engine::BundleCache::Store("gone", *engine::Hash128::Parse(cdn_->bundle("gone").hash), gone, true));
  PatchSystem patch;
  const StepResult r = Run(patch);
  ASSERT_TRUE(r.ended);
  EXPECT_TRUE(r.downloaded);
  EXPECT_EQ(r.count, 3);
  // The sum names the three bundles to fetch; the removed one adds neither to the size nor to the
  // count.
  EXPECT_EQ(r.size, static_cast<int64_t>(cdn_->bundle("ui_common").size + cdn_->bundle("tables").size +
                                         cdn_->bundle("old_sprites").size));
  EXPECT_EQ(r.handles, 3);
  EXPECT_TRUE(Cached("ui_common") && Cached("tables") && Cached("old_sprites"));
  EXPECT_TRUE(engine::BundleCache::CachedVersions("gone").empty());
  EXPECT_TRUE(popups_->dialogs.empty());

  // Every GET carries the per-process query; each bundle comes from the folder its entry names.
  const std::string seed = "?" + PatchSystem::WEB_PARAMETER_SEED();
  // Guards the loop below, which would pass on an empty list without checking anything.
  ASSERT_FALSE(cdn_->Gets().empty());
  for (const auto& g : cdn_->Gets()) EXPECT_NE(g.find(seed), std::string::npos) << g;
  // One GET each for the verify document, the manifest and the catalogue's hash: none of them is
  // fetched again later in the step.
  EXPECT_EQ(Gets("/verify/Android/verify.json").size(), 1u);
  EXPECT_EQ(Gets("/cdn/Android/010000/1/" + PatchSystem::REMOTE_MANIFEST_FILE_NAME()).size(), 1u);
  EXPECT_EQ(Gets(cdn_->CatalogueHashPath()).size(), 1u);
  // The folder comes from the entry and not from the current patch: the unchanged bundle is under
  // patch 0, the modified one under patch 1.
  EXPECT_EQ(Gets("/cdn/Android/010000/0/old_sprites.bundle").size(), 1u);
  EXPECT_EQ(Gets("/cdn/Android/010000/1/tables.bundle").size(), 1u);
  EXPECT_TRUE(Gets("gone.bundle").empty());
  for (float p : r.progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;

  // The local manifest mirrors the remote entries that were fetched.
  PatchSystem after;
  // A second PatchSystem reads the file from disk, so this checks what was saved and not what the
  // first one still holds in memory.
  after.LoadLocalAssetManifest();
  const AssetManifest& local = after.LocalAssetManifest();
  EXPECT_EQ(local.BundleInfos.Count(), 3);
  EXPECT_EQ(local.PatchVersion, 1);
  EXPECT_TRUE(after.IsExistsLocalBundle("tables", *patch.remoteAssetManifest()->BundleInfos.Find("tables")));
}

TEST_F(patch_system, CleaningUpWithoutARemoteManifestStillSavesTheEmptiedLocalOne) {
  {
    // The first run fills the cache and the local manifest; the scope ends it so that the next
    // object has just the disk to go by.
    PatchSystem patch;
    ASSERT_TRUE(Run(patch).downloaded);
  }
  PatchSystem idle;  // nothing fetched: no remote manifest
  ASSERT_FALSE(idle.remoteAssetManifest());
  idle.CleanUpAllCaches();
  EXPECT_FALSE(Cached("ui_common") || Cached("tables") || Cached("old_sprites"));
  PatchSystem after;
  after.LoadLocalAssetManifest();
  EXPECT_EQ(after.LocalAssetManifest().BundleInfos.Count(), 0) << "the file on disk still names the purged bundles";
  EXPECT_EQ(after.LocalAssetManifest().PatchVersion, 1) << "only the bundle entries go";
}

// The CDN's patch tables: the stream the tables' own writer made from the
// schema arrives in its bundle, and the table manager's load of
// "PatchTable" reads it from the cache through the catalogue, in place of a
// local copy.
TEST_F(patch_system, ThePatchTablesLoadFromTheDownloadedBundle) {
  // Replaces the fixture's bundles, so the patch consists of the tables alone.
  content_.bundles = {vorn::test::PatchTableBundle("sentinel")};
  Publish("");
  // The local copy is registered with no bytes. A load that succeeds must therefore have taken its
  // data from the bundle.
  engine::AssetCatalogue::RegisterBytes("PatchTable", {});
  PatchSystem patch;
  const StepResult r = Run(patch);
  ASSERT_TRUE(r.downloaded);
  ASSERT_TRUE(Cached("patch_tables"));
  ASSERT_TRUE(Arvelin::BaseAssetManager::ContainsAssetKey("PatchTable"));

  engine::GameObject* go = engine::GameObject::Create("loader");
  bool loaded = false;
  // Loads as a routine and reports through the flag, which the frame loop below waits for.
  auto load = [](bool& done) -> engine::Routine {
    engine::Routine tables = VORN::TableManager::Load("PatchTable");
    co_await tables;
    done = true;
  };
  go->AddComponent<Host>()->StartRoutine(load(loaded));
  for (int i = 0; i < 600 && !loaded; ++i) engine::Engine::Tick(1.0f / 60);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(VORN::TableManager::LastPatchLoadResult().ok()) << VORN::TableManager::LastPatchLoadResult().message;
  EXPECT_TRUE(VORN::TableManager::IsLoadedPatchTables());
  // Only the sentinel stream has where-to-obtain entries.
  EXPECT_GT(VORN::TableManager::_itemDropInfoTables().Count(), 0);
  // The tables are static and would still be loaded in the next test.
  VORN::TableManager::ResetForTests();
}

TEST_F(patch_system, EverythingCachedNeedsNoDownloadButCountsTheWholeList) {
  {
    PatchSystem first;
    ASSERT_TRUE(Run(first).downloaded);
  }
  const size_t before = cdn_->Gets().size();
  PatchSystem second;
  // The manifest is fetched again, but each of the three bundles is found in the cache by its
  // hash. The count still covers all three while the size is 0, so PatchStep leaves the download
  // out.
  const StepResult r = Run(second);
  EXPECT_EQ(r.size, 0);
  EXPECT_EQ(r.count, 3);
  EXPECT_FALSE(r.downloaded);
  EXPECT_EQ(second.skipDownloadLocationKeys().size(), 3u);
  // The three bundle GETs are those of the first run; the second adds exactly three small
  // documents.
  EXPECT_TRUE(Gets(".bundle").size() == 3 && cdn_->Gets().size() == before + 3);  // verify, manifest, hash
}

// The update-required dialog: no manifest is fetched; OK opens the store and quits 100 ms later.
void patch_system::ExpectUpdateRequired(const std::string& verify) {
  Publish(verify);
  PatchSystem patch;
  Run(patch);
  EXPECT_TRUE(BuildSettingDocument::isUpdateClient());
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].second.contents, "UI_UPDATE_TEXT");
  // The step ended before InitAssetManifest, so nothing asked for a manifest.
  EXPECT_TRUE(Gets("manifest_v").empty());
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::MiddleButton);
  EXPECT_EQ(popups_->appUpdates, 1);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
  // Eight frames of a sixtieth are about 133 ms, just past the delay. The check before them shows
  // that quitting does not happen inside the click itself.
  engine::Engine::RunFrames(8, 1.0f / 60);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
}

TEST_F(patch_system, AClientTheDocumentDoesNotListMustUpdate) { ExpectUpdateRequired("{" + Entry("live", "010100") + "}"); }

// The document the running set's content server answers under the
// update-required scenario.
TEST_F(patch_system, TheUpdateRequiredScenariosDocumentAsksForTheUpdate) {
  // Starts the whole set of servers with its own folder, so that its verify document can be read
  // over a real request.
  vorn::test::PeerSet set(vorn::test::Scenario::Named("update-required"), (dir_ / "set").string());
  // The set has its own certificate authority, which the client's requests must accept before the
  // GET can succeed.
  engine::WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
  auto get = engine::WebRequest::Get(set.VerifyUrl() + "/Android/verify.json");
  get->SendWebRequest();
  for (int i = 0; i < 2000 && !get->isDone(); ++i) {
    engine::Engine::Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(get->result(), engine::WebRequestResult::Success) << get->error();
  // With false as the third argument a parse error gives a discarded value instead of an
  // exception, so the next line reports the text.
  const auto doc = nlohmann::json::parse(get->text(), nullptr, false);
  ASSERT_TRUE(doc.is_object()) << get->text();
  EXPECT_EQ(doc["010100"]["LoginServerPort"], set.login().port()) << "the set's own login server";
  // The text is published again through the fixture's peer, and the client then has to react to it
  // as to a handwritten one.
  ExpectUpdateRequired(get->text());
}

TEST_F(patch_system, AClientOlderThanTheFirstLiveEntryMustUpdate) {
  // The client's code 010000 is listed but as qa. The first live entry is 010100, which is newer,
  // so the update is required; the later live entry 009999, older than the client, does not change
  // that.
  ExpectUpdateRequired("{" + Entry("qa", "010000") + "," + Entry("live", "010100") + "," + Entry("live", "009999") + "}");
}

TEST_F(patch_system, AnEntryNamingAnotherCodeIsAppliedButFetchesNothing) {
  // The key matches the client's code while the entry inside names 010001. The document counts as
  // verified, yet no load path is set, so the later steps find nothing to fetch and end with a
  // count of 0.
  Publish("{\"010000\":" + cdn_->VerifyEntryJson("qa", "010001", 1) + "}");
  PatchSystem patch;
  const StepResult r = Run(patch);
  EXPECT_TRUE(patch.IsVerified());
  EXPECT_TRUE(patch.remoteLoadPath().empty());
  EXPECT_TRUE(Gets("manifest_v").empty());
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(popups_->dialogs.empty());
}

TEST_F(patch_system, WholeServiceMaintenanceQuitsAndSingleWorldsGoOn) {
  // World 0 stands for the whole service, any other number for a single world. That is the one
  // difference between the two runs below.
  auto entry = [](int32_t world) {
    VORN::NetPacket::sNetMaintenanceT m;
    m.WorldId = world;
    m.Type = VORN::eNetMaintenanceType::URGENT;
    m.StartTime = 1700000000;
    m.EndTime = 1700003600;
    return m;
  };
  Publish("{" + Entry("live", "010000", 1, true) + "}");
  int sent = 0;
  PatchSystem::MaintenanceList answer{entry(7), entry(9)};
  // The sender reads answer when it is called, so the second run gets the changed list without
  // setting a new sender.
  PatchSystem::SetMaintenanceSender([&](auto reply) {
    ++sent;
    reply(answer);
  });
  {
    PatchSystem patch;
    EXPECT_TRUE(Run(patch).downloaded);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(popups_->dialogs.empty());
  }
  answer = {entry(7), entry(0)};
  PatchSystem patch;
  // The first run already fetched a manifest, so the count is taken now and compared at the end.
  const size_t manifests = Gets("manifest_v").size();
  Run(patch, [&] { return !popups_->dialogs.empty(); });
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].second.contents, "UI_URGENT_INSPECTION");
  EXPECT_TRUE(patch.isCheckMaintenance());
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::MiddleButton);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(patch.isCheckMaintenance());
  // A few frames after the quit show that the waiting step does not go on to the manifest.
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_EQ(Gets("manifest_v").size(), manifests);
}

TEST_F(patch_system, AFailedMaintenanceRequestAsksToRetryOrQuit) {
  Publish("{" + Entry("live", "010000", 1, true) + "}");
  int sent = 0;
  // An empty optional means that the request failed, an empty list that it succeeded and no
  // maintenance is on. The first call fails and the second lets the step go on.
  PatchSystem::SetMaintenanceSender([&](auto reply) {
    if (++sent == 1) {
      reply(std::nullopt);
    } else {
      reply(PatchSystem::MaintenanceList{});
    }
  });
  PatchSystem patch;
  Run(patch, [&] { return !popups_->dialogs.empty(); });
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::RightButton);  // retry
  // Run returned while the step was waiting in the dialog, so the step still has to be driven to
  // its end.
  Finish();
  EXPECT_EQ(sent, 2);
  EXPECT_TRUE(results_.back().downloaded);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
}

// A manifest that arrives but cannot be read: the dialog says which file and what in it.
TEST_F(patch_system, AGarbledManifestNamesWhatWasWrong) {
  const std::string path = cdn_->ManifestPath();
  // Replaces the manifest alone; for other paths the empty result leaves the peer's normal answer.
  cdn_->SetOverride([path](const std::string& p) -> std::optional<vorn::test::HttpResponse> {
    if (p != path) return std::nullopt;
    vorn::test::HttpResponse r;
    // This is valid JSON, but BundleInfos is a text where an object is needed, so the fault lies
    // in the content and the dialog must name that member.
    r.body = R"({"AppVersionCode": "010000", "BundleInfos": "none"})";
    return r;
  });
  PatchSystem patch;
  Run(patch, [&] { return !popups_->dialogs.empty(); });
  cdn_->SetOverride({});
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  const std::string& text = popups_->dialogs[0].second.contents;
  EXPECT_EQ(text.rfind("ERRMSG_SERVER_DISCONNECT", 0), 0u) << text;
  EXPECT_NE(text.find(PatchSystem::REMOTE_MANIFEST_FILE_NAME() + " is unreadable"), std::string::npos) << text;
  EXPECT_NE(text.find("BundleInfos"), std::string::npos) << text;
  EXPECT_FALSE(patch.remoteAssetManifest());
}

TEST_F(patch_system, AMissingRemoteManifestAsksToRetryOrQuit) {
  // The fault holds for one request, so the retry gets the real manifest.
  cdn_->server().SetFault(cdn_->ManifestPath(), HttpFault::NotFound, 1);
  PatchSystem patch;
  StepResult r = Run(patch, [&] { return !popups_->dialogs.empty(); });
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].second.buttonType,
            VORN::eDialogButtonType::LeftButton | VORN::eDialogButtonType::RightButton);
  EXPECT_NE(popups_->dialogs[0].second.contents.find(PatchSystem::REMOTE_MANIFEST_FILE_NAME() + " not downloaded"),
            std::string::npos)
      << popups_->dialogs[0].second.contents;
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::RightButton);
  Finish();
  EXPECT_TRUE(patch.remoteAssetManifest());
  EXPECT_TRUE(results_.back().downloaded);
  // One GET for the failed try and one for the retry.
  EXPECT_EQ(Gets("manifest_v").size(), 2u);

  // Quit leaves without going on.
  cdn_->server().SetFault(cdn_->ManifestPath(), HttpFault::ServerError, 1);
  PatchSystem second;
  // The answered dialog stays in the fake's list, so the second run's question is the one that
  // makes it two.
  Run(second, [&] { return popups_->dialogs.size() == 2; });
  ASSERT_EQ(popups_->dialogs.size(), 2u);
  popups_->dialogs[1].second.onClickAction(VORN::eDialogButtonType::LeftButton);
  // The step must also end after a quit, without a manifest and without a download.
  Finish();
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(second.remoteAssetManifest());
  EXPECT_FALSE(results_.back().downloaded);
}

TEST_F(patch_system, AFailedBundleKeepsTheLocalManifestAndARerunFetchesOnlyTheRest) {
  {
    PatchSystem first;
    ASSERT_TRUE(Run(first).downloaded);
  }
  // Kept as raw bytes, so any rewriting of the file would show.
  const std::string before = ReadFile(PatchSystem::LocalManifestPath());
  // A new patch: every bundle changed; the second one keeps failing.
  content_.patchVersion = 2;
  // One more entry changes the content of each bundle and so its hash; the cached versions of the
  // first patch no longer match.
  for (auto& b : content_.bundles) b.entries.push_back({"v2", "2"});
  content_.bundles[2].patchVersion = 2;
  Publish("{" + Entry("live", "010000", 2) + "}");
  const std::string failing = cdn_->bundle("tables").path;
  // Without a count the fault stays until ClearFaults, so the automatic retries fail as well.
  cdn_->server().SetFault(failing, HttpFault::ServerError);
  PatchSystem patch;
  Run(patch, [&] { return !popups_->dialogs.empty(); });
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(Gets(failing).size(), 3u);  // three tries, then the question
  EXPECT_TRUE(Cached("ui_common"));
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::LeftButton);  // quit
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  // The local manifest keeps its old content although ui_common is already cached: it is not
  // written for a download that did not finish.
  EXPECT_EQ(ReadFile(PatchSystem::LocalManifestPath()), before);

  Arvelin::Utils::App::ResetForTests();
  // Cleared so that the first run's answered question is not taken for a new one.
  popups_->dialogs.clear();
  cdn_->server().ClearFaults();
  const size_t uiGets = Gets(cdn_->bundle("ui_common").path).size();
  PatchSystem rerun;
  const StepResult r = Run(rerun);
  EXPECT_TRUE(r.downloaded);
  EXPECT_EQ(Gets(cdn_->bundle("ui_common").path).size(), uiGets);  // cached already
  // The three failed tries and one good one; ui_common above is found in the cache and adds no
  // GET.
  EXPECT_EQ(Gets(failing).size(), 4u);
  EXPECT_NE(ReadFile(PatchSystem::LocalManifestPath()), before);
}

TEST_F(patch_system, VideoBundlesDownloadWithCompressionOff) {
  // The name decides: this bundle is stored uncompressed, while tables in the same patch is
  // compressed.
  content_.bundles.push_back({"remote_videos_intro", "NEW", "", -1, {{"intro.mp4", "movie"}}, 0});
  Publish("");
  PatchSystem patch;
  ASSERT_TRUE(Run(patch).downloaded);
  // The switch is global, so it has to be on again after the video bundle.
  EXPECT_TRUE(engine::BundleCache::compressionEnabled());
  EXPECT_FALSE(engine::BundleCache::CachedVersions("remote_videos_intro").at(0).compressed);
  EXPECT_TRUE(engine::BundleCache::CachedVersions("tables").at(0).compressed);
}

TEST_F(patch_system, CacheCheckProgressAndTheLocalCheck) {
  content_.bundles.clear();
  for (int i = 0; i < 12; ++i) content_.bundles.push_back({"b" + std::to_string(i), "INTACT", "", -1, {{"k", "v"}}, 0});
  Publish("");
  PatchSystem patch;
  ASSERT_TRUE(Run(patch).downloaded);
  // Takes one of the twelve out of the cache again, so the check has exactly one bundle to report.
  engine::BundleCache::ClearCache("b3");
  std::vector<int32_t> steps;
  int64_t size = -1;
  int32_t count = -1;
  engine::GameObject* go = engine::GameObject::Create("host2");
  Host* host = go->AddComponent<Host>();
  // The first argument is a size to start from: the result is 5 plus the size of b3. The count
  // covers all twelve bundles, cached or not.
  host->StartRoutine(patch.CheckLocalBundleCache(
      5, [&](int64_t s, int32_t c) { size = s; count = c; }, [&](int32_t p) { steps.push_back(p); }));
  for (int i = 0; i < 200 && count < 0; ++i) engine::Engine::Tick(1.0f / 60);
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(size, 5 + static_cast<int64_t>(cdn_->bundle("b3").size));
  EXPECT_EQ(count, 12);
  // A missing bundle is listed under its location key, the name and hash joined as in the key
  // conversion test.
  EXPECT_EQ(patch.DownloadLocationKeys()->front(), "b3_" + cdn_->bundle("b3").hash + ".bundle");
}

TEST_F(patch_system, TheLocalManifestIsEncipheredForOutsideTools) {
  PatchSystem patch;
  ASSERT_TRUE(Run(patch).downloaded);
  const auto [key, iv] = Utility::SecurityPlayerPrefs::CipherKeyAndIvForTests();
  // Two digits for each byte, as openssl wants its key and iv; the buffer has room for them and
  // the closing zero.
  auto hex = [](const std::vector<uint8_t>& v) {
    std::string s;
    char b[3];
    for (uint8_t x : v) {
      std::snprintf(b, sizeof b, "%02x", x);
      s += b;
    }
    return s;
  };
  const std::string out = (dir_ / "plain.json").string();
  // Deciphers the file with the openssl tool and has Python parse the result. The parts are joined
  // with &&, so a failure in either gives a result other than 0. Both programs must be installed
  // where the test runs.
  const std::string command = "openssl enc -d -aes-256-cbc -K " + hex(key) + " -iv " + hex(iv) + " -in '" +
                              PatchSystem::LocalManifestPath() + "' -out '" + out + "' && python3 -m json.tool '" +
                              out + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string plain = ReadFile(out);
  EXPECT_NE(plain.rfind("{", 0), std::string::npos);  // no byte-order mark
  // Newline and two blanks: the deciphered text is the indented form that ToJson writes.
  EXPECT_NE(plain.find("\n  \"PatchVersion\": 1"), std::string::npos);

  // An unreadable file reads as an empty manifest.
  std::ofstream(PatchSystem::LocalManifestPath(), std::ios::binary | std::ios::trunc) << "garbage";
  // A damaged file must not stop the client: it counts as having no bundles, with the code 000000
  // of a new manifest.
  PatchSystem broken;
  broken.LoadLocalAssetManifest();
  EXPECT_EQ(broken.LocalAssetManifest().BundleInfos.Count(), 0);
  EXPECT_EQ(broken.LocalAssetManifest().AppVersionCode, "000000");
}

TEST_F(patch_system, RefusedNamesInTheRemoteManifestFetchNothing) {
  // The peer's writers accept any name; the client refuses the manifest.
  content_.bundles.push_back({"..", "NEW", "", -1, {{"k", "v"}}, 0});
  Publish("");
  PatchSystem patch;
  Run(patch, [&] { return !popups_->dialogs.empty(); });
  EXPECT_FALSE(patch.remoteAssetManifest());
  // One bad name refuses the whole manifest, so the good bundles beside it are not fetched either.
  EXPECT_TRUE(Gets(".bundle").empty());
  ASSERT_EQ(popups_->dialogs.size(), 1u);  // retry or quit
}

}  // namespace

namespace {

// The start screen's patch stages over the same CDN.
TEST_F(patch_system, StartScreenAsksThenDownloadsWithProgressKeptInRange) {
  // 500 bytes are about 0.0005 MB and would show as nothing, so the smallest value is 0.01. Three
  // times 1048576 gives exactly 3.
  EXPECT_DOUBLE_EQ(VORN::UIPanel_StartMain::DownloadMegabytes(500), 0.01);
  EXPECT_DOUBLE_EQ(VORN::UIPanel_StartMain::DownloadMegabytes(3 * 1048576), 3.0);

  // The template must be registered first, because the panel is then created by its name.
  VORN::RegisterWindowTemplate<VORN::UIPanel_StartMain>();
  auto made = engine::AssetCatalogue::InstantiateAsync("UIPanel_StartMain");
  for (int i = 0; i < 5 && !made.IsDone(); ++i) engine::Engine::Tick(1.0f / 60);
  auto* panel = made.ResultAs<VORN::UIPanel_StartMain>();
  ASSERT_NE(panel, nullptr);
  panel->Init({});
  panel->Open({});
  // Any number that differs from the other settings will do; it has to appear as "p7" in the
  // version text.
  BuildSettingDocument::inst()._patchVersion = 7;
  panel->UpdateText_Version();
  EXPECT_EQ(panel->_txtVersion->text(), "v" + Arvelin::Utils::App::GetAppVersion() + " p7 dev Android " +
                                            Arvelin::Utils::App::GetAppCountryCode());
  panel->SetUI(VORN::UIPanel_StartMain::eUiType::PATCH_CHECK);
  EXPECT_TRUE(panel->_goPatchProgress->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_goBeforePatchProgress->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_goInPatchProgress->gameObject()->activeSelf());
  EXPECT_EQ(panel->_txtCheckUpdate->text(), "MSG_CHECK_PATCH");

  // The patch step up to the download question.
  PatchSystem patch;
  StepResult probe;
  engine::GameObject* go = engine::GameObject::Create("host");
  Host* host = go->AddComponent<Host>();
  BuildSettingDocument::inst()._verifyUrl = cdn_->VerifyBaseUrl();
  bool ready = false;
  // Runs the same steps as PatchStep but stops after the check, because here the panel asks the
  // question and starts the download itself. The objects are parameters for the reason given in
  // Run.
  auto prepare = [](PatchSystem& p, bool& done) -> engine::Routine {
    co_await VORN::GameMain::DownloadVerifyInfo();
    co_await p.DownloadVerifyInfo();
    co_await p.InitAssetManifest();
    co_await p.CheckDownloadPatch(nullptr);
    done = true;
  };
  host->StartRoutine(prepare(patch, ready));
  for (int i = 0; i < 5000 && !ready; ++i) {
    engine::Engine::Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_TRUE(ready);
  // The announced total is short of what the handles report.
  auto dialog = host->StartRoutine(panel->OpenPatchDialog(patch, 500, 3));
  // The dialog is there without a frame in between: starting the routine runs it up to its first
  // wait.
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].second.contents, "NOTICE_DOWNLOAD_PATCH\nNOTICE_DOWNLOAD_PATCH2");
  EXPECT_EQ(popups_->dialogs[0].second.buttonTexts, (std::vector<std::string>{"Cancel", "OK"}));
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::RightButton);
  std::vector<float> seen;
  for (int i = 0; i < 5000 && dialog.IsRunning(); ++i) {
    engine::Engine::Tick(1.0f / 60);
    // The percentage is read on each frame because the end value alone would not show that it went
    // above 1 on the way.
    seen.push_back(panel->patchPercent());
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_FALSE(dialog.IsRunning());
  EXPECT_EQ(panel->uiType(), VORN::UIPanel_StartMain::eUiType::PATCH_IN_PROGRESS);
  // With 500 bytes announced and more than that received, the plain quotient would pass 1, so the
  // panel has to limit it.
  for (float p : seen) EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;
  // The value, the slider and the text are checked one by one, since the panel keeps them in three
  // places.
  EXPECT_FLOAT_EQ(panel->patchPercent(), 1.0f);
  EXPECT_FLOAT_EQ(panel->_sldrProgress->value(), 1.0f);
  EXPECT_EQ(panel->_txtPercent->text(), "100.00%");
  EXPECT_TRUE(Cached("tables"));

  // Moving on to the login view must also hide the patch progress that the earlier view showed.
  panel->SetUI(VORN::UIPanel_StartMain::eUiType::LOGIN);
  EXPECT_TRUE(panel->_goAuthLogin->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_goPatchProgress->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_btnAccount->gameObject()->activeSelf());
  EXPECT_FALSE(panel->isBlockLogin());
}

// The panel is given a PatchSystem that has loaded nothing. The left button has to quit and end
// the routine before the CDN is asked for anything.
TEST_F(patch_system, CancellingTheDownloadQuestionQuits) {
  VORN::RegisterWindowTemplate<VORN::UIPanel_StartMain>();
  auto made = engine::AssetCatalogue::InstantiateAsync("UIPanel_StartMain");
  for (int i = 0; i < 5 && !made.IsDone(); ++i) engine::Engine::Tick(1.0f / 60);
  auto* panel = made.ResultAs<VORN::UIPanel_StartMain>();
  ASSERT_NE(panel, nullptr);
  panel->Init({});
  PatchSystem patch;
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  auto dialog = host->StartRoutine(panel->OpenPatchDialog(patch, 2048, 1));
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  popups_->dialogs[0].second.onClickAction(VORN::eDialogButtonType::LeftButton);
  engine::Engine::RunFrames(2, 1.0f / 60);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(dialog.IsRunning());
  EXPECT_TRUE(cdn_->Gets().empty());
}

}  // namespace
