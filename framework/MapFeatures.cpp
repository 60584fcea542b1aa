/*
 * Turns the text form of map features into records and applies them to the global light-map
 * settings. The setters only parse text and load textures; object paths are resolved later, inside
 * Init, which runs on Awake and after each scene load while the component is enabled. A merge
 * resolves the renderers, calls ApplyLightmaps, rebinds shaders and, in the components that carry
 * lights, then sets their bake states. The has-named flags tell a list given as text, which is
 * resolved afresh each time, from one filled in directly, which is used as it stands.
 */
#include "framework/MapFeatures.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/AssetCatalogue.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/content/DescribedComponent.h"
#include "runtime/Utf8.h"

namespace Arvelin {

namespace {

// A map is baked with a few dozen light maps and a few thousand renderers.
constexpr size_t kMaxRecords = 65536;

// Being noreturn, it lets the parsers below go straight on after a failed check without a return
// of their own.
[[noreturn]] void Malformed(const char* field, std::string_view text, const std::string& why) {
  throw std::invalid_argument(std::string(field) + ": " + why + " in " + runtime::QuotedText(std::string(text)));
}

// Empty parts are kept, so "a,,b" gives three parts and "a," gives two; empty text gives one empty
// part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Records split by ';'; none for empty text.
std::vector<std::string_view> Records(std::string_view text, const char* field) {
  // Split would return one empty record here, which the field count check of the parsers would
  // then reject.
  if (text.empty()) return {};
  std::vector<std::string_view> records = Split(text, ';');
  // Only the first 64 characters are quoted, which keeps the message short for an oversized list.
  if (records.size() > kMaxRecords) Malformed(field, text.substr(0, 64), "more than 65536 records");
  return records;
}

std::vector<std::string_view> Fields(std::string_view record, size_t count, const char* field, char separator = '|') {
  std::vector<std::string_view> fields = Split(record, separator);
  if (fields.size() != count) Malformed(field, record, "not " + std::to_string(count) + " fields");
  return fields;
}

int Int(std::string_view text, const char* field) {
  int value = 0;
  // The number must fill the whole field: "12x" stops at the x and is rejected, as are a leading
  // space, a plus sign and a value beyond the range of int.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) Malformed(field, text, "not an integer");
  return value;
}

float Float(std::string_view text, const char* field) {
  float value = 0;
  // from_chars also accepts "inf" and "nan", hence the extra finiteness test.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    Malformed(field, text, "not a finite number");
  return value;
}

engine::Vector4 Floats4(std::string_view text, const char* field) {
  const std::vector<std::string_view> f = Fields(text, 4, field, ',');
  return {Float(f[0], field), Float(f[1], field), Float(f[2], field), Float(f[3], field)};
}

}  // namespace

// A bad record throws before anything is returned, so a setter that assigns the result keeps its
// previous list.
std::vector<MapFeatureBase::NamedRenderer> MapFeatureBase::ParseRenderers(std::string_view text, const char* field) {
  std::vector<NamedRenderer> out;
  for (std::string_view record : Records(text, field)) {
    const std::vector<std::string_view> f = Fields(record, 3, field);
    out.push_back({std::string(f[0]), Int(f[1], field), Floats4(f[2], field)});
  }
  return out;
}

std::vector<MapFeatureBase::NamedLight> MapFeatureBase::ParseLights(std::string_view text, const char* field) {
  std::vector<NamedLight> out;
  for (std::string_view record : Records(text, field)) {
    const std::vector<std::string_view> f = Fields(record, 3, field);
    out.push_back({std::string(f[0]), Int(f[1], field), Int(f[2], field)});
  }
  return out;
}

engine::Texture* MapFeatureBase::LoadTexture(std::string_view key, const char* field) {
  if (key.empty()) return nullptr;
  engine::Object* asset = engine::AssetCatalogue::LoadAsset(key);
  auto* texture = dynamic_cast<engine::Texture*>(asset);
  if (!texture) {
    // An asset of another type was still loaded by this call, so its use is given back before the
    // throw.
    if (asset) engine::AssetCatalogue::ReleaseAsset(key);
    Malformed(field, key, "no texture");
  }
  return texture;
}

std::vector<engine::Ref<engine::Texture>> MapFeatureBase::LoadTextures(std::string_view keys, const char* field) {
  std::vector<engine::Ref<engine::Texture>> out;
  // An empty key between separators still adds an empty entry. "A;;C" gives three entries, so C
  // stays at index 2 and lines up with the colour list.
  for (std::string_view key : Records(keys, field)) out.emplace_back(LoadTexture(key, field));
  return out;
}

engine::Renderer* MapFeatureBase::FindRenderer(const std::string& path) const {
  engine::Transform* t = path.empty() ? transform() : transform()->Find(path);
  return t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

engine::Light* MapFeatureBase::FindLight(const std::string& path) const {
  engine::Transform* t = path.empty() ? transform() : transform()->Find(path);
  return t ? t->gameObject()->GetComponent<engine::Light>() : nullptr;
}

// The result has one entry per named record, with a null state where nothing was found, which
// ApplyLightmaps skips. The found list holds only the renderers that exist and serves
// RebindShaders. The states are pointers into live renderers, so they are resolved again at each
// merge.
std::vector<RendererInfo> MapFeatureBase::ResolveRenderers(const std::vector<NamedRenderer>& named,
                                                           std::vector<engine::Renderer*>& found) const {
  std::vector<RendererInfo> out;
  found.clear();
  for (const NamedRenderer& n : named) {
    engine::Renderer* r = FindRenderer(n.path);
    if (r) found.push_back(r);
    out.push_back({r ? &r->lightmapState() : nullptr, n.lightmapIndex, n.scaleOffset});
  }
  return out;
}

std::vector<LightInfo> MapFeatureBase::ResolveLights(const std::vector<NamedLight>& named) const {
  std::vector<LightInfo> out;
  for (const NamedLight& n : named) {
    engine::Light* light = FindLight(n.path);
    out.push_back({light ? &light->bakingOutput() : nullptr, n.bakeType, n.mixedMode});
  }
  return out;
}

// The shader is replaced on the shared material itself, so other users of that material see the
// change too. A material whose shader name is not found keeps the shader it has.
void MapFeatureBase::RebindShaders(const std::vector<engine::Renderer*>& renderers) {
  for (engine::Renderer* r : renderers)
    for (const auto& material : r->sharedMaterials())
      if (engine::Material* m = material.Get())
        if (engine::Shader* shader = m->shader())
          if (engine::Shader* found = engine::Shader::Find(shader->name())) m->SetShader(found);
}

void MapFeatureBase::OnEnable() {
  // 0 means no listener is held; this check keeps a second enable from registering another one and
  // running Init twice per scene load.
  if (listener_ != 0) return;
  // The callback captures a Ref and not a bare pointer, so a call that arrives after this
  // component is destroyed does nothing.
  engine::Ref<MapFeatureBase> self(this);
  listener_ = engine::SceneManager::AddSceneLoaded([self](engine::Scene scene, engine::LoadSceneMode mode) {
    if (self) self->OnSceneLoaded(scene, mode);
  });
}

void MapFeatureBase::OnDisable() {
  if (listener_ == 0) return;
  engine::SceneManager::RemoveListener(listener_);
  listener_ = 0;
}

// Repeating the removal is harmless, because OnDisable clears the handle after the first one.
void MapFeatureBase::OnDestroy() { OnDisable(); }

bool MapRuntimeFeature::ApplyRuntimeLightmaps() {
  std::vector<engine::Renderer*> named;
  if (_hasNamedRenderers) _rendererInfos = ResolveRenderers(_namedRenderers, named);
  // The side lists are matched to the colour list by position, so each is used in full or not at
  // all. With two light maps and one direction texture, both entries get a null direction and the
  // mode becomes non-directional.
  const bool dirsComplete = _lightmapDirs.size() == _lightmaps.size();
  const bool masksComplete = _shadowMasks.size() == _lightmaps.size();
  std::vector<LightmapData> maps;
  maps.reserve(_lightmaps.size());
  for (size_t i = 0; i < _lightmaps.size(); ++i) {
    maps.push_back(LightmapData{_lightmaps[i].Get(), dirsComplete ? _lightmapDirs[i].Get() : nullptr,
                                masksComplete ? _shadowMasks[i].Get() : nullptr});
  }
  if (!ApplyLightmaps(LightmapSettings::Global(), maps, _rendererInfos, dirsComplete)) return false;
  // Covers only renderers named in text; for infos filled in directly the list is empty and no
  // material changes.
  RebindShaders(named);
  return true;
}

void NEW_MapBaseFeature::SetRendererInfos(std::string records) {
  _namedRenderers = ParseRenderers(records, "rendererInfos");
  _hasNamedRenderers = true;
}

void NEW_MapBaseFeature::SetLightmapInfos(std::string records) {
  // Filled aside and moved in at the end, so a record that throws midway leaves the previous light
  // maps in place.
  std::vector<LightmapInfo> infos;
  for (std::string_view record : Records(records, "lightmapInfos")) {
    const std::vector<std::string_view> f = Fields(record, 3, "lightmapInfos", ',');
    // Colour is what the merge compares, so it is required; "LM_1,," is valid and gives a null
    // direction and shadow mask.
    if (f[0].empty()) Malformed("lightmapInfos", record, "no colour texture");
    infos.push_back({LoadTexture(f[0], "lightmapInfos"), LoadTexture(f[1], "lightmapInfos"),
                     LoadTexture(f[2], "lightmapInfos")});
  }
  _lightmapInfos = std::move(infos);
}

void NEW_MapBaseFeature::SetLightInfos(std::string records) {
  _namedLights = ParseLights(records, "lightInfos");
  _hasNamedLights = true;
}

// Converts the nested record types to the shared ones of the merge, runs it, and sets light states
// only if it applied something. An empty renderer list therefore leaves the lights untouched as
// well.
void NEW_MapBaseFeature::ApplyMapFeature() {
  std::vector<engine::Renderer*> named;
  if (_hasNamedRenderers) {
    std::vector<Arvelin::RendererInfo> resolved = ResolveRenderers(_namedRenderers, named);
    _rendererInfos.clear();
    for (const auto& r : resolved) _rendererInfos.push_back({r.Renderer, r.LightmapIndex, r.LightmapOffsetScale});
  }
  if (_hasNamedLights) {
    _lightInfos.clear();
    for (const auto& l : ResolveLights(_namedLights))
      _lightInfos.push_back({l.Light, static_cast<::Arvelin::LightmapBakeType>(l.LightmapBaketype),
                             static_cast<::Arvelin::MixedLightingMode>(l.MixedLightingMode)});
  }
  std::vector<LightmapData> maps;
  maps.reserve(_lightmapInfos.size());
  for (const LightmapInfo& info : _lightmapInfos) maps.push_back({info.LightmapColor, info.LightmapDir, info.ShadowMask});
  // Records without a renderer are skipped by the merge.
  std::vector<Arvelin::RendererInfo> renderers;
  renderers.reserve(_rendererInfos.size());
  for (const RendererInfo& info : _rendererInfos) {
    renderers.push_back({info.Renderer, info.LightmapIndex, info.LightmapScaleOffset});
  }
  // Direction textures sit in the same record as their colour here, so there is no list length to
  // compare, and the mode depends only on whether each merged entry has one.
  if (!ApplyLightmaps(LightmapSettings::Global(), maps, renderers, true)) return;
  RebindShaders(named);
  std::vector<Arvelin::LightInfo> lights;
  for (const LightInfo& info : _lightInfos) {
    // A light recorded as "SUN|4|0" is real-time and keeps its current state, while "SUN|1|2" is
    // passed on as mixed with the shadow-mask mode.
    if (info.LightmapBakeType == ::Arvelin::LightmapBakeType::Realtime) continue;
    lights.push_back({info.Light, static_cast<int>(info.LightmapBakeType), static_cast<int>(info.MixedLightingMode)});
  }
  ApplyLightInfos(lights);
}

// Boost.Describe knows only what is listed, so a new content setter has to be added to its class's
// entry here. Derived types name their base to take over its setters.
BOOST_DESCRIBE_STRUCT(MapRuntimeFeature, (),
                      (SetRendererInfos, SetLightmaps, SetLightmapDirs, SetShadowMasks, SetReflectionProbeCubemaps))
BOOST_DESCRIBE_STRUCT(CustomMapData, (MapRuntimeFeature), (SetLightInfos))
BOOST_DESCRIBE_STRUCT(MapBakeFeature, (), (SetLightInfos, SetReflectionProbeCubemaps))
BOOST_DESCRIBE_STRUCT(NEW_MapBaseFeature, (), (SetRendererInfos, SetLightmapInfos, SetLightInfos))
BOOST_DESCRIBE_STRUCT(NEW_MapBakeFeature, (NEW_MapBaseFeature), ())
BOOST_DESCRIBE_STRUCT(NEW_MapRuntimeFeature, (NEW_MapBaseFeature), ())

namespace {

// The lookup by type name makes repeated calls of RegisterMapFeatureComponents register nothing
// twice.
template <class T>
void RegisterOnce() {
  if (!engine::ComponentRegistry::Find(T::StaticType().name)) engine::ComponentRegistry::Register<T>();
}

}  // namespace

void RegisterMapFeatureComponents() {
  RegisterOnce<CustomMapData>();
  RegisterOnce<MapRuntimeFeature>();
  RegisterOnce<MapBakeFeature>();
  RegisterOnce<NEW_MapBakeFeature>();
  RegisterOnce<NEW_MapRuntimeFeature>();
}

}  // namespace Arvelin
