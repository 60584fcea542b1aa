#pragma once
// The skip layer shared by the box draw, the hero draw result and the
// scouting persuasion scenes, with the drawn hero's card.
#include <cstdint>
#include <functional>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "shell/CutsceneServices.h"
#include "ui/framework/UIManager.h"

namespace engine {
template <class T>
class WidgetFields;
class Image;
class Text;
}  // namespace engine

namespace VORN {

class UIEntry_CutSceneCharInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CutSceneCharInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CutSceneCharInfo>& f);
  // [character index]; hidden without its hero row.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Image> _imgCharacter;
  engine::Ref<engine::Image> _imgJobIcon;
  engine::Ref<engine::Text> _txtGrade;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtJobName;
};

class UIPanel_CutSceneSkip : public Arvelin::UIPanel, public ICutSceneSkip {
  VORN_ENGINE_TYPE(UIPanel_CutSceneSkip, Arvelin::UIPanel)

 public:
  static constexpr float kCardDelaySeconds = 5.0f;
  static void DeclareFields(engine::WidgetFields<UIPanel_CutSceneSkip>& f);
  static void RegisterTemplate();

  // [eCutSceneType, then by kind: BOXGACHA the skip handler; SEMIGACHA the
  // hero's character index and the handler; HIDE nothing].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  // Both buttons and the back key: the handler, dropped once it accepts.
  void OnClick_Skip() override;
  void WaitSkipActive(float seconds);
  eCutSceneType CutSceneType() const { return _cutSceneType; }
  bool IsSkipAllowed() const { return _skipActiveScreenTouch; }

  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<Arvelin::UIButton> _btnCanvasSkip;
  engine::Ref<UIEntry_CutSceneCharInfo> _entryCharInfo;

 protected:
  void OnDestroy() override;

 private:
  void Wire();
  bool BlocksBack() const { return _blockingBack && _cutSceneType == eCutSceneType::SEMIGACHA; }
  void ShowButtons(bool on);
  engine::Routine ShowCardLater(int64_t characterIndex);
  engine::Routine AllowSkipLater(float seconds);

  eCutSceneType _cutSceneType = eCutSceneType::HIDE;
  std::function<bool()> _action;
  int64_t _characterIndex = 0;
  bool _skipActiveScreenTouch = false;
  bool _blockingBack = false;
  bool _wired = false;
  engine::RoutineHandle _cardLater;
};

}  // namespace VORN
