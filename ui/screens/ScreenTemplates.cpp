#include "ui/screens/ScreenTemplates.h"

#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/character/HeroScreenTemplates.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"
#include "ui/screens/mail/MailWindows.h"
#include "ui/screens/quest/QuestScreens.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/pet/PetScreenTemplates.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace VORN {

void RegisterScreenTemplates() {
  RegisterJukeBoxTemplates();
  RegisterGuildBattleWindowTemplates();
  RegisterHeroScreenTemplates();
  RegisterItemScreenTemplates();
  RegisterRefineTemplates();
  RegisterUpgradeTemplates();
  RegisterEnchantTemplates();
  RegisterDungeonScreenTemplates();
  RegisterChatTemplates();
  RegisterMailTemplates();
  RegisterPartyTemplates();
  RegisterShopScreenTemplates();
  RegisterQuestScreenTemplates();
  RegisterAuctionTemplates();
  RegisterCraftScreenTemplates();
  RegisterAchievementTemplates();
  RegisterPetScreenTemplates();
}

}  // namespace VORN
