#pragma once
// Windows over a running instance: the exit question (back to the city, or
// out to the previous map) and the cut-scene cover with its skip vote and
// boss title card.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_DungeonExit : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPopup_DungeonExit, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_DungeonExit>& f);
  void Open(engine::AnyArgs args_) override;
  void ReturnCity();
  void Leave();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UITextTMPEx> _txtContents1;
  engine::Ref<UITextTMPEx> _txtContents2;
  std::array<engine::Ref<Arvelin::UIButton>, 2> _btnAnswers;
  int64_t _cityMapIndex = 0;
  // False after choosing the city, true after a leave that went through.
  std::function<void(bool)> _onClickAction;

 protected:
  void Awake() override;
};

class UIPanel_DungeonCutScene : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_DungeonCutScene, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_DungeonCutScene>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void ShowBossInfo(const std::string& dungeonName, const std::string& bossName);

  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<UITextTMPEx> _txtSkipCount;
  engine::Ref<engine::RectTransform> _goBossInfo;
  engine::Ref<UITextTMPEx> _txtDungeonName;
  engine::Ref<UITextTMPEx> _txtBossName;

 protected:
  engine::Routine Start() override;
};

void RegisterDungeonInstanceWindowTemplates();

}  // namespace VORN
