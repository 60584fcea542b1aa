#pragma once
// The screens' test bed, grown from the HUD's: the real asset, event, data
// and window managers with the templates the client's boot registers and
// the client's own seams installed, plus
//  - a table pack read through the real table loader from small JSON files
//    under tests/fixtures/tables/screens/<pack>/ (one file per table, named
//    after the table's file name);
//  - a state builder that hands heroes to the client state through its push
//    path;
//  - clocks kept apart: scaled frame time (float), real time, UTC and the
//    local zone, each set on its own;
//  - a seeded random source;
//  - assets that end at once, are held and released in a chosen order, or
//    fail;
//  - a scripted game server behind the real network manager on loopback;
//  - a scripted chat hub behind the same network manager's hub client;
//  - a scripted arena server (HTTPS on loopback) behind its arena client;
//  - a string table that echoes a key with its arguments ("KEY[a|b]");
//  - spies on the windows, the dialog, the message strip, events and the
//    settings store.
// With the default empty string table every label shows its key.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "engine/storage/ApplicationData.h"
#include "arena_sim/ArenaFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/content/SceneDocument.h"
#include "engine/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "shell/ClientStateServices.h"
#include "shell/GameServices.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"
#include "state/NetPushState.h"
#include "state/StateRegistration.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/fixtures/peers/HubPeer.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "engine/web/WebRequest.h"
#include "net/http/NetHttpClient.h"
#include "net/chat/NetWSChatClient.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "engine/web/WebRequest.h"
#include "tables/gen/cStringTable.h"
#include "tests/ui/hud/support/HudFixture.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ScreenTemplates.h"
#include "world/manager/WorldClasses.h"

namespace screentest {

// --- Clocks ------------------------------------------------------------------
// Frame time is stepped by the bed (float seconds, scaled by the time scale);
// real time follows unscaled frames unless advanced on its own; UTC and the
// local zone are fixed by the test.
class Clocks {
 public:
  void SetUtc(runtime::DateTime utc) {
    utcTicks_ = std::make_shared<int64_t>(utc.Ticks());
    auto ticks = utcTicks_;
    runtime::SetUtcClock([ticks] { return *ticks; });
    engine::Time::SetWallClock([ticks] {
      const int64_t sinceEpoch = *ticks - runtime::DateTime::UnixEpoch().Ticks();
      return engine::Time::SystemTime(std::chrono::duration_cast<engine::Time::SystemTime::duration>(
          std::chrono::nanoseconds(sinceEpoch * 100)));
    });
  }
  // Moves the fixed UTC clock on (frames do not move it).
  void AdvanceUtc(runtime::TimeSpan by) {
    if (utcTicks_) *utcTicks_ += by.Ticks();
  }
  void SetLocalOffset(std::chrono::minutes offset) {
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromMinutes(offset.count())));
    engine::Time::SetLocalUtcOffset(std::chrono::duration_cast<std::chrono::seconds>(offset));
  }
  static void SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
  static void AdvanceRealtime(double seconds) { engine::Time::AdvanceRealtime(seconds); }
  void Reset() {
    runtime::ResetUtcClock();
    runtime::ResetLocalTimeZone();
    engine::Time::SetWallClock({});
    engine::Time::SetLocalUtcOffset(std::nullopt);
    utcTicks_.reset();
  }

 private:
  std::shared_ptr<int64_t> utcTicks_;
};

// The process's zone pinned through TZ (a zone of the zone database) for
// one scope, the runtime's local zone read from it again at both ends.
class ZonePin {
 public:
  explicit ZonePin(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
    runtime::ResetLocalTimeZone();
  }
  ~ZonePin() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    runtime::ResetLocalTimeZone();
  }
  ZonePin(const ZonePin&) = delete;
  ZonePin& operator=(const ZonePin&) = delete;

 private:
  std::optional<std::string> old_;
};

// --- Assets ------------------------------------------------------------------
struct Assets {
  // Every load ends after `frames` frames (1 by default).
  static void Latency(int frames) { engine::AssetCatalogue::SetCompletionLatencyFrames(frames); }
  static void Hold(const std::string& key) { engine::AssetCatalogue::Hold(key); }
  static void Release(std::string_view key) { engine::AssetCatalogue::ReleaseHeld(key); }
  static void Fail(const std::string& key) { engine::AssetCatalogue::InjectFailure(key); }
  static int Pending(std::string_view key) { return engine::AssetCatalogue::PendingCount(key); }
};

// --- The scripted game server --------------------------------------------------
class ScreenDriver : public engine::Behaviour {
  VORN_ENGINE_TYPE(ScreenDriver, engine::Behaviour)
};

// The real network manager connected to a loopback game server. The server
// answers nothing by itself: a test takes each request the client sent in
// order (`Expect`), answers it (`Reply`), leaves it unanswered (`Withhold`)
// or pushes on its own (`Push`), in any order it likes.
class GameScript {
 public:
  void Start(VORN::DataManager* dm) {
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
    VORN::NetworkManager::ResetInstance();
    driver_ = engine::GameObject::Create("GameMain")->AddComponent<ScreenDriver>();
    VORN::NetworkManager::inst().Initialize(dm, driver_);
    VORN::RegisterNetPushState();
    // As the boot: the push handlers reach the real windows.
    VORN::RegisterNetPushUI();
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    bool connected = false;
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", server_.port(),
                                         [&](bool ok) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected; })) << "the loopback game server did not answer";
    ASSERT_TRUE(server_.WaitForClient());
  }
  void Stop() {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
  }

  // The next request the client sent, decoded into its record; the test
  // fails when it is another request or none comes.
  template <class TRecord>
  std::shared_ptr<TRecord> Expect(uint16_t sendId) {
    using Table = typename TRecord::TableType;
    const vorn::test::ServerFrame* frame = Next();
    if (!frame) {
      ADD_FAILURE() << "no request " << sendId << " was sent";
      return nullptr;
    }
    if (frame->pid != sendId) {
      ADD_FAILURE() << "request " << frame->pid << " was sent where " << sendId << " was expected";
      return nullptr;
    }
    auto record = VORN::NetPacket::Decode<Table>(frame->payload);
    if (!record) ADD_FAILURE() << "request " << sendId << " does not decode";
    return record;
  }
  // The next request's bytes as they went out, for an outside reader.
  std::string ExpectPayload(uint16_t sendId) {
    const vorn::test::ServerFrame* frame = Next();
    if (!frame || frame->pid != sendId) {
      ADD_FAILURE() << "no request " << sendId << " was sent";
      return {};
    }
    return std::string(frame->payload.begin(), frame->payload.end());
  }
  // Fails when the client sent a request not taken yet.
  void ExpectNothingMore() {
    Settle();
    const auto frames = server_.Frames();
    for (size_t i = taken_; i < frames.size(); ++i)
      if (!IsPing(frames[i])) ADD_FAILURE() << "request " << frames[i].pid << " was not expected";
  }
  // The taken request stays unanswered (a reply that never comes).
  static void Withhold() {}
  // The reply to a request; its id is the reply id.
  template <class R>
  void Reply(uint16_t replyId, const R& record) {
    Send(replyId, record);
  }
  // A push the server sends on its own.
  template <class R>
  void Push(uint16_t pushId, const R& record) {
    Send(pushId, record);
  }
  // Ids of every request sent so far, in order.
  std::vector<uint16_t> Sent() const {
    std::vector<uint16_t> out;
    for (const auto& f : server_.Frames()) out.push_back(f.pid);
    return out;
  }
  vorn::test::FrameServer& server() { return server_; }

  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

 private:
  template <class R>
  void Send(uint16_t id, const R& record) {
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    ASSERT_TRUE(server_.Send(id, bytes));
    // The frame is read and applied on the frames that follow: wait until the
    // client has read and dispatched all the server wrote (on two looks a
    // frame apart, since a read under way is in neither place), however busy
    // the machine, then let what it set off run.
    int quiet = 0;
    PumpUntil([&] {
      quiet = Delivered() ? quiet + 1 : 0;
      return quiet >= 2;
    });
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
  }
  bool Delivered() const {
    const auto* game = VORN::NetworkManager::inst().GetNetClient(VORN::eNetServerType::GAME);
    return server_.Untaken() == 0 && (!game || game->QueuedRecvBytes() == 0);
  }
  // Lets frames on their way arrive.
  void Settle() { PumpUntil([] { return false; }, std::chrono::milliseconds(30)); }
  // The connection's keep-alive, sent every half minute of a long wait, is
  // none of the screen's requests: Expect and ExpectNothingMore pass it over.
  static bool IsPing(const vorn::test::ServerFrame& f) {
    return f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::Ping);
  }
  const vorn::test::ServerFrame* Next() {
    while (true) {
      if (!server_.WaitForFrames(taken_ + 1, std::chrono::seconds(3))) return nullptr;
      frames_ = server_.Frames();
      if (!IsPing(frames_[taken_])) return &frames_[taken_++];
      ++taken_;
    }
  }

  engine::Behaviour* driver_ = nullptr;
  vorn::test::FrameServer server_;
  std::vector<vorn::test::ServerFrame> frames_;
  size_t taken_ = 0;
};


// --- The scripted web API --------------------------------------------------------
// A loopback HTTPS server behind the network manager's web client. Each
// request name ("GuildList") answers its scripted replies in order; a name
// whose script ran out answers an empty record (every field absent).
class WebScript {
 public:
  void Start() {
    static const vorn::test::KeyAndCert ca = vorn::test::MakeCertificateAuthority("vorn screens web test root");
    static const std::string caFile = vorn::test::WriteTempFile("screens-web-ca.pem", ca.certPem);
    engine::WebRequestSystem::Instance().AddTrustedCaFile(caFile);
    server_ = std::make_unique<vorn::test::TlsHttpServer>(vorn::test::MakeServerCertificate(ca),
                                                          [this](const vorn::test::HttpRequest& r) { return Next(r); });
    ASSERT_TRUE(VORN::NetworkManager::inst().Http().SetAddress("127.0.0.1", server_->port(), "application/octet-stream"));
    VORN::NetworkManager::inst().Http().SetTimeOut(5.0);
  }
  void Stop() {
    engine::WebRequestSystem::Instance().AbortAll();
    server_.reset();
  }
  // The next reply to `name`: a record, or a failure status.
  template <class R>
  void Answer(const std::string& name, const R& record) {
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    Script(name, 200, std::string(bytes.begin(), bytes.end()));
  }
  void Fail(const std::string& name, int status) { Script(name, status, "failed"); }
  // The next answer of `name` waits (10 s at most) until ReleaseHeld: a
  // reply still out while the player taps again.
  void HoldNext(const std::string& name) {
    std::lock_guard lock(mutex_);
    held_.insert("/" + name);
  }
  void ReleaseHeld() {
    std::lock_guard lock(mutex_);
    gate_->store(true);
    gate_ = std::make_shared<std::atomic<bool>>(false);
  }
  // Requests of `name` seen so far.
  size_t Requests(const std::string& name) const {
    size_t n = 0;
    for (const auto& r : server_->Requests()) n += r.PathWithoutQuery() == "/" + name;
    return n;
  }
  // Waits (bounded, pumping the client) until `name` was asked `n` times
  // and its answers had time to land.
  bool WaitRequests(const std::string& name, size_t n) {
    const bool ok = GameScript::PumpUntil([&] { return Requests(name) >= n; }, std::chrono::seconds(5));
    Settle();
    return ok;
  }
  // Pumps the client until every request it has out is answered and applied,
  // those held on purpose aside: on a busy machine a round trip can take
  // longer than any fixed wait.
  // An answer may send the next request: quiet means quiet after the frames too.
  void Settle() {
    auto quiet = [this] {
      return engine::WebRequestSystem::Instance().ActiveCount() <= static_cast<size_t>(holding_.load());
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      GameScript::PumpUntil(quiet, std::chrono::seconds(5));
      GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    } while (!quiet() && std::chrono::steady_clock::now() < end);
  }

 private:
  void Script(const std::string& name, int status, std::string body) {
    std::lock_guard lock(mutex_);
    script_["/" + name].push_back({status, std::move(body)});
  }
  vorn::test::HttpResponse Next(const vorn::test::HttpRequest& r) {
    std::pair<int, std::string> next{200, EmptyRecord()};
    std::shared_ptr<std::atomic<bool>> gate;
    {
      std::lock_guard lock(mutex_);
      auto& queue = script_[r.PathWithoutQuery()];
      if (!queue.empty()) {
        next = std::move(queue.front());
        queue.pop_front();
      }
      if (held_.erase(r.PathWithoutQuery()) > 0) gate = gate_;
    }
    vorn::test::HttpResponse res;
    if (gate)
      res.hold = [this, gate](const std::function<bool()>& gone) {
        ++holding_;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!gate->load() && !gone() && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --holding_;
      };
    res.status = next.first;
    res.reason = next.first == 200 ? "OK" : "Failed";
    res.body = std::move(next.second);
    return res;
  }
  static std::string EmptyRecord() {
    flatbuffers::FlatBufferBuilder b;
    const auto start = b.StartTable();
    b.Finish(flatbuffers::Offset<void>(b.EndTable(start)));
    return std::string(reinterpret_cast<const char*>(b.GetBufferPointer()), b.GetSize());
  }

  std::mutex mutex_;
  std::map<std::string, std::deque<std::pair<int, std::string>>> script_;
  std::set<std::string> held_;
  std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<int> holding_{0};  // answers waiting at their gate now
  std::unique_ptr<vorn::test::TlsHttpServer> server_;  // last: its thread calls Next until it is gone
};

// --- The scripted chat hub ------------------------------------------------------
// A loopback hub (TLS web socket) that the network manager's hub client is
// connected to. Every invocation is recorded; it is answered as a hub
// answers its caller, by a call of the same method: the result the test set
// for the method (0 by default) and, for a line sent to a channel, the line
// relayed back with the player's uid and name. Methods set to "withhold"
// get no answer. Tests push lines of other players on their own.
class ChatHub {
 public:
  static constexpr int kWithhold = -1;

  void Start(uint64_t familyUid, std::string familyName) {
    me_ = familyUid;
    name_ = std::move(familyName);
    ca_ = vorn::test::MakeCertificateAuthority("screens chat CA");
    peer_ = std::make_unique<vorn::test::HubPeer>(vorn::test::MakeServerCertificate(ca_));
    peer_->SetScript([this](const vorn::test::HubInvocation& inv) { return AnswerOf(inv); });
    VORN::NetPacket::NetWSChatClient::Settings s;
    s.hub.extraCaPem = {ca_.certPem};
    VORN::NetworkManager& nm = VORN::NetworkManager::inst();
    nm._chatClient().SetSettings(s);
    nm.ConnectChat("localhost", peer_->port());
    ASSERT_TRUE(GameScript::PumpUntil([&] { return nm.ChatReconnectingCheck(); })) << "the loopback hub did not answer";
    nm.GetChatRequestAction();
  }
  void Stop() {
    if (peer_) {
      EXPECT_EQ(peer_->Refusals(), std::vector<std::string>{}) << "the hub refused what the client did";
    }
    peer_.reset();
  }
  // The result the hub gives `method` from now on (kWithhold: none).
  void Result(const std::string& method, int result) {
    std::lock_guard lock(mutex_);
    results_[method] = result;
  }
  // Targets of the invocations seen so far, with their argument lists.
  std::vector<vorn::test::HubInvocation> Invocations() const { return peer_->Invocations(); }
  std::vector<std::string> Targets() const {
    std::vector<std::string> out;
    for (const auto& i : peer_->Invocations()) out.push_back(i.target);
    return out;
  }
  // Waits (bounded) for `n` invocations, pumping the client.
  bool WaitInvocations(size_t n) {
    return GameScript::PumpUntil([&] { return peer_->Invocations().size() >= n; }, std::chrono::seconds(5));
  }
  // A line of another player, relayed on `method` ("ChatWorld", "ChatWhisper", ...).
  void Line(const std::string& method, uint64_t uid, const std::string& name, const std::string& text) {
    ASSERT_TRUE(peer_->Push(vorn::test::HubPeer::Call(method, Args(0, uid, name, text))));
  }
  vorn::test::HubPeer& peer() { return *peer_; }

 private:
  static std::string Args(int result, uint64_t uid, const std::string& name, const std::string& text) {
    nlohmann::json a = nlohmann::json::array({result, uid, name, text});
    return a.dump();
  }
  std::vector<std::string> AnswerOf(const vorn::test::HubInvocation& inv) {
    int result = 0;
    {
      std::lock_guard lock(mutex_);
      if (auto it = results_.find(inv.target); it != results_.end()) result = it->second;
    }
    if (result == kWithhold) return {};
    const auto args = nlohmann::json::parse(inv.argumentsJson, nullptr, false);
    const bool channelLine = inv.target == "ChatWorld" || inv.target == "ChatTerrain" ||
                             inv.target == "ChatGuild" || inv.target == "ChatParty";
    std::string reply;
    if (channelLine && result == 0 && args.is_array() && !args.empty() && args[0].is_string())
      reply = Args(0, me_, name_, args[0].get<std::string>());
    else if (channelLine || inv.target == "ChatWhisperByName" || inv.target == "ChatWhisper")
      reply = Args(result, result == 0 ? me_ : 0, "", "");
    else
      reply = "[" + std::to_string(result) + "]";
    return {vorn::test::HubPeer::Call(inv.target, reply), vorn::test::HubPeer::Completion(inv.invocationId)};
  }

  uint64_t me_ = 0;
  std::string name_;
  vorn::test::KeyAndCert ca_;
  std::unique_ptr<vorn::test::HubPeer> peer_;
  mutable std::mutex mutex_;
  std::map<std::string, int> results_;
};

// --- The scripted arena server ------------------------------------------------------
// A loopback HTTPS server that the network manager's arena client talks to,
// each path answering from a script of its own in order (a record, a status
// with no message, a reply held until the test lets it go); a path whose
// script has run out gives no answer. The suite trusts the CA it is made
// with (vorn::test::TrustSuiteCa).
class ArenaServer {
 public:
  explicit ArenaServer(const vorn::test::KeyAndCert& ca)
      : https_(ca, [this](const vorn::test::HttpRequest& r) {
          std::lock_guard lock(mutex_);
          bodies_[r.PathWithoutQuery()].push_back(r.body);
        }) {
    VORN::NetPacket::NetHttpArenaClientC2ARS& arena = VORN::NetworkManager::inst().HttpArena();
    EXPECT_TRUE(arena.SetAddress("127.0.0.1", https_.port(), "application/octet-stream"));
    arena.SetTimeOut(5.0);
  }
  ~ArenaServer() { engine::WebRequestSystem::Instance().AbortAll(); }
  template <class R>
  void Reply(const std::string& path, const R& record) {
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    https_.Answer(path, std::string(bytes.begin(), bytes.end()));
  }
  // A reply of `status` without a message (200: the arena has no game server).
  void Status(const std::string& path, int status) { https_.Answer(path, {}, status); }
  // The next reply of `path` waits until Release.
  template <class R>
  void Hold(const std::string& path, const R& record) {
    auto gate = gate_;
    const auto bytes = VORN::NetPacket::EncodeToVector(record);
    vorn::test::HttpResponse res;
    res.body.assign(bytes.begin(), bytes.end());
    res.hold = [gate](const std::function<bool()>& gone) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!gate->load() && !gone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    https_.Script(path, std::move(res));
  }
  void Release() { gate_->store(true); }
  size_t Requests(const std::string& path) const { return https_.Requests(path); }
  // The bodies the client sent to `path`, in order.
  std::vector<std::string> Bodies(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = bodies_.find(path);
    return it == bodies_.end() ? std::vector<std::string>{} : it->second;
  }
  // Pumps the client until `path` has had `n` requests and their answers ran.
  bool WaitRequests(const std::string& path, size_t n) {
    const bool sent = GameScript::PumpUntil([&] { return Requests(path) >= n; }, std::chrono::seconds(5));
    // Counted on arrival: on a busy machine the answer may still be on its way.
    GameScript::PumpUntil([] { return engine::WebRequestSystem::Instance().ActiveCount() == 0; },
                          std::chrono::seconds(5));
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    return sent;
  }

 private:
  std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(false);
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::string>> bodies_;
  vorn::test::ScriptedHttps https_;  // last: its thread records into the above
};

// --- The client state ----------------------------------------------------------
// Owned heroes as the game server pushes them (the owned-hero list).
class StateBuilder {
 public:
  explicit StateBuilder(VORN::DataManager*& dm) : dm_(dm) {}
  StateBuilder& Hero(uint64_t uid, int64_t tableIndex, int16_t level = 1, int64_t exp = 0) {
    auto e = std::make_shared<VORN::NetPacket::sNetCharacterBaseInfoT>();
    e->Uid = uid;
    e->Idx = tableIndex;
    e->Level = level;
    e->BestLevel = level;
    e->Exp = exp;
    list_.CharList.push_back(std::move(e));
    return *this;
  }
  // The last hero added, for more of its fields.
  VORN::NetPacket::sNetCharacterBaseInfoT& Last() { return *list_.CharList.Items().back(); }
  // Hands the heroes to the client state; the builder starts empty again.
  void Apply() {
    dm_->RecvPkt_NtfyCharacterList(list_);
    list_ = {};
  }
  // The field team: slot -> hero uid (the table index of that hero).
  void FieldTeam(std::initializer_list<std::pair<uint64_t, int64_t>> uidAndIndex) {
    int32_t slot = 0;
    for (const auto& [uid, index] : uidAndIndex) {
      dm_->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(uid, 100 + slot, index, 1000));
      ++slot;
    }
  }

 private:
  VORN::DataManager*& dm_;
  VORN::NetPacket::C2S::sNetRecv_NtfyCharacterListT list_;
};

// --- The log ---------------------------------------------------------------------
// What the client logs while its log is shown, the network lines included
// (they are written only then); the shown flag is put back at the end.
class ShownLog : public engine::LogCapture {
 public:
  ShownLog() : was_(VORN::MyDebug::IsVisible()) { VORN::MyDebug::SetVisible(true); }
  ~ShownLog() { VORN::MyDebug::SetVisible(was_); }
  ShownLog(const ShownLog&) = delete;
  ShownLog& operator=(const ShownLog&) = delete;

 private:
  bool was_;
};

// --- Sound -------------------------------------------------------------------------
// What the screens play, in order: "SE <key>" ("SE LOOP <key>" looping,
// "SE STOP <key>" to stop it) and "VOICE <clip>" (with " once" for a
// one-shot).
class SoundSpy final : public VORN::IGameSound {
 public:
  std::vector<std::string> played;
  void PlaySE(std::string_view name) override { played.push_back("SE " + std::string(name)); }
  void PlaySELoop(std::string_view name) override { played.push_back("SE LOOP " + std::string(name)); }
  void StopSE(std::string_view name) override { played.push_back("SE STOP " + std::string(name)); }
  void PlayVoice(std::string_view name, bool oneShot) override {
    played.push_back("VOICE " + std::string(name) + (oneShot ? " once" : ""));
  }
};

// --- Events ----------------------------------------------------------------------
// Copies of every record of one event kind (the bus reuses its records).
template <class T>
class EventSpy {
 public:
  explicit EventSpy(VORN::eEventType type) {
    sub_ = VORN::EventManager::OnEventAsObservable<T>(type).Subscribe([this](const std::shared_ptr<T>& r) {
      if (r) seen.push_back(*r);
    });
  }
  std::vector<T> seen;

 private:
  rx::Disposable sub_;
};

// --- The bed -----------------------------------------------------------------------
class ScreenBed : public hudtest::HudFixture {
 protected:
  static constexpr float kClickGap = 0.5f;

  void SetUp() override {
    // Saved settings stay within this process: the test programs that run
    // beside it would otherwise share the user's folder, and one's options
    // (power saving, confirmations) would change another's screens.
    static const bool ownFolder = [] {
      engine::ApplicationData::SetPersistentDataPath(std::filesystem::path(::testing::TempDir()) /
                                                     ("vorn-screens-" + std::to_string(::getpid())));
      return true;
    }();
    (void)ownFolder;
    HudFixture::SetUp();
    engine::Random::InitState(Seed());
    // What the client's boot installs: the shell's questions about the
    // account and the UI's answers to the lower layers.
    VORN::ClientStateServices::Set(VORN::MakeClientStateServices());
    VORN::InstallUISeams();
    VORN::GameServices services;
    services.sound = sound;
    services.windows = std::make_shared<VORN::UIGameWindows>();
    VORN::GameServices::Set(services);
    auto* updates = engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    updates->StartRoutine(updates->Initialize());
    // The main-thread queue, which the chat log's update events go through.
    auto* queue = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    queue->StartRoutine(queue->Initialize());
    Tick();
  }
  void TearDown() override {
    if (web_) web_->Stop();
    web_.reset();
    if (hub_) hub_->Stop();
    hub_.reset();
    if (net_) net_->Stop();
    net_.reset();
    VORN::UninstallUISeams();
    VORN::ClientStateServices::Set(nullptr);
    VORN::GameServices::Reset();
    clocks.Reset();
    HudFixture::TearDown();
  }

  // The pack of tables the test starts with (a folder under
  // tests/fixtures/tables/screens/), none by default.
  virtual std::string Pack() const { return {}; }
  virtual int32_t Seed() const { return 12345; }
  void SeedTables() override {
    const std::string pack = Pack();
    if (pack.empty()) return;
    const std::string err =
        AiArenaLib::LoadTablesFromJsonDir(std::string(VORN_FIXTURES_DIR) + "/tables/screens/" + pack);
    ASSERT_EQ(err, "") << "table pack " << pack;
    // The enumeration and text maps, built from the tables as the client's
    // table load builds them.
    VORN::TableManager::CreateTypeDictionary();
  }
  void RegisterTemplates() override {
    VORN::RegisterRunMainTemplates();
    VORN::RegisterScreenTemplates();
  }

  // The scripted game server, connected on first use.
  GameScript& net() {
    if (!net_) {
      net_ = std::make_unique<GameScript>();
      net_->Start(dm);
    }
    return *net_;
  }

  // The scripted web API, started on first use (with the game server).
  WebScript& web() {
    if (!web_) {
      net();
      web_ = std::make_unique<WebScript>();
      web_->Start();
    }
    return *web_;
  }

  // The scripted chat hub, connected on first use (with the game server).
  ChatHub& hub() {
    if (!hub_) {
      net();
      hub_ = std::make_unique<ChatHub>();
      hub_->Start(dm->FamilyUid(), dm->FamilyName());
    }
    return *hub_;
  }

  // The field screen as the run mode opens it on a map entry.
  void EnterField(int64_t mapIndex = 10, VORN::eNetAreaType area = VORN::eNetAreaType::ZONE_FIELD) {
    dm->SetCurMapAreaType(area);
    dm->curMapIndexEvent().SetValue(mapIndex);
    VORN::IGameWindows& windows = VORN::GameServices::Windows();
    if (!windows.Exists("UIPanel_RunMain")) {
      manager->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
      for (int i = 0; i < 20 && !VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); ++i) Tick();
    } else {
      windows.OpenWindow("UIPanel_RunMain");
      windows.ShowWindow("UIPanel_RunMain");
    }
    Tick(3);
    ASSERT_NE(VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(), nullptr);
    manager->StartRoutine(windows.SetupRunMain());
    Tick(2);
  }
  // Labels of `keys` show the key with their arguments: "KEY[a|b]" (the
  // pack holds a string table).
  static void EchoStrings(std::initializer_list<std::string_view> keys, int argCount) {
    auto* table = VORN::TableManager::stringTable();
    ASSERT_NE(table, nullptr) << "the pack has no string table";
    for (auto key : keys) {
      std::string text(key);
      if (argCount > 0) {
        text += '[';
        for (int i = 0; i < argCount; ++i) text += (i ? "|{" : "{") + std::to_string(i) + "}";
        text += ']';
      }
      auto r = std::make_shared<VORN::tbl::cStringTable_Record>();
      r->STRKEY = std::string(key);
      r->KO_KR = r->EN_US = r->ID_ID = r->ZH_TW = r->JA_JP = text;
      table->AddRecord(r);
    }
  }
  // The world's classes and its preview stage from the client's own template.
  static void RegisterPhotoZoneTemplate() {
    VORN::RegisterWorldClasses();
    std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/Templates/PhotoZone.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    auto stage = engine::SceneDocument::Parse(text, error);
    ASSERT_TRUE(stage) << error;
    engine::AssetCatalogue::RegisterTemplate("PhotoZone", [d = *stage](engine::GameObject& root) { d.BuildInto(root); });
  }
  // An atlas of `sprites` under `name`, made on load.
  static void Atlas(const std::string& name, std::vector<std::string> sprites) {
    engine::AssetCatalogue::RegisterAsset(name, [name, sprites] {
      auto atlas = std::make_unique<engine::SpriteAtlas>(name);
      for (const auto& sprite : sprites) atlas->Add(sprite);
      return atlas;
    });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }

  // Windows.
  template <class T>
  T* Open(engine::AnyArgs args = std::nullopt, int frames = 3) {
    VORN::UIManager::OpenWindow<T>(std::move(args));
    Tick(frames);
    return VORN::UIManager::GetWindow<T>();
  }
  template <class T>
  static bool IsOpen() {
    return VORN::UIManager::HasOpenWindow<T>();
  }
  // Class names of the windows opened so far, oldest first.
  static std::vector<std::string> History() {
    std::vector<std::string> out;
    for (auto* t : VORN::UIManager::OpenedWindowTypes()) out.push_back(t->name);
    return out;
  }
  // A tap as a player makes it: after the buttons' least interval between
  // clicks, through the hit test (false when something covers the widget).
  static bool Click(engine::Component* widget) {
    Advance(kClickGap);
    const bool ok = widget && engine::UITestDriver::Click(widget->gameObject());
    Tick();
    return ok;
  }
  // A press on a widget of a window whose own template has no layout (the
  // hit test cannot reach it), after the buttons' least interval.
  static bool PressDirect(engine::Component* widget) {
    if (!widget) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
    return true;
  }
  static void PressBackKey() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    Tick();
  }
  static std::string Text(const engine::Component* label) {
    if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
    return "<none>";
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // A part's rectangle on the screen, {x0, y0, x1, y1}, and how two of them lie.
  static std::array<float, 4> Box(const engine::Component* c) {
    const auto corners = c->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }
  static bool Inside(const std::array<float, 4>& in, const std::array<float, 4>& out) {
    constexpr float e = 0.01f;
    return in[0] >= out[0] - e && in[1] >= out[1] - e && in[2] <= out[2] + e && in[3] <= out[3] + e;
  }
  static bool Apart(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    constexpr float e = 0.01f;
    return a[2] <= b[0] + e || b[2] <= a[0] + e || a[3] <= b[1] + e || b[3] <= a[1] + e;
  }

  // The common dialog on show, or none (a closed dialog keeps its object
  // active and only switches its canvas off).
  static VORN::UIPopup_Common* Dialog() {
    auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
    return w && w->gameObject()->activeInHierarchy() && w->IsShow() ? w : nullptr;
  }
  // A button of the common dialog (its own template has no layout: pressed
  // directly), after the buttons' least interval.
  static bool PressDialog(size_t button) {
    auto* d = Dialog();
    if (!d || !d->_btnAnswers[button]) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(d->_btnAnswers[button]->gameObject());
    Tick();
    return true;
  }
  // The message strip's latest text (empty when nothing was shown).
  static std::string Strip() {
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    return strip ? strip->LastText() : std::string();
  }

  Clocks clocks;
  Assets assets_;
  std::shared_ptr<SoundSpy> sound = std::make_shared<SoundSpy>();
  StateBuilder state{dm};

 private:
  std::unique_ptr<GameScript> net_;
  std::unique_ptr<ChatHub> hub_;
  std::unique_ptr<WebScript> web_;
};

}  // namespace screentest
