/*
 * Gathers the seven quest template registrations behind one call, so boot code need not know the
 * single windows; a new quest window's registration has to be added to this list to be covered by
 * that call.
 */
#include "ui/screens/quest/QuestScreens.h"

#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/screens/quest/UIPopup_QuestMessage.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"

namespace VORN {

void RegisterQuestScreenTemplates() {
  RegisterQuestTalkTemplates();
  RegisterQuestTalkHistoryTemplates();
  RegisterQuestLogTemplates();
  RegisterQuestCompleteTemplates();
  RegisterQuestMessageTemplates();
  RegisterQuestRecruitInfoTemplates();
  RegisterQuestRecruitBoardTemplates();
}

}  // namespace VORN
