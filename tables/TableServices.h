#pragma once
// What the table code asks of layers built above it (the client state first
// of all). The client state registers one implementation at start-up
// (TableManager::SetServices); until then every question gets a neutral
// answer, so the builders and queries never depend on it being there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>


#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/TutorialSaveType.h"

namespace VORN {

class TableServices {
 public:
  virtual ~TableServices() = default;

  // Whether the account's tutorial progress already records this tutorial
  // (DataManager::IsTutorialState). Neutral: not recorded.
  virtual bool IsTutorialState(Types::eTutorialSaveType /*type*/) { return false; }

  // The logged-in family (DataManager): whether a quest is cleared, the
  // family level and battle power, the level of the player's guild (0
  // without one). Neutral: nothing cleared, everything 0.
  virtual bool IsHasClearQuest(int64_t /*questIndex*/) { return false; }
  virtual int16_t FamilyLevel() { return 0; }
  virtual int32_t FamilyBattlePower() { return 0; }
  virtual int32_t GuildLevel() { return 0; }
  // The build setting that opens the shop and the mail on review servers.
  virtual bool IsTestReviewServer() { return false; }
  // Utils::OpenMsg: the localised text of the key with the arguments, in the
  // system message panel. Neutral: nothing shown.
  virtual void OpenMsg(const std::string& /*key*/, const std::vector<std::string>& /*args*/) {}
  // The current time in UTC; the game clock, so tests can set the day.
  virtual runtime::DateTime UtcNow() { return runtime::DateTime::UtcNow(); }

  // What the shop records read of the shop model and the wallet. Neutral:
  // nothing bought, no achievement, nothing lacking, the reset now.
  struct ShopStepProgress {
    int16_t step = 0;
    int64_t buyCount = 0;
  };
  virtual std::optional<ShopStepProgress> ShopStepUpProgress(int64_t /*productIndex*/) { return std::nullopt; }
  // The count bought of a product in the current period.
  virtual std::optional<int64_t> ShopBuyCount(int64_t /*productIndex*/) { return std::nullopt; }
  virtual int32_t CurrentStepUpItemStep(int64_t /*productIndex*/, int64_t /*buyLimitCount*/) { return 1; }
  virtual bool HasAchievementData(int64_t /*groupIndex*/) { return false; }
  virtual bool IsLackCurrency(eNetCurrencyType /*type*/, int64_t /*needed*/, int64_t& shortfall) {
    shortfall = 0;
    return false;
  }
  // The next reset moment (UTC) of a buy-limit rule (Utils::SetResetTime).
  virtual runtime::DateTime ShopResetTime(eNetShopBuylimitResetType /*type*/, int32_t /*value*/) { return UtcNow(); }
  virtual std::string CurrencyName(eNetCurrencyType /*type*/) { return {}; }
  // UIPopup_CashShop_Feso with the missing amount.
  virtual void OpenCashShopFeso(int64_t /*shortfall*/) {}
};

}  // namespace VORN

#include "tables/gen/Enums.h"

namespace VORN {

// What gadget rules read of a character pawn (CharacterPawn, PlayerPawn);
// the pawn layer hands its pawns in through this view.
class TableCharacterPawn {
 public:
  virtual ~TableCharacterPawn() = default;
  virtual int64_t TableIndex() const = 0;
  virtual eNetInfluenceType InfluenceType() const = 0;
  // The pawn's kind is PLAYER (0) and it leads the party.
  virtual bool IsPlayer() const = 0;
  virtual bool IsLeader() const = 0;
};

}  // namespace VORN
