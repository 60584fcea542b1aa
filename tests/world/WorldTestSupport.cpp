/*
 * Builds a small running game around the world tests: managers on one main object, tables and
 * scenes read from fixture files, and fakes for windows, pawns and network. SetUp wires these
 * together after a Reset, and TearDown drops the subscriptions and resets again, because much of
 * the state is global and outlives a fixture. Tests drive asynchronous work by handing a routine
 * to Run, which ticks frames until it ends or the frame limit is reached. The fakes record what
 * they were asked to do, so a test can compare the calls afterwards.
 */
#include "tests/world/WorldTestSupport.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "state/cMonsterPawnData.h"
#include "engine/Time.h"
#include "framework/BaseAssetManager.h"
#include "tables/gen/cMapBasicTable.h"

namespace worldtest {

namespace {

// Each name needs a JSON file of the same name in the world fixtures. Part 04 without a part 03 is
// intended: a test relies on the gap.
const char* const kWorldScenes[] = {"WORLD_Fixture_01", "WORLD_Fixture_02",       "WORLD_FixtureHall_01",
                                    "MAP_Fixture_01",   "MAP_Fixture_01_PART_01", "MAP_Fixture_01_PART_02",
                                    "MAP_Fixture_01_PART_04", "MAP_Fixture_02",   "MAP_FixtureHall_01"};
const char* const kWorldTemplates[] = {"FX_MapPortalArrow_01", "FX_PortalTeleport"};

// Throws when the file is missing, so a test stops in SetUp and not later on an empty mesh. Binary
// mode keeps the bytes unchanged by newline translation.
std::vector<uint8_t> BakedWorldMesh() {
  std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/worldfield.navtiles", std::ios::binary);
  if (!in) throw std::runtime_error("missing baked scene worldfield");
  return {std::istreambuf_iterator<char>(in), {}};
}

// Scene texts are filed under a "world/" key that SceneContent then maps from the bare scene name,
// while templates use the bare name itself. The locators are updated last, once the entries are in
// the catalogue.
void RegisterWorldContent() {
  VORN::RegisterWorldClasses();
  VORN::WorldClasses::Register<WORLD_Fixture_01>();
  VORN::WorldClasses::Register<WORLD_Fixture_02>();
  VORN::WorldClasses::Register<WORLD_FixtureHall_01>();
  for (const char* scene : kWorldScenes) {
    const std::string key = std::string("world/") + scene;
    engine::AssetCatalogue::RegisterText(key, ReadWorldFixture(std::string(scene) + ".json"));
    engine::SceneContent::Register(scene, key);
  }
  for (const char* name : kWorldTemplates) {
    std::string error;
    auto doc = engine::SceneDocument::Parse(ReadWorldFixture(std::string(name) + ".json"), error);
    if (!doc) throw std::runtime_error(std::string(name) + ": " + error);
    // The callback holds its own copy of the document, because doc ends with this loop pass and
    // the template is instantiated later.
    engine::AssetCatalogue::RegisterTemplate(name, [d = *doc](engine::GameObject& root) { d.Instantiate(root.transform()); });
  }
  engine::AssetCatalogue::RegisterBytes("nav/worldfield", BakedWorldMesh());
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
}

}  // namespace

std::string ReadWorldFixture(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/world/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing world fixture " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Stands in for the leader's portal contact: colliders with another name are ignored. The portal
// position is stored before the flag goes up, so whoever sees the flag finds the matching
// position.
void FakePawn::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  if (!leader || !other) return;
  engine::GameObject* go = other->gameObject();
  if (go->name() != VORN::ZoneWorld::kPortalColliderName) return;
  if (VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld()) zone->SetCurTriggerPortalPos(go->transform()->position());
  Arvelin::WorldControl::isTriggerLeader = true;
}

// The pawn belongs to its engine object and the caller gets a borrowed pointer. It is not entered
// in a zone; tests do that with calls such as AddMonsterPawn. Its fields are set before Live runs.
FakePawn* MakePawn(int32_t id, VORN::ePawnType kind, const engine::Vector3& position, int64_t tableIndex) {
  auto* go = engine::GameObject::Create("Pawn " + std::to_string(id));
  go->transform()->SetPosition(position);
  auto* pawn = go->AddComponent<FakePawn>();
  pawn->id = id;
  pawn->kind = kind;
  pawn->tableIndex = tableIndex;
  pawn->Live();
  return pawn;
}

// Notes the id and leaves the pawn's object alone; null is ignored.
void FakePawnOps::ReturnPawn(VORN::BasePawn* pawn) {
  if (pawn) returned.push_back(pawn->GetPawnID());
}

void FakePawnOps::ReturnPet(VORN::BasePawn* pet) {
  if (pet) petsReturned.push_back(pet->GetPawnID());
}

// Answers the queued rents in order, with null where fail says so and a new pawn otherwise. An
// empty fail lets them succeed. Each rent is taken off the queue before its callback runs, so a
// callback may queue another, which this same call then answers.
void FakePawnOps::AnswerRents(std::function<bool(int64_t)> fail) {
  while (!rents.empty()) {
    Rent rent = std::move(rents.front());
    rents.pop_front();
    if (fail && fail(rent.tableIndex)) {
      if (rent.done) rent.done(nullptr);
      continue;
    }
    FakePawn* pawn = MakePawn(nextRentId++, VORN::ePawnType::PLAYER, {}, rent.tableIndex);
    if (rent.done) rent.done(pawn);
  }
}

engine::Routine FakeWorldWindows::OpenWindowAsync(std::string className, engine::AnyArgs args) {
  opened.push_back(className);
  if (className == VORN::WorldManager::kLoadingWindow) loadingArgs.push_back(args);
  // A negative count models a window that never finishes opening: it is listed in opened but not
  // in loaded. With 2, it counts as loaded after two frames.
  if (openFrames < 0) {
    for (;;) co_await engine::NextFrame{};
  }
  for (int i = 0; i < openFrames; ++i) co_await engine::NextFrame{};
  loaded[className] = true;
}

// A window that is not loaded is skipped, so a repeated call neither records nor notifies twice.
// The entry is erased before the event is raised, so a listener already sees the window as gone.
// The event goes out whatever notify is and carries it as its one argument.
void FakeWorldWindows::Destroy(std::string_view className, bool notify) {
  auto it = loaded.find(className);
  if (it == loaded.end()) return;
  loaded.erase(it);
  destroyed.emplace_back(std::string(className), notify);
  if (className == VORN::WorldManager::kLoadingWindow) {
    if (notify) ++mapLoadCompletes;
    if (VORN::EventManager* events = VORN::EventManager::inst()) {
      auto eventArgs = std::make_shared<std::vector<engine::Any>>();
      eventArgs->emplace_back(notify);
      events->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI, std::move(eventArgs));
    }
  }
}

// Completes at once: the pawn is in the zone before done runs, so the callback can find it there.
void FakePawnOps::CreateNpcPawn(VORN::ZoneWorld& world, const std::shared_ptr<VORN::cNonPlayerPawnData>& data,
                                std::function<void()> done) {
  npcCreations.push_back(data->PawnId());
  FakePawn* npc = MakePawn(data->PawnId(), VORN::ePawnType::NPC, data->Position(), data->GetTableIndex());
  world.AddNpcPawn(data->PawnId(), npc);
  if (done) done();
}

// Run at both ends of a test. Clearing the services, popups and pawn operations keeps the globals
// from pointing at a finished fixture's fakes.
void WorldTest::Reset() {
  VORN::DataManager::ResetForTests();
  VORN::UnregisterStateServices();
  engine::Engine::Reset();
  VORN::WorldManager::ForgetAutoMoveMapDataDicForTests();
  engine::Log::Reset();
  VORN::TableManager::ResetForTests();
  engine::PlayerPrefs::ResetForTests();
  VORN::SystemSettingDocument::ResetForTests();
  VORN::ConfigManager::SetAppServiceTypeSource(nullptr);
  VORN::GameServices::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::ZonePawnOps::Set(nullptr);
  Arvelin::BaseWorldManager::ClearCurWorld();
  Arvelin::WorldControl::ResetFlagsForTests();
  runtime::ResetUtcClock();
}

void WorldTest::SetUp() {
  Reset();
  VORN::GameServices services;
  services.windows = windows;
  VORN::GameServices::Set(services);
  VORN::Utils::SetPopupServices(popups);
  VORN::ZonePawnOps::Set(pawns);
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  bus = main->AddComponent<VORN::EventManager>();
  main->AddComponent<VORN::UpdateManager>();
  auto* assets = main->AddComponent<VORN::AssetManager>();
  // Started but not awaited; the Tick at the end of SetUp gives the managers a frame with tables
  // and content in place.
  assets->StartRoutine(assets->Initialize());
  wm = main->AddComponent<VORN::WorldManager>();
  wm->StartRoutine(wm->Initialize());
  wm->SetNetwork(net);
  wm->SetWaitLimitForTests(1.0f);
  dm = VORN::DataManager::inst();
  dm->Initialize(main);
  VORN::TableManager::CreateEnumDictionary();
  using TM = VORN::TableManager;
  LoadTable(TM::mapBasicTable(), "MapBasicTable.json");
  LoadTable(TM::assetTable(), "AssetTable.json");
  LoadTable(TM::mapPortalTable(), "MapPortalTable.json");
  LoadTable(TM::portalLinkTable(), "PortalLinkTable.json");
  LoadTable(TM::questBasicTable(), "QuestBasicTable.json");
  LoadTable(TM::stringTable(), "StringTable.json");
  LoadTable(TM::systemValueTable(), "SystemValueTable.json");
  RegisterWorldContent();
  Tick();
}

void WorldTest::TearDown() {
  // Callbacks may refer to locals of the finished test, so they go before Reset can raise
  // anything.
  for (auto& d : subs) d.Dispose();
  subs.clear();
  Reset();
}

// Checks before each frame and once more after the last, so a limit of 3 means at most three ticks
// and four checks.
bool WorldTest::TickUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Tick();
  }
  return done();
}

// The search advances in real time, not by frames, so each pass sleeps until it has finished and
// then ticks once to let the manager take the result. The 30 seconds are shared by the passes.
// Returns true at once if no search is running.
bool WorldTest::RouteSearched(int maxFrames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; i < maxFrames && wm->IsRouteSearching(); ++i) {
    while (!wm->IsRouteSearchFinished() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Tick();
  }
  return !wm->IsRouteSearching();
}

void WorldTest::Record(std::initializer_list<VORN::eEventType> types) {
  for (auto t : types)
    subs.push_back(VORN::EventManager::OnEventAsObservable(t).Subscribe([this, t](const auto&) { events.push_back(t); }));
}

// The flag is shared because the routine can outlive this call when the frames run out. Routine
// and flag are passed as parameters, not captured, since the coroutine frame keeps its parameters
// while the lambda object is gone after this statement.
bool WorldTest::Run(engine::Routine routine, int maxFrames) {
  auto done = std::make_shared<bool>(false);
  wm->StartRoutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
    co_await std::move(r);
    *d = true;
  }(std::move(routine), done));
  return TickUntil([done] { return *done; }, maxFrames);
}

// Index 100 opens the first fixture world and any other index the second. Map infos are updated
// before the open, if the table has a record. The result can be null, which callers check.
VORN::ZoneWorld* WorldTest::OpenField(int64_t mapIndex) {
  VORN::cMapBasicTable::RecordPtr record;
  if (VORN::TableManager::mapBasicTable()->TryGetRecord(mapIndex, record) && record) dm->UpdateMapInfos(*record);
  const std::string world = mapIndex == 100 ? "WORLD_Fixture_01" : "WORLD_Fixture_02";
  const std::string map = mapIndex == 100 ? "MAP_Fixture_01" : "MAP_Fixture_02";
  EXPECT_TRUE(Run(VORN::WorldManager::OpenWorldAsync(world, map)));
  Tick();
  return VORN::WorldManager::curZoneWorld();
}

// Writes three slots each time, so missing entries and a pawn id of 0 clear a slot, and entries
// past the third are ignored. Uids are the pawn id plus 5000: pawn 11 gets 5011.
void WorldTest::SetParty(const std::vector<std::tuple<int32_t, int64_t, int32_t>>& slots, int32_t leaderSlot) {
  for (int32_t slot = 0; slot < 3; ++slot) {
    std::shared_ptr<VORN::cUserPawnData> data;
    if (slot < static_cast<int32_t>(slots.size())) {
      const auto [pawnId, tableIndex, hp] = slots[slot];
      if (pawnId != 0) data = std::make_shared<VORN::cUserPawnData>(static_cast<uint64_t>(pawnId) + 5000, pawnId, tableIndex, hp);
    }
    if (data) data->SetSlot(slot);
    dm->SetUserPawnData(slot, data);
  }
  // The leader changes only if its slot was given and is occupied; otherwise the earlier leader
  // uid stays.
  if (leaderSlot < static_cast<int32_t>(slots.size()) && std::get<0>(slots[leaderSlot]) != 0)
    dm->SetLeaderUidProperty(static_cast<uint64_t>(std::get<0>(slots[leaderSlot])) + 5000);
}

std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_MovePortalT> WorldTest::PortalReply(
    VORN::eNetResultType result, int16_t moveType, int64_t terrain, std::optional<std::pair<std::string, uint32_t>> server) {
  auto r = std::make_shared<VORN::NetPacket::C2S::sNetRecv_MovePortalT>();
  r->Result = result;
  r->MoveType = moveType;
  r->TerrainIdx = terrain;
  r->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  r->Pos->X = 21;
  r->Pos->Z = -6;
  r->Pos->Direction = 90;
  r->ConnectKey = 0x5eedc0de;
  // Without a server argument the reply carries no server info.
  if (server) {
    r->ConnetChannelServerInfo = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
    r->ConnetChannelServerInfo->Ip = server->first;
    r->ConnetChannelServerInfo->Port = server->second;
  }
  return r;
}

}  // namespace worldtest
