/*
 * Checks content delivery from the bottom up: checksum and hash text, bundle archive parsing,
 * catalogue parsing, then the whole content system downloading from a local CDN peer. The first
 * groups work on in-memory strings and need no setup. The CDN tests share a fixture that gives
 * them a fresh folder, cache and server, and they drive asynchronous operations by ticking the
 * engine until those finish. Their usual order is to update the catalogue, download by key, then
 * inspect the cache, because bundle keys resolve only through a catalogue that has been taken.
 * Server faults are set just before the request they should hit.
 */
#include "engine/content/ContentSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/content/BundleArchive.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentHash.h"
#include "engine/storage/ApplicationData.h"
#include "engine/web/WebRequest.h"
#include "tests/fixtures/peers/CdnPeer.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"

namespace {

namespace fs = std::filesystem;
using engine::AsyncOperationStatus;
using engine::BundleArchive;
using engine::BundleCache;
using engine::ContentCatalogue;
using engine::ContentSystem;
using engine::Hash128;
using vorn::test::CdnBundle;
using vorn::test::CdnContent;
using vorn::test::CdnPeer;
using vorn::test::HttpFault;

// The folded CRC takes 16-byte blocks from 64 bytes on and leaves the rest to
// the tables: every length around those edges, at every alignment, with a
// running CRC carried in, equals the table form.
TEST(ContentHash, FoldedCrcEqualsTheTableForm) {
  // The largest read starts at offset 15 and runs 4096 bytes, ending at 4111, so the 64 spare
  // bytes keep it inside the buffer.
  std::vector<uint8_t> bytes(4096 + 64);
  // A fixed nonzero start makes the xorshift bytes the same on each run, so a failing offset and
  // length can be reproduced. Zero would stay zero under the shifts.
  uint32_t x = 2463534242u;
  for (auto& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  // 0xCBF43926 is the published CRC-32 check value for these nine digits. It anchors the table
  // form first, since the loop below proves only that the two forms agree.
  EXPECT_EQ(engine::Crc32ByTables(0, "123456789", 9), 0xCBF43926u);
  for (size_t offset = 0; offset < 16; ++offset) {
    for (size_t n : {0, 1, 15, 16, 63, 64, 65, 79, 80, 127, 128, 129, 191, 192, 255, 256, 1000, 4096}) {
      // The seed varies with length and offset and is cut to 32 bits. For n = 0 the CRC of no
      // bytes must hand the seed back the same way in both forms.
      const uint32_t seed = static_cast<uint32_t>(n * 2654435761u + offset);
      ASSERT_EQ(engine::Crc32(seed, bytes.data() + offset, n), engine::Crc32ByTables(seed, bytes.data() + offset, n))
          << "offset " << offset << ", " << n << " bytes";
    }
  }
}

TEST(ContentHash, OutsideVectorsAndHashText) {
  EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(engine::Crc32(""), 0u);
  // The first half of SHA-256("abc") (FIPS 180-4).
  EXPECT_EQ(engine::ContentDigest::HashOf("abc").ToString(), "ba7816bf8f01cfea414140de5dae2223");
  // Fed in pieces, the same as at once.
  engine::ContentDigest d;
  // Checksum and length both carry over between updates: 5 + 4 bytes give size 9 and the same CRC
  // as the nine digits in one call.
  d.Update("12345", 5);
  d.Update("6789", 4);
  EXPECT_EQ(d.crc(), 0xCBF43926u);
  EXPECT_EQ(d.size(), 9u);

  // Exactly 32 hexadecimal digits in either case are accepted. The refused texts have 31 digits,
  // 33 digits, a 'g' in the last place, and none at all.
  const std::pair<const char*, bool> hashes[] = {{"0123456789abcdefABCDEF0123456789", true},
                                                 {"0123456789abcdef0123456789abcde", false},
                                                 {"0123456789abcdef0123456789abcdef0", false},
                                                 {"0123456789abcdef0123456789abcdeg", false},
                                                 {"", false}};
  for (const auto& [text, ok] : hashes) EXPECT_EQ(Hash128::Parse(text).has_value(), ok) << text;
  // Printing gives lower case whatever case was read, so two spellings of one hash end up as the
  // same text.
  EXPECT_EQ(Hash128::Parse("0123456789ABCDEF0123456789abcdef")->ToString(), "0123456789abcdef0123456789abcdef");
}

TEST(ContentHash, NamesFromOutsideDocuments) {
  // Accepted names here use ASCII letters, digits, '_', '-' and '.'. Two dots in a row are refused
  // even inside a name, as in "a..b", and so are both slash directions, spaces and the percent
  // sign, so an escaped ".." does not get through either.
  const std::pair<const char*, bool> names[] = {
      {"ui_common.bundle", true}, {"A-z_0.9", true},   {"..", false},       {"a..b", false}, {"../x", false},
      {"a/b", false},             {"a\\b", false},     {"", false},         {"a b", false},  {"é", false},
      {"remote_videos", true},    {"%2e%2e", false}};
  for (const auto& [name, ok] : names) EXPECT_EQ(engine::IsSafeContentName(name), ok) << name;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(BundleArchive, ReadsEntriesByKeyFromTheContentToolsArchive) {
  const std::string file = vorn::test::WriteBundleArchive({{"a.json", "{}"}, {"Sprites/b.txt", "bee"}, {"e", ""}});
  auto a = BundleArchive::Parse(Bytes(file));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->keys(), (std::vector<std::string>{"a.json", "Sprites/b.txt", "e"}));
  auto b = a->Read("Sprites/b.txt");
  EXPECT_EQ(std::string(b.begin(), b.end()), "bee");
  EXPECT_TRUE(a->Contains("e"));
  // An entry of zero bytes is present and reads as empty, so an empty read does not by itself mean
  // that the key is missing; Contains tells the two apart.
  EXPECT_TRUE(a->Read("e").empty());
  EXPECT_FALSE(a->Contains("missing"));
}

// Damages well-formed archives at known byte positions. The layout the indexes rely on is a 4-byte
// magic, a 4-byte count, then per entry a 2-byte key length, the key, an 8-byte offset and an
// 8-byte size, with the data after the last entry. Numbers have their low byte first, and offsets
// count from the start of the data. A change of the format means recomputing these indexes.
TEST(BundleArchive, MalformedArchivesAreRefused) {
  const std::string good = vorn::test::WriteBundleArchive({{"k1", "abc"}, {"k2", "de"}});
  std::string dup = vorn::test::WriteBundleArchive({{"k1", "abc"}, {"k1", "de"}});
  std::string emptyKey = vorn::test::WriteBundleArchive({{"", "abc"}});
  std::string huge = good;
  huge[4] = '\xFF';  // entry count far beyond the file
  std::string outside = good;
  // Skips magic, count, key length, the key "k1" and the offset to reach byte 20, the low byte of
  // the size. It turns 3 into 9 while the data holds 5 bytes.
  outside[4 + 4 + 2 + 2 + 8] = 9;  // first entry's size runs past the end
  // Each entry inside the file, but the second starts within the first.
  std::string overlap = good;
  // A two-letter key makes an entry 2 + 2 + 8 + 8 = 20 bytes, so this is the low byte of the
  // second entry's offset. It moves from 3 to 1, inside the first entry's bytes 0 to 2.
  overlap[4 + 4 + 20 + 2 + 2] = 1;
  // Three entries that share the file's bytes sum past it.
  std::string shared = vorn::test::WriteBundleArchive({{"a", "xyz"}, {"b", "xyz"}, {"c", "xyz"}});
  // One-letter keys make entries of 19 bytes. Setting the second and third offsets to 0 points all
  // three at the first "xyz"; the case below then cuts the last 6 data bytes, leaving 3 bytes
  // claimed by sizes that sum to 9.
  for (size_t entry = 1; entry < 3; ++entry) shared[4 + 4 + entry * 19 + 2 + 1] = 0;
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a bundle archive"},
      {"VBA2" + good.substr(4), "not a bundle archive"},
      {good.substr(0, 6), "no entry count"},
      {huge, "beyond the file"},
      {good.substr(0, 20), "beyond the file"},
      {outside, "outside the file"},
      {dup, "occurs twice"},
      {emptyKey, "empty key"},
      {overlap, "entries 'k1' and 'k2' overlap"},
      {shared.substr(0, shared.size() - 6), "overlap"},
  };
  // Each case looks for a fragment of the message, so an archive refused for a different reason
  // than the intended one still fails the test.
  for (const auto& [bytes, why] : cases) {
    std::string error;
    EXPECT_FALSE(BundleArchive::Parse(Bytes(bytes), &error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  // A key of the file's own bytes is named escaped: no raw byte of it, no
  // control character, reaches the error text.
  const std::string hostile = std::string("\xef\xbb\x1b[2J'") + "\xff";
  std::string error;
  // The same key is written twice because the duplicate message quotes the key. The quote
  // character is escaped too, so a key cannot appear to end its own quotation.
  EXPECT_FALSE(BundleArchive::Parse(Bytes(vorn::test::WriteBundleArchive({{hostile, "a"}, {hostile, "b"}})), &error));
  EXPECT_EQ(error, "bundle archive: key '\\xef\\xbb\\x1b[2J\\'\\xff' occurs twice");
}

TEST(ContentCatalogue, KeysAndDependenciesInDocumentOrder) {
  const std::string h = "00112233445566778899aabbccddeeff";
  const auto c = ContentCatalogue::Parse(R"({"Locations":[
    {"PrimaryKey":"ui_)" + h + R"(.bundle","InternalId":"http://ui.bundle","ResourceType":"Bundle","Keys":["ui.bundle"],
     "Data":{"BundleName":"ui","Hash":")" + h + R"(","Crc":4294967295,"BundleSize":10}},
    {"PrimaryKey":"ui/b","InternalId":"b","ResourceType":"Asset","Keys":["B","Shared"],"Dependencies":["ui_)" + h + R"(.bundle"]},
    {"PrimaryKey":"ui/a","InternalId":"a","ResourceType":"Asset","Keys":["Shared"]}]})");
  // Keys come in first-seen order, the primary key ahead of the location's other keys. "Shared"
  // belongs to two locations but is listed once, at its first place.
  EXPECT_EQ(c.keys(), (std::vector<std::string>{"ui_" + h + ".bundle", "ui.bundle", "ui/b", "B", "Shared", "ui/a"}));
  auto shared = c.Locate("Shared");
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0]->primaryKey, "ui/b");
  EXPECT_EQ(shared[1]->primaryKey, "ui/a");
  // The location itself comes first and its bundle second, hence index 1 for the bundle data
  // below.
  auto withDeps = c.WithDependencies(*shared[0]);
  ASSERT_EQ(withDeps.size(), 2u);
  // 4294967295 is the largest unsigned 32-bit value, so the number must not pass through a signed
  // 32-bit type on its way from the JSON.
  EXPECT_EQ(withDeps[1]->data->crc, 0xFFFFFFFFu);
}

TEST(ContentCatalogue, FaultsAreNamed) {
  const std::string h = "00112233445566778899aabbccddeeff";
  // Builds one bundle location as JSON text. The CRC is passed as text so that a case can put in a
  // number that does not fit its field.
  auto bundle = [&](const std::string& name, const std::string& hash, const std::string& crc = "1") {
    return R"({"PrimaryKey":")" + name + R"(_x.bundle","InternalId":"http://)" + name +
           R"(.bundle","ResourceType":"Bundle","Data":{"BundleName":")" + name + R"(","Hash":")" + hash +
           R"(","Crc":)" + crc + R"(,"BundleSize":1}})";
  };
  // Each entry pairs a document with a fragment its error must contain. 4294967296 is one past the
  // largest 32-bit value and -1 is below the range, so both edges are covered.
  const std::pair<std::string, std::string> cases[] = {
      {"[]", "not a JSON object"},
      {"{}", "no Locations"},
      {"{\"Locations\":[" + bundle("../up", h) + "]}", "refused bundle name"},
      {"{\"Locations\":[" + bundle("a", "xyz") + "]}", "32 hexadecimal"},
      {"{\"Locations\":[" + bundle("a", h, "4294967296") + "]}", "out of range"},
      {"{\"Locations\":[" + bundle("a", h, "-1") + "]}", "out of range"},
      {"{\"Locations\":[" + bundle("a", h) + "," + bundle("a", h) + "]}", "occurs twice"},
      {R"({"Locations":[{"PrimaryKey":"p","InternalId":"i","ResourceType":"Asset","Dependencies":["nope"]}]})",
       "no bundle of the catalogue"},
      {R"({"Locations":[{"PrimaryKey":"p","InternalId":"i","ResourceType":"Scene"}]})", "unknown resource type"},
      {R"({"Locations":[{"PrimaryKey":"p","InternalId":"i","ResourceType":"Bundle"}]})", "needs its Data"},
  };
  for (const auto& [text, why] : cases) {
    // Parsing reports faults by throwing. Returning normally counts as a failure, and an exception
    // not derived from std::runtime_error escapes this handler and fails the test as well.
    try {
      ContentCatalogue::Parse(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
}

// The content system against the local CDN, frames stepped on the wall clock.
class ContentSystemCdn : public vorn::test::TrustedPeerSuite {
 protected:
  // Gives the test its own world. The folder name holds the process id and the test name, so
  // parallel runs do not share files, and leftovers are removed before the cache and content
  // system are pointed at it. The static classes are reset first because they outlive a single
  // test.
  void SetUp() override {
    engine::Engine::Reset();
    dir_ = fs::temp_directory_path() / ("vorn-content-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    BundleCache::ResetForTests();
    BundleCache::SetFolder(dir_ / "cache");
    ContentSystem::ResetForTests();
    ContentSystem::Settings s;
    s.catalogueFolder = dir_ / "catalogue";
    // A short first pause keeps the retry tests quick. The retry test below expects exactly 0.02 s
    // and then 0.04 s, so change both together.
    s.firstRetryDelaySeconds = 0.02;
    ContentSystem::Initialize(s);

    CdnContent content;
    content.bundles.push_back({"ui_common", "NEW", "", -1, {{"UI/Common.json", "{\"a\":1}"}}, 0});
    content.bundles.push_back({"tables", "NEW", "", -1, {{"Tables/patch.bin", "PATCH"}}, 40000});
    cdn_ = std::make_unique<CdnPeer>(ServerCertificate(), content);
    // Maps catalogue ids to addresses on the local peer, whose base address is known only at run
    // time. The lambda reads cdn_ through this, so it may be called only while the server object
    // exists.
    ContentSystem::SetInternalIdTransform([this](const engine::ResourceLocation& l) {
      if (l.primaryKey == ContentSystem::kRemoteHashKey) return cdn_->BaseUrl() + cdn_->CatalogueHashPath() + "?t=1";
      std::string key = l.internalId.substr(7, l.internalId.size() - 7 - 7);
      return cdn_->BaseUrl() + "/cdn/Android/010000/1/" + key + ".bundle?t=1";
    });
  }
  // Users go before what they use: the content system and open web requests are stopped while the
  // server still exists, and the folder is deleted last, after the cache has been reset.
  void TearDown() override {
    ContentSystem::ResetForTests();
    engine::WebRequestSystem::Instance().AbortAll();
    cdn_.reset();
    BundleCache::ResetForTests();
    fs::remove_all(dir_);
  }

  // Runs engine frames until the operation is done or the real-time limit has passed; the short
  // sleep keeps the loop from spinning. The ASSERT returns from this helper alone, so after a
  // timeout the calling test carries on with a failure recorded.
  template <class Op>
  static void Await(const std::shared_ptr<Op>& op, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!op->isDone() && std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(op->isDone());
  }

  // Takes the newest catalogue in two steps, check and then update. It asserts that the check
  // reports the main catalogue as changed, so call it only when the server has one that is not yet
  // taken; a second call without a Publish fails.
  void UpdateCatalogue() {
    auto check = ContentSystem::CheckForCatalogUpdates();
    Await(check);
    ASSERT_EQ(check->Status(), AsyncOperationStatus::Succeeded) << check->error();
    ASSERT_EQ(check->Result, std::vector<std::string>{ContentSystem::kMainCatalogueId});
    auto update = ContentSystem::UpdateCatalogs(check->Result);
    Await(update);
    ASSERT_EQ(update->Status(), AsyncOperationStatus::Succeeded) << update->error();
  }

  // Gives the bundle's primary key, name_hash.bundle, from what the server publishes now. After a
  // Publish that changes the bundle, the same call gives a different key.
  std::string Key(const std::string& info) { return info + "_" + cdn_->bundle(info).hash + ".bundle"; }
  int RangeRequests() const {
    int n = 0;
    // HasHeader adds 0 or 1 for each request recorded by the server, whatever path it was for.
    for (const auto& r : cdn_->server().Requests()) n += r.HasHeader("Range");
    return n;
  }

  fs::path dir_;
  std::unique_ptr<CdnPeer> cdn_;
};

TEST_F(ContentSystemCdn, CatalogueFollowsItsHashFile) {
  UpdateCatalogue();
  EXPECT_EQ(ContentSystem::cachedCatalogueHash(), cdn_->catalogueHash());
  EXPECT_FALSE(ContentSystem::catalogue()->Locate("UI/Common.json").empty());

  // Unchanged hash: nothing to update, and a later start keeps the catalogue.
  auto again = ContentSystem::CheckForCatalogUpdates();
  Await(again);
  EXPECT_TRUE(again->Result.empty());
  // Initializing again with the same settings plays the part of a restart. No update follows, so
  // the catalogue found afterwards must come from the one kept earlier.
  ContentSystem::Initialize(ContentSystem::settings());
  ASSERT_NE(ContentSystem::catalogue(), nullptr);

  // Works on a copy and publishes it with one more bundle. That changes the catalogue's hash,
  // which UpdateCatalogue needs to see.
  CdnContent next = cdn_->content();
  next.bundles.push_back({"extra", "NEW", "", -1, {{"Extra.json", "[]"}}, 0});
  cdn_->Publish(next);
  UpdateCatalogue();
  EXPECT_FALSE(ContentSystem::catalogue()->Locate("Extra.json").empty());
}

// The catalogue's assets are read from the bundles in the cache: in place of
// a local copy of the same key, failing while their bundle is not cached,
// and gone with a catalogue that no longer lists them.
TEST_F(ContentSystemCdn, TheCataloguesAssetsLoadFromTheirCachedBundles) {
  using engine::AssetCatalogue;
  // Loads one key to completion and returns its text. Text and error are copied out before
  // Release, as the asset may not outlive its handle, and "<failed>" keeps a failed load apart
  // from an empty text.
  auto load = [](const std::string& key, std::string* error = nullptr) -> std::string {
    engine::AssetHandle h = AssetCatalogue::LoadAssetAsync(key);
    Await(h.operation());
    if (error) *error = h.operation()->error();
    auto* text = h.ResultAs<engine::TextAsset>();
    std::string out = text ? text->text() : "<failed>";
    AssetCatalogue::Release(h);
    return out;
  };
  AssetCatalogue::RegisterText("UI/Common.json", "local");
  // This load is not released, so the later check proves that the catalogue's version wins even
  // over a local copy already in memory.
  ASSERT_NE(AssetCatalogue::LoadAsset("UI/Common.json"), nullptr);  // a copy stays loaded
  UpdateCatalogue();
  ASSERT_TRUE(AssetCatalogue::ContainsKey("Tables/patch.bin"));
  EXPECT_FALSE(AssetCatalogue::ContainsKey(Key("tables")));  // bundles are no assets

  std::string error;
  // Being listed is not enough: loading does not fetch the bundle by itself, and the error names
  // the content entry.
  EXPECT_EQ(load("Tables/patch.bin", &error), "<failed>");
  EXPECT_NE(error.find("content entry 'Tables/patch.bin'"), std::string::npos) << error;

  for (const char* key : {"UI/Common.json", "Tables/patch.bin"}) {
    auto download = ContentSystem::DownloadDependencies(key);
    Await(download);
    ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->error();
  }
  EXPECT_EQ(load("UI/Common.json"), "{\"a\":1}");
  EXPECT_EQ(load("Tables/patch.bin"), "PATCH");

  CdnContent next = cdn_->content();
  // Replaces the whole list: ui_common disappears and tables gets new bytes, hence a new hash.
  next.bundles = {{"tables", "NEW", "", -1, {{"Tables/patch.bin", "PATCH2"}}, 0}};
  cdn_->Publish(next);
  UpdateCatalogue();
  // The local text registered at the start does not come back once the catalogue drops the key.
  EXPECT_FALSE(AssetCatalogue::ContainsKey("UI/Common.json"));
  EXPECT_EQ(load("Tables/patch.bin"), "<failed>");  // the new version is not downloaded yet
  auto download = ContentSystem::DownloadDependencies("Tables/patch.bin");
  Await(download);
  EXPECT_EQ(load("Tables/patch.bin"), "PATCH2");

  // A later start lists them from the kept catalogue.
  ContentSystem::Initialize(ContentSystem::settings());
  EXPECT_EQ(load("Tables/patch.bin"), "PATCH2");
  // Resetting the content system also takes its keys out of the asset catalogue, so none leak into
  // the next test.
  ContentSystem::ResetForTests();
  EXPECT_FALSE(AssetCatalogue::ContainsKey("Tables/patch.bin"));
}

TEST_F(ContentSystemCdn, ACatalogueThatDoesNotMatchItsHashIsNotTaken) {
  auto check = ContentSystem::CheckForCatalogUpdates();
  Await(check);
  // Set after the check has finished, so the hash was read intact and just the catalogue body
  // arrives damaged.
  cdn_->server().SetFault(cdn_->CataloguePath(), HttpFault::Corrupted);
  auto update = ContentSystem::UpdateCatalogs(check->Result);
  Await(update);
  EXPECT_EQ(update->Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(update->error().find("hash"), std::string::npos);
  // No catalogue had been taken before, so a refused one leaves none. The missing file matters as
  // well: a later start must not find the damaged copy.
  EXPECT_EQ(ContentSystem::catalogue(), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "catalogue" / "catalogue.json"));
}

TEST_F(ContentSystemCdn, DownloadSizeFallsToZeroOnceCached) {
  UpdateCatalogue();
  auto size = ContentSystem::GetDownloadSize({Key("ui_common"), Key("tables")});
  Await(size);
  EXPECT_EQ(size->Result, static_cast<int64_t>(cdn_->bundle("ui_common").size + cdn_->bundle("tables").size));

  auto download = ContentSystem::DownloadDependencies("UI/Common.json");  // an asset: its bundle comes along
  Await(download);
  ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->error();
  // Progress must end exactly at the total, not merely near it.
  EXPECT_EQ(download->DownloadedBytes(), download->TotalBytes());
  EXPECT_TRUE(BundleCache::IsVersionCached("ui_common", *Hash128::Parse(cdn_->bundle("ui_common").hash)));

  auto rest = ContentSystem::GetDownloadSize({Key("ui_common"), Key("tables")});
  Await(rest);
  // With ui_common cached, just the size of tables remains of the earlier sum.
  EXPECT_EQ(rest->Result, static_cast<int64_t>(cdn_->bundle("tables").size));
  auto archive = BundleCache::Open("ui_common", *Hash128::Parse(cdn_->bundle("ui_common").hash));
  ASSERT_TRUE(archive);
  auto bytes = archive->Read("UI/Common.json");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{\"a\":1}");
  // Cache files are named by hash alone.
  for (const auto& e : fs::directory_iterator(dir_ / "cache")) {
    // The index is the one file not named by a hash. For the rest the stem, without its extension,
    // must parse as 32 hexadecimal digits.
    if (e.is_regular_file() && e.path().filename() != "index.json") {
      EXPECT_TRUE(Hash128::Parse(e.path().stem().string())) << e.path();
    }
  }

  auto unknown = ContentSystem::GetDownloadSize({"no such key"});
  Await(unknown);
  // An unknown key is an error and not a size of 0, which would read as already cached.
  EXPECT_EQ(unknown->Status(), AsyncOperationStatus::Failed);
}

TEST_F(ContentSystemCdn, BadBytesLeaveNothingCached) {
  UpdateCatalogue();
  const std::string path = cdn_->bundle("tables").path;
  for (HttpFault fault : {HttpFault::Corrupted, HttpFault::Truncated}) {
    // Removes the previous round's fault so that one kind is tested at a time.
    cdn_->server().ClearFaults();
    cdn_->server().SetFault(path, fault);  // every try
    auto download = ContentSystem::DownloadDependencies(Key("tables"));
    Await(download);
    EXPECT_EQ(download->Status(), AsyncOperationStatus::Failed);
    const auto hash = *Hash128::Parse(cdn_->bundle("tables").hash);
    // Both the cache's record and the file on disk must be absent; either one left behind could
    // pass for a finished download.
    EXPECT_FALSE(BundleCache::IsVersionCached("tables", hash));
    EXPECT_FALSE(fs::exists(BundleCache::PathOf(hash)));
  }
  int gets = 0;
  // A match at position 0 is a prefix test, so the query that the transform appends does not
  // matter. Two faults with three tries each make 6.
  for (const auto& g : cdn_->Gets()) gets += g.rfind(path, 0) == 0;
  EXPECT_EQ(gets, 6);  // three tries each
}

TEST_F(ContentSystemCdn, ACutDownloadResumesByRange) {
  UpdateCatalogue();
  const auto file = cdn_->bundle("tables");
  // The count of 1 limits the fault to the first answer. It breaks off at half the file, and the
  // next try asks for the rest from there.
  cdn_->server().SetFault(file.path, HttpFault::Truncated, 1);
  auto download = ContentSystem::DownloadDependencies(Key("tables"));
  Await(download);
  ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->error();
  ASSERT_EQ(download->resumedAt().size(), 1u);
  EXPECT_EQ(download->resumedAt()[0], static_cast<int64_t>(file.size / 2));
  EXPECT_EQ(RangeRequests(), 1);
  EXPECT_FALSE(fs::exists(BundleCache::IncomingPath(*Hash128::Parse(file.hash))));

  // A part left by an earlier run is resumed too, and checked as a whole.
  BundleCache::ClearCache();
  const std::string bytes = cdn_->BundleBytes("ui_common");
  const auto hash = *Hash128::Parse(cdn_->bundle("ui_common").hash);
  // An output stream does not create folders, so the parent must exist first. The temporary stream
  // below closes at the end of its statement, putting the 10 bytes on disk before the download
  // starts.
  fs::create_directories(BundleCache::IncomingPath(hash).parent_path());
  std::ofstream(BundleCache::IncomingPath(hash), std::ios::binary) << bytes.substr(0, 10);
  auto second = ContentSystem::DownloadDependencies(Key("ui_common"));
  Await(second);
  ASSERT_EQ(second->Status(), AsyncOperationStatus::Succeeded) << second->error();
  EXPECT_EQ(second->resumedAt(), std::vector<int64_t>{10});
  EXPECT_TRUE(BundleCache::IsVersionCached("ui_common", hash));
}

// A server that ignores the range sends the whole file: it is taken from the
// start in that same answer, with no retry for a mixed-up file.
TEST_F(ContentSystemCdn, ARangeAnsweredWithTheWholeBodyIsTakenFromTheStartInThatOneRequest) {
  UpdateCatalogue();
  const std::string bytes = cdn_->BundleBytes("ui_common");
  const auto file = cdn_->bundle("ui_common");
  const auto hash = *Hash128::Parse(file.hash);
  fs::create_directories(BundleCache::IncomingPath(hash).parent_path());
  std::ofstream(BundleCache::IncomingPath(hash), std::ios::binary) << bytes.substr(0, 10);
  cdn_->server().SetFault(file.path, HttpFault::WholeBody, 1);
  // The capture must exist before the download begins, or a warning from its first try would be
  // missed.
  engine::LogCapture log;
  auto download = ContentSystem::DownloadDependencies(Key("ui_common"));
  Await(download);
  ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->error();
  // The recorded value is the offset that was asked for, so it stays 10 although the answer began
  // at byte 0.
  EXPECT_EQ(download->resumedAt(), std::vector<int64_t>{10});
  EXPECT_TRUE(BundleCache::IsVersionCached("ui_common", hash));
  int gets = 0;
  for (const auto& g : cdn_->Gets()) gets += g.rfind(file.path, 0) == 0;
  EXPECT_EQ(gets, 1) << "no second try";
  EXPECT_EQ(log.Count(engine::LogType::Warning, "failed"), 0u);
}

TEST_F(ContentSystemCdn, ServerErrorsAreTriedThreeTimesWithGrowingPauses) {
  UpdateCatalogue();
  const std::string path = cdn_->bundle("ui_common").path;
  // Two failing answers use up two of the three tries; the third succeeds.
  cdn_->server().SetFault(path, HttpFault::ServerError, 2);
  engine::LogCapture log;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  auto download = ContentSystem::DownloadDependencies(Key("ui_common"));
  Await(download);
  const double took = engine::Time::realtimeSinceStartupAsDouble() - start;
  ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->error();
  EXPECT_GE(took, 0.02 + 0.04);  // the pauses after the first and second try
  // Exactly those pauses: 0.02 s, then twice that.
  const auto pauses = [&log] {
    std::vector<std::string> out;
    for (const auto& e : log.entries()) {
      const size_t at = e.message.find("again in ");
      // Skips the 9 characters of "again in " and keeps the rest of the message, such as "0.020000
      // s".
      if (at != std::string::npos) out.push_back(e.message.substr(at + 9));
    }
    return out;
  }();
  EXPECT_EQ(pauses, (std::vector<std::string>{"0.020000 s", "0.040000 s"}));
  // Without a count the fault stays for all tries. The cache is cleared next because a bundle
  // still cached would need no request and could not fail.
  cdn_->server().SetFault(path, HttpFault::ServerError);
  BundleCache::ClearCache();
  auto failed = ContentSystem::DownloadDependencies(Key("ui_common"));
  Await(failed);
  EXPECT_EQ(failed->Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(failed->error().find("ui_common"), std::string::npos);
}

TEST_F(ContentSystemCdn, ClearDependencyCacheDropsEveryVersion) {
  UpdateCatalogue();
  auto download = ContentSystem::DownloadDependencies(Key("ui_common"));
  Await(download);
  ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded);
  // This key carries no hash, unlike the primary key used for the download, so it stands for the
  // bundle in all its versions.
  auto clear = ContentSystem::ClearDependencyCache({"ui_common.bundle"});
  Await(clear);
  EXPECT_TRUE(clear->Result);
  EXPECT_TRUE(BundleCache::CachedVersions("ui_common").empty());
  EXPECT_FALSE(fs::exists(BundleCache::PathOf(*Hash128::Parse(cdn_->bundle("ui_common").hash))));
}

}  // namespace
