/*
 * Reads baked instancing from JSON text, writes it back, and draws it each frame. On enable the
 * component loads the document named by `data`, checks it while converting it to the records of
 * the live gathering, passes the distances to the drawer and registers a frame pump. A broken rule
 * in the parsed document is thrown as BakeFault and leaves BakedInstancing::Read as an error text.
 * Asset uses taken while reading are listed in `_assetKeys` and given back when a document is
 * replaced or the component is destroyed.
 */
#include "presentation/rendering/GpuLODDataSceneObjects.h"

#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/TextAsset.h"
#include "framework/MyDebug.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace {

using Json = nlohmann::json;

struct BakeFault {
  std::string what;
};

// Ends the whole read at once; `where` is a path such as keys[0].keys[1].mesh, so the message
// names the element. BakedInstancing::Read catches it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw BakeFault{where + ": " + what}; }

// Deepest nesting of arrays and objects, stopping past `limit`.
int Depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape skips the next character, so an escaped quote does not end the string and
      // brackets in the rest of it stay uncounted.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

const Json& Member(const Json& j, const char* name, const std::string& where) {
  if (!j.is_object()) Fail(where, "expects an object");
  const auto it = j.find(name);
  if (it == j.end()) Fail(where, std::string("lacks \"") + name + "\"");
  return *it;
}

const Json& Array(const Json& j, const char* name, const std::string& where) {
  const Json& a = Member(j, name, where);
  if (!a.is_array()) Fail(where + "." + name, "expects an array");
  return a;
}

float Number(const Json& j, const std::string& where) {
  if (!j.is_number()) Fail(where, "expects a number");
  const double d = j.get<double>();
  // Checked again after narrowing: 1e39 is finite as a double but beyond the range of a float.
  const float f = static_cast<float>(d);
  if (!std::isfinite(d) || !std::isfinite(f)) Fail(where, "expects a finite number");
  return f;
}

engine::Vector3 Vec3(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) Fail(where, "expects [x, y, z]");
  return {Number(j[0], where), Number(j[1], where), Number(j[2], where)};
}

class Reader {
 public:
  explicit Reader(std::vector<std::string>& loaded) : loaded_(loaded) {}

  template <class T>
  T* Asset(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expects a catalogue key");
    const std::string key = j.get<std::string>();
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      engine::Object* obj = engine::AssetCatalogue::LoadAsset(key);
      // Each key is looked up once and the result cached, so one use is taken however often the
      // bake names it. The key is recorded before the type is checked, so the caller can give back
      // an asset of the wrong kind too.
      if (obj) loaded_.push_back(key);
      it = cache_.emplace(key, obj).first;
    }
    // A failed lookup is null and stays null through the cast, so a missing asset and one of
    // another kind are refused alike.
    T* t = dynamic_cast<T*>(it->second);
    if (!t) Fail(where, runtime::QuotedText(key) + " is no listed asset of that kind");
    return t;
  }

  BakedInstancing Read(const Json& doc) {
    BakedInstancing out;
    if (!doc.is_object()) Fail("document", "expects an object");
    const Json& dis = Array(doc, "cullingDis", "document");
    if (dis.size() > BakedInstancing::kMaxLevels) Fail("cullingDis", "too many thresholds");
    for (size_t i = 0; i < dis.size(); ++i) out.cullingDis.push_back(Number(dis[i], "cullingDis"));
    const Json& keys = Array(doc, "keys", "document");
    const Json& values = Array(doc, "values", "document");
    // The two lists are matched by index: prototype i has its meshes in `keys` and its cells in
    // `values`.
    if (keys.size() != values.size()) Fail("document", "keys and values differ in length");
    out.keys.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string where = "keys[" + std::to_string(i) + "]";
      const Json& levels = Array(keys[i], "keys", where);
      if (levels.size() > BakedInstancing::kMaxLevels) Fail(where, "too many levels");
      lod::Keys& k = out.keys.emplace_back();
      for (size_t l = 0; l < levels.size(); ++l) {
        const std::string at = where + ".keys[" + std::to_string(l) + "]";
        lod::Key& key = k.keys.emplace_back();
        key.mesh = Asset<engine::Mesh>(Member(levels[l], "mesh", at), at + ".mesh");
        const Json& mats = Array(levels[l], "materials", at);
        if (mats.size() > BakedInstancing::kMaxSlots) Fail(at, "too many material slots");
        for (size_t t = 0; t < mats.size(); ++t) {
          // An empty string keeps its place as a null slot, because a slot's index becomes its
          // sub-mesh index when drawing.
          const bool empty = mats[t].is_string() && mats[t].get_ref<const std::string&>().empty();
          key.materials.emplace_back(empty ? nullptr : Asset<engine::Material>(mats[t], at + ".materials"));
        }
      }
    }
    size_t matrices = 0;
    out.values.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const std::string where = "values[" + std::to_string(i) + "]";
      const Json& cells = Array(values[i], "list", where);
      if (cells.size() > BakedInstancing::kMaxMatrices) Fail(where, "too many cells");
      lod::Datas& datas = out.values.emplace_back();
      datas.list.reserve(cells.size());
      for (size_t c = 0; c < cells.size(); ++c) {
        const std::string at = where + ".list[" + std::to_string(c) + "]";
        lod::Data& cell = datas.list.emplace_back();
        const Json& box = Member(cells[c], "aabb", at);
        cell.aabb.center = Vec3(Member(box, "center", at + ".aabb"), at + ".aabb.center");
        cell.aabb.extents = Vec3(Member(box, "extents", at + ".aabb"), at + ".aabb.extents");
        const Json& levels = Array(cells[c], "list", at);
        if (levels.size() > BakedInstancing::kMaxLevels) Fail(at, "too many levels");
        for (size_t l = 0; l < levels.size(); ++l) {
          const std::string lv = at + ".list[" + std::to_string(l) + "]";
          const Json& poses = Array(levels[l], "lightProbePosList", lv);
          const Json& mats = Array(levels[l], "worldMatrixList", lv);
          if (poses.size() != mats.size()) Fail(lv, "probe and matrix lists differ in length");
          // Counts over the whole document and is tested before the lists are reserved, so many
          // small lists cannot add up past the limit; exactly 1,000,000 still passes.
          matrices += mats.size();
          if (matrices > BakedInstancing::kMaxMatrices) Fail(lv, "more than 1,000,000 matrices");
          lod::MatrixList& ml = cell.list.emplace_back();
          ml.lightProbePosList.reserve(poses.size());
          ml.worldMatrixList.reserve(mats.size());
          for (const Json& p : poses) ml.lightProbePosList.push_back(Vec3(p, lv + ".lightProbePosList"));
          for (const Json& m : mats) {
            if (!m.is_array() || m.size() != 16) Fail(lv + ".worldMatrixList", "expects 16 numbers");
            engine::Matrix4x4& mx = ml.worldMatrixList.emplace_back();
            // Elements keep their flat order, the same one Write uses, so a written matrix reads
            // back with its elements in place.
            for (int e = 0; e < 16; ++e) mx[e] = Number(m[static_cast<size_t>(e)], lv + ".worldMatrixList");
          }
        }
      }
    }
    return out;
  }

 private:
  std::vector<std::string>& loaded_;
  std::unordered_map<std::string, engine::Object*> cache_;
};

Json Vec3Json(const engine::Vector3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

std::optional<BakedInstancing> BakedInstancing::Read(std::string_view text, std::vector<std::string>& loadedKeys,
                                                     std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "document: larger than 256 MiB";
    return std::nullopt;
  }
  // A matrix inside worldMatrixList opens the 9th nested bracket of a valid bake, so 16 leaves
  // room while deeper text is refused before it is parsed.
  if (Depth(text, 16) > 16) {
    error = "document: nested too deep";
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "document: no JSON";
    return std::nullopt;
  }
  try {
    // Keys loaded before a fault stay in `loadedKeys`, so the caller has to release them on
    // failure as well.
    return Reader(loadedKeys).Read(doc);
  } catch (const BakeFault& fault) {
    error = fault.what;
  }
  return std::nullopt;
}

std::string BakedInstancing::Write() const {
  Json doc = Json::object();
  doc["cullingDis"] = cullingDis;
  Json& jk = doc["keys"] = Json::array();
  for (const lod::Keys& k : keys) {
    Json levels = Json::array();
    for (const lod::Key& key : k.keys) {
      Json mats = Json::array();
      // A null material is written as an empty string, which Read turns back into an empty slot;
      // leaving it out would shift the later sub-meshes.
      for (const auto& m : key.materials) mats.push_back(m.Get() ? m.Get()->name() : std::string());
      levels.push_back({{"mesh", key.mesh.Get() ? key.mesh.Get()->name() : std::string()}, {"materials", mats}});
    }
    jk.push_back({{"keys", levels}});
  }
  Json& jv = doc["values"] = Json::array();
  for (const lod::Datas& d : values) {
    Json cells = Json::array();
    for (const lod::Data& cell : d.list) {
      Json levels = Json::array();
      for (const lod::MatrixList& ml : cell.list) {
        Json poses = Json::array();
        for (const auto& p : ml.lightProbePosList) poses.push_back(Vec3Json(p));
        Json mats = Json::array();
        for (const auto& m : ml.worldMatrixList) {
          Json e = Json::array();
          for (int i = 0; i < 16; ++i) e.push_back(m[i]);
          mats.push_back(std::move(e));
        }
        levels.push_back({{"lightProbePosList", poses}, {"worldMatrixList", mats}});
      }
      cells.push_back({{"aabb", {{"center", Vec3Json(cell.aabb.center)}, {"extents", Vec3Json(cell.aabb.extents)}}},
                       {"list", levels}});
    }
    jv.push_back({{"list", cells}});
  }
  return doc.dump();
}

GpuLODDataSceneObjects::GpuLODDataSceneObjects() = default;
// After OnDestroy both calls find nothing to do: the pump id is zero and the key list is empty by
// then.
GpuLODDataSceneObjects::~GpuLODDataSceneObjects() {
  StopPump();
  ReleaseAssets();
}

void GpuLODDataSceneObjects::SetData(int layer, std::vector<lod::Keys> keys_, std::vector<lod::Datas> values_,
                                     std::vector<float> cullingDis_) {
  gameObject()->SetLayer(layer);
  keys = std::move(keys_);
  values = std::move(values_);
  // Only stores the distances; OnEnable passes them to the drawer, so a component already enabled
  // uses them from its next enable. A `data` key not yet loaded would replace these records at
  // that point.
  _cullingDis = std::move(cullingDis_);
}

void GpuLODDataSceneObjects::SetBakedData(std::string key) {
  data = std::move(key);
}

engine::Routine GpuLODDataSceneObjects::Start() {
  // A scene document sets the key after enabling the component.
  if (data.empty() || data == _loaded) return {};
  // Disabling first drops the running pump; enabling then takes the new records, thresholds and
  // camera and registers a single pump.
  OnDisable();
  OnEnable();
  return {};
}

void GpuLODDataSceneObjects::ReleaseAssets() {
  for (const std::string& key : _assetKeys) engine::AssetCatalogue::ReleaseAsset(key);
  _assetKeys.clear();
}

bool GpuLODDataSceneObjects::LoadDocument() {
  // With no key, or one already loaded, the current records stay; this is how records given by
  // SetData survive enabling.
  if (data.empty() || data == _loaded) return true;
  std::string error;
  std::vector<std::string> loaded;
  std::optional<BakedInstancing> baked;
  auto* text = dynamic_cast<engine::TextAsset*>(engine::AssetCatalogue::LoadAsset(data));
  if (!text) {
    error = runtime::QuotedText(data) + " is no listed text";
  } else {
    const std::vector<uint8_t>& bytes = text->bytes();
    // The view points into the text asset's own bytes, so the asset is released only after the
    // read is done.
    baked = BakedInstancing::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  loaded, error);
    engine::AssetCatalogue::ReleaseAsset(data);
  }
  // The old uses go only after the new ones are taken, so the hold on an asset named by both
  // documents is never interrupted.
  ReleaseAssets();
  _assetKeys = std::move(loaded);
  if (!baked) {
    // A failed read may have loaded some assets, now in `_assetKeys`, so the records are emptied
    // and those uses given back. With `_loaded` empty, the next enable tries the document again.
    keys.clear();
    values.clear();
    ReleaseAssets();
    _loaded.clear();
    MyDebug::LogError(ObjectPathOf(*this) + " : baked instancing refused: " + error);
    return false;
  }
  keys = std::move(baked->keys);
  values = std::move(baked->values);
  _cullingDis = std::move(baked->cullingDis);
  _loaded = data;
  return true;
}

void GpuLODDataSceneObjects::OnEnable() {
  // The layer is taken here, so a later change to the object's layer shows after the next enable.
  _layer = gameObject()->layer();
  const bool ok = LoadDocument();
  _drawer.SetThresholds(_cullingDis);
  _camera = InstancingCamera(_camera.Get());
  if (!ok || !_camera) {
    SetEnabled(false);
    return;
  }
  // Zero means no pump, so a second call does not register another. The callback holds `this`, so
  // StopPump has to run before the object goes.
  if (_pump == 0) _pump = engine::Engine::AddFramePump(engine::FramePhase::Draw, [this] { DrawFrame(); });
}

void GpuLODDataSceneObjects::StopPump() {
  if (_pump != 0) engine::Engine::RemoveFramePump(_pump);
  _pump = 0;
}

void GpuLODDataSceneObjects::OnDisable() { StopPump(); }

void GpuLODDataSceneObjects::OnDestroy() {
  StopPump();
  ReleaseAssets();
}

void GpuLODDataSceneObjects::DrawFrame() {
  // The camera is fetched through its reference each frame; without one, nothing is drawn.
  if (const engine::Camera* camera = _camera.Get()) _drawer.Draw(keys, values, *camera, _layer);
}

}  // namespace VORN
