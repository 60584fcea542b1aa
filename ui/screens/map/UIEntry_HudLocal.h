#pragma once
// The zone map's area list: the field boss spots, hunting grounds and town
// districts of the shown map, a boss row with its portrait and the countdown
// to its next appearance. A row chosen becomes the zone map's target.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "state/models/cZoneMapData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

using SectorSelectAct = std::function<void(const SectorInfo&, bool)>;
using SectorDropAct = std::function<void(const SectorInfo&)>;

class Item_Hud_Sector : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_Hud_Sector, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<Item_Hud_Sector>& f);
  // [0] the area (shared SectorInfo), [1] key to select, [2] open its drops
  // too, [3] the selection callback, [4] the drop callback.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void CalculSpawnTimer();
  void ShowSpawnTimerUI(int32_t remainSec_);
  const std::shared_ptr<SectorInfo>& Info() const { return _sectorInfo; }
  bool CountingDown() const { return static_cast<bool>(_corTimeCalculate); }

  engine::Ref<Arvelin::UIToggle> tgl;
  engine::Ref<engine::Text> SectorName;
  engine::Ref<engine::Text> SectorLevel;
  engine::Ref<Arvelin::UIButton> ShowItemList;
  engine::Ref<engine::Image> MobIcon;
  engine::Ref<engine::RectTransform> _bossArea;
  engine::Ref<engine::Image> _imgBackGround;
  engine::Ref<engine::Image> _imgBoss;
  engine::Ref<engine::Text> _txtLimitTime;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void BindToggle();
  void SetBossUI();
  void StopCountdown();
  engine::Routine SpawnTimer(int32_t remainSec_);

  std::shared_ptr<SectorInfo> _sectorInfo;
  int64_t _spawnGroupIndex = 0;
  SectorSelectAct _selectAct;
  SectorDropAct _showDropAct;
  engine::RoutineHandle _corTimeCalculate;
  bool _isTglReady = false;
  bool _toggleBound = false;
};

class UIEntry_HudLocal : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HudLocal, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_HudLocal>& f);
  // [0] map, [1] key, [2] open-drop flag, [3] selection, [4] drop callback.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateItems(int64_t mapIndex, int64_t keyIndex_, bool isOpenItemList_, const SectorSelectAct& selectAct_,
                   const SectorDropAct& showDropAct_);
  static bool CompareSort(const std::shared_ptr<SectorInfo>& a, const std::shared_ptr<SectorInfo>& b);

  engine::Ref<UILoopVerticalScrollRect> _loopSroll;
};

void RegisterAreaListTemplates();

}  // namespace VORN
