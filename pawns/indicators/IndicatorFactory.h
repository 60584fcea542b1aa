#pragma once
// The zone world's pool of skill-area warnings (one stack per template) and
// target lines (one stack). Renting colours and activates a warning; its
// shape then places and fills it and it comes back by itself. The factory
// records itself in each object it hands out, so a return finds its pool
// without a current world. It also listens once for the remove and clear
// events and walks the warnings and lines it has out, in rent order.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "pawns/core/PawnTypes.h"
#include "rx/Disposable.h"
#include "shell/BaseFactory.h"
#include "tables/gen/Enums.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace VORN {

class ISkillIndicator;
class SkillIndicator;
class TargetIndicator;

class IndicatorFactory final : public BaseFactory {
  VORN_ENGINE_TYPE(IndicatorFactory, BaseFactory)

 public:
  static constexpr const char* SKILL_INDICATOR_FANWISE = "SKILL_INDICATOR_FANWISE";
  static constexpr const char* SKILL_INDICATOR_FANWISE_4 = "SKILL_INDICATOR_FANWISE_4";
  static constexpr const char* SKILL_INDICATOR_RECT = "SKILL_INDICATOR_RECT";
  static constexpr const char* SKILL_INDICATOR_RECT_CROSS = "SKILL_INDICATOR_RECT_CROSS";
  static constexpr const char* SKILL_INDICATOR_RECT_CENTER = "SKILL_INDICATOR_RECT_CENTER";
  static constexpr const char* SKILL_INDICATOR_RECT_BOTHSIDE = "SKILL_INDICATOR_RECT_BOTHSIDE";
  static constexpr const char* SKILL_INDICATOR_DOUNUT = "SKILL_INDICATOR_DOUNUT";
  static constexpr const char* SKILL_INDICATOR_CIRCLE = "SKILL_INDICATOR_CIRCLE";
  static constexpr const char* SKILL_INDICATOR_CIRCLE_4 = "SKILL_INDICATOR_CIRCLE_4";
  static constexpr const char* TARGET_INDICATOR = "TARGET_INDICATOR";
  static constexpr const char* MAT_SKILL_INDICATOR_CIRCLE_ASSET_KEY = "MAT_SKILL_INDICATOR_CIRCLE";
  static constexpr const char* MAT_SKILL_INDICATOR_RECT_ASSET_KEY = "MAT_SKILL_INDICATOR_RECT";
  static constexpr const char* MAT_SKILL_INDICATOR_RECT_CENTER_ASSET_KEY = "MAT_SKILL_INDICATOR_RECT_CENTER";
  static constexpr const char* MAT_SKILL_INDICATOR_LINE_ASSET_KEY = "MAT_SKILL_INDICATOR_LINE";
  static constexpr const char* MAT_TARGET_INDICATOR_RED = "MAT_TARGET_INDICATOR_RED";
  static constexpr const char* MAT_TARGET_INDICATOR_BLUE = "MAT_TARGET_INDICATOR_BLUE";

  using IndicatorCallback = std::function<void(ISkillIndicator*)>;

  IndicatorFactory();
  ~IndicatorFactory() override;

  // Ends in the frame it starts on a pool hit; creates the template
  // otherwise. NONE and the patterns without a template show nothing and
  // call nothing.
  engine::Routine RentSkillIndicator(eNetSkillTargetPatternType skillTargetPatternType_, eTeamTags useTeam_,
                                     bool isNormalAttack_, IndicatorCallback callback_);
  void ReturnSkillIndicator(ISkillIndicator* indicator_);
  engine::Routine ShowTargetIndicator(eTeamTags finderTeam_, engine::Transform* finder_, engine::Transform* target_);
  void ReturnTargetIndicator(TargetIndicator* indicator_);
  engine::Routine CreateSkillIndicator(eNetSkillTargetPatternType skillTargetPatternType_, IndicatorCallback callback_);
  static void SetIndicatorColor(eTeamTags useTeam_, bool isNormalAttack_, ISkillIndicator* indicator_);

  // The template and pool key of a pattern; nullptr when none is shown.
  static const char* TemplateKey(eNetSkillTargetPatternType pattern);

  // What is out (rented, not yet back) and what waits, for tests and the HUD.
  size_t LiveSkillIndicatorCount() const;
  size_t LiveTargetIndicatorCount() const;
  size_t PooledSkillIndicatorCount(const std::string& key) const;
  size_t PooledTargetIndicatorCount() const { return _targetIndicatorStack.size(); }
  engine::Material* matCircle() const { return _matCircle.Get(); }
  engine::Material* matLineRed() const { return _matLineRed.Get(); }
  engine::Material* matLineBlue() const { return _matLineBlue.Get(); }

 protected:
  std::string FactoryName() const override { return "WORLD_INDICATOR_FACTORY"; }
  void Initialized() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadMaterials();
  // The materials the pattern's shape gets, in order (slots may be empty).
  std::span<engine::Material* const> MaterialsFor(eNetSkillTargetPatternType pattern);
  void HandOut(SkillIndicator* indicator, eTeamTags useTeam, bool isNormalAttack, const IndicatorCallback& callback);
  void OnRemoveIndicator(int32_t pawnId);
  void OnClearIndicator();

  engine::Ref<engine::Material> _matCircle, _matRect, _matLine, _matRectCenter, _matLineRed, _matLineBlue;
  FactoryPool<std::string, SkillIndicator> _skillIndicatorStackDic;
  std::vector<engine::Ref<TargetIndicator>> _targetIndicatorStack;
  std::vector<engine::Ref<SkillIndicator>> _liveSkillIndicators;
  std::vector<engine::Ref<TargetIndicator>> _liveTargetIndicators;
  std::vector<engine::Ref<SkillIndicator>> _scratchSkill;
  std::vector<engine::Ref<TargetIndicator>> _scratchLines;
  std::array<engine::Material*, 2> _materialSlots{};
  std::vector<rx::Disposable> _subscriptions;
};

}  // namespace VORN
