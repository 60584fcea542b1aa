/*
 * Holds shaders in a process-wide registry by name and stores material values as Vector4 entries
 * keyed by integer property ids. A material read tries its own value, then the shader's default,
 * then a default Vector4. A MaterialPropertyBlock has no shader to fall back on and returns fixed
 * defaults for unset ids.
 */
#include "engine/Material.h"

#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/Graphics.h"

namespace engine {

namespace {

struct ShaderRegistry {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
  std::map<std::string, int, std::less<>> ids;
};

ShaderRegistry& Shaders() {
  static ShaderRegistry* r = [] {
    auto* reg = new ShaderRegistry();
    Engine::AddResetHook([reg] { reg->shaders.clear(); });
    return reg;
  }();
  return *r;
}

Color ToColor(const Vector4& v) { return Color(v.x, v.y, v.z, v.w); }

}  // namespace

Shader::Shader(std::string name, std::vector<Property> properties, int renderQueue)
    : Object(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {
  // Ids are resolved once here, so HasProperty compares integers instead of names.
  for (const Property& p : properties_) ids_.push_back(PropertyToID(p.name));
}

Shader* Shader::Find(std::string_view name) {
  auto& shaders = Shaders().shaders;
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Register(std::string name, std::vector<Property> properties, int renderQueue) {
  auto shader = std::make_unique<Shader>(name, std::move(properties), renderQueue);
  Shader* s = shader.get();
  // Registering a name again destroys the shader stored under it, so raw pointers obtained earlier
  // for that name must no longer be used.
  Shaders().shaders[std::move(name)] = std::move(shader);
  return s;
}

int Shader::PropertyToID(std::string_view name) {
  // Ids stay for the process: code keeps them in constants.
  auto& ids = Shaders().ids;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // The first name gets 1, the second 2; no property has id 0. Entries are not erased, so the size
  // never hands out an id twice.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

bool Shader::HasProperty(int id) const {
  for (int i : ids_) {
    if (i == id) return true;
  }
  return false;
}

void PropertyValues::Set(int id, const Vector4& v) {
  // Overwriting in place keeps one entry per id, which lets Find stop at its first match.
  for (auto& [k, value] : values_) {
    if (k == id) {
      value = v;
      return;
    }
  }
  values_.emplace_back(id, v);
}

const Vector4* PropertyValues::Find(int id) const {
  for (const auto& [k, value] : values_) {
    // The pointer leads into values_, so use it before the values are changed or cleared.
    if (k == id) return &value;
  }
  return nullptr;
}

Material::Material(Shader* shader, std::string name) : Object(std::move(name)), shader_(shader) {}

// Takes over the source's values and queue override but not its write counters. Later changes to
// either material's values leave the other alone.
Material::Material(const Material& source, std::string name)
    : Object(std::move(name)),
      shader_(source.shader_),
      values_(source.values_),
      renderQueue_(source.renderQueue_),
      enableInstancing_(source.enableInstancing_) {}

bool Material::HasProperty(int id) const {
  const Shader* s = shader_.Get();
  return s && s->HasProperty(id);
}

Vector4 Material::Value(int id) const {
  if (const Vector4* v = values_.Find(id)) return *v;
  if (const Shader* s = shader_.Get()) {
    for (const Shader::Property& p : s->properties()) {
      if (Shader::PropertyToID(p.name) == id) return p.defaultValue;
    }
  }
  return Vector4();
}

void Material::SetFloat(int id, float value) {
  // A float occupies x alone: 0.5 stored here reads back through GetColor as (0.5, 0, 0, 0).
  values_.Set(id, Vector4(value, 0, 0, 0));
  // Counts calls, not changes: writing the same value again still adds one.
  ++floatWrites_;
}
float Material::GetFloat(int id) const { return Value(id).x; }
void Material::SetColor(int id, const Color& c) {
  values_.Set(id, Vector4(c.r, c.g, c.b, c.a));
  ++colorWrites_;
}
Color Material::GetColor(int id) const { return ToColor(Value(id)); }

int Material::renderQueue() const {
  // A negative queue means no override, so the shader decides, or 2000 applies without one.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* s = shader_.Get();
  return s ? s->renderQueue() : 2000;
}

MaterialPropertyBlock::MaterialPropertyBlock() = default;
MaterialPropertyBlock::~MaterialPropertyBlock() = default;
MaterialPropertyBlock::MaterialPropertyBlock(const MaterialPropertyBlock&) = default;
MaterialPropertyBlock& MaterialPropertyBlock::operator=(const MaterialPropertyBlock&) = default;

float MaterialPropertyBlock::GetFloat(int id) const {
  const Vector4* v = values_.Find(id);
  return v ? v->x : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
  const Vector4* v = values_.Find(id);
  return v ? ToColor(*v) : Color();
}

void MaterialPropertyBlock::Clear() {
  values_.Clear();
  sh_.clear();
  occlusion_.clear();
}

void MaterialPropertyBlock::CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> sh) {
  sh_.assign(sh.begin(), sh.end());
}

void MaterialPropertyBlock::CopyProbeOcclusionArrayFrom(std::span<const Vector4> occlusion) {
  occlusion_.assign(occlusion.begin(), occlusion.end());
}

// The span views sh_ itself, so it holds only until the next coefficient copy or Clear.
std::span<const SphericalHarmonicsL2> MaterialPropertyBlock::shCoefficients() const { return sh_; }

}  // namespace engine
