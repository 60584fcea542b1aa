#pragma once
// The zone map's point list: shops and NPCs, portals, statues, exchange
// gadgets and waypoints of the shown map, each row with its kind icon. A row
// chosen, or the point's icon tapped on the picture, becomes the zone map's
// target; a portal row can switch the zone map to its destination.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "state/models/cZoneMapData.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

using PortalSelectAct = std::function<void(const PortalInfo&, bool)>;

class Item_Hud_Portal : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_Hud_Portal, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<Item_Hud_Portal>& f);
  // [0] the point (shared PortalInfo), [1] the key to select at once, [2] the callback.
  void Setup(const engine::AnyArgs& args_) override;
  void SetData();
  void ClearSetup();
  Arvelin::UIToggle* Tgl() const { return tgl.Get(); }
  int32_t ListNumber() const { return _listNumber; }
  const std::shared_ptr<PortalInfo>& Info() const { return _portalInfo; }

  engine::Ref<engine::Image> PortalIcon;
  engine::Ref<engine::Text> PortalName;
  engine::Ref<Arvelin::UIButton> Btn_ChangeWorld;
  engine::Ref<Arvelin::UIToggle> tgl;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  void BindToggle();

  int32_t _listNumber = 0;
  bool _isTglReady = false;
  bool _toggleBound = false;
  PortalSelectAct _selectAct;
  std::shared_ptr<PortalInfo> _portalInfo;
};

class UIEntry_HudPortal : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HudPortal, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_HudPortal>& f);
  // [0] map index, [1] key to select, [2] the selection callback or none.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateItems(int64_t mapIndex_, int64_t keyIndex_, const PortalSelectAct& selectAct_);
  void SetupItemHud(const cZoneMapData::PortalList& portalList_, int64_t keyIndex_, const PortalSelectAct& selectAct_);
  const std::vector<engine::Ref<Item_Hud_Portal>>& Rows() const { return _usingPortal; }
  int32_t ActiveItemCount() const { return activeItemCount; }

  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _contents;
  engine::Ref<Item_Hud_Portal> _itemPortal;

 protected:
  engine::Routine Start() override;

 private:
  void ScrollTo(const PortalInfo& entry);
  static void PlaceRow(Item_Hud_Portal& row, size_t at);

  std::vector<engine::Ref<Item_Hud_Portal>> _usingPortal;
  int64_t mapIndex = 0;
  int32_t activeItemCount = 0;
};

// The row's template, which the list copies.
void RegisterPointListTemplates();

}  // namespace VORN
