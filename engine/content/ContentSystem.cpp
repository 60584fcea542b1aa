/*
 * Keeps one content catalogue in process-wide state, replaces it over HTTPS, lists its assets in
 * the asset catalogue and downloads missing bundles into the bundle cache. Public calls that
 * return an operation queue a Job for it, and Pump steps the queued jobs once a frame until they
 * end it. Initialize supplies the settings and loads the catalogue kept on disk.
 * CheckForCatalogUpdates must have succeeded before UpdateCatalogs can fetch anything, because it
 * leaves the expected hash and the address behind. DownloadDependencies takes the bundles from the
 * current catalogue and works on copies from then on.
 */
#include "engine/content/ContentSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/content/BundleCache.h"
#include "engine/storage/ApplicationData.h"
#include "engine/web/WebRequest.h"
#include "runtime/Utf8.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A unit of work that Pump steps once a frame and destroys as soon as Step returns true. Step runs
// inside the frame, so it polls and returns instead of waiting.
struct Job {
  virtual ~Job() = default;
  // True once the job has finished its operation.
  virtual bool Step() = 0;
};

// The catalogue can be replaced between frames, so the ResourceLocation pointers taken from it are
// used within one call, and whatever a job needs later is copied.
struct ContentState {
  ContentSystem::Settings settings;
  bool initialized = false;
  std::optional<ContentCatalogue> catalogue;
  std::string catalogueHash;
  // The last hash fetched and the address it came from, for UpdateCatalogs.
  std::string remoteHash;
  std::string remoteHashUrl;
  InternalIdTransformFunc transform;
  std::vector<std::unique_ptr<Job>> jobs;
  // Negative until the first job registers the frame pump.
  int pump = -1;
  // The asset keys the current catalogue put into the asset catalogue.
  std::vector<std::string> publishedKeys;
};

ContentState& ContentS() {
  static ContentState s;
  return s;
}

fs::path CatalogueFolder() {
  const auto& f = ContentS().settings.catalogueFolder;
  return f.empty() ? ApplicationData::persistentDataPath() / "ContentCatalogue" : f;
}

std::optional<std::string> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes beside the target and renames over it, so a reader finds either the old file or the
// complete new one. On false the target still has its old content.
bool WriteAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a full disk to light before the rename; the closing brace then closes
    // the file.
    if (!out.flush()) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

// The key's last path segment without its extension, as the asset catalogue names assets.
std::string ContentAssetName(const std::string& key) {
  // "ui/boss.anim.json" becomes "boss.json"'s stem with the inner dot kept, that is "boss.anim". A
  // name whose only dot comes first, such as ".config", stays whole.
  std::string name = key.substr(key.find_last_of('/') == std::string::npos ? 0 : key.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Takes the entry from the first bundle that opens and contains it. A bundle that cannot be opened
// does not stop the search; its error is kept for the exception thrown when no other bundle has
// the entry.
std::unique_ptr<Object> ReadBundledAsset(const std::string& name, const std::string& entry,
                                         const std::vector<BundleRequestOptions>& bundles) {
  std::string why = "no bundle holds it";
  for (const auto& b : bundles) {
    std::string error;
    auto archive = BundleCache::Open(b.bundleName, b.hash, &error);
    if (!archive) {
      why = "bundle " + b.bundleName + " " + b.hash.ToString() + ": " + error;
      continue;
    }
    if (!archive->Contains(entry)) continue;
    const auto bytes = archive->Read(entry);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Text that is not an animation document becomes a TextAsset with the raw bytes.
    if (auto document = ReadAnimationDocument(name, text)) return document;
    return std::make_unique<TextAsset>(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  throw std::runtime_error("content entry " + runtime::QuotedText(entry) + ": " + why);
}

// Lists the current catalogue's assets in the asset catalogue, and takes
// out those of the catalogue before it.
void PublishAssets() {
  ContentState& s = ContentS();
  // The old keys go first, also when there is no new catalogue, so nothing stays listed from a
  // catalogue that is gone.
  for (const auto& key : s.publishedKeys) AssetCatalogue::Unregister(key);
  s.publishedKeys.clear();
  if (!s.catalogue) return;
  for (const std::string& key : s.catalogue->keys()) {
    // A key can have several locations; the first one of type Asset stands for it, and a key
    // without one is not published.
    const ResourceLocation* asset = nullptr;
    for (const ResourceLocation* l : s.catalogue->Locate(key)) {
      if (l->resourceType == ResourceType::Asset) {
        asset = l;
        break;
      }
    }
    if (!asset) continue;
    std::vector<BundleRequestOptions> bundles;
    for (const ResourceLocation* d : s.catalogue->WithDependencies(*asset)) {
      if (d->data) bundles.push_back(*d->data);
    }
    if (bundles.empty()) continue;
    // Unregistering drops a copy loaded from the entry this one replaces.
    if (AssetCatalogue::ContainsKey(key) && !AssetCatalogue::Unregister(key)) {
      // The key belongs to someone else and is not added to publishedKeys, so a later publish will
      // not try to take it out either.
      Log::Warning("content: " + runtime::QuotedText(key) + " stays the template it is");
      continue;
    }
    // The loader owns its name, entry and bundle list, so it still works after the catalogue it
    // was built from has been replaced.
    AssetCatalogue::RegisterAsset(key, [name = ContentAssetName(key), entry = asset->internalId, bundles] {
      return ReadBundledAsset(name, entry, bundles);
    });
    s.publishedKeys.push_back(key);
  }
}

void Pump() {
  auto& jobs = ContentS().jobs;
  // Jobs started by a completion join the list and step from the next frame.
  const size_t n = jobs.size();
  std::vector<size_t> finished;
  // Indexed access is needed because Step may add jobs and make the vector reallocate; the jobs
  // themselves stay where they are on the heap. Finished slots are only emptied here, so the
  // indices hold until the erase below.
  for (size_t i = 0; i < n && i < jobs.size(); ++i) {
    if (jobs[i] && jobs[i]->Step()) jobs[i].reset();
  }
  jobs.erase(std::remove(jobs.begin(), jobs.end(), nullptr), jobs.end());
}

void AddJob(std::unique_ptr<Job> job) {
  ContentState& s = ContentS();
  // The pump is registered with the first job and kept from then on, even while the list is empty.
  if (s.pump < 0) s.pump = Engine::AddFramePump(FramePhase::Completions, [] { Pump(); }, true);
  s.jobs.push_back(std::move(job));
}

// Ends an operation on the next pump with what is known now.
template <class Op>
struct ReadyJob : Job {
  std::shared_ptr<Op> op;
  AsyncOperationStatus status;
  std::string error;
  bool Step() override {
    op->Finish(status, error);
    return true;
  }
};

// Gives results known at once the same course as slow ones: the caller holds the operation before
// it ends and can still attach to it. The job sits in the queue until Pump reaches it.
template <class Op>
void FinishLater(const std::shared_ptr<Op>& op, AsyncOperationStatus status, std::string error = {}) {
  auto job = std::make_unique<ReadyJob<Op>>();
  job->op = op;
  job->status = status;
  job->error = std::move(error);
  AddJob(std::move(job));
}

// A GET whose text a function turns into the operation's end.
struct TextJob : Job {
  std::shared_ptr<WebRequest> request;
  std::function<void(WebRequest&)> done;
  bool Step() override {
    if (!request->isDone()) return false;
    done(*request);
    return true;
  }
};

void StartText(const std::string& url, std::function<void(WebRequest&)> done) {
  auto job = std::make_unique<TextJob>();
  job->request = WebRequest::Get(url);
  job->request->SetTimeout(ContentS().settings.requestTimeoutSeconds);
  // The limit is 67,108,864 bytes, that is 64 MiB.
  job->request->SetMaxResponseBytes(64u << 20);
  job->request->SendWebRequest();
  // Setting this after the send is in time, as the function is called from Step and the job is not
  // queued yet.
  job->done = std::move(done);
  AddJob(std::move(job));
}

// The casts matter: isspace is undefined for negative char values, which bytes above 127 can be.
std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// The catalogue lies beside its hash file: ".hash" becomes ".json".
std::string CatalogueUrlOf(const std::string& hashUrl) {
  // The query is set aside so that the suffix is tested on the path alone: "main.hash?v=2" becomes
  // "main.json?v=2".
  const size_t query = hashUrl.find('?');
  const std::string path = hashUrl.substr(0, query);
  const std::string rest = query == std::string::npos ? std::string() : hashUrl.substr(query);
  // Any other ending gives an empty string, which UpdateCatalogs takes as having no address.
  if (path.size() < 5 || path.compare(path.size() - 5, 5, ".hash") != 0) return {};
  return path.substr(0, path.size() - 5) + ".json" + rest;
}

// The uncached bundles the locations need, each once, in catalogue order.
std::vector<const ResourceLocation*> MissingBundles(const std::vector<const ResourceLocation*>& roots) {
  std::vector<const ResourceLocation*> out;
  // Requires a catalogue; callers run Resolve first, which fails without one.
  const ContentCatalogue& c = *ContentS().catalogue;
  for (const ResourceLocation* root : roots) {
    for (const ResourceLocation* loc : c.WithDependencies(*root)) {
      if (loc->resourceType != ResourceType::Bundle || !loc->data) continue;
      // Two roots can share a dependency. Comparing pointers keeps it from being counted or
      // downloaded twice.
      if (std::find(out.begin(), out.end(), loc) != out.end()) continue;
      if (BundleCache::IsVersionCached(loc->data->bundleName, loc->data->hash)) continue;
      out.push_back(loc);
    }
  }
  return out;
}

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

}  // namespace

// One bundle at a time, each with its tries.
struct DownloadJob : Job {
  std::shared_ptr<DownloadOperation> op;
  // urls[i] belongs to bundles[i]. Both are filled before the job is queued, so a catalogue or
  // transform changed during the download does not affect it.
  std::vector<BundleRequestOptions> bundles;
  std::vector<std::string> urls;
  size_t current = 0;
  int64_t doneBytes = 0;  // bundles finished before the current one
  int tries = 0;
  // Negative when there is no wait to observe.
  double retryAt = -1;
  std::string lastError;

  // Request and file together tell Step where it stands: neither means between tries or bundles,
  // both mean a transfer, and a file alone means a part that was already complete and only needs
  // its check.
  std::shared_ptr<WebRequest> request;
  std::FILE* file = nullptr;
  // Pieces arrive a TLS record at a time: written in large blocks instead.
  std::vector<char> fileBuffer;
  std::unique_ptr<ContentDigest> digest;
  int64_t written = 0;
  bool compressed = true;
  bool badSize = false;

  ~DownloadJob() override { Close(); }

  // Can be called repeatedly. fclose writes out what is still in fileBuffer, so that buffer has to
  // outlive the open file.
  void Close() {
    if (file) std::fclose(file);
    file = nullptr;
  }

  // setvbuf has to come before any other operation on the stream, so this is called straight after
  // opening.
  void Buffer() {
    fileBuffer.resize(256 * 1024);
    std::setvbuf(file, fileBuffer.data(), _IOFBF, fileBuffer.size());
  }

  // Ends the current try and leaves the job idle for Step to start the next one or give up. The
  // part stays on disk for resuming; a caller that knows its bytes are bad removes it first.
  void Fail(std::string why) {
    Close();
    if (request) request->Dispose();
    request.reset();
    ++tries;
    lastError = std::move(why);
    const auto& s = ContentS().settings;
    if (tries < s.downloadTries) {
      double delay = s.firstRetryDelaySeconds;
      // The wait doubles with each failure: a first delay of 2 s gives 2, 4, then 8 s.
      for (int i = 1; i < tries; ++i) delay *= 2;
      Log::Warning("content: bundle " + bundles[current].bundleName + " try " + std::to_string(tries) +
                   " failed (" + lastError + "), again in " + std::to_string(delay) + " s");
      retryAt = Time::realtimeSinceStartupAsDouble() + delay;
    } else {
      retryAt = -1;
    }
  }

  // Opens the part (continuing what an earlier try or run left) and sends.
  bool Begin() {
    const BundleRequestOptions& b = bundles[current];
    const fs::path part = BundleCache::IncomingPath(b.hash);
    std::error_code ec;
    fs::create_directories(part.parent_path(), ec);
    digest = std::make_unique<ContentDigest>();
    written = 0;
    badSize = false;
    int64_t have = fs::exists(part, ec) ? static_cast<int64_t>(fs::file_size(part, ec)) : 0;
    // A part longer than the bundle cannot be its beginning, so it is dropped.
    if (ec || have > b.bundleSize) {
      fs::remove(part, ec);
      have = 0;
    }
    if (have > 0) {
      // The kept bytes go through the digest first so the check covers the whole file.
      std::ifstream in(part, std::ios::binary);
      std::vector<char> buf(1 << 16);
      while (in && written < have) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto got = in.gcount();
        if (got <= 0) break;
        digest->Update(buf.data(), static_cast<size_t>(got));
        written += got;
      }
      // Fewer bytes read than the file's length would leave the digest behind the file, so both
      // start again from nothing.
      if (written != have) {
        fs::remove(part, ec);
        digest = std::make_unique<ContentDigest>();
        written = have = 0;
      }
    }
    // Appending is right only for bytes the digest has already seen.
    file = std::fopen(part.c_str(), have > 0 ? "ab" : "wb");
    if (!file) {
      Fail("cannot write " + part.string());
      return false;
    }
    Buffer();
    if (have == b.bundleSize) {
      request.reset();
      return true;  // complete from an earlier run: only the check is left
    }
    request = WebRequest::Get(urls[current]);
    request->SetTimeout(ContentS().settings.requestTimeoutSeconds);
    // With 1000 bytes kept, offsets 0 to 999 are there and the header asks for "bytes=1000-".
    if (have > 0) {
      request->SetRequestHeader("Range", "bytes=" + std::to_string(have) + "-");
      op->resumedAt_.push_back(have);
    }
    const int64_t resumedFrom = have;
    // The sink uses this job's members. The job lives on the heap behind a unique_ptr, so its
    // address stays the same when the job list grows.
    request->SetBodySink([this, resumedFrom](long status, const uint8_t* data, size_t n) {
      if (status != 200 && status != 206) return true;  // an error page: not content
      if (status == 200 && resumedFrom > 0 && written == resumedFrom) {
        // The server sent the whole file instead of the range: start over.
        file = std::freopen(nullptr, "wb", file);
        if (!file) return false;
        Buffer();
        digest = std::make_unique<ContentDigest>();
        written = 0;
      }
      // Checked before writing, so the part never grows past the catalogue's size: with 4096 of
      // 5000 bytes written, a piece of 1000 would make 5096 and is refused. badSize tells Step why
      // the transfer stopped.
      if (written + static_cast<int64_t>(n) > bundles[current].bundleSize) {
        badSize = true;
        return false;
      }
      if (std::fwrite(data, 1, n, file) != n) return false;
      // Digest and count advance only after the write was accepted, in the same order as the file.
      digest->Update(data, n);
      written += static_cast<int64_t>(n);
      return true;
    });
    request->SendWebRequest();
    return true;
  }

  // Checks the finished part; true when it entered the cache.
  bool Verify() {
    const BundleRequestOptions& b = bundles[current];
    const fs::path part = BundleCache::IncomingPath(b.hash);
    std::error_code ec;
    if (std::fflush(file) != 0) {
      Fail("cannot write " + part.string());
      return false;
    }
    Close();
    std::string why;
    // The cheap comparisons come first. Finish ends the digest's stream and may run once, which
    // holds here because Begin makes a new digest for every try.
    if (written != b.bundleSize) {
      why = "size " + std::to_string(written) + " instead of " + std::to_string(b.bundleSize);
    } else if (digest->crc() != b.crc) {
      why = "CRC mismatch";
    } else if (!(digest->Finish() == b.hash)) {
      why = "hash mismatch";
    }
    if (!why.empty()) {
      // Bad bytes are never resumed.
      fs::remove(part, ec);
      Fail(why);
      return false;
    }
    std::string error;
    if (!BundleCache::Store(b.bundleName, b.hash, part, compressed, &error)) {
      fs::remove(part, ec);
      Fail(error);
      return false;
    }
    return true;
  }

  bool Step() override {
    // Also the way out when nothing was missing: an empty list succeeds on the first step.
    if (current >= bundles.size()) {
      op->downloaded_ = op->total_;
      op->Finish(AsyncOperationStatus::Succeeded);
      return true;
    }
    if (!request && !file) {
      if (tries >= ContentS().settings.downloadTries) {
        op->Finish(AsyncOperationStatus::Failed, "bundle " + bundles[current].bundleName + ": " + lastError);
        return true;
      }
      if (retryAt >= 0 && Time::realtimeSinceStartupAsDouble() < retryAt) return false;
      // On false, Begin has already counted the failed try and set the wait.
      if (!Begin()) return false;
    }
    if (request && !request->isDone()) {
      // written starts at the length of the kept part, so progress after a resume includes those
      // bytes.
      op->downloaded_ = doneBytes + written;
      return false;
    }
    if (request && request->result() != WebRequestResult::Success) {
      // The reason is read before Fail disposes of the request.
      const std::string why = badSize ? "more bytes than its size" : request->error();
      // An oversized transfer is no base for resuming, so its part is removed; after other
      // transfer errors the part stays and the next try continues it.
      if (badSize) {
        Close();
        std::error_code ec;
        fs::remove(BundleCache::IncomingPath(bundles[current].hash), ec);
      }
      Fail(why);
      return false;
    }
    if (!Verify()) return false;
    // Verify has closed the file, so with the request gone too the next step begins the next
    // bundle, with a fresh set of tries.
    request.reset();
    doneBytes += bundles[current].bundleSize;
    op->downloaded_ = doneBytes;
    ++current;
    tries = 0;
    retryAt = -1;
    return false;
  }
};

void ContentSystem::Initialize(Settings settings) {
  ContentState& s = ContentS();
  s.settings = std::move(settings);
  s.initialized = true;
  s.catalogue.reset();
  s.catalogueHash.clear();
  const auto text = ReadAll(CatalogueFolder() / "catalogue.json");
  const auto hash = ReadAll(CatalogueFolder() / "catalogue.hash");
  // Both files are needed. Without a catalogue, the next successful check reports an update
  // whatever the hash is.
  if (text && hash) {
    try {
      s.catalogue = ContentCatalogue::Parse(*text);
      s.catalogueHash = Trim(*hash);
    } catch (const std::exception& e) {
      Log::Warning(std::string("content: the kept catalogue is dropped: ") + e.what());
      s.catalogue.reset();
    }
  }
  // Runs without a catalogue too, to take out the assets of an earlier Initialize.
  PublishAssets();
}

bool ContentSystem::isInitialized() { return ContentS().initialized; }

const ContentSystem::Settings& ContentSystem::settings() { return ContentS().settings; }

// Null when there is no catalogue. Do not keep the pointer: Initialize, UpdateCatalogs and
// ResetForTests change or remove what it points to.
const ContentCatalogue* ContentSystem::catalogue() { return ContentS().catalogue ? &*ContentS().catalogue : nullptr; }

std::string ContentSystem::cachedCatalogueHash() { return ContentS().catalogueHash; }

void ContentSystem::SetInternalIdTransform(InternalIdTransformFunc transform) { ContentS().transform = std::move(transform); }

// Without a transform the internal id itself is the address. Callers test for HTTPS on the result,
// so a transform cannot get around that rule.
std::string ContentSystem::TransformInternalId(const ResourceLocation& location) {
  return ContentS().transform ? ContentS().transform(location) : location.internalId;
}

std::shared_ptr<ContentResultOperation<std::vector<std::string>>> ContentSystem::CheckForCatalogUpdates() {
  auto op = std::make_shared<ContentResultOperation<std::vector<std::string>>>();
  // The hash file is dressed as a location so that its address goes through the same transform as
  // the bundles.
  ResourceLocation hashFile;
  hashFile.primaryKey = kRemoteHashKey;
  hashFile.internalId = ContentS().settings.remoteHashInternalId;
  const std::string url = TransformInternalId(hashFile);
  if (!IsHttps(url)) {
    FinishLater(op, AsyncOperationStatus::Failed, "catalogue hash address is not HTTPS: " + url);
    return op;
  }
  StartText(url, [op, url](WebRequest& r) {
    if (r.result() != WebRequestResult::Success) {
      op->Finish(AsyncOperationStatus::Failed, "catalogue hash: " + r.error());
      return;
    }
    const auto parsed = ParseHashFile(r.text());
    if (!parsed) {
      op->Finish(AsyncOperationStatus::Failed, "catalogue hash file holds no 128-bit hash");
      return;
    }
    // Parsing and printing again gives lower case, the form UpdateCatalogs stores, so the plain
    // string comparison below does not depend on the server's case.
    const std::string hash = parsed->ToString();
    ContentS().remoteHash = hash;
    ContentS().remoteHashUrl = url;
    // An empty Result with success means that the catalogue is current.
    if (hash != ContentS().catalogueHash || !ContentS().catalogue) op->Result.push_back(kMainCatalogueId);
    op->Finish(AsyncOperationStatus::Succeeded);
  });
  return op;
}

std::shared_ptr<ContentOperation> ContentSystem::UpdateCatalogs(std::vector<std::string> ids) {
  auto op = std::make_shared<ContentOperation>();
  const bool wanted = std::find(ids.begin(), ids.end(), kMainCatalogueId) != ids.end();
  const std::string url = CatalogueUrlOf(ContentS().remoteHashUrl);
  if (!wanted || ContentS().remoteHash.empty() || url.empty()) {
    // Not asking for the main catalogue succeeds with nothing done; asking for it without a usable
    // earlier check fails.
    FinishLater(op, wanted ? AsyncOperationStatus::Failed : AsyncOperationStatus::Succeeded,
                wanted ? "no catalogue hash was checked" : "");
    return op;
  }
  // Copied, as another check may change remoteHash while this download is running.
  const std::string expected = ContentS().remoteHash;
  StartText(url, [op, expected](WebRequest& r) {
    if (r.result() != WebRequestResult::Success) {
      op->Finish(AsyncOperationStatus::Failed, "catalogue: " + r.error());
      return;
    }
    const std::string text = r.text();
    if (ContentDigest::HashOf(text).ToString() != Hash128::Parse(expected)->ToString()) {
      op->Finish(AsyncOperationStatus::Failed, "catalogue does not match its hash file");
      return;
    }
    try {
      // Parsing comes before writing, so a text that does not parse leaves the kept files and the
      // current catalogue as they were.
      ContentCatalogue c = ContentCatalogue::Parse(text);
      // The hash is written last. If the run ends between the two writes, the old hash stays
      // beside the new catalogue and the next check fetches it again; the other order would pass
      // the old catalogue off as the new one.
      if (!WriteAtomically(CatalogueFolder() / "catalogue.json", text) ||
          !WriteAtomically(CatalogueFolder() / "catalogue.hash", expected)) {
        op->Finish(AsyncOperationStatus::Failed, "cannot keep the catalogue");
        return;
      }
      ContentS().catalogue = std::move(c);
      ContentS().catalogueHash = expected;
      // Published before Finish, so whoever waits on the operation finds the new assets listed.
      PublishAssets();
      op->Finish(AsyncOperationStatus::Succeeded);
    } catch (const std::exception& e) {
      op->Finish(AsyncOperationStatus::Failed, e.what());
    }
  });
  return op;
}

std::vector<std::string> ContentSystem::ResourceLocators() {
  return ContentS().catalogue ? ContentS().catalogue->keys() : std::vector<std::string>{};
}

namespace {

// Every location of the keys, each once; false naming the first unknown key.
bool Resolve(const std::vector<std::string>& keys, std::vector<const ResourceLocation*>& out, std::string& error) {
  if (!ContentS().catalogue) {
    error = "no content catalogue";
    return false;
  }
  for (const auto& k : keys) {
    auto found = ContentS().catalogue->Locate(k);
    if (found.empty()) {
      error = "no location for key " + runtime::QuotedText(k);
      return false;
    }
    for (auto* l : found) {
      // Keys can lead to the same location; it is kept once, at its first place.
      if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<ContentResultOperation<std::vector<ResourceLocation>>> ContentSystem::LoadResourceLocations(
    std::vector<std::string> keys) {
  auto op = std::make_shared<ContentResultOperation<std::vector<ResourceLocation>>>();
  std::vector<const ResourceLocation*> found;
  std::string error;
  const bool ok = Resolve(keys, found, error);
  // On failure this still copies the locations of the keys before the unknown one.
  for (auto* l : found) op->Result.push_back(*l);
  FinishLater(op, ok ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed, error);
  return op;
}

std::shared_ptr<ContentResultOperation<int64_t>> ContentSystem::GetDownloadSize(std::vector<std::string> keys) {
  auto op = std::make_shared<ContentResultOperation<int64_t>>();
  std::vector<const ResourceLocation*> found;
  std::string error;
  if (Resolve(keys, found, error)) {
    // Adds full bundle sizes; bytes already waiting in an incoming part are not taken off.
    for (auto* b : MissingBundles(found)) op->Result += b->data->bundleSize;
    FinishLater(op, AsyncOperationStatus::Succeeded);
  } else {
    FinishLater(op, AsyncOperationStatus::Failed, error);
  }
  return op;
}

std::shared_ptr<DownloadOperation> ContentSystem::DownloadDependencies(std::string key) {
  auto op = std::make_shared<DownloadOperation>();
  std::vector<const ResourceLocation*> found;
  std::string error;
  if (!Resolve({key}, found, error)) {
    FinishLater(op, AsyncOperationStatus::Failed, error);
    return op;
  }
  auto job = std::make_unique<DownloadJob>();
  job->op = op;
  // The switch as it stands when the download is started.
  job->compressed = BundleCache::compressionEnabled();
  for (const ResourceLocation* b : MissingBundles(found)) {
    const std::string url = TransformInternalId(*b);
    if (!IsHttps(url)) {
      // The job is dropped here before it was queued, so one bad address means that no bundle is
      // downloaded.
      FinishLater(op, AsyncOperationStatus::Failed, "bundle address is not HTTPS: " + url);
      return op;
    }
    job->bundles.push_back(*b->data);
    job->urls.push_back(url);
    op->total_ += b->data->bundleSize;
  }
  // Queued even with no bundles, so a fully cached key succeeds on the job's first step.
  AddJob(std::move(job));
  return op;
}

std::shared_ptr<ContentResultOperation<bool>> ContentSystem::ClearDependencyCache(std::vector<std::string> keys) {
  auto op = std::make_shared<ContentResultOperation<bool>>();
  if (ContentS().catalogue) {
    for (const auto& k : keys) {
      // Unlike in Resolve, a key without locations is passed over and is no error.
      for (auto* root : ContentS().catalogue->Locate(k)) {
        for (auto* l : ContentS().catalogue->WithDependencies(*root)) {
          // Clears by name, without the hash, so other keys that depend on the same bundle lose it
          // as well.
          if (l->data) BundleCache::ClearCache(l->data->bundleName);
        }
      }
    }
  }
  op->Result = true;
  FinishLater(op, AsyncOperationStatus::Succeeded);
  return op;
}

// A job leaves the list at the end of the pump, so a count taken inside a completion still
// includes the job that is ending.
size_t ContentSystem::ActiveCount() { return ContentS().jobs.size(); }

void ContentSystem::ResetForTests() {
  ContentState& s = ContentS();
  // The registration in Engine outlasts the reset. Forgetting its id would make AddJob register a
  // second pump, and jobs would then be stepped twice a frame.
  const int pump = s.pump;
  s.jobs.clear();
  // Has to come before the state is replaced, as publishedKeys is the record of what to take out.
  for (const auto& key : s.publishedKeys) AssetCatalogue::Unregister(key);
  s = ContentState{};
  s.pump = pump;
}

}  // namespace engine
