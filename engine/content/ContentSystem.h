#pragma once
// The catalogued content system: a remote content catalogue kept current
// through its hash file, resource locations by key, download sizes, bundle
// downloads into the bundle cache, and the one address transform hook.
//
// Operations end on a later frame (the Completions phase); a routine can
// co_await them. A bundle download streams to <cache>/incoming/<hash>.part,
// is checked (size, CRC-32, 128-bit hash) before it enters the cache, resumes
// a left-over part with a Range request, and is tried `downloadTries` times
// with a doubling pause before the operation fails.
//
// The current catalogue's asset keys are listed in the asset catalogue (in
// place of a local file of the same key): a load reads the entry out of the
// cached bundle the location depends on, and fails while none is cached.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/AsyncOperation.h"
#include "engine/content/ContentCatalogue.h"

namespace engine {

class ContentOperation : public AsyncOperation {
 public:
  AsyncOperationStatus Status() const { return status_; }
  bool IsDone() const { return isDone(); }
  const std::string& error() const { return error_; }

  // For the producer.
  void Finish(AsyncOperationStatus status, std::string error = {}) {
    status_ = status;
    error_ = std::move(error);
    Complete();
  }

 private:
  AsyncOperationStatus status_ = AsyncOperationStatus::None;
  std::string error_;
};

template <class T>
class ContentResultOperation : public ContentOperation {
 public:
  T Result{};
};

class DownloadOperation : public ContentOperation {
 public:
  int64_t DownloadedBytes() const { return downloaded_; }
  int64_t TotalBytes() const { return total_; }
  float PercentComplete() const {
    return total_ <= 0 ? (isDone() ? 1.0f : 0.0f) : static_cast<float>(static_cast<double>(downloaded_) / total_);
  }
  // The Range request offsets used, one per resumed try (tests, logs).
  const std::vector<int64_t>& resumedAt() const { return resumedAt_; }

 private:
  friend class ContentSystem;
  friend struct DownloadJob;
  int64_t downloaded_ = 0;
  int64_t total_ = 0;
  std::vector<int64_t> resumedAt_;
};

using InternalIdTransformFunc = std::function<std::string(const ResourceLocation&)>;

class ContentSystem {
 public:
  // The primary key of the remote hash file of the main content catalogue.
  static constexpr const char* kRemoteHashKey = "ContentCatalogueRemoteHash";
  static constexpr const char* kMainCatalogueId = "MainContentCatalogue";

  struct Settings {
    // Where the current catalogue and its hash are kept between runs;
    // empty: the persistent data folder's "ContentCatalogue".
    std::filesystem::path catalogueFolder;
    // The hash file's internal id before the transform rewrites it.
    std::string remoteHashInternalId = "http://catalog.hash";
    int downloadTries = 3;
    double firstRetryDelaySeconds = 0.5;
    double requestTimeoutSeconds = 60;
  };

  // Reads the catalogue kept by an earlier run, if any (an unreadable one is
  // dropped with a warning).
  static void Initialize(Settings settings);
  static bool isInitialized();
  static const Settings& settings();
  static const ContentCatalogue* catalogue();
  static std::string cachedCatalogueHash();

  // An empty function restores the identity transform.
  static void SetInternalIdTransform(InternalIdTransformFunc transform);
  static std::string TransformInternalId(const ResourceLocation& location);
  static std::string IdentityTransform(const ResourceLocation& location) { return location.internalId; }

  // Ids of catalogues whose remote hash differs from the kept one.
  static std::shared_ptr<ContentResultOperation<std::vector<std::string>>> CheckForCatalogUpdates();
  // Fetches the catalogue beside the hash file, checks it against that hash
  // and makes it current.
  static std::shared_ptr<ContentOperation> UpdateCatalogs(std::vector<std::string> ids);
  // The address keys the current catalogue resolves.
  static std::vector<std::string> ResourceLocators();
  // The locations of every key (union); fails on a key no catalogue holds.
  static std::shared_ptr<ContentResultOperation<std::vector<ResourceLocation>>> LoadResourceLocations(
      std::vector<std::string> keys);
  // Bytes still to download for the keys and their dependencies.
  static std::shared_ptr<ContentResultOperation<int64_t>> GetDownloadSize(std::vector<std::string> keys);
  static std::shared_ptr<DownloadOperation> DownloadDependencies(std::string key);
  // Drops every cached version of the bundles the keys need.
  static std::shared_ptr<ContentResultOperation<bool>> ClearDependencyCache(std::vector<std::string> keys);

  // Running operations.
  static size_t ActiveCount();
  static void ResetForTests();
};

}  // namespace engine
