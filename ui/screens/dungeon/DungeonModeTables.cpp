/*
 * Reads the loaded tables and the client state for the lobbies, and turns the results into lists,
 * messages, dialogs or a portal packet. Lookups through TableAt throw when a record is missing,
 * and LobbyStep is the place where such an exception is caught and logged; lookups through
 * detail::Row are tested and skipped instead. Entering a stage runs from the team's power, through
 * a confirmation if it falls short, to the packet.
 */
#include "ui/screens/dungeon/DungeonModeTables.h"

#include <algorithm>
#include <exception>

#include "engine/ui/Image.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cCharLimitTable.h"
#include "tables/gen/cLevelDropTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace dungeon_ui {

// The left button only closes the dialog. An empty onRight is allowed and makes the right button
// do the same.
void Confirm(std::string text, std::function<void()> onRight) {
  DialogSetup s;
  s.title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  s.contents = std::move(text);
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {TableManager::GetLocalizeString("UI_POPUP_DUNGEON_CANCEL_BUTTON"),
                   TableManager::GetLocalizeString("UI_POPUP_DUNGEON_CHECK_BUTTON")};
  s.onClickAction = [onRight = std::move(onRight)](eDialogButtonType button) {
    // Closed before the callback runs, so that a dialog the callback opens in the same slot is not
    // the one being closed.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button == eDialogButtonType::RightButton && onRight) onRight();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

}  // namespace dungeon_ui

// Catches only exceptions derived from std::exception. Whatever the step changed before the throw
// stays changed, so a step should be able to stop halfway.
void LobbyStep(std::string_view what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    MyDebug::LogError(runtime::Format("{0} : {1}", {std::string(what), std::string(e.what())}));
  }
}

// A group without rows gives an empty list. Stages with equal keys keep their table order, because
// the sort is stable.
std::vector<MapLimitKeyRecord> MapLimitStages(int64_t groupIndex) {
  std::vector<MapLimitKeyRecord> stages;
  detail::ForEachRow(TableManager::mapLimitKeyTable(), [&](const MapLimitKeyRecord& r) {
    if (r && r->MAP_LIMIT_INDEX == groupIndex) stages.push_back(r);
  });
  std::stable_sort(stages.begin(), stages.end(),
                   [](const MapLimitKeyRecord& a, const MapLimitKeyRecord& b) { return a->MAP_LIMIT_KEY < b->MAP_LIMIT_KEY; });
  return stages;
}

WeekdaySet StageWeekdayFlags(const tbl::cMapLimitKeyTable_Record& s) {
  // The order must match WeekdaySet, since the window checks index it by weekday number.
  return {s.SUN_OPEN, s.MON_OPEN, s.TUE_OPEN, s.WED_OPEN, s.THUR_OPEN, s.FRI_OPEN, s.SAT_OPEN};
}

// Appends to the caller's lists without clearing them, so several maps can be gathered into one
// pair of lists. Duplicates are checked within each list, so one drop can stand in both. When a
// monster lookup throws, the drops added so far remain.
void CollectMapDrops(int64_t mapIndex, std::vector<int64_t>& normal, std::vector<int64_t>* rare) {
  const auto addOnce = [](std::vector<int64_t>& list, int64_t drop) {
    if (std::find(list.begin(), list.end(), drop) == list.end()) list.push_back(drop);
  };
  const auto addMonster = [&](int64_t monsterIndex) {
    const auto monster = TableAt(TableManager::monsterBasicTable(), monsterIndex);
    const bool boss = monster->GRADE_TYPE == eNetMonsterGradeType::BOSS_FIELD ||
                      monster->GRADE_TYPE == eNetMonsterGradeType::BOSS_INSTANCE ||
                      monster->GRADE_TYPE == eNetMonsterGradeType::BOSS_WORLD;
    // The monster's grade decides the list, not the table it came from: a boss grade in the
    // ordinary spawn list still counts as rare.
    std::vector<int64_t>& list = boss && rare ? *rare : normal;
    addOnce(list, monster->DROP_INDEX);
    // The level drop is looked up by level and grade together; a pair without a row adds nothing.
    if (monster->IS_MONSTER_GRADE_DROP)
      if (const auto level = detail::Row(TableManager::levelDropTable(), int64_t{monster->MONSTER_LV}, monster->GRADE_TYPE))
        addOnce(list, level->DROP_INDEX);
  };
  // Monsters are gathered from both tables first and resolved afterwards. Repeated monsters are
  // harmless, because addOnce filters their drops.
  std::vector<int64_t> monsters;
  detail::ForEachRow(TableManager::monsterSpawnListTable(), [&](const auto& r) {
    if (r && r->MAP_INDEX == mapIndex) monsters.push_back(r->MONSTER_INDEX);
  });
  detail::ForEachRow(TableManager::bossSpawnTable(), [&](const auto& r) {
    if (r && r->MAP_INDEX == mapIndex) monsters.push_back(r->MONSTER_INDEX);
  });
  for (const int64_t m : monsters) addMonster(m);
}

std::vector<int64_t> CharLimitHeroes(int64_t charLimitIndex) {
  std::vector<int64_t> heroes;
  // The walk continues over the remaining rows, so `done` makes it ignore them once the run has
  // ended. For rows indexed 1, 2, 2, 3, 2 and a request for 2, only the two adjacent rows count.
  // Null rows do not end a run.
  bool inRun = false, done = false;
  detail::ForEachRow(TableManager::charLimitTable(), [&](const auto& r) {
    if (done || !r) return;
    if (r->CHAR_LIMIT_INDEX == charLimitIndex) {
      inRun = true;
      if (std::find(heroes.begin(), heroes.end(), r->CHAR_INDEX) == heroes.end()) heroes.push_back(r->CHAR_INDEX);
    } else if (inRun) {
      done = true;
    }
  });
  return heroes;
}

// The return value tells the caller that the stage is blocked, not that a message appeared: a
// quest requirement whose quest has no row returns true silently.
bool ShowStageRequirement(const tbl::cMapLimitKeyTable_Record& stage) {
  switch (stage.IsRequire()) {
    case eNetMapLimitKeyRequireType::BATTLE_POWER: Utils::OpenMsg("ERRMSG_BATTLE_POWER_LACK"); return true;
    case eNetMapLimitKeyRequireType::FAMILY_LEVEL: Utils::OpenMsg("MSG_VEVIRURE_NOT_OPEN"); return true;
    case eNetMapLimitKeyRequireType::QUEST:
      if (const auto quest = detail::Row(TableManager::questBasicTable(), stage.REQUIRE_VALUE)) {
        const std::string title = TableManager::GetLocalizeString(quest->QUEST_TITLE.str());
        Utils::OpenMsg("ERRMSG_DUNGEON_NOT_OPEN", std::initializer_list<runtime::FormatArg>{title});
      }
      return true;
    default: return false;
  }
}

int64_t LobbyTeamPower() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->TeamBattlePower() : 0;
}

std::shared_ptr<cCharacterData> TeamHeroAt(size_t position) {
  DataManager* dm = DataManager::inst();
  // The bounds check comes before the index; an empty slot below gives null as well, so callers
  // must test the result.
  if (!dm || position >= dm->UserPawnDatas().size()) return nullptr;
  const auto& pawn = dm->UserPawnDatas()[position];
  return pawn ? pawn->CharacterData() : nullptr;
}

void MoveIntoStage(const tbl::cMapLimitKeyTable_Record& stage) {
  const int64_t group = stage.MAP_LIMIT_INDEX;
  const int64_t key = stage.MAP_LIMIT_KEY;
  // Captures the two indexes by value, because the dialog may run this after `stage` is gone. The
  // world is looked up at that moment too, and without one nothing is sent.
  const auto move = [group, key] {
    if (WorldManager* world = WorldManager::inst())
      world->SendPkt_MovePortal(eNetPortalType::MAP_LIMIT, group, key, eQuestState::QUEST_NONE, nullptr);
  };
  // A stage asking 5000 of a team with 4200 leaves 800 and opens the warning; equal power leaves 0
  // and moves at once. The 64-bit subtraction avoids overflow.
  const int64_t shortfall = int64_t{stage.ENCOURAGE_POWER} - LobbyTeamPower();
  if (shortfall < 1) {
    move();
    return;
  }
  dungeon_ui::Confirm(
      TableManager::GetLocalizeString("UI_POPUP_DUNGEON_POWER_LACK_TEXT", {runtime::Format("{0:N0}", {shortfall})}),
      move);
}

void SwapLobbyBackground(engine::Behaviour& owner, const tbl::cMapLimitTable_Record& group, std::string& currentKey,
                         engine::Ref<engine::Image> target) {
  // The picture is the second asset key, so a group with fewer than two keeps the current one.
  if (group.LIMIT_MAP_ASSETKEY.size() < 2) return;
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(group.LIMIT_MAP_ASSETKEY[1]));
  if (!asset || asset->ASSET_NAME.str() == currentKey) return;
  // The old name has to be released before the next line overwrites it. The new name is stored
  // before loading starts, so a repeated call for the same picture returns early.
  if (!currentKey.empty()) UIManager::ReleaseAsset(currentKey, false);
  currentKey = asset->ASSET_NAME.str();
  owner.StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(currentKey, [target](engine::Sprite* sprite) {
    // The load can finish later than this call, so the target is tested again before it is used.
    if (target) target->SetSprite(sprite);
  }));
}

}  // namespace VORN
