#pragma once
// Skill-area warnings: a coloured shape laid on the ground at a skill's
// target point that fills over the time left until the hit and then goes
// back to its pool. SkillIndicator is the common base (colouring, placement,
// fill, reset); one class per shape turns a skill level record's geometry
// into the placement of its surfaces. All geometry is in float; Euler angles
// are the engine's (degrees, z first, then x, then y).
#include <array>
#include <cstdint>
#include <span>

#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/Control.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"

namespace engine {
class Renderer;
}

namespace VORN {

namespace tbl {
struct cSkillLevelTable_Record;
}
class IndicatorFactory;

// Common base of the skill indicators and the target line.
class IndicatorControl : public Arvelin::Control {
  VORN_ENGINE_TYPE(IndicatorControl, Arvelin::Control)

 protected:
  IndicatorControl() = default;
};

// How the world and the HUD use an indicator.
class ISkillIndicator {
 public:
  virtual ~ISkillIndicator() = default;
  virtual void SetColor(const engine::Color& maincolor_, const engine::Color& subColor_) = 0;
  virtual void SetActive(bool value_) = 0;
  virtual engine::GameObject* GetSceneObject() = 0;
  virtual engine::Transform* GetTrans() = 0;
  virtual eNetSkillTargetPatternType GetPatternType() const = 0;
  virtual void Initialize(std::span<engine::Material* const> mat_) = 0;
  virtual void SetMaterial(std::span<engine::Material* const> mat_) = 0;
  virtual void SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_, const engine::Quaternion& rotation_,
                            float length_, float width_, float posDistance_, float posAngle_) = 0;
  virtual void ShowIndicator(int32_t bindingIndex_, engine::Transform* user_, const engine::Vector3& targetPos_,
                             const tbl::cSkillLevelTable_Record& skillLevelTableRecord_, float time_) = 0;
};

// One surface of a multi-part shape.
struct sIndicatorPart {
  engine::Ref<engine::Transform> _main;
  engine::Ref<engine::Renderer> _mainRenderer;
};

class SkillIndicator : public IndicatorControl, public ISkillIndicator {
  VORN_ENGINE_TYPE(SkillIndicator, IndicatorControl)

 public:
  static constexpr const char* MAIN_COLOR = "_MainColor";
  static constexpr const char* SUB_COLOR = "_SubColor";
  static constexpr const char* CHANGE_VALUE = "_ChangeValue";
  static constexpr const char* BASE_CHANGE_VALUE = "_BaseChangeValue";
  static constexpr const char* ANGLE = "_Angle";

  // (r, g, b) x 2^intensity; alpha as it is.
  static engine::Color CalcHdrColor(const engine::Color& color_, float intensity_);
  // Angle in degrees into [0, 360).
  static float NormalizeAngle(float degrees);

  void SetActive(bool value_) override;
  void SetColor(const engine::Color& maincolor_, const engine::Color& subColor_) override;
  engine::GameObject* GetSceneObject() override { return CachedGameObject(); }
  engine::Transform* GetTrans() override { return CachedTransform(); }
  void SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_, const engine::Quaternion& rotation_,
                    float length_, float width_, float posDistance_, float posAngle_) override;
  virtual void PlayIndicator(float time_);
  // Reset, then back to the factory it came from.
  virtual void Return();

  int32_t bindingIndex() const { return _bindingIndex; }
  void SetBindingIndex(int32_t index) { _bindingIndex = index; }
  // Changes with every rent and every return: a holder compares it to tell
  // its indicator from a later use of the same object.
  uint32_t rentGeneration() const { return _rentGeneration; }
  const engine::MaterialPropertyBlock& propertyBlock() const { return _matPropertyBlock; }
  const engine::Vector3& recycleVector3() const { return _recycleVector3; }
  float mainColorIntensity() const { return _mainColorIntensity; }
  float subColorIntensity() const { return _subColorIntensity; }
  void SetColorIntensities(float mainIntensity, float subIntensity) {
    _mainColorIntensity = mainIntensity;
    _subColorIntensity = subIntensity;
  }
  engine::Renderer* renderer() const { return _renderer.Get(); }

  // Ends the fill without completing it and hands the indicator back (the
  // remove and clear events).
  void Abort();

 protected:
  friend class IndicatorFactory;
  SkillIndicator() = default;
  void OnDestroy() override;

  // Writes the block to every surface the shape colours and fills.
  virtual void ApplyBlock();
  // The fill value on the surfaces that fill, then the block applied there.
  virtual void ApplyChangeValue(float value);
  // The same for a shape of like surfaces.
  void ApplyBlockTo(std::span<const sIndicatorPart> parts);
  void ApplyChangeValueTo(std::span<const sIndicatorPart> parts, float value);
  // The caster's Euler angles, each in [0, 360).
  static engine::Vector3 NormalizedEuler(const engine::Quaternion& rotation);
  // The base orientation (-90, ey + posAngle, ez + 180).
  static engine::Quaternion BaseRotation(const engine::Quaternion& rotation, float posAngle);
  void ResetForPool();

  float _mainColorIntensity = 1.0f;
  float _subColorIntensity = -1.0f;
  int32_t _bindingIndex = 0;
  engine::Ref<engine::Renderer> _renderer;
  engine::Vector3 _recycleVector3{0.0f, 0.0f, 5.0f};
  engine::MaterialPropertyBlock _matPropertyBlock;

 private:
  engine::Routine ReturnNextFrame();

  engine::Ref<IndicatorFactory> _owner;
  uint32_t _rentGeneration = 0;
  rx::Disposable _fill;
};

// An indicator held by someone who did not rent it last: none once it has
// gone back to its pool or serves another cast.
struct SkillIndicatorHandle {
  engine::Ref<SkillIndicator> indicator;
  uint32_t generation = 0;

  static SkillIndicatorHandle Of(SkillIndicator* i) {
    return {engine::Ref<SkillIndicator>(i), i ? i->rentGeneration() : 0};
  }
  SkillIndicator* Get() const {
    SkillIndicator* i = indicator.Get();
    return i && i->rentGeneration() == generation ? i : nullptr;
  }
};

// What every shape declares for itself: its template, its pattern, the set-up
// and colouring of its surfaces and their placement from a skill level's
// geometry. A shape that places itself otherwise than the base adds
// VORN_SKILL_INDICATOR_PLACES.
#define VORN_SKILL_INDICATOR_SHAPE(Class, Pattern)                                                             \
  VORN_ENGINE_TYPE(Class, SkillIndicator)                                                                     \
                                                                                                               \
 public:                                                                                                       \
  static void BuildTemplate(engine::GameObject& root);                                                        \
  eNetSkillTargetPatternType GetPatternType() const override { return eNetSkillTargetPatternType::Pattern; }  \
  void Initialize(std::span<engine::Material* const> mat_) override;                                          \
  void SetMaterial(std::span<engine::Material* const> mat_) override;                                         \
  void ShowIndicator(int32_t bindingIndex_, engine::Transform* user_, const engine::Vector3& targetPos_,      \
                     const tbl::cSkillLevelTable_Record& skillLevelTableRecord_, float time_) override;

// A shape of N like surfaces, coloured and filled as one.
template <size_t N>
class SkillIndicatorParts : public SkillIndicator {
 public:
  std::span<const sIndicatorPart> parts() const { return _parts; }

 protected:
  void ApplyBlock() override { ApplyBlockTo(_parts); }
  void ApplyChangeValue(float value) override { ApplyChangeValueTo(_parts, value); }

  std::array<sIndicatorPart, N> _parts;
};

#define VORN_SKILL_INDICATOR_PLACES                                                                            \
  void SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_, const engine::Quaternion& rotation_, \
                    float length_, float width_, float posDistance_, float posAngle_) override;

class SkillIndicator_Circle final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Circle, CIRCLE)
  VORN_SKILL_INDICATOR_PLACES
};

class SkillIndicator_Circle_4 final : public SkillIndicatorParts<4> {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Circle_4, CIRCLE_4)
  VORN_SKILL_INDICATOR_PLACES
};

class SkillIndicator_Dounut final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Dounut, DOUNUT)
  VORN_SKILL_INDICATOR_PLACES
  engine::Renderer* internalRenderer() const { return _internal.Get(); }

 protected:
  void ApplyBlock() override;

 private:
  engine::Ref<engine::Renderer> _internal;
};

class SkillIndicator_Fanwise final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Fanwise, FANWISE)
  VORN_SKILL_INDICATOR_PLACES
  void DisableLine();
  void EnableLine(float length_, float angle_, const engine::Vector3& euler_);
  engine::Transform* line(int index) const { return _lines[static_cast<size_t>(index)].Get(); }

 protected:
  void ApplyBlock() override;

 private:
  std::array<engine::Ref<engine::Transform>, 2> _lines;
  std::array<engine::Ref<engine::Renderer>, 2> _lineRenderers;
};

// Four fans at right angles; no pattern maps to it.
class SkillIndicator_Fanwise_4 final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Fanwise_4, FANWISE)
  VORN_SKILL_INDICATOR_PLACES
  struct sFanwiseIndicatorData {
    engine::Ref<engine::Transform> _main;
    engine::Ref<engine::Renderer> _mainRenderer;
    std::array<engine::Ref<engine::Transform>, 2> _lines;
    std::array<engine::Ref<engine::Renderer>, 2> _lineRenderers;
  };
  void DisableLine();
  void EnableLine(float length_, float angle_, const engine::Quaternion& rotation_);
  std::span<const sFanwiseIndicatorData> parts() const { return _fanwiseIndicators; }

 protected:
  void ApplyBlock() override;
  void ApplyChangeValue(float value) override;

 private:
  std::array<sFanwiseIndicatorData, 4> _fanwiseIndicators;
};

class SkillIndicator_Rect final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Rect, RECT)
};

class SkillIndicator_Rect_Center final : public SkillIndicator {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Rect_Center, RECT_CENTER)
};

class SkillIndicator_Rect_BothSide final : public SkillIndicatorParts<2> {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Rect_BothSide, RECT_BOTHSIDE)
  VORN_SKILL_INDICATOR_PLACES
};

class SkillIndicator_Rect_Cross final : public SkillIndicatorParts<4> {
  VORN_SKILL_INDICATOR_SHAPE(SkillIndicator_Rect_Cross, RECT_CROSS)
};

}  // namespace VORN
