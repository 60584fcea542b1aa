#pragma once
// The push sweep's fixture and rows: every game-server push as the running
// client takes it. A row holds the push's buffer as JSON (made into bytes by
// FlatBuffers' own parser), what the player holds before it, and what the
// player then sees (a model field, an event and its payload, a window, a
// toast or a chat line), read the same way before and after.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/handlers/PushDispatch.h"
#include "net/tcp/NetFrame.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/ModelServices.h"
#include "messages/c2s/Barrack_records.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/StateTestSupport.h"

namespace pushsweep {

using namespace VORN;

#include "tests/state/EventPayloads.inc"

// The windows the push handlers open, as lines; the windows named in `open` are shown.
struct SweepUi final : INetPushUI {
  std::vector<std::string> lines;
  std::set<ePushWindow> open = {ePushWindow::UIPanel_CashShopMain};
  bool IsOpen(ePushWindow w) const override { return open.count(w) > 0; }
  void Close(ePushWindow w) override { lines.push_back("close " + std::to_string(static_cast<int>(w))); }
  void CloseAllTutorials() override { lines.push_back("tutorials closed"); }
  void OpenTopCommon(const std::string& title, const std::string& text, const std::string& button,
                     std::function<void()>) override {
    lines.push_back("top " + title + " / " + text + " / " + button);
  }
  void OpenPopupCheck(const std::string& key) override { lines.push_back("check " + key); }
  void OpenErrorMsg(eNetResultType r) override { lines.push_back("error " + std::string(EnumNameeNetResultType(r))); }
  void OpenMsg(const std::string& text) override { lines.push_back("message " + text); }
  void ShowToastRewardMini(const std::string& text) override { lines.push_back("toast " + text); }
  void OpenNoticeMessage(const std::string& text, eNetIngameMsgType) override { lines.push_back("notice " + text); }
  void OpenGetEpicMessage(const std::string& text, eNetIngameMsgType) override { lines.push_back("epic " + text); }
  void PetMainAcquireAlarm() override { lines.push_back("pet alarm"); }
  void CashShopGainCashItem() override { lines.push_back("cash shop gained"); }
  void AchievementMainUpdatePointInfo() override { lines.push_back("achievement points"); }
  void QueueCollectionBookComplete(int64_t heroCollection, const std::vector<HeroGrowAbility>& sums) override {
    std::string line = "collection " + std::to_string(heroCollection);
    for (const auto& s : sums) line += " " + std::to_string(s.abilityType) + "=" + std::to_string(s.value);
    lines.push_back(line);
  }
  void ShowGachaCutScene(int64_t box, int32_t scene, const NetPacket::C2S::sNetRecv_NtfyShopBuyT&,
                         std::shared_ptr<const tbl::cShopBasicTable_Record>) override {
    lines.push_back("draw " + std::to_string(box) + " scene " + std::to_string(scene));
  }
  void ReconnectMoveMap(int64_t terrain, const NetPacket::sNetPositionT& pos, uint32_t,
                        const NetPacket::sNetServerInfoT& server) override {
    lines.push_back("move map " + std::to_string(terrain) + " x " + std::to_string(static_cast<int>(pos.X)) +
                    " server " + std::to_string(server.ServerId));
  }
  void QuitPlayer() override { lines.push_back("quit"); }
  void DelayCall(float seconds, std::function<void()>) override {
    lines.push_back("quit after " + std::to_string(static_cast<int>(seconds)));
  }
};

struct SweepStateUi final : IStateUI {
  std::vector<std::string> lines;
  void OpenCharacterPowerUpgrade(int32_t, int32_t, const runtime::Dictionary<int32_t, float>&) override {}
  bool HasRunMain() override { return true; }
  void SetRunMainAlarmMark(ePanelBtnType b, bool show) override {
    lines.push_back("alarm " + std::to_string(static_cast<int>(b)) + (show ? " on" : " off"));
  }
  void AddBaronNotice(bool isEnter, const std::string& name, int32_t level) override {
    lines.push_back(std::string(isEnter ? "outlaw entered " : "outlaw level ") + name + " " + std::to_string(level));
  }
};

// The message panel and dialogs the models open, as lines.
struct SweepPopups final : PopupServices {
  std::vector<std::string> lines;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { lines.push_back("panel " + text); }
  void OpenDialog(eDialogWindow, DialogSetup setup) override { lines.push_back("dialog " + setup.contents); }
};

// The windows the content models open or ask about.
struct SweepWindows final : IModelWindows {
  std::vector<std::string> lines;
  std::string open;
  void OpenWindow(std::string_view w, engine::AnyArgs) override { lines.push_back("open " + std::string(w)); }
  bool HasOpenWindow(std::string_view w) override { return open == w; }
  bool IsWindowShown(std::string_view w) override { return open == w; }
};

class PushSweepState : public statetest::Loopback<statetest::StateTest> {
 public:
  void SetUp() override {
    statetest::Loopback<statetest::StateTest>::SetUp();
    popups = std::make_shared<SweepPopups>();
    Utils::SetPopupServices(popups);
    ModelServices::Set({&windows, nullptr, nullptr});
    dm->SetServices({&world, &stateUi, &sound, &device, &analytics});
    auto services = nm->PushServices();
    services.ui = &pushUi;
    nm->SetPushServices(services);
    world.zone = &zone;  // on a field
    bus->SetIsAppearEventObservable(true);
    bus->SetIsBuffItemEventObservable(true);
    for (int32_t t = 0; t < kEventTypeCount; ++t)
      subs.push_back(EventManager::OnEventAsObservable(static_cast<eEventType>(t))
                         .Subscribe([this](const std::shared_ptr<cEventBase>& r) {
                           // A kind's record is reused by its next raise: what it carried is read now.
                           raised.push_back({r->_eventType, EventPayload(*r), r});
                         }));
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    if (silentPeer >= 0) ::close(silentPeer);
    ModelServices::Reset();
    Utils::SetPopupServices(nullptr);
    statetest::Loopback<statetest::StateTest>::TearDown();
  }
  // The names of the events raised, in order.
  std::string Raised() const {
    std::string out;
    for (const auto& r : raised) out += (out.empty() ? "" : " ") + std::string(EventTypeName(r.type));
    return out;
  }
  template <class E>
  const E* Last(eEventType type) const {
    for (auto it = raised.rbegin(); it != raised.rend(); ++it)
      if (it->type == type) return dynamic_cast<const E*>(it->record.get());
    return nullptr;
  }
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " | ") + l;
    return out;
  }
  std::string Chat(eChatType type) {
    std::string out;
    for (const auto& l : dm->ChatTypeLog()[type]) out += (out.empty() ? "" : " | ") + l._message.value_or("");
    return out;
  }
  std::string SystemChat() { return Chat(eChatType::SYSTEM); }
  // Straight into the push dispatch, as the game connection's pump hands a frame over.
  bool Dispatch(uint32_t id, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(5, 0);
    frame.insert(frame.end(), payload.begin(), payload.end());
    const Arvelin::NetFrame aligned(frame);
    return DispatchPush(nm, id, aligned.bytes(), 5).value_or(false);
  }

  // Each raised event of these types with what it carried, in order.
  std::string Events(std::initializer_list<eEventType> types) const {
    std::string out;
    for (const auto& r : raised) {
      if (std::find(types.begin(), types.end(), r.type) == types.end()) continue;
      out += (out.empty() ? "" : " | ") + std::string(EventTypeName(r.type)) + (r.payload.empty() ? "" : " " + r.payload);
    }
    return out;
  }

  std::string Popups() const { return Lines(popups->lines); }
  // The log line that starts with `from`, from there to its end (less its
  // colour tag); empty before a row's arrange starts the capture.
  std::string LogLine(std::string_view from) const {
    if (!logs) return std::string();
    for (const auto& e : logs->entries()) {
      const size_t at = e.message.find(from);
      if (at == std::string::npos) continue;
      std::string line = e.message.substr(at);
      if (const size_t tag = line.find("</color>"); tag != std::string::npos) line.erase(tag);
      return line;
    }
    return std::string();
  }
  // A loopback port that takes connections and never answers, so a request
  // to it stays in flight; 0 when none could be made.
  uint16_t SilentPeerPort() {
    silentPeer = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (silentPeer < 0 || ::bind(silentPeer, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(silentPeer, 4) != 0 || ::getsockname(silentPeer, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return 0;
    return ntohs(addr.sin_port);
  }

  SweepUi pushUi;
  SweepStateUi stateUi;
  std::shared_ptr<SweepPopups> popups;
  SweepWindows windows;
  int silentPeer = -1;
  statetest::FakeZone zone;
  std::optional<engine::LogCapture> logs;
  struct Raise {
    eEventType type;
    std::string payload;
    std::shared_ptr<cEventBase> record;
  };
  std::vector<Raise> raised;
};

using Fixture = PushSweepState;

struct SweepRow {
  const char* push;
  const char* json;
  std::function<void(Fixture&)> arrange;
  std::function<std::string(Fixture&)> observe;
  std::string expect;
};

inline void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.push; }

// The rows, by the handlers' families.
std::vector<SweepRow> FieldSweepRows();
std::vector<SweepRow> PossessionSweepRows();
std::vector<SweepRow> GroupSweepRows();
std::vector<SweepRow> AccountSweepRows();

// ---- What many rows arrange and read.

inline void Strings(std::string_view json) { statetest::StateTest::Rows(TableManager::stringTable(), json); }

// Another player's hero in sight: actor id, family uid and name, HP of 1000.
inline void AppearHero(Fixture& f, int32_t actorId, uint64_t family = 880, const std::string& name = "Rook") {
  NetPacket::sNetActorInfoT a;
  a.ActorBaseInfo = std::make_shared<NetPacket::sNetActorBaseInfoT>();
  a.ActorBaseInfo->Type = eNetActorType::CHAR;
  a.ActorBaseInfo->ActorId = actorId;
  a.ActorBaseInfo->TableIdx = 100;
  a.ActorBaseInfo->Hp = 800;
  a.ActorBaseInfo->MaxHp = 1000;
  a.ActorBaseInfo->Sp = 50;
  a.ActorBaseInfo->MaxSp = 100;
  a.ActorBaseInfo->Pos = std::make_shared<NetPacket::sNetPositionT>();
  a.FamilyInfo = std::make_shared<NetPacket::sNetFamilyBaseInfoT>();
  a.FamilyInfo->Uid = family;
  a.FamilyInfo->Name = name;
  f.dm->RecvPkt_Appear(&a, nullptr, false);
}

// A monster in sight (table row 7001).
inline void AppearMonster(Fixture& f, int32_t actorId) {
  statetest::StateTest::Rows(TableManager::monsterBasicTable(),
                             R"([{"MONSTER_INDEX":7001,"MONSTER_TYPE":0,"RUN_SPEED":4.5,"MONSTER_LV":10}])");
  NetPacket::sNetActorInfoT a;
  a.ActorBaseInfo = std::make_shared<NetPacket::sNetActorBaseInfoT>();
  a.ActorBaseInfo->Type = eNetActorType::MONSTER;
  a.ActorBaseInfo->ActorId = actorId;
  a.ActorBaseInfo->TableIdx = 7001;
  a.ActorBaseInfo->Hp = a.ActorBaseInfo->MaxHp = 1000;
  a.ActorBaseInfo->Pos = std::make_shared<NetPacket::sNetPositionT>();
  f.dm->RecvPkt_Appear(&a, nullptr, false);
}

// Owned heroes made from their records: uid, table index 100, level 1 and experience.
inline void OwnHeroes(Fixture& f, std::initializer_list<std::pair<uint64_t, int64_t>> heroes) {
  NetPacket::C2S::sNetRecv_NtfyCharacterListT list;
  for (const auto& [uid, exp] : heroes) {
    auto h = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
    h->Uid = uid;
    h->Idx = 100;
    h->Level = 1;
    h->Exp = exp;
    list.CharList.Items().push_back(h);
  }
  f.dm->RecvPkt_NtfyCharacterList(list);
}

// A pawn in sight as the player sees it, or that there is none.
inline std::string Pawn(Fixture& f, int32_t id) {
  const auto p = f.dm->GetPawnData(id);
  if (!p) return "no pawn " + std::to_string(id);
  std::string out = "pawn " + std::to_string(id) + " hp " + std::to_string(p->Hp()) + "/" + std::to_string(p->HpMax()) +
                    " sp " + std::to_string(p->Sp()) + "/" + std::to_string(p->SpMax()) + " at " +
                    std::to_string(static_cast<int>(p->Position().x));
  for (const auto& [buffId, buff] : p->BuffDataDic()) out += " buff " + std::to_string(buffId);
  return out;
}

}  // namespace pushsweep
