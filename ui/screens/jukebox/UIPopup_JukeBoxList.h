/*
 * Keeps, for each side of the editor, a vector of 64-bit indexes and a vector of shared row data,
 * and hands out the custom indexes and both row vectors read-only. The traffic runs both ways: row
 * slots find this window through the UIManager and call back into it when a preview starts.
 */
#pragma once
// The play-list editor: every jukebox track not in the play list beside the
// play list being edited, with select-all toggles, add, remove and clear
// all, four moves of the selected tracks, per-row previews and a save.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/jukebox/JukeBoxListEdit.h"
#include "ui/screens/jukebox/UISlot_JukeBoxItem.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_JukeBoxList : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_JukeBoxList, Arvelin::UIPopup)

 public:
  using Rows = std::vector<std::shared_ptr<UISlot_JukeBoxItemData>>;
  static void DeclareFields(engine::WidgetFields<UIPopup_JukeBoxList>& f);

  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  int32_t GetScrollItemValueCount(int32_t type) const;
  void MoveBGMItem(ButtonMode BTNType);
  void ItemSort(ButtonMode type);
  // UISlot_JukeBoxItem::OnPreview calls this before it raises its own row's preview flag and
  // starts the track.
  void BtnFxClear();

  // The raw pointer behind the Ref, owned elsewhere; test it for null before use, as the slots do
  // with their own Refs.
  Arvelin::UIToggle* DefaultTGL() const { return _defaultTgl.Get(); }
  Arvelin::UIToggle* CustomTGL() const { return _customTgl.Get(); }
  // A reference to the live member, not a snapshot: copy it before an edit if the old order is
  // still needed.
  const std::vector<int64_t>& customList() const { return _customList; }
  const Rows& DefaultRows() const { return _defaultRows; }
  const Rows& CustomRows() const { return _customRows; }

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UIToggle> _defaultTgl;
  engine::Ref<Arvelin::UIToggle> _customTgl;
  engine::Ref<UILoopVerticalScrollRect> _defaultScroll;
  engine::Ref<UILoopVerticalScrollRect> _customScroll;
  engine::Ref<Arvelin::UIButton> _addBtn;
  engine::Ref<Arvelin::UIButton> _removeBtn;
  engine::Ref<Arvelin::UIButton> _allClearBtn;
  engine::Ref<Arvelin::UIButton> _botBtn;
  engine::Ref<Arvelin::UIButton> _downBtn;
  engine::Ref<Arvelin::UIButton> _upBtn;
  engine::Ref<Arvelin::UIButton> _topBtn;
  engine::Ref<Arvelin::UIButton> _saveBtn;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FillLists();
  static void Show(UILoopVerticalScrollRect* list, const Rows& rows);

  bool _ToggleInit = false;
  std::vector<int64_t> _customList;
  std::vector<int64_t> _soundList;
  // The elements are shared pointers, so clearing this vector does not destroy a row that is still
  // held elsewhere, and a holder sees the same selection flags as the window.
  Rows _defaultRows;
  Rows _customRows;
};

// The window classes' templates.
void RegisterJukeBoxTemplates();

}  // namespace VORN
