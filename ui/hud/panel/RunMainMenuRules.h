#pragma once
// The field screen's menu figures as values: the inventory fill gauge, the
// family experience bar and the guild-battle countdown label.
#include <cstdint>
#include <optional>
#include <string>

namespace VORN::runmain {

// Items × 100 ÷ capacity in integers (truncated); 0 without a capacity.
int32_t InventoryGauge(int64_t items, int64_t capacity);
// The share of the current level's span the family has, in percent; none
// without the level's record (`levelTotal`), a span of 0 or less reads 0.
std::optional<double> FamilyExpPercent(int64_t exp, std::optional<int64_t> levelTotal, std::optional<int64_t> previousTotal);
std::string FamilyExpLabel(double percent);
// "hh:mm" of the whole hours and the minutes left, never below 00:00.
std::string GuildBattleTimeLabel(double remainingSeconds);

}  // namespace VORN::runmain

#include <array>
#include <span>

#include "state/StateServices.h"

namespace VORN {
enum class eContentsType : int32_t;
}

namespace VORN::runmain {

// The field screen's menu buttons, in the order of their template fields.
enum class eMenuButton : uint8_t {
  DropMenuOpen, TimeSaleMain, EventMain, MailMain, CashShopMain, InventoryMain, HeroMain, FamilyAbility, TeamMain,
  CraftMain, PioneerMain, ScoutMain, AuctionMain, QuestMain, MissionMain, AchievementMain, RankMain, GuildMain,
  WorldMapMain, PetMain, BookMain, Recruit, DungeonMain, ColonyMain, SiegeMain, BaronMain, PvpMain, GuildBattleMain,
  Expedition, GuideMain, FriendMain, BattlePass, RotationCharacter, EquipChange, OptionMain, ExitGame, JukeBox,
  FamilyAccount, GachaShop, Count
};
inline constexpr size_t kMenuButtonCount = static_cast<size_t>(eMenuButton::Count);

enum eMenuFlags : uint16_t {
  kMenuOptional = 1 << 0,         // the template may leave it out
  kRefuseInDungeonFirst = 1 << 1,  // instance maps refuse before the gate
  kRefuseInDungeonAfter = 1 << 2,  // instance maps refuse after the gate
  kMenuStays = 1 << 3,             // the full-screen menu stays open after the click
  kMenuInert = 1 << 4,             // not interactable, no handler
  kOwnClick = 1 << 5,              // the click has checks or arguments of its own
};

struct MenuButtonRow {
  eMenuButton button;
  const char* field;
  eContentsType gate;  // NONE: no gate
  uint16_t flags;
  const char* opens;  // the window's class; none for a click of its own kind
};

std::span<const MenuButtonRow> MenuButtons();
const MenuButtonRow& MenuButton(eMenuButton button);

// How a content's button is drawn by `UpdateOpenContentsBtn`.
enum class eContentLook : uint8_t {
  Open,                // hidden without a record, else disabled unless open
  OpenOutsideInstance,  // ... and not in an instance map
  OpenOutsideInstanceAndLimit,  // ... nor in a limit zone
  OutsideInstance,     // no content: disabled in an instance map
  Team,                // the fight-mode look and its lock overlay
  GuildBattle,         // blocked worlds, and the countdown when open
};
struct ContentLookRow {
  eMenuButton button;
  eContentsType content;
  eContentLook look;
};
// In the order the looks are refreshed.
std::span<const ContentLookRow> ContentLooks();

// The button that carries a type's red dot; none for the family level icon's.
std::optional<eMenuButton> AlarmButton(ePanelBtnType type);
// The red dot's place on its button.
std::pair<float, float> AlarmMarkPosition(ePanelBtnType type);

}  // namespace VORN::runmain
