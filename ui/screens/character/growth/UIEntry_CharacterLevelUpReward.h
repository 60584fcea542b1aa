#pragma once
// The result page of the level-up popup: old and new level, old and new
// battle power and the main stats before and after. A page without table
// data hides itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class TemplateContext;
}  // namespace engine

namespace VORN {

namespace tbl {
struct cCharacterLevelTable_Record;
}

class UIEntry_CharacterLevelUpReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterLevelUpReward, Arvelin::UIEntry)

 public:
  struct sStatusUI {
    eNetAbilityType _valueType = eNetAbilityType::NONE;
    engine::Ref<Arvelin::UITextTMP> _txtPreValue;
    engine::Ref<Arvelin::UITextTMP> _txtCurValue;
  };

  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterLevelUpReward>& f);

  // [hero table index (int64), old level (int32), new level (int32)].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::Animation> _animation;
  engine::Ref<Arvelin::UITextTMP> _txtPreLevel;
  engine::Ref<Arvelin::UITextTMP> _txtCurLevel;
  engine::Ref<Arvelin::UITextTMP> _txtPreBattlePoint;
  engine::Ref<Arvelin::UITextTMP> _txtCurBattlePoint;
  std::vector<sStatusUI> _status;
  engine::Ref<Arvelin::UIButton> _btnConfirm;

 protected:
  engine::Routine Start() override;

 private:
  int64_t _characterIndex = 0;
  int32_t _preLevel = 0;
  int32_t _curLevel = 0;
  std::shared_ptr<tbl::cCharacterLevelTable_Record> _characterLevelTableRecord;
};

// The page's stat lines as the editor sets them: MHP, MSP, ATK and DEF.
void BuildCharacterLevelUpRewardAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
