#pragma once
// Talks played in a popup over the field screen (a quest with no character
// to talk to, a trigger's talk with no character on the map): pages go on by
// themselves with the page animation or earlier on Next; the end goes back
// to the quest book or the trigger system. And the short notice that points
// at a quest in progress in the field screen's quest list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cQuestPlayTalkTable.h"

namespace engine {
template <class T>
class WidgetFields;
class Animator;
class RectTransform;
}  // namespace engine

namespace VORN {

class UIAnimationEvent;

class UIPopup_QuestMessage : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_QuestMessage, Arvelin::UIPopup)
 public:
  using QuestArgs = cQuestDatas::QuestMessageArgs;
  // Taps are taken at most once in this many seconds of game time; a page by
  // the same speaker starts its animation this far in.
  static constexpr float kNextDelay = 0.5f;
  static constexpr const char* kOpenState = "Open";

  static void DeclareFields(engine::WidgetFields<UIPopup_QuestMessage>& f);
  void Show() override;
  void Hide() override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void OnClick_Next();
  void OnClick_Skip();
  void SetUI();

  const std::shared_ptr<tbl::cQuestPlayTalkTable_Record>& CurrentTalk() const { return _talkTable; }

  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<Arvelin::UIImage> _imgNPCIcon;
  engine::Ref<Arvelin::UITextTMP> _txtNPCName;
  engine::Ref<Arvelin::UITextTMP> _txtText;
  engine::Ref<engine::Animator> _ani;
  engine::Ref<UIAnimationEvent> _aniEvent;
  int64_t targetIndex = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The part-way event: a following page by the same speaker comes on now.
  void OnDoingEvent();

  std::optional<QuestArgs> _questArgs;
  tbl::cQuestPlayTalkTable_Key _key;
  int64_t _npcIndex = 0;
  std::shared_ptr<tbl::cQuestPlayTalkTable_Record> _talkTable;
  bool _isDoingNext = false;
  float _clickBtnTimer = 0.0f;
  engine::RoutineHandle _portraitLoad;
  // The portrait asked for last: an earlier speaker's arriving late is dropped.
  std::string _portraitAsset;
};

class UIPopup_QuestAccess : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_QuestAccess, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_QuestAccess>& f);
  void Hide() override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void OnFinishEvent();
  engine::Routine SetUI();

  engine::Ref<engine::RectTransform> _goBase;
  engine::Ref<engine::RectTransform> _goEF;
  engine::Ref<Arvelin::UITextTMP> _Text_QuestGuide_Title;
  engine::Ref<Arvelin::UITextTMP> _Text_QuestGuide_Text;
  engine::Ref<UIAnimationEvent> _aniEvent;
  std::shared_ptr<cQuestData> questData;

 private:
  void ShowQuestOnFieldScreen();
  engine::RoutineHandle _routine;
};

void RegisterQuestMessageTemplates();

}  // namespace VORN
