/*
 * Shows an instance's clear conditions and counts their progress from client events. The entry
 * hands its setup arguments to a single slot, which takes the instance record, draws the title and
 * rows, and then listens for character deaths and for the instance's change to CLEAR. Each event
 * is offered to all three rows; a row that matches raises its count, redraws its text and may set
 * its completion flag. The flags are then combined by the record's operator to switch the slot to
 * its completed look. Counts and flags start afresh with each Setup, and Init drops the listeners.
 */
#include "ui/hud/quest/UIEntry_RunMainSubMenuClearCondition.h"

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "messages/common/InstanceRecords_generated.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceGuildBattleTable.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

namespace clearcondition {
bool IsComplete(eOperator op, const std::array<bool, 3>& met) {
  if (op == eOperator::OR) return met[0] || met[1] || met[2];
  // CheckComplete passes NONE when the slot has no record, so an empty slot, whose flags are all
  // false, ends here and stays incomplete.
  return met[0] && met[1] && met[2];
}
}  // namespace clearcondition

namespace {
std::string Localized(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }
}  // namespace

// ---- The slot.

engine::Routine UISlot_RunMainSubMainClearConditionItem::Start() {
  // The click handler keeps an engine::Ref and tests it before use, because the button's listener
  // is not tied to the slot's own lifetime here.
  engine::Ref<UISlot_RunMainSubMainClearConditionItem> self(this);
  if (_btnSlot)
    _btnSlot->onClick().AddListener([self] {
      DataManager* dm = DataManager::inst();
      if (self && dm) dm->UserAutoHunting().SetValue(true);
    });
  co_return;
}

// Ends both event subscriptions and empties their handles. Setup and OnDestroy both come through
// here: without it, a slot set up twice would hold two death listeners and count one kill as two.
// The record, counts and flags are left alone; Setup replaces those.
void UISlot_RunMainSubMainClearConditionItem::Init(engine::AnyArgs args_) {
  Arvelin::UISlot::Init(std::move(args_));
  _checkSubscribe1.Dispose();
  _checkSubscribe1 = {};
  _checkSubscribe2.Dispose();
  _checkSubscribe2 = {};
}

void UISlot_RunMainSubMainClearConditionItem::OnDestroy() {
  Init(std::nullopt);
  Arvelin::UISlot::OnDestroy();
}

void UISlot_RunMainSubMainClearConditionItem::PlayState(const char* state, int layer) {
  if (engine::Animator* ani = _ani.Get()) ani->Play(state, layer, 0.0f);
}

// Starts the slot over for a new record. The old listeners go first, then the counts and flags are
// cleared, and only then are the rows drawn, since drawing reads the counts and can set the flags.
// A missing or mistyped argument leaves the record null, which hides the rows.
void UISlot_RunMainSubMainClearConditionItem::Setup(const engine::AnyArgs& args_) {
  Init(std::nullopt);
  std::shared_ptr<tbl::cInstanceBasicTable_Record> record;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(record);
  _table = std::move(record);
  _counts = {};
  // SetConditionUI raises these flags and never lowers them, so this is where a finished condition
  // becomes unfinished again.
  _isCompletes = {};
  PlayState("New", 0);
  UpdateconditionUI();
  engine::Ref<UISlot_RunMainSubMainClearConditionItem> self(this);
  _checkSubscribe1 = rx::AddTo(
      EventManager::OnEventAsObservable<cUserCharacterDeadEvent>(eEventType::USER_CHARACTER_DEAD)
          .Subscribe([self](const std::shared_ptr<cUserCharacterDeadEvent>& e) {
            if (!self || !e || !e->isDead) return;
            // Every row tests the death for itself, so one kill counts in two rows when both name
            // the same monster.
            for (int i = 0; i < maxClearCount; ++i) {
              const Row row = self->RowOf(i);
              self->AddCheckMonsterKill(i, e->pawnType, e->tableIndex, row.kind, row.value1, row.value2);
            }
          }),
      this);
  _checkSubscribe2 = rx::AddTo(
      EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            // Gadget and time rows get no progress events of their own; the instance reaching
            // CLEAR is what counts for them.
            if (!self || !e || e->state != eNetInstanceState::CLEAR) return;
            for (int i = 0; i < maxClearCount; ++i) {
              const Row row = self->RowOf(i);
              self->AddCheckClear(i, row.kind, row.value1, row.value2);
            }
          }),
      this);
  if (_goDoingBG) _goDoingBG->SetActive(true);
  if (_goCompleteBG) _goCompleteBG->SetActive(false);
}

// Gives the record's numbered columns an index, so the other methods can loop over them. No record
// or an index outside 0 to 2 yields NONE, which SetConditionUI hides and both AddCheck methods
// pass over.
UISlot_RunMainSubMainClearConditionItem::Row UISlot_RunMainSubMainClearConditionItem::RowOf(int index) const {
  if (!_table) return {eClearConditionType::NONE, 0, 0};
  switch (index) {
    case 0: return {_table->CLEAR_CONDITION_01, _table->CLEAR_VALUE_01_01, _table->CLEAR_VALUE_01_02};
    case 1: return {_table->CLEAR_CONDITION_02, _table->CLEAR_VALUE_02_01, _table->CLEAR_VALUE_02_02};
    case 2: return {_table->CLEAR_CONDITION_03, _table->CLEAR_VALUE_03_01, _table->CLEAR_VALUE_03_02};
    default: return {eClearConditionType::NONE, 0, 0};
  }
}

// Redraws the title and rows and fits the slot's height to the rows shown. With a title part of 30
// and rows of 40, two conditions give 30 + 40 + 40 = 110. A guild battle shows its map goal as the
// title with empty labels, so its height stays at the title part.
void UISlot_RunMainSubMainClearConditionItem::UpdateconditionUI() {
  float height = _titleSize;
  if (!_table) {
    for (auto& row : _goConditions)
      if (row) row->SetActive(false);
  } else if (_table->INSTANCE_TYPE == eInstanceType::GUILD_BATTLE) {
    const auto battle = detail::Row(TableManager::instanceGuildBattleTable(), _table->INSTANCE_INDEX);
    if (battle) {
      if (_txtTitle) _txtTitle->SetText(Localized(battle->MAP_GOAL_STRKEY.view()));
      for (auto& label : _txtConditionValues)
        if (label) label->SetText("");
    }
  } else {
    if (_txtTitle)
      _txtTitle->SetText(Localized(_table->CLEAR_CONDITION_OPERATOR == eOperator::AND
                                       ? "UI_INSTANCE_CLEAR_CONDITION_MONSTER_KILL_AND_TOP"
                                       : "UI_INSTANCE_CLEAR_CONDITION_MONSTER_KILL_OR_TOP"));
    for (int i = 0; i < maxClearCount; ++i) {
      const Row row = RowOf(i);
      // The return value says whether the row is visible, so hidden rows take no space.
      if (SetConditionUI(i, row.kind, row.value1, row.value2)) height += _conditionSize;
    }
  }
  // The size is touched only when the height really changed; the width is kept as it is.
  if (_layout && _layout->preferredHeight != height) {
    _layout->preferredHeight = height;
    if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta({rect->sizeDelta().x, height});
  }
}

// Draws one row from its current count and sets its flag once the goal is reached; returns false
// when the row is hidden. The index is checked first because it also addresses the fixed arrays of
// counts and flags.
bool UISlot_RunMainSubMainClearConditionItem::SetConditionUI(int index, eClearConditionType kind, int64_t value1,
                                                              int64_t value2) {
  if (index < 0 || index >= maxClearCount) return false;
  const auto i = static_cast<size_t>(index);
  // The widget lists may be shorter than three. A missing row or label is skipped, while the flag
  // is still updated.
  engine::GameObject* row = i < _goConditions.size() ? _goConditions[i].Get() : nullptr;
  engine::Text* label = i < _txtConditionValues.size() ? _txtConditionValues[i].Get() : nullptr;
  const int32_t count = _counts[i];
  std::string text;
  switch (kind) {
    case eClearConditionType::MONSTER_KILL: {
      const auto monster = detail::Row(TableManager::monsterBasicTable(), value1);
      const bool object = monster && monster->MONSTER_TYPE == eMonsterType::MONSTER_OBJECT;
      const std::string name = monster ? Localized(monster->MONSTER_NAME_STRKEY.view()) : std::string();
      text = TableManager::GetLocalizeString(object ? "UI_INSTANCE_CLEAR_CONDITION_MONSTER_DESTROY_TEXT"
                                                    : "UI_INSTANCE_CLEAR_CONDITION_MONSTER_KILL_TEXT",
                                             {name, count, value2});
      // With a goal of 10, the ninth kill leaves the flag down and the tenth sets it.
      if (count >= value2) _isCompletes[i] = true;
      break;
    }
    case eClearConditionType::TIME:
      text = TableManager::GetLocalizeString("UI_INSTANCE_CLEAR_CONDITION_TIME_TEXT", {count});
      // AddCheckClear raises this count when the instance clears, so a single count is enough.
      if (count > 0) _isCompletes[i] = true;
      break;
    case eClearConditionType::GADGET_COLLISION: {
      const auto gadget = detail::Row(TableManager::gadgetBasicTable(), value1);
      text = TableManager::GetLocalizeString("UI_INSTANCE_CLEAR_CONDITION_GADGET_COLLISION_TEXT",
                                             {gadget ? Localized(gadget->GADGET_NAME_STRKEY.view()) : std::string()});
      if (count > 0) _isCompletes[i] = true;
      break;
    }
    default:
      if (row) row->SetActive(false);
      return false;
  }
  if (row) row->SetActive(true);
  if (label) label->SetText(text);
  return true;
}

void UISlot_RunMainSubMainClearConditionItem::AddCheckMonsterKill(int index, ePawnType pawnType, int64_t tableIndex,
                                                                   eClearConditionType kind, int64_t value1,
                                                                   int64_t value2) {
  if (index >= 0 && index < maxClearCount && pawnType == ePawnType::MONSTER &&
      kind == eClearConditionType::MONSTER_KILL && tableIndex == value1) {
    // The count must rise before SetConditionUI runs, because both the text and the flag are taken
    // from it.
    int32_t& count = _counts[static_cast<size_t>(index)];
    // Stops at the largest value instead of overflowing.
    if (count < INT32_MAX) ++count;
    PlayState("Counting", 1);
    SetConditionUI(index, kind, tableIndex, value2);
  }
  // Runs for rows that did not match as well; the flags decide, not this event.
  CheckComplete();
}

// Called once per row when the instance clears. Monster rows are passed over here, as their
// progress comes from deaths alone.
void UISlot_RunMainSubMainClearConditionItem::AddCheckClear(int index, eClearConditionType kind, int64_t value1,
                                                             int64_t value2) {
  if (index >= 0 && index < maxClearCount &&
      (kind == eClearConditionType::GADGET_COLLISION || kind == eClearConditionType::TIME)) {
    int32_t& count = _counts[static_cast<size_t>(index)];
    if (count < INT32_MAX) ++count;
    PlayState("Counting", 1);
    SetConditionUI(index, kind, value1, value2);
  }
  CheckComplete();
}

// Leaves the look untouched until the operator is satisfied. With OR, flags of false, true, false
// are enough; with AND they are not.
void UISlot_RunMainSubMainClearConditionItem::CheckComplete() {
  if (!clearcondition::IsComplete(_table ? _table->CLEAR_CONDITION_OPERATOR : eOperator::NONE, _isCompletes)) return;
  if (_goDoingBG) _goDoingBG->SetActive(false);
  if (_goCompleteBG) _goCompleteBG->SetActive(true);
  PlayState("Complete", 0);
}

bool UISlot_RunMainSubMainClearConditionItem::IsCompleteShown() const {
  return _goCompleteBG && _goCompleteBG->activeSelf() && !(_goDoingBG && _goDoingBG->activeSelf());
}

// ---- The entry.

void UIEntry_RunMainSubMenuClearCondition::Init(engine::AnyArgs args_) {
  Arvelin::UIEntry::Init(std::move(args_));
  // The slot has no Init call of its own from here on, so the entry passes it on to end the
  // listeners.
  if (UISlot_RunMainSubMainClearConditionItem* item = _item.Get()) item->Init(std::nullopt);
}

void UIEntry_RunMainSubMenuClearCondition::Setup(const engine::AnyArgs& args_) {
  if (UISlot_RunMainSubMainClearConditionItem* item = _item.Get()) item->Setup(args_);
}

void UIEntry_RunMainSubMenuClearCondition::RegisterTemplates() {
  engine::Templates::RegisterDefault<UIEntry_RunMainSubMenuClearCondition>(
      {}, [](engine::TemplateContext& t, UIEntry_RunMainSubMenuClearCondition& e) {
        const std::string at = "_item";
        engine::GameObject* go = t.Child(at);
        // A context rooted at the child, so the names below are looked up under "_item" and not
        // under the entry.
        engine::TemplateContext sub(at, *go);
        auto& s = *go->AddComponent<UISlot_RunMainSubMainClearConditionItem>();
        s._goDoingBG = sub.Child("_goDoingBG");
        s._goCompleteBG = sub.Child("_goCompleteBG");
        s._goCompleteBG->SetActive(false);
        s._txtTitle = sub.Widget<engine::Text>("_txtTitle");
        for (int i = 0; i < UISlot_RunMainSubMainClearConditionItem::maxClearCount; ++i) {
          const std::string path = "_goConditions" + std::to_string(i);
          // Rows and labels are added in pairs, so one index addresses a condition's row, its
          // label, its count and its flag.
          s._goConditions.emplace_back(sub.Child(path));
          s._txtConditionValues.emplace_back(sub.Widget<engine::Text>(path + "/_txtConditionValue"));
          s._goConditions.back()->SetActive(false);
        }
        s._btnSlot = sub.Widget<Arvelin::UIButton>("_btnSlot");
        s._layout = go->AddComponent<engine::LayoutElement>();
        // The editor's sizes: the title part (label plus the group's spacing
        // and insets) and one condition row.
        const float title = t.Value("titleHeight", 30.0f);
        const float row = t.Value("conditionHeight", 40.0f);
        if (t.Value("hasLayoutGroup", false)) {
          s._layoutGroup = go->AddComponent<engine::VerticalLayoutGroup>();
          s._layoutGroup->spacing = t.Value("spacing", 0.0f);
        }
        s._titleSize = title;
        // With a title of 30, spacing of 5 and insets of 4 above and below, the title part becomes
        // 43. Without a layout group it stays 30.
        if (s._layoutGroup)
          s._titleSize += s._layoutGroup->spacing +
                          static_cast<float>(s._layoutGroup->padding.top + s._layoutGroup->padding.bottom);
        s._conditionSize = row;
        e._item = &s;
      });
}

}  // namespace VORN
