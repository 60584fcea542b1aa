#pragma once
// The zone map's field boss list: a tab per city with field bosses and, for
// the chosen city, a row per boss with its portrait, name and the time until
// it spawns. Tapping a boss shows its map with the area list, its spot chosen.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "rx/Disposable.h"
#include "state/models/cBossData.h"
#include "ui/framework/UILoopScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_FieldBossTimer : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FieldBossTimer, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_FieldBossTimer>& f);
  // [0] the spawn (cBossData::sBossSpawnData).
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UISlot::Init;
  void Init();
  void SetUI();
  void CalculSpawnTimer();
  void ShowSpawnTimerUI(int32_t remainSec);
  const cBossData::sBossSpawnData& BossSpawnData() const { return _bossSpawnData; }
  bool CountingDown() const { return _corTimeCalculate.IsRunning(); }

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::Text> _txtBossType;
  engine::Ref<engine::Text> _txtBossName;
  engine::Ref<engine::Image> _imgBoss;
  engine::Ref<engine::Text> _bossTimer;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void OnDestroy() override;

 private:
  engine::Routine SpawnTimer(int32_t remainSec);
  void Appearance();

  bool _btnSubscribe = false;
  rx::Disposable _refreshEventSubscribe;
  cBossData::sBossSpawnData _bossSpawnData;
  // Held after it ends: only the next Setup starts another countdown.
  engine::RoutineHandle _corTimeCalculate;
};

class UISlot_FieldBossCity : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FieldBossCity, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_FieldBossCity>& f);
  // [0] the city's map index.
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();
  void RefreshUI();
  int64_t CityIndex() const { return _cityIndex; }

  engine::Ref<Arvelin::UIToggle> _tglSelect;
  engine::Ref<engine::Text> _txtCityName;

 protected:
  engine::Routine Start() override;

 private:
  int64_t _cityIndex = 0;
};

class UIEntry_FieldBoss : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_FieldBoss, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_FieldBoss>& f);
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UIEntry::Init;
  void Init();
  void RefreshUI();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopScrollRect> _cityScroll;
  engine::Ref<UILoopScrollRect> _timerScroll;

 protected:
  engine::Routine Start() override;

 private:
  void ShowBossRows(const cBossData::SpawnList* spawns);
};

void RegisterFieldBossTemplates();

}  // namespace VORN
