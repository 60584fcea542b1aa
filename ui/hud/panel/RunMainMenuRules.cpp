/*
 * Computes the field screen's menu figures and holds the tables that describe its buttons. The
 * figures are pure functions: they take numbers, settle missing or extreme input themselves and
 * return a value or a label. One table describes every button and is indexed by the button's enum
 * value, which is checked at compile time. A second table lists how gated buttons are drawn, in
 * refresh order, and a switch maps red-dot types to buttons. Nothing here changes at run time, so
 * the functions can be called in any order.
 */
#include "ui/hud/panel/RunMainMenuRules.h"

#include <cmath>
#include <limits>

#include "runtime/Format.h"
#include "tables/gen/Enums.h"

namespace VORN::runmain {

// For example, 45 items of 200 give 4500 / 200 = 22, the fraction dropped. An overfull inventory
// reads above 100: 250 of 200 gives 125. The early return also keeps a zero capacity out of the
// division.
int32_t InventoryGauge(int64_t items, int64_t capacity) {
  if (capacity <= 0 || items <= 0) return 0;
  // Through 128 bits: the counts come from the server.
  const __int128 gauge = static_cast<__int128>(items) * 100 / capacity;
  // The quotient can exceed 32 bits when a huge count meets a small capacity, so it is capped
  // before the narrowing cast.
  return gauge > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(gauge);
}

// Both totals are cumulative, so the previous one is taken from the experience and from the goal.
// With exp 1500, levelTotal 2000 and previousTotal 1000 the result is 500 / 1000, or 50 percent;
// without a previous total it is 1500 / 2000, or 75. The result is not clamped: experience outside
// the level's span gives a value below 0 or above 100.
std::optional<double> FamilyExpPercent(int64_t exp, std::optional<int64_t> levelTotal,
                                       std::optional<int64_t> previousTotal) {
  if (!levelTotal) return std::nullopt;
  double have = static_cast<double>(exp);
  double need = static_cast<double>(*levelTotal);
  if (previousTotal) {
    have -= static_cast<double>(*previousTotal);
    need -= static_cast<double>(*previousTotal);
  }
  // Two equal totals leave no span, and this return keeps the division from running on zero.
  if (!(need > 0.0)) return 0.0;
  return have / need * 100.0;
}

// Always two decimals, so 50 reads "50.00%". The percent sign is added outside the format string,
// where it could act as a scaling specifier.
std::string FamilyExpLabel(double percent) { return runtime::Format("{0:0.00}", {percent}) + "%"; }

// 3725 seconds give 3725 / 3600 = 1 hour and 62 % 60 = 2 minutes, so "01:02"; the last 59 seconds
// read "00:00". NaN and infinity count as no time left. The upper bound of 3.6e9 seconds, a
// million hours, keeps the cast to an integer in range. Hours are not wrapped into days, so 100
// hours read "100:00".
std::string GuildBattleTimeLabel(double remainingSeconds) {
  // Clamped before formatting: a span past its end would read "-01:-05".
  const double s = std::isfinite(remainingSeconds) && remainingSeconds > 0.0 ? std::min(remainingSeconds, 3.6e9) : 0.0;
  const int64_t whole = static_cast<int64_t>(s);
  return runtime::Format("{0:D2}:{1:D2}", {whole / 3600, whole / 60 % 60});
}

namespace {

using B = eMenuButton;
using C = eContentsType;
using L = eContentLook;

// One row per button, in the order of eMenuButton, because MenuButton uses the enum value as the
// index. A new button needs its enumerator before Count and its row at the same position. Each row
// gives the template field, the content that gates the button, its flags and the window's class.
// The flags combine: kMenuOptional | kOwnClick marks a button that the template may leave out and
// whose click has its own handling.
constexpr MenuButtonRow kMenuRows[] = {
    {B::DropMenuOpen, "_btnDropMenuOpen", C::NONE, kOwnClick, nullptr},
    {B::TimeSaleMain, "_btnTimeSaleMain", C::NONE, kMenuOptional | kOwnClick, "UIPopup_CashShop_TimeSale"},
    {B::EventMain, "_btnEventMain", C::EVENT, kMenuOptional, "UIPopup_EventMain"},
    {B::MailMain, "_btnMailMain", C::MAIL, kMenuOptional | kOwnClick, "UIPanel_MailMain"},
    {B::CashShopMain, "_btnCashShopMain", C::CASH_SHOP, kMenuOptional | kRefuseInDungeonFirst, "UIPanel_CashShopMain"},
    {B::InventoryMain, "_btnInventoryMain", C::NONE, kOwnClick, "UIPopup_InventoryMain_New"},
    {B::HeroMain, "_btnHeroMain", C::NONE, kOwnClick, "UIPanel_CharacterManage_New"},
    {B::FamilyAbility, "_btnFamilyAbility", C::FAMILY_ABILITY, kMenuOptional, "UIPanel_Account_Abillty"},
    {B::TeamMain, "_btnTeamMain", C::TEAM_SETTING, kOwnClick, "UIPanel_TeamManage"},
    {B::CraftMain, "_btnCraftMain", C::CRAFT, kMenuOptional, "UIPanel_CraftMain"},
    {B::PioneerMain, "_btnPioneerMain", C::PIONEER, kMenuOptional | kMenuStays, "UIPanel_PioneerMain"},
    {B::ScoutMain, "_btnScoutMain", C::SCOUT, kMenuOptional | kRefuseInDungeonAfter, "UIPanel_SemiGachaMain"},
    {B::AuctionMain, "_btnAuctionMain", C::AUCTION, kMenuOptional | kRefuseInDungeonFirst, "UIPanel_AuctionMain"},
    {B::QuestMain, "_btnQuestMain", C::NONE, kMenuOptional | kRefuseInDungeonFirst, "UIPanel_QuestMain"},
    {B::MissionMain, "_btnMissionMain", C::MISSION, kMenuOptional, "UIPanel_MissionMain"},
    {B::AchievementMain, "_btnAchievementMain", C::ACHIEVEMENT, kMenuOptional, "UIPanel_AchievementMain"},
    {B::RankMain, "_btnRankMain", C::NONE, 0, "UIPanel_RankMain"},
    {B::GuildMain, "_btnGuildMain", C::GUILD, kMenuOptional | kOwnClick, "UIPanel_GuildLobby"},
    {B::WorldMapMain, "_btnWorldMapMain", C::NONE, kOwnClick, "UIPanel_ZoneMap"},
    {B::PetMain, "_btnPetMain", C::PET, kMenuOptional, "UIPanel_PetMain"},
    {B::BookMain, "_btnBookMain", C::COLLECTION, kMenuOptional, "UIPanel_CollectionBookMain"},
    {B::Recruit, "_btnRecruit", C::RECRUIT, kMenuOptional | kMenuStays | kOwnClick, "UIPanel_QuestRecurt"},
    {B::DungeonMain, "_btnDungeonMain", C::NONE, kMenuOptional | kRefuseInDungeonFirst | kOwnClick, "UIPanel_Dungeon"},
    {B::ColonyMain, "_btnColonyMain", C::NONE, kMenuInert, nullptr},
    {B::SiegeMain, "_btnSiegeMain", C::NONE, kMenuInert, nullptr},
    {B::BaronMain, "_btnBaronMain", C::BARON, kMenuOptional, "UIPanel_BaronMain"},
    {B::PvpMain, "_btnPvpMain", C::ARENA, kMenuOptional | kRefuseInDungeonAfter, "UIPanel_PvPLobby"},
    {B::GuildBattleMain, "_btnGuildBattleMain", C::GUILD_BATTLE, kMenuOptional | kOwnClick, "UIPanel_GuildBattleLobby"},
    {B::Expedition, "_btnExpedition", C::EXPEDITION, kMenuOptional, "UIPanel_ExpeditionMain"},
    {B::GuideMain, "_btnGuideMain", C::NONE, kMenuInert, nullptr},
    {B::FriendMain, "_btnFriendMain", C::NONE, kMenuInert, nullptr},
    {B::BattlePass, "_btnBattlePass", C::NONE, 0, "UIPopup_BattlePass"},
    {B::RotationCharacter, "_btnRotationCharacter", C::NONE, 0, "UIPopup_RotationCharacter"},
    {B::EquipChange, "_btnEquipChange", C::NONE, 0, "UIPanel_EquipChange"},
    {B::OptionMain, "_btnOptionMain", C::NONE, 0, "UIPanel_OptionMain"},
    {B::ExitGame, "_btnExitGame", C::NONE, kOwnClick, nullptr},
    {B::JukeBox, "_btnJukeBox", C::JUKEBOX, kMenuOptional, "UIPopup_JukeBox"},
    {B::FamilyAccount, "_btnFamilyAccount", C::NONE, kOwnClick, "UIPanel_Account_Info"},
    // The recruit draw shop: its draws are bought as the cash shop's are.
    {B::GachaShop, "_btnGachaShop", C::CASH_SHOP, kMenuOptional | kRefuseInDungeonFirst, "UIPanel_GachaShop"},
};
// Catches a missing or surplus row; the order is checked separately below, since two swapped rows
// would leave the count right.
static_assert(std::size(kMenuRows) == kMenuButtonCount);

// Walks the table at compile time, so a misplaced row stops the build instead of making a button
// open another's window.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kMenuRows); ++i)
    if (static_cast<size_t>(kMenuRows[i].button) != i) return false;
  return true;
}
static_assert(RowsInOrder(), "the rows are indexed by their button");

// These rows are in refresh order, not button order, so they must be searched or walked and never
// indexed by button. Buttons such as RankMain have no row. Each content here equals the gate in
// the same button's row above, and a change to one needs the same change in the other. CASH_SHOP
// appears twice, for CashShopMain and GachaShop, so a content does not identify a single button.
constexpr ContentLookRow kLookRows[] = {
    {B::TeamMain, C::TEAM_SETTING, L::Team},
    {B::ScoutMain, C::SCOUT, L::OpenOutsideInstance},
    {B::Recruit, C::RECRUIT, L::OpenOutsideInstanceAndLimit},
    {B::AchievementMain, C::ACHIEVEMENT, L::Open},
    {B::FamilyAbility, C::FAMILY_ABILITY, L::Open},
    {B::GuildMain, C::GUILD, L::OpenOutsideInstance},
    {B::PetMain, C::PET, L::Open},
    {B::CraftMain, C::CRAFT, L::Open},
    {B::BookMain, C::COLLECTION, L::Open},
    {B::MissionMain, C::MISSION, L::Open},
    {B::DungeonMain, C::NONE, L::OutsideInstance},
    {B::QuestMain, C::NONE, L::OutsideInstance},
    {B::BaronMain, C::BARON, L::Open},
    {B::GuildBattleMain, C::GUILD_BATTLE, L::GuildBattle},
    {B::PioneerMain, C::PIONEER, L::Open},
    {B::PvpMain, C::ARENA, L::OpenOutsideInstance},
    {B::CashShopMain, C::CASH_SHOP, L::OpenOutsideInstance},
    {B::Expedition, C::EXPEDITION, L::Open},
    {B::MailMain, C::MAIL, L::Open},
    {B::EventMain, C::EVENT, L::Open},
    {B::AuctionMain, C::AUCTION, L::OpenOutsideInstance},
    {B::GachaShop, C::CASH_SHOP, L::OpenOutsideInstance},
};

}  // namespace

// The spans returned here and by ContentLooks view constant arrays of static lifetime, so callers
// may keep them.
std::span<const MenuButtonRow> MenuButtons() { return kMenuRows; }
// There is no range check: the argument must be a real button, never Count, which would index one
// past the last row.
const MenuButtonRow& MenuButton(eMenuButton button) { return kMenuRows[static_cast<size_t>(button)]; }
std::span<const ContentLookRow> ContentLooks() { return kLookRows; }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new type; the return after it covers values that match no case. The names differ in places: MAP
// leads to WorldMapMain and COLLECTION to BookMain. Not every button can be reached from here;
// GuildBattleMain and GachaShop, for instance, have no type of their own.
std::optional<eMenuButton> AlarmButton(ePanelBtnType type) {
  switch (type) {
    case ePanelBtnType::MENU: return B::DropMenuOpen;
    case ePanelBtnType::HERO: return B::HeroMain;
    case ePanelBtnType::FAMILY_ABILITY: return B::FamilyAbility;
    case ePanelBtnType::TEAM: return B::TeamMain;
    case ePanelBtnType::CRAFT: return B::CraftMain;
    case ePanelBtnType::PIONEER: return B::PioneerMain;
    case ePanelBtnType::SCOUT: return B::ScoutMain;
    case ePanelBtnType::AUCTION: return B::AuctionMain;
    case ePanelBtnType::QUEST: return B::QuestMain;
    case ePanelBtnType::MISSION: return B::MissionMain;
    case ePanelBtnType::ACHIEVEMENT: return B::AchievementMain;
    case ePanelBtnType::RANK: return B::RankMain;
    case ePanelBtnType::GUILD: return B::GuildMain;
    case ePanelBtnType::MAP: return B::WorldMapMain;
    case ePanelBtnType::PET: return B::PetMain;
    case ePanelBtnType::COLLECTION: return B::BookMain;
    case ePanelBtnType::EXPEDITION: return B::Expedition;
    case ePanelBtnType::RECRUIT: return B::Recruit;
    case ePanelBtnType::DUNGEON: return B::DungeonMain;
    case ePanelBtnType::PVP: return B::PvpMain;
    case ePanelBtnType::COLONY: return B::ColonyMain;
    case ePanelBtnType::SIEGE: return B::SiegeMain;
    case ePanelBtnType::BARON: return B::BaronMain;
    case ePanelBtnType::INVENTORY: return B::InventoryMain;
    case ePanelBtnType::CASHSHOP: return B::CashShopMain;
    case ePanelBtnType::MAIL: return B::MailMain;
    case ePanelBtnType::EVENT: return B::EventMain;
    case ePanelBtnType::TIME_SALE: return B::TimeSaleMain;
    // Listed although it has no menu button, so that the type is visibly handled; callers must
    // check the optional before they use it.
    case ePanelBtnType::FAMILY_POWER_REAWRD: return std::nullopt;
    case ePanelBtnType::BATTLE_PASS: return B::BattlePass;
    case ePanelBtnType::JUKEBOX: return B::JukeBox;
  }
  return std::nullopt;
}

// BATTLE_PASS alone sits at the zero offset; every other type shares the same offset, even one for
// which AlarmButton gives no button.
std::pair<float, float> AlarmMarkPosition(ePanelBtnType type) {
  return type == ePanelBtnType::BATTLE_PASS ? std::pair{0.0f, 0.0f} : std::pair{-13.0f, -13.0f};
}

}  // namespace VORN::runmain
