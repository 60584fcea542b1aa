/*
 * Keeps one process-wide table of keyed assets, makes an asset on its first use and counts the
 * uses. Registration fills an Entry; Request turns an asynchronous load or instantiation into a
 * Pending record, and RunCompletions later ends the due ones through Materialise or
 * InstantiateEntry and fires their callbacks. LoadAsset calls Materialise directly, without the
 * queue. A load adds a use that Release or ReleaseAsset gives back, with Unload at zero, while
 * instances are tracked in a separate set. Nothing here locks, so calls must not overlap across
 * threads.
 */
#include "engine/AssetCatalogue.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_set>

#include "engine/AnimatorController.h"
#include "engine/Log.h"
#include "engine/RegistrationCensus.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/internal/EngineInternal.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/World.h"
#include "runtime/Utf8.h"

namespace engine {

struct AssetAccess {
  // Status, result and error are stored before Complete, because Complete runs the callbacks and
  // they read all three.
  static void Finish(AssetOperation& op, AsyncOperationStatus status, Object* result, std::string error) {
    op.status_ = status;
    op.result_ = Ref<Object>(result);
    op.error_ = std::move(error);
    op.Complete();
  }
  static void SetKey(AssetOperation& op, std::string key) { op.key_ = std::move(key); }
  static bool& Released(AssetOperation& op) { return op.released_; }
  static bool& IsInstance(AssetOperation& op) { return op.isInstance_; }
};

namespace {

enum class Kind { Template, Bytes, File, Factory };

// The kind decides which definition fields count: builder and name for a template, bytes, path or
// factory for the others. The definition outlives an unload, so the asset can be made again.
struct Entry {
  std::string key;
  Kind kind = Kind::Bytes;
  AssetCatalogue::TemplateBuilder builder;
  std::string name;
  std::vector<uint8_t> bytes;
  std::string path;
  AssetCatalogue::AssetFactory factory;
  int registrations = 0;  // since the last reset: one more is a replaced definition
  // Loaded state.
  int uses = 0;
  // Owned here, so resetting the pointer destroys the asset. The prefab below is only referenced
  // and has to be destroyed explicitly, as Unload does.
  std::unique_ptr<Object> asset;  // non-template assets
  Ref<GameObject> prefab;         // template
};

// One request waiting for RunCompletions, with the arguments it needs by then.
struct Pending {
  std::shared_ptr<AssetOperation> op;
  int dueFrame = 0;
  bool instantiate = false;
  // Tells a request made without a parent from one whose parent has died since; in both cases the
  // reference yields null.
  bool hasParent = false;
  Ref<Transform> parent;
  bool worldSpace = false;
  bool placed = false;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
};

struct CatalogueState {
  // Entries are held by pointer so their addresses survive growth of the vector: byKey and the tag
  // on template roots point straight at them. The vector itself keeps registration order.
  std::vector<std::unique_ptr<Entry>> entries;
  std::map<std::string, Entry*, std::less<>> byKey;
  std::map<std::string, std::string, std::less<>> failures;
  std::set<std::string, std::less<>> held;
  std::vector<Pending> pending;
  // Packed reference keys (slot and generation) of the instances made by RunCompletions. They keep
  // nothing alive.
  std::unordered_set<uint64_t> instances;
  std::string contentFolder = "content";
  int latency = 1;
};

CatalogueState& C() {
  // Allocated once and never deleted, so the state stays usable while other statics are destroyed
  // at exit.
  static CatalogueState* c = new CatalogueState();
  return *c;
}

Entry& Add(std::string key, Kind kind) {
  CatalogueState& c = C();
  auto it = c.byKey.find(key);
  Entry* e;
  if (it != c.byKey.end()) {
    e = it->second;  // re-registration replaces the definition, keeps the order
  } else {
    c.entries.push_back(std::make_unique<Entry>());
    e = c.entries.back().get();
    // Copied before the key is moved into the map on the next line.
    e->key = key;
    c.byKey.emplace(std::move(key), e);
  }
  e->kind = kind;
  ++e->registrations;
  return *e;
}

// The last path segment without its last extension: "ui/panel.main.txt" gives "panel.main". A
// leading dot is no extension, so "ui/.hidden" gives ".hidden".
std::string DefaultName(const std::string& key) {
  std::string name = key.substr(key.find_last_of('/') == std::string::npos ? 0 : key.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// A purely textual check that does not touch the disk. Any ".." part refuses the path, even one
// that would stay inside: "maps/a.txt" passes, "maps/../a.txt" does not.
bool SafeRelativePath(const std::string& path) {
  if (path.empty()) return false;
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

GameObject* BuildTemplate(Entry& e) {
  GameObject* root = nullptr;
  detail::BuildScope scope;  // scene 0: stays a template
  detail::RunBuild(
      scope,
      [&] {
        root = GameObject::Create(e.name);
        // Marks the root as a template; GameObject::Instantiate reads this tag back as an Entry
        // pointer. It is set before the builder runs.
        GameObjectAccess::TemplateBuilder(root) = &e;
        if (e.builder) e.builder(*root);
      },
      false);
  return root;
}

// Text bytes as the document asset they describe, or as text.
std::unique_ptr<Object> ReadTextOrDocument(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
  try {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The text is a view into the bytes, so they may be moved into a TextAsset only after this
    // attempt has returned null. A malformed document throws and becomes the load error instead of
    // falling back to text.
    if (auto document = ReadAnimationDocument(name, text)) return document;
  } catch (const std::exception& ex) {
    error = ex.what();
    return nullptr;
  }
  return std::make_unique<TextAsset>(name, std::move(bytes));
}

// The asset object of an entry, made on first use.
Object* Materialise(Entry& e, std::string& error) {
  if (e.kind == Kind::Template) {
    if (!e.prefab) e.prefab = BuildTemplate(e);
    return e.prefab.Get();
  }
  // An asset destroyed from outside is not handed out again; it falls through and is made anew.
  if (e.asset && !e.asset->IsDestroyed()) return e.asset.get();
  switch (e.kind) {
    case Kind::Bytes:
      // The bytes are passed as a copy, since the entry needs its own for a reload after Unload.
      e.asset = ReadTextOrDocument(DefaultName(e.key), e.bytes, error);
      if (!e.asset) return nullptr;
      break;
    case Kind::File: {
      // Joined at load time, so a content folder set after registration still applies to assets
      // not yet loaded.
      const std::filesystem::path full = std::filesystem::path(C().contentFolder) / e.path;
      std::ifstream in(full, std::ios::binary);
      if (!in) {
        error = "content file missing for key " + runtime::QuotedText(e.key);
        return nullptr;
      }
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      e.asset = ReadTextOrDocument(DefaultName(e.key), std::move(bytes), error);
      if (!e.asset) return nullptr;
      break;
    }
    case Kind::Factory:
      try {
        e.asset = e.factory ? e.factory() : nullptr;
      } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
      }
      if (!e.asset) {
        error = "asset factory for " + runtime::QuotedText(e.key) + " made nothing";
        return nullptr;
      }
      break;
    case Kind::Template:
      break;
  }
  return e.asset.get();
}

// Drops the loaded state whatever the use count and leaves the definition alone. Calling it on an
// entry that is not loaded changes nothing but the count.
void Unload(Entry& e) {
  e.uses = 0;
  if (GameObject* prefab = e.prefab.Get()) Object::DestroyImmediate(prefab);
  e.prefab.Reset();
  e.asset.reset();
}

// Queues a request for a known key. An unknown key, or an instantiation of something that is no
// template, ends failed before the handle is returned, so the caller can see the failure
// immediately and nothing is queued.
AssetHandle Request(std::string_view key, Pending pending) {
  CatalogueState& c = C();
  auto op = std::make_shared<AssetOperation>();
  AssetAccess::SetKey(*op, std::string(key));
  AssetAccess::IsInstance(*op) = pending.instantiate;
  auto it = c.byKey.find(key);
  if (it == c.byKey.end() || (pending.instantiate && it->second->kind != Kind::Template)) {
    AssetAccess::Finish(*op, AsyncOperationStatus::Failed, nullptr,
                        it == c.byKey.end() ? "invalid key " + runtime::QuotedText(key)
                                            : "key " + runtime::QuotedText(key) + " is not a template");
    return AssetHandle(op);
  }
  pending.op = op;
  // With the default latency of 1, a request in frame 10 falls due in frame 11.
  pending.dueFrame = Time::frameCount() + c.latency;
  c.pending.push_back(std::move(pending));
  return AssetHandle(op);
}

// Makes a copy by running the builder again on a new root, not by cloning the prefab, so changes
// made to a loaded prefab do not reach its instances. Position and rotation come as a pair: both
// null or both set. Returns null when the builder destroyed the root.
GameObject* InstantiateEntry(Entry& e, Transform* parent, bool worldSpace, const Vector3* position,
                             const Quaternion* rotation) {
  GameObject* instance = nullptr;
  detail::BuildScope scope;
  detail::World& w = detail::TheWorld();
  // The parent's scene wins, then the scope being built, then the default scene.
  if (parent) {
    scope.sceneHandle = GameObjectAccess::SceneHandle(parent->gameObject());
  } else if (!w.scopes.empty()) {
    scope.sceneHandle = w.scopes.back()->sceneHandle;  // inside a scene or template being built
  } else {
    scope.sceneHandle = detail::DefaultSceneForNewObjects();
  }
  detail::RunBuild(
      scope,
      [&] {
        instance = GameObject::Create(e.name);
        if (e.builder) e.builder(*instance);
        if (instance->IsDestroyed()) return;
        // Added after the builder, which therefore sees the plain name, and any rename it makes is
        // kept in front of the suffix.
        instance->SetName(instance->name() + "(Clone)");
        if (position) {
          // Parent first: the placement is then set as a world placement, and attaching afterwards
          // without keeping it would shift the object.
          instance->transform()->SetParent(parent, false);
          instance->transform()->SetPositionAndRotation(*position, *rotation);
        } else if (parent) {
          instance->transform()->SetParent(parent, worldSpace);
        }
      },
      scope.sceneHandle != 0);
  return instance && !instance->IsDestroyed() ? instance : nullptr;
}

}  // namespace

void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> callback) const {
  if (!op_ || !callback) return;
  // The operation is handed back to the callback rather than captured: a
  // captured copy would keep a never-finished operation alive through its own
  // callback list.
  op_->OnCompleted([callback = std::move(callback)](AsyncOperation& done) {
    // The downcast holds because the callback was added to an AssetOperation.
    callback(AssetHandle(std::static_pointer_cast<AssetOperation>(done.shared_from_this())));
  });
}

void AssetCatalogue::RegisterTemplate(std::string key, TemplateBuilder builder, std::string name) {
  // Worked out before the key is moved into Add.
  std::string n = name.empty() ? DefaultName(key) : std::move(name);
  Entry& e = Add(std::move(key), Kind::Template);
  e.builder = std::move(builder);
  e.name = std::move(n);
}

void AssetCatalogue::RegisterText(std::string key, std::string text) {
  RegisterBytes(std::move(key), std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetCatalogue::RegisterBytes(std::string key, std::vector<uint8_t> bytes) {
  Entry& e = Add(std::move(key), Kind::Bytes);
  e.bytes = std::move(bytes);
}

bool AssetCatalogue::RegisterFile(std::string key, std::string relativePath) {
  if (!SafeRelativePath(relativePath)) {
    Log::Error("asset file path refused for key " + runtime::QuotedText(key));
    return false;
  }
  Entry& e = Add(std::move(key), Kind::File);
  e.path = std::move(relativePath);
  return true;
}

void AssetCatalogue::RegisterAsset(std::string key, AssetFactory factory) {
  Entry& e = Add(std::move(key), Kind::Factory);
  e.factory = std::move(factory);
}

bool AssetCatalogue::Unregister(std::string_view key) {
  CatalogueState& c = C();
  auto it = c.byKey.find(key);
  // Template copies point back at their entry.
  if (it == c.byKey.end() || it->second->kind == Kind::Template) return false;
  Entry* e = it->second;
  Unload(*e);
  // The map holds a plain pointer, so it goes before the entry that the next line destroys.
  c.byKey.erase(it);
  c.entries.erase(std::find_if(c.entries.begin(), c.entries.end(), [e](const auto& p) { return p.get() == e; }));
  return true;
}

void AssetCatalogue::SetContentFolder(std::string folder) { C().contentFolder = std::move(folder); }
const std::string& AssetCatalogue::contentFolder() { return C().contentFolder; }

bool AssetCatalogue::ContainsKey(std::string_view key) { return C().byKey.find(key) != C().byKey.end(); }

bool AssetCatalogue::IsTemplate(std::string_view key) {
  const auto it = C().byKey.find(key);
  return it != C().byKey.end() && it->second->kind == Kind::Template;
}

int registration::CatalogueRegistrations(std::string_view key) {
  const auto it = C().byKey.find(key);
  return it == C().byKey.end() ? 0 : it->second->registrations;
}

std::vector<std::string> AssetCatalogue::Keys() {
  std::vector<std::string> keys;
  for (auto& e : C().entries) keys.push_back(e->key);
  return keys;
}

AssetHandle AssetCatalogue::LoadAssetAsync(std::string_view key) { return Request(key, Pending{}); }

// The flag lives on the shared operation, so copies of a handle together give back one use at
// most. An instance goes to ReleaseInstance; an asset is found again by key, which may have been
// unregistered since.
void AssetCatalogue::Release(const AssetHandle& handle) {
  const auto& op = handle.operation();
  if (!op || AssetAccess::Released(*op)) return;
  AssetAccess::Released(*op) = true;
  if (!op->isDone()) return;  // ends failed when due, without taking a use
  if (op->status() != AsyncOperationStatus::Succeeded) return;
  if (AssetAccess::IsInstance(*op)) {
    if (auto* go = dynamic_cast<GameObject*>(op->result())) ReleaseInstance(go);
    return;
  }
  auto it = C().byKey.find(op->key());
  if (it == C().byKey.end()) return;
  Entry& e = *it->second;
  // Two uses drop to one and the asset stays; one drops to zero and it is unloaded.
  if (--e.uses <= 0) Unload(e);
}

// Injected failures apply here too, but holds and latency do not, since no request is queued.
Object* AssetCatalogue::LoadAsset(std::string_view key) {
  CatalogueState& c = C();
  auto it = c.byKey.find(key);
  if (it == c.byKey.end() || c.failures.count(key) != 0) return nullptr;
  Entry& e = *it->second;
  std::string error;
  Object* asset = Materialise(e, error);
  if (!asset) {
    Log::Error("asset " + runtime::QuotedText(e.key) + " failed to load: " + error);
    return nullptr;
  }
  ++e.uses;
  return asset;
}

bool AssetCatalogue::ReleaseAsset(std::string_view key) {
  auto it = C().byKey.find(key);
  if (it == C().byKey.end() || it->second->uses <= 0) return false;
  Entry& e = *it->second;
  if (--e.uses <= 0) Unload(e);
  return true;
}

bool AssetCatalogue::UnloadAsset(const Object* asset) {
  if (asset == nullptr) return false;
  for (auto& e : C().entries) {
    // Null was refused above, because it would match every entry that is not loaded.
    if (e->prefab.Get() == asset || e->asset.get() == asset) {
      Unload(*e);
      return true;
    }
  }
  return false;
}

int AssetCatalogue::UnloadUnusedAssets() {
  int count = 0;
  auto& instances = C().instances;
  for (auto it = instances.begin(); it != instances.end();) {
    // The upper 32 bits are the slot, the lower 32 the generation: 0x0000000500000002 is slot 5,
    // generation 2. If the slot's current generation differs, the instance is gone and its key is
    // dropped.
    const auto slot = static_cast<uint32_t>(*it >> 32);
    const auto gen = static_cast<uint32_t>(*it & 0xffffffffu);
    if (detail::g_objectGenerations[slot] == gen) {
      ++it;
    } else {
      it = instances.erase(it);
      ++count;
    }
  }
  for (auto& e : C().entries) {
    // Skips entries in use and those with nothing loaded, so the count covers only real unloads.
    if (e->uses > 0 || (!e->asset && !e->prefab)) continue;
    Unload(*e);
    ++count;
  }
  return count;
}

int AssetCatalogue::UseCount(std::string_view key) {
  auto it = C().byKey.find(key);
  return it == C().byKey.end() ? 0 : it->second->uses;
}

AssetHandle AssetCatalogue::InstantiateAsync(std::string_view key, Transform* parent, bool instantiateInWorldSpace) {
  Pending p;
  p.instantiate = true;
  p.hasParent = parent != nullptr;
  p.parent = parent;
  p.worldSpace = instantiateInWorldSpace;
  return Request(key, std::move(p));
}

AssetHandle AssetCatalogue::InstantiateAsync(std::string_view key, const Vector3& position, const Quaternion& rotation,
                                             Transform* parent) {
  Pending p;
  p.instantiate = true;
  p.hasParent = parent != nullptr;
  p.parent = parent;
  p.placed = true;
  p.position = position;
  p.rotation = rotation;
  return Request(key, std::move(p));
}

bool AssetCatalogue::ReleaseInstance(GameObject* instance) {
  if (!instance) return false;
  auto& set = C().instances;
  // Membership in the set is the test for an instance of the catalogue. Erasing the key first
  // makes a second release return false, even though the object lives on until its delayed
  // destruction.
  auto it = set.find(Ref<GameObject>(instance).Key());
  if (it == set.end()) return false;
  set.erase(it);
  Object::Destroy(instance);
  return true;
}

// Values below 1 become 1, so a request made inside a completion callback cannot fall due in the
// same frame.
void AssetCatalogue::SetCompletionLatencyFrames(int frames) { C().latency = frames < 1 ? 1 : frames; }

void AssetCatalogue::InjectFailure(std::string key, std::string error) { C().failures[std::move(key)] = std::move(error); }

void AssetCatalogue::ClearFailures() { C().failures.clear(); }

// Checked when requests fall due, so it also holds back those already pending.
void AssetCatalogue::Hold(std::string key) { C().held.insert(std::move(key)); }

// The due frame is not moved: an overdue request ends at the next RunCompletions.
void AssetCatalogue::ReleaseHeld(std::string_view key) {
  CatalogueState& c = C();
  if (auto it = c.held.find(key); it != c.held.end()) c.held.erase(it);
}

int AssetCatalogue::PendingCount(std::string_view key) {
  int n = 0;
  for (const auto& p : C().pending) n += p.op && p.op->key() == key ? 1 : 0;
  return n;
}

// Copies at once, without a handle or a use. The result is not in the instance set, so
// ReleaseInstance returns false for it.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
  if (!original || original->IsDestroyed()) {
    Log::Error("The Object you want to instantiate is null.");
    return nullptr;
  }
  const void* tag = original->templateBuilder_;
  if (!tag) {
    Log::Error("Instantiate: " + runtime::QuotedText(original->name()) +
        " is not a template; only templates can be copied");
    return nullptr;
  }
  // The tag is the Entry address BuildTemplate stored on the root, so the entry must outlive its
  // template; Unregister refuses templates for that reason.
  auto* e = static_cast<Entry*>(const_cast<void*>(tag));
  return InstantiateEntry(*e, parent, instantiateInWorldSpace, nullptr, nullptr);
}

namespace detail {

// Ends the requests that are due and not held, in request order. They are moved out of the queue
// first, because callbacks run by Finish may queue new requests and so change the vector.
void RunCompletions() {
  CatalogueState& c = C();
  if (c.pending.empty()) return;
  const int frame = Time::frameCount();
  std::vector<Pending> due;
  size_t out = 0;
  for (auto& p : c.pending) {
    if (p.dueFrame <= frame && !c.held.count(p.op->key())) {
      due.push_back(std::move(p));
    } else {
      // Closes the gaps while keeping order: of A due, B held, C due, D early, B moves to 0, D to
      // 1, and the queue shrinks to 2.
      c.pending[out++] = std::move(p);
    }
  }
  c.pending.resize(out);
  for (auto& p : due) {
    AssetOperation& op = *p.op;
    // Looked up for each request, since an earlier callback in this loop may have removed the key.
    auto it = c.byKey.find(op.key());
    if (it == c.byKey.end()) {
      AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, "key " + runtime::QuotedText(op.key()) +
          " was removed");
      continue;
    }
    Entry& e = *it->second;
    if (auto f = c.failures.find(op.key()); f != c.failures.end()) {
      AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, f->second);
      continue;
    }
    if (AssetAccess::Released(op)) {
      AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, "released before it ended");
      continue;
    }
    if (p.instantiate) {
      Transform* parent = p.parent.Get();
      // A lost parent fails the request; otherwise the copy would turn up as a root object.
      if (p.hasParent && !parent) {
        AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, "the parent was destroyed");
        continue;
      }
      GameObject* instance =
          InstantiateEntry(e, parent, p.worldSpace, p.placed ? &p.position : nullptr, p.placed ? &p.rotation : nullptr);
      if (!instance) {
        AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, "instantiation produced nothing");
        continue;
      }
      // Recorded before Finish, so that a callback can already release the instance.
      c.instances.insert(Ref<GameObject>(instance).Key());
      AssetAccess::Finish(op, AsyncOperationStatus::Succeeded, instance, {});
      continue;
    }
    std::string error;
    Object* asset = Materialise(e, error);
    if (!asset) {
      AssetAccess::Finish(op, AsyncOperationStatus::Failed, nullptr, error);
      continue;
    }
    // Counted before Finish: a callback that releases the handle must find its use there, or the
    // count would go wrong.
    ++e.uses;
    AssetAccess::Finish(op, AsyncOperationStatus::Succeeded, asset, {});
  }
}

void ResetScenes();

// Entries are unloaded before they are cleared, because dropping an Entry does not destroy its
// prefab. Pending operations are discarded without being finished, so their callbacks do not run.
void ResetScenesAndAssets() {
  ResetScenes();
  CatalogueState& c = C();
  for (auto& e : c.entries) Unload(*e);
  c.entries.clear();
  c.byKey.clear();
  c.failures.clear();
  c.held.clear();
  c.pending.clear();
  c.instances.clear();
  c.contentFolder = "content";
  c.latency = 1;
}

}  // namespace detail

}  // namespace engine
