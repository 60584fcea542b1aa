// The arena map's world on the test clock (60 frames a second): the duel's
// and the team match's decks and seeds replayed to the simulator tool's
// lines (the team match twice, for its link skills), the best of three,
// skip and fast-forward, the play speed, a match under a season the tables
// do not know, and the replay side's rules fed with scripted events (the
// simulator held): hit delays by the play speed, each delayed result with its
// own record, dead targets dropped, and the summoner chain's side.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "engine/Animation.h"
#include "engine/PlayableDirector.h"
#include "engine/Time.h"
#include "engine/Timeline.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "shell/CameraManager.h"
#include "flatbuffers/flatbuffers.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/c2ars/Arena_records.h"
#include "shell/ConfigManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/gen/cArenaFormationTable.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "pawns/kinds/PlayerPawn.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/ArenaBattleWorld.h"

namespace worldtest {
namespace {

using AiArenaLib::eAiEventState;
using Side = AiArenaLib::eTeamSideType;

// Stands in for the battle screen and records the calls the world makes to it. Tests use it as
// their end-of-match signal: they tick until `results` gets an entry. The fixture registers it by
// raw pointer, so it must be unregistered before it is destroyed.
struct ArenaHudLog final : VORN::IArenaBattleHud {
  int battleHuds = 0, timerStarts = 0, timerStops = 0;
  std::vector<bool> roundResults;
  struct Result {
    Side winner;
    float playTime;
    std::vector<Side> winners;
    bool isSkip;
  };
  // One entry per opened result view. Nothing here empties the list between matches, so a test
  // that plays twice either waits for size 2 or clears it first.
  std::vector<Result> results;
  void SetBattleHud(std::span<const std::shared_ptr<VORN::cOtherPawnData>>,
                    std::span<const std::shared_ptr<VORN::cOtherPawnData>>, int32_t) override {
    ++battleHuds;
  }
  void StartTimer() override { ++timerStarts; }
  void StopTimer() override { ++timerStops; }
  void ShowResult(bool homeWin) override { roundResults.push_back(homeWin); }
  void OpenResult(Side winner, float playTime, const std::vector<Side>& winners, bool isSkip) override {
    results.push_back({winner, playTime, winners, isSkip});
  }
};

// The pool, and the hit events of the casters' current clips.
struct ArenaPawnOps final : FakePawnOps {
  // One clip serves every pawn, whoever is asked about. Left empty, it gives nullptr, the case of
  // a caster with no current clip.
  std::vector<engine::AnimationEvent> clip;
  const std::vector<engine::AnimationEvent>* CurrAnimationEvents(const VORN::BasePawn&) override {
    return clip.empty() ? nullptr : &clip;
  }
  // Answers inside the call, unlike rents that wait for AnswerRents(), so a summoned creature's
  // pawn exists as soon as its Appear event has been handled.
  void RentMatePawn(int64_t tableIndex, int64_t, engine::Transform*, std::function<void(VORN::BasePawn*)> done) override {
    done(MakePawn(nextRentId++, VORN::ePawnType::MATE, {}, tableIndex));
  }
  // What the intro asks of the pawns: when, of whom, at which play speed.
  struct IntroCall {
    // Absolute engine time; the intro test subtracts the timeline's start from it.
    float at;
    int32_t pawnId;
    const char* what;
    // Stays -1 while `arena` is unset, so a call logged too early cannot pass for normal speed.
    float playSpeed;
  };
  std::vector<IntroCall> introCalls;
  // Not owned. Only the intro test sets it, and it clears it again before the world is torn down.
  VORN::WORLD_ArenaBattle_01* arena = nullptr;
  void PlayAnimation(VORN::BasePawn& pawn, VORN::eCharacterAnimation animation) override {
    // Other animations are ignored, so the intro test can compare the whole list of calls in
    // order.
    if (animation == VORN::eCharacterAnimation::IDLE)
      introCalls.push_back({engine::Time::time(), pawn.GetPawnID(), "idle", arena ? arena->PlaySpeed() : -1.0f});
  }
  void PlayStand(VORN::BasePawn& pawn) override {
    introCalls.push_back({engine::Time::time(), pawn.GetPawnID(), "stand", arena ? arena->PlaySpeed() : -1.0f});
  }
  // Heroes as the pool makes them: a player pawn with its control mark.
  bool realHeroes = false;
  // Kept in the order of the rents, which the leader's mark test relies on: index 0 is the home
  // hero, index 1 the away hero.
  std::vector<engine::Ref<VORN::PlayerPawn>> heroes;
  void RentPlayerPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                      std::function<void(VORN::BasePawn*)> done) override {
    // Without the flag the base fake serves the rent, and `done` is moved on to it. With it, the
    // hero is built and handed over within this call.
    if (!realHeroes) {
      FakePawnOps::RentPlayerPawn(tableIndex, costumeIndex, parent, std::move(done));
      return;
    }
    heroes.emplace_back(ArenaHero());
    done(heroes.back().Get());
  }
  // Builds Hero / ETC / PAWN_ControlMark with the mark inactive and its renderer without a
  // material, so a mark nobody dressed reads as hidden with no material. PlayerPawn is added last,
  // when the child objects it looks for are already in place.
  static VORN::PlayerPawn* ArenaHero() {
    engine::GameObject* go = engine::GameObject::Create("Hero");
    engine::GameObject* etc = engine::GameObject::Create("ETC");
    etc->transform()->SetParent(go->transform(), false);
    engine::GameObject* mark = engine::GameObject::Create("PAWN_ControlMark");
    mark->transform()->SetParent(etc->transform(), false);
    mark->AddComponent<engine::MeshRenderer>();
    mark->SetActive(false);
    return go->AddComponent<VORN::PlayerPawn>();
  }
};

// A file that cannot be opened gives an empty vector and no error here; the failure shows up in
// whoever parses the bytes.
std::vector<uint8_t> ArenaFixtureBytes(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/arena/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Awaits the routine and then raises the flag. The routine is taken by value so that this
// coroutine's frame owns it, and the flag is shared so that it outlives whichever of test and
// coroutine ends first.
engine::Routine MarkArenaDone(engine::Routine routine, std::shared_ptr<bool> done) {
  co_await std::move(routine);
  *done = true;
}

// First hero of the first deck on each side. Home decks step by 10000000: the second starts at
// 20000001, and a tenth would start at 100000001, which is kAway1. That is why nine home decks are
// the limit.
constexpr int32_t kHome1 = 10000001;
constexpr int32_t kAway1 = 100000001;

// Sets up one arena match from fixture files. The order of use is Match() to fill the model,
// Start() to open the world and launch its set-up, then Frames(), FramesUntil() or UntilLive() to
// move time on. Nothing advances without those ticks.
class ArenaWorld : public WorldTest {
 protected:
  ArenaHudLog hud;
  std::shared_ptr<ArenaPawnOps> arenaPawns = std::make_shared<ArenaPawnOps>();
  // Null until Start() or the test itself sets it; the world manager's current world, not owned
  // here.
  VORN::WORLD_ArenaBattle_01* world = nullptr;

  void SetUp() override {
    // The base comes first, because the lines below already use what it prepares, such as `dm`.
    WorldTest::SetUp();
    VORN::ZonePawnOps::Set(arenaPawns);
    const std::string err = AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/arena/tables");
    ASSERT_TRUE(err.empty()) << err;
    // A constant time, so nothing the simulator derives from its clock can differ from run to run.
    AiArenaLib::ArenaClock::Set([] { return int64_t{1700000000}; });
    AiArenaLib::PlayTick::ResetForTests();
    VORN::ArenaBattleHud::Set(&hud);
    // Services are read, changed in one member and written back, which leaves the other services
    // as the base set them.
    VORN::StateServices state = dm->Services();
    state.world = &VORN::StateWorld();  // the cast results find the arena's actors
    dm->SetServices(state);
    // The smallest scene the world can run on. The intro test needs three of its nodes as
    // references: CAM_ArenaIntro, CAM_ArenaDefault and CUT_ArenaIntro. The last starts inactive,
    // since the intro is expected to switch it on and off again.
    const std::string scene = R"({"version": 1, "objects": [{"name": "WORLD_ArenaBattle_01",
      "components": [{"type": "WORLD_ArenaBattle_01"}], "children": [
        {"name": "WORLD_CAMERA", "children": [
          {"name": "CAM_WorldMain", "components": [{"type": "Camera"}, {"type": "CMPawnCamera"}]},
          {"name": "CAM_ArenaIntro", "position": [0, 6, -14], "components": [{"type": "VirtualCamera"}]},
          {"name": "CAM_ArenaDefault", "position": [0, 18, -24], "components": [{"type": "VirtualCamera"}]}]},
        {"name": "CUT_ArenaIntro", "active": false,
         "components": [{"type": "PlayableDirector", "fields": {"playableAsset": "Cutscene/CUT_ArenaIntro"}}]},
        {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]}]}]})";
    // The two lengths lie on either side of the intro's waits of 1.5 s and 2.5 s: 3 s outlasts
    // both, 0.5 s ends before either.
    engine::AssetCatalogue::RegisterText("Cutscene/CUT_ArenaIntro",
                                         R"({"kind": "TimelineAsset", "name": "CUT_ArenaIntro", "duration": 3})");
    engine::AssetCatalogue::RegisterText("Cutscene/CUT_ArenaIntro_Short",
                                         R"({"kind": "TimelineAsset", "name": "CUT_ArenaIntro_Short", "duration": 0.5})");
    engine::AssetCatalogue::RegisterText("world/WORLD_ArenaBattle_01", scene);
    engine::SceneContent::Register("WORLD_ArenaBattle_01", "world/WORLD_ArenaBattle_01");
    // Comes after the registrations above; tests that register further assets call it again for
    // them.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The speed is a stored setting that some tests change, so each test starts from 1 again. The
    // delays and times expected below count on it.
    VORN::ConfigManager::SetFloat(VORN::ConfigManager::Category::PLAY, VORN::ConfigManager::Key::ARENA_PLAY_SPEED,
                                  1.0f);
  }
  void TearDown() override {
    // `hud` is a member of this fixture, so the global pointer to it has to go before the fixture
    // does.
    VORN::ArenaBattleHud::Set(nullptr);
    AiArenaLib::ArenaClock::Reset();
    WorldTest::TearDown();
  }

  static std::shared_ptr<VORN::NetPacket::sNetWebArenaDeckInfoT> Deck(const char* side,
                                                                     const std::string& battle = "duel") {
    // The name is built from battle and side: Deck("home") reads decks/duel_home.deck.bin.
    return AiArenaLib::ReadWebArenaDeckInfo(ArenaFixtureBytes("decks/" + battle + "_" + side + ".deck.bin"));
  }
  // The model as a battle report leaves it: decks by side, the seed, the season.
  void Match(const std::vector<const char*>& home, const std::vector<const char*>& away, int64_t season = 1,
             const std::string& battle = "duel", int32_t seed = 42) {
    // The position in each list is the deck's number, and round n pits the n-th decks against each
    // other. The shorter side sets the number of rounds: nine home decks against one away deck
    // give one round.
    VORN::cArenaData& arena = dm->ArenaData();
    VORN::cArenaData::DeckList mine;
    for (const char* d : home) mine.push_back(Deck(d, battle));
    arena.SetMyFamilyDeckInfo(mine);
    VORN::NetPacket::C2ARS::sNetRecv_ArenaMatchingT vs;
    for (const char* d : away) vs.VsUserDeckInfo.push_back(Deck(d, battle));
    arena.SetVSFamilyDeckInfo(vs);
    // Decks, season and seed together decide the event lines. A test that compares with a golden
    // file must pass the values that file was made with; the defaults fit the duel.
    arena.SetArenaRandomSeed(seed);
    arena.SeasonUid = season;
    dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  }
  std::shared_ptr<bool> Start() {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Callers therefore check `world` themselves before using it.
    EXPECT_TRUE(Run(VORN::WorldManager::OpenWorldAsync("WORLD_ArenaBattle_01", "MAP_Fixture_02")));
    world = dynamic_cast<VORN::WORLD_ArenaBattle_01*>(VORN::WorldManager::curZoneWorld());
    EXPECT_NE(world, nullptr);
    auto done = std::make_shared<bool>(false);
    // Only starts the set-up. It proceeds in later frames, and the returned flag turns true when
    // it ends, which is also the case when the battle cannot start.
    if (world) world->StartRoutine(MarkArenaDone(world->SetupInstanceWorld(VORN::eInstanceIntroType::NONE), done));
    return done;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Rents are answered before each tick; a set-up waiting for its pawns would otherwise stand
      // still.
      arenaPawns->AnswerRents();
      Tick();
    }
  }
  // Ticks until `done` (bounded); true when it came.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 60 * 400) {
    // The condition is looked at before each tick, so one that already holds costs no frame. The
    // default bound is 24000 frames, 400 s on the test clock.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      arenaPawns->AnswerRents();
      Tick();
    }
    // Looks once more, since the last tick may have been the one that brought it.
    return done();
  }
  bool UntilLive() {
    // Ten seconds are enough for the intro, which takes about 4.55 s with the long timeline. The
    // null check makes a failed Start() end in false rather than a crash.
    return FramesUntil([this] { return world && world->IsAiRunning(); }, 600);
  }
  std::vector<std::string> GoldenDuel() { return Golden("duel"); }
  // Reads the tool's lines without the blank ones. The last line is the summary, which callers
  // take off before comparing. A missing file gives an empty list, hence their check for that.
  static std::vector<std::string> Golden(const std::string& battle) {
    std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/arena/golden/" + battle + ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

// The tool numbers a first deck's heroes 1 to 3 at home and 4 to 6 away; the
// world numbers them by deck and side. A summon is numbered after its
// summoner, id x 1000 + n wrapped to 32 bits, in both.
std::string ToolIds(const std::string& line) {
  // Built once, on first use, and keyed by the printed number, so that the text of a line can be
  // looked up directly.
  static const std::map<std::string, std::string> ids = [] {
    std::map<std::string, std::string> m;
    for (const auto& [first, toolFirst] : {std::pair{10000001u, 1u}, std::pair{100000001u, 4u}})
      for (uint32_t k = 0; k < 3; ++k) {
        // Unsigned, so that multiplying by 1000 wraps with defined behaviour. Hero 10000001 with n
        // = 2 gives 10000001002, which wraps to 1410066410 and maps to the tool's 1002.
        const uint32_t world = first + k, tool = toolFirst + k;
        m[std::to_string(world)] = std::to_string(tool);
        // Covers summon numbers 0 to 9 of each hero; a higher one would stay as it is and show up
        // as a differing line.
        for (uint32_t n = 0; n < 10; ++n)
          m[std::to_string(static_cast<int32_t>(world * 1000u + n))] = std::to_string(tool * 1000u + n);
      }
    return m;
  }();
  // Takes a run of digits and dots as one token, sign included. Thus an id is replaced only when
  // the whole number matches, not when its digits occur inside a longer one or a decimal.
  static const std::regex number("-?[0-9.]+");
  std::string out;
  auto at = line.cbegin();
  // Copies the text between numbers unchanged, swaps those numbers that are known ids and keeps
  // the rest. `at` marks where the uncopied text begins, so the tail after the last number is
  // added at the end.
  for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it) {
    out.append(at, (*it)[0].first);
    const auto found = ids.find(it->str());
    out += found == ids.end() ? it->str() : found->second;
    at = (*it)[0].second;
  }
  return out.append(at, line.cend());
}

TEST_F(ArenaWorld, TheDuelReplaysToTheToolsLinesAndAReplayGivesTheSameHashAndWinner) {
  Match({"home"}, {"away"});
  auto done = Start();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(UntilLive());
  EXPECT_TRUE(*done) << "the set-up ends once the intro started";
  EXPECT_EQ(hud.battleHuds, 1);
  EXPECT_EQ(hud.timerStarts, 1);
  // Taken the moment the round goes live, so the three frames that follow are measured against
  // whatever the start itself has logged.
  const uint64_t steps0 = world->EventLog()->Count();
  Frames(3);  // three frames of 1/60 s: no step yet (0.05 s of battle)
  EXPECT_EQ(world->EventLog()->Count(), steps0) << "a step waits for 0.1 s of scaled time";
  ASSERT_TRUE(FramesUntil([this] { return !hud.results.empty(); }));
  // The log covers the current match only, as the equal hash after the replay shows, so it has to
  // be read before PlayArena() starts the next one.
  std::vector<std::string> lines;
  for (const std::string& line : world->EventLog()->Lines()) lines.push_back(ToolIds(line));
  std::vector<std::string> golden = GoldenDuel();
  ASSERT_FALSE(golden.empty());
  const std::string summary = golden.back();  // the tool's result line
  // The summary is no event; left in, it would make the golden list one line longer than the log.
  golden.pop_back();
  EXPECT_NE(summary.find("winner=home"), std::string::npos);
  EXPECT_NE(summary.find("events=" + std::to_string(lines.size())), std::string::npos) << summary;
  EXPECT_EQ(lines.size(), golden.size());
  // Stops at the first difference, because one early divergence usually makes the lines after it
  // differ too. The sizes are compared separately, since this loop ends with the shorter list.
  for (size_t i = 0; i < std::min(lines.size(), golden.size()); ++i)
    if (lines[i] != golden[i]) {
      ADD_FAILURE() << "line " << i << ":\n  " << lines[i] << "\n  " << golden[i];
      break;
    }
  ASSERT_EQ(hud.results.size(), 1u);
  // A copy, not a reference: the second match appends to `results`, which may move its elements.
  const auto first = hud.results[0];
  EXPECT_EQ(first.winners, std::vector<Side>{Side::Home}) << "one deck a side: one round";
  EXPECT_FLOAT_EQ(first.playTime, 6.6f);
  EXPECT_FALSE(first.isSkip);
  EXPECT_EQ(hud.roundResults.size(), 1u);
  const uint64_t hash = world->EventLog()->Hash();

  // A second match in the process: the same lines as the tool's again.
  world->PlayArena();
  // The list still holds the first result, so the second match is over at size 2.
  ASSERT_TRUE(FramesUntil([this] { return hud.results.size() == 2; }));
  EXPECT_EQ(world->EventLog()->Hash(), hash);
  lines.clear();
  for (const std::string& line : world->EventLog()->Lines()) lines.push_back(ToolIds(line));
  EXPECT_EQ(lines, golden);
  EXPECT_EQ(hud.results[1].winners, first.winners);
  EXPECT_EQ(hud.results[1].playTime, first.playTime);
}

// Link skills number their buff groups from a counter the whole process
// shares; each match starts it afresh, so two team matches in a row (and
// after whatever this process played before) both give the tool's lines.
TEST_F(ArenaWorld, TwoLinkSkillMatchesInOneProcessEachGiveTheToolsLines) {
  std::vector<std::string> golden = Golden("team3");
  ASSERT_FALSE(golden.empty());
  const std::string summary = golden.back();
  golden.pop_back();
  // Guards the test's purpose: without a link skill in the battle, the shared counter would not be
  // exercised and two equal runs would prove nothing.
  ASSERT_NE(std::find_if(golden.begin(), golden.end(),
                         [](const std::string& l) { return l.find("link=1") != std::string::npos; }),
            golden.end())
      << "the battle plays link skills";
  Match({"home"}, {"away"}, 1, "team3", 1700705290);
  Start();
  ASSERT_NE(world, nullptr);
  for (size_t match = 1; match <= 2; ++match) {
    SCOPED_TRACE(match);
    // Start() already launched the first match; only the second needs a replay.
    if (match == 2) world->PlayArena();
    ASSERT_TRUE(FramesUntil([&] { return hud.results.size() == match; }));
    std::vector<std::string> lines;
    for (const std::string& line : world->EventLog()->Lines()) lines.push_back(ToolIds(line));
    // The count is checked against the summary because the loop below compares only as far as the
    // shorter list reaches.
    EXPECT_NE(summary.find("events=" + std::to_string(lines.size())), std::string::npos) << summary;
    for (size_t i = 0; i < std::min(lines.size(), golden.size()); ++i)
      if (lines[i] != golden[i]) {
        ADD_FAILURE() << "line " << i << ":\n  " << lines[i] << "\n  " << golden[i];
        break;
      }
  }
}

TEST_F(ArenaWorld, SplitRoundsPlayAThirdAndSkipInRoundOneOpensTheResultAtOnce) {
  // The duel's decks with the sides swapped in the middle round.
  Match({"home", "away", "home"}, {"away", "home", "away"});
  Start();
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->RoundCount(), 3u);
  // Three rounds with their intros need more than the default bound, so this allows 72000 frames,
  // or 1200 s.
  ASSERT_TRUE(FramesUntil([this] { return !hud.results.empty(); }, 60 * 1200));
  const auto& split = hud.results[0];
  ASSERT_EQ(split.winners.size(), 3u) << "the first two differ: a third round";
  EXPECT_NE(split.winners[0], split.winners[1]);
  // The third round repeats the first one's pairing of decks, so it is expected to go to the same
  // side and decide the match.
  EXPECT_EQ(split.winners[2], split.winners[0]);
  EXPECT_EQ(split.winner, split.winners[2]);

  // Cleared so that the checks after the skip count the second match alone.
  hud.results.clear();
  hud.roundResults.clear();
  world->PlayArena();
  ASSERT_TRUE(UntilLive());
  Frames(30);
  world->ArenaSkip();
  // Checked without a tick in between: the skip stops the round within the call.
  EXPECT_FALSE(world->IsAiRunning());
  Frames(2);
  ASSERT_EQ(hud.results.size(), 1u) << "the result opens at once";
  EXPECT_TRUE(hud.results[0].isSkip);
  // Three decks a side were set, yet the skip leaves only the winner of the round it cut short.
  EXPECT_EQ(hud.results[0].winners.size(), 1u);
  EXPECT_TRUE(hud.roundResults.empty()) << "no round result on skip";
  // Ten more seconds, to catch a second round that might start after the result has opened.
  Frames(600);
  EXPECT_EQ(hud.results.size(), 1u) << "no later round";
}

TEST_F(ArenaWorld, RoundsWonTwiceEndTheMatchAfterTwoAndFastForwardAfterTheEndDoesNothing) {
  Match({"home", "home", "home"}, {"away", "away", "away"});
  Start();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(UntilLive());
  // The rest of the round runs inside this call, which is why the game is over on the next line
  // with no frame ticked.
  world->ArenaNextRound();  // the round computed at once, then ended as usual
  EXPECT_TRUE(world->IsGameOver());
  const size_t events = world->EventLog()->Count();
  world->ArenaNextRound();
  EXPECT_EQ(world->EventLog()->Count(), events) << "after the end nothing runs";
  ASSERT_TRUE(FramesUntil([this] { return !hud.results.empty(); }, 60 * 1200));
  // A third pair of decks was there; two wins for the same side leave it unplayed.
  EXPECT_EQ(hud.results[0].winners.size(), 2u);
  EXPECT_EQ(hud.results[0].winners[0], hud.results[0].winners[1]);
  EXPECT_EQ(hud.roundResults.size(), 2u);
}

TEST_F(ArenaWorld, TheHomeDecksLeaderWearsTheLeadersMarkAndTheOthersOnlyTheirMarks) {
  // Each material carries its key as its name, which is how markOf tells the leader's from the
  // follower's. Registered before the locators are updated and before a hero asks for them.
  for (const char* key : {"PAWN_ControlMark_PC_Leader", "PAWN_ControlMark_PC_Follower"})
    engine::AssetCatalogue::RegisterAsset(key, [key] { return std::make_unique<engine::Material>(nullptr, key); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Match({"home"}, {"away"});
  // Opened by hand instead of through Start(), because the set-up must not begin until the
  // materials have been loaded a few lines down.
  ASSERT_TRUE(Run(VORN::WorldManager::OpenWorldAsync("WORLD_ArenaBattle_01", "MAP_Fixture_02")));
  world = dynamic_cast<VORN::WORLD_ArenaBattle_01*>(VORN::WorldManager::curZoneWorld());
  ASSERT_NE(world, nullptr);
  // One pawn's first frame loads the marks' materials for all.
  arenaPawns->ArenaHero();
  Tick(3);
  ASSERT_EQ(VORN::CharacterPawn::matControlMarks().size(), 2u);
  arenaPawns->realHeroes = true;
  world->StartRoutine(world->SetupInstanceWorld(VORN::eInstanceIntroType::NONE));
  ASSERT_TRUE(UntilLive());
  ASSERT_EQ(arenaPawns->heroes.size(), 2u);
  // Puts visibility and material name in one string, so a failure shows both. A missing mark,
  // renderer or material is tolerated and reads as "none".
  auto markOf = [](VORN::PlayerPawn* hero) -> std::string {
    engine::GameObject* mark = hero->ControlMark();
    engine::Renderer* renderer = mark ? mark->GetComponent<engine::Renderer>() : nullptr;
    engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    return std::string(mark && mark->activeSelf() ? "shown " : "hidden ") + (material ? material->name() : "none");
  };
  ASSERT_TRUE(VORN::CharacterPawn::matControlMarks()[0].IsAlive()) << "the marks' materials stay loaded";
  // Set-up rents home first: the home deck's slot 0, then the away hero.
  EXPECT_EQ(markOf(arenaPawns->heroes[0].Get()), "shown PAWN_ControlMark_PC_Leader");
  // Exactly the state ArenaHero() built it in, so the set-up left the away hero's mark alone.
  EXPECT_EQ(markOf(arenaPawns->heroes[1].Get()), "hidden none");
}

// The blend of the world camera into (or out of) its fixed camera.
engine::BlendDefinition FixBlend(VORN::CMPawnCamera& main, bool into) {
  // Looks for the first custom blend whose far end is the fixed camera, by its `to` for blending
  // in and its `from` for blending out.
  for (const engine::CustomBlend& b : main.CameraBrain()->customBlends())
    if ((into ? b.to : b.from) == VORN::CMPawnCamera::FIX_CAMERA) return b.blend;
  return {};
}

// A round's intro on the test clock: the intro camera over the others while
// the scene's timeline plays, the home side idling 1.5 s in and the away
// side 2.5 s in at normal speed, everyone standing when it stops, the world
// camera holding the intro's shot 0.05 s, and 1.5 s later the arena's
// default camera and the round. A timeline that ends sooner than the away
// side's wait cancels that wait with the intro's other calls.
TEST_F(ArenaWorld, TheIntroPlaysTheScenesTimelineAndCamerasThenStartsTheRound) {
  // With the short timeline the round starts about 0.5 + 1.55 = 2.05 s in. The home side's idle at
  // 1.5 s still falls before that and is expected after the stands; the away side's at 2.5 s would
  // come later and must not appear.
  const struct {
    const char* timeline;
    float seconds;
    std::vector<std::string> calls;
  } cases[] = {{"Cutscene/CUT_ArenaIntro", 3.0f, {"home idle", "away idle", "home stand", "away stand"}},
               {"Cutscene/CUT_ArenaIntro_Short", 0.5f, {"home stand", "away stand", "home idle"}}};
  arenaPawns->realHeroes = true;
  VORN::CameraRigController::RegisterAsset();  // the world camera's rig, as the boot registers it
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Match({"home"}, {"away"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeline);
    // Emptied before the match starts, so the list compared at the end belongs to this timeline
    // alone.
    arenaPawns->introCalls.clear();
    if (!world) {
      Start();
    } else {
      world->PlayArena();  // the result view's replay
    }
    ASSERT_NE(world, nullptr);
    arenaPawns->arena = world;
    engine::PlayableDirector* intro = world->ArenaIntroCutScene();
    engine::VirtualCamera* introCam = world->ArenaIntroCutSceneCam();
    ASSERT_TRUE(intro && introCam && world->ArenaDefaultVCam()) << "the scene's three references";
    // Swapped in before any frame of this pass is ticked, so the play awaited on the next line has
    // this case's length.
    intro->SetPlayableAsset(dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset(c.timeline)));
    ASSERT_TRUE(FramesUntil([&] { return intro->state() == engine::PlayState::Playing; }, 600));
    // Read at the first frame that finds the timeline playing. Every time below is relative to it,
    // with 0.05 s, or three frames, of tolerance.
    const float t0 = engine::Time::time();
    VORN::CMPawnCamera* main = VORN::CameraManager::camWorldMain();
    ASSERT_TRUE(main && main->GetFixCamera()) << "the world camera follows the home side";
    EXPECT_TRUE(intro->gameObject()->activeSelf());
    // The priorities work together: 5 puts the intro camera on top, dropping it to 0 gives way,
    // and 2 on the fixed camera then keeps the same shot on screen.
    EXPECT_EQ(introCam->priority(), 5);
    EXPECT_EQ(FixBlend(*main, true).style, engine::BlendStyle::Cut);
    EXPECT_EQ(FixBlend(*main, false).style, engine::BlendStyle::EaseInOut);
    // These 1.5 s are the wait between the held shot and the start of the round, so the blend to
    // the default view has finished by then.
    EXPECT_FLOAT_EQ(FixBlend(*main, false).time, 1.5f);
    EXPECT_FALSE(world->IsAiRunning());

    ASSERT_TRUE(FramesUntil([&] { return intro->state() != engine::PlayState::Playing; }, 600));
    EXPECT_NEAR(engine::Time::time() - t0, c.seconds, 0.05f);
    EXPECT_EQ(introCam->priority(), 0);
    engine::VirtualCamera* fix = main->GetFixCamera();
    EXPECT_EQ(fix->transform()->position(), introCam->transform()->position()) << "the intro's shot held";
    EXPECT_EQ(fix->priority(), 2) << "and shown";
    // Six frames are 0.1 s, past the 0.05 s hold but well short of the round's start.
    Frames(6);
    EXPECT_NE(fix->priority(), 2) << "given up after 0.05 s";
    EXPECT_FALSE(world->IsAiRunning());

    ASSERT_TRUE(UntilLive());
    // Timeline, 0.05 s of hold and 1.5 s of blend: about 4.55 s for the long one and 2.05 s for
    // the short one.
    EXPECT_NEAR(engine::Time::time() - t0, c.seconds + 1.55f, 0.05f);
    EXPECT_EQ(fix->transform()->position(), world->ArenaDefaultVCam()->transform()->position());
    EXPECT_EQ(FixBlend(*main, true).style, engine::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(FixBlend(*main, true).time, 0.5f);
    EXPECT_FLOAT_EQ(FixBlend(*main, false).time, 0.5f);
    EXPECT_FALSE(intro->gameObject()->activeSelf());
    // Two more seconds carry the short case to about 4.05 s, past the 2.5 s at which an away idle
    // that was not cancelled would have come.
    Frames(120);

    // Who was told what, and when (relative to the timeline's start).
    std::vector<std::string> calls;
    for (const auto& call : arenaPawns->introCalls) {
      const bool home = call.pawnId == kHome1;
      ASSERT_TRUE(home || call.pawnId == kAway1) << call.pawnId;
      calls.push_back(std::string(home ? "home " : "away ") + call.what);
      // Idles are timed from the timeline's start, stands from its end, so each kind has its own
      // expected moment.
      if (std::string(call.what) == "idle") {
        EXPECT_NEAR(call.at - t0, home ? 1.5f : 2.5f, 0.05f) << calls.back();
        EXPECT_EQ(call.playSpeed, 1.0f) << "the idle starts at normal speed";
      } else {
        EXPECT_NEAR(call.at - t0, c.seconds, 0.05f) << calls.back();
      }
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(world->PlaySpeed(), 1.0f) << "the stored speed once the round runs";
    // Ends this match, so the next pass replays from a finished one.
    world->ArenaSkip();
    Frames(2);
  }
  // Pawn calls during tear-down then log -1 instead of asking a world that is going away.
  arenaPawns->arena = nullptr;
}

// The rows give the rule: a stored speed up to 1 steps to 2, above 1 and up to 2 steps to 3, and
// anything higher returns to 1. Values in between, such as 1.5, count with the next whole step.
TEST_F(ArenaWorld, ThePlaySpeedStepsFromTheStoredValue) {
  Match({"home"}, {"away"});
  Start();
  ASSERT_NE(world, nullptr);
  const struct {
    float stored, next;
  } rows[] = {{1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 1.0f}, {0.0f, 2.0f}, {0.5f, 2.0f}, {1.5f, 3.0f}, {2.5f, 1.0f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.stored);
    // Stored before PlayArena(), because a match takes its speed from the setting.
    VORN::ConfigManager::SetFloat(VORN::ConfigManager::Category::PLAY, VORN::ConfigManager::Key::ARENA_PLAY_SPEED,
                                  r.stored);
    world->PlayArena();
    // The previous row's match is still live when the replay is asked for, and UntilLive() looks
    // before it ticks, so one frame passes first.
    Frames(1);
    ASSERT_TRUE(UntilLive());
    EXPECT_EQ(world->PlaySpeed(), r.stored);
    EXPECT_EQ(world->SetPlaySpeed(), r.next);
    // The step is written back to the settings as well as returned, so the next match starts with
    // it. The -1 default would reveal a missing entry.
    EXPECT_EQ(VORN::ConfigManager::GetFloat(VORN::ConfigManager::Category::PLAY,
                                            VORN::ConfigManager::Key::ARENA_PLAY_SPEED, -1.0f),
              r.next);
  }
}

TEST_F(ArenaWorld, AMissingFormationLeavesTheDeckOutAndTheTenthDeckIsLeftOut) {
  // A first deck whose formation the table lacks: the second plays round 1
  // with its own deck number's ids; a tenth deck would alias the away ids.
  auto unknown = std::make_shared<VORN::NetPacket::sNetWebArenaDeckInfoT>(*Deck("home"));
  // The deck carries its basic info as serialised bytes, so changing one field means reading them
  // out, editing and packing them again.
  auto basic = AiArenaLib::ReadDeckBasicInfo(unknown->DeckBasicInfo.Items());
  basic->FormationIndex = 777777;
  flatbuffers::FlatBufferBuilder fbb;
  fbb.Finish(VORN::NetPacket::sNetArenaDeckBasicInfoT::Pack(fbb, basic.get()));
  // Copied out of the builder, which owns the buffer and frees it at the end of the test.
  unknown->DeckBasicInfo = std::vector<uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  Match({"home"}, {"away"});
  // Replaces the home list that Match() has just set: the altered deck is number 0, and nine good
  // ones follow as 1 to 9.
  VORN::cArenaData::DeckList mine{unknown};
  for (int i = 1; i < 10; ++i) mine.push_back(Deck("home"));
  dm->ArenaData().SetMyFamilyDeckInfo(mine);
  Start();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(UntilLive());
  ASSERT_EQ(world->SkippedDecks().size(), 2u);
  // The surplus deck is noted before the one without a formation, so entry 0 is deck 9 and entry 1
  // is deck 0.
  EXPECT_NE(world->SkippedDecks()[0].find("home deck 9"), std::string::npos);
  EXPECT_NE(world->SkippedDecks()[1].find("home deck 0"), std::string::npos);
  EXPECT_EQ(world->RoundCount(), 1u) << "one away deck";
  // Ids follow a deck's own number, not the round it ends up playing: deck 1 plays the first round
  // and still starts at 20000001.
  EXPECT_TRUE(world->HomeTeamDatas().count(20000001)) << "the second deck's ids";
  EXPECT_FALSE(world->HomeTeamDatas().count(kHome1));
}

TEST_F(ArenaWorld, AFormationSlotsBuffCarriesTheMagnitudeTheSimulatorGivesTheSameSkill) {
  VORN::cArenaFormationTable::RecordPtr formation;
  ASSERT_TRUE(VORN::TableManager::arenaFormationTable()->TryGetRecord(100, 1, formation) && formation);
  const AiArenaLib::sNetDBBuffInfoT buff = VORN::WORLD_ArenaBattle_01::GetBuffInfo(0, *formation);
  Match({"home"}, {"away"});
  // Builds the simulator's inputs from the same home decks, without an away side, to compare its
  // record of the formation's skill with the world's.
  const AiArenaLib::ArenaBattleInputs inputs(dm->ArenaData().MyFamilyDeckInfo(), {}, 42, 1);
  ASSERT_FALSE(inputs.HomeFamilies.empty());
  const auto& simulated = *inputs.HomeFamilies[0].Characters[0].BuffList;
  ASSERT_FALSE(simulated.empty());
  EXPECT_EQ(buff.skillIdx, 3801);
  EXPECT_EQ(buff.skillLevel, 1);
  EXPECT_EQ(buff.remainTime, 2147483647);
  // Compared with the simulator's values rather than literals, so the check is that both sides
  // agree.
  EXPECT_EQ(buff.abilityValueIdx, simulated[0].abilityValueIdx);
  EXPECT_EQ(buff.abilityValue, simulated[0].abilityValue);
  const AiArenaLib::sNetDBBuffInfoT empty = VORN::WORLD_ArenaBattle_01::GetBuffInfo(1, *formation);
  EXPECT_EQ(empty.skillIdx, 0) << "slot 1 names no skill: an empty record";
  EXPECT_EQ(empty.remainTime, 0);
}

// A season the tables do not know gives the round no simulator: the player is
// told, the battle screen closes before the round goes live and no result
// comes, however long the world runs; the rented heroes go back to the pool.
TEST_F(ArenaWorld, ASeasonTheTablesDoNotKnowEndsTheBattleBeforeItStartsWithAMessageAndNoResult) {
  Match({"home"}, {"away"}, 999);
  auto done = Start();
  ASSERT_NE(world, nullptr);
  // Waits for the set-up's flag, since this battle does not go live and UntilLive() would only run
  // into its bound.
  ASSERT_TRUE(FramesUntil([&] { return *done; }, 600)) << "the set-up ends";
  Frames(60 * 30);
  const bool told = std::any_of(popups->panels.begin(), popups->panels.end(),
                                [](const auto& p) { return p.text == "ERRMSG_NOT_FOUND_TABLE"; });
  EXPECT_TRUE(told) << "the player hears why";
  EXPECT_FALSE(windows->IsShow(VORN::WORLD_ArenaBattle_01::kHudWindow)) << "the battle screen closed";
  EXPECT_FALSE(world->IsAiRunning());
  EXPECT_EQ(hud.battleHuds, 0);
  EXPECT_EQ(hud.timerStarts, 0);
  EXPECT_TRUE(hud.roundResults.empty());
  EXPECT_TRUE(hud.results.empty()) << "no result for a battle that never started";
  EXPECT_TRUE(world->WinnerTeamTypes().empty());
  EXPECT_TRUE(world->HomeTeamDatas().empty());
  EXPECT_TRUE(world->AwayTeamDatas().empty());
}

// ---- The replay side with scripted events (the simulator held).

class ArenaReplay : public ArenaWorld {
 protected:
  void SetUp() override {
    ArenaWorld::SetUp();
    Match({"home"}, {"away"});
    Start();
    ASSERT_NE(world, nullptr);
    // Held before the frames that take the round live, so the simulator adds no events of its own
    // to the scripted ones.
    world->HoldStepsForTests(true);
    ASSERT_TRUE(UntilLive());
    ASSERT_TRUE(world->HomeTeamDatas().count(kHome1));
    ASSERT_TRUE(world->AwayTeamDatas().count(kAway1));
    // With every speed at 1 a hit's delay depends only on the clip's times and the play speed.
    world->HomeTeamDatas().at(kHome1)->SetTotalSpeedsForTests(1.0f, 1.0f, 1.0f);
    // A hit waits for its distance from the first one in the clip, divided by the play speed. The
    // second lands (0.7 - 0.3) / 1 = 0.4 s after its cast at normal speed.
    arenaPawns->clip = {{0.3f, "TargetHit"}, {0.7f, "TargetHit"}};
    Record({VORN::eEventType::BATTLE_VICTIM});
  }
  // A two-hit normal attack of the home hero on the away hero.
  static AiArenaLib::AESkillCast Cast(int32_t combo, int32_t hp, std::vector<int32_t> targets = {kAway1}) {
    AiArenaLib::AESkillCast e;
    e.ActorId = kHome1;
    // Counted from 1 and used to pick the hit event in the clip: 1 is applied at once, 2 waits for
    // the second event.
    e.ComboCnt = combo;
    e.CastInfo.CastActorId = kHome1;
    for (int32_t id : targets) {
      AiArenaLib::sNetTargetInfoT t;
      t.ActorId = id;
      // The health the target is left with, not the damage done. Two results applied in the wrong
      // order therefore leave a different value, which the tests use to see which came last.
      t.Hp = hp;
      t.MaxHp = 5250;
      e.CastInfo.TargetActerList.Add(t);
    }
    return e;
  }
  int32_t AwayHp() { return world->AwayTeamDatas().at(kAway1)->Hp(); }
};

TEST_F(ArenaReplay, AtSpeedTwoTheSecondHitLandsAFifthOfASecondLaterAndBeyondTheClipAtOnce) {
  while (world->PlaySpeed() != 2.0f) world->SetPlaySpeed();
  auto first = Cast(1, 5000);
  world->OnAiEvent(eAiEventState::SkillCast, &first);
  EXPECT_EQ(AwayHp(), 5000) << "the first hit at once";
  auto second = Cast(2, 4000);
  world->OnAiEvent(eAiEventState::SkillCast, &second);
  EXPECT_EQ(AwayHp(), 5000);
  EXPECT_FLOAT_EQ(world->LastCastRemainTime(), 0.2f);
  Frames(11);  // 0.183 s
  EXPECT_EQ(AwayHp(), 5000);
  // Thirteen frames in all, 0.217 s, which is just past the 0.2 s delay.
  Frames(2);
  EXPECT_EQ(AwayHp(), 4000) << "(0.7 - 0.3) / 2 s later";
  auto beyond = Cast(5, 3000);
  world->OnAiEvent(eAiEventState::SkillCast, &beyond);
  EXPECT_EQ(AwayHp(), 3000) << "no fifth hit in the clip: at once";
  EXPECT_EQ(events.size(), 3u) << "each result reached the target's pawn";
}

TEST_F(ArenaReplay, TwoWaitingCastsEachApplyTheirOwnResultAndAFlaglessTargetIsDamaged) {
  // Out of time order on purpose: the second hit waits 0.9 - 0.1 = 0.8 s and the third only 0.3 -
  // 0.1 = 0.2 s, so the later cast lands first.
  arenaPawns->clip = {{0.1f, "TargetHit"}, {0.9f, "TargetHit"}, {0.3f, "TargetHit"}};
  auto longer = Cast(2, 4100);   // 0.8 s
  world->OnAiEvent(eAiEventState::SkillCast, &longer);
  auto shorter = Cast(3, 4900);  // 0.2 s
  world->OnAiEvent(eAiEventState::SkillCast, &shorter);
  EXPECT_EQ(world->PendingHitCount(), 2u);
  // 0.25 s, past the short delay only. The 40 frames after it bring the total to about 0.92 s,
  // past the long one.
  Frames(15);
  EXPECT_EQ(AwayHp(), 4900) << "the shorter one first, with its own record";
  Frames(40);
  EXPECT_EQ(AwayHp(), 4100);
  // Stays at the longest delay, although the cast with 0.2 s came after it; the end of the game
  // waits by this value.
  EXPECT_FLOAT_EQ(world->LastCastRemainTime(), 0.8f);
}

TEST_F(ArenaReplay, ADeadTargetIsDroppedAndAResultWithNoneLeftIsNotApplied) {
  world->AwayTeamDatas().at(kAway1)->SetHp(100);
  auto pending = Cast(2, 50);
  world->OnAiEvent(eAiEventState::SkillCast, &pending);
  world->AwayTeamDatas().at(kAway1)->SetHp(0);  // died meanwhile
  // About 0.67 s, well past the 0.4 s delay, so the waiting hit has come due and been dropped
  // rather than still being queued.
  Frames(40);
  EXPECT_EQ(AwayHp(), 0) << "nothing applied to the dead";
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(world->PendingHitCount(), 0u);
}

TEST_F(ArenaReplay, TheGameOverWaitsForTheLongestQueuedDelayAndASecondOneIsIgnored) {
  auto pending = Cast(2, 4000);
  world->OnAiEvent(eAiEventState::SkillCast, &pending);
  ASSERT_FLOAT_EQ(world->LastCastRemainTime(), 0.4f);
  AiArenaLib::AEGameOver over;
  over.IsHomeWin = true;
  // Ticks of 100 ns, ten million to the second, hence the 12.345 s expected below.
  over.PlayTicks = 123450000;
  world->OnAiEvent(eAiEventState::GameOver, &over);
  world->OnAiEvent(eAiEventState::GameOver, &over);  // a second one is ignored
  // The battle stops at once; only the recording of the winner waits for the queued hits.
  EXPECT_FALSE(world->IsAiRunning());
  // 20 frames are 0.333 s, short of the 0.4 s delay; the ten that follow make it 0.5 s.
  Frames(20);
  EXPECT_TRUE(world->WinnerTeamTypes().empty()) << "0.4 s of queued hits still land first";
  Frames(10);
  EXPECT_EQ(AwayHp(), 4000);
  // A single entry also shows that the second game over was ignored.
  ASSERT_EQ(world->WinnerTeamTypes(), std::vector<Side>{Side::Home});
  EXPECT_FLOAT_EQ(world->PlayTime(), 12.345f);
}

TEST_F(ArenaReplay, ASkipDropsTheWaitingHits) {
  // The skip ends the match at once, and its end takes the pawns' data away.
  const auto away = world->AwayTeamDatas().at(kAway1);
  const int32_t before = away->Hp();
  auto pending = Cast(2, 10);
  world->OnAiEvent(eAiEventState::SkillCast, &pending);
  ASSERT_EQ(world->PendingHitCount(), 1u);
  world->ArenaSkip();
  // Emptied within the skip itself, before another frame could apply anything.
  EXPECT_EQ(world->PendingHitCount(), 0u);
  Frames(40);
  EXPECT_EQ(away->Hp(), before) << "a skipped match applies no waiting hit";
}

TEST_F(ArenaReplay, SummonedCreaturesTakeTheirSummonersSideAndACycleEndsAway) {
  auto appear = [this](int32_t id, int32_t summoner) {
    AiArenaLib::AEAppear e;
    e.ActorId = id;
    e.ActorType = AiArenaLib::eNetActorType::MONSTER;
    e.MonsterIdx = 9001;
    e.SummonerActorId = summoner;
    world->OnAiEvent(eAiEventState::Appear, &e);
  };
  appear(501, kHome1);
  // The side is found by following summoners until a hero is reached: 502 to 501 to kHome1, so
  // home.
  appear(502, 501);  // summoned by a summoned creature
  appear(601, kAway1);
  EXPECT_EQ(world->GetTeamSideType(kHome1), Side::Home);
  EXPECT_EQ(world->GetTeamSideType(502), Side::Home);
  EXPECT_EQ(world->GetTeamSideType(601), Side::Away);
  EXPECT_EQ(world->GetTeamSideType(424242), Side::Away) << "nobody";
  // Names a summoner that has not appeared yet; the next line closes the loop 701 to 702 to 701.
  // The lookup must stop there and falls back to away, as it does for an unknown id.
  appear(701, 702);
  appear(702, 701);
  EXPECT_EQ(world->GetTeamSideType(701), Side::Away) << "a summoner loop ends";
  VORN::BasePawn* mate = nullptr;
  ASSERT_TRUE(world->TryGetPawn(502, mate)) << "its pawn stands in the mate registry";
  AiArenaLib::AEDisappear gone;
  gone.ActorId = 502;
  world->OnAiEvent(eAiEventState::Disappear, &gone);
  EXPECT_EQ(world->MatePawnDatas().count(502), 0u);
  EXPECT_FALSE(world->TryGetPawn(502, mate));
  // Only 502 was told to disappear; the other creatures keep their pawns.
  EXPECT_EQ(arenaPawns->returned.size(), 1u) << "back to the pool";
}

TEST_F(ArenaReplay, ACharacterAppearDoesNothingAndASkillAreaOfLevelZeroIsAnnouncedAtLevelOne) {
  std::vector<int64_t> areaLevels;
  // Subscribed before either event is sent, so the single entry expected at the end also covers
  // the hero, which must announce nothing. A null event would be listed as -1.
  subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cSkillAppearEvent>(VORN::eEventType::SKILL_APPEAR)
                     .Subscribe([&areaLevels](const auto& e) { areaLevels.push_back(e ? e->_skillLv : -1); }));
  AiArenaLib::AEAppear hero;
  hero.ActorId = 801;
  hero.MonsterIdx = world->HomeTeamDatas().at(kHome1)->GetTableIndex();  // a character index
  world->OnAiEvent(eAiEventState::Appear, &hero);
  EXPECT_EQ(world->MatePawnDatas().count(801), 0u);
  AiArenaLib::AEAppear area;
  area.ActorId = 802;
  area.ActorType = AiArenaLib::eNetActorType::AREA;
  area.MonsterIdx = 3101;
  area.Lv = 0;
  world->OnAiEvent(eAiEventState::Appear, &area);
  EXPECT_EQ(areaLevels, std::vector<int64_t>{1});
  // An area is only announced; it gets no entry among the summoned creatures.
  EXPECT_EQ(world->MatePawnDatas().count(802), 0u);
}

}  // namespace
}  // namespace worldtest
