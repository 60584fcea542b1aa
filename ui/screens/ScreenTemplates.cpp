/*
 * Gathers the template registration of the screens into one call, which runs each screen group's
 * own registration function in turn. Nothing is passed between the calls and no result is checked,
 * so a group's details stay behind its function and this list only decides which groups take part.
 */
#include "ui/screens/ScreenTemplates.h"

#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/character/HeroScreenTemplates.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"
#include "ui/screens/death/UIPopup_DiePenaltyRestore.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/event/UIPopup_BattlePass.h"
#include "ui/screens/event/UIPopup_EventMain.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/screens/guild/GuildWindows.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"
#include "ui/screens/mail/MailWindows.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/mission/MissionWindows.h"
#include "ui/screens/quest/QuestScreens.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "ui/screens/ranking/UIPopup_RotationCharacter.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/pet/PetScreenTemplates.h"
#include "ui/screens/pioneer/PioneerWindows.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/tests/Test_AuctionMain.h"
#include "ui/tutorial/TutorialTemplates.h"

namespace VORN {

// A group added to the includes takes no part until it is also called here, as including its
// header registers nothing by itself. Code that opens one of these screens relies on this having
// run first.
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
  // Some screens have no group function and register through a static member of their own class,
  // as this one does; no instance is needed for that.
  UIPanel_GachaShop::RegisterTemplate();
  RegisterScoutingTemplates();
  UIPanel_GachaBox::RegisterTemplate();
  UIPanel_CutSceneSkip::RegisterTemplate();
  UIPopup_Toast_Rewad_Mini::RegisterTemplate();
  UIPopup_EventMain::RegisterTemplate();
  UIPopup_BattlePass::RegisterTemplate();
  RegisterQuestScreenTemplates();
  RegisterMissionScreenTemplates();
  RegisterAuctionTemplates();
  RegisterCraftScreenTemplates();
  RegisterAchievementTemplates();
  RegisterArenaScreenTemplates();
  RegisterOptionTemplates();
  RegisterCollectionBookTemplates();
  RegisterGuildTemplates();
  RegisterMapScreenTemplates();
  RegisterExpeditionTemplates();
  RegisterPetScreenTemplates();
  RegisterPioneerTemplates();
  RegisterRankingScreenTemplates();
  RegisterDeathScreenTemplates();
  RegisterOutlawScreenTemplates();
  // The tutorial's function lives in its own nested namespace, so the call has to be qualified.
  tutorial::RegisterTutorialTemplates();
#if VORN_DEVELOPER_BUILD
  // Compiled only when VORN_DEVELOPER_BUILD is defined as a nonzero value; an undefined macro
  // counts as 0 in the condition, so other builds leave the auction test templates unregistered.
  // The header is included in both cases, so it must compile in every build.
  Tool::RegisterAuctionTestTemplates();
#endif
}

}  // namespace VORN
