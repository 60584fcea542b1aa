#pragma once
// The world map: every map as an icon with its name on one large picture,
// dragged with one finger and pinched with two. It opens centred on the
// player's map; tapping an icon hands that map to the zone map, and the city
// list teleports to a city's waypoint after its price is confirmed.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
namespace input {
class InputAction;
struct CallbackContext;
}  // namespace input
}  // namespace engine

namespace VORN {

class WorldMapInputManager;
namespace tbl {
struct cMapBasicTable_Record;
}

class UIEntry_WorldMapIcon : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_WorldMapIcon, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_WorldMapIcon>& f);
  void Setup(const engine::AnyArgs&) override {}
  void LoadWorldIcon();
  void SetTextSize(float scale);

  engine::Ref<engine::Image> worldIcon;
  engine::Ref<Arvelin::UIButton> btnWorld;
  engine::Ref<engine::Text> worldName;
  engine::Ref<engine::RectTransform> _tfNameParent;
  int64_t mapIndex = 0;
  std::string worldIconAssetKey;
  std::string worldNameKey;
  float Icon_PosX = 0, Icon_PosY = 0;
  bool _loadComplete = false;

 protected:
  engine::Routine Start() override;
};

class UISlot_WorldMapCity : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_WorldMapCity, Arvelin::UISlot)

 public:
  using SelectedMap = std::shared_ptr<rx::ReactiveProperty<int64_t>>;
  static void DeclareFields(engine::WidgetFields<UISlot_WorldMapCity>& f);
  // [0] the city's map record, [1] the list's chosen city.
  void Setup(const engine::AnyArgs& args_) override;
  void SetSelectUI(int64_t selected);
  void GotoCity();
  int64_t MapIndex() const;

  engine::Ref<Arvelin::UIButton> _btnGoCity;
  engine::Ref<engine::Text> _txtCityName;
  engine::Ref<engine::Image> _imgSelect;

 protected:
  engine::Routine Start() override;

 private:
  std::shared_ptr<tbl::cMapBasicTable_Record> _mapInfo;
  SelectedMap _selectMapIndex;
  rx::Disposable _watch;
};

class UIEntry_CityWarp : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CityWarp, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CityWarp>& f);
  void Setup(const engine::AnyArgs& args_) override;
  int64_t SelectedCity() const { return _selectMapIndex->Value(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _cityScroll;

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<tbl::cMapBasicTable_Record>> _cityArray;
  UISlot_WorldMapCity::SelectedMap _selectMapIndex = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
};

class UIPanel_WorldMap : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_WorldMap, Arvelin::UIPanel)

 public:
  static constexpr float MIN_ZOOMSCALE = 0.6f;
  static constexpr float MAX_ZOOMSCALE = 1.2f;

  UIPanel_WorldMap();
  ~UIPanel_WorldMap() override;
  static void DeclareFields(engine::WidgetFields<UIPanel_WorldMap>& f);

  void Open(engine::AnyArgs args_) override;
  void SetDefaultMap();
  const std::vector<engine::Ref<UIEntry_WorldMapIcon>>& WorldMapIcons() const { return _worldMapIconList; }
  float ZoomScale() const { return zoomScale; }

  void SecondStartTouch(const engine::input::CallbackContext& context);
  void SecondPerformTouch(const engine::input::CallbackContext& context);
  void SecondEndTouch(const engine::input::CallbackContext& context);

  engine::Ref<engine::RectTransform> _worldMapRect;
  engine::Ref<Arvelin::UIButton> _BtnBack;
  engine::Ref<Arvelin::UIButton> _BtnHome;
  engine::Ref<Arvelin::UIButton> _btnCityList;
  engine::Ref<engine::Text> _WorldNameTitle;
  engine::Ref<engine::RectTransform> _EntryParent;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<UIEntry_CityWarp> _cityWarp;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine Start() override;

 private:
  void CreateWorldData();
  void TouchZoomStart();
  engine::Routine TouchZoomControl();
  void Bind();
  void Unbind();

  float zoomScale = 1.0f;
  std::vector<engine::Ref<UIEntry_WorldMapIcon>> _worldMapIconList;
  std::unique_ptr<WorldMapInputManager> worldMapControl;
  std::vector<std::pair<engine::input::InputAction*, std::vector<int>>> _bindings;
  engine::Vector2 ZoomLocalPoint;
  engine::Vector2 getPivotScale;
  engine::RoutineHandle _zoomRoutine;
};

// The zoom of one pinch frame: the scale grows by the frame time while the
// fingers part and shrinks while they close, within the limits.
float PinchZoomStep(float scale, float previousDistance, float distance, float frameSeconds, float minScale,
                    float maxScale);

void RegisterWorldMapTemplates();

}  // namespace VORN
