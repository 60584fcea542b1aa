#pragma once
// One recruitable character's chain of recruit quests: the character, the
// chain's quests with their marks, the selected quest's details, and the
// buttons that go to the quest, give it up, read its talks and preview the
// hero the chain gives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

class cQuestData;
class UIEntry_QuestInfo;
class UIButtonColor;

class Item_QuestList_Recrut : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_QuestList_Recrut, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<Item_QuestList_Recrut>& f);
  // [cQuestData].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI();
  void setImageQuestState();
  const std::shared_ptr<cQuestData>& QuestData() const { return _QuestData; }

  engine::Ref<Arvelin::UITextTMP> _QuestTitle;
  engine::Ref<Arvelin::UIImage> _Img_Cheak;
  engine::Ref<Arvelin::UIImage> _Img_Lock;
  engine::Ref<Arvelin::UIImage> _Fx_ing;
  engine::Ref<Arvelin::UIImage> Selected_Mark;
  engine::Ref<Arvelin::UIButton> _BtnQuestEntry;

 protected:
  void OnEnable() override;

 private:
  std::shared_ptr<cQuestData> _QuestData;
  bool _wired = false;
};

class Character_RecrutList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(Character_RecrutList, UILoopVerticalScrollRect)
 public:
  void Setup(const std::vector<std::shared_ptr<cQuestData>>& quests);
  void UpdateUI();
};

class UIPopup_QuestRecrutInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_QuestRecrutInfo, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_QuestRecrutInfo>& f);
  // [UISlot_QuestRecrut::SetupArgs]; nothing happens without it.
  void Open(engine::AnyArgs args_) override;
  void SetQuestData(std::shared_ptr<cQuestData> questdata);
  // The hero an item gives, 0 when it gives none.
  static int64_t GetCharacterTableIndex(int64_t itemIndex);
  void LoadCharacterImage();
  // The list's visible area, which the recruit tutorial points at.
  engine::RectTransform* QuestListViewRT() const;

  int64_t characterTableIndex = 0;
  // The selected quest, read by the rows.
  static inline std::shared_ptr<cQuestData> QuestData;

  engine::Ref<Arvelin::UIImage> NpcPortrait;
  engine::Ref<Arvelin::UIImage> _npcJobIcon;
  engine::Ref<Arvelin::UITextTMP> NpcName;
  engine::Ref<Arvelin::UIButton> _BtnAutoMove;
  engine::Ref<Arvelin::UIButton> _BtnQuestCancel;
  engine::Ref<Arvelin::UIButton> _BtnClose;
  engine::Ref<Arvelin::UIButton> _btnIcon;
  engine::Ref<UIButtonColor> _btnTalkHistory;
  engine::Ref<UIEntry_QuestInfo> _info;
  engine::Ref<Character_RecrutList> list;
  engine::Ref<Arvelin::UIImage> _goGet;

  const UISlot_QuestRecrut::SetupArgs& args() const { return _args; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void GoToQuest();
  void AskQuestCancel();

  UISlot_QuestRecrut::SetupArgs _args;
  engine::RoutineHandle _portraitLoad;
  // The portrait asked for last: a sprite of an earlier chain arriving late is dropped.
  std::string _portraitAsset;
  engine::RoutineHandle _jobIconLoad;
};

void RegisterQuestRecruitInfoTemplates();

}  // namespace VORN
