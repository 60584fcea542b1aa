#pragma once
// The instance's clear conditions in the sub-menu: a title naming how the
// conditions combine, up to three rows with the progress the panel counts
// from monster deaths and the instance's clear, and the completed look once
// the combination is met. The server stays the authority on the result.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {
enum class ePawnType : int32_t;
}

namespace engine {
class Animator;
class GameObject;
class LayoutElement;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

namespace clearcondition {
// OR: any row met; AND and NONE: every row met.
bool IsComplete(eOperator op, const std::array<bool, 3>& met);
}  // namespace clearcondition

class UISlot_RunMainSubMainClearConditionItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_RunMainSubMainClearConditionItem, Arvelin::UISlot)

 public:
  static constexpr int maxClearCount = 3;

  void Init(engine::AnyArgs args_) override;
  // The one argument: the instance record, or none.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateconditionUI();
  bool SetConditionUI(int index, eClearConditionType kind, int64_t value1, int64_t value2);
  void AddCheckMonsterKill(int index, ePawnType pawnType, int64_t tableIndex, eClearConditionType kind, int64_t value1,
                           int64_t value2);
  void AddCheckClear(int index, eClearConditionType kind, int64_t value1, int64_t value2);
  void CheckComplete();

  const std::shared_ptr<const tbl::cInstanceBasicTable_Record>& Table() const { return _table; }
  const std::array<int32_t, 3>& Counts() const { return _counts; }
  bool IsCompleteShown() const;

  engine::Ref<engine::GameObject> _goDoingBG;
  engine::Ref<engine::GameObject> _goCompleteBG;
  engine::Ref<engine::Text> _txtTitle;
  std::vector<engine::Ref<engine::GameObject>> _goConditions;
  std::vector<engine::Ref<engine::Text>> _txtConditionValues;
  engine::Ref<engine::Animator> _ani;
  engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
  engine::Ref<engine::LayoutElement> _layout;
  engine::Ref<Arvelin::UIButton> _btnSlot;
  float _titleSize = 0.0f;
  float _conditionSize = 0.0f;

 protected:
  // The fields are bound after the component is made.
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  struct Row {
    eClearConditionType kind;
    int64_t value1;
    int64_t value2;
  };
  Row RowOf(int index) const;
  void PlayState(const char* state, int layer);

  std::shared_ptr<const tbl::cInstanceBasicTable_Record> _table;
  std::array<int32_t, 3> _counts{};
  std::array<bool, 3> _isCompletes{};
  rx::Disposable _checkSubscribe1;
  rx::Disposable _checkSubscribe2;
};

class UIEntry_RunMainSubMenuClearCondition : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RunMainSubMenuClearCondition, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();
  void Init(engine::AnyArgs args_) override;
  void Setup(const engine::AnyArgs& args_) override;
  UISlot_RunMainSubMainClearConditionItem* Item() const { return _item.Get(); }

  engine::Ref<UISlot_RunMainSubMainClearConditionItem> _item;
};

}  // namespace VORN
