// What ./vorn run --play plays, in this process on virtual time: the day
// scenario from the logos through the day's stages to "day done", each
// stage line printed in order with what it showed, and the run's summary
// line with every server's requests once.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "apps/vorn-client/DayRoad.h"
#include "apps/vorn-client/Player.h"
#include "engine/SystemInfo.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"
#include "shell/SystemSettingDocument.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_WaitForReceive.h"

namespace {

namespace fs = std::filesystem;

// The stage names of the printed stage lines, in order.
std::vector<std::string> DayStageNames(const std::vector<std::string>& lines) {
  static const std::regex kStage(R"(^vorn: stage +[0-9]+  (.*[^ ]) +[0-9]+\.[0-9]+ s.*$)");
  std::vector<std::string> names;
  std::smatch m;
  for (const auto& line : lines)
    if (std::regex_match(line, m, kStage)) names.push_back(m[1]);
  return names;
}

// Every line the run printed, for the failure messages.
std::string PrintedLines(const vorn::e2e::RoadRun& run) {
  std::string printed;
  for (const auto& line : run.lines) printed += line + "\n";
  return printed;
}

// The run went to its end: the road to the run scene, then the day's stages in their order.
testing::AssertionResult RanTheWholeDay(const vorn::e2e::RoadRun& run, const std::string& printed) {
  if (!run.finished || !run.failure.empty())
    return testing::AssertionFailure() << run.failure << "\n" << printed << run.peers << run.log;
  const std::vector<std::string> names = DayStageNames(run.lines);
  const auto field = std::find(names.begin(), names.end(), "run scene requested");
  if (field == names.end()) return testing::AssertionFailure() << "no stage reached the run scene\n" << printed;
  if (std::vector<std::string>(field + 1, names.end()) != vorn::client::DayRoad::StageNames())
    return testing::AssertionFailure() << "the day's stages are not the day road's, in its order\n" << printed;
  return testing::AssertionSuccess();
}

// The requests each server saw, in the order the servers were first asked,
// as the local server set counts them when it stops.
std::string DayRequestCounts(const vorn::e2e::RoadRun& run) {
  std::vector<std::pair<std::string, int>> counts;
  for (const auto& e : run.peerEntries) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == e.server; });
    if (it == counts.end()) counts.emplace_back(e.server, 1);
    else ++it->second;
  }
  counts.emplace_back("cdn", static_cast<int>(run.cdnGets.size()));
  std::string text;
  for (const auto& [server, n] : counts) text += (text.empty() ? "" : ", ") + server + " " + std::to_string(n);
  return text;
}

// The device's id, planted for the day.
constexpr const char* kDayDeviceId = "DEV-5d0c41e7";

// The day of a scenario played as ./vorn run --play plays it, with the frames and the engine's time in them.
struct PlayedDay {
  vorn::e2e::RoadRun run;
  long frames = 0;
  double busy = 0;
};

PlayedDay PlayDay(const char* scenario, std::function<void(double now)> watch = nullptr) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-day-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::Player::Options options{true, nullptr};
  options.playDay = true;
  PlayedDay day;
  std::chrono::steady_clock::time_point tickAt;
  vorn::e2e::Script script;
  // The device's id, which the settings let the connects send: planted, it must never reach the log. Planted
  // again whenever the boot's own settings or device replace it.
  const auto allowing = VORN::SystemSettingDocument::Parse(R"({"_allowCollectDeviceId":true})");
  script.each = [&](double now) {
    if (watch) watch(now);
    if (!VORN::SystemSettingDocument::ALLOW_COLLECT_DEVCIE_ID()) VORN::SystemSettingDocument::SetInst(allowing);
    if (engine::SystemInfo::deviceUniqueIdentifier() != kDayDeviceId) {
      engine::SystemInfo::Values device;
      device.deviceUniqueIdentifier = kDayDeviceId;
      engine::SystemInfo::Set(device);
    }
  };
  script.beforeTick = [&] { tickAt = std::chrono::steady_clock::now(); };
  script.afterTick = [&] {
    ++day.frames;
    day.busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - tickAt).count();
  };
  day.run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named(scenario), options, dir, VORN_CLIENT_CONTENT, 400, 0, script);
  fs::remove_all(dir);
  return day;
}

// How often the game server heard each request.
int GameRequests(const vorn::e2e::RoadRun& run, const std::string& request) {
  int heard = 0;
  for (const auto& e : run.peerEntries) heard += e.server == "game" && e.request == request;
  return heard;
}

std::string StageLine(const vorn::e2e::RoadRun& run, const char* stage) {
  const std::string name = std::string(" ") + stage + " ";
  const auto at = std::find_if(run.lines.begin(), run.lines.end(), [&](const std::string& l) {
    return l.rfind("vorn: stage", 0) == 0 && l.find(name) != std::string::npos;
  });
  return at == run.lines.end() ? std::string() : *at;
}

// No credential of the day reaches what the client prints or logs: the keys and tokens the peers planted,
// and the device's id, which the game server received with the connect.
void ExpectNoCredentialShown(const vorn::e2e::RoadRun& run, const std::string& printed) {
  namespace C2S = VORN::NetPacket::C2S;
  // Every connect carries it, the sign-in's first as much as a move's.
  int connects = 0, carried = 0;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::Connect)) {
      ++connects;
      if (auto connect = VORN::NetPacket::Decode<C2S::sNetSend_Connect>(f.payload))
        carried += connect->DeviceUid.value_or("") == kDayDeviceId;
    }
  EXPECT_GE(connects, 1);
  EXPECT_EQ(carried, connects) << "a connect without the device's id";
  for (const char* secret : {"AUTH-7f3a9c2e41b8d605", "TK-12345678", "WB-9021", "73125", "GUEST-", kDayDeviceId}) {
    EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
    EXPECT_EQ(run.log.find(secret), std::string::npos) << secret;
  }
}

// The player tells an error dialog by its contents' key, as the road's
// tables give the errors texts of their own; a dialog made without a key
// still counts when it shows an error's key for want of its text.
TEST(e2e_play, ThePlayerTellsAnErrorDialogByItsKeyWhateverItsText) {
  struct Case {
    const char* contents;
    const char* key;
    bool fails;
  };
  for (const Case& c : {Case{"Your bag is full.", "ERRMSG_INVEN_FULL_BAG", true},
                        Case{"Disconnected from the server (WEB)", "ERRMSG_SERVER_DISCONNECT", true},
                        Case{"ERRMSG_INVEN_FULL_BAG", "", true}, Case{"Return to the city?", "UI_RETURN_CITY_TEXT", false},
                        Case{"Buy it for this price?", "", false}}) {
    vorn::client::Player player({});
    bool pressed = false;
    player.OnDialog(c.contents, c.key, [&] { pressed = true; });
    EXPECT_EQ(player.failed(), c.fails) << c.contents;
    if (c.fails) {
      EXPECT_NE(player.failure().find(c.contents), std::string::npos) << player.failure();
    }
  }
}

TEST(e2e_play, TheDayIsPlayedThroughItsStagesInOrderToDayDoneWithOneSummary) {
  const PlayedDay day = PlayDay("day");
  const vorn::e2e::RoadRun& run = day.run;
  const long frames = day.frames;
  const double busy = day.busy;
  const std::string printed = PrintedLines(run);
  ASSERT_TRUE(RanTheWholeDay(run, printed));
  const std::vector<std::string> names = DayStageNames(run.lines);
  EXPECT_EQ(names.back(), "day done");

  // The hero stage names what the player saw change.
  const auto hero = std::find_if(run.lines.begin(), run.lines.end(),
                                 [](const std::string& l) { return l.find(" hero growth ") != std::string::npos; });
  ASSERT_NE(hero, run.lines.end()) << printed;
  EXPECT_NE(hero->find("level 10 -> 11"), std::string::npos) << *hero;
  EXPECT_NE(hero->find("skill at 2"), std::string::npos) << *hero;
  EXPECT_TRUE(std::regex_search(*hero, std::regex("battle power [0-9,]+ -> [0-9,]+, stance 10 -> 40$"))) << *hero;

  // The growth requests as a server checks them: the knight's, once each, the stance taken up last.
  std::vector<std::string> growth;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ItemUseCharacterExp" || e.request == "CharacterPromotion" ||
                               e.request == "StanceUnlock" || e.request == "SkillLevelUp" ||
                               e.request == "ChangeStance")) {
      growth.push_back(e.request);
      // The field's stance change names the knight by his actor.
      EXPECT_NE(e.fields.find(e.request == "ChangeStance" ? "ActorId: 1, StanceIdx: 40" : "7000001"), std::string::npos)
          << e.request << " " << e.fields;
      EXPECT_EQ(e.outcome.rfind("growth;", 0), 0u) << e.request << " " << e.outcome;
    }
  EXPECT_EQ(growth, (std::vector<std::string>{"ItemUseCharacterExp", "CharacterPromotion", "StanceUnlock",
                                              "SkillLevelUp", "ChangeStance"}))
      << run.peers;

  // The knight's pick before his promotion opened its tutorial: the save with its bit reached the web
  // API before the promotion was asked for, and the stage names the pointer pressed.
  constexpr int32_t kPromotionBit = 1 << 16;
  size_t savedAt = run.peerEntries.size(), promotedAt = run.peerEntries.size();
  int promotionSaves = 0;
  for (const auto& b : run.bodies)
    if (b.server == "web" && b.request == "TutorialSave")
      if (auto save = VORN::NetPacket::Decode<VORN::NetPacket::C2WB::sNetSend_TutorialSave>(b.bytes);
          save && !save->Value.empty() && (save->Value[0] & kPromotionBit))
        ++promotionSaves;
  for (size_t i = 0; i < run.peerEntries.size(); ++i) {
    const auto& e = run.peerEntries[i];
    if (e.server == "web" && e.request == "TutorialSave" && savedAt == run.peerEntries.size()) savedAt = i;
    if (e.server == "game" && e.request == "CharacterPromotion") promotedAt = i;
  }
  EXPECT_GE(promotionSaves, 1) << run.peers;
  EXPECT_LT(savedAt, promotedAt) << run.peers;
  const auto tutorialLine = std::find_if(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.rfind("vorn: stage", 0) == 0 && l.find(" tutorial ") != std::string::npos;
  });
  ASSERT_NE(tutorialLine, run.lines.end()) << printed;
  EXPECT_NE(tutorialLine->find("1 step pressed, saved"), std::string::npos) << *tutorialLine;

  // Each press sent its request once, and the game server took it.
  const std::pair<const char*, int> once[] = {{"ItemRefine", 1}, {"ItemEquip", 1},   {"ItemExtract", 1},
                                              {"QuestReward", 1}, {"ShopBuy", 1},    {"CashLockerRecv", 1},
                                              {"AuctionPurchase", 1}, {"AuctionRegist", 1}, {"MailAttach", 1},
                                              {"GuildJoin", 1}, {"GuildDonation", 1}};
  for (const auto& [request, times] : once) {
    int heard = 0;
    for (const auto& e : run.peerEntries)
      if (e.server == "game" && e.request == request) {
        ++heard;
        EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << request << ": " << e.outcome;
      }
    EXPECT_EQ(heard, times) << request << "\n" << run.peers;
  }

  // The dungeon: entered from the field's server, one pick and one leave on the dungeon's, and the
  // leader's team standing on the field again.
  int enters = 0, picks = 0, leaves = 0;
  for (const auto& e : run.peerEntries) {
    enters += e.server == "game" && e.request == "InstanceEnter";
    picks += e.server == "game2" && e.request == "RewardChoiceSelect";
    leaves += e.server == "game2" && e.request == "InstanceLeave";
  }
  EXPECT_EQ(enters, 1) << run.peers;
  EXPECT_EQ(picks, 1) << run.peers;
  EXPECT_EQ(leaves, 1) << run.peers;

  // The stages name what their screens showed.
  auto lineOf = [&](const char* stage) { return StageLine(run, stage); };
  // The listing's fee, then the history: the listing sold, with its proceeds, and the purchase.
  EXPECT_NE(lineOf("dungeon").find("box taken by Harrow, 2 rewards, back on map 300"), std::string::npos)
      << lineOf("dungeon");
  const std::string auctionLine = lineOf("auction");
  EXPECT_NE(auctionLine.find("listed 5 at 250 (VIS 99500 -> 99495)"), std::string::npos) << auctionLine;
  EXPECT_NE(auctionLine.find("Sold 250 245"), std::string::npos) << auctionLine;
  EXPECT_NE(auctionLine.find("Bought 1,500"), std::string::npos) << auctionLine;
  EXPECT_NE(lineOf("mail").find("its 1 item claimed"), std::string::npos) << lineOf("mail");
  const std::string guildLine = lineOf("guild");
  EXPECT_NE(guildLine.find("donated (1/"), std::string::npos) << guildLine;
  EXPECT_NE(guildLine.find("2 members shown"), std::string::npos) << guildLine;
  EXPECT_NE(guildLine.find("echoed from Harrow"), std::string::npos) << guildLine;
  // The won duel replayed from the town to the result view, and the lobby shut again.
  EXPECT_TRUE(std::regex_search(
      lineOf("arena"), std::regex(R"(2 reports, replay (won|lost) against Rival in 1 round \(events [0-9a-f]{16}\)$)")))
      << lineOf("arena");
  // The volume is heard during the drag and stored only once the touch ends.
  EXPECT_TRUE(std::regex_search(lineOf("options"), std::regex(R"(master volume ([0-9]+) -> ([0-9]+) \(stored \2 at the touch's end, \1 during)")))
      << lineOf("options");
  // The guild line went through the hub once, on the guild's channel.
  int guildLines = 0;
  for (const auto& e : run.peerEntries) guildLines += e.server == "chat" && e.request == "ChatGuild";
  EXPECT_EQ(guildLines, 1) << run.peers;

  // One summary line: stages, seconds, frames, engine time, each server once.
  const double ms = frames ? busy * 1000.0 / static_cast<double>(frames) : 0.0;
  const std::string summary = vorn::client::SummaryLine(static_cast<int>(names.size()), run.seconds, frames, ms,
                                                        DayRequestCounts(run));
  // The day as ./vorn run --play shows it.
  for (const auto& line : run.lines)
    if (line.rfind("vorn: stage", 0) == 0) std::printf("%s\n", line.c_str());
  std::printf("%s\n", summary.c_str());
  EXPECT_TRUE(std::regex_match(summary, std::regex("vorn: summary: [0-9]+ stages in [0-9.]+ s, [0-9]+ frames, engine "
                                                   "time [0-9.]+ ms per frame; effects: [0-9]+( \\(.*\\))?; requests: login [0-9]+, "
                                                   ".*game [0-9]+.*, "
                                                   "cdn [0-9]+")))
      << summary;
  for (const char* server : {"login", "queue", "world", "web", "game"}) {
    const std::string name = std::string(" ") + server + " ";
    const size_t first = summary.find(name);
    EXPECT_NE(first, std::string::npos) << server << " in " << summary;
    EXPECT_EQ(summary.find(name, first + 1), std::string::npos) << server << " twice in " << summary;
  }
  ExpectNoCredentialShown(run, printed);
}

// A failed refine kept by a safe stone and a refusal on the shop's, the market's and the guild's stages: each message shown on its stage, each request
// sent once, nothing that follows from a refused one sent, and the day through to its end. The market's and the guild's refusals have texts of the
// road's own, with nothing of their keys in them: a refusal is told by its key, whatever its language.
TEST(e2e_play, TheDaysRefusalsShowTheirMessagesAndTheDayGoesOnToItsEnd) {
  const PlayedDay day = PlayDay("day-refusals");
  const vorn::e2e::RoadRun& run = day.run;
  const std::string printed = PrintedLines(run);
  ASSERT_TRUE(RanTheWholeDay(run, printed));
  for (const auto& line : run.lines)
    if (line.rfind("vorn: stage", 0) == 0) std::printf("%s\n", line.c_str());

  struct Refused {
    const char* stage;
    const char* shown;  // on the stage's line
    const char* request;
  };
  const Refused refused[] = {
      {"bag", "the sword's refine failed (UI_REIN_FAIL_STOP_TOP), kept at step 2 and worn", "ItemRefine"},
      {"cash shop", "the purchase refused (ERRMSG_NOT_ENOUGH_CURRENCY)", "ShopBuy"},
      {"auction", "the purchase refused (Someone bought it first)", "AuctionPurchase"},
      {"guild", "the join refused (The guild has no room)", "GuildJoin"},
  };
  for (const Refused& r : refused) {
    const std::string line = StageLine(run, r.stage);
    EXPECT_NE(line.find(r.shown), std::string::npos) << r.stage << ": " << line;
    EXPECT_EQ(GameRequests(run, r.request), 1) << r.request << "\n" << run.peers;
  }
  // The refused purchase took nothing.
  EXPECT_TRUE(std::regex_search(StageLine(run, "cash shop"), std::regex(R"(VIS ([0-9]+) -> \1, the locker claimed)")))
      << StageLine(run, "cash shop");
  // What a refused purchase or join would have led to is not asked for.
  for (const char* request : {"AuctionRegist", "GuildDonation"}) EXPECT_EQ(GameRequests(run, request), 0) << request;
  EXPECT_EQ(GameRequests(run, "CashLockerRecv"), 1) << run.peers;
  int guildLines = 0;
  for (const auto& e : run.peerEntries) guildLines += e.server == "chat" && e.request == "ChatGuild";
  EXPECT_EQ(guildLines, 0) << run.peers;
  ExpectNoCredentialShown(run, printed);
}

// The dungeon's game server lost right after it answers the reward pick: inside an instance the client makes no new
// connection; it shows the network message and the start scene at once, and the run ends there naming the stage.
TEST(e2e_play, TheConnectionLostInsideTheDungeonEndsAtTheStartSceneWithTheNetworkMessage) {
  const PlayedDay day = PlayDay("day-dungeon-lost");
  const vorn::e2e::RoadRun& run = day.run;
  const std::string printed = PrintedLines(run);
  ASSERT_FALSE(run.failure.empty()) << printed;
  EXPECT_NE(run.failure.find("back to the start scene during the dungeon stage"), std::string::npos) << run.failure;
  EXPECT_NE(printed.find("vorn: message: UI_ACCOUNT_NETWORK"), std::string::npos) << printed;
  int picks = 0, reconnects = 0;
  for (const auto& e : run.peerEntries) {
    picks += e.server == "game2" && e.request == "RewardChoiceSelect";
    reconnects += e.request == "Reconnect";
  }
  EXPECT_EQ(picks, 1) << run.peers;
  EXPECT_EQ(reconnects, 0) << run.peers;
  // Named at once, not after the stage's own limit.
  double pickedAt = -1;
  for (size_t i = 0; i < run.lines.size(); ++i)
    if (run.lines[i].rfind("vorn: stage", 0) == 0 && run.lines[i].find(" quest ") != std::string::npos)
      pickedAt = run.lineTimes[i];
  ASSERT_GE(pickedAt, 0) << printed;
  EXPECT_LT(run.seconds - pickedAt, 60) << printed;
}

// The game connection lost on the dungeon's stage just after the lobby's party list, and on the market's stage just
// after the purchase's answer: the client reconnects each time, the day goes on to its end, and nothing is asked for
// twice.
TEST(e2e_play, TheDayLosingTheGameConnectionReconnectsAndBuysNothingTwice) {
  const PlayedDay day = PlayDay("day-reconnect");
  const vorn::e2e::RoadRun& run = day.run;
  const std::string printed = PrintedLines(run);
  for (const auto& line : run.lines)
    if (line.rfind("vorn: stage", 0) == 0 || line.find("connection") != std::string::npos) std::printf("%s\n", line.c_str());
  ASSERT_TRUE(RanTheWholeDay(run, printed));
  // A reconnect for each loss; the party, the purchase and what follows them asked for once.
  auto heard = [&run](const char* server, const char* request) {
    int n = 0;
    for (const auto& e : run.peerEntries) n += e.server == server && e.request == request;
    return n;
  };
  EXPECT_EQ(heard("game", "Reconnect"), 2) << run.peers;
  const std::pair<const char*, const char*> once[] = {{"game", "PartyCreate"},   {"game", "InstanceEnter"},
                                                      {"game", "AuctionPurchase"}, {"game", "AuctionRegist"},
                                                      {"game", "ShopBuy"},       {"game", "CashLockerRecv"},
                                                      {"game", "MailAttach"},    {"game", "GuildJoin"}};
  for (const auto& [server, request] : once)
    EXPECT_EQ(heard(server, request), 1) << server << " " << request << "\n" << run.peers;
  const int lost = static_cast<int>(std::count_if(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.find("the game connection was lost") != std::string::npos;
  }));
  EXPECT_EQ(lost, 2) << printed;
  // The dungeon as the servers left it: entered after the first loss, a box taken, back on the field.
  EXPECT_NE(StageLine(run, "dungeon").find("box taken by Harrow, 2 rewards, back on map 300"), std::string::npos)
      << StageLine(run, "dungeon");
  // The market as the servers left it: the bought stack listed again, the history read.
  EXPECT_NE(StageLine(run, "auction").find("bought a stack of 5, FESO 5000 -> 3500, listed 5 at 250"), std::string::npos)
      << StageLine(run, "auction");
  ExpectNoCredentialShown(run, printed);
}

// The game server goes down with the mail claim in hand: it never answers it. The waiting window ends as the
// reconnect window takes over, the client reconnects and does not send the claim again by itself; the letter
// still waits in its popup, the player presses its get again, and the claim is answered and shown once.
TEST(e2e_play, AClaimWhoseAnswerTheLostConnectionTookIsPressedAgainAndTakenOnce) {
  // The longest the waiting and the reconnect windows stood on screen, each stretch measured.
  struct Stretch {
    double since = -1, longest = 0;
    bool seen = false;
    void Look(bool shown, double now) {
      if (shown && since < 0) since = now;
      if (shown) seen = true;
      if (!shown && since >= 0) {
        longest = std::max(longest, now - since);
        since = -1;
      }
    }
  } waiting, reconnect;
  const PlayedDay day = PlayDay("day-lost-reply", [&](double now) {
    auto* wait = VORN::UIManager::GetWindow<VORN::UISystem_WaitForReceive>();
    auto* again = VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>();
    waiting.Look(wait && wait->IsShow(), now);
    reconnect.Look(again && again->IsShow(), now);
  });
  const vorn::e2e::RoadRun& run = day.run;
  const std::string printed = PrintedLines(run);
  ASSERT_TRUE(RanTheWholeDay(run, printed));
  // The claim went out twice, once per press: the first taken down with the connection, a reconnect between,
  // the second answered.
  std::vector<const vorn::test::PeerLogEntry*> order;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "MailAttach" || e.request == "Reconnect")) order.push_back(&e);
  ASSERT_EQ(order.size(), 3u) << run.peers;
  EXPECT_EQ(order[0]->request, "MailAttach");
  EXPECT_EQ(order[0]->outcome, "reset");
  EXPECT_EQ(order[1]->request, "Reconnect");
  EXPECT_EQ(order[2]->request, "MailAttach");
  EXPECT_NE(order[2]->outcome.find("SUCCESS"), std::string::npos) << order[2]->outcome;
  // The player is told the claim went with the connection, once.
  EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "vorn: message: ERRMSG_NOT_CONNECTED"), 1) << printed;
  // Lost once, back within the reconnect's first try, and the claim pressed only once the player had the field again.
  double lostAt = -1, backAt = -1;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lines[i].find("the game connection was lost") != std::string::npos) {
      EXPECT_LT(lostAt, 0) << "lost twice:\n" << printed;
      lostAt = run.lineTimes[i];
    }
    if (run.lines[i].find("the game connection is back") != std::string::npos) backAt = run.lineTimes[i];
  }
  ASSERT_GE(lostAt, 0) << printed;
  ASSERT_GT(backAt, lostAt) << printed;
  EXPECT_LT(backAt - lostAt, 10) << printed;
  EXPECT_GE(order[2]->time, backAt);
  // What the player saw: the waiting window gone within its time-out, the reconnect window shown and gone.
  EXPECT_TRUE(waiting.seen) << "the claim armed no waiting window";
  EXPECT_LT(waiting.since, 0) << "the waiting window still stands at the end";
  EXPECT_LE(waiting.longest, 11.0);
  EXPECT_TRUE(reconnect.seen);
  EXPECT_LT(reconnect.since, 0) << "the reconnect window still stands at the end";
  // The letter's one item claimed once, from the second press.
  EXPECT_NE(StageLine(run, "mail").find("its 1 item claimed (pressed again after 1 lost answer)"), std::string::npos)
      << StageLine(run, "mail");
  ExpectNoCredentialShown(run, printed);
}

}  // namespace
