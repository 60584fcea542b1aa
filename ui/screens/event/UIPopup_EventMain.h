/*
 * Declares the event window and the tab slot it lists. Both hold one reactive selection through a
 * shared_ptr, so a tab can follow the chosen event without a pointer to the window, and the value
 * lives as long as either side keeps it. A tab receives that selection with its Setup arguments,
 * next to its event index and the action to run. The window keeps the list of event indexes and
 * the page now on show.
 */
#pragma once
// The events window: a tab per running event, by sequence, and the page of
// the selected event's kind on the right. The pages do the rest.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/event/EventMissionPages.h"
#include "ui/screens/event/EventPages.h"
#include "ui/screens/event/EventPurchasePages.h"
#include "ui/screens/event/EventRules.h"

namespace engine {
// Declared but not defined here, which is enough because DeclareFields takes it by reference.
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
struct cEventBasicTable_Record;
}

using EventSelection = std::shared_ptr<rx::ReactiveProperty<int64_t>>;

class UISlot_ToggleTab : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ToggleTab, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ToggleTab>& f);
  // [event index, selection action, (unread), the window's selection].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(const tbl::cEventBasicTable_Record& row);
  int64_t EventIdx() const { return _eventIdx; }
  bool IsTglReady() const { return _isTglReady; }

  engine::Ref<Arvelin::UIToggle> _tglTab;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIImage> _imgRedDot;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowRedDot();

  int64_t _eventIdx = 0;
  bool _isTglReady = false;
  bool _subscribed = false;
  std::function<void(int64_t)> _setupUIAct;
  EventSelection _selectedEventIdx;
  rx::Disposable _disposeSelect;
};

class UIPopup_EventMain : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_EventMain, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_EventMain>& f);
  static void RegisterTemplate();

  void Open(engine::AnyArgs args_) override;
  void SetUIData();
  void SetupOpenUI(int64_t eventIdx);
  // Dereferences without a test, so the pointer must stay set for the window's whole life.
  int64_t SelectedEventIdx() const { return _selectedEventIdx->Value(); }
  // May be null: the Ref starts out empty.
  Arvelin::UIEntry* CurEntry() const { return _curEntry.Get(); }
  // A reference to the window's own vector; copy it before doing anything that could rebuild the
  // list.
  const std::vector<int64_t>& EventList() const { return _eventList; }
  Arvelin::UIEntry* Page(eventui::eEventPage page) const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _loopScrollTglTab;
  engine::Ref<UIEntry_EventBoard> _entryBoard;
  // Three instances of one class, so a change to UIEntry_EventLoginReward reaches all three.
  engine::Ref<UIEntry_EventLoginReward> _entryLogin7;
  engine::Ref<UIEntry_EventLoginReward> _entryLogin14;
  engine::Ref<UIEntry_EventLoginReward> _entryLogin28;
  engine::Ref<UIEntry_EventFirstBuy> _entryFirstBuy;
  engine::Ref<UIEntry_EventBuyTwoWeek> _entryBuy14;
  engine::Ref<UIEntry_EventMission> _entryMission;
  engine::Ref<UIEntry_EventExChange> _entryExChange;
  engine::Ref<UIEntry_EventRefill> _entryRefill;

 protected:
  engine::Routine Start() override;

 private:
  EventSelection _selectedEventIdx = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  // A property object separate from the one above, though of the same type: setting one does not
  // notify observers of the other.
  EventSelection _reactiveProperty = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  engine::Ref<Arvelin::UIEntry> _curEntry;
  std::vector<int64_t> _eventList;
};

}  // namespace VORN
