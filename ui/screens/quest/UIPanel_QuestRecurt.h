#pragma once
// The recruit board: city by city, one card per recruitable character with
// the progress of its chain of recruit quests, the lock that keeps the chain
// closed and its reason, and the mark of a finished chain. An open card
// opens the chain popup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/quest/QuestLogRules.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cQuestData;
namespace tbl {
struct cNPCBasicTable_Record;
struct cAssetTable_Record;
}  // namespace tbl

class UISlot_QuestRecrut : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_QuestRecrut, Arvelin::UISlot)
 public:
  // One character's recruit quests of a city, in the quest book's order.
  struct SetupArgs {
    int64_t NpcIndex = 0;
    std::vector<std::shared_ptr<cQuestData>> QuestList;
  };

  static void DeclareFields(engine::WidgetFields<UISlot_QuestRecrut>& f);
  // [SetupArgs].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();
  const SetupArgs& Args() const { return _args; }

  engine::Ref<Arvelin::UIImage> _NPCchar;
  engine::Ref<Arvelin::UIImage> _npcJobIcon;
  engine::Ref<Arvelin::UITextTMP> _NPCName;
  engine::Ref<Arvelin::UITextTMP> _NPCQuestplayCount;
  engine::Ref<Arvelin::UIImage> Icon_Alram;
  engine::Ref<Arvelin::UIButton> _NPCBtn;
  engine::Ref<Arvelin::UIImage> _goLock;
  engine::Ref<Arvelin::UIImage> _goGet;
  engine::Ref<Arvelin::UITextTMP> _lockText;

 protected:
  void OnEnable() override;

 private:
  SetupArgs _args;
  std::shared_ptr<tbl::cNPCBasicTable_Record> _data;
  std::shared_ptr<tbl::cAssetTable_Record> _table;
  engine::RoutineHandle _jobIconLoad;
  bool _wired = false;
};

class UIEntry_RecrutList : public UILoopHorizontalScrollRect {
  VORN_ENGINE_TYPE(UIEntry_RecrutList, UILoopHorizontalScrollRect)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_RecrutList>& f);
  void Setup(int64_t curMapIndex);
  void UpdateUI();
  // 0 the city has recruit quests and is open, 1 it has none, 2 it is locked.
  int32_t IsHasQuestToMap(int64_t mapIndex) const;
  quest_log::WalkStop SetHasQuestMapListIndex(int32_t MainMapListIndex, bool isAdd);

  int64_t CurMapIndex() const { return _curMapIndex; }

  engine::Ref<Arvelin::UIButton> _btnPrevCity;
  engine::Ref<Arvelin::UIButton> _btnNextCity;
  engine::Ref<Arvelin::UITextTMP> _CityName;
  engine::Ref<Arvelin::UITextTMP> _DailyCount;

 protected:
  void OnEnable() override;

 private:
  int64_t _curMapIndex = 0;
  int32_t _curMainMapListIndex = -1;
  bool _wired = false;
};

class UIPanel_QuestRecurt : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_QuestRecurt, UIPanel_Active)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_QuestRecurt>& f);
  // Arguments are ignored: the board shows the city of the current map.
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UIEntry_RecrutList> _recruitList;

 protected:
  void OnEnable() override;

 private:
  bool _wired = false;
};

namespace recruit_board {

// What the lock of a chain whose first quest is not yet available says,
// from the first quest's acquire conditions (`precedeName` the preceding
// quest's kind and name); empty leaves the text as it was.
std::string LockText(int32_t familyLevel, int64_t precedeQuest, const std::string& precedeName);

// The cards of a city: one per character in the order of its first quest,
// chains in progress before closed ones before finished ones (an unstable
// sort: equal chains keep no order).
std::vector<UISlot_QuestRecrut::SetupArgs> GroupByCharacter(const std::vector<std::shared_ptr<cQuestData>>& scoutQuests,
                                                           int64_t mapIndex);

}  // namespace recruit_board

void RegisterQuestRecruitBoardTemplates();

}  // namespace VORN
