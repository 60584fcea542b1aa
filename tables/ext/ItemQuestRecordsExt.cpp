/*
 * Derives display texts, string keys, icon names and positions from the columns of item, quest and
 * automove records. Nothing is cached: each call works from the current column values, and the
 * texts shown to the player go through the TableManager's localisation.
 */
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cQuestAutomoveTable.h"
#include "tables/gen/cQuestBasicTable.h"

namespace VORN::tbl {

std::string cItemBasicTable_Record::GetGradeAniKey() const {
  const char* word = nullptr;
  switch (ITEM_GRADE_TYPE) {
    case eNetGradeType::NORMAL: word = "Normal"; break;
    case eNetGradeType::MAGIC: word = "Magic"; break;
    // The words do not follow the enumeration names: RARE gives "Epic" and EPIC gives "Hero".
    // Building the key from the member name would therefore ask for a different animation.
    case eNetGradeType::RARE: word = "Epic"; break;
    case eNetGradeType::EPIC: word = "Hero"; break;
    case eNetGradeType::LEGENDARY: word = "Legendary"; break;
    case eNetGradeType::MYTHIC: word = "Mythic"; break;
    default: return "Empty";
  }
  // The grade number is padded to two digits, so a grade numbered 3 is written as 03.
  return runtime::Format("Fx_Grade_{0:00}_{1}", {static_cast<int32_t>(ITEM_GRADE_TYPE), word});
}

std::string cItemBasicTable_Record::GetItemName(const Arvelin::NullableString& nameKey) const {
  // A null or empty key falls back to the item's own name key.
  std::string text = TableManager::GetLocalizeString(nameKey && !nameKey->empty() ? *nameKey : ITEM_NAME_STRKEY);
  // Appended before the colour call, so the suffix is part of the text handed to it.
  if (BOUND_TYPE == eItemBoundType::BOUND) text += TableManager::GetLocalizeString("ITEM_BOUND");
  return TableManager::GetGradeColorStringFormat(ITEM_GRADE_TYPE, {text});
}

// All main quests share 0 and all sub quests share 1, while scout quests share a value per NPC.
// Any other quest has its own index as value.
int64_t cQuestBasicTable_Record::QUEST_TYPE_VALUE() const {
  switch (QUEST_TYPE) {
    case eQuestType::MAIN: return 0;
    case eQuestType::SUB: return 1;
    case eQuestType::SCOUT: return SCOUT_NPC_INDEX;
    default: return QUEST_INDEX;
  }
}

const char* cQuestBasicTable_Record::GetQuestTypeToStringTable() const {
  switch (QUEST_TYPE) {
    case eQuestType::MAIN: return "QUEST_TYPE_MAIN";
    case eQuestType::SCOUT: return "QUEST_TYPE_SCOUT";
    case eQuestType::EVENT: return "QUEST_TYPE_EVENT";
    // Mission quests have no key of their own here and use the sub quest's.
    default: return "QUEST_TYPE_SUB";
  }
}

const char* cQuestBasicTable_Record::GetTypeIcon() const {
  switch (QUEST_TYPE) {
    case eQuestType::SUB: return "SPR_Icon_Quest_Sub";
    case eQuestType::SCOUT: return "SPR_Icon_Recurt";
    // Event and mission quests share the main quest's icon.
    default: return "SPR_Icon_Quest_Main";
  }
}

std::string cQuestBasicTable_Record::GetQuestTypeAndName() const {
  // Placeholder {0} is the localised type and {1} the quest title, so every format passed in must
  // keep that order.
  auto coloured = [this](const char* format, const char* typeKey) {
    const std::string type = TableManager::GetLocalizeString(typeKey);
    return runtime::Format(format, {type, TableManager::GetLocalizeString(QUEST_TITLE)});
  };
  switch (QUEST_TYPE) {
    case eQuestType::MAIN: return coloured("<color=#FFC878FF>{0} {1}</color>", "QUEST_TYPE_MAIN_TEXT");
    case eQuestType::SUB: return coloured("<color=#C81E1EFF>{0} {1}</color>", "QUEST_TYPE_SUB_TEXT");
    case eQuestType::SCOUT: return coloured("<color=#82C8FFFF>{0} {1}</color>", "QUEST_TYPE_SCOUT_TEXT");
    case eQuestType::EVENT: return coloured("<color=#FF00FFFF>{0} {1}</color>", "QUEST_TYPE_EVENT_TEXT");
    case eQuestType::MISSION: {
      const char* key = PERIOD_TYPE == ePeriodType::DAILY     ? "UI_HUD_MISSION_LIST_DAILY"
                        : PERIOD_TYPE == ePeriodType::WEEKLY  ? "UI_HUD_MISSION_LIST_WEEKLY"
                        : PERIOD_TYPE == ePeriodType::MONTHLY ? "UI_HUD_MISSION_LIST_MONTHLY"
                                                              : nullptr;
      // A mission with any other period has no text, and the result is an empty string.
      if (!key) return {};
      // The title goes into the localised period text as its argument; no colour tag is added
      // here, unlike the other types.
      return TableManager::GetLocalizeString(key, {TableManager::GetLocalizeString(QUEST_TITLE)});
    }
    default: return {};
  }
}

engine::Vector3 cQuestAutomoveTable_Record::GetPos(int32_t index) const {
  if (index == 1) return {POS_X_01, POS_Y_01, POS_Z_01};
  if (index == 2) return {POS_X_02, POS_Y_02, POS_Z_02};
  // The index counts from 1, and anything other than 1 or 2, 0 included, gives the third position.
  return {POS_X_03, POS_Y_03, POS_Z_03};
}

}  // namespace VORN::tbl
