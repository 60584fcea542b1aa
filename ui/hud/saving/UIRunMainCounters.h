#pragma once
// Two small HUD counters: how many of one item the player carries, and a
// clock that counts a span up or down twice a second against the wall clock.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "runtime/DateTime.h"
#include "rx/Disposable.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace VORN {

// Which countdown of the minimap a call means, and its wording.
enum class eTimeLimitUIType : int32_t { TIMELIMIT = 0, HOTTIME = 1 };
enum class eTimeLimitCountType : int32_t { Plus = 0, Minus = 1 };

class UIRunMainItemCount : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIRunMainItemCount, engine::Behaviour)

 public:
  // Shows the item's count and follows its refreshes; 0 stops following.
  void SetUp(int64_t itemIndex);

  engine::Ref<engine::Text> _txt_Str;
  engine::Ref<engine::Text> _txt_ItmeCount;

 protected:
  void OnDestroy() override { _refresh.Dispose(); }

 private:
  void ShowCount(int64_t count);
  // One listener per widget: an earlier zone's item never writes the count.
  rx::Disposable _refresh;
};

class UIRunMainTimeLimitCount : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIRunMainTimeLimitCount, engine::Behaviour)

 public:
  static constexpr float kTickSeconds = 0.5f;

  void Setup(eTimeLimitCountType type, float spanSeconds, std::string atlas, std::string resource,
             eTimeLimitUIType uiType);
  void Play(std::function<void()> onEnd) { StartClock(std::move(onEnd), eTimeLimitUIType::TIMELIMIT); }
  void PlayHotTime(std::function<void()> onEnd) { StartClock(std::move(onEnd), eTimeLimitUIType::HOTTIME); }
  void Pause() { _disposable.Dispose(); }
  void Stop();
  void AddTime(float seconds);
  bool IsPlaying() const { return _startTime > 0.0f; }
  bool IsRunning() const { return _disposable && !_disposable.IsDisposed(); }
  std::string CurText() const;

  // "00:00" under a second, "mm:ss" under an hour, else "h:mm:ss". Writes the
  // current map's remaining limited-zone time into the model.
  static std::string GetRemainTime(int64_t seconds);
  static std::string GetRemainTimeForHotTime(int64_t seconds);
  // Whole seconds of a span from outside; no time (NaN, infinities) is 0.
  static int64_t WholeSeconds(double seconds);

  engine::Ref<engine::Text> _txt;
  engine::Ref<engine::Button> _plusBtn;
  engine::Ref<engine::Image> _image;

 protected:
  void OnDestroy() override { _disposable.Dispose(); }

 private:
  void StartClock(std::function<void()> onEnd, eTimeLimitUIType wording);
  void Tick(eTimeLimitUIType wording);
  void SetText(const std::string& text);
  static std::string Wording(eTimeLimitUIType wording, int64_t seconds);

  rx::Disposable _disposable;
  eTimeLimitCountType _type = eTimeLimitCountType::Plus;
  float _endTime = 0.0f;
  float _startTime = 0.0f;
  float _timer = 0.0f;
  runtime::DateTime _startTime2;
  runtime::DateTime _endTime2;
  std::function<void()> _onEnd;
};

}  // namespace VORN
