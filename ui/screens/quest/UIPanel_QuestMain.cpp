/*
 * Shows the quests of one city as foldable groups and keeps the list, the details and the action
 * buttons in step with one selected quest. Opening picks a city; UpdateUI then clears the
 * selection, and FilteringBy collects that city's quests of one type, groups them, chooses a
 * default selection and hands the groups to the scroll list, whose cells fill their own rows. The
 * selection is a static that rows read while they are set up, so it has to be settled before the
 * list is. A tap on a row goes back through SetSelected, which repaints the visible rows and the
 * details. Folding a group changes its height first and then has the list recompute its bounds.
 */
#include "ui/screens/quest/UIPanel_QuestMain.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace quest_log_types {
VORN_REGISTER_TYPE(Item_QuestList_Sub)
VORN_REGISTER_TYPE(Item_QuestList_Main)
VORN_REGISTER_TYPE(UIScrollQuestMainList)
VORN_REGISTER_TYPE(UIPanel_QuestMain)
}  // namespace quest_log_types

namespace quest_local_QuestMain {

using QuestState = cQuestData::E_QUEST_STATE;
// These names tie together the template registration, the row lookup in NewQuestRow and the cell
// named in DeclareFields, so each must stay the same in all of its uses.
constexpr const char* kGroupCell = "Item_QuestList_Main";
constexpr const char* kQuestRow = "Item_QuestList_Sub";
// Both heights size the templates and also stand in when a title or row has no rect to measure. A
// group of three quests is 60 + 3 * 40 = 180 high.
constexpr float kTitleHeight = 60.0f;
constexpr float kRowHeight = 40.0f;

// sizeDelta is the real height only while the rect's top and bottom anchors coincide; on a
// stretched rect it would be a difference from the parent's height.
float HeightOf(const engine::Component* c, float fallback) {
  const auto* rt = engine::RectOf(c);
  return rt ? rt->sizeDelta().y : fallback;
}

// Rows hang from the top of their group, which grows downwards with them.
void TopAnchored(engine::Component* c) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
  }
}

// Returns null when the template cannot be loaded, there is no parent or the copy has no row
// component, so callers test the result before placing it.
Item_QuestList_Sub* NewQuestRow(engine::Transform* parent) {
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kQuestRow));
  engine::GameObject* copy = original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
  Item_QuestList_Sub* row = copy ? copy->GetComponent<Item_QuestList_Sub>() : nullptr;
  TopAnchored(row);
  return row;
}

void BuildQuestRow(engine::TemplateContext& t) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({400.0f, kRowHeight});
  auto* row = t.root().AddComponent<Item_QuestList_Sub>();
  row->_btn = t.Widget<Arvelin::UIButton>("_btn");
  Place(row->_btn.Get(), 0.0f, 0.0f, 400.0f, kRowHeight);
  // The texts sit on their buttons, so that a tap on them is the button's.
  row->_Text_SubName = t.Widget<Arvelin::UITextTMP>("_btn/_Text_SubName");
  Place(row->_Text_SubName.Get(), 0.0f, 0.0f, 380.0f, kRowHeight);
  // The marks start hidden; SetQusetItem and UpdateSelectedUI switch them on. The child's name is
  // found by comparing field addresses and the last branch is a catch-all, so another mark in this
  // list needs its own branch or it would be bound to _Fx_ing.
  for (auto* mark : {&row->_Img_Lock, &row->_Img_Cheak, &row->_Img_IconSelect, &row->_Fx_ing}) {
    const char* name = mark == &row->_Img_Lock ? "_Img_Lock"
                       : mark == &row->_Img_Cheak ? "_Img_Cheak"
                       : mark == &row->_Img_IconSelect ? "_Img_IconSelect"
                                                       : "_Fx_ing";
    *mark = engine::EnsureRectTransform(t.Child(name));
    (*mark)->gameObject()->SetActive(false);
  }
}

void BuildGroupCell(engine::TemplateContext& t) {
  engine::RectTransform* root = engine::EnsureRectTransform(&t.root());
  root->SetSizeDelta({400.0f, kTitleHeight + kRowHeight});
  root->SetPivot({0.5f, 1.0f});
  // Awake of the group looks this component up, and ApplyHeight writes the folded or unfolded
  // height into it.
  t.root().AddComponent<engine::LayoutElement>();
  auto* group = t.root().AddComponent<Item_QuestList_Main>();
  group->_btn = t.Widget<Arvelin::UIButton>("_btn");
  TopAnchored(group->_btn.Get());
  Place(group->_btn.Get(), 0.0f, 0.0f, 400.0f, kTitleHeight);
  group->_Text_Title = t.Widget<Arvelin::UITextTMP>("_btn/_Text_Title");
  Place(group->_Text_Title.Get(), 0.0f, 0.0f, 380.0f, kTitleHeight);
  // The first quest row, which the others copy.
  Item_QuestList_Sub* first = NewQuestRow(t.root().transform());
  if (first) {
    // The row starts where the title bar ends. Awake reads this position back as the base from
    // which Setup places the further rows.
    Place(first, 0.0f, -kTitleHeight, 400.0f, kRowHeight);
    group->list.emplace_back(first);
  }
}

}  // namespace quest_local_QuestMain
using namespace quest_local_QuestMain;

// --- A quest row ------------------------------------------------------------------

void Item_QuestList_Sub::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cQuestData> data;
  // With a missing or mistyped argument the row keeps its former quest and appearance.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data)) return;
  _data = std::move(data);
  UpdateSelectedUI();
  SetQusetItem();
}

void Item_QuestList_Sub::SetQusetItem() {
  if (!_data) return;
  const QuestState state = _data->State();
  // At most one of these three marks shows. Any other state, such as QUEST_CAN_ACCEPT or
  // QUEST_CAN_COMPLETE, leaves all of them hidden.
  dungeon_ui::Show(_Img_Cheak.Get(), state == QuestState::QUEST_COMPLETE);
  dungeon_ui::Show(_Img_Lock.Get(), state == QuestState::QUEST_NONE);
  dungeon_ui::Show(_Fx_ing.Get(), state == QuestState::QUEST_DOING);
  const auto& basic = _data->BasicTable();
  // A quest without a table entry gets an empty title, so a reused row does not go on showing the
  // previous quest's name.
  if (_Text_SubName) _Text_SubName->SetText(basic ? TableManager::GetLocalizeString(basic->QUEST_TITLE.view()) : "");
}

void Item_QuestList_Sub::UpdateSelectedUI() {
  // Compares the shared objects, not quest indexes, so the selection must be the very instance the
  // row was given. The null test keeps an empty row dark when nothing is selected, as two null
  // pointers would compare equal.
  dungeon_ui::Show(_Img_IconSelect.Get(), _data && _data == UIPanel_QuestMain::SelectedQuestData);
}

void Item_QuestList_Sub::OnEnable() {
  Arvelin::UISlot::OnEnable();
  // OnEnable can run again whenever the row is hidden and shown, as folding does; the flag keeps
  // the click handler from being attached a second time.
  if (_wired) return;
  _wired = true;
  engine::Ref<Item_QuestList_Sub> self(this);
  dungeon_ui::Click(_btn.Get(), [self] {
    if (!self) return;
    // Lights this row at once; SetSelected then repaints the visible rows, which takes the
    // highlight off the one chosen before.
    dungeon_ui::Show(self->_Img_IconSelect.Get(), true);
    if (auto* log = UIManager::GetWindow<UIPanel_QuestMain>()) log->SetSelected(self->_data);
  });
}

// --- A group ------------------------------------------------------------------------

void Item_QuestList_Main::Awake() {
  Arvelin::UISlot::Awake();
  if (!list.empty() && list.front()) {
    if (const auto* rt = engine::RectOf(list.front().Get())) _initPos = rt->anchoredPosition();
  }
  _layoutElement = gameObject()->GetComponent<engine::LayoutElement>();
  engine::Ref<Item_QuestList_Main> self(this);
  dungeon_ui::Click(_btn.Get(), [self] {
    if (!self) return;
    // The height has to change before UpdateScroll, which lays the groups out by their new sizes.
    self->SetClose(!self->_isClose);
    if (auto* log = UIManager::GetWindow<UIPanel_QuestMain>()) log->UpdateScroll();
  });
}

float Item_QuestList_Main::TitleHeight() const { return _btn ? HeightOf(_btn.Get(), kTitleHeight) : kTitleHeight; }
// The first row stands for all of them: group heights and scroll offsets assume rows of equal
// height.
float Item_QuestList_Main::SubItemHeight() const {
  return !list.empty() && list.front() ? HeightOf(list.front().Get(), kRowHeight) : kRowHeight;
}

void Item_QuestList_Main::ApplyHeight(float height) {
  auto* rt = engine::EnsureRectTransform(gameObject());
  rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
  // The rect and the layout element get the same height, so a parent layout that sizes its
  // children by preferredHeight does not undo the size set above.
  if (_layoutElement) _layoutElement->preferredHeight = height;
  // The list's content lays its groups out again with the new height.
  engine::Transform* content = ParentTM();
  engine::LayoutRebuilder::MarkLayoutForRebuild(content ? engine::FindRectTransform(content->gameObject()) : rt);
}

void Item_QuestList_Main::Setup(const engine::AnyArgs& args_) {
  quest_log::QuestGroup group;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(group)) return;
  _data = std::move(group);
  if (_Text_Title) _Text_Title->SetText(TableManager::GetLocalizeString(_data.title));
  // A cell that is set up again always starts unfolded, whatever the group it showed before.
  _isClose = false;
  const float rowHeight = SubItemHeight();
  for (size_t i = 0; i < _data.quests.size(); ++i) {
    // Rows are added only when a group needs more than the cell already has, and are kept for
    // later groups.
    if (i >= list.size()) {
      // New rows go under the first row's parent, because _initPos is measured in that parent's
      // space.
      engine::Transform* parent = !list.empty() && list.front() ? list.front()->transform()->parent() : transform();
      Item_QuestList_Sub* row = NewQuestRow(parent);
      if (!row) break;
      // Rows step downwards from the first one: with _initPos.y at -60 and rows 40 high, index 1
      // lands at -100 and index 2 at -140.
      Place(row, _initPos.x, _initPos.y - rowHeight * static_cast<float>(i), 400.0f, rowHeight);
      list.emplace_back(row);
    }
    if (Item_QuestList_Sub* row = list[i].Get()) {
      // The row is filled before it is shown, so a reused one does not appear with its old quest.
      row->Setup(engine::AnyList{engine::Any(_data.quests[i])});
      dungeon_ui::Show(row, true);
    }
  }
  // Hides what is left over from a longer group: a cell with five rows that now gets three quests
  // hides rows 3 and 4.
  for (size_t i = _data.quests.size(); i < list.size(); ++i) dungeon_ui::Show(list[i].Get(), false);
  ApplyHeight(TitleHeight() + rowHeight * static_cast<float>(_data.quests.size()));
}

void Item_QuestList_Main::SetClose(bool isClose) {
  _isClose = isClose;
  // Unfolding must not bring back surplus rows of an earlier, longer group, hence the test against
  // the quest count. With five rows and three quests, rows 0 to 2 show and the height is 180;
  // folded, it is the title's 60.
  for (size_t i = 0; i < list.size(); ++i) dungeon_ui::Show(list[i].Get(), !isClose && i < _data.quests.size());
  ApplyHeight(isClose ? TitleHeight() : TitleHeight() + SubItemHeight() * static_cast<float>(_data.quests.size()));
}

void Item_QuestList_Main::UpdateSelectedUI() {
  for (const auto& row : list)
    if (row && row->gameObject()->activeSelf()) row->UpdateSelectedUI();
}

bool Item_QuestList_Main::CheckQuest(const std::shared_ptr<cQuestData>& data, int32_t& index) const {
  for (size_t i = 0; i < _data.quests.size(); ++i)
    if (_data.quests[i] == data) {
      index = static_cast<int32_t>(i);
      return true;
    }
  index = -1;
  return false;
}

// --- The list -------------------------------------------------------------------------

void UIScrollQuestMainList::Setup(const std::vector<quest_log::QuestGroup>& groups) {
  std::vector<Row> rows;
  rows.reserve(groups.size());
  // Each list row holds a single argument, its group. Item_QuestList_Main::Setup and ScrollToCell
  // both read it at position 0.
  for (const auto& group : groups) rows.push_back(Row{engine::Any(group)});
  InitItemSetupArguments(rows);
  RebuildLayout();
}

// Lays out immediately instead of waiting for the next layout pass, since ScrollToCell reads and
// shifts the content's position straight afterwards.
void UIScrollQuestMainList::RebuildLayout() {
  // Each group sized itself by its rows: place them under one another.
  if (engine::RectTransform* rt = content()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void UIScrollQuestMainList::UpdateSelectedUI() {
  // Both ends of the visible range are included. Cells outside it are not touched; a row also
  // works out its highlight in its own Setup.
  for (int i = viewStartIndex; i <= viewEndIndex; ++i)
    if (auto* cell = dynamic_cast<Item_QuestList_Main*>(GetItemFromIndex(i))) cell->UpdateSelectedUI();
}

void UIScrollQuestMainList::ScrollToCell(const std::shared_ptr<cQuestData>& data) {
  if (!data) return;
  // Searches the setup arguments rather than the cells, because a group outside the view may have
  // no cell to ask.
  auto& rows = ItemSetupArgList();
  for (size_t i = 0; i < rows.size(); ++i) {
    quest_log::QuestGroup group;
    if (rows[i].empty() || !rows[i][0].TryGet(group)) continue;
    const auto at = std::find(group.quests.begin(), group.quests.end(), data);
    if (at == group.quests.end()) continue;
    // Restarts the list with the quest's group as its first cell, so the offset below only has to
    // cover distances inside that group.
    RefillCells(static_cast<int>(i));
    RebuildLayout();
    // From the group's top down past its title and the rows above the quest's.
    auto* first = dynamic_cast<Item_QuestList_Main*>(GetItemFromIndex(viewStartIndex));
    engine::RectTransform* rt = content();
    if (!first || !rt) return;
    // For the third quest, at position 2, this is 2 * 40 + 60 = 140. Moving the content up by that
    // much brings the quest's row to the top of the view.
    const float offset = first->SubItemHeight() * static_cast<float>(at - group.quests.begin()) + first->TitleHeight();
    SetContentAnchoredPosition(rt->anchoredPosition() + engine::Vector2{0.0f, offset});
    return;
  }
}

// The cells keep their setup (a folded group stays folded); only their
// places follow the new heights.
// The groups are placed at once; the list's bounds follow two frames later,
// once the folded or unfolded rows have their sizes, and a newer request
// replaces a pending one.
void UIScrollQuestMainList::UpdateBounds() {
  RebuildLayout();
  StopRoutine(delayUpdateBounds);
  // A routine needs an active object to run on, so a hidden list updates its bounds right away.
  if (!gameObject()->activeInHierarchy()) return UILoopVerticalScrollRect::UpdateBounds(true);
  engine::Ref<UIScrollQuestMainList> self(this);
  // The reference is passed as a parameter, not captured: a coroutine copies its parameters into
  // its own frame, while captures live in the temporary lambda and would be gone after the first
  // wait.
  delayUpdateBounds = StartRoutine([](engine::Ref<UIScrollQuestMainList> me) -> engine::Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The list may have been destroyed during the two frames, so the reference is tested again.
    // The base class is named because this class's own UpdateBounds, which takes no argument,
    // hides the inherited one.
    if (me) me->UILoopVerticalScrollRect::UpdateBounds(true);
  }(self));
}

// --- The panel ---------------------------------------------------------------------------

void UIPanel_QuestMain::DeclareFields(engine::WidgetFields<UIPanel_QuestMain>& f) {
  using P = UIPanel_QuestMain;
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnPrevCity", &P::_btnPrevCity);
  f.Field("_btnNextCity", &P::_btnNextCity);
  f.Field("_textCityName", &P::_textCityName);
  f.Field("_textQuestCount", &P::_textQuestCount);
  f.Field("_sliderRate", &P::_sliderRate);
  f.Field("_tgl", &P::_tgl);
  f.Field("_tglFilters", &P::_tglFilters);
  TabSetField(f, "_tglFilters", &P::_tabSet, 2, 0);
  LoopListField(f, "_LoopScroll", &P::_LoopScroll, {kGroupCell, {420.0f, 520.0f}});
  f.Field("_Area_Info", &P::_Area_Info,
          std::function<UIEntry_QuestInfo*(engine::TemplateContext&, const std::string&)>(&QuestInfoAt));
  f.Field("_btnQuestAccept", &P::_btnQuestAccept);
  f.Field("_btnQuestReward", &P::_btnQuestReward);
  f.Field("_btnTalkHistory", &P::_btnTalkHistory);
  f.Field("_imageCityBanner", &P::_imageCityBanner);
}

void UIPanel_QuestMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_QuestMain> self(this);
  dungeon_ui::Click(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
  dungeon_ui::Click(_btnBack.Get(), [] { Arvelin::BaseUIManager::CloseWindow(false); });
  dungeon_ui::Click(_btnPrevCity.Get(), [self] {
    // With no earlier city to go to, the tap does nothing; only the button for the next city
    // answers with a message.
    if (self && self->SetHasQuestMapListIndex(self->_curMainMapListIndex, false)) self->UpdateUI();
  });
  dungeon_ui::Click(_btnNextCity.Get(), [self] {
    if (!self) return;
    // A negative position means the current city has no place in the list, so there is nothing to
    // step from and the message opens instead.
    if (self->_curMainMapListIndex >= 0 && self->SetHasQuestMapListIndex(self->_curMainMapListIndex, true)) {
      self->UpdateUI();
      return;
    }
    Utils::OpenMsg("UI_QUEST_AREALOCK_MESSAGE");
  });
  for (size_t i = 0; i < _tglFilters.size(); ++i)
    if (_tglFilters[i])
      Arvelin::Extensions::SetEvent(_tglFilters[i].Get(), std::function<void(bool)>([self, i](bool on) {
                                      // The toggle being switched off reports as well; ignoring it
                                      // keeps one change of tab from filtering twice.
                                      if (!self || !on) return;
                                      self->FilteringBy(i == 0 ? FilterType::Main : FilterType::Sub);
                                      // FilteringBy may have changed the selection but does not
                                      // refresh the details or the buttons, so this has to follow
                                      // it.
                                      self->UpdateInfo();
                                    }));
  dungeon_ui::Click(_btnQuestAccept.Get(), [self] {
    if (self) self->GoToQuest(QuestState::QUEST_CAN_ACCEPT);
  });
  dungeon_ui::Click(_btnQuestReward.Get(), [self] {
    if (self) self->GoToQuest(QuestState::QUEST_CAN_COMPLETE);
  });
  dungeon_ui::Click(_btnTalkHistory.Get(), [] {
    // The selection is read at the moment of the tap, not when the handler is attached.
    if (SelectedQuestData)
      UIManager::OpenWindow<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(SelectedQuestData->Index())});
  });
}

void UIPanel_QuestMain::OnDestroy() {
  // The selection is static and outlives the panel; without the reset it would keep the quest
  // alive and carry over to the next panel.
  SelectedQuestData.reset();
  UIPanel_Active::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_QuestMain, Args<>)
void UIPanel_QuestMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  _curMapIndex = 0;
  // The city of the first main quest found in progress wins. Zero stands for no city found, and
  // then the city of the player's current map is used.
  for (const auto& [index, quest] : dm->QuestDatas().CurPlayingQuestList())
    if (quest && quest->QuestType() == eQuestType::MAIN) {
      _curMapIndex = quest->MapIndex();
      break;
    }
  if (_curMapIndex == 0) _curMapIndex = quest_log::CityOfMap(dm->curMapIndex());
  _curMainMapListIndex = quest_log::CityPosition(_curMapIndex);
  // A result other than 0 means this city has no open main quests, so the log steps back to an
  // earlier one. If none is found, the city and position stay as they were.
  if (IsHasQuestToMap(_curMapIndex) != 0) SetHasQuestMapListIndex(_curMainMapListIndex, false);
  _lastSelectedFilter = FilterType::Main;
  // The toggles are set silently, because their handlers would fill the list before UpdateUI below
  // does it. They must agree with the filter just set to Main.
  if (_tgl) _tgl->SetIsOnWithoutNotify(0, true);
  if (_tglFilters[0]) _tglFilters[0]->SetIsOnWithoutNotify(true);
  if (_tglFilters[1]) _tglFilters[1]->SetIsOnWithoutNotify(false);
  // Stays hidden until SetSelected is called with a quest already cleared.
  dungeon_ui::Show(_btnTalkHistory.Get(), false);
  UpdateUI();
}

int32_t UIPanel_QuestMain::IsHasQuestToMap(int64_t mapIndex) const {
  return static_cast<int32_t>(quest_log::TestCity(eQuestType::MAIN, mapIndex));
}

bool UIPanel_QuestMain::SetHasQuestMapListIndex(int32_t MainMapListIndex, bool isAdd) {
  // Steps by main quests even while side quests are being shown. Position and city change together
  // on success, and neither changes on failure.
  const auto found = quest_log::StepCity(eQuestType::MAIN, MainMapListIndex, isAdd);
  if (found.stop != quest_log::WalkStop::Found) return false;
  _curMainMapListIndex = found.position;
  _curMapIndex = found.city;
  return true;
}

void UIPanel_QuestMain::UpdateUI() {
  // Without a name for the city, the label keeps its previous text.
  if (auto name = quest_log::CityName(_curMapIndex); name && _textCityName) _textCityName->SetText(std::move(*name));
  // Has to come before FilteringBy, which picks a default only when nothing is selected and would
  // otherwise keep a quest of the city just left.
  SelectedQuestData.reset();
  FilteringBy(_lastSelectedFilter);
  UpdateInfo();
}

void UIPanel_QuestMain::FilteringBy(FilterType filterType) {
  // A selection from the other quest type would not be in the new list. Applying the same filter
  // again keeps the selection.
  if (filterType != _lastSelectedFilter) SelectedQuestData.reset();
  _lastSelectedFilter = filterType;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cQuestDatas& book = dm->QuestDatas();
  std::vector<std::shared_ptr<cQuestData>> kept;
  for (const auto& quest : book.GetQuestByTypeList(filterType == FilterType::Main ? eQuestType::MAIN : eQuestType::SUB))
    if (quest && quest->MapIndex() == _curMapIndex) kept.push_back(quest);
  const std::vector<quest_log::QuestGroup> groups = quest_log::GroupByTitle(kept);
  int32_t cleared = 0;
  // Counts only quests of this city and type, so the text and the slider speak of the same set as
  // the list.
  for (const auto& quest : kept)
    if (book.IsHasClearQuest(quest->Index())) ++cleared;
  const auto total = static_cast<int32_t>(kept.size());
  // Must be settled before the list's Setup below, since each row compares itself with the
  // selection while it is being filled.
  if (!SelectedQuestData) SelectedQuestData = quest_log::DefaultSelection(groups, book.CurSelectedQuestIndex());
  if (_textQuestCount) _textQuestCount->SetText(quest_log::ProgressText(cleared, total));
  if (_sliderRate) {
    // The maximum goes first: a slider that clamps its value would cut 8 of 10 down to 5 if the
    // last city's maximum of 5 were still set.
    _sliderRate->SetMaxValue(static_cast<float>(total));
    _sliderRate->SetValueWithoutNotify(static_cast<float>(cleared));
  }
  if (_LoopScroll) _LoopScroll->Setup(groups);
  // Quick changes of city or filter would otherwise leave several scrolls pending, so only the
  // latest request is kept.
  if (_scrollLater) StopRoutine(_scrollLater);
  if (gameObject()->activeInHierarchy()) _scrollLater = StartRoutine(ScrollToSelected());
}

engine::Routine UIPanel_QuestMain::ScrollToSelected() {
  // The list places its cells on the next frame.
  co_await engine::NextFrame{};
  if (!_LoopScroll) co_return;
  // With nothing selected ScrollToCell returns at once and only the bounds are refreshed.
  _LoopScroll->ScrollToCell(SelectedQuestData);
  _LoopScroll->UpdateBounds();
}

void UIPanel_QuestMain::UpdateInfo() {
  const auto& quest = SelectedQuestData;
  // The two buttons never show together, as each needs a different state; in any other state, or
  // without a quest, both are hidden.
  dungeon_ui::Show(_btnQuestAccept.Get(), quest && quest->State() == QuestState::QUEST_CAN_ACCEPT);
  dungeon_ui::Show(_btnQuestReward.Get(), quest && quest->State() == QuestState::QUEST_CAN_COMPLETE);
  // The details are filled before they are shown. Without a quest they keep their old content and
  // are only hidden.
  if (quest && _Area_Info) _Area_Info->Setup(engine::AnyList{engine::Any(quest)});
  dungeon_ui::Show(_Area_Info.Get(), static_cast<bool>(quest));
}

void UIPanel_QuestMain::SetSelected(std::shared_ptr<cQuestData> data) {
  // The rows and UpdateInfo read the static, so it is set before either is refreshed.
  SelectedQuestData = std::move(data);
  DataManager* dm = DataManager::inst();
  // Talk history is offered only for a quest already cleared.
  dungeon_ui::Show(_btnTalkHistory.Get(), SelectedQuestData && dm && dm->IsHasClearQuest(SelectedQuestData->Index()));
  if (_LoopScroll) _LoopScroll->UpdateSelectedUI();
  UpdateInfo();
}

void UIPanel_QuestMain::UpdateScroll() {
  if (_LoopScroll) _LoopScroll->UpdateBounds();
}

void UIPanel_QuestMain::GoToQuest(QuestState wanted) {
  // Takes its own share of the quest, and reads all it needs before closing: if closing destroys
  // the panel, OnDestroy resets the static selection. After CloseWindow no member of the panel is
  // used.
  const auto quest = SelectedQuestData;
  // The state is checked again because it may have changed since the button was shown.
  if (!quest || quest->State() != wanted) return;
  const bool remote = quest->IsRemote();
  const int64_t index = quest->Index();
  Arvelin::BaseUIManager::CloseWindow(false);
  // A remote quest opens its board directly; for any other, the character is sent walking to it.
  if (remote) {
    if (DataManager* dm = DataManager::inst()) dm->OpenQuestBoard(index, nullptr);
  } else if (WorldManager* world = WorldManager::inst()) {
    world->SetAutoMoveQuest(index, false);
  }
}

void RegisterQuestLogTemplates() {
  // BuildGroupCell loads the row by this name, so the row template has to be registered by the
  // time a group cell is built.
  engine::Templates::Register(kQuestRow, [](engine::TemplateContext& t) { BuildQuestRow(t); });
  engine::Templates::Register(kGroupCell, [](engine::TemplateContext& t) { BuildGroupCell(t); });
  RegisterWindowTemplate<UIPanel_QuestMain>([](engine::TemplateContext&, UIPanel_QuestMain& p) {
    Place(p._btnHome.Get(), 600.0f, 330.0f, 60.0f, 60.0f);
    Place(p._btnBack.Get(), -600.0f, 330.0f, 60.0f, 60.0f);
    Place(p._btnPrevCity.Get(), -500.0f, 260.0f, 60.0f, 60.0f);
    Place(p._btnNextCity.Get(), -180.0f, 260.0f, 60.0f, 60.0f);
    Place(p._textCityName.Get(), -340.0f, 260.0f, 200.0f, 50.0f);
    Place(p._textQuestCount.Get(), -340.0f, 210.0f, 300.0f, 40.0f);
    Place(p._tglFilters[0].Get(), -440.0f, 160.0f, 150.0f, 50.0f);
    Place(p._tglFilters[1].Get(), -280.0f, 160.0f, 150.0f, 50.0f);
    Place(p._LoopScroll.Get(), -340.0f, -100.0f, 420.0f, 460.0f);
    Place(p._Area_Info.Get(), 250.0f, 40.0f, 600.0f, 500.0f);
    Place(p._btnQuestAccept.Get(), 100.0f, 330.0f, 160.0f, 50.0f);
    Place(p._btnQuestReward.Get(), 280.0f, 330.0f, 160.0f, 50.0f);
    Place(p._btnTalkHistory.Get(), 450.0f, 330.0f, 140.0f, 50.0f);
    // The toggles join in the order of _tglFilters, main first, which matches the index 0 that
    // Open switches on.
    if (p._tgl)
      for (const auto& toggle : p._tglFilters) p._tgl->_ToggleControl.push_back(toggle);
  });
}

}  // namespace VORN
