#pragma once
// Shaders, materials and per-renderer property blocks, headless: nothing is
// drawn, but every value code sets is kept and every write counted, so that
// fades, glows and colour changes can be read back.
//
// A shader is found by name among those registered (scene and effect
// content registers the ones it uses); it declares the properties that
// materials made from it have, with their defaults.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

struct SphericalHarmonicsL2;

enum class ShaderPropertyType { Float, Color, Vector };

class Shader final : public Object {
  VORN_ENGINE_TYPE(Shader, Object)

 public:
  struct Property {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;  // a float in x; a colour as r, g, b, a
  };

  Shader(std::string name, std::vector<Property> properties, int renderQueue = 2000);

  // The registered shader of that name, or none.
  static Shader* Find(std::string_view name);
  // Registers (or replaces) the shader of that name; it lives until Reset.
  static Shader* Register(std::string name, std::vector<Property> properties, int renderQueue = 2000);
  // A stable id per property name.
  static int PropertyToID(std::string_view name);

  const std::vector<Property>& properties() const { return properties_; }
  bool HasProperty(int id) const;
  int renderQueue() const { return renderQueue_; }

 private:
  std::vector<Property> properties_;
  std::vector<int> ids_;
  int renderQueue_;
};

// Named values by property id, in the order first set.
class PropertyValues {
 public:
  void Set(int id, const Vector4& v);
  const Vector4* Find(int id) const;
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }

 private:
  std::vector<std::pair<int, Vector4>> values_;
};

class Material final : public Object {
  VORN_ENGINE_TYPE(Material, Object)

 public:
  // Without a shader: no properties.
  explicit Material(Shader* shader, std::string name = {});
  // A copy with its own values (a renderer's own material).
  Material(const Material& source, std::string name);

  Shader* shader() const { return shader_.Get(); }
  // Another shader; the values set stay (scenery fades swap shaders).
  void SetShader(Shader* shader) { shader_ = shader; }
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  bool HasProperty(int id) const;

  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value);
  // The value set, else the shader's default, else 0.
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, const Color& value);
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;

  // The shader's queue unless set (-1 puts the shader's back).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  bool enableInstancing() const { return enableInstancing_; }
  void SetEnableInstancing(bool on) { enableInstancing_ = on; }

  int floatWrites() const { return floatWrites_; }
  int colorWrites() const { return colorWrites_; }

 private:
  Vector4 Value(int id) const;

  Ref<Shader> shader_;
  PropertyValues values_;
  int renderQueue_ = -1;
  bool enableInstancing_ = false;
  int floatWrites_ = 0;
  int colorWrites_ = 0;
};

// Values a renderer draws with over its materials'. Renderers copy a block
// in and out; the per-instance light-probe data of instanced draws ride in
// one too.
class MaterialPropertyBlock {
 public:
  MaterialPropertyBlock();
  ~MaterialPropertyBlock();
  MaterialPropertyBlock(const MaterialPropertyBlock&);
  MaterialPropertyBlock& operator=(const MaterialPropertyBlock&);

  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value) { values_.Set(id, Vector4(value, 0, 0, 0)); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, const Color& c) { values_.Set(id, Vector4(c.r, c.g, c.b, c.a)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  bool HasProperty(std::string_view name) const { return values_.Find(Shader::PropertyToID(name)) != nullptr; }
  bool isEmpty() const { return values_.empty() && sh_.empty() && occlusion_.empty(); }
  void Clear();

  // Per-instance light-probe values (copied; the block's storage is reused).
  void CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> sh);
  void CopyProbeOcclusionArrayFrom(std::span<const Vector4> occlusion);
  std::span<const SphericalHarmonicsL2> shCoefficients() const;
  std::span<const Vector4> probeOcclusion() const { return occlusion_; }

 private:
  PropertyValues values_;
  std::vector<SphericalHarmonicsL2> sh_;
  std::vector<Vector4> occlusion_;
};

}  // namespace engine
