#pragma once
// The quest log: the main or side quests of one city under their group
// titles, the city's progress, the selected quest's details and the buttons
// that go and accept it, go and hand it in, or read its talk history.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "engine/Routine.h"
#include "state/models/cQuestData.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/quest/QuestLogRules.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
class Slider;
class LayoutElement;
}  // namespace engine

namespace VORN {

class cQuestData;
class UIEntry_QuestInfo;
class UIButtonColor;
class ZiredToggle;

// One quest row of a group.
class Item_QuestList_Sub : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_QuestList_Sub, Arvelin::UISlot)
 public:
  // [cQuestData].
  void Setup(const engine::AnyArgs& args_) override;
  void SetQusetItem();
  void UpdateSelectedUI();
  const std::shared_ptr<cQuestData>& Data() const { return _data; }

  engine::Ref<Arvelin::UITextTMP> _Text_SubName;
  engine::Ref<engine::RectTransform> _Img_Lock;
  engine::Ref<engine::RectTransform> _Img_Cheak;
  engine::Ref<engine::RectTransform> _Img_IconSelect;
  engine::Ref<engine::RectTransform> _Fx_ing;
  engine::Ref<Arvelin::UIButton> _btn;

 protected:
  void OnEnable() override;

 private:
  std::shared_ptr<cQuestData> _data;
  bool _wired = false;
};

// One group of the list: its title bar over its quest rows.
class Item_QuestList_Main : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_QuestList_Main, Arvelin::UISlot)
 public:
  // [QuestGroup].
  void Setup(const engine::AnyArgs& args_) override;
  void SetClose(bool isClose);
  void UpdateSelectedUI();
  bool CheckQuest(const std::shared_ptr<cQuestData>& data, int32_t& index) const;
  float TitleHeight() const;
  float SubItemHeight() const;
  bool IsClose() const { return _isClose; }

  engine::Ref<Arvelin::UITextTMP> _Text_Title;
  std::vector<engine::Ref<Item_QuestList_Sub>> list;
  engine::Ref<Arvelin::UIButton> _btn;

 protected:
  void Awake() override;

 private:
  void ApplyHeight(float height);

  quest_log::QuestGroup _data;
  engine::Vector2 _initPos;
  bool _isClose = false;
  engine::Ref<engine::LayoutElement> _layoutElement;
};

class UIScrollQuestMainList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIScrollQuestMainList, UILoopVerticalScrollRect)
 public:
  void Setup(const std::vector<quest_log::QuestGroup>& groups);
  void UpdateSelectedUI();
  void ScrollToCell(const std::shared_ptr<cQuestData>& data);
  void UpdateBounds();

 private:
  void RebuildLayout();
  engine::RoutineHandle delayUpdateBounds;
};

class UIPanel_QuestMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_QuestMain, UIPanel_Active)
 public:
  enum class FilterType : int32_t { Main = 0, Sub = 1, Max = 2 };

  static void DeclareFields(engine::WidgetFields<UIPanel_QuestMain>& f);
  void Open(engine::AnyArgs args_) override;
  void UpdateUI();
  void UpdateInfo();
  void FilteringBy(FilterType filterType);
  void SetSelected(std::shared_ptr<cQuestData> data);
  // 0 open with main quests, 1 no main quest, 2 locked.
  int32_t IsHasQuestToMap(int64_t mapIndex) const;
  bool SetHasQuestMapListIndex(int32_t MainMapListIndex, bool isAdd);
  void UpdateScroll();

  int64_t CurMapIndex() const { return _curMapIndex; }
  FilterType LastSelectedFilter() const { return _lastSelectedFilter; }

  // The selected quest, read by the quest rows.
  static inline std::shared_ptr<cQuestData> SelectedQuestData;

  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnPrevCity;
  engine::Ref<Arvelin::UIButton> _btnNextCity;
  engine::Ref<Arvelin::UITextTMP> _textCityName;
  engine::Ref<Arvelin::UITextTMP> _textQuestCount;
  engine::Ref<engine::Slider> _sliderRate;
  engine::Ref<ZiredToggle> _tgl;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _tglFilters;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<UIScrollQuestMainList> _LoopScroll;
  engine::Ref<UIEntry_QuestInfo> _Area_Info;
  engine::Ref<Arvelin::UIButton> _btnQuestAccept;
  engine::Ref<Arvelin::UIButton> _btnQuestReward;
  engine::Ref<UIButtonColor> _btnTalkHistory;
  engine::Ref<Arvelin::UIImage> _imageCityBanner;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Accept or hand in: the panel closes before the book or the walk runs.
  void GoToQuest(cQuestData::E_QUEST_STATE wanted);
  engine::Routine ScrollToSelected();

  FilterType _lastSelectedFilter = FilterType::Main;
  int64_t _curMapIndex = 0;
  int32_t _curMainMapListIndex = -1;
  engine::RoutineHandle _scrollLater;
};

void RegisterQuestLogTemplates();

}  // namespace VORN
