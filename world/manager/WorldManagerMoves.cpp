// The map moves: portal and return-to-city requests, their replies, the
// move-server push and the reconnect to another game server.
#include <string>

#include "engine/Time.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Records_records.h"
#include "engine/SystemInfo.h"
#include "pawns/core/BasePawn.h"
#include "runtime/Format.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/GameMode.h"
#include "shell/MapScenes.h"
#include "shell/RunGameMode.h"
#include "shell/SceneManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldNetwork.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// Seconds, as engine::WaitForSeconds takes them. MoveMapAsync pauses this long between storing the
// new server's address and opening the connection to it.
constexpr float kWaitFor500Msec = 0.5f;
using NetPacket::C2S::sNetRecv_CharacterInitT;
using NetPacket::C2S::sNetRecv_ConnectT;
using NetPacket::C2S::sNetRecv_MovePortalT;
using NetPacket::C2S::sNetRecv_ReturnCityT;

// The result is the loading window's first argument and selects its kind of move. A type without
// its own case, NONE included, counts as BARRACK_TO_ZONE, so a new portal type needs a case here
// to get another kind.
eLoadingPageZoneMoveType LoadingKind(eNetPortalType type) {
  switch (type) {
    case eNetPortalType::PORTAL: return eLoadingPageZoneMoveType::PORTAL_TO_PORTAL;
    case eNetPortalType::WAYPOINT: return eLoadingPageZoneMoveType::WAYPOINT_TO_WAYPOINT;
    case eNetPortalType::MAP_LIMIT: return eLoadingPageZoneMoveType::ZONE_TO_DEMONIC;
    default: return eLoadingPageZoneMoveType::BARRACK_TO_ZONE;
  }
}

// The moves switch this off once the loading window is handled and on again at arrival or when
// they give up. MoveMapAsync also reads the same flag as part of its test that a running world
// load has ended. Without an event manager the call does nothing.
void SetAppearEvents(bool flow) {
  if (EventManager* bus = EventManager::inst()) bus->SetIsAppearEventObservable(flow);
}

bool LoadingWindowExists() { return GameServices::Windows().Exists(WorldManager::kLoadingWindow); }

// Destroyed without notifying the server (the first argument false).
void DestroyLoadingWindowSilently() {
  // Failure paths can overlap, for instance when FailReconnect runs twice, so an absent window is
  // an ordinary case and simply ends the call.
  if (!LoadingWindowExists()) return;
  engine::AnyList args;
  args.emplace_back(false);
  GameServices::Windows().DestroyWindowWithArgs(WorldManager::kLoadingWindow, std::move(args));
}

std::string Localized(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}

// The 4-hex fingerprint a log may show of a secret: enough to tell two apart.
std::string Fingerprint(uint32_t value) {
  // 32-bit FNV-1a over the four bytes of the value, lowest byte first. The multiplication is meant
  // to wrap, which is well defined for unsigned integers.
  uint32_t h = 2166136261u;
  for (int i = 0; i < 4; ++i) {
    h ^= (value >> (8 * i)) & 0xffu;
    h *= 16777619u;
  }
  // Folds the upper half onto the lower so that all 32 bits count: a hash of 0x12345678 gives
  // 0x5678 ^ 0x1234 = 0x444c. The mask also keeps the number within the positive int32_t range.
  return runtime::Format("{0:x4}", {static_cast<int32_t>((h ^ (h >> 16)) & 0xffffu)});
}

// Runs `routine` to its end and sets `done`.
engine::Routine RunAndMark(engine::Routine routine, std::shared_ptr<bool> done) {
  // The flag is shared because the waiting routine may reach its time limit and end first; this
  // one can then still write to it.
  co_await std::move(routine);
  *done = true;
}

// Counts a move routine for as long as its frame lives, so each co_return lowers the count without
// further code. It is a count and not a flag because a request routine starts MoveMapAsync before
// it has ended itself, and the two can overlap.
struct MoveCount {
  int& count;
  explicit MoveCount(int& c) : count(c) { ++count; }
  ~MoveCount() { --count; }
};

}  // namespace

// Decides which value the server gets. A MAP_LIMIT move sends valueIdx in any quest state, the
// others only from state 2 on: PORTAL with value 501 sends 0 in state 1 and 501 in state 2.
int64_t WorldManager::PortalValueIdx(eNetPortalType type, int64_t valueIdx, eQuestState questState) {
  return type == eNetPortalType::MAP_LIMIT || static_cast<int32_t>(questState) >= 2 ? valueIdx : 0;
}

// Polls once before the first frame, so a condition that already holds costs no frame, and once
// more after the last time step, so one that comes true on the final frame still counts. Unscaled
// time keeps the limit independent of the game's time scale. The limit is read once at the start,
// and `reached` refers to a local of the caller, which must stay alive until the wait ends.
engine::Routine WorldManager::WaitFor(std::function<bool()> ready, bool& reached) {
  const float limit = WaitLimit();
  float waited = 0.0f;
  reached = ready();
  while (!reached && waited < limit) {
    co_await engine::NextFrame{};
    waited += engine::Time::unscaledDeltaTime();
    reached = ready();
  }
}

// Undoes only what the moves share: the loading window and the appear events. Resetting
// _movePortalType, answering a callback and dropping the connection are left to the caller.
void WorldManager::AbandonMove(const std::string& why) {
  MyDebug::LogError("Map move given up: " + why);
  DestroyLoadingWindowSilently();
  SetAppearEvents(true);
}

// The callback hears true once the server has granted the move and MoveMap has been called, not
// when the player arrives. It hears false on refusal or a time limit, and nothing if the manager
// is gone by then.
void WorldManager::SendPkt_MovePortal(eNetPortalType type, int64_t typeIdx, int64_t valueIdx, eQuestState questState,
                                      std::function<void(bool)> callback) {
  StartRoutine(SendPkt_MovePortalAsync(type, typeIdx, valueIdx, questState, std::move(callback)));
}

engine::Routine WorldManager::SendPkt_MovePortalAsync(eNetPortalType type, int64_t typeIdx, int64_t valueIdx,
                                                      eQuestState questState, std::function<void(bool)> callback) {
  // Another move holds the loading window: this one is refused, and its
  // caller hears so (a chase must not stay armed, a walk must go on).
  if (LoadingWindowExists()) {
    MyDebug::LogError("SendPkt_MovePortal : another move is under way");
    if (callback) callback(false);
    co_return;
  }
  // Placed after the refusal above, so a request turned away is not counted as a running move.
  MoveCount moving(_moveRoutines);
  // The manager can disappear while this routine is suspended, so `self` is tested after each wait
  // before any member is touched.
  engine::Ref<WorldManager> self(this);
  engine::AnyList args;
  args.emplace_back(LoadingKind(type));
  args.emplace_back(type);
  args.emplace_back(typeIdx);
  // The window receives the caller's valueIdx unchanged; only the packet carries the value
  // filtered by PortalValueIdx.
  args.emplace_back(valueIdx);
  auto opened = std::make_shared<bool>(false);
  // Started as a routine of its own and not awaited directly, so that a window that does not
  // finish opening can be given up at the time limit.
  StartRoutine(RunAndMark(GameServices::Windows().OpenWindowAsync(kLoadingWindow, std::move(args)), opened));
  bool reached = false;
  auto windowOpened = [opened] { return *opened; };
  co_await WaitFor(std::move(windowOpened), reached);
  if (!self) co_return;
  SetAppearEvents(false);
  if (!reached) {
    AbandonMove("the loading window did not open");
    if (callback) callback(false);
    co_return;
  }
  // Set only when the window is up. Every failure from here on puts it back to NONE, here or in
  // RecvPkt_MovePortal, while a granted move leaves it set.
  _movePortalType = type;
  const int64_t sent = PortalValueIdx(type, valueIdx, questState);
  IWorldNetwork& network = Network();
  // The portal request goes out only after the network reports its paired requests as answered.
  co_await WaitFor([&network] { return network.IsRecvParPkt(); }, reached);
  if (!self) co_return;
  if (!reached) {
    AbandonMove("a paired request stayed unanswered");
    _movePortalType = eNetPortalType::NONE;
    if (callback) callback(false);
    co_return;
  }
  MyDebug::LogNet(runtime::Format("SendPktas_MovePartal : type = {0}, Idx = {1}, value = {2}, valueIdx = {3}, questState = {4}",
                                  {static_cast<int32_t>(type), typeIdx, valueIdx, sent, static_cast<int32_t>(questState)}));
  // Reply and flag are shared with the network callback, which may run after this routine has
  // ended. The first reply wins; later ones are dropped by the `answered` test.
  auto reply = std::make_shared<std::shared_ptr<sNetRecv_MovePortalT>>();
  auto answered = std::make_shared<bool>(false);
  network.SendMovePortal(type, typeIdx, sent, [reply, answered](std::shared_ptr<sNetRecv_MovePortalT> pkt) {
    if (*answered) return;
    *answered = true;
    *reply = std::move(pkt);
  });
  auto portalAnswered = [answered] { return *answered; };
  co_await WaitFor(std::move(portalAnswered), reached);
  if (!self) co_return;
  if (!reached) {
    *answered = true;  // a late reply is ignored
    AbandonMove("the portal reply did not come");
    _movePortalType = eNetPortalType::NONE;
    if (callback) callback(false);
    co_return;
  }
  const std::shared_ptr<sNetRecv_MovePortalT> pkt = *reply;
  // Runs before the result is examined here, because it takes a missing reply as well and does its
  // own messages and resetting. What is left for this routine on failure is the window, the appear
  // events and the callback.
  RecvPkt_MovePortal(pkt, type, typeIdx, valueIdx);
  if (pkt && pkt->Result == eNetResultType::SUCCESS) {
    if (callback) callback(true);
    co_return;
  }
  MyDebug::LogError(runtime::Format("RecvPkt_MovePortal : {0}", {static_cast<int32_t>(pkt ? pkt->Result : eNetResultType::FAIL)}));
  DestroyLoadingWindowSilently();
  SetAppearEvents(true);
  if (callback) callback(false);
}

// Turns the reply into either a move or a message. Every result but SUCCESS clears
// _movePortalType, and a missing reply is logged without a message to the player. The loading
// window is not touched on those paths; the sending routine closes it.
void WorldManager::RecvPkt_MovePortal(const std::shared_ptr<sNetRecv_MovePortalT>& pkt, eNetPortalType type,
                                      int64_t typeIdx, int64_t valueIdx) {
  if (!pkt) {
    _movePortalType = eNetPortalType::NONE;
    MyDebug::LogError("RecvPkt_MovePortal : no reply record");
    return;
  }
  if (pkt->Result == eNetResultType::NOT_CLEAR_QUEST) {
    _movePortalType = eNetPortalType::NONE;
    const cPortalLinkTable* links = TableManager::portalLinkTable();
    const cQuestBasicTable* quests = TableManager::questBasicTable();
    cPortalLinkTable::RecordPtr link;
    cQuestBasicTable::RecordPtr quest;
    // Only a PORTAL move has a link record that can name the quest still to be cleared. Other
    // types, and links without a required quest, get the general message. If the quest record is
    // missing, the message opens with an empty title.
    if (type == eNetPortalType::PORTAL && links && links->TryGetRecord(typeIdx, link) && link &&
        link->REQUIRE_QUEST_INDEX > 0) {
      std::string title;
      if (quests && quests->TryGetRecord(link->REQUIRE_QUEST_INDEX, quest) && quest)
        title = Localized(quest->QUEST_TITLE.view());
      // The span merely points at this variable, so it has to be a named local that lives until
      // OpenMsg returns.
      const runtime::FormatArg titleArg(title);
      Utils::OpenMsg("ERRMSG_NOT_CLEAR_QUEST2", std::span<const runtime::FormatArg>(&titleArg, 1));
    } else {
      Utils::OpenMsg(std::string_view("ERRMSG_NOT_CLEAR_QUEST"));
    }
    MyDebug::LogError(runtime::Format("RecvPkt_MovePortal : {0}", {static_cast<int32_t>(pkt->Result)}));
    return;
  }
  if (pkt->Result != eNetResultType::SUCCESS) {
    _movePortalType = eNetPortalType::NONE;
    Utils::OpenErrorMsg(pkt->Result);
    MyDebug::LogError(runtime::Format("RecvPkt_MovePortal : {0}", {static_cast<int32_t>(pkt->Result)}));
    return;
  }
  // The server's quest wins when it names one, otherwise the caller's valueIdx is kept: QuestIdx 0
  // with valueIdx 501 reserves 501. This is the unfiltered value, even if 0 was sent. A MAP_LIMIT
  // move leaves the earlier reservation as it is.
  if (type != eNetPortalType::MAP_LIMIT) _reserveQuestIndex = pkt->QuestIdx >= 1 ? pkt->QuestIdx : valueIdx;
  MyDebug::LogNet(runtime::Format("RecvPkt_MovePortal (SUCCESS) : MoveType = {0}, QuestIdx = {1}",
                                  {static_cast<int32_t>(pkt->MoveType), pkt->QuestIdx}));
  MoveMap(static_cast<eMoveMapType>(pkt->MoveType), pkt->TerrainIdx, pkt->Pos.get(), pkt->ConnectKey,
          pkt->ConnetChannelServerInfo.get());
}

// Asks for confirmation of the price and sends the portal request only from the popup's click
// action. The callback runs as soon as the request is started, so it says nothing about the
// server's answer. An unknown waypoint ends the call with no popup.
void WorldManager::MoveWaypoint(int64_t waypointIndex, std::function<void()> callback) {
  const cWaypointTable* waypoints = TableManager::waypointTable();
  cWaypointTable::RecordPtr waypoint;
  if (!waypoints || !waypoints->TryGetRecord(waypointIndex, waypoint) || !waypoint) return;
  // Price and index are copied out so that the click action, which runs later, needs no table
  // record.
  const int64_t price = waypoint->PRICE_VALUE;
  const int64_t index = waypoint->WAYPOINT_INDEX;
  CostPopupSetup setup;
  setup.title = Localized("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  setup.contents = Localized("UI_MSG_WAYPOINT_PRICE_CHECK", {Localized(waypoint->WAYPOINT_NAME_STRKEY.view())});
  setup.currencyType = static_cast<int64_t>(eNetCurrencyType::VIS);
  setup.amount = price;
  setup.isFreeText = price == 0;
  engine::Ref<WorldManager> self(this);
  setup.onClickAction = [self, price, index, callback = std::move(callback)](bool confirmed) {
    if (!confirmed || !self) return;
    DataManager* dm = DataManager::inst();
    // The balance is read at the click and not when the popup opens, since it may change in
    // between. With a price of 100 and 99 VIS the message opens and neither the request nor the
    // callback follows; a price of 0 skips the check altogether.
    if (price > 0 && (!dm || dm->GetCurrencyCount(eNetCurrencyType::VIS) < price)) {
      constexpr const char* kKey = "UI_POPUP_ENCHANT_VIS_LACK";
      Utils::Popups().OpenKeyedMessagePanel(kKey, Localized(kKey), std::nullopt);
      return;
    }
    self->SendPkt_MovePortal(eNetPortalType::WAYPOINT, index, 0, eQuestState::QUEST_NONE, nullptr);
    if (callback) callback();
  };
  Utils::Popups().OpenCostPopup(std::move(setup));
}

// The current map's area type picks the outcome: an exit popup in ZONE_LIMIT, a plain message in
// ZONE_CITY, a one-button refusal in INSTANCE_PVP and a confirmation elsewhere. A map without a
// record counts as NONE and so gets the confirmation.
void WorldManager::OpenPopupReturnCity() {
  DataManager* dm = DataManager::inst();
  const cMapBasicTable* maps = TableManager::mapBasicTable();
  if (!dm || !maps) return;
  cMapBasicTable::RecordPtr current;
  const eNetAreaType area =
      maps->TryGetRecord(dm->curMapIndex(), current) && current ? current->AREA_TYPE : eNetAreaType::NONE;
  PopupServices& popups = Utils::Popups();
  if (area == eNetAreaType::ZONE_LIMIT) {
    popups.OpenWindow("UIPopup_DungeonExit");
    return;
  }
  if (area == eNetAreaType::ZONE_CITY) {
    Utils::OpenMsg(std::string_view("UI_RETURN_CITY_NOT_TEXT"));
    return;
  }
  DialogSetup setup;
  setup.title = Localized("UI_RETURN_CITY_TITLE");
  if (area == eNetAreaType::INSTANCE_PVP) {
    setup.contents = Localized("UI_RETURN_CITY_NOT_TEXT");
    setup.buttonType = eDialogButtonType::MiddleButton;
    setup.buttonTexts = {Localized("UI_BTN_STRING_OK")};
    setup.onClickAction = [](eDialogButtonType) { GameServices::Windows().CloseTopWindow(); };
    popups.OpenDialog(eDialogWindow::Common, std::move(setup));
    return;
  }
  // With 0 there is no city to look up, and the confirmation opens without the sentence that names
  // one.
  const int64_t city = dm->LastCityMapIndex();
  if (city != 0) {
    cMapBasicTable::RecordPtr cityRecord;
    // For a baron the name comes from the first VAVIREDIZ record that is a city, with no fallback
    // to the last city if none matches. This affects the text alone; the request still carries
    // `city`.
    if (dm->BaronData().CurBaronState() == eNetBaronStateType::BARON && maps->Records()) {
      for (const auto& entry : *maps->Records()) {
        const auto& r = entry.value;
        if (r && r->CITY_TYPE == eCityType::VAVIREDIZ && r->AREA_TYPE == eNetAreaType::ZONE_CITY) {
          cityRecord = r;
          break;
        }
      }
    } else {
      maps->TryGetRecord(city, cityRecord);
    }
    if (cityRecord) setup.contents = Localized("UI_RETURN_CITY_TEXT", {Localized(cityRecord->MAP_TITLE_STRKEY.view())});
  }
  setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  setup.buttonTexts = {Localized("UI_BTN_STRING_CANCEL"), Localized("UI_BTN_STRING_OK")};
  engine::Ref<WorldManager> self(this);
  // The dialog may outlive the manager, so the action holds a Ref and tests it. The dialog closes
  // on either button, whether or not a request could be sent.
  setup.onClickAction = [self, city](eDialogButtonType button) {
    if (button == eDialogButtonType::RightButton) {
      if (self) self->SendPkt_ReturnCity(city);
      Utils::Popups().CloseDialog(eDialogWindow::Common);
    } else if (button == eDialogButtonType::LeftButton) {
      Utils::Popups().CloseDialog(eDialogWindow::Common);
    }
  };
  popups.OpenDialog(eDialogWindow::Common, std::move(setup));
}

void WorldManager::SendPkt_ReturnCity(int64_t cityMapIndex) { StartRoutine(SendPkt_ReturnCityAsync(cityMapIndex)); }

// Follows the same steps as the portal request, with three differences: no callback, no wait for
// paired requests, and no log entry when an open loading window turns it away.
engine::Routine WorldManager::SendPkt_ReturnCityAsync(int64_t cityMapIndex) {
  if (LoadingWindowExists()) co_return;
  MoveCount moving(_moveRoutines);
  engine::Ref<WorldManager> self(this);
  engine::AnyList args;
  args.emplace_back(eLoadingPageZoneMoveType::RETURN_TO_CITY);
  args.emplace_back(cityMapIndex);
  auto opened = std::make_shared<bool>(false);
  StartRoutine(RunAndMark(GameServices::Windows().OpenWindowAsync(kLoadingWindow, std::move(args)), opened));
  bool reached = false;
  auto windowOpened = [opened] { return *opened; };
  co_await WaitFor(std::move(windowOpened), reached);
  if (!self) co_return;
  SetAppearEvents(false);
  if (!reached) {
    AbandonMove("the loading window did not open");
    co_return;
  }
  auto reply = std::make_shared<std::shared_ptr<sNetRecv_ReturnCityT>>();
  auto answered = std::make_shared<bool>(false);
  Network().SendReturnCity(cityMapIndex, [reply, answered](std::shared_ptr<sNetRecv_ReturnCityT> pkt) {
    if (*answered) return;
    *answered = true;
    *reply = std::move(pkt);
  });
  MyDebug::LogNet("SendPkt_ReturnCity");
  auto cityAnswered = [answered] { return *answered; };
  co_await WaitFor(std::move(cityAnswered), reached);
  if (!self) co_return;
  // Reaching the limit does not leave the routine. Marking the request as answered shuts out a
  // late reply, `pkt` stays null, and the code below treats that as FAIL, so the player sees the
  // same dialog as after a refusal.
  if (!reached) *answered = true;
  const std::shared_ptr<sNetRecv_ReturnCityT> pkt = *reply;
  if (pkt && pkt->Result == eNetResultType::SUCCESS) {
    MyDebug::LogNet(runtime::Format("RecvtPkt_ReturnCity (SUCCESS) : MoveType = {0}, TerrainIdx = {1}",
                                    {static_cast<int32_t>(pkt->MoveType), pkt->TerrainIdx}));
    // Auto-move and the selected quest are dropped only once the return is granted, and before the
    // move starts. A refused return leaves both as they were.
    _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
    ClearAutoMoveDestinationData();
    if (DataManager* dm = DataManager::inst()) dm->QuestDatas().CurSelectedQuestIndex(0);
    MoveMap(static_cast<eMoveMapType>(pkt->MoveType), pkt->TerrainIdx, pkt->Pos.get(), pkt->ConnectKey,
            pkt->ConnetChannelServerInfo.get());
    co_return;
  }
  // A missing reply is reported as FAIL. Only CANT_BECAUSE_MEZ_STATE has a text of its own; the
  // other results share the general refusal.
  const eNetResultType result = pkt ? pkt->Result : eNetResultType::FAIL;
  DestroyLoadingWindowSilently();
  SetAppearEvents(true);
  DialogSetup setup;
  setup.title = Localized("UI_RETURN_CITY_TITLE");
  setup.contentsKey =
      result == eNetResultType::CANT_BECAUSE_MEZ_STATE ? "ERRMSG_CANT_BECAUSE_MEZ_STATE" : "UI_RETURN_CITY_NOT_TEXT";
  setup.contents = Localized(setup.contentsKey);
  setup.buttonType = eDialogButtonType::MiddleButton;
  setup.buttonTexts = {Localized("UI_OK_BUTTON")};
  setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
  MyDebug::LogError(runtime::Format("RecvtPkt_ReturnCity {0} ClientParam :: MapIndex {1}",
                                    {static_cast<int32_t>(result), cityMapIndex}));
}

// Must pass before MoveMapAsync dereferences Ip and narrows Port to int32_t. It checks form only:
// a non-empty address without an embedded NUL, which would cut the text short wherever it is read
// as a C string, and a port from 1 to 65535, so 0 and 65536 both fail.
bool WorldManager::IsUsableServer(const NetPacket::sNetServerInfoT* server) {
  if (!server || !server->Ip || server->Ip->empty()) return false;
  if (server->Ip->find('\0') != std::string::npos) return false;
  return server->Port >= 1 && server->Port <= 65535;
}

// Sorts the server's move by type without waiting. MoveMap_OutServer only asks the network layer
// to disconnect and starts no routine; the in-server and reconnect types go on in MoveMapAsync.
// Interaction and target data are cleared for every type once a zone exists.
void WorldManager::MoveMap(eMoveMapType type, int64_t destMapIndex, const NetPacket::sNetPositionT* pos,
                           uint32_t connectKey, const NetPacket::sNetServerInfoT* server) {
  ZoneWorld* zone = curZoneWorld();
  if (!zone) {
    MyDebug::LogError("MoveMap : no zone world is current");
    DestroyLoadingWindowSilently();
    SetAppearEvents(true);
    return;
  }
  MyDebug::Log(runtime::Format("!!! MoveMap : eMoveMapType = {0}", {static_cast<int32_t>(type)}));
  zone->ClearInteractionList();
  zone->ClearTargetData();
  if (type == eMoveMapType::MoveMap_OutServer) {
    Network().SetDisconnectMe(true);
    return;
  }
  // The type is cast from a number in the reply, so values the enum does not handle can get this
  // far. They end the move instead of leaving the loading window up.
  if (type != eMoveMapType::MoveMap_InServer && type != eMoveMapType::ReconnectMoveMap) {
    MyDebug::LogError(runtime::Format("MoveMap : unknown move type {0}", {static_cast<int32_t>(type)}));
    DestroyLoadingWindowSilently();
    SetAppearEvents(true);
    return;
  }
  // `pos` and `server` belong to the reply record, which may be gone while MoveMapAsync is still
  // waiting, so their contents are copied first. Without a position the move uses the zero vector
  // and direction 0.
  std::shared_ptr<NetPacket::sNetServerInfoT> serverCopy;
  if (server) serverCopy = std::make_shared<NetPacket::sNetServerInfoT>(*server);
  const engine::Vector3 position = pos ? engine::Vector3(pos->X, pos->Y, pos->Z) : engine::Vector3::zero();
  const float direction = pos ? pos->Direction : 0.0f;
  StartRoutine(MoveMapAsync(type, destMapIndex, position, direction, connectKey, std::move(serverCopy)));
}

// Runs beside MoveMapAsync, which does not wait for it, so the move goes on while the cut scene
// loads.
engine::Routine WorldManager::WaitLoadCutScene() {
  engine::Ref<WorldManager> self(this);
  // Bounded: a cut scene that never reports its load still lets the room go.
  for (float waited = 0.0f; ClientStateServices::Get().IsCutSceneLoad() && waited < kWaitLoadCutSceneSeconds;
       waited += engine::Time::unscaledDeltaTime())
    co_await engine::NextFrame{};
  if (self) self->CloseScoutRoom(true, true);
}

// Prepares the client, then carries out the move. It takes down scouting, ensures a loading
// window, waits for window openings and any world load, and clears the old map's pawns and data.
// After that an in-server move finishes on this connection, while a reconnecting one changes
// server and continues in ReconnectAsync.
engine::Routine WorldManager::MoveMapAsync(eMoveMapType type, int64_t destMapIndex, engine::Vector3 position,
                                           float direction, uint32_t connectKey,
                                           std::shared_ptr<NetPacket::sNetServerInfoT> server) {
  MoveCount moving(_moveRoutines);
  engine::Ref<WorldManager> self(this);
  DataManager* dm = DataManager::inst();
  if (!dm) co_return;
  if (dm->IsScouting) {
    dm->IsScouting = false;
    // A move the server makes while the scouting room is up takes it down:
    // after its cut scene has loaded, or at once with every window home.
    if (ClientStateServices::Get().IsCutSceneStart()) {
      StartRoutine(WaitLoadCutScene());
    } else {
      CloseScoutRoom(true, true);
      ModelServices::Windows().CloseWindowToHome();
    }
  }
  IGameWindows& windows = GameServices::Windows();
  if (windows.Exists("UIPanel_SemiGachaHero")) windows.CloseWindow("UIPanel_SemiGachaHero");
  // Starts as true because the wait below is skipped when a portal or return request has already
  // opened the window. A move that arrives without one opens it here, with no arguments.
  bool reached = true;
  if (!LoadingWindowExists()) {
    auto opened = std::make_shared<bool>(false);
    StartRoutine(RunAndMark(windows.OpenWindowAsync(kLoadingWindow), opened));
    auto windowOpened = [opened] { return *opened; };
    co_await WaitFor(std::move(windowOpened), reached);
    if (!self) co_return;
    if (!reached) {
      AbandonMove("the loading window did not open");
      co_return;
    }
  }
  co_await WaitFor([] { return Arvelin::BaseUIManager::IsCompleteOpenWindow(); }, reached);
  if (!self) co_return;
  if (!reached) {
    AbandonMove("the window openings did not complete");
    co_return;
  }
  // The appear events are tested only while a world load is running. The request routines have
  // already switched them off, so an unconditional wait could use up its whole limit with no load
  // to wait for.
  if (Arvelin::WorldControl::isLoadingWorld) {
    co_await WaitFor(
        [] {
          EventManager* bus = EventManager::inst();
          return !Arvelin::WorldControl::isLoadingWorld && (!bus || bus->IsAppearEventObservable());
        },
        reached);
    if (!self) co_return;
    if (!reached) {
      AbandonMove("a world load did not end");
      co_return;
    }
  }
  // Fetched only now, because the current zone may have changed during the waits since MoveMap
  // looked at it.
  ZoneWorld* zone = curZoneWorld();
  if (!zone) {
    AbandonMove("no zone world is current");
    co_return;
  }
  GameServices::Sound().ClearLoopPlayList();
  zone->SetUserPawnState(ePawnState::STATE_IDLE);
  // Decided once, before anything updates the current map, and handed to both clearing calls so
  // that they agree on whether the player stays on this map.
  const bool changeWorld = destMapIndex != dm->curMapIndex();
  zone->ForceDisappearAllPawn(changeWorld);
  dm->ClearOtherDatas(changeWorld);
  if (EventManager* bus = EventManager::inst()) {
    bus->OnCallEvent(eEventType::CLEAR_ALL_FLOATING);
    bus->OnCallEvent(eEventType::CLEAR_FX);
    bus->OnCallEvent(eEventType::CLEAR_INDICATOR);
  }
  // Repeated here because a move without a preceding request has not switched the events off yet,
  // and a finished world load may have switched them on again.
  SetAppearEvents(false);

  if (type == eMoveMapType::MoveMap_InServer) {
    if (changeWorld) {
      Network().ChangeTerrainChat(destMapIndex);
      // From here the run mode carries the move, so this routine ends with the loading window
      // still up and the appear events off.
      if (RunGameMode* run = GameMode::runMode()) {
        run->MoveWorldToWorld(destMapIndex, position, direction);
      } else {
        AbandonMove("no run mode carries the move to another map");
      }
      co_return;
    }
    SameMapArrival(position, direction, false);
    co_return;
  }
  // A reconnecting move: the connection goes to the server the message names.
  _reconnectFailed = false;
  // Stored before connecting, since ReconnectAsync reads the key back from the data manager for
  // its connect request.
  dm->SetConnectKey(connectKey);
  if (!IsUsableServer(server.get())) {
    FailReconnect("the server named for the move is no usable address");
    co_return;
  }
  dm->SetConnetedChannelServerInfo(server);
  co_await engine::WaitForSeconds{kWaitFor500Msec};
  if (!self) co_return;
  // Three states: empty while there is no answer, false for a failed connection, true for an
  // established one. It is shared so that a callback arriving after the time limit still has
  // somewhere to write.
  auto connected = std::make_shared<std::optional<bool>>();
  StartRoutine(Network().Reconnect(*server->Ip, static_cast<int32_t>(server->Port),
                                   [connected](bool up) { *connected = up; }));
  auto serverAnswered = [connected] { return connected->has_value(); };
  co_await WaitFor(std::move(serverAnswered), reached);
  if (!self) co_return;
  if (!reached || !connected->value_or(false)) {
    FailReconnect("the game server named for the move did not answer");
    co_return;
  }
  co_await ReconnectAsync(destMapIndex, position, direction);
}

// Several steps of one reconnect can fail, but the flag lets only the first drop the connection
// and return to the start. MoveMapAsync clears it before each new attempt, and the waits in
// ReconnectAsync also test it so as to end at once.
void WorldManager::FailReconnect(const std::string& why) {
  AbandonMove(why);
  if (_reconnectFailed) return;
  _reconnectFailed = true;
  Network().DisconnectToStart();
}

// Signs in again on the connection MoveMapAsync has just established: connect, wait for the
// barrack information, initialise the character, then arrive. Each step depends on the data of the
// one before, so their order is fixed.
engine::Routine WorldManager::ReconnectAsync(int64_t destMapIndex, engine::Vector3 position, float direction) {
  engine::Ref<WorldManager> self(this);
  DataManager* dm = DataManager::inst();
  // The character initialisation below already names the destination's map:
  // whether the move stays on its map is judged by the map it left.
  const int64_t leftMap = dm->curMapIndex();
  _isCompleteConnect = false;
  std::optional<std::string> deviceId;
  if (SystemSettingDocument::ALLOW_COLLECT_DEVCIE_ID()) deviceId = engine::SystemInfo::deviceUniqueIdentifier();
  // The connect key and the device id are secrets: the log shows a fingerprint of the key only.
  MyDebug::LogNet(runtime::Format("SendPkt_Connect {0} // key {1} // {2}",
                                  {dm->AccountId().value_or(""), Fingerprint(dm->ConnectKey()),
                                   static_cast<int32_t>(dm->UserType())}));
  // Cleared before sending, as is _isCompleteConnect above. A value left from the previous server
  // would satisfy the wait below before the new one has answered.
  dm->SetIsRecvBarrackInfo(false);
  auto connectAnswered = std::make_shared<bool>(false);
  Network().SendConnect(dm->AccountId(), dm->ConnectKey(), dm->UserType(), deviceId,
                        [self, connectAnswered](std::shared_ptr<sNetRecv_ConnectT> pkt) {
                          // Handles one reply at most, and none after the time limit, which sets
                          // the same flag.
                          if (*connectAnswered || !self) return;
                          *connectAnswered = true;
                          if (pkt && pkt->Result == eNetResultType::SUCCESS) {
                            if (DataManager* d = DataManager::inst()) d->SetAccountId(pkt->Id);
                            self->_isCompleteConnect = true;
                            MyDebug::LogNet("RecvtPkt_Connect (SUCCESS)");
                          } else {
                            MyDebug::LogError(runtime::Format(
                                "RecvtPkt_Connect : {0}",
                                {static_cast<int32_t>(pkt ? pkt->Result : eNetResultType::FAIL)}));
                            self->FailReconnect("the connect was refused");
                          }
                        });
  MyDebug::LogNet("SendPkt_Connect");
  bool reached = false;
  auto barrackReady = [self, connectAnswered] {
    DataManager* d = DataManager::inst();
    // Also true when the manager is gone or the reconnect has failed, which ends the wait early. A
    // reached wait is therefore not yet a success, and the line after it tests both cases first.
    return !self || self->_reconnectFailed || (self->_isCompleteConnect && d && d->IsRecvBarrackInfo());
  };
  co_await WaitFor(std::move(barrackReady), reached);
  if (!self || _reconnectFailed) co_return;
  if (!reached) {
    *connectAnswered = true;
    FailReconnect("the connect reply or the barrack information did not come");
    co_return;
  }
  // Cleared before the request for the same reason as the barrack flag: the wait must see this
  // server's initialisation and not an earlier one.
  dm->SetIsCharacterInitComplete(false);
  auto initAnswered = std::make_shared<bool>(false);
  Network().SendCharacterInit([self, initAnswered](std::shared_ptr<sNetRecv_CharacterInitT> pkt) {
    if (*initAnswered || !self) return;
    *initAnswered = true;
    DataManager* d = DataManager::inst();
    // A missing data manager counts as a refusal too, because there would be nowhere to put the
    // character data.
    if (pkt && pkt->Result == eNetResultType::SUCCESS && d) {
      d->SetupRecvPkt_CharacterInit(*pkt);
      MyDebug::LogNet("RecvtPkt_CharacterInit (SUCCESS)");
    } else {
      MyDebug::LogError(runtime::Format("RecvtPkt_CharacterInit ({0})",
                                        {static_cast<int32_t>(pkt ? pkt->Result : eNetResultType::FAIL)}));
      self->FailReconnect("the character initialisation was refused");
    }
  });
  // Waits for the data manager to report completion, not merely for the reply to arrive.
  auto characterReady = [self] {
    DataManager* d = DataManager::inst();
    return !self || self->_reconnectFailed || (d && d->IsCharacterInitComplete());
  };
  co_await WaitFor(std::move(characterReady), reached);
  if (!self || _reconnectFailed) co_return;
  if (!reached) {
    *initAnswered = true;
    FailReconnect("the character initialisation did not come");
    co_return;
  }
  // For example, leaving map 10 for map 10 takes this branch even though the current map has been
  // set anew. The pawn data is refreshed first, so the team is placed with what the new server
  // sent.
  if (destMapIndex == leftMap) {
    if (ZoneWorld* zone = curZoneWorld()) zone->RefreshPawnData();
    SameMapArrival(position, direction, true);
    co_return;
  }
  // The returned value tells who carries the move on. None means nobody does, and RunScene and
  // InstanceScene need a scene manager; in those cases the window is closed below. Any other value
  // leaves it to be closed by whatever carries the move.
  const eMapMoveScene scene = ReconnectMoveMapScene(destMapIndex, position, direction);
  Network().ChangeTerrainChat(destMapIndex);
  // Without a scene or world move to end it, the move ends here.
  if (scene == eMapMoveScene::None ||
      ((scene == eMapMoveScene::RunScene || scene == eMapMoveScene::InstanceScene) && !SceneManager::inst()))
    AbandonMove("nothing carries the reconnected move to its map");
}

// Finishes a move whose destination is the map the player is already on, so no world is loaded.
// In-server moves and reconnects share the placing of the team and differ in the pet rule and in
// how the loading window goes away.
void WorldManager::SameMapArrival(const engine::Vector3& position, float direction, bool reconnected) {
  DataManager* dm = DataManager::inst();
  ZoneWorld* zone = curZoneWorld();
  if (zone) {
    zone->ResetTeamPosition(position, direction);
    zone->CreateUserPawnFloating();
  }
  if (dm) dm->SendPkt_GetAround();
  // With no pet equipped (index 0) an in-server move skips this, while a reconnect still makes the
  // call with 0. Both need a leader pawn.
  if (dm && zone && zone->GetLeaderPawn() && (reconnected || dm->PetData().EquipPetIdx() > 0)) {
    if (IStatePlayerPawn* leader = zone->LeaderPawn())
      dm->AppearPetPawn(dm->FamilyUid(), dm->PetData().EquipPetIdx(), leader);
  }
  // Comes after the team has its new position, which ends the pause in appear events that began in
  // MoveMapAsync.
  SetAppearEvents(true);
  if (!reconnected) {
    DestroyLoadingWindowSilently();
    SetLastAutoMove();
    return;
  }
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::COMMON_CHARACTER_CHANGE);
  // A reconnect closes the window through the ordinary call, without the argument that suppresses
  // the server notice. CheckAutoMove is called directly only if no window is left to close.
  if (LoadingWindowExists()) {
    GameServices::Windows().DestroyWindow(kLoadingWindow);
  } else {
    CheckAutoMove();
  }
}

}  // namespace VORN
