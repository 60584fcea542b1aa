// What a quest's new state brings through the UI-effect queue: the unlock
// popups of the contents it opens and the guided tutorials tied to it.
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/models/cQuestData.h"
#include "tables/TableManager.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"

namespace VORN {

namespace {

using Types::eTutorialSaveType;

struct CompletionTutorial {
  eTutorialSaveType kind;
  const char* window;
};

// Completion kinds that need only the usual done and queued checks. UnlockStance is handled apart
// because its window carries a hero record. A kind with neither a row here nor a branch of its own
// queues nothing.
constexpr CompletionTutorial kCompletionTutorials[] = {
    {eTutorialSaveType::Refine, "UITutorial_Quest_12_Refine"},
    {eTutorialSaveType::SkillLevelUP, "UITutorial_Quest_16_SkillLevelUP"},
    {eTutorialSaveType::SummonBack, "UITutorial_Quest_20_SummonBack"},
    {eTutorialSaveType::HeroLevelUp, "UITutorial_Quest_24_HeroLevelUP"},
    {eTutorialSaveType::ReturnCity, "UITutorial_Quest_25_ReturnHome"},
    {eTutorialSaveType::Scout, "UITutorial_Quest_22_Scout"},
    {eTutorialSaveType::Arena, "UITutorial_Quest_19_Pvp"},
    {eTutorialSaveType::Achievement, "UITutorial_Quest_23_Achievement"},
    {eTutorialSaveType::Pet, "UITutorial_Quest_21_Pet"},
    {eTutorialSaveType::Pioneer, "UITutorial_Quest_26_Pioneer"},
    {eTutorialSaveType::Expedition, "UITutorial_Quest_27_Expedition"},
};

// Without a DataManager every kind counts as done, so no tutorial is queued before the state
// exists.
bool IsDone(eTutorialSaveType kind) {
  const DataManager* dm = DataManager::inst();
  return !dm || dm->IsTutorialState(kind);
}

bool IsQueued(const char* className) { return IsTutorialWindowQueued(className); }

// A missing table or key makes this look for index 0. The item found is dropped, as only its
// presence matters.
bool HasItemOfSystemValue(const char* key) {
  DataManager* dm = DataManager::inst();
  const cSystemValueTable* values = TableManager::systemValueTable();
  if (!dm) return false;
  std::shared_ptr<cItemData> item;
  return dm->inventoryData().TryGetItemFromTableIndex(
      values ? values->TryGetInt64(key, 0) : 0, item);
}

}  // namespace

// QUEST_DOING can bring one tutorial and no unlock popup. QUEST_COMPLETE queues the unlock popups
// first and then at most one tutorial. Any other state does nothing. Each state has its own map
// from quest index to tutorial kind.
void UIPanel_RunMain::CheckContentsOpen(int64_t questIndex, cQuestData_E_QUEST_STATE state) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  auto queueUnlessDoneOrQueued = [](eTutorialSaveType kind, const char* window) {
    if (!IsDone(kind) && !IsQueued(window)) QueueTutorialWindow(window, kind);
  };
  if (state == cQuestData_E_QUEST_STATE::QUEST_DOING) {
    eTutorialSaveType kind{};
    if (!TableManager::tutorialRequiredPlayingQuestIndexes1().TryGetValue(questIndex, kind)) return;
    switch (kind) {
      case eTutorialSaveType::Start_3th:
        // Needs an EQUIP item in the inventory. Without one nothing is queued or stored here, so a
        // later call can still bring the window.
        if (!IsDone(kind) && dm->inventoryData().GetInvenItemByType(eItemType::EQUIP) &&
            !IsQueued("UITutorial_001_3thStart"))
          QueueTutorialWindow("UITutorial_001_3thStart", kind);
        break;
      case eTutorialSaveType::Start_8th: queueUnlessDoneOrQueued(kind, "UITutorial_001_8thStart"); break;
      case eTutorialSaveType::QuickSlot:
        if (!IsDone(kind) && HasItemOfSystemValue("TUTORIAL_QUICKSLOT_ITEM_INDEX") &&
            !IsQueued("UITutorial_Quest_11_QuickSlot"))
          QueueTutorialWindow("UITutorial_Quest_11_QuickSlot", kind);
        break;
      default: break;
    }
    return;
  }
  if (state != cQuestData_E_QUEST_STATE::QUEST_COMPLETE) return;
  MyDebug::Log(runtime::Format("CheckContentsOpen({0}) : QUEST_COMPLETE", {questIndex}), "#FF00FFFF");
  // Runs before the tutorial lookup, so a quest without a tutorial still announces the contents it
  // opens.
  QueueUnlockPopups(static_cast<int32_t>(eContentsOpenType::QUEST), questIndex);
  eTutorialSaveType kind{};
  if (!TableManager::tutorialRequiredCompleteQuestIndexes1().TryGetValue(questIndex, kind)) return;
  if (kind == eTutorialSaveType::UnlockStance) {
    if (IsDone(kind)) return;
    // Stored ahead of the hero checks, so the flag is set even when the hero is absent or the
    // window ends up not being queued.
    dm->SetTutorialState(eTutorialSaveType::UnlockStanceQuestSucces, true);
    std::shared_ptr<cCharacterData> hero;
    if (!dm->TryGetCharacterData(TableManager::tutorialRequiredStanceHeroIndex(), hero) || !hero) return;
    const std::shared_ptr<tbl::cCharacterBasicTable_Record> record = hero->CharacterBasicTableRecord();
    // A second stance index of 0 counts as no stance to unlock, and a stance that is already
    // unlocked needs no tutorial.
    if (!record || record->STANCE_INDEX02 == 0 || hero->IsUnlockStance(record->STANCE_INDEX02)) return;
    if (IsQueued("UITutorial_001_7thStart")) return;
    // The hero's table record travels with the window as its extra argument.
    QueueTutorialWindow("UITutorial_001_7thStart", kind, engine::AnyList{engine::Any(record)});
    return;
  }
  for (const CompletionTutorial& row : kCompletionTutorials)
    if (row.kind == kind) queueUnlessDoneOrQueued(kind, row.window);
}

}  // namespace VORN
