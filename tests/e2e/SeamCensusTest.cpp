// Every seam of the client as its boot leaves it: the client booted as its
// entry boots it and played to the barrack, then each seam a lower layer
// declares is listed with what answers it. A seam on its neutral default is
// a fault unless its owner is not built yet; those few wait below, each with
// the work that builds its owner, and the list only shrinks.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientSeams.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Templates.h"
#include "framework/UIWindow.h"
#include "engine/platform/PlatformServices.h"
#include "messages/c2s/Growth_records.h"
#include "net/tcp/NetworkManager.h"
#include "presentation/input/InputManager.h"
#include "engine/AssetCatalogue.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/expedition/ExpeditionMarket.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/screens/pioneer/PioneerWindows.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/character/family/FamilyPowerReward.h"
#include "ui/screens/character/family/FamilyProfile.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "startup/UIPanel_DebugMode.h"
#include "ui/tutorial/UITutorial_001_3thStart.h"
#include "ui/tutorial/UITutorial_001_4thStart.h"
#include "ui/tutorial/UITutorial_001_5thStart.h"
#include "ui/tutorial/UITutorial_Quest_12_Refine.h"
#include "ui/tutorial/UITutorial_Quest_13_Craft.h"
#include "ui/tutorial/UITutorial_Quest_14_Enchant.h"
#include "ui/tutorial/UITutorial_Quest_15_AccountAbility.h"
#include "ui/tutorial/UITutorial_Quest_16_SkillLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_17_EquipChange.h"
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"
#include "ui/tutorial/UITutorial_Quest_19_Pvp.h"
#include "ui/tutorial/UITutorial_Quest_20_SummonBack.h"
#include "ui/tutorial/UITutorial_Quest_21_Pet.h"
#include "ui/tutorial/UITutorial_Quest_22_Scout.h"
#include "ui/tutorial/UITutorial_001_FirstStart.h"
#include "ui/tutorial/UITutorial_001_2ndStart.h"
#include "ui/tutorial/UITutorial_001_6thStart.h"
#include "ui/tutorial/UITutorial_001_7thStart.h"
#include "ui/tutorial/UITutorial_001_8thStart.h"
#include "ui/tutorial/UITutorial_Quest_11_QuickSlot.h"
#include "ui/tutorial/UITutorial_Quest_23_Achievement.h"
#include "ui/tutorial/UITutorial_Quest_24_HeroLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_25_ReturnHome.h"
#include "ui/tutorial/UITutorial_Quest_26_Pioneer.h"
#include "ui/tutorial/UITutorial_Quest_27_Expedition.h"
#include "ui/tutorial/UITutorial_Recurt.h"
#include "ui/tutorial/UITutorial_StanceSetting.h"
#include "ui/tutorial/UITutorial_TeamSetting.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/growth/UISystem_CharacterLevelUpHud.h"
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPanel_TeamSettingBase.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "ui/screens/dungeon/DungeonInstanceWindows.h"
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/craft/UIPopup_CraftReward.h"
#include "ui/screens/craft/UIPopup_Material_Search.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/event/UIPopup_BattlePass.h"
#include "ui/screens/event/UIPopup_EventMain.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"
#include "ui/screens/pet/UIPopup_PetInfo.h"
#include "ui/screens/pet/UIPopup_PetReward.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"
#include "ui/screens/shop/UIPanel_NpcShop.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "ui/screens/tests/Test_AuctionMain.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/screens/mail/MailWindows.h"
#include "ui/screens/mission/MissionWindows.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPopup_QuestMessage.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/guild/GuildCraft.h"
#include "ui/screens/guild/GuildDiplomacy.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "ui/screens/guild/UIPopup_GuildBenefit.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/party/UIPopup_PartyList.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/screens/collection/UIPopup_CollectionBookItemFilter.h"
#include "ui/screens/collection/UIPopup_HeroDetailInfo.h"
#include "ui/screens/items/choicebox/UIPopup_ChoiceBox.h"
#include "ui/screens/items/inventory/UIPopup_ExtensionInventorySlot.h"
#include "ui/screens/items/search/UIPopup_Item_Search.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/UIPopup_PvPSkip.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"
#include "ui/screens/ranking/UIPopup_RotationCharacter.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "ui/screens/death/UIPopup_DiePenaltyRestore.h"
#include "ui/screens/outlaw/OutlawNotices.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "ui/screens/outlaw/UIPopup_BaronTraceInfo.h"
#include "ui/screens/arena/ArenaSeasonPopups.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/arena/UIPopup_PvPFormation.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"
#include "ui/screens/map/UIPopup_HotTime.h"
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"
#include "tests/e2e/RoadPlay.h"

namespace {

// The screens the boot registers: each opens by class name as its own class
// with its template.
const std::vector<std::pair<const char*, const engine::TypeInfo*>>& ScreenClasses() {
  static const std::vector<std::pair<const char*, const engine::TypeInfo*>> classes = {
      // The hero screens (the field menu, hot keys, the client state's power
      // window, the field screen's notices).
      {"UIPanel_CharacterManage_New", &VORN::UIPanel_CharacterManage_New::StaticType()},
      {"UIPopup_CharacterListFilter", &VORN::UIPopup_CharacterListFilter::StaticType()},
      {"UISystem_CharacterLevelUpHud", &VORN::UISystem_CharacterLevelUpHud::StaticType()},
      {"UISystem_CharacterPowerUpgrade", &VORN::UISystem_CharacterPowerUpgrade::StaticType()},
      {"UISlot_PlayerCharacter", &VORN::UISlot_PlayerCharacter::StaticType()},
      // The skill, stance, ability and level-up card cells the hero, costume
      // and family windows copy.
      {"UISlot_SkillIcon", &VORN::UISlot_SkillIcon::StaticType()},
      {"UISlot_StanceIcon", &VORN::UISlot_StanceIcon::StaticType()},
      {"UISlot_NewStanceIcon", &VORN::UISlot_NewStanceIcon::StaticType()},
      {"UISlot_SkillLevelUpAll", &VORN::UISlot_SkillLevelUpAll::StaticType()},
      {"UISlot_AbilityIcon", &VORN::UISlot_AbilityIcon::StaticType()},
      {"UISlot_LevelUpCard", &VORN::UISlot_LevelUpCard::StaticType()},
      // The hero growth popups (the status tab, the skill details, the
      // panel's sub-window argument, a stance entry) and the stat totals.
      {"UIPopup_CharacterLevelUP", &VORN::UIPopup_CharacterLevelUP::StaticType()},
      {"UIPopup_CharacterPromotion", &VORN::UIPopup_CharacterPromotion::StaticType()},
      {"UIPopup_CharacterSkillLevelUP", &VORN::UIPopup_CharacterSkillLevelUP::StaticType()},
      {"UIPopup_CharacterSkillLevelUP_ALL", &VORN::UIPopup_CharacterSkillLevelUP_ALL::StaticType()},
      {"UIPopup_CharacterStanceUnlock", &VORN::UIPopup_CharacterStanceUnlock::StaticType()},
      {"UIPopup_TotalAbilityDetailInfo", &VORN::UIPopup_TotalAbilityDetailInfo::StaticType()},
      {"UIEntry_CharacterList", &VORN::UIEntry_CharacterList::StaticType()},
      // The costume screens' hero summaries.
      {"UIEntry_CostumeAbilityInfo", &VORN::UIEntry_CostumeAbilityInfo::StaticType()},
      {"UIEntry_CostumeInfoPopup", &VORN::UIEntry_CostumeInfoPopup::StaticType()},
      // The dress room (opened by its side world) with its costume list and cards.
      {"UIPanel_DressRoom", &VORN::UIPanel_DressRoom::StaticType()},
      {"UIEntry_CostumeInfo", &VORN::UIEntry_CostumeInfo::StaticType()},
      {"UISlot_CostumeCard", &VORN::UISlot_CostumeCard::StaticType()},
      // The family ability tree (the field menu, the daily and tower lobbies)
      // and its level-up popup.
      {"UIPanel_Account_Abillty", &VORN::UIPanel_Account_Abillty::StaticType()},
      {"UIPopup_AccountAbility", &VORN::UIPopup_AccountAbility::StaticType()},
      // The family information panel (the field menu, the hot key), its
      // introduction and portrait popups, the reward cells and the popup the
      // client state opens after a claim.
      {"UIPanel_Account_Info", &VORN::UIPanel_Account_Info::StaticType()},
      {"UIPopup_FamilyNotice", &VORN::UIPopup_FamilyNotice::StaticType()},
      {"UIPopup_ProfileFace", &VORN::UIPopup_ProfileFace::StaticType()},
      {"UISlot_ProfileFace", &VORN::UISlot_ProfileFace::StaticType()},
      {"UISlot_FamilyPowerReward", &VORN::UISlot_FamilyPowerReward::StaticType()},
      {"UIPopup_FamilyBattlePowerReward", &VORN::UIPopup_FamilyBattlePowerReward::StaticType()},
      // The representatives popup and the family and guild rename (the item
      // tooltip, the barrack, the guild's management tab).
      {"UIPopup_Representative", &VORN::UIPopup_Representative::StaticType()},
      {"UISlot_RepresentativeCharacter", &VORN::UISlot_RepresentativeCharacter::StaticType()},
      {"UIPopup_ChangeGroupName", &VORN::UIPopup_ChangeGroupName::StaticType()},
      // The team screens (the field menu, the hot key,
      // dungeon lobbies; a team slot opens the picker).
      {"UIPanel_TeamManage", &VORN::UIPanel_TeamManage::StaticType()},
      {"UIPopup_TeamSelect", &VORN::UIPopup_TeamSelect::StaticType()},
      // The formation base's team slot.
      {"UISlot_TeamEntryBase", &VORN::UISlot_TeamEntryBase::StaticType()},
      {"UIPopup_NameSetting", &VORN::UIPopup_NameSetting::StaticType()},
      // The shop windows (the field menu, the currency bar,
      // the move-to-shop dialog, the client state's shortage and count popups),
      // with their cards' and rows' templates.
      {"UIPanel_CashShopMain", &VORN::UIPanel_CashShopMain::StaticType()},
      {"UIPopup_CashShop_DetailInfo", &VORN::UIPopup_CashShop_DetailInfo::StaticType()},
      {"UIPopup_CashShop_Feso", &VORN::UIPopup_CashShop_Feso::StaticType()},
      {"UIPopup_CashShopGetItemsInfo", &VORN::UIPopup_CashShopGetItemsInfo::StaticType()},
      {"UIPopup_NpcShop_Trade", &VORN::UIPopup_NpcShop_Trade::StaticType()},
      {"UIPopup_CashShop_TimeSale", &VORN::UIPopup_CashShop_TimeSale::StaticType()},
      {"UIPopup_CashShop_Probability", &VORN::UIPopup_CashShop_Probability::StaticType()},
      {"UIPopup_CashShop_Magnified", &VORN::UIPopup_CashShop_Magnified::StaticType()},
      {"UISlot_CashShop_TimeSaleListItem", &VORN::UISlot_CashShop_TimeSaleListItem::StaticType()},
      {"UISlot_CashItem", &VORN::UISlot_CashItem::StaticType()},
      {"UISlot_CashSmallItem", &VORN::UISlot_CashSmallItem::StaticType()},
      {"UISlot_CashShopStepUPInfoItem", &VORN::UISlot_CashShopStepUPInfoItem::StaticType()},
      {"UISlot_CashShopStorageItem", &VORN::UISlot_CashShopStorageItem::StaticType()},
      {"UIPanel_NpcShop", &VORN::UIPanel_NpcShop::StaticType()},
      {"UIPopup_CashShop_AllBuy", &VORN::UIPopup_CashShop_AllBuy::StaticType()},
      // The recruit draw shop (opened by name; its place and cut scene reach it).
      {"UIPanel_GachaShop", &VORN::UIPanel_GachaShop::StaticType()},
      // The box draw's card opening (the cut-scene manager loads and opens it).
      {"UIPanel_GachaBox", &VORN::UIPanel_GachaBox::StaticType()},
      {"UIGachaCard", &VORN::UIGachaCard::StaticType()},
      // The skip layer of the draw and scouting cut scenes.
      {"UIPanel_CutSceneSkip", &VORN::UIPanel_CutSceneSkip::StaticType()},
      // The mini reward toast (the event and battle-pass models, item use, pushes).
      {"UIPopup_Toast_Rewad_Mini", &VORN::UIPopup_Toast_Rewad_Mini::StaticType()},
      {"UIPopup_EventMain", &VORN::UIPopup_EventMain::StaticType()},
      {"UIPopup_BattlePass", &VORN::UIPopup_BattlePass::StaticType()},
      // Hero scouting's entry (the field menu, the scouting tickets' use).
      {"UIPanel_SemiGachaMain", &VORN::UIPanel_SemiGachaMain::StaticType()},
      {"UISlot_SemiGachaSelectMap", &VORN::UISlot_SemiGachaSelectMap::StaticType()},
      {"UISlot_SemiGachaSelectHero", &VORN::UISlot_SemiGachaSelectHero::StaticType()},
      // The scouting screen (the scouting room opens it over the hero it stands).
      {"UIPanel_SemiGachaHero", &VORN::UIPanel_SemiGachaHero::StaticType()},
      {"UISlot_SemiGachaHeroSkill", &VORN::UISlot_SemiGachaHeroSkill::StaticType()},
      // The scouting purchase (the scouting room opens the friend popup; the
      // hero screen and the costume screen the payment choice).
      {"UIPopup_SemiGachaFriend", &VORN::UIPopup_SemiGachaFriend::StaticType()},
      {"UISlot_SemiGachaFriend", &VORN::UISlot_SemiGachaFriend::StaticType()},
      {"UIPopup_SemiGachaBuyConfirm", &VORN::UIPopup_SemiGachaBuyConfirm::StaticType()},
      // The chat window (the community strip, the field menu).
      {"UIPopup_ChatMain", &VORN::UIPopup_ChatMain::StaticType()},
      // The refine window (the item tooltip).
      {"UIPanel_RefineMain", &VORN::UIPanel_RefineMain::StaticType()},
      // Its result and odds popups, and the upgrade and enchant windows the
      // tooltip opens by class name.
      {"UIPopup_RefineReward", &VORN::UIPopup_RefineReward::StaticType()},
      {"UIPopup_RefineProbability", &VORN::UIPopup_RefineProbability::StaticType()},
      {"UIPopup_Upgrade", &VORN::UIPopup_Upgrade::StaticType()},
      {"UIPanel_EnchantMain_New", &VORN::UIPanel_EnchantMain_New::StaticType()},
      // The mailbox (the field menu, the hot key); its popups open from the
      // mailbox and from the mail model's replies.
      {"UIPanel_MailMain", &VORN::UIPanel_MailMain::StaticType()},
      {"UIPopup_Mail_Message", &VORN::UIPopup_Mail_Message::StaticType()},
      {"UIPopup_Mail_Reply", &VORN::UIPopup_Mail_Reply::StaticType()},
      {"UIPopup_Mail_Reward", &VORN::UIPopup_Mail_Reward::StaticType()},
      {"UISlot_MailLetter", &VORN::UISlot_MailLetter::StaticType()},
      {"UISlot_MailItem", &VORN::UISlot_MailItem::StaticType()},
      {"UISlot_Mail_ReplyTarget", &VORN::UISlot_Mail_ReplyTarget::StaticType()},
      // The zone map the minimap, the menu and the map key open, and the
      // world map with its icons and city list.
      {"UIPanel_ZoneMap", &VORN::UIPanel_ZoneMap::StaticType()},
      {"UIPanel_WorldMap", &VORN::UIPanel_WorldMap::StaticType()},
      {"UIEntry_WorldMapIcon", &VORN::UIEntry_WorldMapIcon::StaticType()},
      {"UISlot_WorldMapCity", &VORN::UISlot_WorldMapCity::StaticType()},
      {"Item_Hud_Portal", &VORN::Item_Hud_Portal::StaticType()},
      {"Item_Hud_Sector", &VORN::Item_Hud_Sector::StaticType()},
      // The zone map's drop cells, job resistance cells, field boss rows and
      // the hot-time popups (its hot-time button and label) with their cells.
      {"Item_BlockItem", &VORN::Item_BlockItem::StaticType()},
      {"Item_ScrollItem", &VORN::Item_ScrollItem::StaticType()},
      {"UISlot_JobDamageResistanceItem", &VORN::UISlot_JobDamageResistanceItem::StaticType()},
      {"UISlot_MapEntryAbilityItem", &VORN::UISlot_MapEntryAbilityItem::StaticType()},
      {"UISlot_FieldBossCity", &VORN::UISlot_FieldBossCity::StaticType()},
      {"UISlot_FieldBossTimer", &VORN::UISlot_FieldBossTimer::StaticType()},
      {"UIPopup_HotTime", &VORN::UIPopup_HotTime::StaticType()},
      {"UIPopup_HotTimeDetail", &VORN::UIPopup_HotTimeDetail::StaticType()},
      {"UISlot_FieldTab", &VORN::UISlot_FieldTab::StaticType()},
      {"UISlot_HotTimeArea", &VORN::UISlot_HotTimeArea::StaticType()},
      {"UISlot_HotTime", &VORN::UISlot_HotTime::StaticType()},
      {"UISlot_BuffAbility", &VORN::UISlot_BuffAbility::StaticType()},
      // The party window and list (the party group's action, the hot keys),
      // with the list's rows, and the invitation cards (the field screen's
      // party pushes).
      {"UIPopup_PartyMain", &VORN::UIPopup_PartyMain::StaticType()},
      {"UIPopup_PartyList", &VORN::UIPopup_PartyList::StaticType()},
      {"UISlot_PartyListCity", &VORN::UISlot_PartyListCity::StaticType()},
      {"UISlot_PartyListArea", &VORN::UISlot_PartyListArea::StaticType()},
      {"UISlot_PartyListInfo", &VORN::UISlot_PartyListInfo::StaticType()},
      {"UISystem_NtfyPartyInvite", &VORN::UISystem_NtfyPartyInvite::StaticType()},
      {"UISystem_LeaderExpulsion", &VORN::UISystem_LeaderExpulsion::StaticType()},
      // The achievement book (the field menu's achievement button), its
      // list cells and its steps and reward popups.
      {"UIPanel_AchievementMain", &VORN::UIPanel_AchievementMain::StaticType()},
      {"UISlot_AchievementItem", &VORN::UISlot_AchievementItem::StaticType()},
      {"UIPopup_AchievementDetail", &VORN::UIPopup_AchievementDetail::StaticType()},
      {"UIPopup_AchievementReward", &VORN::UIPopup_AchievementReward::StaticType()},
      // The equipment change panel opens by class name (the field menu, the
      // hot key, the arena and guild-battle ready screens, its tutorial), with
      // its hero rows' template.
      {"UIPanel_EquipChange", &VORN::UIPanel_EquipChange::StaticType()},
      {"UISlot_ChangeItem", &VORN::UISlot_ChangeItem::StaticType()},
      // The dungeon screen opens by class name (the field menu, the party
      // group, the hot key, dungeon NPCs), with its list rows' templates.
      {"UIPanel_Dungeon", &VORN::UIPanel_Dungeon::StaticType()},
      {"UISlot_DungeonListItem", &VORN::UISlot_DungeonListItem::StaticType()},
      {"UISlot_BountyHuterListItem", &VORN::UISlot_BountyHuterListItem::StaticType()},
      // Its lobbies' rows, the sweep's reward popup (opened by class name by
      // the sweep's reply) and the daily tab's weekday popup.
      {"UISlot_DemonicItem", &VORN::UISlot_DemonicItem::StaticType()},
      {"UISlot_VevirureItem", &VORN::UISlot_VevirureItem::StaticType()},
      {"UIPopup_DungeonReward_Vevirure", &VORN::UIPopup_DungeonReward_Vevirure::StaticType()},
      {"UIPopup_DungeonDaily", &VORN::UIPopup_DungeonDaily::StaticType()},
      // The instance's windows, opened by class name: the result (the instance
      // mode, the result trigger), the exit question (the community bar, the
      // return-to-city move), the cut-scene cover (the boss and tower worlds).
      {"UIPanel_DungeonReward", &VORN::UIPanel_DungeonReward::StaticType()},
      {"UIPopup_DungeonExit", &VORN::UIPopup_DungeonExit::StaticType()},
      {"UIPanel_DungeonCutScene", &VORN::UIPanel_DungeonCutScene::StaticType()},
      // The quest windows open by class name (the quest book, the field
      // screen's talk list, talk triggers, the scouting scene, the quest log).
      {"UIPanel_QuestTalkBox", &VORN::UIPanel_QuestTalkBox::StaticType()},
      {"UIPopup_QuestTalkHistory", &VORN::UIPopup_QuestTalkHistory::StaticType()},
      {"UISlot_QuestTalkItem", &VORN::UISlot_QuestTalkItem::StaticType()},
      {"UIPanel_QuestMain", &VORN::UIPanel_QuestMain::StaticType()},
      {"Item_QuestList_Main", &VORN::Item_QuestList_Main::StaticType()},
      {"Item_QuestList_Sub", &VORN::Item_QuestList_Sub::StaticType()},
      // The market window opens by class name (the field menu, the hot key,
      // the item tooltip's market link); the multi-buy popup from its buy tab.
      {"UIPanel_AuctionMain", &VORN::UIPanel_AuctionMain::StaticType()},
      {"UIPopup_ItemSearch", &VORN::UIPopup_ItemSearch::StaticType()},
      // The item tooltip's use and source buttons and the bag's extension
      // button open these by class name.
      {"UIPopup_ChoiceBox", &VORN::UIPopup_ChoiceBox::StaticType()},
      {"UISlot_ChoiceBoxItem", &VORN::UISlot_ChoiceBoxItem::StaticType()},
      {"UIPopup_Item_Search", &VORN::UIPopup_Item_Search::StaticType()},
      {"UISlot_Item_Search", &VORN::UISlot_Item_Search::StaticType()},
      {"UIPopup_ExtensionInventorySlot", &VORN::UIPopup_ExtensionInventorySlot::StaticType()},
      // The collection book's hero cards open the hero detail popup.
      {"UIPopup_HeroDetailInfo", &VORN::UIPopup_HeroDetailInfo::StaticType()},
      // And the item page's filter button its filter popup.
      {"UIPopup_CollectionBookItemFilter", &VORN::UIPopup_CollectionBookItemFilter::StaticType()},
      {"UISlot_ItemInfo", &VORN::UISlot_ItemInfo::StaticType()},
      {"UIPopup_AuctionBuyMultiItem", &VORN::UIPopup_AuctionBuyMultiItem::StaticType()},
      {"UISlot_AuctionBuyMultiItem", &VORN::UISlot_AuctionBuyMultiItem::StaticType()},
      // The sell tab fills its listing rows and opens the registration popup.
      {"UISlot_AuctionSellItem", &VORN::UISlot_AuctionSellItem::StaticType()},
      {"UIPopup_AuctionRegistItem", &VORN::UIPopup_AuctionRegistItem::StaticType()},
      // The buy tab copies its category tabs and fills its lists with their
      // cells; its filter buttons open the filter popup.
      {"UIEntry_AuctionTapToggle", &VORN::UIEntry_AuctionTapToggle::StaticType()},
      {"UISlot_AuctionTypeItem", &VORN::UISlot_AuctionTypeItem::StaticType()},
      {"UISlot_AuctionBuyItem", &VORN::UISlot_AuctionBuyItem::StaticType()},
      {"UISlot_AuctionBookmarkItem", &VORN::UISlot_AuctionBookmarkItem::StaticType()},
      {"UISlot_AuctionRecommendItem", &VORN::UISlot_AuctionRecommendItem::StaticType()},
      {"UIPopup_AuctionFilterOption", &VORN::UIPopup_AuctionFilterOption::StaticType()},
      // A listing's row and the tooltip's buy button confirm a purchase; the
      // window's fee button explains the fee.
      {"UIPopup_AuctionTransactionItemInfo", &VORN::UIPopup_AuctionTransactionItemInfo::StaticType()},
      {"UIPopup_AuctionTaxInfo", &VORN::UIPopup_AuctionTaxInfo::StaticType()},
      // The material search (the item tooltip's craft button), with its rows.
      {"UIPopup_Material_Search", &VORN::UIPopup_Material_Search::StaticType()},
      {"UISlot_CraftSearch", &VORN::UISlot_CraftSearch::StaticType()},
      // The craft window (the field menu, the item tooltip's where-to-obtain,
      // the material search), its list rows and the result popup with its rows
      // and the fail lines of its pool.
      {"UIPanel_CraftMain", &VORN::UIPanel_CraftMain::StaticType()},
      {"UISlot_CraftItem", &VORN::UISlot_CraftItem::StaticType()},
      {"UIPopup_CraftReward", &VORN::UIPopup_CraftReward::StaticType()},
      {"UISlot_CraftRewardItem", &VORN::UISlot_CraftRewardItem::StaticType()},
      {"UIEntry_CraftRewardFailedItem", &VORN::UIEntry_CraftRewardFailedItem::StaticType()},
      // The quest book's completion board and registration banner; the
      // event and battle-pass claims open the board too.
      {"UIPanel_QuestComplete", &VORN::UIPanel_QuestComplete::StaticType()},
      {"UIPanel_QuestRegistTalk", &VORN::UIPanel_QuestRegistTalk::StaticType()},
      // The remote quest's and the trigger's talk popup.
      {"UIPopup_QuestMessage", &VORN::UIPopup_QuestMessage::StaticType()},
      // The mission screen (the field menu, the hot key, the item search) with
      // its list cells; the quest book opens the completion popup by class.
      {"UIPanel_MissionMain", &VORN::UIPanel_MissionMain::StaticType()},
      {"UISlot_MissionListItem", &VORN::UISlot_MissionListItem::StaticType()},
      {"UIPopup_MissionComplete", &VORN::UIPopup_MissionComplete::StaticType()},
      // The recruit board (the field menu and its control group) with its
      // cards, and the chain popup its cards open, with its quest rows.
      {"UIPanel_QuestRecurt", &VORN::UIPanel_QuestRecurt::StaticType()},
      {"UISlot_QuestRecrut", &VORN::UISlot_QuestRecrut::StaticType()},
      {"UIPopup_QuestRecrutInfo", &VORN::UIPopup_QuestRecrutInfo::StaticType()},
      {"Item_QuestList_Recrut", &VORN::Item_QuestList_Recrut::StaticType()},
      // The arena lobby (the field menu, the hot key, an item's source, an
      // NPC, the model's lobby opening), with its rows.
      {"UIPanel_PvPLobby", &VORN::UIPanel_PvPLobby::StaticType()},
      {"UISlot_PvPRankingListItem", &VORN::UISlot_PvPRankingListItem::StaticType()},
      {"UISlot_PvPNotUseCharacter", &VORN::UISlot_PvPNotUseCharacter::StaticType()},
      // The skipped battle's result popup (the match view's start).
      {"UIPopup_PvPSkip", &VORN::UIPopup_PvPSkip::StaticType()},
      // The lobby's season greeting, the skip popup's tier change, the
      // rank information's season rewards (on the guild battle reward popup),
      // the second reward list with its rows, the contribution report (the
      // skip popup, a report row), the deck card's formation popup and the
      // report list's rows.
      {"UIPopup_PvPSeason", &VORN::UIPopup_PvPSeason::StaticType()},
      {"UIPopup_PvPRankUP", &VORN::UIPopup_PvPRankUP::StaticType()},
      {"UIPopup_PVPReward", &VORN::UIPopup_PVPReward::StaticType()},
      // The guild battle lobby (the main menu's button), its map (the
      // minimap and the map key on a battle zone) and the HUD the battle
      // world opens.
      {"UIPanel_GuildBattleLobby", &VORN::UIPanel_GuildBattleLobby::StaticType()},
      {"UIPopup_GuildBattleMap", &VORN::UIPopup_GuildBattleMap::StaticType()},
      {"UIPopup_GvGHUD", &VORN::UIPopup_GvGHUD::StaticType()},
      {"UIPopup_GuildBattleReward", &VORN::UIPopup_GuildBattleReward::StaticType()},
      {"UISlot_GuildBattleRewardItem", &VORN::UISlot_GuildBattleRewardItem::StaticType()},
      // The ready room (the model, the lobby, the world and the death
      // screen), the result panel and the observer the world opens, the
      // HUD's situation board and the lobby's bracket.
      {"UIPanel_GuildBattleReady", &VORN::UIPanel_GuildBattleReady::StaticType()},
      {"UIPanel_GuildBattleResult", &VORN::UIPanel_GuildBattleResult::StaticType()},
      {"UISlot_GuildBattleMemberResultItem", &VORN::UISlot_GuildBattleMemberResultItem::StaticType()},
      {"UISlot_GuildBattleTowerHpBar", &VORN::UISlot_GuildBattleTowerHpBar::StaticType()},
      {"UIPanel_Observe", &VORN::UIPanel_Observe::StaticType()},
      {"UIPopup_GuildBattleSituation", &VORN::UIPopup_GuildBattleSituation::StaticType()},
      {"UIPopup_GuildBattleTournament", &VORN::UIPopup_GuildBattleTournament::StaticType()},
      // The guild battle's hero choice, opened by its class name only.
      {"UIPopup_GuildBattleSelect", &VORN::UIPopup_GuildBattleSelect::StaticType()},
      {"UIPopup_PvPRankReward", &VORN::UIPopup_PvPRankReward::StaticType()},
      {"UISlot_PvPRankRewardListItem", &VORN::UISlot_PvPRankRewardListItem::StaticType()},
      {"UIPopup_PvPContribution", &VORN::UIPopup_PvPContribution::StaticType()},
      {"UIPopup_PvPFormation", &VORN::UIPopup_PvPFormation::StaticType()},
      {"UISlot_PvpFormationItem", &VORN::UISlot_PvpFormationItem::StaticType()},
      {"UISlot_PvPBattleReportListItem", &VORN::UISlot_PvPBattleReportListItem::StaticType()},
      // The arena battle screen over a replay, with its result.
      {"UIPanel_ArenaHud", &VORN::UIPanel_ArenaHud::StaticType()},
      // The field menu's hero rotations.
      {"UIPopup_RotationCharacter", &VORN::UIPopup_RotationCharacter::StaticType()},
      {"UISlot_RotationCharacter", &VORN::UISlot_RotationCharacter::StaticType()},
      // The community menu's death penalty recovery.
      {"UIPopup_DiePenaltyRestore", &VORN::UIPopup_DiePenaltyRestore::StaticType()},
      {"UISlot_DiePenaltyRestore_Item", &VORN::UISlot_DiePenaltyRestore_Item::StaticType()},
      // The field menu's outlaw screen with its rows and the chase
      // confirmation; the rank rewards popup (opened by nothing yet) and the
      // notice the outlaw pushes raise.
      {"UIPanel_BaronMain", &VORN::UIPanel_BaronMain::StaticType()},
      {"UISlot_BaronHistoryItem", &VORN::UISlot_BaronHistoryItem::StaticType()},
      {"UISlot_BaronTraceItem", &VORN::UISlot_BaronTraceItem::StaticType()},
      {"UISlot_BaronRankItem", &VORN::UISlot_BaronRankItem::StaticType()},
      {"UIPopup_BaronTraceInfo", &VORN::UIPopup_BaronTraceInfo::StaticType()},
      {"UIPopup_BaronReward", &VORN::UIPopup_BaronReward::StaticType()},
      {"UISlot_BaronRankBuffItem", &VORN::UISlot_BaronRankBuffItem::StaticType()},
      {"UISlot_BaronRankBuffItemTxt", &VORN::UISlot_BaronRankBuffItemTxt::StaticType()},
      {"UISystem_Baron_LevelUp", &VORN::UISystem_Baron_LevelUp::StaticType()},
      // The death screen the fallen team opens, and the low-HP warning.
      {"UIPanel_Emergency", &VORN::UIPanel_Emergency::StaticType()},
      {"UISystem_Emergency", &VORN::UISystem_Emergency::StaticType()},
      // The field menu's ranking screen with its rows and the peerage rewards.
      {"UIPanel_RankMain", &VORN::UIPanel_RankMain::StaticType()},
      {"UISlot_PeerageRank", &VORN::UISlot_PeerageRank::StaticType()},
      {"UIPopup_PeerageReward", &VORN::UIPopup_PeerageReward::StaticType()},
      {"UISlot_SeasonReward", &VORN::UISlot_SeasonReward::StaticType()},
      // The options panel (the field menu, the options key) with its coupon
      // popup, and the inventory's auto-extract popup.
      {"UIPanel_OptionMain", &VORN::UIPanel_OptionMain::StaticType()},
      {"UIPopup_OptionCoupon", &VORN::UIPopup_OptionCoupon::StaticType()},
      {"UIPopup_OptionExtract", &VORN::UIPopup_OptionExtract::StaticType()},
      // The collection book opens by class name (the field menu, the hot
      // key); its growth popups are queued by class (the UI manager's check,
      // the hero growth push), with the cells of its pages.
      {"UIPanel_CollectionBookMain", &VORN::UIPanel_CollectionBookMain::StaticType()},
      {"UIPopup_CollectionGrowAchieve", &VORN::UIPopup_CollectionGrowAchieve::StaticType()},
      {"UIPopup_CollectionBookComplete", &VORN::UIPopup_CollectionBookComplete::StaticType()},
      {"UIPopup_CollectionBuffInfo", &VORN::UIPopup_CollectionBuffInfo::StaticType()},
      // The item book's rows, and the popup of ended item collections the
      // book opens.
      {"UISlot_CollectionItemGroup", &VORN::UISlot_CollectionItemGroup::StaticType()},
      {"UIPopup_CollectionBookItemLimit", &VORN::UIPopup_CollectionBookItemLimit::StaticType()},
      {"UISlot_CollectionBookStatus", &VORN::UISlot_CollectionBookStatus::StaticType()},
      {"UISlot_CollectionBuffItemInfo", &VORN::UISlot_CollectionBuffItemInfo::StaticType()},
      {"UISlot_CollectionMonsterRegion", &VORN::UISlot_CollectionMonsterRegion::StaticType()},
      {"UISlot_CollectionMonsterItem", &VORN::UISlot_CollectionMonsterItem::StaticType()},
      {"UISlot_CollectionHeroGroup", &VORN::UISlot_CollectionHeroGroup::StaticType()},
      {"UISlot_CollectionHeroGroupElement", &VORN::UISlot_CollectionHeroGroupElement::StaticType()},
      {"UISlot_CollectionCharCardInfo", &VORN::UISlot_CollectionCharCardInfo::StaticType()},
      // The guild windows open by class name (the field menu's guild button,
      // the guild key) and the lobby's reward popup with its cells.
      {"UIPanel_GuildLobby", &VORN::UIPanel_GuildLobby::StaticType()},
      {"UIPanel_GuildMatching", &VORN::UIPanel_GuildMatching::StaticType()},
      {"UIPopup_GuildReward", &VORN::UIPopup_GuildReward::StaticType()},
      {"UISlot_GuildRewardItem", &VORN::UISlot_GuildRewardItem::StaticType()},
      {"UISlot_GuildScrollItem", &VORN::UISlot_GuildScrollItem::StaticType()},
      // The guild forms' popups (the mark editor with its cells, the level
      // benefits) and the join-request cell of the lobby's request tab.
      {"UIPopup_GuildMarkSetting", &VORN::UIPopup_GuildMarkSetting::StaticType()},
      {"UISlot_GuildMarkScrollItem", &VORN::UISlot_GuildMarkScrollItem::StaticType()},
      {"UISlot_GuildMarkColorItem", &VORN::UISlot_GuildMarkColorItem::StaticType()},
      {"UIPopup_GuildBenefit", &VORN::UIPopup_GuildBenefit::StaticType()},
      {"UISlot_GuildRequestScrollItem", &VORN::UISlot_GuildRequestScrollItem::StaticType()},
      // The lobby tabs' cells (members, dungeons, tax lines, achievements) and
      // the tax page's rate popup.
      {"UISlot_GuildMemberScrollItem", &VORN::UISlot_GuildMemberScrollItem::StaticType()},
      {"UISlot_GuildDungeonItem", &VORN::UISlot_GuildDungeonItem::StaticType()},
      {"UISlot_GuildTaxMemberSlot", &VORN::UISlot_GuildTaxMemberSlot::StaticType()},
      {"UISlot_GuildAchievementScrollItem", &VORN::UISlot_GuildAchievementScrollItem::StaticType()},
      {"UIPopup_GuildRewardRate", &VORN::UIPopup_GuildRewardRate::StaticType()},
      // The guild lobby's diplomacy and craft tabs: their cells and popups.
      {"UISlot_GuildDiplomacyScrollItem", &VORN::UISlot_GuildDiplomacyScrollItem::StaticType()},
      {"UISlot_GuildDiplomacySearchScrollItem", &VORN::UISlot_GuildDiplomacySearchScrollItem::StaticType()},
      {"UISlot_GuildDiplomacyWaitingScrollItem", &VORN::UISlot_GuildDiplomacyWaitingScrollItem::StaticType()},
      {"UISlot_GuildCraftRegisterScrollItem", &VORN::UISlot_GuildCraftRegisterScrollItem::StaticType()},
      {"UISlot_GuildCraftScrollItem", &VORN::UISlot_GuildCraftScrollItem::StaticType()},
      {"UIPopup_GuildCraftList", &VORN::UIPopup_GuildCraftList::StaticType()},
      {"UIPopup_GuildCraftRegisterMaterial", &VORN::UIPopup_GuildCraftRegisterMaterial::StaticType()},
      {"UISlot_GuildCraftHistoryScrollItem", &VORN::UISlot_GuildCraftHistoryScrollItem::StaticType()},
      {"UIPopup_GuildCraftHistory", &VORN::UIPopup_GuildCraftHistory::StaticType()},
      // The lobby's trade tab: its popups (the pier's ship chooser, the ship
      // view's destination cell) and the cells of its lists.
      {"UIPopup_GuildShip", &VORN::UIPopup_GuildShip::StaticType()},
      {"UIPopup_GuildTradeSelect", &VORN::UIPopup_GuildTradeSelect::StaticType()},
      {"UISlot_GuildTradeShip", &VORN::UISlot_GuildTradeShip::StaticType()},
      {"UISlot_GuildTradeField", &VORN::UISlot_GuildTradeField::StaticType()},
      {"UISlot_GuildTradeJoinMember", &VORN::UISlot_GuildTradeJoinMember::StaticType()},
      {"UISlot_GuildTradeCharacterSlot", &VORN::UISlot_GuildTradeCharacterSlot::StaticType()},
      // The expedition panel (the field menu) with its ship cards and the
      // result popups its collections open.
      {"UIPanel_ExpeditionMain", &VORN::UIPanel_ExpeditionMain::StaticType()},
      {"UISlot_ExpeditionShipCard", &VORN::UISlot_ExpeditionShipCard::StaticType()},
      {"UISlot_ExpeditionCharacterIcon", &VORN::UISlot_ExpeditionCharacterIcon::StaticType()},
      {"UIPopup_ExpeditionSelect", &VORN::UIPopup_ExpeditionSelect::StaticType()},
      {"UIPopup_ExpeditionReward", &VORN::UIPopup_ExpeditionReward::StaticType()},
      {"UIPopup_ExpeditionRewards", &VORN::UIPopup_ExpeditionRewards::StaticType()},
      {"UIEntry_ExpeditionRewardTap", &VORN::UIEntry_ExpeditionRewardTap::StaticType()},
      // The expedition market the market NPC's service opens, and its cell.
      {"UIPanel_ExpeditionTradeMain", &VORN::UIPanel_ExpeditionTradeMain::StaticType()},
      {"UISlot_ExpeditionTradeItem", &VORN::UISlot_ExpeditionTradeItem::StaticType()},
      // The arena decks: the team setting (a deck card's button), the
      // ranking's deck preview (a ranking row) and the cards they copy.
      {"UIPopup_PvpTeamSetting", &VORN::UIPopup_PvpTeamSetting::StaticType()},
      {"UIPopup_PvPDeckPreview", &VORN::UIPopup_PvPDeckPreview::StaticType()},
      {"UIPvPPartySlot", &VORN::UIPvPPartySlot::StaticType()},
      {"UISlot_PvpRankTeamSlot", &VORN::UISlot_PvpRankTeamSlot::StaticType()},
      {"UISlot_PvpTeamInfo", &VORN::UISlot_PvpTeamInfo::StaticType()},
      {"UISlot_PvpCharacterSkillSlot", &VORN::UISlot_PvpCharacterSkillSlot::StaticType()},
      // The pet panel (the field menu, the tower lobby, the hot key), its
      // filter popup (the pet and deck lists) and the pet cells those lists copy.
      {"UIPanel_PetMain", &VORN::UIPanel_PetMain::StaticType()},
      {"UIPopup_PetFilter", &VORN::UIPopup_PetFilter::StaticType()},
      {"UIPopup_PetInfo", &VORN::UIPopup_PetInfo::StaticType()},
      {"UIPopup_PetIncubationInfo", &VORN::UIPopup_PetIncubationInfo::StaticType()},
      {"UISlot_PetIncubation", &VORN::UISlot_PetIncubation::StaticType()},
      {"UISlot_PetEggInfo", &VORN::UISlot_PetEggInfo::StaticType()},
      {"UISlot_PetHatchMaterial", &VORN::UISlot_PetHatchMaterial::StaticType()},
      {"UISlot_PetFixation", &VORN::UISlot_PetFixation::StaticType()},
      {"UIPopup_PetReward", &VORN::UIPopup_PetReward::StaticType()},
      {"UISlot_PetIcon", &VORN::UISlot_PetIcon::StaticType()},
      {"UISlot_PetIconMix", &VORN::UISlot_PetIconMix::StaticType()},
      // The pioneer screen the field menu opens, its cards and its upgrade popup.
      {"UIPanel_PioneerMain", &VORN::UIPanel_PioneerMain::StaticType()},
      {"UISlot_PioneerListItem", &VORN::UISlot_PioneerListItem::StaticType()},
      {"UIPopup_Pioneer_Upgrade", &VORN::UIPopup_Pioneer_Upgrade::StaticType()},
#if VORN_DEVELOPER_BUILD
      // The developer settings panel, the debug log popup the account page
      // opens and the command window: developer builds only.
      {"UIPanel_DebugMode", &VORN::UIPanel_DebugMode::StaticType()},
      {"UIPopup_CustomDebugUI", &VORN::UIPopup_CustomDebugUI::StaticType()},
      {"UISystem_Debug", &VORN::UISystem_Debug::StaticType()},
      // The auction request test panel a test account opens from the account page.
      {"Test_AuctionMain", &VORN::Tool::Test_AuctionMain::StaticType()},
#endif
      // The tutorials the field HUD queues by class name.
      {"UITutorial_001_3thStart", &VORN::UITutorial_001_3thStart::StaticType()},
      {"UITutorial_001_4thStart", &VORN::UITutorial_001_4thStart::StaticType()},
      {"UITutorial_001_5thStart", &VORN::UITutorial_001_5thStart::StaticType()},
      {"UITutorial_Quest_12_Refine", &VORN::UITutorial_Quest_12_Refine::StaticType()},
      {"UITutorial_Quest_13_Craft", &VORN::UITutorial_Quest_13_Craft::StaticType()},
      // The tutorials the upgrade, arena, draw and scouting screens and the field HUD open by class name.
      {"UITutorial_Quest_14_Enchant", &VORN::UITutorial_Quest_14_Enchant::StaticType()},
      {"UITutorial_Quest_15_AccountAbility", &VORN::UITutorial_Quest_15_AccountAbility::StaticType()},
      {"UITutorial_Quest_16_SkillLevelUP", &VORN::UITutorial_Quest_16_SkillLevelUP::StaticType()},
      {"UITutorial_Quest_17_EquipChange", &VORN::UITutorial_Quest_17_EquipChange::StaticType()},
      {"UITutorial_Quest_18_Promotion", &VORN::UITutorial_Quest_18_Promotion::StaticType()},
      {"UITutorial_Quest_19_Pvp", &VORN::UITutorial_Quest_19_Pvp::StaticType()},
      {"UITutorial_Quest_20_SummonBack", &VORN::UITutorial_Quest_20_SummonBack::StaticType()},
      {"UITutorial_Quest_21_Pet", &VORN::UITutorial_Quest_21_Pet::StaticType()},
      {"UITutorial_Quest_22_Scout", &VORN::UITutorial_Quest_22_Scout::StaticType()},
      // The introduction the map move opens, the one nothing opens, and the
      // first-start tutorials of the trigger, the quest and the hero push.
      {"UITutorial_001_FirstStart", &VORN::UITutorial_001_FirstStart::StaticType()},
      {"UITutorial_001_2ndStart", &VORN::UITutorial_001_2ndStart::StaticType()},
      {"UITutorial_001_6thStart", &VORN::UITutorial_001_6thStart::StaticType()},
      {"UITutorial_001_7thStart", &VORN::UITutorial_001_7thStart::StaticType()},
      {"UITutorial_001_8thStart", &VORN::UITutorial_001_8thStart::StaticType()},
      // The tutorials the field HUD's quests, the content-unlock popup and the
      // control group queue by class name.
      {"UITutorial_Quest_11_QuickSlot", &VORN::UITutorial_Quest_11_QuickSlot::StaticType()},
      {"UITutorial_Quest_23_Achievement", &VORN::UITutorial_Quest_23_Achievement::StaticType()},
      {"UITutorial_Quest_24_HeroLevelUP", &VORN::UITutorial_Quest_24_HeroLevelUP::StaticType()},
      {"UITutorial_Quest_25_ReturnHome", &VORN::UITutorial_Quest_25_ReturnHome::StaticType()},
      {"UITutorial_Quest_26_Pioneer", &VORN::UITutorial_Quest_26_Pioneer::StaticType()},
      {"UITutorial_Quest_27_Expedition", &VORN::UITutorial_Quest_27_Expedition::StaticType()},
      {"UITutorial_Recurt", &VORN::UITutorial_Recurt::StaticType()},
      {"UITutorial_StanceSetting", &VORN::UITutorial_StanceSetting::StaticType()},
      {"UITutorial_TeamSetting", &VORN::UITutorial_TeamSetting::StaticType()},
  };
  return classes;
}


namespace fs = std::filesystem;

// Seams whose owner is still to be built, and the work that builds it.
const std::map<std::string, std::string> kAwaitingOwner = {};

// The install-attribution service, recording the events it is sent.
struct CensusAttribution final : engine::IAttribution {
  std::vector<std::string> events;
  void Init(const std::string&, const std::string&) override {}
  void Start() override {}
  void SetCurrencyCode(const std::string&) override {}
  void SendEvent(const std::string& name, const engine::EventValues& values) override {
    std::string line = name;
    for (const auto& [key, value] : values) line += " " + key + "=" + value;
    events.push_back(line);
  }
  std::string InstallationId() override { return {}; }
  void SetRequestResponseListener(std::function<void(int32_t)>) override {}
};

TEST(SeamCensus, TheBootedClientAnswersEverySeamWhoseOwnerIsBuilt) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-seam-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<vorn::client::SeamAnswer> census;
  // A family level-up pushed to the booted client reaches the analytics.
  auto attribution = std::make_shared<CensusAttribution>();
  vorn::e2e::Script script;
  bool floatingLayer = false;
  bool inputManagerMade = false;
  bool fieldScreen = false;
  bool expansionClasses = false;
  bool modelClasses = false;
  int mipLimit = -1;
  std::vector<std::string> screensMissing;
  script.then = [&census, &floatingLayer, &inputManagerMade, &fieldScreen, &expansionClasses, &modelClasses,
                 &screensMissing, &mipLimit, attribution](double) {
    census = vorn::client::SeamCensus();
    // The stored graphics (none: texture HIGH) reached the engine's settings.
    mipLimit = engine::QualitySettings::globalTextureMipmapLimit;
    // The floating layer answers the pawns' plate question: the boot made it.
    floatingLayer = VORN::UISystem_Floating::Instance() != nullptr;
    inputManagerMade = VORN::InputManager::inst() != nullptr && VORN::InputManager::inst()->inputAction();
    // The run mode opens the field screen by name: the boot's class answers it.
    fieldScreen = engine::TypeRegistry::Find("UIPanel_RunMain") == &VORN::UIPanel_RunMain::StaticType();
    // Model templates name their presentation scripts: the boot registered the classes.
    expansionClasses = engine::ComponentRegistry::Find("MonsterPawnExpansion_Template") != nullptr;
    // And the pet and hero model classes.
    modelClasses = engine::ComponentRegistry::Find("PetModel") && engine::ComponentRegistry::Find("SubWeaponPawnModel");
    for (const auto& [name, type] : ScreenClasses())
      if (engine::TypeRegistry::Find(name) != type || !engine::AssetCatalogue::ContainsKey(name))
        screensMissing.emplace_back(name);
    // And the world's preview stage.
    if (!engine::AssetCatalogue::ContainsKey("PhotoZone")) screensMissing.emplace_back("PhotoZone");
    engine::PlatformServices::SetAttribution(attribution);
    auto levelUp = std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT>();
    levelUp->Level = 31;
    VORN::NetworkManager::inst().OnNtfyFamilyLevelUp(levelUp);
    engine::PlatformServices::SetAttribution(nullptr);
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("existing-family"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 100, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  ASSERT_FALSE(census.empty());
  EXPECT_TRUE(inputManagerMade) << "the main object makes the input manager with its actions";
  EXPECT_EQ(mipLimit, 1) << "the options' texture choice goes to the engine";

  std::set<std::string> listed;
  for (const auto& [seam, answerer] : census) {
    listed.insert(seam);
    std::cout << "  " << seam << ": " << (answerer.empty() ? "(default)" : answerer) << "\n";
    const auto waiting = kAwaitingOwner.find(seam);
    if (waiting == kAwaitingOwner.end()) {
      EXPECT_FALSE(answerer.empty()) << seam << " is left on its default, and its owner is built";
    } else {
      EXPECT_TRUE(answerer.empty()) << seam << " is answered by " << answerer << ": take it off the waiting list ("
                                    << waiting->second << ")";
    }
  }
  for (const auto& [seam, work] : kAwaitingOwner) EXPECT_TRUE(listed.count(seam)) << seam << " is no seam of the census";
  EXPECT_EQ(attribution->events, std::vector<std::string>{"af_level_achieved level=31"});
  EXPECT_TRUE(floatingLayer) << "the start mode made no floating layer";
  EXPECT_TRUE(fieldScreen) << "the boot registered no field screen";
  EXPECT_TRUE(expansionClasses) << "the boot registered no presentation script classes";
  EXPECT_TRUE(modelClasses) << "the boot registered no pet or hero model classes";
  EXPECT_EQ(screensMissing, std::vector<std::string>{}) << "screens without their class or template";
}

}  // namespace

namespace {

// Windows whose class is linked in but whose template the boot does not
// register yet, and the work that registers it.
const std::map<std::string, std::string> kWindowsAwaitingTemplate = {};

// Every template the boot registers, copied in the booted client: each copy
// carries every part its class declares. And every window class the client
// links opens by its name.
TEST(TemplateCensus, EveryTemplateTheBootRegistersBuildsItsPartsAndEveryWindowOpensByName) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-template-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<std::string> missing, unopened, checked;
  vorn::e2e::Script script;
  script.then = [&](double) {
    for (const auto& [key, check] : engine::TemplateCensus::All()) {
      if (!engine::AssetCatalogue::ContainsKey(key)) continue;
      const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
      if (!asset) continue;
      engine::GameObject* copy = engine::GameObject::Instantiate(asset);
      for (const std::string& part : check(*copy)) missing.push_back(key + "." + part);
      engine::Object::DestroyImmediate(copy);
      checked.push_back(key);
    }
    std::vector<const engine::TypeInfo*> windows;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All())
      if (type && type->IsA(Arvelin::UIWindow::StaticType()) && type != &Arvelin::UIWindow::StaticType() &&
          !kWindowsAwaitingTemplate.count(type->name))
        windows.push_back(type);
    for (const engine::TypeInfo* type : windows) {
      const std::string name(type->name);
      // Bases that are never opened themselves have no factory.
      if (!engine::TypeRegistry::FindFactory(name)) continue;
      if (!engine::AssetCatalogue::ContainsKey(name)) unopened.push_back(name + " (no template)");
    }
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("existing-family"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 100, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  EXPECT_GT(checked.size(), 50u);
  EXPECT_TRUE(std::find(checked.begin(), checked.end(), "UIPanel_SavingMode") != checked.end());
  std::string unbuilt;
  for (const std::string& part : missing) unbuilt += "\n  " + part;
  EXPECT_TRUE(missing.empty()) << "parts declared and left unbuilt:" << unbuilt;
  EXPECT_EQ(unopened, std::vector<std::string>{}) << "windows that cannot open by name";
}

}  // namespace
