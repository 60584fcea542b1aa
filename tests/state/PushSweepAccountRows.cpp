// The sweep's rows of the account's side features: field bosses, quests and
// missions, the shop and its counters, mail, the peerage, events and the
// battle pass, the monster-drop buff, and the login's kick, administrator
// results and error messages.
#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/EventRecords_records.h"
#include "state/models/cBattlePass.h"
#include "state/models/cBossData.h"
#include "state/models/cEventData.h"
#include "state/models/cHotTimeBuffData.h"
#include "state/models/cPeerageData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cShopData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePassBasicTable.h"
#include "tables/gen/cBattlePassDetailTable.h"
#include "tables/gen/cBattlePassMissionTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cEventMissionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPaymentDailyRefillTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayHuntTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

namespace {

using E = eEventType;

// Prints the boss list in its stored order. An empty list gives just the word "bosses", so a row
// shows additions and removals alike: the dead push takes 7101 out of {7101, 7102} and leaves
// "bosses 7102".
std::string FieldBosses(Fixture& f) {
  std::string out = "bosses";
  for (const int64_t b : f.dm->BossData().FieldBossList()) out += " " + std::to_string(b);
  return out;
}

// Quest 101, a hunt of five of monster 7001, in the quest book.
void QuestBook(Fixture& f) {
  using R = statetest::StateTest;
  // The play index 9001 ties the quest to its hunt row below, which holds the target and the count
  // of 5.
  R::Rows(TableManager::questBasicTable(),
          R"([{"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9001}])");
  R::Rows(TableManager::questAcquireTable(), R"([{"QUEST_INDEX":101}])");
  R::Rows(TableManager::questTextTable(), R"([{"QUEST_INDEX":101}])");
  R::Rows(TableManager::questRewardTable(), R"([{"QUEST_INDEX":101}])");
  R::Rows(TableManager::questPlayHuntTable(), R"([
    {"QUEST_PLAY_INDEX":9001,"HUNT_TARGET_TYPE_01":"MONSTER","HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":5}])");
  // The book is built from the tables, so this call has to come after all the rows above it.
  f.dm->QuestDatas().InitializeQuestDatas();
}

// The state is printed as its number. The rows expect 3 after a play list that marks the hunt
// complete with 5 of 5, and 4 after the clear list. A missing quest reads as "no quest", so it
// can't pass for a state.
std::string Quest101(Fixture& f) {
  const auto quest = f.dm->QuestDatas().GetQuestData(101);
  return quest ? "quest 101 state " + std::to_string(static_cast<int>(quest->State())) : std::string("no quest");
}

// Goes through the shop's stores in a fixed order and prints just the entries found. A row that
// expects "shop guarantee 61:12" thereby also shows that its push put no sale, step or purchase
// into the others. Sales show the product alone, so their end time is not compared.
std::string Shop(Fixture& f) {
  auto& shop = f.dm->ShopData();
  std::string out = "shop";
  for (const auto& [product, sale] : shop.shopTimeSaleInfo) out += " sale " + std::to_string(product);
  for (const auto& [product, step] : shop.stepUpStepList)
    out += " step " + std::to_string(product) + ":" + std::to_string(step->Step) + "x" + std::to_string(step->BuyCount);
  for (const auto& [product, limit] : shop.shopBuyLimitInfoDatas)
    out += " bought " + std::to_string(product) + "x" + std::to_string(limit->BuyCount());
  for (const auto& [box, points] : shop.randomBoxPoints)
    out += " guarantee " + std::to_string(box) + ":" + std::to_string(points);
  for (const auto& [product, step] : shop.semiGachaStepDic)
    out += " semi " + std::to_string(product) + ":" + std::to_string(step);
  return out;
}

// Event 400 has two missions on day 1, each asking for 10. Event 500 has two refill rows, one for
// each of two days. The second row of each pair shows what a push does to a sibling that it does
// not name.
void EventRows() {
  using R = statetest::StateTest;
  R::Rows(TableManager::eventBasicTable(), R"([
    {"EVENT_INDEX":400,"EVENT_TYPE":"MISSION","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"REWARD_RECEIVE"},
    {"EVENT_INDEX":500,"EVENT_TYPE":"PAYMENT_DAILY_REFILL","PROGRESS":"EACH"}])");
  R::Rows(TableManager::eventMissionTable(), R"([
    {"EVENT_MISSION_INDEX":400,"SUB_INDEX":1,"DAY":1,"ACHIEVEMENT_CONDITION_VALUE_01":10},
    {"EVENT_MISSION_INDEX":400,"SUB_INDEX":2,"DAY":1,"ACHIEVEMENT_CONDITION_VALUE_01":10}])");
  R::Rows(TableManager::paymentDailyRefillTable(), R"([
    {"PAYMENT_REWARD_INDEX":500,"SUB_INDEX":1,"DAY":1,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":2},
    {"PAYMENT_REWARD_INDEX":500,"SUB_INDEX":2,"DAY":2,"REWARD_ITEM_INDEX_01":9002,"REWARD_VALUE_01":2}])");
}

// Prints each mission's current value, then the red dot events. Without missions for event 400 the
// first part is the bare word. When no red dot was raised, the text ends in " / ", as the
// NtfyEventDetailList row expects.
std::string EventMissions(Fixture& f) {
  std::string out = "missions";
  if (const auto* missions = f.dm->EventData().MissionRewardDic().Find(400))
    for (const auto& [sub, m] : *missions) out += " " + std::to_string(sub) + "=" + std::to_string(m._curValue);
  return out + " / " + f.Events({E::COMMON_EVENT_REDDOT_ACTIVE});
}

// Each step costs 100 points, so the 150 points of the NtfyBattlePassInfoList row reach step 1.
// The text still shows the whole 150, not the 50 left over.
void PassRows() {
  using R = statetest::StateTest;
  R::Rows(TableManager::battlePassBasicTable(), R"([
    {"BATTLE_PASS_INDEX":100,"PASS_TYPE_01":"FREE","PRODUCT_INDEX_01":0,"PASS_TYPE_02":"PREMIUM","PRODUCT_INDEX_02":5001}])");
  R::Rows(TableManager::battlePassDetailTable(), R"([
    {"BATTLE_PASS_INDEX":100,"PASS_STEP":1,"STEP_POINT":100},{"BATTLE_PASS_INDEX":100,"PASS_STEP":2,"STEP_POINT":100}])");
  R::Rows(TableManager::battlePassMissionTable(), R"([
    {"BATTLE_PASS_INDEX":100,"PASS_MISSION":1,"PASS_POINT":50,"LIMIT_NUMBER":3,"TARGET_COUNT":5}])");
}

// Passes without step information print no step part. That is why the mission update row expects
// "pass mission 1 now 4", while the full list row has step and points in front of the mission.
std::string Pass(Fixture& f) {
  auto& pass = f.dm->BattlePassData();
  std::string out = "pass";
  for (const auto& [idx, step] : pass.BattlePassStepInfos())
    out += " " + std::to_string(idx) + " step " + std::to_string(step->step) + " points " + std::to_string(step->point);
  for (const auto& [idx, missions] : pass.BattlePassMissionInfos())
    for (const auto& [sub, m] : missions) out += " mission " + std::to_string(sub) + " now " + std::to_string(m->nowCount);
  return out;
}

// On field map 4101.
void OnMap4101(Fixture& f) {
  // The row has to be in the table before the next line looks it up, because the result is
  // dereferenced without a check.
  statetest::StateTest::Rows(TableManager::mapBasicTable(), R"([{"MAP_INDEX":4101,"AREA_TYPE":"ZONE_FIELD"}])");
  f.dm->UpdateMapInfos(*detail::Row(TableManager::mapBasicTable(), int64_t{4101}));
}

}  // namespace

// Each row holds the push's name, its body as JSON, a step that prepares the state or nullptr, a
// function that reads the state back as text, and the text expected. A new push needs one more
// row; where a reader fits several pushes, such as Shop, it is shared.
std::vector<SweepRow> AccountSweepRows() {
  return {
      // ---- Field bosses.
      {"NtfyFieldBossList", R"({"BossIdx":[7101,7102]})", nullptr, FieldBosses, "bosses 7101 7102"},
      {"NtfyFieldBossSpawn", R"({"BossIdx":7103})", nullptr, FieldBosses, "bosses 7103"},
      {"NtfyFieldBossDead", R"({"BossIdx":7101})", [](Fixture& f) { f.dm->BossData().SetupFieldBossList({7101, 7102}); },
       FieldBosses, "bosses 7102"},

      // ---- Quests and missions.
      {"NtfyQuestPlayInfo", R"({"Result":"SUCCESS","QuestIdx":101,"CurValue":[3]})", QuestBook,
       [](Fixture& f) { return f.Events({E::QUEST_UPDATE_PLAYDATAS}); }, "QUEST_UPDATE_PLAYDATAS questIndex=101 questType=0"},
      {"NtfyQuestPlayList", R"({"QuestPlayList":[{"QuestIdx":101,"PlayData":[5],"IsComplete":true}]})", QuestBook,
       [](Fixture& f) { return Quest101(f) + " / " + f.Events({E::QUEST_UPDATE_LIST}); }, "quest 101 state 3 / QUEST_UPDATE_LIST"},
      {"NtfyQuestClearList", R"({"QuestClearList":[{"QuestIdx":101,"ClearCnt":1}]})", QuestBook,
       [](Fixture& f) { return Quest101(f) + " / " + f.Events({E::QUEST_UPDATE_LIST}); }, "quest 101 state 4 / QUEST_UPDATE_LIST"},
      {"NtfyMissionInfo",
       R"({"DailyInfo":{"ResetTime":1700000000,"RefreshCnt":2,"ClearCnt":4},"WeeklyInfo":{"RefreshCnt":1,"ClearCnt":7}})",
       nullptr,
       [](Fixture& f) {
         // The counts are kept by period number. The daily part of the push shows under 3 with 4
         // cleared and 2 refreshed, the weekly part under 4 with 7 and 1.
         auto& q = f.dm->QuestDatas();
         std::string out = "missions";
         for (const auto& [period, n] : q._missionClearCnts) out += " cleared " + std::to_string(period) + ":" + std::to_string(n);
         for (const auto& [period, n] : q._missionRefreshCnts) out += " refreshed " + std::to_string(period) + ":" + std::to_string(n);
         return out;
       },
       "missions cleared 3:4 cleared 4:7 refreshed 3:2 refreshed 4:1"},
      {"NtfyAddMissionList", R"({"TerrainIdx":4101,"DailyRandomList":[]})",
       [](Fixture& f) {
         // The quest book comes first, because the list below needs quest 101 from it. The map
         // starts with that one mission on offer, so the empty list in the push has something to
         // clear.
         QuestBook(f);
         auto& q = f.dm->QuestDatas();
         const int32_t daily = static_cast<int32_t>(ePeriodType::DAILY);
         // TryAdd leaves an existing daily entry alone, and it makes sure that At on the next line
         // finds one. Set then puts in the list for map 4101.
         q._acceptMissionList.TryAdd(daily, runtime::Dictionary<int64_t, cQuestDatas::QuestList>());
         q._acceptMissionList.At(daily).Set(int64_t{4101}, cQuestDatas::QuestList{q.GetQuestData(101)});
       },
       [](Fixture& f) {
         // Both lookups can come back null, for the period and for the map. Either case prints 0,
         // the same as a list that is there but empty.
         const auto* byMap = f.dm->QuestDatas()._acceptMissionList.Find(static_cast<int32_t>(ePeriodType::DAILY));
         const auto* offered = byMap ? byMap->Find(4101) : nullptr;
         return "offered " + std::to_string(offered ? offered->size() : 0);
       },
       "offered 0"},

      // ---- The shop.
      {"NtfyRandomBoxGuaranteeCountUpdate", R"({"RandomboxGuaranteeList":[{"CubeIndex":61,"GuaranteeCnt":12}]})",
       nullptr, Shop, "shop guarantee 61:12"},
      {"NtfyShopTimeSale", R"({"TimeSaleListt":[{"ProductIdx":5101,"EndDatetime":4102444800}]})", nullptr,
       [](Fixture& f) { return Shop(f) + " / " + f.Events({E::COMMON_UPDATE_TIMESALE}); }, "shop sale 5101 / COMMON_UPDATE_TIMESALE newProductIdx=5101"},
      {"NtfyShopUserBuyLimitInfo", R"({"List":[{"ProductIdx":5102,"BuyCount":3,"ResetDatetime":4102444800}]})", nullptr,
       Shop, "shop bought 5102x3"},
      {"NtfyShopUserSemiGachaStepInfo", R"({"List":[{"ProductIdx":5103,"Step":2}]})", nullptr, Shop,
       "shop semi 5103:2"},
      {"NtfyShopUserStepUpStepInfo", R"({"List":[{"ProductIdx":5104,"Step":3,"BuyCount":1}]})", nullptr, Shop,
       "shop step 5104:3x1"},
      {"NtfyShopUserTimeSaleInfo", R"({"List":[{"ProductIdx":5105,"EndDatetime":4102444800}]})", nullptr, Shop,
       "shop sale 5105"},
      {"NtfyUserRandomboxGuaranteeInfo", R"({"List":[{"CubeIndex":62,"GuaranteeCnt":4}]})", nullptr, Shop,
       "shop guarantee 62:4"},
      {"NtfyShopBuy", R"({"Result":"SUCCESS","ProductIdx":5001,"StepIdx":1,"Count":2})",
       [](Fixture&) {
         // Product and sub key match the push's ProductIdx 5001 and StepIdx 1, so the purchase
         // finds its table row. The purchase event is expected to report that row as "table=set".
         statetest::StateTest::Rows(TableManager::shopBasicTable(),
                                    R"([{"PRODUCT_INDEX":5001,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"NPC"}])");
       },
       [](Fixture& f) {
         // A purchase shows in three places, joined here in one text: the counter (5001x2, from
         // Count 2), the calls to the UI, and the three events that the shop and inventory windows
         // listen for.
         return Shop(f) + " / " + f.Lines(f.pushUi.lines) + " / " +
                f.Events({E::INVENTORY_PURCHASE_ITEMS_SHOW, E::CASHSHOP_NTFY_SHOP_BUY_COMPLETE,
                          E::CASHSHOP_UPDATE_SCROLL_UI});
       },
       "shop bought 5001x2 / close 5 / INVENTORY_PURCHASE_ITEMS_SHOW productIndex=5001 stepIdx=1 purchaseCount=2 completePurchase=0 | CASHSHOP_NTFY_SHOP_BUY_COMPLETE table=set | CASHSHOP_UPDATE_SCROLL_UI"},

      // ---- Mail and the peerage.
      {"NtfyMailInfo", R"({"SendCount":3})",
       [](Fixture&) {
         // The daily limit is 10 and the push reports 3 mails sent, so 10 - 3 = 7 are left.
         statetest::StateTest::Rows(TableManager::systemValueTable(),
                                    R"([{"SYSTEMVALUEKEY":"MAIL_SEND_DAY_SEND_MAX","VALUE":10}])");
       },
       [](Fixture& f) { return "mails left " + std::to_string(f.dm->PossibleMailSendCount); }, "mails left 7"},
      {"NtfyPeerage", R"({"Peerage":"KNIGHT1"})", nullptr,
       [](Fixture& f) { return std::to_string(static_cast<int>(f.dm->PeerageData().MyPeerage())); },
       std::to_string(static_cast<int>(eNetPeerage::KNIGHT1))},

      // ---- Events, the monster-drop buff and the battle pass.
      {"NtfyEventList", R"({"Data":[{"EventIdx":400,"DayBitValue":3,"TodayLastKey":1}]})",
       [](Fixture&) { EventRows(); },
       [](Fixture& f) {
         // DayBitValue is a bit mask with day 1 in the lowest bit. The value 3 is binary 11, so
         // days 1 and 2 both print as done, with "+"; a day not done would print with "-".
         std::string out = "days";
         if (const auto* days = f.dm->EventData().EventProgress().Find(400))
           for (const auto& [day, done] : *days) out += " " + std::to_string(day) + (done ? "+" : "-");
         return out + " / " + f.Events({E::COMMON_EVENT_REDDOT_ACTIVE});
       },
       "days 1+ 2+ / COMMON_EVENT_REDDOT_ACTIVE eventIdx=0"},
      {"NtfyEventDetailList", R"({"Data":[{"EventIdx":400,"SubKeyIdx":1,"Day":1,"Value":4}]})",
       [](Fixture&) { EventRows(); }, EventMissions, "missions 1=4 2=0 / "},
      {"NtfyEventDetail", R"({"Data":{"EventIdx":400,"SubKeyIdx":2,"Day":1,"Value":6}})",
       [](Fixture& f) {
         // The missions have to be built from the rows before a push for a single one arrives. The
         // list row above skips that step and still expects sub 2 at 0, so the list push fills in
         // both missions itself.
         EventRows();
         // Both missions stand at 0 after this. The expected text leaves sub 1 there and has sub 2
         // at 1 for a Value of 6, whereas the list push shows its Value 4 as 4. This row also
         // expects the red dot.
         f.dm->EventData().SetAllMissionData();
       },
       EventMissions, "missions 1=0 2=1 / COMMON_EVENT_REDDOT_ACTIVE eventIdx=0"},
      {"NtfyEventMonsterDrop",
       R"({"Data":{"Uid":31,"NameKey":"EVENT_DROP","AddDropRate":50,"SpawnTickMax":90000,
                   "StartTimestamp":1700000000,"EndTimestamp":1700003600}})",
       OnMap4101,
       [](Fixture& f) {
         // The push names no map. The expected 4101 is the map that OnMap4101 put the player on,
         // so this row depends on that setup.
         std::string out = "buffs";
         for (const auto& [uid, buff] : f.dm->MonsterTimeBuffDic) {
           out += " " + std::to_string(uid) + " " + buff.StrKey;
           for (const int64_t map : buff.TerrainList) out += " map " + std::to_string(map);
           // The drop rate is shown as sent, 50. The spawn time arrives as 90000 and reads 90, so
           // it is divided by 1000 on the way.
           for (const auto& a : buff.AbilityList) out += " " + a.NameStrKey + "=" + std::to_string(a.Value);
         }
         return out + " / " + f.Events({E::BUFF_MONSTERDORPEVENT});
       },
       "buffs 31 EVENT_DROP map 4101 SKILL_HUD_BUFF_ITEM_RATE_IN_RATE=50 SKILL_HUD_BUFF_SPAWN_TIME=90 / BUFF_MONSTERDORPEVENT"},
      {"NtfyPaymentRefillList", R"({"List":[{"EventIdx":500,"Tier":1,"RewardList":[1]}]})",
       [](Fixture&) { EventRows(); },
       [](Fixture& f) {
         // The push gives one tier for the whole event, and each refill row takes it over. Sub 2
         // therefore reads tier 1 too, although its reward is not in the list.
         std::string out = "refills";
         if (const auto* tiers = f.dm->EventData().RefillPaymentItemDic().Find(500))
           for (const auto& [sub, t] : *tiers) out += " " + std::to_string(sub) + " tier " + std::to_string(t._curTier);
         return out;
       },
       "refills 1 tier 1 2 tier 1"},
      {"NtfyBattlePassInfoList",
       R"({"StepList":[{"PassIdx":100,"Point":150}],"BaseList":[{"PassIdx":100,"Type":"FREE"}],
           "MissionList":[{"PassIdx":100,"SubIdx":1,"NowCnt":1}]})",
       [](Fixture&) { PassRows(); }, Pass, "pass 100 step 1 points 150 mission 1 now 1"},
      {"NtfyBattlePassMissionUpdate", R"({"Info":{"PassIdx":100,"SubIdx":1,"NowCnt":4}})",
       [](Fixture& f) {
         // The pass is seeded by calling its setters, so the update is the one push this row
         // sends. The table rows go in first.
         PassRows();
         NetPacket::C2S::sNetRecv_NtfyBattlePassInfoListT list;
         // The base entry makes pass 100 known, while StepList stays empty. The expected text has
         // no step part for that reason.
         auto base = std::make_shared<NetPacket::sNetBattlePassBaseInfoT>();
         base->PassIdx = 100;
         list.BaseList.Items().push_back(base);
         // The mission is seeded without a NowCnt, so the 4 in the expected text can come from the
         // update alone.
         auto mission = std::make_shared<NetPacket::sNetBattlePassMissionInfoT>();
         mission->PassIdx = 100;
         mission->SubIdx = 1;
         list.MissionList.Items().push_back(mission);
         auto& pass = f.dm->BattlePassData();
         pass.Init();
         // The same order as the data has in the list push: the pass itself, then its missions.
         pass.SetBattlePassInfo(list.BaseList.ToVector(), list.StepList.ToVector());
         pass.SetBattleMissionInfo(list.MissionList.ToVector());
       },
       Pass, "pass mission 1 now 4"},

      // ---- The login.
      {"NtfyUserKick", R"({"Reason":"DUPLICATE_LOGIN"})",
       [](Fixture& f) {
         // The popup's text is looked up under "ERRMSG_" followed by the reason in the push, here
         // DUPLICATE_LOGIN. The title and the button have strings of their own, so all three parts
         // of the "top" line come from this table.
         Strings(R"([{"STRKEY":"ERRMSG_DUPLICATE_LOGIN","ID_ID":"Signed in elsewhere"},
                     {"STRKEY":"UI_POPUP_NOTIFICATION_TOP","ID_ID":"Notice"},{"STRKEY":"UI_BTN_STRING_OK","ID_ID":"OK"}])");
         // The saving mode panel is marked as open so that the kick meets a window on screen. The
         // expected lines begin with a close, before the notice and the quit.
         f.pushUi.open.insert(ePushWindow::UIPanel_SavingMode);
       },
       [](Fixture& f) { return f.Lines(f.pushUi.lines); }, "close 0 | tutorials closed | top Notice / Signed in elsewhere / OK | quit after 10"},
      {"NtfyAdminCheatResultMsg", R"({"Result":"SUCCESS","Msg":"gold 100"})", nullptr,
       [](Fixture& f) { return f.SystemChat() + " / " + f.Events({E::CHAT_LOG_UPDATE}); }, "Cheat : SUCCESS gold 100 / CHAT_LOG_UPDATE chatType=64 isUpdate=1 showRedDot=0"},
      {"NtfyErrorMsg", R"({"Result":"NOT_ENOUGH_LEVEL","SendPid":"ItemUse"})",
       [](Fixture& f) { f.pushUi.open.insert(ePushWindow::UISystem_WaitForReceive); },
       [](Fixture& f) { return f.Lines(f.pushUi.lines); }, "error NOT_ENOUGH_LEVEL"},
  };
}

}  // namespace pushsweep
