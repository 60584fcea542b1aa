/*
 * Edits the player's play list in two scroll lists, all tracks on one side and the play list on
 * the other, and registers the layouts of both jukebox windows and their rows. Open copies the
 * saved list into _customList, and the buttons change only that copy. Each edit reads the selected
 * rows, runs the matching function of JukeBoxListEdit and rebuilds the rows, which start
 * unselected. The save button alone writes the copy back to the jukebox, so closing without saving
 * drops the changes.
 */
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"

#include <set>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/jukebox/UIPopup_JukeBox.h"

namespace VORN {

namespace jukebox_editor_types {
VORN_REGISTER_TYPE(UIPopup_JukeBoxList)
}  // namespace jukebox_editor_types

namespace {

using SlotType = UISlot_JukeBoxItemData::SlotType;

// Every jukebox track of the sound table, in table order.
std::vector<cSoundTable::RecordPtr> JukeboxTracks() {
  const auto* sounds = TableManager::soundTable();
  if (!sounds || !sounds->Records()) return {};
  return sounds->FindAll([](const cSoundTable::RecordPtr& r) { return r && r->CHECK_JUKEBOX; });
}

// Reads the selection from the row data, not from the cells, so rows scrolled out of view count
// too. The result keeps row order, which is the order added tracks take in the play list.
std::vector<int64_t> Selected(const UIPopup_JukeBoxList::Rows& rows) {
  std::vector<int64_t> out;
  for (const auto& row : rows)
    if (row->_isSelect->Value()) out.push_back(row->SoundIndex());
  return out;
}

}  // namespace

void UIPopup_JukeBoxList::DeclareFields(engine::WidgetFields<UIPopup_JukeBoxList>& f) {
  f.Field("_closeBtn", &UIPopup_JukeBoxList::_closeBtn);
  f.Field("_defaultTgl", &UIPopup_JukeBoxList::_defaultTgl);
  f.Field("_customTgl", &UIPopup_JukeBoxList::_customTgl);
  LoopListField(f, "_defaultScroll", &UIPopup_JukeBoxList::_defaultScroll, {"UISlot_JukeBoxItem"});
  LoopListField(f, "_customScroll", &UIPopup_JukeBoxList::_customScroll, {"UISlot_JukeBoxItem"});
  f.Field("_addBtn", &UIPopup_JukeBoxList::_addBtn);
  f.Field("_removeBtn", &UIPopup_JukeBoxList::_removeBtn);
  f.Field("_allClearBtn", &UIPopup_JukeBoxList::_allClearBtn);
  f.Field("_botBtn", &UIPopup_JukeBoxList::_botBtn);
  f.Field("_downBtn", &UIPopup_JukeBoxList::_downBtn);
  f.Field("_upBtn", &UIPopup_JukeBoxList::_upBtn);
  f.Field("_topBtn", &UIPopup_JukeBoxList::_topBtn);
  f.Field("_saveBtn", &UIPopup_JukeBoxList::_saveBtn);
}

void UIPopup_JukeBoxList::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_JukeBoxList> self(this);
  if (_closeBtn)
    _closeBtn->onClick().AddListener([self] {
      if (self) self->Back(engine::AnyList{engine::Any(true)});
    });
  // One helper serves both select-all toggles; the member pointers say which rows and which scroll
  // list belong to the toggle.
  const auto selectAll = [&self](const engine::Ref<Arvelin::UIToggle>& toggle, Rows UIPopup_JukeBoxList::*rows,
                                 engine::Ref<UILoopVerticalScrollRect> UIPopup_JukeBoxList::*list) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([self, rows, list](bool on) {
      if (!self || !self->_ToggleInit) return;
      // Sets every row of the list, in view or not, and the refresh then redraws the visible
      // cells.
      for (const auto& row : (*self.Get()).*rows) row->_isSelect->SetValue(on);
      if (auto* l = ((*self.Get()).*list).Get()) l->RefreshCells();
    });
  };
  selectAll(_defaultTgl, &UIPopup_JukeBoxList::_defaultRows, &UIPopup_JukeBoxList::_defaultScroll);
  selectAll(_customTgl, &UIPopup_JukeBoxList::_customRows, &UIPopup_JukeBoxList::_customScroll);
  const auto button = [&self](const engine::Ref<Arvelin::UIButton>& b, ButtonMode mode) {
    if (!b) return;
    engine::Ref<Arvelin::UIButton> pressed = b;
    b->onClick().AddListener([self, mode, pressed] {
      if (!self) return;
      if (mode == ButtonMode::ADD || mode == ButtonMode::REMOVE || mode == ButtonMode::ALLDELETE) {
        // Update disables these buttons when nothing is selected, and a click that still arrives
        // is dropped here. The sorting buttons need no such test, since ItemSort returns on an
        // empty selection.
        if (pressed && pressed->IsDisabledState()) return;
        self->MoveBGMItem(mode);
      } else {
        self->ItemSort(mode);
      }
    });
  };
  button(_addBtn, ButtonMode::ADD);
  button(_removeBtn, ButtonMode::REMOVE);
  button(_allClearBtn, ButtonMode::ALLDELETE);
  button(_botBtn, ButtonMode::BOT);
  button(_downBtn, ButtonMode::DOWN);
  button(_upBtn, ButtonMode::UP);
  button(_topBtn, ButtonMode::TOP);
  if (_saveBtn)
    _saveBtn->onClick().AddListener([self] {
      if (!self) return;
      JukeBoxSoundManager& box = SoundManager::JukeBoxManager();
      // Order matters: the old list is cleared, the edited one put in its place, and the file is
      // written last so that it holds the new list.
      box.ClearPlayList();
      box.JukeBoxSoundList() = self->_customList;
      box.PlayListFileSave(false);
    });
}

// Counts the selected rows each frame, so the buttons follow row taps, select-all and rebuilds
// without being told of them.
void UIPopup_JukeBoxList::Update() {
  const bool noDefault = GetScrollItemValueCount(0) == 0;
  const bool noCustom = GetScrollItemValueCount(1) == 0;
  if (_addBtn) _addBtn->SetIsDisabledState(noDefault);
  // Clear all also waits for a selected play-list row, although it clears the whole list.
  if (_removeBtn) _removeBtn->SetIsDisabledState(noCustom);
  if (_allClearBtn) _allClearBtn->SetIsDisabledState(noCustom);
}

VORN_OPEN_SHAPE(UIPopup_JukeBoxList, Args<>)
void UIPopup_JukeBoxList::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _ToggleInit = true;
  // A working copy, so edits do not reach the jukebox until they are saved.
  _customList = SoundManager::JukeBoxManager().JukeBoxSoundList();
  // The all-tracks list is derived anew from the sound table: with tracks 1, 2, 3 and a play list
  // holding 2, it becomes 1, 3.
  _soundList.clear();
  for (const auto& r : JukeboxTracks())
    if (std::find(_customList.begin(), _customList.end(), r->SOUND_INDEX) == _customList.end())
      _soundList.push_back(r->SOUND_INDEX);
  FillLists();
}

void UIPopup_JukeBoxList::Back(engine::AnyArgs args_) {
  // Ends a preview track before the window closes, so that it does not play on without the editor.
  if (SoundManager::JukeBoxManager().preBGMIdx > 0) SoundManager::JukeBoxManager().StopPrevBGM();
  Arvelin::UIPopup::Back(std::move(args_));
}

// Type 0 counts the all-tracks rows; any other value counts the play-list rows.
int32_t UIPopup_JukeBoxList::GetScrollItemValueCount(int32_t type) const {
  return static_cast<int32_t>(Selected(type == 0 ? _defaultRows : _customRows).size());
}

// Rebuilds both sides from the index lists. All rows are new and unselected, so an earlier
// selection does not survive.
void UIPopup_JukeBoxList::FillLists() {
  _defaultRows.clear();
  _customRows.clear();
  for (int64_t index : _soundList) _defaultRows.push_back(std::make_shared<UISlot_JukeBoxItemData>(SlotType::CUSTOM, index, false));
  // An entry the sound table lacks stays in the list and gets no row.
  for (int64_t index : _customList) {
    auto row = std::make_shared<UISlot_JukeBoxItemData>(SlotType::CUSTOM, index, false);
    if (row->SoundTableData) _customRows.push_back(std::move(row));
  }
  Show(_defaultScroll.Get(), _defaultRows);
  Show(_customScroll.Get(), _customRows);
}

// The old cells go before the list receives the new rows. A window without this scroll list is
// left as it is.
void UIPopup_JukeBoxList::Show(UILoopVerticalScrollRect* list, const Rows& rows) {
  if (!list) return;
  list->ClearCells();
  list->InitItemSetupArguments(rows);
}

void UIPopup_JukeBoxList::MoveBGMItem(ButtonMode BTNType) {
  // Works on copies and stores the results afterwards. Both selections are read before FillLists
  // replaces the rows that hold them.
  JukeBoxEditLists lists{_soundList, _customList};
  std::vector<int64_t> tracks;
  for (const auto& r : JukeboxTracks()) tracks.push_back(r->SOUND_INDEX);
  // The qualified name is needed: inside the class, the plain name would find this method and not
  // the free function.
  VORN::MoveBGMItem(BTNType, lists, Selected(_defaultRows), Selected(_customRows), tracks);
  _soundList = std::move(lists.soundList);
  _customList = std::move(lists.customList);
  FillLists();
  // The new rows are unselected, so the select-all toggles go back to off. This is done without
  // notifying, as their listeners would walk the rows again.
  if (_defaultTgl) _defaultTgl->SetIsOnWithoutNotify(false);
  if (_customTgl) _customTgl->SetIsOnWithoutNotify(false);
}

// Reorders the play list by its selected rows and rebuilds that side only, so the all-tracks rows
// keep their selection. Without a selection it returns before any cell is rebuilt.
void UIPopup_JukeBoxList::ItemSort(ButtonMode type) {
  const std::vector<int64_t> picked = Selected(_customRows);
  if (picked.empty()) return;
  VORN::ItemSort(type, _customList, std::set<int64_t>(picked.begin(), picked.end()));
  _customRows.clear();
  for (int64_t index : _customList) {
    auto row = std::make_shared<UISlot_JukeBoxItemData>(SlotType::CUSTOM, index, false);
    // As in FillLists, an index without a sound record stays in _customList but is not shown, so
    // it still takes up a place when entries move.
    if (row->SoundTableData) _customRows.push_back(std::move(row));
  }
  Show(_customScroll.Get(), _customRows);
  if (_customTgl) _customTgl->SetIsOnWithoutNotify(false);
}

// Clears the button flag on all rows of both lists, then hides the effect on the cells the lists
// currently have, since rows out of view have no cell to change.
void UIPopup_JukeBoxList::BtnFxClear() {
  for (const Rows* rows : {&_defaultRows, &_customRows})
    for (const auto& row : *rows) row->_isSelectBtn->SetValue(false);
  for (auto* list : {_defaultScroll.Get(), _customScroll.Get()})
    if (list)
      for (const auto& slot : list->ViewItemList())
        if (auto* item = dynamic_cast<UISlot_JukeBoxItem*>(slot.Get()); item && item->_fxPlay)
          item->_fxPlay->gameObject()->SetActive(false);
}

// Registers how the two windows and their shared row are laid out when they are built from
// templates.
void RegisterJukeBoxTemplates() {
  RegisterWindowTemplate<UIPopup_JukeBox>([](engine::TemplateContext& t, UIPopup_JukeBox& p) {
    // The now-playing line runs across its frame when "title - artist" is longer.
    p._curPlayBGMTMPMove = BuildScrollingLabel(t, "_curPlayBGMFrame", "_curPlayBGMTMPMove",
                                               {t.Value("nowPlayingWidth", 360.0f), 40.0f});
    // The list tabs across the top, the player's controls along the foot.
    CloseInCorner(p._close.Get());
    PlaceRowAt({p._uiToggleTab[0].Get(), p._uiToggleTab[1].Get()}, 250.0f, {160.0f, 50.0f}, 180.0f);
    // Seven controls 140 apart and centred on 0 run from -420 to 420, which puts play, the second,
    // at -280. That is the x given to pause below, so adding or removing a control here means
    // moving pause as well.
    PlaceRowAt({p._preBtn.Get(), p._playBtn.Get(), p._stopBtn.Get(), p._nextBtn.Get(), p._mixTgl.Get(),
                p._repeatTgl.Get(), p._editBtn.Get()},
               -300.0f, {120.0f, 50.0f}, 140.0f);
    // Pause stands where play does: one shows at a time.
    if (p._pauseBtn) PlaceInParent(p._pauseBtn->transform(), {-280.0f, -300.0f}, {120.0f, 50.0f});
  });
  // The list kinds across the top, the list's edits along the foot.
  RegisterWindowTemplate<UIPopup_JukeBoxList>([](engine::TemplateContext&, UIPopup_JukeBoxList& p) {
    CloseInCorner(p._closeBtn.Get());
    // The map's list and the player's own side by side: piled on the centre,
    // the player's list's view covered the map's rows.
    if (p._defaultScroll) PlaceInParent(p._defaultScroll->transform(), {-310.0f, -20.0f}, {600.0f, 460.0f});
    // The two views are 600 wide and centred at -310 and 310, so they span -610 to -10 and 10 to
    // 610, with a gap of 20 between them.
    if (p._customScroll) PlaceInParent(p._customScroll->transform(), {310.0f, -20.0f}, {600.0f, 460.0f});
    PlaceRowAt({p._defaultTgl.Get(), p._customTgl.Get()}, 250.0f, {160.0f, 50.0f}, 180.0f);
    // Eight buttons 140 apart run from -490 to 490; at a width of 120 each leaves 20 to the next.
    PlaceRowAt({p._addBtn.Get(), p._removeBtn.Get(), p._allClearBtn.Get(), p._topBtn.Get(), p._upBtn.Get(),
                p._downBtn.Get(), p._botBtn.Get(), p._saveBtn.Get()},
               -300.0f, {120.0f, 50.0f}, 140.0f);
  });
  // A row as wide as a list and one line of text high, its toggle and its
  // preview button side by side: piled on the row's centre, the preview
  // button took every tap meant for the toggle.
  engine::Templates::RegisterDefault<UISlot_JukeBoxItem>(
      [](engine::TemplateContext& t) {
        // At 560 the row fits inside the editor's 600-wide lists.
        constexpr engine::Vector2 kRow{560.0f, 72.0f};
        engine::EnsureRectTransform(&t.root())->SetSizeDelta(kRow);
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        // The same size is given as the preferred size, because a layout group that controls its
        // children sizes them by their layout element and not by the rectangle set above.
        le->preferredWidth = kRow.x;
        le->preferredHeight = kRow.y;
      },
      [](engine::TemplateContext&, UISlot_JukeBoxItem& row) {
        LayOutPartsInCell(row.transform());
        LetTapsThroughMarks(row.transform());
      });
}

}  // namespace VORN
