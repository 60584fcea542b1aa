#include "tests/e2e/WindowCensus.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "apps/vorn-client/PressPhases.h"
#include "engine/AssetCatalogue.h"
#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RegistrationCensus.h"
#include "engine/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Templates.h"
#include "engine/web/WebRequest.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/Enums_generated.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "net/handlers/PushServices.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/PopupServices.h"
#include "runtime/Dictionary.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cUserPawnData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/character/family/FamilyProfile.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/map/UIPopup_HotTime.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::e2e {

namespace {

namespace fs = std::filesystem;
using VORN::UIManager;

constexpr double kHandOverLimit = 60;  // virtual seconds a visit's close may hand over for
constexpr int kFieldFrames = 10;       // quiet field frames timed before each open
constexpr int64_t kGuildCraftRecipe = 8801;   // the recipe the guild share's first craft slot holds
constexpr int64_t kCensusShopkeeper = 30001;  // the spawn of the necessities shop's NPC 700 on map 300

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool IsWindowBase(const engine::TypeInfo* type) {
  return type == &Arvelin::UIWindow::StaticType() || type == &Arvelin::UIPanel::StaticType() ||
         type == &Arvelin::UIPopup::StaticType();
}

Arvelin::UIWindow* OnScreen(const engine::TypeInfo* type) {
  Arvelin::UIWindow* window = type ? UIManager::GetWindow(type) : nullptr;
  return window && window->IsShow() && window->gameObject()->activeInHierarchy() ? window : nullptr;
}

bool InBackList(const engine::TypeInfo* type) {
  const auto history = UIManager::OpenedWindowTypes();
  return std::find(history.begin(), history.end(), type) != history.end();
}

int RepliesOut() {
  return VORN::NetworkManager::inst().AwaitedReplyCount() +
         static_cast<int>(engine::WebRequestSystem::Instance().ActiveCount());
}

// The client's own code: what the tests and tools hold is not what its screens open.
constexpr const char* kClientFolders[] = {"apps",  "framework", "net",   "pawns", "presentation", "runtime",
                                          "shell", "startup",   "state", "ui",    "world"};

// Each tutorial opens on its save value and its class name, as the field queues it.
const std::map<std::string, VORN::Types::eTutorialSaveType>& TutorialSaves() {
  using T = VORN::Types::eTutorialSaveType;
  static const std::map<std::string, T> saves = {
      {"UITutorial_001_FirstStart", T::Start_1st},
      {"UITutorial_001_2ndStart", T::Start_2nd},
      {"UITutorial_001_3thStart", T::Start_3th},
      {"UITutorial_001_4thStart", T::Start_4th},
      {"UITutorial_001_5thStart", T::Start_5th},
      {"UITutorial_001_6thStart", T::Start_6th},
      {"UITutorial_001_7thStart", T::UnlockStance},
      {"UITutorial_001_8thStart", T::Start_8th},
      {"UITutorial_Quest_12_Refine", T::Refine},
      {"UITutorial_Quest_13_Craft", T::Craft},
      {"UITutorial_Quest_14_Enchant", T::Enchant},
      {"UITutorial_Quest_15_AccountAbility", T::FamilyAbility},
      {"UITutorial_Quest_16_SkillLevelUP", T::SkillLevelUP},
      {"UITutorial_Quest_17_EquipChange", T::EquipChange},
      {"UITutorial_Quest_18_Promotion", T::Promotion},
      {"UITutorial_Quest_19_Pvp", T::Arena},
      {"UITutorial_Quest_20_SummonBack", T::SummonBack},
      // No save value of its own, as a tutorial without a bit opens.
      {"UITutorial_Quest_20_SummonBook", T::None},
      {"UITutorial_Quest_21_Pet", T::Pet},
      {"UITutorial_Quest_22_Scout", T::Scout},
      {"UITutorial_Quest_11_QuickSlot", T::QuickSlot},
      {"UITutorial_Quest_23_Achievement", T::Achievement},
      {"UITutorial_Quest_24_HeroLevelUP", T::HeroLevelUp},
      {"UITutorial_Quest_25_ReturnHome", T::ReturnCity},
      {"UITutorial_Quest_26_Pioneer", T::Pioneer},
      {"UITutorial_Quest_27_Expedition", T::Expedition},
      {"UITutorial_Recurt", T::Recruit},
      {"UITutorial_StanceSetting", T::ChangeStance},
      {"UITutorial_TeamSetting", T::TeamSetting},
  };
  return saves;
}

}  // namespace

engine::AnyArgs CensusArguments(const std::string& name) {
  if (const auto save = TutorialSaves().find(name); save != TutorialSaves().end()) {
    engine::AnyArgs extra;
    // The stance tutorial shows the stance its hero unlocks.
    if (name == "UITutorial_001_7thStart") {
      std::shared_ptr<VORN::tbl::cCharacterBasicTable_Record> hero;
      if (const auto* heroes = VORN::TableManager::characterBasicTable())
        heroes->TryGetRecord(VORN::TableManager::tutorialRequiredStanceHeroIndex(), hero);
      extra = engine::AnyList{engine::Any(hero)};
    }
    // The stance tutorial is about the first party slot.
    if (name == "UITutorial_StanceSetting") extra = engine::AnyList{engine::Any(int32_t{0})};
    return VORN::tutorial::OpenArgs(save->second, name, std::move(extra));
  }
  // The dialogs open on a one-button notice, as the popup services build it.
  using Button = VORN::eDialogButtonType;
  if (name == "UIPopup_Common" || name == "UIPopup_TopCommon" || name == "UIPopup_EndGame") {
    auto params = std::make_shared<VORN::cDialogSetupParams>();
    params->title = "Notice";
    params->contents = "The census's notice";
    params->buttonType = Button::MiddleButton;
    params->buttonTexts = {"OK"};
    return engine::AnyList{engine::Any(params)};
  }
  if (name == "UIPopup_Common_Consent") {
    auto setup = std::make_shared<VORN::DialogSetup>();
    setup->title = "Consent";
    setup->contents = "The census's consent";
    setup->buttonType = Button::LeftButton | Button::RightButton;
    setup->buttonTexts = {"Cancel", "OK"};
    return engine::AnyList{engine::Any(setup)};
  }
  // The field team's leading knight and its fox, by their table indexes, as their cells pass them.
  constexpr int64_t kKnight = 1001, kFox = 5001, kChoiceBoxItem = 2901;
  if (name == "UIPopup_CharacterInfo" || name == "UIPanel_DressRoom") return engine::AnyList{engine::Any(kKnight)};
  if (name == "UIPopup_PetInfo") return engine::AnyList{engine::Any(kFox)};
  // The knight's second stance, held on its skill bar icon: the stance, the tooltip's corner and the icon's place.
  if (name == "UIPopup_StanceTooltip")
    return engine::AnyList{engine::Any(int64_t{40}), engine::Any(VORN::eAlignmentType::LowerCenter),
                           engine::Any(engine::Vector3(0, 0, 0))};
  // The notice of what the family's level 10 unlocks, the record as the level-up's queue finds it.
  if (name == "UIPopup_UnLock_Contents") {
    std::shared_ptr<VORN::tbl::cContentsOpenTable_Record> record;
    if (const auto* contents = VORN::TableManager::contentsOpenTable())
      record = contents->Find([](const auto& r) {
        return r->CONDITION_TYPE_01 == VORN::eContentsOpenType::FAMILY_LEVEL && r->CONDITION_VALUE_01 == 10;
      });
    return engine::AnyList{engine::Any(record)};
  }
  // The leading knight's promotion, as the status page passes its hero.
  if (name == "UIPopup_CharacterPromotion") {
    const VORN::DataManager* dm = VORN::DataManager::inst();
    return engine::AnyList{engine::Any(dm ? dm->LeaderCharData() : nullptr)};
  }
  // The knight's locked second stance, as the stance page of its hero passes it.
  if (name == "UIPopup_CharacterStanceUnlock") {
    const VORN::DataManager* dm = VORN::DataManager::inst();
    const auto leader = dm ? dm->LeaderCharData() : nullptr;
    return engine::AnyList{engine::Any(uint64_t{leader ? leader->Uid() : 0}), engine::Any(int64_t{40})};
  }
  // The buffs of the leading knight's pawn, as the team bar's buff row passes its pawn.
  if (name == "UIPopup_BuffDetailView") {
    const VORN::DataManager* dm = VORN::DataManager::inst();
    const auto pawn = dm ? dm->GetUserPawnData(dm->LeaderUid()) : nullptr;
    return engine::AnyList{engine::Any(int32_t{pawn ? pawn->PawnId() : 0})};
  }
  // A rise in power without a stat line, as the stat change's notice passes it.
  if (name == "UISystem_CharacterPowerUpgrade")
    return engine::AnyList{engine::Any(int32_t{1000}), engine::Any(int32_t{1120}),
                           engine::Any(std::make_shared<runtime::Dictionary<int32_t, float>>())};
  // The family's first attack ability with a copy of its current preset, as the ability page's icon passes them.
  if (name == "UIPopup_AccountAbility") {
    using Preset = VORN::NetPacket::sNetFamilyAbilityPresetInfoT;
    std::shared_ptr<VORN::tbl::cFamilyAbilityTable_Record> row;
    if (const auto* abilities = VORN::TableManager::familyAbilityTable()) abilities->TryGetRecord(int64_t{5001}, row);
    const VORN::DataManager* dm = VORN::DataManager::inst();
    const auto current = dm ? dm->CurrentFamilyAbilityPresetInfo() : nullptr;
    auto preset = current ? std::make_shared<Preset>(*current) : std::make_shared<Preset>();
    return engine::AnyList{engine::Any(row), engine::Any(preset)};
  }
  // The item collection 601 grown by its own ability, as the collection page queues its notice.
  if (name == "UIPopup_CollectionGrowAchieve") {
    auto abilities = std::make_shared<runtime::Dictionary<int32_t, float>>();
    abilities->Add(static_cast<int32_t>(VORN::eNetAbilityType::MHP_IN), 10.0f);
    return engine::AnyList{engine::Any(int64_t{601}), engine::Any(abilities)};
  }
  // Hero collection 81 (the knight and the ranger) completed, with its sum, as the collection's push queues it.
  if (name == "UIPopup_CollectionBookComplete")
    return engine::AnyList{engine::Any(int64_t{81}),
                           engine::Any(std::vector<VORN::HeroGrowAbility>{
                               {static_cast<int32_t>(VORN::eNetAbilityType::MHP_IN), 20}})};
  // The map the census stands on, as the field's map button passes it.
  if (name == "UIPanel_ZoneMap") {
    const VORN::DataManager* dm = VORN::DataManager::inst();
    return engine::AnyList{engine::Any(int64_t{dm ? dm->curMapIndex() : 0})};
  }
  // The first scouting offer and its hero, as the scout map passes them once the hero stands in it.
  if (name == "UIPanel_SemiGachaHero") {
    std::shared_ptr<VORN::tbl::cShopBasicTable_Record> offer;
    if (const auto* shops = VORN::TableManager::shopBasicTable())
      offer = shops->Find([](const auto& r) { return r->SHOP_TYPE == VORN::eShopType::SEMI_GACHA; });
    return engine::AnyList{engine::Any(offer), engine::Any(int64_t{offer ? offer->ITEM_INDEX : 0}),
                           engine::Any(std::function<void()>([] {}))};
  }
  // A quest the family plays, as its accepting shows its notice.
  if (name == "UIPopup_QuestAccess") {
    std::shared_ptr<VORN::cQuestData> playing;
    if (VORN::DataManager* dm = VORN::DataManager::inst())
      for (const auto& [index, quest] : dm->QuestDatas().CurPlayingQuestList())
        if (quest && !playing) playing = quest;
    return engine::AnyList{engine::Any(playing)};
  }
  // The warden's first line, as a remote quest's talk passes its row.
  if (name == "UIPopup_QuestMessage") {
    std::shared_ptr<VORN::tbl::cQuestPlayTalkTable_Record> row;
    if (const auto* talks = VORN::TableManager::questPlayTalkTable()) talks->TryGetRecord(int64_t{9301}, int32_t{1}, row);
    return engine::AnyList{engine::Any(row)};
  }
  // The cash shop's first product, as its card passes it, with the shop's refresh after a purchase.
  if (name == "UIPopup_CashShop_DetailInfo") {
    VORN::ShopRecordPtr product;
    if (const auto* shop = VORN::TableManager::shopBasicTable()) shop->TryGetRecord(int64_t{10}, int64_t{1}, product);
    return engine::AnyList{engine::Any(product), engine::Any(VORN::UIPanel_CashShopMain::RefreshAction())};
  }
  // The crafted weapon of recipe 9101, one success, as the craft screen passes its reply.
  if (name == "UIPopup_CraftReward") {
    auto reply = std::make_shared<VORN::NetPacket::C2S::sNetRecv_ItemCraftT>();
    reply->Result = VORN::eNetResultType::SUCCESS;
    auto outcome = std::make_shared<VORN::NetPacket::sNetCraftResultInfoT>();
    outcome->CraftResult = VORN::eNetItemCraftResultType::SUCCESS;
    outcome->CraftResultCnt = 1;
    outcome->ItemResultCnt = 1;
    reply->CraftResult.push_back(outcome);
    return engine::AnyList{engine::Any(int64_t{9101}), engine::Any(int64_t{1}), engine::Any(reply),
                           engine::Any(std::function<void()>([] {}))};
  }
  // The choice box the census's bag holds, as its tooltip's use passes it.
  if (name == "UIPopup_ChoiceBox") {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return engine::AnyList{engine::Any(dm ? dm->inventoryData().GetInvenItemByIndex(kChoiceBoxItem) : nullptr)};
  }
  // The bag's choice boxes for sale at the necessities shop (shop 70, of NPC 700), as its inventory's sale passes them.
  if (name == "UIPopup_NpcShop_Trade") {
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto setup = std::make_shared<VORN::UIPopup_NpcShop_Trade::SetupArgs>();
    setup->Type = VORN::UIPopup_NpcShop_Trade::TYPE::SellIndividualItems;
    setup->ShopIdx = 70;
    if (auto item = dm ? dm->inventoryData().GetInvenItemByIndex(kChoiceBoxItem) : nullptr)
      setup->SellList.push_back(std::move(item));
    return engine::AnyList{engine::Any(setup)};
  }
  // The other player standing in the field, as a tap on its pawn passes it.
  if (name == "UIPopup_PlayerData") {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    return engine::AnyList{engine::Any(engine::Ref<VORN::CharacterPawn>(zone ? zone->FindPawnFormFamilyUid(8000001) : nullptr))};
  }
  // The shopkeeper standing by the guild share's family on map 300, as its talk's shop button passes it.
  if (name == "UIPanel_NpcShop") {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    return engine::AnyList{engine::Any(engine::Ref<VORN::BasePawn>(zone ? zone->GetNPCPawn(kCensusShopkeeper) : nullptr))};
  }
  // The guild's first craft slot with the recipe it holds, as the craft tab's slot passes them.
  if (name == "UIPopup_GuildCraftRegisterMaterial")
    return engine::AnyList{engine::Any(int64_t{1}), engine::Any(int64_t{kGuildCraftRecipe})};
  // The family's running time sale, as the sale's notice passes its product.
  if (name == "UIPopup_CashShop_TimeSale") return engine::AnyList{engine::Any(int64_t{50})};
  // The first main quest, as its accepting talk passes it.
  if (name == "UIPanel_QuestRegistTalk") {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return engine::AnyList{engine::Any(dm ? dm->QuestDatas().GetQuestData(7101) : nullptr)};
  }
  // The last season's reward, as the ranking screen's button passes it.
  if (name == "UIPopup_PeerageReward") return VORN::UIPanel_RankMain::RewardArgs();
  // A new guild's mark, as the founding form passes its first one with its preview's refresh.
  if (name == "UIPopup_GuildMarkSetting")
    return engine::AnyList{engine::Any(int32_t{VORN::cGuildData::kDefaultMark}),
                           engine::Any(VORN::UIPopup_GuildMarkSetting::OnMark([](int32_t) {}))};
  // The trigger talk of the necessities shop's keeper, as the trigger's talk action passes its row and pawn.
  if (name == "UIPanel_QuestTalkBox") {
    std::shared_ptr<VORN::tbl::cQuestPlayTalkTable_Record> row;
    if (const auto* talks = VORN::TableManager::questPlayTalkTable()) talks->TryGetRecord(int64_t{9301}, int32_t{1}, row);
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::ModelPawnRef keeper(dynamic_cast<VORN::CharacterPawn*>(zone ? zone->GetNPCPawn(kCensusShopkeeper) : nullptr));
    return engine::AnyList{engine::Any(VORN::cQuestDatas::QuestTalkBoxArgs{VORN::eTalkType::NORMALTALK, row, keeper})};
  }
  // The hunting achievement's steps, as its row's detail button passes its group.
  if (name == "UIPopup_AchievementDetail") return engine::AnyList{engine::Any(int64_t{101})};
  // One choice box, as a claimed achievement's reply passes its rewards.
  if (name == "UIPopup_AchievementReward") {
    auto reward = std::make_shared<VORN::NetPacket::sNetItemIdxCntT>();
    reward->ItemIdx = kChoiceBoxItem;
    reward->ItemCnt = 1;
    return engine::AnyList{engine::Any(VORN::UIPopup_AchievementReward::RewardList{reward})};
  }
  // One hot time on the census's map, as its slot's detail button passes the map and the bonus.
  if (name == "UIPopup_HotTimeDetail") {
    const VORN::DataManager* dm = VORN::DataManager::inst();
    const int64_t map = dm ? dm->curMapIndex() : 0;
    VORN::HotTimeBuffMapList bonus;
    bonus.TerrainList.Add(map);
    bonus.StrKey = "UI_POPUP_DUNGEON_NOTIFICATION_TOP";
    bonus.AbilityList.push_back({"", "", "UI_POPUP_DUNGEON_NOTIFICATION_TOP", 10});
    return engine::AnyList{engine::Any(map), engine::Any(VORN::HotTimeBonusList{bonus})};
  }
  // The family's representatives as they stand: the leading knight first.
  if (name == "UIPopup_Representative") {
    auto setup = std::make_shared<VORN::UIPopup_Representative::cRepresentativePopupSetupArgs>();
    setup->initCharIndices = {kKnight};
    return engine::AnyList{engine::Any(setup)};
  }
  // A skill the road's tables describe whole, its ability values too (the heroes' own have none), held on its
  // skill icon: its level, the tooltip's corner and the icon's place.
  if (name == "UIPopup_SkillTooltip")
    return engine::AnyList{engine::Any(int64_t{3001}), engine::Any(int16_t{1}), engine::Any(VORN::eAlignmentType::LowerRight),
                           engine::Any(engine::Vector3(0, 0, 0))};
  // A price to confirm, as the popups' cost prompt passes it; the outlaw's chase adds its two labels.
  if (name == "UIPopup_Common_Cost" || name == "UIPopup_BaronTraceInfo") {
    auto setup = std::make_shared<VORN::UIPopup_Common_Cost::SetupArgs>();
    setup->title = "Price";
    setup->contents = "The census's price";
    setup->currencies.Add(101, 1);
    setup->onClickAction = [](bool) {};
    if (name == "UIPopup_Common_Cost") return engine::AnyList{engine::Any(setup)};
    return engine::AnyList{engine::Any(setup), engine::Any(std::string("Cancel")), engine::Any(std::string("Move"))};
  }
  // The dress room's choice of payment for costume 30: its tickets or its price.
  if (name == "UIPopup_SemiGachaBuyConfirm") {
    VORN::UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData data;
    data._titleStrKey = "UI_POPUP_DUNGEON_NOTIFICATION_TOP";
    data._contentStrKey = "UI_DRESSROOM_COSTUME_PURCHASE";
    data._leftCurrencyTableIndex = 101;
    data._leftName = VORN::TableManager::GetLocalizeString("UI_DRESSROOM_COSTUME_PURCHASE_BUTTON");
    data._leftPrice = "1";
    data._leftCallback = [] {};
    data._rightCurrencyTableIndex = 103;
    data._rightName = data._leftName;
    data._rightPrice = "200";
    data._rightCallback = [] {};
    return engine::AnyList{engine::Any(std::move(data))};
  }
  return std::nullopt;
}

const std::map<std::string, std::string>& WindowsLeftShut() {
  static const std::map<std::string, std::string> shut = {
      {"UIPanel_RunMain", "the field screen the census stands on"},
      {"UIPanel_StartMain", "the title's screen, in the title's scene"},
      {"UIPanel_InitMain", "the start-up's screen, in the start-up scene"},
      {"UIPanel_BarrackMain", "the barrack's screen, over the barrack hall"},
      {"UIPanel_BarrackMakeTeam_New", "the barrack's first team, over the barrack hall"},
      {"UIPanel_BarrackStartTeam_New", "the barrack's start team, over the barrack hall"},
      {"UIPopup_FamilyCreate", "the sign-in's family creation, in the start scene: its back leaves the game server"},
      {"UIPanel_BaseMain", "the panel every screen stands on, open from the boot on"},
      {"UIPopup_AuthProviderSelect", "the sign-in's choice of account, in the start scene"},
      {"UIPopup_VistoraLogin", "the sign-in's own account form, in the start scene"},
      {"UIPopup_VistoraRegistry", "the sign-in's own account registration, in the start scene"},
      {"UIPanel_SemiGachaHero", "the scout map's offer screen: the road's tables hold no scouting offer to pass it"},
      {"UIPopup_QuestAccess", "an accepted quest's notice: it shows only a quest being played, the road's family plays none"},
  };
  return shut;
}

const std::map<std::string, std::string>& WindowsNeverAnswered() {
  static const std::map<std::string, std::string> never = {};
  return never;
}

const std::map<std::string, std::string>& WindowsInAGuild() {
  static const std::map<std::string, std::string> guild = {
      {"UIPanel_GuildLobby", "the lobby of the family's own guild: without one it asks for the view of none"},
      {"UIPopup_GuildBenefit", "the benefits of the family's guild level, from the lobby's information page"},
      {"UIPopup_GuildCraftRegisterMaterial", "a recipe the guild registered in its first craft slot"},
      {"UIPanel_NpcShop", "the shopkeeper of map 300, where the guild share's family enters the world"},
  };
  return guild;
}

std::string CensusHost(const std::string& name) {
  // Each screen opens its own tutorial once on top, and the tutorial's first step waits for it; the popups
  // open over the screens whose buttons open them.
  static const std::map<std::string, std::string> hosts = {
      {"UIPopup_PeerageReward", "UIPanel_RankMain"},
      {"UIPopup_GuildCraftRegisterMaterial", "UIPanel_GuildLobby"},
      {"UITutorial_Quest_14_Enchant", "UIPanel_EnchantMain_New"},
      {"UITutorial_Quest_15_AccountAbility", "UIPanel_Account_Abillty"},
      {"UITutorial_Quest_17_EquipChange", "UIPanel_EquipChange"},
      {"UITutorial_Quest_18_Promotion", "UIPanel_CharacterManage_New"},
  };
  const auto host = hosts.find(name);
  return host == hosts.end() ? std::string() : host->second;
}

bool PrepareCensusHost(const std::string& name) {
  if (name != "UIPopup_GuildCraftRegisterMaterial") return true;
  // The craft tab asks the web server for the guild's slots; the popup reads the recipe the slot holds.
  auto* lobby = dynamic_cast<VORN::UIPanel_GuildLobby*>(OnScreen(&VORN::UIPanel_GuildLobby::StaticType()));
  if (!lobby) return false;
  std::shared_ptr<VORN::cGuildData::cCraftItemData> slot;
  if (VORN::cGuildData* guild = VORN::guild::OwnGuild(); guild && guild->CraftItemDatas().TryGetValue(1, slot) && slot &&
                                                       slot->craftIdx == kGuildCraftRecipe)
    return true;
  Arvelin::UIToggle* tab = lobby->_tglTaps[VORN::UIPanel_GuildLobby::CRAFT].Get();
  if (tab && !tab->isOn()) vorn::client::Tap(tab);
  return false;
}

bool PressWhatTheCloseHandedOver(const std::string& name) {
  if (name != "UIPopup_FamilyLevelUp") return false;
  // The unlock notices of the level, one after another, each waiting for the player's tap; a tap a
  // quarter of a second after the notice came, as a player reads it.
  static int shownFrames = 0;
  const engine::TypeInfo* type = &VORN::UIPopup_UnLock_Contents::StaticType();
  auto* notice = dynamic_cast<VORN::UIPopup_UnLock_Contents*>(OnScreen(type));
  if (!notice) {
    shownFrames = 0;
    return UIManager::IsUIEffectEvent(type) || UIManager::CurOpeningWindowType() == type;
  }
  if (++shownFrames == 8) vorn::client::Tap(notice->_close.Get());
  if (shownFrames > 30) shownFrames = 0;  // a tap the notice missed is made again
  return true;
}

std::map<std::string, size_t> FrameWalkByKind(uint64_t timersSince) {
  const engine::FrameWalk walk = engine::FrameWalkNow();
  const size_t timers = rx::MainThreadScheduler::Instance().PendingArmedSince(timersSince);
  std::map<std::string, size_t> kinds = {{"pumps", walk.pumps}, {"routines", walk.routines}, {"timers", timers}};
  for (const char* kind : {"updates", "late updates", "fixed updates", "animators", "directors", "particle systems"})
    kinds[kind] = 0;
  // A closed window stays loaded behind its switched-off canvas, its tree active and its state alive: what its
  // own tree walks is the window's while it waits to be shown again, and is counted apart.
  std::map<const engine::Transform*, bool> hidden;
  auto inAHiddenWindow = [&hidden](const engine::Component* c) {
    std::vector<const engine::Transform*> path;
    bool held = false;
    for (const engine::Transform* t = c->transform(); t; t = t->parent()) {
      if (const auto known = hidden.find(t); known != hidden.end()) {
        held = known->second;
        break;
      }
      path.push_back(t);
      const auto* window = t->gameObject()->GetComponent<Arvelin::UIWindow>();
      if (window) {
        held = window->IsHide();
        break;
      }
    }
    for (const engine::Transform* t : path) hidden[t] = held;
    return held;
  };
  engine::ForEachWalked([&](const char* kind, const engine::Component* c) {
    kinds[inAHiddenWindow(c) ? std::string(kind) + " in closed windows" : std::string(kind)] += 1;
  });
  return kinds;
}

std::vector<WindowRow> BootedWindowRegistry() {
  std::vector<WindowRow> rows;
  std::set<std::string> named;
  const auto add = [&](const engine::TypeInfo* type) {
    WindowRow row{type->name, type, engine::TypeRegistry::FindFactory(type->name) != nullptr,
                  engine::registration::CatalogueRegistrations(type->name)};
    // A base no one opens has neither.
    if ((row.factory || row.templates > 0) && named.insert(row.name).second) rows.push_back(std::move(row));
  };
  for (const engine::TypeInfo* type : engine::TypeRegistry::All())
    if (type && !IsWindowBase(type) && type->IsA(Arvelin::UIWindow::StaticType())) add(type);
  // A window template counts whether or not its class is in the type
  // registry: its copy's window names the class.
  for (const auto& [key, check] : engine::TemplateCensus::All()) {
    if (named.count(key) || !engine::AssetCatalogue::ContainsKey(key)) continue;
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
    const Arvelin::UIWindow* window = asset ? asset->GetComponent<Arvelin::UIWindow>() : nullptr;
    const engine::TypeInfo* type = window ? &window->GetType() : nullptr;
    if (type && !IsWindowBase(type) && type->name == key) add(type);
    if (asset) engine::AssetCatalogue::ReleaseAsset(key);
  }
  std::sort(rows.begin(), rows.end(), [](const WindowRow& a, const WindowRow& b) { return a.name < b.name; });
  return rows;
}

namespace {

// A quoted "UIPanel_…", "UIPopup_…", "UISystem_…" or "UITutorial_…" starting at `at` (on its opening quote), or empty.
std::string QuotedWindowName(const std::string& body, size_t at) {
  static constexpr std::string_view kKinds[] = {"UIPanel_", "UIPopup_", "UISystem_", "UITutorial_"};
  const std::string_view rest = std::string_view(body).substr(at + 1);
  for (std::string_view kind : kKinds) {
    if (rest.substr(0, kind.size()) != kind) continue;
    size_t end = kind.size();
    while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_')) ++end;
    if (end > kind.size() && end < rest.size() && rest[end] == '"') return std::string(rest.substr(0, end));
  }
  return {};
}

// `body` with the lines this build leaves out of "#if VORN_DEVELOPER_BUILD" blocks (and their "#else") blanked:
// a shipped build neither registers nor opens the developers' windows, so their names do not count there.
std::string AsThisBuildCompiles(const std::string& body) {
  enum class Kept { kAlways, kYes, kNo };
  std::vector<Kept> open;
  std::string out;
  out.reserve(body.size());
  std::istringstream lines(body);
  for (std::string line; std::getline(lines, line);) {
    std::string_view d(line);
    d.remove_prefix(std::min(d.find_first_not_of(" \t"), d.size()));
    auto word = [&d](std::string_view w) { return d.substr(0, w.size()) == w; };
    if (word("#if")) {
      // "#if VORN_DEVELOPER_BUILD" or "#if !VORN_DEVELOPER_BUILD" as it stands; any other condition keeps both sides.
      std::string_view cond = d.substr(3);
      cond.remove_prefix(std::min(cond.find_first_not_of(" \t"), cond.size()));
      cond = cond.substr(0, cond.find_last_not_of(" \t\r") + 1);
      const bool plainIf = d.size() > 3 && (d[3] == ' ' || d[3] == '\t');
      if (plainIf && cond == "VORN_DEVELOPER_BUILD") open.push_back(VORN_DEVELOPER_BUILD ? Kept::kYes : Kept::kNo);
      else if (plainIf && cond == "!VORN_DEVELOPER_BUILD") open.push_back(VORN_DEVELOPER_BUILD ? Kept::kNo : Kept::kYes);
      else open.push_back(Kept::kAlways);
    } else if (word("#elif") && !open.empty()) {
      open.back() = Kept::kAlways;
    } else if (word("#else") && !open.empty()) {
      if (open.back() != Kept::kAlways) open.back() = open.back() == Kept::kYes ? Kept::kNo : Kept::kYes;
    } else if (word("#endif") && !open.empty()) {
      open.pop_back();
    }
    const bool kept = std::none_of(open.begin(), open.end(), [](Kept k) { return k == Kept::kNo; });
    if (kept) out += line;
    out += '\n';
  }
  return out;
}

}  // namespace

std::vector<std::string> WindowNamesInSources(const fs::path& sourceDir) {
  std::set<std::string> names;
  for (const char* folder : kClientFolders) {
    const fs::path root = sourceDir / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = AsThisBuildCompiles(text.str());
      // A plain scan: a regular expression over every source takes most of a sanitizer run.
      for (size_t at = body.find('"'); at != std::string::npos; at = body.find('"', at + 1))
        if (std::string name = QuotedWindowName(body, at); !name.empty()) names.insert(std::move(name));
    }
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> RegistryFaults(const std::vector<WindowRow>& rows,
                                        const std::vector<std::string>& openedByName,
                                        const std::vector<std::string>& clashes,
                                        const std::map<std::string, std::string>& notBuilt) {
  std::vector<std::string> faults;
  std::set<std::string> registered;
  for (const WindowRow& row : rows) {
    registered.insert(row.name);
    if (row.templates == 0) faults.push_back(row.name + ": no template, the boot leaves it out");
    if (row.templates > 1)
      faults.push_back(row.name + ": template registered " + std::to_string(row.templates) + " times");
    if (!row.factory) faults.push_back(row.name + ": a template without a class to make");
  }
  for (const std::string& name : clashes)
    if (registered.count(name)) faults.push_back(name + ": two classes claim the name");
  const std::set<std::string> opened(openedByName.begin(), openedByName.end());
  for (const std::string& name : openedByName)
    if (!registered.count(name) && !notBuilt.count(name))
      faults.push_back(name + ": opened by name, the boot leaves it out");
  for (const auto& [name, why] : notBuilt) {
    if (registered.count(name)) faults.push_back(name + ": registered now, take it off the list of those not built");
    if (!opened.count(name)) faults.push_back(name + ": no source names it any more, take it off the list");
  }
  return faults;
}

WindowWalk::WindowWalk(std::vector<std::string> names, ArgsOf argsOf, Options options)
    : names_(std::move(names)), argsOf_(std::move(argsOf)), options_(std::move(options)) {}

WindowWalk::~WindowWalk() = default;

int WindowWalk::ShownWindows() const {
  int count = 0;
  for (const engine::TypeInfo* type : UIManager::LoadedWindowTypes()) count += OnScreen(type) != nullptr;
  return count;
}

int WindowWalk::ActiveUiObjects() const {
  engine::Transform* root = UIManager::WindowRoot();
  if (!root) return 0;
  int count = 0;
  std::vector<engine::Transform*> open{root};
  while (!open.empty()) {
    engine::Transform* at = open.back();
    open.pop_back();
    for (engine::Transform* child : at->children()) {
      engine::GameObject* go = child->gameObject();
      if (!go->activeInHierarchy()) continue;
      // The field's windows change by themselves; a visit is judged by what is outside them.
      const auto* window = go->GetComponent<Arvelin::UIWindow>();
      if (window && std::find(fieldWindows_.begin(), fieldWindows_.end(), window) != fieldWindows_.end()) continue;
      // A closed window stays loaded behind its disabled canvas: none of it is on screen.
      if (window && !window->IsShow()) continue;
      ++count;
      open.push_back(child);
    }
  }
  return count;
}

void WindowWalk::Begin(double now) {
  WindowVisit visit;
  visit.name = names_[next_];
  visit.windowsBefore = ShownWindows();
  visit.uiObjectsBefore = ActiveUiObjects();
  // The field's own timers come and go: a visit is judged by those armed from its open on.
  timersMark_ = rx::MainThreadScheduler::Instance().ArmingMark();
  visit.walkBefore = FrameWalkByKind(timersMark_);
  if (Arvelin::UIWindow* held = OnScreen(UIManager::ResolveWindowType(visit.name, Arvelin::UIWindow::StaticType())))
    visit.heldByField = std::find(fieldWindows_.begin(), fieldWindows_.end(), held) != fieldWindows_.end();
  repliesBefore_ = RepliesOut();
  visits_.push_back(std::move(visit));
  // Resolved as the screens resolve a name.
  type_ = UIManager::ResolveWindowType(names_[next_], Arvelin::UIWindow::StaticType());
  capture_ = std::make_unique<engine::LogCapture>();
  goneJudged_ = false;
  hostClosing_ = false;
  host_ = nullptr;
  phaseAt_ = now;
  frame_ = 0;
  const std::string host = options_.hostOf ? options_.hostOf(names_[next_]) : std::string();
  if (!host.empty()) {
    host_ = UIManager::ResolveWindowType(host, Arvelin::UIWindow::StaticType());
    UIManager::OpenWindow(host_, argsOf_ ? argsOf_(host) : std::nullopt);
    phase_ = Phase::Host;
    return;
  }
  OpenVisited(now);
}

void WindowWalk::OpenVisited(double now) {
  engine::AnyArgs args = argsOf_ ? argsOf_(names_[next_]) : std::nullopt;
  openAllocationsAt_ = options_.allocations ? options_.allocations() : 0;
  const double start = WallSeconds();
  UIManager::OpenWindow(type_, std::move(args));
  openClock_ = WallSeconds() - start;
  idleSum_ = 0;
  idleTicks_ = 0;
  phase_ = Phase::Open;
  phaseAt_ = now;
  frame_ = 0;
}

void WindowWalk::Finish() {
  WindowVisit& visit = visits_.back();
  visit.windowsAfter = ShownWindows();
  visit.uiObjectsAfter = ActiveUiObjects();
  visit.walkAfter = FrameWalkByKind(timersMark_);
  // What an earlier visit left unanswered was reported there.
  visit.repliesLeft = std::max(0, RepliesOut() - repliesBefore_);
  repliesCarried_ = RepliesOut();
  visit.idleFrameSeconds = idleTicks_ > 0 ? idleSum_ / idleTicks_ : 0;
  for (const engine::LogEntry& entry : capture_->entries())
    if (entry.type == engine::LogType::Error || entry.type == engine::LogType::Assert ||
        entry.type == engine::LogType::Exception)
      visit.errors.push_back(entry.message);
  capture_.reset();
  // What a visit left open must not spoil the next one.
  if (visit.windowsAfter != visit.windowsBefore) UIManager::CloseWindowToHome(false);
  ++next_;
  phase_ = next_ < names_.size() ? Phase::Settle : Phase::Done;
}

bool WindowWalk::Frame(double now) {
  ++frame_;
  switch (phase_) {
    case Phase::Baseline:
      // As many frames again first: the field's first frames after its arrival still settle.
      if (frame_ < 2 * options_.baselineFrames) return false;
      baselineFrameSeconds_ = baselineTicks_ > 0 ? baselineSum_ / baselineTicks_ : 0;
      for (const engine::TypeInfo* type : UIManager::LoadedWindowTypes())
        if (Arvelin::UIWindow* window = OnScreen(type)) fieldWindows_.push_back(window);
      fieldUiObjects_ = ActiveUiObjects();
      phase_ = names_.empty() ? Phase::Done : Phase::Settle;
      phaseAt_ = now;
      frame_ = 0;
      return phase_ == Phase::Done;
    case Phase::Settle: {
      const bool quiet = UIManager::IsCompleteOpenWindow() && UIManager::WaitCount() == 0 &&
                         !UIManager::CurOpeningWindowType() && RepliesOut() <= repliesCarried_ &&
                         // the message an earlier visit left (a refusal's strip) has gone
                         ActiveUiObjects() <= fieldUiObjects_;
      if (!quiet && now < phaseAt_ + options_.settleLimit) {
        timingField_ = false;
        fieldSum_ = 0;
        fieldTicks_ = 0;
        return false;
      }
      timingField_ = quiet;
      if (quiet && fieldTicks_ < kFieldFrames && now < phaseAt_ + options_.settleLimit) return false;
      timingField_ = false;
      Begin(now);
      visits_.back().fieldFrameSeconds = fieldTicks_ > 0 ? fieldSum_ / fieldTicks_ : 0;
      fieldSum_ = 0;
      fieldTicks_ = 0;
      if (!quiet) visits_.back().note = "opened on a client that was not quiet";
      return false;
    }
    case Phase::Host: {
      // The screen first, settled, as a player has it on top when its own window opens over it.
      const bool ready = OnScreen(host_) && UIManager::IsCompleteOpenWindow() && UIManager::WaitCount() == 0 &&
                         !UIManager::CurOpeningWindowType() &&
                         (!options_.prepareHost || options_.prepareHost(names_[next_]));
      if (!ready && now < phaseAt_ + options_.settleLimit) return false;
      if (!ready) visits_.back().note = "its screen never settled";
      OpenVisited(now);
      return false;
    }
    case Phase::Open:
    case Phase::Shown: {
      WindowVisit& visit = visits_.back();
      if (OnScreen(type_)) {
        if (!visit.shown) {
          visit.shown = true;
          visit.openSeconds = openClock_;
          visit.openAllocations = options_.allocations ? options_.allocations() - openAllocationsAt_ : 0;
          openClock_ = -1;
          phase_ = Phase::Shown;
        }
        timingIdle_ = frame_ >= options_.frames / 2;
      } else {
        timingIdle_ = false;
      }
      if (frame_ < options_.frames) return false;
      timingIdle_ = false;
      openClock_ = -1;
      // What a finger reaches once it has settled on screen.
      if (Arvelin::UIWindow* shown = OnScreen(type_)) {
        visit.taps = LookAtTaps(*shown->gameObject());
        visit.tapsLooked = true;
      }
      visit.backListed = InBackList(type_);
      if (!OnScreen(type_)) {
        if (visit.note.empty()) visit.note = visit.shown ? "closed by itself" : "never on screen";
      } else if (visit.backListed && UIManager::GetLastWindowType() == type_) {
        engine::Input::PressKey(engine::KeyCode::Escape);
      } else if (type_->IsA(VORN::UITutorial::StaticType())) {
        // A tutorial's screen, or its own last step, closes it for good.
        Arvelin::BaseUIManager::CloseWindow(true, type_, std::nullopt);
      } else {
        UIManager::CloseWindowQueued(false, type_);
      }
      phase_ = Phase::Closing;
      phaseAt_ = now;
      frame_ = 0;
      return false;
    }
    case Phase::Closing: {
      WindowVisit& visit = visits_.back();
      // What the close handed over keeps the visit on while the player taps through it (bounded).
      const bool handing =
          options_.pressHandedOver && now < phaseAt_ + kHandOverLimit && options_.pressHandedOver(visit.name);
      if (!goneJudged_) {
        if (frame_ == options_.frames && OnScreen(type_) && visit.backListed) {
          // The back key left it: closed as its owner would, and noted.
          if (visit.note.empty()) visit.note = "the back key left it on screen";
          UIManager::CloseWindowQueued(false, type_);
        }
        if (frame_ < options_.frames * (visit.backListed ? 2 : 1)) return false;
        // A layer the field keeps for the client's life (the combat numbers) outlasts any close, as the field wants.
        visit.gone = !OnScreen(type_) || visit.heldByField;
        if (visit.backListed && visit.shown && visit.gone && visit.note.empty()) visit.closedByBack = true;
        goneJudged_ = true;
        if (host_ && OnScreen(host_)) {
          // Then the screen it stood on, by the back key where it is the last of the back list.
          if (InBackList(host_) && UIManager::GetLastWindowType() == host_)
            engine::Input::PressKey(engine::KeyCode::Escape);
          else
            UIManager::CloseWindowQueued(false, host_);
          hostClosing_ = true;
          frame_ = 0;
          return false;
        }
      }
      if (hostClosing_ && frame_ < options_.frames) return false;
      // What it showed on its way out (a message, a toast) may take a while to go.
      const bool back =
          !handing && ShownWindows() == visit.windowsBefore && ActiveUiObjects() == visit.uiObjectsBefore;
      if (handing || (!back && now < phaseAt_ + 5)) return false;
      phase_ = Phase::Replies;
      phaseAt_ = now;
      return false;
    }
    case Phase::Replies:
      if (RepliesOut() > repliesBefore_ && now < phaseAt_ + options_.repliesLimit) return false;
      Finish();
      phaseAt_ = now;
      return phase_ == Phase::Done;
    case Phase::Done:
      return true;
  }
  return true;
}

void WindowWalk::BeforeTick() { tickStart_ = WallSeconds(); }

void WindowWalk::AfterTick() {
  lastTick_ = WallSeconds() - tickStart_;
  if (phase_ == Phase::Baseline && frame_ >= options_.baselineFrames) {
    baselineSum_ += lastTick_;
    ++baselineTicks_;
  }
  if (openClock_ >= 0) openClock_ += lastTick_;
  if (timingField_) {
    fieldSum_ += lastTick_;
    ++fieldTicks_;
  }
  if (timingIdle_) {
    idleSum_ += lastTick_;
    ++idleTicks_;
  }
}

}  // namespace vorn::e2e
