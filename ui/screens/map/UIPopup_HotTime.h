/*
 * Declares the rows, the list box and the two popups, which pass data downwards through Setup and
 * Open. The main popup refers to one list box, and that box refers to three scroll lists for
 * cities, maps and bonuses. Widget members are tied to names in DeclareFields and may be empty, so
 * the code tests them before use. Rows keep their own copies of the data they need for later
 * clicks.
 */
#pragma once
// The hot-time popups: the bonuses running or to come, by city and map, with
// each bonus's effects and its remaining time or start; and the detail popup
// listing the single effects of a map's bonuses. Both read the zone map's
// current bonuses.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "state/models/cHotTimeBuffData.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
// Declared only, which is enough for the references in the DeclareFields signatures.
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
// A shared_ptr member can name an incomplete type, so the table header is needed only where the
// record's fields are read.
struct cMapBasicTable_Record;
}

using HotTimeBonusList = std::vector<HotTimeBuffMapList>;

// Shows one effect and keeps none of its data: Setup writes straight to the text and the icon.
class UISlot_BuffAbility : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BuffAbility, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BuffAbility>& f);
  // [0] the effect (HotTimeBuffAbilityData).
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _buffAbilityName;
  engine::Ref<engine::Image> _buffAbilitySprite;
};

// Shows one bonus, with its effects as child rows that it creates and destroys itself.
class UISlot_HotTime : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_HotTime, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_HotTime>& f);
  // [0] the bonus, [1] the map index (optional).
  void Setup(const engine::AnyArgs& args_) override;
  // The effect rows copied from the template.
  std::vector<UISlot_BuffAbility*> AbilityRows() const;

  engine::Ref<engine::Text> _hotTimeName;
  engine::Ref<engine::Text> _remainTime;
  engine::Ref<Arvelin::UIButton> _detailBtn;
  engine::Ref<Arvelin::UIButton> _mainBtn;
  engine::Ref<engine::RectTransform> _buffAbilityScroll;
  // The effect cell that belongs to the row. It sits among the copies, is hidden once they are
  // made, and must never be destroyed with them.
  engine::Ref<UISlot_BuffAbility> _buffItem;

 protected:
  engine::Routine Start() override;
  void OnDisable() override;

 private:
  void RemoveCopies();

  // Empty until a Setup brings a valid bonus; both buttons do nothing until then.
  std::optional<HotTimeBuffMapList> _data;
  // The minimum value means that no map was given. The main button acts only on values above 0.
  int64_t _mapIdx = std::numeric_limits<int64_t>::min();
};

// Shows one map's name and, when clicked, sends that map's bonuses to the list box.
class UISlot_HotTimeArea : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_HotTimeArea, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_HotTimeArea>& f);
  // [0] the map index, [1] its bonuses.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t MapIdx() const { return mapidx; }

  engine::Ref<Arvelin::UIButton> _mainBtn;
  engine::Ref<engine::Text> _areaNameText;

 protected:
  engine::Routine Start() override;

 private:
  int64_t mapidx = 0;
  // A copy that each Setup replaces, so a click doesn't depend on the zone map's list still being
  // the same.
  HotTimeBonusList buffItemList;
};

// Stands for a city or for a single map, depending on the type of its first argument.
class UISlot_FieldTab : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FieldTab, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_FieldTab>& f);
  // [0] an eCityType or a map index.
  void Setup(const engine::AnyArgs& args_) override;
  eCityType CityType() const { return cityType; }

  engine::Ref<Arvelin::UIToggle> _toggle;
  engine::Ref<engine::Text> _txtTabName;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<tbl::cMapBasicTable_Record> _tableData;
  // Stays at -1 for a city tab. A value above 0 marks a map tab, whose toggle doesn't refill the
  // list.
  int64_t _index = -1;
  // The city sent to the list box when the tab turns on.
  eCityType cityType = eCityType::VADIDUZADA;
};

// Ties the three lists together: a city decides the maps, and a clicked map decides the bonuses.
class UIEntry_HotTimeList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HotTimeList, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_HotTimeList>& f);
  void Show() override;
  // [0] an eCityType, or a map index standing for its city.
  void Setup(const engine::AnyArgs& args_) override;
  // Replaces the rows of the bonus list; mapIdx goes along to each row for its buttons.
  void SetBuffItemScorll(const HotTimeBonusList& buffItemList, int64_t mapIdx);
  UILoopVerticalScrollRect* BuffItemScroll() const { return _buffItemScorll.Get(); }

  engine::Ref<UILoopScrollRect> _areaScroll;
  engine::Ref<UILoopScrollRect> _cityScroll;
  engine::Ref<UILoopVerticalScrollRect> _buffItemScorll;

 private:
  void BuildCityTabs();
  // Makes BuildCityTabs a one-time step, since both Show and Setup call it.
  bool _cityTabsBuilt = false;
};

class UIPopup_HotTime : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_HotTime, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_HotTime>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  // Null when the field wasn't bound; the rows use this to reach the list box.
  UIEntry_HotTimeList* HotTimeList() const { return _hotTimeList.Get(); }

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<UIEntry_HotTimeList> _hotTimeList;

 protected:
  void Awake() override;
};

// Reads its bonuses from the arguments alone and keeps none of them after Open.
class UIPopup_HotTimeDetail : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_HotTimeDetail, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_HotTimeDetail>& f);
  // [0] the map index, [1] its bonuses.
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
  engine::Ref<engine::Text> _popupTitle;

 protected:
  void Awake() override;
};

void RegisterHotTimeTemplates();

}  // namespace VORN
