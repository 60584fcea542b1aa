#pragma once
// The hero-picking list of the dress room and the team-setting screens: hero
// cards over a loop list, owned heroes first, one selection shared by all
// cells, drags on the list passed to the owner with their axis; and the base
// of the panels that host it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/screens/character/hero/HeroListFilter.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_CharacterList : public Arvelin::UIEntry,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UIEntry_CharacterList, Arvelin::UIEntry)

 public:
  enum class eDragAxis : int32_t { None = 0, Horizontal = 1, Vertical = 2 };
  using Record = std::shared_ptr<UISlot_PlayerCharacter::cPlayerChracterSetupParams>;
  using OnDragAction = std::function<void(engine::PointerEventData&, eDragAxis)>;

  class cCharacterListSetupParams {
   public:
    std::vector<Record> slotInitDatas;
    bool isFilterResetToDefault = false;
    bool isSortByCharacterOrder = false;
    OnDragAction onBeginDrag;
    OnDragAction onDrag;
    OnDragAction onEndDrag;
  };

  static constexpr const char* CHARACTER_LIST_SIZE_FORMAT = "{0}/{1}";

  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterList>& f);

  // [0] cCharacterListSetupParams, [1] the dress-room sort flag, [2] the
  // cells share the selection, [3] the hero shown as selected.
  void Setup(const engine::AnyArgs& args_) override;
  void Filtering(std::shared_ptr<cFilterOption> option, bool isSortByCharacterOrder, bool isActiveReactiveSelect,
                 int64_t selectIdx);
  void RefreshCharacterList();
  void SetCharacterList(const std::vector<UILoopScrollRect::Row>& rows);
  int32_t GetCharSlotIdx(int64_t characterIndex) const;
  UISlot_PlayerCharacter* GetViewItem(int64_t characterIndex) const;
  void RefillCells(int32_t row);
  void SetCharacterSlotItemAsClicked(int32_t row);
  void UpdateCharSlot(bool isFirstChar, bool isSlotLock);
  static int32_t AllCharacterCount();
  static int32_t OwnCharacterCount();
  // 0 when both or neither are owned, -1 when only x is, 1 when only y is.
  static int32_t SeparateByOwned(const runtime::Dictionary<int64_t, bool>& owned, int64_t x, int64_t y);
  static int32_t SortOutOfOnesCharacters(const tbl::cCharacterBasicTable_Record& x,
                                         const tbl::cCharacterBasicTable_Record& y);
  // The axis a drag from `start` to `now` has taken; None while undecided.
  static eDragAxis DragAxisOf(engine::Vector2 start, engine::Vector2 now);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  const std::vector<Record>& FilterResult() const { return _filterResult; }
  const std::shared_ptr<rx::ReactiveProperty<int64_t>>& SelectCharReactive() const { return _selectCharReactive; }
  const std::shared_ptr<cFilterOption>& FilterOption() const { return _filterOption; }
  const runtime::Dictionary<int64_t, std::shared_ptr<cCharacterSlotSyncData>>& SlotSyncDataTable() const {
    return _characterSlotSyncDataTable;
  }
  UILoopScrollRect* ScrollRect() const { return _scrollRect.Get(); }
  // Puts the filter button and the count where a window's template shows them.
  static void LayOutHeader(UIEntry_CharacterList& list);
  eDragAxis DragAxis() const { return _dragAxis; }

  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterListSize;
  engine::Ref<UILoopScrollRect> _scrollRect;
  bool _slotDragDropEnable = true;

 protected:
  void Awake() override;

 private:
  runtime::Dictionary<int64_t, std::shared_ptr<cCharacterSlotSyncData>> _characterSlotSyncDataTable;
  std::vector<Record> _slotInitDatas;
  std::vector<Record> _filterResult;
  // The list owns the selection; its cells only subscribe.
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _selectCharReactive =
      std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  std::shared_ptr<cFilterOption> _filterOption = std::make_shared<cFilterOption>();
  engine::Vector2 _dragStartPosition{};
  eDragAxis _dragAxis = eDragAxis::None;
  OnDragAction _onBeginDrag;
  OnDragAction _onDrag;
  OnDragAction _onEndDrag;
};

// The base of the panels that host a hero list (the dress room, the
// formation windows).
class UIPanel_CharacterListBase : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_CharacterListBase, UIPanel_Active)

 public:
  struct sCharacterInfo {
    int64_t index = 0;
    uint64_t Uid = 0;
  };

  void Open(engine::AnyArgs args_) override;
  virtual void InitCharacterList() = 0;
  virtual void SelectPlayerCharacterSlot(UISlot_CharacterBase* slot, int64_t characterIndex);

  UIEntry_CharacterList* EntryCharacterList() const { return entryCharacterList.Get(); }
  bool IsCharacterSelected() const { return static_cast<bool>(curSelectCharacterSlot); }
  static const std::vector<sCharacterInfo>& OwnCharacterInfos() { return ownCharacterInfos; }
  // The owned heroes whose table row may be viewed, in the owned-hero map's order.
  static void RebuildOwnCharacterInfos();

  engine::Ref<UIEntry_CharacterList> entryCharacterList;
  engine::Ref<UISlot_CharacterBase> curSelectCharacterSlot;

 protected:
  void Awake() override;

  static inline std::vector<sCharacterInfo> ownCharacterInfos;
};

void RegisterCharacterListEntryTemplates();

}  // namespace VORN
