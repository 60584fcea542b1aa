#pragma once
// The floating numbers over pawns: damage, heal and the name of a landed
// buff. Each picks its clip by the kind of number, plays it, rises one step
// when a newer number of its pawn appears, and goes back when the clip ends.
#include <cstdint>
#include <string_view>

#include "engine/Animation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Templates.h"
#include "pawns/core/PawnTypes.h"
#include "shell/events/EventRecords.h"
#include "ui/hud/floating/UIEntry_FloatingInfo.h"

namespace engine {
class CanvasGroup;
}

namespace VORN {

// A buff text waiting for its pawn's buff entry (copied by value).
struct sFloatingBuffEventData {
  int32_t _pawnId = 0;
  engine::Ref<engine::Transform> _target;
  int64_t _targetTableIndex = 0;
  cBuffAddEvent _data;
};

// The rise shared by damage and heal numbers: 30 units a step over 0.2 s,
// scaled to 0.7 from the first step on.
class UIEntry_FloatingRisingInfo : public UIEntry_FloatingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingRisingInfo, UIEntry_FloatingInfo)

 public:
  static constexpr float ADD_HEIGHT_VALUE = 30.0f;
  static constexpr float RISE_SECONDS = 0.2f;
  static inline const engine::Vector3 _nextScaleValue{0.7f, 0.7f, 0.7f};

  void Init(engine::AnyArgs args_) override;
  void SetRising();
  float nextHeight() const { return _nextHeight; }

  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::Text> _txtDamage;

 protected:
  void OnDisable() override;
  void StepFrame(float now) override;
  // The number's text, white, at rest, and its clip played with the end timer.
  void ShowNumber(int64_t value, bool withText, std::string_view clip);

  float _nextHeight = 0.0f;
  float _curHeight = 0.0f;
  float _risingHeight = 0.0f;
  float _risingHeightRate = 0.0f;
  float _riseStartedAt = kNoEnd;
  engine::Vector3 _HeightPos;
};

class UIEntry_FloatingDamageInfo : public UIEntry_FloatingRisingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingDamageInfo, UIEntry_FloatingRisingInfo)

 public:
  void Init(engine::AnyArgs args_) override;
  void SetFloatingInfo(int64_t value, eFloatingType floatingType, eTeamTags teamTag, bool isBlocking);
  // The clip of a number: by kind and side; 0 dodges on the own side, misses on the other.
  static std::string_view ClipName(int64_t value, eFloatingType floatingType, eTeamTags teamTag);

  static void DeclareFields(engine::WidgetFields<UIEntry_FloatingDamageInfo>& f);

  engine::Ref<engine::GameObject> _dodge;
  engine::Ref<engine::GameObject> _blocking;
  engine::Ref<engine::Transform> _lineFx;

 protected:
  void ReturnToLayer() override;
};

class UIEntry_FloatingHealInfo : public UIEntry_FloatingRisingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingHealInfo, UIEntry_FloatingRisingInfo)

 public:
  static constexpr float NO_NUMBER_SECONDS = 0.1f;
  void SetFloatingInfo(int64_t value, eFloatingType floatingType, eTeamTags teamTag);

  static void DeclareFields(engine::WidgetFields<UIEntry_FloatingHealInfo>& f);

  engine::Ref<engine::CanvasGroup> _fontCanvasGroup;

 protected:
  void ReturnToLayer() override;
};

class UIEntry_FloatingBuffInfo : public UIEntry_FloatingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingBuffInfo, UIEntry_FloatingInfo)

 public:
  // The real-time clock value until which the entry holds its text.
  float RemainTime() const { return _remainTime; }
  void SetFloatingInfo(const sFloatingBuffEventData& data, float remainTime);

  static void DeclareFields(engine::WidgetFields<UIEntry_FloatingBuffInfo>& f);

  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::Text> _textAuraName;

 protected:
  void ReturnToLayer() override;

  float _remainTime = 0.0f;
};

}  // namespace VORN
