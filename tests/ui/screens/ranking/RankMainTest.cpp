// The ranking screen from the field menu against the scripted web API: the
// battle-power category it lands on with its thirty-second memory, the rows'
// change marks, medals, guilds and escaped names, the peerage category in
// and out of its season, a failed request's notice, and the peerage rewards
// popup with its pages.
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/RankingRecords_records.h"
#include "net/http/BaseHttpClient.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cPeerageSeasonRewardTable.h"
#include "tables/gen/cPeerageSeasonTable.h"
#include "tables/gen/cPeerageTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;

// Each test queues web answers and table rows, presses the field menu's ranking button and reads
// the panel's widgets and the request counts back. The fixture fills the rank, reward, skill and
// ability tables and fixes the clock before a panel exists, while a test adds its own season and
// pictures. Answers must be queued before the menu is pressed, because opening the panel already
// sends the battle-power requests. After a step that may send a request, Settle delivers the reply
// and lets the widgets redraw, so a check placed before it would read the old screen.
std::shared_ptr<sNetBattlePowerRankingInfoT> RankLine(int32_t rank, int32_t change, const char* name, int32_t mark) {
  auto e = std::make_shared<sNetBattlePowerRankingInfoT>();
  e->Ranking = rank;
  e->ChangeRanking = change;
  e->FamilyName = name;
  // The power is derived from the rank so that each row has its own recognisable number: rank 2
  // carries 999998, which its row must show as "999,998".
  e->BattlePower = 1000000 - rank;
  e->GuildMark = mark;
  // Mark 0 stands for no guild and goes with an empty guild name, which the row shows as "-" with
  // its guild icon hidden.
  e->GuildName = mark ? "Owls" : "";
  return e;
}

class ui_screens_ranking : public ScreenBed {
 protected:
  std::string Pack() const override { return "arena"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The fixed noon lies inside the season that runs from the 1st to the 31st of March and after
    // the one that ends on the 28th of February, so the dates given to Season alone decide whether
    // a season is running.
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 12, 0, 0));
    // The number is how many arguments the echoed text takes: a key with 0 reads back as itself,
    // and one with 1 adds the argument in brackets, as in "ABIL_ATK[7]".
    EchoStrings({"UI_PEERAGE_SEASON_CALCULATE_TEXT", "PEERAGE_NAME"}, 0);
    EchoStrings({"ERRMSG_WEB_ERROR", "ABIL_ATK", "ABIL_DEF"}, 1);
    // One pass builds the title, season reward and skill level of one rank. The fourteen ranks are
    // what both popup pages later report as their total count, so a change of the bound must be
    // carried into those checks.
    for (int32_t v = 1; v <= 14; ++v) {
      auto title = std::make_shared<tbl::cPeerageTable_Record>();
      title->PEERAGE_TYPE = static_cast<eNetPeerage>(v);
      title->REQUIRE_POINT = v * 100;
      // The title points at its buff through this index, and the skill level row below must use
      // the same 8800 + v or the rank would have no buff text.
      title->SKILL_INDEX_01 = 8800 + v;
      title->NAME_STRINGKEY = std::string("PEERAGE_NAME");
      TableManager::peerageTable()->AddRecord(title);
      auto reward = std::make_shared<tbl::cPeerageSeasonRewardTable_Record>();
      // Season() gives its row the same reward index, 5; that shared number is what joins a season
      // to these fourteen rewards.
      reward->SEASON_REWARD_INDEX = 5;
      reward->PEERAGE_TYPE = static_cast<eNetPeerage>(v);
      // A ticket count beside its picture, and a box as an item icon.
      reward->REWARD_ITEM_INDEX_01 = 5001;
      // The count differs by rank, so a row showing another rank's reward is noticed: rank 1 gives
      // 3 and rank 2 gives 6. The first row of the season page is checked for "3".
      reward->REWARD_VALUE_01 = 3 * v;
      reward->REWARD_ITEM_INDEX_02 = 5002;
      TableManager::peerageSeasonRewardTable()->AddRecord(reward);
      auto level = std::make_shared<tbl::cSkillLevelTable_Record>();
      level->SKILL_INDEX = 8800 + v;
      level->SKILL_LEVEL_INDEX = 1;
      level->SKILL_ABILITYVALUE_INDEX_01 = 501;
      // The ability values fill places 01 and 03 and leave 02 unset, so the buff text has to step
      // over a gap instead of stopping at it or printing a blank line.
      level->SKILL_ABILITYVALUE_INDEX_03 = 502;
      TableManager::skillLevelTable()->AddRecord(level);
    }
    // Each tuple makes an ability value and the ability that names it, joined by the second
    // number: value 501 leads to ability 61, whose name key and amount 7 read "ABIL_ATK[7]".
    for (auto [index, ability, key, value] : {std::tuple<int64_t, int64_t, const char*, int64_t>{501, 61, "ABIL_ATK", 7},
                                              {502, 62, "ABIL_DEF", 3}}) {
      auto v = std::make_shared<tbl::cSkillAbilityValueTable_Record>();
      v->SKILL_ABILITYVALUE_INDEX = index;
      v->SKILL_ABILITY_INDEX = ability;
      v->ABILITY_TYPE_VALUE_01 = value;
      TableManager::skillAbilityValueTable()->AddRecord(v);
      auto a = std::make_shared<tbl::cSkillAbilityTable_Record>();
      a->SKILL_ABILITY_INDEX = ability;
      a->HUD_NAME_STRKEY = std::string(key);
      TableManager::skillAbilityTable()->AddRecord(a);
    }
  }
  // The reward items' pictures: resource row, asset row, atlas.
  static void RewardPictures() {
    for (int64_t item : {5001, 5002}) {
      auto resource = std::make_shared<tbl::cItemResourceTable_Record>();
      resource->ITEM_INDEX = item;
      // The icon key is the link between the two tables: item 5001 names ICON_5001, the asset row
      // turns that into SPR_Item_5001, and the atlas below must hold a sprite of exactly that
      // name.
      resource->ITEM_ICON_ASSETKEY = "ICON_" + std::to_string(item);
      TableManager::itemResourceTable()->AddRecord(resource);
      auto asset = std::make_shared<tbl::cAssetTable_Record>();
      asset->ASSETKEY = "ICON_" + std::to_string(item);
      asset->ASSET_NAME = "SPR_Item_" + std::to_string(item);
      TableManager::assetTable()->AddRecord(asset);
    }
    Atlas("UIAtlas_Icon_Item", {"SPR_Item_5001", "SPR_Item_5002"});
  }
  // A missing image or sprite gives "(none)", so a comparison fails with a readable value instead
  // of dereferencing null.
  static std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
  }
  // Adds season 3 with the given first and last date. It has to run before the peerage tab or the
  // rewards popup is opened, since both read the season table.
  static void Season(const char* start, const char* end) {
    auto season = std::make_shared<tbl::cPeerageSeasonTable_Record>();
    season->SEASON_INDEX = 3;
    season->SEASON_REWARD_INDEX = 5;
    season->DATE_SEASON_START = std::string(start);
    season->DATE_SEASON_END = std::string(end);
    TableManager::peerageSeasonTable()->AddRecord(season);
  }
  // Queues the own rank and a three-row list. The rows cover the three kinds of change mark:
  // 999999 for a newcomer, -3 for a fall and 0 for no change.
  void ScriptBattlePower() {
    C2WB::sNetRecv_RankingMyBattlePowerT mine;
    mine.Rank = 2;
    mine.Battlepower = 12345;
    C2WB::sNetRecv_RankingBattlePowerListT list;
    list.List.Items().push_back(RankLine(1, 999999, "<b>Ann", 0));
    list.List.Items().push_back(RankLine(2, -3, "Bo", 0));
    list.List.Items().push_back(RankLine(4, 0, "Cy", 0));
    // The opening alone can ask more than once, and a return after the thirty seconds asks again,
    // so several copies of each answer are queued.
    for (int i = 0; i < 4; ++i) {
      web().Answer("RankingMyBattlePower", mine);
      web().Answer("RankingBattlePowerList", list);
    }
  }
  // The field menu's ranking button.
  UIPanel_RankMain* OpenFromTheMenu() {
    EnterField();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    // Each step that fails returns null, and the callers assert on the result before they touch a
    // widget.
    if (!hud) return nullptr;
    hud->DisplayMainMenu(true, true);
    Tick();
    if (!PressDirect(hud->MenuButton(runmain::eMenuButton::RankMain))) return nullptr;
    Tick(3);
    return IsOpen<UIPanel_RankMain>() ? UIManager::GetWindow<UIPanel_RankMain>() : nullptr;
  }
  template <class Row>
  static std::vector<Row*> Rows(UILoopScrollRect* list) {
    std::vector<Row*> out;
    if (!list) return out;
    // The list gives the cells it holds for its view, not one per entry, so the result can be
    // shorter than totalCount. Inactive cells and cells of another slot type are left out.
    for (const auto& cell : list->ViewItemList())
      if (auto* r = dynamic_cast<Row*>(cell.Get()); r && r->gameObject()->activeInHierarchy()) out.push_back(r);
    return out;
  }
  // The replies are delivered first and the frames run afterwards; the other way round the panel
  // would have nothing new to draw.
  void Settle() {
    web().Settle();
    Tick(3);
  }
  // A request the web API fails is tried again two seconds later, three
  // tries in all, before the client gives it up.
  void SettleThroughTries() {
    for (int i = 0; i < NetPacket::BaseHttpClient::MAX_TRY_COUNT; ++i) {
      web().Settle();
      // Slightly more than the two seconds between tries, so that the next try is due when the
      // loop comes round to deliver it.
      Advance(2.1f);
    }
    Settle();
  }
};

TEST_F(ui_screens_ranking, OpeningShowsTheBattlePowerRankingWithItsMarks) {
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  EXPECT_TRUE(w->_tglFamilyBpRank->isOn());
  EXPECT_TRUE(Shown(w->_tfMyBpInfo.Get()));
  EXPECT_FALSE(Shown(w->_tfScrollInfo.Get()));
  EXPECT_FALSE(Shown(w->_pvpRankList.Get()));
  EXPECT_EQ(Text(w->_myBpItem->_txtRank.Get()), "2");
  EXPECT_EQ(Text(w->_myBpItem->_txtLevel.Get()), "12,345");
  const auto rows = Rows<UISlot_PeerageRank>(w->_familyBpLoopScroll.Get());
  // This must stop the test on a wrong count, because the checks below index the rows directly.
  ASSERT_EQ(rows.size(), 3u);
  struct Want {
    std::string change;
    bool arrow;
  };
  const Want want[] = {{"New", true}, {"-3", true}, {"", false}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(rows[i]->_txtChangeRank.Get()), want[i].change);
    EXPECT_EQ(Shown(rows[i]->_imgRankUpDown.Get()), want[i].arrow);
    EXPECT_EQ(Text(rows[i]->_txtGuildName.Get()), "-") << "no guild";
    EXPECT_FALSE(Shown(rows[i]->_imgGuildIcon.Get()));
  }
  // The check is that the text differs from the raw name, so it does not depend on how the tag is
  // made harmless.
  EXPECT_NE(Text(rows[0]->_txtName.Get()), "<b>Ann") << "a name is no markup";
  EXPECT_EQ(Text(rows[1]->_txtLevel.Get()), "999,998");

  // Back within 30 s: from memory; after them, both asked again.
  const size_t mine = web().Requests("RankingMyBattlePower"), list = web().Requests("RankingBattlePowerList");
  // Going to the arena tab and back makes the return a real change of category. No time passes on
  // the realtime clock in between through this test, so the remembered answers must serve.
  w->SetCategory(eRankCategory::PVP);
  w->SetCategory(eRankCategory::FAMILY_BATTLE_POWER);
  Settle();
  EXPECT_EQ(web().Requests("RankingMyBattlePower"), mine);
  EXPECT_EQ(web().Requests("RankingBattlePowerList"), list);
  Clocks::AdvanceRealtime(31);
  // The category is already the current one, yet both requests go out again: the age of the
  // answers decides, not a change of tab. At 31 seconds they are just past the limit.
  w->SetCategory(eRankCategory::FAMILY_BATTLE_POWER);
  Settle();
  EXPECT_EQ(web().Requests("RankingMyBattlePower"), mine + 1);
  EXPECT_EQ(web().Requests("RankingBattlePowerList"), list + 1);
}

// The arena tab shows its entry alone and asks the arena server nothing.
TEST_F(ui_screens_ranking, TheArenaTabShowsItsEntryAndAsksNothing) {
  Advance(1.0f);  // past the arena ranking's refresh throttle, which starts at 0
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  ASSERT_TRUE(PressDirect(w->_tglPvpRank.Get()));
  Settle();
  // The condition is never true, so this waits out the full 200 milliseconds and gives a request
  // sent by mistake the time to show itself.
  GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_TRUE(w->_tglPvpRank->isOn());
  EXPECT_TRUE(Shown(w->_pvpRankList.Get()));
  const engine::Component* others[] = {w->_tfMyInfo.Get(), w->_tfScrollInfo.Get(), w->_tfMyBpInfo.Get(),
                                       w->_tfBpScrollInfo.Get()};
  for (size_t i = 0; i < std::size(others); ++i) EXPECT_FALSE(Shown(others[i])) << i;
  EXPECT_TRUE(Rows<UISlot_PeerageRank>(w->_pvpRankList->_loopScroll.Get()).empty());
  // An arena ranking request would have started the model's refresh wait.
  EXPECT_EQ(dm->ArenaData().RefreshTotalRankTime, 0.0f) << "the arena ranking is not asked";
}

// Checks the two rules as plain functions, without opening the panel. A fall turns the arrow and
// is red, a rise is green and unturned, and zero has neither arrow nor text.
TEST_F(ui_screens_ranking, TheChangeMarkFollowsTheSignAndTheNewcomer) {
  struct Case {
    int32_t change;
    bool arrow, turned;
    std::string color, text;
  };
  // The last case shows that 999999 is one exact value and not a threshold: the largest 32-bit
  // number is larger, and still prints as a number instead of "New".
  const Case cases[] = {{0, false, false, "#FFFFFF", ""},
                        {-3, true, true, "#FF0000", "-3"},
                        {999999, true, false, "#00FF00", "New"},
                        {0x7fffffff, true, false, "#00FF00", "2147483647"}};
  for (const Case& c : cases) {
    const auto mark = ranking_ui::ChangeOf(c.change);
    EXPECT_EQ(mark.arrow, c.arrow) << c.change;
    EXPECT_EQ(mark.turned, c.turned) << c.change;
    EXPECT_EQ(mark.color, c.color) << c.change;
    EXPECT_EQ(mark.text, c.text) << c.change;
  }
  EXPECT_STREQ(ranking_ui::MedalOf(1), "SPR_Ranking_01");
  EXPECT_STREQ(ranking_ui::MedalOf(3), "SPR_Ranking_03");
  // Medals exist for ranks 1 to 3. The ranks on either side, 4 and 0, give a null name, so a
  // caller has to test for it before using the result.
  EXPECT_EQ(ranking_ui::MedalOf(4), nullptr);
  EXPECT_EQ(ranking_ui::MedalOf(0), nullptr);
}

TEST_F(ui_screens_ranking, AFailedListHidesItsSectionAndSaysNothing) {
  C2WB::sNetRecv_RankingMyBattlePowerT mine;
  mine.Rank = 2;
  // The first opening asks twice (the open and the toggle's first start), each tried three times.
  for (int i = 0; i < 2 * NetPacket::BaseHttpClient::MAX_TRY_COUNT; ++i) {
    // The own rank is answered while the list fails, which shows that one failed request hides its
    // own section and leaves the other standing.
    web().Answer("RankingMyBattlePower", mine);
    web().Fail("RankingBattlePowerList", 500);
  }
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  SettleThroughTries();
  EXPECT_TRUE(Shown(w->_tfMyBpInfo.Get()));
  EXPECT_FALSE(Shown(w->_tfBpScrollInfo.Get()));
  EXPECT_EQ(Strip(), "") << "the hidden section is all the player sees";
}

TEST_F(ui_screens_ranking, AFailedPeerageListHidesItsSectionAndSaysNothing) {
  Season("2026-03-01", "2026-03-31");
  ScriptBattlePower();
  C2WB::sNetRecv_RankingMyPeerageT mine;
  mine.Ranking = 7;
  web().Answer("RankingMyPeerage", mine);
  // Three failures are enough here, since turning the peerage toggle on sends the list request
  // once, unlike the battle-power opening.
  for (int i = 0; i < NetPacket::BaseHttpClient::MAX_TRY_COUNT; ++i) web().Fail("RankingPeerageList", 503);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  // The toggle is turned after the opening has settled, so the battle-power replies are already
  // dealt with and cannot mix with the peerage ones.
  w->_tglPeerageRank->SetIsOn(true);
  SettleThroughTries();
  EXPECT_TRUE(Shown(w->_tfMyInfo.Get()));
  EXPECT_EQ(Text(w->_txtMyRank.Get()), "7");
  EXPECT_FALSE(Shown(w->_tfScrollInfo.Get()));
  EXPECT_EQ(Strip(), "");
}

TEST_F(ui_screens_ranking, OutsideThePeerageSeasonTheTextShowsTwiceAndNothingIsSent) {
  Season("2026-01-01", "2026-02-28 23:59:59");
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  w->_tglPeerageRank->SetIsOn(true);
  Settle();
  EXPECT_EQ(Text(w->_txtNonSeason.Get()), "UI_PEERAGE_SEASON_CALCULATE_TEXT");
  EXPECT_EQ(Text(w->_txtSeasonOfPeerage.Get()), "UI_PEERAGE_SEASON_CALCULATE_TEXT");
  EXPECT_FALSE(Shown(w->_tfMyInfo.Get()));
  EXPECT_FALSE(Shown(w->_tfScrollInfo.Get()));
  // Counting the requests is needed because hidden sections alone would look the same if the panel
  // had asked and dropped the reply.
  EXPECT_EQ(web().Requests("RankingPeerageList"), 0u);
  EXPECT_EQ(web().Requests("RankingMyPeerage"), 0u);
}

TEST_F(ui_screens_ranking, InTheSeasonThePeerageListAndTheOwnRowComeFromTheWeb) {
  Season("2026-03-01", "2026-03-31");
  ScriptBattlePower();
  C2WB::sNetRecv_RankingPeerageListT list;
  auto entry = std::make_shared<sNetPeerageRankingInfoT>();
  entry->Peerage = eNetPeerage::DUKE;
  entry->FamilyName = "<i>Duke";
  entry->Point = 4321;
  entry->Ranking = 1;
  list.List.Items().push_back(entry);
  web().Answer("RankingPeerageList", list);
  C2WB::sNetRecv_RankingMyPeerageT mine;
  mine.Ranking = 7;
  mine.Point = 1500;
  web().Answer("RankingMyPeerage", mine);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  w->_tglPeerageRank->SetIsOn(true);
  Settle();
  EXPECT_EQ(Text(w->_txtSeasonOfPeerage.Get()), "Season 3 : 2026-03-01 ~ 2026-03-31");
  EXPECT_FALSE(Shown(w->_txtNonSeason.Get()));
  ASSERT_TRUE(Shown(w->_tfMyInfo.Get()));
  EXPECT_EQ(Text(w->_txtMyRank.Get()), "7");
  EXPECT_EQ(Text(w->_txtMyLevel.Get()), "1,500");
  const auto rows = Rows<UISlot_PeerageRank>(w->_loopScroll.Get());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]->_txtLevel.Get()), "4,321");
  EXPECT_EQ(Text(rows[0]->_txtPeerage.Get()), "PEERAGE_NAME");
  EXPECT_NE(Text(rows[0]->_txtName.Get()), "<i>Duke");
  // One request each, although the toggle both changes state and starts the category; a second one
  // would mean the tab loads twice.
  EXPECT_EQ(web().Requests("RankingPeerageList"), 1u);
  EXPECT_EQ(web().Requests("RankingMyPeerage"), 1u);
}

// The own row carries the own guild's mark, its icon and background each
// tinted on its own image, and the guild's name.
TEST_F(ui_screens_ranking, TheOwnRowShowsTheOwnGuildsMarkAndName) {
  Season("2026-03-01", "2026-03-31");
  ScriptBattlePower();
  // Each crest is followed through two tables to its sprite: crest 100 gives key MARK_100, whose
  // asset row names SPR_MARK_100. The atlas further down must hold both names.
  for (const auto& [crest, key] : {std::pair<int64_t, const char*>{100, "MARK_100"}, {5100, "MARK_5100"}}) {
    auto res = std::make_shared<tbl::cGuildResourceTable_Record>();
    res->GUILD_CREST_INDEX = crest;
    res->GUILD_IMAGE_ASSETKEY = std::string(key);
    TableManager::guildResourceTable()->AddRecord(res);
    auto asset = std::make_shared<tbl::cAssetTable_Record>();
    asset->ASSETKEY = std::string(key);
    asset->ASSET_NAME = std::string("SPR_") + key;
    TableManager::assetTable()->AddRecord(asset);
  }
  for (const auto& [colour, hex] : {std::pair<int64_t, const char*>{1, "#FF0000"}, {2, "#0000FF"}}) {
    auto tint = std::make_shared<tbl::cGuildMarkColor_Record>();
    tint->GUILD_MARK_COLOR = colour;
    tint->MARK_COLOR = std::string(hex);
    TableManager::guildMarkColorTable()->AddRecord(tint);
  }
  Atlas("UIAtlas_Icon_GuildMark", {"SPR_MARK_100", "SPR_MARK_5100"});
  C2S::sNetRecv_NtfyGuildJoinResT join;
  join.Info = std::make_shared<sNetGuildJoinRecvInfoT>();
  join.Info->GuildUid = 7001;
  join.Info->GuildName = "Dawn";
  // Each half is a crest plus its colour number, 100 + 1 = 101 and 5100 + 2 = 5102. The icon half
  // is shifted above the low 15 bits, which can hold up to 32767, so 5102 fits without touching
  // it; the whole is 3314670.
  join.Info->GuildMark = (101 << 15) | 5102;  // icon 100 in colour 1, background 5100 in colour 2
  // The guild is joined before the panel opens, so the own row finds the mark and name in the
  // client's state when it is drawn.
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyGuildJoinRes), join);
  web().Answer("RankingPeerageList", C2WB::sNetRecv_RankingPeerageListT{});
  C2WB::sNetRecv_RankingMyPeerageT mine;
  mine.Ranking = 7;
  web().Answer("RankingMyPeerage", mine);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  w->_tglPeerageRank->SetIsOn(true);
  Settle();
  ASSERT_TRUE(Shown(w->_tfMyInfo.Get()));
  EXPECT_EQ(Text(w->_txtMyGuildName.Get()), "Dawn");
  // Both images are asserted here because their colours are read directly below.
  ASSERT_TRUE(w->_imgMyGuildIcon && w->_imgMyBGGuildIcon);
  EXPECT_TRUE(Shown(w->_imgMyGuildIcon.Get()) && Shown(w->_imgMyBGGuildIcon.Get()));
  EXPECT_EQ(SpriteOf(w->_imgMyGuildIcon.Get()), "SPR_MARK_100");
  EXPECT_EQ(SpriteOf(w->_imgMyBGGuildIcon.Get()), "SPR_MARK_5100");
  EXPECT_EQ(w->_imgMyGuildIcon->color().r, 1.0f) << "red";
  EXPECT_EQ(w->_imgMyBGGuildIcon->color().b, 1.0f) << "blue";
  // Blue has no red part, so this fails if the icon's tint is also put on the background.
  EXPECT_EQ(w->_imgMyBGGuildIcon->color().r, 0.0f);
}

TEST_F(ui_screens_ranking, TheRewardsPopupOpensOnTheBuffPageAndBuildsEachPageOnce) {
  Season("2026-03-01", "2026-03-31");
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  w->_tglPeerageRank->SetIsOn(true);
  Settle();
  ASSERT_TRUE(PressDirect(w->_btnShowReward.Get()));
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_PeerageReward>());
  auto* p = UIManager::GetWindow<UIPopup_PeerageReward>();
  EXPECT_TRUE(p->_tglBuffReward->isOn());
  EXPECT_TRUE(Shown(p->_tfBuff.Get()));
  EXPECT_FALSE(Shown(p->_tfSeason.Get()));
  EXPECT_EQ(p->_buffLoopScroll->totalCount, 14);
  EXPECT_EQ(ranking_ui::BuffText(eNetPeerage::COMMONER), "ABIL_ATK[7]\nABIL_DEF[3]\n") << "501, 0, 502: two lines";
  p->_tglSeasonReward->SetIsOn(true);
  Tick();
  EXPECT_TRUE(Shown(p->_tfSeason.Get()));
  EXPECT_FALSE(Shown(p->_tfBuff.Get()));
  EXPECT_EQ(p->_seasonLoopScroll->totalCount, 14);
  // Returning to the first page must show it again with its fourteen rows still there, neither
  // emptied nor added to a second time.
  p->_tglBuffReward->SetIsOn(true);
  Tick();
  EXPECT_TRUE(Shown(p->_tfBuff.Get()));
  EXPECT_EQ(p->_buffLoopScroll->totalCount, 14) << "built once";
}


// The screen opens on battle power, where nothing reckons the peerage season: the reward button shows the
// rewards of the season that ended all the same, not those of no season.
TEST_F(ui_screens_ranking, TheRewardButtonPressedOnTheOpeningTabShowsTheLastSeasonsRewards) {
  Season("2026-01-01", "2026-02-28 23:59:59");
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  ASSERT_TRUE(w->_tglFamilyBpRank->isOn());
  // Capturing starts after the panel has opened, so the error count at the end covers the popup's
  // own work.
  engine::LogCapture log;
  ASSERT_TRUE(PressDirect(w->_btnShowReward.Get()));
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_PeerageReward>());
  auto* p = UIManager::GetWindow<UIPopup_PeerageReward>();
  EXPECT_EQ(p->_buffLoopScroll->totalCount, 14);
  std::vector<UISlot_SeasonReward*> rows = Rows<UISlot_SeasonReward>(p->_buffLoopScroll.Get());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(Text(rows[0]->_txtGrade.Get()), "PEERAGE_NAME");
  EXPECT_EQ(Text(rows[0]->_txtBuff.Get()), "ABIL_ATK[7]\nABIL_DEF[3]\n");
  EXPECT_EQ(log.Count(engine::LogType::Error, "no rows of rank"), 0u);
}

// The season page: each rank's row shows its ticket's picture with the
// count beside it, and its box in the item icon nested in the row, built
// with its picture.
TEST_F(ui_screens_ranking, ASeasonRewardRowShowsItsRewardsPicturesAndCount) {
  Season("2026-03-01", "2026-03-31");
  // The pictures must be registered before the popup opens, because its rows look their sprites up
  // while they are built.
  RewardPictures();
  ScriptBattlePower();
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Settle();
  ASSERT_TRUE(PressDirect(w->_btnShowReward.Get()));
  Tick(3);
  auto* p = UIManager::GetWindow<UIPopup_PeerageReward>();
  ASSERT_TRUE(p && IsOpen<UIPopup_PeerageReward>());
  ASSERT_TRUE(PressDirect(p->_tglSeasonReward.Get()));
  Tick(4);
  ASSERT_TRUE(Shown(p->_tfSeason.Get()));
  std::vector<UISlot_SeasonReward*> rows = Rows<UISlot_SeasonReward>(p->_seasonLoopScroll.Get());
  ASSERT_FALSE(rows.empty());
  for (UISlot_SeasonReward* row : rows) {
    EXPECT_TRUE(Shown(row->_tfReward01.Get()));
    EXPECT_EQ(SpriteOf(row->_imgReward01.Get()), "SPR_Item_5001");
    EXPECT_FALSE(Text(row->_txtReward01.Get()).empty());
    UISlot_ItemIcon* icon = row->_itemIcon.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->_imgIcon.Get(), nullptr) << "the row's item icon is built with its picture";
    EXPECT_TRUE(Shown(icon->_imgIcon.Get()));
    EXPECT_EQ(SpriteOf(icon->_imgIcon.Get()), "SPR_Item_5002");
  }
  // The first row is rank 1, whose ticket count is 3 * 1; the loop above could check just that a
  // count is there.
  EXPECT_EQ(Text(rows[0]->_txtReward01.Get()), "3");
}

}  // namespace
}  // namespace screentest
