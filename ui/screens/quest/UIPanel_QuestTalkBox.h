#pragma once
// The talk box: a character (or the player's hero) speaks page by page, with
// Next, Skip and up to three answers on a question page. Quest talks record
// the answers in the quest book; a character's talk ends on its services.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cQuestDatas.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class UIEntry_TalkList;
namespace tbl {
struct cQuestPlayTalkTable_Record;
}

class UIPanel_QuestTalkBox : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_QuestTalkBox, Arvelin::UIPanel)
 public:
  using STATE = cQuestDatas::STATE;
  // Next and the options are taken at most once in this many seconds of
  // game time, and not this soon after a talk starts.
  static constexpr float kNextDelay = 0.5f;

  static void DeclareFields(engine::WidgetFields<UIPanel_QuestTalkBox>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  // Another talk in the open box.
  void Setup(engine::AnyArgs args_);

  // 0 is Next, 1 to 3 an option.
  void OnClick_Next(int32_t selectedSlot);
  void OnClick_Skip();
  void SetUI(int32_t selectedSlot);
  void OnEndEvent(int64_t talkGroupIndex, int32_t talkStep, bool isSkip);
  void StopHideChoiceEF();

  eTalkType TalkType() const { return _talkType; }
  const std::shared_ptr<tbl::cQuestPlayTalkTable_Record>& CurrentTalk() const { return _talkTable; }

  engine::Ref<UIEntry_TalkList> _talkList;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<Arvelin::UIImage> _imgNPCIcon;
  engine::Ref<Arvelin::UITextTMP> _txtNPCName;
  engine::Ref<Arvelin::UITextTMP> _txtText;
  engine::Ref<engine::RectTransform> _parentChoice;
  std::array<engine::Ref<UITextTMPEx>, 3> _txtQuestions;
  std::array<engine::Ref<Arvelin::UIButton>, 3> _btnQuestions;
  std::array<engine::Ref<engine::RectTransform>, 3> _goSelectQuestions;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The head of an open or setup: kind, first page and pawn, from either
  // the quest book's argument record or the plain positional list.
  struct Head {
    eTalkType type = eTalkType::QUEST;
    std::shared_ptr<tbl::cQuestPlayTalkTable_Record> row;
    engine::Ref<CharacterPawn> pawn;
  };
  static bool ReadHead(const engine::AnyList& args, Head& head);
  void StopSkipGuard();
  engine::Routine WaitActiveSkip();
  void RaiseTalkEnd();
  void PlayVoice(const std::string& assetKey);
  void ShowSpeaker();

  eTalkType _talkType = eTalkType::QUEST;
  STATE _state = STATE::None;
  std::shared_ptr<cQuestData> _questData;
  std::shared_ptr<tbl::cQuestPlayTalkTable_Record> _talkTable;
  engine::Ref<CharacterPawn> _characterPawn;
  cQuestDatas::TalkEndAction _action;
  std::function<void()> _setAction;
  std::function<void()> _persuadeSkip;
  engine::RoutineHandle _corSkipWait;
  bool _isDoingNext = false;
  bool _cameraViewFunction = false;
  bool _blockingBack = false;
  bool _blockingSkip = false;
  rx::Disposable _disposable;
  float _clickBtnTimer = 0.0f;
  engine::RoutineHandle _portraitLoad;
};

void RegisterQuestTalkTemplates();

}  // namespace VORN
