#pragma once
// The item acquisition feed: one rising line per acquisition, one every
// quarter second, each for a second; currencies have their own line. Beside
// it, the acquisition notice: two banners that the lines' appear clips play.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "framework/UIControl.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace VORN {
namespace tbl {
struct cItemBasicTable_Record;
}  // namespace tbl

class UISlot_ItemAcquisitionBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemAcquisitionBase, Arvelin::UISlot)

 public:
  struct ItemAcquisitionBaseSetupArgs {};
  void Setup(const engine::AnyArgs&) override {}
  // Shows the line filled from a setup record (an ItemAcuisitionSetupArgs).
  void OnAcquireItem(engine::Any setupRecord);
  // The feed's own path: Setup without boxing the two numbers.
  virtual void ShowItem(int64_t /*itemIndex*/, int64_t /*count*/) {}
  void PlayAnimation();
  virtual bool IsCurrencyLine() const { return false; }

  engine::Ref<engine::Animation> _animation;
  // When the feed takes the shown line back (the scaled clock).
  double _hideAt = 0;
};

class UISlot_ItemAcquisition : public UISlot_ItemAcquisitionBase {
  VORN_ENGINE_TYPE(UISlot_ItemAcquisition, UISlot_ItemAcquisitionBase)

 public:
  struct ItemAcuisitionSetupArgs : ItemAcquisitionBaseSetupArgs {
    int64_t itemIndex = 0;
    int64_t count = 0;
  };
  static constexpr const char* ITEM_TEXT_FORMAT = "{0} x{1}";
  void Setup(const engine::AnyArgs& args_) override;
  void ShowItem(int64_t itemIndex, int64_t count) override;
  void Hide() override;

  engine::Ref<engine::Image> _imgItem;
  engine::Ref<engine::Text> _txtItemCount;
  engine::Ref<engine::Text> _txtItemText;

 private:
  void Apply(int64_t index, int64_t count, bool fromRecord);
  void OnIcon(engine::Sprite* sprite);

  // What the icon's arrival writes; kept on the line so that its callback
  // carries only the line's handle.
  std::shared_ptr<const tbl::cItemBasicTable_Record> _row;
  int64_t _count = 0;
  bool _fromRecord = false;
  // The localised name of _nameIndex (escaped: table text is never markup)
  // and the line's text, reused by the next acquisition of the same item.
  int64_t _nameIndex = 0;
  std::string _name;
  std::string _itemText;
};

class UISlot_VisAcquisition : public UISlot_ItemAcquisitionBase {
  VORN_ENGINE_TYPE(UISlot_VisAcquisition, UISlot_ItemAcquisitionBase)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  void ShowItem(int64_t itemIndex, int64_t count) override;
  bool IsCurrencyLine() const override { return true; }

  engine::Ref<engine::Image> _imgItem;
  engine::Ref<engine::Text> _txtCount;
};

// Two banners, one for items and one for currencies, each shown and played
// when its line appears.
class UIEntry_GetItemNotice : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GetItemNotice, Arvelin::UIEntry)

 public:
  static constexpr const char* kNoticeClip = "GetItemNotice";
  static constexpr float kNoticeSeconds = 1.0f;
  void Setup(const engine::AnyArgs&) override {}
  void PlayItemAnim();
  void PlayVisAnim();

  engine::Ref<engine::GameObject> _itemNotice;
  engine::Ref<engine::GameObject> _visNotice;
  engine::Ref<engine::Animation> _itemNoticeAnimation;
  engine::Ref<engine::Animation> _visNoticeAnimation;

  static UIEntry_GetItemNotice* Build(engine::GameObject& root);

 protected:
  void Awake() override;
};

// The layout's binding of a line's appear clip to the notice of the feed it
// shows in: the clip's "PlayItemAnim" and "PlayVisAnim" events.
class UIGetItemNoticeEvent : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UIGetItemNoticeEvent, engine::Behaviour)

 public:
  void OnAnimationEvent(std::string_view functionName) override;

 private:
  engine::Ref<UIEntry_GetItemNotice> _notice;
};

class UIEntry_ItemAcquisitionHud : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemAcquisitionHud, Arvelin::UIEntry)

 public:
  static constexpr float INTERVAL_UI_APPEAR = 0.25f;
  static constexpr float INTERVAL_UI_DISAPPEAR = 1.0f;
  static constexpr float kRise = 60.0f;
  static constexpr float kStartY = -210.0f;
  static constexpr size_t kDefaultMaxPending = 200;
  static constexpr const char* kAppearClip = "ItemAcquisitionAppear";

  void AddItemData(std::pair<int64_t, int64_t> item);
  void AddItemData(const std::vector<std::pair<int64_t, int64_t>>& items);
  // [a Dictionary of item index to count]
  void Setup(const engine::AnyArgs& args_) override;
  void Init(engine::AnyArgs args_) override;
  bool IsShowComplete() const { return _isShowComplete; }
  size_t PendingCount() const { return _waitingItemDataQueue.size(); }
  const std::vector<engine::Ref<UISlot_ItemAcquisitionBase>>& Lines() const { return _itemTransformControlList; }
  // Pending lines beyond this drop the oldest.
  void SetMaxPending(size_t max) { _maxPending = max < 1 ? 1 : max; }
  engine::GameObject* SlotItemAcquisition() const { return _slotItemAcquisition.Get(); }
  engine::GameObject* SlotVisAcquisition() const { return _slotVisAcquisition.Get(); }

  engine::Ref<engine::GameObject> _slotItemAcquisition;
  engine::Ref<engine::GameObject> _slotVisAcquisition;
  engine::Ref<engine::Transform> _contents;

  // The two line templates and the notice's layout.
  static void RegisterTemplates();
  static UIEntry_ItemAcquisitionHud* Build(engine::GameObject& root);

 protected:
  // A panel over the HUD deactivates the feed and the engine stops its
  // routines: the lines they would have taken back are taken back here.
  void OnDisable() override;
  void OnEnable() override;
  // Takes back the lines whose second is up: a clock check in place of a
  // routine for each line.
  void Update() override;

 private:
  void Enqueue(std::pair<int64_t, int64_t> item);
  void StartLoop();
  engine::Routine ShowLoop();
  void ShowLine(std::pair<int64_t, int64_t> item);
  UISlot_ItemAcquisitionBase* TakeLine(bool currency);
  void ReturnLine(UISlot_ItemAcquisitionBase* line);
  void ClearLines();

  // A ring over storage that only grows (to the pending bound), so a steady
  // feed reuses it; a deque would take a block every few dozen lines.
  class PendingRing {
   public:
    using Item = std::pair<int64_t, int64_t>;
    bool empty() const { return _size == 0; }
    size_t size() const { return _size; }
    const Item& front() const { return _items[_head]; }
    void pop_front() {
      _head = (_head + 1) % _items.size();
      --_size;
    }
    void push_back(Item item) {
      if (_size == _items.size()) Grow();
      _items[(_head + _size) % _items.size()] = item;
      ++_size;
    }
    void clear() { _head = _size = 0; }

   private:
    void Grow() {
      std::vector<Item> grown(_items.empty() ? 16 : _items.size() * 2);
      for (size_t i = 0; i < _size; ++i) grown[i] = _items[(_head + i) % _items.size()];
      _items = std::move(grown);
      _head = 0;
    }
    std::vector<Item> _items;
    size_t _head = 0;
    size_t _size = 0;
  };
  PendingRing _waitingItemDataQueue;
  std::vector<engine::Ref<UISlot_ItemAcquisitionBase>> _itemAcquisitionPool;
  std::vector<engine::Ref<UISlot_ItemAcquisitionBase>> _visAcquisitionPool;
  std::vector<engine::Ref<UISlot_ItemAcquisitionBase>> _itemTransformControlList;
  size_t _maxPending = kDefaultMaxPending;
  bool _isShowComplete = true;
};

}  // namespace VORN
