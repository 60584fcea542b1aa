/*
 * Declares a panel that holds two alternative result entries, each filled through its own Setup.
 * The staged entry keeps the current instance state and the reward choice id, and owns one widget
 * for each stage plus the contribution popup. The summary stage points back to that entry through
 * SetParent, while the summary and the short notice each own a separate leave countdown. Widget
 * references are public because each class binds its own through a static DeclareFields.
 */
#pragma once
// The dungeon's result: a staged flow for ordinary dungeons that follows the
// server's instance state (clear banner, the reward boxes, the summary with
// its exit countdown), and a short clear-or-fail notice for hidden and quest
// dungeons, which silences the effect sounds while it shows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/RewardRecords_records.h"
#include "rx/Disposable.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
// A forward declaration is enough here, since the DeclareFields signatures take WidgetFields only
// by reference.
template <class T>
class WidgetFields;
class Image;
}  // namespace engine

namespace VORN {

// Needed ahead of its definition because the summary stage stores a pointer to this entry, while
// the entry in turn holds a reference to the summary stage.
class UIEntry_DungeonClear;

// One closed box of the reward choice.
class UIDungeonRewardChoiceBox : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardChoiceBox, engine::Behaviour)
 public:
  // The choice stage reuses this enum through an alias, so a change to its values reaches both the
  // single box and the stage that drives the boxes.
  enum class eState : int32_t { None = 0, Open = 1, Select = 2, Finish = 3 };
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardChoiceBox>& f);
  // The record arrives as a shared pointer and the box has a member of the same type, so a box can
  // keep its record alive independently of the list it came from.
  void Setup(std::shared_ptr<NetPacket::sNetRewardChoiceBoxInfoT> data, int32_t rewardChoiceId, int32_t slot);
  void SetAni(eState state);
  void SetInteractSelectBtn(bool value);
  void OnClickSelect();

  engine::Ref<engine::RectTransform> _goNamePlate;
  engine::Ref<engine::RectTransform> _goBoxRward;
  engine::Ref<Arvelin::UIButton> _selectBtn;
  engine::Ref<UIItemIcon> _icon;
  engine::Ref<UITextTMPEx> _userName;
  engine::Ref<UITextTMPEx> _number;
  engine::Ref<engine::Animator> _ani;
  engine::Ref<engine::Animator> _aniBtn;
  int32_t _rewardChoiceId = 0;
  int32_t _slot = 0;
  std::shared_ptr<NetPacket::sNetRewardChoiceBoxInfoT> _data;

 protected:
  engine::Routine Start() override;
};

// The reward choice stage: up to four boxes, the time bar and the opening.
class UIDungeonRewardActRewardGacha : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardActRewardGacha, engine::Behaviour)
 public:
  using eState = UIDungeonRewardChoiceBox::eState;
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardActRewardGacha>& f);
  void Setup(int32_t rewardChoiceId);
  // Takes the state for one slot and whether the local player caused it, so a choice made by
  // another party member can be shown through the same call.
  void SetEventRewardChoice(eState state, int32_t slot, bool isMe);
  // The end of an opening clip.
  void FinishOpenAni();

  engine::Ref<Arvelin::UISlider> _sliderTimer;
  // The array is fixed at four, so a slot number has to be checked against its size before it is
  // used as an index.
  std::array<engine::Ref<UIDungeonRewardChoiceBox>, 4> _boxes;
  engine::Ref<engine::Animator> _ani;
  float _limitMSecond = 0.0f;
  eState state = eState::None;
  // The opening clips' length; their end event calls FinishOpenAni.
  float _openAniTime = 1.0f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Held as a member so that the wait for the opening's end can be ended from other methods, not
  // only from the one that started it.
  rx::Disposable _openEnd;
};

class UIDungeonRewardActClear : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardActClear, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardActClear>& f);
  void Setup(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record);
  // Const, so asking for the length cannot start or change the clip.
  float AniTime() const;

  engine::Ref<UITextTMPEx> title;
  engine::Ref<UITextTMPEx> tesc;
  engine::Ref<engine::Animation> ani;
};

class UIDungeonRewardActFail : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardActFail, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardActFail>& f);
  void Setup(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record);
  float AniTime() const;

  engine::Ref<UITextTMPEx> title;
  engine::Ref<engine::Animation> ani;
};

// A leave countdown shared by the summary and the hidden notice: it sends the
// leave once it runs out, and a refused leave arms it again so that the
// player is never left behind a window that cannot close.
class DungeonLeaveCountdown {
 public:
  using Draw = std::function<void(int32_t secondsLeft, bool first)>;
  // Starts (again) with `seconds` to go; `draw` shows each tick.
  void Start(engine::Component* owner, float seconds, Draw draw);
  // Start can be called again after this, because the countdown object itself stays with its
  // owner.
  void Stop();
  // The exit button: a SUCCESS reply stops the countdown.
  void LeaveNow();
  float exitTime() const { return _exitTime; }
  // Derived from the tick subscription instead of a separate flag, so the answer cannot drift from
  // whether the tick is still held.
  bool running() const { return !_tick.IsDisposed(); }
  // Seconds after a refused automatic leave before it is tried again.
  float retrySeconds = 5.0f;

 private:
  void Tick();
  void AutoLeave();
  // A plain pointer that does not keep the component alive; it is null until a countdown has been
  // given an owner.
  engine::Component* _owner = nullptr;
  float _exitTime = 0.0f;
  Draw _draw;
  // The one handle to the running tick, and also what running() reads, so a new tick has to
  // replace this handle and not sit beside it.
  rx::Disposable _tick;
  // An automatic leave waiting for its answer (only one goes out at a time).
  bool _leaving = false;
  // The flag lives on the heap behind a shared pointer, so a callback that holds its own copy can
  // still read it after the countdown has been destroyed.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class UIDungeonRewardActReward : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardActReward, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardActReward>& f);
  void Setup();
  // Stores the pointer without taking ownership. It has to be set before any code that reaches the
  // entry through _parent, which is null by default.
  void SetParent(UIEntry_DungeonClear* parent) { _parent = parent; }

  engine::Ref<UITextTMPEx> _title;
  std::array<engine::Ref<UICurrency>, 2> _currencies;
  engine::Ref<UIItemIcon> _choiceItem;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;
  engine::Ref<UITextTMPEx> _timer;
  engine::Ref<Arvelin::UIButton> _exitBtn;
  engine::Ref<Arvelin::UIButton> _performanceBtn;
  engine::Ref<engine::RectTransform> _itemRewardPanel;
  engine::Ref<engine::RectTransform> _coinRewardPanel;
  engine::Ref<engine::RectTransform> _failPanel;
  // Held by value, so this countdown is destroyed with the summary and stopping it does not touch
  // the one in the hidden notice.
  DungeonLeaveCountdown _countdown;
  UIEntry_DungeonClear* _parent = nullptr;

 protected:
  engine::Routine Start() override;
  void OnDisable() override;
};

class UIDungeonRewardContributionChar : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardContributionChar, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardContributionChar>& f);
  void Setup(int32_t tab, const cInstanceDungeonData::ContributionCharInfo& info);
  void SetUI(int32_t tab, int32_t value);
  // Const and separate from SetUI, so the share for a value can be worked out without changing the
  // widgets.
  float GetPersent(int32_t tab, int32_t value) const;

  engine::Ref<engine::Image> _face;
  engine::Ref<UITextTMPEx> _persent;
  // One text per tab, matched by index with the bars below; both arrays have three places, for tab
  // values 0 to 2.
  std::array<engine::Ref<UITextTMPEx>, 3> _value;
  std::array<engine::Ref<Arvelin::UISlider>, 3> _bars;
  std::array<engine::Ref<engine::Animation>, 1> _anims;

 protected:
  void OnDestroy() override;

 private:
  // Keeps hold of the face image's load so that it can still be reached when the widget is
  // destroyed.
  engine::RoutineHandle _faceLoad;
};

class UIDungeonRewardContributionSlot : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonRewardContributionSlot, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonRewardContributionSlot>& f);
  void Setup(int32_t tab, int32_t number, const std::string& userName, const std::vector<cInstanceDungeonData::ContributionCharInfo>& list);

  engine::Ref<UITextTMPEx> _number;
  engine::Ref<UITextTMPEx> _userName;
  // There are three character cells while Setup takes a list of any length, so indexing has to
  // stay within the smaller of the two.
  std::array<engine::Ref<UIDungeonRewardContributionChar>, 3> Chars;
};

class UIEntry_DungeonRewardContribution : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DungeonRewardContribution, Arvelin::UIEntry)
 public:
  // Max is the number of tabs and not a tab itself: it equals the size of _tabs, so using it as an
  // index would go one past the end.
  enum class TAB_TYPE : int32_t { Atk = 0, Def = 1, Heal = 2, Max = 3 };
  static void DeclareFields(engine::WidgetFields<UIEntry_DungeonRewardContribution>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetTab(TAB_TYPE tab);

  engine::Ref<Arvelin::UIButton> _closeBtn;
  std::array<engine::Ref<Arvelin::UIToggle>, 3> _tabs;
  std::array<engine::Ref<UIDungeonRewardContributionSlot>, 4> slotMembers;

 protected:
  engine::Routine Start() override;
};

class UIEntry_DungeonClear : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DungeonClear, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_DungeonClear>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void Next();
  void ShowContribution();
  void ResetRewardChoiceData();
  eNetInstanceState curState() const { return _curState; }
  int32_t rewardChoiceId() const { return _rewardChoiceId; }

  engine::Ref<UIDungeonRewardActClear> _actClear;
  engine::Ref<UIDungeonRewardActFail> _actFail;
  engine::Ref<UIDungeonRewardActRewardGacha> _actRewardGacha;
  engine::Ref<UIDungeonRewardActReward> _actReward;
  // Belongs to this entry and not to the panel, so the popup is available only alongside the
  // staged result.
  engine::Ref<UIEntry_DungeonRewardContribution> _popupContribution;

 protected:
  engine::Routine Start() override;

 private:
  void HideActs();
  eNetInstanceState _curState = eNetInstanceState::NONE;
  // Starts at -1 so that an id of 0 can be told from the initial value.
  int32_t _rewardChoiceId = -1;
};

class UIEntry_DungeonHiddenClear : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DungeonHiddenClear, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_DungeonHiddenClear>& f);
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<engine::RectTransform> _clear;
  engine::Ref<engine::RectTransform> _fail;
  engine::Ref<UITextTMPEx> _timer;
  engine::Ref<Arvelin::UIButton> _exitBtn;
  // Separate from the summary's countdown, so each window runs its own time and retries.
  DungeonLeaveCountdown _countdown;

 protected:
  void Awake() override;
  void OnDisable() override;
};

class UIPanel_DungeonReward : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_DungeonReward, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_DungeonReward>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;

  engine::Ref<UIEntry_DungeonClear> _Clear;
  engine::Ref<UIEntry_DungeonHiddenClear> _hiddenClear;
};

void RegisterDungeonRewardTemplates();

}  // namespace VORN
