/*
 * Plays a whole client run inside the test's own process and gathers what came of it in a RoadRun.
 * PlayRoad resets the process-wide client state, starts the local servers, points the client at
 * them and boots it, then drives frames until the player ends, the script's own steps hold and the
 * servers' log has what the case awaits. Since that state belongs to the process, runs must follow
 * one another and never overlap. SettledField and IntoFieldPortal read and steer the live client's
 * world, while PlayPhases hands its case to ScreenRoad and returns the resulting RoadRun.
 */
#include "tests/e2e/RoadPlay.h"

#include <chrono>
#include <filesystem>

#include "apps/vorn-client/ClientBoot.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Route.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentSystem.h"
#include "engine/storage/ApplicationData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/ui/UITestDriver.h"
#include "engine/web/WebRequest.h"
#include "framework/Utils.h"
#include "framework/WorldControl.h"
#include "net/chat/NetWSChatClient.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameServices.h"
#include "startup/BarrackRoad.h"
#include "rx/Disposable.h"
#include "shell/EventManager.h"
#include "state/cCharacterData.h"
#include "state/DataManager.h"
#include "tests/e2e/ScreenRoad.h"
#include "tests/e2e/WindowRoutes.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/triggers/TriggerSystem.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::e2e {

namespace {

// The barrack hall's start-team events as the run raised them
// ("REGISTER 1 7000001": slot and hero uid), heard on the client's bus.
class RoadBarrackEars {
 public:
  // The handlers capture `this`, so they must be gone before `heard` is.
  ~RoadBarrackEars() { subscriptions_.Dispose(); }
  // Subscribes once the client's bus is up (and again for a new one).
  void Listen() {
    VORN::EventManager* bus = VORN::EventManager::inst();
    // PlayRoad calls this on each frame of the player's part: without the pointer check every
    // frame would subscribe again and each event would be heard many times over.
    if (!bus || bus == bus_) return;
    bus_ = bus;
    // Clear, not Dispose: in Rx a disposed composite disposes whatever is added later, which would
    // silence the new bus's subscriptions.
    subscriptions_.Clear();
    using VORN::EventManager;
    using VORN::eEventType;
    auto hero = [this](const char* what) {
      return [this, what](const std::shared_ptr<VORN::cBarrackCharacter>& e) {
        // A hero event without data still counts, with uid 0: slot 2 gives "REGISTER 2 0".
        if (e) heard.push_back(std::string(what) + " " + std::to_string(e->_slot) + " " +
                               std::to_string(e->data ? e->data->Uid() : 0));
      };
    };
    subscriptions_.Add(EventManager::OnEventAsObservable<VORN::cBarrackCharacter>(eEventType::BARRACK_START_CHAR_REGISTER)
                           .Subscribe(hero("REGISTER")));
    subscriptions_.Add(EventManager::OnEventAsObservable<VORN::cBarrackCharacter>(eEventType::BARRACK_START_CHAR_CANCEL)
                           .Subscribe(hero("CANCEL")));
    subscriptions_.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_FINISH)
                           .Subscribe([this](const EventManager::Record&) { heard.emplace_back("FINISH"); }));
  }
  std::vector<std::string> heard;

 private:
  VORN::EventManager* bus_ = nullptr;
  rx::CompositeDisposable subscriptions_;
};

}  // namespace

using vorn::client::Player;
using vorn::test::PeerSet;
using vorn::test::Scenario;
using vorn::test::ScenarioRunner;

// The order matters: the stores and singletons are emptied first, then the servers start, then the
// client learns their addresses and keys, and only then does it boot. The results are copied out
// before the client is torn down, and the servers, being locals, outlive that teardown.
RoadRun PlayRoad(Scenario scenario, Player::Options options, const std::filesystem::path& dir,
                 const std::string& content, double virtualLimit, double after, Script script) {
    RoadRun run;
    double clock = 0;
    RecordWindowRoutes();
    vorn::client::PressMisses::Reset();
    engine::Engine::Reset();
    engine::ApplicationData::SetPersistentDataPath(dir / "data");
    engine::PlayerPrefs::ResetForTests();
    // On disk in the case's folder: a second run of the case is a restart.
    engine::PlayerPrefs::OpenDefault();
    VORN::NetworkManager::ResetInstance();
    // A new process each run: nothing of an earlier run's client is left.
    VORN::DataManager::ResetForTests();
    VORN::BarrackRoad::ResetForTests();
    VORN::TriggerSystemManager::ResetForTests();
    engine::ContentSystem::ResetForTests();
    engine::BundleCache::ResetForTests();
    // What an earlier run that quit leaves behind.
    Arvelin::Utils::App::IsQuit = false;
    // The local servers make their own certificate authority and key table, so the client is given
    // both below; the chat client takes the authority through its own settings.
    PeerSet set(std::move(scenario), (dir / "set").string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set.keyTableFile()));
    VORN::NetPacket::NetWSChatClient::Settings chat;
    chat.hub.extraCaPem = {set.ca().certPem};
    VORN::NetworkManager::inst()._chatClient().SetSettings(chat);
    engine::AssetCatalogue::SetContentFolder(content.c_str());
    vorn::client::RegisterContentFolder(content.c_str());
    VORN::BuildSettingDocument::SetVerifyUrl(set.VerifyUrl());
    // ... and one that quit for an update (the document is read by now).
    VORN::BuildSettingDocument::SetIsUpdateClient(false);
    // Runs after the verify address is set, so a case can still replace the deployment settings
    // before the client reads them at boot.
    if (script.beforeBoot) script.beforeBoot(set);

    auto print = [&run, &clock](const std::string& line) {
      // Both lists grow together, so lines[i] was printed at lineTimes[i]. What the boot prints is
      // stamped 0, as the clock moves only with the frames.
      run.lines.push_back(line);
      run.lineTimes.push_back(clock);
    };
    options.print = print;
    Player player(options);
    {
      // What the boot opens is the client's own doing.
      const engine::route::Scope boot(engine::route::kFrame);
      vorn::client::Boot(&player, print);
    }
    vorn::test::RunnerOptions ro;
    // The hub's open calls too: its answers come on a stream of its own, which
    // the client's clock must not outrun. And frames still on their way out:
    // a frame's sends leave at its end, a moment before the peers are asked.
    ro.repliesAwaited = [] {
      auto& nm = VORN::NetworkManager::inst();
      return nm.InFlightReplyCount() + nm.SendingCount() + static_cast<int>(nm._chatClient().PendingInvocations());
    };
    ro.virtualLimit = virtualLimit;
    ro.wallStart = script.wallStart;
    ro.beforeTick = script.beforeTick;
    ro.afterTick = script.afterTick;
    // Zero keeps the runner's own limit; 2.5 becomes 2500 ms.
    if (script.realSeconds > 0) ro.realLimit = std::chrono::milliseconds(static_cast<int64_t>(script.realSeconds * 1000));
    ScenarioRunner runner(set, ro);
    RoadBarrackEars barrack;
    auto outcome = runner.RunUntil(
        [&] {
          barrack.Listen();
          // The client turns its log off at start: on again, into this run.
          engine::Log::SetEnabled(true);
          engine::Log::SetSink([&run](engine::LogType, std::string_view line) { run.log.append(line).append("\n"); });
          // Taken before the script and the player act, so what they print carries this frame's
          // time.
          clock = runner.now();
          if (script.each) script.each(clock);
          player.Step(clock);
          run.quit = engine::Engine::IsQuitRequested();
          // A failed player or a quit game ends the wait too, so a good outcome means only that no
          // limit was hit, not that the road was finished.
          return player.finished() || player.failed() || run.quit;
        },
        "the end of the road");
    if (outcome && script.then) {
      const auto more = runner.RunUntil(
          [&] {
            // The player takes no more steps from here on; the script alone acts, and the clock
            // still has to follow for the printed lines' times.
            clock = runner.now();
            // A tap no finger could give ends the case's steps, as it ends the player's.
            if (!vorn::client::PressMisses::Fault().empty()) return true;
            // Asked before the quit: a step that holds on the very frame the game quits leaves
            // quitAfter false.
            if (script.then(clock)) return true;
            // A client that quits ends its frames there, as the application's loop does.
            run.quitAfter = engine::Engine::IsQuitRequested();
            return run.quitAfter;
          },
          "the case's own end");
      if (!more) run.failure = more.failure;
    }
    // Skipped once a failure is known, since waiting for the servers would only replace its text
    // with a later one.
    if (outcome && script.heard && run.failure.empty()) {
      const auto more = runner.RunUntil([&] { return script.heard(set.log()); }, "what the servers heard");
      if (!more) run.failure = more.failure;
    }
    if (outcome && after > 0) {
      const auto more = runner.RunFor(after);
      if (!more) run.failure = more.failure;
    }
    run.heard = barrack.heard;
    run.finished = player.finished();
    // The most telling cause wins: the player's own failure, then a missed tap, then a quit, then
    // a limit. When none of them applies, a failure from the steps after the road stays as it was
    // set.
    if (player.failed()) {
      run.failure = player.failure();
    } else if (!vorn::client::PressMisses::Fault().empty()) {
      run.failure = "after the road (" + player.stage() + "): " + vorn::client::PressMisses::Fault();
    } else if (run.quit && !run.finished) {
      run.failure = "stage " + player.Awaited() + " (after " + player.stage() + "): the game quit by itself";
    } else if (!outcome) {
      // The runner's text names the limit that ended the run (and a starved host).
      run.failure = "stage " + player.Awaited() + " (after " + player.stage() + "): not reached; " + outcome.failure;
    }
    run.seconds = runner.now();
    for (const auto& e : set.log().Entries()) {
      // Requests and fields skip the same entries and so stay aligned by index; peerEntries below
      // keeps the pings.
      if (e.request != "Ping") {
        run.requests.push_back(e.server + "/" + e.request);
        run.fields.push_back(e.fields);
      }
      if (e.server == "queue") run.queueTimes.push_back(e.time);
    }
    run.peers = set.log().Text();
    run.peerEntries = set.log().Entries();
    run.cdnGets = set.cdn().Gets();
    // The game server is not among these: its traffic is taken as frames below.
    for (auto* peer : {&set.login(), &set.queue(), &set.queue2(), &set.web(), &set.arena(), &set.auction()}) {
      for (auto& b : peer->Bodies()) run.bodies.push_back({peer->server(), std::move(b.request), std::move(b.body)});
    }
    for (auto& f : set.game().frames().Frames()) run.gameFrames.push_back({f.pid, std::move(f.payload)});
    engine::WebRequestSystem::Instance().AbortAll();
    VORN::NetworkManager::inst().AllDisconnect();
    vorn::client::Shutdown();
    // The log's sink writes into `run`, a local of this function, so it must be dropped before
    // returning.
    engine::Log::Reset();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    Arvelin::EncryptKeyTable::ResetShared();
    engine::PlayerPrefs::OnQuit();
    engine::PlayerPrefs::ResetForTests();
    engine::ContentSystem::ResetForTests();
    engine::BundleCache::ResetForTests();
    return run;
}

std::vector<std::string> RequestsTo(const RoadRun& run, const std::string& server) {
  std::vector<std::string> out;
  // The slash keeps "queue" from matching "queue2/X", while "queue/X" gives "X".
  for (const auto& r : run.requests)
    if (r.rfind(server + "/", 0) == 0) out.push_back(r.substr(server.size() + 1));
  return out;
}

VORN::ZoneWorld* SettledField(int64_t mapIndex) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !wm || !dm || dm->curMapIndex() != mapIndex ||
      VORN::GameServices::Windows().Exists("UIPanel_LoadingMain") || wm->IsMoving() ||
      Arvelin::WorldControl::isLoadingWorld)
    return nullptr;
  // A field without portals passes, as 0 equals 0.
  if (zone->PortalColliders().size() != zone->MapPortalInfos().size()) return nullptr;
  return zone;
}

// Nobody walks: the portal's position and the leader flag are set as if the leader had touched it.
// Missing comes only from a settled field, so a caller can wait on Waiting but gains nothing by
// retrying Missing. If two portals share a link, the first is taken.
PortalStep IntoFieldPortal(int64_t mapIndex, int64_t link) {
  VORN::ZoneWorld* zone = SettledField(mapIndex);
  if (!zone) return PortalStep::Waiting;
  for (const auto& info : zone->MapPortalInfos()) {
    if (info.PortalLinkIndex != link) continue;
    zone->SetCurTriggerPortalPos(info.Position);
    Arvelin::WorldControl::isTriggerLeader = true;
    return PortalStep::Entered;
  }
  return PortalStep::Missing;
}

RoadRun PlayPhases(const std::string& scenario, const std::string& content, RoadPhases& phases,
                   const std::function<bool(double now)>& step, std::string& failure, double virtualLimit,
                   double phaseLimit, std::function<bool(const vorn::test::PeerLog&)> heard) {
  ScreenRoad road{.scenario = scenario, .content = content, .virtualLimit = virtualLimit, .phaseLimit = phaseLimit};
  road.script.heard = std::move(heard);
  RoadRun run = road.Play(phases, step);
  // Overwritten on every run, so an old text in the caller's string does not survive a good one.
  failure = road.failure;
  return run;
}

}  // namespace vorn::e2e
