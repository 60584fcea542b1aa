#pragma once
// The guild battle's hero choice: the owned heroes on show, the chosen one
// put alone in the leader's place of the team.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/ReactiveProperty.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class UILoopScrollRect;

class UIPopup_GuildBattleSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildBattleSelect, Arvelin::UIPopup)

 public:
  using Selection = rx::ReactiveProperty<std::shared_ptr<cCharacterData>>;

  static void DeclareFields(engine::WidgetFields<UIPopup_GuildBattleSelect>& f);
  void Open(engine::AnyArgs args_) override;
  void OnClick_Selected(std::shared_ptr<cCharacterData> hero);
  void OnClickConfirm();
  const std::shared_ptr<cCharacterData>& SelectedCharData() const { return _selectedCharData->Value(); }
  // The heroes the list shows, in its order.
  const std::vector<std::shared_ptr<cCharacterData>>& Heroes() const { return _heroes; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<UILoopScrollRect> _chars;
  engine::Ref<Arvelin::UITextTMP> _count;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<Selection> _selectedCharData = std::make_shared<Selection>(nullptr);
  std::vector<std::shared_ptr<cCharacterData>> _heroes;
};

void RegisterGuildBattleSelectTemplates();

}  // namespace VORN
