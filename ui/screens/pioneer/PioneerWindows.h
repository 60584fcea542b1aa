/*
 * Declares the widgets of the screen from the smallest part up: the step stamp, ability row,
 * material slot and list card, then the detail entry that holds the first three, the panel that
 * pairs the card list with that entry, and the level popup. Data enters through Setup or Open as
 * an untyped argument list, and several classes add a typed Setup beside it. Table records travel
 * as shared pointers to const, so widgets can share a record but cannot change it through them. A
 * card reports a pick through a callback taking the record, and the popup reports a level through
 * a callback taking an integer.
 */
#pragma once
// The pioneer screen: the list of pioneer cards, the detail of one pioneer
// with its board of step stamps, ability rows, material slots, odds and
// manual or automatic step-ups, and the popup that picks the target level
// of an automatic run.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
// A forward declaration is enough here because the header only takes references to WidgetFields; a
// source file that defines a DeclareFields body needs the full template.
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
// Both records stay incomplete types here. Shared pointers to them can be held and copied, but
// reading a column needs the generated table header.
struct cPioneerTable_Record;
struct cPioneerReinTable_Record;
}  // namespace tbl

using PioneerRecord = std::shared_ptr<const tbl::cPioneerTable_Record>;
using PioneerReinRecord = std::shared_ptr<const tbl::cPioneerReinTable_Record>;

// One step stamp of the board.
class UIEntry_PioneerStemp : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PioneerStemp, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PioneerStemp>& f);
  // [pioneer record, stamp level from 1, current level].
  void Setup(const engine::AnyArgs& args_) override;
  // Typed form of the Setup above. Here index is the stamp level, which counts from 1, unlike
  // positions in the entry's _stemps array, which start at 0.
  void Setup(PioneerRecord table, int32_t index, int32_t curLevel);
  void UpdateUI();
  void HideEF();

  engine::Ref<engine::RectTransform> _line;
  engine::Ref<engine::RectTransform> _Opened;
  engine::Ref<engine::RectTransform> _next1;
  engine::Ref<engine::RectTransform> _addRein;
  engine::Ref<Arvelin::UITextTMP> _level;
  engine::Ref<engine::RectTransform> _OpenLine;
  engine::Ref<engine::RectTransform> _nextLine;
  engine::Ref<engine::RectTransform> _nextEF;
  engine::Ref<engine::RectTransform> _Open;
  engine::Ref<engine::RectTransform> _Fail1;
  engine::Ref<engine::RectTransform> _Fail2;
  engine::Ref<engine::RectTransform> _FailStepHold;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // The 64-bit index here is not the 32-bit _index member: the latter is the stamp level given to
  // Setup, so the two must not be compared as if they were the same number.
  void OnLevelChange(int64_t index, int32_t level, bool isUseStepHold);

  PioneerRecord _table;
  PioneerReinRecord _curReinTable;
  int32_t _index = 0;
  int32_t _curLevel = 0;
  bool _subscribed = false;
  rx::Disposable _levelEvents;
};

// One ability row: current and next value, or the level that unlocks it.
class UIPioneerStatusItem : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPioneerStatusItem, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIPioneerStatusItem>& f);
  // The number of arguments picks the mode of the row: four for a current and next value, two for
  // the level that unlocks it. Each value has its own type, so the next ability need not be of the
  // same type as the current one.
  void Set(int32_t type, float value, int32_t nextType, float nextValue);
  void Set(int32_t type, int32_t level);

  engine::Ref<engine::RectTransform> _lock;
  engine::Ref<UITextTMPEx> _name;
  engine::Ref<Arvelin::UITextTMP> _before;
  engine::Ref<engine::RectTransform> _next;
  engine::Ref<Arvelin::UITextTMP> _after;
};

// An item cell counting two item indexes together against a need; the
// anti-drop slot can be selected for use.
class UISlot_MaterialItem : public UISlot_ItemIcon {
  VORN_ENGINE_TYPE(UISlot_MaterialItem, UISlot_ItemIcon)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_MaterialItem>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Counts are 64-bit, like the item indexes, so keep the argument order in mind: swapping an
  // index and the need still compiles. Selection is off unless asked for, so plain material slots
  // can leave out the last argument.
  void Setup(int64_t index1, int64_t index2, int64_t need, bool isUseSelect = false);
  void SetSelected(bool value);
  void OnClick_Select() override;
  bool IsSelected() const;
  // Holding exactly the need is enough: 5 of 5 passes, 4 of 5 does not. Both numbers start at 0,
  // so a slot that was never set up also answers true. Selection plays no part here; ask
  // IsSelected for that.
  bool IsUse() const { return _count >= _maxCount; }
  int64_t Count() const { return _count; }
  int64_t MaxCount() const { return _maxCount; }

  engine::Ref<UITextTMPEx> _txtActive;

 private:
  void SetCover(float fill);

  bool _isUseSelect = false;
  int64_t _index1 = 0;
  int64_t _index2 = 0;
  int64_t _count = 0;
  int64_t _maxCount = 0;
};

// A card of the pioneer list.
class UISlot_PioneerListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PioneerListItem, Arvelin::UISlot)

 public:
  using ClickAction = std::function<void(PioneerRecord)>;
  static void DeclareFields(engine::WidgetFields<UISlot_PioneerListItem>& f);
  // [pioneer record, click action].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI();
  std::string GetRequireDesc(bool isMessage) const;
  bool IsOpen() const;
  // Borrowed pointer: the slot's Ref keeps its hold on the button, and the caller must not delete
  // it.
  Arvelin::UIButton* SlotBtn() const { return _btn.Get(); }
  // This is a reference to the member, not a copy, so it shows whatever record the card holds at
  // the time of reading. Copy the shared pointer to keep one record while the card may be bound to
  // another. It is null until a record has been set.
  const PioneerRecord& Table() const { return _table; }
  const std::string& PictureKey() const { return _currentBGAssetKey; }

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<UITextTMPEx> _name;
  engine::Ref<Arvelin::UITextTMP> _level;
  engine::Ref<engine::RectTransform> _lock;
  engine::Ref<Arvelin::UITextTMP> _lockText;
  engine::Ref<UICurrency> _price;
  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<engine::RectTransform> _openEffect;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void OnClick();
  void SendOpen();

  PioneerRecord _table;
  // Calling an empty std::function throws std::bad_function_call, so this has to hold a target
  // before it is invoked.
  ClickAction _onClick;
  std::string _currentBGAssetKey;
};

// The detail of one pioneer.
class UIEntry_PioneerMain : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PioneerMain, Arvelin::UIEntry)

 public:
  // These three constants size the Ref arrays below, so changing one changes how many widgets must
  // be bound. Valid stamp positions are 0 to 14.
  static constexpr size_t kStampCount = 15;
  static constexpr size_t kStatusCount = 6;
  static constexpr size_t kMaterialCount = 3;
  static void DeclareFields(engine::WidgetFields<UIEntry_PioneerMain>& f);

  // [pioneer record], or nothing to clear.
  void Setup(const engine::AnyArgs& args_) override;
  // An empty record is a legal state of this entry, the one IsTable reports as false.
  void Setup(PioneerRecord table);
  void Hide() override;
  void UpdateUIStemp();
  void UpdateUIInfo();
  void SetReinInfo();
  // 0 nothing lacking, 1 currency lacking, 2 a material lacking.
  int32_t CheckSendPioneerStepup(const tbl::cPioneerReinTable_Record& next) const;
  bool CheckDeclineStep();
  // Static, so the answer cannot depend on which pioneer the entry shows.
  static bool CheckPioneerNoticeSkipDay();
  // The action is taken by value, so it can be kept and run after this call has returned, for
  // instance once the player has answered.
  void OpenCheckBoxPopupPioneerStepup(std::function<void()> action);
  void SendPioneerStepup();
  void OnClick_StepUp();
  void OnClick_AutoUp();
  // The level has the same type as the argument of the popup's Completion, so a chosen level can
  // be passed on without conversion.
  void StartAutoUp(int32_t autoUpLevel);
  void StopAutoUp();
  void InitAutoUpBtn();
  void SetAutoUpUI(bool on);
  void InitEffect();
  // Test this before dereferencing Table(), which hands out the pointer even when it is null.
  bool IsTable() const { return static_cast<bool>(_table); }
  bool isUseAntiDropItem() const;
  // Sending and automatic running are separate flags, so a caller that must wait for the entry to
  // be idle has to look at both.
  bool IsSendStepup() const { return _isSendStepup; }
  bool IsPlayAutoUp() const { return _isPlayAutoUp; }
  int32_t Level() const { return _lv; }
  const PioneerRecord& Table() const { return _table; }
  const std::string& PictureKey() const { return _currentBGAssetKey; }
  // Null when no icon is bound, so callers have to check the result. The panel passes this value
  // on unchanged.
  engine::RectTransform* IconTF() const { return _icon ? _icon->rectTransform() : nullptr; }
  engine::RectTransform* InfoGroupTF() const { return _infoGroupTF.Get(); }

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UIButton> _btnProbability;
  std::array<engine::Ref<UIEntry_PioneerStemp>, kStampCount> _stemps;
  engine::Ref<engine::RectTransform> _infoGroupTF;
  engine::Ref<Arvelin::UITextTMP> _level;
  engine::Ref<UITextTMPEx> _name;
  std::array<engine::Ref<UIPioneerStatusItem>, kStatusCount> _Status;
  engine::Ref<UITextTMPEx> _nextLevel;
  engine::Ref<engine::RectTransform> _materialGroup;
  engine::Ref<engine::RectTransform> _maxLevelGroup;
  engine::Ref<engine::RectTransform> _ingAutoUp;
  // The anti-drop and rise slots below are separate members, so a loop over this array does not
  // reach them.
  std::array<engine::Ref<UISlot_MaterialItem>, kMaterialCount> _materials;
  engine::Ref<UISlot_MaterialItem> _antiDropMaterial;
  engine::Ref<UISlot_MaterialItem> _riseMaterial;
  engine::Ref<UICurrency> _cost;
  engine::Ref<Arvelin::UIButton> _btnUp;
  engine::Ref<Arvelin::UIButton> _btnAutoUp;
  engine::Ref<Arvelin::UIButton> _btnAutoUpStop;
  engine::Ref<Arvelin::UITextTMP> _txtReinPro;
  engine::Ref<Arvelin::UITextTMP> _txtDoubleReinPro;
  engine::Ref<Arvelin::UITextTMP> _txtDeclinePro;
  engine::Ref<Arvelin::UITextTMP> _txtDoubleDeclinePro;
  engine::Ref<engine::RectTransform> _efLow;
  engine::Ref<engine::RectTransform> _efMiddle;
  engine::Ref<engine::RectTransform> _efHigh;
  engine::Ref<engine::RectTransform> _efFail;
  engine::Ref<engine::RectTransform> _efNoFail;
  engine::Ref<engine::RectTransform> _efGradeDown;
  engine::Ref<engine::RectTransform> _efSuccess;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RecvPkt_PioneerStepup(int32_t result, int64_t index, int32_t step);
  engine::Routine PlayAutoUpLevel_Async(int32_t autoUpLevel);
  void FillStatusRows();

  PioneerRecord _table;
  int32_t _lv = 0;
  // May be empty. CheckSendPioneerStepup takes the record by reference, so test this pointer
  // before dereferencing it for that call.
  PioneerReinRecord _nextReinTable;
  bool _isSendStepup = false;
  bool _isPlayAutoUp = false;
  // Held as a member because an automatic run lasts longer than the call that starts it, and
  // StopAutoUp needs a way to reach it.
  engine::RoutineHandle _corAutoUp;
  std::string _currentBGAssetKey;
  rx::Disposable _inventoryEvents;
};

// OnClick_ScrollList takes the same argument as UISlot_PioneerListItem::ClickAction, so a card's
// click can lead to it with the picked record. The panel's two transform getters only forward to
// the entry.
class UIPanel_PioneerMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_PioneerMain, UIPanel_Active)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_PioneerMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void UpdateScrollUI();
  void OnClick_ScrollList(PioneerRecord record);

  // What the pioneer tutorial points at.
  engine::RectTransform* PioneerIconTF() const { return _entry ? _entry->IconTF() : nullptr; }
  // Null in two cases: no entry is bound, or the entry has no info group. One null check by the
  // caller covers both.
  engine::RectTransform* InfoGroupTF() const { return _entry ? _entry->InfoGroupTF() : nullptr; }
  UISlot_PioneerListItem* FirstSlot() const;
  Arvelin::UIButton* BtnHome() const { return _btnHome.Get(); }
  // Null when no entry is bound; the pointer is borrowed from the panel's Ref.
  UIEntry_PioneerMain* Entry() const { return _entry.Get(); }
  UILoopHorizontalScrollRect* List() const { return _scroll.Get(); }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;
  engine::Ref<UIEntry_PioneerMain> _entry;

 protected:
  void Awake() override;
};

// Has no link to the detail entry: it receives the lowest level and a completion in Open, and the
// chosen level goes back through that completion.
class UIPopup_Pioneer_Upgrade : public UIPopup_Active {
  VORN_ENGINE_TYPE(UIPopup_Pioneer_Upgrade, UIPopup_Active)

 public:
  using Completion = std::function<void(int32_t)>;
  static void DeclareFields(engine::WidgetFields<UIPopup_Pioneer_Upgrade>& f);
  // [lowest level, completion].
  void Open(engine::AnyArgs args_) override;
  void UpdateUI();
  // Reads 1 before Open has supplied a lowest level, so the value means something only for an
  // opened popup.
  int32_t Chosen() const { return _chosen; }

  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btnMin;
  engine::Ref<Arvelin::UIButton> _btnMinus;
  engine::Ref<Arvelin::UIButton> _btnPlus;
  engine::Ref<Arvelin::UIButton> _btnMax;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  int32_t _lowest = 1;
  int32_t _chosen = 1;
  // Holds whatever its target captured until it is replaced or the popup is destroyed, so captured
  // objects must stay valid that long.
  Completion _completion;
};

// A free function, so the code that calls it needs to name none of the classes above.
void RegisterPioneerTemplates();

}  // namespace VORN
